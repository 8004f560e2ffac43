// How a drawing goes back into the AutoCAD editor in ACAD mode: the Method
// Selection box (Replace, Block, Xref, Cancel) and, for Replace, whether
// AutoCAD saves the drawing it has open. Only Replace checks drawings in
// and out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/alert_box.h"
#include "shell/hand_off_ports.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::shell {

enum class HandOffMethod { replace, block, xref };

inline constexpr char kMethodSelectionTitle[] = "Method Selection            ";
inline constexpr int kMethodSelectionX = 10;
inline constexpr int kMethodSelectionY = 20;
// The method line of every MAIN-mode hand-off.
inline constexpr char kReplaceQuitLine[] = "REPLACE QUIT";

struct MethodChoice {
  HandOffMethod method = HandOffMethod::replace;
  std::string line;  // line 19 of the hand-off file
};

// False when the check-out file names no drawing: there is none, or its
// name begins with "*INVALID".
bool names_a_drawing(const std::optional<std::string>& last_checkout_drawing);

// Shows the Method Selection box at (10, 20) for `drawing_name` and, for
// Replace with a drawing named in the check-out file, asks in the Alert box
// whether AutoCAD saves it. std::nullopt after Cancel or Escape.
std::optional<MethodChoice> choose_method(tk::Toolkit& toolkit, AlertBox& alert,
                                          HandOffStorePort& store, std::string_view drawing_name);

}  // namespace tessary::shell
