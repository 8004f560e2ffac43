#include "db/project_record.h"

namespace tessary::db {

shell::ProjectDirectory ProjectRecord::directory() const {
  shell::ProjectDirectory directory;
  directory.drive = drive;
  directory.directories = directories;
  return directory;
}

}  // namespace tessary::db
