#include "view/display_module/drawing/view_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

StoredView header_view() {
  StoredView view;
  view.centre = {6, 4.5};
  view.height = 9;
  return view;
}

// The extent reaches half a pixel beyond the area the view shows between
// the centres of the window's outer pixels; the cases give that area.
void expect_shown(const ViewState& state, double xmin, double ymin, double width, double height) {
  const ViewExtent e = state.extent();
  const double half_pixel = state.units_per_pixel() / 2;
  EXPECT_NEAR(e.xmin + half_pixel, xmin, 1e-9);
  EXPECT_NEAR(e.ymin + half_pixel, ymin, 1e-9);
  EXPECT_NEAR(e.width - 2 * half_pixel, width, 1e-9);
  EXPECT_NEAR(e.height - 2 * half_pixel, height, 1e-9);
}

Bounds2 box(double x0, double y0, double x1, double y1) {
  Bounds2 b;
  b.add(Vector2{x0, y0});
  b.add(Vector2{x1, y1});
  return b;
}

TEST(ViewState, FirstViewIsTheHeaderViewWidenedToTheWindow) {
  // 640 x 480 pixel steps are 4:3; a height of 9 gives a width of 12.
  ViewState state(header_view(), 641, 481);
  expect_shown(state, 0, 0, 12, 9);
  EXPECT_NEAR(state.units_per_pixel(), 9.0 / 480, 1e-12);
}

struct OperationCase {
  std::string name;
  std::function<void(ViewState&)> operation;
  double xmin, ymin, width, height;  // the extent afterwards
};

TEST(ViewState, OperationsGiveTheExpectedExtent) {
  const std::vector<OperationCase> cases = {
      {"zoom in halves about the centre", [](ViewState& s) { s.zoom_in(); }, 3, 2.25, 6, 4.5},
      {"zoom out doubles about the centre", [](ViewState& s) { s.zoom_out(); }, -6, -4.5, 24, 18},
      {"pan moves the drawing", [](ViewState& s) { s.pan({1, 2}); }, -1, -2, 12, 9},
      {"zoom window of the same shape", [](ViewState& s) { s.zoom_window({2, 1}, {6, 4}); }, 2, 1, 4, 3},
      {"zoom window with corners given backwards", [](ViewState& s) { s.zoom_window({6, 4}, {2, 1}); }, 2, 1, 4, 3},
      {"a tall window is widened to the window", [](ViewState& s) { s.zoom_window({0, 0}, {3, 9}); },
       -4.5, 0, 12, 9},
      {"zoom window without area is refused", [](ViewState& s) { s.zoom_window({1, 1}, {5, 1}); }, 0, 0, 12, 9},
      {"extents fits what is drawn", [](ViewState& s) { s.zoom_extents(box(10, 10, 30, 20)); }, 10, 7.5, 20, 15},
      {"extents of nothing changes nothing", [](ViewState& s) { s.zoom_extents(Bounds2{}); }, 0, 0, 12, 9},
      {"extents of one point gives it room", [](ViewState& s) { s.zoom_extents(box(5, 5, 5, 5)); },
       5 - 2.0 / 3, 4.5, 4.0 / 3, 1},
      // Pixel borders: the rectangle reaches half a pixel beyond the view.
      {"pixel rectangle of the top-left quarter",
       [](ViewState& s) { s.zoom_pixel_rectangle(0, 0, 320, 240); }, -9.0 / 960, 4.5 + 9.0 / 960, 6, 4.5},
      {"refit to a wide window keeps centre and fit", [](ViewState& s) { s.refit(961, 481); }, -3, 0, 18, 9},
      {"refit to a narrow window keeps centre and fit", [](ViewState& s) { s.refit(321, 481); }, 0, -4.5, 12, 18},
      {"a named view", [](ViewState& s) { s.select(StoredView{{2.5, 2.5}, 1, 1, {0, 0, 1}}); },
       2.5 - 2.0 / 3, 2, 4.0 / 3, 1},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState state(header_view(), 641, 481);
    c.operation(state);
    expect_shown(state, c.xmin, c.ymin, c.width, c.height);
  }
}

TEST(ViewState, RoundTripsComeBackToTheStart) {
  const std::vector<std::pair<std::string, std::function<void(ViewState&)>>> trips = {
      {"zoom in then out", [](ViewState& s) { s.zoom_in(); s.zoom_out(); }},
      {"pan there and back", [](ViewState& s) { s.pan({3, -7}); s.pan({-3, 7}); }},
      {"any change then previous", [](ViewState& s) { s.zoom_window({1, 1}, {2, 2}); s.previous(); }},
      {"three changes then three previous", [](ViewState& s) {
         s.zoom_in(); s.pan({1, 1}); s.zoom_extents(box(-50, -50, 50, 50));
         s.previous(); s.previous(); s.previous();
       }},
      {"first view after wandering", [](ViewState& s) { s.zoom_in(); s.pan({9, 9}); s.first(); }},
  };
  for (const auto& [name, trip] : trips) {
    SCOPED_TRACE(name);
    ViewState state(header_view(), 641, 481);
    trip(state);
    expect_shown(state, 0, 0, 12, 9);
  }
}

TEST(ViewState, PreviousGoesBackThroughAtLeastTenViews) {
  ViewState state(header_view(), 641, 481);
  for (int i = 0; i < 12; ++i) state.pan({1, 0});
  for (int i = 12; i > 0; --i) {
    ASSERT_TRUE(state.previous());
    EXPECT_NEAR(state.current().centre.x, 6 - (i - 1), 1e-9);
  }
  EXPECT_FALSE(state.previous());
}

TEST(ViewState, HistoryKeepsOnlyItsLength) {
  ViewState state(header_view(), 641, 481);
  for (std::size_t i = 0; i < ViewState::kHistoryLength + 5; ++i) state.pan({1, 0});
  EXPECT_EQ(state.history_size(), ViewState::kHistoryLength);
}

TEST(ViewState, ViewPointChangesDirectionAndFitsTheNewBounds) {
  ViewState state(header_view(), 641, 481);
  EXPECT_FALSE(state.set_view_point({0, 0, 0}, box(0, 0, 1, 1)));
  EXPECT_EQ(state.current().direction, (Vector3{0, 0, 1}));
  EXPECT_TRUE(state.set_view_point({1, -1, 1}, box(-1, -1, 1, 1)));
  EXPECT_EQ(state.current().direction, (Vector3{1, -1, 1}));
  expect_shown(state, -4.0 / 3, -1, 8.0 / 3, 2);
  EXPECT_TRUE(state.previous());
  EXPECT_EQ(state.current().direction, (Vector3{0, 0, 1}));
}

TEST(ViewState, HostileStoredViewsGiveAUsableView) {
  StoredView bad;
  bad.centre = {std::nan(""), 1};
  bad.height = -0.0;
  bad.direction = {0, 0, 0};
  ViewState state(bad, 0, -5);
  const ViewExtent e = state.extent();
  EXPECT_TRUE(std::isfinite(e.xmin) && std::isfinite(e.width) && e.width > 0);
  EXPECT_EQ(state.current().direction, (Vector3{0, 0, 1}));
}

TEST(ViewProjection, PlanAndIsometricDirections) {
  const ViewProjection plan({0, 0, 1});
  EXPECT_TRUE(plan.is_plan());
  EXPECT_EQ(plan.project({3, 4, 5}), (Vector2{3, 4}));
  // From the south-east, above: the x axis runs down to the right, y up to
  // the right, z straight up.
  const ViewProjection south_east({1, -1, 1});
  const Vector2 x = south_east.project({1, 0, 0});
  const Vector2 y = south_east.project({0, 1, 0});
  const Vector2 z = south_east.project({0, 0, 1});
  EXPECT_GT(x.x, 0);
  EXPECT_LT(x.y, 0);
  EXPECT_GT(y.x, 0);
  EXPECT_GT(y.y, 0);
  EXPECT_NEAR(z.x, 0, 1e-12);
  EXPECT_GT(z.y, 0);
  // From the front (looking along +y): x to the right, z up.
  const ViewProjection front({0, -1, 0});
  EXPECT_NEAR(front.project({1, 0, 0}).x, 1, 1e-12);
  EXPECT_NEAR(front.project({0, 0, 1}).y, 1, 1e-12);
  EXPECT_NEAR(front.project({0, 1, 0}).x, 0, 1e-12);
}

}  // namespace
}  // namespace tessary::drawing
