// The second of the caller's login, from the BBS's log (the login time of EXITINFO.BBS has hours and
// minutes only), and for a session opened from text drop files, from what those give. The search of
// the log is logsearch/log_search.h's; this side knows where the log and the caller come from.
#pragma once

// Opens the log named by the CONFIG.RA record (offset 1410, as stored), upper-cases CallContext's user
// name (when the log has a first line) and sets CallContext's login seconds text when a line matches
// the caller's name and DoorLoginTime. A failed open ends the program with the open's run-time error
// number (2 when the file does not exist). A session from text drop files goes to
// TakeDropSessionLogin instead.
void ScanLogForLoginSeconds();

// The login second of a session opened from text drop files, which has no RemoteAccess log: the
// drop file's own (CHAIN.TXT line 24), else the BBS log that the command line names (read only, never
// written), else none (a DOOR.SYS hh:mm) or the door's start. Sets CallContext's login seconds, and
// DoorLoginTime where only the log knows the login's minute. DoorLoginFrom says what the drop files
// gave:
// - kFileSecond: DoorLoginSeconds.
// - kFileMinute: the second from DoorLoginLog, by the login-second rule (the caller's name and
//   DoorLoginTime within the first 20 characters of a line); none when it has no such line.
// - kDoorStart: the whole login time from DoorLoginLog's last line with the caller's name and a time
//   stamp, else the door's start (DoorLoginTime and DoorLoginSeconds as they are).
// A log that cannot be read counts as one without the line: the session goes on without it.
void TakeDropSessionLogin();
