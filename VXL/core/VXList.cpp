/*
 * Keeps a list of object pointers, each with a flag for ownership, and stores such lists in a
 * stream. items_ and flags_ run in parallel: flag 0 means the list deletes the object, 1 that it
 * merely refers to it, so a change to one vector must be made to the other. Write puts out a
 * version, a count, then each object's class name and contents; Read turns the names back into
 * objects through CreateStoredObject. The vxstored functions supply the byte order, the checks on
 * damaged input and the nesting limit.
 */
#include "VXList.h"

#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXStoredObjects.h"
#include "VXStream.h"
#include "VXString.h"

#include <cstring>
#include <memory>
#include <stdexcept>

VX_IMPLEMENT_CLASS(TVXList)

TVXList::TVXList(const TVXList& other) : TVXBasic(other) {
    // Copies are owned here even where other held just a reference; a null entry or a null
    // duplicate is left out.
    for (TVXBasic* item : other.items_)
        if (item)
            if (TVXBasic* copy = item->Duplicate()) InsertAt(copy, items_.size(), 0);
}

TVXList::~TVXList() {
    Clear(true);
}

TVXBasic* TVXList::GetItem(uint16_t index) const {
    if (index >= items_.size()) throw std::out_of_range("TVXList::GetItem: index out of range");
    return items_[index];
}

int32_t TVXList::IndexOf(const TVXBasic* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return static_cast<int32_t>(i);
    return -1;
}

// An index at or past the end appends, so index 9 in a list of 3 stores at position 3.
void TVXList::InsertAt(TVXBasic* item, size_t index, uint8_t flag) {
    if (index >= items_.size()) {
        items_.push_back(item);
        flags_.push_back(flag);
    } else {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        flags_.insert(flags_.begin() + static_cast<std::ptrdiff_t>(index), flag);
    }
}

void TVXList::Insert(TVXBasic* item, uint16_t index) {
    InsertAt(item, index, 0);
}

void TVXList::InsertAfter(TVXBasic* item, const TVXBasic* after) {
    const int32_t i = IndexOf(after);
    InsertAt(item, i < 0 ? items_.size() : static_cast<size_t>(i) + 1, 0);
}

// With before not in the list the item goes to the end, not to the front.
void TVXList::InsertBefore(TVXBasic* item, const TVXBasic* before) {
    const int32_t i = IndexOf(before);
    InsertAt(item, i < 0 ? items_.size() : static_cast<size_t>(i), 0);
}

void TVXList::InsertRef(TVXBasic* item, uint16_t index) {
    InsertAt(item, index, 1);
}

void TVXList::InsertRefAfter(TVXBasic* item, const TVXBasic* after) {
    const int32_t i = IndexOf(after);
    InsertAt(item, i < 0 ? items_.size() : static_cast<size_t>(i) + 1, 1);
}

void TVXList::InsertRefBefore(TVXBasic* item, const TVXBasic* before) {
    const int32_t i = IndexOf(before);
    InsertAt(item, i < 0 ? items_.size() : static_cast<size_t>(i), 1);
}

void TVXList::Clear(bool deleteOwned) {
    while (!items_.empty()) {
        TVXBasic* item = items_.back();
        const bool owned = flags_.back() == 0;
        // The entry leaves both vectors before the delete, so a destructor looking at this list no
        // longer finds it.
        items_.pop_back();
        flags_.pop_back();
        if (deleteOwned && owned) delete item;
    }
}

// Hands the object out without deleting it, whatever its flag; an owned one becomes the caller's
// to delete.
TVXBasic* TVXList::Extract(uint16_t index) {
    if (index >= items_.size()) throw std::out_of_range("TVXList::Extract: index out of range");
    TVXBasic* item = items_[index];
    items_.erase(items_.begin() + index);
    flags_.erase(flags_.begin() + index);
    return item;
}

TVXBasic* TVXList::Extract(TVXBasic* item) {
    const int32_t i = IndexOf(item);
    if (i >= 0) Extract(static_cast<uint16_t>(i));
    return item;
}

// Takes out the first entry for item and deletes the object if that entry owned it; the caller's
// pointer is then dead.
bool TVXList::Remove(TVXBasic* item) {
    const int32_t i = IndexOf(item);
    if (i < 0) return false;
    const bool owned = flags_[static_cast<size_t>(i)] == 0;
    items_.erase(items_.begin() + i);
    flags_.erase(flags_.begin() + i);
    if (owned) delete item;
    return true;
}

TVXListPtr& TVXList::GetPtr(uint16_t index) {
    // All lists share this one object, so the next call changes a reference obtained earlier.
    static TVXListPtr position;
    position.index = index;
    position.list = this;
    return position;
}

void TVXList::Assign(const TVXList* other) {
    if (other == this) return;
    Clear(true);
    if (!other) return;
    for (TVXBasic* item : other->items_) {
        if (!item) continue;
        TVXBasic* copy = nullptr;
        if (auto* record = dynamic_cast<const TVXDataClassObject*>(item))
            copy = new TVXDataClassObject(record);
        else
            copy = item->Duplicate();
        if (copy) InsertAt(copy, items_.size(), 0);
    }
}

void TVXList::AssignRef(const TVXList* other) {
    // The pointers are copied first because other may be this list. Clear(false) then drops the
    // entries without deleting, so the objects in source stay alive and come back as references.
    const std::vector<TVXBasic*> source = other ? other->items_ : std::vector<TVXBasic*>();
    Clear(false);
    for (TVXBasic* item : source)
        InsertAt(item, items_.size(), 1);
}

// Moves the entries with their flags, so ownership moves too, and empties other without deleting.
// A null other still clears this list when clear is set.
uint32_t TVXList::ExtractFrom(TVXList* other, bool clear) {
    if (clear && other != this) Clear(true);
    if (!other || other == this) return 0;
    const uint32_t moved = other->Count();
    items_.insert(items_.end(), other->items_.begin(), other->items_.end());
    flags_.insert(flags_.end(), other->flags_.begin(), other->flags_.end());
    other->items_.clear();
    other->flags_.clear();
    return moved;
}

void TVXList::Sort(CompareFunc compare) {
    if (items_.size() < 2 || !compare) return;
    compare_ = compare;
    QuickSort(0, static_cast<int32_t>(items_.size()) - 1);
}

// Sorts the inclusive range l..r around the middle item, held by pointer because swaps may move
// it. For 3, 1, 2 the pivot is 1: i stops at 3, j at 1, the swap gives 1, 3, 2, and the next call
// sorts 3, 2. Equal items may change order.
void TVXList::QuickSort(int32_t l, int32_t r) {
    if (l >= r) return;
    TVXBasic* pivot = items_[static_cast<size_t>((l + r) / 2)];
    int32_t i = l, j = r;
    do {
        // The bounds only matter for a comparison function that is no strict order.
        while (i < r && compare_(items_[static_cast<size_t>(i)], pivot))
            ++i;
        while (j > l && compare_(pivot, items_[static_cast<size_t>(j)]))
            --j;
        if (i <= j) {
            std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
            // Flags travel with their items, or the wrong objects would be deleted later.
            std::swap(flags_[static_cast<size_t>(i)], flags_[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (l < j) QuickSort(l, j);
    if (i < r) QuickSort(i, r);
}

// Flags are not stored: references are written in full and come back as owned objects.
void TVXList::Write(TStream* stream) const {
    // The count goes out ahead of the entries, so this loop must skip exactly what the writing
    // loop skips, or Read would lose its place.
    uint32_t count = 0;
    for (TVXBasic* item : items_)
        if (item && !vxstored::WritesNothing(item)) ++count;
    if (count > 65535) throw EVXException("Seznam má více než 65535 položek a nelze jej uložit."_vx);
    // Version number; Read refuses anything above 0.
    vxstored::WriteU16(stream, 0);
    vxstored::WriteU16(stream, static_cast<uint16_t>(count));
    for (TVXBasic* item : items_) {
        if (!item || vxstored::WritesNothing(item)) continue;
        const char* name = item->GetName();
        if (!name || !*name) throw EVXException("Objekt neregistrované třídy nelze uložit."_vx);
        vxstored::WriteText(stream, name);
        item->Write(stream);
    }
}

void TVXList::Read(TStream* stream, bool selfDescribed) {
    // Counts one level for as long as this call runs, so lists within lists meet the limit.
    vxstored::Nesting nesting;
    if (vxstored::ReadU16(stream) > 0) vxstored::ThrowNewerVersion();
    const uint16_t count = vxstored::ReadU16(stream);
    // Every entry holds at least its class name's length.
    vxstored::CheckCount(stream, count, 4);
    // Holds the new objects until all are read. If one fails, they are freed and the list keeps
    // its old contents.
    std::vector<std::unique_ptr<TVXBasic>> entries;
    entries.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<TVXBasic> object(vxstored::CreateStoredObject(vxstored::ReadText(stream)));
        auto* record = selfDescribed ? dynamic_cast<TVXDataClassObject*>(object.get()) : nullptr;
        if (record)
            record->ReadUnknownEx(stream);
        else
            object->Read(stream);
        entries.push_back(std::move(object));
    }
    Clear(true);
    for (auto& entry : entries)
        InsertAt(entry.release(), items_.size(), 0);
}

// ---- shared by the readers and writers of stored objects ---------------------------------------

namespace vxstored {

namespace {

// The 201st level open on one thread is refused.
constexpr int kMaxNesting = 200;

int& Depth() {
    thread_local int depth = 0;
    return depth;
}

template <typename T> void WriteLE(TStream* stream, T value) {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(uint64_t(value) >> (8 * i));
    stream->WriteBuffer(bytes, sizeof(T));
}

template <typename T> T ReadLE(TStream* stream) {
    unsigned char bytes[sizeof(T)];
    stream->ReadBuffer(bytes, sizeof(T));
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// Names from a stream are shown in messages cut to a sensible length.
TVXString Shown(const TVXString& name) {
    TVXString shown(name);
    if (shown.Length() > 80) shown.Cut(80);
    return shown;
}

} // namespace

void WriteU8(TStream* stream, uint8_t value) {
    WriteLE(stream, value);
}
void WriteU16(TStream* stream, uint16_t value) {
    WriteLE(stream, value);
}
void WriteU32(TStream* stream, uint32_t value) {
    WriteLE(stream, value);
}
void WriteU64(TStream* stream, uint64_t value) {
    WriteLE(stream, value);
}
uint8_t ReadU8(TStream* stream) {
    return ReadLE<uint8_t>(stream);
}
uint16_t ReadU16(TStream* stream) {
    return ReadLE<uint16_t>(stream);
}
uint32_t ReadU32(TStream* stream) {
    return ReadLE<uint32_t>(stream);
}
uint64_t ReadU64(TStream* stream) {
    return ReadLE<uint64_t>(stream);
}

// Length as 32 bits, then the bytes without a closing NUL; null is written like an empty text.
void WriteText(TStream* stream, const char* text) {
    const uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    WriteU32(stream, n);
    stream->WriteBuffer(text, n);
}

TVXString ReadText(TStream* stream) {
    TVXString text;
    text.Read(stream);
    return text;
}

void CheckCount(TStream* stream, uint64_t count, uint64_t itemBytes) {
    if (count == 0 || itemBytes == 0) return;
    // Dividing avoids an overflow in count * itemBytes. With 10 bytes left and 4 per item at most
    // 2 fit, so a count of 3 raises the error.
    if (count > static_cast<uint64_t>(stream->Remaining()) / itemBytes)
        CheckRemaining(stream, static_cast<uint64_t>(stream->Remaining()) + 1); // the stream's read error
}

bool WritesNothing(const TVXBasic* object) {
    const auto* record = dynamic_cast<const TVXDataClassObject*>(object);
    return record && record->IsEmpty();
}

namespace {

// The class whose create function CreateStoredObject is running on this thread, otherwise null.
// Through MadeForReading a constructor can tell that its object is being made for a stream.
const _class_description*& MadeNow() {
    thread_local const _class_description* made = nullptr;
    return made;
}

// Also compares parent_name, so a class is recognised even if its parent pointer is null.
bool IsDocumentDesc(const _class_description* d) {
    for (; d; d = d->parent)
        if (std::strcmp(d->name, "TVXDocument") == 0 ||
            (d->parent_name && std::strcmp(d->parent_name, "TVXDocument") == 0))
            return true;
    return false;
}

} // namespace

bool MadeForReading(const _class_description* cls) {
    return cls && MadeNow() == cls;
}

bool IsDocumentClass(const char* className) {
    return IsDocumentDesc(TVXClass::FindClass(className));
}

TVXString UnknownClassMessage(const char* whatUtf8, const TVXString& className) {
    TVXString message = "Načítaný soubor obsahuje "_vx;
    message += Utf8ToVX(whatUtf8);
    message += " neznámé třídy \""_vx;
    message += Shown(className);
    message += "\".";
    return message;
}

TVXBasic* CreateStoredObject(const TVXString& className) {
    // A name with a NUL inside is no registered name.
    const bool plain = std::strlen(className.c_str()) == className.Length();
    const _class_description* d = plain ? TVXClass::FindClass(className.c_str()) : nullptr;
    if (IsDocumentDesc(d))
        throw EVXException("Načítaný soubor obsahuje na nepřípustném místě dokument třídy \""_vx +
                           Shown(className) + "\".");
    TVXBasic* object = nullptr;
    if (d && d->create) {
        // The destructor resets MadeNow even when create throws.
        struct Making {
            explicit Making(const _class_description* d) { MadeNow() = d; }
            ~Making() { MadeNow() = nullptr; }
        } making(d);
        object = d->create();
    }
    // Reached for an unknown name, a class without a create function and a create that returns
    // null.
    if (!object) throw EVXException(UnknownClassMessage("objekt", className));
    return object;
}

void ThrowNewerVersion() {
    throw EVXException("Načítaný soubor je uložen novější verzí programu"_vx);
}

void ThrowCorrupt(const char* detailUtf8) {
    throw EVXException("Načítaný soubor je poškozen: "_vx + Utf8ToVX(detailUtf8));
}

Nesting::Nesting() {
    // Throwing before the increment keeps the count right, as no destructor runs for an object
    // whose constructor threw.
    if (Depth() >= kMaxNesting) ThrowCorrupt("objekty jsou do sebe vnořeny příliš hluboko.");
    ++Depth();
}

Nesting::~Nesting() {
    --Depth();
}

} // namespace vxstored
