#include "support/tool_process.h"

#include <algorithm>
#include <filesystem>

namespace test {

std::string BuildFile(std::string_view name) {
  return std::string(BKZOEMER_BUILD_DIR) + "/" + std::string(name);
}

ProcessResult RunBuilt(std::string_view name, std::vector<std::string> arguments,
                       const ProcessOptions& options) {
  arguments.insert(arguments.begin(), BuildFile(name));
  return RunProcess(arguments, options);
}

std::string SourceFile(std::string_view name) {
  return std::string(BKZOEMER_SOURCE_DIR) + "/" + std::string(name);
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test
