#pragma once

// One PDF drawing set of a drawing database: a drawing register first (the
// office, the date and a row per drawing), then one page per drawing in
// index order (project, then drawing name), each plotted under the page
// setup as Plot to File places it; bookmarks by project, then drawing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "tools/da_ruve/published_drawing.h"
#include "tools/da_ruve/record_search.h"
#include "view/display_module/drawing/pdf_device.h"
#include "view/display_module/drawing/plot_geometry.h"

namespace tessary::da_ruve {

enum class PublishedView { extents, first, named };

struct PublishRequest {
  std::filesystem::path database;      // NAME, without extension
  std::filesystem::path output;        // the PDF
  std::vector<std::string> projects;   // only these projects; empty: every one
  std::optional<SearchRequest> search; // only the drawings it finds
  drawing::PlotSettings settings;      // the page setup
  drawing::PdfPens pens;
  PublishedView view = PublishedView::extents;
  std::string view_name;               // for PublishedView::named
  std::string office;                  // the register's heading (UTF-8)
  std::vector<std::string> labels;     // the register's column heads (revision, status, due date, designer)
  bool show_progress = false;
};

struct PublishReport {
  std::vector<PublishedDrawing> drawings;
  int pages = 0;
  std::vector<std::string> warnings;  // a named view a drawing lacks, ...
  std::size_t count(DrawingState state) const;
};

// Writes the set; false, with `error` set and no PDF left, when the
// database cannot be read or the PDF cannot be written.
bool publish_drawings(const PublishRequest& request, const platform::DosPaths& paths, PublishReport& report,
                      std::string& error);

}  // namespace tessary::da_ruve
