// A temporary directory for one test (or one fuzzer process, or one benchmark), removed with everything
// in it when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class TempDir {
 public:
  enum class Place {
    kTmp,     // under TMPDIR, else /tmp
    kMemory,  // on /dev/shm when the machine has it (else as kTmp): for runs that write the BBS's files
              // thousands of times, whose fsync calls cost nothing there
  };

  explicit TempDir(Place place = Place::kTmp);  // throws when no directory can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(std::string_view name) const;
  // Writes a file below the directory (creating subdirectories) and returns its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  std::string MakeDir(std::string_view name) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

}  // namespace test
