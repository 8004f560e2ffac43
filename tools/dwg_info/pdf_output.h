// Plotting a drawing to a one-page vector PDF from the command line: the
// view and page setup of --plot, placed on the paper as Plot to File places
// it, drawn by the PDF device.
#pragma once

#include <optional>
#include <string>

#include "tools/dwg_info/png_output.h"
#include "view/display_module/drawing/pdf_device.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

struct PdfOptions {
  std::string output_path;  // --pdf OUT.pdf
  drawing::PdfPens pens;    // --pen-widths, --mono
};

// Plots `drawing` seen as `view` says into `pdf.output_path` with the page
// setup file `page_setup_path` (empty: the default settings; a short or
// damaged file gives the default settings and a warning). Exit status as
// --plot: 0 written, 2 not possible, 3 only part of the drawing drawn.
int run_pdf(const dwg::Drawing& drawing, const PngOptions& view, const std::string& page_setup_path,
            const PdfOptions& pdf);

}  // namespace tessary::dwg_info
