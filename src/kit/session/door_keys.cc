// Keys and the kit's checks: gathering input from the caller's line and the local keyboard, the flush
// of what has been drawn, and the waits. The door's meter loop asks for a key back to back; instead of
// spinning, the kit sleeps on the line and the keyboard until input arrives or the wall clock's next
// second begins, so a caller who only watches costs almost no processor time.
#include <algorithm>
#include <limits>
#include <string_view>

#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"
#include "kit/terminal/device_attributes.h"

using kit::gKit;

namespace kit {
namespace {

constexpr std::int64_t kSecond = 1'000'000;
constexpr std::size_t kReadChunk = 4096;
constexpr int kMaxChunksPerGather = 16;  // a flood of input is taken in bounded bites

std::int64_t Monotonic() {
  return gKit.platform->Clock().MonotonicMicros();
}

// The whole second of a wall time (rounded down, before the epoch too).
std::int64_t SecondOf(std::int64_t wallMicros) {
  return wallMicros >= 0 ? wallMicros / kSecond : (wallMicros + 1) / kSecond - 1;
}

bool KeysWaiting() {
  return gKit.pendingScan >= 0 || !gKit.localKeys.empty() || !gKit.callerKeys.empty();
}

void TakeSysopKeys() {
  const std::size_t n = gKit.localKeys.size();
  for (std::size_t i = 0; i < n; ++i) {
    Key key;
    gKit.localKeys.Pop(key);
    if (!HandleSysopKey(key)) gKit.localKeys.Push(key);
  }
}

// What goes to the caller ahead of the first screen of a session: the device-attributes request, whose
// answer tells the caller's key decoder which key the terminal's DEL is. It rides with the screen in
// one send and shows nothing; a session that ends before its first screen asks nothing.
std::string_view OpeningRequest(bool handBack) {
  if (gKit.callerAsked || !gKit.started || handBack) return {};
  gKit.callerAsked = true;
  return DeviceAttributesRequest(gKit.session.terminal);
}

// Renders both terminals: the caller's with what the program waits for and whether the session ends,
// the sysop's as it is (LocalTerminalReset puts it back at the end).
void Flush(std::int64_t sendTimeoutMicros, bool waitingForKey, bool handBack) {
  if (gKit.platform == nullptr) return;
  gKit.outputDirty = false;
  const int col = std::min(gKit.cursorCol, kColumns);
  CallerLine* line = gKit.platform->Line();
  if (gKit.callerRenderer && line != nullptr && !gKit.carrierLost) {
    gKit.pending.assign(OpeningRequest(handBack));
    const ScreenState state{.screen = gKit.screen,
                            .lastRow = kRows,
                            .cursorCol = col,
                            .cursorRow = gKit.cursorRow,
                            .clears = gKit.screenClears,
                            .bells = gKit.bellsSounded,
                            .waitingForKey = waitingForKey,
                            .handBack = handBack};
    gKit.callerRenderer->Render(state, gKit.pending);
    if (!gKit.pending.empty() && !line->Send(reinterpret_cast<const std::uint8_t*>(gKit.pending.data()),
                                             gKit.pending.size(), sendTimeoutMicros)) {
      gKit.carrierLost = true;
    }
  }
  LocalConsole* console = gKit.platform->Console();
  if (gKit.localRenderer && console != nullptr) {
    ComposeLocalScreen();
    gKit.pending.clear();
    // A terminal of fewer rows (80 by 24 is common) shows the rows that fit: a move beyond its last row
    // would land on that row and mix two rows of the screen there.
    const int rows = console->Rows();
    const int lastRow = rows > 0 ? std::min(rows, kRows) : kRows;
    const ScreenState state{.screen = gKit.localScreen,
                            .lastRow = lastRow,
                            .cursorCol = col,
                            .cursorRow = std::min(gKit.cursorRow, lastRow),
                            .clears = gKit.screenClears,
                            .bells = gKit.bellsSounded};
    gKit.localRenderer->Render(state, gKit.pending);
    if (!gKit.pending.empty() &&
        !console->Show(reinterpret_cast<const std::uint8_t*>(gKit.pending.data()), gKit.pending.size()) &&
        gKit.session.localLogin) {
      gKit.carrierLost = true;  // in a local login the local terminal is the caller's
    }
  }
}

}  // namespace

void FlushOutput(std::int64_t sendTimeoutMicros) {
  if (gKit.outputDirty) Flush(sendTimeoutMicros, false, false);
}

// Even when nothing was drawn: a renderer that left its cursor where its output ended places it now.
void FlushOutputForKey() {
  Flush(kDefaultSendTimeout, true, false);
}

void FlushOutputAndHandBack(std::int64_t sendTimeoutMicros) {
  Flush(sendTimeoutMicros, false, true);
}

void GatherInput() {
  if (gKit.platform == nullptr) return;
  std::uint8_t buffer[kReadChunk];
  const std::size_t before = gKit.localKeys.size() + gKit.callerKeys.size();
  if (CallerLine* line = gKit.platform->Line(); line != nullptr && !gKit.carrierLost) {
    for (int chunk = 0; chunk < kMaxChunksPerGather; ++chunk) {
      const long n = line->Receive(buffer, sizeof buffer);
      if (n == kLineGone) {
        gKit.carrierLost = true;
        break;
      }
      if (n <= 0) break;
      gKit.callerDecoder.Feed(buffer, static_cast<std::size_t>(n), Monotonic(), gKit.callerKeys);
    }
  }
  if (LocalConsole* console = gKit.platform->Console(); console != nullptr) {
    for (int chunk = 0; chunk < kMaxChunksPerGather; ++chunk) {
      const long n = console->ReadKeys(buffer, sizeof buffer);
      if (n == kLineGone) {
        if (gKit.session.localLogin) gKit.carrierLost = true;
        break;
      }
      if (n <= 0) break;
      gKit.localDecoder.Feed(buffer, static_cast<std::size_t>(n), Monotonic(), gKit.localKeys);
    }
  }
  const std::int64_t now = Monotonic();
  gKit.callerDecoder.Expire(now, gKit.callerKeys);
  gKit.localDecoder.Expire(now, gKit.localKeys);
  TakeSysopKeys();
  if (gKit.localKeys.size() + gKit.callerKeys.size() > before) NoteKeyPressed();
}

void RunChecks() {
  if (gKit.platform == nullptr || !gKit.started) return;
  if (const int signal = gKit.platform->PendingSignal(); signal != 0) {
    if (signal == kHangupSignal) EndSession("Carrier lost.", 0, true);
    // A termination ends the door, not the call: the BBS may take the caller back.
    EndSession("Session ended by the system.", 0, false);
  }
  if (gKit.carrierLost) EndSession("Carrier lost.", 0, true);
  CheckSessionLimits();
}

void WaitForSomething(bool untilNextSecond) {
  dos::Clock& clock = gKit.platform->Clock();
  const std::int64_t wall = clock.WallMicros();
  const std::int64_t mono = clock.MonotonicMicros();
  std::int64_t monoDeadline = std::min(
      {NextLimitDeadline(), gKit.callerDecoder.ExpiryDeadline(), gKit.localDecoder.ExpiryDeadline()});
  std::int64_t deadline = wall + kSecond;  // at most a second, so that the status line stays current
  if (untilNextSecond) deadline = (SecondOf(wall) + 1) * kSecond;
  if (monoDeadline - mono < deadline - wall) deadline = wall + std::max<std::int64_t>(monoDeadline - mono, 0);
  gKit.platform->WaitForInput(deadline);
}

std::int64_t WallSecond() {
  return SecondOf(gKit.platform->Clock().WallMicros());
}

bool TakeKey(Key& key) {
  return gKit.localKeys.Pop(key) || gKit.callerKeys.Pop(key);
}

}  // namespace kit

bool DoorKeyWaiting() {
  if (gKit.platform == nullptr) return false;
  // A program that drew something since the last check is still bringing its screen up to date (a
  // pass that counted a new second runs the tariff once more on the next pass): let it run again at
  // once. Only a check that finds nothing new drawn sleeps until input or the next second, and not
  // when a new second has begun since the last check: the program may have read the clock just
  // before it, and must get a pass that sees the new second.
  const bool drewSinceLastCheck = gKit.outputDirty;
  kit::FlushOutput();
  kit::GatherInput();
  kit::RunChecks();
  if (!kit::KeysWaiting() && !drewSinceLastCheck) {
    kit::FlushOutput();  // what the checks and the sysop's keys drew (a warning, the status line)
    if (kit::WallSecond() == gKit.secondOfLastCheck) {
      kit::WaitForSomething(true);
      kit::GatherInput();
      kit::RunChecks();
    }
  }
  gKit.secondOfLastCheck = kit::WallSecond();
  return kit::KeysWaiting();
}

char DoorReadKey() {
  if (gKit.pendingScan >= 0) {
    const int scan = gKit.pendingScan;
    gKit.pendingScan = -1;
    return static_cast<char>(scan);
  }
  for (;;) {
    kit::FlushOutputForKey();
    kit::GatherInput();
    kit::RunChecks();
    kit::Key key;
    if (kit::TakeKey(key)) {
      if (key.extended()) {
        gKit.pendingScan = key.scan;
        return 0;
      }
      return static_cast<char>(key.code);
    }
    if (gKit.platform == nullptr) DoorExit(0);  // no session: nothing can ever come
    kit::FlushOutputForKey();                   // what the checks drew goes out before the wait
    kit::WaitForSomething(false);
  }
}

char DoorChooseKey(std::string_view allowed) {
  for (;;) {
    const char c = DoorReadKey();
    if (c == 0) {
      DoorReadKey();  // the scan code of an extended key: never a match
      continue;
    }
    if (allowed.find(c) != std::string_view::npos) return c;
  }
}
