// The reader against real drawings made by the CAD program, with the DXF
// files the program wrote of the same drawings as the oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/shared_samples.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/dwg/entity_names.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;
using testing::DxfEntity;

constexpr double radians_to_degrees = 180.0 / 3.14159265358979323846;

// What our model says of one DXF entity record: numbers by group code.
struct Expected {
  std::string type;
  std::map<int, double> numbers;
  std::map<int, std::string> texts;
};

void put(Expected& e, int code, const Point3& p) {
  e.numbers[code] = p.x;
  e.numbers[code + 10] = p.y;
  e.numbers[code + 20] = p.z;
}
void put(Expected& e, int code, const Point2& p) {
  e.numbers[code] = p.x;
  e.numbers[code + 10] = p.y;
}

void put_text(Expected& e, const TextData& text, double elevation) {
  put(e, 10, text.insertion);
  e.numbers[30] = elevation;
  e.numbers[40] = text.height;
  e.numbers[50] = text.rotation * radians_to_degrees;
  e.texts[1] = text.value;
}

std::vector<Expected> expand(const EntityList& list) {
  std::vector<Expected> out;
  std::size_t open_attributes = 0;
  for (const Entity& entity : list.entities) {
    Expected e;
    e.type = std::string(entity_type_name(entity.type));
    const std::uint32_t i = entity.index;
    switch (entity.type) {
      case EntityType::line:
      case EntityType::line3d:
        put(e, 10, list.lines[i].start);
        put(e, 11, list.lines[i].end);
        break;
      case EntityType::point: put(e, 10, list.points[i].position); break;
      case EntityType::circle:
        put(e, 10, list.circles[i].center);
        e.numbers[40] = list.circles[i].radius;
        break;
      case EntityType::arc:
        put(e, 10, list.arcs[i].center);
        e.numbers[40] = list.arcs[i].radius;
        e.numbers[50] = list.arcs[i].start_angle * radians_to_degrees;
        e.numbers[51] = list.arcs[i].end_angle * radians_to_degrees;
        break;
      case EntityType::trace:
      case EntityType::solid:
        for (int c = 0; c < 4; ++c) put(e, 10 + c, list.quads[i].corners[static_cast<std::size_t>(c)]);
        break;
      case EntityType::face3d:
        for (int c = 0; c < 4; ++c) put(e, 10 + c, list.faces[i].corners[static_cast<std::size_t>(c)]);
        break;
      case EntityType::text:
        put_text(e, list.texts[i], entity.elevation);
        if (list.texts[i].horizontal != HorizontalAlignment::left || list.texts[i].vertical != VerticalAlignment::baseline)
          put(e, 11, list.texts[i].alignment_point);
        break;
      case EntityType::attribute_definition:
        put_text(e, list.attribute_definitions[i].text, entity.elevation);
        e.texts[2] = list.attribute_definitions[i].tag;
        break;
      case EntityType::attribute:
        put_text(e, list.attributes[i].text, entity.elevation);
        e.texts[2] = list.attributes[i].tag;
        break;
      case EntityType::shape:
        put(e, 10, list.shapes[i].insertion);
        e.numbers[40] = list.shapes[i].size;
        break;
      case EntityType::insert: {
        const Insert& insert = list.inserts[i];
        put(e, 10, insert.insertion);
        e.numbers[41] = insert.scale.x;
        e.numbers[42] = insert.scale.y;
        e.numbers[43] = insert.scale.z;
        e.numbers[50] = insert.rotation * radians_to_degrees;
        break;
      }
      case EntityType::dimension:
        put(e, 10, list.dimensions[i].definition_point);
        put(e, 11, list.dimensions[i].text_middle);
        break;
      default:
        break;
    }
    if (entity.type != EntityType::attribute && open_attributes == 0) {
      // nothing open
    }
    if (entity.type == EntityType::attribute && open_attributes > 0) {
      out.push_back(e);
      if (--open_attributes == 0) out.push_back({"SEQEND", {}, {}});
      continue;
    }
    out.push_back(e);
    if (entity.type == EntityType::insert) open_attributes = list.inserts[i].attribute_count;
    if (entity.type == EntityType::polyline && list.polylines[i].vertex_count > 0) {
      const Polyline& polyline = list.polylines[i];
      for (std::uint32_t v = 0; v < polyline.vertex_count; ++v) {
        const Vertex& vertex = list.vertices[polyline.first_vertex + v];
        Expected ve;
        ve.type = "VERTEX";
        put(ve, 10, Point2{vertex.point.x, vertex.point.y});
        ve.numbers[42] = vertex.bulge;
        out.push_back(ve);
      }
      out.push_back({"SEQEND", {}, {}});
    }
  }
  return out;
}

double dxf_default(const std::string& type, int code) {
  if (type == "INSERT" && (code == 41 || code == 42 || code == 43)) return 1.0;
  return 0.0;
}

double normal_degrees(double angle) {
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360.0;
  if (angle > 359.9999) angle = 0.0;
  return angle;
}

void compare_entities(const std::vector<Expected>& ours, const std::vector<DxfEntity>& theirs, const std::string& where) {
  SCOPED_TRACE(where);
  std::map<std::string, int> our_counts;
  std::map<std::string, int> their_counts;
  for (const auto& e : ours) ++our_counts[e.type];
  for (const auto& e : theirs) ++their_counts[e.type];
  EXPECT_EQ(our_counts, their_counts);
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t n = 0; n < ours.size(); ++n) {
    const Expected& e = ours[n];
    const DxfEntity& d = theirs[n];
    ASSERT_EQ(e.type, d.type) << "entity " << n;
    for (const auto& [code, value] : e.numbers) {
      double dxf = d.number(code).value_or(dxf_default(e.type, code));
      double mine = value;
      if (code == 50 || code == 51) {
        dxf = normal_degrees(dxf);
        mine = normal_degrees(mine);
      }
      EXPECT_NEAR(mine, dxf, 1e-5 * std::max(1.0, std::fabs(dxf))) << e.type << " #" << n << " code " << code;
    }
    for (const auto& [code, value] : e.texts) EXPECT_EQ(value, d.text(code).value_or("")) << e.type << " #" << n;
  }
}

struct Twin {
  fs::path dwg;
  fs::path dxf;
};

std::vector<Twin> twins() {
  std::vector<Twin> out;
  if (!fs::is_directory(::tessary::test_support::shared_samples_directory())) return out;
  for (const auto& entry : fs::recursive_directory_iterator(::tessary::test_support::shared_samples_directory())) {
    if (entry.path().extension() != ".dwg") continue;
    fs::path dxf = entry.path();
    dxf.replace_extension(".dxf");
    if (fs::exists(dxf)) out.push_back({entry.path(), dxf});
  }
  std::sort(out.begin(), out.end(), [](const Twin& a, const Twin& b) { return a.dwg < b.dwg; });
  return out;
}

TEST(SampleDrawings, EntitiesAgreeWithTheirDxfTwins) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int compared = 0;
  for (const Twin& twin : twins()) {
    const ReadResult result = read_drawing_file(twin.dwg);
    if (!result.ok()) continue;  // older versions, checked below
    SCOPED_TRACE(twin.dwg.string());
    ++compared;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const auto dxf = testing::read_dxf(twin.dxf);
    ASSERT_TRUE(dxf.has_value());
    const Drawing& drawing = *result.drawing;
    compare_entities(expand(drawing.entities), dxf->entities, "entities");

    std::vector<std::string> live_layers;
    for (const Layer& layer : drawing.layers)
      if (!(layer.flags & table_flag_deleted)) live_layers.push_back(layer.name);
    EXPECT_EQ(live_layers, dxf->layers);

    for (std::size_t b = 0; b < drawing.blocks.size(); ++b) {
      const Block& block = drawing.blocks[b];
      if (block.flags & table_flag_deleted) continue;
      std::string name = block.name;
      if (!dxf->blocks.contains(name)) name += std::to_string(b);
      ASSERT_TRUE(dxf->blocks.contains(name)) << "block " << block.name;
      compare_entities(expand(block.entities), dxf->blocks.at(name), "block " + name);
    }
  }
  EXPECT_GE(compared, 7);
}

TEST(SampleDrawings, EverySupportedDrawingReadsWithoutDamage) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(::tessary::test_support::shared_samples_directory())) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".dwg") continue;
    const std::string path = entry.path().string();
    const bool unsupported = path.find("/r1.4/") != std::string::npos || path.find("/r2.10/") != std::string::npos;
    const ReadResult result = read_drawing_file(entry.path());
    if (unsupported) {
      EXPECT_FALSE(result.ok()) << path;
      EXPECT_EQ(result.error_text, "Not A Displayable File Type") << path;
      continue;
    }
    ASSERT_TRUE(result.ok()) << path << ": " << result.error_text;
    EXPECT_TRUE(result.warnings.empty()) << path << ": " << result.warnings.front();
    ++read;
  }
  EXPECT_GT(read, 300);
}

// Every real drawing, written as a Release 11 file, reads back to the same
// model: the writer holds everything the reader takes from any version.
TEST(SampleDrawings, EverySampleSurvivesWritingAsReleaseEleven) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(::tessary::test_support::shared_samples_directory())) {
    const ReadResult original = read_drawing_file(entry.path());
    if (!original.ok()) continue;
    SCOPED_TRACE(entry.path().string());
    Drawing expected = *original.drawing;
    expected.header.version = Version::ac1009;
    expected.header.variable_count = 205;
    const ReadResult again = read_drawing(write_drawing(*original.drawing));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
    EXPECT_EQ(expected.header, again.drawing->header);
    EXPECT_EQ(expected.layers, again.drawing->layers);
    EXPECT_EQ(expected.styles, again.drawing->styles);
    EXPECT_EQ(expected.linetypes, again.drawing->linetypes);
    EXPECT_EQ(expected.views, again.drawing->views);
    EXPECT_EQ(expected.vports, again.drawing->vports);
    EXPECT_EQ(expected.blocks, again.drawing->blocks);
    EXPECT_EQ(expected.entities, again.drawing->entities);
    EXPECT_TRUE(expected == *again.drawing);
    ++written;
  }
  EXPECT_GT(written, 300);
}

// No AC1002 drawing exists to test with; its layout is that of AC1003, so
// an AC1003 drawing relabelled AC1002 must read the same.
TEST(SampleDrawings, ReleaseTwoPointFiveReadsLikeTwoPointSix) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  const fs::path path = ::tessary::test_support::shared_samples_directory() / "r2.6" / "entities.dwg";
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 6u);
  const ReadResult as_1003 = read_drawing(bytes);
  std::memcpy(bytes.data(), "AC1002", 6);
  const ReadResult as_1002 = read_drawing(bytes);
  ASSERT_TRUE(as_1003.ok());
  ASSERT_TRUE(as_1002.ok());
  EXPECT_EQ(as_1002.drawing->header.version, Version::ac1002);
  EXPECT_EQ(as_1002.drawing->entities, as_1003.drawing->entities);
  EXPECT_EQ(as_1002.drawing->blocks, as_1003.drawing->blocks);
  EXPECT_EQ(as_1002.drawing->layers, as_1003.drawing->layers);
}

TEST(SampleDrawings, JumpsIntoTheExtraSectionAreFollowed) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  const ReadResult result = read_drawing_file(::tessary::test_support::shared_samples_directory() / "r9" / "entities.dwg");
  ASSERT_TRUE(result.ok());
  const auto counts = count_entities_by_type(result.drawing->entities);
  EXPECT_EQ(counts.at("POLYLINE"), 2u);
  EXPECT_EQ(counts.at("VERTEX"), 6u);
  const EntityList& list = result.drawing->entities;
  EXPECT_EQ(list.polylines.back().flags & polyline_flag_closed, polyline_flag_closed);
}

}  // namespace
}  // namespace tessary::dwg
