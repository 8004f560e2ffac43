#include "shell/message_texts.h"

#include <gtest/gtest.h>

#include "shell/program_abort.h"

namespace tessary::shell {
namespace {

TEST(MessageLookup, TableAndOutOfRange) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "Undefined String  "},
      {11, "Undefined String  "},
      {-1, "Undefined String  "},
      {-2147483647, "Undefined String  "},
      {1, "Error:"},
      {5, "Message:"},
      {6, "Window not available."},
      {8, "Program started from DOS so this\nfunction is not available."},
      {10, "Could not determine which drawing to use."},
  };
  for (const auto& [index, text] : cases) EXPECT_EQ(message_lookup(index), text) << index;
  EXPECT_EQ(message_lookup(MessageText::no_record_for_item), "No record exists for this item.");
}

TEST(ProgramAbortExitCode, ZeroBecomes255) {
  EXPECT_EQ(abort_exit_code(0), 255);
  EXPECT_EQ(abort_exit_code(1), 1);
  EXPECT_EQ(abort_exit_code(-1), 255);
}

}  // namespace
}  // namespace tessary::shell
