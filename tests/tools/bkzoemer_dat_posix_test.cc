// bkzoemer-dat's replace of a bkzoemer.dat on POSIX: a directory that the tool may not write, the file
// size limit, the mode and owner kept, and symbolic links.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tool_process.h"
#include "tools/dat_replace_test.h"

namespace {

using ::testing::HasSubstr;

test::ProcessResult RunDat(std::vector<std::string> arguments, const test::ProcessOptions& options = {}) {
  return test::RunBuilt("bkzoemer-dat", std::move(arguments), options);
}

using test::DatReplaceTest;

// Compiles `table` through `link`, a symbolic link: it stays a link, and `target` gets the records.
void ExpectCompiledThroughTheLink(const std::string& table, const std::string& link,
                                  const std::string& target) {
  const test::ProcessResult run = RunDat({"compile", table, link});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::ReadFile(target).size(), 40u * 52u);
}

TEST_F(DatReplaceTest, ADirectoryWhereNoTemporaryFileCanBeMadeLeavesTheOldDat) {
  // The program runs as nobody when the test runs as root, for whom permissions do not count.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(table_.c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir_.File("door").c_str(), 0555), 0);
  test::ProcessOptions options;
  options.unprivileged = true;
  const test::ProcessResult run = RunDat({"compile", table_, dat_}, options);
  if (run.couldNotStart) GTEST_SKIP() << "the user nobody cannot run the tool from this build: " << run.err;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot create a temporary file in " + dir_.File("door")));
  ExpectOldDatUntouched();
}

TEST_F(DatReplaceTest, AWriteInterruptedByTheFileSizeLimitLeavesTheOldDat) {
  // The limit stops the write of the 2080 bytes half-way: the kernel sends SIGXFSZ.
  test::ProcessOptions options;
  options.fileSizeLimit = 1000;
  const test::ProcessResult run = RunDat({"compile", table_, dat_}, options);
  EXPECT_EQ(run.exitCode, 128 + SIGXFSZ);
  EXPECT_THAT(run.err, HasSubstr("interrupted; " + dat_ + " was left as it was"));
  ExpectOldDatUntouched();
}

TEST_F(DatReplaceTest, ASuccessfulCompileReplacesTheDatAndKeepsItsModeAndOwner) {
  ASSERT_EQ(chmod(dat_.c_str(), 0640), 0);
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(chown(dat_.c_str(), 65534, 65534), 0);
  }
  const test::ProcessResult run = RunDat({"compile", table_, dat_});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(test::ReadFile(dat_).size(), 40u * 52u);
  EXPECT_EQ(test::DirectoryEntries(dir_.File("door")), std::vector<std::string>{"bkzoemer.dat"});
  struct stat st {};
  ASSERT_EQ(stat(dat_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (asRoot) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
}

TEST_F(DatReplaceTest, ALinkToTheDatStaysALink) {
  const std::string link = dir_.File("bkzoemer.dat");
  ASSERT_EQ(symlink(dat_.c_str(), link.c_str()), 0);
  ExpectCompiledThroughTheLink(table_, link, dat_);
}

TEST_F(DatReplaceTest, ALinkToADatNotYetMadeMakesItWhereTheLinkPoints) {
  const std::string link = dir_.File("bkzoemer.dat");
  ASSERT_EQ(symlink("door/new.dat", link.c_str()), 0);  // relative, to a file that does not exist
  ExpectCompiledThroughTheLink(table_, link, dir_.File("door/new.dat"));
}

}  // namespace
