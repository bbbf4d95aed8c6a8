/*
 * Turns a mouse press on either half of the widget into one step of the associated edit. Press
 * stores the half in pressed_, which both the painting and Klik read, so it must be set before
 * Klik runs. Klik hands the step to OnUpDown if that is set; otherwise it computes the new value,
 * stores it in the bound item or the edit's text, and then notifies the edit's handler and the
 * global one. The release only clears the half and repaints.
 */
#include "VXUpDown.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TVXUpDown::TVXUpDown(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXWinControl(this, owner) {
    resize(13, 20);
    setFocusPolicy(Qt::NoFocus);
}

bool TVXUpDown::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QWidget::event(e);
}

void TVXUpDown::SetAssociate(QWidget* control) {
    const int32_t tag = VXTag(control);
    // Another kind of control is ignored and the earlier associate stays.
    if (!control || (tag != TAG_VX_INTEDIT && tag != TAG_VX_DOUBLEEDIT)) return;
    Associate = control;
    const QRect g = control->geometry();
    // The geometry is taken in the coordinates of the edit's parent, so the two line up only under
    // the same parent. The width is two thirds of the height: an edit 21 high gives 14.
    setGeometry(g.x() + g.width(), g.y(), g.height() * 2 / 3, g.height());
}

void TVXUpDown::Press(int y) {
    // At a height of 20, y from 0 to 9 is the upper half and from 10 on the lower.
    pressed_ = y < height() / 2 ? 1 : 2;
    update();
    Klik();
}

void TVXUpDown::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Press(e->position().toPoint().y());
}

// Qt delivers the second press of a quick pair as a double click, so without this handler fast
// clicking would lose every other step.
void TVXUpDown::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Press(e->position().toPoint().y());
}

void TVXUpDown::mouseReleaseEvent(QMouseEvent*) {
    if (pressed_ == 0) return;
    pressed_ = 0;
    update();
}

void TVXUpDown::Klik() {
    if (OnUpDown) {
        OnUpDown(this, pressed_);
        return;
    }
    const bool down = pressed_ == 2;
    if (auto* edit = dynamic_cast<TVXIntEdit*>(Associate.data())) {
        int64_t step = 1;
        // NaN or a Step below 0.5 in size, the default 0 included, leaves the step at 1. The clamp
        // keeps the conversion to an integer in range; a fraction is cut off, so 2.7 steps by 2.
        if (!std::isnan(Step) && std::fabs(Step) >= 0.5)
            step = static_cast<int64_t>(std::clamp(Step, -4.0e9, 4.0e9));
        if (down) step = -step;
        const TVXIntTypeRange range = VXIntTypeRange(edit->IntType);
        auto clamp = [&](int64_t v) {
            v = std::clamp(v, range.Low, range.High);
            // The edit's own limits count only when the minimum is below the maximum; equal values
            // mean no limit.
            if (edit->MinValue < edit->MaxValue) v = std::clamp<int64_t>(v, edit->MinValue, edit->MaxValue);
            return v;
        };
        TVXDataObject* data = edit->DataObject();
        const TVXString path = VXFromQString(edit->Reference);
        int64_t v = 0;
        if (data && !edit->Reference.isEmpty()) {
            v = clamp(VXReadIntItem(data, path.c_str(), edit->IntType) + step);
            VXWriteIntItem(data, path.c_str(), edit->IntType, v);
        } else {
            bool ok = false;
            v = QLocale().toLongLong(edit->text(), &ok);
            // Text that is not a whole number in the user's locale counts as 0, so the first press
            // up gives 1 with the default step.
            if (!ok) v = 0;
            v = clamp(v + step);
            edit->setText(edit->FormatValue(v));
        }
        if (edit->OnChangeData)
            edit->OnChangeData(edit, static_cast<int32_t>(static_cast<uint32_t>(v)), false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(edit);
        edit->GetData();
        return;
    }
    if (auto* edit = dynamic_cast<TVXDoubleEdit*>(Associate.data())) {
        // The threshold is lower than for integers, so a step of 0.25 works here: pressing down
        // from 1 gives 0.75.
        double step = std::isnan(Step) || std::fabs(Step) < 0.005 ? 1.0 : Step;
        if (down) step = -step;
        auto clamp = [&](double v) {
            // Brings an overflow to infinity back to a finite number before the edit's limits
            // apply.
            v = std::clamp(v, -1.79e308, 1.79e308);
            if (edit->MinValue < edit->MaxValue) v = std::clamp(v, edit->MinValue, edit->MaxValue);
            return v;
        };
        TVXDataObject* data = edit->DataObject();
        const TVXString path = VXFromQString(edit->Reference);
        double v = 0;
        if (data && !edit->Reference.isEmpty()) {
            // A value not given steps from 0.
            double stored = data->GetDouble(path.c_str());
            if (std::isnan(stored)) stored = 0;
            v = clamp(stored + step);
            data->SetDouble(path.c_str(), v);
        } else {
            bool ok = false;
            v = QLocale().toDouble(edit->text(), &ok);
            if (!ok) v = 0;
            v = clamp(v + step);
            edit->setText(edit->FormatValue(v));
        }
        if (edit->OnChangeData) edit->OnChangeData(edit, v, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(edit);
        edit->GetData();
    }
}

namespace {

// A canvas line: from a up to, not including, b (horizontal or vertical).
void Line(QPainter& p, QPoint a, QPoint b) {
    if (a == b) return;
    // QPainter's drawLine paints its end point too, so b is moved back by one pixel along the
    // line: from (0,0) to (5,0) paints x 0 to 4.
    const QPoint d((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    p.drawLine(a, b - d);
}

// The second line paints the corner b, which the first leaves out; the end e stays unpainted.
void Poly(QPainter& p, const QColor& c, QPoint a, QPoint b, QPoint e) {
    p.setPen(c);
    Line(p, a, b);
    Line(p, b, e);
}

} // namespace

void TVXUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // W and H are the last column and row, and M is the last row of the upper button. A size of 13
    // by 20 gives W 12, H 19, M 9.
    const int W = width() - 1, H = height() - 1, M = H / 2;
    const QColor black(Qt::black), gray(0x80, 0x80, 0x80), white(Qt::white);
    auto arrow = [&](int firstY, int lastY, int dir, int startOffset, int endOffset) {
        p.setPen(black);
        int i = 1;
        // Each row is one pixel shorter at both ends, from the base to the tip. At 13 by 20 the
        // raised upper arrow covers x 2 to 8 in row 6, 3 to 7 in row 5, 4 to 6 in row 4 and x 5 in
        // row 3, then the ends cross and the loop stops.
        for (int y = firstY; dir < 0 ? y >= lastY : y <= lastY; y += dir, ++i) {
            const int x0 = i + startOffset, x1 = W - endOffset - i;
            if (x1 <= x0) break;
            Line(p, QPoint(x0, y), QPoint(x1, y));
            if (x1 == i + 1) break;
        }
    };
    // Pressed, the dark edges lie at the top and left and the white ones at the bottom and right,
    // and the offsets move the arrow one pixel to the right. Raised, the edges are the other way
    // round.
    if (pressed_ == 1) {
        Poly(p, black, {W, 0}, {0, 0}, {0, M});
        Poly(p, gray, {1, M}, {1, 1}, {W, 1});
        Poly(p, white, {W, 2}, {W, M}, {2, M});
        arrow(M - 3, 1, -1, 2, 1);
    } else {
        Poly(p, black, {W, 0}, {W, M}, {0, M});
        Poly(p, gray, {0, M - 1}, {W - 1, M - 1}, {W - 1, 0});
        Poly(p, white, {W - 2, 0}, {0, 0}, {0, M - 2});
        arrow(M - 3, 1, -1, 1, 2);
    }
    if (pressed_ == 2) {
        Poly(p, black, {W, M + 1}, {0, M + 1}, {0, H});
        Poly(p, gray, {1, H}, {1, M + 2}, {W, M + 2});
        Poly(p, white, {W, M + 3}, {W, H}, {2, H});
        // The pressed lower arrow also starts one row further down than the raised one.
        arrow(M + 4, H - 2, 1, 2, 1);
    } else {
        Poly(p, black, {W, M + 1}, {W, H}, {0, H});
        Poly(p, gray, {0, H - 1}, {W - 1, H - 1}, {W - 1, M + 1});
        Poly(p, white, {W - 2, M + 1}, {0, M + 1}, {0, H - 2});
        arrow(M + 3, H - 2, 1, 1, 2);
    }
}
