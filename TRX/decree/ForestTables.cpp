/*
 * Looks up forest species, stand values, stocking figures, small-forest prices and deduction
 * sheets in constant tables chosen by decree. Most look-ups come in two layers: one picks the
 * table or row for the decree, the other computes on whatever table or row it is given. Stand
 * values start from a species group, whose row holds age points and values by column, and are
 * interpolated between those points. Table figures are integers, scaled by 0.01 or 0.001 on the
 * way out where they stand for fractions.
 */
#include "ForestTables.h"

#include "DecreeAnnexTables.h"

#include <algorithm>
#include <vector>

using namespace DecreeTables;

namespace {

uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// Relies on the decree constants rising in order of issue. Decree 0 falls into the first table,
// and values past VYHLASKA_127_1999 take the last.
const TLesniPorostRow* PorostTable(uint8_t d) {
    if (d <= VYHLASKA_178_1994) return LesniPorost_1.Rows;
    if (d <= VYHLASKA_279_1997) return LesniPorost_2_3.Rows;
    return d == VYHLASKA_127_1999 ? LesniPorost_4.Rows : LesniPorost_5.Rows;
}

// Points count from 0 but columns from 1: with 5 columns, point 2, column 3 is value 2 * 5 + 2 =
// 12. Nothing is checked here, so callers clamp the column first.
double V(const TLesniPorostRow* row, int32_t point, int32_t column) {
    return row->Values[static_cast<size_t>(point) * row->Columns + static_cast<size_t>(column - 1)];
}

// The straight line through two age points at an age, in hundredths.
double Line(const TLesniPorostRow* row, int32_t lo, int32_t hi, int32_t age, int32_t column) {
    // The age may lie outside the two points, which extends the line. With 2000 at age 10 and 3000
    // at age 20, age 25 gives 2000 + 15 * 1000 / 10 = 3500. The two ages must differ.
    return V(row, lo, column) + (age - row->Ages[lo]) * (V(row, hi, column) - V(row, lo, column)) /
                                    (row->Ages[hi] - row->Ages[lo]);
}

} // namespace

// Built on the first call and kept unchanged afterwards, so the pointer stays valid. The pointer
// carries no length, so the row at index Count, which the species look-up leaves out, is copied as
// well.
const SelItem* LesniDreviny() {
    static const std::vector<SelItem> items = [] {
        std::vector<SelItem> out;
        for (uint32_t i = 0; i <= LesniDrevinyTab.Count; ++i) {
            const TLesniDrevinaRow& r = LesniDrevinyTab.Rows[i];
            out.push_back(SelItem{r.Code, r.Name, r.ShortName, SEL_NO_IMAGE});
        }
        return out;
    }();
    return items.data();
}

uint8_t LesniDrevinaSkupina(int32_t species) {
    // Group marks sit in the species table as rows, so they are turned away before the search can
    // match them.
    if (species == SEL_GROUP_BEGIN || species == SEL_GROUP_END) return LESNI_SKUPINA_NONE;
    for (uint32_t i = 0; i < LesniDrevinyTab.Count; ++i)
        if (LesniDrevinyTab.Rows[i].Code == species) return LesniDrevinyTab.Rows[i].Group;
    return LESNI_SKUPINA_NONE;
}

// LESNI_SKUPINA_NONE ends the table, so asking for that group gives null, as does a null table.
const TLesniPorostRow* LesniPorostRowIn(const TLesniPorostRow* table, uint8_t group) {
    for (const TLesniPorostRow* r = table; r && r->Group != LESNI_SKUPINA_NONE; ++r)
        if (r->Group == group) return r;
    return nullptr;
}

const TLesniPorostRow* LesniPorostRow(VyhlaskaCode decree, uint8_t group) {
    return LesniPorostRowIn(PorostTable(Low(decree)), group);
}

// This is the row's number of value columns, the upper limit to which the price functions clamp
// their column.
uint8_t LesniPorostByte(VyhlaskaCode decree, uint8_t group) {
    const TLesniPorostRow* r = LesniPorostRow(decree, group);
    return r ? r->Columns : 0;
}

// Needs at least one age point and ages in rising order. Below the first point and above the last,
// the oldest decree extends the nearest line, which takes two points; with one point, or under
// later decrees, the end value is held.
double LesniPorostCenaOf(const TLesniPorostRow* row, int32_t age, int32_t column, VyhlaskaCode decree) {
    if (!row) return 0;
    const int32_t m = row->Points;
    const int32_t c = std::clamp<int32_t>(column, 1, row->Columns);
    const bool oldest = Low(decree) <= VYHLASKA_178_1994;
    if (age < row->Ages[0]) {
        if (oldest && m >= 2) return 0.01 * Line(row, 0, 1, age, c);
        return 0.01 * V(row, 0, c);
    }
    if (age > row->Ages[m - 1]) {
        if (oldest && m >= 2) return 0.01 * Line(row, m - 2, m - 1, age, c);
        return 0.01 * V(row, m - 1, c);
    }
    // No bound is needed, since ages above the last point have already returned. Ages below the
    // first have too, so a non-exact hit leaves hi at 1 or more and hi - 1 is valid. With points
    // 10, 20, 30, age 25 stops at hi = 2 and uses points 1 and 2.
    int32_t hi = 0;
    while (row->Ages[hi] < age)
        ++hi;
    if (row->Ages[hi] == age) return 0.01 * V(row, hi, c);
    return 0.01 * Line(row, hi - 1, hi, age, c);
}

double LesniPorostCena(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t column) {
    return LesniPorostCenaOf(LesniPorostRow(decree, group), age, column, decree);
}

double LesniPorostHodnotaOf(const TLesniPorostRow* row, int32_t index) {
    if (!row) return 0;
    return row->Further[std::clamp(index, 1, 5) - 1] * 0.01;
}

double LesniPorostHodnota(VyhlaskaCode decree, uint8_t group, int32_t index) {
    return LesniPorostHodnotaOf(LesniPorostRow(decree, group), index);
}

double LesniPorostCena2Of(const TLesniPorostRow* row, int32_t age, int32_t column, int32_t limit,
                          double& value) {
    // Set before the null check so that the caller gets a defined value on every path.
    value = 1.0;
    if (!row) return 0;
    const int32_t m = row->Points;
    int32_t p = 0;
    // Stops at the first age point not below the limit, or at the last point. With points 20, 40,
    // 60, a limit of 50 gives p = 2 and limit age 50, while a limit of 70 gives p = 2 and limit
    // age 60.
    while (p < m - 1 && limit > row->Ages[p])
        ++p;
    // The limit never lies above the point's own age, so the out value keeps its 1.0.
    const int32_t limitAge = std::min<int32_t>(limit, row->Ages[p]);
    if (age >= limitAge) return 1.0;
    if (row->MatrixCount == 0) return 1.0;
    const int32_t c = std::clamp<int32_t>(column, 1, row->Columns);
    // Three matrices, one per age point; classes beyond those held take the last.
    const size_t cls = size_t(std::min<int32_t>(LesniVekTrida(age), row->Classes - 1));
    // Skips whole matrices of Classes * Columns cells; points past the third share the third
    // matrix. With 10 classes and 9 columns, p = 2 starts at 180, and age 30, class 3, column 1
    // reads cell 180 + 27 = 207.
    const size_t matrix = size_t(std::min(p, 2)) * row->Classes * row->Columns;
    return 0.001 * row->Matrices[matrix + cls * row->Columns + size_t(c - 1)];
}

double LesniPorostCena2(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t column, int32_t limit,
                        double& value) {
    return LesniPorostCena2Of(LesniPorostRow(decree, group), age, column, limit, value);
}

uint32_t LesniZakmeneniIn(const TNumberTable& table, int32_t age, int32_t bound, int32_t species) {
    // Species 25 is sent to group 13 whatever group its own row names.
    const uint32_t group = species == 25 ? 13u : LesniDrevinaSkupina(species);
    // One value per two years from age 10 to 40: ages 10 and 11 give 0, 12 gives 1, and 40 or more
    // gives 15.
    const int32_t index = std::max(0, (std::min(age, 40) - 10) / 2);
    for (uint32_t row = 0; row < table.Rows; ++row) {
        if (table.At(row, 0) != group) continue;
        const uint32_t b = table.At(row, 1);
        // Rows of a group must rise by bound, with 255 meaning no bound. The comparison is strict:
        // with rows 5, 10, 255, a bound of 5 takes the row of 10. Widening to int64_t keeps a
        // negative bound from turning into a large unsigned number.
        if (b == 255 || int64_t(b) > bound) return table.At(row, 2 + index);
    }
    return 0;
}

uint32_t LesniZakmeneniRow(VyhlaskaCode decree, int32_t age, int32_t bound, int32_t species) {
    return LesniZakmeneniIn(VyhlaskaAtLeast(decree, VYHLASKA_173_2000) ? LesniZakmeneni_5
                                                                       : LesniZakmeneni_1_4,
                            age, bound, species);
}

uint32_t MaleLesniRow(VyhlaskaCode decree, int32_t category, int32_t column) {
    const TNumberTable& t = VyhlaskaBefore(decree, VYHLASKA_295_1995) ? MaleLesniTrida_1 : MaleLesniTrida_2;
    // Column 0 holds the category key, so it is not given out as a value.
    if (column < 1) return 0;
    for (uint32_t row = 0; row < t.Rows; ++row)
        if (int64_t(t.At(row, 0)) == category) return t.At(row, column);
    return 0;
}

double MaleLesniHodnota(VyhlaskaCode decree, int32_t category) {
    const TNumberTable& t =
        VyhlaskaBefore(decree, VYHLASKA_127_1999) ? MaleLesniHodnota_1_3 : MaleLesniHodnota_4;
    for (uint32_t row = 0; row < t.Rows; ++row)
        if (int64_t(t.At(row, 0)) == category) return t.At(row, 1) * 0.01;
    return 0;
}

double MaleLesniCenaIn(const TNumberTable& table, int32_t kind, int32_t age, int32_t column) {
    if (column < 1) return 0;
    const int32_t c = std::min(column, 9);
    // Ten-year bands: ages up to 10 give row 0, 11 gives row 1. Kinds below 5 stop at row 11,
    // reached at age 111, the others at row 15, reached at 151.
    const int32_t row = std::min(age < 1 ? 0 : (age - 1) / 10, kind < 5 ? 11 : 15);
    return table.At(row, c - 1) * 0.01;
}

double MaleLesniCena(VyhlaskaCode decree, int32_t kind, int32_t age, int32_t column) {
    const bool before = VyhlaskaBefore(decree, VYHLASKA_127_1999);
    // The split at kind 5 must match the row cap in MaleLesniCenaIn, as the two groups of kinds
    // use different tables.
    const TNumberTable& t = kind < 5 ? (before ? MaleLesniCena_1_3 : MaleLesniCena_4)
                                     : (before ? MaleLesniCenaDruh5_1_3 : MaleLesniCenaDruh5_4);
    return MaleLesniCenaIn(t, kind, age, column);
}

// A column above 9 gives 0 here, whereas MaleLesniCenaIn takes the ninth. Species codes above 77
// share the entry of 77.
double PorostyCenaIn(const TNumberTable& map, const TNumberTable& prices, int32_t species, int32_t age,
                     int32_t column) {
    if (column < 1 || column > 9) return 0;
    const int32_t k = std::min(species, 77);
    for (uint32_t row = 0; row < map.Rows; ++row) {
        if (int64_t(map.At(row, 0)) != k) continue;
        const int32_t a = std::min<int32_t>(age, static_cast<int32_t>(map.At(row, 2)));
        // Twenty-year bands counted from the species' first price row. With first row 10 and
        // largest age 40, age 45 is cut to 40 and gives 10 + 39 / 20 = 11.
        const int64_t priceRow = int64_t(map.At(row, 1)) + (a < 1 ? 0 : (a - 1) / 20);
        return prices.At(priceRow, column - 1) * 0.01;
    }
    return 0;
}

double PorostyCenaTab(VyhlaskaCode, int32_t species, int32_t age, int32_t column) {
    return PorostyCenaIn(PorostyCenaMapa, PorostyCeny, species, age, column);
}

const TUpravyItem* LesniParagrafTexts(VyhlaskaCode decree) {
    switch (Low(decree)) {
    case 0:
    case VYHLASKA_178_1994:
        return LesniSrazky_1.Rows;
    case VYHLASKA_295_1995:
        return LesniSrazky_2.Rows;
    case VYHLASKA_279_1997:
        return LesniSrazky_3.Rows;
    case VYHLASKA_127_1999:
        return LesniSrazky_4.Rows;
    default:
        return VyhlaskaBefore(decree, VYHLASKA_3_2008) ? LesniSrazky_5_12.Rows : LesniSrazky_13.Rows;
    }
}

// The first ten years are split in two: ages to 5 give 0, 6 to 10 give 1, 11 to 20 give 2, 21 to
// 30 give 3. LesniPorostCena2Of uses the result as a matrix row, so the numbering has to stay from
// 0 without gaps.
int32_t LesniVekTrida(int32_t age) {
    if (age < 6) return 0;
    if (age < 11) return 1;
    return (age - 1) / 10 + 1;
}
