#include "shell/ui_toolkit/toolkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "platform/dos_path.h"
#include "shell/ui_toolkit/menu_bar.h"
#include "shell/ui_toolkit/message_box.h"
#include "shell/ui_toolkit/notice_box.h"
#include "shell/ui_toolkit/prompt.h"
#include "shell/ui_toolkit/pull_down.h"

namespace tessary::tk {
namespace {

constexpr int kWindowCount = kLastWindowHandle + 1;

// The list's result number as the button that gave it.
ListEnd list_end(const ListBox& list, int code) {
  const int button = code - (list.rows() + 2);
  return ListEnd{button >= 0 && button < static_cast<int>(list.buttons().size()) ? button : -1, code};
}
constexpr const char* kScriptUsedUp = "The script is used up while the program waits for input.";

std::string number(int value) { return std::to_string(value); }

}  // namespace

// TS_SWAP is a DOS directory as a station sets it ("D:\SWAP", "C:"), found
// through the drive map like every DOS path; a host path (from "/") is taken
// as it is, and so is a value the map cannot resolve.
std::filesystem::path swap_directory(std::string_view value) {
  if (value.front() == '/') return std::filesystem::path(value);
  const platform::ResolvedPath resolved = platform::DosPaths::from_environment().resolve_existing(value);
  return resolved.ok() ? resolved.host : std::filesystem::path(value);
}

std::filesystem::path swap_file_path(std::string_view station) {
  std::filesystem::path directory = ".";
  if (const char* swap = std::getenv("TS_SWAP"); swap && *swap) {
    directory = swap_directory(swap);
  } else if (const char* temporary = std::getenv("TMP"); temporary && *temporary) {
    directory = temporary;
  }
  return directory / (std::string(station) + ".TQ$");
}

Toolkit::Toolkit(std::unique_ptr<Backend> backend, ToolkitSettings settings)
    : Toolkit(std::move(backend), gfx::BitmapFont::load_default(), std::move(settings)) {}

Toolkit::Toolkit(std::unique_ptr<Backend> backend, gfx::BitmapFont font, ToolkitSettings settings)
    : backend_(std::move(backend)),
      settings_(std::move(settings)),
      font_(std::move(font)),
      surface_(settings_.width_px, settings_.height_px),
      windows_(kWindowCount) {
  painter_ = std::make_unique<Painter>(surface_, font_);
  input_ = std::make_unique<Input>(*backend_, surface_, cursor_);
  backend_->attach_surface(&surface_);
  backend_->attach_cursor(&cursor_);
  input_->set_exhausted_handler([this] {
    std::cerr << kScriptUsedUp << '\n';
    tk_exit(kScriptUsedUp, kExitScriptExhausted);
  });
  if (!settings_.transcript_file.empty()) {
    std::string error;
    if (!transcript_.open(settings_.transcript_file, error)) throw std::runtime_error(error);
  }
  if (!settings_.swap_file.empty()) {
    std::ofstream swap(settings_.swap_file, std::ios::binary | std::ios::trunc);
  }
  surface_.set_background_colour(painter_->theme().window_content);
  paint_desktop();
}

Toolkit::~Toolkit() {
  // Ending without tk_exit (an error unwinding main) is still a normal end:
  // the next start must not take the station to be in use.
  if (!settings_.swap_file.empty()) {
    std::error_code ignored;
    std::filesystem::remove(settings_.swap_file, ignored);
  }
}

// ---- Menus ------------------------------------------------------------------

void Toolkit::tk_menu_layout(Menu& menu, MenuKind kind) { menu.set_layout(kind); }

void Toolkit::tk_menu_attach(Menu& bar, int entry, Menu& pull_down) {
  if (!bar.laid_out()) bar.set_layout(MenuKind::bar);
  if (!pull_down.laid_out()) pull_down.set_layout(MenuKind::pull_down);
  bar.attach(entry, &pull_down);
}

gfx::Rect Toolkit::bar_rect_for(const Menu& menu) {
  for (const WindowHandle handle : z_order_) {
    const Window& window = windows_[handle.number()];
    if (window.visible && window.menu_bar == &menu) return window.menu_bar_rect();
  }
  return gfx::Rect{0, 0, surface_.width(), Window::kMenuBarPx};
}

MenuChoice Toolkit::tk_run_menu(Menu& menu, BarEntry entry) {
  if (menu.kind() != MenuKind::bar) {
    return MenuChoice::of_pop_up(run_pop_up(*painter_, *input_, menu, input_->mouse().position));
  }
  const gfx::Rect bar = bar_rect_for(menu);
  WindowHandle owner = kMainWindow;
  for (const WindowHandle handle : z_order_) {
    if (windows_[handle.number()].visible && windows_[handle.number()].menu_bar == &menu) owner = handle;
  }
  // A press on another window is left for that window's own loop.
  const auto belongs_elsewhere = [&](gfx::Point point) { return tk_top_window(point) != owner; };
  if (put_back_by_ == &menu) input_->drop_put_back();
  // What the program drew so far belongs to the windows' pictures.
  keep_pictures();
  // A bar that windows above it cover (the main bar under a window moved to
  // the top of the screen) shows over them only while it is lit; at rest and
  // after the run they are put back over it.
  const auto level = std::find(z_order_.begin(), z_order_.end(), owner);
  const bool covered =
      level != z_order_.end() && std::any_of(std::next(level), z_order_.end(), [&](WindowHandle handle) {
        return windows_[handle.number()].visible && !windows_[handle.number()].outer.intersect(bar).empty();
      });
  // The bar's look (a kept highlight) belongs to its own window's picture.
  const auto keep_bar = [&] {
    store_picture(windows_[owner.number()], bar);
    if (covered) composite();
  };
  const int code = run_menu_bar(*painter_, *input_, menu, bar, entry == BarEntry::kept_lit, belongs_elsewhere,
                                covered ? std::function<void()>(keep_bar) : std::function<void()>{});
  put_back_by_ = input_->next_is_put_back() ? &menu : nullptr;
  keep_bar();
  return MenuChoice::of_bar(code);
}

void Toolkit::tk_redraw_controls() {
  const Window* window = find_window(current_);
  if (!window || !window->visible || !window->menu_bar) return;
  keep_pictures();
  Window& target = windows_[current_.number()];
  paint_menu_bar(*painter_, *target.menu_bar, target.menu_bar_rect(), -1);
  // Keep the new bar in the window's picture, then put back what lies above.
  store_picture(target, target.menu_bar_rect());
  if (!z_order_.empty() && z_order_.back() != current_) composite();
}

// ---- Boxes, forms, lists ------------------------------------------------------

void Toolkit::tk_box_open(Box& box, int x, int y) {
  const bool was_open = box.is_open();
  box.open(*painter_, x, y);
  if (auto* progress = dynamic_cast<ProgressBox*>(&box); progress && !was_open) {
    transcript_.write("progress", {progress->title(), "open"});
  }
}

void Toolkit::tk_box_close(Box& box) {
  if (!box.is_open()) return;
  box.close();
  if (auto* progress = dynamic_cast<ProgressBox*>(&box)) {
    transcript_.write("progress", {progress->title(), "close"});
  }
}

int Toolkit::tk_run_form(Form& form, FormStart start) {
  if (!form.is_open()) {
    form.open(*painter_, kCentred, kCentred);
  } else if (start == FormStart::redraw_controls) {
    form.redraw();
  }
  const int result = form.run(*input_);
  std::vector<std::string> fields{form.title(), number(result)};
  for (std::string& text : form.field_texts()) fields.push_back(std::move(text));
  transcript_.write("form", fields);
  return result;
}

bool Toolkit::tk_prompt(int x, int y, std::string_view prompt, std::string& buffer, int length) {
  PromptBox box(prompt, buffer, length);
  box.open(*painter_, x, y);
  const int result = box.run(*input_);
  buffer = box.text();
  box.close();
  transcript_.write("prompt", {std::string(prompt), buffer, result == 1 ? "enter" : "escape"});
  return result == 1;
}

void Toolkit::tk_message(int x, int y, std::string_view title, std::string_view text) {
  Box box{std::string(title)};
  box.set_text(text);
  box.set_buttons({BoxButton{kOkayButtonText, 'O'}});
  box.open(*painter_, x, y);
  while (true) {
    const int answer = run_button_box(box, *input_);
    // A click beside the button is no answer; keys and the button are.
    if (answer >= 0 || input_->last_event().kind != EventKind::mouse_down) break;
  }
  box.close();
  transcript_.write("message", {std::string(title), std::string(text)});
}

int Toolkit::tk_button_box(std::string_view title, const std::vector<std::string>& lines,
                           const std::vector<BoxButton>& buttons, int x, int y, Style text_style) {
  Box box{std::string(title)};
  box.set_lines(lines);
  box.set_buttons(buttons);
  box.set_text_style(text_style);
  box.open(*painter_, x, y);
  const int answer = run_button_box(box, *input_);
  box.close();
  return answer;
}

std::unique_ptr<ListBox> Toolkit::tk_list_create(std::string title, int rows,
                                                 std::vector<BoxButton> buttons, int item_width,
                                                 int button_width, int entry_width,
                                                 Editing entry_editing) {
  if (rows <= 0 || item_width <= 0) return nullptr;
  auto list = std::make_unique<ListBox>(std::move(title), rows, std::move(buttons), item_width,
                                        button_width, entry_width, entry_editing);
  // A list that cannot fit on the screen cannot be built (the old "no memory").
  const gfx::Point size = list->needed_size(*painter_);
  if (size.x > surface_.width() || size.y > surface_.height()) return nullptr;
  return list;
}

ListEnd Toolkit::tk_list_run(ListBox& list, std::span<const std::string> items, int count,
                             int& first_visible, int& selected) {
  if (!list.is_open()) list.open(*painter_, kCentred, kCentred);
  const int result = list.run(*input_, items, count, first_visible, selected);
  std::vector<std::string> fields{list.title(), number(selected), number(result)};
  const int shown = std::clamp(count, 0, static_cast<int>(items.size()));
  for (int index = 0; index < shown; ++index) fields.push_back(items[static_cast<std::size_t>(index)]);
  transcript_.write("list", fields);
  return list_end(list, result);
}

ListEnd Toolkit::tk_list_run_marked(ListBox& list, std::span<MarkedItem> items, int count,
                                    int& first_visible, int& selected) {
  list.set_mark_column(true);
  if (!list.is_open()) list.open(*painter_, kCentred, kCentred);
  const int result = list.run_marked(*input_, items, count, first_visible, selected);
  std::vector<std::string> fields{list.title(), number(selected), number(result)};
  const int shown = std::clamp(count, 0, static_cast<int>(items.size()));
  for (int index = 0; index < shown; ++index) {
    const MarkedItem& item = items[static_cast<std::size_t>(index)];
    fields.push_back(std::string(1, item.mark == 0 ? ' ' : item.mark) + item.text);
  }
  transcript_.write("list", fields);
  return list_end(list, result);
}

// ---- Progress, notices, polling ------------------------------------------------

void Toolkit::tk_progress_set(ProgressBox& box, int percent) {
  const int old = box.value();
  box.set_value(percent);
  if (box.value() != old) transcript_.write("progress", {box.title(), number(box.value())});
  present();
}

void Toolkit::tk_notice_open(int x, int y, std::string_view text) {
  notices_.push_back(make_notice_box(text));
  notices_.back()->open(*painter_, x, y);
  transcript_.write("notice", {"open", std::string(text)});
  present();
}

void Toolkit::tk_notice_close() {
  if (notices_.empty()) return;
  std::string text;
  for (const std::string& line : notices_.back()->lines()) text += (text.empty() ? "" : "\n") + line;
  notices_.back()->close();
  notices_.pop_back();
  transcript_.write("notice", {"close", text});
}

bool Toolkit::tk_input_pending() { return input_->pending(); }

void Toolkit::tk_take_input() { input_->take(); }

void Toolkit::tk_wait_ms(int duration_ms) {
  present();
  if (duration_ms > 0) backend_->sleep_ms(duration_ms);
}

// ---- Ending -----------------------------------------------------------------------

void Toolkit::tk_exit(std::string_view text, int code) {
  transcript_.write("exit", {number(code), std::string(text)});
  while (!notices_.empty()) tk_notice_close();
  for (Window& window : windows_) {
    window.picture.clear();
    window.picture.shrink_to_fit();
  }
  if (!settings_.swap_file.empty()) {
    std::error_code ignored;
    std::filesystem::remove(settings_.swap_file, ignored);
  }
  std::cout << '\n' << text << std::endl;
  if (exit_handler_) exit_handler_(code);
  std::exit(code);
}

}  // namespace tessary::tk
