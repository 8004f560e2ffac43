// Model -> writer -> reader gives the same model.
#include <gtest/gtest.h>

#include "view/display_module/dwg/drawing_compare.h"
#include "view/display_module/dwg/dwg_fixtures.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

using testing::expect_same_drawing;

class RoundTrip : public ::testing::TestWithParam<testing::NamedDrawing> {};

TEST_P(RoundTrip, WriterThenReaderGivesTheSameModel) {
  const Drawing original = GetParam().make();
  const std::vector<std::uint8_t> bytes = write_drawing(original);
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok()) << result.error_text;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  expect_same_drawing(original, *result.drawing);
}

TEST_P(RoundTrip, WritingTheReadModelGivesTheSameBytes) {
  const std::vector<std::uint8_t> first = write_drawing(GetParam().make());
  const ReadResult result = read_drawing(first);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(first, write_drawing(*result.drawing));
}

INSTANTIATE_TEST_SUITE_P(GeneratedDrawings, RoundTrip, ::testing::ValuesIn(testing::generated_drawings()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessary::dwg
