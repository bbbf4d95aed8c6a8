// The administrative income method: its registration in the catalogue, the computation by decree
// to the haléř, the embedded buildings and the appraisal's land and growths that its automatic
// paths take, and the check's findings.

#include "Budova.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "DecreeMethodologies.h"
#include "Income.h"
#include "IncomeAppraisal.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Pozemky.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "Structures.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"
#include "VynosAdmin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An amount not given, as input and as expected result; it has to be tested with isnan.
constexpr double kNaN = NAN;

// Relies on decree codes rising with time: 6 and 7 take the first variant, 8 to 10 the second, 11
// to 13 the third. A decree inserted between them would move these limits.
const char* VariantOf(VyhlaskaCode decree) {
    if (decree < VYHLASKA_540_2002) return "Výnosová metoda 1";
    return decree < VYHLASKA_617_2006 ? "Výnosová metoda 2" : "Výnosová metoda 3";
}

// The row takes its class from the list it goes into, so the field names fit. The returned pointer
// is for filling the row in; the callers never delete it.
TVXDataObject* AddRow(TVXDataObject& record, const char* list) {
    auto* row = new TVXDataClassObject(record.GetListClass(list));
    record.GetList(list)->Insert(row);
    return row;
}

// The default list holds the actual rents; "Vynosy obvykle" is passed for the usual ones.
TVXDataObject* Rent(TVXDataObject& in, double income, const char* list = "Vynosy") {
    TVXDataObject* row = AddRow(in, list);
    row->SetDouble("Hodnota", income);
    return row;
}

// Flattens the findings into tuples that gtest can compare and print. The list's order is kept, so
// comparing whole vectors also checks the order of the findings.
std::vector<std::tuple<EVXConsistItemType, std::string, std::string>> Findings(const TVXConsistList& list) {
    std::vector<std::tuple<EVXConsistItemType, std::string, std::string>> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TVXConsistItem item = list.GetItem(i);
        out.emplace_back(item.kind, VXToUtf8(item.text), VXToUtf8(item.item));
    }
    return out;
}

// Each test gets a fresh appraisal, but what the registrations set up is shared by the process. A
// test that changes it, such as the descriptors or the frame hook, has to put it back.
class VynosAdmin : public ::testing::Test {
protected:
    // Structures and land are registered as well because the automatic paths value embedded "Jina
    // stavba" buildings and "Pozemky 8" plots through their own variants.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        RegisterStructureKinds();
        RegisterPozemky();
        RegisterVynosAdminClasses();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // The appraisal is always under methodology 13; the decree of a tested income method comes
    // from its own descriptor. The sample prices make a sample plot worth 100 Kč per m2, on which
    // the land sums below rest.
    void SetUp() override {
        review_ = std::make_unique<TVXReview>(GetDecreeMethodology(13));
        SetSampleLandPrices(review_->ReviewData);
    }

    // An object of the appraisal valued by the variant under the descriptor; the appraisal owns it.
    TVXMethod* AddObject(const char* gridKey, TVXMethodDesc* desc, const char* variant, uint32_t uid = 0) {
        auto* object = new TVXObject();
        object->Review = review_.get();
        // The grid key places the object in a section of the methodology, which is how plots,
        // growths and buildings are told apart here.
        object->Section = review_->Methodology->FindSection(gridKey);
        object->Data.SetDword("UID", uid);
        auto* m = new TVXMethod(object);
        m->Review = review_.get();
        m->MethodDesc = desc;
        // The facts are dereferenced unchecked, so the variant name must be one the catalogue
        // knows.
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(variant)));
        object->Methods()->Insert(m);
        review_->GetObjects("Objects")->Insert(object);
        return m;
    }

    // The descriptor is made here and is not one of those the registration hands out. Each call
    // adds another object to the same appraisal, and earlier ones stay there.
    TVXMethod* Income(VyhlaskaCode decree) {
        return AddObject("SG_OBJEKTY", new TVXMethodDesc(decree, "TstVynosAdmin", "T", nullptr),
                         VariantOf(decree));
    }

    // A plot of list I of 500 m2: handed to the income method at 50 000 Kč.
    TVXMethod* AddLand(uint32_t uid, double area = 500.0) {
        // The uid is what a growth's "ID Pozemku" refers to, so plots that are to carry growths
        // need different ones.
        TVXMethod* m =
            AddObject("SG_POZEMKY", new TVXMethodDesc(13, "TstVynosPoz", "T", nullptr), "Pozemky 8", uid);
        AddSamplePlot(m, area);
        return m;
    }

    // The growth belongs to the plot whose UID equals the given number; a number no plot has makes
    // a growth that lies outside the appraisal's land.
    TVXMethod* AddGrowth(double price, uint32_t plot) {
        TVXMethod* m =
            AddObject("SG_POROSTY", new TVXMethodDesc(13, "TstVynosPor", "T", nullptr), "Porosty 5", 0);
        m->Input.SetDouble("NCena", price);
        m->Input.SetDword("ID Pozemku", plot);
        return m;
    }

    // An embedded "Jina stavba" of the entered price in the method's list.
    TVXObject* Embed(TVXMethod* income, const char* list, TVXMethodDesc* desc, double price,
                     double kp = 1.0) {
        TVXDataObject* entry = AddRow(income->Input, list);
        auto* object = new TVXObject();
        // The object hangs in the row's "Object" field and not in the appraisal's own list. It
        // gets no Review here; the computation and the check have to link it.
        entry->SetBasic("Object", object);
        // This call gives the object its method, so it must come before GetMethod(0).
        object->SetMethodDesc(desc, CatalogueVariant(*KnownVariantFacts("Jina stavba")));
        TVXMethod* m = object->GetMethod(0);
        m->Input.SetDouble("Vychozi cena", price);
        m->Input.SetDouble("Ki", 1.0);
        m->Input.SetDouble("Kp", kp);
        // Age 0 with 100 of 100 years remaining means no wear, so the entered price is also the
        // resulting one. A NaN price makes the building's own check fail.
        m->Input.SetByte("Opotrebeni.Opotrebeni typ", 0);
        m->Input.SetWord("Opotrebeni.Stari", 0);
        m->Input.SetWord("Opotrebeni.Dalsi zivotnost", 100);
        m->Input.SetWord("Opotrebeni.Celkova zivotnost", 100);
        return object;
    }

    std::unique_ptr<TVXReview> review_;
};

TEST_F(VynosAdmin, RegistrationCompletesTheVariantsAndHandsOverTheDescriptors) {
    // recognised is the answer expected when the caller's default is false. Only the 338/2001
    // descriptor leaves that default standing.
    struct Desc {
        TVXMethodDesc* (*get)();
        const char* id;
        VyhlaskaCode decree;
        TVXMMethod* (*entry)();
        bool land, recognised;
    };
    // Land descriptors exist from 617/2006 on, so the last three decrees have two rows each and
    // the earlier ones a single row.
    const Desc descs[] = {
        {&GetVyhl338VynosAdminMD, "Vyhl338VynosAdminMD", 6, &GetVyhlaska338Method, false, false},
        {&GetVyhl325VynosAdminMD, "Vyhl325VynosAdminMD", 7, &GetVyhlaska325Method, false, true},
        {&GetVyhl540VynosAdminMD, "Vyhl540VynosAdminMD", 8, &GetVyhlaska540Method, false, true},
        {&GetVyhl452VynosAdminMD, "Vyhl452VynosAdminMD", 9, &GetVyhlaska452Method, false, true},
        {&GetVyhl640VynosAdminMD, "Vyhl640VynosAdminMD", 10, &GetVyhlaska640Method, false, true},
        {&GetVyhl617VynosAdminMD, "Vyhl617VynosAdminMD", 11, &GetVyhlaska617Method, false, true},
        {&GetVyhl617VynosAdminPozemekMD, "Vyhl617VynosAdminPozemekMD", 11, &GetVyhlaska617Method, true, true},
        {&GetVyhl76VynosAdminMD, "Vyhl76VynosAdminMD", 12, &GetVyhlaska76Method, false, true},
        {&GetVyhl76VynosAdminPozemekMD, "Vyhl76VynosAdminPozemekMD", 12, &GetVyhlaska76Method, true, true},
        {&GetVyhl003VynosAdminMD, "Vyhl003VynosAdminMD", 13, &GetVyhlaska003Method, false, true},
        {&GetVyhl003VynosAdminPozemekMD, "Vyhl003VynosAdminPozemekMD", 13, &GetVyhlaska003Method, true, true},
    };
    const std::vector<std::string> buildings = {"Budova", "Hala",   "Ing stavba", "Vedlejsi stavba",
                                                "Garáž",  "Studna", "Uprava",     "Jina stavba"};
    // Kept to compare addresses after the second registration: objects hold these pointers, so
    // registering again must not replace the descriptors.
    std::vector<TVXMethodDesc*> first;
    for (const Desc& d : descs) {
        SCOPED_TRACE(d.id);
        TVXMethodDesc* desc = d.get();
        ASSERT_NE(desc, nullptr);
        first.push_back(desc);
        EXPECT_STREQ(desc->Identifier, d.id);
        EXPECT_EQ(desc->Vyhlaska, d.decree);
        EXPECT_EQ(desc->Method, d.entry());
        EXPECT_EQ(VXToUtf8(desc->Title),
                  d.land ? "Výnosová metoda - pozemek v areálu" : "Výnosová metoda - náklady pro odpisy");
        std::vector<std::string> names;
        for (TVXMVariant* v : desc->Variants)
            names.push_back(VXToUtf8(v->Name));
        const std::vector<std::string> land = {d.decree == 13 ? "Pozemky 8" : "Pozemky 7"};
        // The order of the variants counts too, since whole vectors are compared.
        EXPECT_EQ(names, d.land ? land : buildings);
        EXPECT_EQ(d.land ? GetVynosAdminLandMD(d.decree) : GetVynosAdminBuildingMD(d.decree), desc);
        // An embedded object's method answers by its descriptor.
        TVXMethod m;
        m.MethodDesc = desc;
        // The second argument is the answer given when the descriptor decides nothing, hence false
        // for 338/2001 here and true in the next check.
        EXPECT_EQ(IsVynosAdminMethod(&m, false), d.recognised);
        EXPECT_TRUE(IsVynosAdminMethod(&m, true));
    }
    // A decree without such a descriptor gives null, so callers have to test the result.
    EXPECT_EQ(GetVynosAdminLandMD(VYHLASKA_640_2004), nullptr);
    EXPECT_EQ(GetVynosAdminBuildingMD(VYHLASKA_127_1999), nullptr);
    // A methodology's own descriptor keeps the default.
    TVXMethod own;
    own.MethodDesc = GetDecreeMethodology(13)->FindSection("SG_OBJEKTY")->MethodDescs.at(0);
    EXPECT_FALSE(IsVynosAdminMethod(&own, false));
    EXPECT_TRUE(IsVynosAdminMethod(&own, true));

    for (int n = 1; n <= 3; ++n) {
        const std::string name = "Výnosová metoda " + std::to_string(n);
        SCOPED_TRACE(name);
        TVXMVariant* v = CatalogueVariant(*KnownVariantFacts(name.c_str()));
        EXPECT_EQ(v->Check, &CheckVynosAdmin);
        EXPECT_EQ(v->Compute, &CalcVynosAdmin);
        EXPECT_EQ(v->CreateFrame, &CreateVynosAdminFrame);
        EXPECT_EQ(v->Kind, 103);
        // Counted from 0 although the variant names count from 1: "Výnosová metoda 3" has number
        // 2.
        EXPECT_EQ(v->VariantNumber, n - 1);
        EXPECT_EQ(VXToUtf8(v->TemplateName), "VynosAdmin" + std::to_string(n));
        // Once the functions are attached, the variant no longer counts as merely declared.
        EXPECT_FALSE(IsDeclaredVariant(v));
    }

    // A second registration reuses what exists.
    RegisterVynosAdminClasses();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(descs[i].get(), first[i]);

    // Unregistered, nothing is recognised and the descriptors are gone; registered again for the
    // tests that follow.
    UnregisterVynosAdminClasses();
    TVXMethod m;
    // The methodology's own descriptor, which does not depend on the registration being undone
    // here.
    m.MethodDesc = GetDecreeMethodology(13)->FindSection("SG_OBJEKTY")->MethodDescs.at(0);
    EXPECT_EQ(GetVyhl003VynosAdminMD(), nullptr);
    EXPECT_EQ(GetVynosAdminBuildingMD(VYHLASKA_3_2008), nullptr);
    // The suite's set-up runs only once, so without this call the later tests would find neither
    // descriptors nor completed variants.
    RegisterVynosAdminClasses();
    // Fetched anew: the pointers collected in first belong to the registration that was undone.
    m.MethodDesc = GetVyhl617VynosAdminPozemekMD();
    EXPECT_TRUE(IsVynosAdminMethod(&m, false));
}

TEST_F(VynosAdmin, FrameComesThroughTheHookWithTheDecree) {
    TVXMethod* m = Income(VYHLASKA_452_2003);
    // Any address other than null will do, because the pointer is only compared and never
    // followed.
    auto* host = reinterpret_cast<TVXForm*>(m); // only handed through
    // The hook is global to the process; it is saved here and restored at the end so that other
    // tests see the one they expect.
    TVynosAdminFrameCreator saved = VynosAdminFrameHook();
    VynosAdminFrameHook() = nullptr;
    EXPECT_EQ(CreateVynosAdminFrame(m, host), nullptr);
    // A lambda without captures is needed for conversion to a function pointer, so what it sees
    // can only be passed out through static variables.
    static VyhlaskaCode seen;
    static TVXForm* window;
    // Cleared so that the decree found afterwards must come from this call.
    seen = 0;
    VynosAdminFrameHook() = [](TVXMethod*, TVXForm* w, VyhlaskaCode decree) -> TVXFrame* {
        seen = decree;
        window = w;
        return nullptr;
    };
    CreateVynosAdminFrame(m, host);
    EXPECT_EQ(seen, VYHLASKA_452_2003);
    EXPECT_EQ(window, host);
    EXPECT_EQ(CreateVynosAdminFrame(nullptr, host), nullptr);
    VynosAdminFrameHook() = saved;
}

// Rents, costs, land, the cost value and the result record, by decree, to the haléř.
TEST_F(VynosAdmin, ComputationByDecree) {
    // hodnota is the value before the ownership share and value the one after it. net0 is the
    // income before the minimum is applied and net the one after it; atMinimum says that the two
    // differ for that reason. Rows are filled by position.
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        std::function<void(TVXDataObject&)> input;
        double value, hodnota, costs, depreciation, repairs, net0, net, rate, cv, cn;
        bool atMinimum;
        const char* purpose;
        const char* combination;
        const char* group;
    };
    // Both automatic flags are switched off so that the typed cost values are used and not
    // replaced by sums over the embedded buildings and land.
    auto manualCosts = [](TVXDataObject& in, double cost, double beforeWear) {
        in.SetBool("Is auto stavba", false);
        in.SetBool("Is auto poz", false);
        in.SetDouble("Nakl cena", cost);
        in.SetDouble("Nakl cena bez opot", beforeWear);
    };
    const Case cases[] = {
        // 20 % of the rents plus the land rent; the five-row list.
        {"338/2001 flats", VYHLASKA_338_2001,
         [](TVXDataObject& in) {
             // Purpose 3 of the five is flats at 5 %: 100 000 less 20 % leaves 80 000, and 80 000
             // / 0.05 = 1 600 000.
             in.SetByte("Druh kap", 3);
             Rent(in, 100000);
             in.SetDouble("Najemne z pozemku", 0);
         },
         1600000, 1600000, 20000, 0, 0, 80000, 80000, 5, 0, 0, false, "Bytové domy", "", "C)"},
        // A stored purpose of the eleven-row list counts as 0 under the five rows.
        {"338/2001 purpose 8", VYHLASKA_338_2001,
         [](TVXDataObject& in) {
             in.SetByte("Druh kap", 8);
             // Rounded to the haléř, the fraction of 0.004 is lost: the rents are 110 000, the
             // costs 22 000, and 88 000 / 0.11 = 800 000, the rate being that of purpose 0.
             Rent(in, 60000.004);
             Rent(in, 50000);
             in.SetDouble("Najemne z pozemku", 0);
         },
         800000, 800000, 22000, 0, 0, 88000, 88000, 11, 0, 0, false,
         "Nemovitosti pro výrobu, skladování a garážování", "", "C)"},
        // The net income never falls below 30 %.
        {"325/2002 minimum", VYHLASKA_325_2002,
         [](TVXDataObject& in) {
             in.SetByte("Druh kap", 2);
             Rent(in, 100000);
             // Costs are 20 000 + 75 000 = 95 000, which leaves 5 000. The minimum of 30 000 is
             // capitalised instead: 30 000 / 0.08 = 375 000, while "HZisk" still shows the 5 000.
             in.SetDouble("Najemne z pozemku", 75000);
         },
         375000, 375000, 95000, 0, 0, 5000, 30000, 8, 0, 0, true, "Ostatní nemovitosti", "", "C)"},
        // A part of a building: the usual rents count and the rate rises by 0.5.
        {"540/2002 part of a building", VYHLASKA_540_2002,
         [&](TVXDataObject& in) {
             in.SetByte("Oceneni", 1);
             in.SetByte("Druh kap", 1);
             Rent(in, 100000);
             Rent(in, 20000, "Vynosy obvykle");
             // Repairs are 0.5 % of the cost before wear: 6 000. No life is entered, and the
             // depreciation fits a fund at 3 % over 30 years: 30 000 / (1.03^30 - 1) = 21 019.26.
             // With the 1 980 entered below, costs are 28 999.26, and 91 000.74 / 0.075 gives 1
             // 213 343 in whole crowns.
             manualCosts(in, 1000000, 1200000);
             in.SetDouble("Sprava", 1000);
             in.SetDouble("Dane", 500);
             in.SetDouble("Pojistne", 480);
         },
         1213343, 1213343, 28999.26, 21019.26, 6000, 91000.74, 91000.74, 7.5, 0, 1000000, false,
         "Nemovitosti pro obchod a administrativu", "", "C)"},
        {"452/2003 owners differ", VYHLASKA_452_2003,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 3);
             Rent(in, 240000);
             in.SetBool("Poz same owner", false);
             // The land rent joins the costs because the owners differ. Depreciation over 20 years
             // is 60 000 / (1.03^20 - 1) = 74 431.42; adding 12 000 for repairs, 17 000 of entered
             // costs and this 6 000 gives 109 431.42.
             in.SetDouble("Najem poz", 6000);
             manualCosts(in, 2000000, 2400000);
             in.SetWord("Zivotnost", 20);
             in.SetDouble("Sprava", 10000);
             in.SetDouble("Dane", 3000);
             in.SetDouble("Pojistne", 4000);
         },
         1450762, 1450762, 109431.42, 74431.42, 12000, 130568.58, 130568.58, 9, 0, 2000000, false,
         "Nemovitosti pro dopravu, spoje a školství", "", "C)"},
        // Costs above 60 %: 40 % of the rents remain; a life of 0 has no depreciation.
        {"640/2004 minimum", VYHLASKA_640_2004,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 0);
             Rent(in, 100000);
             manualCosts(in, 500000, 0);
             // A life of 0 would make the depreciation divide by zero, so it has to be left out.
             // The repairs are 0 as well because the cost before wear is 0.
             in.SetWord("Zivotnost", 0);
             in.SetDouble("Sprava", 70000);
             in.SetDouble("Dane", 0);
             in.SetDouble("Pojistne", 0);
         },
         400000, 400000, 70000, 0, 0, 30000, 40000, 10, 0, 500000, true, "Nemovitosti pro výrobu a garážování",
         "", "C)"},
        // From 617/2006: 40 % costs and the combination with the cost value by the group.
        {"617/2006 below the cost value", VYHLASKA_617_2006,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 9);
             // 40 % of the rents is 53 333.33, which leaves 80 000, and at 8 % CV is 1 000 000. CN
             // is 1 200 000, so R is the difference of 200 000, and the default group C adds 0.30
             // R: 1 060 000.
             Rent(in, 133333.33);
             manualCosts(in, 1200000, 0);
         },
         1060000, 1060000, 53333.33, 53333.33, 0, 80000, 80000, 8, 1000000, 1200000, false,
         "Ostatní nemovitosti", "CV + 0.30 R", "C)"},
        {"617/2006 complex", VYHLASKA_617_2006,
         [&](TVXDataObject& in) {
             in.SetByte("Oceneni", 2);
             in.SetByte("Druh kap", 9);
             Rent(in, 133333.33);
             manualCosts(in, 1100000, 0);
             // In a complex the land's cost joins the building's: 1 100 000 + 100 000 = 1 200 000.
             // R is 200 000 as in the case before, but the combination adds only 0.15 R, giving 1
             // 030 000.
             in.SetDouble("Nakl cena poz", 100000);
         },
         1030000, 1030000, 53333.33, 53333.33, 0, 80000, 80000, 8, 1000000, 1200000, false,
         "Ostatní nemovitosti", "CV + 0.15 R", "C)"},
        // 50 % minimum with a land rent; a group outside the table has no texts and counts as F.
        {"617/2006 minimum", VYHLASKA_617_2006,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 1);
             in.SetByte("Skupina", 7);
             Rent(in, 100000);
             in.SetBool("Poz same owner", false);
             // 40 000 + 30 000 leaves 30 000 of the 100 000, so half the rents is used: 50 000 /
             // 0.07 = 714 286. The group then takes CV alone, although CN is higher.
             in.SetDouble("Najem poz", 30000);
             manualCosts(in, 900000, 0);
         },
         714286, 714286, 70000, 40000, 0, 30000, 50000, 7, 714286, 900000, true,
         "Nemovitosti pro obchod a administrativu", "CV", ""},
        // The land part's interest, the rate raised for several uses, above the cost value.
        {"3/2008 land and several uses", VYHLASKA_3_2008,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 8);
             in.SetByte("Korekce multistavba", 1);
             in.SetByte("Skupina", 3);
             Rent(in, 150000);
             manualCosts(in, 1400000, 0);
             // The land in real use is 400 000 x 125 / 500 = 100 000, and its interest of 5 % adds
             // 5 000 to the costs. CV is 85 000 / 0.055 = 1 545 455, R is 145 455 above CN, and CV
             // - 0.10 R gives 1 530 909.50. The final combination is thus not rounded to crowns.
             in.SetDouble("Cena poz", 400000);
             in.SetDouble("Celk vymera", 500);
             in.SetDouble("Real vymera", 125);
         },
         1530909.50, 1530909.50, 65000, 60000, 0, 85000, 85000, 5.5, 1545455, 1400000, false, "Bytové domy",
         "CV - 0.10 R", "D)"},
        // Half the property: the value halves, the value before the share stays.
        {"76/2007 share", VYHLASKA_76_2007,
         [&](TVXDataObject& in) {
             in.SetByte("Druh kap", 8);
             in.SetByte("Skupina", 0);
             Rent(in, 100000);
             manualCosts(in, 1000000, 0);
             // 60 000 / 0.04 = 1 500 000 is CV, which group A takes unchanged; one half of it is
             // 750 000.
             in.SetBool("VPodil.Is vpodil", true);
             in.SetDword("VPodil.Podil 1", 1);
             in.SetDword("VPodil.Podil 2", 2);
         },
         750000, 1500000, 40000, 40000, 0, 60000, 60000, 4, 1500000, 1000000, false, "Bytové domy", "CV",
         "A)"},
        // A purpose the eleven rows lack gives no price and no purpose text.
        {"3/2008 purpose 11", VYHLASKA_3_2008,
         [&](TVXDataObject& in) {
             // Without a rate there is nothing to divide by, so the value, CV and the rate are not
             // given, while costs, income and CN are still filled in.
             in.SetByte("Druh kap", 11);
             Rent(in, 100000);
             manualCosts(in, 1000000, 0);
         },
         kNaN, kNaN, 40000, 40000, 0, 60000, 60000, kNaN, kNaN, 1000000, false, "", "", "C)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no typed input is carried over from the case before.
        TVXMethod* m = Income(c.decree);
        c.input(m->Input);
        CalcInfo ci;
        // Goes through the method rather than calling CalcVynosAdmin, so the variant's registered
        // function is exercised as well.
        const double price = m->Calculate(&ci);
        TVXDataObject& out = m->Result;
        auto near = [](double actual, double expected, const char* what) {
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
            else
                EXPECT_NEAR(actual, expected, 1e-6) << what;
        };
        near(price, c.value, "price");
        near(m->Input.GetDouble("Cena"), c.value, "Cena");
        near(out.GetDouble("Vynosova hodnota"), c.value, "Vynosova hodnota");
        near(out.GetDouble("Hodnota"), c.hodnota, "Hodnota");
        near(out.GetDouble("Naklady"), c.costs, "Naklady");
        near(out.GetDouble("Odpisy"), c.depreciation, "Odpisy");
        near(out.GetDouble("Udrzba"), c.repairs, "Udrzba");
        near(out.GetDouble("HZisk"), c.net0, "HZisk");
        near(out.GetDouble("Zisk"), c.net, "Zisk");
        near(out.GetDouble("Kapitalizace"), c.rate, "Kapitalizace");
        near(out.GetDouble("CV"), c.cv, "CV");
        near(out.GetDouble("CN"), c.cn, "CN");
        EXPECT_EQ(out.GetBool("Is min"), c.atMinimum);
        EXPECT_EQ(VXToUtf8(out.GetString("Druh kap")), c.purpose);
        EXPECT_EQ(VXToUtf8(out.GetString("Kombinace")), c.combination);
        EXPECT_EQ(VXToUtf8(out.GetString("Skupina znak")), c.group);
        // The share is recognised by the case's name, so renaming that case means changing this
        // line too.
        EXPECT_EQ(out.GetBool("USED VPODIL"), std::string(c.name) == "76/2007 share");
        // The summary record: the value before the share in the third and seventh fields.
        EXPECT_EQ(ci.Flags, CI_FINAL_PRICE);
        near(ci.FinalPrice, c.value, "FinalPrice");
        // With no Kp and no wear of its own, the method reports one and the same final value in
        // these four fields.
        for (double f : {ci.PriceNoWear, ci.ObjectPrice, ci.FinalPriceNoKp, ci.PriceNoWearNoKp})
            near(f, c.value, "price fields");
        near(ci.PriceBeforeWear, c.hodnota, "PriceBeforeWear");
        near(ci.PriceNoKp, c.hodnota, "PriceNoKp");
    }
}

TEST_F(VynosAdmin, ResultTextsAndFlagsByDecree) {
    TVXMethod* m = Income(VYHLASKA_3_2008);
    m->Input.SetByte("Druh kap", 8);
    Rent(m->Input, 150000);
    m->Input.SetBool("Is auto stavba", false);
    m->Input.SetBool("Is auto poz", false);
    m->Input.SetDouble("Nakl cena", 1000000);
    m->Input.SetDouble("Cena poz", 400000);
    m->Input.SetDouble("Celk vymera", 500);
    // Only this part of the area is charged: 400 000 x 125 / 500 = 100 000, and 5 % of that is 5
    // 000.
    m->Input.SetDouble("Real vymera", 125);
    CalcInfo ci;
    m->Calculate(&ci);
    TVXDataObject& out = m->Result;
    // The numbers of the paragraph and the annexes follow the decree: 23, 16 and "17" here,
    // against 22, 15 and "15a" for 640/2004 further down.
    EXPECT_EQ(out.GetByte("Paragraf vynos"), 23);
    EXPECT_EQ(out.GetByte("Priloha kap"), 16);
    EXPECT_EQ(VXToUtf8(out.GetString("Priloha skupiny")), "17");
    EXPECT_NEAR(out.GetDouble("Kapit orig"), 10.0, 1e-9);
    EXPECT_NEAR(out.GetDouble("Kapit uprava"), 0.0, 1e-9);
    // The rate actually used; "Kapit orig" keeps 10 beside it, so the two fields must not be taken
    // for one another.
    EXPECT_NEAR(out.GetDouble("Kapitalizace"), 5.0, 1e-9);
    EXPECT_NEAR(out.GetDouble("Real cena"), 100000, 1e-6);
    EXPECT_NEAR(out.GetDouble("Minus poz"), 5000, 1e-6);
    EXPECT_TRUE(out.GetBool("Is minus poz"));
    EXPECT_FALSE(out.GetBool("Is areal pozemek"));
    EXPECT_NEAR(out.GetDouble("Vynos c"), 150000, 1e-6);
    EXPECT_EQ(VXToUtf8(out.GetString("Skupina str")),
              "C) Bez zásadních změn - stabilizovaná oblast, nemovitost má rozvojové možnosti");

    // A land area of 0.05 m2 or less gives no interest; lowered for several uses.
    m->Input.SetDouble("Celk vymera", 0.05);
    // 1 raises the rate by 0.5 and 2 lowers it by 0.5, so 5 % becomes 4.5 % and "Kapit uprava"
    // turns negative.
    m->Input.SetByte("Korekce multistavba", 2);
    m->Calculate(&ci);
    EXPECT_FALSE(out.GetBool("Is minus poz"));
    EXPECT_NEAR(out.GetDouble("Minus poz"), 0.0, 1e-9);
    EXPECT_NEAR(out.GetDouble("Kapitalizace"), 4.5, 1e-9);
    EXPECT_NEAR(out.GetDouble("Kapit uprava"), -0.5, 1e-9);

    TVXMethod* early = Income(VYHLASKA_640_2004);
    early->Input.SetByte("Oceneni", 1);
    Rent(early->Input, 1000);
    early->Calculate(&ci);
    EXPECT_EQ(early->Result.GetByte("Paragraf vynos"), 22);
    EXPECT_EQ(early->Result.GetByte("Priloha kap"), 15);
    EXPECT_EQ(VXToUtf8(early->Result.GetString("Priloha skupiny")), "15a");
    // Usual rents are flagged only when there are some.
    EXPECT_FALSE(early->Result.GetBool("Is vynosy obvykle"));
    // An amount not given leaves the costs and the value not given.
    early->Input.SetDouble("Sprava", kNaN);
    // NaN carries through the sum of the costs into the value. Were it counted as 0, a missing
    // entry would pass for a finished valuation.
    EXPECT_TRUE(std::isnan(early->Calculate(&ci)));
    EXPECT_TRUE(std::isnan(early->Result.GetDouble("Naklady")));
}

// Kp is not applied inside the method, so a building's typed Kp never divides its cost.
TEST_F(VynosAdmin, AnEmbeddedBuildingEntersItsPriceWhateverKpItHolds) {
    TVXMethod* m = Income(VYHLASKA_3_2008);
    TVXDataObject& in = m->Input;
    in.SetByte("Druh kap", 8);
    in.SetByte("Skupina", 3);
    Rent(in, 150000);
    Embed(m, "Seznam", GetVyhl003VynosAdminMD(), 1000000, 0.8);
    CalcInfo ci;
    m->Calculate(&ci);
    // Dividing by the typed 0.8 would give 1 250 000 here.
    EXPECT_NEAR(in.GetDouble("Nakl cena"), 1000000, 1e-6);
}

// The automatic paths: the appraisal's land and growths, and the embedded buildings and land of a
// complex valued without Kp.
TEST_F(VynosAdmin, AutomaticLandAndCostValue) {
    AddLand(7);
    // 300 m2 at the sample price of 100 Kč give 30 000. The pointer is kept because this plot is
    // taken out again at the end.
    TVXMethod* second = AddLand(8, 300.0);
    AddGrowth(4000, 8);
    AddGrowth(900, 99); // on neither plot
    TVXMethod* m = Income(VYHLASKA_3_2008);
    TVXDataObject& in = m->Input;
    in.SetByte("Druh kap", 8);
    in.SetByte("Skupina", 3);
    in.SetDouble("Real vymera", 160);
    Rent(in, 150000);
    TVXObject* building = Embed(m, "Seznam", GetVyhl003VynosAdminMD(), 1200000);
    // With no price the building's own check fails; its row must then be passed over without
    // spoiling the sum for the others.
    TVXObject* failing = Embed(m, "Seznam", GetVyhl003VynosAdminMD(), kNaN);
    Embed(m, "Seznam pozemky", GetVyhl003VynosAdminMD(), 250000);
    AddRow(in, "Seznam"); // a row without an object

    double area = 0.0;
    // The 900 of the growth on plot 99 is left out, because with two plots growths are matched to
    // them by number.
    EXPECT_NEAR(CalcVynosPozemky(m->Object, area), 50000 + 30000 + 4000, 1e-6);
    EXPECT_NEAR(area, 800, 1e-9);

    CalcInfo ci;
    m->Calculate(&ci);
    TVXDataObject& out = m->Result;
    EXPECT_NEAR(in.GetDouble("Cena poz"), 84000, 1e-6);
    EXPECT_NEAR(in.GetDouble("Celk vymera"), 800, 1e-9);
    // 84 000 x 160 / 800 = 16 800; 5 % of it is the interest.
    EXPECT_NEAR(out.GetDouble("Real cena"), 16800, 1e-6);
    EXPECT_NEAR(out.GetDouble("Minus poz"), 840, 1e-6);
    // The embedded building is valued without Kp (its own "Is Kp" is clear); the one whose check
    // fails adds nothing.
    EXPECT_NEAR(in.GetDouble("Nakl cena"), 1200000, 1e-6);
    // The embedded land is summed into a field of its own, because only a complex adds it to the
    // cost value.
    EXPECT_NEAR(in.GetDouble("Nakl cena poz"), 250000, 1e-6);
    auto* entry = dynamic_cast<TVXDataObject*>(in.GetList("Seznam")->GetItem(0));
    // -1 marks a row whose building was valued, and 0 one whose building was not.
    EXPECT_EQ(entry->GetInt8("Status"), -1);
    EXPECT_NEAR(entry->GetDouble("Cena"), 1200000, 1e-6);
    EXPECT_FALSE(building->GetMethod(0)->Result.GetBool("Is Kp"));
    // Embed leaves these links unset, so they show that the computation connects the object and
    // its method to the appraisal and to the income method holding them.
    EXPECT_EQ(building->Review, review_.get());
    EXPECT_EQ(building->HostMethod, m);
    EXPECT_EQ(building->GetMethod(0)->Review, review_.get());
    auto* failed = dynamic_cast<TVXDataObject*>(in.GetList("Seznam")->GetItem(1));
    EXPECT_EQ(failed->GetInt8("Status"), 0);
    // A building alone: CN 1 200 000; N = 150 000 - 60 000 - 840 = 89 160, CV = 1 783 200 at 5 %.
    EXPECT_NEAR(out.GetDouble("CN"), 1200000, 1e-6);
    EXPECT_NEAR(out.GetDouble("CV"), 1783200, 1e-6);
    // CV lies 583 200 above CN, and group D takes off a tenth of that: 1 783 200 - 58 320 = 1 724
    // 880.
    EXPECT_NEAR(ci.FinalPrice, 1783200 - 0.10 * 583200, 1e-6);

    // A complex takes the land of the complex into the cost value and no land interest.
    in.SetByte("Oceneni", 2);
    m->Calculate(&ci);
    // 1 200 000 for the building plus 250 000 for the land of the complex.
    EXPECT_NEAR(out.GetDouble("CN"), 1450000, 1e-6);
    EXPECT_FALSE(out.GetBool("Is minus poz"));
    EXPECT_TRUE(out.GetBool("Is areal pozemek"));

    // The check relinks, repeats the building's findings as warnings and reports the rest.
    failing->Review = nullptr;
    TVXConsistList list;
    CheckVynosAdmin(m, list);
    EXPECT_EQ(failing->Review, review_.get());
    const auto findings = Findings(list);
    // The finding is searched for rather than the whole list compared, as the list may hold
    // further findings. Its text is the building's own message behind a prefix naming the part it
    // comes from.
    EXPECT_NE(
        std::find(findings.begin(), findings.end(),
                  std::make_tuple(citWarning,
                                  std::string("Nákladové ocenění - stavby - Chybí uvedena cena stavby."),
                                  std::string("Vychozi cena"))),
        findings.end());
    // What is an error for the embedded building must not block the income method, so the list as
    // a whole holds no error.
    EXPECT_FALSE(list.IsError());

    // With one plot every growth counts.
    review_->GetObjects("Objects")->Remove(second->Object);
    // Growths are no longer matched by plot number, so the 4 000 of the removed plot and the 900
    // of plot 99 both count, and the sum is 54 900.
    EXPECT_NEAR(CalcVynosPozemky(m->Object, area), 50000 + 4000 + 900, 1e-6);
    EXPECT_NEAR(area, 500, 1e-9);
    // Without an appraisal nothing is summed.
    TVXObject alone;
    // The area still holds 500 from the call before, so the next check shows that it is reset even
    // when nothing can be summed.
    EXPECT_EQ(CalcVynosPozemky(&alone, area), 0.0);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(CalcVynosPozemky(nullptr, area), 0.0);
}

TEST_F(VynosAdmin, CheckFindings) {
    // An empty list of findings means that the check must stay silent; otherwise kind, text, item
    // and order all have to match.
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        std::function<void(TVXDataObject&)> input;
        std::vector<std::tuple<EVXConsistItemType, std::string, std::string>> findings;
    };
    // The first case enters one rent and nothing else: costs, land and group may be missing
    // without a finding.
    const Case cases[] = {
        {"nothing missing", VYHLASKA_452_2003, [](TVXDataObject& in) { Rent(in, 1000); }, {}},
        {"no rents, kind and purpose not given",
         VYHLASKA_452_2003,
         [](TVXDataObject& in) {
             // 255 stands for a byte field that is not given; 0 would be a real choice.
             in.SetByte("Oceneni", 255);
             in.SetByte("Druh kap", 255);
         },
         {{citError, "není zadán typ(paragraf) ocenění", "Oceneni"},
          {citError, "není vyplněn žádný výnos", "Vynosy"},
          {citError, "není zadán účel užití stavby", "Druh kap"}}},
        {"rows without income",
         VYHLASKA_3_2008,
         [](TVXDataObject& in) {
             in.SetByte("Oceneni", 1);
             // An income of 0 counts as missing just like NaN, and each such row gives its own
             // finding, hence two for "Vynosy".
             Rent(in, 0);
             Rent(in, kNaN);
             Rent(in, kNaN, "Vynosy obvykle");
         },
         {{citError, "není vyplněn výnos", "Vynosy"},
          {citError, "není vyplněn výnos", "Vynosy"},
          {citError, "není vyplněn výnos", "Vynosy obvykle"}}},
        // The usual rents count only for a part of a building.
        {"usual rents of a building",
         VYHLASKA_3_2008,
         [](TVXDataObject& in) {
             Rent(in, 10);
             // "Oceneni" keeps its initial value here, so the empty usual rent is ignored; with 1,
             // as in the case above, it would be reported.
             Rent(in, kNaN, "Vynosy obvykle");
         },
         {}},
        // A stored purpose outside the eleven rows is one not given; the five rows count it as 0.
        {"purpose 11 of eleven",
         VYHLASKA_540_2002,
         [](TVXDataObject& in) {
             Rent(in, 10);
             // The eleven rows are numbered 0 to 10, so 11 is the first number outside them.
             in.SetByte("Druh kap", 11);
         },
         {{citError, "není zadán účel užití stavby", "Druh kap"}}},
        {"purpose 11 of five",
         VYHLASKA_325_2002,
         [](TVXDataObject& in) {
             Rent(in, 10);
             // The same number passes here because the computation falls back to purpose 0 under
             // this decree and still finds a rate.
             in.SetByte("Druh kap", 11);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Income(c.decree);
        c.input(m->Input);
        TVXConsistList list;
        // Runs the check through the method, so it also depends on the check having been attached
        // to the variant by the registration.
        m->IsConsistent(list);
        EXPECT_EQ(Findings(list), c.findings);
    }
}

} // namespace
