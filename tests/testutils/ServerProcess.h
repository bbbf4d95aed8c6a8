#pragma once
// A server of the tests run as a process of its own (a python3 script on loopback), stopped by its
// PID.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testutils {

// Starts args (args[0] the program's path), which writes its port into portFile once it listens.
// Answers the port, 0 when the server ended or never wrote it; pid is its process, -1 when none runs.
int StartServerProcess(std::vector<std::string> args, const std::string& portFile, pid_t& pid);
// Ends the process and waits for it; pid becomes -1.
void StopServerProcess(pid_t& pid);

} // namespace testutils
