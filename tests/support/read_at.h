// Reading a file's bytes where asked, for the tests of the readers that read where asked (the log's
// sources, the read-only file): `count` bytes from `offset`, fewer at the end, and a failed read as a
// test failure with its DOS error number.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {

template <typename File>
std::string ReadAt(File& file, std::uint64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  int error = 0;
  const long n = file.ReadAt(offset, bytes.data(), count, error);
  EXPECT_GE(n, 0) << "error " << error;
  bytes.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return bytes;
}

}  // namespace test
