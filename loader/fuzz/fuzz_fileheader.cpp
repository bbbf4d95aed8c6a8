// Feeds arbitrary bytes to the loader as an appraisal file's start: the header must be read as
// far as the bytes hold it, a length beyond the file refused before anything is allocated for it,
// and the identifier taken exactly as it stands.

#include "FileHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using namespace trx_loader;

namespace {

// A file in memory, as the loader opens one.
int FileOf(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("appraisal", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = FileOf(data, size);
    const TFileHeader header = ReadFileHeader(fd);
    ::close(fd);
    uint32_t length = 0;
    if (size >= 5)
        length =
            uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
    THeaderKind expected = THeaderKind::Unreadable;
    if (size >= 1 && data[0] == 'P')
        expected = THeaderKind::Legacy;
    else if (size >= 5 && length == 0)
        expected = THeaderKind::NoIdentifier;
    else if (size >= 5 && size - 5 >= length)
        expected = THeaderKind::Identifier;
    if (header.kind != expected) std::abort();
    if (expected == THeaderKind::Identifier) {
        if (header.identifier.size() != length ||
            std::memcmp(header.identifier.data(), data + 5, length) != 0)
            std::abort();
        const char* edition = EditionOf(header.identifier);
        const bool family = length >= 4 && std::memcmp(data + 5, "REV_", 4) == 0;
        if ((edition != nullptr) != family) std::abort();
    } else if (!header.identifier.empty()) {
        std::abort();
    }
    return 0;
}
