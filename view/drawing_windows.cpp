#include "view/drawing_windows.h"

#include <filesystem>

#include "shell/message_texts.h"
#include "view/display_module/drawing/view_commands.h"
#include "view/display_preferences_dialog.h"
#include "view/drawing_table_lists.h"
#include "view/view_point_dialog.h"

namespace tessary::view {
namespace {

using drawing::ViewCommand;

constexpr int code_of(ViewCommand command) { return static_cast<int>(command); }
constexpr int kNoCommand = 0;
constexpr int kNothingLoadedColour = 7;

std::string_view text(shell::MessageText which) { return shell::message_lookup(which); }

}  // namespace

DrawingWindows::DrawingWindows(tk::Toolkit& toolkit, const platform::DosPaths& paths, shell::Settings& settings,
                               shell::WindowSlotTable& slots, db::RecordStore& store,
                               FastViewCapture& capture, plot::PlotCommand& plotter)
    : toolkit_(toolkit),
      paths_(paths),
      settings_(settings),
      table_(slots),
      store_(store),
      module_(toolkit, paths, settings.font_path),
      capture_(capture),
      plotter_(plotter),
      lists_(std::make_unique<DrawingTableLists>(toolkit, module_)) {}

DrawingWindows::~DrawingWindows() = default;

void DrawingWindows::initialise() {
  module_.initialise();
  module_.set_help_handler([this](tk::WindowHandle window) { return help(window); });
  module_.set_plot_handler([this](tk::WindowHandle window) { return plot(window); });
  build_descriptor();
  for (int index = 0; index < shell::kDrawingWindowCount; ++index) {
    table_.drawing_windows[static_cast<std::size_t>(index)] = shell::kNoWindow;
    table_.drawing_slot_states[static_cast<std::size_t>(index)] = shell::kEmptySlot;
  }
}

void DrawingWindows::build_descriptor() {
  auto entry = [](DrawingBar bar, auto item, DrawingHandler handler) {
    return DispatchEntry{tk::menu_code(static_cast<int>(bar), static_cast<int>(item)), true, std::move(handler)};
  };
  auto returns = [](ViewCommand command) { return [command](tk::WindowHandle) { return code_of(command); }; };
  descriptor_.menu_count = 3;
  descriptor_.entries = {
      entry(DrawingBar::control, ControlItem::move, [this](tk::WindowHandle window) { return move(window); }),
      entry(DrawingBar::control, ControlItem::resize, [this](tk::WindowHandle window) { return resize(window); }),
      entry(DrawingBar::control, ControlItem::close, [this](tk::WindowHandle window) { return close(window); }),
      entry(DrawingBar::control, ControlItem::min_max, [this](tk::WindowHandle window) { return min_max(window); }),
      entry(DrawingBar::control, ControlItem::save_fvw, [this](tk::WindowHandle window) { return save_fast_view(window); }),
      entry(DrawingBar::control, ControlItem::plot, [this](tk::WindowHandle window) { return plot(window); }),
      entry(DrawingBar::functions, FunctionsItem::pan, returns(ViewCommand::pan)),
      entry(DrawingBar::functions, FunctionsItem::zoom_window, returns(ViewCommand::zoom_window)),
      entry(DrawingBar::functions, FunctionsItem::zoom_in, returns(ViewCommand::zoom_in)),
      entry(DrawingBar::functions, FunctionsItem::zoom_out, returns(ViewCommand::zoom_out)),
      entry(DrawingBar::functions, FunctionsItem::zoom_last, returns(ViewCommand::previous)),
      entry(DrawingBar::functions, FunctionsItem::extents, returns(ViewCommand::extents)),
      entry(DrawingBar::functions, FunctionsItem::view_point, [this](tk::WindowHandle window) { return set_view_point(window); }),
      entry(DrawingBar::tables, TablesItem::layers, [this](tk::WindowHandle window) { return lists_->layers(window); }),
      entry(DrawingBar::tables, TablesItem::blocks, [this](tk::WindowHandle window) { return lists_->blocks(window); }),
      entry(DrawingBar::tables, TablesItem::views,
            [this](tk::WindowHandle window) {
              const int slot = slot_of(window);
              int ignored = 0;
              return lists_->views(window, slot >= 0 ? slots_[static_cast<std::size_t>(slot)].views_row : ignored);
            }),
      entry(DrawingBar::tables, TablesItem::references, [this](tk::WindowHandle window) { return lists_->references(window); }),
  };
}

int DrawingWindows::slot_of(tk::WindowHandle window) const {
  for (int index = 0; index < shell::kDrawingWindowCount; ++index) {
    if (slots_[static_cast<std::size_t>(index)].window == window) return index;
  }
  return -1;
}

void DrawingWindows::set_titles(int slot, int width_px) {
  slots_[static_cast<std::size_t>(slot)].menus.set_titles_for_width(width_px, toolkit_.tk_char_width());
}

// A configuration load frees the drawing windows (the slot table forgets
// them): their drawings go too.
std::vector<int> DrawingWindows::drop_stale_windows() {
  std::vector<int> dropped;
  std::vector<tk::WindowHandle> live;
  for (int index = 0; index < shell::kDrawingWindowCount; ++index) {
    DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.window != table_.drawing_windows[static_cast<std::size_t>(index)]) {
      slot.window = shell::kNoWindow;
      slot.maximized = false;
      table_.drawing_windows[static_cast<std::size_t>(index)] = shell::kNoWindow;
      table_.drawing_slot_states[static_cast<std::size_t>(index)] = shell::kEmptySlot;
      dropped.push_back(index);
    }
    if (slot.window != shell::kNoWindow) live.push_back(slot.window);
  }
  module_.close_drawings_except(live);
  return dropped;
}

void DrawingWindows::forget_windows() {
  for (const int index : drop_stale_windows()) {
    table_.drawing_menu_texts[static_cast<std::size_t>(index)] = kNotAvailableMenuText;
  }
}

void DrawingWindows::open(int index) {
  if (index < 0 || index >= shell::kDrawingWindowCount) return;
  drop_stale_windows();
  DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
  const db::DrawingRecord& current = store_.current_record();
  const shell::WindowGeometry geometry = stored(index);

  // The window, made on the slot's first open.
  if (slot.window == shell::kNoWindow) {
    set_titles(index, geometry.width);
    const tk::WindowHandle window = toolkit_.tk_window_create(current.drawing_name, &slot.menus.bar, geometry.width,
                                                 geometry.height);
    if (window.is_none()) {
      toolkit_.tk_message(tk::kCentred, tk::kCentred, text(shell::MessageText::warning_title), kDisplayInitFailed);
      return;
    }
    toolkit_.tk_menu_layout(slot.menus.control, tk::MenuKind::pull_down);
    toolkit_.tk_menu_layout(slot.menus.functions, tk::MenuKind::pull_down);
    toolkit_.tk_menu_layout(slot.menus.tables, tk::MenuKind::pull_down);
    toolkit_.tk_menu_attach(slot.menus.bar, static_cast<int>(DrawingBar::control), slot.menus.control);
    toolkit_.tk_menu_attach(slot.menus.bar, static_cast<int>(DrawingBar::functions), slot.menus.functions);
    toolkit_.tk_menu_attach(slot.menus.bar, static_cast<int>(DrawingBar::tables), slot.menus.tables);
    toolkit_.tk_window_min_size(window, kDrawingWindowMinimumPx, kDrawingWindowMinimumPx);
    slot.window = window;
    table_.drawing_windows[static_cast<std::size_t>(index)] = window;
  }

  // A drawing is open already: run its loop again.
  if (table_.drawing_slot_states[static_cast<std::size_t>(index)] != shell::kEmptySlot &&
      module_.find(slot.window) != nullptr) {
    set_titles(index, geometry.width);
    toolkit_.tk_window_bring_forward(slot.window);
    toolkit_.tk_redraw_controls();
    module_.run_window(slot.window, kNoCommand);
    slot.maximized = false;
    return;
  }

  // The record stays with the window from now on.
  db::copy_record(slot.record, current);
  slot.has_record = true;
  table_.drawing_slot_states[static_cast<std::size_t>(index)] = index;

  // The drawing's file, found once here for the module to read.
  const std::string path = store_.drawing_file_name(current, ".DWG");
  const platform::ResolvedPath resolved = paths_.resolve_existing(path);
  std::error_code error;
  if (!resolved.ok() || !std::filesystem::is_regular_file(resolved.host, error)) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, text(shell::MessageText::warning_title), path + " not found.");
    table_.drawing_slot_states[static_cast<std::size_t>(index)] = shell::kEmptySlot;
    return;
  }

  // The window at its stored place, titled with the drawing's name.
  set_titles(index, geometry.width);
  slot.maximized = false;
  toolkit_.tk_window_set_rect(slot.window,
                              gfx::Rect::from_size(geometry.x, geometry.y, geometry.width, geometry.height));
  toolkit_.tk_window_set_title(slot.window, current.drawing_name);
  toolkit_.tk_window_show(slot.window, geometry.x, geometry.y);
  toolkit_.tk_redraw_controls();

  // The drawing.
  if (module_.open_drawing(path, resolved.host, slot.window, slot.menus.bar, descriptor_) != 0) {
    show_nothing_loaded(index);
    toolkit_.tk_message(tk::kCentred, tk::kCentred, text(shell::MessageText::warning_title), kDisplayInitFailed);
    table_.drawing_slot_states[static_cast<std::size_t>(index)] = shell::kEmptySlot;
    return;
  }
  slot.views_row = 0;

  // Draw, then the user's turn.
  module_.run_window(slot.window, code_of(ViewCommand::redraw));
  slot.maximized = false;
}

// An empty window after a failed open says so in its drawing area.
void DrawingWindows::show_nothing_loaded(int index) {
  const tk::WindowHandle window = slots_[static_cast<std::size_t>(index)].window;
  if (!toolkit_.tk_window_select(window)) return;
  const gfx::Rect area = toolkit_.tk_window_rect(window, tk::WindowPart::drawing_area);
  gfx::ScreenSurface& surface = toolkit_.surface();
  surface.set_background_colour(toolkit_.painter().theme().window_content);
  surface.clear_rect(area);
  const int width = static_cast<int>(std::string_view(kNothingLoaded).size()) * toolkit_.tk_char_width();
  surface.set_pen_colour(kNothingLoadedColour);
  surface.move_to({area.left + std::max(2, (area.width() - width) / 2),
                   area.top + std::max(0, (area.height() - toolkit_.tk_font_height()) / 2)});
  surface.draw_text(toolkit_.font(), kNothingLoaded, std::string_view(kNothingLoaded).size());
}

const db::DrawingRecord* DrawingWindows::window_record(shell::SourceTitle source) const {
  const int index = static_cast<int>(source) - static_cast<int>(shell::SourceTitle::drawing1);
  if (index < 0 || index >= shell::kDrawingWindowCount) return nullptr;
  const DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
  return slot.has_record ? &slot.record : nullptr;
}

// ---- Handlers ----------------------------------------------------------------

int DrawingWindows::move(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0) return kNoCommand;
  toolkit_.tk_window_select(window);
  toolkit_.tk_window_move();
  if (!slots_[static_cast<std::size_t>(index)].maximized) {
    const gfx::Rect outer = toolkit_.tk_window_rect(window, tk::WindowPart::outer);
    stored(index) = {outer.left, outer.top, outer.width(), outer.height()};
  }
  return kNoCommand;
}

int DrawingWindows::resize(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0) return kNoCommand;
  toolkit_.tk_window_select(window);
  toolkit_.tk_window_resize();
  const gfx::Rect outer = toolkit_.tk_window_rect(window, tk::WindowPart::outer);
  stored(index) = {outer.left, outer.top, outer.width(), outer.height()};
  set_titles(index, outer.width());
  restore_stored_rect(index);
  return code_of(ViewCommand::refit);
}

void DrawingWindows::restore_stored_rect(int index) {
  const tk::WindowHandle window = slots_[static_cast<std::size_t>(index)].window;
  const shell::WindowGeometry geometry = stored(index);
  toolkit_.tk_window_set_rect(window, gfx::Rect::from_size(geometry.x, geometry.y, geometry.width, geometry.height));
  toolkit_.tk_window_select(window);
  toolkit_.tk_redraw_controls();
}

int DrawingWindows::min_max(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0) return kNoCommand;
  DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
  if (!slot.maximized) {
    const gfx::Rect screen = toolkit_.tk_window_rect(tk::kMainWindow, tk::WindowPart::outer);
    set_titles(index, screen.width());
    toolkit_.tk_window_set_rect(window, gfx::Rect::from_size(0, 0, screen.width(), screen.height()));
    toolkit_.tk_window_select(window);
    toolkit_.tk_redraw_controls();
    slot.maximized = true;
  } else {
    set_titles(index, stored(index).width);
    restore_stored_rect(index);
    slot.maximized = false;
  }
  return code_of(ViewCommand::refit);
}

int DrawingWindows::close(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0) return code_of(ViewCommand::close);
  DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
  if (slot.maximized) {
    set_titles(index, stored(index).width);
    restore_stored_rect(index);
  }
  slot.maximized = false;
  table_.drawing_slot_states[static_cast<std::size_t>(index)] = shell::kEmptySlot;
  table_.drawing_menu_texts[static_cast<std::size_t>(index)] = kNotAvailableMenuText;
  return code_of(ViewCommand::close);
}

int DrawingWindows::save_fast_view(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0 || module_.find(window) == nullptr) return kNoCommand;
  return capture_.save_fvw(window, slots_[static_cast<std::size_t>(index)].record);
}

int DrawingWindows::plot(tk::WindowHandle window) {
  const int index = slot_of(window);
  if (index < 0 || module_.find(window) == nullptr) return kNoCommand;
  const DrawingSlot& slot = slots_[static_cast<std::size_t>(index)];
  return plotter_.plot(plot::PlotWindow{window, slot.record.drawing_name, module_.find(window)->view.get()});
}

int DrawingWindows::set_view_point(tk::WindowHandle window) {
  const std::optional<drawing::Vector3> current = module_.view_point(window);
  if (!current) return code_of(ViewCommand::redraw);
  if (const std::optional<drawing::Vector3> chosen = run_view_point_dialog(toolkit_, *current)) {
    module_.set_view_point(window, *chosen);
  }
  toolkit_.tk_window_select(window);
  return code_of(ViewCommand::redraw);
}

int DrawingWindows::help(tk::WindowHandle) {
  toolkit_.tk_message(tk::kCentred, tk::kCentred, "Help", kHelpNotAvailable);
  return kNoCommand;
}

void DrawingWindows::display_preferences() {
  toolkit_.tk_window_select(tk::kMainWindow);
  run_display_preferences(toolkit_, module_.settings(), settings_.font_path);
  if (table_.record_window != shell::kNoWindow) toolkit_.tk_window_select(table_.record_window);
}

}  // namespace tessary::view
