#include "tools/dwg_info/drawing_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

#include "view/display_module/dwg/dxf_names.h"

namespace tessary::dwg_info {
namespace {

// The C library converter's name of a drawing code page, from the name the
// DXF header gives it ("DOS850" is "CP850", "ANSI_1252" is "CP1252",
// "ISO8859-1" is "ISO-8859-1"; "MACINTOSH", "BIG5", "GB2312" as they are).
std::string charset_name(std::uint16_t code_page) {
  std::string name(dwg::dxf_code_page_name(code_page));
  if (name.rfind("DOS", 0) == 0) return "CP" + name.substr(3);
  if (name.rfind("ANSI_", 0) == 0) return "CP" + name.substr(5);
  if (name.rfind("ISO8859-", 0) == 0) return "ISO-8859-" + name.substr(8);
  if (name == "KSC5601") return "EUC-KR";
  return name;
}

struct ConverterCloser {
  void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

}  // namespace

std::string drawing_text_to_utf8(std::string_view text, std::uint16_t code_page) {
  bool plain = true;
  for (unsigned char c : text) plain = plain && c < 0x80;
  if (plain) return std::string(text);
  iconv_t opened = iconv_open("UTF-8", charset_name(code_page).c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) opened = iconv_open("UTF-8", "CP437");
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  const std::unique_ptr<void, ConverterCloser> converter(opened);
  std::string out;
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  while (in_left > 0) {
    std::array<char, 256> buffer{};
    char* put = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t done = iconv(opened, &in, &in_left, &put, &out_left);
    out.append(buffer.data(), static_cast<std::size_t>(put - buffer.data()));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // a byte the code page does not define
      ++in;
      --in_left;
      iconv(opened, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace tessary::dwg_info
