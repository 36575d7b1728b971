#include "dos/run_time_error.h"

namespace dos {
namespace {
RunTimeErrorRecord gLastError;
}

std::string RunTimeErrorRecord::Message() const {
  return "Runtime error " + std::to_string(number) + " at " + place + " within door, back to the BBS.";
}

std::string RunTimeErrorRecord::CallerMessage() const {
  return "Runtime error " + std::to_string(number) + ", back to the BBS.";
}

const RunTimeErrorRecord& LastRunTimeError() {
  return gLastError;
}
void ClearRunTimeError() {
  gLastError = RunTimeErrorRecord{};
}

void RunTimeError(int number, std::string_view place) {
  gLastError.number = number;
  gLastError.place = std::string(place);
  throw ProgramEnd{number};
}

void FileRunTimeError(int number, std::string_view operation, std::string_view path) {
  std::string place(operation);
  place += '(';
  place += path;
  place += ')';
  RunTimeError(number, place);
}

}  // namespace dos
