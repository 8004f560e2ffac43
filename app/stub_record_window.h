// The Record window until the record subsystem is wired in: an empty
// "Record" window at the configured place, so that start-up and the main
// loop run end to end.
#pragma once

#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"

namespace tessary::app {

class StubRecordWindow final : public shell::RecordWindowPort {
 public:
  static constexpr int kWidthPx = 580;
  static constexpr int kHeightPx = 395;

  // All three must outlive the window.
  StubRecordWindow(tk::Toolkit& toolkit, const shell::Settings& settings,
                   shell::WindowSlotTable& slots)
      : toolkit_(toolkit), settings_(settings), slots_(slots) {}

  bool create() override {
    const int handle = toolkit_.tk_window_create("Record", nullptr, kWidthPx, kHeightPx);
    if (handle < 0) return false;
    toolkit_.tk_window_show(handle, settings_.record_window.x, settings_.record_window.y);
    slots_.record_window = handle;
    return true;
  }
  void run() override {
    if (slots_.record_window != shell::kNoWindow) {
      toolkit_.tk_window_bring_forward(slots_.record_window);
    }
  }
  void show_values() override {}
  void mark_not_shown() override {}

 private:
  tk::Toolkit& toolkit_;
  const shell::Settings& settings_;
  shell::WindowSlotTable& slots_;
};

}  // namespace tessary::app
