/*
 * Paints small pictograms in code and turns them into icons for tool bar actions. ShowToolGlyphs
 * walks the bar and asks MainToolGlyph for an icon by object name; that looks up a paint function
 * in the table of Glyphs, or makes one that shows a letter, and Draw runs it once per pixel size.
 * The paint functions work in grid units and know nothing of the final size. They share one
 * painter, so each sets the pen and brush it needs and later shapes cover earlier ones.
 */
#include "ToolGlyphs.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Every picture is drawn on a grid of 20 by 20 units.
constexpr int kGrid = 20;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 90, 170);
const QColor kGreen(30, 140, 60);
const QColor kRed(190, 40, 40);
const QColor kYellow(235, 190, 60);
const QColor kOrange(230, 130, 20);
const QColor kGrey(150, 150, 150);

using Painter = std::function<void(QPainter&)>;

// Draws a sheet with its upper right corner folded, the fold being a third of the width. For the
// rectangle (3.5, 1.5, 12, 17) the fold is 4, so the outline is cut from (11.5, 1.5) to (15.5,
// 5.5). The ink pen and paper brush stay set afterwards.
void Page(QPainter& p, QRectF r) {
    const qreal fold = r.width() / 3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Lines(QPainter& p, QRectF r, int count) {
    p.setPen(QPen(kGrey, 1));
    for (int i = 0; i < count; ++i) {
        // The first line lies on the top edge and the last on the bottom edge: top 12, height 4
        // and 3 lines give y 12, 14 and 16. The max keeps a single line from dividing by zero.
        const qreal y = r.top() + i * r.height() / std::max(1, count - 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void Plus(QPainter& p, QPointF c, const QColor& colour) {
    // Flat caps keep each bar exactly 7 units long; other caps would lengthen it by the pen width.
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c - QPointF(3.5, 0), c + QPointF(3.5, 0));
    p.drawLine(c - QPointF(0, 3.5), c + QPointF(0, 3.5));
}

// The size is in grid units although it is set as a pixel size, because the painter is already
// scaled: 10 becomes 20 real pixels in a 40 pixel picture. Fractions are cut off. The bold font
// remains set on the painter.
void Letter(QPainter& p, QRectF r, const QString& text, const QColor& colour, qreal size) {
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(size));
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void Scissors(QPainter& p) {
    p.setPen(QPen(kInk, 1.6));
    // The blades mirror each other about x = 10, the middle of the grid, and so do the two rings
    // below.
    p.drawLine(QPointF(5, 2), QPointF(13, 13));
    p.drawLine(QPointF(15, 2), QPointF(7, 13));
    p.setPen(QPen(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6, 15.5), 2.8, 2.8);
    p.drawEllipse(QPointF(14, 15.5), 2.8, 2.8);
}

void TwoPages(QPainter& p) {
    Page(p, QRectF(2.5, 1.5, 10, 12));
    // Drawn second so that it covers the corner of the page behind; only this front page gets text
    // lines.
    Page(p, QRectF(7.5, 6.5, 10, 12));
    Lines(p, QRectF(9.5, 12, 6, 4), 3);
}

void Clipboard(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 120, 60));
    p.drawRoundedRect(QRectF(3.5, 3.5, 13, 15), 1.5, 1.5);
    p.setBrush(kGrey);
    p.drawRect(QRectF(7.5, 1.5, 5, 3));
    Page(p, QRectF(6.5, 7.5, 9, 10));
}

// The text-stack commands: the clipboard picture with a small stack of sheets.
void Stack(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kOrange);
    // Each sheet lies one unit further left and 2.5 higher than the one before: (12.5, 16.5),
    // (11.5, 14), (10.5, 11.5). It is painted over a finished picture, so it has to be called
    // last.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(12.5 - i, 16.5 - 2.5 * i, 6, 2));
}

// The shape is defined once, pointing left. For the other direction the grid is mirrored, x
// becoming 20 - x, so the tip at (2, 9) lands on (18, 9). Save and restore keep the mirroring away
// from whatever is painted next.
void Arrow(QPainter& p, bool back) {
    p.save();
    if (!back) {
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(6, 8);
    arc.cubicTo(10, 3, 18, 5, 16, 13);
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(2, 9);
    head.lineTo(9, 4);
    head.lineTo(9, 12);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
    p.restore();
}

void House(QPainter& p) {
    QPainterPath roof;
    roof.moveTo(2, 10);
    roof.lineTo(10, 2.5);
    roof.lineTo(18, 10);
    roof.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kRed);
    p.drawPath(roof);
    p.setBrush(kYellow);
    p.drawRect(QRectF(4.5, 10, 11, 8));
    p.setBrush(kBlue);
    p.drawRect(QRectF(8.5, 12.5, 3, 5.5));
}

void Magnifier(QPainter& p) {
    Page(p, QRectF(2.5, 1.5, 11, 15));
    Lines(p, QRectF(4.5, 6, 6, 8), 4);
    p.setPen(QPen(kInk, 1.5));
    // The lens is partly transparent, so the page and its lines show through it.
    p.setBrush(QColor(200, 225, 255, 200));
    p.drawEllipse(QPointF(12, 11), 4, 4);
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 14), QPointF(18.5, 17.5));
}

void Pencil(QPainter& p) {
    Page(p, QRectF(2.5, 1.5, 11, 15));
    Lines(p, QRectF(4.5, 6, 6, 8), 4);
    p.save();
    // The pencil is described upright around its own origin, then moved to (13, 11) and turned 45
    // degrees clockwise. Its point at (0, 6.5) therefore ends up at about (8.4, 15.6), down and to
    // the left on the page.
    p.translate(13, 11);
    p.rotate(45);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-1.8, -7, 3.6, 10));
    QPainterPath tip;
    tip.moveTo(-1.8, 3);
    tip.lineTo(1.8, 3);
    tip.lineTo(0, 6.5);
    tip.closeSubpath();
    p.setBrush(QColor(240, 210, 170));
    p.drawPath(tip);
    p.restore();
}

void Printer(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    // The order makes the paper path: the body hides the lower edge of the sheet going in, and the
    // sheet coming out is painted over the body.
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 12.5, 9, 6));
    Lines(p, QRectF(7, 14.5, 6, 2.5), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(15.5, 9.8), 1, 1);
}

void External(QPainter& p) {
    Page(p, QRectF(2.5, 4.5, 11, 14));
    Lines(p, QRectF(4.5, 9, 6, 7), 4);
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 10), QPointF(17, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath head;
    head.moveTo(18.5, 0.5);
    head.lineTo(18.5, 7);
    head.lineTo(12, 0.5);
    head.closeSubpath();
    p.drawPath(head);
}

void Book(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(140, 30, 30));
    p.drawRoundedRect(QRectF(3.5, 1.5, 13, 17), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(14.5, 2.5, 2, 15));
    p.setPen(QPen(kYellow, 1));
    p.drawRect(QRectF(6.5, 5.5, 6, 3));
}

void Calculator(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(3.5, 1.5, 13, 17), 1.5, 1.5);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(5.5, 3.5, 9, 4));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Only the last key, at the lower right, is orange.
            p.setBrush(row == 2 && col == 2 ? kOrange : kPaper);
            p.drawRect(QRectF(5.5 + col * 3.2, 9 + row * 3, 2.2, 2));
        }
}

void Calendar(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 3.5, 15, 15));
    p.setBrush(kRed);
    p.drawRect(QRectF(2.5, 3.5, 15, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(4 + col * 3.4, 9 + row * 3, 2, 2));
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(6, 1.5), QPointF(6, 5));
    p.drawLine(QPointF(14, 1.5), QPointF(14, 5));
}

void Globe(QPainter& p) {
    p.setPen(QPen(kBlue, 1.2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(10, 10), 8, 8);
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse of the same height serves as two meridians. The parallels 4 units off the
    // centre stop at 6.5 to each side, just inside the circle, whose half width there is about
    // 6.9.
    p.drawEllipse(QPointF(10, 10), 3.5, 8);
    p.drawLine(QPointF(2, 10), QPointF(18, 10));
    p.drawLine(QPointF(3.5, 6), QPointF(16.5, 6));
    p.drawLine(QPointF(3.5, 14), QPointF(16.5, 14));
}

void Sheets(QPainter& p) {
    // Counting down paints the sheet at (7.5, 5.5) first and the one at (2.5, 1.5) last, so the
    // upper left sheet lies on top.
    for (int i = 2; i >= 0; --i) {
        Page(p, QRectF(2.5 + 2.5 * i, 1.5 + 2 * i, 10, 13));
    }
    Lines(p, QRectF(9.5, 10, 5.5, 5), 3);
}

void Toolbox(QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7, 3, 6, 5), 1, 1);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kRed);
    p.drawRect(QRectF(1.5, 7.5, 17, 10));
    p.setBrush(kGrey);
    p.drawRect(QRectF(8.5, 10.5, 3, 3));
}

void Envelope(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 4.5, 17, 12));
    p.drawLine(QPointF(1.5, 4.5), QPointF(10, 11.5));
    p.drawLine(QPointF(18.5, 4.5), QPointF(10, 11.5));
}

void Circle(QPainter& p, const QColor& colour, const QString& text) {
    // The rim is a darker shade of the fill, so one colour argument is enough for the whole disc.
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
    Letter(p, QRectF(0, 0, kGrid, kGrid), text, kPaper, 13);
}

void Refresh(QPainter& p) {
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arcs run from 30 to 180 and from 210 to 360 degrees, and the arrow heads sit at their
    // starting ends, near the two gaps.
    p.drawArc(QRectF(3, 3, 14, 14), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 3, 14, 14), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath a;
    a.moveTo(17.5, 2.5);
    a.lineTo(17.5, 8.5);
    a.lineTo(11.5, 8.5);
    a.closeSubpath();
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(2.5, 17.5);
    b.lineTo(2.5, 11.5);
    b.lineTo(8.5, 11.5);
    b.closeSubpath();
    p.drawPath(b);
}

// The table is built on the first call and kept for the life of the program, so every call returns
// the same map and iterators from separate calls can be compared. Keys are the object names of the
// actions and must match them exactly, including case; a name missing here falls back to a letter.
const std::map<QString, Painter>& Glyphs() {
    static const std::map<QString, Painter> glyphs = {
        {"BNovyOdhad",
         [](QPainter& p) {
             Page(p, QRectF(3.5, 1.5, 12, 17));
             // The plus reaches x = 18, past the right edge of the page at 15.5, so it stands out
             // from the sheet.
             Plus(p, QPointF(14.5, 14.5), kGreen);
         }},
        {"BNovy",
         [](QPainter& p) {
             Page(p, QRectF(3.5, 1.5, 12, 17));
             Letter(p, QRectF(3.5, 5, 12, 12), QStringLiteral("§"), kBlue, 10);
         }},
        {"BOtevrit",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow.darker(115));
             p.drawRect(QRectF(1.5, 4.5, 15, 12));
             QPainterPath front;
             front.moveTo(4.5, 8.5);
             front.lineTo(18.5, 8.5);
             front.lineTo(15.5, 16.5);
             front.lineTo(1.5, 16.5);
             front.closeSubpath();
             // The lighter front is slanted and painted over the darker back, which makes the
             // folder look open.
             p.setBrush(kYellow);
             p.drawPath(front);
         }},
        {"BUlozit",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(5.5, 2.5, 9, 6));
             p.setBrush(kGrey);
             p.drawRect(QRectF(6.5, 11.5, 7, 6));
         }},
        {"BCut", [](QPainter& p) { Scissors(p); }},
        {"BCopy", [](QPainter& p) { TwoPages(p); }},
        {"BPaste", [](QPainter& p) { Clipboard(p); }},
        {"BCutz",
         [](QPainter& p) {
             Scissors(p);
             Stack(p);
         }},
        {"BCopyz",
         [](QPainter& p) {
             TwoPages(p);
             Stack(p);
         }},
        {"BPastez",
         [](QPainter& p) {
             Clipboard(p);
             Stack(p);
         }},
        {"BUndo", [](QPainter& p) { Arrow(p, true); }},
        {"BRedo", [](QPainter& p) { Arrow(p, false); }},
        {"BOcenitObjekt", [](QPainter& p) { House(p); }},
        {"BProhlednout", [](QPainter& p) { Magnifier(p); }},
        {"BUpravit", [](QPainter& p) { Pencil(p); }},
        {"BTisk", [](QPainter& p) { Printer(p); }},
        {"BExterne", [](QPainter& p) { External(p); }},
        {"BZnaleckyDenik", [](QPainter& p) { Book(p); }},
        {"BKalkulacka", [](QPainter& p) { Calculator(p); }},
        {"BKalendar", [](QPainter& p) { Calendar(p); }},
        {"BLexikon", [](QPainter& p) { Globe(p); }},
        {"BZasobnik", [](QPainter& p) { Sheets(p); }},
        {"BEditorVybaveni", [](QPainter& p) { Toolbox(p); }},
        {"BEditorProfilu",
         [](QPainter& p) {
             Page(p, QRectF(3.5, 1.5, 12, 17));
             Letter(p, QRectF(3.5, 5, 12, 12), QStringLiteral("P"), kGreen, 10);
         }},
        {"BEmail", [](QPainter& p) { Envelope(p); }},
        {"BAktualizace", [](QPainter& p) { Refresh(p); }},
        {"BNapoveda", [](QPainter& p) { Circle(p, kBlue, QStringLiteral("?")); }},
        {"BTextVyhlasky",
         [](QPainter& p) {
             Page(p, QRectF(3.5, 1.5, 12, 17));
             Letter(p, QRectF(3.5, 5, 12, 12), QStringLiteral("§"), kRed, 10);
         }},
    };
    return glyphs;
}

// The painter is scaled from grid units to pixels, by 1 for size 20 and by 2 for size 40. Each
// size is painted afresh instead of being stretched from another, which keeps the edges sharp.
QPixmap Draw(const Painter& paint, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    paint(p);
    return pixmap;
}

} // namespace

QIcon MainToolGlyph(const QString& name, const QString& text) {
    const auto found = Glyphs().find(name);
    Painter paint;
    if (found != Glyphs().end()) {
        paint = found->second;
    } else {
        // Spaces around the text are dropped first, so " tisk" gives "T"; an empty text gives an
        // empty frame. A leading '&' would be taken as the letter, so callers strip it beforehand.
        // The letter is captured by value because the function runs after this block has ended.
        QString first = text.trimmed().left(1).toUpper();
        paint = [first](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(230, 235, 245));
            p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
            Letter(p, QRectF(0, 0, kGrid, kGrid), first, kBlue, 12);
        };
    }
    QIcon icon;
    // The 20 pixel picture matches the icon size set in ShowToolGlyphs; the 40 pixel one lets
    // QIcon serve displays with twice the density.
    for (int size : {20, 40})
        icon.addPixmap(Draw(paint, size));
    return icon;
}

void ShowToolGlyphs(QToolBar* bar) {
    if (!bar) return;
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(20, 20));
    for (QAction* a : bar->actions()) {
        // An action that already has an icon is left alone, tool tip included, so a second call
        // changes only actions added since.
        if (a->isSeparator() || !a->icon().isNull()) continue;
        QString text = a->text().trimmed();
        // Removes keyboard mnemonic marks, so "&Tisk" becomes "Tisk" in the tool tip and its first
        // letter can serve as the fallback picture.
        text.remove(QLatin1Char('&'));
        a->setIcon(MainToolGlyph(a->objectName(), text));
        a->setToolTip(text);
    }
}
