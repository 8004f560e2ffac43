#include "tools/dwg_info/drawing_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

namespace tessary::dwg_info {
namespace {

// The character sets of the drawing code page numbers, as the C library's
// converter names them (the numbers as the DXF writer names them).
constexpr std::array<const char*, 43> charset_names{
    "CP437",     "ASCII",      "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5",
    "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9", "CP437",      "CP850",      "CP852",
    "CP855",     "CP857",      "CP860",      "CP861",      "CP863",      "CP864",      "CP865",
    "CP869",     "CP932",      "MACINTOSH",  "BIG5",       "EUC-KR",     "JOHAB",      "CP866",
    "CP1250",    "CP1251",     "CP1252",     "GB2312",     "CP1253",     "CP1254",     "CP1255",
    "CP1256",    "CP1257",     "CP874",      "CP932",      "CP936",      "CP949",      "CP950",
    "JOHAB",
};

struct ConverterCloser {
  void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

}  // namespace

std::string drawing_text_to_utf8(std::string_view text, std::uint16_t code_page) {
  bool plain = true;
  for (unsigned char c : text) plain = plain && c < 0x80;
  if (plain) return std::string(text);
  const char* charset = code_page < charset_names.size() ? charset_names[code_page] : charset_names[0];
  iconv_t opened = iconv_open("UTF-8", charset);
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
