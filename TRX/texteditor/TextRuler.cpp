/*
 * Draws a centimetre scale along a page and turns mouse drags on it into new page margins.
 * Painting and hit testing share one geometry: PaperStart gives the paper's edge in ruler pixels,
 * PixelsPerTwip the scale, and Length and MarginsOf the twips from the attached editor's page
 * layout. Scrolling and caret moves in that editor repaint the ruler. A drag runs from press
 * through move, which writes the margin straight into the document's page, to release, which makes
 * the editor lay its text out again.
 */
#include "TextRuler.h"

#include "RichFormat.h"
#include "RichPagePainter.h"
#include "VXRichText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

namespace {
constexpr double kTwipsPerCm = 566.929;
constexpr int32_t kMinTextTwips = 567; // at least a centimetre of text between the margins
} // namespace

TWPRuler::TWPRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    if (orientation_ == Qt::Horizontal)
        setFixedHeight(22);
    else
        setFixedWidth(20);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // change shape over a margin before the drag starts.
    setMouseTracking(true);
}

void TWPRuler::Attach(TVXRichText* editor) {
    // The old connections go first, or the previous editor would keep repainting this ruler. On
    // the first call both are empty and the disconnect does nothing.
    QObject::disconnect(scroll_);
    QObject::disconnect(caret_);
    editor_ = editor;
    if (editor) {
        QTextEdit* inner = editor->Internal();
        QScrollBar* bar =
            orientation_ == Qt::Horizontal ? inner->horizontalScrollBar() : inner->verticalScrollBar();
        scroll_ = connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
        caret_ = connect(inner, &QTextEdit::cursorPositionChanged, this, [this] { update(); });
    }
    update();
}

// Zooming() is a percentage, so 150 makes the scale one and a half times that of 100.
double TWPRuler::PixelsPerTwip() const {
    const double zoom = editor_ ? editor_->Zooming() / 100.0 : 1.0;
    return RichFormat::TwipsToPixels(1440) / 1440.0 * zoom;
}

// Twips along this ruler. Turning the page swaps the sides: the horizontal ruler measures
// PaperWidth in portrait and PaperHeight in landscape, the vertical one the reverse.
int32_t TWPRuler::Length() const {
    if (!editor_) return 16838;
    const TRichPageLayout& p = editor_->Editor().Document().Page;
    const bool across = orientation_ == Qt::Horizontal;
    return across != p.Landscape ? p.PaperWidth : p.PaperHeight;
}

void TWPRuler::MarginsOf(int32_t& start, int32_t& end) const {
    start = end = 0;
    if (!editor_) return;
    const TRichPageLayout& p = editor_->Editor().Document().Page;
    if (orientation_ == Qt::Horizontal) {
        start = p.MarginLeft;
        end = p.MarginRight;
    } else {
        start = p.MarginTop;
        end = p.MarginBottom;
    }
}

// Where the paper begins in ruler pixels, negative once it is scrolled past the start. Viewport
// and ruler are both mapped to the ruler's parent, which therefore has to be an ancestor of the
// editor too. With an origin of 20, a scroll value of 50, the viewport at 22 and the ruler at 0,
// the result is -8.
double TWPRuler::PaperStart() const {
    if (!editor_) return 0;
    QTextEdit* inner = editor_->Internal();
    const QPointF origin = RichPageOrigin(editor_->Editor().Document().Page, editor_->Zooming() / 100.0);
    const QPoint view = inner->viewport()->mapTo(parentWidget() ? parentWidget() : this, QPoint(0, 0));
    const QPoint self = mapTo(parentWidget() ? parentWidget() : this, QPoint(0, 0));
    if (orientation_ == Qt::Horizontal)
        return origin.x() - inner->horizontalScrollBar()->value() + view.x() - self.x();
    return origin.y() - inner->verticalScrollBar()->value() + view.y() - self.y();
}

void TWPRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool across = orientation_ == Qt::Horizontal;
    p.fillRect(rect(), palette().color(QPalette::Window));
    const double scale = PixelsPerTwip();
    const double paper = PaperStart();
    const int32_t length = Length();
    int32_t before = 0, after = 0;
    MarginsOf(before, after);
    const int thick = across ? height() : width();
    const int inset = across ? 5 : 6;
    const auto band = [&](double from, double to, const QColor& c) {
        const QRectF r = across ? QRectF(from, inset, to - from, thick - 2 * inset)
                                : QRectF(inset, from, thick - 2 * inset, to - from);
        p.fillRect(r, c);
    };
    band(paper, paper + length * scale, QColor(0xA0, 0xA0, 0xA0));
    band(paper + before * scale, paper + (length - after) * scale, Qt::white);
    // Numbers count centimetres from the first margin, both ways.
    p.setPen(Qt::black);
    const double zero = paper + before * scale;
    const double cm = kTwipsPerCm * scale;
    // The loop counts half centimetres from the first margin. If that margin lies 80 pixels into
    // the paper and a centimetre takes 40, first is -5; that step falls at -20 before the paper
    // and is skipped, and step -4 sits on the edge with the label 2.
    const int first = static_cast<int>(std::floor((paper - zero) / cm * 2)) - 1;
    const int last = static_cast<int>(std::ceil((paper + length * scale - zero) / cm * 2)) + 1;
    for (int half = first; half <= last; ++half) {
        const double at = zero + half * cm / 2;
        if (at < paper || at > paper + length * scale) continue;
        // Compared with 0 and not with 1, because an odd negative step gives -1.
        if (half % 2 != 0) {
            if (across)
                p.drawLine(QPointF(at, thick / 2.0 - 1), QPointF(at, thick / 2.0 + 1));
            else
                p.drawLine(QPointF(thick / 2.0 - 1, at), QPointF(thick / 2.0 + 1, at));
            continue;
        }
        // Zero gets no number, as the margin line is drawn there.
        if (half == 0) continue;
        const QString n = QString::number(std::abs(half / 2));
        const QRectF box = across ? QRectF(at - 10, 0, 20, thick) : QRectF(0, at - 8, thick, 16);
        p.drawText(box, Qt::AlignCenter, n);
    }
    // The margin lines.
    p.setPen(QColor(0x40, 0x40, 0x40));
    for (double at : {zero, paper + (length - after) * scale}) {
        if (across)
            p.drawLine(QPointF(at, inset), QPointF(at, thick - inset));
        else
            p.drawLine(QPointF(inset, at), QPointF(thick - inset, at));
    }
    if (!across || !editor_) return;
    // The tab selector at the ruler's start, then the paragraph's indent and tab stops.
    p.setPen(Qt::black);
    p.fillRect(QRect(1, 4, 13, 13), Qt::white);
    p.drawRect(QRect(1, 4, 13, 13));
    p.drawLine(6, 7, 6, 13);
    p.drawLine(6, 13, 11, 13);
    const QTextBlockFormat f = editor_->Internal()->textCursor().blockFormat();
    const double px = scale * 15; // the format's lengths are pixels of 15 twips
    // textIndent is relative to leftMargin, so a negative one puts the upper marker, for the first
    // line, to the left of the lower marker, for the rest of the paragraph.
    const double indent = zero + (f.leftMargin() + f.textIndent()) * px;
    const double left = zero + f.leftMargin() * px;
    const int markerHalf = 4; // marker width 8
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawPolygon(
        QPolygonF({QPointF(indent - markerHalf, 1), QPointF(indent + markerHalf, 1), QPointF(indent, 6)}));
    p.drawPolygon(QPolygonF({QPointF(left - markerHalf, thick - 1), QPointF(left + markerHalf, thick - 1),
                             QPointF(left, thick - 6)}));
    p.setPen(QPen(Qt::black, 2));
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        const double at = zero + tab.position * px;
        p.drawLine(QPointF(at, thick - 9), QPointF(at, thick - 4));
        p.drawLine(QPointF(at, thick - 4), QPointF(at + 4, thick - 4));
    }
}

// A margin can be grabbed within 3 pixels on either side. The start margin is tested first and
// wins when both are in reach. With MarginsDraggable off nothing is ever hit, so no drag can
// begin.
TWPRuler::TDrag TWPRuler::HitMargin(double at) const {
    if (!editor_ || !MarginsDraggable) return dragNone;
    int32_t before = 0, after = 0;
    MarginsOf(before, after);
    const double scale = PixelsPerTwip();
    const double paper = PaperStart();
    if (std::abs(at - (paper + before * scale)) <= 3) return dragStart;
    if (std::abs(at - (paper + (Length() - after) * scale)) <= 3) return dragEnd;
    return dragNone;
}

void TWPRuler::mousePressEvent(QMouseEvent* e) {
    const double at = orientation_ == Qt::Horizontal ? e->position().x() : e->position().y();
    drag_ = e->button() == Qt::LeftButton ? HitMargin(at) : dragNone;
    if (drag_ == dragNone) QWidget::mousePressEvent(e);
}

void TWPRuler::mouseMoveEvent(QMouseEvent* e) {
    const double at = orientation_ == Qt::Horizontal ? e->position().x() : e->position().y();
    // A running drag keeps its margin and its cursor even when the mouse leaves the 3 pixel zone.
    const TDrag over = drag_ != dragNone ? drag_ : HitMargin(at);
    setCursor(over == dragNone                 ? Qt::ArrowCursor
              : orientation_ == Qt::Horizontal ? Qt::SizeHorCursor
                                               : Qt::SizeVerCursor);
    if (drag_ == dragNone || !editor_) return;
    TRichPageLayout& page = editor_->Editor().Document().Page;
    const int32_t length = Length();
    const auto twips = static_cast<int32_t>(std::lround((at - PaperStart()) / PixelsPerTwip()));
    int32_t& start = orientation_ == Qt::Horizontal ? page.MarginLeft : page.MarginTop;
    int32_t& end = orientation_ == Qt::Horizontal ? page.MarginRight : page.MarginBottom;
    // The moved margin stops where kMinTextTwips of text would remain: on a length of 12000 with
    // an end margin of 1000, start goes up to 10433. The inner max keeps the upper bound from
    // falling below 0 when the other margin nearly fills the page, since std::clamp needs ordered
    // bounds.
    if (drag_ == dragStart)
        start = std::clamp(twips, 0, std::max(0, length - end - kMinTextTwips));
    else
        end = std::clamp(length - twips, 0, std::max(0, length - start - kMinTextTwips));
    update();
}

void TWPRuler::mouseReleaseEvent(QMouseEvent* e) {
    if (drag_ == dragNone) return QWidget::mouseReleaseEvent(e);
    drag_ = dragNone;
    // The editor lays its text out anew at the new margins.
    if (editor_) editor_->SetLayoutMode(editor_->LayoutMode());
    if (editor_) editor_->Internal()->viewport()->update();
    update();
}
