// Environment lookup in capitals.
#include "dos/environment.h"

#include <gtest/gtest.h>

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

TEST(GetEnv, ReadsTheProcessEnvironmentByDefault) {
  setenv("BKZOEMER_TEST_VALUE", "42", 1);
  EXPECT_EQ(dos::GetEnv("bkzoemer_test_value"), "42");
  unsetenv("BKZOEMER_TEST_VALUE");
  EXPECT_EQ(dos::GetEnv("BKZOEMER_TEST_VALUE"), "");
}

}  // namespace
