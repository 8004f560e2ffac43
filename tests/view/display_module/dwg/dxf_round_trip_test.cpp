// DXF written from a model and read back gives the model's values: for
// every drawing the project makes in code and every sample drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/shared_samples.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_fixtures.h"
#include "view/display_module/dwg/dxf_model_compare.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

class DxfRoundTrip : public ::testing::TestWithParam<testing::NamedDrawing> {};

TEST_P(DxfRoundTrip, ReadingTheDxfBackGivesTheModel) {
  testing::expect_dxf_round_trip(GetParam().make(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(GeneratedDrawings, DxfRoundTrip, ::testing::ValuesIn(testing::generated_drawings()),
                         [](const auto& info) { return info.param.name; });

TEST(DxfRoundTripSamples, EverySampleReadsBackFromItsDxf) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int converted = 0;
  for (const auto& entry : fs::recursive_directory_iterator(test_support::shared_samples_directory())) {
    const ReadResult result = read_drawing_file(entry.path());
    if (!result.ok()) continue;
    testing::expect_dxf_round_trip(*result.drawing, entry.path().string());
    ++converted;
  }
  EXPECT_GT(converted, 300);
}

}  // namespace
}  // namespace tessary::dwg
