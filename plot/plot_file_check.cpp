#include "plot/plot_file_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "platform/user_files.h"

namespace tessary::plot {
namespace {

namespace fs = std::filesystem;

struct RefusedExtension {
  std::string_view extension;
  std::string_view what;
};

// Extensions of files no plot ever replaces, whatever their content.
constexpr std::array<RefusedExtension, 7> kRefusedExtensions{{
    {".DDB", "a file of the drawing database"},
    {".NDX", "a file of the drawing database"},
    {".PDB", "a file of the drawing database"},
    {".TIM", "a file of the drawing database"},
    {".CIO", "a file of the drawing database"},
    {".CFG", "a station's configuration"},
    {".DWG", "a drawing"},
}};

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A DWG file by its first bytes: "AC" and four digits ("AC1009", ...).
bool starts_like_a_drawing(std::string_view start) {
  if (start.size() < 6 || start.substr(0, 2) != "AC") return false;
  return std::all_of(start.begin() + 2, start.begin() + 6, [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

PlotFileCheck check_plot_file(const fs::path& plot_file, std::span<const ProtectedFile> protected_files,
                              std::string_view plot_start) {
  const std::string extension = upper(plot_file.extension().string());
  for (const RefusedExtension& refused : kRefusedExtensions) {
    if (extension == refused.extension) return {PlotFileVerdict::refused, std::string(refused.what)};
  }
  std::error_code error;
  for (const ProtectedFile& file : protected_files) {
    if (!file.path.empty() && fs::equivalent(file.path, plot_file, error)) return {PlotFileVerdict::refused, file.what};
  }
  const fs::file_status status = fs::status(plot_file, error);
  if (!fs::exists(status)) return {};
  if (!fs::is_regular_file(status)) return {PlotFileVerdict::refused, "not a regular file"};
  const platform::UniqueFile file = platform::open_regular_file(plot_file);
  if (!file) return {PlotFileVerdict::refused, "a file that cannot be read"};
  char buffer[16] = {};
  const std::size_t read = std::fread(buffer, 1, sizeof buffer, file.get());
  const std::string_view start(buffer, read);
  if (read == 0) return {};
  if (starts_like_a_drawing(start)) return {PlotFileVerdict::refused, "a drawing"};
  if (start.substr(0, plot_start.size()) == plot_start) return {};
  return {PlotFileVerdict::ask_first, "a file that holds no plot"};
}

}  // namespace tessary::plot
