#include "db/store_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "db/checkout_file.h"
#include "db/layouts/table_layouts.h"

namespace tessary::db::testing {

TempOffice::TempOffice() {
  platform::DriveMap map;
  map.set('C', directory_);
  paths_ = std::make_unique<platform::DosPaths>(map, directory_, 'C');
}

TempOffice::~TempOffice() = default;

std::filesystem::path TempOffice::file(std::string_view extension) const {
  return directory_ / ("OFFICE" + std::string(extension));
}

void TempOffice::create(const std::vector<DrawingRow>& drawings,
                        const std::vector<ProjectRow>& projects) {
  using dbase::Status;
  dbase::TableLibrary library(15);
  ASSERT_EQ(db::create_drawing_database(library, directory_ / "OFFICE"), Status::ok);
  auto table = library.open_table(file(db::drawing_table_extension));
  auto index = library.open_index(file(db::drawing_index_extension));
  ASSERT_EQ(table.status, Status::ok);
  ASSERT_EQ(index.status, Status::ok);
  for (const DrawingRow& row : drawings) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, row.drawing_name);
    table.table->put_field(db::drawing_field::project, row.project);
    table.table->put_field(db::drawing_field::lookup_name, row.lookup_name);
    table.table->put_field(db::drawing_field::hours, row.hours);
    table.table->put_field(db::drawing_field::minutes, row.minutes);
    table.table->put_field(db::drawing_field::seconds, row.seconds);
    table.table->put_field(db::drawing_field::notes, row.notes);
    table.table->put_field(db::drawing_field::path, "C:\\PLANS");
    const dbase::WriteResult written = table.table->write_row(0, dbase::WriteMode::append);
    ASSERT_EQ(written.status, Status::ok);
    if (row.deleted) {
      ASSERT_EQ(table.table->mark_deleted(written.record_number), Status::ok);
    } else {
      ASSERT_EQ(index.index->add_key(db::drawing_key(row.project, row.drawing_name),
                                     written.record_number),
                Status::ok);
    }
  }
  auto project_table = library.open_table(file(db::project_table_extension));
  ASSERT_EQ(project_table.status, Status::ok);
  for (const ProjectRow& row : projects) {
    project_table.table->clear_write_buffer();
    project_table.table->put_field(db::project_field::name, row.name);
    project_table.table->put_field(db::project_field::drive, row.drive);
    project_table.table->put_field(db::project_field::directory_1, row.first_directory);
    const dbase::WriteResult written = project_table.table->write_row(0, dbase::WriteMode::append);
    ASSERT_EQ(written.status, Status::ok);
    if (row.deleted) ASSERT_EQ(project_table.table->mark_deleted(written.record_number), Status::ok);
  }
  library.close_all();
}

StoreRig::StoreRig(const TempOffice& office)
    : store(settings, office.paths(), projects, messages, abort),
      check_in(store, alert, note_dialog, clock, &display) {
  settings.drawing_database = TempOffice::kDatabaseName;
  store.set_start_record_source(&check_in);
}

void write_checkout(const TempOffice& office, const CheckoutEntry& entry) {
  const CheckoutFile file(office.paths(), std::string(TempOffice::kDatabaseName) + ".CIO");
  ASSERT_TRUE(file.write(entry));
}

}  // namespace tessary::db::testing
