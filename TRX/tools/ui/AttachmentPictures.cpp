/*
 * Draws the small pictures of the attachment windows with QPainter, without image files. Each
 * function paints a fresh pixmap and returns it, so they share only the constant colours and can
 * be called in any order once the Qt application exists. The page miniatures take their cells from
 * FotoLayout, the table that also builds the real photo sheets, and so follow any change made
 * there.
 */
#include "AttachmentPictures.h"

#include "AttachmentSheets.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(50, 50, 60);
const QColor kPaper(255, 255, 255);
const QColor kPhoto(120, 170, 220);
const QColor kLand(90, 150, 80);

QPixmap Blank(int size) {
    // A new QPixmap has undefined content, so it must be filled before anything is drawn.
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

// A photograph: sky, a hill and a sun, inside r.
void DrawPhoto(QPainter& p, const QRectF& r) {
    p.fillRect(r, kPhoto);
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    // The points are fractions of the rectangle, so the hill fits any size: in one 14 high its
    // left edge starts 9.1 below the top.
    hill.lineTo(r.left(), r.top() + r.height() * 0.65);
    hill.quadTo(r.center().x(), r.top() + r.height() * 0.3, r.right(), r.top() + r.height() * 0.7);
    hill.lineTo(r.right(), r.bottom());
    p.fillPath(hill, kLand);
    p.setPen(QPen(kInk, 1));
    // The frame is drawn last and without a brush, which would otherwise paint over the picture.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace

QPixmap SourceDocumentPicture() {
    QPixmap pm = Blank(16);
    QPainter p(&pm);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(3, 1, 10, 13);
    for (int y = 4; y <= 11; y += 2)
        p.drawLine(5, y, 11, y);
    return pm;
}

QPixmap AttachmentPicture() {
    QPixmap pm = Blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 90, 190), 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.moveTo(10, 5);
    clip.lineTo(10, 12);
    // Negative angles run clockwise: this arc goes from (10, 12) round the bottom to (6, 12), the
    // next one from (6, 3) over the top to (12, 3).
    clip.arcTo(6, 10, 4, 4, 0, -180);
    clip.lineTo(6, 3);
    clip.arcTo(6, 1, 6, 4, 180, -180);
    clip.lineTo(12, 11);
    p.drawPath(clip);
    return pm;
}

QPixmap LayoutPicture(uint8_t kind) {
    QPixmap pm(52, 52);
    pm.fill(QColor(236, 236, 236));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(10, 3, 32, 46);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(page);
    // Kind 4 has no places in FotoLayout, so it must be handled before the lookup, which would
    // leave the page empty.
    if (kind == 4) {
        // Several pictures at once: a fan of photographs.
        for (int i = 0; i < 3; ++i)
            DrawPhoto(p, QRectF(13 + i * 4, 8 + i * 9, 18, 14));
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(36, 36, 46, 36);
        p.drawLine(41, 31, 41, 41);
        return pm;
    }
    // FotoLayout gives kind 30 the same single place as kind 1; without this branch it would show
    // a photograph instead of lines of text.
    if (kind == 30) {
        p.setPen(QColor(120, 120, 120));
        for (int y = 8; y < 45; y += 4)
            p.drawLine(14, y, y % 12 == 0 ? 30 : 38, y);
        return pm;
    }
    const std::vector<TFotoPlace>& places = FotoLayout(kind);
    if (places.empty()) return pm;
    int rows = 0;
    for (const TFotoPlace& pl : places)
        rows = std::max(rows, pl.Row + 1);
    // Two pixels stay free on each side. Four rows give (46 - 4) / 4 = 10.5 per cell, and the
    // return above rules out a division by zero.
    const double cellH = (page.height() - 4) / rows;
    // The page always counts as two columns of 14; a picture alone in its row spans both.
    const double cellW = (page.width() - 4) / 2;
    for (const TFotoPlace& pl : places) {
        const QRectF cell(page.left() + 2 + pl.Column * cellW, page.top() + 2 + pl.Row * cellH,
                          cellW * pl.ColumnSpan, cellH);
        DrawPhoto(p, cell.adjusted(1, 1, -1, -1));
    }
    return pm;
}

QPixmap DocumentButtonPicture(char which) {
    QPixmap pm = Blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setBold(true);
    // Three letters have to fit where the other marks have one.
    f.setPixelSize(which == 'P' ? 7 : 11);
    p.setFont(f);
    switch (which) {
    case 'W':
        p.fillRect(QRect(1, 1, 14, 14), QColor(40, 80, 170));
        p.setPen(Qt::white);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, "W");
        break;
    case 'X':
        p.fillRect(QRect(1, 1, 14, 14), QColor(30, 120, 60));
        p.setPen(Qt::white);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, "X");
        break;
    case 'P':
        p.fillRect(QRect(1, 1, 14, 14), QColor(190, 30, 30));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, "PDF");
        break;
    default:
        p.setPen(QPen(QColor(190, 30, 30), 2.2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    }
    return pm;
}
