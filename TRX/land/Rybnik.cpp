/*
 * Prices a pond as its land plus, unless the kind is 2, its dam, outlet, spillway and drains
 * reduced by a product of coefficients. The decree code selects tables, limits and which
 * coefficients take part; kinds 0 and 1 differ in how many of them are multiplied in. CalcRybnik
 * carries the running product K through the steps, and their order matters because some prices are
 * taken before the later factors join. Besides the result record and the price info, the
 * calculation writes prices back into the input record and into each drain.
 */
#include "Rybnik.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "PondRecords.h"
#include "PozemkyCalc.h"
#include "Rounding.h"
#include "RybnikData.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>

namespace {

// The decree the pond's own rules follow, by its low 7 bits: a descriptor that names no decree is
// the general methodology, valued as under 3/2008.
int RulesCode(VyhlaskaCode decree) {
    return LandRulesVyhlaska(decree) & 0x7F;
}

// A stored choice beyond its table (a damaged file, an importance of the later decrees kept after
// a switch to an earlier one) counts as the table's first row.
uint8_t Choice(TVXDataObject& in, const char* item, uint8_t rows) {
    const uint8_t v = in.GetByte(item);
    return v < rows ? v : 0;
}

// Number of importance choices: seven from code 6 on, four before. The split must match the one in
// RybnikVyznamItems and the KR2 tables, or a stored choice would be read from the wrong row or
// beyond the table.
uint8_t VyhlaskaRows(int d) {
    return d >= 6 ? 7 : 4;
}

// A number the check asks for but that was left empty prices as 0, so the price stays a number.
double Given(double x) {
    return std::isnan(x) ? 0.0 : x;
}

// Negative numbers pass; only an empty or zero value counts as missing.
bool NotGivenOrZero(double x) {
    return std::isnan(x) || x == 0.0;
}

double Area(TVXDataObject& in) {
    return Given(in.GetExpression("Rozloha").Evaluate());
}

// Turns a whole per cent from the table into a factor, 85 into 0.85.
double Percent(const TNumberTable& table, uint32_t row, uint32_t column = 0) {
    return table.At(row, column) * 0.01;
}

// Land unit price in Kč/m².
double LandUnitPrice(TVXMethod* method, int d, uint8_t druh) {
    TVXDataObject& in = method->Input;
    // From code 13 on the land adds nothing to the pond's price, and the result record clears "Is
    // pozemek" to match.
    if (d >= 13) return 0.0;
    if (d <= 5) {
        if (druh == 2) return d >= 4 ? 0.7 : 0.5;
        return d >= 4 ? 3.0 : 2.0;
    }
    const double b = GetCenaSPoz(method);
    // The band picks the column for codes 11 to 12, 8 to 10 and 6 to 7. Under code 9 with a base
    // price of 1000, kind 2 gives 30 and the other kinds 60 or 40 depending on "Poloha poz"; for
    // kind 2 a marsh is capped at 7.
    const int band = d >= 11 ? 0 : (d >= 8 ? 1 : 2);
    if (druh == 2) {
        static constexpr double water[] = {0.04, 0.03, 0.02};
        const double p = RoundTo2(b * water[band]);
        return in.GetBool("Is bazina") && p > 7.0 ? 7.0 : p;
    }
    static constexpr double near[] = {0.07, 0.06, 0.05}, far[] = {0.05, 0.04, 0.03};
    return RoundTo2(b * (in.GetBool("Poloha poz") ? near[band] : far[band]));
}

// The state percentage of the structures by age with the surcharges and deductions.
int32_t StatePercent(TVXDataObject& in, int d) {
    const uint16_t stari = in.GetWord("Stari");
    // Stored prices were computed with the doubled age held in 16 bits.
    const uint16_t twice = static_cast<uint16_t>(2u * stari);
    // Two per cent are lost per year, at most 90: an age of 30 leaves 40. An age of 45 leaves 10,
    // which the next step lifts to 20 from code 6 on and to 12 before. The lift comes before the
    // surcharges and deductions, so deductions can still go below it.
    int32_t s = 100 - std::min<int32_t>(twice, 90);
    const bool late = d >= 6;
    s = std::max<int32_t>(s, late ? 20 : 12);
    const TNumberTable& plus = late ? RybnikData::RybnikPrirazky_6 : RybnikData::RybnikPrirazky_1_5;
    const TNumberTable& minus = late ? RybnikData::RybnikSrazky_6 : RybnikData::RybnikSrazky_1_5;
    // Surcharges count only for ponds older than 25 years, deductions at any age.
    if (stari > 25)
        for (uint16_t i = 0; i < plus.Rows; ++i)
            if (in.GetBool("Prirazky.%", i)) s += static_cast<int32_t>(plus.At(i, 0));
    for (uint16_t i = 0; i < minus.Rows; ++i)
        if (in.GetBool("Srazky.%", i)) s -= static_cast<int32_t>(minus.At(i, 0));
    // Every deduction on an old pond would otherwise price the structures below nothing.
    return std::max<int32_t>(s, 0);
}

// The lowest step includes its upper bound and the others do not: 5 gives 0.5, but 10 already
// gives 0.7.
double Kr3(double r) {
    if (r <= 5) return 0.5;
    if (r < 10) return 0.6;
    if (r < 20) return 0.7;
    if (r < 50) return 0.8;
    if (r < 100) return 0.9;
    return 1.0;
}

// The result is a column of the KR4 table, 0 to 4. Each lower bound belongs to the higher class,
// so exactly 5 gives 2.
uint32_t SupplyClass(double z) {
    if (!(z >= 2)) return 0; // NaN included
    if (z < 5) return 1;
    if (z < 15) return 2;
    if (z < 50) return 3;
    return 4;
}

// For kind 2 the structures are never priced, and these zero defaults are what reaches the result
// record.
struct TStructures {
    double V = 0, J = 0, P1 = 0, Po = 0, Ps = 0, Staveb = 0, Stoky = 0, R = 0;
    double KR[10] = {}; // KR[2] ... KR[9]
    bool IsKR3 = false;
};

// The dam, outlet, spillway and drains, and the coefficients KR2 to KR9 multiplied into K.
TStructures PriceStructures(TVXDataObject& in, int d, uint8_t druh, double area, double& K) {
    TStructures t;
    const double h = Given(in.GetDouble("Hloubka vody"));
    // The height above the water counts up to 2 and the crown width up to 6. A depth of 2 and a
    // height of 1 give H = 3; with B = 3, D = 100 and dam type 0 the volume is (6 + 3) * 0.6 * 100
    // * 3 = 1620.
    const double H = h + std::min(Given(in.GetDouble("Vyska hraze")), 2.0);
    const double B = std::min(Given(in.GetDouble("Sirka koruny")), 6.0);
    const double D = Given(in.GetDouble("Delka hraze"));
    static constexpr double shape[] = {0.6, 0.75, 0.4};
    t.V = (2 * H + B) * shape[Choice(in, "Typ hraze", 3)] * D * H;
    // The unit price grows with the height but stays between 500 and 1200, limits reached at H = 2
    // and H = 9. For H = 3 it is 600, so 1620 units of volume cost 972000.
    t.J = std::clamp(100 * H + 300, 500.0, 1200.0);
    t.P1 = RoundToCents(t.J * t.V);

    if (in.GetBool("Kbel")) {
        t.Po = 60000;
        // The two surcharges add up, so depth beyond 5 costs 60000 per metre: a depth of 6 gives
        // 60000 + 120000 + 30000 = 210000.
        if (h > 2) t.Po += 30000 * (h - 2);
        if (h > 5) t.Po += 30000 * (h - 5);
    }
    const double w = in.GetDouble("Preliv");
    // A width that was not given is NaN, fails the comparison and means no spillway. A width of
    // 2.6 costs 80000 + 40000 = 120000.
    if (w > 0.6) {
        t.Ps = 80000;
        if (w > 1.6) t.Ps += 40000 * (w - 1.6);
    }
    t.Staveb = t.P1 + RoundToCents(t.Po) + RoundToCents(t.Ps);
    // CalcStoka also stores the unit price and the price in each drain; an entry of another class
    // arrives as null and adds 0. The drains stay out of Staveb, because the result reports them
    // separately.
    if (TVXList* drains = in.GetList("Stoky"))
        for (uint32_t i = 0; i < drains->Count(); ++i)
            t.Stoky += CalcStoka(dynamic_cast<TVXDataObject*>(drains->GetItem(static_cast<uint16_t>(i))));
    t.R = t.Staveb + t.Stoky;

    const TNumberTable& kr2 = d >= 6 ? RybnikData::RybnikKR2_6 : RybnikData::RybnikKR2_1_5;
    t.KR[2] = Percent(kr2, Choice(in, "Vyznam rybnika", VyhlaskaRows(d)));
    // Each coefficient is rounded to two decimals before it enters K, while the unrounded value is
    // kept for the result record.
    K *= RoundToDecimals(t.KR[2], 2);

    const double silt = RybnikData::RybnikZazemneniFaktor.At(Choice(in, "Zazemneni", 4), 0);
    // The volume is 0.4 of area times depth, reduced by the silting factor and held in thousands;
    // the 1000 in r undoes that. An area of 10000, a depth of 2 and a factor of 100 give Q = 8,
    // and against a dam volume of 500 r is 16, so KR3 is 0.7. Without a dam volume r is 0, which
    // avoids a division by zero.
    const double Q = 0.0001 * area * 4 * h * silt * 0.01;
    const double r = t.V > 0 ? Q / t.V * 1000 : 0.0;
    t.KR[3] = Kr3(r);
    // KR3 is computed under each decree but lowers the price only before code 6; IsKR3 tells the
    // report which case applies.
    if (d < 6) {
        K *= RoundToDecimals(t.KR[3], 2);
        t.IsKR3 = true;
    }
    // Only kind 0 goes on to KR4 to KR9; for kind 1 they stay 0 in the result and do not touch K.
    if (druh != 0) return t;

    const double zasobeni = in.GetDouble("Zasobeni vodou");
    // With no volume the supply ratio is 0, and a supply that was not given makes it NaN; both
    // fall into class 0.
    const double z = Q > 0 ? zasobeni / Q : 0.0;
    t.KR[4] = Percent(RybnikData::RybnikKR4, Choice(in, "Prutok", 2), SupplyClass(z));
    // The depth counts only between 0.5 and 5: a silting factor of 100 and a depth of 2 give 0.8.
    t.KR[5] = silt * 0.4 * std::clamp(h, 0.5, 5.0) * 0.01;
    t.KR[6] = Percent(RybnikData::RybnikKR6, Choice(in, "Zacleneni", 3));
    t.KR[7] = Percent(RybnikData::RybnikKR7, Choice(in, "Pristupnost", 3));
    t.KR[8] = Percent(RybnikData::RybnikKR8, Choice(in, "Zabahneni", 3));
    t.KR[9] = Percent(RybnikData::RybnikKR9, Choice(in, "Kontaminace", 2));
    for (int i = 4; i <= 9; ++i)
        K *= RoundToDecimals(t.KR[i], 2);
    return t;
}

} // namespace

const SelItem* RybnikDruhItems() {
    return RybnikData::RybnikDruh.Rows;
}
const SelItem* StokaTypItems() {
    return RybnikData::StokaTyp.Rows;
}
const SelItem* RybnikTypHrazeItems() {
    return RybnikData::RybnikTypHraze.Rows;
}
// From code 6 on the choice has more rows, so an importance stored under a later decree may be
// missing here; the calculation then falls back to the first row.
const SelItem* RybnikVyznamItems(VyhlaskaCode decree) {
    return RulesCode(decree) >= 6 ? RybnikData::RybnikVyznam_6.Rows : RybnikData::RybnikVyznam_1_5.Rows;
}
const SelItem* RybnikPrutokItems() {
    return RybnikData::RybnikPrutok.Rows;
}
const SelItem* RybnikZazemneniItems() {
    return RybnikData::RybnikZazemneni.Rows;
}
const SelItem* RybnikZacleneniItems() {
    return RybnikData::RybnikZacleneni.Rows;
}
const SelItem* RybnikPristupnostItems() {
    return RybnikData::RybnikPristupnost.Rows;
}
const SelItem* RybnikZabahneniItems() {
    return RybnikData::RybnikZabahneni.Rows;
}
const SelItem* RybnikKontaminaceItems() {
    return RybnikData::RybnikKontaminace.Rows;
}

// Returns a reference so that the code providing the frames can store its creator here. The hook
// is null until then.
TRybnikFrameCreator& RybnikFrameHook() {
    static TRybnikFrameCreator hook = nullptr;
    return hook;
}

TVXFrame* CreateRybnikFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(RybnikFrameHook(), method, objectWindow);
}

bool CheckRybnik(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    if (NotGivenOrZero(in.GetExpression("Rozloha").Evaluate()))
        list.AddError("Chybí vyplněna rozloha rybníka."_vx, "Rozloha"_vx);
    const uint8_t druh = Choice(in, "Druh", 3);
    // The checks widen with the kind, as the pricing does: kind 2 needs only the area, kind 1 also
    // the age, the dam and the drains, and kind 0 the water supply and the share as well.
    if (druh == 2) return false;
    // 65535 is the stored mark for an age that was not given; an age of 0 is accepted as a new
    // pond.
    if (in.GetWord("Stari") == 65535) list.AddError("Chybí vyplněno stáří rybníka."_vx, "Stari"_vx);
    static const struct {
        const char* item;
        const char* text;
    } dam[] = {{"Delka hraze", "Chybí vyplněna délka hráze."},
               {"Sirka koruny", "Chybí vyplněna šířka koruny hráze."},
               {"Hloubka vody", "Chybí vyplněna hloubka vody u výpusťního zařízení."},
               {"Vyska hraze", "Chybí vyplněna výška hráze."}};
    for (const auto& c : dam)
        if (NotGivenOrZero(in.GetDouble(c.item))) list.AddError(Utf8ToVX(c.text), TVXString(c.item));
    if (TVXList* drains = in.GetList("Stoky"))
        for (uint32_t i = 0; i < drains->Count(); ++i) {
            auto* s = dynamic_cast<TVXDataObject*>(drains->GetItem(static_cast<uint16_t>(i)));
            if (!s) continue;
            if (NotGivenOrZero(s->GetDouble("Sirka")))
                list.AddError("Chybí vyplněna šířka stoky."_vx, "Sirka"_vx);
            if (NotGivenOrZero(s->GetDouble("Delka")))
                list.AddError("Chybí vyplněna délka stoky."_vx, "Delka"_vx);
        }
    if (druh == 1) return false;
    if (NotGivenOrZero(in.GetDouble("Zasobeni vodou")))
        list.AddError("Chybí vyplněna položka zásobení rybníka vodou."_vx, "Zasobeni vodou"_vx);
    CheckVPodil(in.GetDataObject("VPodil"), list);
    return false;
}

double CalcStoka(TVXDataObject* drain) {
    if (!drain) return 0.0;
    const double width = Given(drain->GetDouble("Sirka"));
    // An earth drain is priced by its bottom width rounded up to whole metres, a piped one by the
    // pipe's diameter in mm.
    const double unit = drain->GetByte("Typ") == 0 ? RoundToInt(width + 0.49) * 200.0 : 5.0 * width;
    const double price = RoundToCents(Given(drain->GetDouble("Delka")) * unit);
    drain->SetDouble("Jedn cena", unit);
    drain->SetDouble("Cena", price);
    return price;
}

uint8_t RybnikParagraf(VyhlaskaCode decree) {
    // Goes by the same rules code as the pricing, so the cited paragraph agrees with the tables
    // used. The thresholds are tested from the highest down.
    const int d = RulesCode(decree);
    if (d >= 13) return 14;
    if (d >= 8) return 32;
    if (d >= 4) return 27;
    return 28;
}

double CalcRybnik(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const int d = RulesCode(decree);
    const uint8_t druh = Choice(in, "Druh", 3);
    const uint8_t typHraze = Choice(in, "Typ hraze", 3);

    const double p = LandUnitPrice(method, d, druh);
    const int32_t s = StatePercent(in, d);
    const double kr1 = s * 0.01;
    // K starts with KR1 and collects the further factors by multiplication; PriceStructures
    // changes it through its reference parameter.
    double K = RoundToDecimals(kr1, 2);

    double F = 1.0;
    bool isKKP = false;
    // The correction applies from code 6 on and only when its flag is set. A correction within
    // 0.05 per cent of zero is ignored; one of -10 gives F = 0.9.
    if (d >= 6 && in.GetBool("KP.No automaticky KP")) {
        const double k = LimitKorekceKp(decree, in.GetDouble("KP.Korekce KP"));
        if (std::fabs(k) > 0.05) {
            F = RoundToDecimals(1 + 0.01 * k, 4);
            isKKP = true;
        }
    }

    const double A = Area(in);
    const double L = RoundToCents(A * p);
    const double L2 = RoundToCents(L * F);

    TStructures t;
    double N = 0.0, U = 0.0, Ki = 1.0;
    bool isKI = false, isKPpoz = false;
    if (druh != 2) {
        t = PriceStructures(in, d, druh, A, K);
        // N is taken before Ki and F enter K, so the "NCena" stored at the end contains neither.
        // Moving this line below them would change that price.
        N = RoundToCents(t.R * K);
        if (d >= 3) {
            Ki = GetKi(method, 14, 0, 0);
            K *= Ki;
            isKI = true;
            isKPpoz = d <= 7;
        }
        // F is applied to the structures here and to the land in L2 above, so both parts of the
        // price carry the same correction.
        K *= F;
        U = RoundToCents(t.R * K);
    }

    const double P = RoundToCents(U + L2);
    bool usedShare = false;
    double f = 1.0;
    // Fills in usedShare and f; the factor f is needed below to apply the same share to the price
    // without the correction.
    const double P2 = ApplyVPodil(&in, decree, P, usedShare, f);

    if (info) {
        info->Flags = CI_FINAL_PRICE;
        // Dividing by F takes the correction out of the structures again, and L is the land price
        // before it. The result still contains Ki.
        const double G = RoundTo2(U / F) + L;
        info->FinalPrice = info->PriceNoWear = info->ObjectPrice = P2;
        info->PriceBeforeWear = P;
        info->FinalPriceNoKp = info->PriceNoWearNoKp = RoundTo2(G * f);
        info->PriceNoKp = G;
    }

    if (result) {
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", RybnikParagraf(decree));
        out.SetDouble("KR1", kr1);
        for (int i = 2; i <= 9; ++i)
            out.SetDouble(("KR" + std::to_string(i)).c_str(), t.KR[i]);
        out.SetDouble("KI", Ki);
        out.SetDouble("KP", F);
        out.SetString("Typ plochy nazev", ChoiceCaption(druh, RybnikDruhItems()));
        out.SetString("Typ hraze nazev", ChoiceCaption(typHraze, RybnikTypHrazeItems()));
        out.SetDouble("Jed cena pozemku", p);
        out.SetDouble("Cena pozemku", L);
        out.SetDouble("UCena pozemku", L2);
        out.SetDouble("Objem hraze", t.V);
        out.SetDouble("Jed cena hraze", t.J);
        out.SetBool("Hraz udolni", typHraze == 0);
        out.SetBool("Hraz bocni", typHraze == 1);
        out.SetBool("Hraz zahloubena", typHraze == 2);
        out.SetDouble("Cena hraze", t.P1);
        out.SetDouble("Cena kbel", t.Po);
        out.SetBool("Is KR3", t.IsKR3);
        // The outlet and spillway flags follow the computed price, not the input, so a spillway
        // too narrow to be priced is not reported.
        out.SetBool("Is kbel", t.Po != 0.0);
        out.SetDouble("Cena preliv", t.Ps);
        out.SetBool("Is preliv", t.Ps != 0.0);
        out.SetBool("Is rybnik", druh == 0);
        out.SetBool("Is nadrz", druh != 2);
        out.SetBool("Is pozemek", d <= 12);
        out.SetDouble("Cena stok", t.Stoky);
        out.SetDouble("Cena staveb", t.Staveb);
        out.SetDouble("Reprodukcni cena", t.R);
        out.SetDouble("Upravena cena", U);
        out.SetBool("Is KP", isKI);
        out.SetBool("Is KP poz", isKPpoz);
        out.SetBool("Is KI", isKI);
        out.SetBool("Is KKP", isKKP);
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetString("Par KKP", KpParagraf(decree));
        out.SetBool("Is 540", d >= 8);
        out.SetBool("USED VPODIL", usedShare);
    }

    // These prices are stored in the input record on each calculation, with or without a result
    // record.
    in.SetDouble("NCena", N + L);
    in.SetDouble("ZCena", P2);
    in.SetDouble("Cena", P2);
    return P2;
}

// The record classes have to be known before the kind is completed with its operations.
void RegisterRybnik() {
    RegisterPondRecordClasses();
    CompleteKind("Rybnik", &CheckRybnik, &CreateRybnikFrame, &CalcRybnik, nullptr);
}

void UnregisterRybnik() {
    const TVariantFacts* facts = KnownVariantFacts("Rybnik");
    if (!facts) return;
    TVXMVariant* v = UnitVariant(*facts);
    // Each operation is compared first, so only those installed by RegisterRybnik go back to their
    // neutral defaults.
    if (v->Check == &CheckRybnik) v->Check = &VXCheckNothing;
    if (v->CreateFrame == &CreateRybnikFrame) v->CreateFrame = &VXCreateNoFrame;
    if (v->Compute == &CalcRybnik) v->Compute = &VXComputeNotGiven;
}
