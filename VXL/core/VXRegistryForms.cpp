// Registry forms of objects. The root class keeps an object's stream form as one binary value
// ("data", with its byte count in "data_size"); a record keeps a readable key: its class name and
// version, a value (or a small group of values) per persistent item named after the item, and a
// subkey per nested record and list entry.
//
// What is read from the registry is outside input: a value counts only when it has the registry type
// and the size its form writes, every stored count is checked against the bytes really there, and a
// missing or unusable value leaves the item as it was (Int64, Qword, Pointer and lists excepted).

#include "RtfStorage.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXRecordPlace.h"
#include "VXRecordSlots.h"
#include "VXRegistry.h"
#include "VXStoredObjects.h"
#include "VXStream.h"
#include "VXString.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kAllAccess = 0x100;
constexpr uint32_t kReadAccess = 0x200;
// List positions are 16-bit.
constexpr uint32_t kMaxEntries = 65535;

HKEY Root(void* rootKey) {
    return static_cast<HKEY>(rootKey);
}

using vxslot::Get;
using vxslot::Load;
using vxslot::Ref;
using vxslot::Store;

std::string Suffixed(const std::string& name, const char* suffix) {
    return name + suffix;
}

// The name of element or entry i of the item: N.i
std::string Numbered(const char* name, uint32_t i) {
    return std::string(name) + "." + std::to_string(i);
}

// The path of a subkey of key.
TVXString Below(const TVXString& key, const std::string& name) {
    TVXString path(key);
    if (path.Length() > 0 && path[path.Length() - 1] != '\\') path += '\\';
    path += name.c_str();
    return path;
}

// ---- values read with their type and size checked ----------------------------------------------

bool ReadU32(TVXRegistry& reg, const std::string& name, uint32_t& value) {
    if (reg.GetValueType(name.c_str()) != REG_DWORD) return false;
    unsigned char bytes[4] = {0, 0, 0, 0};
    unsigned char* buffer = bytes;
    uint32_t size = sizeof bytes;
    // A longer value does not fit the buffer and fails; a shorter one is no 32-bit value.
    if (!reg.ReadBinary(name.c_str(), buffer, size) || size != sizeof bytes) return false;
    value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool ReadText(TVXRegistry& reg, const std::string& name, TVXString& out) {
    const uint32_t type = reg.GetValueType(name.c_str());
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    TVXString text;
    reg.ReadString(name.c_str(), text, "");
    if (reg.LastResult() != ERROR_SUCCESS) return false;
    out = text;
    return true;
}

bool ReadBytes(TVXRegistry& reg, const std::string& name, std::vector<uint8_t>& out) {
    if (reg.GetValueType(name.c_str()) != REG_BINARY) return false;
    unsigned char* buffer = nullptr;
    uint32_t size = 0;
    const unsigned char* got = reg.ReadBinary(name.c_str(), buffer, size);
    const std::unique_ptr<unsigned char[]> owned(buffer);
    if (!got) return false;
    out.assign(buffer, buffer + size);
    return true;
}

// A block kept as a binary value with its byte count in a 32-bit value beside it: the first `count`
// bytes of the binary value, when both values are usable and it holds that many.
bool ReadSizedBlock(TVXRegistry& reg, const std::string& dataName, const std::string& sizeName,
                    std::vector<uint8_t>& out) {
    uint32_t count = 0;
    std::vector<uint8_t> bytes;
    if (!ReadU32(reg, sizeName, count) || !ReadBytes(reg, dataName, bytes) || bytes.size() < count)
        return false;
    bytes.resize(count);
    out = std::move(bytes);
    return true;
}

void WriteSizedBlock(TVXRegistry& reg, const std::string& dataName, const std::string& sizeName,
                     const std::vector<uint8_t>& bytes) {
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    reg.WriteBinary(dataName.c_str(), bytes.data(), size);
    reg.WriteDword(sizeName.c_str(), size);
}

void StreamBytes(TMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

// ---- one simple value (an item, or an element of an Array) ------------------------------------

void WriteSimple(TVXRegistry& reg, const std::string& name, uint8_t type, const uint8_t* v) {
    const char* n = name.c_str();
    switch (type) {
    case dtBool:
        reg.WriteDword(n, Load<uint8_t>(v) != 0 ? 1u : 0u);
        break;
    case dtByte:
        reg.WriteDword(n, Load<uint8_t>(v));
        break;
    case dtWord:
        reg.WriteDword(n, Load<uint16_t>(v));
        break;
    case dtDword:
    case dtInt32:
        reg.WriteDword(n, Load<uint32_t>(v));
        break;
    case dtInt8:
        reg.WriteDword(n, static_cast<uint32_t>(static_cast<int32_t>(Load<int8_t>(v))));
        break;
    case dtInt16:
        reg.WriteDword(n, static_cast<uint32_t>(static_cast<int32_t>(Load<int16_t>(v))));
        break;
    case dtDouble: {
        const uint64_t bits = Load<uint64_t>(v);
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        reg.WriteBinary(n, bytes, sizeof bytes);
        break;
    }
    case dtInt64:
    case dtQword:
        reg.WriteQword(n, Load<uint64_t>(v));
        break;
    case dtString:
    case dtBookCode: {
        const TVXString* s = Get<TVXString>(v);
        reg.WriteString(n, s ? *s : TVXString());
        break;
    }
    case dtRichString:
    case dtRichText:
    case dtTemplate: {
        TMemoryStream stream;
        if (const TWPRtfStorage* s = Get<TWPRtfStorage>(v))
            s->SaveToStream(&stream);
        else
            TWPRtfStorage().SaveToStream(&stream);
        WriteSizedBlock(reg, name, Suffixed(name, ".data_size"), stream.Bytes());
        break;
    }
    case dtExpression: {
        const TVXExpression* e = Get<TVXExpression>(v);
        reg.WriteString(n, e ? TVXString(*e) : TVXString());
        if (e && !e->Attached().empty()) {
            reg.WriteDword(Suffixed(name, ".extra_size").c_str(),
                           static_cast<uint32_t>(e->Attached().size()));
            reg.WriteBinary(Suffixed(name, ".extra_data").c_str(), e->Attached().data(),
                            static_cast<uint32_t>(e->Attached().size()));
        } else {
            // A block written before would otherwise come back with the expression.
            reg.DeleteValue(Suffixed(name, ".extra_size").c_str());
            reg.DeleteValue(Suffixed(name, ".extra_data").c_str());
        }
        break;
    }
    case dtFile: {
        const TVXFile* f = Get<TVXFile>(v);
        reg.WriteString(n, f ? f->GetName() : TVXString());
        const std::vector<uint8_t> empty;
        const std::vector<uint8_t>& contents = f ? f->GetFile()->Bytes() : empty;
        if (!contents.empty()) {
            reg.WriteDword(Suffixed(name, ".file_size").c_str(), static_cast<uint32_t>(contents.size()));
            reg.WriteBinary(Suffixed(name, ".file_data").c_str(), contents.data(),
                            static_cast<uint32_t>(contents.size()));
        } else {
            // Contents written before would otherwise come back with the emptied file.
            reg.DeleteValue(Suffixed(name, ".file_size").c_str());
            reg.DeleteValue(Suffixed(name, ".file_data").c_str());
        }
        break;
    }
    default:
        break;
    }
}

void ReadSimple(TVXRegistry& reg, const std::string& name, uint8_t type, uint8_t* v) {
    uint32_t number = 0;
    switch (type) {
    case dtBool:
        if (ReadU32(reg, name, number)) Store<bool>(v, number != 0);
        break;
    case dtByte:
    case dtInt8:
        if (ReadU32(reg, name, number)) Store<uint8_t>(v, static_cast<uint8_t>(number));
        break;
    case dtWord:
    case dtInt16:
        if (ReadU32(reg, name, number)) Store<uint16_t>(v, static_cast<uint16_t>(number));
        break;
    case dtDword:
    case dtInt32:
        if (ReadU32(reg, name, number)) Store<uint32_t>(v, number);
        break;
    case dtDouble: {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(reg, name, bytes) || bytes.size() != 8) break;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= uint64_t(bytes[i]) << (8 * i);
        Store<uint64_t>(v, bits);
        break;
    }
    case dtInt64:
    case dtQword: {
        uint32_t hi = 0, lo = 0;
        const bool both = ReadU32(reg, Suffixed(name, "_hi"), hi) && ReadU32(reg, Suffixed(name, "_lo"), lo);
        Store<uint64_t>(v, both ? uint64_t(hi) << 32 | lo : 0);
        break;
    }
    case dtString:
    case dtBookCode: {
        TVXString text;
        if (!ReadText(reg, name, text)) break;
        if (!Get<TVXString>(v)) Ref<TVXString>(v) = new TVXString;
        *Get<TVXString>(v) = text;
        break;
    }
    case dtRichString:
    case dtRichText:
    case dtTemplate: {
        std::vector<uint8_t> bytes;
        if (!ReadSizedBlock(reg, name, Suffixed(name, ".data_size"), bytes) || bytes.empty()) break;
        TMemoryStream stream;
        StreamBytes(stream, bytes);
        // Loaded aside first: damaged bytes raise and leave the value as it was. Loading replaces
        // the storage's text, so items and Array elements end alike.
        TWPRtfStorage loaded;
        loaded.LoadFromStream(&stream, "");
        if (!Get<TWPRtfStorage>(v)) Ref<TWPRtfStorage>(v) = new TWPRtfStorage;
        *Get<TWPRtfStorage>(v) = std::move(loaded);
        break;
    }
    case dtExpression: {
        TVXString text;
        if (!ReadText(reg, name, text)) break;
        if (!Get<TVXExpression>(v)) Ref<TVXExpression>(v) = new TVXExpression;
        TVXExpression* e = Get<TVXExpression>(v);
        *e = text;
        std::vector<uint8_t> block;
        if (!ReadSizedBlock(reg, Suffixed(name, ".extra_data"), Suffixed(name, ".extra_size"), block))
            block.clear();
        e->SetAttached(std::move(block));
        break;
    }
    case dtFile: {
        TVXString fileName;
        if (!ReadText(reg, name, fileName)) break;
        if (!Get<TVXFile>(v)) Ref<TVXFile>(v) = new TVXFile;
        TVXFile* f = Get<TVXFile>(v);
        f->ChangeName(fileName);
        // The stored contents replace the file's: added to them, a file read back into the record
        // it came from would hold its bytes twice.
        std::vector<uint8_t> contents;
        const bool stored =
            ReadSizedBlock(reg, Suffixed(name, ".file_data"), Suffixed(name, ".file_size"), contents);
        f->ClearContents();
        if (stored && !contents.empty())
            f->GetFile()->WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
        break;
    }
    default:
        break;
    }
}

// Types whose values have a form of their own above, as items and as Array elements.
bool IsSimple(uint8_t type) {
    return VXIsStoredArrayElementType(type);
}

// ---- list entries ------------------------------------------------------------------------------

// Entries are numbered without gaps: reading stops at the first number missing, so a gap would lose
// every entry behind it. Entry keys beyond the count, left by an earlier write, are removed, or
// they would come back as entries.
void WriteEntries(TVXRegistry& reg, HKEY root, const TVXString& key, const char* name, const TVXList* list) {
    uint32_t written = 0;
    const uint32_t count = list ? std::min(list->Count(), kMaxEntries) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const TVXBasic* item = list->GetItem(static_cast<uint16_t>(i));
        if (!item || vxstored::WritesNothing(item)) continue;
        item->WriteToRegistry(root, Below(key, Numbered(name, written)));
        ++written;
    }
    for (uint32_t i = written; i < kMaxEntries; ++i) {
        const TVXString stale = Below(key, Numbered(name, i));
        if (!reg.KeyExists(root, stale) || RegDeleteTree(root, stale.c_str()) != ERROR_SUCCESS) break;
    }
}

// A new, empty entry for a List (a record of the row's class) or a Bundle (an object of the class
// the row names); null when the row names nothing that may be made here.
TVXBasic* NewEntry(const DataItem* row) {
    if (row->type == dtList) {
        TVXDataClass* dc = row->sub.DataClass();
        return dc ? new TVXDataClassObject(dc) : nullptr;
    }
    const char* className = row->sub.ClassName();
    const _class_description* d = TVXClass::FindClass(className);
    if (!d || !d->create || vxstored::IsDocumentClass(className)) return nullptr;
    return d->create();
}

void ReadEntries(TVXRegistry& reg, HKEY root, const TVXString& key, const DataItem* row, TVXList*& list) {
    // Entries are read aside, so that an entry raising leaves the list as it was.
    std::vector<std::unique_ptr<TVXBasic>> entries;
    for (uint32_t i = 0; i < kMaxEntries; ++i) {
        const TVXString path = Below(key, Numbered(row->name, i));
        if (!reg.KeyExists(root, path)) break;
        std::unique_ptr<TVXBasic> entry(NewEntry(row));
        if (!entry) break;
        entry->ReadFromRegistry(root, path);
        entries.push_back(std::move(entry));
    }
    if (!list) list = new TVXList;
    list->Clear(true);
    for (auto& entry : entries)
        list->Insert(entry.release());
}

} // namespace

// ---- the base form -----------------------------------------------------------------------------

void TVXBasic::WriteToRegistry(void* rootKey, const TVXString& key) const {
    TVXRegistry reg;
    reg.SetAccess(kAllAccess);
    reg.CreateSecurityAttributes();
    if (!reg.OpenKey(Root(rootKey), key, true)) return;
    TMemoryStream stream;
    Write(&stream);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    if (bytes.size() > 0xFFFFFFFFu) return; // more than a registry value holds
    WriteSizedBlock(reg, "data", "data_size", bytes);
}

void TVXBasic::ReadFromRegistry(void* rootKey, const TVXString& key) {
    TVXRegistry reg;
    reg.SetAccess(kReadAccess);
    reg.CreateSecurityAttributes();
    if (!reg.OpenKey(Root(rootKey), key, false)) return;
    // A count that is no 32-bit value or more than "data" holds leaves the object as it is.
    std::vector<uint8_t> bytes;
    if (!ReadSizedBlock(reg, "data", "data_size", bytes)) return;
    TMemoryStream stream;
    StreamBytes(stream, bytes);
    Read(&stream);
}

// ---- the record form ---------------------------------------------------------------------------

void TVXDataClassObject::WriteToRegistry(void* rootKey, const TVXString& key) const {
    if (IsEmpty()) return;
    const HKEY root = Root(rootKey);
    TVXRegistry reg;
    reg.SetAccess(kAllAccess);
    reg.CreateSecurityAttributes();
    if (!reg.OpenKey(root, key, true)) return;
    reg.WriteString("DCName", TVXString(dataClass_->GetName() ? dataClass_->GetName() : ""));
    reg.WriteDword("DCVersion", dataClass_->GetVersion());
    for (uint32_t pos = 0; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const DataItem* row = lay.row;
        if (row->persist == 0 || !row->name) continue;
        const uint8_t t = row->type;
        switch (t) {
        case dtArray:
            if (IsSimple(lay.valueType))
                for (uint32_t e = 0; e < lay.elements; ++e)
                    WriteSimple(reg, Numbered(row->name, e), lay.valueType, ValueAt(pos, e));
            break;
        case dtList:
        case dtBundle:
            WriteEntries(reg, root, key, row->name, Get<TVXList>(ValueAt(pos)));
            break;
        case dtDataObject: {
            const TVXDataObject* nested = Get<TVXDataObject>(ValueAt(pos));
            if (nested && !nested->IsDataEmptyObject() && !vxstored::WritesNothing(nested))
                nested->WriteToRegistry(root, Below(key, row->name));
            break;
        }
        case dtBasic:
            // In a subkey of its own: in the record's key its values would meet those of the
            // record and of every other such item.
            if (const TVXBasic* object = Get<TVXBasic>(ValueAt(pos)))
                object->WriteToRegistry(root, Below(key, row->name));
            break;
        default:
            // Reserved slots, pointers, embedded records and types without a stored form keep
            // nothing here; the items after them are still written.
            if (IsSimple(t)) WriteSimple(reg, row->name, t, ValueAt(pos));
            break;
        }
    }
}

void TVXDataClassObject::ReadFromRegistry(void* rootKey, const TVXString& key) {
    if (dataClass_ && !hasBuffer_) return;
    vxstored::Nesting nesting;
    const HKEY root = Root(rootKey);
    TVXRegistry reg;
    reg.SetAccess(kReadAccess);
    reg.CreateSecurityAttributes();
    if (!reg.OpenKey(root, key, false)) return;
    TVXString storedName;
    ReadText(reg, "DCName", storedName);
    uint32_t storedVersion = 0;
    ReadU32(reg, "DCVersion", storedVersion);
    const uint16_t version = static_cast<uint16_t>(storedVersion);
    const std::string_view name(storedName.c_str(), storedName.Length());
    if (!dataClass_) {
        // A record made without class (a Bundle entry) becomes a record of the class its key names.
        TVXDataClass* dc =
            name.find('\0') == std::string_view::npos ? TVXDataClass::FindDataClass(name) : nullptr;
        if (!dc || version > dc->GetVersion()) return;
        dataClass_ = dc;
        ownClass_.reset();
        selfDescribed_ = false;
        Allocate();
        Initialize();
        RunInit();
    }
    const char* ownName = dataClass_->GetName() ? dataClass_->GetName() : "";
    if (name != std::string_view(ownName) || version > dataClass_->GetVersion()) return;
    for (uint32_t pos = 0; pos < items_; ++pos) {
        const TVXDataClass::Layout& lay = dataClass_->LayoutAt(pos);
        const DataItem* row = lay.row;
        if (row->persist == 0 || !row->name) continue;
        const uint8_t t = row->type;
        switch (t) {
        case dtArray:
            if (IsSimple(lay.valueType))
                for (uint32_t e = 0; e < lay.elements; ++e)
                    ReadSimple(reg, Numbered(row->name, e), lay.valueType, ValueAt(pos, e));
            break;
        case dtList:
        case dtBundle:
            ReadEntries(reg, root, key, row, Ref<TVXList>(ValueAt(pos)));
            break;
        case dtDataObject: {
            TVXDataObject* nested = Get<TVXDataObject>(ValueAt(pos));
            const TVXString path = Below(key, row->name);
            if (nested && !nested->IsDataEmptyObject() && reg.KeyExists(root, path))
                nested->ReadFromRegistry(root, path);
            break;
        }
        case dtBasic:
            if (TVXBasic* object = Get<TVXBasic>(ValueAt(pos)))
                object->ReadFromRegistry(root, Below(key, row->name));
            break;
        case dtPointer:
            Ref<void>(ValueAt(pos)) = nullptr;
            break;
        default:
            if (IsSimple(t)) ReadSimple(reg, row->name, t, ValueAt(pos));
            break;
        }
    }
}
