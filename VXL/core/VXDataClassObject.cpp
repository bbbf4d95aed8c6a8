/*
 * Holds a record's values in one byte buffer laid out by its data class, and starts, finds, copies
 * and frees them. A new record is filled from a cached start image of its class when Place::Find
 * gives one, otherwise by Allocate, StartValues and RunInit in that order. GetData and its sibling
 * accessors go through Cursor and Resolve, which walk a dotted path and answer with a Place.
 * Strings, lists and nested records sit in the buffer as pointers, so PurgeData must run while the
 * class still exists; adopted_ notes objects the record owns beyond those its rows declare.
 */
#include "VXDataClassObject.h"

#include "RtfStorage.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXRecordPlace.h"
#include "VXRecordSlots.h"
#include "VXStartImage.h"
#include "VXStream.h"
#include "VXString.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

VX_IMPLEMENT_CLASS(TVXDataClassObject)

namespace {

// Tests the first character only. Resolve and GetRichTextDefaultEC use it to refuse a path that
// starts with an element number, because the first component has to name an item.
bool IsIndexComponent(std::string_view c) {
    return !c.empty() && (c[0] == '%' || c[0] == '#');
}

using vxslot::Get;
using vxslot::Ref;
using vxslot::Store;

// Types that Resolve answers at once with the address of the item's value, whatever follows in the
// path: codes 1 to 18, 25 and 28 to 30. Containers, nested records, object references and
// dtListClass fall outside and are handled case by case.
bool IsPlainValueType(uint8_t t) {
    return (t >= dtBool && t <= dtReserved18) || t == dtFile || (t >= dtBookCode && t <= dtQword);
}

// Gives null for a null element and for one whose data is an empty object, so callers need a
// single null test before they use the record.
TVXDataObject* InternalData(TVXBasic* element) {
    // Entries of lists hand out their record (a TVXDataObject) as their internal data.
    auto* data = element ? static_cast<TVXDataObject*>(element->GetInternalData()) : nullptr;
    return data && !data->IsDataEmptyObject() ? data : nullptr;
}

// Shortens the list to its first `keep` entries. It goes from the end so that the positions still
// to be visited do not shift: with 5 entries and keep 3 it takes out 4, then 3. Ownership is asked
// before Extract, while the position still refers to the entry; an entry the list does not own is
// taken out but not deleted.
void RemoveFrom(TVXList* list, uint32_t keep) {
    for (uint32_t k = list->Count(); k-- > keep;) {
        const bool owned = list->IsOwned(static_cast<uint16_t>(k));
        TVXBasic* item = list->Extract(static_cast<uint16_t>(k));
        if (owned) delete item;
    }
}

} // namespace

// ---- start images ------------------------------------------------------------------------------

// The first record of a class started item by item and through its init operation, kept with the
// places of the values that each copy needs objects of its own for.
struct TVXDataClassObject::Place::Image {
    std::unique_ptr<TVXDataClassObject> owned; // the top record; nested images point into it
    // In a nested image `owned` stays null and this points to a record held by the top image's
    // record, so a nested image must not outlive the top one.
    const TVXDataClassObject* record = nullptr;
    struct Slot {
        uint32_t offset; // of the reference in the buffer
        uint8_t type;
        const Image* nested; // for a nested record
    };
    // The buffer places that Fill must not keep as copied bytes: each holds a pointer to an object
    // of the image, and the copy needs an object of its own there.
    std::vector<Slot> slots;
    // Held by unique_ptr so that the addresses kept in Slot::nested stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<Image>> nested;
};

namespace {

using InitProc = void (*)(TVXDataObject*);

// The mutex guards `images` and `constant`; `use` is atomic and is read without it.
struct StartImages {
    struct Entry {
        // Kept as a pointer to void and cast back in Find. The shared_ptr still frees it through
        // the type it was created with.
        std::shared_ptr<const void> image;        // null: the class starts item by item
        // Lets VXForgetStartImages find an image through a nested class too. It is empty when the
        // image was refused before the record was described.
        std::vector<const TVXDataClass*> classes; // of the record and its nested records
    };
    std::mutex mutex;
    std::unordered_map<const TVXDataClass*, Entry> images;
    std::unordered_set<InitProc> constant;
    std::atomic<bool> use{true};
};

// Made once and never freed: classes go away at program end in any order, and each asks it.
StartImages& Images() {
    static StartImages* images = new StartImages;
    return *images;
}

// A class without an init operation counts as constant. One with an undeclared init gets no image,
// because a single run of the operation would then stand for every later start.
bool IsConstantInit(InitProc init) {
    if (!init) return true;
    StartImages& s = Images();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.constant.count(init) != 0;
}

} // namespace

// Marks an init operation whose result may be copied from one record to the next. Entries without
// an image are dropped for every class, not just those using this operation, and are tried again
// at their next start. Such entries hold no record, so erasing them under the lock frees none.
void VXDeclareConstantInit(void (*init)(TVXDataObject* record)) {
    if (!init) return;
    StartImages& s = Images();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.constant.insert(init);
    // A class refused before it was declared may have an image now.
    std::erase_if(s.images, [](const auto& e) { return !e.second.image; });
}

// Returns the former setting so that a caller can restore it. Images made earlier stay in the
// table while the setting is off and serve again once it is on.
bool VXUseStartImages(bool use) {
    return Images().use.exchange(use);
}

// Drops each image that depends on the class, including those of other classes that nest its
// records. Freeing a record reads the layouts of its class, so dc must still be whole at this
// call.
void VXForgetStartImages(const TVXDataClass* dc) {
    if (!dc) return;
    StartImages& s = Images();
    std::vector<std::shared_ptr<const void>> dropped; // freed after the lock: they free records
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (s.images.empty()) return;
        for (auto it = s.images.begin(); it != s.images.end();) {
            const auto& classes = it->second.classes;
            // With an image of class A that nests a record of class B, forgetting B removes the
            // entry of A as well.
            if (it->first == dc || std::find(classes.begin(), classes.end(), dc) != classes.end()) {
                dropped.push_back(std::move(it->second.image));
                it = s.images.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Looks up the start image of the class and builds it at the first request. A null answer means
// the caller starts the record item by item. The returned shared_ptr keeps the image alive during
// the copy even if another thread forgets it meanwhile.
std::shared_ptr<const TVXDataClassObject::Place::Image> TVXDataClassObject::Place::Find(TVXDataClass* dc) {
    StartImages& s = Images();
    // Unnamed classes, such as the clones that records own, get no image and no table entry. The
    // relaxed load is enough because the switch orders no other data.
    if (!s.use.load(std::memory_order_relaxed) || !dc || !dc->GetName()) return nullptr;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (const auto it = s.images.find(dc); it != s.images.end())
            return std::static_pointer_cast<const Image>(it->second.image);
    }
    // Built without the lock: the init operation makes its nested records, which look up their own
    // classes' images.
    std::vector<const TVXDataClass*> classes;
    std::shared_ptr<const Image> built = Build(dc, classes);
    const std::lock_guard<std::mutex> lock(s.mutex);
    // When two threads built the same image, the first entry stays and both use it. The losing
    // image is released with `built`, which is declared before the lock and so is destroyed after
    // the unlock. A null image is stored too, which saves trying a refused class again at every
    // start.
    const auto it = s.images.try_emplace(dc, StartImages::Entry{built, std::move(classes)}).first;
    return std::static_pointer_cast<const Image>(it->second.image);
}

// The record must hold no objects yet, since Fill replaces its buffer without freeing what it
// refers to. With nestedLater the nested records stay null until FillNested is called.
bool TVXDataClassObject::Place::StartFromImage(TVXDataClassObject& r, bool nestedLater) {
    if (r.ownClass_) return false;
    const std::shared_ptr<const Image> image = Find(r.dataClass_);
    if (!image) return false;
    Fill(r, *image, nestedLater);
    return true;
}

// Second half of a start made with nestedLater: creates the nested records that are still missing
// and leaves those already present untouched.
void TVXDataClassObject::Place::FillNested(TVXDataClassObject& r) {
    const std::shared_ptr<const Image> image = Find(r.dataClass_);
    // Slot offsets count from the start of the buffer, so they apply only while class and item
    // count are the same as in the image.
    if (!image || image->record->dataClass_ != r.dataClass_ || r.items_ != image->record->items_) return;
    for (const Image::Slot& slot : image->slots) {
        if (slot.type != dtDataObject) continue;
        TVXDataObject*& held = Ref<TVXDataObject>(r.buffer_.data() + slot.offset);
        if (held) continue; // read from the store
        auto* nested = new TVXDataClassObject;
        held = nested;
        Fill(*nested, *slot.nested);
    }
}

// Starts one record of the class the slow way and keeps it if Describe finds that it can be
// copied. On any refusal the half-made record is freed by its unique_ptr.
std::shared_ptr<const TVXDataClassObject::Place::Image>
TVXDataClassObject::Place::Build(TVXDataClass* dc, std::vector<const TVXDataClass*>& classes) {
    if (!IsConstantInit(dc->GetInit())) return nullptr;
    auto record = std::make_unique<TVXDataClassObject>();
    // The class is set by hand instead of through the constructor, which would call Place::Start,
    // then Find, and come back here without end.
    record->dataClass_ = dc;
    record->Allocate();
    record->StartValues(0, false);
    try {
        record->RunInit();
    } catch (...) {
        return nullptr; // the record's own start meets the same again
    }
    auto image = std::make_shared<Image>();
    if (!Describe(*record, *image, classes)) return nullptr;
    image->owned = std::move(record);
    return image;
}

// Whether a copy of the buffer plus fresh objects where the slots say reproduces the record exactly;
// the slots are noted on the way.
bool TVXDataClassObject::Place::Describe(const TVXDataClassObject& r, Image& image,
                                         std::vector<const TVXDataClass*>& classes) {
    const TVXDataClass* dc = r.dataClass_;
    // The image must stand for the class alone: a record with a class of its own, adopted objects,
    // a root path or fewer items than the class now has cannot serve as a pattern. The init of a
    // nested record's class is tested here too, as Describe calls itself for each nested record.
    if (!dc || !dc->GetName() || r.ownClass_ || r.selfDescribed_ || !r.hasBuffer_ || !r.adopted_.empty() ||
        !r.rootPath_.empty() || r.items_ != dc->GetCount() || !IsConstantInit(dc->GetInit()))
        return false;
    classes.push_back(dc);
    image.record = &r;
    const uint8_t* base = r.buffer_.data();
    // Judges one value: true when a copy can reproduce it. Numbers are carried by the buffer copy,
    // owned objects get a slot, and a value that Fill could not recreate makes the whole image
    // fail.
    auto value = [&](uint8_t type, const uint8_t* v) {
        const void* held = Get<void>(v);
        switch (type) {
        case dtBool:
        case dtByte:
        case dtWord:
        case dtDword:
        case dtInt8:
        case dtInt16:
        case dtInt32:
        case dtDouble:
        case dtInt64:
        case dtQword:
            return true;
        // Strings and expressions may have any content, because Fill copy-constructs them.
        case dtString:
        case dtBookCode:
        case dtExpression:
            break;
        // Rich text, lists, bundles and files are made anew by Fill through InitValue, so only
        // empty ones are accepted here.
        case dtRichString:
        case dtRichText:
        case dtTemplate:
            if (!held || !static_cast<const TWPRtfStorage*>(held)->IsEmpty()) return false;
            break;
        case dtList:
        case dtBundle:
            if (!held || static_cast<const TVXList*>(held)->Count() != 0) return false;
            break;
        case dtFile: {
            const auto* file = static_cast<const TVXFile*>(held);
            if (!file || !file->GetName().IsEmpty() || file->GetFile()->GetSize() != 0) return false;
            break;
        }
        default:
            // References, objects and reserved slots start empty; one the init filled is not copied.
            return VXItemWidth(type) != sizeof(void*) || !held;
        }
        if (!held) return false;
        image.slots.push_back({static_cast<uint32_t>(v - base), type, nullptr});
        return true;
    };
    for (uint32_t pos = 0; pos < r.items_; ++pos) {
        const TVXDataClass::Layout& lay = dc->LayoutAt(pos);
        const uint8_t t = lay.row->type;
        // These rows get no starting value in StartValues either, so the copied bytes are enough.
        if (t == 0 || t == dtListClass || t > dtQword) continue;
        if (t == dtArray) {
            for (uint32_t e = 0; e < lay.elements; ++e)
                if (!value(lay.valueType, r.ValueAt(pos, e))) return false;
            continue;
        }
        const uint8_t* v = r.ValueAt(pos);
        if (t != dtDataObject) {
            if (!value(t, v)) return false;
            continue;
        }
        const TVXDataObject* held = Get<TVXDataObject>(v);
        // A nested record that is absent needs no slot: the null is copied with the buffer.
        if (!held) continue;
        // Only a nested record that the record owns by its row's class, and that is a plain record.
        const auto* nested = dynamic_cast<const TVXDataClassObject*>(held);
        // The exact type is required because Fill creates a plain TVXDataClassObject; a derived
        // record would lose its type in the copy.
        if (!nested || typeid(*nested) != typeid(TVXDataClassObject) || !lay.row->sub.DataClass())
            return false;
        auto sub = std::make_unique<Image>();
        if (!Describe(*nested, *sub, classes)) return false;
        image.slots.push_back({static_cast<uint32_t>(v - base), dtDataObject, sub.get()});
        image.nested.push_back(std::move(sub));
    }
    return true;
}

// Copies the image's buffer with its flags and numbers in one step, then gives each slot an object
// of its own. Calls itself for nested records.
void TVXDataClassObject::Place::Fill(TVXDataClassObject& r, const Image& image, bool nestedLater) {
    const TVXDataClassObject& from = *image.record;
    r.dataClass_ = from.dataClass_;
    r.buffer_ = from.buffer_;
    r.items_ = from.items_;
    r.hasBuffer_ = true;
    uint8_t* base = r.buffer_.data();
    // The copied references are the image's: none may stay, even when an allocation fails.
    for (const Image::Slot& slot : image.slots)
        Ref<void>(base + slot.offset) = nullptr;
    const uint8_t* source = from.buffer_.data();
    for (const Image::Slot& slot : image.slots) {
        uint8_t* v = base + slot.offset;
        const uint8_t* sv = source + slot.offset;
        switch (slot.type) {
        case dtString:
        case dtBookCode:
            Ref<TVXString>(v) = new TVXString(*Get<TVXString>(sv));
            break;
        case dtExpression:
            Ref<TVXExpression>(v) = new TVXExpression(*Get<TVXExpression>(sv));
            break;
        case dtRichString:
        case dtRichText:
        case dtTemplate:
        case dtList:
        case dtBundle:
        case dtFile:
            r.InitValue(slot.type, v, false); // empty, as in a record started item by item
            break;
        case dtDataObject: {
            // The slot was set to null above, which is how FillNested recognises it.
            if (nestedLater) break;
            auto* nested = new TVXDataClassObject;
            Ref<TVXDataObject>(v) = nested;
            Fill(*nested, *slot.nested);
            break;
        }
        default:
            break;
        }
    }
}

// The usual start of a record whose class is set and whose buffer holds nothing. Both ways must
// give the same values; Describe refuses an image where they would differ.
void TVXDataClassObject::Place::Start(TVXDataClassObject& r) {
    if (StartFromImage(r)) return;
    r.Allocate();
    r.StartValues(0, false);
    r.RunInit();
}

// ---- life --------------------------------------------------------------------------------------

TVXDataClassObject::TVXDataClassObject(TVXDataClass* dataClass) : dataClass_(dataClass) {
    if (!dataClass_) return;
    Place::Start(*this);
}

// Copies a record, giving it a clone of the class when the source owns its class, so that neither
// depends on the other's lifetime. A null or classless source leaves the new record without class
// and buffer.
TVXDataClassObject::TVXDataClassObject(const TVXDataClassObject* source) : TVXDataObject() {
    if (!source || !source->dataClass_) return;
    if (source->ownClass_) {
        ownClass_ = source->ownClass_->CloneTemporary();
        dataClass_ = ownClass_.get();
    } else {
        dataClass_ = source->dataClass_;
    }
    selfDescribed_ = source->selfDescribed_;
    Allocate();
    // The init operation is not run here. An item that Assign skips because of its flags therefore
    // keeps the plain starting value of its type, not the one the init would set.
    StartValues(0, false);
    Assign(source);
}

// The values are freed in the body because ReleaseItem reads the class layouts, and ownClass_ goes
// away only after the body ends.
TVXDataClassObject::~TVXDataClassObject() {
    PurgeData();
}

// The zero fill makes every flag 0 and every reference null, so a release before StartValues finds
// nothing to delete. Old contents are overwritten, not freed; callers purge first.
void TVXDataClassObject::Allocate() {
    const uint32_t n = dataClass_->GetCount();
    buffer_.assign(dataClass_->BufferSize(n), 0);
    items_ = n;
    hasBuffer_ = true;
}

void TVXDataClassObject::RunInit() {
    if (dataClass_ && dataClass_->GetInit()) dataClass_->GetInit()(this);
}

// The class is kept, also one the record owns; only values, adopted objects and the root path go.
void TVXDataClassObject::ResetToStart() {
    PurgeData();
    if (!dataClass_) return;
    Place::Start(*this);
}

// Moves the values and the class from the other record and leaves it empty and classless. This
// record must hold nothing, since its own references would be overwritten unfreed. An owned class
// keeps its address when the unique_ptr moves, so dataClass_ stays valid.
void TVXDataClassObject::TakeOver(TVXDataClassObject& other) {
    selfDescribed_ = other.selfDescribed_;
    hasBuffer_ = other.hasBuffer_;
    dataClass_ = other.dataClass_;
    ownClass_ = std::move(other.ownClass_);
    buffer_ = std::move(other.buffer_);
    items_ = other.items_;
    adopted_ = std::move(other.adopted_);
    rootPath_.clear();
    other.selfDescribed_ = false;
    other.hasBuffer_ = false;
    other.dataClass_ = nullptr;
    other.buffer_.clear();
    other.items_ = 0;
    other.adopted_.clear();
    other.rootPath_.clear();
}

// Writes the starting value over whatever is there without freeing it, so anything held must be
// released before. Types held as objects get a fresh empty one that the record then owns.
void TVXDataClassObject::InitValue(uint8_t type, uint8_t* v, bool arrayElement) {
    switch (type) {
    case dtBool:
        Store<bool>(v, false);
        break;
    case dtByte:
        Store<uint8_t>(v, NaN_Byte);
        break;
    case dtWord:
        Store<uint16_t>(v, NaN_Word);
        break;
    case dtDword:
        Store<uint32_t>(v, NaN_Dword);
        break;
    case dtInt8:
        Store<int8_t>(v, NaN_Int8);
        break;
    case dtInt16:
        Store<int16_t>(v, NaN_Int16);
        break;
    case dtInt32:
        Store<int32_t>(v, NaN_Int32);
        break;
    case dtDouble:
        // The one type whose start depends on its place: a single Double begins as 0.0, an array
        // element as NaN_Double.
        Store<double>(v, arrayElement ? NaN_Double() : 0.0);
        break;
    case dtInt64:
        Store<int64_t>(v, NaN_Int64);
        break;
    case dtQword:
        Store<uint64_t>(v, NaN_Qword);
        break;
    case dtString:
    case dtBookCode:
        Ref<TVXString>(v) = new TVXString;
        break;
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        Ref<TWPRtfStorage>(v) = new TWPRtfStorage;
        break;
    case dtExpression:
        Ref<TVXExpression>(v) = new TVXExpression;
        break;
    case dtList:
    case dtBundle:
        Ref<TVXList>(v) = new TVXList;
        break;
    case dtFile:
        Ref<TVXFile>(v) = new TVXFile;
        break;
    default:
        if (VXItemWidth(type) == sizeof(void*)) Ref<void>(v) = nullptr; // references and reserved slots
        break;
    }
}

// Frees one value and nulls its slot. `owned` matters only for Basic and DataObject; strings, rich
// text, expressions, lists and files always belong to the record. An object that is not owned
// keeps its pointer in the slot, as do references and plain pointers.
void TVXDataClassObject::ReleaseValue(uint8_t type, uint8_t* v, bool owned) {
    switch (type) {
    case dtString:
    case dtBookCode:
        delete Ref<TVXString>(v);
        Ref<TVXString>(v) = nullptr;
        break;
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        delete Ref<TWPRtfStorage>(v);
        Ref<TWPRtfStorage>(v) = nullptr;
        break;
    case dtExpression:
        delete Ref<TVXExpression>(v);
        Ref<TVXExpression>(v) = nullptr;
        break;
    case dtList:
    case dtBundle:
        delete Ref<TVXList>(v);
        Ref<TVXList>(v) = nullptr;
        break;
    case dtFile:
        delete Ref<TVXFile>(v);
        Ref<TVXFile>(v) = nullptr;
        break;
    case dtBasic:
        if (owned) {
            delete Ref<TVXBasic>(v);
            Ref<TVXBasic>(v) = nullptr;
        }
        break;
    case dtDataObject:
        if (owned) {
            delete Ref<TVXDataObject>(v);
            Ref<TVXDataObject>(v) = nullptr;
        }
        break;
    default:
        break;
    }
}

// Decides whether releasing the item deletes the object it refers to. A DataObject row with a
// declared class and a stored Basic row own theirs by declaration; others own it only if it was
// adopted. Remaining types, including DataObject references, answer false.
bool TVXDataClassObject::OwnsObjectAt(uint32_t position) const {
    const DataItem* row = dataClass_->LayoutAt(position).row;
    if (row->type == dtDataObject) {
        if (row->sub.DataClass()) return true;
    } else if (row->type == dtBasic) {
        // A stored object is part of the record: written with it and read back as its own. A
        // transient item (a calculation sheet's "Object") only refers to an object held elsewhere.
        if (row->persist == 1) return true;
    } else {
        return false;
    }
    // Position and address must both match. If object X was adopted at position 3 and a caller
    // then wrote Y into the slot, Y is not counted as owned and will not be deleted.
    const void* held = Get<void>(ValueAt(position));
    for (const auto& a : adopted_)
        if (a.first == position && a.second == held) return held != nullptr;
    return false;
}

// Keeps at most one entry for a position. A null object just removes the entry, so the result of a
// failed copy can be passed straight in.
void TVXDataClassObject::Adopt(uint32_t position, const void* object) {
    Forget(position);
    if (object) adopted_.emplace_back(position, object);
}

void TVXDataClassObject::Forget(uint32_t position) {
    std::erase_if(adopted_, [position](const auto& a) { return a.first == position; });
}

// Array elements are released as not owned, so an array never deletes Basic or DataObject
// elements.
void TVXDataClassObject::ReleaseItem(uint32_t position) {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(position);
    const uint8_t t = lay.row->type;
    if (t == dtArray) {
        for (uint32_t e = 0; e < lay.elements; ++e)
            ReleaseValue(lay.valueType, ValueAt(position, e), false);
    } else if (t == dtDataObject || t == dtBasic) {
        // Ownership is worked out before the release and the note dropped afterwards, as
        // OwnsObjectAt needs both the slot and adopted_. The slot is nulled even if the object
        // belongs to someone else.
        ReleaseValue(t, ValueAt(position), OwnsObjectAt(position));
        Ref<void>(ValueAt(position)) = nullptr;
        Forget(position);
    } else {
        ReleaseValue(t, ValueAt(position), false);
    }
}

// Goes by items_, not by the class's count, because the class may have gained rows for which this
// buffer has no room. adopted_ is cleared after the loop, which still consults it. The class
// itself stays set.
void TVXDataClassObject::PurgeData() {
    if (hasBuffer_ && dataClass_)
        for (uint32_t pos = 0; pos < items_; ++pos)
            ReleaseItem(pos);
    adopted_.clear();
    buffer_.clear();
    buffer_.shrink_to_fit();
    items_ = 0;
    hasBuffer_ = false;
    rootPath_.clear();
}

// With no items, `items_ - 1` wraps to 4294967295, but StartValues returns on the zero count
// before using it.
void TVXDataClassObject::Initialize(bool onlyLast) {
    StartValues(onlyLast ? items_ - 1 : 0, true);
}

// Gives the items from `from` on their starting values and flags. `held` is false for a freshly
// zeroed buffer and true when the slots may refer to objects.
void TVXDataClassObject::StartValues(uint32_t from, bool held) {
    if (IsEmpty() || items_ == 0) return;
    for (uint32_t pos = from; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const uint8_t t = lay.row->type;
        if (t == 0 || t == dtListClass || t > dtQword) continue;
        // Giving starting values over values held would lose them: they are freed first.
        if (held) ReleaseItem(pos);
        // Every element has a flag byte of its own. The starting flag 3 includes bit 2, without
        // which Assign passes an item over.
        if (t == dtArray) {
            for (uint32_t e = 0; e < lay.elements; ++e) {
                *FlagAt(pos, e) = 3;
                InitValue(lay.valueType, ValueAt(pos, e), true);
            }
        } else {
            *FlagAt(pos) = 3;
            InitValue(t, ValueAt(pos), false);
        }
    }
}

// Changes the class and carries over the values that the new class has under the same name and
// type; the rest start anew. Setting the class already in use only clears the root path.
void TVXDataClassObject::SetDataClass(TVXDataClass* dataClass) {
    rootPath_.clear();
    if (!dataClass) {
        // The values go first: PurgeData needs the layouts, which ownClass_ may be holding.
        PurgeData();
        dataClass_ = nullptr;
        ownClass_.reset();
        selfDescribed_ = false;
        return;
    }
    if (dataClass == dataClass_) return;
    // The old values move out because their offsets belong to the old class. `old` also keeps an
    // owned old class alive until Assign has read from it, and frees whatever was not copied.
    TVXDataClassObject old;
    old.TakeOver(*this);
    dataClass_ = dataClass;
    Place::Start(*this); // what it held went to old
    if (!old.IsEmpty()) Assign(&old);
}

// Takes over the class of another record, not its values. Null removes the class, and the record
// itself as argument changes nothing.
void TVXDataClassObject::SetDataClass(const TVXDataClassObject* record) {
    if (!record || record == this) {
        if (!record) SetDataClass(static_cast<TVXDataClass*>(nullptr));
        return;
    }
    if (!record->ownClass_) {
        SetDataClass(record->dataClass_);
        return;
    }
    // A class built from a stream belongs to its record: this record gets a copy of its own.
    std::unique_ptr<TVXDataClass> copy = record->ownClass_->CloneTemporary();
    // The class is set before its ownership is stored. SetDataClass moves ownClass_ into a
    // temporary record that is destroyed on return, so a clone stored there earlier would be freed
    // while dataClass_ still pointed to it.
    SetDataClass(copy.get());
    ownClass_ = std::move(copy);
}

// A record without a class answers 65535.
uint16_t TVXDataClassObject::GetVersion() const {
    return dataClass_ ? dataClass_->GetVersion() : 65535;
}

// The path is not checked here. A null path removes the root, and the index serves a "%" within
// the root path.
void TVXDataClassObject::SetRoot(const char* path, uint16_t index) {
    rootPath_ = path ? path : "";
    rootIndex_ = index;
}

TVXDataClassObject* TVXDataClassObject::Cursor() {
    // The root is kept as its path and found again at every use, so that a nested record replaced
    // in the meantime never leaves a dangling cursor.
    if (rootPath_.empty()) return this;
    // A value's answer is the address of its slot, hence the second dereference. Any other
    // outcome, such as an unknown item, a list entry or a nested object of another type, leaves
    // the cursor at this record.
    const Place p = Resolve(rootPath_.c_str(), dtDataObject, rootIndex_);
    if (p.kind == Place::kValue && VXStorageKind(p.valueType) == dtDataObject)
        if (auto* nested = dynamic_cast<TVXDataClassObject*>(*static_cast<TVXDataObject**>(p.answer)))
            return nested;
    return this;
}

TVXDataClassObject* TVXDataClassObject::CreateDCO(TVXDataClass* dataClass) const {
    return dataClass ? new TVXDataClassObject(dataClass) : nullptr;
}

// Extends the buffer to the rows the class has now and starts the new ones. Resizing can move the
// buffer, so value and flag addresses handed out earlier must not be used afterwards.
void TVXDataClassObject::Grow(uint32_t from) {
    const uint32_t n = dataClass_->GetCount();
    buffer_.resize(dataClass_->BufferSize(n), 0);
    items_ = n;
    for (uint32_t pos = from; pos < n; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const uint8_t t = lay.row->type;
        if (t == 0 || t == dtListClass || t > dtQword) continue;
        const uint32_t values = t == dtArray ? lay.elements : 1u;
        for (uint32_t e = 0; e < values; ++e) {
            *FlagAt(pos, e) = 3;
            // valueType is the element type for an Array and the row's own type otherwise, so one
            // call serves both.
            InitValue(lay.valueType, ValueAt(pos, e), t == dtArray);
        }
    }
}

void TVXDataClassObject::InsertItem(DataItem* row) {
    if (!dataClass_ || !row) return;
    // Taken from this record, not from the class: rows that another record added to a shared class
    // in the meantime are started here as well.
    const uint32_t from = items_;
    dataClass_->InsertItem(row);
    if (hasBuffer_) Grow(from);
}

void TVXDataClassObject::InsertItem(const char* name, uint8_t type, DataItemSub sub, uint32_t count) {
    if (!dataClass_) return;
    const uint32_t from = items_;
    dataClass_->InsertItem(name, type, sub, count);
    if (hasBuffer_) Grow(from);
}

// ---- path resolution ---------------------------------------------------------------------------

TVXDataClassObject::Place TVXDataClassObject::Resolve(const char* path, uint8_t request, uint16_t index) {
    // Walks one level of the path and calls itself for nested records. Each failure returns the
    // Place unchanged from its default. For "Parts.#2.Name", with Parts a List, c0 finds the row,
    // "#2" picks the third entry, and "Name" is resolved in that entry's record. The request
    // changes which answers are possible for containers; 0 accepts any type.
    Place p;
    if (IsEmpty() || !path) return p;
    const TVXPathParts parts = VXSplitPath(path);
    if (IsIndexComponent(parts.c0)) return p;
    const int32_t found = dataClass_->IndexOf(parts.c0);
    // The class can have more rows than this record has storage for, since rows may be added after
    // the record was made.
    if (found < 0 || static_cast<uint32_t>(found) >= items_) return p;
    const uint32_t pos = static_cast<uint32_t>(found);
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
    const DataItem* row = lay.row;
    const uint8_t t = row->type;

    // Answers with the address of the value in the buffer and of its flag. `valueType` keeps the
    // stored type while `type` repeats a non-zero request, so callers can compare the two.
    auto value = [&](uint32_t element, uint8_t valueType) {
        p.kind = Place::kValue;
        p.record = this;
        p.position = pos;
        p.element = element;
        p.answer = ValueAt(pos, element);
        p.flag = FlagAt(pos, t == dtArray ? element : 0);
        p.valueType = valueType;
        p.type = request ? request : valueType;
        return p;
    };
    // Answers with the object itself, one level of pointer less than for a value, and without a
    // flag.
    auto object = [&](void* answer, uint8_t type) {
        if (!answer) return p;
        p.kind = Place::kObject;
        p.answer = answer;
        p.type = type;
        return p;
    };
    // Continues with the rest of the path inside another record. A data object of a different kind
    // cannot be walked here, so it is returned as kForeign with the remaining path, and the
    // accessor passes the call on to it.
    auto into = [&](TVXDataObject* data, const char* rest, uint16_t restIndex) {
        if (!data || data->IsDataEmptyObject() || !rest) return p;
        if (auto* record = dynamic_cast<TVXDataClassObject*>(data))
            return record->Resolve(rest, request, restIndex);
        p.kind = Place::kForeign;
        p.target = data;
        p.rest = rest;
        p.index = restIndex;
        return p;
    };
    // Gives null for a missing list, a component that is no element number and a position at or
    // beyond the count.
    auto element = [&](TVXList* list) -> TVXBasic* {
        uint16_t e = 0;
        if (!list || !VXElementNumber(parts.c1, index, e) || e >= list->Count()) return nullptr;
        return list->GetItem(e);
    };

    if (t == dtArray) {
        uint16_t e = 0;
        // An Array is reached only by element: its name alone finds nothing. With 4 elements, "#3"
        // is the last one accepted.
        if (parts.n < 2 || !VXElementNumber(parts.c1, index, e) || e >= lay.elements) return p;
        return value(e, lay.valueType);
    }
    if (IsPlainValueType(t)) return value(0, t);
    switch (t) {
    case dtList:
    case dtRecords: {
        if (parts.n == 1) {
            // This request asks for the declared class of the entries rather than the list. A row
            // without one leaves the answer empty.
            if (request == dtListClass) {
                if (TVXDataClass* elementClass = row->sub.DataClass()) {
                    p.kind = Place::kClass;
                    p.answer = elementClass;
                    p.type = request;
                }
                return p;
            }
            return value(0, t);
        }
        // Records rows hand in a null list, so a path that goes further into them finds nothing.
        TVXBasic* item = element(t == dtList ? Get<TVXList>(ValueAt(pos)) : nullptr);
        if (!item) return p;
        if (parts.n == 2) {
            if (request == dtBasic || request == 0) return object(item, dtBasic);
            if (request == dtDataObject || request == dtDataObjectRef)
                return object(InternalData(item), request);
            return p;
        }
        // The caller's index is used up by this list: a later "%" gets VX_NO_INDEX. A nested
        // DataObject below, which takes no element number, passes the index on instead.
        return into(InternalData(item), parts.rest2, VX_NO_INDEX);
    }
    case dtDataObject:
    case dtDataObjectRef:
        if (parts.n == 1) return value(0, t);
        return into(Get<TVXDataObject>(ValueAt(pos)), parts.rest1, index);
    case dtBasic:
        return value(0, t);
    case dtBundle: {
        if (parts.n == 1) return value(0, t);
        TVXBasic* item = element(Get<TVXList>(ValueAt(pos)));
        if (!item) return p;
        // For Basic or an open request the answer is the entry itself, even if the path goes on.
        // Unlike in a List, a two-component path gives the entry for every request.
        if (parts.n == 2 || request == dtBasic || request == 0) return object(item, dtBasic);
        if (request == dtDataObject) return object(InternalData(item), request);
        return into(InternalData(item), parts.rest2, VX_NO_INDEX);
    }
    default:
        return p;
    }
}

// `type` goes in as the request and comes back as the type answered; it stays as it was when
// nothing is found. The pointer is a slot address for a value, but the object or the class itself
// for the other kinds.
void* TVXDataClassObject::GetData(const char* path, uint8_t& type, uint16_t index) {
    const Place p = Cursor()->Resolve(path, type, index);
    switch (p.kind) {
    case Place::kValue:
    case Place::kObject:
    case Place::kClass:
        type = p.type;
        return p.answer;
    case Place::kForeign:
        return p.target->GetData(p.rest, type, p.index);
    default:
        return nullptr;
    }
}

// Only values have a flag. A list entry or an element class gives null and leaves `type` alone.
uint8_t* TVXDataClassObject::GetFlagData(const char* path, uint8_t& type, uint16_t index) {
    const Place p = Cursor()->Resolve(path, type, index);
    if (p.kind == Place::kValue) {
        type = p.type;
        return p.flag;
    }
    if (p.kind == Place::kForeign) return p.target->GetFlagData(p.rest, type, p.index);
    return nullptr;
}

// Stricter than GetData: a RichText item answers a RichString request, as they share a storage
// kind, but an Int32 item does not answer a Double one. List entries give null.
void* TVXDataClassObject::GetTypedData(const char* path, uint8_t type, uint16_t index) {
    const Place p = Cursor()->Resolve(path, type, index);
    switch (p.kind) {
    case Place::kValue:
        // An accessor of another storage kind would read or write past the value.
        return VXStorageKind(p.valueType) == VXStorageKind(type) ? p.answer : nullptr;
    case Place::kClass:
        return type == dtListClass ? p.answer : nullptr;
    case Place::kForeign:
        return p.target->GetTypedData(p.rest, type, p.index);
    default:
        return nullptr;
    }
}

// Shortcut for callers that know the position, skipping the path look-up. It gives null while a
// root is set, because the position counts in this record and the cursor may be at another.
void* TVXDataClassObject::PlainValueAt(uint32_t position, uint8_t type) {
    if (IsEmpty() || !rootPath_.empty() || position >= items_) return nullptr;
    const uint8_t t = dataClass_->LayoutAt(position).row->type;
    // As Resolve answers a path of one component naming a plain value.
    if (!IsPlainValueType(t) || VXStorageKind(t) != VXStorageKind(type)) return nullptr;
    return ValueAt(position);
}

// Frees the object an item holds so that a caller can put another in its place. If `keep` is the
// object already held, nothing happens; otherwise storing it again would leave a deleted pointer
// in the slot.
void TVXDataClassObject::ReleaseHeld(const char* path, uint8_t type, uint16_t index, const void* keep) {
    const Place p = Cursor()->Resolve(path, type, index);
    if (p.kind == Place::kForeign) {
        p.target->ReleaseHeld(p.rest, type, p.index, keep);
        return;
    }
    if (p.kind != Place::kValue || VXStorageKind(p.valueType) != VXStorageKind(type)) return;
    uint8_t* v = static_cast<uint8_t*>(p.answer);
    if (Ref<void>(v) == keep) return;
    switch (p.valueType) {
    case dtRichString:
    case dtRichText:
    case dtTemplate:
    case dtList:
    case dtBundle:
        p.record->ReleaseValue(p.valueType, v, false);
        break;
    case dtBasic:
    case dtDataObject:
        // The item may lie in a nested record, so ownership is asked of p.record and not of this
        // one. An object that is not owned remains in the slot, though its adoption note is
        // removed.
        p.record->ReleaseValue(p.valueType, v, p.record->OwnsObjectAt(p.position));
        p.record->Forget(p.position);
        break;
    default:
        break;
    }
}

// Follows the path like Resolve but answers from the rows' sub numbers. 65535 stands for no such
// item, or a path that ends at a container; 0 is given when the element or nested record on the
// way is missing.
uint16_t TVXDataClassObject::GetRichTextDefaultEC(const char* path, uint16_t index) {
    TVXDataClassObject* at = Cursor();
    if (at->IsEmpty() || !path) return 65535;
    const TVXPathParts parts = VXSplitPath(path);
    if (IsIndexComponent(parts.c0)) return 65535;
    const int32_t found = at->dataClass_->IndexOf(parts.c0);
    if (found < 0 || static_cast<uint32_t>(found) >= at->items_) return 65535;
    const uint32_t pos = static_cast<uint32_t>(found);
    const DataItem* row = at->dataClass_->LayoutAt(pos).row;
    const uint8_t t = row->type;
    if (IsPlainValueType(t) || t == dtArray) return static_cast<uint16_t>(row->sub.Number() & 0xFFFF);
    switch (t) {
    case dtList:
    case dtRecords:
    case dtBundle: {
        if (parts.n == 1) return 65535;
        TVXList* list = t == dtRecords ? nullptr : Get<TVXList>(at->ValueAt(pos));
        uint16_t e = 0;
        if (!list || !VXElementNumber(parts.c1, index, e) || e >= list->Count()) return 0;
        TVXDataObject* data = InternalData(list->GetItem(e));
        return data ? data->GetRichTextDefaultEC(parts.rest2 ? parts.rest2 : "", VX_NO_INDEX) : 0;
    }
    case dtDataObject: {
        if (parts.n == 1) return 65535;
        TVXDataObject* nested = Get<TVXDataObject>(at->ValueAt(pos));
        return nested && !nested->IsDataEmptyObject() ? nested->GetRichTextDefaultEC(parts.rest1, index) : 0;
    }
    case dtBasic:
        return 65535;
    default:
        return 0;
    }
}

// Puts a freshly started nested record into an item of this record. Only the first path component
// is used, the root is not applied, and rows without a declared class are left alone.
void TVXDataClassObject::CreateDataObject(const char* path, uint16_t) {
    if (IsEmpty() || !path) return;
    const TVXPathParts parts = VXSplitPath(path);
    const int32_t found = dataClass_->IndexOf(parts.c0);
    if (found < 0 || static_cast<uint32_t>(found) >= items_) return;
    const uint32_t pos = static_cast<uint32_t>(found);
    const DataItem* row = dataClass_->LayoutAt(pos).row;
    if (row->type != dtDataObject || !row->sub.DataClass()) return;
    // Created before the old one is deleted, so an exception during its start leaves the item as
    // it was.
    auto* fresh = new TVXDataClassObject(row->sub.DataClass());
    // The record owns the nested record of a declared class, so the one it replaces is freed.
    TVXDataObject* old = Get<TVXDataObject>(ValueAt(pos));
    Ref<TVXDataObject>(ValueAt(pos)) = fresh;
    if (old != fresh) delete old;
}

// ---- copying -----------------------------------------------------------------------------------

void TVXDataClassObject::Assign(const TVXDataObject* source) {
    // Null as source means a return to the starting values. A source of another kind, an empty one
    // and the record itself are ignored.
    if (!source) {
        ResetToStart();
        return;
    }
    auto* src = dynamic_cast<const TVXDataClassObject*>(source);
    if (IsEmpty() || !src || src->IsEmpty() || src == this) return;
    // A record of the same class has each item where this one has it.
    const bool sameClass = src->dataClass_ == dataClass_;
    for (uint32_t pos = 0; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        // The name search can be skipped when it would give this very position. With rows A, B, A
        // the third is not the first of its name, so it takes its value from position 0, as the
        // search would answer.
        const int32_t j = sameClass && dataClass_->IsFirstOfItsName(pos)
                              ? static_cast<int32_t>(pos)
                              : src->dataClass_->IndexOf(lay.row->name);
        if (j < 0 || static_cast<uint32_t>(j) >= src->items_) continue;
        const uint32_t sp = static_cast<uint32_t>(j);
        const TVXDataClass::Layout& slay = src->dataClass_->LayoutAt(sp);
        const uint8_t t = lay.row->type;
        // Names alone do not make a match: the types must be equal too, and no conversion takes
        // place.
        if (slay.row->type != t || t == 0 || t == dtListClass || t > dtQword) continue;
        if (t == dtArray && (lay.elements == 0 || slay.elements == 0)) continue;
        // Bit 2 must be set on both sides: a flag of 3 lets the value through, a flag of 1 keeps
        // it back. For an Array the first element's flag decides for the whole item.
        const uint8_t flag = buffer_[lay.flagOffset], sflag = src->buffer_[slay.flagOffset];
        if (!(flag & 2) || !(sflag & 2)) continue;
        AssignItem(pos, *src, sp);
    }
}

// Tells whether a new record of the class, after Assign from this one, would equal it. The checks
// mirror AssignItem case by case, so a change in how an item is copied needs the matching change
// here.
bool TVXDataClassObject::AssignReproduces() const {
    if (IsEmpty() || ownClass_ || selfDescribed_) return false;
    // Assign copies a value only where both flags allow it and leaves the target's flags as they
    // are; a target's flags start as 3.
    constexpr uint8_t kStartFlag = 3;
    for (uint32_t pos = 0; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const uint8_t t = lay.row->type;
        if (t == 0 || t == dtListClass || t > dtQword) continue; // neither started nor copied
        const uint8_t* v = ValueAt(pos);
        if (t == dtArray) {
            if (lay.elements == 0) continue;
            const uint8_t et = lay.valueType;
            // Types whose value lies in the buffer itself. For the others the slot is a pointer,
            // which the test below needs to find set.
            const bool plain = (et >= dtBool && et <= dtDouble) || et == dtInt64 || et == dtQword;
            for (uint32_t e = 0; e < lay.elements; ++e) {
                if (buffer_[lay.flagOffset + e] != kStartFlag) return false;
                // AssignItem copies an object only where both sides have one. A null here would
                // leave the fresh object of the target in place, and the two would differ.
                if (!plain && et != dtPointer && !Get<void>(ValueAt(pos, e))) return false;
            }
            continue;
        }
        if (buffer_[lay.flagOffset] != kStartFlag) return false;
        switch (t) {
        case dtString:
        case dtBookCode:
        case dtExpression:
        case dtFile:
        case dtRichString:
        case dtRichText:
        case dtTemplate:
            if (!Get<void>(v)) return false;
            break;
        // New entries are created from the element class, so each entry must be a plain record of
        // exactly that class and be reproducible itself.
        case dtList: {
            const TVXList* list = Get<TVXList>(v);
            const TVXDataClass* elementClass = lay.row->sub.DataClass();
            if (!list || !elementClass) return false;
            for (uint32_t i = 0; i < list->Count(); ++i) {
                const TVXBasic* item = list->GetItem(static_cast<uint16_t>(i));
                const auto* row = dynamic_cast<const TVXDataClassObject*>(item);
                if (!row || typeid(*row) != typeid(TVXDataClassObject) || row->dataClass_ != elementClass ||
                    !row->AssignReproduces())
                    return false;
            }
            break;
        }
        // The copy of a Bundle entry depends on its own class's BasicAssign, which cannot be
        // judged here, so only an empty one passes.
        case dtBundle: {
            const TVXList* list = Get<TVXList>(v);
            if (!list || list->Count() != 0) return false;
            break;
        }
        // A null nested record fails as well: AssignItem skips a null source and would leave
        // whatever the target started with.
        case dtDataObject: {
            const auto* nested = dynamic_cast<const TVXDataClassObject*>(Get<TVXDataObject>(v));
            const TVXDataClass* declared = lay.row->sub.DataClass();
            if (!nested || !declared || typeid(*nested) != typeid(TVXDataClassObject) ||
                nested->dataClass_ != declared || !nested->AssignReproduces())
                return false;
            break;
        }
        // A null is carried over exactly; a held object is copied by Duplicate, whose result is
        // not compared here.
        case dtBasic:
            if (Get<void>(v)) return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Copies one item between positions whose row types are already known to be equal. Assign checks
// that, and the flags, before calling.
void TVXDataClassObject::AssignItem(uint32_t pos, const TVXDataClassObject& src, uint32_t sp) {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
    const TVXDataClass::Layout& slay = src.dataClass_->LayoutAt(sp);
    const uint8_t t = lay.row->type;
    uint8_t* v = ValueAt(pos);
    const uint8_t* sv = src.ValueAt(sp);

    // Copies the contents into the object the target already has, so its address stays valid; if
    // either side is null, nothing is done. A Pointer is the exception: its address is copied and
    // both then refer to the same thing.
    auto element = [&](uint8_t et, uint8_t* dst, const uint8_t* from) {
        switch (et) {
        case dtString:
        case dtBookCode:
            if (Get<TVXString>(dst) && Get<TVXString>(from)) *Get<TVXString>(dst) = *Get<TVXString>(from);
            break;
        case dtExpression:
            if (Get<TVXExpression>(dst) && Get<TVXExpression>(from))
                *Get<TVXExpression>(dst) = *Get<TVXExpression>(from);
            break;
        case dtFile:
            if (Get<TVXFile>(dst) && Get<TVXFile>(from)) *Get<TVXFile>(dst) = *Get<TVXFile>(from);
            break;
        case dtRichString:
        case dtRichText:
        case dtTemplate:
            if (Get<TWPRtfStorage>(dst) && Get<TWPRtfStorage>(from))
                Get<TWPRtfStorage>(dst)->SetRtfText(Get<TWPRtfStorage>(from)->RtfText());
            break;
        case dtPointer:
            Ref<void>(dst) = Get<void>(from);
            break;
        default:
            break;
        }
    };

    switch (t) {
    case dtBool:
    case dtByte:
    case dtWord:
    case dtDword:
    case dtInt8:
    case dtInt16:
    case dtInt32:
    case dtDouble:
    case dtInt64:
    case dtQword:
        std::memcpy(v, sv, lay.width);
        break;
    case dtString:
    case dtBookCode:
    case dtExpression:
    case dtFile:
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        element(t, v, sv);
        break;
    case dtArray: {
        if (lay.valueType != slay.valueType) break;
        // Arrays of different length share their common part. With 3 source elements and 5 here,
        // elements 3 and 4 keep their values.
        const uint32_t n = std::min(lay.elements, slay.elements);
        const uint8_t et = lay.valueType;
        // Numbers and their flag bytes lie in a row, so both are copied in one block. For object
        // elements the contents are copied but the flags stay.
        if ((et >= dtBool && et <= dtDouble) || et == dtInt64 || et == dtQword) {
            std::memcpy(v, sv, size_t(n) * lay.width);
            std::memcpy(FlagAt(pos), src.buffer_.data() + slay.flagOffset, n);
        } else {
            for (uint32_t e = 0; e < n; ++e)
                element(et, ValueAt(pos, e), src.ValueAt(sp, e));
        }
        break;
    }
    case dtList: {
        TVXList* list = Get<TVXList>(v);
        const TVXList* from = Get<TVXList>(sv);
        if (!list || !from || list == from) break;
        // Common entries are assigned in place, surplus ones removed and missing ones appended.
        // From 4 entries into 2, the first two are assigned and entries 2 and 3 created; from 3
        // into 5, the last two go.
        const uint32_t n = std::min(list->Count(), from->Count());
        for (uint32_t i = 0; i < n; ++i) {
            auto* dst = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
            auto* s = dynamic_cast<const TVXDataObject*>(from->GetItem(static_cast<uint16_t>(i)));
            if (dst && s) dst->Assign(s);
        }
        RemoveFrom(list, n);
        TVXDataClass* elementClass = lay.row->sub.DataClass();
        for (uint32_t i = n; i < from->Count(); ++i) {
            TVXBasic* s = from->GetItem(static_cast<uint16_t>(i));
            TVXDataClassObject* fresh = nullptr;
            // An entry is created even if the source entry is no data object; it then keeps its
            // starting values and the later entries keep their positions.
            if (elementClass) {
                fresh = new TVXDataClassObject(elementClass);
                if (auto* sd = dynamic_cast<const TVXDataObject*>(s)) fresh->Assign(sd);
            } else if (auto* sr = dynamic_cast<const TVXDataClassObject*>(s)) {
                // Classes built from a stream name no element class: the entry is copied as it is.
                fresh = new TVXDataClassObject(sr);
            }
            if (fresh) list->Insert(fresh);
        }
        break;
    }
    case dtBundle: {
        TVXList* list = Get<TVXList>(v);
        const TVXList* from = Get<TVXList>(sv);
        if (!list || !from || list == from) break;
        // Works as for a List, except that entries are of any registered class and copied through
        // BasicAssign.
        const uint32_t n = std::min(list->Count(), from->Count());
        for (uint32_t i = 0; i < n; ++i) {
            TVXBasic* dst = list->GetItem(static_cast<uint16_t>(i));
            TVXBasic* s = from->GetItem(static_cast<uint16_t>(i));
            if (dst && s) dst->BasicAssign(s);
        }
        RemoveFrom(list, n);
        for (uint32_t i = n; i < from->Count(); ++i) {
            TVXBasic* s = from->GetItem(static_cast<uint16_t>(i));
            if (!s) continue;
            // The new entry gets the class of the source entry. If that class gives no instance,
            // the entry is left out and those after it move up.
            if (TVXBasic* fresh = TVXClass(s).CreateInstance()) {
                fresh->BasicAssign(s);
                list->Insert(fresh);
            }
        }
        break;
    }
    case dtDataObject: {
        const TVXDataObject* from = Get<TVXDataObject>(sv);
        if (!from) break;
        // A nested record already present is kept and assigned to, so that pointers to it remain
        // valid; one is made only when the slot is empty.
        if (!Get<TVXDataObject>(v)) {
            TVXDataClass* declared = lay.row->sub.DataClass();
            auto* fresh = declared ? new TVXDataClassObject(declared) : new TVXDataClassObject();
            Ref<TVXDataObject>(ValueAt(pos)) = fresh;
            // Without a declared class the row does not make the record the owner, so the new
            // object has to be noted or it would never be freed.
            if (!declared) Adopt(pos, fresh);
        }
        if (TVXDataObject* nested = Get<TVXDataObject>(ValueAt(pos)); nested != from) nested->Assign(from);
        break;
    }
    case dtBasic: {
        // The copy is the record's own, whether the item is stored or not.
        const TVXBasic* from = Get<TVXBasic>(sv);
        // The duplicate is made before the old object is released, because both items may refer to
        // the same object and this record may own it. A null source leaves the item null.
        TVXBasic* copy = from ? from->Duplicate() : nullptr;
        ReleaseItem(pos);
        Ref<TVXBasic>(ValueAt(pos)) = copy;
        Adopt(pos, copy);
        break;
    }
    default:
        break;
    }
}
