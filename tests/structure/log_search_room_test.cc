// The log search's one door: the program, the tools and the benchmarks include only its public header
// (the tests and the fuzz targets may look at its private parts). That the room itself includes only
// the DOS services is the rooms' test's (source_rooms_test.cc).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The project includes ("#include \"...\"") of every file below `folder`, as "file: path".
std::vector<std::string> IncludesBelow(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(BKZOEMER_SOURCE_DIR) + "/" + folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      const std::string prefix = "#include \"";
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string path = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
      found.push_back(entry.path().lexically_relative(BKZOEMER_SOURCE_DIR).string() + ": " + path);
    }
  }
  return found;
}

std::string IncludedPath(const std::string& include) {
  return include.substr(include.find(": ") + 2);
}

TEST(LogSearchRoom, IsUsedOnlyThroughItsPublicHeader) {
  for (const char* folder : {"src", "tools", "bench"}) {
    for (const std::string& include : IncludesBelow(folder)) {
      if (include.rfind("src/logsearch/", 0) == 0) continue;
      const std::string path = IncludedPath(include);
      if (path.rfind("logsearch/", 0) != 0) continue;
      EXPECT_EQ(path, "logsearch/log_search.h") << include;
    }
  }
}

}  // namespace
