// The savings bank's fixed-tag lines: tags, every value writer and the text helpers.

#include "SPZFormat.h"

#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXStream.h"
#include "VXXSDExporter.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Runs one writer on a fresh memory stream and hands back the bytes it left there, so the tests
// compare blanks and line ends as well as text.
std::string Written(const std::function<void(TStream&)>& write) {
    TMemoryStream m;
    write(m);
    return testutils::Bytes(m);
}

// The 20-byte tag of the key as the bank reads it.
std::string Tag(const std::string& keyAndIndex) {
    // The text is cut to 18 bytes and then filled up with blanks to 18; the two brackets make it
    // 20. "k" becomes "<k", 17 blanks and ">".
    std::string k = keyAndIndex.substr(0, 18);
    k.resize(18, ' ');
    return "<" + k + ">";
}

TEST(SPZFormat, TagsCarryTheKeyAndItsIndexInEighteenBytes) {
    struct Case {
        const char* key;
        int32_t index;
        std::string tag;
    };
    // An index above 0 is put behind the key before the cut, while 0 and -1 add nothing.
    // "fd_vl_priezvisko" has 16 characters, so with 123 it comes to 19 and the 3 is lost.
    const Case cases[] = {
        {"fd_nem_psc", 0, "<fd_nem_psc        >"},
        {"pr_bj_pp", 3, "<pr_bj_pp3         >"},
        {"pr_bj_pp", 12, "<pr_bj_pp12        >"},
        {"pr_bj_pp", -1, "<pr_bj_pp          >"},
        {"fd_vl_priezvisko10", 0, "<fd_vl_priezvisko10>"},
        // A 19-character key loses its last character; so does an index that does not fit.
        {"fd_vl_priezvisko10x", 0, "<fd_vl_priezvisko10>"},
        {"fd_vl_priezvisko", 123, "<fd_vl_priezvisko12>"},
        {"", 0, "<                  >"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Written([&](TStream& s) { WriteSPZTag(s, c.key, c.index); });
        EXPECT_EQ(bytes, c.tag) << c.key << c.index;
        EXPECT_EQ(bytes.size(), 20u);
    }
}

TEST(SPZFormat, EveryWriterGivesTagValueAndLineEnd) {
    // The decimal comma in "0,13" hangs on the locale. Both settings outlast the test, so its last
    // two lines take them back.
    testutils::UseCzechLocale();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    struct Case {
        const char* what;
        std::function<void(TStream&)> write;
        // What must stand between the tag and the line end.
        std::string value;
    };
    // A value not given leaves the field empty but keeps the line. A dword goes out as signed:
    // 2147483648 - 4294967296 = -2147483648. Doubles round half away from zero, so 1234.5 gives
    // 1235 and -2.5 gives -3, and a negative that rounds to 0 loses its sign. Near 1.2e17 doubles
    // lie 16 apart, hence the 680 at the end of the large value. The digits writer takes the first
    // run of digits: "602" from "PSC 602 00".
    const Case cases[] = {
        {"string",
         [](TStream& s) {
             WriteSPZString(s, "k",
                            "\x8a"
                            "koln\xed"
                            " 1");
         },
         "\x8a"
         "koln\xed"
         " 1"},
        {"string with a line break", [](TStream& s) { WriteSPZString(s, "k", "a\r\nb"); }, "a\r\nb"},
        {"text", [](TStream& s) { WriteSPZText(s, "k", "CZ"); }, "CZ"},
        {"no text", [](TStream& s) { WriteSPZText(s, "k", nullptr); }, ""},
        {"true", [](TStream& s) { WriteSPZBool(s, "k", true); }, "True"},
        {"false", [](TStream& s) { WriteSPZBool(s, "k", false); }, "False"},
        {"byte", [](TStream& s) { WriteSPZByte(s, "k", 254); }, "254"},
        {"byte not given", [](TStream& s) { WriteSPZByte(s, "k", NaN_Byte); }, ""},
        {"word", [](TStream& s) { WriteSPZWord(s, "k", 65534); }, "65534"},
        {"word not given", [](TStream& s) { WriteSPZWord(s, "k", NaN_Word); }, ""},
        {"dword", [](TStream& s) { WriteSPZDword(s, "k", 2147483647u); }, "2147483647"},
        {"dword from 2^31: its signed reading", [](TStream& s) { WriteSPZDword(s, "k", 2147483648u); },
         "-2147483648"},
        {"dword not given", [](TStream& s) { WriteSPZDword(s, "k", NaN_Dword); }, ""},
        {"int8", [](TStream& s) { WriteSPZInt8(s, "k", -127); }, "-127"},
        {"int8 not given", [](TStream& s) { WriteSPZInt8(s, "k", NaN_Int8); }, ""},
        {"int16", [](TStream& s) { WriteSPZInt16(s, "k", -300); }, "-300"},
        {"int16 not given", [](TStream& s) { WriteSPZInt16(s, "k", NaN_Int16); }, ""},
        {"int32", [](TStream& s) { WriteSPZInt32(s, "k", 7); }, "7"},
        {"int32 not given", [](TStream& s) { WriteSPZInt32(s, "k", NaN_Int32); }, ""},
        {"double", [](TStream& s) { WriteSPZDouble(s, "k", 1234.5, 0); }, "1235"},
        {"half away from zero", [](TStream& s) { WriteSPZDouble(s, "k", -2.5, 0); }, "-3"},
        {"double with decimals: the user's separator", [](TStream& s) { WriteSPZDouble(s, "k", 0.125, 2); },
         "0,13"},
        {"carry through nines", [](TStream& s) { WriteSPZDouble(s, "k", 999.96, 1); }, "1000,0"},
        {"small value", [](TStream& s) { WriteSPZDouble(s, "k", 0.004, 2); }, "0,00"},
        {"small negative", [](TStream& s) { WriteSPZDouble(s, "k", -0.4, 0); }, "0"},
        {"large", [](TStream& s) { WriteSPZDouble(s, "k", 123456789012345678.0, 0); }, "123456789012345680"},
        {"double not given", [](TStream& s) { WriteSPZDouble(s, "k", std::nan(""), 0); }, ""},
        {"digits", [](TStream& s) { WriteSPZDigits(s, "k", "PSC 602 00"); }, "602"},
        {"no digits: the whole text", [](TStream& s) { WriteSPZDigits(s, "k", "nic"); }, "nic"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Written(c.write);
        // The whole line is compared, so a stray byte before or behind the value fails the case
        // too.
        EXPECT_EQ(bytes, Tag("k") + c.value + "\r\n") << c.what;
    }
    // A bare line is 22 bytes.
    EXPECT_EQ(Written([](TStream& s) { WriteSPZWord(s, "fd_podz_poc", NaN_Word); }).size(), 22u);
    // 1e19 is more than a signed 64-bit integer holds (about 9.2e18), and the text must then have
    // an exponent. Its exact digits are left open.
    const std::string big = VXToUtf8(SPZDoubleText(1e19, 0));
    EXPECT_NE(big.find('E'), std::string::npos) << big;
    testutils::ResetLocale();
    QLocale::setDefault(QLocale::c());
}

TEST(SPZFormat, RichTextRunsItsParagraphsTogetherAndIsCutAt1024) {
    // The program's hook gives the rich text's plain form; this one takes the stored text as it.
    SetXSDRichPlainText([](const TWPRtfStorage& r) { return TVXString(r.RtfText()); });
    // A null storage is a legal argument and gives an empty value.
    TWPRtfStorage* none = nullptr;
    EXPECT_EQ(Written([&](TStream& s) { WriteSPZRichText(s, "k", none); }), Tag("k") + "\r\n");
    TWPRtfStorage storage;
    const TWPRtfStorage* rtf = &storage;
    std::string plain = "Prvn\xed odstavec.\r\nDruh\xfd.";
    storage.SetRtfText(plain);
    EXPECT_EQ(Written([&](TStream& s) { WriteSPZRichText(s, "k", rtf); }),
              Tag("k") + "Prvn\xed odstavec.Druh\xfd.\r\n");
    // 1021 characters are the longest text that goes out whole.
    plain = std::string(1021, 'a');
    storage.SetRtfText(plain);
    EXPECT_EQ(Written([&](TStream& s) { WriteSPZRichText(s, "k", rtf); }), Tag("k") + plain + "\r\n");
    // One character more, and the text is cut to 1021 with three dots behind it, 1024 in all.
    storage.SetRtfText(std::string(1022, 'b'));
    EXPECT_EQ(Written([&](TStream& s) { WriteSPZRichText(s, "k", rtf); }),
              Tag("k") + std::string(1021, 'b') + "...\r\n");
    // Without a hook even a filled storage gives an empty value. The hook is shared by the whole
    // program, so this also leaves none behind for other tests.
    SetXSDRichPlainText(nullptr);
    EXPECT_EQ(Written([&](TStream& s) { WriteSPZRichText(s, "k", rtf); }), Tag("k") + "\r\n");
}

TEST(SPZFormat, TextHelpers) {
    struct Case {
        TVXString (*helper)(const TVXString&);
        std::string in, out;
    };
    // The upper-case helper works on Windows-1250 bytes and strips accents as well: the bytes 8A
    // 9D E1 become "STA". DF and D7 pass unchanged, while B5 turns into a plain U.
    const Case cases[] = {
        {&UpperAsciiText, "\x8a\x9d\xe1va 1/2", "STAVA 1/2"}, // Šťáva
        {&UpperAsciiText, "\xf8\xd8\xfc\xb3\xb5\xdf",
         "RRUL"
         "U"
         "\xdf"},                                                     // řŘüłµß
        {&UpperAsciiText, "\xe8\xec\xef\xf2\xf9\xfd\xbe", "CEDNUYL"}, // čěďňůýľ
        {&UpperAsciiText, "a-z 09 @\xd7", "A-Z 09 @\xd7"},
        {&RemoveBlanks, "602  00 ", "60200"},
        {&RemoveSlashes, "CZ//12\\\\34/", "CZ1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.helper(TVXString(c.in)).c_str()), c.out) << c.in;
}

// A stream that takes some bytes and then fails, as a full disc does.
class TFullStream : public TStream {
public:
    explicit TFullStream(int64_t room) : room_(room) {}
    int64_t Read(void*, int64_t) override { return 0; }
    // Takes what still fits and answers with that count, raising nothing itself. The exception the
    // test expects has to come from the code that compares the count.
    int64_t Write(const void*, int64_t count) override {
        const int64_t n = std::min(count, room_);
        room_ -= n;
        return n;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}

private:
    // Bytes that can still be taken; it falls to 0 and then each write answers 0.
    int64_t room_;
};

TEST(SPZFormat, AFailingWriteRaisesTheStreamError) {
    // The first line needs 20 + 1 + 2 = 23 bytes and fits. That leaves 2 bytes, so the second line
    // breaks off inside its tag.
    TFullStream full(25);
    WriteSPZText(full, "HD", "x");
    EXPECT_THROW(WriteSPZText(full, "fd_nem_typ", "BD"), EVXException);
}

} // namespace
