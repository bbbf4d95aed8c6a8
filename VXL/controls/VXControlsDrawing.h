#pragma once
// Cells drawn in the look of the control that edits them, at the control's size and place. The
// platform's frame controls are QStyle primitives; the sheet and the grid share these.

#include "VXWinControl.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QPixmap;
class QWidget;

void VXDrawSunkenField(QPainter& p, const QRect& r, const QColor& fill);
void VXDrawCheckBox(QPainter& p, QWidget* w, const QRect& box, bool checked, bool enabled);
void VXDrawPushButton(QPainter& p, QWidget* w, const QRect& r, const QString& text, const QFont& font,
                      bool enabled);
void VXDrawComboArrow(QPainter& p, QWidget* w, const QRect& r);

// w gives the style and the font. Enabled false draws the disabled look where there is one.
// state bit 0: pushed, bit 4: focus rectangle; icon may be null.
void DrawButtonCell(QPainter& p, QWidget* w, int state, const QString& caption, const QRect& area,
                    const QColor& color, bool enabled, const QPixmap* icon);
void DrawCheckBoxCell(QPainter& p, QWidget* w, bool checked, const QString& caption, const QRect& area,
                      const QColor& color, bool enabled);
void DrawRadioButtonCell(QPainter& p, QWidget* w, bool checked, const QString& caption, const QRect& area,
                         const QColor& color, bool enabled);
void DrawEditCell(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area,
                  bool enabled, eAlignment alignment);
void DrawComboBoxCell(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area,
                      bool enabled);
void DrawSelectionCell(QPainter& p, QWidget* w, const QString& text, const QColor& color, const QRect& area,
                       bool enabled);
