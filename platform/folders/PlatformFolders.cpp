#include "PlatformFolders.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ExePath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace platform
