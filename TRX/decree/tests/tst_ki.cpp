// The price index Ki: its tables, the kind maps, the classification of an object and the choice
// lists built from a table's groups.

#include "AdjustmentRecords.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Ki.h"
#include "KiTestTables.h"
#include "Method.h"
#include "Options.h"
#include "VXDataClass.h"
#include "VXDataObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

std::vector<int32_t> Codes(const SelItem* items) {
    std::vector<int32_t> out;
    for (const SelItem* r = items; r && r->value != SEL_END; ++r)
        out.push_back(r->value);
    return out;
}

// A text to compare, null shown as such.
std::string S(const char* text) {
    return text ? text : "<null>";
}

int32_t C(uint32_t code) {
    return static_cast<int32_t>(code);
}

TEST(KiTables, ValuesAndTextsOfTheGivenRows) {
    const struct {
        VyhlaskaCode decree;
        uint32_t code;
        double ki;
    } rows[] = {
        {3, 462111010, 1.339},
        {3, 462111999, 1.339}, // shares the first six digits
        {3, 462111012, 1.339}, // shares all but the last digit
        {3, 462129010, 1.0},   // no relative
        {8, 462111040, 1.736},
        {13, 462111010, 2.031},
        {0x8D, 462111010, 2.031}, // the bank flag is not part of the decree
        {13, 111, 2.031},         // a class number from 3/2008 on
        {8, 111, 1.0},            // but not before
        {13, KI_CODE_NONE, 1.0},
        {19, 462111010, 2.126},
        {1, 462111010, 1.0}, // decrees without a table
        {2, 462111010, 1.0},
        {9, 462111040, 1.0}, // a table without rows
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(KiValue(r.decree, r.code), r.ki) << int(r.decree) << " " << r.code;

    EXPECT_EQ(S(KiText(8, 462111040)), Cp("46.21.11.4 chaty pro rekreaci"));
    EXPECT_EQ(S(KiText(3, 462111000)), Cp("46.21.11.1 domy rodinné jednobytové"));
    EXPECT_EQ(S(KiText(13, 462111010)), Cp("111 domy rodinné jednobytové"));
    EXPECT_EQ(KiText(8, 462119090), nullptr);
    EXPECT_EQ(KiText(1, 462111010), nullptr);

    EXPECT_EQ(KiTable(6), KiTable(7));
    EXPECT_EQ(KiTable(11), KiTable(12));
    EXPECT_NE(KiTable(13), KiTable(14));
    EXPECT_EQ(KiTable(2)[0].Code, uint32_t(SEL_END));
    EXPECT_EQ(KiTable(0x80 | 19), KiTable(19));
}

TEST(KiTables, KindMapsGiveTheClassificationsInMapOrder) {
    EXPECT_EQ(KiCodesOfKind(8, 3, 0, 0), 462111040u);
    EXPECT_DOUBLE_EQ(KiValueOfKind(8, 3, 0, 0), 1.736);
    EXPECT_EQ(KiCodesOfKind(8, 9, 4, 7), 462119090u); // any type and sub-type
    EXPECT_EQ(KiCodesOfKind(8, 1, 0, 0), 0u);

    std::vector<uint32_t> list;
    EXPECT_EQ(KiCodesOfKind(13, 2, 0, 0, &list), 2u);
    EXPECT_EQ(list, (std::vector<uint32_t>{111, 112}));
    EXPECT_EQ(KiCodesOfKind(13, 2, 0, 0), 111u);
    EXPECT_EQ(KiCodesOfKind(13, 0, 9, 0), 112u);
    EXPECT_EQ(KiCodesOfKind(13, 0, 9, 1), 0u); // the row names its sub-type
    EXPECT_EQ(KiCodesOfKind(13, 0, 8, 0), 0u);
    EXPECT_EQ(KiCodesOfKind(13, 2, 0, 0, &list), 2u);
    EXPECT_EQ(list.size(), 4u); // appended

    // Codes without a map of their own use the newest.
    EXPECT_EQ(KiKindMap(1), KiKindMap(18));
    EXPECT_EQ(KiKindMap(19), KiKindMap(18));
    EXPECT_EQ(KiKindMap(9), KiKindMap(10));
    EXPECT_EQ(KiKindMap(18)[0].Category, 255);
}

TEST(KiTables, AnnexNumbers) {
    const struct {
        VyhlaskaCode decree;
        int32_t annex;
    } rows[] = {{1, 32},  {4, 32},  {7, 32},  {8, 35},  {9, 35},
                {12, 35}, {13, 38}, {16, 38}, {19, 41}, {0x80 | 13, 38}};
    for (const auto& r : rows)
        EXPECT_EQ(KiPriloha(r.decree), r.annex) << int(r.decree);
}

// The group walk on a table of nested groups:
// 11 { 111 { 462111010, 462111040 }, 1122: 462112010 }, 12 { 125 { }, 1274: 462119090 }.
TEST(KiTables, ClassNumbersCollectTheirGroupsAndFallBackToTheirParents) {
    const KiRow* t = TestKiTables::KiGroups.Rows;
    const struct {
        std::vector<uint32_t> classes;
        std::vector<int32_t> codes;
    } rows[] = {
        {{111}, {462111010, 462111040}},
        {{1121}, {462111010, 462111040, 462112010}}, // 1121 -> 112 -> 11: nested headers left out
        {{1274, 111}, {462119090, 462111010, 462111040}},
        {{1122}, {462112010}},
        {{12}, {462119090}},
        {{125}, {}},  // an empty group is found and gives nothing
        {{9999}, {}}, // 999, 99: stops below 101
        {{}, {}},
        {{KI_CODE_NONE, 111}, {462111010, 462111040, 462112010, 462119090, 462111010, 462111040}},
    };
    for (const auto& r : rows) {
        const auto items = KiClassItems(t, r.classes);
        EXPECT_EQ(Codes(items.get()), r.codes) << (r.classes.empty() ? 0 : r.classes[0]);
        EXPECT_EQ(items == nullptr, r.codes.empty());
    }
    const auto items = KiClassItems(t, {1121});
    EXPECT_EQ(S(items[2].caption), Cp("1122 domy tříbytové"));

    // A single "any" lists the whole table, group rows included.
    const auto all = KiClassItems(t, {KI_CODE_NONE});
    EXPECT_EQ(Codes(all.get()),
              (std::vector<int32_t>{SEL_GROUP_BEGIN, SEL_GROUP_BEGIN, C(462111010), C(462111040),
                                    SEL_GROUP_END, C(462112010), SEL_GROUP_END, SEL_GROUP_BEGIN,
                                    SEL_GROUP_BEGIN, SEL_GROUP_END, C(462119090), SEL_GROUP_END}));
    EXPECT_EQ(S(all[0].caption), Cp("11 budovy bytové"));
}

TEST(KiTables, ClassRuleSkipsGroupHeaders) {
    const KiRow* t = TestKiTables::KiGroups.Rows;
    const struct {
        uint32_t code;
        bool classRule;
        double ki;
    } rows[] = {
        {11, true, 2.031}, // the first row of the group
        {1274, true, 1.5}, // a plain row of the class
        {125, true, 1.0},  // an empty group has no value
        {11, false, 1.0},  // before 3/2008 class numbers mean nothing
        {462112015, false, 1.9}, {462119999, true, 1.5},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(KiValueIn(t, r.code, r.classRule), r.ki) << r.code;
    EXPECT_EQ(KiTextIn(t, 0xFFFF0000u), nullptr); // a marker is no code
}

TEST(KiTables, AllItemsOfEveryDecreeStayValid) {
    const SelItem* decree8 = KiAllItems(8);
    ASSERT_NE(decree8, nullptr);
    const SelItem* decree13 = KiAllItems(13);
    EXPECT_NE(decree13, decree8);
    EXPECT_EQ(KiAllItems(8), decree8);
    EXPECT_EQ(Codes(decree8), std::vector<int32_t>{C(462111040)});
    EXPECT_EQ(S(decree8[0].caption), Cp("46.21.11.4 chaty pro rekreaci"));
    EXPECT_EQ(Codes(decree13), std::vector<int32_t>{C(462111010)});
    EXPECT_EQ(KiAllItems(6), KiAllItems(7));
    EXPECT_EQ(KiAllItems(2)[0].value, SEL_END); // empty, but a table
}

TVXDataClass* KiInputClass() {
    static DataItem rows[] = {{"Typ", dtByte, DataItemSub(), 0, 0, 1, nullptr},
                              {"KP", dtDataObject, DataItemSub(DC_KP()), 0, 0, 1, nullptr},
                              {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    static TVXDataClass* dc = new TVXDataClass("DC_TST_KI_INPUT", 0, rows, 0, [](TVXDataObject* r) {
        r->SetByte("Typ", 0);
        r->CreateDataObject("KP");
    });
    return dc;
}

class KiOfMethod : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAdjustmentRecordClasses();
        RegisterOptionsClasses();
    }
    void TearDown() override {
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
    }

    // A method of the object kind under the decree, its classification not chosen.
    TVXMethod& Method(VyhlaskaCode decree, uint16_t kind) {
        auto* variant = new TVXMVariant("TstKi", kind, 0, "Tst", nullptr, "Tst", 0, KiInputClass(), nullptr,
                                        &VXCheckNothing, &VXCreateNoFrame, &VXComputeNotGiven, 1, nullptr);
        auto* desc = new TVXMethodDesc(decree, "TstKi", "Tst", nullptr);
        methods_.emplace_back(std::make_unique<TVXMethod>());
        TVXMethod& m = *methods_.back();
        m.Variant = variant;
        m.MethodDesc = desc;
        m.Input.SetDataClass(KiInputClass());
        m.Input.SetDword("KP.Sel Ki", KI_CODE_NONE);
        return m;
    }

    std::vector<std::unique_ptr<TVXMethod>> methods_;
};

TEST_F(KiOfMethod, FromDecree3Of2008TheFirstOfferedClassificationIsStored) {
    TVXMethod& house = Method(13, 3);
    EXPECT_DOUBLE_EQ(GetKi(&house, 2, 0, 0), 2.031);
    EXPECT_EQ(house.Input.GetDword("KP.Sel Ki"), 462111010u);
    EXPECT_EQ(FormatSkpCode(&house, 2, 0, 0), "46.21.11.1");

    // A classification already chosen is kept, whatever the kind map says.
    TVXMethod& chosen = Method(13, 3);
    chosen.Input.SetDword("KP.Sel Ki", 462113011);
    EXPECT_DOUBLE_EQ(GetKi(&chosen, 2, 0, 0), 1.0);
    EXPECT_EQ(chosen.Input.GetDword("KP.Sel Ki"), 462113011u);
    EXPECT_EQ(FormatSkpCode(&chosen, 2, 0, 0), "46.21.13.1..1");
    chosen.Input.SetDword("KP.Sel Ki", 462111000);
    EXPECT_EQ(FormatSkpCode(&chosen, 2, 0, 0), "46.21.11");

    // A garage's class 1274 has no row (1274, 127, 12): nothing is offered and nothing stored.
    TVXMethod& garage = Method(13, 6);
    EXPECT_EQ(KiItems(&garage), nullptr);
    EXPECT_DOUBLE_EQ(GetKi(&garage, 4, 0, 0), 1.0);
    EXPECT_EQ(garage.Input.GetDword("KP.Sel Ki"), KI_CODE_NONE);
    EXPECT_EQ(FormatSkpCode(&garage, 4, 0, 0), "");
}

TEST_F(KiOfMethod, BeforeDecree3Of2008TheKindMapClassifies) {
    TVXMethod& cottage = Method(8, 4);
    EXPECT_EQ(KiCodeOfMethod(&cottage, 3, 0, 0), 462111040u);
    EXPECT_DOUBLE_EQ(GetKi(&cottage, 3, 0, 0), 1.736);
    EXPECT_EQ(FormatSkpCode(&cottage, 3, 0, 0), "46.21.11.4");
    EXPECT_EQ(cottage.Input.GetDword("KP.Sel Ki"), KI_CODE_NONE); // nothing stored before 3/2008

    // Cemetery structures have no classification under 540/2002: no code, not "0.0.0".
    TVXMethod& cemetery = Method(8, 19);
    EXPECT_EQ(KiCodeOfMethod(&cemetery, 6, 0, 0), 0u);
    EXPECT_EQ(FormatSkpCode(&cemetery, 6, 0, 0), "");

    const auto items = KiItems(&cottage);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(Codes(items.get()), std::vector<int32_t>{C(462111040)});
    EXPECT_EQ(S(items[0].caption), Cp("46.21.11.4 chaty pro rekreaci"));

    // A garage's classification has no row: offered with an empty caption, Ki 1.0.
    TVXMethod& garage = Method(8, 6);
    const auto garageItems = KiItems(&garage);
    ASSERT_NE(garageItems, nullptr);
    EXPECT_EQ(garageItems[0].value, C(462119090));
    EXPECT_STREQ(garageItems[0].caption, "");
    EXPECT_DOUBLE_EQ(GetKi(&garage, 4, 0, 0), 1.0);
}

TEST_F(KiOfMethod, KindsWithoutClassificationOfferNothing) {
    TVXMethod& building = Method(8, 0); // the decree's map has no building rows
    EXPECT_EQ(KiItems(&building), nullptr);
    EXPECT_EQ(KiItems(&Method(13, 15)), nullptr); // outdoor works
    TVXMethod& bare = Method(13, 3);
    bare.Variant = nullptr;
    EXPECT_EQ(KiItems(&bare), nullptr);
    EXPECT_EQ(KiItems(nullptr), nullptr);
    EXPECT_DOUBLE_EQ(GetKi(nullptr, 2, 0, 0), 1.0);

    // The flat of an administrative comparison is a building of purpose 9: class 112, no row.
    EXPECT_EQ(KiItems(&Method(13, 50)), nullptr);
}

TEST_F(KiOfMethod, InflationCoefficientIsFixedOrTakenFromTheTableOutsideTheDecrees) {
    TVXMethod& house = Method(13, 3);
    house.Input.SetDword("KP.Sel Ki", 462111010);
    EXPECT_DOUBLE_EQ(LookupKi(&house, 2, 0, 0), 2.126);
    TVXMethod& cottage = Method(8, 4); // 462111040 shares its first six digits with the row
    EXPECT_DOUBLE_EQ(LookupKi(&cottage, 3, 0, 0), 2.126);
    TVXMethod& garage = Method(8, 6);
    EXPECT_DOUBLE_EQ(LookupKi(&garage, 4, 0, 0), 1.0);

    GetOptions(OPT_COUNT)->SetBool("Is fixed KI", true);
    GetOptions(OPT_COUNT)->SetDouble("Koeficient inflace", 1.15);
    EXPECT_DOUBLE_EQ(LookupKi(&house, 2, 0, 0), 1.15);
    EXPECT_DOUBLE_EQ(LookupKi(&cottage, 3, 0, 0), 1.15);
}

} // namespace
