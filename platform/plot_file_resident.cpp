#include "platform/plot_file_resident.h"

#include "platform/dos_path.h"

namespace tessary::platform {

std::string plot_mask_text(std::string_view directory, std::string_view extension) {
  std::string mask;
  mask.reserve(directory.size() + 9 + extension.size());
  mask.append(directory).append("????????.").append(extension);
  for (char& character : mask) character = to_upper_ascii(character);
  return mask;
}

}  // namespace tessary::platform
