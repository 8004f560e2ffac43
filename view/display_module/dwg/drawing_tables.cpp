#include "view/display_module/dwg/drawing_tables.h"

#include <cctype>
#include <limits>

namespace tessary::dwg {
namespace {

constexpr std::int16_t default_layer_colour = 7;

bool frozen(const Layer& layer) { return (layer.flags & layer_flag_frozen) != 0; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool layer_shown(const Layer& layer) { return layer.colour >= 0 && (!frozen(layer) || layer.display_thaw); }

void switch_layer(Layer& layer, LayerSwitch state) {
  const bool shown = layer_shown(layer);
  if (state == LayerSwitch::off) {
    if (!shown) return;
    if (frozen(layer)) {
      layer.display_thaw = false;
    } else if (layer.colour == 0) {
      // Colour 0 has no negative; the layer is switched off with the
      // default colour so that it does not stay visible.
      layer.colour = -default_layer_colour;
    } else {
      layer.colour = static_cast<std::int16_t>(-layer.colour);
    }
    return;
  }
  if (shown) return;
  if (layer.colour < 0) {
    layer.colour = layer.colour == std::numeric_limits<std::int16_t>::min()
                       ? std::numeric_limits<std::int16_t>::max()
                       : static_cast<std::int16_t>(-layer.colour);
  }
  if (frozen(layer)) layer.display_thaw = true;
}

bool layer_listable(const Layer& layer) {
  return (layer.flags & (table_flag_xref_dependent | table_flag_deleted)) == 0;
}

bool block_listable(const Block& block) { return (block.flags & table_flag_deleted) == 0; }

bool is_external_reference(const Block& block) {
  return (block.flags & block_flag_external_reference) != 0 && (block.flags & table_flag_deleted) == 0;
}

std::vector<const View*> named_views(const Drawing& drawing) {
  std::vector<const View*> views;
  for (const View& view : drawing.views)
    if ((view.flags & table_flag_deleted) == 0) views.push_back(&view);
  return views;
}

std::optional<View> find_named_view(const Drawing& drawing, std::string_view name) {
  for (const View* view : named_views(drawing))
    if (same_name(view->name, name)) return *view;
  return std::nullopt;
}

}  // namespace tessary::dwg
