// The check and the computation of the administrative income method, and the land price it takes
// from the appraisal.

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "MethodSupport.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"
#include "VynosAdmin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Marks a value that is not given. It passes through arithmetic, so a missing rate ends as a
// missing price.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Capitalisation rates in % by purpose of use.
constexpr double kRates5[] = {11, 9, 8, 5, 13};
// Indexed by the purpose codes 0 to 10, in the order of VynosAdminPurposeItems11.
constexpr double kRates11[] = {10, 7, 8, 9, 8, 8, 7, 6, 4, 8, 12};
// Differs from the table above at code 8 alone, 5 instead of 4.
constexpr double kRates11From2008[] = {10, 7, 8, 9, 8, 8, 7, 6, 5, 8, 12};

// The texts for the group codes 0 to 5, used for the result record; the SEL_END row closes the
// list and must stay last.
const SelItem* GroupItems() {
    static const SelItem rows[] = {
        {0,
         VXKeptText("A) Změny okolí a podmínek s pozitivním dopadem na výnosnost nebo poptávku po oceňocané "
                    "nemovitosti, nemovitost má rozvojové možnosti"),
         "A)", 0},
        {1,
         VXKeptText("B) Změny okolí a podmínek s pozitivním dopadem na výnosnost nebo poptávku po oceňocané "
                    "nemovitosti, nemovitost nemá rozvojové možnosti"),
         "B)", 0},
        {2, VXKeptText("C) Bez zásadních změn - stabilizovaná oblast, nemovitost má rozvojové možnosti"),
         "C)", 0},
        {3, VXKeptText("D) Bez zásadních změn - stabilizovaná oblast, nemovitost nemá rozvojové možnosti"),
         "D)", 0},
        {4,
         VXKeptText("E) Změny okolí a podmínek s negativním dopadem na poptávku oceňované nemovitosti, "
                    "nemovitost má rozvojové možnosti"),
         "E)", 0},
        {5,
         VXKeptText("F) Změny okolí a podmínek s negativním dopadem na poptávku oceňované nemovitosti, "
                    "nemovitost nemá rozvojové možnosti"),
         "F)", 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return rows;
}

bool NotGivenOr0(double v) {
    return std::isnan(v) || v == 0.0;
}

// Each row's income rounded to hundredths; rows without an income are passed over.
double SumRents(TVXList* rows) {
    // Rounding goes row by row, not on the total: two rows of 100.004 give 200.00, where rounding
    // their sum would give 200.01.
    double sum = 0.0;
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        const double h = row ? row->GetDouble("Hodnota") : kNaN;
        if (!std::isnan(h)) sum += RoundTo2(h);
    }
    return sum;
}

// One error for each row that is missing or has no income or zero. An empty list passes here, so a
// caller that needs rows must test the count itself.
void CheckRents(TVXDataObject& in, const char* list, TVXConsistList& findings) {
    TVXList* rows = in.GetList(list);
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row || NotGivenOr0(row->GetDouble("Hodnota")))
            findings.AddError("není vyplněn výnos"_vx, TVXString(list));
    }
}

// Null when the entry, its object or its first method is missing. Further methods of the object
// are not looked at.
TVXMethod* FirstMethod(TVXDataObject* entry) {
    auto* object = entry ? dynamic_cast<TVXObject*>(entry->GetBasic("Object")) : nullptr;
    return object && object->MethodCount() ? object->GetMethod(0) : nullptr;
}

// Sums over the embedded objects, both without Kp: the final prices, and the prices before wear
// from which repairs are reckoned.
struct TCostSums {
    double noKp = 0.0, beforeWear = 0.0;
};

// Values each entry's object whose check finds no error; the entry shows the price or the stop sign.
TCostSums CostOfEntries(TVXList* entries) {
    TCostSums sums;
    for (uint16_t i = 0, n = ListCount(entries); i < n; ++i) {
        TVXDataObject* entry = ListRecord(entries, i);
        TVXMethod* m = FirstMethod(entry);
        if (!m) continue;
        TVXConsistList findings;
        m->IsConsistent(findings);
        // The check comes first because computing does not stop for errors. A failing entry adds
        // nothing to the sums and its "Cena" is left as it was.
        if (findings.IsError()) {
            entry->SetInt8("Status", 0);
            continue;
        }
        CalcInfo scratch;
        m->Calculate(&scratch);
        sums.noKp += scratch.FinalPriceNoKp;
        sums.beforeWear += scratch.PriceNoWearNoKp;
        entry->SetInt8("Status", -1);
        // The entry shows the final price, while the sums take the one without Kp, so the shown
        // prices need not add up to the total.
        entry->SetDouble("Cena", scratch.FinalPrice);
    }
    return sums;
}

// The purpose's rate under the decree; not given for a code outside the list.
double PurposeRate(VyhlaskaCode decree, uint8_t& kind) {
    // The code is changed for the caller too: 255 becomes 0, giving 11 %, and the result record
    // then names purpose 0 to match the rate.
    if (VyhlaskaBefore(decree, VYHLASKA_540_2002)) {
        if (kind > 4) kind = 0;
        return kRates5[kind];
    }
    if (kind > 10) return kNaN;
    return VyhlaskaAtLeast(decree, VYHLASKA_3_2008) ? kRates11From2008[kind] : kRates11[kind];
}

// The combination of the income value with the cost value by the group (a group above 5 counts as
// 5): the share of R added to CV and the text of the formula.
double Combine(double cv, double cn, double r, uint8_t group, bool complex, TVXString& text) {
    struct Share {
        double share;
        const char* text;
    };
    // Used when the income value exceeds the cost value; the shares lower it. With CV 1,200,000,
    // CN 1,000,000 and group 1 the result is 1,200,000 - 0.05 x 200,000 = 1,190,000.
    static const Share above[] = {{0.0, "CV"},
                                  {-0.05, "CV - 0.05 R"},
                                  {-0.05, "CV - 0.05 R"},
                                  {-0.10, "CV - 0.10 R"},
                                  {-0.10, "CV - 0.10 R"},
                                  {-0.15, "CV - 0.15 R"}};
    static const Share below[] = {{0.50, "CV + 0.50 R"}, {0.30, "CV + 0.30 R"}, {0.30, "CV + 0.30 R"},
                                  {0.10, "CV + 0.10 R"}, {0.10, "CV + 0.10 R"}, {0.0, "CV"}};
    // For a complex valued with its land; each share is half or nearly half of the plain one. With
    // CV 1,000,000, CN 1,200,000 and group 1 it gives 1,030,000, the plain table 1,060,000.
    static const Share belowComplex[] = {{0.30, "CV + 0.30 R"}, {0.15, "CV + 0.15 R"}, {0.15, "CV + 0.15 R"},
                                         {0.05, "CV + 0.05 R"}, {0.05, "CV + 0.05 R"}, {0.0, "CV"}};
    // Keeps the index inside the six rows; a group not given (255) is read as 5.
    const int g = std::min<int>(group, 5);
    // Equal values fall to the tables for a lower CV, which makes no difference as R is then 0.
    const Share& s = cv > cn ? above[g] : (complex ? belowComplex : below)[g];
    text = TVXString(s.text);
    return s.share == 0.0 ? cv : RoundToCents(cv + s.share * r);
}

} // namespace

// The row codes index kRates5, so the two must change together.
const SelItem* VynosAdminPurposeItems5() {
    static const SelItem rows[] = {
        {0, VXKeptText("Nemovitosti pro výrobu, skladování a garážování"), nullptr, 0},
        {1, VXKeptText("Nemovitosti pro hromadné ubytování, stravování a obchod"), nullptr, 0},
        {2, VXKeptText("Ostatní nemovitosti"), nullptr, 0},
        {3, VXKeptText("Bytové domy"), nullptr, 0},
        {4, VXKeptText("Majetková práva"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return rows;
}

const SelItem* VynosAdminPurposeItems11() {
    static const SelItem rows[] = {
        {0, VXKeptText("Nemovitosti pro výrobu a garážování"), nullptr, 0},
        {1, VXKeptText("Nemovitosti pro obchod a administrativu"), nullptr, 0},
        {2, VXKeptText("Nemovitosti pro hromadné ubytování a stravování"), nullptr, 0},
        {3, VXKeptText("Nemovitosti pro dopravu, spoje a školství"), nullptr, 0},
        {4, VXKeptText("Nemovitosti pro kulturu"), nullptr, 0},
        {5, VXKeptText("Nemovitosti pro zdravotnictví"), nullptr, 0},
        {6, VXKeptText("Nemovitosti pro zemědělství"), nullptr, 0},
        {7, VXKeptText("Nemovitosti pro skladování"), nullptr, 0},
        {8, VXKeptText("Bytové domy"), nullptr, 0},
        {9, VXKeptText("Ostatní nemovitosti"), nullptr, 0},
        {10, VXKeptText("Majetková práva"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return rows;
}

// The boundary is the same as in PurposeRate; moving one without the other would pair captions
// with the wrong rates.
const SelItem* VynosAdminPurposeItems(VyhlaskaCode decree) {
    return VyhlaskaBefore(decree, VYHLASKA_540_2002) ? VynosAdminPurposeItems5() : VynosAdminPurposeItems11();
}

// Findings go to the list alone; the answer is false whatever was found, so callers must look at
// the list.
bool CheckVynosAdmin(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    LinkAccessoryObjects(method, "Seznam");
    LinkAccessoryObjects(method, "Seznam pozemky");
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET;
    // 255 stands for a choice not made. The value 1 brings in the second rent list and 2 means a
    // complex valued together with its land.
    const uint8_t oceneni = in.GetByte("Oceneni");
    if (oceneni == 255) list.AddError("není zadán typ(paragraf) ocenění"_vx, "Oceneni"_vx);
    if (ListCount(in.GetList("Vynosy")) == 0) list.AddError("není vyplněn žádný výnos"_vx, "Vynosy"_vx);
    CheckRents(in, "Vynosy", list);
    if (oceneni == 1) CheckRents(in, "Vynosy obvykle", list);
    TVXList* buildings = in.GetList("Seznam");
    // Findings of the embedded buildings, errors included, are passed on as warnings with a
    // prefix, so they do not block the income method. CostOfEntries leaves out a building with
    // errors.
    for (uint16_t i = 0, n = ListCount(buildings); i < n; ++i) {
        TVXMethod* m = FirstMethod(ListRecord(buildings, i));
        if (!m) continue;
        TVXConsistList own;
        m->IsConsistent(own);
        for (int k = 0; k < own.Count(); ++k) {
            const TVXConsistItem item = own.GetItem(k);
            list.AddWarning("Nákladové ocenění - stavby - "_vx + item.text, item.item);
        }
    }
    // A code the purpose list of the decree lacks has no rate, as one not given.
    const uint8_t kind = in.GetByte("Druh kap");
    // Before 540/2002 just 255 is an error, since PurposeRate reads other codes above 4 as 0.
    if (kind == 255 || (!VyhlaskaBefore(decree, VYHLASKA_540_2002) && kind > 10))
        list.AddError("není zadán účel užití stavby"_vx, "Druh kap"_vx);
    return false;
}

// Runs from rents to costs, net income, capitalisation and, from 617/2006, the combination with
// the cost value, then applies the ownership share. It also writes to the method's input: the
// price, and the land and cost figures when they are set to automatic. Without a method the price
// is not given.
double CalcVynosAdmin(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return kNaN;
    CalcInfo scratch;
    // Lets the code below fill the summary without testing for null each time.
    if (!info) info = &scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode d = method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET;
    LinkAccessoryObjects(method, "Seznam");
    LinkAccessoryObjects(method, "Seznam pozemky");

    const double s1 = SumRents(in.GetList("Vynosy"));
    double t = s1;
    bool usual = false;
    double s2 = 0.0;
    const uint8_t oceneni = in.GetByte("Oceneni");
    if (oceneni == 1) {
        TVXList* rows = in.GetList("Vynosy obvykle");
        // Tells whether the list has rows, even if their incomes sum to 0.
        usual = ListCount(rows) > 0;
        s2 = SumRents(rows);
        t += s2;
    }
    t = RoundToCents(t);
    uint8_t kind = in.GetByte("Druh kap");
    double costs = 0.0, depreciation = 0.0, repairs = 0.0, landPart = 0.0, landInterest = 0.0;
    bool land = false;
    double cn = 0.0, cnb = 0.0, cnp = 0.0, rateOrig = 10.0, correction = 0.0;
    // Must come before the purpose caption is taken, as the call may replace the code.
    double rate = PurposeRate(d, kind);
    // The share of the rents below which net income may not fall: 0.3, then 0.4 from 540/2002 and
    // 0.5 from 617/2006.
    double minimum = 0.3;
    const bool from617 = VyhlaskaAtLeast(d, VYHLASKA_617_2006);
    if (VyhlaskaAtLeast(d, VYHLASKA_540_2002)) {
        if (VyhlaskaAtLeast(d, VYHLASKA_3_2008)) {
            // Moves the rate by half a point, up for 1 and down for 2: purpose 8 goes from 5 to
            // 5.5 or 4.5. The rate before the change is kept for the result record.
            const uint8_t several = in.GetByte("Korekce multistavba");
            if (several == 1 || several == 2) {
                rateOrig = rate;
                correction = several == 1 ? 0.5 : -0.5;
                rate += correction;
            }
        }
        minimum = 0.4;
        // Added after rateOrig is taken, so the recorded original rate does not contain it.
        // Purpose 0 with an upward correction ends at 10 + 0.5 + 0.5 = 11.
        if (oceneni == 1) rate += 0.5;
        // Land of another owner costs its rent. Own land costs 5 % interest on its value instead,
        // except in a complex, where the land enters through the cost value.
        if (!in.GetBool("Poz same owner")) {
            costs += RoundTo2(in.GetDouble("Najem poz"));
        } else if (oceneni != 2) {
            double area = in.GetDouble("Celk vymera");
            double price = in.GetDouble("Cena poz");
            // The figures taken from the appraisal replace the typed ones in the input as well, so
            // both modes read the same fields.
            if (in.GetBool("Is auto poz")) {
                price = CalcVynosPozemky(method->Object, area);
                in.SetDouble("Celk vymera", area);
                in.SetDouble("Cena poz", price);
            }
            // Keeps the division away from an area of zero or one not given. A price of 500,000
            // for 1,000 with 200 really used gives a part of 100,000 and interest of 5,000.
            if (area > 0.05) {
                landPart = RoundToCents(price * in.GetDouble("Real vymera") / area);
                landInterest = RoundToCents(landPart * 0.05);
                costs += landInterest;
                land = true;
            }
        }
        // Automatic costs are computed from the embedded objects and stored in the input;
        // otherwise the figures already there are used.
        if (in.GetBool("Is auto stavba")) {
            const TCostSums buildings = CostOfEntries(in.GetList("Seznam"));
            cn = buildings.noKp;
            cnb = buildings.beforeWear;
            in.SetDouble("Nakl cena", cn);
            in.SetDouble("Nakl cena bez opot", cnb);
            cnp = CostOfEntries(in.GetList("Seznam pozemky")).noKp;
            in.SetDouble("Nakl cena poz", cnp);
        } else {
            cn = in.GetDouble("Nakl cena");
            cnb = in.GetDouble("Nakl cena bez opot");
            cnp = in.GetDouble("Nakl cena poz");
        }
        // From 617/2006 a flat 40 % of the rents replaces depreciation, repairs, administration,
        // taxes and insurance: rents of 100,000 give 40,000.
        if (from617) {
            minimum = 0.5;
            depreciation = RoundToCents(t * 0.4);
            costs += depreciation;
        } else {
            // A life of 0 (only a stored file holds one) has no depreciation, as one not given.
            const uint16_t life = in.GetWord("Zivotnost");
            // 65535 means not given. A life of 0 would make the divisor below 1.03^0 - 1 = 0.
            if (life != 65535 && life != 0) {
                // The yearly sum that at 3 % interest grows to the cost price over the life:
                // 1,000,000 over 50 years needs about 8,865 a year.
                depreciation = RoundToCents(cn * 0.03 / (std::pow(1.03, life) - 1.0));
                costs += depreciation;
            }
            // "Opravy" is a percentage of the cost before wear: 1.5 on 2,000,000 is 30,000.
            repairs = RoundToCents(in.GetDouble("Opravy") * cnb * 0.01);
            costs += repairs;
            costs += RoundTo2(in.GetDouble("Sprava")) + RoundTo2(in.GetDouble("Dane")) +
                     RoundTo2(in.GetDouble("Pojistne"));
        }
    } else {
        // Before 540/2002 costs are a flat fifth of the rents plus the land rent, and the embedded
        // buildings play no part.
        costs = RoundToCents(t * 0.2) + RoundTo2(in.GetDouble("Najemne z pozemku"));
    }

    // Kept apart from the net income used, because the result record shows both, "HZisk" before
    // the minimum and "Zisk" after it.
    const double net0 = RoundToCents(t - costs);
    double net = net0;
    bool atMinimum = false;
    // With rents of 100,000, costs of 70,000 and a minimum of 0.4, the net 30,000 is raised to
    // 40,000. Costs above the rents thus cannot give a negative value.
    if (t * minimum > net0) {
        net = t * minimum;
        atMinimum = true;
    }

    double value = 0.0, cv = 0.0, r = 0.0;
    TVXString combination;
    const uint8_t group = in.GetByte("Skupina");
    if (!from617) {
        // The rate is in percent, hence the 100: a net 60,000 at 8 % gives 750,000.
        value = RoundToUnits(100.0 * net / rate);
    } else {
        // In a complex the land's cost joins that of the buildings. This has to follow the storing
        // of "Nakl cena": a stored sum with the land in it would get the land added again when
        // next read as typed.
        if (oceneni == 2) cn += cnp;
        cv = RoundToUnits(100.0 * net / rate);
        r = std::fabs(cv - cn);
        // Without an income value there is nothing to combine.
        value = std::isnan(cv) ? kNaN : Combine(cv, cn, r, group, oceneni == 2, combination);
    }

    // These two fields hold the value before the ownership share; the price fields filled after
    // ApplyVPodil hold it with the share applied.
    info->PriceBeforeWear = value;
    info->PriceNoKp = value;
    bool shareUsed = false;
    double coefficient = 1.0;
    const double final = ApplyVPodil(&in, d, value, shareUsed, coefficient);
    // Assigned, not added, so flags the caller had set are replaced.
    info->Flags = CI_FINAL_PRICE;
    info->FinalPrice = final;
    info->PriceNoWear = final;
    info->ObjectPrice = final;
    info->FinalPriceNoKp = final;
    info->PriceNoWearNoKp = final;

    if (result) {
        const SelItem* purposes = VynosAdminPurposeItems(d);
        // Uses the code as PurposeRate left it, so the caption belongs to the rate applied.
        result->SetString("Druh kap", ChoiceCaption(kind, purposes));
        const bool from2008 = VyhlaskaAtLeast(d, VYHLASKA_3_2008);
        result->SetByte("Paragraf vynos", from2008 ? 23 : 22);
        result->SetByte("Priloha kap", from2008 ? 16 : 15);
        result->SetString("Priloha skupiny", from2008 ? "17"_vx : "15a"_vx);
        result->SetBool("Is vynosy obvykle", usual);
        result->SetDouble("Vynos1", s1);
        result->SetDouble("Vynos2", s2);
        result->SetDouble("Vynos c", t);
        result->SetDouble("Naklady", costs);
        result->SetDouble("Odpisy", depreciation);
        result->SetDouble("Udrzba", repairs);
        result->SetDouble("Real cena", landPart);
        result->SetDouble("Minus poz", landInterest);
        result->SetBool("Is minus poz", land);
        result->SetDouble("HZisk", net0);
        result->SetDouble("Zisk", net);
        result->SetDouble("Kapitalizace", rate);
        result->SetDouble("Kapit orig", rateOrig);
        result->SetDouble("Kapit uprava", correction);
        result->SetDouble("Vynosova hodnota", final);
        result->SetBool("USED VPODIL", shareUsed);
        result->SetBool("Is min", atMinimum);
        result->SetBool("Is areal pozemek", from617 && oceneni == 2);
        result->SetDouble("CV", cv);
        result->SetDouble("CN", cn);
        result->SetDouble("R", r);
        result->SetDouble("Hodnota", value);
        result->SetString("Kombinace", combination);
        // A group outside 0 to 5 leaves both texts empty, although Combine counts it as 5.
        const SelItem* g = FindSelItem(group, GroupItems());
        result->SetString("Skupina str", g ? TVXString(g->caption) : TVXString());
        result->SetString("Skupina znak", g ? TVXString(g->shortText) : TVXString());
    }
    // Stands outside the block above, so the input gets the price even when no result record is
    // passed.
    in.SetDouble("Cena", final);
    return final;
}

// Goes through the objects twice, first the plots and then the growths, which are matched against
// the plots found. The area is reset first, so the caller gets 0 for it on an early return too.
double CalcVynosPozemky(TVXObject* object, double& area) {
    area = 0.0;
    TVXReview* review = object ? object->Review : nullptr;
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    if (!objects) return 0.0;
    // Follows object, section and key with a null test at each step; an object without a section
    // belongs to neither pass.
    auto inSection = [](TVXObject* o, const char* key) {
        return o && o->Section && o->Section->GridKey && std::strcmp(o->Section->GridKey, key) == 0;
    };
    double sum = 0.0;
    std::vector<uint32_t> plots;
    for (uint32_t i = 0, n = objects->Count(); i < n; ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!inSection(o, "SG_POZEMKY")) continue;
        o->GetPrice();
        for (uint32_t j = 0, count = o->MethodCount(); j < count; ++j) {
            TVXMethod* m = o->GetMethod(j);
            if (!m || !m->Variant || m->Variant->Kind != 19) continue;
            // Noted before the check, so growths on a plot whose method has errors are still
            // matched.
            plots.push_back(o->Data.GetDword("UID"));
            TVXConsistList findings;
            m->IsConsistent(findings);
            if (!findings.IsError()) {
                CalcInfo scratch;
                m->Calculate(&scratch);
            }
            // The income method takes these two fields from the plot method's input, not the price
            // it computed into the scratch record.
            sum += m->Input.GetDouble("Cena4Vynos");
            area += m->Input.GetDouble("Vymera4Vynos");
        }
    }
    // Needs the finished list of plots: with plots 5 and 9, a growth whose "ID Pozemku" is 7 is
    // left out. Growths add to the price but not to the area.
    for (uint32_t i = 0, n = objects->Count(); i < n; ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!inSection(o, "SG_POROSTY")) continue;
        o->GetPrice();
        for (uint32_t j = 0, count = o->MethodCount(); j < count; ++j) {
            TVXMethod* m = o->GetMethod(j);
            if (!m || !m->Variant || m->Variant->Kind != 20) continue;
            // With a single plot every growth stands on it.
            if (plots.size() <= 1 ||
                std::find(plots.begin(), plots.end(), m->Input.GetDword("ID Pozemku")) != plots.end())
                sum += m->Input.GetDouble("NCena");
        }
    }
    return sum;
}
