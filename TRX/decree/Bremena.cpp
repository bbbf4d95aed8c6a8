/*
 * Prices an easement from a method's input record and ties the check, the computation and the
 * frame creator to its catalogue variant. "Druh" chooses how the yearly benefit arises; the
 * benefit times a number of years, or a lump sum, then passes through the ownership share, the
 * rounding and, last, the sign. The price is returned and, where the caller supplies them, also
 * written to the CalcInfo and the result record. The computation does not run the check: it skips
 * rows without an amount, which the check reports as errors.
 */
#include "Bremena.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "DecreeAnnexTables.h"
#include "EasementRecords.h"
#include "Ki.h"
#include "Method.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>
#include <string>

namespace {

// Kinds of duration as the easement frame writes them into "Doba trvání".
constexpr uint8_t kDobaDozivoti = 0;
constexpr uint8_t kDobaLet = 1;

// Keeps "given" apart from the sum, because a sum of 0 can mean either that no amount was entered
// or that zero was.
struct TSums {
    double sum = 0.0;
    bool several = false; // the list has more than one row
    bool given = false;   // at least one row has its amount
};

// Σ RoundTo2("KCena") over the rows whose amount is given.
TSums SumRents(TVXList* rows) {
    // Row count and amounts are judged separately: two rows of which one is blank give several =
    // true and the sum of the other alone. Each amount is rounded before it is added, so the sum
    // matches the rounded rows.
    TSums s;
    const uint16_t n = ListCount(rows);
    s.several = n > 1;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const double k = row->GetDouble("KCena");
        if (std::isnan(k)) continue;
        s.sum += RoundTo2(k);
        s.given = true;
    }
    return s;
}

// Reports an empty list once under the list's own item, and otherwise one error for each row
// without an amount, under "KCena". A null list should not be told apart here from an empty one,
// as ListCount alone decides.
void CheckRows(TVXList* rows, TVXConsistList& list, const TVXString& emptyText, const char* emptyItem,
               const TVXString& rowText) {
    const uint16_t n = ListCount(rows);
    if (n == 0) list.AddError(emptyText, TVXString(emptyItem));
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (row && std::isnan(row->GetDouble("KCena"))) list.AddError(rowText, "KCena"_vx);
    }
}

} // namespace

const SelItem* BremenaDruhItems() {
    return DecreeTables::BremenaDruh.Rows;
}

const SelItem* BremenaTypItems() {
    return DecreeTables::BremenaTyp.Rows;
}

// Findings go into the list; the return value is false on every path, so it carries no verdict.
// Kinds 0 and 1 need their usual rows and the agreed rents, kind 2 needs the yearly benefit, and
// kind 3 needs nothing because its amount is fixed.
bool CheckBremena(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& r = method->Input;
    const uint8_t druh = r.GetByte("Druh");
    if (druh == 0)
        CheckRows(r.GetList("O Najem"), list, "není vyplněn žádný obvyklý nájem"_vx, "O Najem",
                  "není vyplněno obvyklé nájemné"_vx);
    if (druh == 1)
        CheckRows(r.GetList("O Cena"), list, "není vyplněna žádná obvyklá cena"_vx, "O Cena",
                  "není vyplněna obvyklá cena"_vx);
    if (druh == 0 || druh == 1)
        CheckRows(r.GetList("S Najem"), list, "není vyplněn žádný sjednaný nájem"_vx, "S Najem",
                  "není vyplněn sjednaný nájem"_vx);
    if (druh == 2 && std::isnan(r.GetDouble("Uzitek")))
        list.AddError("Není zadán roční užitek."_vx, "Uzitek"_vx);
    return false;
}

double ComputeBremena(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXDataObject& r = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const uint8_t druh = r.GetByte("Druh");

    double O = 0.0, S = 0.0, M = 0.0, benefit = 0.0;
    // Elements 1 to 6 of vb become the "Is VB1" to "Is VB6" flags of the result; element 0 is
    // unused, so that index and name agree.
    bool vb[7] = {}, isSO = false, isSS = false, isO1 = false, isO2 = false, isMax = false, dozivoti = false;
    if (druh == 0 || druh == 1) {
        vb[druh == 0 ? 1 : 2] = true;
        vb[4] = true;
        if (druh == 0) {
            const TSums o = SumRents(r.GetList("O Najem"));
            O = o.sum;
            isSO = o.several;
        } else {
            TVXList* rows = r.GetList("O Cena");
            const uint16_t n = ListCount(rows);
            isSO = n > 1;
            for (uint16_t i = 0; i < n; ++i) {
                TVXDataObject* row = ListRecord(rows, i);
                if (!row) continue;
                const double k = row->GetDouble("KCena");
                if (std::isnan(k)) continue;
                // A usual price is turned into a yearly yield by its percentage: 5 % of 200000
                // gives 10000. The yield is stored back into the input row as "ICena", so
                // computing changes the input record.
                const double yield = 0.01 * (RoundTo2(row->GetDouble("Procento")) * RoundTo2(k));
                row->SetDouble("ICena", yield);
                O += yield;
            }
        }
        const TSums s = SumRents(r.GetList("S Najem"));
        S = s.sum;
        isSS = s.several;
        vb[3] = s.given;
        // The usual rent or yield is the default, so it stands when no agreed rent has an amount;
        // then neither isO1 nor isO2 is set.
        M = O;
        if (vb[3]) {
            // The agreed rent counts when it reaches two thirds of the usual one.
            if (O * 2.0 * (1.0 / 3.0) <= S) {
                M = S;
                isO2 = true;
            } else {
                isO1 = true;
            }
        }
        // "Omezeni" acts as a percentage of M: 50 with M = 6500 gives a yearly benefit of 3250.
        benefit = RoundTo2(0.01 * (r.GetByte("Omezeni") * M));
    } else if (druh == 2) {
        vb[5] = true;
        benefit = RoundTo2(r.GetDouble("Uzitek"));
    } else if (druh == 3) {
        vb[6] = true;
    }

    // The frame writes the kind of duration into "Doba trvání" and the years into "Počet let";
    // an indefinite term counts five years' benefit.
    uint16_t n = 5;
    // Years are capped at 5 and isMax records that the cap took effect: 8 years count as 5 with
    // isMax set, exactly 5 leave it clear, and 0 years make the price 0. Only the lifetime kind
    // exceeds the cap, with 10.
    switch (r.GetByte("Doba trvání"_vx.c_str())) {
    case kDobaDozivoti:
        n = 10;
        dozivoti = true;
        break;
    case kDobaLet:
        n = r.GetWord("Počet let"_vx.c_str());
        if (n > 5) {
            n = 5;
            isMax = true;
        }
        break;
    default:
        break;
    }

    // The lump sum ignores the duration, although n is still reported. A kind above 3 has no
    // benefit and so comes to 0.
    const double B = druh == 3 ? 10000.0 : n * benefit;
    bool usedVPodil = false;
    double factor = 1.0;
    const double V = RoundTo2(ApplyVPodil(&r, decree, B, usedVPodil, factor));
    // The sign is applied after the share and the rounding, so V stays unsigned for "Orig cena"
    // while the returned price and "Cena" carry the minus.
    const bool negative = r.GetByte("Typ") == 2;
    const double P = negative ? -V : V;

    if (result) {
        TVXDataObject& out = *result;
        const SelItem* caption = FindSelItem(druh, BremenaDruhItems());
        out.SetString("Druh bremene text",
                      caption && caption->caption ? TVXString(caption->caption) : TVXString());
        out.SetDouble("SO cena", O);
        out.SetDouble("SS cena", S);
        out.SetDouble("Rocni uzitek", benefit);
        out.SetDouble("Bremeno", B);
        out.SetDouble("MCena", M);
        out.SetDouble("Cena", P);
        out.SetBool("USED VPODIL", usedVPodil);
        // The narrowing to a byte loses nothing, as n is at most 10 here.
        out.SetByte("Doba trvani bremene", static_cast<uint8_t>(n));
        out.SetDouble("Orig cena", V);
        out.SetBool("Is negative", negative);
        for (int i = 1; i <= 6; ++i)
            out.SetBool(("Is VB" + std::to_string(i)).c_str(), vb[i]);
        out.SetBool("Is O1", isO1);
        out.SetBool("Is O2", isO2);
        out.SetBool("Is SO", isSO);
        out.SetBool("Is SS", isSS);
        out.SetBool("Is max", isMax);
        out.SetBool("Is dozivoti", dozivoti);
    }

    if (info) {
        // Flags are replaced, not added to. The final figures all take the signed price P, while
        // PriceBeforeWear and PriceNoKp take B, which is unsigned and not yet reduced by the
        // share.
        info->Flags = CI_FINAL_PRICE;
        info->FinalPrice = info->PriceNoWear = info->ObjectPrice = P;
        info->FinalPriceNoKp = info->PriceNoWearNoKp = P;
        info->PriceBeforeWear = info->PriceNoKp = B;
    }
    return P;
}

// Returns a reference so that the widget layer can assign the hook through it. The static inside
// the function is ready at the first call, whatever order the program's globals are initialised
// in.
TBremenaFrameCreator& BremenaFrameHook() {
    static TBremenaFrameCreator hook = nullptr;
    return hook;
}

TVXFrame* CreateBremenaFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TBremenaFrameCreator hook = BremenaFrameHook();
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET);
}

void RegisterBremena() {
    // The record classes are registered before the variant is looked up, so they are available
    // even when the lookup finds nothing and the function returns early.
    RegisterEasementRecordClasses();
    const TVariantFacts* facts = KnownVariantFacts("Věcná břemena");
    if (!facts) return;
    TVXMVariant* v = UnitVariant(*facts);
    v->Check = &CheckBremena;
    v->CreateFrame = &CreateBremenaFrame;
    v->Compute = &ComputeBremena;
    v->Convert = nullptr;
}

void UnregisterBremena() {}
