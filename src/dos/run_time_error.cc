#include "dos/run_time_error.h"

namespace dos {
namespace {
RunTimeErrorRecord gLastError;
}

namespace {
std::string MessageAt(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + " within door, back to the BBS.";
}
}  // namespace

std::string RunTimeErrorRecord::Message() const {
  return MessageAt(number, place);
}

std::string RunTimeErrorRecord::MessageWithoutDirectories() const {
  std::string shown = place;
  const std::size_t slash = file.find_last_of("/\\");  // a DOS path too
  const std::size_t at = file.empty() ? std::string::npos : shown.find(file);
  if (slash != std::string::npos && at != std::string::npos) shown.replace(at, slash + 1, "");
  return MessageAt(number, shown);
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
  gLastError.file.clear();
  throw ProgramEnd{number};
}

void FileRunTimeError(int number, std::string_view operation, std::string_view path) {
  gLastError.number = number;
  gLastError.place = std::string(operation) + '(' + std::string(path) + ')';
  gLastError.file = std::string(path);
  throw ProgramEnd{number};
}

}  // namespace dos
