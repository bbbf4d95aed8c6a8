/*
 * Covers the groundwork of the library: the class registry, marks for values not given, selection
 * tables, time stamps, consistency messages and exception reports. The registry tests share three
 * sample classes and call RegisterSamples first, because a test may run alone or in another order.
 * The registry lasts as long as the program, so a name added by one test is still there in the
 * next. Where an exception has to be shown, it is raised inside VXGuardedCall and the text is read
 * back from a message box recorder.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace {

// Has no stream functions of its own, which is what the test of storing relies on. value lets the
// copy test see that the data came along.
class TSample : public TVXBasic {
    VX_DECLARE_CLASS(TSample)
    int value = 0;
};
VX_IMPLEMENT_CLASS(TSample)

class TSampleChild : public TSample {
    VX_DECLARE_CLASS(TSampleChild)
};
VX_IMPLEMENT_CLASS(TSampleChild)

class TSampleGrandChild : public TSampleChild {
    VX_DECLARE_CLASS(TSampleGrandChild)
};
VX_IMPLEMENT_CLASS(TSampleGrandChild)

void RegisterSamples() {
    // A name registered twice gets two descriptions, so the flag keeps this to one run per
    // program.
    static bool done = false;
    if (done) return;
    done = true;
    // The grandchild comes first: it must be linked once its parent arrives.
    VX_REGISTER_CLASS(TSampleGrandChild, TSampleChild);
    VX_REGISTER_CLASS(TSampleChild, TSample);
    VX_REGISTER_CLASS(TSample, TVXBasic);
}

} // namespace

TEST(ClassRegistry, ParentsAndChildrenLinkInAnyOrder) {
    RegisterSamples();
    // The names are looked up when these objects are made, so the classes must be registered by
    // now.
    const TVXClass base("TSample"), child("TSampleChild"), grand("TSampleGrandChild"), root("TVXBasic");
    ASSERT_TRUE(base.IsRegistered());
    // x.IsParent(y) asks whether y is an ancestor of x, at any distance, and x.IsChild(y) whether
    // y descends from x. A class is neither its own parent nor its own child.
    EXPECT_TRUE(grand.IsParent(child));
    EXPECT_TRUE(grand.IsParent(base));
    EXPECT_TRUE(grand.IsParent(root));
    EXPECT_TRUE(base.IsChild(grand));
    EXPECT_TRUE(root.IsChild(grand));
    EXPECT_FALSE(base.IsChild(base));
    EXPECT_FALSE(base.IsParent(base));
    EXPECT_FALSE(base.IsParent(grand));
    const TVXClass unknown("NoSuchClass");
    // An unknown name yields an empty text and not null. The other questions answer false, and
    // creating gives null.
    EXPECT_STREQ(unknown.GetName(), "");
    EXPECT_FALSE(unknown.IsParent(root));
    EXPECT_FALSE(root.IsChild(unknown));
    EXPECT_EQ(unknown.CreateInstance(), nullptr);
    EXPECT_EQ(root.CreateInstance(), nullptr); // the root cannot be created by name
}

TEST(ClassRegistry, CreateAndCopyByName) {
    RegisterSamples();
    // The caller owns the new object, hence the unique_ptr; the same goes for the result of
    // Duplicate.
    std::unique_ptr<TVXBasic> made(TVXClass("TSampleChild").CreateInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "TSampleChild");
    static_cast<TSample*>(made.get())->value = 42;
    // Called through a pointer to the base, yet the copy must be a TSampleChild and carry its
    // value.
    std::unique_ptr<TVXBasic> copy(made->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "TSampleChild");
    EXPECT_EQ(static_cast<TSample*>(copy.get())->value, 42);
    EXPECT_STREQ(TVXClass(copy.get()).GetName(), "TSampleChild");
}

TEST(ClassRegistry, ASecondRegistrationOfANameIsFoundLast) {
    RegisterSamples();
    _class_description* first = TVXClass::FindClass("TSample");
    // This entry has no functions to create or copy with. As the lookup keeps finding the first
    // one, TSample can still be created by name afterwards.
    _class_description* second = TVXClass::RegistryClass("TSample", "TVXBasic", nullptr, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(TVXClass("TSample").Desc(), first);
    EXPECT_EQ(TVXClass::FindClass("TSample"), first);
}

TEST(ClassRegistry, StoringAClassWithoutAStreamFormRaises) {
    RegisterSamples();
    TSample s;
    // Turns a call into the text of its error, so one comparison catches both a wrong message and
    // a missing exception.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const EVXException& e) {
            return e.Message();
        }
        return TVXString("no error");
    };
    // cp1250 texts, as every message of the library
    EXPECT_EQ(message([&] { s.Write(nullptr); }), "Třídu TSample nelze uložit."_vx);
    // A null stream will do for both calls, because the error is expected before any stream would
    // be used.
    EXPECT_EQ(message([&] { s.Read(nullptr); }), "Třídu TSample nelze načíst."_vx);
    TVXConsistList list;
    // The base answers false without adding a message, so a false result does not imply that the
    // list has an entry.
    EXPECT_FALSE(s.IsConsistent(list));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(s.GetInternalData(), nullptr);
}

TEST(Conventions, NotGivenValues) {
    EXPECT_TRUE(is_NaN(NaN_Double()));
    // Compares the bits, because a NaN is not equal even to itself. The next check shows that
    // other NaN patterns count as not given too.
    EXPECT_EQ(std::bit_cast<uint64_t>(NaN_Double()), 0x7FF8000000000000ULL);
    EXPECT_TRUE(is_NaN(std::numeric_limits<double>::signaling_NaN()));
    EXPECT_FALSE(is_NaN(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(is_NaN(uint8_t(255)));
    // Signed types give up their smallest value as the mark, so int8_t keeps -127 to 127 for real
    // numbers. Unsigned types give up their largest.
    EXPECT_FALSE(is_NaN(int8_t(-127)));
    EXPECT_TRUE(is_NaN(int8_t(-128)));
    EXPECT_TRUE(is_NaN(int16_t(-32768)));
    // Written as a subtraction because 2147483648 does not fit into a 32-bit int, and the minus
    // sign would apply only afterwards.
    EXPECT_TRUE(is_NaN(int32_t(-2147483647 - 1)));
    EXPECT_TRUE(is_NaN(uint16_t(65535)));
    EXPECT_TRUE(is_NaN(uint32_t(4294967295u)));
    EXPECT_FALSE(is_NaN(uint32_t(0)));
}

TEST(Conventions, FindSelItem) {
    // The value 1 appears twice to show that the first match wins, and the row behind SEL_END must
    // never be reached.
    const SelItem table[] = {
        {SEL_GROUP_BEGIN, "Skupina", nullptr, SEL_NO_IMAGE},
        {1, "jedna", nullptr, SEL_NO_IMAGE},
        {2, "dva", nullptr, 0},
        {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
        {1, "jedna znovu", nullptr, SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, 0},
        {3, "za koncem", nullptr, 0},
    };
    EXPECT_STREQ(FindSelItem(1, table)->caption, "jedna");
    EXPECT_EQ(FindSelItem(2, table), &table[2]);
    EXPECT_EQ(FindSelItem(3, table), nullptr);
    // The end row is not a match for its own value, so the search cannot return it as an item.
    EXPECT_EQ(FindSelItem(SEL_END, table), nullptr);
    EXPECT_EQ(FindSelItem(1, nullptr), nullptr);
    const SelItem empty[] = {{SEL_END, nullptr, nullptr, 0}};
    EXPECT_EQ(FindSelItem(0, empty), nullptr);
    EXPECT_EQ(SEL_GROUP_BEGIN, -65536);
}

TEST(Conventions, TimeStamps) {
    // std::tm counts years from 1900 and months from 0, so the lambda converts from ordinary
    // dates.
    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return GetTimeStamp(t);
    };
    // The stamp counts every month as 31 days and every year as 372, with 1 January 2000 as day 1.
    // For 15 December 2026 that is 26 * 372 + 11 * 31 + 15 = 10028 days, times 86400, plus 2475
    // seconds for 0:41:15. Later times give larger stamps, but across a shorter month the
    // difference is more than the seconds that really passed.
    EXPECT_EQ(at(2000, 1, 1, 0, 0, 0), 86400u);
    EXPECT_EQ(at(2000, 12, 31, 23, 59, 59), 32227199u);
    EXPECT_EQ(at(2001, 1, 1, 0, 0, 0), 32227200u);
    EXPECT_EQ(at(2026, 12, 15, 0, 41, 15), 866421675u);
    // Without an argument the current time is used, so this needs a machine whose clock is past
    // the start of 2026.
    EXPECT_GT(GetTimeStamp(), at(2026, 1, 1, 0, 0, 0));
}

TEST(ConsistList, PrefixesAndKinds) {
    TVXConsistList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.AsText(), "");
    EXPECT_EQ(list.AsTextFull(), "");
    list.AddWarning("Pozor", "Cena");
    EXPECT_FALSE(list.IsError());
    EXPECT_TRUE(list.IsWarning());
    EXPECT_EQ(list.AsText(), "Upozornění: Pozor"_vx);
    list.Clear();
    list.SetPrefixM("Objekt A: ");
    list.SetPrefixr("KP.");
    // The prefixes are joined on when the message is added, so the stored text is already
    // complete.
    list.AddError("T", "I");
    EXPECT_EQ(list.GetItem(0).text, "Objekt A: T");
    EXPECT_EQ(list.GetItem(0).item, "KP.I");
    EXPECT_EQ(list.GetItem(0).ref, 0u);
    // Removes the messages but leaves both prefixes in force for those added next.
    list.Clear();
    EXPECT_EQ(list.GetPrefixM(), "Objekt A: ");
    // The cast names the overload that takes a C string. A null item counts as empty, which leaves
    // the prefix alone.
    list.AddItem(citInfo, "x", static_cast<const char*>(nullptr));
    EXPECT_EQ(list.GetItem(0).item, "KP.");
    EXPECT_EQ(list.AsText(), "Info: Objekt A: x");
    // AsTextFull gives an info message no label, while errors get one, as the next test shows.
    EXPECT_EQ(list.AsTextFull(), "Objekt A: x");
    EXPECT_TRUE(list.IsWarning() == false && list.IsError() == false && list.Count() == 1);
}

TEST(ConsistList, TextsOfLongLists) {
    // The three sizes lie around the limit of AsText, which shows at most sixteen messages, e0 to
    // e15, and adds the dots once the list holds sixteen. AsTextFull has no such limit, so e16
    // appears there when n is 17.
    for (int n : {15, 16, 17}) {
        TVXConsistList list;
        for (int i = 0; i < n; ++i) {
            TVXString t;
            t.PrintF("e%d", i);
            list.AddError(t, TVXString());
        }
        const std::string text = list.AsText().c_str();
        const bool cut = n >= 16;
        // The size is tested first, since the subtraction is unsigned and would wrap for a text
        // shorter than the 11 characters of the ending.
        EXPECT_EQ(text.size() >= 11 && text.substr(text.size() - 11) == "\n   ...   \n", cut) << n;
        EXPECT_EQ(text.find("e15") != std::string::npos, n >= 16);
        EXPECT_EQ(text.find("e16"), std::string::npos);
        const std::string full = list.AsTextFull().c_str();
        EXPECT_EQ(full.find("Chyba> e0\nChyba> e1"), 0u);
        EXPECT_EQ(full.find("e16") != std::string::npos, n == 17);
    }
}

TEST(Exceptions, NextExceptionChainsTheInnerMessage) {
    testutils::MessageBoxRecorder boxes;
    // The second function runs because the first one throws, and the result is then false.
    const bool ok = VXGuardedCall([] { throw EVXException("chybná verze třídy TVXReview"_vx); },
                                  [] {
                                      // Made while the first exception is still being handled,
                                      // which is how it gets hold of the inner one.
                                      ENextException e("soubor nelze načíst"_vx);
                                      EXPECT_NE(e.InnerException(), nullptr);
                                      ShowNextException(e);
                                  });
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The outer message comes first with its first letter raised to a capital, then a dash and the
    // inner message.
    EXPECT_EQ(boxes.Shown()[0].text, "Soubor nelze načíst - chybná verze třídy TVXReview");
    EXPECT_EQ(boxes.Shown()[0].title, "Nastala výjimka");
    EXPECT_EQ(boxes.Shown()[0].flags & MB_ICONSTOP, MB_ICONSTOP);
}

TEST(Exceptions, ReportOfALibraryFault) {
    testutils::MessageBoxRecorder boxes;
    VXGuardedCall([] { throw EVXException("Špatná délka načítaných dat"_vx); },
                  [] { ShowExceptionReport(LastFault()); });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string& t = boxes.Shown()[0].text;
    EXPECT_EQ(boxes.Shown()[0].title, "Nastala vyjímka");
    EXPECT_EQ(t.find("  Exception Code:       \t0EEDFADE\n  Message: Špatná délka načítaných dat\n\n"), 0u);
    EXPECT_NE(t.find("  Number of Parameters: \t2\n  Parameter 0: \t00000000\t\t  Parameter 1: \t"),
              std::string::npos);
    // The register block is printed for a thrown library error as well, with zeros in the fields
    // checked here.
    EXPECT_NE(t.find("  EAX: \t00000000\t  EBX: "), std::string::npos);
    EXPECT_NE(t.find("  SegSs:  \t00000000\n"), std::string::npos);
}

TEST(Exceptions, ReportLayoutOfPlatformFaults) {
    TVXExceptionRecord r;
    r.ExceptionCode = 0xC0000005;
    // Parameters are printed two to a line, so the third stands alone on a second line that still
    // ends with its tabs.
    r.NumberParameters = 3;
    r.ExceptionInformation[2] = 0xABC;
    TVXContext c;
    c.Eip = 0x401000;
    TVXExceptionPointers info{&r, &c};
    const std::string t = VXToUtf8(FormatExceptionReport(&info));
    EXPECT_NE(t.find("  Exception Name:       \tEXCEPTION_ACCESS_VIOLATION\n\n  The thread"), std::string::npos);
    EXPECT_NE(t.find("Parameter 0: \t00000000\t\t  Parameter 1: \t00000000\n  Parameter 2: \t00000ABC\t\t\n"),
              std::string::npos);
    EXPECT_NE(t.find("  EIP: \t00401000\n"), std::string::npos);
    // info points to r, so the second report sees the new code without being set up again. A code
    // without a known name drops the name line, and the flags follow directly.
    r.ExceptionCode = 0x12345678;
    const std::string u = VXToUtf8(FormatExceptionReport(&info));
    EXPECT_EQ(u.find("Exception Name"), std::string::npos);
    EXPECT_EQ(u.find("  Exception Code:       \t12345678\n  Exception Flags:"), 0u);
}

TEST(Exceptions, ExceptionRemembersWhereItWasRaised) {
    try {
        throw EVXException("x"_vx);
    } catch (const EVXException& e) {
        // Searches for the name instead of comparing it, since the compiler may put a directory in
        // front of it.
        EXPECT_NE(std::string(e.Where().file_name()).find("tst_basic.cpp"), std::string::npos);
        EXPECT_GT(e.Where().line(), 0u);
    }
}
