// Writing project rows: the fields of a project into the project table's
// write buffer, and a new project appended as Project Insert stores it.
#pragma once

#include "db/project_record.h"
#include "db/record_store.h"
#include "db/table_library/dbf_table.h"

namespace tessary::db {

// Fields 0 to 13 of `project` into `table`'s write buffer; texts longer
// than a field are cut to it.
void put_project_fields(dbase::Table& table, const ProjectRecord& project);

// Appends `project` (its name padded to 8) as a new row of the store's
// project table, and makes the store look the name up again. The write's
// result; `store` must be open.
dbase::WriteResult append_project(RecordStore& store, const ProjectRecord& project);

}  // namespace tessary::db
