#pragma once
// The equipment editor's store: construction descriptions by building kind, which the
// constructions table offers in its description list and to which it adds what the valuer types.
// It lives for the run in memory; one store is made at start-up and reached through
// EditorVybaveniStore.

#include "VXString.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVXDataClass;
class TVXDataObject;

// One description: "Nazev", "Counter", "Vyhlaska" (mask of decrees), "Datum", "Typ",
// "Konstrukce" (from 1), "Stav" (26 kinds by type key) stored; "P", "S", "N", "C" and "Private"
// not stored.
TVXDataClass* DC_EDITOR_ITEM();

class TEditorVybaveni {
public:
    TEditorVybaveni();
    ~TEditorVybaveni();
    TEditorVybaveni(const TEditorVybaveni&) = delete;
    TEditorVybaveni& operator=(const TEditorVybaveni&) = delete;

    // Kinds: 0 (101) buildings, 1 (102) halls, 2 (103) family houses, 3 cottages, 4 garages, 9
    // ancillary buildings; any other kind addresses no list.
    TVXDataObject* GetItem(uint16_t index, uint8_t kind) const;
    uint16_t GetCount(uint8_t kind) const;
    // The list owns the record from then on; a kind without a list frees it.
    void AddItem(TVXDataObject* record, uint8_t kind);
    // Takes the record (by identity) out of the kind's list and frees it.
    void RemoveItem(TVXDataObject* record, uint8_t kind);

private:
    std::vector<std::unique_ptr<TVXDataObject>>* List(uint8_t kind);
    const std::vector<std::unique_ptr<TVXDataObject>>* List(uint8_t kind) const;
    std::vector<std::unique_ptr<TVXDataObject>> lists_[6];
};

// The store of the run; null until start-up sets it (and after shutdown).
TEditorVybaveni* EditorVybaveniStore();
void SetEditorVybaveniStore(TEditorVybaveni* store);

// The decree's bit in an item's "Vyhlaska" mask.
uint32_t VybaveniDecreeBit(uint8_t decree);
// One offer of the description list: its text and its kind for the type key (0 to 3, 8 for the
// user's own items).
struct VybaveniOffer {
    TVXString text;
    uint16_t kind;
};
// The store's descriptions of the category and construction (from 1) under the decree, one per
// text.
std::vector<VybaveniOffer> VybaveniOffers(const TEditorVybaveni* store, uint8_t decree, uint8_t category,
                                          uint8_t konstrukce, uint32_t typeKey);
// Keeps a typed description as the user's own item; nothing when the text is empty or kept.
void StoreVybaveniItem(TEditorVybaveni* store, const TVXString& text, uint8_t category, uint8_t konstrukce);
// Raises the use counter of the item with the text.
void UpdateVybaveniCounter(TEditorVybaveni* store, const TVXString& text, uint8_t category,
                           uint8_t konstrukce);
