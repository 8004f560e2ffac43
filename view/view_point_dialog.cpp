#include "view/view_point_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessary::view {
namespace {

constexpr int kWidthPx = 260;
constexpr int kHeightPx = 170;
constexpr int kFieldLeftPx = 60;
constexpr int kFieldWidthPx = 12 * 8 + 8;
constexpr int kFieldHeightPx = 16;
constexpr int kFirstFieldTopPx = 36;
constexpr int kFieldPitchPx = 26;
constexpr int kButtonTopPx = 122;
constexpr gfx::Rect kOkBox{40, kButtonTopPx, 100, kButtonTopPx + 20};
constexpr gfx::Rect kCancelBox{150, kButtonTopPx, 220, kButtonTopPx + 20};

}  // namespace

double view_point_value(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::string view_point_text(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%8.3f", value);
  std::string text(buffer);
  // A value too large for the field keeps its first 12 characters.
  if (text.size() > static_cast<std::size_t>(kViewPointFieldLength)) text.resize(kViewPointFieldLength);
  return text;
}

std::optional<drawing::Vector3> run_view_point_dialog(tk::Toolkit& toolkit, drawing::Vector3 current) {
  tk::Form form("Set View Point", kWidthPx, kHeightPx);
  const double values[] = {current.x, current.y, current.z};
  const char* labels[] = {"X", "Y", "Z"};
  int fields[3] = {};
  for (int index = 0; index < 3; ++index) {
    const int top = kFirstFieldTopPx + index * kFieldPitchPx;
    fields[index] = form.add_edit(labels[index], {kFieldLeftPx, top, kFieldLeftPx + kFieldWidthPx, top + kFieldHeightPx},
                                  kViewPointFieldLength);
    form.control(fields[index]).hot_key = labels[index][0];
    form.set_text(fields[index], view_point_text(values[index]));
  }
  const int ok = form.add_button("OK", kOkBox, 'O');
  form.add_button("Cancel", kCancelBox, 'C');
  const int result = toolkit.tk_run_form(form);
  toolkit.tk_box_close(form);
  if (result != ok) return std::nullopt;
  return drawing::Vector3{view_point_value(form.text(fields[0])), view_point_value(form.text(fields[1])),
                          view_point_value(form.text(fields[2]))};
}

}  // namespace tessary::view
