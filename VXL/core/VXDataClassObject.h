#pragma once
// TVXDataClassObject: a record, one instance of a data class, holding its values with their flag
// bytes (bit 0 default, bit 1 copy) in one value buffer and owning the strings, rich texts,
// expressions, lists, files and nested records that they refer to. Its stream form is the record
// stream: class name, version, item count, then per item name, type, flag and value.

#include "VXDataClass.h"
#include "VXDataObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TVXDataClassObject : public TVXDataObject {
    VX_DECLARE_CLASS(TVXDataClassObject)

    // An empty record: no class, no buffer.
    TVXDataClassObject() = default;
    // A record of the class with its starting values; the class's init operation has run.
    explicit TVXDataClassObject(TVXDataClass* dataClass);
    // The source's class with starting values, then Assign from the source; the init operation does
    // not run. A null source or one without class gives an empty record.
    explicit TVXDataClassObject(const TVXDataClassObject* source);
    TVXDataClassObject(const TVXDataClassObject& source) : TVXDataClassObject(&source) {}
    TVXDataClassObject& operator=(const TVXDataClassObject&) = delete;
    ~TVXDataClassObject() override;

    // Frees the owned values and the buffer; the record keeps its class.
    void PurgeData();
    // Starting values for all items, or only for the class's last one; what the values held before
    // is not freed.
    void Initialize(bool onlyLast = false);
    // Rebinds the record, keeping the values of the same name and type.
    void SetDataClass(TVXDataClass* dataClass);
    void SetDataClass(const TVXDataClassObject* record);
    TVXDataClass* GetDataClass() const { return dataClass_; }
    uint16_t GetVersion() const;
    bool IsEmpty() const { return !dataClass_ || !hasBuffer_; }
    bool IsSelfDescribed() const { return selfDescribed_; }
    // Path resolution starts in the nested record that the path names (null: the record itself).
    void SetRoot(const char* path, uint16_t index = VX_NO_INDEX);
    // A new record of the class, or null.
    TVXDataClassObject* CreateDCO(TVXDataClass* dataClass) const;
    // Adds an item to the record's class and gives this record room and a starting value for it. The
    // class is shared: meant for a class that no other record uses.
    void InsertItem(DataItem* row);
    void InsertItem(const char* name, uint8_t type, DataItemSub sub, uint32_t count);

    void* GetInternalData() override { return static_cast<TVXDataObject*>(this); }
    void CreateDataObject(const char* path, uint16_t index = VX_NO_INDEX) override;
    void* GetData(const char* path, uint8_t& type, uint16_t index = VX_NO_INDEX) override;
    void Assign(const TVXDataObject* source) override;
    // Whether Assign from this record onto a record of its class, however that one was filled,
    // gives back this record item for item: its class is a registered one, every value is marked
    // as copyable, its lists hold only rows of their element class that answer the same, its
    // bundles are empty and no object is held. Opening tells by it that a rebuild can be skipped.
    bool AssignReproduces() const;
    uint8_t* GetFlagData(const char* path, uint8_t& type, uint16_t index = VX_NO_INDEX) override;
    bool IsDataEmptyObject() const override { return false; }
    uint16_t GetRichTextDefaultEC(const char* path, uint16_t index = VX_NO_INDEX) override;
    void* GetTypedData(const char* path, uint8_t type, uint16_t index) override;
    // What GetTypedData (name, type) answers for the row at the position when the name is that
    // row's own and holds no dot: the place of a plain value (a number, a text, a file), or null for
    // any other row and where the record resolves names from a root of its own. A caller that found
    // the position once reads many records of the class without a look-up by name.
    void* PlainValueAt(uint32_t position, uint8_t type);
    void ReleaseHeld(const char* path, uint8_t type, uint16_t index, const void* keep) override;

    // The registry form: one key per record, a value (or a small group) per persistent item,
    // subkeys for nested records and list entries. Nothing is reported.
    void WriteToRegistry(void* rootKey, const TVXString& key) const override;
    void ReadFromRegistry(void* rootKey, const TVXString& key) override;

    // The record stream. Write needs a seekable stream (the item count is filled in afterwards).
    void Write(TStream* stream) const override;
    // Replaces the record's class and values by the stored record. An unknown class, a newer
    // version or a stream that does not hold the whole record raises EVXException; the record is
    // then empty (unknown class) or holds its class's starting values.
    void Read(TStream* stream) override;
    // The entries of a record stored by an older version, read into a new record whose temporary
    // class is built from the stream (the stream stands at the item count). The caller owns it.
    TVXDataClassObject* ReadUnknown(TStream* stream, uint16_t version);
    // A whole stored record read into this record with a class built from the stream itself.
    void ReadUnknownEx(TStream* stream);
    // Reads one stored value of the type and discards it.
    void SkipItem(TStream* stream, uint8_t type);

private:
    struct Place;
    Place Resolve(const char* path, uint8_t request, uint16_t index);
    TVXDataClassObject* Cursor();
    uint32_t Items() const { return hasBuffer_ ? items_ : 0; }
    uint8_t* ValueAt(uint32_t position, uint32_t element = 0);
    const uint8_t* ValueAt(uint32_t position, uint32_t element = 0) const;
    uint8_t* FlagAt(uint32_t position, uint32_t element = 0);
    void Allocate();
    // Starting values from the position on; held: values held there are freed first (not so in a
    // buffer just allocated, which holds none).
    void StartValues(uint32_t from, bool held);
    void Grow(uint32_t from);
    void InitValue(uint8_t type, uint8_t* value, bool arrayElement);
    void ReleaseValue(uint8_t type, uint8_t* value, bool owned);
    void ReleaseItem(uint32_t position);
    // The nested record or Basic object in the slot is freed with the record: a DataObject item
    // that declares its class, a stored Basic item, or an object the record made itself.
    bool OwnsObjectAt(uint32_t position) const;
    void Adopt(uint32_t position, const void* object);
    void Forget(uint32_t position);
    void TakeOver(TVXDataClassObject& other);
    void RunInit();
    void AssignItem(uint32_t position, const TVXDataClassObject& source, uint32_t sourcePosition);
    void ResetToStart();

    void WriteItems(TStream* stream) const;
    void WriteValue(TStream* stream, uint32_t position) const;
    void ReadItems(TStream* stream, bool addRows);
    void ReadValue(TStream* stream, uint32_t position);
    void ReadArray(TStream* stream, uint32_t position, uint8_t elementType, uint32_t count);
    void ReadElement(TStream* stream, uint8_t type, uint8_t* value);
    TVXDataObject* ReadNestedRecord(TStream* stream);

    bool selfDescribed_ = false;
    bool hasBuffer_ = false;
    TVXDataClass* dataClass_ = nullptr;
    // A class built from a stream, or a copy of one: it belongs to this record alone.
    std::unique_ptr<TVXDataClass> ownClass_;
    std::vector<uint8_t> buffer_;
    uint32_t items_ = 0; // rows of the class that the buffer has room for
    // Nested records and Basic objects that the record made itself (read, copied) where the item
    // alone would not make them its own; freed with the record while they are still in their slot.
    std::vector<std::pair<uint32_t, const void*>> adopted_;
    std::string rootPath_;
    uint16_t rootIndex_ = VX_NO_INDEX;
};
