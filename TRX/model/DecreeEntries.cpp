/*
 * Turns a decree code into a catalogue entry through one constant table and one cache. The named
 * getters pass a fixed code to GetVyhlaskaMethod, which returns the cached pointer or has Build
 * make the entry and its variants from the table row. The cache holds bare pointers, so
 * ForgetVyhlaskaMethods must run when the registry is emptied, or the getters would return
 * pointers to deleted entries.
 */
#include "DecreeEntries.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "RecordTables.h"

#include <array>
#include <string>

namespace {

struct TDecreeEntry {
    const char* number;    // as the entry's name writes it
    const char* reference; // decree number / year
    uint8_t land;          // "Pozemky n"
    uint8_t growths;       // "Porosty n"
};

// Row order is the decree code: code 1 reads row 0 and code 13 row 12. The named getters depend on
// it, so a row can't be moved or inserted alone.
constexpr TDecreeEntry kEntries[13] = {
    {"178", "178/1994", 1, 1}, {"295", "295/1995", 1, 1}, {"279", "279/1997", 2, 1},
    {"127", "127/1999", 3, 1}, {"173", "173/2000", 4, 2}, {"338", "338/2001", 4, 2},
    {"325", "325/2002", 4, 2}, {"540", "540/2002", 5, 3}, {"452", "452/2003", 5, 3},
    {"640", "640/2004", 6, 3}, {"617", "617/2006", 7, 3}, {"76", "76/2007", 7, 3},
    {"3", "3/2008", 8, 4},
};

std::array<TVXMMethod*, 13>& Slots() {
    static std::array<TVXMMethod*, 13> slots{};
    return slots;
}

TVXMMethod* Build(uint8_t code) {
    const TDecreeEntry& e = kEntries[code - 1];
    auto* entry = new TVXMMethod(VXKeptText((std::string("Vyhláška ") + e.number).c_str()), 0,
                                 VXKeptText((std::string("Vyhláška č. ") + e.reference + " Sb.").c_str()));
    const struct {
        const char* name;
        uint16_t kind;
    } plain[] = {
        {"Budova", 0},          {"Hala", 1},         {"Ing stavba", 2}, {"Domek", 3},   {"Chata", 4},
        {"Vedlejsi stavba", 5}, {"Garáž", 6},        {"Studna", 13},    {"Uprava", 15}, {"Hrbitov", 16},
        {"Demolice", 17},       {"Jina stavba", 18}, {"Rybnik", 14}};
    for (const auto& v : plain)
        entry->Variants.push_back(CatalogueVariant(v.name, v.kind));
    // Land and growths variants carry their number in the name and the number less one as third
    // argument: code 8 gives "Pozemky 5" with 4 and "Porosty 3" with 2.
    entry->Variants.push_back(
        CatalogueVariant(("Pozemky " + std::to_string(e.land)).c_str(), 19, e.land - 1));
    entry->Variants.push_back(
        CatalogueVariant(("Porosty " + std::to_string(e.growths)).c_str(), 20, e.growths - 1));
    entry->Variants.push_back(CatalogueVariant("Věcná břemena", 104));
    return entry;
}

} // namespace

TVXMMethod* GetVyhlaskaMethod(uint8_t code) {
    // Bit 7 is dropped before the range check, so 129 finds the same entry as 1, while 0 and 128
    // both become 0 and give null.
    code &= 0x7F;
    if (code < 1 || code > 13) return nullptr;
    TVXMMethod*& slot = Slots()[code - 1];
    if (!slot) slot = Build(code);
    return slot;
}

void ForgetVyhlaskaMethods() {
    Slots().fill(nullptr);
}

TVXMMethod* GetVyhlaska178Method() {
    return GetVyhlaskaMethod(1);
}
TVXMMethod* GetVyhlaska295Method() {
    return GetVyhlaskaMethod(2);
}
TVXMMethod* GetVyhlaska279Method() {
    return GetVyhlaskaMethod(3);
}
TVXMMethod* GetVyhlaska127Method() {
    return GetVyhlaskaMethod(4);
}
TVXMMethod* GetVyhlaska173Method() {
    return GetVyhlaskaMethod(5);
}
TVXMMethod* GetVyhlaska338Method() {
    return GetVyhlaskaMethod(6);
}
TVXMMethod* GetVyhlaska325Method() {
    return GetVyhlaskaMethod(7);
}
TVXMMethod* GetVyhlaska540Method() {
    return GetVyhlaskaMethod(8);
}
TVXMMethod* GetVyhlaska452Method() {
    return GetVyhlaskaMethod(9);
}
TVXMMethod* GetVyhlaska640Method() {
    return GetVyhlaskaMethod(10);
}
TVXMMethod* GetVyhlaska617Method() {
    return GetVyhlaskaMethod(11);
}
TVXMMethod* GetVyhlaska76Method() {
    return GetVyhlaskaMethod(12);
}
TVXMMethod* GetVyhlaska003Method() {
    return GetVyhlaskaMethod(13);
}
