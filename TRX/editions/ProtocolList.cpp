/*
 * Fills a construction-progress protocol from the appraisal it belongs to. FillNewProtocol takes
 * the element rows from the appraisal's cost method, or from a built-in table if there is none;
 * with a method it also sets the prices, ending in ApplyInspectionPrices and SumProtocolPrice.
 * TransferProtocolBuildings separately makes one record with its own rows for each building. Both
 * clear the rows they replace, so they can be repeated, but edits made in those rows are lost. A
 * protocol can instead take over the contents of the one before it in the list. The last two
 * functions give the texts of a protocol's line.
 */
#include "ProtocolList.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "ConstructionShares.h"
#include "Method.h"
#include "Object.h"
#include "ProtocolElements.h"
#include "ProtocolRecords.h"
#include "Review.h"
#include "Rounding.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace {

double D(TVXDataObject* r, const char* utf8) {
    return r->GetDouble(Utf8ToVX(utf8).c_str());
}

void SetD(TVXDataObject* r, const char* utf8, double v) {
    r->SetDouble(Utf8ToVX(utf8).c_str(), v);
}

// An object not yet linked to its section is looked up by the section id kept in its data.
TVXMSection* SectionOf(TVXObject* object) {
    if (object->Section) return object->Section;
    return TVXRegReviewHierarchy::FindSection(object->Data.GetString("Section id").c_str());
}

bool IsBuildingSection(TVXObject* object) {
    TVXMSection* section = object ? SectionOf(object) : nullptr;
    return section && section->GridKey && std::strcmp(section->GridKey, "SG_OBJEKTY") == 0;
}

// A Double item of a source row, the not-given value when the row has no such item.
double SourceDouble(TVXDataObject* row, const char* item) {
    return row->TestData(item) == dtDouble ? row->GetDouble(item) : NaN_Double();
}

// The row belongs to the list at once; the returned pointer only serves to fill it.
TVXDataClassObject* NewElement(TVXList* rows) {
    auto* e = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
    rows->Insert(e);
    return e;
}

// The element rows of a building from the building valuation's "Vybaveni".
void CopyValuationRows(TVXList* source, TVXList* rows, bool allItems, double* completion) {
    double sum = 0;
    for (uint16_t i = 0; i < ListCount(source); ++i) {
        TVXDataObject* s = ListRecord(source, i);
        if (!s) continue;
        TVXDataClassObject* e = NewElement(rows);
        e->SetString("Název"_vx.c_str(), s->GetString("Název konstrukce"_vx.c_str()));
        e->SetString("Popis", s->GetString("Popis"));
        const double zp = SourceDouble(s, "ZP");
        SetD(e, "Podíl", zp);
        SetD(e, "Rozestavěnost", SourceDouble(s, "Rozestavenost"));
        // The type is tested first, so a source row without a Byte part gives a part not given.
        e->SetByte("Podil100", s->TestData("Podil") == dtByte ? s->GetByte("Podil") : NaN_Byte);
        // Only the protocol's own rows get the element code, the index and the adjusted share;
        // splitting and joining rows relies on the first two. The rows of a building do without
        // them.
        if (allItems) {
            const double up = SourceDouble(s, "UP");
            // Without an adjusted share the plain share takes its place, so the row still has a
            // weight in the protocol's completion.
            e->SetDouble("UP", std::isnan(up) ? zp : up);
            e->SetByte("Konstrukce", s->GetByte("Konstrukce"));
            e->SetByte("Index", s->GetByte("Index"));
            e->SetInt8("Image idx", s->GetInt8("Image idx"));
            e->SetWord("Select", s->GetWord("Select"));
        }
        // A row with part 100, share 18.8 and completion 50 adds 9.4. Values not given count as 0.
        sum += 0.01 * 0.01 * ShareOr0(s->TestData("Podil") == dtByte ? s->GetByte("Podil") : NaN_Byte) *
               ValueOr0(zp) * ValueOr0(SourceDouble(s, "Rozestavenost"));
    }
    if (completion) *completion = sum;
}

} // namespace

// The entry with a null name ends the table, and loops over it rely on that. The shares add up to
// 100. The codes skip 11 and 23, so a code is neither the row's position nor the number in its
// name: code 10 is "11. Dveře".
const TProtocolElement* DefaultConstructionElements() {
    static const TProtocolElement table[] = {
        {0, 6, " 1. Základy včetně zemních prací"},
        {1, 18.8, " 2. Svislé konstrukce"},
        {2, 8.2, " 3. Stropy"},
        {3, 5.3, " 4. Krov, střecha"},
        {4, 2.4, " 5. Krytiny střech"},
        {5, 0.7, " 6. Klempířské konstrukce"},
        {6, 6.9, " 7. Úprava vnitřních povrchů"},
        {7, 3.1, " 8. Úprava vnějších povrchů"},
        {8, 2.1, " 9. Vnitřní obklady keramické"},
        {9, 3, "10. Schody"},
        {10, 3.2, "11. Dveře"},
        {12, 5.4, "12. Okna"},
        {13, 3.1, "13. Povrchy podlah"},
        {14, 4.7, "14. Vytápění"},
        {15, 5.2, "15. Elektroinstalace"},
        {16, 0.4, "16. Bleskosvod"},
        {17, 3.3, "17. Vnitřní vodovod"},
        {18, 3.2, "18. Vnitřní kanalizace"},
        {19, 0.4, "19. Vnitřní plynovod"},
        {20, 2.1, "20. Ohřev teplé vody"},
        {21, 1.8, "21. Vybavení kuchyní"},
        {22, 3.8, "22. Vnitřní hygienické vybavení"},
        {24, 6.9, "23. Ostatní"},
        {0, 0, nullptr},
    };
    return table;
}

// Returns the first match, in the order of the objects and then of their methods, and looks only
// at objects of the building section. Null when the appraisal is null or has no such method.
TVXMethod* FindProtocolCostMethod(TVXReview* review) {
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    for (uint16_t i = 0; i < ListCount(objects); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(i));
        if (!IsBuildingSection(object)) continue;
        for (uint32_t m = 0; m < object->MethodCount(); ++m) {
            TVXMethod* method = object->GetMethod(m);
            if (method && method->Variant && (method->Variant->Kind == 210 || method->Variant->Kind <= 6))
                return method;
        }
    }
    return nullptr;
}

void FillNewProtocol(TVXReview* review, TVXDataObject* protocol) {
    if (!protocol) return;
    TVXList* rows = protocol->GetList("Konstrukce");
    if (!rows) return;
    // Without this a second fill would append a second set of elements.
    rows->Clear(true);
    TVXMethod* method = FindProtocolCostMethod(review);
    // In this fallback every element starts as one whole row with nothing built yet. The
    // protocol's prices and its stored completion are left as they were.
    if (!method) {
        for (const TProtocolElement* d = DefaultConstructionElements(); d->name; ++d) {
            TVXDataClassObject* e = NewElement(rows);
            e->SetString("Název"_vx.c_str(), Utf8ToVX(d->name));
            e->SetString("Popis", TVXString());
            SetD(e, "Podíl", d->share);
            e->SetDouble("UP", d->share);
            SetD(e, "Rozestavěnost", 0);
            e->SetByte("Podil100", 100);
            e->SetByte("Konstrukce", d->code);
            e->SetByte("Index", 0);
        }
        return;
    }
    double completion = 0;
    // The completion gathered while copying the rows is both stored in the protocol and used for
    // the price below.
    CopyValuationRows(method->Input.GetList("Vybaveni"), rows, true, &completion);
    SetD(protocol, "Rozestavěnost", completion);
    protocol->SetDword("Ucel uziti", method->Input.GetDword("Typ"));
    TVXDataObject& data = review->ReviewData;
    // The land totals are those that the recapitulation writes with the suffixes BS and SS, so it
    // has to be computed before this call. One not given counts as 0.
    const double landFuture = ValueOr0(data.GetDouble("Vecna poz BS"));
    const double priceFuture = ValueOr0(data.GetDouble("Obvykla cena BS"));
    const double landNow = ValueOr0(data.GetDouble("Vecna poz SS"));
    // The usual price covers building and land, so the land is taken off: 5,000,000 less 1,200,000
    // leaves 3,800,000. Land worth more than the whole gives 0, not a negative price.
    SetD(protocol, "Obvyklá cena stavby B", std::max(priceFuture - landFuture, 0.0));
    SetD(protocol, "Obvyklá cena pozemku B", landFuture);
    SetD(protocol, "Obvyklá cena pozemku", landNow);
    // Has to be last, since it reads the building's future price and the land's present price set
    // just above.
    ApplyInspectionPrices(protocol, completion);
}

// The building's present price is its finished price times the completion, rounded to a whole
// number: 3,800,000 at 40 % gives 1,520,000. A completion not given gives 0. The protocol's total
// is then renewed, as it contains this price.
void ApplyInspectionPrices(TVXDataObject* protocol, double completion) {
    if (!protocol) return;
    SetD(protocol, "Obvyklá cena stavby",
         RoundToInt(ValueOr0(D(protocol, "Obvyklá cena stavby B")) * ValueOr0(completion) * 0.01));
    SumProtocolPrice(protocol);
}

// Can be called alone after either price was changed by hand, as it leaves both untouched. A
// missing one counts as 0.
void SumProtocolPrice(TVXDataObject* protocol) {
    if (!protocol) return;
    SetD(protocol, "Obvyklá cena",
         ValueOr0(D(protocol, "Obvyklá cena stavby")) + ValueOr0(D(protocol, "Obvyklá cena pozemku")));
}

// Every object of the building section gets a record, even when it has no suitable method; its
// element rows then stay empty. The completion of the buildings is not stored here, but
// RecomputeBuildingCompletion can derive it from these rows.
void TransferProtocolBuildings(TVXReview* review, TVXDataObject* protocol) {
    TVXList* buildings = protocol ? protocol->GetList("Stavby") : nullptr;
    if (!buildings) return;
    buildings->Clear(true);
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    for (uint16_t i = 0; i < ListCount(objects); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(i));
        if (!IsBuildingSection(object)) continue;
        auto* building = new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM());
        buildings->Insert(building);
        building->SetString("Nazev", object->Data.GetString("Name"));
        TVXList* rows = building->GetList("Konstrukce");
        rows->Clear(true);
        TVXMethod* method = nullptr;
        for (uint32_t m = 0; m < object->MethodCount() && !method; ++m) {
            TVXMethod* candidate = object->GetMethod(m);
            // The first method that is either used or based on a decree wins; a used one further
            // on has no precedence over it.
            if (candidate && (candidate->Used || (candidate->MethodDesc && candidate->MethodDesc->Vyhlaska !=
                                                                               TVXMethodDesc::kNoDecree)))
                method = candidate;
        }
        if (!method) continue;
        TVXDataObject& input = method->Input;
        // The elements are kept in one of two layouts, depending on the method. The item's type is
        // tested before it is read, and "Vybaveni" goes first when both are there.
        if (input.TestData("Vybaveni") == dtList) {
            CopyValuationRows(input.GetList("Vybaveni"), rows, false, nullptr);
        } else if (input.TestData("Nedostavba") == dtDataObject) {
            TVXDataObject* unfinished = input.GetDataObject("Nedostavba");
            TVXList* source = unfinished ? unfinished->GetList("Konstrukce") : nullptr;
            for (uint16_t k = 0; k < ListCount(source); ++k) {
                TVXDataObject* s = ListRecord(source, k);
                if (!s) continue;
                TVXDataClassObject* e = NewElement(rows);
                e->SetString("Název"_vx.c_str(), s->GetString("Jmeno konstrukce"));
                e->SetString("Popis", TVXString());
                SetD(e, "Podíl", s->GetDouble("Obj podil konstrukce"));
                SetD(e, "Rozestavěnost", s->GetDouble("Rozestavenost konstrukce"));
                // No part is read from this layout, so each row stands for its whole element.
                e->SetByte("Podil100", 100);
            }
        }
    }
}

TVXDataObject* PreviousProtocol(TVXReview* review, TVXDataObject* protocol) {
    TVXList* list = review && protocol ? review->ReviewData.GetList("Protokoly") : nullptr;
    const int32_t position = list ? list->IndexOf(protocol) : -1;
    // The first protocol has none before it, and one not in the list gets position -1; both give
    // null. A new protocol therefore has to be inserted before its predecessor is asked for.
    return position > 0 ? ListRecord(list, static_cast<uint16_t>(position - 1)) : nullptr;
}

bool TakeOverPreviousProtocol(TVXReview* review, TVXDataObject* protocol) {
    TVXDataObject* previous = PreviousProtocol(review, protocol);
    if (!previous) return false;
    // Two protocols never share a number: the PDF's name is built from it.
    const TVXString number = protocol->GetString("Číslo protokolu"_vx.c_str());
    const TVXString date = protocol->GetString("Datum vyhotovení P"_vx.c_str());
    // Replaces the protocol's contents with the previous ones, so the number and the date have to
    // be read before it and put back after it. Without a previous protocol nothing is changed.
    protocol->Assign(previous);
    protocol->SetString("Číslo protokolu"_vx.c_str(), number);
    protocol->SetString("Datum vyhotovení P"_vx.c_str(), date);
    return true;
}

QString ProtocolLineCaption(int position) {
    return QString::number(position) + QLatin1Char('.');
}

QString ProtocolLinePrice(double price) {
    if (std::isnan(price)) return QString();
    const QLocale locale;
    QString text;
    // From here on the price has at least nine integer digits: 123456789 is shown with the
    // mantissa 1.2345679 in the locale's form.
    if (std::fabs(price) >= 1e8) {
        // More integer digits than the precision: 8 significant digits in exponent notation.
        text = locale.toString(price, 'e', 7);
        text.remove(locale.groupSeparator());
    } else {
        // Rounds to 8 significant digits before the two decimals are shown, so 1234567.89 appears
        // as 1234567.90. Both conversions use the C locale, so the user's decimal separator cannot
        // upset the way back to a number.
        const double rounded = QString::number(price, 'g', 8).toDouble();
        text = locale.toString(rounded, 'f', 2);
        // The locale groups thousands by itself, while the line shows its digits without a
        // separator.
        text.remove(locale.groupSeparator());
    }
    return text + QString::fromUtf8(" Kč");
}
