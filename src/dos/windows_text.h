// Text between the door's strings and the Windows calls that take UTF-16 (the ...W functions): the
// door's host paths and messages are in the process's ANSI code page, as argv, the environment and the
// C library give them to it.
#pragma once

#include <string>

namespace dos {

std::wstring WideText(const std::string& text);
// The same for text in UTF-8 (the local screen's bytes).
std::wstring WideTextOfUtf8(const std::string& text);
std::string NarrowText(const std::wstring& text);

}  // namespace dos
