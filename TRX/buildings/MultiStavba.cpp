/*
 * Values a building made of several parts, where a row of "Seznam" carries a complete object of
 * its own under "Object". CheckMultistavba passes the parent's part index, review and host method
 * down to the parts and gathers their findings; ComputeMultistavba prices the parts, notes state
 * and price in their rows and sums the figures. The computation does not set those links again but
 * works on the parts as it finds them. For the catalogue, BuildVyhlMultiDesc makes one descriptor
 * per decree, and RegisterMultistavba ties the check, the frames and the computation to the two
 * kinds.
 */
#include "Structures.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeCommon.h"
#include "DecreeEntries.h"
#include "Ki.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>
#include <string>

namespace {

// Variant kinds that ComputeMultistavba tells apart when it picks the paragraph.
constexpr uint16_t kKonstrukce = 21;
constexpr uint16_t kUziti = 22;

// Indexed by the decree code less VYHLASKA_178_1994, so the order must follow the codes. When the
// upper limit in BuildVyhlMultiDesc is raised, an entry must be added here too, or DescriptorId
// reads past the end.
const char* const kDecreeNumbers[] = {"178", "295", "279", "127", "173", "338", "325",
                                      "540", "452", "640", "617", "76",  "003"};

// The kinds a part may be, in the order offered; from 279/1997 the flats and units follow.
const char* const kPartKinds[] = {"Budova",          "Hala",        "Ing stavba", "Domek",        "Chata",
                                  "Vedlejsi stavba", "Garáž",       "Studna",     "Uprava",       "Hrbitov",
                                  "Demolice",        "Jina stavba", "Byt v hale", "Byt v budově", "Byt domek",
                                  "Nebyt domek"};

// The code must be free of the bank flag and within the table; BuildVyhlMultiDesc sees to both
// before calling. VYHLASKA_295_1995, for instance, gives "Vyhl295Multi".
std::string DescriptorId(VyhlaskaCode code) {
    return std::string("Vyhl") + kDecreeNumbers[code - VYHLASKA_178_1994] + "Multi";
}

// An item of another type comes back as null through the cast, just like a missing list, so
// callers need a single null test.
TVXDataObject* Row(TVXList* list, uint16_t i) {
    return list ? dynamic_cast<TVXDataObject*>(list->GetItem(i)) : nullptr;
}

// A missing list counts as empty, which lets the loops over "Seznam" run without a test of their
// own.
uint16_t Count(TVXList* list) {
    return list ? static_cast<uint16_t>(list->Count()) : 0;
}

TVXObject* PartOf(TVXDataObject* row) {
    return row ? dynamic_cast<TVXObject*>(row->GetBasic("Object")) : nullptr;
}

// The two frames differ in the mode alone. A method without a descriptor still gets its frame,
// with VYHLASKA_NOT_SET as the decree.
TVXFrame* CreateFrame(TVXMethod* method, TVXForm* objectWindow, uint8_t mode) {
    TStructureFrameHooks::MultiCreator hook = StructureFrameHooks().Multistavba;
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET,
                mode);
}

} // namespace

// Findings travel through the list; the return value is false on every path and says nothing about
// the outcome.
bool CheckMultistavba(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    const uint32_t part = method->Object ? method->Object->Data.GetDword("Part index") : 0;
    TVXList* rows = method->Input.GetList("Seznam");
    for (uint16_t i = 0, n = Count(rows); i < n; ++i) {
        TVXObject* object = PartOf(Row(rows, i));
        if (!object) continue;
        // The part gets its surroundings before it is checked: IsConsistent comes last so that it
        // sees the current part index, review and host method.
        object->Data.SetDword("Part index", part);
        object->Review = method->Review;
        object->HostMethod = method;
        object->Relink(method->Review);
        object->IsConsistent(list);
    }
    return false;
}

TVXFrame* CreateMultistavbaKonstrukceFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrame(method, objectWindow, 1);
}

TVXFrame* CreateMultistavbaUzitiFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrame(method, objectWindow, 2);
}

double ComputeMultistavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXDataObject& in = method->Input;
    double noKp = 0.0, adjusted = 0.0, final = 0.0;
    bool anyAdjusted = false;
    TVXList* rows = in.GetList("Seznam");
    for (uint16_t i = 0, n = Count(rows); i < n; ++i) {
        TVXDataObject* row = Row(rows, i);
        TVXObject* object = PartOf(row);
        if (!object) continue;
        // The findings stay in a list local to the part: they decide its status here and are not
        // reported to the caller. A part with an error is priced at 0 and left out of the sums,
        // while the other parts are still valued.
        TVXConsistList findings;
        object->IsConsistent(findings);
        if (findings.IsError()) {
            row->SetInt8("Status", 0);
            row->SetDouble("Cena", 0.0);
            continue;
        }
        // Status 1 marks a part that has findings but no error, -1 one without findings; 0 was set
        // above for errors.
        row->SetInt8("Status", findings.Count() > 0 ? 1 : -1);
        for (uint32_t j = 0, count = object->MethodCount(); j < count; ++j) {
            TVXMethod* m = object->GetMethod(j);
            if (!m) continue;
            // Figures start not given, so a part adds only those its computation gave.
            CalcInfo ci;
            ci.FinalPriceNoKp = ci.AdjustedPrice = ci.FinalPrice = std::nan("");
            row->SetDouble("Cena", m->Calculate(&ci));
            if (!std::isnan(ci.FinalPriceNoKp)) noKp += ci.FinalPriceNoKp;
            // One part with an adjusted price is enough for the flag. If part one gives 100 000
            // and part two gives none, the sum is 100 000 and CI_ADJUSTED_PRICE is set; if no part
            // gives one, the sum stays 0 and the flag is left off.
            if (!std::isnan(ci.AdjustedPrice)) {
                adjusted += ci.AdjustedPrice;
                anyAdjusted = true;
            }
            if (!std::isnan(ci.FinalPrice)) final += ci.FinalPrice;
        }
    }
    if (info) {
        // The caller's record is reused between objects: no other object's bits may stay.
        info->Flags = CI_FINAL_PRICE | (anyAdjusted ? CI_ADJUSTED_PRICE : 0);
        info->FinalPriceNoKp = noKp;
        info->AdjustedPrice = adjusted;
        info->FinalPrice = final;
    }
    if (result) {
        const VyhlaskaCode decree = MethodVyhlaska(method);
        const bool from3 = VyhlaskaAtLeast(decree, VYHLASKA_3_2008);
        // A method without a variant is treated as the construction kind. The paragraphs moved
        // down by one with 3/2008: kind kUziti has 20 under 640/2004 and 19 under 3/2008.
        const uint16_t kind = method->Variant ? method->Variant->Kind : kKonstrukce;
        result->SetByte("Paragraf", kind == kUziti ? (from3 ? 19 : 20) : (from3 ? 18 : 19));
    }
    // The sums are stored in the input even when the caller passes neither info nor result.
    in.SetDouble("NCena", noKp);
    in.SetDouble("ZCena", adjusted);
    in.SetDouble("Cena", final);
    return final;
}

TVXMethodDesc* BuildVyhlMultiDesc(VyhlaskaCode decree) {
    // The low 7 bits drop the bank flag, so a decree and its bank form share one descriptor.
    const uint8_t code = decree & 0x7F;
    if (code < VYHLASKA_178_1994 || code > VYHLASKA_3_2008) return nullptr;
    const std::string id = DescriptorId(code);
    // An existing descriptor is handed out again, which makes repeated calls harmless and lets the
    // getters below return the same object as the registration.
    if (TVXMethodDesc* found = TVXRegReviewHierarchy::FindMethodDesc(id.c_str())) return found;
    // The catalogue registry owns the descriptor.
    auto* desc = new TVXMethodDesc(code, VXKeptText(id.c_str()),
                                   VXKeptText("Administrativní cena - Multistavba"), nullptr);
    desc->Method = GetVyhlaskaMethod(code);
    desc->AlwaysUsed = 1;
    // The count cuts kPartKinds after "Jina stavba" for the two decrees before 279/1997, so new
    // kinds must not be inserted among the first 12 without adjusting it. A kind without known
    // facts is passed over, and the list may then be shorter than n.
    const size_t n = VyhlaskaAtLeast(code, VYHLASKA_279_1997) ? 16 : 12;
    for (size_t i = 0; i < n; ++i)
        if (const TVariantFacts* facts = KnownVariantFacts(kPartKinds[i]))
            desc->Variants.push_back(CatalogueVariant(*facts));
    return desc;
}

TVXMethodDesc* GetVyhl178MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_178_1994);
}
TVXMethodDesc* GetVyhl295MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_295_1995);
}
TVXMethodDesc* GetVyhl279MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_279_1997);
}
TVXMethodDesc* GetVyhl127MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_127_1999);
}
TVXMethodDesc* GetVyhl173MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_173_2000);
}
TVXMethodDesc* GetVyhl338MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_338_2001);
}
TVXMethodDesc* GetVyhl325MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_325_2002);
}
TVXMethodDesc* GetVyhl540MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_540_2002);
}
TVXMethodDesc* GetVyhl452MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_452_2003);
}
TVXMethodDesc* GetVyhl640MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_640_2004);
}
TVXMethodDesc* GetVyhl617MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_617_2006);
}
TVXMethodDesc* GetVyhl76MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_76_2007);
}
TVXMethodDesc* GetVyhl003MultiDesc() {
    return BuildVyhlMultiDesc(VYHLASKA_3_2008);
}

void RegisterMultistavba() {
    // The returned pointers can be dropped, since the registry keeps the descriptors.
    for (VyhlaskaCode d = VYHLASKA_178_1994; d <= VYHLASKA_3_2008; ++d)
        BuildVyhlMultiDesc(d);
    // Both kinds share the check and the computation; they differ in the frame, and
    // ComputeMultistavba tells them apart by the variant's kind.
    CompleteKind("Stavba z více konstrukčních systémů", &CheckMultistavba, &CreateMultistavbaKonstrukceFrame,
                 &ComputeMultistavba, nullptr);
    CompleteKind("Stavba s víceúčelovým užitím", &CheckMultistavba, &CreateMultistavbaUzitiFrame,
                 &ComputeMultistavba, nullptr);
}

// A further kind of structure joins the catalogue by having its Register function called here.
void RegisterStructureKinds() {
    RegisterStudna();
    RegisterHrbitov();
    RegisterUprava();
    RegisterJinaStavba();
    RegisterDemolice();
    RegisterMultistavba();
}
