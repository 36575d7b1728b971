#include "logsearch/byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace logscan {
namespace {

constexpr std::size_t kBlock = 64;

inline bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Bit i set for each CR or LF at block[i], i < length (at most 64).
std::uint64_t LineEndBits(const char* block, std::size_t length) {
#if defined(__SSE2__)
  if (length == kBlock) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
      const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
      bits |= static_cast<std::uint64_t>(static_cast<unsigned>(mask)) << (16 * part);
    }
    return bits;
  }
#endif
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (IsLineEnd(block[i])) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

}  // namespace

void LineEndsBackward::LoadPreviousBlock() {
  const std::size_t start = blockStart_ >= kBlock ? blockStart_ - kBlock : 0;
  bits_ = LineEndBits(base_ + start, blockStart_ - start);
  blockStart_ = start;
}

int LastTimeAt(const unsigned char* line, std::size_t positions, std::size_t readable,
               const unsigned char* time) {
  if (positions == 0) return -1;
#if defined(__SSE2__)
  if (readable >= 36) {
    // Bit q of `low` for positions 0 to 15, of `high` for 16 to 31: all five bytes from q are equal.
    __m128i low = _mm_set1_epi8(-1);
    __m128i high = _mm_set1_epi8(-1);
    for (int i = 0; i < 5; ++i) {
      const __m128i wanted = _mm_set1_epi8(static_cast<char>(time[i]));
      const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
      const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 + i));
      low = _mm_and_si128(low, _mm_cmpeq_epi8(first, wanted));
      high = _mm_and_si128(high, _mm_cmpeq_epi8(second, wanted));
    }
    std::uint32_t bits = static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
                         static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
    bits &= (std::uint32_t{1} << positions) - 1;  // positions <= 20
    return bits == 0 ? -1 : 31 - __builtin_clz(bits);
  }
#else
  (void)readable;
#endif
  for (std::size_t q = positions; q-- > 0;) {
    if (line[q] == time[0] && line[q + 1] == time[1] && line[q + 2] == time[2] && line[q + 3] == time[3] &&
        line[q + 4] == time[4]) {
      return static_cast<int>(q);
    }
  }
  return -1;
}

}  // namespace logscan
