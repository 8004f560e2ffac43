#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

bool Arguments::flag(std::string_view name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }

std::optional<std::string> Arguments::value(std::string_view option) const {
  auto found = values.find(option);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

bool wants_help(const Words& words) {
  return std::any_of(words.begin(), words.end(), [](const std::string& word) { return word == "--help" || word == "-h"; });
}

std::optional<int> read_arguments(const Syntax& syntax, const Words& words, Arguments& arguments) {
  arguments = Arguments{};
  if (wants_help(words)) {
    std::fputs(syntax.help, stdout);
    return exit_ok;
  }
  const auto takes_value = [&](std::string_view word) {
    return std::find(syntax.options.begin(), syntax.options.end(), word) != syntax.options.end();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (std::find(syntax.flags.begin(), syntax.flags.end(), word) != syntax.flags.end()) {
      arguments.flags.push_back(word);
    } else if (takes_value(word)) {
      if (i + 1 == words.size()) return usage_error(syntax.command, word + " needs a value");
      arguments.values[word] = words[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      return usage_error(syntax.command, "unknown option " + word);
    } else {
      arguments.names.push_back(word);
    }
  }
  if (syntax.more_names ? arguments.names.size() < syntax.names : arguments.names.size() != syntax.names) {
    return usage_error(syntax.command, std::string(syntax.names_text) + " expected");
  }
  if (syntax.names_text.starts_with("NAME") && !arguments.names.empty()) {
    arguments.names[0] = database_name(arguments.names[0]);
  }
  return std::nullopt;
}

std::string database_name(std::string_view word) {
  constexpr std::size_t extension_length = 4;
  if (word.size() > extension_length) {
    std::string extension(word.substr(word.size() - extension_length));
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".DDB" || extension == ".NDX" || extension == ".PDB" || extension == ".TIM") {
      return std::string(word.substr(0, word.size() - extension_length));
    }
  }
  return std::string(word);
}

int usage_error(std::string_view command, std::string_view text) {
  std::fprintf(stderr, "da-ruve %.*s: %.*s (try da-ruve %.*s --help)\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(text.size()), text.data(), static_cast<int>(command.size()),
               command.data());
  return exit_usage;
}

int report_failure(std::string_view command, std::string_view text) {
  std::fprintf(stderr, "da-ruve %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(text.size()), text.data());
  return exit_usage;
}

std::unique_ptr<DrawingDatabase> open_database(std::string_view command, const std::string& name) {
  std::string error;
  std::unique_ptr<DrawingDatabase> database = DrawingDatabase::open(name, error);
  if (!database) report_failure(command, error);
  return database;
}

}  // namespace tessary::da_ruve
