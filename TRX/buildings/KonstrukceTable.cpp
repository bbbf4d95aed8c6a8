/*
 * Maintains the construction table of a building record as two lists: the parts in "Vybaveni" and
 * the wear rows in "Opotrebeni.Items". They are tied together only by the numbers "Konstrukce" and
 * "Index", so an edit on one side has to be repeated on the other. Numbers below the category's
 * count are the decree's standard constructions, filled from its tables; higher ones were added by
 * hand. The code builds and converts the lists, splits and removes entries, and recalculates wear.
 * In amo mode 1 wear rows belong to single parts, otherwise to a whole construction, and the row
 * shares are rescaled when the mode changes.
 */
#include "KonstrukceTable.h"

#include "BuildingRecords.h"
#include "BuildingTables.h"
#include "ConstructionShares.h"
#include "DecreeTableFiles.h"
#include "HouseTables.h"
#include "Rounding.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "Wear.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text is static, so the returned pointer stays valid for as long as the program uses it as an
// item name.
const char* kNazev() {
    static const TVXString s = "Název konstrukce"_vx;
    return s.c_str();
}
const char* kDokoncenost() {
    static const TVXString s = "Dokončenost"_vx;
    return s.c_str();
}
constexpr const char* kItems = "Opotrebeni.Items";
// The position of a mark is also the "Typ" of the matching wear row: S1 is 0 and S5 is 4.
constexpr const char* kMarks[5] = {"S1", "S2", "S3", "S4", "S5"};

TVXList* Parts(TVXDataObject& record) {
    return record.GetList("Vybaveni");
}
TVXList* Rows(TVXDataObject& record) {
    return record.GetList(kItems);
}

TVXDataObject* NewPart(TVXDataObject& record) {
    TVXDataClass* dc = record.GetListClass("Vybaveni");
    return new TVXDataClassObject(dc ? dc : DC_VYBAVENI_ITEM());
}
TVXDataObject* NewRow(TVXDataObject& record) {
    return new TVXDataClassObject(record.GetListClass(kItems));
}
TVXDataObject* CopyOf(TVXDataObject* r) {
    return new TVXDataClassObject(dynamic_cast<TVXDataClassObject*>(r));
}

// The record's list entries, taken out in order (the list keeps nothing).
std::vector<TVXDataObject*> TakeAll(TVXList* list) {
    std::vector<TVXDataObject*> out;
    if (!list) return out;
    // Extracting from the front keeps the order. The caller owns the returned entries; anything
    // that is not a data record is deleted here, as nobody else would hold it.
    while (list->Count() > 0) {
        TVXBasic* b = list->Extract(static_cast<uint16_t>(0));
        if (auto* r = dynamic_cast<TVXDataObject*>(b))
            out.push_back(r);
        else
            delete b;
    }
    return out;
}

// Position 65535 stands for the end of the list.
void Append(TVXList* list, TVXDataObject* r) {
    list->Insert(r, 65535);
}

// Builds the single part, index 0, that a construction starts with. "K4" starts out equal to "ZP",
// and both are NaN when the decree has no share row.
TVXDataObject* StandardPart(TVXDataObject& record, const ElementRow* list, const uint16_t* shares,
                            uint8_t i) {
    TVXDataObject* r = NewPart(record);
    r->SetByte("Konstrukce", i);
    r->SetByte("Index", 0);
    const double share = KonstrukceShare(shares, i);
    r->SetDouble("ZP", share);
    r->SetDouble("K4", share);
    r->SetString(kNazev(), KonstrukceName(list, i));
    return r;
}

// Group rows of the category map, column by column the same construction.
constexpr uint8_t KonstrukceMap[6][31] = {
    {1, 0,  2,  3,  4,  5,  6,  7,  8,  0,  9,  10, 11, 12, 13, 14,
     0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0,  25, 26, 0},
    {1, 0,  2,  3,  4,  5,  6,  7,  8,  0,  9,  10, 11, 12, 13, 14,
     0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0,  25, 0,  0},
    {1,  0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 0, 13, 14,
     15, 16, 17, 18, 19, 22, 21, 20, 23, 24, 0,  25, 26, 0, 0},
    {1, 2,  3,  4, 5,  6,  7,  8,  0, 0,  0, 9,  10, 0, 11, 12,
     0, 13, 14, 0, 15, 18, 17, 16, 0, 21, 0, 19, 22, 0, 20},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 8, 10, 9, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 8, 9, 0, 10, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Chooses the row of KonstrukceMap. Its cells hold construction numbers counted from 1, and 0
// means that the category has no such construction. Categories 0 and 101, and unknown ones, use
// row 0.
int MapGroup(uint8_t category) {
    switch (category) {
    case 1:
    case 102:
        return 1;
    case 2:
    case 103:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 9:
        return 5;
    default:
        return 0;
    }
}

bool IsUnit(uint8_t category) {
    return category >= 101 && category <= 103;
}

bool Given(uint16_t v) {
    return v != NaN_Word;
}

} // namespace

// This count is the border between standard and added constructions: an entry whose "Konstrukce"
// is at or above it was added by hand. Categories 101 to 103 share the counts, lists and shares of
// 0 to 2.
uint8_t KonstrukceCount(uint8_t category) {
    switch (category) {
    case 0:
    case 2:
    case 101:
    case 103:
        return 26;
    case 1:
    case 102:
        return 25;
    case 3:
        return 22;
    case 4:
    case 9:
        return 12;
    default:
        return 0;
    }
}

const ElementRow* KonstrukceList(uint8_t category, VyhlaskaCode decree) {
    switch (category) {
    case 0:
    case 101:
        return BudovaKonstrukce(decree);
    case 1:
    case 102:
        return HalaKonstrukce(decree);
    case 2:
    case 103:
        return DomekKonstrukce(decree);
    case 3:
        return ChataKonstrukce(decree);
    case 4:
        return GarazKonstrukce(decree);
    case 9:
        return VedlejsiKonstrukce(decree);
    default:
        return nullptr;
    }
}

// The result can be null when the category is unknown; callers pass it on to KonstrukceShare,
// which then gives NaN.
const uint16_t* KonstrukcePodily(TVXDataObject& record, uint8_t category, VyhlaskaCode decree) {
    const auto b = [&](const char* item) { return record.GetByte(item); };
    switch (category) {
    case 0:
    case 101:
        return BudovaPodilyRow(decree, static_cast<int32_t>(record.GetDword("Typ")));
    case 1:
    case 102:
        return HalaPodilyRow(decree, static_cast<int32_t>(record.GetDword("Typ")));
    case 2:
    case 103:
        return DomekPodily(decree, b("Podsklepena"), b("Patrovy"));
    case 3:
        return ChataPodily(decree, b("D konstrukce"), b("Podsklepena"), b("Krov"));
    case 4:
        return GarazPodily(decree, b("D konstrukce"), b("Podsklepena"), b("Krov"));
    case 9:
        // Any "Podkrovi" other than 0 counts as roof value 1, whatever "Krov" says.
        return VedlejsiPodily(decree, b("D konstrukce"), record.GetByte("Podkrovi") != 0 ? 1 : b("Krov"),
                              b("Podsklepena"));
    default:
        return nullptr;
    }
}

// An empty text means that the share row was found or that the category has no share table at all.
TVXString KonstrukcePodilyMissing(TVXDataObject& record, uint8_t category, VyhlaskaCode decree) {
    if (KonstrukcePodily(record, category, decree)) return TVXString();
    const TShareTable* table = nullptr;
    const char* object = nullptr;
    switch (category) {
    case 0:
    case 101:
        table = &BudovaPodilyTable(decree);
        object = "budovy";
        break;
    case 1:
    case 102:
        table = &HalaPodilyTable(decree);
        object = "haly";
        break;
    case 2:
    case 103:
        table = &DomekPodilyTable(decree);
        object = "rodinné domy";
        break;
    case 3:
        table = &ChataPodilyTable(decree);
        object = "rekreační chaty a chalupy";
        break;
    case 4:
        table = &GarazPodilyTable(decree);
        object = "garáže";
        break;
    case 9:
        table = &VedlejsiPodilyTable(decree);
        object = "vedlejší stavby";
        break;
    default:
        return TVXString();
    }
    return MissingTableText(table, "objemových podílů konstrukcí", decree, object);
}

// The shown number is one above the index, so index 2 gives "3. " and the name. The number and ".
// " are written even without a name, and RenumberName looks for that separator.
TVXString KonstrukceName(const ElementRow* list, uint8_t i) {
    const char* text = "";
    if (list) {
        // Shorter lists end early; nothing past their end row is read.
        for (uint8_t p = 0; p <= i; ++p) {
            if (list[p].Code == SEL_END) {
                text = nullptr;
                break;
            }
            if (p == i) text = list[p].Name ? list[p].Name : "";
        }
    }
    TVXString name;
    name.PrintF("%d. %s", i + 1, text ? text : "");
    return name;
}

// The tables hold tenths: 82 stands for 8.2. A missing row gives NaN, so that an unknown share is
// not mistaken for 0.
double KonstrukceShare(const uint16_t* row, uint8_t i) {
    return row ? row[i] * 0.1 : NaN_Double();
}

void RebuildKonstrukce(TVXDataObject& record, uint8_t category, VyhlaskaCode decree) {
    const uint8_t built = record.GetByte("Typ stavby");
    // A table that is already filled is not thrown away: it is converted when the category differs
    // and left alone when it is the same. Only a record with no wear rows or no stored category is
    // built afresh.
    if (built != 255 && ListCount(Rows(record)) > 0) {
        if (built != category) ConvertKonstrukce(record, built, category, decree);
        return;
    }
    record.SetByte("Typ stavby", category);
    TVXList* parts = Parts(record);
    TVXList* rows = Rows(record);
    if (!parts || !rows) return;
    parts->Clear(true);
    rows->Clear(true);
    const ElementRow* list = KonstrukceList(category, decree);
    const uint16_t* shares = KonstrukcePodily(record, category, decree);
    const uint8_t count = KonstrukceCount(category);
    for (uint8_t i = 0; i < count; ++i) {
        Append(parts, StandardPart(record, list, shares, i));
        // Each standard part gets its wear row with the same number, and the row's "OP" starts as
        // the part's share.
        TVXDataObject* w = NewRow(record);
        w->SetByte("Konstrukce", i);
        w->SetDouble("OP", KonstrukceShare(shares, i));
        Append(rows, w);
    }
}

// Finds the column in which the new category has number n and returns the old category's number
// there, or 0 if it had none. From category 0 to 2, number 10 comes from 9, and 9 has no source.
// Since 0 marks empty cells, n must start at 1; a number not in the row throws.
uint8_t MapKonstrukce(uint8_t oldCategory, uint8_t newCategory, uint8_t n) {
    const uint8_t* from = KonstrukceMap[MapGroup(oldCategory)];
    const uint8_t* to = KonstrukceMap[MapGroup(newCategory)];
    for (int p = 0; p < 31; ++p)
        if (to[p] == n) return from[p];
    throw EVXException(" chyba při konverzi dat při přepnutí metody"_vx);
}

// Replaces what stands before the first ". ", so "28. Bazén" with n = 27 becomes "27. Bazén". A
// name without that separator simply gets the number put in front.
TVXString RenumberName(const TVXString& name, uint32_t n) {
    const char* s = name.c_str() ? name.c_str() : "";
    const char* dot = std::strstr(s, ". ");
    TVXString out;
    out.PrintF("%u", n);
    if (dot) {
        out += dot;
    } else {
        out += ". ";
        out += s;
    }
    return out;
}

void ConvertKonstrukce(TVXDataObject& record, uint8_t oldCategory, uint8_t newCategory, VyhlaskaCode decree) {
    uint8_t oldCount = 0;
    switch (oldCategory) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 101:
    case 102:
    case 103:
        oldCount = KonstrukceCount(oldCategory);
        break;
    case 4:
    case 9:
        // Under decrees before 338/2001 these two categories are not converted: oldCount stays 0
        // and the function returns before it changes the record.
        if (VyhlaskaAtLeast(decree, VYHLASKA_338_2001)) oldCount = 12;
        break;
    default:
        break;
    }
    TVXList* parts = Parts(record);
    TVXList* rows = Rows(record);
    if (oldCount == 0 || !parts || !rows) return;

    record.SetByte("Typ stavby", newCategory);
    const ElementRow* list = KonstrukceList(newCategory, decree);
    const uint16_t* shares = KonstrukcePodily(record, newCategory, decree);
    const uint8_t newCount = KonstrukceCount(newCategory);
    // Both lists are emptied and the entries held here until each has been moved to the new
    // vectors or deleted.
    std::vector<TVXDataObject*> oldParts = TakeAll(parts);
    std::vector<TVXDataObject*> oldRows = TakeAll(rows);
    std::vector<TVXDataObject*> newParts, newRows;
    for (uint8_t i = 0; i < newCount; ++i) {
        // The map counts from 1 and the record from 0, hence i + 1 here and n - 1 in the
        // comparisons below.
        const uint8_t n = MapKonstrukce(oldCategory, newCategory, static_cast<uint8_t>(i + 1));
        if (n == 0) {
            // The old category had no such construction, so it starts with a standard part and a
            // wear row that has only its number.
            newParts.push_back(StandardPart(record, list, shares, i));
            TVXDataObject* w = NewRow(record);
            w->SetByte("Konstrukce", i);
            newRows.push_back(w);
            continue;
        }
        // A construction may have several wear rows and parts, and all of them move along. Setting
        // the old pointer to null marks the entry as taken: its number has just changed, so it
        // could otherwise match a later construction or be deleted in the cleanup.
        for (TVXDataObject*& w : oldRows)
            if (w && w->GetByte("Konstrukce") == n - 1) {
                w->SetByte("Konstrukce", i);
                newRows.push_back(w);
                w = nullptr;
            }
        const TVXString name = KonstrukceName(list, i);
        const double share = KonstrukceShare(shares, i);
        for (TVXDataObject*& p : oldParts)
            if (p && p->GetByte("Konstrukce") == n - 1) {
                p->SetString(kNazev(), name);
                p->SetByte("Konstrukce", i);
                // The shares come from the new category's table, while the rest of the part, such
                // as its marks and "Podil", is kept.
                p->SetDouble("ZP", share);
                p->SetDouble("K4", share);
                newParts.push_back(p);
                p = nullptr;
            }
    }
    for (TVXDataObject* p : oldParts) {
        if (!p) continue;
        const uint8_t k = p->GetByte("Konstrukce");
        // What is left below the old count is a standard construction with no place in the new
        // category.
        if (k < oldCount) {
            delete p;
            continue;
        }
        // Added constructions keep their distance from the end of the standard ones. Going from 26
        // to 22 constructions, index 27 becomes 23 and the name is renumbered to "24. ".
        const uint8_t nk = static_cast<uint8_t>(k - oldCount + newCount);
        p->SetByte("Konstrukce", nk);
        p->SetString(kNazev(), RenumberName(p->GetString(kNazev()), nk + 1u));
        newParts.push_back(p);
    }
    for (TVXDataObject* w : oldRows) {
        if (!w) continue;
        const uint8_t k = w->GetByte("Konstrukce");
        if (k < oldCount) {
            delete w;
            continue;
        }
        w->SetByte("Konstrukce", static_cast<uint8_t>(k - oldCount + newCount));
        newRows.push_back(w);
    }
    // Inserting into the record's lists ends the temporary ownership; standard constructions come
    // first, added ones after them.
    for (TVXDataObject* p : newParts)
        Append(parts, p);
    for (TVXDataObject* w : newRows)
        Append(rows, w);
}

bool UpdatePodily(TVXDataObject& record, uint8_t category, VyhlaskaCode decree, uint8_t amoMode) {
    const uint8_t count = KonstrukceCount(category);
    if (count == 0) return false;
    // An empty table is built first, so the loop below has parts to update.
    if (ListCount(Parts(record)) == 0) RebuildKonstrukce(record, category, decree);
    const uint16_t* shares = KonstrukcePodily(record, category, decree);
    TVXList* parts = Parts(record);
    for (uint16_t j = 0; j < ListCount(parts); ++j) {
        TVXDataObject* p = ListRecord(parts, j);
        // Added constructions are skipped: they have no place in the decree's share row, and
        // reading it at their number would run past its end.
        if (!p || p->GetByte("Konstrukce") >= count) continue;
        const double share = KonstrukceShare(shares, p->GetByte("Konstrukce"));
        p->SetDouble("ZP", share);
        p->SetDouble("K4", share);
    }
    // In this mode a row's "OP" is the completion of its own part, or 0 when no part has the same
    // two numbers.
    if (amoMode == 1) {
        TVXList* rows = Rows(record);
        for (uint16_t j = 0; j < ListCount(rows); ++j)
            if (TVXDataObject* w = ListRecord(rows, j))
                w->SetDouble("OP", GetDokoncenost(record, w->GetByte("Konstrukce"), w->GetByte("Index")));
    }
    return true;
}

TVXString GetKonstrukceName(TVXDataObject& record, uint8_t k) {
    TVXList* parts = Parts(record);
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j); p && p->GetByte("Konstrukce") == k)
            return p->GetString(kNazev());
    return TVXString();
}

// Gives -1 for anything but the unit categories 101 to 103 and for numbers from 26 up, which also
// keeps the index within the tables. Houses have a table of their own only from 617/2006; earlier
// all three categories share one.
int8_t BytImageIdx(uint8_t category, VyhlaskaCode decree, uint8_t k) {
    static constexpr int8_t kBefore[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6,
                                           6, 6, 7, 7, 7, 7, 7, 6, 6, 6, 7, 6, 6};
    static constexpr int8_t kBuilding[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6,
                                             6, 6, 7, 7, 6, 6, 6, 6, 6, 6, 7, 6, 6};
    static constexpr int8_t kHouse[26] = {7, 7, 7, 7, 7, 7, 6, 7, 7, 6, 7, 6, 6,
                                          6, 6, 6, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6};
    if (!IsUnit(category) || k >= 26) return -1;
    if (!VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) return kBefore[k];
    return category == 103 ? kHouse[k] : kBuilding[k];
}

// Added constructions get 4, the same value that AddKonstrukce stores in "Image idx".
int8_t GetImageIdx(uint8_t category, uint8_t constCount, VyhlaskaCode decree, uint8_t k) {
    return k >= constCount ? 4 : BytImageIdx(category, decree, k);
}

// Returns what scales the shares of the parts not marked S4 up to 100. With parts of 50 and 30 and
// an S4 part of 20 the sum is 80 and the factor 1.25, so the 50 counts as 62.5. If nothing is
// left, the result is 0 instead of a division by zero.
double GetPodilFactor(TVXDataObject& record, uint8_t k) {
    TVXList* parts = Parts(record);
    double s = 0.0;
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j); p && p->GetByte("Konstrukce") == k && !p->GetBool("S4"))
            s += p->GetByte("Podil");
    return s == 0.0 ? 0.0 : 100.0 / s;
}

double GetDokoncenostSum(TVXDataObject& record, uint8_t k) {
    TVXList* parts = Parts(record);
    double s = 0.0;
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j); p && p->GetByte("Konstrukce") == k)
            s += p->GetDouble(kDokoncenost());
    return s;
}

namespace {
TVXDataObject* FindPart(TVXDataObject& record, uint8_t k, uint8_t i) {
    TVXList* parts = Parts(record);
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j);
            p && p->GetByte("Konstrukce") == k && p->GetByte("Index") == i)
            return p;
    return nullptr;
}
} // namespace

double GetDokoncenost(TVXDataObject& record, uint8_t k, uint8_t i) {
    TVXDataObject* p = FindPart(record, k, i);
    return p ? p->GetDouble(kDokoncenost()) : 0.0;
}

uint8_t GetPodil(TVXDataObject& record, uint8_t k, uint8_t i) {
    TVXDataObject* p = FindPart(record, k, i);
    return p ? p->GetByte("Podil") : 0;
}

// A construction without parts counts as fully built, 100 in both results. If it has parts but
// none with this index, the sum is filled and the result is 0.
double GetRozestavenost(TVXDataObject& record, uint8_t k, uint8_t i, double& sum) {
    TVXList* parts = Parts(record);
    bool any = false;
    double result = 0.0;
    sum = 0.0;
    for (uint16_t j = 0; j < ListCount(parts); ++j) {
        TVXDataObject* p = ListRecord(parts, j);
        if (!p || p->GetByte("Konstrukce") != k) continue;
        any = true;
        sum += p->GetDouble("Rozestavenost");
        if (p->GetByte("Index") == i) result = p->GetDouble("Rozestavenost");
    }
    if (!any) {
        sum = 100.0;
        return 100.0;
    }
    return result;
}

// If several marks are set, the last one wins: S1 and S3 give 2. A part without a mark counts as
// kind 1.
uint8_t PartKind(TVXDataObject& part) {
    uint8_t kind = 1;
    for (uint8_t m = 0; m < 5; ++m)
        if (part.GetBool(kMarks[m])) kind = m;
    return kind;
}

// Tests both directions, because either list can have entries the other lacks. ConvertAmoMode
// rescales the shares when this is false and rebuilds the rows when it is true.
bool IsAmoInconsistent(TVXDataObject& record) {
    TVXList* parts = Parts(record);
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows); ++j) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w) continue;
        const uint8_t typ = w->GetByte("Typ");
        // Checked first, since the kind is used below as an index into the five marks.
        if (typ > 4) return true;
        bool marked = false;
        for (uint16_t q = 0; q < ListCount(parts) && !marked; ++q) {
            TVXDataObject* r = ListRecord(parts, q);
            marked = r && r->GetByte("Konstrukce") == w->GetByte("Konstrukce") &&
                     r->GetByte("Index") == w->GetByte("Index") && r->GetBool(kMarks[typ]);
        }
        if (!marked) return true;
    }
    // The other direction: each part needs a wear row with its numbers and with the kind that its
    // marks give.
    for (uint16_t q = 0; q < ListCount(parts); ++q) {
        TVXDataObject* p = ListRecord(parts, q);
        if (!p) continue;
        const uint8_t kind = PartKind(*p);
        bool found = false;
        for (uint16_t j = 0; j < ListCount(rows) && !found; ++j) {
            TVXDataObject* w = ListRecord(rows, j);
            found = w && w->GetByte("Konstrukce") == p->GetByte("Konstrukce") &&
                    w->GetByte("Index") == p->GetByte("Index") && w->GetByte("Typ") == kind;
        }
        if (!found) return true;
    }
    return false;
}

// Numbers the construction one above the highest in use, or 0 in an empty table. The item itself
// goes into the parts list, so the caller must not delete it afterwards. Mark S5 and "Typ" 4 are
// set together so that part and wear row agree.
uint8_t AddKonstrukce(TVXDataObject& record, TVXDataObject* item) {
    TVXList* parts = Parts(record);
    int highest = -1;
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j))
            highest = std::max<int>(highest, p->GetByte("Konstrukce"));
    const auto k = static_cast<uint8_t>(highest + 1);
    TVXString name;
    const TVXString& entered = item->GetString(kNazev());
    name.PrintF("%d. %s", k + 1, entered.c_str() ? entered.c_str() : "");
    item->SetString(kNazev(), name);
    item->SetDouble("K4", item->GetDouble("ZP"));
    item->SetByte("Konstrukce", k);
    item->SetInt8("Image idx", 4);
    item->SetByte("Index", 0);
    for (uint8_t m = 0; m < 4; ++m)
        item->SetBool(kMarks[m], false);
    item->SetBool("S5", true);
    Append(parts, item);
    TVXDataObject* w = NewRow(record);
    w->SetString("Nazev konstrukce", name);
    w->SetByte("Konstrukce", k);
    w->SetByte("Typ", 4);
    w->SetInt8("Image idx", 4);
    w->SetByte("Index", 0);
    w->SetDouble("Opot", 0.0);
    w->SetDouble("OP", item->GetDouble("ZP"));
    Append(Rows(record), w);
    return k;
}

void RemoveKonstrukce(TVXDataObject& record, uint8_t k) {
    for (TVXList* list : {Parts(record), Rows(record)}) {
        if (!list) continue;
        const bool parts = list == Parts(record);
        // The position advances only when nothing was extracted, because the next entry moves into
        // the freed place.
        for (uint16_t j = 0; j < ListCount(list);) {
            TVXDataObject* r = ListRecord(list, j);
            if (!r) {
                ++j;
                continue;
            }
            const uint8_t rk = r->GetByte("Konstrukce");
            if (rk == k) {
                delete list->Extract(j);
                continue;
            }
            // Closes the gap in the numbering. The index drops to rk - 1 and the shown number is
            // one above that, so rk itself: after 26 is removed, index 27 becomes 26 and "28. "
            // becomes "27. ".
            if (rk > k) {
                r->SetByte("Konstrukce", static_cast<uint8_t>(rk - 1));
                // The wear rows of added constructions carry the name too.
                const char* item = parts ? kNazev() : "Nazev konstrukce";
                if (parts || !r->GetString(item).IsEmpty())
                    r->SetString(item, RenumberName(r->GetString(item), rk));
            }
            ++j;
        }
    }
}

// Needed when a part's mark changes: a wear row left with the old kind makes IsAmoInconsistent
// report the table.
void SetAmoTyp(TVXDataObject& record, uint8_t k, uint8_t i, uint8_t kind) {
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows); ++j)
        if (TVXDataObject* w = ListRecord(rows, j);
            w && w->GetByte("Konstrukce") == k && w->GetByte("Index") == i)
            w->SetByte("Typ", kind);
}

// The new row goes in behind the first unbroken run of rows of part i, so rows of one construction
// stay together. It returns false and inserts nothing when the part has no row. "Podil" is not set
// here.
bool InsertAmoPart(TVXDataObject& record, uint8_t k, uint8_t n, uint8_t i, uint8_t kind) {
    TVXList* rows = Rows(record);
    const uint16_t count = ListCount(rows);
    const auto is = [&](uint16_t j) {
        TVXDataObject* w = ListRecord(rows, j);
        return w && w->GetByte("Konstrukce") == k && w->GetByte("Index") == i;
    };
    for (uint16_t j = 0; j < count; ++j) {
        if (!is(j) || (j + 1 < count && is(static_cast<uint16_t>(j + 1)))) continue;
        TVXDataObject* w = NewRow(record);
        w->SetByte("Konstrukce", k);
        w->SetByte("Index", n);
        w->SetByte("Typ", kind);
        w->SetDouble("Opot", 0.0);
        rows->Insert(w, static_cast<uint16_t>(j + 1));
        return true;
    }
    return false;
}

int32_t SplitKonstrukcePart(TVXDataObject& record, uint16_t row, uint8_t amoMode) {
    TVXList* parts = Parts(record);
    TVXDataObject* r = ListRecord(parts, row);
    // Shares are whole numbers, so a part below 2 cannot be divided; the function then returns -1
    // and changes nothing.
    if (!r || r->GetByte("Podil") < 2) return -1;
    const uint8_t k = r->GetByte("Konstrukce");
    uint8_t highest = 0;
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j); p && p->GetByte("Konstrukce") == k)
            highest = std::max(highest, p->GetByte("Index"));
    TVXDataObject* c = CopyOf(r);
    c->SetByte("Index", static_cast<uint8_t>(highest + 1));
    // The copy gets the half rounded down and the original the rest, so the total stays the same:
    // 35 becomes 18 and 17.
    c->SetByte("Podil", static_cast<uint8_t>(r->GetByte("Podil") / 2));
    r->SetByte("Podil", static_cast<uint8_t>(r->GetByte("Podil") - c->GetByte("Podil")));
    const auto at = static_cast<uint16_t>(row + 1);
    parts->Insert(c, at < parts->Count() ? at : 65535);
    // Only S1 to S4 are tested; a part with none of them counts as kind 4.
    uint8_t kind = 4;
    for (uint8_t m = 0; m < 4; ++m)
        if (c->GetBool(kMarks[m])) kind = m;
    if (amoMode == 1) InsertAmoPart(record, k, c->GetByte("Index"), r->GetByte("Index"), kind);
    return at;
}

// A construction has to keep at least one part, so deleting is allowed only while another index of
// the same construction exists.
bool CanDeleteKonstrukcePart(TVXDataObject& record, TVXDataObject& part) {
    TVXList* parts = Parts(record);
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j); p && p != &part &&
                                                     p->GetByte("Konstrukce") == part.GetByte("Konstrukce") &&
                                                     p->GetByte("Index") != part.GetByte("Index"))
            return true;
    return false;
}

// Follows up a part already taken out of the list but not yet freed. If it were still listed and
// came first, it would receive its own share. The first remaining part gets the share, capped at
// 255, and higher indexes move down by one, so after index 1 goes, 2 becomes 1. The result tells
// whether wear rows were removed, which happens only in mode 1.
bool KonstrukcePartDeleted(TVXDataObject& record, TVXDataObject& part, uint8_t amoMode) {
    const uint8_t k = part.GetByte("Konstrukce");
    const uint8_t d = part.GetByte("Podil");
    const uint8_t i = part.GetByte("Index");
    TVXList* parts = Parts(record);
    bool first = true;
    for (uint16_t j = 0; j < ListCount(parts); ++j) {
        TVXDataObject* p = ListRecord(parts, j);
        if (!p || p->GetByte("Konstrukce") != k) continue;
        if (first && d != 0)
            p->SetByte("Podil", static_cast<uint8_t>(std::min(255, p->GetByte("Podil") + d)));
        first = false;
        if (p->GetByte("Index") > i) p->SetByte("Index", static_cast<uint8_t>(p->GetByte("Index") - 1));
    }
    if (amoMode != 1) return false;
    bool removed = false;
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows);) {
        TVXDataObject* w = ListRecord(rows, j);
        if (w && w->GetByte("Konstrukce") == k) {
            if (w->GetByte("Index") == i) {
                delete rows->Extract(j);
                removed = true;
                continue;
            }
            if (w->GetByte("Index") > i) w->SetByte("Index", static_cast<uint8_t>(w->GetByte("Index") - 1));
        }
        ++j;
    }
    return removed;
}

void ResetRozestavenost(TVXDataObject& record) {
    TVXList* parts = Parts(record);
    for (uint16_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = ListRecord(parts, j)) p->SetDouble("Rozestavenost", 100.0);
}

// An unknown category keeps the general range of 10 to 100 set at the start.
void AmoZivotnost(uint8_t category, uint8_t k, int32_t& minimum, int32_t& maximum) {
    minimum = 10;
    maximum = 100;
    switch (category) {
    case 0:
    case 1:
    case 101:
    case 102:
        BudovaZivotnost(k, minimum, maximum);
        break;
    case 2:
    case 103:
        DomekZivotnost(k, minimum, maximum);
        break;
    case 3:
        ChataZivotnost(k, minimum, maximum);
        break;
    case 4:
        GarazZivotnost(k, minimum, maximum);
        break;
    case 9:
        VedlejsiZivotnost(k, minimum, maximum);
        break;
    default:
        break;
    }
}

// Numbers below 100 are padded to four places and others to three: 80 and 100 give "  80 - 100
// let".
TVXString AmoZivotnostText(int32_t minimum, int32_t maximum) {
    TVXString s;
    s.PrintF("%*d - %*d let", minimum < 100 ? 4 : 3, minimum, maximum < 100 ? 4 : 3, maximum);
    return s;
}

void SetAmoCelkZiv(TVXDataObject& record, uint8_t category, int which) {
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows); ++j) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w) continue;
        int32_t lo = 0, hi = 0;
        AmoZivotnost(category, w->GetByte("Konstrukce"), lo, hi);
        // 0 takes the shortest life, 1 the middle in whole years and any other value the longest.
        // A range of 50 to 81 gives 65 for 1.
        int32_t l = which == 0 ? lo : which == 1 ? (lo + hi) / 2 : hi;
        const uint16_t age = w->GetWord("Stari");
        // The total life must not be shorter than the age already reached: at an age of 70, the 65
        // is raised to 70. A missing age is skipped.
        if (Given(age) && age > l) l = age;
        w->SetWord("Celk ziv", static_cast<uint16_t>(std::clamp(l, 0, 65534)));
        double wear = 0.0;
        // The stored wear is replaced only when the recalculation reports success; otherwise the
        // old value stays.
        if (RecalcOpotrebeniItems(w, OM_PRVEK, OZ_CELKOVA_ZIVOTNOST, wear, 0)) w->SetDouble("Opot", wear);
    }
}

// Spaces, including byte 0xA0, are dropped wherever they stand, so "1 20" reads as 120. Empty
// text, leftover characters, negative numbers and values above 65534 are refused, and age is then
// left as it was.
bool ParseAmoStari(const char* text, uint16_t& age) {
    std::string digits;
    for (const char* c = text ? text : ""; *c; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)) && static_cast<unsigned char>(*c) != 0xA0)
            digits += *c;
    if (digits.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(digits.c_str(), &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 65534) return false;
    age = static_cast<uint16_t>(v);
    return true;
}

// Gives all wear rows the same age and recalculates each one, telling the calculation that the age
// is what changed.
void SetAmoStari(TVXDataObject& record, uint16_t age) {
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows); ++j) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w) continue;
        w->SetWord("Stari", age);
        double wear = 0.0;
        if (RecalcOpotrebeniItems(w, OM_PRVEK, OZ_STARI, wear, 0)) w->SetDouble("Opot", wear);
    }
}

namespace {
// A new wear row with the identity, lifetimes and wear of r.
TVXDataObject* SiblingRow(TVXDataObject& record, TVXDataObject& r, bool withOp) {
    // "Podil" is not copied: the caller decides how the share is divided and must set it.
    TVXDataObject* n = NewRow(record);
    for (const char* item : {"Konstrukce", "Index", "Typ"})
        n->SetByte(item, r.GetByte(item));
    n->SetInt8("Image idx", r.GetInt8("Image idx"));
    for (const char* item : {"Stari", "Ziv", "Celk ziv"})
        n->SetWord(item, r.GetWord(item));
    n->SetDouble("Opot", r.GetDouble("Opot"));
    n->SetDouble("OP", withOp ? r.GetDouble("OP") : NaN_Double());
    return n;
}
} // namespace

int32_t SplitAmoRow(TVXDataObject& record, uint16_t row) {
    TVXList* rows = Rows(record);
    TVXDataObject* r = ListRecord(rows, row);
    // Written as a negated comparison so that a NaN share is refused as well as one below 0.1.
    if (!r || !(r->GetDouble("Podil") >= 0.1)) return -1;
    TVXDataObject* n = SiblingRow(record, *r, true);
    const double old = r->GetDouble("Podil");
    n->SetDouble("Podil", old * 0.5);
    // The original gets the difference instead of a second half, which keeps the sum equal to the
    // old share.
    r->SetDouble("Podil", old - n->GetDouble("Podil"));
    // Behind the last row there is no position to insert at, so there the new row takes the
    // original's place and pushes it down. The returned position is that of the new row in both
    // cases.
    const bool last = row + 1 >= ListCount(rows);
    const auto at = static_cast<uint16_t>(last ? row : row + 1);
    rows->Insert(n, at);
    return at;
}

// Null means the row may be deleted. In mode 1 another row of the same part must remain, otherwise
// any other row of the construction is enough; the count same includes the row itself, hence the
// 2.
const char* AmoDeleteRefusal(TVXDataObject& record, TVXDataObject& row, uint8_t amoMode) {
    TVXList* rows = Rows(record);
    const uint8_t k = row.GetByte("Konstrukce");
    int same = 0, other = 0;
    for (uint16_t j = 0; j < ListCount(rows); ++j) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w || w->GetByte("Konstrukce") != k) continue;
        ++same;
        if (w != &row && w->GetByte("Index") == row.GetByte("Index")) ++other;
    }
    if (amoMode == 1) return other > 0 ? nullptr : "Poslední položku dané konstrukce a typu nelze odstranit.";
    return same >= 2 ? nullptr : "Poslední položku dané konstrukce nelze odstranit.";
}

// Passes the share of a removed row to the first remaining row of the same part in mode 1, or of
// the same construction otherwise, and returns its position or -1. The removed row must be out of
// the list by then, or it could be chosen itself.
int32_t AmoRowDeleted(TVXDataObject& record, TVXDataObject& row, uint8_t amoMode) {
    TVXList* rows = Rows(record);
    for (uint16_t j = 0; j < ListCount(rows); ++j) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w || w->GetByte("Konstrukce") != row.GetByte("Konstrukce")) continue;
        if (amoMode == 1 && w->GetByte("Index") != row.GetByte("Index")) continue;
        w->SetDouble("Podil", w->GetDouble("Podil") + row.GetDouble("Podil"));
        return j;
    }
    return -1;
}

void ConvertAmoMode(TVXDataObject& record, uint8_t from, uint8_t to) {
    if (from == to) return;
    TVXList* rows = Rows(record);
    TVXList* parts = Parts(record);
    if (!rows) return;
    if (to == 1) {
        if (!IsAmoInconsistent(record)) {
            for (uint16_t j = 0; j < ListCount(rows); ++j) {
                TVXDataObject* w = ListRecord(rows, j);
                if (!w) continue;
                const double f = GetPodilFactor(record, w->GetByte("Konstrukce"));
                const double p = GetPodil(record, w->GetByte("Konstrukce"), w->GetByte("Index"));
                // Reverses the scaling done for the other direction. With a factor of 1.25 and a
                // part of 50, a row share of 25 becomes 25 * 100 / 1.25 / 50 = 40. A zero factor
                // or part gives 0 instead of a division by zero.
                w->SetDouble("Podil", f == 0.0 || p == 0.0 ? 0.0 : (w->GetDouble("Podil") * 100.0 / f) / p);
            }
            return;
        }
        // Rows and parts do not match, so the rows are made anew: each part receives copies of all
        // old rows of its construction, with its own index and kind. The shares are copied
        // unchanged.
        std::vector<TVXDataObject*> old = TakeAll(rows);
        std::vector<TVXDataObject*> rebuilt;
        for (uint16_t q = 0; q < ListCount(parts); ++q) {
            TVXDataObject* p = ListRecord(parts, q);
            if (!p) continue;
            uint8_t kind = 1;
            for (uint8_t m = 0; m < 4; ++m)
                if (p->GetBool(kMarks[m])) kind = m;
            for (TVXDataObject* w : old)
                if (w->GetByte("Konstrukce") == p->GetByte("Konstrukce")) {
                    TVXDataObject* c = CopyOf(w);
                    c->SetByte("Index", p->GetByte("Index"));
                    c->SetByte("Typ", kind);
                    rebuilt.push_back(c);
                }
        }
        // Rows whose construction has no part at all are kept as kind 4, so their wear data is not
        // lost.
        for (TVXDataObject* w : old) {
            bool hasPart = false;
            for (uint16_t q = 0; q < ListCount(parts) && !hasPart; ++q) {
                TVXDataObject* p = ListRecord(parts, q);
                hasPart = p && p->GetByte("Konstrukce") == w->GetByte("Konstrukce");
            }
            if (hasPart) continue;
            TVXDataObject* c = CopyOf(w);
            c->SetByte("Typ", 4);
            rebuilt.push_back(c);
        }
        // Deleted only now, because both loops above copy from these rows.
        for (TVXDataObject* w : old)
            delete w;
        for (TVXDataObject* w : rebuilt)
            Append(rows, w);
        return;
    }
    // To share mode 2: rows of kinds above 2 or of constructions not built go, unless they are the
    // last row of their construction.
    for (uint16_t j = 0; j < ListCount(rows);) {
        TVXDataObject* w = ListRecord(rows, j);
        if (!w) {
            ++j;
            continue;
        }
        const uint8_t k = w->GetByte("Konstrukce");
        // A completion sum below 0.005 counts as not built, which leaves room for rounding in the
        // stored values.
        if (w->GetByte("Typ") > 2 || GetDokoncenostSum(record, k) < 0.005) {
            int same = 0;
            // Counted afresh for each candidate, since earlier deletions in this loop may have
            // made it the last row.
            for (uint16_t q = 0; q < ListCount(rows); ++q)
                if (TVXDataObject* o = ListRecord(rows, q); o && o->GetByte("Konstrukce") == k) ++same;
            if (same > 1) {
                delete rows->Extract(j);
                continue;
            }
        }
        ++j;
    }
    for (uint16_t q = 0; q < ListCount(parts); ++q) {
        TVXDataObject* p = ListRecord(parts, q);
        if (!p) continue;
        // Turns a share within a part into a share within the construction. A part of 50 with a
        // factor of 1.25 gives 0.625, so a row share of 40 becomes 25.
        const double f = 0.01 * p->GetByte("Podil") * GetPodilFactor(record, p->GetByte("Konstrukce"));
        for (uint16_t j = 0; j < ListCount(rows); ++j)
            if (TVXDataObject* w = ListRecord(rows, j);
                w && w->GetByte("Konstrukce") == p->GetByte("Konstrukce") &&
                w->GetByte("Index") == p->GetByte("Index"))
                w->SetDouble("Podil", w->GetDouble("Podil") * f);
    }
}

namespace {
// The enclosed volume ("OP" rows) or the above-ground built-up area ("Podlazi" rows) of the
// section: 255 the main building, j the extension j of "Pristavba".
double SectionValue(TVXDataObject& record, bool byArea, uint8_t section) {
    TVXList* list = record.GetList(byArea ? "Podlazi" : "OP");
    double sum = 0.0;
    for (uint16_t j = 0; j < ListCount(list); ++j) {
        TVXDataObject* r = ListRecord(list, j);
        if (!r || r->GetByte("Pristavba") != section) continue;
        // In the area variant only storeys with "Typ" 0 count.
        if (byArea && r->GetByte("Typ") != 0) continue;
        sum += ValueOr0(r->GetExpression(byArea ? "Plocha" : "OP").Evaluate());
    }
    return sum;
}
} // namespace

// Divides one row's share over the main building and its extensions in proportion to volume or
// area. Share 100 with sizes 500, 300 and 200 becomes 50, 30 and 20. The original row keeps the
// main building's part and one new row per extension follows it in order. Nothing is changed when
// false is returned.
bool SplitAmoBySections(TVXDataObject& record, uint16_t row, bool byArea) {
    TVXList* rows = Rows(record);
    TVXDataObject* r = ListRecord(rows, row);
    if (!r) return false;
    const double p = r->GetDouble("Podil");
    if (!(p >= 0.1)) return false;
    // At most 255 extensions are taken, because their number must fit a byte in which 255 already
    // means the main building.
    const uint16_t m = std::min<uint16_t>(ListCount(record.GetList("Pristavba")), 255);
    std::vector<double> q;
    q.push_back(SectionValue(record, byArea, 255));
    for (uint16_t j = 0; j < m; ++j)
        q.push_back(SectionValue(record, byArea, static_cast<uint8_t>(j)));
    double t = 0.0;
    for (double v : q)
        t += v;
    // With no sizes entered there is nothing to divide by; this is tested before the first write.
    if (!(std::fabs(t) >= 1e-9)) return false;
    r->SetDouble("Podil", RoundToCents(p * q[0] / t));
    double rest = p - r->GetDouble("Podil");
    for (uint16_t j = 1; j <= m; ++j) {
        // The last extension takes what is left, so rounding cannot change the total: 100 over
        // three equal sections gives 33.33, 33.33 and 33.34.
        const double s = j == m ? rest : RoundToCents(p * q[j] / t);
        rest -= s;
        TVXDataObject* n = SiblingRow(record, *r, false);
        n->SetDouble("Podil", s);
        const auto at = static_cast<uint16_t>(row + j);
        rows->Insert(n, at < rows->Count() ? at : 65535);
    }
    return true;
}
