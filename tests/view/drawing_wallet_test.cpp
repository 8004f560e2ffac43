// The wallet image of a drawing made without a window (the command-line
// thumbnails, the web catalogue): the whole drawing at its extents, every
// line and circle reaching the 161 x 121 wallet.
#include "view/drawing_wallet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ink_frame.h"
#include "view/display_module/drawing/colour_map.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/fast_view_format.h"
#include "view/fast_view_image.h"
#include "view/fast_view_wallet.h"

namespace tessary::view {
namespace {

// The wallet file drawn back onto a screen, with its top-left at (0, 0).
gfx::ScreenSurface shown(const std::vector<std::uint8_t>& file) {
  const ImageHeader header =
      decode_image_header(std::span(file).subspan(kFastViewHeaderBytes).first<kImageHeaderBytes>());
  MemoryBytes data{std::span<const std::uint8_t>(file).subspan(kFastViewHeaderBytes + kImageHeaderBytes)};
  gfx::ScreenSurface screen(kWalletArea.width(), kWalletArea.height());
  EXPECT_EQ(draw_fast_view(header, data, screen, {0, 0}), DrawStatus::drawn);
  return screen;
}

TEST(DrawingWallet, TheWholeDrawingWithEveryLineReachesTheWallet) {
  // A frame on the extents, wide or tall, thin lines across it and a small
  // circle: the frame's four sides lie whole on the wallet's outer pixels
  // along the axis it fills, and the lines and the circle are all there.
  struct Case {
    const char* name;
    double width, height;
  };
  const Case cases[] = {{"wallet proportions", 161, 121}, {"wide", 400, 100}, {"tall", 100, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = dwg::new_drawing();
    dwg::EntityListBuilder b(drawing.entities);
    b.style.colour = 7;
    b.polyline({{0, 0}, {c.width, 0}, {c.width, c.height}, {0, c.height}}, dwg::polyline_flag_closed);
    b.style.colour = 1;
    for (int i = 1; i < 8; ++i) b.line({c.width * i / 8, 0, 0}, {c.width * i / 8, c.height, 0});
    b.style.colour = 3;
    b.circle({c.width / 2, c.height / 2}, std::min(c.width, c.height) / 10);
    dwg::fit_header_to_entities(drawing);
    drawing::FontLibrary fonts;
    const gfx::ScreenSurface wallet = shown(drawn_wallet_file(drawing, fonts, {}, nullptr));

    test_support::expect_whole_frame_on_the_edges(wallet);
    const auto [top, bottom, left, right] = test_support::ink_box(wallet);
    // Seven red lines across, each a column of its own.
    const int red_on_screen = drawing::screen_colour_for(1, 0);
    int red_columns = 0;
    for (int x = left + 1; x < right; ++x) {
      int red = 0;
      for (int y = top + 1; y < bottom; ++y) red += wallet.pixel(x, y) == red_on_screen ? 1 : 0;
      red_columns += red > (bottom - top) / 2 ? 1 : 0;
    }
    EXPECT_GE(red_columns, 7);
    // The circle is a ring: more green pixels than a dot has.
    int green = 0;
    for (int y = 0; y < wallet.height(); ++y) {
      for (int x = 0; x < wallet.width(); ++x) green += wallet.pixel(x, y) == drawing::screen_colour_for(3, 0) ? 1 : 0;
    }
    EXPECT_GT(green, 8);
  }
}

}  // namespace
}  // namespace tessary::view
