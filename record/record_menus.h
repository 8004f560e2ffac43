// The Record window's menu tree: a bar of six entries, four with pull-downs.
// Next and Previous act at once. Two items toggle their own text in place.
#pragma once

#include "shell/ui_toolkit/menu.h"

namespace tessary::record {

enum class RecordBar : int { control = 0, database = 1, search = 2, next = 3, previous = 4, view = 5 };

enum class ControlItem : int { move = 0, resize = 1, fast_view = 2, redisplay = 3 };
enum class DatabaseItem : int { new_record = 0, edit = 1, remove = 2, info = 3, project = 4 };
enum class SearchItem : int { soft = 0, hard = 1, list = 2, project = 3, info = 4 };
enum class ViewItem : int { fast_raster = 0, acad_view = 1, resize = 2, preferences = 3 };

inline constexpr char kFastViewOnText[] = "FVW On ";
inline constexpr char kFastViewOffText[] = "FVW Off";
inline constexpr char kResizeOnText[] = " Resize On  ";
inline constexpr char kResizeOffText[] = " Resize Off ";

struct RecordMenus {
  RecordMenus();
  RecordMenus(const RecordMenus&) = delete;
  RecordMenus& operator=(const RecordMenus&) = delete;

  // The toggled items' texts follow their switches.
  void show_fast_view(bool on);
  void show_resize(bool on);

  tk::Menu control;
  tk::Menu database;
  tk::Menu search;
  tk::Menu view;
  tk::Menu bar;
};

}  // namespace tessary::record
