#pragma once

// One drawing of a published set as the register lists it.

#include <string>

namespace tessary::da_ruve {

enum class DrawingState { drawn, missing, unreadable };

// One row of the register.
struct PublishedDrawing {
  std::string project;
  std::string name;
  std::string lookup;
  std::string revision;
  std::string status;
  std::string due;
  std::string designer;
  std::string dos_path;
  DrawingState state = DrawingState::drawn;
  std::string problem;  // why it is missing or unreadable
  int page = 0;         // its page in the set, when drawn
};

}  // namespace tessary::da_ruve
