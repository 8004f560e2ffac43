// libFuzzer target: any bytes as a Fast View file: the check and the drawing
// (at the thumbnail's place, and partly off the screen) must end with a
// status, never a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/fast_view_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary;
  const std::span<const std::uint8_t> bytes(data, size);
  static gfx::ScreenSurface screen;
  const gfx::DeviceFacts packed{640, 480, 4, 1, gfx::DeviceTechnology::packed};
  view::check_fast_view(bytes, packed);
  view::check_fast_view(bytes, gfx::device_facts(screen));
  // Draw does not look at the status (callers check first), so it must
  // survive every header the check would refuse.
  if (bytes.size() < view::kFastViewHeadersBytes || !view::has_signature(bytes)) return 0;
  const view::ImageHeader header =
      view::decode_image_header(bytes.subspan(view::kFastViewHeaderBytes).first<view::kImageHeaderBytes>());
  for (const gfx::Point corner : {gfx::Point{420, 118}, gfx::Point{-100, 470}}) {
    screen.set_clip(gfx::Rect{420, 118, 580, 238});
    view::MemoryBytes rows{bytes.subspan(view::kFastViewHeadersBytes)};
    view::draw_fast_view(header, rows, screen, corner);
    screen.reset_clip();
  }
  return 0;
}
