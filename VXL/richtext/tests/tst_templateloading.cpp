// Templates loaded from an output profile into the generator's template store: the style sheet
// rewritten so that the default style has a number of its own, hidden runs turned into command
// markers, comments removed, else, endif and endfor bound inside their own template.

#include "RichFormat.h"
#include "SouborProfilu.h"
#include "TemplateProfiles.h"
#include "TestUtils.h"
#include "VXException.h"
#include "VXReporter.h"
#include "VXRichTextCore.h"
#include "VXStream.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace RichFormat;
using rpt::ProfileSet;

namespace testutils {
// Setting the platform has to come before the application object is built, because Qt picks its
// platform plugin in that constructor. The last argument 0 keeps a value already present in the
// environment, so a run with a visible platform stays possible.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps a reference to argc and uses argv for as long as the application lives, so both
    // must outlast it. The static pointer gives one application however often this is called, and
    // it is never deleted.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

// Profile 1 is the one that holds the templates; with any test that changes IdAktualnihoProfilu
// afterwards, the same names stop being found.
void UseTemplates(TVXReporter& r, const std::map<std::string, std::string>& templates) {
    r.SetSouborProfilu(ProfileSet(templates));
    r.IdAktualnihoProfilu = 1;
}

// The header has a font table but no style sheet. A body that needs one brings it as its first
// group, and the closing brace added here ends the whole document.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

// The store's text from a place: a marker as <kind>, other characters as they are, hidden ones
// in { }.
std::string Shown(TVXReporter& r, int from, int length) {
    QTextDocument* doc = r.TemplateStore().Editor().Body();
    std::string out;
    bool hidden = false;
    for (int p = from; p < from + length; ++p) {
        const QChar ch = doc->characterAt(p);
        // A paragraph end closes an open brace and resets the state, so hidden text running over
        // two paragraphs is shown as two separate { } pairs.
        if (ch == QChar::ParagraphSeparator) {
            out += hidden ? "}|" : "|";
            hidden = false;
            continue;
        }
        // A text cursor reports the format of the character before it, so the format of the
        // character at p is read from position p + 1.
        QTextCursor c(doc);
        c.setPosition(p + 1);
        const QTextCharFormat f = c.charFormat();
        if (IsHidden(f) != hidden) {
            out += hidden ? "}" : "{";
            hidden = !hidden;
        }
        // A marker carries its command's identifier as text in its format. Text that is no
        // identifier, or an identifier without a command, shows as <?> and so makes the comparison
        // fail instead of being passed over.
        if (f.boolProperty(Footnote)) {
            const auto id = CommandIdentifier(f.stringProperty(FootnoteText));
            const TBookMarkItem* cmd = id ? r.FindBMItem(*id) : nullptr;
            out += cmd ? "<" + std::to_string(cmd->Kind) + ">" : "<?>";
            continue;
        }
        out += QString(ch).toStdString();
    }
    if (hidden) out += "}";
    return out;
}

// Each row gives the text before and after PrepareTemplateStyles. With style 1 taken, the
// unnumbered first entry becomes \s2, and each \pard without a style gets \s2 too, placed after a
// following \plain. With no number taken the new one is 1. References to style 0 by \sbasedon and
// \snext move along, while \s05, \pardirnatural and the text after an escaped backslash must not
// be touched.
TEST(TemplateLoading, StyleSheetRewriting) {
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } rows[] = {
        {"no style sheet", "{\\rtf1\\pard a\\par}", "{\\rtf1\\pard a\\par}"},
        {"first entry becomes the free number",
         "{\\rtf1{\\stylesheet{\\fs20 Normal;}{\\s1 Heading 1;}}\\pard Text\\par\\pard\\s1 H\\par}",
         "{\\rtf1{\\stylesheet{\\s2\\fs20 Normal;}{\\s1 Heading 1;}}\\pard \\s2 Text\\par\\pard\\s1 H\\par}"},
        {"line ends around the first entry", "{\\stylesheet\r\n{\r\n\\fs20 N;}}\\pard\\plain\\f0 a",
         "{\\stylesheet\r\n{\r\n\\s1\\fs20 N;}}\\pard\\plain\\s1\\f0 a"},
        {"explicit style 0 and whole words only",
         "{\\stylesheet{\\s0\\sbasedon0\\snext0 N;}{\\s05 X;}{\\s1\\sbasedon0 Y;}}"
         "\\pard\\plain \\s0 a\\pardirnatural\\s05 b\\par",
         "{\\stylesheet{\\s2\\sbasedon2\\snext2 N;}{\\s05 X;}{\\s1\\sbasedon2 Y;}}"
         "\\pard\\plain \\s2 a\\pardirnatural\\s05 b\\par"},
        {"escaped text stays", "{\\stylesheet{\\s0 N;}}\\pard\\plain\\f0 a \\\\s0 b\\pard c",
         "{\\stylesheet{\\s1 N;}}\\pard\\plain\\s1\\f0 a \\\\s0 b\\pard \\s1 c"},
        {"a first entry with a number keeps it", "{\\stylesheet{\\s5 A;}}\\pard\\s5 x",
         "{\\stylesheet{\\s5 A;}}\\pard\\s5 x"},
        {"ten digits are no number", "{\\stylesheet{\\s1 A;}{\\s12345678901 B;}}\\pard x",
         "{\\stylesheet{\\s1 A;}{\\s12345678901 B;}}\\pard \\s2 x"},
        {"a first entry without a word", "{\\stylesheet{Normal;}}", "{\\stylesheet{\\s1 Normal;}}"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TVXReporter::PrepareTemplateStyles(r.in, "vzor"), r.out) << r.name;

    // In both texts the style sheet group is never closed. In the second one \} is an escaped
    // character and closes nothing, so the single real brace ends only the entry. The name passed
    // as the second argument has to appear in the message.
    for (const char* broken : {"{\\rtf1{\\stylesheet{\\s1 A;}", "{\\stylesheet{\\s1 A;\\}}"}) {
        try {
            TVXReporter::PrepareTemplateStyles(broken, "vzor");
            ADD_FAILURE() << broken;
        } catch (const EVXException& e) {
            EXPECT_EQ(e.Message(), "Soubor vzor obsahuje chybná data."_vx);
        }
    }
}

// Missing profile set, unknown name, empty name, null name and a profile number without templates
// all have to give null and not an exception.
TEST(TemplateLoading, PreLoadNeedsAProfileAndAVariant) {
    TVXReporter r;
    EXPECT_EQ(r.PreLoadTemplate("hlavni"), nullptr); // no profile set
    UseTemplates(r, {{"hlavni", Rtf("{\\stylesheet{\\fs20 N;}}\\pard a\\par")}});
    EXPECT_EQ(r.PreLoadTemplate("jiny"), nullptr);
    EXPECT_EQ(r.PreLoadTemplate(""), nullptr);
    EXPECT_EQ(r.PreLoadTemplate(nullptr), nullptr);
    auto stream = r.PreLoadTemplate("hlavni");
    ASSERT_NE(stream, nullptr);
    // The stream must stand at its start, since a reader that takes it over reads from the current
    // position.
    EXPECT_EQ(stream->GetPosition(), 0);
    const std::string text(stream->Bytes().begin(), stream->Bytes().end());
    // The sheet has no numbered style, so the free number is 1, both in the first entry and after
    // \pard.
    EXPECT_NE(text.find("{\\s1\\fs20 N;}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\pard \\s1 a"), std::string::npos) << text;
    r.IdAktualnihoProfilu = 0;
    EXPECT_EQ(r.PreLoadTemplate("hlavni"), nullptr);
}

// One template goes through the whole load. A single hidden run may hold several commands, as
// [Cena|2]if(X) does, and each becomes a marker followed by a visible X. The author's note in
// angle brackets vanishes, xyz stays as hidden text with one diagnostic per letter, and the text
// after endtemplate is cut off.
TEST(TemplateLoading, HiddenRunsBecomeMarkersBoundToTheirPartners) {
    TVXReporter r;
    UseTemplates(
        r, {{"hlavni", Rtf("\\pard Cena: {\\v\\b [Cena|2]if(X)}ano{\\v else}ne{\\v endif}\\par"
                           "\\pard {\\v for(R,fce,Seznam)}{\\v if(Y)}r{\\v endif}{\\v endfor}"
                           "{\\v <jen pro autora>}\\par"
                           "\\pard {\\v xyz[Nazev]}{\\v include(druhy)}{\\v endtemplate}po konci\\par")}});
    TTemplateItem* t = r.InsertTemplate("hlavni");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Start, 0);
    EXPECT_EQ(std::string(t->Name.c_str()), "hlavni");
    EXPECT_EQ(Shown(r, t->Start, t->Length),
              "Cena: <1>X<4>Xano<5>Xne<6>X|<7>X<4>Xr<6>X<8>X|{xyz}<1>X<10>X<13>X|");
    EXPECT_EQ(r.Diagnostics().size(), 3u); // x, y and z are no commands

    // Newest first: endtemplate, include, field, endfor, endif, if, for, endif, else, if, field.
    const auto& cmds = r.Commands();
    ASSERT_EQ(cmds.size(), 11u);
    std::string kinds;
    for (const auto& c : cmds)
        kinds += std::to_string(c->Kind) + " ";
    EXPECT_EQ(kinds, "13 10 1 8 6 4 7 6 5 4 1 ");
    // Identifiers are given in reading order without gaps, and new commands go to the front of the
    // list, so each one is exactly one higher than its successor.
    for (size_t k = 1; k < cmds.size(); ++k)
        EXPECT_EQ(cmds[k - 1]->Identifier, cmds[k]->Identifier + 1);
    const TBookMarkItem& if1 = *cmds[9];
    const TBookMarkItem& else1 = *cmds[8];
    const TBookMarkItem& endif1 = *cmds[7];
    const TBookMarkItem& for1 = *cmds[6];
    const TBookMarkItem& if2 = *cmds[5];
    const TBookMarkItem& endif2 = *cmds[4];
    const TBookMarkItem& endfor1 = *cmds[3];
    QTextDocument* doc = r.TemplateStore().Editor().Body();
    // Number is not the command's own place but the position of its partner's marker. For the
    // first if, the marker found there therefore has to carry the identifier of the else.
    auto markerOf = [&](const TBookMarkItem& c) {
        QTextCursor cur(doc);
        cur.setPosition(c.Number + 1);
        return CommandIdentifier(cur.charFormat().stringProperty(FootnoteText));
    };
    // An if with an else is bound to the else, and the else to the endif; only an if without an
    // else, like the second one, is bound straight to its endif.
    EXPECT_EQ(if1.Partner, else1.Identifier);
    EXPECT_EQ(markerOf(if1), else1.Identifier);
    EXPECT_EQ(else1.Partner, endif1.Identifier);
    EXPECT_EQ(markerOf(else1), endif1.Identifier);
    EXPECT_EQ(if2.Partner, endif2.Identifier);
    EXPECT_EQ(for1.Partner, endfor1.Identifier);
    EXPECT_EQ(markerOf(for1), endfor1.Identifier);
    // The endfor gets the function name from for(R,fce,Seznam), so the end of the loop knows it
    // without going back to the for.
    ASSERT_TRUE(endfor1.ThirdText);
    EXPECT_EQ(std::string(endfor1.ThirdText->c_str()), "fce");
    // A partner of 0 means none: an endif closes a section and leads nowhere further.
    EXPECT_EQ(endif1.Partner, 0u);
    EXPECT_EQ(r.FindBMItem(if1.Identifier), &if1);
    // The counter's current value belongs to no command yet, so looking it up gives null.
    EXPECT_EQ(r.FindBMItem(r.CommandCounter()), nullptr);

    // The X of a command takes the look of its hidden text, visible.
    QTextCursor cur(doc);
    // "Cena: " fills positions 0 to 5, the field's marker is at 6 and its X at 7. Cursor position
    // 8 thus reads the format of the X, and position 7 that of the marker.
    cur.setPosition(8 + 1);
    ASSERT_EQ(doc->characterAt(7), QLatin1Char('X'));
    EXPECT_EQ(cur.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(IsHidden(cur.charFormat()));
    cur.setPosition(7);
    EXPECT_FALSE(IsHidden(cur.charFormat()));

    // Loaded once; the key is the name without its folder.
    EXPECT_EQ(r.InsertTemplate("hlavni"), t);
    EXPECT_EQ(r.GetTemplateDesc("hlavni"), t);
    // Template names are compared with regard to case, so a different first letter is a different
    // template.
    EXPECT_EQ(r.GetTemplateDesc("Hlavni"), nullptr);
    EXPECT_EQ(r.InsertTemplate("vzory\\hlavni"), t);
    EXPECT_EQ(r.Templates().size(), 1u);
}

// Template a ends with an if that is still open, and b has an endif too many. If binding searched
// the whole store, b's surplus endif would close the if of a and running a would jump into b.
TEST(TemplateLoading, BindingsStayInsideEachTemplate) {
    TVXReporter r;
    UseTemplates(
        r, {{"a", Rtf("\\pard {\\v if(X)}a{\\v endif}{\\v if(Y)}b{\\v endtemplate}\\par")},
            {"b",
             Rtf("\\pard {\\v if(Z)}c{\\v endif}{\\v endif}{\\v else}{\\v endfor}{\\v endtemplate}\\par")}});
    TTemplateItem* a = r.InsertTemplate("a");
    ASSERT_NE(a, nullptr);
    const size_t afterA = r.Commands().size();
    // The list is newest first: index 0 is the endtemplate and index 1 the open if(Y). The pointer
    // is to the command itself and not to its place in the list, so it stays usable when b's
    // commands are put in front.
    TBookMarkItem* openIf = r.Commands()[1].get();
    ASSERT_EQ(openIf->Kind, TPC_IF);
    TTemplateItem* b = r.InsertTemplate("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Start, a->Start + a->Length);
    // The surplus endif, else and endfor of b find no partner in b and leave a alone.
    EXPECT_EQ(openIf->Partner, 0u);
    // Number stays -1 as long as no partner has been found.
    EXPECT_EQ(openIf->Number, -1);
    const auto& cmds = r.Commands();
    ASSERT_EQ(cmds.size(), afterA + 6);
    EXPECT_EQ(cmds[5]->Kind, TPC_IF);
    EXPECT_EQ(cmds[5]->Partner, cmds[4]->Identifier);
    EXPECT_EQ(Shown(r, b->Start, b->Length), "<4>Xc<6>X<6>X<5>X<8>X<13>X|");
}

// Three kinds of failure are tried: a template without endtemplate gives null, an unknown name
// gives null, and an unclosed style sheet throws. After each round the store's RTF has to equal
// the text taken before.
TEST(TemplateLoading, AFailedLoadLeavesTheStoreAsItWas) {
    TVXReporter r;
    UseTemplates(r, {{"dobry", Rtf("\\pard {\\v [Cena]}{\\v endtemplate}\\par")},
                     {"bezkonce", Rtf("\\pard text {\\v [Cena]if(X)}\\par\\pard dalsi\\par")},
                     {"vadny", Rtf("{\\stylesheet{{\\s1 A;}\\pard {\\v endtemplate}\\par")}});
    ASSERT_NE(r.InsertTemplate("dobry"), nullptr);
    const std::string before = r.TemplateStore().RtfText();
    const size_t commands = r.Commands().size();
    // The second round shows that a failed load is not remembered as loaded and that taking it
    // back works repeatedly.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(r.InsertTemplate("bezkonce"), nullptr);
        EXPECT_EQ(r.InsertTemplate("neni"), nullptr);
        EXPECT_THROW(r.InsertTemplate("vadny"), EVXException);
        EXPECT_EQ(r.TemplateStore().RtfText(), before);
    }
    EXPECT_EQ(r.Templates().size(), 1u);
    // Identifiers given to the failed template's commands are not given again.
    EXPECT_EQ(r.Commands().size(), commands + 4);

    // Clear empties the text and the template list but keeps the commands, so identifiers go on
    // rising. The next template starts at 0 again.
    r.Clear();
    EXPECT_TRUE(r.Templates().empty());
    EXPECT_EQ(r.TemplateStore().GetCharCount(false), 0);
    EXPECT_EQ(r.Commands().size(), commands + 4);
    TTemplateItem* again = r.InsertTemplate("dobry");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Start, 0);
    EXPECT_EQ(r.TemplateStore().Editor().Document().Page.MarginLeft, 567);
}

} // namespace

namespace {

// The same style name has different numbers in the two templates: Jiny is 1 in a and 3 in b, while
// 1 in b means Nadpis. Copying numbers unchanged would give b's paragraphs the wrong styles, so
// the test compares names only.
TEST(TemplateLoading, StylesJoinTheStoreByName) {
    TVXReporter r;
    UseTemplates(r, {{"a", Rtf("{\\stylesheet{\\s1 Jiny;}}\\pard\\s1 a{\\v endtemplate}\\par")},
                     {"b", Rtf("{\\stylesheet{\\fs20 Normal;}{\\s1\\sbasedon0 Nadpis;}{\\s3 Jiny;}}"
                               "\\pard b\\par\\pard\\s1 c\\par\\pard\\s3 d{\\v endtemplate}\\par")}});
    ASSERT_NE(r.InsertTemplate("a"), nullptr);
    TTemplateItem* b = r.InsertTemplate("b");
    ASSERT_NE(b, nullptr);
    TVXRichTextCore& store = r.TemplateStore();
    // The first paragraph beginning with the text decides. If none does, "?" comes back, which is
    // no style name here and fails the comparison.
    auto styleOf = [&](const QString& text) {
        for (QTextBlock bl = store.Editor().Body()->begin(); bl.isValid(); bl = bl.next())
            if (bl.text().startsWith(text))
                return store.GetStyleNameForNr(bl.blockFormat().intProperty(StyleNumber));
        return QStringLiteral("?");
    };
    // b's default paragraphs carry their own style, not the store's style 0 or a's style 1.
    EXPECT_EQ(styleOf("a"), QStringLiteral("Jiny"));
    EXPECT_EQ(styleOf("b"), QStringLiteral("Normal"));
    EXPECT_EQ(styleOf("c"), QStringLiteral("Nadpis"));
    EXPECT_EQ(styleOf("d"), QStringLiteral("Jiny"));
    // The number has to be asked for by name, because joining the store may have changed it.
    // BasedOn must have been changed with it: \sbasedon0 in b has to lead to b's Normal.
    const int nadpis = store.GetStyleNrForName(QStringLiteral("Nadpis"));
    const TRichStyle* s = store.Editor().Document().FindStyle(nadpis);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(store.GetStyleNameForNr(s->BasedOn), QStringLiteral("Normal"));
}

} // namespace
