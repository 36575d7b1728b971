// Start-up on POSIX: the RA variable found only where it is stored in capitals, as the environment
// keeps each name's case there; CONFIG.RA on drive C: mapped onto a host directory.
#include <gtest/gtest.h>

#include "door/call_context.h"
#include "state/program_state.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using test::ExitCodeOf;
using test::ScopedEnv;
using CallContextTest = test::ProgramTest;

TEST_F(CallContextTest, OnlyAnRAStoredInCapitalsCounts) {
  ScopedEnv upper("RA", std::nullopt);
  ScopedEnv lower("ra", "C:\\LOWER");
  ScopedEnv mixed("Ra", "C:\\MIXED");
  ReadConfigDirectory();
  EXPECT_EQ(CallContext.configDirectory.view(), "\\");
}

TEST_F(CallContextTest, CONFIGRAOnAMappedDrive) {
  test::TempDir dir;
  dir.Write("RA/CONFIG.RA", test::ConfigRa{}.Build());
  ScopedEnv drive("BKZOEMER_DRIVE_C", dir.path());
  for (const char* value : {"C:\\RA", "c:\\ra\\", "\\RA"}) {
    ScopedEnv ra("RA", value);
    ReadConfigDirectory();
    EXPECT_EQ(ExitCodeOf(ReadConfigRecord), std::nullopt) << value;
  }
  ScopedEnv ra("RA", std::nullopt);  // \config.ra in the root of drive C
  ReadConfigDirectory();
  EXPECT_EQ(ExitCodeOf(ReadConfigRecord), 103);
  dir.Write("config.ra", test::ConfigRa{}.Build());
  EXPECT_EQ(ExitCodeOf(ReadConfigRecord), std::nullopt);
}

}  // namespace
