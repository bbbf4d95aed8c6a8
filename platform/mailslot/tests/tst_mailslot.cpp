/*
 * Runs writers and readers against real sockets in the user's run folder, with both ends in one
 * process. The cases cover the mapping of names, message boundaries, the takeover of a dead
 * reader's socket, and the checks on sender and folder owner. Some of them build sockets by hand
 * to produce states that the classes don't create themselves. Those that need a foreign user run
 * only as root and are skipped otherwise.
 */
#include "Mailslot.h"
#include "PlatformFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

TEST(Mailslot, NamesMapToOneSocketInTheRunFolder) {
    const std::string expected = RunDir() + "/mailslot/tamvaronixmailslot";
    EXPECT_EQ(MailslotSocketPath("\\\\*\\mailslot\\TamvaronixMailSlot"), expected);
    EXPECT_EQ(MailslotSocketPath("\\\\.\\mailslot\\TamvaronixMailSlot"), expected);
    EXPECT_EQ(MailslotSocketPath("\\\\.\\MAILSLOT\\tamvaronixmailslot"), expected);
    // The names refused here have another kind than mailslot, no leading "\\", or a ".." that
    // could lead out of the folder.
    EXPECT_EQ(MailslotSocketPath("\\\\.\\pipe\\TamvaronixMailSlot"), "");
    EXPECT_EQ(MailslotSocketPath("TamvaronixMailSlot"), "");
    EXPECT_EQ(MailslotSocketPath("\\\\.\\mailslot\\..\\x"), "");
}

TEST(Mailslot, WriterOpensWithoutReaderAndMessagesKeepTheirBoundaries) {
    const std::string name = "\\\\*\\mailslot\\TestSlot";
    MailslotWriter writer;
    ASSERT_TRUE(writer.Open(name));
    EXPECT_FALSE(writer.Write("nobody", 7));

    MailslotReader reader;
    // The writer opened the "\\*\" form in mixed case; this other spelling must lead to the same
    // socket. The writer need not be reopened, as it looks up the path with each message.
    ASSERT_TRUE(reader.Create("\\\\.\\mailslot\\testslot"));
    MailslotReader second;
    EXPECT_FALSE(second.Create(name)) << "a live reader keeps its slot";

    // Six bytes include the terminating zero, which must arrive as part of the message.
    EXPECT_TRUE(writer.Write("first", 6));
    EXPECT_TRUE(writer.Write("", 0));
    // Refused before it reaches the socket, so the read after the empty message must yield the 256
    // bytes of 'y'.
    EXPECT_FALSE(writer.Write(std::string(257, 'x').data(), 257));
    EXPECT_TRUE(writer.Write(std::string(256, 'y').data(), 256));
    std::string m;
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, std::string("first", 6));
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, "");
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, std::string(256, 'y'));
    // The queue is drained by now, so this waits its 50 ms and gives up.
    EXPECT_FALSE(reader.Read(m, 50));
}

TEST(Mailslot, ReaderReplacesASocketLeftByADeadReader) {
    const std::string name = "\\\\.\\mailslot\\Stale";
    // What a killed reader leaves: the bound socket file, nobody reading it.
    const std::string path = MailslotSocketPath(name);
    ::mkdir((RunDir() + "/mailslot").c_str(), 0700);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    // Closing a Unix socket does not remove its file, so after the close below the path exists
    // with nobody behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    {
        MailslotReader r;
        ASSERT_TRUE(r.Create(name));
        MailslotWriter w;
        ASSERT_TRUE(w.Open(name));
        // Success shows that the path now leads to the new reader's socket and no longer to the
        // dead one.
        EXPECT_TRUE(w.Write("x", 1));
        std::string m;
        EXPECT_TRUE(r.Read(m, 1000));
    }
}

namespace {

// A datagram to the slot whose credentials name uid (only a privileged sender may name another).
bool SendAs(const std::string& slotName, uid_t uid, const std::string& text) {
    const std::string path = MailslotSocketPath(slotName);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    iovec io{const_cast<char*>(text.data()), text.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    msghdr m{};
    m.msg_name = &addr;
    m.msg_namelen = sizeof addr;
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    // Finds the header through msg_control and msg_controllen, so both must be set before this
    // call.
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_CREDENTIALS;
    c->cmsg_len = CMSG_LEN(sizeof(ucred));
    // The kernel checks pid, uid and gid against the sender; a privileged one may name others.
    const ucred who{::getpid(), uid, static_cast<gid_t>(uid)};
    std::memcpy(CMSG_DATA(c), &who, sizeof who);
    // True means that the datagram was queued, not that the reader will accept it.
    const bool sent = ::sendmsg(fd, &m, 0) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return sent;
}

} // namespace

TEST(Mailslot, OnlyTheUsersOwnProcessesAreRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "naming another sender needs a privileged test run";
    const std::string name = "\\\\.\\mailslot\\Private";
    MailslotReader reader;
    ASSERT_TRUE(reader.Create(name));
    ASSERT_TRUE(SendAs(name, 65534, "foreign"));
    std::string m;
    // The foreign datagram is in the queue, but Read drops it, finds nothing more and returns
    // false without waiting.
    EXPECT_FALSE(reader.Read(m, 0));
    ASSERT_TRUE(SendAs(name, 65534, "foreign again"));
    ASSERT_TRUE(SendAs(name, ::geteuid(), "own"));
    // A single call must skip the foreign message at the head of the queue and return the one
    // behind it.
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, "own");
    EXPECT_FALSE(reader.Read(m, 0));
}

TEST(Mailslot, TheSlotFolderIsTheUsersOwn) {
    const std::string name = "\\\\.\\mailslot\\Folder";
    const std::string folder = RunDir() + "/mailslot";
    {
        MailslotReader reader;
        ASSERT_TRUE(reader.Create(name));
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask takes in the set-id and sticky bits, so none of those may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        MailslotReader second;
        EXPECT_FALSE(second.Create(name));
        EXPECT_EQ(second.LastError(), EADDRINUSE);
    }
    // A folder opened to others is narrowed again.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    {
        MailslotReader reader;
        // The first reader gave up the slot at the end of its block; otherwise this would fail
        // with EADDRINUSE.
        ASSERT_TRUE(reader.Create(name));
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another owner needs a privileged test run";
    // Root could still write to a folder of another owner, so the refusal must come from the check
    // of the owner and not from file permissions.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    MailslotReader reader;
    EXPECT_FALSE(reader.Create(name));
    EXPECT_EQ(reader.LastError(), EACCES);
    // Gives the folder back, so that this reader, and later tests, can use it; a failed Create
    // leaves the object fit for another try.
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    EXPECT_TRUE(reader.Create(name));
}
