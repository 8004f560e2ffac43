// Whether the tables and the index a station opens have the shape the
// program works on. The store addresses fields by position and writes whole
// rows, so a table with other field types, widths or more fields would be
// misread or have fields blanked by the first edit: such files are refused.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "db/table_library/field.h"
#include "db/table_library/ndx_index.h"

namespace tessary::db {

// Empty when `fields` match `layout`: the same number of fields, each of the
// same type, character fields of the same width. Numeric fields may have any
// width (they are read and written as whole numbers) and names are not
// compared (fields are addressed by position). Otherwise a text that names
// the first field that differs, e.g. "field 4, HOURS, is C(10); it must be
// numeric".
std::string layout_difference(std::span<const dbase::Field> fields,
                              std::span<const dbase::FieldDefinition> layout);

// Empty when `index` is a drawing index over `drawing_fields`: character keys
// of 16 bytes built from field 2 followed by field 1 (project, then drawing
// name). Otherwise the difference, as above.
std::string drawing_index_difference(const dbase::Index& index,
                                     std::span<const dbase::Field> drawing_fields);

// The first field definition of the table file at `path` that lies outside
// dBASE III's limits (the table library opens such a table with
// bad_field_definition), e.g. "field 4 HOURS: numeric width 70, dBASE III
// allows 1 to 19"; a plain text when the header cannot be read.
std::string field_definition_problem(const std::filesystem::path& path);

}  // namespace tessary::db
