// DOS paths on the host: drive mapping, backslashes, case-free names.
#include "dos/dos_path.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using test::ScopedEnv;

TEST(HostPath, BackslashesBecomeSlashesAndDrivesAreMapped) {
  test::TempDir dir;  // empty: no component exists, so every name is kept as written
  ScopedEnv c("BKZOEMER_DRIVE_C", dir.path());
  ScopedEnv d("BKZOEMER_DRIVE_D", dir.path() + "/d-drive/");
  ScopedEnv e("BKZOEMER_DRIVE_E", std::nullopt);
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"C:\\RA\\RA.LOG", dir.path() + "/RA/RA.LOG"},
      {"c:\\ra\\ra.log", dir.path() + "/ra/ra.log"},
      {"D:\\LOGS\\X.LOG", dir.path() + "/d-drive/LOGS/X.LOG"},
      {"E:\\X", "/X"},                             // an unmapped drive is the host's root
      {"\\CONFIG.RA", dir.path() + "/CONFIG.RA"},  // rooted on the current drive, C:
      {"/var/log/ra.log", "/var/log/ra.log"},      // a host path stands as it is
      {"logs\\ra.log", "logs/ra.log"},             // relative to the current directory
      {"C:\\RA\\\\X\\", dir.path() + "/RA/X"},     // empty components are dropped
  };
  for (const Case& c : cases) EXPECT_EQ(dos::HostPath(c.dos), c.host) << c.dos;
}

TEST(HostPath, ComponentsAreFoundWithoutRegardToCase) {
  test::TempDir dir;
  dir.Write("RA/CONFIG.RA", "x");
  dir.Write("RA/Logs/ra.log", "x");
  dir.Write("both/file", "x");
  dir.Write("both/FILE", "x");
  ScopedEnv c("BKZOEMER_DRIVE_C", dir.path());
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"C:\\ra\\config.ra", dir.path() + "/RA/CONFIG.RA"},
      {"C:\\RA\\LOGS\\RA.LOG", dir.path() + "/RA/Logs/ra.log"},
      {dir.path() + "\\ra\\Config.Ra", dir.path() + "/RA/CONFIG.RA"},
      {"C:\\both\\file", dir.path() + "/both/file"},  // a name that exists as written is used as written
      {"C:\\both\\FILE", dir.path() + "/both/FILE"},
      // Missing components are kept as written, so that the open fails.
      {"C:\\ra\\missing\\config.ra", dir.path() + "/RA/missing/config.ra"},
      {"C:\\nothere\\CONFIG.RA", dir.path() + "/nothere/CONFIG.RA"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::HostPath(c.dos), c.host) << c.dos;
}

TEST(DriveSettingName, UsesTheCapitalLetter) {
  EXPECT_EQ(dos::DriveSettingName('c'), "BKZOEMER_DRIVE_C");
  EXPECT_EQ(dos::DriveSettingName('D'), "BKZOEMER_DRIVE_D");
}

}  // namespace
