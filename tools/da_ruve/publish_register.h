#pragma once

// The drawing register of a published set: pages of the set's paper size
// with the office, the date and one row per drawing (its page or the mark
// "missing" / "unreadable", project, drawing name, lookup name and four
// general fields under their labels), as many pages as the rows need.

#include <string>
#include <vector>

#include "tools/da_ruve/published_drawing.h"
#include "view/display_module/drawing/pdf_device.h"
#include "view/display_module/drawing/pdf_document.h"

namespace tessary::da_ruve {

struct RegisterHeading {
  std::string office;               // UTF-8, as typed
  // The other texts are the database's and the configuration's, in code
  // page 437.
  std::string date;                 // "2026-12-26"
  std::vector<std::string> labels;  // heads of the four general-field columns
};

// The number of register pages `rows` drawings take on pages of `page`.
int register_page_count(std::size_t rows, const drawing::PageSize& page);

// Draws the register as new pages of `document`.
void draw_register(drawing::PdfDocument& document, const drawing::PageSize& page, const RegisterHeading& heading,
                   const std::vector<PublishedDrawing>& drawings);

}  // namespace tessary::da_ruve
