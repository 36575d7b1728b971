// The C library's environment on Windows: _putenv_s sets a variable, and an empty value removes it.
#include <stdlib.h>

#include "support/scoped_env.h"

namespace test {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = getenv(name_.c_str())) saved_ = old;
  _putenv_s(name_.c_str(), value ? value->c_str() : "");
}

ScopedEnv::~ScopedEnv() {
  _putenv_s(name_.c_str(), saved_ ? saved_->c_str() : "");
}

}  // namespace test
