// The generated drawing the drawing benchmarks work on: 500,000 entities
// (about 29 MB as a file), far past any real drawing.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {

inline constexpr int large_drawing_entities = 500000;

// A mix like a large site drawing: mostly lines, then circles, arcs,
// texts, polylines, inserts and solids.
inline Drawing large_drawing() {
  Drawing drawing = new_drawing();
  add_layer(drawing, "WALLS", 1);
  add_layer(drawing, "TEXT", 7);
  const std::int16_t mark = add_block(drawing, "MARK");
  EntityListBuilder block(drawing.blocks[static_cast<std::size_t>(mark)].entities);
  block.circle({0, 0}, 1);
  block.line({-1, 0, 0}, {1, 0, 0});
  EntityListBuilder b(drawing.entities);
  for (int i = 0; i < large_drawing_entities; ++i) {
    const double x = (i % 1000) * 10.0;
    const double y = (i / 1000) * 10.0;
    b.style.layer = static_cast<std::int16_t>(i % 3);
    switch (i % 20) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        b.line({x, y, 0}, {x + 8, y + 3, 0});
        break;
      case 8: case 9: case 10: b.circle({x, y}, 2.5); break;
      case 11: case 12: b.arc({x, y}, 3, 0.5, 2.5); break;
      case 13: case 14: b.text({x, y}, 1.5, "ROOM " + std::to_string(i)); break;
      case 15: case 16: b.polyline({{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}}, polyline_flag_closed); break;
      case 17: case 18: {
        Insert insert;
        insert.block = mark;
        insert.insertion = {x, y};
        insert.rotation = 0.3;
        b.insert(insert);
        break;
      }
      default: b.solid({{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}}); break;
    }
  }
  return drawing;
}

// The drawing written once to a temporary file, which goes when the
// program ends.
class LargeDrawingFile {
 public:
  LargeDrawingFile()
      : path_(std::filesystem::temp_directory_path() / ("large_drawing_" + std::to_string(::getpid()) + ".dwg")) {
    std::string error;
    write_drawing_file(large_drawing(), path_, error);
  }
  ~LargeDrawingFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  LargeDrawingFile(const LargeDrawingFile&) = delete;
  LargeDrawingFile& operator=(const LargeDrawingFile&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& large_drawing_file() {
  static const LargeDrawingFile file;
  return file.path();
}

}  // namespace tessary::dwg
