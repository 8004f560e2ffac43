#include "shell/shell.h"

#include "platform/dos_files.h"
#include "shell/about_box.h"
#include "shell/files_paths.h"
#include "shell/memory_status_box.h"
#include "shell/message_texts.h"

namespace tessary::shell {
namespace {

constexpr int kWelcomeWidthPx = 540;
constexpr int kWelcomeHeightPx = 270;
constexpr int kWelcomeX = 50;
constexpr int kWelcomeY = 140;
constexpr int kWelcomeShownMs = 500;
constexpr int kMenuBarsLowBits = 0x0F;

}  // namespace

Shell::Shell(tk::Toolkit& toolkit, const platform::DosPaths& paths, Station station,
             StartMode mode, std::string configuration_name,
             platform::PlotFileResident& plot_resident,
             const platform::ExpandedMemory& expanded_memory)
    : toolkit_(toolkit),
      paths_(paths),
      station_(std::move(station)),
      mode_(mode),
      expanded_memory_(expanded_memory),
      alert_(toolkit),
      plot_reset_(plot_resident),
      abort_(toolkit, plot_reset_),
      configuration_(toolkit, paths, station_, settings_, slots_, alert_,
                     std::move(configuration_name)),
      menu_(mode) {
  settings_.handoff_file = station_.default_handoff_file();
  abort_.set_keyboard(&keyboard_);
}

void Shell::set_ports(const ShellPorts& ports) {
  ports_ = ports;
  plot_reset_.set_last_checkout(ports.last_checkout);
  abort_.set_tables(ports.tables);
}

void Shell::start() {
  menu_.lay_out(toolkit_);
  main_window_ = toolkit_.tk_main_window_create(" Tessary ", &menu_.bar());

  tk::Box welcome(std::string("Tessary  V") + kVersion, kWelcomeWidthPx, kWelcomeHeightPx);
  welcome.set_text("                Welcome to Tessary");
  toolkit_.tk_box_open(welcome, kWelcomeX, kWelcomeY);

  configuration_.load(configuration_.load_name());
  plot_reset_.resident().set_plot_mask(settings_.plot_file_directory);
  icon_.load_and_draw(toolkit_, paths_, settings_.acad_icon);
  if (ports_.drawing_windows != nullptr) ports_.drawing_windows->initialise();

  toolkit_.tk_wait_ms(kWelcomeShownMs);
  toolkit_.tk_box_close(welcome);

  if (ports_.record_window == nullptr || !ports_.record_window->create()) {
    abort_.abort_program(1, kRecordWindowFailure);
  }
}

void Shell::run_main_loop() {
  while (true) {
    menu_.update_window_items(slots_);
    const tk::MenuChoice choice = toolkit_.tk_run_menu(menu_.bar());
    if (!choice.chosen() || choice.bar == kMenuBarsLowBits) {
      // The window's close button asks to leave: the same end as Quit.
      if (toolkit_.tk_quit_requested()) quit();
      // A click outside the bar and Escape alike go by the mouse position:
      // Escape with the pointer resting over a window activates that window.
      resolve_click_outside();
      continue;
    }
    dispatch(choice.bar, choice.item);
  }
}

void Shell::dispatch(int bar, int item) {
  switch (static_cast<MainBar>(bar)) {
    case MainBar::file:
      run_file_item(item);
      return;
    case MainBar::window:
      run_window_item(item);
      return;
    case MainBar::exit:
      if (item == static_cast<int>(ExitItem::use_drawing)) {
        if (ports_.hand_off != nullptr) ports_.hand_off->run();
      } else if (item == static_cast<int>(ExitItem::quit)) {
        quit();
      }
      return;
  }
}

void Shell::run_file_item(int item) {
  switch (static_cast<FileItem>(item)) {
    case FileItem::load_config:
      configuration_.load_from_prompt();
      return;
    case FileItem::save_config:
      configuration_.save();
      return;
    case FileItem::about:
      show_about_box(toolkit_, station_);
      return;
    case FileItem::files_paths:
      run_files_paths(toolkit_, settings_, ports_.tables, ports_.record_window);
      make_main_window_current();
      return;
    case FileItem::memory_status:
      show_memory_status(toolkit_, "From File Menu", paths_, expanded_memory_);
      return;
  }
}

void Shell::run_window_item(int item) {
  switch (static_cast<WindowItem>(item)) {
    case WindowItem::main_menu:
      make_main_window_current();
      return;
    case WindowItem::record_display:
      if (ports_.record_window != nullptr) ports_.record_window->run();
      make_main_window_current();
      return;
    case WindowItem::fast_raster:
      if (slots_.fv_window == kNoWindow || ports_.raster_windows == nullptr) {
        window_not_available();
        return;
      }
      ports_.raster_windows->run_fv_window();
      make_main_window_current();
      return;
    case WindowItem::drawing1:
    case WindowItem::drawing2:
    case WindowItem::drawing3: {
      const int index = item - static_cast<int>(WindowItem::drawing1);
      if (slots_.drawing_slot_states[index] == kEmptySlot || ports_.drawing_windows == nullptr) {
        window_not_available();
        return;
      }
      ports_.drawing_windows->run(index);
      return;
    }
  }
}

void Shell::resolve_click_outside() {
  const gfx::Point position = toolkit_.tk_mouse_state().position;
  const tk::WindowHandle top = toolkit_.tk_top_window(position);
  auto is = [top](tk::WindowHandle handle) { return handle != kNoWindow && handle == top; };
  if (is(slots_.record_window)) {
    if (ports_.record_window != nullptr) ports_.record_window->run();
  } else if (is(slots_.fv_window)) {
    if (ports_.raster_windows != nullptr) ports_.raster_windows->run_fv_window();
  } else if (is(slots_.fax_window)) {
    if (ports_.raster_windows != nullptr) ports_.raster_windows->run_fax_window();
  } else if (is(slots_.drawing_windows[0])) {
    if (ports_.drawing_windows != nullptr) ports_.drawing_windows->run(0);
  } else if (is(slots_.drawing_windows[1])) {
    if (ports_.drawing_windows != nullptr) ports_.drawing_windows->run(1);
  } else if (is(slots_.drawing_windows[2])) {
    if (ports_.drawing_windows != nullptr) ports_.drawing_windows->run(2);
  } else if (icon_.contains(position)) {
    if (ports_.hand_off != nullptr) ports_.hand_off->run();
  }
  make_main_window_current();
}

void Shell::window_not_available() {
  toolkit_.tk_message(tk::kCentred, tk::kCentred, message_lookup(MessageText::message_title),
                      message_lookup(MessageText::window_not_available));
}

void Shell::make_main_window_current() { toolkit_.tk_window_select(main_window_); }

void Shell::quit() {
  plot_reset_.reset();
  if (ports_.tables != nullptr) ports_.tables->close_tables();
  // The hand-off file goes, so AutoCAD never acts on one from an earlier run.
  platform::delete_file(paths_, settings_.handoff_file);
  // An empty hand-over, so a wrapper never replays an earlier run's keys.
  keyboard_.hand_over_to_environment();
  toolkit_.tk_exit(kGoodbyeText, 0);
}

}  // namespace tessary::shell
