// Forest stands and small forest growths priced from stand rows of the test's own: the site class,
// rotation and age, the deduction sheets of the decrees (limits, the oldest decree's largest
// deduction, the overall maximum), the age reduction and what a stand writes back.

#include "LesniPorosty.h"

#include "GrowthRecords.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stand rows of one species group: the price grows with the rotation period and the site class,
// the age factor applies below the rotation period. A small forest's class row is the site class
// plus one, its unit price grows with the row and the age.
class TestTables : public TLesniTables {
public:
    // Highest site class the table knows; a case lowers it to 3 to show that a stand of class 7 is
    // then priced as class 3.
    uint8_t bmax = 8;
    // Age factor handed out while the age is below the rotation period; it reduces only the part
    // of the price above the cost value of 20.
    double fa = 0.8;
    // Divisor handed out through the last parameter of PorostCena2; it too acts only on the part
    // above the cost value.
    double fs = 1.0;
    // Mutable because the table methods are const; -1 means that no stand price has been asked for
    // yet.
    mutable int32_t rotationAsked = -1;

    uint8_t DrevinaSkupina(int32_t) const override { return 1; }
    uint8_t PorostByte(VyhlaskaCode, uint8_t) const override { return bmax; }
    // Turns a stand height into a site class by whole tens, so 25 gives class 2 and 34 gives class
    // 3.
    uint32_t ZakmeneniRow(VyhlaskaCode, int32_t height, int32_t, int32_t) const override {
        return static_cast<uint32_t>(height / 10);
    }
    // For rotation 100 and class 2 this is 100 + 10 + 2 = 112, the figure most cases start from;
    // rotation 120 gives 114. The rotation is noted so that a test can see which one was passed
    // in.
    double PorostCena(VyhlaskaCode, uint8_t, int32_t rotation, int32_t siteClass) const override {
        rotationAsked = rotation;
        return 100 + 0.1 * rotation + siteClass;
    }
    double PorostHodnota(VyhlaskaCode, uint8_t, int32_t) const override { return 20; }
    // The divisor is written on every call, also when the age factor is 1, so a stand at its
    // rotation age can still be divided.
    double PorostCena2(VyhlaskaCode, uint8_t, int32_t age, int32_t, int32_t rotation,
                       double& v) const override {
        v = fs;
        return age < rotation ? fa : 1.0;
    }
    uint32_t MaleLesniRow(VyhlaskaCode, uint8_t, int32_t siteClass) const override {
        return static_cast<uint32_t>(siteClass + 1);
    }
    double MaleLesniHodnota(VyhlaskaCode, uint8_t) const override { return 0.9; }
    // With age 60, class 2 becomes row 3 and costs 2 * 3 + 0.6 = 6.6; class 3 becomes row 4 and
    // costs 8.6.
    double MaleLesniCena(VyhlaskaCode, uint8_t, int32_t age, int32_t classRow) const override {
        return 2.0 * classRow + 0.01 * age;
    }
};

class LesniPorosty : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterGrowthRecordClasses();
    }

    // A forest item of 1000 m² of age 60, rotation 100 and site class 2, fully stocked, one species.
    static std::unique_ptr<TVXDataClassObject> Forest(const char* dataClass, uint16_t age, uint16_t rotation,
                                                      uint8_t b) {
        // Looks the class up by name, so the growth record classes must be registered first, which
        // SetUpTestSuite does.
        auto r = std::make_unique<TVXDataClassObject>(TVXDataClass::FindDataClass(dataClass));
        r->SetDouble("Mnozstvi", 1000.0);
        r->SetWord("Stari", age);
        r->SetWord("Obmyti", rotation);
        r->SetByte("Bonita", b);
        // A correction factor of 1 leaves the price as it is, so a case sees its effect only when
        // it sets another one.
        r->SetDouble("New KP", 1.0);
        return r;
    }
    static std::unique_ptr<TVXDataClassObject> Stand(uint16_t age = 60, uint16_t rotation = 100,
                                                     uint8_t b = 2) {
        return Forest("DC_LESNI", age, rotation, b);
    }
    static std::unique_ptr<TVXDataClassObject> Small(uint16_t age = 60, uint16_t rotation = 100,
                                                     uint8_t b = 2) {
        return Forest("DC_MALE_LESNI", age, rotation, b);
    }

    // Gives the deduction rows as text and value in list order, so that a comparison also checks
    // the order; a result without the list gives no rows.
    static std::vector<std::pair<std::string, double>> Items(TVXDataObject& result) {
        std::vector<std::pair<std::string, double>> out;
        TVXList* l = result.GetList("Items");
        for (uint32_t i = 0; l && i < l->Count(); ++i) {
            auto* r = static_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)));
            out.emplace_back(VXToUtf8(r->GetString("Srazka text")), r->GetDouble("Srazka value"));
        }
        return out;
    }

    // GoogleTest builds a new fixture for each test, so changes to the tables do not reach another
    // test, but they do last from one case of a loop to the next.
    TestTables tables;
};

void Near(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-6) << what;
}

// Each case traces one price: M per square metre, G for the area, D the deductions in percent, N0
// after them, then the age reduction KP and the correction factor. For 60 years of 100 the
// reduction is 1 - 40 * 0.004 = 0.84, or 1 - 40 * 0.005 = 0.8 under 3/2008.
TEST_F(LesniPorosty, StandsPricedByDecree) {
    using Set = std::function<void(TVXDataObject&, TestTables&)>;
    const Set none = [](TVXDataObject&, TestTables&) {};
    const struct {
        const char* what;
        VyhlaskaCode decree;
        uint16_t age, rotation;
        uint8_t b;
        Set set;
        double M, G, D, N0, KP, naklady, S;
        bool ksd, limited;
    } cases[] = {
        // M = ((112 - 20) * 0.8 + 20); the age reduction from 279/1997 on, written into the cost
        // price from 540/2002 on.
        {"178/1994 without age reduction", 1, 60, 100, 2, none, 93.6, 93600, 0, 93600, 1.0, 93600, 93600,
         false, false},
        {"127/1999", 4, 60, 100, 2, none, 93.6, 93600, 0, 93600, 0.84, 93600, 78624, false, false},
        {"325/2002", 7, 60, 100, 2, none, 93.6, 93600, 0, 93600, 0.84, 93600, 78624, true, false},
        {"540/2002", 8, 60, 100, 2, none, 93.6, 93600, 0, 93600, 0.84, 78624, 78624, true, false},
        {"3/2008 at its own rate", 13, 60, 100, 2, none, 93.6, 93600, 0, 93600, 0.8, 74880, 74880, true,
         false},
        {"stocking, share and correction factor", 13, 60, 100, 2,
         [](TVXDataObject& r, TestTables&) {
             // The expected 32.76 is 93.6 * 0.7 * 0.5, so the stocking is rounded before use; the
             // raw 0.704 would give about 32.95. The correction factor comes last: 26208 * 0.9 =
             // 23587.2, while the cost price stays at 26208.
             r.SetDouble("Zakmeneni", 0.704);
             r.SetByte("Zastoupeni", 50);
             r.SetDouble("New KP", 0.9);
         },
         32.76, 32760, 0, 32760, 0.8, 26208, 23587.2, true, false},
        // The rotation period is raised to the age: price by rotation 120, no age reduction.
        {"rotation below the age", 12, 120, 100, 2, none, 114, 114000, 0, 114000, 1.0, 114000, 114000, false,
         false},
        // A stand height of 25 is site class 2; a class above the table's highest takes the highest.
        {"stand height", 8, 100, 100, 25, none, 112, 112000, 0, 112000, 1.0, 112000, 112000, false, false},
        {"class above the highest", 8, 100, 100, 7, [](TVXDataObject&, TestTables& t) { t.bmax = 3; }, 113,
         113000, 0, 113000, 1.0, 113000, 113000, false, false},
        {"deductions and a surcharge", 12, 100, 100, 2,
         [](TVXDataObject& r, TestTables&) {
             r.SetByte("Srazky.%", 20, 0);
             // Index 22 is a surcharge and counts upwards: -20 + 10 - 5.5 = -15.5, and 112000 *
             // 0.845 = 94640.
             r.SetByte("Srazky.%", 10, 22);
             r.SetDouble("D srazky.%", 5.5, 1);
         },
         112, 112000, -15.5, 94640, 1.0, 94640, 94640, false, false},
        // Together 95 %: at most 90 % before 3/2008, 75 % from it.
        {"deductions beyond 90 %", 12, 100, 100, 2,
         [](TVXDataObject& r, TestTables&) {
             // The sum is reported in full as -95, but the price gives up only 90 %: 112000 * 0.1
             // = 11200. Index 23 is a deduction again, unlike its neighbour 22.
             for (auto [i, v] : {std::pair{0, 20}, {1, 30}, {2, 40}, {23, 5}})
                 r.SetByte("Srazky.%", static_cast<uint8_t>(v), static_cast<uint16_t>(i));
         },
         112, 112000, -95, 11200, 1.0, 11200, 11200, false, true},
        {"deductions beyond 75 %", 13, 100, 100, 2,
         [](TVXDataObject& r, TestTables&) {
             // The same sheet under the lower maximum keeps a quarter of the price: 112000 * 0.25
             // = 28000.
             for (auto [i, v] : {std::pair{0, 20}, {1, 30}, {2, 40}, {23, 5}})
                 r.SetByte("Srazky.%", static_cast<uint8_t>(v), static_cast<uint16_t>(i));
         },
         112, 112000, -95, 28000, 1.0, 28000, 28000, false, true},
        // A quality deduction of 20 % is 11 % at most under site class 0.
        {"quality limit of the site class", 13, 100, 100, 0,
         [](TVXDataObject& r, TestTables&) { r.SetByte("Srazky.%", 20, 17); }, 110, 110000, -11, 97900, 1.0,
         97900, 97900, false, false},
        // A divisor of 2 halves the part above the cost value; none or not a number divides by one.
        {"divisor", 13, 100, 100, 2, [](TVXDataObject&, TestTables& t) { t.fs = 2; }, 66, 66000, 0, 66000,
         1.0, 66000, 66000, false, false},
        {"no divisor", 13, 100, 100, 2, [](TVXDataObject&, TestTables& t) { t.fs = 0; }, 112, 112000, 0,
         112000, 1.0, 112000, 112000, false, false},
        {"divisor not a number", 13, 100, 100, 2, [](TVXDataObject&, TestTables& t) { t.fs = NAN; }, 112,
         112000, 0, 112000, 1.0, 112000, 112000, false, false},
        // Far below its rotation period a stand keeps nothing, never a negative price.
        {"age reduction beyond the price", 13, 10, 300, 2, none, 109.6, 109600, 0, 109600, 0.0, 0, 0, true,
         false},
        // Cleared numbers price as nothing.
        {"stocking cleared", 13, 60, 100, 2,
         [](TVXDataObject& r, TestTables&) { r.SetDouble("Zakmeneni", NAN); }, 0, 0, 0, 0, 0.8, 0, 0, true,
         false},
        {"area cleared", 13, 60, 100, 2, [](TVXDataObject& r, TestTables&) { r.SetDouble("Mnozstvi", NAN); },
         93.6, 0, 0, 0, 0.8, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        // A case may have lowered the highest class or changed the divisor, which would otherwise
        // carry over into the cases after it.
        tables = TestTables();
        auto stand = Stand(c.age, c.rotation, c.b);
        c.set(*stand, tables);
        // The caller owns the result record, so it is held in a smart pointer from the start.
        std::unique_ptr<TVXDataClassObject> result(CalcLesni(stand.get(), c.decree, tables));
        ASSERT_EQ(std::string(result->GetDataClass()->GetName()), "DC_LESNI_V");
        // The same stand is priced a second time, now without a result record. Both ways must
        // agree, which also shows that what the first pricing wrote into the stand does not change
        // the second.
        const double S = LesniItemPrice(stand.get(), c.decree, nullptr, tables);
        Near(S, c.S, std::string(c.what) + ": price");
        Near(result->GetDouble("SCena"), c.S, std::string(c.what) + ": SCena");
        Near(result->GetDouble("MCena"), c.M, std::string(c.what) + ": M");
        Near(result->GetDouble("Cena"), c.G, std::string(c.what) + ": G");
        Near(result->GetDouble("Summa SR"), c.D, std::string(c.what) + ": D");
        Near(result->GetDouble("NCena"), c.N0, std::string(c.what) + ": N0");
        // The amount deducted is positive when the price falls: 112000 - 94640 = 17360 in the case
        // with a surcharge.
        Near(result->GetDouble("SR cena"), c.G - c.N0, std::string(c.what) + ": SR");
        Near(result->GetDouble("KP"), c.KP, std::string(c.what) + ": KP");
        // The cost price is read from the stand and not from the result, so it is there only once
        // the stand has been priced. Before 540/2002 it lacks the age reduction that the final
        // price already has.
        Near(stand->GetDouble("Nakladova cena"), c.naklady, std::string(c.what) + ": Nakladova cena");
        // For stands the flag needs both a decree from 325/2002 on and an age below the rotation
        // period; 127/1999 reduces the price without setting it.
        EXPECT_EQ(result->GetBool("Is KSD"), c.ksd) << c.what;
        EXPECT_EQ(result->GetBool("Is srazky omezeny"), c.limited) << c.what;
        // The maximum is reported for every case, also for those without a single deduction.
        EXPECT_EQ(result->GetDouble("Max srazka"), c.decree >= 13 ? 75.0 : 90.0) << c.what;
    }
}

TEST_F(LesniPorosty, StandResultNamesItsFactorsAndRows) {
    auto stand = Stand();
    stand->SetString("Jmeno", "buk lesní"_vx);
    // One deduction and one surcharge, so that the rows show both signs: the deduction is listed
    // as -20, the surcharge as 10.
    stand->SetByte("Srazky.%", 20, 0);
    stand->SetByte("Srazky.%", 10, 22);
    tables.fs = 2;
    std::unique_ptr<TVXDataClassObject> r(CalcLesni(stand.get(), 13, tables));
    EXPECT_EQ(VXToUtf8(r->GetString("Nazev")), "buk lesní");
    Near(r->GetDouble("JCena"), 112, "JCena");
    Near(r->GetDouble("FA"), 0.8, "FA");
    Near(r->GetDouble("FS"), 2, "FS");
    Near(r->GetDouble("Naklady"), 20, "Naklady");
    // The yearly rate of the age reduction, which over the 40 missing years gives the factor 0.8.
    Near(r->GetDouble("VK Koef"), 0.005, "VK");
    EXPECT_TRUE(r->GetBool("Is FS"));
    EXPECT_FALSE(r->GetBool("Is srazky"));
    EXPECT_EQ(Items(*r), (std::vector<std::pair<std::string, double>>{
                             {"Stupeň poškození I:", -20},
                             {"Mimořádně kvalitní porosty s výřezy 1. jakostní třídy:", 10}}));
    // The rotation period is asked as it stands; a priced result is replaced, not added to.
    EXPECT_EQ(tables.rotationAsked, 100);
    // The record already filled above is passed in again; rows appended to the old ones would make
    // four.
    LesniItemPrice(stand.get(), 13, r.get(), tables);
    EXPECT_EQ(Items(*r).size(), 2u);
    Near(r->GetDouble("VK Koef"), 0.005, "VK again");
    // Before 279/1997 no age reduction and no rate.
    LesniItemPrice(stand.get(), 2, r.get(), tables);
    // The rate written under 3/2008 has to be overwritten with 0, not left standing from the
    // earlier pricing.
    Near(r->GetDouble("VK Koef"), 0, "VK 295/1995");
}

// Under the oldest decree only the largest deduction counts, shown after the surcharges.
TEST_F(LesniPorosty, OldestDecreeCountsTheLargestDeduction) {
    // The largest deduction is placed last, in the middle and first, so that neither the first nor
    // the last row can win by its position. In the second case the surcharge still counts beside
    // it: -30 + 10 = -20.
    const struct {
        std::vector<std::pair<uint16_t, uint8_t>> set;
        double D;
        std::vector<std::pair<std::string, double>> items;
    } cases[] = {
        {{{0, 20}, {1, 30}}, -30, {{"Stupeň poškození II:", -30}}},
        {{{0, 20}, {1, 30}, {4, 25}, {22, 10}},
         -20,
         {{"Mimořádně kvalitní porosty s výřezy 1. jakostní třídy:", 10}, {"Stupeň poškození II:", -30}}},
        {{{1, 30}, {2, 20}}, -30, {{"Stupeň poškození II:", -30}}},
    };
    for (const auto& c : cases) {
        // Age and rotation are equal, so the age factor is 1 and the price before deductions is
        // 112000 in each case.
        auto stand = Stand(100, 100);
        for (auto [i, v] : c.set)
            stand->SetByte("Srazky.%", v, i);
        std::unique_ptr<TVXDataClassObject> r(CalcLesni(stand.get(), 1, tables));
        Near(r->GetDouble("Summa SR"), c.D, "D");
        EXPECT_EQ(Items(*r), c.items);
        // A D of -30 leaves 112000 * 70 / 100 = 78400, and -20 leaves 89600.
        Near(r->GetDouble("NCena"), 112000 * (100 + c.D) / 100, "N0");
    }
    // Every other decree counts them all.
    auto stand = Stand(100, 100);
    // The same 20 and 30 that gave -30 under the oldest decree add up to -50 here, with a row for
    // each.
    stand->SetByte("Srazky.%", 20, 0);
    stand->SetByte("Srazky.%", 30, 1);
    std::unique_ptr<TVXDataClassObject> r(CalcLesni(stand.get(), 4, tables));
    Near(r->GetDouble("Summa SR"), -50, "D 127/1999");
    EXPECT_EQ(Items(*r).size(), 2u);
}

// Sheet values beyond their bounds are priced and written back at the bound.
TEST_F(LesniPorosty, SheetValuesWrittenBackWithinTheirBounds) {
    // Site class 8 matters for index 21, whose limit depends on the class.
    auto stand = Stand(100, 100, 8);
    stand->SetByte("Srazky.%", 90, 4);
    stand->SetByte("Srazky.%", 200, 22);
    stand->SetByte("Srazky.%", 40, 21); // above the sheet's 36 and class 8's 36
    stand->SetDouble("D srazky.%", 95.0, 8);
    // A negative deduction would raise the price, so it is brought up to 0.
    stand->SetDouble("D srazky.%", -3.0, 1);
    // The bounded values are written into the stand even though no result record is given.
    LesniItemPrice(stand.get(), 12, nullptr, tables);
    EXPECT_EQ(stand->GetByte("Srazky.%", 4), 80);
    EXPECT_EQ(stand->GetByte("Srazky.%", 22), 40);
    EXPECT_EQ(stand->GetByte("Srazky.%", 21), 36);
    EXPECT_EQ(stand->GetDouble("D srazky.%", 8), 90.0);
    EXPECT_EQ(stand->GetDouble("D srazky.%", 1), 0.0);
    // A value not given is no row and stays not given.
    stand->SetByte("Srazky.%", 255, 0);
    // In a byte field 255 means that no value was given. It has to be told apart before bounding:
    // a real 200 is cut to the bound, but a 255 must not turn into a deduction.
    LesniItemPrice(stand.get(), 12, nullptr, tables);
    EXPECT_EQ(stand->GetByte("Srazky.%", 0), 255);

    // Under 3/2008 "Srazky.#4" has the same bound; "Srazky.#6" is bounded at 75, not 80.
    auto newer = Stand(100, 100);
    newer->SetByte("Srazky.%", 90, 4);
    newer->SetByte("Srazky.%", 80, 6);
    LesniItemPrice(newer.get(), 13, nullptr, tables);
    EXPECT_EQ(newer->GetByte("Srazky.%", 4), 80);
    EXPECT_EQ(newer->GetByte("Srazky.%", 6), 75);
}

// The same quality limits bound the sheet above: 11 for index 17 under class 0 and 36 for index 21
// under class 8. Class 200, far beyond the classes in use, still has to get a limit.
TEST_F(LesniPorosty, QualityLimitsBySiteClass) {
    const struct {
        uint32_t row, siteClass, limit;
    } cases[] = {{0, 0, 15}, {1, 0, 11}, {5, 8, 36}, {4, 4, 35}, {1, 9, 26}, {3, 200, 38}};
    for (const auto& c : cases)
        EXPECT_EQ(LesniJakostLimit(c.row, c.siteClass), c.limit) << c.row << " " << c.siteClass;
}

// An item that cannot be priced sets its cost price to 0, so that no earlier price is summed.
TEST_F(LesniPorosty, UnpricedItemsClearTheirCostPrice) {
    auto stand = Stand();
    // The stand is priced properly first, so that a cost price above 0 exists and clearing it can
    // be seen.
    EXPECT_GT(LesniItemPrice(stand.get(), 8, nullptr, tables), 0);
    EXPECT_GT(stand->GetDouble("Nakladova cena"), 0);
    stand->SetByte("Bonita", 255);
    // An item that cannot be priced still gets a result record, with a price of 0 and no name, so
    // a caller need not expect null.
    std::unique_ptr<TVXDataClassObject> r(CalcLesni(stand.get(), 8, tables));
    EXPECT_EQ(stand->GetDouble("Nakladova cena"), 0.0);
    EXPECT_EQ(LesniItemPrice(stand.get(), 8, nullptr, tables), 0.0);
    EXPECT_EQ(r->GetDouble("SCena"), 0.0);
    EXPECT_TRUE(r->GetString("Nazev").IsEmpty());

    // A small forest needs all three values, so each is taken away in turn from a fresh item that
    // was priced before.
    for (const char* missing : {"Stari", "Obmyti", "Bonita"}) {
        auto small = Small();
        EXPECT_GT(MaleLesniItemPrice(small.get(), 8, nullptr, tables), 0) << missing;
        // The mark for "not given" follows the width of the field: 255 in the byte "Bonita", 65535
        // in the two word fields.
        if (std::string(missing) == "Bonita")
            small->SetByte(missing, 255);
        else
            small->SetWord(missing, 65535);
        std::unique_ptr<TVXDataClassObject> m(CalcMaleLesni(small.get(), 8, tables));
        EXPECT_EQ(small->GetDouble("Nakladova cena"), 0.0) << missing;
        EXPECT_EQ(m->GetDouble("Cena"), 0.0) << missing;
        EXPECT_TRUE(m->GetString("Nazev").IsEmpty()) << missing;
    }
}

// J is the unit price, "mezi" J for the area, and N0 that times 0.9, the stocking and the share.
// Unlike stands, small forests have no age reduction under 338/2001 and 325/2002, though 127/1999
// has one.
TEST_F(LesniPorosty, SmallForestsPricedByDecree) {
    using Set = std::function<void(TVXDataObject&)>;
    const Set none = [](TVXDataObject&) {};
    const struct {
        const char* what;
        VyhlaskaCode decree;
        uint16_t age, rotation;
        uint8_t b;
        Set set;
        double J, mezi, N0, KP, naklady, S;
        bool ksd;
        uint8_t sb, bonita;
    } cases[] = {
        // J = 2 * 3 + 0.6; N0 = 6600 * 0.9.
        {"178/1994", 1, 60, 100, 2, none, 6.6, 6600, 5940, 1.0, 5940, 5940, false, 3, 2},
        {"127/1999", 4, 60, 100, 2, none, 6.6, 6600, 5940, 0.84, 5940, 4989.6, false, 3, 2},
        {"338/2001 whatever its ages", 6, 60, 100, 2, none, 6.6, 6600, 5940, 1.0, 5940, 5940, false, 3, 2},
        {"325/2002", 7, 60, 100, 2, none, 6.6, 6600, 5940, 1.0, 5940, 5940, false, 3, 2},
        {"540/2002", 8, 60, 100, 2, none, 6.6, 6600, 5940, 0.84, 4989.6, 4989.6, true, 3, 2},
        {"76/2007 rotation below the age", 12, 120, 100, 2, none, 7.2, 7200, 6480, 1.0, 6480, 6480, true, 3,
         2},
        {"3/2008", 13, 60, 100, 2, none, 6.6, 6600, 5940, 0.8, 4752, 4752, true, 3, 2},
        {"stand height", 13, 60, 100, 34, none, 8.6, 8600, 7740, 0.8, 6192, 6192, true, 4, 3},
        {"stocking, share and correction factor", 13, 60, 100, 2,
         [](TVXDataObject& r) {
             r.SetDouble("Zakmeneni", 0.5);
             // The share is a percentage: 5940 * 0.5 * 0.4 = 1188, then 1188 * 0.8 = 950.4 as the
             // cost price and 950.4 * 1.1 = 1045.44 as the price.
             r.SetDouble("Podil", 40.0);
             r.SetDouble("New KP", 1.1);
         },
         6.6, 6600, 1188, 0.8, 950.4, 1045.44, true, 3, 2},
        {"age reduction beyond the price", 13, 10, 300, 2, none, 6.1, 6100, 5490, 0.0, 0, 0, true, 3, 2},
        {"share cleared", 13, 60, 100, 2, [](TVXDataObject& r) { r.SetDouble("Podil", NAN); }, 6.6, 6600, 0,
         0.8, 0, 0, true, 3, 2},
    };
    for (const auto& c : cases) {
        auto small = Small(c.age, c.rotation, c.b);
        small->SetString("Jmeno", "olše lepkavá"_vx);
        c.set(*small);
        std::unique_ptr<TVXDataClassObject> r(CalcMaleLesni(small.get(), c.decree, tables));
        ASSERT_EQ(std::string(r->GetDataClass()->GetName()), "DC_MALE_LESNI_V");
        Near(MaleLesniItemPrice(small.get(), c.decree, nullptr, tables), c.S,
             std::string(c.what) + ": price");
        Near(r->GetDouble("Cena"), c.S, std::string(c.what) + ": Cena");
        Near(r->GetDouble("JCena"), c.J, std::string(c.what) + ": J");
        Near(r->GetDouble("Mezi cena"), c.mezi, std::string(c.what) + ": Mezi");
        Near(r->GetDouble("NCena"), c.N0, std::string(c.what) + ": N0");
        Near(r->GetDouble("KP"), c.KP, std::string(c.what) + ": KP");
        Near(r->GetDouble("SSB"), 0.9, std::string(c.what) + ": SSB");
        // The rate is written under every decree here, even where the reduction stays at 1; the
        // stand result shows 0 when no reduction applies.
        Near(r->GetDouble("VK Koef"), c.decree >= 13 ? 0.005 : 0.004, std::string(c.what) + ": VK");
        Near(small->GetDouble("Nakladova cena"), c.naklady, std::string(c.what) + ": Nakladova cena");
        // For small forests the flag follows the decree alone, from 540/2002 on, and is set even
        // when the age is above the rotation period.
        EXPECT_EQ(r->GetBool("Is KSD"), c.ksd) << c.what;
        // "SB" is the row of the class table and "Nova bonita" the site class behind it, so a
        // height of 34 gives 4 and 3.
        EXPECT_EQ(r->GetByte("SB"), c.sb) << c.what;
        EXPECT_EQ(r->GetByte("Nova bonita"), c.bonita) << c.what;
        EXPECT_EQ(VXToUtf8(r->GetString("Nazev")), "olše lepkavá") << c.what;
    }
}

TEST(SetItemValueByType, WritesByTypeCode) {
    // This test stands outside the fixture, so it registers the record classes itself and can run
    // alone.
    VXLibraryInit();
    RegisterGrowthRecordClasses();
    TVXDataClassObject r(TVXDataClass::FindDataClass("DC_LESNI"));
    // The code picks the setter: 2 writes a byte, 3 a word, 5 a signed byte and 8 a double.
    // Whole-number fields lose the fraction, so 45.9 is stored as 45.
    SetItemValueByType(&r, "Zastoupeni", 2, 45.9);
    SetItemValueByType(&r, "Stari", 3, 120.7);
    SetItemValueByType(&r, "Zakmeneni", 8, 0.75);
    // "#3" names one element of the field array directly; it is the element read back below with
    // "%" and index 3.
    SetItemValueByType(&r, "D srazky.#3", 8, 2.5);
    SetItemValueByType(&r, "Srazky.#5", 2, 12.0);
    SetItemValueByType(&r, "Obmyti", 4, 99.0); // a Dword code writes nothing
    // A null record is passed over without effect.
    SetItemValueByType(nullptr, "Stari", 3, 1.0);
    EXPECT_EQ(r.GetByte("Zastoupeni"), 45);
    EXPECT_EQ(r.GetWord("Stari"), 120);
    EXPECT_EQ(r.GetDouble("Zakmeneni"), 0.75);
    EXPECT_EQ(r.GetDouble("D srazky.%", 3), 2.5);
    EXPECT_EQ(r.GetByte("Srazky.%", 5), 12);
    // The word field still holds its "not given" mark of 65535, which shows that the call with
    // code 4 left it untouched.
    EXPECT_EQ(r.GetWord("Obmyti"), 65535);

    TVXDataClassObject v(TVXDataClass::FindDataClass("DC_OVOCNE_V"));
    SetItemValueByType(&v, "Uprava", 5, -10.8);
    // The fraction is cut towards zero: -10.8 becomes -10, where rounding down would give -11.
    EXPECT_EQ(v.GetInt8("Uprava"), -10);
}

} // namespace
