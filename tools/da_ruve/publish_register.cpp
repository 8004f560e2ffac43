#include "tools/da_ruve/publish_register.h"

#include <algorithm>
#include <cmath>

#include "shell/ui_toolkit/graphics/code_page_437.h"

namespace tessary::da_ruve {
namespace {

constexpr double kMargin = 36.0;       // half an inch
constexpr double kTitleSize = 16.0;
constexpr double kHeadingSize = 10.0;
constexpr double kRowSize = 8.5;
constexpr double kRowPitch = 12.0;
constexpr double kTableTop = kMargin + kTitleSize + 2 * kHeadingSize + 18.0;

struct Column {
  const char* head;
  double share;  // of the page's width inside the margins
};
constexpr Column kColumns[] = {
    {"Page", 0.10}, {"Project", 0.09}, {"Drawing", 0.09}, {"Lookup name", 0.22},
    {"", 0.11},     {"", 0.13},        {"", 0.11},        {"", 0.15},
};
constexpr std::size_t kColumnCount = std::size(kColumns);

int rows_per_page(const drawing::PageSize& page) {
  const double room = page.height_pt - kTableTop - kRowPitch - kMargin;
  return std::max(1, static_cast<int>(std::floor(room / kRowPitch)));
}

std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The text cut to `width` points, letter by letter, so that it never runs
// into the next column.
std::string fitted(drawing::PdfDocument& document, const std::string& text, double width, bool bold) {
  std::string cut = text;
  while (!cut.empty() && document.text_width(kRowSize, cut, bold) > width) {
    // Cut whole UTF-8 characters.
    std::size_t end = cut.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
    cut.resize(end);
  }
  return cut;
}

std::vector<std::string> row_texts(const PublishedDrawing& d) {
  std::string page = d.state == DrawingState::drawn     ? std::to_string(d.page)
                     : d.state == DrawingState::missing ? "missing"
                                                        : "unreadable";
  std::vector<std::string> texts = {page, d.project, d.name, d.lookup, d.revision, d.status, d.due, d.designer};
  for (std::size_t i = 1; i < texts.size(); ++i) texts[i] = gfx::cp437_to_utf8(trimmed(texts[i]));
  return texts;
}

}  // namespace

int register_page_count(std::size_t rows, const drawing::PageSize& page) {
  const auto per_page = static_cast<std::size_t>(rows_per_page(page));
  return std::max<int>(1, static_cast<int>((rows + per_page - 1) / per_page));
}

void draw_register(drawing::PdfDocument& document, const drawing::PageSize& page, const RegisterHeading& heading,
                   const std::vector<PublishedDrawing>& drawings) {
  const int pages = register_page_count(drawings.size(), page);
  const auto per_page = static_cast<std::size_t>(rows_per_page(page));
  const double width = page.width_pt - 2 * kMargin;
  std::vector<double> left(kColumnCount);
  double x = kMargin;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    left[c] = x;
    x += kColumns[c].share * width;
  }
  std::vector<std::string> heads;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const std::size_t general = c - 4;
    heads.push_back(c >= 4 ? (general < heading.labels.size() ? gfx::cp437_to_utf8(trimmed(heading.labels[general])) : "")
                           : kColumns[c].head);
  }
  for (int number = 0; number < pages; ++number) {
    document.begin_page(page.width_pt, page.height_pt);
    document.text(kMargin, kMargin + kTitleSize, kTitleSize, "Drawing register", true);
    std::string line = heading.office + "    " + heading.date + "    " +
                       std::to_string(drawings.size()) + (drawings.size() == 1 ? " drawing" : " drawings");
    if (pages > 1) line += "    register page " + std::to_string(number + 1) + " of " + std::to_string(pages);
    document.text(kMargin, kMargin + kTitleSize + 1.6 * kHeadingSize, kHeadingSize, line);
    const double head_y = kTableTop;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      const double room = (c + 1 < kColumnCount ? left[c + 1] : kMargin + width) - left[c] - 4.0;
      document.text(left[c], head_y, kRowSize, fitted(document, heads[c], room, true), true);
    }
    document.rule(kMargin, head_y + 3.5, kMargin + width, head_y + 3.5, 0.6);
    const std::size_t first = static_cast<std::size_t>(number) * per_page;
    const std::size_t last = std::min(drawings.size(), first + per_page);
    double y = head_y + kRowPitch + 2.0;
    for (std::size_t row = first; row < last; ++row, y += kRowPitch) {
      const std::vector<std::string> texts = row_texts(drawings[row]);
      const bool marked = drawings[row].state != DrawingState::drawn;
      for (std::size_t c = 0; c < kColumnCount; ++c) {
        const double room = (c + 1 < kColumnCount ? left[c + 1] : kMargin + width) - left[c] - 4.0;
        const bool bold = marked && c == 0;
        document.text(left[c], y, kRowSize, fitted(document, texts[c], room, bold), bold);
      }
    }
  }
}

}  // namespace tessary::da_ruve
