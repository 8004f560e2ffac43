#include "shell/plot_resident_reset.h"

namespace tessary::shell {

void PlotResidentReset::reset() {
  if (running_ || last_checkout_ == nullptr) return;
  running_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{running_};
  if (const std::optional<std::string> directory = last_checkout_->last_checkout_directory()) {
    resident_.set_plot_mask(*directory);
  }
}

}  // namespace tessary::shell
