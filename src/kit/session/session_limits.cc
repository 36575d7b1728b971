#include "kit/session/session_limits.h"

#include <algorithm>
#include <limits>

#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"

namespace kit {
namespace {

constexpr std::int64_t kMinute = 60'000'000;
constexpr std::int64_t kInactivityWarning = 3 * kMinute;
constexpr std::int64_t kInactivityLimit = 4 * kMinute;

LimitsState& Limits() {
  return gKit.limits;
}
std::int64_t Now() {
  return gKit.platform->Clock().MonotonicMicros();
}

int MinutesGranted() {
  return gKit.session.minutesAtStart + Limits().extraMinutes;
}
std::int64_t TimeUpAt() {
  return Limits().startMicros + static_cast<std::int64_t>(MinutesGranted()) * kMinute;
}

// The minute mark the time left has reached: 1 within the last minute, 2 within the last two, else 0.
int WarningMark(std::int64_t leftMicros) {
  if (leftMicros <= kMinute) return 1;
  if (leftMicros <= 2 * kMinute) return 2;
  return 0;
}

void Warn(std::string_view text) {
  ShowNotice(text);
  SoundBell();
}

void RefreshMinutes() {
  const int minutes = MinutesLeft();
  if (minutes == Limits().minutesShown) return;
  Limits().minutesShown = minutes;
  RefreshStatusLine();
}

void CheckTimeLimit(std::int64_t now) {
  LimitsState& limits = Limits();
  const std::int64_t left = TimeUpAt() - now;
  if (left <= 0) EndSession("Time limit exceeded.", 0, false);
  const int mark = WarningMark(left);
  if (mark == 0) {
    limits.timeWarnedAt = 0;  // the sysop gave time back: warn again when it runs low
  } else if (limits.timeWarnedAt == 0 || mark < limits.timeWarnedAt) {
    limits.timeWarnedAt = mark;
    limits.noticeShown = false;  // this warning replaces an inactivity warning
    Warn(mark == 1 ? "Time left: 1 minute." : "Time left: 2 minutes.");
  }
}

void CheckInactivity(std::int64_t now) {
  LimitsState& limits = Limits();
  const std::int64_t idle = now - limits.lastKeyMicros;
  if (idle >= kInactivityLimit) EndSession("Keyboard inactivity timeout. User disconnected.", 0, true);
  if (idle >= kInactivityWarning && !limits.inactivityWarned) {
    limits.inactivityWarned = true;
    limits.noticeShown = true;
    Warn("Keyboard inactivity: press a key, or you will be disconnected in 1 minute.");
  }
}

void MoveTimeLimit(int minutes) {
  Limits().extraMinutes += minutes;
  RefreshMinutes();
}

}  // namespace

void StartSessionLimits() {
  LimitsState& limits = Limits();
  const std::int64_t now = Now();
  limits.running = true;
  limits.startMicros = now;
  limits.lastKeyMicros = now;
  limits.inactivityWarned = false;
  limits.noticeShown = false;
  limits.timeWarnedAt = 0;
  limits.minutesShown = MinutesLeft();
}

int MinutesLeft() {
  if (!Limits().running || gKit.platform == nullptr) return std::max(MinutesGranted(), 0);
  const std::int64_t left = TimeUpAt() - Now();
  if (left <= 0) return 0;
  return static_cast<int>((left + kMinute - 1) / kMinute);
}

void CheckSessionLimits() {
  if (!Limits().running || gKit.platform == nullptr) return;
  const std::int64_t now = Now();
  CheckTimeLimit(now);
  CheckInactivity(now);
  RefreshMinutes();
}

std::int64_t NextLimitDeadline() {
  const LimitsState& limits = Limits();
  if (!limits.running || gKit.platform == nullptr) return std::numeric_limits<std::int64_t>::max();
  const std::int64_t now = Now();
  const std::int64_t timeUp = TimeUpAt();
  if (timeUp <= now) return now;
  // The minutes left change (and the warnings fall) on whole minutes before the time is up.
  const std::int64_t minutesLeft = (timeUp - now + kMinute - 1) / kMinute;
  const std::int64_t nextMinute = timeUp - (minutesLeft - 1) * kMinute;
  const std::int64_t inactivity =
      limits.lastKeyMicros + (limits.inactivityWarned ? kInactivityLimit : kInactivityWarning);
  return std::min(nextMinute, inactivity);
}

void NoteKeyPressed() {
  LimitsState& limits = Limits();
  if (!limits.running || gKit.platform == nullptr) return;
  limits.lastKeyMicros = Now();
  limits.inactivityWarned = false;
  if (limits.noticeShown) {
    limits.noticeShown = false;
    ShowNotice("");
  }
}

bool HandleSysopKey(Key key) {
  if (!key.extended()) return false;
  switch (key.scan) {
    case kScanAltH:
      EndSession("The sysop has ended your session.", 0, true);
    case kScanAltU:
      MoveTimeLimit(kSysopMinuteStep);
      return true;
    case kScanAltD:
      MoveTimeLimit(-kSysopMinuteStep);
      return true;
    default:
      return false;
  }
}

}  // namespace kit
