// The options tree and its file "Options.dat".

#include "ModelRegistration.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "ProtectedText.h"
#include "RtfStorage.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testutils::ReadBytes;
using testutils::WriteBytes;

// Item names are matched in their 8-bit form, while the source holds them as UTF-8, so a name such
// as "Pohlaví" is converted before it is passed on. The static vector keeps the bytes after the
// return. Callers here use the pointer before they ask for another one.
const char* Cz(const char* utf8) {
    static std::vector<std::string> texts;
    texts.push_back(AnsiString(Utf8ToVX(utf8)));
    return texts.back().c_str();
}

std::string Native(const TVXString& path) {
    return NativePath(path);
}

// Distinct colours per system index, so that every slot shows where it came from.
uint32_t TestSystemColor(int index) {
    // Index 13 (COLOR_HIGHLIGHT), for example, gives 0x0010000D. The base also keeps these values
    // apart from the 0x00200000 ones that the colour test stores as its own scheme, so a slot
    // filled from the wrong source shows at once.
    return 0x00100000u + static_cast<uint32_t>(index);
}

// Each test starts without an options tree and with an empty data folder. GetOptions then supplies
// a tree of defaults, so a test can set items and save them without calling LoadOptions first.
// Tests that check the file free the tree before they load, otherwise they would only read back
// their own memory.
class OptionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        InitGlobals();
    }
    void SetUp() override {
        // The switch is put back before the folder is asked for, because GetDataDir follows it.
        // The reset test leaves it on, and without this line the next test would clear and use the
        // per-user folder instead.
        SetCurrentUser(false);
        FreeOptions();
        std::filesystem::remove_all(Native(GetDataDir()));
        // SaveOptions does not make a missing folder but raises, so the emptied one has to be
        // created again here.
        std::filesystem::create_directories(Native(GetDataDir()));
    }
    void TearDown() override {
        FreeOptions();
        // The colour test installs its own provider; taking it out here keeps later tests from
        // getting those made-up colours.
        SetSysColorProvider(nullptr);
    }
    static std::string OptionsFile() { return Native(GetOptionsPath()); }
    // The tree written as an earlier release wrote it: straight, with the password as it stands.
    static std::string StreamOf(TVXDataObject* record) {
        // Going round SaveOptions also lets a test write what SaveOptions would not: a record of
        // another class, or a tree built from an older layout.
        TMemoryStream m;
        record->Write(&m);
        return testutils::Bytes(m);
    }
};

TEST_F(OptionsTest, MissingFileLeavesTheDefaults) {
    ASSERT_FALSE(std::filesystem::exists(OptionsFile()));
    LoadOptions();
    EXPECT_FALSE(std::filesystem::exists(OptionsFile())) << "loading writes nothing";

    struct Number {
        int8_t section;
        const char* item; // UTF-8
        double expected;
    };
    // All expected values are held as double so that items of every numeric type fit one table.
    // The item's real type is asked for below and is not part of the table.
    const Number numbers[] = {
        {OPT_PROGRAM, "Interval AS", 5.0},
        {OPT_PROGRAM, "EV count", 10},
        {OPT_PROGRAM, "DPI", 150},
        {OPT_PROGRAM, "Kvalita JPEG", 50},
        {OPT_PROGRAM, "Kvalita PDF", 2},
        {OPT_PROGRAM, "Running mode", 0},
        {OPT_PROGRAM, "Format stranky", 2},
        {OPT_PROGRAM, "Auto save", 1},
        {OPT_PROGRAM, "Show version", 0},
        {OPT_KOMUNIKACE, "SMTP port", 25},
        {OPT_KOMUNIKACE, "SMTP pouzit auth", 0},
        {OPT_COUNT, "Zaokr V", 0.01},
        {OPT_COUNT, "Zaokr R", 10.0},
        {OPT_COUNT, "Koeficient trh", 0.7},
        {OPT_COUNT, "Koeficient inflace", 1.0},
        {OPT_COUNT, "Dotace orná", 35270.0},
        {OPT_COUNT, "Dotace ostatní", 54096.0},
        {OPT_COUNT, "Is vypocet K4", 1},
        {OPT_PAGE, "Stranka LO", 2.0},
        {OPT_PAGE, "Stranka DO", 2.5},
        {OPT_PRINT, "Profil", 1},
        {OPT_PRINT, "Rek bez opot", 1},
        {OPT_PRINT, "Use CE font", 1},
        {OPT_PRINT, "Summa flats", 0},
        {OPT_ZD, "Akce_znamy_odhad", 1},
        {OPT_ZD, "Denik_detail_automaticky", 1},
        {OPT_ADRESAR, "Adresare version", 1},
        {OPT_ADRESAR, "Is multi save", 1},
        {OPT_COLOR, "Take widows colors", 1},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.item);
        TVXDataObject* section = GetOptions(n.section);
        ASSERT_NE(section, nullptr);
        const char* item = Cz(n.item);
        double value = NAN;
        // TestData tells how the item is stored, and the getter of that type reads it. An item
        // that is missing or not numeric ends in the default branch, where FAIL returns from the
        // whole test; a wrong value only records a failure and the loop goes on.
        switch (section->TestData(item)) {
        case dtBool:
            value = section->GetBool(item);
            break;
        case dtByte:
            value = section->GetByte(item);
            break;
        case dtWord:
            value = section->GetWord(item);
            break;
        case dtDword:
            value = section->GetDword(item);
            break;
        case dtInt32:
            value = section->GetInt32(item);
            break;
        case dtDouble:
            value = section->GetDouble(item);
            break;
        default:
            FAIL() << "no such item";
        }
        EXPECT_DOUBLE_EQ(value, n.expected);
    }

    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    EXPECT_EQ(folders->GetString("Default name"), TVXString("Posudek"));
    EXPECT_EQ(folders->GetString("Adresar"), GetDefaultReportsDir());
    // In an item path "#n" picks one element of a repeated item, here element 14 of the folder
    // list.
    EXPECT_EQ(folders->GetString("Adresar multi save.#14"), GetDefaultReportsDir());
    EXPECT_EQ(folders->GetString("Adresar userdata"), GetDataDir());
    EXPECT_EQ(folders->GetString("Adresar URS"), GetExeDir());
    EXPECT_EQ(GetOptions(OPT_COJ)->GetString("Service"), TVXString("/soap/iprijemnaconnector.asmx"));
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetString("MRU List.#9").IsEmpty());

    // Nested records of the sections are there from the start.
    for (int8_t s : {OPT_USER, OPT_USER2}) {
        auto* znalec = dynamic_cast<TVXDataClassObject*>(GetOptions(s)->GetDataObject("Znalec"));
        ASSERT_NE(znalec, nullptr);
        EXPECT_EQ(znalec->GetDataClass(), DC_ADRESA());
    }
    // Both user sections have the same layout, but they must be separate records; if they were
    // shared, editing the second user would change the first.
    EXPECT_NE(GetOptions(OPT_USER), GetOptions(OPT_USER2));
    EXPECT_NE(GetOptions(OPT_ZD)->GetDataObject("Filtr"), nullptr);

    const TWPRtfStorage* footer = GetOptions(OPT_PAGE)->GetRichText("FooterAll");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->RtfText(), DefaultFooterAllRtf());
    // The parts pin down what the footer shows, whatever else its text holds: \qc centres the
    // line, \fs18 counts half points and so means 9 pt, and the field prints the page number
    // between two dashes.
    for (const char* part : {"\\qc", "\\fs18", "- {\\field{\\*\\fldinst{ PAGE }}", "} -\\par"})
        EXPECT_NE(footer->RtfText().find(part), std::string::npos) << part;
    EXPECT_EQ(GetOptions(OPT_PAGE)->GetRichText("FooterFirst")->RtfText(), DefaultFooterFirstRtf());

    // A number that names no section gives null and does not raise, so code that computes a
    // section number has to test the result.
    EXPECT_EQ(GetOptions(12), nullptr);
    EXPECT_EQ(GetOptions(-1), nullptr);
    EXPECT_EQ(GetOptions(OPT_TREE), GetOptions(0));
}

TEST_F(OptionsTest, EverySectionRoundTripsThroughTheFile) {
    TVXDataObject* o = nullptr;
    o = GetOptions(OPT_ADRESAR);
    // The "%" in the path stands for the index passed last. With 3 this sets the element that is
    // read back below as "#3".
    o->SetString("Adresar multi save.%", "/posudky/banka/", 3);
    o->SetBool("Is multi save", false);
    o = GetOptions(OPT_PROGRAM);
    // Where the defaults test lists an item, the value set here differs from it: 1.25 against 5
    // here, -7 against 1 for "Profil", 587 against 25 for the port. A section that was not read
    // back therefore cannot pass by falling back to its default.
    o->SetDouble("Interval AS", 1.25);
    o->SetString("MRU List.%", "/posudky/Dům.pos"_vx, 0);
    o->SetByte("Vzhled", 1);
    o = GetOptions(OPT_PAGE);
    o->SetDouble("Stranka PO", 1.5);
    TWPRtfStorage header;
    // The escape \'e8 writes one code page byte in plain ASCII. The text must come back exactly as
    // it was set, with the escape neither decoded nor rewritten.
    header.SetRtfText("{\\rtf1 Hlavi\\'e8ka\\par}");
    o->SetRichText("HeaderAll", &header);
    GetOptions(OPT_PRINT)->SetInt32("Profil", -7);
    o = GetOptions(OPT_USER);
    o->SetString("Vypracoval", "Ing. Jan Novák"_vx);
    o->SetString("Znalec.Mesto", "Brno");
    o->SetByte(Cz("Pohlaví"), 2);
    GetOptions(OPT_USER2)->SetBool("Enable", true);
    GetOptions(OPT_COUNT)->SetDouble("Kapitalizace", 6.5);
    o = GetOptions(OPT_COLOR);
    o->SetBool("Take widows colors", false);
    o->SetDword("ColorItem.#11", 0x00ABCDEF);
    o = GetOptions(OPT_COJ);
    o->SetString("Technik", "Petr");
    o->SetBool("External", true);
    o = GetOptions(OPT_ZD);
    o->SetByte("Akce_novy_odhad", 3);
    o->SetString("Filtr.Datum od", "1.1.2008");
    o = GetOptions(OPT_KOMUNIKACE);
    o->SetWord("SMTP port", 587);
    o->SetString("SMTP server", "smtp.example.cz");

    SaveOptions();
    const std::string first = ReadBytes(OptionsFile());
    // The record stream of the tree: its class name leads.
    ASSERT_GT(first.size(), 14u);
    // The name is preceded by its length in four bytes, low byte first: 0x0A is 10, and 4 + 10
    // gives the 14 bytes compared. The explicit length in the std::string constructor is needed
    // because the text would otherwise end at its first zero byte.
    EXPECT_EQ(first.substr(0, 14), std::string("\x0A\0\0\0DC_OPTIONS", 14));

    // The tree is dropped first so that the values checked below can only come from the file.
    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptions(OPT_ADRESAR)->GetString("Adresar multi save.#3"), TVXString("/posudky/banka/"));
    EXPECT_FALSE(GetOptions(OPT_ADRESAR)->GetBool("Is multi save"));
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 1.25);
    EXPECT_EQ(GetOptions(OPT_PROGRAM)->GetString("MRU List.#0"), "/posudky/Dům.pos"_vx);
    EXPECT_EQ(GetOptions(OPT_PROGRAM)->GetByte("Vzhled"), 1);
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PAGE)->GetDouble("Stranka PO"), 1.5);
    EXPECT_EQ(GetOptions(OPT_PAGE)->GetRichText("HeaderAll")->RtfText(), header.RtfText());
    EXPECT_EQ(GetOptions(OPT_PAGE)->GetRichText("FooterAll")->RtfText(), DefaultFooterAllRtf());
    EXPECT_EQ(GetOptions(OPT_PRINT)->GetInt32("Profil"), -7);
    EXPECT_EQ(GetOptions(OPT_USER)->GetString("Vypracoval"), "Ing. Jan Novák"_vx);
    EXPECT_EQ(GetOptions(OPT_USER)->GetString("Znalec.Mesto"), TVXString("Brno"));
    EXPECT_EQ(GetOptions(OPT_USER)->GetByte(Cz("Pohlaví")), 2);
    EXPECT_TRUE(GetOptions(OPT_USER2)->GetBool("Enable"));
    EXPECT_FALSE(GetOptions(OPT_USER)->GetBool("Enable"));
    EXPECT_DOUBLE_EQ(GetOptions(OPT_COUNT)->GetDouble("Kapitalizace"), 6.5);
    EXPECT_FALSE(GetOptions(OPT_COLOR)->GetBool("Take widows colors"));
    EXPECT_EQ(GetOptions(OPT_COLOR)->GetDword("ColorItem.#11"), 0x00ABCDEFu);
    EXPECT_EQ(GetOptions(OPT_COJ)->GetString("Technik"), TVXString("Petr"));
    EXPECT_FALSE(GetOptions(OPT_COJ)->GetBool("External")) << "kept in memory only";
    EXPECT_EQ(GetOptions(OPT_ZD)->GetByte("Akce_novy_odhad"), 3);
    EXPECT_EQ(GetOptions(OPT_ZD)->GetString("Filtr.Datum od"), TVXString("1.1.2008"));
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetWord("SMTP port"), 587);
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP server"), TVXString("smtp.example.cz"));

    // What was read is written back unchanged.
    SaveOptions();
    // "External" was true when the first file was written and is false now. Equal bytes therefore
    // also show that this item leaves no trace in the file.
    EXPECT_EQ(ReadBytes(OptionsFile()), first);
}

TEST_F(OptionsTest, PasswordIsStoredProtectedAndAnOlderClearOneIsTakenOver) {
    const TVXString password = "Tajné heslo 42"_vx;
    // The password contains a letter outside ASCII, so the file is searched for its 8-bit form. A
    // UTF-8 text would not match even if the password stood there in clear.
    const std::string clearBytes = AnsiString(password);

    // An earlier release wrote the password as it stood.
    GetOptions(OPT_KOMUNIKACE)->SetString("SMTP heslo", password);
    WriteBytes(OptionsFile(), StreamOf(GetOptions(OPT_TREE)));
    // This proves that the search finds a clear password when there is one. Without it, the "not
    // found" after SaveOptions could pass merely because the wrong bytes were looked for.
    ASSERT_NE(ReadBytes(OptionsFile()).find(clearBytes), std::string::npos);
    FreeOptions();

    LoadOptions();
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP heslo"), password);
    // Saving has to protect a form made for the file and leave the tree's own value alone, since
    // the program goes on using the password after a save.
    SaveOptions();
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP heslo"), password)
        << "the run keeps the clear value";
    const std::string stored = ReadBytes(OptionsFile());
    EXPECT_EQ(stored.find(clearBytes), std::string::npos);
    EXPECT_NE(stored.find(platform::kProtectedMarker), std::string::npos);

    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP heslo"), password);

    // A protected form that cannot be opened here (another user's key) is dropped, not shown.
    std::filesystem::remove(platform::ProtectionKeyPath());
    FreeOptions();
    // The load must not raise here: losing the key costs the user the password, which then reads
    // as empty, but not the start of the program.
    LoadOptions();
    EXPECT_TRUE(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP heslo").IsEmpty());
}

TEST_F(OptionsTest, CadastreSettingsReloadAndItsPasswordIsStoredProtected) {
    // The password begins and ends with a blank on purpose, so trimming anywhere on the way to the
    // file and back would show. The certificate path has letters outside ASCII for the same kind
    // of check on an ordinary item.
    const std::pair<const char*, TVXString> items[] = {
        {"KN sluzba", "https://katastr.example:8443"}, {"KN uzivatel", "znalec"_vx},
        {"KN heslo", " Heslo ke katastru 7 "_vx},      {"KN CA", "/etc/katastr/autority.pem"},
        {"KN nahlizeni", "https://nahlizeni.example"}, {"KN certifikat", "/home/znalec/Podpis ěš.p12"_vx},
    };
    for (const auto& [item, value] : items)
        GetOptions(OPT_KOMUNIKACE)->SetString(item, value);
    // A second password in the same section shows that each is protected and restored on its own,
    // without the two being mixed up.
    GetOptions(OPT_KOMUNIKACE)->SetString("SMTP heslo", "Jiné heslo"_vx);
    SaveOptions();
    const std::string stored = ReadBytes(OptionsFile());
    // The search leaves out the outer blanks and the number, so even a part of the password in
    // clear would be found. This text is pure ASCII and needs no conversion, unlike the one
    // searched for next.
    EXPECT_EQ(stored.find("Heslo ke katastru"), std::string::npos);
    EXPECT_EQ(stored.find(AnsiString("Jiné heslo"_vx)), std::string::npos);
    EXPECT_NE(stored.find("https://katastr.example:8443"), std::string::npos) << "the address is no secret";
    for (const auto& [item, value] : items)
        EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString(item), value) << "the run keeps " << item;

    FreeOptions();
    LoadOptions();
    for (const auto& [item, value] : items)
        EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString(item), value) << item;
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetString("SMTP heslo"), "Jiné heslo"_vx);
}

TEST_F(OptionsTest, AFileThatCannotBeReadRaisesAndLeavesTheTree) {
    // The file gets 9.0 and the tree in memory then 3.0. A failed load that had already put
    // something of the file into the live tree would show 9.0 or the default 5.0 instead of 3.0.
    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 9.0);
    SaveOptions();
    const std::string good = ReadBytes(OptionsFile());
    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 3.0);

    // The cuts fall where one part of the header meets the next: 0 is an empty file, 4 ends the
    // length of the name, 14 ends the name and 16 the two-byte version. The last one loses a
    // single byte. An empty file raises, whereas a missing one gives the defaults.
    std::vector<size_t> cuts = {0, 1, 4, 13, 14, 16, good.size() - 1};
    // The rest of the file is sampled at 17, 106, 195 and so on, because trying each length would
    // cost a full load apiece.
    for (size_t cut = 17; cut < good.size(); cut += 89)
        cuts.push_back(cut);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        WriteBytes(OptionsFile(), good.substr(0, cut));
        EXPECT_THROW(LoadOptions(), EVXException);
        EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 3.0);
    }

    // A newer version of the tree's class.
    std::string newer = good;
    // Byte 14 follows the 4 bytes of length and the 10 of the name, so it is the low byte of the
    // version. Setting it to 1 makes the file newer than the class that reads it, with the rest
    // unchanged.
    newer[14] = 1;
    WriteBytes(OptionsFile(), newer);
    try {
        LoadOptions();
        FAIL() << "a newer file was read";
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), "Načítaný soubor je uložen novější verzí programu"_vx);
    }

    // A record of another class is no options file.
    TVXDataClassObject address(DC_ADRESA());
    WriteBytes(OptionsFile(), StreamOf(&address));
    try {
        LoadOptions();
        FAIL() << "another record was taken for the options";
    } catch (const EVXException& e) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "begins with" test. Only the beginning of the message is fixed here; what follows it is
        // left open.
        EXPECT_EQ(AnsiString(e.Message()).rfind(AnsiString("Chybný formát souboru voleb "_vx), 0), 0u);
    }
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 3.0);
}

TEST_F(OptionsTest, AnOlderTreeWithoutSomeSectionsGetsThemWithDefaults) {
    // A tree class of the same name that knew only two sections.
    DataItem rows[] = {
        {"Program", dtDataObject, OptionsSectionClass(OPT_PROGRAM), 0, 0, 1, nullptr},
        {"Page", dtDataObject, OptionsSectionClass(OPT_PAGE), 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // The class has the name of the real tree, which is what the stream leads with, so the loader
    // takes the file for an options tree. The two sections use the current section classes; only
    // the outer list of sections is shorter.
    TVXDataClass older("DC_OPTIONS", 0, rows, 0, nullptr, nullptr, false);
    TVXDataClassObject tree(&older);
    // A record of DC_OPTIONS() has its sections from the start, as the reset test relies on. This
    // hand-made class gets them explicitly before items inside them are set.
    tree.CreateDataObject("Program");
    tree.CreateDataObject("Page");
    tree.SetDouble("Program.Interval AS", 2.0);
    tree.SetDouble("Page.Stranka HO", 0.0); // a margin of 0 goes back to its default
    // NaN is a case apart from 0, since it compares unequal to any number, itself included. It
    // must come back as 2.0, the default of this margin.
    tree.SetDouble("Page.Stranka LO", NAN);
    WriteBytes(OptionsFile(), StreamOf(&tree));

    LoadOptions();
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 2.0);
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PAGE)->GetDouble("Stranka HO"), 2.5);
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PAGE)->GetDouble("Stranka LO"), 2.0);
    // The loop counts on the section numbers from OPT_ADRESAR to OPT_ZD having no gaps. The cast
    // to int makes the message show a number, as an int8_t would be printed as a character.
    for (int8_t s = OPT_ADRESAR; s <= OPT_ZD; ++s)
        EXPECT_NE(GetOptions(s), nullptr) << int(s);
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetWord("SMTP port"), 25);
}

TEST_F(OptionsTest, ColourSlotsComeFromTheSystemOrFromTheStoredElements) {
    // The provider must be in place before the load, because the slots checked next are filled
    // from it. The default "Take widows colors" of 1 selects this source.
    SetSysColorProvider(&TestSystemColor);
    const std::vector<std::pair<int, std::vector<int>>> slots = {
        {COLOR_HIGHLIGHT, {0, 9, 23}},    {COLOR_HIGHLIGHTTEXT, {4, 11, 26}},
        {COLOR_WINDOW, {1, 8, 2}},        {COLOR_WINDOWTEXT, {5, 10, 25, 6, 7, 27}},
        {COLOR_BTNFACE, {3, 22, 24, 16}}, {COLOR_BTNTEXT, {20}},
        {COLOR_INACTIVECAPTION, {29}},    {COLOR_INACTIVECAPTIONTEXT, {32}},
    };
    LoadOptions();
    for (const auto& [system, targets] : slots)
        for (int slot : targets)
            EXPECT_EQ(*Globals->ColorSlot(slot), TestSystemColor(system)) << "slot " << slot;

    // The stored scheme: element 9 red, the others as stored.
    TVXDataObject* color = GetOptions(OPT_COLOR);
    color->SetBool("Take widows colors", false);
    // Element i gets 0x00200000 + i, so a slot's value names the element it was copied from:
    // 0x00200006 in slot 22 means element 6.
    for (uint16_t i = 0; i < 12; ++i)
        color->SetDword("ColorItem.%", 0x00200000u + i, i);
    color->SetDword("ColorItem.#9", 0x000000FF);
    SaveOptions();
    FreeOptions();
    LoadOptions();
    // The same slots are covered as above, but grouped differently. Slot 2 shares the window
    // colour with 1 and 8 in the system case, yet has element 4 to itself here. Element 9 is
    // missing from the list because it was set to red and is checked in slot 20.
    const std::vector<std::pair<int, std::vector<int>>> elements = {
        {0, {0, 9, 23}},  {1, {4, 11, 26}}, {2, {1, 8}}, {3, {5, 10, 25}}, {4, {2}},   {5, {6}},
        {6, {3, 22, 24}}, {7, {7, 27}},     {8, {16}},   {10, {29}},       {11, {32}},
    };
    for (const auto& [element, targets] : elements)
        for (int slot : targets)
            EXPECT_EQ(*Globals->ColorSlot(slot), 0x00200000u + element) << "slot " << slot;
    EXPECT_EQ(*Globals->ColorSlot(20), 0x000000FFu);
}

TEST_F(OptionsTest, ResetPutsSectionsBackToTheirDefaults) {
    TVXDataClassObject copy(DC_OPTIONS());
    copy.SetWord("Komunikace.SMTP port", 465);
    copy.SetDouble("Program.Interval AS", 7.0);
    copy.SetString("User.Vypracoval", "Novák"_vx);
    copy.SetString("User.Znalec.Jmeno", "Jan");
    copy.SetString("Adresar.Adresar", "/jinde/");

    // Only the section named by the number may change, so the values set in the others are checked
    // afterwards.
    ResetOptionsSection(&copy, OPT_KOMUNIKACE);
    EXPECT_EQ(copy.GetWord("Komunikace.SMTP port"), 25);
    EXPECT_DOUBLE_EQ(copy.GetDouble("Program.Interval AS"), 7.0);
    EXPECT_EQ(copy.GetString("User.Vypracoval"), "Novák"_vx);

    ResetOptionsSection(&copy, 12); // no such section: nothing changes
    EXPECT_DOUBLE_EQ(copy.GetDouble("Program.Interval AS"), 7.0);

    // Resetting the folders puts those of the current per-user switch.
    SetCurrentUser(true);
    // OPT_TREE stands for the whole tree: every section set above goes back, including the record
    // nested inside "User". The switch is set before the call because the default folders are
    // worked out during the reset.
    ResetOptionsSection(&copy, OPT_TREE);
    EXPECT_DOUBLE_EQ(copy.GetDouble("Program.Interval AS"), 5.0);
    EXPECT_TRUE(copy.GetString("User.Vypracoval").IsEmpty());
    EXPECT_TRUE(copy.GetString("User.Znalec.Jmeno").IsEmpty());
    EXPECT_EQ(copy.GetString("Adresar.Adresar"), GetDefaultReportsDir());
    EXPECT_EQ(copy.GetString("Adresar.Adresar userdata"), GetDataDir());
    // This confirms that the switch really moved the data folder. Otherwise the folder checks
    // above would pass even if the reset ignored it.
    EXPECT_NE(AnsiString(GetDataDir()).find("/folders/appdata/"), std::string::npos);
    // The tree of the program is not the copy.
    EXPECT_EQ(GetOptions(OPT_KOMUNIKACE)->GetWord("SMTP port"), 25);
}

TEST_F(OptionsTest, ActiveUserIsTheSecondOnlyWhenBothAskForIt) {
    TVXDataObject* user = GetOptions(OPT_USER);
    TVXDataObject* second = GetOptions(OPT_USER2);
    DataItem rows[] = {
        {"SecondaryUser", dtBool, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // A class with this single item is enough for the function, so the test does not need a full
    // appraisal record.
    TVXDataClass reviewClass("TEST_REVIEW", 0, rows, 0, nullptr, nullptr, false);
    struct Case {
        bool enable, secondary;
        TVXDataObject* expected;
    };
    for (const Case& c : {Case{false, false, user}, Case{true, false, user}, Case{false, true, user},
                          Case{true, true, second}}) {
        TVXDataClassObject review(&reviewClass);
        second->SetBool("Enable", c.enable);
        review.SetBool("SecondaryUser", c.secondary);
        EXPECT_EQ(GetActiveUserOptions(&review), c.expected) << c.enable << c.secondary;
    }
    // The last case left "Enable" true, so the result here depends on the missing record alone:
    // without one, the first user is taken.
    EXPECT_EQ(GetActiveUserOptions(nullptr), user);
}

TEST_F(OptionsTest, SavingWritesANewFileAndRenamesItOverTheOld) {
    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 8.0);
    SaveOptions();
    const std::string old = ReadBytes(OptionsFile());
    // On POSIX systems an open handle stays with the old file when another is renamed over it. Had
    // SaveOptions rewritten the file in place, this handle would read the new bytes further down.
    std::ifstream held(OptionsFile(), std::ios::binary); // the old file, as a reader still has it open

    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 4.0);
    SaveOptions();
    const std::string fresh = ReadBytes(OptionsFile());
    EXPECT_NE(fresh, old);
    std::string seen((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, old) << "the old file was replaced, not written over";
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Native(GetDataDir()))) {
        ++files;
        EXPECT_EQ(e.path().filename(), "Options.dat");
    }
    EXPECT_EQ(files, 1u) << "nothing left beside it";

    // The file is found whatever the case of its name on disk, and saved over in place.
    const std::string lower = Native(GetDataDir()) + "options.DAT";
    // On a file system that tells upper from lower case, the exact name no longer exists after
    // this, so the load has to find the file by comparing names without case.
    std::filesystem::rename(OptionsFile(), lower);
    FreeOptions();
    LoadOptions();
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 4.0);
    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 6.0);
    SaveOptions();
    EXPECT_TRUE(std::filesystem::exists(lower));
    // Together with the check before it, a count of 1 rules out a second file under the usual
    // name. A default-constructed iterator marks the end of a folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Native(GetDataDir())),
                            std::filesystem::directory_iterator()),
              1);

    // A folder that does not exist: the save raises and creates nothing.
    GetOptions(OPT_ADRESAR)
        ->SetString("Adresar userdata", Utf8ToVX((testutils::SandboxDir() + "/chybi/").c_str()));
    // The place of the file follows the "Adresar userdata" item of the tree itself, so pointing
    // that item at a missing folder is enough to make the save fail.
    EXPECT_THROW(SaveOptions(), EVXException);
    EXPECT_FALSE(std::filesystem::exists(testutils::SandboxDir() + "/chybi"));
}

} // namespace

TEST_F(OptionsTest, MiningLawSwitchOfPrintIsKeptAndDefaultsToOffInAnOlderFile) {
    EXPECT_EQ(GetOptions(OPT_PRINT)->TestData("Use Horni zakon"), dtBool);
    EXPECT_FALSE(GetOptions(OPT_PRINT)->GetBool("Use Horni zakon"));
    GetOptions(OPT_PRINT)->SetBool("Use Horni zakon", true);
    SaveOptions();
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(GetOptions(OPT_PRINT)->GetBool("Use Horni zakon"));

    // A "Print" section written before the switch existed.
    DataItem printRows[] = {
        {"Profil", dtInt32, 0, 0, 0, 1, nullptr},
        {"Use CE font", dtBool, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // Here the section's own class is the older one, unlike the earlier test where whole sections
    // were missing. The names DC_PRINT and DC_OPTIONS are kept so that the loader recognises both
    // records.
    TVXDataClass olderPrint("DC_PRINT", 0, printRows, 0, nullptr, nullptr, false);
    DataItem rows[] = {
        {"Print", dtDataObject, &olderPrint, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    TVXDataClass older("DC_OPTIONS", 0, rows, 0, nullptr, nullptr, false);
    TVXDataClassObject tree(&older);
    tree.CreateDataObject("Print");
    // Both values differ from the defaults, 3 against 1 and false against true, to prove that what
    // the old section did hold is taken over and not reset along with the new item.
    tree.SetInt32("Print.Profil", 3);
    tree.SetBool("Print.Use CE font", false);
    WriteBytes(OptionsFile(), StreamOf(&tree));
    // The live tree still has the switch on from the first half. Dropping it makes sure that the
    // false found at the end is the default and not a remnant.
    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptions(OPT_PRINT)->GetInt32("Profil"), 3);
    EXPECT_FALSE(GetOptions(OPT_PRINT)->GetBool("Use CE font"));
    EXPECT_FALSE(GetOptions(OPT_PRINT)->GetBool("Use Horni zakon"));
}
