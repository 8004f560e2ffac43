#include "view/display_preferences_dialog.h"

namespace tessary::view {
namespace {

constexpr int kWidthPx = 500;
constexpr int kHeightPx = 250;
constexpr int kLeftPx = 20;
constexpr int kCheckWidthPx = 220;
constexpr int kRowPx = 24;
constexpr int kTopPx = 34;
constexpr int kPathLeftPx = 70;

gfx::Rect row_box(int row, int left, int width) {
  const int top = kTopPx + row * kRowPx;
  return {left, top, left + width, top + 16};
}

}  // namespace

bool run_display_preferences(tk::Toolkit& toolkit, drawing::DisplaySettings& settings, std::string& font_path) {
  tk::Form form("Display Preferences", kWidthPx, kHeightPx);
  const int true_fonts = form.add_check_box("Use true fonts", row_box(0, kLeftPx, kCheckWidthPx),
                                            settings.use_true_fonts, 'U');
  const int path = form.add_edit("Path", row_box(1, kPathLeftPx, kFontPathLength * 8 + 8), kFontPathLength);
  form.control(path).hot_key = 'P';
  form.set_text(path, font_path.substr(0, kFontPathLength));
  const int invisible = form.add_check_box("Invisible attributes", row_box(2, kLeftPx, kCheckWidthPx),
                                           settings.invisible_attributes, 'I');
  const int fill = form.add_check_box("Fill solids", row_box(3, kLeftPx, kCheckWidthPx), settings.fill_solids, 'F');
  const int linetypes = form.add_check_box("Show linetypes", row_box(4, kLeftPx, kCheckWidthPx),
                                           settings.show_linetypes, 'S');
  const int release_11 = form.add_check_box("Allow Release 11", row_box(5, kLeftPx, kCheckWidthPx),
                                            settings.allow_release_11, 'R');
  const int top = kTopPx + 6 * kRowPx + 12;
  const int ok = form.add_button("OK", {120, top, 190, top + 20}, 'O');
  form.add_button("Cancel", {300, top, 380, top + 20}, 'C');
  const int result = toolkit.tk_run_form(form);
  toolkit.tk_box_close(form);
  if (result != ok) return false;
  settings.use_true_fonts = form.checked(true_fonts);
  settings.invisible_attributes = form.checked(invisible);
  settings.fill_solids = form.checked(fill);
  settings.show_linetypes = form.checked(linetypes);
  settings.allow_release_11 = form.checked(release_11);
  // The settings' font path follows the TFPT text at every redraw.
  font_path = form.text(path);
  settings.font_path = font_path;
  return true;
}

}  // namespace tessary::view
