// The "Drawing Check-In" note dialog on the toolkit.
#pragma once

#include "db/store_ports.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::db {

class CheckInNoteForm final : public CheckInNoteDialog {
 public:
  // `toolkit` must outlive the form.
  explicit CheckInNoteForm(tk::Toolkit& toolkit) : toolkit_(toolkit) {}

  // A centred window of 513 x 255 pixels: the two-line edit of 2 x 50
  // characters labelled with the prompt, and OK and Cancel; Escape counts
  // as Cancel.
  NoteDialogResult run(std::string_view prompt, std::string& first_line,
                       std::string& second_line) override;

 private:
  tk::Toolkit& toolkit_;
};

// Message boxes of the store, centred, on the toolkit.
class ToolkitStoreMessages final : public StoreMessages {
 public:
  explicit ToolkitStoreMessages(tk::Toolkit& toolkit) : toolkit_(toolkit) {}
  void show_message(std::string_view title, std::string_view text) override {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, title, text);
  }

 private:
  tk::Toolkit& toolkit_;
};

}  // namespace tessary::db
