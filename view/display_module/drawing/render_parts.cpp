// A large space drawn onto the screen in parts on threads of their own.
// Each part is drawn onto a surface of its own, cleared to the background;
// nothing is ever drawn in the background colour, so a part's pixels that
// differ from it are exactly what the part set, and laying the parts over
// the screen in order gives what one walk over the whole list gives.
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/render_pass.h"
#include "view/display_module/drawing/screen_device.h"

namespace tessary::drawing {
namespace {

constexpr std::size_t kMostParts = 4;
// A path with a dash pattern never gives more than this many dashes; a part
// drawn with a fuller budget than the single walk would have had left gives
// the same dashes while the walk never came this close to the budget.
constexpr std::size_t kMostDashesPerPath = 20000;

// Entities whose drawing reads only the drawing, the settings and fonts
// looked up beforehand: no blocks, external references or shape files.
bool plain_entities_only(const dwg::EntityList& list) {
  using T = dwg::EntityType;
  return std::all_of(list.entities.begin(), list.entities.end(), [](const dwg::Entity& e) {
    switch (e.type) {
      case T::line: case T::line3d: case T::point: case T::circle: case T::arc: case T::trace:
      case T::solid: case T::face3d: case T::polyline: case T::text: case T::attribute_definition:
      case T::viewport: case T::block: case T::end_block: case T::sequence_end: case T::vertex:
        return true;
      default:
        return e.deleted();
    }
  });
}

struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::unique_ptr<gfx::ScreenSurface> surface;
  RenderResult result;
  int last_colour = -1;
  bool failed = false;
};

}  // namespace

bool RenderPass::draw_list_in_parts(const dwg::EntityList& list, const BlockContext& context,
                                    bool paper_space) {
  if (screen_ == nullptr || device_ != screen_ || limits_.entities_per_thread == 0) return false;
  if (result_.entities_drawn != 0 || result_.outputs != 0 || result_.budget_exhausted) return false;
  const std::size_t count = list.entities.size();
  const std::size_t threads = std::min<std::size_t>(kMostParts, std::thread::hardware_concurrency());
  const std::size_t parts_wanted = std::min(threads, count / limits_.entities_per_thread);
  if (parts_wanted < 2 || !plain_entities_only(list)) return false;

  // The font library loads fonts on first use: every style the texts name
  // is looked up here, before the threads share it.
  std::array<bool, 256> named{};
  for (const dwg::TextData& text : list.texts) named[text.style] = true;
  for (const dwg::AttributeDefinition& definition : list.attribute_definitions) named[definition.text.style] = true;
  for (std::size_t style = 0; style < named.size(); ++style) {
    if (named[style]) fonts_for_style(*context.drawing, style);
  }

  gfx::ScreenSurface& screen = screen_->surface();
  const gfx::Rect area = screen_->area();
  std::vector<Part> parts(parts_wanted);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].begin = count * i / parts.size();
    parts[i].end = count * (i + 1) / parts.size();
  }
  auto draw_part = [&](Part& part) {
    try {
      part.surface = std::make_unique<gfx::ScreenSurface>(screen.width(), screen.height());
      part.surface->set_background_colour(screen.background_colour());
      part.surface->clear_rect(area);
      ScreenDevice device(*part.surface, area);
      device.set_view_extent(extent_);
      RenderPass pass(drawing_, fonts_, settings_, external_references_, limits_, device, extent_, nullptr);
      pass.style_fonts_ = style_fonts_;
      pass.draw_list_part(list, context, paper_space, part.begin, part.end);
      part.result = pass.result();
      part.last_colour = pass.current_colour_;
    } catch (const std::exception&) {
      part.failed = true;
    }
  };
  std::vector<std::thread> workers;
  try {
    for (std::size_t i = 1; i < parts.size(); ++i) workers.emplace_back(draw_part, std::ref(parts[i]));
  } catch (const std::exception&) {
    for (std::size_t i = workers.size() + 1; i < parts.size(); ++i) parts[i].failed = true;
  }
  draw_part(parts[0]);
  for (std::thread& worker : workers) worker.join();

  // Only when no budget came near its end is the result the single walk's.
  RenderResult total;
  for (const Part& part : parts) {
    if (part.failed || part.result.budget_exhausted) return false;
    total.entities_drawn += part.result.entities_drawn;
    total.entities_skipped += part.result.entities_skipped;
    total.outputs += part.result.outputs;
  }
  if (total.entities_drawn > limits_.entity_budget || total.outputs + kMostDashesPerPath > limits_.output_budget) {
    return false;
  }

  std::vector<std::uint8_t> pixels = screen.save_rect(area);
  const auto background = static_cast<std::uint8_t>(screen.background_colour());
  const std::size_t area_width = static_cast<std::size_t>(area.width());
  for (const Part& part : parts) {
    const std::span<const std::uint8_t> drawn = part.surface->pixels();
    for (int y = area.top; y < area.bottom; ++y) {
      const std::uint8_t* from = drawn.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width()) +
                                 static_cast<std::size_t>(area.left);
      std::uint8_t* to = pixels.data() + static_cast<std::size_t>(y - area.top) * area_width;
      for (std::size_t x = 0; x < area_width; ++x) {
        // A select rather than a branch, so that the row is taken whole.
        to[x] = from[x] != background ? from[x] : to[x];
      }
    }
  }
  screen.restore_rect(area, pixels);
  result_ = total;
  // The pen as the single walk leaves it.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part->last_colour >= 0) {
      set_colour(part->last_colour);
      break;
    }
  }
  return true;
}

}  // namespace tessary::drawing
