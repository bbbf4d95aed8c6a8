/*
 * Carries short messages between processes of one user over Unix datagram sockets. Writer and
 * reader turn the slot name into a socket path by the same function, which is how they meet. The
 * writer holds an unbound socket and addresses each message by path, so readers may come and go
 * while it stays open. The reader binds the path, has the kernel attach the sender's credentials
 * to each datagram and passes on only those of its own user. Opening or creating again first
 * closes what the object held.
 */
#include "Mailslot.h"

#include "PlatformFolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A path must leave room for the terminating zero that the memset supplies, so one as long as
// sun_path is already refused. The empty path of a bad slot name fails here too, which spares the
// callers a check.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

} // namespace

std::string MailslotSocketPath(const std::string& slotName) {
    std::string name = slotName;
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.size() < 3 || name[0] != '\\' || name[1] != '\\') return std::string();
    const size_t hostEnd = name.find('\\', 2);
    // The host part must not be empty, but its text is not looked at. For "\\.\mailslot\A\B"
    // hostEnd is 3, rest is "mailslot\A\B" and the slot ends up as "a_b".
    if (hostEnd == std::string::npos || hostEnd == 2) return std::string();
    const std::string kind = "mailslot\\";
    std::string rest = name.substr(hostEnd + 1);
    std::string lowered = rest;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered.compare(0, kind.size(), kind) != 0) return std::string();
    std::string slot = lowered.substr(kind.size());
    if (slot.empty() || slot.find("..") != std::string::npos) return std::string();
    // Turning the separators into '_' keeps each slot a file directly in the one folder that the
    // reader prepares; no deeper folders are needed.
    std::replace(slot.begin(), slot.end(), '\\', '_');
    const std::string run = RunDir();
    if (run.empty()) return std::string();
    return run + "/mailslot/" + slot;
}

MailslotWriter::~MailslotWriter() {
    Close();
}

bool MailslotWriter::Open(const std::string& slotName) {
    Close();
    path_ = MailslotSocketPath(slotName);
    if (path_.empty()) {
        error_ = ENOENT;
        return false;
    }
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    error_ = 0;
    return true;
}

bool MailslotWriter::Write(const void* data, size_t size) {
    if (fd_ < 0 || size > kMailslotMessageMax) return false;
    sockaddr_un addr{};
    if (!FillAddress(path_, addr)) return false;
    // Never waits for a slow reader: a full queue drops the message, as a lost datagram.
    const ssize_t n = ::sendto(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    // A datagram is sent whole or not at all, and an empty message succeeds with n equal to 0.
    return n == static_cast<ssize_t>(size);
}

void MailslotWriter::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

MailslotReader::~MailslotReader() {
    Close();
}

bool MailslotReader::Create(const std::string& slotName) {
    // Must come before path_ changes, because Close unlinks the socket file that path_ names.
    Close();
    error_ = 0;
    path_ = MailslotSocketPath(slotName);
    sockaddr_un addr{};
    if (!FillAddress(path_, addr)) {
        error_ = ENOENT;
        return false;
    }
    // Nobody else may reach, replace or read the socket: a folder of another owner is refused.
    const std::string folder = path_.substr(0, path_.rfind('/'));
    if (!EnsurePrivateDir(folder)) {
        error_ = EACCES;
        return false;
    }
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    const int on = 1;
    // Switched on before bind, since datagrams can arrive from then on and Read drops one that
    // carries no credentials.
    if (::setsockopt(fd_, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        error_ = errno;
        Close();
        return false;
    }
    // A socket file that nobody reads any more is left over from a reader that died.
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        // Connecting succeeds only while a socket is bound to the file. A leftover file refuses
        // the connection, yet it would still make bind fail with EADDRINUSE, hence the unlink
        // below.
        const bool alive = ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(probe);
        if (alive) {
            // bound_ is still false here, so Close leaves the live reader's file in place.
            Close();
            error_ = EADDRINUSE;
            return false;
        }
        ::unlink(path_.c_str());
    }
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // Saved before Close, whose system calls may change errno.
        error_ = errno;
        Close();
        return false;
    }
    // From here on the file is this reader's own, and Close may remove it.
    bound_ = true;
    (void)::chmod(path_.c_str(), 0600);
    return true;
}

bool MailslotReader::Read(std::string& message, int timeoutMs) {
    if (fd_ < 0) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // The time left is worked out anew each round, so dropped datagrams don't prolong the
        // wait: one dropped after 300 of 1000 ms leaves 700. With nothing left poll still looks
        // once, so a message already queued is found even with a timeout of 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd_, POLLIN, 0};
        int r;
        do {
            r = ::poll(&p, 1, std::max<int>(0, static_cast<int>(left.count())));
        } while (r < 0 && errno == EINTR);
        if (r <= 0) return false;
        char buf[kMailslotMessageMax + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec io{buf, sizeof buf};
        msghdr m{};
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd_, &m, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            // The datagram may be gone between poll and recvmsg; the loop then waits again within
            // the same deadline.
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        // Starts as false, so a datagram without credentials counts as foreign.
        bool ownUser = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred sender{};
                std::memcpy(&sender, CMSG_DATA(c), sizeof sender);
                ownUser = sender.uid == ::geteuid();
            }
        }
        if (!ownUser) continue;
        // The length comes from recvmsg, so zero bytes inside a message and empty messages
        // survive.
        message.assign(buf, static_cast<size_t>(n));
        return true;
    }
}

void MailslotReader::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Only our own socket file: a reader that lost the slot leaves the live one alone.
    if (bound_) ::unlink(path_.c_str());
    bound_ = false;
}

} // namespace platform
