// The Record window: the hub that shows the current record of the drawing
// record store with its labels and a Fast View thumbnail, and whose menus
// step through, edit, search and view the records. Created once at start-up,
// it stays open for the whole run; the main loop hands control to its menu
// loop and gets it back on Escape or a click outside.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/record_store.h"
#include "db/store_ports.h"
#include "record/record_menus.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"

namespace tessary::record {

inline constexpr int kRecordWindowWidthPx = 580;
inline constexpr int kRecordWindowHeightPx = 395;

// Kind of the last search started from the Search menu.
enum class ListMode { hard, soft };

// The actions that other subsystems carry out for the menus. An action left
// empty answers "Menu choice invalid.".
struct RecordWindowActions {
  std::function<void()> new_record;      // Database > New: edit dialog, new mode
  std::function<void()> edit_record;     // Database > Edit: edit dialog, modify mode
  std::function<void()> project_update;  // Database > Project
  std::function<void()> soft_search;
  std::function<void()> hard_search;
  // Search > List...: the record number chosen in the results list.
  std::function<std::int32_t(ListMode, std::int32_t current_record)> results_list;
  // Search > Project...: select project (-1, 2, 0 or 3).
  std::function<int()> select_project;
  std::function<void()> search_info;
  std::function<void()> fast_raster;             // View > Fast Raster, kind 0
  std::function<void(int slot)> open_drawing;    // a drawing window for slot 0..2
  std::function<void()> preferences;             // Display Preferences
  // The wallet image: 0 when the Fast View file can be drawn, and its drawing
  // at the box's top-left corner. Without them the thumbnail reads
  // "Not Available.".
  std::function<int(const std::string& dos_file)> check_fast_view;
  std::function<void(const std::string& dos_file, gfx::Point corner)> draw_fast_view;
};

class RecordWindow final : public shell::RecordWindowPort, public db::RecordDisplay {
 public:
  // Every reference must outlive the window.
  RecordWindow(tk::Toolkit& toolkit, const shell::Settings& settings, shell::WindowSlotTable& slots,
               db::RecordStore& store);
  RecordWindow(const RecordWindow&) = delete;
  RecordWindow& operator=(const RecordWindow&) = delete;

  void set_actions(RecordWindowActions actions) { actions_ = std::move(actions); }

  // shell::RecordWindowPort
  bool create() override;
  void run() override;
  void show_values() override;
  void mark_not_shown() override { last_shown_record_ = -1; }
  // db::RecordDisplay: the values changed behind the window's back.
  void mark_out_of_date() override { last_shown_record_ = -1; }

  // Clears the content area and draws the field labels.
  void draw_labels();
  // last shown := -1, labels, values.
  void full_redraw();

  tk::WindowHandle handle() const { return handle_; }
  bool fast_view_on() const { return fast_view_on_; }
  bool resize_on() const { return resize_on_; }
  // Every configuration load switches Resize on.
  void set_resize_on(bool on);
  ListMode list_mode() const { return list_mode_; }
  std::int32_t last_shown_record() const { return last_shown_record_; }
  RecordMenus& menus() { return menus_; }

 private:
  enum class Redraw { none, values, forced, full };

  void bring_forward();
  Redraw dispatch(int bar, int item);
  Redraw dispatch_control(int item);
  Redraw dispatch_database(int item);
  Redraw dispatch_search(int item);
  Redraw dispatch_view(int item);
  void search_project();
  void drawing_view();
  void menu_choice_invalid();
  void draw_thumbnail(const gfx::Rect& content);
  void draw_text_at(gfx::Point cell_top_left, std::string_view text);
  gfx::Rect content() const;
  int readable(int colour) const;
  int label_colour() const { return readable(settings_.heading_colour); }
  int value_colour() const { return readable(settings_.data_colour); }

  tk::Toolkit& toolkit_;
  const shell::Settings& settings_;
  shell::WindowSlotTable& slots_;
  db::RecordStore& store_;
  RecordWindowActions actions_;
  RecordMenus menus_;

  tk::WindowHandle handle_ = shell::kNoWindow;
  std::int32_t last_shown_record_ = -1;
  bool fast_view_on_ = true;
  bool resize_on_ = true;
  ListMode list_mode_ = ListMode::hard;
};

}  // namespace tessary::record
