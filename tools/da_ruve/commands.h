#pragma once

// The subcommands of da-ruve. Each takes the words after its name and
// returns the exit status: 0 success, 1 a check found faults, 2 bad
// arguments or files that cannot be read or written.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::da_ruve {

enum ExitStatus : int {
  exit_ok = 0,
  exit_faults = 1,
  exit_usage = 2,
};

using Words = std::vector<std::string>;

int run_create(const Words& words);
int run_import(const Words& words);
int run_export(const Words& words);
int run_list(const Words& words);
int run_check(const Words& words);
int run_reindex(const Words& words);
int run_demo(const Words& words);
int run_thumbnails(const Words& words);
int run_publish(const Words& words);
int run_hours(const Words& words);
int run_intake(const Words& words);

class DrawingDatabase;

// What a command accepts on its command line: its help (printed for --help
// or -h), flags ("--force"), options followed by a value ("--output FILE")
// and how many other words (NAME, DIR, files; "-" counts as one).
struct Syntax {
  Syntax(std::string_view command_name, const char* help_text) : command(command_name), help(help_text) {}
  Syntax& flag(std::string_view name) {
    flags.push_back(name);
    return *this;
  }
  Syntax& option(std::string_view name) {
    options.push_back(name);
    return *this;
  }
  Syntax& takes(std::size_t count, std::string_view text) {
    names = count;
    names_text = text;
    return *this;
  }
  // `count` words or more (NAME DIR...).
  Syntax& takes_at_least(std::size_t count, std::string_view text) {
    takes(count, text);
    more_names = true;
    return *this;
  }

  std::string_view command;
  const char* help;
  std::vector<std::string_view> flags;
  std::vector<std::string_view> options;
  std::size_t names = 1;
  bool more_names = false;
  // For the usage error. When it starts with "NAME" the first word is a
  // drawing database: a .DDB, .NDX, .PDB or .TIM extension on it is dropped.
  std::string_view names_text = "NAME";
};

// The database NAME of a word that may name one of its files:
// "TESSARY.DDB", "TESSARY.ndx", "TESSARY.TIM" and "TESSARY" all give "TESSARY".
std::string database_name(std::string_view word);

// A command line taken apart by read_arguments.
struct Arguments {
  std::vector<std::string> names;
  std::vector<std::string> flags;
  std::map<std::string, std::string, std::less<>> values;
  bool flag(std::string_view name) const;
  // The option's value; nullopt when it was not given.
  std::optional<std::string> value(std::string_view option) const;
};

// The preamble every command shares: --help prints the help and gives
// exit_ok; an unknown option, an option without its value or the wrong
// number of names gives a usage error (exit_usage). Nullopt when
// `arguments` is ready.
std::optional<int> read_arguments(const Syntax& syntax, const Words& words, Arguments& arguments);

// True when the words ask for help ("--help" or "-h").
bool wants_help(const Words& words);

// Prints "da-ruve <command>: <text> (try da-ruve <command> --help)" on
// standard error and returns exit_usage.
int usage_error(std::string_view command, std::string_view text);
// Prints "da-ruve <command>: <text>" on standard error and returns exit_usage.
int report_failure(std::string_view command, std::string_view text);

// Opens the drawing database NAME for `command`; a failure is reported and
// null returned.
std::unique_ptr<DrawingDatabase> open_database(std::string_view command, const std::string& name);

}  // namespace tessary::da_ruve
