/*
 * Exercises the in-memory behaviour of a record whose layout comes from a table of DataItem rows.
 * A TVXDataClass wraps the table, and a TVXDataClassObject bound to it holds one value and flag
 * byte per item or array element, reached by name or dotted path. Typed getters and setters
 * resolve the path first and fall back to a default when the name or kind does not fit. Several
 * tests share the class and fill helpers of namespace rt, whose counters of live objects and init
 * runs make ownership and construction observable.
 */
#include "RecordTestClasses.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace rt;

namespace {

// A row with a null name ends a row table. The class receives the table without a length, so a
// table lacking this row would be read past its end.
constexpr DataItem kEnd{nullptr, 0, 0, 0, 0, 0, nullptr};

// Joins an item name held in a constant with an element suffix, since two char pointers cannot be
// added. Callers use c_str() on the temporary inside the same full expression, because the buffer
// is gone after it.
std::string Path(const char* name, const char* rest) {
    return std::string(name) + rest;
}

class Record : public ::testing::Test {
protected:
    // The fixture runs this before each test, so registration is repeated within one process and
    // has to tolerate that. Creating objects by class name depends on it.
    void SetUp() override { RegisterTestObjects(); }
};

} // namespace

// A plain Double starts at 0.0 while the Double elements of an Array start at NaN, so the starting
// value depends on where the type stands and not on the type alone.
TEST_F(Record, StartingValuesAndFlags) {
    // The second field is the type. For an Array the third field is the element type and the
    // fourth the element count, so "A" has three Doubles. The sixth field is 1 for items that are
    // written to a stream.
    DataItem rows[] = {
        {"B", dtBool, 0, 0, 0, 1, nullptr},
        {"D", dtDouble, 0, 0, 0, 1, nullptr},
        {"I", dtInt32, 0, 0, 0, 1, nullptr},
        {"A", dtArray, dtDouble, 3, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_START", 0, rows);
    TVXDataClassObject r(&dc);
    EXPECT_FALSE(r.GetBool("B"));
    EXPECT_EQ(r.GetDouble("D"), 0.0);
    EXPECT_EQ(r.GetInt32("I"), NaN_Int32);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isnan(r.GetDouble("A.%", i)));
        uint8_t t = 0;
        // The flag byte starts at 3, which is bit 1 (the value is a default) plus bit 2 (Assign
        // may copy it). Each array element has a flag byte of its own, selected by the index that
        // replaces the percent sign.
        EXPECT_EQ(*r.GetFlagData("A.%", t, i), 3);
    }
    for (const char* p : {"B", "D", "I"}) {
        uint8_t t = 0;
        EXPECT_EQ(*r.GetFlagData(p, t), 3) << p;
        EXPECT_TRUE(r.IsDefault(p)) << p;
    }
    EXPECT_FALSE(r.IsDefault("A")); // an Array is addressed by its elements
    EXPECT_EQ(r.GetVersion(), 0);
    // A record without a class has no version to report and answers 65535, so 0 stays usable as a
    // real version.
    EXPECT_EQ(TVXDataClassObject().GetVersion(), 65535);
}

// Numbers start at the marker value of their own width and texts start empty. Lists, files and
// rich texts exist from the start, so callers may use them without a null check, whereas pointers,
// Basic objects and references start at null.
TEST_F(Record, EveryTypeStartsAtItsNotGivenValue) {
    TVXDataClassObject r(AllClass());
    EXPECT_EQ(r.GetByte("Bajt"), NaN_Byte);
    EXPECT_EQ(r.GetWord("Slovo"), NaN_Word);
    EXPECT_EQ(r.GetDword("Dvojslovo"), NaN_Dword);
    EXPECT_EQ(r.GetInt8("Int 8"), NaN_Int8);
    EXPECT_EQ(r.GetInt16("Int 16"), NaN_Int16);
    EXPECT_EQ(r.GetInt64(kBig), NaN_Int64);
    EXPECT_EQ(r.GetQword("Qw"), NaN_Qword);
    EXPECT_TRUE(r.GetString(kName).IsEmpty());
    EXPECT_TRUE(r.GetBookCode(kCode).IsEmpty());
    EXPECT_TRUE(r.GetExpression(kExpr).IsEmpty());
    ASSERT_NE(r.GetRichText("Rich t"), nullptr);
    EXPECT_TRUE(r.GetRichText("Rich t")->IsEmpty());
    ASSERT_NE(r.GetList("Pozemky"), nullptr);
    EXPECT_EQ(r.GetList("Pozemky")->Count(), 0u);
    ASSERT_NE(r.GetFile("Soubor"), nullptr);
    EXPECT_EQ(r.GetPointer("Ukazatel"), nullptr);
    EXPECT_EQ(r.GetBasic("Objekt"), nullptr);
    EXPECT_EQ(r.GetDataObject("Odkaz"), nullptr);
    // The init operation made the nested record.
    ASSERT_NE(r.GetDataObject("VPodil"), nullptr);
    EXPECT_EQ(r.GetDouble("VPodil.Podil 1"), 0.0);
    EXPECT_EQ(r.GetListClass("Pozemky"), EntryClass());
    EXPECT_EQ(r.GetListClass("Cena"), nullptr);
    // The names are the cp1250 bytes of the Czech texts.
    EXPECT_EQ(TVXString(kName), Utf8ToVX("Název objektu"));
    EXPECT_EQ(TVXString(kTemplate), Utf8ToVX("Šablona"));
}

// A getter always yields something to read: for a missing item or another kind it answers the
// default of the requested type. The setters drop the value instead of converting it, which is why
// the Int32 still reads 5 after a Double and an Int64 were offered.
TEST_F(Record, MissingItemsAndOtherKindsAnswerDefaults) {
    TVXDataClassObject r(AllClass());
    r.SetInt32("Int 32", 5);
    // A missing item.
    EXPECT_TRUE(std::isnan(r.GetDouble("Nic")));
    EXPECT_EQ(r.GetDword("Nic"), NaN_Dword);
    EXPECT_TRUE(r.GetString("Nic").IsEmpty());
    EXPECT_EQ(r.GetList("Nic"), nullptr);
    // A missing item has no flag byte, so it does not count as holding its default, and TestData
    // reports type 0 for it.
    EXPECT_FALSE(r.IsDefault("Nic"));
    EXPECT_EQ(r.TestData("Nic"), 0);
    r.SetString("Nic", "x");
    // An accessor of another kind reads the default and writes nothing.
    EXPECT_TRUE(std::isnan(r.GetDouble("Int 32")));
    r.SetDouble("Int 32", 1.0);
    r.SetInt64("Int 32", 1);
    EXPECT_EQ(r.GetInt32("Int 32"), 5);
    EXPECT_EQ(r.GetString("Int 32"), "");
    EXPECT_EQ(r.GetList("Objects"), nullptr); // a Bundle is no List
    EXPECT_EQ(r.GetBasic("Pozemky.#0"), nullptr);
    // String and BookCode are one kind, and so are the three rich-text types.
    r.SetBookCode(kName, "via book code");
    EXPECT_EQ(r.GetString(kName), "via book code");
    EXPECT_EQ(r.GetRichString(kTemplate), r.GetTemplate(kTemplate));
    EXPECT_EQ(r.GetRichText("Rich s"), r.GetRichString("Rich s"));
    // A DataObject reference answers GetDataObject.
    TVXDataClassObject other(NestedClass());
    // The slot keeps the address of the other record, so a value set there afterwards is visible
    // through the dotted path without any copying.
    r.SetDataObject("Odkaz", &other);
    EXPECT_EQ(r.GetDataObject("Odkaz"), &other);
    EXPECT_EQ(r.GetString("Odkaz.Sel Ki"), "");
    other.SetString("Sel Ki", "seen");
    EXPECT_EQ(r.GetString("Odkaz.Sel Ki"), "seen");
    // A shared default written through stays a default.
    r.GetDword("Nic") = 5;
    r.GetString("Nic") = "dirty";
    // The getters return references, so the two lines above wrote into the shared default. The
    // next read has to start from a fresh default, or one careless caller would change what every
    // missing item answers.
    EXPECT_EQ(r.GetDword("Nic"), NaN_Dword);
    EXPECT_TRUE(r.GetString("Nic").IsEmpty());
}

// The null object answers 0 and 0.0 where a real record with a missing item answers its NaN
// markers. It returns itself for a nested record, so a chain of lookups of any depth needs no null
// check.
TEST_F(Record, NullObjectAnswersSharedValuesAndKeepsNothing) {
    TVXDataEmptyObject* empty = TVXDataEmptyObject::Instance();
    EXPECT_EQ(empty->GetDouble("x"), 0.0);
    EXPECT_EQ(empty->GetDword("x"), 0u);
    EXPECT_EQ(empty->GetDataObject("x"), empty);
    EXPECT_EQ(empty->GetDataObject("a.b")->GetDataObject("c"), empty);
    empty->SetDword("x", 7);
    EXPECT_EQ(empty->GetDword("x"), 0u);
    empty->SetString("x", "kept?");
    EXPECT_TRUE(empty->GetString("x").IsEmpty());
    empty->GetList("x")->Insert(new TCounted);
    EXPECT_EQ(empty->GetList("y")->Count(), 0u);
    EXPECT_EQ(empty->TestData("x"), 0);
    EXPECT_FALSE(empty->IsDefault("x"));
    EXPECT_EQ(empty->GetRichTextDefaultEC("x"), 65535);
    EXPECT_TRUE(empty->IsDataEmptyObject());
    EXPECT_EQ(empty->GetListClass("x"), nullptr);
    EXPECT_EQ(Written(*empty), "");
    // Made by name, a null object behaves the same.
    std::unique_ptr<TVXBasic> made(TVXClass("TVXDataEmptyObject").CreateInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(static_cast<TVXDataObject*>(made.get())->IsDataEmptyObject());
    // These classes can be named but not created, so CreateInstance answers null for them. The
    // null object above is created by name in the same way and succeeds.
    EXPECT_EQ(TVXClass("TVXDataObject").CreateInstance(), nullptr);
    EXPECT_EQ(TVXClass("TVXDataBaseObject").CreateInstance(), nullptr);
    EXPECT_TRUE(TVXClass("TVXDataBaseObject").IsParent(TVXClass("TVXDataObject")));
}

// Setting a value does not clear the default bit in general: Double and RichString keep it.
// SetRichText is the setter here that clears it, so only "Rich t" reads as changed.
TEST_F(Record, DefaultBit) {
    TVXDataClassObject r(AllClass());
    EXPECT_TRUE(r.IsDefault("Cena"));
    r.SetDouble("Cena", 3.0);
    EXPECT_TRUE(r.IsDefault("Cena"));
    const TWPRtfStorage text = Rtf("{\\rtf1 x}");
    r.SetRichString("Rich s", &text);
    EXPECT_TRUE(r.IsDefault("Rich s"));
    r.SetRichText("Rich t", &text);
    EXPECT_FALSE(r.IsDefault("Rich t"));
    EXPECT_EQ(r.GetRichText("Rich t")->RtfText(), "{\\rtf1 x}");
    EXPECT_EQ(r.GetRichString("Rich s")->RtfText(), "{\\rtf1 x}");
    EXPECT_NE(r.GetRichText("Rich t"), &text); // copied, not taken over
}

// The list has ten elements, so index 2 answers the String type and index 10 answers 0. An array
// named without an element number addresses no value either.
TEST_F(Record, ArrayElementsByIndex) {
    TVXDataClassObject r(AllClass());
    EXPECT_EQ(r.TestData("MRU List.%", 2), dtString);
    EXPECT_EQ(r.TestData("MRU List.%", 10), 0);
    EXPECT_EQ(r.TestData("MRU List"), 0); // no element number
    r.SetString("MRU List.%", "third", 2);
    EXPECT_EQ(r.GetString("MRU List.#2"), "third");
    // Element numbers wrap at 16 bits: 65538 - 65536 = 2, so this path reaches the element set
    // through index 2.
    EXPECT_EQ(r.GetString("MRU List.#65538"), "third"); // modulo 65536
    uint8_t t = 0;
    uint8_t* f3 = r.GetFlagData("MRU List.%", t, 3);
    uint8_t* f0 = r.GetFlagData("MRU List.%", t, 0);
    ASSERT_NE(f3, nullptr);
    EXPECT_NE(f3, f0);
    *f3 = 1;
    // Writing the raw flag byte shows the bit at work: 1 has the default bit and 2 lacks it.
    // Element 0 is unaffected.
    EXPECT_TRUE(r.IsDefault("MRU List.#3"));
    *f3 = 2;
    EXPECT_FALSE(r.IsDefault("MRU List.#3"));
    EXPECT_TRUE(r.IsDefault("MRU List.#0"));
    EXPECT_EQ(r.GetRichTextDefaultEC("MRU List"), dtString); // an Array answers its element type
}

TEST_F(Record, NestedRecordListAndBundlePaths) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    uint8_t t = 0;
    auto* nested = static_cast<TVXDataObject*>(r.GetDataObject("VPodil"));
    // The dotted path must give the address of the value inside the nested record and not of a
    // copy, because setters write through it.
    EXPECT_EQ(r.GetData("VPodil.Podil 1", t), nested->GetData("Podil 1", t));
    EXPECT_EQ(t, dtDouble);
    EXPECT_EQ(r.GetDouble("VPodil.Podil 1"), 0.25);

    TVXBasic* entry = r.GetList("Pozemky")->GetItem(1);
    // Each row gives the type asked for (0 for any), the element index, the expected address and
    // the type reported back. A List element answers as Basic or DataObject and refuses Double,
    // while a Bundle element answers as Basic even when Double is asked. A path into a Bundle
    // element with type 0 stops at the element, and asking for String goes on to its item. Index
    // 65535 stands in rows whose path has no percent sign.
    const struct {
        const char* path;
        uint8_t request;
        uint16_t index;
        void* expected;
        uint8_t answered;
    } cases[] = {
        {"Pozemky.%", dtBasic, 1, entry, dtBasic},
        {"Pozemky.%", 0, 1, entry, dtBasic},
        {"Pozemky.%", dtDataObject, 1, entry->GetInternalData(), dtDataObject},
        {"Pozemky.%", dtDouble, 1, nullptr, 0},
        {"Pozemky.%", dtBasic, 2, nullptr, 0},
        {"Pozemky.%.Rozloha", dtDouble, 1,
         static_cast<TVXDataObject*>(entry->GetInternalData())->GetData("Rozloha", t), dtDouble},
        {"Pozemky.#1.Rozloha", 0, 65535,
         static_cast<TVXDataObject*>(entry->GetInternalData())->GetData("Rozloha", t), dtDouble},
        {"Pozemky.%.Rozloha", dtDouble, 2, nullptr, 0},
        {"Pozemky", dtListClass, 65535, EntryClass(), dtListClass},
        {"Objects.%.Sel Ki", 0, 0, r.GetBundle("Objects")->GetItem(0), dtBasic},
        {"Objects.%", dtDouble, 0, r.GetBundle("Objects")->GetItem(0), dtBasic},
        {"Objects.%.Sel Ki", dtString, 0,
         static_cast<TVXDataClassObject*>(r.GetBundle("Objects")->GetItem(0))->GetData("Sel Ki", t),
         dtString},
        {"Objects.%.Sel Ki", dtString, 1, nullptr, 0},
        {"VPodil.Nic", 0, 65535, nullptr, 0},
    };
    for (const auto& c : cases) {
        uint8_t type = c.request;
        // The type parameter is both input and output, so each case works on its own copy of the
        // request.
        EXPECT_EQ(r.GetData(c.path, type, c.index), c.expected) << c.path << " " << int(c.request);
        if (c.expected) {
            EXPECT_EQ(type, c.answered) << c.path << " " << int(c.request);
        }
    }
    EXPECT_EQ(r.GetDouble("Pozemky.%.Rozloha", 1), 101.0);
    EXPECT_EQ(r.TestData("Pozemky.%.Nazev", 0), dtString);
    EXPECT_EQ(r.TestData("Pozemky.%.Nazev", 2), 0);
    EXPECT_EQ(r.GetString("Objects.%.Sel Ki", 0), "v balíku"_vx);
    // Element paths answer objects, which have no flag byte.
    EXPECT_EQ(r.GetFlagData("Pozemky.%", t = dtBasic, 0), nullptr);
    EXPECT_NE(r.GetFlagData("Pozemky.%.Nazev", t = 0, 0), nullptr);

    // No nested record: the path names nothing.
    TVXDataObject* held = r.GetDataObject("VPodil");
    // Storing through the returned reference frees nothing, unlike SetDataObject on this owned
    // slot. The pointer is kept in held and put back below, so the record owns its nested record
    // again before it is destroyed.
    r.GetDataObject("VPodil") = nullptr;
    EXPECT_EQ(r.GetData("VPodil.Podil 1", t = 0), nullptr);
    r.GetDataObject("VPodil") = held;

    EXPECT_EQ(r.GetRichTextDefaultEC("Rich t"), 7);
    EXPECT_EQ(r.GetRichTextDefaultEC("Cena"), 0);
    EXPECT_EQ(r.GetRichTextDefaultEC("Pozemky"), 65535);
    EXPECT_EQ(r.GetRichTextDefaultEC("Objekt"), 65535);
    EXPECT_EQ(r.GetRichTextDefaultEC("Odkaz"), 0);
    EXPECT_EQ(r.GetRichTextDefaultEC("Nic"), 65535);
    // The list has two entries, yet element 5 answers the same 0 as element 0, so this query does
    // not depend on the element being there.
    EXPECT_EQ(r.GetRichTextDefaultEC("Pozemky.#5.Nazev"), 0);
    EXPECT_EQ(r.GetRichTextDefaultEC("Pozemky.#0.Nazev"), 0);
}

// The two defaults tell where a name was resolved. "Cena" reads NaN while the root is the nested
// record, because it is missing there, and 0.0 when resolution starts at the outer record again. A
// root path that leads to no nested record has the same effect as no root.
TEST_F(Record, SetRootStartsResolutionInANestedRecord) {
    TVXDataClassObject r(AllClass());
    r.SetDouble("VPodil.Podil 1", 0.5);
    r.SetRoot("VPodil");
    EXPECT_EQ(r.GetDouble("Podil 1"), 0.5);
    EXPECT_TRUE(std::isnan(r.GetDouble("Cena")));
    // The nested record is replaced: the root follows the path, never a freed record.
    r.CreateDataObject("VPodil");
    EXPECT_EQ(r.GetDouble("Podil 1"), 0.0);
    r.SetRoot(nullptr);
    EXPECT_EQ(r.GetDouble("Cena"), 0.0);
    r.SetRoot("Cena"); // no nested record there
    EXPECT_EQ(r.GetDouble("Cena"), 0.0);
}

TEST_F(Record, SetDataClassKeepsWhatFits) {
    // A static local can be used in the lambda without a capture.
    static int inits = 0;
    DataItem oldRows[] = {{"A", dtDouble, 0, 0, 0, 1, nullptr}, {"B", dtString, 0, 0, 0, 1, nullptr}, kEnd};
    DataItem newRows[] = {{"A", dtDouble, 0, 0, 0, 1, nullptr},
                          {"B", dtInt32, 0, 0, 0, 1, nullptr},
                          {"C", dtDouble, 0, 0, 0, 1, nullptr},
                          kEnd};
    // Both classes are declared before the record, so they are destroyed after it. A record refers
    // to its class for as long as it lives.
    TVXDataClass oldClass("DC_T_REBIND_OLD", 0, oldRows);
    // The init operation copies A into C. C ending at -1.0 and not 2.5 proves that it ran before
    // the old values were carried over. B is not carried over, because its type changed from
    // String to Int32.
    TVXDataClass newClass("DC_T_REBIND_NEW", 0, newRows, 0, [](TVXDataObject* r) {
        ++inits;
        r->SetDouble("A", -1.0);
        r->SetDouble("C", r->GetDouble("A"));
    });
    TVXDataClassObject r(&oldClass);
    r.SetDouble("A", 2.5);
    r.SetString("B", "text");
    r.SetDataClass(&newClass);
    EXPECT_EQ(r.GetDataClass(), &newClass);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(r.GetDouble("A"), 2.5);  // copied after the init operation
    EXPECT_EQ(r.GetDouble("C"), -1.0); // the init operation ran first
    EXPECT_EQ(r.GetInt32("B"), NaN_Int32);
    r.SetDataClass(&newClass); // the same class: nothing
    EXPECT_EQ(inits, 1);
    r.SetDataClass(static_cast<TVXDataClass*>(nullptr));
    EXPECT_TRUE(r.IsEmpty());
    uint8_t t = 0;
    EXPECT_EQ(r.GetData("A", t), nullptr);
}

// Objects held by the source are duplicated, so both records can be destroyed independently. An
// item whose copy bit is cleared in the source leaves the target's value alone.
TEST_F(Record, AssignCopiesByNameTypeAndCopyBit) {
    TVXDataClassObject source(AllClass()), target(AllClass());
    FillAll(source);
    target.SetDouble("Cena", 8.0);
    uint8_t t = 0;
    *source.GetFlagData("Cena", t) &= static_cast<uint8_t>(~2u); // no copy bit: not copied
    target.Assign(&source);
    EXPECT_EQ(target.GetDouble("Cena"), 8.0);
    EXPECT_EQ(target.GetWord("Slovo"), 0xBEEF);
    EXPECT_EQ(target.GetString(kName), source.GetString(kName));
    EXPECT_EQ(target.GetString("MRU List.#9"), "file9");
    EXPECT_EQ(target.GetDouble(Path(kNumbers, ".#1").c_str()), 2.25);
    EXPECT_EQ(target.GetRichText("Rich t")->RtfText(), "{\\rtf1 rich text}");
    EXPECT_NE(target.GetRichText("Rich t"), source.GetRichText("Rich t"));
    EXPECT_EQ(target.GetList("Pozemky")->Count(), 2u);
    EXPECT_EQ(target.GetDouble("Pozemky.%.Rozloha", 1), 101.0);
    EXPECT_EQ(target.GetDouble("VPodil.Podil 1"), 0.25);
    ASSERT_NE(target.GetBasic("Objekt"), nullptr);
    EXPECT_NE(target.GetBasic("Objekt"), source.GetBasic("Objekt")); // a duplicate
    EXPECT_EQ(static_cast<TCounted*>(target.GetBasic("Objekt"))->value, 42);
    EXPECT_EQ(target.GetFile("Soubor")->GetName(), "a.jpg");
    EXPECT_EQ(target.GetBundle("Objects")->Count(), 1u);
    EXPECT_EQ(target.GetQword("Qw"), 0x0123456789ABCDEFULL);
    // From the null object, nothing.
    target.Assign(TVXDataEmptyObject::Instance());
    EXPECT_EQ(target.GetWord("Slovo"), 0xBEEF);
}

TEST_F(Record, AssignResizesLists) {
    const auto withEntries = [](TVXDataClassObject& r, int n) {
        for (int i = 0; i < n; ++i) {
            auto* e = new TVXDataClassObject(EntryClass());
            // The list length is part of each value, so the origin of an entry can be told: the
            // third entry is 35 in the list of five and 33 in the list of three.
            e->SetDouble("Rozloha", 10.0 * (i + 1) + n);
            r.GetList("Pozemky")->Insert(e);
        }
    };
    TVXDataClassObject three(AllClass()), five(AllClass());
    withEntries(three, 3);
    withEntries(five, 5);
    // The address of the first entry is remembered to prove that growing from 3 to 5 assigns
    // existing entries and adds two, without replacing the old ones.
    TVXBasic* kept = three.GetList("Pozemky")->GetItem(0);
    three.Assign(&five);
    ASSERT_EQ(three.GetList("Pozemky")->Count(), 5u);
    EXPECT_EQ(three.GetList("Pozemky")->GetItem(0), kept); // assigned in place
    for (uint16_t i = 0; i < 5; ++i)
        EXPECT_EQ(three.GetDouble("Pozemky.%.Rozloha", i), 10.0 * (i + 1) + 5);
    TVXDataClassObject small(AllClass());
    withEntries(small, 3);
    five.Assign(&small);
    ASSERT_EQ(five.GetList("Pozemky")->Count(), 3u);
    EXPECT_EQ(five.GetDouble("Pozemky.%.Rozloha", 2), 33.0);
}

// A null source gives every item its starting value and runs the init operation once more, which
// is why the nested record exists again. A record without a class has nothing to restart and stays
// empty.
TEST_F(Record, AssignFromNothingRestartsTheRecord) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    const int before = AllInits();
    r.Assign(nullptr);
    EXPECT_EQ(AllInits(), before + 1);
    EXPECT_EQ(r.GetWord("Slovo"), NaN_Word);
    EXPECT_EQ(r.GetList("Pozemky")->Count(), 0u);
    EXPECT_NE(r.GetDataObject("VPodil"), nullptr);
    TVXDataClassObject empty;
    empty.Assign(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(Record, CopiesAreIndependent) {
    TVXDataClassObject r(AllClass());
    FillAll(r);
    const int before = AllInits();
    std::unique_ptr<TVXBasic> dup(r.Duplicate());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(AllInits(), before); // copying runs no init operation
    auto* copy = static_cast<TVXDataClassObject*>(dup.get());
    EXPECT_STREQ(copy->GetName(), "TVXDataClassObject");
    EXPECT_EQ(copy->GetDouble("Cena"), 1234.5);
    copy->SetDouble("Cena", 1.0);
    copy->SetString("VPodil.Sel Ki", "changed");
    copy->GetList("Pozemky")->Clear(true);
    EXPECT_EQ(r.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(r.GetString("VPodil.Sel Ki"), "K1");
    EXPECT_EQ(r.GetList("Pozemky")->Count(), 2u);
    {
        // The second copy is changed and then destroyed at the closing brace. The check after it
        // would fail or read freed memory if the copy shared entries with the original.
        TVXDataClassObject second(&r);
        second.SetDouble("Pozemky.%.Rozloha", 0.0, 0);
    }
    EXPECT_EQ(r.GetDouble("Pozemky.%.Rozloha", 0), 100.0);
    // The cast selects the constructor that copies a record. A bare nullptr would fit the
    // constructor taking a class equally well.
    EXPECT_TRUE(TVXDataClassObject(static_cast<const TVXDataClassObject*>(nullptr)).IsEmpty());
    std::unique_ptr<TVXDataClassObject> made(r.CreateDCO(NestedClass()));
    EXPECT_EQ(made->GetDataClass(), NestedClass());
    EXPECT_EQ(r.CreateDCO(nullptr), nullptr);
}

TEST_F(Record, OwnershipOfReplacedValues) {
    const int alive = TCounted::alive;
    {
        TVXDataClassObject r(AllClass());
        // Storages and lists handed over are owned; the ones they replace are freed.
        r.SetTemplate(kTemplate, new TWPRtfStorage(Rtf("a")));
        r.SetTemplate(kTemplate, new TWPRtfStorage(Rtf("b")));
        TWPRtfStorage* same = r.GetTemplate(kTemplate);
        // Setting the storage that is already held must not free it first, or the next line would
        // read freed memory.
        r.SetTemplate(kTemplate, same); // the same storage stays
        EXPECT_EQ(r.GetTemplate(kTemplate)->RtfText(), "b");
        auto* list = new TVXList;
        list->Insert(new TCounted);
        r.SetList("Pozemky", list);
        r.SetList("Pozemky", new TVXList);
        r.SetBundle("Objects", new TVXList);
        r.SetBasic("Objekt", new TCounted);
        r.SetBasic("Objekt", new TCounted);
        // Three counted objects were handed over. The one in the list went with the replaced list
        // and the first "Objekt" went with its successor, so one is left.
        EXPECT_EQ(TCounted::alive, alive + 1);
        // A nested record of a declared class is owned.
        r.SetDataObject("VPodil", new TVXDataClassObject(NestedClass()));
        r.CreateDataObject("VPodil");
        // A reference is not.
        TVXDataClassObject referenced(NestedClass());
        r.SetDataObject("Odkaz", &referenced);
        r.SetDataObject("Odkaz", nullptr);
        // InsertRef enters the object without ownership. It lives on the stack and is destroyed
        // before r, so the list must not delete it when the record goes.
        r.GetList("Pozemky")->InsertRef(&referenced);
        // Wrong kinds and missing items take nothing over.
        auto* refused = new TVXList;
        r.SetList("Objects", refused);
        r.SetList("Nic", refused);
        EXPECT_NE(r.GetBundle("Objects"), refused);
        // The record took nothing over in either call, so the list still belongs to the caller and
        // is deleted here.
        delete refused;
    }
    EXPECT_EQ(TCounted::alive, alive);
}

// A Basic item with 0 in its sixth field only refers to the object given to it. A copied record
// differs: it owns the duplicate it made, so ownership belongs to the value in the slot and not to
// the row.
TEST_F(Record, TransientBasicItemsReferToObjectsHeldElsewhere) {
    // As a calculation sheet's record points at the valued object and method that a part owns.
    static DataItem rows[] = {
        {"Object", dtBasic, 0, 0, 0, 0, nullptr},
        {"Method", dtBasic, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass sheet("DC_T_SHEET", 0, rows);
    TCounted held;
    held.value = 5;
    // Counted after held is constructed, so any difference later is a duplicate made by a copy.
    const int alive = TCounted::alive;
    {
        TVXDataClassObject r(&sheet);
        r.SetBasic("Object", &held);
        r.SetBasic("Method", &held);
        r.SetBasic("Method", nullptr); // replacing a reference frees nothing
        EXPECT_EQ(r.GetBasic("Object"), &held);
        // A copy holds a duplicate of its own, and frees it when it is replaced.
        TVXDataClassObject copy(r);
        ASSERT_NE(copy.GetBasic("Object"), nullptr);
        EXPECT_NE(copy.GetBasic("Object"), &held);
        EXPECT_EQ(static_cast<TCounted*>(copy.GetBasic("Object"))->value, 5);
        EXPECT_EQ(TCounted::alive, alive + 1);
        copy.SetBasic("Object", &held);
        EXPECT_EQ(TCounted::alive, alive);
        TVXDataClassObject again(&sheet);
        again.Assign(&copy);
        // The source slot refers to held at this point, and Assign still makes a duplicate of its
        // own for the target.
        EXPECT_EQ(TCounted::alive, alive + 1);
    }
    EXPECT_EQ(TCounted::alive, alive);
    EXPECT_EQ(held.value, 5);
}

TEST_F(Record, InsertItemGivesRoomAndAStartingValue) {
    // The inserted row must outlive the class and the records that refer to it.
    DataItem row{"B", dtInt16, 0, 0, 0, 1, nullptr};
    // The class starts without a name or rows. InsertItem on a record adds the row to this shared
    // class and enlarges that one record.
    TVXDataClass dc(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    TVXDataClassObject r(&dc), other(&dc);
    r.InsertItem("A", dtDouble, 0, 0);
    r.SetDouble("A", 4.0);
    r.InsertItem("MRU", dtArray, dtString, 3);
    // Growing the record must carry over the values it already holds, here a Double and below also
    // a String element.
    EXPECT_EQ(r.GetDouble("A"), 4.0);
    r.SetString("MRU.%", "x", 2);
    EXPECT_EQ(r.GetString("MRU.#2"), "x");
    EXPECT_TRUE(r.IsDefault("MRU.#2"));
    r.InsertItem(&row);
    EXPECT_EQ(r.GetInt16("B"), NaN_Int16);
    EXPECT_EQ(r.GetString("MRU.#2"), "x");
    // The other record of the shared class has no room for the new items: they name nothing there.
    EXPECT_TRUE(std::isnan(other.GetDouble("A")));
    other.SetDouble("A", 1.0);
    EXPECT_EQ(other.TestData("A"), 0);
}
