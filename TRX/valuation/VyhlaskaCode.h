#pragma once
// Price-decree codes: which decree governs a valuation. A code is one byte; its low 7 bits 1..16
// name the decrees in date order, 19 means no decree, and bit 7 marks a decree used under the
// savings-bank methodology. Comparisons of two decrees look at the low 7 bits only, so a missing
// decree (19) counts as later than every real one.

#include "VXBasic.h"
#include "VXString.h"

#include <cstddef>
#include <cstdint>

using VyhlaskaCode = uint8_t;

constexpr VyhlaskaCode VYHLASKA_NONE = 19;
constexpr VyhlaskaCode VYHLASKA_BANK_FLAG = 0x80;
constexpr VyhlaskaCode VYHLASKA_LAST = 16;
// Decree byte of a method descriptor that names no decree (bank and general methodologies).
constexpr VyhlaskaCode VYHLASKA_NOT_SET = 255;

// Decree codes in date order.
constexpr VyhlaskaCode VYHLASKA_178_1994 = 1;
constexpr VyhlaskaCode VYHLASKA_295_1995 = 2;
constexpr VyhlaskaCode VYHLASKA_279_1997 = 3;
constexpr VyhlaskaCode VYHLASKA_127_1999 = 4;
constexpr VyhlaskaCode VYHLASKA_173_2000 = 5;
constexpr VyhlaskaCode VYHLASKA_338_2001 = 6;
constexpr VyhlaskaCode VYHLASKA_325_2002 = 7;
constexpr VyhlaskaCode VYHLASKA_540_2002 = 8;
constexpr VyhlaskaCode VYHLASKA_452_2003 = 9;
constexpr VyhlaskaCode VYHLASKA_640_2004 = 10;
constexpr VyhlaskaCode VYHLASKA_617_2006 = 11;
constexpr VyhlaskaCode VYHLASKA_76_2007 = 12;
constexpr VyhlaskaCode VYHLASKA_3_2008 = 13;
constexpr VyhlaskaCode VYHLASKA_456_2008 = 14;
constexpr VyhlaskaCode VYHLASKA_460_2009 = 15;
constexpr VyhlaskaCode VYHLASKA_364_2010 = 16;

// A decree methodology's numeric identifier is this base plus its decree code (129..144).
constexpr int32_t VYHLASKA_METHOD_ID_BASE = 128;

// Comparisons on the low 7 bits.
bool VyhlaskaEqual(VyhlaskaCode a, VyhlaskaCode b);
bool VyhlaskaAtMost(VyhlaskaCode a, VyhlaskaCode b);  // a is b or earlier
bool VyhlaskaAtLeast(VyhlaskaCode a, VyhlaskaCode b); // a is b or later
bool VyhlaskaBefore(VyhlaskaCode a, VyhlaskaCode b);
bool VyhlaskaInRange(VyhlaskaCode code, VyhlaskaCode low, VyhlaskaCode high);
// Tests on the whole byte.
bool VyhlaskaIsPlain(VyhlaskaCode code);
bool VyhlaskaIsBank(VyhlaskaCode code);
bool VyhlaskaInSpecialRange(VyhlaskaCode code); // 32..36, flag included

// The decree in force at a date (the class library's date: days since 30.12.1899, time of day as
// the fraction). A date not given (NaN) gives the first decree.
VyhlaskaCode VyhlaskaFromDate(double date);

// The decree of a methodology identifier: 129..144 give the code, anything else 19.
VyhlaskaCode VyhlaskaFromMethodId(int32_t methodId);
// The decree of an appraisal from its methodology identifier and, when that is not a decree
// methodology, the decree methodology "Submetodika" that it follows (any 32-bit value, not given
// included). Never sets the bank flag.
VyhlaskaCode VyhlaskaFromReviewIds(int32_t methodId, int32_t submetodika);

// The legal-basis sentence of a decree (cp1250); empty for a code outside 1..16. The bank flag
// does not change the sentence.
TVXString VyhlaskaLegalBasisText(VyhlaskaCode code);

// Report kinds offered on the title page, row index = report kind (0..3), ended by SEL_END;
// captions in cp1250.
extern const SelItem ReportKindItems[];

// The legal basis of a report by decree code 0 to 16 (UTF-8); higher codes have none.
constexpr size_t kDecreeLawTextCount = 17;
extern const char* const DecreeLawTexts[kDecreeLawTextCount];
