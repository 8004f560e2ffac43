#pragma once

// The subcommands of da-ruve. Each takes the words after its name and
// returns the exit status: 0 success, 1 a check found faults, 2 bad
// arguments or files that cannot be read or written.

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

// True when the words ask for help ("--help" or "-h").
bool wants_help(const Words& words);
// Prints "da-ruve: <text>" on standard error and returns exit_usage.
int usage_error(std::string_view command, std::string_view text);

}  // namespace tessary::da_ruve
