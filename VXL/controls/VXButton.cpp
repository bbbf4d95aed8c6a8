/*
 * Runs a push button whose click handler is wrapped in one undo group and whose image number can
 * be loaded from and stored to a data item. A mouse click or Enter goes through Qt's clicked
 * signal to Click, while Space calls OnClick directly. Focus changes set MStatus and the colour
 * fields; painting works out its colours anew from the button's state and takes the positions from
 * Layout. Globals may be null, and system colours or fixed values then stand in.
 */
#include "VXButton.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXImageList.h"
#include "VXSheetLink.h"
#include "VXString.h"
#include "VXUndoStack.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

const char* const TVXButton::UndoDescription = "Stisknutí tlačítka";

TVXButton::TVXButton(QWidget* parent, TVXComponent* owner) : QPushButton(parent), TVXWinControl(this, owner) {
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    Tag = TAG_VX_BUTTON;
    NavMarks = NAV_CONTROL;
    Color = Globals ? Globals->ButtonColor : GetSystemColor(COLOR_BTNFACE);
    FontColor = Globals ? Globals->ButtonTextColor : 0;
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
    VXEnsureFocusTracking();
}

void TVXButton::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_BUTTON;
    NavMarks = NAV_CONTROL;
}

// The start entry is made before GroupOpen is set and the end entry after it is cleared, so this
// method keeps the flag true just while OnClick runs. The button has to outlive OnClick, because
// close calls CreateUndo on it afterwards.
void TVXButton::Click() {
    TVXUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) {
        if (OnClick) OnClick(this);
        return;
    }
    CreateUndo(uikGroupStart, 0, UndoDescription);
    stack->GroupOpen = true;
    auto close = [&] {
        stack->GroupOpen = false;
        CreateUndo(uikGroupEnd, 0, UndoDescription);
    };
    try {
        if (OnClick) OnClick(this);
    } catch (...) {
        close();
        throw;
    }
    close();
}

void TVXButton::SetImageIndex(uint16_t index) {
    if (index == ImageIndex) return;
    ImageIndex = index;
    update();
}

// Only a data button loads its image number. The item is a byte, so loading gives 0 to 255 and
// cannot give 0xFFFF, the value for which painting draws no image.
void TVXButton::GetData() {
    if (!DataButton || Reference.isEmpty()) return;
    TVXDataObject* data = DataObject();
    if (!data) return;
    ImageIndex = data->GetByte(VXFromQString(Reference).c_str());
    update();
}

bool TVXButton::SetData(void* value, eSetOperation operation) {
    if (Reference.isEmpty()) return true;
    // Without a value the low byte is stored and ImageIndex itself stays as it is: 0x0102 is
    // stored as 0x02.
    uint8_t byte = static_cast<uint8_t>(ImageIndex & 0xFF);
    if (value) {
        byte = *static_cast<uint8_t*>(value);
        ImageIndex = byte;
    }
    TVXDataObject* data = DataObject();
    if (!data) return false;
    data->SetByte(VXFromQString(Reference).c_str(), byte);
    // An undo step does not raise the global change notice, but the sheet is told in either case.
    if (operation != soUndoSet && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    if (IVXSheet* sheet = VXSheetOf(this)) sheet->DataChanged();
    return true;
}

void TVXButton::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXButton*>(pattern);
    if (!p) return;
    OnClick = p->OnClick;
    setText(p->text());
    Images = p->Images;
    ImageIndex = p->ImageIndex;
    DataButton = p->DataButton;
}

void TVXButton::SetActive() {
    Color = Globals ? Globals->ButtonActiveColor : GetSystemColor(COLOR_HIGHLIGHT);
    FontColor = Globals ? Globals->ButtonActiveTextColor : 0xFFFFFF;
    TVXWinControl::SetActive();
    update();
}

void TVXButton::SetInactive() {
    MStatus = stInactive;
    Color =
        InactiveColorUse ? InactiveColor : (Globals ? Globals->ButtonColor : GetSystemColor(COLOR_BTNFACE));
    FontColor = Globals ? Globals->ButtonTextColor : 0;
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(this);
    update();
}

bool TVXButton::KillFocus(QWidget* receiving) {
    // The base result is kept for the caller, yet the button goes inactive whatever that result
    // is.
    const bool result = TVXWinControl::KillFocus(receiving);
    SetInactive();
    return result;
}

void TVXButton::FocusGained(QWidget* previous) {
    if (IVXSheet* sheet = VXSheetOf(this)) sheet->ButtonFocused(this);
    TVXWinControl::FocusGained(previous);
    SetActive();
}

void TVXButton::WMKeyDown(QKeyEvent* e) {
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(e->modifiers() & Qt::ControlModifier)) {
        // Qt's click() emits clicked, which the constructor ties to Click, so Enter gets the undo
        // group. On a disabled button click() does nothing.
        click();
        return;
    }
    if (key == Qt::Key_Space) {
        // Space raises OnClick at once, outside any undo group.
        if (OnClick) OnClick(this);
        return;
    }
    TVXWinControl::WMKeyDown(e);
}

TVXUndoState* TVXButton::SaveUndoState() {
    // The entry carries no state; the stack needs one to take the entry.
    return new TVXUndoState();
}

void TVXButton::ApplyUndoState(TVXUndoItem*) {
    SetFocus();
    SetActive();
}

bool TVXButton::event(QEvent* e) {
    // The press of Space has already run OnClick in WMKeyDown, so its release ends here and
    // QPushButton does not see it.
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) return true;
    if (ControlEvent(e)) return true;
    return QPushButton::event(e);
}

// Take a 75 by 25 button, a 40 by 16 caption and a 16 by 16 image: Focus is 67 by 17, so the shift
// is 8. The image goes to x = (75 - 40 - 16) / 4 = 4 and y = 4, the caption to x = 17 + 8 = 25 and
// y = 4. Without an image the caption starts at 17. The lower limit of 2 keeps the image off the
// frame when the caption is wide.
TVXButtonLayout TVXButton::Layout(QSize button, QSize caption, QSize image) {
    TVXButtonLayout l;
    const QRect r(QPoint(0, 0), button);
    l.Face = r.adjusted(2, 2, -2, -2);
    l.Focus = r.adjusted(4, 4, -4, -4);
    int shift = 0;
    if (!image.isEmpty()) {
        shift = l.Focus.height() / 2;
        l.Image = QPoint(std::max(2, (button.width() - caption.width() - image.width()) / 4),
                         std::max(2, (button.height() - image.height()) / 2));
    }
    l.Caption =
        QPoint((button.width() - caption.width()) / 2 + shift, (button.height() - caption.height()) / 2);
    return l;
}

// The first match wins: pressed, then focused, then the button's own inactive colour, which a
// disabled button does not get.
uint32_t TVXButton::FaceColor() const {
    if (!Globals) return GetSystemColor(COLOR_BTNFACE);
    if (isDown()) return Globals->ButtonPressedColor;
    if (hasFocus()) return Globals->ButtonActiveColor;
    if (InactiveColorUse && isEnabled()) return InactiveColor;
    return Globals->ButtonColor;
}

// Here the last match wins, so disabled beats pressed and pressed beats the status. UseFontColor
// overrides them all, even on a disabled button.
uint32_t TVXButton::CaptionColor() const {
    if (UseFontColor) return UserColor;
    if (!Globals) return 0;
    uint32_t c = Globals->ButtonTextColor;
    if (MStatus == stActive) c = Globals->ButtonActiveTextColor;
    if (MStatus == stInactive) c = Globals->ButtonTextColor;
    if (isDown()) c = Globals->ButtonPressedTextColor;
    if (!isEnabled()) c = Globals->ButtonDisabledTextColor;
    return c;
}

void TVXButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    qDrawWinButton(&p, r, palette(), isDown());
    QPixmap icon;
    if (Images && ImageIndex != 0xFFFF) {
        icon = Images->GetImage(ImageIndex);
        int32_t line = 0, cell = 0;
        QString column;
        IVXSheet* sheet = VXSheetOf(this);
        // The hook runs only for a button that the sheet finds in one of its cells. It comes
        // before Layout, which measures whatever icon holds by then.
        if (sheet && sheet->OnCellSetImage && sheet->FindCellByControl(this, line, cell, column))
            sheet->OnCellSetImage(this, line, cell, column, icon);
    }
    const QFontMetrics fm(font());
    const QString caption = text();
    const QSize extent(fm.horizontalAdvance(caption), fm.height());
    const TVXButtonLayout l = Layout(r.size(), extent, icon.isNull() ? QSize() : icon.size());
    if (!UseFontColor) p.fillRect(l.Face, VXColor(FaceColor()));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = l.Focus;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
    if (!icon.isNull()) {
        if (isEnabled())
            p.drawPixmap(l.Image, icon);
        else {
            QStyleOption option;
            option.initFrom(this);
            p.drawPixmap(l.Image, style()->generatedIconPixmap(QIcon::Disabled, icon, &option));
        }
    }
    p.setPen(VXColor(CaptionColor()));
    p.drawText(QRect(l.Caption, extent), Qt::AlignLeft | Qt::AlignTop, caption);
}
