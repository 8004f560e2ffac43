// libFuzzer target: the NDX index on any bytes as a file: walks, finds,
// inserts and removals must end with a status, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::dbase;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tessary-ndx-fuzz-" + std::to_string(::getpid()) + ".NDX");
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  check_index_file(path);
  TableLibrary library;
  auto [status, index] = library.open_index(path);
  if (status != Status::ok) return 0;
  Status step = index->first_entry();
  for (int i = 0; i < 20000 && step == Status::ok; ++i) step = index->next_entry();
  library.reset_status();
  step = index->last_entry();
  for (int i = 0; i < 20000 && step == Status::ok; ++i) step = index->previous_entry();
  library.reset_status();
  std::string key(static_cast<std::size_t>(index->key_length()), 'M');
  index->find_key(key, 5, FindMode::exact);
  library.reset_status();
  index->find_key(key.substr(0, 1), 0, FindMode::prefix);
  library.reset_status();
  for (int i = 0; i < 40; ++i) {
    // Half the changes under a held lock, as bulk work does them.
    if (i == 20) index->hold_file_lock();
    key[0] = static_cast<char>('A' + i % 26);
    index->add_key(key, i + 1);
    library.reset_status();
  }
  index->release_file_lock();
  for (int i = 0; i < 40; i += 3) {
    key[0] = static_cast<char>('A' + i % 26);
    index->remove_key(key, i + 1);
    library.reset_status();
  }
  step = index->first_entry();
  for (int i = 0; i < 20000 && step == Status::ok; ++i) step = index->next_entry();
  index->close();
  check_index_file(path);
  return 0;
}
