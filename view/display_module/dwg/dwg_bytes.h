// The drawing file's byte access: the platform's bounded little-endian
// reader and appending writer, with the drawing's 2D and 3D points.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/little_endian.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

class ByteReader : public platform::ByteReader {
 public:
  using platform::ByteReader::ByteReader;

  Point2 point2() {
    Point2 p;
    p.x = f64();
    p.y = f64();
    return p;
  }
  Point3 point3() {
    Point3 p;
    p.x = f64();
    p.y = f64();
    p.z = f64();
    return p;
  }
};

class ByteWriter : public platform::ByteWriter {
 public:
  using platform::ByteWriter::ByteWriter;

  void point2(const Point2& p) {
    f64(p.x);
    f64(p.y);
  }
  void point3(const Point3& p) {
    f64(p.x);
    f64(p.y);
    f64(p.z);
  }
};

}  // namespace tessary::dwg
