// The estimate result record of a savings-bank or chamber appraisal (DC_BUZ_ODHAD_V): texts,
// flags, owners, units and risks for its reports, and the appraisal's derived data brought up to
// date on the way.

#include "EstimateData.h"

#include "Catalogue.h"
#include "ILexikon.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "Rounding.h"
#include "RtfStorage.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "WPRichText.h"

#include <QDate>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

// One set of tables for the whole run, created with null pointers and handed out by reference so
// that the owning frames can fill it. PrepareEstimateResult reads it anew on each run, so a table
// set later takes effect at the next one.
TEstimateTextTables& EstimateTextTables() {
    static TEstimateTextTables tables;
    return tables;
}

namespace {

// Converts a UTF-8 literal; needed for item names and texts with accents, since the records work
// with the converted form.
TVXString V(const char* utf8) {
    return Utf8ToVX(utf8);
}

// Null past the list's end: an ownership sheet may list no building yet.
TVXDataObject* Row(TVXList* list, uint32_t i) {
    // The bound is tested before the index is narrowed to 16 bits. An item that is not a data
    // object also comes out as null, which is why the loops below skip null rows.
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

// A missing list counts as empty, so loops bounded by this need no null test of their own.
uint32_t CountOf(TVXList* list) {
    return list ? list->Count() : 0;
}

// Tells an object's kind by the text of its section's grid key. A null object, section or key
// answers false, so callers can pass the result of a failed cast.
bool GridIs(TVXObject* object, const char* gridKey) {
    return object && object->Section && object->Section->GridKey &&
           std::strcmp(object->Section->GridKey, gridKey) == 0;
}

// Returns the first row with the value. The walk ends at a row with a null caption, so a table
// without such an end row must not be passed; a null table gives null.
const SelItem* FindRow(const SelItem* table, int32_t value) {
    for (const SelItem* r = table; r && r->caption; ++r)
        if (r->value == value) return r;
    return nullptr;
}

// Writes the text of a choice into the result. With shortText set, the short form is used if the
// row has one, else the caption. A value missing from the table leaves the item as it was.
void SetCaption(TVXDataObject* out, const char* item, const SelItem* table, int32_t value, bool shortText) {
    const SelItem* row = FindRow(table, value);
    if (!row) return;
    const char* text = shortText && row->shortText ? row->shortText : row->caption;
    out->SetString(item, TVXString(text ? text : ""));
}

// Indexed by the stored "Kategorie hodnoty", so the order is part of the data: inserting a name in
// the middle would retitle existing appraisals. The bound 11 in PrepareEstimateResult must follow
// the length.
const char* const kDocumentNames[] = {"Odhad obvyklé ceny nemovitosti",
                                      "Stanovení hodnoty nemovitosti současného využití",
                                      "Stanovení investiční hodnoty nemovitosti",
                                      "Stanovení pojistitelné hodnoty nemovitosti",
                                      "Stanovení hodnoty nemovitosti pro zdanění",
                                      "Stanovení hodnoty zbytkového materiálu",
                                      "Stanovení likvidační hodnoty nemovitosti",
                                      "Stanovení objektivizované hodnoty nemovitosti",
                                      "Stanovení hodnoty nemovitosti budoucího využití",
                                      "Stanovení hodnoty nemovitosti alternativního využití",
                                      "Odhad tržní hodnoty nemovitosti"};

// Indexed by "Typ stavby": 0 the present state, 1 a new building, 2 a reconstruction. The same
// three numbers steer the future-state branches below.
const char* const kEstimateTypes[] = {"ocenění stávajícího stavu", "ocenění novostavby ve výstavbě",
                                      "ocenění stavby v rekonstrukci"};

// Takes the year off the end of a date text: "15.3.2010" gives "2010". Fewer than four characters
// give an empty text.
std::string LastFour(const TVXString& text) {
    return text.Length() >= 4 ? std::string(text.c_str() + text.Length() - 4) : std::string();
}

// Replaces the land objects of the future state with copies of the current ones, priced by their
// "B" values. Nothing happens unless both object lists exist.
void CopyLandIntoFuture(TVXReview* review) {
    TVXList* current = review->GetObjects("Objects");
    TVXList* future = review->GetObjects("ObjectsF");
    if (!current || !future) return;
    // The old land objects go first, so repeated runs do not pile up copies. Counting down keeps
    // the remaining indexes right while items are removed.
    for (uint32_t i = future->Count(); i-- > 0;) {
        auto* object = dynamic_cast<TVXObject*>(future->GetItem(static_cast<uint16_t>(i)));
        if (GridIs(object, "SG_POZEMKY")) future->Remove(object);
    }
    for (uint32_t i = 0; i < current->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(current->GetItem(static_cast<uint16_t>(i)));
        if (!GridIs(object, "SG_POZEMKY")) continue;
        // The copy is handed to the future list and not deleted here; the current object stays
        // untouched, so the prices changed below are those of the copy.
        auto* copy = new TVXObject(*object);
        copy->Review = review;
        future->Insert(copy);
        for (uint32_t k = 0; k < copy->MethodCount(); ++k) {
            TVXMethod* m = copy->GetMethod(k);
            TVXList* rows = m ? m->Input.GetList("Pozemky") : nullptr;
            for (uint32_t r = 0; r < CountOf(rows); ++r) {
                TVXDataObject* row = Row(rows, r);
                if (!row) continue;
                // The future state reads the ordinary price items, so the "B" pair is moved into
                // them: a row with unit price 100 and unit price B 150 shows 150 in the future
                // list.
                row->SetDouble("Jednotková cena"_vx.c_str(), row->GetDouble("Jednotková cena B"_vx.c_str()));
                row->SetDouble("Cena", row->GetDouble("Cena B"));
            }
        }
    }
}

// Joins the parcels and the other structures of the land method into two comma-separated texts.
// Without a land method neither text is written.
void LandTexts(TVXDataObject* land, TVXDataObject* out) {
    if (!land) return;
    TVXString parcels;
    TVXList* rows = land->GetList("Pozemky");
    for (uint32_t i = 0; i < CountOf(rows); ++i) {
        TVXDataObject* row = Row(rows, i);
        if (!row) continue;
        if (!parcels.IsEmpty()) parcels += ", ";
        // Numbering code 0 puts "st. " before the number and a subnumber follows a slash, so the
        // list can read "st. 12/3, 45".
        if (row->GetDword("CislovaniCode") == 0) parcels += "st. ";
        parcels += row->GetString("Parcelní číslo.Kmen"_vx.c_str());
        const TVXString& sub = row->GetString("Parcelní číslo.PozDíl"_vx.c_str());
        if (!sub.IsEmpty()) parcels += TVXString("/") + sub;
    }
    out->SetString("Pozemky", parcels);
    TVXString structures;
    TVXList* other = land->GetList("Ostatni stavby");
    for (uint32_t i = 0; i < CountOf(other); ++i) {
        TVXDataObject* row = Row(other, i);
        if (!row) continue;
        if (!structures.IsEmpty()) structures += ", ";
        structures += row->GetString("Nazev");
    }
    out->SetString("Stavby", structures);
}

// Counts the rows marked as used; rows that are listed but not marked do not make a sheet relevant
// to the owners below.
uint32_t UsedRows(TVXList* rows) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < CountOf(rows); ++i)
        if (TVXDataObject* row = Row(rows, i); row && row->GetBool("IsUsed")) ++n;
    return n;
}

TVXDataObject* FirstUsed(TVXList* rows) {
    for (uint32_t i = 0; i < CountOf(rows); ++i)
        if (TVXDataObject* row = Row(rows, i); row && row->GetBool("IsUsed")) return row;
    return nullptr;
}

// Adds the lines of one owner to a printed list, two of them for ownership type 2. The label goes
// to the very first row of the list; the caller keeps first across sheets, so later owners follow
// without repeating "Vlastník pozemku:" or "Vlastník stavby:". The owner must not be null.
void AddOwnerRows(TVXList* target, TVXDataObject* owner, const char* firstName, bool& first) {
    if (!target) return;
    auto add = [&](const TVXString& text) {
        // The row is allocated here and passes to the target list.
        auto* row = new TVXDataClassObject(DC_STRING_LIST());
        row->SetString("String", text);
        if (first) row->SetString("Name", V(firstName));
        first = false;
        target->Insert(row);
    };
    add(OwnerText(owner));
    if (owner->GetDword("TypVlastnictviCode") == 2) add(SecondOwnerText(owner));
}

struct TSheetFacts {
    // The first sheet considered, or null when there is none; Location takes the address from it.
    TVXDataObject* firstSheet = nullptr;
    TVXString castObce;
    // Tells a used building with an empty "CastObce" from none found yet, so the search does not
    // go on to a later sheet.
    bool castFound = false;
};

// Goes once through the ownership sheets and produces four things: the appraisal's flat owner
// list, the two printed owner lists of the result, the text of relevant sheet names in "LVAll",
// and the facts that Location needs afterwards.
TSheetFacts Owners(TVXReview* review, uint32_t group, TVXDataObject* out) {
    TVXDataObject& data = review->ReviewData;
    TSheetFacts facts;
    TVXList* sheets = data.GetList("Listy vlastnictvi");
    TVXList* owners = data.GetList("Vlastnici");
    if (owners) owners->Clear(true);
    // Rebuilt on every run, so that repeated runs leave the same list of sheets.
    TVXString lvAll;
    // Without "Multi LV" just the first sheet counts, however many are listed; an empty list gives
    // 0.
    const uint32_t considered =
        data.GetByte("Multi LV") ? CountOf(sheets) : std::min<uint32_t>(CountOf(sheets), 1);
    // Separate flags, because the land list and the building list each need their own label on
    // their first row.
    bool firstP = true, firstS = true;
    for (uint32_t s = 0; s < considered; ++s) {
        TVXDataObject* sheet = Row(sheets, s);
        if (!sheet) continue;
        if (!facts.firstSheet) facts.firstSheet = sheet;
        TVXList* sheetOwners = sheet->GetList("Vlastnici");
        for (uint32_t o = 0; o < CountOf(sheetOwners) && owners; ++o) {
            TVXDataObject* owner = Row(sheetOwners, o);
            if (!owner) continue;
            auto* copy = new TVXDataClassObject(*static_cast<TVXDataClassObject*>(owner));
            owners->Insert(copy);
            if (owner->GetDword("TypVlastnictviCode") == 2) {
                // For ownership type 2 the couple takes two entries in the flat list: the copy
                // above with the first partner and this one, where the second partner's data
                // replace those under "Vlastnik". A reader of "Vlastnik" thus meets both persons.
                auto* second = new TVXDataClassObject(*static_cast<TVXDataClassObject*>(owner));
                if (TVXDataObject* partner = owner->GetDataObject("Vlastnik 2"))
                    if (TVXDataObject* target = second->GetDataObject("Vlastnik")) target->Assign(partner);
                owners->Insert(second);
            }
        }
        uint32_t parcels = UsedRows(sheet->GetList("Pozemky"));
        uint32_t buildings = UsedRows(sheet->GetList("Stavby"));
        const uint32_t units = UsedRows(sheet->GetList("Jednotky"));
        // For unit appraisals the building belongs with the land and the units take the place of
        // the building. With 2 used parcels, 1 building and 3 units, parcels becomes 3 and
        // buildings 3. parcels must be raised before buildings is overwritten.
        if (group == kPropertyGroupUnits) {
            parcels += buildings;
            buildings = units;
        }
        for (uint32_t o = 0; o < CountOf(sheetOwners); ++o) {
            TVXDataObject* owner = Row(sheetOwners, o);
            if (!owner) continue;
            // The counts act as yes or no here: one used parcel is enough to list the sheet's
            // owners as land owners, and the same owner can appear in both lists.
            if (parcels) AddOwnerRows(out->GetList("Vlastnici P"), owner, "Vlastník pozemku:", firstP);
            if (buildings) AddOwnerRows(out->GetList("Vlastnici S"), owner, "Vlastník stavby:", firstS);
        }
        // units is tested as well, since outside the units group it has not been carried into
        // buildings; a sheet with nothing but used units still gets its name into the list.
        if (parcels || buildings || units) {
            if (!lvAll.IsEmpty()) lvAll += ", ";
            lvAll += sheet->GetString("Název"_vx.c_str());
        }
        // Stops at the first sheet with a used building; later sheets do not replace the value.
        if (!facts.castFound)
            if (TVXDataObject* building = FirstUsed(sheet->GetList("Stavby"))) {
                facts.castObce = building->GetString("CastObce");
                facts.castFound = true;
            }
    }
    data.SetString("LVAll", lvAll);
    return facts;
}

// The lexicon's getters fill raw pointers that start as null; null becomes an empty text.
TVXString Text(const char* cp1250) {
    return TVXString(cp1250 ? cp1250 : "");
}

// Fills the names of region, district, municipality and cadastral area and the property's address
// from the lexicon. Uses what Owners collected, so it has to run after it.
void Location(TVXReview* review, const TSheetFacts& facts, TVXDataObject* out) {
    TVXDataObject& data = review->ReviewData;
    // With a single sheet, that sheet decides the cadastral code, street and number in the
    // appraisal. This precedes the reading of the code below, so the lookup already uses the
    // sheet's code.
    if (data.GetByte("Multi LV") != 1 && facts.firstSheet) {
        data.SetDword("Kód KU"_vx.c_str(), facts.firstSheet->GetDword("Kód KU"_vx.c_str()));
        data.SetString("Ulice", facts.firstSheet->GetString("Ulice"));
        data.SetString("ČO"_vx.c_str(), facts.firstSheet->GetString("ČO"_vx.c_str()));
    }
    const uint32_t ku = data.GetDword("Kód KU"_vx.c_str());
    ILexikon* lexicon = review->GetLexicon();
    // The sheet's data copied above remain in the appraisal even without a lexicon; the name texts
    // are then not written.
    if (!lexicon) return;
    // The names are read at today's date; the appraisal's own frames read its date and area, so
    // both are put back afterwards.
    uint32_t savedDate = 0, savedKu = 0;
    lexicon->get_Datum(&savedDate);
    lexicon->get_KodKU(&savedKu);
    // The lexicon takes dates as day counts from 30.12.1899, so 1.1.1900 would be 2.
    lexicon->put_Datum(static_cast<uint32_t>(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    lexicon->put_KodKU(ku);
    char valid = 0;
    lexicon->get_ValidData(&valid);
    // If the lexicon has nothing valid for the code, the result's texts and the postcode are left
    // alone, but the restoring below still happens.
    if (valid) {
        const char *kraj = nullptr, *okres = nullptr, *obec = nullptr, *kuName = nullptr;
        lexicon->get_NazevKraje(&kraj);
        lexicon->get_NazevOkresu(&okres);
        lexicon->get_NazevObce(&obec);
        lexicon->get_NazevKU(&kuName);
        uint32_t psc = 0;
        lexicon->get_PSC(&psc);
        out->SetString("Kraj txt", Text(kraj));
        out->SetString("Okres txt", Text(okres));
        out->SetString("Obec txt", Text(obec));
        out->SetString("Ku txt", Text(kuName));
        out->SetDword("Kód KU"_vx.c_str(), ku);
        TVXString postcode;
        postcode.PrintF("%u", static_cast<unsigned>(psc));
        data.SetString("Nemovitost.PSC", postcode);
        TVXDataObject* building = facts.firstSheet ? Row(facts.firstSheet->GetList("Stavby"), 0) : nullptr;
        out->SetString("Adresa nemovitosti",
                       FormatAddressFromTexts(data.GetString("Ulice"), Text(obec), facts.castObce,
                                              building ? building->GetString("CPAll") : TVXString(),
                                              data.GetString("ČO"_vx.c_str()), TVXString()));
    }
    lexicon->put_Datum(savedDate);
    lexicon->put_KodKU(savedKu);
}

// Counts the pages of attachments, marks each file with flags for its kind, and, if the program
// option asks for it, builds the overview of the underlying documents as rich text.
void Attachments(TVXDataObject& data, TVXDataObject* out) {
    TVXList* rows = data.GetList("Podklady.Podklady");
    uint32_t pages = 0;
    for (uint32_t i = 0; i < CountOf(rows); ++i) {
        TVXDataObject* row = Row(rows, i);
        if (!row) continue;
        // Documents that are not marked as an attachment add no pages, though their files still
        // get the flags below.
        if (row->GetBool("Příloha"_vx.c_str())) pages += row->GetDword("Počet stran"_vx.c_str());
        TVXList* files = row->GetList("Soubory");
        for (uint32_t f = 0; f < CountOf(files); ++f) {
            TVXDataObject* file = Row(files, f);
            if (!file) continue;
            const uint8_t kind = file->GetByte("Druh podkladu");
            // The reports test flags instead of the number. The digits in the flag names do not
            // follow the kind: kind 5 sets IsDruhFoto33, kind 6 sets IsDruhFoto4, and 1 and 30
            // share a flag. Writing each flag as true or false also clears those left from an
            // earlier kind.
            file->SetBool("IsDruhFoto1", kind == 1 || kind == 30);
            file->SetBool("IsDruhFoto2", kind == 2);
            file->SetBool("IsDruhFoto3", kind == 3);
            file->SetBool("IsDruhFoto33", kind == 5);
            file->SetBool("IsDruhFoto4", kind == 6);
            file->SetBool("IsDruhFoto5", kind == 7);
            file->SetBool("IsDruhFoto6", kind == 8);
            file->SetBool("IsDruhFoto8", kind == 9);
        }
    }
    // The sum is gathered in 32 bits and stored in 16.
    out->SetWord("Počet stran příloh"_vx.c_str(), static_cast<uint16_t>(pages));
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // Without the option the function ends here and the overview in the result is not written.
    if (!program || !program->GetBool("Auto podklady")) return;
    TWPRichText editor;
    editor.CurrAttr.setFontFamilies({QStringLiteral("Arial Narrow")});
    editor.CurrAttr.setFontPointSize(10);
    for (uint32_t i = 0; i < CountOf(rows); ++i) {
        TVXDataObject* row = Row(rows, i);
        if (!row) continue;
        // The line break goes before a row and not after it, so the text does not end with an
        // empty line.
        if (i > 0) editor.InsertTextAtCP(QStringLiteral("\n"));
        editor.InsertTextAtCP(QString::fromStdString(VXToUtf8(row->GetString("Text"))));
    }
    TWPRtfStorage text;
    text.SetRtfText(editor.RtfText());
    out->SetRichText("Prehled podkladu", &text);
    out->SetBool("Auto podklady", true);
}

// NaN means "no value" in these records, which differs from a price of 0.
void NotGiven(TVXDataObject& data, std::initializer_list<const char*> items) {
    for (const char* item : items)
        data.SetDouble(item, NaN_Double());
}

// NaN does not compare equal even to itself, so a test with == would not find a missing value.
bool Given(double v) {
    return !std::isnan(v);
}

// Adds two prices where either may be missing: NaN and 200000 give 200000. Two missing ones give
// 0, not NaN.
double Plus(double a, double b) {
    return (Given(a) ? a : 0.0) + (Given(b) ? b : 0.0);
}

// Writes the unit tables of an apartment building: a garage's price joined to its flat, counts,
// areas and unit prices into the result, and the comparison and yield totals into the appraisal.
// Without the unit overview nothing is written.
void Units(TVXReview* review, TVXDataObject* out) {
    TVXDataObject& data = review->ReviewData;
    const uint32_t kind = data.GetDword("Typ stavby");
    // A reconstruction switches to the future overview but keeps the current price items; a new
    // building keeps the overview and switches to the "OCB" items instead.
    const TVXString name = V(kind == 2 ? "Přehled jednotek BS" : "Přehled jednotek");
    TVXDataObject* overview = data.GetDataObject(name.c_str());
    const char* price = kind == 1 ? "OCB" : "OCS";
    const char* priceVat = kind == 1 ? "OCBDPH" : "OCSDPH";
    if (!overview) return;
    TVXList* flats = overview->GetList("Byty");
    TVXList* spaces = overview->GetList("Nebyty");
    TVXList* garages = overview->GetList("Garaze");
    bool extra = false;
    for (uint32_t i = 0; i < CountOf(flats); ++i) {
        TVXDataObject* flat = Row(flats, i);
        if (!flat) continue;
        // "Ref garaz" of the flat is matched with "Idx garaz" of the garage, not with its position
        // in the list.
        TVXDataObject* garage = FindGarageByIndex(garages, flat->GetDword("Ref garaz"));
        if (garage) {
            extra = true;
            flat->SetString("GObjekt", garage->GetString("Objekt"));
            flat->SetString("GCislo", garage->GetString("Cislo"));
            flat->SetInt8("GPodlazi", garage->GetInt8("Podlazi"));
            flat->SetDouble("GOC", garage->GetDouble(price));
            // COC is the flat with its garage: 3000000 and 250000 give 3250000. A garage without a
            // price leaves the flat's own price.
            flat->SetDouble("COC", Plus(flat->GetDouble(price), garage->GetDouble(price)));
            flat->SetDouble("COCDPH", Plus(flat->GetDouble(priceVat), garage->GetDouble(priceVat)));
        } else {
            // The rows belong to the appraisal and outlive the run, so prices of a garage that is
            // no longer referenced have to be taken back.
            NotGiven(*flat, {"GOC", "COC", "COCDPH"});
        }
    }
    out->SetBool("IsBytyExtraTable", extra);
    // Skips missing values; adding one NaN would turn the whole sum into NaN.
    auto sum = [](TVXList* list, const char* item) {
        double s = 0.0;
        for (uint32_t i = 0; i < CountOf(list); ++i)
            if (TVXDataObject* row = Row(list, i); row && Given(row->GetDouble(item)))
                s += row->GetDouble(item);
        return s;
    };
    // The price per square metre comes from the totals and is not an average of the rows: 3000000
    // for 60 and 2000000 for 40 give 5000000 / 100 = 50000. A total area of 1 or less gives 0,
    // which also keeps the division from running on zero.
    auto unitPrice = [&](TVXList* list, const char* area) {
        const double a = sum(list, area);
        return a > 1 ? RoundToInt(sum(list, price) / a) : 0.0;
    };
    out->SetDword("BCount", CountOf(flats));
    out->SetDword("NCount", CountOf(spaces));
    out->SetDword("GCount", CountOf(garages));
    // Flats and non-residential spaces share item names apart from the prefix, so "B" and "N" fill
    // the same six fields. The unit price uses the adjusted area, not the floor area.
    for (auto [list, prefix] : {std::pair{flats, "B"}, std::pair{spaces, "N"}}) {
        const std::string p(prefix);
        out->SetDouble((p + "Plocha").c_str(), sum(list, "Plocha"));
        out->SetDouble((p + "Balkon").c_str(), sum(list, "Plocha balkon"));
        out->SetDouble((p + "Sklep").c_str(), sum(list, "Plocha sklep"));
        out->SetDouble((p + "Zahrada").c_str(), sum(list, "Plocha zahrada"));
        out->SetDouble((p + "Celkem").c_str(), sum(list, "Upravena plocha"));
        out->SetDouble((p + "JC").c_str(), unitPrice(list, "Upravena plocha"));
    }
    out->SetDouble("GPlocha", sum(garages, "Plocha"));
    // Garage rows are summed by "Plocha" alone, so the area and the total are the same figure, and
    // the unit price rests on it.
    out->SetDouble("GCelkem", sum(garages, "Plocha"));
    out->SetDouble("GJC", unitPrice(garages, "Plocha"));
    // Adds one item over flats, spaces and garages of an overview; a missing overview counts as 0.
    auto allSum = [&](TVXDataObject* ov, const char* item) {
        return ov ? sum(ov->GetList("Byty"), item) + sum(ov->GetList("Nebyty"), item) +
                        sum(ov->GetList("Garaze"), item)
                  : 0.0;
    };
    const double uc = allSum(overview, "UC");
    const double cv = allSum(overview, "CV");
    // UC goes to the comparison value and CV to the yield value. With one state in play the totals
    // go to that state and the other state's are set to "not given", so figures from an earlier
    // building type do not remain.
    if (kind == 0) {
        data.SetDouble("Porovnavaci SS", uc);
        data.SetDouble("Vynosova SS", cv);
        NotGiven(data, {"Porovnavaci BS", "Vynosova BS"});
    } else if (kind == 1) {
        data.SetDouble("Porovnavaci BS", uc);
        data.SetDouble("Vynosova BS", cv);
        NotGiven(data, {"Porovnavaci SS", "Vynosova SS"});
    } else if (kind == 2) {
        data.SetDouble("Porovnavaci BS", uc);
        data.SetDouble("Vynosova BS", cv);
        // In a reconstruction both states have figures: overview is the future one here, so the
        // current one must be fetched separately.
        TVXDataObject* current = data.GetDataObject("Přehled jednotek"_vx.c_str());
        data.SetDouble("Porovnavaci SS", allSum(current, "UC"));
        data.SetDouble("Vynosova SS", allSum(current, "CV"));
    }
}

// ---- risks ----

struct TRiskList {
    TVXList* list;
    // Set as soon as one unfavourable or present item is added; finish in Risks turns it into the
    // result text.
    bool marked = false;
};

// Adds a statement with its opposite, and the answer ticks one: 2 the favourable text, 1 the
// unfavourable, and another value neither. The row is added in all these cases, so the report
// shows the question even when it was not answered. The list must not be null.
void TwoTexts(TRiskList& r, uint8_t answer, const char* good, const char* bad) {
    auto* row = new TVXDataClassObject(DC_RIZIKA_LIST());
    row->SetString("String1", V(good));
    row->SetString("String2", V(bad));
    row->SetBool("Val1", answer == 2);
    row->SetBool("Val2", answer == 1);
    row->SetBool("IsVal2", true);
    if (answer == 1) r.marked = true;
    r.list->Insert(row);
}

// Adds a single ticked statement, and only if it applies; an absent risk leaves no row. IsVal2
// tells the report that there is no second text.
void OneText(TRiskList& r, bool present, const char* text) {
    if (!present || !text) return;
    auto* row = new TVXDataClassObject(DC_RIZIKA_LIST());
    row->SetString("String1", V(text));
    row->SetBool("Val1", true);
    row->SetBool("IsVal2", false);
    r.marked = true;
    r.list->Insert(row);
}

// Turns the stored risk answers into four printed lists: legal, location, encumbrance and
// condition. Property group and building type decide which questions are asked and how they are
// worded. The number passed to answer is the question's stored position, so skipping a question
// must not shift the others.
void Risks(TVXReview* review, uint32_t group, TVXDataObject* out) {
    TVXDataObject& data = review->ReviewData;
    const uint32_t kind = data.GetDword("Typ stavby");
    // Reads one element of an array item by name: "Rizika právo" and 3 give "Rizika právo.#3".
    auto answer = [&](const char* array, int i) {
        return data.GetByte((V(array) + ".#" + std::to_string(i).c_str()).c_str());
    };
    // A list without a marked risk gets the word "nejsou"; otherwise the text is emptied, which
    // also removes the word from an earlier run.
    auto finish = [&](TRiskList& r, const char* result) {
        out->SetString(V(result).c_str(), r.marked ? TVXString() : TVXString("nejsou"));
    };
    const bool units = group == kPropertyGroupUnits;
    const bool land = group == kPropertyGroupLand;

    TRiskList pravo{out->GetList("Rizika právo seznam"_vx.c_str())};
    // The other three sections have the same guard: without its list a section writes neither rows
    // nor a result text.
    if (pravo.list) {
        const char* a = "Rizika právo";
        if (units)
            TwoTexts(pravo, answer(a, 0), "Jednotka je řádně zapsána v katastru nemovitostí",
                     "Jednotka není řádně zapsána v katastru nemovitostí");
        else if (land)
            TwoTexts(pravo, answer(a, 0), "Pozemek je řádně zapsán v katastru nemovitostí",
                     "Pozemek není řádně zapsán v katastru nemovitostí");
        else
            TwoTexts(pravo, answer(a, 0), "Nemovitost je řádně zapsána v katastru nemovitostí",
                     "Nemovitost není řádně zapsána v katastru nemovitostí");
        // Bare land has no structure or unit that a pledge contract could wait for, so question 1
        // is left out.
        if (!land) {
            if (units)
                TwoTexts(pravo, answer(a, 1), "Stav jednotky umožňuje podpis zástavní smlouvy (vznikla věc)",
                         "Stav jednotky neumožňuje podpis zástavní smlouvy");
            else
                TwoTexts(pravo, answer(a, 1), "Stav stavby umožňuje podpis zástavní smlouvy (vznikla věc)",
                         "Stav stavby neumožňuje podpis zástavní smlouvy");
        }
        // Question 2 compares actual use with the approved use, so it is skipped for land and for
        // a new building still under construction.
        if (!land && kind != 1) {
            if (units)
                TwoTexts(pravo, answer(a, 2), "Skutečné užívání jednotky není v rozporu s její kolaudací",
                         "Skutečné užívání jednotky je v rozporu s její kolaudací");
            else
                TwoTexts(pravo, answer(a, 2), "Skutečné užívání stavby není v rozporu s její kolaudací",
                         "Skutečné užívání stavby je v rozporu s její kolaudací");
        }
        // The counterpart of the previous question: the course of the works is asked about for new
        // buildings and reconstructions, not for the present state.
        if (kind != 0)
            TwoTexts(pravo, answer(a, 3), "Průběh výstavby odpovídá projektové dokumentaci",
                     "Průběh výstavby neodpovídá projektové dokumentaci");
        TwoTexts(pravo, answer(a, 4), "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn",
                 "Není zajištěn přístup k nemovitosti přímo z veřejné komunikace");
        if (kind != 0) OneText(pravo, answer(a, 5) != 0, "Právní zánik staby");
        OneText(pravo, answer(a, 6) != 0, "Stavba je na pozemcích jiného vlastníka");
        OneText(pravo, answer(a, 7) != 0, "Stavba je kolaudována jako dočasná");
        finish(pravo, "Rizika právo result");
    }

    TRiskList misto{out->GetList("Rizika místo seznam"_vx.c_str())};
    if (misto.list) {
        const char* a = "Rizika místo";
        // Element 0 is a question with two answers, while the elements from 1 on are plain marks.
        TwoTexts(misto, answer(a, 0), "Nemovitost není situována v záplavovém území",
                 "Nemovitost situována v záplavovém území");
        const char* const texts[] = {
            "Nemovitost v území s ekologickým zatížením (voda, ovzduší, půda, jiné zdroje)",
            "Nemovitost v území se zhoršeným životním prostředím (hluk / vibrace - doprava, výroba, jiné "
            "zdroje)",
            "Nemovitost v území s ostatními přírodními riziky (radon, zápach, hmyz, vítr, sesuvy půdy, jiné "
            "zdroje)",
            "Obtížný přístup k nemovitosti v odlehlých končinách",
            "Poloha nemovitosti v chráněném území",
            "Demograficky negativně zatížená lokalita"};
        // The texts start at element 1 of the answers: texts[0] belongs to answer 1 and texts[5]
        // to answer 6.
        for (int i = 0; i < 6; ++i)
            OneText(misto, answer(a, i + 1) != 0, texts[i]);
        finish(misto, "Rizika místo result");
    }

    TRiskList bremeno{out->GetList("Rizika břemeno seznam"_vx.c_str())};
    if (bremeno.list) {
        const char* a = "Rizika břemeno";
        const char* const choice[] = {
            nullptr, "Věcná břemena neovlivňující obvyklou cenu (např přípojky inženýrských sítí)",
            "Věcná břemena ovlivňující obvyklou cenu", "Věcné břemeno doživotního užívání"};
        // Element 0 holds a choice, not a mark. 0 points at a null text and adds no row; 1 to 3
        // add their text; a larger number is outside the table, and the comparison keeps it from
        // being used as an index.
        const uint8_t c = answer(a, 0);
        OneText(bremeno, c < 4, c < 4 ? choice[c] : nullptr);
        const char* const texts[] = {"Předkupní právo", "Zástavní právo", "Exekuce",
                                     "Riziko spojené s napojením na inženýrské sítě a energetické zdroje",
                                     "Ostatní finanční a právní omezení"};
        for (int i = 0; i < 5; ++i)
            OneText(bremeno, answer(a, i + 1) != 0, texts[i]);
        finish(bremeno, "Rizika břemeno result");
    }

    TRiskList stav{out->GetList("Rizika stav seznam"_vx.c_str())};
    if (stav.list) {
        const char* a = "Rizika stav";
        const char* const unfavourable =
            "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných "
            "podmínek pro pronajímatele";
        // Works like the encumbrance choice, with one more entry. Entry 4 is the protected rent
        // for units; for other groups it reads the same as entry 3.
        const char* const choice[] = {
            nullptr, "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek",
            "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek", unfavourable,
            units ? "Nájemní smlouvy k bytům uzavřené na doby neurčitou (chráněné nájemné)" : unfavourable};
        const uint8_t c = answer(a, 0);
        OneText(stav, c < 5, c < 5 ? choice[c] : nullptr);
        // The remaining marks describe buildings and do not apply to land; the tenancy choice
        // above does.
        if (!land) {
            const char* const texts[] = {"Stavby s výrazně zhoršeným technickým stavem",
                                         "Stavby dlouhou dobu neužívané", "Stavby dlouhou dobu rozestavěné",
                                         "Stavby jednoúčelové", "Stavby kapacitně předimenzované"};
            for (int i = 0; i < 5; ++i)
                OneText(stav, answer(a, i + 1) != 0, texts[i]);
        }
        finish(stav, "Rizika stav result");
    }
}

// Empties the seven lists of a record that is being reused. The fill steps append, so without this
// a second run would print owners and risks twice.
void ClearLists(TVXDataObject* out) {
    for (const char* name : {"Casti", "Vlastnici S", "Vlastnici P", "Rizika právo seznam",
                             "Rizika místo seznam", "Rizika břemeno seznam", "Rizika stav seznam"})
        if (TVXList* list = out->GetList(V(name).c_str())) list->Clear(true);
}

// Prices the used objects of the current and the future state; a missing list is skipped.
void PriceAll(TVXReview* review) {
    for (const char* bundle : {"Objects", "ObjectsF"}) {
        TVXList* objects = review->GetObjects(bundle);
        for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
            auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
            // The returned price is dropped, so the call is made for what it does inside the
            // object, ahead of the recapitulation.
            if (object && object->Data.GetBool("Is used")) (void)object->GetPrice();
        }
    }
}

} // namespace

// Fills the record in numbered steps whose order matters: owners before the address, resets before
// pricing, pricing before the recapitulation, and the land and unit totals last. It also writes to
// the appraisal itself, so it is more than a read for the report. A record created here belongs to
// the caller. Without a review, result is left as it is.
void PrepareEstimateResult(TVXReview* review, TVXDataClassObject*& result) {
    if (!review) return;
    // Makes sure DC_BUZ_ODHAD_V() has a class to create the record from; cheap when registration
    // was done before.
    RegisterEstimateDataClasses();
    if (!result)
        result = new TVXDataClassObject(DC_BUZ_ODHAD_V());
    else
        ClearLists(result);
    TVXDataObject* out = result;
    TVXDataObject& data = review->ReviewData;
    const uint16_t code = data.GetWord("Typ nemovitosti");
    // The group decides the wording and the flags; code is still needed where two types of one
    // group differ.
    const uint32_t group = GetPropertyTypeGroup(code);
    const uint32_t kind = data.GetDword("Typ stavby");

    // 1-3: edition, floors, texts by code
    const bool savingsBank = data.GetDword("Metodika") == 256;
    out->SetBool("IsBUZ", savingsBank);
    out->SetBool("IsUlvetka", !savingsBank);
    const uint16_t pp = data.GetWord("Pocet PP"), np = data.GetWord("Pocet NP");
    // 65535 stands for a number not given. If either count has it, the total gets it too: 1 and 3
    // give 4, but 65535 and 3 would wrap to 2 if they were simply added.
    out->SetWord("Pocet podlazi", pp != 65535 && np != 65535 ? static_cast<uint16_t>(pp + np) : 65535);
    if (const SelItem* row = FindRow(ReportPropertyTypeItems(), code); row && row->shortText)
        out->SetString("Typ nemovitosti txt", TVXString(row->shortText));
    if (kind < 3) out->SetString("Typ oceneni", V(kEstimateTypes[kind]));
    const uint32_t category = data.GetDword("Kategorie hodnoty");
    // The bound is the number of entries in kDocumentNames; a category beyond it leaves the name
    // unset.
    if (category < 11) out->SetString("Nazev dokumentu", V(kDocumentNames[category]));
    const TEstimateTextTables& tables = EstimateTextTables();
    SetCaption(out, "Poloha v obci txt", tables.Location,
               static_cast<int32_t>(data.GetDword("Poloha v obci")), false);
    // Heating alone prints the short text of its row; the other two print the caption.
    SetCaption(out, "Vytapeni txt", tables.Heating, data.GetByte("Vytapeni"), true);
    SetCaption(out, "Technicky stav txt", tables.TechnicalState, data.GetByte("Technicky stav"), false);

    // 4-6: orderer, expert, numbers
    TVXDataObject* orderer = data.GetDataObject("Objednatel");
    out->SetString("Obj jmeno", FormatAddresseeName(orderer) + "; č. obj.:"_vx +
                                    data.GetString("Cislo objednavky") + ", " +
                                    data.GetString("Datum objednavky"));
    out->SetString("Obj adresa", FormatAddress(orderer));
    TVXDataObject* contact = data.GetDataObject("Kontakt");
    out->SetString("Vystavitel KL", FormatPersonName(contact) + ", " + FormatContactLine(contact));
    TVXDataObject* user = GetActiveUserOptions(&data);
    TVXString expert;
    if (user) {
        TVXDataObject* znalec = user->GetDataObject("Znalec");
        if (TVXDataObject* z = out->GetDataObject("Zhotovitel")) {
            // The expert's record is copied first and the user's own contact and tax items are
            // written over it; the other way round, the copy would replace them.
            z->Assign(znalec);
            z->SetString("ICO", user->GetString("IC"));
            z->SetString("DIC", user->GetString("DIC"));
            z->SetString("Fax", user->GetString("Fax"));
            z->SetString("Telefon", user->GetString("Telefon"));
            z->SetString("Email", user->GetString("e-mail"));
        }
        out->SetString("Zhotovitel jmeno", FormatAddresseeName(znalec));
        out->SetString("Zhotovitel adresa", FormatAddress(znalec));
        out->SetString("Mesto6pad", user->GetString("Město v 6 pádě"_vx.c_str()));
        expert = user->GetString("Os cislo");
        out->SetString("Čislo odhadce"_vx.c_str(), expert);
    }
    const TVXString year(LastFour(data.GetString("Datum vyhotovení"_vx.c_str())).c_str());
    out->SetString("Rok zhotovení"_vx.c_str(), year);
    const TVXString& number = data.GetString("Číslo odhadu"_vx.c_str());
    // A part not given leaves no empty place between the slashes.
    TVXString numberText;
    // Expert 123, number 45 and year 2010 give "123/45/2010"; without an expert it is "45/2010".
    for (const TVXString& part : {expert, number, year}) {
        if (part.IsEmpty()) continue;
        if (!numberText.IsEmpty()) numberText += "/";
        numberText += part;
    }
    // Commercial appraisals print the estimate number as entered, without expert and year.
    out->SetString("Číslo odhadu txt"_vx.c_str(), group == kPropertyGroupCommercial ? number : numberText);

    // 7-11: land of a commercial reconstruction, land texts, owners, address, lexicon
    if (group == kPropertyGroupCommercial && kind == 2) CopyLandIntoFuture(review);
    TVXDataObject* land = GetFirstMethodOfGroup(review, "SG_POZEMKY");
    LandTexts(land, out);
    // The returned facts carry the first sheet and the part of the municipality into Location on
    // the next line.
    const TSheetFacts facts = Owners(review, group, out);
    Location(review, facts, out);

    // 12: flags
    out->SetBool("IsCasti", data.GetByte("Druh casti") != 0);
    // SD, ZS and RS tell the report which of the three dates are filled in, so that it can leave
    // out the lines of the empty ones.
    out->SetBool("SD", !data.GetString("Datum dokonceni").IsEmpty());
    out->SetBool("ZS", !data.GetString("Datum zmeny").IsEmpty());
    out->SetBool("RS", !data.GetString("Datum rekonstrukce").IsEmpty());
    const bool posudek = data.GetByte("Type of result") == 1;
    out->SetBool("IsStavba", group == kPropertyGroupOther || group == kPropertyGroupCommercial);
    out->SetBool("IsKomercni", group == kPropertyGroupCommercial);
    out->SetBool("IsPuda", group == kPropertyGroupFarmLand);
    out->SetBool("IsPosudek",
                 (group == kPropertyGroupCommercial || group == kPropertyGroupFarmLand) && posudek);
    out->SetBool("IsJednotka", group == kPropertyGroupUnits);
    out->SetBool("IsPozemek", group == kPropertyGroupLand);
    // The flags by code name both the external and the internal number of a type, such as 3 and
    // 103. The simplified flat, 31 or 1031, sets IsByt as well as IsSimpleByt.
    out->SetBool("IsByt", code == 3 || code == 103 || code == 31 || code == 1031);
    out->SetBool("IsSimpleByt", code == 31 || code == 1031);
    out->SetBool("IsNebyt", code == 4 || code == 104);
    out->SetBool("IsRD", code == 0 || code == 100);
    out->SetBool("IsChata", code == 1 || code == 101);
    out->SetBool("IsGaraz", code == 2 || code == 102);
    out->SetBool("IsBytovyDum", code == 6 || code == 106);
    out->SetBool("IsStavajiciStav", kind == 0);
    out->SetBool("IsNovostavba", kind == 1);
    out->SetBool("IsRekonstrukce", kind == 2);
    out->SetBool("IsInterni", IsInternalMode());
    out->SetBool("IsReviewInterni", IsInternalPropertyType(code));
    out->SetBool("IsReviewExterni", IsExternalPropertyType(code));

    // 13-15: constructions table, budget, future-state descriptors, simple comparison
    TVXDataObject* building = GetFirstMethodOfGroup(review, "SG_OBJEKTY");
    // The constructions table needs a building method and is left out for land and for commercial
    // properties.
    out->SetBool("IsTableKonstrukce",
                 building && code != 5 && code != 105 && group != kPropertyGroupCommercial);
    // For the present state the budget depends on the building's own mark; for a new building or a
    // reconstruction it counts as present as soon as there is a building.
    out->SetBool("IsRozpocetPresent",
                 building && (building->GetBool("AdditionalBUZ.IsRozpocet") || kind != 0));
    // The present state has no future descriptors, so values left from another building type are
    // cleared. Otherwise the future construction kind follows the current one, overwriting what
    // was there.
    if (kind == 0) {
        for (const char* item : {"Konstrukce BS", "Druh vytapeni BS", "Druh vyuziti BS", "Druh polohy BS"})
            data.SetByte(item, 0);
        data.SetDword("Druh pripojky BS", 0);
    } else {
        data.SetByte("Konstrukce BS", data.GetByte("Konstrukce"));
    }
    // The simplified flat codes give the simple comparison outright; for internal types a
    // comparison method with "Typ srovnani" 2 does so too.
    bool simple = code == 31 || code == 1031;
    if (IsInternalPropertyType(code))
        if (TVXDataObject* comparison = GetFirstMethodOfGroup(review, "SG_POROVNANI"))
            if (comparison->GetByte("Typ srovnani") == 2) simple = true;
    out->SetBool("IsSimplePorov", simple);

    // 16: attachments
    Attachments(data, out);

    // 17-18: totals. Totals that the recapitulation keeps as the valuer typed them are not reset.
    const bool perPart = data.GetByte("Druh casti") != 0;
    const bool keepSS = data.GetBool("Rekapitulace.Manuální součty SS"_vx.c_str());
    // Typed future totals are kept in the recapitulation by parts; without parts the mark has no
    // effect and they are reset. The current-state mark counts in both cases.
    const bool keepBS = perPart && data.GetBool("Rekapitulace.Manuální součty BS"_vx.c_str());
    // The suffix starts with a space and is appended to the item names, as in "Vecna poz" + " SS";
    // its second character tells the state. Resetting before the recapitulation keeps an old total
    // from standing where nothing new is computed.
    for (const char* s : {" SS", " BS"}) {
        if ((s[1] == 'S' && keepSS) || (s[1] == 'B' && keepBS)) continue;
        for (const char* item : {"Vecna celkem", "Vecna stav", "Vecna poz", "Vecna prisl", "Porovnavaci",
                                 "Reprodukcni", "Reprodukcni ostatni", "Vynosova"})
            data.SetDouble((std::string(item) + s).c_str(), NaN_Double());
    }
    if (kind == 0) NotGiven(data, {"Obvykla cena BS", "Obvykla cena min"});
    // Pricing comes before the recapitulation, which sums up the objects' values.
    PriceAll(review);
    ComputeRecapitulation(review);
    // Outside the commercial group, the totals that include the other structures are made here
    // from the land method, after the recapitulation, so that these values stand.
    if (group != kPropertyGroupCommercial && land) {
        auto zero = [](double v) { return Given(v) ? v : 0.0; };
        data.SetDouble("Vecna prisl SS", land->GetDouble("VHO"));
        // A missing building value counts as 0, so a property without buildings still gets a
        // total: other structures 50000, land 300000 and no building give 350000. A missing land
        // or structures value is not replaced and makes the total NaN.
        data.SetDouble("Vecna celkem SS", land->GetDouble("VHO") + data.GetDouble("Vecna poz SS") +
                                              zero(data.GetDouble("Vecna stav SS")));
        data.SetDouble("Reprodukcni ostatni SS", land->GetDouble("RCO"));
        data.SetDouble("Reprodukcni SS", land->GetDouble("RCO") + data.GetDouble("Reprodukcni stavby SS"));
        if (kind != 0) {
            // For units the future land value is taken over from the current state, and this must
            // precede the sum two lines below that reads it.
            if (group == kPropertyGroupUnits) data.SetDouble("Vecna poz BS", data.GetDouble("Vecna poz SS"));
            data.SetDouble("Vecna prisl BS", land->GetDouble("VHOB"));
            data.SetDouble("Vecna celkem BS", land->GetDouble("VHOB") + data.GetDouble("Vecna poz BS") +
                                                  zero(data.GetDouble("Vecna stav BS")));
            data.SetDouble("Reprodukcni ostatni BS", land->GetDouble("RCOB"));
            data.SetDouble("Reprodukcni BS",
                           land->GetDouble("RCOB") + data.GetDouble("Reprodukcni stavby BS"));
        } else {
            // Cleared once more after the recapitulation, this time except for the land group,
            // whose future price is left as it stands at this point.
            if (group != kPropertyGroupLand) data.SetDouble("Obvykla cena BS", NaN_Double());
            NotGiven(data, {"Obvykla cena min", "Investice BS", "Reprodukcni stavby BS"});
        }
    }

    // 19-20: apartment buildings, risks
    if (code == 6 || code == 106) Units(review, out);
    Risks(review, group, out);
}
