#pragma once
// What the location forms share without widgets: the cadastral-area choice of a lexicon list, the
// number form of the prices they show, and the agricultural-land surcharge and building-plot price
// tables that the land valuation supplies.

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>

struct SelItem;
struct TStrCode;

// A choice table of the list up to its end entry: first the row 0xFFFFFFFF "Nezařazeno", then one row
// per entry (its code and text), then the end row. Captions point to the list's texts, which must
// outlive the table. Null for a null list; free it with delete[].
SelItem* StrCodeToSelectionItems(const TStrCode* list);

// The caption of the row that chooses no cadastral area, "Nezařazeno" (cp1250).
const char* NezarazenoText();

// A price as the location forms show it: rounded half away from zero to five significant digits and
// to two decimals, whichever keeps fewer, written with two decimals, the decimal separator and no
// grouping; from 100 000 on in scientific notation with five significant digits.
QString FormatLocationNumber(double value, QChar decimalPoint);

// The surcharge and building-plot price tables of the land valuation, reached through slots so that
// the location frame does not depend on the land module; an unset slot knows nothing.
struct TLandLocationTables {
    // The text of a surcharge code with its percentage for the decree; empty when unknown.
    std::function<QString(uint8_t code, uint8_t decree)> TextPrirazkyZP;
    // The code's position in the decree's surcharge group, 0 outside it.
    std::function<uint8_t(uint8_t code, uint8_t decree)> PrirazkyZPToIndex;
    // The choice table of the building-plot price classes of the decree (owned by the land module),
    // null when the decree has none.
    std::function<SelItem*(uint8_t decree)> CenaStavPozemkuItems;
};
TLandLocationTables& LandLocationTables();

QString LandTextPrirazkyZP(uint8_t code, uint8_t decree);
uint8_t LandPrirazkyZPToIndex(uint8_t code, uint8_t decree);
SelItem* LandCenaStavPozemkuItems(uint8_t decree);
