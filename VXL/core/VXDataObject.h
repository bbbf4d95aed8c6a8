#pragma once
// TVXDataObject: the typed interface through which records are read and written, addressed by a
// dotted item path ("VPodil.Podil 1", "Pristavba.%.Nazev") and a 16-bit index that a "%" component
// takes (65535 when the path holds none). TVXDataEmptyObject: the null object that answers every
// request with a shared value and keeps nothing.

#include "VXBasic.h"

#include <cstdint>

class TVXDataClass;
class TVXExpression;
class TVXFile;
class TVXList;
class TVXString;
class TWPRtfStorage;

constexpr uint16_t VX_NO_INDEX = 65535;

class TVXDataObject : public TVXBasic {
public:
    static _class_description* class_desc;
    _class_description* _get_class_desc() const override { return class_desc; }

    TVXDataObject() = default;
    TVXDataObject(const TVXDataObject&) = default;
    TVXDataObject& operator=(const TVXDataObject&) = default;

    void Write(TStream* stream) const override = 0;
    void Read(TStream* stream) override = 0;

    // Gives a DataObject item a new nested record of its declared class.
    virtual void CreateDataObject(const char* path, uint16_t index = VX_NO_INDEX) = 0;
    // The place of the value that the path names, or null. type: in the requested type code (0 asks),
    // out the answered type when 0 was passed.
    virtual void* GetData(const char* path, uint8_t& type, uint16_t index = VX_NO_INDEX) = 0;
    // Copies the values of another data object by item name.
    virtual void Assign(const TVXDataObject* source) = 0;
    // The place of the flag byte of the value that GetData answers a place for, or null.
    virtual uint8_t* GetFlagData(const char* path, uint8_t& type, uint16_t index = VX_NO_INDEX) = 0;
    virtual bool IsDataEmptyObject() const = 0;
    // The item's default-text number; 65535 when there is none.
    virtual uint16_t GetRichTextDefaultEC(const char* path, uint16_t index = VX_NO_INDEX) = 0;

    // What the typed accessors stand on: the place of a value of the requested type's storage kind
    // (for the request 23 the List item's element class itself), or null when the path names
    // nothing, names a value of another kind, or an object rather than a place.
    virtual void* GetTypedData(const char* path, uint8_t type, uint16_t index);
    // Frees what the data object owns at the place GetTypedData answers for type, unless it is keep.
    // The setters of object references call it before they store the new reference.
    virtual void ReleaseHeld(const char* path, uint8_t type, uint16_t index, const void* keep);

    // Bit 0 of the value's flag byte; false when the path names nothing.
    bool IsDefault(const char* path, uint16_t index = VX_NO_INDEX);
    // The type code of what the path names; 0 when it names nothing.
    uint8_t TestData(const char* path, uint16_t index = VX_NO_INDEX);

    // A getter answers a reference into the data object, or a shared default (the type's not-given
    // value, an empty text, a null reference) when the path names no value of the accessor's kind;
    // the default is reset at every failed get. A setter then does nothing.
    bool& GetBool(const char* path, uint16_t index = VX_NO_INDEX);
    uint8_t& GetByte(const char* path, uint16_t index = VX_NO_INDEX);
    uint16_t& GetWord(const char* path, uint16_t index = VX_NO_INDEX);
    uint32_t& GetDword(const char* path, uint16_t index = VX_NO_INDEX);
    uint64_t& GetQword(const char* path, uint16_t index = VX_NO_INDEX);
    int8_t& GetInt8(const char* path, uint16_t index = VX_NO_INDEX);
    int16_t& GetInt16(const char* path, uint16_t index = VX_NO_INDEX);
    int32_t& GetInt32(const char* path, uint16_t index = VX_NO_INDEX);
    int64_t& GetInt64(const char* path, uint16_t index = VX_NO_INDEX);
    double& GetDouble(const char* path, uint16_t index = VX_NO_INDEX);
    TVXString& GetString(const char* path, uint16_t index = VX_NO_INDEX);
    TVXString& GetBookCode(const char* path, uint16_t index = VX_NO_INDEX);
    TVXExpression& GetExpression(const char* path, uint16_t index = VX_NO_INDEX);
    TWPRtfStorage*& GetRichString(const char* path, uint16_t index = VX_NO_INDEX);
    TWPRtfStorage*& GetRichText(const char* path, uint16_t index = VX_NO_INDEX);
    TWPRtfStorage*& GetTemplate(const char* path, uint16_t index = VX_NO_INDEX);
    TVXList*& GetList(const char* path, uint16_t index = VX_NO_INDEX);
    TVXList*& GetBundle(const char* path, uint16_t index = VX_NO_INDEX);
    TVXDataClass* GetListClass(const char* path, uint16_t index = VX_NO_INDEX);
    void*& GetPointer(const char* path, uint16_t index = VX_NO_INDEX);
    TVXBasic*& GetBasic(const char* path, uint16_t index = VX_NO_INDEX);
    TVXFile*& GetFile(const char* path, uint16_t index = VX_NO_INDEX);
    TVXDataObject*& GetDataObject(const char* path, uint16_t index = VX_NO_INDEX);

    void SetBool(const char* path, bool value, uint16_t index = VX_NO_INDEX);
    void SetByte(const char* path, uint8_t value, uint16_t index = VX_NO_INDEX);
    void SetWord(const char* path, uint16_t value, uint16_t index = VX_NO_INDEX);
    void SetDword(const char* path, uint32_t value, uint16_t index = VX_NO_INDEX);
    void SetQword(const char* path, uint64_t value, uint16_t index = VX_NO_INDEX);
    void SetInt8(const char* path, int8_t value, uint16_t index = VX_NO_INDEX);
    void SetInt16(const char* path, int16_t value, uint16_t index = VX_NO_INDEX);
    void SetInt32(const char* path, int32_t value, uint16_t index = VX_NO_INDEX);
    void SetInt64(const char* path, int64_t value, uint16_t index = VX_NO_INDEX);
    void SetDouble(const char* path, double value, uint16_t index = VX_NO_INDEX);
    void SetString(const char* path, const TVXString& value, uint16_t index = VX_NO_INDEX);
    void SetBookCode(const char* path, const TVXString& value, uint16_t index = VX_NO_INDEX);
    void SetExpression(const char* path, const TVXExpression& value, uint16_t index = VX_NO_INDEX);
    // Copies the given storage's RTF text; the flag byte stays as it is.
    void SetRichString(const char* path, const TWPRtfStorage* value, uint16_t index = VX_NO_INDEX);
    // Copies the given storage's content and clears the value's default bit.
    void SetRichText(const char* path, const TWPRtfStorage* value, uint16_t index = VX_NO_INDEX);
    // The record owns the given storage or list from then on, and frees the one it owned before.
    // When the path names no such item nothing is taken over: the caller still owns value.
    void SetTemplate(const char* path, TWPRtfStorage* value, uint16_t index = VX_NO_INDEX);
    void SetList(const char* path, TVXList* value, uint16_t index = VX_NO_INDEX);
    void SetBundle(const char* path, TVXList* value, uint16_t index = VX_NO_INDEX);
    // Never owned.
    void SetPointer(const char* path, void* value, uint16_t index = VX_NO_INDEX);
    // A stored Basic item owns the object from then on; a transient one (persist 0) only refers
    // to it. Either frees the object it owned before.
    void SetBasic(const char* path, TVXBasic* value, uint16_t index = VX_NO_INDEX);
    // A record of the item's declared class is owned, and the one held before is freed; the record
    // of an item without declared class, or of a DataObject reference, is not owned.
    void SetDataObject(const char* path, TVXDataObject* value, uint16_t index = VX_NO_INDEX);
};

class TVXDataEmptyObject : public TVXDataObject {
    VX_DECLARE_CLASS(TVXDataEmptyObject)

    TVXDataEmptyObject() = default;
    TVXDataEmptyObject(const TVXDataEmptyObject&) = default;
    // Empties the shared list.
    ~TVXDataEmptyObject() override;

    // The shared null object; it lives until the program ends.
    static TVXDataEmptyObject* Instance();

    void Write(TStream*) const override {}
    void Read(TStream*) override {}
    void CreateDataObject(const char*, uint16_t = VX_NO_INDEX) override {}
    // Chosen by the requested type alone: every number is 0, texts, lists and files are shared empty
    // ones reset at every request, a DataObject is the null object itself.
    void* GetData(const char* path, uint8_t& type, uint16_t index = VX_NO_INDEX) override;
    void Assign(const TVXDataObject*) override {}
    uint8_t* GetFlagData(const char*, uint8_t&, uint16_t = VX_NO_INDEX) override { return nullptr; }
    bool IsDataEmptyObject() const override { return true; }
    uint16_t GetRichTextDefaultEC(const char*, uint16_t = VX_NO_INDEX) override { return 65535; }
};
