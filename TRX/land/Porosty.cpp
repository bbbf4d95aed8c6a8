/*
 * Connects the valuation of permanent growths to the methodology catalogue. RegisterPorosty
 * registers the record classes, then gives each of the five variants its check, frame creator,
 * computation and converter; UnregisterPorosty takes back those still in place. CheckPorosty
 * collects findings about the method's input lists, the frame creators go through one shared set
 * of hooks, and ConvertPorostyVariant rewrites the kind codes in place after a change of variant.
 * The hooks live in a single static object, so they have to be set before a frame is created.
 */
#include "Porosty.h"

#include "Adjustments.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "GrowthRecords.h"
#include "Ki.h"
#include "LandTables.h"
#include "Method.h"
#include "MethodSupport.h"
#include "PorostyCalc.h"
#include "PozemkyLookups.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cmath>
#include <string>

namespace {

constexpr uint8_t kNoByte = 255;
constexpr uint16_t kNoWord = 65535;

// Needs a non-null list; an entry that is no record comes back as null.
TVXDataObject* Row(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

bool Empty(TVXDataObject& in, const char* list) {
    TVXList* l = in.GetList(list);
    return !l || l->Count() == 0;
}

// A missing list runs no step and entries that are no records are skipped, so f can take a
// reference.
template <typename F> void EachRow(TVXDataObject& in, const char* list, F f) {
    TVXList* l = in.GetList(list);
    for (uint32_t i = 0; l && i < l->Count(); ++i)
        if (TVXDataObject* r = Row(l, i)) f(*r);
}

// NaN compares false with every limit, so it is tested by itself. With the limit 0.1 used below,
// 0.1 passes while 0.09 and NaN are reported.
bool BelowOrNotGiven(double value, double limit) {
    return std::isnan(value) || value < limit;
}

bool ZeroOrNotGiven(uint32_t value, uint32_t notGiven) {
    return value == 0 || value == notGiven;
}

// An empty recode function leaves the list as it is. A code is written back only when it changed.
void RecodeList(TVXDataObject& in, const char* list, int32_t from, int32_t to,
                const std::function<int32_t(int32_t, int32_t, int32_t)>& recode) {
    if (!recode) return;
    EachRow(in, list, [&](TVXDataObject& r) {
        const uint8_t typ = r.GetByte("Typ");
        const int32_t code = recode(from, to, typ);
        if (code != typ) r.SetByte("Typ", static_cast<uint8_t>(code));
    });
}

// Registering and unregistering both walk this table, so the two stay in step; a further variant
// needs a row here and a larger bound.
constexpr struct {
    const char* name;
    TVXMVariant::FrameProc frame;
} kVariants[5] = {{"Porosty 1", &CreatePorosty1Frame},
                  {"Porosty 2", &CreatePorosty2Frame},
                  {"Porosty 3", &CreatePorosty3Frame},
                  {"Porosty 4", &CreatePorosty3Frame},
                  {"Porosty 5", &CreatePorosty4Frame}};

} // namespace

TPorostyFrameHooks& PorostyFrameHooks() {
    static TPorostyFrameHooks hooks;
    return hooks;
}

TVXFrame* CreatePorosty1Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameThrough(PorostyFrameHooks().Porosty1, m, w);
}
TVXFrame* CreatePorosty2Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameThrough(PorostyFrameHooks().Porosty2, m, w);
}
TVXFrame* CreatePorosty3Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameThrough(PorostyFrameHooks().Porosty3, m, w);
}
TVXFrame* CreatePorosty4Frame(TVXMethod* m, TVXForm* w) {
    return CreateFrameThrough(PorostyFrameHooks().Porosty4, m, w);
}

void RegisterPorosty() {
    RegisterGrowthRecordClasses();
    for (const auto& v : kVariants)
        CompleteKind(v.name, &CheckPorosty, v.frame, &ComputePorosty, &ConvertPorostyVariant);
}

// An operation is reset only while it is still the one set by RegisterPorosty, so one installed by
// other code since then survives. A variant without known facts is skipped.
void UnregisterPorosty() {
    for (const auto& k : kVariants) {
        const TVariantFacts* facts = KnownVariantFacts(k.name);
        if (!facts) continue;
        TVXMVariant* v = UnitVariant(*facts);
        if (v->Check == &CheckPorosty) v->Check = &VXCheckNothing;
        if (v->CreateFrame == k.frame) v->CreateFrame = &VXCreateNoFrame;
        if (v->Compute == &ComputePorosty) v->Compute = &VXComputeNotGiven;
        if (v->Convert == &ConvertPorostyVariant) v->Convert = nullptr;
    }
}

// Findings go into the list; the return value is false on every path, so it says nothing about
// errors.
bool CheckPorosty(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    bool any = false;
    for (const char* l : {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne", "Lesni", "Male lesni"})
        any = any || !Empty(in, l);
    // One of these flags is enough to pass without a single listed growth.
    for (const char* s : {"Simple ovocne", "Simple okrasne", "Simple mix", "Simple les"})
        any = any || in.GetBool(s);
    if (!any)
        list.AddError("Musí být zadán alespoň jeden porost, nebo zjednodušený způsob ocenění"_vx,
                      "Ovocne"_vx);

    for (const char* l : {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne"})
        EachRow(in, l, [&](TVXDataObject& r) {
            if (BelowOrNotGiven(r.GetDouble("Mnozstvi"), 0.1))
                list.AddError("Chybí zadat množství (výměru) porostu"_vx, "Mnozstvi"_vx);
            if (r.GetWord("Stari") == kNoWord) list.AddError("Chybí zadat stáří porostu"_vx, "Stari"_vx);
            // A kind whose prices the sample table lacks would price at 0 Kč.
            const TVXString missing = GrowthMissingText(l, r.GetByte("Typ"), decree);
            if (!missing.IsEmpty()) list.AddError(missing, "Typ"_vx);
        });

    for (const char* l : {"Lesni", "Male lesni"})
        EachRow(in, l, [&](TVXDataObject& r) {
            if (BelowOrNotGiven(r.GetDouble("Mnozstvi"), 0.1))
                list.AddError("Chybí zadat výměru lesa"_vx, "Mnozstvi"_vx);
            if (r.GetWord("Stari") == kNoWord) list.AddError("Chybí zadat stáří lesa"_vx, "Stari"_vx);
            // Unlike the age above, where 0 is accepted, a 0 here counts as missing.
            if (ZeroOrNotGiven(r.GetWord("Obmyti"), kNoWord))
                list.AddError("Chybí zadat obmýtí lesa"_vx, "Obmyti"_vx);
            if (ZeroOrNotGiven(r.GetByte("Bonita"), kNoByte))
                list.AddError("Chybí zadat bonitu lesa"_vx, "Bonita"_vx);
        });

    // Rows left in "Lesni simple" while the flag is off are not checked, just as the computation
    // does not price them.
    if (in.GetBool("Simple les")) {
        if (Empty(in, "Lesni simple"))
            list.AddError(
                "Je zvoleno oceňování lesních porostů zjednodušeným způsobem, musí být nějaký lesní porost zadán!"_vx,
                "Lesni simple"_vx);
        EachRow(in, "Lesni simple", [&](TVXDataObject& r) {
            if (BelowOrNotGiven(r.GetDouble("Mnozstvi"), 0.1))
                list.AddError("Chybí zadat výměru lesa"_vx, "Mnozstvi"_vx);
            // From 3/2008 the unit price is looked up by "Bonita", so that is required. Before it,
            // the code in "SLT" must be one GetCenaSLT can price; a true result is reported as the
            // error and the price itself is not used.
            if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) {
                if (ZeroOrNotGiven(r.GetByte("Bonita"), kNoByte))
                    list.AddError("Chybí zadat bonitu lesa"_vx, "Bonita"_vx);
            } else {
                double price = 0;
                if (GetCenaSLT(r.GetString("SLT"), price, decree))
                    list.AddError("Chybí zadat nebo je chybný kód pro skupinu lesního typu - SLT"_vx,
                                  "SLT"_vx);
            }
        });
    }
    // A share above one would price the growths above their value.
    CheckVPodil(in.GetDataObject("VPodil"), list);
    return false;
}

const TPorostyRecodings& DecreePorostyRecodings() {
    static const TPorostyRecodings recodings{&PorostyRecodeA, &PorostyRecodeB, &PorostyRecodeC};
    return recodings;
}

void ConvertPorostyKinds(TVXDataObject& in, int32_t from, int32_t to, const TPorostyRecodings& recodings) {
    RecodeList(in, "Ovocne", from, to, recodings.Ovocne);
    RecodeList(in, "Ovocne2", from, to, recodings.Ovocne2);
    RecodeList(in, "Okrasne", from, to, recodings.Okrasne);
}

void ConvertPorostyVariant(TVXMethod* method, TVXMVariant* previous) {
    // Both variant numbers are needed to choose the recoding, so a missing variant on either side
    // leaves the codes alone.
    if (!method || !previous || !method->Variant) return;
    ConvertPorostyKinds(method->Input, previous->VariantNumber, method->Variant->VariantNumber,
                        DecreePorostyRecodings());
}
