#pragma once

// A dBASE III+ index (NDX) opened through TableLibrary: a B+-tree of 512-byte
// pages over keys of a fixed length, each entry naming a record number.
// Equal keys stand in ascending record-number order.
//
// The index keeps one position (a cursor). find_key and the steps move it;
// key() and record_number() tell where it stands. Every find and step costs
// O(log n) page reads at most; pages are cached and the cache is re-checked
// against the file, so changes by other stations are seen. Adding and
// removing keys take an exclusive byte-range lock and re-read the header.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/index_definition.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

enum class FindMode {
  prefix,  // compare only the length of the given text
  exact,   // the full key and the record number
};

class Index {
 public:
  ~Index();
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  const std::filesystem::path& path() const;
  const std::string& expression() const;  // as stored in the header
  int key_length() const;
  KeyType key_type() const;
  Uniqueness uniqueness() const;
  int keys_per_page() const;

  // Finds `key` and makes the result the position:
  //   ok          the entry found (prefix: the first entry whose key begins
  //               with `key`; exact: the entry with this key and record number)
  //   not_found   no match; positioned on the entry just before the place
  //   boundary    no match and nothing precedes the place; on the first entry
  //   index_empty the index holds no entries
  // Exact keys shorter than the key length are blank-padded; a longer key is
  // bad_key. `record_number` is used by exact finds only.
  Status find_key(std::string_view key, std::int32_t record_number, FindMode mode);

  // Moves to the first / last entry (boundary is the normal result of first,
  // and of last), or one step. At the end (start) the position stays on the
  // last (first) entry and boundary is returned. index_empty when empty.
  Status first_entry();
  Status last_entry();
  Status next_entry();
  Status previous_entry();

  // The entry at the position (empty key and 0 before any move). The view
  // stays valid until the next call on this index.
  std::string_view key() const;
  std::int32_t record_number() const;

  // The record number of every entry in key order (equal keys by record
  // number), read at once under the shared lock; the position does not
  // move. corrupt_index for a tree that cannot be walked (a page reached
  // twice, leaves at different depths, a damaged page).
  Status read_order(std::vector<std::int32_t>& records);

  // Adds an entry (after the equal keys with lower record numbers) and
  // positions on it. `key` shorter than the key length is blank-padded.
  Status add_key(std::string_view key, std::int32_t record_number);
  // Removes the entry with this key and record number (entry_missing when
  // there is none). The position then stands where the entry was: the next
  // step moves to its neighbour.
  Status remove_key(std::string_view key, std::int32_t record_number);

  // Empties the index: the header, one empty root leaf, and the file cut to
  // those two pages.
  Status remove_all_entries();

  // Replaces every entry at once (a reindex): `keys` holds the key of
  // records[i] at i * key_length(). The entries are sorted (equal keys by
  // record number; a unique index keeps the first of equal keys) and the
  // tree is built bottom-up, every page full but the last of each level, as
  // dBASE's own reindex leaves an index; the file is cut to the pages
  // written and the position cleared. bad_key when `keys` does not hold one
  // key per record, bad_record_number for a record number below 1.
  Status rebuild(std::string_view keys, std::span<const std::int32_t> records);

  // Holds the index's whole-file lock across many changes (bulk import,
  // reindex); released by release_file_lock or close.
  Status hold_file_lock();
  void release_file_lock();

  Status close();
  bool is_open() const;
  // Whether the file was opened for writing (false on a read-only share).
  bool writable() const;

  // Made by TableLibrary; Impl is private to the library.
  class Impl;
  explicit Index(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessary::dbase
