#pragma once
// The common adjustments that every decree computation applies to its price, in the order cultural
// monument, unfinished building, (wear,) radon, ownership share. Each apply step takes the valued
// object's input record, which holds the sub-records "Pamatka", "Nedostavba", "Radon" and "VPodil",
// writes the incoming price into the sub-record's "Vychozi cena" and returns the adjusted price; an
// out "used" flag is only ever set to true (the caller starts it false). Each report step returns a
// new result record that the caller owns.

#include "VyhlaskaCode.h"

#include <cstdint>
#include <memory>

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
