#pragma once
// Choice tables of the municipality lexicon's lists (regions, districts, municipalities, areas) for
// the location selections of the cadastre's frames.

#include "ILexikon.h"
#include "LocationTables.h"
#include "VXSelection.h"

#include <cstdint>
#include <vector>

// A (text, code) list of the lexicon as a choice table, captions in the server's texts; withNone
// puts the "Nezařazeno" row first. fill(list) answers the count with a null list, else 0 on success.
template <class Fill> SelItem* LexiconTable(Fill fill, bool withNone) {
    std::vector<TStrCode> list;
    const int32_t n = fill(nullptr);
    if (n >= 1) {
        list.resize(static_cast<size_t>(n));
        if (fill(list.data()) != 0) list.clear();
    }
    if (list.empty()) list.push_back({nullptr, 0});
    if (withNone) return StrCodeToSelectionItems(list.data());
    size_t count = 0;
    while (list[count].Text)
        ++count;
    auto* table = new SelItem[count + 1];
    for (size_t i = 0; i < count; ++i)
        table[i] = SelItem{static_cast<int32_t>(list[i].Kod), list[i].Text, nullptr, SEL_NO_IMAGE};
    table[count] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

// The lexicon's lists as choice tables; a null lexicon gives an empty one. Only the areas may
// begin with "Nezařazeno".
inline SelItem* RegionTable(ILexikon* lex) {
    return LexiconTable([lex](TStrCode* l) { return lex ? lex->GetKraje(l) : 0; }, false);
}
inline SelItem* DistrictTable(ILexikon* lex, uint8_t region) {
    return LexiconTable([lex, region](TStrCode* l) { return lex ? lex->GetOkresy(region, l) : 0; }, false);
}
inline SelItem* MunicipalityTable(ILexikon* lex, uint8_t region, uint8_t district) {
    return LexiconTable(
        [lex, region, district](TStrCode* l) { return lex ? lex->GetObce(region, district, l) : 0; }, false);
}
inline SelItem* AreaTable(ILexikon* lex, uint32_t municipality, bool withNone) {
    return LexiconTable(
        [lex, municipality](TStrCode* l) { return lex ? lex->GetKUForObec(municipality, l) : 0; }, withNone);
}

// The first choosable code of a table; false for an empty one.
inline bool FirstCode(const SelItem* table, uint32_t& code) {
    for (const SelItem* row = table; row && row->value != SEL_END; ++row)
        if (row->value != SEL_GROUP_BEGIN && row->value != SEL_GROUP_END) {
            code = static_cast<uint32_t>(row->value);
            return true;
        }
    return false;
}
