#pragma once
// Byte streams over files and memory. Short reads and writes raise EVXException, so every reader
// of stored data can rely on getting exactly what it asked for.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TVXString;

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Up to count bytes; returns how many were transferred.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    int64_t GetPosition() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
    // By seeking to the end and back, where a stream knows no better.
    virtual int64_t GetSize();
    // Bytes between the position and the end: readers check stored lengths against it before
    // they allocate anything.
    int64_t Remaining();

    // Exactly count bytes or EVXException.
    void ReadBuffer(void* buffer, int64_t count) {
        if (count > 0 && count <= window_.end - window_.next) {
            std::memcpy(buffer, window_.next, static_cast<size_t>(count));
            window_.next += count;
            return;
        }
        ReadBufferCalling(buffer, count);
    }
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source (all of it from its start when count is 0).
    int64_t CopyFrom(TStream& source, int64_t count);

protected:
    // Bytes at the stream's position that ReadBuffer takes without a call, up to end; a stream
    // that offers them keeps its position in step before anything else it does.
    struct TReadWindow {
        const uint8_t* next = nullptr;
        const uint8_t* end = nullptr;
    };
    TReadWindow window_;

private:
    void ReadBufferCalling(void* buffer, int64_t count);
};

// Raises the stream's read error when fewer than count bytes are left.
void CheckRemaining(TStream* stream, uint64_t count);

// Writes a whole file so that a good old copy is never lost: a new file beside it, synced, then
// renamed over it (keeping the old file's permissions).
void SaveBytesReplacing(const TVXString& path, const void* data, size_t size);

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }

    void Clear();
    const uint8_t* Memory() const { return data_.data(); }
    uint8_t* Memory() { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& target) const;
    void LoadFromFile(const TVXString& path);
    void SaveToFile(const TVXString& path) const;

private:
    std::vector<uint8_t> data_;
    int64_t pos_ = 0;
};

enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

// Reads go through a buffer of the stream's own, so that readers asking for one stored value at a
// time cost no system call per value; a seek within the buffer costs none either. Writes go to the
// file at once (the buffer is dropped where they land). The size is that of the file when the stream
// was opened or last filled its buffer, or as own writes made it: a file that shrinks meanwhile ends
// a read short, which ReadBuffer reports as the stream's read error.
class TFileStream : public TStream {
public:
    static constexpr int64_t BufferSize = 256 * 1024;

    // fmCreate creates or truncates; the other modes open an existing file. A file that cannot be
    // opened raises EVXException naming it.
    TFileStream(const TVXString& path, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return size_; }
    // Pushes written bytes to the disk.
    void Flush();
    // For locks and status only: the stream reads and writes at its own position, not the
    // descriptor's.
    int Handle() const { return fd_; }

private:
    // Reads from the file at pos_ into the buffer; false at the file's end or on an error.
    bool Fill();
    void LearnSize();
    // The position from what ReadBuffer took of the window, and the window again from the position.
    void TakeWindow();
    void OfferWindow();
    int64_t ReadAtPosition(void* buffer, int64_t count);

    int fd_ = -1;
    std::string path_;
    int64_t pos_ = 0;
    int64_t size_ = 0;
    std::vector<uint8_t> buffer_;
    int64_t bufferStart_ = 0;
    int64_t bufferLength_ = 0;
};
