// The price of growths: each item calculator with growth rows of the test's own, the valuation's
// totals (simplified valuation, Kp correction, location coefficient and minimum of ornamental
// plants, K5, forest items, ownership share, the paragraphs cited) and the walks over the land
// objects of an appraisal.

#include "PorostyCalc.h"

#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "GrowthRecords.h"
#include "KindValuationFixture.h"
#include "LandTestSupport.h"
#include "LesniPorosty.h"
#include "Method.h"
#include "MethodSupport.h"
#include "Object.h"
#include "Porosty.h"
#include "Pozemky.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Growth rows of the test: fixed prices, the vineyard's falling with the age, three ages per
// hop-field kind (hundredths) with the kinds 0 and 1 held.
class TestTables : public TPorostyTables {
public:
    // The prices are public so that a case can change one, such as sady to 2.0 for a plantation or
    // viniceFinal to 80 for a vineyard whose final value is to win over its age.
    double oldPrice = 120, sady = 0.5, drevinyAt = 50, drevinyFinal = 30, viniceFinal = 15, okrasne = 200,
           porostyCena = 12.5;
    // Three rows per kind, in hundredths: kind 0 costs 5, 4 and 3 Kč, kind 1 costs 30, 20 and 10
    // Kč. The array has to stand before chmelTable, which is initialised from it.
    uint32_t chmel[6] = {500, 400, 300, 3000, 2000, 1000};
    TNumberTable chmelTable{chmel, 6, 1};

    double OvocneCenaOld(int32_t, int32_t) const override { return oldPrice; }
    double OvocneSadyCena(int32_t, int32_t, VyhlaskaCode) const override { return sady; }
    // Age 1000 is the request for the final value and not a real age. With 50 and 30 Kč a
    // deduction of 50 % falls below the final value and one of 10 % does not.
    double OvocneDrevinyCena(int32_t, int32_t age, VyhlaskaCode) const override {
        return age == 1000 ? drevinyFinal : drevinyAt;
    }
    const TNumberTable& ChmelniceCeny(VyhlaskaCode) const override { return chmelTable; }
    // The step from one kind to the next in the hop-field table, equal to the ages held per kind.
    // Kind 1 at age 2 thus reads the fifth row, 2000, which is 20 Kč.
    int32_t ChmelniceVekOffset(VyhlaskaCode) const override { return 3; }
    // Falls by 1 Kč a year, so the price reveals which age was used: 70 Kč means 30 years, 15 Kč
    // means 85. Age 1000 again asks for the final value.
    double VinniceCena(int32_t, int32_t age, VyhlaskaCode) const override {
        return age == 1000 ? viniceFinal : 100 - age;
    }
    double OkrasneCena(int32_t, int32_t, VyhlaskaCode) const override { return okrasne; }
    double PorostyCenaTab(VyhlaskaCode, int32_t, int32_t, int32_t) const override { return porostyCena; }
};

// Forest rows as plain as they come: 10 Kč/m², no age factor, cost value 0.
class TestForest : public TLesniTables {
public:
    uint8_t DrevinaSkupina(int32_t) const override { return 1; }
    uint8_t PorostByte(VyhlaskaCode, uint8_t) const override { return 8; }
    // The same for any species, site class and age, so that a forest price in the totals is simply
    // ten times the area, less deductions and with the correction applied.
    double PorostCena(VyhlaskaCode, uint8_t, int32_t, int32_t) const override { return 10; }
    double PorostHodnota(VyhlaskaCode, uint8_t, int32_t) const override { return 0; }
    // Gives back two values, the return value and fs. Both are 1, so neither can change a price
    // they are multiplied into.
    double PorostCena2(VyhlaskaCode, uint8_t, int32_t, int32_t, int32_t, double& fs) const override {
        fs = 1;
        return 1;
    }
    uint32_t MaleLesniRow(VyhlaskaCode, uint8_t, int32_t) const override { return 1; }
    double MaleLesniHodnota(VyhlaskaCode, uint8_t) const override { return 1; }
    // Differs from the 10 Kč of the stands, so the two forest totals cannot be mistaken for each
    // other: 100 m² make 200 Kč here and 1000 Kč there.
    double MaleLesniCena(VyhlaskaCode, uint8_t, int32_t, int32_t) const override { return 2; }
};

using Fill = std::function<void(TVXDataObject&)>;

// Creates a record of the class with its defaults and lets the optional fill change it. The caller
// owns the record.
std::unique_ptr<TVXDataClassObject> Record(const char* dataClass, const Fill& fill = {}) {
    auto r = std::make_unique<TVXDataClassObject>(TVXDataClass::FindDataClass(dataClass));
    if (fill) fill(*r);
    return r;
}

// Captures its arguments by value, so the returned fill can be kept in the case tables and run
// later. It always sets both percentages, which matters for vineyards, whose deduction otherwise
// starts at 255.
Fill Item(double mnozstvi, uint16_t stari, uint8_t typ = 3, uint8_t srazka = 0, uint8_t prirazka = 0) {
    return [=](TVXDataObject& r) {
        r.SetByte("Typ", typ);
        r.SetDouble("Mnozstvi", mnozstvi);
        r.SetWord("Stari", stari);
        r.SetByte("Srazka", srazka);
        r.SetByte("Prirazka", prirazka);
    };
}

class Growths : public KindValuationTest {
protected:
    // The land variants are registered as well, because the walk over an appraisal and the
    // automatic land price of the simplified valuation need them.
    static void SetUpTestSuite() {
        RegisterModelWithLexicon();
        RegisterPozemky();
        RegisterPorosty();
    }

    // Picks the variant that the decree offers, with the limits 4, 7, 10 and 12. The decree has to
    // come without its top bit, or the comparison would end at variant 5. The coefficient K5 is
    // set to 1 so that it leaves prices alone until a test sets another.
    TVXMethod* Make(VyhlaskaCode decree) {
        NewAppraisal(decree, "TstPorostyCalc");
        SetTerritory(1.0);
        const int variant = decree <= 4 ? 1 : decree <= 7 ? 2 : decree <= 10 ? 3 : decree <= 12 ? 4 : 5;
        return NewMethod(("Porosty " + std::to_string(variant)).c_str());
    }
    // Runs the whole valuation on the tables of the fixture. info_ and result_ are reused by later
    // calls in the same test, so they show the figures of the last one.
    double Compute(TVXMethod* m) { return ComputePorostyWith(m, &info_, &result_, tables_, forest_); }

    TestTables tables_;
    TestForest forest_;
    CalcInfo info_;
};

// The tolerance is absolute and covers only floating-point noise, so a price that is off by a
// rounding step fails. A NaN fails as well.
void Near(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-9) << what;
}

// One case of an item calculator: the item, the decree, the table's change, the price and the
// result's figures.
struct ItemCase {
    const char* what;
    VyhlaskaCode decree;
    Fill item;
    // Changes the tables before the item is priced; empty when the fixed prices serve. The same
    // holds for expect, which is run only if given.
    std::function<void(TestTables&)> rows;
    double price;
    std::function<void(TVXDataObject& result, TVXDataObject& item)> expect;
};

// Prices each case twice, with and without a result record, and expects the same price from both.
// The record's "Cena" has to agree with the returned price too.
void RunItemCases(
    const char* resultClass, const std::vector<ItemCase>& cases,
    const std::function<double(TVXDataObject*, VyhlaskaCode, TVXDataObject*, const TPorostyTables&)>& calc) {
    for (const ItemCase& c : cases) {
        // New tables for each case, so a price changed by one case cannot reach the next.
        TestTables t;
        if (c.rows) c.rows(t);
        // The item class follows from the result class, compared as text and not as pointers. Any
        // name other than the first three ends at the ornamental item.
        auto item = Record(resultClass == std::string("DC_OVOCNE_V")      ? "DC_OVOCNE"
                           : resultClass == std::string("DC_CHMELNICE_V") ? "DC_CHMELNICE"
                           : resultClass == std::string("DC_VINICE_V")    ? "DC_VINICE"
                                                                          : "DC_OKRASNE",
                           c.item);
        auto result = Record(resultClass);
        Near(calc(item.get(), c.decree, result.get(), t), c.price, c.what);
        // The same item goes through again after the first call may have written to it, for
        // example its "Min cena". Such a write must not alter the price.
        Near(calc(item.get(), c.decree, nullptr, t), c.price, std::string(c.what) + " without result");
        Near(result->GetDouble("Cena"), c.price, std::string(c.what) + ": Cena");
        if (c.expect) {
            SCOPED_TRACE(c.what);
            c.expect(*result, *item);
        }
    }
}

TEST_F(Growths, FruitItemsPricedByTheirTables) {
    const auto with = [](Fill a, Fill b) {
        // Runs b after a, so b can add an item that Item does not set, such as the lowest price,
        // or override one.
        return [=](TVXDataObject& r) {
            a(r);
            b(r);
        };
    };
    // Without figures of their own: 120 Kč less 50 % is 60 Kč, below the item's lowest price of
    // 70, so two pieces cost 140 Kč. A quantity that is NaN prices the item at 0 and must not
    // spread into the total.
    RunItemCases(
        "DC_OVOCNE_V",
        {
            {"single trees, pieces",
             4,
             Item(4.6, 10, 3, 10),
             {},
             540,
             [](TVXDataObject& r, TVXDataObject&) {
                 // 120 Kč less 10 % is 108 Kč, and 4.6 pieces count as 5, which gives 540 Kč.
                 // JCena is the price before the deduction, ZCena the one after it.
                 EXPECT_EQ(r.GetDouble("JCena"), 120);
                 EXPECT_EQ(r.GetDouble("ZCena"), 108);
                 EXPECT_FALSE(r.GetBool("Is vymera"));
             }},
            // The lowest price replaces a lower table price and takes no deduction.
            {"lowest price, by area",
             1,
             with(Item(12.5, 10, 55, 10), [](TVXDataObject& r) { r.SetDouble("Min cena", 150.0); }),
             {},
             1875,
             [](TVXDataObject& r, TVXDataObject&) {
                 // Kind 55 is priced by area, so the 12.5 is not rounded: 12.5 x 150 = 1875. With
                 // the 10 % taken off, the unit price would be 135.
                 EXPECT_EQ(r.GetDouble("ZCena"), 150);
                 EXPECT_TRUE(r.GetBool("Is vymera"));
             }},
            {"deduction below the lowest price",
             2,
             with(Item(2, 10, 3, 50), [](TVXDataObject& r) { r.SetDouble("Min cena", 70.0); }),
             {},
             140,
             {}},
            {"other description",
             3,
             with(Item(1, 10), [](TVXDataObject& r) { r.SetString("Jiny popis", "hrušeň u plotu"_vx); }),
             {},
             120,
             [](TVXDataObject& r, TVXDataObject&) {
                 EXPECT_EQ(VXToUtf8(r.GetString("Nazev")), "hrušeň u plotu");
             }},
            {"quantity cleared", 4, Item(NAN, 10), {}, 0, {}},
        },
        &CalcOvocne);
    RunItemCases("DC_OVOCNE_V",
                 {
                     // 0.55 Kč rounds below the lowest unit price of 1 Kč.
                     {"plantation at its minimum",
                      5,
                      Item(100, 5, 3, 0, 10),
                      {},
                      100,
                      [](TVXDataObject& r, TVXDataObject& item) {
                          EXPECT_EQ(r.GetDouble("JCena"), 1.0);
                          EXPECT_TRUE(r.GetBool("Is min cena"));
                          // The lowest price is also written back to the item, whereas the second
                          // case, which stays above it, leaves 0 there.
                          EXPECT_EQ(item.GetDouble("Min cena"), 1.0);
                          EXPECT_EQ(VXToUtf8(r.GetString("Sign")), "+");
                      }},
                     {"plantation with a deduction", 11, Item(250.5, 5, 3, 20),
                      [](TestTables& t) { t.sady = 2.0; }, 400.8,
                      [](TVXDataObject& r, TVXDataObject& item) {
                          // 2.00 Kč less 20 % is 1.60, times 250.5 gives 400.80. In these records
                          // JCena is the price after the deduction and ZCena the one before it,
                          // the other way round than for single trees.
                          EXPECT_EQ(r.GetDouble("JCena"), 1.6);
                          EXPECT_EQ(r.GetDouble("ZCena"), 2.0);
                          EXPECT_EQ(VXToUtf8(r.GetString("Sign")), "-");
                          // The percentage is stored without its sign, which stands in "Sign". Hop
                          // fields and the newer ornamental items store a signed value instead.
                          EXPECT_EQ(r.GetInt8("Uprava"), 20);
                          EXPECT_TRUE(r.GetBool("Is uprava"));
                          EXPECT_FALSE(r.GetBool("Is min cena"));
                          EXPECT_EQ(item.GetDouble("Min cena"), 0.0);
                      }},
                 },
                 &CalcOvocne5);
    RunItemCases("DC_OVOCNE_V",
                 {
                     {"extensive orchard at the final value",
                      8,
                      Item(3, 20, 55, 50),
                      {},
                      90,
                      [](TVXDataObject& r, TVXDataObject&) {
                          // 50 Kč less 50 % would be 25, below the final value of 30 Kč, so 30 x 3
                          // = 90. In the second case 50 plus 10 % is 55, above the final value,
                          // and 55 x 3 = 165.
                          EXPECT_EQ(r.GetDouble("JCena"), 30);
                          EXPECT_EQ(r.GetDouble("ZCena"), 50);
                          EXPECT_TRUE(r.GetBool("Is min cena"));
                          EXPECT_TRUE(r.GetBool("Is vymera"));
                      }},
                     {"extensive orchard",
                      13,
                      Item(3, 20, 4, 0, 10),
                      {},
                      165,
                      [](TVXDataObject& r, TVXDataObject&) { EXPECT_FALSE(r.GetBool("Is min cena")); }},
                 },
                 &CalcOvocneExt);
}

TEST_F(Growths, HopFieldsReadTheirKindsAges) {
    // Most prices follow from kind 1. At age 7 the last price, 10 Kč, less 10 % would be 9, so the
    // lowest price of 10 holds. The surcharge of 20 % makes 24 out of 20 only from 617/2006. Kind
    // 5 would begin at the sixteenth row of a table of six and is priced at 0.
    RunItemCases(
        "DC_CHMELNICE_V",
        {
            // Kind 1's ages read 30, 20, 10 Kč; its last age is the lowest unit price.
            {"second age",
             5,
             Item(2.5, 2, 1, 10),
             {},
             45,
             [](TVXDataObject& r, TVXDataObject& item) {
                 // Kind 1, age 2: 20 Kč less 10 % is 18, times 2.5 gives 45. The quantity is not
                 // rounded.
                 EXPECT_EQ(r.GetDouble("ZCena"), 20);
                 EXPECT_EQ(r.GetDouble("JCena"), 18);
                 EXPECT_EQ(r.GetInt8("Uprava"), -10);
                 EXPECT_TRUE(r.GetBool("Is srazka"));
                 EXPECT_FALSE(r.GetBool("Is mincena"));
                 // From 173/2000 the item's missing construction age is filled with the age of the
                 // growth. The last case shows the older decrees leaving it at 65535.
                 EXPECT_EQ(item.GetWord("Stari konstrukce"), 2);
             }},
            // Age 0 is the kind's first age, not the previous kind's last.
            {"age 0", 5, Item(1, 0, 1, 10), {}, 27, {}},
            {"beyond the ages, at the lowest price",
             8,
             Item(1, 7, 1, 10),
             {},
             10,
             [](TVXDataObject& r, TVXDataObject&) { EXPECT_TRUE(r.GetBool("Is mincena")); }},
            {"surcharge from 617/2006",
             11,
             Item(1, 2, 1, 0, 20),
             {},
             24,
             [](TVXDataObject& r, TVXDataObject&) { EXPECT_EQ(r.GetInt8("Uprava"), 20); }},
            {"surcharge not read before", 10, Item(1, 2, 1, 0, 20), {}, 20, {}},
            {"kind beyond the table", 8, Item(1, 2, 5), {}, 0, {}},
            {"before 173/2000 the construction keeps its age",
             4,
             Item(1, 2, 0),
             {},
             4,
             [](TVXDataObject&, TVXDataObject& item) { EXPECT_EQ(item.GetWord("Stari konstrukce"), 65535); }},
        },
        &ChmelniceItemPrice);
}

TEST_F(Growths, VineyardsByDecree) {
    // The age limit shows in two cases: at 90 years under 540/2002 the price is taken at 30, so 70
    // Kč gives way to the final value of 80, while at 50 years under 173/2000 the full age counts
    // and 50 Kč less 10 % is 45. A deduction of 150 % ends at 0, not at a negative price.
    RunItemCases(
        "DC_VINICE_V",
        {
            // From 338/2001 the age counts at most 30 years.
            {"pieces from 338/2001",
             6,
             Item(3.6, 40, 5, 10),
             {},
             252,
             [](TVXDataObject& r, TVXDataObject&) {
                 // 40 years count as 30, which gives 70 Kč, and 10 % off leaves 63. Kind 5 is sold
                 // in pieces, so 3.6 counts as 4 and the price is 252 Kč.
                 EXPECT_EQ(r.GetDouble("JCena"), 70);
                 EXPECT_EQ(r.GetDouble("UCena"), 63);
                 EXPECT_TRUE(r.GetBool("Is kusy"));
                 EXPECT_EQ(r.GetInt8("Uprava"), -10);
             }},
            {"not in pieces",
             13,
             Item(2, 10, 2),
             {},
             180,
             [](TVXDataObject& r, TVXDataObject&) { EXPECT_FALSE(r.GetBool("Is kusy")); }},
            {"final value as the lowest", 8, Item(1, 90, 2), [](TestTables& t) { t.viniceFinal = 80; }, 80,
             [](TVXDataObject& r, TVXDataObject&) { EXPECT_TRUE(r.GetBool("Is min cena")); }},
            // 15 Kč becomes 20 Kč from 295/1995 to 173/2000, not under 178/1994.
            {"raised to 20",
             4,
             Item(1, 85, 2),
             {},
             20,
             [](TVXDataObject& r, TVXDataObject&) {
                 // At 85 years the table gives 100 - 85 = 15 Kč, which is raised to the 20 Kč of
                 // these decrees and marked as the lowest price. Kind 2 counts in pieces here,
                 // though under 3/2008 it does not.
                 EXPECT_TRUE(r.GetBool("Is min cena"));
                 EXPECT_TRUE(r.GetBool("Is kusy"));
             }},
            {"178/1994 keeps 15",
             1,
             Item(1, 85, 2),
             {},
             15,
             [](TVXDataObject& r, TVXDataObject&) { EXPECT_FALSE(r.GetBool("Is min cena")); }},
            {"178/1994 never below 0", 1, Item(1, 85, 2, 150), {}, 0, {}},
            {"deduction before 338/2001",
             5,
             Item(1, 50, 2, 10),
             {},
             45,
             [](TVXDataObject& r, TVXDataObject&) {
                 EXPECT_EQ(r.GetInt8("Uprava"), 10);
                 EXPECT_EQ(VXToUtf8(r.GetString("Sign")), "+");
             }},
        },
        &ViniceItemPrice);
}

// The vineyard tables of the program as filled from the public annexes: 178/1994 annex 28 (Kč per
// plant: years 1 to 4, 5 to 8, then lower by the annual reduction) and 640/2004 annex 32 (Kč/m² of
// intensive plantings, Kč per plant of the extensive one, years 1 to 30).
TEST_F(Growths, VineyardsPriceFromTheFilledAnnexTables) {
    const struct {
        const char* what;
        VyhlaskaCode decree;
        Fill item;
        // jcena is the price read from the table, ucena the one after the percentages and the
        // lowest price. A unit price of 0 at the end of the decline is a table value and does not
        // set the mark for the lowest price.
        double jcena, ucena, price;
        bool pieces, minimum;
    } cases[] = {
        // Grafted, high training, year 10: 286 - 2 x 13 = 260; less 10 %: 234; 20 plants.
        {"178/1994 in the decline", VYHLASKA_178_1994, Item(20, 10, 1, 10), 260, 234, 4680, true, false},
        // Rootstock vines in year 3: 225; 7 plants.
        {"178/1994 before the decline", VYHLASKA_178_1994, Item(7, 3, 6), 225, 225, 1575, true, false},
        // Year 28 of rootstock vines: 380 - 20 x 19 = 0.
        {"178/1994 at the end of the decline", VYHLASKA_178_1994, Item(7, 28, 6), 0, 0, 0, true, false},
        // European variety, medium training, year 12: 86 Kč/m²; -15 % +5 %: 0.9 x 86 = 77.40; 1500 m².
        {"640/2004 intensive", VYHLASKA_640_2004, Item(1500, 12, 0, 15, 5), 86, 77.40, 116100, false, false},
        // Extensive planting of 35 years counts as 30: 20 Kč per plant; 40 plants.
        {"640/2004 extensive", VYHLASKA_640_2004, Item(40, 35, 5), 20, 20, 800, true, false},
        // European variety, high training, year 28: 4 Kč/m²; -30 % gives 2.80, the lowest price is 4.
        {"640/2004 at its lowest price", VYHLASKA_640_2004, Item(100, 28, 1, 30), 4, 4, 400, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Record("DC_VINICE", c.item);
        auto result = Record("DC_VINICE_V");
        // The only item test that reads the program's own tables, so its figures have to change
        // with them. The percentages are added before they are applied: -15 and +5 make -10 %,
        // whereas applying them one after the other would give 76.755 instead of 77.40.
        Near(ViniceItemPrice(item.get(), c.decree, result.get(), DecreePorostyTables()), c.price, "price");
        Near(result->GetDouble("JCena"), c.jcena, "JCena");
        Near(result->GetDouble("UCena"), c.ucena, "UCena");
        EXPECT_EQ(result->GetBool("Is kusy"), c.pieces);
        EXPECT_EQ(result->GetBool("Is min cena"), c.minimum);
    }
}

TEST_F(Growths, OrnamentalItems) {
    RunItemCases("DC_OKRASNE_V",
                 {
                     {"pieces",
                      4,
                      Item(3, 10, 5, 10),
                      {},
                      540,
                      [](TVXDataObject& r, TVXDataObject&) {
                          // 200 Kč less 10 % is 180, times 3 gives 540. Kind 5 is a kind counted
                          // in pieces, so "Is vymera" stays off.
                          EXPECT_EQ(VXToUtf8(r.GetString("Jednotka")), "ks");
                          EXPECT_TRUE(r.GetBool("Is srazka"));
                          EXPECT_FALSE(r.GetBool("Is vymera"));
                      }},
                     {"length",
                      3,
                      Item(2.25, 10, 13),
                      {},
                      450,
                      [](TVXDataObject& r, TVXDataObject&) {
                          // Kind 13 is measured in metres. "Is vymera" covers lengths as well as
                          // areas, and the quantity is taken as given: 2.25 x 200 = 450.
                          EXPECT_EQ(VXToUtf8(r.GetString("Jednotka")), "m");
                          EXPECT_TRUE(r.GetBool("Is vymera"));
                      }},
                     {"area",
                      1,
                      Item(1.5, 10, 14),
                      {},
                      300,
                      [](TVXDataObject& r, TVXDataObject&) {
                          // The unit carries its exponent as a rich-text group, so it has to go
                          // into formatted text and would show its markup as plain text.
                          EXPECT_EQ(VXToUtf8(r.GetString("Jednotka")), "m{\\super 2}");
                      }},
                     // A deduction above 100 % prices the item at nothing.
                     {"deduction above 100 %", 2, Item(3, 10, 5, 120), {}, 0, {}},
                 },
                 &OkrasneItemPriceOld);

    // The minimum is worked out before the deduction: 2.5 x 200 = 500 Kč, of which 2.5 % is 12.50
    // and, before 540/2002, 5 % is 25. Deduction and surcharge add up, so -10 and +20 give +10 and
    // 550 Kč. Which kinds are measured changes at 617/2006: kind 14 turns from m² to pieces and
    // kind 30 from pieces to m².
    const struct {
        const char* what;
        VyhlaskaCode decree;
        Fill item;
        double price, minimum;
        int uprava;
        const char* unit;
        bool isVymera, isUprava;
    } cases[] = {
        {"deduction under 617/2006", 11, Item(2.5, 10, 5, 10), 450, 12.5, -10, "ks", false, true},
        {"surcharge not read before 617/2006", 7, Item(2.5, 10, 5, 10, 20), 450, 25, -10, "ks", false, true},
        {"surcharge from 617/2006", 11, Item(2.5, 10, 5, 10, 20), 550, 12.5, 10, "ks", false, true},
        {"lawn in m² from 617/2006", 11, Item(2.5, 10, 30), 500, 12.5, 0, "m{\\super 2}", true, true},
        {"hedge in m from 617/2006", 13, Item(2.5, 10, 34), 500, 12.5, 0, "m", true, true},
        {"old area category in pieces from 617/2006", 11, Item(2.5, 10, 14), 500, 12.5, 0, "ks", false, true},
        {"old area category", 10, Item(2.5, 10, 14), 500, 12.5, 0, "m{\\super 2}", true, true},
        {"lawn category before 617/2006", 10, Item(2.5, 10, 30), 500, 12.5, 0, "ks", false, true},
        // The item prices at nothing; its minimum stays.
        {"deduction of 120 %", 11, Item(2.5, 10, 5, 120), 0, 12.5, -120, "ks", false, true},
        {"nothing given", 8, [](TVXDataObject& r) { r.SetDouble("Mnozstvi", NAN); }, 0, 0, 0, "ks", false,
         false},
    };
    for (const auto& c : cases) {
        auto item = Record("DC_OKRASNE", c.item);
        auto r = Record("DC_OKRASNE_V");
        // Starts at -1, a value no case expects, so the minimum of 0 for an item with nothing
        // given has to be written by the calculator and cannot be left over.
        double minimum = -1;
        Near(OkrasneItemPrice(item.get(), c.decree, minimum, r.get(), tables_), c.price, c.what);
        Near(minimum, c.minimum, std::string(c.what) + ": minimum");
        EXPECT_EQ(r->GetInt8("Uprava"), c.uprava) << c.what;
        EXPECT_EQ(VXToUtf8(r->GetString("Jednotka")), c.unit) << c.what;
        EXPECT_EQ(r->GetBool("Is vymera"), c.isVymera) << c.what;
        EXPECT_EQ(r->GetBool("Is uprava"), c.isUprava) << c.what;
    }

    // The wrappers make a record of the item's result class.
    auto item = Record("DC_OKRASNE", Item(1, 10, 5));
    // One decree on each side of 173/2000, where the ornamental calculator changes; both have to
    // end in the same result class. The caller takes ownership of the record, hence the
    // unique_ptr.
    for (VyhlaskaCode d : {VyhlaskaCode(3), VyhlaskaCode(9)}) {
        std::unique_ptr<TVXDataClassObject> r(CalcOkrasne(item.get(), d));
        EXPECT_EQ(std::string(r->GetDataClass()->GetName()), "DC_OKRASNE_V");
    }
    // An ornamental item is good enough here, since only the class of the returned record is
    // looked at.
    std::unique_ptr<TVXDataClassObject> v(CalcVinice(item.get(), 9));
    EXPECT_EQ(std::string(v->GetDataClass()->GetName()), "DC_VINICE_V");
    std::unique_ptr<TVXDataClassObject> h(CalcChmelnice(item.get(), 9));
    EXPECT_EQ(std::string(h->GetDataClass()->GetName()), "DC_CHMELNICE_V");
}

TEST_F(Growths, LocationCoefficientsOfOrnamentalPlants) {
    // Categories past the last one take the last coefficient: 200 gives 0.35 under 325/2002, like
    // 8 under 338/2001, and 255 gives 0.15 under 3/2008. The last row has the top bit set in its
    // decree byte, which must not affect the choice.
    const struct {
        VyhlaskaCode decree;
        uint8_t category;
        double k;
    } cases[] = {{1, 0, 3.0},   {5, 6, 0.1},    {5, 9, 0.1},     {6, 6, 0.35},       {6, 8, 0.35},
                 {7, 6, 0.35},  {7, 200, 0.35}, {8, 8, 0.45},    {10, 4, 0.2},       {10, 9, 0.45},
                 {11, 7, 0.15}, {13, 0, 2.0},   {13, 255, 0.15}, {0x80 | 13, 1, 1.5}};
    for (const auto& c : cases)
        EXPECT_EQ(OkrasneKPoloh(c.decree, c.category), c.k) << int(c.decree) << " " << int(c.category);
}

TEST_F(Growths, EmptyValuationAndTheParagraphsOfEachGeneration) {
    // One decree from each generation that cites its paragraphs differently. 3/2008 has to stay
    // last, because the checks after the loop read the result it leaves behind.
    const struct {
        VyhlaskaCode decree;
        int paragrafL, paragrafH, ovocne, okrasne, lesniH, maleLesni, vysvetl;
        const char* simple;
    } cases[] = {{4, 28, 33, 28, 31, 31, 32, 18, ""},
                 {6, 28, 33, 28, 31, 31, 32, 15, ""},
                 {9, 33, 38, 31, 34, 36, 37, 15, ""},
                 {12, 33, 38, 31, 34, 36, 37, 15, "38a"},
                 {13, 35, 42, 34, 37, 38, 39, 15, "42"}};
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        EXPECT_EQ(Compute(m), 0.0) << int(c.decree);
        TVXDataObject& r = result_;
        for (const char* total : {"Cena ovocne", "Cena ovocne KP", "Cena vinice KP", "Cena chmelnice",
                                  "Cena okrasne", "Cena lesni", "Cena male lesni", "ZCena"})
            EXPECT_EQ(r.GetDouble(total), 0.0) << total;
        EXPECT_FALSE(r.GetBool("Is ovocne"));
        // Tells the kind of fruit valuation by the decree alone, so it is set even though the list
        // is empty.
        EXPECT_EQ(r.GetBool("Is intenzivni"), c.decree >= 5);
        EXPECT_FALSE(r.GetBool("Is simple"));
        EXPECT_EQ(r.GetByte("Paragraf L"), c.paragrafL) << int(c.decree);
        EXPECT_EQ(r.GetByte("Paragraf H"), c.paragrafH);
        EXPECT_EQ(r.GetByte("Par ovocne"), c.ovocne);
        EXPECT_EQ(r.GetByte("Par okrasne"), c.okrasne);
        EXPECT_EQ(r.GetByte("Par lesni H"), c.lesniH);
        EXPECT_EQ(r.GetByte("Par male lesni"), c.maleLesni);
        EXPECT_EQ(r.GetByte("Vysvetl"), c.vysvetl);
        EXPECT_EQ(VXToUtf8(r.GetString("Par simple")), c.simple);
        EXPECT_EQ(r.GetByte("Priloha K5"), c.decree >= 13 ? 14 : 13);
        EXPECT_EQ(r.GetBool("Is new KP"), c.decree >= 6);
        EXPECT_EQ(r.GetBool("After 003"), c.decree >= 13);
        // The flag says that the price is final, and a price of 0 carries it too.
        EXPECT_EQ(info_.Flags, CI_FINAL_PRICE);
        EXPECT_EQ(m->Input.GetDouble("Cena"), 0.0);
    }
    // result_ still holds the valuation under 3/2008, the last one in the loop, so these
    // percentages and paragraphs belong to that decree.
    EXPECT_EQ(result_.GetDouble("Koef simple ovocne"), 0.035);
    EXPECT_EQ(result_.GetDouble("Procento simple mix"), 5.5);
    EXPECT_EQ(VXToUtf8(result_.GetString("Par simple les")), "40");
}

TEST_F(Growths, SimplifiedValuationFromTheLandPrice) {
    // The share of the land is price x growth area / land area, here 100000 x 250 / 1000 = 25000.
    // The choice then takes a percentage of it: 1.5 % for fruit under 617/2006 and 3.5 % under
    // 3/2008, 5 % for ornamental plants under 76/2007, 5.5 % for mixed growths under 3/2008.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        const char* choice;
        double price, area, growthArea;
        double share, simple, total;
    } cases[] = {
        {"fruit under 617/2006", 11, "Simple ovocne", 100000, 1000, 250, 25000, 375, 375},
        {"fruit under 3/2008", 13, "Simple ovocne", 100000, 1000, 250, 25000, 875, 875},
        {"ornamental under 76/2007", 12, "Simple okrasne", 100000, 1000, 250, 25000, 1250, 1250},
        {"mixed under 3/2008", 13, "Simple mix", 100000, 1000, 250, 25000, 1375, 1375},
        {"growth area cut to the land area", 13, "Simple ovocne", 100000, 1000, 2000, 100000, 3500, 3500},
        {"land area 0 counts as 1", 13, "Simple ovocne", 100, 0, 250, 100, 3.5, 3.5},
        {"no choice", 13, nullptr, 100000, 1000, 250, 25000, 0, 0},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        TVXDataObject& in = m->Input;
        // The automatic price is on by default and would be looked up among the land objects. Off,
        // it leaves the price and area set here in force.
        in.SetBool("Is auto cena poz", false);
        in.SetDouble("Simple cena poz", c.price);
        in.SetDouble("Simple vymera poz", c.area);
        in.SetDouble("Simple vymera porostu", c.growthArea);
        if (c.choice) in.SetBool(c.choice, true);
        Near(Compute(m), c.total, c.what);
        // The share is written to the input even when no choice is made: the last case expects
        // 25000 here and a total of 0. With 2000 m² of growths on 1000 m² of land the area is cut
        // first and the share is the whole land price.
        Near(in.GetDouble("Simple cena porostu"), c.share, std::string(c.what) + ": share of the land");
        // Skips the seven characters of "Simple ", so the choice "Simple mix" leads to the result
        // "Simple cena mix". Without a choice the fruit figure is checked to be 0.
        const std::string item =
            c.choice ? std::string("Simple cena ") + (c.choice + 7) : "Simple cena ovocne";
        Near(result_.GetDouble(item.c_str()), c.simple, std::string(c.what) + ": " + item);
        EXPECT_EQ(result_.GetBool("Is simple"), c.choice != nullptr) << c.what;
        // The land area of 0 counts as 1 only in the division. The growth area is then cut to 1 as
        // well, so the share is the full 100 Kč, while the input keeps its 0.
        EXPECT_EQ(in.GetDouble("Simple vymera poz"), c.area) << c.what;
    }

    // Before 617/2006 there is no simplified valuation.
    TVXMethod* m = Make(10);
    m->Input.SetBool("Is auto cena poz", false);
    m->Input.SetDouble("Simple cena poz", 100000.0);
    m->Input.SetDouble("Simple vymera poz", 1000.0);
    m->Input.SetDouble("Simple vymera porostu", 250.0);
    m->Input.SetBool("Simple ovocne", true);
    EXPECT_EQ(Compute(m), 0.0);
    // The share stays 0 too, although the inputs would give 25000, so the older decrees skip the
    // calculation as a whole and not just the choice.
    EXPECT_EQ(m->Input.GetDouble("Simple cena porostu"), 0.0);
}

TEST_F(Growths, SimplifiedForestItems) {
    // Under 3/2008 the unit price 12.50 times the stocking 0.8 is 10 Kč, for 100 m² 1000 Kč. Under
    // 617/2006 the formula gives 10 x 40 x 5 / 100 = 20 Kč and 2000 Kč, without the stocking.
    // Rotation 0 must not be divided by, and 65535 stands for an age or rotation not given; these
    // end at 0.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        uint16_t stari, obmyti;
        double jednCena, JC, price;
    } cases[] = {
        // From 3/2008 the table's unit price times the stocking.
        {"3/2008", 13, 40, 100, NAN, 10, 1000},
        // Before: 10 · age · unit price / rotation.
        {"617/2006", 11, 40, 100, 5, 20, 2000},
        {"rotation 0", 12, 40, 0, 5, 0, 0},
        {"rotation not given", 12, 40, 65535, 5, 0, 0},
        {"age not given", 11, 65535, 100, 5, 0, 0},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        TVXDataObject& in = m->Input;
        in.SetBool("Is auto cena poz", false);
        // The items of "Lesni simple" count only while this choice is on.
        in.SetBool("Simple les", true);
        TVXDataObject* item = AddRow(in, "Lesni simple");
        item->SetDouble("Mnozstvi", 100.0);
        item->SetWord("Stari", c.stari);
        item->SetWord("Obmyti", c.obmyti);
        item->SetDouble("Zakmeneni", 0.8);
        item->SetDouble("Jedn cena", c.jednCena);
        Near(Compute(m), c.price, c.what);
        Near(item->GetDouble("JC"), c.JC, std::string(c.what) + ": JC");
        Near(item->GetDouble("Cena"), c.price, std::string(c.what) + ": Cena");
        Near(result_.GetDouble("Simple cena les"), c.price, std::string(c.what) + ": Simple cena les");
        EXPECT_TRUE(result_.GetBool("Is simple"));
        if (c.decree >= 13) {
            // The table price replaces the NaN of the input, so the item itself shows what it was
            // priced with. Under the older decrees the unit price is an input and is used as
            // entered.
            EXPECT_EQ(item->GetDouble("Jedn cena"), 12.5);
        }
    }
}

TEST_F(Growths, ListsWithTheCorrectionOfKpK5AndTheShare) {
    // A vineyard of 70 Kč (its age counts 30 years) and fruit plantations of 200 Kč.
    const auto lists = [](TVXDataObject& in) {
        Item(1, 50, 2)(*AddRow(in, "Vinice"));
        Item(200, 5)(*AddRow(in, "Ovocne"));
    };
    // K is the factor made of the correction. 10 % gives 1.1, and so does 30 % under 338/2001,
    // where it is limited. 0.05 % and the decree 452/2003 give 1.0. The totals are written as
    // fruit plus vineyard plus forest, so each part's factor can be read off.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        double korekce;
        bool admin;
        double K, total;
        bool isKKP;
    } cases[] = {
        {"correction under 325/2002", 7, 10, false, 1.1, 220 + 77 + 55, true},
        {"correction limited under 338/2001", 6, 30, false, 1.1, 220 + 77 + 55, true},
        {"correction of 0.05 %", 8, 0.05, false, 1.0, 200 + 70 + 50, false},
        {"correction under 452/2003 ignored", 9, 10, false, 1.0, 200 + 70 + 50, false},
        // Inside the administrative income method the list totals stay, the forest item takes it.
        {"administrative income method", 7, 10, true, 1.1, 200 + 70 + 55, true},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        TVXDataObject& in = m->Input;
        // Makes 200 m² of plantation cost exactly 200 Kč and stays in force for the valuation with
        // the share below, which relies on 200 + 70 = 270.
        tables_.sady = 1.0;
        lists(in);
        in.SetBool("KP.Is korekce KP", true);
        in.SetDouble("KP.Korekce KP", c.korekce);
        // A stand of 5 m² at 10 Kč/m².
        TVXDataObject* stand = AddRow(in, "Lesni");
        // 5 m² at 10 Kč give 50 Kč before the correction, and 55 Kč with the factor 1.1.
        stand->SetDouble("Mnozstvi", 5.0);
        stand->SetWord("Stari", 50);
        stand->SetWord("Obmyti", 50);
        stand->SetByte("Bonita", 2);
        // Names this valuation's descriptor as one inside the administrative income method. The
        // setting outlives the calculation, so it is emptied right after Compute, before the next
        // case could run under it.
        if (c.admin) SetVynosAdminDescriptors({desc_});
        Near(Compute(m), c.total, c.what);
        SetVynosAdminDescriptors({});
        Near(result_.GetDouble("New KP"), c.K, std::string(c.what) + ": New KP");
        EXPECT_EQ(result_.GetBool("Is KKP"), c.isKKP) << c.what;
        // Follows the place of the valuation and not the size of the correction: it is on with a
        // factor of 1.0 too, and off only inside the administrative income method.
        EXPECT_EQ(result_.GetBool("Is KP"), !c.admin) << c.what;
        Near(result_.GetDouble("Cena ovocne"), 200, std::string(c.what) + ": fruit");
        Near(result_.GetDouble("Cena ovocne KP"), c.admin ? 200 : 200 * c.K,
             std::string(c.what) + ": fruit KP");
        Near(result_.GetDouble("Cena vinice"), 70, std::string(c.what) + ": vineyard");
        // Takes the factor in all cases, the administrative income method included, because it is
        // applied while the forest item is priced and not to the list total.
        Near(result_.GetDouble("Cena lesni"), 50 * c.K, std::string(c.what) + ": forest");
        // 200 + 70 + 50, the same in each case: this figure leaves the correction out.
        Near(info_.PriceNoKp, 320, std::string(c.what) + ": cost price");
        EXPECT_TRUE(result_.GetBool("Is ovocne"));
        EXPECT_FALSE(result_.GetBool("Is extenzivni"));
    }

    // The share of one half halves the after-share figures; the before-share ones keep the whole.
    TVXMethod* m = Make(13);
    // The lists are filled without a stand and without a correction, so the whole is 270 Kč and
    // half of it 135.
    TVXDataObject& in = m->Input;
    lists(in);
    in.SetBool("VPodil.Is vpodil", true);
    in.SetDword("VPodil.Podil 1", 1);
    in.SetDword("VPodil.Podil 2", 2);
    // Clears the figures left by the loop, so the values checked below can only come from this
    // calculation.
    info_ = CalcInfo();
    Near(Compute(m), 135, "share");
    Near(info_.FinalPrice, 135, "CC");
    Near(info_.PriceNoWear, 135, "second after share");
    Near(info_.ObjectPrice, 135, "final");
    Near(info_.PriceBeforeWear, 270, "before share");
    Near(info_.FinalPriceNoKp, 135, "without Kp after share");
    Near(info_.PriceNoWearNoKp, 135, "without Kp, second");
    Near(info_.PriceNoKp, 270, "cost price");
    EXPECT_TRUE(result_.GetBool("USED VPODIL"));
    // The result and the input keep "ZCena" at the whole 270 Kč, whereas the input's "Cena" has
    // the share already taken off. Code that reads the input has to know which of the two it
    // needs.
    Near(result_.GetDouble("ZCena"), 270, "ZCena");
    Near(in.GetDouble("ZCena"), 270, "input ZCena");
    Near(in.GetDouble("NCena"), 270, "input NCena");
    Near(in.GetDouble("Cena"), 135, "input Cena");
    // Without a result or a price record only the price and the input's items are written.
    in.SetDouble("Cena", 0.0);
    Near(ComputePorostyWith(m, nullptr, nullptr, tables_, forest_), 135, "without records");
    // "Cena" was set to 0 just before, so the 135 has to be written anew by the call without
    // records.
    Near(in.GetDouble("Cena"), 135, "input Cena without records");
}

TEST_F(Growths, TheTotalPricesOrnamentalItemsAsTheirSheetsDo) {
    // 2.4 pieces: the older rules count whole pieces, the newer ones the quantity as given.
    for (VyhlaskaCode d : {VyhlaskaCode(4), VyhlaskaCode(5)}) {
        // Kind 5 at 200 Kč less 10 % is 180 Kč. Under 127/1999 the 2.4 pieces count as 2 and give
        // 360, under 173/2000 they give 432, so a total that used the wrong calculator would
        // differ.
        TVXMethod* m = Make(d);
        TVXDataObject* row = AddRow(m->Input, "Okrasne");
        Item(2.4, 10, 5, 10)(*row);
        Compute(m);
        // The item's sheet (CalcOkrasne) takes the older calculator before 173/2000.
        double minimum = 0;
        // Repeats the choice the item's sheet makes, so that the total and the sheet printed
        // beside it cannot drift apart.
        const double sheet = d < VYHLASKA_173_2000 ? OkrasneItemPriceOld(row, d, nullptr, tables_)
                                                   : OkrasneItemPrice(row, d, minimum, nullptr, tables_);
        // Guards the comparison that follows, which two zeros would pass as well.
        EXPECT_GT(sheet, 0.0);
        Near(result_.GetDouble("VCena okrasne"), sheet, "decree " + std::to_string(d));
    }
}

TEST_F(Growths, OrnamentalTotalsWithCoefficientK5AndMinimum) {
    // The total is 2000 Kč times the location coefficient: 0.1 gives 200 and 0.35 gives 700. K5 of
    // 0.9 makes 1800 out of 2000 from 617/2006 and is left out under 640/2004. The minimum is a
    // share of the price before the deduction.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        uint8_t druh, srazka;
        double k5, total, kPoloh;
        bool minimum;
    } cases[] = {
        // Items of 10 m² at 200 Kč.
        {"category 6 under 173/2000", 5, 6, 0, 1.0, 200, 0.1, false},
        {"category 6 under 338/2001", 6, 6, 0, 1.0, 700, 0.35, false},
        {"K5 from 617/2006", 11, 2, 0, 0.9, 1800, 1.0, false},
        {"K5 not read before", 10, 2, 0, 0.9, 2000, 1.0, false},
        // 90 % deducted: 200 Kč times 0.1 is 20 Kč, below the minimum of 2.5 % of 2000 Kč.
        {"minimum", 8, 5, 90, 1.0, 50, 0.1, true},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        // Has to come after Make, which sets K5 back to 1.
        SetTerritory(c.k5);
        TVXDataObject& in = m->Input;
        in.SetByte("Druh okr", c.druh);
        Item(10, 10, 5, c.srazka)(*AddRow(in, "Okrasne"));
        Near(Compute(m), c.total, c.what);
        Near(result_.GetDouble("KPoloh"), c.kPoloh, std::string(c.what) + ": KPoloh");
        Near(result_.GetDouble("Cena okrasne"), c.total, std::string(c.what) + ": Cena okrasne");
        EXPECT_EQ(result_.GetBool("Min cena"), c.minimum) << c.what;
        if (c.minimum) {
            // The two figures show both sides of the choice: 20 Kč is the price with the
            // coefficient, 50 Kč the one that holds after the comparison with the minimum. The
            // cost price takes the 50 as well.
            Near(result_.GetDouble("MCena okrasne"), 20, "MCena okrasne");
            Near(result_.GetDouble("KCena okrasne"), 50, "KCena okrasne");
            Near(info_.PriceNoKp, 50, "cost price at the minimum");
        } else {
            Near(result_.GetDouble("KCena okrasne"), c.total, std::string(c.what) + ": KCena okrasne");
        }
        // The percentage is written whether or not the minimum applies, and it drops from 5 to 2.5
        // with 540/2002.
        Near(result_.GetDouble("Okr min"), c.decree >= 8 ? 2.5 : 5.0, std::string(c.what) + ": Okr min");
    }
}

TEST_F(Growths, ForestItemsTakeTheValuationsDeductions) {
    TVXMethod* m = Make(8);
    TVXDataObject& in = m->Input;
    // The value stands before the index: 20 % at index 0, and 5.0 at index 1 of the percentages
    // kept as doubles on the next line. They add up to the 25 % expected below.
    in.SetByte("Srazky.%", 20, 0);
    in.SetDouble("D srazky.%", 5.0, 1);
    TVXDataObject* stand = AddRow(in, "Lesni");
    stand->SetDouble("Mnozstvi", 100.0);
    stand->SetWord("Stari", 50);
    stand->SetWord("Obmyti", 50);
    stand->SetByte("Bonita", 2);
    // The small forest has the same area and age as the stand but takes none of these deductions,
    // so its 200 Kč stay whole.
    TVXDataObject* small = AddRow(in, "Male lesni");
    small->SetDouble("Mnozstvi", 100.0);
    small->SetWord("Stari", 50);
    small->SetWord("Obmyti", 50);
    // 1000 Kč less 25 %, and 200 Kč of small forest.
    Near(Compute(m), 950, "forest");
    Near(result_.GetDouble("Cena lesni"), 750, "stands");
    Near(result_.GetDouble("Cena male lesni"), 200, "small forest");
    Near(info_.PriceNoKp, 950, "cost price");
    // The calculation copies the valuation's percentages into the stand. The stand's own values
    // are overwritten by this, so a change has to be made on the valuation.
    EXPECT_EQ(stand->GetByte("Srazky.%", 0), 20);
    EXPECT_EQ(stand->GetDouble("New KP"), 1.0);
    // The stored deductions of the valuation are not changed by the limits applied to the item.
    in.SetByte("Srazky.%", 90, 4);
    // Needed to renew the copy in the stand. Index 4 holds 90 % in the valuation, which keeps it,
    // and the stand receives it limited to 80 %.
    Compute(m);
    EXPECT_EQ(in.GetByte("Srazky.%", 4), 90);
    EXPECT_EQ(stand->GetByte("Srazky.%", 4), 80);
}

// An appraisal of the decree 3/2008 with two land objects of one price-map plot each and a building.
class LandForGrowths : public Growths {
protected:
    // The UID is what ties growths to their land: the selection list returns it as the value and
    // "ID Pozemku" refers to it. It has to be unique within the appraisal.
    TVXObject* Add(const char* grid, uint32_t uid, double area, const char* name) {
        TVXObject* o = AddGridObject(review_, grid, 0, area);
        o->Data.SetDword("UID", uid);
        o->Data.SetString("Name", Utf8ToVX(name));
        return o;
    }

    // The methodology is that of 3/2008, and its sections are the ones that the grid names passed
    // to Add refer to.
    TVXReview review_{GetMethodologyVyhlaska003()};
};

TEST_F(LandForGrowths, WalksTheLandObjects) {
    review_.ReviewData.SetBool("Is auto STP", false);
    review_.ReviewData.SetByte("Druh casti", 0);
    Add("SG_POZEMKY", 7, 1000.0, "Zahrada");
    Add("SG_OBJEKTY", 8, 0.0, "Dům");
    Add("SG_POZEMKY", 9, 500.0, "");
    // A land object whose check fails keeps an earlier figure that must not count.
    TVXObject* failing = Add("SG_POZEMKY", 10, 0.0, "Bez výměry");
    // Figures as an earlier calculation would have left them. If the walk read them without the
    // check passing, 999 Kč and 9 m² would show up in the sums below.
    failing->GetMethod(0)->Input.SetDouble("Cena4SimplePorost", 999.0);
    failing->GetMethod(0)->Input.SetDouble("Vymera4SimplePorost", 9.0);

    TSelItems items = GetPozemkyObjectItems(&review_, 0);
    // The building is left out, while the land object that fails its check is still offered: the
    // list selects by section, and only the price walk looks at the check.
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.Items()[0].value, 7);
    EXPECT_EQ(VXToUtf8(TVXString(items.Items()[0].caption)), "Zahrada");
    EXPECT_EQ(items.Items()[1].value, 9);
    // An object without a name gives a null caption, not an empty text, so the reader of the list
    // has to allow for it.
    EXPECT_EQ(items.Items()[1].caption, nullptr);
    EXPECT_EQ(items.Items()[2].value, 10);
    // The entry behind the last one ends the list and is not part of Count, which is why index 3
    // may be read with three items.
    EXPECT_EQ(items.Items()[3].value, SEL_END);

    double area = 0;
    Near(GetCenaPozemkuForPorosty(&review_, 0xFFFFFFFF, area), 150000, "all land");
    // 1000 m² and 500 m² at 100 Kč/m² make the 150000 Kč, and the object that fails its check adds
    // nothing to either figure.
    Near(area, 1500, "all areas");
    area = 10;
    Near(GetCenaPozemkuForPorosty(&review_, 9, area), 50000, "one object");
    // The area is added to what the variable already holds: 10 + 500 = 510. A caller that wants
    // the area alone has to start from 0.
    Near(area, 510, "added to the area");
    area = 0;
    EXPECT_EQ(GetCenaPozemkuForPorosty(&review_, 10, area), 0.0);
    // For an object that fails its check the area stays as it was passed in, and the price is 0.
    EXPECT_EQ(area, 0.0);

    // Growths on the first land object take its price and area.
    auto* growths = new TVXObject;
    // The review and the section are set before the object is inserted, and the method fetched
    // below by index 0 is there once the section is known.
    growths->Review = &review_;
    growths->SetSection(review_.Methodology->FindSection("SG_POROSTY"));
    review_.GetObjects()->Insert(growths);
    TVXMethod* m = growths->GetMethod(0);
    m->Input.SetDword("ID Pozemku", 7);
    // Deliberately wrong: with the automatic growth area, on by default, the calculation replaces
    // it by the land area, as the 1000 read back below shows.
    m->Input.SetDouble("Simple vymera porostu", 1.0);
    m->Input.SetBool("Simple okrasne", true);
    CalcInfo info;
    // Goes through the registered variant and not through the fixture's tables. The whole 100000
    // Kč of object 7 count as the share, and the ornamental percentage of 3/2008 is 7.5, hence
    // 7500.
    Near(m->Calculate(&info), 7500, "simplified ornamental");
    EXPECT_EQ(m->Input.GetDouble("Simple cena poz"), 100000.0);
    EXPECT_EQ(m->Input.GetDouble("Simple vymera poz"), 1000.0);
    EXPECT_EQ(m->Input.GetDouble("Simple vymera porostu"), 1000.0);
    EXPECT_EQ(info.Flags, CI_FINAL_PRICE);
}

} // namespace
