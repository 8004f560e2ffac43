// A PDF file made page by page through cairo: its document metadata, pages
// of any size, bookmarks that open a page, and the plain text and rules of
// pages drawn without the renderer (a drawing register). The file is written
// beside its name and put in its place only when it is finished whole, so a
// failed run leaves no part of a PDF and whatever stood there before.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessary::drawing {

struct PdfContext;  // the cairo objects, in pdf_context.h for the files that draw

struct PdfMetadata {
  std::string title;
  std::string subject;
  std::string creator = "Tessary";
  std::time_t created = 0;  // 0: now
};

class PdfDocument {
 public:
  // Starts the file `path`; nullptr, with `error` set, when it cannot be
  // made.
  static std::unique_ptr<PdfDocument> create(const std::filesystem::path& path, const PdfMetadata& metadata,
                                             std::string& error);
  // A document not finished removes what it wrote.
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Ends the page being drawn (if any) and starts the next, `width_pt` x
  // `height_pt` points; returns its number, the first page being 1.
  int begin_page(double width_pt, double height_pt);
  int page_number() const { return page_; }

  // A bookmark titled `title` that opens page `page`, under the bookmark
  // `parent` (0: at the top level); returns its id.
  int add_bookmark(int parent, std::string_view title, int page);

  // Text and rules on the current page, in points from its top-left corner,
  // in black. `x`, `y` is the start of the text's baseline.
  void text(double x, double y, double size_pt, std::string_view text, bool bold = false);
  // The width `text` takes at `size_pt`.
  double text_width(double size_pt, std::string_view text, bool bold = false);
  void rule(double x0, double y0, double x1, double y1, double width_pt);

  // Writes the last page and the file and puts it at its name; false, with
  // `error` set and nothing left behind, when it cannot be written whole.
  bool finish(std::string& error);

  // The drawing context of the current page, for the PDF device.
  PdfContext& context() { return *context_; }

 private:
  PdfDocument() = default;

  std::filesystem::path path_;
  std::filesystem::path partial_path_;
  std::unique_ptr<PdfContext> context_;
  int page_ = 0;
  bool finished_ = false;
};

}  // namespace tessary::drawing
