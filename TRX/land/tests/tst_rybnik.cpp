// Ponds by decree to the haléř: the land under the water, the dam, outlet, spillway and drains,
// the state of the structures, the pond coefficients, Ki, the correction of Kp and the share; the
// drain price, the check's findings and the registration of the kind.

#include "Rybnik.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "KindValuationFixture.h"
#include "Kp.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Part.h"
#include "PondRecords.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Fill = std::function<void(TVXDataObject&)>;

// Fixture for the pond tests. A test calls Make for a method, fills its Input with the static
// helpers, and then calls Calc, which leaves the price record in info_ and the details in the
// method's Result.
class Rybnik : public KindValuationTest {
protected:
    // The library and the data model come first, then the catalogue server, and RegisterRybnik
    // last, because it completes a kind the catalogue holds as merely declared. This runs once, so
    // a test that unregisters the kind has to register it again.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterRybnik();
    }

    // A pond under the decree in an appraisal without parts, with the building-land base price.
    TVXMethod* Make(VyhlaskaCode decree, double cenaSPoz = 0.0, const char* descriptor = "TstRybnik") {
        NewAppraisal(decree, descriptor);
        SetTerritory(1.0, 999999);
        // The building-land price per square metre is read from the appraisal's review data and
        // not from the pond. The satellite flag is written too, so that a test which needs it can
        // switch it on after Make.
        review_->ReviewData.SetDouble("Cena SPoz", cenaSPoz);
        review_->ReviewData.SetBool("Is satelit", false);
        return NewMethod("Rybnik");
    }

    double Calc(TVXMethod* m) {
        // Starts from an empty record, so no amount of an earlier pond can pass for a result of
        // this one. The start flag set here must have been replaced by CI_FINAL_PRICE on return.
        info_ = CalcInfo();
        info_.Flags = CI_BUILDING_START;
        return m->Calculate(&info_);
    }

    // The area is an expression and not a plain number, so a text such as 12*50 can be entered.
    static void Area(TVXDataObject& in, const char* area) {
        in.SetExpression("Rozloha", TVXExpression(area));
    }

    // Freeboard and depth together give the height from which the dam is priced: 1 + 2 = 3 m. The
    // depth alone decides the price of the outlet.
    static void Dam(TVXDataObject& in, uint8_t typ, double length, double crown, double freeboard,
                    double depth) {
        in.SetByte("Typ hraze", typ);
        in.SetDouble("Delka hraze", length);
        in.SetDouble("Sirka koruny", crown);
        in.SetDouble("Vyska hraze", freeboard);
        in.SetDouble("Hloubka vody", depth);
    }

    // The meaning of the width depends on the type: the tests use values around 1 for type 0 and
    // values in the hundreds for type 1. The returned row belongs to the list, so callers may
    // ignore it.
    static TVXDataObject* Drain(TVXDataObject& in, uint8_t typ, double width, double length) {
        TVXDataObject* d = AddRow(in, "Stoky");
        d->SetByte("Typ", typ);
        d->SetDouble("Sirka", width);
        d->SetDouble("Delka", length);
        return d;
    }

    // Stores the share as the fraction p1/p2. Without this call the share stays switched off and
    // the price is that of the whole pond.
    static void Share(TVXDataObject& in, uint32_t p1, uint32_t p2) {
        in.SetBool("VPodil.Is vpodil", true);
        in.SetDword("VPodil.Podil 1", p1);
        in.SetDword("VPodil.Podil 2", p2);
    }

    // The percentage is stored as entered; limiting it and ignoring tiny values is left to the
    // calculation.
    static void Correction(TVXDataObject& in, double percent) {
        in.SetBool("KP.No automaticky KP", true);
        in.SetDouble("KP.Korekce KP", percent);
    }

    CalcInfo info_;
};

// Filled by position, so the order of the fields must match the rows below. N is the price of the
// structures after the KR coefficients, U the same after Ki and the Kp correction, and F the
// correction as a factor.
struct Expected {
    double p, L, L2;               // land unit price, land price, after the Kp correction
    double V, J, P1, Po, Ps, Stok; // dam volume, unit price and price, outlet, spillway, drains
    double R;                      // reproduction price of the structures
    // KR[0] belongs to KR1. A 0 stands for a coefficient the kind does not use; it is reported as
    // 0 and not multiplied in, or the structures would come out as worthless.
    std::vector<double> KR;        // KR1 ... KR9
    double N, U, Ki, F, price;
    double beforeShare, noKp, noKpShared; // the price record's before-share and without-Kp figures
};

// One row of the price table. The setup runs on the new method's Input after Make, so it states
// just what differs from the defaults.
struct PondCase {
    const char* name;
    VyhlaskaCode decree;
    double cenaSPoz;
    Fill setup;
    Expected e;
};

// One pond of each kind under the decree bands, every figure worked out by hand.
TEST_F(Rybnik, PricesByDecreeAndKind) {
    // In the first row 1,260,000 times the coefficients without KR3 gives 594,397.44. With Kp +10
    // % that is 653,837.18, and the land goes from 300,000 to 330,000. Together they make
    // 983,837.18, and half of it is 491,918.59. KR3 is reported as 0.5 here but is not part of the
    // product.
    const PondCase cases[] = {
        {"540/2002 fish pond: outlet, spillway, two drains, all coefficients, Kp +10 %, share 1/2",
         VYHLASKA_540_2002,
         500.0,
         [](TVXDataObject& in) {
             Area(in, "10000");
             // Selects the higher percentage of the building-land price: 6 % of 500 is 30 Kč/m².
             in.SetBool("Poloha poz", true);
             // Two percent a year over ten years leave 80 %, the 0.8 expected as KR1.
             in.SetWord("Stari", 10);
             Dam(in, 0, 100, 4, 1, 2);
             in.SetBool("Kbel", true);
             in.SetDouble("Preliv", 1.0);
             // A width just above 1 already takes the dearer rate: 50 * 400 = 20,000. The second
             // drain costs 5 * 400 = 2000 per unit of length, so its 10 units add another 20,000.
             Drain(in, 0, 1.02, 50);
             Drain(in, 1, 400, 10);
             in.SetByte("Vyznam rybnika", 1);
             in.SetDouble("Zasobeni vodou", 60);
             in.SetByte("Prutok", 1);
             in.SetByte("Zacleneni", 2);
             in.SetByte("Zabahneni", 1);
             Correction(in, 10);
             Share(in, 1, 2);
         },
         {30,
          300000,
          330000,
          1800,
          600,
          1080000,
          60000,
          80000,
          40000,
          1260000,
          {0.8, 0.7, 0.5, 1.3, 0.6, 1.0, 1.2, 0.9, 1.0},
          594397.44,
          653837.18,
          1.0,
          1.1,
          491918.59,
          983837.18,
          894397.44,
          447198.72}},
        {"173/2000 other pond: freeboard and crown capped, deep outlet, wide spillway, KR3 counted",
         VYHLASKA_173_2000,
         0.0,
         [](TVXDataObject& in) {
             Area(in, "2000");
             in.SetByte("Druh", 1);
             in.SetWord("Stari", 50);
             for (uint16_t i : {0, 4, 12})
                 in.SetBool("Prirazky.%", true, i);
             for (uint16_t i : {1, 7})
                 in.SetBool("Srazky.%", true, i);
             // The freeboard of 3.5 m counts as 2 m, which gives a height of 6 + 2 = 8 m and the
             // unit price of 1100. For this kind KR3 is multiplied in: 7,570,000 * 0.17 * 0.4 *
             // 0.5 = 257,380.
             Dam(in, 1, 50, 8, 3.5, 6);
             in.SetBool("Kbel", true);
             in.SetDouble("Preliv", 2.1);
             in.SetByte("Vyznam rybnika", 2);
             in.SetByte("Zazemneni", 3);
             Correction(in, 10); // no correction before 338/2001
         },
         {3,
          6000,
          6000,
          6600,
          1100,
          7260000,
          210000,
          100000,
          0,
          7570000,
          {0.17, 0.4, 0.5, 0, 0, 0, 0, 0, 0},
          257380,
          257380,
          1.0,
          1.0,
          263380,
          263380,
          263380,
          263380}},
        {"617/2006 large reservoir: land only, no cap without marshes",
         VYHLASKA_617_2006,
         300.0,
         [](TVXDataObject& in) {
             Area(in, "5000");
             in.SetByte("Druh", 2);
             // The dam, outlet and drain are filled in on purpose: for kind 2 they must not reach
             // the price, which is the land alone, 5000 * 12 = 60,000.
             Dam(in, 0, 100, 4, 1, 2);
             in.SetBool("Kbel", true);
             Drain(in, 0, 1, 10);
             Correction(in, 0.05); // within ±0.05 % ignored
         },
         {12,
          60000,
          60000,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          {1.0, 0, 0, 0, 0, 0, 0, 0, 0},
          0,
          0,
          1.0,
          1.0,
          60000,
          60000,
          60000,
          60000}},
        {"325/2002 water area on marshes: capped at 7 Kč/m²",
         VYHLASKA_325_2002,
         500.0,
         [](TVXDataObject& in) {
             Area(in, "1000");
             in.SetByte("Druh", 2);
             // The marsh flag brings in the limit of 7 Kč/m²; the unit price of the 617/2006 row,
             // 12, shows that it does not apply without the flag.
             in.SetBool("Is bazina", true);
         },
         {7,
          7000,
          7000,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          {1.0, 0, 0, 0, 0, 0, 0, 0, 0},
          0,
          0,
          1.0,
          1.0,
          7000,
          7000,
          7000,
          7000}},
        {"3/2008 sunk fish pond: no land, the lowest dam price, an earth drain, Ki of its class",
         VYHLASKA_3_2008,
         500.0,
         [](TVXDataObject& in) {
             // A large area, so that any land price slipping in would show at once; this decree
             // values the pond without its land.
             Area(in, "40000");
             in.SetWord("Stari", 30);
             for (uint16_t i : {0, 15})
                 in.SetBool("Prirazky.%", true, i);
             in.SetBool("Srazky.%", true, 6);
             // The height is just 0.5 + 1 = 1.5 m, so the unit price is raised to its lower limit
             // of 500, and 600 m³ cost 300,000.
             Dam(in, 2, 200, 2, 0.5, 1);
             in.SetDouble("Preliv", 0.5);
             Drain(in, 0, 1.0, 100);
             in.SetByte("Vyznam rybnika", 6);
             in.SetByte("Zazemneni", 1);
             in.SetByte("Zacleneni", 0);
             in.SetByte("Pristupnost", 2);
             in.SetByte("Zabahneni", 2);
             in.SetByte("Kontaminace", 1);
             // The selection that leads to a Ki of 2.031. The structures are multiplied before
             // rounding: 3406.2336 * 2.031 gives 6918.06, whereas the rounded 3406.23 would give
             // 6918.05. Ki stays in the figures without Kp.
             in.SetDword("KP.Sel Ki", 462111010);
         },
         {0,
          0,
          0,
          600,
          500,
          300000,
          0,
          0,
          20000,
          320000,
          {0.44, 1.0, 0.7, 0.6, 0.2, 1.2, 0.8, 0.7, 0.3},
          3406.23,
          6918.06,
          2.031,
          1.0,
          6918.06,
          6918.06,
          6918.06,
          6918.06}},
        {"295/1995 other pond: the dam's sizes left empty price as 0, the outlet alone remains",
         VYHLASKA_295_1995,
         0.0,
         [](TVXDataObject& in) {
             Area(in, "1000");
             in.SetByte("Druh", 1);
             in.SetWord("Stari", 10);
             // NAN is a size left empty. The volume becomes 0 while the unit price still shows the
             // lower limit of 500, and the outlet falls into its lowest band of 60,000. No NaN may
             // reach the total.
             Dam(in, 0, NAN, NAN, NAN, NAN);
             in.SetBool("Kbel", true);
             in.SetByte("Vyznam rybnika", 2);
         },
         {2,
          2000,
          2000,
          0,
          500,
          0,
          60000,
          0,
          0,
          60000,
          {0.8, 0.4, 0.5, 0, 0, 0, 0, 0, 0},
          9600,
          9600,
          1.0,
          1.0,
          11600,
          11600,
          11600,
          11600}},
    };
    for (const PondCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make(c.decree, c.cenaSPoz);
        c.setup(m->Input);
        const Expected& e = c.e;
        // Calc has to run before anything else is compared, since it fills Result, info_ and the
        // price fields of Input read below.
        ExpectAmount(Calc(m), e.price, "price");
        TVXDataObject& out = m->Result;
        ExpectAmount(out.GetDouble("Jed cena pozemku"), e.p, "land unit price");
        ExpectAmount(out.GetDouble("Cena pozemku"), e.L, "land price");
        ExpectAmount(out.GetDouble("UCena pozemku"), e.L2, "land price after Kp");
        ExpectAmount(out.GetDouble("Objem hraze"), e.V, "dam volume");
        ExpectAmount(out.GetDouble("Jed cena hraze"), e.J, "dam unit price");
        ExpectAmount(out.GetDouble("Cena hraze"), e.P1, "dam price");
        ExpectAmount(out.GetDouble("Cena kbel"), e.Po, "outlet");
        ExpectAmount(out.GetDouble("Cena preliv"), e.Ps, "spillway");
        ExpectAmount(out.GetDouble("Cena stok"), e.Stok, "drains");
        // Dam, outlet and spillway without the drains, which enter with the reproduction price:
        // 1,220,000 + 40,000 = 1,260,000 in the first row.
        ExpectAmount(out.GetDouble("Cena staveb"), e.P1 + e.Po + e.Ps, "structures");
        ExpectAmount(out.GetDouble("Reprodukcni cena"), e.R, "reproduction price");
        for (int i = 1; i <= 9; ++i)
            ExpectAmount(out.GetDouble(("KR" + std::to_string(i)).c_str()), e.KR[i - 1],
                         ("KR" + std::to_string(i)).c_str());
        ExpectAmount(out.GetDouble("Upravena cena"), e.U, "adjusted structures");
        ExpectAmount(out.GetDouble("KI"), e.Ki, "Ki");
        ExpectAmount(out.GetDouble("KP"), e.F, "Kp correction");
        // The flags follow the price and not the input switch. The 617/2006 reservoir has its
        // outlet switched on, yet the price is 0 and the flag must be false.
        EXPECT_EQ(out.GetBool("Is kbel"), e.Po != 0);
        EXPECT_EQ(out.GetBool("Is preliv"), e.Ps != 0);
        EXPECT_EQ(out.GetBool("Is KKP"), e.F != 1.0);

        // NCena is the price before Ki, the Kp correction and the share; ZCena and Cena both hold
        // the final one.
        ExpectAmount(m->Input.GetDouble("NCena"), e.N + e.L, "NCena");
        ExpectAmount(m->Input.GetDouble("ZCena"), e.price, "ZCena");
        ExpectAmount(m->Input.GetDouble("Cena"), e.price, "Cena");

        EXPECT_EQ(info_.Flags, CI_FINAL_PRICE);
        ExpectAmount(info_.FinalPrice, e.price, "CC");
        ExpectAmount(info_.PriceNoWear, e.price, "second after share");
        ExpectAmount(info_.ObjectPrice, e.price, "final price");
        // Four different amounts must be kept apart: before and after the share, each with and
        // without the Kp correction. The first row is the one that separates them: 983,837.18,
        // 491,918.59, 894,397.44 and 447,198.72.
        ExpectAmount(info_.PriceBeforeWear, e.beforeShare, "before share");
        ExpectAmount(info_.PriceNoKp, e.noKp, "without Kp, before share");
        ExpectAmount(info_.FinalPriceNoKp, e.noKpShared, "without Kp, after share");
        ExpectAmount(info_.PriceNoWearNoKp, e.noKpShared, "without Kp, second after share");
    }
}

// The state percentage: 2 % a year down to the floor of the decree band, surcharges from the 26th
// year (only the first ten before 338/2001), deductions (only the first six), never below 0.
TEST_F(Rybnik, StateOfTheStructures) {
    // At 26 years the age alone leaves 100 - 52 = 48 %, and surcharge 0 lifts it to 56 %. At 25
    // years the same surcharge is ignored and the result is the plain 50 %.
    const struct {
        VyhlaskaCode decree;
        uint16_t stari;
        std::vector<uint16_t> prirazky, srazky;
        double kr1;
    } cases[] = {
        {VYHLASKA_540_2002, 10, {}, {}, 0.80},
        {VYHLASKA_540_2002, 50, {}, {}, 0.20},
        {VYHLASKA_173_2000, 50, {}, {}, 0.12},
        {VYHLASKA_540_2002, 25, {0}, {}, 0.50},
        {VYHLASKA_540_2002, 26, {0}, {}, 0.56},
        {VYHLASKA_540_2002, 26, {10, 15}, {7}, 0.51},
        {VYHLASKA_173_2000, 26, {0, 10, 15}, {6, 7}, 0.51},
        {VYHLASKA_173_2000, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 0.43},
        // Every deduction on an old pond: 20 - 24 and 12 - 14 stop at 0.
        {VYHLASKA_540_2002, 50, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0.0},
        {VYHLASKA_295_1995, 60, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0.0},
        // The doubled age is taken in 16 bits: 2 * 32800 leaves 64.
        {VYHLASKA_540_2002, 32800, {}, {}, 0.36},
    };
    // Nothing but the age and the two lists is entered. KR1 is computed from these, so the missing
    // area and dam do not disturb it.
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        TVXDataObject& in = m->Input;
        in.SetWord("Stari", c.stari);
        for (uint16_t i : c.prirazky)
            in.SetBool("Prirazky.%", true, i);
        for (uint16_t i : c.srazky)
            in.SetBool("Srazky.%", true, i);
        Calc(m);
        ExpectAmount(m->Result.GetDouble("KR1"), c.kr1, ("age " + std::to_string(c.stari)).c_str());
    }
    // With every deduction the structures are worth nothing, not less.
    TVXMethod* m = Make(VYHLASKA_338_2001, 1000.0);
    TVXDataObject& in = m->Input;
    // Has to follow Make, which clears the flag. 3 % of 650 is 19.50, and 100 m² of it make the
    // 1950.00 expected below.
    review_->ReviewData.SetBool("Is satelit", true); // 650 Kč/m², 3 % far from the built-up part
    Area(in, "100");
    in.SetByte("Druh", 1);
    in.SetWord("Stari", 50);
    for (uint16_t i = 0; i < 8; ++i)
        in.SetBool("Srazky.%", true, i);
    // Gives the structures a real reproduction price, so the 0 expected for them comes from KR1
    // and not from a missing dam.
    Dam(in, 0, 100, 4, 1, 2);
    ExpectAmount(Calc(m), 1950.0, "land only");
    ExpectAmount(m->Result.GetDouble("Jed cena pozemku"), 19.5, "satellite unit price");
    ExpectAmount(m->Result.GetDouble("Upravena cena"), 0.0, "structures");
}

// Outlet by the water depth, spillway by its width, dam unit price within 500 and 1200 Kč/m³.
TEST_F(Rybnik, OutletSpillwayAndDamPrice) {
    // The dam's unit price fits 300 + 100 * H: 600 at 3 m, 700 at 4 m and 1000 at 7 m. At 10 m the
    // 1300 is cut to 1200, and at 1.5 m the 450 is raised to 500. A spillway of 0.6 is still free
    // and 0.61 costs 80,000. Without an outlet the depth adds nothing.
    const struct {
        bool kbel;
        double depth, preliv;
        double Po, Ps, J;
    } cases[] = {
        // H is the depth plus a freeboard of 1 m.
        {true, 2.0, 0.6, 60000, 0, 600},       {true, 3.0, 0.61, 90000, 80000, 700},
        {true, 6.0, 1.6, 210000, 80000, 1000}, {false, 6.0, 2.1, 0, 100000, 1000},
        {false, 9.0, NAN, 0, 0, 1200},         {true, 0.5, 0.0, 60000, 0, 500},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(VYHLASKA_540_2002);
        TVXDataObject& in = m->Input;
        // Kind 1 has structures to price, whereas kind 2 would leave these amounts at 0.
        in.SetByte("Druh", 1);
        Dam(in, 0, 10, 3, 1, c.depth);
        in.SetBool("Kbel", c.kbel);
        in.SetDouble("Preliv", c.preliv);
        Calc(m);
        const std::string what = "depth " + std::to_string(c.depth) + " spillway " + std::to_string(c.preliv);
        ExpectAmount(m->Result.GetDouble("Cena kbel"), c.Po, what.c_str());
        ExpectAmount(m->Result.GetDouble("Cena preliv"), c.Ps, what.c_str());
        ExpectAmount(m->Result.GetDouble("Jed cena hraze"), c.J, what.c_str());
    }
}

// Prices single drains without a pond around them, so the record classes are registered here
// directly.
TEST_F(Rybnik, DrainPrices) {
    RegisterPondRecordClasses();
    // Type 0 costs 200 up to a width of 1.00 and 400 above it. The other type costs five times its
    // width: 150 gives 750, and 0.333 of length makes 249.75. An unknown type 7 follows the second
    // rule. An empty width clears the unit price, while an empty length clears just the price.
    const struct {
        uint8_t typ;
        double width, length, unit, price;
    } cases[] = {
        {0, 1.00, 10, 200, 2000}, {0, 1.02, 10, 400, 4000},    {0, 0.5, 3.333, 200, 666.6},
        {0, 2.0, 1.5, 400, 600},  {1, 400, 12.5, 2000, 25000}, {1, 150, 0.333, 750, 249.75},
        {0, NAN, 10, 0, 0},       {1, 300, NAN, 1500, 0},      {7, 200, 1, 1000, 1000},
    };
    for (const auto& c : cases) {
        TVXDataClassObject drain(DC_STOKA());
        drain.SetByte("Typ", c.typ);
        drain.SetDouble("Sirka", c.width);
        drain.SetDouble("Delka", c.length);
        const std::string what = std::to_string(c.typ) + " " + std::to_string(c.width);
        ExpectAmount(CalcStoka(&drain), c.price, what.c_str());
        // The function returns the price and also stores it with the unit price in the row, so
        // both places are compared.
        ExpectAmount(drain.GetDouble("Cena"), c.price, what.c_str());
        ExpectAmount(drain.GetDouble("Jedn cena"), c.unit, what.c_str());
    }
}

// A correction of Kp from 338/2001 only, clamped to the decree's limit, ignored within ±0.05 %.
TEST_F(Rybnik, KpCorrection) {
    // 30 % is held at the upper limit, factor 1.1, and -40 % at the lower one, 0.85. A value of
    // -0.05 is still ignored and 0.06 counts as 1.0006. An empty correction leaves the factor at
    // 1.
    const struct {
        VyhlaskaCode decree;
        double correction;
        double F;
    } cases[] = {
        {VYHLASKA_540_2002, 10, 1.1},  {VYHLASKA_540_2002, -0.05, 1.0}, {VYHLASKA_540_2002, 0.06, 1.0006},
        {VYHLASKA_338_2001, 30, 1.1},  {VYHLASKA_540_2002, -40, 0.85},  {VYHLASKA_127_1999, 10, 1.0},
        {VYHLASKA_540_2002, NAN, 1.0},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree, 1000.0);
        TVXDataObject& in = m->Input;
        Area(in, "1000");
        // Kind 2 has no structures, so the price is the land price times the factor and nothing
        // else can hide an error in it.
        in.SetByte("Druh", 2);
        Correction(in, c.correction);
        const double price = Calc(m);
        const std::string what = std::to_string(int(c.decree)) + ": " + std::to_string(c.correction);
        ExpectAmount(m->Result.GetDouble("KP"), c.F, what.c_str());
        EXPECT_EQ(m->Result.GetBool("Is KKP"), c.F != 1.0) << what;
        // Rounds halves up to the haléř, from the land price reported before the correction.
        ExpectAmount(price, std::floor(m->Result.GetDouble("Cena pozemku") * c.F / 0.01 + 0.5) * 0.01,
                     what.c_str());
    }
}

// The paragraph and the flags the report prints, by decree and kind.
TEST_F(Rybnik, ParagraphAndFlags) {
    // Indexed by the decree code minus one, so the order of the entries is that of the codes 1 to
    // 13.
    const uint8_t paragraphs[] = {28, 28, 28, 27, 27, 27, 27, 32, 32, 32, 32, 32, 14};
    for (uint8_t d = 1; d <= 13; ++d) {
        EXPECT_EQ(RybnikParagraf(d), paragraphs[d - 1]) << int(d);
        // The bank flag is a bit added to the decree code and must be masked out before the
        // paragraph is looked up.
        EXPECT_EQ(RybnikParagraf(d | VYHLASKA_BANK_FLAG), paragraphs[d - 1]) << int(d);
    }
    EXPECT_EQ(RybnikParagraf(VYHLASKA_NOT_SET), 14);

    // Kind 0 is both a fish pond and a reservoir, kind 1 a reservoir only, kind 2 neither. The
    // land flag depends on the decree as well: it is false for both kinds tried under 3/2008. The
    // paragraph of the Kp correction changes between decrees even where the annex numbers stay the
    // same.
    const struct {
        VyhlaskaCode decree;
        uint8_t druh;
        bool rybnik, nadrz, pozemek, kp, kpPoz, is540;
        int pkp, pki;
        const char* parKkp;
    } cases[] = {
        {VYHLASKA_295_1995, 0, true, true, true, false, false, false, 33, 32, "§ 41a odst. 7"},
        {VYHLASKA_279_1997, 1, false, true, true, true, true, false, 33, 32, "§ 41a odst. 7"},
        {VYHLASKA_325_2002, 0, true, true, true, true, true, false, 33, 32, "§ 41a odst. 7"},
        {VYHLASKA_325_2002, 2, false, false, true, false, false, false, 33, 32, "§ 41a odst. 7"},
        {VYHLASKA_540_2002, 1, false, true, true, true, false, true, 36, 35, "§ 47 odst. 7"},
        {VYHLASKA_617_2006, 0, true, true, true, true, false, true, 36, 35, "§ 47 odst. 11"},
        {VYHLASKA_3_2008, 0, true, true, false, true, false, true, 39, 38, "§ 44 odst. 11"},
        {VYHLASKA_3_2008, 2, false, false, false, false, false, true, 39, 38, "§ 44 odst. 11"},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree, 100.0);
        m->Input.SetByte("Druh", c.druh);
        Calc(m);
        TVXDataObject& out = m->Result;
        const std::string what = std::to_string(int(c.decree)) + "/" + std::to_string(c.druh);
        EXPECT_EQ(out.GetByte("Paragraf"), RybnikParagraf(c.decree)) << what;
        EXPECT_EQ(out.GetBool("Is rybnik"), c.rybnik) << what;
        EXPECT_EQ(out.GetBool("Is nadrz"), c.nadrz) << what;
        EXPECT_EQ(out.GetBool("Is pozemek"), c.pozemek) << what;
        EXPECT_EQ(out.GetBool("Is KP"), c.kp) << what;
        // Ki is reported under the same condition as Kp, hence one expected column for both.
        EXPECT_EQ(out.GetBool("Is KI"), c.kp) << what;
        EXPECT_EQ(out.GetBool("Is KP poz"), c.kpPoz) << what;
        EXPECT_EQ(out.GetBool("Is 540"), c.is540) << what;
        EXPECT_EQ(out.GetByte("PKP"), c.pkp) << what;
        EXPECT_EQ(out.GetByte("PKI"), c.pki) << what;
        EXPECT_EQ(VXToUtf8(out.GetString("Par KKP")), c.parKkp) << what;
        // The caption comes from the table the form offers, so the report and the choice list
        // cannot drift apart unnoticed.
        EXPECT_EQ(VXToUtf8(out.GetString("Typ plochy nazev")),
                  VXToUtf8(TVXString(FindSelItem(c.druh, RybnikDruhItems())->caption)))
            << what;
        EXPECT_FALSE(out.GetBool("USED VPODIL")) << what;
    }
}

// Stored choices beyond their tables price and check as the first row of each table.
TEST_F(Rybnik, ChoicesOutsideTheirTablesCountAsTheFirstRow) {
    // Fills in all that the check asks of a fish pond, so that later the one value cleared on
    // purpose is the only finding.
    auto pond = [](TVXDataObject& in) {
        Area(in, "20000");
        in.SetWord("Stari", 20);
        Dam(in, 0, 120, 4, 1, 2.5);
        in.SetDouble("Zasobeni vodou", 100);
    };
    const char* const choices[] = {"Druh",      "Typ hraze",   "Vyznam rybnika", "Prutok",     "Zazemneni",
                                   "Zacleneni", "Pristupnost", "Zabahneni",      "Kontaminace"};
    // One decree from each side of the change in the importance table, since an outside value has
    // to be handled in both.
    for (VyhlaskaCode d : {VYHLASKA_173_2000, VYHLASKA_617_2006}) {
        TVXMethod* first = Make(d, 200.0);
        pond(first->Input);
        for (const char* c : choices)
            first->Input.SetByte(c, 0);
        const double expected = Calc(first);
        // Copied before the next Make sets up another appraisal, so the comparison does not depend
        // on the first method's Result.
        TVXDataClassObject expectedResult(first->Result);

        TVXMethod* m = Make(d, 200.0);
        pond(m->Input);
        // No table tested here has a row with code 9, so each choice has to fall back.
        for (const char* c : choices)
            m->Input.SetByte(c, 9);
        // An importance of the later decrees kept after a switch to an earlier one.
        if (d == VYHLASKA_173_2000) m->Input.SetByte("Vyznam rybnika", 5);
        ExpectAmount(Calc(m), expected, "price");
        // The coefficients are compared one by one, because two wrong ones could cancel out in the
        // price.
        for (int i = 1; i <= 9; ++i) {
            const std::string kr = "KR" + std::to_string(i);
            ExpectAmount(m->Result.GetDouble(kr.c_str()), expectedResult.GetDouble(kr.c_str()), kr.c_str());
        }
        EXPECT_TRUE(m->Result.GetBool("Hraz udolni"));
        EXPECT_TRUE(m->Result.GetBool("Is rybnik"));
        EXPECT_EQ(VXToUtf8(m->Result.GetString("Typ hraze nazev")), "údolního typu");

        // The supply is asked of fish ponds alone. Finding it missing shows that the check, like
        // the calculation, takes kind 9 for kind 0.
        m->Input.SetDouble("Zasobeni vodou", NAN);
        TVXConsistList list;
        CheckRybnik(m, list);
        EXPECT_EQ(FindingLines(list),
                  std::vector<std::string>{"Zasobeni vodou: Chybí vyplněna položka zásobení rybníka vodou."});
    }
}

// The findings in their order; kind 2 stops after the area, kind 1 after the drains, the share is
// checked for fish ponds only.
TEST_F(Rybnik, CheckFindings) {
    // The three drain lines come from two rows: the first lacks width and length, the second just
    // its length. The first nine entries are what kind 1 can report; the supply and the share
    // follow after them.
    const std::vector<std::string> all = {
        "Rozloha: Chybí vyplněna rozloha rybníka.",
        "Stari: Chybí vyplněno stáří rybníka.",
        "Delka hraze: Chybí vyplněna délka hráze.",
        "Sirka koruny: Chybí vyplněna šířka koruny hráze.",
        "Hloubka vody: Chybí vyplněna hloubka vody u výpusťního zařízení.",
        "Vyska hraze: Chybí vyplněna výška hráze.",
        "Sirka: Chybí vyplněna šířka stoky.",
        "Delka: Chybí vyplněna délka stoky.",
        "Delka: Chybí vyplněna délka stoky.",
        "Zasobeni vodou: Chybí vyplněna položka zásobení rybníka vodou.",
        "Podil 1: Vlastnický podíl musí být menší než 1.",
    };
    // Mixes NAN and 0 because both mean a missing size. An age of 65535 is the empty value of the
    // word field, and a share of 3/2 breaks the rule that it must be below 1.
    auto empty = [](TVXDataObject& in) {
        in.SetWord("Stari", 65535);
        Dam(in, 0, NAN, 0, NAN, 0);
        Drain(in, 0, 0, NAN);
        Drain(in, 1, 300, 0);
        Share(in, 3, 2);
    };
    const struct {
        const char* name;
        uint8_t druh;
        Fill setup;
        std::vector<std::string> findings;
    } cases[] = {
        {"fish pond, nothing given", 0, empty, all},
        {"other pond stops after the drains", 1, empty, {all.begin(), all.begin() + 9}},
        {"large reservoir stops after the area", 2, empty, {all[0]}},
        {"fish pond complete",
         0,
         [](TVXDataObject& in) {
             Area(in, "12*50");
             // An age of 0 is a valid entry, a new pond, and must not be mistaken for a missing
             // one.
             in.SetWord("Stari", 0);
             Dam(in, 0, 10, 3, 1, 2);
             Drain(in, 0, 1, 5);
             in.SetDouble("Zasobeni vodou", 1);
             Share(in, 1, 2);
         },
         {}},
        {"an area of 0", 2, [](TVXDataObject& in) { Area(in, "0"); }, {all[0]}},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(VYHLASKA_540_2002);
        m->Input.SetByte("Druh", c.druh);
        c.setup(m->Input);
        TVXConsistList list;
        // The return value is false with findings and without them, so callers have to look at the
        // list to learn whether something was found.
        EXPECT_FALSE(CheckRybnik(m, list));
        EXPECT_EQ(FindingLines(list), c.findings) << c.name;
        for (const Finding& f : Findings(list))
            EXPECT_EQ(std::get<0>(f), citError) << c.name;
    }
}

// The general methodology names no decree: the pond is valued by the rules of 3/2008, while Kp, Ki
// and their annexes are those the method's own descriptor gives.
TEST_F(Rybnik, GeneralMethodologyFollowsTheNewestDecree) {
    // No decree is set, so each branch on the decree code has to treat this value as the newest
    // one and not as a number below the oldest.
    TVXMethod* m = Make(VYHLASKA_NOT_SET, 500.0);
    TVXDataObject& in = m->Input;
    Area(in, "1000");
    in.SetByte("Druh", 1);
    Dam(in, 0, 100, 4, 1, 2);
    in.SetByte("Vyznam rybnika", 6);
    Calc(m);
    TVXDataObject& out = m->Result;
    EXPECT_EQ(out.GetByte("Paragraf"), 14);
    EXPECT_FALSE(out.GetBool("Is pozemek"));
    EXPECT_TRUE(out.GetBool("Is 540"));
    ExpectAmount(out.GetDouble("Cena pozemku"), 0.0, "no land");
    ExpectAmount(out.GetDouble("KR1"), 1.0, "state of a new pond");
    ExpectAmount(out.GetDouble("KR2"), 1.0, "importance 6 of the later table");
    EXPECT_FALSE(out.GetBool("Is KR3"));
    // The annex number is compared with what KpPriloha returns for the same code, not with the
    // number expected under 3/2008.
    EXPECT_EQ(out.GetByte("PKP"), KpPriloha(VYHLASKA_NOT_SET));
    // The dam alone, at KR1 and KR2 1.0 without KR3, times Ki.
    ExpectAmount(m->Input.GetDouble("NCena"), 1080000.0, "before Ki");
    // Ki is read from the result instead of being written down here, so the test checks how it is
    // applied: multiplied once and rounded to the haléř.
    ExpectAmount(m->Input.GetDouble("Cena"), std::floor(1080000.0 * out.GetDouble("KI") / 0.01 + 0.5) * 0.01,
                 "price");
}

// A pond stored with its method and read back prices the same, and the price record shows it.
TEST_F(Rybnik, ReadBackPricesTheSame) {
    // Both drain types, a surcharge, a deduction, a correction and a share are set, so a field
    // lost in storing is likely to change the price.
    TVXMethod* m = Make(VYHLASKA_640_2004, 400.0, "TstRybnikStored");
    TVXDataObject& in = m->Input;
    Area(in, "7500");
    in.SetWord("Stari", 28);
    in.SetBool("Prirazky.%", true, 13);
    in.SetBool("Srazky.%", true, 2);
    Dam(in, 1, 80, 5, 1.5, 2.2);
    in.SetBool("Kbel", true);
    in.SetDouble("Preliv", 1.8);
    Drain(in, 0, 1.5, 20);
    Drain(in, 1, 250, 8);
    in.SetByte("Vyznam rybnika", 5);
    in.SetDouble("Zasobeni vodou", 40);
    in.SetByte("Zazemneni", 2);
    Correction(in, 7);
    Share(in, 2, 3);
    // The price is taken before writing, as the figure the copy has to reproduce.
    const double price = Calc(m);
    ASSERT_GT(price, 0.0);

    TMemoryStream file;
    m->Write(&file);
    TMemoryStream stream = testutils::StreamOf(testutils::Bytes(file));
    TVXMethod back(object_.get());
    back.Read(&stream);
    // The copy is linked to the review data by hand before calculating, since the base price of
    // the land is read from there.
    back.Review = review_.get();
    EXPECT_EQ(back.Variant, m->Variant);
    EXPECT_EQ(back.Input.GetList("Stoky")->Count(), 2u);
    CalcInfo info;
    // Compared exactly and not within a tolerance: the same inputs must lead to the same double.
    EXPECT_EQ(back.Calculate(&info), price);
    EXPECT_EQ(info.Flags, CI_FINAL_PRICE);
    EXPECT_EQ(info.FinalPrice, price); // the status bar's "CC = "
    // The share is 2/3, so the price before it is the final one times 1.5.
    ExpectAmount(info.PriceBeforeWear, std::floor(price * 1.5 / 0.01 + 0.5) * 0.01, "before the share");
}

TEST_F(Rybnik, ChoiceTables) {
    // Walks a table up to its SEL_END row, which is not counted. A null table gives an empty list
    // instead of a crash.
    auto codes = [](const SelItem* t) {
        std::vector<int32_t> v;
        for (; t && t->value != SEL_END; ++t)
            v.push_back(t->value);
        return v;
    };
    EXPECT_EQ(codes(RybnikVyznamItems(VYHLASKA_173_2000)), (std::vector<int32_t>{0, 1, 2, 3}));
    // The order matters as well as the content, since it is the order of the choices: the later
    // decrees put 6 and 5 ahead of the codes they share with the earlier table.
    EXPECT_EQ(codes(RybnikVyznamItems(VYHLASKA_338_2001)), (std::vector<int32_t>{6, 5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(codes(RybnikVyznamItems(VYHLASKA_NOT_SET)), (std::vector<int32_t>{6, 5, 0, 1, 2, 3, 4}));
    EXPECT_STREQ(FindSelItem(5, RybnikVyznamItems(VYHLASKA_3_2008))->shortText,
                 Utf8ToVX("rybník s těžbou na udici").c_str());
    // Row counts without the end mark. A row added to one of these tables needs a matching
    // coefficient or price, and this test is the reminder.
    const struct {
        const SelItem* table;
        size_t rows;
    } sizes[] = {{RybnikDruhItems(), 3},        {StokaTypItems(), 2},        {RybnikTypHrazeItems(), 3},
                 {RybnikPrutokItems(), 2},      {RybnikZazemneniItems(), 4}, {RybnikZacleneniItems(), 3},
                 {RybnikPristupnostItems(), 3}, {RybnikZabahneniItems(), 3}, {RybnikKontaminaceItems(), 2}};
    for (const auto& s : sizes)
        EXPECT_EQ(codes(s.table).size(), s.rows);
}

// The kind is completed at registration, and the frame comes only through the widget layer's hook.
TEST_F(Rybnik, RegisteredKind) {
    // Takes the variant from the catalogue itself, so the assertions see what registration filled
    // in and not a copy.
    TVXMVariant* v = CatalogueVariant(*KnownVariantFacts("Rybnik"));
    EXPECT_FALSE(IsDeclaredVariant(v));
    EXPECT_EQ(v->Check, &CheckRybnik);
    EXPECT_EQ(v->Compute, &CalcRybnik);
    EXPECT_EQ(v->CreateFrame, &CreateRybnikFrame);
    EXPECT_EQ(v->Convert, nullptr);
    EXPECT_EQ(v->InputClass, DC_RYBNIK());
    EXPECT_EQ(v->ResultClass, DC_RYBNIK_V());

    TVXMethod* m = Make(VYHLASKA_617_2006 | VYHLASKA_BANK_FLAG);
    // Without a hook there is no frame, and the call returns null instead of failing.
    EXPECT_EQ(CreateRybnikFrame(m, nullptr), nullptr);
    // Static so that the lambda can write to it without a capture.
    static VyhlaskaCode seen = 0;
    RybnikFrameHook() = [](TVXMethod*, TVXForm*, VyhlaskaCode decree) -> TVXFrame* {
        // The decree must arrive with its bank flag still set, unlike in the paragraph lookup,
        // where the flag makes no difference.
        seen = decree;
        return nullptr;
    };
    CreateRybnikFrame(m, nullptr);
    // Takes the hook out again, so that later tests do not run into this lambda.
    RybnikFrameHook() = nullptr;
    EXPECT_EQ(seen, VYHLASKA_617_2006 | VYHLASKA_BANK_FLAG);

    // Unregistering turns the variant back into a declared one under the same pointer. Registering
    // again is part of the test and also restores the kind for the tests that follow.
    UnregisterRybnik();
    EXPECT_TRUE(IsDeclaredVariant(v));
    RegisterRybnik();
    EXPECT_FALSE(IsDeclaredVariant(v));
}

} // namespace
