#include "shell/configuration_format.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace tessary::shell {
namespace {

// Splits text into the pieces a line-by-line read with a 78-character
// buffer returns: each ends after its newline or after 78 characters.
std::vector<std::string_view> read_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t length = 0;
    while (length < text.size() && length < kConfigurationLineLength) {
      ++length;
      if (text[length - 1] == '\n') break;
    }
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads numbers the way a formatted scan does: blanks skipped, an optional
// sign and digits; stops at the first thing that is not a number.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  std::optional<int> next() {
    std::size_t i = position_;
    while (i < text_.size() && is_space(text_[i])) ++i;
    bool negative = false;
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) {
      negative = text_[i] == '-';
      ++i;
    }
    const std::size_t digits_start = i;
    long long value = 0;
    while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) {
      if (value < 100000000000LL) value = value * 10 + (text_[i] - '0');
      ++i;
    }
    if (i == digits_start) {
      position_ = text_.size();  // a failed conversion ends the scan
      return std::nullopt;
    }
    position_ = i;
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    if (value < -2147483648LL) value = -2147483648LL;
    return static_cast<int>(value);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// The values after a key: the key itself and the colon that follows it.
std::string_view after_key(std::string_view line, std::size_t key_length) {
  std::string_view rest = line.substr(key_length);
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  return rest;
}

void read_geometry(std::string_view values, WindowGeometry& geometry) {
  NumberReader reader(values);
  for (int* field : {&geometry.x, &geometry.y, &geometry.width, &geometry.height}) {
    const std::optional<int> value = reader.next();
    if (!value) return;
    if (*value > 0) *field = *value;
  }
}

template <std::size_t N>
void read_non_negative(std::string_view values, const std::array<int*, N>& fields) {
  NumberReader reader(values);
  for (int* field : fields) {
    const std::optional<int> value = reader.next();
    if (!value) return;
    if (*value >= 0) *field = *value;
  }
}

void read_colour(std::string_view values, int& colour) {
  if (const std::optional<int> value = NumberReader(values).next()) colour = *value;
}

void read_word(std::string_view values, std::string& setting) {
  std::size_t start = 0;
  while (start < values.size() && is_space(values[start])) ++start;
  std::size_t end = start;
  while (end < values.size() && !is_space(values[end])) ++end;
  if (end > start) setting = std::string(values.substr(start, end - start));
}

enum class LabelEnd { drop_last_character, copy_last_character };
enum class LabelPadding { padded, unpadded };

// A label starts at the line's seventh character (after "FLDn: ").
void read_label(std::string_view line, LabelEnd end, LabelPadding padding, std::string& label) {
  constexpr std::size_t kLabelStart = 6;
  std::string_view text = line.size() > kLabelStart ? line.substr(kLabelStart) : std::string_view{};
  if (end == LabelEnd::drop_last_character && !text.empty()) text.remove_suffix(1);
  text = text.substr(0, kFieldLabelWidth);
  label.assign(text);
  for (char& c : label) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  if (padding == LabelPadding::padded) label.resize(kFieldLabelWidth, ' ');
}

bool starts_with(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

void apply_line(Settings& settings, std::string_view line) {
  const std::array<std::pair<std::string_view, int*>, 6> colours = {{
      {"DC", &settings.data_colour},
      {"HC", &settings.heading_colour},
      {"AC", &settings.alert_colour},
      {"LC", &settings.list_colour},
      {"NC", &settings.normal_colour},
      {"FC", &settings.frame_colour},
  }};
  for (const auto& [key, colour] : colours) {
    if (starts_with(line, key)) read_colour(after_key(line, key.size()), *colour);
  }

  const std::array<std::pair<std::string_view, WindowGeometry*>, 5> geometries = {{
      {"A1", &settings.drawing_windows[0]},
      {"A2", &settings.drawing_windows[1]},
      {"A3", &settings.drawing_windows[2]},
      {"FV:", &settings.fv_window},
      {"FX:", &settings.fax_window},
  }};
  for (const auto& [key, geometry] : geometries) {
    if (starts_with(line, key)) read_geometry(after_key(line, key.size()), *geometry);
  }

  if (starts_with(line, "RECW")) {
    read_non_negative<2>(after_key(line, 4),
                         {&settings.record_window.x, &settings.record_window.y});
  }
  if (starts_with(line, "AI")) {
    read_non_negative<3>(after_key(line, 2), {&settings.acad_icon.x, &settings.acad_icon.y,
                                              &settings.acad_icon.kept});
  }

  const std::array<std::string_view, kFieldLabelCount> label_keys = {"FLD1", "FLD2", "FLD3",
                                                                     "FLD4", "FLD5", "FLD6"};
  for (std::size_t i = 0; i < label_keys.size(); ++i) {
    if (!starts_with(line, label_keys[i])) continue;
    const LabelEnd end = i < 2 ? LabelEnd::drop_last_character : LabelEnd::copy_last_character;
    const LabelPadding padding = i == 5 ? LabelPadding::unpadded : LabelPadding::padded;
    read_label(line, end, padding, settings.field_labels[i]);
  }

  const std::array<std::pair<std::string_view, std::string*>, 6> words = {{
      {"DRWP", &settings.drawing_database},
      {"TFPT", &settings.font_path},
      {"ASCR", &settings.handoff_file},
      {"PLFP", &settings.plot_file_directory},
      {"PLCF", &settings.plot_setup_file},
      {"TESY", &settings.drawing_database},
  }};
  for (const auto& [key, setting] : words) {
    if (starts_with(line, key)) read_word(after_key(line, key.size()), *setting);
  }
}

void append_line(std::string& out, const char* format, auto... values) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, values...);
  out += buffer;
}

void append_geometry(std::string& out, const char* format, const WindowGeometry& stored,
                     const std::optional<WindowGeometry>& open, auto... leading) {
  const WindowGeometry& g = open ? *open : stored;
  append_line(out, format, leading..., g.x, g.y, g.width, g.height);
}

}  // namespace

void apply_configuration_text(Settings& settings, std::string_view text) {
  for (std::string_view line : read_lines(text)) apply_line(settings, line);
}

std::string configuration_text(const Settings& settings, const OpenWindowGeometry& open) {
  std::string out;
  for (int i = 0; i < kDrawingWindowCount; ++i) {
    append_geometry(out, "A%1d: %d %d %d %d\n", settings.drawing_windows[i],
                    open.drawing_windows[i], i + 1);
  }
  append_geometry(out, "FV: %d %d %d %d\n", settings.fv_window, open.fv_window);
  append_geometry(out, "FX: %d %d %d %d\n", settings.fax_window, open.fax_window);
  append_line(out, "RECW: %d %d\n", settings.record_window.x, settings.record_window.y);
  append_line(out, "AI: %d %d %d\n", settings.acad_icon.x, settings.acad_icon.y,
              settings.acad_icon.kept);
  const std::array<std::pair<const char*, const std::string*>, 5> paths = {{
      {"DRWP: ", &settings.drawing_database},
      {"ASCR: ", &settings.handoff_file},
      {"TFPT: ", &settings.font_path},
      {"PLFP: ", &settings.plot_file_directory},
      {"PLCF: ", &settings.plot_setup_file},
  }};
  for (const auto& [key, value] : paths) out += key + *value + "\n";
  for (int i = 0; i < kFieldLabelCount; ++i) {
    out += "FLD" + std::to_string(i + 1) + ": " + settings.field_labels[i] + "\n";
  }
  const std::array<std::pair<const char*, int>, 6> colours = {{
      {"DC: %d\n", settings.data_colour},
      {"HC: %d\n", settings.heading_colour},
      {"AC: %d\n", settings.alert_colour},
      {"LC: %d\n", settings.list_colour},
      {"NC: %d\n", settings.normal_colour},
      {"FC: %d\n", settings.frame_colour},
  }};
  for (const auto& [format, value] : colours) append_line(out, format, value);
  return out;
}

}  // namespace tessary::shell
