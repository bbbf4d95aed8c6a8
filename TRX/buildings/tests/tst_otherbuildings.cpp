// Other buildings and buildings to be demolished: worked examples to the haléř under the decrees,
// the income part, a Kp of 0, the check findings and the demolition's floor at zero.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Income.h"
#include "KindValuationFixture.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "Structures.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs ComputeJinaStavba, ComputeDemolice and their checks on newly made methods and compares the
// returned price with the CalcInfo figures, the prices written back into the method's Input and
// the fields of result_. A test gets its method from Make under a chosen decree, fills the Input
// by key, and then computes or checks. The registrations run once for the suite, while the list of
// administrative income descriptors is state shared between tests, so TearDown empties it. The
// tolerance of 1e-6 makes a rounding change of a single haléř fail.
class OtherBuildings : public KindValuationTest {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterStructureKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }
    void TearDown() override { SetVynosAdminDescriptors({}); }

    // Sets up the appraisal first, because its decree decides which coefficients and which
    // paragraph apply to the method. The loops call this once a case, so inputs entered for one
    // case stay with that case's method.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree) {
        NewAppraisal(decree, "TstOther");
        return NewMethod(kind);
    }
};

TEST_F(OtherBuildings, OtherBuildingAppliesTheEnteredCoefficientsByDecree) {
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        double entered, ki, kp;
        uint16_t lived;
        bool adminMethod;
        // priceNoKp is the entered price with Ki and without wear. Where Kp applies, noWearNoKp
        // and finalNoKp fit the price before and after the wear divided by Kp, so with a Kp of 0
        // the first stays at 50 000 and the other two are 0.
        double price, priceNoKp, beforeWear, noWearNoKp, finalNoKp;
        uint64_t flags;
        bool isKi, isKp;
        uint8_t paragraf;
    };
    constexpr uint64_t kBase = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE | CI_WEAR;
    // The 3/2008 row shows where rounding falls: 12 345.67 x 1.1 = 13 580.237 is stored as 13
    // 580.24, but the price goes on from the unrounded product, x 0.9 = 12 222.2133, so 12 222.21.
    // Rounding first would give 12 222.22. Dividing back, 12 222.21 / 0.9 is 13 580.23 before the
    // wear and stays unrounded in the final figure.
    const Case cases[] = {
        // Before 279/1997 neither coefficient applies, so the figures without Kp are the price.
        {"178/1994", VYHLASKA_178_1994, 100000.004, 1.2, 0.8, 0, false, 100000, 120000, 100000, 100000,
         100000, kBase, false, true, 17},
        // 96 000 worn 20 %: 76 800; without Kp 96 000 / 0.8 = 120 000 before the wear.
        {"540/2002", VYHLASKA_540_2002, 100000, 1.2, 0.8, 20, false, 76800, 120000, 96000, 120000, 96000,
         kBase | CI_KI | CI_KP, true, true, 16},
        {"3/2008", VYHLASKA_3_2008, 12345.67, 1.1, 0.9, 0, false, 12222.21, 13580.24, 12222.21, 13580.23,
         12222.21 / 0.9, kBase | CI_KI | CI_KP, true, true, 17},
        // The administrative income method applies Ki only: its cost without Kp is the price.
        {"3/2008 income method", VYHLASKA_3_2008, 100000, 1.2, 0.8, 0, true, 120000, 120000, 120000, 120000,
         120000, kBase | CI_KI, true, false, 17},
        {"178/1994 income method", VYHLASKA_178_1994, 100000, 1.2, 0.8, 0, true, 100000, 120000, 100000,
         100000, 100000, kBase, false, false, 17},
        // A Kp of 0 typed by the valuer: the price is 0 and no figure becomes infinite or NaN.
        {"Kp 0 under 540/2002", VYHLASKA_540_2002, 50000, 1.0, 0.0, 0, false, 0, 50000, 0, 0, 0,
         kBase | CI_KI | CI_KP, true, true, 16},
        {"Kp 0 under 178/1994", VYHLASKA_178_1994, 50000, 1.0, 0.0, 0, false, 50000, 50000, 50000, 50000,
         50000, kBase, false, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make("Jina stavba", c.decree);
        // With desc_ on the list Kp drops out under 3/2008: 100 000 x 1.2 = 120 000, where a Kp of
        // 0.8 would bring it to 96 000.
        if (c.adminMethod) SetVynosAdminDescriptors({desc_});
        m->Input.SetDouble("Vychozi cena", c.entered);
        m->Input.SetDouble("Ki", c.ki);
        m->Input.SetDouble("Kp", c.kp);
        Wear(m->Input, c.lived);
        CalcInfo ci;
        EXPECT_NEAR(ComputeJinaStavba(m, &ci, &result_), c.price, 1e-6);
        // The whole mask is compared, so a flag too many fails like a missing one. It can differ
        // from the result fields: under 178/1994 Is Kp is true although CI_KP is not set.
        EXPECT_EQ(ci.Flags, c.flags);
        EXPECT_NEAR(ci.PriceNoKp, c.priceNoKp, 1e-6);
        EXPECT_NEAR(ci.PriceBeforeWear, c.beforeWear, 1e-6);
        EXPECT_NEAR(ci.PriceNoWearNoKp, c.noWearNoKp, 1e-6);
        EXPECT_NEAR(ci.FinalPriceNoKp, c.finalNoKp, 1e-6);
        EXPECT_NEAR(ci.FinalPrice, c.price, 1e-6);
        EXPECT_NEAR(m->Input.GetDouble("NCENA"), c.priceNoKp, 1e-6);
        EXPECT_NEAR(m->Input.GetDouble("ZCENA"), c.beforeWear, 1e-6);
        EXPECT_NEAR(m->Input.GetDouble("Cena"), c.price, 1e-6);
        EXPECT_EQ(result_.GetBool("Is Ki"), c.isKi);
        EXPECT_EQ(result_.GetBool("Is Kp"), c.isKp);
        EXPECT_EQ(result_.GetByte("Paragraf"), c.paragraf);
        EXPECT_TRUE(result_.GetBool("USED OPOTREBENI"));
        EXPECT_FALSE(result_.GetBool("USED VYNOS"));
        // The list outlives the method made for this case, so it is emptied before the next one.
        SetVynosAdminDescriptors({});
    }
}

TEST_F(OtherBuildings, IncomePartAveragesThePriceUnder127Of1999) {
    // 1 000 000 Kč and a rent of 200 000 Kč a year at 12 %: income value 1 666 667 Kč, price
    // Rw((1 666 667 + 1 000 000) x 0.5) = 1 333 334 Kč; Kp is not applied while the part is on.
    TVXMethod* m = Make("Jina stavba", VYHLASKA_127_1999);
    m->Input.SetDouble("Vychozi cena", 1000000);
    // Entered so that its effect shows both ways: ignored while the income part is on, then
    // halving 1 000 000 to 500 000 once it is off.
    m->Input.SetDouble("Kp", 0.5);
    Wear(m->Input, 0);
    m->Input.SetBool("Vynos.Is vynos", true);
    m->Input.SetDouble("Vynos.Rocni najemne", 200000);
    m->Input.SetByte("Vynos.Druh kap", 0);
    CalcInfo ci;
    EXPECT_NEAR(ComputeJinaStavba(m, &ci, &result_), 1333334, 1e-6);
    EXPECT_TRUE(result_.GetBool("USED VYNOS"));
    EXPECT_FALSE(result_.GetBool("Is Kp"));
    EXPECT_EQ(ci.Flags & CI_KP, 0u);
    // The average keeps its half crown in the figures without wear, while the returned price is
    // rounded to whole crowns.
    EXPECT_NEAR(ci.PriceNoWear, 1333333.5, 1e-6);
    EXPECT_NEAR(ci.PriceBeforeWear, 1333333.5, 1e-6);
    EXPECT_NEAR(m->Input.GetDouble("Vynos.Vychozi cena"), 1000000, 1e-6);

    // Switched off, the prices without wear stay the cost price.
    m->Input.SetBool("Vynos.Is vynos", false);
    // The same method and ci are used again, so the 1 333 333.5 of the first run must be
    // overwritten, not left over.
    EXPECT_NEAR(ComputeJinaStavba(m, &ci, &result_), 500000, 1e-6);
    EXPECT_FALSE(result_.GetBool("USED VYNOS"));
    EXPECT_NEAR(ci.PriceNoWear, 500000, 1e-6);
    EXPECT_NEAR(ci.PriceBeforeWear, 500000, 1e-6);
}

TEST_F(OtherBuildings, OtherBuildingAnalyticWearShareAndRadon) {
    TVXMethod* m = Make("Jina stavba", VYHLASKA_540_2002);
    m->Input.SetDouble("Vychozi cena", 80000);
    // Type 2 makes the wear analytic: CI_WEAR_ANALYTIC is set in place of CI_WEAR, not beside it.
    m->Input.SetByte("Opotrebeni.Opotrebeni typ", 2);
    m->Input.SetDouble("Opotrebeni.Opotrebeni", 25.0);
    m->Input.SetBool("Radon.Is radon", true);
    m->Input.SetBool("VPodil.Is vpodil", true);
    m->Input.SetDword("VPodil.Podil 1", 1);
    m->Input.SetDword("VPodil.Podil 2", 2);
    CalcInfo ci;
    const double price = ComputeJinaStavba(m, &ci, &result_);
    EXPECT_NE(ci.Flags & CI_WEAR_ANALYTIC, 0u);
    EXPECT_EQ(ci.Flags & CI_WEAR, 0u);
    EXPECT_TRUE(result_.GetBool("USED RADON"));
    EXPECT_TRUE(result_.GetBool("USED VPODIL"));
    // Radon 0.93 and the half share on the price without wear: 80 000 x 0.93 x 0.5.
    EXPECT_NEAR(ci.PriceNoWear, 37200, 1e-6);
    EXPECT_NEAR(ci.PriceNoWearNoKp, 37200, 1e-6);
    EXPECT_NEAR(price, ci.FinalPrice, 1e-9);
}

TEST_F(OtherBuildings, OtherBuildingCheckWantsAPrice) {
    struct Case {
        double price;
        std::vector<std::string> findings;
    };
    // The limit is one haléř: 0.009 is refused and 0.01 passes. NaN counts as no price, though a
    // plain "less than 0.01" test would be false for it and let it through.
    const Case cases[] = {
        {0.0, {"Vychozi cena: Chybí uvedena cena stavby."}},
        {0.009, {"Vychozi cena: Chybí uvedena cena stavby."}},
        {std::nan(""), {"Vychozi cena: Chybí uvedena cena stavby."}},
        {0.01, {}},
    };
    for (const Case& c : cases) {
        TVXMethod* m = Make("Jina stavba", VYHLASKA_540_2002);
        m->Input.SetDouble("Vychozi cena", c.price);
        Wear(m->Input, 10);
        TVXConsistList list;
        // The return value is false with and without findings, so the verdict has to be read from
        // the list.
        EXPECT_FALSE(CheckJinaStavba(m, list));
        EXPECT_EQ(FindingLines(list), c.findings) << c.price;
    }
}

TEST_F(OtherBuildings, DemolitionIsTheResidualValueAtTheShare) {
    struct Case {
        const char* name;
        double material, removal;
        uint32_t share1, share2;
        // zcena is the residual value before the share and price the one after it; they differ in
        // the half share row alone.
        double price, zcena;
        bool shared;
    };
    // The price is material less removal, no lower than 0, times the share: 30 000 - 20 000 = 10
    // 000, and half of it is 5 000. Infinity is brought down to 1.79e+308, where doubles lie so
    // far apart that the tolerance amounts to exact equality.
    const Case cases[] = {
        {"removal costs more", 50000, 80000, 0, 0, 0, 0, false},
        {"half share", 30000, 20000, 1, 2, 5000, 10000, true},
        {"to the haléř", 12345.67, 2345.66, 0, 0, 10000.01, 10000.01, false},
        {"negative material", -1000, 0, 0, 0, 0, 0, false},
        {"material not given", std::nan(""), 100, 0, 0, 0, 0, false},
        {"beyond the largest", 1.0 / 0.0, 0, 0, 0, 1.79e+308, 1.79e+308, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make("Demolice", VYHLASKA_540_2002);
        m->Input.SetDouble("Zbyt cena materialu", c.material);
        m->Input.SetDouble("Naklady na odstraneni", c.removal);
        // Rows with a 0/0 share switch it off, so the price stays the whole residual value.
        m->Input.SetBool("VPodil.Is vpodil", c.share1 != 0);
        m->Input.SetDword("VPodil.Podil 1", c.share1);
        m->Input.SetDword("VPodil.Podil 2", c.share2);
        CalcInfo ci;
        const double price = ComputeDemolice(m, &ci, &result_);
        EXPECT_NEAR(price, c.price, 1e-6);
        EXPECT_EQ(ci.Flags, CI_FINAL_PRICE);
        EXPECT_NEAR(ci.PriceNoKp, c.zcena, 1e-6);
        EXPECT_NEAR(ci.PriceBeforeWear, c.zcena, 1e-6);
        for (double f :
             {ci.PriceNoWearNoKp, ci.PriceNoWear, ci.FinalPriceNoKp, ci.FinalPrice, ci.ObjectPrice})
            EXPECT_NEAR(f, c.price, 1e-6);
        // Here ZCena is the value before the share and NCena the price after it, unlike the other
        // building, whose NCENA is the price without Kp.
        EXPECT_NEAR(m->Input.GetDouble("ZCena"), c.zcena, 1e-6);
        EXPECT_NEAR(m->Input.GetDouble("NCena"), c.price, 1e-6);
        EXPECT_NEAR(m->Input.GetDouble("Cena"), c.price, 1e-6);
        EXPECT_EQ(result_.GetBool("USED VPODIL"), c.shared);
    }
}

TEST_F(OtherBuildings, DemolitionCheckAndParagraph) {
    TVXMethod* m = Make("Demolice", VYHLASKA_540_2002);
    m->Input.SetDouble("Zbyt cena materialu", -1);
    // NaN costs get the same finding as negative ones, while 0 passes below.
    m->Input.SetDouble("Naklady na odstraneni", std::nan(""));
    TVXConsistList list;
    CheckDemolice(m, list);
    EXPECT_EQ(FindingLines(list),
              (std::vector<std::string>{"Zbyt cena materialu: Cena materiálu po demolici nesmí být záporná.",
                                        "Naklady na odstraneni: Náklady nutné k odstranění stávající "
                                        "demoliční stavby nesmí být záporné."}));
    m->Input.SetDouble("Zbyt cena materialu", 0);
    m->Input.SetDouble("Naklady na odstraneni", 0);
    TVXConsistList clean;
    CheckDemolice(m, clean);
    EXPECT_TRUE(FindingLines(clean).empty());

    // The paragraph drops by one at 279/1997 and rises again at 3/2008; the decrees listed lie on
    // both sides of these steps.
    const std::pair<VyhlaskaCode, uint8_t> paragraphs[] = {
        {VYHLASKA_178_1994, 16}, {VYHLASKA_295_1995, 16}, {VYHLASKA_279_1997, 15},
        {VYHLASKA_76_2007, 15},  {VYHLASKA_3_2008, 16},
    };
    for (const auto& [decree, paragraf] : paragraphs) {
        m = Make("Demolice", decree);
        // A null CalcInfo is accepted and the result is still filled.
        ComputeDemolice(m, nullptr, &result_);
        EXPECT_EQ(result_.GetByte("Paragraf"), paragraf) << int(decree);
        EXPECT_EQ(DemoliceParagraf(decree), paragraf);
    }
    // Another building stands one paragraph above a demolition under the same decree: 17 against
    // 16, then 16 against 15.
    EXPECT_EQ(JinaStavbaParagraf(VYHLASKA_295_1995), 17);
    EXPECT_EQ(JinaStavbaParagraf(VYHLASKA_279_1997), 16);
}

} // namespace
