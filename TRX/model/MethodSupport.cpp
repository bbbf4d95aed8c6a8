/*
 * Helpers with which kinds of valued objects complete their catalogue entries and reach the
 * appraisal behind a method. Most take the method and follow its links to the appraisal, the
 * object or the descriptor, falling back to a neutral result when a link is missing. The one
 * shared state is the list of administrative descriptors, unset until it is handed over.
 */
#include "MethodSupport.h"

#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <optional>

namespace {

// The optional tells a list not yet handed over from one handed over empty.
std::optional<std::vector<const TVXMethodDesc*>>& AdminDescriptors() {
    static std::optional<std::vector<const TVXMethodDesc*>> descriptors;
    return descriptors;
}

} // namespace

TVXString ChoiceCaption(int32_t code, const SelItem* table) {
    const SelItem* item = FindSelItem(code, table);
    return item && item->caption ? TVXString(item->caption) : TVXString();
}

// Writes just to an existing item of type double, so an appraisal whose record lacks the item is
// left unchanged.
void SetReviewDouble(TVXMethod* method, const char* item, double value) {
    if (!method->Review) return;
    TVXDataObject& data = method->Review->ReviewData;
    if (data.TestData(item) == dtDouble) data.SetDouble(item, value);
}

// Zero stands for a missing appraisal, a missing item or one of another type, and cannot be told
// from a stored zero.
uint32_t ReviewDword(TVXMethod* method, const char* item) {
    if (!method->Review) return 0;
    TVXDataObject& data = method->Review->ReviewData;
    return data.TestData(item) == dtDword ? data.GetDword(item) : 0;
}

// Must run again when the owner's part or appraisal changes, since the accessories hold copies of
// both. An owner without an object gives part 0.
void LinkAccessoryObjects(TVXMethod* method, const char* list) {
    const uint32_t part = method->Object ? method->Object->Data.GetDword("Part index") : 0;
    TVXList* accessories = method->Input.GetList(list);
    for (uint16_t i = 0, n = ListCount(accessories); i < n; ++i) {
        TVXDataObject* row = ListRecord(accessories, i);
        auto* object = row ? dynamic_cast<TVXObject*>(row->GetBasic("Object")) : nullptr;
        if (!object) continue;
        object->Data.SetDword("Part index", part);
        object->Review = method->Review;
        object->HostMethod = method;
        // The methods keep their own appraisal pointer, so setting the object's alone would leave
        // them with the old one.
        for (uint32_t j = 0, count = object->MethodCount(); j < count; ++j)
            if (TVXMethod* m = object->GetMethod(j)) m->Review = method->Review;
    }
}

void CompleteKind(const char* name, TVXMVariant::CheckProc check, TVXMVariant::FrameProc frame,
                  TVXMVariant::ComputeProc compute, TVXMVariant::ConvertProc convert) {
    const TVariantFacts* facts = KnownVariantFacts(name);
    if (!facts) return;
    TVXMVariant* v = UnitVariant(*facts);
    if (check) v->Check = check;
    // Unlike check and compute, the frame and the conversion are overwritten even by null, which
    // removes a declared one. An unknown name has already returned without effect.
    v->CreateFrame = frame;
    if (compute) v->Compute = compute;
    v->Convert = convert;
}

TVXFrame* CreateFrameThrough(TFrameCreator hook, TVXMethod* method, TVXForm* objectWindow) {
    if (!hook || !method) return nullptr;
    // A method without a descriptor still gets its frame, with the decree marked as not set.
    return hook(method, objectWindow, method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET);
}

bool IsVynosAdminMethod(const TVXMethod* method, bool fallback) {
    const auto& descriptors = AdminDescriptors();
    if (!descriptors || !method) return fallback;
    // The list can just turn a false fallback into true; a true fallback holds whatever the list
    // says.
    return std::find(descriptors->begin(), descriptors->end(), method->MethodDesc) != descriptors->end() ||
           fallback;
}

void SetVynosAdminDescriptors(std::vector<const TVXMethodDesc*> descriptors) {
    AdminDescriptors() = std::move(descriptors);
}
