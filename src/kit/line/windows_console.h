// The sysop's console on Windows, in a local login: the door's screen in the console window and the
// keys typed there.
//
// The screen: the local renderer's bytes (UTF-8 text with ANSI colours and moves) go to the console as
// UTF-16 (WriteConsoleW), with the console's terminal sequences turned on
// (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and newer), so that the box and block characters of
// code page 437 show whatever the console's own code page is. The keys: the console's key events
// (ReadConsoleInputW) turned into the bytes a terminal sends for them, which the kit's key decoder reads
// as it reads a terminal's: Alt and a letter as ESC and the letter (the sysop keys Alt-H, Alt-U,
// Alt-D), the cursor and editing keys as their ECMA-48 sequences, other characters in code page 437.
// Ctrl-C and Ctrl-Break stay the console's events (windows_console_events.h). The console's modes are
// saved at the start and put back by Restore.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/line/platform.h"

namespace kit {

// The bytes a terminal sends for the key of `key` (a key-down event; none for a key-up event, a key
// alone such as Shift, or a key the door has no use for), repeated as the event counts.
std::string ConsoleKeyBytes(const KEY_EVENT_RECORD& key);

class WindowsConsole final : public LocalConsole {
 public:
  // `input` and `output` are the console's input and screen buffer handles (the standard ones in a
  // local login); they stay open when the console object goes.
  WindowsConsole(HANDLE input, HANDLE output);
  ~WindowsConsole() override { Restore(); }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Whether both handles are a console's (GetConsoleMode answers for them).
  static bool AreConsole(HANDLE input, HANDLE output);

  long ReadKeys(std::uint8_t* buffer, std::size_t capacity) override;
  bool Show(const std::uint8_t* data, std::size_t length) override;
  int Rows() override;

  // Puts back the modes the console had. Safe to call more than once.
  void Restore();
  HANDLE input() const { return input_; }

 private:
  HANDLE input_;
  HANDLE output_;
  DWORD savedInputMode_ = 0;
  DWORD savedOutputMode_ = 0;
  bool modesSaved_ = false;
  std::string pendingKeys_;  // translated keys that did not fit the caller's buffer
  std::string partialUtf8_;  // the start of a character whose last bytes come with the next Show
};

}  // namespace kit
