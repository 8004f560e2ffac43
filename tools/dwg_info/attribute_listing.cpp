#include "tools/dwg_info/attribute_listing.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

#include "tools/da_ruve/csv.h"
#include "tools/dwg_info/drawing_text.h"
#include "tools/dwg_info/report.h"

namespace tessary::dwg_info {
namespace {

std::string number(double value) { return std::isfinite(value) ? format_number(value) : "null"; }

std::string json_utf8(const std::string& text) { return json_string(text, JsonText::utf8); }

std::string point(const dwg::Point3& p) { return "[" + number(p.x) + "," + number(p.y) + "," + number(p.z) + "]"; }

}  // namespace

std::string attribute_csv(const std::vector<dwg::AttributedInsert>& inserts, std::uint16_t code_page) {
  // Columns by (tag, how many times the insert carried it before).
  std::vector<std::pair<std::string, int>> columns;
  std::map<std::pair<std::string, int>, std::size_t> column_of;
  for (const dwg::AttributedInsert& insert : inserts) {
    std::map<std::string, int> seen;
    for (const dwg::InsertAttribute& attribute : insert.attributes) {
      const std::pair<std::string, int> key{attribute.tag, seen[attribute.tag]++};
      if (column_of.emplace(key, columns.size()).second) columns.push_back(key);
    }
  }
  std::ostringstream out;
  da_ruve::CsvRow header{"BLOCK", "LAYER", "X", "Y", "Z"};
  for (const auto& column : columns) header.push_back(drawing_text_to_utf8(column.first, code_page));
  da_ruve::write_csv_row(out, header, "\r\n");
  for (const dwg::AttributedInsert& insert : inserts) {
    da_ruve::CsvRow row{drawing_text_to_utf8(insert.block_name, code_page),
                        drawing_text_to_utf8(insert.layer_name, code_page), number(insert.insertion.x),
                        number(insert.insertion.y), number(insert.insertion.z)};
    row.resize(header.size());
    std::map<std::string, int> seen;
    for (const dwg::InsertAttribute& attribute : insert.attributes) {
      const std::size_t column = column_of.at({attribute.tag, seen[attribute.tag]++});
      row[5 + column] = drawing_text_to_utf8(attribute.value, code_page);
    }
    da_ruve::write_csv_row(out, row, "\r\n");
  }
  return out.str();
}

std::string attribute_json(const std::vector<dwg::AttributedInsert>& inserts, std::uint16_t code_page) {
  std::string out = "{\"inserts\":[";
  bool first_insert = true;
  for (const dwg::AttributedInsert& insert : inserts) {
    out += first_insert ? "\n" : ",\n";
    first_insert = false;
    out += "{\"block\":" + json_utf8(drawing_text_to_utf8(insert.block_name, code_page));
    out += ",\"layer\":" + json_utf8(drawing_text_to_utf8(insert.layer_name, code_page));
    out += ",\"level\":" + std::to_string(insert.level) + ",\"number\":" + std::to_string(insert.number);
    out += ",\"handle\":" + json_utf8(insert.handle);
    out += std::string(",\"paper_space\":") + (insert.paper_space ? "true" : "false");
    out += ",\"insertion\":" + point(insert.insertion) + ",\"rotation\":" + number(insert.rotation_degrees);
    out += ",\"scale\":" + point(insert.scale) + ",\"extrusion\":" + point(insert.extrusion);
    out += ",\"attributes\":[";
    bool first = true;
    for (const dwg::InsertAttribute& attribute : insert.attributes) {
      out += first ? "" : ",";
      first = false;
      out += "{\"tag\":" + json_utf8(drawing_text_to_utf8(attribute.tag, code_page));
      out += ",\"value\":" + json_utf8(drawing_text_to_utf8(attribute.value, code_page));
      out += std::string(",\"invisible\":") + (attribute.invisible ? "true" : "false");
      out += std::string(",\"constant\":") + (attribute.constant ? "true" : "false") + "}";
    }
    out += "]}";
  }
  out += "\n]}\n";
  return out;
}

}  // namespace tessary::dwg_info
