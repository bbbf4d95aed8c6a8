/*
 * Callbacks through which a methodology opens its report window, decides which interface items
 * show, prices the appraisal and moves objects between sections. Work that needs the widget layer
 * or the bank's report goes through one shared set of hooks, and a hook that is not set leaves a
 * neutral result. Object prices are summed here directly and written back to the appraisal's
 * record.
 */
#include "MethodologyCallbacks.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Method.h"
#include "Object.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXList.h"
#include "VyhlaskaCode.h"

namespace {

constexpr uint32_t kValuationTypeMethodology = 768;
constexpr uint32_t kValuationTypePage = 13;
constexpr uint8_t kPondKind = 14;

// Without the hook the appearance counts as 0, so just the status bit can then select the old
// arrangement.
uint8_t Appearance() {
    const TMethodologyHooks& hooks = MethodologyHooks();
    return hooks.ReadAppearance ? hooks.ReadAppearance() : 0;
}

// Either source is enough: bit 0 of the appraisal's status or appearance 1. Page flags and pricing
// both ask here, so they agree on the arrangement.
bool OldTextArrangement(TVXReview* review) {
    return (review->ReviewData.GetDword("Status") & 1u) != 0 || Appearance() == 1;
}

VyhlaskaCode DecreeOf(const TVXMReview* methodology) {
    // The mask clears the top bit, so two codes differing just in that bit compare as the same
    // decree.
    return VyhlaskaFromMethodId(methodology ? static_cast<int32_t>(methodology->Id) : -1) & 0x7F;
}

// One method with a pond variant is enough, whatever the object's other methods are.
bool HasPondMethod(TVXObject* object) {
    const uint32_t n = object->MethodCount();
    for (uint32_t i = 0; i < n; ++i) {
        const TVXMethod* m = object->GetMethod(i);
        if (m && m->Variant && m->Variant->Kind == kPondKind) return true;
    }
    return false;
}

} // namespace

// One instance for the whole program, created at first use; assign the hooks through this
// reference before the callbacks are needed.
TMethodologyHooks& MethodologyHooks() {
    static TMethodologyHooks hooks;
    return hooks;
}

TVXForm* CreateReportWindowOfMethodology(TVXReview* review) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    if (!review || !hooks.CreateReportWindow) return nullptr;
    TVXForm* window = hooks.CreateReportWindow(review, hooks.StartupAppearance != 0);
    // Known to the appraisal before its pages are built: should one of them fail, the caller
    // frees the window with the appraisal instead of leaving it behind.
    review->Window = window;
    // The item flags are brought up to date before the pages are rebuilt, so the rebuild can rely
    // on them.
    review->UpdateInterfaceItems(0);
    if (window && hooks.RebuildPages) hooks.RebuildPages(window);
    return window;
}

void UpdateDecreeInterfaceItems(TVXReview* review, uint32_t) {
    if (!review) return;
    // The two flags are opposites: items 2 and 3 show in the brief arrangement, items 23 to 25 and
    // 27 to 30 in the detailed one.
    const uint8_t detailed = OldTextArrangement(review) ? 1 : 0;
    const uint8_t brief = detailed ? 0 : 1;
    review->SetInterfaceItemFlag(2, brief);
    review->SetInterfaceItemFlag(24, detailed);
    review->SetInterfaceItemFlag(25, detailed);
    review->SetInterfaceItemFlag(23, detailed);
    review->SetInterfaceItemFlag(3, brief);
    for (uint32_t id : {27u, 28u, 29u, 30u})
        review->SetInterfaceItemFlag(id, detailed);
}

void UpdateValuationTypeItem(TVXReview* review, TVXReviewInterfaceItem* item) {
    if (!review || !item || !review->Methodology) return;
    // Other methodologies and other pages keep their flag untouched; the page concerned shows just
    // while the valuation type is 0.
    if (review->Methodology->Id != kValuationTypeMethodology || item->Id != kValuationTypePage) return;
    item->Shown = review->ReviewData.GetByte("Typ odhadu") == 0 ? 1 : 0;
}

double SumObjectPrices(TVXReview* review, TVXDataClassObject**) {
    if (!review) return 0.0;
    // Both flags are stored before the loop, so the checks and prices of the objects run with
    // current values.
    review->ReviewData.SetBool("Is old RTXT mode", OldTextArrangement(review));
    review->ReviewData.SetBool("Is casti", review->ReviewData.GetByte("Druh casti") == 2);
    double sum = 0.0;
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        // A new list for each object keeps one object's errors from excluding the next. With
        // prices 100, 200 and 300 and an error in the second, the sum is 400; warnings exclude
        // nothing.
        TVXConsistList findings;
        object->IsConsistent(findings);
        if (!findings.IsError()) sum += object->GetPrice();
    }
    // The appraisal's price, which the report's total and the status bar print.
    review->ReviewData.SetDouble("Cena odhadu", sum);
    return sum;
}

double BankValuationResult(TVXReview* review, TVXDataClassObject** record) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    // NaN marks a result that could not be built, which a zero price would hide.
    return hooks.BuildBankValuationResult ? hooks.BuildBankValuationResult(review, record) : NaN_Double();
}

bool BankReviewHeaderCheck(TVXReview* review, TVXConsistList& list) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    return hooks.CheckBankReviewHeader ? hooks.CheckBankReviewHeader(review, list) : false;
}

void UpdateBankInterfaceItems(TVXReview* review, uint32_t) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    if (review && hooks.UpdateBankPages) hooks.UpdateBankPages(review);
}

void RefillReportWindowPages(TVXReview* review) {
    const TMethodologyHooks& hooks = MethodologyHooks();
    // Does nothing until the appraisal has a window, so it may be called before one is opened.
    if (review && review->Window && hooks.RefillPages) hooks.RefillPages(review->Window);
}

// Call it after the appraisal has its new methodology, with the old one as the argument; if both
// are the same nothing moves.
void ResectionPondObjects(TVXReview* review, TVXMReview* previous) {
    if (!review || !previous || previous == review->Methodology || !review->Methodology) return;
    TVXList* objects = review->GetObjects("Objects");
    if (!objects) return;
    const VyhlaskaCode from = DecreeOf(previous);
    // The new decree also depends on the stored Submetodika, which therefore has to be current;
    // the old one is derived from the methodology's id alone.
    const VyhlaskaCode to =
        VyhlaskaFromReviewIds(static_cast<int32_t>(review->Methodology->Id),
                              static_cast<int32_t>(review->ReviewData.GetDword("Submetodika"))) &
        0x7F;
    // Ponds have their own section up to code 12 and none of their own from 13. Going from 14 to
    // 12 moves ponds in, from 11 to 13 moves them out, and from 12 to 10 crosses no boundary and
    // changes nothing.
    const bool intoPonds = from >= 13 && to <= 12;
    const bool outOfPonds = !intoPonds && from <= 12 && to >= 13;
    if (!intoPonds && !outOfPonds) return;
    TVXMSection* target = review->Methodology->FindSection(intoPonds ? "SG_RYBNIKY" : "SG_OBJEKTY");
    // Without the section the objects stay where they are.
    if (!target) return;
    for (uint32_t i = 0; i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        // On the way in an object is recognised by its pond method, since its section does not
        // tell; on the way out the section alone decides, so an object there moves even without a
        // pond method.
        const bool move = intoPonds ? HasPondMethod(object)
                                    : object->Section && VXSameText(object->Section->GridKey, "SG_RYBNIKY");
        if (move) object->SetSection(target);
    }
}
