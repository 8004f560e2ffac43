// The menu and window toolkit: one run-long object that owns the screen
// surface, the font, the backend and the window table, and offers the
// operations the program's windows and dialogs are built from.
//
// Conventions: screen pixels; an x or y of -1 centres a box on that axis;
// "\n" separates text lines; menus, forms and buttons are item tables
// (text, hot-key letter). Styles: see painter.h (1 normal text, 7 dialog
// text, 11 selection, 14 title text).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/backend/backend.h"
#include "shell/ui_toolkit/box.h"
#include "shell/ui_toolkit/form.h"
#include "shell/ui_toolkit/graphics/bitmap_font.h"
#include "shell/ui_toolkit/graphics/mouse_cursor.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "shell/ui_toolkit/input.h"
#include "shell/ui_toolkit/list_box.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/painter.h"
#include "shell/ui_toolkit/progress_box.h"
#include "shell/ui_toolkit/transcript.h"
#include "shell/ui_toolkit/window.h"
#include "shell/ui_toolkit/window_handle.h"

namespace tessary::tk {

inline constexpr int kCentred = -1;
// The numbers of the handles tk_window_create hands out.
inline constexpr int kFirstWindowHandle = 1;
inline constexpr int kLastWindowHandle = 7;

// Exit codes of the toolkit's own stops.
inline constexpr int kExitBadSwitch = 2;         // unknown display switch, bad script
inline constexpr int kExitScriptExhausted = 7;   // script used up while input was awaited
inline constexpr int kExitNoDisplay = 8;         // no usable display

struct ToolkitSettings {
  int width_px = gfx::kDefaultWidthPx;
  int height_px = gfx::kDefaultHeightPx;
  // Created when the toolkit starts (its presence tells a second copy that
  // the station is in use) and deleted by tk_exit. Empty: none.
  std::filesystem::path swap_file;
  // Empty: no transcript.
  std::filesystem::path transcript_file;
};

// The swap file of a station: station + ".TQ$" in $TS_SWAP, else $TMP, else
// the current directory.
std::filesystem::path swap_file_path(std::string_view station);

// Whether a menu bar's chosen entry stays highlighted after tk_run_menu.
enum class BarEntry : int { released = 0, kept_lit = 1 };
// How tk_run_form starts on a form that is open already.
enum class FormStart : int { as_it_stands = 0, redraw_controls = 1 };

class Toolkit {
 public:
  // Loads the screen font (gfx::FontError escapes, naming the package to
  // install), creates the surface and the swap file. A transcript that
  // cannot be created throws std::runtime_error.
  Toolkit(std::unique_ptr<Backend> backend, ToolkitSettings settings);
  Toolkit(std::unique_ptr<Backend> backend, gfx::BitmapFont font, ToolkitSettings settings);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;
  ~Toolkit();

  // ---- Menus --------------------------------------------------------------
  // Lays a menu out as a bar or a pull-down, once, before use.
  void tk_menu_layout(Menu& menu, MenuKind kind);
  // Hangs `pull_down` under bar entry `entry`.
  void tk_menu_attach(Menu& bar, int entry, Menu& pull_down);
  // Runs a menu. A bar (the menu bar of a window, or the main window's):
  // bar index + 16 x item index; a bar entry without pull-down gives its bar
  // index. A pull-down on its own opens at the mouse and gives the item
  // index. kMenuNone (-1, low four bits 15) after a click outside the menus
  // or Escape; the click is then in tk_mouse_state(). A press that lands on
  // another window is also left waiting, once, for that window's loop (so
  // one click leaves the Record window's menu and opens the main File
  // menu, or starts a move on a title bar). `entry` kept_lit leaves the
  // chosen bar entry highlighted.
  MenuChoice tk_run_menu(Menu& menu, BarEntry entry = BarEntry::released);
  // Redraws the current window's menu bar (after a text was rewritten).
  void tk_redraw_controls();

  // ---- Boxes, forms, lists, prompts, messages ----------------------------
  // Draws a box, saving what it covers; tk_box_close restores it.
  void tk_box_open(Box& box, int x, int y);
  void tk_box_close(Box& box);
  // Runs an open form (opening it centred when it is not): the index of the
  // control that ended it, -1 when cancelled. FormStart::redraw_controls
  // redraws the controls first (after the caller changed their texts).
  int tk_run_form(Form& form, FormStart start = FormStart::as_it_stands);
  // A box with the prompt and an edit field over `buffer` (at most `length`
  // characters). true after Enter, false after Escape; the edit stays in both.
  bool tk_prompt(int x, int y, std::string_view prompt, std::string& buffer, int length);
  // A box with the title, the text and one " Okay " button; returns when
  // answered (Enter, Escape, Space, O or a click on the button).
  void tk_message(int x, int y, std::string_view title, std::string_view text);
  // A box with lines and buttons: the index of the button chosen (click,
  // hot key, Enter on the focused one), -1 after Escape or a click outside
  // the buttons. The Alert box and the Method Selection box are built on it.
  int tk_button_box(std::string_view title, const std::vector<std::string>& lines,
                    const std::vector<BoxButton>& buttons, int x, int y,
                    Style text_style = Style::dialog_text);
  // A list box; `buttons` empty for " Okay " and "Cancel", `button_width`
  // -1 for 8 characters, `entry_width` 0 for no entry line. nullptr when it
  // does not fit on the screen.
  std::unique_ptr<ListBox> tk_list_create(std::string title, int rows,
                                          std::vector<BoxButton> buttons, int item_width,
                                          int button_width, int entry_width,
                                          Editing entry_editing = Editing::shown_only);
  // Runs a list (opening it centred when it is not open) until a button
  // ends it; the highlighted index is stored in `selected`, the scroll
  // position in `first_visible`.
  ListEnd tk_list_run(ListBox& list, std::span<const std::string> items, int count,
                      int& first_visible, int& selected);
  ListEnd tk_list_run_marked(ListBox& list, std::span<MarkedItem> items, int count,
                             int& first_visible, int& selected);
  // Closes (when open) and frees a list box or form.
  template <typename BoxType>
  void tk_free(std::unique_ptr<BoxType>& box) {
    if (box && box->is_open()) tk_box_close(*box);
    box.reset();
  }

  // ---- Progress, notices, abort polling ----------------------------------
  void tk_progress_set(ProgressBox& box, int percent);
  // A box sized to its text, without title or buttons; -1 centres. Notices
  // stack: close takes the one opened last.
  void tk_notice_open(int x, int y, std::string_view text);
  void tk_notice_close();
  // True while a key or a mouse press waits (moves and releases do not
  // count, so moving the mouse does not abort a search); take input
  // removes one.
  bool tk_input_pending();
  void tk_take_input();

  // ---- Windows ------------------------------------------------------------
  // The main window (handle 0): the whole screen, its title bar and menu bar
  // at the top, the desktop below.
  WindowHandle tk_main_window_create(std::string_view title, Menu* menu_bar);
  // Handle 1..7; kNoWindow when all are used. `menu_bar` may be nullptr; it
  // must outlive the window. The window stays hidden until shown.
  WindowHandle tk_window_create(std::string_view title, Menu* menu_bar, int width, int height);
  // Shows the window at x, y (-1 centres), on top, and makes it current.
  void tk_window_show(WindowHandle handle, int x, int y);
  // Makes the window the drawing target (the clip becomes its drawing area):
  // false (nothing changes) when it is not visible. 0 is the main window.
  bool tk_window_select(WindowHandle handle);
  // The part `which` of the window, x1, y1, x2, y2 (half open). Empty for a
  // handle that is not in use.
  gfx::Rect tk_window_rect(WindowHandle handle, WindowPart which) const;
  void tk_window_min_size(WindowHandle handle, int width, int height);
  // The user drags the current window's lower-right corner (mouse, or the
  // arrows and Enter; Escape gives the old size back).
  void tk_window_resize();
  // The user drags the current window (mouse, or arrows and Enter).
  void tk_window_move();
  // Raises a covered window (the drawing area shows its kept picture) or
  // just selects it when nothing covers it.
  void tk_window_bring_forward(WindowHandle handle);
  // Places the window at an outer rectangle (kept at least its minimum size).
  void tk_window_set_rect(WindowHandle handle, const gfx::Rect& outer);
  void tk_window_set_title(WindowHandle handle, std::string_view title);
  // Hides the window; its handle stays in use.
  void tk_window_hide(WindowHandle handle);
  // Hides the window and frees its handle.
  void tk_window_destroy(WindowHandle handle);
  bool tk_window_visible(WindowHandle handle) const;
  // Topmost visible window (containing the point); the main window if none.
  WindowHandle tk_top_window(std::optional<gfx::Point> point = std::nullopt) const;
  WindowHandle tk_current_window() const { return current_; }

  // ---- Input state, cursor, screen ----------------------------------------
  // The current mouse event, position first.
  MouseState tk_mouse_state() const { return input_->mouse(); }
  // The most recent keyboard or mouse event (kind 4 keystroke, code 27 Escape).
  LastInput tk_last_input() const { return input_->last_input(); }
  bool tk_quit_requested() const { return input_->quit_requested(); }
  void tk_cursor_hide() { cursor_.hide(); }
  void tk_cursor_show() { cursor_.show(); }
  // Lets time pass (virtual time in headless mode).
  void tk_wait_ms(int duration_ms);
  // Styles 1, 7, 11 and 14; false for another number.
  bool tk_set_style_colour(Style style, int colour) {
    return painter_->theme().set_style_colour(style, colour);
  }
  int tk_font_height() const { return font_.char_height(); }
  int tk_char_width() const { return font_.char_width(); }

  // ---- Ending ---------------------------------------------------------------
  // Frees the saved screens, deletes the swap file, prints "\n" + text on
  // standard output and exits with `code` (through the exit handler).
  [[noreturn]] void tk_exit(std::string_view text, int code);
  // Replaces std::exit (tests make it throw). The handler must not return.
  void set_exit_handler(std::function<void(int)> handler) { exit_handler_ = std::move(handler); }

  // ---- Parts --------------------------------------------------------------
  // Writes a transcript line (the shell logs "alert" through it).
  void tk_transcript(std::string_view kind, const std::vector<std::string>& fields) {
    transcript_.write(kind, fields);
  }
  Transcript& transcript() { return transcript_; }
  gfx::ScreenSurface& surface() { return surface_; }
  const gfx::BitmapFont& font() const { return font_; }
  Painter& painter() { return *painter_; }
  Input& input() { return *input_; }
  Backend& backend() { return *backend_; }
  gfx::MouseCursor& cursor() { return cursor_; }
  void present() { input_->present(); }

 private:
  Window& window(WindowHandle handle);
  const Window* find_window(WindowHandle handle) const;
  void paint_desktop();
  void keep_pictures();
  // Copies the screen inside `region` into the window's picture, and puts
  // the whole picture back on the screen; both stay inside the screen.
  void store_picture(Window& window, const gfx::Rect& region);
  void show_picture(const Window& window);
  // A window's outer rectangle moved to lie on the screen.
  gfx::Rect on_screen(const gfx::Rect& outer) const;
  void composite();
  void raise(WindowHandle handle);
  void drag_window(bool resize);
  gfx::Rect bar_rect_for(const Menu& menu);

  std::unique_ptr<Backend> backend_;
  ToolkitSettings settings_;
  gfx::BitmapFont font_;
  gfx::ScreenSurface surface_;
  gfx::MouseCursor cursor_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<Input> input_;
  Transcript transcript_;
  std::vector<Window> windows_;   // index = handle, 0 the main window
  std::vector<WindowHandle> z_order_;      // bottom first
  WindowHandle current_ = kMainWindow;
  std::vector<std::unique_ptr<Box>> notices_;
  std::function<void(int)> exit_handler_;
  // The menu that left a press waiting for another window's loop; if that
  // loop never read it, the same menu drops it instead of handling it again.
  const Menu* put_back_by_ = nullptr;
};

}  // namespace tessary::tk
