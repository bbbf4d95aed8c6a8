/*
 * Turns the rent data under "Vynos" into an income value and averages it with the cost price of a
 * building. The deductions, the cost limit and the capitalisation rate are worked out in one
 * helper that both the calculation and the report use, so the two agree for the same record and
 * prices. The calculation stores its two cost prices in the record, and the report reads them
 * back, so it has to run after the calculation.
 */
#include "Income.h"

#include "AdminIncomeRecords.h"
#include "Method.h"
#include "RecordTables.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

double Or0(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// Capitalisation rates in % by purpose of use ("Druh kap").
constexpr double kRate279[] = {18, 15, 14, 14};
// The rate tables are indexed directly by "Vynos.Druh kap", 0 to 3, so their order must match the
// rows of VynosPurposeItems.
constexpr double kRate127[] = {12, 11, 9, 9};
constexpr double kRate173[] = {11, 10, 7, 7};

// Net income, the costs after the decree's limit and the capitalisation rate (0: none) of "Vynos".
struct TIncomeTerms {
    double net, costs, rate, percent;
    bool limited;
};

TIncomeTerms Terms(TVXDataObject& record, VyhlaskaCode decree, double price, double priceBeforeWear) {
    TIncomeTerms t{};
    // The rent is the one amount not passed through Or0: a missing rent makes net NaN, which fails
    // the later test net > 0 and so gives no income value.
    double net = record.GetDouble("Vynos.Rocni najemne") - Or0(record.GetDouble("Vynos.Dan z nemovitosti")) -
                 Or0(record.GetDouble("Vynos.Pojistne nemovitosti"));
    double costs = Or0(record.GetDouble("Vynos.Odpisy")) + Or0(record.GetDouble("Vynos.Udrzba")) +
                   Or0(record.GetDouble("Vynos.Sprava"));
    const uint8_t kind = record.GetByte("Vynos.Druh kap");
    const double* rates = kRate173;
    if (VyhlaskaBefore(decree, VYHLASKA_279_1997)) {
        t.percent = 4.0;
        rates = nullptr;
        t.rate = record.GetDouble("Vynos.Kapitalizace");
    } else if (VyhlaskaEqual(decree, VYHLASKA_279_1997)) {
        t.percent = 3.0;
        rates = kRate279;
    } else {
        // 127/1999, and in the report record 173/2000 and any later code.
        t.percent = 3.5;
        if (VyhlaskaEqual(decree, VYHLASKA_127_1999)) rates = kRate127;
    }
    // A purpose outside the table gets rate 0, which the callers take as "no income value".
    if (rates) t.rate = kind < 4 ? rates[kind] : 0.0;
    if (std::isnan(t.rate)) t.rate = 0.0;
    // The limit is a share of the price before wear when a rate table applies, otherwise of the
    // price itself. Under 127/1999 with a price before wear of 1,000,000 it is 35,000: costs of
    // 40,000 are cut to 35,000 and limited is set.
    const double limit = t.percent * 0.01 * (rates ? priceBeforeWear : price);
    t.limited = costs > limit;
    if (t.limited) costs = limit;
    t.costs = costs;
    t.net = RoundToCents(net - Or0(record.GetDouble("Vynos.Najemne z pozemku")) - costs);
    return t;
}

} // namespace

double CalcVynos(TVXDataObject* record, VyhlaskaCode decree, double price, double priceBeforeWear, bool& used,
                 double& income) {
    income = price;
    if (!record || VyhlaskaIsBank(decree) || VyhlaskaAtLeast(decree, VYHLASKA_173_2000)) {
        used = false;
        return price;
    }
    used = record->GetBool("Vynos.Is vynos");
    if (!used) return price;
    // Both prices are kept for PrepareVynosAdminReportData, which repeats the calculation from
    // them.
    record->SetDouble("Vynos.Vychozi cena", price);
    record->SetDouble("Vynos.Vychozi cena bez", priceBeforeWear);
    const TIncomeTerms t = Terms(*record, decree, price, priceBeforeWear);
    double value = 0.0;
    double sum = price;
    // Without a capitalisation rate there is no income value to capitalise.
    if (t.net > 0.0 && t.rate > 0.0) {
        value = RoundToUnits(t.net / t.rate * 100.0);
        sum = RoundToUnits(value + price);
    }
    // With net 54,000, rate 9 and price 800,000 the value is 600,000 and the result 700,000.
    // Without an income value, income is 0 and the result is half the cost price.
    income = value;
    return RoundToUnits(sum * 0.5);
}

int CheckVynos(TVXDataObject* vynos, TVXConsistList& list, VyhlaskaCode decree) {
    if (!vynos || !vynos->GetBool("Is vynos")) return 0;
    auto missing = [](double v) { return std::isnan(v) || v == 0.0; };
    if (missing(vynos->GetDouble("Rocni najemne")))
        list.AddError("Musí být vyplněna položka roční nájemné."_vx, "Rocni najemne"_vx);
    // From 279/1997 the rate comes from the tables, so only earlier decrees need it entered.
    if (VyhlaskaBefore(decree, VYHLASKA_279_1997) && missing(vynos->GetDouble("Kapitalizace")))
        list.AddError("Musí být vyplněna položka kapitalizace."_vx, "Kapitalizace"_vx);
    return 0;
}

std::unique_ptr<TVXDataClassObject> PrepareVynosAdminReportData(TVXDataObject* record, VyhlaskaCode decree) {
    auto out = std::make_unique<TVXDataClassObject>(DC_VYNOSOVA_ADMIN_V());
    if (!record) return out;
    const double price = record->GetDouble("Vynos.Vychozi cena");
    const TIncomeTerms t = Terms(*record, decree, price, record->GetDouble("Vynos.Vychozi cena bez"));
    // Without a capitalisation rate there is no income value, as in the computation.
    const bool valued = t.net > 0.0 && t.rate > 0.0;
    const double value = valued ? RoundToUnits(t.net / t.rate * 100.0) : 0.0;
    out->SetDouble("Cena V", value);
    out->SetDouble("Cena C", valued ? RoundToUnits(value + price) : price);
    out->SetBool("Is nulova cena", !valued);
    const bool from279 = VyhlaskaAtLeast(decree, VYHLASKA_279_1997);
    out->SetString("Paragraf", from279 ? "21"_vx : "20"_vx);
    out->SetByte("Par min", from279 ? 22 : 21);
    out->SetDouble("U najemne", t.net);
    out->SetBool("Is druh kap", from279);
    const SelItem* purpose = FindSelItem(record->GetByte("Vynos.Druh kap"), VynosPurposeItems());
    out->SetString("Druh kap", purpose && purpose->caption ? TVXString(purpose->caption) : TVXString());
    out->SetBool("Is mod", true);
    out->SetBool("Odpisy procentem", t.limited);
    out->SetDouble("Max proc", t.percent);
    out->SetDouble("Odpisy", t.costs);
    out->SetDouble("Cena N", price);
    out->SetDouble("Kapitalizace", t.rate);
    return out;
}

// The rows are static, so the pointer stays valid; the list ends at the SEL_END row.
const SelItem* VynosPurposeItems() {
    static const SelItem rows[] = {
        {0, VXKeptText("Stavby pro výrobu a skladování"), nullptr, 0},
        {1, VXKeptText("Stavby pro hromadné ubytování a stravování"), nullptr, 0},
        {2, VXKeptText("Garáže a domy s nájemními byty"), nullptr, 0},
        {3, VXKeptText("Ostatní stavby"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return rows;
}
