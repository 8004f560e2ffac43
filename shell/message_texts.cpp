#include "shell/message_texts.h"

#include <array>

namespace tessary::shell {
namespace {

constexpr std::array<std::string_view, kMessageTextCount> kMessageTexts = {
    "Undefined String  ",
    "Error:",
    "Warning:",
    "Internal:",
    "Information:",
    "Message:",
    "Window not available.",
    "Menu choice invalid.",
    "Program started from DOS so this\nfunction is not available.",
    "No record exists for this item.",
    "Could not determine which drawing to use.",
};

}  // namespace

std::string_view message_lookup(int index) {
  if (index < 1 || index >= kMessageTextCount) return kMessageTexts[0];
  return kMessageTexts[static_cast<std::size_t>(index)];
}

std::string_view message_lookup(MessageText entry) {
  return message_lookup(static_cast<int>(entry));
}

}  // namespace tessary::shell
