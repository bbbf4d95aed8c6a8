/*
 * Checks the class that describes an object's data as a table of rows: it works out offsets and
 * sizes, finds rows by name, index or dotted path, and keeps a registry of classes by name. Rows
 * come from a static table closed by kEnd or are added at run time with InsertItem. The registry
 * is shared by the process; classes enter it on construction and leave on destruction, so the
 * scopes in these tests decide what a lookup finds. A false last constructor argument keeps a
 * class out of it.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Ends a row table. The constructor is given no row count for these tables, so a table without
// this row would be read past its end.
constexpr DataItem kEnd{nullptr, 0, 0, 0, 0, 0, nullptr};

} // namespace

TEST(DataClass, LayoutOfRowsAndSizes) {
    // The array cannot be const, because the constructor writes the computed offsets into the
    // caller's rows.
    DataItem rows[] = {
        {"A", dtBool, 0, 0, 0, 1, nullptr},
        {"B", dtDouble, 0, 0, 0, 1, nullptr},
        {"C", dtArray, dtDouble, 4, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_LAYOUT", 2, rows);
    // Each value takes one byte more than its bare size: bool 1 + 1, double 1 + 8. The array pays
    // that byte per element, 4 * 9 = 36, and starts at 2 + 9 = 11.
    EXPECT_EQ(dc.GetSize(), 47u); // 2 + 9 + 36
    EXPECT_EQ(dc.GetCount(), 3u);
    EXPECT_EQ(rows[0].offset, 0u);
    EXPECT_EQ(rows[1].offset, 2u);
    EXPECT_EQ(rows[2].offset, 11u);
    EXPECT_EQ(dc.GetItem(2u), &rows[2]);
    EXPECT_EQ(dc.GetItem("B"), &rows[1]);
    EXPECT_EQ(dc.GetItem("b"), nullptr); // case matters
    EXPECT_EQ(dc.GetVersion(), 2);
    // A second class built from the same table lays it out identically.
    TVXDataClass again("DC_T_LAYOUT_2", 0, rows);
    EXPECT_EQ(again.GetSize(), 47u);
    EXPECT_EQ(rows[2].offset, 11u);
}

TEST(DataClass, SizesOfEveryKindOfItem) {
    // Strings and files take the size of a pointer plus one byte, so their expected size depends
    // on the platform. For arrays the count multiplies the element size: five words give 5 * 3 =
    // 15.
    const struct {
        uint8_t type;
        DataItemSub sub;
        uint32_t count;
        uint32_t size;
    } cases[] = {
        {dtBool, 0, 0, 2},
        {dtByte, 0, 0, 2},
        {dtInt8, 0, 0, 2},
        {dtWord, 0, 0, 3},
        {dtInt16, 0, 0, 3},
        {dtDword, 0, 0, 5},
        {dtInt32, 0, 0, 5},
        {dtDouble, 0, 0, 9},
        {dtInt64, 0, 0, 9},
        {dtQword, 0, 0, 9},
        {dtString, 0, 0, 1 + sizeof(void*)},
        {dtFile, 0, 0, 1 + sizeof(void*)},
        {dtArray, dtWord, 5, 15},
        {dtArray, dtString, 2, 2 * (1 + sizeof(void*))},
    };
    for (const auto& c : cases) {
        // A fresh class for each case, so GetSize reports that single row.
        TVXDataClass dc(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
        dc.InsertItem("X", c.type, c.sub, c.count);
        EXPECT_EQ(dc.GetSize(), c.size) << "type " << int(c.type);
    }
}

TEST(DataClass, RunTimeRowsAndDuplicateNames) {
    TVXDataClass dc(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    EXPECT_TRUE(dc.OwnsRows());
    std::string name = "Podil 1";
    DataItem* row = dc.InsertItem(name.c_str(), dtArray, dtWord, 3);
    name = "changed"; // the class keeps its own copy of the name
    EXPECT_STREQ(row->name, "Podil 1");
    EXPECT_EQ(row->count, 3u);
    EXPECT_EQ(row->persist, 0);
    EXPECT_EQ(row->description, nullptr);
    EXPECT_EQ(dc.InsertItem("N", dtDouble, 0, 9)->count, 0u); // count kept for arrays only
    // A second row of the same name takes room but is never found.
    DataItem* dup = dc.InsertItem("N", dtWord, 0, 0);
    EXPECT_EQ(dc.GetCount(), 3u);
    EXPECT_EQ(dc.GetItem("N")->type, dtDouble);
    EXPECT_EQ(dc.GetItem(2u), dup);
    // The array takes 3 * 3 = 9 bytes and the first N another 9, so the duplicate starts at 18 and
    // brings the size to 21.
    EXPECT_EQ(dup->offset, 9u + 9u);
    EXPECT_EQ(dc.GetSize(), 9u + 9u + 3u);
}

TEST(DataClass, RegistryByNameAndAliases) {
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_PODLAZI_VECNA"), nullptr);
    EXPECT_EQ(TVXDataClass::FindDataClass(static_cast<const char*>(nullptr)), nullptr);
    {
        TVXDataClass current("DC_POZEMEK", 0, nullptr);
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_POZEMEK"), &current);
        // Nothing is registered under this name, so the lookup falls back on its alias DC_POZEMEK.
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_COJ_POZEMEK"), &current);
        EXPECT_EQ(TVXDataClass::FindDataClass("dc_pozemek"), nullptr);
        {
            TVXDataClass old("DC_COJ_POZEMEK", 0, nullptr);
            EXPECT_EQ(TVXDataClass::FindDataClass("DC_COJ_POZEMEK"), &old); // the direct name wins
        }
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_COJ_POZEMEK"), &current);
        // An alias helps only while its target is registered, and DC_PODLAZI does not exist yet.
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_PODLAZI_VECNA"), nullptr);
        TVXDataClass podlazi("DC_PODLAZI", 0, nullptr);
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_PODLAZI_VECNA"), &podlazi);
    }
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_POZEMEK"), nullptr);
    // The registry goes with the last class and comes back with the next one.
    EXPECT_EQ(TVXDataClass::classes, nullptr);
    // The null check before this holds only while no other registered class is alive in the
    // process, so a static one would break this test.
    TVXDataClass next("DC_T_NEXT", 0, nullptr);
    ASSERT_NE(TVXDataClass::classes, nullptr);
    EXPECT_EQ(TVXDataClass::classes->Count(), 1u);
}

TEST(DataClass, RegisterFlagDuplicatesAndImport) {
    TVXDataClass hidden("DC_T_HIDDEN", 0, nullptr, 0, nullptr, nullptr, false);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_HIDDEN"), nullptr);
    // An explicit call does not override the false flag given to the constructor.
    TVXDataClass::RegisterDataClass(&hidden); // the register flag rules
    EXPECT_FALSE(TVXDataClass::IsRegistredDC(&hidden));

    TVXDataClass first("DC_T_TWICE", 0, nullptr);
    {
        // The name is taken, so the entry keeps pointing at first. IsRegistredDC asks by name and
        // therefore says true for second as well.
        TVXDataClass second("DC_T_TWICE", 1, nullptr);
        EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_TWICE"), &first);
        EXPECT_TRUE(TVXDataClass::IsRegistredDC(&second)); // a class of its name is registered
    }
    // Destroying the second removes the entry of the name.
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_TWICE"), nullptr);

    TVXDataClass a("DC_T_IMPORT_A", 0, nullptr), b("DC_T_IMPORT_B", 0, nullptr);
    TVXDataClass::UnRegisterDataClass(&a);
    TVXDataClass::UnRegisterDataClass(&b);
    // A separate registry, filled by hand. The import takes a and first from it, skips hidden
    // because of its flag, and cannot bring back b, which was not inserted.
    TVXDataClassRegistry other;
    other.Insert(a.GetName(), &a);
    other.Insert(hidden.GetName(), &hidden);
    other.Insert(first.GetName(), &first);
    TVXDataClass::ImportClasses(&other);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_IMPORT_A"), &a);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_IMPORT_B"), nullptr);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_HIDDEN"), nullptr);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_T_TWICE"), &first);
}

TEST(DataClass, ItemsByDottedPath) {
    DataItem entryRows[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr}, kEnd};
    DataItem kpRows[] = {{"Sel Ki", dtDouble, 0, 0, 0, 1, nullptr}, kEnd};
    // These two come before the host's rows because the rows store their addresses as sub type.
    TVXDataClass entry("DC_T_PATH_ENTRY", 0, entryRows), kp("DC_T_PATH_KP", 0, kpRows);
    DataItem rows[] = {
        {"KP", dtDataObject, &kp, 0, 0, 1, nullptr},
        {"Ref", dtDataObjectRef, &kp, 0, 0, 0, nullptr},
        {"Pristavba", dtList, &entry, 0, 0, 1, nullptr},
        {"Name", dtString, 0, 0, 0, 1, nullptr},
        {"MRU List", dtArray, dtString, 10, 0, 1, nullptr},
        {"Free", dtDataObject, 0, 0, 0, 1, nullptr},
        {"Objects", dtBundle, "TVXList", 0, 0, 1, nullptr},
        {"Any", dtBasic, 0, 0, 0, 1, nullptr},
        kEnd,
    };
    TVXDataClass dc("DC_T_PATH", 0, rows);
    // The index stands in for "%", while "#3" carries its own number. "Pristavba.%.Nazev" goes
    // from the list row to its element class and ends at that class's Nazev. Element numbers are
    // not checked against a length, hence 999 passes. An array element answers with the array's
    // row, but a list element alone has no row and gives null, as does a step into an item without
    // a data class.
    const struct {
        const char* path;
        uint16_t index;
        const DataItem* row;
    } cases[] = {
        {"KP.Sel Ki", 65535, &kpRows[0]},
        {"Ref.Sel Ki", 65535, &kpRows[0]},
        {"KP", 65535, &rows[0]},
        {"KP.Missing", 65535, nullptr},
        {"Pristavba.%.Nazev", 0, &entryRows[0]},
        {"Pristavba.%.Nazev", 999, &entryRows[0]},
        {"Pristavba.#3.Nazev", 65535, &entryRows[0]},
        {"Pristavba.%", 0, nullptr},
        {"Name.whatever.else", 65535, &rows[3]}, // a plain item ends the path
        {"MRU List.%", 2, &rows[4]},
        {"Free.X", 65535, nullptr},
        {"Objects.%.X", 0, nullptr},
        {"Any.X", 65535, nullptr},
        {"%", 0, nullptr},
        {"#1", 0, nullptr},
        {"", 65535, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dc.GetItemEx(c.path, c.index), c.row) << c.path;
}

TEST(DataClass, CorrectSubTypes) {
    TVXDataClass registered("DC_T_SUB_OK", 0, nullptr);
    TVXDataClass unregistered("DC_T_SUB_NO", 0, nullptr, 0, nullptr, nullptr, false);
    TVXDataClass host(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    // Arrays need a known element type, and 0 and 31 are none. A data object may leave its class
    // open with null, but a list may not; a class that is given must be registered. A bundle names
    // a class that has to exist. Plain types such as dtString and dtRichText ignore the sub type.
    const struct {
        uint8_t type;
        DataItemSub sub;
        bool ok;
    } cases[] = {
        {dtArray, 31, false},
        {dtArray, 0, false},
        {dtArray, dtDouble, true},
        {dtDataObject, nullptr, true},
        {dtDataObject, &registered, true},
        {dtDataObject, &unregistered, false},
        {dtDataObjectRef, &unregistered, false},
        {dtList, nullptr, false},
        {dtList, &registered, true},
        {dtList, &unregistered, false},
        {dtBundle, "TVXList", true},
        {dtBundle, "TNoSuchClass", false},
        {dtBundle, nullptr, false},
        {dtString, 0, true},
        {dtRichText, 12, true},
    };
    for (const auto& c : cases) {
        const DataItem row{"X", c.type, c.sub, 0, 0, 0, nullptr};
        EXPECT_EQ(host.IsCorrectSubType(&row), c.ok) << "type " << int(c.type);
    }
}

TEST(DataClass, PathComponents) {
    uint16_t n = 0;
    EXPECT_TRUE(VXElementNumber("%", 7, n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(VXElementNumber("#3", 7, n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(VXElementNumber("#65537", 7, n)); // modulo 65536
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(VXElementNumber("3", 7, n));
    // Four components, yet n stops at 3: c0 and c1 hold the first two, rest1 starts after the
    // first dot and rest2 after the second.
    const TVXPathParts p = VXSplitPath("Pristavba.%.Nazev.X");
    EXPECT_EQ(p.n, 3u);
    EXPECT_EQ(p.c0, "Pristavba");
    EXPECT_EQ(p.c1, "%");
    EXPECT_STREQ(p.rest1, "%.Nazev.X");
    EXPECT_STREQ(p.rest2, "Nazev.X");
}

// A name asked for again from the same place is answered from the last answer, which must hold
// for what the text says now: a buffer reused for other names, a shorter view of the same text,
// a name that has a duplicate row, a name the class lacks.
TEST(DataClass, NamesAskedAgainFromTheSamePlace) {
    TVXDataClass dc(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    // Rows 0 to 3; the second "Id" at row 3 must not be returned, as the first row of a name wins.
    for (const char* name : {"Id", "IdLV", "Vlastnik", "Id"})
        dc.InsertItem(name, dtString, 0, 0);
    char text[16] = "IdLV";
    EXPECT_EQ(dc.IndexOf(text), 1);
    EXPECT_EQ(dc.IndexOf(text), 1);
    // Same address but length 2, so an answer remembered by address alone would wrongly give row
    // 1.
    EXPECT_EQ(dc.IndexOf(std::string_view(text, 2)), 0); // "Id": the first row of the name
    // Writes into the same buffer, so the address stays while the name changes.
    std::snprintf(text, sizeof text, "Vlastnik");
    EXPECT_EQ(dc.IndexOf(text), 2);
    std::snprintf(text, sizeof text, "Id");
    EXPECT_EQ(dc.IndexOf(text), 0);
    std::snprintf(text, sizeof text, "Nic");
    // A miss gives -1 rather than the row remembered from before, and the valid name after it is
    // found again.
    EXPECT_EQ(dc.IndexOf(text), -1);
    std::snprintf(text, sizeof text, "IdLV");
    EXPECT_EQ(dc.IndexOf(text), 1);
}
