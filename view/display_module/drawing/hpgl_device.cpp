#include "view/display_module/drawing/hpgl_device.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/user_files.h"
#include "view/display_module/drawing/drawing_view.h"

namespace tessary::drawing {
namespace {

namespace fs = std::filesystem;

// Device control: plotter on, handshake, output mode; then initialise,
// default scaling, pen up, solid lines and the rotation of the orientation.
constexpr std::string_view kPrefix = "\x1b.(;\x1b.I81;;17:\x1b.N;19:";
constexpr std::string_view kPortraitStart = "IN;SC;PU;LT;RO90;";
constexpr std::string_view kLandscapeStart = "IN;SC;PU;LT;RO0;";
constexpr std::string_view kEnd = "PU;SP;";

constexpr std::size_t kPenFileBufferBytes = 64 * 1024;
constexpr int kPenFileNameTries = 100;

// The k-th other name for a pen file whose own name is taken: "-k" after
// the stem.
fs::path other_pen_file_name(const fs::path& path, int k) {
  return path.parent_path() / (path.stem().string() + "-" + std::to_string(k) + path.extension().string());
}

// Creates a pen file private to this user, never through a file or link
// already under its name: a name that is taken gets another. The path
// created is left in `path`.
platform::UniqueFile create_pen_file(fs::path& path) {
  if (path.empty()) return nullptr;
  const fs::path wanted = path;
  for (int k = 0; k < kPenFileNameTries; ++k) {
    path = k == 0 ? wanted : other_pen_file_name(wanted, k);
    platform::UniqueFile file = platform::create_new_file(path, 0600);
    if (file || errno != EEXIST) return file;
  }
  path = wanted;
  return nullptr;
}

// A coordinate as the file has it: truncated toward zero. Values beyond
// what a plotter takes (and NaN) are held at the ends of a 32-bit range.
long plot_coordinate(double value) {
  constexpr double kLimit = 2147483647.0;
  if (!(value == value)) return 0;
  if (value >= kLimit) return static_cast<long>(kLimit);
  if (value <= -kLimit) return -static_cast<long>(kLimit);
  return static_cast<long>(value);
}

// Appends the decimal form of `value` at `out`; returns the end.
char* put_number(char* out, long value) {
  return std::to_chars(out, out + 24, value).ptr;
}

char* put_text(char* out, std::string_view text) {
  for (char c : text) *out++ = c;
  return out;
}

char* put_point(char* out, Vector2 p) {
  out = put_number(out, plot_coordinate(p.x));
  *out++ = ',';
  return put_number(out, plot_coordinate(p.y));
}

}  // namespace

HpglDevice::HpglDevice(const PlotSettings& settings, const PenFilePaths& pen_files)
    : settings_(settings), geometry_(plot_geometry(settings, ViewExtent{})) {
  for (int pen = 0; pen < kPenCount; ++pen) pens_[static_cast<std::size_t>(pen)].path = pen_files[static_cast<std::size_t>(pen)];
}

HpglDevice::OpenResult HpglDevice::open(const PlotSettings& settings, const PenFilePaths& pen_files) {
  OpenResult result;
  std::unique_ptr<HpglDevice> device(new HpglDevice(settings, pen_files));
  for (PenFile& pen : device->pens_) {
    pen.file = create_pen_file(pen.path).release();
    if (pen.file == nullptr) {
      result.failed_pen_file = pen.path;
      device->remove_files();
      device->closed_ = true;
      return result;
    }
    std::setvbuf(pen.file, nullptr, _IOFBF, kPenFileBufferBytes);
  }
  device->output_pen_ = 1;
  device->write(kPrefix);
  device->write(settings.orientation == static_cast<std::int16_t>(Orientation::portrait) ? kPortraitStart
                                                                                          : kLandscapeStart);
  for (int pen = 1; pen <= kPenCount; ++pen) {
    char text[64];
    char* out = put_text(text, "PU;SP");
    out = put_number(out, pen);
    out = put_text(out, ";VS");
    out = put_number(out, settings.pens[static_cast<std::size_t>(pen - 1)].speed);
    *out++ = ';';
    device->output_pen_ = pen;
    device->write({text, static_cast<std::size_t>(out - text)});
  }
  device->output_pen_ = 1;
  device->pens_[0].used = true;
  device->last_valid_ = false;
  result.device = std::move(device);
  return result;
}

HpglDevice::~HpglDevice() {
  if (!closed_) remove_files();
}

void HpglDevice::remove_files() {
  for (PenFile& pen : pens_) {
    if (pen.file != nullptr) {
      std::fclose(pen.file);
      pen.file = nullptr;
      std::error_code ignored;
      fs::remove(pen.path, ignored);
    }
  }
}

void HpglDevice::set_view_extent(const ViewExtent& extent) { geometry_ = plot_geometry(settings_, extent); }

void HpglDevice::write(std::string_view text) {
  std::FILE* file = pens_[static_cast<std::size_t>(output_pen_ - 1)].file;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) write_failed_ = true;
}

void HpglDevice::select_colour(int colour) {
  int pen = settings_.pens[static_cast<std::size_t>(pen_table_row(colour))].pen;
  // There are eight pen files; pens outside 1..8 are plotted with pen 1.
  if (pen < 1 || pen > kPenCount) pen = 1;
  if (pen == current_pen_) return;
  current_pen_ = pen;
  output_pen_ = pen;
  pens_[static_cast<std::size_t>(pen - 1)].used = true;
  last_valid_ = false;
}

void HpglDevice::line(Vector2 from, Vector2 to) {
  const Vector2 a = geometry_.place(from);
  const Vector2 b = geometry_.place(to);
  char text[96];
  char* out = text;
  if (last_valid_ && last_ == a) {
    out = put_text(out, "PD");
    out = put_point(out, b);
    last_ = b;
  } else if (last_valid_ && last_ == b) {
    out = put_text(out, "PD");
    out = put_point(out, a);
    last_ = a;
  } else {
    out = put_text(out, "PU;PA");
    out = put_point(out, a);
    out = put_text(out, ";PD");
    out = put_point(out, b);
    last_ = b;
    last_valid_ = true;
  }
  *out++ = ';';
  write({text, static_cast<std::size_t>(out - text)});
}

void HpglDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  std::array<Vector2, 4> p;
  for (std::size_t i = 0; i < 4; ++i) p[i] = geometry_.place(corners[i]);
  char text[192];
  char* out = put_text(text, "PUPA");
  out = put_point(out, p[0]);
  out = put_text(out, ";PM0;PD");
  for (std::size_t i : {1, 2, 3, 0}) {
    out = put_point(out, p[i]);
    *out++ = i == 0 ? ';' : ',';
  }
  out = put_text(out, "PM2;FP;EP;");
  write({text, static_cast<std::size_t>(out - text)});
  last_valid_ = false;
}

bool HpglDevice::close(const fs::path& plot_file) {
  if (closed_) return false;
  closed_ = true;
  int highest = 1;
  for (int pen = 1; pen <= kPenCount; ++pen) {
    if (pens_[static_cast<std::size_t>(pen - 1)].used) highest = pen;
  }
  output_pen_ = highest;
  write(kEnd);

  // The plot is merged into a new file beside the plot file, which replaces
  // the old one only when it is complete: a failed plot leaves the old file.
  platform::FileReplacement merged(plot_file);
  bool ok = !write_failed_ && merged.file() != nullptr;
  std::vector<char> buffer(kPenFileBufferBytes);
  for (int pen = 1; pen <= kPenCount && ok; ++pen) {
    PenFile& source = pens_[static_cast<std::size_t>(pen - 1)];
    if (!source.used) continue;
    if (std::fflush(source.file) != 0 || std::fseek(source.file, 0, SEEK_SET) != 0) {
      ok = false;
      continue;
    }
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), source.file)) > 0) {
      if (std::fwrite(buffer.data(), 1, read, merged.file()) != read) ok = false;
    }
    if (std::ferror(source.file)) ok = false;
  }
  if (ok) ok = merged.commit();
  // A plot file named like a pen file has just replaced it: it is kept.
  for (PenFile& pen : pens_) {
    std::error_code ignored;
    if (ok && fs::equivalent(pen.path, plot_file, ignored)) {
      std::fclose(pen.file);
      pen.file = nullptr;
    }
  }
  remove_files();
  return ok;
}

PlotOutcome plot_view(DrawingView& view, const PlotSettings& settings, const PenFilePaths& pen_files,
                      const fs::path& plot_file) {
  PlotOutcome outcome;
  HpglDevice::OpenResult opened = HpglDevice::open(settings, pen_files);
  if (!opened.device) {
    outcome.status = PlotStatus::pen_file_not_created;
    outcome.pen_file = opened.failed_pen_file;
    return outcome;
  }
  outcome.render = view.draw(*opened.device);
  const bool written = opened.device->close(plot_file);
  if (!written) {
    outcome.status = PlotStatus::not_written;
  } else if (outcome.render.budget_exhausted) {
    outcome.status = PlotStatus::incomplete;
  }
  return outcome;
}

}  // namespace tessary::drawing
