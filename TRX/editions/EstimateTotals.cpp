// The recapitulation of a savings-bank or chamber appraisal: its rows per part and for the whole
// appraisal, in the current and the future state, and their totals in the appraisal's record.

#include "EstimateData.h"

#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "Rounding.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// NaN is the records' mark for a value not given, so tests for it go through here.
bool Given(double v) {
    return !std::isnan(v);
}

// A Double item of the record, or not given when the record has none.
double DoubleOf(TVXDataObject& record, const char* item) {
    return record.TestData(item) == dtDouble ? record.GetDouble(item) : NaN_Double();
}

// Values not given are left out, because a single NaN would turn the whole sum into NaN.
void Add(double& sum, double v) {
    if (Given(v)) sum += v;
}

// An object without a section, or whose section has no grid key, matches no grid.
bool GridIs(TVXObject* object, const char* gridKey) {
    return object->Section && object->Section->GridKey && std::strcmp(object->Section->GridKey, gridKey) == 0;
}

// Each key has its own branch in SumSectionValues, which writes that grid's items of a row. A key
// added here needs a branch there, or FillRow gets nothing from it.
const char* const kGrids[] = {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI",
                              "SG_POZEMKY", "SG_VYNOSY",  "SG_POROVNANI"};

// Item names with diacritics are written here in UTF-8 and have to be converted to the records'
// code page before the lookup.
double Item(TVXDataObject* row, const char* utf8) {
    return row->GetDouble(Utf8ToVX(utf8).c_str());
}

void SetItem(TVXDataObject* row, const char* utf8, double v) {
    row->SetDouble(Utf8ToVX(utf8).c_str(), v);
}

// One row: the six section sums and the derived totals.
TVXDataClassObject* FillRow(TVXReview* review, TVXList* objects, uint32_t partId, const TVXString& name,
                            bool perPart, bool useB, bool withSums, bool currentState) {
    auto* row = new TVXDataClassObject(DC_REKAPITULACE_ITEM());
    row->SetString("Název části"_vx.c_str(), name);
    if (!withSums) return row;
    // All six sections have to be summed before the totals below, which read the items that these
    // calls set.
    for (const char* grid : kGrids)
        SumSectionValues(objects, partId, row, grid, perPart, useB);
    SetItem(row, "Věcná hodnota ostatni stavby",
            Item(row, "Věcná hodnota ostatni") + Item(row, "Věcná hodnota prislusenstvi"));
    // Reads the subtotal set just above, so the order matters. With buildings 100, other
    // structures 20, accessories 10 and land 30, the subtotal is 30 and this total 160.
    SetItem(row, "Věcná hodnota",
            Item(row, "Věcná hodnota stavby") + Item(row, "Věcná hodnota ostatni stavby") +
                Item(row, "Hodnota pozemku"));
    SetItem(row, "Reprodukční hodnota ostatni stavby",
            Item(row, "Reprodukční hodnota ostatni") + Item(row, "Reprodukční hodnota prislusenstvi"));
    // The land has no part in the reproduction value, unlike in the total above.
    SetItem(row, "Reprodukční hodnota",
            Item(row, "Reprodukční hodnota stavby") + Item(row, "Reprodukční hodnota ostatni stavby"));
    if (currentState) {
        // Kind 0 takes only the budgets flagged as repairs, the other kinds take all budgets of
        // the buildings.
        const bool existing = review->ReviewData.GetDword("Typ stavby") == 0;
        review->ReviewData.SetDouble("Investice SS",
                                     existing ? Item(row, "Náklady na opravu") : Item(row, "Investice"));
    }
    return row;
}

// Tells ComputeRecapitulation which rows to fill. The B flag chooses between the two sets of
// result values in SumSectionValues, and the bundle names the object list that the future rows are
// summed from.
struct TStatePlan {
    bool current = true; // the current state sums (else its row stays empty)
    bool currentB = true;
    bool future = false;
    const char* futureBundle = "Objects";
};

// Kind 0 has a current state only, with the B values. Kind 1 reads the same objects twice, without
// B for the current state and with B for the future one. Kind 2 takes B values for both states,
// but the future ones come from a list of their own. Any other kind gets a current row holding
// just its name, and no future row.
TStatePlan PlanOf(uint32_t kind) {
    TStatePlan p;
    switch (kind) {
    case 0:
        break;
    case 1:
        p.currentB = false;
        p.future = true;
        break;
    case 2:
        p.future = true;
        p.futureBundle = "ObjectsF";
        break;
    default:
        p.current = false;
        break;
    }
    return p;
}

// Pairs of a total's name in the appraisal's record, still without its state suffix, and the row
// item that is summed into it.
const char* const kTotals[][2] = {{"Vecna celkem", "Věcná hodnota"},
                                  {"Vecna stav", "Věcná hodnota stavby"},
                                  {"Vecna prisl", "Věcná hodnota ostatni stavby"},
                                  {"Reprodukcni stavby", "Reprodukční hodnota stavby"},
                                  {"Reprodukcni ostatni", "Reprodukční hodnota ostatni stavby"},
                                  {"Reprodukcni", "Reprodukční hodnota"},
                                  {"Vecna poz", "Hodnota pozemku"},
                                  {"Vynosova", "Výnosová hodnota"},
                                  {"Porovnavaci", "Porovnávací hodnota"}};

// Adds up each item over the rows and stores it under the name with the suffix, such as "Vecna
// celkem SS". A missing or empty list writes 0 to every total, so no figure of an earlier run
// remains.
void WriteTotals(TVXReview* review, TVXList* rows, const char* suffix) {
    for (const auto& t : kTotals) {
        double sum = 0.0;
        for (uint32_t i = 0; rows && i < rows->Count(); ++i)
            if (auto* row = dynamic_cast<TVXDataObject*>(rows->GetItem(static_cast<uint16_t>(i))))
                Add(sum, Item(row, t[1]));
        review->ReviewData.SetDouble((std::string(t[0]) + " " + suffix).c_str(), sum);
    }
}

} // namespace

// Sums one grid's used objects, writes the sums into the row if there is one and returns the value
// sum. The row may be null when only the number is wanted. A null list or grid key gives 0.
double SumSectionValues(TVXList* objects, uint32_t partId, TVXDataObject* row, const char* gridKey,
                        bool perPart, bool useB) {
    double value = 0.0, reproduction = 0.0, budget = 0.0, repair = 0.0;
    const std::string_view grid(gridKey ? gridKey : "");
    for (uint32_t i = 0; objects && gridKey && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !object->Data.GetBool("Is used")) continue;
        // Without parts every used object counts, whatever part index it holds, and partId is not
        // looked at.
        if (perPart) {
            const uint32_t part = object->Data.GetDword("Part index");
            // The whole-appraisal row also takes the objects whose part is gone or never was set,
            // so that no object is missing from the totals.
            const bool whole = partId == kWholeAppraisalPart && BelongsToWholeAppraisal(object->Review, part);
            if (part != partId && !whole) continue;
        }
        if (!GridIs(object, gridKey)) continue;
        (void)object->GetPrice();
        // Only an object with exactly one method contributes; with none or with several it adds
        // nothing to any sum.
        if (object->MethodCount() != 1) continue;
        TVXMethod* m = object->GetMethod(0);
        if (!m) continue;
        TVXDataObject& in = m->Input;
        TVXDataObject& out = m->Result;
        if (grid == "SG_OBJEKTY" || grid == "SG_OSTATNI" || grid == "SG_PRISLUSENSTVI") {
            // The B item decides whether the object counts at all, even when the S value is the
            // one added. If the S value is then missing, DoubleOf returns NaN and Add skips it.
            if (out.TestData("BUZ_VHB") == dtDouble) Add(value, DoubleOf(out, useB ? "BUZ_VHB" : "BUZ_VHS"));
            if (out.TestData("BUZ_RCB") == dtDouble)
                Add(reproduction, DoubleOf(out, useB ? "BUZ_RCB" : "BUZ_RCS"));
            // A flagged budget counts in both sums: with 500 flagged and 300 not flagged, the
            // budget is 800 and the repairs are 500.
            if (grid == "SG_OBJEKTY" && in.TestData("AdditionalBUZ.Rozpocet") == dtDouble) {
                const double b = in.GetDouble("AdditionalBUZ.Rozpocet");
                Add(budget, b);
                if (in.GetBool("AdditionalBUZ.IsRozpocet")) Add(repair, b);
            }
        } else if (grid == "SG_POZEMKY") {
            // An existing building's appraisal has no future state: its land page offers no future
            // unit price, so the land's price is the current one.
            const bool existing = object->Review && object->Review->ReviewData.GetDword("Typ stavby") == 0;
            if (out.TestData("OC") == dtDouble) Add(value, DoubleOf(out, useB && !existing ? "OCB" : "OC"));
        } else if (grid == "SG_VYNOSY") {
            // In whole thousands, as the income page hands its value to the recapitulation.
            if (in.TestData("Cena") == dtDouble)
                Add(value, useB ? RoundToThousands(in.GetDouble("Cena")) : 0.0);
        } else if (grid == "SG_POROVNANI") {
            // As with the income value above, the comparison value exists only on the B side;
            // without useB the section's sum stays 0.
            if (out.TestData("Cena") == dtDouble) Add(value, useB ? out.GetDouble("Cena") : 0.0);
        }
    }
    if (!row) return value;
    // The sums start at 0, so the items are set even when no object matched. FillRow can then add
    // them up without meeting a NaN.
    if (grid == "SG_OBJEKTY") {
        SetItem(row, "Investice", budget);
        SetItem(row, "Náklady na opravu", repair);
        SetItem(row, "Věcná hodnota stavby", value);
        SetItem(row, "Reprodukční hodnota stavby", reproduction);
    } else if (grid == "SG_OSTATNI") {
        SetItem(row, "Věcná hodnota ostatni", value);
        SetItem(row, "Reprodukční hodnota ostatni", reproduction);
    } else if (grid == "SG_PRISLUSENSTVI") {
        SetItem(row, "Věcná hodnota prislusenstvi", value);
        SetItem(row, "Reprodukční hodnota prislusenstvi", reproduction);
    } else if (grid == "SG_POZEMKY") {
        SetItem(row, "Hodnota pozemku", value);
    } else if (grid == "SG_VYNOSY") {
        SetItem(row, "Výnosová hodnota", value);
    } else if (grid == "SG_POROVNANI") {
        SetItem(row, "Porovnávací hodnota", value);
    }
    return value;
}

// Rebuilds the recapitulation from nothing: clears the rows of both states, adds new ones as the
// kind of building demands and finally totals them. Farm land branches off to its own computation,
// which makes no rows.
void ComputeRecapitulation(TVXReview* review) {
    if (!review) return;
    TVXDataObject& data = review->ReviewData;
    const bool perPart = data.GetByte("Druh casti") != 0;
    TVXList* ss = data.GetList("Rekapitulace.SS");
    TVXList* bs = data.GetList("Rekapitulace.BS");
    // The old rows have to go first, otherwise a second run would add its rows to them and the
    // totals would double.
    if (ss) ss->Clear(true);
    if (bs) bs->Clear(true);
    // FillRow sets this item only for a current row with sums, so without the reset a kind that
    // has none would keep an old amount.
    data.SetDouble("Investice SS", 0.0);
    const uint32_t group = GetPropertyTypeGroup(data.GetWord("Typ nemovitosti"));
    if (group == kPropertyGroupFarmLand) {
        AgriculturalLandRecapitulation(review);
        return;
    }
    const TStatePlan plan = PlanOf(data.GetDword("Typ stavby"));
    TVXList* objects = review->GetObjects("Objects");
    TVXList* future = review->GetObjects(plan.futureBundle);
    // Adds one part's row to the current state and, if planned, to the future one. A list owns the
    // rows inserted into it; without a list the row is deleted here. It is filled even then,
    // because FillRow also writes the investment into the appraisal's record.
    auto addRows = [&](uint32_t partId, const TVXString& name) {
        TVXDataClassObject* row =
            FillRow(review, objects, partId, name, perPart, plan.currentB, plan.current, true);
        if (ss)
            ss->Insert(row);
        else
            delete row;
        if (!plan.future) return;
        row = FillRow(review, future, partId, name, perPart, true, true, false);
        if (bs)
            bs->Insert(row);
        else
            delete row;
    };
    // Only commercial property gets a row per part. The other groups have just the whole-appraisal
    // row, even with parts switched on.
    if (group == kPropertyGroupCommercial && perPart) {
        for (uint32_t i = 0; i < review->Parts.Count(); ++i) {
            auto* part = dynamic_cast<TVXPart*>(review->Parts.GetItem(static_cast<uint16_t>(i)));
            if (part) addRows(part->Data.GetDword("Id"), part->Data.GetString("Název"_vx.c_str()));
        }
    }
    // With parts, this row takes only the objects that belong to no existing part, so the rows can
    // be added up without counting an object twice.
    addRows(kWholeAppraisalPart, "Bez rozlišení částí"_vx);
    // Reads the lists filled above, so it has to come last.
    TotalRecapitulation(review, perPart);
}

// Works on the rows as they stand and recomputes none of them.
void TotalRecapitulation(TVXReview* review, bool perPart) {
    if (!review) return;
    TVXDataObject& data = review->ReviewData;
    // Typed current-state totals stay whenever the valuer keeps them, with parts too: the table
    // where the flag is ticked is shown only with parts.
    if (!data.GetBool("Rekapitulace.Manuální součty SS"_vx.c_str()))
        WriteTotals(review, data.GetList("Rekapitulace.SS"), "SS");
    // The flag for the future state counts only with parts; without them its totals are rewritten
    // even when it is ticked.
    if (!(data.GetBool("Rekapitulace.Manuální součty BS"_vx.c_str()) && perPart))
        WriteTotals(review, data.GetList("Rekapitulace.BS"), "BS");
}

// Collects the prices into one income sum and two comparison sums, then writes the totals straight
// into the appraisal's record. It clears the rows and the investment itself, so it can also be
// called without ComputeRecapitulation.
void AgriculturalLandRecapitulation(TVXReview* review) {
    if (!review) return;
    TVXDataObject& data = review->ReviewData;
    if (TVXList* ss = data.GetList("Rekapitulace.SS")) ss->Clear(true);
    if (TVXList* bs = data.GetList("Rekapitulace.BS")) bs->Clear(true);
    data.SetDouble("Investice SS", 0.0);
    double v = 0.0, p1 = 0.0, p2 = 0.0;
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !object->Data.GetBool("Is used")) continue;
        (void)object->GetPrice();
        // On arable land and grassland every method counts, and the name of its variant decides
        // which sum its price joins. Prices of other variants are left out.
        if (GridIs(object, "SG_ORNA_PUDA") || GridIs(object, "SG_TRAVNI_POROST")) {
            for (uint32_t k = 0; k < object->MethodCount(); ++k) {
                TVXMethod* m = object->GetMethod(k);
                if (!m || !m->Variant || !m->Variant->Name) continue;
                const double c = DoubleOf(m->Result, "Cena");
                if (!Given(c)) continue;
                const std::string_view variant(m->Variant->Name);
                if (variant == "ZS bpejporov")
                    p1 += RoundToCents(c);
                else if (variant == "ZS jtcporov")
                    p2 += RoundToCents(c);
                else if (variant == "ZS hrre" || variant == "ZS trava hrre")
                    v += RoundToCents(c);
            }
        } else if (GridIs(object, "SG_VINICE") || GridIs(object, "SG_CHMELNICE") ||
                   GridIs(object, "SG_SADY") || GridIs(object, "SG_LESY")) {
            // For these crops only the first method counts, whatever its variant, and it always
            // joins the income sum.
            TVXMethod* m = object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
            const double c = m ? DoubleOf(m->Result, "Cena") : NaN_Double();
            if (Given(c)) v += RoundToCents(c);
        }
    }
    // When both sides are given, the income value weighs twice as much as the comparison: 300 and
    // 240 give (600 + 240) / 3 = 280. When one side is 0, the plain sum returns the other
    // unchanged.
    const double summa = v > 0 && p1 + p2 > 0 ? RoundToCents((2 * v + p1 + p2) / 3) : v + p1 + p2;
    data.SetDouble("Vynosova SS", v);
    data.SetDouble("Porovnavaci SS", p1 + p2);
    data.SetDouble("Summa OCS", summa);
    const double usual = data.GetDouble("Obvykla cena SS");
    // A usual price that is already there is kept; only one not given or practically zero is
    // filled in from the computed sum.
    if (!Given(usual) || std::fabs(usual) < 0.05) data.SetDouble("Obvykla cena SS", summa);
}
