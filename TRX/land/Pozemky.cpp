/*
 * Ties the eight land variants to one shared check, computation and conversion, and gives each its
 * own frame creator. RegisterPozemky installs these operations on the variants and
 * UnregisterPozemky takes them back out. The check reads the plot lists of the method's input and
 * reports findings, while the conversion rewrites the kind bytes and moves rows between the lists
 * in place. The frame creators look up the hook table when they are called, so a hook may be set
 * after the variants are registered.
 */
#include "Pozemky.h"

#include "Adjustments.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Ki.h"
#include "LandRecords.h"
#include "LandTables.h"
#include "Method.h"
#include "MethodSupport.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cmath>
#include <string>

namespace {

// GetItem takes a 16-bit index, hence the cast. An entry that is not a data object comes back as
// null, and the callers skip it.
TVXDataObject* Row(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

uint32_t Count(TVXDataObject& in, const char* list) {
    TVXList* l = in.GetList(list);
    return l ? l->Count() : 0;
}

// A number that is not given is NaN, and NaN compares false with everything. Without the first
// test a missing area or price would pass as sufficient.
bool BelowOrNotGiven(double value, double limit) {
    return std::isnan(value) || value < limit;
}

// Replaces one kind of every row of the list by another.
void Recode(TVXDataObject& in, const char* list, uint8_t from, uint8_t to) {
    TVXList* l = in.GetList(list);
    if (!l) return;
    for (uint32_t i = 0; i < l->Count(); ++i)
        if (TVXDataObject* r = Row(l, i); r && r->GetByte("Typ") == from) r->SetByte("Typ", to);
}

using Creator = TLandFrameHooks::Creator TLandFrameHooks::*;
// Entry N belongs to variant N + 1. The order must match kCreators, otherwise a variant would open
// the frame of another one.
constexpr Creator kHooks[8] = {&TLandFrameHooks::Pozemky1, &TLandFrameHooks::Pozemky2,
                               &TLandFrameHooks::Pozemky3, &TLandFrameHooks::Pozemky4,
                               &TLandFrameHooks::Pozemky5, &TLandFrameHooks::Pozemky6,
                               &TLandFrameHooks::Pozemky7, &TLandFrameHooks::Pozemky8};

template <int N> TVXFrame* CreateFrameN(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(LandFrameHooks().*kHooks[N], method, objectWindow);
}

constexpr TVXMVariant::FrameProc kCreators[8] = {
    &CreatePozemky1Frame, &CreatePozemky2Frame, &CreatePozemky3Frame, &CreatePozemky4Frame,
    &CreatePozemky5Frame, &CreatePozemky6Frame, &CreatePozemky7Frame, &CreatePozemky8Frame};

// The argument counts from zero: 0 gives "Pozemky 1" and 7 gives "Pozemky 8".
std::string VariantName(int i) {
    return "Pozemky " + std::to_string(i + 1);
}

} // namespace

TLandFrameHooks& LandFrameHooks() {
    static TLandFrameHooks hooks;
    return hooks;
}

TVXFrame* CreatePozemky1Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<0>(m, w);
}
TVXFrame* CreatePozemky2Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<1>(m, w);
}
TVXFrame* CreatePozemky3Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<2>(m, w);
}
TVXFrame* CreatePozemky4Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<3>(m, w);
}
TVXFrame* CreatePozemky5Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<4>(m, w);
}
TVXFrame* CreatePozemky6Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<5>(m, w);
}
TVXFrame* CreatePozemky7Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<6>(m, w);
}
TVXFrame* CreatePozemky8Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameN<7>(m, w);
}

void RegisterPozemky() {
    RegisterLandRecordClasses();
    for (int i = 0; i < 8; ++i)
        CompleteKind(VariantName(i).c_str(), &CheckPozemky, kCreators[i], &CalcPozemky, &ConvertPozemky);
}

void UnregisterPozemky() {
    for (int i = 0; i < 8; ++i) {
        const TVariantFacts* facts = KnownVariantFacts(VariantName(i).c_str());
        if (!facts) continue;
        TVXMVariant* v = UnitVariant(*facts);
        // An operation is reset when it is still the one installed here, so a replacement made by
        // other code since then survives.
        if (v->Check == &CheckPozemky) v->Check = &VXCheckNothing;
        if (v->CreateFrame == kCreators[i]) v->CreateFrame = &VXCreateNoFrame;
        if (v->Compute == &CalcPozemky) v->Compute = &VXComputeNotGiven;
        if (v->Convert == &ConvertPozemky) v->Convert = nullptr;
    }
}

bool CheckPozemky(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    static const char* const kAll[] = {"Stav1", "Stav2", "Stav3", "Les", "Zem", "Jine", "Vodni"};
    bool any = false;
    for (const char* l : kAll)
        any = any || Count(in, l) > 0;
    // One plot in whichever of the seven lists is enough. The finding is attached to "Stav1" even
    // though the other lists would satisfy it too.
    if (!any) list.AddError("Musí být zadán alespoň jeden pozemek"_vx, "Stav1"_vx);

    for (const char* name : {"Stav1", "Stav2", "Stav3", "Jine", "Vodni"}) {
        TVXList* l = in.GetList(name);
        const bool builtUp = std::string(name) == "Stav1" || std::string(name) == "Stav2";
        for (uint32_t i = 0; l && i < l->Count(); ++i) {
            TVXDataObject* r = Row(l, i);
            if (!r) continue;
            const double area = r->GetDouble("Rozloha");
            if (BelowOrNotGiven(area, 0.1)) list.AddError("Chybí zadat výměru pozemku"_vx, "Rozloha"_vx);
            // Otherwise the rest beside the built-up part would be priced as a negative area.
            if (builtUp && r->GetByte("Typ") == 1 && r->GetDouble("Zastavenost") > area)
                list.AddError("Zastavěná plocha pozemku nesmí být větší než jeho výměra."_vx,
                              "Zastavenost"_vx);
        }
    }
    for (const char* name : {"Les", "Zem"}) {
        TVXList* l = in.GetList(name);
        for (uint32_t i = 0; l && i < l->Count(); ++i) {
            TVXDataObject* r = Row(l, i);
            if (!r) continue;
            if (BelowOrNotGiven(r->GetDouble("Rozloha"), 0.1))
                list.AddError("Chybí zadat výměru pozemku"_vx, "Rozloha"_vx);
            // A soil unit that the sample table lacks has no price the valuer could have missed.
            const uint32_t bpej = std::string(name) == "Zem" ? r->GetDword("Kod BPEJ") : 0;
            // The sample table is asked for codes 1 to 99999. Code 0, which forest rows get here,
            // skips the look-up and goes on to the test of the unit price.
            const TVXString missing =
                bpej >= 1 && bpej <= 99999 ? BpejMissingText(decree, bpej) : TVXString();
            if (!missing.IsEmpty())
                list.AddError(missing, "Kod BPEJ"_vx);
            else if (BelowOrNotGiven(r->GetDouble("Jedn cena"), 0.1))
                list.AddError("Chybí zadat jedn. cenu pozemku"_vx, "Jedn cena"_vx);
        }
    }
    CheckVPodil(in.GetDataObject("VPodil"), list);
    return false;
}

void ConvertPozemky(TVXMethod* method, TVXMVariant* previous) {
    if (!method || !previous || !method->Variant) return;
    const int from = previous->VariantNumber;
    const int to = method->Variant->VariantNumber;
    TVXDataObject& in = method->Input;
    // The lists differ between variants up to 6 and from 7 on. Both recodings must run before the
    // merge: a row of the second list with kind 5 arrives as 6 and would otherwise be turned into
    // 1.
    if (from <= 6 && to >= 7) {
        Recode(in, "Stav1", 6, 1);
        Recode(in, "Stav1", 7, 4);
        TVXList* stav1 = in.GetList("Stav1");
        TVXList* stav2 = in.GetList("Stav2");
        // Both lists must exist before an entry is taken out, so none is lost. Taking entry 0
        // until the list is empty keeps the order of the rows.
        while (stav1 && stav2 && stav2->Count() > 0) {
            TVXBasic* entry = stav2->Extract(static_cast<uint16_t>(0));
            if (auto* r = dynamic_cast<TVXDataObject*>(entry)) {
                // Kinds 0 and 1 keep their number and the higher ones move up by one, so 2 becomes
                // 3. Adding one to 255 would wrap to 0, a real kind.
                const uint8_t typ = r->GetByte("Typ");
                // A kind not given stays not given.
                if (typ > 1 && typ < 255) r->SetByte("Typ", static_cast<uint8_t>(typ + 1));
            }
            stav1->Insert(entry);
        }
    }
    // The order of these two steps matters. From variant 8 to variant 4 a kind 3 first becomes 2
    // and then 1; the other way round it would stop at 2.
    if (from >= 7 && to <= 6) Recode(in, "Jine", 3, 2);
    if (from >= 5 && to <= 4) Recode(in, "Jine", 2, 1);
}
