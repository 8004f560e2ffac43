#include "db/table_library/key_expression.h"

#include <cctype>
#include <cstring>

namespace tessary::dbase {

namespace {

bool same_name(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(left[i])) != std::toupper(static_cast<unsigned char>(right[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Status KeyExpression::compile(std::string_view expression, std::span<const Field> fields, KeyExpression& compiled) {
  compiled = KeyExpression{};
  while (true) {
    std::size_t plus = expression.find('+');
    std::string_view name = trim(expression.substr(0, plus));
    if (name.empty()) return Status::unusable_key;
    const Field* match = nullptr;
    for (const Field& field : fields) {
      if (same_name(field.name, name)) match = &field;
    }
    if (match == nullptr || (match->type != FieldType::character && match->type != FieldType::date)) {
      return Status::unusable_key;
    }
    compiled.parts_.push_back(Part{match->offset, match->width});
    compiled.length_ += match->width;
    if (compiled.length_ > 100) return Status::unusable_key;
    if (plus == std::string_view::npos) break;
    expression.remove_prefix(plus + 1);
  }
  return Status::ok;
}

std::string KeyExpression::build(std::string_view row) const {
  std::string key(static_cast<std::size_t>(length_), ' ');
  build_into(row, key.data());
  return key;
}

void KeyExpression::build_into(std::string_view row, char* key) const {
  for (const Part& part : parts_) {
    std::size_t offset = static_cast<std::size_t>(part.offset);
    std::string_view bytes = offset < row.size() ? row.substr(offset, static_cast<std::size_t>(part.width)) : "";
    std::memcpy(key, bytes.data(), bytes.size());
    std::memset(key + bytes.size(), ' ', static_cast<std::size_t>(part.width) - bytes.size());
    key += part.width;
  }
}

}  // namespace tessary::dbase
