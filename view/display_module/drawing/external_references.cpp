#include "view/display_module/drawing/external_references.h"

#include <vector>

#include "view/display_module/drawing/font_library.h"
#include "view/display_module/dwg/dwg_reader.h"

namespace tessary::drawing {

ExternalReferenceFiles::ExternalReferenceFiles(std::filesystem::path drawing_directory,
                                               const platform::DosPaths* paths,
                                               bool allow_release_11)
    : drawing_directory_(std::move(drawing_directory)),
      paths_(paths),
      allow_release_11_(allow_release_11) {}

const dwg::Drawing* ExternalReferenceFiles::drawing(const std::string& xref_path) {
  auto found = loaded_.find(xref_path);
  if (found != loaded_.end()) return found->second.get();
  std::unique_ptr<dwg::Drawing> drawing;
  // The referenced file's name, with ".dwg" when the path has no extension.
  std::string name = xref_path;
  const std::size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.find('.') == std::string::npos) name += ".dwg";
  std::vector<std::filesystem::path> candidates;
  if (!drawing_directory_.empty()) {
    if (auto beside = find_file_ignoring_case(drawing_directory_, name)) candidates.push_back(*beside);
  }
  if (paths_ != nullptr) {
    std::string dos = xref_path;
    const std::string tail = dos.substr(slash == std::string::npos ? 0 : slash + 1);
    if (tail.find('.') == std::string::npos) dos += ".DWG";
    const platform::ResolvedPath resolved = paths_->resolve_existing(dos);
    if (resolved.ok()) candidates.push_back(resolved.host);
  }
  dwg::ReadOptions options;
  options.allow_release_11 = allow_release_11_;
  for (const std::filesystem::path& candidate : candidates) {
    dwg::ReadResult result = dwg::read_drawing_file(candidate, options);
    if (result.ok()) {
      drawing = std::make_unique<dwg::Drawing>(std::move(*result.drawing));
      break;
    }
  }
  return loaded_.emplace(xref_path, std::move(drawing)).first->second.get();
}

}  // namespace tessary::drawing
