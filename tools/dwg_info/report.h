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

// A JSON string of `text`: quotes, backslashes and control bytes escaped,
// and the bytes from 0x7F up too when the text is the drawing's own bytes
// (raw_bytes) rather than UTF-8.
enum class JsonText { raw_bytes, utf8 };
std::string json_string(const std::string& text, JsonText kind);

// A number as dwg-info prints it: up to 10 significant digits.
std::string format_number(double value);

}  // namespace tessary::dwg_info
