/*
 * Turns an appraisal's stored property type and building state into visible report sections,
 * titles, section parameters and permitted income variants. ApplyPropertyTypeRule picks a bit set
 * and the parameters for the type, SetBankReportSections translates the bits into flags and
 * titles, and ApplyIdentificationRule adds the ownership-sheet parameters. The results are kept in
 * the review itself, and what concerns the title page's controls is returned to the caller.
 */
#include "BankReportSections.h"

#include "BankPropertyTypes.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "MethodologyCallbacks.h"
#include "Review.h"
#include "VXString.h"

#include <string>

namespace {

// Split allows the future-state twin but shows it only when the appraisal has two states; Single
// keeps to the current section even then.
enum class TPairMode { Hidden, Single, Split };

// An id for which the review has no interface item is passed over.
void SetTitle(TVXReview* review, uint32_t id, const std::string& utf8) {
    if (TVXReviewInterfaceItem* item = review->FindInterfaceItem(id)) item->Caption = Utf8ToVX(utf8.c_str());
}

// A current-state section and its future-state twin.
void ShowPair(TVXReview* review, uint32_t current, uint32_t future, const char* base, TPairMode mode,
              bool twoState) {
    if (mode == TPairMode::Hidden) {
        review->SetInterfaceItemFlag(current, 0);
        review->SetInterfaceItemFlag(future, 0);
        return;
    }
    // The current title is written on each visible run, so the "stávající stav" suffix disappears
    // again when an appraisal goes back from two states to one. The twin's title is left as it is.
    const bool both = mode == TPairMode::Split && twoState;
    review->SetInterfaceItemFlag(current, 1);
    SetTitle(review, current, both ? std::string(base) + " - \n\rstávající stav" : std::string(base));
    review->SetInterfaceItemFlag(future, both ? 1 : 0);
}

int32_t Param(uint32_t value) {
    return static_cast<int32_t>(value);
}

// Allowing and forbidding are both applied on each run, so a variant disabled for an earlier
// property type becomes available again. An unregistered variant name is ignored.
void Enable(TVXReview* review, const char* variant, bool allowed) {
    TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(variant);
    if (!v) return;
    if (allowed)
        review->EnableVariant(v, nullptr);
    else if (!review->IsVariantDisabled(v, nullptr))
        // Once is enough: repeated runs would only pile up equal entries.
        review->DisableVariant(v, nullptr);
}

// Variant 4 and variants 1 to 3 exclude each other: an apartment building gets only the fourth,
// other properties only the first three.
void AllowApartmentIncome(TVXReview* review, bool apartmentBuilding) {
    Enable(review, "VYNOSOVA_HODNOTA_VAR1_ZMOR", !apartmentBuilding);
    Enable(review, "VYNOSOVA_HODNOTA_VAR2_ZMOR", !apartmentBuilding);
    Enable(review, "VYNOSOVA_HODNOTA_VAR3_ZMOR", !apartmentBuilding);
    Enable(review, "VYNOSOVA_HODNOTA_VAR4_ZMOR", apartmentBuilding);
}

// Parameters of the cost, comparison and income sections of a building valued in one or two states.
void BuildingParams(TVXReview* review, int32_t t, uint32_t g, int32_t s, int32_t currentMode,
                    int32_t futureMode) {
    // Sections 8, 15, 9 and 10 are keyed by the property group, while cost sections 16 and 17 are
    // keyed by the exact type. In state 2 the two cost sections get separate modes; otherwise
    // section 16 gets 2 for state 1 and 0 for the rest, and the twins' parameters stay untouched.
    for (uint32_t id : {8u, 15u, 9u, 10u})
        review->SetInterfaceItemIndexes(id, Param(g), s);
    if (s == 2) {
        review->SetInterfaceItemIndexes(16, t, currentMode);
        review->SetInterfaceItemIndexes(17, t, futureMode);
        review->SetInterfaceItemIndexes(18, Param(g), 2);
        review->SetInterfaceItemIndexes(19, Param(g), 2);
    } else {
        review->SetInterfaceItemIndexes(16, t, s == 1 ? 2 : 0);
    }
}

} // namespace

void SetBankReportSections(TVXReview* review, uint32_t set, bool twoState) {
    if (!review) return;
    ShowPair(review, 11, 20, "Přehled jednotek", (set & kSetUnits) ? TPairMode::Split : TPairMode::Hidden,
             twoState);
    ShowPair(review, 16, 17, "Věcná hodnota", (set & kSetCost) ? TPairMode::Split : TPairMode::Hidden,
             twoState);
    // Either land bit shows section 8; the two have the same effect here.
    if (set & (kSetLand | kSetLandToo)) {
        review->SetInterfaceItemFlag(8, 1);
        SetTitle(review, 8, "Pozemky");
    } else {
        review->SetInterfaceItemFlag(8, 0);
    }
    review->SetInterfaceItemFlag(22, 0);
    // The single bit is tested first, so it wins when a set holds both bits of a pair. Income and
    // recapitulation below follow the same order.
    const TPairMode comparison = (set & kSetComparison1)  ? TPairMode::Single
                                 : (set & kSetComparison) ? TPairMode::Split
                                                          : TPairMode::Hidden;
    ShowPair(review, 15, 18, "Porovnávací metoda", comparison, twoState);
    const TPairMode income = (set & kSetIncome1)  ? TPairMode::Single
                             : (set & kSetIncome) ? TPairMode::Split
                                                  : TPairMode::Hidden;
    // Section 31 has no twin and follows the income pair, visible in Single as well as Split mode.
    review->SetInterfaceItemFlag(31, income == TPairMode::Hidden ? 0 : 1);
    ShowPair(review, 9, 19, "Výnosová metoda", income, twoState);
    const TPairMode recap = (set & kSetRecap1)  ? TPairMode::Single
                            : (set & kSetRecap) ? TPairMode::Split
                                                : TPairMode::Hidden;
    ShowPair(review, 10, 21, "Rekapitulace", recap, twoState);
    // This bit works in reverse: setting it hides section 12.
    review->SetInterfaceItemFlag(12, (set & kSetNoInspections) ? 0 : 1);
}

void ApplyIdentificationRule(TVXReview* review, uint8_t multiLv) {
    if (!review) return;
    const uint16_t type = review->ReviewData.GetWord("Typ nemovitosti");
    // The second index is 3 for farm land; for kinds 4 and 5 it is 2 when multiLv is 0 and 1
    // otherwise; the remaining types keep 0.
    int32_t k = 0;
    if (GetPropertyTypeGroup(type) == kPropertyGroupFarmLand) {
        k = 3;
    } else {
        const uint8_t kind = PropertyTypeToKind(type);
        if (kind == 4 || kind == 5) k = multiLv == 0 ? 2 : 1;
    }
    review->SetInterfaceItemIndexes(32, multiLv, k);
}

// Flags, titles and parameters are all written before the report window is refilled, so the
// rebuilt list shows the finished state. A null review yields the default effects.
TBankTitlePageEffects ApplyPropertyTypeRule(TVXReview* review, bool initial) {
    TBankTitlePageEffects e;
    if (!review) return e;
    const uint16_t type = review->ReviewData.GetWord("Typ nemovitosti");
    const int32_t t = type;
    const int32_t s = static_cast<int32_t>(review->ReviewData.GetDword("Typ stavby"));
    const uint32_t g = GetPropertyTypeGroup(type);
    const bool twoState = s == 2;
    const bool simplifiedFlat = type == 31 || type == 1031;
    const bool apartmentBuilding = type == 6 || type == 106;

    review->SetInterfaceItemIndexes(3, t, s);
    e.ShowResultType = false;
    e.EnableBuildingState = !simplifiedFlat;
    // The ordinary income variants are restored first; only the apartment-building branch below
    // switches to the fourth.
    AllowApartmentIncome(review, false);
    e.ShowPartsPanel = g == kPropertyGroupCommercial;

    // The first matching branch wins, so a code of the commercial group never reaches the tests
    // for single types below.
    if (g == kPropertyGroupCommercial) {
        // 0x15A is 0x100 + 0x040 + 0x010 + 0x008 + 0x002: single recapitulation, then income,
        // comparison, land and cost, where all but recapitulation and land can split.
        e.SectionSet = 0x15A;
        e.TwoState = twoState;
        for (uint32_t id : {8u, 15u, 9u, 10u})
            review->SetInterfaceItemIndexes(id, Param(g), s);
        if (twoState) {
            review->SetInterfaceItemIndexes(16, t, 2);
            review->SetInterfaceItemIndexes(17, t, 2);
            review->SetInterfaceItemIndexes(18, Param(g), 2);
            review->SetInterfaceItemIndexes(19, Param(g), 2);
        } else {
            review->SetInterfaceItemIndexes(16, t, s == 1 ? 2 : 0);
        }
        e.ShowResultType = true;
    } else if (apartmentBuilding) {
        // 0x257 is 0x200 + 0x040 + 0x010 + 0x004 + 0x002 + 0x001; it is the only set here with the
        // units overview and a recapitulation that can split, hence the extra parameters for
        // section 21.
        e.SectionSet = 0x257;
        e.TwoState = twoState;
        BuildingParams(review, t, g, s, 1, 3);
        if (twoState) review->SetInterfaceItemIndexes(21, Param(g), 2);
        AllowApartmentIncome(review, true);
    } else if (g == kPropertyGroupLand) {
        e.SectionSet = 0x104;
        review->SetInterfaceItemIndexes(8, Param(g), 1);
        review->SetInterfaceItemIndexes(10, Param(g), 1);
    } else if (simplifiedFlat) {
        // 0x1A2 selects single recapitulation, income and comparison plus cost. TwoState stays
        // false, so cost is not split even if the stored state is 2.
        e.SectionSet = 0x1A2;
        review->SetInterfaceItemIndexes(16, t, 0);
        for (uint32_t id : {15u, 9u, 10u})
            review->SetInterfaceItemIndexes(id, Param(g), 0);
    } else if (g == kPropertyGroupFarmLand) {
        // 0x500 leaves only the single recapitulation and hides section 12.
        e.SectionSet = 0x500;
        review->SetInterfaceItemIndexes(10, Param(g), s);
        e.ShowResultType = true;
        e.EnableBuildingState = false;
    } else {
        // 0x1A6 is the simplified flat's set plus land (0x004). With two states only the cost
        // section splits, because comparison, income and recapitulation carry their single bits.
        e.SectionSet = 0x1A6;
        e.TwoState = twoState;
        BuildingParams(review, t, g, s, 1, 3);
    }
    SetBankReportSections(review, e.SectionSet, e.TwoState);
    ApplyIdentificationRule(review, review->ReviewData.GetByte("Multi LV"));
    e.LandStates = g == kPropertyGroupLand;
    if (!initial) RefillReportWindowPages(review);
    return e;
}

// Both tables are static, so the returned reference stays valid. Land has no code 1.
const std::vector<TBuildingStateChoice>& BuildingStateChoices(bool land) {
    static const std::vector<TBuildingStateChoice> landStates{{0, "současný stav"},
                                                              {2, "současný a budoucí stav"}};
    static const std::vector<TBuildingStateChoice> buildingStates{
        {0, "stávající"}, {1, "novostavba ve výstavbě"}, {2, "v rekonstrukci"}};
    return land ? landStates : buildingStates;
}

// Passing true for initial keeps the report window from being refilled; the control effects are
// dropped because no title page is involved.
void UpdateBankReportSections(TVXReview* review) {
    (void)ApplyPropertyTypeRule(review, true);
}
