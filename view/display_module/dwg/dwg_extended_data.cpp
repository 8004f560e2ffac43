#include "view/display_module/dwg/dwg_extended_data.h"

#include <string>

#include "view/display_module/dwg/dwg_bytes.h"

namespace tessary::dwg {
namespace {

enum class ItemCode : std::uint8_t {
  text = 0, application = 1, brace = 2, layer = 3, bytes = 4, handle = 5,
  real = 40, integer = 70, long_integer = 71,
};

}  // namespace

void read_viewport_view(std::span<const std::uint8_t> data, Viewport& viewport) {
  ByteReader reader(data);
  bool is_view = false;
  int depth = 0;
  std::vector<Point3> points;
  std::vector<double> reals;
  std::vector<std::int16_t> integers;
  std::vector<std::int16_t> layers;
  while (reader.remaining() > 0 && !reader.failed()) {
    const std::uint8_t code = reader.u8();
    if (code == 0) {
      const std::uint8_t length = reader.u8();
      const auto text = reader.bytes(length);
      if (std::string(text.begin(), text.end()) == "MVIEW") is_view = true;
    } else if (code == 1 || code == 3 || code == 70) {
      const std::int16_t value = reader.s16();
      if (code == 3 && depth >= 2) layers.push_back(value);
      if (code == 70) integers.push_back(value);
    } else if (code == 2) {
      depth += reader.u8() == 0 ? 1 : -1;
    } else if (code == 4) {
      reader.skip(reader.u8());
    } else if (code == 5) {
      reader.skip(8);
    } else if (code >= 10 && code <= 15) {
      points.push_back(reader.point3());
    } else if (code >= 40 && code <= 42) {
      reals.push_back(reader.f64());
    } else if (code == 71) {
      reader.skip(4);
    } else {
      break;  // an item we cannot size: the rest is unreadable
    }
  }
  if (!is_view || points.size() < 2 || reals.size() < 7 || integers.size() < 2) return;
  viewport.has_view = true;
  viewport.view_target = points[0];
  viewport.view_direction = points[1];
  viewport.view_twist = reals[0];
  viewport.view_height = reals[1];
  viewport.view_center = {reals[2], reals[3]};
  viewport.lens_length = reals[4];
  viewport.front_clip = reals[5];
  viewport.back_clip = reals[6];
  viewport.view_mode = static_cast<std::uint16_t>(integers[1]);
  viewport.frozen_layers = layers;
}

std::vector<std::uint8_t> write_viewport_view(const Viewport& viewport, std::int16_t appid) {
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  auto integer = [&](std::int16_t value) {
    w.u8(static_cast<std::uint8_t>(ItemCode::integer));
    w.s16(value);
  };
  auto real = [&](double value) {
    w.u8(static_cast<std::uint8_t>(ItemCode::real));
    w.f64(value);
  };
  auto brace = [&](bool open) {
    w.u8(static_cast<std::uint8_t>(ItemCode::brace));
    w.u8(open ? 0 : 1);
  };
  w.u8(static_cast<std::uint8_t>(ItemCode::application));
  w.s16(appid);
  w.u8(static_cast<std::uint8_t>(ItemCode::text));
  w.u8(5);
  w.bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MVIEW"), 5));
  brace(true);
  integer(16);
  w.u8(10);
  w.point3(viewport.view_target);
  w.u8(10);
  w.point3(viewport.view_direction);
  real(viewport.view_twist);
  real(viewport.view_height);
  real(viewport.view_center.x);
  real(viewport.view_center.y);
  real(viewport.lens_length);
  real(viewport.front_clip);
  real(viewport.back_clip);
  integer(static_cast<std::int16_t>(viewport.view_mode));
  integer(100);  // circle zoom
  integer(1);    // fast zoom
  integer(3);    // UCS icon
  integer(0);    // snap
  integer(0);    // grid
  integer(0);    // snap style
  integer(0);    // snap isopair
  real(0.0);     // snap angle
  real(0.0);
  real(0.0);     // snap base
  real(1.0);
  real(1.0);     // snap spacing
  real(0.0);
  real(0.0);     // grid spacing
  integer(0);    // hidden-line plot
  brace(true);
  for (std::int16_t layer : viewport.frozen_layers) {
    w.u8(static_cast<std::uint8_t>(ItemCode::layer));
    w.s16(layer);
  }
  brace(false);
  brace(false);
  return out;
}

}  // namespace tessary::dwg
