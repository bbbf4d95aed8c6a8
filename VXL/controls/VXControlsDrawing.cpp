/*
 * Paints lifeless pictures of edit fields, combo boxes, buttons and check marks into a given
 * rectangle, taking platform parts from the widget's QStyle and drawing sunken edges line by line.
 * Check box and radio cells share GlyphCell, the two drop-down cells share FieldWithArrow, and
 * both helpers write text through StateText. No state is kept between calls. Cell text is measured
 * and drawn with the font already set on the painter, so the caller sets it first; the painter's
 * pen may come back changed.
 */
#include "VXControlsDrawing.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

// The fill goes first because the one-pixel frame lies inside r. The white lines go last and so
// own the bottom-left and top-right corners.
void VXDrawSunkenField(QPainter& p, const QRect& r, const QColor& fill) {
    p.fillRect(r, fill);
    p.setPen(VXColor(0x808080));
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(VXColor(0xFFFFFF));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.right(), r.top());
}

void VXDrawCheckBox(QPainter& p, QWidget* w, const QRect& box, bool checked, bool enabled) {
    QStyleOptionButton o;
    // initFrom also copies the widget's own rectangle and state, so both are overwritten below;
    // otherwise the focus of w would show in the box.
    o.initFrom(w);
    o.rect = box;
    o.state = (checked ? QStyle::State_On : QStyle::State_Off) |
              (enabled ? QStyle::State_Enabled : QStyle::State_None);
    w->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, w);
}

void VXDrawPushButton(QPainter& p, QWidget* w, const QRect& r, const QString& text, const QFont& font,
                      bool enabled) {
    QStyleOptionButton o;
    o.initFrom(w);
    o.rect = r;
    o.text = text;
    o.state = QStyle::State_Raised | (enabled ? QStyle::State_Enabled : QStyle::State_None);
    p.save();
    p.setFont(font);
    w->style()->drawControl(QStyle::CE_PushButton, &o, &p, w);
    p.restore();
}

void VXDrawComboArrow(QPainter& p, QWidget* w, const QRect& r) {
    QStyleOption o;
    o.initFrom(w);
    o.rect = r;
    w->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, &p, w);
}

namespace {

// The two-pixel sunken edge of an edit field.
void SunkenEdge(QPainter& p, const QRect& r) {
    const QColor shades[4] = {VXColor(0x808080), VXColor(0xFFFFFF), VXColor(0x404040), VXColor(0xC0C0C0)};
    for (int i = 0; i < 2; ++i) {
        // Ring 0 is the outer one. A 100 by 20 field at the origin gets rings 0..99 by 0..19 and
        // 1..98 by 1..18, leaving 96 by 16 for the caller's fill.
        const QRect e = r.adjusted(i, i, -i, -i);
        p.setPen(shades[2 * i]);
        p.drawLine(e.left(), e.bottom() - 1, e.left(), e.top());
        p.drawLine(e.left(), e.top(), e.right() - 1, e.top());
        p.setPen(shades[2 * i + 1]);
        p.drawLine(e.left(), e.bottom(), e.right(), e.bottom());
        p.drawLine(e.right(), e.bottom(), e.right(), e.top());
    }
}

// Plain text at (x, y) of its top, or embossed when disabled.
void StateText(QPainter& p, int x, int y, const QString& text, bool enabled) {
    const QFontMetrics fm(p.font());
    if (!enabled) {
        p.setPen(VXColor(0xFFFFFF));
        // The white copy, one pixel right and down, must precede the grey text that lies over it.
        // drawText takes a baseline, hence the added ascent.
        p.drawText(x + 1, y + 1 + fm.ascent(), text);
        p.setPen(VXColor(0x808080));
    } else {
        p.setPen(Qt::black);
    }
    p.drawText(x, y + fm.ascent(), text);
}

void FieldWithArrow(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area) {
    SunkenEdge(p, area);
    p.fillRect(area.adjusted(2, 2, -2, -2), color);
    const QFontMetrics fm(p.font());
    StateText(p, area.left() + 4, area.top() + (area.height() - fm.height()) / 2, text, true);
    // The down-arrow button of the platform's combo box: 16 wide, inside the edge.
    const int bw = 16;
    // right() is the last pixel inside, so + 1 gives the outer bound and - 2 spares the edge: a
    // field 100 wide at 0 gets its button at 82..97. Drawn after the text, it covers what reaches
    // under it.
    const QRect b(area.right() + 1 - 2 - bw, area.top() + 2, bw, area.height() - 4);
    QStyleOptionButton o;
    o.initFrom(w);
    o.rect = b;
    o.state = QStyle::State_Raised | QStyle::State_Enabled;
    w->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &o, &p, w);
    VXDrawComboArrow(p, w, b.adjusted(3, 3, -3, -3));
}

void GlyphCell(QPainter& p, QWidget* w, bool radio, bool checked, const QString& caption, const QRect& area,
               const QColor& color, bool enabled) {
    const int s = radio ? 14 : 15;
    p.fillRect(area, color);
    const QRect glyph(area.left(), area.top() + 2, s, s - 2);
    if (radio) {
        QStyleOptionButton o;
        o.initFrom(w);
        o.rect = glyph;
        o.state = (checked ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled;
        w->style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &o, &p, w);
    } else {
        // Both glyphs are drawn in their enabled look; enabled affects the caption alone.
        VXDrawCheckBox(p, w, glyph, checked, true);
    }
    const QFontMetrics fm(p.font());
    StateText(p, area.left() + s + 4, area.top() + (area.height() - fm.height()) / 2, caption, enabled);
}

} // namespace

void DrawButtonCell(QPainter& p, QWidget* w, int state, const QString& caption, const QRect& area,
                    const QColor& color, bool enabled, const QPixmap* icon) {
    QStyleOptionButton o;
    o.initFrom(w);
    o.rect = area;
    o.state = ((state & 1) ? QStyle::State_Sunken : QStyle::State_Raised) | QStyle::State_Enabled;
    w->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &o, &p, w);
    QRect inner = area.adjusted(2, 2, -2, -2);
    // The colour replaces the bevel's face but spares its two-pixel border, so it must follow the
    // bevel and precede the focus frame, which it would otherwise erase.
    p.fillRect(inner, color);
    if (state & 0x10) {
        inner.adjust(2, 2, -2, -2);
        QStyleOptionFocusRect f;
        f.initFrom(w);
        f.rect = inner;
        w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, w);
    }
    const QFontMetrics fm(p.font());
    const int cw = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
    const int ch = caption.isEmpty() ? 0 : fm.height();
    int shift = 0;
    if (icon && !icon->isNull()) {
        // An icon pushes the caption right by half the cell height. In a 100 by 24 cell with a 40
        // by 14 caption and a 16 by 16 icon, the icon lands at x = 22, y = max(2, 5 - 16) = 2, and
        // the caption at x = 30 + 12 = 42, y = 5.
        shift = area.height() / 2;
        const int x = std::max(2, (area.width() - cw - icon->width()) / 2);
        const int y = std::max(2, (area.height() - ch) / 2 - icon->height());
        if (enabled) {
            p.drawPixmap(area.left() + x, area.top() + y, *icon);
        } else {
            QStyleOption so;
            so.initFrom(w);
            p.drawPixmap(area.left() + x, area.top() + y,
                         w->style()->generatedIconPixmap(QIcon::Disabled, *icon, &so));
        }
    }
    if (!caption.isEmpty())
        StateText(p, area.left() + (area.width() - cw) / 2 + shift, area.top() + (area.height() - ch) / 2,
                  caption, enabled);
}

void DrawCheckBoxCell(QPainter& p, QWidget* w, bool checked, const QString& caption, const QRect& area,
                      const QColor& color, bool enabled) {
    GlyphCell(p, w, false, checked, caption, area, color, enabled);
}

void DrawRadioButtonCell(QPainter& p, QWidget* w, bool checked, const QString& caption, const QRect& area,
                         const QColor& color, bool enabled) {
    GlyphCell(p, w, true, checked, caption, area, color, enabled);
}

void DrawEditCell(QPainter& p, QWidget*, const QString& text, const QColor& color, const QRect& area, bool,
                  eAlignment alignment) {
    SunkenEdge(p, area);
    p.fillRect(area.adjusted(2, 2, -2, -2), color);
    const QFontMetrics fm(p.font());
    int pad = 3;
    // Right alignment is done as a left offset: width 100 and text 30 give 66, so the text ends
    // two pixels before the edge. A text too wide falls back to 3, which shows its beginning and
    // lets r cut off the rest.
    if (alignment == almRight) pad = std::max(3, area.width() - fm.horizontalAdvance(text) - 4);
    QRect r = area;
    r.setLeft(r.left() + pad);
    r.setRight(r.right() - 2);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void DrawComboBoxCell(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area,
                      bool) {
    FieldWithArrow(p, w, text, color, area);
}

void DrawSelectionCell(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area,
                       bool) {
    FieldWithArrow(p, w, text, color, area);
}
