// The window records the AutoCAD hand-off offers besides the current record:
// the FV window's, kept by the Fast Raster viewer, and the drawing windows'.
#pragma once

#include <functional>

#include "db/hand_off_store_port.h"
#include "view/fast_raster_viewer.h"

namespace tessary::app {

class WindowRecords final : public db::WindowRecordSource {
 public:
  // `viewer` must outlive this object.
  explicit WindowRecords(const view::FastRasterViewer& viewer) : viewer_(viewer) {}

  // The drawing windows' records (drawing1..drawing3); unset, none.
  void set_drawing_records(std::function<const db::DrawingRecord*(shell::SourceTitle)> records) {
    drawing_records_ = std::move(records);
  }

  const db::DrawingRecord* window_record(shell::SourceTitle source) const override {
    if (source == shell::SourceTitle::fv) return viewer_.window_record(view::RasterKind::fast_view);
    return drawing_records_ ? drawing_records_(source) : nullptr;
  }

 private:
  const view::FastRasterViewer& viewer_;
  std::function<const db::DrawingRecord*(shell::SourceTitle)> drawing_records_;
};

}  // namespace tessary::app
