// Small drawing databases in temporary directories, built with the table
// library, and test doubles for the store's ports.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_directory.h"
#include "db/check_in.h"
#include "db/record_store.h"
#include "db/store_ports.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "shell/alert_box.h"
#include "shell/program_abort.h"
#include "shell/settings.h"

namespace tessary::db::testing {

// The program abort, thrown instead of ending the process.
struct AbortCalled : std::runtime_error {
  explicit AbortCalled(const std::string& text) : std::runtime_error(text) {}
};

class ThrowingAbort final : public shell::ProgramAbort {
 public:
  [[noreturn]] void abort_program(int, std::string_view text) override {
    throw AbortCalled(std::string(text));
  }
};

struct Message {
  std::string title;
  std::string text;
  bool operator==(const Message&) const = default;
};

class RecordedMessages final : public StoreMessages {
 public:
  void show_message(std::string_view title, std::string_view text) override {
    shown.push_back({std::string(title), std::string(text)});
  }
  std::vector<Message> shown;
};

class ScriptedAlert final : public shell::AlertBox {
 public:
  shell::AlertAnswer ask(std::string_view first_line, std::string_view second_line) override {
    questions.emplace_back(std::string(first_line), std::string(second_line));
    if (answers.empty()) return shell::AlertAnswer::yes;
    const shell::AlertAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<shell::AlertAnswer> answers;
  std::vector<std::pair<std::string, std::string>> questions;
};

class ScriptedNoteDialog final : public CheckInNoteDialog {
 public:
  NoteDialogResult run(std::string_view prompt, std::string& first_line,
                       std::string& second_line) override {
    prompts.emplace_back(prompt);
    shown_lines = {first_line, second_line};
    if (result == NoteDialogResult::ok) {
      first_line = new_first_line;
      second_line = new_second_line;
    }
    return result;
  }
  NoteDialogResult result = NoteDialogResult::cancel;
  std::string new_first_line;
  std::string new_second_line;
  std::vector<std::string> prompts;
  std::pair<std::string, std::string> shown_lines;
};

class CountingDisplay final : public RecordDisplay {
 public:
  void mark_out_of_date() override { ++marks; }
  int marks = 0;
};

struct DrawingRow {
  std::string project;
  std::string drawing_name;
  std::string lookup_name = "";
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  std::string notes = "";
  bool deleted = false;  // marked deleted, without an index entry
};

struct ProjectRow {
  std::string name;
  std::string drive = "";
  std::string first_directory = "";
  bool deleted = false;
};

// A temporary directory mapped as drive C, removed at the end.
class TempOffice {
 public:
  TempOffice();
  ~TempOffice();
  TempOffice(const TempOffice&) = delete;
  TempOffice& operator=(const TempOffice&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  const platform::DosPaths& paths() const { return *paths_; }
  // Host path of the database file with this extension ("OFFICE" + ext).
  std::filesystem::path file(std::string_view extension) const;
  static constexpr const char* kDatabaseName = "C:\\OFFICE";

  // Creates OFFICE.DDB/.NDX/.PDB with these rows, in this order.
  void create(const std::vector<DrawingRow>& drawings, const std::vector<ProjectRow>& projects);

 private:
  test_support::TempDirectory scratch_{"tessary-store"};
  std::filesystem::path directory_ = scratch_.path();
  std::unique_ptr<platform::DosPaths> paths_;
};

// A store over a TempOffice with recording doubles, and the check-in wired.
struct StoreRig {
  explicit StoreRig(const TempOffice& office);

  shell::Settings settings;
  ProjectState projects;
  RecordedMessages messages;
  ThrowingAbort abort;
  ScriptedAlert alert;
  ScriptedNoteDialog note_dialog;
  CountingDisplay display;
  platform::FixedClock clock{1'800'000'000};
  RecordStore store;
  CheckIn check_in;
};

// Writes a check-out file for the office.
void write_checkout(const TempOffice& office, const CheckoutEntry& entry);

}  // namespace tessary::db::testing
