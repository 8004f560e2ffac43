#include "view/display_module/drawing/pdf_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "view/display_module/drawing/pdf_context.h"

namespace tessary::drawing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegisterFont = "DejaVu Sans";

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* context = static_cast<PdfContext*>(closure);
  if (std::fwrite(data, 1, length, context->file) != length) {
    context->write_failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

std::string iso_date(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

void set_font(cairo_t* cairo, double size_pt, bool bold) {
  cairo_select_font_face(cairo, kRegisterFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, size_pt);
}

}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::create(const fs::path& path, const PdfMetadata& metadata,
                                                 std::string& error) {
  std::unique_ptr<PdfDocument> document(new PdfDocument());
  document->path_ = path;
  document->context_ = std::make_unique<PdfContext>();
  const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) {
    error = "cannot create a file in " + directory.string() + ": " + std::strerror(errno);
    document->finished_ = true;
    return nullptr;
  }
  // The file gets the mode a new file gets, not mkstemp's private one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  document->partial_path_ = pattern;
  PdfContext& context = *document->context_;
  context.file = ::fdopen(descriptor, "wb");
  if (context.file == nullptr) {
    ::close(descriptor);
    error = "cannot write " + pattern;
    return nullptr;
  }
  context.surface = cairo_pdf_surface_create_for_stream(write_to_file, &context, 612, 792);
  cairo_pdf_surface_set_metadata(context.surface, CAIRO_PDF_METADATA_TITLE, metadata.title.c_str());
  if (!metadata.subject.empty()) {
    cairo_pdf_surface_set_metadata(context.surface, CAIRO_PDF_METADATA_SUBJECT, metadata.subject.c_str());
  }
  cairo_pdf_surface_set_metadata(context.surface, CAIRO_PDF_METADATA_CREATOR, metadata.creator.c_str());
  const std::time_t created = metadata.created != 0 ? metadata.created : std::time(nullptr);
  cairo_pdf_surface_set_metadata(context.surface, CAIRO_PDF_METADATA_CREATE_DATE, iso_date(created).c_str());
  context.cairo = cairo_create(context.surface);
  if (cairo_status(context.cairo) != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot start the PDF: ") + cairo_status_to_string(cairo_status(context.cairo));
    return nullptr;
  }
  return document;
}

PdfDocument::~PdfDocument() {
  if (!context_) return;
  if (context_->cairo != nullptr) cairo_destroy(context_->cairo);
  if (context_->surface != nullptr) {
    if (!finished_) cairo_surface_finish(context_->surface);
    cairo_surface_destroy(context_->surface);
  }
  if (context_->file != nullptr) std::fclose(context_->file);
  if (!finished_ && !partial_path_.empty()) {
    std::error_code ignored;
    fs::remove(partial_path_, ignored);
  }
}

int PdfDocument::begin_page(double width_pt, double height_pt) {
  if (page_ > 0) cairo_show_page(context_->cairo);
  cairo_pdf_surface_set_size(context_->surface, width_pt, height_pt);
  return ++page_;
}

int PdfDocument::add_bookmark(int parent, std::string_view title, int page) {
  const std::string link = "page=" + std::to_string(page);
  return cairo_pdf_surface_add_outline(context_->surface, parent, std::string(title).c_str(), link.c_str(),
                                       static_cast<cairo_pdf_outline_flags_t>(0));
}

void PdfDocument::text(double x, double y, double size_pt, std::string_view text, bool bold) {
  cairo_t* cairo = context_->cairo;
  cairo_save(cairo);
  set_font(cairo, size_pt, bold);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_move_to(cairo, x, y);
  cairo_show_text(cairo, std::string(text).c_str());
  cairo_restore(cairo);
}

double PdfDocument::text_width(double size_pt, std::string_view text, bool bold) {
  cairo_t* cairo = context_->cairo;
  cairo_save(cairo);
  set_font(cairo, size_pt, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, std::string(text).c_str(), &extents);
  cairo_restore(cairo);
  return extents.x_advance;
}

void PdfDocument::rule(double x0, double y0, double x1, double y1, double width_pt) {
  cairo_t* cairo = context_->cairo;
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_set_line_width(cairo, width_pt);
  cairo_move_to(cairo, x0, y0);
  cairo_line_to(cairo, x1, y1);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

bool PdfDocument::finish(std::string& error) {
  if (finished_) return false;
  PdfContext& context = *context_;
  if (page_ == 0) begin_page(612, 792);
  cairo_destroy(context.cairo);
  context.cairo = nullptr;
  cairo_surface_finish(context.surface);
  const cairo_status_t status = cairo_surface_status(context.surface);
  cairo_surface_destroy(context.surface);
  context.surface = nullptr;
  const bool flushed = std::fflush(context.file) == 0 && ::fsync(::fileno(context.file)) == 0;
  const bool closed = std::fclose(context.file) == 0;
  context.file = nullptr;
  finished_ = true;
  std::error_code ignored;
  if (status != CAIRO_STATUS_SUCCESS || context.write_failed || !flushed || !closed) {
    error = path_.string() + " could not be written in full";
    if (status != CAIRO_STATUS_SUCCESS && !context.write_failed) {
      error += std::string(" (") + cairo_status_to_string(status) + ")";
    }
    fs::remove(partial_path_, ignored);
    return false;
  }
  std::error_code renamed;
  fs::rename(partial_path_, path_, renamed);
  if (renamed) {
    error = "cannot put the PDF at " + path_.string() + ": " + renamed.message();
    fs::remove(partial_path_, ignored);
    return false;
  }
  return true;
}

}  // namespace tessary::drawing
