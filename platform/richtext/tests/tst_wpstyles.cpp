// The style list of the rich-text editors: names as one in every letter case, attribute lines kept
// in order, the notify event held back while updating, style files appended, and walks up the
// based-on chain that end even where the chain loops.

#include "TestUtils.h"
#include "WPStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the attribute lines in stored order, so comparing the result checks the order as well as
// the values.
std::string Lines(const TWPParStyle& s) {
    std::string out;
    for (const auto& [k, v] : s.Values)
        out += VXToUtf8(k) + "=" + VXToUtf8(v) + ";";
    return out;
}

// Runs the names together without a separator, which is enough for the one-letter names of the
// chain cases: A, then B gives "AB".
std::string Names(const std::vector<TWPParStyle*>& chain) {
    std::string out;
    for (const TWPParStyle* s : chain)
        out += VXToUtf8(s->Name);
    return out;
}

} // namespace

TEST(WPStyles, NamesValuesAndTheNotifyEvent) {
    TWPStyleCollection c;
    int notified = 0;
    c.OnChangeStyleList = [&](TWPStyleCollection* sender) {
        EXPECT_EQ(sender, &c);
        ++notified;
    };
    TWPParStyle* n = c.Add("Normální"_vx);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(notified, 1);
    // The name differs from the first only in case, accented letters included. It is refused with
    // null, as is the empty name, and the count below shows that neither refusal raises the event.
    EXPECT_EQ(c.Add("NORMÁLNÍ"_vx), nullptr);
    EXPECT_EQ(c.Add(""), nullptr);
    EXPECT_EQ(c.Find("normální"_vx), n);
    EXPECT_EQ(notified, 1);

    // Written directly, with one line whose name has no constant here, to show that SetValue
    // leaves foreign lines alone.
    n->Values = {{"Font", "Arial"}, {"Vendor", "x"}, {"Size", "10"}};
    // Size exists and is replaced in place, while Bold is new and goes to the end.
    n->SetValue(wpstyle::Size, "12");
    n->SetValue(wpstyle::Bold, "1");
    n->SetBasedOnStyle("Základ"_vx);
    EXPECT_EQ(Lines(*n), "Font=Arial;Vendor=x;Size=12;Bold=1;BasedOn=Základ;");
    EXPECT_EQ(n->Value("font"), "Arial");
    EXPECT_EQ(n->BasedOnStyle(), "Základ"_vx);
    // An empty base removes the line itself instead of leaving "BasedOn=".
    n->SetBasedOnStyle("");
    EXPECT_FALSE(n->HasValue(wpstyle::BasedOn));

    c.BeginUpdate();
    c.BeginUpdate();
    c.Add("A");
    c.Add("B");
    c.Delete(0);
    // Three styles are left with indexes 0 to 2 before the first deletion, so 7 is out of range
    // and must change nothing.
    c.Delete(7);
    // Closes the inner level only; the outer EndUpdate raises one event for all the changes.
    c.EndUpdate();
    EXPECT_EQ(notified, 1);
    c.EndUpdate();
    EXPECT_EQ(notified, 2);
    // An update without a change must stay silent.
    c.BeginUpdate();
    c.EndUpdate();
    EXPECT_EQ(notified, 2);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Items(0)->Name, "A");

    TWPStyleCollection copy;
    // Set against the value expected from c, so that the check below proves Assign copies the flag
    // too. "Z" must vanish in the same way.
    copy.OverwriteAttributes = false;
    copy.Add("Z");
    copy.Assign(c);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.OverwriteAttributes);
    // Renaming in the copy must not reach c: the styles themselves are copied, not shared.
    copy.Items(1)->Name = "Jiný";
    EXPECT_EQ(c.Items(1)->Name, "B");
}

TEST(WPStyles, AppendFromFile) {
    const std::string dir = testutils::MakeTempDir("append");
    testutils::WriteBytes(dir + "/a.ini",
                          "[WPTOOLS-STYLES]\r\n[A]\r\nFont=Arial\r\nX-Unknown=7\r\nSize=10\r\n"
                          "[B]\r\nBold=1\r\n[a]\r\nFont=Times\r\n");
    TWPStyleCollection c;
    c.Add("B")->Values = {{"Italic", "1"}};
    int notified = 0;
    c.OnChangeStyleList = [&](TWPStyleCollection*) { ++notified; };
    c.AppendFromFile((dir + "/a.ini").c_str());
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(notified, 1);
    // The first definition of a name holds: the collection's, then the file's first.
    EXPECT_EQ(Lines(*c.Find("B")), "Italic=1;");
    EXPECT_EQ(Lines(*c.Find("A")), "Font=Arial;X-Unknown=7;Size=10;");
    // A file that cannot be found leaves the list as it was and raises no event.
    c.AppendFromFile((dir + "/missing.ini").c_str());
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(notified, 1);
}

TEST(WPStyles, BasedOnChainsEndAtAStyleMetBefore) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> styles; // name, based on
        const char* chain;                                       // from the first style
    };
    // The last case starts at A, finds B through the lower-case "b", goes on to C and stops
    // because C leads back to B, which gives "ABC". A base that does not exist ends the chain as
    // an empty one does.
    const std::vector<Case> cases = {
        {{{"A", ""}}, "A"},
        {{{"A", "B"}, {"B", "C"}, {"C", ""}}, "ABC"},
        {{{"A", "B"}, {"B", "Missing"}}, "AB"},
        {{{"A", "A"}}, "A"},
        {{{"A", "B"}, {"B", "A"}}, "AB"},
        {{{"A", "b"}, {"B", "C"}, {"C", "B"}}, "ABC"},
    };
    for (const Case& k : cases) {
        TWPStyleCollection c;
        // Add returns null for a repeated name, so the names within one case must differ.
        for (const auto& [name, base] : k.styles)
            c.Add(name)->SetBasedOnStyle(base);
        EXPECT_EQ(Names(c.BasedOnChain(c.Items(0))), k.chain);
    }
}
