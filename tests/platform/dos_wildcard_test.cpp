#include "platform/dos_wildcard.h"

#include <gtest/gtest.h>

namespace tessary::platform {
namespace {

TEST(DosWildcardTest, MatchesIn83Form) {
  struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const WildcardCase cases[] = {
      {"*.PSC", "a.psc", true},
      {"*.PSC", "LAYOUT01.PSC", true},
      {"*.psc", "A.PSC", true},
      {"*.PSC", "a.plt", false},
      {"*.PSC", "PSC", false},
      {"*.*", "README", true},
      {"*.*", "A100.DWG", true},
      {"*", "README", true},
      {"*", "A100.DWG", false},
      {"A?.DWG", "A.DWG", true},
      {"A?.DWG", "AB.DWG", true},
      {"A?.DWG", "ABC.DWG", false},
      {"A100.FV?", "a100.fv0", true},
      {"A100.FV?", "A100.FVK", true},
      {"A100.FV?", "A100.FV", true},
      {"A100.FV?", "A100.DWG", false},
      {"A*B.DWG", "AXYZ.DWG", true},  // everything after '*' in a part is dropped
      {"LONGNAMEX.DWG", "LONGNAME.DWG", true},  // pattern characters beyond 8 are dropped
      {"*.*", "longername.dwg", false},  // not 8.3: a DOS station could not see it
      {"*.*", "a.b.c", false},
      {"*.*", ".hidden", false},
      {"*.*", "A.DWGX", false},
      {"*.*", "..", false},
  };
  for (const WildcardCase& test_case : cases) {
    EXPECT_EQ(matches_dos_wildcard(test_case.pattern, test_case.name), test_case.matches)
        << "pattern \"" << test_case.pattern << "\" name \"" << test_case.name << "\"";
  }
}

}  // namespace
}  // namespace tessary::platform
