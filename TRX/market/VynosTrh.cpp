/*
 * Values a property by the income it yields. CalcVynosovaHodnota runs from rents through the
 * land's share and the costs to a capitalised value, writing its intermediate figures back into
 * the method's input record and the outcome into the appraisal and CalcInfo. The helpers prepare
 * what it reads or price related records: TakeOverFloors rebuilds the "Vynosy" rows and prices
 * them through PriceRentRow, while PriceUnitGroup values single units of an apartment building.
 * NaN means "not given" throughout, so sums filter it out first. Frames are made through a hook
 * that stays null until a creator is installed.
 */
#include "VynosTrh.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "MethodSupport.h"
#include "IncomeRecords.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// These names are completed with the same check, frame and computation functions, so
// CalcVynosovaHodnota has to tell the variants apart by VariantNumber.
constexpr const char* kVariants[] = {"VYNOSOVA_HODNOTA_VAR1_ZMOR", "VYNOSOVA_HODNOTA_VAR2_ZMOR",
                                     "VYNOSOVA_HODNOTA_VAR3_ZMOR", "VYNOSOVA_HODNOTA_VAR4_ZMOR"};

// The rent analysis item of each kind's usual rent.
constexpr const char* kUsualRent[] = {"Analyza.Obvykle najemne obytne", "Analyza.Obvykle najemne kancelar",
                                      "Analyza.Obvykle najemne sklady", "Analyza.Obvykle najemne provoz",
                                      "Analyza.Obvykle najemne vyroba", "Analyza.Obvykle najemne ostatni"};

// A single NaN would turn every later sum and product into NaN, so an amount that is not given
// counts as nothing.
double Or0(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// The item names with Czech letters, in the records' code page.
struct TNames {
    TVXString Prehled = "Přehled jednotek"_vx;
    TVXString PrehledBS = "Přehled jednotek BS"_vx;
};
const TNames& Names() {
    // Built on the first call and kept until the program ends, so pointers taken with c_str() stay
    // valid for the callers.
    static const TNames names;
    return names;
}

bool InPart(TVXReview* review, TVXObject* object, uint32_t part) {
    // Part kind 0 means the appraisal is not divided, so an object belongs whatever index it
    // carries.
    if (review->ReviewData.GetByte("Druh casti") == 0) return true;
    return object->Data.GetDword("Part index") == part;
}

bool HasGridKey(TVXObject* object, const char* key) {
    // Compares the text, not the pointer. The null tests must come first, because a string_view
    // cannot be built from a null pointer.
    return object->Section && object->Section->GridKey && std::string_view(object->Section->GridKey) == key;
}

TVXList* Bundle(TVXReview* review, bool futureState) {
    return review->GetObjects(futureState ? "ObjectsF" : "Objects");
}

TVXObject* ObjectAt(TVXList* list, uint32_t i) {
    // An item of another class comes back as null from the cast, and the callers skip it.
    return dynamic_cast<TVXObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// The type row of the group whose "Id" is the unit's type; null when none has it.
TVXDataObject* TypeOf(TVXList* types, uint16_t id) {
    // When two rows share an id, the first one wins.
    for (uint16_t i = 0, n = ListCount(types); i < n; ++i)
        if (TVXDataObject* t = ListRecord(types, i); t && t->GetWord("Id") == id) return t;
    return nullptr;
}

// The last size coefficient whose range holds the area; 0 when none does.
double SizeCoefficient(TVXList* coefficients, double area) {
    double k = 0.0;
    for (uint16_t i = 0, n = ListCount(coefficients); i < n; ++i) {
        TVXDataObject* c = ListRecord(coefficients, i);
        // The range includes "Od" and excludes "Do": with ranges 0 to 50 and 50 to 100, an area of
        // exactly 50 takes the second coefficient.
        if (c && c->GetInt32("Od") <= area && area < c->GetInt32("Do")) k = Or0(c->GetDouble("Hodnota"));
    }
    return k;
}

} // namespace

TVynosTrhFrameHooks& VynosTrhFrameHooks() {
    // One shared instance: whoever installs the creator writes into the same object that
    // CreateVynosovaHodnotaFrame reads.
    static TVynosTrhFrameHooks hooks;
    return hooks;
}

void RegisterVynosTrhClasses() {
    RegisterIncomeRecordClasses();
    for (const char* name : kVariants)
        CompleteKind(name, &CheckVynosovaHodnota, &CreateVynosovaHodnotaFrame, &CalcVynosovaHodnota, nullptr);
}

void InitVynosovaTrh(TVXDataObject* record) {
    // Does nothing when the class has no initialiser or the record is null.
    if (TVXDataClass::InitProc init = DC_VYNOSOVA_TRH()->GetInit(); init && record) init(record);
}

SelItem* GetVynosTypItems() {
    // Static, so the returned pointer outlives the call. The codes 0 to 5 follow the order of
    // kUsualRent, which is indexed by the same kind; a change to one table must be made in the
    // other.
    static SelItem items[] = {
        {0, VXKeptText("Výnosy z obytných prostor"), VXKeptText("Obytné prostory"), 0},
        {1, VXKeptText("Výnosy z kancelářských prostor"), VXKeptText("Kancelářské prostory"), 0},
        {2, VXKeptText("Výnosy z skladovacích prostor"), VXKeptText("Skladovací prostory"), 0},
        {3, VXKeptText("Výnosy z provozních prostor"), VXKeptText("Provozní prostory"), 0},
        {4, VXKeptText("Výnosy z výrobních prostor"), VXKeptText("Výrobní prostory"), 0},
        {5, VXKeptText("Výnosy z ostatních prostor"), VXKeptText("Ostatní prostory"), 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return items;
}

bool CheckVynosovaHodnota(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* CreateVynosovaHodnotaFrame(TVXMethod* method, TVXForm* objectWindow) {
    TVynosTrhFrameHooks::Creator create = VynosTrhFrameHooks().Create;
    // Without an installed creator there is no frame, but the computation works all the same.
    if (!method || !create) return nullptr;
    TVXReview* review = method->Review;
    TVXDataObject& in = method->Input;
    const uint16_t type = review ? review->ReviewData.GetWord("Typ nemovitosti") : 0;
    const char* ref = Names().Prehled.c_str();
    // Fills the reference only when the input declares such an item and it is still null, so an
    // overview chosen earlier is kept.
    if (review && in.TestData(ref) == dtDataObjectRef && !in.GetDataObject(ref)) {
        // The future state changes only the item read from the appraisal; the input's own
        // reference has the same name in both states.
        const TVXString& source = in.GetBool("IsFuture") ? Names().PrehledBS : Names().Prehled;
        in.SetDataObject(ref, review->ReviewData.GetDataObject(source.c_str()));
    }
    // Types 6 and 106 ask for the unit-by-unit frame. Without an appraisal the type is 0, which
    // gives the other one.
    return create(method, objectWindow, type == 6 || type == 106);
}

// The result record and info are optional, and every write to them is guarded. Without a method
// the answer is 0 and nothing is written.
double CalcVynosovaHodnota(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXDataObject& in = method->Input;
    TVXDataObject* out = result;
    TVXReview* review = method->Review;

    // Rents and areas of the leased spaces.
    double rents = 0.0, area = 0.0;
    TVXList* rows = in.GetList("Vynosy");
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        if (const double v = row->GetDouble("Hodnota"); !std::isnan(v)) rents += v;
        if (const double v = row->GetDouble("Vymera"); !std::isnan(v)) area += v;
        // A code outside the table leaves the row's earlier "Typ str" as it is.
        if (const SelItem* kind = FindSelItem(static_cast<int32_t>(row->GetDword("Typ")), GetVynosTypItems()))
            row->SetString("Typ str", TVXString(kind->shortText));
    }
    if (out) {
        out->SetDouble("PP", area);
        // Average rent per unit of area: 120,000 over 80 gives 1,500. Without an area it is not
        // given, which also avoids dividing by zero.
        out->SetDouble("Prumer JC", area > 0 ? RoundToInt(rents / area) : NaN_Double());
    }
    const double gross = rents + Or0(in.GetDouble("Vynos navic"));
    in.SetDouble("Prijmy celkem", gross);
    const double adjusted = 0.01 * (100.0 - Or0(in.GetDouble("Procento pronajmuti"))) * gross;
    in.SetDouble("Hruby vynos", adjusted);

    // The land: its market value and the share of the rents that falls to it.
    double land = 0.0;
    // Without a land method the price stays 0 and the whole income falls to the building.
    // HasTypStavby picks the price field here and the appraisal field that receives the value at
    // the end.
    if (TVXDataObject* first = GetFirstMethodOfGroup(review, "SG_POZEMKY"))
        land = Or0(first->GetDouble(HasTypStavby(review) ? "CCena BS" : "CCena SS"));
    in.SetDouble("Cena pozemku", land);
    const double landShare = RoundTo2(0.01 * land * Or0(in.GetDouble("Urok pozemek")));
    // Land worth 1,000,000 at 5 percent claims 50,000. If the adjusted income is only 40,000, the
    // building's share stops at 0, while the land's share stays 50,000.
    const double buildingShare = std::max(0.0, adjusted - landShare);
    in.SetDouble("Podil pozemku", landShare);
    in.SetDouble("Podil stavby", buildingShare);
    in.SetDouble("Vynosy celkem", adjusted);

    // Costs of the building: a cost on basis 1 follows its percentage of the building's share.
    double costs = 0.0;
    for (const char* cost : {"Udrzba", "Provoz", "Pojisteni"}) {
        const std::string base(cost);
        const std::string amountItem = base + " H";
        const double p = Or0(in.GetDouble((base + " P").c_str()));
        double h = Or0(in.GetDouble(amountItem.c_str()));
        const std::string source = base + " source";
        // Cleared on every run, so the "NB" mark does not survive a change of basis.
        in.SetString(source.c_str(), TVXString());
        if (in.GetByte((base + " D").c_str()) == 1) {
            const double c = RoundTo2(0.01 * buildingShare * p);
            in.SetString(source.c_str(), TVXString("NB"));
            // On basis 1 the percentage overrides the entered amount: 1.5 percent of 200,000 gives
            // 3,000. The field is rewritten only when it differs after rounding. On another basis
            // the entered amount counts.
            if (RoundTo2(h) != c) {
                in.SetDouble(amountItem.c_str(), c);
                h = c;
            }
        }
        costs += h;
    }
    costs += Or0(in.GetDouble("Dan H")) + Or0(in.GetDouble("Ostatni H"));
    in.SetDouble("Naklady stavba", costs);
    // The land tax is kept apart from the building's costs because it lowers the land's yield, not
    // the building's.
    const double landTax = Or0(in.GetDouble("Dan pozemek H"));
    in.SetDouble("Naklady pozemek", landTax);
    in.SetDouble("Naklady celkem", costs + landTax);

    const double landYield = RoundToCents(landShare - landTax);
    const double buildingYield = RoundToCents(buildingShare - costs);
    double yield = RoundToCents(landYield + buildingYield);
    // The negated test turns NaN into 0 as well as a loss. Only the total is floored; the separate
    // land and building yields may stay negative.
    if (!(yield > 0)) yield = 0.0;
    in.SetDouble("Zisk pozemek", landYield);
    in.SetDouble("Zisk stavba", buildingYield);
    in.SetDouble("Zisk", yield);

    // Capitalisation over the economic life by the variant's formula.
    const double rate = in.GetDouble("Urok");
    const double i = 0.01 * rate;
    const double q = 1.0 + i;
    if (out) out->SetDouble("Urocitel", q);
    double w = 0.0;
    bool overLife = false;
    const uint8_t variant = method->Variant ? method->Variant->VariantNumber : 0;
    if (i > 0 && (variant == 35 || variant == 36 || variant == 37)) {
        // The life is capped at 100 years. A life of 0 makes qn equal to 1, so the annuity is 0
        // and only the land counts.
        const double n = std::min<uint16_t>(in.GetWord("Doba pronajmuti"), 100);
        const double qn = std::pow(q, n);
        overLife = true;
        if (variant == 35) {
            in.SetBool("IsProgres", false);
            in.SetBool("IsInflace", false);
            // Present value of a level yearly yield plus the full land price. At 5 percent over 10
            // years the factor is about 7.7217, so a yield of 10,000 gives 77,217.35 before the
            // land.
            w = RoundToCents((qn - 1.0) * buildingYield / ((q - 1.0) * qn)) + RoundToCents(land);
        } else if (variant == 36) {
            in.SetBool("IsProgres", true);
            in.SetBool("IsInflace", false);
            double g = 0.01 * Or0(in.GetDouble("Progres"));
            // Growth equal to the rate would divide by zero.
            if (std::fabs(i - g) < 0.00001) g += 0.0001;
            // The yield grows by g each year. At a rate of 5 and growth of 2 percent over 10 years
            // the factor is about 8.39 instead of 7.72. When g exceeds the rate, numerator and
            // divisor are both negative and the quotient stays positive.
            w = RoundToCents((1.0 - std::pow((1.0 + g) / q, n)) / (i - g) * buildingYield + land);
        } else {
            in.SetBool("IsProgres", true);
            in.SetBool("IsInflace", true);
            double g = 0.01 * Or0(in.GetDouble("Progres"));
            const double f = 0.01 * Or0(in.GetDouble("Inflace"));
            // The divisor here is q less the growth after inflation, so the nudge is decided on
            // that ratio rather than on g alone.
            if (std::fabs(q - (1.0 + g) / (1.0 + f)) < 0.00001) g += 0.0001;
            const double real = (1.0 + g) / (1.0 + f);
            const double p = std::pow((1.0 + g) / ((1.0 + f) * q), n);
            // Unlike the other two formulas, this one capitalises the total yield, land included,
            // and counts the land price only as discounted from the end of the life: 500,000 after
            // 10 years at 5 percent counts as 306,956.63.
            w = RoundToCents((1.0 - p) * yield / (q - real)) + RoundToCents(land / qn);
        }
    }
    if (out) out->SetBool("IsDobaPronajmuti", overLife);

    const double leasable = in.GetDouble("Uvedeni do stavu H");
    // The value before the deduction is reported only when an amount is really taken off.
    const bool deducted = !std::isnan(leasable) && leasable != 0.0;
    if (out) {
        out->SetBool("IsUDS", deducted);
        if (deducted) out->SetDouble("Hruba VH", w);
    }
    if (deducted) w -= leasable;

    in.SetDouble("Cena", w);
    if (review) {
        const bool future = HasTypStavby(review);
        // The field of the other state is set to NaN, so a value from an earlier run in that state
        // does not linger. Only these two figures are rounded to thousands; "Cena" and the
        // returned value are not.
        review->ReviewData.SetDouble("Vynosova SS", future ? NaN_Double() : RoundToThousands(w));
        review->ReviewData.SetDouble("Vynosova BS", future ? RoundToThousands(w) : NaN_Double());
    }
    if (info) {
        info->Flags = CI_FINAL_PRICE | CI_PRIJ | CI_NAKL | CI_ZISK | CI_KAP;
        info->FinalPrice = w;
        info->PriceNoWear = w;
        info->Prij = adjusted;
        info->Nakl = costs + landTax;
        info->Zisk = yield;
        info->Kap = rate;
    }
    return w;
}

double UsualRentOfKind(TVXReview* review, uint32_t kind) {
    // The bound is tested before the table is indexed, so an unknown kind yields a missing rent.
    if (!review || kind >= std::size(kUsualRent)) return NaN_Double();
    return review->ReviewData.GetDouble(kUsualRent[kind]);
}

bool PriceRentRow(TVXDataObject& row, double usualRent) {
    row.SetDouble("JCena", usualRent);
    const double area = row.GetDouble("Vymera");
    // "JCena" is already replaced here, but "Hodnota" and "Najem" keep their former values.
    if (std::isnan(usualRent) || std::isnan(area)) return false;
    const double yearly = RoundTo2(usualRent * area);
    row.SetDouble("Hodnota", yearly);
    // The monthly rent comes from the rounded yearly one: 1,500 times 80 is 120,000 a year and
    // 10,000 a month.
    row.SetDouble("Najem", RoundTo2(yearly * (1.0 / 12.0)));
    return true;
}

double SumReprodukciCena(TVXReview* review, TVXDataObject* objectRecord, bool futureState) {
    TVXList* objects = review && objectRecord ? Bundle(review, futureState) : nullptr;
    if (!objects) return 0.0;
    const uint32_t part = objectRecord->GetDword("Part index");
    double sum = 0.0;
    for (uint32_t i = 0; i < objects->Count(); ++i) {
        TVXObject* object = ObjectAt(objects, i);
        if (!object || object->MethodCount() != 1 || !InPart(review, object, part)) continue;
        if (!HasGridKey(object, "SG_OBJEKTY") && !HasGridKey(object, "SG_OSTATNI")) continue;
        // Called for its effect on the method's result, which is read just below; the returned
        // price is not used.
        object->GetPrice();
        TVXMethod* method = object->GetMethod(0);
        if (!method || method->Result.TestData("BUZ_RCB") != dtDouble) continue;
        if (const double rc = method->Result.GetDouble("BUZ_RCB"); !std::isnan(rc)) sum += rc;
    }
    return sum;
}

bool TakeOverFloors(TVXReview* review, TVXDataObject* objectRecord, bool futureState, TVXDataObject& input) {
    TVXList* objects = review && objectRecord ? Bundle(review, futureState) : nullptr;
    TVXList* rents = input.GetList("Vynosy");
    // Tested before the list is cleared, so a failed take-over leaves the existing rows untouched.
    if (!objects || !rents) return false;
    rents->Clear(true);
    const uint32_t part = objectRecord->GetDword("Part index");
    int k = 0;
    for (uint32_t i = 0; i < objects->Count(); ++i) {
        TVXObject* object = ObjectAt(objects, i);
        if (!object || !InPart(review, object, part) || !HasGridKey(object, "SG_OBJEKTY")) continue;
        // Buildings without floors are counted too, so the second building's rows say "Stavba 2"
        // even if the first gave none.
        ++k;
        TVXList* floors = nullptr;
        // The first method with a floor list supplies the floors; the search stops there.
        for (uint32_t m = 0; m < object->MethodCount() && !floors; ++m)
            if (TVXMethod* method = object->GetMethod(m);
                method && method->Input.TestData("Podlazi") == dtList)
                floors = method->Input.GetList("Podlazi");
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "Stavba %d, ", k);
        for (uint16_t f = 0, nf = ListCount(floors); f < nf; ++f) {
            TVXDataObject* floor = ListRecord(floors, f);
            TVXList* units = floor ? floor->GetList("Jednotky") : nullptr;
            for (uint16_t u = 0, nu = ListCount(units); u < nu; ++u) {
                TVXDataObject* unit = ListRecord(units, u);
                if (!unit) continue;
                auto* row = new TVXDataClassObject(DC_VYNOS_ITEM());
                TVXString name(prefix);
                name += floor->GetString("Nazev");
                name += ", ";
                name += unit->GetString("Nazev");
                row->SetString("Nazev", name);
                // The unit's code serves both as the row's "Typ" and as the index of the usual
                // rent. A code above 5 still makes a row, but one without a rent.
                const uint8_t kind = unit->GetByte("Typ_vymery");
                row->SetDword("Typ", kind);
                row->SetDouble("Vymera", unit->GetDouble("Prepoctena_plocha"));
                // Must follow the setting of "Vymera", which PriceRentRow reads from the row.
                PriceRentRow(*row, UsualRentOfKind(review, kind));
                rents->Insert(row);
            }
        }
    }
    return true;
}

double PriceUnitGroup(TVXList* units, TVXList* types, TVXList* sizeCoefficients, bool garages) {
    double total = 0.0;
    for (uint16_t i = 0, n = ListCount(units); i < n; ++i) {
        TVXDataObject* unit = ListRecord(units, i);
        if (!unit) continue;
        // An absent unit adds nothing to the total, and its value becomes not given rather than 0.
        if (!unit->GetBool("Present")) {
            unit->SetDouble("CV", NaN_Double());
            continue;
        }
        TVXDataObject* type = TypeOf(types, unit->GetWord("Typ prostoru"));
        // A unit whose type is not found reads 0 for every type value; its rate is then 0 and so
        // is its income value.
        auto typeValue = [type](const char* item) { return type ? Or0(type->GetDouble(item)) : 0.0; };
        const double costShare = 0.01 * typeValue("Naklady P");
        const double other = typeValue("ON");
        const double occupancy = 0.01 * typeValue("Procento pronajmuti");
        const double rate = typeValue("Urok");
        const double area = Or0(unit->GetDouble(garages ? "Plocha" : "Upravena plocha"));
        const double usual = Or0(unit->GetDouble("ON"));
        double rent = 0.0;
        if (garages) {
            rent = RoundTo2(area * usual);
        } else {
            // An area outside the size ranges gives the coefficient 0 and therefore no rent.
            const double k = SizeCoefficient(sizeCoefficients, area);
            unit->SetDouble("KV", k);
            rent = RoundTo2(area * usual * k);
        }
        unit->SetDouble("Najem", rent);
        // Running costs by area plus a percentage of "RC": 50 at 20 each and 1 percent of
        // 1,000,000 make 11,000.
        const double costs = RoundTo2(area * other + Or0(unit->GetDouble("RC")) * costShare);
        unit->SetDouble("Naklady", costs);
        const double profit = std::max(0.0, RoundTo2(rent * occupancy - costs));
        unit->SetDouble("Zisk", profit);
        // Capitalised without an end date: a profit of 60,000 at 5 percent is worth 1,200,000.
        // Rates up to 0.001 give 0 instead of dividing by almost nothing. The total adds the
        // rounded values, so it equals the sum of the units' "CV".
        const double value = rate > 0.001 ? RoundToInt(profit * 100.0 / rate) : 0.0;
        unit->SetDouble("CV", value);
        total += value;
    }
    return total;
}
