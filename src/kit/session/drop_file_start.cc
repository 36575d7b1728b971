// A session from the text drop files: the one the command line names (--dropfile FILE), or every
// DOOR.SYS, DOOR32.SYS, CHAIN.TXT and DORINFOx.DEF in the node directory, each value from the file that
// holds it best (session_sources.h). Nothing is written into the BBS's files. A file without the
// caller's name, or no file at all, ends the start with a message that says what was read and what was
// missing.
#include <algorithm>
#include <string>
#include <vector>

#include "dos/clock.h"
#include "dos/dos_path.h"
#include "dos/host_path.h"
#include "dos/whole_file.h"
#include "kit/bbsfiles/drop_file_kinds.h"
#include "kit/session/door.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_sources.h"
#include "kit/session/session_start.h"

namespace kit {
namespace {

// The minutes of a drop-file session whose files give no time left: no limit of the door's own (the
// BBS keeps its own limits).
constexpr int kNoTimeLimit = 0xFFFF;

// Reads `found` into `files`; false when it cannot be read.
bool ReadInto(const FoundDropFile& found, std::vector<DropFileRead>& files) {
  std::string text;
  if (!dos::ReadFileStart(found.path, kMaxTextDropFile, text)) return false;
  files.push_back({found.what.kind, found.name, FormatOf(found.what.kind).read(text)});
  return true;
}

std::string UnreadableText(const std::string& name) {
  return "\xFE Error opening " + name + "! (READ)";
}

// The drop files of the node directory: DOOR.SYS, DOOR32.SYS and CHAIN.TXT, and of the DORINFOx.DEF
// files the one of the node that DOOR32.SYS or DOOR.SYS names, else DORINFO1.DEF, else the lowest
// node's. Ends the start when none can be read.
std::vector<DropFileRead> ReadNodeDropFiles(const std::string& nodeDirectory) {
  const std::vector<FoundDropFile> found = FindDropFiles(nodeDirectory);
  std::vector<DropFileRead> files;
  std::vector<const FoundDropFile*> dorinfos;
  std::string unreadable;
  for (const FoundDropFile& file : found) {
    if (file.what.kind == DropFileKind::kDorinfo) {
      dorinfos.push_back(&file);
      continue;
    }
    const bool haveKind = std::any_of(files.begin(), files.end(),
                                      [&](const DropFileRead& read) { return read.kind == file.what.kind; });
    if (!haveKind && !ReadInto(file, files) && unreadable.empty()) unreadable = file.name;
  }
  if (!dorinfos.empty()) {
    const std::optional<int> node = ChooseSession(files).node;
    auto ofNode = [&](int n) {
      return std::find_if(dorinfos.begin(), dorinfos.end(),
                          [n](const FoundDropFile* f) { return f->what.node == n; });
    };
    auto pick = node ? ofNode(*node) : dorinfos.end();
    if (pick == dorinfos.end()) pick = ofNode(1);
    if (pick == dorinfos.end()) pick = dorinfos.begin();  // sorted by node
    if (!ReadInto(**pick, files) && unreadable.empty()) unreadable = (*pick)->name;
  }
  if (files.empty()) StartFailed(unreadable.empty() ? std::string(kNoBbsSystem) : UnreadableText(unreadable));
  return files;
}

// The message when no file names the caller: each file read, and the lines it lacks.
std::string NoCallerText(const std::vector<DropFileRead>& files) {
  std::string text = "\xFE No caller's name in ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) text += ", ";
    text += files[i].name + " " + std::string(FormatOf(files[i].kind).nameLines);
  }
  return text;
}

// The login as a time of day, and how much of it is known: from the files, else the door's start.
void TakeLoginTime(const std::optional<DropFileClock>& fromFiles) {
  const dos::DateTime now =
      gKit.platform != nullptr ? gKit.platform->Clock().Now() : dos::ActiveClock().Now();
  DropFileClock login;
  if (fromFiles) {
    login = LoginTimeOfDay(*fromFiles, now.hour, now.minute);
    DoorLoginFrom = login.second >= 0 ? DoorLoginSource::kFileSecond : DoorLoginSource::kFileMinute;
  } else {
    login.hour = now.hour;
    login.minute = now.minute;
    login.second = now.second;
    DoorLoginFrom = DoorLoginSource::kDoorStart;
  }
  auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  DoorLoginTime = two(login.hour) + ":" + two(login.minute);
  if (login.second >= 0) DoorLoginSeconds = two(login.second);
}

}  // namespace

LineRequest OpenDropFileSession(SessionInfo& session, const SessionPlace& place) {
  std::vector<DropFileRead> files;
  if (!place.namedFile.empty()) {
    const std::string name = dos::NamePart(place.namedFile);
    const std::optional<DropFileName> what = DropFileOfName(name);
    if (!what) StartFailed("\xFE " + name + " is no DOOR.SYS, DOOR32.SYS, CHAIN.TXT or DORINFOx.DEF");
    if (!ReadInto({*what, name, place.namedFile}, files)) StartFailed(UnreadableText(name));
  } else {
    files = ReadNodeDropFiles(session.nodeDirectory);
  }
  const SessionChoice choice = ChooseSession(files);
  if (choice.userName.empty()) StartFailed(NoCallerText(files));

  DoorSessionFrom = DoorSessionSource::kDropFiles;
  DoorUserName = choice.userName;
  DoorUserLocation = choice.location;
  DoorDataPhone = choice.dataPhone;
  DoorTimesCalled = choice.timesCalled.value_or(0);
  DoorTimesCalledKnown = choice.timesCalled.has_value();
  DoorSystemName = choice.systemName.empty() ? gKit.options.bbsName : choice.systemName;
  TakeLoginTime(choice.loginTime);
  DoorLoginLog = gKit.options.logPath.empty() ? std::string() : dos::HostPath(gKit.options.logPath);

  session.localLogin = choice.localLogin;
  session.lineSpeed = choice.lineSpeed;
  session.securityLevel = choice.securityLevel;
  session.minutesAtStart = choice.minutesLeft.value_or(kNoTimeLimit);
  session.terminal = choice.terminal;
  session.charset = CharsetSetting();

  LineRequest request;
  request.localLogin = session.localLogin;
  RequestSocket(request, choice.socketHandle);
  return request;
}

}  // namespace kit
