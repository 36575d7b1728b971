#include "support/as_ordinary_user.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

int AsAnOrdinaryUser(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(120);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test
