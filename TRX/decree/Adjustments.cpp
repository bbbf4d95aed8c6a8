/*
 * Corrects a building's price for a protected monument, unfinished construction, wear, an
 * ownership share and radon. Most corrections come as a check that adds findings to a list, a step
 * that returns the new price, and a function that fills the report record. The price steps write
 * the price they received into the appraisal record as "Vychozi cena", and the report functions
 * recompute their figures from that stored value, so a step has to run before its report.
 * ApplyBuildingAdjustments chains monument, unfinished construction, wear and radon in that order,
 * while the ownership share stays a separate call.
 */
#include "Adjustments.h"

#include "AdjustmentRecords.h"
#include "CalcInfo.h"
#include "ConstructionShares.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <cmath>

namespace {

// The age that the monument's coefficient K7 grows with; an age not given counts 0.
double MonumentAge(TVXDataObject* record) {
    // A word field has a reserved value for "not given", so it must be tested before it is used as
    // a number.
    const uint16_t age = record->GetWord("Opotrebeni.Stari");
    return is_NaN(age) ? 0.0 : age;
}

// The base is 1.5 for a national monument and 1.2 otherwise, plus 0.0005 per year. At 100 years
// that gives 1.55 or 1.25.
double MonumentK7(double age, bool national) {
    return RoundToDecimals(0.0005 * age + (national ? 1.5 : 1.2), 4);
}

// Works of art count from their price; one without a price adds nothing.
double ArtSum(TVXDataObject* record) {
    TVXList* list = record->GetList("Pamatka.Umelecke predmety");
    double sum = 0.0;
    for (uint16_t i = 0; i < ListCount(list); ++i)
        if (TVXDataObject* art = ListRecord(list, i)) sum += ValueOr0(art->GetDouble("Cena predmetu"));
    return sum;
}

// The part of a construction left unbuilt, in % of the building; a share or completion not given
// counts 0.
double UnbuiltPart(TVXDataObject* row) {
    // A construction with a 20 % share that is 40 % complete leaves 0.01 * 60 * 20 = 12 % of the
    // building unbuilt. A missing completion therefore counts the whole share as unbuilt, while a
    // missing share adds nothing.
    return RoundTo2(0.01 * (100.0 - ValueOr0(row->GetDouble("Rozestavenost konstrukce"))) *
                    ValueOr0(row->GetDouble("Obj podil konstrukce")));
}

double ShareTerm(uint32_t v) {
    return is_NaN(v) ? 0.0 : static_cast<double>(v);
}

} // namespace

// Takes the monument's own sub-record, so its field names lack the "Pamatka." prefix used by the
// functions that take the whole record. Findings go only into the list; the return value is 0 on
// every path.
int CheckPamatka(TVXDataObject* pamatka, TVXConsistList& list, VyhlaskaCode code) {
    if (!pamatka || VyhlaskaAtLeast(code, VYHLASKA_127_1999) || !pamatka->GetBool("Is pamatka")) return 0;
    TVXList* arts = pamatka->GetList("Umelecke predmety");
    for (uint16_t i = 0; i < ListCount(arts); ++i) {
        TVXDataObject* art = ListRecord(arts, i);
        if (!art) continue;
        const double cena = art->GetDouble("Cena predmetu");
        // A price of zero is reported just like a missing one.
        if (std::isnan(cena) || cena == 0.0)
            list.AddError("Musí být vyplněna položka cena."_vx, "Cena predmetu"_vx);
        if (art->GetString("Nazev predmetu").IsEmpty())
            list.AddError("Musí být vyplněna položka název."_vx, "Nazev predmetu"_vx);
    }
    return 0;
}

// The multipliers apply under decree 178/1994 alone; under other decrees a monument sets used but
// its price is not multiplied. The flag used is only ever raised here, so the caller has to start
// it at false, whereas wearAllowed is set on every call.
double ApplyPamatka(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, bool& wearAllowed) {
    wearAllowed = true;
    if (!record) return price;
    double result = price;
    record->SetDouble("Pamatka.Vychozi cena", price);
    if (record->GetBool("Pamatka.Is pamatka")) {
        used = true;
        if (VyhlaskaEqual(code, VYHLASKA_178_1994)) {
            const double age = MonumentAge(record);
            if (record->GetByte("Pamatka.Kategorie pamatky") == 0) {
                // At 100 years a price of 1,000,000 becomes 1,000,000 * 2 * 1.25 = 2,500,000, and
                // wear is still deducted afterwards.
                result = RoundToCents(price * 2.0 * MonumentK7(age, false));
            } else {
                // At 100 years 1,000,000 becomes 1,000,000 * 5 * 1.55 = 7,750,000, less the
                // restoration costs. Clearing wearAllowed makes ApplyBuildingAdjustments skip the
                // whole wear step.
                result = RoundToCents(price * 5.0 * MonumentK7(age, true)) -
                         ValueOr0(record->GetDouble("Pamatka.Naklady na obnoveni"));
                wearAllowed = false;
            }
        }
    }
    // The works of art depend on the decree alone, up to and including 279/1997. They are added
    // after the multipliers, so their prices are not multiplied.
    if (VyhlaskaAtMost(code, VYHLASKA_279_1997)) result += ArtSum(record);
    return result;
}

// Repeats the formulas of ApplyPamatka on the stored starting price, so a change to a multiplier
// or to the rounding has to be made in both places.
std::unique_ptr<TVXDataClassObject> PamatkaReportData(TVXDataObject* record, VyhlaskaCode code) {
    auto r = std::make_unique<TVXDataClassObject>(DC_KULTURNI_PAMATKA_V());
    if (!record) return r;
    const double vc = record->GetDouble("Pamatka.Vychozi cena");
    double mcena2 = 0.0;
    if (VyhlaskaEqual(code, VYHLASKA_178_1994)) {
        const double age = MonumentAge(record);
        r->SetBool("IS KOEF", true);
        if (record->GetByte("Pamatka.Kategorie pamatky") == 0) {
            const double k7 = MonumentK7(age, false);
            mcena2 = RoundToCents(vc * 2.0 * k7);
            r->SetDouble("K6", 2.0);
            r->SetDouble("K7", k7);
            r->SetDouble("MCENA1", mcena2);
        } else {
            const double k7 = MonumentK7(age, true);
            const double mcena1 = RoundToCents(vc * 5.0 * k7);
            const double naklady = record->GetDouble("Pamatka.Naklady na obnoveni");
            r->SetBool("IS NARODNI", true);
            r->SetDouble("K6", 5.0);
            r->SetDouble("K7", k7);
            r->SetDouble("MCENA1", mcena1);
            // The flag depends on the costs being given, not on their size: an entered zero still
            // sets it, and a missing value is subtracted as 0.
            if (!std::isnan(naklady)) r->SetBool("IS NAKLADY", true);
            mcena2 = mcena1 - ValueOr0(naklady);
        }
        r->SetDouble("MCENA2", mcena2);
    }
    const double predmety = VyhlaskaAtMost(code, VYHLASKA_279_1997) ? ArtSum(record) : 0.0;
    r->SetDouble("PREDMETY CELKEM", predmety);
    r->SetDouble("NOVA CENA", mcena2 + predmety);
    return r;
}

int CheckNedostavba(TVXDataObject* record, TVXConsistList& list) {
    if (!record || !record->GetBool("Nedostavba.Is nedostavba")) return 0;
    TVXList* rows = record->GetList("Nedostavba.Konstrukce");
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const double podil = row->GetDouble("Obj podil konstrukce");
        if (std::isnan(podil) || podil == 0.0)
            list.AddError("Musí být vyplněn objemový podíl konstrukce."_vx, "Obj podil konstrukce"_vx);
        if (row->GetString("Jmeno konstrukce").IsEmpty())
            list.AddError("Musí být vyplněn název konstrukce."_vx, "Jmeno konstrukce"_vx);
    }
    return 0;
}

// Mode 0 derives the coefficient from the rows of unfinished constructions, and mode 1 takes it
// from ComputeRozestavenost. Any other mode only stores the starting price. The product is
// returned without rounding to cents.
double ApplyNedostavba(TVXDataObject* record, VyhlaskaCode, double price, bool& used, int mode) {
    if (!record) return price;
    record->SetDouble("Nedostavba.Vychozi cena", price);
    if (mode == 0) {
        // Written before the early return, because NedostavbaReportData picks its branch by this
        // flag and not by the mode.
        record->SetBool("Nedostavba.Is simple", true);
        if (!record->GetBool("Nedostavba.Is nedostavba")) return price;
        used = true;
        TVXList* rows = record->GetList("Nedostavba.Konstrukce");
        double s = 0.0;
        for (uint16_t i = 0; i < ListCount(rows); ++i)
            if (TVXDataObject* row = ListRecord(rows, i)) s += UnbuiltPart(row);
        // The unbuilt parts are summed in percent: rows of 12 and 8 give 1 - 0.01 * 20 = 0.8, so
        // 1,000,000 becomes 800,000.
        const double k = RoundToDecimals(1.0 - 0.01 * s, 4);
        record->SetDouble("Nedostavba.Koeficient", k);
        return price * k;
    }
    if (mode == 1) {
        record->SetBool("Nedostavba.Is simple", false);
        // A finished building keeps its price, whatever completion its rows show.
        if (!record->GetBool("Is nedostavba")) {
            record->SetDouble("Nedostavba.Koeficient", 1.0);
            return price;
        }
        used = true;
        const double k = 0.01 * ComputeRozestavenost(record);
        record->SetDouble("Nedostavba.Koeficient", k);
        return price * k;
    }
    return price;
}

std::unique_ptr<TVXDataClassObject> NedostavbaReportData(TVXDataObject* record) {
    auto r = std::make_unique<TVXDataClassObject>(DC_NEDOKONCENA_STAVBA_V());
    if (!record) return r;
    r->SetBool("Var 1", false);
    r->SetBool("Var 2", false);
    r->SetBool("Var 3", false);
    const double vc = record->GetDouble("Nedostavba.Vychozi cena");
    double s = 0.0;
    double k = 1.0;
    if (record->GetBool("Nedostavba.Is simple")) {
        r->SetBool("Var 1", true);
        TVXList* rows = record->GetList("Nedostavba.Konstrukce");
        TVXList* out = r->GetList("Konstrukce");
        TVXDataClass* itemClass = r->GetListClass("Konstrukce");
        for (uint16_t i = 0; i < ListCount(rows); ++i) {
            TVXDataObject* row = ListRecord(rows, i);
            if (!row) continue;
            const double soucin = UnbuiltPart(row);
            auto* item = new TVXDataClassObject(itemClass);
            item->SetString("Nazev konstrukce", row->GetString("Jmeno konstrukce"));
            item->SetDouble("Podil K", row->GetDouble("Obj podil konstrukce"));
            item->SetDouble("Rozest K", row->GetDouble("Rozestavenost konstrukce"));
            item->SetDouble("Soucin", soucin);
            out->Insert(item);
            s += soucin;
            // Recomputed from the running sum after each row, so the last row leaves the final
            // coefficient and an empty list leaves it at 1.
            k = RoundToDecimals(1.0 - 0.01 * s, 4);
        }
    } else if (record->GetBool("Is nedostavba")) {
        // The rows are not read in this branch, so "Procento R" stays 0 and only the coefficient
        // carries the result.
        k = 0.01 * ComputeRozestavenost(record);
    }
    r->SetDouble("Procento R", s);
    r->SetDouble("Koeficient R", k);
    r->SetDouble("Nova cena", vc * k);
    return r;
}

int CheckVPodil(TVXDataObject* vpodil, TVXConsistList& list) {
    if (vpodil && vpodil->GetBool("Is vpodil") && vpodil->GetDword("Podil 2") < vpodil->GetDword("Podil 1"))
        list.AddError("Vlastnický podíl musí být menší než 1."_vx, "Podil 1"_vx);
    return 0;
}

// One quarter of 1,000,000 gives the coefficient 0.25 and the price 250,000. The coefficient is
// returned unrounded, and only the price is rounded to cents. A missing numerator counts 0 and
// brings the price to 0.
double ApplyVPodil(TVXDataObject* record, VyhlaskaCode, double price, bool& used, double& coefficient) {
    coefficient = 1.0;
    if (!record) return price;
    record->SetDouble("VPodil.Vychozi cena", price);
    if (!record->GetBool("VPodil.Is vpodil")) return price;
    used = true;
    const double p1 = ShareTerm(record->GetDword("VPodil.Podil 1"));
    const double p2 = ShareTerm(record->GetDword("VPodil.Podil 2"));
    // A share without a denominator leaves the price as it is.
    if (p2 == 0.0) return price;
    coefficient = p1 / p2;
    return RoundToCents(p1 * price / p2);
}

std::unique_ptr<TVXDataClassObject> VPodilReportData(TVXDataObject* record) {
    auto r = std::make_unique<TVXDataClassObject>(DC_VLASTNICKY_PODIL_V());
    if (!record) return r;
    const double vc = record->GetDouble("VPodil.Vychozi cena");
    const double p1 = ShareTerm(record->GetDword("VPodil.Podil 1"));
    const double p2 = ShareTerm(record->GetDword("VPodil.Podil 2"));
    r->SetDouble("Podil V cena", vc);
    if (p2 == 0.0) {
        r->SetDouble("Podil koef", 1.0);
        r->SetDouble("Podil U cena", vc);
        return r;
    }
    // The reported price is computed from the rounded coefficient, so the two printed figures
    // multiply out: 1/3 shows as 0.3333 and turns 1,000,000 into 333,300.
    const double koef = RoundToDecimals(p1 / p2, 4);
    r->SetDouble("Podil koef", koef);
    r->SetDouble("Podil U cena", RoundToCents(vc * koef));
    return r;
}

int CheckRadon(TVXDataObject*, TVXConsistList&) {
    return 0;
}

// The 7 % deduction exists from decree 279/1997 on, so 1,000,000 becomes 930,000. In every other
// case coefficient stays 1, and the caller can multiply by it without testing used.
double ApplyRadon(TVXDataObject* record, VyhlaskaCode code, double price, bool& used, double& coefficient) {
    coefficient = 1.0;
    if (!record) return price;
    record->SetDouble("Radon.Vychozi cena", price);
    if (!VyhlaskaAtLeast(code, VYHLASKA_279_1997) || !record->GetBool("Radon.Is radon")) return price;
    used = true;
    coefficient = 0.93;
    return RoundToCents(price * 0.93);
}

std::unique_ptr<TVXDataClassObject> RadonReportData(TVXDataObject* record, VyhlaskaCode code) {
    auto r = std::make_unique<TVXDataClassObject>(DC_RADON_V());
    if (!record) return r;
    const double vc = record->GetDouble("Radon.Vychozi cena");
    // The deduction is rounded first and then subtracted, so the starting price, deduction and
    // result agree to the cent on the report.
    const double srazka = RoundToCents(vc * 0.07);
    r->SetByte("Paragraf radon", VyhlaskaAtLeast(code, VYHLASKA_3_2008) ? 21 : 20);
    r->SetDouble("Radon V cena", vc);
    r->SetDouble("Radon srazka", srazka);
    r->SetDouble("Radon U cena", RoundToCents(vc - srazka));
    return r;
}

TBuildingAdjusted ApplyBuildingAdjustments(TVXDataObject& record, VyhlaskaCode code, double price,
                                           const TBuildingAdjustment& how, CalcInfo& ci) {
    TBuildingAdjusted a;
    double P = ApplyPamatka(&record, code, price, a.UsedPamatka, a.WearAllowed);
    // Taken before the unfinished step, so this figure describes the building as if complete. Wear
    // and radon are applied to it separately below.
    ci.ObjectPrice = P;
    P = ApplyNedostavba(&record, code, P, a.UsedNedostavba, how.NedostavbaMode);
    a.UnfinishedPrice = a.WearBase = ci.PriceNoWear = P;
    // Dividing takes the Kp factor back out of the price, so how.Kp must not be zero. With Kp
    // 1.25, a price of 1,000,000 gives 800,000.
    ci.PriceNoWearNoKp = P / how.Kp;
    // Records the wear base even when the monument step has ruled wear out; when wear is allowed,
    // the later write replaces it.
    if (how.WearBaseAlways) record.SetDouble("Opotrebeni.Vychozi cena", P);

    double back = 0.0;
    if (a.WearAllowed) {
        // The callback runs before the wear base is stored, so the base is P as it stands after
        // the call. The amount returned is held aside from wear and added back afterwards.
        if (how.WornApart) back = how.WornApart(P);
        a.WearBase = P;
        record.SetDouble("Opotrebeni.Vychozi cena", P);
        TVXDataObject* wear = record.GetDataObject("Opotrebeni");
        const uint8_t wearKind = record.GetByte("Opotrebeni.Opotrebeni typ");
        // The method depends on the decree and the building category as well as on the chosen
        // kind. It is stored in the record and also passed to ApplyOpotrebeni.
        a.WearMethod = SetOpotrebeniTyp(code, wearKind, how.Category, wear);
        record.SetByte("Opotrebeni.Opotrebeni met", a.WearMethod);
        TVXConsistList findings;
        CheckOpotrebeni(wear, findings, code);
        // A wear record with errors leaves the price unworn.
        if (!findings.IsError()) {
            a.WearPercent = ApplyOpotrebeni(&record, nullptr, a.WearMethod);
            // Wear of 30 % turns 1,000,000 into 700,000.
            P = RoundToCents((1.0 - 0.01 * a.WearPercent) * P);
        }
        // The flag follows the kind chosen in the record, not the method derived from it, and is
        // set even when the check found errors.
        ci.Flags |= how.AnalyticWearPanel && wearKind == OT_ANALYTICKA ? CI_WEAR_ANALYTIC : CI_WEAR;
        ci.WearPercent = a.WearPercent;
        ci.ObjectPrice = RoundTo2((100.0 - a.WearPercent) * ci.ObjectPrice * 0.01);
    }
    // Added after the wear deduction but before radon, so this part escapes wear yet is still
    // reduced by radon. If wear was not allowed, the callback never ran and 0 is added.
    if (how.WornApart) P += back;
    a.WornPrice = P;

    double factor = 1.0;
    P = ApplyRadon(&record, code, P, a.UsedRadon, factor);
    // The prices kept for the calculation info get the same radon factor as P. Without radon the
    // factor is 1 and these lines only round.
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    ci.ObjectPrice = RoundTo2(ci.ObjectPrice * factor);
    a.Price = P;
    return a;
}
