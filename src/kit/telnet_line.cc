// Stand-in for the telnet layer while it is built on another branch (removed when it lands):
// offers WILL ECHO and WILL SGA, drops IAC commands from the input, doubles 255 on output.
#include "kit/telnet_line.h"

#include <vector>

namespace kit {
namespace {

class StandInTelnet final : public CallerLine {
 public:
  explicit StandInTelnet(std::unique_ptr<CallerLine> raw) : raw_(std::move(raw)) {
    const std::uint8_t offer[] = {255, 251, 1, 255, 251, 3};
    raw_->Send(offer, sizeof offer, 3'000'000);
  }
  long Receive(std::uint8_t* buffer, std::size_t capacity) override {
    const long n = raw_->Receive(buffer, capacity);
    if (n <= 0) return n;
    std::size_t out = 0;
    for (long i = 0; i < n; ++i) {
      const std::uint8_t c = buffer[i];
      if (skip_ > 0) {
        --skip_;
        if (skip_ == 0 && c == 255) buffer[out++] = c;
        continue;
      }
      if (c == 255) {
        skip_ = (i + 1 < n && buffer[i + 1] >= 251) ? 2 : 1;
        continue;
      }
      buffer[out++] = c;
    }
    return static_cast<long>(out);
  }
  bool Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) override {
    std::vector<std::uint8_t> doubled;
    for (std::size_t i = 0; i < length; ++i) {
      doubled.push_back(data[i]);
      if (data[i] == 255) doubled.push_back(255);
    }
    return raw_->Send(doubled.data(), doubled.size(), timeoutMicros);
  }
  void Hangup() override { raw_->Hangup(); }

 private:
  std::unique_ptr<CallerLine> raw_;
  int skip_ = 0;
};

}  // namespace

std::unique_ptr<CallerLine> MakeTelnetLine(std::unique_ptr<CallerLine> raw) {
  return std::make_unique<StandInTelnet>(std::move(raw));
}

}  // namespace kit
