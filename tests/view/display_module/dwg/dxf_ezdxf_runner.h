// Running Debian's ezdxf over DXF files: the checker script loads and
// audits each file and counts its entities (see dxf_ezdxf_check.py).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg::testing {

// The Python interpreter that imports ezdxf; empty when none does.
std::string python_with_ezdxf();

struct EzdxfReport {
  std::map<std::string, std::string> lines;  // by file: "errors=0\tfixes=0\tLINE=3..."
  std::vector<std::string> problems;         // what ezdxf found wrong, one per line
  std::string output;                        // all the script printed
  bool ran = false;                          // the script ran to its end
};
EzdxfReport run_ezdxf_check(const std::string& python, const std::vector<std::filesystem::path>& files);

// The line the script prints for a faultless DXF of `drawing`: no errors,
// no fixes, and the entity counts of what our writer writes of it.
std::string expected_ezdxf_line(const Drawing& drawing);

}  // namespace tessary::dwg::testing
