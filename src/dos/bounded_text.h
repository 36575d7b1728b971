// Texts with a fixed maximum length, as the DOS run-time keeps them (a Pascal String[N]):
// assigning a longer text keeps only its first N characters. No allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class BoundedText {
  static_assert(N > 0 && N <= 255, "a DOS string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kMaxLength = N;

  BoundedText() = default;
  // A text converts as DOS assignment does: cut to the maximum.
  BoundedText(std::string_view text) { Assign(text); }    // NOLINT
  BoundedText(const char* text) { Assign(text); }         // NOLINT
  BoundedText(const std::string& text) { Assign(text); }  // NOLINT
  BoundedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  BoundedText& operator=(const char* text) { return *this = std::string_view(text); }
  BoundedText& operator=(const std::string& text) { return *this = std::string_view(text); }

  void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    if (length_ > 0) std::memmove(chars_.data(), text.data(), length_);  // the text may be its own view
  }
  void Clear() { length_ = 0; }

  std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  // Character at a 0-based index; the caller checks the index against size().
  char operator[](std::size_t index) const { return chars_[index]; }

  friend bool operator==(const BoundedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> chars_{};
  std::uint8_t length_ = 0;
};

// Decimal text of a number: no leading spaces or zeros, a minus sign in front when negative.
std::string DecimalText(std::int64_t number);

// The two-digit rule of the clock fields: the decimal text cut to 2 characters, with "0" put in front
// when one character remains (0 gives "00", 7 gives "07", 42 stays "42").
std::string TwoDigitText(std::int64_t number);
