// bkzoemer-node's own command line: --help, and the usage errors that write nothing. (The nodes it
// writes, under faketime, and the door run on one on a pty: bkzoemer_node_pty_test.cc.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(SampleNode, HelpAnswersAndUsageErrorsExitWithTwo) {
  const test::ProcessResult help = test::RunProcess({test::BuildFile("bkzoemer-node"), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: bkzoemer-node DIR"));

  test::TempDir dir;
  const std::vector<std::vector<std::string>> asks = {
      {},
      {dir.File("a"), dir.File("b")},
      {dir.File("a"), "--colour"},
      {dir.File("a"), "--name", std::string(36, 'x')},
      {dir.File("a"), "--login-ago", "-5"},
      {dir.File("a"), "--minutes", "many"},
      {dir.File("a"), "--name"},
  };
  for (const auto& ask : asks) {
    SCOPED_TRACE(testing::PrintToString(ask));
    std::vector<std::string> arguments = ask;
    arguments.insert(arguments.begin(), test::BuildFile("bkzoemer-node"));
    const test::ProcessResult run = test::RunProcess(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("Try 'bkzoemer-node --help'"));
  }
  EXPECT_EQ(test::DirectoryEntries(dir.path()), std::vector<std::string>{});
}

}  // namespace
