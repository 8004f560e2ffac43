// The descriptions of one drawing's Fast View files as the user meets them:
// the "Select Fast Raster View..." list, read from the drawing's Fast Raster
// View database, and the save of that database after a capture. The files
// lie in the directory of the record they are asked for: the viewer asks
// for the current record, the capture for the drawing window's own record,
// whose drawing it shows.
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

  // Reads the database of `record`'s drawing (defaults where it holds
  // nothing) and lets the user choose: the entry 0..20, or -1 when cancelled.
  int select_view_entry(const db::DrawingRecord& record);
  // Saves description `entry` into the database of `record`'s drawing as the
  // file stands now (the other entries are taken from it, and become the
  // descriptions held here): 0, or -1 after "Cannot save Fast Raster View
  // Database".
  int save(const db::DrawingRecord& record, int entry);

  // The descriptions as last read (or edited).
  const std::string& description(int entry) const { return descriptions_[entry]; }
  std::string& description(int entry) { return descriptions_[entry]; }

  // The DOS path of `record`'s drawing's file with `extension`, in the
  // record's directory (an "@Project" path through the record's project).
  std::string drawing_file(const db::DrawingRecord& record, std::string_view extension);

 private:
  void read(const db::DrawingRecord& record);

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  db::RecordStore& store_;
  Descriptions descriptions_ = default_descriptions();
};

}  // namespace tessary::view
