// Environment lookup as DOS does it: names are stored and matched in capitals.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The value of the variable `name`, looked up in capitals: "ra" and "RA" both find only an entry stored
// as RA, never one stored as Ra or ra. An unset variable gives an empty value. `environment` is a
// null-terminated array of "NAME=value" entries; nullptr means the process's own environment.
std::string GetEnv(std::string_view name, char* const* environment = nullptr);

}  // namespace dos
