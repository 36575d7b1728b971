// The sysop's commands on POSIX: sh's quoting, "cd DIR && RA=DIR DOOR".
#include <sys/stat.h>
#include <unistd.h>

#include "common/host_commands.h"

namespace tools {

std::string ProgramFileName(std::string_view name) {
  return std::string(name);
}

bool IsProgramFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string CommandWord(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_-+=./:,@%") == std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunInDirectoryLine(const std::string& directory, const std::string& ra, const std::string& door) {
  return "cd " + directory + " && RA=" + ra + " " + door;
}

std::string NodeFilePath(const std::string& base, const std::string& name) {
  return base + "/" + name;
}

}  // namespace tools
