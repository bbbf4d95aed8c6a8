/*
 * Finds prices and values of farm land and growths by choosing a table from the decree and
 * scanning it for a code. Small selectors hold the decree boundaries of the BPEJ, fruit, vineyard
 * and ornamental tables, and the price functions, choice lists and missing-data texts share them;
 * OvocneMaxCena and the hop-garden functions make their own choice. Tables are constant arrays
 * read from the start to an end row, so the first row with a code decides. Nothing is kept between
 * calls, so the order of calls does not matter.
 */
#include "LandTables.h"

#include "DecreeAnnexTables.h"
#include "DecreeTableFiles.h"

#include <string>

using namespace DecreeTables;

const char* const BPEJ_NOT_FOUND = "BPEJ nenalezena.";

namespace {

uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// Rows of a fixed price (Kč/m²) that take no table look-up.
struct FixedPrice {
    uint32_t code;
    double price;
};

// Gives 0 when the code has no fixed price, which sends BpejUnitPrice on to the table. The decrees
// 456/2008 and 460/2009 return inside their own branch, so the 0.74 of codes 53939 and 53949 never
// applies to them.
double FixedBpejPrice(uint8_t d, uint32_t code) {
    static const FixedPrice from456[] = {{45111, 3.37}, {45113, 2.60}, {45141, 2.70}, {45151, 2.89},
                                         {45201, 4.23}, {45211, 3.44}, {71100, 8.60}};
    if (d == VYHLASKA_456_2008 || d == VYHLASKA_460_2009) {
        for (const auto& f : from456)
            if (f.code == code) return f.price;
        return 0;
    }
    if (d != VYHLASKA_3_2008 && d >= VYHLASKA_540_2002 && (code == 53939 || code == 53949)) return 0.74;
    return 0;
}

// The range 3/2008 to 460/2009 has to be tested first, because those decrees would also pass the
// later test for 338/2001. A decree after 460/2009 falls through and goes back to the table of
// 338/2001.
const TDecreeTable<BpejRow>& BpejTableOf(uint8_t d) {
    if (d >= VYHLASKA_3_2008 && d <= VYHLASKA_460_2009) return Bpej_13_15;
    return d >= VYHLASKA_338_2001 ? Bpej_6_12_16 : Bpej_1_5;
}
const BpejRow* BpejTable(uint8_t d) {
    return BpejTableOf(d).Rows;
}

// These selectors return the whole table and not only its rows, because GrowthMissingText hands
// the table's address to MissingTableText. The price functions take the rows through the short
// wrappers below, so both read the same table.
const TDecreeTable<TGrowthRow>& DrevinyTable(VyhlaskaCode decree) {
    return VyhlaskaAtLeast(decree, VYHLASKA_617_2006) ? OvocneDreviny_11 : OvocneDreviny_1_10;
}
const TDecreeTable<TGrowthRow>& SadyTable(VyhlaskaCode decree) {
    return VyhlaskaAtLeast(decree, VYHLASKA_617_2006) ? OvocneSady_11 : OvocneSady_1_10;
}
// The first boundary is 338/2001 here but 173/2000 for the ornamental plants below, so the two
// selectors cannot be merged.
const TDecreeTable<TGrowthRow>& VinniceTable(VyhlaskaCode decree) {
    if (VyhlaskaBefore(decree, VYHLASKA_338_2001)) return Vinnice_1_5;
    return VyhlaskaBefore(decree, VYHLASKA_617_2006) ? Vinnice_6_10 : Vinnice_11;
}
const TDecreeTable<TOkrasneRow>& OkrasneTable(VyhlaskaCode decree) {
    if (VyhlaskaBefore(decree, VYHLASKA_173_2000)) return Okrasne_1_4;
    return VyhlaskaBefore(decree, VYHLASKA_617_2006) ? Okrasne_5_10 : Okrasne_11;
}

const TGrowthRow* Stare() {
    return OvocneStare.Rows;
}
const TGrowthRow* Dreviny(VyhlaskaCode decree) {
    return DrevinyTable(decree).Rows;
}
const TGrowthRow* Sady(VyhlaskaCode decree) {
    return SadyTable(decree).Rows;
}
const TGrowthRow* Vinnice(VyhlaskaCode decree) {
    return VinniceTable(decree).Rows;
}
const TOkrasneRow* Okrasne(VyhlaskaCode decree) {
    return OkrasneTable(decree).Rows;
}

// Group headings stand in the tables as rows with these codes. Without this test a look-up of such
// a code would return a heading as if it were a kind.
bool IsGroupMark(int32_t code) {
    return code == SEL_GROUP_BEGIN || code == SEL_GROUP_END;
}

} // namespace

// Prices are stored in hundredths, so a row holding 337 gives 3.37. On a miss the price argument
// is left as it was, and code 0 is never found because it ends the table.
bool BpejPriceIn(const BpejRow* table, uint32_t code, double& price) {
    for (const BpejRow* r = table; r && r->Code != 0; ++r)
        if (r->Code == code) {
            price = r->Price * 0.01;
            return true;
        }
    return false;
}

uint32_t BpejCodeOf(VyhlaskaCode decree, uint32_t code) {
    const uint8_t d = Low(decree);
    return (d == VYHLASKA_295_1995 || d == VYHLASKA_279_1997) && code == 75202 ? 75201 : code;
}

// The code is translated first, so both the fixed prices and the table see the code that the
// decree reads. A fixed price wins over a table row.
const char* BpejUnitPrice(VyhlaskaCode decree, uint32_t code, double& price) {
    price = 0;
    const uint8_t d = Low(decree);
    code = BpejCodeOf(decree, code);
    const double fixed = FixedBpejPrice(d, code);
    // Separates the 0 that means no fixed price from the real ones, of which 0.74 is the smallest;
    // a fixed price of 0.1 or less would be ignored here.
    if (fixed > 0.1) {
        price = fixed;
        return nullptr;
    }
    if (BpejPriceIn(BpejTable(d), code, price)) return nullptr;
    price = 0;
    return BPEJ_NOT_FOUND;
}

TSelItems GrowthItems(const TGrowthRow* table) {
    std::vector<SelItem> rows;
    for (const TGrowthRow* r = table; r && r->Code != SEL_END; ++r)
        rows.push_back(SelItem{r->Code, r->Name, r->ShortName, SEL_NO_IMAGE});
    return TSelItems(rows);
}

TSelItems OvocneDrevinyItemsOld() {
    return GrowthItems(Stare());
}
TSelItems OvocneSadyItems(VyhlaskaCode decree) {
    return GrowthItems(Sady(decree));
}
TSelItems OvocneDrevinyItems(VyhlaskaCode decree) {
    return GrowthItems(Dreviny(decree));
}
TSelItems VinniceItems(VyhlaskaCode decree) {
    return GrowthItems(Vinnice(decree));
}

const TGrowthRow* GrowthRowOf(const TGrowthRow* table, int32_t code) {
    if (IsGroupMark(code)) return nullptr;
    for (const TGrowthRow* r = table; r && r->Code != SEL_END; ++r)
        if (r->Code == code) return r;
    return nullptr;
}

// With Years = 3, ages 0 and 1 read Values[0], age 3 reads Values[2] and age 4 gives Final. Years
// must not exceed the values stored in the row, since it is the only upper bound on the index.
uint32_t GrowthValueIn(const TGrowthRow* table, int32_t code, int32_t age) {
    const TGrowthRow* r = GrowthRowOf(table, code);
    if (!r) return 0;
    const int32_t year = age < 1 ? 1 : age; // a stand of age 0 is in its first year
    if (year > r->Years) return r->Final;
    return r->Values[year - 1];
}

// The highest value is taken to be the row's final one; the yearly values are not compared. Before
// 173/2000 the old fruit table is used, unlike in OvocneDrevinyCena, which has no such case.
uint32_t OvocneMaxCena(VyhlaskaCode decree, int32_t code) {
    const TGrowthRow* table = VyhlaskaAtLeast(decree, VYHLASKA_617_2006)   ? OvocneDreviny_11.Rows
                              : VyhlaskaAtLeast(decree, VYHLASKA_173_2000) ? OvocneDreviny_1_10.Rows
                                                                           : Stare();
    const TGrowthRow* r = GrowthRowOf(table, code);
    return r ? r->Final : 0;
}

uint32_t OvocneCenaOld(int32_t code, int32_t age) {
    return GrowthValueIn(Stare(), code, age);
}

uint32_t OvocneDrevinyCena(int32_t code, int32_t age, VyhlaskaCode decree) {
    return GrowthValueIn(Dreviny(decree), code, age);
}

// Works as GrowthValueIn does, but the values are hundredths of a coefficient: 45 gives 0.45. Past
// the row's years the result is the full 1.0 and Final is not read.
double OvocneSadyCenaIn(const TGrowthRow* table, int32_t code, int32_t age) {
    const TGrowthRow* r = GrowthRowOf(table, code);
    if (!r) return 0;
    const int32_t year = age < 1 ? 1 : age;
    if (year > r->Years) return 1.0;
    return r->Values[year - 1] * 0.01;
}

double OvocneSadyCena(int32_t code, int32_t age, VyhlaskaCode decree) {
    return OvocneSadyCenaIn(Sady(decree), code, age);
}

const char* VinniceNazev(int32_t code, VyhlaskaCode decree) {
    const TGrowthRow* r = GrowthRowOf(Vinnice(decree), code);
    return r ? r->Name : nullptr;
}

uint32_t VinniceCena(int32_t code, int32_t age, VyhlaskaCode decree) {
    return GrowthValueIn(Vinnice(decree), code, age);
}

// The list, the prices and the age offset of hop gardens change at the same two decrees, 173/2000
// and 617/2006. The three functions must keep the same boundaries, or a kind chosen from one list
// would be priced from the rows of another.
const SelItem* ChmelniceItems(VyhlaskaCode decree) {
    if (VyhlaskaBefore(decree, VYHLASKA_173_2000)) return Chmelnice_1_4.Rows;
    return VyhlaskaBefore(decree, VYHLASKA_617_2006) ? Chmelnice_5_10.Rows : Chmelnice_11.Rows;
}

const TNumberTable& ChmelniceCeny(VyhlaskaCode decree) {
    if (VyhlaskaBefore(decree, VYHLASKA_173_2000)) return ChmelniceCeny_1_4;
    return VyhlaskaBefore(decree, VYHLASKA_617_2006) ? ChmelniceCeny_5_10 : ChmelniceCeny_11;
}

int32_t ChmelniceVekOffset(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) return 20;
    return VyhlaskaAtLeast(decree, VYHLASKA_173_2000) ? 14 : 1;
}

TSelItems OkrasneItems(VyhlaskaCode decree) {
    std::vector<SelItem> rows;
    for (const TOkrasneRow* r = Okrasne(decree); r->Code != SEL_END; ++r)
        rows.push_back(SelItem{r->Code, r->Name, r->ShortName, SEL_NO_IMAGE});
    return TSelItems(rows);
}

// Older decrees have six age bands: age 12 gives 3 and age 31 gives 6. From 617/2006 the first
// five years stand alone and later bands widen.
uint32_t OkrasneValueIndex(int32_t age, VyhlaskaCode decree) {
    if (VyhlaskaBefore(decree, VYHLASKA_617_2006)) {
        static const int32_t upTo[] = {5, 10, 15, 20, 30};
        for (uint32_t i = 0; i < 5; ++i)
            if (age <= upTo[i]) return i + 1;
        return 6;
    }
    if (age <= 1) return 1;
    if (age <= 5) return static_cast<uint32_t>(age);
    if (age <= 10) return 6;
    if (age <= 20) return 7;
    if (age >= 141) return 14;
    // Bands of twenty years from age 21 to 140. Subtracting 1 keeps the upper bound in its band:
    // age 40 gives 7 + 39 / 20 = 8, age 41 gives 9 and age 140 gives 13.
    return 7 + static_cast<uint32_t>(age - 1) / 20;
}

uint32_t OkrasneCenaIn(const TOkrasneRow* table, int32_t code, int32_t age, VyhlaskaCode decree) {
    for (const TOkrasneRow* r = table; r && r->Code != SEL_END; ++r) {
        if (r->Code != code) continue;
        const uint32_t k = OkrasneValueIndex(age, decree);
        // Categories may list fewer values than there are age bands; an age beyond the list gives
        // 0 and does not repeat the last value.
        return k <= r->ValueCount ? r->Values[k - 1] : 0;
    }
    return 0;
}

uint32_t OkrasneCena(int32_t code, int32_t age, VyhlaskaCode decree) {
    return OkrasneCenaIn(Okrasne(decree), code, age, decree);
}

const TDecreeTable<TOkrasnyDruhRow>& OkrasneDruhy(VyhlaskaCode decree) {
    return VyhlaskaBefore(decree, VYHLASKA_617_2006) ? OkrasneDruhy_1_10 : OkrasneDruhy_11;
}

// Translates only when form and category stand on different sides: form 1 with category 2 or more
// reads column 0 and answers from column 1, form 2 or more with category 1 does the reverse. Other
// combinations, and codes missing from the pairs, return the code unchanged.
int32_t PorostyRecodeIn(const TNumberTable& pairs, int32_t form, int32_t category, int32_t code) {
    int from = -1;
    if (form == 1 && category >= 2)
        from = 0; // old code to new
    else if (form >= 2 && category == 1)
        from = 1; // new code to old
    if (from < 0 || pairs.Width < 2) return code;
    for (uint32_t row = 0; row < pairs.Rows; ++row)
        if (int64_t(pairs.At(row, from)) == code) return static_cast<int32_t>(pairs.At(row, 1 - from));
    return code;
}

int32_t PorostyRecodeA(int32_t form, int32_t category, int32_t code) {
    return PorostyRecodeIn(PorostyPrevodA, form, category, code);
}

int32_t PorostyRecodeB(int32_t form, int32_t category, int32_t code) {
    return PorostyRecodeIn(PorostyPrevodB, form, category, code);
}

int32_t PorostyRecodeCIn(const TNumberTable& triples, int32_t from, int32_t to, int32_t code) {
    // The first generation shares its numbering with the third and fourth.
    const auto column = [](int32_t index) { return index == 1 ? 0 : index <= 3 ? 1 : 2; };
    if (triples.Width < 3) return code;
    for (uint32_t row = 0; row < triples.Rows; ++row)
        if (int64_t(triples.At(row, column(from))) == code)
            return static_cast<int32_t>(triples.At(row, column(to)));
    return code;
}

int32_t PorostyRecodeC(int32_t from, int32_t to, int32_t code) {
    return PorostyRecodeCIn(PorostyPrevodC, from, to, code);
}

// Repeats the price look-up and drops the price, so the check and the valuation agree on what is
// missing. A code with a fixed price gives no text even when the table lacks it.
TVXString BpejMissingText(VyhlaskaCode decree, uint32_t code) {
    double price = 0;
    if (!BpejUnitPrice(decree, code, price)) return TVXString();
    return MissingTableText(&BpejTableOf(Low(decree)), "cen BPEJ", decree);
}

TVXString GrowthMissingText(const char* list, int32_t code, VyhlaskaCode decree) {
    const std::string l = list ? list : "";
    const auto growth = [&](const TDecreeTable<TGrowthRow>& t, const char* what) {
        const TGrowthRow* r = GrowthRowOf(t.Rows, code);
        // A row that exists but has neither yearly values nor a final one counts as missing, just
        // like an absent row.
        return r && (r->ValueCount || r->Final) ? TVXString() : MissingTableText(&t, what, decree);
    };
    if (l == "Vinice") return growth(VinniceTable(decree), "cen vinic");
    if (l == "Ovocne")
        return growth(VyhlaskaAtLeast(decree, VYHLASKA_173_2000) ? SadyTable(decree) : OvocneStare,
                      "cen ovocných dřevin");
    if (l == "Ovocne2") return growth(DrevinyTable(decree), "cen ovocných dřevin");
    if (l == "Okrasne") {
        const TDecreeTable<TOkrasneRow>& t = OkrasneTable(decree);
        for (const TOkrasneRow* r = t.Rows; r->Code != SEL_END; ++r)
            if (r->Code == code && r->ValueCount) return TVXString();
        return MissingTableText(&t, "cen okrasných rostlin", decree);
    }
    if (l == "Chmelnice") {
        const TNumberTable& t = ChmelniceCeny(decree);
        // Each kind takes a block of as many rows as the age offset, and the whole block must be
        // there. With offset 20, code 2 needs (2 + 1) * 20 = 60 rows. The 64-bit sum keeps a large
        // code from overflowing.
        const int64_t last = (int64_t(code) + 1) * ChmelniceVekOffset(decree);
        return code >= 0 && last <= int64_t(t.Rows) ? TVXString()
                                                    : MissingTableText(&t, "cen chmelnic", decree);
    }
    return TVXString();
}
