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
    "PROJECT+DWGNAME. An index file that cannot be used is made anew. The table\n"
    "and the index stay locked against other stations while this runs.\n";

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
  if (drawings.status != Status::ok) {
    std::fprintf(stderr, "da-ruve reindex: %s: %s\n", table_path.c_str(), status_text(drawings.status).c_str());
    return exit_usage;
  }
  dbase::KeyExpression expression;
  if (dbase::KeyExpression::compile(db::drawing_index_expression, drawings.table->fields(), expression) !=
          Status::ok ||
      expression.length() != db::drawing_key_length) {
    std::fprintf(stderr, "da-ruve reindex: %s has no PROJECT and DWGNAME character fields of 8\n", table_path.c_str());
    return exit_usage;
  }
  auto index = library.open_index(index_path);
  bool usable = index.status == Status::ok && index.index->key_length() == db::drawing_key_length &&
                index.index->key_type() == dbase::KeyType::character;
  if (!usable) {
    library.reset_status();
    index.index.reset();
    index = library.create_index(index_path, db::drawing_index_definition());
    if (index.status != Status::ok) {
      std::fprintf(stderr, "da-ruve reindex: %s: %s\n", index_path.c_str(), status_text(index.status).c_str());
      return exit_usage;
    }
    std::fprintf(stderr, "da-ruve reindex: %s made anew\n", index_path.c_str());
  }
  dbase::Table& table = *drawings.table;
  // Table first, then index: the order in which the program takes them.
  if (table.hold_file_lock() != Status::ok || index.index->hold_file_lock() != Status::ok) {
    std::fprintf(stderr, "da-ruve reindex: cannot lock %s\n", name.c_str());
    return exit_usage;
  }
  auto count = table.record_count();
  std::vector<std::pair<std::string, std::int32_t>> keys;
  keys.reserve(static_cast<std::size_t>(std::max(0, count.count)));
  {
    Progress progress("reading", count.count);
    for (std::int32_t record = 1; record <= count.count; ++record) {
      progress.update(record);
      Status status = table.read_row(record);
      if (status == Status::deleted) continue;
      if (status != Status::ok) {
        std::fprintf(stderr, "da-ruve reindex: %s row %d: %s\n", table_path.c_str(), record, status_text(status).c_str());
        return exit_usage;
      }
      keys.emplace_back(expression.build(table.read_row_bytes()), record);
    }
  }
  std::sort(keys.begin(), keys.end());
  if (Status status = index.index->remove_all_entries(); status != Status::ok) {
    std::fprintf(stderr, "da-ruve reindex: %s: %s\n", index_path.c_str(), status_text(status).c_str());
    return exit_usage;
  }
  {
    Progress progress("indexing", static_cast<std::int64_t>(keys.size()));
    std::int64_t done = 0;
    for (const auto& [key, record] : keys) {
      if (Status status = index.index->add_key(key, record); status != Status::ok) {
        std::fprintf(stderr, "da-ruve reindex: %s: %s\n", index_path.c_str(), status_text(status).c_str());
        return exit_usage;
      }
      progress.update(++done);
    }
  }
  library.close_all();
  std::printf("%s: %zu index entries for %d rows\n", index_path.c_str(), keys.size(), count.count);
  return exit_ok;
}

}  // namespace tessary::da_ruve
