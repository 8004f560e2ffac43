// A time log (".TIM") from hostile bytes: when the table library opens it, a
// check-in's row is put into its fields by position and appended, as the
// check-in does, and the table reads afterwards, its time texts read back as
// the hours report reads them; nothing may crash or write outside a field.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"
#include "db/time_log_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace tessary;
  static const fs::path path =
      fs::temp_directory_path() / ("tessary-time-log-fuzz-" + std::to_string(getpid()) + ".TIM");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  dbase::TableLibrary library;
  dbase::OpenedTable log = library.open_table(path);
  if (log.status != dbase::Status::ok) return 0;
  dbase::Table& table = *log.table;
  table.clear_write_buffer();
  table.put_field(db::time_log_field::project, "PLANT   ");
  table.put_field(db::time_log_field::drawing, "A100    ");
  table.put_field(db::time_log_field::start, "Fri Dec 25 10:00:00 2026");
  table.put_field(db::time_log_field::end, "Fri Dec 25 11:30:00 2026");
  table.put_field(db::time_log_field::diff, "01:30:00");
  table.put_field(db::time_log_field::notes, std::string(100, 'n'));
  table.write_row(0, dbase::WriteMode::append);
  library.reset_status();
  const std::int32_t count = table.record_count().count;
  std::string text;
  for (std::int32_t record = 1; record <= count && record <= 64; ++record) {
    table.read_row(record);
    for (int field = 0; field < table.field_count(); ++field) table.get_field(field, text);
    db::parse_log_time(table.field_view(db::time_log_field::start));
    db::parse_log_time(table.field_view(db::time_log_field::end));
    db::parse_log_diff(table.field_view(db::time_log_field::diff));
    library.reset_status();
  }
  table.close();
  return 0;
}
