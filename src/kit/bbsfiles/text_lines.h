// The lines of a text drop file, as DOS text files are read: a line ends at CR LF, CR or LF, and
// character 26 ends the file. Lines are trimmed of surrounding blanks. Every reader of a text drop file
// takes its lines from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

std::vector<std::string> DropFileLines(std::string_view text);
// The same lines as views into `text`, at most `maxLines` of them (a reader needs only the lines it
// knows, however many the file has).
std::vector<std::string_view> DropFileLineViews(std::string_view text, std::size_t maxLines);

}  // namespace kit
