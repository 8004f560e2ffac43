// The drawing tables as the drawing windows use them: layers switched on
// and off, blocks and external references with the display mark, named
// views.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// A layer is shown when its colour number is not negative and it is not
// frozen, or frozen but carrying the display thaw mark.
bool layer_shown(const Layer& layer);

enum class LayerSwitch { off, on };

// Switching a shown layer off negates its colour number, or, for a frozen
// layer, removes its thaw mark; switching a hidden layer on makes its
// colour number positive and, for a frozen layer, sets the thaw mark.
// Switching a layer to the state it is in changes nothing.
void switch_layer(Layer& layer, LayerSwitch state);

// Entries the lists may show: layers that are neither deleted nor from an
// external reference; blocks that are not deleted; external references
// (blocks with flag 0x04) that are not deleted.
bool layer_listable(const Layer& layer);
bool block_listable(const Block& block);
bool is_external_reference(const Block& block);

// The named views of the drawing (deleted records left out), in table
// order.
std::vector<const View*> named_views(const Drawing& drawing);
// The named view called `name` (compared without regard to case).
std::optional<View> find_named_view(const Drawing& drawing, std::string_view name);

}  // namespace tessary::dwg
