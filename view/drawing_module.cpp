#include "view/drawing_module.h"

#include <algorithm>

#include "view/display_module/dwg/dwg_reader.h"
#include "view/drawing_event_loop.h"

namespace tessary::view {
namespace {

std::filesystem::path directory_of(const std::filesystem::path& host) {
  const std::filesystem::path parent = host.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

DrawingModule::DrawingModule(tk::Toolkit& toolkit, const platform::DosPaths& paths,
                             const std::string& font_path)
    : toolkit_(toolkit),
      paths_(paths),
      font_path_(font_path),
      fonts_(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths)) {}

void DrawingModule::initialise() { open_.clear(); }

OpenDrawing* DrawingModule::find(tk::WindowHandle window) {
  for (const auto& open : open_) {
    if (open->window == window) return open.get();
  }
  return nullptr;
}

void DrawingModule::close_drawing(tk::WindowHandle window) {
  std::erase_if(open_, [window](const auto& open) { return open->window == window; });
}

void DrawingModule::close_drawings_except(const std::vector<tk::WindowHandle>& windows) {
  std::erase_if(open_, [&](const auto& open) {
    return std::find(windows.begin(), windows.end(), open->window) == windows.end();
  });
}

int DrawingModule::open_drawing(const std::string& dos_path, const std::filesystem::path& file, tk::WindowHandle window,
                                tk::Menu& bar, const MenuDescriptor& descriptor) {
  close_drawing(window);
  auto error_box = [&](std::string_view text) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, dwg::error_box_title, text);
    return 1;
  };
  if (static_cast<int>(open_.size()) >= kOpenDrawingCapacity) return error_box(kTooManyDrawingsText);
  dwg::ReadOptions options;
  options.allow_release_11 = settings_.allow_release_11;
  dwg::ReadResult read = dwg::read_drawing_file(file, options);
  if (!read.ok()) {
    return error_box(!read.error_text.empty() ? std::string_view(read.error_text)
                     : read.error == dwg::ReadError::cannot_open ? dwg::cannot_open_text
                                                                 : dwg::not_displayable_text);
  }
  auto open = std::make_unique<OpenDrawing>();
  open->window = window;
  open->dos_path = dos_path;
  open->drawing = std::make_unique<dwg::Drawing>(std::move(*read.drawing));
  open->references = std::make_unique<drawing::ExternalReferenceFiles>(
      directory_of(file), &paths_, settings_.allow_release_11);
  const gfx::Rect area = toolkit_.tk_window_rect(window, tk::WindowPart::drawing_area);
  open->view = std::make_unique<drawing::DrawingView>(*open->drawing, fonts_, settings_, open->references.get(),
                                                      std::max(1, area.width()), std::max(1, area.height()));
  open->bar = &bar;
  open->descriptor = &descriptor;
  open_.push_back(std::move(open));
  return 0;
}

int DrawingModule::run_window(tk::WindowHandle window, int first_command) {
  OpenDrawing* open = find(window);
  if (open == nullptr) return 1;
  DrawingEventLoop loop(toolkit_, *open, settings_, font_path_, help_, plot_);
  const LoopEnd end = loop.run(first_command);
  if (end.closed) {
    close_drawing(window);
    toolkit_.tk_window_hide(window);
  }
  return end.redraw_failed ? 1 : 0;
}

std::optional<drawing::Vector3> DrawingModule::view_point(tk::WindowHandle window) {
  OpenDrawing* open = find(window);
  if (open == nullptr) return std::nullopt;
  return open->view->view_point();
}

void DrawingModule::set_view_point(tk::WindowHandle window, drawing::Vector3 direction) {
  if (OpenDrawing* open = find(window)) open->view->set_view_point(direction);
}

}  // namespace tessary::view
