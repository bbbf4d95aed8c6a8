/*
 * Keeps an appraisal object's methods in step with the section it belongs to. The methods live in
 * the bundle of the object's record; changing the section or the descriptor builds new methods
 * beside the old ones, lets them take over the old inputs and only then swaps them. Reading
 * restores the record and the back pointers, but the review and the section are set only by
 * Relink, which has to follow. Relink keeps the stored methods when a rebuild would yield the
 * same, and rebuilds them otherwise.
 */
#include "Object.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Review.h"
#include "Rounding.h"
#include "VXException.h"
#include "VXList.h"
#include "VXStoredObjects.h"

#include <cstring>
#include <memory>

VX_IMPLEMENT_CLASS(TVXObject)

namespace {
constexpr uint8_t kObjectVersion = 0;

// Gives null for a null item as well as for an object of another class, so one test by the caller
// covers both.
TVXMethod* AsMethod(TVXBasic* item) {
    return dynamic_cast<TVXMethod*>(item);
}
} // namespace

TVXObject::TVXObject() {
    // Made for a stream's read: the record takes its class and values from the stream.
    if (vxstored::MadeForReading(class_desc)) return;
    // Before the model is registered there is no class, and the object stays without a record:
    // Methods() then gives null and MethodCount() 0.
    if (TVXDataClass* dc = DC_OBJECT()) Data.SetDataClass(dc);
}

// The copied record brings methods whose back pointers still belong to the source, so they are
// turned to this object. HostMethod is left null.
TVXObject::TVXObject(const TVXObject& other)
    : TVXBasic(other), Review(other.Review), MethodDesc(other.MethodDesc), Section(other.Section),
      Data(other.Data), ObjectFlag(other.ObjectFlag) {
    for (uint32_t i = 0; i < MethodCount(); ++i) {
        if (TVXMethod* m = GetMethod(i)) {
            m->Review = Review;
            m->Object = this;
        }
    }
}

TVXObject::~TVXObject() {
    if (TDestroyHook hook = DestroyHook()) hook(this);
}

// Returns a reference, so the same function serves to install the hook and to read it. It is
// shared by all objects.
TVXObject::TDestroyHook& TVXObject::DestroyHook() {
    static TDestroyHook hook = nullptr;
    return hook;
}

TVXList* TVXObject::Methods() {
    return Data.IsEmpty() ? nullptr : Data.GetBundle("Methods");
}

uint32_t TVXObject::MethodCount() {
    TVXList* methods = Methods();
    return methods ? methods->Count() : 0;
}

TVXMethod* TVXObject::GetMethod(uint32_t index) {
    TVXList* methods = Methods();
    if (!methods || index >= methods->Count()) return nullptr;
    // The list takes a 16-bit index, and the cast follows the check against the count.
    return AsMethod(methods->GetItem(static_cast<uint16_t>(index)));
}

// Despite the name nothing is taken out: the pointers are borrowed, and the bundle goes on owning
// the methods until it is cleared.
std::vector<TVXMethod*> TVXObject::TakeOldMethods() {
    std::vector<TVXMethod*> old;
    for (uint32_t i = 0; i < MethodCount(); ++i)
        if (TVXMethod* m = GetMethod(i)) old.push_back(m);
    return old;
}

void TVXObject::Write(TStream* stream) const {
    vxstored::WriteU8(stream, kObjectVersion);
    vxstored::WriteU8(stream, ObjectFlag);
    // Without its record the object would leave every reader out of step.
    if (Data.IsEmpty()) throw EVXException("Objekt ocenění bez záznamu nelze uložit."_vx);
    Data.Write(stream);
}

void TVXObject::Read(TStream* stream) {
    if (vxstored::ReadU8(stream) > kObjectVersion) throw EVXException("chybná verze třídy TVXObject"_vx);
    ObjectFlag = vxstored::ReadU8(stream);
    Data.Read(stream);
    // Everything below relies on the record being an object record holding methods only.
    const TVXDataClass* dc = Data.GetDataClass();
    // The class is compared by name. Without this check a foreign record might lack the rows that
    // the code below and the other methods read by name.
    if (!dc || !DC_OBJECT() || std::strcmp(dc->GetName() ? dc->GetName() : "", DC_OBJECT()->GetName()) != 0)
        vxstored::ThrowCorrupt("objekt ocenění nemá záznam své třídy.");
    if (TVXList* methods = Methods()) {
        for (uint32_t i = 0; i < methods->Count(); ++i) {
            TVXMethod* method = AsMethod(methods->GetItem(static_cast<uint16_t>(i)));
            if (!method) vxstored::ThrowCorrupt("mezi metodami objektu ocenění je objekt jiné třídy.");
            // Only the owner is set here; the review of the methods is not known until Relink.
            method->Object = this;
        }
    }
    // The stored number is replaced by the one the first method's descriptor now gives to the
    // variant of the same name. If that variant stands at number 2 today, 2 is written whatever
    // the file held. With no variant of that name the stored number stays.
    if (TVXMethod* first = GetMethod(0)) {
        if (first->MethodDesc && first->Variant) {
            for (TVXMVariant* v : first->MethodDesc->Variants) {
                if (v && std::strcmp(v->Name ? v->Name : "",
                                     first->Variant->Name ? first->Variant->Name : "") == 0) {
                    Data.SetWord("Variant index", v->VariantNumber);
                    break;
                }
            }
        }
    }
}

void TVXObject::BasicAssign(const TVXBasic* other) {
    const auto* source = dynamic_cast<const TVXObject*>(other);
    if (!source) return;
    Review = source->Review;
    // The section is looked up again in the review's methodology by its grid key. Without a match
    // it stays null, and SetSection then keeps the methods copied below.
    TVXMSection* section = nullptr;
    if (Review && Review->Methodology && source->Section)
        section = Review->Methodology->FindSection(source->Section->GridKey);
    auto* src = const_cast<TVXObject*>(source);
    // The copies go in first so that SetSection finds them as the old methods and can take
    // variants, used marks and inputs from them.
    if (TVXList* mine = Methods()) {
        for (uint32_t i = 0; i < src->MethodCount(); ++i) {
            if (TVXMethod* m = src->GetMethod(i)) {
                auto* copy = new TVXMethod(*m);
                copy->Object = this;
                copy->Review = Review;
                mine->Insert(copy);
            }
        }
    }
    SetSection(section);
    // Comes last because it hands the source's inputs to the methods that SetSection has just
    // built.
    Assign(source);
}

void TVXObject::Relink(TVXReview* review) {
    Review = review;
    // The methods get the review before any linking, since the choice of variants and the
    // conversions below work on them.
    if (TVXList* methods = Methods())
        for (uint32_t i = 0; i < methods->Count(); ++i)
            if (TVXMethod* m = AsMethod(methods->GetItem(static_cast<uint16_t>(i)))) m->Review = review;
    TVXMSection* section = nullptr;
    if (review && review->Methodology)
        section = review->Methodology->FindSectionByIdentifier(Data.GetString("Section id").c_str());
    // A null section makes LinkAsStored return false, so that case also ends in SetSection, which
    // leaves the read data alone.
    if (!RebuildOnRelink() && LinkAsStored(section)) return;
    SetSection(section);
}

bool& TVXObject::RebuildOnRelink() {
    static bool rebuild = false;
    return rebuild;
}

// Every condition is tested before the first write, so a false result leaves the object ready for
// the full rebuild.
bool TVXObject::LinkAsStored(TVXMSection* section) {
    // Only the plain case: one method of the section's one descriptor. With more methods the
    // rebuild merges the inputs of the other kinds first, which only the rebuild itself gives.
    if (!section || MethodCount() != 1) return false;
    TVXMethod* m = GetMethod(0);
    TVXMethodDesc* only = nullptr;
    for (TVXMethodDesc* desc : section->MethodDescs) {
        // Skips the same descriptors as SetSection does. Exactly one may remain, because a second
        // one would get a method of its own in a rebuild.
        if (desc->Variants.empty() && desc->Items.empty()) continue;
        if (only) return false;
        only = desc;
    }
    // A descriptor with items is left to the rebuild, which chooses the method entry from them by
    // the review.
    if (!m || !only || m->MethodDesc != only || !only->Items.empty() || m->MethodEntry) return false;
    TVXMVariant* variant = m->Variant;
    if (!m->IsVariantAllowed(variant)) return false;
    // The rebuild starts from the descriptor's first variant: converted from it, the record
    // could be shaped otherwise than the variant's starting record.
    if (variant->Convert && variant != m->FirstAllowedVariant()) return false;
    // The stored input must have the variant's class and survive an assignment unchanged, since
    // the rebuild would assign it to a new record. A variant without an input class must come with
    // an empty input.
    if (variant->InputClass) {
        if (m->Input.GetDataClass() != variant->InputClass || !m->Input.AssignReproduces()) return false;
    } else if (!m->Input.IsEmpty()) {
        return false;
    }
    // What the rebuild would do besides: the used mark, the conversion from the stored method of
    // the same variant, the section.
    m->Used = (m->Used || only->AlwaysUsed == 1) ? 1 : 0;
    if (variant->Convert) variant->Convert(m, variant);
    Section = section;
    Data.SetString("Section id", TVXString(section->Identifier));
    return true;
}

void TVXObject::SetSection(TVXMSection* section) {
    if (!section) {
        // No section to rebuild for: what was read stays, so a save writes it back unchanged.
        Section = nullptr;
        return;
    }
    // These pointers stay valid until the Clear below; everything that reads them has to happen
    // before it.
    const std::vector<TVXMethod*> old = TakeOldMethods();
    std::vector<std::unique_ptr<TVXMethod>> fresh;
    // For example, a section with two descriptors and an object with one method of the first kind
    // gives two methods: the first continues the old one, the second starts with its first allowed
    // variant and is used only if its descriptor says always.
    for (TVXMethodDesc* desc : section->MethodDescs) {
        // A descriptor that offers no variant yet gets no method, so that such objects still open.
        if (desc->Variants.empty() && desc->Items.empty()) continue;
        auto m = std::make_unique<TVXMethod>(this);
        if (!desc->Items.empty()) {
            const TVXMethodDescItem* group = desc->FindGroup(Review);
            // If no group fits the review, the first item supplies the method.
            m->MethodEntry = group ? group->Method : desc->Items.front()->Method;
        }
        m->SetDescriptor(desc);
        TVXMVariant* candidate = nullptr;
        bool usedBefore = false;
        // An old method of the same kind whose variant is allowed ends the search. Otherwise its
        // mapped variant is only provisional, and a later old method of that kind replaces both
        // the variant and the used mark. If the mapping gives null, the first allowed variant is
        // chosen, but the used mark is kept.
        for (TVXMethod* o : old) {
            if (o->GetMethodKind() != m->GetMethodKind()) continue;
            candidate = o->Variant;
            usedBefore = o->Used != 0;
            if (m->IsVariantAllowed(candidate)) break;
            candidate = m->MapVariant(candidate);
        }
        if (!candidate) candidate = m->FirstAllowedVariant();
        m->SetVariant(candidate);
        m->Used = (usedBefore || desc->AlwaysUsed == 1) ? 1 : 0;
        // Follows SetVariant, so the inputs are taken over into the record of the variant finally
        // chosen.
        m->TakeOverData(old);
        fresh.push_back(std::move(m));
    }
    // The old methods go only once the new ones are complete: a failure leaves the object as it was.
    if (TVXList* methods = Methods()) {
        methods->Clear(true);
        for (auto& m : fresh)
            methods->Insert(m.release());
    }
    Section = section;
    Data.SetString("Section id", TVXString(section->Identifier));
}

// A null descriptor, or one without variants and items, changes nothing. Section and "Section id"
// are not touched, so a later SetSection builds one method per descriptor again.
void TVXObject::SetMethodDesc(TVXMethodDesc* desc, TVXMVariant* variant) {
    if (!desc || (desc->Variants.empty() && desc->Items.empty())) return;
    const std::vector<TVXMethod*> old = TakeOldMethods();
    auto m = std::make_unique<TVXMethod>(this);
    m->SetDescriptor(desc);
    TVXMVariant* mapped = variant ? m->MapVariant(variant) : nullptr;
    // Covers both a null variant and one that has no counterpart in the new descriptor.
    m->SetVariant(mapped ? mapped : m->FirstAllowedVariant());
    m->TakeOverData(old);
    if (TVXList* methods = Methods()) {
        methods->Clear(true);
        methods->Insert(m.release());
    }
}

// Matches by descriptor pointer and marks every method that has it; the other methods keep their
// state.
void TVXObject::SetMethodStatus(TVXMethodDesc* desc, uint8_t flag) {
    for (uint32_t i = 0; i < MethodCount(); ++i) {
        TVXMethod* m = GetMethod(i);
        if (m && m->MethodDesc == desc) m->Used = flag;
    }
}

// Takes the record's values from the source, then lets each method of this object draw its inputs
// from the source's methods, which stay with the source. The cast is needed only because the
// accessors are not const.
void TVXObject::Assign(const TVXObject* source) {
    if (!source) return;
    auto* src = const_cast<TVXObject*>(source);
    Data.Assign(&src->Data);
    const std::vector<TVXMethod*> old = src->TakeOldMethods();
    for (uint32_t i = 0; i < MethodCount(); ++i)
        if (TVXMethod* m = GetMethod(i)) m->TakeOverData(old);
}

bool TVXObject::IsConsistent(TVXConsistList& list) {
    bool result = false;
    for (uint32_t i = 0; i < MethodCount(); ++i) {
        TVXMethod* m = GetMethod(i);
        // There is no early exit, so each used method gets to check itself against the list.
        // Without a used method the result is false.
        if (m && m->Used) result = m->IsConsistent(list);
    }
    return result;
}

double TVXObject::GetPrice() {
    double sum = 0.0;
    for (uint32_t i = 0; i < MethodCount(); ++i) {
        TVXMethod* m = GetMethod(i);
        if (!m || !m->Used) continue;
        // Each method calculates into its own fresh CalcInfo, which is dropped afterwards; only
        // the price is wanted here.
        CalcInfo scratch;
        sum += m->Calculate(&scratch);
    }
    // Rounding happens once, on the sum: 10.004 and 10.004 give 20.008 and so 20.01, whereas
    // rounding each to the nearest cent first would give 20.00.
    return RoundToCentsB(sum);
}
