// The read side of the catalogue: what each page and API answer shows,
// read from one borrowed set of the office's tables. Texts are as stored
// (code page 437, blanks cut off at the right); the pages convert them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/drawing_record.h"
#include "db/project_record.h"
#include "web/office_tables.h"

namespace tessary::web {

struct ProjectSummary {
  std::string code;         // PROJECT
  std::string description;  // the first level's description
  int drawings = 0;         // index entries of the project
};

// The office page: every live project row in table order, then the
// projects that only drawings name.
std::vector<ProjectSummary> list_projects(OfficeTables& tables);

// One drawing as the lists show it.
struct DrawingSummary {
  std::int32_t record = 0;
  std::string name;
  std::string project;
  std::string lookup_name;
  std::string revision;  // general field 6
  std::string status;    // general field 4
};

inline constexpr int kProjectPageSize = 50;

struct ProjectPage {
  std::string code;
  std::optional<db::ProjectRecord> project;  // nullopt: no project row of that name
  std::vector<DrawingSummary> drawings;      // the page, in index order
  int page = 0;
  bool more = false;  // another page follows
};

// The drawings of project `code` in index order, page `page` (from 0).
ProjectPage project_page(OfficeTables& tables, std::string_view code, int page);

// The whole record `record`, nullopt for a row marked deleted or outside
// the table. Every text field blank-padded as stored.
std::optional<db::DrawingRecord> read_drawing_record(OfficeTables& tables, std::int32_t record);
DrawingSummary summary_of(const db::DrawingRecord& record);

// The project row named `name` (compared without regard to case).
std::optional<db::ProjectRecord> find_project(OfficeTables& tables, std::string_view name);

struct TimeLogRow {
  std::string start;
  std::string end;
  std::string elapsed;
  std::string notes;
};

// The time log rows of the drawing (project and name as stored), in the
// order they were logged.
std::vector<TimeLogRow> time_log_rows(OfficeTables& tables, std::string_view project, std::string_view name);

// Text without the blanks (and NULs) at its right end.
std::string trimmed(std::string_view text);

}  // namespace tessary::web
