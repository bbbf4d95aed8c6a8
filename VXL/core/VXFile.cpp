#include "VXFile.h"

#include "SHA1.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXStreamIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowCreate(const TVXString& path) {
    throw EVXException("Soubor nelze vytvořit: "_vx + path);
}

[[noreturn]] void ThrowWrite() {
    throw EVXException("Chyba při zápisu dat."_vx);
}

bool WriteAll(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// A fresh file beside target, opened for writing; its name goes to tmpPath. -1 when none can be made.
int CreateBeside(const std::string& target, std::string& tmpPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        tmpPath = target + suffix;
        const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced costs nothing but that.
void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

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

    std::string target = NativePath(path);
    // Through a link: the link stays and what it names gets the new contents.
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto real = std::filesystem::canonical(target, ec);
        if (!ec) target = real.string();
    }

    std::string tmp;
    const int fd = CreateBeside(target, tmp);
    if (fd < 0) ThrowCreate(path);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);

    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        ThrowWrite();
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        ThrowCreate(path);
    }
    SyncFolderOf(target);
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
