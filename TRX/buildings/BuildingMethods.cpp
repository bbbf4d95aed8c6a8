/*
 * Searches the objects of an appraisal for a method in the buildings section and copies its input
 * into another record. Both public searches use one walk that returns the first match, so the
 * order of the objects, then of their methods, decides.
 */
#include "BuildingMethods.h"

#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "Review.h"
#include "VXDataObject.h"

#include <cstring>
#include <functional>

namespace {

bool InBuildingsSection(TVXReview* review, TVXObject* object) {
    // An object without a linked section is looked up by its stored identifier, if the appraisal
    // has a methodology.
    const TVXMSection* section = object->Section;
    if (!section && review->Methodology)
        section = review->Methodology->FindSectionByIdentifier(object->Data.GetString("Section id").c_str());
    return section && section->GridKey && std::strcmp(section->GridKey, "SG_OBJEKTY") == 0;
}

TVXMethod* FindFirst(TVXReview* review, const std::function<bool(uint16_t)>& accepts) {
    if (!review) return nullptr;
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !InBuildingsSection(review, object)) continue;
        for (uint32_t j = 0, n = object->MethodCount(); j < n; ++j) {
            TVXMethod* m = object->GetMethod(j);
            if (m && m->Variant && accepts(m->Variant->Kind)) return m;
        }
    }
    return nullptr;
}

} // namespace

TVXMethod* FindFirstBuildingMethod(TVXReview* review) {
    return FindFirst(review, [](uint16_t kind) {
        // The order of these kinds gives no precedence; the walk returns the first method that
        // matches any of them.
        for (uint16_t k : {210, 0, 1, 3, 4, 6, 5, 2})
            if (kind == k) return true;
        return false;
    });
}

TVXMethod* FindFirstMethodOfKind(TVXReview* review, uint16_t kind) {
    return FindFirst(review, [kind](uint16_t k) { return k == kind; });
}

bool TakeOverInput(TVXDataObject* record, TVXMethod* source) {
    // Assigning a record to itself is refused before anything is written.
    if (!record || !source || record == &source->Input) return false;
    // The future state is the record's own: the copy keeps it.
    const bool future = record->GetBool("Is FullFuture");
    record->Assign(&source->Input);
    record->SetBool("Is FullFuture", future);
    return true;
}
