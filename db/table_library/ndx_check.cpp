#include "db/table_library/ndx_check.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "db/table_library/dbf_format.h"
#include "db/table_library/file_io.h"
#include "db/table_library/file_lock.h"
#include "platform/little_endian.h"

namespace tessary::dbase {

namespace {

std::string printable(std::string_view key) {
  std::string text;
  for (char c : key) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      text += hex;
    }
  }
  return "'" + text + "'";
}

class Walker {
 public:
  Walker(int fd, IndexCheckReport& report) : fd_(fd), report_(report), seen_(report.header.page_count, false) {}

  // Walks the subtree at `page`; returns its largest key (none when empty).
  std::optional<std::string> walk(std::uint32_t page, int level) {
    const IndexHeader& header = report_.header;
    if (page == 0 || page >= header.page_count) {
      fault("page " + std::to_string(page) + " lies outside the " + std::to_string(header.page_count) + " pages");
      return std::nullopt;
    }
    if (seen_[page]) {
      fault("page " + std::to_string(page) + " is reached more than once");
      return std::nullopt;
    }
    seen_[page] = true;
    ++report_.pages_reached;
    if (level > 40) {
      fault("tree deeper than 40 levels");
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(index_page_size);
    if (!read_at(fd_, bytes.data(), bytes.size(), static_cast<std::int64_t>(page) * index_page_size)) {
      fault("page " + std::to_string(page) + " cannot be read");
      return std::nullopt;
    }
    PageView view(bytes.data(), header.entry_size, header.key_length);
    int count = view.count();
    if (count > header.keys_per_page) {
      fault("page " + std::to_string(page) + " holds " + std::to_string(count) + " keys, more than " +
            std::to_string(header.keys_per_page));
      return std::nullopt;
    }
    if (view.leaf()) {
      if (leaf_depth_ < 0) leaf_depth_ = level;
      if (level != leaf_depth_) fault("leaf page " + std::to_string(page) + " at depth " + std::to_string(level) +
                                      ", others at " + std::to_string(leaf_depth_));
      if (count == 0 && page != header.root) warning("leaf page " + std::to_string(page) + " is empty");
      for (int slot = 0; slot < count; ++slot) {
        if (view.child(slot) != 0) fault("leaf page " + std::to_string(page) + " entry " + std::to_string(slot) + " has a child");
        IndexEntryRecord entry{std::string(view.key(slot)), view.record_number(slot)};
        if (entry.record_number == 0) fault("leaf page " + std::to_string(page) + " entry " + std::to_string(slot) + " names record 0");
        if (!report_.entries.empty()) {
          const IndexEntryRecord& last = report_.entries.back();
          int order = compare_keys(last.key, entry.key, entry.key.size(), header.key_type);
          if (order > 0 || (order == 0 && last.record_number >= entry.record_number)) {
            fault("entry " + printable(entry.key) + " rec " + std::to_string(entry.record_number) + " (page " +
                  std::to_string(page) + ") does not follow " + printable(last.key) + " rec " +
                  std::to_string(last.record_number));
          }
        }
        if (floor_ && compare_keys(*floor_, entry.key, entry.key.size(), header.key_type) > 0) {
          fault("entry " + printable(entry.key) + " stands right of the larger separator " + printable(*floor_));
        }
        report_.entries.push_back(std::move(entry));
      }
      if (count == 0) return std::nullopt;
      return std::string(view.key(count - 1));
    }
    std::optional<std::string> largest;
    for (int slot = 0; slot <= count; ++slot) {
      std::optional<std::string> below = walk(view.child(slot), level + 1);
      if (below) largest = below;
      if (slot == count) break;
      std::string separator(view.key(slot));
      if (view.record_number(slot) != 0) {
        warning("interior page " + std::to_string(page) + " entry " + std::to_string(slot) + " carries record number " +
                std::to_string(view.record_number(slot)));
      }
      if (largest) {
        int order = compare_keys(separator, *largest, separator.size(), header.key_type);
        if (order < 0) {
          fault("separator " + printable(separator) + " in page " + std::to_string(page) +
                " is below the largest key of its left subtree " + printable(*largest));
        } else if (order > 0 && below) {
          warning("separator " + printable(separator) + " in page " + std::to_string(page) +
                  " is above the largest key of its left subtree " + printable(*below));
        }
      }
      floor_ = separator;
    }
    return largest;
  }

  int leaf_depth() const { return leaf_depth_; }

 private:
  void fault(std::string text) { report_.faults.push_back(std::move(text)); }
  void warning(std::string text) { report_.warnings.push_back(std::move(text)); }

  int fd_;
  IndexCheckReport& report_;
  std::vector<bool> seen_;
  int leaf_depth_ = -1;
  std::optional<std::string> floor_;  // the last separator passed on the left
};

}  // namespace

IndexCheckReport check_index_file(const std::filesystem::path& path) {
  IndexCheckReport report;
  FileDescriptor file = FileDescriptor::open(path, OpenMode::read_only);
  if (!file.valid()) {
    report.faults.push_back("cannot open " + path.string());
    return report;
  }
  ScopedLock lock(file.get(), whole_file_range(), LockKind::shared);
  FileStamp stamp;
  std::vector<std::uint8_t> page(index_page_size);
  if (!stamp_file(file.get(), stamp) || !read_at(file.get(), page.data(), page.size(), 0)) {
    report.faults.push_back("header page cannot be read");
    return report;
  }
  Status status = decode_index_header(page, stamp.size, report.header);
  if (status != Status::ok) {
    report.faults.push_back(std::string("header unusable: ") + std::string(describe(status)));
    return report;
  }
  report.readable = true;
  const IndexHeader& header = report.header;
  if (platform::u32_at(page, 8) != 0) report.warnings.push_back("header bytes 8-11 are not zero");
  if (stamp.size != static_cast<std::int64_t>(header.page_count) * index_page_size) {
    report.warnings.push_back("file holds " + std::to_string(stamp.size) + " bytes, header counts " +
                              std::to_string(header.page_count) + " pages");
  }
  Walker walker(file.get(), report);
  walker.walk(header.root, 0);
  report.depth = walker.leaf_depth() + 1;
  return report;
}

}  // namespace tessary::dbase
