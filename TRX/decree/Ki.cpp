/*
 * Turns an object's kind into a classification code and the code into the index Ki. The kind map
 * yields codes for a category, type and sub-type; before decree 3/2008 the first of them is looked
 * up directly in the decree's Ki table. From that decree on they act as class numbers from which
 * KiItems builds the choice list, and the code looked up is the one stored in the method's "KP.Sel
 * Ki". GetKi writes that item when it is not given, so it changes the method's input and should
 * not be taken for a plain read.
 */
#include "Ki.h"

#include "Catalogue.h"
#include "DecreeAnnexTables.h"
#include "DecreeTableFiles.h"
#include "Method.h"
#include "Options.h"
#include "VXDataClass.h"
#include "VXDataObject.h"

#include <map>

namespace {

constexpr uint32_t kGroupBegin = static_cast<uint32_t>(SEL_GROUP_BEGIN);
constexpr uint32_t kGroupEnd = static_cast<uint32_t>(SEL_GROUP_END);
constexpr uint32_t kEnd = static_cast<uint32_t>(SEL_END);

bool IsMarker(uint32_t code) {
    return code == kGroupBegin || code == kGroupEnd || code == kEnd;
}

// Stands in for a decree without a table, so that loops over rows stop at once and need no null
// test.
const KiRow kEmptyTable[] = {{0, kEnd, nullptr, 0}};

uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// Each divisor gets a full pass, so an exact match late in the table beats a coarse one near its
// start. Code 462111137 is sought as itself, then as any row 46211113x, then as any row 462111xxx.
const KiRow* FindRow(const KiRow* table, uint32_t code) {
    for (uint32_t divisor : {1u, 10u, 1000u})
        for (const KiRow* r = table; r->Code != kEnd; ++r)
            if (!IsMarker(r->Code) && r->Code / divisor == code / divisor) return r;
    return nullptr;
}

SelItem Item(uint32_t code, const char* text) {
    return SelItem{static_cast<int32_t>(code), text, nullptr, SEL_NO_IMAGE};
}

// Null for no rows unless an empty table (the end row alone) is wanted.
std::unique_ptr<SelItem[]> ToTable(const std::vector<SelItem>& rows, bool keepEmpty = false) {
    if (rows.empty() && !keepEmpty) return nullptr;
    auto table = std::make_unique<SelItem[]>(rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        table[i] = rows[i];
    table[rows.size()] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

// A caption is never null in a row that a control shows.
const char* Caption(const KiRow* table, uint32_t code) {
    const char* text = KiTextIn(table, code);
    return text ? text : "";
}

// Appends the rows of the class to picked; false when no row carries it.
bool WalkClass(const KiRow* table, uint32_t cls, std::vector<const KiRow*>& picked) {
    bool found = false;
    for (const KiRow* r = table; r->Code != kEnd; ++r) {
        if (r->Code == kGroupEnd) continue;
        const bool match = cls == KI_CODE_NONE || r->ClassNo == cls;
        if (r->Code != kGroupBegin) {
            if (match) {
                picked.push_back(r);
                found = true;
            }
            continue;
        }
        if (!match) continue; // its rows are looked at one by one
        // Set by the header alone, so even a group without rows counts as found and stops
        // KiClassItems from trying a shorter class number.
        found = true;
        int depth = 1;
        for (++r; r->Code != kEnd; ++r) {
            if (r->Code == kGroupBegin)
                ++depth;
            else if (r->Code == kGroupEnd) {
                if (--depth == 0) break;
            } else
                picked.push_back(r);
        }
        // A group left unclosed has run into the end row; the outer loop's step would move past
        // it.
        if (r->Code == kEnd) break;
    }
    return found;
}

// Reads the item by the type it is stored in and keeps the low byte only: a word of 258 comes back
// as 2. Other types, or no item, give NaN_Byte.
uint8_t SmallItem(TVXDataObject& record, const char* name) {
    switch (record.TestData(name)) {
    case dtByte:
        return record.GetByte(name);
    case dtWord:
        return static_cast<uint8_t>(record.GetWord(name));
    case dtDword:
        return static_cast<uint8_t>(record.GetDword(name));
    default:
        return NaN_Byte;
    }
}

// Category, type and sub-type of the kind map for the method's object kind; false for kinds
// without a classification.
bool KindKey(TVXMethod* method, uint8_t& category, uint8_t& type, uint8_t& subType) {
    type = 0;
    subType = 0;
    TVXDataObject& input = method->Input;
    switch (method->Variant->Kind) {
    case 0:
    case 7:
    case 10:
        category = 0;
        type = SmallItem(input, "Typ");
        return true;
    case 1:
    case 8:
    case 11:
        category = 1;
        type = SmallItem(input, "Typ");
        return true;
    case 2:
        category = 5;
        // Both items count from 1 while the map counts from 0. A stored 0 wraps to 255, which then
        // fits only map rows that accept any type or sub-type.
        type = static_cast<uint8_t>(SmallItem(input, "Typ") - 1);
        subType = static_cast<uint8_t>(SmallItem(input, "Objekt") - 1);
        return true;
    case 3:
    case 9:
    case 12:
        category = 2;
        return true;
    case 4:
        category = 3;
        return true;
    case 5:
        category = 9;
        return true;
    case 6:
        category = 4;
        return true;
    case 13:
        category = 10;
        type = SmallItem(input, "Typ");
        return true;
    case 14:
        category = 14;
        return true;
    case 16:
        category = 6;
        return true;
    case 50:
        category = 0;
        type = 9;
        return true;
    default:
        return false; // outdoor works (15) need the groups of the outdoor-works tables
    }
}

} // namespace

namespace {

const TDecreeTable<KiRow>* KiTableObject(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
        return &Ki_3;
    case 4:
        return &Ki_4;
    case 5:
        return &Ki_5;
    case 6:
    case 7:
        return &Ki_6_7;
    case 8:
        return &Ki_8;
    case 9:
        return &Ki_9;
    case 10:
        return &Ki_10;
    case 11:
    case 12:
        return &Ki_11_12;
    case 13:
        return &Ki_13;
    case 14:
        return &Ki_14;
    case 15:
        return &Ki_15;
    case 16:
        return &Ki_16;
    case 17:
        return &Ki_17;
    case 18:
        return &Ki_18;
    case 19:
        return &Ki_19;
    default:
        return nullptr;
    }
}

// Unlike KiTableObject this has a result for every code: decree 1 or 20 has no Ki table but still
// gets the map of 18, which 19 shares.
const TDecreeTable<KiMapRow>& KiMapObject(VyhlaskaCode decree) {
    using namespace DecreeTables;
    switch (Low(decree)) {
    case 3:
        return KiMap_3;
    case 4:
        return KiMap_4;
    case 5:
        return KiMap_5;
    case 6:
    case 7:
        return KiMap_6_7;
    case 8:
        return KiMap_8;
    case 9:
    case 10:
        return KiMap_9_10;
    case 11:
    case 12:
        return KiMap_11_12;
    case 13:
        return KiMap_13;
    case 14:
        return KiMap_14;
    case 15:
        return KiMap_15;
    case 16:
    case 17:
        return KiMap_16_17;
    default:
        return KiMap_18;
    }
}

} // namespace

const KiRow* KiTable(VyhlaskaCode decree) {
    const TDecreeTable<KiRow>* t = KiTableObject(decree);
    return t ? t->Rows : kEmptyTable;
}

const KiMapRow* KiKindMap(VyhlaskaCode decree) {
    return KiMapObject(decree).Rows;
}

const char* KiTextIn(const KiRow* table, uint32_t code) {
    const KiRow* r = FindRow(table, code);
    return r ? r->Text : nullptr;
}

const char* KiText(VyhlaskaCode decree, uint32_t code) {
    return KiTextIn(KiTable(decree), code);
}

// The result is a classification without a list but a count with one, and the list is not cleared
// first. In a map row, 255 as type or sub-type fits any value.
uint32_t KiCodesOfKind(VyhlaskaCode decree, uint8_t category, uint8_t type, uint8_t subType,
                       std::vector<uint32_t>* out) {
    uint32_t count = 0;
    for (const KiMapRow* r = KiKindMap(decree); r->Category != 255; ++r) {
        if (r->Category != category || (r->Type != 255 && r->Type != type) ||
            (r->SubType != 255 && r->SubType != subType))
            continue;
        // The first fitting row decides, so a row for any type placed before a specific one would
        // hide it here.
        if (!out) return r->Classification;
        out->push_back(r->Classification);
        ++count;
    }
    return count;
}

// Ki is stored in thousandths, so 2150 gives 2.15. A row found by its code goes before the class
// rule, which takes the first row of the class.
double KiValueIn(const KiRow* table, uint32_t code, bool classRule) {
    if (code == KI_CODE_NONE) return 1.0;
    if (const KiRow* r = FindRow(table, code)) return r->Ki * 0.001;
    if (!classRule) return 1.0;
    for (const KiRow* r = table; r->Code != kEnd; ++r) {
        if (IsMarker(r->Code) && r->Code != kGroupBegin) continue;
        if (r->ClassNo != code) continue;
        // A matching header holds no value, so this steps through it and any headers nested
        // directly below to the first real row.
        while (r->Code == kGroupBegin)
            ++r;
        // A group without rows has no value of its own.
        return IsMarker(r->Code) ? 1.0 : r->Ki * 0.001;
    }
    return 1.0;
}

double KiValue(VyhlaskaCode decree, uint32_t code) {
    return KiValueIn(KiTable(decree), code, VyhlaskaAtLeast(decree, VYHLASKA_3_2008));
}

double KiValueOfKind(VyhlaskaCode decree, uint8_t category, uint8_t type, uint8_t subType) {
    return KiValue(decree, KiCodesOfKind(decree, category, type, subType));
}

VyhlaskaCode MethodVyhlaska(const TVXMethod* method) {
    return method && method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET;
}

// Unlike GetKi this does not fill in a missing choice: from decree 3/2008, until GetKi has stored
// one, the caller gets the not-given value.
uint32_t KiCodeOfMethod(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType) {
    const VyhlaskaCode decree = MethodVyhlaska(method);
    if (method && VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return method->Input.GetDword("KP.Sel Ki");
    return KiCodesOfKind(decree, category, type, subType);
}

double GetKi(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType) {
    const VyhlaskaCode decree = MethodVyhlaska(method);
    // Without a method the decree is the not-set code, whose table is empty, so Ki comes out as
    // 1.0.
    if (!method || !VyhlaskaAtLeast(decree, VYHLASKA_3_2008))
        return KiValue(decree, KiCodesOfKind(decree, category, type, subType));
    uint32_t code = method->Input.GetDword("KP.Sel Ki");
    if (is_NaN(code)) {
        const auto items = KiItems(method);
        for (const SelItem* r = items.get(); r && r->value != SEL_END; ++r) {
            if (r->value == SEL_GROUP_BEGIN || r->value == SEL_GROUP_END) continue;
            code = static_cast<uint32_t>(r->value);
            // Stored so that KiCodeOfMethod, and with it FormatSkpCode and LookupKi, sees the same
            // classification afterwards.
            method->Input.SetDword("KP.Sel Ki", code);
            break;
        }
    }
    return KiValue(decree, code);
}

// Follows the same path as GetKi but only reports: it picks the first offered classification
// without storing it in the method.
TVXString KiMissingText(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType) {
    const VyhlaskaCode decree = MethodVyhlaska(method);
    if (!method || !VyhlaskaAtLeast(decree, VYHLASKA_279_1997) || VyhlaskaIsBank(decree)) return TVXString();
    const TDecreeTable<KiRow>* table = KiTableObject(decree);
    if (!table) return TVXString();
    std::vector<uint32_t> codes;
    if (KiCodesOfKind(decree, category, type, subType, &codes) == 0)
        return MissingTableText(&KiMapObject(decree), "zatřídění staveb pro koeficient Ki", decree, nullptr);
    uint32_t code = codes.front();
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) {
        code = method->Input.GetDword("KP.Sel Ki");
        if (is_NaN(code) || code == KI_CODE_NONE) {
            // Not chosen yet: the first classification offered is the one the price takes.
            code = KI_CODE_NONE;
            const auto items = KiItems(method);
            for (const SelItem* r = items.get(); r && r->value != SEL_END; ++r)
                if (r->value != SEL_GROUP_BEGIN && r->value != SEL_GROUP_END) {
                    code = static_cast<uint32_t>(r->value);
                    break;
                }
            if (code == KI_CODE_NONE) return MissingTableText(table, "koeficientů Ki", decree, nullptr);
        }
        // A row of that class is enough, because KiValueIn would take its value by the class rule.
        for (const KiRow* r = table->Rows; r->Code != kEnd; ++r)
            if (!IsMarker(r->Code) && r->ClassNo == code) return TVXString();
    } else if (code == KI_CODE_NONE) {
        // KiValueIn gives 1.0 for this code without looking at the table, so no row is lacking.
        return TVXString();
    }
    if (FindRow(table->Rows, code)) return TVXString();
    return MissingTableText(table, "koeficientů Ki", decree, nullptr);
}

// The classification follows the method's own decree, but its value comes from the table used
// outside the decrees. A fixed coefficient in the options overrides it.
double LookupKi(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType) {
    const uint32_t code = KiCodeOfMethod(method, category, type, subType);
    TVXDataObject* count = GetOptions(OPT_COUNT);
    if (count && count->GetBool("Is fixed KI")) return count->GetDouble("Koeficient inflace");
    return KiValue(VYHLASKA_NONE, code);
}

TVXString FormatSkpCode(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType) {
    const uint32_t c = KiCodeOfMethod(method, category, type, subType);
    TVXString text;
    // Not chosen, or a kind the decree gives no classification (code 0, which would print as
    // "0.0.0"): no code to show.
    if (c == KI_CODE_NONE || c == 0) return text;
    const int aa = static_cast<int>((c / 10000000u) & 0xFF);
    const int bb = static_cast<int>(c / 100000u % 100);
    const int cc = static_cast<int>(c / 1000u % 100);
    const int d = static_cast<int>(c / 10u % 100);
    const int e = static_cast<int>(c % 10);
    if (c % 1000 == 0)
        text.PrintF("%d.%d.%d", aa, bb, cc);
    else if (e != 0)
        text.PrintF("%d.%d.%d.%d..%d", aa, bb, cc, d, e);
    else
        text.PrintF("%d.%d.%d.%d", aa, bb, cc, d);
    return text;
}

// Codes below 8, 0 included, give 32; the not-set code counts as 127 and so gives 41.
int32_t KiPriloha(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d >= 19) return 41;
    if (d >= 13) return 38;
    if (d >= 8) return 35;
    return 32;
}

std::unique_ptr<SelItem[]> KiTableItems(const KiRow* table) {
    std::vector<SelItem> rows;
    for (const KiRow* r = table; r->Code != kEnd; ++r)
        rows.push_back(Item(r->Code, r->Text));
    // Keeps an empty table as its end row alone, so KiAllItems has a list to return for a decree
    // without a table.
    return ToTable(rows, true);
}

const SelItem* KiAllItems(VyhlaskaCode decree) {
    // Kept for the program's life: a Kp frame's selection holds the table by pointer.
    static std::map<const KiRow*, std::unique_ptr<SelItem[]>> lists;
    const KiRow* table = KiTable(decree);
    // Keyed by table, not decree, so decrees that share one, such as 6 and 7, share the list, as
    // do all those without a table.
    auto& list = lists[table];
    if (!list) list = KiTableItems(table);
    return list.get();
}

std::unique_ptr<SelItem[]> KiClassItems(const KiRow* table, const std::vector<uint32_t>& classes) {
    if (classes.size() == 1 && classes[0] == KI_CODE_NONE) return KiTableItems(table);
    std::vector<const KiRow*> picked;
    for (uint32_t cls : classes) {
        // Class 1234 is tried as 1234, 123 and 12, then given up. KI_CODE_NONE is no class number
        // and must not be divided.
        while (!WalkClass(table, cls, picked) && cls >= 101 && cls != KI_CODE_NONE)
            cls /= 10;
    }
    std::vector<SelItem> rows;
    // The caption is looked up by code, so rows repeating a code all show the text of the first. A
    // row that fits two of the classes is listed twice.
    for (const KiRow* r : picked)
        rows.push_back(Item(r->Code, Caption(table, r->Code)));
    return ToTable(rows);
}

std::unique_ptr<SelItem[]> KiItems(TVXMethod* method) {
    if (!method || !method->Variant) return nullptr;
    uint8_t category = 0, type = 0, subType = 0;
    if (!KindKey(method, category, type, subType)) return nullptr;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    std::vector<uint32_t> codes;
    KiCodesOfKind(decree, category, type, subType, &codes);
    const KiRow* table = KiTable(decree);
    // From this decree the map's classifications are class numbers to be expanded into table rows;
    // before it they are the codes themselves, offered one by one in map order.
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return KiClassItems(table, codes);
    std::vector<SelItem> rows;
    for (uint32_t code : codes)
        rows.push_back(Item(code, Caption(table, code)));
    return ToTable(rows);
}
