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

// The name with every character a Release 12 name cannot hold written as
// "_"; a leading "*" stays where `leading_star` (anonymous blocks, the
// *ACTIVE viewport).
std::string legal_name(std::string_view stored, bool leading_star) {
  constexpr std::string_view kRefused = "<>/\\\":;?*=`,";
  std::string name;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto c = static_cast<unsigned char>(stored[i]);
    const bool refused = c < 32 || c == 127 || (kRefused.find(static_cast<char>(c)) != std::string_view::npos &&
                                                !(c == '*' && i == 0 && leading_star));
    name += refused ? '_' : static_cast<char>(c);
  }
  return name;
}

std::string folded(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// The written names of one table's records (see DxfRename).
// Legal names are kept as they are, repeated ones too (real drawings repeat
// a style's name, and the viewports' *ACTIVE); a name made legal gets a
// suffix where it would meet another.
template <class Record>
std::vector<std::string> written_names(const std::vector<Record>& table, std::string_view table_name,
                                       bool leading_star, std::vector<DxfRename>& renames) {
  std::vector<std::string> names(table.size());
  std::vector<bool> named(table.size(), false);
  std::set<std::string> used;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Record& record = table[i];
    if ((record.flags & table_flag_deleted) || legal_name(record.name, leading_star) != record.name) continue;
    names[i] = record.name;
    named[i] = true;
    used.insert(folded(record.name));
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Record& record = table[i];
    if ((record.flags & table_flag_deleted) || named[i]) continue;
    const std::string stem = legal_name(record.name, leading_star);
    std::string name = stem;
    for (int n = 1; used.count(folded(name)) != 0; ++n) name = stem + "_" + std::to_string(n);
    used.insert(folded(name));
    names[i] = name;
    renames.push_back({table_name, record.name, name});
  }
  return names;
}

std::string_view entry(const std::vector<std::string>& names, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

DxfNames::DxfNames(const Drawing& drawing, const DxfOptions& options) : drawing_(drawing), options_(options) {
  auto& names = names_;
  names[static_cast<std::size_t>(DxfTable::vport)] = written_names(drawing.vports, "VPORT", true, renames_);
  names[static_cast<std::size_t>(DxfTable::linetype)] = written_names(drawing.linetypes, "LTYPE", false, renames_);
  names[static_cast<std::size_t>(DxfTable::layer)] = written_names(drawing.layers, "LAYER", false, renames_);
  names[static_cast<std::size_t>(DxfTable::style)] = written_names(drawing.styles, "STYLE", false, renames_);
  names[static_cast<std::size_t>(DxfTable::view)] = written_names(drawing.views, "VIEW", false, renames_);
  names[static_cast<std::size_t>(DxfTable::ucs)] = written_names(drawing.ucs, "UCS", false, renames_);
  names[static_cast<std::size_t>(DxfTable::appid)] = written_names(drawing.appids, "APPID", false, renames_);
  names[static_cast<std::size_t>(DxfTable::dimstyle)] = written_names(drawing.dimstyles, "DIMSTYLE", false, renames_);
  std::vector<std::string>& blocks = names[static_cast<std::size_t>(DxfTable::block)];
  blocks = dxf_block_names(drawing);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::string& stored = drawing.blocks[i].name;
    if (!blocks[i].empty() && !stored.empty() && !is_bare_anonymous_name(stored) && blocks[i] != stored)
      renames_.push_back({"BLOCK", stored, blocks[i]});
  }
}

const std::vector<std::string>& DxfNames::written(DxfTable table) const {
  return names_[static_cast<std::size_t>(table)];
}

std::string_view DxfNames::layer(std::int16_t index) const {
  const std::string_view name = entry(written(DxfTable::layer), index);
  return name.empty() ? std::string_view("0") : name;
}

std::string_view DxfNames::linetype(std::int16_t code) const {
  if (code == linetype_by_layer) return "BYLAYER";
  if (code == linetype_by_block) return "BYBLOCK";
  return entry(written(DxfTable::linetype), code);
}

std::string_view DxfNames::style(std::int16_t index) const { return entry(written(DxfTable::style), index); }

std::string_view DxfNames::block(std::int16_t index) const { return entry(written(DxfTable::block), index); }

std::string_view DxfNames::dimstyle(std::int16_t index) const { return entry(written(DxfTable::dimstyle), index); }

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
  // Stored names that are whole, legal and unique keep themselves.
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    const Block& block = drawing.blocks[i];
    if ((block.flags & table_flag_deleted) || block.name.empty() || is_bare_anonymous_name(block.name)) continue;
    if (legal_name(block.name, true) == block.name && used.insert(block.name).second) names[i] = block.name;
  }
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    const Block& block = drawing.blocks[i];
    if ((block.flags & table_flag_deleted) || !names[i].empty()) continue;
    std::string stem = legal_name(block.name, true);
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
