/*
 * Gives the record and list tests sample classes, a filled record and builders for the bytes they
 * expect. RegisterTestObjects enters the object classes in the registry, the functions returning a
 * TVXDataClass hand out static descriptions, and FillAll needs a record made from AllClass.
 * Written turns an object into bytes, which a test can compare with a string put together by
 * Record, Entry and the number helpers. Functions and variables are inline, so source files that
 * include this header in one program share the same counters and descriptions.
 */
#pragma once
// Small data classes for the record tests: one item of every storable type, names with blanks and
// Czech letters (cp1250 bytes), a nested record, list entries, and a counting object class.

#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <cstring>
#include <string>

namespace rt {

// Item names in cp1250, as the tables of the program hold them.
inline const char* const kName = "N\xE1zev objektu"; // Název objektu
inline const char* const kExpr = "V\xFDraz";         // Výraz
// The literal is in two pieces because a hex escape takes in all hex digits that follow. In one
// piece, \x8Aab would be read as a single number too large for a char.
inline const char* const kTemplate = "\x8A"
                                     "ablona";     // Šablona
inline const char* const kNumbers = "\xC8\xEDsla"; // Čísla
// Split for the same reason: d is a hex digit and would join the escape.
inline const char* const kCode = "K\xF3"
                                 "d";       // Kód
inline const char* const kBig = "Velk\xE9"; // Velké

// Counts its living objects; streams one 32-bit number.
class TCounted : public TVXBasic {
    VX_DECLARE_CLASS(TCounted)
    TCounted() { ++alive; }
    // The implicit copy constructor would not raise alive, while the destructor lowers it for
    // copies too, so the count would drift down by one with each copy.
    TCounted(const TCounted& other) : TVXBasic(other), value(other.value) { ++alive; }
    ~TCounted() override { --alive; }
    void Write(TStream* stream) const override {
        // The cast keeps the bit pattern: -1 goes out as FF FF FF FF and Read turns it back into
        // -1.
        const uint32_t v = static_cast<uint32_t>(value);
        stream->WriteBuffer(&v, 4);
    }
    void Read(TStream* stream) override {
        uint32_t v = 0;
        stream->ReadBuffer(&v, 4);
        value = static_cast<int32_t>(v);
    }
    // The cast is unchecked, so other must point to a TCounted. alive stays as it is, since no
    // object is made or destroyed here.
    void BasicAssign(const TVXBasic* other) override { value = static_cast<const TCounted*>(other)->value; }
    // Once it is back at its earlier value, the objects made in between have been destroyed.
    static inline int alive = 0;
    int32_t value = 0;
};
// Null until RegisterTestObjects stores the registry's answer here.
inline _class_description* TCounted::class_desc = nullptr;
inline TVXBasic* TCounted::CreateObj() {
    return new TCounted();
}
inline TVXBasic* TCounted::CopyObj(const TVXBasic* other) {
    return new TCounted(*static_cast<const TCounted*>(other));
}

// A class that stands where documents stand in the class tree, and one below it: readers of
// records and lists must never make them.
class TFakeDocument : public TVXBasic {
    VX_DECLARE_CLASS(TFakeDocument)
    void Write(TStream*) const override {}
    void Read(TStream*) override {}
};
inline _class_description* TFakeDocument::class_desc = nullptr;
inline TVXBasic* TFakeDocument::CreateObj() {
    return new TFakeDocument();
}
// There is no state to copy, so a new object serves as the copy.
inline TVXBasic* TFakeDocument::CopyObj(const TVXBasic*) {
    return new TFakeDocument();
}

// May be called at the start of each test. Registering a name again adds a second description that
// lookups by name do not return, and class_desc would then point to that one, so the flag lets the
// work happen once.
inline void RegisterTestObjects() {
    static bool done = false;
    if (done) return;
    done = true;
    TCounted::class_desc =
        TVXClass::RegistryClass("TCounted", "TVXBasic", &TCounted::CreateObj, &TCounted::CopyObj);
    // A class below the document base, so that the refusal is tested by ancestry; the base itself
    // is registered here only while the library has none.
    if (!TVXClass::FindClass("TVXDocument"))
        TVXClass::RegistryClass("TVXDocument", "TVXBasic", &TFakeDocument::CreateObj,
                                &TFakeDocument::CopyObj);
    // class_desc keeps the description of this derived entry. When the base is registered above,
    // its description is not stored.
    TFakeDocument::class_desc = TVXClass::RegistryClass("TTestReview", "TVXDocument",
                                                        &TFakeDocument::CreateObj, &TFakeDocument::CopyObj);
}

// The table and the class are static, so the pointer stays valid until the program ends and must
// not be deleted. The row with a null name closes the table.
inline TVXDataClass* NestedClass() {
    static DataItem rows[] = {
        {"Podil 1", dtDouble, 0, 0, 0, 1, "Podíl při dělení konstrukce"},
        {"Sel Ki", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_NESTED", 0, rows);
    return &dc;
}

inline TVXDataClass* EntryClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"Rozloha", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_ENTRY", 0, rows);
    return &dc;
}

// Returned by reference, so InitAll can raise the count and a test can read or reset it.
inline int& AllInits() {
    static int count = 0;
    return count;
}

// AllClass passes this function to its description. The VPodil record created here is the one
// FillAll writes into through paths such as VPodil.Podil 1.
inline void InitAll(TVXDataObject* record) {
    ++AllInits();
    record->CreateDataObject("VPodil");
}

// One item of every storable type, and a few that the stream leaves out.
inline TVXDataClass* AllClass() {
    // What the third column holds depends on the type: an element type for an array, a description
    // for a list or nested record, a class name for a bundle. For an array the fourth column is
    // the length, 10 for MRU List, which FillAll fills from 0 to 9.
    static DataItem rows[] = {
        {"Ano", dtBool, 0, 0, 0, 1, nullptr},
        {"Bajt", dtByte, 0, 0, 0, 1, nullptr},
        {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Dvojslovo", dtDword, 0, 0, 0, 1, nullptr},
        {"Int 8", dtInt8, 0, 0, 0, 1, nullptr},
        {"Int 16", dtInt16, 0, 0, 0, 1, nullptr},
        {"Int 32", dtInt32, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {kName, dtString, 0, 0, 0, 1, "Název objektu"},
        {"Rich s", dtRichString, 0, 0, 0, 1, nullptr},
        {"Rich t", dtRichText, 7, 0, 0, 1, nullptr},
        {kExpr, dtExpression, 0, 0, 0, 1, nullptr},
        {kTemplate, dtTemplate, 0, 0, 0, 1, nullptr},
        {"Ukazatel", dtPointer, 0, 0, 0, 1, nullptr},
        {"MRU List", dtArray, dtString, 10, 0, 1, nullptr},
        {kNumbers, dtArray, dtDouble, 3, 0, 1, nullptr},
        {"Pozemky", dtList, EntryClass(), 0, 0, 1, nullptr},
        {"VPodil", dtDataObject, NestedClass(), 0, 0, 1, nullptr},
        {"Objekt", dtBasic, 0, 0, 0, 1, nullptr},
        {"Soubor", dtFile, 0, 0, 0, 1, nullptr},
        {"Objects", dtBundle, "TVXDataClassObject", 0, 0, 1, nullptr},
        {"Odkaz", dtDataObjectRef, 0, 0, 0, 0, nullptr},
        {kCode, dtBookCode, 0, 0, 0, 1, nullptr},
        {kBig, dtInt64, 0, 0, 0, 1, nullptr},
        {"Qw", dtQword, 0, 0, 0, 1, nullptr},
        {"Vyhrazeno", dtReserved13, 0, 0, 0, 1, nullptr},
        {"Pracovni", dtDouble, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_ALL", 1, rows, 0, &InitAll);
    return &dc;
}

inline TWPRtfStorage Rtf(const std::string& text) {
    TWPRtfStorage s;
    s.SetRtfText(text);
    return s;
}

// Puts a distinct value into every item of an AllClass record.
inline void FillAll(TVXDataClassObject& r) {
    r.SetBool("Ano", true);
    r.SetByte("Bajt", 7);
    // These values have their top bit set, and the signed items below are negative, so a wrong
    // width or a lost sign on the way through a stream would change them.
    r.SetWord("Slovo", 0xBEEF);
    r.SetDword("Dvojslovo", 0xDEADBEEF);
    r.SetInt8("Int 8", -5);
    r.SetInt16("Int 16", -300);
    r.SetInt32("Int 32", -70000);
    r.SetDouble("Cena", 1234.5);
    // The source text is UTF-8 and has to be converted, while kName already holds cp1250 bytes.
    r.SetString(kName, Utf8ToVX("Rodinný dům č. 5"));
    const TWPRtfStorage rs = Rtf("{\\rtf1 rich string}"), rt = Rtf("{\\rtf1 rich text}");
    r.SetRichString("Rich s", &rs);
    r.SetRichText("Rich t", &rt);
    r.SetExpression(kExpr, TVXExpression("12,5*4+3"));
    // The template is allocated and handed over without a delete here, unlike rs and rt, which are
    // locals and end with this function.
    r.SetTemplate(kTemplate, new TWPRtfStorage(Rtf("{\\rtf1 template}")));
    for (uint16_t i = 0; i < 10; ++i)
        r.SetString("MRU List.%", TVXString("file") + TVXString(std::to_string(i)), i);
    // The path is built in a temporary string, whose c_str() stays valid until the end of this
    // statement.
    r.SetDouble(std::string(kNumbers).append(".#1").c_str(), 2.25);
    // Entry 0 gets an area of 100.0 and entry 1 gets 101.0, so swapped entries can be told apart.
    for (int i = 0; i < 2; ++i) {
        auto* entry = new TVXDataClassObject(EntryClass());
        entry->SetString("Nazev", TVXString("parcela ") + TVXString(std::to_string(i)));
        entry->SetDouble("Rozloha", 100.0 + i);
        r.GetList("Pozemky")->Insert(entry);
    }
    r.SetDouble("VPodil.Podil 1", 0.25);
    r.SetString("VPodil.Sel Ki", "K1");
    auto* counted = new TCounted;
    counted->value = 42;
    r.SetBasic("Objekt", counted);
    r.GetFile("Soubor")->ChangeName("a.jpg");
    const uint8_t bytes[] = {1, 2, 3};
    r.GetFile("Soubor")->GetFile()->Write(bytes, 3);
    auto* bundled = new TVXDataClassObject(NestedClass());
    bundled->SetString("Sel Ki", "v balíku"_vx);
    r.GetBundle("Objects")->Insert(bundled);
    r.SetBookCode(kCode, "KOD-1");
    r.SetInt64(kBig, -1234567890123LL);
    // All eight bytes differ, so a wrong byte order or swapped halves would show.
    r.SetQword("Qw", 0x0123456789ABCDEFULL);
    r.SetDouble("Pracovni", 99.0);
}

using testutils::Bytes;
using testutils::StreamOf;

inline std::string Written(const TVXBasic& object) {
    TMemoryStream m;
    object.Write(&m);
    return Bytes(m);
}

// Builders of expected stream bytes.
inline std::string U8(uint8_t v) {
    // The form with a count keeps a zero byte: U8(0) has length 1, where a C string would be
    // empty.
    return std::string(1, static_cast<char>(v));
}
inline std::string U16(uint16_t v) {
    // Shifts put the low byte first whatever the host's byte order: 0xBEEF gives EF BE.
    return U8(static_cast<uint8_t>(v)) + U8(static_cast<uint8_t>(v >> 8));
}
inline std::string U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)) + U16(static_cast<uint16_t>(v >> 16));
}
inline std::string U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32));
}
inline std::string F64(double d) {
    uint64_t v;
    // Copies the bits without converting the number: 1.0 gives six zero bytes, then F0 3F.
    std::memcpy(&v, &d, 8);
    return U64(v);
}
inline std::string Text(const std::string& s) {
    // The length counts bytes and no NUL follows: "K1" gives 02 00 00 00 4B 31.
    return U32(static_cast<uint32_t>(s.size())) + s;
}
// One item entry: name, type, flag, then the value bytes.
inline std::string Entry(const std::string& name, uint8_t type, const std::string& value, uint8_t flag = 3) {
    // For the name "a", type 5 and the default flag this gives 01 00 00 00 61 05 03, then the
    // value.
    return Text(name) + U8(type) + U8(flag) + value;
}
inline std::string Record(const std::string& cls, uint16_t version, uint32_t count,
                          const std::string& items) {
    // count is not derived from items, so the caller must keep them in step, or can make them
    // differ to describe a damaged record.
    return Text(cls) + U16(version) + U32(count) + items;
}

} // namespace rt
