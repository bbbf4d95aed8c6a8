// The writable INI document: file order, case-blind names, cp1250 bytes, and writes that change
// only the line they are about.

#include "TestUtils.h"
#include "VXMemIniFile.h"

#include <gtest/gtest.h>

namespace {

// A comment, a blank line, LF and CR LF ends, a cp1250 value (ů = 0xF9) and no end on the last line.
const std::string kFile = "; kontexty\r\n"
                          "[Adresy]\r\n"
                          "0=Brno, n\xE1m\xECst\xED\r\n"
                          "2=Praha=1\n"
                          "\r\n"
                          "[Pozn\xE1mky]\r\n"
                          "0=d\xF9m";

std::string Write(const std::string& bytes) {
    const std::string path = testutils::MakeTempDir("ini") + "/k.ini";
    testutils::WriteBytes(path, bytes);
    return path;
}

} // namespace

TEST(MemIniFile, ReadsSectionsAndLinesInFileOrder) {
    TVXMemIniFile ini(Write(kFile).c_str());
    EXPECT_TRUE(ini.SectionExists("ADRESY"));
    EXPECT_FALSE(ini.SectionExists("kontexty"));
    ASSERT_EQ(ini.ReadSections().size(), 2u);
    const auto lines = ini.ReadSectionValues("adresy");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0=Brno, n\xE1m\xECst\xED");
    EXPECT_EQ(lines[1], "2=Praha=1");
    EXPECT_EQ(ini.ReadString("Pozn\xE1mky", "0", ""), "d\xF9m");
    EXPECT_EQ(ini.ReadSection("Adresy").size(), 2u);
    EXPECT_EQ(ini.Bytes(), kFile);
}

TEST(MemIniFile, WritesChangeOnlyTheirLine) {
    const std::string path = Write(kFile);
    {
        TVXMemIniFile ini(path.c_str());
        ini.WriteString("adresy", "2", "Ostrava");
        ini.UpdateFile();
    }
    std::string expected = kFile;
    expected.replace(expected.find("2=Praha=1"), 9, "2=Ostrava");
    EXPECT_EQ(testutils::ReadBytes(path), expected);

    TVXMemIniFile ini(path.c_str());
    // A new ident goes after the section's last entry, before its blank line.
    ini.WriteString("Adresy", "3", "Plze\xF2");
    // A new ident of the last section ends the unterminated last line first.
    ini.WriteString("Pozn\xE1mky", "1", "x");
    ini.WriteString("Nov\xE1", "0", "y");
    ini.UpdateFile();
    EXPECT_EQ(testutils::ReadBytes(path), "; kontexty\r\n[Adresy]\r\n0=Brno, n\xE1m\xECst\xED\r\n2=Ostrava\n"
                                          "3=Plze\xF2\r\n\r\n[Pozn\xE1mky]\r\n0=d\xF9m\r\n1=x\r\n"
                                          "[Nov\xE1]\r\n0=y\r\n");
}

TEST(MemIniFile, MissingFileIsEmptyAndWritable) {
    const std::string path = testutils::MakeTempDir("missing") + "/k.ini";
    TVXMemIniFile ini(path.c_str());
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_EQ(ini.ReadString("A", "0", "def"), "def");
    ini.WriteString("A", "0", "a");
    ini.UpdateFile();
    EXPECT_EQ(testutils::ReadBytes(path), "[A]\r\n0=a\r\n");
}

// Context texts whose last line ends in a lone CR: a line ends there too, so an added text is a
// line of its own and the file before it stays byte for byte.
TEST(MemIniFile, ALoneCrEndsALineAndAnAddedTextStandsOnItsOwn) {
    for (const char* file : {"kontexty-lone-cr.ini", "kontexty-fuzz-crash.ini"}) {
        SCOPED_TRACE(file);
        const std::string original = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/data/" + file);
        const std::string path = Write(original);
        {
            TVXMemIniFile ini(path.c_str());
            EXPECT_EQ(ini.ReadString("A", "1", ""), "y");
            ini.WriteString("A", "2", "nov\xFD text");
            ini.UpdateFile();
        }
        const std::string bytes = testutils::ReadBytes(path);
        EXPECT_EQ(bytes, original + "2=nov\xFD text\r\n");
        TVXMemIniFile again(path.c_str());
        EXPECT_EQ(again.ReadString("A", "1", ""), "y");
        EXPECT_EQ(again.ReadString("A", "2", ""), "nov\xFD text");
        EXPECT_EQ(again.ReadSection("A").size(), 2u);
    }
    // A lone CR inside the file ends its line as well.
    TVXMemIniFile mixed(Write("[A]\r1=a\r2=b\n3=c\r\n").c_str());
    EXPECT_EQ(mixed.ReadString("A", "1", ""), "a");
    EXPECT_EQ(mixed.ReadString("A", "2", ""), "b");
    EXPECT_EQ(mixed.ReadString("A", "3", ""), "c");
    EXPECT_EQ(mixed.Bytes(), "[A]\r1=a\r2=b\n3=c\r\n");
}
