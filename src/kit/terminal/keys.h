// Keys as the door kit delivers them: an ordinary character, or an extended key (a PC scan code) that
// DoorReadKey hands out as two results, 0 and then the scan code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kit {

struct Key {
  std::uint8_t code = 0;  // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the PC scan code of an extended key
  bool extended() const { return code == 0; }
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr Key CharKey(std::uint8_t ch) {
  return Key{ch, 0};
}
inline constexpr Key ExtendedKey(std::uint8_t scan) {
  return Key{0, scan};
}

// PC scan codes of the extended keys.
enum Scan : std::uint8_t {
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPageUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPageDown = 81,
  kScanInsert = 82,
  kScanDelete = 83,
  // Alt+letter, as the PC keyboard gives them (used for the sysop keys on the local keyboard).
  kScanAltH = 35,
};

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kBackspace = 8;

// A bounded queue of keys. When full, further keys are dropped whole: a flood of input never grows
// memory, and an extended key is never split.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 64;

  bool Push(Key key) {
    if (count_ == kCapacity) return false;
    keys_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
  }
  bool Pop(Key& key) {
    if (count_ == 0) return false;
    key = keys_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
  }
  const Key& front() const { return keys_[head_]; }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<Key, kCapacity> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace kit
