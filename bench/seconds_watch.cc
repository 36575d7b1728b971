#include "seconds_watch.h"

#include <ctime>

namespace bench {
namespace {

constexpr int kDay = 86400;

// "HH:MM:SS" from column 20 of `row` as seconds, or -1 when the field does not show one.
int ClockField(const test::TerminalDecoder& dec, int row) {
  const kit::ScreenBuffer& s = dec.screen();
  int digits[6];
  int n = 0;
  for (int col = 20; col <= 27; ++col) {
    const int ch = s.at(col, row).ch;
    if (col == 22 || col == 25) {
      if (ch != ':') return -1;
    } else {
      if (ch < '0' || ch > '9') return -1;
      digits[n++] = ch - '0';
    }
  }
  return (digits[0] * 10 + digits[1]) * 3600 + (digits[2] * 10 + digits[3]) * 60 + digits[4] * 10 + digits[5];
}

double LocalSecondOfDay(std::int64_t wallMicros) {
  const std::time_t t = static_cast<std::time_t>(wallMicros / 1'000'000);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec +
         static_cast<double>(wallMicros % 1'000'000) / 1e6;
}

int Step(int from, int to) {
  int step = (to - from) % kDay;
  if (step < 0) step += kDay;
  return step;
}

}  // namespace

SecondsWatch::SecondsWatch(kit::TerminalType terminal)
    : decoder_(terminal, kit::Charset::kCp437, test::WrapMode::kDeferred) {}

void SecondsWatch::Feed(const char* data, std::size_t length, std::int64_t wallMicros) {
  decoder_.Feed(std::string_view(data, length));
  totalBytes_ += length;
  const int timeOfDay = ClockField(decoder_, 14);
  const int online = ClockField(decoder_, 16);
  if (timeOfDay >= 0 && (seconds_.empty() || seconds_.back().timeOfDay != timeOfDay)) {
    SecondSeen seen;
    seen.timeOfDay = timeOfDay;
    seen.arrivalWall = wallMicros;
    double late = LocalSecondOfDay(wallMicros) - timeOfDay;
    if (late > kDay / 2) late -= kDay;
    if (late < -kDay / 2) late += kDay;
    seen.latencyMillis = late * 1000;
    if (seconds_.empty()) billBytes_ = totalBytes_;
    seconds_.push_back(seen);
    drawn_.store(true);
  }
  if (!seconds_.empty()) {
    if (online >= 0) seconds_.back().online = online;
    seconds_.back().bytes += length;
  }
}

WindowCheck CheckWindow(const SecondsWatch& watch, std::int64_t fromWall, std::int64_t toWall) {
  WindowCheck check;
  const std::vector<SecondSeen>& seen = watch.seconds();
  const SecondSeen* before = nullptr;
  for (const SecondSeen& s : seen) {
    if (s.arrivalWall < fromWall) {
      before = &s;
      continue;
    }
    if (s.arrivalWall > toWall) break;
    ++check.seconds;
    check.latencies.push_back(s.latencyMillis);
    check.bytes += s.bytes;
    if (before != nullptr && (Step(before->timeOfDay, s.timeOfDay) != 1 || s.online - before->online != 1)) {
      ++check.miscounted;
    }
    before = &s;
  }
  return check;
}

}  // namespace bench
