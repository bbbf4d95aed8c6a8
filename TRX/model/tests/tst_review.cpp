// The appraisal: its file (exact bytes, round trip, older files, hostile files), its methodology
// switch and its operations over catalogue data.

#include "CatalogueRegistry.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestMethodology.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testutils::Bytes;
using testutils::Hex;
using testutils::StreamOf;

// Exercises an appraisal against a small catalogue that is built before each test and dropped
// after it. The fixture fills an appraisal in memory and turns it into bytes, and the file tests
// compare those bytes, read them into a second appraisal, or first cut and patch them. A fault in
// the version or identifier must raise an exception, while a fault after them must leave the
// appraisal open read-only with one recorded message box. The remaining tests call the appraisal
// directly, and some hang hooks or descriptors on the catalogue entries, which the next rebuild
// replaces.
std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// A text is stored as a four-byte length followed by its characters, without a terminator.
// Text("TVXPart") is therefore 4 + 7 = 11 bytes.
std::string Text(const std::string& s) {
    return U32(static_cast<uint32_t>(s.size())) + s;
}
std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

class ReviewTest : public ::testing::Test {
protected:
    // The reader directory is set again for each test, because the test for older files points it
    // at an empty directory.
    void SetUp() override {
        t = BuildTestCatalogue();
        SetTam3KReaderDir(TRX_T3K_DIR);
    }
    // The appraisals local to a test are gone by now. They hold pointers to catalogue entries, so
    // the catalogue may only be cleared after them.
    void TearDown() override {
        SetTam3KReaderDir(TVXString());
        ClearTestCatalogue();
    }

    // Creates an object and puts it in the named list. The list keeps this very object, so callers
    // go on filling it through the returned pointer and the changes reach the written file.
    TVXObject* AddObject(TVXReview& review, TVXMSection* section, const char* name, uint32_t uid,
                         const char* bundle = "Objects") {
        auto* o = new TVXObject;
        o->Review = &review;
        o->Data.SetString("Name", Utf8ToVX(name));
        o->Data.SetDword("UID", uid);
        // The section gives the object its methods. GetMethod can be used on the result only after
        // this step.
        o->SetSection(section);
        review.GetObjects(bundle)->Insert(o);
        return o;
    }

    // An appraisal of methodology A with two parts and objects in both sections and in "ObjectsF".
    std::unique_ptr<TVXReview> MakeReview() {
        // The parts receive the ids 0 and 1 in the order of insertion, which leaves 2 as the next
        // id. The "Part index" values further down refer to these ids.
        auto review = std::make_unique<TVXReview>(t.a);
        review->ReviewData.SetString("Poznamka", "poznámka k odhadu"_vx);
        review->ReviewData.SetDouble("Pracovni", 5.0); // not persistent
        for (const char* name : {"Dům s garáží", "Zahrada"}) {
            auto* part = new TVXPart(review.get());
            part->Data.SetString("Název"_vx.c_str(), Utf8ToVX(name));
            review->Parts.Insert(part);
        }
        TVXObject* house = AddObject(*review, t.aObjekty, "Rodinný dům", 11);
        // The house is priced from both methods: 100 * 2000 = 200000 from the first and 5000 from
        // the second, 205000 together. The round trip test expects this sum.
        house->GetMethod(0)->Input.SetDouble("Plocha", 100.0);
        house->GetMethod(0)->Input.SetDouble("Cena m2", 2000.0);
        house->GetMethod(1)->Used = 1;
        house->GetMethod(1)->Input.SetDouble("Cena", 5000.0);
        house->Data.SetDword("Part index", 0);
        TVXObject* hall = AddObject(*review, t.aObjekty, "Sklad", 12);
        // A variant other than the one the house has, so that reading back must restore the choice
        // and not just a default.
        hall->GetMethod(0)->SetVariant(t.hala);
        TVXObject* land = AddObject(*review, t.aPozemky, "Zahrada", 13);
        land->GetMethod(0)->Input.SetDouble("Vymera", 500.0);
        land->Data.SetDword("Part index", 1);
        // The same section but another list: this object is not counted among the three in
        // "Objects", and a search by UID does not find it.
        AddObject(*review, t.aPozemky, "Mimo ocenění", 14, "ObjectsF");
        return review;
    }

    // Serialises in memory. Since the layout is deterministic, comparing two results compares all
    // persistent content of two appraisals.
    static std::string Written(const TVXReview& review) {
        TMemoryStream s;
        review.Write(&s);
        return Bytes(s);
    }

    // Pointers to the entries of the current catalogue. Tests compare by address with them and may
    // alter the entries, as SetUp fills this anew.
    TestCatalogue t;
};

TEST_F(ReviewTest, FileBeginsWithVersionIdentifierAndReviewRecord) {
    auto review = MakeReview();
    const std::string file = Written(*review);
    // Version byte 0, the methodology identifier, the class name of the first record and that
    // record's two-byte version: 1 + 13 + 17 + 2 = 33 bytes.
    const std::string lead =
        std::string(1, '\0') + Text("REV_TST_A") + Text("DC_TST_REVIEW") + std::string(2, '\0');
    ASSERT_GT(file.size(), lead.size());
    EXPECT_EQ(Hex(file.substr(0, lead.size())), Hex(lead));

    // Then the two records, the part counter and the part list, and nothing else.
    TMemoryStream rec, stat, parts;
    // Each piece is written on its own, so the expected file can be put together without repeating
    // the inner format of the records.
    review->ReviewData.Write(&rec);
    review->StaticData.Write(&stat);
    review->Parts.Write(&parts);
    // The class name and version of the record are not spelled out here, because the record writes
    // them itself. U32(2) is the id the next part would get.
    const std::string expected =
        std::string(1, '\0') + Text("REV_TST_A") + Bytes(rec) + Bytes(stat) + U32(2) + Bytes(parts);
    // Compared as a plain condition, so a failure does not print two binary strings.
    EXPECT_TRUE(file == expected);
    EXPECT_EQ(Hex(Bytes(parts).substr(0, 4)), "00 00 02 00");
    // Elements are preceded by their class name, which the reader uses to create them. It starts
    // after the four bytes of the list's head.
    EXPECT_EQ(Bytes(parts).substr(4, 11), Text("TVXPart"));
    // A field that is not persistent leaves no trace in the file, not even its name.
    EXPECT_EQ(file.find("Pracovni"), std::string::npos);
}

TEST_F(ReviewTest, ReadBackIsTheSameAppraisalAndWritesTheSameBytes) {
    auto review = MakeReview();
    const std::string file = Written(*review);
    TMemoryStream in = StreamOf(file);
    TVXReview back;
    // Collects the message boxes raised while it lives, so the test can check that a sound file
    // opens without one.
    testutils::MessageBoxRecorder boxes;
    back.Read(&in);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(back.ReadOnly);
    EXPECT_EQ(back.Methodology, t.a);
    // The counter must survive the file. If it restarted at 0, a part added later would share its
    // id with an existing one.
    EXPECT_EQ(back.NextPartId, 2u);
    EXPECT_EQ(back.ReviewData.GetString("Poznamka"), "poznámka k odhadu"_vx);
    EXPECT_EQ(back.ReviewData.GetDouble("Pracovni"), 0.0);
    EXPECT_EQ(back.StaticData.GetString("Nazev"), "A");
    EXPECT_EQ(back.GetPartName(1), "Zahrada"_vx);
    ASSERT_EQ(back.Parts.Count(), 2u);
    // Back pointers are not in the file; reading must aim them at the appraisal being filled.
    EXPECT_EQ(static_cast<TVXPart*>(back.Parts.GetItem(0))->Review, &back);

    ASSERT_EQ(back.GetObjects()->Count(), 3u);
    auto* house = static_cast<TVXObject*>(back.GetObjects()->GetItem(0));
    auto* hall = static_cast<TVXObject*>(back.GetObjects()->GetItem(1));
    auto* land = static_cast<TVXObject*>(back.GetObjects()->GetItem(2));
    EXPECT_EQ(house->Review, &back);
    EXPECT_EQ(house->Section, t.aObjekty);
    ASSERT_EQ(house->MethodCount(), 2u);
    EXPECT_EQ(house->GetMethod(0)->Review, &back);
    // The file holds identifiers such as "TstA_Ob". Equal addresses show that they were resolved
    // to the catalogue's own entries and not to copies.
    EXPECT_EQ(house->GetMethod(0)->MethodDesc, t.aOb);
    EXPECT_EQ(house->GetMethod(0)->Variant, t.budova);
    EXPECT_EQ(house->GetMethod(1)->Used, 1);
    EXPECT_DOUBLE_EQ(house->GetPrice(), 205000.0);
    EXPECT_EQ(hall->MethodCount(), 2u);
    EXPECT_EQ(hall->GetMethod(0)->Variant, t.hala);
    EXPECT_EQ(hall->Data.GetWord("Variant index"), 3);
    EXPECT_EQ(land->Section, t.aPozemky);
    EXPECT_EQ(land->GetMethod(0)->Input.GetDouble("Vymera"), 500.0);
    ASSERT_EQ(back.GetObjects("ObjectsF")->Count(), 1u);
    auto* outside = static_cast<TVXObject*>(back.GetObjects("ObjectsF")->GetItem(0));
    EXPECT_EQ(outside->Section, t.aPozemky);
    EXPECT_EQ(outside->Review, &back);

    // Writing again covers every persistent field that the checks above do not name.
    EXPECT_TRUE(Written(back) == file);
}

TEST_F(ReviewTest, SavedFileOpensAgainByteForByte) {
    const std::string dir = testutils::MakeTempDir("save");
    const TVXString path = FromNativePath(dir + "/posudek.pos");
    auto review = MakeReview();
    review->WriteToFile(path);
    // The second save finds a file already in place, which is what gives the backup its content.
    review->WriteToFile(path);
    EXPECT_TRUE(FileExist(FromNativePath(dir + "/posudek.bak")));
    const std::string file = testutils::ReadBytes(dir + "/posudek.pos");
    EXPECT_TRUE(file == Written(*review));
    // The source is destroyed first, so nothing in the reopened appraisal can lean on its objects.
    review.reset();

    TVXReview back;
    back.ReadFromFile(path);
    EXPECT_FALSE(back.ReadOnly);
    EXPECT_EQ(back.Methodology, t.a);
    EXPECT_TRUE(Written(back) == file);
    EXPECT_EQ(back.GetWindowCaption().Length() > 0, true);
}

// Faults before the methodology is known. There is nothing to show read-only yet, so each must end
// in an exception carrying the exact text.
TEST_F(ReviewTest, HeaderFaultsRaiseTheirMessages) {
    const struct {
        std::string bytes;
        const char* message;
    } rows[] = {
        {std::string(5, '\0'), "neexistující identifikátor metodiky"},
        {"\x01", "chybná verze třídy TVXReview"},
        {std::string(1, '\0') + Text("REV_NEZNAMA"), "neexistující identifikátor metodiky"},
        {std::string(1, '\0') + Text("rev_tst_a"), "neexistující identifikátor metodiky"},
    };
    for (const auto& r : rows) {
        testutils::MessageBoxRecorder boxes;
        TMemoryStream in = StreamOf(r.bytes);
        TVXReview review;
        try {
            review.Read(&in);
            // Reached only when Read throws nothing.
            ADD_FAILURE() << r.message;
        } catch (const EVXException& e) {
            EXPECT_EQ(Utf8(e.Message()), r.message);
        }
        // The exception is the only report; a box as well would tell the user twice.
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST_F(ReviewTest, TruncatedFileOpensReadOnlyAtEveryLength) {
    const std::string file = Written(*MakeReview());
    // Version byte, length of the identifier and the nine characters of "REV_TST_A": 14 bytes.
    // From this length on the methodology is known and the appraisal can be opened.
    const size_t header = 1 + 4 + 9;
    // The full length is left out, since a complete file opens normally.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        // A new recorder for each length, so exactly one box can be expected below.
        testutils::MessageBoxRecorder boxes;
        TMemoryStream in = StreamOf(file.substr(0, length));
        TVXReview review;
        if (length < header) {
            // Cut inside the version or the identifier: a clear error, nothing opened.
            try {
                review.Read(&in);
                ADD_FAILURE();
            } catch (const EVXException& e) {
                EXPECT_FALSE(e.Message().IsEmpty());
            }
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        ASSERT_NO_THROW(review.Read(&in));
        EXPECT_TRUE(review.ReadOnly);
        // Stops the test when there is no box, because the next line reads the first one.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // rfind with position 0 tests only whether the text begins with the prefix; the reason
        // after it depends on where the cut fell.
        EXPECT_EQ(boxes.Shown()[0].text.rfind("Soubor nelze načíst - ", 0), 0u) << boxes.Shown()[0].text;
        EXPECT_EQ(review.Methodology, t.a);
        // This holds even at length 14, where not one byte of the record was read: the record's
        // class comes from the methodology.
        EXPECT_EQ(review.ReviewData.GetDataClass(), t.reviewClass);
        // What was read is in a usable state.
        TVXConsistList list;
        // The results do not matter here. Checking and writing a half-read appraisal just has to
        // run through without touching anything unset.
        review.IsConsistent(list);
        (void)Written(review);
    }
}

TEST_F(ReviewTest, DamagedRecordsOpenReadOnlyWithTheReason) {
    const std::string file = Written(*MakeReview());
    // Offset of the first record's version: 14 bytes of header, then 4 + 13 for its class name,
    // which gives 31.
    const size_t recordVersion = 1 + 4 + 9 + 4 + 13;
    // Each replacement is as long as the text it replaces, so the stored lengths stay right and
    // only the meaning is damaged. A null reason means that just the common prefix of the message
    // is checked.
    const struct {
        std::string from, to;
        size_t at; // used when from is empty
        const char* reason;
    } rows[] = {
        {"", "\xFF\xFF", recordVersion, "Načítaný soubor je uložen novější verzí programu"},
        {"TstA_Ob", "TstX_Ob", 0, "neexistující identifikátor descriptoru metody [TstX_Ob]"},
        {"TstHala", "TstHalx", 0, "neexistující identifikátor varianty metody [TstHalx]"},
        {"TVXPart", "TVXPars", 0, nullptr},     // unknown class in the part list
        {"TVXPart", "TVXList", 0, nullptr},     // a known class that is no part
        {"TVXObject", "TVXReview", 0, nullptr}, // a document inside a list
        {"TVXMethod", "TVXMethox", 0, nullptr},
        {"TVXMethod", "TVXObject", 0, nullptr}, // an object among the methods
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.to);
        std::string broken = file;
        if (r.from.empty()) {
            broken.replace(r.at, r.to.size(), r.to);
        } else {
            // Only the first occurrence is patched; later elements of the same class stay intact.
            const size_t at = broken.find(r.from);
            ASSERT_NE(at, std::string::npos);
            broken.replace(at, r.to.size(), r.to);
        }
        testutils::MessageBoxRecorder boxes;
        TMemoryStream in = StreamOf(broken);
        TVXReview review;
        ASSERT_NO_THROW(review.Read(&in));
        EXPECT_TRUE(review.ReadOnly);
        EXPECT_EQ(review.Methodology, t.a);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (r.reason)
            EXPECT_EQ(boxes.Shown()[0].text, std::string("Soubor nelze načíst - ") + r.reason);
        else
            EXPECT_EQ(boxes.Shown()[0].text.rfind("Soubor nelze načíst - ", 0), 0u);
        // Other code casts list elements statically to their expected class, so an element of
        // another class must never remain in a list after a failed read.
        for (uint32_t i = 0; i < review.Parts.Count(); ++i)
            EXPECT_NE(dynamic_cast<TVXPart*>(review.Parts.GetItem(static_cast<uint16_t>(i))), nullptr);
        TVXList* objects = review.GetObjects();
        // The list may be missing altogether when reading stopped before the objects, hence the
        // test for null.
        for (uint32_t i = 0; objects && i < objects->Count(); ++i)
            EXPECT_NE(dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i))), nullptr);
    }
}

TEST_F(ReviewTest, ObjectThatCannotBeRebuiltKeepsItsMethods) {
    // Written before the catalogue is changed, so the file itself is sound and only relinking its
    // objects can fail.
    const std::string file = Written(*MakeReview());
    // The catalogue now offers a descriptor whose only group has no variant in the objects' section.
    auto* grouped = new TVXMethodDesc("TstPrazdny", "Nic", nullptr);
    grouped->Items.push_back(new TVXMethodDescItem(0, t.decree));
    // Added to the objects' section only. Objects in the other section must not be affected.
    t.aObjekty->MethodDescs.push_back(grouped);
    testutils::MessageBoxRecorder boxes;
    TMemoryStream in = StreamOf(file);
    TVXReview review;
    ASSERT_NO_THROW(review.Read(&in));
    EXPECT_TRUE(review.ReadOnly);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Soubor nelze načíst - nelze provést nastavení descriptoru, protože nexistuje žádná varianta");
    auto* house = static_cast<TVXObject*>(review.GetObjects()->GetItem(0));
    // The link to the section is dropped but its identifier stays in the data, as do the methods.
    // That is why the appraisal can still be written without loss.
    EXPECT_EQ(house->Section, nullptr);
    EXPECT_EQ(house->MethodCount(), 2u);
    EXPECT_EQ(house->Data.GetString("Section id"), "ObjektyA");
    auto* land = static_cast<TVXObject*>(review.GetObjects()->GetItem(2));
    EXPECT_EQ(land->Section, t.aPozemky); // the others are relinked all the same
    EXPECT_TRUE(Written(review) == file);
}

TEST_F(ReviewTest, OlderProgramFilesGoThroughTheReader) {
    const std::string file = Written(*MakeReview());
    {
        testutils::MessageBoxRecorder boxes;
        // A leading 'P' where version 0 would stand sends the stream through the reader library.
        // What it returns is then read like an ordinary file.
        TMemoryStream in = StreamOf("PT3K" + file);
        TVXReview review;
        review.Read(&in);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Otevíráte původní soubor z programu TAM3000.\nPro jeho zachování je "
                  "nutné jej opětovně uložit pod novým jménem nebo do jiného adresáře.");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONINFORMATION);
        EXPECT_TRUE(review.ReadOnly);
        EXPECT_EQ(review.Methodology, t.a);
        EXPECT_EQ(review.GetObjects()->Count(), 3u);
        // The conversion yields exactly the bytes that followed the four-character mark.
        EXPECT_TRUE(Written(review) == file);
    }
    std::string again = file;
    // The converted result would begin with 'P' again. It must then be refused as a wrong version
    // and not be converted once more, which could go on without end.
    again[0] = 'P';
    const struct {
        std::string bytes;
        const char* message;
    } rows[] = {
        {"PXYZ" + file, "chyba Tam3KReader.dll"},         // the reader fails
        {"PT3K" + again, "chybná verze třídy TVXReview"}, // no second conversion
    };
    for (const auto& r : rows) {
        TMemoryStream in = StreamOf(r.bytes);
        TVXReview review;
        testutils::MessageBoxRecorder boxes;
        try {
            review.Read(&in);
            ADD_FAILURE() << r.message;
        } catch (const EVXException& e) {
            EXPECT_EQ(Utf8(e.Message()), r.message);
        }
    }

    // Without the library: its error and no information box.
    SetTam3KReaderDir(FromNativePath(testutils::MakeTempDir("nolib") + "/"));
    testutils::MessageBoxRecorder boxes;
    TMemoryStream in = StreamOf("PT3K" + file);
    TVXReview review;
    try {
        review.Read(&in);
        ADD_FAILURE();
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), "chyba Tam3KReader.dll");
    }
    // The information about an older file is shown only after a successful conversion.
    EXPECT_TRUE(boxes.Shown().empty());
}

// An appraisal may change flags and indexes of its interface items without affecting others of the
// same methodology. The icons are shared, so a copy must not delete them.
TEST_F(ReviewTest, InterfaceItemsAreCopiesSharingIcons) {
    TVXReview review(t.a);
    ASSERT_EQ(review.InterfaceItems.size(), 3u);
    EXPECT_NE(review.InterfaceItems[0], t.a->InterfaceItems[0]);
    EXPECT_EQ(review.InterfaceItems[0]->Icon, t.a->InterfaceItems[0]->Icon);
    EXPECT_FALSE(review.InterfaceItems[0]->OwnsIcon());
    // Items are found by their identifier and not by position: 2 is the second item, at index 1.
    EXPECT_EQ(review.FindInterfaceItem(2), review.InterfaceItems[1]);
    EXPECT_EQ(review.FindInterfaceItem(9), nullptr);

    EXPECT_FALSE(review.SetInterfaceItemFlag(9, 0));
    EXPECT_TRUE(review.SetInterfaceItemFlag(2, 0));
    EXPECT_EQ(review.InterfaceItems[1]->Shown, 0);
    EXPECT_EQ(review.InterfaceItems[2]->Shown, 1);
    // The effect is not confined to the item found: 4 is expected in the first parameter at index
    // 1 and 5 in the second parameter at index 2.
    EXPECT_TRUE(review.SetInterfaceItemIndexes(2, 4, 5));
    EXPECT_EQ(review.InterfaceItems[1]->FrameParam1, 4);
    EXPECT_EQ(review.InterfaceItems[2]->FrameParam2, 5);
    EXPECT_FALSE(review.SetInterfaceItemIndexes(9, 4, 5));
    // The flag was cleared in the appraisal's copy only.
    EXPECT_EQ(t.a->InterfaceItems[1]->Shown, 1);

    // Copies go with the appraisal; the methodology's icons stay.
    { TVXReview other(t.a); }
    // The icon is read after a copy has been destroyed. Had the copy owned it, this would be a use
    // of freed memory.
    EXPECT_TRUE(t.a->InterfaceItems[0]->Icon->IsEmpty());
}

TEST_F(ReviewTest, MethodologyHooksRunOnSwitch) {
    // The hooks below capture nothing, so they report through static variables. These outlive the
    // test and are reset at its start.
    static uint32_t updates = 0, updateValue = 99;
    static TVXMReview* resectionPrevious = nullptr;
    updates = 0;
    resectionPrevious = nullptr;
    t.b->UpdateItems = [](TVXReview*, uint32_t v) {
        ++updates;
        updateValue = v;
    };
    t.b->Resection = [](TVXReview*, TVXMReview* previous) { resectionPrevious = previous; };
    // The table ends with an entry whose variant is null. The first entry is filled in before each
    // use, the second stays as the end mark.
    static TDisabledVariantItem disabled[] = {{nullptr, nullptr}, {nullptr, nullptr}};
    t.b->DisabledVariants = [](uint32_t) -> const TDisabledVariantItem* { return disabled; };
    disabled[0] = {t.hala, nullptr};

    TVXReview fresh(t.b); // a new appraisal calls none of them
    EXPECT_EQ(updates, 0u);
    EXPECT_TRUE(fresh.DisabledVariants.empty());

    TVXReview review(t.a);
    // The switch runs the hooks once, passes 0 as the value and hands over the methodology that
    // was left.
    review.SetMethodology(t.b);
    EXPECT_EQ(updates, 1u);
    EXPECT_EQ(updateValue, 0u);
    EXPECT_EQ(resectionPrevious, t.a);
    // The table names no method for this variant, which disables it for every method, including
    // this one.
    EXPECT_TRUE(review.IsVariantDisabled(t.hala, t.decree));
    // Methodology B has no interface items, so the three copies made for A must have gone.
    EXPECT_EQ(review.InterfaceItems.size(), 0u);
    review.SetMethodology(t.b); // the same methodology: nothing happens
    EXPECT_EQ(updates, 1u);
}

TEST_F(ReviewTest, DisabledVariantsMatchByEntry) {
    TVXReview review(t.a);
    // An entry without a variant is ignored. In a table a null variant marks the end.
    review.DisableVariant(nullptr, t.decree);
    EXPECT_TRUE(review.DisabledVariants.empty());
    review.DisableVariant(t.budova, nullptr);
    review.DisableVariant(t.budova, t.decree);
    review.DisableVariant(t.budova, t.market);
    // Enabling for one method removes the entry for that method and also the general one without a
    // method. Of the three entries only the one for t.market remains.
    review.EnableVariant(t.budova, t.decree);
    ASSERT_EQ(review.DisabledVariants.size(), 1u);
    EXPECT_EQ(review.DisabledVariants[0].Method, t.market);
    // Asked without a method, any entry for the variant counts, here the one for t.market.
    EXPECT_TRUE(review.IsVariantDisabled(t.budova, nullptr));
    EXPECT_FALSE(review.IsVariantDisabled(t.budova, t.decree));
    // Enabling without a method removes all entries of the variant.
    review.EnableVariant(t.budova, nullptr);
    EXPECT_TRUE(review.DisabledVariants.empty());

    // The second entry has a null variant and so ends the table although its method is set. The
    // third is never reached, which leaves one entry.
    const TDisabledVariantItem items[] = {{t.hala, nullptr}, {nullptr, t.decree}, {t.budova, nullptr}};
    review.SetDisabledVariants(items);
    EXPECT_EQ(review.DisabledVariants.size(), 1u);
    // Starts at the end mark, so the table is empty. It replaces the previous entries and does not
    // add to them.
    review.SetDisabledVariants(items + 1);
    EXPECT_TRUE(review.DisabledVariants.empty());
    review.DisableVariant(t.hala, nullptr);
    // A null table clears the list as an empty one does.
    review.SetDisabledVariants(nullptr);
    EXPECT_TRUE(review.DisabledVariants.empty());
}

TEST_F(ReviewTest, PartsObjectsAndNames) {
    auto review = MakeReview();
    // 0xABCD is reserved for "all parts". It is answered before the parts are searched, so the
    // part given this id below does not change the name.
    EXPECT_EQ(review->GetPartName(0xABCD), "pro všechny části"_vx);
    auto* odd = new TVXPart(review.get());
    odd->Data.SetDword("Id", 0xABCD);
    review->Parts.Insert(odd);
    EXPECT_EQ(review->GetPartName(0xABCD), "pro všechny části"_vx);
    EXPECT_EQ(review->GetPartName(0), "Dům s garáží"_vx);
    // An id that no part has gives the text for unassigned objects, not an empty one.
    EXPECT_EQ(review->GetPartName(77), "nezařazeno"_vx);
    EXPECT_EQ(review->FindPart(1), review->Parts.GetItem(1));

    EXPECT_FALSE(review->IsPartKindSet());
    review->ReviewData.SetByte("Druh casti", 2);
    EXPECT_TRUE(review->IsPartKindSet());

    ASSERT_NE(review->FindObjectByUID(12), nullptr);
    // An object compares with a text by its name.
    EXPECT_EQ(*review->FindObjectByUID(12), "Sklad");
    EXPECT_EQ(review->FindObjectByUID(14), nullptr); // only "Objects" is searched
    // This value stands for no UID. It is not found even though an object now carries it.
    static_cast<TVXObject*>(review->GetObjects()->GetItem(0))->Data.SetDword("UID", 0xFFFFFFFF);
    EXPECT_EQ(review->FindObjectByUID(0xFFFFFFFF), nullptr);
}

TEST_F(ReviewTest, DocumentTexts) {
    TVXReview review(t.a);
    EXPECT_EQ(review.GetExtension(), "*.pos");
    EXPECT_EQ(review.GetTitle(), "posudek");
    EXPECT_EQ(review.GetFilter(),
              "Posudky a odhady programu Tamvaronix (*.pos)|*.pos|Všechny soubory (*.*)|*.*"_vx);
    EXPECT_TRUE(review.KeepBackup);

    review.ReviewData.SetString("Číslo odhadu"_vx.c_str(), "123/2008");
    review.ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "1.5.2008");
    // The slash of the number becomes a hyphen, since it would otherwise separate folders, and
    // only the year is taken from the date: "123/2008" and "1.5.2008" give "Pos_123-2008_2008".
    EXPECT_EQ(review.GetFileName(), "Pos_123-2008_2008");
    // Without a date the current year takes its place.
    review.ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "");
    TVXString year;
    year.PrintF("%u", static_cast<unsigned>(TVXDateTime::Today().DecodeDate().year));
    EXPECT_EQ(review.GetFileName(), "Pos_123-2008_"_vx + year);

    // Each call for an unnamed appraisal takes the next number. The test reads the first one and
    // expects its successor, so it does not depend on where the counter stands.
    const TVXString first = review.GetWindowCaption();
    const TVXString second = review.GetWindowCaption();
    const std::string prefix = "Posudek - Nepojmenovaný ";
    ASSERT_EQ(Utf8(first).rfind(prefix, 0), 0u);
    const int n = std::stoi(Utf8(first).substr(prefix.size()));
    EXPECT_EQ(Utf8(second), prefix + std::to_string(n + 1));
    review.FileName = "/data/posudky/a.pos";
    // Once the appraisal has a file, its path is returned as it is and no name is composed.
    EXPECT_EQ(review.GetFileName(), "/data/posudky/a.pos");
    EXPECT_EQ(Utf8(review.GetWindowCaption()).rfind("Posudek - ", 0), 0u);
    EXPECT_EQ(review.CreateDocWindow(), nullptr); // the test methodology has no report window
}

TEST_F(ReviewTest, ChecksAndSummary) {
    auto review = MakeReview();
    static int checks = 0;
    checks = 0;
    // Returning true ends the check. IsConsistent passes the true on with just this one message,
    // although the house is given a negative area below.
    t.a->Check = [](TVXReview*, TVXConsistList& list) {
        ++checks;
        list.AddError("chyba metodiky"_vx, ""_vx);
        return true;
    };
    auto* house = static_cast<TVXObject*>(review->GetObjects()->GetItem(0));
    house->GetMethod(0)->Input.SetDouble("Plocha", -1.0);
    TVXConsistList stopped;
    EXPECT_TRUE(review->IsConsistent(stopped));
    EXPECT_EQ(stopped.Count(), 1); // the objects were not checked
    // Without the hook the check goes on to the objects and finds the area.
    t.a->Check = nullptr;
    TVXConsistList list;
    EXPECT_FALSE(review->IsConsistent(list));
    EXPECT_TRUE(list.IsError()); // the house's negative area

    EXPECT_EQ(review->GetSummaryData(), nullptr);
    // The record is passed by address. The hook creates one only when the caller brings none, and
    // the summary is the record it leaves there.
    t.a->TotalPrice = [](TVXReview* r, TVXDataClassObject** record) {
        if (!*record) {
            *record = new TVXDataClassObject(r->StaticData.GetDataClass());
            (*record)->SetDouble("Sazba", 42.0);
        }
        return 1.0;
    };
    // The caller owns the returned record. Without a price hook the result is null, as checked
    // above.
    std::unique_ptr<TVXDataClassObject> summary(review->GetSummaryData());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetDouble("Sazba"), 42.0);
}

// A copy must be deep. A part or object shared with the source, or a back pointer still aimed at
// it, would dangle once either appraisal is destroyed.
TEST_F(ReviewTest, CopiedAppraisalOwnsItsPartsAndObjects) {
    auto review = MakeReview();
    TVXReview copy(*review);
    EXPECT_EQ(copy.NextPartId, review->NextPartId);
    ASSERT_EQ(copy.Parts.Count(), 2u);
    EXPECT_NE(copy.Parts.GetItem(0), review->Parts.GetItem(0));
    // Copied parts keep their ids, because objects refer to parts by them.
    EXPECT_EQ(static_cast<TVXPart*>(copy.Parts.GetItem(1))->Data.GetDword("Id"), 1u);
    EXPECT_EQ(static_cast<TVXPart*>(copy.Parts.GetItem(1))->Review, &copy);
    auto* o = static_cast<TVXObject*>(copy.GetObjects()->GetItem(0));
    EXPECT_EQ(o->Review, &copy);
    EXPECT_EQ(o->GetMethod(0)->Review, &copy);
    EXPECT_TRUE(Written(copy) == Written(*review));
}

TEST_F(ReviewTest, EveryAppraisalHoldsTheLexiconObject) {
    TVXReview made(t.a);
    ASSERT_NE(made.Lexicon, nullptr);
    EXPECT_EQ(made.GetLexicon(), made.Lexicon);
    // The lexicon does not depend on a methodology; the default constructor obtains it too.
    TVXReview empty;
    EXPECT_NE(empty.Lexicon, nullptr);
    TVXReview copy(made); // shares the object
    EXPECT_EQ(copy.Lexicon, made.Lexicon);
}

TEST_F(ReviewTest, MissingLexiconServerIsReported) {
    // With the server unregistered the lexicon object cannot be created. The test stops here if
    // that fails, as the constructors would then succeed.
    ASSERT_EQ(testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllUnregisterServer"), 0);
    // Both constructors obtain the lexicon, so both must fail in the same way.
    for (bool withMethodology : {true, false}) {
        SCOPED_TRACE(withMethodology);
        testutils::MessageBoxRecorder boxes;
        try {
            std::unique_ptr<TVXReview> review =
                withMethodology ? std::make_unique<TVXReview>(t.a) : std::make_unique<TVXReview>();
            ADD_FAILURE() << "an appraisal without lexicon";
        } catch (const EVXException& e) {
            EXPECT_TRUE(e.Message().IsEmpty()); // told by the box already
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONWARNING);
    }
    // Registered again, because every later test that creates an appraisal needs the server.
    EXPECT_EQ(testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer"), 0);
}

} // namespace
