/*
 * Reads and writes record values by path through one virtual lookup, GetData, which answers the
 * address of a value or null. The typed accessors go through GetTypedData and cast that address to
 * the storage type of the requested code; on null a getter answers its own static default and a
 * setter does nothing. Setters that replace a whole reference also call ReleaseHeld between two
 * lookups. The null object's GetData ignores the path and answers cells of one process-wide block,
 * reset before they are handed out. References from failed gets or from the null object are
 * therefore shared and keep their value only until the next such request.
 */
#include "VXDataObject.h"

#include "RtfStorage.h"
#include "VXDataClass.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <cstring>

_class_description* TVXDataObject::class_desc = nullptr;

// type is this method's own copy, so a code that GetData writes back does not reach the caller.
// The accessors below cast the answer without checking its kind, so an override has to answer null
// for a value of another storage kind.
void* TVXDataObject::GetTypedData(const char* path, uint8_t type, uint16_t index) {
    return GetData(path, type, index);
}

// Does nothing here: a data object that owns what its places refer to has to override it, or
// StoreReference overwrites the old reference without freeing it.
void TVXDataObject::ReleaseHeld(const char*, uint8_t, uint16_t, const void*) {}

bool TVXDataObject::IsDefault(const char* path, uint16_t index) {
    uint8_t type = 0;
    // Type 0 accepts whatever type the value has. A null flag answers false, so an unknown path
    // counts as not default, and so does every value of the null object, which has no flag bytes.
    const uint8_t* flag = GetFlagData(path, type, index);
    return flag && (*flag & 1);
}

uint8_t TVXDataObject::TestData(const char* path, uint16_t index) {
    uint8_t type = 0;
    // Relies on GetData filling in type because 0 was passed; the place is only tested for null,
    // and a type written by a failed lookup is dropped.
    return GetData(path, type, index) ? type : 0;
}

// Number accessors: the value in place, or a shared default reset at every failed get.
#define VX_NUMBER_ACCESSORS(Name, T, code, fallback)                                                         \
    T& TVXDataObject::Get##Name(const char* path, uint16_t index) {                                          \
        if (void* place = GetTypedData(path, code, index)) return *static_cast<T*>(place);                   \
        static T shared;                                                                                     \
        shared = fallback;                                                                                   \
        return shared;                                                                                       \
    }                                                                                                        \
    void TVXDataObject::Set##Name(const char* path, T value, uint16_t index) {                               \
        if (void* place = GetTypedData(path, code, index)) *static_cast<T*>(place) = value;                  \
    }

// Each getter has its own static default, so two failed GetInt32 calls answer the same cell: a
// number written through the first reference is gone after the second call. A caller that needs
// the value longer must copy it.
VX_NUMBER_ACCESSORS(Bool, bool, dtBool, false)
VX_NUMBER_ACCESSORS(Byte, uint8_t, dtByte, NaN_Byte)
VX_NUMBER_ACCESSORS(Word, uint16_t, dtWord, NaN_Word)
VX_NUMBER_ACCESSORS(Dword, uint32_t, dtDword, NaN_Dword)
VX_NUMBER_ACCESSORS(Qword, uint64_t, dtQword, NaN_Qword)
VX_NUMBER_ACCESSORS(Int8, int8_t, dtInt8, NaN_Int8)
VX_NUMBER_ACCESSORS(Int16, int16_t, dtInt16, NaN_Int16)
VX_NUMBER_ACCESSORS(Int32, int32_t, dtInt32, NaN_Int32)
VX_NUMBER_ACCESSORS(Int64, int64_t, dtInt64, NaN_Int64)
VX_NUMBER_ACCESSORS(Double, double, dtDouble, NaN_Double())
VX_NUMBER_ACCESSORS(Pointer, void*, dtPointer, nullptr)

#undef VX_NUMBER_ACCESSORS

// Object references: the reference in place, or a shared null reference.
#define VX_REFERENCE_GETTER(Name, T, code)                                                                   \
    T*& TVXDataObject::Get##Name(const char* path, uint16_t index) {                                         \
        if (void* place = GetTypedData(path, code, index)) return *static_cast<T**>(place);                  \
        static T* shared;                                                                                    \
        shared = nullptr;                                                                                    \
        return shared;                                                                                       \
    }

VX_REFERENCE_GETTER(RichString, TWPRtfStorage, dtRichString)
VX_REFERENCE_GETTER(RichText, TWPRtfStorage, dtRichText)
VX_REFERENCE_GETTER(Template, TWPRtfStorage, dtTemplate)
VX_REFERENCE_GETTER(List, TVXList, dtList)
VX_REFERENCE_GETTER(Bundle, TVXList, dtBundle)
VX_REFERENCE_GETTER(Basic, TVXBasic, dtBasic)
VX_REFERENCE_GETTER(File, TVXFile, dtFile)
VX_REFERENCE_GETTER(DataObject, TVXDataObject, dtDataObject)

#undef VX_REFERENCE_GETTER

TVXString& TVXDataObject::GetString(const char* path, uint16_t index) {
    // Two steps: the place holds a pointer to the string, and that pointer may itself be null.
    // Either null leads to the shared empty string.
    if (void* place = GetTypedData(path, dtString, index))
        if (TVXString* s = *static_cast<TVXString**>(place)) return *s;
    static TVXString shared;
    // Clears what an earlier caller may have written through the reference it got from a failed
    // get.
    shared.Clear();
    return shared;
}

TVXString& TVXDataObject::GetBookCode(const char* path, uint16_t index) {
    if (void* place = GetTypedData(path, dtBookCode, index))
        if (TVXString* s = *static_cast<TVXString**>(place)) return *s;
    static TVXString shared;
    shared.Clear();
    return shared;
}

TVXExpression& TVXDataObject::GetExpression(const char* path, uint16_t index) {
    if (void* place = GetTypedData(path, dtExpression, index))
        if (TVXExpression* e = *static_cast<TVXExpression**>(place)) return *e;
    static TVXExpression shared;
    shared = TVXExpression();
    return shared;
}

TVXDataClass* TVXDataObject::GetListClass(const char* path, uint16_t index) {
    // No dereference here, unlike in the other getters: the answer is the class itself and not a
    // cell that points to it.
    return static_cast<TVXDataClass*>(GetTypedData(path, dtListClass, index));
}

void TVXDataObject::SetString(const char* path, const TVXString& value, uint16_t index) {
    // Assigns into the string already held, so references from GetString stay valid. When the cell
    // holds a null pointer no string is created and the value is dropped.
    if (void* place = GetTypedData(path, dtString, index))
        if (TVXString* s = *static_cast<TVXString**>(place)) *s = value;
}

void TVXDataObject::SetBookCode(const char* path, const TVXString& value, uint16_t index) {
    if (void* place = GetTypedData(path, dtBookCode, index))
        if (TVXString* s = *static_cast<TVXString**>(place)) *s = value;
}

void TVXDataObject::SetExpression(const char* path, const TVXExpression& value, uint16_t index) {
    if (void* place = GetTypedData(path, dtExpression, index))
        if (TVXExpression* e = *static_cast<TVXExpression**>(place)) *e = value;
}

void TVXDataObject::SetRichString(const char* path, const TWPRtfStorage* value, uint16_t index) {
    // A null value leaves the item untouched; it does not empty it.
    if (!value) return;
    if (void* place = GetTypedData(path, dtRichString, index))
        if (TWPRtfStorage* s = *static_cast<TWPRtfStorage**>(place)) s->SetRtfText(value->RtfText());
}

void TVXDataObject::SetRichText(const char* path, const TWPRtfStorage* value, uint16_t index) {
    if (!value) return;
    void* place = GetTypedData(path, dtRichText, index);
    if (!place) return;
    TWPRtfStorage* target = *static_cast<TWPRtfStorage**>(place);
    if (!target) return;
    // The content travels through a memory stream, so the source is fully written out before the
    // target starts loading. The position must go back to 0 first, because after saving it stands
    // at the end and the load would find nothing.
    TMemoryStream copy;
    value->SaveToStream(&copy);
    copy.SetPosition(0);
    target->LoadFromStream(&copy);
    uint8_t type = 0;
    // Clears bit 0 and keeps the others: a flag of 3 becomes 2, and IsDefault then answers false.
    // This comes after the load, so an item without a storage keeps its flag.
    if (uint8_t* flag = GetFlagData(path, type, index)) *flag &= static_cast<uint8_t>(~1u);
}

namespace {

// Shared path of the setters that replace a reference. A path that names nothing returns before
// the release, so nothing is freed and the caller keeps value. value is also handed to ReleaseHeld
// as the one to keep; otherwise storing the object already held would free it and then store a
// dead pointer.
template <typename T>
void StoreReference(TVXDataObject* self, const char* path, uint8_t type, uint16_t index, T* value) {
    void* place = self->GetTypedData(path, type, index);
    if (!place) return;
    self->ReleaseHeld(path, type, index, value);
    // Asked again: releasing may not move the value, but the place is only trusted fresh.
    if ((place = self->GetTypedData(path, type, index))) *static_cast<T**>(place) = value;
}

} // namespace

void TVXDataObject::SetTemplate(const char* path, TWPRtfStorage* value, uint16_t index) {
    StoreReference(this, path, dtTemplate, index, value);
}

void TVXDataObject::SetList(const char* path, TVXList* value, uint16_t index) {
    StoreReference(this, path, dtList, index, value);
}

void TVXDataObject::SetBundle(const char* path, TVXList* value, uint16_t index) {
    StoreReference(this, path, dtBundle, index, value);
}

void TVXDataObject::SetBasic(const char* path, TVXBasic* value, uint16_t index) {
    StoreReference(this, path, dtBasic, index, value);
}

void TVXDataObject::SetDataObject(const char* path, TVXDataObject* value, uint16_t index) {
    StoreReference(this, path, dtDataObject, index, value);
}

// ---- the null object ---------------------------------------------------------------------------

VX_IMPLEMENT_CLASS(TVXDataEmptyObject)

namespace {

// The shared values of the null object. They are made once and never freed, so that no order of
// destruction at program end can leave the null object pointing at a dead one.
struct EmptyShared {
    // Eight aligned bytes fit the widest number, a 64-bit integer or a double, and all bits zero
    // read as 0, false or 0.0 in each of the number types.
    alignas(8) unsigned char number[8];
    TVXString* text = new TVXString;
    TWPRtfStorage* rich = new TWPRtfStorage;
    TVXExpression* expression = new TVXExpression;
    TVXList* list = new TVXList;
    TVXFile* file = new TVXFile;
    // The reference cells handed out; reset at every request, so a setter keeps nothing.
    TVXString* textRef = nullptr;
    TWPRtfStorage* richRef = nullptr;
    TVXExpression* expressionRef = nullptr;
    TVXList* listRef = nullptr;
    TVXFile* fileRef = nullptr;
    TVXDataObject* objectRef = nullptr;
    void* pointerRef = nullptr;
    TVXBasic* basicRef = nullptr;
};

EmptyShared& Shared() {
    // Built at first use, so the null object also works while other static objects are still being
    // constructed.
    static EmptyShared* shared = new EmptyShared;
    return *shared;
}

} // namespace

TVXDataEmptyObject::~TVXDataEmptyObject() {
    // The list belongs to all null objects together, so the end of any one of them, a copy
    // included, empties it for the others.
    Shared().list->Clear(true);
}

TVXDataEmptyObject* TVXDataEmptyObject::Instance() {
    static TVXDataEmptyObject* instance = new TVXDataEmptyObject;
    return instance;
}

// type is only read, never written. The place is not null for the listed codes, so a number read
// from the null object is 0 and not the NaN_ fallback of the getter.
void* TVXDataEmptyObject::GetData(const char*, uint8_t& type, uint16_t) {
    EmptyShared& s = Shared();
    switch (type) {
    case dtBool:
    case dtByte:
    case dtInt8:
    case dtWord:
    case dtInt16:
    case dtDword:
    case dtInt32:
    case dtInt64:
    case dtQword:
    case dtDouble:
        // All number types share these bytes. After SetInt32 stores 5 here, the next request for
        // any number zeroes it again.
        std::memset(s.number, 0, sizeof s.number);
        return s.number;
    case dtString:
    case dtBookCode:
        s.text->Clear();
        s.textRef = s.text;
        return &s.textRef;
    case dtRichString:
    case dtRichText:
    case dtTemplate:
        s.rich->Clear();
        s.richRef = s.rich;
        return &s.richRef;
    case dtExpression:
        *s.expression = TVXExpression();
        s.expressionRef = s.expression;
        return &s.expressionRef;
    case dtList:
    case dtBundle:
        s.list->Clear(true);
        s.listRef = s.list;
        return &s.listRef;
    case dtDataObject:
        // Answers the single instance even when another null object was asked, so a chain of
        // nested GetDataObject calls keeps landing on a usable object and never on null.
        s.objectRef = Instance();
        return &s.objectRef;
    case dtPointer:
        s.pointerRef = nullptr;
        return &s.pointerRef;
    case dtBasic:
        s.basicRef = nullptr;
        return &s.basicRef;
    case dtFile:
        s.file->Clear();
        s.fileRef = s.file;
        return &s.fileRef;
    default:
        // Codes not listed, dtListClass among them, have no shared value; GetListClass then
        // answers null.
        return nullptr;
    }
}
