// bkzoemer-node: writes a sample node (the BBS's drop files, its configuration and its log) for a caller
// who logged in now, and tells how to run the door on it.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/host_commands.h"
#include "dos/program_dir.h"
#include "sample_node/bbs_sets.h"
#include "sample_node/node_files.h"
#include "sample_node/node_options.h"

namespace {

using samplenode::NodeOptions;

// CONFIG.RA keeps at most 60 characters of the log's path; the door's RA setting at most 80.
constexpr std::size_t kLogPathRoom = 60;
constexpr std::size_t kRaSettingRoom = 80;

// The door beside this tool (the build directory) or in the door directory of an installation.
std::string DoorCommand() {
  const std::string here = dos::ProgramDirectory();
  const std::string door = tools::ProgramFileName("bkzoemer");
  for (const std::string& candidate : {here + door, here + "../lib/bkzoemer/" + door}) {
    if (tools::IsProgramFile(candidate)) return std::filesystem::path(candidate).lexically_normal().string();
  }
  return door;
}

bool WriteFiles(const std::string& base, const std::vector<samplenode::NodeFile>& files) {
  for (const samplenode::NodeFile& file : files) {
    std::string message;
    if (!tools::ReplaceFile(tools::NodeFilePath(base, file.name), file.bytes, message)) {
      std::fprintf(stderr, "bkzoemer-node: %s\n", message.c_str());
      return false;
    }
  }
  return true;
}

// The drop files of a Linux BBS, and the door's command line as that BBS runs it.
int WriteBbsNode(const NodeOptions& options, const std::string& base) {
  const std::time_t now = std::time(nullptr);
  const std::time_t login = now - options.loginAgo;
  const std::vector<samplenode::NodeFile> files = samplenode::BuildBbsFiles(options, login, now);
  if (!WriteFiles(base, files)) return samplenode::kExitFailed;
  const std::string bbs = samplenode::BbsTitle(options.bbs);
  std::printf("%s's drop files for %s (%s, %s caller, logged in at %s) in %s:\n", bbs.c_str(),
              options.name.c_str(), options.local ? "local" : "remote",
              samplenode::TerminalName(options.terminal), samplenode::ClockText(login).c_str(), base.c_str());
  for (const samplenode::NodeFile& file : files)
    std::printf("  %-13s %s\n", file.name.c_str(), file.about.c_str());
  std::printf(
      "Run the door on them as %s does (on this terminal, without the BBS's socket) with:\n  %s\n",
      bbs.c_str(),
      samplenode::DoorLineFor(options, tools::CommandWord(base), tools::CommandWord(DoorCommand())).c_str());
  return samplenode::kExitDone;
}

int WriteNode(const NodeOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(options.directory, error);
  if (error) {
    std::fprintf(stderr, "bkzoemer-node: cannot make the directory %s: %s\n", options.directory.c_str(),
                 error.message().c_str());
    return samplenode::kExitFailed;
  }
  const std::string directory = std::filesystem::absolute(options.directory).lexically_normal().string();
  std::string base = directory;
  if (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  if (!options.bbs.empty()) return WriteBbsNode(options, base);

  // The door opens the log by the path in CONFIG.RA as it stands; a path too long for CONFIG.RA is
  // given relative to the node directory, where the door runs.
  std::string logPath = tools::NodeFilePath(base, samplenode::kLogName);
  if (logPath.size() > kLogPathRoom) {
    std::fprintf(
        stderr,
        "bkzoemer-node: note: the log's full path is longer than the %zu characters CONFIG.RA holds; "
        "CONFIG.RA names it %s, relative to the directory the door runs in\n",
        kLogPathRoom, samplenode::kLogName);
    logPath = samplenode::kLogName;
  }

  const std::time_t login = std::time(nullptr) - options.loginAgo;
  const std::vector<samplenode::NodeFile> files = samplenode::BuildNodeFiles(options, login, logPath);
  if (!WriteFiles(base, files)) return samplenode::kExitFailed;

  std::printf("Sample node for %s (%s, %s caller, logged in at %s) in %s:\n", options.name.c_str(),
              options.local ? "local" : "remote", samplenode::TerminalName(options.terminal),
              samplenode::ClockText(login).c_str(), base.c_str());
  for (const samplenode::NodeFile& file : files)
    std::printf("  %-13s %s\n", file.name.c_str(), file.about.c_str());
  // The door reads the drop files from its current directory and CONFIG.RA from the directory in RA.
  const std::string raSetting = base.size() < kRaSettingRoom ? base : ".";
  std::printf("Run the door there with:\n  %s\n",
              tools::RunInDirectoryLine(tools::CommandWord(base), tools::CommandWord(raSetting),
                                        tools::CommandWord(DoorCommand()))
                  .c_str());
  return samplenode::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  NodeOptions options;
  switch (samplenode::ParseNodeOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
    case samplenode::ParseResult::kHelp:
      std::fputs(samplenode::kNodeHelp, stdout);
      return samplenode::kExitDone;
    case samplenode::ParseResult::kUsageError:
      return samplenode::kExitUsage;
    case samplenode::ParseResult::kRun:
      break;
  }
  return WriteNode(options);
}
