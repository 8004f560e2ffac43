#include "scenario/scenario_harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tessary::scenario {
namespace {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                        : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::vector<std::string>> ScenarioResult::transcript_fields() const {
  std::vector<std::vector<std::string>> fields;
  for (const std::string& line : transcript) fields.push_back(split(line, '\t'));
  return fields;
}

std::vector<std::vector<std::string>> ScenarioResult::events(std::string_view kind) const {
  std::vector<std::vector<std::string>> matching;
  for (auto& fields : transcript_fields()) {
    if (!fields.empty() && fields[0] == kind) matching.push_back(fields);
  }
  return matching;
}

std::string ScenarioResult::output() const {
  std::string text = "exit code " + std::to_string(exit_code) + "\nstdout:\n" + stdout_text +
                     "\nstderr:\n" + stderr_text + "\ntranscript:\n";
  for (const std::string& line : transcript) text += line + "\n";
  return text;
}

bool ScenarioResult::has_transcript_line(std::string_view line) const {
  for (const std::string& l : transcript) {
    if (l == line) return true;
  }
  return false;
}

Scenario::Scenario() {
  if (const char* path = std::getenv("PATH")) environment_["PATH"] = path;
  environment_["HOME"] = directory_.string();
  environment_["TESSARY_DRIVES"] = "C=" + directory_.string();
}

Scenario::~Scenario() = default;

std::filesystem::path Scenario::program() {
  const char* binary_dir = std::getenv("TESSARY_BINARY_DIR");
  std::filesystem::path dir = binary_dir ? binary_dir : TESSARY_BINARY_DIR;
  return dir / "bin" / "tessary";
}

bool Scenario::program_exists() { return std::filesystem::exists(program()); }

void Scenario::set_env(const std::string& name, const std::string& value) {
  environment_[name] = value;
}

void Scenario::unset_env(const std::string& name) { environment_.erase(name); }

void Scenario::write_file(const std::string& relative, std::string_view bytes) const {
  std::ofstream file(directory_ / relative, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> Scenario::read_file(const std::string& relative) const {
  if (!exists(relative)) return std::nullopt;
  return slurp(directory_ / relative);
}

bool Scenario::exists(const std::string& relative) const {
  return std::filesystem::exists(directory_ / relative);
}

ScenarioResult Scenario::run(std::string_view script, const std::vector<std::string>& arguments,
                             int time_limit_s) const {
  return start(script, arguments, time_limit_s).wait();
}

RunningScenario Scenario::start(std::string_view script, const std::vector<std::string>& arguments,
                                int time_limit_s) const {
  const auto script_path = directory_ / "scenario.script";
  const auto transcript_path = directory_ / "scenario.transcript";
  const auto stdout_path = directory_ / "scenario.stdout";
  const auto stderr_path = directory_ / "scenario.stderr";
  write_file("scenario.script", script);
  std::filesystem::remove(transcript_path);

  std::vector<std::string> words = prefix_;
  words.push_back(program().string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.push_back("-headless");
  words.push_back("-script=" + script_path.string());
  words.push_back("-transcript=" + transcript_path.string());
  std::vector<std::string> environment;
  for (const auto& [name, value] : environment_) environment.push_back(name + "=" + value);

  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory_.c_str()) != 0) _exit(126);
    if (!freopen(stdout_path.c_str(), "w", stdout) || !freopen(stderr_path.c_str(), "w", stderr)) {
      _exit(126);
    }
    if (prefix_.empty()) {
      execve(argv[0], argv.data(), envp.data());
    } else {
      environ = envp.data();
      execvp(argv[0], argv.data());
    }
    _exit(127);
  }
  return RunningScenario(child, directory_, time_limit_s);
}

RunningScenario::RunningScenario(RunningScenario&& other) noexcept
    : pid_(other.pid_), directory_(std::move(other.directory_)), time_limit_s_(other.time_limit_s_) {
  other.pid_ = -1;
}

RunningScenario::~RunningScenario() {
  if (pid_ > 0) kill_now();
}

void RunningScenario::kill_now() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

ScenarioResult RunningScenario::wait() {
  ScenarioResult result;
  if (pid_ <= 0) return result;
  const pid_t child = pid_;
  pid_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit_s_);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.stdout_text = slurp(directory_ / "scenario.stdout");
  result.stderr_text = slurp(directory_ / "scenario.stderr");
  result.transcript = lines_of(slurp(directory_ / "scenario.transcript"));
  return result;
}

std::vector<ScreenText> Scenario::screen_texts(const std::string& relative) const {
  std::vector<ScreenText> texts;
  for (const std::string& line : lines_of(read_file(relative).value_or(""))) {
    const std::vector<std::string> fields = split(line, '\t');
    if (fields.size() < 4) continue;
    ScreenText text;
    text.x = std::atoi(fields[0].c_str());
    text.y = std::atoi(fields[1].c_str());
    text.colour = std::atoi(fields[2].c_str());
    // The text itself may hold tabs.
    text.text = line.substr(fields[0].size() + fields[1].size() + fields[2].size() + 3);
    texts.push_back(text);
  }
  return texts;
}

bool Scenario::contains_text(const std::vector<ScreenText>& texts, std::string_view text) {
  for (const ScreenText& t : texts) {
    if (t.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tessary::scenario
