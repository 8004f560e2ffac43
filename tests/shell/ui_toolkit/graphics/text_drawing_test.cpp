#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "font_fixture.h"
#include "shell/ui_toolkit/graphics/bitmap_font.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {
namespace {

// The fixture font: glyph g is 0x81 on row 0 and g on rows 1..15, in code
// page order (no table), so no glyph is blank and each is predictable.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::write_plain("text.psf", testing::psf2_font(256, {}));
    font_.emplace(BitmapFont::load(path_));
  }
  void TearDown() override { std::filesystem::remove(path_); }
  const BitmapFont& font() const { return *font_; }

  std::filesystem::path path_;
  std::optional<BitmapFont> font_;
};

void expect_glyph_at(const ScreenSurface& surface, const BitmapFont& font, unsigned char byte,
                     Point cell, int colour, int background) {
  for (int y = 0; y < font.char_height(); ++y) {
    for (int x = 0; x < font.char_width(); ++x) {
      ASSERT_EQ(surface.pixel(cell.x + x, cell.y + y), font.pixel_set(byte, x, y) ? colour : background)
          << "glyph " << int(byte) << " at " << x << "," << y;
    }
  }
}

TEST_F(TextDrawing, DrawsTheGivenLengthAtTheCurrentPointAndAdvances) {
  ScreenSurface surface(100, 40);
  surface.set_pen_colour(2);
  surface.move_to({10, 5});
  surface.draw_text(font(), "ABCDEF", 3);
  EXPECT_EQ(surface.current_point(), (Point{34, 5}));
  expect_glyph_at(surface, font(), 'A', {10, 5}, 2, 0);
  expect_glyph_at(surface, font(), 'C', {26, 5}, 2, 0);
  expect_glyph_at(surface, font(), 'D', {34, 5}, 0, 0);  // not drawn: nothing there

  // Text continues where the previous one ended; a length beyond the text
  // draws the text only.
  surface.set_pen_colour(7);
  surface.draw_text(font(), "XY", 10);
  EXPECT_EQ(surface.current_point(), (Point{50, 5}));
  expect_glyph_at(surface, font(), 'Y', {42, 5}, 7, 0);
}

TEST_F(TextDrawing, OnlySetPixelsAreDrawnAndTheClipHolds) {
  ScreenSurface surface(40, 20);
  surface.set_pen_colour(1);
  surface.fill_rect(surface.bounds());
  surface.set_pen_colour(14);
  surface.set_clip(Rect{0, 0, 12, 20});
  surface.move_to({4, 2});
  surface.draw_text(font(), "\x0F", 1);  // rows 0x0F: right half set
  for (int y = 3; y < 18; ++y) {
    for (int x = 4; x < 12; ++x) {
      const bool set = font().pixel_set(0x0F, x - 4, y - 2);
      ASSERT_EQ(surface.pixel(x, y), set && x < 12 ? 14 : 1) << x << "," << y;
    }
  }
  surface.move_to({8, 2});
  surface.draw_text(font(), "\xFF", 1);  // crosses the clip's right edge
  EXPECT_EQ(surface.pixel(11, 5), 14);
  EXPECT_EQ(surface.pixel(12, 5), 1);
}

TEST_F(TextDrawing, VisibleRunsFollowWhatIsStillReadable) {
  ScreenSurface surface(200, 100);
  surface.set_pen_colour(2);
  surface.move_to({10, 20});
  surface.draw_text(font(), "A100", 4);
  surface.set_pen_colour(3);
  surface.move_to({10, 40});
  surface.draw_text(font(), "PUMP", 4);
  surface.move_to({80, 20});
  surface.draw_text(font(), "Z", 1);

  auto runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "A100");
  EXPECT_EQ(runs[0].origin, (Point{10, 20}));
  EXPECT_EQ(runs[0].colour, 2);
  EXPECT_EQ(runs[1].text, "Z");  // same line, further right
  EXPECT_EQ(runs[2].text, "PUMP");

  // A box opened over "A100" hides it; closing the box brings it back.
  const Rect box{0, 15, 60, 30};
  const auto saved = surface.save_rect(box);
  surface.set_pen_colour(7);
  surface.fill_rect(box);
  runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Z");
  surface.restore_rect(box, saved);
  ASSERT_EQ(surface.visible_text_runs().size(), 3u);

  // A single changed pixel of a glyph is enough to make the run unreadable.
  surface.put_pixel_raw(10, 40, 0);  // row 0 of 'P' is 0x81: its first pixel
  runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "Z");
}

TEST_F(TextDrawing, NewerTextOverTheSameCellsReplacesTheOlder) {
  ScreenSurface surface(200, 60);
  surface.set_pen_colour(2);
  surface.move_to({10, 10});
  surface.draw_text(font(), "OLD VALUE", 9);
  surface.clear_rect(Rect{10, 10, 82, 26});
  surface.move_to({18, 10});  // overlaps from the second cell on
  surface.draw_text(font(), "NEW", 3);
  const auto runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "NEW");
  EXPECT_EQ(runs[0].origin, (Point{18, 10}));
}

TEST_F(TextDrawing, TextsUnderAClosedBoxComeBackAndTheBoxTextsGo) {
  ScreenSurface surface(200, 80);
  surface.set_pen_colour(2);
  surface.move_to({10, 20});
  surface.draw_text(font(), "A100", 4);
  // A box over it with a text of its own, then closed again; its button text
  // has the colour of the background the close gives back, and its cells
  // reach into those of "A100".
  const Rect box{0, 10, 120, 60};
  const auto saved = surface.save_rect(box);
  surface.set_pen_colour(7);
  surface.fill_rect(box);
  surface.set_pen_colour(0);
  surface.move_to({12, 32});
  surface.draw_text(font(), "Okay", 4);
  auto runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Okay");
  surface.restore_rect(box, saved);
  runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "A100");
  // Drawn again at the same place, the newer text is the one listed.
  surface.set_pen_colour(2);
  surface.clear_rect(Rect{10, 20, 42, 36});
  surface.move_to({10, 20});
  surface.draw_text(font(), "B", 1);
  runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "B");
}

TEST_F(TextDrawing, TextClippedAwayIsNotListedAndDoesNotReplaceOthers) {
  ScreenSurface surface(100, 60);
  surface.set_pen_colour(5);
  surface.move_to({0, 0});
  surface.draw_text(font(), "KEEP", 4);
  surface.set_clip(Rect{50, 50, 100, 60});
  surface.move_to({0, 0});
  surface.draw_text(font(), "HIDDEN", 6);
  surface.reset_clip();
  const auto runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "KEEP");
}

TEST(TextDrawingDefaultFont, KnownGlyphSetsItsPixelsAndBlanksAreNotListed) {
  std::optional<BitmapFont> loaded;
  try {
    loaded.emplace(BitmapFont::load_default());
  } catch (const FontError& error) {
    GTEST_SKIP() << error.what();
  }
  const BitmapFont& font = *loaded;
  ScreenSurface surface(64, 32);
  surface.set_pen_colour(15);
  surface.move_to({3, 4});
  surface.draw_text(font, "H  ", 3);
  expect_glyph_at(surface, font, 'H', {3, 4}, 15, 0);
  // The VGA 'H': two vertical strokes with a bar across the middle.
  EXPECT_TRUE(font.pixel_set('H', 0, 4));
  EXPECT_TRUE(font.pixel_set('H', 6, 4));
  EXPECT_FALSE(font.pixel_set('H', 3, 4));
  EXPECT_TRUE(font.pixel_set('H', 3, 6));
  EXPECT_FALSE(font.pixel_set('H', 7, 6));

  surface.move_to({3, 20});
  surface.draw_text(font, "    ", 4);
  const auto runs = surface.visible_text_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "H  ");
}

}  // namespace
}  // namespace tessary::gfx
