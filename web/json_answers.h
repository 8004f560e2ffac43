// The JSON API's answers (docs/web.md): the same findings as the pages,
// texts in UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "db/field_labels.h"
#include "view/display_module/drawing/svg_drawing.h"
#include "web/catalogue.h"
#include "web/catalogue_search.h"
#include "web/record_detail.h"

namespace tessary::web {

nlohmann::json office_json(const std::string& office, const std::vector<ProjectSummary>& projects);
nlohmann::json project_json(const ProjectPage& page);
nlohmann::json search_json(const SearchAnswer& answer);
nlohmann::json record_json(const RecordDetail& detail, const db::FieldLabels& labels);
nlohmann::json drawing_json(std::int32_t record, const drawing::SvgDrawing& svg);
nlohmann::json error_json(int status, std::string_view message);

// The text of `value`; bytes that are not UTF-8 are replaced.
std::string json_text(const nlohmann::json& value);

}  // namespace tessary::web
