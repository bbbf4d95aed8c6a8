// The constructions list of the cost method by price indicators: built for a building type,
// renamed within its category, converted between categories with split and added constructions,
// the valuer's constructions numbered and renumbered, parts split and joined, the standards.

#include "ConstructionShares.h"
#include "CostConstructions.h"
#include "CostValueRecords.h"
#include "DecreeTableTypes.h"
#include "HouseTables.h"
#include "ProtocolElements.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds, converts and edits the "Vybaveni" list of one cost record and checks the rows that
// result. A row holds its construction's number in "Konstrukce", counted from 0, and a title that
// begins with that number plus one. Parts of a split construction share the number and differ in
// "Index", with their percentages in "Podil". The fixture makes a new record for each test, and
// Prepare marks the rows so that conversions can be followed. Row positions and construction
// numbers drift apart as soon as a row is split, so expected positions must allow for it.
constexpr uint32_t kFamilyHouse = 34; // category 2, share row 0
constexpr uint32_t kOtherHouse = 35;  // category 2, share row 1
constexpr VyhlaskaCode kDecree = VYHLASKA_3_2008;

class CostConstructions : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        record = std::make_unique<TVXDataClassObject>(DC_VECNA_THU());
    }
    TVXList* Rows() { return record->GetList("Vybaveni"); }
    TVXDataObject* At(uint16_t i) { return ListRecord(Rows(), i); }
    static std::string Title(TVXDataObject* r) {
        return VXToUtf8(r->GetString("Název konstrukce"_vx.c_str()));
    }
    static std::string Text(const TVXString& s) { return VXToUtf8(s); }
    // Makes a row that is not yet in the list, titled without a number because the insertion puts
    // that in front. A successful insertion hands the row to the list; after a refused one the
    // caller still has to delete it.
    TVXDataClassObject* Extra(const char* name) {
        auto* row = new TVXDataClassObject(record->GetListClass("Vybaveni"));
        row->SetString("Název konstrukce"_vx.c_str(), Utf8ToVX(name));
        row->SetDouble("Cena konstrukce", 15000);
        return row;
    }
    // The list of a category as the valuer left it: every construction described by its number,
    // one split into halves and one construction of the valuer's own.
    void Prepare(uint8_t category, uint8_t split) {
        RebuildConstructions(*record, ConstructionTable(category, kDecree, 0), false);
        for (uint16_t i = 0; i < ListCount(Rows()); ++i) {
            // Written before the split, while position and construction number still agree. The
            // split copies the row, so both halves carry the same text and can be traced to one
            // old construction.
            At(i)->SetString("Popis", Utf8ToVX(("k" + std::to_string(i)).c_str()));
            At(i)->SetBool("S2", false);
            // S3 rather than S2 serves as a second marker: after a conversion the kept rows still
            // have it set and the new ones do not.
            At(i)->SetBool("S3", true);
        }
        // The result is the position of the new part, directly behind the original. A failed
        // ASSERT leaves only Prepare, not the test that called it.
        ASSERT_EQ(InsertElementSplit(Rows(), split, "Podil"), split + 1);
        ASSERT_TRUE(InsertExtraConstruction(Rows(), Extra("Přístřešek")));
    }
    std::unique_ptr<TVXDataClassObject> record;
};

TEST_F(CostConstructions, ANewRecordIsBuiltFromTheTypeAndRetitledWithinItsCategory) {
    // A fresh record is not empty: it holds one placeholder row whose number is kNoConstruction,
    // and the build replaces it.
    ASSERT_EQ(ListCount(Rows()), 1);
    EXPECT_EQ(At(0)->GetByte("Konstrukce"), kNoConstruction);
    record->SetDword("Typ", kFamilyHouse);
    const TBuildingTypeApplied done = ApplyBuildingType(*record, kDecree, true);
    EXPECT_TRUE(done.Applied);
    EXPECT_EQ(done.Category, 2);
    EXPECT_EQ(done.Count, 26);
    EXPECT_EQ(record->GetByte("Typ stavby"), 2);
    ASSERT_EQ(ListCount(Rows()), 26);
    // Built from the tables without decree; a building under construction starts at 0 %.
    const TConstructionTable none = ConstructionTable(2, VYHLASKA_NONE, 0);
    for (uint16_t k = 0; k < 26; ++k) {
        TVXDataObject* r = At(k);
        EXPECT_EQ(r->GetByte("Konstrukce"), k);
        EXPECT_EQ(r->GetByte("Index"), 0);
        // Position 0 at the start of the title and the ". " behind the number make the match
        // exact, so "1. " cannot be satisfied by "10. ".
        EXPECT_EQ(Title(r).rfind(std::to_string(k + 1) + ". ", 0), 0u) << Title(r);
        EXPECT_EQ(Title(r), Text(none.Title(k)));
        EXPECT_DOUBLE_EQ(r->GetDouble("ZP"), none.Share(k));
        EXPECT_DOUBLE_EQ(r->GetDouble("Rozestavenost"), 0.0);
    }
    EXPECT_EQ(Title(At(0)), "1. Základy");

    // Another type of the category: the object's decree names and shares, the entries stay.
    At(3)->SetString("Popis", "plech"_vx);
    At(3)->SetBool("S1", true);
    // The default 100 is halved to 50 and 50, and the new row 4 copies the text and the S1 mark of
    // row 3. The list grows from 26 to 27 rows.
    ASSERT_EQ(InsertElementSplit(Rows(), 3, "Podil"), 4);
    // A title typed over by hand, to show that the change of type writes the table's title again.
    At(0)->SetString("Název konstrukce"_vx.c_str(), "1. Přepsáno"_vx);
    record->SetDword("Typ", kOtherHouse);
    ApplyBuildingType(*record, kDecree, false);
    ASSERT_EQ(ListCount(Rows()), 27);
    EXPECT_EQ(Title(At(0)), "1. Základy");
    // Both rows are parts of construction 3, so each carries that construction's whole table share
    // in "ZP"; the split shows only in "Podil". Without a share row the value is 0.
    const uint16_t* shares = DomekPodilyRow(kDecree, 1);
    for (uint16_t i : {3, 4}) {
        EXPECT_EQ(Text(At(i)->GetString("Popis")), "plech");
        EXPECT_TRUE(At(i)->GetBool("S1"));
        EXPECT_EQ(At(i)->GetByte("Podil"), 50);
        EXPECT_DOUBLE_EQ(At(i)->GetDouble("ZP"), shares ? 0.1 * shares[3] : 0.0);
    }
    // No type chosen: nothing happens.
    record->SetDword("Typ", NaN_Dword);
    EXPECT_FALSE(ApplyBuildingType(*record, kDecree, false).Applied);
    EXPECT_EQ(ListCount(Rows()), 27);
}

// One conversion between two categories. The position in kept is the new construction number and
// the value is the old one, so in HouseToGarage the 11 at position 7 says that garage construction
// 7 takes over the rows of house construction 11.
struct ConversionCase {
    const char* name;
    uint8_t from, to;
    uint8_t split; // old construction split in two
    // Per new construction: the old construction whose rows it keeps, -1 for a new row.
    std::vector<int> kept;
};

// Adds the parameter to the fixture, so each case runs as a test of its own with a new record.
class CostConstructionsConversion : public CostConstructions,
                                    public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CostConstructionsConversion, SharedConstructionsKeepTheirRowsAndAddedOnesMoveBehind) {
    const ConversionCase& c = GetParam();
    Prepare(c.from, c.split);
    const TConstructionTable table = ConstructionTable(c.to, kDecree, 0);
    // The loop below indexes kept up to table.Count, so the sizes must agree before it starts.
    ASSERT_EQ(table.Count, c.kept.size());
    ASSERT_TRUE(ConvertConstructions(*record, c.from, c.to, kDecree, 0));
    EXPECT_EQ(record->GetByte("Typ stavby"), c.to);

    // i counts rows and j constructions. In HouseToGarage the split old construction 11 becomes
    // new construction 7 and fills rows 7 and 8, so construction 8 is found at row 9. After the
    // loop i is 13, the row of the valuer's own construction, which makes 14 rows in the list.
    uint16_t i = 0;
    for (uint8_t j = 0; j < table.Count; ++j) {
        const int old = c.kept[j];
        // A new row has old = -1, which never equals the unsigned split number, so it counts as
        // one part.
        const int parts = old == c.split ? 2 : 1;
        for (int p = 0; p < parts; ++p, ++i) {
            TVXDataObject* r = At(i);
            ASSERT_NE(r, nullptr) << "row " << i;
            SCOPED_TRACE("construction " + std::to_string(j) + " part " + std::to_string(p));
            EXPECT_EQ(r->GetByte("Konstrukce"), j);
            EXPECT_EQ(Title(r), Text(table.Title(j)));
            EXPECT_DOUBLE_EQ(r->GetDouble("ZP"), table.Share(j));
            EXPECT_EQ(Text(r->GetString("Popis")), old < 0 ? "" : "k" + std::to_string(old));
            EXPECT_EQ(r->GetBool("S3"), old >= 0);
            EXPECT_EQ(r->GetByte("Index"), p);
            EXPECT_EQ(r->GetByte("Podil"), parts == 2 ? 50 : 100);
        }
    }
    ASSERT_EQ(ListCount(Rows()), i + 1);
    TVXDataObject* added = At(i);
    EXPECT_EQ(added->GetByte("Konstrukce"), table.Count);
    EXPECT_EQ(Title(added), std::to_string(table.Count + 1) + ". Přístřešek");
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CostConstructionsConversion,
    ::testing::Values(
        ConversionCase{"HouseToGarage", 2, 4, 11, {0, 1, 2, 3, 4, 5, 6, 11, 12, -1, 13, 16}},
        ConversionCase{"GarageToHouse", 4, 2, 7, {0,  1,  2,  3,  4,  5,  6,  -1, -1, -1, -1, 7,  8,
                                                  10, -1, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        ConversionCase{"HallToBuilding", 1, 0, 3, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, -1}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// The way there and back loses what the garage has no place for: house construction 8 returns with
// an empty text, while those found in both categories return with their entries.
TEST_F(CostConstructions, ConvertingBackRestoresTheNumberingAndAnUnknownCategoryChangesNothing) {
    Prepare(2, 11);
    ASSERT_TRUE(ConvertConstructions(*record, 2, 4, kDecree, 0));
    ASSERT_TRUE(ConvertConstructions(*record, 4, 2, kDecree, 0));
    // What both categories share comes back where it was, with its parts; the rest is new.
    for (int k : {0, 6, 12, 13, 16}) {
        // Construction 11 fills rows 11 and 12, so later constructions sit one row further: 12 is
        // at row 13, 16 at row 17.
        const int row = k + (k > 11 ? 1 : 0);
        EXPECT_EQ(At(row)->GetByte("Konstrukce"), k);
        EXPECT_EQ(Text(At(row)->GetString("Popis")), "k" + std::to_string(k));
    }
    EXPECT_EQ(At(11)->GetByte("Podil"), 50);
    EXPECT_EQ(At(12)->GetByte("Index"), 1);
    EXPECT_EQ(Text(At(8)->GetString("Popis")), "");
    // The valuer's construction follows the table's length each time: number 26 in the house, 12
    // in the garage, then 26 again, shown as 27 in the title.
    TVXDataObject* added = At(ListCount(Rows()) - 1);
    EXPECT_EQ(added->GetByte("Konstrukce"), 26);
    EXPECT_EQ(Title(added), "27. Přístřešek");

    const uint16_t before = ListCount(Rows());
    EXPECT_FALSE(ConvertConstructions(*record, 7, 2, kDecree, 0));
    EXPECT_EQ(record->GetByte("Typ stavby"), 2);
    EXPECT_EQ(ListCount(Rows()), before);
    EXPECT_EQ(Text(At(0)->GetString("Popis")), "k0");
    EXPECT_EQ(MapConstruction(2, 4, 10), 0);
}

TEST_F(CostConstructions, AddedConstructionsAreNumberedAfterTheLargestAndRenumberedWhole) {
    // On the placeholder record the first added construction is number 0, not the wrapped 255 + 1.
    ASSERT_TRUE(InsertExtraConstruction(Rows(), Extra("Pergola")));
    TVXDataObject* first = At(1);
    EXPECT_EQ(first->GetByte("Konstrukce"), 0);
    EXPECT_EQ(Title(first), "1. Pergola");
    EXPECT_DOUBLE_EQ(first->GetDouble("Cena"), 15000);
    EXPECT_EQ(first->GetInt8("Image idx"), 4);
    EXPECT_TRUE(first->GetBool("S5"));
    EXPECT_FALSE(first->GetBool("S2"));

    RebuildConstructions(*record, ConstructionTable(4, kDecree, 0), false);
    // The garage has 12 constructions, numbered 0 to 11, so 243 more take the numbers 12 to 254,
    // the last one that can be used.
    for (int n = 0; n < 243; ++n)
        ASSERT_TRUE(InsertExtraConstruction(Rows(), Extra("Kůlna")));
    EXPECT_EQ(At(ListCount(Rows()) - 1)->GetByte("Konstrukce"), 254);
    // The next would be 255, the mark of no construction.
    std::unique_ptr<TVXDataClassObject> refused(Extra("Navíc"));
    EXPECT_FALSE(InsertExtraConstruction(Rows(), refused.get()));
    EXPECT_EQ(ListCount(Rows()), 12 + 243);

    // Split the construction numbered 100, then remove one before it: both parts become 99.
    ASSERT_GE(InsertElementSplit(Rows(), 99, "Podil"), 0);
    ASSERT_EQ(Title(At(99)), "100. Kůlna");
    RemoveConstruction(Rows(), 12);
    EXPECT_EQ(ListCount(Rows()), 12 + 243);
    EXPECT_EQ(Title(At(98)), "99. Kůlna");
    EXPECT_EQ(Title(At(99)), "99. Kůlna");
    EXPECT_EQ(At(99)->GetByte("Konstrukce"), 98);
    EXPECT_EQ(Title(At(ListCount(Rows()) - 1)), "254. Kůlna");
    EXPECT_EQ(Text(ConstructionName(Rows(), 98)), "99. Kůlna");
    EXPECT_EQ(Text(ConstructionName(Rows(), 254)), "");
}

TEST_F(CostConstructions, PartsSplitAndJoinAndStandardsPriceTheRow) {
    RebuildConstructions(*record, ConstructionTable(4, kDecree, 0), false);
    // An odd share cannot be halved evenly: 7 becomes 4 for the original and 3 for the copy, so
    // the sum stays 7. A share of 1 leaves nothing for a second part and the split is refused with
    // -1.
    At(2)->SetByte("Podil", 7);
    ASSERT_EQ(InsertElementSplit(Rows(), 2, "Podil"), 3);
    EXPECT_EQ(At(2)->GetByte("Podil"), 4);
    EXPECT_EQ(At(3)->GetByte("Podil"), 3);
    EXPECT_EQ(At(3)->GetByte("Index"), 1);
    At(3)->SetByte("Podil", 1);
    EXPECT_EQ(InsertElementSplit(Rows(), 3, "Podil"), -1);
    // The last row's copy goes above it.
    const uint16_t last = ListCount(Rows()) - 1;
    ASSERT_EQ(InsertElementSplit(Rows(), last, "Podil"), last);
    EXPECT_EQ(At(last)->GetByte("Index"), 1);
    EXPECT_EQ(At(last + 1)->GetByte("Index"), 0);

    // Three parts 40/35/25: the middle one goes, the first takes its share.
    At(0)->SetByte("Podil", 40);
    // The parts are copied from row 0 by hand to get uneven shares. After the two insertions row 3
    // is construction 1, which has a single row and therefore may not be deleted.
    auto* b = new TVXDataClassObject(static_cast<TVXDataClassObject*>(At(0)));
    b->SetByte("Index", 1);
    b->SetByte("Podil", 35);
    auto* c = new TVXDataClassObject(static_cast<TVXDataClassObject*>(At(0)));
    c->SetByte("Index", 2);
    c->SetByte("Podil", 25);
    Rows()->Insert(b, 1);
    Rows()->Insert(c, 2);
    EXPECT_FALSE(CanDeleteElementRow(Rows(), At(3)));
    ASSERT_TRUE(CanDeleteElementRow(Rows(), b));
    // Extract gives the row back to the caller, and removed keeps it alive because the join still
    // needs b after it has left the list. The join returns row 0, whose share becomes 40 + 35 =
    // 75, and the remaining part moves up from Index 2 to 1.
    std::unique_ptr<TVXBasic> removed(Rows()->Extract(1));
    EXPECT_EQ(JoinDeletedElementRow(Rows(), b, "Podil"), 0);
    EXPECT_EQ(At(0)->GetByte("Podil"), 75);
    EXPECT_EQ(At(1)->GetByte("Podil"), 25);
    EXPECT_EQ(At(1)->GetByte("Index"), 1);

    TVXDataObject& r = *At(5);
    r.SetDouble("Computed_cena", 12345.6);
    r.SetByte("Podil", 50);
    // The first standard prices the row at its part of the computed price: 12345.6 at 50 percent
    // gives 6172.8. Choosing the second clears S1 and sets the price to 0, and the price cell's
    // state changes from 0 to 1 with it.
    ASSERT_TRUE(ChooseConstructionStandard(r, kConstrColS1));
    EXPECT_DOUBLE_EQ(r.GetDouble("Cena"), 12345.6 * 50 * 0.01);
    EXPECT_FALSE(r.GetBool("S2"));
    EXPECT_EQ(ConstructionCellState(r, kConstrColPrice, false, false), 0);
    ASSERT_TRUE(ChooseConstructionStandard(r, kConstrColS1 + 1));
    EXPECT_DOUBLE_EQ(r.GetDouble("Cena"), 0.0);
    EXPECT_FALSE(r.GetBool("S1"));
    EXPECT_EQ(ConstructionCellState(r, kConstrColPrice, false, false), 1);
    EXPECT_EQ(ConstructionCellState(r, kConstrColS1, false, false), 0);
    EXPECT_EQ(ConstructionCellState(r, kConstrColProgress, false, false), 2);
    EXPECT_EQ(ConstructionCellState(r, kConstrColProgress, true, false), 0);
    EXPECT_FALSE(ChooseConstructionStandard(r, kConstrColPrice));
    // The valuer's own construction: no standard, a price of its own.
    r.SetInt8("Image idx", 4);
    for (const char* s : {"S1", "S2", "S3", "S4"})
        r.SetBool(s, false);
    EXPECT_EQ(ConstructionCellState(r, kConstrColS1 + 2, false, false), 1);
    EXPECT_EQ(ConstructionCellState(r, kConstrColPrice, false, false), 0);

    EXPECT_EQ(ConstructionImageIndex(101, 26, 6), 6);
    EXPECT_EQ(ConstructionImageIndex(103, 26, 8), 7);
    EXPECT_EQ(ConstructionImageIndex(2, 26, 8), -1);
    EXPECT_EQ(ConstructionImageIndex(2, 26, 26), 4);
}

} // namespace
