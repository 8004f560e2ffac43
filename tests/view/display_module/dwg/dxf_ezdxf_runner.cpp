#include "view/display_module/dwg/dxf_ezdxf_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "view/display_module/dwg/entity_names.h"
#include "view/display_module/dwg/dxf_model_reader.h"

namespace tessary::dwg::testing {

namespace fs = std::filesystem;

std::string python_with_ezdxf() {
  // Debian's python3-ezdxf lives beside Debian's interpreter.
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1";
    const int status = std::system(probe.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return python;
  }
  return {};
}

EzdxfReport run_ezdxf_check(const std::string& python, const std::vector<fs::path>& files) {
  const char* source = std::getenv("TESSARY_SOURCE_DIR");
  const fs::path script =
      fs::path(source ? source : TESSARY_SOURCE_DIR) / "tests" / "view" / "display_module" / "dwg" / "dxf_ezdxf_check.py";
  const fs::path report_path = fs::temp_directory_path() / ("tessary-ezdxf-" + std::to_string(::getpid()) + ".txt");
  std::string command = python + " '" + script.string() + "'";
  for (const fs::path& file : files) command += " '" + file.string() + "'";
  command += " >'" + report_path.string() + "' 2>&1";
  const int status = std::system(command.c_str());

  EzdxfReport report;
  report.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(report_path);
  std::stringstream text;
  text << in.rdbuf();
  report.output = text.str();
  fs::remove(report_path);
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind("#\t", 0) == 0) {
      report.problems.push_back(line.substr(2));
      continue;
    }
    const auto tab = line.find('\t');
    if (tab != std::string::npos) report.lines[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return report;
}

std::string expected_ezdxf_line(const Drawing& drawing) {
  const Drawing written = as_dxf_holds_it(drawing);
  std::map<std::string, std::size_t> counts = count_entities_by_type(written.entities);
  for (const Block& block : written.blocks)
    for (const auto& [type, count] : count_entities_by_type(block.entities)) counts[type] += count;
  std::string line = "errors=0\tfixes=0";
  for (const auto& [type, count] : counts) line += "\t" + type + "=" + std::to_string(count);
  return line;
}

}  // namespace tessary::dwg::testing
