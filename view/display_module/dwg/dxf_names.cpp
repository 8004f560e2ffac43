#include "view/display_module/dwg/dxf_names.h"

#include <iterator>
#include <set>

namespace tessary::dwg {
namespace {

template <class Record>
std::string_view live_name(const std::vector<Record>& table, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  const Record& record = table[static_cast<std::size_t>(index)];
  if (record.flags & table_flag_deleted) return {};
  return record.name;
}

bool is_bare_anonymous_name(const std::string& name) { return name.size() == 2 && name[0] == '*'; }

}  // namespace

DxfNames::DxfNames(const Drawing& drawing, const DxfOptions& options)
    : drawing_(drawing), options_(options), blocks_(dxf_block_names(drawing)) {}

std::string_view DxfNames::layer(std::int16_t index) const {
  const std::string_view name = live_name(drawing_.layers, index);
  return name.empty() ? std::string_view("0") : name;
}

std::string_view DxfNames::linetype(std::int16_t code) const {
  if (code == linetype_by_layer) return "BYLAYER";
  if (code == linetype_by_block) return "BYBLOCK";
  return live_name(drawing_.linetypes, code);
}

std::string_view DxfNames::style(std::int16_t index) const { return live_name(drawing_.styles, index); }

std::string_view DxfNames::block(std::int16_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= blocks_.size()) return {};
  return blocks_[static_cast<std::size_t>(index)];
}

std::string_view DxfNames::dimstyle(std::int16_t index) const { return live_name(drawing_.dimstyles, index); }

std::string DxfNames::shape(const Shape& shape) const {
  if (options_.shape_name && shape.style < drawing_.styles.size()) {
    const TextStyle& file = drawing_.styles[shape.style];
    if (!(file.flags & table_flag_deleted) && !file.font_file.empty())
      if (auto name = options_.shape_name(file.font_file, shape.number); name && !name->empty()) return *name;
  }
  return std::to_string(shape.number);
}

std::vector<std::string> dxf_block_names(const Drawing& drawing) {
  std::vector<std::string> names(drawing.blocks.size());
  std::set<std::string> used;
  // Stored names that are whole and unique keep themselves.
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    const Block& block = drawing.blocks[i];
    if ((block.flags & table_flag_deleted) || block.name.empty() || is_bare_anonymous_name(block.name)) continue;
    if (used.insert(block.name).second) names[i] = block.name;
  }
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    const Block& block = drawing.blocks[i];
    if ((block.flags & table_flag_deleted) || !names[i].empty()) continue;
    std::string stem = block.name;
    if (stem.empty()) stem = "*U";
    if (is_bare_anonymous_name(stem)) stem += std::to_string(i);
    std::string name = stem;
    for (int n = 1; used.count(name) != 0; ++n) name = stem + "_" + std::to_string(n);
    used.insert(name);
    names[i] = name;
  }
  return names;
}

std::string_view dxf_code_page_name(std::uint16_t code_page) {
  static constexpr std::string_view names[] = {
      "DOS437",     "ASCII",     "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5",
      "ISO8859-6",  "ISO8859-7", "ISO8859-8", "ISO8859-9", "DOS437",    "DOS850",    "DOS852",
      "DOS855",     "DOS857",    "DOS860",    "DOS861",    "DOS863",    "DOS864",    "DOS865",
      "DOS869",     "DOS932",    "MACINTOSH", "BIG5",      "KSC5601",   "JOHAB",     "DOS866",
      "ANSI_1250",  "ANSI_1251", "ANSI_1252", "GB2312",    "ANSI_1253", "ANSI_1254", "ANSI_1255",
      "ANSI_1256",  "ANSI_1257", "ANSI_874",  "ANSI_932",  "ANSI_936",  "ANSI_949",  "ANSI_950",
      "ANSI_1361",
  };
  return code_page < std::size(names) ? names[code_page] : names[0];
}

}  // namespace tessary::dwg
