/*
 * Prices a land object plot by plot under its price decree and fills the result record for the
 * report. CalcPozemky finds the record of the appraisal part, refreshes its building land price
 * when that is automatic, obtains Kp and Ki and then runs the list passes over one shared context.
 * The passes take base prices, factors and limits from the GetCena functions, write prices back
 * into the input rows and add to the running sums. The ownership share is applied once, to the
 * total at the end, so the row prices and list sums are those before the share.
 */
#include "PozemkyCalc.h"

#include "Adjustments.h"
#include "BuildingLandPrice.h"
#include "CalcInfo.h"
#include "ILexikon.h"
#include "Ki.h"
#include "Kp.h"
#include "LandRecords.h"
#include "LandTables.h"
#include "Method.h"
#include "MethodSupport.h"
#include "Object.h"
#include "Part.h"
#include "Pozemky.h"
#include "PozemkyLookups.h"
#include "PozemkyTables.h"
#include "Review.h"
#include "Rounding.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Marks a number that is not set, both for the part index of an object and for the "KU" code of a
// part.
constexpr uint32_t kNoPart = 0xFFFFFFFFu;

double R2(double x) {
    return RoundTo2(x);
}
double R3(double x) {
    return RoundTo3(x);
}
double R0(double x) {
    return RoundToInt(x);
}
double RC(double x) {
    return RoundToCents(x);
}

// Drops the top bit of the decree byte, the bank flag, so a decree follows the same rules with and
// without it. The comparisons below use the remaining number: 8 is 540/2002, 9 is 452/2003, 10 is
// 640/2004, 11 is 617/2006, 12 is 76/2007 and 13 is 3/2008.
int Low(VyhlaskaCode d) {
    return d & 0x7F;
}

VyhlaskaCode Decree(TVXMethod* method) {
    return LandRulesVyhlaska(MethodVyhlaska(method));
}

// The method's own review comes first, then that of its object. Null means that the method is
// attached to neither.
TVXReview* ReviewOf(TVXMethod* method) {
    if (!method) return nullptr;
    if (method->Review) return method->Review;
    return method->Object ? method->Object->Review : nullptr;
}

bool Near(TVXMethod* method) {
    return method->Input.GetByte("Near pozemek") != 0;
}

// The wordings of the fixed minimum prices.
const TVXString& W(int which) {
    static const TVXString w07 = "0,70 Kč / m{/super 2}"_vx, w1 = "1,- Kč / m{/super 2}"_vx,
                           w7 = "7,- Kč / m{/super 2}"_vx, w10 = "10,- Kč / m{/super 2}"_vx,
                           w40 = "40,- Kč / m{/super 2}"_vx, w50 = "50,- Kč / m{/super 2}"_vx,
                           wm = "Cena pozemku vedeného jako močál je nejvýše 7,- Kč/m{\\super 2}"_vx;
    // The selector is the price in whole crowns, with 0 for the price of 0,70. Any other number,
    // such as the -1 used for water land, gives the last wording.
    switch (which) {
    case 0:
        return w07;
    case 1:
        return w1;
    case 7:
        return w7;
    case 10:
        return w10;
    case 40:
        return w40;
    case 50:
        return w50;
    default:
        return wm;
    }
}

void Min(TLandBasePrice& out, double min, const TVXString& text) {
    out.Min = min;
    out.MinText = text;
}

// R2 of 3 % (5 % near the built-up part) of the base price.
void Min31(TLandBasePrice& out, double b, bool near, double far = 0.03, double close = 0.05) {
    Min(out, R2(b * (near ? close : far)), "cena zjištěná podle § 31 odst. 4"_vx);
}

// 452/2003: 5 % (7 % near), at least 7 Kč/m².
void Min452(TLandBasePrice& out, double b, bool near) {
    // Value and wording change together, so the report cites the rule that really applied. A base
    // price of 100 far from the built-up part gives 5, which becomes 7 with the flat wording; a
    // base price of 200 gives 10 and keeps the paragraph.
    Min31(out, b, near, 0.05, 0.07);
    if (out.Min < 7.0) Min(out, 7.0, W(7));
}

// The minimum prices of the building land lists from 540/2002 on; the plain kinds take the
// flat minimum under 452/2003.
void MinFrom540(TLandBasePrice& out, int c, double b, bool near, bool plain) {
    // Kinds that are not plain reach the percentage minimum under 452/2003. A decree number
    // outside 8 to 13 leaves the minimum as the caller had it.
    if (c == 8)
        Min31(out, b, near);
    else if (c == 9 && plain)
        Min(out, 7.0, W(7));
    else if (c == 9)
        Min452(out, b, near);
    else if (c >= 10 && c <= 12)
        Min(out, 7.0, W(7));
    else if (c == 13)
        Min(out, 10.0, W(10));
}

// A class that the decree's table does not contain adds nothing.
double PartSurcharge(TVXMethod* method, VyhlaskaCode d) {
    const TClassSurchargeRow* row = PrirazkaZPClass(GetPartPrirazkaZP(method), d);
    return row ? row->Percent : 0.0;
}

// The line is put into the list while still empty, and the caller fills it through the returned
// pointer.
TVXDataObject* Line(TVXDataObject& list, const char* name) {
    auto* line = new TVXDataClassObject(list.GetListClass(name));
    list.GetList(name)->Insert(line);
    return line;
}

// The sign carries the meaning: deductions come in as negative per cent and surcharges as
// positive.
void AddSrazka(TVXDataObject& out, const char* list, const char* text, int value) {
    TVXDataObject* line = Line(out, list);
    line->SetString("Srazky text", text);
    line->SetInt16("Srazky value", static_cast<int16_t>(value));
}

// The result record may still hold lines of an earlier run, and without this they would appear
// twice.
void Clear(TVXDataObject& out, const char* list) {
    if (TVXList* l = out.GetList(list)) l->Clear(true);
}

TVXDataObject* RowOf(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// The running sums of one computation.
struct TSums {
    double total = 0.0;
    // Pairs of a price and the area it belongs to. They end up in the input for use by other
    // valuations and are not reduced by the ownership share.
    double cena4Vynos = 0.0, vymera4Vynos = 0.0, cena4Porost = 0.0, vymera4Porost = 0.0;
};

// State shared by the list passes. The records are held by reference, so they must outlive the
// context; the passes change the sums and the records, while decree, Kp and Ki stay as set at the
// start.
struct TContext {
    TVXMethod* method;
    TVXDataObject& in;
    TVXDataObject& out;
    VyhlaskaCode d;
    int c; // low 7 bits of d
    double K;
    double Ki;
    TSums sums;
};

// Takes Kp back out of a price: 1100 with a Kp of 1.1 gives 1000. A Kp of 0 leaves the price as it
// is instead of dividing by zero.
double Vynos(double price, double K) {
    return K != 0.0 ? R2(price / K) : price;
}

// The minimum rule of a row reported in two lines.
double TwoLinePrice(TVXDataObject& row, TVXDataObject& rec, double p1, double p2, double a) {
    // The minimum is held against the average price of both parts, not against each part. With an
    // area of 100 and parts worth 600 together the average is 6; a minimum of 7 then makes the
    // price 700.
    const double m = rec.GetDouble("Mcena");
    // An area of 0 (the check reports it) prices at 0, as a one-line row of area 0 does.
    if (a == 0.0) {
        row.SetBool("Is mincena", false);
        return 0.0;
    }
    // Equality counts as reaching the minimum, so the row keeps its two computed prices.
    if (m <= (p1 + p2) / a) {
        row.SetBool("Is mincena", false);
        return p1 + p2;
    }
    row.SetBool("Is mincena", true);
    row.SetDouble("Mcena", m);
    row.SetString("Text min cena", rec.GetString("Text min cena"));
    return R2(a * m);
}

// The built-up part z0 is shown at the unit price given, the rest of the plot at 40 % of u. The
// part prices come in already rounded, so the shown lines and the row price rest on the same
// figures.
void TwoLines(TVXDataObject& row, double u, double jcena, double p1, double p2, double a, double z0) {
    row.SetBool("Is double line", true);
    row.SetDouble("Jcena", jcena);
    row.SetDouble("Jcena2", R3(u * 0.4));
    row.SetDouble("Item cena1", p1);
    row.SetDouble("Item cena2", p2);
    row.SetDouble("Zbytek", a - z0);
}

// Lists I and II: the deductions, then every plot priced from its kind's price line.
void BuildingList(TContext& x, bool first) {
    TVXList* plots = x.in.GetList(first ? "Stav1" : "Stav2");
    const char* cenyName = first ? "Ceny1" : "Ceny2";
    double factor = 0.0; // per cent applied to the base prices
    if (first) {
        Clear(x.out, "First srazky");
        Clear(x.out, "Srazky");
        int F = 0, S = 0;
        // The table ends at index 65535. Kinds from 2 up are deductions and count as negative; an
        // entered 0 gives no line at all.
        for (const TLandDeductionRow* r = Stav1SrazkyRows(x.d); r->Index != 65535; ++r) {
            const uint16_t w = x.in.GetWord("Stav1 srazky.%", r->Index);
            if (w == 0) continue;
            const int v = r->Kind >= 2 ? -int(w) : int(w);
            AddSrazka(x.out, r->Group == 1 ? "First srazky" : "Srazky", r->Text, v);
            (r->Group == 1 ? F : S) += v;
        }
        // Percentages add up within a group, but the two groups multiply. With F = -10 and S = 20
        // the factor is 0.9 times 1.2 = 1.08, so the result is 8 and not 10.
        const double pct = R2(((1 + 0.01 * S) * (1 + 0.01 * F)) * 100 - 100);
        x.out.SetInt16("First value", static_cast<int16_t>(F));
        x.out.SetInt16("Second value", static_cast<int16_t>(S));
        x.out.SetDouble("C srazka", pct);
        x.out.SetBool("Is any srazka",
                      x.out.GetList("First srazky")->Count() + x.out.GetList("Srazky")->Count() > 0);
        factor = pct;
    } else {
        Clear(x.out, "Srazky2");
        int s2 = 0;
        for (const TLandDeductionRow* r = Stav2SrazkyRows(x.d); r->Index != 65535; ++r) {
            const uint16_t w = x.in.GetWord("Stav2 srazky.%", r->Index);
            if (w == 0) continue;
            const int limited = std::min<int>(w, r->Limit);
            // Kinds 0 and 2 take the full table value whatever number was entered. The others take
            // the entered number up to the limit: 30 against a limit of 20 counts as 20, and as
            // -20 for kind 3.
            const int v = r->Kind == 2   ? -int(r->Limit)
                          : r->Kind == 0 ? r->Limit
                          : r->Kind == 3 ? -limited
                                         : limited;
            AddSrazka(x.out, "Srazky2", r->Text, v);
            s2 += v;
        }
        // Surcharges can at most double the price. The lower end is held by the factor computed
        // below.
        s2 = std::min(s2, 100);
        x.out.SetInt16("Srazky2 value", static_cast<int16_t>(s2));
        factor = s2;
    }
    // A sum of deductions beyond 100 % would make the price negative: the factor stops at 0.
    const double f = std::max(0.0, 1 + 0.01 * factor);

    Clear(x.out, cenyName);
    TVXList* ceny = x.out.GetList(cenyName);
    // The first plot of a kind creates its price line and later plots of that kind reuse it. The
    // map only borrows the pointers; the lines belong to the result list.
    std::map<int, TVXDataObject*> records; // kind -> its price line
    const SelItem* types = first ? Stav1TypItems(x.d) : Stav2TypItems(x.d);
    double sum = 0.0;
    for (uint32_t i = 0; plots && i < plots->Count(); ++i) {
        TVXDataObject* row = RowOf(plots, i);
        if (!row) continue;
        const uint8_t t = row->GetByte("Typ");
        // Up to 540/2002 a row of kind 6 in the first list is passed over: it gets no price line
        // and adds nothing to the sum.
        if (first && t == 6 && VyhlaskaAtMost(x.d, VYHLASKA_540_2002)) continue;
        row->SetString("Typ str", TypShortText(types, t));
        row->SetBool("Is double line", false);

        // This is a reference into the map, so assigning to it further down is what stores the
        // line for the next plot of the kind.
        TVXDataObject*& rec = records[t];
        if (!rec) {
            TLandBasePrice bp;
            const double z = first ? GetCenaStav1(x.method, t, bp) : GetCenaStav2(x.method, t, bp);
            auto* line = new TVXDataClassObject(x.out.GetListClass(cenyName));
            line->SetByte("Typ", t);
            line->SetString("Jmeno", row->GetString("Typ str"));
            line->SetDouble("Zcena", z);
            line->SetDouble("Koef", bp.Koef);
            // For example 1000 with a factor of 0.4, Kp 1.1, Ki 1 and a deduction of 10 % gives
            // 1000 * 0.4 * 1.1 * 0.9 = 396.
            line->SetDouble("Ucena", R3(z * bp.Koef * x.K * x.Ki * f));
            line->SetDouble("Mcena", bp.Min);
            line->SetString("Text min cena", bp.MinText);
            // Kind 1 is not marked here because its minimum depends on how much of the plot is
            // built up. TwoLinePrice decides it row by row.
            line->SetBool("Is mincena", line->GetDouble("Ucena") < bp.Min && t != 1);
            ceny->Insert(line);
            rec = line;
            // A second factor means that the kind is reported in three lines: with the first
            // factor, the second one and 1. The line with factor 1 becomes the one that rows are
            // priced from, because for kind 1 the code below applies 0.8 and 0.4 itself and a
            // reduced price would be cut twice.
            if (!std::isnan(bp.Koef2)) {
                auto copy = [&](double koef) {
                    auto* c = new TVXDataClassObject(*line);
                    c->SetDouble("Koef", koef);
                    c->SetDouble("Ucena", R3(z * koef * x.K * x.Ki * f));
                    if (c->GetDouble("Ucena") < bp.Min) {
                        c->SetDouble("Mcena", bp.Min);
                        c->SetString("Text min cena", bp.MinText);
                        c->SetBool("Is mincena", false);
                    }
                    return c;
                };
                TVXDataClassObject* second = copy(bp.Koef2);
                TVXDataClassObject* unit = copy(1.0);
                // The first list shows the three lines as 1, second factor, first factor; the
                // second list shows them in the opposite order.
                if (first) {
                    ceny->InsertBefore(second, line);
                    ceny->InsertBefore(unit, second);
                } else {
                    ceny->Insert(second);
                    ceny->Insert(unit);
                }
                rec = unit;
            }
        }

        row->SetDouble("Jedn cena", rec->GetDouble("Zcena"));
        const double u = R3(rec->GetDouble("Ucena"));
        const double a = row->GetDouble("Rozloha");
        double price = 0.0;
        if (t == 1) {
            double z0 = row->GetDouble("Zastavenost");
            // A built-up area that is not given counts as 0; otherwise NaN would spread into the
            // price and the sum.
            if (std::isnan(z0)) z0 = 0.0;
            const bool min = row->GetBool("Min");
            // The first list departs from the older rule under 540/2002 and 452/2003 alone, the
            // second list from 540/2002 on. The part prices of the first list are rounded to
            // thousandths in exactly those two decrees and to hundredths elsewhere.
            const bool oldRule = first ? !(x.c == 8 || x.c == 9) : x.c < 8;
            const auto r = first && (x.c == 8 || x.c == 9) ? R3 : R2;
            if (oldRule && first) {
                // A built-up area up to 0.1 counts as none, and the whole plot is priced at 80 %.
                // Otherwise the built-up part has the full price and the rest 40 %: with u = 500,
                // an area of 300 and 100 built up that is 50000 + 40000 = 90000.
                if (z0 <= 0.1) {
                    price = R2(u * a * 0.8);
                    row->SetDouble("Jcena", R3(u * 0.8));
                } else {
                    const double p1 = R2(u * z0), p2 = R2((a - z0) * u * 0.4);
                    TwoLines(*row, u, u, p1, p2, a, z0);
                    price = TwoLinePrice(*row, *rec, p1, p2, a);
                }
            } else if (oldRule) {
                const double p1 = R2(u * z0), p2 = R2((a - z0) * u * 0.4);
                TwoLines(*row, u, u, p1, p2, a, z0);
                price = TwoLinePrice(*row, *rec, p1, p2, a);
            } else if (!min) {
                const double p1 = r(u * z0 * 0.8);
                // Under the newer rule the built-up part has 80 % too: with u = 500, an area of
                // 300 and 100 built up, 40000 + 40000 = 80000. For an unbuilt plot the first list
                // rounds just the final product, while the second rounds the unit price first, so
                // the two may differ slightly.
                if (z0 <= 0.1) {
                    const double uu = R3(u * 0.8);
                    price = first ? R2(u * a * 0.8) : R2(uu * a);
                    row->SetDouble("Jcena", uu);
                } else {
                    const double p2 = r((a - z0) * u * 0.4);
                    TwoLines(*row, u, R3(u * 0.8), p1, p2, a, z0);
                    price = TwoLinePrice(*row, *rec, p1, p2, a);
                }
            } else {
                // With "Min" set on the row the built-up part is taken at the full unit price, and
                // the rest stays at 40 %.
                const double p1 = r(u * z0), p2 = r((a - z0) * u * 0.4);
                TwoLines(*row, u, u, p1, p2, a, z0);
                price = TwoLinePrice(*row, *rec, p1, p2, a);
            }
        } else {
            if (!rec->GetBool("Is mincena")) {
                price = R2(u * a);
                row->SetDouble("Jcena", u);
            } else {
                price = R2(a * rec->GetDouble("Mcena"));
                row->SetDouble("Jcena", rec->GetDouble("Mcena"));
            }
            // The Vynos sum takes kind 0 with Kp divided out again, while the Porost sum keeps the
            // price as it is. Kind 0 counts towards Porost from 3/2008 on, kinds 3 and 5 under
            // every decree.
            if (first && t == 0) {
                x.sums.cena4Vynos += Vynos(price, x.K);
                x.sums.vymera4Vynos += a;
                if (VyhlaskaAtLeast(x.d, VYHLASKA_3_2008)) {
                    x.sums.cena4Porost += price;
                    x.sums.vymera4Porost += a;
                }
            }
            if (first && (t == 3 || t == 5)) {
                x.sums.cena4Porost += price;
                x.sums.vymera4Porost += a;
            }
        }
        row->SetDouble("Item cena", price);
        sum += price;
    }
    x.out.SetDouble(first ? "K cena 1" : "K cena 2", sum);
    x.sums.total += sum;
}

// Works like the first two lists, with one price line per kind, but kind 3 has no line: its unit
// price is the one entered in the row. Limits here can cut a price from above as well as raise it.
void ThirdList(TContext& x) {
    double s3 = 0.0;
    // The source of the deductions depends on the decree: ticked rows of a table under 3/2008, two
    // entered numbers under 617/2006 and 76/2007, and none before. Entered numbers 10 and 20 give
    // -30.
    if (x.c >= 13) {
        Clear(x.out, "Srazky3");
        for (const TLandDeductionRow* r = Stav3SrazkyRows(); r->Index != 65535; ++r) {
            if (!x.in.GetBool("Stav3 srazky.%", r->Index)) continue;
            AddSrazka(x.out, "Srazky3", r->Text, -int(r->Limit));
            s3 -= r->Limit;
        }
    } else if (x.c == 11 || x.c == 12) {
        s3 = -(double(x.in.GetWord("Stav3 srazka 1")) + double(x.in.GetWord("Stav3 srazka 2")));
    }
    x.out.SetInt16("Srazky3 value", static_cast<int16_t>(s3));

    TVXList* plots = x.in.GetList("Stav3");
    double sum = 0.0;
    if (plots && plots->Count() > 0) {
        Clear(x.out, "Ceny3");
        TVXList* ceny = x.out.GetList("Ceny3");
        std::map<int, TVXDataObject*> records;
        const SelItem* types = Stav3TypItems(x.d);
        for (uint32_t i = 0; i < plots->Count(); ++i) {
            TVXDataObject* row = RowOf(plots, i);
            if (!row) continue;
            const uint8_t t = row->GetByte("Typ");
            row->SetString("Typ str", TypShortText(types, t));
            row->SetBool("Is double line", false);
            // Kinds whose price takes Ki, Kp and the deductions from 617/2006 on. The remaining
            // kinds use base price times factor alone.
            const bool kiKp = t == 0 || t == 2 || t == 4 || t == 5;
            TVXDataObject* rec = nullptr;
            if (t != 3) {
                TVXDataObject*& slot = records[t];
                if (!slot) {
                    TLandBasePrice bp;
                    const double z = GetCenaStav3(x.method, t, bp);
                    auto* line = new TVXDataClassObject(x.out.GetListClass("Ceny3"));
                    line->SetByte("Typ", t);
                    line->SetBool("Is KiKp", kiKp);
                    line->SetString("Jmeno", row->GetString("Typ str"));
                    line->SetDouble("Zcena", z);
                    line->SetDouble("Koef", bp.Koef);
                    line->SetDouble("Koef2", bp.Koef2);
                    // A second factor that is not given, or is practically zero, must not wipe out
                    // the price and is replaced by 1.
                    const double f2 = !std::isnan(bp.Koef2) && std::fabs(bp.Koef2) >= 0.001 ? bp.Koef2 : 1.0;
                    double ucena;
                    // Before 617/2006 neither Kp nor Ki enters the price, and s3 is still 0
                    // because neither branch above has set it.
                    if (x.c < 11) {
                        ucena = t == 0 ? R3(z * bp.Koef * f2 * (1 + 0.01 * s3)) : R3(z * bp.Koef * f2);
                        if (t == 0) line->SetDouble("Uprava", s3);
                    } else if (kiKp) {
                        ucena = R3(z * bp.Koef * f2 * x.Ki * x.K * (1 + 0.01 * s3));
                        line->SetDouble("Uprava", s3);
                    } else {
                        ucena = R3(z * bp.Koef);
                    }
                    line->SetDouble("Ucena", ucena);
                    // A minimum and a maximum share the same flag and field: "Mcena" is simply the
                    // price to use instead of the computed one. The wording tells the report which
                    // of the two it was. A maximum of 0 or less means that there is none.
                    if (ucena < bp.Min) {
                        line->SetBool("Is mincena", true);
                        line->SetDouble("Mcena", bp.Min);
                        line->SetString("Text min cena", bp.MinText);
                    } else if ((t == 0 || t == 2) && bp.Max > 0 && ucena > bp.Max) {
                        line->SetBool("Is mincena", true);
                        line->SetDouble("Mcena", bp.Max);
                        line->SetString("Text min cena", bp.MaxText);
                    } else {
                        line->SetBool("Is mincena", false);
                    }
                    ceny->Insert(line);
                    slot = line;
                }
                rec = slot;
            }
            double u;
            if (t == 3) {
                u = row->GetDouble("Jedn cena");
            } else {
                u = R3(rec->GetDouble("Ucena"));
                row->SetDouble("Jedn cena", rec->GetDouble("Zcena"));
            }
            // Under 3/2008 the state's purchase of kind 0 continues in kind 4 ("§ 28 odstavec 7"),
            // where the frame offers "výkup státem" too.
            if (t == 0 || (t == 4 && x.c >= 13)) {
                // A purchase price applies when the row has "Min" set: the chosen class from
                // 617/2006 on, 50 under 640/2004, and otherwise 0. It can raise the unit price but
                // not lower it: 45 against 50 gives 50, while 60 stays.
                double cv = 0.0;
                if (row->GetBool("Min") && x.c >= 11)
                    cv = DruhMinCena(x.in.GetByte("Druh min cena"));
                else if (row->GetBool("Min") && x.c == 10)
                    cv = 50.0;
                u = std::max(u, cv);
                x.out.SetDouble("Cena vykup", cv);
                x.out.SetBool("Is vykup statem", cv > 0.0);
            }
            const double a = row->GetDouble("Rozloha");
            double price;
            // The test for kind 3 has to come first, since such a row has no price line and rec is
            // null.
            if (t == 3 || !rec->GetBool("Is mincena")) {
                price = R2(u * a);
                row->SetDouble("Jcena", u);
                x.sums.cena4Vynos += price;
                x.sums.vymera4Vynos += a;
            } else {
                price = R2(a * rec->GetDouble("Mcena"));
                row->SetDouble("Jcena", rec->GetDouble("Mcena"));
            }
            // From 3/2008 on, plots of kind 3 also count towards the land on which growths are
            // valued.
            if (t == 3 && x.c >= 13) {
                x.sums.cena4Porost += price;
                x.sums.vymera4Porost += a;
            }
            row->SetDouble("Item cena", price);
            sum += price;
        }
    }
    x.out.SetDouble("K cena 3", sum);
    x.sums.total += sum;
}

// Agricultural and forest unit prices below 1 Kč/m² rise to the decree's minimum.
double LandMinimum(double uc, int c, bool& m) {
    m = false;
    // Under 3/2008 a price of 0.85 rises to 1. For decree numbers 6 to 12 the limit is 0.7, so
    // 0.85 stays and 0.65 becomes 0.7; before that nothing is raised. The flag tells the caller
    // whether the price was replaced.
    if (uc < 1.0) {
        if (c >= 13) {
            m = true;
            return 1.0;
        }
        if (uc < 0.7 && c >= 6) {
            m = true;
            return 0.7;
        }
    }
    return uc;
}

// One percentage is built up from the class surcharge and the deductions and then applied to all
// agricultural plots alike. The unit price itself differs by soil unit.
void Agricultural(TContext& x) {
    double sp = 0.0, P = 0.0, U = 0.0, sz = 0.0, cena = 0.0, cenaU = 0.0;
    TVXString wording;
    bool sat = false, any = false, over = false;
    TVXList* plots = x.in.GetList("Zem");
    if (plots && plots->Count() > 0) {
        Clear(x.out, "Zem srazky list");
        sat = IsPartSatelit(x.method);
        const uint8_t cls = GetPartPrirazkaZP(x.method);
        // A class outside the decree's table gives no surcharge.
        const TClassSurchargeRow* row = cls != 0 ? PrirazkaZPClass(cls, x.d) : nullptr;
        if (row) {
            // In a satellite part the surcharge counts at 65 %, so 100 becomes 65. It is then
            // reported in fields of its own, with the full and the reduced value, rather than as a
            // line of the list; that is why any is set by hand.
            if (sat && x.c >= 4) {
                P = row->Percent;
                U = P * 0.65;
                wording = row->Text;
                sz = U;
                any = true;
            } else {
                sp = row->Percent;
                AddSrazka(x.out, "Zem srazky list", row->Text, int(sp));
            }
        }
        const uint8_t b2 = x.in.GetByte("Zem srazky B2");
        // The number is looked up within 1 to 4. Anything outside means that no distance deduction
        // was chosen.
        if (const TLandDeductionRow* r =
                b2 >= 1 && b2 <= 4 ? FindLandDeduction(ZemVzdalenostRows(), b2) : nullptr) {
            AddSrazka(x.out, "Zem srazky list", r->Text, -int(r->Limit));
            sz -= r->Limit;
        }
        // Surcharge and deductions add up in a single percentage: a surcharge of 80, a distance
        // deduction of 10 and another of 5 leave 65.
        sz += sp;
        for (uint16_t i = 0; i < 6; ++i) {
            const uint8_t v = x.in.GetByte("Zem srazky.%", i);
            if (v == 0) continue;
            // The found row is used without a test, so the table must hold an entry for each index
            // from 0 to 5.
            AddSrazka(x.out, "Zem srazky list", FindLandDeduction(ZemSrazkyRows(), i)->Text, -int(v));
            sz -= v;
        }
        any = any || x.out.GetList("Zem srazky list")->Count() > 0;
        over = sz < -100;
        // Deductions beyond 100 % take the whole price, never more.
        const double applied = std::max(sz, -100.0);
        for (uint32_t i = 0; i < plots->Count(); ++i) {
            TVXDataObject* r = RowOf(plots, i);
            if (!r) continue;
            double p = 0.0;
            // A null answer means that the soil unit was found and p is set. For an unknown one
            // the part's own agricultural price is used, and "Is BPEJ" tells the report which of
            // the two applied.
            const bool found = BpejUnitPrice(x.d, r->GetDword("Kod BPEJ"), p) == nullptr;
            r->SetBool("Is BPEJ", found);
            if (!found) p = GetCenaZPoz(x.method);
            r->SetDouble("Jedn cena", p);
            // The area is taken in whole square metres before pricing, so 1000.4 counts as 1000.
            const double a = R0(r->GetDouble("Rozloha"));
            bool m = false;
            // With p = 5.40 and a total of 65 % the unit price is 1.65 * 5.40 = 8.91. The minimum
            // is tested after the percentage, so deductions cannot push the price below it.
            const double uc = LandMinimum(R3(0.01 * (100 + applied) * p), x.c, m);
            r->SetBool("M", m);
            r->SetDouble("UC", uc);
            r->SetDouble("Item cena", RC(a * uc));
            cena += r->GetDouble("Item cena");
        }
        cenaU = RC(cena);
        x.sums.total += cenaU;
    }
    // These fields are written without agricultural plots too; they then hold zeros, false flags
    // and an empty wording.
    x.out.SetDouble("Zem cena", cena);
    x.out.SetDouble("Zem srazka full", sz);
    x.out.SetDouble("Zem srazka", over ? 100.0 : sz);
    x.out.SetDouble("Zem cena U", cenaU);
    x.out.SetDouble("Zem srazka P", P);
    x.out.SetDouble("Zem srazka U", U);
    x.out.SetString("Zem srazka prvni text", wording);
    x.out.SetBool("Is zem srazky", any);
    x.out.SetBool("Is zem max srazky", over);
    x.out.SetBool("Korekce zem prirazky", sat);
}

// Follows the agricultural pass, but the unit price is the one entered in the row and there is no
// surcharge.
void Forest(TContext& x) {
    double sl = 0.0, cena = 0.0, cenaU = 0.0;
    bool any = false, over = false;
    TVXList* plots = x.in.GetList("Les");
    if (plots && plots->Count() > 0) {
        Clear(x.out, "Les srazky list");
        for (const TUpravyItem* r = GetLesSrazkyDef(x.d); r->Kind != 0; ++r) {
            // The table ends at kind 0. Rows of kind 1 and rows without a reference name no input
            // field, so there is nothing to read for them.
            if (r->Kind == 1 || !r->Reference) continue;
            const uint8_t v = x.in.GetByte(r->Reference);
            // Both 0 and 255 mean that no deduction was given; 255 taken as a number would wipe
            // out the whole price.
            if (v == 0 || v == 255) continue;
            sl -= v;
            AddSrazka(x.out, "Les srazky list", r->Title, -int(v));
            any = true;
        }
        // Below -100 the percentage would turn the price negative, so it stops there. At exactly
        // -100 the flag for the exceeded limit stays off.
        if (sl < -100) {
            over = true;
            sl = -100;
        }
        for (uint32_t i = 0; i < plots->Count(); ++i) {
            TVXDataObject* r = RowOf(plots, i);
            if (!r) continue;
            const double u = R3(r->GetDouble("Jedn cena"));
            const double a = R0(r->GetDouble("Rozloha"));
            bool m = false;
            // With u = 4 and a deduction of 10 % the price is 3.6. A full deduction gives 0, which
            // the minimum then raises under the decrees that have one.
            const double uc = LandMinimum(R3(0.01 * (100 + sl) * u), x.c, m);
            r->SetBool("M", m);
            r->SetDouble("UC", uc);
            r->SetDouble("Item cena", RC(a * uc));
            cena += r->GetDouble("Item cena");
        }
        cenaU = RC(cena * 1.0);
        x.sums.total += cenaU;
    }
    x.out.SetDouble("Les cena", cena);
    x.out.SetDouble("Les KP", 1.0);
    x.out.SetDouble("Les srazka full", sl);
    x.out.SetDouble("Les srazka", over ? 100.0 : sl);
    x.out.SetDouble("Les cena U", cenaU);
    x.out.SetBool("Is les srazky", any);
    x.out.SetBool("Is les max srazky", over);
}

// Other land (water false) and water land.
void OtherList(TContext& x, bool water) {
    TVXList* plots = x.in.GetList(water ? "Vodni" : "Jine");
    const char* cenyName = water ? "Ceny5" : "Ceny4";
    double sum = 0.0;
    if (plots && plots->Count() > 0) {
        Clear(x.out, cenyName);
        TVXList* ceny = x.out.GetList(cenyName);
        std::map<int, TVXDataObject*> records;
        const SelItem* types = water ? VodniTypItems(x.d) : JineTypItems(x.d);
        for (uint32_t i = 0; i < plots->Count(); ++i) {
            TVXDataObject* row = RowOf(plots, i);
            if (!row) continue;
            const uint8_t t = row->GetByte("Typ");
            row->SetString("Typ str", TypShortText(types, t));
            TVXDataObject*& rec = records[t];
            if (!rec) {
                TLandBasePrice bp;
                const double z = water ? GetCenaVodni(x.method, t, bp) : GetCenaJine(x.method, t, bp);
                auto* line = new TVXDataClassObject(x.out.GetListClass(cenyName));
                line->SetByte("Typ", t);
                line->SetString("Jmeno", row->GetString("Typ str"));
                line->SetDouble("Zcena", z);
                line->SetDouble("Uprava", bp.Uprava);
                line->SetDouble("Koef", bp.Koef);
                line->SetDouble("Mcena", bp.Min);
                line->SetString("Text min cena", bp.MinText);
                if (water && x.c < 13) {
                    line->SetDouble("Ucena", R3(z * bp.Koef));
                    line->SetBool("Is mincena", t == 3);
                } else {
                    // The surcharge works on the already reduced price: 5 with a factor of 0.25
                    // and a surcharge of 80 % gives 5 * 0.25 * 1.8 = 2.25.
                    line->SetDouble("Ucena", R3(z * bp.Koef * (1 + 0.01 * bp.Uprava)));
                    line->SetBool("Is mincena", line->GetDouble("Ucena") < bp.Min);
                }
                ceny->Insert(line);
                rec = line;
            }
            double u = R3(rec->GetDouble("Ucena"));
            row->SetBool("Is mincena", false);
            row->SetDouble("Jedn cena", rec->GetDouble("Zcena"));
            const double a = row->GetDouble("Rozloha");
            const uint8_t srazka = row->GetByte("Srazka");
            // The row has a minimum test of its own because the line is shared by the kind, while
            // the deduction belongs to one plot. A line price of 8 passes a minimum of 7, but a
            // deduction of 20 % brings this row to 6.4.
            bool rowMinimum = false;
            if (!water) {
                // A deduction of 255 means not given. Kind 0 takes part from 452/2003 on and then
                // just when a deduction is given; the other kinds are tested against the minimum
                // even without one.
                if (t != 0 || (x.c >= 9 && srazka != 255)) {
                    if (srazka != 255) u = R3((1 - 0.01 * srazka) * u);
                    rowMinimum = true;
                }
            } else if (x.c >= 13) {
                // Among water land kind 3 alone can have a deduction, and one that is not given
                // counts as 0. The minimum is tested for all kinds here.
                if (t == 3) u = R3((1 - 0.01 * (srazka == 255 ? 0 : srazka)) * u);
                rowMinimum = true;
            }
            if (rowMinimum && rec->GetDouble("Mcena") > u) {
                row->SetBool("Is mincena", true);
                row->SetString("Text min cena", rec->GetString("Text min cena"));
                row->SetDouble("Mcena", rec->GetDouble("Mcena"));
            }
            double price;
            // The minimum of the whole line goes first, and the one found for the single row
            // applies if the line has none.
            if (rec->GetBool("Is mincena")) {
                price = R2(a * rec->GetDouble("Mcena"));
                row->SetDouble("Jcena", rec->GetDouble("Mcena"));
            } else if (row->GetBool("Is mincena")) {
                price = R2(row->GetDouble("Mcena") * a);
                row->SetDouble("Jcena", u);
            } else {
                price = R2(u * a);
                row->SetDouble("Jcena", u);
            }
            row->SetDouble("Item cena", price);
            sum += price;
        }
    }
    x.out.SetDouble(water ? "K cena 5" : "K cena 4", sum);
    x.sums.total += sum;
}

struct TParagraphs {
    const char *odst1, *odst2;
    uint8_t parZem, parLes, prilohaSt, prilohaZem, prilohaLes;
};

// Paragraph and annex numbers that the report cites, by generation of the decrees. Numbers outside
// 1 to 12, which includes 3/2008, take the last set.
TParagraphs Paragraphs(int c) {
    if (c == 1 || c == 2) return {"1", "2", 25, 26, 15, 17, 19};
    if (c >= 3 && c <= 7) return {"1", "4", 24, 25, 15, 17, 19};
    if (c >= 8 && c <= 12) return {"1 a 2", "3", 29, 30, 18, 20, 22};
    return {"1 a 2", "3", 29, 30, 21, 23, 25};
}

} // namespace

// A decree that is not set is treated as 3/2008, so the look-ups and comparisons have a real
// decree to work with.
VyhlaskaCode LandRulesVyhlaska(VyhlaskaCode decree) {
    return decree == VYHLASKA_NOT_SET ? VYHLASKA_3_2008 : decree;
}

// In an appraisal divided into parts (kind 2) the land prices belong to the part of the object,
// otherwise to the appraisal as a whole. Null comes back without a review, for an object outside
// every part and for an index that finds no part; callers must expect it.
TVXDataObject* LandPartRecord(TVXMethod* method) {
    TVXReview* review = ReviewOf(method);
    if (!review) return nullptr;
    if (review->ReviewData.GetByte("Druh casti") != 2) return &review->ReviewData;
    const uint32_t index = method->Object ? method->Object->Data.GetDword("Part index") : kNoPart;
    TVXPart* part = index == kNoPart ? nullptr : review->FindPart(index);
    return part ? &part->Data : nullptr;
}

// For a satellite part 65 % of the entered price is used, so 1000 gives 650. Callers get the
// reduced price and must not reduce it again.
double GetCenaSPoz(TVXMethod* method) {
    TVXDataObject* r = LandPartRecord(method);
    if (!r) return 0.0;
    const double b = r->GetDouble("Cena SPoz");
    return r->GetBool("Is satelit") ? R2(b * 0.65) : b;
}

double GetCenaZPoz(TVXMethod* method) {
    TVXDataObject* r = LandPartRecord(method);
    return r ? r->GetDouble("Cena ZPoz") : 0.0;
}

bool IsPartSatelit(TVXMethod* method) {
    TVXDataObject* r = LandPartRecord(method);
    return r && r->GetBool("Is satelit");
}

uint8_t GetPartPrirazkaZP(TVXMethod* method) {
    TVXDataObject* r = LandPartRecord(method);
    return r ? r->GetByte("Prirazka ZP") : 0;
}

// Returns the base price before any factor; the factor, a possible second one and the minimum go
// to out, which is reset first. The caller multiplies them, because Kp, Ki and the deductions come
// in between.
double GetCenaStav1(TVXMethod* method, uint8_t kind, TLandBasePrice& out) {
    out = TLandBasePrice();
    const VyhlaskaCode d = Decree(method);
    const int c = Low(d);
    const double b = GetCenaSPoz(method);
    double z = b;
    if (kind == 6 || kind == 7) {
        // The missing price is set to 0 before the cap because std::min would hand NaN through.
        // The base price of these two kinds is then at most 75.
        if (std::isnan(z)) z = 0.0;
        z = std::min(z, 75.0);
    }
    static const double koef[11] = {1.0, 0.4, 0.5, 0.4, 0.3, 0.4, 0.5, 0.3, 0.2, 1.0, 0.3};
    // The test keeps a kind that is not given, stored as 255, from reading beyond the table.
    if (kind <= 10) out.Koef = koef[kind];
    if (kind == 1) out.Koef2 = 0.8;
    if (kind == 7) out.Koef2 = 0.5;
    // The percentage minimums are taken from b, the full building land price, and not from the
    // capped z.
    const bool near = Near(method);
    if ((c == 2 || c == 3) && kind == 3)
        Min(out, 5.0, "cena zjištěná podle § 27 odst. 2"_vx);
    else if (c == 4 && (kind == 3 || kind == 4))
        Min(out, 7.0, "cena zjištěná podle § 26 odst. 3"_vx);
    else if (c >= 5 && c <= 7 && kind >= 3 && kind <= 5)
        Min(out, 7.0, "cena zjištěná podle § 26 odst. 4"_vx);
    else if (c >= 8)
        MinFrom540(out, c, b, near, kind <= 3);
    return z;
}

double GetCenaStav2(TVXMethod* method, uint8_t kind, TLandBasePrice& out) {
    out = TLandBasePrice();
    const VyhlaskaCode d = Decree(method);
    const int c = Low(d);
    const double b = GetCenaSPoz(method);
    // The second list starts from three quarters of the building land price, with a cap that
    // depends on the decree: 800 gives 600, which is cut to 500, or to 100 for decree numbers
    // below 3.
    double z = std::isnan(b) ? 0.0 : b * 0.75;
    z = std::min(z, c < 3 ? 100.0 : 500.0);
    switch (kind) {
    case 1:
        // From 540/2002 on kind 1 has the pair 0.4 and 0.8. Setting the second factor is what
        // makes BuildingList report this kind in three lines.
        out.Koef = c < 8 ? 0.8 : 0.4;
        if (c >= 8) out.Koef2 = 0.8;
        break;
    case 2:
    case 4:
        out.Koef = 0.4;
        break;
    case 3:
        out.Koef = 0.3;
        break;
    default:
        break;
    }
    const bool near = Near(method);
    if (c == 2 && kind == 2)
        Min(out, 5.0, "cena zjištěná podle § 27 odst. 2"_vx);
    else if (c == 3 && kind == 2)
        Min(out, 5.0, "cena zjištěná podle § 26 odst. 2"_vx);
    else if (c == 4 && kind == 2)
        Min(out, 7.0, "cena zjištěná podle § 26 odst. 3"_vx);
    else if (c >= 5 && c <= 7 && (kind == 2 || kind == 4))
        Min(out, 7.0, "cena zjištěná podle § 26 odst. 4"_vx);
    else if (c >= 8)
        MinFrom540(out, c, b, near, kind <= 2);
    return z;
}

double GetCenaStav3(TVXMethod* method, uint8_t kind, TLandBasePrice& out) {
    out = TLandBasePrice();
    const VyhlaskaCode d = Decree(method);
    const int c = Low(d);
    const double b = GetCenaSPoz(method);
    const double z = std::isnan(b) ? 0.0 : b;
    switch (kind) {
    case 0:
        out.Koef = c >= 13 ? 1.0 : c >= 8 ? 0.6 : 0.7;
        break;
    case 1:
        out.Koef = c >= 13 ? 0.75 : 0.5;
        break;
    case 2:
        out.Koef = 0.3;
        // Up to 76/2007 the two factors multiply, so a price of 1000 gives 1000 * 0.3 * 0.6 = 180.
        // From 3/2008 on the 0.3 stands alone.
        if (c <= 12) out.Koef2 = 0.6;
        break;
    case 5:
        out.Koef = 0.3;
        break;
    default:
        break;
    }
    const bool near = Near(method);
    if (c >= 1 && c <= 7) {
        if (kind == 0) Min(out, 40.0, W(40));
    } else if (c == 8) {
        if (kind != 3) Min31(out, b, near);
    } else if (c == 9) {
        if (kind == 0)
            Min(out, 50.0, W(50));
        else if (kind == 1)
            Min(out, 7.0, W(7));
        else if (kind == 2 || kind == 4 || kind == 5)
            Min31(out, b, near, 0.05, 0.07);
    } else if (c == 10 || c == 11) {
        Min(out, 7.0, W(7));
    } else if (c == 12 || c == 13) {
        // Kinds 0 and 2 have a minimum derived from the building land price, but at least 10, and
        // a maximum of three times the derived value. For b = 1000 kind 0 lies between 600 and
        // 1800 and kind 2 between 180 and 540.
        if (kind == 0 || kind == 2) {
            const bool zero = kind == 0;
            const double m = zero ? R2(b * 0.6) : R2(b * 0.6 * 0.3);
            if (m < 10.0)
                Min(out, 10.0, W(10));
            else
                Min(out, m,
                    zero ? "cena zjištěná podle § 28 odst. 1 * 0,6"_vx
                         : "cena zjištěná podle § 28 odst. 1 * 0,6 * 0,3"_vx);
            out.Max = zero ? R2(b * 0.6 * 3.0) : R2(b * 0.6 * 0.3 * 3.0);
            out.MaxText = zero ? "cena zjištěná podle § 28 odst. 1 * 0,6 * 3.0"_vx
                               : "cena zjištěná podle § 28 odst. 1 * 0,6 * 0.3 * 3.0"_vx;
        } else {
            Min(out, 10.0, W(10));
        }
    }
    return z;
}

double GetCenaJine(TVXMethod* method, uint8_t kind, TLandBasePrice& out) {
    out = TLandBasePrice();
    const VyhlaskaCode d = Decree(method);
    const int c = Low(d);
    // Also guards the factor table below, which has columns for kinds 1 to 3.
    if (kind > 3) return 0.0;
    if (c >= 1 && c <= 3) return kind == 0 ? 0.5 : 5.0;
    if (c >= 4 && c <= 7) return kind == 0 ? 0.7 : 7.0;
    if (c < 8 || c > 13) return 0.0;
    // Kind 0 is derived from the agricultural price with the part's class surcharge, the other
    // kinds from the building land price.
    if (kind == 0) {
        out.Uprava = PartSurcharge(method, d);
        out.Koef = c <= 10 ? 0.3 : 0.25;
        if (c == 13)
            Min(out, 1.0, W(1));
        else
            Min(out, 0.7, W(0));
        return GetCenaZPoz(method);
    }
    static const double koef[6][3] = {{0.05, 0.03, 0.03}, {0.07, 0.05, 0.05},
                                      {0.07, 0.05, 0.05},                     // 540/2002, 452/2003, 640/2004
                                      {0.09, 0.07, 0.05}, {0.09, 0.07, 0.05}, // 617/2006, 76/2007
                                      {0.09, 0.06, 0.06}};                    // 3/2008
    // The row is the decree counted from 540/2002 and the column is the kind counted from 1:
    // decree number 11 and kind 2 give koef[3][1] = 0.07. The range tests above keep both indexes
    // within the table.
    out.Koef = koef[c - 8][kind - 1];
    if (c == 13)
        Min(out, 10.0, W(10));
    else
        Min(out, 7.0, W(7));
    return GetCenaSPoz(method);
}

double GetCenaVodni(TVXMethod* method, uint8_t kind, TLandBasePrice& out) {
    out = TLandBasePrice();
    const VyhlaskaCode d = Decree(method);
    const int c = Low(d);
    if (kind > 3) return 0.0;
    if (c >= 1 && c <= 3) return kind <= 1 ? 2.0 : 0.5;
    if (c == 4 || c == 5) return kind <= 1 ? 3.0 : 0.7;
    // From here on the price is a share of the building land price; the older decrees above give
    // fixed prices per square metre.
    if (c == 6 || c == 7) {
        static const double koef[4] = {0.05, 0.03, 0.02, 0.02};
        out.Koef = koef[kind];
        if (kind >= 2) Min(out, 7.0, W(-1));
        return GetCenaSPoz(method);
    }
    if (c >= 8 && c <= 10) {
        static const double koef[4] = {0.06, 0.04, 0.03, 0.03};
        out.Koef = koef[kind];
        return GetCenaSPoz(method);
    }
    if (c >= 11 && c <= 13) {
        // From 617/2006 on kind 3 is priced like agricultural land, with the class surcharge. It
        // has to be handled before the table, which has no entry for it.
        if (kind == 3) {
            out.Uprava = PartSurcharge(method, d);
            out.Koef = 0.25;
            Min(out, 1.0, W(1));
            return GetCenaZPoz(method);
        }
        static const double koef[3] = {0.12, 0.1, 0.07};
        out.Koef = koef[kind];
        if (kind <= 1) Min(out, 10.0, W(10));
        return GetCenaSPoz(method);
    }
    return 0.0;
}

double CalcPozemky(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    TVXReview* review = ReviewOf(method);
    // With a review but no part the computation ends below. Without a review it goes on, and the
    // price look-ups then give 0.
    TVXDataObject* part = LandPartRecord(method);
    // An object of a divided appraisal outside every part has no land price.
    if (review && !part) return 0.0;

    // The stand-by objects let the rest of the code write its figures without asking whether the
    // caller wanted them.
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataClassObject local(DC_POZEMKY_V());
    TVXDataObject& out = result ? static_cast<TVXDataObject&>(*result) : local;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode d = Decree(method);

    // This must happen before the list passes, because GetCenaSPoz reads "Cena SPoz" from this
    // same record. A price entered by hand is overwritten while the automatic setting is on.
    if (part && part->GetBool("Is auto STP")) {
        static const TVXString populationItem = "Počet obyvatel"_vx; // converted once, not per plot
        const uint32_t population = part->GetDword(populationItem.c_str());
        const uint32_t ku = part->GetDword("KU");
        ILexikon* lexicon = review ? review->Lexicon : nullptr;
        if (lexicon && ku != kNoPart) lexicon->put_KodKU(ku);
        part->SetDouble("Cena SPoz", BuildingLandBasePriceAuto(d, lexicon, population));
    }

    double base = NAN, ki = 0.0;
    uint8_t flag = 0;
    double K = ComputeKp(method, base, flag, &ki);
    // A manual Kp without a chosen Ki hands back none: the record's class choice then applies.
    if (!(ki > 0.0)) ki = VyhlaskaAtLeast(d, VYHLASKA_3_2008) ? KiValue(d, in.GetDword("KP.Sel Ki")) : 1.0;
    // For the administrative yield method the land is priced without Kp. K is replaced only after
    // ComputeKp has run, since that call supplies Ki as well.
    const bool vynos = IsVynosAdminMethod(method, false);
    if (vynos) K = 1.0;
    out.SetBool("Is KP", !vynos);

    TContext x{method, in, out, d, Low(d), K, ki, {}};
    // The first two lists are skipped when empty. The other passes run in any case and write their
    // zero sums to the result.
    if (TVXList* l = in.GetList("Stav1"); l && l->Count() > 0) BuildingList(x, true);
    if (TVXList* l = in.GetList("Stav2"); l && l->Count() > 0) BuildingList(x, false);
    ThirdList(x);
    Agricultural(x);
    Forest(x);
    OtherList(x, false);
    OtherList(x, true);

    bool used = false;
    double share = 1.0;
    // The share applies to the sum of all lists at once. The call also reports whether a share was
    // used and its size, which the figures below need.
    const double P = ApplyVPodil(&in, d, x.sums.total, used, share);
    ci.Flags = CI_FINAL_PRICE;
    // The prices without wear already in the record are reduced by the same share, so that they
    // stay comparable with the final price.
    ci.PriceNoWear = R2(ci.PriceNoWear * share);
    ci.PriceNoWearNoKp = R2(ci.PriceNoWearNoKp * share);
    // Takes Kp out of the final price as a whole: 1100 with a Kp of 1.1 gives 1000. A Kp of 0
    // leaves the price unchanged.
    ci.FinalPriceNoKp = K != 0.0 ? P / K : P;
    ci.FinalPrice = P;

    out.SetBool("USED VPODIL", used);
    // The paragraph for building land changes to 28 with 540/2002.
    out.SetByte("PAR ST", x.c >= 8 ? 28 : 23);
    const TParagraphs p = Paragraphs(x.c);
    out.SetString("ODST1", p.odst1);
    out.SetString("ODST2", p.odst2);
    out.SetByte("PAR ZEM", p.parZem);
    out.SetByte("PAR LES", p.parLes);
    out.SetByte("Priloha ST", p.prilohaSt);
    out.SetByte("Priloha ZEM", p.prilohaZem);
    out.SetByte("Priloha LES", p.prilohaLes);
    out.SetDouble("KI", ki);
    out.SetDouble("KP", K);
    out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(d)));
    out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(d)));

    // These sums are rewritten on each full run, so a plot that was removed or changed kind leaves
    // no old value behind. They hold prices before the ownership share, unlike "Cena".
    in.SetDouble("Cena4Vynos", x.sums.cena4Vynos);
    in.SetDouble("Vymera4Vynos", x.sums.vymera4Vynos);
    in.SetDouble("Cena4SimplePorost", x.sums.cena4Porost);
    in.SetDouble("Vymera4SimplePorost", x.sums.vymera4Porost);
    in.SetDouble("Cena", P);
    return P;
}
