#include "view/display_module/dwg/dxf_model_compare.h"

#include <gtest/gtest.h>

#include "view/display_module/dwg/drawing_compare.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dxf_model_reader.h"

namespace tessary::dwg::testing {

void expect_dxf_holds(const Drawing& drawing, const std::string& dxf_text, const std::string& where) {
  SCOPED_TRACE(where);
  const auto dxf = parse_dxf(dxf_text);
  ASSERT_TRUE(dxf.has_value()) << "not a DXF file";
  const Drawing expected = as_dxf_holds_it(drawing);
  const Drawing actual = model_from_dxf(*dxf);
  expect_same_drawing(expected, actual);
}

void expect_dxf_round_trip(const Drawing& drawing, const std::string& where) {
  expect_dxf_holds(drawing, write_dxf(drawing), where);
}

}  // namespace tessary::dwg::testing
