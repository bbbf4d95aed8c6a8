#pragma once
// Where the program's files live on this machine. Every function answers a UTF-8 path without a
// trailing '/'. When TRX_ROOT is set, everything lies below it, so tests and the run command never
// touch the user's real folders.

#include <string>

namespace platform {

// The full path of the running program.
std::string ExePath();

} // namespace platform
