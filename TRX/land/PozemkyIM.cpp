/*
 * Prices land from a base unit price and a product of coefficients. The calculation resolves the
 * coefficients first, since both unit prices hang on their product, then prices the two plot lists
 * and hands the sum to the adjustment chain. The check reads the same input but is not called by
 * the calculation, which therefore copes with missing lists itself. The coefficient look-ups
 * depend on nothing but the K_Idx, K_Dbl and K_Str arrays, so they serve any record that has them.
 */
#include "PozemkyIM.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "DecreeTableTypes.h"
#include "IndexKoeficienty.h"
#include "Korekce.h"
#include "MarketLandChecks.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "PozemkyPM.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"

namespace {

constexpr const char* kVariant = "Pozemky IM";
constexpr double kOtherPlots = 0.15;

// A missing list counts as empty, so callers can pass the answer of GetList untested.
void CheckPlots(TVXList* plots, TVXConsistList& list) {
    for (uint32_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i) {
        TVXDataObject* plot = MarketListEntry(plots, i);
        if (!plot) continue;
        CheckMarketPlot(*plot, list);
    }
}

struct Sums {
    // Tells a list without a plot record from one whose plots add up to zero area.
    bool any = false;
    double area = 0.0, price = 0.0;
};

// Each plot's price at the unit price, unrounded.
Sums PricePlots(TVXList* plots, double unit) {
    Sums s;
    for (uint32_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i) {
        TVXDataObject* plot = MarketListEntry(plots, i);
        if (!plot) continue;
        s.any = true;
        const double area = plot->GetDouble("Vymera");
        const double price = area * unit;
        // The price is stored in the plot itself, so calculating changes the input record.
        plot->SetDouble("Cena", price);
        s.area += area;
        s.price += price;
    }
    return s;
}

} // namespace

const TIndexCoefRow* IndexCoefHeading(int j) {
    // Element 255 ends the table, and code 0 marks a heading, which is why an option needs a code
    // other than 0.
    for (const TIndexCoefRow* r = IndexKoeficienty::IndexKoeficienty.Rows; r->Element != 255; ++r)
        if (r->Element == j && r->Code == 0) return r;
    return nullptr;
}

std::vector<const TIndexCoefRow*> IndexCoefOptions(int j) {
    std::vector<const TIndexCoefRow*> out;
    for (const TIndexCoefRow* r = IndexKoeficienty::IndexKoeficienty.Rows; r->Element != 255; ++r)
        if (r->Element == j && r->Code != 0) out.push_back(r);
    return out;
}

double IndexCoefValue(uint16_t hundredths) {
    // The divisor is a double to keep the fraction: 125 gives 1.25, not 1.
    return hundredths / 100.0;
}

TIndexCoef LookUpIndexCoef(int j, uint8_t code, double own, const TVXString& ownText) {
    // The own coefficient is settled before the table is searched, so a row with this code would
    // not be reached.
    if (code == kOwnIndexCoefficient) return {own, ownText};
    if (code != 0)
        for (const TIndexCoefRow* r : IndexCoefOptions(j))
            if (r->Code == code) return {IndexCoefValue(r->Value), TVXString(r->Caption)};
    // Code 0 also ends here; 1.0 leaves the product unchanged.
    return {1.0, TVXString()};
}

double IndexOfCoefficients(TVXDataObject& record, TVXDataObject* result) {
    // Values of 1.1 and 0.9 with four of 1.0 give an index of 0.99.
    double index = 1.0;
    for (uint16_t j = 0; j < kIndexCoefficients; ++j) {
        const TIndexCoef k = LookUpIndexCoef(j, record.GetByte("K_Idx.%", j), record.GetDouble("K_Dbl.%", j),
                                             record.GetString("K_Str.%", j));
        if (result) {
            result->SetDouble("K.%", k.Value, j);
            result->SetString("K_popis.%", k.Text, j);
        }
        index *= k.Value;
    }
    return index;
}

bool CheckPozemkyIM(TVXMethod* method, TVXConsistList& list) {
    if (method) CheckPozemkyIMRecord(method->Input, list);
    // The answer is false whatever was found; errors travel in the list alone.
    return false;
}

void CheckPozemkyIMRecord(TVXDataObject& in, TVXConsistList& list) {
    TVXList* building = in.GetList("Pozemky");
    TVXList* other = in.GetList("Pozemky_ostatni");
    // One filled list is enough, of either sort.
    if ((!building || building->Count() == 0) && (!other || other->Count() == 0))
        list.AddError("Musí být zadán alespoň jeden pozemek."_vx, "Pozemky"_vx);
    CheckPlots(building, list);
    CheckPlots(other, list);
    if (!MarketPositive(in.GetDouble("Zakl_cena")))
        list.AddError("Musí být zadána základní cena."_vx, "Zakl_cena"_vx);
    CheckKorekce(in.GetDataObject("Korekce"), list);
}

double CalcPozemkyIMRecord(TVXDataObject& in, TVXDataObject* result) {
    TVXDataClassObject scratch(DC_POZEMKY_IM_V());
    // Without a result record the writes go to a scratch one, so the steps below need no null
    // tests.
    TVXDataObject& r = result ? *result : scratch;
    const double index = IndexOfCoefficients(in, &r);
    r.SetDouble("Index", index);
    const double s = in.GetDouble("Zakl_cena") * index;
    // A base price of 1000 and an index of 0.99 give 990 for building plots and 148.5 for the
    // others.
    const double o = s * kOtherPlots;
    r.SetDouble("Zakl_cena_stav", s);
    r.SetDouble("Zakl_cena_ost", o);
    const Sums building = PricePlots(in.GetList("Pozemky"), s);
    const Sums other = PricePlots(in.GetList("Pozemky_ostatni"), o);
    r.SetBool("Is_stavebni", building.any);
    r.SetDouble("Vymera_stavebni", building.area);
    r.SetDouble("Cena_stavebni", building.price);
    r.SetBool("Is_ostatni", other.any);
    r.SetDouble("Vymera_ostatni", other.area);
    r.SetDouble("Cena_ostatni", other.price);
    const double before = building.price + other.price;
    r.SetDouble("Cena_bez_kor", before);
    const double price = ApplyKorekce(in.GetDataObject("Korekce"), before);
    r.SetDouble("Cena", price);
    return price;
}

double CalcPozemkyIM(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    if (!method) return 0.0;
    return CalcPozemkyIMRecord(method->Input, result);
}

TVXFrame* CreatePozemkyIMFrame(TVXMethod* method, TVXForm* objectWindow) {
    // The hook is read at each call, so it may be set after the variant was registered.
    const TMarketLandFrameCreator hook = MarketLandFrameHooks().PozemkyIM;
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, 0);
}

void RegisterPozemkyIM() {
    RegisterMarketLandRecordClasses();
    CompleteKind(kVariant, &CheckPozemkyIM, &CreatePozemkyIMFrame, &CalcPozemkyIM, nullptr);
}
