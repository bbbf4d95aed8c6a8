#pragma once
// The equipment editor's store: construction descriptions by building kind, which the
// constructions tables offer in their description lists and to which they add what the valuer
// types. The maker's descriptions come from "EVYB_OWN.DAT" beside the program (never written), the
// valuer's own and the typed ones from "EVYB_USR.DAT" of the user-data folder. One store is made
// at start-up and reached through EditorVybaveniStore.

#include "VXString.h"

#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class TVXDataClass;
class TVXDataObject;

// One description: "Nazev", "Counter", "Vyhlaska" (mask of decrees), "Datum", "Typ" (0 maker's,
// 1 user's, 2 typed), "Konstrukce" (from 1), "Stav" (26 classes by use) stored; "P", "S", "N",
// "C" and "Private" not stored.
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

    // Reads the maker's file, then the user's file (when it exists). Never throws: a file that
    // cannot be read whole ends with one warning box and the store keeps what was read.
    void Load();
    // Writes the user's and the typed descriptions to the user's file (a new file renamed over the
    // old one). A user's file that could not be read is first kept as "EVYB_USR.ERR". Raises
    // EVXException when the file cannot be written; the old file then stays.
    void Save();

    // The folders of the two files; empty: the program folder and the user-data folder.
    TVXString MakerFolder;
    TVXString UserFolder;
    TVXString MakerPath() const;
    TVXString UserPath() const;

    // Reads one file's list blocks into the store; typ < 0 keeps each record's stored "Typ".
    // Raises EVXException (the file's own texts) on a bad version or header.
    void ReadFile(TStream& stream, const char* fileName, int typ);
    // The file's bytes: the maker's records for the maker's file, all others for the user's.
    void WriteFile(TStream& stream, bool makers) const;

private:
    std::vector<std::unique_ptr<TVXDataObject>>* List(uint8_t kind);
    const std::vector<std::unique_ptr<TVXDataObject>>* List(uint8_t kind) const;
    std::vector<std::unique_ptr<TVXDataObject>> lists_[6];
    bool userFileDamaged_ = false;
};

// The store of the run; null until start-up sets it (and after shutdown).
TEditorVybaveni* EditorVybaveniStore();
void SetEditorVybaveniStore(TEditorVybaveni* store);

// The decree's bit in an item's "Vyhlaska" mask: codes 1 to 13 their own, any other bit 0.
uint32_t VybaveniDecreeBit(uint8_t decree);
// One offer of the description list: its text and its image (0 to 3 the class "P", "S", "N",
// "C" at the use, 8 a typed text), which is also its value.
struct VybaveniOffer {
    TVXString text;
    uint16_t kind;
};
// The store's descriptions of the category and construction (from 1) under the decree in list
// order; a maker's one is left out where the valuer has his own of the same text.
std::vector<VybaveniOffer> VybaveniOffers(const TEditorVybaveni* store, uint8_t decree, uint8_t category,
                                          uint8_t konstrukce, uint32_t use);
// Keeps a typed text (its first 125 characters) as a typed description of the construction,
// the oldest typed ones dropping out beyond "EV count"; nothing when the text is empty or known.
void StoreVybaveniItem(TEditorVybaveni* store, const TVXString& text, uint8_t category, uint8_t konstrukce);
// A typed description chosen again becomes the newest of its construction.
void UpdateVybaveniCounter(TEditorVybaveni* store, const TVXString& text, uint8_t category,
                           uint8_t konstrukce);
