#pragma once

// Byte layout of a dBASE III+ index (NDX): 512-byte pages, page n at n * 512.
//   page 0 (header): root page (4), page count = next page to allocate (4),
//     reserved (4, written 0), key length (2), keys per page (2), key type
//     (2: 0 character, 1 numeric), entry size (4) = key length + 8 rounded up
//     to 4, reserved (1), unique flag (1), key expression from offset 24,
//     zero-terminated, the rest of the page zero
//   node pages: key count (4, low 16 bits used), then entries of entry size:
//     left child page (4), record number (4), key; an interior page has one
//     more child pointer (4) after its last entry, the rightmost child.
//   A page is a leaf when its first child pointer is 0. Leaf entries carry
//   record numbers; an interior key is the largest key under its left child
//   (record number 0).
// All numbers little-endian.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/index_definition.h"
#include "db/table_library/status.h"
#include "platform/little_endian.h"

namespace tessary::dbase {

inline constexpr int index_page_size = 512;
inline constexpr int index_expression_offset = 24;
inline constexpr int max_key_length = 100;

struct IndexHeader {
  std::uint32_t root = 1;
  std::uint32_t page_count = 2;
  int key_length = 0;
  int keys_per_page = 0;
  KeyType key_type = KeyType::character;
  int entry_size = 0;
  Uniqueness uniqueness = Uniqueness::duplicates_allowed;
  std::string expression;
};

int entry_size_for(int key_length);
int keys_per_page_for(int entry_size);

// Checks a header page against the file size; unusable_key for a key
// length, type, entry size or keys-per-page we cannot use, corrupt_index
// for root or page count that do not fit the file, rebuild_interrupted for
// the root 0 that a rebuild writes before its first page (see
// mark_rebuild_started).
Status decode_index_header(std::span<const std::uint8_t> page, std::int64_t file_size, IndexHeader& header);
void encode_index_header(const IndexHeader& header, std::span<std::uint8_t> page);
Status check_index_definition(const IndexDefinition& index_definition, IndexHeader& header);

// One entry of a node page, decoded.
struct NodeEntry {
  std::uint32_t child = 0;
  std::uint32_t record_number = 0;
  std::string key;
};

// A node page decoded for changing it.
struct Node {
  bool leaf = true;
  std::vector<NodeEntry> entries;
  std::uint32_t rightmost = 0;  // interior pages only
};

// Read access to a node page in place.
class PageView {
 public:
  // `bytes`: one whole page.
  PageView(const std::uint8_t* bytes, int entry_size, int key_length)
      : bytes_(bytes, index_page_size), entry_size_(entry_size), key_length_(key_length) {}

  int count() const { return platform::u16_at(bytes_, 0); }
  bool leaf() const { return word(4) == 0; }
  std::uint32_t child(int slot) const { return word(4 + slot * entry_size_); }  // slot == count: rightmost
  std::uint32_t record_number(int slot) const { return word(8 + slot * entry_size_); }
  std::string_view key(int slot) const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + 12 + slot * entry_size_,
                            static_cast<std::size_t>(key_length_));
  }

 private:
  std::uint32_t word(int offset) const { return platform::u32_at(bytes_, static_cast<std::size_t>(offset)); }
  std::span<const std::uint8_t, index_page_size> bytes_;
  int entry_size_;
  int key_length_;
};

// Checks a node page read from the file: count within keys per page, a leaf
// with no child pointers, an interior page whose children lie in 1..page
// count - 1 and are not the page itself.
Status check_node_page(std::span<const std::uint8_t> page, std::uint32_t page_number, const IndexHeader& header);

Node decode_node(std::span<const std::uint8_t> page, const IndexHeader& header);
// Writes the node into a zeroed page.
void encode_node(const Node& node, const IndexHeader& header, std::span<std::uint8_t> page);

// Compares two keys of this index (bytes, or doubles for numeric keys) over
// their first `length` bytes.
int compare_keys(std::string_view left, std::string_view right, std::size_t length, KeyType type);

}  // namespace tessary::dbase
