// Environment lookup in capitals on POSIX, whose environment keeps the case of each name: only an entry
// stored in capitals is found.
#include <gtest/gtest.h>

#include "dos/environment.h"

namespace {

TEST(GetEnv, NamesAreMatchedInCapitalsOnly) {
  char ra[] = "RA=C:\\RA";
  char lower[] = "path=lower";
  char mixed[] = "Home=mixed";
  char empty[] = "EMPTY=";
  char noEquals[] = "JUNK";
  char equalsInValue[] = "OPT=a=b";
  char* environment[] = {noEquals, ra, lower, mixed, empty, equalsInValue, nullptr};
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"RA", "C:\\RA"}, {"ra", "C:\\RA"}, {"Ra", "C:\\RA"}, {"PATH", ""}, {"path", ""},
               {"HOME", ""},     {"Home", ""},     {"EMPTY", ""},    {"JUNK", ""}, {"OPT", "a=b"},
               {"R", ""},        {"RA=", ""},      {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(dos::GetEnv(c.name, environment), c.value) << c.name;
}

}  // namespace
