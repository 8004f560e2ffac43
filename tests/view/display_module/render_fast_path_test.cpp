// The renderer draws onto the screen device through its own faster calls
// (points worked out once per path, repeated dots passed over); any other
// device gets the plain interface calls. Both must set the same pixels.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "tests/view/display_module/render_test_support.h"
#include "view/display_module/drawing/colour_map.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/screen_device.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

using testing::add_circle;
using testing::add_entity;
using testing::add_line;
using testing::empty_drawing;
using testing::Properties;
using testing::test_layer;

// Passes every call on to a screen device: the renderer does not know it is
// the screen, so it takes the plain path.
class ForwardingDevice final : public RenderDevice {
 public:
  explicit ForwardingDevice(ScreenDevice& target) : target_(target) {}
  void set_view_extent(const ViewExtent& extent) override { target_.set_view_extent(extent); }
  double drawing_units_per_step() const override { return target_.drawing_units_per_step(); }
  void select_colour(int colour) override { target_.select_colour(colour); }
  void line(Vector2 from, Vector2 to) override { target_.line(from, to); }
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override {
    target_.fill_quadrilateral(corners);
  }

 private:
  ScreenDevice& target_;
};

// Many small entities of every curve kind over a square of `size` units,
// some of them far smaller than a pixel at the views below, in colours that
// change from one entity to the next.
dwg::Drawing scattered_drawing(unsigned seed, double size, double largest) {
  dwg::Drawing drawing = empty_drawing();
  for (std::int16_t colour = 1; colour <= 4; ++colour) {
    test_layer(drawing, "L" + std::to_string(colour), colour);
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> position(0.0, size);
  std::uniform_real_distribution<double> extent(largest / 100.0, largest);
  std::uniform_real_distribution<double> angle(0.0, 6.28);
  dwg::EntityList& list = drawing.entities;
  for (int i = 0; i < 600; ++i) {
    Properties p;
    p.layer = static_cast<std::int16_t>(i % 5);
    if (i % 3 == 0) p.colour = static_cast<std::int16_t>(1 + i % 255);
    const double x = position(random);
    const double y = position(random);
    switch (i % 6) {
      case 0:
      case 1: add_line(list, {x, y, 0}, {x + extent(random), y - extent(random), 0}, p); break;
      case 2: add_circle(list, {x, y}, extent(random), p); break;
      case 3:
        list.arcs.push_back({{x, y}, extent(random), angle(random), angle(random)});
        add_entity(list, dwg::EntityType::arc, list.arcs.size() - 1, p);
        break;
      case 4: {
        dwg::Polyline polyline;
        polyline.first_vertex = static_cast<std::uint32_t>(list.vertices.size());
        polyline.vertex_count = 4;
        polyline.flags = i % 4 == 0 ? dwg::polyline_flag_closed : 0;
        for (int v = 0; v < 4; ++v) {
          dwg::Vertex vertex;
          vertex.point = {x + extent(random), y + extent(random), 0};
          vertex.bulge = v == 1 ? 0.7 : (v == 2 ? -1.5 : 0.0);
          list.vertices.push_back(vertex);
        }
        list.polylines.push_back(polyline);
        add_entity(list, dwg::EntityType::polyline, list.polylines.size() - 1, p);
        break;
      }
      default: {
        dwg::TextData text;
        text.insertion = {x, y};
        text.height = extent(random);
        text.rotation = angle(random);
        text.value = "R-" + std::to_string(i);
        list.texts.push_back(text);
        add_entity(list, dwg::EntityType::text, list.texts.size() - 1, p);
      }
    }
  }
  return drawing;
}

struct FastPathCase {
  const char* name;
  unsigned seed;
  double drawing_size;     // units
  double largest_entity;   // units
  ViewExtent extent;       // what is shown
  gfx::Rect area;          // where, on a 200 x 150 surface
  Vector3 direction;
  int background;          // screen colour
};

const FastPathCase kFastPathCases[] = {
    // Every entity a pixel or a few: most dots fall on dots already set.
    {"WholeAndTiny", 1, 1000.0, 4.0, {0, 0, 1000, 1000}, {0, 0, 200, 150}, {0, 0, 1}, 0},
    // Entities some pixels across, many cut by the area's edges.
    {"ZoomedIntoTheMiddle", 2, 100.0, 6.0, {30, 30, 35, 25}, {0, 0, 200, 150}, {0, 0, 1}, 0},
    // An area away from the surface's corner, the view centred in it.
    {"OffsetArea", 3, 200.0, 3.0, {-10, -10, 220, 220}, {37, 21, 171, 140}, {0, 0, 1}, 15},
    // Seen at an angle: the projection is no longer a plain scale.
    {"SeenAtAnAngle", 4, 100.0, 2.0, {-80, -80, 160, 160}, {0, 0, 200, 150}, {1, -1, 1}, 7},
};

// A surface in the case's background with a band already drawn across it,
// which the drawing must cover exactly as one walk does.
std::unique_ptr<gfx::ScreenSurface> prepared_surface(const FastPathCase& c) {
  auto surface = std::make_unique<gfx::ScreenSurface>(200, 150);
  surface->set_background_colour(c.background);
  surface->clear_rect(surface->bounds());
  surface->set_pen_colour(c.background == 5 ? 6 : 5);
  surface->fill_rect({0, 60, 200, 80});
  return surface;
}

class FastPath : public ::testing::TestWithParam<FastPathCase> {};

TEST_P(FastPath, DrawsTheSamePixelsAsThePlainDevicePath) {
  const FastPathCase& c = GetParam();
  const dwg::Drawing drawing = scattered_drawing(c.seed, c.drawing_size, c.largest_entity);
  FontLibrary fonts;
  for (const bool fill : {false, true}) {
    DisplaySettings settings;
    settings.fill_solids = fill;
    const ViewProjection projection(c.direction);
    const std::unique_ptr<gfx::ScreenSurface> plain = prepared_surface(c);
    {
      Renderer renderer(drawing, fonts, settings);
      ScreenDevice target(*plain, c.area);
      ForwardingDevice device(target);
      renderer.draw(device, projection, c.extent);
    }
    // Drawn on one thread, and in parts of 70 entities on several: the
    // parts laid over what the surface showed before.
    for (const std::size_t per_thread : {std::size_t{0}, std::size_t{70}}) {
      RenderLimits limits;
      limits.entities_per_thread = per_thread;
      Renderer renderer(drawing, fonts, settings, nullptr, limits);
      const std::unique_ptr<gfx::ScreenSurface> fast = prepared_surface(c);
      {
        ScreenDevice device(*fast, c.area);
        const RenderResult result = renderer.draw(device, projection, c.extent);
        EXPECT_EQ(result.entities_drawn, drawing.entities.entities.size());
      }
      std::size_t drawn = 0;
      std::size_t differing = 0;
      for (std::size_t i = 0; i < fast->pixels().size(); ++i) {
        drawn += fast->pixels()[i] != c.background ? 1 : 0;
        differing += fast->pixels()[i] != plain->pixels()[i] ? 1 : 0;
      }
      EXPECT_GT(drawn, 300u) << c.name << ": the drawing should cover a good part of the area";
      EXPECT_EQ(differing, 0u) << c.name << (fill ? " (filled)" : "") << ", " << per_thread << " per thread";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, FastPath, ::testing::ValuesIn(kFastPathCases),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) { return info.param.name; });

// A budget that runs out part of the way: the parts would each stay within
// it, so the drawing falls back to the single walk and stops where it does.
TEST(FastPathParts, ABudgetRunningOutStopsWhereTheSingleWalkStops) {
  const dwg::Drawing drawing = scattered_drawing(5, 100.0, 3.0);
  FontLibrary fonts;
  DisplaySettings settings;
  for (const bool entities : {true, false}) {
    RenderLimits limits;
    if (entities) {
      limits.entity_budget = 250;
    } else {
      limits.output_budget = 900;
    }
    std::vector<std::uint8_t> pictures[2];
    RenderResult results[2];
    for (const std::size_t per_thread : {std::size_t{0}, std::size_t{70}}) {
      limits.entities_per_thread = per_thread;
      Renderer renderer(drawing, fonts, settings, nullptr, limits);
      gfx::ScreenSurface surface(200, 150);
      {
        ScreenDevice device(surface, surface.bounds());
        results[per_thread == 0 ? 0 : 1] = renderer.draw(device, ViewProjection{}, {0, 0, 100, 100});
      }
      pictures[per_thread == 0 ? 0 : 1].assign(surface.pixels().begin(), surface.pixels().end());
    }
    EXPECT_TRUE(results[0].budget_exhausted);
    EXPECT_EQ(results[1].budget_exhausted, results[0].budget_exhausted);
    EXPECT_EQ(results[1].entities_drawn, results[0].entities_drawn);
    EXPECT_EQ(results[1].outputs, results[0].outputs);
    EXPECT_TRUE(pictures[1] == pictures[0]) << (entities ? "entity budget" : "output budget");
  }
}

// The screen device passes over a dot it has just set; the surface changed
// under it in between (cleared, drawn on) must not make it skip one.
TEST(ScreenDevice, RepeatedDotsAreSetAgainAfterTheSurfaceChanged) {
  gfx::ScreenSurface surface(20, 20);
  ScreenDevice device(surface, surface.bounds());
  device.set_view_extent({0, 0, 20, 20});
  const int red = screen_colour_for(1, surface.background_colour());
  device.select_colour(1);
  const Vector2 dot{5.5, 5.5};
  device.line(dot, dot);
  const int x = 5;
  const int y = 20 - 1 - 5;
  ASSERT_EQ(surface.pixel(x, y), red);

  surface.clear_rect(surface.bounds());
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after a clear";

  surface.set_pen_colour(red == 2 ? 3 : 2);
  surface.set_pixel(x, y);
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after another colour was set there";

  device.select_colour(3);
  device.line(dot, dot);
  device.select_colour(1);
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after the pen went to another colour and back";
}

}  // namespace
}  // namespace tessary::drawing
