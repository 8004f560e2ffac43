#include "record/record_window.h"

#include "db/field_labels.h"
#include "record/record_texts.h"
#include "shell/message_texts.h"

namespace tessary::record {

namespace {
constexpr int kMinimumSizePx = 100;
constexpr int kMarginPx = 10;
constexpr int kLineGapPx = 5;
constexpr int kThumbnailWidthPx = 160;
constexpr int kThumbnailHeightPx = 120;
constexpr int kThumbnailTopPx = 30;
constexpr int kThumbnailMinimumColumns = 45;
constexpr int kEscape = 27;
constexpr int kFallbackTextColour = 7;

std::string_view title(shell::MessageText which) { return shell::message_lookup(which); }
}  // namespace

RecordWindow::RecordWindow(tk::Toolkit& toolkit, const shell::Settings& settings,
                           shell::WindowSlotTable& slots, db::RecordStore& store)
    : toolkit_(toolkit), settings_(settings), slots_(slots), store_(store) {}

bool RecordWindow::create() {
  handle_ = toolkit_.tk_window_create("Record", &menus_.bar, kRecordWindowWidthPx,
                                      kRecordWindowHeightPx);
  if (handle_.is_none()) {
    handle_ = shell::kNoWindow;
    toolkit_.tk_message(tk::kCentred, tk::kCentred, title(shell::MessageText::error_title),
                        "Cannot create Record Display window");
    return false;
  }
  slots_.record_window = handle_;
  tk::Menu* pull_downs[] = {&menus_.control, &menus_.database, &menus_.search, nullptr, nullptr,
                            &menus_.view};
  for (int entry = 0; entry < 6; ++entry) {
    if (pull_downs[entry] == nullptr) continue;
    toolkit_.tk_menu_layout(*pull_downs[entry], tk::MenuKind::pull_down);
    toolkit_.tk_menu_attach(menus_.bar, entry, *pull_downs[entry]);
  }
  toolkit_.tk_window_min_size(handle_, kMinimumSizePx, kMinimumSizePx);
  toolkit_.tk_window_show(handle_, settings_.record_window.x, settings_.record_window.y);

  store_.open_and_position();
  draw_labels();
  show_values();
  toolkit_.tk_window_select(tk::kMainWindow);
  return true;
}

void RecordWindow::set_resize_on(bool on) {
  resize_on_ = on;
  menus_.show_resize(on);
}

// "HC" has no default and starts as 0, the colour of the window's content:
// texts in the background colour would be invisible, so they are drawn in
// light grey instead (the setting itself is kept).
int RecordWindow::readable(int colour) const {
  const int background = toolkit_.painter().theme().window_content;
  return (colour & 0x0F) == background ? kFallbackTextColour : colour;
}

gfx::Rect RecordWindow::content() const { return toolkit_.tk_window_rect(handle_, tk::WindowPart::drawing_area); }

void RecordWindow::bring_forward() { toolkit_.tk_window_bring_forward(handle_); }

// Texts are placed by their cell's top-left corner; the window's line
// positions are baselines, so a text stands one character height above them.
void RecordWindow::draw_text_at(gfx::Point baseline_left, std::string_view text) {
  gfx::ScreenSurface& surface = toolkit_.surface();
  surface.move_to({baseline_left.x, baseline_left.y - toolkit_.tk_font_height()});
  surface.draw_text(toolkit_.font(), text, text.size());
}

void RecordWindow::draw_labels() {
  if (handle_.is_none()) return;
  last_shown_record_ = -1;
  gfx::ScreenSurface& surface = toolkit_.surface();
  const gfx::Rect area = content();
  const int pitch = toolkit_.tk_font_height() + kLineGapPx;
  toolkit_.tk_cursor_hide();
  surface.set_clip(area);
  surface.set_background_colour(toolkit_.painter().theme().window_content);
  surface.clear_rect(area);
  surface.set_pen_colour(label_colour());
  for (const PlacedText& text : label_texts(db::FieldLabels::from_settings(settings_))) {
    draw_text_at({area.left + kMarginPx, area.top + text.line * pitch}, text.text);
  }
  toolkit_.tk_cursor_show();
}

void RecordWindow::show_values() {
  if (handle_.is_none()) return;
  bring_forward();
  if (store_.current_record_number() == last_shown_record_) return;
  last_shown_record_ = store_.current_record_number();

  gfx::ScreenSurface& surface = toolkit_.surface();
  const gfx::Rect area = content();
  const int pitch = toolkit_.tk_font_height() + kLineGapPx;
  const int char_width = toolkit_.tk_char_width();
  const int margin = area.left + kMarginPx;
  surface.set_clip(area);
  toolkit_.tk_cursor_hide();
  // The value area is cleared first so that shorter values leave nothing of
  // the record shown before.
  surface.set_background_colour(toolkit_.painter().theme().window_content);
  surface.clear_rect({margin, area.top + pitch + 1, area.right, area.top + 2 * pitch + 2});
  surface.clear_rect({margin + kValueColumn * char_width, area.top + 2 * pitch + 2, area.right,
                      area.bottom});
  for (const PlacedText& text :
       value_texts(store_.current_record(), db::FieldLabels::from_settings(settings_))) {
    surface.set_pen_colour(text.colour == TextColour::label ? label_colour() : value_colour());
    if (text.column == kContinue) {
      surface.draw_text(toolkit_.font(), text.text, text.text.size());
    } else {
      draw_text_at({margin + text.column * char_width, area.top + text.line * pitch}, text.text);
    }
  }
  draw_thumbnail(area);
  surface.set_pen_colour(label_colour());
  surface.set_clip(toolkit_.tk_window_rect(handle_, tk::WindowPart::outer));
  toolkit_.tk_cursor_show();
}

void RecordWindow::draw_thumbnail(const gfx::Rect& area) {
  const int char_height = toolkit_.tk_font_height();
  const int left = area.right - kThumbnailWidthPx;
  const int top = area.top + kThumbnailTopPx;
  if (!fast_view_on_ || kThumbnailMinimumColumns * toolkit_.tk_char_width() >= left) return;

  const db::DrawingRecord& record = store_.current_record();
  const std::string file = store_.drawing_file_name(record, ".FV0");
  gfx::ScreenSurface& surface = toolkit_.surface();
  const gfx::Rect band{left, top - 10 - char_height, left + kThumbnailWidthPx,
                       top + kThumbnailHeightPx};
  surface.clear_rect(band);
  surface.set_pen_colour(label_colour());
  surface.frame_rect(band);
  draw_text_at({left + 30, top - 6}, "Fast Raster");

  const int status = actions_.check_fast_view ? actions_.check_fast_view(file) : -1;
  if (status != 0 || !actions_.draw_fast_view) {
    draw_text_at({left + 10, top + char_height + 10}, "Not Available.");
    return;
  }
  surface.set_clip(gfx::Rect{left, top, left + kThumbnailWidthPx, top + kThumbnailHeightPx});
  actions_.draw_fast_view(file, {left, top});
}

void RecordWindow::full_redraw() {
  last_shown_record_ = -1;
  draw_labels();
  show_values();
}

void RecordWindow::run() {
  if (handle_.is_none()) return;
  bring_forward();
  int code = 0;
  while (code >= 0) {
    const tk::MenuChoice choice = toolkit_.tk_run_menu(menus_.bar);
    code = choice.code;
    const tk::LastInput last = toolkit_.tk_last_input();
    if (last.kind == tk::kInputKeystroke && last.code == kEscape) break;

    if (code >= 0) {
      switch (dispatch(choice.bar, choice.item)) {
        case Redraw::none: break;
        case Redraw::values: show_values(); break;
        case Redraw::forced:
          last_shown_record_ = -1;
          show_values();
          break;
        case Redraw::full: full_redraw(); break;
      }
    }

    const tk::MouseState mouse = toolkit_.tk_mouse_state();
    if (toolkit_.tk_top_window(mouse.position) == handle_) code = 0;
    // Only a click moves the window: a choice made with the keys leaves the
    // mouse wherever it was.
    const bool clicked = last.kind == tk::kInputMouseDown || last.kind == tk::kInputMouseUp;
    if (clicked && toolkit_.tk_window_rect(handle_, tk::WindowPart::title_bar).contains(mouse.position)) {
      toolkit_.tk_window_move();
      code = 0;
    }
  }
}

RecordWindow::Redraw RecordWindow::dispatch(int bar, int item) {
  switch (static_cast<RecordBar>(bar)) {
    case RecordBar::control: return dispatch_control(item);
    case RecordBar::database: return dispatch_database(item);
    case RecordBar::search: return dispatch_search(item);
    case RecordBar::next:
      store_.next_record();
      return Redraw::values;
    case RecordBar::previous:
      store_.previous_record();
      return Redraw::values;
    case RecordBar::view: return dispatch_view(item);
  }
  return Redraw::none;
}

RecordWindow::Redraw RecordWindow::dispatch_control(int item) {
  switch (static_cast<ControlItem>(item)) {
    case ControlItem::move:
      toolkit_.tk_window_move();
      return Redraw::none;
    case ControlItem::resize:
      toolkit_.tk_window_resize();
      return Redraw::full;
    case ControlItem::fast_view:
      fast_view_on_ = !fast_view_on_;
      menus_.show_fast_view(fast_view_on_);
      return Redraw::full;
    case ControlItem::redisplay: return Redraw::full;
  }
  return Redraw::none;
}

void RecordWindow::menu_choice_invalid() {
  toolkit_.tk_message(tk::kCentred, tk::kCentred, title(shell::MessageText::message_title),
                      shell::message_lookup(shell::MessageText::menu_choice_invalid));
}

RecordWindow::Redraw RecordWindow::dispatch_database(int item) {
  auto run = [&](const std::function<void()>& action, Redraw redraw) {
    if (!action) {
      menu_choice_invalid();
      return Redraw::none;
    }
    action();
    return redraw;
  };
  switch (static_cast<DatabaseItem>(item)) {
    case DatabaseItem::new_record: return run(actions_.new_record, Redraw::forced);
    case DatabaseItem::edit: return run(actions_.edit_record, Redraw::forced);
    case DatabaseItem::remove:
      store_.delete_current_record();
      return Redraw::forced;
    case DatabaseItem::info:
      store_.information();
      return Redraw::none;
    case DatabaseItem::project: return run(actions_.project_update, Redraw::values);
  }
  return Redraw::none;
}

RecordWindow::Redraw RecordWindow::dispatch_search(int item) {
  switch (static_cast<SearchItem>(item)) {
    case SearchItem::soft:
      if (!actions_.soft_search) break;
      actions_.soft_search();
      list_mode_ = ListMode::soft;
      return Redraw::values;
    case SearchItem::hard:
      if (!actions_.hard_search) break;
      actions_.hard_search();
      list_mode_ = ListMode::hard;
      return Redraw::values;
    case SearchItem::list: {
      if (!actions_.results_list) break;
      const std::int32_t chosen = actions_.results_list(list_mode_, store_.current_record_number());
      if (chosen > 0) store_.read_record(chosen);
      return Redraw::values;
    }
    case SearchItem::project:
      if (!actions_.select_project) break;
      search_project();
      return Redraw::values;
    case SearchItem::info:
      if (!actions_.search_info) break;
      actions_.search_info();
      return Redraw::values;
  }
  menu_choice_invalid();
  return Redraw::none;
}

void RecordWindow::search_project() {
  constexpr int kProjectWithoutDrawings = 3;
  while (actions_.select_project() == kProjectWithoutDrawings) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, title(shell::MessageText::warning_title),
                        "Project is empty.  Please Select another.");
  }
  // Also after Cancel: the first record of the current project.
  store_.go_to_project(store_.projects().current.name);
}

RecordWindow::Redraw RecordWindow::dispatch_view(int item) {
  switch (static_cast<ViewItem>(item)) {
    case ViewItem::fast_raster:
      if (!actions_.fast_raster) break;
      actions_.fast_raster();
      slots_.source_title(shell::SourceTitle::fv) = " FVW " + store_.current_record().drawing_name;
      bring_forward();
      return Redraw::none;
    case ViewItem::acad_view:
      if (!actions_.open_drawing) break;
      drawing_view();
      return Redraw::none;
    case ViewItem::resize:
      set_resize_on(!resize_on_);
      return Redraw::none;
    case ViewItem::preferences:
      if (!actions_.preferences) break;
      actions_.preferences();
      return Redraw::none;
  }
  menu_choice_invalid();
  return Redraw::none;
}

void RecordWindow::drawing_view() {
  for (int slot = 0; slot < 3; ++slot) {
    if (slots_.drawing_slot_states[slot] != shell::kEmptySlot) continue;
    const std::string text = " DWG " + store_.current_record().drawing_name;
    slots_.drawing_menu_texts[slot] = text;
    slots_.source_titles[static_cast<std::size_t>(shell::SourceTitle::drawing1) + slot] = text;
    actions_.open_drawing(slot);
    bring_forward();
    return;
  }
  toolkit_.tk_message(tk::kCentred, tk::kCentred, title(shell::MessageText::message_title),
                      "Out of windows. Please close a drawing.");
}

}  // namespace tessary::record
