// What the tools tell a sysop to type, in the words of the system they run on: the program files'
// names, a word of the shell's command line, and the line that runs the door in a node directory.
// One file for each system (host_commands_posix.cc: sh; host_commands_windows.cc: cmd.exe).
#pragma once

#include <string>
#include <string_view>

namespace tools {

// The file name of the program `name` ("bkzoemer" gives "bkzoemer.exe" on Windows).
std::string ProgramFileName(std::string_view name);
// Whether `path` names a program that the system would start: a regular file that may be executed on
// POSIX; a regular file on Windows (whose name says that it is a program).
bool IsProgramFile(const std::string& path);
// `text` as one word of the shell's command line, quoted where the shell needs it.
std::string CommandWord(const std::string& text);
// The command line that runs `door` in `directory` with the environment variable RA set to `ra` (each
// already a CommandWord).
std::string RunInDirectoryLine(const std::string& directory, const std::string& ra, const std::string& door);
// The file `name` in the node directory `base` (which has no separator at its end).
std::string NodeFilePath(const std::string& base, const std::string& name);

}  // namespace tools
