/*
 * Turns a building's input record into the shared parts of a decree valuation: its total enclosed
 * volume, the decision on the movable-building reduction, the bank's output items and the checks
 * of its adjustments. The volume walk and the reduction rule also write to the input record,
 * labelling rows or clearing a flag, so calling them is not a pure query. What the functions share
 * is that record; nothing is kept between calls.
 */
#include "DecreeCommon.h"

#include "Adjustments.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "DecreeLookups.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "Rounding.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <cmath>

TVXString PristavbaLabel(TVXDataObject& in, uint8_t pristavba) {
    if (pristavba == 255) return "Původní část"_vx;
    // An extension that is gone leaves the label empty rather than ending the computation.
    if (pristavba >= ListCount(in.GetList("Pristavba"))) return TVXString();
    return in.GetString("Pristavba.%.Nazev", pristavba);
}

// Completion comes in as a fraction and leaves as a percentage: 0.6 is written as 60.
void WriteBankFigures(TVXDataObject& out, TVXDataObject& in, TVXMethod* method, const TBankFigures& f) {
    const double k = f.Completion;
    out.SetDouble("BUZ_ZP", f.BuiltUpArea);
    out.SetDouble("BUZ_OP", f.EnclosedVolume);
    out.SetDouble("BUZ_JCena", f.UnitPrice);
    out.SetDouble("BUZ_JCS", f.UnitPrice * k);
    out.SetDouble("BUZ_Rozestavenost", k * 100.0);
    out.SetWord("BUZ_Stari", in.GetWord("Opotrebeni.Stari"));
    out.SetWord("BUZ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));
    out.SetDouble("BUZ_Opotrebeni", f.Wear);
    out.SetDouble("BUZ_RCS", RoundToThousands(f.Reproduction * k));
    out.SetDouble("BUZ_VHS", RoundToThousands(f.Current * k));
    // Building type 2 gets the RCB and VHB pair multiplied by completion and rounded, equal to RCS
    // and VHS. Other types get the amounts as passed in, with neither step applied.
    if (ReviewDword(method, "Typ stavby") == 2) {
        out.SetDouble("BUZ_RCB", RoundToThousands(f.Reproduction * k));
        out.SetDouble("BUZ_VHB", RoundToThousands(f.Current * k));
    } else {
        out.SetDouble("BUZ_RCB", f.Reproduction);
        out.SetDouble("BUZ_VHB", f.Current);
    }
}

void CheckStructureAdjustments(TVXDataObject& in, TVXConsistList& list, VyhlaskaCode decree) {
    CheckPamatka(in.GetDataObject("Pamatka"), list, decree);
    CheckNedostavba(in.GetDataObject("Nedostavba"), list);
    CheckOpotrebeni(in.GetDataObject("Opotrebeni"), list, decree);
    CheckRadon(in.GetDataObject("Radon"), list);
    CheckVPodil(in.GetDataObject("VPodil"), list);
}

double WalkEnclosedVolume(TVXDataObject& in) {
    double op = 0.0;
    TVXList* rows = in.GetList("OP");
    const uint16_t n = ListCount(rows);
    uint8_t previous = 255;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const double value = row->GetExpression("OP").Evaluate();
        // Skipping here also leaves the row's labels untouched and keeps it from counting as the
        // previous row for the grouping below.
        if (std::isnan(value)) continue;
        op += RoundTo2(value);
        switch (row->GetByte("Typ")) {
        case 0:
            row->SetString("Typ str", "NP"_vx);
            break;
        case 1:
            row->SetString("Typ str", "Z"_vx);
            break;
        case 2:
            row->SetString("Typ str", "PP"_vx);
            break;
        default:
            break;
        }
        const uint8_t idx = row->GetByte("Idx");
        // Rows sharing an Idx form a run, and its first row is flagged. With Idx 0, 0, 1 the flags
        // are true, false, true.
        row->SetBool("Is first item", idx != previous);
        previous = idx;
        row->SetString("Pristavba str", PristavbaLabel(in, row->GetByte("Pristavba")));
    }
    return op;
}

// Three periods: before 452/2003 a set flag reduces the price, from 452/2003 until 617/2006 it
// does not, and from 617/2006 the first construction row decides. Where the flag is cleared, later
// readers of the record see false too.
bool MovableReduces(TVXDataObject& in, VyhlaskaCode decree) {
    if (!in.GetBool("Stavba movita")) return false;
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) {
        TVXDataObject* first = ListRecord(in.GetList("Vybaveni"), 0);
        if (first && first->GetBool("S4")) {
            in.SetBool("Stavba movita", false);
            return false;
        }
        return true;
    }
    if (VyhlaskaBefore(decree, VYHLASKA_452_2003)) return true;
    in.SetBool("Stavba movita", false);
    return false;
}
