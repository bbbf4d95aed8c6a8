/*
 * Holds one file's base name and bytes in memory, and moves them between disk, a record stream and
 * callers. Each object has its own memory stream, and copying duplicates the bytes. Callers of
 * GetFile share that stream and its position, which is why the methods using the contents rewind
 * it first. An empty name means that no contents are stored in a record.
 */
#include "VXFile.h"

#include "SHA1.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXStreamIO.h"

#include <algorithm>

TVXFile::TVXFile() : contents_(std::make_unique<TMemoryStream>()) {}

TVXFile::TVXFile(const TVXString& path) : TVXFile() {
    LoadFile(path);
}

TVXFile::TVXFile(const TVXFile& other) : contents_(std::make_unique<TMemoryStream>()), name_(other.name_) {
    const auto& bytes = other.contents_->Bytes();
    contents_->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    contents_->SetPosition(0);
}

TVXFile& TVXFile::operator=(const TVXFile& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    // Emptied before writing, so that a longer old file cannot leave its tail after the new bytes.
    contents_->Clear();
    const auto& bytes = other.contents_->Bytes();
    contents_->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    contents_->SetPosition(0);
    return *this;
}

TVXFile::~TVXFile() = default;

void TVXFile::Write(TStream* stream) const {
    contents_->SetPosition(0);
    name_.Write(stream);
    if (name_.IsEmpty()) return;
    const auto& bytes = contents_->Bytes();
    if (bytes.size() > 0xFFFFFFFFu) throw EVXException("Soubor je příliš velký pro uložení."_vx);
    ::Write(stream, static_cast<uint32_t>(bytes.size()));
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TVXFile::Read(TStream* stream) {
    // Reading replaces the object completely, so the old file is gone even when the stream turns
    // out to be bad.
    Clear();
    try {
        name_.Read(stream);
        if (!name_.IsEmpty()) {
            uint32_t size = 0;
            ::Read(stream, size);
            CheckRemaining(stream, size);
            contents_->SetSize(size);
            stream->ReadBuffer(contents_->Memory(), size);
        }
    } catch (...) {
        Clear();
        throw;
    }
    contents_->SetPosition(0);
}

void TVXFile::Clear() {
    name_.Clear();
    contents_->Clear();
}

void TVXFile::ClearContents() {
    contents_->Clear();
}

void TVXFile::LoadFile(const TVXString& path) {
    Clear();
    if (!FileExist(path)) return;
    try {
        contents_->LoadFromFile(path);
        // Set after the contents have loaded; if either step fails, the handler empties both.
        name_ = ::GetName(path);
    } catch (...) {
        Clear();
        throw;
    }
    contents_->SetPosition(0);
}

void TVXFile::SaveFile(const TVXString& path) const {
    contents_->SetPosition(0);
    const auto& bytes = contents_->Bytes();
    if (bytes.empty()) return;

    SaveBytesReplacing(path, bytes.data(), bytes.size());
}

TMemoryStream* TVXFile::GetFile() const {
    contents_->SetPosition(0);
    return contents_.get();
}

TVXString TVXFile::GetSHA1Hash() const {
    contents_->SetPosition(0);
    const auto& bytes = contents_->Bytes();
    CSHA1 sha;
    sha.Reset();
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    // The length goes over as a 32-bit number, so large contents are hashed in pieces of at most 1
    // GiB: 2.5 GiB takes three rounds. Empty contents still make one round with zero bytes.
    do {
        const auto n = static_cast<uint32_t>(std::min<size_t>(left, 0x40000000));
        sha.Update(p, n);
        p += n;
        left -= n;
    } while (left > 0);
    sha.Final();
    char report[256] = {};
    sha.ReportHash(report, 2);
    return TVXString(report);
}
