#include "support/sim_door.h"

#include <filesystem>

#include "door/main_block.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/area_code_files.h"

namespace test {

std::optional<int> ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

std::string LoginLog(std::string_view name, std::string_view phone) {
  return "+ 05 Mar 14:00:02 Stranger (010-1111111) logged in\r\n"
         "+ 05 Mar 14:05:37 " +
         std::string(name) + " (" + std::string(phone) + ") logged in\r\n";
}

SimDoor::SimDoor(TempDir::Place place)
    : dat(AreaCodeDat({{20, {20, 23, 24, 25, 26, 27, 29}}, {10, {10, 11}}})), dir_(place) {
  dir_.MakeDir("node");
  dir_.MakeDir("prog");
  config->logPath = LogPath();
  ra = Node();
  options.nodeDirectory = Node();
  options.programDirectory = ProgramDir();
  platform = std::make_unique<kit::SimPlatform>(settings);
  Reset();
}

SimDoor::~SimDoor() {
  kit::ResetKit();
  ResetProgramState();
  dos::ClearRunTimeError();
  dos::InstallClock(nullptr);
}

std::string SimDoor::NodeFile(std::string_view name) const {
  return Node() + "/" + std::string(name);
}

void SimDoor::PutFile(std::string name, const bbsfiles::Bytes& bytes) {
  files[std::move(name)] = std::string(bytes.begin(), bytes.end());
}

void SimDoor::WriteFiles() const {
  for (const auto& entry : std::filesystem::directory_iterator(Node())) std::filesystem::remove_all(entry);
  if (config) dir_.Write("node/CONFIG.RA", config->Build());
  if (exitInfo) dir_.Write("node/EXITINFO.BBS", exitInfo->Build());
  if (dorinfo) dir_.Write("node/DORINFO1.DEF", dorinfo->Build());
  if (door32) dir_.Write("node/door32.sys", door32->Build());
  for (const auto& [name, bytes] : files) dir_.Write("node/" + name, bytes);
  const std::pair<const char*, const std::optional<std::string>*> beside[] = {
      {"RA.LOG", &log}, {"prog/bkzoemer.ctl", &ctl}, {"prog/bkzoemer.dat", &dat}};
  for (const auto& [name, bytes] : beside) {
    if (*bytes) {
      dir_.Write(name, **bytes);
    } else {
      std::filesystem::remove(dir_.File(name));
    }
  }
}

std::optional<int> SimDoor::Start() {
  NewMachine();
  DoorInit(SessionOptions());
  return ExitCodeOf([] { DoorStart(); });
}

std::optional<int> SimDoor::WriteAndStart() {
  WriteFiles();
  return Start();
}

int SimDoor::Run() {
  NewMachine();
  return RunDoorSession(SessionOptions());
}

std::string SimDoor::InstallProgram(const std::string& executable) const {
  const std::string copy = ProgramDir() + "/" + std::filesystem::path(executable).filename().string();
  std::filesystem::copy_file(executable, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

void SimDoor::Reset() {
  ResetProgramState();
  kit::ResetKit();
  dos::ClearRunTimeError();
  dos::InstallClock(&platform->Clock());
}

void SimDoor::SetClock(int year, int month, int day, int hour, int minute, int second) {
  platform->clock().Set(kit::SimClock::MicrosAt(year, month, day, hour, minute, second));
}

DoorSessionOptions SimDoor::SessionOptions() {
  DoorSessionOptions session = options;
  session.names = ProgramNames();  // the kit started without the program speaks under its names too
  session.platform = wrapPlatform ? &wrapPlatform(*platform) : platform.get();
  return session;
}

void SimDoor::NewMachine() {
  dos::InstallClock(nullptr);  // the old machine's clock goes with it
  platform = std::make_unique<kit::SimPlatform>(settings);
  Reset();
  if (script) script(*platform);
  // The old settings go first, so that each puts back what was there before this object set it.
  raSetting_.reset();
  charsetSetting_.reset();
  raSetting_.emplace("RA", ra);
  charsetSetting_.emplace("BKZOEMER_CHARSET", charset);
}

std::string ScreenText(int col, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(kit::KitView().screen.at(col + i, row).ch);
  return text;
}

std::uint8_t ScreenAttr(int col, int row) {
  return kit::KitView().screen.at(col, row).attr;
}

}  // namespace test
