/*
 * Prices a flat-rate building modification and sums reproduction prices over the objects of a
 * section. ComputeUprava takes the entered price, lowers it by wear and reports the amounts before
 * and after wear in the result object. SumReproductionPrices reads the same kind of result items
 * from other objects after having them priced.
 */
#include "Structures.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeCommon.h"
#include "Method.h"
#include "Object.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "Wear.h"

#include <cmath>
#include <cstring>

bool CheckUprava(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* CreateUpravaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(StructureFrameHooks().Uprava, method, objectWindow);
}

double ComputeUprava(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXDataObject& in = method->Input;
    // The value is flat-rate whatever the decree: the wear steps see no decree.
    const VyhlaskaCode none = VYHLASKA_NONE;
    const double before = in.GetDouble("Cena");
    double price = before;
    in.SetDouble("Opotrebeni.Vychozi cena", price);
    TVXDataObject* wear = in.GetDataObject("Opotrebeni");
    // The wear type is settled and stored first, because the same value then selects how wear is
    // applied below.
    const uint8_t met = SetOpotrebeniTyp(none, in.GetByte("Opotrebeni.Opotrebeni typ"), OC_UPRAVA, wear);
    in.SetByte("Opotrebeni.Opotrebeni met", met);
    TVXConsistList findings;
    CheckOpotrebeni(wear, findings, none);
    double w = 0.0;
    // When the wear input has an error, the price stays unreduced and the wear is reported as 0.
    // Otherwise an entered 200000 with 15 % wear becomes 170000.
    if (!findings.IsError()) {
        w = ApplyOpotrebeni(&in, nullptr, met);
        price = RoundToCents((1.0 - 0.01 * w) * price);
    }
    if (info) {
        info->Flags = CI_WEAR | CI_FINAL_PRICE;
        info->WearPercent = w;
        info->FinalPrice = info->FinalPriceNoKp = price;
    }
    if (result) {
        TVXDataObject& out = *result;
        out.SetDouble("BUZ_OP", NaN_Double());
        out.SetDouble("BUZ_JCena", NaN_Double());
        out.SetDouble("BUZ_JCS", in.GetDouble("Jed cena"));
        out.SetDouble("BUZ_Rozestavenost", in.GetDouble("Procento"));
        out.SetWord("BUZ_Stari", in.GetWord("Opotrebeni.Stari"));
        out.SetWord("BUZ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));
        out.SetDouble("BUZ_Opotrebeni", w);
        // The cost items keep the price before wear and the value items the price after it.
        // Current and future figures are equal here.
        out.SetDouble("BUZ_RCS", before);
        out.SetDouble("BUZ_RCB", before);
        out.SetDouble("BUZ_VHS", price);
        out.SetDouble("BUZ_VHB", price);
    }
    return price;
}

double SumReproductionPrices(TVXList* objects, uint32_t partIndex, const char* sectionKey, bool thisPartOnly,
                             bool future, const TVXObject* self) {
    double sum = 0.0;
    if (!objects || !sectionKey) return sum;
    bool bankSection = false;
    for (const char* k : {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI"})
        bankSection = bankSection || std::strcmp(k, sectionKey) == 0;
    // The object asking for the sum is left out, as are unused objects and those of other
    // sections.
    for (uint32_t i = 0, n = objects->Count(); i < n; ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || object == self || !object->Data.GetBool("Is used")) continue;
        if (thisPartOnly && object->Data.GetDword("Part index") != partIndex) continue;
        const char* key = object->Section ? object->Section->GridKey : nullptr;
        if (!key || std::strcmp(key, sectionKey) != 0) continue;
        // Pricing comes before the result is read below. It also runs for matching objects that
        // add nothing to the sum, such as those with several methods or outside the three sections
        // named above.
        object->GetPrice();
        if (!bankSection || object->MethodCount() != 1) continue;
        TVXMethod* method = object->GetMethod(0);
        // The type of "BUZ_RCB" decides for both items: a result without it as a double is skipped
        // even when "BUZ_RCS" is wanted.
        if (!method || method->Result.TestData("BUZ_RCB") != dtDouble) continue;
        const double price = method->Result.GetDouble(future ? "BUZ_RCB" : "BUZ_RCS");
        if (!std::isnan(price)) sum += price;
    }
    return sum;
}

void RegisterUprava() {
    CompleteKind("Uprava", &CheckUprava, &CreateUpravaFrame, &ComputeUprava, nullptr);
}
