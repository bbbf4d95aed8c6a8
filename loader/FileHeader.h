#pragma once

// What the loader reads of an appraisal file: its first byte and the methodology identifier after
// it, and the edition that serves the identifier.

#include <string>

namespace trx_loader {

enum class THeaderKind {
    Unreadable,   // the file ends before its header does, or cannot be read
    Legacy,       // a first byte 'P': a file of the older program
    NoIdentifier, // an identifier of length 0
    Identifier,
};

struct TFileHeader {
    THeaderKind kind = THeaderKind::Unreadable;
    std::string identifier;
};

// Reads the header from the start of the open file: one version byte, a 32-bit little-endian
// length N and N bytes. Nothing is allocated for a length that the file's size cannot hold.
TFileHeader ReadFileHeader(int fd);

// The edition key for the identifier, or null when no edition serves it.
const char* EditionOf(const std::string& identifier);

} // namespace trx_loader
