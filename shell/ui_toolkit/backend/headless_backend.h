// The headless backend: no window; input comes from a script, time is
// virtual (waits advance a counter and never sleep), and the script's shot
// and text commands read the screen surface. The script format is in
// docs/script.md.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/ui_toolkit/backend/backend.h"
#include "shell/ui_toolkit/backend/script.h"

namespace tessary::tk {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Script script);
  // Reads and parses a script file; nullptr with `error` set (the file, the
  // line number and what is wrong) when it cannot.
  static std::unique_ptr<HeadlessBackend> from_file(const std::filesystem::path& path,
                                                    std::string& error);

  std::optional<Event> wait_event(int timeout_ms) override;
  bool input_exhausted() const override { return exhausted_; }
  void present(const gfx::ScreenSurface& surface) override;
  std::uint64_t now_ms() override { return now_ms_; }
  void sleep_ms(int duration_ms) override;
  void attach_surface(const gfx::ScreenSurface* surface) override { surface_ = surface; }

  // Problems met while playing (a shot that could not be written); each
  // is also printed on standard error.
  const std::vector<std::string>& problems() const { return problems_; }
  int presented_count() const { return presented_; }

 private:
  // Runs commands until an input event is queued or the script ends.
  void advance();
  void run_command(const ScriptCommand& command);
  void report(std::string problem);

  Script script_;
  std::size_t next_command_ = 0;
  std::deque<Event> events_;
  gfx::Point mouse_{};
  unsigned buttons_ = 0;
  std::uint64_t now_ms_ = 0;
  std::uint64_t wait_left_ms_ = 0;     // a script wait still running
  std::uint64_t idle_after_end_ms_ = 0;
  bool exhausted_ = false;
  const gfx::ScreenSurface* surface_ = nullptr;
  std::vector<std::string> problems_;
  int presented_ = 0;
};

}  // namespace tessary::tk
