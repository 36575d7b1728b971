// What the fuzz targets of the text drop files check: the fields of a reader against a plain reading of
// the file's lines, and a whole session opened from that file alone on the process's door run. The
// session ends with Q or the hang-up where the file names the caller and at start-up (exit code 1)
// where it does not, takes the caller's name from the file, writes nothing into the node's directory,
// restores the terminal and shows clean pictures on both screens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/bbsfiles/drop_file_fields.h"
#include "kit/session/door.h"
#include "support/dos_lines.h"
#include "support/session_checks.h"

namespace fuzzsupport {

// Line `number` (from 1) of a plain reading, empty where the file is shorter.
inline std::string PlainLine(const std::vector<std::string>& lines, std::size_t number) {
  return number <= lines.size() ? lines[number - 1] : std::string();
}

// The first of the lines that is not empty, or nothing.
inline std::optional<std::string> FirstGiven(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) {
    if (!line.empty()) return line;
  }
  return std::nullopt;
}

// What holds for every reader's fields.
inline void CheckFieldRanges(const kit::DropFileFields& f) {
  FUZZ_CHECK(!f.minutesLeft || (*f.minutesLeft >= 0 && *f.minutesLeft <= 0xFFFF), "minutes out of range");
  FUZZ_CHECK(!f.securityLevel || (*f.securityLevel >= 0 && *f.securityLevel <= 0xFFFF),
             "security out of range");
  FUZZ_CHECK(!f.timesCalled || *f.timesCalled >= 0, "negative number of calls");
  if (f.loginTime) {
    const kit::DropFileClock& t = *f.loginTime;
    FUZZ_CHECK(
        t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= -1 && t.second <= 59,
        "login time out of range");
  }
  for (const std::optional<std::string>* text : {&f.userName, &f.location, &f.dataPhone, &f.systemName}) {
    if (!*text) continue;
    FUZZ_CHECK(!(*text)->empty(), "an empty text given as a value");
    FUZZ_CHECK((*text)->find_first_of("\r\n\x1A") == std::string::npos, "a line end inside a value");
  }
}

// The session from `text` as the file `name`, the node's only file.
inline void RunDropFileSession(const std::string& name, std::string_view text,
                               const std::optional<std::string>& userName) {
  test::SimDoor& run = ProcessDoorRun();
  run.config.reset();
  run.exitInfo.reset();
  run.dorinfo.reset();
  run.door32.reset();
  run.files = {{name, std::string(text)}};
  run.WriteFiles();
  const std::string logBefore = test::ReadFile(run.LogPath());
  const int code = run.Run();
  if (userName) {
    FUZZ_CHECK(code == 4 || code == 0, "a file that names the caller ended with " + std::to_string(code));
    FUZZ_CHECK(DoorUserName.view() == std::string_view(*userName).substr(0, 35), "another caller's name");
  } else {
    FUZZ_CHECK(code == 1, "a file without the caller's name ended with " + std::to_string(code));
  }
  FUZZ_CHECK(test::ReadFile(run.Node() + "/" + name) == text, "the drop file changed");
  FUZZ_CHECK(
      std::filesystem::directory_iterator(run.Node()) != std::filesystem::directory_iterator() &&
          std::next(std::filesystem::directory_iterator(run.Node())) == std::filesystem::directory_iterator(),
      "a file appeared in the node's directory");
  FUZZ_CHECK(test::ReadFile(run.LogPath()) == logBefore, "the BBS's log changed");
  FUZZ_CHECK(run.platform->restored(), "the terminal was not restored");
  CheckCallerOutput(run);
  CheckLocalOutput(run);
}

}  // namespace fuzzsupport
