// A whole session for each Linux BBS, from the drop files that bkzoemer-node --bbs writes for it (run at
// the simulated machine's time under faketime), with the command line that its page in docs/bbs/ gives for
// that BBS: the bill shows the caller's name, location, phone and login as that BBS's files mean them, the
// session has the terminal, the local or remote line and the minutes they mean, the caller's Q takes
// the session back to the BBS, and nothing is written into the BBS's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/sim_door.h"
#include "support/target_emulator.h"
#include "support/tool_process.h"

namespace {

constexpr char kFaketime[] = "/usr/bin/faketime";
// The simulated machine's start (SimSettings), as the local time of a machine on UTC.
constexpr char kDoorStart[] = "1998-03-05 14:05:37";

// A field of the bill without the blanks and the sheet's blocks after it.
std::string Trimmed(std::string text) {
  return text.substr(0, text.find_last_not_of(" \xDB") + 1);
}

// The names and bytes of the files in `directory`.
std::map<std::string, std::string> Contents(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const std::string& name : test::DirectoryEntries(directory))
    files[name] = test::ReadFile(directory + "/" + name);
  return files;
}

struct BbsCase {
  const char* what;
  std::vector<std::string> tool;  // bkzoemer-node's options after DIR (a remote caller unless --local)
  std::string dropFile;           // --dropfile: a file in the node directory, or "" for the directory
  bool log = false;               // --log the log that the BBS wrote beside its files
  std::string bbsName;            // --bbs-name, where the door line has one
  // What the files mean:
  std::string name, location, phone, start, title;
  std::optional<int> timesCalled;
  kit::TerminalType terminal;
  bool local;
  int minutes;
};

TEST(BbsDropSessions, EachBbsFileSetGivesItsCallersBillAndTheWayBack) {
  if (access(kFaketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  using T = kit::TerminalType;
  const std::string caller = "Rir de Zezez", place = "Amsterdam", phone = "020-1234567",
                    bbs = "De Zoemer BBS";
  // The caller logged in at 14:03:32, 125 seconds before the door starts.
  const BbsCase cases[] = {
      {.what = "Synchronet, DOOR.SYS (%f)",
       .tool = {"--bbs", "synchronet"},
       .dropFile = "DOOR.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = place,
       .phone = phone,
       .start = "14:03:",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "Synchronet, DOOR.SYS of a local login",
       .tool = {"--bbs", "synchronet", "--local"},
       .dropFile = "DOOR.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = place,
       .phone = phone,
       .start = "14:03:",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = true,
       .minutes = 60},
      {.what = "Synchronet, DOOR32.SYS of a door on standard I/O",
       .tool = {"--bbs", "synchronet", "--drop-type", "door32.sys"},
       .dropFile = "DOOR32.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = "",
       .phone = "",
       .start = "14:05:37",
       .title = bbs,
       .timesCalled = std::nullopt,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "Synchronet, CHAIN.TXT in capitals",
       .tool = {"--bbs", "synchronet", "--drop-type", "chain.txt"},
       .dropFile = "CHAIN.TXT",
       .log = false,
       .bbsName = "",
       .name = "RIR DE ZEZEZ",
       .location = "",
       .phone = "",
       .start = "14:03:32",
       .title = bbs,
       .timesCalled = std::nullopt,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "Synchronet, DORINFOA.DEF of node 10 beside EXITINFO.BBS",
       .tool = {"--bbs", "synchronet", "--drop-type", "dorinfo", "--node", "10", "--plain"},
       .dropFile = "",
       .log = false,
       .bbsName = "",
       .name = "RIR DE ZEZEZ",
       .location = "AMSTERDAM",
       .phone = "",
       .start = "14:05:37",
       .title = "DE ZOEMER BBS",
       .timesCalled = std::nullopt,
       .terminal = T::kPlain,
       .local = false,
       .minutes = 60},
      {.what = "WWIV, every file, COM0 in door.sys for a telnet caller (%I)",
       .tool = {"--bbs", "wwiv"},
       .dropFile = "",
       .log = false,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = phone,
       .start = "14:03:32",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "WWIV, a local login",
       .tool = {"--bbs", "wwiv", "--local", "--avatar"},
       .dropFile = "",
       .log = false,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = phone,
       .start = "14:03:32",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAvatar,
       .local = true,
       .minutes = 60},
      {.what = "ENiGMA, DOOR.SYS with the 12-hour login and its placeholder phone",
       .tool = {"--bbs", "enigma"},
       .dropFile = "DOOR.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = place,
       .phone = "123-456-7890",
       .start = "14:03:",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 256},
      {.what = "ENiGMA, DORINFO1.DEF with the user name twice",
       .tool = {"--bbs", "enigma", "--drop-type", "dorinfo"},
       .dropFile = "DORINFO1.DEF",
       .log = false,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = "",
       .start = "14:05:37",
       .title = bbs,
       .timesCalled = std::nullopt,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 546},
      {.what = "ENiGMA, DOOR32.SYS",
       .tool = {"--bbs", "enigma", "--drop-type", "door32.sys", "--local"},
       .dropFile = "DOOR32.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = "",
       .phone = "",
       .start = "14:05:37",
       .title = bbs,
       .timesCalled = std::nullopt,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 546},
      {.what = "Talisman, placeholders and 999 minutes",
       .tool = {"--bbs", "talisman"},
       .dropFile = "",
       .log = false,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = "",
       .start = "14:05:37",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "Envy, the login from its log",
       .tool = {"--bbs", "envy"},
       .dropFile = "",
       .log = true,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = "",
       .start = "14:03:32",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
      {.what = "Magicka, a plain caller",
       .tool = {"--bbs", "magicka", "--plain"},
       .dropFile = "",
       .log = false,
       .bbsName = "",
       .name = caller,
       .location = place,
       .phone = "",
       .start = "14:05:37",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kPlain,
       .local = false,
       .minutes = 60},
      {.what = "MBSE, DOOR.SYS",
       .tool = {"--bbs", "mbse"},
       .dropFile = "DOOR.SYS",
       .log = false,
       .bbsName = bbs,
       .name = caller,
       .location = place,
       .phone = phone,
       .start = "14:03:",
       .title = bbs,
       .timesCalled = 7,
       .terminal = T::kAnsi,
       .local = false,
       .minutes = 60},
  };
  for (const BbsCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::SimDoor run(test::TempDir::Place::kMemory);
    run.config.reset();
    run.exitInfo.reset();
    run.dorinfo.reset();
    run.WriteFiles();

    std::vector<std::string> tool = test::Under(
        {kFaketime, "-f", kDoorStart}, {test::BuildFile("bkzoemer-node"), run.Node(), "--login-ago", "125"});
    tool.insert(tool.end(), c.tool.begin(), c.tool.end());
    if (std::find(c.tool.begin(), c.tool.end(), "--local") == c.tool.end()) tool.push_back("--remote");
    test::ProcessOptions at;
    at.environment = {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"};
    const test::ProcessResult made = test::RunProcess(tool, at);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::map<std::string, std::string> before = Contents(run.Node());

    run.options.dropFile = c.dropFile.empty() ? run.Node() : run.Node() + "/" + c.dropFile;
    run.options.bbsName = c.bbsName;
    if (c.log) run.options.logPath = run.Node() + "/envy.1.log";
    if (c.tool[1] == "wwiv")
      run.options.socketHandle = 6;  // %H: the caller's socket, which is no socket here
    run.script = [](kit::SimPlatform& p) {
      p.CallerSendsAt(p.AtSeconds(1.5), "q");
      p.LocalTypesAt(p.AtSeconds(1.5), "q");
      p.HangupAt(p.AtSeconds(30));
    };
    ASSERT_EQ(run.Run(), 4) << run.platform->shownLocally();
    EXPECT_TRUE(run.platform->restored());

    EXPECT_EQ(Trimmed(test::ScreenText(3, 8, 40)), c.name);
    EXPECT_EQ(Trimmed(test::ScreenText(3, 9, 40)), c.location);
    EXPECT_EQ(Trimmed(test::ScreenText(3, 10, 40)), "tel.nr." + c.phone);
    // The BBS is in 020: a call is local only from there; a placeholder phone (ENiGMA's 123-456-7890)
    // or none is reckoned interlocal until the caller gives the area code with N.
    EXPECT_EQ(CallZone, c.phone.starts_with("020") ? 1 : 2);
    EXPECT_EQ(Trimmed(test::ScreenText(20, 15, 9)), c.start);
    EXPECT_EQ(Trimmed(test::ScreenText(18, 1, 32)), c.title);
    const std::string callsLine = Trimmed(test::ScreenText(3, 23, 70));
    if (c.timesCalled) {
      EXPECT_EQ(callsLine, "U heeft " + c.title + " al " + std::to_string(*c.timesCalled) + " keer gebeld");
    } else {
      EXPECT_EQ(callsLine, "");  // no made-up number of calls
    }
    EXPECT_EQ(kit::KitView().session.terminal, c.terminal);
    EXPECT_EQ(run.platform->request().localLogin, c.local);
    EXPECT_EQ(kit::KitView().session.minutesAtStart, c.minutes);
    EXPECT_EQ(DoorSessionFrom, DoorSessionSource::kDropFiles);

    EXPECT_EQ(Contents(run.Node()), before);  // nothing written into the BBS's files
    EXPECT_EQ(test::ReadFile(run.LogPath()), *run.log);
  }
}

}  // namespace
