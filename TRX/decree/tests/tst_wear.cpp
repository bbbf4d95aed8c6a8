/*
 * Tests the wear calculation of a building on a record that holds a nested "Opotrebeni" record. A
 * test normally fills ages, lifetimes or elements, calls one function, and checks both its return
 * value and what it wrote into the record, because the two can differ. Covered are the choice of
 * the formula, the formulas themselves, the analytic method over a list of elements, the checks,
 * the recalculation after an edit and the report data. The report takes the formula and the stored
 * wear from the record, so its cases must set both first. Several tests call SetUp again inside a
 * loop to start each case with a new wear record.
 */
#include "AdjustmentRecords.h"
#include "BuildingRecords.h"
#include "ConstructionShares.h"
#include "HouseRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Finding = std::pair<std::string, std::string>; // UTF-8 text, item

// Keeps the order of the list but drops the kind, so errors and warnings look alike in the result.
// ChecksByFormula separates them itself.
std::vector<Finding> Findings(const TVXConsistList& list) {
    std::vector<Finding> out;
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(VXToUtf8(list.GetItem(i).text), VXToUtf8(list.GetItem(i).item));
    return out;
}

// The markers for a value not given: NaN in a double field, and the largest word in an age or
// lifetime. Zero is a real value and is treated differently by the formulas.
const double kNaN = NaN_Double();
constexpr uint16_t kNone = NaN_Word;

// Fixture with one building record. The pointer wear leads into that record and does not own
// anything.
class Wear : public ::testing::Test {
protected:
    // The library is initialised before the record classes are registered with it.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterHouseRecordClasses();
    }
    // Creates the nested record anew and fetches its address again. Tests that call this by hand
    // must not keep an older pointer to the wear or its items.
    void SetUp() override {
        record.CreateDataObject("Opotrebeni");
        wear = record.GetDataObject("Opotrebeni");
    }
    // Takes age, remaining lifetime and total lifetime, in that order, and stores them without
    // checking that they add up. Several cases need values that do not.
    void SetLife(uint16_t s, uint16_t d, uint16_t t) {
        wear->SetWord("Stari", s);
        wear->SetWord("Dalsi zivotnost", d);
        wear->SetWord("Celkova zivotnost", t);
    }
    // One element for AddItem. The default age of 10 out of 100 serves the tests in which only the
    // shares matter.
    struct ItemSpec {
        uint8_t konstrukce;
        uint8_t index;
        double op;
        uint8_t typ;
        double podil;
        uint16_t age = 10;
        uint16_t total = 100;
    };
    // Returns the inserted item so that a test can change a single field, such as removing its
    // wear.
    TVXDataObject* AddItem(const ItemSpec& i) {
        auto* item = new TVXDataClassObject(wear->GetListClass("Items"));
        item->SetByte("Konstrukce", i.konstrukce);
        item->SetByte("Index", i.index);
        item->SetDouble("OP", i.op);
        item->SetByte("Typ", i.typ);
        item->SetDouble("Podil", i.podil);
        item->SetWord("Stari", i.age);
        item->SetWord("Celk ziv", i.total);
        wear->GetList("Items")->Insert(item);
        return item;
    }
    TVXDataObject* Item(uint16_t i) { return ListRecord(wear->GetList("Items"), i); }
    TVXDataObject* AddElement(uint8_t konstrukce, uint8_t index, const char* name, double zp, uint8_t podil,
                              const char* flag) {
        auto* row = new TVXDataClassObject(DC_VYBAVENI_ITEM());
        row->SetByte("Konstrukce", konstrukce);
        row->SetByte("Index", index);
        row->SetString("Název konstrukce"_vx.c_str(), Utf8ToVX(name));
        row->SetDouble("ZP", zp);
        row->SetByte("Podil", podil);
        // S2 is cleared first and then the named flag is set, so a row for S1 or S3 cannot also
        // count as S2. The order matters when the flag is S2 itself.
        row->SetBool("S2", false);
        row->SetBool(flag, true);
        record.GetList("Vybaveni")->Insert(row);
        return row;
    }

    TVXDataClassObject record{DC_BUDOVA_A_HALA()};
    TVXDataObject* wear = nullptr;
};

// SetOpotrebeniTyp returns the formula and also writes the variant and the appendix number. A
// variant that is not allowed falls back to linear in the record too, as in the garage row with
// the analytic variant.
TEST_F(Wear, TypeStepAllowsTheVariantsOfDecreeAndCategory) {
    struct Case {
        const char* name;
        VyhlaskaCode code;
        uint8_t variant;
        ObjectCategory category;
        uint8_t formula;
        uint8_t variantAfter;
        uint8_t priloha;
    };
    // The bank flag changes two results: linear wear for a house loses its 85 % cap, and the cubic
    // variant is kept where the plain decree resets it. An unknown category gives formula 0 and
    // leaves the variant as it was.
    const Case cases[] = {
        {"house 540/2002 linear", VYHLASKA_540_2002, OT_LINEARNI, OC_DOMEK, OM_LINEARNI_85, OT_LINEARNI, 14},
        {"house bank linear", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, OT_LINEARNI, OC_DOMEK, OM_LINEARNI,
         OT_LINEARNI, 14},
        {"building 279/1997 analytic", VYHLASKA_279_1997, OT_ANALYTICKA, OC_BUDOVA, OM_ANALYTICKA,
         OT_ANALYTICKA, 14},
        {"unit 3/2008 linear", VYHLASKA_3_2008, OT_LINEARNI, 104, OM_LINEARNI_85, OT_LINEARNI, 15},
        {"garage 173/2000 analytic reset", VYHLASKA_173_2000, OT_ANALYTICKA, OC_GARAZ, OM_LINEARNI_85,
         OT_LINEARNI, 14},
        {"garage 173/2000 estimate", VYHLASKA_173_2000, OT_ODHAD, OC_GARAZ, OM_ODHAD, OT_ODHAD, 14},
        {"garage 295/1995 linear", VYHLASKA_295_1995, OT_LINEARNI, OC_GARAZ, OM_LINEARNI_80, OT_LINEARNI, 14},
        {"ancillary 338/2001 analytic", VYHLASKA_338_2001, OT_ANALYTICKA, OC_VEDLEJSI, OM_ANALYTICKA,
         OT_ANALYTICKA, 14},
        {"outdoor works, no decree", VYHLASKA_NONE, OT_ANALYTICKA, OC_UPRAVA, OM_LINEARNI_85, OT_LINEARNI,
         15},
        {"well 178/1994", VYHLASKA_178_1994, OT_LINEARNI, OC_STUDNA, OM_LINEARNI_80, OT_LINEARNI, 14},
        {"plain decree has no cubic", VYHLASKA_364_2010, OT_KUBICKA, OC_BUDOVA, OM_LINEARNI_85, OT_LINEARNI,
         15},
        {"bank cubic", VYHLASKA_364_2010 | VYHLASKA_BANK_FLAG, OT_KUBICKA, OC_BUDOVA, OM_KUBICKA, OT_KUBICKA,
         15},
        {"byte 33 semi-quadratic", 33, OT_SEMIKVADRATICKA, OC_ING_STAVBA, OM_SEMIKVADRATICKA,
         OT_SEMIKVADRATICKA, 15},
        {"unknown category", VYHLASKA_540_2002, OT_KUBICKA, 200, 0, OT_KUBICKA, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record gets the same variant as the argument, so a changed byte afterwards can only
        // come from the function.
        wear->SetByte("Opotrebeni typ", c.variant);
        EXPECT_EQ(SetOpotrebeniTyp(c.code, c.variant, c.category, wear), c.formula);
        EXPECT_EQ(wear->GetByte("Opotrebeni typ"), c.variantAfter);
        EXPECT_EQ(wear->GetByte("Priloha opot"), c.priloha);
    }
}

// Checks the return value and the stored value separately because a cap touches only the first: 90
// of 100 years under OM_LINEARNI_85 returns 85 but stores 90. Code that reads the record therefore
// sees the wear before the cap.
TEST_F(Wear, FormulasGiveTheWearInPercent) {
    struct Case {
        const char* name;
        uint8_t formula;
        uint16_t s, d, t;
        double k;       // "Konstr dlouhe ziv"
        double entered; // "Opotrebeni" before
        double returned;
        double stored;
    };
    // Results are rounded to three decimals, so 1 of 3 years gives 33.333. A total lifetime of 0
    // does not divide but counts as fully worn: 100 is stored, and the 85 % formula returns 85.
    // The estimate passes on the entered value, and an unknown formula returns 0 without touching
    // it.
    const Case cases[] = {
        {"linear 85", OM_LINEARNI_85, 30, 70, 100, kNaN, 0, 30, 30},
        {"linear 85 capped", OM_LINEARNI_85, 90, 10, 100, kNaN, 0, 85, 90},
        {"linear 80 capped", OM_LINEARNI_80, 90, 10, 100, kNaN, 0, 80, 90},
        {"linear uncapped", OM_LINEARNI, 90, 10, 100, kNaN, 0, 90, 90},
        {"linear thirds", OM_LINEARNI, 1, 2, 3, kNaN, 0, 33.333, 33.333},
        {"linear no lifetime", OM_LINEARNI_85, 10, 0, 0, kNaN, 0, 85, 100},
        {"semi-quadratic", OM_SEMIKVADRATICKA, 50, 50, 100, kNaN, 0, 37.5, 37.5},
        // 50 * (900 / 6400 + 30 / 80) = 25.781 25.
        {"semi-quadratic rounded", OM_SEMIKVADRATICKA, 30, 50, 80, kNaN, 0, 25.781, 25.781},
        {"quadratic", OM_KVADRATICKA, 50, 50, 100, kNaN, 0, 25, 25},
        {"quadratic no lifetime", OM_KVADRATICKA, 50, 50, 0, kNaN, 0, 100, 100},
        // x = 64 000 / 7 200 = 8.89 -> 8; T' = 0.5 * (8 + 60 - 40) + 40 = 54; 4 000 / 54.
        {"cubic", OM_KUBICKA, 40, 60, 100, 50, 0, 74.074, 74.074},
        // T' = 40 + 0.005 * 50 * 40 = 50.
        {"cubic past its lifetime", OM_KUBICKA, 40, 30, 100, 50, 0, 80, 80},
        {"cubic new", OM_KUBICKA, 0, 0, 100, 50, 0, 100, 100},
        // x = 1000 / 800 -> 1; T' = 0.3 * (1 + 20 - 10) + 10 = 13.3 -> 13; 1000 / 13 = 76.923.
        {"cubic fractions dropped", OM_KUBICKA, 10, 20, 100, 30, 0, 76.923, 76.923},
        {"estimate", OM_ODHAD, 10, 10, 100, kNaN, 12.5, 12.5, 12.5},
        {"unknown formula", 42, 10, 10, 100, kNaN, 12.5, 0, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLife(c.s, c.d, c.t);
        // Only the cubic rows give this field a number. The other formulas must work while it is
        // NaN.
        wear->SetDouble("Konstr dlouhe ziv", c.k);
        wear->SetDouble("Opotrebeni", c.entered);
        EXPECT_NEAR(ApplyOpotrebeni(&record, nullptr, c.formula), c.returned, 1e-9);
        EXPECT_NEAR(wear->GetDouble("Opotrebeni"), c.stored, 1e-9);
    }
    // Two ways of having no result: the reserved formula gives NaN, a missing object gives 0.
    EXPECT_TRUE(std::isnan(ApplyOpotrebeni(&record, nullptr, OM_RESERVED)));
    EXPECT_EQ(ApplyOpotrebeni(nullptr, nullptr, OM_LINEARNI), 0.0);
}

// An element is passed as the second argument and needs no building. 30 of 45 years is 66.67,
// rounded to two decimals here and not three.
TEST_F(Wear, OneElement) {
    TVXDataObject* item = AddItem({0, 0, 40, 1, 100, 30, 45});
    EXPECT_DOUBLE_EQ(ApplyOpotrebeni(nullptr, item, OM_PRVEK), 66.67);
    EXPECT_DOUBLE_EQ(item->GetDouble("Opot"), 66.67);
    item->SetWord("Celk ziv", 0);
    EXPECT_DOUBLE_EQ(ApplyOpotrebeni(nullptr, item, OM_PRVEK), 100);
    // Without its lifetime the element keeps the wear entered for it.
    item->SetWord("Celk ziv", kNone);
    item->SetDouble("Opot", 25);
    EXPECT_DOUBLE_EQ(ApplyOpotrebeni(nullptr, item, OM_PRVEK), 25);
    item->SetDouble("Opot", kNaN);
    EXPECT_DOUBLE_EQ(ApplyOpotrebeni(nullptr, item, OM_PRVEK), 0);
    // The returned 0 is not written back, so the element still counts as one without a wear.
    EXPECT_TRUE(std::isnan(item->GetDouble("Opot")));
}

// Four elements: 0 standard, 1 split 60 % standard / 40 % below standard, 2 above standard.
class AnalyticWear : public Wear {
protected:
    // The items start with share 0 and no name, while the building's elements carry 40, 35 and 25
    // %. The calculation must fill the items from the elements. Both parts of the split element
    // carry its full 35 %, which their 60 and 40 divide.
    void SetUp() override {
        Wear::SetUp();
        record.SetByte("Manual", 1);
        AddElement(0, 0, "Základy", 40, 100, "S2");
        AddElement(1, 0, "Zdivo", 35, 60, "S2");
        AddElement(1, 1, "Zdivo", 35, 40, "S1");
        AddElement(2, 0, "Střecha", 25, 100, "S3");
        // Age over total lifetime gives the wear of the four elements: 30/100, 20/50, 20/40 and
        // 10/80, that is 30, 40, 50 and 12.5 %.
        AddItem({0, 0, 0, 1, 100, 30, 100});
        AddItem({1, 0, 0, 1, 100, 20, 50});
        AddItem({1, 1, 0, 0, 100, 20, 40});
        AddItem({2, 0, 0, 2, 100, 10, 80});
    }
    // Compares one field across the items in list order and names the item that differs.
    void ExpectColumn(const char* name, const std::vector<double>& expected) {
        for (uint16_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(Item(i)->GetDouble(name), expected[i], 1e-9) << name << " of element " << i;
    }
};

TEST_F(AnalyticWear, FinishedBuildingWeighsTheElementsByTheirAdjustedShares) {
    // UP: 40, 35 * 60 % = 21, 35 * 0.46 * 40 % = 6.44, 25 * 1.54 = 38.5; SP 105.94.
    // PP normalised: 37.76, 19.82, 6.08, 36.34. Element wear: 30, 40, 50, 12.5.
    const double expected = 0.3 * 37.76 + 0.4 * 19.82 + 0.5 * 6.08 + 0.125 * 36.34;
    // The sum is 11.328 + 7.928 + 3.04 + 4.5425 = 26.8385. Each share is rounded to two decimals
    // before weighting: 40 / 105.94 becomes 37.76. Weighting the unrounded shares would miss the
    // tolerance.
    EXPECT_NEAR(ApplyOpotrebeni(&record, nullptr, OM_ANALYTICKA), expected, 1e-9);
    EXPECT_NEAR(wear->GetDouble("Opotrebeni"), expected, 1e-9);
    EXPECT_NEAR(wear->GetDouble("SP"), 105.94, 1e-9);
    EXPECT_FALSE(wear->GetBool("Is AMO rozest"));
    ExpectColumn("OP", {40, 35, 35, 25});
    ExpectColumn("K", {1.0, 1.0, 0.46, 1.54});
    ExpectColumn("P", {100, 60, 40, 100});
    ExpectColumn("UP", {40, 21, 6.44, 38.5});
    ExpectColumn("PP", {37.76, 19.82, 6.08, 36.34});
    ExpectColumn("Opot", {30, 40, 50, 12.5});
    ExpectColumn("Item opot", {11.328, 7.928, 3.04, 4.5425});
    EXPECT_EQ(VXToUtf8(Item(3)->GetString("Nazev konstrukce")), "Střecha");
}

// For an unfinished building the completion of each element takes the place of its adjusted share.
// The sum is then 65 and not 105.94, and 20 / 65 gives 30.77 %. The element with completion 0 adds
// nothing, whatever its age.
TEST_F(AnalyticWear, UnfinishedBuildingTakesTheElementsCompletion) {
    record.SetBool("Is nedostavba", true);
    const double done[] = {20, 35, 10, 0};
    for (uint16_t i = 0; i < 4; ++i)
        ListRecord(record.GetList("Vybaveni"), i)->SetDouble("Dokončenost"_vx.c_str(), done[i]);
    // PP of 20, 35, 10, 0 normalised: 30.77, 53.85, 15.38, 0.
    EXPECT_NEAR(ApplyOpotrebeni(&record, nullptr, OM_ANALYTICKA), 9.231 + 21.54 + 7.69, 1e-9);
    EXPECT_TRUE(wear->GetBool("Is AMO rozest"));
    ExpectColumn("UP", {20, 35, 10, 0});
    ExpectColumn("PP", {30.77, 53.85, 15.38, 0});
    EXPECT_NEAR(wear->GetDouble("SP"), 65, 1e-9);
}

// With the wear record as the second argument and no building, there are no elements to read from.
// The shares stay at 50, 30, 20 and 0, each coefficient is 1, the names stay empty, and the wear
// is 15 + 12 + 10 = 37.
TEST_F(AnalyticWear, WithoutObjectRecordTheSharesStandAsEntered) {
    Item(0)->SetDouble("OP", 50);
    Item(1)->SetDouble("OP", 30);
    Item(2)->SetDouble("OP", 20);
    Item(3)->SetDouble("OP", 0);
    EXPECT_NEAR(ApplyOpotrebeni(nullptr, wear, OM_ANALYTICKA), 0.3 * 50 + 0.4 * 30 + 0.5 * 20, 1e-9);
    EXPECT_FALSE(wear->GetBool("Is AMO rozest"));
    ExpectColumn("K", {1, 1, 1, 1});
    EXPECT_TRUE(Item(3)->GetString("Nazev konstrukce").IsEmpty());
}

// The check takes the formula from the record and asks only for what that formula needs. It
// returns 0 even when it finds errors, so the list must be read to learn the outcome.
TEST_F(Wear, ChecksByFormula) {
    const Finding noTotal{"Chybí uvedena celková předpokládaná životnost objektu", "Celkova zivotnost"};
    const Finding noRemaining{"Chybí uvedena další předpokládaná životnost objektu", "Dalsi zivotnost"};
    const Finding noAge{"Chybí uvedeno stáří objektu", "Stari"};
    struct Case {
        uint8_t formula;
        uint16_t s, d, t;
        double k;
        double entered;
        VyhlaskaCode code;
        std::vector<Finding> errors;
        std::vector<Finding> warnings;
    };
    const Finding estimate{"V administrativním ocenění nelze určovat opotřebení odborným odhadem",
                           "Opotrebeni met"};
    // The expected order is part of the test: total, remaining, age. The cubic row has no total
    // lifetime and yet no finding for it, only for the long-life value and the age. The estimate
    // brings a warning under the plain decree and none with the bank flag.
    const Case cases[] = {
        {OM_LINEARNI_85, kNone, kNone, kNone, 0, 0, VYHLASKA_540_2002, {noTotal, noRemaining, noAge}, {}},
        {OM_KVADRATICKA, 10, 20, kNone, 0, 0, VYHLASKA_540_2002, {noTotal}, {}},
        {OM_LINEARNI, 10, 20, 30, 0, 0, VYHLASKA_540_2002, {}, {}},
        {OM_KUBICKA,
         kNone,
         20,
         kNone,
         kNaN,
         0,
         VYHLASKA_540_2002,
         {{"Chybí uvedeno opotřebení prvků s dlouhodobou životností", "Konstr dlouhe ziv"}, noAge},
         {}},
        {OM_ODHAD,
         0,
         0,
         0,
         0,
         kNaN,
         VYHLASKA_540_2002,
         {{"Chybí uvedeno opotřebení objektu", "Opotrebeni"}},
         {estimate}},
        {OM_ODHAD, 0, 0, 0, 0, 20, VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, {}, {}},
        {OM_RESERVED, kNone, kNone, kNone, 0, 0, VYHLASKA_540_2002, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.formula));
        wear->SetByte("Opotrebeni met", c.formula);
        SetLife(c.s, c.d, c.t);
        wear->SetDouble("Konstr dlouhe ziv", c.k);
        wear->SetDouble("Opotrebeni", c.entered);
        TVXConsistList list;
        EXPECT_EQ(CheckOpotrebeni(wear, list, c.code), 0);
        // Errors and warnings are split by kind, so a finding of the right text but the wrong
        // weight still fails.
        std::vector<Finding> errors, warnings;
        for (int i = 0; i < list.Count(); ++i) {
            const TVXConsistItem f = list.GetItem(i);
            (f.kind == citError ? errors : warnings).emplace_back(VXToUtf8(f.text), VXToUtf8(f.item));
        }
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The parts of one element must add up to 100 %. Elements are numbered from 0 in the record but
// from 1 in the message.
TEST_F(Wear, AnalyticCheckSumsThePartsOfEachElement) {
    // Message for an element that is followed by another one. It also names the kind of
    // construction.
    auto middle = [](int n, const char* word, const char* sum) {
        return Finding{std::string("Součet objemových podílů konstrukce č. ") + std::to_string(n) + " " +
                           word + " je " + sum + " % a musí být 100.00 %",
                       "Items"};
    };
    // Message for the last element of the list, which has no word for the kind.
    auto last = [](int n, const char* sum) {
        return Finding{std::string("Součet objemových podílů konstrukce č. ") + std::to_string(n) + " je " +
                           sum + " % a musí být 100.00 %",
                       "Items"};
    };
    struct Case {
        const char* name;
        std::vector<ItemSpec> items;
        std::vector<Finding> expected;
    };
    // Parts belong together when they share their first number: 60 + 30 gives the message with
    // 90.00. A part of kind 3 counts in the sum, and an element with share 0 is left out even
    // though its part is only 50. The sum is judged at two decimals, so 99.996 passes as 100.00.
    const Case cases[] = {
        {"split 60 standard / 40 below standard",
         {{0, 0, 40, 1, 100}, {1, 0, 35, 1, 60}, {1, 1, 35, 0, 40}},
         {}},
        {"split 60 / 30 last",
         {{0, 0, 40, 1, 100}, {1, 0, 35, 1, 60}, {1, 1, 35, 0, 30}},
         {last(2, "90.00")}},
        {"split 60 / 30 first",
         {{0, 0, 40, 0, 60}, {0, 1, 40, 1, 30}, {1, 0, 60, 1, 100}},
         {middle(1, "podstandard", "90.00")}},
        {"missing part counts", {{0, 0, 40, 1, 60}, {0, 1, 40, 3, 40}}, {}},
        {"element without share stays out", {{0, 0, 40, 1, 100}, {1, 0, 0, 1, 50}, {2, 0, 60, 2, 100}}, {}},
        {"two short elements",
         {{0, 0, 40, 2, 50.5}, {1, 0, 60, 1, 99.996}},
         {middle(1, "nadstandard", "50.50")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new wear record for each case. The items of the case before would otherwise be added
        // to the sums.
        SetUp();
        wear->SetByte("Opotrebeni met", OM_ANALYTICKA);
        for (const ItemSpec& i : c.items)
            AddItem(i);
        TVXConsistList list;
        EXPECT_EQ(CheckOpotrebeni(wear, list, VYHLASKA_540_2002), 0);
        EXPECT_EQ(Findings(list), c.expected);
    }

    // Letters of the kinds, "X" for an element without share; an element without its wear is an error.
    SetUp();
    wear->SetByte("Opotrebeni met", OM_ANALYTICKA);
    AddItem({0, 0, 40, 0, 100});
    AddItem({1, 0, 0, 1, 100});
    AddItem({2, 0, 30, 2, 100})->SetDouble("Opot", kNaN);
    AddItem({3, 0, 30, 3, 100})->SetDouble("Opot", kNaN);
    TVXConsistList list;
    CheckOpotrebeni(wear, list, VYHLASKA_540_2002);
    // Two elements have no wear, but only one finding is expected.
    EXPECT_EQ(Findings(list), (std::vector<Finding>{{"Není uvedeno opotřebení konstrukce", "Opot"}}));
    std::string letters;
    for (uint16_t i = 0; i < 4; ++i)
        letters += Item(i)->GetString("Typ konstrukce").c_str();
    // Nothing in the test sets this field, so the letters come from the check itself: it writes to
    // the items as well as reading them. Kinds 0, 2 and 3 give P, N and C, and the share of 0
    // gives X in place of the letter of kind 1.
    EXPECT_EQ(letters, "PXNC");
}

// After an edit the field named by changed wins and the others are adjusted to it. The valuation
// year is 2010, so age and year of construction can be derived from each other. A result of 0
// means that nothing was computed and the record stays as it was.
TEST_F(Wear, RecalculationKeepsAgeAndLifetimesConsistent) {
    struct Case {
        const char* name;
        uint8_t formula;
        uint8_t changed;
        uint16_t s, d, t;
        const char* rok;
        int result;
        uint16_t sAfter, dAfter, tAfter, rokV;
        double out;
    };
    // Traces: an age of 120 over a total of 100 raises the total to 120, leaves 0 years and gives
    // the year 1890. A remaining lifetime of 30 with age 40 makes the total 70 and the wear 40 /
    // 70 = 57.143. A total of 50 below the age of 60 cuts the age to 50. "1950+10" is evaluated to
    // 1960, hence age 50. With OZ_NONE the remaining 7 years stay, although they do not fit.
    const Case cases[] = {
        {"age beyond the total lifetime", OM_LINEARNI_85, OZ_STARI, 120, 5, 100, "", 1, 120, 0, 120, 1890,
         85},
        {"age without total", OM_LINEARNI, OZ_STARI, 30, 50, kNone, "", 1, 30, 50, 80, 1980, 37.5},
        {"age not given", OM_LINEARNI, OZ_STARI, kNone, 50, 100, "", 0, kNone, 50, 100, kNone, -1},
        {"year after the valuation year", OM_LINEARNI_85, OZ_ROK, 40, 10, 80, "2015", 1, 0, 80, 80, 2015, 0},
        {"year as a formula", OM_LINEARNI, OZ_ROK, 0, kNone, 100, "1950+10", 1, 50, 50, 100, 1960, 50},
        {"year not a number", OM_LINEARNI, OZ_ROK, 10, 20, 30, "rok", 0, 10, 20, 30, kNone, -1},
        {"remaining with age", OM_LINEARNI_80, OZ_DALSI_ZIVOTNOST, 40, 30, 100, "", 1, 40, 30, 70, kNone,
         57.143},
        {"remaining without age", OM_LINEARNI, OZ_DALSI_ZIVOTNOST, kNone, 60, 50, "", 1, 0, 60, 60, kNone, 0},
        {"total below the age", OM_LINEARNI_85, OZ_CELKOVA_ZIVOTNOST, 60, 10, 50, "", 1, 50, 0, 50, kNone,
         85},
        {"total without age", OM_LINEARNI, OZ_CELKOVA_ZIVOTNOST, kNone, 70, 50, "", 1, 0, 50, 50, kNone, 0},
        {"only computes", OM_KVADRATICKA, OZ_NONE, 50, 7, 100, "1999", 1, 50, 7, 100, 1999, 25},
        {"cubic computes", OM_KUBICKA, OZ_STARI, 40, 60, 100, "", 1, 40, 60, 100, kNone, 74.074},
        {"estimate", OM_ODHAD, OZ_STARI, 10, 20, 100, "", 1, 10, 90, 100, 2000, 33},
        {"analytic", OM_ANALYTICKA, OZ_STARI, 10, 20, 100, "", 0, 10, 20, 100, kNone, -1},
        {"reserved", OM_RESERVED, OZ_STARI, 10, 20, 100, "", 0, 10, 20, 100, kNone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetLife(c.s, c.d, c.t);
        wear->SetString("Rok", c.rok);
        // The entered wear of 33 must come back only in the estimate row. The computing formulas
        // replace it.
        wear->SetDouble("Opotrebeni", 33);
        wear->SetDouble("Konstr dlouhe ziv", 50);
        // -1 cannot be a wear, so finding it afterwards shows that the function left the output
        // alone.
        double out = -1;
        EXPECT_EQ(RecalcOpotrebeniItems(wear, c.formula, c.changed, out, 2010), c.result);
        EXPECT_EQ(wear->GetWord("Stari"), c.sAfter);
        EXPECT_EQ(wear->GetWord("Dalsi zivotnost"), c.dAfter);
        EXPECT_EQ(wear->GetWord("Celkova zivotnost"), c.tAfter);
        EXPECT_EQ(wear->GetWord("Rok v"), c.rokV);
        EXPECT_NEAR(out, c.out, 1e-9);
    }
}

// The element has its own field names, "Ziv" for the remaining and "Celk ziv" for the total
// lifetime, but follows the same rules: 30 + 30 gives 60 and a wear of 50 %.
TEST_F(Wear, RecalculationOfOneElement) {
    TVXDataObject* item = AddItem({0, 0, 40, 1, 100, 30, kNone});
    item->SetWord("Ziv", 30);
    double out = -1;
    EXPECT_EQ(RecalcOpotrebeniItems(item, OM_PRVEK, OZ_STARI, out, 2010), 1);
    EXPECT_EQ(item->GetWord("Celk ziv"), 60);
    EXPECT_DOUBLE_EQ(out, 50);
    EXPECT_DOUBLE_EQ(item->GetDouble("Opot"), 50);
    // The reverse direction: with the total changed, the remaining lifetime is 60 - 30.
    EXPECT_EQ(RecalcOpotrebeniItems(item, OM_PRVEK, OZ_CELKOVA_ZIVOTNOST, out, 2010), 1);
    EXPECT_EQ(item->GetWord("Ziv"), 30);

    item->SetDouble("Opot", 12);
    // The reset removes both lifetimes but keeps the age and the wear entered by hand, which is
    // what an element without a lifetime reports.
    EXPECT_EQ(RecalcOpotrebeniItems(item, OM_PRVEK, OZ_RESET_PRVKU, out, 2010), 1);
    EXPECT_EQ(item->GetWord("Ziv"), kNone);
    EXPECT_EQ(item->GetWord("Celk ziv"), kNone);
    EXPECT_DOUBLE_EQ(out, 12);
    // The remaining lifetime has just been removed, so there is nothing to compute from and the
    // result is 0.
    EXPECT_EQ(RecalcOpotrebeniItems(item, OM_PRVEK, OZ_DALSI_ZIVOTNOST, out, 2010), 0);
}

// The report data turn the formula into one flag and the wear into an amount of money. Here the
// cap does apply to the stored value: 90 % under the 85 % formula deducts 104938.26, while the
// uncapped formula deducts 111111.10.
TEST_F(Wear, ReportByFormula) {
    struct Case {
        const char* name;
        uint8_t formula;
        double stored;
        uint16_t s, d;
        std::vector<const char*> flags;
        uint8_t maxOp;
        double uprava; // of 123 456.78
    };
    // "Max OP" holds the limit of a capped formula and 255 for the others. "Is omezeno" is set
    // only when the cap really cut the value: 30 % under the limit of 80 leaves it unset. In the
    // cubic row 40 + 30 falls short of the total of 100, and "Is vetsi" is set.
    const Case cases[] = {
        {"linear", OM_LINEARNI, 90, 90, 10, {"Is linearni"}, 255, 111111.10},
        {"linear 85 capped", OM_LINEARNI_85, 90, 90, 10, {"Is linearni", "Is omezeno"}, 85, 104938.26},
        {"linear 80 under the cap", OM_LINEARNI_80, 30, 30, 70, {"Is linearni"}, 80, 37037.03},
        {"analytic", OM_ANALYTICKA, 26.8385, 0, 0, {"Is analyticka"}, 255, 33133.95},
        {"semi-quadratic", OM_SEMIKVADRATICKA, 37.5, 50, 50, {"Is semikvadraticka"}, 255, 46296.29},
        {"quadratic", OM_KVADRATICKA, 25, 50, 50, {"Is kvadraticka"}, 255, 30864.20},
        {"cubic past lifetime", OM_KUBICKA, 80, 40, 30, {"Is kubicka", "Is vetsi"}, 255, 98765.42},
        {"estimate", OM_ODHAD, 12.5, 0, 0, {"Is odhad"}, 255, 15432.10},
        {"unknown", 42, 12.5, 0, 0, {}, 255, 0},
    };
    // Every flag is compared in each case, so one set in excess fails as well as one missing. "Is
    // zakladni" appears in no row and is therefore expected to stay false.
    const char* const allFlags[] = {"Is linearni",        "Is odhad",   "Is kvadraticka",
                                    "Is semikvadraticka", "Is kubicka", "Is analyticka",
                                    "Is vetsi",           "Is omezeno", "Is zakladni"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wear->SetByte("Opotrebeni met", c.formula);
        wear->SetDouble("Opotrebeni", c.stored);
        wear->SetDouble("Vychozi cena", 123456.78);
        SetLife(c.s, c.d, 100);
        auto r = OpotrebeniReportData(&record, VYHLASKA_540_2002);
        EXPECT_EQ(r->GetDataClass(), DC_OPOTREBENI_ITEM_V());
        for (const char* flag : allFlags) {
            bool expected = false;
            for (const char* f : c.flags)
                expected |= std::string(f) == flag;
            EXPECT_EQ(r->GetBool(flag), expected) << flag;
        }
        EXPECT_EQ(r->GetByte("Max OP"), c.maxOp);
        // Amounts are rounded to two decimals: 26.8385 % of 123 456.78 is 33 133.948 and becomes
        // 33 133.95.
        EXPECT_NEAR(r->GetDouble("Uprava ceny"), c.uprava, 1e-6);
    }
}

} // namespace
