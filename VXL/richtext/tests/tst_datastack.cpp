/*
 * Exercises name look-up on the data stack, the list loop function, the purging of entries at the
 * end of a construct, and the reporter's lists of registered functions. Records and test entries
 * are pushed on a TDataStack, Resolve turns each answer into text to compare, and RunLoop drives a
 * loop function through its start and next calls as a template would. The tests together fix the
 * order of answers: newest entry first, within a loop the function, then its element, then the
 * loop names, and the constants true and false last.
 */
#include "DataStack.h"
#include "ReportTestData.h"
#include "VXReporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace rpt;

namespace {

// What a look-up answers, as text: its type and value, or "none" with the type code given back.
std::string Resolve(TDataStack& stack, const char* name, uint8_t asked = 0) {
    // The type code goes both ways: the wanted type in, with 0 for no preference, and the found
    // type out.
    uint8_t type = asked;
    void* p = stack.FindData(name, type);
    if (!p) return "none " + std::to_string(type);
    // Numbers are answered by the address of the value, strings and lists by the address of a
    // pointer, hence the double dereference. Doubles are rounded with halves away from zero, so
    // 1234.5 prints as 1235. Types without a case show their bare code.
    switch (type) {
    case dtBool:
        return "Bool " + std::to_string(*static_cast<uint8_t*>(p));
    case dtDword:
        return "Dword " + std::to_string(*static_cast<uint32_t*>(p));
    case dtDouble:
        return "Double " + std::to_string(std::lround(*static_cast<double*>(p)));
    case dtString:
        return "String " + VXToUtf8(**static_cast<TVXString**>(p));
    case dtList:
        return "List " + std::to_string((*static_cast<TVXList**>(p))->Count());
    default:
        return "type " + std::to_string(type);
    }
}

// Makes an entry to be handed to the stack; the tests do not delete it. The object it points to
// stays with the test that made it, in most cases through a unique_ptr.
TDataStackItem* Entry(DSITyp typ, TVXDataObject* object = nullptr) {
    auto* e = new TDataStackItem;
    e->Typ = typ;
    e->DataObject = object;
    if (typ == DSI_FOR) e->ForItem = std::make_unique<TForItem>();
    return e;
}

// Runs a loop as the template processor does at for and endfor: the body sees each pass's stack.
// Answers the number of passes.
int RunLoop(TDataStack& stack, TForFce fce, const char* loopName, const char* dataName,
            const std::function<void()>& body) {
    // The loop state is created before the entry, because the start call must fill in Count before
    // it is known whether there will be a pass at all.
    auto loop = std::make_unique<TForItem>();
    loop->LoopName = loopName;
    loop->DataName = dataName;
    uint8_t none = 0;
    // The start call gives the first element. With a Count of 0 nothing has been pushed, so
    // nothing needs purging.
    void* element = fce(ffmStart, loop.get(), nullptr, none, &stack);
    if (loop->Count == 0) return 0;
    // The void pointer is cast straight to TVXDataObject*, so a loop function must convert its
    // element to that type before returning it.
    auto* entry = Entry(DSI_FOR, static_cast<TVXDataObject*>(element));
    entry->ForFce = fce;
    entry->ForItem = std::move(loop);
    stack.Insert(entry);
    for (int passes = 1;; ++passes) {
        body();
        uint8_t type = 0;
        // The end of the loop is learned through an ordinary look-up, so the loop's own entry must
        // be the newest one that answers IS_LAST. A nested loop has already purged its entry by
        // then.
        const void* last = stack.FindData("IS_LAST", type);
        if (last && *static_cast<const uint8_t*>(last)) {
            // Ending the loop removes its entry together with data the body left above it.
            stack.PurgeDataStack(TPC_FOR);
            return passes;
        }
        // The body may have left data on top, so the loop entry is searched for rather than taken
        // from the top.
        TDataStackItem* running = stack.FindLast(DSI_FOR);
        running->DataObject =
            static_cast<TVXDataObject*>(fce(ffmNext, running->ForItem.get(), nullptr, none, &stack));
        // An ending of 0 drops data left by the finished pass and keeps the loop entry for the
        // next one.
        stack.PurgeDataStack(0);
        if (passes > 100) return -1; // a loop that never ends
    }
}

} // namespace

// Look-up runs from the newest entry to the oldest. The include marker holds the record with 200,
// yet 100 is answered until that record is pushed again as data.
TEST(DataStack, NewestEntryAnswersFirst) {
    auto older = Report(100, "starší");
    auto flag = std::make_unique<TVXDataClassObject>(FlagClass());
    auto newer = Report(200, "novější");
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, older.get()));
    stack.Insert(Entry(DSI_DATA)); // an entry without an object answers nothing
    stack.Insert(Entry(DSI_DATA, flag.get()));
    stack.Insert(Entry(DSI_IF));
    stack.Insert(Entry(DSI_INCLUDE, newer.get())); // markers are passed over, whatever they hold
    EXPECT_EQ(Resolve(stack, "Cena"), "Double 100");
    stack.Insert(Entry(DSI_DATA, newer.get()));
    EXPECT_EQ(Resolve(stack, "Cena"), "Double 200");
    EXPECT_EQ(Resolve(stack, "Nazev"), "String novější");
    // A miss gives a null pointer and type 0.
    EXPECT_EQ(Resolve(stack, "Chybi"), "none 0");
    EXPECT_EQ(Resolve(stack, nullptr), "none 0");
    EXPECT_EQ(Resolve(stack, "cena"), "none 0"); // names are compared exactly
}

// The two constants are a last resort, reached after the entries have been searched, and they obey
// the requested type like other values.
TEST(DataStack, TrueAndFalseAnswerOnlyWhenNothingElseDoes) {
    TDataStack stack;
    EXPECT_EQ(Resolve(stack, "true"), "Bool 1");
    EXPECT_EQ(Resolve(stack, "false"), "Bool 0");
    EXPECT_EQ(Resolve(stack, "true", dtBool), "Bool 1");
    EXPECT_EQ(Resolve(stack, "True"), "none 0");
    // A caller reading a String would take the constant's byte for a text.
    EXPECT_EQ(Resolve(stack, "true", dtString), "none 0");

    // The answer is the stack's own scratch value: a caller writing through it changes no constant.
    uint8_t type = 0;
    *static_cast<uint8_t*>(stack.FindData("true", type)) = 0;
    EXPECT_EQ(Resolve(stack, "true"), "Bool 1");

    auto flag = std::make_unique<TVXDataClassObject>(FlagClass());
    // The record's item is called "true" but holds false, so an answer of 0 proves that the record
    // hides the constant. The name "false" is not in the record and still reaches the constant.
    flag->SetBool("true", false);
    stack.Insert(Entry(DSI_DATA, flag.get()));
    EXPECT_EQ(Resolve(stack, "true"), "Bool 0");
    EXPECT_EQ(Resolve(stack, "false"), "Bool 0");
}

TEST(DataStack, TypedRequestIsAnsweredOnlyByItsKind) {
    auto r = Report(1234.5, "dům");
    AddEntries(*r, {"a", "b"});
    r->SetByte("Bajt", 7);
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, r.get()));
    // Columns are the name, the wanted type and the answer. A refused type gives none with code 0,
    // not the code that was asked. Numbers are not widened: the byte item does not answer a Dword
    // request. In a path, #1 is the second list entry, since positions start at 0.
    const struct {
        const char* name;
        uint8_t asked;
        const char* expected;
    } rows[] = {
        {"Cena", 0, "Double 1235"},
        {"Cena", dtDouble, "Double 1235"},
        {"Cena", dtString, "none 0"},
        {"Nazev", dtString, "String dům"},
        {"Nazev", dtList, "none 0"},
        {"Seznam", dtList, "List 2"},
        {"Seznam", dtString, "none 0"},
        {"Bajt", dtDword, "none 0"},
        {"Bajt", 0, "type 2"},
        {"Seznam.#1", dtDataObject, "type 22"},
        {"Seznam.#1.Nazev", dtString, "String b"},
        {"Nazev", dtListClass, "none 0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Resolve(stack, row.name, row.asked), row.expected) << row.name << " as " << int(row.asked);
}

// Three entries should give three passes. The loop name "i" counts from 1 and INDEX from 0, so the
// second pass shows 1 more in "i" than in INDEX.
TEST(DataStack, ListLoopPassesOverEntriesAndAnswersLoopNames) {
    auto r = Report(5, "záznam");
    AddEntries(*r, {"a", "b", "c"});
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, r.get()));
    std::vector<std::string> seen;
    // "Nazev" exists in both the entry and the outer record, while "Cena" is just in the record,
    // so the list covers both a hidden name and one that falls through.
    const char* names[] = {"Nazev", "i", "INDEX", "COUNT", "IS_FIRST", "IS_LAST", "IS_ONLY_ONE", "Cena"};
    const int passes = RunLoop(stack, &ListForFce, "i", "Seznam", [&] {
        std::string line;
        for (const char* n : names)
            line += Resolve(stack, n) + "; ";
        seen.push_back(line);
    });
    EXPECT_EQ(passes, 3);
    // COUNT is the loop's, not the entries' item of that name: the loop function is asked first.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "String a; Dword 1; Dword 0; Dword 3; Bool 1; Bool 0; Bool 0; Double 5; ",
                        "String b; Dword 2; Dword 1; Dword 3; Bool 0; Bool 0; Bool 0; Double 5; ",
                        "String c; Dword 3; Dword 2; Dword 3; Bool 0; Bool 1; Bool 0; Double 5; ",
                    }));
    // The loop entry is gone and the record pushed before it remains, so its own name answers
    // again.
    EXPECT_EQ(stack.Count(), 1u);
    EXPECT_EQ(Resolve(stack, "Nazev"), "String záznam");

    // One entry; a loop named like a fixed name answers as the loop name.
    auto single = Report(0, "");
    AddEntries(*single, {"jediný"});
    // The newer record's list hides the older record's list of three, so the loop runs once.
    stack.Insert(Entry(DSI_DATA, single.get()));
    seen.clear();
    EXPECT_EQ(RunLoop(stack, &ListForFce, "COUNT", "Seznam",
                      [&] {
                          seen.push_back(Resolve(stack, "IS_FIRST") + Resolve(stack, "IS_LAST") +
                                         Resolve(stack, "IS_ONLY_ONE") + Resolve(stack, "COUNT"));
                      }),
              1);
    // A single entry is first, last and the only one at the same time.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bool 1Bool 1Bool 1Dword 1"}));
}

// Both loops walk the same list but keep separate state. The outer loop's element has no "Seznam",
// so the inner loop finds the list in the record below it.
TEST(DataStack, InnerLoopAnswersItsNamesAndLeavesTheOthersToOuterOnes) {
    auto r = Report(0, "");
    AddEntries(*r, {"a", "b"});
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, r.get()));
    std::vector<std::string> seen;
    RunLoop(stack, &ListForFce, "i", "Seznam", [&] {
        RunLoop(stack, &ListForFce, "j", "Seznam", [&] {
            seen.push_back(Resolve(stack, "i") + "," + Resolve(stack, "j") + "," + Resolve(stack, "INDEX"));
        });
    });
    // INDEX belongs to the inner loop and restarts on every outer pass, while "i" is unknown to
    // the inner loop and is answered by the outer one.
    EXPECT_EQ(seen, (std::vector<std::string>{"Dword 1,Dword 1,Dword 0", "Dword 1,Dword 2,Dword 1",
                                              "Dword 2,Dword 1,Dword 0", "Dword 2,Dword 2,Dword 1"}));
    // The inner loop's purge must stop at its own entry, or the outer loop would lose its place.
    EXPECT_EQ(stack.Count(), 1u);
}

// The names cover an empty list, two items of other types, an unknown name, a constant and a null
// name. In each case the start call gives null and a Count of 0, which RunLoop takes as no pass.
TEST(DataStack, ListLoopMakesNoPassWithoutEntries) {
    auto r = Report(0, "text");
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, r.get()));
    for (const char* dataName :
         {"Seznam", "Nazev", "Cena", "Chybi", "true", static_cast<const char*>(nullptr)}) {
        TForItem loop;
        loop.LoopName = "i";
        loop.DataName = dataName;
        uint8_t type = 0;
        EXPECT_EQ(ListForFce(ffmStart, &loop, nullptr, type, &stack), nullptr)
            << (dataName ? dataName : "null");
        EXPECT_EQ(loop.Count, 0u);
        // Collection is set once a list is found, even an empty one; other names leave it null.
        EXPECT_EQ(loop.Collection,
                  dataName && std::string_view(dataName) == "Seznam" ? r->GetList("Seznam") : nullptr);
    }
}

// The list is shortened while the loop runs, and the next call must notice this instead of
// trusting the Count taken at the start.
TEST(DataStack, ListLoopNextAfterTheListShrankGivesNoElement) {
    auto r = Report(0, "");
    AddEntries(*r, {"a", "b", "c"});
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, r.get()));
    TForItem loop;
    loop.DataName = "Seznam";
    uint8_t type = 0;
    auto* first = static_cast<TVXDataObject*>(ListForFce(ffmStart, &loop, nullptr, type, &stack));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetString("Nazev"), "a");
    auto* next = static_cast<TVXDataObject*>(ListForFce(ffmNext, &loop, nullptr, type, &stack));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetString("Nazev"), "b");
    TVXList* list = r->GetList("Seznam");
    // Removal goes from the back, since removing position 1 first would move "c" from position 2
    // to 1.
    list->Remove(list->GetItem(2));
    list->Remove(list->GetItem(1));
    // Index moves from 1 to 2, past the single entry left, so no element is given. Count keeps the
    // 3 from the start and does not follow the list.
    EXPECT_EQ(ListForFce(ffmNext, &loop, nullptr, type, &stack), nullptr);
    EXPECT_EQ(loop.Index, 2u);
    EXPECT_EQ(loop.Count, 3u);
}

namespace {

// A loop function of the test: two passes over one element; it answers "Nazev" itself and
// leaves every other name to the element and the loop names.
void* TwoPasses(TForFceMode mode, TForItem* loop, const char* name, uint8_t& type, TDataStack*) {
    // These are static because callers keep the returned pointers after the call ends. The
    // element's values are set again at each start.
    static TVXDataClassObject element(EntryClass());
    static TVXString own("z funkce");
    static TVXString* ownPlace = &own; // answered as a record's GetData answers a text
    switch (mode) {
    case ffmStart:
        loop->Index = 0;
        loop->Count = 2;
        element.SetString("Nazev", "prvek");
        element.SetDword("COUNT", 100);
        // Converted before it becomes void*, because callers cast the result back to exactly this
        // type.
        return static_cast<TVXDataObject*>(&element);
    case ffmNext:
        ++loop->Index;
        return static_cast<TVXDataObject*>(&element);
    case ffmValue:
        // Answers an untyped or String request. Null for anything else lets the look-up go on to
        // the element.
        if (name && std::string_view(name) == "Nazev" && (type == 0 || type == dtString)) {
            type = dtString;
            return &ownPlace;
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

// Each name stops at a different step: "Nazev" at the function although the element has "prvek",
// COUNT at the element's 100 rather than the loop's 2, INDEX and "j" at the loop names, and "Cena"
// at the record below. With ListForFce COUNT is the loop's, because that function answers it
// itself.
TEST(DataStack, RegisteredLoopFunctionIsAskedBeforeItsElementAndTheElementBeforeLoopNames) {
    auto older = Report(100, "starší");
    TDataStack stack;
    stack.Insert(Entry(DSI_DATA, older.get()));
    std::vector<std::string> seen;
    EXPECT_EQ(RunLoop(stack, &TwoPasses, "j", "cokoli",
                      [&] {
                          seen.push_back(Resolve(stack, "Nazev") + "; " + Resolve(stack, "COUNT") + "; " +
                                         Resolve(stack, "INDEX") + "; " + Resolve(stack, "j") + "; " +
                                         Resolve(stack, "Cena"));
                      }),
              2);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "String z funkce; Dword 100; Dword 0; Dword 1; Double 100",
                        "String z funkce; Dword 100; Dword 1; Dword 2; Double 100",
                    }));
}

// A purge drops data from the top down to the first other entry, and the ending decides whether
// that one goes too. With DDID and TPC_IF, two data entries and the condition go and D is left.
// With DFD, the loop entry goes on TPC_FOR and stays on the other endings tried. An include marker
// goes on TPC_IF as well as on TPC_INCLUDE. A stack of data alone is emptied.
TEST(DataStack, PurgeRemovesWhatEachEndingGives) {
    // Stack shapes top first: D data, F loop, I condition, N include, X a kind of no construct.
    const struct {
        const char* shape;
        uint8_t ending;
        const char* left;
    } rows[] = {
        {"DDID", TPC_IF, "D"},
        {"DFD", 0, "FD"},
        {"DFD", TPC_FOR, "D"},
        {"DFD", TPC_IF, "FD"},
        {"DFD", TPC_INCLUDE, "FD"},
        {"DFD", 255, "FD"},
        {"DNDI", TPC_INCLUDE, "DI"},
        {"DND", TPC_IF, "D"},
        {"IDID", TPC_IF, "DID"},
        {"DD", 255, ""},
        {"FF", TPC_FOR, "F"},
        {"", TPC_FOR, ""},
        {"DXD", 0, "D"},
    };
    for (const auto& row : rows) {
        TDataStack stack;
        // The shape is written top first, so it is pushed from its last letter to its first.
        const std::string shape = row.shape;
        for (auto c = shape.rbegin(); c != shape.rend(); ++c)
            stack.Insert(Entry(*c == 'D'   ? DSI_DATA
                               : *c == 'F' ? DSI_FOR
                               : *c == 'I' ? DSI_IF
                               : *c == 'N' ? DSI_INCLUDE
                                           : static_cast<DSITyp>(9)));
        stack.PurgeDataStack(row.ending);
        std::string left;
        // The letters are indexed by the kind's numeric value, so their order must match that of
        // DSITyp. GetItem(0) is the newest entry, which gives the text the same top-first order as
        // the shape.
        for (uint32_t i = 0; i < stack.Count(); ++i)
            left += stack.GetItem(i)->Typ < 4 ? "DFIN"[stack.GetItem(i)->Typ] : 'X';
        EXPECT_EQ(left, row.left) << row.shape << " ending " << int(row.ending);
    }
}

TEST(DataStack, FindLastAndClear) {
    TDataStack stack;
    TDataStackItem* outer = Entry(DSI_FOR);
    TDataStackItem* inner = Entry(DSI_FOR);
    stack.Insert(outer);
    stack.Insert(Entry(DSI_IF));
    stack.Insert(inner);
    stack.Insert(Entry(DSI_DATA));
    // A null entry is ignored: five inserts leave a count of 4.
    stack.Insert(nullptr);
    EXPECT_EQ(stack.Count(), 4u);
    // The newest loop entry is found although data lies above it.
    EXPECT_EQ(stack.FindLast(DSI_FOR), inner);
    EXPECT_EQ(stack.FindLast(DSI_INCLUDE), nullptr);
    // Position 3 is the oldest of the four entries, and position 4 is out of range and gives null.
    EXPECT_EQ(stack.GetItem(3), outer);
    EXPECT_EQ(stack.GetItem(4), nullptr);
    stack.ClearDataStack();
    EXPECT_EQ(stack.Count(), 0u);
    EXPECT_EQ(stack.FindLast(DSI_FOR), nullptr);
}

namespace {

// Asks for the name as a String, so an item of another type counts as missing and gives false. A
// second argument also makes it false.
bool NameIs(const char* argument, TDataStack* stack, const char* second) {
    uint8_t type = dtString;
    const auto* name = static_cast<TVXString* const*>(stack->FindData("Nazev", type));
    return name && *name && **name == argument && !second;
}
// Stands in the list as a later registration, to show that it does not replace an earlier one.
bool Never(const char*, TDataStack*, const char*) {
    return false;
}
// The object is static so that it is still alive when the stack looks into it later.
TVXDataObject* Flag(TDataStack*) {
    static TVXDataClassObject flag(FlagClass());
    return &flag;
}
TVXDataObject* Nothing(TDataStack*) {
    return nullptr;
}

} // namespace

// Covers duplicates, null names and null functions in the three lists, then uses found functions
// on the reporter's own stack.
TEST(Reporter, RegisteredVocabularyIsFoundByItsFirstRegistration) {
    TVXReporter reporter;
    char name[] = "Jmeno";
    reporter.InsertIfFce(&NameIs, name);
    name[0] = 'X'; // the generator keeps its own copy
    reporter.InsertIfFce(&Never, "Jmeno");
    reporter.InsertIfFce(&Never, nullptr);
    // A null function must not claim the name, so the registration after it is the one found.
    reporter.InsertFuncFce(nullptr, "Prazdna");
    reporter.InsertFuncFce(&Nothing, "Prazdna");
    reporter.InsertFuncFce(&Flag, "Flag");
    // Two loop functions share a name, and the first is expected back.
    reporter.InsertForFce(&TwoPasses, "DVA");
    reporter.InsertForFce(&ListForFce, "DVA");

    EXPECT_EQ(reporter.FindIfFce("Jmeno"), &NameIs);
    EXPECT_EQ(reporter.FindIfFce("Xmeno"), nullptr);
    EXPECT_EQ(reporter.FindIfFce("jmeno"), nullptr);
    EXPECT_EQ(reporter.FindIfFce(nullptr), nullptr);
    EXPECT_EQ(reporter.FindFuncFce("Prazdna"), &Nothing);
    EXPECT_EQ(reporter.FindFuncFce("Flag"), &Flag);
    EXPECT_EQ(reporter.FindFuncFce("DVA"), nullptr); // the lists are apart
    EXPECT_EQ(reporter.FindForFce("DVA"), &TwoPasses);

    auto r = Report(1, "dům");
    reporter.InsertDataObj(r.get());
    TDataStack& stack = reporter.GetDataStack();
    ASSERT_EQ(stack.Count(), 1u);
    EXPECT_EQ(stack.GetItem(0)->Typ, DSI_DATA);
    EXPECT_EQ(stack.GetItem(0)->DataObject, r.get());
    const TIfFce condition = reporter.FindIfFce("Jmeno");
    // The argument is converted because the record holds its text in the same encoding; raw UTF-8
    // bytes would not match.
    EXPECT_TRUE(condition(Utf8ToVX("dům").c_str(), &stack, nullptr));
    EXPECT_FALSE(condition("chata", &stack, nullptr));
    EXPECT_FALSE(condition(Utf8ToVX("dům").c_str(), &stack, "druhý"));

    // What a function returns is pushed by the processor and answers from then on.
    reporter.InsertDataObj(reporter.FindFuncFce("Flag")(&stack));
    // The flag's item was not set and reads as false. The constant would have given 1, so the
    // answer comes from the pushed object.
    EXPECT_EQ(Resolve(stack, "true"), "Bool 0");
}
