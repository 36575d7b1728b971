// A program of the build started on Windows and left to run while the test talks to it: standard input
// from NUL, standard output and error into pipes that threads read, the handles that the test made
// inheritable (a caller's socket) passed on as Windows passes them, and no console of its own. What
// RunProcess (tool_process.h) does on Windows, in steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/tool_process.h"

namespace test {

class ChildProcess {
 public:
  // Starts `arguments[0]` ("PATH.exe" is tried where PATH names nothing) with the options' environment
  // and working directory; started() is false, with the reason in error(), when it could not be.
  ChildProcess(const std::vector<std::string>& arguments, const ProcessOptions& options);
  ~ChildProcess();  // kills a program that still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const;
  const std::string& error() const;
  // Waits at most `millis` (a negative number: as long as it takes) for the program to end: its exit
  // code, or -1 when it still runs.
  int Wait(int millis);
  void Kill();
  // What it wrote, once it has ended (the reading threads are joined by Wait).
  const std::string& out() const;
  const std::string& err() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Makes the socket or handle `handle` inheritable, so that a program started after it has it under the
// same number (as a BBS hands a caller's socket to its door).
bool MakeInheritable(long handle);

}  // namespace test
