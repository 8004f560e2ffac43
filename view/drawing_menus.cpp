#include "view/drawing_menus.h"

namespace tessary::view {

DrawingMenus::DrawingMenus()
    : control({{" Move   ", 'M'}, {" Resize ", 'R'}, {" Close  ", 'C'}, {" MinMax ", 'X'},
               {" Save FVW ", 'S'}, {" Plot...", 'P'}}),
      functions({{" Pan   ", 'P'}, {" Zoom  W", 'Z'}, {" Zoom  +", '+'}, {" Zoom  -", '-'},
                 {" Zoom  Last", 'L'}, {" Extents", 'E'}, {" Set Vpoint", 'V'}}),
      tables({{" Layers ", 'L'}, {" Blocks ", 'B'}, {" Views ", 'V'}, {" References", 'R'}}),
      bar({{"Control", 'C', tk::Selectable::yes, 8},
           {"Functions", 'F', tk::Selectable::yes, 10},
           {"Tables", 'T', tk::Selectable::yes, 7}}) {}

void DrawingMenus::set_titles_for_width(int width_px, int char_width_px) {
  short_titles_ = width_px < kNarrowTitleChars * char_width_px;
  static constexpr const char* kLong[] = {"Control", "Functions", "Tables"};
  static constexpr const char* kShort[] = {"Ct", "Fn", "Tb"};
  static constexpr int kLongCells[] = {8, 10, 7};
  static constexpr int kShortCells = 3;
  for (int entry = 0; entry < 3; ++entry) {
    bar.set_text(entry, short_titles_ ? kShort[entry] : kLong[entry]);
    bar.set_width_chars(entry, short_titles_ ? kShortCells : kLongCells[entry]);
  }
}

const DispatchEntry* MenuDescriptor::find(int menu_code) const {
  for (const DispatchEntry& entry : entries) {
    if (entry.menu_code == menu_code && entry.enabled && entry.handler) return &entry;
  }
  return nullptr;
}

}  // namespace tessary::view
