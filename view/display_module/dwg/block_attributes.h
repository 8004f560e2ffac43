// The attributes of a drawing's block inserts, as attribute extraction and
// the archive intake read title blocks: every INSERT that carries
// attributes, in drawing order, each followed by the inserts nested in its
// block (a MINSERT once for each element of its array).
//
// An insert carries its ATTRIB entities and the constant attribute
// definitions of its block (a constant attribute is kept only in the block).
// Values are the bytes the drawing stores, in its code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

struct InsertAttribute {
  std::string tag;
  std::string value;
  bool invisible = false;
  bool constant = false;  // from the block's attribute definition
  bool operator==(const InsertAttribute&) const = default;
};

struct AttributedInsert {
  std::string block_name;
  std::string layer_name;
  int level = 1;              // 1 in the drawing, 2 inside a block inserted there, ...
  std::uint32_t number = 1;   // counts the attributed inserts from 1; a MINSERT's elements share one
  std::string handle;         // in hex ("2F"), when the reader kept the INSERTs' handles
  bool paper_space = false;
  // Where the insert stands in the world: insertion point, rotation in
  // degrees and scale factors. Where a nested insert cannot be told by two
  // scale factors and one rotation (turned inside a block scaled unevenly),
  // rotation and scales are 0.
  Point3 insertion;
  double rotation_degrees = 0.0;
  Point3 scale{1.0, 1.0, 1.0};
  Point3 extrusion = default_extrusion;
  std::vector<InsertAttribute> attributes;

  // The value of the first attribute tagged `tag` (tags compare without
  // regard to ASCII case), if it carries one.
  const InsertAttribute* find(std::string_view tag) const;
};

// A damaged drawing can multiply its inserts past any memory (a MINSERT of
// 65535 x 65535 elements, blocks inserting arrays of blocks): the walk stops
// after kAttributeWalkSteps steps (an entity looked at, an array element
// placed, an attribute kept), and `complete`, when given, says whether it
// reached the end.
inline constexpr std::size_t kAttributeWalkSteps = 1'000'000;
std::vector<AttributedInsert> attributed_inserts(const Drawing& drawing, bool* complete = nullptr);

// The value of `tag` in the first insert that carries it, of block `block`
// when that is not empty (names compare without regard to ASCII case).
std::optional<std::string> first_attribute_value(const std::vector<AttributedInsert>& inserts,
                                                 std::string_view tag, std::string_view block = {});

}  // namespace tessary::dwg
