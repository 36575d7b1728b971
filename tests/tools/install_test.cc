// The door's files where the build and the install put them: the sample installation beside the
// door in the build directory, and the install's door directory, which a second install leaves the
// sysop's own files in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/area_code_files.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The install as a packager runs it, into a staging directory (DESTDIR): the door and its two files in
// one door directory there, and a second install keeps the sysop's own files.
TEST(DatBuild, AnInstallPutsTheDoorAndItsFilesInOneDirectoryAndKeepsTheSysops) {
  test::TempDir dir;
  const std::string stage = dir.File("stage");
  test::ProcessOptions options;
  options.environment = {"DESTDIR=" + stage};
  options.timeoutSeconds = 60;
  const std::vector<std::string> install = {BKZOEMER_CMAKE, "--install", BKZOEMER_BUILD_DIR, "--prefix",
                                            "/usr/local"};
  test::ProcessResult run = test::RunProcess(install, options);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string doorDir = stage + "/usr/local/lib/bkzoemer";
  EXPECT_EQ(test::DirectoryEntries(doorDir),
            (std::vector<std::string>{"bkzoemer", "bkzoemer.ctl", "bkzoemer.dat"}));
  EXPECT_EQ(test::ReadFile(doorDir + "/bkzoemer.dat"), test::ReadFile(test::BuildFile("bkzoemer.dat")));
  EXPECT_TRUE(std::filesystem::exists(stage + "/usr/local/bin/bkzoemer-dat"));
  EXPECT_TRUE(std::filesystem::exists(stage + "/usr/local/share/bkzoemer/sample/areacodes.txt"));

  dir.Write("stage/usr/local/lib/bkzoemer/bkzoemer.ctl", "0111\r\n");  // the sysop's own
  run = test::RunProcess(install, options);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(test::ReadFile(doorDir + "/bkzoemer.ctl"), "0111\r\n");
  EXPECT_THAT(run.out, HasSubstr("Kept: " + doorDir + "/bkzoemer.ctl"));
}

TEST(DatBuild, TheSampleInstallationIsBesideTheDoor) {
  // The build compiles sample/areacodes.txt and copies sample/bkzoemer.ctl next to build/bkzoemer,
  // where the door looks for them.
  const std::string ctl = test::ReadFile(test::BuildFile("bkzoemer.ctl"));
  EXPECT_THAT(ctl, StartsWith("020\r\n"));
  EXPECT_EQ(ctl, test::ReadFile(test::SourceFile("sample/bkzoemer.ctl")));

  const test::ProcessResult check =
      test::RunBuilt("bkzoemer-dat", {"check", test::SourceFile("sample/areacodes.txt")});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_THAT(check.out, HasSubstr("no problems found"));
  EXPECT_EQ(check.err, "");

  test::TempDir dir;
  test::RunBuilt("bkzoemer-dat",
                 {"compile", test::SourceFile("sample/areacodes.txt"), dir.File("bkzoemer.dat")});
  const std::string built = test::ReadFile(test::BuildFile("bkzoemer.dat"));
  EXPECT_EQ(built, test::ReadFile(dir.File("bkzoemer.dat")));
  // Amsterdam's record comes first and lists Amsterdam and Haarlem; Rotterdam, Den Haag and Utrecht
  // have records of their own.
  ASSERT_GE(built.size(), 52u);
  EXPECT_EQ(built.substr(0, 16), test::AreaCodeDat({{20, {20, 23}}}).substr(0, 16));
  for (std::int32_t city : {10, 70, 30}) {
    bool found = false;
    for (std::size_t at = 0; at + 52 <= built.size(); at += 52)
      found = found || built.substr(at, 4) == test::AreaCodeDat({{city, {}}}).substr(0, 4);
    EXPECT_TRUE(found) << city;
  }
}

}  // namespace
