// The rooms of src/ and the one way their includes run. Each room has a layer; a file may include its
// own room's headers and those of rooms in lower layers only, so the rooms form layers and no two of
// them need each other. Every folder of src/ must be in the table, so a new one is placed on purpose.
// A file that breaks the rule is named with its include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Room {
  const char* name;  // the folder below src/ ("." for main.cc)
  int layer;
  std::vector<std::string> only = {};  // when set: the only headers of other rooms it may use (prefixes)
};

const Room kRooms[] = {
    {.name = "dos", .layer = 0},           // DOS services: files, clock, environment, errors
    {.name = "formats", .layer = 1},       // the bytes of the files: RemoteAccess's records, bkzoemer.dat
    {.name = "kit/terminal", .layer = 1},  // the caller's terminal: screen cells, encoders, keys
    {.name = "kit/line", .layer = 1},      // the machine: the platform, the line, telnet
    {.name = "kit/bbsfiles",               // the BBS's files: records and drop-file readers
     .layer = 2,
     .only = {"dos/", "formats/", "kit/terminal/terminal_type.h"}},
    {.name = "kit/session", .layer = 3},  // the kit's operations and the session
    {.name = "state", .layer = 4},        // the program-wide records
    {.name = "logsearch",                 // the search of the BBS's log for the caller's login
     .layer = 4,
     .only = {"dos/"}},
    {.name = "layout", .layer = 5},     // the places on the bill and the writes onto it
    {.name = "tariff", .layer = 6},     // the online clock and the tariff
    {.name = "areacodes", .layer = 6},  // the area-code files, the zone, the change of code
    {.name = "screens", .layer = 7},    // the bill and the price box
    {.name = "door", .layer = 8},       // the program's flow: start, meter, menu
    {.name = ".", .layer = 9},          // main.cc
};

const fs::path kSource = fs::path(BKZOEMER_SOURCE_DIR) / "src";

// The room of a path below src/: its folder, "." for a file directly in src/.
std::string RoomOf(const fs::path& relative) {
  const std::string folder = relative.parent_path().generic_string();
  return folder.empty() ? "." : folder;
}

TEST(SourceRooms, EveryFolderIsARoomOfTheTable) {
  std::set<std::string> named;
  for (const Room& room : kRooms) named.insert(room.name);
  std::set<std::string> found{"."};
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    found.insert(RoomOf(fs::relative(entry.path(), kSource)));
  }
  // kit/ itself holds no files: its four rooms are below it.
  EXPECT_EQ(found, named);
}

TEST(SourceRooms, IncludesRunOneWay) {
  std::map<std::string, const Room*> rooms;
  for (const Room& room : kRooms) rooms[room.name] = &room;
  int includesSeen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), kSource);
    const auto from = rooms.find(RoomOf(relative));
    ASSERT_NE(from, rooms.end()) << relative;
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      const std::string prefix = "#include \"";
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string header = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
      if (!fs::exists(kSource / header)) continue;  // the tests' support and generated headers
      ++includesSeen;
      const std::string toName = RoomOf(header);
      if (toName == from->first) continue;
      const auto to = rooms.find(toName);
      ASSERT_NE(to, rooms.end()) << header;
      const Room& room = *from->second;
      EXPECT_LT(to->second->layer, room.layer) << relative.generic_string() << ": " << line;
      if (!room.only.empty()) {
        bool allowed = false;
        for (const std::string& only : room.only) allowed = allowed || header.rfind(only, 0) == 0;
        EXPECT_TRUE(allowed) << relative.generic_string() << ": " << line;
      }
    }
  }
  EXPECT_GT(includesSeen, 100) << "the sources were not found";
}

// The program's rooms reach the kit's session through its public header alone (door.h): the kit's
// state and the calls between the kit's own parts are not the program's.
TEST(SourceRooms, TheProgramUsesTheKitsSessionThroughItsPublicHeader) {
  for (const char* room : {"state", "layout", "tariff", "areacodes", "screens", "door", "."}) {
    const fs::path folder = kSource / room;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path());
      for (std::string line; std::getline(file, line);) {
        if (line.rfind("#include \"kit/session/", 0) != 0) continue;
        EXPECT_EQ(line, "#include \"kit/session/door.h\"")
            << fs::relative(entry.path(), kSource).generic_string();
      }
    }
  }
}

// The tests, the fuzz targets and the benchmarks look at the kit's state through its read-only view
// (kit/session/kit_view.h), never at the state record itself.
TEST(SourceRooms, TestsSeeTheKitsStateReadOnly) {
  int filesRead = 0;
  for (const char* tree : {"tests", "bench", "fuzz"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BKZOEMER_SOURCE_DIR) / tree)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cc" && extension != ".h")) continue;
      if (entry.path().filename() == "source_rooms_test.cc") continue;
      ++filesRead;
      std::ifstream file(entry.path());
      for (std::string line; std::getline(file, line);) {
        const bool namesTheRecord = line.find("gKit") != std::string::npos ||
                                    line.find("\"kit/session/kit_state.h\"") != std::string::npos;
        EXPECT_FALSE(namesTheRecord) << entry.path().generic_string() << ": " << line;
      }
    }
  }
  EXPECT_GT(filesRead, 50);
}

}  // namespace
