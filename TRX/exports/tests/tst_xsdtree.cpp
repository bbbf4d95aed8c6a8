// The output tree of the XML export: the occurrence test, errors and warnings by message path,
// and the XML text byte for byte in both encodings, judged by xmllint; the schema rows' resetting.

#include "TestUtils.h"
#include "VXException.h"
#include "VXString.h"
#include "XsdElement.h"
#include "XsdHalvernLog.h"
#include "XsdRestrDefs.h"
#include "XsdTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// The literals here are UTF-8, while TVXString holds its text in another code page. Labels, values
// and expected texts all pass through this conversion, so they can be compared byte for byte with
// what the tree returns.
std::string Cz(const char* utf8) {
    return Utf8ToVX(utf8).c_str();
}

// The row has no preset value, content or attributes, so only its kind, occurrence and label
// decide the outcome. The label hlaska has the form "path name|group name". Without a bar it names
// no group, and null makes the row unlabelled.
XSD::Element Row(const char* name, uint8_t kind, uint8_t occur, const char* hlaska = nullptr) {
    return {name, kind, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, occur, nullptr, hlaska};
}

// The log is new on each call, so an empty string means that this walk alone found no error. Check
// has to run first, because it sets the statuses.
std::string Errors(XSD::Tree& root) {
    XSD::HalvernLog log;
    root.CollectErrors(log);
    TVXString out;
    log.GenerateOutput(out);
    return out.c_str();
}

std::string Warnings(XSD::Tree& root) {
    XSD::HalvernLog log;
    root.CollectWarnings(log);
    TVXString out;
    log.GenerateOutput(out);
    return out.c_str();
}

// The encoding is a shared setting reached by reference, so it is set before the file is written
// and put back to UTF8 once the bytes are taken. Otherwise the next test would inherit it. The
// tree must have been through Check, since Write throws on an unknown status.
std::string Written(const XSD::Tree& root, XSD::Encoding_t encoding) {
    XSD::OutputEncoding() = encoding;
    XSD::File out;
    root.Write(out);
    const std::string bytes = testutils::Bytes(*out.TakeMemoryStream());
    XSD::OutputEncoding() = XSD::UTF8;
    return bytes;
}

// The schema rows of the document the tests build: a labelled root, a section of its own.
struct Rows {
    // The strings are declared before the rows because members are initialized in declaration
    // order, and the rows take c_str() of them. They are const, so the pointers stay valid as long
    // as the struct lives.
    const std::string lv = Cz("List vlastnictví|Listy");
    const std::string cislo = Cz("Číslo LV|List Vlastnictví - LV");
    const std::string obec = Cz("Obec");
    XSD::Element doc = Row("Doc", XSD::ComplexType, XSD::Required);
    XSD::Element list = Row("ListVlastnictvi", XSD::ComplexType, XSD::Required, lv.c_str());
    XSD::Element number = Row("CisloLV", XSD::Integer, XSD::Required, cislo.c_str());
    XSD::Element name = Row("Obec", XSD::String, XSD::Optional, obec.c_str());
    XSD::Element note = Row("Poznamka", XSD::String, XSD::Optional);
    XSD::Element flag = Row("Priznak", XSD::EmptyElement, XSD::Optional);
    XSD::Element lost = Row("Ztraceny", XSD::String, XSD::Excluded);
    XSD::Element xmlns = Row("xmlns", XSD::String, XSD::Required);
    XSD::Element key = Row("key", XSD::Integer, XSD::Optional);
};

} // namespace

TEST(XsdTree, WritesValidItemsIndentedInBothEncodings) {
    Rows r;
    XSD::Node root(&r.doc);
    root.AddAttribute("urn:lv", &r.xmlns);
    auto* list = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&r.list)));
    // The surrounding blanks and the tab do not reach the output: the value is written as 123.
    list->Add(std::make_unique<XSD::Leaf>(&r.number, "  123\t"));
    list->Add(std::make_unique<XSD::Leaf>(&r.name, Cz("Dolní \"Lhota\" & <Horní>")));
    // Control characters are dropped but the line break stays, so this value is written as "ab",
    // CR LF, "c".
    list->Add(std::make_unique<XSD::Leaf>(&r.note, "a\tb\r\nc\x01"));
    XSD::Tree* flag = list->Add(std::make_unique<XSD::EmptyLeaf>(&r.flag));
    flag->AddAttribute("", &r.key); // an empty attribute is written all the same
    // An excluded item causes no error and leaves no trace in the expected text, although it has a
    // value.
    list->Add(std::make_unique<XSD::Leaf>(&r.lost, "nikdy"));
    // A leaf adds its sibling.
    list->Children()[0]->Add(std::make_unique<XSD::Leaf>(&r.note, "druha"));
    // A node whose only child is a faulty optional item is still written, on two lines.
    auto* empty = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&r.list)));
    // Only the optional leaf carries the fault, so its list stays valid. The leaf itself is left
    // out, which leaves just the two tags of the list.
    empty->Add(std::make_unique<XSD::Leaf>(&r.name, "x"))->SetFault("spatne");

    // An assertion rather than an expectation: without a successful Check the comparisons below
    // would have no text to compare.
    ASSERT_TRUE(root.Check());
    EXPECT_EQ(Errors(root), "");
    // Each level indents by two spaces and each line ends in CR LF. Quotes, ampersands and angle
    // brackets in a value become entities.
    const std::string expected = Cz("<Doc xmlns=\"urn:lv\">\r\n"
                                    "  <ListVlastnictvi>\r\n"
                                    "    <CisloLV>123</CisloLV>\r\n"
                                    "    <Obec>Dolní &quot;Lhota&quot; &amp; &lt;Horní&gt;</Obec>\r\n"
                                    "    <Poznamka>ab\r\nc</Poznamka>\r\n"
                                    "    <Priznak key=\"\" />\r\n"
                                    "    <Poznamka>druha</Poznamka>\r\n"
                                    "  </ListVlastnictvi>\r\n"
                                    "  <ListVlastnictvi>\r\n"
                                    "  </ListVlastnictvi>\r\n"
                                    "</Doc>\r\n");
    const std::string cp1250 = Written(root, XSD::WCP1250);
    EXPECT_EQ(cp1250, expected);
    TVXString utf8(expected.c_str());
    utf8.ToUTF8();
    EXPECT_EQ(Written(root, XSD::UTF8), std::string(utf8.c_str()));

    const std::string dir = testutils::MakeTempDir("written");
    // The tree writes no XML declaration of its own, so each file gets one here that names its
    // encoding. Without it xmllint would read the Windows-1250 bytes as UTF-8 and reject the
    // accented letters.
    testutils::WriteBytes(dir + "/u.xml",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + std::string(utf8.c_str()));
    testutils::WriteBytes(dir + "/w.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n" + cp1250);
    // With --noout xmllint prints only complaints, and 2>&1 brings them into the captured text. An
    // empty result therefore means that both files are well formed.
    EXPECT_EQ(testutils::RunCommand("xmllint --noout '" + dir + "/u.xml' '" + dir + "/w.xml' 2>&1"), "");
}

TEST(XsdTree, RequiredFaultsFailTheParentAndOptionalOnesBecomeWarnings) {
    Rows r;
    XSD::Node root(&r.doc);
    auto* list = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&r.list)));
    list->Add(std::make_unique<XSD::Leaf>(&r.number, "")); // required, no value
    list->Add(std::make_unique<XSD::Leaf>(&r.name, "x"))->SetFault(Cz("Hodnota nevyhovuje"));
    list->Add(std::make_unique<XSD::Leaf>(&r.note, ""));  // optional, no value: nothing
    list->Add(std::make_unique<XSD::EmptyLeaf>(&r.flag)); // optional empty element: nothing

    // The failure climbs through required items: the number without a value fails its list, and
    // the list, itself required, fails the root.
    EXPECT_FALSE(root.Check());
    EXPECT_EQ(list->status, XSD::Tree::Faulty);
    // Index 2 is the optional note. An empty value is no fault there, so it stays Valid and gives
    // no warning either.
    EXPECT_EQ(list->Children()[2]->status, XSD::Tree::Valid);
    // The outermost section names the group.
    EXPECT_EQ(Errors(root), Cz("***Listy***\n"
                               "  #List vlastnictví:Číslo LV -  Chybí vyplněna povinná položka\n"));
    // The number's own label offers the group "List Vlastnictví - LV", yet the error above stands
    // under "Listy" from the section. The warning about the optional item lands in the same group,
    // and it is reported even though its parent failed.
    EXPECT_EQ(Warnings(root), Cz("***Listy***\n"
                                 "  #List vlastnictví:Obec - Hodnota nevyhovuje\n"));
    XSD::File out;
    // Faulty is a decided status, so Write skips the item quietly. Only an item that was never
    // tested makes it throw, as shown further down.
    EXPECT_NO_THROW(root.Write(out));
    EXPECT_EQ(testutils::Bytes(*out.TakeMemoryStream()), ""); // the faulty root writes nothing

    // An item that nobody decided on stops the test; an untested one stops the writing.
    XSD::Element undecided = Row("Nevim", XSD::String, XSD::NotSet);
    XSD::Node other(&r.doc);
    other.Add(std::make_unique<XSD::Leaf>(&undecided, "v"));
    try {
        other.Check();
        // Reached only when Check returns normally. The catch block then never runs, so this line
        // is what fails the test.
        ADD_FAILURE() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_STREQ(e.what(), "Nevim:neznama occurance(occur == NotSet)");
    }
    // Check is left out on purpose, so the root still has its initial status when Write meets it.
    XSD::Node untested(&r.doc);
    untested.Add(std::make_unique<XSD::Leaf>(&r.number, "1"));
    XSD::File sink;
    try {
        untested.Write(sink);
        ADD_FAILURE() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_STREQ(e.what(), "Doc:Export error:Unknown status.");
    }
    // A leaf passes Add on to its parent, which is how a sibling is added in the first test. This
    // one was never put into a tree, so there is nobody to take the new item.
    XSD::Leaf orphan(&r.number, "1");
    try {
        orphan.Add(std::make_unique<XSD::Leaf>(&r.number, "2"));
        ADD_FAILURE() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_STREQ(e.what(), "CisloLV Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    }
}

TEST(XsdTree, WarningsOfAnOptionalNodeListItsOwnErrors) {
    Rows r;
    const std::string secLabel = Cz("Vlastník|Vlastníci");
    XSD::Element owner = Row("Vlastnik", XSD::ComplexType, XSD::Optional, secLabel.c_str());
    XSD::Node root(&r.doc);
    auto* node = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&owner)));
    node->Add(std::make_unique<XSD::Leaf>(&r.number, "")); // required inside: the node fails
    node->Add(std::make_unique<XSD::Leaf>(&r.note, "text"));
    EXPECT_TRUE(root.Check()); // an optional node's fault leaves the root intact
    EXPECT_EQ(node->status, XSD::Tree::Faulty);
    // The missing number is an error only inside the optional node. Seen from the root nothing
    // required failed, so it appears among the warnings instead.
    EXPECT_EQ(Errors(root), "");
    // The node opens a block headed by its path name, "Vlastník". Within it the group comes from
    // the number's own label, not from "Vlastníci", because the node's label is taken out of the
    // path while its errors are collected.
    EXPECT_EQ(Warnings(root), Cz(" \n----Element Vlastník ------\n"
                                 "***List Vlastnictví - LV***\n"
                                 "  #Číslo LV -  Chybí vyplněna povinná položka\n"
                                 "----------------\n \n"));
    EXPECT_EQ(node->label, secLabel); // restored after being cut loose
    // The faulty optional node is left out with everything in it, including its valid note. The
    // root is valid and keeps both of its tags.
    EXPECT_EQ(Written(root, XSD::WCP1250), "<Doc>\r\n</Doc>\r\n");
}

// A path joins the labels from the root down with colons and puts the group after a bar. For the
// leaf C the root gives "List vlastnictví", B gives "Vlastník" and the group "Strana B", and the
// leaf adds "Jméno".
TEST(XsdTree, MessagePaths) {
    const std::string a = Cz("List vlastnictví"), b = Cz("Vlastník|Strana B"), c = Cz("Jméno");
    const std::string d = Cz("Číslo LV|List Vlastnictví - LV");
    XSD::Element top = Row("A", XSD::ComplexType, XSD::Required, a.c_str());
    XSD::Element mid = Row("B", XSD::ComplexType, XSD::Required, b.c_str());
    XSD::Element plain = Row("P", XSD::ComplexType, XSD::Required);
    XSD::Element leafC = Row("C", XSD::String, XSD::Required, c.c_str());
    XSD::Element leafD = Row("D", XSD::String, XSD::Required, d.c_str());
    XSD::Element bare = Row("E", XSD::String, XSD::Required);

    XSD::Node root(&top);
    auto* m = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&mid)));
    XSD::Tree* underMid = m->Add(std::make_unique<XSD::Leaf>(&leafC, "x"));
    auto* p = static_cast<XSD::Node*>(root.Add(std::make_unique<XSD::Node>(&plain)));
    XSD::Tree* underPlain = p->Add(std::make_unique<XSD::Leaf>(&leafD, "x"));
    XSD::Tree* bareUnderPlain = p->Add(std::make_unique<XSD::Leaf>(&bare, "x"));
    XSD::Tree* bareUnderMid = m->Add(std::make_unique<XSD::Leaf>(&bare, "x"));

    EXPECT_EQ(underMid->MessagePath(), Cz("List vlastnictví:Vlastník:Jméno|Strana B"));
    // An unlabelled parent ends the walk.
    EXPECT_EQ(underPlain->MessagePath(), Cz("Číslo LV|List Vlastnictví - LV"));
    // A leaf with no label of its own does not stop at the unlabelled parent. Its path still
    // starts with the root's label and ends in a colon with nothing behind it.
    EXPECT_EQ(bareUnderPlain->MessagePath(), Cz("List vlastnictví:"));
    EXPECT_EQ(bareUnderMid->MessagePath(), Cz("List vlastnictví:Vlastník:|Strana B"));
    EXPECT_EQ(root.MessagePath(), Cz("List vlastnictví"));
    EXPECT_FALSE(underMid->IsInExcludedBranch());
    // Only the parent is excluded here. The leaf keeps its own occurrence, so the answer must come
    // from looking up through its ancestors at the time of the call.
    m->occur = XSD::Excluded;
    EXPECT_TRUE(underMid->IsInExcludedBranch());
}

TEST(XsdElements, ResetValuesClearsPresetsButNotChoiceTables) {
    // Every row table closes with an EndOfArray row, and a choice table closes with EndOfChoices.
    // The walk has no other length to go by.
    XSD::Element inner[] = {
        {"I", XSD::String, XSD::pnoRestr, nullptr, 9, nullptr, nullptr, XSD::Required, "i", nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr},
    };
    XSD::Element choiceContent[] = {
        {"C", XSD::String, XSD::pnoRestr, nullptr, 9, nullptr, nullptr, XSD::Required, "c", nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr},
    };
    XSD::ElementArrayDefs choices[] = {{1, choiceContent}, {XSD::EndOfChoices, nullptr}};
    XSD::Element attrs[] = {
        {"xmlns", XSD::String, XSD::pnoRestr, nullptr, 9, nullptr, nullptr, XSD::Required, "lv", nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr},
    };
    XSD::Element table[] = {
        {"R", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, inner, attrs, XSD::Required, "r", nullptr},
        {"K", XSD::CodeChoice, XSD::pnoRestr, "Kod", 3, choices, nullptr, XSD::Required, "k", nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, "end", nullptr},
    };
    // The walk clears both rows and follows R into its content and attributes. For the CodeChoice
    // row K it clears the row's own value but does not enter the tables behind its choices.
    XSD::ResetValues(table);
    EXPECT_EQ(table[0].value, nullptr);
    EXPECT_EQ(table[1].value, nullptr);
    EXPECT_EQ(inner[0].value, nullptr);
    EXPECT_EQ(attrs[0].value, nullptr);
    EXPECT_STREQ(choiceContent[0].value, "c");
    EXPECT_STREQ(table[2].value, "end"); // the end row is not walked

    const XSD::Element* rows = XSD::BookCodeAttributes();
    EXPECT_STREQ(rows[0].name, "key");
    EXPECT_EQ(rows[0].restriction, XSD::pPosInt.get());
    EXPECT_STREQ(rows[1].name, "cis_p1");
    EXPECT_EQ(rows[1].restriction, XSD::pnoRestr.get());
    // A null name closes the attribute list after the two rows.
    EXPECT_EQ(rows[2].name, nullptr);
    XSD::Restriction::EmptyGarbage();
}

// Items live in blocks of their own: a tree of many blocks, made on one thread and freed on
// another while the first goes on making items, leaves the items of both intact.
TEST(XsdTree, ItemsOutliveTheThreadThatMadeThem) {
    Rows r;
    auto root = std::make_unique<XSD::Node>(&r.doc);
    // The thread works on root and r by reference, so this thread must leave both alone until the
    // join.
    std::thread maker([&] {
        for (int i = 0; i < 20000; ++i) {
            auto* list = static_cast<XSD::Node*>(root->Add(std::make_unique<XSD::Node>(&r.list)));
            list->Add(std::make_unique<XSD::Leaf>(&r.number, std::to_string(i)));
            // Made and dropped at once, as the export drops an empty optional item.
            list->Add(std::make_unique<XSD::Leaf>(&r.note, ""));
            // The pointer is dead after this call, because the blank item is destroyed. Each list
            // keeps only its number.
            EXPECT_TRUE(list->DropIfBlank(list->Children().back().get()));
        }
    });
    maker.join();
    XSD::Node other(&r.doc);
    // The whole first tree is freed here while the loop below makes new items, so making and
    // freeing overlap on two threads.
    std::thread freer([&] { root.reset(); });
    for (int i = 0; i < 20000; ++i)
        other.Add(std::make_unique<XSD::Leaf>(&r.number, std::to_string(i)));
    // Joined before any assertion can leave the test, since destroying a thread that is still
    // joinable ends the program.
    freer.join();
    ASSERT_EQ(other.Children().size(), 20000u);
    EXPECT_EQ(static_cast<XSD::Leaf*>(other.Children().back().get())->Value(), "19999");
    ASSERT_TRUE(other.Check());
    XSD::File out;
    other.Write(out);
    const std::string text = testutils::Bytes(*out.TakeMemoryStream());
    // 31 characters are the 7 of the opening line plus the 24 of the first item, line ends
    // included.
    EXPECT_EQ(text.substr(0, 31), "<Doc>\r\n  <CisloLV>0</CisloLV>\r\n");
    // 36 characters are the 28 of the last item plus the 8 of the closing tag.
    EXPECT_EQ(text.substr(text.size() - 36), "  <CisloLV>19999</CisloLV>\r\n</Doc>\r\n");
}
