/*
 * Finds the base price of building land for a municipality under a given decree, in two
 * independent ways. The automatic way reads the municipality from the lexicon and tries named
 * places, price codes and a population formula, in an order that depends on the decree. The other
 * way looks up a chosen class in the decree's table. In the tables read through PriceOf a row
 * holds either a fixed price or a factor for the formula.
 */
#include "BuildingLandPrice.h"

#include "DecreeAnnexTables.h"
#include "ILexikon.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Scans the whole list, so its codes need no particular order.
bool Listed(const TDecreeTable<CodeRow>& list, uint32_t code) {
    for (uint32_t i = 0; i < list.Count; ++i)
        if (list.Rows[i].Code == code) return true;
    return false;
}

// Returns the first row with the key, pointing into the static table, or null; callers must handle
// null, since not every key has a row.
const LandPriceRow* Find(const TDecreeTable<LandPriceRow>& table, uint32_t key) {
    for (uint32_t i = 0; i < table.Count; ++i)
        if (table.Rows[i].Key == key) return &table.Rows[i];
    return nullptr;
}

// The population formula.
double F(double population) {
    // Populations up to 1000 all give the floor of 35; 11000 gives 10000 * 0.007414 + 35 = 109.14.
    return (std::max(population, 1000.0) - 1000.0) * 0.007414 + 35.0;
}

double PriceOf(const LandPriceRow& row, double population) {
    // The factor is held in tenths: 12 for 11000 inhabitants gives 109.14 * 1.2 = 130.968. A
    // factor of 0 marks a fixed-price row, whose Price is used as it stands.
    return row.Factor ? F(population) * (row.Factor / 10.0) : static_cast<double>(row.Price);
}

struct Municipality {
    uint8_t kraj = 0, okres = 0;
    uint32_t kodObce = 0;
    char statut = 0;
    char kodCeny = 0;
};

// Decrees 279/1997 to 173/2000: named places, then the population.
double Early(const Municipality& m, double p) {
    using namespace DecreeTables;
    // The first matching test wins, so the order is part of the rule: a place in StpObce_3_5_7
    // with 20000 inhabitants already falls under rule 6, and rule 7 reaches it only below 15000.
    // Rule 11 is what remains under 1000 inhabitants.
    int rule = 11;
    if (m.kraj == 11)
        rule = 1;
    else if (Listed(StpObce_3_5_2, m.kodObce))
        rule = 2;
    else if (m.statut == 4)
        rule = 3;
    else if (Listed(StpObce_3_5_4, m.kodObce))
        rule = 4;
    else if (p >= 25000)
        rule = 5;
    else if (p >= 15000)
        rule = 6;
    else if (Listed(StpObce_3_5_7, m.kodObce))
        rule = 7;
    else if (p >= 5000)
        rule = 8;
    else if (p >= 2000)
        rule = 9;
    else if (p >= 1000)
        rule = 10;
    const LandPriceRow* row = Find(StpPravidla_3_5, static_cast<uint32_t>(rule));
    return row ? row->Price : 0.0;
}

// The first named-place rule that the decree has and that matches; false when none does.
bool NamedPlace(const TDecreeTable<LandPriceRow>& rules, const Municipality& m, double& price) {
    using namespace DecreeTables;
    // Rules are tried in the order of the decree's table, not by key, and a key missing from that
    // table is never tested. When nothing matches, price is left untouched.
    for (uint32_t i = 0; i < rules.Count; ++i) {
        const LandPriceRow& r = rules.Rows[i];
        bool match = false;
        switch (r.Key) {
        case 1:
            match = m.kraj == 11;
            break;
        case 2:
            match = m.kraj == 62 && m.okres == 2;
            break;
        case 3:
            match = m.kraj == 81 && m.okres == 6;
            break;
        case 4:
            match = m.kodObce == 554821;
            break;
        case 5:
            match = Listed(StpSeznamA, m.kodObce);
            break;
        case 6:
            match = Listed(StpSeznamB, m.kodObce);
            break;
        case 7:
            match = m.kodObce == 535419;
            break;
        case 8:
            match = Listed(StpSeznamE, m.kodObce);
            break;
        case 9:
            // This rule takes its price from the municipality's own row in StpSeznamD instead of
            // the rule's row, hence the direct return.
            if (const LandPriceRow* d = Find(StpSeznamD, m.kodObce)) {
                price = d->Price;
                return true;
            }
            break;
        case 10:
            match = m.statut == 3;
            break;
        default:
            break;
        }
        if (match) {
            price = r.Price;
            return true;
        }
    }
    return false;
}

struct Group {
    const TDecreeTable<LandPriceRow>* rules;
    const TDecreeTable<LandPriceRow>* codes;
};

// Pairs the named-place rules with the price codes of the same decree range. The caller has
// already dealt with decrees up to 5 and above 16.
Group GroupOf(uint8_t d) {
    using namespace DecreeTables;
    if (d <= 7) return {&StpPravidla_6_7, &StpKodCeny_6_7};
    if (d == 8) return {&StpPravidla_8, &StpKodCeny_8};
    if (d <= 10) return {&StpPravidla_9_10, &StpKodCeny_9_10};
    if (d <= 13) return {&StpPravidla_11_13, &StpKodCeny_11_13};
    return {&StpPravidla_14_16, &StpKodCeny_14_16};
}

} // namespace

double BuildingLandBasePriceAuto(VyhlaskaCode decree, ILexikon* lexicon, uint32_t population) {
    // Starting from 0 makes a null lexicon and one without valid data end alike at 35. This test
    // comes before the decree test, so an unsupported decree also yields 35 when there is no
    // municipality.
    char valid = 0;
    if (lexicon) lexicon->get_ValidData(&valid);
    if (!valid) return 35.0;
    if (population == STP_POPULATION_NOT_GIVEN) lexicon->get_PocetObyvatel(&population);
    // The top bit of the decree byte is masked off and plays no part in choosing the rules.
    const uint8_t d = decree & 0x7F;
    if (d < 3 || d > 16) return 0.0;
    Municipality m;
    lexicon->get_KodKraje(&m.kraj);
    lexicon->get_KodOkresu(&m.okres);
    lexicon->get_KodObce(&m.kodObce);
    lexicon->get_Statut(&m.statut);
    lexicon->get_KodCenySP(&m.kodCeny);
    const double p = population;
    if (d <= 5) return RoundTo2(Early(m, p));
    const Group g = GroupOf(d);
    // The price code is a signed byte of the lexicon.
    const uint32_t code = static_cast<uint32_t>(static_cast<int32_t>(m.kodCeny));
    const LandPriceRow* byCode = Find(*g.codes, code);
    double price = 0;
    // Under decrees 6 and 7 the higher of the place price and the price code's price wins. Without
    // a named place the start is 35 below 1000 inhabitants and 0 otherwise; if it is still 0 after
    // the comparison, the formula decides, so 11000 inhabitants give 109.14.
    if (d <= 7) {
        if (!NamedPlace(*g.rules, m, price)) price = p < 1000 ? 35.0 : 0.0;
        const double v = byCode ? PriceOf(*byCode, p) : 0.0;
        price = std::max(price, v);
        return RoundTo2(std::fabs(price) > 0.005 ? price : F(p));
    }
    // From decree 8 on a named place settles the price at once, even if the price code would give
    // more.
    if (NamedPlace(*g.rules, m, price)) return RoundTo2(price);
    return RoundTo2(byCode ? PriceOf(*byCode, p) : F(p));
}

// Unlike the automatic way, this one also serves decrees 1, 2 and 17 and does not round, so
// 130.968 is returned as it is. A population not given becomes 0, which puts formula rows at the
// floor of 35 times their factor.
double BuildingLandBasePrice(VyhlaskaCode decree, uint8_t municipalityClass, uint32_t population) {
    using namespace DecreeTables;
    const double p = population == STP_POPULATION_NOT_GIVEN ? 0.0 : population;
    const TDecreeTable<LandPriceRow>* table = nullptr;
    switch (decree & 0x7F) {
    case 1:
    case 2:
        table = &StpTrida_1_2;
        break;
    case 3:
        table = &StpTrida_3;
        break;
    case 4:
        table = &StpTrida_4;
        break;
    case 5:
        table = &StpTrida_5;
        break;
    case 6:
    case 7:
        table = &StpTrida_6_7;
        break;
    case 8:
        table = &StpTrida_8;
        break;
    case 9:
    case 10:
        table = &StpTrida_9_10;
        break;
    case 11:
    case 12:
    case 13:
        table = &StpTrida_11_13;
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        table = &StpTrida_14_16;
        break;
    default:
        return 0.0;
    }
    const LandPriceRow* row = Find(*table, municipalityClass);
    return row ? PriceOf(*row, p) : 0.0;
}
