// A whole run of the door (RunDoorSession: start-up, bill, meter, menu, end) on the simulated machine,
// in a directory laid out as a BBS lays it out: node/ with CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF and
// perhaps door32.sys, the BBS's log RA.LOG, and prog/ with bkzoemer.ctl and bkzoemer.dat. Used by the
// fuzz targets and by the fault and hostile-input tests, so it is header-only and depends on nothing
// but the door's library; the directory itself is the caller's (a test's TempDir, a fuzzer's scratch
// directory).
//
// What a run leaves for inspection: the exit code, the platform (bytes sent to the caller and shown
// locally, restored or not), and the kit's and the program's state as the run ended them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "door/main_block.h"
#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/bbsfiles/bbs_file_bytes.h"
#include "kit/door/kit_state.h"
#include "kit/line/sim_platform.h"

namespace simrun {

using Bytes = std::vector<std::uint8_t>;

// Writes `bytes` to `path` whole (replacing it); false on any failure.
inline bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return close(fd) == 0 && done == size;
}
inline bool WriteWholeFile(const std::string& path, std::string_view text) {
  return WriteWholeFile(path, text.data(), text.size());
}
inline bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
  return WriteWholeFile(path, bytes.data(), bytes.size());
}

// The whole file, or an empty string when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// One record of bkzoemer.dat: the area code, four spare bytes, nine local codes, eight spare bytes.
inline std::string DatRecord(std::int32_t areaCode, std::initializer_list<std::int32_t> localCodes) {
  std::string record(52, '\0');
  auto put = [&record](std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  };
  put(0, areaCode);
  std::size_t k = 0;
  for (std::int32_t code : localCodes) {
    if (k < 9) put(8 + 4 * k++, code);
  }
  return record;
}

// The BBS's log as it stands when the door starts: the caller's login line last.
inline std::string LoginLog(std::string_view name, std::string_view phone) {
  return "+ 05 Mar 14:00:02 Stranger (010-1111111) logged in\r\n"
         "+ 05 Mar 14:05:37 " +
         std::string(name) + " (" + std::string(phone) + ") logged in\r\n";
}

// Sets an environment variable for the life of the object (nullopt: unset), then puts it back.
class EnvSetting {
 public:
  EnvSetting(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvSetting() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct DoorRun {
  explicit DoorRun(std::string directory) : dir(std::move(directory)) {
    mkdir((dir + "/node").c_str(), 0755);
    mkdir((dir + "/prog").c_str(), 0755);
    config.logPath = LogPath();
  }

  std::string dir;
  bbsfiles::ConfigRa config;
  bbsfiles::ExitInfo exitInfo;
  std::optional<bbsfiles::Dorinfo> dorinfo = bbsfiles::Dorinfo{};
  std::optional<bbsfiles::Door32> door32;
  std::string log = LoginLog("Rir de Zezez", "020-1234567");
  std::string ctl = "020\r\n";
  std::string dat = DatRecord(20, {20, 23, 24, 25, 26, 27, 29}) + DatRecord(10, {10, 11});
  std::optional<std::string> charset;  // BKZOEMER_CHARSET for the run
  // Sessions from text drop files: without CONFIG.RA and EXITINFO.BBS in node/ (they are removed),
  // with these files in node/ by name, and the command line's settings for the run.
  bool remoteAccessFiles = true;
  std::vector<std::pair<std::string, std::string>> nodeFiles;
  std::function<void(DoorSessionOptions&)> commandLine;
  kit::SimSettings settings;
  // Scripts the caller, the local keyboard, hang-ups and signals on the new platform.
  std::function<void(kit::SimPlatform&)> script;

  std::unique_ptr<kit::SimPlatform> platform;

  std::string Node() const { return dir + "/node"; }
  std::string ExitInfoPath() const { return dir + "/node/EXITINFO.BBS"; }
  std::string LogPath() const { return dir + "/RA.LOG"; }

  // Writes every file from the fields above; `exitInfoFile`, `configFile` replace the built ones.
  bool WriteFiles(const Bytes* exitInfoFile = nullptr, const Bytes* configFile = nullptr) const {
    bool ok = true;
    if (remoteAccessFiles) {
      ok = WriteWholeFile(dir + "/node/CONFIG.RA", configFile ? *configFile : config.Build());
      ok = WriteWholeFile(ExitInfoPath(), exitInfoFile ? *exitInfoFile : exitInfo.Build()) && ok;
    } else {
      unlink((dir + "/node/CONFIG.RA").c_str());
      unlink(ExitInfoPath().c_str());
    }
    const std::string dorinfoPath = dir + "/node/DORINFO1.DEF";
    ok =
        (dorinfo ? WriteWholeFile(dorinfoPath, dorinfo->Build()) : (unlink(dorinfoPath.c_str()), true)) && ok;
    const std::string door32Path = dir + "/node/door32.sys";
    ok = (door32 ? WriteWholeFile(door32Path, door32->Build()) : (unlink(door32Path.c_str()), true)) && ok;
    for (const auto& [name, text] : nodeFiles) ok = WriteWholeFile(dir + "/node/" + name, text) && ok;
    ok = WriteWholeFile(LogPath(), log) && ok;
    ok = WriteWholeFile(dir + "/prog/bkzoemer.ctl", ctl) && ok;
    ok = WriteWholeFile(dir + "/prog/bkzoemer.dat", dat) && ok;
    return ok;
  }

  // Runs the door once on a fresh simulated machine, with the files as they are on disk, and returns
  // its exit code. The kit's and the program's state stay as the run left them until the next Run.
  int Run() {
    ResetProgramState();
    kit::ResetKit();
    dos::ClearRunTimeError();
    platform = std::make_unique<kit::SimPlatform>(settings);
    if (script) script(*platform);
    EnvSetting ra("RA", Node());
    EnvSetting set("BKZOEMER_CHARSET", charset);
    DoorSessionOptions options;
    options.platform = platform.get();
    options.nodeDirectory = Node();
    options.programDirectory = dir + "/prog";
    if (commandLine) commandLine(options);
    const int code = RunDoorSession(options);
    dos::InstallClock(nullptr);
    return code;
  }

  // Puts the kit and the program back as at start (a run leaves them for inspection).
  static void Reset() {
    kit::ResetKit();
    ResetProgramState();
    dos::ClearRunTimeError();
    dos::InstallClock(nullptr);
  }
};

}  // namespace simrun
