/*
 * Works out the coefficient Kp of a pricing method from tables kept per decree, where a territory
 * code picks the row and a category with a type picks the column. ApplyKp starts from a column
 * known to the caller, while ComputeKp takes the columns ticked by hand, those of a host method,
 * or the choice AutomaticKp makes among the buildings of the same part. MultiPartKp makes the same
 * kind of choice among the items of one building. On the way a percentage correction is limited
 * and applied, and a result below 1 may be raised to 1. The functions leave traces in the methods'
 * Input ("KP.UID", "KP.Korekce"), and during a pricing pass the automatic choice is kept in the
 * pass and reused. The territory lists offered to the user and the code derived from a lexicon
 * share one numbering, so both must change together.
 */
#include "Kp.h"

#include "Catalogue.h"
#include "DecreeAnnexTables.h"
#include "DecreeTableFiles.h"
#include "ILexikon.h"
#include "Ki.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "Part.h"
#include "PricingPass.h"
#include "Review.h"
#include "Rounding.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Bit 7 is dropped, so codes differing only in that bit share their tables: 0x8B and 0x0B both
// give 11.
uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// Codes outside 3 to 15 fall to the table of 16, so a lookup has a table for whatever code comes
// in, older ones included.
const TDecreeTable<KpRow>& ValueTable(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
        return KpTable_3;
    case 4:
        return KpTable_4;
    case 5:
        return KpTable_5;
    case 6:
    case 7:
        return KpTable_6_7;
    case 8:
        return KpTable_8;
    case 9:
        return KpTable_9;
    case 10:
        return KpTable_10;
    case 11:
        return KpTable_11;
    case 12:
        return KpTable_12;
    case 13:
        return KpTable_13;
    case 14:
        return KpTable_14;
    case 15:
        return KpTable_15;
    default:
        return KpTable_16;
    }
}

SelItem Item(int32_t code, const char* caption, const char* shortText = nullptr) {
    return SelItem{code, caption, shortText, SEL_NO_IMAGE};
}

// Names lie one behind another, each closed by a zero byte; the next starts right after that byte.
// An empty name marks the end, which the caller has to test.
const char* NextName(const char* name) {
    return name + std::strlen(name) + 1;
}

// Places of a row: codes row x 100 + 50 + i.
void AddPlaces(std::vector<SelItem>& out, const KpDistrictRow& row) {
    // Row 201 with three places gives the codes 20150, 20151 and 20152. The short texts are walked
    // in step with the names, so a row that has them needs one for each name, in the same order.
    if (!row.Places) return;
    const char* shortText = row.PlaceShorts;
    int32_t i = 0;
    for (const char* p = row.Places; *p; p = NextName(p), ++i) {
        out.push_back(Item(row.Code * 100 + 50 + i, p, shortText));
        if (shortText) shortText = NextName(shortText);
    }
}

// A record's "Typ", whatever width the kind's class gives it.
uint32_t Typ(TVXDataObject& record, const char* name = "Typ") {
    switch (record.TestData(name)) {
    case dtByte:
        return record.GetByte(name);
    case dtWord:
        return record.GetWord(name);
    case dtDword:
        return record.GetDword(name);
    default:
        return 0;
    }
}

// Without a host or its variant the result is 0xFFFF, which matches none of the kinds tested by
// the callers, so they need no separate null check.
uint16_t HostKind(TVXMethod* host) {
    return host && host->Variant ? host->Variant->Kind : 0xFFFF;
}

TVXMethod* HostOf(TVXMethod* method) {
    return method->Object ? method->Object->HostMethod : nullptr;
}

// The method's own link goes first; the object's serves a method that has none.
TVXReview* ReviewOf(TVXMethod* method) {
    if (method->Review) return method->Review;
    return method->Object ? method->Object->Review : nullptr;
}

uint32_t PartIndex(TVXMethod* method) {
    return method->Object ? method->Object->Data.GetDword("Part index") : NaN_Dword;
}

// The part-wide correction; hasPart is false when the appraisal has parts and the object's part is
// not given or gone.
double PartSource(TVXMethod* method, bool& hasPart) {
    // With "Druh casti" 2 the correction is kept on each part, otherwise once on the appraisal
    // itself. The separate flag lets a caller tell a correction of 0 from a part that could not be
    // found, as both return 0.0.
    hasPart = false;
    TVXReview* review = ReviewOf(method);
    if (!review) return 0.0;
    if (review->ReviewData.GetByte("Druh casti") != 2) {
        hasPart = true;
        return review->ReviewData.GetDouble("Korekce KP");
    }
    const uint32_t index = PartIndex(method);
    TVXPart* part = is_NaN(index) ? nullptr : review->FindPart(index);
    if (!part) return 0.0;
    hasPart = true;
    return part->Data.GetDouble("Korekce KP");
}

double PartSource(TVXMethod* method) {
    bool hasPart = false;
    return PartSource(method, hasPart);
}

// The correction c is in percent: k = 0.873 with c = -20 gives 0.873 x 0.8 = 0.6984. Rounding to 4
// decimals happens here, so callers compare already rounded values.
double Corrected(double k, double c) {
    return RoundToDecimals(k * (1 + 0.01 * c), 4);
}

// The appraisal's flag, or where its record lacks it, that of the object's part.
bool UsedHorniZakon(TVXMethod* method) {
    TVXReview* review = ReviewOf(method);
    if (!review) return false;
    if (review->ReviewData.TestData("Used Horni zakon") == dtBool)
        return review->ReviewData.GetBool("Used Horni zakon");
    const uint32_t index = PartIndex(method);
    TVXPart* part = is_NaN(index) ? nullptr : review->FindPart(index);
    return part && part->Data.GetBool("Used Horni zakon");
}

// Raises a value below 1 to exactly 1 when both the print option and the appraisal's or part's
// flag are on. It has to come after the correction, since a negative correction could otherwise
// bring the result below 1 again.
double MiningFloor(TVXMethod* method, double k) {
    if (k >= 1.0) return k;
    TVXDataObject* print = GetOptions(OPT_PRINT);
    if (print && print->GetBool("Use Horni zakon") && UsedHorniZakon(method)) return 1.0;
    return k;
}

// Garages and family houses give way to any other column when Kp is chosen by rank; see
// Choice::Offer.
bool SecondRank(uint16_t column) {
    return column == KP_COL_GARAZE || column == KP_COL_RODINNE_DOMY;
}

// The first cost method of a candidate under a plain decree.
TVXMethod* DecreeMethod(TVXObject* object) {
    for (uint32_t i = 0; i < object->MethodCount(); ++i) {
        TVXMethod* m = object->GetMethod(i);
        // Methods without a Variant are passed over here because MapCandidate reads the variant's
        // kind without testing it.
        if (!m || !m->Variant) continue;
        const TVXMMethod* entry = m->GetMethodEntry();
        if (entry && entry->Kind == 0 && !(MethodVyhlaska(m) & VYHLASKA_BANK_FLAG)) return m;
    }
    return nullptr;
}

// Every object of the section of buildings, in the objects' order.
template <typename F> void EachBuilding(TVXReview* review, F f) {
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && review->Methodology && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        const TVXMSection* section =
            review->Methodology->FindSectionByIdentifier(object->Data.GetString("Section id").c_str());
        // The object names its section by identifier, and the section's grid key decides whether
        // it belongs; an object whose section is not found in the methodology is left out.
        if (section && section->GridKey && std::strcmp(section->GridKey, "SG_OBJEKTY") == 0) f(object);
    }
}

// Column gives a Kp through KpColumn, and MultiPart leaves the decision to the building's own
// items. No and Accessory give nothing, but AutomaticKp remembers that it met an Accessory,
// because that can change its fallback column.
enum class Take { Column, MultiPart, No, Accessory };

// Category and type are the keys for KpColumn and mean something only with Take::Column; ki stays
// 1 until a column is set.
struct Mapped {
    Take take = Take::No;
    uint16_t category = 0;
    uint16_t type = 0;
    double ki = 1.0;
};

// How a candidate of the decree gives its Kp; multiPart selects the rules of a multi-part
// building's items.
Mapped MapCandidate(TVXMethod* d, VyhlaskaCode decree, bool multiPart) {
    Mapped m;
    TVXDataObject& in = d->Input;
    const uint16_t kind = d->Variant->Kind;
    const bool accessory = VyhlaskaAtLeast(decree, VYHLASKA_617_2006) && in.GetBool("KP.Is prislusenstvi");
    const uint32_t typ = Typ(in);
    const uint8_t typ8 = static_cast<uint8_t>(typ);
    // From 3/2008 the Ki comes from the selection stored in the candidate's record; before that it
    // is derived from the kind through kc, kt and ks.
    const bool selKi = VyhlaskaAtLeast(decree, VYHLASKA_3_2008);
    const auto set = [&](uint16_t category, uint16_t type, uint8_t kc, uint8_t kt, uint8_t ks) {
        m.take = Take::Column;
        m.category = category;
        m.type = type;
        m.ki = selKi ? KiValue(decree, in.GetDword("KP.Sel Ki")) : KiValueOfKind(decree, kc, kt, ks);
    };
    // Besides answering, this records what becomes of an accessory: ignored among the items of a
    // multi-part building, noted as Accessory elsewhere. It therefore has to run before set, which
    // would overwrite take.
    const auto notAccessory = [&]() {
        if (accessory) m.take = multiPart ? Take::No : Take::Accessory;
        return !accessory;
    };
    switch (kind) {
    case 0:
    case 1:
        if (notAccessory()) set(kind, typ & 0xFFFF, static_cast<uint8_t>(kind), typ8, 0);
        break;
    // The record counts "Typ" and "Objekt" from 1 and the Ki lookup gets them from 0, so Typ 3 and
    // Objekt 2 are passed as 2 and 1. Anything flagged as accessory or with another "MainTyp"
    // gives no column.
    case 2:
        if (!accessory && in.GetByte("MainTyp") == 0)
            set(5, 0, 5, static_cast<uint8_t>(typ8 - 1), static_cast<uint8_t>(in.GetByte("Objekt") - 1));
        else if (!multiPart)
            m.take = Take::Accessory;
        break;
    case 3:
        if (notAccessory()) set(2, 0, 2, 0, 0);
        break;
    case 4:
        if (notAccessory()) set(3, 0, 3, 0, 0);
        break;
    // From 540/2002 on this kind gives nothing: take keeps its initial No.
    case 6:
        if (VyhlaskaBefore(decree, VYHLASKA_540_2002)) set(4, 0, 4, 0, 0);
        break;
    // Kinds 7 to 12 have categories of their own, 101 to 106, which the column map may delegate
    // back to categories 0, 1 and 2. The Ki lookup uses 0, 1 and 2 directly.
    case 7:
    case 10:
        if (notAccessory()) set(kind == 7 ? 101 : 104, typ & 0xFFFF, 0, typ8, 0);
        break;
    case 8:
    case 11:
        if (notAccessory()) set(kind == 8 ? 102 : 105, typ & 0xFFFF, 1, typ8, 0);
        break;
    case 9:
    case 12:
        if (notAccessory()) set(kind == 9 ? 103 : 106, 0, 2, in.GetByte("Typ stavby"), 0);
        break;
    case 16:
        if (notAccessory() && (!multiPart || in.GetByte("MainTyp") == 0)) set(6, 0, 6, 0, 0);
        break;
    // Inside a multi-part building such a kind stays No, so MultiPartKp doesn't descend into
    // nested buildings.
    case 21:
    case 22:
        if (!multiPart && notAccessory()) m.take = Take::MultiPart;
        break;
    case 50:
        set(KP_CATEGORY_ADMIN_COMPARISON, 0, 0, 9, 0);
        // Among a building's items before 3/2008 the Ki comes from one fixed code instead of the
        // kind.
        if (multiPart && !selKi) m.ki = KiValue(decree, 462112010);
        break;
    // Kind 51 becomes type 1 with Ki category 4, kind 52 type 2 with 3, and kind 53 type 3 with 2.
    case 51:
    case 52:
    case 53: {
        static const uint8_t kiCategory[] = {4, 3, 2};
        set(KP_CATEGORY_ADMIN_COMPARISON, kind - 51 + 1, kiCategory[kind - 51], 0, 0);
        // This replaces the Ki just stored by set: outside a multi-part building the kind decides
        // even from 3/2008 on, and the stored selection counts only for a building's items from
        // 3/2008.
        if (!(multiPart && selKi)) m.ki = KiValueOfKind(decree, kiCategory[kind - 51], 0, 0);
        break;
    }
    case 5:
    case 13:
    case 15:
        m.take = multiPart ? Take::No : Take::Accessory;
        break;
    default:
        break;
    }
    return m;
}

// Main means that a column of the first rank is held, or that ranks are switched off by the
// caller; Second means that a garage or family house is held for want of better.
enum class State { None, Main, Second };

// Steps that choose among the candidates, shared by the automatic and the multi-part way.
struct Choice {
    // The start value 100 stands for "nothing chosen"; the callers recognise it by a result above
    // 10.
    double best = 100.0;
    double ki = 1.0;
    State state = State::None;
    uint32_t uid = NaN_Dword;
    uint8_t flag = 0;
    double base = NaN_Double();

    void Offer(double k, double candidateKi, uint16_t column, uint8_t f, double b, uint32_t candidateUid) {
        // The first column of the first rank wins whatever its value: after a garage with 0.8, a
        // candidate with 1.2 in another column replaces it. From then on only a lower value does.
        if (!SecondRank(column) && state != State::Main) {
            state = State::Main;
        } else if (k < best) {
            if (SecondRank(column)) state = State::Second;
        } else {
            // An equal value is turned down too, so among equals the earlier candidate in the list
            // keeps its UID and Ki.
            return;
        }
        best = k;
        ki = candidateKi;
        flag = f;
        // NaN means the candidate had no correction worth noting; base then isn't touched.
        if (!is_NaN(b)) base = b;
        uid = candidateUid;
    }
};

} // namespace

// Districts are grouped differently from the values: 9 and 10 share one list here, as do 13 and
// 14, though each has its own value table.
const KpDistrictRow* KpDistrictTable(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
        return KpOkresy_3.Rows;
    case 4:
        return KpOkresy_4.Rows;
    case 5:
        return KpOkresy_5.Rows;
    case 6:
    case 7:
        return KpOkresy_6_7.Rows;
    case 8:
        return KpOkresy_8.Rows;
    case 9:
    case 10:
        return KpOkresy_9_10.Rows;
    case 11:
        return KpOkresy_11.Rows;
    case 12:
        return KpOkresy_12.Rows;
    case 13:
    case 14:
        return KpOkresy_13_14.Rows;
    case 15:
        return KpOkresy_15.Rows;
    default:
        return KpOkresy_16.Rows;
    }
}

// Builds nested groups: a region stays open until the next region or the end of the table, and
// districts open and close inside it. The caller owns the array but not the texts, which must
// outlive it, as only their pointers are copied.
std::unique_ptr<SelItem[]> KpTerritoryItemsIn(const KpDistrictRow* table, VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    const SelItem* captions =
        d >= 3 && d <= 9 ? DecreeTables::KpTridy_3_9.Rows : DecreeTables::KpTridy_10.Rows;
    const bool shortCaptions = VyhlaskaAtLeast(decree, VYHLASKA_460_2009);
    std::vector<SelItem> out;
    bool regionOpen = false;
    bool firstRegion = true;
    for (const KpDistrictRow* r = table; r->Code != 0; ++r) {
        if (r->Mask == KP_REGION_MASK) {
            // A region has no closing row in the table, so the next one closes it.
            if (regionOpen) out.push_back(Item(SEL_GROUP_END, nullptr));
            out.push_back(Item(SEL_GROUP_BEGIN, r->Caption));
            regionOpen = true;
            // Places standing directly under a region are listed for the first region alone; those
            // of districts are listed for every district.
            if (firstRegion) AddPlaces(out, *r);
            firstRegion = false;
            continue;
        }
        out.push_back(Item(SEL_GROUP_BEGIN, r->Caption));
        AddPlaces(out, *r);
        // Class 6 marks the district's seat and must stay equal to the one KpTerritoryCode
        // returns.
        if (r->Seat) out.push_back(Item(r->Code * 100 + 6, r->Seat));
        for (int k = 0; k <= 5; ++k) {
            // Bit k of the mask offers size class k: mask 0x3E has classes 1 to 5 and no class 0.
            if (!(r->Mask & (1u << k))) continue;
            const char* caption = captions[k].caption;
            if (shortCaptions) {
                // The wording follows which classes exist. Without class 0, class 1 reaches from
                // the bottom; a mask below 8 has nothing above class 2, so that one is open
                // upwards. Mask 0x06 thus reads "do 2 tis. obyvatel" and "nad 2000 obyvatel".
                if (k == 1 && !(r->Mask & 1))
                    caption = "do 2 tis. obyvatel";
                else if (k == 2 && r->Mask < 8)
                    caption = "nad 2000 obyvatel";
                else if (k == 3 && r->Mask < 16)
                    caption = "nad 5000 obyvatel";
                else if (k == 4 && r->Mask < 32)
                    caption = "nad 15000 obyvatel";
            }
            // District row 201 with class 3 gives 20103, the form in which the value tables are
            // searched.
            out.push_back(Item(r->Code * 100 + k, caption));
        }
        out.push_back(Item(SEL_GROUP_END, nullptr));
    }
    if (regionOpen) out.push_back(Item(SEL_GROUP_END, nullptr));
    // One more than collected, for the closing SEL_END item.
    auto items = std::make_unique<SelItem[]>(out.size() + 1);
    for (size_t i = 0; i < out.size(); ++i)
        items[i] = out[i];
    items[out.size()] = Item(SEL_END, nullptr);
    return items;
}

std::unique_ptr<SelItem[]> KpTerritoryItems(VyhlaskaCode decree) {
    return KpTerritoryItemsIn(KpDistrictTable(decree), decree);
}

// Offers the decree's list with one more district in front if the table lacks it. Region 2 and
// district 5 make row code 205, under which the seat gets 20506.
std::unique_ptr<SelItem[]> KpTerritoryItems(VyhlaskaCode decree, uint8_t region, uint8_t district,
                                            const char* districtCaption, const char* seatCaption) {
    const KpDistrictRow* table = KpDistrictTable(decree);
    const uint8_t d = Low(decree);
    const auto code = static_cast<uint16_t>(region * 100 + district);
    std::vector<KpDistrictRow> rows;
    bool held = false;
    for (const KpDistrictRow* r = table; r->Code != 0; ++r) {
        rows.push_back(*r);
        // A region row with the same number doesn't count as the district, since it offers no size
        // classes.
        held = held || (r->Code == code && r->Mask != KP_REGION_MASK);
    }
    // A decree without the choice (an empty table) gets none.
    if (held || rows.empty() || d < 3 || d > 16 || region == 0 || district == 0)
        return KpTerritoryItemsIn(table, decree);
    // The list's captions are pointers: the names of added districts stay for the process.
    static std::deque<std::string> captions;
    // A deque doesn't move its strings when it grows at the end, so pointers handed out earlier
    // stay valid. In a vector, short names could move with their string objects.
    captions.emplace_back(districtCaption ? districtCaption : "");
    const char* group = captions.back().c_str();
    const char* seat = nullptr;
    if (seatCaption) {
        captions.emplace_back(seatCaption);
        seat = captions.back().c_str();
    }
    // First, so that it is not taken into a region's group.
    rows.insert(rows.begin(), {code, group, seat, 0x3F, nullptr, nullptr});
    // The copying loop stopped before the table's closing row, so a new one is needed. The rows
    // themselves may go on return, as the items keep only the caption pointers.
    rows.push_back({0, nullptr, nullptr, 0, nullptr, nullptr});
    return KpTerritoryItemsIn(rows.data(), decree);
}

// Unlike the other selectors this one has no fallback table: an unknown decree gives null, which
// the loops over it test for.
const KpExceptionRow* KpExceptionTable(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
        return KpVyjimky_3.Rows;
    case 4:
        return KpVyjimky_4.Rows;
    case 5:
        return KpVyjimky_5.Rows;
    case 6:
    case 7:
        return KpVyjimky_6_7.Rows;
    case 8:
        return KpVyjimky_8.Rows;
    case 9:
    case 10:
        return KpVyjimky_9_10.Rows;
    case 11:
    case 12:
        return KpVyjimky_11_12.Rows;
    case 13:
        return KpVyjimky_13.Rows;
    case 14:
        return KpVyjimky_14.Rows;
    case 15:
        return KpVyjimky_15.Rows;
    case 16:
        return KpVyjimky_16.Rows;
    default:
        return nullptr;
    }
}

// The remainder by 50 strips both the district and the offset of the places: 20153 gives 3. An
// area without an exception gives 0.
uint32_t KpExceptionClass(uint32_t kodKU, VyhlaskaCode decree) {
    for (const KpExceptionRow* r = KpExceptionTable(decree); r && r->KodKU; ++r)
        if (r->KodKU == kodKU) return r->Code % 50;
    return 0;
}

uint32_t KpTerritoryCode(VyhlaskaCode decree, ILexikon* lexicon) {
    const uint8_t d = Low(decree);
    // Code 0 means no territory, and KpValue answers it with 1.0.
    if (d < 3 || d > 16 || !lexicon) return 0;
    uint32_t ku = 0;
    lexicon->get_KodKU(&ku);
    // An exception listed for the cadastral area goes before the seat and the population, so this
    // loop has to stay first.
    for (const KpExceptionRow* r = KpExceptionTable(decree); r && r->KodKU; ++r)
        if (r->KodKU == ku) return r->Code;
    uint8_t kraj = 0, okres = 0;
    lexicon->get_KodKraje(&kraj);
    lexicon->get_KodOkresu(&okres);
    // Region 2 and district 5 give 20500, the same as row code 205 times 100 in the offered list.
    const uint32_t base = kraj * 10000u + okres * 100u;
    char seat = 0;
    lexicon->get_IsOkres(&seat);
    if (seat) return base + 6;
    uint32_t p = 0;
    lexicon->get_PocetObyvatel(&p);
    static const uint32_t limits[] = {25000, 15000, 5000, 2000, 1000};
    const bool above = d >= 10; // from 640/2004 a limit belongs to the class below it
    // Limits run downwards, so the first one passed gives the highest class. With 2000 inhabitants
    // a decree up to 9 stops at i = 3 and gives class 2, while from 10 on it goes on to 1000 and
    // gives class 1.
    for (uint32_t i = 0; i < 5; ++i)
        if (above ? p > limits[i] : p >= limits[i]) return base + 5 - i;
    return base;
}

const KpRow* KpTable(VyhlaskaCode decree) {
    return ValueTable(decree).Rows;
}

// The maps follow yet another grouping of decrees, and codes without their own case use the map of
// 16.
const KpColumnRow* KpColumnMap(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
    case 4:
        return KpSloupce_3_4.Rows;
    case 5:
    case 6:
    case 7:
        return KpSloupce_5_7.Rows;
    case 8:
        return KpSloupce_8.Rows;
    case 9:
    case 10:
        return KpSloupce_9_10.Rows;
    case 11:
    case 12:
    case 13:
        return KpSloupce_11_13.Rows;
    case 14:
        return KpSloupce_14.Rows;
    case 15:
        return KpSloupce_15.Rows;
    default:
        return KpSloupce_16.Rows;
    }
}

uint16_t KpColumn(VyhlaskaCode decree, uint16_t category, int32_t type) {
    const uint16_t t = static_cast<uint16_t>(type);
    // The first matching row decides, so a row for one type must stand before the row of its
    // category that takes any type. Category 255 closes the map.
    for (const KpColumnRow* r = KpColumnMap(decree); r->Category != 255; ++r) {
        if (r->Category != category || (r->Type != KP_COLUMN_ANY_TYPE && r->Type != t)) continue;
        if (r->Column != KP_COLUMN_DELEGATE) return r->Column;
        // The host categories are looked up again as the plain category with the same type, for
        // example 104 as 0.
        switch (category) {
        case 101:
        case 104:
            return KpColumn(decree, 0, type);
        case 102:
        case 105:
            return KpColumn(decree, 1, type);
        case 103:
        case 106:
            return KpColumn(decree, 2, type);
        default:
            return KP_COL_RODINNE_DOMY; // a host category of its own would never end
        }
    }
    // A pair missing from the map counts as a family house.
    return KP_COL_RODINNE_DOMY;
}

// The tables hold thousandths, so 873 is returned as 0.873. Without a territory, with a column out
// of range or with a code not in the table the result is a neutral 1.0; KpMissingText is what
// makes the last case visible.
double KpValue(uint32_t code, VyhlaskaCode decree, uint8_t column) {
    if (code == 0 || column >= 14) return 1.0;
    const TDecreeTable<KpRow>& table = ValueTable(decree);
    // Objects of one part ask for one territory one after another.
    static uint32_t last = 0;
    // The remembered index is shared by the tables of all decrees. Checking both the count and the
    // code makes a change of table a plain miss, not a wrong row.
    if (last < table.Count && table.Rows[last].Code == code) return table.Rows[last].Kp[column] * 0.001;
    for (uint32_t i = 0; i < table.Count; ++i) {
        if (table.Rows[i].Code != code) continue;
        last = i;
        return table.Rows[i].Kp[column] * 0.001;
    }
    return 1.0;
}

// The territory is stored where the correction is: on the part with "Druh casti" 2, otherwise on
// the appraisal. A missing appraisal or part gives 0.
uint32_t KpTerritoryOfMethod(TVXMethod* method) {
    TVXReview* review = method ? ReviewOf(method) : nullptr;
    if (!review) return 0;
    // The item's name in cp1250, converted once: every Kp of every object asks for it.
    static const TVXString item = "Kód obce"_vx;
    if (review->ReviewData.GetByte("Druh casti") != 2) return review->ReviewData.GetDword(item.c_str());
    const uint32_t index = PartIndex(method);
    TVXPart* part = is_NaN(index) ? nullptr : review->FindPart(index);
    return part ? part->Data.GetDword(item.c_str()) : 0;
}

double KpValueOfMethod(TVXMethod* method, uint8_t column) {
    return KpValue(KpTerritoryOfMethod(method), MethodVyhlaska(method), column);
}

TVXString KpMissingText(TVXMethod* method) {
    const VyhlaskaCode decree = MethodVyhlaska(method);
    // An empty text means there is nothing to report; that covers decrees before 279/1997, bank
    // decrees and a territory not chosen yet.
    if (!method || !VyhlaskaAtLeast(decree, VYHLASKA_279_1997) || VyhlaskaIsBank(decree)) return TVXString();
    const uint32_t code = KpTerritoryOfMethod(method);
    if (code == 0 || is_NaN(code)) return TVXString();
    const TDecreeTable<KpRow>& table = ValueTable(decree);
    for (uint32_t i = 0; i < table.Count; ++i)
        if (table.Rows[i].Code == code) return TVXString();
    return MissingTableText(&table, "koeficientů Kp", decree, nullptr);
}

// Limits a correction in percent to both sides: under decree 8, -22 becomes -15 and 12 stays.
// Decrees without a case leave it as it is, and a value not given counts as 0.
double LimitKorekceKp(VyhlaskaCode decree, double c) {
    if (is_NaN(c)) return 0.0;
    double limit = 0;
    switch (Low(decree)) {
    case 6:
    case 7:
        limit = 10;
        break;
    case 8:
    case 9:
        limit = 15;
        break;
    case 10:
        limit = 20;
        break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        limit = 25;
        break;
    case 16:
        limit = 30;
        break;
    default:
        return c;
    }
    return c < -limit ? -limit : (c > limit ? limit : c);
}

double ApplyKp(TVXMethod* method, uint8_t category, uint8_t type, uint8_t& flag, double& base) {
    flag = 0;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    if (TVXMethod* host = HostOf(method)) {
        const uint16_t kind = HostKind(host);
        // For these hosts ComputeKp finds the category from the host and then calls ApplyKp on the
        // host itself, so the call goes on one level higher.
        if (kind >= 7 && kind <= 12) return ComputeKp(method, base, flag, nullptr);
        if (kind == 22) {
            // Refreshes the host's "KP.UID"; an item's own correction stands in for the object's.
            double ki = 1.0;
            // The returned Kp isn't used here. What matters is the flag, which when set skips the
            // correction below, so the object isn't corrected on top of its item.
            MultiPartKp(host, ki, flag);
        }
    }
    TVXDataObject& in = method->Input;
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006) && in.GetBool("KP.Is prislusenstvi"))
        return ComputeKp(method, base, flag, nullptr);
    double k = KpValueOfMethod(method, static_cast<uint8_t>(KpColumn(decree, category, type)));
    // Base keeps the table value before correction and floor; the return value has both.
    base = k;
    if (VyhlaskaAtLeast(decree, VYHLASKA_338_2001) && !flag) {
        const double s = in.GetBool("KP.Is korekce KP") ? in.GetDouble("KP.Korekce KP") : PartSource(method);
        const double c = LimitKorekceKp(decree, s);
        // A correction within 0.05 percent is taken as none: neither the flag nor "KP.Korekce" is
        // written.
        if (std::fabs(c) > 0.05) {
            k = Corrected(k, c);
            in.SetDouble("KP.Korekce", c);
            flag = 1;
        }
    }
    return MiningFloor(method, k);
}

double ComputeKp(TVXMethod* method, double& base, uint8_t& flag, double* ki) {
    const VyhlaskaCode decree = MethodVyhlaska(method);
    TVXDataObject& in = method->Input;
    TVXMethod* host = HostOf(method);
    if (in.GetBool("KP.No automaticky KP")) {
        // The hand choice goes before the host and the automatic way, so nothing below this block
        // runs for it.
        double k = ManualKp(method, decree, in.GetDword("KP.Map KP"));
        base = k;
        flag = 0;
        if (VyhlaskaAtLeast(decree, VYHLASKA_540_2002)) {
            double s = 0;
            if (in.GetBool("KP.Is korekce KP")) {
                s = in.GetDouble("KP.Korekce KP");
            } else {
                // The method's own correction goes first, then the host's, then the part's. A host
                // that is an accessory lends its correction only if its own Kp is chosen by hand.
                TVXDataObject* h = host ? &host->Input : nullptr;
                const bool hostOwn =
                    h && h->GetBool("KP.Is korekce KP") &&
                    (!h->GetBool("KP.Is prislusenstvi") || h->GetBool("KP.No automaticky KP"));
                s = hostOwn ? h->GetDouble("KP.Korekce KP") : PartSource(method);
            }
            const double c = LimitKorekceKp(decree, s);
            if (std::fabs(c) > 0.05) {
                k = Corrected(k, c);
                in.SetDouble("KP.Korekce", c);
                flag = 1;
            }
        }
        if (ki) *ki = in.GetDouble("KP.Val Ki");
        return MiningFloor(method, k);
    }
    const uint16_t kind = HostKind(host);
    // The host's kind decides the column here, not this method's. In the early range kinds 7, 8
    // and 9 use the categories 101, 102 and 103 with type 0; otherwise they use 0, 1 and 2.
    if (host && ((kind >= 7 && kind <= 12) || kind == 50)) {
        const uint8_t typ = static_cast<uint8_t>(Typ(host->Input));
        const bool early = VyhlaskaInRange(decree, VYHLASKA_173_2000, VYHLASKA_338_2001);
        uint8_t category = 0, type = 0, kiCategory = 0, kiType = 0;
        switch (kind) {
        case 7:
        case 10:
            category = kind == 7 && early ? 101 : 0;
            type = category ? 0 : typ;
            kiType = typ;
            break;
        case 8:
        case 11:
            category = kind == 8 && early ? 102 : 1;
            type = category == 1 ? typ : 0;
            kiCategory = 1;
            kiType = typ;
            break;
        case 9:
        case 12:
            category = kind == 9 && early ? 103 : 2;
            kiCategory = 2;
            break;
        default: // 50
            if (VyhlaskaAtLeast(decree, VYHLASKA_364_2010)) {
                category = 0;
                type = 9;
            } else {
                category = 101;
            }
            kiType = 9;
            break;
        }
        if (ki)
            *ki = VyhlaskaAtLeast(decree, VYHLASKA_3_2008)
                      ? KiValue(decree, host->Input.GetDword("KP.Sel Ki"))
                      : GetKi(method, kiCategory, kiType, 0);
        // It's the host that is passed on, so its correction is used and "KP.Korekce" is written
        // into its record.
        return ApplyKp(host, category, type, flag, base);
    }
    return MiningFloor(method, AutomaticKp(method, base, flag, ki));
}

// Bit k + 1 of the mask stands for column k and bit 0 isn't read: mask 0x0A picks columns 0 and 2.
// The lowest value among those picked wins.
double ManualKp(TVXMethod* method, VyhlaskaCode decree, uint32_t mask) {
    double best = 100.0;
    const uint8_t last = VyhlaskaInRange(decree, VYHLASKA_173_2000, VYHLASKA_460_2009) ? 12 : 11;
    for (uint8_t k = 0; k <= last; ++k) {
        if (!(mask & (1u << (k + 1)))) continue;
        const double v = KpValueOfMethod(method, k);
        if (best >= v) best = v;
    }
    // Still above 10 means that no column was picked; the family house column then stands in.
    if (best > 10.0) best = KpValueOfMethod(method, KP_COL_RODINNE_DOMY);
    return best;
}

double AutomaticKp(TVXMethod* method, double& base, uint8_t& flag, double* ki) {
    TVXReview* review = ReviewOf(method);
    // Without an appraisal, flag, base and ki are left as they were, so the caller has to give
    // them values beforehand.
    if (!review) return 1.0;
    flag = 0;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    // Within one pricing the choice depends only on the decree, the part and whether a Ki is asked
    // for: the candidates' inputs do not change meanwhile.
    TPricingPass* pass = TPricingPass::Of(review);
    // Whether a Ki is asked for belongs in the key because it changes both the ranking and the
    // fallback column below.
    const TKpChoiceKey key{static_cast<uint32_t>(decree),
                           review->ReviewData.GetByte("Druh casti") != 0 ? PartIndex(method) : NaN_Dword,
                           ki != nullptr};
    if (pass) {
        if (auto it = pass->KpChoices.find(key); it != pass->KpChoices.end()) {
            const TKpChoiceFigures& c = it->second;
            if (ki) *ki = c.Ki;
            // The choice is shared but this record is the method's own, so the UID has to be
            // written on a hit too.
            method->Input.SetDword("KP.UID", c.Uid);
            flag = c.Flag;
            if (c.HasBase) base = c.Base;
            return c.Best;
        }
    }
    const bool from338 = VyhlaskaAtLeast(decree, VYHLASKA_338_2001);
    const uint8_t druh = review->ReviewData.GetByte("Druh casti");
    const uint32_t partIndex = PartIndex(method);
    bool hasPart = false;
    const double partSource = PartSource(method, hasPart);
    // The candidate's own correction where its record has one set, else the part's.
    const auto correct = [&](TVXDataObject& in, double& k, uint8_t& f, double& b) {
        // The type is tested first because not every candidate's record need have the item; one
        // without it uses the part's correction.
        const bool own = in.TestData("KP.Is korekce KP") == dtBool && in.GetBool("KP.Is korekce KP");
        if (!own && !hasPart) return;
        const double c = LimitKorekceKp(decree, own ? in.GetDouble("KP.Korekce KP") : partSource);
        // The uncorrected value is kept in b before k is overwritten, so the order of these steps
        // matters.
        if (std::fabs(c) > 0.01) {
            f = 1;
            b = k;
        }
        k = Corrected(k, c);
    };
    // The objects of the part that may give the Kp; a pricing sorts them by part once.
    std::vector<TVXObject*> walked;
    const std::vector<TVXObject*>* candidates = &walked;
    if (pass) {
        // The flag, not an empty map, tells that sorting was done, so an appraisal without
        // buildings isn't walked again. Without division into parts everything lies under
        // NaN_Dword, the same key the lookup below uses.
        if (!pass->KpCandidatesMade) {
            pass->KpCandidatesMade = true;
            EachBuilding(review, [&](TVXObject* o) {
                pass->KpCandidates[druh != 0 ? o->Data.GetDword("Part index") : NaN_Dword].push_back(o);
            });
        }
        // Static, because candidates keeps a pointer to it after this block ends.
        static const std::vector<TVXObject*> none;
        const auto it = pass->KpCandidates.find(druh != 0 ? partIndex : NaN_Dword);
        candidates = it == pass->KpCandidates.end() ? &none : &it->second;
    } else {
        EachBuilding(review, [&](TVXObject* o) {
            if (druh == 0 || o->Data.GetDword("Part index") == partIndex) walked.push_back(o);
        });
    }
    Choice choice;
    bool accessoryPresent = false;
    for (TVXObject* object : *candidates) {
        TVXMethod* d = DecreeMethod(object);
        if (!d) continue;
        const Mapped m = MapCandidate(d, decree, false);
        uint8_t f = 0;
        double b = NaN_Double();
        if (m.take == Take::Accessory) accessoryPresent = true;
        if (m.take == Take::MultiPart) {
            double candidateKi = 1.0;
            double k = MultiPartKp(d, candidateKi, f);
            if (from338 && !f) correct(d->Input, k, f, b);
            // A multi-part building competes by value alone and leaves the rank and the UID of the
            // choice as they were. If none of its items counted, k is 100 and normally loses here.
            if (k < choice.best) {
                choice.best = k;
                choice.ki = candidateKi;
                choice.flag = f;
                if (!is_NaN(b)) choice.base = b;
            }
            continue;
        }
        if (m.take != Take::Column) continue;
        const uint16_t column = KpColumn(decree, m.category, m.type);
        // From 338/2001 without a Ki the ranks don't apply: setting Main before each offer makes
        // Offer take the lowest value from any column. Otherwise garages and family houses are
        // passed over once a first-rank column is held.
        if (from338 && !ki) choice.state = State::Main;
        if (SecondRank(column) && choice.state == State::Main && (ki || !from338)) continue;
        double k = KpValueOfMethod(method, static_cast<uint8_t>(column));
        if (from338) correct(d->Input, k, f, b);
        choice.Offer(k, m.ki, column, f, b, object->Data.GetDword("UID"));
    }
    // Nobody gave a Kp. Even 100 lowered by 25 percent is 75, so the test for more than 10 still
    // recognises it.
    if (choice.best > 10.0) {
        uint8_t column = KP_COL_RODINNE_DOMY;
        const bool from338To640 = VyhlaskaInRange(decree, VYHLASKA_338_2001, VYHLASKA_640_2004);
        // When a Ki is asked for, this column also needs an accessory to have been met; without
        // one the family house column stays.
        if (ki ? from338To640 && accessoryPresent : from338To640) column = KP_COL_INZENYRSKE;
        double k = KpValueOfMethod(method, column);
        if (hasPart) {
            const double c = LimitKorekceKp(decree, partSource);
            if (std::fabs(c) > 0.01) {
                choice.flag = 1;
                choice.base = k;
            }
            k = Corrected(k, c);
        }
        choice.best = k;
        choice.ki = KiValueOfKind(decree, 2, 0, 0);
    }
    if (ki) *ki = choice.ki;
    // When no column was chosen this writes NaN_Dword, which also clears a UID left from an
    // earlier calculation.
    method->Input.SetDword("KP.UID", choice.uid);
    flag = choice.flag;
    // Base is written only when there was a correction, so the caller's value otherwise stays.
    if (!is_NaN(choice.base)) base = choice.base;
    if (pass)
        pass->KpChoices[key] = {choice.best,          choice.ki,  choice.base,
                                !is_NaN(choice.base), choice.uid, choice.flag};
    return choice.best;
}

// Weighs the items of one building by rank and value, writes the winner's UID into the building's
// record, and returns 100 when no item counted. Callers that use the result must test for that.
double MultiPartKp(TVXMethod* method, double& ki, uint8_t& flag) {
    flag = 0;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    Choice choice;
    TVXList* list = method->Input.GetList("Seznam");
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        auto* row = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
        auto* object = row ? dynamic_cast<TVXObject*>(row->GetBasic("Object")) : nullptr;
        TVXMethod* d = object ? DecreeMethod(object) : nullptr;
        if (!d) continue;
        const Mapped m = MapCandidate(d, decree, true);
        if (m.take != Take::Column) continue;
        const uint16_t column = KpColumn(decree, m.category, m.type);
        // Once a first-rank column is held, garages and family houses are out, even with a lower
        // value.
        if (SecondRank(column) && choice.state == State::Main) continue;
        // The territory and decree are those of the building, not of the item.
        double k = KpValueOfMethod(method, static_cast<uint8_t>(column));
        TVXDataObject& in = d->Input;
        if (VyhlaskaAtLeast(decree, VYHLASKA_338_2001) && in.TestData("KP.Is korekce KP") == dtBool &&
            in.GetBool("KP.Is korekce KP")) {
            k = Corrected(k, LimitKorekceKp(decree, in.GetDouble("KP.Korekce KP")));
            flag = 1;
        }
        choice.Offer(k, m.ki, column, 0, NaN_Double(), object->Data.GetDword("UID"));
    }
    method->Input.SetDword("KP.UID", choice.uid);
    ki = choice.ki;
    return choice.best;
}

// The decrees are tested from the newest down, since a later one passes the older tests as well;
// with the order turned round 3/2008 would give 33.
int32_t KpPriloha(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return 39;
    if (VyhlaskaAtLeast(decree, VYHLASKA_540_2002)) return 36;
    return 33;
}

// The same order from the newest applies here, with one more step at 617/2006, where the paragraph
// changes while the annex number stays 36.
TVXString KpParagraf(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return "§ 44 odst. 11"_vx;
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) return "§ 47 odst. 11"_vx;
    if (VyhlaskaAtLeast(decree, VYHLASKA_540_2002)) return "§ 47 odst. 7"_vx;
    return "§ 41a odst. 7"_vx;
}
