// What one draw may spend, and what it did: the renderer's budgets against
// hostile drawings and its account of a pass.
#pragma once

#include <cstddef>

namespace tessary::drawing {

struct RenderLimits {
  // Entities drawn in one pass, counting every copy an insert or an array
  // makes; the rest of a hostile drawing is left out.
  std::size_t entity_budget = 20'000'000;
  // Nesting of inserts (and external references) followed.
  int nesting_depth = 24;
  // Segments and areas given to the device in one pass, dashes included, so
  // that hostile curves, patterns or texts cannot keep a draw going.
  std::size_t output_budget = 200'000'000;
};

struct RenderResult {
  std::size_t entities_drawn = 0;
  std::size_t entities_skipped = 0;  // unknown, missing block, cycle, depth
  std::size_t outputs = 0;           // segments and areas given to the device
  bool budget_exhausted = false;     // the entity or output budget ran out
};

}  // namespace tessary::drawing
