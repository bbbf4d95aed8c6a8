// Stands in for an edition's main program in the loader's tests: appends one line with its own path
// and its arguments (tab-separated) to $TRX_ROOT/started.log, in one write.

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* root = std::getenv("TRX_ROOT");
    if (!root) return 1;
    std::string line = argv[0];
    for (int i = 1; i < argc; ++i)
        line += std::string("\t") + argv[i];
    line += '\n';
    const int fd = ::open((std::string(root) + "/started.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return 1;
    const bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    ::close(fd);
    return ok ? 0 : 1;
}
