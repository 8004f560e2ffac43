#include "shell/method_selection.h"

#include <cstdio>
#include <vector>

namespace tessary::shell {
namespace {

enum class MethodButton : int { replace = 0, block = 1, xref = 2, cancel = 3 };

constexpr std::size_t kCheckoutNameLength = 8;
constexpr char kInvalidDrawing[] = "*INVALID";

const std::vector<tk::BoxButton>& method_buttons() {
  static const std::vector<tk::BoxButton> buttons = {
      {"Replace", 'R'}, {" Block ", 'B'}, {" Xref  ", 'X'}, {"Cancel ", 'C'}};
  return buttons;
}

const char* answer_word(int chosen) {
  switch (chosen) {
    case static_cast<int>(MethodButton::replace):
      return "replace";
    case static_cast<int>(MethodButton::block):
      return "block";
    case static_cast<int>(MethodButton::xref):
      return "xref";
    default:
      return "cancel";
  }
}

// Replace: "REPLACE" + "QUIT" when AutoCAD has no drawing of ours open,
// otherwise " SAVE" or " QUIT" by the answer to the question.
std::string replace_line(AlertBox& alert, HandOffStorePort& store) {
  const std::optional<std::string> open_drawing = store.last_checkout_drawing();
  if (!names_a_drawing(open_drawing)) return "REPLACEQUIT";
  const std::string name = open_drawing->substr(0, kCheckoutNameLength);
  char first_line[64];
  std::snprintf(first_line, sizeof first_line, "You are about to replace drawing %s in",
                name.c_str());
  const AlertAnswer answer = alert.ask(first_line, "AutoCAD.  Save changes to this drawing ?");
  return answer == AlertAnswer::yes ? "REPLACE SAVE" : "REPLACE QUIT";
}

}  // namespace

bool names_a_drawing(const std::optional<std::string>& last_checkout_drawing) {
  return last_checkout_drawing.has_value() &&
         std::string_view(*last_checkout_drawing).substr(0, sizeof kInvalidDrawing - 1) !=
             kInvalidDrawing;
}

std::optional<MethodChoice> choose_method(tk::Toolkit& toolkit, AlertBox& alert,
                                          HandOffStorePort& store, std::string_view drawing_name) {
  const std::vector<std::string> lines = {"You are about to return to the AutoCAD editor with ",
                                          std::string(drawing_name),
                                          "Do you want to REPLACE the current AutoCAD drawing, ",
                                          "use this drawing as a BLOCK or an XREF (ACAD v11) ? "};
  const int chosen = toolkit.tk_button_box(kMethodSelectionTitle, lines, method_buttons(),
                                           kMethodSelectionX, kMethodSelectionY);
  std::vector<std::string> fields = {kMethodSelectionTitle, answer_word(chosen)};
  fields.insert(fields.end(), lines.begin(), lines.end());
  toolkit.tk_transcript("method", fields);

  switch (chosen) {
    case static_cast<int>(MethodButton::replace):
      return MethodChoice{HandOffMethod::replace, replace_line(alert, store)};
    case static_cast<int>(MethodButton::block):
      return MethodChoice{HandOffMethod::block, "BLOCK"};
    case static_cast<int>(MethodButton::xref):
      return MethodChoice{HandOffMethod::xref, "XREF"};
    default:
      return std::nullopt;
  }
}

}  // namespace tessary::shell
