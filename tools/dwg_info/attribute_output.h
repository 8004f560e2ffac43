// dwg-info --attributes: the drawing's block attributes written through a
// template (CDF, SDF) or listed whole (CSV, JSON).
#pragma once

#include <string>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

enum class AttributeFormat { automatic, cdf, sdf, csv, json };

struct AttributeOptions {
  std::string template_path;
  AttributeFormat format = AttributeFormat::automatic;  // CDF with a template, else CSV
  std::string output_path;                              // empty or "-": standard output
};

// The exit status: 0; 2 when the template or the output fails; 3 when the
// drawing's inserts multiply past what one walk of them takes (only a
// damaged drawing's do) and only the first are written.
int run_attributes(const dwg::Drawing& drawing, const AttributeOptions& options);

}  // namespace tessary::dwg_info
