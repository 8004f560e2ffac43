#include "shell/hand_off.h"

#include <vector>

#include "platform/dos_files.h"
#include "shell/message_texts.h"
#include "shell/stuff_keys.h"

namespace tessary::shell {
namespace {

constexpr int kOkayButton = 0;
constexpr int kCommentPromptX = 10;
constexpr int kCommentPromptY = 20;
constexpr std::size_t kRecordTitleNameLength = 8;
constexpr std::size_t kDrawingExtensionLength = 4;  // ".DWG"

bool has_no_record(const std::string& title) { return title.find("N/A") != std::string::npos; }

}  // namespace

void HandOff::run() {
  if (parts_.mode == StartMode::dos) {
    warn(message_lookup(MessageText::started_from_dos));
    return;
  }
  parts_.slots.source_title(SourceTitle::record) =
      " REC " + parts_.store.current_drawing_name().substr(0, kRecordTitleNameLength);

  const std::optional<SourceTitle> source = choose_source();
  if (!source) return;
  if (has_no_record(parts_.slots.source_title(*source))) {
    warn(message_lookup(MessageText::no_record_for_item));
    return;
  }
  const std::optional<HandOffRecord> record = parts_.store.source_record(*source);
  if (!record) {
    warn(message_lookup(MessageText::no_record_for_item));
    return;
  }

  const std::optional<WrittenHandOff> written = write_hand_off_file(*record);
  if (!written) return;
  if (written->method.method == HandOffMethod::replace) {
    parts_.store.check_in_and_check_out(*record);
  }
  parts_.plot_reset.reset();
  parts_.tables.close_tables();
  if (parts_.mode == StartMode::main) {
    // AutoCAD's main menu: edit the existing drawing, or begin a new one of
    // that name. The name goes without its ".DWG".
    std::string name = written->full_file_name;
    name.resize(name.size() > kDrawingExtensionLength ? name.size() - kDrawingExtensionLength : 0);
    stuff_keys(
        parts_.keyboard,
        written->file_state == DrawingFileState::existing ? kEditExistingDrawing : kBeginNewDrawing,
        name);
  }
  end_program();
}

SourceTitle HandOff::preselected_source() const {
  const tk::WindowHandle top = parts_.toolkit.tk_top_window();
  const WindowSlotTable& slots = parts_.slots;
  auto is = [top](tk::WindowHandle handle) { return handle != kNoWindow && handle == top; };
  if (is(slots.fv_window)) return SourceTitle::fv;
  for (int index = 0; index < 3; ++index) {
    if (is(slots.drawing_windows[static_cast<std::size_t>(index)])) {
      return static_cast<SourceTitle>(static_cast<int>(SourceTitle::drawing1) + index);
    }
  }
  if (is(slots.record_window)) return SourceTitle::record;
  return SourceTitle::fv;
}

std::optional<SourceTitle> HandOff::choose_source() {
  tk::Toolkit& toolkit = parts_.toolkit;
  std::unique_ptr<tk::ListBox> list = toolkit.tk_list_create(
      parts_.mode == StartMode::main ? kMainModeListTitle : kAcadModeListTitle, kSourceListRows, {},
      kSourceListItemWidth, tk::kDefaultButtonWidth, kSourceListEntryWidth);
  if (!list) return std::nullopt;
  const std::vector<std::string> titles(parts_.slots.source_titles.begin(),
                                        parts_.slots.source_titles.end());
  int first_visible = 0;
  int selected = static_cast<int>(preselected_source());
  const tk::ListEnd end = toolkit.tk_list_run(*list, titles, kSourceTitleCount, first_visible, selected);
  toolkit.tk_free(list);
  const bool confirmed = end.button == kOkayButton && selected >= 0 && selected < kSourceTitleCount;
  if (!confirmed) return std::nullopt;
  return static_cast<SourceTitle>(selected);
}

std::optional<WrittenHandOff> HandOff::write_hand_off_file(const HandOffRecord& record) {
  const std::string& dos_name = parts_.settings.handoff_file;
  HandOffFile file;
  if (!file.create(parts_.paths, dos_name)) {
    warn("Could not write the hand-off file\n" + dos_name);
    return std::nullopt;
  }
  file.write(record_lines(record, parts_.station.padded_name()));

  WrittenHandOff written;
  written.full_file_name = parts_.store.drawing_file_name(record);
  written.file_state = platform::file_exists(parts_.paths, written.full_file_name)
                           ? DrawingFileState::existing
                           : DrawingFileState::missing;
  file.write(drawing_file_lines(written.file_state, written.full_file_name));

  if (parts_.mode == StartMode::main) {
    written.method = MethodChoice{HandOffMethod::replace, kReplaceQuitLine};
  } else {
    const std::optional<MethodChoice> chosen =
        choose_method(parts_.toolkit, parts_.alert, parts_.store, record.drawing_name);
    // Cancel: the lines so far stay in the file until Quit deletes it.
    if (!chosen) return std::nullopt;
    written.method = *chosen;
  }
  method_ = written.method.method;

  std::string comment;
  parts_.toolkit.tk_prompt(kCommentPromptX, kCommentPromptY, "Comments:", comment, kCommentLength);
  file.write(closing_lines(written.method.line, comment, parts_.settings.field_labels));
  if (!file.close()) {
    warn("Could not write the hand-off file\n" + dos_name);
    return std::nullopt;
  }
  return written;
}

void HandOff::end_program() {
  parts_.keyboard.hand_over_to_environment();
  parts_.toolkit.tk_exit(kGoodbyeText, 0);
}

void HandOff::warn(std::string_view text) {
  parts_.toolkit.tk_message(tk::kCentred, tk::kCentred, message_lookup(MessageText::warning_title),
                            text);
}

}  // namespace tessary::shell
