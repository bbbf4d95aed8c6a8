/*
 * Computes the wear of a building in per cent from its age and lifetimes, by its parts, or from an
 * expert's estimate. SetOpotrebeniTyp turns the chosen variant into a formula that the decree and
 * the object's category allow. After an edit RecalcOpotrebeniItems brings age, remaining and total
 * lifetime into line and then calls ApplyOpotrebeni, which does the arithmetic. CheckOpotrebeni
 * reports missing or inconsistent input, and OpotrebeniReportData turns the stored result into
 * flags and an amount for printing. They share the wear record, whose fields are both input and
 * result, so the report is right only after the wear has been computed.
 */
#include "Wear.h"

#include "AdjustmentRecords.h"
#include "ConstructionShares.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>

namespace {

struct FormulaOf {
    uint8_t formula;
    uint8_t variant;
};

// The variants allowed, each with its formula; the first pair is the default.
struct AllowedTable {
    const FormulaOf* pairs;
    int count;
};

// Tables 1 and 3 cap linear wear at 80 per cent, tables 2 and 4 at 85. Tables 3 and 4 leave out
// the analytic method, and table 5 has no cap but adds the curved formulas. Reordering a table
// changes its default.
constexpr FormulaOf kTable1[] = {
    {OM_LINEARNI_80, OT_LINEARNI}, {OM_ANALYTICKA, OT_ANALYTICKA}, {OM_ODHAD, OT_ODHAD}};
constexpr FormulaOf kTable2[] = {
    {OM_LINEARNI_85, OT_LINEARNI}, {OM_ANALYTICKA, OT_ANALYTICKA}, {OM_ODHAD, OT_ODHAD}};
constexpr FormulaOf kTable3[] = {{OM_LINEARNI_80, OT_LINEARNI}, {OM_ODHAD, OT_ODHAD}};
constexpr FormulaOf kTable4[] = {{OM_LINEARNI_85, OT_LINEARNI}, {OM_ODHAD, OT_ODHAD}};
constexpr FormulaOf kTable5[] = {{OM_LINEARNI, OT_LINEARNI},
                                 {OM_SEMIKVADRATICKA, OT_SEMIKVADRATICKA},
                                 {OM_KVADRATICKA, OT_KVADRATICKA},
                                 {OM_KUBICKA, OT_KUBICKA},
                                 {OM_ODHAD, OT_ODHAD},
                                 {OM_ANALYTICKA, OT_ANALYTICKA}};

// Takes the count from the array type, so adding a pair needs no second edit. The pointer stays
// valid because the arrays live as long as the program.
template <int N> constexpr AllowedTable Table(const FormulaOf (&pairs)[N]) {
    return {pairs, N};
}

// Bank methods and the special range are decided first, whatever the category. For a category
// without wear the result is false and the table is left as it was.
bool AllowedFor(VyhlaskaCode code, ObjectCategory category, AllowedTable& table) {
    if (VyhlaskaIsBank(code) || VyhlaskaInSpecialRange(code)) {
        table = Table(kTable5);
        return true;
    }
    const bool early = VyhlaskaBefore(code, VYHLASKA_127_1999);
    switch (category) {
    case OC_BUDOVA:
    case OC_HALA:
    case OC_DOMEK:
    case OC_CHATA:
        table = early ? Table(kTable1) : Table(kTable2);
        return true;
    case OC_GARAZ:
    case OC_VEDLEJSI:
        // Garages and secondary buildings have three periods: linear wear capped at 80 before
        // 127/1999, capped at 85 until 338/2001, and from then on the analytic method as well.
        if (early)
            table = Table(kTable3);
        else if (VyhlaskaBefore(code, VYHLASKA_338_2001))
            table = Table(kTable4);
        else
            table = Table(kTable2);
        return true;
    case OC_ING_STAVBA:
    case OC_UPRAVA:
        table = Table(kTable4);
        return true;
    case OC_HRBITOV:
    case 7:
    case OC_JINA_STAVBA:
    case OC_STUDNA:
    case 12:
    case 13:
        table = early ? Table(kTable3) : Table(kTable4);
        return true;
    default:
        // Flats cover a range of categories, which is tested here instead of by case labels.
        if (category >= OC_BYT_FIRST && category <= OC_BYT_LAST) {
            table = early ? Table(kTable1) : Table(kTable2);
            return true;
        }
        return false;
    }
}

// Words hold 65535 when not given.
bool Given(uint16_t v) {
    return !is_NaN(v);
}

// Stops at 65534 because 65535 means "not given": a sum that grew too large must not turn into a
// missing value. Negative results become 0.
uint16_t ToWord(long v) {
    return static_cast<uint16_t>(std::clamp<long>(v, 0, 65534));
}

// The age, remaining and total lifetime of a wear record or of one analytic element.
struct LifeItems {
    const char* age;
    const char* remaining;
    const char* total;
};
constexpr LifeItems kRecordItems{"Stari", "Dalsi zivotnost", "Celkova zivotnost"};
constexpr LifeItems kElementItems{"Stari", "Ziv", "Celk ziv"};

// Keeps the three consistent after the age (0), remaining (1) or total lifetime (2) changed; any
// other field needs nothing. False when the values given do not allow it.
bool KeepConsistent(TVXDataObject* r, const LifeItems& n, uint8_t changed) {
    const uint16_t s = r->GetWord(n.age);
    const uint16_t d = r->GetWord(n.remaining);
    const uint16_t t = r->GetWord(n.total);
    switch (changed) {
    case OZ_STARI:
        if (!Given(s)) return false;
        if (Given(t)) {
            // A known total stays unless the age exceeds it. With total 80, age 30 leaves 50
            // remaining; age 90 raises the total to 90 and leaves 0.
            const uint16_t tt = std::max(t, s);
            r->SetWord(n.total, tt);
            r->SetWord(n.remaining, ToWord(long(tt) - s));
        } else {
            if (!Given(d)) return false;
            r->SetWord(n.total, ToWord(long(d) + s));
        }
        return true;
    case OZ_DALSI_ZIVOTNOST:
        if (!Given(d)) return false;
        if (Given(s)) {
            // With a known age the total follows the new remaining lifetime: age 30 and remaining
            // 60 give 90.
            r->SetWord(n.total, ToWord(long(d) + s));
        } else {
            if (!Given(t)) return false;
            const uint16_t tt = std::max(t, d);
            r->SetWord(n.total, tt);
            r->SetWord(n.age, ToWord(long(tt) - d));
        }
        return true;
    case OZ_CELKOVA_ZIVOTNOST:
        if (!Given(t)) return false;
        if (Given(s)) {
            // A total shorter than the age cuts the age: total 20 with age 30 gives age 20 and
            // nothing remaining, so the remaining lifetime cannot go below zero.
            const uint16_t ss = std::min(s, t);
            if (ss != s) r->SetWord(n.age, ss);
            r->SetWord(n.remaining, ToWord(long(t) - ss));
        } else {
            if (!Given(d)) return false;
            // Without an age it is worked out from the other two: total 80 and remaining 50 give
            // age 30. The remaining lifetime is cut to the total first.
            const uint16_t dd = std::min(d, t);
            r->SetWord(n.remaining, dd);
            r->SetWord(n.age, ToWord(long(t) - dd));
        }
        return true;
    default:
        return true;
    }
}

// The year of construction as typed: a number or an expression, fractions dropped; 65535 when it
// gives no year.
uint16_t EvaluateYear(const TVXString& text) {
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    const double v = Evaluate(text.c_str(), &errorPos, &errorMessage);
    // The range is tested before the cast because converting a double that does not fit a 16-bit
    // word is undefined. The value 65535 itself is refused since it marks a missing year.
    if (errorMessage || std::isnan(v) || v < 0.0 || v >= 65535.0) return NaN_Word;
    return static_cast<uint16_t>(std::trunc(v));
}

// A total lifetime of 0 counts as fully worn, which also avoids dividing by zero. Age 30 of 80
// gives 37.5. No cap is applied here; ApplyOpotrebeni does that.
double Linear(double s, double t) {
    return t <= 0.005 ? 100.0 : RoundToDecimals(s * 100.0 / t, 3);
}

// Replaces the total lifetime by an adjusted one that depends on the share k of long-lived parts,
// and then takes age over it. The adjusted lifetime is cut to whole years before the division.
double Cubic(TVXDataObject* w) {
    const double s = w->GetWord("Stari");
    const double d = w->GetWord("Dalsi zivotnost");
    const double k = w->GetDouble("Konstr dlouhe ziv");
    double adjusted;
    if (d < s) {
        // Used when less life remains than has passed: age 60 with k = 50 gives 60 + 15 = 75 years
        // and a wear of 80 per cent.
        adjusted = std::trunc(s + 0.005 * k * s);
    } else if (d == 0.0) {
        return 100.0;
    } else {
        // For age 40, remaining 60 and k = 50, x is 64000 / 7200 cut to 8, the adjusted lifetime
        // is 0.5 * (8 + 60 - 40) + 40 = 54 and the wear 74.074.
        const double x = std::trunc(s * s * s / (2.0 * d * d));
        adjusted = std::trunc(0.01 * k * (x + d - s) + s);
    }
    return adjusted == 0.0 ? 100.0 : RoundToDecimals(100.0 * s / adjusted, 3);
}

// With both age and total lifetime the wear is computed and overwrites "Opot"; with either
// missing, the percentage already there is used, and none counts as 0. This is how a typed
// percentage survives a recalculation.
double Element(TVXDataObject* item) {
    const uint16_t s = item->GetWord("Stari");
    const uint16_t t = item->GetWord("Celk ziv");
    if (!Given(s) || !Given(t)) return ValueOr0(item->GetDouble("Opot"));
    const double wear = t == 0 ? 100.0 : RoundTo2(s * 100.0 / t);
    item->SetDouble("Opot", wear);
    return wear;
}

// The first construction row of the same element and part.
TVXDataObject* MatchingRow(TVXList* rows, TVXDataObject* item) {
    const uint8_t konstrukce = item->GetByte("Konstrukce");
    const uint8_t index = item->GetByte("Index");
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (row && row->GetByte("Konstrukce") == konstrukce && row->GetByte("Index") == index) return row;
    }
    return nullptr;
}

// Works in two passes: the first gives each part its share of the building, the second weights the
// part's wear by that share and adds it up. The shares, part wears and total are written back into
// the record for the check and the report.
double Analytic(TVXDataObject* object, TVXDataObject* wear) {
    TVXList* items = wear->GetList("Items");
    TVXList* rows = object ? object->GetList("Vybaveni") : nullptr;
    const bool manual = object && object->GetByte("Manual") == 1;
    const TVXString rowName = "Název konstrukce"_vx;
    const TVXString rowCompletion = "Dokončenost"_vx;
    const uint16_t n = ListCount(items);

    // An ordinary building takes shares adjusted by its equipment rows. One marked "Is nedostavba"
    // takes the completion of each row as its share when entered manually, and uses no
    // coefficients.
    if (!(object && object->GetBool("Is nedostavba"))) {
        wear->SetBool("Is AMO rozest", false);
        for (uint16_t i = 0; i < n; ++i) {
            TVXDataObject* item = ListRecord(items, i);
            if (!item) continue;
            TVXDataObject* row = MatchingRow(rows, item);
            if (manual && row) item->SetDouble("OP", row->GetDouble("ZP"));
            double k = 1.0;
            double p = ValueOr0(item->GetDouble("Podil"));
            double u = 0.01 * p * ValueOr0(item->GetDouble("OP"));
            if (row) {
                item->SetString("Nazev konstrukce", row->GetString(rowName.c_str()));
                if (row->GetBool("S1")) {
                    k = 0.46;
                    u *= 0.46;
                }
                if (row->GetBool("S3")) {
                    k = 1.54;
                    u *= 1.54;
                }
                // S4 is tested last so that its zero overrides whatever S1 or S3 gave.
                if (row->GetBool("S4")) {
                    k = 0.0;
                    u = 0.0;
                }
                // The row's own share scales the result. With OP 10, Podil 100 and S3 the share is
                // 15.4, and a row share of 50 halves it to 7.7.
                const double share = ShareOr0(row->GetByte("Podil"));
                u = 0.01 * share * u;
                p = 0.01 * share * p;
            }
            item->SetDouble("K", k);
            item->SetDouble("P", RoundTo2(p));
            item->SetDouble("PP", RoundTo2(u));
            item->SetDouble("UP", RoundTo2(u));
        }
    } else {
        wear->SetBool("Is AMO rozest", true);
        for (uint16_t i = 0; i < n; ++i) {
            TVXDataObject* item = ListRecord(items, i);
            if (!item) continue;
            TVXDataObject* row = MatchingRow(rows, item);
            if (manual && row) item->SetDouble("OP", row->GetDouble(rowCompletion.c_str()));
            const double u =
                RoundTo2(0.01 * ValueOr0(item->GetDouble("OP")) * ValueOr0(item->GetDouble("Podil")));
            item->SetDouble("UP", u);
            item->SetDouble("PP", u);
        }
    }
    // Has to run between the two passes: it needs the PP of every part, and the weighted sum below
    // needs the normalized values. UP keeps the share from before this step, and SP adds up UP.
    NormalizeListShares(items, "PP", 2);

    double total = 0.0;
    double sp = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* item = ListRecord(items, i);
        if (!item) continue;
        sp += item->GetDouble("UP");
        const double o = RoundTo2(ApplyOpotrebeni(nullptr, item, OM_PRVEK));
        item->SetDouble("Opot", o);
        // A part worn by 40 per cent with a share of 25 adds 10 to the total.
        const double c = RoundToDecimals(0.01 * o * item->GetDouble("PP"), 4);
        item->SetDouble("Item opot", c);
        total += c;
    }
    wear->SetDouble("SP", sp);
    wear->SetDouble("Opotrebeni", total);
    return total;
}

// The cubic formula works from age and remaining lifetime only, so its check passes false for the
// total.
void RequireLifetimes(TVXDataObject* w, TVXConsistList& list, bool total) {
    if (total && !Given(w->GetWord("Celkova zivotnost")))
        list.AddError("Chybí uvedena celková předpokládaná životnost objektu"_vx, "Celkova zivotnost"_vx);
    if (!Given(w->GetWord("Dalsi zivotnost")))
        list.AddError("Chybí uvedena další předpokládaná životnost objektu"_vx, "Dalsi zivotnost"_vx);
    if (!Given(w->GetWord("Stari"))) list.AddError("Chybí uvedeno stáří objektu"_vx, "Stari"_vx);
}

// A part whose share is practically zero is not in the building and needs no wear.
void CheckElement(TVXDataObject* item, TVXConsistList& list) {
    if (item->GetDouble("OP") < 0.005) return;
    if (std::isnan(item->GetDouble("Opot")))
        list.AddError("Není uvedeno opotřebení konstrukce"_vx, "Opot"_vx);
}

const char* const kTypLetters[] = {"P", "S", "N", "C"};
const char* const kTypWords[] = {"podstandard", "standard", "nadstandard", "chybějící"};

// Adds up "Podil" over neighbouring items with the same "Konstrukce" and demands 100 for each
// group, so 60 and 40 pass. The items must be ordered by element: a number that returns after
// another one starts a new group and is tested alone.
void CheckAnalytic(TVXDataObject* w, TVXConsistList& list) {
    TVXList* items = w->GetList("Items");
    bool open = false;
    uint8_t group = 0;
    uint8_t groupTyp = 0;
    double sum = 0.0;
    // Reports the group just finished, if there is one. The number printed is one higher because
    // elements count from 0, and the type word comes from the first part of the group.
    auto close = [&](bool last) {
        if (!open || std::fabs(sum - 100.0) <= 0.005) return;
        TVXString text;
        if (last) {
            text.PrintF(
                "Součet objemových podílů konstrukce č. %d je %.2f %% a musí být 100.00 %%"_vx.c_str(),
                group + 1, sum);
        } else {
            const TVXString word = groupTyp < 4 ? Utf8ToVX(kTypWords[groupTyp]) : TVXString();
            text.PrintF(
                "Součet objemových podílů konstrukce č. %d %s je %.2f %% a musí být 100.00 %%"_vx.c_str(),
                group + 1, word.c_str(), sum);
        }
        list.AddError(text, "Items"_vx);
    };
    for (uint16_t i = 0; i < ListCount(items); ++i) {
        TVXDataObject* item = ListRecord(items, i);
        if (!item) continue;
        const uint8_t typ = item->GetByte("Typ");
        if (typ < 4) item->SetString("Typ konstrukce", kTypLetters[typ]);
        // Items with no share get the mark X, except missing parts, which keep their C. They leave
        // the sum alone and do not close the open group.
        if (std::fabs(item->GetDouble("OP")) < 0.005) {
            if (typ != 3) item->SetString("Typ konstrukce", "X");
            continue;
        }
        // A missing part counts in its element's sum without a wear of its own.
        if (typ != 3) CheckElement(item, list);
        // The parts of a split element differ in their equipment kind, so only the element groups.
        const uint8_t konstrukce = item->GetByte("Konstrukce");
        const double podil = ValueOr0(item->GetDouble("Podil"));
        if (open && konstrukce == group) {
            sum += podil;
            continue;
        }
        close(false);
        open = true;
        group = konstrukce;
        groupTyp = typ;
        sum = podil;
    }
    // The loop closes a group only when the next one starts, so the last group has to be closed
    // here.
    close(true);
}

} // namespace

// Returns 0 for a category without wear. A variant that is not allowed is replaced in the record
// by the default, so that record and formula agree. The formula is only returned, while
// CheckOpotrebeni and OpotrebeniReportData read theirs from "Opotrebeni met".
uint8_t SetOpotrebeniTyp(VyhlaskaCode code, uint8_t variant, ObjectCategory category, TVXDataObject* wear) {
    if (wear) wear->SetByte("Priloha opot", VyhlaskaAtLeast(code, VYHLASKA_3_2008) ? 15 : 14);
    AllowedTable table{};
    if (!AllowedFor(code, category, table)) return 0;
    for (int i = 0; i < table.count; ++i)
        if (table.pairs[i].variant == variant) return table.pairs[i].formula;
    if (wear) wear->SetByte("Opotrebeni typ", table.pairs[0].variant);
    return table.pairs[0].formula;
}

// Without a wear record the object's own is used, and with neither the result is 0. Besides
// returning the wear, the computing formulas write it into the record; an estimate is returned as
// typed.
double ApplyOpotrebeni(TVXDataObject* object, TVXDataObject* wear, uint8_t formula) {
    if (!wear && object) wear = object->GetDataObject("Opotrebeni");
    if (!wear) return 0.0;
    const double s = wear->GetWord("Stari");
    const double t = wear->GetWord("Celkova zivotnost");
    double result;
    switch (formula) {
    case OM_LINEARNI:
    case OM_LINEARNI_80:
    case OM_LINEARNI_85:
        result = Linear(s, t);
        // The record keeps the wear before the cap while the caller gets the capped one: age 72 of
        // 80 stores 90 and returns 80 under the lower cap. The report needs the stored value to
        // tell that a limit applied.
        wear->SetDouble("Opotrebeni", result);
        if (formula == OM_LINEARNI_80) return std::min(result, 80.0);
        if (formula == OM_LINEARNI_85) return std::min(result, 85.0);
        return result;
    case OM_RESERVED:
        return NaN_Double();
    case OM_ANALYTICKA:
        return Analytic(object, wear);
    case OM_SEMIKVADRATICKA:
        // The mean of linear and quadratic wear: at age 40 of 80 it gives 50 * (0.25 + 0.5) =
        // 37.5, where the quadratic formula gives 25.
        result = t <= 0.005 ? 100.0 : RoundToDecimals(50.0 * (s * s / (t * t) + s / t), 3);
        break;
    case OM_KVADRATICKA:
        result = t <= 0.005 ? 100.0 : RoundToDecimals(100.0 * s * s / (t * t), 3);
        break;
    case OM_KUBICKA:
        result = Cubic(wear);
        break;
    case OM_ODHAD:
        return wear->GetDouble("Opotrebeni");
    case OM_PRVEK:
        return Element(wear);
    default:
        return 0.0;
    }
    wear->SetDouble("Opotrebeni", result);
    return result;
}

// Findings go into the list; the return value is 0 in every case and tells nothing about them.
int CheckOpotrebeni(TVXDataObject* wear, TVXConsistList& list, VyhlaskaCode code) {
    if (!wear) return 0;
    switch (wear->GetByte("Opotrebeni met")) {
    case OM_LINEARNI:
    case OM_LINEARNI_80:
    case OM_LINEARNI_85:
    case OM_SEMIKVADRATICKA:
    case OM_KVADRATICKA:
        RequireLifetimes(wear, list, true);
        break;
    case OM_KUBICKA:
        if (std::isnan(wear->GetDouble("Konstr dlouhe ziv")))
            list.AddError("Chybí uvedeno opotřebení prvků s dlouhodobou životností"_vx,
                          "Konstr dlouhe ziv"_vx);
        RequireLifetimes(wear, list, false);
        break;
    case OM_ODHAD:
        if (std::isnan(wear->GetDouble("Opotrebeni")))
            list.AddError("Chybí uvedeno opotřebení objektu"_vx, "Opotrebeni"_vx);
        if (!VyhlaskaIsBank(code))
            list.AddWarning("V administrativním ocenění nelze určovat opotřebení odborným odhadem"_vx,
                            "Opotrebeni met"_vx);
        break;
    case OM_PRVEK:
        CheckElement(wear, list);
        break;
    case OM_ANALYTICKA:
        CheckAnalytic(wear, list);
        break;
    default:
        break;
    }
    return 0;
}

// Returns 1 with the wear in out, or 0 with out untouched when the values do not suffice. Even
// then "Rok v" may already have been rewritten.
int RecalcOpotrebeniItems(TVXDataObject* wear, uint8_t formula, uint8_t changed, double& out,
                          uint16_t valuationYear) {
    if (!wear) return 0;
    switch (formula) {
    case OM_LINEARNI:
    case OM_LINEARNI_80:
    case OM_LINEARNI_85:
    case OM_SEMIKVADRATICKA:
    case OM_KVADRATICKA:
    case OM_ODHAD: {
        // Evaluated on every call, so the numeric year follows the typed text; a changed age then
        // replaces it below.
        wear->SetWord("Rok v", EvaluateYear(wear->GetString("Rok")));
        if (changed == OZ_STARI) {
            const uint16_t s = wear->GetWord("Stari");
            if (!Given(s)) return 0;
            // An age beyond the valuation year gives no year of construction.
            wear->SetWord("Rok v", s <= valuationYear ? ToWord(long(valuationYear) - s) : NaN_Word);
        } else if (changed == OZ_ROK) {
            const uint16_t year = wear->GetWord("Rok v");
            if (!Given(year)) return 0;
            // A year of construction at or after the valuation year gives age 0, not a negative
            // one. Valued in 2010, a building of 1980 is 30 years old.
            wear->SetWord("Stari", year < valuationYear ? ToWord(long(valuationYear) - year) : 0);
            // From here on the new age counts as the edited field, so KeepConsistent adjusts the
            // lifetimes to it.
            changed = OZ_STARI;
        }
        if (changed <= OZ_CELKOVA_ZIVOTNOST && !KeepConsistent(wear, kRecordItems, changed)) return 0;
        // An estimate keeps its typed percentage, although year, age and lifetimes are still
        // brought into line.
        out = formula == OM_ODHAD ? wear->GetDouble("Opotrebeni") : ApplyOpotrebeni(nullptr, wear, formula);
        return 1;
    }
    case OM_KUBICKA:
        out = ApplyOpotrebeni(nullptr, wear, formula);
        return 1;
    case OM_PRVEK:
        // Clearing the lifetimes makes Element fall back on the percentage in "Opot", so later
        // recalculations leave it alone.
        if (changed == OZ_RESET_PRVKU) {
            wear->SetWord("Ziv", NaN_Word);
            wear->SetWord("Celk ziv", NaN_Word);
            out = wear->GetDouble("Opot");
            return 1;
        }
        if (changed <= OZ_CELKOVA_ZIVOTNOST && !KeepConsistent(wear, kElementItems, changed)) return 0;
        out = ApplyOpotrebeni(nullptr, wear, formula);
        return 1;
    // The analytic method ends here too and is not recomputed by this function.
    default:
        return 0;
    }
}

// The caller owns the result, which is never null: without a wear record it comes back with no
// field set here. The wear is read as stored and not computed again.
std::unique_ptr<TVXDataClassObject> OpotrebeniReportData(TVXDataObject* object, VyhlaskaCode) {
    auto r = std::make_unique<TVXDataClassObject>(DC_OPOTREBENI_ITEM_V());
    TVXDataObject* wear = object ? object->GetDataObject("Opotrebeni") : nullptr;
    if (!wear) return r;
    const double entered = wear->GetDouble("Opotrebeni");
    double v = 0.0;
    switch (wear->GetByte("Opotrebeni met")) {
    case OM_LINEARNI:
        r->SetBool("Is linearni", true);
        v = entered;
        break;
    case OM_LINEARNI_80:
    case OM_LINEARNI_85: {
        // The stored wear is the one before the cap, so the limit is applied again to match what
        // ApplyOpotrebeni returned. A stored 90 under the cap of 80 prints 80 and sets "Is
        // omezeno"; exactly 80 does not.
        const double cap = wear->GetByte("Opotrebeni met") == OM_LINEARNI_80 ? 80.0 : 85.0;
        r->SetBool("Is linearni", true);
        r->SetByte("Max OP", static_cast<uint8_t>(cap));
        v = entered;
        if (entered > cap) {
            r->SetBool("Is omezeno", true);
            v = cap;
        }
        break;
    }
    case OM_RESERVED:
    case OM_ANALYTICKA:
        r->SetBool("Is analyticka", true);
        v = entered;
        break;
    case OM_SEMIKVADRATICKA:
        r->SetBool("Is semikvadraticka", true);
        v = entered;
        break;
    case OM_KVADRATICKA:
        r->SetBool("Is kvadraticka", true);
        v = entered;
        break;
    case OM_KUBICKA:
        r->SetBool("Is kubicka", true);
        // The same comparison by which Cubic picks its first branch, so the printed formula
        // matches the one used.
        if (wear->GetWord("Dalsi zivotnost") < wear->GetWord("Stari")) r->SetBool("Is vetsi", true);
        v = entered;
        break;
    case OM_ODHAD:
        r->SetBool("Is odhad", true);
        v = entered;
        break;
    default:
        break;
    }
    // The deduction in money: a base price of 1000000 with a wear of 12.5 per cent gives 125000.
    r->SetDouble("Uprava ceny", RoundToCents(0.01 * wear->GetDouble("Vychozi cena") * v));
    return r;
}
