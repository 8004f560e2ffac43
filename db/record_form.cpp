#include "db/record_form.h"

#include <array>
#include <cstddef>

namespace tessary::db {

namespace {
constexpr int kWidthPx = 598;
constexpr int kHeightPx = 453;
constexpr int kNameLength = static_cast<int>(kDrawingNameWidth);

constexpr gfx::Rect kDescriptionBox{100, 294, 503, 331};
constexpr gfx::Rect kNotesBox{100, 364, 503, 401};
constexpr gfx::Rect kDrawingBox{82, 81, 146, 101};
constexpr gfx::Rect kProjectBox{314, 81, 378, 101};
constexpr gfx::Rect kLookupBox{115, 121, 371, 141};
constexpr std::array<gfx::Rect, kGeneralFieldCount> kGeneralBoxes{{
    {150, 170, 278, 190},
    {450, 170, 578, 190},
    {150, 200, 278, 220},
    {450, 200, 578, 220},
    {150, 230, 278, 250},
    {450, 230, 578, 250},
}};
constexpr gfx::Rect kOkBox{100, 447, 156, 467};
constexpr gfx::Rect kFillBox{270, 447, 326, 467};
constexpr gfx::Rect kCancelBox{447, 447, 503, 467};
constexpr gfx::Rect kPathBox{50, 417, 570, 437};

constexpr std::size_t kLine = static_cast<std::size_t>(kRecordLineLength);

int item(RecordFormItem which) { return static_cast<int>(which); }
int general_item(std::size_t field) { return item(RecordFormItem::general_first) + static_cast<int>(field); }

std::string line_of(const std::string& text, int line) {
  const std::size_t start = static_cast<std::size_t>(line) * kLine;
  return start < text.size() ? text.substr(start, kLine) : std::string();
}
}  // namespace

std::unique_ptr<tk::Form> make_record_form(RecordFormMode mode, const FieldLabels& labels) {
  auto form = std::make_unique<tk::Form>(
      mode == RecordFormMode::modify ? "Modify Record" : "New Record", kWidthPx, kHeightPx);
  form->add_two_line_edit("Description", kDescriptionBox, kRecordLineLength);
  form->add_two_line_edit("Drawing Notes", kNotesBox, kRecordLineLength);
  form->add_edit("Drawing", kDrawingBox, kNameLength,
                 mode == RecordFormMode::modify ? tk::Editing::shown_only : tk::Editing::editable);
  form->add_edit("Project", kProjectBox, static_cast<int>(kProjectNameWidth),
                 tk::Editing::shown_only);
  form->add_edit("Lookup Name", kLookupBox, static_cast<int>(kLookupNameWidth));
  for (std::size_t field = 0; field < kGeneralFieldCount; ++field) {
    form->add_edit(labels.label(static_cast<std::size_t>(FieldLabel::general_first) + field),
                   kGeneralBoxes[field], static_cast<int>(kGeneralFieldWidth));
  }
  form->add_button("OK", kOkBox, 'O');
  form->add_button("Fill", kFillBox, 'F');
  form->add_button("Cancel", kCancelBox, 'C');
  form->add_edit("Path", kPathBox, kRecordFormPathLength);
  form->set_focus(item(mode == RecordFormMode::modify ? RecordFormItem::description
                                                      : RecordFormItem::drawing_name));
  return form;
}

void fill_record_form(tk::Form& form, const DrawingRecord& record) {
  for (int line = 0; line < 2; ++line) {
    form.set_line(item(RecordFormItem::description), line, line_of(record.description, line));
    form.set_line(item(RecordFormItem::notes), line, line_of(record.notes, line));
  }
  form.set_text(item(RecordFormItem::drawing_name), record.drawing_name);
  form.set_text(item(RecordFormItem::project), record.project);
  form.set_text(item(RecordFormItem::lookup_name), record.lookup_name);
  for (std::size_t field = 0; field < kGeneralFieldCount; ++field) {
    form.set_text(general_item(field), record.general_fields[field]);
  }
  form.set_text(item(RecordFormItem::path), record.path);
}

void read_record_form(const tk::Form& form, const std::string& stored_path,
                      DrawingRecord& record) {
  auto two_lines = [&](RecordFormItem which) {
    return pad_to_width(form.line(item(which), 0), kLine) +
           pad_to_width(form.line(item(which), 1), kLine);
  };
  record.description = two_lines(RecordFormItem::description);
  record.notes = two_lines(RecordFormItem::notes);
  record.drawing_name = pad_to_width(form.text(item(RecordFormItem::drawing_name)), kDrawingNameWidth);
  record.project = pad_to_width(form.text(item(RecordFormItem::project)), kProjectNameWidth);
  record.lookup_name = pad_to_width(form.text(item(RecordFormItem::lookup_name)), kLookupNameWidth);
  for (std::size_t field = 0; field < kGeneralFieldCount; ++field) {
    record.general_fields[field] = pad_to_width(form.text(general_item(field)), kGeneralFieldWidth);
  }
  const std::size_t shown = static_cast<std::size_t>(kRecordFormPathLength);
  const std::string edited = pad_to_width(form.text(item(RecordFormItem::path)), shown);
  const bool head_unchanged = edited == pad_to_width(stored_path, shown);
  record.path = pad_to_width(head_unchanged ? std::string_view(stored_path) : std::string_view(edited),
                             kPathWidth);
}

}  // namespace tessary::db
