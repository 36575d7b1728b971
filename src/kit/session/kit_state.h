// All state of the door kit, in one record that tests reset between runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/line/platform.h"
#include "kit/session/door.h"
#include "kit/session/session.h"
#include "kit/session/session_limits.h"
#include "kit/terminal/input_decoder.h"
#include "kit/terminal/keys.h"
#include "kit/terminal/line_renderer.h"
#include "kit/terminal/screen_buffer.h"

namespace kit {

inline constexpr int kStatusRows = 2;  // local rows 24 and 25

struct KitState {
  DoorSessionOptions options;
  Platform* platform = nullptr;
  bool started = false;  // DoorStart has opened the session
  SessionInfo session;
  LimitsState limits;

  // What the program has drawn: the caller's screen as it should be, and the local screen under the
  // status line.
  ScreenBuffer screen;
  int cursorCol = 1;
  int cursorRow = 1;
  // Writes into `screen` counted, and the count at each cell's latest write (row-major): what a test
  // that watches the program's writes reads, since a write of what a cell already holds shows nowhere.
  std::uint64_t cellWrites = 0;
  std::array<std::uint64_t, kColumns * kRows> cellWrittenAt{};

  // The status line (local rows 24 and 25) and the notice the kit shows the caller on row 24.
  bool statusShown = false;
  std::array<Cell, kColumns * kStatusRows> statusCells{};
  std::string notice;

  std::unique_ptr<LineRenderer> callerRenderer;  // null in a local login
  std::unique_ptr<LineRenderer> localRenderer;   // null when the local screen is kept in memory only
  ScreenBuffer localScreen;                      // the composed local screen at the last flush
  std::string pending;                           // bytes being sent
  bool outputDirty = false;                      // something was drawn since the last flush

  // What the screen cannot hold, counted for the renderers (ScreenState): DoorClrScr calls and bells.
  std::uint32_t screenClears = 0;
  std::uint32_t bellsSounded = 0;

  KeyQueue localKeys;
  KeyQueue callerKeys;
  InputDecoder localDecoder;
  // The caller's DEL is Backspace or Delete as the terminal shows (its answer to the device-attributes
  // request, or a BS it sends).
  InputDecoder callerDecoder{InputDecoder::DelKey::kAsTheTerminalSays};
  bool callerAsked = false;  // the first flush to the caller has gone out, with the request if any
  int pendingScan = -1;      // the scan code that DoorReadKey owes after handing out 0
  // The wall clock's second when DoorKeyWaiting last returned: the program reads the clock after that,
  // so a check in the same second knows which second the program has seen.
  std::int64_t secondOfLastCheck = -1;

  bool carrierLost = false;
};

extern KitState gKit;

// Puts the kit and its values back as at program start.
void ResetKit();

}  // namespace kit
