/*
 * Checks the rows that buildings share and turns the equipment rows of "Vybaveni" into the
 * coefficient K4. The checks only add findings to the caller's list. ComputeK4 also writes into
 * the rows, and for added constructions it first calls AddedConstructionShare, which runs the
 * method's own computation and so may enter ComputeK4 a second time; a static flag keeps that
 * inner call from deriving shares again. The shares are therefore settled in a first pass, and a
 * second pass weighs and sums them.
 */
#include "BuildingData.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "KonstrukceTable.h"
#include "Method.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

// NaN marks a number not given and compares unequal to 0, so it needs its own test.
bool ZeroOrNotGiven(double v) {
    return std::isnan(v) || v == 0.0;
}

// The equipment kind that decides K4: the first set flag of "S1" to "S5", or null when none is set.
const EquipmentKind* K4Kind(TVXDataObject* row) {
    // One index reads both arrays, so their order has to match. A row with both "S2" and "S4" set
    // gets EK_STANDARD, the earlier of the two.
    static const EquipmentKind* const kinds[] = {&EK_PODSTANDARD, &EK_STANDARD, &EK_NADSTANDARD, &EK_CHYBI,
                                                 &EK_NAVIC};
    static const char* const flags[] = {"S1", "S2", "S3", "S4", "S5"};
    for (int i = 0; i < 5; ++i)
        if (row->GetBool(flags[i])) return kinds[i];
    return nullptr;
}

// The rows count constructions from 0 and the message from 1: construction 4 is reported as 5.
void AddSplitSumError(TVXConsistList& list, uint8_t construction, double sum) {
    TVXString text;
    text.PrintF(
        "Součet objemových podílů konstrukce č. %d ve vybavení stavby je %d%% a má být 100%%"_vx.c_str(),
        construction + 1, static_cast<int>(sum));
    list.AddError(text, "Vybaveni"_vx);
}

// Clears the flag on every way out of its scope.
class GuardFlag {
public:
    explicit GuardFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardFlag() { flag_ = false; }
    // A copy would clear the flag at its own end, while the scope of the first guard is still
    // running.
    GuardFlag(const GuardFlag&) = delete;
    GuardFlag& operator=(const GuardFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

int CheckPodlazi(TVXDataObject* row, TVXConsistList& list) {
    if (ZeroOrNotGiven(row->GetExpression("Plocha").Evaluate()))
        list.AddError("Musí být vyplněna zastavěná plocha podlaží"_vx, "Plocha"_vx);
    if (ZeroOrNotGiven(row->GetDouble("Vyska")))
        list.AddError("Musí být vyplněna výška podlaží."_vx, "Vyska"_vx);
    return 0;
}

int CheckObestavenyProstor(TVXDataObject* row, TVXConsistList& list) {
    if (ZeroOrNotGiven(row->GetExpression("OP").Evaluate()))
        list.AddError("Musí být zadán obestavěný prostor."_vx, "OP"_vx);
    return 0;
}

int CheckPodlahovaPlocha(TVXDataObject* row, TVXConsistList& list) {
    if (ZeroOrNotGiven(row->GetExpression("Plocha").Evaluate()))
        list.AddError("Musí být zadána podlahová plocha."_vx, "Plocha"_vx);
    return 0;
}

namespace {

// Sums are built over runs of neighbouring rows with the same "Konstrukce", so the rows of one
// split construction have to stand together. Parts of 60 and 40 close at 100 without a finding.
int CheckVybaveniRows(TVXDataObject* record, TVXConsistList& list, bool sums) {
    TVXList* rows = record->GetList("Vybaveni");
    const uint16_t n = ListCount(rows);
    // The first run is construction 0 with a sum of 0; with sums on, a list without counted rows
    // therefore ends in one finding for it.
    uint8_t group = 0;
    double sum = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const uint8_t podil = row->GetByte("Podil");
        if (podil > 100) list.AddError("Podíl konstrukce může činit maximálně 100 %"_vx, "Podil"_vx);
        const double rozestavenost = row->GetDouble("Rozestavenost");
        if (rozestavenost > 100.0)
            list.AddError("Rozestavěnost konstrukce může činit maximálně 100 %"_vx, "Rozestavenost"_vx);
        // NaN fails both comparisons, so a completion not given is tested by name and reported
        // together with the negative ones.
        if (std::isnan(rozestavenost) || rozestavenost < 0.0)
            list.AddError("Rozestavěnost konstrukce nesmi být záporná"_vx, "Rozestavenost"_vx);
        int kinds = 0;
        for (const char* flag : {"S1", "S2", "S3", "S4", "S5"})
            if (row->GetBool(flag)) ++kinds;
        if (kinds == 0) list.AddError("Musí být uveden typ vybavení konstrukce"_vx, "S1"_vx);
        if (kinds > 1) list.AddError("Nesmí být zároveň uvedeno více typů vybavení konstrukce"_vx, "S1"_vx);

        // A row with no volume share is left out of the sums, though its limits were checked
        // above. The negated comparison also skips a NaN share, which a plain "<= 0.005" would let
        // through.
        if (!sums || !(std::fabs(row->GetDouble("ZP")) > 0.005)) continue;
        const uint8_t construction = row->GetByte("Konstrukce");
        if (construction == group) {
            sum += ShareOr0(podil);
            continue;
        }
        // A change of construction closes the run before it.
        if (sum != 100.0) AddSplitSumError(list, group, sum);
        group = construction;
        sum = ShareOr0(podil);
    }
    // The last run has no following row to close it.
    if (sums && sum != 100.0) AddSplitSumError(list, group, sum);
    return 0;
}

} // namespace

int CheckVybaveni(TVXDataObject* record, TVXConsistList& list) {
    return CheckVybaveniRows(record, list, true);
}

int CheckVybaveni(TVXDataObject* record, TVXConsistList& list, uint8_t category, VyhlaskaCode decree) {
    // The shares the table lacks are no fault of the valuer's entry.
    const TVXString missing = KonstrukcePodilyMissing(*record, category, decree);
    if (!missing.IsEmpty()) list.AddError(missing, "Vybaveni"_vx);
    // The row limits and the rule of exactly one kind are checked either way; only the sums depend
    // on a complete table.
    return CheckVybaveniRows(record, list, missing.IsEmpty());
}

double ComputeK4(TVXMethod* method) {
    if (!method) return 0.0;
    TVXDataObject* record = &method->Input;
    TVXList* rows = record->GetList("Vybaveni");
    const uint16_t n = ListCount(rows);
    const TVXString prepocist = "Přepočíst podíl"_vx;

    // Set while the nested computation runs, whose own K4 takes the shares as they stand.
    static bool deriving = false;
    // The inner call made through AddedConstructionShare finds the flag set and skips this pass;
    // without it the two functions would call each other without end.
    if (!deriving) {
        GuardFlag guard(deriving);
        for (uint16_t i = 0; i < n; ++i) {
            TVXDataObject* row = ListRecord(rows, i);
            // Only a row that is both marked for recalculation and flagged "S5" has its share
            // derived from its price; the others keep the share they hold.
            if (row && row->GetBool(prepocist.c_str()) && row->GetBool("S5"))
                row->SetDouble("ZP", AddedConstructionShare(method, row->GetDouble("Cena konstrukce")));
        }
    }

    double k = 0.0;
    bool description = false;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        if (!row->GetString("Popis").IsEmpty()) description = true;
        const double zp = row->GetDouble("ZP");
        // Tested before the kind, so a row without a share is marked as not considered whatever
        // its flags say.
        if (ZeroOrNotGiven(zp)) {
            row->SetString("Druh", Utf8ToVX(EK_NEUVAZUJE.text));
            row->SetString("S", EK_NEUVAZUJE.abbreviation);
            row->SetDouble("K", EK_NEUVAZUJE.coefficient);
            row->SetDouble("K4", 0.0);
            continue;
        }
        const EquipmentKind* kind = K4Kind(row);
        // A share without a kind adds nothing, and the row keeps its earlier "Druh", "S", "K" and
        // "K4".
        if (!kind) continue;
        const double p = ShareOr0(row->GetByte("Podil"));
        const double c = kind->coefficient;
        row->SetString("Druh", Utf8ToVX(kind->text));
        row->SetString("S", kind->abbreviation);
        row->SetDouble("K", c);
        // Both p and zp are percentages, hence 0.0001 for a fraction. With p 50, c 1 and zp 8 the
        // row adds 0.04 here and shows 4.00 below; four decimals of the fraction match two of the
        // percentage.
        k += RoundToDecimals(p * c * zp * 0.0001, 4);
        row->SetDouble("K4", RoundToDecimals(c * zp * p * 0.01, 2));
    }
    record->SetBool("Some description", description);
    record->SetDouble("Součet podílů"_vx.c_str(), k * 100.0);
    return k;
}

double AddedConstructionShare(TVXMethod* method, double price) {
    CalcInfo scratch;
    if (method && method->Variant && method->Variant->Compute) {
        // A record without class takes every write and keeps nothing.
        TVXDataClassObject discard;
        method->Variant->Compute(method, &scratch, &discard);
    }
    // K4 and Kp are left out of the product, so the derived share does not depend on the equipment
    // shares it will become part of.
    const double q = scratch.BasePrice * scratch.EnclosedVolume * scratch.K1 * scratch.K2 * scratch.K3 *
                     scratch.K5 * scratch.Ki;
    double s = 0.0;
    // A price of 50000 against 1000000 gives a share of 5. If the product is NaN or close to 0,
    // the share stays 0 instead of dividing by it.
    if (!std::isnan(q) && std::fabs(q) > 0.005) s = price / q * 100.0;
    return std::fabs(price) < 0.005 ? 0.0 : s;
}

uint8_t MovableParagraph(VyhlaskaCode code) {
    // The newest decree is tested first because it also passes the older test. 540/2002 falls
    // between the two limits and gets 17.
    if (VyhlaskaAtLeast(code, VYHLASKA_3_2008)) return 18;
    if (VyhlaskaAtLeast(code, VYHLASKA_279_1997)) return 17;
    return 18;
}
