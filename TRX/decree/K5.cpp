/*
 * Finds the K5 class of a municipality and the coefficient that class allows. Two list tests scan
 * the cadastral codes of the table picked by the decree's low 7 bits; GetK5Category combines them
 * with the lexicon's region, district and statute codes. The class number then drives the range
 * and the clamping of a typed coefficient. GetKoeficientK5 stands apart: it reads the coefficient
 * already stored in the review or its part.
 */
#include "K5.h"

#include "DecreeAnnexTables.h"
#include "ILexikon.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "VXDataObject.h"

#include <cmath>

namespace {

// Scans up to the row with code 0xFFFFFFFF, which each list must end with; that code itself is
// never found.
bool Listed(const CodeRow* list, uint32_t code) {
    for (const CodeRow* r = list; r->Code != 0xFFFFFFFFu; ++r)
        if (r->Code == code) return true;
    return false;
}

} // namespace

bool K5InList1(uint32_t kodKU, VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (decree & 0x7F) {
    case 1:
    case 2:
        return Listed(K5Trida1_1_2.Rows, kodKU);
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return Listed(K5Trida1_3_7.Rows, kodKU);
    case 8:
        return Listed(K5Trida1_8.Rows, kodKU);
    case 9:
        return Listed(K5Trida1_9.Rows, kodKU);
    default:
        return Listed(K5Trida1_10.Rows, kodKU);
    }
}

// Decrees 8 and 9 share one list here, while class 1 has a list for each.
bool K5InList2(uint32_t kodKU, VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (decree & 0x7F) {
    case 1:
    case 2:
        return Listed(K5Trida2_1_2.Rows, kodKU);
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return Listed(K5Trida2_3_7.Rows, kodKU);
    case 8:
    case 9:
        return Listed(K5Trida2_8.Rows, kodKU);
    default:
        return Listed(K5Trida2_10.Rows, kodKU);
    }
}

uint8_t GetK5Category(ILexikon* lexicon, VyhlaskaCode decree) {
    if (!lexicon) return 4;
    uint8_t kraj = 0, okres = 0;
    char statut = 0;
    uint32_t ku = 0;
    lexicon->get_KodKraje(&kraj);
    lexicon->get_KodOkresu(&okres);
    lexicon->get_Statut(&statut);
    lexicon->get_KodKU(&ku);
    // The tests run from class 0 downwards and the first hit wins, so a place with statute 2 that
    // stands in list 1 gets class 1, not 3.
    if (kraj == 11 || (kraj == 62 && okres == 2) || (kraj == 81 && okres == 6)) return 0;
    if (statut == 4 || K5InList1(ku, decree)) return 1;
    if (statut == 3 || K5InList2(ku, decree)) return 2;
    return statut == 2 ? 3 : 4;
}

const SelItem* GetK5Items(VyhlaskaCode decree) {
    using namespace DecreeTables;
    const uint8_t d = decree & 0x7F;
    if (d == 1 || d == 2) return K5Items_1_2.Rows;
    if (d >= 3 && d <= 7) return K5Items_3_7.Rows;
    return K5Items_8.Rows;
}

bool K5CoefficientRange(uint8_t k5, double& min, double& max) {
    if (k5 == 0) {
        min = 1.2;
        max = 1.2501;
        return true;
    }
    if (k5 == 1) {
        min = 1.1;
        max = 1.1501;
        return true;
    }
    return false;
}

double K5CoefficientForClass(uint8_t k5, double current) {
    double min = 0.0, max = 0.0;
    if (K5CoefficientRange(k5, min, max)) {
        // NaN fails both comparisons, so without its own test it would be returned unchanged. For
        // class 0, 1.1 gives 1.2, 1.23 stays and 1.3 gives 1.25.
        if (std::isnan(current) || current < min) return min;
        // The upper bound lets a typed 1.25 or 1.15 through; above it the class's own maximum.
        return current > max ? (k5 == 0 ? 1.25 : 1.15) : current;
    }
    switch (k5) {
    case 2:
        return 1.05;
    case 3:
        return 1.0;
    case 4:
        return 0.85;
    default:
        return current;
    }
}

double GetKoeficientK5(TVXMethod* method) {
    TVXReview* review = method ? method->Review : nullptr;
    if (!review && method && method->Object) review = method->Object->Review;
    if (!review) return 1.0;
    // Kind 2 keeps K5 in the part that the object's "Part index" points to; a missing object,
    // index or part gives 1.0.
    if (review->ReviewData.GetByte("Druh casti") != 2) return review->ReviewData.GetDouble("Koeficient K5");
    const uint32_t index = method->Object ? method->Object->Data.GetDword("Part index") : NaN_Dword;
    TVXPart* part = is_NaN(index) ? nullptr : review->FindPart(index);
    return part ? part->Data.GetDouble("Koeficient K5") : 1.0;
}

int32_t GetK5Priloha(VyhlaskaCode decree) {
    return VyhlaskaAtLeast(decree, VYHLASKA_3_2008) ? 14 : 13;
}
