// A simulated machine for whole sessions in tests, fuzzers and benchmarks: a clock that moves only when
// the kit sleeps, a caller and a local keyboard that act at scripted times, and a record of every byte
// sent. Nothing here sleeps or touches a real terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kit/line/platform.h"

namespace kit {

// A clock whose local time is its wall time read as UTC, so that tests do not depend on TZ.
class SimClock final : public dos::Clock {
 public:
  explicit SimClock(std::int64_t wallMicros = 0) : wall_(wallMicros), start_(wallMicros) {}
  // Wall microseconds of a local date and time.
  static std::int64_t MicrosAt(int year, int month, int day, int hour, int minute, int second);

  dos::DateTime Now() override;
  dos::DateTime LocalTimeAt(std::int64_t epochSecond) override;
  std::int64_t WallMicros() override { return wall_; }
  std::int64_t MonotonicMicros() override { return wall_ - start_ + 1'000'000'000; }

  void Set(std::int64_t wallMicros) { wall_ = wallMicros; }
  void Advance(std::int64_t micros) { wall_ += micros; }

 private:
  std::int64_t wall_;
  std::int64_t start_;
};

struct SimSettings {
  std::int64_t startWallMicros = SimClock::MicrosAt(1998, 3, 5, 14, 5, 37);
  bool lineOpens = true;         // OpenLine succeeds
  bool withConsole = false;      // a local terminal exists in a remote session too (always in a local login)
  long failSendAfterBytes = -1;  // the line fails once this many bytes have been sent (-1: never)
  int consoleRows = 25;          // the local terminal's rows (0: it does not say)
  bool standardErrorOnScreen = false;  // standard error is the caller's line or the local terminal
};

class SimPlatform final : public Platform {
 public:
  explicit SimPlatform(SimSettings settings = {});

  SimClock& clock() { return clock_; }
  std::int64_t Now() const { return const_cast<SimClock&>(clock_).WallMicros(); }
  std::int64_t AtSeconds(double seconds) const;  // wall time `seconds` after the start

  // The script. Times are wall microseconds; events at the same time keep their order.
  void CallerSendsAt(std::int64_t wallMicros, std::string bytes);
  void LocalTypesAt(std::int64_t wallMicros, std::string bytes);
  void HangupAt(std::int64_t wallMicros);
  void SignalAt(std::int64_t wallMicros, int signalNumber);

  // What went out.
  const std::string& sentToCaller() const { return sent_; }
  const std::string& shownLocally() const { return shown_; }
  // Each send to the caller: the wall time it went out and the length of sentToCaller() after it.
  struct SendMark {
    std::int64_t at;
    std::size_t end;
  };
  const std::vector<SendMark>& sends() const { return sends_; }
  const LineRequest& request() const { return request_; }
  int waits() const { return waits_; }
  bool restored() const { return restoreCalls_ > 0; }
  bool hungUp() const { return hungUp_; }
  // The lines sent to the system log.
  const std::vector<std::string>& systemLog() const { return systemLog_; }
  const std::string& systemLogIdentity() const { return systemLogIdentity_; }
  // Each wait until the line was read: the wall time it began and the length of sentToCaller() then.
  const std::vector<SendMark>& readWaits() const { return readWaits_; }

  // Platform
  dos::Clock& Clock() override { return clock_; }
  bool OpenLine(const LineRequest& request) override;
  CallerLine* Line() override { return hasLine_ ? &line_ : nullptr; }
  LocalConsole* Console() override { return hasConsole_ ? &console_ : nullptr; }
  void WaitForInput(std::int64_t deadlineWallMicros) override;
  int PendingSignal() override;
  void Restore() override { ++restoreCalls_; }
  bool StandardErrorIsOnScreen() override { return settings_.standardErrorOnScreen; }
  void LogToSystem(std::string_view identity, std::string_view text) override {
    systemLogIdentity_ = identity;
    systemLog_.emplace_back(text);
  }
  void WaitUntilLineRead(std::int64_t) override;
  // The simulated machine stands for the one the door was first written for.
  const char* SystemName() const override { return "Linux"; }

 private:
  enum class EventKind { kCaller, kLocal, kHangup, kSignal };
  struct Event {
    std::int64_t at;
    EventKind kind;
    std::string bytes;
    int signal = 0;
  };
  void Schedule(Event event);
  void DeliverDue();

  class SimLine final : public CallerLine {
   public:
    explicit SimLine(SimPlatform& owner) : owner_(owner) {}
    long Receive(std::uint8_t* buffer, std::size_t capacity) override;
    bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override;
    void Hangup() override { owner_.hungUp_ = true; }

   private:
    SimPlatform& owner_;
  };
  class SimConsole final : public LocalConsole {
   public:
    explicit SimConsole(SimPlatform& owner) : owner_(owner) {}
    long ReadKeys(std::uint8_t* buffer, std::size_t capacity) override;
    bool Show(const std::uint8_t* data, std::size_t length) override;
    int Rows() override { return owner_.settings_.consoleRows; }

   private:
    SimPlatform& owner_;
  };

  SimSettings settings_;
  SimClock clock_;
  SimLine line_{*this};
  SimConsole console_{*this};
  bool hasLine_ = false;  // OpenLine opened a caller's line (not in a local login)
  bool hasConsole_ = false;
  LineRequest request_;
  std::deque<Event> events_;  // sorted by time
  std::string callerInput_;   // arrived, not yet received
  std::string localInput_;
  bool callerGone_ = false;
  bool hungUp_ = false;
  int signal_ = 0;
  std::string sent_;
  std::vector<SendMark> sends_;
  std::string shown_;
  int waits_ = 0;
  int restoreCalls_ = 0;
  std::vector<std::string> systemLog_;
  std::string systemLogIdentity_;
  std::vector<SendMark> readWaits_;
};

}  // namespace kit
