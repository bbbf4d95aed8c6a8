// Wells, cemetery structures and multi-part buildings by decree: worked examples to the haléř, the
// check findings, the part descriptors, and the input records read back from the record stream.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "Ki.h"
#include "KindValuationFixture.h"
#include "Kp.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "StructureRecords.h"
#include "Structures.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"
#include "Wear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class Structures : public KindValuationTest {
protected:
    // MultiStavba inherits this set-up, and GoogleTest runs it for each of the two suites. The
    // registrations must therefore bear being repeated within one process, also after FreeOptions
    // has run.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterStructureKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // One object of the kind under the decree, in an appraisal with K5 1.05.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree) {
        NewAppraisal(decree, "TstStructure");
        SetTerritory(1.05);
        // An arbitrary mark: the multi-part test looks for the same 7 in a part to see that the
        // building passed its index on.
        object_->Data.SetDword("Part index", 7);
        return NewMethod(kind);
    }

    // A numerator of 0 switches the share off, so the full price counts; 1 and 2 give half of it.
    static void Share(TVXDataObject& in, uint32_t a, uint32_t b) {
        in.SetBool("VPodil.Is vpodil", a != 0);
        in.SetDword("VPodil.Podil 1", a);
        in.SetDword("VPodil.Podil 2", b);
    }
};

// Type 0 is a dug well, 1 drilled, 2 driven and 3 combined. The profile is in millimetres and the
// depths in metres; kop is the dug part of a combined well. The defaults describe a well without
// pumps that serves permanently.
struct Well {
    uint8_t typ;
    uint16_t prumer;
    double hloubka, kop = 0.0;
    uint8_t el = 0, man = 0;
    bool slouzi = true;
};

// Writes each of the well's fields, defaults included, so nothing entered earlier in them survives
// a second call.
void FillWell(TVXDataObject& in, const Well& w) {
    in.SetByte("Typ", w.typ);
    in.SetWord("Prumer", w.prumer);
    in.SetDouble("Hloubka", w.hloubka);
    in.SetDouble("Hloubka kop", w.kop);
    in.SetByte("El pumpa", w.el);
    in.SetByte("Man pumpa", w.man);
    in.SetBool("Slouzi trvale", w.slouzi);
}

// Under 178/1994 no coefficient applies: the price is the base price, worn and shared as the row says.
TEST_F(Structures, WellsArePricedByTypeDepthAndProfile) {
    // The base is the price before wear, share and the reduction for a dry well; price is what
    // remains after them. bandPrice and bandDepth belong to the deepest band the dug part reaches,
    // drilled and drilledLength to the drilled part. buzOp is the depth that was priced, which for
    // a combined well beyond 500 mm is the dug part alone.
    struct Case {
        const char* name;
        Well well;
        double base, price;
        double bandPrice, bandDepth, drilled, drilledLength, buzOp;
        bool five, ten, dug, drilledPart;
        uint16_t lived = 0;
        uint32_t share1 = 0, share2 = 0;
    };
    // Dug metres are priced in bands: 12 m cost 9750 for the first five, 5 x 3810 = 19050 up to
    // ten and 2 x 5200 = 10400 beyond, 39200 in all. Drilled metres share one rate that depends on
    // the total depth and the profile: at 120 mm, 22 m cost 22 x 1210 = 26620, but 30 m cost 30 x
    // 1640 = 49200. The combined 250 mm well adds both ways: 6 m dug for 13560 and 9 x 1790 =
    // 16110 drilled, 29670 together.
    const Case cases[] = {
        {"new well", {0, 0, 0.0}, 0, 0, 0, 0, 0, 0, 0, false, false, true, false},
        {"dug 5 m", {0, 0, 5.0}, 9750, 9750, 9750, 5, 0, 0, 5, false, false, true, false},
        {"dug 12 m, worn 20 %, half",
         {0, 0, 12.0},
         39200,
         15680,
         10400,
         2,
         0,
         0,
         12,
         true,
         true,
         true,
         false,
         20,
         1,
         2},
        {"drilled 120 mm 30 m", {1, 120, 30.0}, 49200, 49200, 0, 0, 49200, 30, 30, false, false, false, true},
        {"drilled 120 mm 22 m", {1, 120, 22.0}, 26620, 26620, 0, 0, 26620, 22, 22, false, false, false, true},
        {"drilled 200 mm 22 m", {1, 200, 22.0}, 52360, 52360, 0, 0, 52360, 22, 22, false, false, false, true},
        {"combined 250 mm, 6 of 15 m",
         {3, 250, 15.0, 6.0},
         29670,
         29670,
         3810,
         1,
         16110,
         9,
         15,
         true,
         false,
         true,
         true},
        // Beyond 500 mm a drilled well is dug over its whole depth, a combined one over its dug part.
        {"drilled 600 mm 8 m", {1, 600, 8.0}, 21180, 21180, 11430, 3, 0, 0, 8, true, false, true, true},
        {"combined 600 mm, 6 of 15 m",
         {3, 600, 15.0, 6.0},
         13560,
         13560,
         3810,
         1,
         0,
         0,
         6,
         true,
         false,
         true,
         true},
        {"driven, profile ignored",
         {2, 600, 12.0},
         14520,
         14520,
         0,
         0,
         14520,
         12,
         12,
         false,
         false,
         false,
         true},
        {"dry dug well keeps 20 %",
         {0, 0, 5.0, 0, 0, 0, false},
         9750,
         1950,
         9750,
         5,
         0,
         0,
         5,
         false,
         false,
         true,
         false},
        {"dry drilled well is worth nothing",
         {1, 120, 30.0, 0, 0, 0, false},
         49200,
         0,
         0,
         0,
         49200,
         30,
         30,
         false,
         false,
         false,
         true},
        {"dug 8 m, two electric pumps",
         {0, 0, 8.0, 0, 2},
         42740,
         42740,
         11430,
         3,
         0,
         0,
         8,
         true,
         false,
         true,
         false},
        // A depth not given counts 0 rather than making the price NaN.
        {"depth not given", {0, 0, std::nan("")}, 0, 0, 0, 0, 0, 0, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make("Studna", VYHLASKA_178_1994);
        FillWell(m->Input, c.well);
        // Lived years become percent here: 20 takes 39200 down to 31360, and the half share then
        // gives 15680. With 0 years the price stays whole.
        Wear(m->Input, c.lived);
        Share(m->Input, c.share1, c.share2);
        CalcInfo ci;
        // All bits are set beforehand, so the exact comparison below fails if the computation only
        // adds its flags instead of replacing the old ones.
        ci.Flags = ~0ull;
        const double price = ComputeStudna(m, &ci, &result_);
        ExpectAmount(price, c.price, "price");
        ExpectAmount(m->Input.GetDouble("Cena"), c.price, "Cena");
        ExpectAmount(ci.BasePrice, c.base, "base");
        ExpectAmount(ci.FinalPrice, c.price, "final");
        // CI_WEAR is expected in every row, even where no years were lived and wear takes nothing
        // off. No coefficient flag may appear under this decree.
        EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_WEAR | CI_FINAL_PRICE);
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("ZAKLADNI CENA"), c.base, "ZAKLADNI CENA");
        ExpectAmount(r.GetDouble("ZBYT CENA"), c.bandPrice, "ZBYT CENA");
        ExpectAmount(r.GetDouble("ZBYT HLOUBKA"), c.bandDepth, "ZBYT HLOUBKA");
        ExpectAmount(r.GetDouble("VRT CENA"), c.drilled, "VRT CENA");
        ExpectAmount(r.GetDouble("VRT HLOUBKA"), c.drilledLength, "VRT HLOUBKA");
        ExpectAmount(r.GetDouble("BUZ_OP"), c.buzOp, "BUZ_OP");
        EXPECT_EQ(r.GetBool("IS GREAT FIVE"), c.five);
        EXPECT_EQ(r.GetBool("IS GREAT TEN"), c.ten);
        EXPECT_EQ(r.GetBool("IS KOPANA"), c.dug);
        EXPECT_EQ(r.GetBool("IS VRTANA"), c.drilledPart);
        // A dry well still reports its full base price; the reduction shows in the final price
        // only. A dug one keeps 9750 x 0.2 = 1950, a drilled one 0.
        EXPECT_EQ(r.GetBool("IS SUCHA"), !c.well.slouzi);
        EXPECT_EQ(r.GetBool("USED VPODIL"), c.share1 != 0);
        EXPECT_FALSE(r.GetBool("IS KOEF"));
        EXPECT_FALSE(r.GetBool("IS KI"));
        EXPECT_FALSE(r.GetBool("IS KP"));
        EXPECT_EQ(r.GetByte("PARAGRAF"), 10);
        // The full price of the metres between five and ten, 5 x 3810. It is reported for every
        // well, also for one that does not reach that band.
        ExpectAmount(r.GetDouble("KONST C10"), 19050, "KONST C10");
    }

    // The pumps and the type caption of the last well.
    TVXMethod* m = Make("Studna", VYHLASKA_178_1994);
    FillWell(m->Input, {3, 250, 15.0, 6.0, 1, 2});
    // CalcInfo may be null; the details are then read from the result record alone.
    ComputeStudna(m, nullptr, &result_);
    // Profile class 2, depth class 1 (15 m): hand pump 2410, electric 12720.
    ExpectAmount(result_.GetDouble("JCMP"), 2410, "JCMP");
    ExpectAmount(result_.GetDouble("MAN PUMPA CENA"), 4820, "MAN PUMPA CENA");
    ExpectAmount(result_.GetDouble("EL PUMPA CENA"), 12720, "EL PUMPA CENA");
    // Pumps belong to the base price, so coefficients and wear act on them too: 29670 + 2 x 2410 +
    // 12720 = 47210.
    ExpectAmount(result_.GetDouble("ZAKLADNI CENA"), 29670 + 4820 + 12720, "base with pumps");
    EXPECT_EQ(VXToUtf8(result_.GetString("NAZEV TYPU STUDNY")), "Kombinovaná");
    EXPECT_TRUE(result_.GetBool("IS KOMBINOVANA"));
}

// Coefficients by decree, the pumps and the drilled part worn apart, and the savings bank.
TEST_F(Structures, WellCoefficientsAndSeparateWear) {
    // 295/1995: K5 only. Dug 8 m with two electric pumps: 42 740 x 1.05 = 44 877; pumps 21 560 x 1.05
    // = 22 638 worn 50 % apart; the rest 22 239 worn 20 % = 17 791.20; + 11 319 = 29 110.20.
    TVXMethod* m = Make("Studna", VYHLASKA_295_1995);
    FillWell(m->Input, {0, 0, 8.0, 0, 2});
    Wear(m->Input, 20);
    // The flag makes the pumps wear at their own percentage. They are taken out of the adjusted
    // price first, so that the general 20 % does not hit them a second time.
    m->Input.SetBool("Is opotrebeni pumpy", true);
    m->Input.SetDouble("Opotrebeni pump", 50.0);
    CalcInfo ci;
    ExpectAmount(ComputeStudna(m, &ci, &result_), 29110.20, "pumps apart");
    EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_K5 | CI_WEAR | CI_FINAL_PRICE);
    ExpectAmount(ci.K5, 1.05, "K5");
    // Taken before either kind of wear and with the pumps still in it.
    ExpectAmount(ci.AdjustedPrice, 44877, "adjusted");
    ExpectAmount(result_.GetDouble("PUMPY CENA"), 22638, "PUMPY CENA");
    ExpectAmount(result_.GetDouble("OPOTREBENI PUMP CENA"), 11319, "pump wear");
    // What is left for the general wear once the pumps are out: 44877 - 22638.
    ExpectAmount(result_.GetDouble("V CENA"), 22239, "V CENA");
    EXPECT_TRUE(result_.GetBool("IS SPECIAL OPOTREBENI"));
    EXPECT_TRUE(result_.GetBool("IS KOEF"));
    EXPECT_FALSE(result_.GetBool("IS KI"));
    EXPECT_EQ(result_.GetByte("PARAGRAF"), 10);

    // The drilled part of a combined well worn 10 % apart: 29 670 x 1.05 = 31 153.50; drilled part
    // 16 110 x 1.05 = 16 915.50 less 1 691.55; the rest 14 238 worn 20 % = 11 390.40; sum 26 614.35.
    m = Make("Studna", VYHLASKA_295_1995);
    FillWell(m->Input, {3, 250, 15.0, 6.0});
    Wear(m->Input, 20);
    // The same separation for the drilled part of a combined well: its wear replaces the general
    // one for that part and is not added to it.
    m->Input.SetBool("Is opotrebeni kombi", true);
    m->Input.SetDouble("Opotrebeni kombi", 10.0);
    ExpectAmount(ComputeStudna(m, &ci, &result_), 26614.35, "drilled part apart");
    ExpectAmount(result_.GetDouble("VRT CENA UPR"), 16915.5, "VRT CENA UPR");
    ExpectAmount(result_.GetDouble("OPOTREBENI KOMBI CENA"), 1691.55, "its wear");

    // From 279/1997 Ki and Kp: dug 12 m, 39 200 x 1.05 x Ki x Kp, worn 20 %.
    for (VyhlaskaCode decree : {VYHLASKA_279_1997, VYHLASKA_540_2002, VYHLASKA_3_2008}) {
        SCOPED_TRACE(int(decree));
        m = Make("Studna", decree);
        FillWell(m->Input, {0, 0, 12.0});
        Wear(m->Input, 20);
        // The expected coefficients come from the same library functions that the computation can
        // use, as their values depend on data tables. The test therefore checks how they are
        // multiplied and rounded, not the table values themselves.
        const double ki = GetKi(m, 10, 0, 0);
        double okp = 1.0;
        uint8_t flag = 0;
        const double kp = ComputeKp(m, okp, flag, nullptr);
        // Rounded once after all coefficients and again after wear. Keeping the two steps apart
        // matters, because a single rounding at the end can differ by a haléř.
        const double u = Cents(39200 * 1.05 * ki * kp);
        ExpectAmount(ComputeStudna(m, &ci, &result_), Cents(u * 0.8), "price");
        EXPECT_EQ(ci.Flags,
                  CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_K5 | CI_KI | CI_KP | CI_WEAR | CI_FINAL_PRICE);
        ExpectAmount(ci.PriceNoKp, Cents(39200 * 1.05 * ki), "without Kp");
        // Derived by dividing the rounded final price by Kp. It is not worn separately from the
        // price without Kp, so the two ways may differ in the last digits.
        ExpectAmount(ci.FinalPriceNoKp, Cents(u * 0.8) / kp, "final without Kp");
        ExpectAmount(result_.GetDouble("KP"), kp, "KP");
        EXPECT_TRUE(result_.GetBool("IS KP"));
        EXPECT_TRUE(result_.GetBool("IS KI"));
        EXPECT_EQ(result_.GetByte("PARAGRAF"), 9);
    }

    // The savings bank: K5 and the outside Ki, no Kp.
    m = Make("Studna", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    FillWell(m->Input, {0, 0, 12.0});
    // The bank variant is compared with LookupKi, where the plain decrees above are compared with
    // GetKi.
    const double ki = LookupKi(m, 10, 0, 0);
    // No wear was entered, so the price is the bare product of base price, K5 and Ki; CI_WEAR is
    // set all the same.
    ExpectAmount(ComputeStudna(m, &ci, &result_), Cents(39200 * 1.05 * ki), "bank");
    EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_K5 | CI_KI | CI_WEAR | CI_FINAL_PRICE);
    EXPECT_FALSE(result_.GetBool("IS KP"));
    // The unused coefficient is reported as a neutral 1.0, so a reader of the record can still
    // multiply by it.
    ExpectAmount(result_.GetDouble("KP"), 1.0, "KP");

    // A national monument under 178/1994 goes without wear.
    m = Make("Studna", VYHLASKA_178_1994);
    FillWell(m->Input, {0, 0, 12.0});
    m->Input.SetBool("Pamatka.Is pamatka", true);
    m->Input.SetByte("Pamatka.Kategorie pamatky", 1);
    Wear(m->Input, 20);
    // Only the direction is asserted: the price has to exceed the plain base of 39200. Although 20
    // years were entered, it must equal the price before wear, and CI_WEAR must be cleared.
    const double monument = ComputeStudna(m, &ci, &result_);
    EXPECT_GT(monument, 39200.0);
    ExpectAmount(monument, ci.PriceNoWear, "monument price without wear");
    EXPECT_TRUE(result_.GetBool("USED PAMATKA"));
    EXPECT_FALSE(result_.GetBool("USED OPOTREBENI"));
    EXPECT_EQ(ci.Flags & CI_WEAR, 0u);
}

TEST_F(Structures, WellCheckFindings) {
    struct Case {
        Well well;
        std::vector<std::string> findings;
    };
    // The shipped kind map of 3/2008 holds samples without wells, so every well is told that its Ki
    // counts 1.0 for want of the table.
    const std::string ki =
        "KP.Sel Ki: Tabulka zatřídění staveb pro koeficient Ki pro vyhlášku 3/2008 Sb. není k "
        "dispozici: obsahuje jen vzorová data. Doplňte tabulku KiMap_13 do složky dat programu.";
    // Nor does the sample Kp table of 3/2008 hold the fixture's municipality.
    const std::string kp = "KP.Korekce KP: Tabulka koeficientů Kp pro vyhlášku 3/2008 Sb. není k dispozici: "
                           "obsahuje jen vzorová data. Doplňte tabulku KpTable_13 do složky dat programu.";
    // Depths of 0 and NaN both count as missing. The profile is demanded of a drilled well only; a
    // driven or combined one passes with 0. The findings are compared in order: depth, profile,
    // Ki, Kp.
    const Case cases[] = {
        {{0, 0, 0.0}, {"Hloubka: Chybí hloubka studny.", ki, kp}},
        {{0, 0, std::nan("")}, {"Hloubka: Chybí hloubka studny.", ki, kp}},
        {{1, 0, 0.0}, {"Hloubka: Chybí hloubka studny.", "Prumer: Chybí profil studny.", ki, kp}},
        {{1, 0, 10.0}, {"Prumer: Chybí profil studny.", ki, kp}},
        {{2, 0, 10.0}, {ki, kp}},
        {{3, 0, 10.0}, {ki, kp}},
        {{1, 120, 10.0}, {ki, kp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.well.typ));
        TVXMethod* m = Make("Studna", VYHLASKA_3_2008);
        FillWell(m->Input, c.well);
        Wear(m->Input, 20);
        TVXConsistList list;
        // The return value is false in each row, whether or not depth and profile are filled in,
        // so only the list tells the rows apart.
        EXPECT_FALSE(CheckStudna(m, list));
        EXPECT_EQ(FindingLines(list), c.findings);
    }
}

// One row of a cemetery structure. The quantity is kept as text because it is stored as an
// expression, such as "2*2"; an empty text means that no quantity was given.
struct Construction {
    uint8_t typ, material;
    const char* mnozstvi;
    double jedCena;
};

// Appends its rows to the list without clearing it, so a second call on the same input adds to the
// constructions already there. The callers fill a fresh input each time.
void FillGrave(TVXDataObject& in, const std::vector<Construction>& items, bool montaz, double zarizeni) {
    TVXList* list = in.GetList("H konstrukce");
    for (const Construction& c : items) {
        // The row class is asked of the record that holds the list, so the new row has the fields
        // this list expects.
        auto* row = new TVXDataClassObject(in.GetListClass("H konstrukce"));
        list->Insert(row);
        row->SetByte("Typ", c.typ);
        row->SetByte("Material", c.material);
        row->SetExpression("Mnozstvi", TVXExpression(c.mnozstvi));
        row->SetDouble("Jed cena", c.jedCena);
    }
    in.SetBool("Pripocist montaz", montaz);
    in.SetDouble("Cena zarizeni", zarizeni);
}

TEST_F(Structures, CemeteryStructuresAddUpTheirConstructions) {
    // The base sums quantity x unit price. Adjusted adds the equipment and, if montaz is set, the
    // assembly surcharge; price then applies K5, wear and share. In these rows the subtotal is
    // shown outside 178/1994 when assembly or positive equipment was added.
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        std::vector<Construction> items;
        bool montaz;
        double zarizeni;
        double base, surcharge, adjusted, price;
        bool subtotal;
        uint16_t lived = 0;
        uint32_t share1 = 0, share2 = 0;
    };
    // Two granite frames of 4 m: 10 560, surcharge 25 % 2 640.
    const std::vector<Construction> frames{{0, 1, "4", 1320}, {0, 1, "4", 1320}};
    // The last row passes through every step: 2 x 4 x 1320 = 10560, plus the surcharge of 2640
    // gives 13200, x 1.05 = 13860, less 20 % = 11088, and a third of that is 3696. The surcharge
    // is reported even where it is not added, as in the plain frames row.
    const Case cases[] = {
        {"nothing entered", VYHLASKA_178_1994, {}, false, 0, 0, 0, 0, 0, false},
        {"equipment alone", VYHLASKA_295_1995, {}, false, 500, 0, 0, 500, 525, true},
        {"frames", VYHLASKA_178_1994, frames, false, 0, 10560, 2640, 10560, 10560, false},
        {"frames with assembly", VYHLASKA_295_1995, frames, true, 0, 10560, 2640, 13200, 13860, true},
        {"no subtotal under 178/1994", VYHLASKA_178_1994, frames, true, 500, 10560, 2640, 13700, 13700,
         false},
        {"negative equipment", VYHLASKA_295_1995, frames, false, -500, 10560, 2640, 10060, 10563, false},
        // Columns and any artificial stone carry 10 %: 3 x 140 = 420 -> 42; 2 x 800 -> 160.
        {"columns and artificial slabs",
         VYHLASKA_178_1994,
         {{6, 0, "3", 140}, {2, 4, "2", 800}},
         true,
         0,
         2020,
         202,
         2222,
         2222,
         false},
        // A row without quantity or unit price counts 0 instead of making the price NaN.
        {"empty rows",
         VYHLASKA_178_1994,
         {{0, 0, "", 1019}, {0, 0, "2", std::nan("")}, {0, 1, "1", 1320}},
         false,
         0,
         1320,
         330,
         1320,
         1320,
         false},
        {"worn 20 %, a third", VYHLASKA_295_1995, frames, true, 0, 10560, 2640, 13200, 3696, true, 20, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make("Hrbitov", c.decree);
        FillGrave(m->Input, c.items, c.montaz, c.zarizeni);
        Wear(m->Input, c.lived);
        Share(m->Input, c.share1, c.share2);
        CalcInfo ci;
        ci.Flags = ~0ull;
        // A value these inputs cannot produce, so finding it again after the computation shows
        // that the field was left alone.
        ci.AdjustedPrice = -1.0;
        const double price = ComputeHrbitov(m, &ci, &result_);
        ExpectAmount(price, c.price, "price");
        ExpectAmount(m->Input.GetDouble("Cena"), c.price, "Cena");
        // The breakdown's base price holds the adjusted sum with assembly and equipment, while the
        // result record keeps the bare sum of the constructions apart.
        ExpectAmount(ci.BasePrice, c.adjusted, "breakdown base");
        ExpectAmount(ci.AdjustedPrice, -1.0, "adjusted price not written");
        const uint64_t k5 = c.decree == VYHLASKA_178_1994 ? 0 : CI_K5;
        // CI_ADJUSTED_PRICE is absent on purpose: a multi-part building reads no adjusted price
        // from a cemetery part, as the MultiStavba test below expects.
        EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_FINAL_PRICE | CI_WEAR | k5);
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("Zakladni cena"), c.base, "Zakladni cena");
        ExpectAmount(r.GetDouble("Cena montaze"), c.surcharge, "Cena montaze");
        ExpectAmount(r.GetDouble("Upravena cena"), c.adjusted, "Upravena cena");
        EXPECT_EQ(r.GetBool("Is mezisoucet"), c.subtotal);
        EXPECT_EQ(r.GetBool("Is K5"), c.decree != VYHLASKA_178_1994);
        EXPECT_FALSE(r.GetBool("Is KI"));
        EXPECT_EQ(r.GetByte("Paragraf"), 12);
    }

    // From 279/1997 K5, Ki and Kp; the price without Kp goes into "NCena".
    TVXMethod* m = Make("Hrbitov", VYHLASKA_540_2002);
    FillGrave(m->Input, frames, true, 0);
    const double ki = GetKi(m, 6, 0, 0);
    double okp = 1.0;
    uint8_t flag = 0;
    const double kp = ComputeKp(m, okp, flag, nullptr);
    CalcInfo ci;
    // No wear was entered, so a single rounding after the last coefficient is enough: (10560 +
    // 2640) x 1.05 x Ki x Kp.
    ExpectAmount(ComputeHrbitov(m, &ci, &result_), Cents(13200 * 1.05 * ki * kp), "price");
    ExpectAmount(m->Input.GetDouble("NCena"), Cents(13200 * 1.05 * ki), "NCena");
    EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_FINAL_PRICE | CI_WEAR | CI_K5 | CI_KI | CI_KP);
    EXPECT_TRUE(result_.GetBool("Is KP"));
    EXPECT_EQ(result_.GetByte("Paragraf"), 11);

    // The savings bank: no Kp.
    m = Make("Hrbitov", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    FillGrave(m->Input, frames, false, 0);
    ComputeHrbitov(m, &ci, &result_);
    EXPECT_FALSE(result_.GetBool("Is KP"));
    // Without Kp both stored prices must agree. Under the plain decree they differ by that
    // coefficient.
    ExpectAmount(m->Input.GetDouble("ZCena"), m->Input.GetDouble("NCena"), "ZCena without Kp");
}

TEST_F(Structures, CemeteryTablesChecksAndReportRows) {
    struct Price {
        uint8_t kind, material;
        double price;
    };
    // A pair without a price gives 0, and so does an index outside the table, up to 255; the
    // lookup has to bear any byte a record may hold. For kind 6 the price is 140 with material 0
    // as well as 3.
    for (const Price& p : {Price{0, 0, 1019},
                           {3, 3, 18708},
                           {4, 4, 0},
                           {6, 0, 140},
                           {6, 3, 140},
                           {7, 2, 1800},
                           {8, 1, 0},
                           {0, 5, 0},
                           {9, 0, 0},
                           {255, 255, 0}}) {
        SCOPED_TRACE(std::to_string(p.kind) + "/" + std::to_string(p.material));
        ExpectAmount(HrbitovUnitPrice(p.kind, p.material), p.price, "unit price");
    }

    struct Finding {
        std::vector<Construction> items;
        std::vector<std::string> findings;
    };
    // The shipped Ki table of 3/2008 holds samples without the cemetery's class: each check says so.
    const std::string ki =
        "KP.Sel Ki: Tabulka koeficientů Ki pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje "
        "jen vzorová data. Doplňte tabulku Ki_13 do složky dat programu.";
    // Nor does the sample Kp table of 3/2008 hold the fixture's municipality.
    const std::string kp = "KP.Korekce KP: Tabulka koeficientů Kp pro vyhlášku 3/2008 Sb. není k dispozici: "
                           "obsahuje jen vzorová data. Doplňte tabulku KpTable_13 do složky dat programu.";
    // A quantity or unit price of 0 is reported as missing, just like an empty or NaN one, but a
    // quantity of -1 passes. When both are missing, the price is reported before the quantity.
    const Finding findings[] = {
        {{}, {"H konstrukce: Musí být vyplněna alespoň jedna hřbitovní konstrukce.", ki, kp}},
        {{{0, 0, "", 1019}}, {"Mnozstvi: Musí být vyplněna položka množství.", ki, kp}},
        {{{0, 0, "0", 0.0}},
         {"Jed cena: Musí být vyplněna jednotková cena.", "Mnozstvi: Musí být vyplněna položka množství.", ki,
          kp}},
        {{{0, 0, "1", std::nan("")}}, {"Jed cena: Musí být vyplněna jednotková cena.", ki, kp}},
        {{{0, 0, "-1", 1019}}, {ki, kp}},
    };
    for (const Finding& f : findings) {
        TVXMethod* m = Make("Hrbitov", VYHLASKA_3_2008);
        FillGrave(m->Input, f.items, false, 0);
        Wear(m->Input, 20);
        TVXConsistList list;
        EXPECT_FALSE(CheckHrbitov(m, list));
        EXPECT_EQ(FindingLines(list), f.findings);
    }

    struct Report {
        uint8_t typ, material;
        const char* unit;
        const char* material_caption;
    };
    // The caption depends on kind and material together: material 0 reads differently for kinds 7
    // and 6, and kind 4 with material 4 has none.
    for (const Report& r : {Report{7, 0, "Metry", "všechny typy"},
                            {6, 0, "Kubiky", "umělý kámen"},
                            {2, 4, "Plocha", "umělý kámen"},
                            {4, 4, "Kusy", ""},
                            {1, 3, "Metry", "žuly švédské labradory, gabra"}}) {
        SCOPED_TRACE(int(r.typ));
        TVXDataClassObject item(TVXDataClass::FindDataClass("DC_ITEM_HRBITOV"));
        // A new item starts with the price that HrbitovUnitPrice gives for kind 0 and material 0.
        EXPECT_DOUBLE_EQ(item.GetDouble("Jed cena"), 1019.0);
        item.SetByte("Typ", r.typ);
        item.SetByte("Material", r.material);
        // The quantity takes a decimal comma: 1,5 x 333.33 = 499.995, reported as 500.
        item.SetExpression("Mnozstvi", TVXExpression("1,5"));
        item.SetDouble("Jed cena", 333.33);
        std::unique_ptr<TVXDataClassObject> out = HrbitovReportData(&item);
        ExpectAmount(out->GetDouble("Cena konstrukce"), 500.0, "Cena konstrukce"); // 499.995
        // Exactly one of the four unit flags may be set, so the others are checked to be false as
        // well.
        for (const char* unit : {"Metry", "Kubiky", "Kusy", "Plocha"})
            EXPECT_EQ(out->GetBool(unit), std::string(unit) == r.unit) << unit;
        EXPECT_EQ(VXToUtf8(out->GetString("Nazev material")), r.material_caption);
        // The expected caption is taken from the selection list, so the report has to use the same
        // wording as the choice offered for input.
        EXPECT_EQ(VXToUtf8(out->GetString("Nazev typ")),
                  VXToUtf8(TVXString(FindSelItem(r.typ, HrbitovTypItems())->caption)));
    }
}

TEST_F(Structures, PartDescriptorsOfMultiPartBuildings) {
    struct Case {
        TVXMethodDesc* (*get)();
        const char* id;
        VyhlaskaCode decree;
        size_t variants;
    };
    // The decrees of 1994 and 1995 offer 12 variants for a part, those from 279/1997 on offer 16.
    const Case cases[] = {
        {&GetVyhl178MultiDesc, "Vyhl178Multi", VYHLASKA_178_1994, 12},
        {&GetVyhl295MultiDesc, "Vyhl295Multi", VYHLASKA_295_1995, 12},
        {&GetVyhl279MultiDesc, "Vyhl279Multi", VYHLASKA_279_1997, 16},
        {&GetVyhl127MultiDesc, "Vyhl127Multi", VYHLASKA_127_1999, 16},
        {&GetVyhl173MultiDesc, "Vyhl173Multi", VYHLASKA_173_2000, 16},
        {&GetVyhl338MultiDesc, "Vyhl338Multi", VYHLASKA_338_2001, 16},
        {&GetVyhl325MultiDesc, "Vyhl325Multi", VYHLASKA_325_2002, 16},
        {&GetVyhl540MultiDesc, "Vyhl540Multi", VYHLASKA_540_2002, 16},
        {&GetVyhl452MultiDesc, "Vyhl452Multi", VYHLASKA_452_2003, 16},
        {&GetVyhl640MultiDesc, "Vyhl640Multi", VYHLASKA_640_2004, 16},
        {&GetVyhl617MultiDesc, "Vyhl617Multi", VYHLASKA_617_2006, 16},
        {&GetVyhl76MultiDesc, "Vyhl76Multi", VYHLASKA_76_2007, 16},
        {&GetVyhl003MultiDesc, "Vyhl003Multi", VYHLASKA_3_2008, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TVXMethodDesc* d = c.get();
        ASSERT_NE(d, nullptr);
        // Getter, registry and builder must all return the same object. Descriptors are compared
        // by address, so a second copy would not count as the same method.
        EXPECT_EQ(d, TVXRegReviewHierarchy::FindMethodDesc(c.id));
        EXPECT_EQ(d, BuildVyhlMultiDesc(c.decree)) << "built once";
        EXPECT_EQ(d->Vyhlaska, c.decree);
        EXPECT_EQ(d->Method, GetVyhlaskaMethod(c.decree));
        EXPECT_TRUE(d->AlwaysUsed);
        EXPECT_EQ(VXToUtf8(TVXString(d->Title)), "Administrativní cena - Multistavba");
        // Has to stop the test on a mismatch, because index 11 is read below. With 12 variants it
        // is the last one; the longer lists go on after it.
        ASSERT_EQ(d->Variants.size(), c.variants);
        EXPECT_EQ(VXToUtf8(TVXString(d->Variants.front()->Name)), "Budova");
        EXPECT_EQ(VXToUtf8(TVXString(d->Variants[11]->Name)), "Jina stavba");
        EXPECT_EQ(VXToUtf8(TVXString(d->Variants.back()->Name)),
                  c.variants == 16 ? "Nebyt domek" : "Jina stavba");
    }
    // A decree without a descriptor gives null, so a caller has to test the result unless it knows
    // that its decree is covered.
    EXPECT_EQ(BuildVyhlMultiDesc(0), nullptr);
    EXPECT_EQ(BuildVyhlMultiDesc(VYHLASKA_456_2008), nullptr);

    // A new part under 3/2008 is valued as a building by default.
    TVXObject part;
    TVXMethodDesc* d = GetVyhl003MultiDesc();
    // Choosing a descriptor with a variant creates the part's single method; GetMethod(0) is used
    // only after this step.
    part.SetMethodDesc(d, d->Variants.front());
    ASSERT_EQ(part.MethodCount(), 1u);
    EXPECT_EQ(part.GetMethod(0)->MethodDesc, d);
    EXPECT_EQ(VXToUtf8(TVXString(part.GetMethod(0)->Variant->Name)), "Budova");

    // The kinds are completed with their own operations, each with its own frame mode.
    for (const char* name :
         {"Studna", "Hrbitov", "Stavba z více konstrukčních systémů", "Stavba s víceúčelovým užitím"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsDeclaredVariant(CatalogueVariant(*KnownVariantFacts(name))));
    }
    // Static, so that the lambda can write to it without a capture.
    static uint8_t seen = 0;
    StructureFrameHooks().Multistavba = [](TVXMethod*, TVXForm*, VyhlaskaCode, uint8_t mode) -> TVXFrame* {
        seen = mode;
        return nullptr;
    };
    TVXMethod* m = Make("Stavba z více konstrukčních systémů", VYHLASKA_3_2008);
    m->Variant->CreateFrame(m, nullptr);
    // Both kinds go through the same hook and differ only in the mode: 1 for several construction
    // systems, 2 for multi-purpose use.
    EXPECT_EQ(seen, 1);
    m = Make("Stavba s víceúčelovým užitím", VYHLASKA_3_2008);
    m->Variant->CreateFrame(m, nullptr);
    EXPECT_EQ(seen, 2);
    // The hook outlives the statement that set it, so it is cleared to keep later frame requests
    // away from this test's lambda.
    StructureFrameHooks().Multistavba = nullptr;
    EXPECT_EQ(CreateStudnaFrame(m, nullptr), nullptr);
}

// Outdoor works: the value before wear less linear wear of 20 %, whatever the decree.
TEST_F(Structures, OutdoorWorksAreTheirValueLessWear) {
    // Procento, Rozestavenost, Druh and Cena are read before anything is entered, so they are the
    // defaults of a new record.
    for (VyhlaskaCode decree : {VYHLASKA_178_1994, VYHLASKA_295_1995, VYHLASKA_3_2008,
                                static_cast<VyhlaskaCode>(VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG)}) {
        SCOPED_TRACE(int(decree));
        TVXMethod* m = Make("Uprava", decree);
        TVXDataObject& in = m->Input;
        EXPECT_DOUBLE_EQ(in.GetDouble("Procento"), 5.0);
        EXPECT_DOUBLE_EQ(in.GetDouble("Rozestavenost"), 100.0);
        EXPECT_EQ(in.GetWord("Druh"), 1);
        EXPECT_DOUBLE_EQ(in.GetDouble("Cena"), 0.0);
        // The unit price does not enter the result by itself: Cena is the value that gets worn,
        // 200000 x 0.8 = 160000. The last case below enters Cena alone and is still priced.
        in.SetDouble("Jed cena", 4000000.0);
        in.SetDouble("Cena", 200000.0);
        Wear(in, 20);
        TVXConsistList list;
        // The check returns false although it found nothing; the empty list is what shows that the
        // input is complete.
        EXPECT_FALSE(CheckUprava(m, list));
        EXPECT_EQ(list.Count(), 0);
        CalcInfo ci;
        ci.Flags = ~0ull;
        ExpectAmount(m->Calculate(&ci), 160000, "price");
        // No base, adjusted or coefficient flag appears, not even under decrees that apply K5 to
        // wells and cemetery structures.
        EXPECT_EQ(ci.Flags, CI_WEAR | CI_FINAL_PRICE);
        ExpectAmount(ci.WearPercent, 20, "wear");
        ExpectAmount(ci.FinalPriceNoKp, 160000, "final without Kp");
        TVXDataObject& r = m->Result;
        ExpectAmount(r.GetDouble("BUZ_RCS"), 200000, "BUZ_RCS");
        ExpectAmount(r.GetDouble("BUZ_RCB"), 200000, "BUZ_RCB");
        ExpectAmount(r.GetDouble("BUZ_VHS"), 160000, "BUZ_VHS");
        ExpectAmount(r.GetDouble("BUZ_VHB"), 160000, "BUZ_VHB");
        ExpectAmount(r.GetDouble("BUZ_Opotrebeni"), 20, "BUZ_Opotrebeni");
        ExpectAmount(r.GetDouble("BUZ_JCS"), 4000000, "BUZ_JCS");
        // Reports the share of 5 percent, not the 100 held by the input field of the same name.
        ExpectAmount(r.GetDouble("BUZ_Rozestavenost"), 5, "BUZ_Rozestavenost");
        EXPECT_EQ(r.GetWord("BUZ_Stari"), 20);
        EXPECT_TRUE(std::isnan(r.GetDouble("BUZ_OP")));
        // Here Cena is the input itself, unlike for wells, where it receives the price. Storing
        // 160000 in it would make the next calculation wear it again, to 128000.
        ExpectAmount(in.GetDouble("Cena"), 200000, "input not written back");
    }
    // Without wear entered the wear check fails and the value stays.
    TVXMethod* m = Make("Uprava", VYHLASKA_3_2008);
    m->Input.SetDouble("Cena", 123456.78);
    CalcInfo ci;
    ExpectAmount(m->Calculate(&ci), 123456.78, "unworn");
    ExpectAmount(ci.WearPercent, 0, "no wear");
}

class MultiStavba : public Structures {
protected:
    // A part valued as a well of the given depth under the building's decree.
    TVXObject* AddWell(TVXMethod* building, const char* name, double depth, bool worn = true) {
        // The row goes into the building's list and the part into the row's "Object" slot, which
        // GetBasic hands out by reference. The part is not linked to the appraisal yet;
        // CheckMultistavba does that.
        auto* row = new TVXDataClassObject(building->Input.GetListClass("Seznam"));
        building->Input.GetList("Seznam")->Insert(row);
        row->SetString("Name", Utf8ToVX(name));
        auto* part = new TVXObject;
        row->GetBasic("Object") = part;
        // The descriptor follows the building's decree, so a part cannot be priced under another
        // one. The variant is named explicitly, since the first one in the descriptor is a
        // building.
        TVXMethodDesc* d = BuildVyhlMultiDesc(building->MethodDesc->Vyhlaska);
        part->SetMethodDesc(d, CatalogueVariant(*KnownVariantFacts("Studna")));
        TVXDataObject& in = part->GetMethod(0)->Input;
        FillWell(in, {0, 0, depth});
        // With worn false the caller must enter the wear itself, or the part's check fails for
        // want of it.
        if (worn) Wear(in, 20);
        return part;
    }
    // Rows are counted from 0 in the order of insertion; the cast gives null for an item of
    // another type.
    static TVXDataObject* Row(TVXMethod* m, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(m->Input.GetList("Seznam")->GetItem(i));
    }
};

TEST_F(MultiStavba, PriceIsTheSumOfItsPartsThatPassTheirCheck) {
    TVXMethod* m = Make("Stavba z více konstrukčních systémů", VYHLASKA_295_1995);
    CalcInfo ci;
    ci.Flags = ~0ull;
    TVXConsistList list;
    CheckMultistavba(m, list);
    EXPECT_EQ(list.Count(), 0);
    ExpectAmount(ComputeMultistavba(m, &ci, &result_), 0, "no parts");
    // CI_ADJUSTED_PRICE is missing while there is no part to supply an adjusted price; it joins
    // once the wells are added.
    EXPECT_EQ(ci.Flags, CI_FINAL_PRICE);

    // Dug 12 m: 39 200 x 1.05 = 41 160, worn 20 % = 32 928; dug 5 m: 9 750 x 1.05 = 10 237.50,
    // worn 8 190; a well without depth fails its check and counts nothing.
    TVXObject* first = AddWell(m, "Studna 1", 12.0);
    AddWell(m, "Studna 2", 5.0);
    AddWell(m, "Bez hloubky", 0.0);
    // Must come before the computation: it gives each part the building's index, host method and
    // review, through which the part reaches the appraisal and its K5.
    CheckMultistavba(m, list);
    EXPECT_EQ(first->Data.GetDword("Part index"), 7u);
    EXPECT_EQ(first->HostMethod, m);
    EXPECT_EQ(first->GetMethod(0)->Review, review_.get());
    EXPECT_TRUE(list.IsError());

    // 32928 + 8190 = 41118. The third well keeps its row, but with a price of 0, and does not
    // spoil the sum.
    ExpectAmount(ComputeMultistavba(m, &ci, &result_), 41118, "sum");
    ExpectAmount(ci.FinalPrice, 41118, "final");
    ExpectAmount(ci.AdjustedPrice, 41160 + 10237.5, "adjusted");
    ExpectAmount(ci.FinalPriceNoKp, 41118, "final without Kp");
    EXPECT_EQ(ci.Flags, CI_FINAL_PRICE | CI_ADJUSTED_PRICE);
    ExpectAmount(m->Input.GetDouble("Cena"), 41118, "Cena");
    // Holds the sum of the adjusted prices before wear, 41160 + 10237.50, while Cena holds the
    // worn sum.
    ExpectAmount(m->Input.GetDouble("ZCena"), 51397.5, "ZCena");
    ExpectAmount(Row(m, 0)->GetDouble("Cena"), 32928, "first row");
    ExpectAmount(Row(m, 1)->GetDouble("Cena"), 8190, "second row");
    ExpectAmount(Row(m, 2)->GetDouble("Cena"), 0, "failed row");
    // The status tells how the part's check ended: -1 without findings, 1 with warnings only, 0
    // with errors. Parts with status 0 are left out of the price.
    EXPECT_EQ(Row(m, 0)->GetInt8("Status"), -1);
    EXPECT_EQ(Row(m, 2)->GetInt8("Status"), 0);
    EXPECT_EQ(result_.GetByte("Paragraf"), 19);

    // A cemetery part gives no adjusted price: it adds to "Cena" only.
    auto* row = new TVXDataClassObject(m->Input.GetListClass("Seznam"));
    m->Input.GetList("Seznam")->Insert(row);
    auto* grave = new TVXObject;
    row->GetBasic("Object") = grave;
    grave->SetMethodDesc(GetVyhl295MultiDesc(), CatalogueVariant(*KnownVariantFacts("Hrbitov")));
    FillGrave(grave->GetMethod(0)->Input, {{0, 1, "4", 1320}}, false, 0);
    // Zero years still have to be entered, because a part without any wear data fails its check
    // and would count nothing.
    Wear(grave->GetMethod(0)->Input, 0);
    // The check is repeated because the grave was added after the last one and is not linked yet.
    // It then brings 4 x 1320 x 1.05 = 5544, with no assembly surcharge.
    CheckMultistavba(m, list);
    ExpectAmount(ComputeMultistavba(m, &ci, &result_), 41118 + 5544, "with the grave"); // 5 280 x 1.05
    ExpectAmount(ci.AdjustedPrice, 51397.5, "adjusted unchanged");

    struct Paragraph {
        const char* kind;
        VyhlaskaCode decree;
        uint8_t paragraf;
    };
    // Under each of the two decrees the multi-purpose kind stands one paragraph after the kind
    // with several construction systems. The number is written even for a building without parts.
    for (const Paragraph& p : {Paragraph{"Stavba z více konstrukčních systémů", VYHLASKA_3_2008, 18},
                               {"Stavba s víceúčelovým užitím", VYHLASKA_3_2008, 19},
                               {"Stavba z více konstrukčních systémů", VYHLASKA_76_2007, 19},
                               {"Stavba s víceúčelovým užitím", VYHLASKA_76_2007, 20}}) {
        m = Make(p.kind, p.decree);
        ComputeMultistavba(m, nullptr, &result_);
        EXPECT_EQ(result_.GetByte("Paragraf"), p.paragraf) << p.kind << " " << int(p.decree);
    }
}

// A part with warnings only is counted with status 1: a wear estimated by the valuer is warned of
// outside the savings bank. 41 160 worn 10 % = 37 044.
TEST_F(MultiStavba, PartWithWarningsIsCounted) {
    TVXMethod* m = Make("Stavba s víceúčelovým užitím", VYHLASKA_295_1995);
    TVXObject* part = AddWell(m, "Studna", 12.0, false);
    TVXDataObject& in = part->GetMethod(0)->Input;
    in.SetByte("Opotrebeni.Opotrebeni typ", OT_ODHAD);
    in.SetByte("Opotrebeni.Opotrebeni met", OM_ODHAD);
    in.SetDouble("Opotrebeni.Opotrebeni", 10.0);
    TVXConsistList probe;
    CheckMultistavba(m, probe); // links the part to the appraisal with its K5
    // Drops what the building's own check reported, so that only the part's findings are judged
    // next.
    probe.Clear();
    part->IsConsistent(probe);
    // These two conditions are the premise of the test: with an error the part would be left out,
    // and without a warning its status would be -1.
    ASSERT_FALSE(probe.IsError());
    ASSERT_GT(probe.Count(), 0);
    CalcInfo ci;
    ExpectAmount(ComputeMultistavba(m, &ci, &result_), 37044, "price");
    EXPECT_EQ(Row(m, 0)->GetInt8("Status"), 1);
    ExpectAmount(Row(m, 0)->GetDouble("Cena"), 37044, "row");
}

// The four input records are stored and read back byte for byte, and price the same.
TEST_F(Structures, InputRecordsReadBackUnchanged) {
    // Writes the record, reads it into a new one of the same class and writes that again. A value
    // lost or changed in reading shows up as a difference between the two byte strings, without
    // naming each field.
    auto roundTrip = [](TVXDataClassObject& record) {
        TMemoryStream out;
        record.Write(&out);
        const std::string bytes = testutils::Bytes(out);
        TMemoryStream in = testutils::StreamOf(bytes);
        auto copy = std::make_unique<TVXDataClassObject>(record.GetDataClass());
        copy->Read(&in);
        TMemoryStream again;
        copy->Write(&again);
        EXPECT_EQ(testutils::Bytes(again), bytes) << record.GetDataClass()->GetName();
        return copy;
    };

    TVXMethod* m = Make("Studna", VYHLASKA_540_2002);
    FillWell(m->Input, {3, 250, 15.0, 6.0, 1, 2});
    Wear(m->Input, 30);
    Share(m->Input, 2, 3);
    m->Input.SetBool("Is opotrebeni pumpy", true);
    m->Input.SetDouble("Opotrebeni pump", 40.0);
    const double well = ComputeStudna(m, nullptr, nullptr);
    std::unique_ptr<TVXDataClassObject> copy = roundTrip(m->Input);
    // A field never filled in has to come back as "no value" and not as 0, which would be a real
    // age.
    EXPECT_EQ(copy->GetWord("Pumpy stari"), NaN_Word);
    // The copy replaces the input before the second computation, so equal prices show that the
    // fields used for pricing survived the stream.
    m->Input.Assign(copy.get());
    ExpectAmount(ComputeStudna(m, nullptr, nullptr), well, "well read back");

    m = Make("Hrbitov", VYHLASKA_540_2002);
    // The expression is stored as text and must still evaluate after reading: 2*2 x 1320 + 3 x 140
    // = 5700, with surcharges of 1320 + 42 and equipment of 250 making 7312 before the
    // coefficients.
    FillGrave(m->Input, {{0, 1, "2*2", 1320}, {6, 0, "3", 140}}, true, 250);
    Wear(m->Input, 10);
    const double grave = ComputeHrbitov(m, nullptr, nullptr);
    copy = roundTrip(m->Input);
    m->Input.Assign(copy.get());
    ExpectAmount(ComputeHrbitov(m, nullptr, nullptr), grave, "grave read back");

    TVXDataClassObject uprava(DC_UPRAVA());
    uprava.SetDouble("Procento", 7.5);
    uprava.SetExpression("Mnozstvi", TVXExpression("12*3"));
    roundTrip(uprava);

    m = Make("Stavba z více konstrukčních systémů", VYHLASKA_3_2008);
    // The row gets a name and a price but no part, so the building's record is stored here with an
    // empty "Object" slot.
    auto* row = new TVXDataClassObject(m->Input.GetListClass("Seznam"));
    m->Input.GetList("Seznam")->Insert(row);
    row->SetString("Name", "Část A"_vx);
    row->SetDouble("Cena", 1200000.0);
    roundTrip(m->Input);
}

} // namespace
