// libFuzzer target: the Fast View writer round trip. The bytes pick a
// rectangle of a screen and fill it with pixels; the file written of it must
// pass the reader's check and draw back to the very pixels.
#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/fast_view_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary;
  if (size < 4) return 0;
  static gfx::ScreenSurface screen(160, 120);
  static gfx::ScreenSurface back(160, 120);
  const gfx::DeviceFacts facts = gfx::device_facts(screen);
  const int left = data[0] % 160;
  const int top = data[1] % 120;
  const int right = left + 1 + data[2] % (160 - left);
  const int bottom = top + 1 + data[3] % (120 - top);
  const gfx::Rect area{left, top, right, bottom};
  const std::span<const std::uint8_t> pixels(data + 4, size - 4);
  std::size_t next = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint8_t colour = pixels.empty() ? 0 : pixels[next++ % pixels.size()] & 15;
      screen.put_pixel_raw(x, y, colour);
    }
  }
  const std::vector<std::uint8_t> file = view::encode_fast_view(screen, area, {left, top}, facts);
  if (view::check_fast_view(file, facts).status != 0) __builtin_trap();
  const view::ImageHeader header = view::decode_image_header(
      std::span(file).subspan(view::kFastViewHeaderBytes).first<view::kImageHeaderBytes>());
  back.set_pen_colour(0);
  back.fill_rect(gfx::Rect{0, 0, 160, 120});
  view::MemoryBytes rows{std::span(file).subspan(view::kFastViewHeadersBytes)};
  if (view::draw_fast_view(header, rows, back, {left, top}) != view::DrawStatus::drawn) __builtin_trap();
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (back.pixel(x, y) != screen.pixel(x, y)) __builtin_trap();
    }
  }
  return 0;
}
