// Engineering structures by decree: the computation against worked examples to the haléř, the
// depth factor, Kp of main structures and accessories, the savings-bank figures, the check's texts
// and the kinds as start-up completes them.

#include "Budova.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Income.h"
#include "IngStavba.h"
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
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The appraisal, the result record result_ and the review data come from the base fixture. Make
// prepares a method, and the tests pass it to ComputeIngStavba, which writes both to the CalcInfo
// and result record it is given and back into the method's own Input.
class IngStavba : public KindValuationTest {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }
    // The frame hook is global. Clearing it after each test keeps RecordingFrame from reaching a
    // later one, and the start-up test relies on finding it empty.
    void TearDown() override { BuildingFrameHooks().Ing = nullptr; }

    // A structure of kind typ in an appraisal with K5 k5 in the territory: 210106 has the sample
    // Kp 1.203 of engineering structures under 540/2002, 990150 has 0.352 under 3/2008.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree, uint8_t typ, double jc, const char* mnozstvi,
                    double k5 = 1.0, uint32_t territory = 210106) {
        // Every call starts a new appraisal, so tests that loop over decrees or roles compute each
        // round on its own.
        NewAppraisal(decree, "TstIng");
        SetTerritory(k5, territory);
        TVXMethod* m = NewMethod(kind);
        TVXDataObject& in = m->Input;
        // The type is counted from 1, as in the printed list (11 is the pipe water main); 255
        // means that none is chosen.
        in.SetByte("Typ", typ);
        in.SetDouble("Jed cena", jc);
        // The quantity is kept as an expression text. An empty text means not given, and a decimal
        // comma is accepted, as in 33,3.
        in.SetExpression("Mnozstvi", TVXExpression(mnozstvi));
        return m;
    }
};

TEST(IngHloubka, StartedHalfMetresAboveTwoMetres) {
    const struct {
        double depth, factor;
    } rows[] = {{NaN_Double(), 1.0}, {1.0, 1.0}, {2.0, 1.0}, {2.01, 1.1}, {2.3, 1.1},
                {2.5, 1.1},          {2.6, 1.2}, {3.0, 1.2}, {3.01, 1.3}, {4.2, 1.5}};
    for (const auto& r : rows)
        EXPECT_NEAR(IngHloubkaPrirazka(r.depth), r.factor, 1e-12) << r.depth;
}

// 1000 Kč × 10 (× Kp from 279/1997 on); without foundations 90 % under every decree.
TEST_F(IngStavba, PlainPriceAndMissingFoundations) {
    for (VyhlaskaCode decree : {VYHLASKA_178_1994, VYHLASKA_540_2002, VYHLASKA_3_2008}) {
        for (bool movita : {false, true}) {
            SCOPED_TRACE(std::to_string(decree) + (movita ? " movable" : ""));
            TVXMethod* m = Make("Ing stavba", decree, 1, 1000, "10");
            m->Input.SetDouble("Hloubka", 5.0); // only pipelines read the depth
            // Movable stands for a structure without foundations and takes the 10 % off.
            m->Input.SetBool("Stavba movita", movita);
            CalcInfo ci;
            const double price = ComputeIngStavba(m, &ci, &result_);
            // The sample territory has Kp 1.203 under 540/2002 and no row under 3/2008 (1.0).
            const double kp = decree == VYHLASKA_540_2002 ? 1.203 : 1.0;
            // The unit price is rounded to the haléř before it is multiplied by the quantity.
            // Under 540/2002 this gives 1203.00 × 10 = 12 030, and 10 827 without foundations.
            const double full = std::floor(1000 * kp * 100 + 0.5) / 100 * 10;
            const double expected = movita ? std::floor(full * 0.9 * 100 + 0.5) / 100 : full;
            // M is the price before the deduction for missing foundations, so it stays at the full
            // amount in both rounds.
            ExpectAmount(result_.GetDouble("M cena"), full, "M cena");
            ExpectAmount(price, expected, "price");
            // The computation also stores the price in the method's own record.
            ExpectAmount(m->Input.GetDouble("Cena"), expected, "Cena");
            ExpectAmount(m->Input.GetDouble("ZCena"), expected, "ZCena");
            EXPECT_FALSE(result_.GetBool("Is hloubka"));
            ExpectAmount(result_.GetDouble("Prirazka"), 1.0, "depth factor");
            // The oldest decree here applies neither K5, Ki nor Kp, so their flags are absent and
            // the price without Kp equals the final one.
            if (decree == VYHLASKA_178_1994) {
                ExpectAmount(m->Input.GetDouble("NCena"), expected, "NCena");
                EXPECT_EQ(ci.Flags, 0x27u | CI_WEAR);
                EXPECT_EQ(result_.GetByte("Paragraf"), 5);
                EXPECT_FALSE(result_.GetBool("Is KI"));
                EXPECT_FALSE(result_.GetBool("Is KP"));
                EXPECT_EQ(VXToUtf8(result_.GetString("Nazev typu")),
                          " 1.  Věže, stožáry, komíny, odplynovače");
            }
        }
    }
}

// A pipe water main 2.6 m deep under 540/2002: JC 850, D 1.2, K5 1.05, Ki 1, Kp 1.203.
// N = 850 × 1.2 × 1.05 = 1071.00 per m, × 120 = 128 520; U = 1288.41 (1288.413); M = 154 609.20;
// wear 20 % 123 687.36; a quarter share 30 921.84.
TEST_F(IngStavba, WorkedPipelineUnderAPlainDecree) {
    TVXMethod* m = Make("Ing stavba", VYHLASKA_540_2002, 11, 850, "120", 1.05);
    // Type 11 is a pipeline, so here the depth counts: 0.6 m over the limit is two started halves,
    // factor 1.2.
    m->Input.SetDouble("Hloubka", 2.6);
    Wear20(m);
    // The ownership share is the fraction Podil 1 / Podil 2. It is applied last, after wear: 123
    // 687.36 / 4 = 30 921.84.
    m->Input.SetBool("VPodil.Is vpodil", true);
    m->Input.SetDword("VPodil.Podil 1", 1);
    m->Input.SetDword("VPodil.Podil 2", 4);
    CalcInfo ci;
    const double price = ComputeIngStavba(m, &ci, &result_);
    ExpectAmount(price, 30921.84, "price");
    EXPECT_EQ(ci.Flags, 0x27u | CI_K5 | CI_KI | CI_KP | CI_WEAR);
    ExpectAmount(ci.BasePrice, 850, "JC");
    // The rounded unit price goes on into the total: 1288.41 × 120 = 154 609.20, whereas the
    // unrounded 1288.413 would give 154 609.56.
    ExpectAmount(ci.AdjustedPrice, 1288.41, "U");
    ExpectAmount(ci.EnclosedVolume, 120, "quantity");
    ExpectAmount(ci.K5, 1.05, "K5");
    ExpectAmount(ci.Kp, 1.203, "Kp");
    ExpectAmount(ci.WearPercent, 20, "wear");
    // The price without Kp is computed forward from 1071.00 × 120 and not by dividing the rounded
    // total.
    ExpectAmount(ci.PriceNoKp, 128520, "N");
    ExpectAmount(ci.PriceBeforeWear, 154609.2, "Z");
    // The share is already in this amount but wear is not: 154 609.20 / 4.
    ExpectAmount(ci.PriceNoWear, 38652.3, "after monument and unfinished, shared");
    // Here Kp is divided out of the total, which carries the rounding of the unit price along: 154
    // 609.20 / 1.203 is about 128 519.70, not 128 520, and a quarter of it rounds to 32 129.93.
    ExpectAmount(ci.PriceNoWearNoKp, std::floor(154609.2 / 1.203 * 0.25 * 100 + 0.5) / 100,
                 "same without Kp");
    ExpectAmount(ci.FinalPrice, 30921.84, "final");
    ExpectAmount(ci.ObjectPrice, 30921.84, "object price");
    ExpectAmount(ci.FinalPriceNoKp, 30921.84 / 1.203, "final without Kp");
    ExpectAmount(m->Input.GetDouble("NCena"), 128520, "NCena");
    ExpectAmount(m->Input.GetDouble("ZCena"), 154609.2, "ZCena");
    // Wear starts from the price before the share is taken.
    ExpectAmount(m->Input.GetDouble("Opotrebeni.Vychozi cena"), 154609.2, "wear's starting price");

    TVXDataObject& r = result_;
    ExpectAmount(r.GetDouble("Prirazka"), 1.2, "D");
    ExpectAmount(r.GetDouble("Jed cena"), 850, "JC");
    ExpectAmount(r.GetDouble("Upravena cena"), 1288.41, "U");
    ExpectAmount(r.GetDouble("M cena"), 154609.2, "M");
    ExpectAmount(r.GetDouble("KP"), 1.203, "KP");
    ExpectAmount(r.GetDouble("K5"), 1.05, "K5");
    EXPECT_TRUE(r.GetBool("Is hloubka"));
    EXPECT_TRUE(r.GetBool("Is KP"));
    EXPECT_TRUE(r.GetBool("Is KI"));
    EXPECT_TRUE(r.GetBool("USED VPODIL"));
    EXPECT_TRUE(r.GetBool("USED OPOTREBENI"));
    EXPECT_EQ(r.GetByte("Paragraf"), 4);
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev typu")), "11.  Vodovody trubní");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev titulek1")), "Profil potrubí DN v mm");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev titulek2")), "Konstrukční charakteristika (materiál potrubí):");
    EXPECT_EQ(VXToUtf8(r.GetString("Jednotka")), "m");
    // This decree has no separate name for the kind; under 3/2008 the same item is filled.
    EXPECT_TRUE(r.GetString("Nazev druhu").IsEmpty());
    // Savings-bank figures: J = 154 609.20 / 120 = 1288.41; the price less wear.
    ExpectAmount(r.GetDouble("BUZ_OP"), 120, "BUZ_OP");
    ExpectAmount(r.GetDouble("BUZ_JCena"), 1288.41, "J");
    ExpectAmount(r.GetDouble("BUZ_Rozestavenost"), 100, "completion");
    // 154 609.20 is expressed in whole thousands as 155 000.
    ExpectAmount(r.GetDouble("BUZ_RCS"), 155000, "R in thousands");
    // VHS has both wear and share applied, while VHB below has wear alone.
    ExpectAmount(r.GetDouble("BUZ_VHS"), 30921.84, "VHS");
    ExpectAmount(r.GetDouble("BUZ_RCB"), 154609.2, "RCB");
    ExpectAmount(r.GetDouble("BUZ_VHB"), 123687.36, "VHB");
    EXPECT_EQ(r.GetWord("BUZ_Stari"), 20);

    // State 2: thousands and the final price; the returned price stays.
    review_->ReviewData.SetDword("Typ stavby", 2);
    // Computing the same method again gives the same price, so the amounts written back into Input
    // by the first run do not feed into the second.
    ExpectAmount(ComputeIngStavba(m, &ci, &result_), 30921.84, "price in state 2");
    ExpectAmount(result_.GetDouble("BUZ_RCB"), 155000, "RCB in thousands");
    ExpectAmount(result_.GetDouble("BUZ_VHB"), 30921.84, "VHB the price");
}

// Under the savings-bank methodology Ki comes from LookupKi (the sample map has no engineering
// structures: 1.0) and Kp is never applied; the bank figures never replace the price.
// U = 1234.40 x 1.05 = 1296.12; M = 1296.12 x 33.3 = 43 160.80 (43 160.796); 20 % wear 34 528.64.
TEST_F(IngStavba, SavingsBankTakesLookupKiAndNoKp) {
    // The savings-bank methodology is a flag added to the decree code, so the decree itself stays
    // readable as 540/2002.
    TVXMethod* m = Make("Ing stavba BUZK", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, 4, 1234.4, "33,3", 1.05);
    Wear20(m);
    CalcInfo ci;
    const double price = ComputeIngStavba(m, &ci, &result_);
    // The amounts below hold only while the sample map gives 1.0. Checking that first makes a
    // changed table show up here instead of as a wrong price.
    ASSERT_EQ(LookupKi(m, 5, 3, 0), 1.0);
    // CI_KP is missing although the default territory has a Kp of 1.203 under this decree.
    EXPECT_EQ(ci.Flags, 0x27u | CI_K5 | CI_KI | CI_WEAR);
    ExpectAmount(ci.Ki, 1.0, "Ki");
    ExpectAmount(ci.AdjustedPrice, 1296.12, "U");
    ExpectAmount(result_.GetDouble("KP"), 1.0, "KP");
    EXPECT_FALSE(result_.GetBool("Is KP"));
    ExpectAmount(result_.GetDouble("M cena"), 43160.8, "M");
    ExpectAmount(result_.GetDouble("BUZ_JCena"), 1296.12, "J");
    ExpectAmount(price, 34528.64, "price");
    ExpectAmount(m->Input.GetDouble("Cena"), 34528.64, "Cena");
}

// Under 3/2008 a main structure takes the territory's Kp of its category, an accessory the Kp of
// the columns the valuer ticked (here column 2, 0.374).
TEST_F(IngStavba, MainStructureAndAccessoryKp) {
    // Role 0 is the main structure and role 1 the accessory.
    const struct {
        uint8_t role;
        double kp;
    } rows[] = {{0, 0.352}, {1, 0.374}};
    for (const auto& r : rows) {
        TVXMethod* m = Make("Ing stavba", VYHLASKA_3_2008, 1, 1000, "2", 1.0, 990150);
        m->Input.SetByte("MainTyp", r.role);
        // Both roles get the same ticked column. The main structure still ends at 0.352, which
        // shows that the ticks are ignored for it.
        m->Input.SetBool("KP.No automaticky KP", true);
        m->Input.SetDword("KP.Map KP", 1u << 3);
        CalcInfo ci;
        const double price = ComputeIngStavba(m, &ci, &result_);
        ExpectAmount(result_.GetDouble("KP"), r.kp, "KP");
        ExpectAmount(ci.Kp, r.kp, "info Kp");
        // For the main structure 1000 × 0.352 = 352 per unit, times 2 is 704; the accessory comes
        // to 748.
        ExpectAmount(price, 2000 * r.kp, "price");
        EXPECT_EQ(result_.GetByte("Priloha K5"), 14);
        // Make sets neither Objekt nor Konstrukce, so these texts belong to the defaults of a new
        // record.
        EXPECT_EQ(VXToUtf8(result_.GetString("Nazev druhu")), "Věže chladící a odplynovače");
        EXPECT_EQ(VXToUtf8(result_.GetString("Nazev spec")), "zděná z cihel, tvárnic nebo bloků");
        // The unit text carries RTF markup that raises the 3 to a superscript.
        EXPECT_EQ(VXToUtf8(result_.GetString("Jednotka ex")), "m{\\super 3} obestavěného prostoru");
    }
}

// Inside the administrative income method Kp is determined (the price record shows it) but not
// applied.
TEST_F(IngStavba, AdministrativeIncomeDeterminesKpWithoutApplyingIt) {
    TVXMethod* m = Make("Ing stavba", VYHLASKA_540_2002, 1, 1000, "10");
    // Listing the method's descriptor is what places it inside the income method. The list is
    // emptied again straight after the computation, so the setting spans this one call.
    SetVynosAdminDescriptors({desc_});
    CalcInfo ci;
    const double price = ComputeIngStavba(m, &ci, &result_);
    SetVynosAdminDescriptors({});
    EXPECT_EQ(ci.Flags, 0x27u | CI_K5 | CI_KI | CI_WEAR);
    // The info keeps the Kp that was found, while the price record below shows 1.0 as the factor
    // really used.
    ExpectAmount(ci.Kp, 1.203, "info Kp");
    ExpectAmount(result_.GetDouble("KP"), 1.0, "KP");
    EXPECT_FALSE(result_.GetBool("Is KP"));
    ExpectAmount(price, 10000, "price");
    // Dividing by the found 1.203 here would understate the price, since it was never multiplied
    // in.
    ExpectAmount(ci.FinalPriceNoKp, 10000, "no division by the unapplied Kp");
}

TEST_F(IngStavba, NoObjectOrConstructionPricesNothing) {
    for (const char* item : {"Objekt", "Konstrukce"}) {
        TVXMethod* m = Make("Ing stavba", VYHLASKA_540_2002, 1, 1000, "10");
        m->Input.SetDouble("Cena", 777);
        // 255 is the value for nothing chosen; either item alone is enough to stop the
        // computation.
        m->Input.SetByte(item, 255);
        CalcInfo ci;
        // The figures start at 5 so that the check below proves they are reset and not merely left
        // at 0.
        ci.BasePrice = ci.AdjustedPrice = ci.EnclosedVolume = ci.FinalPrice = 5;
        EXPECT_EQ(ComputeIngStavba(m, &ci, &result_), 0.0) << item;
        EXPECT_EQ(ci.Flags, 0x27u);
        EXPECT_EQ(ci.BasePrice + ci.AdjustedPrice + ci.EnclosedVolume + ci.FinalPrice, 0.0);
        // The stored price survives a computation that could not be done, although the returned
        // price is 0.
        ExpectAmount(m->Input.GetDouble("Cena"), 777, "Cena untouched");
        EXPECT_TRUE(result_.GetString("Nazev typu").IsEmpty());
    }
    // A quantity not given prices 0 with the unit prices still reported.
    TVXMethod* m = Make("Ing stavba", VYHLASKA_178_1994, 1, 1000, "");
    CalcInfo ci;
    EXPECT_EQ(ComputeIngStavba(m, &ci, &result_), 0.0);
    ExpectAmount(ci.AdjustedPrice, 1000, "U");
    // With no quantity to multiply by, NCena holds the 1000 per unit.
    ExpectAmount(m->Input.GetDouble("NCena"), 1000, "N stays a unit price");
}

TEST_F(IngStavba, CheckTexts) {
    // A price of 0 and a quantity of 0 both count as missing.
    TVXMethod* m = Make("Ing stavba", VYHLASKA_3_2008, 255, 0, "0");
    m->Input.SetByte("Objekt", 255);
    m->Input.SetByte("Konstrukce", 255);
    TVXConsistList list;
    EXPECT_FALSE(CheckIngStavba(m, list));
    const std::pair<const char*, const char*> expected[] = {
        {"Není určen typ stavy.", "Typ"},          {"Není určena specifikace typu stavy.", "Objekt"},
        {"Není určena konstrukce.", "Konstrukce"}, {"Chybí množství.", "Mnozstvi"},
        {"Chybí jednotková cena.", "Jed cena"},
    };
    // The check may add further messages after these five, so the count is a lower bound; it also
    // keeps the indexing below within the list.
    ASSERT_GE(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetItem(i).kind, citError);
        EXPECT_EQ(VXToUtf8(list.GetItem(i).text), expected[i].first);
        // The second text names the Input item that the message belongs to.
        EXPECT_EQ(VXToUtf8(list.GetItem(i).item), expected[i].second);
    }

    TVXMethod* good = Make("Ing stavba", VYHLASKA_3_2008, 1, 10, "3");
    Wear20(good);
    TVXConsistList none;
    CheckIngStavba(good, none);
    // Only errors are excluded here; the printed list helps when one does turn up.
    EXPECT_FALSE(none.IsError()) << VXToUtf8(none.AsText());
}

// The shipped tables of engineering structures hold the kinds only: without a unit price the check
// names the table to supply instead of the choices and the price the valuer could not give.
TEST_F(IngStavba, ASampleTableIsNamedByTheCheck) {
    TVXMethod* m = Make("Ing stavba", VYHLASKA_3_2008, 1, 0, "3");
    m->Input.SetByte("Objekt", 255);
    m->Input.SetByte("Konstrukce", 255);
    Wear20(m);
    TVXConsistList list;
    CheckIngStavba(m, list);
    // Objekt, Konstrukce and the price are all missing, yet a single message replaces the three
    // that CheckTexts gets for them. What differs there is that no type is chosen.
    ASSERT_EQ(list.Count(), 1) << VXToUtf8(list.AsText());
    EXPECT_EQ(list.GetItem(0).kind, citError);
    EXPECT_EQ(VXToUtf8(list.GetItem(0).text),
              "Tabulka cen inženýrských staveb pro vyhlášku 3/2008 Sb. není k "
              "dispozici: obsahuje jen vzorová data. Doplňte tabulku Ing_ostatni "
              "do složky dat programu.");
    // The message is attached to the type, as the choice that decides which table is needed.
    EXPECT_EQ(VXToUtf8(list.GetItem(0).item), "Typ");

    // A unit price the valuer gives himself stands: nothing is missing.
    m->Input.SetByte("Objekt", 1);
    m->Input.SetByte("Konstrukce", 1);
    m->Input.SetDouble("Jed cena", 1200);
    TVXConsistList given;
    CheckIngStavba(m, given);
    EXPECT_FALSE(given.IsError()) << VXToUtf8(given.AsText());
}

// Returns the address of a static int holding the decree, dressed as a frame pointer. It must
// never be used or deleted as a real frame, only cast back to int. The static keeps the address
// valid after the call, and the next call overwrites the number.
TVXFrame* RecordingFrame(TVXMethod*, TVXForm*, VyhlaskaCode decree) {
    static int frame;
    frame = decree;
    return reinterpret_cast<TVXFrame*>(&frame);
}

TEST_F(IngStavba, KindsAsStartUpCompletesThem) {
    // Both kinds share the same three functions; the savings-bank behaviour comes from the flag in
    // the decree code.
    for (const char* name : {"Ing stavba", "Ing stavba BUZK"}) {
        TVXMVariant* v = CatalogueVariant(*KnownVariantFacts(name));
        EXPECT_EQ(v->Kind, 2) << name;
        EXPECT_EQ(v->Check, &CheckIngStavba) << name;
        EXPECT_EQ(v->Compute, &ComputeIngStavba) << name;
        EXPECT_EQ(v->CreateFrame, &CreateIngStavbaFrame) << name;
    }
    TVXMethod* m = Make("Ing stavba", VYHLASKA_617_2006, 1, 1, "1");
    // With no hook installed there is no frame, and the call returns null instead of failing.
    EXPECT_EQ(CreateIngStavbaFrame(m, nullptr), nullptr);
    BuildingFrameHooks().Ing = &RecordingFrame;
    TVXFrame* frame = CreateIngStavbaFrame(m, nullptr);
    ASSERT_NE(frame, nullptr);
    // The call passes no decree, so the number seen by the hook must have been read from the
    // method's appraisal.
    EXPECT_EQ(*reinterpret_cast<int*>(frame), VYHLASKA_617_2006);
}

} // namespace
