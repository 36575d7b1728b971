// A platform that passes every call on to another one, for the platforms of the tests and benchmarks
// that change one thing about a real or simulated machine: they override only that.
#pragma once

#include <string>
#include <string_view>

#include "kit/line/platform.h"

namespace test {

class ForwardingPlatform : public kit::Platform {
 public:
  explicit ForwardingPlatform(kit::Platform& inner) : inner_(inner) {}

  dos::Clock& Clock() override { return inner_.Clock(); }
  bool OpenLine(const kit::LineRequest& request) override { return inner_.OpenLine(request); }
  std::string LineError() const override { return inner_.LineError(); }
  kit::CallerLine* Line() override { return inner_.Line(); }
  kit::LocalConsole* Console() override { return inner_.Console(); }
  void WaitForInput(std::int64_t deadlineWallMicros) override { inner_.WaitForInput(deadlineWallMicros); }
  int PendingSignal() override { return inner_.PendingSignal(); }
  void Restore() override { inner_.Restore(); }
  bool StandardErrorIsOnScreen() override { return inner_.StandardErrorIsOnScreen(); }
  void LogToSystem(std::string_view identity, std::string_view text) override {
    inner_.LogToSystem(identity, text);
  }
  void WaitUntilLineRead(std::int64_t timeoutMicros) override { inner_.WaitUntilLineRead(timeoutMicros); }
  const char* SystemName() const override { return inner_.SystemName(); }

 private:
  kit::Platform& inner_;
};

}  // namespace test
