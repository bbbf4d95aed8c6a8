// Family houses, cottages, ancillary buildings and garages by decree: prices against examples
// worked by hand to the haléř, the type letters, the checks and the kinds as start-up leaves them.

#include "Budova.h"
#include "BuildingTables.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "DecreeTableFiles.h"
#include "Domek.h"
#include "HouseRecords.h"
#include "Ki.h"
#include "KindValuationFixture.h"
#include "KonstrukceTable.h"
#include "Kp.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ObjectCategory.h"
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
#include <vector>

namespace {

// One row of the construction list: its share in percent and the name of the one mark to set, such
// as "S2". The mark is used as a field name, so the compiler does not catch a misspelt one.
struct Element {
    double zp;
    const char* mark;
};

// The type attributes of DC_DOMKY.
struct Type {
    // Braced lists fill these in order and leave the rest at 0: {0, 0, 0, 1} sets krov alone, {}
    // gives the type with all codes 0. A new attribute belongs at the end, or the existing lists
    // change their meaning.
    uint8_t konstrukce = 0, podsklepena = 0, podkrovi = 0, krov = 0, strecha = 0, patrovy = 0, radovy = 0;
};

// Fixture for whole buildings. Make gives a method without volumes or type, Fill enters them with
// the floors and the equipment, and Compute runs the kind's own function; prices, coefficients and
// captions are then read from the input, result_ and CalcInfo.
class Domky : public KindValuationTest {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // One object of the kind under the decree, in the territory whose sample Kp under 540/2002 is
    // 0.688 in column 4, 1.234 for garages, 1.179 for houses and 1.398 for cottages.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree, double k5 = 1.0) {
        // K5 is 1 unless the test passes another value, so it enters a hand-worked price only
        // where a case names it. The part index 7 is the one the accessories must take over in the
        // check test.
        NewAppraisal(decree, "TstDomky");
        SetTerritory(k5);
        object_->Data.SetDword("Part index", 7);
        return NewMethod(kind);
    }

    static void Fill(TVXMethod* m, const Type& t, const std::vector<const char*>& volumes,
                     const std::vector<const char*>& floors, const std::vector<Element>& elements) {
        // Volumes and floors are appended while the equipment is replaced, so Fill is meant to run
        // once per method. An empty element list leaves no equipment row at all, which several
        // check tests rely on.
        TVXDataObject& in = m->Input;
        in.SetByte("D konstrukce", t.konstrukce);
        in.SetByte("Podsklepena", t.podsklepena);
        in.SetByte("Podkrovi", t.podkrovi);
        in.SetByte("Krov", t.krov);
        in.SetByte("Strecha", t.strecha);
        in.SetByte("Patrovy", t.patrovy);
        in.SetByte("Radovy", t.radovy);
        for (const char* v : volumes) {
            TVXDataObject* row = AddRow(in, "OP");
            row->SetExpression("OP", TVXExpression(v));
            row->SetByte("Pristavba", 255);
        }
        for (const char* f : floors) {
            TVXDataObject* row = AddRow(in, "Podlazi");
            // Rows with index 1 make up the built-up area; HouseResultItemsAndFigures adds floors
            // without it to show the difference.
            row->SetByte("Idx", 1);
            row->SetExpression("Plocha", TVXExpression(f));
            row->SetByte("Pristavba", 255);
        }
        in.GetList("Vybaveni")->Clear(true);
        for (const Element& e : elements) {
            TVXDataObject* row = AddRow(in, "Vybaveni");
            row->SetDouble("ZP", e.zp);
            // S2 is cleared before the named mark is set, so that a row carries one mark whatever
            // a new row starts with. In the other order a row marked "S2" would end with no mark.
            row->SetBool("S2", false);
            row->SetBool(e.mark, true);
            row->SetByte("Podil", 100);
            row->SetDouble("Rozestavenost", 100.0);
        }
    }

    // Linear wear of 20 %: 20 years lived, 80 to come.

    static double Compute(TVXMethod* m, CalcInfo* ci, TVXDataClassObject* result) {
        // Goes through the kind's variant and not through a named function, so a kind registered
        // with the wrong function fails the price tests too.
        return m->Variant->Compute(m, ci, result);
    }
};

// One standard row over the full 100 % makes K4 exactly 1 and keeps the equipment out of the
// hand-worked product.
const std::vector<Element> kStandard{{100, "S2"}};

// Each row is worked by hand: U0 = ZC x KR x KA x K4 x K5 x Ki to the haléř, U the same with Kp,
// CZ = U x OP, then the reduction for missing foundations and 20 % linear wear where marked.
TEST_F(Domky, PricesByKindTypeAndDecree) {
    // The inputs of a case. A mask of 0 leaves Kp automatic, and the municipality is the default
    // unless a case needs one whose sample tables hold other values.
    struct In {
        const char* kind;
        VyhlaskaCode decree;
        Type type;
        const char* volume;
        double k5;
        std::vector<Element> elements;
        bool wear;
        uint32_t kpMask; // manual Kp columns (bit column + 1), 0 for none
        uint32_t obec = 210106;
    };
    struct Out {
        // The expected factors in the order they are multiplied, then the rounded unit price u,
        // the price cz of the whole volume before deductions, and the final price.
        double zc, kr, ka, k4, k5, ki, kp, u, cz, price;
        const char* label;
        uint8_t paragraf;
        uint64_t flags;
    };
    struct Case {
        const char* what;
        In in;
        Out out;
    };
    // Wear takes part unless a monument forbids it, even with nothing to take off.
    constexpr uint64_t start =
        CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_QUANTITY | CI_FINAL_PRICE | CI_K4 | CI_WEAR;
    // These three are expected together in the cases from 279/1997 on, even where the coefficients
    // are 1, as for the row houses of 76/2007 and 3/2008. A flag says that the coefficient took
    // part, not that it changed the price.
    constexpr uint64_t kikp = CI_K5 | CI_KI | CI_KP;
    const std::vector<Element> low{{60, "S2"}, {40, "S1"}}; // K4 = 0.6 + 0.4 x 0.46 = 0.784
    const Case cases[] = {
        {"house t 0, everything 1",
         {"Domek", VYHLASKA_178_1994, {}, "500", 1.0, kStandard, false, 0},
         {2290, 1, 1, 1, 1, 1, 1, 2290, 1145000, 1145000, "typ A", 6, start}},
        // Ki 1.736 of the sample table. U0 = 2290 x 1.05 x 1.736 = 4174.21 (4174.212);
        // U = 4174.212 x 1.179 = 4921.40; CZ = 2 460 700; worn 1 968 560.
        {"house with K5, Ki and its own Kp column",
         {"Domek", VYHLASKA_540_2002, {}, "500", 1.05, kStandard, true, 0},
         {2290, 1, 1, 1, 1.05, 1.736, 1.179, 4921.40, 2460700, 1968560, "typ A", 5, start | kikp}},
        // The mask is read only by the Kp of ancillary buildings and garages: U = 2290 x 1.736 x 1.179.
        {"house ignores ticked Kp columns",
         {"Domek", VYHLASKA_540_2002, {}, "10", 1.0, kStandard, false, 1u << 5},
         {2290, 1, 1, 1, 1, 1.736, 1.179, 4687.04, 46870.40, 46870.40, "typ A", 5, start | kikp}},
        {"inner row house",
         {"Domek", VYHLASKA_76_2007, {0, 0, 0, 0, 0, 0, 1}, "500", 1.0, kStandard, false, 0},
         {2290, 0.9, 1, 1, 1, 1, 1, 2061, 1030500, 1030500, "typ A", 5, start | kikp}},
        {"row house ignored from 3/2008",
         {"Domek", VYHLASKA_3_2008, {0, 0, 0, 0, 0, 0, 1}, "500", 1.0, kStandard, false, 0},
         {2290, 1, 1, 1, 1, 1, 1, 2290, 1145000, 1145000, "typ A", 5, start | kikp}},
        // t = 16 + 8 + 4 + 1 = 29; the flat roof drops the attic.
        {"flat roof, no attic",
         {"Domek", VYHLASKA_178_1994, {1, 1, 2, 0, 1, 1, 0}, "12,5*20", 1.0, kStandard, false, 0},
         {2250, 1, 1, 1, 1, 1, 1, 2250, 562500, 562500, "typ H", 6, start}},
        // t = 8 + 4 + 2 = 14; U = 1975 x 1.1 = 2172.50.
        {"two floors, large attic",
         {"Domek", VYHLASKA_178_1994, {2, 1, 3, 0, 0, 1, 0}, "300", 1.0, kStandard, false, 0},
         {1975, 1, 1.1, 1, 1, 1, 1, 2172.50, 651750, 651750, "typ K", 6, start}},
        {"house K4 raised to 0.8",
         {"Domek", VYHLASKA_178_1994, {}, "100", 1.0, low, false, 0},
         {2290, 1, 1, 0.8, 1, 1, 1, 1832, 183200, 183200, "typ A", 6, start}},
        // U = 1750 x 1.12 x 1.736 x 1.398 = 4756.78 (4756.77888).
        {"cottage with a truss and an attic",
         {"Chata", VYHLASKA_540_2002, {0, 0, 3, 1}, "200", 1.0, kStandard, false, 0},
         {1750, 1, 1.12, 1, 1, 1.736, 1.398, 4756.78, 951356, 951356, "typ A", 6, start | kikp}},
        {"cellared cottage of the last wall kind",
         {"Chata", VYHLASKA_173_2000, {4, 1, 0, 1}, "100", 1.0, kStandard, false, 0},
         {930, 1, 1, 1, 1, 1, 1, 930, 93000, 93000, "typ CH", 6, start | kikp}},
        {"cellared prefabricated cottage",
         {"Chata", VYHLASKA_178_1994, {3, 1, 1, 0}, "10", 1.0, kStandard, false, 0},
         {1440, 1, 1.05, 1, 1, 1, 1, 1512, 15120, 15120, "typ H", 7, start}},
        // No K5 under 178/1994; K4 is "G vybaveni".
        {"shed under 178/1994",
         {"Vedlejsi stavba", VYHLASKA_178_1994, {}, "40", 1.05, kStandard, false, 0},
         {1250, 1, 1, 1, 1, 1, 1, 1250, 50000, 50000, "typ B", 8, start}},
        // U0 = 750 x 1.05 = 787.50, U = 787.5 x 0.688 = 541.80 from the ticked column.
        {"shelter takes the ticked Kp column",
         {"Vedlejsi stavba", VYHLASKA_540_2002, {3, 0, 0, 1}, "20", 1.05, kStandard, false, 1u << 5},
         {750, 1, 1, 1, 1.05, 1, 0.688, 541.80, 10836, 10836, "typ G", 7, start | kikp}},
        {"metal garage, cellared, attic",
         {"Garáž", VYHLASKA_178_1994, {1, 1, 2, 0}, "10", 1.0, kStandard, false, 0},
         {990, 1, 1.09, 1, 1, 1, 1, 1079.10, 10791, 10791, "typ C", 9, start}},
        // From 540/2002 a garage's Kp comes from the ticked column, not from its own (1.234).
        {"garage takes the ticked Kp column",
         {"Garáž", VYHLASKA_540_2002, {0, 0, 0, 1}, "10", 1.0, kStandard, false, 1u << 5},
         {1375, 1, 1, 1, 1, 1, 0.688, 946, 9460, 9460, "typ A", 8, start | kikp}},
        // Before it, from the garages' own column: 2.135 in the sample of 279/1997, the ticked one
        // holds 1.953. U = 1375 x 1.05 x 2.135 = 3082.41 (3082.40625).
        {"garage before 540/2002 takes its own column",
         {"Garáž", VYHLASKA_279_1997, {0, 0, 1, 1}, "10", 1.0, kStandard, false, 1u << 5, 110050},
         {1375, 1, 1.05, 1, 1, 1, 2.135, 3082.41, 30824.10, 30824.10, "typ A", 8, start | kikp}},
        // A bank garage before 127/1999 gets neither Ki nor Kp.
        {"bank garage before 127/1999",
         {"Garáž BUZK", VYHLASKA_295_1995 | VYHLASKA_BANK_FLAG, {}, "10", 1.0, kStandard, false, 0},
         {1375, 1, 1, 1, 1, 1, 1, 1375, 13750, 13750, "typ B", 9, start}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const In& i = c.in;
        const Out& o = c.out;
        TVXMethod* m = Make(i.kind, i.decree, i.k5);
        // Set after Make, so that the case's municipality is the one used. The garage of 279/1997
        // needs 110050, where the sample table gives 2.135 in the garages' own column.
        review_->ReviewData.SetDword("Kód obce"_vx.c_str(), i.obec);
        // The volume may be an expression: "12,5*20" is 250 m3, and 250 x 2250 = 562 500. The
        // floor of 100 m2 is no factor of the price.
        Fill(m, i.type, {i.volume}, {"100"}, i.elements);
        // Switches on the limits of K4. The mixed equipment gives 0.6 + 0.4 x 0.46 = 0.784, which
        // a house has raised to 0.8: 2290 x 0.8 = 1832. A K4 of 1 is not affected.
        m->Input.SetBool("Omezit K4", true);
        if (i.wear) Wear20(m);
        // Ticked columns need both the switch and the mask. The bit is the column plus one, so 1u
        // << 5 means column 4, which holds 0.688 under 540/2002.
        if (i.kpMask) {
            m->Input.SetBool("KP.No automaticky KP", true);
            m->Input.SetDword("KP.Map KP", i.kpMask);
        }
        CalcInfo ci;
        const double price = Compute(m, &ci, &result_);
        TVXDataObject& r = result_;
        // The final price has to agree in three places: the return value, the stored "Cena" and
        // CalcInfo. A savings-bank house with wear is where they part, in a test of its own below.
        ExpectAmount(price, o.price, "price");
        ExpectAmount(m->Input.GetDouble("Cena"), o.price, "Cena");
        ExpectAmount(ci.FinalPrice, o.price, "final price");
        ExpectAmount(ci.BasePrice, o.zc, "ZC");
        // Kp multiplies the unrounded U0: 4174.212 x 1.179 gives 4921.40, whereas the rounded
        // 4174.21 would give 4921.39. Over 500 m3 that haléř would become 5 Kč.
        ExpectAmount(ci.AdjustedPrice, o.u, "ZCU");
        ExpectAmount(ci.K4, o.k4, "K4");
        ExpectAmount(ci.K5, o.k5, "K5");
        ExpectAmount(ci.Ki, o.ki, "Ki");
        ExpectAmount(r.GetDouble("KI"), o.ki, "KI");
        ExpectAmount(r.GetDouble("KP"), o.kp, "Kp");
        ExpectAmount(r.GetDouble("K podkrovi"), o.ka, "KA");
        ExpectAmount(r.GetDouble("Jed cena"), o.zc, "Jed cena");
        ExpectAmount(r.GetDouble("Upravena cena"), o.u, "Upravena cena");
        ExpectAmount(r.GetDouble("Zakladni cena"), o.cz, "Zakladni cena");
        ExpectAmount(m->Input.GetDouble("ZCena"), o.cz, "ZCena");
        // Equality, so an extra flag fails too. This is what shows that the cases of 178/1994
        // report no Ki or Kp instead of a coefficient of 1.
        EXPECT_EQ(ci.Flags, o.flags);
        EXPECT_EQ(VXToUtf8(r.GetString("Nazev typ")), o.label);
        EXPECT_EQ(r.GetByte("Paragraf"), o.paragraf);
        if (std::string(i.kind) == "Domek") ExpectAmount(r.GetDouble("K radovy"), o.kr, "KR");
        // A flat roof clears the stored attic; the row-house code stays stored.
        EXPECT_EQ(m->Input.GetByte("Podkrovi"), i.type.strecha == 1 ? 0 : i.type.podkrovi);
        EXPECT_EQ(m->Input.GetByte("Radovy"), i.type.radovy);
    }
}

TEST_F(Domky, HouseResultItemsAndFigures) {
    TVXMethod* m = Make("Domek", VYHLASKA_540_2002);
    // The empty volume between 400 and 100 counts as nothing, so the volume is 500. The last
    // attribute, 2, is the end row house with 0.95.
    Fill(m, {0, 0, 0, 0, 0, 0, 2}, {"400", "", "100"}, {"80", "20*1"}, kStandard);
    // This floor has no index set. Its 30 m2 count among the floors and in their sum, but not in
    // the built-up area.
    AddRow(m->Input, "Podlazi")->SetExpression("Plocha", TVXExpression("30"));
    TVXDataObject* cellar = AddRow(m->Input, "Podlazi");
    // Type 2 makes the row a cellar: it is counted as the one underground floor, and its 40 m2
    // join the sum 80 + 20 + 30 + 40 = 170.
    cellar->SetByte("Typ", 2);
    cellar->SetByte("Idx", 0);
    cellar->SetExpression("Plocha", TVXExpression("40"));
    Wear20(m);
    // Half of the house is owned. The share is applied last: 2 226 345 less 20 % is 1 781 076, and
    // half of that 890 538.
    m->Input.SetBool("VPodil.Is vpodil", true);
    m->Input.SetDword("VPodil.Podil 1", 1);
    m->Input.SetDword("VPodil.Podil 2", 2);

    // End row house, Ki 1.736 of the sample table: U0 = 2290 x 0.95 x 1.736 = 3776.67 (3776.668),
    // U = 3776.668 x 1.179 = 4452.69; CZ = 2 226 345, CZ0 = 1 888 335; worn 1 781 076, halved 890 538.
    CalcInfo ci;
    const double price = ComputeDomek(m, &ci, &result_);
    TVXDataObject& r = result_;
    TVXDataObject& in = m->Input;
    ExpectAmount(price, 890538, "price, halved under a plain decree");
    ExpectAmount(in.GetDouble("Cena"), 890538, "Cena");
    ExpectAmount(in.GetDouble("ZCena"), 2226345, "ZCena");
    ExpectAmount(in.GetDouble("NCena"), 1888335, "NCena");
    ExpectAmount(ci.FinalPrice, 890538, "final price");
    // The final price divided by Kp, about 755 333.33. Starting from the price without Kp, 1 888
    // 335 x 0.8 x 0.5, would give 755 334 instead, so the two ways are not interchangeable.
    ExpectAmount(ci.FinalPriceNoKp, 890538 / 1.179, "final price / Kp, after the share");
    ExpectAmount(ci.PriceBeforeWear, 2226345, "before adjustments");
    ExpectAmount(ci.PriceNoKp, 1888335, "without Kp");
    // The unworn price with the ownership share already in it: 2 226 345 x 0.5.
    ExpectAmount(ci.PriceNoWear, 1113172.50, "after monument and unfinished, halved");
    ExpectAmount(ci.BuiltUpArea, 170, "A");
    ExpectAmount(ci.EnclosedVolume, 500, "OP");
    ExpectAmount(r.GetDouble("Celkem OP"), 500, "Celkem OP");
    ExpectAmount(r.GetDouble("K radovy"), 0.95, "KR");

    // J = 4452.69 -> 4453, R' = 2 226 500, F = R' - 445 300; the share does not touch them.
    ExpectAmount(r.GetDouble("BUZ_JCena"), 4453, "J");
    ExpectAmount(r.GetDouble("BUZ_RCB"), 2226500, "R'");
    ExpectAmount(r.GetDouble("BUZ_VHB"), 1781200, "F");
    ExpectAmount(r.GetDouble("BUZ_ZP"), 170, "floor areas");
    ExpectAmount(r.GetDouble("BUZ_Opotrebeni"), 20, "wear");
    // These figures are written into the method's input, not into the result record. Three floors
    // above ground are the rows of 80, 20 and 30 m2.
    EXPECT_EQ(in.GetWord("AdditionalBUZ.NP"), 3);
    EXPECT_EQ(in.GetWord("AdditionalBUZ.PP"), 1);
    ExpectAmount(in.GetDouble("AdditionalBUZ.Zastavena plocha"), 100, "built-up area: the first floor only");
    EXPECT_TRUE(r.GetBool("Is true expr"));
    EXPECT_TRUE(r.GetBool("Is radovy"));
    EXPECT_TRUE(r.GetBool("Is koeficient radovy"));
    EXPECT_TRUE(r.GetBool("Is compute K4"));
    EXPECT_TRUE(r.GetBool("USED VPODIL"));
    EXPECT_TRUE(r.GetBool("USED OPOTREBENI"));
    EXPECT_EQ(r.GetByte("Par movita"), 17);
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev radovy")), "řadový krajový");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev konstr")), "zděná");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev strecha")), "se šikmou nebo strmou střechou");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev patrovy")), "s jedním nadzemním podlažím");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev podkrovi")), "nemá podkroví");

    // Computing again gives the same; without a result record the price is the same too.
    CalcInfo again;
    // The second run reads the input that the first one wrote to, so it also shows that the stored
    // prices and figures do not feed back into the computation.
    ExpectAmount(ComputeDomek(m, &again, nullptr), 890538, "no result record");
    ExpectAmount(again.FinalPrice, 890538, "final price again");

    // A floor area not given makes the floor sums not given, not the price.
    AddRow(in, "Podlazi")->SetExpression("Plocha", TVXExpression(""));
    ExpectAmount(ComputeDomek(m, &again, &result_), 890538, "price with an empty floor");
    EXPECT_TRUE(std::isnan(r.GetDouble("BUZ_ZP")));
}

TEST_F(Domky, SavingsBankTakesTheReproductionPriceLessWear) {
    // No Kp; the bank's Ki is 2.126: K4 = 0.784, U = 2290 x 0.784 x 2.126 = 3816.94 (3816.935),
    // CZ = 1 908 470, worn 1 526 776; J = 3817, R' = 1 908 500, F = 1 908 500 - 381 700 = 1 526 800.
    TVXMethod* m = Make("Domek BUZK", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG);
    // The limits of K4 are not switched on here, so 0.784 goes into the price as it is and is not
    // raised to 0.8.
    Fill(m, {}, {"500"}, {"100"}, {{60, "S2"}, {40, "S1"}});
    Wear20(m);
    CalcInfo ci;
    // The bank's price comes from the unit price rounded to whole crowns, 3817 instead of 3816.94.
    // It is returned and stored in "Cena", while CalcInfo keeps the ordinary 1 526 776.
    ExpectAmount(ComputeDomek(m, &ci, &result_), 1526800, "price");
    ExpectAmount(m->Input.GetDouble("Cena"), 1526800, "Cena");
    ExpectAmount(ci.FinalPrice, 1526776, "final price");
    EXPECT_EQ(ci.Flags & CI_KP, 0u);
    EXPECT_NE(ci.Flags & CI_KI, 0u);
    ExpectAmount(ci.Ki, 2.126, "Ki");
    // Without a result record the savings-bank figures are not made.
    ExpectAmount(ComputeDomek(m, &ci, nullptr), 1526776, "price without a result record");
}

TEST_F(Domky, EquipmentBandsAndHandEnteredCoefficient) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        // k4 is the coefficient used in the price, sk4 the value before the limits. They differ
        // where 1.15 is cut to 1.1; the garage of 540/2002 keeps its 1.15, and the ancillary
        // building of that decree does not take the hand-entered value at all.
        double k4, sk4;
        bool larger, computed, table;
        const char* flag; // the band flag that is set
    };
    // "G vybaveni" 1.15 entered by hand, the list gives 1.0.
    const Case cases[] = {
        {"Vedlejsi stavba", VYHLASKA_325_2002, 1.1, 1.15, true, false, false, "Is vetsi VK4"},
        {"Vedlejsi stavba", VYHLASKA_540_2002, 1.0, 1.0, false, false, true, "Is vetsi K4"},
        {"Vedlejsi stavba", VYHLASKA_178_1994, 1.1, 1.15, true, false, false, "Is vetsi VK4"},
        {"Garáž", VYHLASKA_325_2002, 1.1, 1.15, true, false, true, "Is vetsi VK4"},
        {"Garáž", VYHLASKA_540_2002, 1.15, 1.15, false, false, true, "Is vetsi VK4"},
        {"Garáž", VYHLASKA_295_1995, 1.1, 1.15, true, false, false, "Is vetsi VK4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        TVXMethod* m = Make(c.kind, c.decree);
        Fill(m, {}, {"10"}, {"10"}, kStandard);
        m->Input.SetBool("Omezit K4", true);
        // The entered value counts only together with this switch. With it on, "Is compute K4" is
        // false in every case of the table.
        m->Input.SetBool("Is G vybaveni", true);
        m->Input.SetDouble("G vybaveni", 1.15);
        CalcInfo ci;
        Compute(m, &ci, &result_);
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("K4"), c.k4, "K4");
        ExpectAmount(r.GetDouble("SK4"), c.sk4, "SK4");
        // The flag named by the case is expected set only where the upper limit cut the value; for
        // the two cases of 540/2002 it must stay clear.
        EXPECT_EQ(r.GetBool(c.flag), c.larger);
        EXPECT_EQ(r.GetBool("Is compute K4"), c.computed);
        EXPECT_EQ(r.GetBool("Is table"), c.table);
    }
    // Without the hand-entered value an ancillary building under 338/2001 computes K4 from the list.
    TVXMethod* m = Make("Vedlejsi stavba", VYHLASKA_338_2001);
    // The list gives 0.6 + 0.4 x 0.46 = 0.784. The ancillary building's band starts at 0.9, so K4
    // becomes 0.9 where a house would get 0.8.
    Fill(m, {}, {"10"}, {"10"}, {{60, "S2"}, {40, "S1"}});
    m->Input.SetBool("Omezit K4", true);
    ComputeVedlejsi(m, nullptr, &result_);
    ExpectAmount(result_.GetDouble("K4"), 0.9, "narrow band");
    EXPECT_TRUE(result_.GetBool("Is mensi VK4"));
    EXPECT_TRUE(result_.GetBool("Is compute K4"));
    EXPECT_TRUE(result_.GetBool("Is K5"));
    EXPECT_TRUE(result_.GetBool("Is krov"));
}

TEST_F(Domky, BuildingsWithoutFoundationsByDecree) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        // In the first row "S4" says that the foundations are missing and "S2" that they are
        // there; the other rows keep K4 at 1.
        std::vector<Element> elements; // the first row is the foundations; K4 1 in every case
        double cz, price;
        bool flagAfter;
    };
    // House 2290 x 100 = 229 000; cottage 1750 x 100; garage 1375 x 60 = 82 500, whose returned price
    // under a plain decree is R, not the savings-bank R' of 74 280.
    const std::vector<Element> missing{{50, "S4"}, {100, "S2"}}, present{{50, "S2"}, {50, "S2"}};
    // Where the reduction applies it is a tenth: 229 000 becomes 206 100 and 82 500 becomes 74
    // 250. In the cases without it the ticked flag is cleared as well, so the input shows
    // afterwards whether the price was reduced.
    const Case cases[] = {
        {"Domek", VYHLASKA_617_2006, missing, 229000, 229000, false},
        {"Domek", VYHLASKA_617_2006, present, 229000, 206100, true},
        {"Domek", VYHLASKA_452_2003, present, 229000, 229000, false},
        {"Chata", VYHLASKA_640_2004, present, 175000, 175000, false},
        {"Garáž", VYHLASKA_178_1994, present, 82500, 74250, true},
        // An empty list counts as foundations present.
        {"Garáž", VYHLASKA_617_2006, {}, 82500, 74250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        TVXMethod* m = Make(c.kind, c.decree);
        const bool garage = std::string(c.kind) == "Garáž";
        Fill(m, {0, 0, 0, 1}, {garage ? "60" : "100"}, {"10"}, c.elements);
        m->Input.SetBool("Stavba movita", true);
        // Without equipment rows there is nothing to compute K4 from, so the empty case switches
        // to the hand-entered coefficient, which leaves K4 at 1.
        m->Input.SetBool("Is G vybaveni", c.elements.empty());
        const double price = Compute(m, nullptr, &result_);
        ExpectAmount(price, c.price, "price");
        // "ZCena" is the amount after the reduction, "Zakladni cena" the one before it.
        ExpectAmount(m->Input.GetDouble("ZCena"), c.price, "ZCena");
        ExpectAmount(result_.GetDouble("Zakladni cena"), c.cz, "CZ");
        EXPECT_EQ(m->Input.GetBool("Stavba movita"), c.flagAfter);
    }
    // result_ still holds the last case, the garage of 617/2006: 74 250 / 60 = 1237.50 is rounded
    // to 1238, and 1238 x 60 = 74 280. A case added at the end of the table would change these two
    // figures.
    EXPECT_EQ(result_.GetDouble("BUZ_JCena"), 1238);
    EXPECT_EQ(result_.GetDouble("BUZ_RCB"), 74280);
}

// The unfinished building takes the building's own completion (here 50 % from the list) where the
// construction list prices it, else the unfinished-building record, which is not in use here.
TEST_F(Domky, UnfinishedBuildingModeByKindAndDecree) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        // True means that the hand-entered K4 is used. The construction list then does not price
        // the building, and its 50 % completion must not be taken either.
        bool byHand;
        double price, completion;
    };
    // The full prices are 22 900 for the house, 13 750 for the garage and 12 500 for the ancillary
    // building. Each case gives either that or half of it; the garage changes over between
    // 127/1999 and 338/2001.
    const Case cases[] = {
        {"Domek", VYHLASKA_178_1994, false, 11450, 50},
        {"Garáž", VYHLASKA_127_1999, false, 13750, 100},
        {"Garáž", VYHLASKA_338_2001, false, 6875, 50},
        {"Vedlejsi stavba", VYHLASKA_325_2002, true, 12500, 100},
        {"Vedlejsi stavba", VYHLASKA_325_2002, false, 6250, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        TVXMethod* m = Make(c.kind, c.decree);
        Fill(m, {}, {"10"}, {"10"}, kStandard);
        // Fill sets every row to 100 %, so the single row is lowered after it. Its share is 100 %,
        // which makes the building's completion 50 as well.
        dynamic_cast<TVXDataObject*>(m->Input.GetList("Vybaveni")->GetItem(0))
            ->SetDouble("Rozestavenost", 50.0);
        m->Input.SetBool("Is nedostavba", true);
        m->Input.SetBool("Is G vybaveni", c.byHand);
        CalcInfo ci;
        ExpectAmount(Compute(m, &ci, &result_), c.price, "price");
        // The completion is an output too: it is stored in the method's input and in the
        // appraisal's data, and shown in CalcInfo.
        ExpectAmount(m->Input.GetDouble("Rozestavenost"), c.completion, "completion");
        ExpectAmount(review_->ReviewData.GetDouble("Rozestavenost"), c.completion, "appraisal's completion");
        ExpectAmount(ci.Completion, c.completion, "completion shown");
        // The step counts as used only if something is unfinished; at 100 % the result record does
        // not report it although the switch is on.
        EXPECT_EQ(result_.GetBool("USED NEDOSTAVBA"), c.completion != 100);
    }
}

TEST_F(Domky, TypeLetters) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        Type type;
        const char* label;
    };
    const Case cases[] = {
        {"Domek", VYHLASKA_3_2008, {0, 0, 0, 0, 1, 0}, "typ A"},
        {"Domek", VYHLASKA_3_2008, {1, 0, 0, 0, 0, 1}, "typ F"},
        {"Domek", VYHLASKA_3_2008, {2, 0, 0, 0, 0, 0}, "typ CH"},
        {"Domek", VYHLASKA_3_2008, {2, 1, 0, 0, 0, 1}, "typ K"},
        {"Domek", VYHLASKA_3_2008, {3, 1, 0, 0, 0, 1}, "typ O"},
        {"Domek", VYHLASKA_3_2008, {4, 0, 0, 0, 0, 0}, ""},
        {"Chata", VYHLASKA_3_2008, {0, 0, 0, 1}, "typ A"},
        {"Chata", VYHLASKA_3_2008, {0, 0, 0, 0}, "typ B"},
        {"Chata", VYHLASKA_3_2008, {3, 1, 0, 0}, "typ H"},
        {"Chata", VYHLASKA_173_2000, {4, 0, 0, 1}, "typ CH"},
        {"Chata", VYHLASKA_540_2002, {4, 0, 0, 1}, "typ I"},
        {"Chata", VYHLASKA_540_2002, {5, 0, 0, 1}, ""},
        {"Vedlejsi stavba", VYHLASKA_3_2008, {0, 0, 0, 0}, "typ B"},
        {"Vedlejsi stavba", VYHLASKA_3_2008, {0, 0, 0, 1}, "typ A"},
        {"Vedlejsi stavba", VYHLASKA_3_2008, {0, 0, 1, 0}, "typ A"},
        {"Vedlejsi stavba", VYHLASKA_3_2008, {2, 0, 0, 0}, "typ F"},
        {"Vedlejsi stavba", VYHLASKA_3_2008, {3, 0, 0, 0}, "typ G"},
        {"Garáž", VYHLASKA_3_2008, {0, 0, 0, 1}, "typ A"},
        {"Garáž", VYHLASKA_3_2008, {0, 0, 0, 0}, "typ B"},
        {"Garáž", VYHLASKA_3_2008, {1, 0, 0, 0}, "typ C"},
        {"Garáž", VYHLASKA_3_2008, {1, 0, 0, 1}, "typ C"},
        {"Garáž", VYHLASKA_3_2008, {2, 0, 0, 1}, ""},
    };
    for (const Case& c : cases) {
        TVXMethod* m = Make(c.kind, c.decree);
        Fill(m, c.type, {"10"}, {"10"}, kStandard);
        Compute(m, nullptr, &result_);
        EXPECT_EQ(VXToUtf8(result_.GetString("Nazev typ")), c.label)
            << c.kind << " " << int(c.type.konstrukce) << int(c.type.podsklepena) << int(c.type.krov);
    }
    // A cottage of the last wall kind shows the caption of a truss allowing no attic.
    TVXMethod* m = Make("Chata", VYHLASKA_540_2002);
    // The stored krov is 1, yet the caption says that no attic is possible: for this wall kind the
    // caption does not follow the stored code.
    Fill(m, {4, 0, 0, 1}, {"10"}, {"10"}, kStandard);
    ComputeChata(m, nullptr, &result_);
    EXPECT_EQ(VXToUtf8(result_.GetString("Nazev krov")), "neumožňující zřízení podkroví");
    EXPECT_EQ(VXToUtf8(result_.GetString("Nazev konstr")), "dřevěná jednostranně obíjená");
}

TEST_F(Domky, AttributesOutsideTheirListsPriceNothing) {
    struct Case {
        const char* kind;
        Type type;
    };
    // The attributes have to be judged one by one. A house's cellar code of 2 would add 2 x 8 = 16
    // to the type index, which is a valid flat-roof type, so a test of the finished index would
    // let it through with a price.
    const Case cases[] = {
        {"Domek", {4, 0, 0, 0}}, {"Domek", {0, 2, 0, 0}},           {"Garáž", {2, 0, 0, 0}},
        {"Chata", {0, 2, 0, 0}}, {"Vedlejsi stavba", {4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TVXMethod* m = Make(c.kind, VYHLASKA_3_2008);
        Fill(m, c.type, {"10"}, {"10"}, kStandard);
        // Compared exactly: the result is a plain 0, neither NaN nor a rounding remainder.
        EXPECT_EQ(Compute(m, nullptr, &result_), 0.0);
        ExpectAmount(result_.GetDouble("Jed cena"), 0, "ZC");
    }
    // An attic code outside its list multiplies by 1.
    TVXMethod* m = Make("Domek", VYHLASKA_178_1994);
    Fill(m, {0, 0, 4, 0}, {"10"}, {"10"}, kStandard);
    // 2290 x 10 with a factor of 1. Unlike a wrong wall kind, a wrong attic code does not take the
    // price away; it only leaves the caption empty.
    ExpectAmount(ComputeDomek(m, nullptr, &result_), 22900, "price");
    EXPECT_EQ(VXToUtf8(result_.GetString("Nazev podkrovi")), "");
    // The same rule at the functions themselves: a code outside the list, or one that stands for
    // no attic, multiplies by 1 and never by 0.
    EXPECT_EQ(DomekPodkroviKoef(1, 4), 1.0);
    EXPECT_EQ(DomekRadovyKoef(3), 1.0);
    EXPECT_EQ(GarazPodkroviKoef(0), 1.0);
}

TEST_F(Domky, ChecksWarnAtTheirLimitsAndLinkTheAccessories) {
    const Finding noVolume{citError, "Musí být zadán alespoň jeden obestavěný prostor.", "OP"};
    const Finding cottageVolume{citWarning, "Obestavěný prostor rekreační chaty nesmí přesáhnout 360 m3.",
                                "OP"};
    const Finding cottageArea{citWarning, "Zastavěná plocha rekreační chaty nesmí přesáhnout 80 m2.",
                              "Podlazi"};
    const Finding shedArea{citWarning, "Zastavěná plocha vedlejší stavby nesmí přesáhnout 100 m2.", "Plocha"};

    {
        TVXMethod* m = Make("Domek", VYHLASKA_3_2008);
        TVXConsistList list;
        EXPECT_FALSE(CheckDomek(m, list));
        const auto f = Findings(list);
        // Stops the test on an empty list, because the next line reads the first finding.
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f[0], noVolume);
        // The volume error comes first and once, not again from another part of the check.
        EXPECT_EQ(std::count(f.begin(), f.end(), noVolume), 1);
    }
    struct CottageCase {
        // Each case needs at least two volumes, since the failure message below prints the second
        // one.
        std::vector<const char*> volumes, floors;
        bool volumeWarning, areaWarning;
    };
    // The limits themselves are allowed: 200 + 160 = 360 m3 and 80 m2 give no warning, 360.5 and
    // 80.01 do. Empty rows count as nothing and do not hide the sum of the others, as in 50 + 30 =
    // 80.
    const CottageCase cottages[] = {
        {{"200", "160"}, {"80"}, false, false},
        {{"200", "160,5"}, {"80,01"}, true, true},
        {{"360", ""}, {"50", "", "30"}, false, false},
    };
    for (const CottageCase& c : cottages) {
        TVXMethod* m = Make("Chata", VYHLASKA_3_2008);
        Fill(m, {}, c.volumes, c.floors, kStandard);
        TVXConsistList list;
        CheckChata(m, list);
        const auto f = Findings(list);
        EXPECT_EQ(Has(f, cottageVolume), c.volumeWarning) << c.volumes[1];
        EXPECT_EQ(Has(f, cottageArea), c.areaWarning) << c.floors[0];
    }
    for (uint16_t propertyType : {50, 150, 0, 3}) {
        TVXMethod* m = Make("Vedlejsi stavba", VYHLASKA_3_2008);
        review_->ReviewData.SetWord("Typ nemovitosti", propertyType);
        // 100 + 20 = 120 m2 is over the limit each time, so the property type alone decides
        // whether the warning comes; 50 and 150 are the two that lift it.
        Fill(m, {}, {"300"}, {"100", "20"}, kStandard);
        TVXConsistList list;
        CheckVedlejsi(m, list);
        EXPECT_EQ(Has(Findings(list), shedArea), propertyType != 50 && propertyType != 150) << propertyType;
    }

    // Garages and ancillary buildings check the construction list from 338/2001, the unfinished
    // building before; an empty list is the list's own error.
    struct ListCase {
        const char* kind;
        VyhlaskaCode decree;
        bool listChecked;
    };
    for (const ListCase& c :
         {ListCase{"Garáž", VYHLASKA_325_2002, true}, ListCase{"Garáž", VYHLASKA_127_1999, false},
          ListCase{"Vedlejsi stavba", VYHLASKA_127_1999, false},
          ListCase{"Chata", VYHLASKA_178_1994, true}}) {
        TVXMethod* m = Make(c.kind, c.decree);
        // The empty element list is the probe: a finding on "Vybaveni" shows that the construction
        // list was looked at.
        Fill(m, {}, {"10"}, {"10"}, {});
        TVXConsistList list;
        m->Variant->Check(m, list);
        bool listFinding = false;
        for (const Finding& f : Findings(list))
            if (std::get<2>(f) == "Vybaveni") listFinding = true;
        EXPECT_EQ(listFinding, c.listChecked) << c.kind << " " << int(c.decree);
    }

    // The accessory buildings take the part, appraisal and host method.
    TVXMethod* m = Make("Garáž", VYHLASKA_3_2008);
    // A garage has the same check function as a house, so the links made for accessories are
    // tested here on a garage.
    TVXDataObject* row = AddRow(m->Input, "Prislusenstvi objekty");
    auto* accessory = new TVXObject;
    row->GetBasic("Object") = accessory;
    auto* inner = new TVXMethod(accessory);
    accessory->Methods()->Insert(inner);
    TVXConsistList list;
    CheckDomek(m, list);
    // The part index comes from the garage's object, the appraisal from its method. The method
    // inside the accessory needs the appraisal as well, not only the object around it.
    EXPECT_EQ(accessory->Data.GetDword("Part index"), 7u);
    EXPECT_EQ(accessory->Review, review_.get());
    EXPECT_EQ(accessory->HostMethod, m);
    EXPECT_EQ(inner->Review, review_.get());
}

// What the frame hook below was last called with. The starting 0 matters: the test reads it before
// the hook is installed to show that nothing was called.
VyhlaskaCode g_frameDecree = 0;

TVXFrame* RecordFrameDecree(TVXMethod*, TVXForm*, VyhlaskaCode decree) {
    // Returning no frame keeps the test free of windows; the decree handed over is all that is
    // recorded.
    g_frameDecree = decree;
    return nullptr;
}

TEST_F(Domky, KindsAsStartUpLeavesThem) {
    struct Kind {
        const char* name;
        // Null in this table does not mean that the kind has no check. It marks the two unit
        // kinds, for which the test asks only that some check and compute function be set.
        TVXMVariant::CheckProc check;
        TVXMVariant::FrameProc frame;
        TVXMVariant::ComputeProc compute;
    };
    const Kind kinds[] = {
        {"Domek", &CheckDomek, &CreateDomekFrame, &ComputeDomek},
        {"Domek BUZK", &CheckDomek, &CreateDomekFrame, &ComputeDomek},
        {"Chata", &CheckChata, &CreateChataFrame, &ComputeChata},
        {"Chata BUZK", &CheckChata, &CreateChataFrame, &ComputeChata},
        {"Garáž", &CheckDomek, &CreateGarazFrame, &ComputeGaraz},
        {"Garáž BUZK", &CheckDomek, &CreateGarazFrame, &ComputeGaraz},
        {"Vedlejsi stavba", &CheckVedlejsi, &CreateVedlejsiFrame, &ComputeVedlejsi},
        {"Vedlejsi stavba BUZK", &CheckVedlejsi, &CreateVedlejsiFrame, &ComputeVedlejsi},
        {"Byt domek", nullptr, &CreateBytDomekFrame, nullptr},
        {"Nebyt domek", nullptr, &CreateBytDomekFrame, nullptr},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Looked up by name in the registry, as the kinds stand after registration. The assertion
        // must stop the test on null, because the lines after it read through the pointer.
        TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(Utf8ToVX(k.name).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->InputClass, DC_DOMKY());
        EXPECT_EQ(v->ResultClass, DC_DOMEK_V());
        EXPECT_EQ(v->CreateFrame, k.frame);
        EXPECT_EQ(v->Convert, nullptr);
        if (k.check) {
            EXPECT_EQ(v->Check, k.check);
            EXPECT_EQ(v->Compute, k.compute);
            // Holds for the eight building kinds, whose check and compute functions are compared
            // above.
            EXPECT_FALSE(IsDeclaredVariant(v));
        } else {
            EXPECT_NE(v->Check, nullptr);
            EXPECT_NE(v->Compute, nullptr);
        }
    }

    // Frames come from the hook with the decree byte, bank flag included; without one, none.
    EXPECT_EQ(CreateGarazFrame(Make("Garáž", VYHLASKA_3_2008), nullptr), nullptr);
    EXPECT_EQ(g_frameDecree, 0);
    // Global state: the hook stays installed for the whole process until the reset at the end of
    // this test.
    BuildingFrameHooks().Garaz = &RecordFrameDecree;
    CreateGarazFrame(Make("Garáž BUZK", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG), nullptr);
    EXPECT_EQ(g_frameDecree, 0x88);
    // The house has its own hook, which is not set here. The recorded decree must stay that of the
    // garage, so the kinds do not share one hook.
    CreateDomekFrame(Make("Domek", VYHLASKA_452_2003), nullptr);
    EXPECT_EQ(g_frameDecree, 0x88);
    // Clears the hooks together, so that later tests create no frames through this recorder.
    BuildingFrameHooks() = {};
}

// With the shipped sample share tables the check names the missing table, not the valuer's sums.
TEST_F(Domky, ASampleShareTableIsNamedByTheCheck) {
    const struct {
        const char* kind;
        VyhlaskaCode decree;
        const char* object;
        const char* table;
    } rows[] = {
        {"Domek", VYHLASKA_3_2008, "rodinné domy", "DomekPodily_8"},
        {"Domek", VYHLASKA_325_2002, "rodinné domy", "DomekPodily_3_7"},
        {"Chata", VYHLASKA_3_2008, "rekreační chaty a chalupy", "ChataPodily_8"},
        {"Vedlejsi stavba", VYHLASKA_640_2004, "vedlejší stavby", "VedlejsiPodily_8_13"},
        {"Garáž", VYHLASKA_338_2001, "garáže", "GarazPodily_1_7"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.table);
        TVXMethod* m = Make(r.kind, r.decree);
        // The construction list stays empty, so the finding is caused by the share table of the
        // decree and not by rows entered by the user.
        Fill(m, {}, {"500"}, {"100"}, {});
        TVXConsistList list;
        m->Variant->Check(m, list);
        const std::string text = std::string("Tabulka objemových podílů konstrukcí pro vyhlášku ") +
                                 VyhlaskaNumber(r.decree) + " Sb. (" + r.object +
                                 ") není k dispozici: obsahuje jen vzorová data. Doplňte tabulku " + r.table +
                                 " do složky dat programu.";
        const auto f = Findings(list);
        // Severity, text and item have to match exactly: an error, because without the shares the
        // list cannot price the building.
        EXPECT_TRUE(Has(f, Finding{citError, text, "Vybaveni"}))
            << testing::PrintToString(FindingLines(list));
        // Sums taken from sample shares would be wrong whatever the user enters, so no line may
        // ask for 100 %.
        for (const std::string& line : FindingLines(list))
            EXPECT_EQ(line.find("má být 100%"), std::string::npos) << line;
    }
}

// Ki of a sample table without the object's row counts 1.0; the check warns and names the table
// (the kind map when it lacks the kind, else the Ki table), and says nothing when the row is there.
TEST_F(Domky, ASampleKiTableIsNamedByTheCheck) {
    const struct {
        const char* kind;
        VyhlaskaCode decree;
        // The same house under 3/2008 stands in the table with and without a classification:
        // without one the table has no row for it, with 462111010 it has.
        uint32_t selKi;   // the classification chosen from 3/2008; 0 keeps the appraisal's
        const char* what; // null: no warning
        const char* table;
    } rows[] = {
        {"Domek", VYHLASKA_640_2004, 0, "zatřídění staveb pro koeficient Ki", "KiMap_9_10"},
        {"Domek", VYHLASKA_338_2001, 0, "zatřídění staveb pro koeficient Ki", "KiMap_6_7"},
        {"Domek", VYHLASKA_3_2008, 0, "koeficientů Ki", "Ki_13"},
        {"Vedlejsi stavba", VYHLASKA_3_2008, 0, "koeficientů Ki", "Ki_13"},
        // The one row the sample holds: family houses with one flat.
        {"Domek", VYHLASKA_3_2008, 462111010, nullptr, nullptr},
        {"Domek", VYHLASKA_178_1994, 0, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + VyhlaskaNumber(r.decree));
        TVXMethod* m = Make(r.kind, r.decree);
        Fill(m, {}, {"500"}, {"100"}, {});
        // Set only when given, so that a 0 in the table is not stored as a classification of its
        // own.
        if (r.selKi) m->Input.SetDword("KP.Sel Ki", r.selKi);
        TVXConsistList list;
        m->Variant->Check(m, list);
        std::vector<std::string> found;
        // Other findings, such as the one on the share table, are expected here and left aside.
        for (const std::string& line : FindingLines(list))
            if (line.find("Ki") != std::string::npos) found.push_back(line);
        if (!r.what) {
            EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
            if (r.selKi) {
                // The value of the sample's one row. It proves that the silence of the check means
                // a found coefficient and not a warning left out.
                EXPECT_DOUBLE_EQ(GetKi(m, OC_DOMEK, 0, 0), 2.031);
            }
            continue;
        }
        // The price is still computed with a neutral 1.0, so the warning is the only sign that the
        // coefficient is not the real one.
        EXPECT_EQ(GetKi(m, OC_DOMEK, 0, 0), 1.0);
        const std::string text = std::string("Tabulka ") + r.what + " pro vyhlášku " +
                                 VyhlaskaNumber(r.decree) +
                                 " Sb. není k dispozici: obsahuje jen vzorová data. Doplňte tabulku " +
                                 r.table + " do složky dat programu.";
        EXPECT_TRUE(Has(Findings(list), Finding{citWarning, text, "KP.Sel Ki"}))
            << testing::PrintToString(FindingLines(list));
    }
}

// Kp of a territory that the sample Kp table lacks counts 1.0 and the check warns; the one
// territory the sample holds gives its Kp without a word.
TEST_F(Domky, ASampleKpTableIsNamedByTheCheck) {
    const std::string text = "Tabulka koeficientů Kp pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje jen "
                             "vzorová data. Doplňte tabulku KpTable_13 do složky dat programu.";
    // The first territory is not in the sample table, the second is its one row.
    for (const uint32_t territory : {210106u, 990150u}) {
        SCOPED_TRACE(territory);
        TVXMethod* m = Make("Domek", VYHLASKA_3_2008);
        // Called again after Make, which has already set the default territory, so this one
        // replaces it.
        SetTerritory(1.0, territory);
        Fill(m, {}, {"500"}, {"100"}, {});
        TVXConsistList list;
        m->Variant->Check(m, list);
        const bool warned = Has(Findings(list), Finding{citWarning, text, "KP.Korekce KP"});
        EXPECT_EQ(warned, territory == 210106u) << testing::PrintToString(FindingLines(list));
        // The value and the warning belong together: 1.0 comes with the warning, 0.58 without it.
        EXPECT_DOUBLE_EQ(KpValueOfMethod(m, 0), territory == 210106u ? 1.0 : 0.58);
    }
}

// A share table of the valuer's firm, copied into the data folder, prices the next valuation:
// 50 per mille for the first construction (substandard, 0.46), 38 for each of the others.
TEST_F(Domky, AShareTableFileOfTheDataFolderPricesTheHouse) {
    const std::string folder = testutils::MakeTempDir("tables");
    // The header names the kind of table, the table itself, its completeness and the number of
    // columns. 26 has to match the values written in each row below.
    std::string table = "TABLE\tshares\tDomekPodily_8\tcomplete\t26\n";
    // Four equal rows, so it does not matter which of them the house's type selects. Each adds up
    // to 50 + 25 x 38 = 1000 per mille.
    for (int r = 0; r < 4; ++r) {
        table += "50";
        for (int i = 1; i < 26; ++i)
            table += "\t38";
        table += "\n";
    }
    testutils::WriteBytes(folder + "/DomekPodily_8.tsv", table + "END\n");
    // The call returns the problems it found, so empty means that the file was accepted. The
    // loaded table replaces the built-in one for the whole process until it is restored below.
    ASSERT_TRUE(LoadDecreeTableFiles({Utf8ToVX(folder.c_str())}).empty());

    TVXMethod* m = Make("Domek", VYHLASKA_3_2008);
    Fill(m, {}, {"500"}, {"100"}, {});
    Wear20(m);
    // Must come after the file is loaded, since the rows take their shares from the table in
    // force. It also has to come before the marks are set, because they are written into these
    // rows.
    RebuildKonstrukce(m->Input, OC_DOMEK, VYHLASKA_3_2008);
    TVXList* parts = m->Input.GetList("Vybaveni");
    ASSERT_EQ(ListCount(parts), 26);
    for (uint16_t i = 0; i < ListCount(parts); ++i) {
        TVXDataObject* part = ListRecord(parts, i);
        // Each row gets exactly one mark: "S1" for the first, "S2" for the other 25. The remaining
        // ones are cleared explicitly, so nothing depends on what the rebuild sets.
        for (const char* mark : {"S1", "S2", "S3", "S4", "S5"})
            part->SetBool(mark, std::string(mark) == (i == 0 ? "S1" : "S2"));
        part->SetByte("Podil", 100);
        part->SetDouble("Rozestavenost", 100.0);
    }
    TVXConsistList list;
    m->Variant->Check(m, list);
    // Counts errors only. Warnings, such as those about a sample Ki or Kp table, are let through,
    // and both coefficients count as 1 in the price below.
    const auto errors = [](const TVXConsistList& l) {
        const auto f = Findings(l);
        return std::count_if(f.begin(), f.end(), [](const Finding& x) { return std::get<0>(x) == citError; });
    };
    EXPECT_EQ(errors(list), 0) << testing::PrintToString(FindingLines(list));

    // K4 = 0.95 + 0.05 x 0.46 = 0.973; U = 2290 x 0.973 = 2228.17; CZ = 500 x 2228.17 = 1 114 085,
    // worn by 20 %: 891 268.
    CalcInfo ci;
    const double price = Compute(m, &ci, &result_);
    ExpectAmount(ci.K4, 0.973, "K4");
    ExpectAmount(ci.AdjustedPrice, 2228.17, "ZCU");
    ExpectAmount(result_.GetDouble("Zakladni cena"), 1114085.00, "CZ");
    ExpectAmount(price, 891268.00, "price");

    // Without the file the next start is back at the sample table.
    RestoreBuiltInDecreeTables();
    TVXConsistList again;
    m->Variant->Check(m, again);
    // The method keeps its 26 rows, but the table behind them is the sample again, so the check
    // that passed before now gives one error.
    EXPECT_EQ(errors(again), 1) << testing::PrintToString(FindingLines(again));
}

// Plain table lookups that need neither an appraisal nor a registered kind, hence no fixture. An
// index past the end gives 0, which is what turns an unknown type into a zero price.
TEST(HouseBasePrices, WholeTablesByTypeIndex) {
    EXPECT_EQ(DomekZakladniCeny(0), 2290);
    EXPECT_EQ(DomekZakladniCeny(7), 1780);
    // The index is 16 for a flat roof, 8 for a cellar, 4 for a second floor, plus the wall kind: 8
    // + 4 + 2 = 14 is the two-storey house worked above, and 31 is the last valid one.
    EXPECT_EQ(DomekZakladniCeny(14), 1975);
    EXPECT_EQ(DomekZakladniCeny(17), 2720);
    EXPECT_EQ(DomekZakladniCeny(31), 1905);
    EXPECT_EQ(DomekZakladniCeny(32), 0);
    EXPECT_EQ(ChataZakladniCeny(4), 850);
    EXPECT_EQ(ChataZakladniCeny(8), 1440);
    EXPECT_EQ(ChataZakladniCeny(10), 0);
    EXPECT_EQ(VedlejsiZakladniCeny(5), 1015);
    EXPECT_EQ(VedlejsiZakladniCeny(7), 780);
    EXPECT_EQ(VedlejsiZakladniCeny(8), 0);
    EXPECT_EQ(GarazZakladniCeny(2), 1235);
    EXPECT_EQ(GarazZakladniCeny(4), 0);
    // The house's attic factor depends on the floors as well as on the attic code; the cottage's
    // takes the code alone.
    EXPECT_DOUBLE_EQ(DomekPodkroviKoef(1, 2), 1.075);
    EXPECT_DOUBLE_EQ(ChataPodkroviKoef(3), 1.12);
}

} // namespace
