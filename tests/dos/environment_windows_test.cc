// Environment lookup on Windows, whose environment names are case-free: an entry is found whatever the
// case it is stored in, as the system finds it.
#include <gtest/gtest.h>

#include "dos/environment.h"

namespace {

TEST(GetEnvWindows, NamesAreMatchedWithoutRegardToCase) {
  char ra[] = "Ra=C:\\RA";
  char lower[] = "path=lower";
  char drive[] = "=C:=C:\\BBS";  // the current directory of a drive, as cmd.exe keeps it
  char noEquals[] = "JUNK";
  char* environment[] = {noEquals, drive, ra, lower, nullptr};
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"RA", "C:\\RA"}, {"ra", "C:\\RA"}, {"PATH", "lower"}, {"Path", "lower"},
               {"JUNK", ""},     {"", ""},         {"C:", ""},        {"PAT", ""}};
  for (const Case& c : cases) EXPECT_EQ(dos::GetEnv(c.name, environment), c.value) << c.name;
}

}  // namespace
