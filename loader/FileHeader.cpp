/*
 * Reads an appraisal file's header step by step and maps its identifier to an edition key.
 * ReadFileHeader starts from a result that counts as unreadable and returns it whenever a read
 * fails, so the kind changes only once the bytes it rests on are in. The identifier it returns is
 * the text EditionOf looks up in the edition table.
 */
#include "FileHeader.h"

#include "Editions.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace trx_loader {

namespace {

bool ReadExactly(int fd, void* buffer, size_t size) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

TFileHeader ReadFileHeader(int fd) {
    TFileHeader header;
    uint8_t version = 0;
    if (!ReadExactly(fd, &version, 1)) return header;
    if (version == 'P') {
        header.kind = THeaderKind::Legacy;
        return header;
    }
    uint8_t lengthBytes[4];
    if (!ReadExactly(fd, lengthBytes, 4)) return header;
    const uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                            uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
    if (length == 0) {
        header.kind = THeaderKind::NoIdentifier;
        return header;
    }
    // The length is checked against the file before anything is allocated for it.
    struct stat st {};
    // The size is tested against 5 first, because the unsigned subtraction would wrap for a
    // smaller file.
    if (::fstat(fd, &st) != 0 || st.st_size < 5 || uint64_t(st.st_size) - 5 < length) return header;
    std::string id(length, '\0');
    if (!ReadExactly(fd, id.data(), length)) return header;
    header.kind = THeaderKind::Identifier;
    header.identifier = std::move(id);
    return header;
}

const char* EditionOf(const std::string& id) {
    // The first matching row wins, so an exact row placed behind one without an identifier would
    // not be reached for a REV_ text.
    for (const TEdition& e : kEditions) {
        if (e.identifier ? id == e.identifier : id.size() >= 4 && id.compare(0, 4, "REV_") == 0) return e.key;
    }
    return nullptr;
}

} // namespace trx_loader
