#pragma once
// The cadastre's codes as its web service writes them, each with the program's own code (stored in
// the ownership-sheet records) and its texts. The tables are fixed and live as long as the program.

#include "VXString.h"

#include <cstdint>
#include <span>

struct SelItem;

struct TKatastrCode {
    uint32_t Code;
    TVXString KodText;   // the service's code, compared byte for byte
    TVXString Text;      // caption
    TVXString ShortText; // stored in the records' text items and shown in lists
};

// A table ends by its row count: not every table has codes of the service.
using TKatastrCodes = std::span<const TKatastrCode>;

// The row of a code that a table does not know: Code 0xFFFFFFFF, all texts empty.
const TKatastrCode& KatastrUnknownCode();

TKatastrCodes TypParcelyCodes();
TKatastrCodes PuvodParcelyCodes();
TKatastrCodes DruhPozemkuCodes();
TKatastrCodes ZpusobVyuzitiPozemkuCodes();
TKatastrCodes UrceniVymeryCodes();
TKatastrCodes CislovaniCodes();
TKatastrCodes TypStavbyCodes();
TKatastrCodes TypStavbyZkratkyCodes();
TKatastrCodes ZpusobVyuzitiStavbyCodes();
TKatastrCodes ZpusobVyuzitiJednotkyCodes();
TKatastrCodes TypJednotkyCodes();
TKatastrCodes TypVlastnikaCodes();

// The first row whose KodText equals text exactly (no trimming, case matters); else the unknown row.
const TKatastrCode& FindKatastrCodeByText(TKatastrCodes table, const TVXString& text);
// The first row with the code; else the unknown row.
const TKatastrCode& FindKatastrCode(TKatastrCodes table, uint32_t code);
// One choice row per table row (code, Text, ShortText, no image), then the end row. The texts point
// into the table; the caller frees the array with delete[].
SelItem* KatastrCodesToSelItems(TKatastrCodes table);
