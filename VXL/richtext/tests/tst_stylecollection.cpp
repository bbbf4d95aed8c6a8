// The style collection with its types: the shipped system file, the typing rules of the three
// loaders, and style files written back line for line.

#include "TestUtils.h"
#include "VXException.h"
#include "VXStream.h"
#include "VXStyleCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testutils::ReadBytes;
using testutils::WriteBytes;

namespace {

// "Name:type" for every style, in collection order.
std::string Typed(const TVXStyleCollection& c) {
    std::string out;
    for (int i = 0; i < c.Count(); ++i)
        out += VXToUtf8(c.Items(i)->Name) + ":" + std::to_string(c.Items(i)->Tag) + " ";
    return out;
}

std::string StyleFile(const std::string& sections) {
    return "[WPTOOLS-STYLES]\r\n" + sections;
}

TVXString VX(const std::string& path) {
    return TVXString(path.c_str());
}

} // namespace

TEST(StyleCollection, TheShippedSystemFileLoadsAndSavesUnchanged) {
    const std::string shipped = std::string(TRX_TEST_SOURCE_DIR) + "/../../data/vxstyles.ini";
    ASSERT_FALSE(GlobalStyleCollection());
    CreateGlobalStyleCollection();
    TVXStyleCollection* c = GlobalStyleCollection();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->OverwriteAttributes);
    EXPECT_FALSE(c->AssignDefaultAttr);
    c->LoadSystemStyles(VX(shipped));
    EXPECT_EQ(Typed(*c), "Normální:1 Nadpis 1:1 Nadpis 2:1 Nadpis 3:1 Tabulka:1 Poznámka:1 Podtržený:1 ");
    EXPECT_EQ(c->Find("Nadpis 1")->Value("Size"), "16");

    const std::string dir = testutils::MakeTempDir("shipped");
    c->SaveSystemStyles(VX(dir + "/vxstyles.ini"));
    EXPECT_EQ(ReadBytes(dir + "/vxstyles.ini"), ReadBytes(shipped));
    FreeGlobalStyleCollection();
    EXPECT_FALSE(GlobalStyleCollection());
}

TEST(StyleCollection, TypesFollowTheFileThatBroughtTheStyle) {
    const std::string dir = testutils::MakeTempDir("typing");
    WriteBytes(dir + "/sys.ini", StyleFile("[A]\r\nBold=1\r\n[B]\r\nItalic=1\r\n"));
    WriteBytes(dir + "/usr.ini", StyleFile("[B]\r\nSize=20\r\n[E]\r\nSize=9\r\n"));
    WriteBytes(dir + "/mod.ini", StyleFile("[A]\r\nBold=0\r\n[M]\r\nSize=8\r\n"));
    WriteBytes(dir + "/mod-noheader.ini", "[E]\r\nSize=9\r\n");

    TVXStyleCollection c;
    c.LoadSystemStyles(VX(dir + "/sys.ini"));
    EXPECT_EQ(Typed(c), "A:1 B:1 ");
    c.LoadUserStyles(VX(dir + "/usr.ini"));
    EXPECT_EQ(Typed(c), "A:1 B:1 E:2 ");
    EXPECT_EQ(c.Find("B")->Value("Size"), "");
    // The first style section after the header is retyped too; a new style in the file as well.
    c.LoadModifiedStyles(VX(dir + "/mod.ini"));
    EXPECT_EQ(Typed(c), "A:3 B:1 E:2 M:3 ");
    c.LoadModifiedStyles(VX(dir + "/mod-noheader.ini"));
    EXPECT_EQ(Typed(c), "A:3 B:1 E:3 M:3 ");
    c.LoadUserStyles(VX(dir + "/none.ini"));
    c.LoadModifiedStyles(VX(dir + "/none.ini"));
    c.LoadSystemStyles(VX(dir + "/none.ini"));
    EXPECT_EQ(Typed(c), "A:3 B:1 E:3 M:3 ");
    EXPECT_EQ(c.Add("N", stUser)->Tag, stUser);
    EXPECT_EQ(c.Add("P")->Tag, stUntyped);

    // A file holds the header and the styles of one type, lines unchanged and in order.
    TMemoryStream m;
    c.SaveToINIStream(m, stModified);
    EXPECT_EQ(testutils::Bytes(m), StyleFile("[A]\r\nBold=1\r\n[E]\r\nSize=9\r\n[M]\r\nSize=8\r\n"));
    TVXStyleCollection empty;
    empty.SaveUserStyles(VX(dir + "/empty.ini"));
    EXPECT_EQ(ReadBytes(dir + "/empty.ini"), "[WPTOOLS-STYLES]\r\n");

    c.SaveUserStyles(VX(dir + "/usr.ini"));
    TVXStyleCollection back;
    back.LoadUserStyles(VX(dir + "/usr.ini"));
    EXPECT_EQ(Typed(back), "N:2 ");

    // A file that cannot be put in place: the stream's exception, nothing left beside it.
    fs::create_directories(dir + "/taken/x.ini/inside");
    EXPECT_THROW(c.SaveSystemStyles(VX(dir + "/taken/x.ini")), EVXException);
    EXPECT_THROW(c.SaveSystemStyles(VX(dir + "/no/such/folder/x.ini")), EVXException);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/taken"), fs::directory_iterator()), 1);
}
