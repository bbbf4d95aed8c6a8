/*
 * Keeps construction descriptions in memory, one list per building category, and turns them into
 * the offers of a description list. A lookup maps the category to its list and matches the
 * construction number and the text; offers are also tested against the decree mask. A typed
 * description enters through StoreVybaveniItem, which first searches for the same text, and
 * UpdateVybaveniCounter counts its later uses. The lists own their records, while the slot with
 * the store pointer owns nothing.
 */
#include "EditorVybaveni.h"

#include "RecordTables.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"

#include <algorithm>

namespace {

// Every bit of the decree mask is set, and StoreVybaveniItem leaves it so; the user's own items
// are therefore offered under any decree that has a bit.
void InitEditorItem(TVXDataObject* r) {
    r->SetByte("Counter", 0);
    r->SetDword("Vyhlaska", 0xFFFFFFFFu);
    r->SetByte("Typ", 1);
    r->SetByte("Konstrukce", 0);
    for (uint16_t i = 0; i < 26; ++i)
        r->SetByte("Stav.%", 2, i);
}

TVXDataClass* EditorItemClass() {
    // Built on the first call and shared by all later ones.
    static TVXOwnedDataClass dc("DC_EDITOR_ITEM",
                                TVXRowTable()
                                    .Add("Nazev", dtString)
                                    .Add("Counter", dtByte)
                                    .Add("Vyhlaska", dtDword)
                                    .Add("Datum", dtDword)
                                    .Add("Typ", dtByte)
                                    .Add("Konstrukce", dtByte)
                                    .Array("Stav", dtByte, 26)
                                    .Array("P", dtBool, 26, 0)
                                    .Array("S", dtBool, 26, 0)
                                    .Array("N", dtBool, 26, 0)
                                    .Array("C", dtBool, 26, 0)
                                    .Add("Private", dtBool, DataItemSub(), 0),
                                &InitEditorItem);
    return dc.Get();
}

// The results 0 to 5 index the six vectors of lists_, so a further list needs a larger array too.
// Codes 101 to 103 share the lists of 0 to 2, and -1 makes List return null.
int ListIndex(uint8_t kind) {
    switch (kind) {
    case 0:
    case 101:
        return 0;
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
        return -1;
    }
}

TEditorVybaveni*& StoreSlot() {
    static TEditorVybaveni* store = nullptr;
    return store;
}

bool SameText(const TVXString& a, const TVXString& b) {
    return a == b;
}

// The construction is compared as well as the text, because the same words may stand under several
// constructions. The first match wins.
TVXDataObject* Find(TEditorVybaveni* store, const TVXString& text, uint8_t category, uint8_t konstrukce) {
    for (uint16_t i = 0; i < store->GetCount(category); ++i) {
        TVXDataObject* r = store->GetItem(i, category);
        if (r->GetByte("Konstrukce") == konstrukce && SameText(r->GetString("Nazev"), text)) return r;
    }
    return nullptr;
}

} // namespace

TVXDataClass* DC_EDITOR_ITEM() {
    return EditorItemClass();
}

TEditorVybaveni::TEditorVybaveni() = default;
TEditorVybaveni::~TEditorVybaveni() = default;

std::vector<std::unique_ptr<TVXDataObject>>* TEditorVybaveni::List(uint8_t kind) {
    const int i = ListIndex(kind);
    return i < 0 ? nullptr : &lists_[i];
}

const std::vector<std::unique_ptr<TVXDataObject>>* TEditorVybaveni::List(uint8_t kind) const {
    const int i = ListIndex(kind);
    return i < 0 ? nullptr : &lists_[i];
}

TVXDataObject* TEditorVybaveni::GetItem(uint16_t index, uint8_t kind) const {
    const auto* list = List(kind);
    return list && index < list->size() ? (*list)[index].get() : nullptr;
}

uint16_t TEditorVybaveni::GetCount(uint8_t kind) const {
    const auto* list = List(kind);
    // Capped because a plain cast of 65536 would give 0, and so that the 16-bit loop indexes can
    // reach the count and stop.
    return list ? static_cast<uint16_t>(std::min<size_t>(list->size(), 65535)) : 0;
}

void TEditorVybaveni::AddItem(TVXDataObject* record, uint8_t kind) {
    // Ownership is taken before the checks, so a record for a category without a list is freed on
    // return.
    std::unique_ptr<TVXDataObject> owned(record);
    if (auto* list = List(kind); list && record) list->push_back(std::move(owned));
}

void TEditorVybaveni::RemoveItem(TVXDataObject* record, uint8_t kind) {
    auto* list = List(kind);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == record; });
    // Erasing destroys the record; the caller's pointer must not be used afterwards.
    if (it != list->end()) list->erase(it);
}

TEditorVybaveni* EditorVybaveniStore() {
    return StoreSlot();
}

void SetEditorVybaveniStore(TEditorVybaveni* store) {
    StoreSlot() = store;
}

uint32_t VybaveniDecreeBit(uint8_t decree) {
    // The top bit is dropped first: 0x83 gives code 3 and the mask value 4. Code 0 and codes above
    // 32 give 0, which matches no item.
    const uint8_t code = decree & 0x7F;
    return code >= 1 && code <= 32 ? 1u << (code - 1) : 0u;
}

std::vector<VybaveniOffer> VybaveniOffers(const TEditorVybaveni* store, uint8_t decree, uint8_t category,
                                          uint8_t konstrukce, uint32_t typeKey) {
    std::vector<VybaveniOffer> out;
    if (!store) return out;
    const uint32_t bit = VybaveniDecreeBit(decree);
    for (uint16_t i = 0; i < store->GetCount(category); ++i) {
        TVXDataObject* r = store->GetItem(i, category);
        if (r->GetByte("Konstrukce") != konstrukce || (r->GetDword("Vyhlaska") & bit) == 0) continue;
        const TVXString& text = r->GetString("Nazev");
        // When a text repeats, the earlier record has already set the kind of the offer.
        if (std::any_of(out.begin(), out.end(),
                        [&](const VybaveniOffer& o) { return SameText(o.text, text); }))
            continue;
        uint16_t kind = 8;
        if (!r->GetBool("Private")) {
            // Type keys past the last row read row 25, so 40 gives the same kind as 25.
            kind = r->GetByte("Stav.%", static_cast<uint16_t>(std::min<uint32_t>(typeKey, 25)));
            if (kind > 3) kind = 1;
        }
        out.push_back({text, kind});
    }
    return out;
}

void StoreVybaveniItem(TEditorVybaveni* store, const TVXString& text, uint8_t category, uint8_t konstrukce) {
    if (!store || text.IsEmpty() || store->GetCount(category) == 0xFFFF) return;
    if (Find(store, text, category, konstrukce)) return;
    auto* r = new TVXDataClassObject(DC_EDITOR_ITEM());
    r->SetString("Nazev", text);
    r->SetByte("Konstrukce", konstrukce);
    r->SetDword("Datum", GetTimeStamp());
    r->SetBool("Private", true);
    store->AddItem(r, category);
}

void UpdateVybaveniCounter(TEditorVybaveni* store, const TVXString& text, uint8_t category,
                           uint8_t konstrukce) {
    if (!store) return;
    if (TVXDataObject* r = Find(store, text, category, konstrukce); r && r->GetByte("Counter") < 254)
        r->SetByte("Counter", static_cast<uint8_t>(r->GetByte("Counter") + 1));
}
