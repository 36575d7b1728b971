// DoorStart: opens the session from the BBS's drop files, in one of two ways.
//
// A RemoteAccess session where the node directory holds EXITINFO.BBS and CONFIG.RA is found (in the
// node directory, else in the directory named by the environment variable RA): the caller's record
// from EXITINFO.BBS, the BBS's name and log from CONFIG.RA, the line and the minutes from DORINFO1.DEF
// or DOOR32.SYS, as ever; EXITINFO.BBS is written back at the end and the kit records its ends in the
// BBS's log.
//
// Otherwise a session from the text drop files: the one the command line names (--dropfile FILE), or
// every DOOR.SYS, DOOR32.SYS, CHAIN.TXT and DORINFOx.DEF in the node directory (--dropfile DIR, else the
// current directory), each value from the file that holds it best (session_sources.h). Nothing is
// written into the BBS's files. A file without the caller's name, or no file at all, ends the start
// with a message that says what was read and what was missing.
//
// File names are found without regard to case. The caller's line is standard input and output unless
// a telnet socket that is open in this process is handed over (--socket, else DOOR32.SYS line 2), or
// the command line asks for a connection to the BBS (--connect). Opening the line and the terminals is
// the platform's business; drawing is the renderers'.
//
// The caller's character set is --charset, else the setting BKZOEMER_CHARSET (utf8 or utf-8 for UTF-8,
// anything else code page 437).
//
// A start that fails tells why on the local screen, on standard error (for the BBS's log) and, where a
// caller's line can be had, to the caller, who then has three seconds (or until a key) to read it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/run_time_error.h"
#include "dos/write_all.h"
#include "kit/bbsfiles/drop_file_names.h"
#include "kit/bbsfiles/drop_files.h"
#include "kit/door/door.h"
#include "kit/door/kit_internal.h"
#include "kit/door/kit_state.h"
#include "kit/door/session_log.h"
#include "kit/door/session_sources.h"
#include "kit/line/posix_fd_line.h"

using kit::gKit;

namespace kit {
namespace {

constexpr int kStartFailedExitCode = 1;
// How long a caller has to read why the door could not start, unless a key comes first.
constexpr std::int64_t kFailureShownMicros = 3'000'000;
constexpr std::int64_t kFailureSendTimeout = 1'000'000;
// The minutes of a drop-file session whose files give no time left: no limit of the door's own (the
// BBS keeps its own limits).
constexpr int kNoTimeLimit = 0xFFFF;

// The failure texts; 254 is code page 437's small black square.
constexpr std::string_view kNoBbsSystem = " \xFE No BBS system detected, halting !";
constexpr std::string_view kIncompatibleVersion = " \xFE Incompatible Remote Access version";
constexpr std::string_view kNoExitInfo = "\xFE Error opening EXITINFO.BBS! (READ)";
constexpr std::string_view kNoLine = "Unable to initialize fossil driver!!";

// The failure texts hold ASCII and the black square only.
std::string FailureTextUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == 0xFE) {
      out += "\u25A0";
    } else {
      out += c < 0x80 ? static_cast<char>(c) : '?';
    }
  }
  return out;
}

Charset CharsetSetting() {
  if (gKit.options.charset) return *gKit.options.charset;
  std::string value = dos::GetEnv("BKZOEMER_CHARSET");
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value == "utf8" || value == "utf-8" ? Charset::kUtf8 : Charset::kCp437;
}

// The socket the command line hands over, else the one DOOR32.SYS names, where it is a telnet
// connection of this process.
long HandedOverSocket(std::optional<long> fromDropFile) {
  const long handle = gKit.options.socketHandle >= 0 ? gKit.options.socketHandle : fromDropFile.value_or(-1);
  return IsTelnetConnection(handle) ? handle : -1;
}

// Whether what the line writes to reaches a person: a terminal, a pipe or a socket. Standard output
// that is a regular file (some BBSes send it to their log) or /dev/null reaches nobody.
bool ReachesACaller(CallerLine& line) {
  const auto* fdLine = dynamic_cast<FdLine*>(&line);
  if (fdLine == nullptr) return true;  // a socket's telnet layer, or a simulated line
  struct stat st {};
  if (fstat(fdLine->writeFd(), &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fdLine->writeFd()));
}

// The line to the caller for a failure at start-up: the one the session would have had, as far as the
// command line and a DOOR32.SYS in the node directory tell it; never a local login.
LineRequest FailureLineRequest() {
  std::optional<long> door32Socket;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(DropFilePath(gKit.session.nodeDirectory, "DOOR32.SYS"), bytes)) {
    const Door32Fields door32 =
        ParseDoor32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (door32.commType == 2) door32Socket = door32.handle;
  }
  LineRequest request;
  request.socketHandle = HandedOverSocket(door32Socket);
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  return request;
}

// Shows `message` to the caller, in the caller's character set with CR LF, and waits three seconds or
// until a key (or the caller's hang-up, or a signal) so that it can be read before the BBS takes over.
void TellTheCaller(std::string_view message) {
  Platform* platform = gKit.platform;
  if (platform == nullptr) return;
  if (platform->Line() == nullptr && !platform->OpenLine(FailureLineRequest())) return;
  CallerLine* line = platform->Line();
  if (line == nullptr || !ReachesACaller(*line)) return;
  const std::string text =
      (CharsetSetting() == Charset::kUtf8 ? FailureTextUtf8(message) : std::string(message)) + "\r\n";
  if (!line->Send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kFailureSendTimeout))
    return;
  dos::Clock& clock = platform->Clock();
  const std::int64_t until = clock.MonotonicMicros() + kFailureShownMicros;
  for (;;) {
    std::uint8_t key[64];
    if (line->Receive(key, sizeof key) != 0) return;  // a key, or the caller has gone
    if (platform->PendingSignal() != 0) return;
    const std::int64_t left = until - clock.MonotonicMicros();
    if (left <= 0) return;
    platform->WaitForInput(clock.WallMicros() + left);
  }
}

// Shows `message` on the local screen and on standard error, records it in the BBS's log when the log
// is known by now, shows it to the caller, and ends the program.
[[noreturn]] void StartFailed(std::string_view message) {
  DoorOutput(message);  // the kit's model of the local screen; the session is not open, so no checks run
  DoorGotoXY(1, gKit.cursorRow + 1);
  const std::string utf8 = FailureTextUtf8(message) + "\n";
  if (gKit.platform != nullptr) {
    if (LocalConsole* console = gKit.platform->Console()) {
      const std::string shown = FailureTextUtf8(message) + "\r\n";
      console->Show(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size());
    }
  }
  dos::WriteAll(STDERR_FILENO, utf8.data(), utf8.size());
  LogToBbs(kLogError, message.substr(message.find_first_not_of(' ')));
  TellTheCaller(message);
  throw dos::ProgramEnd{kStartFailedExitCode};
}

bool ReadConfigRa(const std::string& nodeDirectory, std::vector<std::uint8_t>& config) {
  if (ReadWholeFile(DropFilePath(nodeDirectory, "CONFIG.RA"), config)) return true;
  const std::string raDirectory = dos::GetEnv("RA");
  if (raDirectory.empty()) return false;
  return ReadWholeFile(dos::HostPath(raDirectory + "\\CONFIG.RA"), config);
}

bool ReadTextFile(const std::string& nodeDirectory, std::string_view name, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(DropFilePath(nodeDirectory, name), bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// CONFIG.RA: the BBS's name, the log, and a version the kit can read.
void ReadBbsConfiguration(SessionInfo& session) {
  std::vector<std::uint8_t> config;
  if (!ReadConfigRa(session.nodeDirectory, config)) StartFailed(kNoBbsSystem);
  const ConfigRaFields fields = ParseConfigRa(config);
  if (!fields.logPath.empty()) session.bbsLogPath = dos::HostPath(fields.logPath);
  if (fields.version < kLowestRaVersion) StartFailed(kIncompatibleVersion);
  DoorSystemName = fields.systemName;
}

// EXITINFO.BBS: the caller's user record.
ExitInfoFields ReadExitInfo(SessionInfo& session) {
  session.exitInfoPath = DropFilePath(session.nodeDirectory, "EXITINFO.BBS");
  if (!ReadWholeFile(session.exitInfoPath, session.exitInfoFile)) {
    session.exitInfoPath.clear();  // nothing to write back
    StartFailed(kNoExitInfo);
  }
  session.exitInfo = ExitInfoRecord(session.exitInfoFile);
  const ExitInfoFields fields = ParseExitInfo(session.exitInfo);
  DoorUserName = fields.userName;
  DoorUserLocation = fields.location;
  DoorDataPhone = fields.dataPhone;
  DoorTimesCalled = fields.timesCalled;
  DoorLoginTime = fields.loginTime;
  session.securityLevel = fields.securityLevel;
  session.terminal = fields.terminal;
  session.charset = CharsetSetting();
  return fields;
}

// How the caller came in, and for how long: DORINFO1.DEF, else DOOR32.SYS (Linux BBSes often write only
// that one), else EXITINFO.BBS, whose line speed is 0 in a local login. Returns the request for the line.
LineRequest ReadConnection(SessionInfo& session, const ExitInfoFields& exitInfo) {
  std::string text;
  const bool haveDorinfo = ReadTextFile(session.nodeDirectory, "DORINFO1.DEF", text);
  const DorinfoFields dorinfo = haveDorinfo ? ParseDorinfo(text) : DorinfoFields{};
  const bool haveDoor32 = ReadTextFile(session.nodeDirectory, "DOOR32.SYS", text);
  const Door32Fields door32 = haveDoor32 ? ParseDoor32(text) : Door32Fields{};
  if (haveDorinfo) {
    session.localLogin = dorinfo.LocalLogin();
  } else if (haveDoor32 && door32.commType >= 0) {
    session.localLogin = door32.commType == 0;
  } else {
    session.localLogin = exitInfo.lineSpeed == 0;
  }
  if (haveDorinfo && dorinfo.minutesLeft >= 0) {
    session.minutesAtStart = dorinfo.minutesLeft;
  } else if (haveDoor32 && door32.minutesLeft >= 0) {
    session.minutesAtStart = door32.minutesLeft;
  } else {
    session.minutesAtStart = exitInfo.timeLimit;
  }
  if (session.localLogin) {
    session.lineSpeed = 0;
  } else if (exitInfo.lineSpeed != 0) {
    session.lineSpeed = exitInfo.lineSpeed;
  } else if (dorinfo.baud > 0) {
    session.lineSpeed = dorinfo.baud;
  } else {
    session.lineSpeed = door32.baud > 0 ? door32.baud : 0;
  }
  LineRequest request;
  request.localLogin = session.localLogin;
  const long handle = gKit.options.socketHandle >= 0
                          ? gKit.options.socketHandle
                          : (haveDoor32 && door32.commType == 2 ? door32.handle : -1);
  if (IsTelnetConnection(handle)) request.socketHandle = handle;
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  return request;
}

// What the command line adds to the request: a socket over DOOR32.SYS's, how much telnet to speak, a
// connection to make. A caller handed over so is on the line, whatever the files say.
void ApplyCommandLine(SessionInfo& session, LineRequest& request) {
  if (gKit.options.socketHandle >= 0) request.socketHandle = HandedOverSocket(std::nullopt);
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  if (request.socketHandle >= 0 || !request.connectTo.empty()) {
    request.localLogin = false;
    session.localLogin = false;
  }
}

// Where the session's files are: the node directory, and the one drop file the command line named.
struct SessionPlace {
  std::string nodeDirectory;
  std::string namedFile;  // --dropfile naming a file (not a directory), else empty
};

SessionPlace PlaceOfSession() {
  const DoorSessionOptions& options = gKit.options;
  SessionPlace place;
  place.nodeDirectory = options.nodeDirectory.empty() ? std::string(".") : options.nodeDirectory;
  if (options.dropFile.empty()) return place;
  const std::string path = dos::HostPath(options.dropFile);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.nodeDirectory = path;
    return place;
  }
  place.namedFile = path;
  const std::size_t slash = path.find_last_of('/');
  place.nodeDirectory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return place;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A RemoteAccess session: a readable CONFIG.RA, and EXITINFO.BBS in the node directory (whatever it
// is: reading it tells). Without EXITINFO.BBS it is one still where no text drop file is there either,
// so that such a start fails as a RemoteAccess start does.
bool IsRemoteAccessSession(const SessionPlace& place) {
  std::vector<std::uint8_t> config;
  if (!place.namedFile.empty() || !ReadConfigRa(place.nodeDirectory, config)) return false;
  struct stat st {};
  return stat(DropFilePath(place.nodeDirectory, "EXITINFO.BBS").c_str(), &st) == 0 ||
         FindDropFiles(place.nodeDirectory).empty();
}

// Reads `found` into `files`; false when it cannot be read.
bool ReadInto(const FoundDropFile& found, std::vector<DropFileRead>& files) {
  std::string text;
  if (!ReadTextDropFile(found.path, text)) return false;
  files.push_back({found.what.kind, found.name, ReadDropFile(found.what.kind, text)});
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
    text += files[i].name + " " + NameLines(files[i].kind);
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

// A session from the text drop files. Returns the request for the line.
LineRequest OpenFromDropFiles(SessionInfo& session, const SessionPlace& place) {
  std::vector<DropFileRead> files;
  if (!place.namedFile.empty()) {
    const std::string name = BaseName(place.namedFile);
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
  request.socketHandle = HandedOverSocket(choice.socketHandle);
  return request;
}

// The line and the terminals, and a renderer for each.
void OpenLineAndTerminals(const SessionInfo& session, const LineRequest& request) {
  Platform* platform = gKit.platform;
  if (platform == nullptr || !platform->OpenLine(request)) StartFailed(kNoLine);
  if (platform->Line() != nullptr) {
    const auto& make = gKit.options.callerRenderer;
    gKit.callerRenderer =
        make ? make(session.terminal, session.charset) : MakeLineRenderer(session.terminal, session.charset);
  }
  if (LocalConsole* console = platform->Console()) {
    gKit.localRenderer = MakeLocalRenderer();
    const std::string_view setup = LocalTerminalSetup();
    if (!setup.empty()) console->Show(reinterpret_cast<const std::uint8_t*>(setup.data()), setup.size());
  }
}

}  // namespace
}  // namespace kit

void DoorStart() {
  using namespace kit;
  SessionInfo& session = gKit.session;
  const SessionPlace place = PlaceOfSession();
  session.nodeDirectory = place.nodeDirectory;
  LineRequest request;
  if (IsRemoteAccessSession(place)) {
    ReadBbsConfiguration(session);
    const ExitInfoFields exitInfo = ReadExitInfo(session);
    request = ReadConnection(session, exitInfo);
  } else {
    request = OpenFromDropFiles(session, place);
  }
  ApplyCommandLine(session, request);
  OpenLineAndTerminals(session, request);
  StartSessionLimits();
  gKit.started = true;
}
