// Window stacking: bringing a covered window forward keeps every window's
// picture and puts the raised one back; moving redraws the screen. Both run
// on each click between windows, so they must stay well under a frame.
#include <benchmark/benchmark.h>

#include "shell/ui_toolkit/backend/headless_backend.h"
#include "shell/ui_toolkit/toolkit.h"

namespace {

using tessary::tk::HeadlessBackend;
using tessary::tk::Script;
using tessary::tk::Toolkit;

std::unique_ptr<Toolkit> stacked_windows(int count) {
  auto toolkit = std::make_unique<Toolkit>(std::make_unique<HeadlessBackend>(Script{}),
                                           tessary::tk::ToolkitSettings{});
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  for (int index = 0; index < count; ++index) {
    const tessary::tk::WindowHandle handle = toolkit->tk_window_create("Drawing", nullptr, 320, 240);
    toolkit->tk_window_show(handle, 30 + index * 40, 20 + index * 30);
  }
  return toolkit;
}

void BM_BringForwardCoveredWindow(benchmark::State& state) {
  auto toolkit = stacked_windows(static_cast<int>(state.range(0)));
  int number = 1;
  for (auto _ : state) {
    toolkit->tk_window_bring_forward(tessary::tk::WindowHandle{number});
    number = number % static_cast<int>(state.range(0)) + 1;
  }
}
BENCHMARK(BM_BringForwardCoveredWindow)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_MoveTopWindow(benchmark::State& state) {
  auto toolkit = stacked_windows(7);
  int step = 0;
  for (auto _ : state) {
    toolkit->tk_window_set_rect(tessary::tk::WindowHandle{7}, tessary::gfx::Rect::from_size(step % 200, 100, 320, 240));
    ++step;
  }
}
BENCHMARK(BM_MoveTopWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
