#include "common/atomic_file.h"

#include <cstdint>
#include <span>

#include "dos/replace_file.h"

namespace tools {

bool ReplaceFile(const std::string& name, std::string_view bytes, std::string& error) {
  dos::ReplaceOptions options;
  options.followLink = true;
  options.removeTemporaryOnSignal = true;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return dos::ReplaceFile(name, data, options, error);
}

}  // namespace tools
