#include "dos/mapped_scan_guard.h"

#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>

namespace dos {
namespace {

// The guarded scan under way: written before the handler is installed, read only by the handler.
sigjmp_buf gReturn;
volatile std::uintptr_t gBase = 0;
volatile std::size_t gSize = 0;
volatile std::uintptr_t gFault = 0;
struct sigaction gPrevious {};

void OnBusError(int signal, siginfo_t* info, void* ucontext) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (info->si_code > 0 && address >= gBase && address - gBase < gSize) {
    gFault = address;
    siglongjmp(gReturn, 1);
  }
  // Not a read of the guarded mapping: the previous handling takes it when the read is executed
  // again on return (a signal sent by another process is raised again for it).
  (void)signal;
  (void)ucontext;
  sigaction(SIGBUS, &gPrevious, nullptr);
  if (info->si_code <= 0) raise(SIGBUS);
}

}  // namespace

bool RunGuardedScan(void (*scan)(void*), void* context, const void* base, std::size_t size,
                    std::size_t& faultOffset) {
  gBase = reinterpret_cast<std::uintptr_t>(base);
  gSize = size;
  gFault = 0;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &gPrevious);
  bool completed = true;
  // sigsetjmp saves the signal mask, so the jump back from the handler leaves SIGBUS unblocked.
  if (sigsetjmp(gReturn, 1) == 0) {
    scan(context);
  } else {
    completed = false;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    faultOffset = static_cast<std::size_t>((gFault - gBase) / page * page);
  }
  sigaction(SIGBUS, &gPrevious, nullptr);
  gBase = 0;
  gSize = 0;
  return completed;
}

}  // namespace dos
