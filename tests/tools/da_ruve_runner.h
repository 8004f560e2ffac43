// da-ruve run as a user runs it from a shell: in a directory, with its
// standard output and standard error kept apart.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/command_outcome.h"

namespace tessary::da_ruve {

using test_support::Outcome;
using test_support::read_bytes;

inline std::filesystem::path da_ruve_program() {
  return std::filesystem::path(TESSARY_BINARY_DIR) / "bin" / "da-ruve";
}

// Runs the shell command `command` in `directory`; its output files out.txt
// and err.txt are left there.
inline Outcome run_in_directory(const std::filesystem::path& directory, const std::string& command) {
  const std::string line = "cd '" + directory.string() + "' && " + command + " >out.txt 2>err.txt";
  Outcome result;
  const int status = std::system(line.c_str());
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = read_bytes(directory / "out.txt");
  result.errors = read_bytes(directory / "err.txt");
  return result;
}

// Runs `da-ruve ARGUMENTS` (shell words) in `directory`, `environment`
// ("NAME=VALUE ...") set for it.
inline Outcome run_da_ruve(const std::filesystem::path& directory, const std::string& arguments,
                           const std::string& environment = "") {
  return run_in_directory(directory, environment + " '" + da_ruve_program().string() + "' " + arguments);
}

}  // namespace tessary::da_ruve
