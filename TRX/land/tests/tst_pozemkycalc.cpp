// The land price by decree to the haléř: building plots with their coefficients, minimum and
// maximum prices, deductions and surcharges; agricultural, forest, other and water land; the
// ownership share, the hand-over values and the price record.

#include "Pozemky.h"
#include "PozemkyCalc.h"

#include "BuildingLandPrice.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ILexikon.h"
#include "MethodSupport.h"
#include "KindValuationFixture.h"
#include "LandRecords.h"
#include "LandTestSupport.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Part.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, int>>;

// Fixture shared by the tests below. A test builds a land object with Make, adds input rows with
// Plot, runs Calc and then reads two places: the result object returned by Out, and the input rows
// themselves, because the calculation writes each plot's price, unit price and flags back into its
// row.
class PozemkyCalc : public KindValuationTest {
protected:
    // Runs once, before the first test of the suite. Make creates its method by name, so the model
    // and the land methods have to be registered by then.
    static void SetUpTestSuite() {
        RegisterModelWithLexicon();
        RegisterPozemky();
    }

    // A land object under the decree in an appraisal without parts, with the base prices given.
    TVXMethod* Make(VyhlaskaCode decree, double cenaSPoz = 100.0, double cenaZPoz = NAN) {
        // The appraisal comes first, since the base prices below are written into the data of the
        // review it sets up. A test that calls Make a second time therefore has to set its own
        // review values again.
        NewAppraisal(decree, "TstPozemky");
        SetTerritory(1.0, 999999); // no Kp row: Kp 1.0
        TVXDataObject& r = review_->ReviewData;
        r.SetDouble("Cena SPoz", cenaSPoz);
        r.SetDouble("Cena ZPoz", cenaZPoz);
        r.SetBool("Is satelit", false);
        r.SetByte("Prirazka ZP", 0);
        r.SetBool("Is auto STP", false);
        // Dropping the top bit gives a decree with that bit set the same variant as the decree
        // without it.
        const uint8_t low = decree & 0x7F;
        // Neighbouring decrees share one catalogue variant, so the ranges have to follow the order
        // of the codes: 3 gives variant 2, 5 to 7 give variant 4, and 13 and above give variant 8.
        const int variant = low <= 2    ? 1
                            : low == 3  ? 2
                            : low == 4  ? 3
                            : low <= 7  ? 4
                            : low <= 9  ? 5
                            : low == 10 ? 6
                            : low <= 12 ? 7
                                        : 8;
        return NewMethod(("Pozemky " + std::to_string(variant)).c_str());
    }

    // Manual Kp of the family-house column (1.0 without a territory row) with the Ki given.
    static void ManualKp(TVXMethod* m, double ki) {
        // Ki is used as given only together with this switch. A Ki of 0.5 halves the unit price
        // before the limits are applied.
        m->Input.SetBool("KP.No automaticky KP", true);
        m->Input.SetDouble("KP.Val Ki", ki);
    }

    // Adds one input row and returns it so that a test can set further fields and later read the
    // results from it. The row stays in the input list.
    static TVXDataObject* Plot(TVXDataObject& in, const char* list, uint8_t typ, double area,
                               double price = NAN) {
        TVXDataObject* r = AddRow(in, list);
        // Forest and agricultural rows are given no kind, so the typ argument has no effect for
        // these two lists.
        if (std::string(list) != "Les" && std::string(list) != "Zem") r->SetByte("Typ", typ);
        r->SetDouble("Rozloha", area);
        // NAN stands for "no price given": the field is then left unwritten, which differs from a
        // price of 0.
        if (!std::isnan(price)) r->SetDouble("Jedn cena", price);
        return r;
    }

    // Each run starts from a fresh price record, so nothing from an earlier run adds up. A test
    // that needs values in the record beforehand has to fill info_ and call Calculate itself, as
    // the share test does.
    double Calc(TVXMethod* m) {
        info_ = CalcInfo();
        info_.Flags = CI_BUILDING_START;
        return m->Calculate(&info_);
    }

    // This is a reference to the method's own result, not a copy, so what is read through it
    // changes with the next Calc.
    TVXDataObject& Out(TVXMethod* m) { return m->Result; }

    // Returns the text and signed per cent of each list line in order, so one comparison checks
    // the content, the order and the number of lines. A missing list counts as an empty one.
    static Lines LinesOf(TVXDataObject& out, const char* list) {
        Lines lines;
        TVXList* l = out.GetList(list);
        for (uint32_t i = 0; l && i < l->Count(); ++i) {
            auto* r = static_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)));
            lines.emplace_back(VXToUtf8(r->GetString("Srazky text")), r->GetInt16("Srazky value"));
        }
        return lines;
    }
    static TVXDataObject* Line(TVXDataObject& out, const char* list, uint16_t i) {
        return static_cast<TVXDataObject*>(out.GetList(list)->GetItem(i));
    }
    // The list must exist here, unlike in LinesOf. An empty list gives an empty vector.
    static std::vector<double> Koefs(TVXDataObject& out, const char* list) {
        std::vector<double> k;
        TVXList* l = out.GetList(list);
        for (uint32_t i = 0; i < l->Count(); ++i)
            k.push_back(static_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)))->GetDouble("Koef"));
        return k;
    }

    // Kept as a member so that a test can still read the flags and prices of the record after Calc
    // has returned.
    CalcInfo info_;
};

// A built-up plot of list I is priced in two lines from the kind's coefficient-1.0 line; without a
// built-up part at 0.8 of the unit price.
TEST_F(PozemkyCalc, BuiltUpPlotOfListOne) {
    TVXMethod* m = Make(VYHLASKA_3_2008);
    ManualKp(m, 1.0);
    // 200 m² built up at 100 and the other 800 m² at 40 give 20,000 + 32,000 = 52,000. The bare
    // plot adds 1,000 × 80, which makes 132,000 in all.
    TVXDataObject* row = Plot(m->Input, "Stav1", 1, 1000.0);
    row->SetDouble("Zastavenost", 200.0);
    TVXDataObject* bare = Plot(m->Input, "Stav1", 1, 1000.0);
    // An area of 0 beside a built-up part (the check reports it) is worth nothing, never less.
    TVXDataObject* empty = Plot(m->Input, "Stav1", 1, 0.0);
    // Subtracting the built-up part from the area would leave -5 m², so this row guards against a
    // negative rest lowering the total.
    empty->SetDouble("Zastavenost", 5.0);
    ExpectAmount(Calc(m), 132000.0, "price");
    TVXDataObject& out = Out(m);
    // The unit lines do not follow the order of the plots: the first plot needs 1.0 and 0.4 and
    // the second 0.8, yet 0.8 is expected in the middle.
    EXPECT_EQ(Koefs(out, "Ceny1"), (std::vector<double>{1.0, 0.8, 0.4}));
    ExpectAmount(Line(out, "Ceny1", 0)->GetDouble("Ucena"), 100.0, "unit line");
    ExpectAmount(Line(out, "Ceny1", 1)->GetDouble("Ucena"), 80.0, "0.8 line");
    ExpectAmount(Line(out, "Ceny1", 2)->GetDouble("Ucena"), 40.0, "0.4 line");
    // The flag separates the two ways of reading a row. With it, Jcena is the unit price of the
    // built-up part and Jcena2 that of the rest; the bare plot has its 0.8 price in Jcena.
    EXPECT_TRUE(row->GetBool("Is double line"));
    ExpectAmount(row->GetDouble("Item cena1"), 20000.0, "built-up part");
    ExpectAmount(row->GetDouble("Item cena2"), 32000.0, "rest");
    ExpectAmount(row->GetDouble("Item cena"), 52000.0, "plot");
    ExpectAmount(row->GetDouble("Zbytek"), 800.0, "rest area");
    ExpectAmount(row->GetDouble("Jcena"), 100.0, "unit price");
    ExpectAmount(row->GetDouble("Jcena2"), 40.0, "unit price of the rest");
    EXPECT_FALSE(row->GetBool("Is mincena"));
    EXPECT_EQ(VXToUtf8(row->GetString("Typ str")), "§ 28 odstavec 3");
    EXPECT_FALSE(bare->GetBool("Is double line"));
    ExpectAmount(bare->GetDouble("Item cena"), 80000.0, "bare plot");
    ExpectAmount(bare->GetDouble("Jcena"), 80.0, "bare unit price");
    ExpectAmount(empty->GetDouble("Item cena"), 0.0, "no area");
    ExpectAmount(out.GetDouble("K cena 1"), 132000.0, "list I");
    // The built-up kind hands nothing over.
    ExpectAmount(m->Input.GetDouble("Cena4Vynos"), 0.0, "income");
    // The start flag passed in by Calc is gone afterwards; the whole value is compared, so no
    // other flag may remain.
    EXPECT_EQ(info_.Flags, CI_FINAL_PRICE);
    ExpectAmount(info_.FinalPrice, 132000.0, "CC");
}

TEST_F(PozemkyCalc, ListOneDeductionsMultiplyByGroup) {
    TVXMethod* m = Make(VYHLASKA_3_2008);
    ManualKp(m, 1.0);
    // The arguments are the value and then the index in the array. Index 21 belongs to the first
    // group and index 0 to the second, as the two result lists below show.
    m->Input.SetWord("Stav1 srazky.%", 10, 21);
    m->Input.SetWord("Stav1 srazky.%", 5, 0);
    Plot(m->Input, "Stav1", 0, 500.0);
    ExpectAmount(Calc(m), 42750.0, "price");
    TVXDataObject& out = Out(m);
    EXPECT_EQ(LinesOf(out, "First srazky"), (Lines{{"1.1 Pozemek v nevýznamné obci:", -10}}));
    EXPECT_EQ(LinesOf(out, "Srazky"), (Lines{{"2.1. Přístup po nezpevněné komunikaci:", -5}}));
    EXPECT_EQ(out.GetInt16("First value"), -10);
    EXPECT_EQ(out.GetInt16("Second value"), -5);
    // The groups multiply and do not add: 0.90 × 0.95 = 0.855, a combined deduction of 14.5 % and
    // not 15 %. The unit price becomes 85.5 and 500 m² cost 42,750.
    ExpectAmount(out.GetDouble("C srazka"), -14.5, "combined");
    EXPECT_TRUE(out.GetBool("Is any srazka"));
    ExpectAmount(Line(out, "Ceny1", 0)->GetDouble("Ucena"), 85.5, "unit price");
    // A plain plot of list I is handed to the income method and, from 3/2008, to the growths.
    ExpectAmount(m->Input.GetDouble("Cena4Vynos"), 42750.0, "income price");
    ExpectAmount(m->Input.GetDouble("Vymera4Vynos"), 500.0, "income area");
    ExpectAmount(m->Input.GetDouble("Cena4SimplePorost"), 42750.0, "growths price");

    // Computing again gives the same lists.
    Calc(m);
    // The result object is reused between runs, so the lists have to be rebuilt and not appended
    // to.
    EXPECT_EQ(LinesOf(Out(m), "First srazky").size(), 1u);
    EXPECT_EQ(Out(m).GetList("Ceny1")->Count(), 1u);
}

// Cases of one plot: decree, list, kind, area, base price, and the price per m² it gets.
TEST_F(PozemkyCalc, BuildingPlotsByDecree) {
    // A case without a setUp function runs with the automatic Kp and Ki, so its expected price
    // includes whatever factor the decree gives for the territory set in Make.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        const char* list;
        uint8_t typ;
        double area, cenaSPoz;
        double price, jcena;
        // The flag marks more than a raised price: under 3/2008 it is also set at the upper limit,
        // where 1,000 × 2.031 = 2,031 is cut to 1,800. The limit of 100 in list II under 295/1995
        // leaves it false.
        bool minimum;
        std::function<void(TVXMethod*)> setUp = nullptr;
    } cases[] = {
        {"third list 338/2001 raised to 40", VYHLASKA_338_2001, "Stav3", 0, 100.0, 50.0, 4000.0, 40.0, true},
        {"third list 338/2001 never capped", VYHLASKA_338_2001, "Stav3", 0, 100.0, 1000.0, 70000.0, 700.0,
         false},
        {"third list 3/2008 capped at 1,800 (Ki 2.031)", VYHLASKA_3_2008, "Stav3", 0, 10.0, 1000.0, 18000.0,
         1800.0, true},
        {"third list 3/2008 above its minimum", VYHLASKA_3_2008, "Stav3", 0, 10.0, 1000.0, 10000.0, 1000.0,
         false, [](TVXMethod* m) { ManualKp(m, 1.0); }},
        {"third list 3/2008 below its minimum of 600", VYHLASKA_3_2008, "Stav3", 0, 10.0, 1000.0, 6000.0,
         600.0, true, [](TVXMethod* m) { ManualKp(m, 0.5); }},
        {"price map keeps its price", VYHLASKA_3_2008, "Stav3", 3, 10.0, 1000.0, 12500.0, 1250.0, false,
         [](TVXMethod* m) {
             // The price map plot is paid at the row's own price, 10 × 1,250 = 12,500. The base
             // price of 1,000 plays no part.
             static_cast<TVXDataObject*>(m->Input.GetList("Stav3")->GetItem(0))
                 ->SetDouble("Jedn cena", 1250.0);
         }},
        {"kind 6 under 640/2004 from 75", VYHLASKA_640_2004, "Stav1", 6, 100.0, 100.0, 3750.0, 37.5, false},
        {"kind 3 under 279/1997 raised to 5", VYHLASKA_279_1997, "Stav1", 3, 100.0, 10.0, 500.0, 5.0, true},
        {"list II 279/1997 at 0.75 of the base", VYHLASKA_279_1997, "Stav2", 0, 100.0, 100.0, 7500.0, 75.0,
         false},
        {"list II limited to 100 before 279/1997", VYHLASKA_295_1995, "Stav2", 0, 100.0, 1000.0, 10000.0,
         100.0, false},
        {"list II 540/2002 kind 4 from 0.75 of the base", VYHLASKA_540_2002, "Stav2", 4, 100.0, 100.0, 3000.0,
         30.0, false, [](TVXMethod* m) { ManualKp(m, 1.0); }},
        {"452/2003 kind 4 at least 7", VYHLASKA_452_2003, "Stav1", 4, 100.0, 100.0, 3000.0, 30.0, false},
        {"state purchase of 617/2006 road", VYHLASKA_617_2006, "Stav3", 0, 100.0, 20.0, 4000.0, 40.0, false,
         [](TVXMethod* m) {
             // With Min set and kind 4 chosen, the plot gets 40 per m² although the base price is
             // 20. This minimum leaves the line's limit flag false.
             ManualKp(m, 1.0);
             static_cast<TVXDataObject*>(m->Input.GetList("Stav3")->GetItem(0))->SetBool("Min", true);
             m->Input.SetByte("Druh min cena", 4);
         }},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree, c.cenaSPoz);
        TVXDataObject* row = Plot(m->Input, c.list, c.typ, c.area);
        // This has to follow Plot, since some of the functions change the first row of the list,
        // and come before Calc, which reads what they set.
        if (c.setUp) c.setUp(m);
        ExpectAmount(Calc(m), c.price, c.what);
        ExpectAmount(row->GetDouble("Item cena"), c.price, c.what);
        ExpectAmount(row->GetDouble("Jcena"), c.jcena, c.what);
        // The fifth character of the input list's name is its number, which picks the result list
        // with the unit lines: "Stav2" leads to "Ceny2".
        const char* ceny = c.list[4] == '1' ? "Ceny1" : c.list[4] == '2' ? "Ceny2" : "Ceny3";
        // The line's flag is compared only for kinds other than 3. A price map plot takes its
        // price from the row.
        if (c.typ != 3) {
            EXPECT_EQ(Line(Out(m), ceny, 0)->GetBool("Is mincena"), c.minimum) << c.what;
        }
    }
}

TEST_F(PozemkyCalc, ThirdListOf3_2008CarriesItsLimitsAndDeductions) {
    TVXMethod* m = Make(VYHLASKA_3_2008, 1000.0);
    ManualKp(m, 1.0);
    m->Input.SetBool("Stav3 srazky.%", true, 1);
    m->Input.SetBool("Stav3 srazky.%", true, 10);
    Plot(m->Input, "Stav3", 0, 10.0);
    ExpectAmount(Calc(m), 6500.0, "price");
    TVXDataObject& out = Out(m);
    EXPECT_EQ(out.GetInt16("Srazky3 value"), -35);
    EXPECT_EQ(LinesOf(out, "Srazky3"),
              (Lines{{"3.1. Pozemek v zastavěném území mimo sídelní část obce:", -10},
                     {"3.4. Pozemek se zpevněným prašným povrchem:", -25}}));
    TVXDataObject* rec = Line(out, "Ceny3", 0);
    ExpectAmount(rec->GetDouble("Ucena"), 650.0, "unit price");
    ExpectAmount(rec->GetDouble("Uprava"), -35.0, "deduction");
    EXPECT_TRUE(rec->GetBool("Is KiKp"));
    EXPECT_FALSE(rec->GetBool("Is mincena"));
    // NaN marks a coefficient that is not set, so it needs isnan; a comparison with any number
    // would fail.
    EXPECT_TRUE(std::isnan(rec->GetDouble("Koef2")));
    ExpectAmount(m->Input.GetDouble("Cena4Vynos"), 6500.0, "income");
}

// Land bought by the state: its minimum by kind from 617/2006, 50 Kč/m² under 640/2004; the last
// plain plot of the third list decides the flag.
TEST_F(PozemkyCalc, LandBoughtByTheState) {
    // Here cv is the expected minimum per m², 0 where none applies, and price is that of the
    // second plot alone. With a base of 20, an unknown kind such as 9 leaves 100 × 20 = 2,000,
    // while kind 1 of 3/2008 gives 100 × 80 = 8,000.
    const struct {
        VyhlaskaCode decree;
        uint8_t kind, druh;
        bool min;
        double cv, price;
    } cases[] = {{VYHLASKA_640_2004, 0, 0, true, 50.0, 5000.0},
                 {VYHLASKA_3_2008, 0, 1, true, 80.0, 8000.0},
                 {VYHLASKA_3_2008, 0, 9, true, 0.0, 2000.0},
                 {VYHLASKA_3_2008, 0, 1, false, 0.0, 2000.0},
                 {VYHLASKA_338_2001, 0, 0, true, 0.0, 4000.0},
                 // Kind 4 of 3/2008 ("§ 28 odstavec 7") offers the box too, and it prices.
                 {VYHLASKA_3_2008, 4, 1, true, 80.0, 8000.0},
                 {VYHLASKA_3_2008, 4, 1, false, 0.0, 2000.0}};
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree, 20.0);
        ManualKp(m, 1.0);
        m->Input.SetByte("Druh min cena", c.druh);
        // The first plot has Min set in every case. The cases with min false thus show that the
        // last plot overrides it, since they expect a minimum of 0.
        Plot(m->Input, "Stav3", 0, 100.0)->SetBool("Min", true);
        Plot(m->Input, "Stav3", c.kind, 100.0)->SetBool("Min", c.min);
        Calc(m);
        ExpectAmount(Out(m).GetDouble("Cena vykup"), c.cv, "minimum");
        EXPECT_EQ(Out(m).GetBool("Is vykup statem"), c.cv > 0.0) << int(c.decree) << " " << int(c.druh);
        // The list's sum less the first plot leaves the second one, whose price shows whether the
        // minimum was applied to it.
        ExpectAmount(
            Out(m).GetDouble("K cena 3") -
                static_cast<TVXDataObject*>(m->Input.GetList("Stav3")->GetItem(0))->GetDouble("Item cena"),
            c.price, "last plot");
    }
}

TEST_F(PozemkyCalc, SkippedKindAndTheIncomeMethod) {
    TVXMethod* m = Make(VYHLASKA_540_2002);
    TVXDataObject* skipped = Plot(m->Input, "Stav1", 6, 100.0);
    ExpectAmount(Calc(m), 0.0, "kind 6 under 540/2002");
    EXPECT_EQ(Out(m).GetList("Ceny1")->Count(), 0u);
    // A kind the decree does not price leaves no trace: no unit line, no text in the row and a
    // price of 0.
    EXPECT_TRUE(skipped->GetString("Typ str").IsEmpty());
    EXPECT_TRUE(Out(m).GetBool("Is KP"));

    m = Make(VYHLASKA_3_2008);
    // The call takes neither a method nor an appraisal, so the setting is not tied to this test's
    // objects. It is therefore emptied again at the end; otherwise later tests with the same
    // descriptor could be priced as if inside the income method.
    SetVynosAdminDescriptors({desc_});
    ManualKp(m, 1.0);
    // A correction is switched on to show that it is left out inside the income method: the price
    // stays 100 × 100 and Kp stays 1.0.
    m->Input.SetDouble("KP.Korekce KP", 20.0);
    m->Input.SetBool("KP.Is korekce KP", true);
    Plot(m->Input, "Stav1", 0, 100.0);
    ExpectAmount(Calc(m), 10000.0, "inside the income method");
    EXPECT_FALSE(Out(m).GetBool("Is KP"));
    ExpectAmount(Out(m).GetDouble("KP"), 1.0, "Kp");
    SetVynosAdminDescriptors({});
}

TEST_F(PozemkyCalc, AgriculturalSurchargesAndDeductions) {
    // A satellite from 173/2000 on: the class's surcharge reduced to 0.65, no list line.
    TVXMethod* m = Make(VYHLASKA_173_2000, 100.0, 3.0);
    // Make has set the opposite values, so the satellite flag and the surcharge class have to be
    // written after it and before Calc.
    review_->ReviewData.SetBool("Is satelit", true);
    review_->ReviewData.SetByte("Prirazka ZP", 4);
    TVXDataObject* field = Plot(m->Input, "Zem", 0, 1000.4);
    field->SetDword("Kod BPEJ", 100);
    Calc(m);
    TVXDataObject& out = Out(m);
    EXPECT_TRUE(LinesOf(out, "Zem srazky list").empty());
    ExpectAmount(out.GetDouble("Zem srazka P"), 320.0, "full surcharge");
    // 320 × 0.65 = 208, and the reduced value is the one that prices: 12.44 × 3.08 = 38.3152,
    // rounded to 38.315. The area of 1,000.4 m² counts as 1,000, which gives 38,315.
    ExpectAmount(out.GetDouble("Zem srazka U"), 208.0, "reduced surcharge");
    EXPECT_EQ(VXToUtf8(out.GetString("Zem srazka prvni text")), "Obce nad 250 tisíc obyv. - vlastní území");
    EXPECT_TRUE(out.GetBool("Is zem srazky"));
    EXPECT_TRUE(out.GetBool("Korekce zem prirazky"));
    EXPECT_TRUE(field->GetBool("Is BPEJ"));
    ExpectAmount(field->GetDouble("Jedn cena"), 12.44, "BPEJ price");
    ExpectAmount(field->GetDouble("UC"), 38.315, "unit price");
    ExpectAmount(field->GetDouble("Item cena"), 38315.0, "whole m²");
    ExpectAmount(out.GetDouble("Zem cena U"), 38315.0, "sum");

    // Under 279/1997 the older table's line with its full per cent.
    m = Make(VYHLASKA_279_1997, 100.0, 3.0);
    review_->ReviewData.SetBool("Is satelit", true);
    review_->ReviewData.SetByte("Prirazka ZP", 4);
    // This code is not found in the price table, so the average price of 3.00 from the review is
    // used: 3.00 × 2.55 = 7.65.
    Plot(m->Input, "Zem", 0, 100.0)->SetDword("Kod BPEJ", 55555);
    Calc(m);
    EXPECT_EQ(LinesOf(Out(m), "Zem srazky list"),
              (Lines{{"Města nad 250 tisíc obyv. - okolí do 5 km", 155}}));
    ExpectAmount(Out(m).GetDouble("Zem srazka P"), 0.0, "not reduced");
    ExpectAmount(static_cast<TVXDataObject*>(m->Input.GetList("Zem")->GetItem(0))->GetDouble("UC"), 7.65,
                 "255 %");

    // Deductions of 75 % on 2.00 Kč/m², and a class beyond the table gives nothing.
    const struct {
        // The deductions 15 + 30 + 30 leave a quarter of 2.00, that is 0.50. The first two decrees
        // raise it to their minimum of 0.70 and 1.00, and 279/1997 keeps 0.50.
        VyhlaskaCode decree;
        double uc;
        bool minimum;
    } cases[] = {
        {VYHLASKA_338_2001, 0.7, true}, {VYHLASKA_3_2008, 1.0, true}, {VYHLASKA_279_1997, 0.5, false}};
    for (const auto& c : cases) {
        m = Make(c.decree, 100.0, 2.0);
        review_->ReviewData.SetByte("Prirazka ZP", 21);
        m->Input.SetByte("Zem srazky.%", 30, 0);
        m->Input.SetByte("Zem srazky.%", 30, 3);
        // This field is a choice from a table and not a per cent: 4 gives the 15 % for distance.
        // Its line comes before those of the per cent array.
        m->Input.SetByte("Zem srazky B2", 4);
        TVXDataObject* f = Plot(m->Input, "Zem", 0, 100.0);
        f->SetDword("Kod BPEJ", 55555);
        Calc(m);
        EXPECT_EQ(LinesOf(Out(m), "Zem srazky list"),
                  (Lines{{"Vzdálenost od souvisle zastavěné části obce nad 5 km", -15},
                         {"zemědělské využití je sníženo zvýšenou balvanovitostí", -30},
                         {"zemědělské využití je sníženo lokalizací v chráněných územích", -30}}));
        ExpectAmount(Out(m).GetDouble("Zem srazka"), -75.0, "per cent");
        EXPECT_FALSE(f->GetBool("Is BPEJ"));
        ExpectAmount(f->GetDouble("Jedn cena"), 2.0, "the part's average price");
        ExpectAmount(f->GetDouble("UC"), c.uc, "unit price");
        EXPECT_EQ(f->GetBool("M"), c.minimum);
    }
}

// Deductions beyond 100 % take the whole price of agricultural land, never more.
TEST_F(PozemkyCalc, AgriculturalLandNeverBelowZero) {
    TVXMethod* m = Make(VYHLASKA_279_1997, 100.0, 5.0);
    // 70 + 50 = 120 % would turn the price of 5.00 into -1.00.
    m->Input.SetByte("Zem srazky.%", 70, 1);
    m->Input.SetByte("Zem srazky.%", 50, 2);
    TVXDataObject* f = Plot(m->Input, "Zem", 0, 100.0);
    ExpectAmount(Calc(m), 0.0, "price");
    ExpectAmount(f->GetDouble("UC"), 0.0, "unit price");
    EXPECT_TRUE(Out(m).GetBool("Is zem max srazky"));
    // Once the limit is reached, the reported value is a positive 100, while a deduction below the
    // limit is reported with its minus sign, such as -75. The full sum keeps its sign and is not
    // limited.
    ExpectAmount(Out(m).GetDouble("Zem srazka"), 100.0, "reported");
    ExpectAmount(Out(m).GetDouble("Zem srazka full"), -120.0, "full");
}

TEST_F(PozemkyCalc, ForestDeductionsAndAreas) {
    // The deductions take the whole 4.72, so what remains is the decree's minimum: 1.00 under
    // 3/2008 and nothing under 279/1997.
    const struct {
        VyhlaskaCode decree;
        double uc;
    } cases[] = {{VYHLASKA_3_2008, 1.0}, {VYHLASKA_279_1997, 0.0}};
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree);
        m->Input.SetByte("Les srazky.%", 60, 0);
        m->Input.SetByte("Les srazky.%", 50, 8);
        // 255 means that no deduction is entered. It gives no line and does not count towards the
        // sum.
        m->Input.SetByte("Les srazky.%", 255, 3);
        TVXDataObject* f = Plot(m->Input, "Les", 0, 2345.6, 4.72);
        Calc(m);
        // The second run checks that the list of deductions is rebuilt; appended lines would show
        // up as four instead of two.
        Calc(m);
        TVXDataObject& out = Out(m);
        EXPECT_EQ(LinesOf(out, "Les srazky list"),
                  (Lines{{"Pásmo ohrožení A:", -60}, {"Lesy v systému ekologické stability krajiny", -50}}));
        ExpectAmount(out.GetDouble("Les srazka"), 100.0, "reported");
        // Unlike for agricultural land, the full value is limited too: 60 + 50 = 110 is kept as
        // -100.
        ExpectAmount(out.GetDouble("Les srazka full"), -100.0, "limited");
        EXPECT_TRUE(out.GetBool("Is les max srazky"));
        ExpectAmount(f->GetDouble("UC"), c.uc, "unit price");
        ExpectAmount(f->GetDouble("Item cena"), 2346.0 * c.uc, "whole m²");
    }
    TVXMethod* m = Make(VYHLASKA_540_2002);
    TVXDataObject* f = Plot(m->Input, "Les", 0, 2345.6, 4.72);
    // The area is rounded to whole square metres before it is multiplied: 2,345.6 becomes 2,346,
    // and 2,346 × 4.72 = 11,073.12.
    ExpectAmount(Calc(m), 11073.12, "forest price");
    ExpectAmount(f->GetDouble("Item cena"), 11073.12, "2,346 m²");
    ExpectAmount(Out(m).GetDouble("Les KP"), 1.0, "factor");
}

TEST_F(PozemkyCalc, OtherAndWaterLand) {
    // In the first case 9 % of 150 is 13.50, less 40 % is 8.10, and the minimum of 10 prices the
    // plot at 1,000 while Jcena keeps 8.10. For kind 3, Jcena holds the minimum itself, so Jcena
    // times the area need not be the price.
    const struct {
        const char* what;
        VyhlaskaCode decree;
        const char* list;
        uint8_t typ;
        uint8_t srazka;
        double cenaSPoz;
        double price, jcena;
        bool rowMinimum;
    } cases[] = {
        {"3/2008 kind 1 less 40 %: 10 Kč/m², the reduced unit price kept", VYHLASKA_3_2008, "Jine", 1, 40,
         150.0, 1000.0, 8.1, true},
        {"3/2008 kind 3 below its minimum", VYHLASKA_3_2008, "Jine", 3, 255, 150.0, 1000.0, 10.0, true},
        {"127/1999 kind 0 fixed price", VYHLASKA_127_1999, "Jine", 0, 255, 200.0, 70.0, 0.7, false},
        {"640/2004 kind 2 at 5 %", VYHLASKA_640_2004, "Jine", 2, 255, 200.0, 1000.0, 10.0, false},
        {"338/2001 marsh always 7", VYHLASKA_338_2001, "Vodni", 3, 255, 200.0, 700.0, 7.0, false},
        {"617/2006 pond near", VYHLASKA_617_2006, "Vodni", 0, 255, 200.0, 2400.0, 24.0, false},
        {"3/2008 pond below its minimum", VYHLASKA_3_2008, "Vodni", 1, 255, 50.0, 1000.0, 10.0, true},
        {"279/1997 large reservoir", VYHLASKA_279_1997, "Vodni", 2, 255, 200.0, 50.0, 0.5, false},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make(c.decree, c.cenaSPoz, 4.0);
        TVXDataObject* row = Plot(m->Input, c.list, c.typ, 100.0);
        // As for forest land, 255 stands for no deduction, whereas 0 would be a per cent entered.
        row->SetByte("Srazka", c.srazka);
        ExpectAmount(Calc(m), c.price, c.what);
        ExpectAmount(row->GetDouble("Jcena"), c.jcena, c.what);
        EXPECT_EQ(row->GetBool("Is mincena"), c.rowMinimum) << c.what;
        ExpectAmount(Out(m).GetDouble(c.list[0] == 'J' ? "K cena 4" : "K cena 5"), c.price, c.what);
    }
}

TEST_F(PozemkyCalc, ShareAndThePriceRecord) {
    TVXMethod* m = Make(VYHLASKA_3_2008);
    Plot(m->Input, "Stav3", 3, 1000.0, 100.0);
    m->Input.SetBool("VPodil.Is vpodil", true);
    m->Input.SetDword("VPodil.Podil 1", 1);
    m->Input.SetDword("VPodil.Podil 2", 3);
    // The record is filled by hand and Calculate called directly, because Calc would reset these
    // values. The share of 1/3 then applies to the new price and to both PriceNoWear values, 300
    // to 100 and 30 to 10, but not to ObjectPrice.
    info_ = CalcInfo();
    info_.PriceNoWear = 300.0;
    info_.PriceNoWearNoKp = 30.0;
    info_.ObjectPrice = 7.0;
    ExpectAmount(m->Calculate(&info_), 33333.33, "price");
    ExpectAmount(info_.FinalPrice, 33333.33, "CC");
    ExpectAmount(info_.FinalPriceNoKp, 33333.33, "without Kp");
    ExpectAmount(info_.PriceNoWear, 100.0, "second after share");
    ExpectAmount(info_.PriceNoWearNoKp, 10.0, "second after share without Kp");
    ExpectAmount(info_.ObjectPrice, 7.0, "untouched");
    EXPECT_TRUE(Out(m).GetBool("USED VPODIL"));
    ExpectAmount(m->Input.GetDouble("Cena"), 33333.33, "object's price");
    ExpectAmount(m->Input.GetDouble("VPodil.Vychozi cena"), 100000.0, "before the share");
    // The growths get the price before the share, 1,000 × 100, and not the 33,333.33 written as
    // the object's price.
    ExpectAmount(m->Input.GetDouble("Cena4SimplePorost"), 100000.0, "price map to the growths");
    TVXDataObject& out = Out(m);
    EXPECT_EQ(out.GetByte("PAR ST"), 28);
    EXPECT_EQ(VXToUtf8(out.GetString("ODST1")), "1 a 2");
    EXPECT_EQ(out.GetByte("Priloha ST"), 21);
    EXPECT_EQ(out.GetByte("PKP"), 39);
    EXPECT_EQ(out.GetByte("PKI"), 38);
}

// Land of the general methodology's administrative price, whose descriptor names no decree, is
// priced by 3/2008.
TEST_F(PozemkyCalc, GeneralMethodologyPricesLikeDecree3_2008) {
    // The same four plots are priced under both decrees, with 3/2008 first as the reference. The
    // last check pins that reference to its own sum, so two equal but wrong prices would not pass.
    double prices[2];
    const VyhlaskaCode decrees[2] = {VYHLASKA_3_2008, VYHLASKA_NOT_SET};
    for (int i = 0; i < 2; ++i) {
        TVXMethod* m = Make(decrees[i], 200.0, 4.0);
        ManualKp(m, 1.0);
        Plot(m->Input, "Jine", 1, 100.0);
        Plot(m->Input, "Vodni", 0, 100.0);
        Plot(m->Input, "Stav1", 2, 100.0);
        Plot(m->Input, "Stav3", 0, 100.0);
        prices[i] = Calc(m);
    }
    ExpectAmount(prices[1], prices[0], "same price");
    ExpectAmount(prices[0], 1800.0 + 2400.0 + 10000.0 + 20000.0, "3/2008");
}

// List II deductions of 111 % never make a chalet plot cost less than nothing.
TEST_F(PozemkyCalc, ListTwoDeductionsStopAtZero) {
    TVXMethod* m = Make(VYHLASKA_540_2002);
    // Fifteen values of 99 would add up to 1,485, yet -111 is expected: the values entered are not
    // taken as they stand.
    for (uint16_t i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        m->Input.SetWord("Stav2 srazky.%", 99, i);
    TVXDataObject* row = Plot(m->Input, "Stav2", 0, 400.0);
    ExpectAmount(Calc(m), 2000.0, "at its minimum");
    EXPECT_EQ(Out(m).GetInt16("Srazky2 value"), -111);
    EXPECT_EQ(LinesOf(Out(m), "Srazky2").size(), 15u);
    // The unit line stops at 0 and shows no minimum. The minimum of 5 per m² appears in the row,
    // and 400 × 5 = 2,000 is the price.
    ExpectAmount(Line(Out(m), "Ceny2", 0)->GetDouble("Ucena"), 0.0, "unit price");
    ExpectAmount(row->GetDouble("Jcena"), 5.0, "minimum");
}

TEST_F(PozemkyCalc, ManualKpWithoutKiKeepsKiOne) {
    TVXMethod* m = Make(VYHLASKA_540_2002);
    // The switch is set directly and not through ManualKp, which would also write a Ki. The unset
    // Ki has to count as 1.0, or the price would not be 100 × 100.
    m->Input.SetBool("KP.No automaticky KP", true);
    Plot(m->Input, "Stav1", 0, 100.0);
    ExpectAmount(Calc(m), 10000.0, "Ki 1.0");
    ExpectAmount(Out(m).GetDouble("KI"), 1.0, "Ki");
}

TEST_F(PozemkyCalc, ObjectOutsideEveryPartHasNoPrice) {
    TVXMethod* m = Make(VYHLASKA_3_2008);
    review_->ReviewData.SetByte("Druh casti", 2);
    auto* part = new TVXPart(review_.get());
    part->Data.SetDouble("Cena SPoz", 100.0);
    review_->Parts.Insert(part);
    TVXDataObject* row = Plot(m->Input, "Stav3", 3, 10.0, 100.0);
    // This value serves as a marker: if it is still 5.0 after Calc, the calculation stopped before
    // writing the object's price.
    m->Input.SetDouble("Cena", 5.0);
    // Two ways to be outside: an index with all bits set, and one that matches no part because the
    // review has a single part with a different Id.
    for (uint32_t index : {0xFFFFFFFFu, part->Data.GetDword("Id") + 9}) {
        object_->Data.SetDword("Part index", index);
        ExpectAmount(Calc(m), 0.0, "no part");
        ExpectAmount(m->Input.GetDouble("Cena"), 5.0, "nothing written");
        EXPECT_TRUE(row->GetString("Typ str").IsEmpty());
    }
    // The index is compared with the part's Id, not with its position. The same method then prices
    // normally, 10 × 100, so the earlier runs left nothing behind that blocks it.
    object_->Data.SetDword("Part index", part->Data.GetDword("Id"));
    ExpectAmount(Calc(m), 1000.0, "priced in its part");
}

// With "Is auto STP" the lexicon is first moved to the part's cadastral area, then asked.
TEST_F(PozemkyCalc, AutomaticBasePriceFromTheLexicon) {
    // The base price of 1.0 is a placeholder that the calculation has to overwrite with the one
    // from the lexicon.
    TVXMethod* m = Make(VYHLASKA_3_2008, 1.0);
    ManualKp(m, 1.0);
    ILexikon* lexicon = review_->GetLexicon();
    const uint32_t ku = 727181;
    lexicon->put_KodKU(ku);
    // The expected price is asked for while the lexicon stands on the right area, with the same
    // decree and the same population of 1,500 that the review gets below.
    const double expected = BuildingLandBasePriceAuto(VYHLASKA_3_2008, lexicon, 1500);
    // Moving the lexicon away makes the test depend on the calculation setting the area itself;
    // otherwise it would already stand on the right one.
    lexicon->put_KodKU(1);
    TVXDataObject& r = review_->ReviewData;
    r.SetBool("Is auto STP", true);
    r.SetDword("KU", ku);
    // This key has a letter outside ASCII and is passed through the _vx literal, not as a plain
    // string like the others.
    r.SetDword("Počet obyvatel"_vx.c_str(), 1500);
    Plot(m->Input, "Stav3", 0, 10.0);
    Calc(m);
    ExpectAmount(r.GetDouble("Cena SPoz"), expected, "base price");
    uint32_t now = 0;
    lexicon->get_KodKU(&now);
    EXPECT_EQ(now, ku);
    // Guards the comparison above: had the lexicon found nothing, two zeros would agree and the
    // test would prove nothing.
    EXPECT_GT(expected, 0.0);
}

} // namespace
