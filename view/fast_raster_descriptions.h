// The descriptions of one drawing's Fast View files as the user meets them:
// the "Select Fast Raster View..." list, read from the drawing's Fast Raster
// View database, and the save of that database after a capture. The file
// is named from the current record's path field and the given drawing
// name; the viewer passes the current record's name, the capture the
// drawing window's.
#pragma once

#include <string>
#include <string_view>

#include "db/record_store.h"
#include "platform/dos_path.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/fast_raster_database.h"

namespace tessary::view {

inline constexpr char kSelectViewTitle[] = "Select Fast Raster View...";

class FastRasterDescriptions {
 public:
  // Every reference must outlive this object.
  FastRasterDescriptions(tk::Toolkit& toolkit, const platform::DosPaths& paths, db::RecordStore& store)
      : toolkit_(toolkit), paths_(paths), store_(store) {}
  FastRasterDescriptions(const FastRasterDescriptions&) = delete;
  FastRasterDescriptions& operator=(const FastRasterDescriptions&) = delete;

  // Reads the database of `drawing_name` (defaults where it holds nothing)
  // and lets the user choose: the entry 0..20, or -1 when cancelled.
  int select_view_entry(std::string_view drawing_name);
  // Writes the descriptions to the database of `drawing_name`: 0, or -1
  // after "Cannot save Fast Raster View Database".
  int save(std::string_view drawing_name);

  // The descriptions as last read (or edited).
  const std::string& description(int entry) const { return descriptions_[entry]; }
  std::string& description(int entry) { return descriptions_[entry]; }

  // The DOS path of a drawing's file with `extension`, in the current
  // record's directory.
  std::string drawing_file(std::string_view drawing_name, std::string_view extension) const;

 private:
  void read(std::string_view drawing_name);

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  db::RecordStore& store_;
  Descriptions descriptions_ = default_descriptions();
};

}  // namespace tessary::view
