// Converting the generated drawing of 500,000 entities to DXF, against
// reading it: dwg-info --dxf reads the drawing and writes the DXF, so the
// ratio of BM_ConvertToDxf to BM_ReadDrawing is what converting costs over
// reading; BM_WriteDxf is the writing alone, from the model in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/large_drawing.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/dwg/dxf_writer.h"

namespace {

using namespace tessary::dwg;
namespace fs = std::filesystem;

fs::path temporary(const char* extension) {
  return fs::temp_directory_path() / ("dxf_bench_" + std::to_string(::getpid()) + extension);
}

void BM_ReadDrawing(benchmark::State& state) {
  const fs::path& path = large_drawing_file();
  for (auto _ : state) {
    ReadResult result = read_drawing_file(path);
    if (!result.ok()) {
      state.SkipWithError("the drawing did not read");
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * large_drawing_entities);
}
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteDxf(benchmark::State& state) {
  const ReadResult result = read_drawing_file(large_drawing_file());
  if (!result.ok()) {
    state.SkipWithError("the drawing did not read");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = write_dxf(*result.drawing);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["dxf_MB"] = static_cast<double>(size) / 1e6;
  state.SetItemsProcessed(state.iterations() * large_drawing_entities);
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

// What dwg-info FILE --dxf OUT.dxf does: read, write the file.
void BM_ConvertToDxf(benchmark::State& state) {
  const fs::path& path = large_drawing_file();
  const fs::path output = temporary(".dxf");
  for (auto _ : state) {
    ReadResult result = read_drawing_file(path);
    std::string error;
    if (!result.ok() || !write_dxf_file(*result.drawing, output, error)) {
      state.SkipWithError("the drawing did not convert");
      return;
    }
  }
  std::error_code ignored;
  fs::remove(output, ignored);
  state.SetItemsProcessed(state.iterations() * large_drawing_entities);
}
BENCHMARK(BM_ConvertToDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
