// Environment lookup as DOS does it: names are stored and matched in capitals.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The value of the variable `name`, looked up in capitals: "ra" and "RA" both find only an entry stored
// as RA, never one stored as Ra or ra. (On Windows, whose environment names are case-free, an entry
// stored as Ra or ra is found too, as the system itself finds it.) An unset variable gives an empty
// value. `environment` is a null-terminated array of "NAME=value" entries; nullptr means the process's
// own environment.
std::string GetEnv(std::string_view name, char* const* environment = nullptr);

// Each system's side (environment_posix.cc, environment_windows.cc): the process's own environment, and
// whether the entry's name `stored` is the variable `wanted`, which is given in capitals.
char* const* ProcessEnvironment();
bool EnvironmentNameIs(std::string_view stored, std::string_view wanted);

}  // namespace dos
