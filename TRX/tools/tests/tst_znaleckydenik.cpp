// The expert's journal on real files: numbering, files not read whole and failed saves, the
// display texts, the filter, and the recording of a saved appraisal with the three answers.

#include "Options.h"
#include "RecordTables.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "ZnaleckyDenik.h"

#include <gtest/gtest.h>

#include <filesystem>

using testutils::ReadBytes;
using testutils::WriteBytes;
namespace fs = std::filesystem;

namespace {

std::string U8(const TVXString& s) {
    return VXToUtf8(s);
}

// The appraisal's own record as far as the journal reads it.
TVXDataClass* ReviewClass() {
    // The record class is built once, on the first call, and shared by every later one. The
    // callback gives each new record its two address sub-records, so the tests can fill
    // "Objednatel" at once.
    static TVXOwnedDataClass dc("DC_T_REVIEW",
                                TVXRowTable()
                                    .Add("Číslo odhadu", dtString)
                                    .Add("Metodika", dtDword)
                                    .Add("Objednatel", dtDataObject, DC_ADRESA())
                                    .Add("Nemovitost", dtDataObject, DC_ADRESA())
                                    .Add("Předmět ocenění", dtString)
                                    .Add("ZD updated", dtBool),
                                [](TVXDataObject* r) {
                                    r->CreateDataObject("Objednatel");
                                    r->CreateDataObject("Nemovitost");
                                });
    return dc.Get();
}

// Writes only the items listed and leaves the others as they are, which lets a later call change a
// single item, such as the street, of an address already filled.
void SetAddress(TVXDataObject* a, std::initializer_list<std::pair<const char*, const char*>> items) {
    for (const auto& [item, value] : items)
        a->SetString(item, Utf8ToVX(value));
}

// The raw pointer goes straight to AddObjednatel; the tests never delete it.
TVXDataObject* NewClient(std::initializer_list<std::pair<const char*, const char*>> items) {
    auto* r = new TVXDataClassObject(DC_OBJEDNATEL());
    SetAddress(r->GetDataObject("Objednatel"), items);
    return r;
}

// The date is passed as text, so an entry can also carry an empty or unreadable one.
TVXDataObject* NewEntry(const char* number, uint32_t metodika, const char* done) {
    auto* r = new TVXDataClassObject(DC_DENIK());
    r->SetString(ZDItem("Číslo odhadu"), Utf8ToVX(number));
    r->SetDword("Metodika", metodika);
    r->SetString(ZDItem("Datum provedení"), Utf8ToVX(done));
    return r;
}

// Reads the filtered list as it stands and does not filter by itself: after a change of the filter
// options ApplyFilter has to run first.
std::vector<std::string> Filtered(const TZnaleckyDenik& zd) {
    std::vector<std::string> out;
    TVXList* list = zd.GetData()->GetList(ZDItem("Deník filtered"));
    for (uint16_t i = 0; i < list->Count(); ++i)
        out.push_back(U8(dynamic_cast<TVXDataObject*>(list->GetItem(i))->GetString(ZDItem("Číslo odhadu"))));
    return out;
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        testutils::UseCzechLocale();
        RegisterOptionsClasses();
        RegisterSharedRecordClasses();
        // The options tree outlives a single test, so the section is reset here and again in
        // TearDown; otherwise a filter or an answer set by one test would steer the next.
        ResetOptionsSection(GetOptions(OPT_TREE), OPT_ZD);
        denik = U8(TZnaleckyDenik::FilePath("denik.dat"));
        klienti = U8(TZnaleckyDenik::FilePath("objednatele.dat"));
        fs::create_directories(fs::path(denik).parent_path());
        // The ".err" copies go too, as a leftover one would falsify the checks of what was kept.
        // Removing a file that does not exist is no error.
        for (const std::string& f : {denik, klienti, Err(denik), Err(klienti)})
            fs::remove(f);
        // The current year is pinned, so the filter "this year" gives the same rows whenever the
        // tests run.
        TZnaleckyDenik::CurrentYearHook() = [] { return 2009; };
    }
    void TearDown() override {
        TZnaleckyDenik::CurrentYearHook() = nullptr;
        TZnaleckyDenik::DetailDialogHook() = nullptr;
        SetMessageBoxHook(nullptr);
        ResetOptionsSection(GetOptions(OPT_TREE), OPT_ZD);
        testutils::ResetLocale();
    }
    // Replaces the last three characters, "denik.dat" becoming "denik.err"; the name must
    // therefore end in a three-letter extension.
    static std::string Err(const std::string& dat) { return dat.substr(0, dat.size() - 3) + "err"; }
    TVXDataObject* Filtr() { return GetOptions(OPT_ZD)->GetDataObject("Filtr"); }
    // Answers every box with `answer` and keeps what was asked.
    void Answer(int answer) {
        // The hook holds a pointer to the fixture, so TearDown has to clear it before the fixture
        // is gone. The box flags are ignored; title and text are kept as "title: text".
        SetMessageBoxHook([this, answer](const TVXString& text, const TVXString& title, uint32_t) {
            asked.push_back(U8(title) + ": " + U8(text));
            return answer;
        });
    }
    std::string denik, klienti;
    std::vector<std::string> asked;
};

// No save is called here: the inner blocks end the journal's life, and the files are read only
// after that.
TEST_F(Journal, NumbersPersistAndOnlyChangesAreWritten) {
    {
        TZnaleckyDenik zd;
        zd.AddObjednatel(NewClient({{"Prijmeni", "Novák"}}));
        zd.AddObjednatel(NewClient({{"Prijmeni", "Dvořák"}}));
        zd.RemoveObjednatel(0);
        zd.AddDenik(NewEntry("1/2009", 0x81, "3.4.2009"));
        // Client 0 was removed, yet the remaining one keeps number 1. Numbers stay with their
        // records and do not follow the position in the list.
        EXPECT_EQ(zd.GetObjednatel(0)->GetDword("ID"), 1u);
        EXPECT_EQ(zd.GetDenik(0)->GetDword("ID"), 0u);
    }
    const std::string d = ReadBytes(denik), k = ReadBytes(klienti);
    // A text is stored as a four-byte length, low byte first, and its characters in one byte each:
    // 0x1F is 31, so the header takes 4 + 31 = 35 bytes. The explicit size 4 is needed because the
    // literal contains zeros.
    EXPECT_EQ(k.substr(0, 35),
              std::string("\x1F\0\0\0", 4) + Utf8ToVX("Databáze objednatelů Tamvaronix").c_str());
    // The next number to give follows the header. It is 2 after two additions, although only one
    // client is left.
    EXPECT_EQ(k.substr(35, 4), std::string("\x02\0\0\0", 4));
    // The same form with 0x19, that is 25 characters, makes a header of 29 bytes; the next test
    // cuts the file at that offset.
    EXPECT_EQ(d.substr(0, 29), std::string("\x19\0\0\0", 4) + Utf8ToVX("Znalecký deník Tamvaronix").c_str());
    {
        TZnaleckyDenik zd;
        ASSERT_EQ(zd.ObjednatelCount(), 1);
        EXPECT_EQ(U8(zd.GetObjednatel(0)->GetDataObject("Objednatel")->GetString("Prijmeni")), "Dvořák");
        zd.AddObjednatel(NewClient({{"Prijmeni", "Svoboda"}}));
        // The new client sits at position 1 but gets number 2, taken from the stored counter and
        // not from the count of clients.
        EXPECT_EQ(zd.GetObjednatel(1)->GetDword("ID"), 2u);
        EXPECT_TRUE(zd.ClientsChanged());
        EXPECT_FALSE(zd.JournalChanged());
        // Deleting the file while the journal is open makes a needless write visible, since the
        // file would reappear when the block ends.
        fs::remove(denik); // not changed: not written again
    }
    EXPECT_FALSE(fs::exists(denik));
    EXPECT_NE(ReadBytes(klienti), k);
}

TEST_F(Journal, AFileNotReadWholeIsKeptBeforeItIsReplaced) {
    {
        TZnaleckyDenik zd;
        zd.AddDenik(NewEntry("1", 0, ""));
        zd.AddDenik(NewEntry("2", 0, ""));
        zd.AddObjednatel(NewClient({{"Prijmeni", "Novák"}}));
    }
    const std::string good = ReadBytes(denik);
    // Each case damages a good file in another place. The first swaps the 29 header bytes for a
    // text of five characters, the second loses the last 20 bytes, and the third keeps 33 bytes
    // and puts a list start after them that promises more than follows. A list cut short yields no
    // entries at all, not just the complete ones.
    const struct {
        const char* what;
        std::string bytes;
        uint16_t entries;
    } cases[] = {
        {"other header", std::string("\x05\0\0\0Jiny!", 9) + good.substr(29), 0},
        {"short list", good.substr(0, good.size() - 20), 0},
        {"count beyond the bytes", good.substr(0, 33) + std::string("\0\xFF\xFF", 3), 0},
    };
    for (const auto& c : cases) {
        WriteBytes(denik, c.bytes);
        // The copy of the previous case must go, or the comparison below could be met by the wrong
        // bytes.
        fs::remove(Err(denik));
        {
            TZnaleckyDenik zd;
            EXPECT_EQ(zd.DenikCount(), c.entries) << c.what;
            // The clients' file is intact and is read in full whatever state the journal file is
            // in.
            EXPECT_EQ(zd.ObjednatelCount(), 1) << c.what;
            zd.AddDenik(NewEntry("nový", 0, ""));
        }
        // The copy has to match the damaged file byte for byte, though the journal itself has been
        // replaced by one with the new entry.
        EXPECT_EQ(ReadBytes(Err(denik)), c.bytes) << c.what;
        TZnaleckyDenik again;
        ASSERT_EQ(again.DenikCount(), c.entries + 1) << c.what;
        EXPECT_EQ(U8(again.GetDenik(c.entries)->GetString(ZDItem("Číslo odhadu"))), "nový");
    }
    // A save that cannot replace the file (here: its copy cannot be made, as a folder stands in
    // the way) names the file and leaves the old one whole.
    const std::string damaged = good.substr(0, good.size() - 20);
    WriteBytes(denik, damaged);
    fs::remove(Err(denik));
    // The folder gets a subfolder because a folder that is not empty resists a plain remove.
    fs::create_directories(Err(denik) + "/obsah");
    {
        // The recorder has to outlive the inner block, since the failed save is reported when the
        // journal goes out of scope.
        testutils::MessageBoxRecorder boxes;
        {
            TZnaleckyDenik zd;
            zd.AddDenik(NewEntry("ztracený", 0, ""));
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find("denik.dat se nepodařilo uložit"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(denik), damaged);
    // The folder must be cleared with its content here: the plain fs::remove in SetUp throws on a
    // folder that is not empty.
    fs::remove_all(Err(denik));
}

TEST_F(Journal, DisplayTexts) {
    // Name, street and town are joined with ", " even when one is empty, hence "Jan Novák, ,
    // Brno", while a missing company leaves no gap. A "CO" without a "CP" is not shown. The
    // comparison is exact: the empty address gives ", ," for the client but ", " with its final
    // space for the property.
    const struct {
        std::initializer_list<std::pair<const char*, const char*>> address;
        const char* client;
        const char* property;
    } cases[] = {
        {{{"Osloveni", "Pan"},
          {"Titul pred", "Ing."},
          {"Jmeno", "Jan"},
          {"Prijmeni", "Novák"},
          {"Titul za", "CSc."},
          {"Spolecnost", "Stavby s.r.o."},
          {"Ulice", "Dlouhá"},
          {"CP", "12"},
          {"CO", "3a"},
          {"PSC", "110 00"},
          {"Mesto", "Praha"}},
         "Pan Ing. Jan Novák CSc., Stavby s.r.o., Dlouhá 12/3a, 110 00 Praha",
         "Dlouhá 12/3a, 110 00 Praha"},
        {{{"Jmeno", "Jan"}, {"Prijmeni", "Novák"}, {"CO", "3"}, {"Mesto", "Brno"}},
         "Jan Novák, , Brno",
         ", Brno"},
        {{}, ", ,", ", "},
    };
    TZnaleckyDenik zd;
    for (const auto& c : cases) {
        TVXDataObject* e = NewEntry("x", 0, "");
        SetAddress(e->GetDataObject("Objednatel"), c.address);
        SetAddress(e->GetDataObject("Nemovitost"), c.address);
        e->SetBool("Vytisknuto", true);
        e->SetBool(ZDItem("Zálohováno"), true);
        // The entry is still read through this pointer after the add, so it has to stay alive in
        // the journal.
        zd.AddDenik(e);
        EXPECT_EQ(U8(e->GetString("Objednatel string")), c.client);
        EXPECT_EQ(U8(e->GetString("Nemovitost string")), c.property);
        // Each of the two flags set above gives one letter, with a space between them; methodology
        // 0 has an empty text.
        EXPECT_EQ(U8(e->GetString("Stav")), "V Z");
        EXPECT_EQ(U8(e->GetString("Metodika string")), "");
    }
}

TEST_F(Journal, FilterByYearRangeAndMethodology) {
    TZnaleckyDenik zd;
    // The entries cover both methodology groups: a, c and e have the bit 0x80 set, b and d do not.
    // Entry c has no date and d has one that cannot be read.
    zd.AddDenik(NewEntry("a", 0x81, "3.4.2009"));
    zd.AddDenik(NewEntry("b", 0x01, "15.6.2008"));
    zd.AddDenik(NewEntry("c", 0x83, ""));
    zd.AddDenik(NewEntry("d", 0x02, "kdysi"));
    zd.AddDenik(NewEntry("e", 0x85, "31.12.2009"));
    // Date mode 0 takes everything, 1 the pinned year 2009 and 2 the range. An empty or unreadable
    // bound leaves its side open, so "nikdy" to "zítra" lists a, b and e. Entries without a
    // readable date drop out as soon as mode 1 or 2 is on.
    const struct {
        uint8_t date;
        const char *from, *to;
        uint8_t methods;
        std::vector<std::string> listed;
    } cases[] = {
        {0, "", "", 0, {"a", "b", "c", "d", "e"}},
        {1, "", "", 0, {"a", "e"}},
        {2, "1.1.2009", "30.6.2009", 0, {"a"}},
        {2, "1.6.2008", "", 0, {"a", "b", "e"}},
        {2, "", "1.1.2009", 0, {"b"}},
        {2, "nikdy", "zítra", 0, {"a", "b", "e"}},
        {0, "", "", 1, {"a", "c", "e"}},
        {0, "", "", 2, {"b", "d"}},
        {1, "", "", 2, {}},
    };
    for (const auto& c : cases) {
        Filtr()->SetByte(ZDItem("Datum vyhotovení"), c.date);
        Filtr()->SetString("Datum od", Utf8ToVX(c.from));
        Filtr()->SetString("Datum do", Utf8ToVX(c.to));
        Filtr()->SetByte("Metodiky", c.methods);
        zd.ApplyFilter();
        // The bytes are cast to int because a stream would print them as characters.
        EXPECT_EQ(Filtered(zd), c.listed) << int(c.date) << c.from << c.to << int(c.methods);
    }
    // Rows of the filtered list lead to their own entries, also after a removal.
    Filtr()->SetByte(ZDItem("Datum vyhotovení"), 1);
    Filtr()->SetByte("Metodiky", 0);
    zd.ApplyFilter();
    // The rows are a and e, so row 1 leads to e at position 4 of the whole journal.
    EXPECT_EQ(zd.FilteredToDenik(1), 4);
    zd.RemoveDenik(static_cast<uint16_t>(zd.FilteredToDenik(0)));
    // Removing a refreshes the filtered list without another ApplyFilter. Entry e moves from
    // position 4 to 3, and a row past the end gives -1.
    EXPECT_EQ(Filtered(zd), std::vector<std::string>{"e"});
    EXPECT_EQ(zd.FilteredToDenik(0), 3);
    EXPECT_EQ(zd.FilteredToDenik(1), -1);
}

TEST_F(Journal, RecordingASavedAppraisalAsksAsTheOptionsSay) {
    TVXDataClassObject review(ReviewClass());
    review.SetString(ZDItem("Číslo odhadu"), "12/2009"_vx);
    review.SetDword("Metodika", 0x81);
    TVXDataObject* client = review.GetDataObject("Objednatel");
    SetAddress(client, {{"Jmeno", "Jan"}, {"Prijmeni", "Novák"}, {"Mesto", "Praha"}, {"Ulice", "Dlouhá"}});
    TVXDataObject* options = GetOptions(OPT_ZD);
    const std::string addClient =
        "Dotaz: Zadaný objednatel není v databázi objednatelů. Chcete ho do databáze přidat?";
    const std::string addEntry = "Dotaz: Přidat odhad do znaleckého deníku?";

    // "No" to both questions, then "Yes".
    TZnaleckyDenik zd;
    // With the options just reset, both a new client and a new entry are asked about, the client
    // first.
    Answer(IDNO);
    zd.UpdateFromPosudek(&review, options);
    EXPECT_EQ(asked, (std::vector<std::string>{addClient, addEntry}));
    EXPECT_EQ(zd.ObjednatelCount() + zd.DenikCount(), 0);
    asked.clear();
    Answer(IDYES);
    bool dialogShown = false;
    // The dialog sees an entry already filled from the appraisal; returning true keeps it.
    TZnaleckyDenik::DetailDialogHook() = [&](TVXDataObject* entry) {
        dialogShown = true;
        return U8(entry->GetString(ZDItem("Číslo odhadu"))) == "12/2009";
    };
    zd.UpdateFromPosudek(&review, options);
    EXPECT_TRUE(dialogShown);
    ASSERT_EQ(zd.ObjednatelCount(), 1);
    ASSERT_EQ(zd.DenikCount(), 1);
    // Without a house number the space after the street remains, hence "Dlouhá , Praha".
    EXPECT_EQ(U8(zd.GetDenik(0)->GetString("Objednatel string")), "Jan Novák, Dlouhá , Praha");

    // The same client in another street: asked with the stored client's description; the answer
    // goes into the stored client, whose number stays.
    asked.clear();
    SetAddress(client, {{"Ulice", "Krátká"}});
    review.SetString(ZDItem("Předmět ocenění"), "rodinný dům"_vx);
    // Value 2 acts without asking, so the question about the client is the only one expected
    // below.
    options->SetByte("Akce_znamy_odhad", 2);
    zd.UpdateFromPosudek(&review, options);
    EXPECT_EQ(asked, std::vector<std::string>{"Dotaz: V databázi byl nalezen podobný objednatel (Jan Novák, "
                                              "Dlouhá , Praha). Chcete záznam v databázi aktualizovat?"});
    EXPECT_EQ(U8(zd.GetObjednatel(0)->GetDataObject("Objednatel")->GetString("Ulice")), "Krátká");
    EXPECT_EQ(zd.GetObjednatel(0)->GetDword("ID"), 0u);
    // Number 12/2009 is already in the journal, so its entry is updated and no second one is
    // added.
    ASSERT_EQ(zd.DenikCount(), 1);
    EXPECT_EQ(U8(zd.GetDenik(0)->GetString(ZDItem("Předmět ocenění"))), "rodinný dům");

    // A client differing only in the telephone is the same; option 0 adds nothing; the dialog's
    // "Zrušit" drops the entry.
    asked.clear();
    client->SetString("Telefon", "123"_vx);
    review.SetString(ZDItem("Číslo odhadu"), "13/2009"_vx);
    options->SetByte("Akce_novy_odhad", 2);
    TZnaleckyDenik::DetailDialogHook() = [](TVXDataObject*) { return false; };
    zd.UpdateFromPosudek(&review, options);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(zd.DenikCount(), 1);
    // The hook still returns false, but with the automatic dialog off it is not consulted, so
    // 13/2009 is added this time.
    options->SetBool("Denik_detail_automaticky", false);
    SetAddress(client, {{"Jmeno", "Petr"}});
    options->SetByte("Akce_novy_objednatel", 0);
    zd.UpdateFromPosudek(&review, options);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(zd.DenikCount(), 2);
    EXPECT_EQ(zd.ObjednatelCount(), 1);
}

TEST_F(Journal, RecordReviewInJournalUsesATemporaryJournalOnce) {
    TVXDataClassObject review(ReviewClass());
    review.SetString(ZDItem("Číslo odhadu"), "7"_vx);
    TVXDataObject* options = GetOptions(OPT_ZD);
    // With all four actions at 0 nothing is recorded, and the appraisal must not be marked as
    // recorded either.
    for (const char* a :
         {"Akce_novy_objednatel", "Akce_zmeneny_objednatel", "Akce_novy_odhad", "Akce_znamy_odhad"})
        options->SetByte(a, 0);
    RecordReviewInJournal(&review);
    EXPECT_FALSE(review.GetBool("ZD updated"));
    options->SetByte("Akce_novy_odhad", 2);
    options->SetBool("Denik_detail_automaticky", false);
    RecordReviewInJournal(&review);
    EXPECT_TRUE(review.GetBool("ZD updated"));
    {
        // A fresh journal reads the file, which proves that the call above has already saved its
        // own.
        TZnaleckyDenik zd;
        EXPECT_EQ(zd.DenikCount(), 1);
    }
    // Repeating the call for a marked appraisal must leave the single entry alone.
    RecordReviewInJournal(&review);
    TZnaleckyDenik zd;
    EXPECT_EQ(zd.DenikCount(), 1);
}

} // namespace
