// The search that picks, from the end of a log backwards, the places worth judging by the login-line
// rule. A line can match only where the login time stands at one of its first 20 positions and the
// name within its first 75 characters, so a place is worth a look only when the login time's first and
// fifth bytes stand there and the name itself stands close by. One pass over the bytes, 64 at a time:
// the name's first and last letters (in either case) are compared at every position at once with
// vector instructions, the whole name only where both stand, and the time's bytes only in the blocks
// near a name. Knows nothing of line ends or of character 26 (login_seconds_matcher.cc): it judges no
// line, it only passes over the places that cannot match.
#pragma once

#include <cstddef>
#include <string_view>

namespace logsearch {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The vector instructions a search runs on: on x86-64 AVX2 where the processor has it, else SSE2 (every
// x86-64); on AArch64 NEON (every AArch64); elsewhere plain loops. All give the same answers.
enum class VectorUnit { kPlain, kSse2, kAvx2, kNeon };
inline constexpr VectorUnit kEveryVectorUnit[] = {VectorUnit::kPlain, VectorUnit::kSse2, VectorUnit::kAvx2,
                                                  VectorUnit::kNeon};
bool HasVectorUnit(VectorUnit unit);
VectorUnit FastestVectorUnit();

// What LastCandidateBefore looks for, worked out once per scan. The time is five bytes without
// letters; the name, already upper-cased, holds 1 to 75 bytes without a small letter.
struct CandidateFilter {
  unsigned char timeFirst = 0;  // the login time's first byte
  unsigned char timeLast = 0;   // and its fifth
  const unsigned char* name = nullptr;
  std::size_t nameLength = 0;
  VectorUnit unit = VectorUnit::kPlain;
};
CandidateFilter MakeCandidateFilter(std::string_view time, std::string_view upperName, VectorUnit unit);

// In base[0, size): a time hit is a position h with h + 5 <= size where base[h] and base[h + 4] are the
// time's first and fifth bytes; the name stands at g when g + n <= size and base[g, g + n), a to z made
// upper case, is the name (n bytes). Returns the last time hit below `limit` that has the name
// standing at some g from h - 19 to h + 75 - n, or kNone; a time hit without such a name may be
// returned too (the name is looked for 64 bytes at a time, and near the end of the bytes not at all).
// Called again with `limit` lowered to each answer in turn, it hands out every time hit that has such
// a name. Reads base[0, size) only; allocates nothing.
std::size_t LastCandidateBefore(const char* base, std::size_t size, std::size_t limit,
                                const CandidateFilter& filter);

}  // namespace logsearch
