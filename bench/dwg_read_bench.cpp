// Reading a generated drawing of 500,000 entities (about 29 MB, far past any
// real drawing), against reading its bytes from the file: the guard on the
// reader's one path, reported as the ratio of the two.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/large_drawing.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace {

using namespace tessary::dwg;
namespace fs = std::filesystem;

template <class T>
std::size_t vector_bytes(const std::vector<T>& v) { return v.capacity() * sizeof(T); }

// Heap bytes the model holds for its entities.
std::size_t model_bytes(const EntityList& list) {
  std::size_t bytes = vector_bytes(list.entities) + vector_bytes(list.lines) + vector_bytes(list.points) +
                      vector_bytes(list.circles) + vector_bytes(list.arcs) + vector_bytes(list.quads) +
                      vector_bytes(list.shapes) + vector_bytes(list.texts) + vector_bytes(list.attribute_definitions) +
                      vector_bytes(list.attributes) + vector_bytes(list.inserts) + vector_bytes(list.polylines) +
                      vector_bytes(list.vertices) + vector_bytes(list.faces) + vector_bytes(list.dimensions) +
                      vector_bytes(list.viewports) + vector_bytes(list.extrusions);
  for (const TextData& text : list.texts)
    if (text.value.capacity() > 15) bytes += text.value.capacity() + 1;
  return bytes;
}

void BM_ReadFileBytes(benchmark::State& state) {
  const fs::path& path = large_drawing_file();
  std::size_t size = 0;
  for (auto _ : state) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes(fs::file_size(path));
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDrawing(benchmark::State& state) {
  const fs::path& path = large_drawing_file();
  std::size_t entities = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ReadResult result = read_drawing_file(path);
    if (!result.ok()) {
      state.SkipWithError("the drawing did not read");
      return;
    }
    entities = result.drawing->entities.entities.size();
    bytes = model_bytes(result.drawing->entities);
    benchmark::DoNotOptimize(result);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["model_bytes_per_entity"] = entities ? static_cast<double>(bytes) / static_cast<double>(entities) : 0.0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entities));
}
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
