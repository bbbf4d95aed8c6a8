/*
 * Checks how objects are stored under a registry key and read back, in two forms. The base form
 * keeps an object's stream bytes in "data" and their count in "data_size"; the record form keeps a
 * class name, a version, and values or subkeys named after the items. Tests write through
 * WriteToRegistry, inspect or alter the result with plain registry calls, then read into an object
 * that usually holds other values, so that an item kept, cleared or replaced can be told apart.
 * The fixture gives a test its own key, emptied before the test starts.
 */
#include "RecordTestClasses.h"
#include "Registry.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace rt;
using testutils::Hex;

namespace {

// Closes a DataItem table. The tables built in the tests go to TVXDataClass without a row count,
// so this row with its null name has to stand last.
constexpr DataItem kEnd{nullptr, 0, 0, 0, 0, 0, nullptr};
// Parent of the test keys. SetUp deletes a whole tree below it, so nothing but test data belongs
// here.
const std::string kBase = "Software\\Vexor-Kyv\\Tamvaronix\\Forms";

void* Hkcu() {
    return HKEY_CURRENT_USER;
}

// One stored value as the registry holds it. A missing key and a missing value both leave exists
// false, while a value of zero bytes has exists true and empty bytes.
struct Raw {
    bool exists = false;
    uint32_t type = 0;
    std::string bytes;
};

// Asks twice: the first query passes no buffer and yields type and size, the second fetches the
// bytes. It bypasses the classes under test, so a mistake made alike in writing and reading still
// shows. For a string the bytes include the closing NUL.
Raw ReadRaw(const std::string& key, const std::string& name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return {};
    Raw raw;
    uint32_t size = 0;
    if (RegQueryValueEx(k, name.c_str(), nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS) {
        // The string must have its full length before the second query, which writes straight into
        // it; size tells the call how much room there is.
        raw.bytes.assign(size, '\0');
        raw.exists = RegQueryValueEx(k, name.c_str(), nullptr, &raw.type,
                                     reinterpret_cast<uint8_t*>(raw.bytes.data()), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(k);
    return raw;
}

// Creates the key when it is missing, so a test can also build a key by hand. Type and bytes are
// stored as given, even if they do not match, such as a REG_DWORD of 2 bytes. A failing ASSERT
// leaves only this helper, not the calling test.
void SetRaw(const std::string& key, const std::string& name, uint32_t type, const std::string& bytes) {
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(k, name.c_str(), 0, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint32_t>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

// Fails when the value is not there. Without that, a case with a misspelt name would change
// nothing and could pass for the wrong reason.
void DeleteRaw(const std::string& key, const std::string& name) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(k, name.c_str()), ERROR_SUCCESS) << name;
    RegCloseKey(k);
}

bool KeyThere(const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// The stored form of a REG_SZ value, with its closing NUL: "abc" becomes 4 bytes. Comparisons with
// ReadRaw need it, because the raw bytes carry the NUL too.
std::string Sz(const std::string& text) {
    return text + '\0';
}

// The key is named after the running test, so tests do not see each other's values. It is deleted
// before the test and not after it: leftovers of a broken run do no harm, and the last result can
// still be looked at in the registry.
class RegistryForms : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestObjects();
        key_ = kBase + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The result is ignored on purpose of the first run, when there is no key to delete.
        RegDeleteTree(HKEY_CURRENT_USER, key_.c_str());
    }
    TVXString Key() const { return TVXString(key_.c_str()); }
    // The name is one key name even when it holds a dot: "Pozemky.1" is a single subkey beside
    // "Pozemky.0", not a key inside "Pozemky".
    std::string Sub(const std::string& name) const { return key_ + "\\" + name; }

    std::string key_;
};

// Makes a list with one new TCounted per number, in the given order. The tests use a lone 99 as
// the content that reading must either replace or leave alone.
TVXList CountedList(std::initializer_list<int32_t> values) {
    TVXList list;
    for (int32_t v : values) {
        auto* c = new TCounted;
        c->value = v;
        list.Insert(c);
    }
    return list;
}

TVXDataClassObject* Entry(const char* name, double area) {
    auto* e = new TVXDataClassObject(EntryClass());
    e->SetString("Nazev", name);
    e->SetDouble("Rozloha", area);
    return e;
}

// Joins the names with commas, so one comparison checks count, order and content: two entries give
// "a,b", an empty list gives "". The cast is unchecked, so the list may hold only records that
// have an item "Nazev", and no null entry.
std::string ListNames(TVXList* list) {
    std::string names;
    for (uint32_t i = 0; i < list->Count(); ++i) {
        auto* e = static_cast<TVXDataClassObject*>(list->GetItem(static_cast<uint16_t>(i)));
        names += (i ? "," : "") + std::string(e->GetString("Nazev").c_str());
    }
    return names;
}

} // namespace

// ---- the base form -----------------------------------------------------------------------------

TEST_F(RegistryForms, BaseFormKeepsTheStreamFormAndReadsItBack) {
    // Two entries, one of them negative, are compared through Written, the object's own stream
    // form. The stored bytes must equal that form exactly, and the count must equal the number of
    // bytes stored.
    const TVXList list = CountedList({5, -7});
    list.WriteToRegistry(Hkcu(), Key());
    const Raw data = ReadRaw(key_, "data"), size = ReadRaw(key_, "data_size");
    ASSERT_TRUE(data.exists && size.exists);
    EXPECT_EQ(data.type, REG_BINARY);
    EXPECT_EQ(Hex(data.bytes), Hex(Written(list)));
    EXPECT_EQ(size.type, REG_DWORD);
    EXPECT_EQ(Hex(size.bytes), Hex(U32(static_cast<uint32_t>(data.bytes.size()))));

    // Starts with another number and another length, so equal stream forms afterwards prove that
    // the old entry was replaced and not added to.
    TVXList back = CountedList({99});
    back.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(Hex(Written(back)), Hex(Written(list)));

    // A key that is missing, or lacks one of the two values, leaves the object untouched.
    TVXList untouched = CountedList({99});
    const std::string before = Written(untouched);
    untouched.ReadFromRegistry(Hkcu(), TVXString((key_ + "\\missing").c_str()));
    EXPECT_EQ(Written(untouched), before);
    DeleteRaw(key_, "data_size");
    untouched.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(Written(untouched), before);
}

TEST_F(RegistryForms, BaseFormIgnoresUnusableValuesAndRaisesOnDamagedBytes) {
    const TVXList list = CountedList({5, -7});
    const std::string bytes = Written(list);
    struct Case {
        const char* what;
        const char* name;
        uint32_t type;
        std::string value;
    };
    // Each row spoils one value and leaves the other as written. The count may not exceed the
    // bytes stored, must be a REG_DWORD and must be exactly 4 bytes wide; the rows of 2 and 8
    // bytes hold the right number in the wrong width. In the last row the bytes are right and only
    // the type is wrong.
    const Case cases[] = {
        {"count beyond the data", "data_size", REG_DWORD, U32(static_cast<uint32_t>(bytes.size()) + 1)},
        {"count as a string", "data_size", REG_SZ, Sz("16")},
        {"count of 2 bytes", "data_size", REG_DWORD, U16(static_cast<uint16_t>(bytes.size()))},
        {"count of 8 bytes", "data_size", REG_DWORD, U64(bytes.size())},
        {"data as a string", "data", REG_SZ, bytes},
    };
    for (const Case& c : cases) {
        // Written anew for each case, which repairs the value spoilt by the case before; otherwise
        // two faults would overlap and the result would prove nothing.
        list.WriteToRegistry(Hkcu(), Key());
        SetRaw(key_, c.name, c.type, c.value);
        TVXList target = CountedList({99});
        const std::string before = Written(target);
        target.ReadFromRegistry(Hkcu(), Key());
        EXPECT_EQ(Written(target), before) << c.what;
    }
    // Bytes that the object's own reader refuses raise its clear error; the list stays as it was.
    list.WriteToRegistry(Hkcu(), Key());
    // A count 2 too small passes the check against the stored size, so the bytes do reach the
    // list's reader, which then runs out of data. That is why this raises, while a count 1 too
    // large above is ignored silently.
    SetRaw(key_, "data_size", REG_DWORD, U32(static_cast<uint32_t>(bytes.size()) - 2));
    TVXList target = CountedList({99});
    const std::string before = Written(target);
    EXPECT_THROW(target.ReadFromRegistry(Hkcu(), Key()), EVXException);
    EXPECT_EQ(Written(target), before);
}

// ---- the record form ---------------------------------------------------------------------------

TEST_F(RegistryForms, RecordKeyHoldsOneValueOrGroupPerPersistentItem) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    r.WriteToRegistry(Hkcu(), Key());
    struct Expect {
        std::string name;
        uint32_t type;
        std::string bytes;
    };
    const std::string rt = "{\\rtf1 rich text}";
    // Small integers are widened to 32 bits with their sign: -5 becomes 0xFFFFFFFB and -300
    // becomes 0xFFFFFED4. 64-bit items are split into "_hi" and "_lo", so 0x0123456789ABCDEF gives
    // 0x01234567 and 0x89ABCDEF. Rich text keeps its own 4-byte count inside the value, so 17
    // bytes of text give a data_size of 21. Array elements carry their index after a dot.
    const Expect expected[] = {
        {"DCName", REG_SZ, Sz("DC_T_ALL")},
        {"DCVersion", REG_DWORD, U32(1)},
        {"Ano", REG_DWORD, U32(1)},
        {"Bajt", REG_DWORD, U32(7)},
        {"Slovo", REG_DWORD, U32(0xBEEF)},
        {"Dvojslovo", REG_DWORD, U32(0xDEADBEEF)},
        {"Int 8", REG_DWORD, U32(0xFFFFFFFB)},
        {"Int 16", REG_DWORD, U32(0xFFFFFED4)},
        {"Int 32", REG_DWORD, U32(static_cast<uint32_t>(-70000))},
        {"Cena", REG_BINARY, F64(1234.5)},
        {kName, REG_SZ, Sz(Utf8ToVX("Rodinný dům č. 5").c_str())},
        {"Rich t", REG_BINARY, Text(rt)},
        {"Rich t.data_size", REG_DWORD, U32(static_cast<uint32_t>(4 + rt.size()))},
        {kExpr, REG_SZ, Sz("12,5*4+3")},
        {"MRU List.0", REG_SZ, Sz("file0")},
        {"MRU List.9", REG_SZ, Sz("file9")},
        {std::string(kNumbers) + ".1", REG_BINARY, F64(2.25)},
        {"Soubor", REG_SZ, Sz("a.jpg")},
        {"Soubor.file_size", REG_DWORD, U32(3)},
        {"Soubor.file_data", REG_BINARY, std::string("\x01\x02\x03")},
        {kCode, REG_SZ, Sz("KOD-1")},
        {std::string(kBig) + "_hi", REG_DWORD, U32(static_cast<uint32_t>(uint64_t(-1234567890123LL) >> 32))},
        {std::string(kBig) + "_lo", REG_DWORD, U32(static_cast<uint32_t>(uint64_t(-1234567890123LL)))},
        {"Qw_hi", REG_DWORD, U32(0x01234567)},
        {"Qw_lo", REG_DWORD, U32(0x89ABCDEF)},
    };
    // The type is compared as well as the bytes, since a value with the right bytes under another
    // type is not accepted by the reader.
    for (const Expect& e : expected) {
        const Raw raw = ReadRaw(key_, e.name);
        EXPECT_TRUE(raw.exists) << e.name;
        EXPECT_EQ(raw.type, e.type) << e.name;
        EXPECT_EQ(Hex(raw.bytes), Hex(e.bytes)) << e.name;
    }
    // Rows without a form, and rows that are not persistent, leave nothing.
    for (const char* absent :
         {"Ukazatel", "Vyhrazeno", "Odkaz", "Pracovni", "MRU List.10", "Pozemky", "Objekt"})
        EXPECT_FALSE(ReadRaw(key_, absent).exists) << absent;
    // The expression in this record has no attached block, so its optional count must not be
    // written either.
    EXPECT_FALSE(ReadRaw(key_, std::string(kExpr) + ".extra_size").exists);

    // Nested records and list entries are subkeys; the Basic object keeps its base form in one.
    EXPECT_EQ(Hex(ReadRaw(Sub("VPodil"), "DCName").bytes), Hex(Sz("DC_T_NESTED")));
    // The item is stored under its plain name inside the subkey, while the record's getters reach
    // the same item by the path "VPodil.Podil 1".
    EXPECT_EQ(Hex(ReadRaw(Sub("VPodil"), "Podil 1").bytes), Hex(F64(0.25)));
    EXPECT_EQ(Hex(ReadRaw(Sub("Pozemky.1"), "Nazev").bytes), Hex(Sz("parcela 1")));
    // The list holds two entries, numbered 0 and 1; a key with number 2 would be read back as a
    // third.
    EXPECT_FALSE(KeyThere(Sub("Pozemky.2")));
    EXPECT_EQ(Hex(ReadRaw(Sub("Objects.0"), "DCName").bytes), Hex(Sz("DC_T_NESTED")));
    EXPECT_EQ(Hex(ReadRaw(Sub("Objekt"), "data").bytes), Hex(U32(42)));
    // The record's own key must not hold a base form beside its items; only the subkey of the
    // Basic object has "data".
    EXPECT_FALSE(ReadRaw(key_, "data").exists);
}

TEST_F(RegistryForms, RecordReadsBackEveryPersistentItem) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    // Gives the expression a block of 5 bytes, so that the optional extra values take part in this
    // round trip.
    TVXExpression withBlock("1+2");
    withBlock.SetAttached({1, 2, 3, 4, 5});
    r.SetExpression(kExpr, withBlock);
    const TWPRtfStorage elementText = Rtf("{\\rtf1 element}");
    r.WriteToRegistry(Hkcu(), Key());

    TVXDataClassObject b(AllClass());
    // This item is not persistent, so the value set here must still be there after reading.
    b.SetDouble("Pracovni", 5.0);
    b.SetBasic("Objekt", new TCounted); // only a present object reads itself
    b.ReadFromRegistry(Hkcu(), Key());

    EXPECT_EQ(b.GetBool("Ano"), true);
    EXPECT_EQ(b.GetByte("Bajt"), 7);
    EXPECT_EQ(b.GetWord("Slovo"), 0xBEEF);
    EXPECT_EQ(b.GetDword("Dvojslovo"), 0xDEADBEEFu);
    EXPECT_EQ(b.GetInt8("Int 8"), -5);
    EXPECT_EQ(b.GetInt16("Int 16"), -300);
    EXPECT_EQ(b.GetInt32("Int 32"), -70000);
    EXPECT_EQ(b.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(b.GetString(kName), r.GetString(kName));
    EXPECT_EQ(*b.GetRichString("Rich s"), *r.GetRichString("Rich s"));
    EXPECT_EQ(*b.GetRichText("Rich t"), *r.GetRichText("Rich t"));
    EXPECT_EQ(*b.GetTemplate(kTemplate), *r.GetTemplate(kTemplate));
    // The comparison with a string covers only the text of the expression; the attached block
    // needs the check that follows.
    EXPECT_EQ(b.GetExpression(kExpr), TVXString("1+2"));
    EXPECT_EQ(b.GetExpression(kExpr).Attached(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    for (uint16_t i = 0; i < 10; ++i)
        EXPECT_EQ(b.GetString("MRU List.%", i), r.GetString("MRU List.%", i)) << i;
    const std::string numbers(kNumbers);
    // Element 0 is a NaN, which compares unequal even to itself, so EXPECT_EQ could not confirm
    // it.
    EXPECT_TRUE(std::isnan(b.GetDouble((numbers + ".#0").c_str())));
    EXPECT_EQ(b.GetDouble((numbers + ".#1").c_str()), 2.25);
    EXPECT_EQ(ListNames(b.GetList("Pozemky")), "parcela 0,parcela 1");
    EXPECT_EQ(static_cast<TVXDataClassObject*>(b.GetList("Pozemky")->GetItem(1))->GetDouble("Rozloha"),
              101.0);
    EXPECT_EQ(b.GetDouble("VPodil.Podil 1"), 0.25);
    EXPECT_EQ(b.GetString("VPodil.Sel Ki"), TVXString("K1"));
    ASSERT_NE(b.GetBasic("Objekt"), nullptr);
    // The object set before reading began with another value; 42 came from "data" in its subkey.
    EXPECT_EQ(static_cast<TCounted*>(b.GetBasic("Objekt"))->value, 42);
    EXPECT_EQ(b.GetFile("Soubor")->GetName(), TVXString("a.jpg"));
    EXPECT_EQ(Hex(Bytes(*b.GetFile("Soubor")->GetFile())), "01 02 03");
    // A Bundle entry made without class takes the class its key names.
    ASSERT_EQ(b.GetBundle("Objects")->Count(), 1u);
    auto* bundled = static_cast<TVXDataClassObject*>(b.GetBundle("Objects")->GetItem(0));
    ASSERT_EQ(bundled->GetDataClass(), NestedClass());
    EXPECT_EQ(bundled->GetString("Sel Ki"), "v balíku"_vx);
    EXPECT_EQ(b.GetBookCode(kCode), TVXString("KOD-1"));
    EXPECT_EQ(b.GetInt64(kBig), -1234567890123LL);
    EXPECT_EQ(b.GetQword("Qw"), 0x0123456789ABCDEFULL);
    EXPECT_EQ(b.GetDouble("Pracovni"), 5.0); // not persistent: not touched

    // Read back into the record it came from, every value is the same (file contents not doubled).
    r.ReadFromRegistry(Hkcu(), Key());
    // The file already held these three bytes before reading. Appending to them would give 01 02
    // 03 01 02 03, and a list not emptied first would show four entries.
    EXPECT_EQ(Hex(Bytes(*r.GetFile("Soubor")->GetFile())), "01 02 03");
    EXPECT_EQ(ListNames(r.GetList("Pozemky")), "parcela 0,parcela 1");
}

TEST_F(RegistryForms, ForeignOrNewerKeysChangeNothing) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    r.WriteToRegistry(Hkcu(), Key());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool read;
    };
    // The class name must match exactly, case included, and be a string. The stored version may
    // not be above the class's 1, and only its low 16 bits count: 0x10002 is taken as 2 and
    // refused, 0x70001 as 1 and read. A missing version does not prevent reading, but a missing
    // class name does.
    const Case cases[] = {
        {"another class", [&] { SetRaw(key_, "DCName", REG_SZ, Sz("DC_T_NESTED")); }, false},
        {"class name of other case", [&] { SetRaw(key_, "DCName", REG_SZ, Sz("dc_t_all")); }, false},
        {"no class name", [&] { DeleteRaw(key_, "DCName"); }, false},
        {"class name not a string", [&] { SetRaw(key_, "DCName", REG_BINARY, "DC_T_ALL"); }, false},
        {"newer version", [&] { SetRaw(key_, "DCVersion", REG_DWORD, U32(2)); }, false},
        {"newer in the low 16 bits", [&] { SetRaw(key_, "DCVersion", REG_DWORD, U32(0x10002)); }, false},
        {"older version", [&] { SetRaw(key_, "DCVersion", REG_DWORD, U32(0)); }, true},
        {"same in the low 16 bits", [&] { SetRaw(key_, "DCVersion", REG_DWORD, U32(0x70001)); }, true},
        {"no version", [&] { DeleteRaw(key_, "DCVersion"); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        // Taken before the record is made, because the constructor itself adds one to the counter.
        const int initsBefore = AllInits();
        TVXDataClassObject b(AllClass());
        b.ReadFromRegistry(Hkcu(), Key());
        EXPECT_EQ(AllInits(), initsBefore + 1) << c.what; // the constructor's; reading runs none
        // A refused key must leave the state of a new record: NaN_Byte here and an empty list
        // below, not a record read halfway.
        EXPECT_EQ(b.GetByte("Bajt"), c.read ? 7 : NaN_Byte) << c.what;
        EXPECT_EQ(b.GetList("Pozemky")->Count(), c.read ? 2u : 0u) << c.what;
        // Puts back the only two values the cases touch, also when one was deleted, so the next
        // case again starts from a key that would be read.
        SetRaw(key_, "DCName", REG_SZ, Sz("DC_T_ALL"));
        SetRaw(key_, "DCVersion", REG_DWORD, U32(1));
    }
}

TEST_F(RegistryForms, MissingOrUnusableValuesLeaveTheItem) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    const std::string rt = "{\\rtf1 rich text}";
    // One change to a correctly written key and the check of the item it concerns, made after
    // reading.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void(TVXDataClassObject&)> check;
    };
    // The record read into holds values other than the stored ones, set by Prepare.
    auto prepare = [](TVXDataClassObject& b) {
        // These values differ from the stored ones, so a check can tell three outcomes apart: the
        // old value kept, the stored one read, or the item reset.
        b.SetDword("Dvojslovo", 5);
        b.SetQword("Qw", 9);
        b.SetInt64(kBig, 9);
        b.SetDouble("Cena", 8.5);
        const TWPRtfStorage keep = Rtf("keep");
        b.SetRichText("Rich t", &keep);
        b.SetString(kName, "old");
        b.SetBool("Ano", false);
        b.GetFile("Soubor")->GetFile()->Write("zz", 2);
        // Static, so that its address stays valid after prepare returns. The pointer must not be
        // null beforehand, or the case "pointer" could not show that reading sets it to null.
        static int place;
        b.SetPointer("Ukazatel", &place);
    };
    // Mostly, a missing value, a wrong type or a wrong width keeps the old value. A 64-bit item
    // with one unusable half becomes 0 instead: it is neither the old 9 nor built from the good
    // half. Narrow integers keep their low bits, so 0x1FF gives 0xFF, 0x12345 gives 0x2345, and
    // 0x180 gives 0x80, which is -128 as an Int8. Any nonzero Bool counts as true. The rich text
    // count of 22 is one more than the 21 bytes stored.
    const Case cases[] = {
        {"32-bit value deleted", [&] { DeleteRaw(key_, "Dvojslovo"); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDword("Dvojslovo"), 5u); }},
        {"low half of a Qword deleted", [&] { DeleteRaw(key_, "Qw_lo"); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetQword("Qw"), 0u); }},
        {"high half of an Int64 deleted", [&] { DeleteRaw(key_, std::string(kBig) + "_hi"); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetInt64(kBig), 0); }},
        {"Qword half of 8 bytes", [&] { SetRaw(key_, "Qw_hi", REG_DWORD, U64(1)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetQword("Qw"), 0u); }},
        {"Double of 4 bytes", [&] { SetRaw(key_, "Cena", REG_BINARY, U32(1)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDouble("Cena"), 8.5); }},
        {"Double of 9 bytes", [&] { SetRaw(key_, "Cena", REG_BINARY, F64(1.0) + "x"); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDouble("Cena"), 8.5); }},
        {"Double as a 64-bit value", [&] { SetRaw(key_, "Cena", REG_QWORD, F64(1.0)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDouble("Cena"), 8.5); }},
        {"rich text count 0", [&] { SetRaw(key_, "Rich t.data_size", REG_DWORD, U32(0)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetRichText("Rich t")->RtfText(), "keep"); }},
        {"rich text count beyond the bytes",
         [&] { SetRaw(key_, "Rich t.data_size", REG_DWORD, U32(static_cast<uint32_t>(rt.size() + 5))); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetRichText("Rich t")->RtfText(), "keep"); }},
        {"Byte stored as 0x1FF", [&] { SetRaw(key_, "Bajt", REG_DWORD, U32(0x1FF)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetByte("Bajt"), 0xFF); }},
        {"Word stored as 0x12345", [&] { SetRaw(key_, "Slovo", REG_DWORD, U32(0x12345)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetWord("Slovo"), 0x2345); }},
        {"Int8 stored as 0x180", [&] { SetRaw(key_, "Int 8", REG_DWORD, U32(0x180)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetInt8("Int 8"), -128); }},
        {"Bool stored as 2", [&] { SetRaw(key_, "Ano", REG_DWORD, U32(2)); },
         [](TVXDataClassObject& b) { EXPECT_TRUE(b.GetBool("Ano")); }},
        {"Bool as a string", [&] { SetRaw(key_, "Ano", REG_SZ, Sz("1")); },
         [](TVXDataClassObject& b) { EXPECT_FALSE(b.GetBool("Ano")); }},
        {"32-bit value of 2 bytes", [&] { SetRaw(key_, "Dvojslovo", REG_DWORD, U16(1)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDword("Dvojslovo"), 5u); }},
        {"32-bit value as binary", [&] { SetRaw(key_, "Dvojslovo", REG_BINARY, U32(1)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDword("Dvojslovo"), 5u); }},
        {"string as a 32-bit value", [&] { SetRaw(key_, kName, REG_DWORD, U32(0x41)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetString(kName), TVXString("old")); }},
        {"file contents count beyond the bytes", [&] { SetRaw(key_, "Soubor.file_size", REG_DWORD, U32(4)); },
         [](TVXDataClassObject& b) {
             // The count says 4 but only 3 bytes are stored. The name is still read, and the old
             // contents "zz" are dropped, so they do not end up under the new name.
             EXPECT_EQ(b.GetFile("Soubor")->GetName(), TVXString("a.jpg"));
             EXPECT_EQ(Bytes(*b.GetFile("Soubor")->GetFile()), "");
         }},
        {"file name missing", [&] { DeleteRaw(key_, "Soubor"); },
         [](TVXDataClassObject& b) { EXPECT_EQ(Bytes(*b.GetFile("Soubor")->GetFile()), "zz"); }},
        {"expression block without its bytes",
         [&] { SetRaw(key_, std::string(kExpr) + ".extra_size", REG_DWORD, U32(2)); },
         [](TVXDataClassObject& b) {
             // A block count without its bytes costs only the block; the text of the expression is
             // read as usual.
             EXPECT_EQ(b.GetExpression(kExpr), TVXString("12,5*4+3"));
             EXPECT_TRUE(b.GetExpression(kExpr).Attached().empty());
         }},
        {"pointer", [] {}, [](TVXDataClassObject& b) { EXPECT_EQ(b.GetPointer("Ukazatel"), nullptr); }},
        {"non-persistent row stored by hand", [&] { SetRaw(key_, "Pracovni", REG_BINARY, F64(7.0)); },
         [](TVXDataClassObject& b) { EXPECT_EQ(b.GetDouble("Pracovni"), 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole tree goes, not just the values a write replaces, because some cases add values
        // of their own, such as the one for "Pracovni".
        RegDeleteTree(HKEY_CURRENT_USER, key_.c_str());
        r.WriteToRegistry(Hkcu(), Key());
        c.change();
        TVXDataClassObject b(AllClass());
        // Has to come before reading; afterwards it would overwrite the very values that the check
        // looks at.
        prepare(b);
        b.ReadFromRegistry(Hkcu(), Key());
        c.check(b);
        EXPECT_EQ(b.GetBookCode(kCode), TVXString("KOD-1")); // the items after it are read
    }
}

TEST_F(RegistryForms, DamagedRichTextRaisesAndKeepsTheItem) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    r.WriteToRegistry(Hkcu(), Key());
    // The storage's own count says more than the bytes that follow it.
    SetRaw(key_, "Rich t", REG_BINARY, U32(1000) + "{\\rtf1}");
    // 11 is the true size of the value, 4 bytes of count and 7 of text, so the outer check passes.
    // Only the inner count of 1000 is wrong, and that is found by the storage's own reader, which
    // raises instead of skipping the item.
    SetRaw(key_, "Rich t.data_size", REG_DWORD, U32(11));
    TVXDataClassObject b(AllClass());
    const TWPRtfStorage keep = Rtf("keep");
    b.SetRichText("Rich t", &keep);
    EXPECT_THROW(b.ReadFromRegistry(Hkcu(), Key()), EVXException);
    EXPECT_EQ(b.GetRichText("Rich t")->RtfText(), "keep");
}

TEST_F(RegistryForms, ListEntriesAreNumberedSubkeys) {
    TVXDataClassObject r(AllClass());
    // Points to the list inside the record, so the changes made through it below show up in the
    // next write.
    TVXList* list = r.GetList("Pozemky");
    list->Insert(Entry("a", 1));
    list->Insert(Entry("b", 2));
    list->Insert(Entry("c", 3));
    r.WriteToRegistry(Hkcu(), Key());
    for (const char* sub : {"Pozemky.0", "Pozemky.1", "Pozemky.2"})
        EXPECT_TRUE(KeyThere(Sub(sub))) << sub;

    // Reading stops at the first number missing; the list read into is emptied first.
    ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, Sub("Pozemky.1").c_str()), ERROR_SUCCESS);
    // The keys numbered 0 and 2 are left. Entry "c" still exists in the registry but is not
    // reached, and "old" must be gone.
    TVXDataClassObject b(AllClass());
    b.GetList("Pozemky")->Insert(Entry("old", 0));
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(ListNames(b.GetList("Pozemky")), "a");

    // Written again with fewer entries, the surplus entry keys are gone and do not come back.
    r.WriteToRegistry(Hkcu(), Key());
    // Makes sure there is a surplus key to remove; otherwise the check after the shorter write
    // would prove nothing.
    ASSERT_TRUE(KeyThere(Sub("Pozemky.2")));
    // Extract takes the entry out of the list without destroying it, so it is deleted here.
    delete list->Extract(uint16_t(2));
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_FALSE(KeyThere(Sub("Pozemky.2")));
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(ListNames(b.GetList("Pozemky")), "a,b");

    // Absent entries leave no gap that would cut off the entries behind them.
    list->InsertRef(nullptr, 1);
    // The list is now "a", null, a record without class, "b". Keys are numbered by entries written
    // and not by position, so "b" at position 3 becomes "Pozemky.1" and is found when reading
    // stops at the first gap.
    list->Insert(new TVXDataClassObject(), 2); // a record without class writes nothing
    // Without this, "Pozemky.1" could be left over from the earlier write and the check would pass
    // regardless.
    RegDeleteTree(HKEY_CURRENT_USER, key_.c_str());
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_TRUE(KeyThere(Sub("Pozemky.1")));
    EXPECT_FALSE(KeyThere(Sub("Pozemky.2")));
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(ListNames(b.GetList("Pozemky")), "a,b");

    // An emptied list leaves no entry key.
    list->Clear(true);
    // There is nothing to write for this list, yet the write still has to remove the entry keys of
    // the previous one.
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_FALSE(KeyThere(Sub("Pozemky.0")));
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(b.GetList("Pozemky")->Count(), 0u);
}

TEST_F(RegistryForms, ExpressionBlockAndFileContentsAreOptionalValues) {
    DataItem rows[] = {
        {"E", dtExpression, 0, 0, 0, 1, nullptr},
        {"F", dtFile, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    // Declared before the records made from its address, so it is destroyed after them.
    TVXDataClass dc("DC_T_REG_OPT", 0, rows);
    TVXDataClassObject r(&dc);
    // An expression without a block and a file with a name but no contents: only the main values
    // may appear, not even a count of 0.
    r.SetExpression("E", TVXExpression("2*3"));
    r.GetFile("F")->ChangeName("x.txt");
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_TRUE(ReadRaw(key_, "E").exists);
    EXPECT_TRUE(ReadRaw(key_, "F").exists);
    for (const char* absent : {"E.extra_size", "E.extra_data", "F.file_size", "F.file_data"})
        EXPECT_FALSE(ReadRaw(key_, absent).exists) << absent;

    TVXExpression withBlock("2*3");
    withBlock.SetAttached({9, 8, 7, 6, 5});
    r.SetExpression("E", withBlock);
    r.GetFile("F")->GetFile()->Write("abc", 3);
    // Goes to the same key without deleting it, which sets up the check below that a later write
    // removes the optional values again.
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_EQ(Hex(ReadRaw(key_, "E.extra_size").bytes), Hex(U32(5)));
    EXPECT_EQ(Hex(ReadRaw(key_, "E.extra_data").bytes), "09 08 07 06 05");
    EXPECT_EQ(Hex(ReadRaw(key_, "F.file_data").bytes), Hex(std::string("abc")));

    // Without block and contents again, nothing written before comes back.
    r.SetExpression("E", TVXExpression("4"));
    r.GetFile("F")->ClearContents();
    r.WriteToRegistry(Hkcu(), Key());
    for (const char* absent : {"E.extra_size", "E.extra_data", "F.file_size", "F.file_data"})
        EXPECT_FALSE(ReadRaw(key_, absent).exists) << absent;
    TVXDataClassObject b(&dc);
    // Starts with a block and contents of its own. Since the text and the file name are stored,
    // missing optional values mean empty here, so both must be cleared and not kept.
    b.SetExpression("E", withBlock);
    b.GetFile("F")->GetFile()->Write("old", 3);
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(b.GetExpression("E"), TVXString("4"));
    EXPECT_TRUE(b.GetExpression("E").Attached().empty());
    EXPECT_EQ(b.GetFile("F")->GetName(), TVXString("x.txt"));
    EXPECT_EQ(Bytes(*b.GetFile("F")->GetFile()), "");
}

TEST_F(RegistryForms, RowsWithoutFormAreSkippedAndBasicObjectsKeepTheirOwnKeys) {
    // The rows that have no value of their own stand between "A" and "Z", so reading "Z" correctly
    // shows that skipping them does not stop or shift the rest.
    DataItem rows[] = {
        {"A", dtString, 0, 0, 0, 1, nullptr},
        {"Ref", dtDataObjectRef, 0, 0, 0, 1, nullptr},
        {"Cls", dtListClass, EntryClass(), 0, 0, 1, nullptr},
        {"Emb", dtRecords, NestedClass(), 2, 0, 1, nullptr},
        {"O1", dtBasic, 0, 0, 0, 1, nullptr},
        {"O2", dtBasic, 0, 0, 0, 1, nullptr},
        {"Z", dtInt32, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_REG_SKIP", 0, rows);
    TVXDataClassObject r(&dc);
    r.SetString("A", "first");
    r.SetInt32("Z", 77);
    auto* one = new TCounted;
    one->value = 1;
    auto* two = new TCounted;
    two->value = 2;
    // Both objects use the value names "data" and "data_size". Different numbers in them would
    // expose a shared key, where the second write would replace the first.
    r.SetBasic("O1", one);
    r.SetBasic("O2", two);
    r.WriteToRegistry(Hkcu(), Key());
    EXPECT_FALSE(ReadRaw(key_, "Ref").exists);
    EXPECT_FALSE(ReadRaw(key_, "Cls").exists);

    TVXDataClassObject b(&dc);
    // Reading fills Basic objects that are present, so both must be set first, here with objects
    // that do not yet hold the stored numbers.
    b.SetBasic("O1", new TCounted);
    b.SetBasic("O2", new TCounted);
    b.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(b.GetString("A"), TVXString("first"));
    EXPECT_EQ(b.GetInt32("Z"), 77);
    EXPECT_EQ(static_cast<TCounted*>(b.GetBasic("O1"))->value, 1);
    EXPECT_EQ(static_cast<TCounted*>(b.GetBasic("O2"))->value, 2);
    // The objects' base form must not have replaced or disturbed the record's own values in the
    // parent key.
    EXPECT_EQ(Hex(ReadRaw(key_, "DCName").bytes), Hex(Sz("DC_T_REG_SKIP")));

    // An absent Basic object is not made by reading.
    TVXDataClassObject c(&dc);
    c.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(c.GetBasic("O1"), nullptr);
}

TEST_F(RegistryForms, NothingHappensWithoutRecordOrKey) {
    // An empty record writes no key.
    TVXDataClassObject().WriteToRegistry(Hkcu(), Key());
    EXPECT_FALSE(KeyThere(key_));

    // A key path the registry refuses: nothing written, nothing raised.
    TVXDataClassObject r(AllClass());
    FillAll(r);
    // The doubled backslash makes an empty name in the middle of the path.
    EXPECT_NO_THROW(r.WriteToRegistry(Hkcu(), TVXString((key_ + "\\\\bad").c_str())));
    EXPECT_NO_THROW(CountedList({1}).WriteToRegistry(Hkcu(), TVXString((key_ + "\\\\bad").c_str())));
    // Not even the leading part of the refused path may have been created. The next step also
    // relies on this key being absent.
    EXPECT_FALSE(KeyThere(key_));

    // A missing key reads nothing; the record keeps its values.
    r.ReadFromRegistry(Hkcu(), Key());
    EXPECT_EQ(r.GetByte("Bajt"), 7);
    EXPECT_EQ(r.GetList("Pozemky")->Count(), 2u);

    // A record without class stays one when the key names no registered class.
    SetRaw(key_, "DCName", REG_SZ, Sz("DC_NOWHERE"));
    // Has no class, so the class would have to come from "DCName" in the key, and that name is not
    // registered.
    TVXDataClassObject empty;
    empty.ReadFromRegistry(Hkcu(), Key());
    EXPECT_TRUE(empty.IsEmpty());
}
