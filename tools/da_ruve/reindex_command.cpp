#include <algorithm>
#include <cstdio>

#include "db/table_library/key_expression.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/progress.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve reindex NAME\n"
    "Rebuilds NAME.NDX from NAME.DDB: one entry per row not marked deleted, keyed\n"
    "PROJECT+DWGNAME. An index file that cannot be used (or that a rebuild left\n"
    "unfinished) is made anew. Bytes after the table's counted rows (a row an\n"
    "interrupted append never counted) are cut. The table and the index stay\n"
    "locked against other stations while this runs.\n";

using dbase::Status;

}  // namespace

int run_reindex(const Words& words) {
  Arguments arguments;
  if (std::optional<int> status = read_arguments(Syntax("reindex", help), words, arguments)) return *status;
  const std::string& name = arguments.names[0];
  dbase::TableLibrary library;
  auto table_path = db::database_file(name, db::drawing_table_extension);
  auto index_path = db::database_file(name, db::drawing_index_extension);
  auto drawings = library.open_table(table_path);
  if (drawings.status != Status::ok) return report_failure("reindex", table_path.string() + ": " + status_text(drawings.status));
  dbase::KeyExpression expression;
  if (dbase::KeyExpression::compile(db::drawing_index_expression, drawings.table->fields(), expression) !=
          Status::ok ||
      expression.length() != db::drawing_key_length) {
    return report_failure("reindex", table_path.string() + " has no PROJECT and DWGNAME character fields of 8");
  }
  auto index = library.open_index(index_path);
  bool usable = index.status == Status::ok && index.index->key_length() == db::drawing_key_length &&
                index.index->key_type() == dbase::KeyType::character;
  if (!usable) {
    library.reset_status();
    index.index.reset();
    index = library.create_index(index_path, db::drawing_index_definition());
    if (index.status != Status::ok) return report_failure("reindex", index_path.string() + ": " + status_text(index.status));
    std::fprintf(stderr, "da-ruve reindex: %s made anew\n", index_path.c_str());
  }
  dbase::Table& table = *drawings.table;
  // Table first, then index: the order in which the program takes them.
  if (table.hold_file_lock() != Status::ok || index.index->hold_file_lock() != Status::ok) {
    return report_failure("reindex", "cannot lock " + name);
  }
  // A row an interrupted append wrote but never counted goes, under the
  // table's lock: no station is in the middle of an append now.
  std::int64_t removed = 0;
  if (Status status = table.cut_after_counted_rows(removed); status != Status::ok) {
    return report_failure("reindex", table_path.string() + ": " + status_text(status));
  }
  if (removed > 0) {
    std::fprintf(stderr, "da-ruve reindex: %s: %lld bytes after the counted rows cut\n", table_path.c_str(),
                 static_cast<long long>(removed));
  }
  auto count = table.record_count();
  if (count.status != Status::ok) return report_failure("reindex", table_path.string() + ": " + status_text(count.status));
  const auto key_length = static_cast<std::size_t>(expression.length());
  std::string keys;
  std::vector<std::int32_t> records;
  keys.resize(static_cast<std::size_t>(std::max(0, count.count)) * key_length);
  records.reserve(static_cast<std::size_t>(std::max(0, count.count)));
  {
    Progress progress("reading", count.count);
    for (std::int32_t record = 1; record <= count.count; ++record) {
      progress.update(record);
      Status status = table.read_row(record);
      if (status == Status::deleted) continue;
      if (status != Status::ok) {
        return report_failure("reindex", table_path.string() + " row " + std::to_string(record) + ": " +
                                             status_text(status));
      }
      expression.build_into(table.read_row_bytes(), keys.data() + records.size() * key_length);
      records.push_back(record);
    }
  }
  keys.resize(records.size() * key_length);
  if (Status status = index.index->rebuild(keys, records); status != Status::ok) {
    return report_failure("reindex", index_path.string() + ": " + status_text(status));
  }
  library.close_all();
  std::printf("%s: %zu index entries for %d rows\n", index_path.c_str(), records.size(), count.count);
  return exit_ok;
}

}  // namespace tessary::da_ruve
