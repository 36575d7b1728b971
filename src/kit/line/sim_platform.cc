#include "kit/line/sim_platform.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace kit {

std::int64_t SimClock::MicrosAt(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return dos::EpochSecondOfUtc(tm) * 1'000'000;
}

dos::DateTime SimClock::Now() {
  std::int64_t seconds = wall_ / 1'000'000;
  if (wall_ < 0 && wall_ % 1'000'000 != 0) --seconds;  // round towards the past
  return LocalTimeAt(seconds);
}

dos::DateTime SimClock::LocalTimeAt(std::int64_t epochSecond) {
  return dos::DateTimeOf(dos::UtcCalendarTime(epochSecond));
}

SimPlatform::SimPlatform(SimSettings settings) : settings_(settings), clock_(settings.startWallMicros) {}

std::int64_t SimPlatform::AtSeconds(double seconds) const {
  return settings_.startWallMicros + static_cast<std::int64_t>(seconds * 1e6);
}

void SimPlatform::Schedule(Event event) {
  auto later = std::upper_bound(events_.begin(), events_.end(), event.at,
                                [](std::int64_t at, const Event& e) { return at < e.at; });
  events_.insert(later, std::move(event));
}

void SimPlatform::CallerSendsAt(std::int64_t wallMicros, std::string bytes) {
  Schedule({wallMicros, EventKind::kCaller, std::move(bytes)});
}
void SimPlatform::LocalTypesAt(std::int64_t wallMicros, std::string bytes) {
  Schedule({wallMicros, EventKind::kLocal, std::move(bytes)});
}
void SimPlatform::HangupAt(std::int64_t wallMicros) {
  Schedule({wallMicros, EventKind::kHangup, {}});
}
void SimPlatform::SignalAt(std::int64_t wallMicros, int signalNumber) {
  Schedule({wallMicros, EventKind::kSignal, {}, signalNumber});
}

void SimPlatform::DeliverDue() {
  const std::int64_t now = clock_.WallMicros();
  while (!events_.empty() && events_.front().at <= now) {
    Event& e = events_.front();
    switch (e.kind) {
      case EventKind::kCaller:
        callerInput_ += e.bytes;
        break;
      case EventKind::kLocal:
        localInput_ += e.bytes;
        break;
      case EventKind::kHangup:
        callerGone_ = true;
        break;
      case EventKind::kSignal:
        if (signal_ == 0) signal_ = e.signal;
        break;
    }
    events_.pop_front();
  }
}

bool SimPlatform::OpenLine(const LineRequest& request) {
  request_ = request;
  if (!settings_.lineOpens) return false;
  hasLine_ = !request.localLogin;
  hasConsole_ = request.localLogin || settings_.withConsole;
  return true;
}

void SimPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  ++waits_;
  DeliverDue();
  // Only what the session can read wakes it: bytes from a caller in a local login (no line), or keys
  // typed where there is no console, are never read, and waking for them would spin in place.
  const bool callerWakes = hasLine_ && (!callerInput_.empty() || callerGone_);
  const bool localWakes = hasConsole_ && !localInput_.empty();
  if (callerWakes || localWakes || signal_ != 0) return;
  std::int64_t target = deadlineWallMicros;
  if (!events_.empty()) target = std::min(target, events_.front().at);
  // Time always moves forward, so that a wait can never spin in place.
  clock_.Set(std::max(target, clock_.WallMicros() + 1));
  DeliverDue();
}

// The simulated caller reads everything at once: nothing is left to wait for.
void SimPlatform::WaitUntilLineRead(std::int64_t) {
  if (hasLine_) readWaits_.push_back({clock_.WallMicros(), sent_.size()});
}

int SimPlatform::PendingSignal() {
  DeliverDue();
  return signal_;
}

long SimPlatform::SimLine::Receive(std::uint8_t* buffer, std::size_t capacity) {
  owner_.DeliverDue();
  if (owner_.hungUp_) return kLineGone;
  if (owner_.callerInput_.empty()) return owner_.callerGone_ ? kLineGone : 0;
  std::size_t n = std::min(capacity, owner_.callerInput_.size());
  std::memcpy(buffer, owner_.callerInput_.data(), n);
  owner_.callerInput_.erase(0, n);
  return static_cast<long>(n);
}

bool SimPlatform::SimLine::Send(const std::uint8_t* data, std::size_t length, std::int64_t) {
  owner_.DeliverDue();
  if (owner_.callerGone_ || owner_.hungUp_) return false;
  const long limit = owner_.settings_.failSendAfterBytes;
  if (limit >= 0 && static_cast<long>(owner_.sent_.size() + length) > limit) {
    owner_.sent_.append(reinterpret_cast<const char*>(data),
                        static_cast<std::size_t>(limit) - owner_.sent_.size());
    owner_.callerGone_ = true;
    return false;
  }
  owner_.sent_.append(reinterpret_cast<const char*>(data), length);
  owner_.sends_.push_back({owner_.clock_.WallMicros(), owner_.sent_.size()});
  return true;
}

long SimPlatform::SimConsole::ReadKeys(std::uint8_t* buffer, std::size_t capacity) {
  owner_.DeliverDue();
  std::size_t n = std::min(capacity, owner_.localInput_.size());
  std::memcpy(buffer, owner_.localInput_.data(), n);
  owner_.localInput_.erase(0, n);
  return static_cast<long>(n);
}

bool SimPlatform::SimConsole::Show(const std::uint8_t* data, std::size_t length) {
  owner_.shown_.append(reinterpret_cast<const char*>(data), length);
  return true;
}

}  // namespace kit
