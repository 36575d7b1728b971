// Input meant to do harm, from callers and from files other programs wrote.
//
// - Control characters (ESC, ^V, ^Y, ^L, BEL, NUL, 255) in the caller's name, location and phone
//   number and in the BBS's name reach neither the caller's nor the sysop's terminal as control codes:
//   each shows as a visible substitute, and the screen is laid out exactly as it is for a text that
//   holds the substitutes themselves.
// - A length byte larger than its slot in CONFIG.RA's log path is cut to the slot for the kit's own
//   records too.
// - A BBS log that is a FIFO or a device does not hang the door.
// - A caller who sends 10 MB of random bytes, or holds a key down, leaves the real door responsive and
//   its memory where it was: Q still ends it with exit code 4.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "kit/terminal/line_renderer.h"
#include "logsearch/log_source.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/pty_runner.h"
#include "support/ra_files.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::TerminalType;

// Every kind of byte a terminal could take as a command, in each text the door shows.
const std::string kName =
    std::string("Ev\x1b[2Jil\x16\x01\x0f\x19X\x03\x0c\x07", 15) + std::string(1, '\0') + "N\xff";
const std::string kLocation = "\x1b[5mLoc\x0c\x19\x7f\x1b";
const std::string kPhone = "020-\x16\x08\x07\x1b[H1";
const std::string kBbsName = std::string("Zoe\x1b[1;1Hmer\x07\x16\x19\x0c", 16) + std::string(1, '\0') + "!";

// The text as it should look: a code page 437 line shows '?' for bytes 1 to 31 and 127 and a blank
// for NUL.
std::string Substituted(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += c == 0 ? ' ' : (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  return out;
}

// The four texts of the session: the hostile ones, and the same with their substitutes.
struct Texts {
  std::string name, location, phone, bbsName;
};
const Texts kHostile{kName, kLocation, kPhone, kBbsName};
const Texts kSubstituted{Substituted(kName), Substituted(kLocation), Substituted(kPhone),
                         Substituted(kBbsName)};

// The screen with the glyphs of bytes 1 to 31 and 127 (as a UTF-8 terminal shows them) read as '?'.
kit::ScreenBuffer GlyphsAsQuestionMarks(kit::ScreenBuffer screen) {
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      kit::Cell& cell = screen.at(col, row);
      if (cell.ch == 0x7F || (cell.ch > 0 && cell.ch < 0x20)) cell.ch = '?';
    }
  }
  return screen;
}

struct Seen {
  std::string sent;   // to the caller
  std::string shown;  // on the sysop's screen
  kit::ScreenBuffer model;
  kit::ScreenBuffer localModel;
  int code = -1;
};

// The caller logged in as the BBS's log records it, and leaves with Q after a second and a half.
void CallerLeaves(test::SimDoor& run) {
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.script = [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1.5), "q"); };
}

class HostileText : public testing::Test {
 protected:
  Seen Run(const Texts& texts, TerminalType type, Charset charset, bool localLogin) {
    test::SimDoor run(test::TempDir::Place::kMemory);
    run.exitInfo->userName = texts.name;
    run.exitInfo->location = texts.location;
    run.exitInfo->dataPhone = texts.phone;
    run.config->systemName = texts.bbsName;
    run.exitInfo->attribute = type == TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
    run.exitInfo->attribute2 = type == TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
    run.dorinfo->comPort = localLogin ? "COM0" : "COM1";
    run.charset = charset == Charset::kUtf8 ? std::optional<std::string>("utf8") : std::nullopt;
    run.log = test::LoginLog("Rir de Zezez", "020-1234567");
    run.script = [](kit::SimPlatform& p) {
      p.CallerSendsAt(p.AtSeconds(1.5), "q");
      p.LocalTypesAt(p.AtSeconds(1.5), "q");
    };
    run.WriteFiles();
    Seen seen;
    seen.code = run.Run();
    seen.sent = run.platform->sentToCaller();
    seen.shown = run.platform->shownLocally();
    seen.model = kit::KitView().screen;
    kit::ComposeLocalScreen();
    seen.localModel = kit::KitView().localScreen;
    return seen;
  }
};

void ExpectNoCommandsIn(const test::DecoderStats& stats) {
  EXPECT_EQ(stats.strayControls, 0);
  EXPECT_EQ(stats.unknownSequences, 0);
  EXPECT_EQ(stats.bells, 0);
  EXPECT_EQ(stats.badUtf8, 0);
  EXPECT_EQ(stats.scrolls, 0);
  EXPECT_EQ(stats.loneLineFeeds, 0);
  EXPECT_EQ(stats.blink, 0);
}

TEST_F(HostileText, ControlCharactersReachTheCallerAsVisibleSubstitutes) {
  const struct {
    TerminalType type;
    Charset charset;
  } cases[] = {{TerminalType::kAnsi, Charset::kCp437},
               {TerminalType::kAnsi, Charset::kUtf8},
               {TerminalType::kAvatar, Charset::kCp437},
               {TerminalType::kAvatar, Charset::kUtf8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "terminal " << static_cast<int>(c.type) << ", charset "
                                    << static_cast<int>(c.charset));
    const Seen hostile = Run(kHostile, c.type, c.charset, false);
    const Seen plain = Run(kSubstituted, c.type, c.charset, false);
    ASSERT_EQ(hostile.code, 4);
    ASSERT_EQ(plain.code, 4);
    test::TerminalDecoder terminal(c.type, c.charset);
    terminal.Feed(hostile.sent);
    ExpectNoCommandsIn(terminal.stats());
    test::TerminalDecoder reference(c.type, c.charset);
    reference.Feed(plain.sent);
    // What the kit drew, as the caller sees it, and laid out as the substitutes are.
    EXPECT_EQ(test::ScreenDifference(terminal.screen(), test::CallerView(hostile.model, c.charset), false),
              "");
    EXPECT_EQ(test::ScreenDifference(GlyphsAsQuestionMarks(terminal.screen()), reference.screen(), false),
              "");
    EXPECT_NE(terminal.RowText(1).find("Zoe"), std::string::npos) << terminal.RowText(1);
    if (c.charset == Charset::kCp437) {
      EXPECT_EQ(hostile.sent, plain.sent);
    }
  }
}

TEST_F(HostileText, APlainTerminalGetsOnlyLineControlsAndTheSubstitutes) {
  const Seen hostile = Run(kHostile, TerminalType::kPlain, Charset::kCp437, false);
  const Seen plain = Run(kSubstituted, TerminalType::kPlain, Charset::kCp437, false);
  ASSERT_EQ(hostile.code, 4);
  for (unsigned char c : hostile.sent) {
    ASSERT_TRUE(c >= 0x20 || c == '\r' || c == '\n' || c == '\b') << "byte " << int{c};
  }
  EXPECT_EQ(hostile.sent, plain.sent);
}

TEST_F(HostileText, ControlCharactersReachTheSysopsScreenAsGlyphs) {
  // A local login: the sysop's terminal is the caller's, with the status line holding the name and
  // the location too.
  const Seen hostile = Run(kHostile, TerminalType::kAnsi, Charset::kCp437, true);
  const Seen plain = Run(kSubstituted, TerminalType::kAnsi, Charset::kCp437, true);
  ASSERT_EQ(hostile.code, 4);
  ASSERT_TRUE(hostile.sent.empty());
  // Up to the reset at the end, which leaves the cursor below the screen on purpose.
  const std::string_view reset = kit::LocalTerminalReset();
  ASSERT_GT(hostile.shown.size(), reset.size());
  test::TerminalDecoder terminal(TerminalType::kAnsi, Charset::kUtf8);
  terminal.Feed(std::string_view(hostile.shown).substr(0, hostile.shown.size() - reset.size()));
  EXPECT_EQ(terminal.stats().strayControls, 0);
  EXPECT_EQ(terminal.stats().badUtf8, 0);
  EXPECT_EQ(terminal.stats().scrolls, 0);
  EXPECT_EQ(terminal.stats().bells, 0);
  test::TerminalDecoder reference(TerminalType::kAnsi, Charset::kUtf8);
  reference.Feed(std::string_view(plain.shown).substr(0, plain.shown.size() - reset.size()));
  EXPECT_EQ(
      test::ScreenDifference(terminal.screen(), test::CallerView(hostile.localModel, Charset::kUtf8), true),
      "");
  EXPECT_EQ(test::ScreenDifference(GlyphsAsQuestionMarks(terminal.screen()), reference.screen(), true), "");
  EXPECT_NE(terminal.RowText(24).find("Ev"), std::string::npos) << terminal.RowText(24);
}

TEST(HostileFiles, ALogPathLongerThanItsSlotIsCutForTheKitsRecordsToo) {
  test::SimDoor run(test::TempDir::Place::kMemory);
  // A path of exactly 60 characters and, behind it in the record, bytes that are not part of it.
  std::string path = run.dir().path() + "/";
  ASSERT_LE(path.size() + 4, 60u) << "the temporary directory's path is too long for the slot";
  path += std::string(60 - path.size() - 4, 'L') + ".LOG";
  ASSERT_EQ(path.size(), 60u);
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.dir().Write(path.substr(run.dir().path().size() + 1), *run.log);
  test::Bytes config = run.config->Build();
  test::PutPascalWithLength(config, 1410, 255, path + "XXXXXXXX");
  run.PutFile("CONFIG.RA", config);
  run.WriteFiles();
  run.settings.failSendAfterBytes = 100;  // the carrier drops: the kit records it
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(test::ReadFile(path).find(" BKZM Carrier lost.\r\n"), std::string::npos);
}

// Runs `body` on a thread of its own; when it has not ended after two seconds, `rescue` is run to
// release it, and the result says it hung.
template <typename Body, typename Rescue>
bool EndsWithoutHanging(Body body, Rescue rescue) {
  std::future<void> done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return true;
  rescue();
  done.wait();
  return false;
}

TEST(HostileFiles, ALogThatIsAFifoOrADeviceDoesNotHangTheDoor) {
  test::SimDoor run(test::TempDir::Place::kMemory);
  const std::string fifo = run.dir().File("RA.LOG.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  auto release = [&] {  // a writer lets a blocked open through; its close ends a blocked read
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  };
  // What the log search reads of it at the open, and then where it asks.
  auto contents = [](logsearch::FileLogSource& log) {
    std::string bytes(log.Size(), '\0');
    int error = 0;
    EXPECT_EQ(log.ReadAt(0, bytes.data(), bytes.size(), error), static_cast<long>(bytes.size()));
    return bytes;
  };
  {  // no program writes into it: nothing to read
    logsearch::FileLogSource log;
    int opened = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { opened = log.Open(fifo); }, release));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(log.Size(), 0u);
  }
  {  // a program holds it open and has written a line: that line, without waiting for more
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // so that a writer may open
    const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string line = "+ 05 Mar 14:05:37 Rir de Zezez logged in\r\n";
    ASSERT_EQ(write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(reader);
    logsearch::FileLogSource log;
    int opened = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { opened = log.Open(fifo); }, [&] { close(writer); }));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(contents(log), line);
    close(writer);
  }
  {  // a device without end is read only so far
    logsearch::FileLogSource log;
    ASSERT_EQ(log.Open("/dev/zero"), 0);
    EXPECT_EQ(log.Size(), std::size_t{16} << 20);
  }
  {  // and a whole session with such a log runs as with a log that holds no login line
    CallerLeaves(run);
    run.config->logPath = fifo;
    run.WriteFiles();
    int code = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { code = run.Run(); }, release));
    EXPECT_EQ(code, 4);
  }
}

TEST(HostileFiles, TheDoorsOwnFilesAsFifosDoNotHangTheDoor) {
  // A FIFO that no program writes into stands for an empty file: no own area code (which equals an
  // empty entry of the caller's area: local), or no records (no entries: interlocal).
  struct Case {
    const char* name;
    int zone;
  };
  for (const Case& c : {Case{"bkzoemer.ctl", 1}, Case{"bkzoemer.dat", 2}}) {
    const char* name = c.name;
    SCOPED_TRACE(name);
    test::SimDoor run(test::TempDir::Place::kMemory);
    CallerLeaves(run);
    run.WriteFiles();
    const std::string path = run.ProgramDir() + "/" + name;
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    auto release = [&] {
      const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) close(fd);
    };
    int code = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { code = run.Run(); }, release));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(CallZone, c.zone);
  }
}

// The resident memory of a process in KiB (VmRSS in /proc), or -1.
long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(HostileCaller, FloodAndAKeyHeldDownLeaveTheDoorResponsiveInBoundedMemory) {
  test::SimDoor node;  // its node directory, with the real door in its program directory
  node.dat = test::AreaCodeDat({{20, {20, 23}}});
  node.log = test::LoginLog("Rir de Zezez", "020-1234567");
  node.WriteFiles();
  test::PtyProgram program = test::DoorInNode(node.InstallProgram(BKZOEMER_BINARY), node.Node());
  // A sanitizer build keeps freed memory back for a while; a small quarantine keeps that out of the
  // measurement.
  const char* asan = std::getenv("ASAN_OPTIONS");
  program.setEnv.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=1"});
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("14:05:3", 5000)) << door.output();  // the bill and its clock are up
  door.ReadUntil("", 300);
  const long before = ResidentKib(door.pid());
  ASSERT_GT(before, 0);

  // The caller's bytes go in while the door's output is read on another thread, as a terminal would.
  std::atomic<bool> reading{true};
  std::thread terminal([&] {
    while (reading) door.ReadUntil("", 20);
  });
  std::mt19937 random(20240613);
  std::string flood(10 << 20, '\0');
  for (char& c : flood) {
    do c = static_cast<char>(random());
    while (c == 'q' || c == 'Q');  // anything but the one key that ends the door
  }
  constexpr std::size_t kChunk = 64 << 10;
  for (std::size_t at = 0; at < flood.size(); at += kChunk)
    door.Send(std::string_view(flood).substr(at, kChunk));
  std::string held;
  for (int i = 0; i < 100'000; ++i) held += i % 2 ? "\x1b[C" : "7";  // Right and a digit, repeated
  door.Send(held);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long after = ResidentKib(door.pid());
  EXPECT_EQ(door.WaitExit(0), -1) << "the door ended during the flood";
  EXPECT_LT(after - before, 8 * 1024) << before << " KiB before, " << after << " KiB after";
  reading = false;
  terminal.join();

  // Wherever the flood left it (the meter, the menu, the area-code field, the price box), Enter and Q
  // end it: Enter closes a field or the box, the next Enter opens the menu, Q leaves.
  for (const char* key : {"\r", "\r", "q"}) {
    door.ReadUntil("", 200);
    door.Send(key);
  }
  EXPECT_EQ(door.WaitExit(5000), 4);
}

}  // namespace
