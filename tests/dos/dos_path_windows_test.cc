// Paths on Windows: DOS paths are the system's own, and the host path calls know drives, shares and both
// separators.
#include <gtest/gtest.h>

#include "dos/dos_path.h"
#include "dos/host_path.h"
#include "dos/program_dir.h"
#include "dos/text_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

TEST(HostPathWindows, DosPathsAreNativeAndNoDriveIsMapped) {
  test::ScopedEnv drive("BKZOEMER_DRIVE_C", "/srv/bbs");  // means nothing here
  EXPECT_EQ(dos::HostPath("C:\\RA\\RA.LOG"), "C:\\RA\\RA.LOG");
  EXPECT_EQ(dos::HostPath("\\CONFIG.RA"), "\\CONFIG.RA");
  EXPECT_EQ(dos::HostPath("node1/DOOR.SYS"), "node1/DOOR.SYS");
  EXPECT_EQ(dos::HostPath(""), ".");
  EXPECT_EQ(dos::HostPathIn("C:\\BBS\\NODE1", "EXITINFO.BBS"), "C:\\BBS\\NODE1\\EXITINFO.BBS");
  EXPECT_EQ(dos::HostPathIn("", "EXITINFO.BBS"), ".\\EXITINFO.BBS");
}

// The file system finds a name whatever its case, so the door opens "config.ra" as CONFIG.RA with no
// look-up of its own.
TEST(HostPathWindows, NamesAreFoundWhateverTheirCase) {
  test::TempDir dir;
  dir.Write("CONFIG.RA", "line\r\n");
  dos::TextFile file;
  file.Open(dos::HostPathIn(dir.path(), "config.ra"));
  std::string line;
  EXPECT_EQ(file.ReadLine(line, 10), 0);
  EXPECT_EQ(line, "line");
}

TEST(HostPathWindows, SeparatorsDrivesAndShares) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"C:\\BBS\\DOOR.SYS", "C:\\BBS", "DOOR.SYS"},
      {"C:/BBS/DOOR.SYS", "C:/BBS", "DOOR.SYS"},
      {"C:\\DOOR.SYS", "C:\\", "DOOR.SYS"},
      {"C:DOOR.SYS", "C:", "DOOR.SYS"},
      {"\\DOOR.SYS", "\\", "DOOR.SYS"},
      {"DOOR.SYS", ".", "DOOR.SYS"},
      {"node1\\DOOR.SYS", "node1", "DOOR.SYS"},
      {"\\\\server\\share\\DOOR.SYS", "\\\\server\\share\\", "DOOR.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dos::DirectoryPart(c.path), c.directory);
    EXPECT_EQ(dos::NamePart(c.path), c.name);
  }
  EXPECT_EQ(dos::WithSeparator("C:\\BBS"), "C:\\BBS\\");
  EXPECT_EQ(dos::WithSeparator("C:\\BBS/"), "C:\\BBS/");
  EXPECT_EQ(dos::WithSeparator("C:"), "C:");  // the current directory of drive C:, not its root
  EXPECT_EQ(dos::WithSeparator(""), "");
  EXPECT_EQ(dos::JoinPath("C:\\BBS", "DOOR.SYS"), "C:\\BBS\\DOOR.SYS");
  EXPECT_EQ(dos::AbsolutePath("C:\\BBS"), "C:\\BBS");
  EXPECT_EQ(dos::AbsolutePath(""), "");
  const std::string here = dos::AbsolutePath(".");
  ASSERT_GE(here.size(), 3u);
  EXPECT_EQ(here[1], ':');
  EXPECT_EQ(dos::AbsolutePath("node1"), dos::JoinPath(here, "node1"));
}

TEST(HostPathWindows, ThePathExistsAndIsADirectory) {
  test::TempDir dir;
  const std::string file = dir.Write("EXITINFO.BBS", "x");
  EXPECT_TRUE(dos::PathExists(file));
  EXPECT_FALSE(dos::IsDirectory(file));
  EXPECT_TRUE(dos::IsDirectory(dir.path()));
  EXPECT_FALSE(dos::PathExists(dir.File("missing")));
}

// The program's directory is the test program's own, ending in a backslash, where the build put it.
TEST(ProgramDirectoryWindows, IsTheExecutablesDirectoryWithItsSeparator) {
  const std::string directory = dos::ProgramDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '\\');
  EXPECT_TRUE(dos::IsDirectory(directory));
  EXPECT_TRUE(dos::PathExists(directory + "bkzoemer_tests.exe"));
}

}  // namespace
