#include "plot/pen_setup_dialog.h"

#include <cstddef>

#include "plot/setup_texts.h"

namespace tessary::plot {
namespace {

constexpr int kWidthPx = 340;
constexpr int kHeightPx = 300;
constexpr int kFieldLength = 3;
constexpr int kFieldWidthPx = 32;
constexpr int kRowHeightPx = 24;
constexpr int kFirstRowTop = 52;
constexpr int kHeadingTop = 28;
constexpr int kRowsPerColumn = 8;

// Each column: where its heading starts and where the pen and speed fields
// stand, so that "Pen#" and "Speed" head their fields.
struct Column {
  const char* heading;
  int heading_left;
  int pen_left;
  int speed_left;
};
constexpr Column kColumns[2] = {
    {"Color Pen#  Speed", 24, 72, 118},
    {"AltCol Pen#  Speed", 180, 236, 282},
};

constexpr gfx::Rect kOkBox{90, 254, 146, 276};
constexpr gfx::Rect kCancelBox{190, 254, 254, 276};

gfx::Rect field_box(int left, int row) {
  const int top = kFirstRowTop + row * kRowHeightPx;
  return {left, top, left + kFieldWidthPx, top + 20};
}

}  // namespace

bool run_pen_setup(tk::Toolkit& toolkit, drawing::PlotSettings& settings) {
  tk::Form form("Pen Setup", kWidthPx, kHeightPx);
  int pen_fields[drawing::kPenTableRows] = {};
  int speed_fields[drawing::kPenTableRows] = {};
  for (int row = 0; row < drawing::kPenTableRows; ++row) {
    const Column& column = kColumns[row / kRowsPerColumn];
    pen_fields[row] = form.add_edit(kPenRowNames[row % kRowsPerColumn],
                                    field_box(column.pen_left, row % kRowsPerColumn), kFieldLength);
  }
  for (int row = 0; row < drawing::kPenTableRows; ++row) {
    const Column& column = kColumns[row / kRowsPerColumn];
    speed_fields[row] = form.add_edit("", field_box(column.speed_left, row % kRowsPerColumn), kFieldLength);
  }
  const int ok = form.add_button("OK", kOkBox, 'O');
  form.add_button("Cancel", kCancelBox, 'C');
  for (const Column& column : kColumns) form.add_text(column.heading, {column.heading_left, kHeadingTop});

  for (int row = 0; row < drawing::kPenTableRows; ++row) {
    const drawing::PenTableRow& pen = settings.pens[static_cast<std::size_t>(row)];
    form.set_text(pen_fields[row], pen_text(pen.pen));
    form.set_text(speed_fields[row], pen_text(pen.speed));
  }
  form.set_focus(pen_fields[0]);

  toolkit.tk_box_open(form, tk::kCentred, tk::kCentred);
  const int ended_by = toolkit.tk_run_form(form);
  toolkit.tk_box_close(form);
  if (ended_by != ok) return false;
  for (int row = 0; row < drawing::kPenTableRows; ++row) {
    drawing::PenTableRow& pen = settings.pens[static_cast<std::size_t>(row)];
    pen.pen = whole_part_in(form.text(pen_fields[row]));
    pen.speed = whole_part_in(form.text(speed_fields[row]));
  }
  return true;
}

}  // namespace tessary::plot
