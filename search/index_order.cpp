#include "search/index_order.h"

#include <fstream>
#include <span>

#include "db/table_library/ndx_format.h"
#include "db/table_library/status.h"

namespace tessary::search {
namespace {

constexpr int kDeepestTree = 32;

class TreeWalk {
 public:
  TreeWalk(const std::vector<std::uint8_t>& file, const dbase::IndexHeader& header)
      : file_(file), header_(header), visited_(header.page_count, false) {}

  bool walk(std::uint32_t page_number, int depth, std::vector<std::int32_t>& order) {
    if (depth > kDeepestTree || page_number < 1 || page_number >= header_.page_count) return false;
    if (visited_[page_number]) return false;
    visited_[page_number] = true;
    const std::span<const std::uint8_t> page(file_.data() + static_cast<std::size_t>(page_number) * dbase::index_page_size,
                                             dbase::index_page_size);
    if (dbase::check_node_page(page, page_number, header_) != dbase::Status::ok) return false;
    const dbase::PageView view(page.data(), header_.entry_size, header_.key_length);
    if (view.leaf()) {
      for (int slot = 0; slot < view.count(); ++slot) {
        order.push_back(static_cast<std::int32_t>(view.record_number(slot)));
      }
      return true;
    }
    for (int slot = 0; slot <= view.count(); ++slot) {
      if (!walk(view.child(slot), depth + 1, order)) return false;
    }
    return true;
  }

 private:
  const std::vector<std::uint8_t>& file_;
  const dbase::IndexHeader& header_;
  std::vector<bool> visited_;
};

}  // namespace

std::optional<std::vector<std::int32_t>> read_index_order(const std::filesystem::path& index_file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(index_file, error);
  if (error || size < static_cast<std::uintmax_t>(dbase::index_page_size)) return std::nullopt;
  std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
  std::ifstream input(index_file, std::ios::binary);
  if (!input.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(size))) return std::nullopt;

  dbase::IndexHeader header;
  if (dbase::decode_index_header(std::span<const std::uint8_t>(file.data(), dbase::index_page_size),
                                 static_cast<std::int64_t>(size), header) != dbase::Status::ok) {
    return std::nullopt;
  }
  std::vector<std::int32_t> order;
  TreeWalk walk(file, header);
  if (!walk.walk(header.root, 0, order)) return std::nullopt;
  return order;
}

}  // namespace tessary::search
