// The shell's fixed message texts: box titles (entries 1 to 5) and box texts
// (entries 6 to 10). A lookup outside 1..10 yields entry 0.
#pragma once

#include <string_view>

namespace tessary::shell {

enum class MessageText : int {
  undefined = 0,
  error_title = 1,
  warning_title = 2,
  internal_title = 3,
  information_title = 4,
  message_title = 5,
  window_not_available = 6,
  menu_choice_invalid = 7,
  started_from_dos = 8,
  no_record_for_item = 9,
  no_drawing_to_use = 10,
};

inline constexpr int kMessageTextCount = 11;

// What the program says as it ends (Quit and the AutoCAD hand-off).
inline constexpr char kGoodbyeText[] = "Thank you for using Tessary.";

// Text of entry `index`; "Undefined String  " for any index below 1 or above 10.
std::string_view message_lookup(int index);
std::string_view message_lookup(MessageText entry);

// Texts of our own, for what a station sees when other stations share its
// drawing database. The %s texts are formats (a drawing or project name).
namespace shared_database_text {
inline constexpr char kDrawingDeleted[] =
    "This drawing was deleted at another station.\nThe record was not changed.";
inline constexpr char kProjectDeleted[] =
    "This project was deleted at another station.\nThe project was not changed.";
// The Alert box's two lines when the row changed since the form was filled.
inline constexpr char kDrawingChanged[] = "Drawing %s was changed at another station.";
inline constexpr char kProjectChanged[] = "Project %s was changed at another station.";
inline constexpr char kOverwriteQuestion[] = "Overwrite the other station's change ?";
inline constexpr char kReadOnlyNotice[] =
    "The drawing database can only be read at this station.\n"
    "Browsing and searching work; changes are refused.";
inline constexpr char kReadOnlyRefusal[] =
    "The drawing database can only be read at this station.\n"
    "Records and projects cannot be changed.";
inline constexpr char kReadOnlyCheckIn[] =
    "The drawing database can only be read at this station.\n"
    "Drawing %s cannot be checked in.";
inline constexpr char kHoursHeld[] =
    "Drawing %s has reached 32767 hours, the most a record holds.\n"
    "The time log holds the full time of this check-in.";
// "%s cannot be used:\n%s." with the file and what differs from its layout.
inline constexpr char kLayoutRefused[] = "%s cannot be used:\n%s.";
inline constexpr char kLayoutAbort[] = "Table layout.  Use DA-RUVE to check the database.";
// The drawing index that a rebuild left unfinished or that fails the checks
// at start: its file, what is wrong, and the database to rebuild it from.
inline constexpr char kIndexRefused[] = "%s cannot be used: %s.\nRun  da-ruve reindex %s  to rebuild it.";
}  // namespace shared_database_text

}  // namespace tessary::shell
