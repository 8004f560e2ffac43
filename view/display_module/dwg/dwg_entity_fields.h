// The two directions of an entity record's type-specific data. Each entity
// family describes its fields once, as a template over one of these, so
// the reader and the writer follow the same layout:
//   io.value(x)              a field that is always there
//   io.option(bit, x, def)   a field present when option `bit` is set;
//                            the writer sets the bit when x differs from def
#pragma once

#include <cstdint>
#include <string>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_bytes.h"

namespace tessary::dwg {

class EntityFieldReader {
 public:
  EntityFieldReader(ByteReader& reader, Version version, std::uint8_t flags, std::uint16_t options)
      : reader_(reader), version_(version), flags_(flags), options_(options) {}

  static constexpr bool reading = true;
  Version version() const { return version_; }
  std::uint8_t flags() const { return flags_; }
  std::uint16_t options() const { return options_; }
  bool has(std::uint16_t bit) const { return (options_ & bit) != 0; }
  // AC1006 and later: entity flag 0x04 on LINE, POINT, 3DLINE and 3DFACE
  // means their points are stored as 2D.
  bool flat_points() const { return version_ >= Version::ac1006 && (flags_ & 0x04) != 0; }

  void value(double& v) { v = reader_.f64(); }
  void value(Point2& v) { v = reader_.point2(); }
  void value(Point3& v) { v = reader_.point3(); }
  void value(std::uint8_t& v) { v = reader_.u8(); }
  void value(std::int16_t& v) { v = reader_.s16(); }
  void value(std::uint16_t& v) { v = reader_.u16(); }
  void value(std::string& v) { v = reader_.counted_text(); }
  template <class Enum>
    requires std::is_enum_v<Enum>
  void value(Enum& v) {
    v = static_cast<Enum>(reader_.u8());
  }
  // A point stored as 2D (z from `z`) or as 3D.
  void point(Point3& v, bool three_d, double z = 0.0) {
    if (three_d) {
      v = reader_.point3();
    } else {
      const Point2 p = reader_.point2();
      v = {p.x, p.y, z};
    }
  }

  template <class T, class D>
  void option(std::uint16_t bit, T& v, const D&) {
    if (has(bit)) value(v);
  }
  // A 3D point under an option bit, stored as 2D or 3D.
  template <class D>
  void option_point(std::uint16_t bit, Point3& v, bool three_d, const D&) {
    if (has(bit)) point(v, three_d);
  }

  ByteReader& bytes() { return reader_; }

 private:
  ByteReader& reader_;
  Version version_;
  std::uint8_t flags_;
  std::uint16_t options_;
};

// Writes AC1009 records.
class EntityFieldWriter {
 public:
  explicit EntityFieldWriter(ByteWriter& writer) : writer_(writer) {}

  static constexpr bool reading = false;
  Version version() const { return Version::ac1009; }
  std::uint8_t flags() const { return 0; }
  std::uint16_t options() const { return options_; }
  bool has(std::uint16_t bit) const { return (options_ & bit) != 0; }
  void set_option(std::uint16_t bit) { options_ |= bit; }
  bool flat_points() const { return false; }

  void value(const double& v) { writer_.f64(v); }
  void value(const Point2& v) { writer_.point2(v); }
  void value(const Point3& v) { writer_.point3(v); }
  void value(const std::uint8_t& v) { writer_.u8(v); }
  void value(const std::int16_t& v) { writer_.s16(v); }
  void value(const std::uint16_t& v) { writer_.u16(v); }
  void value(const std::string& v) { writer_.counted_text(v); }
  template <class Enum>
    requires std::is_enum_v<Enum>
  void value(const Enum& v) {
    writer_.u8(static_cast<std::uint8_t>(v));
  }
  void point(const Point3& v, bool three_d, double = 0.0) {
    if (three_d) {
      writer_.point3(v);
    } else {
      writer_.point2({v.x, v.y});
    }
  }

  template <class T, class D>
  void option(std::uint16_t bit, const T& v, const D& default_value) {
    if (v == static_cast<T>(default_value)) return;
    options_ |= bit;
    value(v);
  }
  template <class D>
  void option_point(std::uint16_t bit, const Point3& v, bool three_d, const D& default_value) {
    if (v == default_value) return;
    options_ |= bit;
    point(v, three_d);
  }

  ByteWriter& bytes() { return writer_; }

 private:
  ByteWriter& writer_;
  std::uint16_t options_ = 0;
};

}  // namespace tessary::dwg
