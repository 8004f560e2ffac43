#include "view/display_module/dwg/dxf_groups.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessary::dwg {
namespace {

void append_right_aligned(std::string& out, long value, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const int length = static_cast<int>(result.ptr - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(digits, result.ptr);
}

}  // namespace

void DxfGroups::code(int code) {
  append_right_aligned(out_, code, 3);
  out_ += '\n';
}

void DxfGroups::text(int code, std::string_view value) {
  this->code(code);
  const auto is_control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
  if (std::none_of(value.begin(), value.end(), is_control)) {
    out_ += value;
    out_ += '\n';
    return;
  }
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      out_ += '^';
      out_ += static_cast<char>(byte + 0x40);
    } else {
      out_ += c;
    }
  }
  out_ += '\n';
}

void DxfGroups::integer(int code, long value) {
  this->code(code);
  append_right_aligned(out_, value, 6);
  out_ += '\n';
}

void DxfGroups::real(int code, double value) {
  this->code(code);
  if (!std::isfinite(value)) value = 0.0;
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const std::string_view written(digits, static_cast<std::size_t>(result.ptr - digits));
  out_ += written;
  if (written.find_first_of(".e") == std::string_view::npos) out_ += ".0";
  out_ += '\n';
}

void DxfGroups::point(int code, Point2 point) {
  real(code, point.x);
  real(code + 10, point.y);
}

void DxfGroups::point(int code, Point2 point, double z) {
  real(code, point.x);
  real(code + 10, point.y);
  real(code + 20, z);
}

void DxfGroups::point(int code, Point3 point) {
  real(code, point.x);
  real(code + 10, point.y);
  real(code + 20, point.z);
}

}  // namespace tessary::dwg
