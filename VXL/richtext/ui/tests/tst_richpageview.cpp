// The control's full-page layout with the paginator's pages under the text: the paper, the gap
// between pages, the header on the paper and the editor's text on the first page's text area.
#include "ControlTestKit.h"
#include "Grab.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPagePainter.h"
#include "VXRichText.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTextDocument>

using namespace kit;

namespace {

bool Dark(QRgb c) {
    return qGray(c) < 100;
}

// The first dark pixel of the rectangle, scanning rows then columns; (-1, -1) when none.
QPoint FirstDark(const QImage& image, const QRect& area, bool byColumn) {
    const QRect r = area.intersected(image.rect());
    for (int a = byColumn ? r.left() : r.top(); a <= (byColumn ? r.right() : r.bottom()); ++a)
        for (int b = byColumn ? r.top() : r.left(); b <= (byColumn ? r.bottom() : r.right()); ++b) {
            const QPoint p = byColumn ? QPoint(a, b) : QPoint(b, a);
            if (Dark(image.pixel(p))) return p;
        }
    return {-1, -1};
}

class RichPageViewTest : public ControlTest {};

TEST_F(RichPageViewTest, PagesLieUnderTheTextAtTheMargins) {
    InstallRichPagePainter();
    ASSERT_NE(RichPagePainter(), nullptr);
    TTestForm form;
    auto* rt = new TVXRichText(&form);
    rt->setGeometry(0, 0, 900, 1400);
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\margl1800\\margr1800\\margt1440"
                      "\\margb1440\\headery720{\\header\\pard\\f0\\fs24 HLAVICKA HLAVICKA\\par}\\f0\\fs24 ";
    for (int i = 0; i < 8; ++i)
        rtf += "Odstavec textu posudku " + std::to_string(i) + "\\par ";
    rt->SetRtfText(rtf + "\\page Druha strana\\par}");
    const bool modified = rt->Internal()->document()->isModified();
    const bool undo = rt->Internal()->document()->isUndoAvailable();
    for (const double zoom : {0.5, 1.0}) {
        SCOPED_TRACE(zoom);
        rt->SetZooming(static_cast<int>(zoom * 100));
        rt->SetLayoutMode(wplayFullLayout);
        QWidget* view = rt->Internal()->viewport();
        const QImage image = view->grab().toImage();
        image.save(testutils::GrabPath(QStringLiteral("richpageview-%1.png").arg(zoom * 100)));

        const TRichPageLayout& page = rt->Editor().Document().Page;
        // The view starts scrolled to the paper's corner less the room around it.
        const QPointF scroll(rt->Internal()->horizontalScrollBar()->value(),
                             rt->Internal()->verticalScrollBar()->value());
        EXPECT_LT(scroll.x(), 0);
        EXPECT_LT(scroll.y(), 0);
        const QPointF origin = RichPageOrigin(page, zoom) - scroll;
        const double px = zoom / RichFormat::kTwipsPerPixel;
        const QRectF paper(origin, QSizeF(page.PaperWidth * px, page.PaperHeight * px));
        const QRect text = QRectF(paper.left() + page.MarginLeft * px, paper.top() + page.MarginTop * px,
                                  (page.PaperWidth - page.MarginLeft - page.MarginRight) * px,
                                  (page.PaperHeight - page.MarginTop - page.MarginBottom) * px)
                               .toRect();
        // Paper white, the room around it grey, the next page below a gap.
        EXPECT_EQ(image.pixel(paper.toRect().center().x(), paper.toRect().bottom() - 5), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(static_cast<int>(origin.x() / 2), 200), qRgb(0x80, 0x80, 0x80));
        const int gapY = static_cast<int>(paper.bottom() + kRichPageGap / 2);
        if (gapY < image.height()) {
            EXPECT_EQ(image.pixel(paper.toRect().center().x(), gapY), qRgb(0x80, 0x80, 0x80));
        }
        // The header on the paper, between its distance and the text area.
        const QPoint header = FirstDark(
            image, QRect(text.left(), paper.toRect().top(), text.width(), text.top() - paper.toRect().top()),
            false);
        ASSERT_GE(header.y(), 0);
        EXPECT_GE(header.y(), paper.top() + page.HeaderDistance * px - 1);
        // The editor's text begins at the text area's corner, nothing of it left of or above it.
        const QPoint top = FirstDark(image, text.adjusted(-40, -3, 0, 0), false);
        const QPoint left = FirstDark(image, text.adjusted(-40, -3, 0, 0), true);
        EXPECT_NEAR(top.y(), text.top(), 8 * zoom + 2);
        EXPECT_NEAR(left.x(), text.left(), 2);
        EXPECT_GE(top.y(), text.top());
    }
    // Showing pages is no change of the text.
    EXPECT_EQ(rt->Internal()->document()->isModified(), modified);
    EXPECT_EQ(rt->Internal()->document()->isUndoAvailable(), undo);
    rt->SetLayoutMode(wplayNormal);
    EXPECT_EQ(rt->Internal()->verticalScrollBar()->minimum(), 0);
}

} // namespace
