/*
 * Draws a button filled with its current colour and, when editable, opens a colour dialog on
 * click. A click preloads the shared dialog with the current colour; on confirmation the new one
 * goes through SetPickedColor, which also updates the bound data item, and then OnColorChanged is
 * called. The dialog's life follows a count of living pickers kept at file level, without locking,
 * so pickers belong on the GUI thread.
 */
#include "VXColorPick.h"

#include "VXDataObject.h"
#include "VXString.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

std::function<bool(QColorDialog*)> TVXColorPick::ExecHook;

namespace {

QColorDialog* dialog = nullptr;
int livePickers = 0;

// The picture of an editable picker: a small pipette over a palette.
QIcon PicselButton() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dots[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dots[i]);
        p.drawEllipse(QRectF(1 + (i % 2) * 6, 7 + (i / 2) * 4.5, 4.5, 4.5));
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(9, 9), QPointF(14, 2));
    return QIcon(pm);
}

} // namespace

TVXColorPick::TVXColorPick(QWidget* parent, TVXComponent* owner) : TVXButton(parent, owner) {
    // The base's click handler is replaced: the dialog comes before OnClick.
    QObject::disconnect(this, &QAbstractButton::clicked, this, nullptr);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
    // The first picker creates the dialog. It has no parent, so the last picker's destructor must
    // delete it.
    if (livePickers++ == 0) {
        dialog = new QColorDialog;
        dialog->setWindowTitle(QStringLiteral(" "));
    }
    icon_ = PicselButton();
}

TVXColorPick::~TVXColorPick() {
    if (--livePickers == 0) {
        delete dialog;
        dialog = nullptr;
    }
}

QColorDialog* TVXColorPick::SharedDialog() {
    return dialog;
}

QColor TVXColorPick::ToQColor(uint32_t c) {
    // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t TVXColorPick::FromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// Does not call OnColorChanged, so setting a colour from code is not reported as the user's
// choice.
void TVXColorPick::SetPickedColor(uint32_t color) {
    if (!Reference.isEmpty())
        if (TVXDataObject* data = DataObject()) data->GetDword(VXFromQString(Reference).c_str()) = color;
    PickedColor = color;
    SetUserColor(color);
    update();
}

void TVXColorPick::SetEditable(bool editable) {
    Editable = editable;
    update();
}

void TVXColorPick::GetData() {
    if (Reference.isEmpty()) return;
    TVXDataObject* data = DataObject();
    if (!data) return;
    // Going through SetPickedColor writes the same value back to the item, then refreshes the
    // button.
    SetPickedColor(data->GetDword(VXFromQString(Reference).c_str()));
}

void TVXColorPick::Click() {
    if (Editable && dialog) {
        dialog->setCurrentColor(ToQColor(PickedColor));
        const bool ok = ExecHook ? ExecHook(dialog) : dialog->exec() == QDialog::Accepted;
        if (ok) {
            SetPickedColor(FromQColor(dialog->currentColor()));
            if (OnColorChanged) OnColorChanged(this);
        }
    }
    // The button's own click follows even when the dialog was cancelled.
    TVXButton::Click();
}

void TVXColorPick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qDrawWinButton(&p, rect(), palette(), isDown());
    QRect inner = rect().adjusted(2, 2, -2, -2);
    if (Editable) {
        // The pipette takes a square as high as the inner area. On a 70 by 24 button it covers x =
        // 48 to 67, leaving 2 to 47 for the colour.
        const int side = height() - 4;
        const QRect square(inner.right() - side + 1, inner.top(), side, side);
        icon_.paint(&p, square);
        inner.setRight(square.left() - 1);
    }
    p.fillRect(inner, ToQColor(PickedColor));
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}
