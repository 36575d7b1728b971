// Placeholder until the key decoder lands: every byte is a key.
#include "kit/input_decoder.h"

namespace kit {

void InputDecoder::Feed(const std::uint8_t* data, std::size_t length, std::int64_t, KeyQueue& out) {
  for (std::size_t i = 0; i < length; ++i) out.Push(CharKey(data[i]));
}
void InputDecoder::Expire(std::int64_t, KeyQueue&) {}
std::int64_t InputDecoder::ExpiryDeadline() const { return std::numeric_limits<std::int64_t>::max(); }
void InputDecoder::Reset() { state_ = State::kGround; }

}  // namespace kit
