// The cairo objects of a PdfDocument, for the files that draw on its pages.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

namespace tessary::drawing {

struct PdfContext {
  std::FILE* file = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cairo = nullptr;
  bool write_failed = false;
};

}  // namespace tessary::drawing
