#include "shell/ui_toolkit/backend/backend.h"

namespace tessary::tk {
namespace {

// Set once at start-up by the window backend, before the toolkit starts.
WindowBackendFactory& registered_factory() {
  static WindowBackendFactory factory = nullptr;
  return factory;
}

}  // namespace

void set_window_backend_factory(WindowBackendFactory factory) { registered_factory() = factory; }

WindowBackendFactory window_backend_factory() { return registered_factory(); }

}  // namespace tessary::tk
