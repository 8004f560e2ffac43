// The AutoCAD hand-off: Exit > " Use drawing... " or a click on the AutoCAD
// icon. The user picks a source (the FV window, a drawing window or the
// Record window); the program writes the hand-off file, checks the drawing
// out when it replaces AutoCAD's drawing, and ends, leaving AutoCAD to take
// the drawing. In MAIN mode it also types AutoCAD's main-menu answer into
// the keyboard buffer. In DOS mode the hand-off is refused.
#pragma once

#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "platform/keyboard_buffer.h"
#include "shell/alert_box.h"
#include "shell/hand_off_file.h"
#include "shell/hand_off_ports.h"
#include "shell/method_selection.h"
#include "shell/plot_resident_reset.h"
#include "shell/settings.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"

namespace tessary::shell {

inline constexpr char kMainModeListTitle[] = "Start AutoCAD with...";
inline constexpr char kAcadModeListTitle[] = "Return to AutoCAD with...";
inline constexpr int kSourceListRows = 5;
inline constexpr int kSourceListItemWidth = 15;
inline constexpr int kSourceListEntryWidth = 14;

// Everything the hand-off works with; each must outlive the hand-off.
struct HandOffParts {
  tk::Toolkit& toolkit;
  const platform::DosPaths& paths;
  const Settings& settings;
  WindowSlotTable& slots;
  const Station& station;
  StartMode mode;
  AlertBox& alert;
  PlotResidentReset& plot_reset;
  TablesPort& tables;
  HandOffStorePort& store;
  // Typed into in MAIN mode and handed over to the environment at the end.
  platform::KeyboardBuffer& keyboard;
};

// What a written hand-off file says about the drawing.
struct WrittenHandOff {
  DrawingFileState file_state = DrawingFileState::missing;
  std::string full_file_name;
  MethodChoice method;
};

class HandOff final : public HandOffPort {
 public:
  explicit HandOff(HandOffParts parts) : parts_(parts) {}
  HandOff(const HandOff&) = delete;
  HandOff& operator=(const HandOff&) = delete;

  // Returns when refused or cancelled; a completed hand-off ends the program
  // with "Thank you for using Tessary." and code 0.
  void run() override;

  // Writes the hand-off file for `record`, asking for the method in ACAD
  // mode and for the comment. std::nullopt when the user cancelled the
  // Method Selection (the lines written so far stay) or the file could not
  // be written (reported).
  std::optional<WrittenHandOff> write_hand_off_file(const HandOffRecord& record);

  // The source list entry preselected by the topmost visible window.
  SourceTitle preselected_source() const;
  // The method of the last attempt.
  HandOffMethod method() const { return method_; }

 private:
  std::optional<SourceTitle> choose_source();
  [[noreturn]] void end_program();
  void warn(std::string_view text);

  HandOffParts parts_;
  HandOffMethod method_ = HandOffMethod::replace;
};

}  // namespace tessary::shell
