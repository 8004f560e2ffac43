// One drawing that the display module holds open for a window: the model
// read from its file, the external references found beside it, and the view
// that the window's commands change. The model is owned here and never
// moves, so the view and the table lists can keep references to it; the
// lists' marks (layers switched off, blocks and references marked) live in
// this model and last as long as the drawing is open.
#pragma once

#include <memory>
#include <string>

#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/window_handle.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/drawing_menus.h"

namespace tessary::view {

struct OpenDrawing {
  tk::WindowHandle window = tk::kNoWindow;
  std::string dos_path;            // the file it was read from
  std::unique_ptr<dwg::Drawing> drawing;
  std::unique_ptr<drawing::ExternalReferenceFiles> references;
  std::unique_ptr<drawing::DrawingView> view;
  tk::Menu* bar = nullptr;                     // the window's menu bar
  const MenuDescriptor* descriptor = nullptr;  // its dispatch table
};

}  // namespace tessary::view
