/*
 * Picks the constant land tables that apply to a price decree and looks up rows in them. The
 * selectors mostly reduce the decree code to its low 7 bits and switch on it; the forest sheet
 * compares decrees by age instead. The groups of decrees differ from family to family, so a new
 * decree has to be placed in each selector separately. The returned tables are static data that
 * the caller must not free, and their ends are marked by a closing row, not by a count.
 */
#include "PozemkyTables.h"

#include "PozemkyData.h"

#include <vector>

namespace {

// Drops the top bit, so codes 10 and 138 select the same tables.
uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

} // namespace

// Code 0 and codes above 13 also reach the default and get the newest table, so a decree added
// without its own case is treated like 13 without any sign of it.
const SelItem* Stav1TypItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return Stav1Typ_1_2.Rows;
    case 3:
        return Stav1Typ_3.Rows;
    case 4:
        return Stav1Typ_4.Rows;
    case 5:
    case 6:
    case 7:
        return Stav1Typ_5_7.Rows;
    case 8:
    case 9:
        return Stav1Typ_8_9.Rows;
    case 10:
        return Stav1Typ_10.Rows;
    case 11:
    case 12:
        return Stav1Typ_11_12.Rows;
    default:
        return Stav1Typ_13.Rows;
    }
}

// Here the default is null: codes 11 and above, and 0, have no list II. Callers must be ready for
// that, unlike with the other type tables.
const SelItem* Stav2TypItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return Stav2Typ_1_2.Rows;
    case 3:
        return Stav2Typ_3.Rows;
    case 4:
        return Stav2Typ_4.Rows;
    case 5:
    case 6:
    case 7:
        return Stav2Typ_5_7.Rows;
    case 8:
    case 9:
        return Stav2Typ_8_9.Rows;
    case 10:
        return Stav2Typ_10.Rows;
    default:
        return nullptr;
    }
}

// Codes 3 to 7 share one table here, while the first two lists split them into three groups.
const SelItem* Stav3TypItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return Stav3Typ_1_2.Rows;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return Stav3Typ_3_7.Rows;
    case 8:
    case 9:
        return Stav3Typ_8_9.Rows;
    case 10:
        return Stav3Typ_10.Rows;
    case 11:
    case 12:
        return Stav3Typ_11_12.Rows;
    default:
        return Stav3Typ_13.Rows;
    }
}

const SelItem* JineTypItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return JineTyp_1_2.Rows;
    case 3:
        return JineTyp_3.Rows;
    case 4:
        return JineTyp_4.Rows;
    case 5:
    case 6:
    case 7:
        return JineTyp_5_7.Rows;
    case 8:
    case 9:
    case 10:
        return JineTyp_8_10.Rows;
    case 11:
    case 12:
        return JineTyp_11_12.Rows;
    default:
        return JineTyp_13.Rows;
    }
}

// Code 5 has a table of its own, and a single table then covers 8 to 12.
const SelItem* VodniTypItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return VodniTyp_1_2.Rows;
    case 3:
    case 4:
        return VodniTyp_3_4.Rows;
    case 5:
        return VodniTyp_5.Rows;
    case 6:
    case 7:
        return VodniTyp_6_7.Rows;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return VodniTyp_8_12.Rows;
    default:
        return VodniTyp_13.Rows;
    }
}

// Both a kind without a row and a row without a short text end as an empty string, so no string is
// built from a null pointer.
TVXString TypShortText(const SelItem* table, int32_t kind) {
    const SelItem* row = FindSelItem(kind, table);
    return row && row->shortText ? TVXString(row->shortText) : TVXString();
}

// The grouping is not that of the type table of the same list: 3 and 4 are joined here, and 5
// stands apart from 6 and 7.
const TLandDeductionRow* Stav1SrazkyRows(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return Stav1Srazky_1_2.Rows;
    case 3:
    case 4:
        return Stav1Srazky_3_4.Rows;
    case 5:
        return Stav1Srazky_5.Rows;
    case 6:
    case 7:
        return Stav1Srazky_6_7.Rows;
    case 8:
    case 9:
        return Stav1Srazky_8_9.Rows;
    case 10:
        return Stav1Srazky_10.Rows;
    case 11:
    case 12:
        return Stav1Srazky_11_12.Rows;
    default:
        return Stav1Srazky_13.Rows;
    }
}

// Never null: codes 11 and above, and 0, get the rows of code 10, although Stav2TypItems has no
// table for them.
const TLandDeductionRow* Stav2SrazkyRows(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
        return Stav2Srazky_1.Rows;
    case 2:
    case 3:
    case 4:
    case 5:
        return Stav2Srazky_2_5.Rows;
    case 6:
    case 7:
        return Stav2Srazky_6_7.Rows;
    case 8:
    case 9:
        return Stav2Srazky_8_9.Rows;
    default:
        return Stav2Srazky_10.Rows;
    }
}

const TLandDeductionRow* Stav3SrazkyRows() {
    return PozemkyData::Stav3Srazky_13.Rows;
}

const TLandDeductionRow* ZemVzdalenostRows() {
    return PozemkyData::ZemVzdalenost.Rows;
}

const TLandDeductionRow* ZemSrazkyRows() {
    return PozemkyData::ZemSrazky.Rows;
}

// The end mark is tested before the index, so searching for 65535 gives null instead of the
// closing row. Null rows also give null, and the first of several equal indexes wins.
const TLandDeductionRow* FindLandDeduction(const TLandDeductionRow* rows, uint16_t index) {
    for (const TLandDeductionRow* r = rows; r && r->Index != 65535; ++r)
        if (r->Index == index) return r;
    return nullptr;
}

// Codes 1 to 4 share one sheet here, although their deduction rows in Stav1SrazkyRows are split
// between 1 to 2 and 3 to 4.
const TUpravyItem* GetStavPozemkySrazkyDef(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
    case 3:
    case 4:
        return Stav1Upravy_1_4.Rows;
    case 5:
        return Stav1Upravy_5.Rows;
    case 6:
    case 7:
        return Stav1Upravy_6_7.Rows;
    case 8:
    case 9:
        return Stav1Upravy_8_9.Rows;
    case 10:
        return Stav1Upravy_10.Rows;
    case 11:
    case 12:
        return Stav1Upravy_11_12.Rows;
    default:
        return Stav1Upravy_13.Rows;
    }
}

// The tests must run from the newest decree to the oldest, because a newer decree also passes the
// older thresholds. A code that names no decree follows the answer of VyhlaskaAtLeast, not the
// default of a switch.
const TUpravyItem* GetLesSrazkyDef(VyhlaskaCode decree) {
    using namespace PozemkyData;
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return LesUpravy_13.Rows;
    if (VyhlaskaAtLeast(decree, VYHLASKA_540_2002)) return LesUpravy_8_12.Rows;
    if (VyhlaskaAtLeast(decree, VYHLASKA_173_2000)) return LesUpravy_5_7.Rows;
    return LesUpravy_1_4.Rows;
}

const SelItem* GetDruhMinCenaItems() {
    // The choice offers the captions only; the prices stay with the data rows.
    static const std::vector<SelItem> items = [] {
        std::vector<SelItem> v;
        for (const TMinPriceRow* r = PozemkyData::DruhMinCena.Rows; r->Code != SEL_END; ++r)
            v.push_back({r->Code, r->Caption, nullptr, 0});
        // Users of the choice table find its end by this row, so it has to stay last.
        v.push_back({SEL_END, nullptr, nullptr, 0});
        return v;
    }();
    // The vector is built on the first call and never changed afterwards, so the pointer stays
    // valid for later callers.
    return items.data();
}

// Reads the data rows directly, because the choice table above carries no prices. A price of 0
// therefore means that the kind has no row.
uint16_t DruhMinCena(uint8_t kind) {
    for (const TMinPriceRow* r = PozemkyData::DruhMinCena.Rows; r->Code != SEL_END; ++r)
        if (r->Code == kind) return r->Price;
    return 0;
}
