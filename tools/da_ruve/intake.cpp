#include "tools/da_ruve/intake.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "db/drawing_record.h"
#include "db/layouts/table_layouts.h"
#include "db/project_append.h"
#include "db/record_store.h"
#include "shell/drawing_path.h"
#include "shell/program_abort.h"
#include "shell/settings.h"
#include "tools/da_ruve/progress.h"
#include "tools/da_ruve/thumbnails.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/dwg/block_attributes.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/fast_view_files.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

// The store's messages and its stop on a database failure, on a terminal.
class PrintedMessages final : public db::StoreMessages {
 public:
  void show_message(std::string_view title, std::string_view text) override {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "da-ruve intake: %.*s %s\n", static_cast<int>(title.size()), title.data(), line.c_str());
  }
};

class ExitingAbort final : public shell::ProgramAbort {
 public:
  [[noreturn]] void abort_program(int, std::string_view text) override {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "da-ruve intake: stopped: %s\n", line.c_str());
    std::exit(2);
  }
};

std::string upper(std::string text) {
  for (char& c : text) c = platform::to_upper_ascii(c);
  return text;
}

bool is_drawing_file(const fs::path& path) {
  return platform::equal_ignoring_ascii_case(path.extension().string(), ".DWG");
}

// The DWG files under `folder`, in name order, every folder once: a
// symbolic link back into a folder already walked is listed, not followed.
void walk(const fs::path& folder, std::set<std::pair<dev_t, ino_t>>& walked, std::vector<fs::path>& files,
          std::vector<IntakeRefusal>& refused) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    refused.push_back({folder.string(), std::string("folder cannot be read: ") + std::strerror(errno)});
    return;
  }
  if (!S_ISDIR(status.st_mode)) {
    refused.push_back({folder.string(), "not a folder"});
    return;
  }
  if (!walked.insert({status.st_dev, status.st_ino}).second) {
    refused.push_back({folder.string(), "a symbolic link back into a folder already walked"});
    return;
  }
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    refused.push_back({folder.string(), "folder cannot be read: " + error.message()});
    return;
  }
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : entries) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  for (const fs::path& path : names) {
    struct stat entry_status {};
    if (::stat(path.c_str(), &entry_status) != 0) {
      if (is_drawing_file(path) || fs::is_symlink(path)) {
        refused.push_back({path.string(), std::string("cannot be read: ") + std::strerror(errno)});
      }
      continue;
    }
    if (S_ISDIR(entry_status.st_mode)) {
      walk(path, walked, files, refused);
    } else if (S_ISREG(entry_status.st_mode) && is_drawing_file(path)) {
      files.push_back(path);
    }
  }
}

// One drawing file, read and ready to be written.
struct Planned {
  fs::path file;
  std::string name;     // upper case, at most 8
  std::string project;  // upper case, at most 8
  std::string path;     // DOS folder with its trailing backslash
  std::string folder;   // the same without it, for a new project
  std::map<int, std::string> fields;  // from the title block, by table position
};

// What makes `file` a record, or the reason it cannot be one.
std::optional<std::string> plan_names(const fs::path& file, const IntakeOptions& options,
                                      const platform::DosPaths& paths, Planned& planned, IntakeReport& report) {
  const std::string file_name = file.filename().string();
  const platform::DosNameFault fault = platform::dos_name_fault(file_name);
  if (fault != platform::DosNameFault::none) {
    if (fault == platform::DosNameFault::too_long && file.stem().string().size() > db::kDrawingNameWidth &&
        file.stem().string().find('.') == std::string::npos) {
      return "the name is longer than the drawing name's 8 characters";
    }
    return "the file name " + std::string(platform::describe(fault));
  }
  planned.name = upper(file.stem().string());
  const std::optional<std::string> folder = paths.to_dos_path(file.parent_path());
  if (!folder) {
    report.unmapped = true;
    return "the folder lies under no mapped drive";
  }
  // Every folder on the way must be a name DOS stations can open.
  std::string dos = upper(*folder);
  std::size_t start = 3;  // after "C:\"
  while (start < dos.size()) {
    const std::size_t end = std::min(dos.find('\\', start), dos.size());
    const std::string part = dos.substr(start, end - start);
    const platform::DosNameFault part_fault = platform::dos_name_fault(part);
    if (part_fault != platform::DosNameFault::none) {
      return "the folder name '" + part + "' " + std::string(platform::describe(part_fault));
    }
    start = end + 1;
  }
  // Upper case is how DOS stations write the path; it must still lead here,
  // not to a folder whose name differs only in case.
  const platform::ResolvedPath back = paths.resolve_existing(dos);
  std::error_code ignored;
  if (!back.ok() || !fs::equivalent(back.host, file.parent_path(), ignored)) {
    return "the folder's DOS path " + dos + " leads to another folder (names that differ only in case)";
  }
  planned.folder = dos;
  planned.path = dos.back() == '\\' ? dos : dos + "\\";
  if (planned.path.size() > db::kPathWidth) return "the folder's DOS path is longer than the path field's 127 characters";
  if (options.project) {
    planned.project = upper(options.project->substr(0, db::kProjectNameWidth));
  } else {
    const std::size_t last = dos.rfind('\\');
    const std::string folder_name = last == std::string::npos ? std::string() : dos.substr(last + 1);
    if (folder_name.empty()) return "a drive's root folder gives no project name (give --project)";
    planned.project = folder_name.substr(0, db::kProjectNameWidth);
  }
  return std::nullopt;
}

std::size_t field_width(int field) {
  return static_cast<std::size_t>(db::drawing_table_layout()[static_cast<std::size_t>(field)].width);
}

// A new project as Project Insert would have it: the folder's drive and
// directories when they fit the project's six levels.
db::ProjectRecord project_for(const Planned& planned) {
  db::ProjectRecord project;
  project.name = planned.project;
  project.drive = planned.folder.substr(0, 1);
  std::vector<std::string> parts;
  std::size_t start = 3;
  while (start < planned.folder.size()) {
    const std::size_t end = std::min(planned.folder.find('\\', start), planned.folder.size());
    parts.push_back(planned.folder.substr(start, end - start));
    start = end + 1;
  }
  const bool fits = parts.size() <= db::kProjectLevelCount &&
                    std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
                      return part.size() <= db::kProjectDirectoryWidth;
                    });
  if (fits) {
    for (std::size_t level = 0; level < parts.size(); ++level) project.directories[level] = parts[level];
  }
  return project;
}

void fill_mapped(db::DrawingRecord& record, const Planned& planned, bool keep_notes) {
  for (const auto& [field, value] : planned.fields) {
    if (field == db::drawing_field::lookup_name) record.lookup_name = value;
    if (field == db::drawing_field::description) record.description = value;
    if (field == db::drawing_field::notes && !keep_notes) record.notes = value;
    if (field >= db::drawing_field::general_1 && field < db::drawing_field::general_1 + 6) {
      record.general_fields[static_cast<std::size_t>(field - db::drawing_field::general_1)] = value;
    }
  }
}

}  // namespace

bool take_in(const IntakeOptions& options, const platform::DosPaths& paths, IntakeReport& report, std::string& error) {
  const auto started = std::chrono::steady_clock::now();

  // The store finds the database through a drive of its own.
  const fs::path database = fs::absolute(options.database).lexically_normal();
  platform::DriveMap store_drives;
  store_drives.set('C', database.parent_path());
  const platform::DosPaths store_paths(store_drives, database.parent_path(), 'C');
  for (std::string_view extension : {db::drawing_table_extension, db::drawing_index_extension, db::project_table_extension}) {
    if (!store_paths.resolve_existing("C:\\" + database.filename().string() + std::string(extension)).ok()) {
      error = "cannot open " + database.string() + std::string(extension) + ": no such file";
      return false;
    }
  }
  shell::Settings settings;
  settings.drawing_database = "C:\\" + database.filename().string();
  db::ProjectState projects;
  PrintedMessages messages;
  ExitingAbort abort;
  db::RecordStore store(settings, store_paths, projects, messages, abort);
  store.open_for_append();
  if (store.read_only() && !options.dry_run) {
    error = database.string() + " can only be read here: nothing taken in";
    return false;
  }

  // Every drawing read before anything is written.
  std::vector<fs::path> files;
  std::set<std::pair<dev_t, ino_t>> walked;
  for (const fs::path& folder : options.folders) walk(folder, walked, files, report.refused);
  report.seen = files.size();
  std::vector<Planned> plans;
  std::set<std::pair<std::string, std::string>> carried;  // (block, tag) seen in some drawing
  {
    std::unique_ptr<Progress> progress;
    if (options.show_progress) progress = std::make_unique<Progress>("intake: reading", static_cast<std::int64_t>(files.size()));
    std::int64_t done = 0;
    for (const fs::path& file : files) {
      if (progress) progress->update(++done);
      Planned planned;
      planned.file = file;
      if (const auto reason = plan_names(file, options, paths, planned, report)) {
        report.refused.push_back({file.string(), *reason});
        continue;
      }
      const dwg::ReadResult read = dwg::read_drawing_file(file);
      if (!read.ok()) {
        report.refused.push_back({file.string(), "cannot be read as a drawing: " + read.error_text});
        continue;
      }
      if (!options.map.entries.empty()) {
        bool complete = true;
        const std::vector<dwg::AttributedInsert> inserts = dwg::attributed_inserts(*read.drawing, &complete);
        if (!complete) {
          report.refused.push_back({file.string(), "its block inserts multiply past what a title block reading takes"});
          continue;
        }
        for (const dwg::AttributedInsert& insert : inserts) {
          for (const dwg::InsertAttribute& attribute : insert.attributes) {
            carried.insert({upper(insert.block_name), upper(attribute.tag)});
            carried.insert({"", upper(attribute.tag)});
          }
        }
        for (const MapEntry& entry : options.map.entries) {
          std::optional<std::string> value = dwg::first_attribute_value(inserts, entry.tag, entry.block);
          if (!value) continue;
          // A line break would split the record's text in the forms and in
          // an export: it becomes a blank.
          for (char& c : *value) {
            if (c == '\r' || c == '\n') c = ' ';
          }
          if (value->size() > field_width(entry.field)) {
            value->resize(field_width(entry.field));
            ++report.cut_values;
          }
          planned.fields[entry.field] = *value;
        }
      }
      plans.push_back(std::move(planned));
    }
  }
  if (!plans.empty()) {
    for (const MapEntry& entry : options.map.entries) {
      if (carried.count({entry.block, entry.tag}) == 0) {
        error = "map line " + std::to_string(entry.line) + ": no drawing carries the tag " + entry.tag +
                (entry.block.empty() ? std::string() : " in block " + entry.block) + ": nothing taken in";
        return false;
      }
    }
  }

  // The records and projects there already, from the rows themselves, so
  // that a row whose index entry a killed run left out is still found.
  std::map<std::string, std::int32_t> recorded;
  std::set<std::string> known_projects;
  {
    dbase::Table& table = *store.drawing_table();
    const dbase::CountResult count = table.record_count();
    for (std::int32_t row = 1; count.status == dbase::Status::ok && row <= count.count; ++row) {
      if (table.read_row(row) != dbase::Status::ok) continue;
      recorded[db::drawing_key(std::string(table.field_view(db::drawing_field::project)),
                          std::string(table.field_view(db::drawing_field::drawing_name)))] = row;
    }
    dbase::Table& project_table = *store.project_table();
    const dbase::CountResult project_count = project_table.record_count();
    for (std::int32_t row = 1; project_count.status == dbase::Status::ok && row <= project_count.count; ++row) {
      if (project_table.read_row(row) != dbase::Status::ok) continue;
      known_projects.insert(upper(db::pad_to_width(project_table.field_view(db::project_field::name), 8)));
    }
  }

  drawing::FontLibrary fonts(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths));
  std::unique_ptr<Progress> progress;
  if (options.show_progress && !options.dry_run) {
    progress = std::make_unique<Progress>("intake", static_cast<std::int64_t>(plans.size()));
  }
  // The wallet image of a drawing that has none; kept as da-ruve thumbnails
  // keeps one that is there.
  auto write_thumbnail = [&](const Planned& planned) {
    const std::string dos_wallet =
        shell::build_drawing_path(planned.path, planned.name, view::fast_view_extension(0), shell::ProjectDirectory{});
    if (paths.resolve_existing(dos_wallet).ok()) return;
    const dwg::ReadResult read = dwg::read_drawing_file(planned.file);
    std::string problem;
    if (!read.ok()) {
      report.thumbnail_problems.push_back(planned.file.string() + ": " + read.error_text);
    } else if (!write_wallet_of(*read.drawing, planned.file, dos_wallet, paths, fonts, problem)) {
      report.thumbnail_problems.push_back(problem);
    }
  };
  std::int64_t done = 0;
  for (const Planned& planned : plans) {
    if (progress) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      const double rate = seconds > 0 ? static_cast<double>(report.seen) / seconds : 0.0;
      progress->set_detail(std::to_string(report.seen) + " files seen, " + std::to_string(report.added) + " added, " +
                           std::to_string(report.skipped.size()) + " skipped, " +
                           std::to_string(report.refused.size()) + " refused, " +
                           std::to_string(static_cast<long>(rate)) + " drawings a second");
      progress->update(++done);
    }
    const std::string key = db::drawing_key(planned.project, planned.name);
    const std::string label = planned.project + "/" + planned.name;
    auto existing = recorded.find(key);
    if (existing == recorded.end() && store.drawing_index()->find_key(key, 0, dbase::FindMode::exact) == dbase::Status::ok) {
      existing = recorded.emplace(key, store.drawing_index()->record_number()).first;  // added meanwhile
    }
    store.library()->reset_status();
    if (existing != recorded.end()) {
      if (!options.update) {
        report.skipped.push_back(label + " (" + planned.file.string() + ")");
        // A run killed between a record and its thumbnail is completed here.
        if (options.thumbnails && !options.dry_run) write_thumbnail(planned);
        continue;
      }
      if (options.dry_run) {
        report.planned.push_back("update " + label);
        ++report.updated;
        continue;
      }
      if (store.read_record(existing->second) != 0) {
        report.skipped.push_back(label + " (deleted at another station meanwhile)");
        continue;
      }
      fill_mapped(store.current_record(), planned, true);
      if (store.update_current_record() == static_cast<int>(db::StoreOutcome::stored)) {
        ++report.updated;
      } else {
        report.skipped.push_back(label + " (changed at another station meanwhile)");
      }
      continue;
    }
    const std::string project_key = upper(db::pad_to_width(planned.project, 8));
    if (known_projects.count(project_key) == 0) {
      known_projects.insert(project_key);
      report.projects_created.push_back(planned.project);
      if (!options.dry_run) {
        const dbase::WriteResult written = db::append_project(store, project_for(planned));
        if (written.status != dbase::Status::ok) {
          error = "project " + planned.project + " cannot be added: " + std::string(dbase::describe(written.status));
          return false;
        }
      }
    }
    recorded.emplace(key, 0);  // a second file of this name in this run is skipped
    ++report.added;
    if (options.dry_run) {
      std::string line = "add " + label + " " + planned.path;
      for (const auto& [field, value] : planned.fields) {
        line += " " + db::drawing_table_layout()[static_cast<std::size_t>(field)].name + "='" + value + "'";
      }
      report.planned.push_back(line);
      continue;
    }
    db::DrawingRecord& record = store.current_record();
    record = db::DrawingRecord{};
    record.drawing_name = planned.name;
    record.project = planned.project;
    record.path = planned.path;
    fill_mapped(record, planned, false);
    store.insert_current_record();
    recorded[key] = store.current_record_number();

    if (options.thumbnails) write_thumbnail(planned);
  }
  store.close();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

}  // namespace tessary::da_ruve
