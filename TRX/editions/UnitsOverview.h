#pragma once
// The units overview of a bank appraisal without widgets: the adjusted areas of flats and
// non-residential spaces, the type and garage identifiers, the choice tables of the sheets, the
// comparables of a unit type, the transfer of the current state into the future state and the
// reader of the units file (semicolon-separated, one unit a line).

#include "VXString.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVXDataClassObject;
class TVXDataObject;
class TVXList;
struct SelItem;

// Which unit list of the overview a computation works on.
enum class TUnitKind : uint8_t { Flat, NonResidential, Garage };

// "Byty", "Nebyty", "Garaze" and the kind's type list.
const char* UnitListName(TUnitKind kind);
const char* UnitTypeListName(TUnitKind kind);

// The row's adjusted area by its kind's coefficients of the overview: each term rounded to
// hundredths, not-given values counted as 0, the front garden left out. A garage's is its area.
double UnitAdjustedArea(TVXDataObject& overview, TVXDataObject& unit, TUnitKind kind);
// Stores it as "Upravena plocha" and answers it.
double UpdateAdjustedArea(TVXDataObject& overview, TVXDataObject& unit, TUnitKind kind);
// Every flat (or non-residential space) again, in list order.
void RecomputeAdjustedAreas(TVXDataObject& overview, TUnitKind kind);

// The "Id" of a new row of the type list: the largest of the other rows plus one, or, once that
// would reach the "no type" value, the smallest unused from 1 to 65534. 65535 when all are used.
uint16_t NextTypeId(TVXList* types, const TVXDataObject* newRow);
// Copies the "Koeficient" of the flat's type into its "Koef typu"; false when no type matches.
bool CopyTypeCoefficient(TVXList* types, TVXDataObject& flat);
// Units of the removed type lose it ("Typ prostoru" 65535); the rows changed.
std::vector<int32_t> ClearUnitType(TVXList* units, uint16_t typeId);
// Raises "Base index" and answers it: the "Idx garaz" of a new garage.
uint32_t NextGarageIndex(TVXDataObject& overview);

// Choice tables of the unit sheets, new on each call and freed by the caller with delete[]; the
// captions stay with the rows of the lists.
SelItem* TypeChoiceTable(TVXList* types);
// Starts with 0 "žádná", then every garage by its "Idx garaz" and "Cislo".
SelItem* GarageChoiceTable(TVXList* garages);

// A comparable of a type's price dialog after one of its numbers changed: "JC", "KC" and "UJC".
void RecomputeComparable(TVXDataObject& row, TUnitKind kind);
// The mean "UJC" of the comparables that give one, rounded to hundredths; 0 when none does.
double AverageComparablePrice(TVXList* comparables);

// The future-state overview of the appraisal's record becomes a copy of the current one; false
// when either is missing.
bool TransferCurrentState(TVXDataObject& reviewData);

// One field of the units file that cannot be read.
struct TUnitsFileError {
    int32_t line;  // 1-based line of the file
    int32_t field; // 1-based field of the line
    TVXString text;
};

// The units a file adds, by kind, or the fields that stop it.
struct TUnitsFileRows {
    TUnitsFileRows();
    ~TUnitsFileRows();
    TUnitsFileRows(TUnitsFileRows&&) noexcept;
    TUnitsFileRows& operator=(TUnitsFileRows&&) noexcept;
    std::vector<std::unique_ptr<TVXDataClassObject>> flats, spaces, garages;
    std::vector<TUnitsFileError> errors; // the first 21 fields that stop it
    bool tooMany = false;                // more units of a kind than a list holds
};

// The most rows of a list of units (its index is 16 bits).
constexpr size_t kUnitsListMaxRows = 65535;

// Reads the file's bytes (cp1250; lines end in CR LF, LF or CR; the first three are headers) with
// numbers in the locale's form; the overview gives the coefficients of the adjusted areas. Nothing
// is added to the overview.
TUnitsFileRows ReadUnitsFile(const QByteArray& bytes, TVXDataObject& overview, const QLocale& locale);

// The Czech message naming the bad fields (at most 20).
TVXString UnitsFileErrorText(const std::vector<TUnitsFileError>& errors);

// The largest file read.
constexpr int64_t kUnitsFileMaxBytes = 16 * 1024 * 1024;

// Reads the file and appends its units to the overview's lists; imported garages get the next
// indexes from "Base index". False with the message and nothing added when the file cannot be read
// or holds bad lines.
bool ImportUnitsFile(const QString& path, TVXDataObject& overview, const QLocale& locale, TVXString& message);
