// Plotting the generated drawing of 500,000 entities to HP-GL and to PDF,
// against reading it: BM_PlotExtents is the plot of the extents view from
// the model in memory (eight pen files written and merged into the plot
// file), so its ratio to BM_ReadDrawing is what a plot costs beside opening
// the drawing (the window's view is there already); BM_ReadAndPlot is what
// dwg-info FILE --plot OUT.PLT does: read, find the extents, plot.
// BM_PdfExtents and BM_ReadAndPdf are the same for the PDF device
// (dwg-info FILE --pdf OUT.pdf); their pdf_MB against plot_MB is the PDF's
// size beside the plot file's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/large_drawing.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/hpgl_device.h"
#include "view/display_module/drawing/pdf_device.h"
#include "view/display_module/drawing/pdf_document.h"
#include "view/display_module/dwg/dwg_reader.h"

namespace {

using namespace tessary;
namespace fs = std::filesystem;

fs::path temporary(const std::string& name) {
  return fs::temp_directory_path() / ("plot_bench_" + std::to_string(::getpid()) + "_" + name);
}

drawing::PenFilePaths pen_files() {
  drawing::PenFilePaths files;
  for (int pen = 0; pen < drawing::kPenCount; ++pen) {
    files[static_cast<std::size_t>(pen)] = temporary(std::to_string(pen) + ".pl$");
  }
  return files;
}

const drawing::DisplaySettings kDisplay;

// A window of paper A's proportions showing the drawing's extents, as
// dwg-info --plot sees it.
struct ExtentsView {
  ExtentsView(const dwg::Drawing& drawing, drawing::FontLibrary& fonts) : view(drawing, fonts, kDisplay, nullptr, 4096, 3121) {
    view.extents();
  }
  drawing::DrawingView view;
};

// Plots the view on paper A with the default settings; the plot file's size.
std::uintmax_t plot(drawing::DrawingView& view, const fs::path& output, benchmark::State& state) {
  const drawing::PlotOutcome outcome = drawing::plot_view(view, drawing::PlotSettings{}, pen_files(), output);
  if (outcome.status != drawing::PlotStatus::plotted) state.SkipWithError("the plot did not finish");
  return fs::file_size(output);
}

// The view as one PDF page on paper A with the default pens; the file's size.
std::uintmax_t plot_pdf(drawing::DrawingView& view, const fs::path& output, benchmark::State& state) {
  std::string error;
  std::unique_ptr<drawing::PdfDocument> document = drawing::PdfDocument::create(output, {}, error);
  if (!document) {
    state.SkipWithError(error.c_str());
    return 0;
  }
  drawing::plot_view_to_pdf(view, drawing::PlotSettings{}, drawing::PdfPens{}, *document);
  if (!document->finish(error)) state.SkipWithError(error.c_str());
  return fs::file_size(output);
}

void BM_ReadDrawing(benchmark::State& state) {
  const fs::path& path = dwg::large_drawing_file();
  for (auto _ : state) {
    dwg::ReadResult result = dwg::read_drawing_file(path);
    if (!result.ok()) {
      state.SkipWithError("the drawing did not read");
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * dwg::large_drawing_entities);
}
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

using Plot = std::uintmax_t (*)(drawing::DrawingView&, const fs::path&, benchmark::State&);

// The extents view, from the model in memory, plotted by `plot_to` into
// `file`; its size in MB is the counter `size_counter`.
void plot_extents(benchmark::State& state, Plot plot_to, const char* file, const char* size_counter) {
  const dwg::ReadResult result = dwg::read_drawing_file(dwg::large_drawing_file());
  if (!result.ok()) {
    state.SkipWithError("the drawing did not read");
    return;
  }
  drawing::FontLibrary fonts;
  const fs::path output = temporary(file);
  ExtentsView extents(*result.drawing, fonts);
  std::uintmax_t size = 0;
  for (auto _ : state) size = plot_to(extents.view, output, state);
  std::error_code ignored;
  fs::remove(output, ignored);
  state.counters[size_counter] = static_cast<double>(size) / 1e6;
  state.SetItemsProcessed(state.iterations() * dwg::large_drawing_entities);
}

// Read, find the extents and plot, as dwg-info does.
void read_and_plot(benchmark::State& state, Plot plot_to, const char* file) {
  drawing::FontLibrary fonts;
  const fs::path output = temporary(file);
  for (auto _ : state) {
    const dwg::ReadResult result = dwg::read_drawing_file(dwg::large_drawing_file());
    if (!result.ok()) {
      state.SkipWithError("the drawing did not read");
      return;
    }
    ExtentsView extents(*result.drawing, fonts);
    plot_to(extents.view, output, state);
  }
  std::error_code ignored;
  fs::remove(output, ignored);
  state.SetItemsProcessed(state.iterations() * dwg::large_drawing_entities);
}

void BM_PlotExtents(benchmark::State& state) { plot_extents(state, plot, "OUT.PLT", "plot_MB"); }
BENCHMARK(BM_PlotExtents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndPlot(benchmark::State& state) { read_and_plot(state, plot, "OUT.PLT"); }
BENCHMARK(BM_ReadAndPlot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfExtents(benchmark::State& state) { plot_extents(state, plot_pdf, "OUT.pdf", "pdf_MB"); }
BENCHMARK(BM_PdfExtents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndPdf(benchmark::State& state) { read_and_plot(state, plot_pdf, "OUT.pdf"); }
BENCHMARK(BM_ReadAndPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
