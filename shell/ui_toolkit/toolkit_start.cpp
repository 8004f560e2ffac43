#include "shell/ui_toolkit/toolkit_start.h"

#include <cstdlib>
#include <iostream>

#include "shell/ui_toolkit/backend/headless_backend.h"
#include "shell/ui_toolkit/backend/sdl_backend.h"

namespace tessary::tk {

StartResult start_toolkit(std::span<const std::string> words, std::string_view station) {
  StartResult result;
  SwitchParse parse = parse_display_switches(words);
  result.program_words = std::move(parse.program_words);
  if (!parse.error.empty()) {
    result.exit_code = kExitBadSwitch;
    result.message = parse.error;
    return result;
  }
  const DisplayOptions& options = parse.options;
  std::unique_ptr<Backend> backend;
  if (options.headless) {
    if (options.script_path.empty()) {
      backend = std::make_unique<HeadlessBackend>(Script{"(no script)", {}});
    } else {
      std::string error;
      backend = HeadlessBackend::from_file(options.script_path, error);
      if (!backend) {
        result.exit_code = kExitBadSwitch;
        result.message = error;
        return result;
      }
    }
  } else {
    std::string error;
    WindowSettings settings;
    settings.width_px = options.width_px;
    settings.height_px = options.height_px;
    settings.zoom = options.zoom;
    backend = SdlBackend::open(settings, error);
    if (!backend) {
      result.exit_code = kExitNoDisplay;
      result.message = kNoDeviceMessage;
      if (!error.empty()) result.message += "\n" + error;
      return result;
    }
  }
  ToolkitSettings settings;
  settings.width_px = options.width_px;
  settings.height_px = options.height_px;
  if (!station.empty()) settings.swap_file = swap_file_path(station);
  settings.transcript_file = options.transcript_path;
  try {
    result.toolkit = std::make_unique<Toolkit>(std::move(backend), std::move(settings));
  } catch (const gfx::FontError& error) {
    result.exit_code = kExitNoDisplay;
    result.message = std::string(kInitGrafixMessage) + "\n" + error.what();
  } catch (const std::runtime_error& error) {
    // The transcript file cannot be created.
    result.exit_code = kExitBadSwitch;
    result.message = error.what();
  } catch (const std::exception& error) {
    result.exit_code = kExitNoDisplay;
    result.message = std::string(kInitGrafixMessage) + "\n" + error.what();
  }
  return result;
}

std::unique_ptr<Toolkit> start_toolkit_or_exit(int argc, char** argv, std::string_view station,
                                               std::vector<std::string>& program_words) {
  std::vector<std::string> words;
  for (int index = 1; index < argc; ++index) words.emplace_back(argv[index]);
  StartResult result = start_toolkit(words, station);
  program_words = std::move(result.program_words);
  if (!result.toolkit) {
    std::cout << result.message << std::endl;
    std::exit(result.exit_code);
  }
  return std::move(result.toolkit);
}

}  // namespace tessary::tk
