// What every whole-session fuzz target checks after a run of the door on the simulated machine: the
// run ended the way the door may end, EXITINFO.BBS went back as the BBS wrote it, the terminal was
// restored, and what went to the caller and to the sysop's screen is clean: only the codes of the
// caller's terminal type, no stray control bytes, no scrolling, and the picture the kit meant to show.
// The pictures are read back with the tests' independent terminal decoder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/dos_path.h"
#include "dos/run_time_error.h"
#include "kit/session/kit_view.h"
#include "support/fuzz_check.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace fuzzsupport {

// The process's one door run, in a directory in memory that is also the current directory, with every
// DOS drive letter mapped into it: paths from fuzzed files land inside it, or name nothing.
inline test::SimDoor& ProcessDoorRun() {
  static test::SimDoor run(test::TempDir::Place::kMemory);
  static const bool ready = [] {
    const std::string& root = run.dir().path();
    if (chdir(root.c_str()) != 0) std::abort();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      setenv(dos::DriveSettingName(letter).c_str(), root.c_str(), 1);
    }
    run.log = test::LoginLog("Rir de Zezez", "020-1234567");
    run.settings.withConsole = true;  // the sysop's screen is rendered too
    // The caller looks at the bill for a second and leaves; on a local login the sysop's keyboard
    // is the caller's. The hang-up is a backstop: no session outlives it.
    run.script = [](kit::SimPlatform& p) {
      p.CallerSendsAt(p.AtSeconds(1.5), "q");
      p.LocalTypesAt(p.AtSeconds(1.5), "q");
      p.HangupAt(p.AtSeconds(30));
    };
    return true;
  }();
  (void)ready;
  return run;
}

// True when `hostPath` lies inside the scratch directory (or names nothing at all): a fuzzed log path
// must not make the door append to, or read the devices of, the machine the fuzzer runs on.
inline bool SafeForTheRun(const test::SimDoor& run, const std::string& hostPath) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(hostPath, error);
  if (error) return false;
  const std::string text = canonical.string();
  const std::string root = std::filesystem::weakly_canonical(run.dir().path(), error).string() + "/";
  if (text.compare(0, root.size(), root) != 0) return false;
  struct stat st {};
  return stat(text.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// The run ended by Q (4), by the kit (0), at start-up (1), or with a recorded run-time error.
inline void CheckEnd(int code) {
  if (code == 0 || code == 4 || code == 1) return;
  FUZZ_CHECK(dos::LastRunTimeError().number == code,
             "exit code " + std::to_string(code) + " without a run-time error of that number");
}

inline void CheckExitInfoBack(const test::SimDoor& run, std::string_view original) {
  const std::string back = test::ReadFile(run.ExitInfoPath());
  FUZZ_CHECK(back == original, "EXITINFO.BBS changed: " + std::to_string(original.size()) +
                                   " bytes before, " + std::to_string(back.size()) + " after");
  FUZZ_CHECK(run.platform->restored(), "the terminal was not restored");
}

// The caller's bytes, played on a terminal of the session's type.
inline void CheckCallerOutput(const test::SimDoor& run) {
  if (!kit::KitView().callerRenderer) return;  // a local login, or no session
  const std::string& sent = run.platform->sentToCaller();
  const kit::TerminalType type = kit::KitView().session.terminal;
  const kit::Charset charset = kit::KitView().session.charset;
  if (type == kit::TerminalType::kPlain) {
    for (unsigned char c : sent) {
      const bool allowed = c >= 0x20 || c == '\r' || c == '\n' || c == '\b' || c == '\a';
      FUZZ_CHECK(allowed, "control byte " + std::to_string(c) + " sent to a plain terminal");
    }
    return;
  }
  test::TerminalDecoder terminal(type, charset);
  terminal.Feed(sent);
  const test::DecoderStats& stats = terminal.stats();
  FUZZ_CHECK(stats.strayControls == 0, "stray control bytes sent to the caller: " + Shown(sent));
  FUZZ_CHECK(stats.unknownSequences == 0, "unknown sequences sent to the caller: " + Shown(sent));
  FUZZ_CHECK(stats.badUtf8 == 0, "malformed UTF-8 sent to the caller");
  FUZZ_CHECK(stats.scrolls == 0, "the caller's screen scrolled");
  FUZZ_CHECK(stats.loneLineFeeds == 0, "a line feed without CR sent to the caller");
  if (!kit::KitView().carrierLost) {
    const std::string difference =
        test::ScreenDifference(terminal.screen(), test::CallerView(kit::KitView().screen, charset), false);
    FUZZ_CHECK(difference.empty(), "the caller sees another screen than the kit drew: " + difference);
  }
}

// The sysop's screen (ANSI and UTF-8, line wrap off).
inline void CheckLocalOutput(const test::SimDoor& run) {
  if (!kit::KitView().localRenderer) return;
  std::string_view shown = run.platform->shownLocally();
  // The reset at the end puts the cursor below the 25 rows on purpose (CR LF on row 25).
  const std::string_view reset = kit::LocalTerminalReset();
  if (shown.size() >= reset.size() && shown.substr(shown.size() - reset.size()) == reset)
    shown.remove_suffix(reset.size());
  test::TerminalDecoder terminal(kit::TerminalType::kAnsi, kit::Charset::kUtf8);
  terminal.Feed(shown);
  FUZZ_CHECK(terminal.stats().strayControls == 0, "stray control bytes on the sysop's screen");
  FUZZ_CHECK(terminal.stats().badUtf8 == 0, "malformed UTF-8 on the sysop's screen");
  FUZZ_CHECK(terminal.stats().scrolls == 0, "the sysop's screen scrolled");
}

// A whole session on the process's door run whose only drop file beside EXITINFO.BBS and CONFIG.RA is
// `name`, holding `text`: it ends with Q or the hang-up, gives EXITINFO.BBS back as it was, and shows
// clean pictures on both terminals. The run, for further checks.
inline test::SimDoor& RunWithDropFile(const std::string& name, std::string_view text) {
  test::SimDoor& run = ProcessDoorRun();
  run.dorinfo.reset();
  run.door32.reset();
  run.files.clear();
  run.PutFile(name, text);
  run.WriteFiles();
  const std::string exitInfo = test::ReadFile(run.ExitInfoPath());
  const int code = run.Run();
  FUZZ_CHECK(code == 4 || code == 0, "a session with a valid node ended with " + std::to_string(code));
  CheckExitInfoBack(run, exitInfo);
  CheckCallerOutput(run);
  CheckLocalOutput(run);
  return run;
}

}  // namespace fuzzsupport
