/*
 * Turns dates and methodology identifiers into one-byte decree codes, compares such codes and
 * supplies the texts that go with them. The comparisons mask off bit 7 first, while the plain,
 * bank and special-range tests read the whole byte. Dates are looked up in a table built at
 * compile time, whose rows must stay in date order; identifiers are converted by subtracting a
 * base after a range check. The legal-basis lookup uses the masked code directly as the index into
 * the UTF-8 sentences, so their order is tied to the code values.
 */
#include "VyhlaskaCode.h"

#include <cmath>
#include <iterator>

namespace {

constexpr uint8_t kLow7 = 0x7F;

// Strips bit 7, so a decree and its bank variant become the same number: 0x90 and 16 both give 16.
// The unset byte 255 becomes 127 and therefore sorts after every decree and after 19.
constexpr uint8_t Low(VyhlaskaCode code) {
    return code & kLow7;
}

// Day number of a civil date counted from 30.12.1899 (the class library's date origin).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the last months of the previous year, which puts the leap day
    // at the end of the counted year. 1.1.1900 is handled as month 10 of 1899.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so negative years are shifted by 399 to round down:
    // year -1 gives -400 / 400 = -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, with March as month 0: April gives (153 + 2) / 5 = 31 and May (306 +
    // 2) / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // The year within the era is at most 399, so no term for the 400-year leap day is needed;
    // 146097 days per era already include it.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// The starting day of DaysFromCivil cancels out in the subtraction. The result is a double so that
// it compares directly with dates that carry a time of day.
constexpr double LibraryDate(int64_t y, int64_t m, int64_t d) {
    return static_cast<double>(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30));
}

static_assert(LibraryDate(1900, 1, 1) == 2.0);
static_assert(LibraryDate(2000, 1, 1) == 36526.0);

// One step of the date search: the code holds from the previous row's day up to, but not
// including, this row's day. 1.1.1996 itself therefore belongs to the second row.
struct Threshold {
    double before; // first day on which the next decree applies
    VyhlaskaCode code;
};

// Dates on which each decree ceased to apply, in date order.
constexpr Threshold kThresholds[] = {
    {LibraryDate(1996, 1, 1), VYHLASKA_178_1994},  {LibraryDate(1998, 1, 1), VYHLASKA_295_1995},
    {LibraryDate(1999, 7, 1), VYHLASKA_279_1997},  {LibraryDate(2000, 7, 1), VYHLASKA_127_1999},
    {LibraryDate(2001, 10, 1), VYHLASKA_173_2000}, {LibraryDate(2002, 7, 19), VYHLASKA_338_2001},
    {LibraryDate(2003, 1, 1), VYHLASKA_325_2002},  {LibraryDate(2004, 1, 1), VYHLASKA_540_2002},
    {LibraryDate(2005, 1, 1), VYHLASKA_452_2003},  {LibraryDate(2007, 1, 1), VYHLASKA_640_2004},
    {LibraryDate(2007, 4, 13), VYHLASKA_617_2006}, {LibraryDate(2008, 1, 1), VYHLASKA_76_2007},
    {LibraryDate(2009, 1, 1), VYHLASKA_3_2008},    {LibraryDate(2010, 1, 1), VYHLASKA_456_2008},
    {LibraryDate(2011, 1, 1), VYHLASKA_460_2009},
};

} // namespace

bool VyhlaskaEqual(VyhlaskaCode a, VyhlaskaCode b) {
    return Low(a) == Low(b);
}

bool VyhlaskaAtMost(VyhlaskaCode a, VyhlaskaCode b) {
    return Low(a) <= Low(b);
}

bool VyhlaskaAtLeast(VyhlaskaCode a, VyhlaskaCode b) {
    return Low(a) >= Low(b);
}

bool VyhlaskaBefore(VyhlaskaCode a, VyhlaskaCode b) {
    return Low(a) < Low(b);
}

// Both bounds are inclusive and the flag is ignored on all three codes: 0x8D (13 with the flag)
// lies within 13 to 15.
bool VyhlaskaInRange(VyhlaskaCode code, VyhlaskaCode low, VyhlaskaCode high) {
    return Low(low) <= Low(code) && Low(code) <= Low(high);
}

// True for every value below 128, so the missing decree 19 counts as plain.
bool VyhlaskaIsPlain(VyhlaskaCode code) {
    return code < VYHLASKA_BANK_FLAG;
}

bool VyhlaskaIsBank(VyhlaskaCode code) {
    return (code & VYHLASKA_BANK_FLAG) != 0;
}

// Bit 7 is not masked here, so 32 is in the range but 160 (32 with the flag) is not.
bool VyhlaskaInSpecialRange(VyhlaskaCode code) {
    return code >= 32 && code <= 36;
}

// NaN needs its own test because it compares false with every threshold and would otherwise fall
// through to the newest decree.
VyhlaskaCode VyhlaskaFromDate(double date) {
    // A date not given lies before every threshold.
    if (std::isnan(date)) return VYHLASKA_178_1994;
    // The first threshold after the date decides, which is why the rows must ascend. 31.12.1995 at
    // 18:00 is 35064.75, below 35065, and still gets the first decree.
    for (const Threshold& t : kThresholds)
        if (date < t.before) return t.code;
    return VYHLASKA_364_2010;
}

// The range is checked before narrowing to a byte; without that, 400 - 128 = 272 would wrap to 16
// and pass as a decree. 141 gives 13, while 128 itself gives 19.
VyhlaskaCode VyhlaskaFromMethodId(int32_t methodId) {
    if (methodId > VYHLASKA_METHOD_ID_BASE && methodId <= VYHLASKA_METHOD_ID_BASE + VYHLASKA_LAST)
        return static_cast<VyhlaskaCode>(methodId - VYHLASKA_METHOD_ID_BASE);
    return VYHLASKA_NONE;
}

// The appraisal's own methodology wins; the second identifier counts only if the first is outside
// 129 to 144. 5 with 140 gives 12, but 141 with 140 gives 13.
VyhlaskaCode VyhlaskaFromReviewIds(int32_t methodId, int32_t submetodika) {
    const VyhlaskaCode own = VyhlaskaFromMethodId(methodId);
    return own != VYHLASKA_NONE ? own : VyhlaskaFromMethodId(submetodika);
}

TVXString VyhlaskaLegalBasisText(VyhlaskaCode code) {
    const uint8_t c = Low(code);
    // Code 0 is refused although the array has an entry for it, and the upper bound keeps 19 and a
    // masked 255 (127) from indexing past the end.
    if (c < 1 || c > VYHLASKA_LAST) return TVXString();
    return Utf8ToVX(DecreeLawTexts[c]);
}

// cp1250 bytes: í E D, ě E C, ř F 8, č E 8, é E 9, ý F D.
const SelItem ReportKindItems[] = {
    {0, "Kontroln\xED posudek", nullptr, SEL_NO_IMAGE},
    {1, "Posudek o cen\xEC", nullptr, SEL_NO_IMAGE},
    {2,
     "P\xF8"
     "epo\xE8"
     "et znaleck\xE9"
     "ho posudku",
     nullptr, SEL_NO_IMAGE},
    {3, "Znaleck\xFD posudek", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, 0},
};

// The index is the decree code, so a new sentence must go at the position of its code.
const char* const DecreeLawTexts[kDecreeLawTextCount] = {
    "znaleckého posudku",
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb.",
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb., ve znění vyhlášky č. 295/1995 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášky č. 127/1999 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb. a č. 173/2000 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb. a č. 338/2001 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb., č. 338/2001 Sb. a č. 325/2002 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva "
    "financí České republiky č. 540/2002 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva "
    "financí České republiky č. 540/2002 Sb. ve znění vyhlášky č. 452/2003 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb. a č. 640/2004 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb., č. 640/2004 Sb. a č. 617/2006 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb., č. 640/2004 Sb., č. 617/2006 Sb. a č. 76/2007 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb. ve znění "
    "vyhlášky č. 456/2008 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb. ve znění "
    "vyhlášek č. 456/2008 Sb. a č. 460/2009 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb., č. 296/2007 Sb. a č. 188/2011 Sb. a vyhlášky Ministerstva financí České republiky č. "
    "3/2008 "
    "Sb. ve znění vyhlášek č. 456/2008 Sb., č. 460/2009 Sb. a č. 364/2010 Sb.",
};
static_assert(std::size(DecreeLawTexts) == kDecreeLawTextCount);
