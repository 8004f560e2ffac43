// Where the real DWG sample drawings lie: ../shared/samples/dwg beside the
// source tree. A fresh clone may have no such folder; tests that read the
// samples skip with a message then.
#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace tessary::test_support {

inline std::filesystem::path shared_samples_directory() {
  const char* source = std::getenv("TESSARY_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : TESSARY_SOURCE_DIR) / ".." / "shared" / "samples" /
         "dwg";
}

inline bool shared_samples_present() { return std::filesystem::is_directory(shared_samples_directory()); }

}  // namespace tessary::test_support

// Ends the current test as skipped when the sample drawings are absent.
#define TESSARY_SKIP_WITHOUT_SAMPLES()                                                              \
  do {                                                                                              \
    if (!::tessary::test_support::shared_samples_present())                                              \
      GTEST_SKIP() << "no sample drawings at " << ::tessary::test_support::shared_samples_directory()    \
                   << " (../shared/samples beside the source tree)";                               \
  } while (false)
