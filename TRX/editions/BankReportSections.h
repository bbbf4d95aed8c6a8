#pragma once
// Which report sections a savings-bank or chamber appraisal lists, with their titles and frame
// parameters, by its property type, building state and ownership sheets; and the income-value
// variants the property allows. Widget-free: the title page applies what the rule returns to its
// own controls.

#include <cstdint>
#include <vector>

class TVXReview;

// Bits of a section set.
enum : uint32_t {
    kSetUnits = 0x001,        // 11, split with 20
    kSetCost = 0x002,         // 16, split with 17
    kSetLand = 0x004,         // 8
    kSetLandToo = 0x008,      // 8
    kSetComparison = 0x010,   // 15, split with 18
    kSetComparison1 = 0x020,  // 15 single
    kSetIncome = 0x040,       // 31 and 9, split with 19
    kSetIncome1 = 0x080,      // 31 and 9 single
    kSetRecap1 = 0x100,       // 10 single
    kSetRecap = 0x200,        // 10, split with 21
    kSetNoInspections = 0x400 // hides 12
};

// Shows, hides and titles the appraisal's sections by the set; a split pair shows its future-state
// section (and the current one as "stávající stav") only with twoState.
void SetBankReportSections(TVXReview* review, uint32_t sectionSet, bool twoState);

// What the title page does with its own controls after the property-type rule ran.
struct TBankTitlePageEffects {
    bool ShowResultType = false;     // "Vypracovat jako:" with its choice
    bool EnableBuildingState = true; // "Typ ocenění:" with its choice
    bool ShowPartsPanel = false;     // placed right below "Nemovitosti jsou zapsány:"
    bool LandStates = false;         // "Typ stavby" offers the land table
    uint32_t SectionSet = 0;
    bool TwoState = false;
};

// The property-type rule on the appraisal's stored "Typ nemovitosti", "Typ stavby" and "Multi LV":
// sections, titles, parameters, income variants and the identification section. Unless initial,
// the appraisal's report window then rebuilds its list without opening a section.
TBankTitlePageEffects ApplyPropertyTypeRule(TVXReview* review, bool initial);

// The identification section's parameters for the number of ownership sheets; nothing rebuilt.
void ApplyIdentificationRule(TVXReview* review, uint8_t multiLv);

// One row of the choice table of "Typ stavby" (UTF-8 caption).
struct TBuildingStateChoice {
    int32_t Code;
    const char* Caption;
};
// Land: current, current and future state; buildings: existing, new, under reconstruction.
const std::vector<TBuildingStateChoice>& BuildingStateChoices(bool land);

// The section part of the rule for an appraisal as it was stored: what its report window lists.
void UpdateBankReportSections(TVXReview* review);
