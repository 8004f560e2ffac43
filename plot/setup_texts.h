// How the setup dialogs show the record's numbers and read them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessary::plot {

// "%6.2f": paper sizes and the origin.
std::string length_text(double value);
// "%3.2f": the two ratio boxes.
std::string ratio_text(double value);
// "%3d": pen numbers and speeds.
std::string pen_text(int value);

// The number a typed text starts with (leading blanks skipped); 0 when it
// starts with none.
double number_in(std::string_view text);
// The whole part of that number, held inside the 16-bit range of the
// record's fields.
std::int16_t whole_part_in(std::string_view text);

}  // namespace tessary::plot
