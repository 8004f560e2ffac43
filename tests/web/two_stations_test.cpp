// tessary-web serving while a station edits and deletes: two real
// processes on one database. No answer ever shows a row half written (every
// text field of a row carries the same version), and a row deleted at the
// station is gone from the next request on.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary {
namespace {

constexpr int kRows = 40;
constexpr int kVersions = 60;
// Text fields by position: every one of them gets the row's version.
constexpr int kTextFields[] = {2, 6, 7, 8, 9, 10, 11, 12, 13};

std::string version_text(int version) { return "V" + std::to_string(version); }

void write_version(dbase::Table& table, std::int32_t record, int version) {
  ASSERT_EQ(table.hold_row_lock(record), dbase::Status::ok);
  ASSERT_EQ(table.read_row(record), dbase::Status::ok);
  table.clear_write_buffer();
  table.put_field(db::drawing_field::drawing_name, "D" + std::to_string(record));
  table.put_field(db::drawing_field::project, "P");
  for (const int field : kTextFields) table.put_field(field, version_text(version));
  ASSERT_EQ(table.write_row(record, dbase::WriteMode::overwrite).status, dbase::Status::ok);
  table.release_row_lock();
}

// The server's child process on a free port; the port is read from its
// first line.
struct ServerProcess {
  pid_t pid = -1;
  int port = 0;
  ServerProcess(const std::filesystem::path& name, const std::filesystem::path& drive) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      setenv("TESSARY_DRIVES", ("C=" + drive.string()).c_str(), 1);
      const std::string binary = std::string(TESSARY_BINARY_DIR) + "/bin/tessary-web";
      execl(binary.c_str(), binary.c_str(), name.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[512] = {};
    if (fgets(line, sizeof line, lines) != nullptr) {
      const char* at = std::strstr(line, "127.0.0.1:");
      if (at != nullptr) port = std::atoi(at + 10);
    }
    // The request log goes on into the pipe: read it away so it never blocks.
    std::thread([lines] {
      char rest[4096];
      while (fgets(rest, sizeof rest, lines) != nullptr) {
      }
      fclose(lines);
    }).detach();
  }
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
};

TEST(TwoStationsTest, ServerNeverShowsAHalfWrittenOrDeletedRow) {
  test_support::TempDirectory office("tessary-web-two");
  const std::filesystem::path name = office / "OFFICE";
  dbase::TableLibrary library;
  ASSERT_EQ(db::create_drawing_database(library, name), dbase::Status::ok);
  auto table = library.open_table(db::database_file(name, db::drawing_table_extension));
  auto index = library.open_index(db::database_file(name, db::drawing_index_extension));
  ASSERT_EQ(table.status, dbase::Status::ok);
  ASSERT_EQ(index.status, dbase::Status::ok);
  for (int row = 1; row <= kRows; ++row) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, "D" + std::to_string(row));
    table.table->put_field(db::drawing_field::project, "P");
    for (const int field : kTextFields) table.table->put_field(field, version_text(0));
    const dbase::WriteResult written = table.table->write_row(0, dbase::WriteMode::append);
    ASSERT_EQ(written.status, dbase::Status::ok);
    ASSERT_EQ(index.index->add_key(db::drawing_key("P", "D" + std::to_string(row)), written.record_number),
              dbase::Status::ok);
  }

  ServerProcess server(name, office.path());
  ASSERT_GT(server.port, 0);

  std::atomic<bool> editing{true};
  std::atomic<int> torn{0};
  std::atomic<int> answers{0};
  std::atomic<int> deleted_through{0};  // rows 1..n are deleted for good
  std::atomic<int> shown_after_delete{0};
  std::vector<std::thread> readers;
  for (int reader = 0; reader < 4; ++reader) {
    readers.emplace_back([&, reader] {
      httplib::Client client("127.0.0.1", server.port);
      for (int step = 0; editing || step < kRows; ++step) {
        const int record = 1 + (step * 7 + reader) % kRows;
        const int gone_before = deleted_through.load();
        const auto answer = client.Get("/api/record/" + std::to_string(record));
        if (!answer) continue;
        ++answers;
        if (answer->status == 404) continue;
        if (record <= gone_before) ++shown_after_delete;
        const nlohmann::json record_json = nlohmann::json::parse(answer->body);
        std::string seen;
        for (const auto& field : record_json["fields"]) {
          const std::string field_name = field["name"];
          if (field_name == "drawing_name" || field_name == "project" || field_name == "total_time" ||
              field_name == "path") {
            continue;
          }
          const std::string value = field["value"];
          if (seen.empty()) seen = value;
          if (value != seen) ++torn;
        }
      }
    });
  }

  // The station: every row rewritten again and again, the first rows
  // deleted one by one on the way (marked, then their index entry removed).
  for (int version = 1; version <= kVersions; ++version) {
    for (int row = deleted_through + 1; row <= kRows; ++row) write_version(*table.table, row, version);
    if (version % 3 == 0 && deleted_through < kRows / 2) {
      const int row = deleted_through + 1;
      ASSERT_EQ(table.table->mark_deleted(row), dbase::Status::ok);
      ASSERT_EQ(index.index->remove_key(db::drawing_key("P", "D" + std::to_string(row)), row), dbase::Status::ok);
      deleted_through = row;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  editing = false;
  for (std::thread& reader : readers) reader.join();

  EXPECT_GT(answers.load(), kRows);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(shown_after_delete.load(), 0);

  httplib::Client client("127.0.0.1", server.port);
  const auto project = client.Get("/api/project?code=P");
  ASSERT_TRUE(project);
  const nlohmann::json page = nlohmann::json::parse(project->body);
  ASSERT_EQ(page["drawings"].size(), static_cast<std::size_t>(kRows - deleted_through));
  EXPECT_EQ(page["drawings"][0]["name"], "D" + std::to_string(deleted_through + 1));
  const auto last = client.Get("/api/record/" + std::to_string(kRows));
  ASSERT_TRUE(last);
  EXPECT_NE(last->body.find(version_text(kVersions)), std::string::npos);
}

}  // namespace
}  // namespace tessary
