/*
 * Moves bytes to and from memory and files, with base class helpers that turn a short transfer
 * into an EVXException. A file stream reads through a buffer and lends the unread part as window_,
 * whose next pointer a reader advances without a call. Its methods therefore fetch the position
 * back from the window before using pos_ and offer a new window after changing it. Whole files are
 * saved under a temporary name and renamed over the target.
 */
#include "VXStream.h"

#include "FileWrite.h"
#include "VXException.h"
#include "VXPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowRead() {
    throw EVXException("Chyba při čtení dat: data jsou kratší, než se očekávalo."_vx);
}

[[noreturn]] void ThrowWrite() {
    throw EVXException("Chyba při zápisu dat."_vx);
}

[[noreturn]] void ThrowCreate(const TVXString& path) {
    throw EVXException("Soubor nelze vytvořit: "_vx + path);
}

} // namespace

// Until the rename the old target is untouched, so a failed save costs only the temporary file,
// which is removed. It lies beside the target because rename cannot cross file systems.
void SaveBytesReplacing(const TVXString& path, const void* data, size_t size) {
    const std::string target = platform::ReplacedFile(NativePath(path));

    std::string tmp;
    const int fd = platform::CreateBeside(target, tmp, O_WRONLY);
    if (fd < 0) ThrowCreate(path);

    // Synced before the rename, so that after a crash the target's name cannot stand for data that
    // never reached the disk.
    const bool written = platform::WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // Closed whether or not the write succeeded, and checked because close can report a late write
    // error.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        ThrowWrite();
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        ThrowCreate(path);
    }
    platform::SyncFolderOf(target);
}

int64_t TStream::GetSize() {
    const int64_t pos = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

// The position may lie beyond the end: size 10 and position 12 give 0, not -2.
int64_t TStream::Remaining() {
    const int64_t left = GetSize() - GetPosition();
    return left > 0 ? left : 0;
}

void TStream::ReadBufferCalling(void* buffer, int64_t count) {
    if (count <= 0) return;
    if (Read(buffer, count) != count) ThrowRead();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count <= 0) return;
    if (Write(buffer, count) != count) ThrowWrite();
}

// A count of 0 means the whole source from its start; otherwise copying begins at the source's
// present position. 150000 bytes go as 65536, 65536 and 18928. If a chunk fails, the ones before
// it stay written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    uint8_t chunk[65536];
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, sizeof chunk);
        source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        left -= n;
    }
    return count;
}

namespace {

// The bytes a stream offers ReadBuffer at its position: all of them lie before its end.
struct TWindowBytes : TStream {
    // Naming the member through this struct gives a pointer to a TStream member, so a protected
    // window_ can be read in a stream of any kind.
    static uint64_t Of(const TStream& stream) {
        const TReadWindow& w = stream.*(&TWindowBytes::window_);
        return w.next && w.end > w.next ? static_cast<uint64_t>(w.end - w.next) : 0;
    }
};

} // namespace

void CheckRemaining(TStream* stream, uint64_t count) {
    // Readers check every stored length: most lie within the bytes at hand, which needs no seek.
    if (count <= TWindowBytes::Of(*stream)) return;
    // A window shorter than count proves nothing about the stream's end, so the real size decides.
    // Remaining is never negative, which keeps the cast from producing a huge number.
    if (count > static_cast<uint64_t>(stream->Remaining())) ThrowRead();
}

// ---- memory ------------------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t size = static_cast<int64_t>(data_.size());
    // Ruling out a position at or past the end first keeps size - pos_ positive below. With size
    // 10 and position 7, a request for 5 bytes returns 3.
    if (count <= 0 || pos_ >= size) return 0;
    const int64_t n = std::min(count, size - pos_);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const size_t end = static_cast<size_t>(pos_ + count);
    // Overwrites in place and grows only when needed: 3 bytes written at position 6 of a 4-byte
    // stream make it 9 long.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = 0;
    if (origin == soFromCurrent)
        base = pos_;
    else if (origin == soFromEnd)
        base = static_cast<int64_t>(data_.size());
    const int64_t target = base + offset;
    // A target before the start becomes 0, while one past the end is kept; a later Write grows the
    // data to reach it.
    pos_ = target < 0 ? 0 : target;
    return pos_;
}

namespace {

// From this size a stream's memory is asked for in large pages: touching a hundred megabytes page by
// page of 4 kB costs more than the work that fills them.
constexpr size_t kLargeStream = 32u << 20;

void AskForLargePages(uint8_t* data, size_t size) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start, so the start is rounded up and the end down, leaving
    // only whole pages inside the block. With 4096-byte pages, 10000 bytes at 4100 give 8192 to
    // 12288.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    // Only advice: where the system keeps to small pages nothing changes.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

void TMemoryStream::SetSize(int64_t size) {
    const auto n = static_cast<size_t>(size < 0 ? 0 : size);
    // Going from 40 MB to 41 MB reserves 80 MB, so further steps up to that size skip this branch.
    // The advice is given before resize touches the added part.
    if (n >= kLargeStream && n > data_.capacity()) {
        // Growing keeps to doubling, as a resize would: a stream grown in steps is not copied at each.
        data_.reserve(std::max(n, 2 * data_.size()));
        AskForLargePages(data_.data(), data_.capacity());
    }
    data_.resize(n);
    if (pos_ > size) pos_ = size;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

// Replaces the contents with the whole source, wherever its position was, and leaves this stream
// at its start.
void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    const int64_t size = source.GetSize();
    data_.resize(static_cast<size_t>(size));
    pos_ = 0;
    source.ReadBuffer(data_.data(), size);
}

void TMemoryStream::SaveToStream(TStream& target) const {
    target.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::LoadFromFile(const TVXString& path) {
    TFileStream f(path, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const TVXString& path) const {
    SaveBytesReplacing(path, data_.data(), data_.size());
}

// ---- files -------------------------------------------------------------------------------------

TFileStream::TFileStream(const TVXString& path, uint16_t mode) : path_(NativePath(path)) {
    int flags = O_CLOEXEC;
    if (mode == fmCreate) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        // Only the low two bits choose the access; the other mode bits are not looked at. fmCreate
        // is compared as a whole value beforehand.
        switch (mode & 0x3) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
        }
    }
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0) {
        TVXString msg;
        msg = mode == fmCreate ? "Soubor nelze vytvořit: "_vx : "Soubor nelze otevřít: "_vx;
        msg += path;
        throw EVXException(msg);
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be refused here. The descriptor is
    // closed by hand because a constructor that throws gets no destructor call.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw EVXException("Soubor nelze otevřít: "_vx + path);
    }
    size_ = st.st_size;
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

// While a window is out, pos_ may lag behind the reader. With bufferStart_ 1000 and next 24 bytes
// into the buffer, the position is 1024. Without a window pos_ already holds.
void TFileStream::TakeWindow() {
    if (window_.next) pos_ = bufferStart_ + (window_.next - buffer_.data());
}

void TFileStream::OfferWindow() {
    const int64_t inBuffer = pos_ - bufferStart_;
    if (inBuffer >= 0 && inBuffer < bufferLength_) {
        window_.next = buffer_.data() + inBuffer;
        window_.end = buffer_.data() + bufferLength_;
    } else {
        // An empty window makes the next TakeWindow leave pos_ alone, which matters when the
        // position lies outside the buffer.
        window_ = TReadWindow();
    }
}

void TFileStream::LearnSize() {
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = st.st_size;
}

namespace {

// Up to count bytes at offset; fewer only at the file's end or on an error.
int64_t ReadAt(int fd, void* buffer, int64_t count, int64_t offset) {
    int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        // pread takes its own offset and may deliver less than asked, hence the loop; an
        // interrupted call is simply repeated.
        const ssize_t n = ::pread(fd, p + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

} // namespace

bool TFileStream::Fill() {
    if (buffer_.empty()) buffer_.resize(static_cast<size_t>(BufferSize));
    LearnSize();
    bufferStart_ = pos_;
    bufferLength_ = ReadAt(fd_, buffer_.data(), BufferSize, pos_);
    // A short read found the end, as the file has it now.
    if (bufferLength_ > 0 && bufferLength_ < BufferSize) size_ = pos_ + bufferLength_;
    return bufferLength_ > 0;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    TakeWindow();
    const int64_t done = ReadAtPosition(buffer, count);
    OfferWindow();
    return done;
}

// Works on pos_ alone, so the caller must have taken the window back. Buffered bytes go first; a
// remainder of at least BufferSize bypasses the buffer, a smaller one refills it. With 100 bytes
// buffered, a request for BufferSize + 100 copies 100 and reads the rest directly.
int64_t TFileStream::ReadAtPosition(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const int64_t inBuffer = pos_ - bufferStart_;
        if (inBuffer >= 0 && inBuffer < bufferLength_) {
            const int64_t n = std::min(count - done, bufferLength_ - inBuffer);
            std::memcpy(p + done, buffer_.data() + inBuffer, static_cast<size_t>(n));
            pos_ += n;
            done += n;
            continue;
        }
        const int64_t left = count - done;
        if (left >= BufferSize) {
            // Large blocks go straight to the caller.
            const int64_t n = ReadAt(fd_, p + done, left, pos_);
            pos_ += n;
            done += n;
            if (n < left) {
                LearnSize();
                break;
            }
            size_ = std::max(size_, pos_);
            continue;
        }
        if (!Fill()) break;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    TakeWindow();
    if (count <= 0) return 0;
    // What the buffer holds of the range written is stale from now on.
    if (pos_ < bufferStart_ + bufferLength_ && pos_ + count > bufferStart_) bufferLength_ = 0;
    int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, p + done, static_cast<size_t>(count - done), pos_ + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    // After a failure partway, position and size count just the bytes that were written.
    pos_ += done;
    size_ = std::max(size_, pos_);
    OfferWindow();
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    TakeWindow();
    // The end is size_ as this stream last learned it; the file is not asked again.
    const int64_t base = origin == soFromCurrent ? pos_ : origin == soFromEnd ? size_ : 0;
    const int64_t target = base + offset;
    // A position before the start is refused and the stream stays where it was.
    if (target >= 0) pos_ = target;
    OfferWindow();
    return pos_;
}

void TFileStream::SetSize(int64_t size) {
    TakeWindow();
    if (::ftruncate(fd_, size) != 0) ThrowWrite();
    size_ = size;
    // Bytes cut from the file must not be served from the buffer. With start 1000 and length 500,
    // a new size of 1200 keeps 200 bytes and 800 keeps none. The position may stay beyond the new
    // end.
    if (bufferStart_ + bufferLength_ > size) bufferLength_ = std::max<int64_t>(0, size - bufferStart_);
    OfferWindow();
}

void TFileStream::Flush() {
    // Write keeps nothing back in the stream, so only the system's own cache needs flushing.
    // EINVAL means the descriptor does not support syncing, which is not a failed write.
    if (::fsync(fd_) != 0 && errno != EINVAL) ThrowWrite();
}
