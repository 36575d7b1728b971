// The fuzzer's bytes taken apart as a target needs them: single bytes for choices, runs of bytes for
// texts and pieces; whatever is missing at the end reads as zero bytes and empty runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/login_line_rule.h"

namespace fuzzsupport {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return position_ >= size_; }
  std::size_t left() const { return size_ - position_; }
  std::uint8_t Byte() { return empty() ? 0 : data_[position_++]; }
  // Up to `count` bytes (fewer at the end).
  std::string_view Take(std::size_t count) {
    if (count > left()) count = left();
    const std::string_view run(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
    return run;
  }
  std::string_view Rest() { return Take(left()); }
  // The rest as it lies in the fuzzer's buffer, so that a read past its end is caught.
  const std::uint8_t* RestData() const { return data_ + position_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// A caller's name of up to 35 bytes, upper-cased in a to z as the door hands names to its log scans.
inline std::string TakeUpperCasedName(FuzzInput& in) {
  return test::UpperAZ(std::string(in.Take(in.Byte() % 36)));
}

}  // namespace fuzzsupport
