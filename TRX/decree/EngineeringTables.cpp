/*
 * Resolves a decree code to constant tables of outdoor works and engineering structures, and reads
 * rows, texts, choice lists and prices out of them. The decree is cut to its low 7 bits, a table
 * is picked, a row is found by walking to an end row, and a field or a matrix cell is returned.
 * The engineering look-ups by decree pass through IngTable, where a process-wide override pointer
 * replaces the decree's own table while it is set. The variants ending in In take the table
 * directly and so bypass the override.
 */
#include "EngineeringTables.h"

#include "DecreeAnnexTables.h"
#include "DecreeTableFiles.h"

#include <cstring>
#include <string>
#include <vector>

using namespace DecreeTables;

namespace {

// These three values share the Code column with real item codes. Converted to int32_t in
// UpravaItems they turn negative, 0xFFFF0000 becoming -65536.
constexpr uint32_t kGroupBegin = 0xFFFF0000u;
constexpr uint32_t kGroupEnd = 0xFFFF0001u;
// Walks over an item table stop on this code alone, with no row count to fall back on, so a table
// has to end with it.
constexpr uint32_t kEnd = 0xFFFF0002u;

// Drops the top bit, so 0x83 and 0x03 both select decree 3.
uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

bool IsMarker(uint32_t code) {
    return code == kGroupBegin || code == kGroupEnd;
}

// The name at index in a list of NUL-ended names; null past its end.
const char* NameAt(const char* names, uint32_t count, uint32_t index) {
    // The list carries no end mark of its own, so count is what keeps the walk inside it. In
    // "a\0bc\0" index 1 skips two bytes and lands on "bc".
    if (!names || index >= count) return nullptr;
    for (uint32_t i = 0; i < index; ++i)
        names += std::strlen(names) + 1;
    return names;
}

// Position of the code in the choice list; 0 when absent.
uint32_t Position(const uint16_t* codes, uint32_t count, int32_t code) {
    // A missing code and the first code both give 0, which is how an unknown choice comes to be
    // priced as the first one. The uint16_t codes are widened for the comparison, so a negative
    // code matches nothing.
    for (uint32_t i = 0; i < count; ++i)
        if (codes[i] == code) return i;
    return 0;
}

// Unlike Position, an unknown code gives null here and not the first choice, so a name is not
// shown for a code the kind lacks.
const char* ChoiceName(const uint16_t* codes, uint32_t count, const char* names, int32_t code) {
    for (uint32_t i = 0; i < count; ++i)
        if (codes[i] == code) return NameAt(names, count, i);
    return nullptr;
}

// Prices lie row by row, Count2 to a row: with Count2 = 3, row 2, column 1 is cell 7. A cell past
// PriceCount reads as 0, the same value as an unpriced combination, so a short matrix is allowed.
uint32_t MatrixAt(const IngKindRow& k, uint32_t row, uint32_t column) {
    if (!k.Prices || row >= k.Count1 || column >= k.Count2) return 0;
    const size_t at = size_t(row) * k.Count2 + column;
    return at < k.PriceCount ? k.Prices[at] : 0;
}

} // namespace

// Decree 0 and those above 13 have no table and give null, which the callers here have to expect.
const UpravaRow* UpravaTable(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1 || d == 2) return Upravy_1_2.Rows;
    if (d == 3) return Upravy_3.Rows;
    if (d >= 4 && d <= 7) return Upravy_4_7.Rows;
    if (d >= 8 && d <= 10) return Upravy_8_10.Rows;
    if (d >= 11 && d <= 13) return Upravy_11_13.Rows;
    return nullptr;
}

// Section marks are refused first because rows with those codes are in the table and would
// otherwise match as items. With duplicate codes the first row wins.
const UpravaRow* FindUprava(const UpravaRow* table, uint32_t code) {
    if (!table || IsMarker(code) || code == kEnd) return nullptr;
    for (const UpravaRow* r = table; r->Code != kEnd; ++r)
        if (r->Code == code) return r;
    return nullptr;
}

// Marks are copied along with the items, since the loop stops at the end row alone and does not
// ask IsMarker.
TSelItems UpravaItems(VyhlaskaCode decree) {
    const UpravaRow* table = UpravaTable(decree);
    if (!table) return TSelItems();
    std::vector<SelItem> rows;
    for (const UpravaRow* r = table; r->Code != kEnd; ++r)
        rows.push_back(SelItem{static_cast<int32_t>(r->Code), r->Text, nullptr, SEL_NO_IMAGE});
    return TSelItems(rows);
}

double UpravaCena(VyhlaskaCode decree, uint32_t code) {
    const UpravaRow* r = FindUprava(UpravaTable(decree), code);
    return r ? static_cast<double>(r->Price) : 0.0;
}

// FindUprava gives null both for a missing table and for a missing code, so the table is checked
// separately: the first case must leave from and to alone, the second must write the defaults.
void UpravaZivotnost(VyhlaskaCode decree, uint32_t code, int32_t& from, int32_t& to) {
    const UpravaRow* table = UpravaTable(decree);
    if (!table) return;
    const UpravaRow* r = FindUprava(table, code);
    from = r ? r->LifeFrom : 0;
    to = r ? r->LifeTo : 100;
}

uint8_t UpravaJednotka(VyhlaskaCode decree, uint32_t code) {
    const UpravaRow* r = FindUprava(UpravaTable(decree), code);
    return r ? r->Unit : 0;
}

uint8_t UpravaSkupina(VyhlaskaCode decree, uint32_t code) {
    const UpravaRow* r = FindUprava(UpravaTable(decree), code);
    return r ? r->Group : 0;
}

const SelItem* IngRoleItems() {
    return IngRole.Rows;
}

namespace {
// Shared by all callers and not owned: the table given must stay alive until another pointer or
// null replaces it.
const IngKindRow* g_ingOverride = nullptr;
} // namespace

void SetIngTableOverride(const IngKindRow* table) {
    g_ingOverride = table;
}

namespace {
// Gives the table object and not its rows, because IngPriceMissingText hands the whole object on.
// It ignores the override, and decrees without a case, 0 included, share the default table.
const TDecreeTable<IngKindRow>& IngKinds(VyhlaskaCode decree) {
    switch (Low(decree)) {
    case 1:
        return Ing_1;
    case 2:
        return Ing_2;
    case 3:
        return Ing_3;
    case 4:
        return Ing_4;
    case 5:
        return Ing_5;
    case 6:
    case 7:
        return Ing_6_7;
    case 8:
        return Ing_8;
    case 9:
    case 10:
    case 11:
    case 12:
        return Ing_9_12;
    default:
        return Ing_ostatni;
    }
}
} // namespace

const IngKindRow* IngTable(VyhlaskaCode decree) {
    if (g_ingOverride) return g_ingOverride;
    return IngKinds(decree).Rows;
}

// An override silences the message, as the text is about the decree's own table. Comparing with
// 0.0 is exact because the price starts as an integer cell. An unknown kind or a zero price leaves
// the answer to MissingTableText.
TVXString IngPriceMissingText(VyhlaskaCode decree, uint8_t kind, int32_t volba1, int32_t volba2) {
    if (g_ingOverride) return TVXString();
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    if (k && k->Count1 > 0 && IngCena(decree, kind, volba1, volba2) != 0.0) return TVXString();
    return MissingTableText(&IngKinds(decree), "cen inženýrských staveb", decree, nullptr);
}

// Kind 0 is the code of the end row, so it can't name a kind and is refused before the walk.
const IngKindRow* FindIngKind(const IngKindRow* table, uint8_t kind) {
    if (!table || kind == 0) return nullptr;
    for (const IngKindRow* r = table; r->Code != 0; ++r)
        if (r->Code == kind) return r;
    return nullptr;
}

TSelItems IngItems(VyhlaskaCode decree) {
    std::vector<SelItem> rows;
    for (const IngKindRow* r = IngTable(decree); r->Code != 0; ++r)
        rows.push_back(SelItem{r->Code, r->Name, nullptr, SEL_NO_IMAGE});
    return TSelItems(rows);
}

const char* IngNazev(VyhlaskaCode decree, uint8_t kind) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? k->Name : nullptr;
}

const char* IngJednotka(VyhlaskaCode decree, uint8_t kind) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? k->Unit : nullptr;
}

TVXString IngJednotkaText(VyhlaskaCode decree, uint8_t kind, bool plain) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    if (!k || !k->UnitText) return TVXString();
    std::string text = k->UnitText;
    if (plain) {
        // The break limits the change to one mark. For "m{\super 3}" the search for 2 fails, then
        // the ten characters of the 3 mark are replaced by "3", giving "m3".
        for (const char* digit : {"2", "3"}) {
            const std::string mark = std::string("{\\super ") + digit + "}";
            const size_t at = text.find(mark);
            if (at != std::string::npos) {
                text.replace(at, mark.size(), digit);
                break;
            }
        }
    }
    return TVXString(text.c_str());
}

const char* IngPopisek1(VyhlaskaCode decree, uint8_t kind) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? k->Label1 : nullptr;
}

const char* IngPopisek2(VyhlaskaCode decree, uint8_t kind) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? k->Label2 : nullptr;
}

// Lists each first choice whether or not it has a price; the filtering by price happens in
// IngVolby2In.
TSelItems IngVolby1(VyhlaskaCode decree, uint8_t kind) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    if (!k) return TSelItems();
    std::vector<SelItem> rows;
    for (uint32_t i = 0; i < k->Count1; ++i)
        rows.push_back(SelItem{k->Codes1[i], NameAt(k->Names1, k->Count1, i), nullptr, SEL_NO_IMAGE});
    return TSelItems(rows);
}

TSelItems IngVolby2In(const IngKindRow* table, uint8_t kind, int32_t volba1) {
    const IngKindRow* k = FindIngKind(table, kind);
    std::vector<SelItem> rows;
    if (k) {
        // An unknown first choice falls back to row 0, as in IngCenaIn, so the list offered and
        // the price looked up refer to the same matrix row.
        const uint32_t i = Position(k->Codes1, k->Count1, volba1);
        for (uint32_t j = 0; j < k->Count2; ++j)
            if (MatrixAt(*k, i, j) != 0)
                rows.push_back(SelItem{k->Codes2[j], NameAt(k->Names2, k->Count2, j), nullptr, SEL_NO_IMAGE});
    }
    return TSelItems(rows);
}

TSelItems IngVolby2(VyhlaskaCode decree, uint8_t kind, int32_t volba1) {
    return IngVolby2In(IngTable(decree), kind, volba1);
}

const char* IngVolba1Nazev(VyhlaskaCode decree, uint8_t kind, int32_t code) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? ChoiceName(k->Codes1, k->Count1, k->Names1, code) : nullptr;
}

const char* IngVolba2Nazev(VyhlaskaCode decree, uint8_t kind, int32_t code) {
    const IngKindRow* k = FindIngKind(IngTable(decree), kind);
    return k ? ChoiceName(k->Codes2, k->Count2, k->Names2, code) : nullptr;
}

// Each unknown choice falls back separately: an unknown volba1 with the third volba2 reads row 0,
// column 2. The result is 0 when that cell is unpriced, so 0 doesn't prove the kind is absent.
double IngCenaIn(const IngKindRow* table, uint8_t kind, int32_t volba1, int32_t volba2) {
    const IngKindRow* k = FindIngKind(table, kind);
    if (!k) return 0.0;
    return MatrixAt(*k, Position(k->Codes1, k->Count1, volba1), Position(k->Codes2, k->Count2, volba2));
}

double IngCena(VyhlaskaCode decree, uint8_t kind, int32_t volba1, int32_t volba2) {
    return IngCenaIn(IngTable(decree), kind, volba1, volba2);
}
