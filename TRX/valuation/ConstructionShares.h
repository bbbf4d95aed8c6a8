#pragma once
// The shares of a construction-and-equipment list "Vybaveni": the rescaling of one share item to a
// total of 100 and the degree of completion of an unfinished building, with the small helpers that
// the K4, wear and unfinished-building computations share.

#include <cstdint>

class TVXDataObject;
class TVXList;

// The kinds of equipment of a construction element, by its flags "S1" to "S5".
struct EquipmentKind {
    const char* abbreviation; // "S"
    const char* text;         // "Druh", UTF-8
    double coefficient;       // "K"
};
constexpr EquipmentKind EK_PODSTANDARD{"P", "Podstandardní", 0.46};
constexpr EquipmentKind EK_STANDARD{"S", "Standardní", 1.0};
constexpr EquipmentKind EK_NADSTANDARD{"N", "Nadstandardní", 1.54};
constexpr EquipmentKind EK_CHYBI{"C", "Nevyskytuje se", 0.0};
constexpr EquipmentKind EK_NAVIC{"A", "Neuvedeno", 1.0};
// An element without a volume share ("ZP" 0 or not given).
constexpr EquipmentKind EK_NEUVAZUJE{"X", "Neuvažuje se", 1.0};

// The record at position i of a list of records; null for an entry that is not a record.
TVXDataObject* ListRecord(TVXList* list, uint16_t i);
// Entries of a list, 0 for a null list.
uint16_t ListCount(const TVXList* list);
// A share or volume that is not given counts as 0.
double ValueOr0(double v);
double ShareOr0(uint8_t v);

// Rescales the Double item over the list so that the entries add up to 100, each rounded to n
// decimals; the rounding leftover is moved step by step onto the entries that rounding moved the
// other way. An empty list, a total of (nearly) 0 or a total not given leaves the list as it is.
void NormalizeListShares(TVXList* list, const char* item, uint8_t decimals);

// The degree of completion in % of the building whose record holds "Vybaveni"; writes "S", "K",
// "K4", "K4 norm", "Dokončenost" and "D norm" into the rows and "Součet podílů" and "Rozestavenost"
// into the record. A share or completion not given counts as 0.
double ComputeRozestavenost(TVXDataObject* record);
