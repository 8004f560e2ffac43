#include "plot/plot_setup_dialog.h"

#include <string>
#include <vector>

#include "plot/page_setup_files.h"
#include "plot/pen_setup_dialog.h"
#include "plot/setup_texts.h"

namespace tessary::plot {
namespace {

constexpr int kWidthPx = 440;
constexpr int kHeightPx = 300;
constexpr int kLengthField = 6;
constexpr int kRatioField = 5;
constexpr int kPageSetupNameLength = 60;

const std::vector<std::string> kOrientations = {"Landscape", "Portrait "};
const std::vector<std::string> kUnits = {"  Inches    ", "Millimeters "};
const std::vector<std::string> kPaperSizes = {"   A    ", "   B    ", "   C    ", "   D    ", "   E    ",
                                              "   A4   ", "   A3   ", "   A2   ", "   A1   ", " CUSTOM "};
const std::vector<std::string> kScaleTypes = {"  Fit  ", " Ratio "};

// Form-relative boxes, row by row.
constexpr gfx::Rect kPageSetupBox{140, 32, 420, 52};
constexpr gfx::Rect kLoadBox{120, 64, 184, 86};
constexpr gfx::Rect kSaveBox{220, 64, 284, 86};
constexpr gfx::Rect kOrientationBox{110, 100, 210, 120};
constexpr gfx::Rect kUnitsBox{300, 100, 416, 120};
constexpr gfx::Rect kPaperSizeBox{110, 132, 194, 152};
constexpr gfx::Rect kWidthBox{110, 164, 166, 184};
constexpr gfx::Rect kHeightBox{260, 164, 316, 184};
constexpr gfx::Rect kScaleTypeBox{110, 196, 186, 216};
constexpr gfx::Rect kDrawingUnitsBox{220, 196, 268, 216};
constexpr gfx::Rect kPlottedUnitsBox{300, 196, 348, 216};
constexpr gfx::Rect kOriginXBox{110, 228, 166, 248};
constexpr gfx::Rect kOriginYBox{260, 228, 316, 248};
constexpr gfx::Point kOriginHeading{12, 230};
constexpr gfx::Rect kPensBox{60, 266, 140, 288};
constexpr gfx::Rect kOkBox{190, 266, 246, 288};
constexpr gfx::Rect kCancelBox{290, 266, 354, 288};

// A choice index from a record value (value - `first`), the first choice
// when the value has none.
int choice_of(int value, int first, const std::vector<std::string>& choices) {
  const int index = value - first;
  return index >= 0 && index < static_cast<int>(choices.size()) ? index : 0;
}

struct Fields {
  int load = 0;
  int save = 0;
  int orientation = 0;
  int units = 0;
  int paper_size = 0;
  int width = 0;
  int height = 0;
  int scale_type = 0;
  int drawing_units = 0;
  int plotted_units = 0;
  int origin_x = 0;
  int origin_y = 0;
  int pens = 0;
  int ok = 0;
  int cancel = 0;
  int page_setup = 0;
};

// The controls in the dialog's field order; the page setup name is shown
// only, so Tab passes it over.
Fields add_fields(tk::Form& form) {
  Fields f;
  f.load = form.add_button(" Load ", kLoadBox, 'L');
  f.save = form.add_button(" Save ", kSaveBox, 'S');
  f.orientation = form.add_choice("Orientation", kOrientationBox, kOrientations);
  f.units = form.add_choice("Units", kUnitsBox, kUnits);
  f.paper_size = form.add_choice("Paper Size", kPaperSizeBox, kPaperSizes);
  f.width = form.add_edit("Width", kWidthBox, kLengthField);
  f.height = form.add_edit("Height", kHeightBox, kLengthField);
  f.scale_type = form.add_choice("Scale Type", kScaleTypeBox, kScaleTypes);
  f.drawing_units = form.add_edit("", kDrawingUnitsBox, kRatioField);
  f.plotted_units = form.add_edit("to", kPlottedUnitsBox, kRatioField);
  f.origin_x = form.add_edit(" X ", kOriginXBox, kLengthField);
  f.origin_y = form.add_edit(" Y ", kOriginYBox, kLengthField);
  f.pens = form.add_button("Pens...", kPensBox, 'P');
  f.ok = form.add_button("OK", kOkBox, 'O');
  f.cancel = form.add_button("Cancel", kCancelBox, 'C');
  f.page_setup = form.add_edit("Page Setup File", kPageSetupBox, kPageSetupNameLength, tk::Editing::shown_only);
  form.add_text("Origin", kOriginHeading);
  return f;
}

void fill(tk::Form& form, const Fields& f, const PlotState& state) {
  const drawing::PlotSettings& s = state.settings;
  form.set_text(f.page_setup, state.page_setup_name);
  form.set_choice(f.orientation, choice_of(s.orientation, 0, kOrientations));
  form.set_choice(f.units, choice_of(s.units, 1, kUnits));
  form.set_choice(f.paper_size, choice_of(s.paper_size, 1, kPaperSizes));
  form.set_text(f.width, length_text(s.custom_width));
  form.set_text(f.height, length_text(s.custom_height));
  form.set_choice(f.scale_type, choice_of(s.scale_type, 1, kScaleTypes));
  form.set_text(f.drawing_units, ratio_text(s.drawing_units));
  form.set_text(f.plotted_units, ratio_text(s.plotted_units));
  form.set_text(f.origin_x, length_text(s.origin_x));
  form.set_text(f.origin_y, length_text(s.origin_y));
}

// What "OK" stores: every text as a number, the choices as index + 1
// (the orientation as its index).
void store(const tk::Form& form, const Fields& f, drawing::PlotSettings& s) {
  s.custom_width = number_in(form.text(f.width));
  s.custom_height = number_in(form.text(f.height));
  s.drawing_units = number_in(form.text(f.drawing_units));
  s.plotted_units = number_in(form.text(f.plotted_units));
  s.origin_x = number_in(form.text(f.origin_x));
  s.origin_y = number_in(form.text(f.origin_y));
  s.confirmed_mark = 0.0;
  s.orientation = static_cast<std::int16_t>(form.choice(f.orientation));
  s.units = static_cast<std::int16_t>(form.choice(f.units) + 1);
  s.paper_size = static_cast<std::int16_t>(form.choice(f.paper_size) + 1);
  s.scale_type = static_cast<std::int16_t>(form.choice(f.scale_type) + 1);
}

}  // namespace

bool PlotSetupDialog::run() {
  tk::Form form("Plot Setup", kWidthPx, kHeightPx);
  const Fields f = add_fields(form);
  fill(form, f, state_);
  form.set_focus(f.orientation);
  PageSetupFiles files(toolkit_, paths_, settings_, state_);

  toolkit_.tk_box_open(form, tk::kCentred, tk::kCentred);
  bool confirmed = false;
  tk::FormStart start = tk::FormStart::as_it_stands;
  while (true) {
    const int ended_by = toolkit_.tk_run_form(form, start);
    start = tk::FormStart::as_it_stands;
    if (ended_by == f.pens) {
      run_pen_setup(toolkit_, state_.settings);
    } else if (ended_by == f.load) {
      if (files.load()) {
        fill(form, f, state_);
        start = tk::FormStart::redraw_controls;
      }
    } else if (ended_by == f.save) {
      store(form, f, state_.settings);
      if (files.save()) {
        form.set_text(f.page_setup, state_.page_setup_name);
        start = tk::FormStart::redraw_controls;
      }
    } else {
      confirmed = ended_by == f.ok;
      if (confirmed) store(form, f, state_.settings);
      break;
    }
  }
  toolkit_.tk_box_close(form);
  return confirmed;
}

}  // namespace tessary::plot
