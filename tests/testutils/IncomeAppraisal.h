#pragma once
// What the income method's tests share of an appraisal's land: building land at 100 Kč/m2 with
// Kp 1.0 (no territory row), no surcharges and no report parts, and a plot of list I on a land
// method, which the land computation hands to the income method at its full price.

#include "Method.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

inline void SetSampleLandPrices(TVXDataObject& data) {
    data.SetByte("Druh casti", 0);
    data.SetDouble("Koeficient K5", 1.0);
    data.SetDword("Kód obce"_vx.c_str(), 999999);
    data.SetDouble("Korekce KP", 0.0);
    data.SetDouble("Cena SPoz", 100.0);
    data.SetBool("Is satelit", false);
    data.SetByte("Prirazka ZP", 0);
    data.SetBool("Is auto STP", false);
}

inline void AddSamplePlot(TVXMethod* land, double area) {
    TVXDataObject& in = land->Input;
    in.SetBool("KP.No automaticky KP", true);
    in.SetDouble("KP.Val Ki", 1.0);
    auto* plot = new TVXDataClassObject(in.GetListClass("Stav1"));
    plot->SetByte("Typ", 0);
    plot->SetDouble("Rozloha", area);
    in.GetList("Stav1")->Insert(plot);
}
