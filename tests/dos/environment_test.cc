// Environment lookup: the process's own environment, the name looked up in capitals.
#include "dos/environment.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

TEST(GetEnv, ReadsTheProcessEnvironmentByDefault) {
  {
    test::ScopedEnv value("BKZOEMER_TEST_VALUE", "42");
    EXPECT_EQ(dos::GetEnv("bkzoemer_test_value"), "42");
  }
  EXPECT_EQ(dos::GetEnv("BKZOEMER_TEST_VALUE"), "");
}

}  // namespace
