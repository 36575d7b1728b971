#include "logsearch/candidate_search.h"

#include <algorithm>
#include <cstdint>

#include "logsearch/upper_case.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif
// Advanced SIMD is part of every AArch64 processor; the masks below are built for little-endian lanes.
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__AARCH64EL__)
#define LOGSEARCH_NEON_UNIT 1
#include <arm_neon.h>
#endif

namespace logsearch {
namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kLineLimit = 75;  // characters of a line that count
constexpr std::size_t kTimeLast = 4;    // the time's fifth byte stands four after its first

// The same for "A" and "a" (and for some pairs of other bytes too): a filter, never the comparison.
inline unsigned char Folded(unsigned char c) {
  return static_cast<unsigned char>(c | 0x20);
}

inline std::size_t HighestBit(std::uint64_t bits) {
  return static_cast<std::size_t>(63 - __builtin_clzll(bits));
}

// Whether the name stands at `at` (n bytes there may be read).
inline bool NameAt(const unsigned char* at, const CandidateFilter& filter) {
  for (std::size_t i = 0; i < filter.nameLength; ++i) {
    if (LogUpper(at[i]) != filter.name[i]) return false;
  }
  return true;
}

// Each unit gives, for the 64-byte block at p, bit i set for a time hit at p + i (TimeHits, reading
// p[0, 68)) and for the name's first and last letters, in either case, standing from p + i (NameHints,
// reading p[0, 63 + n)). The name is looked for in every block; the time only where the name is near.
class PlainUnit {
 public:
  explicit PlainUnit(const CandidateFilter& f)
      : timeFirst_(f.timeFirst),
        timeLast_(f.timeLast),
        nameFirst_(Folded(f.name[0])),
        nameLast_(Folded(f.name[f.nameLength - 1])),
        lastOffset_(f.nameLength - 1) {}
  std::uint64_t TimeHits(const unsigned char* p) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (p[i] == timeFirst_ && p[i + kTimeLast] == timeLast_) bits |= std::uint64_t{1} << i;
    }
    return bits;
  }
  std::uint64_t NameHints(const unsigned char* p) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (Folded(p[i]) == nameFirst_ && Folded(p[i + lastOffset_]) == nameLast_)
        bits |= std::uint64_t{1} << i;
    }
    return bits;
  }

 private:
  unsigned char timeFirst_, timeLast_, nameFirst_, nameLast_;
  std::size_t lastOffset_;
};

#if defined(__SSE2__)
class Sse2Unit {
 public:
  explicit Sse2Unit(const CandidateFilter& f)
      : timeFirst_(_mm_set1_epi8(static_cast<char>(f.timeFirst))),
        timeLast_(_mm_set1_epi8(static_cast<char>(f.timeLast))),
        nameFirst_(_mm_set1_epi8(static_cast<char>(Folded(f.name[0])))),
        nameLast_(_mm_set1_epi8(static_cast<char>(Folded(f.name[f.nameLength - 1])))),
        fold_(_mm_set1_epi8(0x20)),
        lastOffset_(f.nameLength - 1) {}
  std::uint64_t TimeHits(const unsigned char* p) const {
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
      const unsigned char* q = p + 16 * part;
      const __m128i hits =
          _mm_and_si128(_mm_cmpeq_epi8(Load(q), timeFirst_), _mm_cmpeq_epi8(Load(q + kTimeLast), timeLast_));
      bits |= Bits(hits) << (16 * part);
    }
    return bits;
  }
  std::uint64_t NameHints(const unsigned char* p) const {
    __m128i hints[4];
    for (int part = 0; part < 4; ++part) {
      const unsigned char* q = p + 16 * part;
      hints[part] = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(Load(q), fold_), nameFirst_),
                                  _mm_cmpeq_epi8(_mm_or_si128(Load(q + lastOffset_), fold_), nameLast_));
    }
    const __m128i any = _mm_or_si128(_mm_or_si128(hints[0], hints[1]), _mm_or_si128(hints[2], hints[3]));
    if (_mm_movemask_epi8(any) == 0) return 0;  // the usual block
    return Bits(hints[0]) | Bits(hints[1]) << 16 | Bits(hints[2]) << 32 | Bits(hints[3]) << 48;
  }

 private:
  static __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static std::uint64_t Bits(__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); }
  __m128i timeFirst_, timeLast_, nameFirst_, nameLast_, fold_;
  std::size_t lastOffset_;
};

// Used only where the processor has AVX2 (HasVectorUnit): its functions are compiled for AVX2 whatever
// the build's target, and only the one search compiled for AVX2 calls them.
class Avx2Unit {
 public:
  __attribute__((target("avx2"))) explicit Avx2Unit(const CandidateFilter& f)
      : timeFirst_(_mm256_set1_epi8(static_cast<char>(f.timeFirst))),
        timeLast_(_mm256_set1_epi8(static_cast<char>(f.timeLast))),
        nameFirst_(_mm256_set1_epi8(static_cast<char>(Folded(f.name[0])))),
        nameLast_(_mm256_set1_epi8(static_cast<char>(Folded(f.name[f.nameLength - 1])))),
        fold_(_mm256_set1_epi8(0x20)),
        lastOffset_(f.nameLength - 1) {}
  __attribute__((target("avx2"))) std::uint64_t TimeHits(const unsigned char* p) const {
    const __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(Load(p), timeFirst_),
                                         _mm256_cmpeq_epi8(Load(p + kTimeLast), timeLast_));
    const __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(Load(p + 32), timeFirst_),
                                          _mm256_cmpeq_epi8(Load(p + 32 + kTimeLast), timeLast_));
    return Bits(low) | Bits(high) << 32;
  }
  __attribute__((target("avx2"))) std::uint64_t NameHints(const unsigned char* p) const {
    const __m256i low =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(Load(p), fold_), nameFirst_),
                         _mm256_cmpeq_epi8(_mm256_or_si256(Load(p + lastOffset_), fold_), nameLast_));
    const __m256i high =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(Load(p + 32), fold_), nameFirst_),
                         _mm256_cmpeq_epi8(_mm256_or_si256(Load(p + 32 + lastOffset_), fold_), nameLast_));
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any)) return 0;  // the usual block
    return Bits(low) | Bits(high) << 32;
  }

 private:
  __attribute__((target("avx2"))) static __m256i Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  __attribute__((target("avx2"))) static std::uint64_t Bits(__m256i lanes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
  }
  __m256i timeFirst_, timeLast_, nameFirst_, nameLast_, fold_;
  std::size_t lastOffset_;
};
#endif

#if defined(LOGSEARCH_NEON_UNIT)
// NEON has no movemask. Each lane of the four comparisons (all ones or all zeros) keeps the one bit of
// its place within its 8 bytes, and three pairwise additions sum the lanes of each 8 bytes into one:
// byte j of the result holds the bits of p + 8 j to p + 8 j + 7, so that bit i stands for p + i.
class NeonUnit {
 public:
  explicit NeonUnit(const CandidateFilter& f)
      : timeFirst_(vdupq_n_u8(f.timeFirst)),
        timeLast_(vdupq_n_u8(f.timeLast)),
        nameFirst_(vdupq_n_u8(Folded(f.name[0]))),
        nameLast_(vdupq_n_u8(Folded(f.name[f.nameLength - 1]))),
        fold_(vdupq_n_u8(0x20)),
        placeBits_(vld1q_u8(kPlaceBits)),
        lastOffset_(f.nameLength - 1) {}
  std::uint64_t TimeHits(const unsigned char* p) const {
    uint8x16_t hits[4];
    for (int part = 0; part < 4; ++part) {
      const unsigned char* q = p + 16 * part;
      hits[part] = vandq_u8(vceqq_u8(vld1q_u8(q), timeFirst_), vceqq_u8(vld1q_u8(q + kTimeLast), timeLast_));
    }
    return Bits(hits);
  }
  std::uint64_t NameHints(const unsigned char* p) const {
    uint8x16_t hints[4];
    for (int part = 0; part < 4; ++part) {
      const unsigned char* q = p + 16 * part;
      hints[part] = vandq_u8(vceqq_u8(vorrq_u8(vld1q_u8(q), fold_), nameFirst_),
                             vceqq_u8(vorrq_u8(vld1q_u8(q + lastOffset_), fold_), nameLast_));
    }
    const uint8x16_t any = vorrq_u8(vorrq_u8(hints[0], hints[1]), vorrq_u8(hints[2], hints[3]));
    if (vmaxvq_u8(any) == 0) return 0;  // the usual block
    return Bits(hints);
  }

 private:
  static constexpr unsigned char kPlaceBits[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  std::uint64_t Bits(const uint8x16_t (&lanes)[4]) const {
    const uint8x16_t low = vpaddq_u8(vandq_u8(lanes[0], placeBits_), vandq_u8(lanes[1], placeBits_));
    const uint8x16_t high = vpaddq_u8(vandq_u8(lanes[2], placeBits_), vandq_u8(lanes[3], placeBits_));
    const uint8x16_t quarters = vpaddq_u8(low, high);  // 4 bytes' bits in each byte
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quarters, quarters)), 0);
  }
  uint8x16_t timeFirst_, timeLast_, nameFirst_, nameLast_, fold_, placeBits_;
  std::size_t lastOffset_;
};
#endif

// Lowers `lowestName` to the lowest place in block k where the name stands, if it stands there.
template <class Unit>
__attribute__((always_inline)) inline void LookForName(const Unit& unit, const unsigned char* base,
                                                       std::size_t k, const CandidateFilter& filter,
                                                       std::size_t& lowestName) {
  const std::size_t start = k * kBlock;
  for (std::uint64_t hints = unit.NameHints(base + start); hints != 0; hints &= hints - 1) {
    const std::size_t g = start + static_cast<std::size_t>(__builtin_ctzll(hints));
    if (NameAt(base + g, filter)) {
      lowestName = g;
      return;
    }
  }
}

// The search through blocks `top` down to 0 (block k is base[64 k, 64 k + 64)), time hits of block
// `top` only where `topTimeBits` has them. `lowestName` is the lowest place above block `top` where
// the name stands, as far as the time hits of block `top` can reach (kNone: none there). A block's
// time hits are worth a look when the name stands anywhere from the block below it up to 75 - n bytes
// past it (a name up to 19 bytes before a hit counts), so they are looked for once the name has been
// looked for in the block below, and only then. Inlined into each unit's own search, so that the
// AVX2 unit's code is inlined only into code compiled for AVX2.
template <class Unit>
__attribute__((always_inline)) inline std::size_t SearchBlocks(const unsigned char* base, std::size_t top,
                                                               std::uint64_t topTimeBits,
                                                               std::size_t lowestName,
                                                               const CandidateFilter& filter) {
  const Unit unit(filter);
  const std::size_t nameAfter = kLineLimit - filter.nameLength;
  LookForName(unit, base, top, filter, lowestName);
  for (std::size_t k = top + 1; k-- > 0;) {
    if (k > 0) LookForName(unit, base, k - 1, filter, lowestName);
    if (lowestName > k * kBlock + kBlock - 1 + nameAfter) continue;  // no name near enough
    std::uint64_t hits = unit.TimeHits(base + k * kBlock);
    if (k == top) hits &= topTimeBits;
    if (hits != 0) return k * kBlock + HighestBit(hits);
  }
  return kNone;
}

std::size_t SearchPlain(const unsigned char* base, std::size_t top, std::uint64_t topTimeBits,
                        std::size_t lowestName, const CandidateFilter& filter) {
  return SearchBlocks<PlainUnit>(base, top, topTimeBits, lowestName, filter);
}
#if defined(__SSE2__)
std::size_t SearchSse2(const unsigned char* base, std::size_t top, std::uint64_t topTimeBits,
                       std::size_t lowestName, const CandidateFilter& filter) {
  return SearchBlocks<Sse2Unit>(base, top, topTimeBits, lowestName, filter);
}
__attribute__((target("avx2"))) std::size_t SearchAvx2(const unsigned char* base, std::size_t top,
                                                       std::uint64_t topTimeBits, std::size_t lowestName,
                                                       const CandidateFilter& filter) {
  return SearchBlocks<Avx2Unit>(base, top, topTimeBits, lowestName, filter);
}
#endif
#if defined(LOGSEARCH_NEON_UNIT)
std::size_t SearchNeon(const unsigned char* base, std::size_t top, std::uint64_t topTimeBits,
                       std::size_t lowestName, const CandidateFilter& filter) {
  return SearchBlocks<NeonUnit>(base, top, topTimeBits, lowestName, filter);
}
#endif

}  // namespace

bool HasVectorUnit(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kPlain:
      return true;
#if defined(__SSE2__)
    case VectorUnit::kSse2:
      return true;
    case VectorUnit::kAvx2:
      return __builtin_cpu_supports("avx2");
#endif
#if defined(LOGSEARCH_NEON_UNIT)
    case VectorUnit::kNeon:
      return true;
#endif
    default:
      return false;
  }
}

VectorUnit FastestVectorUnit() {
  if (HasVectorUnit(VectorUnit::kAvx2)) return VectorUnit::kAvx2;
  if (HasVectorUnit(VectorUnit::kSse2)) return VectorUnit::kSse2;
  if (HasVectorUnit(VectorUnit::kNeon)) return VectorUnit::kNeon;
  return VectorUnit::kPlain;
}

CandidateFilter MakeCandidateFilter(std::string_view time, std::string_view upperName, VectorUnit unit) {
  CandidateFilter filter;
  filter.timeFirst = static_cast<unsigned char>(time[0]);
  filter.timeLast = static_cast<unsigned char>(time[kTimeLast]);
  filter.name = reinterpret_cast<const unsigned char*>(upperName.data());
  filter.nameLength = upperName.size();
  filter.unit = HasVectorUnit(unit) ? unit : VectorUnit::kPlain;
  return filter;
}

std::size_t LastCandidateBefore(const char* chars, std::size_t size, std::size_t limit,
                                const CandidateFilter& filter) {
  const std::size_t n = filter.nameLength;
  if (n == 0 || n > kLineLimit || size <= kTimeLast || size < n) return kNone;
  const auto* base = reinterpret_cast<const unsigned char*>(chars);
  std::size_t h = std::min(limit, size - kTimeLast);  // the time hits below h are looked at
  // The blocks whose reads stay within the bytes; above them, every time hit is handed out.
  const std::size_t reach = std::max(kTimeLast, n - 1);
  const std::size_t blocks = size < kBlock + reach ? 0 : (size - kBlock - reach) / kBlock + 1;
  while (h > blocks * kBlock) {
    --h;
    if (base[h] == filter.timeFirst && base[h + kTimeLast] == filter.timeLast) return h;
  }
  if (h == 0) return kNone;
  const std::size_t top = (h - 1) / kBlock;
  const std::size_t used = h - top * kBlock;  // 1 to 64 positions of block `top`
  const std::uint64_t topTimeBits = used == kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
  // The name above block `top`, as far as that block's time hits reach: the lowest place it stands.
  std::size_t lowestName = kNone;
  const std::size_t above = (top + 1) * kBlock;
  const std::size_t reachEnd = std::min(above + kLineLimit - n, size - n + 1);
  for (std::size_t g = above; g < reachEnd; ++g) {
    if (NameAt(base + g, filter)) {
      lowestName = g;
      break;
    }
  }
  switch (filter.unit) {
#if defined(__SSE2__)
    case VectorUnit::kAvx2:
      return SearchAvx2(base, top, topTimeBits, lowestName, filter);
    case VectorUnit::kSse2:
      return SearchSse2(base, top, topTimeBits, lowestName, filter);
#endif
#if defined(LOGSEARCH_NEON_UNIT)
    case VectorUnit::kNeon:
      return SearchNeon(base, top, topTimeBits, lowestName, filter);
#endif
    default:
      return SearchPlain(base, top, topTimeBits, lowestName, filter);
  }
}

}  // namespace logsearch
