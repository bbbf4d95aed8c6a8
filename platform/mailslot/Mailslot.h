#pragma once
// Mailslots as Unix datagram sockets: the slot "\\.\mailslot\NAME" and its domain form
// "\\*\mailslot\NAME" are the socket "mailslot/name" (lower case) in the run folder. A message is
// one datagram of at most 256 bytes. Opening a writer succeeds without a reader, as a mailslot
// client does; a write without a reader goes nowhere.

#include <cstddef>
#include <string>

namespace platform {

constexpr size_t kMailslotMessageMax = 256;

// The socket path of a mailslot name; "" when the name is no mailslot name or there is no run
// folder. "\\.\", "\\*\" and "\\<domain>\" all name the local slot; '/' may stand for '\'.
std::string MailslotSocketPath(const std::string& slotName);

class MailslotWriter {
public:
    MailslotWriter() = default;
    ~MailslotWriter();
    MailslotWriter(const MailslotWriter&) = delete;
    MailslotWriter& operator=(const MailslotWriter&) = delete;

    // False with LastError() set (an errno value) when the name is no mailslot name or no socket
    // can be made.
    bool Open(const std::string& slotName);
    bool IsOpen() const { return fd_ >= 0; }
    // One datagram; false when nobody reads the slot or the message is too long.
    bool Write(const void* data, size_t size);
    void Close();
    int LastError() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

// The server side: the slot's socket, bound while the reader lives (the launcher, tests). The socket
// lies in a folder of the user's own (mode 0700), and only datagrams of processes of the same user
// are read; others are dropped unread.
class MailslotReader {
public:
    MailslotReader() = default;
    ~MailslotReader();
    MailslotReader(const MailslotReader&) = delete;
    MailslotReader& operator=(const MailslotReader&) = delete;

    // Replaces a socket left behind by a reader that died; false with LastError() set (an errno
    // value) when another reader holds the slot, the slot's folder belongs to someone else or the
    // socket cannot be bound.
    bool Create(const std::string& slotName);
    // The next message of the user's own processes, waiting up to timeoutMs (0: never waits);
    // false when none came.
    bool Read(std::string& message, int timeoutMs);
    void Close();
    int LastError() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    bool bound_ = false;
    std::string path_;
};

} // namespace platform
