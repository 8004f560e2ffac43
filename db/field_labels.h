// The 13 display labels of the drawing record's fields. Labels 5 to 10 name
// the six general fields and may be replaced by the station's configuration
// ("FLD1" to "FLD6"); every configuration load first resets all of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "shell/settings.h"

namespace tessary::db {

inline constexpr std::size_t kFieldLabelCount = 13;
inline constexpr std::size_t kFieldLabelWidth = 16;

// Label positions, as the Record window and the record edit form use them.
enum class FieldLabel : std::size_t {
  drawing_name = 0,
  project = 1,
  lookup_name = 2,
  total_time = 3,
  description = 4,
  general_first = 5,  // general fields 1 to 6 are labels 5 to 10
  notes = 11,
  path = 12,
};

class FieldLabels {
 public:
  FieldLabels() { reset(); }

  // Copies the default labels into all 13 entries.
  void reset();

  // The label at `index` (0..12); an index outside gives an empty text.
  const std::string& label(std::size_t index) const;
  const std::string& label(FieldLabel which) const { return label(static_cast<std::size_t>(which)); }
  // Replaces the label at `index`, cut to 16 characters; an index outside is
  // ignored. The configuration reader pads the text itself.
  void set_label(std::size_t index, std::string_view text);
  // General field 1..6 (labels 5 to 10).
  void set_general_label(int field, std::string_view text);

  // The defaults with labels 5 to 10 taken from the configuration
  // ("FLD1" to "FLD6"), as the Record window and the edit form show them.
  static FieldLabels from_settings(const shell::Settings& settings);

  static std::string_view default_label(std::size_t index);

 private:
  std::array<std::string, kFieldLabelCount> labels_{};
};

}  // namespace tessary::db
