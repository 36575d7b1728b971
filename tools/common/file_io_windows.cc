// Reading a whole file on Windows, through the DOS services' own open (shared with the programs that
// may go on writing the file), with the system's words for a failure.
#include "common/file_io.h"
#include "dos/host_file.h"
#include "dos/open_for_reading.h"

namespace tools {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  const dos::HostHandle file = dos::OpenForReading(path);
  if (file == dos::kNoHandle) {
    error = "cannot read " + path + ": " + dos::SystemErrorText(dos::LastSystemError());
    return false;
  }
  bytes.clear();
  char buffer[8192];
  for (;;) {
    const long n = dos::ReadHost(file, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      error = "cannot read " + path + ": " + dos::SystemErrorText(dos::LastSystemError());
      dos::CloseHost(file);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  dos::CloseHost(file);
  return true;
}

}  // namespace tools
