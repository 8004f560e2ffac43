#include "view/display_module/drawing/renderer.h"

#include <algorithm>

#include "view/display_module/drawing/bounds_device.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/render_pass.h"

namespace tessary::drawing {

ExternalReferenceFiles::ExternalReferenceFiles(std::filesystem::path drawing_directory,
                                               const platform::DosPaths* paths,
                                               bool allow_release_11)
    : drawing_directory_(std::move(drawing_directory)),
      paths_(paths),
      allow_release_11_(allow_release_11) {}

const dwg::Drawing* ExternalReferenceFiles::drawing(const std::string& xref_path) {
  auto found = loaded_.find(xref_path);
  if (found != loaded_.end()) return found->second.get();
  std::unique_ptr<dwg::Drawing> drawing;
  // The referenced file's name, with ".dwg" when the path has no extension.
  std::string name = xref_path;
  const std::size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.find('.') == std::string::npos) name += ".dwg";
  std::vector<std::filesystem::path> candidates;
  if (!drawing_directory_.empty()) {
    if (auto beside = find_file_ignoring_case(drawing_directory_, name)) candidates.push_back(*beside);
  }
  if (paths_ != nullptr) {
    std::string dos = xref_path;
    const std::string tail = dos.substr(slash == std::string::npos ? 0 : slash + 1);
    if (tail.find('.') == std::string::npos) dos += ".DWG";
    const platform::ResolvedPath resolved = paths_->resolve_existing(dos);
    if (resolved.ok()) candidates.push_back(resolved.host);
  }
  dwg::ReadOptions options;
  options.allow_release_11 = allow_release_11_;
  for (const std::filesystem::path& candidate : candidates) {
    dwg::ReadResult result = dwg::read_drawing_file(candidate, options);
    if (result.ok()) {
      drawing = std::make_unique<dwg::Drawing>(std::move(*result.drawing));
      break;
    }
  }
  return loaded_.emplace(xref_path, std::move(drawing)).first->second.get();
}

Renderer::Renderer(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
                   ExternalReferences* external_references, RenderLimits limits)
    : drawing_(drawing),
      fonts_(fonts),
      settings_(settings),
      external_references_(external_references),
      limits_(limits) {}

bool Renderer::shows_paper_space() const {
  if (drawing_.header.tile_mode != 0) return false;
  const auto& entities = drawing_.entities.entities;
  return std::any_of(entities.begin(), entities.end(),
                     [](const dwg::Entity& e) { return e.paper_space() && !e.deleted(); });
}

Vector3 Renderer::header_direction() const {
  if (shows_paper_space()) return {0, 0, 1};
  const dwg::Point3& d = drawing_.header.view_direction;
  return {d.x, d.y, d.z};
}

RenderResult Renderer::draw(RenderDevice& device, const ViewProjection& projection,
                            const ViewExtent& extent) {
  device.set_view_extent(extent);
  RenderPass pass(drawing_, fonts_, settings_, external_references_, limits_, device, extent, &block_boxes_);
  const Affine3 to_view = projection.as_affine();
  if (shows_paper_space()) {
    pass.draw_space(true, to_view);
    pass.draw_viewports(to_view);
  } else {
    pass.draw_space(false, to_view);
  }
  return pass.result();
}

Bounds2 Renderer::drawn_bounds(const ViewProjection& projection) {
  BoundsDevice device;
  draw(device, projection, ViewExtent{});
  return device.bounds();
}

}  // namespace tessary::drawing
