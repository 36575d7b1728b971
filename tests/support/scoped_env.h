// An environment variable set (or unset) for one test and put back as it was when the test ends.
#pragma once

#include <optional>
#include <string>

namespace test {

class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);  // nullopt: unset
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace test
