// Permission checks do not bind root, and CI runs the tests as root: a check of what an ordinary user
// may not do runs in a child process that has become the user nobody.
#pragma once

#include <functional>

namespace test {

// Runs `body` as the user nobody in a child process when this process is root, else here. The exit
// code `body` gives (0 to 255), or -1 when the child did not end normally. Anything `body` touches must
// be open to that user: the test's own temporary directory is made 0755 for it by the caller.
int AsAnOrdinaryUser(const std::function<int()>& body);

}  // namespace test
