#pragma once
// What the location forms share without widgets: the cadastral-area choice of a lexicon list and the
// number form of the prices they show.

#include <QChar>
#include <QString>

#include <cstdint>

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
