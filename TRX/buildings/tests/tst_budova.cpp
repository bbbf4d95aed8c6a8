// Buildings and halls by decree: the computation against worked examples to the haléř, the checks
// with their texts, the kind switch and the kinds, entries and accessory descriptors as start-up
// completes them.

#include "Budova.h"
#include "BuildingTables.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "HouseRecords.h"
#include "Income.h"
#include "Ki.h"
#include "KindValuationFixture.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One floor row. The area is expression text with a decimal comma, so "10*3" means 30 and an empty
// text gives no value.
struct Floor {
    uint8_t idx;
    const char* area;
    double height;
    uint8_t type = 0;
};

// One equipment row: its weight in percent, the name of the flag item to set ("S2", "S3" or "S4")
// and the share.
struct Element {
    double zp;
    const char* mark;
    uint8_t podil = 100;
};

// Fixture for the kinds valued by decree. Make builds a fresh appraisal with one method, Fill and
// WorkedBuilding enter the input, and the tests call the check or compute functions directly.
// Tests with case tables call Make for each case, so that no input carries over from the one
// before.
class Budova : public KindValuationTest {
protected:
    // Runs once for the whole suite, so the registered kinds are shared by its tests. The library,
    // the model, the record classes and the lexicon server are set up before the kinds that build
    // on them.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // One object valued as the kind under the decree, in an appraisal with K5 1.05 and the
    // territory whose sample Kp of buildings under 540/2002 is 0.688.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree) {
        NewAppraisal(decree, "TstBudova");
        SetTerritory(1.05);
        // The accessory check later expects this 7 on the linked building.
        object_->Data.SetDword("Part index", 7);
        return NewMethod(kind);
    }

    // Floor and volume rows are appended, while the equipment list is emptied first, so the
    // weights are those given here and an empty argument really leaves an empty list.
    static void Fill(TVXMethod* m, const std::vector<Floor>& floors, const std::vector<const char*>& volumes,
                     const std::vector<Element>& elements) {
        TVXDataObject& in = m->Input;
        for (const Floor& f : floors) {
            TVXDataObject* row = AddRow(in, "Podlazi");
            row->SetByte("Idx", f.idx);
            row->SetByte("Typ", f.type);
            row->SetExpression("Plocha", TVXExpression(f.area));
            row->SetDouble("Vyska", f.height);
            // 255 marks the original part; smaller values are the index of a row in the extension
            // list.
            row->SetByte("Pristavba", 255);
        }
        for (const char* v : volumes) {
            TVXDataObject* row = AddRow(in, "OP");
            row->SetExpression("OP", TVXExpression(v));
            row->SetByte("Pristavba", 255);
        }
        in.GetList("Vybaveni")->Clear(true);
        for (const Element& e : elements) {
            TVXDataObject* row = AddRow(in, "Vybaveni");
            row->SetDouble("ZP", e.zp);
            // S2 is cleared before the wanted flag is set, so that an S3 or S4 row does not count
            // as S2 as well. The order matters: the other way round, an "S2" row would lose its
            // flag.
            row->SetBool("S2", false);
            row->SetBool(e.mark, true);
            row->SetByte("Podil", e.podil);
            row->SetDouble("Rozestavenost", 100.0);
        }
    }

    // Linear wear of 20 %: 20 years lived, 80 to come.

    // Two floors of 100 m2 at 3 m and 50 m2 at 2,5 m, 350,4 m3 and an empty volume row, K4 1.216.
    static void WorkedBuilding(TVXMethod* m) {
        // The volumes are 250 + 100.4 = 350.4; the empty third row must add nothing. The equipment
        // weights of 60 and 40 give 0.6 + 0.4 x 1.54.
        Fill(m, {{1, "100", 3.0}, {2, "50", 2.5}}, {"12,5*20", "100,4", ""}, {{60, "S2"}, {40, "S3"}});
        Wear20(m);
    }
};

// ZC 2740, K1 0.939, H = 425 / 150 = 2.83, ZP 75: K2 = 6.6 / 75 + 0.92 = 1.008, K3 = 2.1 / 2.83 + 0.3
// = 1.042; K4 = 0.6 + 0.4 x 1.54 = 1.216, K5 1.05, Ki 1, Kp 0.688.
// U0 = 3450.38, U = 2373.86, CZ = 2373.86 x 350.4 = 831 800.54, CZ0 = 1 209 013.15;
// wear 20 %: 665 440.43; a quarter share: 166 360.11.
TEST_F(Budova, WorkedExampleUnderAPlainDecree) {
    TVXMethod* m = Make("Budova", VYHLASKA_540_2002);
    WorkedBuilding(m);
    // A share of one quarter. It is applied after wear: 665 440.43 / 4 = 166 360.11.
    m->Input.SetBool("VPodil.Is vpodil", true);
    m->Input.SetDword("VPodil.Podil 1", 1);
    m->Input.SetDword("VPodil.Podil 2", 4);

    CalcInfo ci;
    const double price = ComputeBudova(m, &ci, &result_);
    ExpectAmount(price, 166360.11, "price");
    ExpectAmount(m->Input.GetDouble("Cena"), 166360.11, "Cena");
    ExpectAmount(ci.FinalPrice, 166360.11, "final price");
    // Compared as a whole, so an additional flag fails the test just as a missing one does.
    EXPECT_EQ(ci.Flags, CI_BUILDING_START | CI_KI | CI_KP | CI_WEAR);
    ExpectAmount(ci.BasePrice, 2740, "ZC");
    ExpectAmount(ci.AdjustedPrice, 2373.86, "ZCU");
    ExpectAmount(ci.EnclosedVolume, 350.4, "OP");
    ExpectAmount(ci.WearPercent, 20, "wear");
    ExpectAmount(ci.PriceBeforeWear, 831800.54, "before adjustments");
    ExpectAmount(ci.PriceNoKp, 1209013.15, "without Kp");
    ExpectAmount(ci.PriceNoWear, 207950.14, "after monument and unfinished, shared"); // 831800.54 / 4
    ExpectAmount(ci.ObjectPrice, 166360.11, "after monument, worn, shared");
    ExpectAmount(ci.K2, 1.008, "K2");
    ExpectAmount(ci.K3, 1.042, "K3");
    ExpectAmount(ci.K4, 1.216, "K4");
    ExpectAmount(ci.K5, 1.05, "K5");
    ExpectAmount(ci.Ki, 1.0, "Ki");
    ExpectAmount(ci.Kp, 0.688, "Kp");

    TVXDataObject& r = result_;
    ExpectAmount(r.GetDouble("Summa ploch"), 150, "A");
    ExpectAmount(r.GetDouble("Summa soucin"), 425, "S");
    ExpectAmount(r.GetDouble("Summa soucin max"), 425, "M");
    ExpectAmount(r.GetDouble("Prumer vyska"), 2.83, "H");
    // The mean floor area, 150 / 2.
    ExpectAmount(r.GetDouble("Prumer ZP"), 75, "ZP");
    ExpectAmount(r.GetDouble("K3K"), 2.1, "K3K");
    ExpectAmount(r.GetDouble("Zakladni cena"), 831800.54, "CZ");
    ExpectAmount(r.GetDouble("Upravena cena"), 2373.86, "U");
    EXPECT_EQ(r.GetWord("Summa pater"), 2);
    EXPECT_TRUE(r.GetBool("Is KP"));
    EXPECT_TRUE(r.GetBool("Is KI"));
    EXPECT_TRUE(r.GetBool("USED VPODIL"));
    EXPECT_TRUE(r.GetBool("USED OPOTREBENI"));
    EXPECT_EQ(r.GetByte("Paragraf"), 3);
    EXPECT_EQ(r.GetByte("Par movita"), 17);
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev konstr")), "zděná");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev typu")), "A. zdravotní péče");
    // J = 831800.54 / 350.4 = 2374, R' = 831 850, F = R' - 20 % = 665 480; the figures only.
    ExpectAmount(r.GetDouble("BUZ_JCena"), 2374, "J");
    ExpectAmount(r.GetDouble("BUZ_RCB"), 831850, "R'");
    ExpectAmount(r.GetDouble("BUZ_VHB"), 665480, "F");
    ExpectAmount(r.GetDouble("BUZ_VHS"), 665000, "F in thousands");
    // Only the ground floor's 100 m2 count as built up, not the 150 m2 of both floors.
    ExpectAmount(m->Input.GetDouble("AdditionalBUZ.Zastavena plocha"), 100, "built-up area");
    EXPECT_EQ(m->Input.GetWord("AdditionalBUZ.NP"), 2);

    // The volume labels; the empty row is skipped whole.
    EXPECT_EQ(VXToUtf8(Row(m->Input, "OP", 0)->GetString("Pristavba str")), "Původní část");
    EXPECT_TRUE(Row(m->Input, "OP", 2)->GetString("Pristavba str").IsEmpty());

    // A building of state 2 gets the bank figures in thousands.
    review_->ReviewData.SetDword("Typ stavby", 2);
    // The same input again: only the appraisal's building state has changed. 831 850 becomes 832
    // 000 and 665 480 becomes 665 000.
    ComputeBudova(m, &ci, &result_);
    ExpectAmount(result_.GetDouble("BUZ_RCB"), 832000, "R' in thousands");
    ExpectAmount(result_.GetDouble("BUZ_VHB"), 665000, "F in thousands");

    // Without a result record the same price and figures.
    CalcInfo again;
    // The building state is still 2 here, so this also shows that the rounding to thousands does
    // not reach the price.
    ExpectAmount(ComputeBudova(m, &again, nullptr), 166360.11, "price without result record");
    ExpectAmount(again.FinalPrice, ci.FinalPrice, "final price without result record");
}

// The savings-bank branch: Ki by LookupKi, no Kp, and the price R' less wear.
TEST_F(Budova, SavingsBankDecreeTakesTheReproductionPriceLessWear) {
    TVXMethod* m = Make("Budova BUZK", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    WorkedBuilding(m);
    CalcInfo ci;
    const double price = ComputeBudova(m, &ci, &result_);
    // Looked up as the computation is expected to do it, so the test holds for whatever value the
    // lookup gives; the amounts below are derived from it.
    const double ki = LookupKi(m, 0, 0, 0);
    EXPECT_EQ(ci.Flags, CI_BUILDING_START | CI_KI | CI_WEAR);
    ExpectAmount(ci.Ki, ki, "Ki");
    // The territory was set up with 1.05, yet under the bank flag the factor must stay 1.
    ExpectAmount(ci.K5, 1.0, "K5");
    EXPECT_FALSE(result_.GetBool("Is KP"));
    // Each division by 0.01 with 0.5 added and the floor taken rounds to the haléř. The steps must
    // round one after the other, since a single rounding at the end gives other amounts.
    const double u = std::floor(2740 * 0.939 * 1.008 * 1.042 * 1.216 * ki / 0.01 + 0.5) * 0.01;
    ExpectAmount(ci.AdjustedPrice, u, "U");
    const double cz = std::floor(u * 350.4 / 0.01 + 0.5) * 0.01;
    // The unit price is rounded to whole crowns before it is multiplied. With Ki 1, for example,
    // 3286.08 becomes 3286, times 350.4 gives 1 151 414, and less 230 283 for wear the price is
    // 921 131.
    const double rp = std::floor(std::floor(cz / 350.4 + 0.5) * 350.4 + 0.5);
    const double f = rp - std::floor(rp * 0.2 + 0.5);
    ExpectAmount(price, f, "price");
    ExpectAmount(m->Input.GetDouble("Cena"), f, "Cena");
    // Without a result record the adjusted price.
    ExpectAmount(ComputeBudova(m, &ci, nullptr), std::floor(cz * 0.8 / 0.01 + 0.5) * 0.01, "no result");
}

TEST_F(Budova, CoefficientsByDecreeKindAndInput) {
    struct Case {
        const char* name;
        const char* kind;
        VyhlaskaCode decree;
        uint8_t konstrukce;
        std::vector<Floor> floors;
        double k1, k2, k3, k3k;
    };
    // One floor of 200 m2 at 10 m: K2 = 6.6 / 200 + 0.92 = 0.953; K3 = 2.5, 2.1 or 2.8 / 10 + 0.3.
    const std::vector<Floor> tall{{1, "200", 10.0}};
    // The hall rows show when the lower limit applies: under 178/1994 2.5 / 10 + 0.3 = 0.55
    // stands, while later 2.8 / 10 + 0.3 = 0.58 is raised to 0.6. The building's 0.51 is not
    // raised.
    const Case cases[] = {
        {"building 178/1994", "Budova", VYHLASKA_178_1994, 0, tall, 0.939, 0.953, 0.55, 2.5},
        {"building 3/2008", "Budova", VYHLASKA_3_2008, 0, tall, 0.939, 0.953, 0.51, 2.1},
        {"hall 178/1994, no floor", "Hala", VYHLASKA_178_1994, 0, tall, 1.075, 0.953, 0.55, 2.5},
        {"hall 3/2008 raised to 0.6", "Hala", VYHLASKA_3_2008, 0, tall, 1.075, 0.953, 0.6, 2.8},
        {"hall cells", "Hala", VYHLASKA_127_1999, 5, tall, 0.728, 0.953, 0.6, 2.8},
        {"building cells", "Budova", VYHLASKA_127_1999, 5, tall, 1.241, 0.953, 0.51, 2.1},
        {"construction out of range", "Budova", VYHLASKA_127_1999, 9, tall, 0.939, 0.953, 0.51, 2.1},
        // The largest row of the floor has no height: the average height rounds to 0.
        {"average height 0",
         "Budova",
         VYHLASKA_127_1999,
         0,
         {{1, "100", 0.0}, {1, "50", 3.0}},
         0.939,
         0,
         0,
         0},
        {"no floors", "Hala", VYHLASKA_127_1999, 0, {}, 1.075, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new appraisal per case, because the computation writes to the input, as the check of
        // "Konstrukce" below shows.
        TVXMethod* m = Make(c.kind, c.decree);
        Fill(m, c.floors, {"1000"}, {{100, "S2"}});
        m->Input.SetByte("Konstrukce", c.konstrukce);
        CalcInfo ci;
        const bool hall = std::string(c.kind) == "Hala";
        const double price = hall ? ComputeHala(m, &ci, &result_) : ComputeBudova(m, &ci, &result_);
        ExpectAmount(result_.GetDouble("K1"), c.k1, "K1");
        ExpectAmount(result_.GetDouble("K2"), c.k2, "K2");
        ExpectAmount(result_.GetDouble("K3"), c.k3, "K3");
        ExpectAmount(result_.GetDouble("K3K"), c.k3k, "K3K");
        // With an average height or floor area of 0 the formulas would divide by zero. The
        // coefficients must become 0 instead, and the price with them.
        EXPECT_TRUE(std::isfinite(price));
        if (c.k2 == 0) ExpectAmount(ci.FinalPrice, 0, "price");
        // The computation puts an invalid construction back into range in the input itself. The
        // case with 9 then gets 0.939, the same K1 as construction 0.
        EXPECT_LT(m->Input.GetByte("Konstrukce"), 8);
    }
}

TEST_F(Budova, HallPricesWithItsOwnBaseAndConstants) {
    // 127/1999 with no Ki class and no Kp row for the territory: ZC 2424, K1 1.075, K2 0.953,
    // K3 0.6, K4 1, K5 1.05: U = RoundToCents(1564.4963) = 1564.50, times 1000 m3.
    TVXMethod* m = Make("Hala", VYHLASKA_127_1999);
    Fill(m, {{1, "200", 10.0}}, {"1000"}, {{100, "S2"}});
    // The last purpose the hall table knows; 13 below lies beyond it and has the base price 0,
    // which makes the whole price 0.
    m->Input.SetDword("Typ", 12);
    CalcInfo ci;
    ExpectAmount(ComputeHala(m, &ci, &result_), 1564500.0, "price");
    ExpectAmount(ci.BasePrice, 2424, "ZC");
    ExpectAmount(ci.AdjustedPrice, 1564.5, "ZCU");
    EXPECT_EQ(result_.GetByte("Druh"), 1);

    // Only the purpose changes; the rest of the record is used again.
    m->Input.SetDword("Typ", 13);
    ExpectAmount(ComputeHala(m, &ci, &result_), 0, "purpose beyond the table");
}

// One floor of 100 m2 at 3 m and 1000 m3: K2 0.986, K3 1.0; with K5 1.05 and no Kp row for the
// territory, U = RoundToCents(2740 x 0.939 x 0.986 x K4 x 1.05), 2663.68 for K4 1.
TEST_F(Budova, EquipmentLimitAndMovableStructureByDecree) {
    // k4 is the value used and sk4 the sum before limiting. r is the price before wear, with the
    // reduction for a movable structure already taken off. movitaAfter is the flag the computation
    // leaves in the input.
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        std::vector<Element> elements;
        bool omezit, movita;
        double k4, sk4, u, r;
        bool larger, smaller, movitaAfter;
    };
    // One standard element with full weight, which makes K4 exactly 1.
    const std::vector<Element> plain{{100, "S2"}};
    // The limits are 0.8 and 1.2, and a value equal to a limit is not reported as limited. A
    // movable structure loses a tenth: 2 663 680 x 0.9 = 2 397 312. Decrees 9 and 10 clear the
    // flag and take nothing off. Under 13 it is also cleared when the only row is marked S4, but
    // it stays when the list is empty.
    const Case cases[] = {
        {"limited above",
         13,
         {{50, "S2"}, {50, "S3"}},
         true,
         false,
         1.2,
         1.27,
         3196.42,
         3196420,
         true,
         false,
         false},
        {"not limited",
         13,
         {{50, "S2"}, {50, "S3"}},
         false,
         false,
         1.27,
         1.27,
         3382.88,
         3382880,
         false,
         false,
         false},
        {"1.2 stays",
         13,
         {{100, "S2"}, {20, "S2"}},
         true,
         false,
         1.2,
         1.2,
         3196.42,
         3196420,
         false,
         false,
         false},
        {"limited below", 13, {{75, "S2"}}, true, false, 0.8, 0.75, 2130.95, 2130950, false, true, false},
        {"movable 3/2008", 13, plain, false, true, 1, 1, 2663.68, 2397312, false, false, true},
        {"movable 3/2008 without foundations row",
         13,
         {{100, "S4"}},
         false,
         true,
         0,
         0,
         0,
         0,
         false,
         false,
         false},
        {"movable 617/2006", 11, plain, false, true, 1, 1, 2663.68, 2397312, false, false, true},
        {"movable 452/2003 cleared", 9, plain, false, true, 1, 1, 2663.68, 2663680, false, false, false},
        {"movable 640/2004 cleared", 10, plain, false, true, 1, 1, 2663.68, 2663680, false, false, false},
        {"movable 173/2000", 5, plain, false, true, 1, 1, 2663.68, 2397312, false, false, true},
        {"movable with an empty list", 13, {}, false, true, 0, 0, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make("Budova", c.decree);
        Fill(m, {{1, "100", 3.0}}, {"1000"}, c.elements);
        m->Input.SetBool("Omezit K4", c.omezit);
        m->Input.SetBool("Stavba movita", c.movita);
        CalcInfo ci;
        ComputeBudova(m, &ci, &result_);
        ExpectAmount(result_.GetDouble("K4"), c.k4, "K4");
        ExpectAmount(result_.GetDouble("SK4"), c.sk4, "SK4");
        ExpectAmount(ci.AdjustedPrice, c.u, "U");
        ExpectAmount(ci.PriceBeforeWear, c.r, "R");
        // The result keeps the price before the movable reduction, so for those cases it differs
        // from the value in CalcInfo checked just above.
        ExpectAmount(result_.GetDouble("Zakladni cena"), c.u * 1000, "CZ before the reduction");
        EXPECT_EQ(result_.GetBool("Is vetsi K4"), c.larger);
        EXPECT_EQ(result_.GetBool("Is mensi K4"), c.smaller);
        EXPECT_EQ(m->Input.GetBool("Stavba movita"), c.movitaAfter);
    }
}

// The income part under 279/1997 and 127/1999 on the worked building: Kp is found but not applied,
// U = U0 = 3450.38, CZ = 1 209 013.15, worn by 20 %: 967 210.52. Rent 100 000 less tax 5000,
// insurance 2000, land rent 1000 and costs 18 000 (under 127/1999 58 000, limited to 3.5 % of
// 1 209 013.15 = 42 315.46): net 74 000 at 14 % gives V = 528 571, the price (528 571 +
// 967 210.52) / 2 = 747 891; net 49 684.54 at 9 % gives V = 552 050 and 759 631.
TEST_F(Budova, IncomePartAveragesAndSuppressesKp) {
    // Under the second decree the depreciation is chosen so high that the cost limit applies: 50
    // 000 + 5000 + 3000 = 58 000. Under the first the costs are 10 000 + 8000 = 18 000 and count
    // in full.
    struct Case {
        VyhlaskaCode decree;
        double odpisy;
        double kp, price, income;
    };
    const Case cases[] = {{VYHLASKA_279_1997, 10000, 1.953, 747891, 528571},
                          {VYHLASKA_127_1999, 50000, 1.0, 759631, 552050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.decree));
        TVXMethod* m = Make("Budova", c.decree);
        // Sets the municipality for the Kp lookup, which gives 1.953 under 279/1997 and 1.0 under
        // 127/1999.
        review_->ReviewData.SetDword("Kód obce"_vx.c_str(), 110050);
        WorkedBuilding(m);
        TVXDataObject& in = m->Input;
        in.SetBool("Vynos.Is vynos", true);
        in.SetByte("Vynos.Druh kap", 2);
        in.SetDouble("Vynos.Rocni najemne", 100000);
        in.SetDouble("Vynos.Dan z nemovitosti", 5000);
        in.SetDouble("Vynos.Pojistne nemovitosti", 2000);
        in.SetDouble("Vynos.Najemne z pozemku", 1000);
        in.SetDouble("Vynos.Odpisy", c.odpisy);
        in.SetDouble("Vynos.Udrzba", 5000);
        in.SetDouble("Vynos.Sprava", 3000);
        CalcInfo ci;
        ExpectAmount(ComputeBudova(m, &ci, &result_), c.price, "price");
        ExpectAmount(ci.FinalPrice, c.price, "final price");
        ExpectAmount(ci.AdjustedPrice, 3450.38, "U without Kp");
        // CalcInfo reports the coefficient found, while the flag and the result items say it was
        // not used. Display code must go by the flag, not by the value.
        ExpectAmount(ci.Kp, c.kp, "Kp found");
        EXPECT_EQ(ci.Flags & CI_KP, 0u);
        EXPECT_FALSE(result_.GetBool("Is KP"));
        ExpectAmount(result_.GetDouble("KP"), 1.0, "KP item");
        EXPECT_TRUE(result_.GetBool("USED VYNOS"));
        ExpectAmount(in.GetDouble("Vynos.Vychozi cena"), 967210.52, "income part's cost price");
        ExpectAmount(in.GetDouble("Vynos.Vychozi cena bez"), 1209013.15, "before wear");
        // Starts as true so that the call has to leave or set it; the loop at the end of the test
        // shows the same argument being turned to false.
        bool used = true;
        double income = 0;
        // Called alone with the worn and the unworn cost price, the income function must give the
        // same price as the full computation.
        ExpectAmount(CalcVynos(&in, c.decree, 967210.52, 1209013.15, used, income), c.price, "CalcVynos");
        ExpectAmount(income, c.income, "income value");
    }
    // From 173/2000 and under the bank flag the income part does not apply.
    TVXDataClassObject record(DC_BUDOVA_A_HALA());
    record.SetBool("Vynos.Is vynos", true);
    record.SetDouble("Vynos.Rocni najemne", 100000);
    for (VyhlaskaCode d :
         {VyhlaskaCode(VYHLASKA_173_2000), VyhlaskaCode(VYHLASKA_279_1997 | VYHLASKA_BANK_FLAG)}) {
        bool used = true;
        double income = 0;
        // The worn cost price, the first of the two amounts, comes back unchanged, and the income
        // value is set to it as well instead of staying 0.
        EXPECT_DOUBLE_EQ(CalcVynos(&record, d, 1000, 1200, used, income), 1000);
        EXPECT_FALSE(used);
        EXPECT_DOUBLE_EQ(income, 1000);
    }
}

TEST_F(Budova, FloorsAreRunsOfRowsWithOneNumber) {
    TVXMethod* m = Make("Budova", VYHLASKA_3_2008);
    // 60 + 40 m2 on floor 1 (height of the larger row, 3 m), 50 m2 at 2,5 m on floor 2, then floor 1
    // again as a further floor: M = 300 + 125 + 90 = 515.
    Fill(m, {{1, "60", 3.0}, {1, "40", 2.0}, {2, "50", 2.5, 2}, {1, "10*3", 3.0}}, {"1000"}, {{100, "S2"}});
    // The only extension, so index 0 is the one valid reference and 4 in the third row finds
    // nothing.
    AddRow(m->Input, "Pristavba")->SetString("Nazev", "Přístavba garáže"_vx);
    Row(m->Input, "Podlazi", 1)->SetByte("Pristavba", 0);
    Row(m->Input, "Podlazi", 2)->SetByte("Pristavba", 4); // no such extension
    // CalcInfo may be left out; the results and the labels in the input are still filled.
    ComputeBudova(m, nullptr, &result_);
    EXPECT_EQ(VXToUtf8(Row(m->Input, "Podlazi", 0)->GetString("Pristavba str")), "Původní část");
    EXPECT_EQ(VXToUtf8(Row(m->Input, "Podlazi", 1)->GetString("Pristavba str")), "Přístavba garáže");
    EXPECT_TRUE(Row(m->Input, "Podlazi", 2)->GetString("Pristavba str").IsEmpty());
    EXPECT_EQ(result_.GetWord("Summa pater"), 3);
    ExpectAmount(result_.GetDouble("Summa soucin max"), 515, "M");
    // The sum by rows uses each row's own height, so the 40 m2 count 80 here. The maximum above
    // takes the whole floor at 3 m, which makes it 40 larger.
    ExpectAmount(result_.GetDouble("Summa soucin"), 180 + 80 + 125 + 90, "S");
    ExpectAmount(Row(m->Input, "Podlazi", 1)->GetDouble("Soucin"), 80, "Soucin");
    EXPECT_TRUE(result_.GetBool("Is true expr"));
    // The flag marks the start of each run. The last row is a start again although number 1
    // occurred before, since only the row directly above it is compared.
    const bool first[] = {true, false, true, true};
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(Row(m->Input, "Podlazi", i)->GetBool("Is first item"), first[i]) << i;
    EXPECT_EQ(m->Input.GetWord("AdditionalBUZ.NP"), 3);
    EXPECT_EQ(m->Input.GetWord("AdditionalBUZ.PP"), 1);
    // Every above-ground row numbered like the first above-ground floor counts as built up.
    ExpectAmount(m->Input.GetDouble("AdditionalBUZ.Zastavena plocha"), 130, "built-up area");
}

// Needs no fixture, as the tables are plain functions. A purpose beyond the end of a table gives
// 0, not an error.
TEST(BasePrices, TablesByPurposeAndDecree) {
    EXPECT_DOUBLE_EQ(BudovaZakladniCena(0), 2740);
    EXPECT_DOUBLE_EQ(BudovaZakladniCena(18), 2115);
    EXPECT_DOUBLE_EQ(BudovaZakladniCena(19), 0);
    EXPECT_DOUBLE_EQ(HalaZakladniCena(12), 2424);
    EXPECT_DOUBLE_EQ(HalaZakladniCena(13), 0);
    struct Case {
        VyhlaskaCode decree;
        uint32_t code;
        double price;
    };
    // Decree, purpose, price. How far the purposes reach depends on the decree: 18 has no price
    // under 5 but one under 8, and 19 none under 10 but one under 11. 0x8D is decree 13 with the
    // bank flag.
    const Case units[] = {{1, 0, 9754},   {3, 12, 10950}, {4, 2, 8629},   {5, 18, 0},
                          {8, 18, 7191},  {7, 9, 8020},   {8, 9, 6630},   {10, 19, 0},
                          {11, 19, 4210}, {13, 20, 5050}, {19, 10, 7310}, {0x8D, 13, 11039}};
    for (const Case& c : units)
        EXPECT_DOUBLE_EQ(BytBudovaZakladniCenaDleVyhlasky(c.decree, c.code), c.price)
            << int(c.decree) << " " << c.code;
    EXPECT_DOUBLE_EQ(BytBudovaZakladniCena(13), 11559);
    EXPECT_DOUBLE_EQ(BytHalaZakladniCena(1), 7710.2);
    EXPECT_DOUBLE_EQ(BytHalaZakladniCena(12), 9211.2);
    EXPECT_DOUBLE_EQ(BytHalaZakladniCena(13), 0);
}

TEST_F(Budova, ChecksCollectEveryFindingAndLinkTheAccessories) {
    // A finding is compared by severity, text and the item it points to, so a change to any of the
    // three fails the test.
    const Finding noFloor{citError, "Musí být vyplněno alespoň jedno podlaží.", "Podlazi"};
    const Finding noVolume{citError, "Musí být vyplněno alespoň jeden obestavěný prostor.", "OP"};
    const Finding floorArea{citError, "Musí být vyplněna zastavěná plocha podlaží", "Plocha"};
    const Finding hallArea{citWarning, "Zastavěná plocha haly musí být větší než 150 m2.", "Podlazi"};
    const Finding hallVolume{citWarning, "Velikost haly musí být větší než 400 m3.", "OP"};
    const Finding rent{citError, "Musí být vyplněna položka roční nájemné.", "Rocni najemne"};
    const Finding rate{citError, "Musí být vyplněna položka kapitalizace.", "Kapitalizace"};

    {
        TVXMethod* m = Make("Budova", VYHLASKA_178_1994);
        m->Input.SetBool("Vynos.Is vynos", true);
        // Under this decree the rate is the user's entry, and 0 counts as not filled in.
        m->Input.SetDouble("Vynos.Kapitalizace", 0);
        TVXConsistList list;
        EXPECT_FALSE(CheckBudova(m, list));
        const auto f = Findings(list);
        // Stops the test before the two indexed accesses when too few findings were reported.
        ASSERT_GE(f.size(), 2u);
        // Floors are reported before volumes, and one missing entry does not keep the later ones
        // from being checked.
        EXPECT_EQ(f[0], noFloor);
        EXPECT_EQ(f[1], noVolume);
        EXPECT_TRUE(Has(f, rent));
        EXPECT_TRUE(Has(f, rate));
        EXPECT_FALSE(Has(f, hallArea));
    }
    {
        // From 279/1997 the rate comes from the decree; a zero area is the row's error only.
        TVXMethod* m = Make("Budova", VYHLASKA_279_1997);
        Fill(m, {{1, "0", 3.0}}, {"500"}, {{100, "S2"}});
        m->Input.SetBool("Vynos.Is vynos", true);
        TVXConsistList list;
        CheckBudova(m, list);
        const auto f = Findings(list);
        EXPECT_TRUE(Has(f, floorArea));
        EXPECT_FALSE(Has(f, noFloor));
        EXPECT_TRUE(Has(f, rent));
        EXPECT_FALSE(Has(f, rate));
    }
    struct HallCase {
        std::vector<Floor> floors;
        std::vector<const char*> volumes;
        bool areaWarning, volumeWarning;
    };
    // The rows are summed and the limits themselves are accepted: 100 + 50 = 150 m2 and 400 m3
    // give no warning, 149.99 and 399.99 do. Rows with an empty expression add nothing, and
    // "150*3" counts as 450.
    const HallCase halls[] = {
        {{{1, "100", 8.0}, {1, "50", 8.0}}, {"400"}, false, false},
        {{{1, "100", 8.0}, {1, "49,99", 8.0}}, {"300", "99,99", ""}, true, true},
        {{{1, "", 8.0}, {1, "200", 8.0}}, {"150*3"}, false, false},
    };
    for (const HallCase& c : halls) {
        TVXMethod* m = Make("Hala", VYHLASKA_3_2008);
        Fill(m, c.floors, c.volumes, {{100, "S2"}});
        TVXConsistList list;
        CheckHala(m, list);
        const auto f = Findings(list);
        EXPECT_EQ(Has(f, hallArea), c.areaWarning);
        EXPECT_EQ(Has(f, hallVolume), c.volumeWarning);
    }

    // The accessory buildings take the part, appraisal and host method.
    TVXMethod* m = Make("Budova", VYHLASKA_3_2008);
    TVXDataObject* row = AddRow(m->Input, "Prislusenstvi objekty");
    auto* accessory = new TVXObject;
    // GetBasic gives a reference to the pointer in the row, so this assignment places the object
    // in the accessory list where the check will find it.
    row->GetBasic("Object") = accessory;
    auto* inner = new TVXMethod(accessory);
    accessory->Methods()->Insert(inner);
    TVXConsistList list;
    CheckBudova(m, list);
    // The number comes from the valued object, where Make has set it.
    EXPECT_EQ(accessory->Data.GetDword("Part index"), 7u);
    EXPECT_EQ(accessory->Review, review_.get());
    EXPECT_EQ(accessory->HostMethod, m);
    // The appraisal is passed on to the accessory's own methods too, not just to the object.
    EXPECT_EQ(inner->Review, review_.get());
}

TEST_F(Budova, KindSwitchConvertsThePurpose) {
    struct Case {
        const char* from;
        const char* to;
        VyhlaskaCode decree;
        uint32_t typ, expected;
    };
    // Purposes at the end of the list depend on the decree: going to the bank kind, 19 becomes 9
    // under 452/2003 and 20 becomes 10 under 640/2004, but 20 stays under 617/2006. Between
    // building and hall the purpose starts again at 0. The last row keeps 5, and its target is the
    // kind without a convert function in the start-up test.
    const Case cases[] = {
        {"Budova", "Budova BUZK", VYHLASKA_452_2003, 18, 18},
        {"Budova", "Budova BUZK", VYHLASKA_452_2003, 19, 9},
        {"Budova", "Budova BUZK", VYHLASKA_640_2004, 20, 10},
        {"Budova", "Budova BUZK", VYHLASKA_617_2006, 20, 20},
        {"Budova", "Budova BUZK", VYHLASKA_338_2001, 18, 17},
        {"Budova", "Hala", VYHLASKA_3_2008, 5, 0},
        {"Byt v budově", "Byt v hale", VYHLASKA_452_2003, 5, 0},
        {"Hala", "Hala BUZK", VYHLASKA_3_2008, 12, 12},
        {"Byt v hale", "Nebytová jednotka v budově", VYHLASKA_452_2003, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " > " + c.to);
        TVXMethod* m = Make(c.from, c.decree);
        m->Input.SetDword("Typ", c.typ);
        // The purpose must be in the input before this call, since changing the variant is what
        // triggers the conversion.
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(c.to)));
        EXPECT_EQ(m->Input.GetDword("Typ"), c.expected);
    }
    ConvertBudovaTyp(nullptr, nullptr); // missing arguments do nothing

    // A new record with its defaults and sub-records.
    TVXDataClassObject record(DC_BUDOVA_A_HALA());
    EXPECT_EQ(record.GetDword("Typ"), 0u);
    EXPECT_EQ(record.GetByte("Konstrukce"), 0);
    EXPECT_EQ(record.GetByte("Manual"), 1);
    EXPECT_EQ(record.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(record.GetDword("SPodil 2"), 1u);
    // The sub-records have to exist in a new record, because the computation and these tests
    // address their items by dotted names without creating them.
    for (const char* sub :
         {"Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "Nedostavba", "AdditionalBUZ"})
        EXPECT_NE(record.GetDataObject(sub), nullptr) << sub;
}

// Written by the hook below. It keeps its value between calls, which lets the test see that a call
// did not reach the hook.
VyhlaskaCode g_frameDecree = 0;

// Stands in for the window tier: it notes the decree it was given and makes no frame.
TVXFrame* RecordFrameDecree(TVXMethod*, TVXForm*, VyhlaskaCode decree) {
    g_frameDecree = decree;
    return nullptr;
}

TEST_F(Budova, KindsEntriesAndAccessoryDescriptorsAsStartUpLeavesThem) {
    struct Kind {
        const char* name;
        uint16_t kind, icon;
        bool building;
        TVXMVariant::FrameProc frame;
        TVXMVariant::ConvertProc convert;
    };
    // The order matters further down: found[0] and found[2] are taken as the plain building and
    // the plain hall.
    const Kind kinds[] = {
        {"Budova", 0, 1, true, &CreateBudovaFrame, &ConvertBudovaTyp},
        {"Budova BUZK", 0, 1, true, &CreateBudovaFrame, &ConvertBudovaTyp},
        {"Hala", 1, 2, false, &CreateHalaFrame, &ConvertHalaTyp},
        {"Hala BUZK", 1, 2, false, &CreateHalaFrame, &ConvertHalaTyp},
        {"Byt v budově", 7, 3, false, &CreateBytBudovaFrame, &ConvertBudovaTyp},
        {"Byt v hale", 8, 4, false, &CreateBytHalaFrame, &ConvertHalaTyp},
        {"Nebytová jednotka v budově", 10, 3, false, &CreateBytBudovaFrame, nullptr},
        {"Nebytová jednotka v hale", 11, 4, false, &CreateBytHalaFrame, &ConvertHalaTyp},
    };
    std::vector<TVXMVariant*> found;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(Utf8ToVX(k.name).c_str());
        // A missing kind ends the test here, before the pointer is used and before the list gets
        // out of step with the table.
        ASSERT_NE(v, nullptr);
        found.push_back(v);
        EXPECT_EQ(v->Kind, k.kind);
        EXPECT_EQ(v->Icon, k.icon);
        EXPECT_EQ(v->InputClass, DC_BUDOVA_A_HALA());
        EXPECT_EQ(v->ResultClass, DC_BUDOVA_A_HALA_V());
        EXPECT_EQ(v->CreateFrame, k.frame);
        EXPECT_EQ(v->Convert, k.convert);
        // Only the kinds of whole buildings and halls get their check and compute functions from
        // the code tested here, so the unit kinds are not examined for them.
        if (k.kind <= 1) {
            EXPECT_EQ(v->Check, k.building ? &CheckBudova : &CheckHala);
            EXPECT_EQ(v->Compute, k.building ? &ComputeBudova : &ComputeHala);
            // Start-up must have turned the mere declaration into a complete kind.
            EXPECT_FALSE(IsDeclaredVariant(v));
        }
    }
    // A second registration completes the same kinds.
    RegisterDecreeValuationKinds();
    // The same pointers must come back: a repeated registration may complete a kind but not
    // replace it, since the decree entries hold pointers to it.
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(TVXRegReviewHierarchy::FindVariant(Utf8ToVX(kinds[i].name).c_str()), found[i]);

    // Every entry lists the plain kinds of buildings and halls first.
    for (uint8_t d = 1; d <= 13; ++d) {
        TVXMMethod* entry = GetVyhlaskaMethod(d);
        // Guards the two indexed accesses below.
        ASSERT_GE(entry->Variants.size(), 2u);
        EXPECT_EQ(entry->Variants[0], found[0]) << int(d);
        EXPECT_EQ(entry->Variants[1], found[2]) << int(d);
    }

    // Frames come from the hook with the decree byte, bank flag included; without one, none.
    EXPECT_EQ(CreateBytHalaFrame(Make("Byt v hale", VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG), nullptr), nullptr);
    // No hook has run yet, so the initial 0 is still there.
    EXPECT_EQ(g_frameDecree, 0);
    BuildingFrameHooks().BytHala = &RecordFrameDecree;
    CreateBytHalaFrame(Make("Byt v hale", VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG), nullptr);
    EXPECT_EQ(g_frameDecree, 0x8D);
    // Only the hall-unit hook is set. The value must therefore stay 0x8D and not become 9, which
    // shows that the building frame does not use another kind's hook.
    CreateBudovaFrame(Make("Budova", VYHLASKA_452_2003), nullptr);
    EXPECT_EQ(g_frameDecree, 0x8D);
    // The hooks are shared by the whole program, so they are emptied again for the tests that
    // follow.
    BuildingFrameHooks() = {};

    // The accessory descriptors by decree and list.
    auto names = [](TVXMethodDesc* desc) {
        std::vector<std::string> out;
        for (TVXMVariant* v : desc->Variants)
            out.push_back(VXToUtf8(v->Name));
        return out;
    };
    const std::vector<std::string> buildings{"Budova", "Hala",   "Ing stavba", "Vedlejsi stavba",
                                             "Garáž",  "Studna", "Uprava",     "Jina stavba"};
    struct Desc {
        VyhlaskaCode decree;
        TPrislusenstvi list;
        const char* id;
        std::vector<std::string> kinds;
    };
    // The descriptor depends on the decree without the bank flag: 0x89 gives the one of decree 9.
    // The kinds of land and growth change with the decree, while the list of buildings is the same
    // for 3 and 13.
    const Desc descs[] = {
        {3, TPrislusenstvi::Objekty, "Byt279PrislusenstviObjektyMD", buildings},
        {13, TPrislusenstvi::Objekty, "Byt003PrislusenstviObjektyMD", buildings},
        {3, TPrislusenstvi::Pozemky, "Byt279PrislusenstviPozemkyMD", {"Pozemky 2"}},
        {4, TPrislusenstvi::Pozemky, "Byt127PrislusenstviPozemkyMD", {"Pozemky 3"}},
        {9, TPrislusenstvi::Pozemky, "Byt452PrislusenstviPozemkyMD", {"Pozemky 5"}},
        {0x89, TPrislusenstvi::Porosty, "Byt452PrislusenstviPorostyMD", {"Porosty 3"}},
        {7, TPrislusenstvi::Porosty, "Byt325PrislusenstviPorostyMD", {"Porosty 2"}},
        {12, TPrislusenstvi::Pozemky, "Byt76PrislusenstviPozemkyMD", {"Pozemky 7"}},
        {13, TPrislusenstvi::Porosty, "Byt003PrislusenstviPorostyMD", {"Porosty 4"}},
        {10, TPrislusenstvi::Bremena, "Byt640PrislusenstviBremenaMD", {"Věcná břemena"}},
    };
    for (const Desc& d : descs) {
        SCOPED_TRACE(d.id);
        TVXMethodDesc* desc = GetBytPrislusenstviMD(d.list, d.decree);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(VXToUtf8(desc->Identifier), d.id);
        EXPECT_EQ(names(desc), d.kinds);
        EXPECT_EQ(desc->Vyhlaska, d.decree & 0x7F);
        EXPECT_EQ(desc->Method, GetVyhlaskaMethod(d.decree));
        EXPECT_EQ(desc->AlwaysUsed, 1);
        EXPECT_TRUE(desc->KindNames.empty());
    }
    EXPECT_EQ(VXToUtf8(GetBytPrislusenstviMD(TPrislusenstvi::Bremena, 5)->Title),
              "Byt. a nebyt. prostor - příslušenství - břemena");
    // Decrees 1 and 2 have no such descriptor, nor has 14, which lies past the last entry. The
    // answer is null, so callers must test for it.
    EXPECT_EQ(GetBytPrislusenstviMD(TPrislusenstvi::Objekty, 1), nullptr);
    EXPECT_EQ(GetBytPrislusenstviMD(TPrislusenstvi::Objekty, 2), nullptr);
    EXPECT_EQ(GetBytPrislusenstviMD(TPrislusenstvi::Objekty, 14), nullptr);
}

} // namespace
