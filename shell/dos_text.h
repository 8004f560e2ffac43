// Text files as DOS stations read and write them: written with CR LF line
// ends; read the way DOS text mode reads them, where CR LF is one newline
// character and a Ctrl-Z ends the text.
#pragma once

#include <string>
#include <string_view>

namespace tessary::shell {

inline constexpr char kDosEndOfText = '\x1A';

// Raw file bytes as a text-mode read sees them.
std::string read_as_dos_text(std::string_view raw_bytes);

// Text with "\n" line ends turned into the bytes a DOS text-mode write makes.
std::string write_as_dos_text(std::string_view text);

}  // namespace tessary::shell
