// The record stream: how a record of a data class is written to and read from a stream, including
// records of older versions and records whose class is taken from the stream itself.

#include "RtfStorage.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXRecordPlace.h"
#include "VXRecordSlots.h"
#include "VXStoredObjects.h"
#include "VXStream.h"
#include "VXString.h"

#include <cstring>
#include <memory>

using namespace vxstored;

namespace {

using vxslot::Get;
using vxslot::Load;
using vxslot::Ref;
using vxslot::Store;

// An item's name, read into a buffer that every item of the record reuses.
std::string_view ReadName(TStream* stream, std::string& buffer) {
    const uint32_t n = ReadU32(stream);
    CheckRemaining(stream, n);
    buffer.resize(n);
    stream->ReadBuffer(buffer.data(), n);
    return buffer;
}

// Stored types that carry no value bytes.
bool HasNoValue(uint8_t t) {
    return (t >= dtReserved13 && t <= dtReserved15) || t == dtPointer || t == dtReserved18 || t == dtRecords;
}

// Types the writer never writes; a reader meeting one cannot know how many bytes follow.
bool IsStoredType(uint8_t t) {
    return t != 0 && t != dtListClass && t != dtDataObjectRef && t <= dtQword;
}

// The fewest bytes one stored value of an Array element type takes.
uint32_t MinElementBytes(uint8_t t) {
    switch (t) {
    case dtExpression:
        return 8;
    case dtString:
    case dtBookCode:
    case dtRichString:
    case dtRichText:
    case dtTemplate:
    case dtFile:
        return 4;
    default:
        return VXItemWidth(t);
    }
}

uint32_t FixedBytes(uint8_t t) {
    switch (t) {
    case dtBool:
    case dtByte:
    case dtInt8:
    case dtWord:
    case dtInt16:
    case dtDword:
    case dtInt32:
    case dtDouble:
    case dtInt64:
    case dtQword:
        return VXItemWidth(t);
    default:
        return 0;
    }
}

void Skip(TStream* stream, uint64_t bytes) {
    CheckRemaining(stream, bytes);
    stream->Seek(static_cast<int64_t>(bytes), soFromCurrent);
}

// Element type and count of a stored Array, checked before anything is made for its values.
void CheckArrayHead(TStream* stream, uint8_t elementType, uint32_t count) {
    if (!VXIsStoredArrayElementType(elementType)) ThrowCorrupt("neznámý typ prvku pole.");
    CheckCount(stream, count, MinElementBytes(elementType));
}

void WriteSimple(TStream* stream, uint8_t type, const uint8_t* v) {
    switch (type) {
    case dtBool:
        WriteU8(stream, Load<bool>(v) ? 1 : 0);
        break;
    case dtByte:
    case dtInt8:
        WriteU8(stream, Load<uint8_t>(v));
        break;
    case dtWord:
    case dtInt16:
        WriteU16(stream, Load<uint16_t>(v));
        break;
    case dtDword:
    case dtInt32:
        WriteU32(stream, Load<uint32_t>(v));
        break;
    case dtDouble:
    case dtInt64:
    case dtQword:
        WriteU64(stream, Load<uint64_t>(v));
        break;
    case dtString:
    case dtBookCode:
        if (const TVXString* s = Get<TVXString>(v))
            s->Write(stream);
        else
            WriteU32(stream, 0);
        break;
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        if (const TWPRtfStorage* s = Get<TWPRtfStorage>(v))
            s->SaveToStream(stream);
        else
            TWPRtfStorage().SaveToStream(stream);
        break;
    case dtExpression:
        if (const TVXExpression* e = Get<TVXExpression>(v))
            e->Write(stream);
        else
            TVXExpression().Write(stream);
        break;
    case dtFile:
        if (const TVXFile* f = Get<TVXFile>(v))
            f->Write(stream);
        else
            TVXFile().Write(stream);
        break;
    default:
        break;
    }
}

} // namespace

// ---- writing -----------------------------------------------------------------------------------

void TVXDataClassObject::Write(TStream* stream) const {
    if (IsEmpty() || !stream) return;
    WriteText(stream, dataClass_->GetName());
    WriteU16(stream, dataClass_->GetVersion());
    const int64_t countAt = stream->GetPosition();
    WriteU32(stream, 0);
    uint32_t count = 0;
    for (uint32_t pos = 0; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const DataItem* row = lay.row;
        if (row->persist != 1) continue;
        const uint8_t t = row->type;
        const uint8_t* v = ValueAt(pos);
        // The stored form has no place for these; writing them would leave every reader out of
        // step, so they are left out.
        if (!IsStoredType(t)) continue;
        if (t == dtArray && !(VXIsStoredArrayElementType(lay.valueType) && lay.elements == row->count))
            continue;
        if (t == dtDataObject) {
            const TVXDataObject* nested = Get<TVXDataObject>(v);
            if (!nested || nested->IsDataEmptyObject() || WritesNothing(nested)) continue;
        }
        if (t == dtBasic) {
            const TVXBasic* object = Get<TVXBasic>(v);
            if (!object || !*object->GetName() || WritesNothing(object)) continue;
        }
        ++count;
        WriteText(stream, row->name);
        WriteU8(stream, t);
        WriteU8(stream, t == dtArray && lay.elements == 0 ? 3 : buffer_[lay.flagOffset]);
        WriteValue(stream, pos);
    }
    const int64_t end = stream->GetPosition();
    stream->SetPosition(countAt);
    WriteU32(stream, count);
    stream->SetPosition(end);
}

void TVXDataClassObject::WriteValue(TStream* stream, uint32_t pos) const {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
    const uint8_t t = lay.row->type;
    const uint8_t* v = ValueAt(pos);
    switch (t) {
    case dtArray:
        WriteU8(stream, lay.valueType);
        WriteU32(stream, lay.elements);
        for (uint32_t e = 0; e < lay.elements; ++e)
            WriteSimple(stream, lay.valueType, ValueAt(pos, e));
        break;
    case dtList:
    case dtBundle:
        if (const TVXList* list = Get<TVXList>(v))
            list->Write(stream);
        else
            TVXList().Write(stream);
        break;
    case dtDataObject:
        Get<TVXDataObject>(v)->Write(stream);
        break;
    case dtBasic: {
        const TVXBasic* object = Get<TVXBasic>(v);
        WriteText(stream, object->GetName());
        object->Write(stream);
        break;
    }
    default:
        if (!HasNoValue(t)) WriteSimple(stream, t, v);
        break;
    }
}

// ---- reading -----------------------------------------------------------------------------------

void TVXDataClassObject::Read(TStream* stream) {
    if (!stream) return;
    Nesting nesting;
    PurgeData();
    dataClass_ = nullptr;
    ownClass_.reset();
    selfDescribed_ = false;
    const TVXString name = ReadText(stream);
    TVXDataClass* dc = std::strlen(name.c_str()) == name.Length()
                           ? TVXDataClass::FindDataClass(std::string_view(name.c_str(), name.Length()))
                           : nullptr;
    if (!dc) throw EVXException(UnknownClassMessage("záznam", name));
    dataClass_ = dc;
    uint16_t version = 0;
    try {
        version = ReadU16(stream);
    } catch (...) {
        Place::Start(*this);
        throw;
    }
    const bool upgrade = version < dc->GetVersion() && dc->GetUpgrade();
    // Read in place, a copy of the image leaves its nested records for afterwards: those stored
    // replace them, so only the ones the store lacks are made.
    const bool nestedLater =
        version <= dc->GetVersion() && !upgrade && Place::StartFromImage(*this, /*nestedLater=*/true);
    if (!nestedLater) Place::Start(*this);
    if (version > dc->GetVersion()) ThrowNewerVersion();
    try {
        if (upgrade) {
            std::unique_ptr<TVXDataClassObject> old(ReadUnknown(stream, version));
            dc->GetUpgrade()(old.get(), this);
        } else {
            ReadItems(stream, false);
            if (nestedLater) Place::FillNested(*this);
        }
    } catch (...) {
        // Nothing half read stays in use: the record falls back to its starting values.
        ResetToStart();
        throw;
    }
}

TVXDataClassObject* TVXDataClassObject::ReadUnknown(TStream* stream, uint16_t version) {
    auto record = std::make_unique<TVXDataClassObject>();
    record->ownClass_ = std::make_unique<TVXDataClass>(nullptr, version, nullptr, 0, nullptr, nullptr, false);
    record->dataClass_ = record->ownClass_.get();
    record->Allocate();
    record->ReadItems(stream, true);
    return record.release();
}

void TVXDataClassObject::ReadUnknownEx(TStream* stream) {
    Nesting nesting;
    PurgeData();
    ownClass_ = std::make_unique<TVXDataClass>(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    dataClass_ = ownClass_.get();
    selfDescribed_ = true;
    Allocate();
    try {
        ReadText(stream); // class name and version: the class is the stream's own
        ReadU16(stream);
        ReadItems(stream, true);
    } catch (...) {
        PurgeData();
        dataClass_ = nullptr;
        ownClass_.reset();
        throw;
    }
}

// The entries of a stored record. With addRows every entry first becomes a row of the record's
// own class, so that the record holds every stored item under its stored name and type; the
// entries are read in one pass, each value once.
void TVXDataClassObject::ReadItems(TStream* stream, bool addRows) {
    const uint32_t count = ReadU32(stream);
    CheckCount(stream, count, 6); // name length, type and flag at least
    uint32_t next = 0;
    std::string buffer;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view key = ReadName(stream, buffer);
        const uint8_t type = ReadU8(stream);
        const uint8_t flag = ReadU8(stream);
        if (!IsStoredType(type)) ThrowCorrupt("neznámý typ položky.");
        uint8_t elementType = 0;
        uint32_t elements = 0;
        if (type == dtArray) {
            elementType = ReadU8(stream);
            elements = ReadU32(stream);
            CheckArrayHead(stream, elementType, elements);
        }
        if (addRows)
            InsertItem(buffer.c_str(), type,
                       type == dtArray ? DataItemSub(uint32_t(elementType)) : DataItemSub(), elements);
        // Stored records list their items in the class's order, leaving out those not stored: the
        // next few rows are tried first.
        int32_t found = -1;
        for (uint32_t ahead = next; found < 0 && ahead < next + 4; ++ahead)
            if (dataClass_->IsIndexOf(ahead, key)) found = static_cast<int32_t>(ahead);
        if (found < 0) found = dataClass_->IndexOf(key);
        next = found >= 0 ? static_cast<uint32_t>(found) + 1 : next;
        const bool known = found >= 0 && static_cast<uint32_t>(found) < items_ &&
                           dataClass_->LayoutAt(static_cast<uint32_t>(found)).row->type == type;
        if (!known) {
            if (type == dtArray)
                for (uint32_t e = 0; e < elements; ++e)
                    SkipItem(stream, elementType);
            else
                SkipItem(stream, type);
            continue;
        }
        const uint32_t pos = static_cast<uint32_t>(found);
        if (type == dtArray) {
            if (dataClass_->LayoutAt(pos).elements) *FlagAt(pos) = flag;
            ReadArray(stream, pos, elementType, elements);
        } else {
            *FlagAt(pos) = flag;
            ReadValue(stream, pos);
        }
    }
}

void TVXDataClassObject::ReadElement(TStream* stream, uint8_t type, uint8_t* v) {
    switch (type) {
    case dtBool:
        Store<bool>(v, ReadU8(stream) != 0); // any byte but 0 is true
        break;
    case dtByte:
    case dtInt8:
        Store<uint8_t>(v, ReadU8(stream));
        break;
    case dtWord:
    case dtInt16:
        Store<uint16_t>(v, ReadU16(stream));
        break;
    case dtDword:
    case dtInt32:
        Store<uint32_t>(v, ReadU32(stream));
        break;
    case dtDouble:
    case dtInt64:
    case dtQword:
        Store<uint64_t>(v, ReadU64(stream));
        break;
    case dtString:
    case dtBookCode:
        if (!Get<TVXString>(v)) Ref<TVXString>(v) = new TVXString;
        Get<TVXString>(v)->Read(stream);
        break;
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        if (!Get<TWPRtfStorage>(v)) Ref<TWPRtfStorage>(v) = new TWPRtfStorage;
        Get<TWPRtfStorage>(v)->Clear();
        Get<TWPRtfStorage>(v)->LoadFromStream(stream);
        break;
    case dtExpression:
        if (!Get<TVXExpression>(v)) Ref<TVXExpression>(v) = new TVXExpression;
        Get<TVXExpression>(v)->Read(stream);
        break;
    case dtFile:
        if (!Get<TVXFile>(v)) Ref<TVXFile>(v) = new TVXFile;
        Get<TVXFile>(v)->Read(stream);
        break;
    default:
        break;
    }
}

void TVXDataClassObject::ReadArray(TStream* stream, uint32_t pos, uint8_t elementType, uint32_t count) {
    const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
    const bool same = elementType == lay.valueType;
    for (uint32_t e = 0; e < count; ++e) {
        if (same && e < lay.elements)
            ReadElement(stream, elementType, ValueAt(pos, e));
        else
            SkipItem(stream, elementType); // surplus values, or values of another element type
    }
}

TVXDataObject* TVXDataClassObject::ReadNestedRecord(TStream* stream) {
    auto record = std::make_unique<TVXDataClassObject>();
    if (selfDescribed_)
        record->ReadUnknownEx(stream);
    else
        record->Read(stream);
    return record.release();
}

void TVXDataClassObject::ReadValue(TStream* stream, uint32_t pos) {
    const DataItem* row = dataClass_->LayoutAt(pos).row;
    const uint8_t t = row->type;
    switch (t) {
    case dtList:
    case dtBundle: {
        TVXList*& list = Ref<TVXList>(ValueAt(pos));
        if (!list) list = new TVXList;
        list->Read(stream, selfDescribed_);
        break;
    }
    case dtDataObject: {
        // The nested record is complete before it takes the slot; the one it replaces (made by the
        // init operation) is freed when the record owned it.
        TVXDataObject* fresh = ReadNestedRecord(stream);
        ReleaseItem(pos);
        Ref<TVXDataObject>(ValueAt(pos)) = fresh;
        if (!row->sub.DataClass()) Adopt(pos, fresh);
        break;
    }
    case dtBasic: {
        // An object made while reading is the record's own, whether the item is stored or not.
        std::unique_ptr<TVXBasic> object(CreateStoredObject(ReadText(stream)));
        object->Read(stream);
        ReleaseItem(pos);
        Ref<TVXBasic>(ValueAt(pos)) = object.get();
        Adopt(pos, object.release());
        break;
    }
    default:
        if (!HasNoValue(t)) ReadElement(stream, t, ValueAt(pos));
        break;
    }
}

void TVXDataClassObject::SkipItem(TStream* stream, uint8_t type) {
    if (!stream) return;
    if (const uint32_t bytes = FixedBytes(type)) {
        Skip(stream, bytes);
        return;
    }
    switch (type) {
    case dtString:
    case dtBookCode:
        Skip(stream, ReadU32(stream));
        break;
    case dtRichString:
    case dtRichText:
    case dtTemplate: {
        TWPRtfStorage scratch;
        scratch.LoadFromStream(stream);
        break;
    }
    case dtExpression: {
        TVXExpression scratch;
        scratch.Read(stream);
        break;
    }
    case dtArray: {
        const uint8_t elementType = ReadU8(stream);
        const uint32_t count = ReadU32(stream);
        CheckArrayHead(stream, elementType, count);
        if (const uint32_t w = FixedBytes(elementType))
            Skip(stream, uint64_t(w) * count);
        else
            for (uint32_t e = 0; e < count; ++e)
                SkipItem(stream, elementType);
        break;
    }
    case dtList:
    case dtBundle: {
        TVXList scratch;
        scratch.Read(stream, selfDescribed_);
        break;
    }
    case dtDataObject:
        delete ReadNestedRecord(stream);
        break;
    case dtBasic: {
        std::unique_ptr<TVXBasic> scratch(CreateStoredObject(ReadText(stream)));
        scratch->Read(stream);
        break;
    }
    case dtFile: {
        TVXFile scratch;
        scratch.Read(stream);
        break;
    }
    default:
        if (!HasNoValue(type)) ThrowCorrupt("neznámý typ položky.");
        break;
    }
}
