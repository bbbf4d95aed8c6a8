/*
 * Shows a text, either set directly or read from the data item that Reference names, and paints it
 * with its own alignment and colours. GetData turns the item into text by its stored type and
 * hands it to SetText, which fits the width if AutoWidth is on and asks for a repaint. In Simple
 * mode the painting is left to QLabel.
 */
#include "VXLabel.h"

#include "VXRounding.h"
#include "VXConfig.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXFocusWalk.h"
#include "VXString.h"

#include <QPainter>

#include <cmath>

TVXLabel::TVXLabel(QWidget* parent, TVXComponent* owner) : QLabel(parent), TVXWinControl(this, owner) {
    // The focus walk never stops at a label.
    setFocusPolicy(Qt::NoFocus);
    NavMarks = 0;
    Tag = TAG_VX_LABEL;
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    setText(objectName());
    // The height is 20 pixels at 96 dpi and grows with the screen's resolution: 25 at 120 dpi.
    resize(120, static_cast<int>(std::lround(20.0 * logicalDpiY() / 96.0)));
}

TVXLabel::~TVXLabel() = default;

void TVXLabel::GetData() {
    TVXDataObject* data = GetDataObject(Owner());
    // A label without a reference or a data object keeps its present text.
    if (Reference.isEmpty() || !data) return;
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    QString text;
    switch (data->TestData(p)) {
    case dtString:
        text = VXToQString(data->GetString(p));
        break;
    case dtByte:
        text = QString::number(data->GetByte(p));
        break;
    case dtWord:
        text = QString::number(data->GetWord(p));
        break;
    case dtDword:
        text = QString::number(data->GetDword(p));
        break;
    case dtDouble: {
        const double x = data->GetDouble(p);
        // A value not given shows as an empty text.
        if (!std::isnan(x)) {
            TVXString s;
            s.PrintF("%.2f", RoundToDecimals(x, RefDoubleDecPlaces));
            text = VXToQString(s);
        }
        break;
    }
    default:
        // Items of other types also leave the text as it was, unlike a double that isn't given,
        // which empties it.
        return;
    }
    SetText(text);
}

void TVXLabel::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXLabel*>(pattern);
    if (!p) return;
    SetText(p->text());
    SetTransparent(p->Transparent);
    enabled_ = p->enabled_;
    Simple = p->Simple;
}

// Use this instead of QLabel's setText, which would change the text without fitting the width.
void TVXLabel::SetText(const QString& value) {
    setText(value);
    if (AutoWidth) UpdateAutoWidth();
    update();
}

void TVXLabel::SetEnabled(bool value) {
    enabled_ = value;
    setEnabled(value);
    update();
}

void TVXLabel::SetTransparent(bool value) {
    Transparent = value;
    update();
}

void TVXLabel::UpdateAutoWidth() {
    // The 6 pixels are the inset of 3 that DrawLabel leaves on the left and the same again on the
    // right.
    const int w = fontMetrics().horizontalAdvance(text()) + 6;
    // DrawLabel calls this during painting. Leaving when the width already fits ends the cycle of
    // resize and repaint and keeps OnAutoWidth from firing at every paint.
    if (w == width()) return;
    resize(w, height());
    if (OnAutoWidth) OnAutoWidth(this, static_cast<uint32_t>(w));
}

QColor TVXLabel::TextColor() const {
    // The active colour group is named explicitly, so the text looks the same when its window
    // isn't the active one.
    return enabled_ ? palette().color(QPalette::Active, QPalette::WindowText)
                    : VXColor(GetSystemColor(COLOR_GRAYTEXT));
}

void TVXLabel::DrawLabel(QPainter& painter, const QRect& rect) {
    if (AutoWidth) UpdateAutoWidth();
    painter.setPen(TextColor());
    painter.setFont(font());
    // Opaque mode fills only the background behind the text itself, not the whole label.
    painter.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter.setBackground(palette().brush(QPalette::Window));
    int flags = Qt::TextSingleLine;
    switch (Alignment) {
    case almCenter:
        flags |= Qt::AlignHCenter | Qt::AlignVCenter;
        break;
    case almRight:
        flags |= Qt::AlignRight | Qt::AlignTop;
        break;
    case almTop:
        flags |= Qt::AlignHCenter | Qt::AlignTop;
        break;
    case almBottom:
        flags |= Qt::AlignHCenter | Qt::AlignBottom;
        break;
    default:
        flags |= Qt::AlignLeft | Qt::AlignTop;
        break;
    }
    // Only the left and top edges are moved in, so a label of 120 x 20 aligns its text within 117
    // x 17 pixels starting at (3, 3).
    painter.drawText(rect.adjusted(3, 3, 0, 0), flags, text());
}

bool TVXLabel::event(QEvent* e) {
    // The shared control handling sees each event first; one it reports as handled doesn't reach
    // QLabel.
    if (ControlEvent(e)) return true;
    return QLabel::event(e);
}

void TVXLabel::paintEvent(QPaintEvent* e) {
    if (Simple) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    DrawLabel(painter, rect());
}
