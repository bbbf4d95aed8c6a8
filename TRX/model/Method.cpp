/*
 * Binds a valued object to a method descriptor and one of its variants, and hands checking,
 * conversion and pricing to the function pointers of that variant. The descriptor decides which
 * variants are on offer, the variant decides the class of the input and result records, so a
 * descriptor is chosen first and a calculation comes last. Input lasts and is stored; Result is
 * rebuilt by each calculation. Reading restores descriptor and variant by name from the catalogue,
 * which must be registered by then.
 */
#include "Method.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "VXConsistList.h"
#include "VXException.h"
#include "VXStoredObjects.h"

#include <algorithm>

VX_IMPLEMENT_CLASS(TVXMethod)

namespace {
// Written as the first byte of the record; Read refuses a higher number and still accepts lower
// ones.
constexpr uint8_t kMethodVersion = 2;
// A part index with this value survives the check in IsConsistent even though it matches no listed
// part.
constexpr uint32_t kAllParts = 0xABCD;
} // namespace

TVXMethod::TVXMethod() = default;

// The appraisal is taken from the object at this moment; a later change of the object's appraisal
// has to be set here separately, as LinkAccessoryObjects does.
TVXMethod::TVXMethod(TVXObject* object) : Object(object), Review(object ? object->Review : nullptr) {}

TVXMethod::TVXMethod(const TVXMethod& other)
    : TVXBasic(other), Used(other.Used), Object(other.Object), Review(other.Review), Input(other.Input),
      Variant(other.Variant), MethodDesc(other.MethodDesc), MethodEntry(other.MethodEntry) {}

// An entry set directly on the method wins over the descriptor's, and the variant checks below
// then ask about that entry.
TVXMMethod* TVXMethod::GetMethodEntry() const {
    if (MethodEntry) return MethodEntry;
    return MethodDesc ? MethodDesc->Method : nullptr;
}

// Two methods without an entry both report 0xFFFF and so count as the same kind in TakeOverData.
uint16_t TVXMethod::GetMethodKind() const {
    const TVXMMethod* entry = GetMethodEntry();
    return entry ? entry->Kind : 0xFFFF;
}

// The result points into the descriptor's own list, so it belongs to the descriptor and stops
// being the right list once MethodDesc changes.
const std::vector<TVXMVariant*>* TVXMethod::OfferedVariants() const {
    if (!MethodDesc) return nullptr;
    if (!MethodDesc->Items.empty()) {
        // No group of the appraisal's key: the first group stands in, as when a descriptor is set.
        const TVXMethodDescItem* group = MethodDesc->FindGroup(Review);
        return group ? &group->Variants : &MethodDesc->Items.front()->Variants;
    }
    return &MethodDesc->Variants;
}

// A variant must be both enabled by the appraisal and on offer in the current descriptor; without
// an appraisal just the second condition applies.
bool TVXMethod::IsVariantAllowed(TVXMVariant* variant) const {
    if (!variant) return false;
    if (Review && Review->IsVariantDisabled(variant, GetMethodEntry())) return false;
    const auto* offered = OfferedVariants();
    return offered && std::find(offered->begin(), offered->end(), variant) != offered->end();
}

// Finds the counterpart of a variant from another descriptor by its Kind, not by pointer. The
// first enabled match in list order wins, and null means that the caller has to choose otherwise.
TVXMVariant* TVXMethod::MapVariant(TVXMVariant* variant) const {
    const auto* offered = OfferedVariants();
    if (!variant || !offered) return nullptr;
    for (TVXMVariant* v : *offered) {
        if (Review && Review->IsVariantDisabled(v, GetMethodEntry())) continue;
        if (v->Kind == variant->Kind) return v;
    }
    return nullptr;
}

TVXMVariant* TVXMethod::FirstAllowedVariant() const {
    const auto* offered = OfferedVariants();
    if (!offered || offered->empty()) return nullptr;
    for (TVXMVariant* v : *offered)
        if (!Review || !Review->IsVariantDisabled(v, GetMethodEntry())) return v;
    // With each offered variant disabled the last one is still returned, so null comes back just
    // for a missing or empty list.
    return offered->back();
}

void TVXMethod::SetVariant(TVXMVariant* variant) {
    // Setting the current variant again does nothing, which keeps the entered values and avoids a
    // second conversion.
    if (variant == Variant) return;
    TVXMVariant* previous = Variant;
    Variant = variant;
    // The input record gets its new class before Convert runs, so the conversion already works on
    // the record of the new variant; the old variant is passed along to tell it what came before.
    Input.SetDataClass(variant ? variant->InputClass : nullptr);
    if (variant && variant->Convert) variant->Convert(this, previous);
}

void TVXMethod::SetDescriptor(TVXMethodDesc* desc) {
    if (desc == MethodDesc) return;
    // The descriptor must be in place before the variant is looked for, since the checks below
    // read the offer and the method entry through it.
    MethodDesc = desc;
    TVXMVariant* variant = Variant;
    // Falls back in three steps: keep the present variant if it is still allowed, else take one of
    // the same Kind, else the first allowed. For example, a variant of Kind 14 missing from the
    // new descriptor is replaced by that descriptor's enabled variant of Kind 14, if there is one.
    if (variant && !IsVariantAllowed(variant)) variant = MapVariant(variant);
    if (!variant) variant = FirstAllowedVariant();
    if (!variant)
        throw EVXException("nelze provést nastavení descriptoru, protože nexistuje žádná varianta"_vx);
    SetVariant(variant);
}

// Carries entered data over from the methods that this one replaces. Old kinds 1, 2 (variant A)
// and 2 (variant B) with this method of kind 2, variant B: kind 1 is assigned in the loop, A is
// noted and then displaced by B, and B is assigned last, so its values land on top and A's are not
// copied.
void TVXMethod::TakeOverData(const std::vector<TVXMethod*>& oldMethods) {
    const uint16_t kind = GetMethodKind();
    TVXMethod* match = nullptr;
    for (TVXMethod* old : oldMethods) {
        if (!old) continue;
        if (old->GetMethodKind() != kind) {
            if (!old->Input.IsEmpty()) Input.Assign(&old->Input);
            if (Variant && Variant->Convert) Variant->Convert(this, old->Variant);
            continue;
        }
        match = old;
        // An exact variant match ends the search, so later methods in the list contribute nothing;
        // otherwise the last one of the same kind is used.
        if (old->Variant == Variant) break;
    }
    if (!match) return;
    if (!match->Input.IsEmpty()) Input.Assign(&match->Input);
    if (Variant && Variant->Convert) Variant->Convert(this, match->Variant);
}

namespace {
uint64_t& CalculationCounter() {
    static uint64_t count = 0;
    return count;
}
} // namespace

uint64_t TVXMethod::Calculations() {
    return CalculationCounter();
}

double TVXMethod::Calculate(CalcInfo* info) {
    // Counted before the early returns, so a call that ends in NaN for want of a variant or
    // compute operation counts too.
    ++CalculationCounter();
    // A fresh result at every calculation: nothing of an earlier one may show through.
    Result.SetDataClass(static_cast<TVXDataClass*>(nullptr));
    if (!Variant) return NaN_Double();
    // The class must be set before Compute, which receives this record to fill.
    Result.SetDataClass(Variant->ResultClass);
    if (!Variant->Compute) return NaN_Double();
    return Variant->Compute(this, info, &Result);
}

bool TVXMethod::IsConsistent(TVXConsistList& list) {
    if (Review && Review->ReviewData.GetByte("Druh casti") == 2) {
        if (Review->Parts.Count() == 0)
            list.AddError("chybí vyplnit seznam části v identifikaci posudku"_vx, "Part index"_vx);
        if (Object) {
            // Held by reference, so the reset below changes the object's stored index: one
            // pointing to a part that no longer exists becomes NaN_Dword, the unset value.
            uint32_t& partIndex = Object->Data.GetDword("Part index");
            if (!Review->FindPart(partIndex)) {
                if (partIndex != NaN_Dword && partIndex != kAllParts) partIndex = NaN_Dword;
                list.AddWarning("není určena část posudku"_vx, "Part index"_vx);
            }
        }
    }
    return Variant && Variant->Check ? Variant->Check(this, list) : false;
}

// The order of fields here is the stream format; Read takes them back in the same sequence, and a
// change needs a new version number.
void TVXMethod::Write(TStream* stream) const {
    vxstored::WriteU8(stream, kMethodVersion);
    vxstored::WriteU8(stream, Used ? 1 : 0);
    vxstored::WriteText(stream, MethodDesc ? MethodDesc->Identifier : nullptr);
    vxstored::WriteText(stream, Variant ? Variant->Name : nullptr);
    // The reader expects the input record exactly when the variant has an input class.
    if (Variant && Variant->InputClass) {
        if (Input.IsEmpty())
            TVXDataClassObject(Variant->InputClass).Write(stream);
        else
            Input.Write(stream);
    }
}

void TVXMethod::Read(TStream* stream) {
    const uint8_t version = vxstored::ReadU8(stream);
    if (version > kMethodVersion) throw EVXException("chybná verze třídy TVXMethod"_vx);
    // Version 0 has no Used byte, so nothing is read for it and the method counts as used.
    Used = version >= 1 ? (vxstored::ReadU8(stream) != 0 ? 1 : 0) : 1;
    const TVXString descId = vxstored::ReadText(stream);
    TVXMethodDesc* desc = TVXRegReviewHierarchy::FindMethodDesc(descId.c_str());
    if (!desc) throw EVXException("neexistující identifikátor descriptoru metody"_vx + " [" + descId + "]");
    const TVXString variantName = vxstored::ReadText(stream);
    TVXMVariant* variant = TVXRegReviewHierarchy::FindVariant(variantName.c_str());
    if (!variant)
        throw EVXException("neexistující identifikátor varianty metody"_vx + " [" + variantName + "]");
    MethodDesc = desc;
    // SetVariant suits two cases: a variant without an input record, where nothing follows in the
    // stream, and the unchanged variant, where it returns at once.
    if (!variant->InputClass || variant == Variant) {
        SetVariant(variant);
        if (variant->InputClass) Input.Read(stream);
        return;
    }
    // The record takes its class, starting values and stored values from the stream in one go
    // (reading starts it afresh, whatever it held): giving it the variant's class first, as
    // changing the variant does, would be undone at once.
    TVXMVariant* previous = Variant;
    Variant = variant;
    // Conversion comes before the stored record is read, so the stored values have the last word.
    if (variant->Convert) variant->Convert(this, previous);
    Input.Read(stream);
}

void TVXMethod::BasicAssign(const TVXBasic* other) {
    const auto* source = dynamic_cast<const TVXMethod*>(other);
    if (!source) return;
    // An empty record first takes the class of the source's record, so that the assignment has
    // items to fill.
    if (Input.IsEmpty()) Input.SetDataClass(&source->Input);
    Input.Assign(&source->Input);
    Used = source->Used;
    Variant = source->Variant;
    MethodDesc = source->MethodDesc;
}
