// The drawings that external-reference blocks name, as the renderer asks
// for them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/dos_path.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::drawing {

// Gives the drawings that external-reference blocks name.
class ExternalReferences {
 public:
  virtual ~ExternalReferences() = default;
  // The drawing at `xref_path` (as the block stores it), or nullptr when it
  // cannot be found or read. The drawing must stay alive as long as this
  // object.
  virtual const dwg::Drawing* drawing(const std::string& xref_path) = 0;
};

// Finds external references beside the drawing (by file name) or through
// the drive map, reads each once and keeps it.
class ExternalReferenceFiles final : public ExternalReferences {
 public:
  // `paths` may be nullptr (no drive map); it must outlive this object.
  ExternalReferenceFiles(std::filesystem::path drawing_directory, const platform::DosPaths* paths,
                         bool allow_release_11 = true);
  ExternalReferenceFiles(const ExternalReferenceFiles&) = delete;
  ExternalReferenceFiles& operator=(const ExternalReferenceFiles&) = delete;

  const dwg::Drawing* drawing(const std::string& xref_path) override;

 private:
  std::filesystem::path drawing_directory_;
  const platform::DosPaths* paths_;
  bool allow_release_11_;
  std::map<std::string, std::unique_ptr<dwg::Drawing>> loaded_;  // nullptr: not found
};

}  // namespace tessary::drawing
