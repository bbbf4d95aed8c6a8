// The finders of the sheet check over small appraisals built in the test: which sheets are searched
// and the messages when nothing is found.

#include "LVFinders.h"
#include "OwnershipRecords.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

namespace {

TVXDataClass* ReviewClass() {
    // The ownership classes must be registered before the static rows below are initialised,
    // because the first row calls DC_LV().
    RegisterOwnershipRecordClasses();
    static DataItem rows[] = {
        {"Listy vlastnictvi", dtList, DC_LV(), 0, 0, 1, nullptr},
        {"Multi LV", dtByte, 0, 0, 0, 1, nullptr},
        {"Druh casti", dtByte, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_LVFINDERS_REVIEW", 0, rows);
    return &dc;
}

// The same text is expected from the search by id and the search by index when no building is
// found.
const TVXString kNoBuilding =
    "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka"_vx;
const TVXString kNoParcel =
    "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba"_vx;

class LVFinders : public ::testing::Test {
protected:
    void SetUp() override {
        review.SetByte("Multi LV", 0);
        review.SetByte("Druh casti", 0);
        // Two sheets: "12" with building 1 ("S1"), parcel 2 ("P1", also on "13") and a unit without
        // Id; "13" with building 3 ("S3") and parcel 4 ("P1").
        TVXDataObject* first = Sheet("12");
        Item(first, DC_LV_STAVBA(), "Stavby", 1, "S1");
        Item(first, DC_LV_POZEMEK(), "Pozemky", 2, "P1");
        Item(first, DC_LV_JEDNOTKA(), "Jednotky", 5, "");
        TVXDataObject* second = Sheet("13");
        Item(second, DC_LV_STAVBA(), "Stavby", 3, "S3");
        Item(second, DC_LV_POZEMEK(), "Pozemky", 4, "P1");
        // This parcel has no Id. Together with unit 5 on sheet "12" it makes up the two items
        // counted for an empty id.
        Item(second, DC_LV_POZEMEK(), "Pozemky", 6, "");
    }
    TVXDataObject* Sheet(const char* name) {
        auto* sheet = new TVXDataClassObject(DC_LV());
        sheet->SetString("Název"_vx.c_str(), name);
        review.GetList("Listy vlastnictvi")->Insert(sheet);
        return sheet;
    }
    // The class and the list name have to match, for example DC_LV_STAVBA() with "Stavby".
    void Item(TVXDataObject* sheet, TVXDataClass* dc, const char* list, uint32_t index, const char* id) {
        auto* item = new TVXDataClassObject(dc);
        item->SetDword("Index", index);
        item->SetString("Id", id);
        sheet->GetList(list)->Insert(item);
    }
    TVXDataClassObject review{ReviewClass()};
};

// By id, "Multi LV" 0 limits the search to the first sheet: "S3" on sheet "13" is found with 1 and
// missed with 0.
TEST_F(LVFinders, OnlyTheSheetsThatTakePartAreSearched) {
    struct Case {
        uint8_t multi, druh;
        const char* id;
        int32_t count;
        const char* duplicate; // null: the message stays
        bool parcel, building;
        uint32_t index;
        bool byIndex;
    };
    // A duplicate message names the sheet of the second hit. "P1" is met on "12" and then on "13",
    // so it names 13. For the empty id, parcel 6 on "13" comes before unit 5 on "12", since all
    // sheets are gone through for parcels before units, so it names 12.
    const Case cases[] = {
        {0, 0, "P1", 1, nullptr, true, false, 3, false},
        {1, 0, "P1", 2, "Duplicitní výskyt nemovitostí na LV 13", true, false, 3, false},
        {1, 0, "S3", 1, nullptr, false, true, 1, true},
        {0, 0, "S3", 0, nullptr, false, false, 1, true},
        // The index finder follows "Druh casti", not "Multi LV".
        {0, 1, "S1", 1, nullptr, false, true, 3, true},
        // An empty id counts the items without one (buildings, then parcels, then units), and finds
        // nothing.
        {1, 0, "", 2, "Duplicitní výskyt nemovitostí na LV 12", false, false, 3, false},
        {1, 0, "X", 0, nullptr, false, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " multi " + std::to_string(c.multi) + " druh " +
                     std::to_string(c.druh));
        review.SetByte("Multi LV", c.multi);
        review.SetByte("Druh casti", c.druh);
        // Starting from an earlier text shows that the count leaves the message alone unless it
        // finds a duplicate.
        TVXString message = "dřívější"_vx;
        EXPECT_EQ(CountLVItemsById(&review, TVXString(c.id), message), c.count);
        EXPECT_EQ(message, c.duplicate ? Utf8ToVX(c.duplicate) : "dřívější"_vx);

        // Cleared before each finder, since a successful one is expected to leave the message
        // empty and older text would be taken for its own.
        message.Clear();
        TVXDataObject* parcel = FindLVPozemekById(&review, TVXString(c.id), message);
        EXPECT_EQ(parcel != nullptr, c.parcel);
        if (parcel) {
            // With both sheets searched, "P1" fits parcels 2 and 4; the one on the earlier sheet
            // is returned.
            EXPECT_EQ(parcel->GetDword("Index"), 2u) << "the first one";
        }
        EXPECT_EQ(message, c.parcel ? TVXString() : kNoParcel);

        message.Clear();
        TVXDataObject* building = FindLVStavbaById(&review, TVXString(c.id), message);
        EXPECT_EQ(building != nullptr, c.building);
        EXPECT_EQ(message, c.building ? TVXString() : kNoBuilding);

        message.Clear();
        // The index is independent of the id in the same row: with "S3" and "Multi LV" 0 the
        // search by id fails, while index 1 still finds the building on the first sheet.
        TVXDataObject* byIndex = FindLVStavbaByIndex(&review, c.index, message);
        EXPECT_EQ(byIndex != nullptr, c.byIndex);
        if (byIndex) {
            EXPECT_EQ(byIndex->GetDword("Index"), c.index);
        }
        EXPECT_EQ(message, c.byIndex ? TVXString() : kNoBuilding);
    }
    TVXString message;
    // A null record counts as nothing found: the result is null and the usual message is set.
    EXPECT_EQ(FindLVStavbaById(nullptr, "S1", message), nullptr);
    EXPECT_EQ(message, kNoBuilding);
}

} // namespace
