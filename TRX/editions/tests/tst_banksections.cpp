// The report sections of savings-bank and chamber appraisals by section set, by property type and
// building state, and by ownership sheets, on appraisals of the program's catalogue.

#include "BankReportSections.h"

#include "BankEditions.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The group ids have the top bit set, while frame parameters are signed 32-bit numbers. The cast
// keeps the bits, so 0xFF000001 compares as -16777215.
constexpr int32_t G(uint32_t group) {
    return static_cast<int32_t>(group);
}
// Sections 8, 9, 10, 15, 18, 19 and 21 get one of these as first frame parameter, where 3, 16 and
// 17 get the property type itself: type 55 gives kCommercial in section 8 but 55 in section 16.
constexpr int32_t kOther = G(0xFF000000u), kUnits = G(0xFF000001u), kLand = G(0xFF000002u),
                  kCommercial = G(0xFF000003u), kFarm = G(0xFF000004u);

// The order is that of the results of Allowed() and of TCase::allowed, so position 3 means VAR4 in
// both.
const char* const kVariants[4] = {"VYNOSOVA_HODNOTA_VAR1_ZMOR", "VYNOSOVA_HODNOTA_VAR2_ZMOR",
                                  "VYNOSOVA_HODNOTA_VAR3_ZMOR", "VYNOSOVA_HODNOTA_VAR4_ZMOR"};

// The ids the rule switches, in catalogue order.
const uint32_t kSwitched[] = {11, 20, 16, 17, 8, 22, 15, 18, 31, 9, 19, 10, 21, 12};

// The registered hierarchy and the methodology hooks are global to the process, so the fixture
// builds them before a test and takes them down after it.
class BankSections : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallBankEditions();
    }
    // Clears the global hook, the hierarchy and the catalogue, so that the next SetUp starts from
    // nothing. It also runs after a failed assertion, so a test may change the hook without
    // restoring it.
    void TearDown() override {
        MethodologyHooks().UpdateBankPages = nullptr;
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }

    // Sets the three stored values the rule works from, but does not run the rule: a test calls
    // ApplyPropertyTypeRule, SetBankReportSections or UpdateInterfaceItems itself afterwards.
    std::unique_ptr<TVXReview> Make(TVXMReview* m, uint16_t type, uint32_t state, uint8_t sheets = 0) {
        auto r = std::make_unique<TVXReview>(m);
        r->ReviewData.SetWord("Typ nemovitosti", type);
        r->ReviewData.SetDword("Typ stavby", state);
        r->ReviewData.SetByte("Multi LV", sheets);
        return r;
    }
    // The switched sections listed, each as id and title (line breaks as written).
    static std::map<uint32_t, std::string> Shown(const TVXReview& r) {
        // A missing section and a hidden one both stay out of the map, so a test that must tell
        // them apart asks FindInterfaceItem. Being keyed by id, the map says nothing about the
        // order of the sections.
        std::map<uint32_t, std::string> out;
        for (uint32_t id : kSwitched)
            if (TVXReviewInterfaceItem* item = r.FindInterfaceItem(id); item && item->Shown)
                out[id] = VXToUtf8(item->Caption);
        return out;
    }
    // A missing section answers (-7, -7), which none of the expected pairs uses, so the comparison
    // fails with a readable value instead of reading through null.
    static std::pair<int32_t, int32_t> P(const TVXReview& r, uint32_t id) {
        TVXReviewInterfaceItem* item = r.FindInterfaceItem(id);
        return item ? std::make_pair(item->FrameParam1, item->FrameParam2) : std::make_pair(-7, -7);
    }
    // Looks the variants up by name and answers true for those not disabled. An apartment building
    // gives {false, false, false, true}.
    static std::vector<bool> Allowed(const TVXReview& r) {
        std::vector<bool> out;
        for (const char* v : kVariants)
            out.push_back(!r.IsVariantDisabled(TVXRegReviewHierarchy::FindVariant(v), nullptr));
        return out;
    }
};

// The break is LF followed by CR, not the usual CR LF. Titles are compared character by character,
// so turning the two round makes the two-state cases fail.
const std::string kNow = " - \n\rstávající stav";
const std::string kFuture = " - \n\rbudoucí stav";

// Passes the set and the two-state flag straight to SetBankReportSections, so the expected titles
// depend on the bits alone and not on a property type.
TEST_F(BankSections, EverySetBitAloneAndTheRuleSetsWithAndWithoutTwoStates) {
    struct TCase {
        uint32_t set;
        bool twoState;
        std::map<uint32_t, std::string> shown; // 12 added unless bit 10
    };
    const std::string units = "Přehled jednotek", cost = "Věcná hodnota", comp = "Porovnávací metoda",
                      income = "Výnosová metoda", recap = "Rekapitulace", rent = "Analýza tržního nájemného";
    // Both values of the flag go through the same list of sets. A set whose expectation ignores
    // "two" has no split form: bits 0x004 and 0x008 list section 8 under the same title either
    // way.
    std::vector<TCase> cases;
    for (bool two : {false, true}) {
        // A split bit lists two sections in two states, here 11 with the current suffix and 20
        // with the future one. In one state section 11 stands alone and its title has no suffix.
        cases.push_back({0x001, two,
                         two ? std::map<uint32_t, std::string>{{11, units + kNow}, {20, units + kFuture}}
                             : std::map<uint32_t, std::string>{{11, units}}});
        cases.push_back({0x002, two,
                         two ? std::map<uint32_t, std::string>{{16, cost + kNow}, {17, cost + kFuture}}
                             : std::map<uint32_t, std::string>{{16, cost}}});
        cases.push_back({0x004, two, {{8, "Pozemky"}}});
        cases.push_back({0x008, two, {{8, "Pozemky"}}});
        cases.push_back({0x010, two,
                         two ? std::map<uint32_t, std::string>{{15, comp + kNow}, {18, comp + kFuture}}
                             : std::map<uint32_t, std::string>{{15, comp}}});
        // Bit 0x020 is the single form of the comparison: section 18 stays hidden even in two
        // states, and 15 keeps its bare title.
        cases.push_back({0x020, two, {{15, comp}}});
        cases.push_back({0x030, two, {{15, comp}}}); // single wins
        // The income bit brings the rent analysis, section 31, along with it. That section is not
        // split, so just 9 and 19 carry suffixes.
        cases.push_back(
            {0x040, two,
             two ? std::map<uint32_t, std::string>{{31, rent}, {9, income + kNow}, {19, income + kFuture}}
                 : std::map<uint32_t, std::string>{{31, rent}, {9, income}}});
        // Bit 0x080 added to 0x040 keeps the income method single in two states, as 0x020 does for
        // the comparison.
        cases.push_back({0x0C0, two, {{31, rent}, {9, income}}});
        cases.push_back({0x100, two, {{10, recap}}});
        cases.push_back({0x300, two, {{10, recap}}}); // here the lower bit is the single form
        cases.push_back({0x200, two,
                         two ? std::map<uint32_t, std::string>{{10, recap + kNow}, {21, recap + kFuture}}
                             : std::map<uint32_t, std::string>{{10, recap}}});
        // Bit 0x400 lists nothing of its own and takes section 12 away, which is why the loop
        // below adds 12 to the other cases only.
        cases.push_back({0x400, two, {}});
        // 0x15A is 0x100 + 0x040 + 0x010 + 0x008 + 0x002: cost, comparison and income split in two
        // states, while the land section and the recapitulation stay single.
        cases.push_back(
            {0x15A, two,
             two ? std::map<uint32_t, std::string>{{16, cost + kNow},
                                                   {17, cost + kFuture},
                                                   {8, "Pozemky"},
                                                   {15, comp + kNow},
                                                   {18, comp + kFuture},
                                                   {31, rent},
                                                   {9, income + kNow},
                                                   {19, income + kFuture},
                                                   {10, recap}}
                 : std::map<uint32_t, std::string>{
                       {16, cost}, {8, "Pozemky"}, {15, comp}, {31, rent}, {9, income}, {10, recap}}});
        // 0x257 is 0x200 + 0x040 + 0x010 + 0x004 + 0x002 + 0x001, so in two states the units
        // overview and the recapitulation are split too and section 8 alone stays whole besides
        // the rent analysis.
        cases.push_back({0x257, two,
                         two ? std::map<uint32_t, std::string>{{11, units + kNow},
                                                               {20, units + kFuture},
                                                               {16, cost + kNow},
                                                               {17, cost + kFuture},
                                                               {8, "Pozemky"},
                                                               {15, comp + kNow},
                                                               {18, comp + kFuture},
                                                               {31, rent},
                                                               {9, income + kNow},
                                                               {19, income + kFuture},
                                                               {10, recap + kNow},
                                                               {21, recap + kFuture}}
                             : std::map<uint32_t, std::string>{{11, units},
                                                               {16, cost},
                                                               {8, "Pozemky"},
                                                               {15, comp},
                                                               {31, rent},
                                                               {9, income},
                                                               {10, recap}}});
        cases.push_back({0x104, two, {{8, "Pozemky"}, {10, recap}}});
        // 0x1A2 is 0x100 + 0x080 + 0x020 + 0x002. Bit 0x080 lists 31 and 9 without 0x040 being
        // set, and the cost method is the one pair that splits here.
        cases.push_back(
            {0x1A2, two, {{16, two ? cost + kNow : cost}, {15, comp}, {31, rent}, {9, income}, {10, recap}}});
        // The initializer list cannot hold an entry on a condition, so the future cost section is
        // added afterwards.
        if (two) cases.back().shown[17] = cost + kFuture;
        // 0x400 together with 0x100 leaves the recapitulation alone, without section 12.
        cases.push_back({0x500, two, {{10, recap}}});
        // This is 0x1A2 with bit 0x004 added, which brings in section 8.
        cases.push_back({0x1A6,
                         two,
                         {{16, two ? cost + kNow : cost},
                          {8, "Pozemky"},
                          {15, comp},
                          {31, rent},
                          {9, income},
                          {10, recap}}});
        if (two) cases.back().shown[17] = cost + kFuture;
    }
    for (TVXMReview* m : {GetMethodologyMarvelna(), GetMethodologyZmor()}) {
        // The case is copied because the expectation is adjusted for the methodology below.
        // Through a reference, removing section 31 would change the shared list.
        for (TCase c : cases) {
            SCOPED_TRACE(testing::Message()
                         << m->Id << " set 0x" << std::hex << c.set << " two " << c.twoState);
            auto r = Make(m, 0, 0);
            // Everything shown first, so that hiding shows as well.
            for (TVXReviewInterfaceItem* item : r->InterfaceItems)
                item->Shown = 1;
            SetBankReportSections(r.get(), c.set, c.twoState);
            if (!(c.set & 0x400)) c.shown[12] = "Dohlídky";
            // The chamber has no rent analysis: switching it does nothing there.
            if (m == GetMethodologyZmor()) c.shown.erase(31);
            EXPECT_EQ(Shown(*r), c.shown);
            // Shown() skips a section that does not exist just as it skips a hidden one, so the
            // presence of 31 is checked on its own.
            EXPECT_EQ(r->FindInterfaceItem(31) != nullptr, m == GetMethodologyMarvelna());
            // The sections the rule never touches stay listed.
            for (uint32_t id : {1u, 3u, 7u, 32u})
                EXPECT_TRUE(r->FindInterfaceItem(id)->Shown) << id;
        }
    }
}

// Runs the rule from the stored type and state and checks both of its results: the effects it
// returns for the title page and what it writes into the appraisal's sections and disabled
// variants.
TEST_F(BankSections, PropertyTypeAndStateGiveSectionsParametersVariantsAndTitlePageEffects) {
    struct TCase {
        uint16_t type;
        uint32_t state;
        uint32_t set;
        bool twoState, resultType, buildingState, parts, landStates;
        // Holds a selection of the sections, by id. Sections left out here are not compared, apart
        // from 3, which the loop checks for every case.
        std::map<uint32_t, std::pair<int32_t, int32_t>> params;
        std::vector<bool> allowed; // VAR1 to VAR4
    };
    // Outside apartment buildings VAR4 is closed and the other three are open; for types 6 and 106
    // it is the reverse.
    const std::vector<bool> usual{true, true, true, false}, apartments{false, false, false, true};
    // For sections 16 and 17 the second parameter is a mode, not the state. A family house gives 0
    // for state 0 and 2 for state 1; a flat in two states gives 1 in section 16 and 3 in 17, where
    // type 55 gives 2 in both. Land in state 2 reaches sections 8 and 10 as 1.
    const std::vector<TCase> cases = {
        // commercial 55 under construction: no future state, cost mode 2
        {55,
         1,
         0x15A,
         false,
         true,
         true,
         true,
         false,
         {{3, {55, 1}},
          {16, {55, 2}},
          {8, {kCommercial, 1}},
          {15, {kCommercial, 1}},
          {9, {kCommercial, 1}},
          {10, {kCommercial, 1}}},
         usual},
        // commercial in two states: both cost sections in mode 2
        {55,
         2,
         0x15A,
         true,
         true,
         true,
         true,
         false,
         {{16, {55, 2}},
          {17, {55, 2}},
          {18, {kCommercial, 2}},
          {19, {kCommercial, 2}},
          {10, {kCommercial, 2}}},
         usual},
        // a flat in two states
        {3,
         2,
         0x1A6,
         true,
         false,
         true,
         false,
         false,
         {{3, {3, 2}}, {16, {3, 1}}, {17, {3, 3}}, {18, {kUnits, 2}}, {19, {kUnits, 2}}, {8, {kUnits, 2}}},
         usual},
        // a family house: existing, then under construction
        {0, 0, 0x1A6, false, false, true, false, false, {{16, {0, 0}}, {15, {kOther, 0}}}, usual},
        {0, 1, 0x1A6, false, false, true, false, false, {{16, {0, 2}}, {9, {kOther, 1}}}, usual},
        // an apartment building in two states: all pairs split, only VAR4
        {6,
         2,
         0x257,
         true,
         false,
         true,
         false,
         false,
         {{16, {6, 1}}, {17, {6, 3}}, {21, {kOther, 2}}, {18, {kOther, 2}}},
         apartments},
        {106, 0, 0x257, false, false, true, false, false, {{16, {106, 0}}}, apartments},
        // land: never two states, its own table of states
        {5,
         2,
         0x104,
         false,
         false,
         true,
         false,
         true,
         {{8, {kLand, 1}}, {10, {kLand, 1}}, {3, {5, 2}}},
         usual},
        // a simplified flat: its state is not chosen
        {31,
         2,
         0x1A2,
         false,
         false,
         false,
         false,
         false,
         {{16, {31, 0}}, {15, {kUnits, 0}}, {9, {kUnits, 0}}, {10, {kUnits, 0}}},
         usual},
        // agricultural land: the recapitulation only
        {99, 2, 0x500, false, true, false, false, false, {{10, {kFarm, 2}}, {32, {0, 3}}}, usual},
    };
    for (TVXMReview* m : {GetMethodologyMarvelna(), GetMethodologyZmor()}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << m->Id << " type " << c.type << " state " << c.state);
            auto r = Make(m, c.type, c.state);
            const TBankTitlePageEffects e = ApplyPropertyTypeRule(r.get(), true);
            EXPECT_EQ(e.SectionSet, c.set);
            EXPECT_EQ(e.TwoState, c.twoState);
            EXPECT_EQ(e.ShowResultType, c.resultType);
            EXPECT_EQ(e.EnableBuildingState, c.buildingState);
            EXPECT_EQ(e.ShowPartsPanel, c.parts);
            EXPECT_EQ(e.LandStates, c.landStates);
            for (const auto& [id, p] : c.params)
                EXPECT_EQ(P(*r, id), p) << id;
            // Section 3 gets the type and state as stored, even where the rule treats the state
            // differently: the simplified flat has (31, 2) here but (31, 0) in section 16.
            EXPECT_EQ(P(*r, 3), std::make_pair(static_cast<int32_t>(c.type), static_cast<int32_t>(c.state)));
            // The shown sections are those of the set.
            auto expected = Make(m, 0, 0);
            // The expectation comes from SetBankReportSections on a second appraisal, so titles
            // are compared as well as ids, and a fault in that function shows in the test above
            // rather than here.
            SetBankReportSections(expected.get(), c.set, c.twoState);
            EXPECT_EQ(Shown(*r), Shown(*expected));
            // The chamber lists the income variants; each run leaves one entry per disabled variant.
            if (m == GetMethodologyZmor()) {
                EXPECT_EQ(Allowed(*r), c.allowed);
                (void)ApplyPropertyTypeRule(r.get(), true);
                const auto disabled = std::count(c.allowed.begin(), c.allowed.end(), false);
                // The rule has now run twice on this appraisal. Entries must not pile up: an
                // apartment building keeps 3 and the other types keep 1.
                EXPECT_EQ(r->DisabledVariants.size(), static_cast<size_t>(disabled));
            }
        }
    }
    // An apartment building turned family house allows VAR1 to VAR3 again.
    auto r = Make(GetMethodologyZmor(), 6, 0);
    (void)ApplyPropertyTypeRule(r.get(), true);
    // The type changes within the same appraisal, so the entries left by the apartment building
    // have to go and VAR4 has to be closed instead.
    r->ReviewData.SetWord("Typ nemovitosti", 0);
    (void)ApplyPropertyTypeRule(r.get(), true);
    EXPECT_EQ(Allowed(*r), usual);
    // A case that does not name a section keeps its parameters.
    r->SetInterfaceItemIndexes(17, 44, 45);
    (void)ApplyPropertyTypeRule(r.get(), true);
    // Type 0 in state 0 has one state, so its case has no parameters for section 17, and 44 and 45
    // must survive the run.
    EXPECT_EQ(P(*r, 17), std::make_pair(44, 45));
    // The tables of "Typ stavby".
    std::vector<int32_t> land, building;
    for (const TBuildingStateChoice& c : BuildingStateChoices(true))
        land.push_back(c.Code);
    for (const TBuildingStateChoice& c : BuildingStateChoices(false))
        building.push_back(c.Code);
    // Land has no code 1, so the position in the table is not the code.
    EXPECT_EQ(land, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(building, (std::vector<int32_t>{0, 1, 2}));
    // Index 1 is the second entry, which carries code 2.
    EXPECT_STREQ(BuildingStateChoices(true)[1].Caption, "současný a budoucí stav");
}

// Section 32 gets "Multi LV" as first parameter and a value chosen by the type as second. Types 3
// and 4 give 2 without sheets, and type 3 gives 1 once the number is not zero; type 99 gives 3.
TEST_F(BankSections, IdentificationByOwnershipSheets) {
    const struct {
        uint16_t type;
        uint8_t sheets;
        std::pair<int32_t, int32_t> p;
    } cases[] = {
        {3, 0, {0, 2}},  {3, 1, {1, 1}},  {3, 2, {2, 1}},  {4, 0, {0, 2}},
        {99, 1, {1, 3}}, {99, 2, {2, 3}}, {55, 2, {2, 0}}, {0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        auto r = Make(GetMethodologyMarvelna(), c.type, 0, c.sheets);
        (void)ApplyPropertyTypeRule(r.get(), true);
        EXPECT_EQ(P(*r, 32), c.p) << c.type << " " << int(c.sheets);
        // "Multi LV" changing on its own.
        ApplyIdentificationRule(r.get(), 1);
        EXPECT_EQ(P(*r, 32).first, 1);
        // A flat without sheets goes from (0, 2) to (1, 1), because its second parameter depends
        // on the number. Type 99 goes from (2, 3) to (1, 3).
        EXPECT_EQ(P(*r, 32).second, c.p.second == 2 ? 1 : c.p.second) << c.type;
    }
}

// Checks that the sections follow from the stored type and state after reading, without a direct
// call of the rule.
TEST_F(BankSections, StoredAppraisalListsTheSectionsOfItsProperty) {
    auto land = Make(GetMethodologyMarvelna(), 5, 2);
    TMemoryStream stream;
    land->Write(&stream);
    // Reading starts at the stream's position, which has to go back to the beginning after
    // writing.
    stream.SetPosition(0);
    TVXReview read;
    read.Read(&stream);
    // The expected sections belong to this methodology, so the test stops here if the appraisal
    // did not find it again.
    ASSERT_EQ(read.Methodology, GetMethodologyMarvelna());
    // What the report-window creator runs before it lists the sections.
    read.UpdateInterfaceItems(0);
    EXPECT_EQ(Shown(read),
              (std::map<uint32_t, std::string>{{8, "Pozemky"}, {10, "Rekapitulace"}, {12, "Dohlídky"}}));
    // The stored state is 2, and land passes it on to section 8 as 1.
    EXPECT_EQ(P(read, 8), std::make_pair(kLand, 1));
    // Without the bank editions the sections stay as the methodology made them.
    MethodologyHooks().UpdateBankPages = nullptr;
    TVXReview plain(GetMethodologyMarvelna());
    // None of the one-state cases lists section 20, so seeing it shown proves that the rule did
    // not run.
    EXPECT_TRUE(plain.FindInterfaceItem(20)->Shown);
}

} // namespace
