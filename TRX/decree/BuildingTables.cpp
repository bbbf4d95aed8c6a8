/*
 * Selects the tables for buildings and halls that belong to a decree: purposes, constructions,
 * shares, descriptions and base prices. The decree picks a table by its low seven bits or by a
 * comparison with a named decree, and a purpose, code or index then picks the row. Lookups that
 * find nothing do not raise errors but fall back to the first share row, a price of 0 or a status
 * number, so callers have to know which fallback applies.
 */
#include "BuildingTables.h"

#include "DecreeAnnexTables.h"

namespace {

// Drops the top bit so that the range tests below see the bare decree number.
uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// The later decree must be tested first: one from 617/2006 on also passes the 540/2002 test and
// would otherwise get the table of the middle range.
const TShareTable& BudovaShares(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) return DecreeTables::BudovaPodily_11;
    if (VyhlaskaAtLeast(decree, VYHLASKA_540_2002)) return DecreeTables::BudovaPodily_8_10;
    return DecreeTables::BudovaPodily_1_7;
}

const TShareTable& HalaShares(VyhlaskaCode decree) {
    return VyhlaskaAtLeast(decree, VYHLASKA_540_2002) ? DecreeTables::HalaPodily_8
                                                      : DecreeTables::HalaPodily_1_7;
}

// Without an Order list the purpose is itself the row number. With one, its place in the list is
// the row: for an order of 4, 7, 9 purpose 7 gives 1. An unknown purpose gives 0, which cannot be
// told apart from a real match on the first row.
int32_t PositionOf(const TShareTable& table, int32_t purpose) {
    if (!table.Order) return purpose >= 0 && static_cast<uint32_t>(purpose) < table.Rows ? purpose : 0;
    for (uint32_t i = 0; i < table.OrderCount; ++i)
        if (table.Order[i] == purpose) return static_cast<int32_t>(i);
    return 0;
}

// Returns 0 when a description was appended, 1 when the decree has no table and 2 when AppendPopis
// reports failure. The element index counts from 0 while the description rows are asked for from
// 1, hence the + 1.
int32_t Popis(TVXString& out, const PopisRow* rows, uint32_t mask, int32_t elementIndex) {
    if (!rows) return 1;
    return AppendPopis(out, rows, elementIndex + 1, mask, true) ? 0 : 2;
}

} // namespace

// The grouped list is offered only for decree numbers outside 1 to 10; for those inside, the flag
// has no effect.
const SelItem* BudovaUcelItems(VyhlaskaCode decree, bool grouped) {
    const uint8_t d = Low(decree);
    if (d == 1 || d == 2) return DecreeTables::BudovaUcel_1_2.Rows;
    if (d >= 3 && d <= 7) return DecreeTables::BudovaUcel_3_7.Rows;
    if (d >= 8 && d <= 10) return DecreeTables::BudovaUcel_8.Rows;
    return grouped ? DecreeTables::BudovaUcelSkupiny.Rows : DecreeTables::BudovaUcel_8.Rows;
}

const SelItem* HalaUcelItems(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    return d == 1 || d == 2 ? DecreeTables::HalaUcel_1_2.Rows : DecreeTables::HalaUcel_3.Rows;
}

const SelItem* HalaStenyItems() {
    return DecreeTables::HalaSteny.Rows;
}

// One construction list serves all decrees, so the parameter is ignored; what changes with the
// decree is the shares and the descriptions.
const ElementRow* BudovaKonstrukce(VyhlaskaCode) {
    return DecreeTables::BudovaKonstrukce.Rows;
}
const ElementRow* HalaKonstrukce(VyhlaskaCode) {
    return DecreeTables::HalaKonstrukce.Rows;
}
TSelItems BudovaKonstrukceItems(VyhlaskaCode decree) {
    return MakeElementItems(BudovaKonstrukce(decree));
}
TSelItems HalaKonstrukceItems(VyhlaskaCode decree) {
    return MakeElementItems(HalaKonstrukce(decree));
}

const TShareTable& BudovaPodilyTable(VyhlaskaCode decree) {
    return BudovaShares(decree);
}
const TShareTable& HalaPodilyTable(VyhlaskaCode decree) {
    return HalaShares(decree);
}

int32_t BudovaPodilyIndex(VyhlaskaCode decree, int32_t purpose) {
    return PositionOf(BudovaShares(decree), purpose);
}
// Goes through the same index as BudovaPodilyIndex, so an unknown purpose yields the first row's
// shares and not a failure.
const uint16_t* BudovaPodilyRow(VyhlaskaCode decree, int32_t purpose) {
    return ShareRow(BudovaShares(decree), BudovaPodilyIndex(decree, purpose));
}
int32_t HalaPodilyIndex(VyhlaskaCode decree, int32_t purpose) {
    return PositionOf(HalaShares(decree), purpose);
}
const uint16_t* HalaPodilyRow(VyhlaskaCode decree, int32_t purpose) {
    return ShareRow(HalaShares(decree), HalaPodilyIndex(decree, purpose));
}

int32_t BudovaKonstrukcePopis(TVXString& out, VyhlaskaCode decree, uint32_t purposeMask,
                              int32_t elementIndex) {
    const uint8_t d = Low(decree);
    // Stays null for decree 0 and for those from 14 up, which makes the result 1 and leaves out
    // unchanged.
    const PopisRow* rows = nullptr;
    if (d == 1)
        rows = DecreeTables::BudovaPopis_1.Rows;
    else if (d >= 2 && d <= 7)
        rows = DecreeTables::BudovaPopis_2_7.Rows;
    else if (d >= 8 && d <= 13)
        rows = DecreeTables::BudovaPopis_8_13.Rows;
    return Popis(out, rows, purposeMask, elementIndex);
}

int32_t HalaKonstrukcePopis(TVXString& out, VyhlaskaCode decree, uint32_t purposeMask, int32_t elementIndex) {
    const uint8_t d = Low(decree);
    // The limits differ from those of the purposes: only decree 1 has its own hall descriptions,
    // and above 13 there are none.
    const PopisRow* rows = nullptr;
    if (d == 1)
        rows = DecreeTables::HalaPopis_1.Rows;
    else if (d >= 2 && d <= 13)
        rows = DecreeTables::HalaPopis_2_13.Rows;
    return Popis(out, rows, purposeMask, elementIndex);
}

void BudovaZivotnost(int32_t index, int32_t& minimum, int32_t& maximum) {
    LifetimeOf(DecreeTables::BudovaZivotnost, index, minimum, maximum);
}

namespace {

// Walks to the row whose Code is 0xFFFFFFFF and does not read the table's Count, so every table
// passed here must end with such a row. A missing code or a null table gives 0, the same as a
// stored price of 0.
uint32_t PriceOf(const TDecreeTable<PriceRow>& table, uint32_t code) {
    for (const PriceRow* r = table.Rows; r && r->Code != 0xFFFFFFFFu; ++r)
        if (r->Code == code) return r->Value;
    return 0;
}

} // namespace

double BudovaZakladniCena(uint32_t code) {
    return PriceOf(DecreeTables::BudovaZakladniCena, code);
}

double HalaZakladniCena(uint32_t code) {
    return PriceOf(DecreeTables::HalaZakladniCena, code);
}

// Decrees outside 1 to 10, 0 included, use the table for 11. The division is done on whole numbers
// before the conversion to double, so a stored 1234599 gives 12345 and not 12345.99.
double BytBudovaZakladniCenaDleVyhlasky(VyhlaskaCode decree, uint32_t code) {
    const uint8_t d = Low(decree);
    const TDecreeTable<PriceRow>* table = &DecreeTables::BytBudovaZakladniCena_11;
    if (d >= 1 && d <= 3)
        table = &DecreeTables::BytBudovaZakladniCena_1_3;
    else if (d >= 4 && d <= 7)
        table = &DecreeTables::BytBudovaZakladniCena_4_7;
    else if (d >= 8 && d <= 10)
        table = &DecreeTables::BytBudovaZakladniCena_8_10;
    // The stored hundredths are dropped.
    return static_cast<double>(PriceOf(*table, code) / 100);
}

// Fixed to decree 178/1994 for callers that have no decree at hand; the hundredths are dropped
// here too.
double BytBudovaZakladniCena(uint32_t code) {
    return BytBudovaZakladniCenaDleVyhlasky(VYHLASKA_178_1994, code);
}

// Values are stored in tenths and the fraction is kept: 12345 gives 1234.5, unlike the flat prices
// for buildings, which are cut to whole units.
double BytHalaZakladniCena(uint32_t code) {
    return PriceOf(DecreeTables::BytHalaZakladniCena, code) * 0.1;
}

// Despite its name, index is compared with the Code of the rows and is not a position in the
// table, so an index without a row gives 0 and cannot run past the end. The three functions below
// work the same way.
double DomekZakladniCeny(uint32_t index) {
    return PriceOf(DecreeTables::DomekZakladniCeny, index);
}

double ChataZakladniCeny(uint32_t index) {
    return PriceOf(DecreeTables::ChataZakladniCeny, index);
}

double VedlejsiZakladniCeny(uint32_t index) {
    return PriceOf(DecreeTables::VedlejsiZakladniCeny, index);
}

double GarazZakladniCeny(uint32_t index) {
    return PriceOf(DecreeTables::GarazZakladniCeny, index);
}
