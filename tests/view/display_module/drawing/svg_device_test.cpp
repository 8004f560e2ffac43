// The SVG device: segments that join become one path per colour, filled
// areas a path of their own, groups named and escaped, arcs as SVG arcs
// with the y axis turned over, and the view box of the extent shown.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "view/display_module/drawing/svg_device.h"

namespace tessary::drawing {
namespace {

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}


TEST(SvgDeviceTest, JoinedSegmentsOfOneColourAreOnePath) {
  SvgDevice device(100);
  device.set_view_extent({0, 0, 100, 100});
  device.select_colour(1);
  device.line({0, 0}, {10, 0});
  device.line({10, 0}, {10, 10});
  device.line({50, 50}, {60, 50});  // apart: a move in the same path
  device.select_colour(3);
  device.line({0, 0}, {5, 5});
  const std::string svg = device.document({0, 0, 100, 100});
  EXPECT_EQ(count_of(svg, "<path"), 2);
  EXPECT_EQ(device.path_count(), 2u);
  EXPECT_NE(svg.find("stroke=\"#ff0000\" d=\"M0 0 L10 0 L10 -10 M50 -50 L60 -50\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke=\"#00ff00\" d=\"M0 0 L5 -5\""), std::string::npos) << svg;
}

TEST(SvgDeviceTest, SelectingTheSameColourKeepsThePathOpen) {
  SvgDevice device(100);
  device.set_view_extent({0, 0, 100, 100});
  device.select_colour(5);
  device.line({0, 0}, {1, 0});
  device.select_colour(5);
  device.line({1, 0}, {2, 0});
  EXPECT_EQ(device.path_count(), 1u);
}

TEST(SvgDeviceTest, FilledAreasArePathsOfTheirOwn) {
  SvgDevice device(100);
  device.set_view_extent({0, 0, 100, 100});
  device.select_colour(2);
  device.line({0, 0}, {1, 1});
  device.fill_quadrilateral({Vector2{0, 0}, Vector2{4, 0}, Vector2{4, 2}, Vector2{0, 2}});
  const std::string svg = device.document({0, 0, 100, 100});
  EXPECT_EQ(device.path_count(), 2u);
  EXPECT_NE(svg.find("class=\"fill\" fill=\"#ffff00\" d=\"M0 0 L4 0 L4 -2 L0 -2Z\""), std::string::npos) << svg;
}

TEST(SvgDeviceTest, GroupsAreNamedEscapedAndClosed) {
  SvgDevice device(100);
  device.set_view_extent({0, 0, 100, 100});
  device.begin_group("A&<\"B\">");
  device.select_colour(1);
  device.line({0, 0}, {1, 0});
  device.begin_group("NEXT");  // ends the first group and its path
  device.line({1, 0}, {2, 0});
  const std::string svg = device.document({0, 0, 100, 100});
  EXPECT_NE(svg.find("<g data-layer=\"A&amp;&lt;&quot;B&quot;&gt;\">\n<path"), std::string::npos) << svg;
  EXPECT_EQ(count_of(svg, "<g "), 2);
  EXPECT_EQ(count_of(svg, "</g>"), 2);
  EXPECT_EQ(device.path_count(), 2u);
}

TEST(SvgDeviceTest, ArcsTurnTheOtherWayOnceYIsTurnedOver) {
  constexpr double kPi = 3.14159265358979323846;
  struct Case {
    ViewArc arc;
    std::string path;
  };
  const Case cases[] = {
      {{{0, 0}, 10, 0, kPi / 2}, "M10 0 A10 10 0 0 0 0 -10"},
      {{{0, 0}, 10, 0, 3 * kPi / 2}, "M10 0 A10 10 0 1 0 0 10"},
      {{{5, 5}, 5, 0, 2 * kPi}, "M10 -5 A5 5 0 0 0 0 -5 A5 5 0 0 0 10 -5"},
  };
  for (const Case& c : cases) {
    SvgDevice device(100);
    device.set_view_extent({0, 0, 100, 100});
    device.select_colour(1);
    EXPECT_TRUE(device.arc(c.arc));
    const std::string svg = device.document({0, 0, 100, 100});
    EXPECT_NE(svg.find("d=\"" + c.path + "\""), std::string::npos) << svg;
  }
}

TEST(SvgDeviceTest, ViewBoxTurnsYOverAndNumbersFollowTheStep) {
  SvgDevice device(1000);
  device.set_view_extent({-50, 20, 1000, 500});  // a step of 1 unit: one decimal
  device.select_colour(7);
  device.line({1.234, 2.25}, {3, 4});
  const std::string svg = device.document({-50, 20, 1000, 500});
  EXPECT_NE(svg.find("viewBox=\"-50 -520 1000 500\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M1.2 -2.2 L3 -4\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke=\"#ffffff\""), std::string::npos);
}

}  // namespace
}  // namespace tessary::drawing
