// The kit's four rooms and the one way their includes run: the door's operations may use the terminal,
// the line and the BBS's files; the terminal and the line use none of the others; the BBS's files use
// only the terminal's types. A file that breaks the rule is named with its include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The "kit/..." includes of the files of one room.
std::vector<std::string> KitIncludes(const std::string& room) {
  std::vector<std::string> found;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(BKZOEMER_SOURCE_DIR) + "/src/kit/" + room)) {
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      const std::string prefix = "#include \"kit/";
      if (line.rfind(prefix, 0) != 0) continue;
      found.push_back(entry.path().filename().string() + ": " + line.substr(prefix.size() - 4));
    }
  }
  return found;
}

TEST(KitRooms, IncludesRunOneWay) {
  struct Room {
    const char* name;
    std::vector<std::string> mayUse;  // include prefixes besides its own room
  };
  const Room rooms[] = {
      {"terminal", {}},
      {"line", {}},
      {"bbsfiles", {"kit/terminal/terminal_type.h"}},
      {"door", {"kit/terminal/", "kit/line/", "kit/bbsfiles/"}},
  };
  for (const Room& room : rooms) {
    SCOPED_TRACE(room.name);
    const std::vector<std::string> includes = KitIncludes(room.name);
    EXPECT_FALSE(includes.empty() && std::string(room.name) == "door") << "the door room was not found";
    for (const std::string& include : includes) {
      const std::string path = include.substr(include.find("kit/"));
      bool allowed = path.rfind("kit/" + std::string(room.name) + "/", 0) == 0;
      for (const std::string& prefix : room.mayUse) allowed = allowed || path.rfind(prefix, 0) == 0;
      EXPECT_TRUE(allowed) << include;
    }
  }
}

}  // namespace
