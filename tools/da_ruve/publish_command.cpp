// da-ruve publish: one PDF drawing set of a drawing database, with its
// drawing register and bookmarks.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/field_labels.h"
#include "plot/page_setup_reading.h"
#include "plot/plot_file_check.h"
#include "shell/configuration_format.h"
#include "shell/dos_text.h"
#include "shell/settings.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/publish.h"
#include "tools/da_ruve/record_search.h"

namespace tessary::da_ruve {
namespace {

constexpr const char* help =
    "usage: da-ruve publish NAME OUT.pdf [--project CODE[,CODE...]]\n"
    "                [--hard TEXT --field N | --soft WORDS --field N]\n"
    "                [--psc SETUP.PSC] [--view extents|first|VIEW] [--pen-widths W1,W2,...]\n"
    "                [--mono] [--office TEXT] [--config STATION.CFG]\n"
    "Writes one PDF of the drawings of NAME.DDB in index order (project, then\n"
    "drawing name): first a drawing register (the office, the date, and per drawing\n"
    "its page, project, name, lookup name, revision, status, due date and designer,\n"
    "missing or unreadable drawings marked), then one page per drawing, plotted as\n"
    "Plot to File places it under the page setup (the default setup without\n"
    "--psc). Bookmarks open the register, each project and each drawing.\n"
    "  --project     only the drawings of these projects\n"
    "  --hard/--soft only the drawings the search finds (every hard match, the 100\n"
    "                best soft matches), as da-ruve search searches\n"
    "  --view        what of each drawing is drawn (extents unless given)\n"
    "  --pen-widths  millimetres for pens 1 to 8 (0.25 unless given); --mono prints\n"
    "                every pen black\n"
    "  --office      the register's heading (the database's name unless given)\n"
    "  --config      a station's configuration, whose field labels head the\n"
    "                register's general-field columns\n"
    "Paths in the records are DOS paths through TESSARY_DRIVES. Progress shows on a\n"
    "terminal; drawings missing or unreadable are listed at the end.\n"
    "Exit status 0 when every drawing was drawn, 1 when some were missing or\n"
    "unreadable, 2 for bad arguments or files that cannot be read or written.\n";

std::vector<std::string> split_codes(const std::string& text) {
  std::vector<std::string> codes;
  std::stringstream words(text);
  std::string code;
  while (std::getline(words, code, ',')) {
    if (!code.empty()) codes.push_back(code);
  }
  return codes;
}

// Labels of general fields 6, 4, 5 and 2 (the register's columns), from the
// station's configuration when one is given.
bool register_labels(const std::optional<std::string>& configuration, std::vector<std::string>& labels,
                     std::string& error) {
  shell::Settings settings;
  if (configuration) {
    std::ifstream file(*configuration, std::ios::binary);
    if (!file) {
      error = *configuration + " cannot be read";
      return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    shell::apply_configuration_text(settings, shell::read_as_dos_text(bytes.str()));
  }
  const db::FieldLabels field_labels = db::FieldLabels::from_settings(settings);
  for (int general : {6, 4, 5, 2}) {
    labels.push_back(field_labels.label(static_cast<std::size_t>(db::FieldLabel::general_first) +
                                        static_cast<std::size_t>(general - 1)));
  }
  return true;
}

void list(const char* heading, const PublishReport& report, DrawingState state) {
  if (report.count(state) == 0) return;
  std::fprintf(stderr, "%s:\n", heading);
  for (const PublishedDrawing& d : report.drawings) {
    if (d.state == state) std::fprintf(stderr, "  %s: %s\n", d.dos_path.c_str(), d.problem.c_str());
  }
}

}  // namespace

int run_publish(const Words& words) {
  Arguments arguments;
  Syntax syntax = Syntax("publish", help)
                      .option("--project")
                      .option("--hard")
                      .option("--soft")
                      .option("--field")
                      .option("--psc")
                      .option("--view")
                      .option("--pen-widths")
                      .flag("--mono")
                      .option("--office")
                      .option("--config")
                      .takes(2, "NAME and OUT.pdf");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  PublishRequest request;
  request.database = arguments.names[0];
  request.output = arguments.names[1];
  if (const auto projects = arguments.value("--project")) {
    request.projects = split_codes(*projects);
    if (request.projects.empty()) return usage_error("publish", "--project needs a project code");
  }
  std::string problem;
  request.search = read_search_request(arguments, false, false, problem);
  if (!problem.empty()) return usage_error("publish", problem);
  if (request.search && request.search->search_text().empty()) return usage_error("publish", "the search text is empty");
  if (const auto view = arguments.value("--view")) {
    if (*view == "extents") {
      request.view = PublishedView::extents;
    } else if (*view == "first") {
      request.view = PublishedView::first;
    } else {
      request.view = PublishedView::named;
      request.view_name = *view;
    }
  }
  if (const auto widths = arguments.value("--pen-widths")) {
    const std::optional<drawing::PdfPens> pens = drawing::parse_pen_widths(*widths, request.pens);
    if (!pens) return usage_error("publish", "bad --pen-widths: " + *widths + " (up to eight widths in millimetres, none below 0)");
    request.pens = *pens;
  }
  request.pens.mono = arguments.flag("--mono");
  request.office = arguments.value("--office").value_or(request.database.filename().string());
  std::string error;
  if (!register_labels(arguments.value("--config"), request.labels, error)) return report_failure("publish", error);

  const std::string page_setup = arguments.value("--psc").value_or("");
  const std::optional<drawing::PlotSettings> settings = plot::page_setup_for_output(page_setup, problem);
  if (!settings) return report_failure("publish", problem);
  if (!problem.empty()) std::fprintf(stderr, "da-ruve publish: warning: %s\n", problem.c_str());
  request.settings = *settings;

  // The set never replaces a file it reads nor one no plot replaces.
  const plot::ProtectedFile read_files[] = {{page_setup, "the page setup file read"},
                                            {arguments.value("--config").value_or(""), "the configuration read"}};
  const plot::PlotFileCheck check = plot::check_plot_file(request.output, read_files, "%PDF-");
  if (check.verdict == plot::PlotFileVerdict::refused) {
    return report_failure("publish", request.output.string() + " is " + check.reason + "; it is not replaced");
  }
  if (check.verdict == plot::PlotFileVerdict::ask_first) {
    return report_failure("publish", request.output.string() + " exists and holds no PDF; remove it first or name another file");
  }

  request.show_progress = true;
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  PublishReport report;
  if (!publish_drawings(request, paths, report, error)) return report_failure("publish", error);
  for (const std::string& warning : report.warnings) std::fprintf(stderr, "da-ruve publish: warning: %s\n", warning.c_str());
  list("drawings missing", report, DrawingState::missing);
  list("drawings unreadable", report, DrawingState::unreadable);
  const std::size_t drawn = report.count(DrawingState::drawn);
  std::printf("publish: %s, %d pages: %zu drawings drawn, %zu missing, %zu unreadable\n",
              request.output.string().c_str(), report.pages, drawn, report.count(DrawingState::missing),
              report.count(DrawingState::unreadable));
  return drawn == report.drawings.size() ? exit_ok : exit_faults;
}

}  // namespace tessary::da_ruve
