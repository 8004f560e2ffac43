// libFuzzer target: the DBF table reader and writer on any bytes as a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::dbase;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tessary-dbf-fuzz-" + std::to_string(::getpid()) + ".DBF");
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  TableLibrary library;
  auto [status, table] = library.open_table(path);
  if (status != Status::ok) return 0;
  std::int32_t count = table->record_count().count;
  std::string text;
  double number = 0;
  for (std::int32_t record = 0; record <= count + 1 && record < 300; ++record) {
    table->read_row(record);
    library.reset_status();
    for (int field = -1; field <= table->field_count(); ++field) {
      table->get_field(field, text);
      table->get_field(field, number);
      library.reset_status();
    }
  }
  for (int field = 0; field < table->field_count(); ++field) {
    table->put_field(field, "FUZZ");
    table->put_field(field, -12.5);
  }
  library.reset_status();
  WriteResult written = table->write_row(0, WriteMode::append);
  library.reset_status();
  table->write_row(1, WriteMode::overwrite);
  library.reset_status();
  table->mark_deleted(written.record_number);
  table->mark_deleted(count + 5);
  table->close();
  return 0;
}
