// The catalogue's HTML pages, filled from the templates with what the
// read side found. Every text from the office is converted to UTF-8 and
// escaped by the templates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/field_labels.h"
#include "view/display_module/drawing/svg_drawing.h"
#include "web/catalogue.h"
#include "web/catalogue_search.h"
#include "web/record_detail.h"

namespace tessary::web {

// What every page's frame shows: the office's name and the search box as
// the last search left it.
struct PageFrame {
  std::string office;
  const db::FieldLabels* labels = nullptr;
  SearchKind kind = SearchKind::hard;
  int field = 0;
  std::string query;  // UTF-8
};

std::string office_html(const PageFrame& frame, const std::vector<ProjectSummary>& projects);
std::string project_html(const PageFrame& frame, const ProjectPage& page);
std::string search_html(const PageFrame& frame, const SearchAnswer& answer);
std::string record_html(const PageFrame& frame, const RecordDetail& detail);
// `problem` is the reader's reason when the drawing cannot be shown.
std::string drawing_html(const PageFrame& frame, const RecordDetail& detail, const drawing::SvgDrawing* svg,
                         std::string_view problem);
std::string message_html(const PageFrame& frame, std::string_view heading, std::string_view message);

// The view box attribute text of an extent ("x y w h", y turned over).
std::string view_box_text(const drawing::ViewExtent& extent);

}  // namespace tessary::web
