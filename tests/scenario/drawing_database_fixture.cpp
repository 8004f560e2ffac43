#include "scenario/drawing_database_fixture.h"

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"

namespace tessary::scenario {

bool write_drawing_database(const std::filesystem::path& base,
                            const std::vector<FixtureDrawing>& drawings,
                            const std::vector<FixtureProject>& projects) {
  using namespace tessary::dbase;
  TableLibrary library;
  if (db::create_drawing_database(library, base) != Status::ok) return false;
  OpenedTable table = library.open_table(db::database_file(base, db::drawing_table_extension));
  OpenedIndex index = library.open_index(db::database_file(base, db::drawing_index_extension));
  OpenedTable project_table = library.open_table(db::database_file(base, db::project_table_extension));
  if (!table.table || !index.index || !project_table.table) return false;
  for (const FixtureDrawing& drawing : drawings) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, drawing.name);
    table.table->put_field(db::drawing_field::project, drawing.project);
    table.table->put_field(db::drawing_field::lookup_name, drawing.lookup_name);
    table.table->put_field(db::drawing_field::hours, 0.0);
    table.table->put_field(db::drawing_field::minutes, 0.0);
    table.table->put_field(db::drawing_field::seconds, 0.0);
    table.table->put_field(db::drawing_field::description, drawing.description);
    table.table->put_field(db::drawing_field::path, drawing.path);
    const WriteResult written = table.table->write_row(0, WriteMode::append);
    if (written.status != Status::ok) return false;
    if (index.index->add_key(db::drawing_key(drawing.project, drawing.name), written.record_number) !=
        Status::ok) {
      return false;
    }
  }
  for (const FixtureProject& project : projects) {
    project_table.table->clear_write_buffer();
    project_table.table->put_field(db::project_field::name, project.name);
    project_table.table->put_field(db::project_field::drive, project.drive);
    for (std::size_t level = 0; level < project.directories.size() && level < 6; ++level) {
      project_table.table->put_field(db::project_field::directory_1 + 2 * static_cast<int>(level),
                                     project.directories[level]);
    }
    if (project_table.table->write_row(0, WriteMode::append).status != Status::ok) return false;
  }
  library.close_all();
  return library.status() == Status::ok;
}

}  // namespace tessary::scenario
