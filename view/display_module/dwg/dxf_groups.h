// The group-code/value pairs of an ASCII DXF file, appended to a string:
// codes right-aligned in three columns and integers in six, as the CAD
// program writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

class DxfGroups {
 public:
  explicit DxfGroups(std::string& out) : out_(out) {}

  // A text value. Control characters, which would end the line, are
  // written in caret form ("^J" for a line feed), as the CAD program does.
  void text(int code, std::string_view value);
  void integer(int code, long value);
  // A real value, with the fewest digits that read back the same double;
  // non-finite values (only damaged files have them) are written as 0.
  void real(int code, double value);
  // x, y (and z) under `code`, `code` + 10 (and `code` + 20).
  void point(int code, Point2 point);
  void point(int code, Point2 point, double z);
  void point(int code, Point3 point);

  // "0" and the name of a record, entity or section keyword.
  void start(std::string_view keyword) { text(0, keyword); }

 private:
  void code(int code);
  std::string& out_;
};

}  // namespace tessary::dwg
