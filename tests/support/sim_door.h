// The door on the simulated machine (kit::SimPlatform), in a directory laid out as a BBS lays it out:
//
//   DIR/node/    the node directory: the drop files the BBS left there
//   DIR/RA.LOG   the BBS's log, which CONFIG.RA names
//   DIR/prog/    the door's own directory: bkzoemer.ctl and bkzoemer.dat
//
// The one session harness of the tests, the fuzz targets and the benchmarks, so it needs nothing but
// the door's library and the standard library. It serves three ways:
//
//   test::SimDoor door;                     // program and kit as at program start, the simulated
//   ComputeTariff();                        // clock installed: run the program's operations
//
//   ASSERT_EQ(door.WriteAndStart(), std::nullopt);  // the kit started from the node's files (DoorInit,
//   DoorStatusLine(1);                              // DoorStart): drive the program and the kit
//
//   door.script = [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1.5), "q"); };
//   door.WriteFiles();
//   EXPECT_EQ(door.Run(), 4);               // a whole session (RunDoorSession)
//
// Every Start and Run begins on a new simulated machine with the program's and the kit's state reset;
// what a run leaves (the machine's record of what was sent, the kit's and the program's state) stays
// for inspection until the next one. The end of the object resets both and puts the system clock
// back. The kit's state is the program's, one for the process: drive one SimDoor at a time (a Start
// or Run takes the state over from any other). The same layout serves the real door too, copied into
// the program directory with InstallProgram.
//
// The node directory holds any set of files: the RemoteAccess drop files built from their records
// (leave one out with reset()), and any others by name and bytes (DOOR.SYS, CHAIN.TXT, ...):
//
//   door.config.reset();
//   door.exitInfo.reset();
//   door.dorinfo.reset();
//   door.PutFile("DOOR.SYS", "COM0:\r\n...");
//   door.options.dropFile = door.NodeFile("DOOR.SYS");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/bbs_file_bytes.h"
#include "kit/line/sim_platform.h"
#include "kit/session/door.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace test {

// Runs `body`: the exit code when it ended the program, nullopt when it returned.
std::optional<int> ExitCodeOf(const std::function<void()>& body);

// The BBS's log as the door finds it after a login: another caller's line, then the line of `name`
// (with `phone`) at 14:05:37 on 5 March.
std::string LoginLog(std::string_view name, std::string_view phone);

class SimDoor {
 public:
  explicit SimDoor(TempDir::Place place = TempDir::Place::kTmp);
  ~SimDoor();
  SimDoor(const SimDoor&) = delete;
  SimDoor& operator=(const SimDoor&) = delete;

  // The files as WriteFiles leaves them; one that is not set is not there. In the node directory: each
  // drop file built from its record, then each of `files` (which replaces a built one of its name).
  std::optional<bbsfiles::ConfigRa> config{bbsfiles::ConfigRa{}};  // CONFIG.RA, naming LogPath()
  std::optional<bbsfiles::ExitInfo> exitInfo{bbsfiles::ExitInfo{}};
  std::optional<bbsfiles::Dorinfo> dorinfo{bbsfiles::Dorinfo{}};  // DORINFO1.DEF: a caller on COM1
  std::optional<bbsfiles::Door32> door32;                         // door32.sys
  std::map<std::string, std::string> files;                       // name (below node/) and bytes
  // Beside the node directory, the BBS's log; in the program directory, the door's own two files.
  std::optional<std::string> log{""};         // RA.LOG, empty
  std::optional<std::string> ctl{"020\r\n"};  // bkzoemer.ctl
  std::optional<std::string> dat;             // bkzoemer.dat: the local areas of 020 and of 010

  // The environment of a session, from its Start or Run until the next one or the end of the object.
  std::optional<std::string> ra;       // RA (nullopt: unset); the node directory at first
  std::optional<std::string> charset;  // BKZOEMER_CHARSET; unset at first

  kit::SimSettings settings;  // of each new simulated machine
  // Scripts the caller, the local keyboard, hang-ups and signals on each new simulated machine.
  std::function<void(kit::SimPlatform&)> script;
  // The platform a session runs on, made from each new simulated machine (the benchmarks wrap it to
  // note every flush); unset: the simulated machine itself.
  std::function<kit::Platform&(kit::SimPlatform&)> wrapPlatform;
  // The session's options, the command line's included; the node and program directories are set to
  // this layout at first, and each Start or Run fills in the platform.
  DoorSessionOptions options;

  // The simulated machine of the last Start or Run (before the first, one of the default settings).
  std::unique_ptr<kit::SimPlatform> platform;

  const TempDir& dir() const { return dir_; }
  std::string Node() const { return dir_.File("node"); }
  std::string NodeFile(std::string_view name) const;
  std::string ExitInfoPath() const { return NodeFile("EXITINFO.BBS"); }
  std::string ProgramDir() const { return dir_.File("prog"); }
  std::string LogPath() const { return dir_.File("RA.LOG"); }
  std::string Log() const { return ReadFile(LogPath()); }

  void PutFile(std::string name, std::string_view bytes) { files[std::move(name)] = std::string(bytes); }
  void PutFile(std::string name, const bbsfiles::Bytes& bytes);

  // Writes the files above, the node directory emptied first, and removes those that are not set.
  // Throws when a file cannot be written.
  void WriteFiles() const;
  // The kit started on a new simulated machine from the files as they are on disk: nullopt when the
  // session started, else the exit code it ended with.
  std::optional<int> Start();
  std::optional<int> WriteAndStart();
  // A whole session on a new simulated machine, with the files as they are on disk: its exit code.
  int Run();

  // Copies the door's executable into the program directory, where it finds its two files, and returns
  // the copy's path: the real door on this node.
  std::string InstallProgram(const std::string& executable) const;

  // The program and the kit as at program start, the simulated machine's clock installed.
  void Reset();
  // Sets the simulated machine's clock to a local date and time.
  void SetClock(int year, int month, int day, int hour, int minute, int second);

 private:
  DoorSessionOptions SessionOptions();
  void NewMachine();

  TempDir dir_;
  std::optional<ScopedEnv> raSetting_;
  std::optional<ScopedEnv> charsetSetting_;
};

// The text of `length` cells of the kit's screen model from (col, row), and the attribute of one cell.
std::string ScreenText(int col, int row, int length);
std::uint8_t ScreenAttr(int col, int row);

}  // namespace test
