// The door as it would run on DOS, for the benchmarks' anchor: the same session code on the real
// machine, but every wait for input returns at once, so the meter loop polls without pause and takes
// a whole core. Not installed; only bench/ runs it.
#include <memory>

#include "door/main_block.h"
#include "kit/line/posix_platform.h"
#include "support/forwarding_platform.h"

namespace {

// The real platform with its sleep taken out.
class NoWaitPlatform final : public test::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  void WaitForInput(std::int64_t) override {}
};

}  // namespace

int main(int argc, char**) {
  if (argc > 1) return 64;
  const std::unique_ptr<kit::Platform> real = kit::MakePosixPlatform();
  NoWaitPlatform platform(*real);
  DoorSessionOptions options;
  options.platform = &platform;
  return RunDoorSession(options);
}
