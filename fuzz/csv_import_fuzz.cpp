// CSV import from hostile bytes: the reader ends or reports an unended quote,
// never loops or crashes, and each row it returns writes back to CSV that
// reads as the same row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/da_ruve/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::da_ruve;
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  CsvReader reader(input);
  std::size_t rows = 0;
  while (const auto row = reader.next()) {
    if (++rows > size + 1) std::abort();
    std::ostringstream written;
    write_csv_row(written, *row);
    std::istringstream back(written.str());
    CsvReader again(back);
    const auto read_back = again.next();
    if (!read_back || *read_back != *row) std::abort();
  }
  return 0;
}
