// Starting the programs that the build made. On a cross build they are for another processor, which
// the build machine cannot start by itself, so the door, bkzoemer-dat and bkzoemer-node (and copies of
// them) start through the build's cross-compiling emulator: the words of BKZOEMER_EMULATOR_WORDS
// (cmake/CrossTests.cmake). Programs of the build machine (faketime, /bin/sh, telnet) start as they
// are, and so does every program on a native build, which names no emulator.
#pragma once

#include <string>
#include <vector>

namespace test {

// Whether the program at `path` starts through the emulator: it is built for the processor that these
// tests run on and the build has an emulator. Such a program's process is the emulator's, which catches
// every signal for it, and whose waits faketime does not shorten.
bool StartsThroughEmulator(const std::string& path);
// The words that start the program at `path`: the emulator's words before `path` when it starts through
// the emulator, else `path` alone.
std::vector<std::string> StartWords(const std::string& path);
// A command line (a program and its arguments) with the emulator's words before the program where it
// needs them.
std::vector<std::string> StartCommand(const std::vector<std::string>& command);
// `command` run by `wrapper`, a program of the build machine with its options (faketime -f TIME).
std::vector<std::string> Under(std::vector<std::string> wrapper, const std::vector<std::string>& command);
// StartWords(path) for /bin/sh: each word in single quotes.
std::string ShellStartWords(const std::string& path);

}  // namespace test
