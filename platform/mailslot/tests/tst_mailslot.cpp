#include "Mailslot.h"
#include "PlatformFolders.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(reader.Create("\\\\.\\mailslot\\testslot"));
    MailslotReader second;
    EXPECT_FALSE(second.Create(name)) << "a live reader keeps its slot";

    EXPECT_TRUE(writer.Write("first", 6));
    EXPECT_TRUE(writer.Write("", 0));
    EXPECT_FALSE(writer.Write(std::string(257, 'x').data(), 257));
    EXPECT_TRUE(writer.Write(std::string(256, 'y').data(), 256));
    std::string m;
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, std::string("first", 6));
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, "");
    ASSERT_TRUE(reader.Read(m, 1000));
    EXPECT_EQ(m, std::string(256, 'y'));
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
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    {
        MailslotReader r;
        ASSERT_TRUE(r.Create(name));
        MailslotWriter w;
        ASSERT_TRUE(w.Open(name));
        EXPECT_TRUE(w.Write("x", 1));
        std::string m;
        EXPECT_TRUE(r.Read(m, 1000));
    }
}
