#pragma once
// The common adjustments that every decree computation applies to its price, in the order cultural
// monument, unfinished building, (wear,) radon, ownership share. Each apply step takes the valued
// object's input record, which holds the sub-records "Pamatka", "Nedostavba", "Radon" and "VPodil",
// writes the incoming price into the sub-record's "Vychozi cena" and returns the adjusted price; an
// out "used" flag is only ever set to true (the caller starts it false). Each report step returns a
// new result record that the caller owns.

#include "ObjectCategory.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <functional>
#include <memory>

struct CalcInfo;
class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;

// Cultural monument. The check is given the sub-record "Pamatka" itself.
int CheckPamatka(TVXDataObject* pamatka, TVXConsistList& list, VyhlaskaCode code);
// wearAllowed is set on entry and cleared for a national cultural monument under 178/1994, whose
// price then goes without wear.
double ApplyPamatka(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, bool& wearAllowed);
std::unique_ptr<TVXDataClassObject> PamatkaReportData(TVXDataObject* record, VyhlaskaCode code);

// Unfinished building. Mode 0 takes the completion from the constructions of "Nedostavba", mode 1
// from the building's own construction list "Vybaveni"; any other mode leaves the price.
int CheckNedostavba(TVXDataObject* record, TVXConsistList& list);
double ApplyNedostavba(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, int mode);
std::unique_ptr<TVXDataClassObject> NedostavbaReportData(TVXDataObject* record);

// Ownership share. The check is given the sub-record "VPodil" itself. coefficient starts 1.0.
int CheckVPodil(TVXDataObject* vpodil, TVXConsistList& list);
double ApplyVPodil(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, double& coefficient);
std::unique_ptr<TVXDataClassObject> VPodilReportData(TVXDataObject* record);

// Radon. coefficient starts 1.0.
int CheckRadon(TVXDataObject* radon, TVXConsistList& list);
double ApplyRadon(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, double& coefficient);
std::unique_ptr<TVXDataClassObject> RadonReportData(TVXDataObject* record, VyhlaskaCode code);

// How a building computation runs its price through the chain of ApplyBuildingAdjustments.
struct TBuildingAdjustment {
    ObjectCategory Category = 0; // picks the wear formula
    int NedostavbaMode = 0;      // as ApplyNedostavba
    double Kp = 1.0;             // what the figures without Kp are divided by
    // An analytic wear shows in its own status-bar panel.
    bool AnalyticWearPanel = true;
    // The price becomes the wear's "Vychozi cena" also where it goes without wear.
    bool WearBaseAlways = true;
    // Takes parts that wear apart out of the price entering the wear (the price in and out) and
    // returns what of them comes back after the wear; called only where the wear applies.
    std::function<double(double& price)> WornApart = nullptr;
};

// The steps' results; the flags as the apply steps set them.
struct TBuildingAdjusted {
    double Price = 0.0;           // after radon
    double UnfinishedPrice = 0.0; // after the unfinished building
    double WearBase = 0.0;        // entering the wear, the parts worn apart taken out
    double WornPrice = 0.0;       // after the wear, the parts worn apart back in
    double WearPercent = 0.0;     // 0 where the wear is not applied or its record has errors
    uint8_t WearMethod = 0;       // "Opotrebeni met", where the wear applies
    bool UsedPamatka = false;
    bool UsedNedostavba = false;
    bool WearAllowed = true;
    bool UsedRadon = false;
};

// The adjustments that every building computation applies to its price, in the order cultural
// monument, unfinished building, wear, radon, on the object's input record; the ownership share and
// the income part stay with the caller. Keeps ci's ObjectPrice, PriceNoWear, PriceNoWearNoKp,
// WearPercent and the wear panel up to date across the steps.
TBuildingAdjusted ApplyBuildingAdjustments(TVXDataObject& record, VyhlaskaCode code, double price,
                                           const TBuildingAdjustment& how, CalcInfo& ci);
