/*
 * Holds named item records in six lists, loads and saves them, and builds the offers for one
 * category. Load appends the maker's file as Typ 0 and then the user's file with the Typ stored
 * there; Save writes back only records whose Typ is not 0. StoreVybaveniItem adds texts as Typ 2
 * records, which their Counter ages out, and UpdateVybaveniCounter makes a used one young again.
 * The lists own the records, so a pointer from GetItem lasts only until its record is removed.
 * Callers share one store through a pointer that this code does not own.
 */
#include "EditorVybaveni.h"

#include "Options.h"
#include "ProgramFolders.h"
#include "RecordTables.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXStreamIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kFileVersion = 4;
constexpr const char* kHeader = "Editor vybaveni pro Tamvaronix";
constexpr size_t kMaxText = 125;
const char* const kLoadTitle = "Chyba při načítání souboru:";
const char* const kLoadFailed = "Soubory editoru vybavení se nepodařilo korektně načíst.";

void InitEditorItem(TVXDataObject* r) {
    r->SetByte("Counter", 0);
    // All bits are set, so the record passes the decree test in VybaveniOffers whatever the
    // decree.
    r->SetDword("Vyhlaska", 0xFFFFFFFFu);
    r->SetByte("Typ", 1);
    r->SetByte("Konstrukce", 0);
    for (uint16_t i = 0; i < 26; ++i)
        r->SetByte("Stav.%", 2, i);
}

TVXDataClass* EditorItemClass() {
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

// Kinds 101 to 103 share the lists of 0 to 2, and 9 has the sixth list. ReadFile and WriteFile go
// by list position, so renumbering would put stored records under other kinds.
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

TVXString WithSeparator(TVXString dir) {
    if (dir.IsEmpty() || (dir[dir.Length() - 1] != '/' && dir[dir.Length() - 1] != '\\')) dir += "/";
    return dir;
}

uint8_t Typ(const TVXDataObject* r) {
    return const_cast<TVXDataObject*>(r)->GetByte("Typ");
}

uint8_t Konstrukce(const TVXDataObject* r) {
    return const_cast<TVXDataObject*>(r)->GetByte("Konstrukce");
}

const TVXString& Nazev(const TVXDataObject* r) {
    return const_cast<TVXDataObject*>(r)->GetString("Nazev");
}

uint8_t RaisedCounter(uint8_t counter) {
    // Stops at 255, since wrapping to 0 would turn the oldest record into the newest.
    return counter == 255 ? counter : static_cast<uint8_t>(counter + 1);
}

// The Counter value at which StoreVybaveniItem drops a Typ 2 record; 10 when there are no program
// options.
uint8_t EvCount() {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    return program ? program->GetByte("EV count") : 10;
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
    // Indexes are 16-bit, so a longer list is reported as 65535 and loops over uint16_t cannot
    // wrap.
    return list ? static_cast<uint16_t>(std::min<size_t>(list->size(), 65535)) : 0;
}

void TEditorVybaveni::AddItem(TVXDataObject* record, uint8_t kind) {
    // Ownership passes at once: with an unknown kind the record is deleted here, and the caller
    // must not use it afterwards.
    std::unique_ptr<TVXDataObject> owned(record);
    if (auto* list = List(kind); list && record) list->push_back(std::move(owned));
}

void TEditorVybaveni::RemoveItem(TVXDataObject* record, uint8_t kind) {
    auto* list = List(kind);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == record; });
    if (it != list->end()) list->erase(it);
}

TVXString TEditorVybaveni::MakerPath() const {
    return (MakerFolder.IsEmpty() ? GetExeDir() : WithSeparator(MakerFolder)) + "EVYB_OWN.DAT";
}

TVXString TEditorVybaveni::UserPath() const {
    return WithSeparator(UserFolder.IsEmpty() ? GetUserDataDir() : UserFolder) + "EVYB_USR.DAT";
}

void TEditorVybaveni::ReadFile(TStream& stream, const char* fileName, int typ) {
    const TVXString prefix = "Soubor editoru vybavení "_vx + fileName;
    uint8_t version = 0;
    Read(&stream, version);
    if (version > kFileVersion)
        throw EVXException(prefix + " obsahuje chybná data nebo se jendá o novou verzi"_vx);
    char header[200];
    Read(&stream, header, sizeof header);
    if (std::strcmp(header, kHeader) != 0) throw EVXException(prefix + " obsahuje chybná data"_vx);
    // Files up to version 2 hold four lists; the last two, for kinds 4 and 9, then get nothing
    // from the file.
    const int lists = version > 2 ? 6 : 4;
    for (int l = 0; l < lists; ++l) {
        uint16_t count = 0;
        Read(&stream, count);
        for (uint16_t i = 0; i < count; ++i) {
            auto record = std::make_unique<TVXDataClassObject>(DC_EDITOR_ITEM());
            record->Read(&stream);
            if (typ >= 0) record->SetByte("Typ", static_cast<uint8_t>(typ));
            // Records go in as they are read, so a file that fails halfway leaves its earlier
            // records in the lists.
            lists_[l].push_back(std::move(record));
        }
    }
}

// Nothing is cleared first, so a second call would double the records. A maker's file that fails
// only brings a warning, and the user's file is still read.
void TEditorVybaveni::Load() {
    try {
        TMemoryStream maker;
        maker.LoadFromFile(MakerPath());
        ReadFile(maker, "EVYB_OWN.DAT", 0);
    } catch (...) {
        VXMessageBox(Utf8ToVX(kLoadFailed), Utf8ToVX(kLoadTitle), MB_OK | MB_ICONWARNING);
    }
    const TVXString user = UserPath();
    if (!FileExist(user)) return;
    try {
        TMemoryStream file;
        file.LoadFromFile(user);
        ReadFile(file, "EVYB_USR.DAT", -1);
    } catch (const EVXException&) {
        userFileDamaged_ = true;
        VXMessageBox("Chyba ..."_vx, Utf8ToVX(kLoadTitle), MB_OK | MB_ICONWARNING);
    } catch (...) {
        userFileDamaged_ = true;
        VXMessageBox(Utf8ToVX(kLoadFailed), Utf8ToVX(kLoadTitle), MB_OK | MB_ICONWARNING);
    }
}

void TEditorVybaveni::WriteFile(TStream& stream, bool makers) const {
    Write(&stream, kFileVersion);
    Write(&stream, kHeader);
    for (const auto& list : lists_) {
        // The count is known only after filtering, so a 0 holds its place and is overwritten
        // afterwards. Three records, one of them with Typ 0, are stored as count 2 when makers is
        // false; the position then returns to the end for the next list.
        const int64_t at = stream.GetPosition();
        uint16_t count = 0;
        Write(&stream, count);
        for (const auto& r : list) {
            if ((Typ(r.get()) == 0) != makers || count == 0xFFFF) continue;
            r->Write(&stream);
            ++count;
        }
        const int64_t end = stream.GetPosition();
        stream.SetPosition(at);
        Write(&stream, count);
        stream.SetPosition(end);
    }
}

void TEditorVybaveni::Save() {
    const TVXString path = UserPath();
    TMemoryStream bytes;
    // Everything is written to memory first, so a failure while building the bytes leaves the file
    // on disk untouched.
    WriteFile(bytes, false);
    // A file that could not be read holds what this run never saw: it is kept aside once.
    if (userFileDamaged_ && FileExist(path)) {
        const TVXString kept = TrimExtension(path) + ".ERR";
        RemoveFile(kept);
        RenameFile(path.c_str(), kept.c_str());
        // Throwing here leaves userFileDamaged_ set, so the unread file is not overwritten and the
        // next Save tries the rename again.
        if (FileExist(path)) throw EVXException("Soubor "_vx + path + " nelze přejmenovat."_vx);
    }
    userFileDamaged_ = false;
    SaveBytesReplacing(path, bytes.Memory(), bytes.Bytes().size());
}

TEditorVybaveni* EditorVybaveniStore() {
    return StoreSlot();
}

// The earlier store is not deleted; its owner must set null or another store before destroying it.
void SetEditorVybaveniStore(TEditorVybaveni* store) {
    StoreSlot() = store;
}

uint32_t VybaveniDecreeBit(uint8_t decree) {
    // Decree 3 gives bit value 4; 0 or anything above 13 falls back to the bit of decree 1.
    return decree >= 1 && decree <= 13 ? 1u << (decree - 1) : 1u;
}

std::vector<VybaveniOffer> VybaveniOffers(const TEditorVybaveni* store, uint8_t decree, uint8_t category,
                                          uint8_t konstrukce, uint32_t use) {
    std::vector<VybaveniOffer> out;
    if (!store) return out;
    const uint32_t bit = VybaveniDecreeBit(decree);
    const uint16_t count = store->GetCount(category);
    auto hasOwn = [&](const TVXString& text) {
        for (uint16_t i = 0; i < count; ++i) {
            const TVXDataObject* r = store->GetItem(i, category);
            if (Typ(r) == 1 && Konstrukce(r) == konstrukce && Nazev(r) == text) return true;
        }
        return false;
    };
    for (uint16_t i = 0; i < count; ++i) {
        TVXDataObject* r = store->GetItem(i, category);
        if (Konstrukce(r) != konstrukce || (r->GetDword("Vyhlaska") & bit) == 0) continue;
        // A Typ 1 record with the same name and konstrukce replaces the maker's one, so the name
        // is not offered from both.
        if (Typ(r) == 0 && hasOwn(Nazev(r))) continue;
        uint16_t image = 8;
        if (Typ(r) != 2) {
            const uint8_t stav = r->GetByte("Stav.%", static_cast<uint16_t>(std::min<uint32_t>(use, 25)));
            // The lowest set bit wins: 6 has bits 2 and 4 and gives image 1. None of the four set
            // also gives 1. Typ 2 records skip this and keep 8.
            image = (stav & 1) ? 0 : (stav & 2) ? 1 : (stav & 4) ? 2 : (stav & 8) ? 3 : 1;
        }
        out.push_back({Nazev(r), image});
    }
    return out;
}

void StoreVybaveniItem(TEditorVybaveni* store, const TVXString& text, uint8_t category, uint8_t konstrukce) {
    if (!store || text.IsEmpty() || ListIndex(category) < 0) return;
    TVXString cut = text;
    // The cut text is what gets compared below, because names stored here are already cut and the
    // full text would not match them.
    if (cut.Length() > kMaxText) cut = TVXString(std::string(text.c_str(), kMaxText).c_str());
    for (uint16_t i = 0; i < store->GetCount(category); ++i) {
        const TVXDataObject* r = store->GetItem(i, category);
        if (Konstrukce(r) == konstrukce && Nazev(r) == cut) return;
    }
    // Checked before the record is made, since GetCount could not report one more.
    if (store->GetCount(category) == 0xFFFF) return;
    auto* record = new TVXDataClassObject(DC_EDITOR_ITEM());
    record->SetString("Nazev", cut);
    record->SetByte("Typ", 2);
    record->SetByte("Konstrukce", konstrukce);
    record->SetDword("Datum", GetTimeStamp());
    for (uint16_t i = 0; i < 26; ++i)
        record->SetByte("Stav.%", 0, i);
    record->SetByte("Counter", 0);
    const uint8_t limit = EvCount();
    // Ageing runs before the new record joins, so that one keeps Counter 0. With limit 10 and no
    // use in between, a record goes at the tenth later addition to the same list with the same
    // konstrukce.
    for (uint16_t i = 0; i < store->GetCount(category);) {
        TVXDataObject* r = store->GetItem(i, category);
        if (Typ(r) != 2 || Konstrukce(r) != konstrukce) {
            ++i;
            continue;
        }
        const uint8_t age = RaisedCounter(r->GetByte("Counter"));
        r->SetByte("Counter", age);
        // After a removal i stays, because the next record has moved into its place.
        if (limit <= age)
            store->RemoveItem(r, category);
        else
            ++i;
    }
    store->AddItem(record, category);
}

void UpdateVybaveniCounter(TEditorVybaveni* store, const TVXString& text, uint8_t category,
                           uint8_t konstrukce) {
    if (!store || text.IsEmpty()) return;
    const uint16_t count = store->GetCount(category);
    TVXDataObject* found = nullptr;
    for (uint16_t i = 0; i < count && !found; ++i) {
        TVXDataObject* r = store->GetItem(i, category);
        if (Typ(r) == 2 && Konstrukce(r) == konstrukce && Nazev(r) == text) found = r;
    }
    if (!found) return;
    for (uint16_t i = 0; i < count; ++i) {
        TVXDataObject* r = store->GetItem(i, category);
        if (Typ(r) != 2 || Konstrukce(r) != konstrukce) continue;
        // Nothing is removed here, even at or past the limit; that waits for the next addition in
        // StoreVybaveniItem.
        r->SetByte("Counter", r == found ? 0 : RaisedCounter(r->GetByte("Counter")));
    }
}
