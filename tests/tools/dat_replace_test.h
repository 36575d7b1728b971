// What the tests of bkzoemer-dat's replace of a bkzoemer.dat share: the records built byte by byte,
// and a door directory with an old bkzoemer.dat beside a table of 40 area codes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace test {

inline std::string Int32Bytes(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
  return bytes;
}

// One 52-byte record, built here byte by byte: AreaCode at 0, zeros at 4 to 7, the nine local codes
// at 8, zeros at 44 to 51.
inline std::string Record(std::int32_t areaCode, std::initializer_list<std::int32_t> localCodes) {
  std::string bytes = Int32Bytes(areaCode) + std::string(4, '\0');
  int k = 0;
  for (std::int32_t code : localCodes) {
    bytes += Int32Bytes(code);
    ++k;
  }
  for (; k < 9; ++k) bytes += Int32Bytes(0);
  return bytes + std::string(8, '\0');
}

class DatReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldBytes_ = Record(70, {70, 10, 15});
    dat_ = dir_.Write("door/bkzoemer.dat", oldBytes_);
    std::string table;
    for (int code = 100; code < 140; ++code)
      table += "0" + std::to_string(code) + " 0" + std::to_string(code) + "\n";
    table_ = dir_.Write("areas.txt", table);  // 40 records, 2080 bytes
  }
  void ExpectOldDatUntouched() {
    EXPECT_EQ(ReadFile(dat_), oldBytes_);
    EXPECT_EQ(DirectoryEntries(dir_.File("door")), std::vector<std::string>{"bkzoemer.dat"});
  }
  TempDir dir_;
  std::string oldBytes_, dat_, table_;
};

}  // namespace test
