// The sysop's commands on Windows: cmd.exe's double quotes, "cd /d DIR && set "RA=DIR" && DOOR".
#include <windows.h>

#include "common/host_commands.h"
#include "dos/host_path.h"
#include "dos/windows_text.h"

namespace tools {

std::string ProgramFileName(std::string_view name) {
  return std::string(name) + ".exe";
}

bool IsProgramFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(dos::WideText(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string CommandWord(const std::string& text) {
  // cmd.exe takes a word in double quotes whole; within them only a double quote cannot stand, and
  // Windows paths hold none.
  if (!text.empty() && text.find_first_of(" \t&|<>^()%!,;=\"") == std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string RunInDirectoryLine(const std::string& directory, const std::string& ra, const std::string& door) {
  // set "RA=..." keeps the blank before && out of the value; a quoted value loses its quotes.
  std::string value = ra;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return "cd /d " + directory + " && set \"RA=" + value + "\" && " + door;
}

std::string NodeFilePath(const std::string& base, const std::string& name) {
  return dos::JoinPath(base, name);
}

}  // namespace tools
