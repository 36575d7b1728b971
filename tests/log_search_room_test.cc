// The log search's room and its one door: the files of src/logsearch/ include only each other and the
// DOS services (never the program's records or the kit), and the program, the tools and the benchmarks
// include only its public header. (The tests and the fuzz targets may look at its private parts.)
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

TEST(LogSearchRoom, IncludesOnlyItselfAndTheDosServices) {
  const std::vector<std::string> includes = IncludesBelow("src/logsearch");
  ASSERT_FALSE(includes.empty()) << "the room was not found";
  for (const std::string& include : includes) {
    const std::string path = IncludedPath(include);
    EXPECT_TRUE(path.rfind("logsearch/", 0) == 0 || path.rfind("dos/", 0) == 0) << include;
  }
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
