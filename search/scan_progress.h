// The progress box of a scan and its abort question, as the scan driver
// sees them. The program shows the toolkit's box; da-ruve shows nothing.
#pragma once

namespace tessary::search {

class ScanProgress {
 public:
  virtual ~ScanProgress() = default;
  virtual void open() = 0;
  virtual void set_percent(int percent) = 0;
  // True while a key press or mouse click waits; take_input removes one.
  virtual bool input_pending() = 0;
  virtual void take_input() = 0;
  // Asks whether to abort the search: true for Yes.
  virtual bool confirm_abort() = 0;
  virtual void pause_ms(int duration_ms) = 0;
  virtual void close() = 0;
};

// No box, no input, no pauses.
class SilentProgress final : public ScanProgress {
 public:
  void open() override {}
  void set_percent(int) override {}
  bool input_pending() override { return false; }
  void take_input() override {}
  bool confirm_abort() override { return false; }
  void pause_ms(int) override {}
  void close() override {}
};

}  // namespace tessary::search
