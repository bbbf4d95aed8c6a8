// Memos paint their lines themselves; the bars and menus carry their kind markers, pop-up menus
// estimate their size and status bars find the panel under a position.

#include "ControlTestKit.h"
#include "Grab.h"
#include "VXMainMenu.h"
#include "VXMemo.h"
#include "VXPopupMenu.h"
#include "VXStatusBar.h"
#include "VXToolBar.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

using namespace kit;

namespace {

// Paints a memo into an image without showing it. The fixed pixel format lets two pictures be
// compared with == and read pixel by pixel.
QImage Render(TVXMemo& memo) {
    return memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Rows of the picture that hold a pixel darker than the background.
std::vector<int> InkRows(const QImage& image) {
    // Each row is entered once, from top to bottom, because the inner loop stops at its first dark
    // pixel. front() and back() are therefore the highest and lowest rows with ink. Faint edge
    // pixels with a grey of 100 or more do not count.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                rows.push_back(y);
                break;
            }
    return rows;
}

class MemoTest : public ControlTest {
protected:
    // Memos made here lie on top of each other in the same host, which does no harm because each
    // one is grabbed alone. The colour is written as blue, green, red: 0xC0FFFF paints as red FF,
    // green FF, blue C0.
    TVXMemo* Make(const QStringList& lines, bool wrap, int w = 220, int h = 80) {
        auto* m = new TVXMemo(&host);
        m->setGeometry(0, 0, w, h);
        m->SetParentColor(false);
        m->SetColor(0xC0FFFF); // light yellow
        m->SetLines(lines);
        m->SetAutoWrap(wrap);
        return m;
    }
    // Parent of the memos, which it deletes when the fixture goes.
    QWidget host;
};

TEST_F(MemoTest, LinesStandOnTheirOwnRowsOrRunTogetherWhenWrapped) {
    TVXMemo* two = Make({QStringLiteral("Tržní hodnota"), QStringLiteral("nemovitosti")}, false);
    TVXMemo* joined = Make({QStringLiteral("Tržní hodnota"), QStringLiteral("nemovitosti")}, true);
    // The expected text is the two strings glued together with nothing between them.
    TVXMemo* one = Make({QStringLiteral("Tržní hodnotanemovitosti")}, true);
    EXPECT_EQ(two->Tag, TAG_VX_MEMO);
    EXPECT_EQ(two->NavMarks, 0u);
    EXPECT_EQ(two->focusPolicy(), Qt::NoFocus);

    // Joined without a blank: the same picture as the one-line text.
    EXPECT_EQ(Render(*joined), Render(*one));
    const QImage lines = Render(*two);
    EXPECT_NE(lines, Render(*joined));
    const int lineHeight = QFontMetrics(two->font()).height();
    const std::vector<int> ink = InkRows(lines);
    ASSERT_FALSE(ink.empty());
    // The ink must start within the first line height and end within the second. With a line
    // height of 16, the first inked row is below 16 and the last lies from 16 to 31, so the two
    // lines neither overlap nor spread to a third.
    EXPECT_LT(ink.front(), lineHeight);
    EXPECT_GE(ink.back(), lineHeight);
    EXPECT_LT(ink.back(), 2 * lineHeight);
    lines.save(testutils::GrabPath(QStringLiteral("memo_lines.png")));

    // A long text wraps onto further rows within the width.
    TVXMemo* wrapped = Make({QStringLiteral("Ocenění je zpracováno podle platných předpisů "),
                             QStringLiteral("a metodiky pro ocenění staveb a pozemků.")},
                            true, 160, 120);
    const std::vector<int> rows = InkRows(Render(*wrapped));
    ASSERT_FALSE(rows.empty());
    // Ink at or below twice the line height means that the text reached at least a third row in
    // the 160 pixel width.
    EXPECT_GE(rows.back(), 2 * lineHeight);
    Render(*wrapped).save(testutils::GrabPath(QStringLiteral("memo_wrapped.png")));
}

TEST_F(MemoTest, TextSplitsIntoLinesAndAnEmptyMemoShowsOnlyItsColour) {
    TVXMemo* m = Make({}, false, 60, 30);
    // Both kinds of line end split the text, and no carriage return may remain at the end of "a".
    m->SetText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(m->Lines(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // A null pointer leaves the lines as they were, so the count stays 3. An empty list, used
    // next, does clear them.
    m->SetLines(nullptr);
    EXPECT_EQ(m->Lines().size(), 3);
    m->SetLines(QStringList());
    const QImage empty = Render(*m);
    // Every pixel except those in the last row and column must have the background colour, so a
    // stray mark in that area fails the test at its position.
    for (int y = 0; y < empty.height() - 1; ++y)
        for (int x = 0; x < empty.width() - 1; ++x)
            ASSERT_EQ(empty.pixel(x, y), qRgb(0xFF, 0xFF, 0xC0)) << x << "," << y;

    // With ParentColor the memo takes its parent's colour.
    host.setAutoFillBackground(true);
    // The parent's colour is changed while the memo still has its own. Only SetParentColor(true)
    // makes the memo paint with it.
    QPalette p = host.palette();
    p.setColor(QPalette::Window, QColor(10, 120, 30));
    host.setPalette(p);
    m->SetParentColor(true);
    EXPECT_EQ(Render(*m).pixel(5, 5), qRgb(10, 120, 30));
}

TEST_F(ControlTest, BarsAndMenusCarryTheirMarkersAndMeasureThemselves) {
    TTestForm form;
    auto* bar = new TVXToolBar(&form);
    auto* menu = new TVXPopupMenu(&form);
    auto* mainMenu = new TVXMainMenu(&form);
    auto* status = new TVXStatusBar(&form);
    EXPECT_EQ(bar->Tag, TAG_VX_TOOLBAR);
    EXPECT_FALSE(bar->ShowHint());
    EXPECT_TRUE(bar->Flat());
    EXPECT_EQ(menu->Tag, TAG_VX_POPUPMENU);
    EXPECT_EQ(mainMenu->Tag, 0);
    EXPECT_EQ(status->Tag, TAG_VX_STATUSBAR);

    // An empty menu has no height, yet its width is already 17, the fixed part that is added to
    // the widest caption further down.
    EXPECT_EQ(menu->ComputeHeight(), 0);
    EXPECT_EQ(menu->ComputeWidth(), 17);
    const QStringList captions = {QStringLiteral("Otevřít"), QStringLiteral("Uložit do souboru"),
                                  QStringLiteral("Upravit"), QStringLiteral("Naskenovat"),
                                  QStringLiteral("Odstranit")};
    for (const QString& c : captions)
        menu->addAction(c);
    // Five entries at 16 pixels each.
    EXPECT_EQ(menu->ComputeHeight(), 80);
    QFont big = menu->font();
    big.setPointSize(20);
    menu->setFont(big);
    // The second caption is the widest, so it alone decides the width. It is measured with the
    // enlarged font, which shows that the estimate follows the menu's current font.
    EXPECT_EQ(menu->ComputeWidth(), QFontMetrics(big).horizontalAdvance(captions[1]) + 17);

    // Panels stand side by side from x 0. The first, 360 wide, covers 0 to 359; the second, 50
    // wide, covers 360 to 409. The cases below test both sides of each border, and from 410 on
    // there is no panel.
    status->AddPanel(360, QStringLiteral("Posudek č. 12/2026"));
    status->AddPanel(50, QStringLiteral("NUM"));
    struct Case {
        int x;
        int panel; // -1: none
    } cases[] = {{0, 0}, {359, 0}, {360, 1}, {409, 1}, {410, -1}, {5000, -1}};
    for (const Case& c : cases) {
        TStatusPanel* p = status->GetPanelAtPos(c.x, 7);
        // A position outside the panels returns null, which is turned into -1 to match the table.
        EXPECT_EQ(p ? p->Index : -1, c.panel) << "x " << c.x;
    }
    status->SetPanelText(1, QStringLiteral("CAPS"));
    EXPECT_EQ(status->PanelText(1), QStringLiteral("CAPS"));

    bar->addAction(QStringLiteral("Nový"));
    bar->addAction(QStringLiteral("Otevřít"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Tisk"));
    // No layout sizes the bars here, so they get their dimensions by hand before being painted.
    bar->resize(300, 30);
    status->resize(500, 24);
    bar->grab().save(testutils::GrabPath(QStringLiteral("toolbar.png")));
    status->show();
    status->grab().save(testutils::GrabPath(QStringLiteral("statusbar.png")));
}

} // namespace
