#include "view/display_module/dwg/block_attributes.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/dos_path.h"

namespace tessary::dwg {
namespace {


// What a nested insert's block coordinates go through to reach the world:
// the parent's insertion, rotation and scale about the parent block's base.
struct Placement {
  Point3 origin;              // world point of the block's base
  double rotation = 0.0;      // radians
  Point3 scale{1.0, 1.0, 1.0};
  Point3 base;                // base point of the block placed
  bool even = true;           // a turn inside keeps its shape (|x scale| = |y scale|)
  bool known = true;          // rotation and scale still tell the placement

  Point3 to_world(Point3 point) const {
    const double x = (point.x - base.x) * scale.x;
    const double y = (point.y - base.y) * scale.y;
    const double z = (point.z - base.z) * scale.z;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return {origin.x + x * c - y * s, origin.y + x * s + y * c, origin.z + z};
  }
};

// An INSERT's handle in hex, as the CAD program shows handles; empty when
// it has none or the reader did not keep it.
std::string handle_text(const EntityList& list, std::uint32_t insert) {
  if (insert >= list.insert_handles.size() || list.insert_handles[insert] == 0) return {};
  char text[20];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(list.insert_handles[insert]));
  return text;
}

class Walker {
 public:
  explicit Walker(const Drawing& drawing) : drawing_(drawing), open_blocks_(drawing.blocks.size(), false) {}

  std::vector<AttributedInsert> take() { return std::move(inserts_); }
  bool complete() const { return !cut_short_; }

  void walk(const EntityList& list, const Placement& outer, int level) {
    const std::vector<Entity>& entities = list.entities;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      if (!spend(1)) return;
      const Entity& entity = entities[i];
      if (entity.type != EntityType::insert || entity.deleted() || entity.index >= list.inserts.size()) continue;
      const Insert& insert = list.inserts[entity.index];
      const std::size_t first_attribute = i + 1;
      visit(list, entity, insert, first_attribute, outer, level);
      i += insert.attribute_count;
    }
  }

 private:
  const Block* block_of(const Insert& insert) const {
    if (insert.block < 0 || static_cast<std::size_t>(insert.block) >= drawing_.blocks.size()) return nullptr;
    return &drawing_.blocks[static_cast<std::size_t>(insert.block)];
  }

  std::string layer_name(std::int16_t layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= drawing_.layers.size()) return {};
    return drawing_.layers[static_cast<std::size_t>(layer)].name;
  }

  std::vector<InsertAttribute> attributes_of(const EntityList& list, const Insert& insert, std::size_t first,
                                             const Block* block) const {
    std::vector<InsertAttribute> found;
    for (std::size_t k = 0; k < insert.attribute_count && first + k < list.entities.size(); ++k) {
      const Entity& entity = list.entities[first + k];
      if (entity.type != EntityType::attribute || entity.index >= list.attributes.size()) continue;
      const Attribute& attribute = list.attributes[entity.index];
      found.push_back({attribute.tag, attribute.text.value, (attribute.flags & attribute_flag_invisible) != 0,
                       false});
    }
    if (block == nullptr) return found;
    const EntityList& definition = block->entities;
    for (const Entity& entity : definition.entities) {
      if (entity.type != EntityType::attribute_definition || entity.deleted() ||
          entity.index >= definition.attribute_definitions.size())
        continue;
      const AttributeDefinition& attdef = definition.attribute_definitions[entity.index];
      if ((attdef.flags & attribute_flag_constant) == 0) continue;
      found.push_back({attdef.tag, attdef.text.value, (attdef.flags & attribute_flag_invisible) != 0, true});
    }
    return found;
  }

  void visit(const EntityList& list, const Entity& entity, const Insert& insert, std::size_t first_attribute,
             const Placement& outer, int level) {
    const Block* block = block_of(insert);
    std::vector<InsertAttribute> attributes = attributes_of(list, insert, first_attribute, block);
    const std::uint32_t number = attributes.empty() ? 0 : ++count_;
    const double rotation = insert.rotation;
    const bool outer_identity = level == 1;
    const std::uint16_t columns = insert.columns == 0 ? 1 : insert.columns;
    const std::uint16_t rows = insert.rows == 0 ? 1 : insert.rows;
    for (std::uint16_t row = 0; row < rows; ++row) {
      for (std::uint16_t column = 0; column < columns; ++column) {
        if (!spend(1 + attributes.size())) return;
        // An array element's insertion point, in the coordinates of the
        // list the MINSERT stands in.
        const double dx = column * insert.column_spacing;
        const double dy = row * insert.row_spacing;
        const Point3 local{insert.insertion.x + dx * std::cos(rotation) - dy * std::sin(rotation),
                           insert.insertion.y + dx * std::sin(rotation) + dy * std::cos(rotation),
                           entity.elevation};
        Placement inner;
        inner.origin = outer_identity ? local : outer.to_world(local);
        inner.base = block != nullptr ? block->base : Point3{};
        const bool turned_inside = std::fmod(std::abs(rotation), std::numbers::pi / 2) > 1e-12;
        inner.known = outer.known && (outer.even || !turned_inside);
        inner.even = inner.known && std::abs(std::abs(insert.scale.x) - std::abs(insert.scale.y)) < 1e-12 &&
                     outer.even;
        inner.rotation = outer.rotation + rotation;
        inner.scale = {outer.scale.x * insert.scale.x, outer.scale.y * insert.scale.y,
                       outer.scale.z * insert.scale.z};
        if (!attributes.empty()) {
          AttributedInsert found;
          found.block_name = block != nullptr ? block->name : std::string();
          found.layer_name = layer_name(entity.layer);
          found.level = level;
          found.number = number;
          found.handle = handle_text(list, entity.index);
          found.paper_space = entity.paper_space();
          found.insertion = inner.origin;
          if (inner.known) {
            found.rotation_degrees = std::remainder(inner.rotation * 180.0 / std::numbers::pi, 360.0);
            if (found.rotation_degrees < 0) found.rotation_degrees += 360.0;
            found.scale = inner.scale;
          } else {
            found.rotation_degrees = 0.0;
            found.scale = {0.0, 0.0, 0.0};
          }
          found.extrusion = list.extrusion_of(entity);
          found.attributes = attributes;
          inserts_.push_back(std::move(found));
        }
        // A damaged file may insert a block into itself: a block already
        // being walked is not entered again.
        const auto open = static_cast<std::size_t>(insert.block);
        if (block != nullptr && !open_blocks_[open]) {
          open_blocks_[open] = true;
          walk(block->entities, inner, level + 1);
          open_blocks_[open] = false;
        }
      }
    }
  }

  // Takes `steps` from what is left of the walk's steps; false, and the
  // walk cut short, when they are spent.
  bool spend(std::size_t steps) {
    if (steps > steps_left_) {
      steps_left_ = 0;
      cut_short_ = true;
      return false;
    }
    steps_left_ -= steps;
    return true;
  }

  const Drawing& drawing_;
  std::size_t steps_left_ = kAttributeWalkSteps;
  bool cut_short_ = false;
  std::vector<bool> open_blocks_;  // by block index: its definition is being walked
  std::vector<AttributedInsert> inserts_;
  std::uint32_t count_ = 0;
};

}  // namespace

const InsertAttribute* AttributedInsert::find(std::string_view tag) const {
  for (const InsertAttribute& attribute : attributes) {
    if (platform::equal_ignoring_ascii_case(attribute.tag, tag)) return &attribute;
  }
  return nullptr;
}

std::vector<AttributedInsert> attributed_inserts(const Drawing& drawing, bool* complete) {
  Walker walker(drawing);
  walker.walk(drawing.entities, Placement{}, 1);
  if (complete != nullptr) *complete = walker.complete();
  return walker.take();
}

std::optional<std::string> first_attribute_value(const std::vector<AttributedInsert>& inserts,
                                                 std::string_view tag, std::string_view block) {
  for (const AttributedInsert& insert : inserts) {
    if (!block.empty() && !platform::equal_ignoring_ascii_case(insert.block_name, block)) continue;
    if (const InsertAttribute* attribute = insert.find(tag)) return attribute->value;
  }
  return std::nullopt;
}

}  // namespace tessary::dwg
