#include "db/table_library/ndx_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "db/table_library/dbf_format.h"
#include "platform/little_endian.h"

namespace tessary::dbase {

int entry_size_for(int key_length) { return (key_length + 8 + 3) / 4 * 4; }

int keys_per_page_for(int entry_size) { return (index_page_size - 8) / entry_size; }

Status decode_index_header(std::span<const std::uint8_t> page, std::int64_t file_size, IndexHeader& header) {
  if (page.size() < static_cast<std::size_t>(index_page_size)) return Status::corrupt_index;
  header = IndexHeader{};
  header.root = platform::u32_at(page, 0);
  header.page_count = platform::u32_at(page, 4);
  header.key_length = platform::u16_at(page, 12);
  header.keys_per_page = platform::u16_at(page, 14);
  std::uint16_t type = platform::u16_at(page, 16);
  header.entry_size = static_cast<int>(platform::u32_at(page, 18));
  header.uniqueness = page[23] != 0 ? Uniqueness::unique : Uniqueness::duplicates_allowed;
  if (type > 1) return Status::unusable_key;
  header.key_type = static_cast<KeyType>(type);
  if (header.key_length < 1 || header.key_length > max_key_length) return Status::unusable_key;
  if (header.key_type == KeyType::numeric && header.key_length != 8) return Status::unusable_key;
  if (header.entry_size != entry_size_for(header.key_length)) return Status::unusable_key;
  if (header.keys_per_page < 2 || header.keys_per_page > keys_per_page_for(header.entry_size)) {
    return Status::unusable_key;
  }
  for (int i = index_expression_offset; i < index_page_size && page[static_cast<std::size_t>(i)] != 0; ++i) {
    auto c = page[static_cast<std::size_t>(i)];
    if (c < 0x20 || c > 0x7E) return Status::unusable_key;
    header.expression.push_back(static_cast<char>(c));
  }
  if (header.expression.empty()) return Status::unusable_key;
  // A rebuild marks the header with root 0 before its first page and writes
  // the true root last: a header still so marked belongs to no whole tree.
  if (header.root == 0) return Status::rebuild_interrupted;
  if (header.page_count < 2 || header.root < 1 || header.root >= header.page_count) return Status::corrupt_index;
  if (static_cast<std::int64_t>(header.page_count) * index_page_size > file_size) return Status::corrupt_index;
  return Status::ok;
}

void encode_index_header(const IndexHeader& header, std::span<std::uint8_t> page) {
  std::fill(page.begin(), page.end(), 0);
  platform::put_u32(page, 0, header.root);
  platform::put_u32(page, 4, header.page_count);
  platform::put_u16(page, 12, static_cast<std::uint16_t>(header.key_length));
  platform::put_u16(page, 14, static_cast<std::uint16_t>(header.keys_per_page));
  platform::put_u16(page, 16, static_cast<std::uint16_t>(header.key_type));
  platform::put_u32(page, 18, static_cast<std::uint32_t>(header.entry_size));
  page[23] = header.uniqueness == Uniqueness::unique ? 1 : 0;
  std::size_t length = std::min<std::size_t>(header.expression.size(), index_page_size - index_expression_offset - 1);
  std::memcpy(&page[index_expression_offset], header.expression.data(), length);
}

Status check_index_definition(const IndexDefinition& index_definition, IndexHeader& header) {
  header = IndexHeader{};
  if (index_definition.key_length < 1 || index_definition.key_length > max_key_length) return Status::unusable_key;
  if (index_definition.key_type == KeyType::numeric && index_definition.key_length != 8) return Status::unusable_key;
  if (index_definition.expression.empty() || index_definition.expression.size() > 220) return Status::unusable_key;
  for (char c : index_definition.expression) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) return Status::unusable_key;
    header.expression.push_back(static_cast<char>(std::toupper(byte)));
  }
  header.key_length = index_definition.key_length;
  header.key_type = index_definition.key_type;
  header.entry_size = entry_size_for(index_definition.key_length);
  header.keys_per_page = keys_per_page_for(header.entry_size);
  header.uniqueness = index_definition.uniqueness;
  header.root = 1;
  header.page_count = 2;
  return Status::ok;
}

Status check_node_page(std::span<const std::uint8_t> page, std::uint32_t page_number, const IndexHeader& header) {
  PageView view(page.data(), header.entry_size, header.key_length);
  int count = view.count();
  if (count > header.keys_per_page) return Status::corrupt_index;
  if (view.leaf()) {
    for (int slot = 0; slot < count; ++slot) {
      if (view.child(slot) != 0) return Status::corrupt_index;
    }
    return Status::ok;
  }
  for (int slot = 0; slot <= count; ++slot) {
    std::uint32_t child = view.child(slot);
    if (child < 1 || child >= header.page_count || child == page_number) return Status::corrupt_index;
  }
  return Status::ok;
}

Node decode_node(std::span<const std::uint8_t> page, const IndexHeader& header) {
  PageView view(page.data(), header.entry_size, header.key_length);
  Node node;
  int count = view.count();
  node.leaf = view.leaf();
  node.entries.reserve(static_cast<std::size_t>(count) + 1);
  for (int slot = 0; slot < count; ++slot) {
    node.entries.push_back(NodeEntry{view.child(slot), view.record_number(slot), std::string(view.key(slot))});
  }
  if (!node.leaf) node.rightmost = view.child(count);
  return node;
}

void encode_node(const Node& node, const IndexHeader& header, std::span<std::uint8_t> page) {
  std::fill(page.begin(), page.end(), 0);
  platform::put_u32(page, 0, static_cast<std::uint32_t>(node.entries.size()));
  std::size_t offset = 4;
  for (const NodeEntry& entry : node.entries) {
    platform::put_u32(page, offset, node.leaf ? 0 : entry.child);
    platform::put_u32(page, offset + 4, node.leaf ? entry.record_number : 0);
    std::memcpy(&page[offset + 8], entry.key.data(), std::min<std::size_t>(entry.key.size(), header.key_length));
    offset += static_cast<std::size_t>(header.entry_size);
  }
  if (!node.leaf) platform::put_u32(page, offset, node.rightmost);
}

int compare_keys(std::string_view left, std::string_view right, std::size_t length, KeyType type) {
  if (type == KeyType::numeric && length == 8 && left.size() >= 8 && right.size() >= 8) {
    double a = 0;
    double b = 0;
    std::memcpy(&a, left.data(), 8);
    std::memcpy(&b, right.data(), 8);
    return a < b ? -1 : (b < a ? 1 : 0);
  }
  length = std::min({length, left.size(), right.size()});
  int result = std::memcmp(left.data(), right.data(), length);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace tessary::dbase
