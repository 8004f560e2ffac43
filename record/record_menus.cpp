#include "record/record_menus.h"

namespace tessary::record {

RecordMenus::RecordMenus()
    : control({{"Move", 'M'}, {"Resize", 'R'}, {kFastViewOnText, 'F'}, {"Redisplay", 'D'}}),
      database({{"New", 'N'}, {"Edit", 'E'}, {"Delete", 'D'}, {"Info", 'I'}, {"Project", 'P'}}),
      search({{"Soft...", 'S'},
              {"Hard...", 'H'},
              {"List...", 'L'},
              {"Project...", 'P'},
              {"Info...", 'I'}}),
      view({{" Fast Raster", 'F'}, {" ACAD View  ", 'A'}, {kResizeOnText, 'R'}, {" Preferences ", 'P'}}),
      bar({{"Control", 'C'},
           {"Database", 'D'},
           {"Search ", 'S'},
           {"Next ", 'N'},
           {"Previous", 'P'},
           {" View ", 'V'}}) {}

void RecordMenus::show_fast_view(bool on) {
  control.set_text(static_cast<int>(ControlItem::fast_view), on ? kFastViewOnText : kFastViewOffText);
}

void RecordMenus::show_resize(bool on) {
  view.set_text(static_cast<int>(ViewItem::resize), on ? kResizeOnText : kResizeOffText);
}

}  // namespace tessary::record
