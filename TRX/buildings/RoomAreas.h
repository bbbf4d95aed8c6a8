#pragma once
// Rules of the room and unit lists ("Jednotky" of DC_JEDNOTKA rows): converted areas, the default
// coefficients and limits of the kinds, the totals of a floor and the usable areas that the
// savings bank's additional data take over from the floors.

#include <cstdint>

class TVXDataObject;
class TVXList;
class TVXString;

// Kind captions of the unit lists, codes 0 to 6 ("byt" ... "zahrada"); null past the table.
const char* UnitKindCaption(uint8_t kind);

// Converted area of a room: "Koeficient" × the value of "Plocha", an area without value counting
// as 0. Written to "Prepoctena_plocha" and returned.
double UpdateRoomConvertedArea(TVXDataObject& row);

// Converted area of a unit: "Koeficient" × the value of "Plocha"; without an area the result has
// no value either. Written to "Prepoctena_plocha" and returned.
double UpdateUnitConvertedArea(TVXDataObject& row);

// Default coefficient of a unit kind: 0.3 balconies and terraces, 0.6 stores and parking places,
// 1.0 the others.
double UnitDefaultCoefficient(uint8_t kind);

// After the kind of a unit changed: its caption goes to "Typ_vymery_txt", and a coefficient more
// than 0.05 away from the kind's default becomes the default. Returns whether the coefficient was
// reset.
bool UnitKindChanged(TVXDataObject& row);

// Whether a coefficient may be entered for a row of the kind; else message holds the refusal.
bool CoefficientAllowed(uint8_t kind, double value, TVXString& message);

struct TFloorAreaTotals {
    double area = 0.0;      // the values of "Plocha"
    double converted = 0.0; // "Prepoctena_plocha"
};

// Sums of a room list, rows without a value skipped.
TFloorAreaTotals SumRoomAreas(TVXList* rooms);

struct TUsableAreas {
    double residential = 0.0;
    double nonResidential = 0.0;
};

// Usable areas of a list of floors: the converted areas of a floor's units by kind (0 residential,
// any other non-residential), or, for a floor without units, its "UPlocha" (non-residential for a
// commercial property). Values without a value are skipped.
TUsableAreas SumUsableAreas(TVXList* floors, bool commercial);
