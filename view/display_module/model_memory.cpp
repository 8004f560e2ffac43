#include "view/display_module/model_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tessary::dwg {

void prefer_huge_pages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t huge_page = 2u * 1024u * 1024u;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  if (bytes == 0 || begin > UINTPTR_MAX - bytes) return;
  // Only whole huge pages inside the range: the hint then never reaches
  // memory the range does not own.
  const std::uintptr_t first = (begin + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(huge_page - 1);
  if (last <= first) return;
  // Failure (an old kernel, huge pages switched off) leaves ordinary pages.
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace tessary::dwg
