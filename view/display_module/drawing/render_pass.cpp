#include "view/display_module/drawing/render_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/display_module/drawing/bounds_device.h"
#include "view/display_module/drawing/clipping.h"
#include "view/display_module/drawing/curve_geometry.h"
#include "view/display_module/drawing/line_geometry.h"
#include "view/display_module/drawing/object_system.h"
#include "view/display_module/drawing/polyline_geometry.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

// The index of layer "0", or -1.
int layer_zero_of(const dwg::Drawing& drawing) {
  for (std::size_t i = 0; i < drawing.layers.size(); ++i) {
    if (drawing.layers[i].name == "0") return static_cast<int>(i);
  }
  return -1;
}

int usable_colour(int colour) { return colour >= 1 && colour <= 255 ? colour : 7; }

// The insert without its array offset: where the block's base point goes
// (`placing`, applied last) and how the block is scaled about it (`sizing`,
// applied first). A copy of the array lies at placing * T(offset) * sizing.
struct InsertPlacement {
  Affine3 placing;
  Affine3 sizing;
};

InsertPlacement insert_placement(const dwg::Insert& insert, double elevation, Vector3 base) {
  const Vector3 scale{std::isfinite(insert.scale.x) ? insert.scale.x : 1.0,
                      std::isfinite(insert.scale.y) ? insert.scale.y : 1.0,
                      std::isfinite(insert.scale.z) ? insert.scale.z : 1.0};
  const double rotation = std::isfinite(insert.rotation) ? insert.rotation : 0.0;
  return {Affine3::translation({insert.insertion.x, insert.insertion.y, elevation}) * Affine3::rotation_z(rotation),
          Affine3::scaling(scale) * Affine3::translation(base * -1.0)};
}

// `map` moved by `linear_of` applied to `offset`: map * T(offset) when
// `linear_of` is map's own linear part.
Affine3 shifted(Affine3 map, const Affine3& linear_of, Vector3 offset) {
  const Vector3 shift = linear_of.apply_linear(offset);
  map.m[0][3] += shift.x;
  map.m[1][3] += shift.y;
  map.m[2][3] += shift.z;
  return map;
}

}  // namespace

RenderPass::RenderPass(const dwg::Drawing& drawing, FontLibrary& fonts,
                       const DisplaySettings& settings, ExternalReferences* external_references,
                       const RenderLimits& limits, RenderDevice& device, const ViewExtent& extent,
                       BlockBoxes* block_boxes)
    : drawing_(drawing),
      fonts_(fonts),
      settings_(settings),
      external_references_(external_references),
      limits_(limits),
      extent_(extent.normalised()),
      pen_(device, limits, extent_, result_),
      texts_(fonts, settings),
      block_boxes_(block_boxes) {}

bool RenderPass::spend_budget() {
  if (result_.budget_exhausted) return false;
  if (result_.entities_drawn >= limits_.entity_budget) {
    result_.budget_exhausted = true;
    return false;
  }
  ++result_.entities_drawn;
  return true;
}

void RenderPass::draw_space(bool paper_space, const Affine3& to_view) {
  BlockContext context;
  context.drawing = &drawing_;
  context.to_view = to_view;
  draw_list(drawing_.entities, context, paper_space);
}

void RenderPass::draw_viewports(const Affine3& paper_to_view) {
  const dwg::EntityList& list = drawing_.entities;
  for (const dwg::Entity& entity : list.entities) {
    if (entity.type != dwg::EntityType::viewport || !entity.paper_space() || entity.deleted()) continue;
    if (entity.index >= list.viewports.size()) continue;
    const dwg::Viewport& viewport = list.viewports[entity.index];
    if (viewport.id < 2 || !(viewport.width > 0.0) || !(viewport.height > 0.0)) continue;
    BlockContext paper;
    paper.drawing = &drawing_;
    const std::optional<EntityStyle> style = resolve(entity, paper);
    if (!style) continue;  // its layer is off or frozen
    // The viewport's rectangle on the sheet, in the view plane.
    const Vector3 centre = to_vector(viewport.center);
    Bounds2 box;
    for (double sx : {-0.5, 0.5}) {
      for (double sy : {-0.5, 0.5}) {
        const Vector3 corner = paper_to_view.apply(centre + Vector3{sx * viewport.width, sy * viewport.height, 0});
        box.add(Vector2{corner.x, corner.y});
      }
    }
    // Model space seen along the viewport's direction, its view centre at
    // the viewport's centre, its view height filling the viewport.
    const double view_height =
        std::isfinite(viewport.view_height) && viewport.view_height > 0 ? viewport.view_height : viewport.height;
    const double scale = viewport.height / view_height;
    const ViewProjection projection(to_vector(viewport.view_direction));
    const Affine3 model_to_sheet =
        Affine3::translation(centre) * Affine3::scaling({scale, scale, scale}) *
        Affine3::translation({-viewport.view_center.x, -viewport.view_center.y, 0}) *
        projection.as_affine() * Affine3::translation(to_vector(viewport.view_target) * -1.0);
    RenderDevice& unclipped = pen_.device();
    ClippingDevice clipped(unclipped, box);
    pen_.set_device(clipped);
    viewport_frozen_ = &viewport.frozen_layers;
    BlockContext model;
    model.drawing = &drawing_;
    model.to_view = paper_to_view * model_to_sheet;
    draw_list(list, model, false);
    viewport_frozen_ = nullptr;
    pen_.set_device(unclipped);
  }
}

void RenderPass::draw_list(const dwg::EntityList& list, const BlockContext& context,
                           std::optional<bool> paper_space) {
  for (std::size_t position = 0; position < list.entities.size(); ++position) {
    if (result_.budget_exhausted) return;
    const dwg::Entity& entity = list.entities[position];
    if (paper_space && entity.paper_space() != *paper_space) continue;
    draw_entity(list, position, context);
    if (entity.type == dwg::EntityType::insert && entity.index < list.inserts.size()) {
      // Its attributes were drawn with it.
      position += std::min<std::size_t>(list.inserts[entity.index].attribute_count,
                                        list.entities.size() - position - 1);
    }
  }
}

const dwg::Layer* RenderPass::layer_of(const LayerReference& layer) const {
  if (layer.drawing == nullptr || layer.index < 0 ||
      static_cast<std::size_t>(layer.index) >= layer.drawing->layers.size()) {
    return nullptr;
  }
  return &layer.drawing->layers[static_cast<std::size_t>(layer.index)];
}

std::optional<EntityStyle> RenderPass::resolve(const dwg::Entity& entity, const BlockContext& context) {
  // Filled in place: a style put together elsewhere and copied in costs a
  // stall per entity.
  std::optional<EntityStyle> resolved;
  LayerReference layer_reference{context.drawing, entity.layer};
  if (context.inherit_layer && entity.layer == context.zero_layer) layer_reference = context.insert_layer;
  const dwg::Layer* layer = layer_of(layer_reference);
  if (layer != nullptr && !ignore_visibility_) {
    if (layer->colour < 0) return resolved;  // off
    if ((layer->flags & dwg::layer_flag_frozen) != 0 && !layer->display_thaw) return resolved;
    if (viewport_frozen_ != nullptr && layer_reference.drawing == &drawing_ &&
        std::find(viewport_frozen_->begin(), viewport_frozen_->end(), layer_reference.index) !=
            viewport_frozen_->end()) {
      return resolved;
    }
  }
  EntityStyle& style = resolved.emplace();
  style.layer = layer_reference;
  if (entity.colour == dwg::colour_by_layer) {
    style.colour = usable_colour(layer != nullptr ? std::abs(layer->colour) : 7);
  } else if (entity.colour == dwg::colour_by_block) {
    style.colour = context.block_colour;
  } else {
    style.colour = usable_colour(entity.colour);
  }
  if (entity.linetype == dwg::linetype_by_layer) {
    style.linetype = {layer_reference.drawing, layer != nullptr ? layer->linetype : -1};
  } else if (entity.linetype == dwg::linetype_by_block) {
    style.linetype = context.block_linetype;
  } else {
    style.linetype = {context.drawing, entity.linetype};
  }
  if (context.highlight_colour >= 0) style.colour = context.highlight_colour;
  if (settings_.show_linetypes) style.pattern = pattern_of(style.linetype);
  return resolved;
}

const DashPattern* RenderPass::pattern_of(const LinetypeReference& linetype) {
  if (linetype.drawing == nullptr || linetype.index < 0 ||
      static_cast<std::size_t>(linetype.index) >= linetype.drawing->linetypes.size()) {
    return nullptr;
  }
  const auto key = std::make_pair(linetype.drawing, linetype.index);
  auto found = patterns_.find(key);
  if (found == patterns_.end()) {
    const dwg::Linetype& type = linetype.drawing->linetypes[static_cast<std::size_t>(linetype.index)];
    DashPattern pattern(type.dashes, drawing_.header.linetype_scale);
    std::optional<DashPattern> kept;
    if (!pattern.continuous()) kept = std::move(pattern);
    found = patterns_.emplace(key, std::move(kept)).first;
  }
  return found->second ? &*found->second : nullptr;
}

bool RenderPass::draw_entity(const dwg::EntityList& list, std::size_t position,
                             const BlockContext& context) {
  const dwg::Entity& entity = list.entities[position];
  if (entity.deleted()) return false;
  using T = dwg::EntityType;
  switch (entity.type) {
    case T::block: case T::end_block: case T::sequence_end: case T::vertex: return false;
    default: break;
  }
  const std::optional<EntityStyle> style = resolve(entity, context);
  if (!style) return false;
  if (!spend_budget()) return false;
  // Each type maps its own coordinates (object or world) onto the view.
  const Affine3& to_view = context.to_view;
  const dwg::Drawing& drawing = *context.drawing;
  auto object_view = [&] { return with_object_system(to_view, list, entity); };
  switch (entity.type) {
    case T::line: case T::line3d: draw_line(pen_, list, entity, *style, to_view); break;
    case T::point: draw_point(pen_, list, entity, *style, to_view, drawing_.header); break;
    case T::circle: draw_circle(pen_, list, entity, *style, to_view); break;
    case T::arc: draw_arc(pen_, list, entity, *style, to_view); break;
    case T::trace: case T::solid: draw_quad(pen_, list, entity, *style, to_view, settings_.fill_solids); break;
    case T::face3d: draw_face(pen_, list, entity, *style, to_view); break;
    case T::polyline: draw_polyline(pen_, list, entity, *style, to_view, settings_.fill_solids); break;
    case T::text:
      if (entity.index < list.texts.size()) {
        texts_.draw_text(pen_, list.texts[entity.index], entity.elevation, drawing, *style, object_view());
      }
      break;
    case T::attribute_definition:
      // Outside a block an attribute definition shows its tag; inside one
      // only a constant attribute shows (its value).
      if (entity.index < list.attribute_definitions.size()) {
        const dwg::AttributeDefinition& definition = list.attribute_definitions[entity.index];
        const bool invisible = (definition.flags & dwg::attribute_flag_invisible) != 0;
        if (invisible && !settings_.invisible_attributes) break;
        if (context.depth == 0) {
          dwg::TextData shown = definition.text;
          shown.value = definition.tag;
          texts_.draw_text(pen_, shown, entity.elevation, drawing, *style, object_view());
        } else if ((definition.flags & dwg::attribute_flag_constant) != 0) {
          texts_.draw_text(pen_, definition.text, entity.elevation, drawing, *style, object_view());
        }
      }
      break;
    case T::attribute:
      if (entity.index < list.attributes.size()) {
        const dwg::Attribute& attribute = list.attributes[entity.index];
        if ((attribute.flags & dwg::attribute_flag_invisible) == 0 || settings_.invisible_attributes) {
          texts_.draw_text(pen_, attribute.text, entity.elevation, drawing, *style, object_view());
        }
      }
      break;
    case T::shape: texts_.draw_shape(pen_, list, entity, drawing, *style, object_view()); break;
    case T::insert: draw_insert(list, position, entity, *style, context); break;
    case T::dimension: draw_dimension(list, entity, *style, context); break;
    case T::viewport:
      if (entity.index < list.viewports.size() && list.viewports[entity.index].id >= 2) {
        draw_viewport_frame(pen_, list.viewports[entity.index], *style, context.to_view);
      }
      break;
    default:
      ++result_.entities_skipped;  // a type this renderer does not know
      return false;
  }
  return true;
}

void RenderPass::draw_insert(const dwg::EntityList& list, std::size_t position,
                             const dwg::Entity& entity, const EntityStyle& style,
                             const BlockContext& context) {
  if (entity.index >= list.inserts.size()) {
    ++result_.entities_skipped;
    return;
  }
  const dwg::Insert& insert = list.inserts[entity.index];
  const Affine3 ocs = object_to_world(list.extrusion_of(entity));
  const dwg::Drawing& drawing = *context.drawing;
  const bool known = insert.block >= 0 && static_cast<std::size_t>(insert.block) < drawing.blocks.size();
  if (known) {
    const dwg::Block& block = drawing.blocks[static_cast<std::size_t>(insert.block)];
    const int columns = std::max<int>(1, insert.columns);
    const int rows = std::max<int>(1, insert.rows);
    const Vector3 base = to_vector(block.base);
    // Copies wholly outside the view are left out (not while measuring).
    const BlockBox* box = nullptr;
    if (block_boxes_ != nullptr && pen_.step() > 0.0) {
      box = &block_box(drawing, insert.block);
      if (!box->known) box = nullptr;
    }
    const InsertPlacement parts = insert_placement(insert, entity.elevation, base);
    const Affine3 placing = ocs * parts.placing;
    const Affine3 first_copy = placing * parts.sizing;
    const Affine3 view_placing = context.to_view * placing;
    const Affine3 first_copy_in_view = view_placing * parts.sizing;
    for (int row = 0; row < rows && !result_.budget_exhausted; ++row) {
      for (int column = 0; column < columns; ++column) {
        // Every copy costs, so that a huge array of an empty block ends too.
        if ((row > 0 || column > 0) && !spend_budget()) break;
        const Vector3 offset{column * insert.column_spacing, row * insert.row_spacing, 0.0};
        if (box != nullptr && box_outside_view(*box, shifted(first_copy_in_view, view_placing, offset))) continue;
        draw_block(insert.block, shifted(first_copy, placing, offset), style, context);
      }
    }
  } else {
    ++result_.entities_skipped;
  }
  // The attributes follow the insert, placed already.
  const std::size_t count = std::min<std::size_t>(insert.attribute_count, list.entities.size() - position - 1);
  BlockContext attributes = context;
  attributes.block_colour = style.colour;
  attributes.block_linetype = style.linetype;
  // A marked block's attributes are part of its picture.
  if (known && drawing.blocks[static_cast<std::size_t>(insert.block)].display_mark) {
    attributes.highlight_colour = kMarkedBlockColour;
  }
  for (std::size_t i = 1; i <= count && !result_.budget_exhausted; ++i) {
    const dwg::Entity& attribute = list.entities[position + i];
    if (attribute.type != dwg::EntityType::attribute) continue;
    draw_entity(list, position + i, attributes);
  }
}

const BlockBox& RenderPass::block_box(const dwg::Drawing& drawing, int block_index) {
  const auto key = std::make_pair(&drawing, block_index);
  auto found = block_boxes_->find(key);
  if (found != block_boxes_->end()) return found->second;
  BlockBox box;
  // Two measuring passes over the definition: one for x and y, one that
  // lays z along x.
  RenderLimits limits = limits_;
  limits.entity_budget = 100'000;
  EntityStyle style;
  BlockContext context;
  context.drawing = &drawing;
  Affine3 z_as_x;
  z_as_x.m[0][0] = 0.0;
  z_as_x.m[0][2] = 1.0;
  z_as_x.m[1][1] = 0.0;
  Bounds2 flat;
  Bounds2 depth;
  bool complete = true;
  // Whatever may be shown later counts: invisible attributes too.
  DisplaySettings everything = settings_;
  everything.invisible_attributes = true;
  for (int pass = 0; pass < 2; ++pass) {
    BoundsDevice bounds;
    RenderPass measure(drawing_, fonts_, everything, external_references_, limits, bounds, extent_, nullptr);
    measure.ignore_visibility_ = true;
    context.to_view = pass == 0 ? Affine3::identity() : z_as_x;
    measure.draw_block(block_index, Affine3::identity(), style, context);
    complete = complete && !measure.result().budget_exhausted && measure.result().entities_skipped == 0;
    (pass == 0 ? flat : depth) = bounds.bounds();
  }
  box.known = complete;
  box.empty = flat.empty();
  if (!box.empty) {
    // Room for fonts that differ between draws (true fonts on or off).
    const double pad_x = 0.25 * flat.width() + 1e-9;
    const double pad_y = 0.25 * flat.height() + 1e-9;
    const double pad_z = 0.25 * depth.width() + 1e-9;
    box.low = {flat.xmin - pad_x, flat.ymin - pad_y, depth.empty() ? 0.0 : depth.xmin - pad_z};
    box.high = {flat.xmax + pad_x, flat.ymax + pad_y, depth.empty() ? 0.0 : depth.xmax + pad_z};
  }
  return block_boxes_->emplace(key, box).first->second;
}

bool RenderPass::box_outside_view(const BlockBox& box, const Affine3& to_view) const {
  if (box.empty) return true;
  const Vector3 centre = (box.low + box.high) * 0.5;
  const Vector3 half = (box.high - box.low) * 0.5;
  const Vector2 c = to_view.apply_xy(centre);
  const double reach_x = std::abs(to_view.m[0][0]) * half.x + std::abs(to_view.m[0][1]) * half.y +
                         std::abs(to_view.m[0][2]) * half.z;
  const double reach_y = std::abs(to_view.m[1][0]) * half.x + std::abs(to_view.m[1][1]) * half.y +
                         std::abs(to_view.m[1][2]) * half.z;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(reach_x) || !std::isfinite(reach_y)) {
    return false;
  }
  return c.x + reach_x < extent_.xmin || c.x - reach_x > extent_.xmin + extent_.width ||
         c.y + reach_y < extent_.ymin || c.y - reach_y > extent_.ymin + extent_.height;
}

void RenderPass::draw_dimension(const dwg::EntityList& list, const dwg::Entity& entity,
                                const EntityStyle& style, const BlockContext& context) {
  if (entity.index >= list.dimensions.size()) {
    ++result_.entities_skipped;
    return;
  }
  const dwg::Dimension& dimension = list.dimensions[entity.index];
  const dwg::Drawing& drawing = *context.drawing;
  if (dimension.block < 0 || static_cast<std::size_t>(dimension.block) >= drawing.blocks.size()) {
    ++result_.entities_skipped;
    return;
  }
  // The picture block holds the finished dimension in drawing coordinates.
  const Vector3 base = to_vector(drawing.blocks[static_cast<std::size_t>(dimension.block)].base);
  draw_block(dimension.block, Affine3::translation(base * -1.0), style, context);
}

void RenderPass::draw_block(int block_index, const Affine3& placement,
                            const EntityStyle& style, const BlockContext& context) {
  const dwg::Drawing* drawing = context.drawing;
  const dwg::Block& block = drawing->blocks[static_cast<std::size_t>(block_index)];
  if (context.depth >= limits_.nesting_depth) {
    ++result_.entities_skipped;
    return;
  }
  const auto key = std::make_pair(drawing, block_index);
  if (std::find(active_blocks_.begin(), active_blocks_.end(), key) != active_blocks_.end()) {
    ++result_.entities_skipped;  // the block inserts itself
    return;
  }
  BlockContext inner;
  inner.drawing = drawing;
  inner.to_view = context.to_view * placement;
  inner.inherit_layer = true;
  inner.zero_layer = layer_zero_of(*drawing);
  inner.insert_layer = style.layer;
  inner.block_colour = style.colour;
  inner.block_linetype = style.linetype;
  inner.depth = context.depth + 1;
  inner.highlight_colour = block.display_mark ? kMarkedBlockColour : context.highlight_colour;

  const dwg::EntityList* entities = &block.entities;
  if ((block.flags & dwg::block_flag_external_reference) != 0) {
    const dwg::Drawing* referenced =
        external_references_ != nullptr && !block.xref_path.empty()
            ? external_references_->drawing(block.xref_path)
            : nullptr;
    if (referenced == nullptr) {
      ++result_.entities_skipped;
      return;
    }
    // The referenced drawing's model space, its insertion base at the
    // block's base point, with its own tables.
    inner.drawing = referenced;
    inner.zero_layer = layer_zero_of(*referenced);
    inner.to_view = inner.to_view * Affine3::translation(to_vector(block.base) -
                                                         to_vector(referenced->header.insertion_base));
    entities = &referenced->entities;
    const auto reference_key = std::make_pair(referenced, -1);
    if (std::find(active_blocks_.begin(), active_blocks_.end(), reference_key) != active_blocks_.end()) {
      ++result_.entities_skipped;
      return;
    }
    active_blocks_.push_back(key);
    active_blocks_.push_back(reference_key);
    draw_list(*entities, inner, false);
    active_blocks_.pop_back();
    active_blocks_.pop_back();
    return;
  }
  if (!block.defined) {
    ++result_.entities_skipped;
    return;
  }
  active_blocks_.push_back(key);
  draw_list(*entities, inner, std::nullopt);
  active_blocks_.pop_back();
}

}  // namespace tessary::drawing
