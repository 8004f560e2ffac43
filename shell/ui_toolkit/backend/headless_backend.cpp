#include "shell/ui_toolkit/backend/headless_backend.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "shell/ui_toolkit/graphics/png_image.h"

namespace tessary::tk {
namespace {

// A program that keeps waiting with a timeout after the script ended is
// stopped after this much virtual time, as if it waited without limit.
constexpr std::uint64_t kIdleLimitAfterEndMs = 10 * 60 * 1000;
constexpr int kDragSteps = 4;

}  // namespace

HeadlessBackend::HeadlessBackend(Script script) : script_(std::move(script)) {}

std::unique_ptr<HeadlessBackend> HeadlessBackend::from_file(const std::filesystem::path& path,
                                                            std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "Cannot read the script " + path.string() + ".";
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  ScriptParse parse = parse_script(text.str(), path.string());
  if (!parse.script) {
    error.clear();
    for (const std::string& problem : parse.errors) error += (error.empty() ? "" : "\n") + problem;
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(std::move(*parse.script));
}

void HeadlessBackend::report(std::string problem) {
  std::cerr << problem << '\n';
  problems_.push_back(std::move(problem));
}

void HeadlessBackend::run_command(const ScriptCommand& command) {
  const auto& numbers = command.numbers;
  auto mouse_event = [&](EventKind kind, gfx::Point at, MouseButton button) {
    mouse_ = at;
    if (kind == EventKind::mouse_down) buttons_ |= button_bit(button);
    if (kind == EventKind::mouse_up) buttons_ &= ~button_bit(button);
    events_.push_back(Event::mouse(kind, at, button, buttons_));
  };
  switch (command.verb) {
    case ScriptVerb::key: {
      Event key = command.key;
      key.position = mouse_;
      key.buttons = buttons_;
      events_.push_back(key);
      break;
    }
    case ScriptVerb::type:
      for (const char character : command.argument) {
        Event key = Event::character_typed(character);
        key.position = mouse_;
        key.buttons = buttons_;
        events_.push_back(key);
      }
      break;
    case ScriptVerb::click:
    case ScriptVerb::rclick: {
      const MouseButton button = command.verb == ScriptVerb::click ? MouseButton::left : MouseButton::right;
      const gfx::Point at{numbers[0], numbers[1]};
      if (at != mouse_) mouse_event(EventKind::mouse_move, at, MouseButton::none);
      mouse_event(EventKind::mouse_down, at, button);
      mouse_event(EventKind::mouse_up, at, button);
      break;
    }
    case ScriptVerb::drag:
    case ScriptVerb::mdrag: {
      const MouseButton button = command.verb == ScriptVerb::drag ? MouseButton::left : MouseButton::middle;
      const gfx::Point from{numbers[0], numbers[1]};
      const gfx::Point to{numbers[2], numbers[3]};
      if (from != mouse_) mouse_event(EventKind::mouse_move, from, MouseButton::none);
      mouse_event(EventKind::mouse_down, from, button);
      for (int step = 1; step <= kDragSteps; ++step) {
        const gfx::Point at{from.x + (to.x - from.x) * step / kDragSteps,
                            from.y + (to.y - from.y) * step / kDragSteps};
        mouse_event(EventKind::mouse_move, at, MouseButton::none);
      }
      mouse_event(EventKind::mouse_up, to, button);
      break;
    }
    case ScriptVerb::move: mouse_event(EventKind::mouse_move, {numbers[0], numbers[1]}, MouseButton::none); break;
    case ScriptVerb::press:
    case ScriptVerb::release: {
      const gfx::Point at{numbers[0], numbers[1]};
      if (at != mouse_) mouse_event(EventKind::mouse_move, at, MouseButton::none);
      mouse_event(command.verb == ScriptVerb::press ? EventKind::mouse_down : EventKind::mouse_up, at,
                  MouseButton::left);
      break;
    }
    case ScriptVerb::wheel: {
      const gfx::Point at{numbers[0], numbers[1]};
      if (at != mouse_) mouse_event(EventKind::mouse_move, at, MouseButton::none);
      events_.push_back(Event::wheel(at, numbers[2], buttons_));
      break;
    }
    case ScriptVerb::wait: wait_left_ms_ += static_cast<std::uint64_t>(numbers[0]); break;
    case ScriptVerb::shot: {
      std::string error;
      if (!surface_) {
        report(script_.name + " line " + std::to_string(command.line_number) + ": no screen to shoot");
      } else if (!gfx::write_png(*surface_, command.argument, error)) {
        report(script_.name + " line " + std::to_string(command.line_number) + ": " + error);
      }
      break;
    }
    case ScriptVerb::text: {
      std::ofstream file(command.argument, std::ios::binary | std::ios::trunc);
      if (!file) {
        report(script_.name + " line " + std::to_string(command.line_number) + ": cannot write " +
               command.argument);
        break;
      }
      if (surface_) {
        for (const gfx::TextRun& run : surface_->visible_text_runs()) {
          file << run.origin.x << '\t' << run.origin.y << '\t' << run.colour << '\t' << run.text << '\n';
        }
      }
      break;
    }
  }
}

void HeadlessBackend::advance() {
  while (events_.empty() && wait_left_ms_ == 0 && next_command_ < script_.commands.size()) {
    run_command(script_.commands[next_command_++]);
  }
}

std::optional<Event> HeadlessBackend::wait_event(int timeout_ms) {
  if (exhausted_) return std::nullopt;
  advance();
  if (!events_.empty() && wait_left_ms_ == 0) {
    const Event event = events_.front();
    events_.pop_front();
    return event;
  }
  if (wait_left_ms_ > 0) {
    // A script wait: time passes without input. A look for input that does
    // not wait comes after some work (a search step), which takes a
    // millisecond of the wait, so that a key can be scripted to arrive
    // while the work runs.
    if (timeout_ms == 0) {
      ++now_ms_;
      --wait_left_ms_;
      return std::nullopt;
    }
    if (timeout_ms < 0 || static_cast<std::uint64_t>(timeout_ms) >= wait_left_ms_) {
      now_ms_ += wait_left_ms_;
      wait_left_ms_ = 0;
      if (timeout_ms < 0) return wait_event(timeout_ms);
      return std::nullopt;
    }
    now_ms_ += static_cast<std::uint64_t>(timeout_ms);
    wait_left_ms_ -= static_cast<std::uint64_t>(timeout_ms);
    return std::nullopt;
  }
  // The script is used up.
  if (timeout_ms < 0) {
    exhausted_ = true;
    return std::nullopt;
  }
  now_ms_ += static_cast<std::uint64_t>(timeout_ms);
  idle_after_end_ms_ += static_cast<std::uint64_t>(timeout_ms);
  if (idle_after_end_ms_ >= kIdleLimitAfterEndMs) exhausted_ = true;
  return std::nullopt;
}

void HeadlessBackend::present(const gfx::ScreenSurface& surface) {
  surface_ = &surface;
  ++presented_;
}

void HeadlessBackend::sleep_ms(int duration_ms) {
  if (duration_ms <= 0) return;
  const std::uint64_t duration = static_cast<std::uint64_t>(duration_ms);
  // The program's own pause uses up a script wait that is running.
  wait_left_ms_ -= std::min(wait_left_ms_, duration);
  now_ms_ += duration;
}

}  // namespace tessary::tk
