/*
 * Checks the byte format in which records and lists are stored, and how the readers cope with
 * other versions, unknown classes and damaged bytes. Expected streams are assembled from small
 * helpers and compared with what Write produces or fed to Read. A record is a length-prefixed
 * class name, a 16-bit version, a 32-bit entry count and the entries, and its name decides which
 * class the reading record is bound to. Read needs that class to be known, while ReadUnknownEx
 * builds one from the entries. Failures are expected as EVXException and must leave no partly read
 * values.
 */
#include "RecordTestClasses.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace rt;

namespace {

// A row with a null name ends a row table, because the class is given no length.
constexpr DataItem kEnd{nullptr, 0, 0, 0, 0, 0, nullptr};

// Turns a UTF-8 literal of this source into the single-byte text the stream holds. It has to
// happen before Text adds the length: "dům" is four bytes in UTF-8 and three in cp1250.
std::string Cp(const char* utf8) {
    return AnsiString(Utf8ToVX(utf8));
}

// The stream of an AllClass record filled by FillAll, byte by byte.
std::string ExpectedAll() {
    // Entries follow each other in the order of the class's rows. The last argument of Entry is
    // the flag byte; "Rich t" has 2 because SetRichText cleared its default bit. A Pointer entry
    // carries no data, since an address means nothing in a file.
    std::string items =
        Entry("Ano", dtBool, U8(1)) + Entry("Bajt", dtByte, U8(7)) + Entry("Slovo", dtWord, U16(0xBEEF)) +
        Entry("Dvojslovo", dtDword, U32(0xDEADBEEF)) + Entry("Int 8", dtInt8, U8(0xFB)) +
        Entry("Int 16", dtInt16, U16(static_cast<uint16_t>(-300))) +
        Entry("Int 32", dtInt32, U32(static_cast<uint32_t>(-70000))) + Entry("Cena", dtDouble, F64(1234.5)) +
        Entry(kName, dtString, Text(Cp("Rodinný dům č. 5"))) +
        Entry("Rich s", dtRichString, Text("{\\rtf1 rich string}")) +
        Entry("Rich t", dtRichText, Text("{\\rtf1 rich text}"), 2) +
        Entry(kExpr, dtExpression, Text("12,5*4+3") + U32(0)) +
        Entry(kTemplate, dtTemplate, Text("{\\rtf1 template}")) + Entry("Ukazatel", dtPointer, "");
    // An array holds its element type once, then the count, then the bare elements without names
    // or flags.
    std::string mru = U8(dtString) + U32(10);
    for (int i = 0; i < 10; ++i)
        mru += Text("file" + std::to_string(i));
    items += Entry("MRU List", dtArray, mru);
    // Elements 0 and 2 were not set and are stored as NaN. They are given as bits, because the
    // comparison is made byte by byte.
    items +=
        Entry(kNumbers, dtArray,
              U8(dtDouble) + U32(3) + U64(0x7FF8000000000000ULL) + F64(2.25) + U64(0x7FF8000000000000ULL));
    // A list starts with its own 16-bit version and a 16-bit count. Each object in it is preceded
    // by its class name, so the reader knows what to create, and a record then adds its data class
    // name, version and entry count.
    std::string list = U16(0) + U16(2);
    for (int i = 0; i < 2; ++i)
        list += Text("TVXDataClassObject") +
                Record("DC_T_ENTRY", 0, 2,
                       Entry("Nazev", dtString, Text("parcela " + std::to_string(i))) +
                           Entry("Rozloha", dtDouble, F64(100.0 + i)));
    items += Entry("Pozemky", dtList, list);
    // A nested record has no object class name in front, unlike a record in a list.
    items += Entry("VPodil", dtDataObject,
                   Record("DC_T_NESTED", 0, 2,
                          Entry("Podil 1", dtDouble, F64(0.25)) + Entry("Sel Ki", dtString, Text("K1"))));
    items += Entry("Objekt", dtBasic, Text("TCounted") + U32(42));
    // The length is given to the string constructor, so the content is taken as three bytes
    // whatever their values are.
    items += Entry("Soubor", dtFile, Text("a.jpg") + U32(3) + std::string("\x01\x02\x03", 3));
    items += Entry(
        "Objects", dtBundle,
        U16(0) + U16(1) + Text("TVXDataClassObject") +
            Record("DC_T_NESTED", 0, 2,
                   Entry("Podil 1", dtDouble, F64(0.0)) + Entry("Sel Ki", dtString, Text(Cp("v balíku")))));
    items += Entry(kCode, dtBookCode, Text("KOD-1")) +
             Entry(kBig, dtInt64, U64(static_cast<uint64_t>(-1234567890123LL))) +
             Entry("Qw", dtQword, U64(0x0123456789ABCDEFULL)) + Entry("Vyhrazeno", dtReserved13, "");
    // 25 is the number of entries built above. ItemsThatCannotBeStoredAreLeftOut relies on it: two
    // of them are missing there, and the count must read 23.
    return Record("DC_T_ALL", 1, 25, items);
}

// The message of the EVXException that reading the bytes into a fresh record raises, as UTF-8;
// empty when reading succeeds.
std::string ReadError(const std::string& bytes, TVXDataClassObject& record) {
    // The record comes from the caller, who can then inspect what a failed read left in it. Only
    // EVXException is caught, so an exception of another kind escapes and fails the test.
    TMemoryStream m = StreamOf(bytes);
    try {
        record.Read(&m);
    } catch (const EVXException& e) {
        return VXToUtf8(e.Message());
    }
    return "";
}

class RecordStream : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestObjects();
        // The number of live objects is taken before the test body. The body's locals are gone
        // when TearDown runs, so a difference there means a leaked or doubly freed object, also
        // after reads that threw.
        alive_ = TCounted::alive;
    }
    void TearDown() override { EXPECT_EQ(TCounted::alive, alive_) << "objects leaked or lost"; }

private:
    int alive_ = 0;
};

} // namespace

// B has 0 in the sixth field and is left out, so the count is 2 for a class of three rows. The
// count is filled in after the entries are known.
TEST_F(RecordStream, OnlyPersistentItemsAndTheBackPatchedCount) {
    DataItem rows[] = {
        {"A", dtBool, 0, 0, 0, 1, nullptr},
        {"B", dtDouble, 0, 0, 0, 0, nullptr},
        {"C", dtString, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_ABC", 3, rows);
    TVXDataClassObject r(&dc);
    r.SetBool("A", true);
    r.SetDouble("B", 9.0);
    r.SetString("C", "ab");
    TMemoryStream m;
    m.Write("xy", 2); // the count is patched where the record starts, not at the stream's start
    r.Write(&m);
    const std::string expected = "xy" + Text("DC_T_ABC") + U16(3) + U32(2) + Entry("A", dtBool, U8(1)) +
                                 Entry("C", dtString, U32(2) + "ab");
    // Both sides are shown as hex, so a mismatch in unprintable bytes can be read in the report.
    EXPECT_EQ(testutils::Hex(Bytes(m)), testutils::Hex(expected));
    // Patching the count moves the stream back, so the writer must return to the end, or the next
    // write would overwrite the record.
    EXPECT_EQ(m.GetPosition(), m.GetSize());
    EXPECT_EQ(Written(TVXDataClassObject()), ""); // an empty record writes nothing
}

TEST_F(RecordStream, ExactBytesOfEveryType) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    const std::string bytes = Written(r);
    EXPECT_EQ(testutils::Hex(bytes), testutils::Hex(ExpectedAll()));
}

TEST_F(RecordStream, RoundTripRebindsAndKeepsEveryValue) {
    TVXDataClassObject source(AllClass());
    FillAll(source);
    const std::string bytes = Written(source);
    // The record starts with another class and a value in it. Both must be gone after reading,
    // because the class name in the stream decides the binding.
    TVXDataClassObject back(NestedClass()); // any class: reading rebinds
    back.SetString("Sel Ki", "old");
    TMemoryStream m = StreamOf(bytes);
    back.Read(&m);
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_EQ(back.GetDataClass(), AllClass());
    // Writing again and comparing bytes covers every stored value at once. The checks below add
    // what the accessors make of them.
    EXPECT_EQ(Written(back), bytes);
    EXPECT_TRUE(back.GetBool("Ano"));
    EXPECT_EQ(back.GetInt16("Int 16"), -300);
    EXPECT_EQ(back.GetInt64(kBig), -1234567890123LL);
    EXPECT_EQ(back.GetString(kName), "Rodinný dům č. 5"_vx);
    // The decimal comma is part of the stored text: 12.5 * 4 + 3 = 53.
    EXPECT_EQ(back.GetExpression(kExpr).Evaluate(), 53.0);
    EXPECT_EQ(back.GetRichText("Rich t")->RtfText(), "{\\rtf1 rich text}");
    // "Rich t" was written with flag 2, so its default bit is still clear after reading.
    EXPECT_FALSE(back.IsDefault("Rich t")); // the flag byte travels
    EXPECT_EQ(back.GetString("MRU List.#7"), "file7");
    EXPECT_TRUE(std::isnan(back.GetDouble(std::string(kNumbers).append(".#0").c_str())));
    EXPECT_EQ(back.GetString("Pozemky.%.Nazev", 1), "parcela 1");
    EXPECT_EQ(back.GetDouble("VPodil.Podil 1"), 0.25);
    ASSERT_NE(back.GetBasic("Objekt"), nullptr);
    EXPECT_EQ(static_cast<TCounted*>(back.GetBasic("Objekt"))->value, 42);
    // The hash is computed over the three content bytes 1, 2 and 3.
    EXPECT_EQ(back.GetFile("Soubor")->GetSHA1Hash(), "7037807198C22A7D2B0807371D763779A84FDFCF");
    EXPECT_EQ(back.GetString("Objects.%.Sel Ki", 0), "v balíku"_vx);
    EXPECT_EQ(back.GetQword("Qw"), 0x0123456789ABCDEFULL);
    EXPECT_EQ(back.GetDouble("Pracovni"), 0.0); // not stored: the starting value
}

// An entry that could not be read back is omitted as a whole, and the count is lowered with it.
// Writing its header without data would put the reader out of step.
TEST_F(RecordStream, ItemsThatCannotBeStoredAreLeftOut) {
    TVXDataClassObject r(AllClass());
    r.SetDataObject("VPodil", nullptr); // a persistent nested record that is missing
    const std::string bytes = Written(r);
    EXPECT_EQ(bytes.find("VPodil"), std::string::npos);
    EXPECT_EQ(bytes.find("Objekt"), std::string::npos); // a Basic item without object
    // The count stands behind the name and the version: 4 + 8 bytes of name and 2 of version put
    // it at offset 14.
    EXPECT_EQ(bytes.substr(Text("DC_T_ALL").size() + 2, 4), U32(23));
    TVXDataClassObject back;
    TMemoryStream m = StreamOf(bytes);
    back.Read(&m);
    EXPECT_NE(back.GetDataObject("VPodil"), nullptr); // the init operation's record stays
    // The null object in a slot would write no bytes at all: it is left out too.
    r.GetDataObject("VPodil") = TVXDataEmptyObject::Instance();
    EXPECT_EQ(Written(r), bytes);
    r.GetDataObject("VPodil") = nullptr;
    r.SetBasic("Objekt", new TVXDataClassObject()); // an empty record neither
    EXPECT_EQ(Written(r), bytes);
}

TEST_F(RecordStream, Versions) {
    DataItem rows[] = {
        {"X", dtInt32, 0, 0, 0, 1, nullptr},
        {"Y", dtString, 0, 0, 0, 1, nullptr},
        {"Z", dtDouble, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    // Constructing a named class makes it available to Read, which looks it up by the name in the
    // stream. The same holds for the other local classes in these tests.
    TVXDataClass plain("DC_T_VERSION", 1, rows);
    const std::string items = Entry("X", dtDouble, F64(41.0)) + Entry("Y", dtString, Text("ok")) +
                              Entry("W", dtDouble, F64(1.0), 0);
    // W is no row of the class and X has another type there, so both must be skipped by their
    // stored type. The four bytes of "tail" show whether reading stopped exactly behind the
    // record.
    const std::string older = Record("DC_T_VERSION", 0, 3, items) + "tail";

    // Older without upgrade operation: what matches is read, the rest keeps its starting value.
    TVXDataClassObject r;
    TMemoryStream m = StreamOf(older);
    r.Read(&m);
    EXPECT_EQ(r.GetInt32("X"), NaN_Int32); // stored as Double: skipped
    EXPECT_EQ(r.GetString("Y"), "ok");
    EXPECT_EQ(r.GetDouble("Z"), 0.0);
    EXPECT_EQ(m.Remaining(), 4); // in step behind the record

    // Newer: refused, the record keeps its starting values, the stream stands behind the version.
    const std::string newer = Record("DC_T_VERSION", 2, 3, items);
    // The record held "ok" in Y from the read before. The refused read still rebinds it and resets
    // Y, so old values do not survive a failed read.
    EXPECT_EQ(ReadError(newer, r), "Načítaný soubor je uložen novější verzí programu");
    EXPECT_EQ(r.GetDataClass(), &plain);
    EXPECT_TRUE(r.GetString("Y").IsEmpty());
    TMemoryStream n = StreamOf(newer);
    EXPECT_THROW(r.Read(&n), EVXException);
    // The version is checked as soon as it is read, and neither the count nor the entries are
    // consumed.
    EXPECT_EQ(n.GetPosition(), static_cast<int64_t>(Text("DC_T_VERSION").size() + 2));
}

// When the stored version is lower than the class's, Read gathers the stored entries in a separate
// record with the types they had in the file. The upgrade operation then moves values over, which
// allows changes that matching by name and type would skip, such as Double to Int32.
TEST_F(RecordStream, UpgradeReceivesEveryStoredItem) {
    static std::string seen;
    DataItem rows[] = {{"X", dtInt32, 0, 0, 0, 1, nullptr}, {"Y", dtString, 0, 0, 0, 1, nullptr}, kEnd};
    TVXDataClass dc("DC_T_UPGRADE", 5, rows, 0, nullptr, [](TVXDataObject* old, TVXDataObject* now) {
        auto* o = static_cast<TVXDataClassObject*>(old);
        // The text "3:8,21,9,0" reads as stored version 3, X as Double, "Pozemky" as List, the
        // array element as String, and a default bit that is clear, because X was stored with flag
        // 0.
        seen = std::to_string(o->GetVersion()) + ":" + std::to_string(old->TestData("X")) + "," +
               std::to_string(old->TestData("Pozemky")) + "," + std::to_string(old->TestData("MRU.%", 1)) +
               "," + std::to_string(old->IsDefault("X"));
        now->SetInt32("X", static_cast<int32_t>(old->GetDouble("X")));
        now->SetString("Y", old->GetString("MRU.%", 1));
        return true;
    });
    const std::string entry =
        Text("TVXDataClassObject") + Record("DC_T_ENTRY", 0, 1, Entry("Rozloha", dtDouble, F64(3.0)));
    const std::string items = Entry("X", dtDouble, F64(41.0), 0) +
                              Entry("MRU", dtArray, U8(dtString) + U32(2) + Text("a") + Text("b")) +
                              Entry("Pozemky", dtList, U16(0) + U16(1) + entry) +
                              Entry("Nested", dtDataObject, Record("DC_T_NESTED", 0, 0, "")) +
                              Entry("Obj", dtBasic, Text("TCounted") + U32(1));
    TVXDataClassObject r;
    EXPECT_EQ(ReadError(Record("DC_T_UPGRADE", 3, 5, items) + "", r), "");
    EXPECT_EQ(seen, "3:8,21,9,0");
    EXPECT_EQ(r.GetInt32("X"), 41);
    EXPECT_EQ(r.GetString("Y"), "b");

    // ReadUnknown alone: a record of a class built from the entries.
    TMemoryStream m = StreamOf(U32(5) + items);
    std::unique_ptr<TVXDataClassObject> old(r.ReadUnknown(&m, 3));
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_EQ(old->GetDataClass()->GetCount(), 5u);
    // The class is built from the five entries and has no name. It belongs to the record, which is
    // why the copy below must not share it.
    EXPECT_EQ(old->GetDataClass()->GetName(), nullptr);
    EXPECT_EQ(old->GetDouble("Pozemky.%.Rozloha", 0), 3.0);
    EXPECT_NE(old->GetDataObject("Nested"), nullptr);
    EXPECT_EQ(static_cast<TCounted*>(old->GetBasic("Obj"))->value, 1);
    // A copy of it has a class of its own.
    TVXDataClassObject copy(old.get());
    old.reset();
    EXPECT_EQ(copy.GetString("MRU.#0"), "a");
}

// Each kind of entry the class cannot take is skipped by walking through its data. One byte too
// many or too few would garble the following names, so the entry "Last" at the end proves that all
// skips were exact.
TEST_F(RecordStream, SkippedEntriesKeepTheReaderInStep) {
    DataItem rows[] = {
        {"MRU List", dtArray, dtString, 10, 0, 1, nullptr},
        {"Nums", dtArray, dtDouble, 2, 0, 1, nullptr},
        {"X", dtInt32, 0, 0, 0, 1, nullptr},
        {"Last", dtString, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_SKIP", 0, rows);
    // Twelve elements are stored for an array with room for ten. The first ten are read and the
    // other two are passed over.
    std::string twelve = U8(dtString) + U32(12);
    for (int i = 0; i < 12; ++i)
        twelve += Text("t" + std::to_string(i));
    const std::string entry = Text("TVXDataClassObject") +
                              Record("DC_T_ENTRY", 0, 1, Entry("Nazev", dtString, Text("in a skipped list")));
    const std::string items =
        Entry("MRU List", dtArray, twelve) + Entry("Nums", dtArray, U8(dtInt32) + U32(2) + U32(1) + U32(2)) +
        Entry("X", dtDouble, F64(5.0)) + Entry("Gone", dtList, U16(0) + U16(1) + entry) +
        Entry("Nested", dtDataObject, Record("DC_T_NESTED", 0, 1, Entry("Sel Ki", dtString, Text("x")))) +
        Entry("Obj", dtBasic, Text("TCounted") + U32(1)) + Entry("File", dtFile, Text("f") + U32(1) + "z") +
        Entry("Expr", dtExpression, Text("1") + U32(2) + "ab") + Entry("Rich", dtRichText, Text("{}")) +
        Entry("Big", dtQword, U64(1)) + Entry("Ptr", dtPointer, "") +
        Entry("Arr", dtArray, U8(dtExpression) + U32(1) + Text("2") + U32(0)) +
        Entry("Last", dtString, Text("reached"), 1);
    TVXDataClassObject r;
    // 13 is the number of entries in items. With a wrong number the reader would stop early or run
    // past the end.
    TMemoryStream m = StreamOf(Record("DC_T_SKIP", 0, 13, items));
    r.Read(&m);
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_EQ(r.GetString("MRU List.#9"), "t9");
    EXPECT_EQ(r.GetString("MRU List.#0"), "t0");
    EXPECT_TRUE(std::isnan(r.GetDouble("Nums.#0"))); // another element type: skipped
    EXPECT_EQ(r.GetInt32("X"), NaN_Int32);
    EXPECT_EQ(r.GetString("Last"), "reached");
    // Flag 1 has the default bit without the copy bit, and it is taken as stored instead of being
    // reset to the starting 3.
    EXPECT_TRUE(r.IsDefault("Last")); // the stored flag byte 1
    uint8_t t = 0;
    EXPECT_EQ(*r.GetFlagData("Last", t), 1);
}

// The same bytes are refused by Read, which names the missing class, and accepted by
// ReadUnknownEx, which derives a class for the outer record, the list entries and the nested
// records.
TEST_F(RecordStream, SelfDescribedRecordsAndLists) {
    // A record whose class this program does not have, holding a list of such records.
    const std::string inner =
        Text("TVXDataClassObject") +
        Record("DC_T_UNKNOWN_ENTRY", 4, 1, Entry("Nazev", dtString, Text(Cp("vnitřní"))));
    const std::string stored = Record(
        "DC_T_UNKNOWN", 9, 4,
        Entry("Cena", dtDouble, F64(7.5)) + Entry("Pozemky", dtList, U16(0) + U16(1) + inner) +
            Entry("Sub", dtDataObject, Record("DC_T_UNKNOWN_SUB", 0, 1, Entry("A", dtWord, U16(3)))) +
            Entry("Skipped", dtDataObject, Record("DC_T_UNKNOWN_SUB", 0, 1, Entry("A", dtWord, U16(4)))));
    TVXDataClassObject plain;
    EXPECT_EQ(ReadError(stored, plain), "Načítaný soubor obsahuje záznam neznámé třídy \"DC_T_UNKNOWN\".");
    EXPECT_TRUE(plain.IsEmpty());

    TVXDataClassObject r;
    TMemoryStream m = StreamOf(stored);
    r.ReadUnknownEx(&m);
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_TRUE(r.IsSelfDescribed());
    // The version 9 in the stream is not kept: the class made from the entries answers 0.
    EXPECT_EQ(r.GetVersion(), 0);
    EXPECT_EQ(r.GetDouble("Cena"), 7.5);
    EXPECT_EQ(r.GetString("Pozemky.%.Nazev", 0), Utf8ToVX("vnitřní"));
    // "Sub" and "Skipped" name the same unknown class with different values, so 3 shows that the
    // path reached the right one.
    EXPECT_EQ(r.GetWord("Sub.A"), 3);

    // A list read self-described reads records of unknown classes too.
    TVXList list;
    // The list mixes a self-described record with an ordinary object. The second object is found
    // only if the record before it was consumed exactly.
    TMemoryStream l =
        StreamOf(U16(0) + U16(2) + Text("TVXDataClassObject") + stored + Text("TCounted") + U32(8));
    list.Read(&l, true);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(static_cast<TVXDataClassObject*>(list.GetItem(0))->GetWord("Sub.A"), 3);
    TVXList copy(list); // copies own their classes
    // The originals are removed before the copy is read, so a class still shared with them would
    // show here.
    list.Clear(true);
    EXPECT_EQ(static_cast<TVXDataClassObject*>(copy.GetItem(0))->GetDouble("Cena"), 7.5);
}

TEST_F(RecordStream, HostileStreamsRaiseClearErrors) {
    // The name and version are valid for AllClass, so each case built on head fails at the place
    // it describes and not earlier.
    const std::string head = Text("DC_T_ALL") + U16(1);
    // A list of version 0 with one object, whose class is a document. The check works on the class
    // name, before any data of the object.
    const std::string review = U16(0) + U16(1) + Text("TTestReview");
    // Each case damages one thing and gives the start of the message expected for it. In the NUL
    // case the length says nine bytes, so a lookup that stopped at the NUL would wrongly find
    // DC_T_ALL.
    const struct {
        const char* what;
        std::string bytes;
        const char* message; // UTF-8 start of the message
    } cases[] = {
        {"unknown class", Record("DC_NOPE", 0, 0, ""),
         "Načítaný soubor obsahuje záznam neznámé třídy \"DC_NOPE\""},
        {"class name with NUL", Record(std::string("DC_T_ALL\0", 9), 1, 0, ""),
         "Načítaný soubor obsahuje záznam"},
        {"huge item count", head + U32(0xFFFFFFFFu), "Chyba při čtení dat"},
        {"huge name", head + U32(1) + U32(0xFFFFFF00u), "Chyba při čtení dat"},
        {"huge string", head + U32(1) + Entry(kName, dtString, U32(0x7FFFFFFF) + "ab"),
         "Chyba při čtení dat"},
        {"huge array", head + U32(1) + Entry("MRU List", dtArray, U8(dtString) + U32(0x7FFFFFFF) + Text("a")),
         "Chyba při čtení dat"},
        {"huge skipped array",
         head + U32(1) + Entry("Gone", dtArray, U8(dtDouble) + U32(0x10000000) + F64(1)),
         "Chyba při čtení dat"},
        {"array of lists", head + U32(1) + Entry("MRU List", dtArray, U8(dtList) + U32(1) + U16(0) + U16(0)),
         "Načítaný soubor je poškozen"},
        {"unknown item type", head + U32(1) + Entry("Cena", 99, F64(1.0)), "Načítaný soubor je poškozen"},
        {"item type 0", head + U32(1) + Entry("Cena", 0, ""), "Načítaný soubor je poškozen"},
        {"record reference", head + U32(1) + Entry("Odkaz", dtDataObjectRef, ""),
         "Načítaný soubor je poškozen"},
        {"list of version 1", head + U32(1) + Entry("Pozemky", dtList, U16(1) + U16(0)),
         "Načítaný soubor je uložen novější verzí programu"},
        {"skipped list of version 1", head + U32(1) + Entry("Gone", dtBundle, U16(1) + U16(0)),
         "Načítaný soubor je uložen novější verzí programu"},
        {"document in a list", head + U32(1) + Entry("Objects", dtBundle, review),
         "Načítaný soubor obsahuje na nepřípustném místě dokument třídy \"TTestReview\""},
        {"document as Basic", head + U32(1) + Entry("Objekt", dtBasic, Text("TVXDocument")),
         "Načítaný soubor obsahuje na nepřípustném místě dokument"},
        {"unknown Basic class", head + U32(1) + Entry("Objekt", dtBasic, Text("TNoSuch") + U32(1)),
         "Načítaný soubor obsahuje objekt neznámé třídy \"TNoSuch\""},
        {"unknown class in a list",
         head + U32(1) + Entry("Pozemky", dtList, U16(0) + U16(1) + Text("TNoSuch")),
         "Načítaný soubor obsahuje objekt neznámé třídy"},
        {"unknown nested class", head + U32(1) + Entry("VPodil", dtDataObject, Record("DC_NOPE", 0, 0, "")),
         "Načítaný soubor obsahuje záznam neznámé třídy"},
        {"nested newer version",
         head + U32(1) + Entry("VPodil", dtDataObject, Record("DC_T_NESTED", 1, 0, "")),
         "Načítaný soubor je uložen novější verzí programu"},
    };
    // The peak is reset here, so that building the cases above does not count towards the limit
    // checked after the loop.
    testutils::LargestAllocation() = 0;
    for (const auto& c : cases) {
        TVXDataClassObject r;
        const std::string error = ReadError(c.bytes, r);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The rest of a message may hold details.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": \"" << error << "\"";
        // Nothing half read: the record is empty or holds its class's starting values.
        if (!r.IsEmpty()) {
            EXPECT_EQ(r.GetDataClass(), AllClass()) << c.what;
            EXPECT_EQ(r.GetBundle("Objects")->Count(), 0u) << c.what;
            EXPECT_EQ(r.GetBasic("Objekt"), nullptr) << c.what;
            EXPECT_EQ(r.GetDouble("VPodil.Podil 1"), 0.0) << c.what;
        }
    }
    // No stored count or length was trusted with memory.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(1) << 16);
}

// Every proper prefix is tried, from no bytes up to all but the last. Each cut falls inside
// something the reader still needs, so the message is the one for failed reading and not the one
// for a damaged file.
TEST_F(RecordStream, EveryTruncationRaisesAndLeavesNothingHalfRead) {
    TVXDataClassObject source(AllClass());
    FillAll(source);
    const std::string bytes = Written(source);
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The record starts bound to NestedClass, so a cut inside the class name must leave it
        // empty instead of with its old binding.
        TVXDataClassObject r(NestedClass());
        const std::string error = ReadError(bytes.substr(0, n), r);
        ASSERT_EQ(error.rfind("Chyba při čtení dat", 0), 0u) << "cut at " << n << ": " << error;
        if (!r.IsEmpty()) {
            ASSERT_EQ(r.GetDataClass(), AllClass());
            EXPECT_EQ(r.GetWord("Slovo"), NaN_Word);
            EXPECT_EQ(r.GetList("Pozemky")->Count(), 0u);
        }
    }
}

TEST_F(RecordStream, NestingDepthIsBounded) {
    // A list inside a list ... far deeper than any stored file.
    std::string lists;
    // Each round opens one more list: version 0, one object, and that object is again a list. The
    // line after the loop closes the innermost one with no objects.
    for (int i = 0; i < 5000; ++i)
        lists += U16(0) + U16(1) + Text("TVXList");
    lists += U16(0) + U16(0);
    TVXList list;
    TMemoryStream m = StreamOf(lists);
    try {
        list.Read(&m);
        // Reached only if Read returns normally. Without a depth limit, reading recursively could
        // exhaust the stack, which no catch block would handle.
        ADD_FAILURE() << "no error";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToUtf8(e.Message()),
                  "Načítaný soubor je poškozen: objekty jsou do sebe vnořeny příliš hluboko.");
    }
    // Self-described nested records as deep.
    std::string record = Record("X", 0, 0, "");
    // The record is wrapped from the inside out, so the innermost one has no entries. 500 levels
    // are refused and 20 are read, so the limit for records lies between them.
    for (int i = 0; i < 500; ++i)
        record = Record("X", 0, 1, Entry("N", dtDataObject, record));
    TVXDataClassObject r;
    TMemoryStream n = StreamOf(record);
    EXPECT_THROW(r.ReadUnknownEx(&n), EVXException);
    EXPECT_TRUE(r.IsEmpty());
    // A reasonable depth reads.
    std::string shallow = Record("X", 0, 0, "");
    for (int i = 0; i < 20; ++i)
        shallow = Record("X", 0, 1, Entry("N", dtDataObject, shallow));
    TMemoryStream s = StreamOf(shallow);
    // The record that has just failed is used again, so a refused read must also restore the depth
    // count.
    r.ReadUnknownEx(&s);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST_F(RecordStream, DamagedStreamsNeverCrash) {
    TVXDataClassObject source(AllClass());
    FillAll(source);
    const std::string bytes = Written(source);
    // The seed is fixed and the generator's sequence is defined by the C++ standard, so a failing
    // round can be repeated.
    std::mt19937 random(20240611);
    testutils::LargestAllocation() = 0;
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = bytes;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const size_t at = random() % damaged.size();
            // About a third of the changes force 0xFF, which turns a count, length or type into an
            // extreme value more often than even chance would. The same position may be hit twice.
            damaged[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random() % 256);
        }
        TVXDataClassObject r;
        TMemoryStream m = StreamOf(damaged);
        try {
            // Odd rounds use the reader bound to known classes and even rounds the self-describing
            // one, so both meet about the same kinds of damage.
            if (round % 2)
                r.Read(&m);
            else
                r.ReadUnknownEx(&m);
            ++read;
            Written(r); // what was read can be written again
        } catch (const EVXException&) {
            ++refused;
        }
    }
    // Both outcomes must occur. If each round were refused, writing back would go untested, and if
    // none were, the error paths would.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(1) << 16);
}

TEST_F(RecordStream, LongSelfDescribedRecordsReadInLinearTime) {
    // 100 000 entries, the last of them repeating a name: a quadratic reader would take minutes.
    std::string items;
    const uint32_t n = 100000;
    // The stored values are the low byte of the index, so "i7" is first stored as 7 and "i99998"
    // as 99998 - 390 * 256 = 158.
    for (uint32_t i = 0; i < n - 1; ++i) items += Entry("i" + std::to_string(i), dtByte, U8(static_cast<uint8_t>(i)));
    items += Entry("i7", dtByte, U8(200));
    TVXDataClassObject r;
    TMemoryStream m = StreamOf(Record("DC_T_LONG", 0, n, items));
    r.ReadUnknownEx(&m);
    // The repeated "i7" counts as a row of its own, so there are as many rows as entries although
    // two share a name.
    EXPECT_EQ(r.GetDataClass()->GetCount(), n);
    EXPECT_EQ(r.GetByte("i7"), 200); // the repeated name goes to the first row of that name
    EXPECT_EQ(r.GetByte("i99998"), static_cast<uint8_t>(99998));
}
