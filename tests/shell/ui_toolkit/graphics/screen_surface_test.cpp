#include "shell/ui_toolkit/graphics/screen_surface.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/mouse_cursor.h"

namespace tessary::gfx {
namespace {

// The surface drawn as one character per pixel ('.' for colour 0, else the
// hex digit), to compare small pictures at a glance.
std::string picture(const ScreenSurface& surface) {
  std::string text;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const int colour = surface.pixel(x, y);
      text += colour == 0 ? '.' : "0123456789ABCDEF"[colour];
    }
    text += '\n';
  }
  return text;
}

TEST(ScreenSurface, RefusesUnusableSizesBeforeAllocating) {
  EXPECT_THROW(ScreenSurface(0, 480), std::invalid_argument);
  EXPECT_THROW(ScreenSurface(640, -1), std::invalid_argument);
  EXPECT_THROW(ScreenSurface(1 << 30, 1 << 30), std::invalid_argument);
  ScreenSurface surface;
  EXPECT_EQ(surface.width(), 640);
  EXPECT_EQ(surface.height(), 480);
  EXPECT_EQ(surface.clip(), surface.bounds());
}

TEST(ScreenSurface, PixelsOutsideReadAsZeroAndWritesOutsideAreIgnored) {
  ScreenSurface surface(4, 3);
  surface.set_pen_colour(5);
  surface.set_pixel(-1, 0);
  surface.set_pixel(4, 0);
  surface.put_pixel_raw(0, 3, 7);
  EXPECT_EQ(picture(surface), "....\n....\n....\n");
  EXPECT_EQ(surface.pixel(-1, -1), 0);
  EXPECT_EQ(surface.pixel(100, 1), 0);
  surface.put_pixel_raw(3, 2, 0x1F);  // only the colour bits count
  EXPECT_EQ(surface.pixel(3, 2), 0x0F);
}

struct RectCase {
  const char* name;
  Rect clip;
  Rect rect;
  const char* framed;
  const char* filled;
};

TEST(ScreenSurface, FrameAndFillAreClippedAtTheEdges) {
  const Rect whole{0, 0, 6, 4};
  const RectCase cases[] = {
      {"inside", whole, {1, 1, 5, 4},
       "......\n.1111.\n.1..1.\n.1111.\n",
       "......\n.1111.\n.1111.\n.1111.\n"},
      {"over the top left", whole, {-2, -2, 3, 2},
       "..1...\n111...\n......\n......\n",
       "111...\n111...\n......\n......\n"},
      {"one pixel", whole, {5, 3, 6, 4},
       "......\n......\n......\n.....1\n",
       "......\n......\n......\n.....1\n"},
      {"empty", whole, {3, 1, 3, 4}, "......\n......\n......\n......\n",
       "......\n......\n......\n......\n"},
      {"clip cuts the right side", {0, 0, 3, 4}, {1, 0, 6, 3},
       ".11...\n.1....\n.11...\n......\n",
       ".11...\n.11...\n.11...\n......\n"},
      {"clip outside the surface is cut to it", {-5, -5, 100, 2}, {0, 0, 6, 4},
       "111111\n1....1\n......\n......\n",
       "111111\n111111\n......\n......\n"},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSurface framed(6, 4);
    framed.set_clip(c.clip);
    framed.set_pen_colour(1);
    framed.frame_rect(c.rect);
    EXPECT_EQ(picture(framed), c.framed);

    ScreenSurface filled(6, 4);
    filled.set_clip(c.clip);
    filled.set_pen_colour(1);
    filled.fill_rect(c.rect);
    EXPECT_EQ(picture(filled), c.filled);
  }
}

TEST(ScreenSurface, ClearUsesTheBackgroundColourAndKeepsThePen) {
  ScreenSurface surface(4, 2);
  surface.set_pen_colour(3);
  surface.fill_rect(surface.bounds());
  surface.set_background_colour(0x17);  // only the low four bits count
  surface.clear_rect(Rect{1, 0, 3, 2});
  EXPECT_EQ(picture(surface), "3773\n3773\n");
  EXPECT_EQ(surface.pen_colour(), 3);
}

TEST(ScreenSurface, SavedAreaRestoresWhatABoxCovered) {
  auto pattern = [](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y) % 16); };
  ScreenSurface surface(20, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) surface.put_pixel_raw(x, y, pattern(x, y));
  }
  const Rect box{12, 4, 26, 14};  // reaches past the right and bottom edges
  const std::vector<std::uint8_t> saved = surface.save_rect(box);
  EXPECT_EQ(saved.size(), 8u * 6u);  // only the part on the screen is kept

  // The box is drawn (clipped to the left part) and closed again; restoring
  // ignores the clip rectangle.
  surface.set_clip(Rect{0, 0, 16, 10});
  surface.set_pen_colour(14);
  surface.fill_rect(Rect{10, 2, 20, 10});
  surface.restore_rect(box, saved);

  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool painted = Rect{10, 2, 16, 10}.contains({x, y}) && !box.contains({x, y});
      ASSERT_EQ(surface.pixel(x, y), painted ? 14 : pattern(x, y)) << x << "," << y;
    }
  }
}

TEST(ScreenSurface, RestoreWithTheWrongSizeLeavesTheScreenAlone) {
  ScreenSurface surface(8, 8);
  surface.set_pen_colour(6);
  surface.fill_rect(surface.bounds());
  const std::vector<std::uint8_t> too_short(5, 0);
  surface.restore_rect(Rect{0, 0, 4, 4}, too_short);
  EXPECT_EQ(surface.pixel(0, 0), 6);
}

TEST(ScreenSurface, GenerationChangesOnlyWhenPixelsMayHaveChanged) {
  ScreenSurface surface(8, 8);
  const auto start = surface.generation();
  surface.set_pen_colour(2);
  surface.set_clip(Rect{0, 0, 4, 4});
  surface.move_to({3, 3});
  EXPECT_EQ(surface.generation(), start);
  surface.fill_rect(Rect{5, 5, 8, 8});  // clipped away entirely
  EXPECT_EQ(surface.generation(), start);
  surface.fill_rect(Rect{0, 0, 2, 2});
  EXPECT_GT(surface.generation(), start);
}

TEST(DeviceFacts, SixteenColourScreenIsFourPlanesOfOneBit) {
  ScreenSurface surface(800, 600);
  const DeviceFacts facts = device_facts(surface);
  EXPECT_EQ(facts.horizontal_resolution_px, 800);
  EXPECT_EQ(facts.vertical_resolution_px, 600);
  EXPECT_EQ(facts.bits_per_pixel, 1);
  EXPECT_EQ(facts.planes, 4);
  EXPECT_EQ(facts.colours(), 16);
  EXPECT_EQ(facts.technology, DeviceTechnology::planar);
}

TEST(MouseCursor, HideAndShowNest) {
  MouseCursor cursor;
  EXPECT_TRUE(cursor.visible());
  cursor.hide();
  cursor.hide();
  cursor.show();
  EXPECT_FALSE(cursor.visible());
  cursor.show();
  EXPECT_TRUE(cursor.visible());
  cursor.show();  // a stray show must not swallow the next hide
  cursor.hide();
  EXPECT_FALSE(cursor.visible());
  EXPECT_EQ(cursor.hide_depth(), 1);
}

}  // namespace
}  // namespace tessary::gfx
