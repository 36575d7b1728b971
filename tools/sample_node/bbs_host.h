// Where a BBS's Linux and Windows builds write their drop files differently, for bkzoemer-node --bbs on
// the system it runs on: one file for each (bbs_host_posix.cc, bbs_host_windows.cc). Synchronet and
// WWIV write their drop files in text mode, which on Windows ends each line with CR LF; their Windows
// builds hand a door the caller's socket itself (Synchronet's DOOR32.SYS names the duplicate of it that
// the door inherits, WWIV's door32.sys gives comm type 2 with the handle, where on Linux it writes 0);
// and the paths in the files are the system's.
#pragma once

namespace samplenode {

struct BbsHost {
  const char* name;               // "Linux", "Windows"
  const char* synchronetVersion;  // DOOR32.SYS line 4
  const char* synchronetLineEnd;  // of every Synchronet drop file
  const char* synchronetLineEndName;
  const char* wwivLineEnd;         // of WWIV's chain.txt, door.sys and door32.sys
  const char* wwivChainLine20End;  // after line 20 of WWIV's chain.txt
  bool wwivDoor32HasTheSocket;     // door32.sys: comm type 2 with the caller's socket (else 0)
  const char* dataDirectory;       // DOOR.SYS line 33, CHAIN.TXT line 18
  const char* textDirectory;       // DOOR.SYS line 34
  const char* gfilesDirectory;     // CHAIN.TXT line 17
  const char* logFile;             // CHAIN.TXT line 19
};

// The BBSes of the system bkzoemer-node was built for.
const BbsHost& ThisHost();

}  // namespace samplenode
