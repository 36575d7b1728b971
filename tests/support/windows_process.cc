/*
 * Runs one child process with its output and error on pipes, each drained by a thread of its own
 * into a string in State. The constructor builds the command line and the environment block,
 * starts the process and then the threads. Wait joins the threads once the process has ended, and
 * since no lock guards the strings, out() and err() are to be read only after that. A Wait that
 * runs out of time returns -1 and leaves everything running, so the caller can Kill and Wait
 * again. The destructor ends a process that is still running.
 */
#include "support/windows_process.h"

#include <windows.h>

#include <filesystem>
#include <thread>

#include "dos/host_file.h"
#include "dos/windows_text.h"

namespace test {
namespace {

// One argument as the C library's argv parser reads it back: in double quotes where it holds a blank
// or a quote, a quote as \", backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& argument) {
  // An empty argument needs its quotes too: without them it would vanish from the command line and
  // the later ones would move up.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  // The loop has no end condition because a run of backslashes may reach the end of the argument,
  // and that case is handled inside.
  for (auto it = argument.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != argument.end() && *it == L'\\') ++it, ++backslashes;
    if (it == argument.end()) {
      // Doubled, so that the closing quote is not taken as an escaped one: a blank-holding path
      // that ends in one backslash gets two.
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      // One backslash before a quote becomes three: two for the backslash itself and one for the
      // quote.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      // Backslashes before any other character are literal and stay as they are.
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(*it);
  }
  return quoted + L"\"";
}

// Compares only the names before '=', without regard to case as Windows does: "Path=a" and
// "PATH=b" are the same variable. Text without '=' matches nothing.
bool SameName(const std::wstring& entry, const std::wstring& setting) {
  const std::size_t a = entry.find(L'='), b = setting.find(L'=');
  return a != std::wstring::npos && b != std::wstring::npos && a == b &&
         CompareStringOrdinal(entry.data(), static_cast<int>(a), setting.data(), static_cast<int>(b), TRUE) ==
             CSTR_EQUAL;
}

// The test's own environment with the options' settings over it, as a block for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::string>& settings) {
  std::vector<std::wstring> entries;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    // The strings lie one after another, each with its own NUL, and an empty one ends the list.
    for (const wchar_t* p = strings; *p != 0; p += wcslen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsW(strings);
  }
  for (const std::string& setting : settings) {
    const std::wstring wide = dos::WideText(setting);
    // The old entry goes first, so the child does not get the same name twice; of two settings for
    // one name the later wins.
    std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, wide); });
    entries.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  // The extra NUL is the empty string that ends the block.
  return block + L'\0';
}

// Runs on a reader thread, so that the program does not block on a full pipe while the test waits.
// ReadFile fails once the last write end is closed and the pipe is empty, which ends the loop.
void ReadAll(HANDLE pipe, std::string& into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

}  // namespace

struct ChildProcess::State {
  PROCESS_INFORMATION process{};
  bool started = false;
  bool joined = false;
  std::string error;
  std::string out, err;
  HANDLE outRead = nullptr, errRead = nullptr;
  std::thread outReader, errReader;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ProcessOptions& options)
    : state_(std::make_unique<State>()) {
  // An empty argument list throws here, before any handle or thread exists.
  std::string program = arguments.at(0);
  if (!std::filesystem::exists(program) && std::filesystem::exists(program + ".exe")) program += ".exe";
  std::wstring commandLine = Quoted(dos::WideText(program));
  for (std::size_t i = 1; i < arguments.size(); ++i)
    commandLine += L" " + Quoted(dos::WideText(arguments[i]));

  // The test's own standard handles (ctest's pipes) go to no child: a door that outlived its test would
  // hold them, and ctest would wait for it.
  static const bool ownHandlesKept = [] {
    // Done in the initialiser of a static, so once per test process, before its first child
    // starts.
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
      SetHandleInformation(GetStdHandle(which), HANDLE_FLAG_INHERIT, 0);
    return true;
  }();
  (void)ownHandlesKept;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outWrite = nullptr, errWrite = nullptr;
  CreatePipe(&state_->outRead, &outWrite, &inherited, 0);
  CreatePipe(&state_->errRead, &errWrite, &inherited, 0);
  // CreatePipe makes both ends inheritable; the read ends are the test's and are taken out again,
  // so that the child does not hold them.
  SetHandleInformation(state_->outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(state_->errRead, HANDLE_FLAG_INHERIT, 0);
  const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  std::wstring environment = EnvironmentBlock(options.environment);
  const std::wstring directory = dos::WideText(options.workingDirectory);
  // With no application name given, Windows takes the program from the first, quoted part of the
  // command line. The call may write to that buffer, so commandLine is not const. The flag for a
  // Unicode environment must go with the wide block.
  state_->started = CreateProcessW(
      nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
      environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup, &state_->process);
  if (!state_->started)
    state_->error =
        "cannot start the program: " + program + ": " + dos::SystemErrorText(dos::LastSystemError());
  // The child's ends are the child's now: the reading threads see the end when it exits.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  CloseHandle(input);
  // The threads also start when the process did not: no write end is open then, so they finish at
  // once and Wait can join them in either case.
  state_->outReader = std::thread(ReadAll, state_->outRead, std::ref(state_->out));
  state_->errReader = std::thread(ReadAll, state_->errRead, std::ref(state_->err));
}

ChildProcess::~ChildProcess() {
  // Wait(0) only asks whether the process has ended.
  if (state_->started && Wait(0) < 0) Kill();
  // Joins the readers before their pipe handles are closed below and before State, whose strings
  // they fill, is destroyed.
  Wait(-1);
  if (state_->started) {
    CloseHandle(state_->process.hProcess);
    CloseHandle(state_->process.hThread);
  }
  CloseHandle(state_->outRead);
  CloseHandle(state_->errRead);
}

bool ChildProcess::started() const {
  return state_->started;
}
const std::string& ChildProcess::error() const {
  return state_->error;
}
const std::string& ChildProcess::out() const {
  return state_->out;
}
const std::string& ChildProcess::err() const {
  return state_->err;
}

// Waits up to `millis`; -1 becomes INFINITE in the cast to DWORD. Gives the exit code, or -1 when
// the time ran out or the process never started.
int ChildProcess::Wait(int millis) {
  if (state_->started &&
      WaitForSingleObject(state_->process.hProcess, static_cast<DWORD>(millis)) != WAIT_OBJECT_0) {
    return -1;
  }
  // A thread can be joined only once, and Wait may be called again after the end, by the
  // destructor at the latest.
  if (!state_->joined) {
    state_->joined = true;
    state_->outReader.join();
    state_->errReader.join();
  }
  DWORD code = 0;
  if (!state_->started || !GetExitCodeProcess(state_->process.hProcess, &code)) return -1;
  return static_cast<int>(code);
}

void ChildProcess::Kill() {
  // TerminateProcess only asks for the end and returns at once, so a Wait has to follow before the
  // output is complete.
  if (state_->started) TerminateProcess(state_->process.hProcess, 137);
}

bool MakeInheritable(long handle) {
  // Windows handles have 32 significant bits, so a long can carry one; going through intptr_t
  // extends its sign to pointer size.
  return SetHandleInformation(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)),
                              HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
}

}  // namespace test
