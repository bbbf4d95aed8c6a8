#pragma once
// Objects of the valuation kinds as the sheet and report tests fill them: the same well, pond or
// easement wherever a test values one, each given what its kind's computation needs for a price.

#include "Review.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"

#include <cstdint>

namespace testutils {

// A new entry of the record's list.
inline TVXDataObject* Row(TVXDataObject& record, const char* list) {
    auto* row = new TVXDataClassObject(record.GetListClass(list));
    record.GetList(list)->Insert(row);
    return row;
}

// Linear wear of a life of 100 years, lived of them.
inline void Wear(TVXDataObject& in, uint16_t lived) {
    in.SetByte("Opotrebeni.Opotrebeni typ", 0);
    in.SetWord("Opotrebeni.Stari", lived);
    in.SetWord("Opotrebeni.Dalsi zivotnost", static_cast<uint16_t>(100 - lived));
    in.SetWord("Opotrebeni.Celkova zivotnost", 100);
}

// A dug well of 12 m with an electric pump, in lasting use.
inline void FillWell(TVXDataObject& in) {
    in.SetByte("Typ", 0);
    in.SetWord("Prumer", 1);
    in.SetDouble("Hloubka", 12.0);
    in.SetByte("El pumpa", 1);
    in.SetBool("Slouzi trvale", true);
    Wear(in, 20);
}

// Two granite grave frames of 4 m with the assembly surcharge.
inline void FillGraveFrames(TVXDataObject& in) {
    for (int i = 0; i < 2; ++i) {
        TVXDataObject* frame = Row(in, "H konstrukce");
        frame->SetByte("Typ", 0);
        frame->SetByte("Material", 1);
        frame->SetExpression("Mnozstvi", TVXExpression("4"));
        frame->SetDouble("Jed cena", 1320);
    }
    in.SetBool("Pripocist montaz", true);
}

inline void FillOutdoorWorks(TVXDataObject& in) {
    in.SetDouble("Jed cena", 4000000.0);
    in.SetDouble("Cena", 200000.0);
    Wear(in, 20);
}

inline void FillDemolition(TVXDataObject& in) {
    in.SetDouble("Zbyt cena materialu", 30000.0);
    in.SetDouble("Naklady na odstraneni", 20000.0);
}

// A pond of a hectare with its dam, fishing pit and drain, on land at the appraisal's price.
inline void FillPond(TVXReview& review, TVXDataObject& in) {
    review.ReviewData.SetDouble("Cena SPoz", 500.0);
    review.ReviewData.SetBool("Is satelit", false);
    in.SetExpression("Rozloha", TVXExpression("10000"));
    in.SetBool("Poloha poz", true);
    in.SetWord("Stari", 10);
    in.SetByte("Typ hraze", 0);
    in.SetDouble("Delka hraze", 100);
    in.SetDouble("Sirka koruny", 4);
    in.SetDouble("Vyska hraze", 1);
    in.SetDouble("Hloubka vody", 2);
    in.SetBool("Kbel", true);
    in.SetDouble("Preliv", 1.0);
    TVXDataObject* drain = Row(in, "Stoky");
    drain->SetByte("Typ", 0);
    drain->SetDouble("Sirka", 1.02);
    drain->SetDouble("Delka", 50);
}

// An easement of a yearly benefit of 12 500 Kč.
inline void FillEasement(TVXDataObject& in) {
    in.SetByte("Druh", 2);
    in.SetByte("Doba trvání"_vx.c_str(), 2);
    in.SetDouble("Uzitek", 12500);
}

// A building priced from its starting price and indexes.
inline void FillOtherBuilding(TVXDataObject& in) {
    in.SetDouble("Vychozi cena", 1250000);
    in.SetDouble("Ki", 1.05);
    in.SetDouble("Kp", 0.9);
    Wear(in, 20);
}

// A garden of 500 m2 at the appraisal's building-land price, the price index given.
inline void FillPlots(TVXReview& review, TVXDataObject& in) {
    TVXDataObject& r = review.ReviewData;
    r.SetDouble("Cena SPoz", 100.0);
    r.SetBool("Is satelit", false);
    r.SetByte("Prirazka ZP", 0);
    r.SetBool("Is auto STP", false);
    in.SetBool("KP.No automaticky KP", true);
    in.SetDouble("KP.Val Ki", 1.0);
    TVXDataObject* plot = Row(in, "Stav1");
    plot->SetByte("Typ", 0);
    plot->SetString("Parcela", "st. 125"_vx);
    plot->SetString("Jmeno", "zahrada"_vx);
    plot->SetDouble("Rozloha", 500.0);
}

// Fruit trees on 250 m2 of a plot of 1 000 m2 priced at 100 000 Kč.
inline void FillFruitGrowth(TVXDataObject& in) {
    in.SetBool("Is auto cena poz", false);
    in.SetDouble("Simple cena poz", 100000.0);
    in.SetDouble("Simple vymera poz", 1000.0);
    in.SetDouble("Simple vymera porostu", 250.0);
    in.SetBool("Simple ovocne", true);
}

} // namespace testutils
