// Our DXF of each sample drawing against the DXF the CAD program wrote of
// the same drawing: entity by entity (type, layer, colour, coordinates to
// the twin's printed precision), the layer and block tables and every
// header value both files have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/shared_samples.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;
using testing::DxfEntity;
using testing::DxfGroup;

// Half a unit of the last digit the twin printed (a little more for the
// double arithmetic).
double printed_precision(const std::string& text) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || text.find_first_of("eE") != std::string::npos) return 1e-9;
  const auto digits = static_cast<int>(text.find_last_of("0123456789") - dot);
  return 0.5 * std::pow(10.0, -digits) * 1.001 + 1e-12;
}

bool is_number(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  while (*end == ' ') ++end;
  return end != text.c_str() && *end == '\0';
}

double degrees_mod_360(double angle) {
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360.0;
  return angle > 359.99999 ? 0.0 : angle;
}

bool is_coordinate(int code) { return (code >= 10 && code <= 37) || code == 40 || code == 50 || code == 51; }

// 3DLINE became LINE in Release 11; the older twins still name it so.
std::string dxf_type(const DxfEntity& e) { return e.type == "3DLINE" ? "LINE" : e.type; }

void expect_same_value(const std::string& ours, const std::string& twin, int code, bool angle, const std::string& what) {
  if (!is_number(twin)) {
    EXPECT_EQ(ours, twin) << what << " code " << code;
    return;
  }
  double mine = std::strtod(ours.c_str(), nullptr);
  double theirs = std::strtod(twin.c_str(), nullptr);
  if (angle) {
    mine = degrees_mod_360(mine);
    theirs = degrees_mod_360(theirs);
  }
  EXPECT_NEAR(mine, theirs, printed_precision(twin)) << what << " code " << code;
}

void compare_entities(const std::vector<DxfEntity>& ours, const std::vector<DxfEntity>& twin, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(ours.size(), twin.size());
  for (std::size_t n = 0; n < ours.size(); ++n) {
    const DxfEntity& o = ours[n];
    const DxfEntity& t = twin[n];
    const std::string what = t.type + " #" + std::to_string(n);
    ASSERT_EQ(dxf_type(o), dxf_type(t)) << "entity " << n;
    EXPECT_EQ(o.text(8).value_or("0"), t.text(8).value_or("0")) << what << " layer";
    EXPECT_EQ(o.number(62).value_or(256), t.number(62).value_or(256)) << what << " colour";
    std::set<int> codes;
    for (const auto& [code, value] : o.groups)
      if (is_coordinate(code)) codes.insert(code);
    for (const auto& [code, value] : t.groups)
      if (is_coordinate(code)) codes.insert(code);
    for (const int code : codes) {
      // Defaults: scale factors of INSERT and width factors 1, the rest 0.
      const bool scale = code == 41 || code == 42 || code == 43;
      const std::string fallback = scale && (o.type == "INSERT" || o.type == "TEXT" || o.type == "SHAPE") ? "1.0" : "0.0";
      if (code == 40 && o.type == "VERTEX") continue;
      expect_same_value(o.text(code).value_or(fallback), t.text(code).value_or(fallback), code,
                        code == 50 || code == 51, what);
    }
  }
}

struct TableRow {
  std::string name;
  std::vector<std::string> values;
  bool operator==(const TableRow&) const = default;
};

std::vector<TableRow> rows(const std::vector<DxfEntity>& entries, std::initializer_list<int> codes,
                           const std::string& fallback = "-") {
  std::vector<TableRow> out;
  for (const DxfEntity& e : entries) {
    TableRow row{e.text(2).value_or(""), {}};
    for (const int code : codes) row.values.push_back(e.text(code).value_or(fallback));
    out.push_back(row);
  }
  return out;
}

void PrintTo(const TableRow& row, std::ostream* out) {
  *out << row.name;
  for (const auto& value : row.values) *out << " " << value;
}

TEST(DxfTwins, OurDxfAgreesWithTheCadProgramsDxf) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(test_support::shared_samples_directory())) {
    if (entry.path().extension() != ".dwg") continue;
    fs::path twin_path = entry.path();
    twin_path.replace_extension(".dxf");
    if (!fs::exists(twin_path)) continue;
    const ReadResult result = read_drawing_file(entry.path());
    if (!result.ok()) continue;  // releases before 2.5
    SCOPED_TRACE(entry.path().string());
    const auto ours = testing::parse_dxf(write_dxf(*result.drawing));
    const auto twin = testing::read_dxf(twin_path);
    ASSERT_TRUE(ours && twin);
    ++compared;

    compare_entities(ours->entities, twin->entities, "entities");
    EXPECT_EQ(ours->block_names, twin->block_names);
    for (const std::string& name : twin->block_names)
      if (ours->blocks.contains(name)) compare_entities(ours->blocks.at(name), twin->blocks.at(name), "block " + name);
    std::vector<TableRow> our_blocks;
    std::vector<TableRow> twin_blocks;
    for (const auto& block : ours->block_list) our_blocks.push_back(rows({block.start}, {70, 10, 20, 30}, "0")[0]);
    for (const auto& block : twin->block_list) twin_blocks.push_back(rows({block.start}, {70, 10, 20, 30}, "0")[0]);
    EXPECT_EQ(our_blocks.size(), twin_blocks.size());
    for (std::size_t b = 0; b < std::min(our_blocks.size(), twin_blocks.size()); ++b)
      for (std::size_t v = 0; v < 4; ++v)
        expect_same_value(our_blocks[b].values[v], twin_blocks[b].values[v], 0, false, "block " + twin_blocks[b].name);
    EXPECT_EQ(rows(ours->tables.at("LAYER"), {70, 62, 6}), rows(twin->tables.at("LAYER"), {70, 62, 6}));

    // Every value both headers have, but the version (ours is always
    // Release 12) and the time of the last update (the CAD program set it
    // to the moment it wrote its DXF, seconds after saving the drawing).
    int header_values = 0;
    for (const auto& [name, groups] : ours->header) {
      if (name == "$ACADVER" || name == "$TDUPDATE" || !twin->header.contains(name)) continue;
      for (const DxfGroup& theirs : twin->header.at(name)) {
        const auto mine = std::find_if(groups.begin(), groups.end(), [&](const DxfGroup& g) { return g.code == theirs.code; });
        ASSERT_NE(mine, groups.end()) << name << " code " << theirs.code;
        if (name == "$TDCREATE") {
          EXPECT_NEAR(std::strtod(mine->value.c_str(), nullptr), std::strtod(theirs.value.c_str(), nullptr),
                      0.01 / 86400.0)
              << name;  // the drawing keeps milliseconds; Release 2.6's own DXF is 4 ms off them
        } else {
          expect_same_value(mine->value, theirs.value, theirs.code, theirs.code == 50, name);
        }
        ++header_values;
      }
    }
    EXPECT_GT(header_values, 20);
  }
  EXPECT_GE(compared, 7);
}

}  // namespace
}  // namespace tessary::dwg
