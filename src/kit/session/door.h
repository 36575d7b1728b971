// The door kit: the operations, values and state that the door program uses.
//
// It runs the caller's visit to the door: reads the BBS's drop files, drives the caller's line, mirrors
// every write to the local screen and to the caller's terminal (ANSI, AVATAR/0 or plain text), counts
// down the caller's time, keeps the two-line status line on local rows 24 and 25, and takes the session
// back to the BBS at every end of the program.
//
// kit/session/ owns the door's operations (this header), the kit's state (kit_state.h), the session's
// start and end, the screen model, the key checks, the edit field and the limits. It may use the three
// rooms below it: kit/terminal/ (screens, renderers, keys), kit/line/ (the machine and the caller's
// line) and kit/bbsfiles/ (the BBS's files). None of those includes anything from here.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/bounded_text.h"
#include "kit/line/platform.h"
#include "kit/terminal/line_renderer.h"

// A set of 256 character flags.
using DoorCharSet = std::bitset<256>;
DoorCharSet DoorCharSetOf(std::string_view characters);

// Where and how a session runs. The real door fills it from the machine; tests fill it with a simulation.
// What the kit calls the program it runs, given by the program: its name (messages on standard error
// start "name: "; the system log's identity), the tag of the kit's records in the BBS's log, and the
// environment variable that names the caller's character set.
struct DoorProgramNames {
  std::string name;             // e.g. "bkzoemer"
  std::string logTag;           // four characters, e.g. "BKZM"
  std::string charsetVariable;  // e.g. "BKZOEMER_CHARSET"; empty: none
};

struct DoorSessionOptions {
  kit::Platform* platform = nullptr;  // required
  DoorProgramNames names;
  std::string nodeDirectory = ".";  // where the BBS left EXITINFO.BBS, DORINFO1.DEF, DOOR32.SYS
  std::string programDirectory;     // empty: the directory of the running executable
  // Makes the renderer of the caller's line; empty: the kit's own for the caller's terminal. (The
  // benchmarks put a renderer that encodes every call on its own here, to compare.)
  std::function<std::unique_ptr<kit::LineRenderer>(kit::TerminalType, kit::Charset)> callerRenderer;

  // From the command line, which BBS door configurations fill in from their placeholders. Each one
  // left as it is here leaves the door as it behaves without arguments.
  std::string dropFile;    // --dropfile: a drop file, or the directory that holds the drop files
  long socketHandle = -1;  // --socket: the caller's socket descriptor (over DOOR32.SYS line 2's)
  kit::TelnetMode telnet = kit::TelnetMode::kAnswer;  // --telnet (kFull) / --no-telnet (kOff)
  std::string connectTo;                              // --connect HOST:PORT
  std::optional<kit::Charset> charset;                // --charset; unset: names.charsetVariable
  std::string bbsName;  // --bbs-name: the BBS's name where no drop file gives it
  std::string logPath;  // --log: a BBS log to read (never written) for the caller's login second
};

// Runs one whole door session: DoorInit and DoorStart with `options`, then `program`, then the kit's
// end-of-program handling, whatever ended the program (DoorExit, the kit's own ends, a run-time error,
// memory that ran out: run-time error 203, any other failure: 217). Gives the exit code for the BBS.
int DoorRunSession(const DoorSessionOptions& options, void (*program)());

// Initialises the kit for a run: installs the end-of-program handling and works out DoorProgramDir.
void DoorInit(const DoorSessionOptions& options);
// Opens the session: from EXITINFO.BBS and CONFIG.RA (with DORINFO1.DEF and DOOR32.SYS) where both are
// there, else from the text drop files (DOOR.SYS, DOOR32.SYS, CHAIN.TXT, DORINFOx.DEF); opens the
// caller's line and fills the values below. Ends the program with a message, shown to the caller too
// where a line can be had, when no session can be opened or the line is not there.
void DoorStart();
// Shows `page` (1 to 10) of the local status line on rows 24 and 25; nothing goes to the caller.
void DoorStatusLine(int page);
// Clears both screens; the colours become 3 on 0.
void DoorClrScr();
// Moves the cursor (column 1 to 80, row 1 to 25). While the status line shows, a row above 23 counts as 23.
void DoorGotoXY(int column, int row);
void DoorTextColor(int colour);       // 0 to 15
void DoorTextBackground(int colour);  // 0 to 7
// Writes at the cursor in DoorTextAttr, on the local screen and to the caller; then runs the kit's checks.
void DoorOutput(std::string_view text);
void DoorOutput(char character);
void DoorOutput(std::int32_t number);  // in decimal
// True when a key waits. Checks the carrier, the time limit and inactivity (and may end the program),
// gathers keys, runs the sysop keys. Consumes no key. May sleep until input arrives or the wall clock's
// next second begins, but never waits for a key.
bool DoorKeyWaiting();
// Waits for a key, local keys first. An extended key comes as two results, 0 and then its scan code.
char DoorReadKey();
// Waits until a key in `allowed` is typed and returns it as typed; extended keys never match.
char DoorChooseKey(std::string_view allowed);
// Lets the caller edit `text` in a field of `maxLength` positions at the cursor; returns the ending key.
char DoorEditField(std::string& text, int maxLength, const DoorCharSet& allowed, const DoorCharSet& ending,
                   char fill);
template <std::size_t N>
char DoorEditField(BoundedText<N>& text, int maxLength, const DoorCharSet& allowed, const DoorCharSet& ending,
                   char fill) {
  std::string edited(text.view());
  char key = DoorEditField(edited, maxLength < static_cast<int>(N) ? maxLength : static_cast<int>(N), allowed,
                           ending, fill);
  text = edited;
  return key;
}
// Ends the program with `exitCode` through the end-of-program handling.
[[noreturn]] void DoorExit(int exitCode);

// What kind of session DoorStart opened.
enum class DoorSessionSource {
  kRemoteAccess,  // from EXITINFO.BBS and CONFIG.RA: the BBS's log is CONFIG.RA's, and the kit writes to it
  kDropFiles,     // from text drop files alone: nothing is read from CONFIG.RA and nothing written back
};
// Where DoorLoginTime comes from, and so what is known of the login's second.
enum class DoorLoginSource {
  kExitInfo,    // EXITINFO.BBS's hh:mm; the second is in the BBS's log
  kFileSecond,  // a drop file gives the second too (CHAIN.TXT line 24): DoorLoginSeconds
  kFileMinute,  // a drop file gives hh:mm only (DOOR.SYS line 44); DoorLoginLog may give the second
  kDoorStart,   // no file gives it: the door's start, to the second in DoorLoginSeconds (DoorLoginLog
                // may hold the caller's login line)
};

// The values the program reads, filled by DoorInit and DoorStart, and the state it sets.
struct DoorValues {
  BoundedText<35> userName;          // EXITINFO.BBS offset 241
  BoundedText<25> userLocation;      // offset 277
  BoundedText<15> dataPhone;         // offset 628
  std::int32_t timesCalled = 0;      // offset 697
  bool timesCalledKnown = true;      // false when no drop file gives the number of calls
  BoundedText<5> loginTime;          // offset 1278, "HH:MM"
  BoundedText<30> systemName;        // CONFIG.RA offset 1258, or a drop file's, or --bbs-name
  std::string programDir;            // ends in a separator
  std::string hostSystem = "Linux";  // the platform's SystemName: the system the door runs on
  DoorSessionSource sessionSource = DoorSessionSource::kRemoteAccess;
  DoorLoginSource loginSource = DoorLoginSource::kExitInfo;
  BoundedText<2> loginSeconds;  // "SS" where loginSource says the kit knows them, else empty
  std::string loginLog;         // host path of a BBS log to read (never written) for the login, or empty
  bool statusFrozen = false;
  std::uint8_t textAttr = 0x07;  // foreground in the low four bits, background in bits 4 to 6
};
extern DoorValues gDoorValues;  // reset with the rest of the kit by kit::ResetKit

inline BoundedText<35>& DoorUserName = gDoorValues.userName;
inline BoundedText<25>& DoorUserLocation = gDoorValues.userLocation;
inline BoundedText<15>& DoorDataPhone = gDoorValues.dataPhone;
inline std::int32_t& DoorTimesCalled = gDoorValues.timesCalled;
inline bool& DoorTimesCalledKnown = gDoorValues.timesCalledKnown;
inline BoundedText<5>& DoorLoginTime = gDoorValues.loginTime;
inline BoundedText<30>& DoorSystemName = gDoorValues.systemName;
inline std::string& DoorProgramDir = gDoorValues.programDir;
inline std::string& DoorHostSystem = gDoorValues.hostSystem;
inline DoorSessionSource& DoorSessionFrom = gDoorValues.sessionSource;
inline DoorLoginSource& DoorLoginFrom = gDoorValues.loginSource;
inline BoundedText<2>& DoorLoginSeconds = gDoorValues.loginSeconds;
inline std::string& DoorLoginLog = gDoorValues.loginLog;
inline bool& DoorStatusFrozen = gDoorValues.statusFrozen;
inline std::uint8_t& DoorTextAttr = gDoorValues.textAttr;
