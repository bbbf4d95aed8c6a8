// Paragraph tags: the tag file read from bytes built here, the new tag's number, the file written
// beside the old one by the last editor, the tag submenu with its check marks and the new-tag
// dialog, new and pasted paragraphs without tags, and the copy of tagged texts.

#include "ControlTestKit.h"
#include "Grab.h"
#include "ParTagProp.h"
#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXStringEdit.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace kit;

namespace {

// Builds the four bytes lowest first by shifting, so the result does not depend on the byte order
// of the machine running the test: 7 becomes 07 00 00 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

const std::string kHeader = "Tamvaronix - Paragraph Tags File";

// An entry is the tag, the length of the name in bytes and the name itself with no terminator.
// Entry(3, "Nadpis") is therefore 4 + 4 + 6 = 14 bytes, and a reader can find the next entry only
// through the length.
std::string Entry(uint32_t tag, const std::string& name) {
    return U32(tag) + U32(static_cast<uint32_t>(name.size())) + name;
}

using Tags = std::vector<std::pair<uint32_t, std::string>>;

// Copies the shared list into plain pairs that gtest can compare as a whole, order included. A
// null c_str() is turned into "", so an entry with an empty name still compares equal to the
// expected one.
Tags List() {
    Tags out;
    for (const auto& d : TVXRichText::ParTagPopupItemsDesc())
        out.emplace_back(d.Tag, std::string(d.Name.c_str() ? d.Name.c_str() : ""));
    return out;
}

// A block without the property gives 0, which is the value for no tag. The cast keeps numbers
// above 0x7FFFFFFF from being compared as negative.
uint32_t TagOf(const QTextBlock& b) {
    return static_cast<uint32_t>(b.blockFormat().intProperty(RichFormat::ParagraphTag));
}

// The file name, the tag list and the loaded flag are static in TVXRichText and outlive a test, so
// SetUp and TearDown both reset them. Between the two, a test fills the list through Load or
// directly, then works with editors owned by the form.
class ParTagsTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        dir = testutils::MakeTempDir("partags");
        file = dir + "/partags.dat";
        TVXRichText::ParTagsFileName() = TVXString(file.c_str());
        TVXRichText::ParTagPopupItemsDesc().clear();
        TVXRichText::desc_created() = false;
    }
    void TearDown() override {
        // The editors go first, while the file name still points into the temporary directory:
        // destroying the last one can write the tag list. Clearing the name or the list before
        // this would change what that write does.
        form.reset();
        TVXRichText::ParTagsFileName() = TVXString("");
        TVXRichText::ParTagPopupItemsDesc().clear();
        TVXRichText::desc_created() = false;
        ControlTest::TearDown();
    }
    void Load(const std::string& bytes) {
        testutils::WriteBytes(file, bytes);
        TVXRichText::LoadParTags();
    }
    TVXRichText* MakeForm() {
        form = std::make_unique<TTestForm>();
        // The unique_ptr owns the form, so closing it may only hide it.
        form->OnClose = [](TVXForm*, TCloseAction& action) { action = caHide; };
        // The form owns the editor; the returned pointer must not be used after form.reset().
        auto* rich = new TVXRichText(form.get());
        rich->setGeometry(10, 10, 300, 150);
        form->Loaded();
        return rich;
    }
    // The emptied document still has one block, which takes the first text; the later ones follow
    // an insertBlock. The tag is set even when it is 0, because insertBlock carries over the
    // format of the block before it.
    static void SetText(TVXRichText* rich, const std::vector<std::pair<uint32_t, QString>>& pars) {
        rich->SetRtfText("");
        QTextCursor c(rich->Internal()->document());
        for (size_t i = 0; i < pars.size(); ++i) {
            if (i) c.insertBlock();
            c.insertText(pars[i].second);
            rich->SetParTag(c.block(), pars[i].first);
        }
    }
    static std::vector<std::pair<uint32_t, QString>> Pars(TVXRichText* rich) {
        std::vector<std::pair<uint32_t, QString>> out;
        for (QTextBlock b = rich->Internal()->document()->begin(); b.isValid(); b = b.next())
            out.emplace_back(TagOf(b), b.text());
        return out;
    }

    std::string dir, file;
    std::unique_ptr<TTestForm> form;
};

// The rows fix what the reader accepts. The 32 header bytes are skipped, not compared, so 32 times
// 'Z' will do. A name is cut to 511 bytes, yet the next entry is still found after its full 600. A
// length or count that runs past the data empties the whole list, even when complete entries came
// before it.
TEST_F(ParTagsTest, TagFileIsReadWithoutTrustingItsLengths) {
    const std::string longName(600, 'x');
    const struct {
        const char* what;
        std::string bytes;
        Tags tags;
    } rows[] = {
        {"no entries", kHeader + U32(0), {}},
        {"three entries",
         kHeader + U32(3) + Entry(3, "Nadpis") + Entry(7, "\xDA\x9Aklad") + Entry(5, ""),
         {{3, "Nadpis"}, {7, "\xDA\x9Aklad"}, {5, ""}}},
        {"a wrong header", std::string(32, 'Z') + U32(1) + Entry(9, "Jiná"), {{9, "Jiná"}}},
        {"a 600-byte name",
         kHeader + U32(2) + Entry(1, longName) + Entry(2, "Další"),
         {{1, std::string(511, 'x')}, {2, "Další"}}},
        {"a truncated entry", kHeader + U32(2) + Entry(1, "Nadpis") + U32(2) + U32(10) + "abc", {}},
        {"a count beyond the bytes", kHeader + U32(0x10000000) + Entry(1, "a"), {}},
        {"a name length beyond the bytes", kHeader + U32(1) + U32(1) + U32(0xFFFFFFF0u), {}},
        {"a short header", "Tamvaronix", {}},
    };
    for (const auto& r : rows) {
        Load(r.bytes);
        EXPECT_EQ(List(), r.tags) << r.what;
        // The flag is set even for a file that gives no entries, so it means that loading was
        // done, not that it found tags.
        EXPECT_TRUE(TVXRichText::desc_created());
    }
    ::remove(file.c_str());
    // The stale entry shows that loading replaces the list: with no file to read, it must still
    // disappear.
    TVXRichText::ParTagPopupItemsDesc().push_back({4, TVXString("stará")});
    TVXRichText::LoadParTags();
    EXPECT_TRUE(List().empty()) << "a missing file";
}

// The next number is the highest one plus 1, whatever the order of the list: {7, 3} gives 8. Where
// that sum is reserved, the lowest free number is taken instead, so {1, 2, 0xFFFFFFFF, 4} gives 3.
TEST_F(ParTagsTest, NewTagNumbers) {
    const struct {
        std::vector<uint32_t> tags;
        uint32_t next;
    } rows[] = {
        {{}, 1},
        {{3, 7}, 8},
        {{7, 3}, 8},
        {{0x80000000u}, 1},          // + 1 would be the new-tag command
        {{1, 2, 0xFFFFFFFFu, 4}, 3}, // + 1 would be no tag
    };
    for (const auto& r : rows) {
        auto& list = TVXRichText::ParTagPopupItemsDesc();
        list.clear();
        for (uint32_t t : r.tags)
            list.push_back({t, TVXString("t")});
        EXPECT_EQ(TVXRichText::getNewParTag(), r.next);
    }
}

TEST_F(ParTagsTest, SavedByTheLastEditorOnlyWhenLoadedAndNotEmpty) {
    // Not loaded: the file stays as it is.
    testutils::WriteBytes(file, "stary obsah");
    // SetUp left the loaded flag false, so this list counts as not read from the file and must not
    // replace it.
    TVXRichText::ParTagPopupItemsDesc().push_back({2, TVXString("a")});
    TVXRichText::SaveParTags();
    EXPECT_EQ(testutils::ReadBytes(file), "stary obsah");
    // Loaded but empty: nothing is written either.
    TVXRichText::ParTagPopupItemsDesc().clear();
    TVXRichText::desc_created() = true;
    TVXRichText::SaveParTags();
    EXPECT_EQ(testutils::ReadBytes(file), "stary obsah");

    // The last editor to go writes the list.
    Load(kHeader + U32(1) + Entry(3, "Nadpis"));
    TVXRichText* rich = MakeForm();
    auto* other = new TVXRichText(form.get());
    // Added after loading, so the list differs from the file and a write by either editor would be
    // visible.
    TVXRichText::ParTagPopupItemsDesc().push_back({4, TVXString("\xDA\x9Aklad")});
    delete other;
    EXPECT_EQ(testutils::ReadBytes(file), kHeader + U32(1) + Entry(3, "Nadpis")) << "another editor is left";
    (void)rich;
    // Destroying the form destroys the remaining editor, and that is the moment of the write; the
    // count in the file goes from 1 to 2.
    form.reset();
    EXPECT_EQ(testutils::ReadBytes(file), kHeader + U32(2) + Entry(3, "Nadpis") + Entry(4, "\xDA\x9Aklad"));

    // A file that cannot be written: the failure is shown, and the good file stays whole.
    const std::string good = testutils::ReadBytes(file);
    TVXRichText::ParTagPopupItemsDesc().push_back({5, TVXString("x")});
    // The directory "chybi" does not exist, so no file can be created beside the target and the
    // save has to fail.
    TVXRichText::ParTagsFileName() = TVXString((dir + "/chybi/partags.dat").c_str());
    TVXRichText::SaveParTags();
    EXPECT_EQ(testutils::ReadBytes(file), good);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    // rfind with position 0 tests only the beginning of the message; the reason that follows it is
    // left open.
    EXPECT_EQ(boxes->Shown()[0].text.rfind("Značky odstavců nelze uložit: ", 0), 0u)
        << boxes->Shown()[0].text;
}

TEST_F(ParTagsTest, SubmenuChecksTheCurrentTagAndSetsIt) {
    Load(kHeader + U32(2) + Entry(3, "Nadpis") + Entry(7, "Text"));
    TVXRichText* rich = MakeForm();
    SetText(rich, {{7, QStringLiteral("první")}, {0, QStringLiteral("druhý")}});
    // The submenu works on the paragraph at the cursor, here the first one with tag 7. The second
    // has none, which would check a different item.
    rich->Internal()->moveCursor(QTextCursor::Start);
    TVXPopupMenu popup;
    // Returns the captions of all checked actions, so comparing with a list of one also proves
    // that nothing else is checked.
    const auto captionsChecked = [&](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            if (a->isChecked()) out << a->text();
        return out;
    };
    QMenu* menu = rich->GetParTagPopupItems(&popup);
    EXPECT_EQ(menu->parent(), &popup);
    EXPECT_EQ(menu->title(), QStringLiteral("Značky"));
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The loaded tags come first in file order, so actions 0 and 1 are tags 3 and 7, action 2
    // clears the tag and the last one opens the dialog. The triggers below rely on these
    // positions.
    EXPECT_EQ(captions, QStringList({"Nadpis", "Text", "<žádná značka>", "-", "Nová značka..."}));
    EXPECT_EQ(captionsChecked(menu), QStringList({"Text"}));

    menu->actions()[0]->trigger();
    EXPECT_EQ(TagOf(rich->Internal()->document()->firstBlock()), 3u);
    menu->actions()[2]->trigger();
    EXPECT_EQ(TagOf(rich->Internal()->document()->firstBlock()), 0u);
    // The check marks are taken from a newly built submenu, since the tag was changed after the
    // first one was made.
    EXPECT_EQ(captionsChecked(rich->GetParTagPopupItems(&popup)), QStringList({"<žádná značka>"}));

    // A new tag through the dialog: cancelled first, then named.
    const auto answer = [](const char* name, bool ok) {
        // Opening the dialog blocks the caller, so the answer is queued beforehand and runs in the
        // dialog's own event loop. It must be called before create->trigger().
        QTimer::singleShot(0, [name, ok] {
            ASSERT_NE(FParTagProp, nullptr);
            EXPECT_EQ(FParTagProp->windowTitle(), QStringLiteral("Nová značka odstavce"));
            EXPECT_EQ(FParTagProp->Label1->text(), QStringLiteral("Jméno značky:"));
            // Holds for the second opening too: the name typed before the cancel is not kept.
            EXPECT_TRUE(FParTagProp->Edit1->text().isEmpty());
            FParTagProp->Edit1->setText(QString::fromUtf8(name));
            if (ok) FParTagProp->grab().save(testutils::GrabPath(QStringLiteral("partagprop.png")));
            (ok ? FParTagProp->Button1 : FParTagProp->Button2)->click();
        });
    };
    QAction* create = menu->actions().back();
    answer("Zrušená", false);
    create->trigger();
    EXPECT_EQ(List().size(), 2u);
    EXPECT_EQ(FParTagProp, nullptr);
    answer("Závěr", true);
    create->trigger();
    // The number is 7 + 1, as the cancelled attempt used none up. The typed name is stored in a
    // single-byte encoding, á as E1 and ě as EC.
    EXPECT_EQ(List().back(), std::make_pair(8u, std::string("Z\xE1v\xECr")));
    EXPECT_EQ(TagOf(rich->Internal()->document()->firstBlock()), 8u);
}

TEST_F(ParTagsTest, NewAndPastedParagraphsHaveNoTag) {
    TVXRichText* rich = MakeForm();
    Activate(form.get());
    rich->SetFocus();
    QApplication::processEvents();
    SetText(rich, {{5, QStringLiteral("nadpis")}});
    // At the end of the tagged paragraph Return would normally carry its block format, and so tag
    // 5, into the new one. The 0 expected below shows that the tag is taken off.
    rich->Internal()->moveCursor(QTextCursor::End);
    Press(Qt::Key_Return);
    Type("text");
    EXPECT_EQ(Pars(rich), (std::vector<std::pair<uint32_t, QString>>{{5, "nadpis"}, {0, "text"}}));

    TVXRichText* source = new TVXRichText(form.get());
    // Both source paragraphs are tagged, so a 9 in the result would mean that the paste had
    // brought the tag along.
    SetText(source, {{9, QStringLiteral("A")}, {9, QStringLiteral("B")}});
    source->Internal()->selectAll();
    source->Internal()->copy();
    rich->Internal()->moveCursor(QTextCursor::End);
    Press(Qt::Key_Return);
    Press(Qt::Key_V, Qt::ControlModifier);
    for (const auto& [tag, text] : Pars(rich))
        if (text != QLatin1String("nadpis")) {
            EXPECT_EQ(tag, 0u) << text.toStdString();
        }
    EXPECT_TRUE(VisibleText(rich->Internal()->document()).endsWith(QStringLiteral("A\nB")));
}

// The untagged paragraphs after a tagged one are its text. Under tag 1, "a" and "b" replace
// "staré", the one paragraph directly below... the heading, and "zůstane" stays. Tag 2 has nothing
// below it, so "c" is added. The headings keep the destination's wording ("Y", not "X"). "úvod"
// precedes any tag and tag 9 is missing in the destination, so neither "úvod" nor "d" is copied.
TEST_F(ParTagsTest, TaggedTextsAreCopiedUnderTheEquallyTaggedParagraphs) {
    TVXRichText* dest = MakeForm();
    auto* source = new TVXRichText(form.get());
    SetText(source,
            {{0, "úvod"}, {1, "Nadpis"}, {0, "a"}, {0, "b"}, {2, "X"}, {0, "c"}, {9, "chybí"}, {0, "d"}});
    SetText(dest, {{1, "Nadpis"}, {0, "staré"}, {0, "zůstane"}, {2, "Y"}});
    QTextCursor bold(source->Internal()->document()->findBlockByNumber(2));
    bold.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(f);

    dest->GetTaggedParsFrom(source);
    EXPECT_EQ(Pars(dest), (std::vector<std::pair<uint32_t, QString>>{
                              {1, "Nadpis"}, {0, "a"}, {0, "b"}, {0, "zůstane"}, {2, "Y"}, {0, "c"}}));
    // The copy takes the destination's attributes, not the source's.
    QTextCursor c(dest->Internal()->document()->findBlockByNumber(1));
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // copied "a", which is bold in the source.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
