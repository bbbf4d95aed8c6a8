#pragma once
// What the land folder's tests share: the appraisal model with the lexicon registered, whether a
// variant list holds a variant, the kinds of a list's rows, and an object of an appraisal's grid.

#include "Catalogue.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cstdint>
#include <string>
#include <vector>

inline void RegisterModelWithLexicon() {
    VXLibraryInit();
    RegisterAppraisalModel();
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
}

inline bool Lists(const std::vector<TVXMVariant*>& variants, TVXMVariant* v) {
    for (TVXMVariant* x : variants)
        if (x == v) return true;
    return false;
}

inline std::vector<int> Kinds(TVXDataObject& in, const char* list) {
    std::vector<int> out;
    TVXList* l = in.GetList(list);
    for (uint32_t i = 0; i < l->Count(); ++i)
        out.push_back(static_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(i)))->GetByte("Typ"));
    return out;
}

// An object of the grid in the appraisal's part; a land object gets one price-map plot of that area
// at 100 Kč/m².
inline TVXObject* AddGridObject(TVXReview& review, const char* grid, uint32_t part, double area) {
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetDword("Part index", part);
    o->SetSection(review.Methodology->FindSection(grid));
    review.GetObjects()->Insert(o);
    TVXMethod* m = o->GetMethod(0);
    if (std::string(grid) == "SG_POZEMKY") {
        auto* plot = new TVXDataClassObject(m->Input.GetListClass("Stav3"));
        m->Input.GetList("Stav3")->Insert(plot);
        plot->SetByte("Typ", 3);
        plot->SetDouble("Rozloha", area);
        plot->SetDouble("Jedn cena", 100.0);
    }
    return o;
}
