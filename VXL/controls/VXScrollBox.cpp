/*
 * Keeps a scrolled content widget as large as its controls need, and paints a bevelled panel whose
 * layout margins match its look. For the scroll box, showing and resizing both lead to FitContent,
 * which measures the children and never goes below the visible area. For the panel, the setters
 * that change its geometry end in Realign, which turns ClientRect into contents margins; Paint
 * takes the same widths off in the same order, so a change to one needs the same change in the
 * other. Resizing, showing or hiding a panel also refits the auto-sized frames that own it.
 */
#include "VXScrollBox.h"

#include "VXConfig.h"
#include "VXFrame.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

TVXScrollBox::TVXScrollBox(TVXComponent* owner, QWidget* parent)
    : QScrollArea(parent), TVXComponent(this, owner) {
    setWidget(new QWidget());
    // The scroll area must not size the content itself, since FitContent decides its extent.
    setWidgetResizable(false);
    Tag = TAG_VX_SCROLLBOX;
    NavMarks = NAV_CONTAINER;
}

TVXScrollBox::~TVXScrollBox() = default;

void TVXScrollBox::CreateWindowHandle() {
    NavMarks = NAV_CONTAINER;
    Tag = TAG_VX_SCROLLBOX;
}

void TVXScrollBox::ScrollInView(QWidget* child) {
    if (child) ensureWidgetVisible(child, HorzMargin, VertMargin);
}

void TVXScrollBox::FitContent() {
    QWidget* content = widget();
    if (!content) return;
    int right = 0, bottom = 0;
    // Windows parented to the content are left out. isHidden() is true only for children hidden
    // explicitly, so the measuring also works before the box is on screen.
    for (QObject* o : content->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden()) {
            // QRect::right() is the last pixel inside: a control at x 10, 100 wide, gives 109 + 1
            // = 110, and with a margin of 12 the content needs 122.
            right = std::max(right, w->geometry().right() + 1);
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
    content->resize(std::max(right + HorzMargin, viewport()->width()),
                    std::max(bottom + VertMargin, viewport()->height()));
}

void TVXScrollBox::wheelEvent(QWheelEvent* event) {
    // Never passed on, whether it scrolls or not.
    event->accept();
    QScrollBar* bar = verticalScrollBar();
    if (!bar->isVisible()) return;
    // One notch is 120 units, so a delta of -240 moves two single steps down; setValue keeps the
    // result within the bar's range.
    const int steps = event->angleDelta().y() / 120;
    bar->setValue(bar->value() - bar->singleStep() * steps);
}

void TVXScrollBox::showEvent(QShowEvent* event) {
    CreateWindowHandle();
    FitContent();
    QScrollArea::showEvent(event);
}

void TVXScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The base call comes first, because the viewport size it settles is the lower limit for the
    // content.
    FitContent();
}

// ---------------------------------------------------------------------------------------------
// TVXPanel

TVXPanel::TVXPanel(QWidget* parent, TVXComponent* owner) : QFrame(parent), TVXWinControl(this, owner) {
    // A container of the walk; the panel itself never takes the focus.
    setFocusPolicy(Qt::NoFocus);
    Tag = TAG_VX_PANEL;
    NavMarks = NAV_CONTAINER;
    resize(185, 41);
    SetColor(GetSystemColor(COLOR_BTNFACE));
    Realign();
}

TVXPanel::~TVXPanel() = default;

void TVXPanel::SetTransparent(bool value) {
    if (value == Transparent) return;
    Transparent = value;
    repaint();
}

void TVXPanel::SetAlignment(TAlignment value) {
    Alignment = value;
    update();
}

void TVXPanel::SetBevelInner(TBevelCut value) {
    BevelInner = value;
    Realign();
}

void TVXPanel::SetBevelOuter(TBevelCut value) {
    BevelOuter = value;
    Realign();
}

void TVXPanel::SetBevelWidth(int32_t value) {
    BevelWidth = value;
    Realign();
}

void TVXPanel::SetBorderWidth(int32_t value) {
    BorderWidth = value;
    Realign();
}

void TVXPanel::SetBorderStyle(TFormBorderStyle value) {
    if (value == BorderStyle) return;
    BorderStyle = value;
    // Must precede Realign, which reads the new frameWidth() through FrameInside.
    setFrameStyle(value == bsSingle ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    Realign();
}

void TVXPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

// With BorderWidth 2, a raised outer bevel, no inner one and BevelWidth 1, the inset is 3 pixels
// inside the frame.
QRect TVXPanel::ClientRect() const {
    int inset = BorderWidth;
    if (BevelOuter != bvNone) inset += BevelWidth;
    if (BevelInner != bvNone) inset += BevelWidth;
    return FrameInside().adjusted(inset, inset, -inset, -inset);
}

QRect TVXPanel::FrameInside() const {
    const int fw = frameWidth();
    return rect().adjusted(fw, fw, -fw, -fw);
}

void TVXPanel::Realign() {
    const QRect inner = ClientRect(), outer = rect();
    setContentsMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
    update();
}

namespace {

// A 3D frame of the given width on r, shrinking r by it.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        // Drawn after the top and left edges, so the bottom left and top right corners take this
        // colour.
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

void Bevel(QPainter& p, QRect& r, TBevelCut cut, int width) {
    if (cut == bvNone) return;
    QColor light = VXColor(GetSystemColor(COLOR_BTNHIGHLIGHT)),
           shadow = VXColor(GetSystemColor(COLOR_BTNSHADOW));
    if (cut == bvLowered) std::swap(light, shadow);
    Frame3D(p, r, light, shadow, width);
}

} // namespace

void TVXPanel::Paint(QPainter& p) {
    if (Transparent) return;
    QRect r = FrameInside();
    Bevel(p, r, BevelOuter, BevelWidth);
    Frame3D(p, r, VXColor(Color), VXColor(Color), BorderWidth);
    Bevel(p, r, BevelInner, BevelWidth);
    p.fillRect(r, VXColor(Color));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int h = QFontMetrics(font()).height();
    // Centres one text line: for r from 1 to 39 and a height of 15, top is 13, which leaves 12
    // pixels above and below.
    const int top = (r.top() + r.bottom() + 1 - h) / 2;
    const QRect line(r.left(), top, r.width(), h);
    int flags = Qt::AlignVCenter | Qt::TextExpandTabs;
    flags |= Alignment == taLeftJustify    ? Qt::AlignLeft
             : Alignment == taRightJustify ? Qt::AlignRight
                                           : Qt::AlignHCenter;
    p.drawText(line, flags, caption_);
}

// The walk does not stop at the first frame, so nested frames are fitted from the inside outwards.
void TVXPanel::ResizeFrame() {
    for (TVXComponent* o = Owner(); o; o = o->Owner())
        if (o->Tag == TAG_VX_FRAME)
            if (auto* frame = dynamic_cast<TVXCustomFrame*>(o); frame && frame->AutoSize)
                frame->FitToContents();
}

bool TVXPanel::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    // The base handles the event first; the margins and the owning frames are then fitted to the
    // new state.
    const bool result = QFrame::event(e);
    switch (e->type()) {
    case QEvent::Resize:
        Realign();
        ResizeFrame();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        ResizeFrame();
        break;
    default:
        break;
    }
    return result;
}

void TVXPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p);
}
