#include "app/application.h"

#include <cstdio>
#include <cstdlib>

#include "shell/station_check.h"
#include "shell/ui_toolkit/toolkit_start.h"

namespace tessary::app {

Application::Application(std::unique_ptr<tk::Toolkit> toolkit, const platform::DosPaths& paths,
                         shell::Station station, shell::StartMode mode,
                         std::string configuration_name)
    : toolkit_(std::move(toolkit)),
      shell_(*toolkit_, paths, std::move(station), mode, std::move(configuration_name),
             plot_resident_, expanded_memory_),
      store_messages_(*toolkit_),
      note_form_(*toolkit_),
      store_(shell_.settings(), paths, projects_, store_messages_, shell_.program_abort()),
      check_in_(store_, shell_.alert(), note_form_, clock_),
      tables_port_(store_),
      last_checkout_port_(store_, check_in_),
      project_store_(store_, *toolkit_),
      edit_dialog_(store_, project_store_, *toolkit_),
      record_window_(*toolkit_, shell_.settings(), shell_.window_slots(), store_),
      searches_(*toolkit_, store_, shell_.alert()),
      fast_view_files_(*toolkit_, paths),
      fast_raster_descriptions_(*toolkit_, paths, store_),
      fast_raster_viewer_(view::RasterViewerParts{*toolkit_, shell_.settings(), shell_.window_slots(), store_,
                                                  fast_view_files_, fast_raster_descriptions_}),
      fast_view_capture_(*toolkit_, fast_view_files_, fast_raster_descriptions_),
      plot_command_(*toolkit_, paths, shell_.station(), shell_.settings(), plot_state_),
      drawing_windows_(*toolkit_, paths, shell_.settings(), shell_.window_slots(), store_, fast_view_capture_,
                       plot_command_),
      hand_off_store_(store_, check_in_),
      hand_off_(shell::HandOffParts{*toolkit_, paths, shell_.settings(), shell_.window_slots(),
                                    shell_.station(), shell_.start_mode(), shell_.alert(),
                                    shell_.plot_reset(), tables_port_, hand_off_store_,
                                    shell_.keyboard()}) {
  store_.set_start_record_source(&check_in_);
  store_.set_alert(&shell_.alert());
  check_in_.set_display(&record_window_);
  edit_dialog_.set_return_to_record_window(
      [this] { toolkit_->tk_window_select(record_window_.handle()); });
  record::RecordWindowActions actions;
  actions.new_record = [this] { edit_dialog_.edit_record(db::RecordFormMode::new_record); };
  actions.edit_record = [this] { edit_dialog_.edit_record(db::RecordFormMode::modify); };
  actions.project_update = [this] { project_store_.project_update(); };
  actions.select_project = [this] { return project_store_.select_project(); };
  actions.soft_search = [this] { searches_.soft_search(); };
  actions.hard_search = [this] { searches_.hard_search(); };
  actions.results_list = [this](record::ListMode mode, std::int32_t current_record) {
    return searches_.results_list(
        mode == record::ListMode::soft ? search::ListMode::soft : search::ListMode::hard, current_record);
  };
  actions.search_info = [this] { searches_.search_summary(); };
  actions.fast_raster = [this] { fast_raster_viewer_.open(view::RasterKind::fast_view); };
  actions.check_fast_view = [this](const std::string& file) { return fast_view_files_.check(file).status; };
  actions.draw_fast_view = [this](const std::string& file, gfx::Point corner) {
    fast_view_files_.draw(corner, file);
  };
  actions.open_drawing = [this](int slot) { drawing_windows_.open(slot); };
  actions.preferences = [this] { drawing_windows_.display_preferences(); };
  record_window_.set_actions(std::move(actions));
  fast_raster_viewer_.set_resize_switch([this] { return record_window_.resize_on(); });
  hand_off_store_.add_window_records(fast_raster_viewer_);
  hand_off_store_.add_window_records(drawing_windows_);
  shell_.configuration().set_after_load([this] {
    record_window_.set_resize_on(true);
    fast_raster_viewer_.forget_windows();
    drawing_windows_.forget_windows();
  });
  shell::ShellPorts ports;
  ports.record_window = &record_window_;
  ports.tables = &tables_port_;
  ports.last_checkout = &last_checkout_port_;
  ports.hand_off = &hand_off_;
  ports.raster_windows = &fast_raster_viewer_;
  ports.drawing_windows = &drawing_windows_;
  shell_.set_ports(ports);
}

void Application::run() {
  shell_.start();
  shell_.run_main_loop();
}

int run_tessary(int argc, char** argv) {
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  shell::StationCheck check = shell::check_station(std::getenv(shell::kStationVariable), paths);
  if (!check.station) {
    std::printf("%s\n", check.refusal.c_str());
    return check.exit_code;
  }
  const shell::Station station = *check.station;

  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  tk::StartResult started = tk::start_toolkit(words, station.name());
  if (!started.toolkit) {
    std::printf("%s\n", started.message.c_str());
    return started.exit_code;
  }
  const shell::StartMode mode = shell::start_mode_from_arguments(started.program_words);
  Application application(std::move(started.toolkit), paths, station, mode,
                          shell::startup_configuration_name(
                              station, std::getenv(shell::kConfigurationVariable)));
  application.run();
}

}  // namespace tessary::app
