/*
 * A horizontal or vertical slider whose position can live in an integer item of a data object.
 * Data comes in through GetData, which reads the item and moves the thumb silently. It goes out
 * when Qt's valueChanged reaches UserMoved, which writes the item through SetData. The shared flag
 * settingByCode_ separates the two directions and has to be up around every change that code makes
 * to the Qt slider. position_ keeps the value as given, while Qt holds the thumb within the range.
 * Painting is done in layers: groove and ticks, then the selection, then the thumb.
 */
#include "VXTrackBar.h"

#include "VXConfig.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// The thumb's extent across the groove is the slider's ThumbLength where the style asks for it.
class ThumbLengthStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SliderThickness || metric == PM_SliderControlThickness) {
            // Some style calls pass no widget, so the option's style object is the second source.
            // Objects that are not a TVXTrackBar, and thumb lengths of zero or less, fall through
            // to the base style's metric.
            const QObject* o = widget ? widget : (option ? option->styleObject : nullptr);
            if (auto* bar = dynamic_cast<const TVXTrackBar*>(o); bar && bar->ThumbLength() > 0)
                return bar->ThumbLength();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One for all sliders; it ends with the application.
QStyle* SharedThumbStyle() {
    // setStyle does not take ownership of a style, so the application is made the parent. The
    // QPointer turns null when the application deletes the style, and the next call then builds a
    // new one instead of returning a dangling pointer.
    static QPointer<ThumbLengthStyle> style;
    if (!style) {
        style = new ThumbLengthStyle;
        style->setParent(qApp);
    }
    return style;
}

bool IsIntegerType(uint8_t type) {
    // The range test relies on the integer type codes lying together from dtByte to dtInt32.
    return type >= dtByte && type <= dtInt32;
}

} // namespace

TVXTrackBar::TVXTrackBar(QWidget* parent, TVXComponent* owner)
    : QSlider(Qt::Horizontal, parent), TVXWinControl(this, owner) {
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_TRACKBAR;
    setStyle(SharedThumbStyle());
    resize(100, 20);
    settingByCode_ = true;
    setRange(rangeMin_, rangeMax_);
    setSingleStep(lineSize_);
    setPageStep(pageSize_);
    setValue(position_);
    settingByCode_ = false;
    ApplyTicks();
    // Qt emits valueChanged for changes by code as well as by the user; only those made with the
    // flag down count as user moves.
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (!settingByCode_) UserMoved(value);
    });
}

TVXTrackBar::~TVXTrackBar() = default;

bool TVXTrackBar::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QSlider::event(e);
}

// ---------------------------------------------------------------------------------------------
// Binding

bool TVXTrackBar::Bound() const {
    return !Reference.isEmpty() && DataObject();
}

// Writes to value only on success, so a caller's variable keeps its old content when the item is
// missing or of another type.
bool TVXTrackBar::ItemValue(int32_t& value) const {
    if (!Bound()) return false;
    TVXDataObject* data = DataObject();
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    // Unsigned types widen by zero, signed ones by sign.
    switch (data->TestData(p)) {
    case dtByte:
        value = data->GetByte(p);
        return true;
    case dtWord:
        value = data->GetWord(p);
        return true;
    case dtDword:
        // A Dword above 0x7FFFFFFF turns negative here: 0xFFFFFFFF reads as -1, which puts the
        // thumb at the minimum of a 0 to 100 range.
        value = static_cast<int32_t>(data->GetDword(p));
        return true;
    case dtInt8:
        value = data->GetInt8(p);
        return true;
    case dtInt16:
        value = data->GetInt16(p);
        return true;
    case dtInt32:
        value = data->GetInt32(p);
        return true;
    default:
        return false;
    }
}

void TVXTrackBar::GetData() {
    if (!ItemValue(position_)) return;
    MoveThumb();
}

bool TVXTrackBar::SetData(void* value, eSetOperation operation) {
    // A given value becomes the position even if the item then cannot be written; the false result
    // speaks only of the item.
    if (value) {
        position_ = *static_cast<const int32_t*>(value);
        MoveThumb();
    }
    if (!Bound()) return false;
    TVXDataObject* data = DataObject();
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    const uint8_t type = data->TestData(p);
    if (!IsIntegerType(type)) return false;
    // The low bytes of the position are kept.
    switch (type) {
    // With position 300 a Byte item receives 44 (300 - 256), and with -1 it receives 255.
    // position_ itself keeps 300 or -1 until the item is read again.
    case dtByte:
        data->SetByte(p, static_cast<uint8_t>(position_));
        break;
    case dtWord:
        data->SetWord(p, static_cast<uint16_t>(position_));
        break;
    case dtDword:
        data->SetDword(p, static_cast<uint32_t>(position_));
        break;
    case dtInt8:
        data->SetInt8(p, static_cast<int8_t>(position_));
        break;
    case dtInt16:
        data->SetInt16(p, static_cast<int16_t>(position_));
        break;
    default:
        data->SetInt32(p, position_);
        break;
    }
    // An undo step writes the item but calls neither OnChangeData nor the data-changed hook.
    if (operation != soUndoSet) {
        if (OnChangeData) OnChangeData(this, position_, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    return true;
}

void TVXTrackBar::ChangeData(bool flag) {
    int32_t value;
    // Reports the item's value, not position_, so an unbound slider reports nothing. ItemValue has
    // to stay in the condition, since it is what fills value before the call.
    if (OnChangeData && ItemValue(value)) OnChangeData(this, value, flag);
}

void TVXTrackBar::UserMoved(int value) {
    // Stored first because SetData with a null value writes position_.
    position_ = value;
    // A bound slider reports the move through its write; any other reports it here, once.
    if (Bound() && SetData(nullptr, soNormalSet)) return;
    if (OnChangeData) OnChangeData(this, position_, false);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

bool TVXTrackBar::KillFocus(QWidget*) {
    SetInactive();
    return true;
}

void TVXTrackBar::FocusGained(QWidget* previous) {
    TVXWinControl::FocusGained(previous);
    SetActive();
}

bool TVXTrackBar::StillFocused() const {
    // This is the window's own focus child, which is kept even while the window is inactive. No
    // focus child at all counts as still focused, so the key goes on to the thumb.
    const QWidget* focused = window()->focusWidget();
    return !focused || focused == this;
}

bool TVXTrackBar::OnVK_LEFT() {
    // The base handler runs first because it may walk the focus; StillFocused then judges the
    // outcome. The other key handlers below keep the same order.
    TVXWinControl::OnVK_LEFT();
    return StillFocused();
}

bool TVXTrackBar::OnVK_RIGHT() {
    TVXWinControl::OnVK_RIGHT();
    return StillFocused();
}

bool TVXTrackBar::OnVK_UP() {
    TVXWinControl::OnVK_UP();
    return StillFocused();
}

bool TVXTrackBar::OnVK_DOWN() {
    TVXWinControl::OnVK_DOWN();
    return StillFocused();
}

bool TVXTrackBar::OnCtrlUp() {
    TVXWinControl::OnCtrlUp();
    return StillFocused();
}

bool TVXTrackBar::OnCtrlDown() {
    TVXWinControl::OnCtrlDown();
    return StillFocused();
}

bool TVXTrackBar::OnPageUp() {
    TVXWinControl::OnPageUp();
    return StillFocused();
}

bool TVXTrackBar::OnPageDown() {
    TVXWinControl::OnPageDown();
    return StillFocused();
}

bool TVXTrackBar::OnHome() {
    TVXWinControl::OnHome();
    return StillFocused();
}

bool TVXTrackBar::OnEnd() {
    TVXWinControl::OnEnd();
    return StillFocused();
}

// QSlider by itself would raise the value on Up, which is wrong for a vertical slider with its
// minimum at the top. triggerAction runs with settingByCode_ down, so a key step is written and
// reported through UserMoved like a drag. At an end of the range the value does not change, so
// nothing is reported.
void TVXTrackBar::InheritedKeyPress(QKeyEvent* e) {
    // The trackbar's keys in either orientation: Left and Up step towards the minimum, Right and
    // Down towards the maximum, Page Up and Page Down by a page, Home and End to the ends.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        QSlider::keyPressEvent(e);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

void TVXTrackBar::MoveThumb() {
    // Without the flag, loading an item would count as a user move and write the clamped value
    // back. With a range of 0 to 100 and position 150, the thumb stands at 100 while Position()
    // still gives 150.
    settingByCode_ = true;
    setValue(position_);
    settingByCode_ = false;
}

void TVXTrackBar::ApplyTicks() {
    switch (style_) {
    case tbsBoth:
        setTickPosition(TicksBothSides);
        break;
    // Qt uses one value for above and left and another for below and right, so these cases serve
    // both orientations.
    case tbsTop:
    case tbsLeft:
        setTickPosition(TicksAbove);
        break;
    default:
        setTickPosition(TicksBelow);
        break;
    }
    setTickInterval(tickFreq_);
}

void TVXTrackBar::SetOrientation(eTBOrientation value) {
    if (value == orientation_) return;
    orientation_ = value;
    // Swaps the sides, so a 100 by 20 slider becomes 20 by 100. During loading the stored bounds
    // already fit the orientation and must not be turned.
    if (!Loading) resize(height(), width());
    if (value == tboVertical) {
        // The tick side follows the turn: bottom pairs with right and top with left, while tbsBoth
        // stays as it is.
        if (style_ == tbsBottom) style_ = tbsRight;
        if (style_ == tbsTop) style_ = tbsLeft;
    } else {
        if (style_ == tbsLeft) style_ = tbsTop;
        if (style_ == tbsRight) style_ = tbsBottom;
    }
    settingByCode_ = true;
    setOrientation(value == tboVertical ? Qt::Vertical : Qt::Horizontal);
    // The minimum is at the top of a vertical trackbar.
    setInvertedAppearance(value == tboVertical);
    settingByCode_ = false;
    ApplyTicks();
}

void TVXTrackBar::SetStyle(eTBStyle value) {
    if (value == style_) return;
    // Stored before SetOrientation, whose own style mapping then finds a style that already fits
    // and leaves it alone. With the orientation already right SetOrientation returns at once,
    // hence the ApplyTicks at the end. tbsBoth does not touch the orientation.
    style_ = value;
    if (value == tbsBottom || value == tbsTop)
        SetOrientation(tboHorizontal);
    else if (value == tbsRight || value == tbsLeft)
        SetOrientation(tboVertical);
    ApplyTicks();
}

void TVXTrackBar::SetSelEnabled(bool value) {
    if (value == selEnabled_) return;
    selEnabled_ = value;
    update();
}

void TVXTrackBar::SetSliderVisible(bool value) {
    sliderVisible_ = value;
    update();
}

void TVXTrackBar::SetThumbLength(int32_t value) {
    thumbLength_ = value;
    // The size hint is built from the style metric that ThumbLength overrides, so layouts have to
    // ask for it again.
    updateGeometry();
    update();
}

void TVXTrackBar::SetRangeMax(int32_t value) {
    rangeMax_ = value;
    // Qt pulls the slider's value into a narrowed range and signals the change. The flag keeps
    // that from being written to the item as a user move; SetRangeMin needs it for the same
    // reason.
    settingByCode_ = true;
    setMaximum(value);
    settingByCode_ = false;
}

void TVXTrackBar::SetRangeMin(int32_t value) {
    rangeMin_ = value;
    settingByCode_ = true;
    setMinimum(value);
    settingByCode_ = false;
}

void TVXTrackBar::SetPosition(int32_t value) {
    position_ = value;
    MoveThumb();
}

void TVXTrackBar::SetSelStart(int32_t value) {
    selStart_ = value;
    update();
}

void TVXTrackBar::SetSelEnd(int32_t value) {
    selEnd_ = value;
    update();
}

void TVXTrackBar::SetTickFreq(int32_t value) {
    tickFreq_ = value;
    setTickInterval(value);
}

void TVXTrackBar::SetLineSize(int32_t value) {
    lineSize_ = value;
    setSingleStep(value);
}

void TVXTrackBar::SetPageSize(int32_t value) {
    pageSize_ = value;
    setPageStep(value);
}

// ---------------------------------------------------------------------------------------------
// Painting

int TVXTrackBar::PixelOf(int value, const QRect& handle, bool upsideDown) const {
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? handle.width() : handle.height();
    // The thumb's centre travels the slider's length less one thumb. With width 200, thumb 20 and
    // range 0 to 100, the span is 180, so value 50 gives 90 + 10 = pixel 100. Values outside the
    // range are clamped to its ends.
    const int span = (horizontal ? width() : height()) - length;
    const int v = std::clamp(value, minimum(), maximum());
    return QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, upsideDown) + length / 2;
}

QRect TVXTrackBar::SelectionRect() const {
    // Both ends at zero stand for no selection, so a selection of just the value 0 cannot be
    // shown.
    if (!selEnabled_ || (selStart_ == 0 && selEnd_ == 0)) return {};
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The ends may be set in either order, so the values are sorted first. The pixels are sorted
    // again below, because upsideDown puts the larger value at the smaller pixel.
    const int a = PixelOf(std::min(selStart_, selEnd_), handle, opt.upsideDown);
    const int b = PixelOf(std::max(selStart_, selEnd_), handle, opt.upsideDown);
    // Both corners belong to the rectangle, so equal ends still give a strip one pixel wide.
    // Across the groove it is inset by one pixel on each side, leaving the groove's edge visible.
    if (orientation() == Qt::Horizontal)
        return QRect(QPoint(std::min(a, b), groove.top() + 1), QPoint(std::max(a, b), groove.bottom() - 1));
    return QRect(QPoint(groove.left() + 1, std::min(a, b)), QPoint(groove.right() - 1, std::max(a, b)));
}

void TVXTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // The groove is drawn as if the thumb stood at its start, so that no style fills it up to the
    // thumb: the filled part is the selection range alone.
    QStyleOptionSlider groove = opt;
    groove.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    groove.sliderPosition = groove.sliderValue = opt.upsideDown ? maximum() : minimum();
    style()->drawComplexControl(QStyle::CC_Slider, &groove, &painter, this);
    const QRect sel = SelectionRect();
    if (!sel.isEmpty()) {
        const QColor mark = palette().color(QPalette::Highlight);
        painter.fillRect(sel, mark);
        // The ends of the range are marked beside the groove, as on the tick side.
        const bool horizontal = orientation() == Qt::Horizontal;
        // Only a measure here: each mark runs from the thumb's top or left edge to the selection,
        // at the selection's first and last pixel.
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        painter.setPen(mark);
        for (int at : {horizontal ? sel.left() : sel.top(), horizontal ? sel.right() : sel.bottom()}) {
            if (horizontal)
                painter.drawLine(at, handle.top(), at, sel.top());
            else
                painter.drawLine(handle.left(), at, sel.left(), at);
        }
    }
    // Drawn last so that the thumb covers the selection. Hiding it skips only this drawing; the
    // position and the key handling do not depend on sliderVisible_.
    if (sliderVisible_) {
        opt.subControls = QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
    }
}
