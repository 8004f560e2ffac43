#include "db/project_form.h"

#include <cstddef>
#include <string>

namespace tessary::db {

namespace {
constexpr int kWidthPx = 489;
constexpr int kHeightPx = 391;
constexpr int kNameLength = 8;
constexpr int kDriveLength = 1;

constexpr gfx::Rect kNameBox{93, 72, 157, 92};
constexpr gfx::Rect kDriveBox{400, 72, 430, 92};
// Directory rows: the DOS name left, its description right.
constexpr int kDirectoryLeft = 72;
constexpr int kDirectoryRight = 136;
constexpr int kDescriptionLeft = 157;
constexpr int kDescriptionRight = 477;
constexpr int kRowHeightPx = 20;
constexpr int kRowTops[kProjectLevelCount] = {148, 186, 224, 266, 308, 350};

constexpr gfx::Rect kOkBox{100, 390, 156, 410};
constexpr gfx::Rect kCancelBox{200, 390, 256, 410};
constexpr gfx::Rect kDeleteBox{300, 390, 364, 410};

// The column headings stand on these points (their text's bottom line).
constexpr gfx::Point kDosHeading{80, 136};
constexpr gfx::Point kDescriptionHeading{215, 133};

gfx::Point standing_on(gfx::Point point, int char_height) {
  return {point.x, point.y - char_height};
}

const char* title_of(ProjectFormKind kind) {
  return kind == ProjectFormKind::insert ? "Project Insert" : "Project Update";
}
}  // namespace

ProjectFormResult run_project_form(tk::Toolkit& toolkit, ProjectFormKind kind,
                                   ProjectRecord& project) {
  tk::Form form(title_of(kind), kWidthPx, kHeightPx);
  const int name = form.add_edit("Project", kNameBox, kNameLength);
  const int drive = form.add_edit("Drive", kDriveBox, kDriveLength);
  int directory[kProjectLevelCount] = {};
  int description[kProjectLevelCount] = {};
  for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
    const int top = kRowTops[level];
    directory[level] = form.add_edit("Dir " + std::to_string(level + 1),
                                     {kDirectoryLeft, top, kDirectoryRight, top + kRowHeightPx},
                                     static_cast<int>(kProjectDirectoryWidth));
    description[level] = form.add_edit(
        "", {kDescriptionLeft, top, kDescriptionRight, top + kRowHeightPx},
        static_cast<int>(kProjectDescriptionWidth));
  }
  form.add_button("OK", kOkBox, 'O');
  form.add_button("Cancel", kCancelBox, 'C');
  const int remove = form.add_button("Delete", kDeleteBox, 'D');
  if (kind == ProjectFormKind::insert) form.set_selectable(remove, tk::Selectable::no);
  const int char_height = toolkit.tk_font_height();
  form.add_text("DOS", standing_on(kDosHeading, char_height));
  form.add_text("Description", standing_on(kDescriptionHeading, char_height));

  form.set_text(name, project.name);
  form.set_text(drive, project.drive);
  for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
    form.set_text(directory[level], project.directories[level]);
    form.set_text(description[level], project.descriptions[level]);
  }
  form.set_focus(name);

  toolkit.tk_box_open(form, tk::kCentred, tk::kCentred);
  const int ended_by = toolkit.tk_run_form(form);
  toolkit.tk_box_close(form);

  project.name = form.text(name);
  project.drive = form.text(drive);
  for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
    project.directories[level] = form.text(directory[level]);
    project.descriptions[level] = form.text(description[level]);
  }
  switch (static_cast<ProjectFormResult>(ended_by)) {
    case ProjectFormResult::ok: return ProjectFormResult::ok;
    case ProjectFormResult::cancel: return ProjectFormResult::cancel;
    case ProjectFormResult::remove: return ProjectFormResult::remove;
    default: return ProjectFormResult::none;
  }
}

}  // namespace tessary::db
