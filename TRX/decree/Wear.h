#pragma once
// The wear of a building: the variants that the valuer picks, the formulas they map to under each
// decree and object category, the wear in % by each formula, its check, the consistency of age and
// lifetimes, and the report record. The caller applies the wear to the price itself:
// RoundToCents((1 - 0.01 * wear) * price).

#include "ObjectCategory.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <memory>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;

// Wear variants ("Opotrebeni typ").
constexpr uint8_t OT_LINEARNI = 0;
constexpr uint8_t OT_ODHAD = 1;
constexpr uint8_t OT_ANALYTICKA = 2;
constexpr uint8_t OT_SEMIKVADRATICKA = 3;
constexpr uint8_t OT_KVADRATICKA = 4;
constexpr uint8_t OT_KUBICKA = 5;

// Formulas ("Opotrebeni met").
constexpr uint8_t OM_LINEARNI = 0;    // linear without cap
constexpr uint8_t OM_LINEARNI_80 = 1; // linear, at most 80 %
constexpr uint8_t OM_LINEARNI_85 = 2; // linear, at most 85 %
constexpr uint8_t OM_RESERVED = 3;    // gives the wear not given
constexpr uint8_t OM_ANALYTICKA = 4;
constexpr uint8_t OM_SEMIKVADRATICKA = 5;
constexpr uint8_t OM_KVADRATICKA = 6;
constexpr uint8_t OM_KUBICKA = 7;
constexpr uint8_t OM_ODHAD = 8; // expert estimate: the entered wear
constexpr uint8_t OM_PRVEK = 9; // one element of the analytic method

// Fields whose change RecalcOpotrebeniItems follows; any other value only computes.
constexpr uint8_t OZ_STARI = 0;
constexpr uint8_t OZ_DALSI_ZIVOTNOST = 1;
constexpr uint8_t OZ_CELKOVA_ZIVOTNOST = 2;
constexpr uint8_t OZ_RESET_PRVKU = 5;
constexpr uint8_t OZ_ROK = 6;
constexpr uint8_t OZ_NONE = 255;

// The formula of the variant under the decree for the category; writes "Priloha opot", and replaces
// a variant that is not allowed by the linear one in "Opotrebeni typ". An unknown category gives 0
// and leaves the variant alone.
uint8_t SetOpotrebeniTyp(VyhlaskaCode code, uint8_t variant, ObjectCategory category, TVXDataObject* wear);

// The wear in % by the formula; writes the results into the wear record (null: the object record's
// "Opotrebeni"). The analytic formula reads the object record's "Vybaveni", "Manual" and
// "Is nedostavba"; without an object record it counts a finished building with "Manual" 0.
double ApplyOpotrebeni(TVXDataObject* object, TVXDataObject* wear, uint8_t formula);

// The findings for the wear record by its "Opotrebeni met"; returns 0.
int CheckOpotrebeni(TVXDataObject* wear, TVXConsistList& list, VyhlaskaCode code);

// Keeps age, remaining and total lifetime (and the year of construction) consistent after the
// changed field, then recomputes the wear into out. Returns 1 when the wear was recomputed, 0 when
// nothing could be done.
int RecalcOpotrebeniItems(TVXDataObject* wear, uint8_t formula, uint8_t changed, double& out,
                          uint16_t valuationYear);

std::unique_ptr<TVXDataClassObject> OpotrebeniReportData(TVXDataObject* object, VyhlaskaCode code);
