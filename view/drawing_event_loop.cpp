#include "view/drawing_event_loop.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "view/point_picker.h"

namespace tessary::view {
namespace {

using drawing::ViewCommand;

constexpr int kNoCommand = 0;

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

int code_of(ViewCommand command) { return static_cast<int>(command); }

bool opens_menu_bar(const tk::Event& event, const tk::Menu& bar) {
  if (event.kind != tk::EventKind::key) return false;
  if (event.is_key(tk::Key::f10)) return true;
  if (event.key == tk::Key::alt_letter || event.key == tk::Key::character) {
    return bar.find_hot_key(event.character) >= 0;
  }
  return false;
}

}  // namespace

DrawingEventLoop::DrawingEventLoop(tk::Toolkit& toolkit, OpenDrawing& open, drawing::DisplaySettings& settings,
                                   const std::string& font_path, const std::function<int(tk::WindowHandle)>& help,
                                   const std::function<int(tk::WindowHandle)>& plot)
    : toolkit_(toolkit),
      open_(open),
      settings_(settings),
      font_path_(font_path),
      help_(help),
      plot_(plot),
      pop_up_({{"Zoom W", 'W'}, {"Pan", 'P'}, {"Z Last", 'L'}, {"Extents", 'E'}, {"Z In +", '+'},
               {"FirstVw", 'F'}, {"Z Out", '-'}, {"Plot", 'O'}}) {
  toolkit_.tk_menu_layout(pop_up_, tk::MenuKind::pull_down);
}

LoopEnd DrawingEventLoop::run(int first_command) {
  toolkit_.tk_window_bring_forward(open_.window);
  int code = first_command;
  while (true) {
    while (code != kNoCommand) {
      if (perform(code) == Next::end) return end_;
    }
    if (wait_for_user(code) == Next::end) return end_;
  }
}

void DrawingEventLoop::redraw() {
  toolkit_.tk_window_select(open_.window);
  settings_.font_path = font_path_;
  gfx::ScreenSurface& surface = toolkit_.surface();
  surface.set_background_colour(toolkit_.painter().theme().window_content);
  toolkit_.tk_cursor_hide();
  const drawing::RenderResult result = open_.view->draw(surface, area());
  toolkit_.tk_cursor_show();
  end_.redraw_failed = result.budget_exhausted;
  const drawing::ViewExtent extent = open_.view->state().extent();
  toolkit_.tk_transcript("drawing", {"redraw", std::to_string(open_.window.number()), number(extent.xmin),
                                     number(extent.ymin), number(extent.width), number(extent.height)});
}

DrawingEventLoop::Next DrawingEventLoop::perform(int& code) {
  const std::optional<ViewCommand> command = drawing::view_command_from_code(code);
  code = kNoCommand;
  if (!command) return Next::go_on;
  switch (*command) {
    case ViewCommand::pan:
      if (pick_pan()) redraw();
      return Next::go_on;
    case ViewCommand::zoom_window:
      if (pick_zoom_window()) redraw();
      return Next::go_on;
    case ViewCommand::close:
      end_.closed = true;
      return Next::end;
    case ViewCommand::end_loop: return Next::end;
    case ViewCommand::help:
      if (help_) code = help_(open_.window);
      return Next::go_on;
    case ViewCommand::plot:
      if (plot_) code = plot_(open_.window);
      return Next::go_on;
    case ViewCommand::refit: {
      const gfx::Rect drawing_area = area();
      open_.view->refit(std::max(1, drawing_area.width()), std::max(1, drawing_area.height()));
      redraw();
      return Next::go_on;
    }
    default:
      if (drawing::perform_view_command(*open_.view, *command) == drawing::AfterCommand::redraw) redraw();
      return Next::go_on;
  }
}

DrawingEventLoop::Next DrawingEventLoop::wait_for_user(int& code) {
  toolkit_.tk_window_select(open_.window);
  return handle(toolkit_.input().next(), code);
}

DrawingEventLoop::Next DrawingEventLoop::handle(const tk::Event& event, int& code) {
  tk::Input& input = toolkit_.input();
  const tk::WindowHandle window = open_.window;
  switch (event.kind) {
    case tk::EventKind::quit_request:
      input.put_back(event);
      return Next::end;
    case tk::EventKind::key:
      if (event.is_key(tk::Key::escape)) return Next::end;
      if (event.is_key(tk::Key::f1)) {
        code = code_of(ViewCommand::help);
      } else if (event.is_character('+')) {
        code = code_of(ViewCommand::zoom_in);
      } else if (event.is_character('-')) {
        code = code_of(ViewCommand::zoom_out);
      } else if (opens_menu_bar(event, *open_.bar)) {
        input.put_back(event);
        return run_menu_bar(code);
      }
      return Next::go_on;
    case tk::EventKind::mouse_wheel:
      if (area().contains(event.position)) zoom_about(event.position, event.wheel_steps);
      return Next::go_on;
    case tk::EventKind::mouse_down: {
      const gfx::Point at = event.position;
      if (toolkit_.tk_top_window(at) != window) {
        // The press belongs to the main loop, which hands it on.
        input.put_back(event);
        return Next::end;
      }
      if (toolkit_.tk_window_rect(window, tk::WindowPart::menu_bar).contains(at)) {
        input.put_back(event);
        return run_menu_bar(code);
      }
      if (event.button == tk::MouseButton::right) {
        input.finish_press();
        code = run_pop_up();
        return Next::go_on;
      }
      if (toolkit_.tk_window_rect(window, tk::WindowPart::title_bar).contains(at)) {
        toolkit_.tk_window_move();
        return Next::go_on;
      }
      if (event.button == tk::MouseButton::middle && area().contains(at)) {
        if (pick_pan(std::pair{at, tk::MouseButton::middle})) redraw();
      }
      return Next::go_on;
    }
    case tk::EventKind::mouse_up:
    case tk::EventKind::mouse_move:
    case tk::EventKind::none: return Next::go_on;
  }
  return Next::go_on;
}

DrawingEventLoop::Next DrawingEventLoop::run_menu_bar(int& code) {
  const tk::MenuChoice selection = toolkit_.tk_run_menu(*open_.bar);
  if (selection.chosen()) {
    if (const DispatchEntry* entry = open_.descriptor->find(selection.code)) code = entry->handler(open_.window);
    return Next::go_on;
  }
  tk::Input& input = toolkit_.input();
  const tk::Event& last = input.last_event();
  if (last.kind == tk::EventKind::quit_request) {
    input.put_back(last);
    return Next::end;
  }
  // A press beside the bar: on this window it acts here, elsewhere the menu
  // has left it waiting for the main loop.
  if (last.kind == tk::EventKind::mouse_down && !input.next_is_put_back()) {
    const tk::Event press = last;
    return handle(press, code);
  }
  return Next::go_on;
}

int DrawingEventLoop::run_pop_up() {
  const int item = toolkit_.tk_run_menu(pop_up_).item;
  if (item < 0 || item >= static_cast<int>(std::size(kPopUpCommands))) return kNoCommand;
  return kPopUpCommands[item];
}

bool DrawingEventLoop::pick_pan(std::optional<std::pair<gfx::Point, tk::MouseButton>> held) {
  const gfx::Rect drawing_area = area();
  const std::optional<PickedPoints> points = pick_two_points(toolkit_, drawing_area, PickFeedback::pan, held);
  if (!points) return false;
  open_.view->pan_pixels(points->second.x - points->first.x, points->second.y - points->first.y);
  return true;
}

bool DrawingEventLoop::pick_zoom_window() {
  const gfx::Rect drawing_area = area();
  const std::optional<PickedPoints> points = pick_two_points(toolkit_, drawing_area, PickFeedback::rectangle);
  if (!points) return false;
  const int left = std::min(points->first.x, points->second.x) - drawing_area.left;
  const int right = std::max(points->first.x, points->second.x) + 1 - drawing_area.left;
  const int top = std::min(points->first.y, points->second.y) - drawing_area.top;
  const int bottom = std::max(points->first.y, points->second.y) + 1 - drawing_area.top;
  return open_.view->zoom_pixel_rectangle(left, top, right, bottom);
}

void DrawingEventLoop::zoom_about(gfx::Point at, int steps) {
  if (steps == 0) return;
  const gfx::Rect drawing_area = area();
  drawing::ViewState& state = open_.view->state();
  // The point under the cursor stays where it is.
  const drawing::Vector2 fixed =
      state.point_at_pixel(at.x - drawing_area.left + 0.5, at.y - drawing_area.top + 0.5);
  if (state.zoom_about(fixed, std::pow(kWheelZoomFactor, steps))) redraw();
}

}  // namespace tessary::view
