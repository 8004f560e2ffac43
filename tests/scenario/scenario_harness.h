// Runs the real tessary program headless in a scratch directory with a script
// and reads back what it did: exit code, DOS-screen output, the transcript
// and the texts a script "text" command listed.
//
//   tessary::scenario::Scenario scenario;
//   scenario.set_env("PM_STATION_ID", "ST01");
//   auto result = scenario.run("key Alt+F\nkey Q\n", {"DOS"});
//   EXPECT_EQ(result.exit_code, 0);
//   EXPECT_TRUE(result.has_transcript_line("exit\t0"));
#pragma once

#include <filesystem>

#include "support/temp_directory.h"
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::scenario {

struct ScreenText {
  int x = 0;
  int y = 0;
  int colour = 0;
  std::string text;
};

struct ScenarioResult {
  int exit_code = -1;      // the program's exit code; -1 when it was killed
  bool timed_out = false;  // killed after the time limit
  std::string stdout_text;
  std::string stderr_text;
  std::vector<std::string> transcript;  // one line per event

  // Transcript lines split at their tabs (the kind word first).
  std::vector<std::vector<std::string>> transcript_fields() const;
  // Lines of the given kind ("message", "prompt", "list", "alert", ...).
  std::vector<std::vector<std::string>> events(std::string_view kind) const;
  bool has_transcript_line(std::string_view line) const;
  // stdout, stderr and the transcript together, for failure messages.
  std::string output() const;
};

// A run started with Scenario::start and not yet waited for: another
// station working beside the test.
class RunningScenario {
 public:
  RunningScenario(const RunningScenario&) = delete;
  RunningScenario& operator=(const RunningScenario&) = delete;
  RunningScenario(RunningScenario&& other) noexcept;
  ~RunningScenario();  // kills a run nobody waited for

  int pid() const { return pid_; }
  // Waits for the end (killing the run after the time limit) and reads
  // back what it did.
  ScenarioResult wait();
  // kill -9, as a station that loses its power.
  void kill_now();

 private:
  friend class Scenario;
  RunningScenario(int pid, std::filesystem::path directory, int time_limit_s)
      : pid_(pid), directory_(std::move(directory)), time_limit_s_(time_limit_s) {}
  int pid_ = -1;
  std::filesystem::path directory_;
  int time_limit_s_ = 30;
};

class Scenario {
 public:
  // Makes a fresh scratch directory; the program runs there with
  // TESSARY_DRIVES mapping drive C to it, and with no other environment than
  // PATH, HOME and what set_env adds.
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  static std::filesystem::path program();
  // True when the program has been built.
  static bool program_exists();

  void set_env(const std::string& name, const std::string& value);
  void unset_env(const std::string& name);

  // Files relative to the scratch directory.
  void write_file(const std::string& relative, std::string_view bytes) const;
  std::optional<std::string> read_file(const std::string& relative) const;
  bool exists(const std::string& relative) const;

  // Runs the program with `arguments` (the mode word and others) followed by
  // -headless, -script and -transcript. `time_limit_s` kills a hung run.
  ScenarioResult run(std::string_view script, const std::vector<std::string>& arguments = {},
                     int time_limit_s = 30) const;
  // The same, without waiting: the run goes on beside the caller.
  RunningScenario start(std::string_view script, const std::vector<std::string>& arguments = {},
                        int time_limit_s = 30) const;
  // Words run before the program, which they start with the program's own
  // words appended (e.g. a wrapper that mounts a directory read-only).
  void set_command_prefix(std::vector<std::string> words) { prefix_ = std::move(words); }

  // Reads a listing written by the script command "text NAME".
  std::vector<ScreenText> screen_texts(const std::string& relative) const;
  static bool contains_text(const std::vector<ScreenText>& texts, std::string_view text);

 private:
  test_support::TempDirectory scratch_{"tessary-scenario"};
  std::filesystem::path directory_ = scratch_.path();
  std::map<std::string, std::string> environment_;
  std::vector<std::string> prefix_;
};

}  // namespace tessary::scenario
