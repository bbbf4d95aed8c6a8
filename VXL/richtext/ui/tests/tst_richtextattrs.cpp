// The rich-text control's picker operations: text colour and highlight on the selection or on
// what is typed next, paragraph shading, the borders of a block of table cells, the hook that
// gives controls without a menu of their own the program's context menu, and a control with
// spelling marks going while its text's listeners still ask it.

#include "ControlTestKit.h"
#include "RichFormat.h"
#include "RichText.h"
#include "VXRichText.h"

#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

using namespace kit;

namespace {

class RichTextAttrsTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = std::make_unique<TTestForm>();
        rich = new TVXRichText(form.get());
        rich->setGeometry(10, 10, 360, 200);
        form->Loaded();
    }
    void TearDown() override {
        TVXRichText::ContextMenuHook() = nullptr;
        form.reset();
        ControlTest::TearDown();
    }
    QTextDocument* Doc() { return rich->Internal()->document(); }
    void Select(int from, int to) {
        QTextCursor c(Doc());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        rich->Internal()->setTextCursor(c);
    }
    QTextCharFormat At(int position) {
        QTextCursor c(Doc());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // The text read back from the control's own RTF.
    std::unique_ptr<TWPRichText> Reread() {
        auto e = std::make_unique<TWPRichText>();
        e->SetRtfText(rich->RtfText());
        return e;
    }
    QTextTable* MakeTable(int rows, int cols) {
        QTextCursor c(Doc());
        c.movePosition(QTextCursor::End);
        QTextTable* t = c.insertTable(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k)
                t->cellAt(r, k).firstCursorPosition().insertText(QString::number(r * 10 + k));
        return t;
    }
    int Sides(QTextTable* t, int r, int c) {
        const QTextTableCellFormat f = t->cellAt(r, c).format().toTableCellFormat();
        return f.intProperty(RichFormat::BorderFlags) & (RichFormat::BorderTop | RichFormat::BorderBottom |
                                                         RichFormat::BorderLeft | RichFormat::BorderRight);
    }

    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
};

TEST_F(RichTextAttrsTest, ColoursGoOnTheSelectionRunsAndKeepTheirOtherFormats) {
    rich->Internal()->setPlainText("alfa beta gama");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor b(Doc());
    b.setPosition(5);
    b.setPosition(9, QTextCursor::KeepAnchor);
    b.mergeCharFormat(bold);
    struct Row {
        const char* name;
        // Plain functions: gcc's UBSan misreads a call through a member pointer here as one on null.
        void (*apply)(TVXRichText*, int);
        int property;
    } rows[] = {
        {"text colour", [](TVXRichText* t, int c) { t->SetCurrAttrColor(c); }, QTextFormat::ForegroundBrush},
        {"highlight", [](TVXRichText* t, int c) { t->SetCurrAttrBKColor(c); }, QTextFormat::BackgroundBrush},
    };
    for (const Row& r : rows) {
        Select(2, 12);
        r.apply(rich, 6);
        EXPECT_FALSE(At(0).hasProperty(r.property)) << r.name;
        EXPECT_FALSE(At(13).hasProperty(r.property)) << r.name;
        for (int p : {2, 6, 11})
            EXPECT_EQ(At(p).brushProperty(r.property).color(), QColor(Qt::red)) << r.name << p;
        EXPECT_EQ(At(6).fontWeight(), QFont::Bold) << r.name;
        EXPECT_EQ(At(2).fontWeight(), QFont::Normal) << r.name;
        // The colour is stored in the RTF and comes back.
        auto back = Reread();
        QTextCursor c(back->Body());
        c.setPosition(7);
        EXPECT_EQ(c.charFormat().brushProperty(r.property).color(), QColor(Qt::red)) << r.name;
        // Automatic takes it away again, the bold stays.
        Select(0, 14);
        r.apply(rich, 0);
        for (int p : {2, 6, 11})
            EXPECT_FALSE(At(p).hasProperty(r.property)) << r.name << p;
        EXPECT_EQ(At(6).fontWeight(), QFont::Bold) << r.name;
    }
    EXPECT_EQ(rich->MStatus, stEdited);
}

TEST_F(RichTextAttrsTest, WithoutASelectionTheColourIsForWhatIsTypedNext) {
    Activate(form.get());
    rich->SetFocus();
    QApplication::processEvents();
    Type("ab ");
    rich->SetCurrAttrColor(2);
    Type("cd");
    rich->SetCurrAttrBKColor(7);
    Type("ef");
    EXPECT_EQ(rich->Internal()->toPlainText(), QStringLiteral("ab cdef"));
    EXPECT_FALSE(At(1).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(At(3).foreground().color(), QColor(Qt::blue));
    EXPECT_FALSE(At(3).hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(At(5).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(At(5).background().color(), QColor(Qt::yellow));
}

TEST_F(RichTextAttrsTest, ParagraphShadingOnTheParagraphsTheSelectionTouches) {
    rich->Internal()->setPlainText("jedna\ndva\ntri");
    const auto shading = [&](int block) {
        const QTextBlockFormat f = Doc()->findBlockByNumber(block).blockFormat();
        return f.hasProperty(RichFormat::ShadingColor) ? f.colorProperty(RichFormat::ShadingColor) : QColor();
    };
    Select(3, 7); // from the first into the second paragraph
    rich->SetCurrParColor(3);
    EXPECT_EQ(shading(0), QColor(Qt::cyan));
    EXPECT_EQ(shading(1), QColor(Qt::cyan));
    EXPECT_FALSE(shading(2).isValid());
    EXPECT_EQ(Doc()->findBlockByNumber(0).blockFormat().intProperty(RichFormat::ShadingPercent), 100);
    auto back = Reread();
    EXPECT_EQ(back->Body()->findBlockByNumber(1).blockFormat().colorProperty(RichFormat::ShadingColor),
              QColor(Qt::cyan));
    // The caret alone: its paragraph; 0 removes the shading.
    Select(11, 11);
    rich->SetCurrParColor(13);
    EXPECT_EQ(shading(2), QColor(0x80, 0, 0));
    Select(1, 1);
    rich->SetCurrParColor(0);
    EXPECT_FALSE(shading(0).isValid());
    EXPECT_TRUE(shading(1).isValid());
}

TEST_F(RichTextAttrsTest, CellBordersGoOnTheEdgesAndInsideOfTheSelectedBlock) {
    using namespace RichFormat;
    rich->Internal()->setPlainText("nad tabulkou");
    QTextTable* t = MakeTable(3, 3);
    const int T = BorderTop, B = BorderBottom, L = BorderLeft, R = BorderRight;
    // The block of rows 0-1 and columns 1-2.
    const auto selectBlock = [&] {
        QTextCursor c = t->cellAt(0, 1).firstCursorPosition();
        c.setPosition(t->cellAt(1, 2).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        rich->Internal()->setTextCursor(c);
    };
    struct Row {
        const char* name;
        int args[5];
        int expected[3][3]; // sides of every cell afterwards
    } rows[] = {
        {"left edge", {1, 0, 0, 0, 0}, {{0, L, 0}, {0, L, 0}, {0, 0, 0}}},
        {"and the bottom", {0, 0, 0, 1, 0}, {{0, L, 0}, {0, L | B, B}, {0, 0, 0}}},
        {"inside lines", {0, 0, 0, 0, 1}, {{0, L | B | R, L | B}, {0, L | B | T | R, B | T | L}, {0, 0, 0}}},
        {"everything", {1, 1, 1, 1, 1}, {{0, 15 << 2, 15 << 2}, {0, 15 << 2, 15 << 2}, {0, 0, 0}}},
        {"nothing", {2, 2, 2, 2, 2}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Row& r : rows) {
        selectBlock();
        rich->SetCellBorders(r.args[0], r.args[1], r.args[2], r.args[3], r.args[4]);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(Sides(t, row, col), r.expected[row][col]) << r.name << " " << row << "," << col;
    }
    // Drawn sides show in the cell's own format and are kept in the RTF.
    selectBlock();
    rich->SetCellBorders(0, 1, 0, 0, 0);
    const QTextTableCellFormat f = t->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_GT(f.topBorder(), 0);
    EXPECT_EQ(f.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(f.bottomBorder(), 0);
    EXPECT_EQ(f.intProperty(BorderFlags), T | BorderHas);
    auto back = Reread();
    QTextCursor c(back->Body());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::PreviousBlock);
    QTextTable* t2 = c.currentTable();
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->cellAt(0, 1).format().intProperty(BorderFlags) & (T | B | L | R), T);
    EXPECT_EQ(t2->cellAt(0, 0).format().intProperty(BorderFlags), 0);
    // The caret in one cell: that cell is the block.
    rich->Internal()->setTextCursor(t->cellAt(2, 0).firstCursorPosition());
    rich->SetCellBorders(1, 1, 1, 1, 1);
    EXPECT_EQ(Sides(t, 2, 0), T | B | L | R);
    EXPECT_EQ(Sides(t, 2, 1), 0);
    // Outside a table nothing changes.
    const std::string before = rich->RtfText();
    Select(2, 2);
    rich->SetCellBorders(1, 1, 1, 1, 1);
    EXPECT_EQ(rich->RtfText(), before);
}

TEST_F(RichTextAttrsTest, ControlsWithoutAMenuOfTheirOwnOfferTheHooks) {
    Activate(form.get());
    int asked = 0;
    TVXRichText* seen = nullptr;
    TVXRichText::ContextMenuHook() = [&](TVXRichText* sender, QContextMenuEvent*) {
        ++asked;
        seen = sender;
        return true;
    };
    QWidget* viewport = rich->Internal()->viewport();
    const auto request = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 10), viewport->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(viewport, &e);
    };
    request();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, rich);
    // An editor with a menu of its own (the frames') keeps it.
    rich->Internal()->setContextMenuPolicy(Qt::CustomContextMenu);
    int own = 0;
    QObject::connect(rich->Internal(), &QWidget::customContextMenuRequested, [&own] { ++own; });
    request();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(own, 1);
}

TEST_F(RichTextAttrsTest, AControlWithSpellingMarksGoesWhileItsTextIsWatched) {
    rich->Internal()->setPlainText("slovo slovu");
    rich->SetOnSpellCheckWord([](TVXRichText*, const QString& word, uint8_t& result) {
        if (word == QStringLiteral("slovu")) result |= wpspMisspelled;
    });
    QApplication::processEvents();
    ASSERT_TRUE(rich->IsMisspelledAt(7));
    // As a document window watches its editor: through the control. The marks leave while the
    // view is whole, and the listener sees that change.
    int whole = 0, halfGone = 0;
    QObject::connect(Doc(), &QTextDocument::contentsChanged, form.get(), [this, &whole, &halfGone] {
        QObject* view = rich->Internal();
        if (!view) return;
        ++(qobject_cast<QTextEdit*>(view) ? whole : halfGone);
    });
    delete rich;
    rich = nullptr;
    EXPECT_GE(whole, 1);
    EXPECT_EQ(halfGone, 0);
}

} // namespace
