// The fast byte searches under the log scan's line-by-line reading: line ends found backwards a 64-byte
// block at a time, and the login time tried at the first positions of a line sixteen positions at a
// time. SSE2 where the machine has it (every x86-64), plain loops elsewhere; both give the same answers.
// Knows nothing of the line rule itself (log_scan.cc).
#pragma once

#include <cstddef>
#include <cstdint>

namespace logscan {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Hands out the indexes of the CR and LF bytes of base[0, end) from the last towards the first.
class LineEndsBackward {
 public:
  LineEndsBackward(const char* base, std::size_t end) : base_(base), blockStart_(end) {}
  // The index of the last CR or LF below `limit`, or kNone. `limit` must not grow from call to call.
  std::size_t LastBefore(std::size_t limit) {
    for (;;) {
      if (limit > blockStart_) {
        const std::size_t room = limit - blockStart_;
        const std::uint64_t below = room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1;
        if (const std::uint64_t bits = bits_ & below; bits != 0) {
          return blockStart_ + static_cast<std::size_t>(63 - __builtin_clzll(bits));
        }
      }
      if (blockStart_ == 0) return kNone;
      LoadPreviousBlock();
    }
  }

 private:
  void LoadPreviousBlock();

  const char* base_;
  std::size_t blockStart_;  // the block base_[blockStart_, blockStart_ + 64) is in bits_
  std::uint64_t bits_ = 0;  // bit i set: base_[blockStart_ + i] is CR or LF
};

// The last position q in [0, positions) at which the five bytes line[q .. q + 4] equal time[0 .. 4]
// exactly, or -1. positions is at most 20, and line[0, positions + 4) holds the line. The bytes
// line[0, readable) may be read; with `readable` of 36 or more all positions are tried at once.
int LastTimeAt(const unsigned char* line, std::size_t positions, std::size_t readable,
               const unsigned char* time);

}  // namespace logscan
