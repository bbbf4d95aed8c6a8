/*
 * Holds a list of text lines and paints them over a filled background. The setters replace the
 * stored state and call update(), so the change is drawn by the next paint event, which fills the
 * area before it writes the text.
 */
#include "VXMemo.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

TVXMemo::TVXMemo(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXWinControl(this, owner) {
    Tag = TAG_VX_MEMO;
    // The focus walk passes memos by.
    NavMarks = 0;
    setFocusPolicy(Qt::NoFocus);
    Sheet = nullptr;
    resize(120, static_cast<int>(std::lround(20.0 * logicalDpiY() / 96.0)));
}

TVXMemo::~TVXMemo() = default;

void TVXMemo::SetLines(const QStringList* lines) {
    if (!lines) return;
    lines_ = *lines;
    update();
}

void TVXMemo::SetText(const QString& text) {
    // CR LF stands first in the pattern, so "a", CR LF, "b" gives two entries, not three with an
    // empty one between.
    lines_ = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    update();
}

void TVXMemo::SetAutoWrap(bool value) {
    autoWrap_ = value;
    update();
}

void TVXMemo::SetParentColor(bool value) {
    parentColor_ = value;
    update();
}

// With ParentColor on, a parent that is a component gives its own colour and another parent its
// palette's; Color counts when there is no parent or ParentColor is off.
QColor TVXMemo::MemoColor() const {
    if (parentColor_) {
        if (const TVXComponent* c = VXComponentOf(parentWidget())) return VXColor(c->GetColor());
        if (parentWidget()) return parentWidget()->palette().color(parentWidget()->backgroundRole());
    }
    return VXColor(Color);
}

void TVXMemo::ClearRect(QPainter& painter) {
    const QColor c = MemoColor();
    painter.setPen(c);
    painter.setBrush(c);
    // The outline of the pen adds the last column and row, so the whole area is covered.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TVXMemo::Paint(QPainter& painter) {
    QRect r(0, 0, width() - 1, height() - 1);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(MemoColor());
    if (autoWrap_) {
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines_.join(QString()));
        return;
    }
    const int lineHeight = painter.fontMetrics().height();
    for (const QString& line : lines_) {
        if (r.top() >= height()) break;
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        r.setTop(r.top() + lineHeight);
    }
}

void TVXMemo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ClearRect(painter);
    Paint(painter);
}
