// The listings of dwg-info: plain text for people, JSON for programs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

struct ReportInput {
  std::string file;
  const dwg::Drawing* drawing = nullptr;
  const std::vector<std::string>* warnings = nullptr;
  bool entities = false;  // list every entity
};

void write_text_report(std::ostream& out, const ReportInput& input);
void write_json_report(std::ostream& out, const ReportInput& input);

// A number as dwg-info prints it: up to 10 significant digits.
std::string format_number(double value);

}  // namespace tessary::dwg_info
