// The equipment store on real files: the versions of both files, damaged and newer files with
// their boxes, what a save writes and keeps, the description list's offers, and the typed texts'
// aging.

#include "EditorVybaveni.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXStreamIO.h"

#include <gtest/gtest.h>

#include <filesystem>

using testutils::ReadBytes;
using testutils::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A short description of one record, filled by position in braces, so the order of the fields
// matters. The defaults describe a text of the valuer's own that is valid for every decree.
struct Item {
    // Not stored in the record: File uses it to pick the list block, and a test that calls AddItem
    // has to pass it again.
    uint8_t category;
    uint8_t konstrukce;
    const char* text;
    // 0 is a maker's record, 1 the valuer's own, and 2 a typed text, which ages.
    uint8_t typ = 1;
    // One bit per decree, counted from decree 1 at bit 0, so decree 3 is 1u << 2.
    uint32_t mask = 0xFFFFFFFF;
    // Given to all 26 uses alike; a test that needs one use to differ changes that element
    // afterwards.
    uint8_t stav = 2;
};

// The caller gets a bare pointer to a new object: File deletes it after writing, and the tests
// hand it on to AddItem.
TVXDataClassObject* Record(const Item& i) {
    auto* r = new TVXDataClassObject(DC_EDITOR_ITEM());
    r->SetString("Nazev", Utf8ToVX(i.text));
    r->SetByte("Typ", i.typ);
    r->SetByte("Konstrukce", i.konstrukce);
    r->SetDword("Vyhlaska", i.mask);
    for (uint16_t u = 0; u < 26; ++u)
        r->SetByte("Stav.%", i.stav, u);
    return r;
}

// A file of the given version and header whose list blocks hold the items (lists 1 to `lists`).
std::string File(uint8_t version, std::initializer_list<Item> items, int lists = 6,
                 const char* header = "Editor vybaveni pro Tamvaronix") {
    TMemoryStream m;
    Write(&m, version);
    Write(&m, header);
    // The category of each block in file order. The sixth list is category 9, not 5, and `lists`
    // must not exceed these six.
    const uint8_t categories[6] = {0, 1, 2, 3, 4, 9};
    for (int l = 0; l < lists; ++l) {
        uint16_t count = 0;
        // The count has to precede the records, hence two passes over the items. An item whose
        // category has no block among the first `lists` is silently left out.
        for (const Item& i : items)
            count += i.category == categories[l];
        Write(&m, count);
        for (const Item& i : items)
            if (i.category == categories[l]) std::unique_ptr<TVXDataClassObject>(Record(i))->Write(&m);
    }
    return testutils::Bytes(m);
}

// Without its last bytes: the empty blocks of lists 2 to 6 and the end of the last record.
std::string Cut(const std::string& bytes, size_t n) {
    // Cutting 15 bytes from a file with items in category 0 only removes five empty blocks of two
    // bytes each and five bytes of the last record, so the record before it is still whole.
    return bytes.substr(0, bytes.size() - n);
}

// The texts in the store's own order, so comparisons with it check the order as well as the
// content.
std::vector<std::string> Texts(const TEditorVybaveni& store, uint8_t category) {
    std::vector<std::string> out;
    for (uint16_t i = 0; i < store.GetCount(category); ++i)
        out.push_back(VXToUtf8(store.GetItem(i, category)->GetString("Nazev")));
    return out;
}

// Gives each test new maker's and user's folders, a small valid maker's file and a recorder for
// the boxes. The store is not loaded yet, so a test can replace the files first or work on an
// empty store; the user's file is missing until a test writes it.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOptionsClasses();
        maker = testutils::MakeTempDir("program") + "/";
        user = testutils::MakeTempDir("user") + "/";
        store.MakerFolder = maker.c_str();
        store.UserFolder = user.c_str();
        WriteBytes(maker + "EVYB_OWN.DAT", File(4, {{0, 1, "pasy", 0}, {4, 2, "tvárnice", 0}}));
    }
    // The options outlive a test, so the limit that the aging test changes is put back here even
    // when that test ends early.
    void TearDown() override { GetOptions(OPT_PROGRAM)->SetByte("EV count", 10); }

    std::string maker, user;
    TEditorVybaveni store;
    testutils::MessageBoxRecorder boxes{1};
};

TEST_F(Store, BothFilesLoadByVersionAndTheMakersTypeIsForced) {
    // The maker's record written as a user's one still loads as the maker's.
    WriteBytes(maker + "EVYB_OWN.DAT", File(4, {{0, 1, "pasy", 1}, {9, 3, "kůlna", 0}}));
    WriteBytes(user + "EVYB_USR.DAT",
               File(4, {{0, 1, "vlastní", 1}, {0, 1, "napsané", 2}, {9, 3, "přístřešek"}}));
    store.Load();
    EXPECT_TRUE(boxes.Shown().empty());
    // The maker's records come first and the user's follow, each in file order; the indexes used
    // below rely on that.
    EXPECT_EQ(Texts(store, 0), (std::vector<std::string>{"pasy", "vlastní", "napsané"}));
    // Category 101 is answered from the same list as category 0.
    EXPECT_EQ(Texts(store, 101), Texts(store, 0));
    EXPECT_EQ(Texts(store, 9), (std::vector<std::string>{"kůlna", "přístřešek"}));
    EXPECT_EQ(store.GetItem(0, 0)->GetByte("Typ"), 0);
    EXPECT_EQ(store.GetItem(2, 0)->GetByte("Typ"), 2);
    // An unknown category counts as empty, and both it and an index past the end give a null item.
    EXPECT_EQ(store.GetCount(7), 0);
    EXPECT_EQ(store.GetItem(0, 7), nullptr);
    EXPECT_EQ(store.GetItem(3, 0), nullptr);

    // Version 2 holds the first four lists only; its last bytes are not a fifth block.
    TEditorVybaveni v2;
    // A second store, so that the records loaded above cannot hide what the version 2 files yield.
    v2.MakerFolder = maker.c_str();
    v2.UserFolder = user.c_str();
    // Four lists are categories 0 to 3. The single byte after them is too short even for a count,
    // so an attempt to read a fifth block would fail and show a box.
    WriteBytes(maker + "EVYB_OWN.DAT", File(2, {{0, 1, "pasy", 0}, {3, 1, "chata", 0}}, 4) + "\x01");
    WriteBytes(user + "EVYB_USR.DAT", File(2, {{2, 2, "cihly"}}, 4));
    v2.Load();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Texts(v2, 3), std::vector<std::string>{"chata"});
    EXPECT_EQ(Texts(v2, 2), std::vector<std::string>{"cihly"});
    EXPECT_EQ(v2.GetCount(4) + v2.GetCount(9), 0);
}

TEST_F(Store, DamagedOrNewerFilesEndWithTheirBoxAndKeepWhatWasRead) {
    const std::string title = "Chyba při načítání souboru:";
    const std::string failed = "Soubory editoru vybavení se nepodařilo korektně načíst.";
    // Each case produces exactly one box. With both files missing it is the maker's box, so a
    // missing user's file is silent. A bad user's file does not cost the maker's records, and a
    // file cut short keeps the records read before the break.
    const struct {
        const char* what;
        std::string makerFile; // empty: missing
        std::string userFile;  // empty: missing
        std::string text;      // of the one box; empty: none
        std::vector<std::string> buildings;
    } cases[] = {
        {"missing maker's file", "", "", failed, {}},
        {"newer maker's file", File(5, {{0, 1, "pasy", 0}}), "", failed, {}},
        {"maker's header", File(4, {{0, 1, "pasy", 0}}, 6, "Editor vybaveni pro Tamvaronik"), "", failed, {}},
        {"maker's file cut short",
         Cut(File(4, {{0, 1, "pasy", 0}, {0, 2, "zdivo", 0}}), 15),
         "",
         failed,
         {"pasy"}},
        {"newer user's file",
         File(4, {{0, 1, "pasy", 0}}),
         File(5, {{0, 1, "vlastní"}}),
         "Chyba ...",
         {"pasy"}},
        {"user's header",
         File(4, {{0, 1, "pasy", 0}}),
         File(4, {{0, 1, "vlastní"}}, 6, "Editor"),
         "Chyba ...",
         {"pasy"}},
        {"user's count beyond its bytes",
         File(4, {{0, 1, "pasy", 0}}),
         File(4, {{0, 1, "vlastní"}}).substr(0, 37) + "\xFF\xFF",
         "Chyba ...",
         {"pasy"}},
    };
    for (const auto& c : cases) {
        // Removes what the previous case and SetUp left; without this, a case with an empty string
        // would not test a missing file.
        fs::remove(maker + "EVYB_OWN.DAT");
        fs::remove(user + "EVYB_USR.DAT");
        if (!c.makerFile.empty()) WriteBytes(maker + "EVYB_OWN.DAT", c.makerFile);
        if (!c.userFile.empty()) WriteBytes(user + "EVYB_USR.DAT", c.userFile);
        TEditorVybaveni s;
        s.MakerFolder = maker.c_str();
        s.UserFolder = user.c_str();
        const size_t before = boxes.Shown().size();
        s.Load();
        // The recorder keeps the boxes of all cases, so the number is compared with the one before
        // the load. The check is an ASSERT because back() needs at least one box.
        ASSERT_EQ(boxes.Shown().size(), before + 1) << c.what;
        EXPECT_EQ(boxes.Shown().back().text, c.text) << c.what;
        EXPECT_EQ(boxes.Shown().back().title, title) << c.what;
        EXPECT_EQ(Texts(s, 0), c.buildings) << c.what;
    }
}

TEST_F(Store, SaveWritesTheValuersRecordsOnlyAndKeepsAnUnreadFile) {
    const std::string ownBefore = ReadBytes(maker + "EVYB_OWN.DAT");
    const std::string newer = File(5, {{0, 1, "z budoucí verze"}});
    // Version 5 is refused by the load, so the save must treat this file as unread and keep it;
    // the ".ERR" file written next shows that an existing older copy is replaced.
    WriteBytes(user + "EVYB_USR.DAT", newer);
    WriteBytes(user + "EVYB_USR.ERR", "older");
    store.Load();
    StoreVybaveniItem(&store, "napsané"_vx, 4, 2);
    // The category is passed again because the record itself does not carry it.
    store.AddItem(Record({9, 1, "vlastní", 1}), 9);
    store.Save();
    EXPECT_EQ(ReadBytes(maker + "EVYB_OWN.DAT"), ownBefore);
    EXPECT_EQ(ReadBytes(user + "EVYB_USR.ERR"), newer);

    TEditorVybaveni again;
    again.MakerFolder = maker.c_str();
    again.UserFolder = user.c_str();
    again.Load();
    // The first text comes from the maker's file and the second from the saved user's file, which
    // makes the typed record index 1.
    EXPECT_EQ(Texts(again, 4), (std::vector<std::string>{"tvárnice", "napsané"}));
    EXPECT_EQ(again.GetItem(1, 4)->GetByte("Typ"), 2);
    EXPECT_EQ(Texts(again, 9), std::vector<std::string>{"vlastní"});
    const std::string saved = ReadBytes(user + "EVYB_USR.DAT");
    // The version byte, then the header's length 0x1E = 30 in four bytes, lowest first, then 30
    // characters: 35 bytes in all. The literal needs its explicit length because it contains zero
    // bytes.
    EXPECT_EQ(saved.substr(0, 35), std::string("\x04\x1E\0\0\0", 5) + "Editor vybaveni pro Tamvaronix");
    EXPECT_EQ(saved.find("pasy"), std::string::npos);

    // A file that was read is replaced without a copy; a folder that cannot take the file raises
    // and leaves the old one whole.
    again.Save();
    // This store did read the user's file, so the earlier copy stays as it was, and writing the
    // same records gives the same bytes.
    EXPECT_EQ(ReadBytes(user + "EVYB_USR.ERR"), newer);
    EXPECT_EQ(ReadBytes(user + "EVYB_USR.DAT"), saved);
    // A save that cannot keep the unread file aside raises and leaves that file whole.
    WriteBytes(user + "EVYB_USR.DAT", newer);
    fs::remove(user + "EVYB_USR.ERR");
    // A folder with content in the place of the ".ERR" file can be neither deleted as a file nor
    // replaced by a rename, which forces the failure.
    fs::create_directories(user + "EVYB_USR.ERR/obsah");
    TEditorVybaveni blocked;
    blocked.MakerFolder = maker.c_str();
    blocked.UserFolder = user.c_str();
    blocked.Load();
    EXPECT_THROW(blocked.Save(), EVXException);
    EXPECT_EQ(ReadBytes(user + "EVYB_USR.DAT"), newer);
    fs::remove_all(user + "EVYB_USR.ERR");
}

TEST_F(Store, OffersByDecreeClassAndOrigin) {
    // The store is not loaded here, so the lists hold just these records, in the order of adding.
    store.AddItem(Record({0, 2, "maker P", 0, 0xFFFFFFFF, 1}), 0);
    store.AddItem(Record({0, 2, "shared", 0, 0xFFFFFFFF, 1}), 0);
    store.AddItem(Record({0, 2, "decree 3 only", 1, 1u << 2, 4}), 0);
    store.AddItem(Record({0, 2, "decree 13 only", 1, 1u << 12, 8}), 0);
    store.AddItem(Record({0, 2, "no class", 1, 1u, 0}), 0);
    // The same text as the maker's record above but with another class. Only one "shared" is
    // offered, with kind 3 from this record and not kind 0 from the maker's.
    store.AddItem(Record({0, 2, "shared", 1, 0xFFFFFFFF, 8}), 0);
    store.AddItem(Record({0, 3, "other element", 1}), 0);
    StoreVybaveniItem(&store, "typed"_vx, 0, 2);
    store.GetItem(0, 0)->SetByte("Stav.%", 4, 5); // "maker P" is "N" for use 5 only
    const struct {
        uint8_t decree;
        uint32_t use;
        // The kind follows from the class for the use: 1 gives 0, 4 gives 2, 8 gives 3, and no
        // class gives 1. A typed text is offered with kind 8.
        std::vector<std::pair<std::string, uint16_t>> offers;
    } cases[] = {
        {3, 0, {{"maker P", 0}, {"decree 3 only", 2}, {"shared", 3}, {"typed", 8}}},
        {3, 5, {{"maker P", 2}, {"decree 3 only", 2}, {"shared", 3}, {"typed", 8}}},
        {13, 0, {{"maker P", 0}, {"decree 13 only", 3}, {"shared", 3}, {"typed", 8}}},
        // Codes outside 1 to 13, the bank flag among them, take bit 0.
        {14, 0, {{"maker P", 0}, {"no class", 1}, {"shared", 3}, {"typed", 8}}},
        {0x83, 0, {{"maker P", 0}, {"no class", 1}, {"shared", 3}, {"typed", 8}}},
        {1, 0, {{"maker P", 0}, {"no class", 1}, {"shared", 3}, {"typed", 8}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, uint16_t>> got;
        // Asks for element 2, so "other element" with element 3 must not appear, and uses category
        // 101 to reach the records added under category 0.
        for (const VybaveniOffer& o : VybaveniOffers(&store, c.decree, 101, 2, c.use))
            got.emplace_back(VXToUtf8(o.text), o.kind);
        EXPECT_EQ(got, c.offers) << int(c.decree) << "/" << c.use;
    }
    EXPECT_TRUE(VybaveniOffers(&store, 3, 7, 2, 0).empty());
}

TEST_F(Store, TypedTextsAgeUnderTheirLimit) {
    // The limit holds for each element of a category separately. With a limit of 3 and five texts,
    // t0 and t1 are dropped; a limit of 0 still keeps the newest text.
    const struct {
        uint8_t evCount;
        int typed;
        std::vector<std::string> kept;
    } cases[] = {
        {0, 3, {"t2"}},
        {3, 5, {"t2", "t3", "t4"}},
        {10, 11, {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"}},
    };
    for (const auto& c : cases) {
        GetOptions(OPT_PROGRAM)->SetByte("EV count", c.evCount);
        TEditorVybaveni s;
        s.AddItem(Record({0, 1, "own"}), 0);
        for (int i = 0; i < c.typed; ++i) {
            StoreVybaveniItem(&s, Utf8ToVX(("t" + std::to_string(i)).c_str()), 0, 1);
            // Typed texts of another element are added in between, to show that they do not push
            // out those of element 1.
            StoreVybaveniItem(&s, Utf8ToVX(("other " + std::to_string(i)).c_str()), 0, 2);
        }
        std::vector<std::string> kept;
        for (const std::string& t : Texts(s, 0))
            if (t[0] == 't') kept.push_back(t);
        EXPECT_EQ(kept, c.kept) << int(c.evCount);
        // The valuer's own record is the oldest in the list and still survives, since only typed
        // texts are subject to the limit.
        EXPECT_EQ(Texts(s, 0)[0], "own");
    }
    GetOptions(OPT_PROGRAM)->SetByte("EV count", 10);
    TEditorVybaveni s;
    s.AddItem(Record({0, 1, "own"}), 0);
    // None of these three calls adds to the list: the text exists already, is empty, or belongs to
    // an unknown category.
    StoreVybaveniItem(&s, "own"_vx, 0, 1);
    StoreVybaveniItem(&s, TVXString(), 0, 1);
    StoreVybaveniItem(&s, "x"_vx, 5, 1);
    EXPECT_EQ(s.GetCount(0), 1);
    const std::string longText(130, 'a');
    StoreVybaveniItem(&s, Utf8ToVX(longText.c_str()), 0, 1);
    // A typed text is cut to 125 characters when stored.
    EXPECT_EQ(VXToUtf8(s.GetItem(1, 0)->GetString("Nazev")), longText.substr(0, 125));
    EXPECT_EQ(s.GetItem(1, 0)->GetByte("Stav.%", 3), 0);
    // The repeated long text must be recognised by its shortened form; compared in full length, it
    // would be added a second time.
    StoreVybaveniItem(&s, Utf8ToVX(longText.c_str()), 0, 1);
    EXPECT_EQ(s.GetCount(0), 2);

    // Choosing a typed text again makes it the newest; the others age and stop at 255.
    StoreVybaveniItem(&s, "b"_vx, 0, 1);
    StoreVybaveniItem(&s, "c"_vx, 0, 1);
    TVXDataObject* a = s.GetItem(1, 0);
    TVXDataObject* b = s.GetItem(2, 0);
    // Storing "b" and then "c" aged this text once each; "b" stands at 1 and "c" at 0.
    EXPECT_EQ(a->GetByte("Counter"), 2);
    b->SetByte("Counter", 255);
    UpdateVybaveniCounter(&s, a->GetString("Nazev"), 0, 1);
    EXPECT_EQ(a->GetByte("Counter"), 0);
    // The counter is one byte, so one more step from 255 would wrap to 0 and make the oldest text
    // look like the newest.
    EXPECT_EQ(b->GetByte("Counter"), 255);
    EXPECT_EQ(s.GetItem(3, 0)->GetByte("Counter"), 1);
    UpdateVybaveniCounter(&s, "own"_vx, 0, 1); // the valuer's own text has no age
    // Had the call aged the typed texts, this counter would now be 1.
    EXPECT_EQ(a->GetByte("Counter"), 0);
    EXPECT_EQ(s.GetCount(0), 4);
}

#ifdef TRX_SAMPLE_EVYB
TEST_F(Store, TheSampleMakersFileLoads) {
    // SetUp has already written a maker's file, and copy_file would fail on an existing target
    // without the overwrite option.
    fs::copy_file(TRX_SAMPLE_EVYB, maker + "EVYB_OWN.DAT", fs::copy_options::overwrite_existing);
    store.Load();
    EXPECT_TRUE(boxes.Shown().empty());
    // An empty list would make GetItem return null, so the test has to stop here before the item
    // is used.
    ASSERT_GT(store.GetCount(0), 0);
    EXPECT_EQ(store.GetItem(0, 0)->GetByte("Typ"), 0);
    EXPECT_GT(store.GetCount(9), 0);
}
#endif

} // namespace
