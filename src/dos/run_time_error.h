// The run-time error exit and the end of the program.
//
// The program ends by throwing ProgramEnd, which unwinds to the main block; there the door kit's
// end-of-program handling runs (whatever ended the program) and the exit code is returned to the BBS.
#pragma once

#include <string>
#include <string_view>

namespace dos {

struct ProgramEnd {
  int exitCode = 0;
};

// The run-time error that ended the program, if one did.
struct RunTimeErrorRecord {
  int number = 0;     // 0: none
  std::string place;  // the operation that failed, e.g. "Eof(/srv/bbs/ra/config.ra)"
  std::string file;   // the path in `place` of the file it failed on, if any
  // "Runtime error N at PLACE within door, back to the BBS.", for the sysop's logs.
  std::string Message() const;
  // The same with the file named without its directories ("Eof(config.ra)"), for where others may read
  // it too.
  std::string MessageWithoutDirectories() const;
  // "Runtime error N, back to the BBS.": what the caller is shown. The place may hold a host path of
  // any length, which is none of the caller's business and would not fit on one row.
  std::string CallerMessage() const;
};

const RunTimeErrorRecord& LastRunTimeError();
void ClearRunTimeError();

// Ends the program with run-time error `number` (which becomes the exit code), recording `place`.
[[noreturn]] void RunTimeError(int number, std::string_view place);

// The check that follows every file operation: a non-zero result ends the program with that number.
inline void CheckIo(int result, std::string_view place) {
  if (result != 0) RunTimeError(result, place);
}
// The same, with the place written as "operation(path)"; the text is built only when it is needed.
[[noreturn]] void FileRunTimeError(int number, std::string_view operation, std::string_view path);
inline void CheckIo(int result, std::string_view operation, std::string_view path) {
  if (result != 0) FileRunTimeError(result, operation, path);
}

}  // namespace dos
