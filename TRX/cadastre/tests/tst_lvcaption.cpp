/*
 * Checks which sheet number is displayed for an ownership sheet and how the parcels linked to a
 * building are listed with it. The fixture builds a record of sheets and parcels, and the first
 * two tests pass it to the helpers together with a methodology code. The last test goes through
 * whole appraisals, where the code comes from the methodology the appraisal currently has. Parcels
 * are tied to buildings by index through LinkParcelToBuilding, so the links have to be made before
 * a list is filled. A recording list view captures the rows.
 */
#include "CatalogueRegistry.h"
#include "LVCaption.h"
#include "ModelRegistration.h"
#include "OwnershipRecords.h"
#include "ParcelListView.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The items of the appraisal's record that the sheet helpers read.
TVXDataClass* ReviewClass() {
    // Registration has to come first: the static rows below call DC_LV() and DC_LV_VAZBA() when
    // they are initialised on the first call.
    RegisterOwnershipRecordClasses();
    static DataItem rows[] = {
        {"Listy vlastnictvi", dtList, DC_LV(), 0, 0, 1, nullptr},
        {"Vazby", dtList, DC_LV_VAZBA(), 0, 0, 1, nullptr},
        {"Multi LV", dtByte, 0, 0, 0, 1, nullptr},
        {"Typ nemovitosti", dtWord, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // Static, so every record made in these tests shares one class, and the rows it was built from
    // live as long as it does.
    static TVXDataClass dc("DC_T_CADASTRE_REVIEW", 0, rows);
    return &dc;
}

// The field name has non-ASCII letters, so it is converted from UTF-8 once here and used as the
// key wherever a sheet's own number is set.
const std::string kNazev = AnsiString(Utf8ToVX("Název"));

// Keeps the rows in the order they were added, with the caption turned into UTF-8 so that it
// compares directly with the literals in the tests.
class RecordingList : public IParcelListView {
public:
    void ClearItems() override { items.clear(); }
    void AddItem(const TVXString& caption, uint32_t data) override {
        items.emplace_back(VXToUtf8(caption), data);
    }
    std::vector<std::pair<std::string, uint32_t>> items;
};

class LVCaption : public ::testing::Test {
protected:
    // "name" is the sheet's own number and "house" the number of the sheet of the house. The sheet
    // goes into the record's list and is not deleted here; the returned pointer lets a test add
    // parcels or change fields later.
    TVXDataObject* AddSheet(const char* name, const char* house) {
        auto* sheet = new TVXDataClassObject(DC_LV());
        sheet->SetString(kNazev.c_str(), name);
        sheet->SetString("LVStavba", house);
        review.GetList("Listy vlastnictvi")->Insert(sheet);
        return sheet;
    }
    // The index is what a link refers to, so a test must give each parcel a different one across
    // all sheets, not just within its own.
    void AddParcel(TVXDataObject* sheet, uint32_t index, const char* kmen, const char* sub) {
        auto* p = new TVXDataClassObject(DC_LV_POZEMEK());
        p->SetDword("Index", index);
        p->SetString("PCKmen", kmen);
        p->SetString("PCPoddeleni", sub);
        sheet->GetList("Pozemky")->Insert(p);
    }
    TVXDataClassObject review{ReviewClass()};
};

// "LVStavba" replaces the sheet's own number when "Multi LV" is 0 and the methodology and type
// together mean a flat or a unit. Every other combination gives "15".
TEST_F(LVCaption, SheetOfTheHouseForUnitsOfASingleSheetAppraisal) {
    TVXDataObject* sheet = AddSheet("15", "");
    struct Case {
        uint8_t multi;
        uint16_t methodology, type;
        const char* expected;
    } cases[] = {
        {0, 256, 3, ""},                       // flat, one sheet: the house's sheet, also when empty
        {0, 256, 4, ""},                       // non-residential unit
        {1, 256, 3, "15"},                     // several sheets
        {0, 256, 0, "15"},                     // family house
        {0, 2560, 3, "15"},                    // code 3 is another building there
        {0, 2560, 15, ""},  {0, 768, 100, ""}, // q 10: flat
        {0, 129, 3, "15"},                     // decree methodology: no property kinds
    };
    // Type and sheet mode are read from the record, the methodology from the argument. The same
    // type 3 therefore gives the house's sheet under 256 but the sheet's own number under 2560 and
    // 129.
    for (const Case& c : cases) {
        review.SetByte("Multi LV", c.multi);
        review.SetWord("Typ nemovitosti", c.type);
        EXPECT_EQ(GetLVCaption(&review, c.methodology, sheet), TVXString(c.expected))
            << int(c.multi) << " " << c.methodology << " " << c.type;
    }
    sheet->SetString("LVStavba", "820");
    review.SetByte("Multi LV", 0);
    review.SetWord("Typ nemovitosti", 3);
    EXPECT_EQ(GetLVCaption(&review, 256, sheet), TVXString("820"));
    // Without a record there is no type to judge, so the sheet's own number is used although
    // "LVStavba" is now filled. Without a sheet the caption is empty.
    EXPECT_EQ(GetLVCaption(nullptr, 256, sheet), TVXString("15"));
    EXPECT_TRUE(GetLVCaption(&review, 256, nullptr).IsEmpty());
}

TEST_F(LVCaption, ParcelListOfABuilding) {
    TVXDataObject* first = AddSheet("15", "99");
    TVXDataObject* second = AddSheet("16", "");
    AddParcel(first, 1, "120", "");
    AddParcel(first, 2, "120", "2");
    AddParcel(second, 3, "77", "1");
    AddParcel(first, 4, "300", "");
    // The building's number comes before the parcel's index: building 5 gets parcels 1, 2 and 3,
    // building 6 gets parcel 4.
    LinkParcelToBuilding(&review, 5, 1);
    LinkParcelToBuilding(&review, 5, 2);
    LinkParcelToBuilding(&review, 5, 3);
    LinkParcelToBuilding(&review, 6, 4);
    LinkParcelToBuilding(&review, 5, 42); // a parcel that no longer exists adds nothing

    RecordingList list;
    // A leftover row shows whether filling clears the list first.
    list.items = {{"stale", 0}};
    review.SetByte("Multi LV", 0);
    // Parcel 3 is linked to building 5 too, but it lies on the second sheet, which is left out
    // while "Multi LV" is 0. Under 1280 the caption uses the sheet's own number 15, not the 99 in
    // "LVStavba".
    FillParcelListOfBuilding(&review, 1280, &list, 5);
    const std::vector<std::pair<std::string, uint32_t>> single = {{"p.č.: 120, LV 15", 1},
                                                                  {"p.č.: 120/2, LV 15", 2}};
    EXPECT_EQ(list.items, single);

    review.SetByte("Multi LV", 1);
    FillParcelListOfBuilding(&review, 1280, &list, 5);
    const std::vector<std::pair<std::string, uint32_t>> multi = {
        {"p.č.: 120, LV 15", 1}, {"p.č.: 120/2, LV 15", 2}, {"p.č.: 77/1, LV 16", 3}};
    EXPECT_EQ(list.items, multi);

    // A flat in a single-sheet appraisal names the house's sheet.
    review.SetByte("Multi LV", 0);
    review.SetWord("Typ nemovitosti", 3);
    FillParcelListOfBuilding(&review, 256, &list, 6);
    const std::vector<std::pair<std::string, uint32_t>> flat = {{"p.č.: 300, LV 99", 4}};
    EXPECT_EQ(list.items, flat);

    // Building 7 has no links, so the row left from building 6 must disappear. A null record must
    // clear the list as well.
    FillParcelListOfBuilding(&review, 256, &list, 7);
    EXPECT_TRUE(list.items.empty());
    list.items = {{"stale", 0}};
    FillParcelListOfBuilding(nullptr, 256, &list, 5);
    EXPECT_TRUE(list.items.empty());
    FillParcelListOfBuilding(&review, 256, nullptr, 5); // nothing to fill
}

// Covers the overloads that take a whole appraisal and find the methodology code themselves
// instead of getting it as an argument.
TEST_F(LVCaption, AppraisalFormsReadTheRecordUnderItsMethodology) {
    VXLibraryInit();
    RegisterAppraisalModel();
    ASSERT_EQ(testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer"), 0);
    auto* bank = new TVXMReview(256, "REV_TST_BANKA", "Banka", "", nullptr, nullptr);
    // Both methodologies share one record class, so switching between them below changes the code
    // while the record keeps the same layout.
    bank->ReviewDataClass = ReviewClass();
    bank->DefaultReviewData = new TVXDataClassObject(ReviewClass());
    auto* general = new TVXMReview(1280, "REV_TST_OBECNA", "Obecná", "", nullptr, nullptr);
    general->ReviewDataClass = ReviewClass();
    general->DefaultReviewData = new TVXDataClassObject(ReviewClass());
    {
        // The inner block ends the life of both appraisals before the hierarchy is cleared at the
        // end of the test.
        TVXReview appraisal(bank);
        auto* sheet = new TVXDataClassObject(DC_LV());
        sheet->SetString(kNazev.c_str(), "15");
        sheet->SetString("LVStavba", "99");
        auto* parcel = new TVXDataClassObject(DC_LV_POZEMEK());
        parcel->SetDword("Index", 1);
        parcel->SetString("PCKmen", "120");
        sheet->GetList("Pozemky")->Insert(parcel);
        appraisal.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
        LinkParcelToBuilding(&appraisal.ReviewData, 5, 1);
        appraisal.ReviewData.SetByte("Multi LV", 0);
        appraisal.ReviewData.SetWord("Typ nemovitosti", 3); // a flat under the savings bank

        // Under 256, type 3 maps to category 4, and the caption comes from "LVStavba".
        EXPECT_EQ(GetPropertyCategory(&appraisal, 3), 4);
        EXPECT_EQ(GetLVCaption(&appraisal, sheet), TVXString("99"));
        RecordingList list;
        FillParcelListOfBuilding(&appraisal, &list, 5);
        const std::vector<std::pair<std::string, uint32_t>> flat = {{"p.č.: 120, LV 99", 1}};
        EXPECT_EQ(list.items, flat);

        // The record still says type 3, but under 1280 the category is 0, so the same sheet falls
        // back to its own number.
        appraisal.SetMethodology(general); // no property kinds there
        EXPECT_EQ(GetPropertyCategory(&appraisal, 3), 0);
        EXPECT_EQ(GetLVCaption(&appraisal, sheet), TVXString("15"));

        // An appraisal without a methodology behaves like one without property kinds: category 0
        // and the sheet's own number.
        TVXReview empty;
        EXPECT_EQ(GetPropertyCategory(&empty, 3), 0);
        EXPECT_EQ(GetLVCaption(&empty, sheet), TVXString("15"));
        EXPECT_EQ(GetPropertyCategory(static_cast<TVXReview*>(nullptr), 3), 0);
        // The list still holds the row from the fill above, so this shows that a null appraisal
        // empties it too.
        FillParcelListOfBuilding(static_cast<TVXReview*>(nullptr), &list, 5);
        EXPECT_TRUE(list.items.empty());
    }
    TVXRegReviewHierarchy::Clear();
}

} // namespace
