#pragma once

// An independent walk over an NDX file that checks what every dBASE reader
// relies on: header counts right; every page reached once from the root;
// all leaves at one depth; keys ascending within and across pages, equal
// keys by record number; each interior key the largest key of its left
// subtree and not above any key to its right. It reads the file directly,
// not through Index, so it also judges files our own code wrote.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db/table_library/ndx_format.h"

namespace tessary::dbase {

struct IndexEntryRecord {
  std::string key;
  std::uint32_t record_number = 0;
};

struct IndexCheckReport {
  bool readable = false;            // the header could be used at all
  IndexHeader header;
  std::vector<std::string> faults;  // broken rules: a reader may go wrong
  std::vector<std::string> warnings;
  std::vector<IndexEntryRecord> entries;  // leaf entries in tree order
  int depth = 0;
  std::uint32_t pages_reached = 0;

  bool passed() const { return readable && faults.empty(); }
};

IndexCheckReport check_index_file(const std::filesystem::path& path);

}  // namespace tessary::dbase
