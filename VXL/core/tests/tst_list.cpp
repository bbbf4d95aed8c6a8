/*
 * Exercises TVXList as a container whose entries are either owned or merely referenced, covering
 * insertion, removal, copying, sorting and the stream form. Most tests fill lists with small
 * counted objects and compare the values in order; the stream tests also compare raw bytes. The
 * fixture takes the number of live objects before a test and compares it afterwards, so a wrong
 * ownership decision fails a test even when its own checks pass. Objects on the stack stand for
 * entries that a list must not delete.
 */
#include "RecordTestClasses.h"
#include "TestUtils.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace rt;

namespace {

class List : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestObjects();
        // Taken after the registration, so objects which that step may create are not counted
        // against the test.
        alive_ = TCounted::alive;
    }
    // Runs when the test body's locals are already gone, so lists in it have released their
    // entries by now.
    void TearDown() override { EXPECT_EQ(TCounted::alive, alive_) << "objects leaked or lost"; }

    // The caller gets a raw pointer and must hand it to a list that owns it or delete it;
    // otherwise TearDown reports it.
    static TCounted* Make(int32_t value) {
        auto* c = new TCounted;
        c->value = value;
        return c;
    }
    // The cast is unchecked, so use this only on lists that hold nothing but TCounted.
    static std::vector<int32_t> Values(const TVXList& list) {
        std::vector<int32_t> v;
        for (uint16_t i = 0; i < list.Count(); ++i)
            v.push_back(static_cast<TCounted*>(list.GetItem(i))->value);
        return v;
    }

private:
    int alive_ = 0;
};

} // namespace

TEST_F(List, InsertPositions) {
    TVXList list;
    list.Insert(Make(1));
    list.Insert(Make(2), 65535);
    list.Insert(Make(3), 2);  // at the count: appended
    list.Insert(Make(4), 99); // beyond: appended
    list.Insert(Make(0), 0);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    TCounted stranger;
    list.InsertAfter(Make(5), &stranger); // not in the list: appended
    // Item 1 holds the value 1, so 15 lands at index 2, ahead of the 2.
    list.InsertAfter(Make(15), list.GetItem(1));
    list.InsertBefore(Make(-1), list.GetItem(0));
    // An unknown anchor appends here as well, although the call says before: 6 ends up last.
    list.InsertBefore(Make(6), &stranger);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{-1, 0, 1, 15, 2, 3, 4, 5, 6}));
    EXPECT_THROW(list.GetItem(static_cast<uint16_t>(list.Count())), std::out_of_range);
    EXPECT_THROW(list.Extract(static_cast<uint16_t>(list.Count())), std::out_of_range);
    EXPECT_EQ(list.Count(), 9u);
}

TEST_F(List, OwnedAndReferencedEntries) {
    TCounted outside;
    TVXList list;
    TCounted* owned = Make(1);
    list.Insert(owned);
    list.InsertRef(&outside);
    // The same object is now in the list twice, at indexes 1 and 2. Remove takes out one entry per
    // call, which is why one is still left after both outside and owned have been removed once.
    list.InsertRefAfter(&outside, owned);
    EXPECT_FALSE(list.IsOwned(1));
    EXPECT_TRUE(list.Remove(&outside)); // a reference leaves, the object stays alive
    EXPECT_EQ(outside.value, 0);
    TCounted never;
    EXPECT_FALSE(list.Remove(&never));
    EXPECT_TRUE(list.Remove(owned)); // deleted
    EXPECT_EQ(list.Count(), 1u);
    // The object is already deleted, so the pointer may only be compared with the entries, not
    // followed.
    EXPECT_FALSE(list.Remove(owned));
    TCounted* extracted = Make(3);
    list.Insert(extracted);
    // Extracting hands ownership back to the caller, hence the delete below.
    EXPECT_EQ(list.Extract(extracted), extracted);
    EXPECT_EQ(list.Extract(extracted), extracted); // answered also when not in the list
    delete extracted;
    list.Insert(Make(4));
    // The remaining reference sits at index 0, so index 1 is the object just inserted.
    delete list.Extract(static_cast<uint16_t>(1));
    list.Clear(true); // only the reference is left: nothing to delete
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(List, CopiesOwnNewObjects) {
    TCounted outside;
    outside.value = 8;
    auto source = std::make_unique<TVXList>();
    source->Insert(Make(7));
    source->InsertRef(&outside);
    {
        TVXList copy(*source);
        ASSERT_EQ(copy.Count(), 2u);
        EXPECT_TRUE(copy.IsOwned(0));
        EXPECT_TRUE(copy.IsOwned(1));
        // A copy duplicates referenced objects too, so it does not depend on the lifetime of
        // outside.
        EXPECT_NE(copy.GetItem(1), &outside);
        EXPECT_EQ(Values(copy), (std::vector<int32_t>{7, 8}));
    }
    // The copy has been destroyed here; the source's entries must have survived it.
    EXPECT_EQ(Values(*source), (std::vector<int32_t>{7, 8}));
    std::unique_ptr<TVXBasic> dup(source->Duplicate());
    EXPECT_EQ(static_cast<TVXList*>(dup.get())->Count(), 2u);
}

TEST_F(List, AssignExtractFromAndSort) {
    TVXList records;
    auto* entry = new TVXDataClassObject(EntryClass());
    entry->SetDouble("Rozloha", 5.0);
    records.Insert(entry);
    TVXList copy;
    copy.Insert(Make(1)); // cleared first
    copy.Assign(&records);
    ASSERT_EQ(copy.Count(), 1u);
    EXPECT_NE(copy.GetItem(0), entry);
    EXPECT_EQ(static_cast<TVXDataClassObject*>(copy.GetItem(0))->GetDouble("Rozloha"), 5.0);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0u);

    TVXList refs;
    refs.AssignRef(&records);
    // Unlike Assign, this shares the very same object, and records stays its owner.
    EXPECT_EQ(refs.GetItem(0), entry);
    EXPECT_FALSE(refs.IsOwned(0));

    TVXList from, to;
    TCounted outside;
    from.Insert(Make(2));
    from.InsertRef(&outside);
    to.Insert(Make(1));
    // With true the target is emptied first: it held one entry and receives two, yet counts 2 and
    // not 3. Ownership flags move along with the entries.
    EXPECT_EQ(to.ExtractFrom(&from, true), 2u);
    EXPECT_EQ(from.Count(), 0u);
    EXPECT_EQ(to.Count(), 2u);
    EXPECT_TRUE(to.IsOwned(0));
    EXPECT_FALSE(to.IsOwned(1));
    EXPECT_EQ(to.ExtractFrom(nullptr, false), 0u);
    // outside is declared after the list and so destroyed before it; the reference is taken out
    // while it is still valid.
    to.Remove(&outside);

    TVXList sorted;
    for (int32_t v : {3, 1, 2, 5, 4, 1})
        sorted.Insert(Make(v));
    // Inserted last, at index 6, and given the smallest value, so sorting must carry the only
    // unowned entry to the front.
    sorted.InsertRef(&outside);
    outside.value = 0;
    sorted.Sort([](TVXBasic* a, TVXBasic* b) {
        return static_cast<TCounted*>(a)->value < static_cast<TCounted*>(b)->value;
    });
    EXPECT_EQ(Values(sorted), (std::vector<int32_t>{0, 1, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(sorted.IsOwned(0)); // flags travel with their entries
    TVXList one;
    one.Insert(Make(1));
    // With a single entry there is nothing to compare, so a null comparison is accepted.
    one.Sort(nullptr);
    EXPECT_EQ(Values(one), (std::vector<int32_t>{1}));

    TVXListPtr& p = sorted.GetPtr(3);
    EXPECT_EQ(p.index, 3);
    EXPECT_EQ(p.list, &sorted);
    // This call overwrites the record p refers to, so a result of GetPtr must be used before the
    // next call.
    one.GetPtr(0);
    EXPECT_EQ(p.list, &one); // one record shared by all lists
}

TEST_F(List, StreamFormAndRoundTripOfMixedClasses) {
    TVXList list;
    auto* a = new TVXDataClassObject(EntryClass());
    a->SetString("Nazev", "A");
    list.Insert(a);
    list.Insert(Make(0x01020304));
    auto* inner = new TVXList;
    inner->Insert(Make(5));
    list.Insert(inner);
    list.Insert(new TVXDataClassObject(NestedClass()));
    list.Insert(new TVXDataClassObject()); // an empty record has no stored form: left out
    const std::string bytes = Written(list);
    // A list is stored as a 16-bit version, a 16-bit count, then a class name and body for each
    // entry; the nested list repeats the same layout. The count is 4 although five objects were
    // inserted, because the empty record must not be counted either.
    const std::string expectedHead = U16(0) + U16(4) + Text("TVXDataClassObject") + Written(*a) +
                                     Text("TCounted") + U32(0x01020304) + Text("TVXList") + U16(0) + U16(1) +
                                     Text("TCounted") + U32(5);
    EXPECT_EQ(testutils::Hex(bytes.substr(0, expectedHead.size())), testutils::Hex(expectedHead));

    TMemoryStream m = StreamOf(bytes);
    TVXList back;
    back.Read(&m);
    EXPECT_EQ(m.Remaining(), 0);
    ASSERT_EQ(back.Count(), 4u);
    const char* names[] = {"TVXDataClassObject", "TCounted", "TVXList", "TVXDataClassObject"};
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(back.GetItem(i)->GetName(), names[i]);
        EXPECT_TRUE(back.IsOwned(i));
    }
    EXPECT_EQ(static_cast<TVXDataClassObject*>(back.GetItem(0))->GetString("Nazev"), "A");
    EXPECT_EQ(static_cast<TVXDataClassObject*>(back.GetItem(3))->GetDataClass(), NestedClass());
    EXPECT_EQ(static_cast<TVXList*>(back.GetItem(2))->Count(), 1u);
    EXPECT_EQ(Written(back), bytes);

    // References are written like owned entries and read back owned.
    TCounted outside;
    TVXList refs;
    refs.InsertRef(&outside);
    EXPECT_EQ(Written(refs), U16(0) + U16(1) + Text("TCounted") + U32(0));
}

TEST_F(List, BadStreamsLeaveTheListAsItWas) {
    // Two valid entries; the truncated case drops the final byte, so it fails after the first
    // object has been created, and that object must be freed.
    const std::string good = U16(0) + U16(2) + Text("TCounted") + U32(1) + Text("TCounted") + U32(2);
    const struct {
        const char* what;
        std::string bytes;
        const char* message; // UTF-8 start of the error, or null for the stream's read error
    } cases[] = {
        {"version 1", U16(1) + U16(0), "Načítaný soubor je uložen novější verzí programu"},
        {"unknown class", U16(0) + U16(2) + Text("TCounted") + U32(1) + Text("TNoSuchClass") + U32(2),
         "Načítaný soubor obsahuje objekt neznámé třídy \"TNoSuchClass\""},
        {"class without create function", U16(0) + U16(1) + Text("TVXBasic"),
         "Načítaný soubor obsahuje objekt"},
        {"document class", U16(0) + U16(1) + Text("TTestReview"),
         "Načítaný soubor obsahuje na nepřípustném místě dokument"},
        {"document base", U16(0) + U16(1) + Text("TVXDocument"),
         "Načítaný soubor obsahuje na nepřípustném místě"},
        {"huge count", U16(0) + U16(65535) + Text("TCounted") + U32(1), nullptr},
        {"huge name", U16(0) + U16(1) + U32(0xFFFFFFF0u) + "TCounted", nullptr},
        {"truncated", good.substr(0, good.size() - 1), nullptr},
        {"name with NUL", U16(0) + U16(1) + Text(std::string("TCounted\0x", 10)) + U32(1),
         "Načítaný soubor obsahuje"},
    };
    // Reset before the loop so that the check after it covers only these reads.
    testutils::LargestAllocation() = 0;
    for (const auto& c : cases) {
        TVXList list;
        list.Insert(Make(77));
        TMemoryStream m = StreamOf(c.bytes);
        try {
            list.Read(&m);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EVXException& e) {
            const std::string text = VXToUtf8(e.Message());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (c.message)
                EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.what << ": " << text;
            else
                EXPECT_FALSE(text.empty()) << c.what;
        }
        EXPECT_EQ(Values(list), (std::vector<int32_t>{77})) << c.what;
    }
    // The declared count of 65535 and name length of 0xFFFFFFF0 must not size an allocation before
    // the data is there: 65535 pointers of 8 bytes alone would take about 512 KB, over the 64 KB
    // limit.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(1) << 16);
    TVXList list;
    TMemoryStream m = StreamOf(good);
    list.Read(&m);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2}));
}

TEST_F(List, WritingRefusesWhatCannotBeReadBack) {
    // Local to the test and never registered, so a reader could not create it from its name; Write
    // has to throw instead of storing it.
    class TUnregistered : public TVXBasic {};
    TVXList list;
    list.Insert(new TUnregistered);
    TMemoryStream m;
    EXPECT_THROW(list.Write(&m), EVXException);
}
