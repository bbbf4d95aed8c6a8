/*
 * Shows one value as a set of radio buttons and writes the user's choice to a bound data item. In
 * a group box, a click or key travels as a WM_SelectChange message from the button to its parent
 * box, whose SetData validates, stores and writes the value and only then moves the check mark.
 * GetData goes the other way, from the item to value_ and the buttons. The box shows nothing
 * before CreateWnd has run, so a value read earlier waits in value_. The standalone button at the
 * end skips the box: it reads and writes its own item and can tell a grid to commit.
 */
#include "VXGroupBox.h"

#include "VXBasic.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXString.h"
#include "VXUndoStack.h"
#include "VXUpravyItem.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Holds the whole undo state of a group box, which is its number; the buttons are set again from
// it by ApplyUndoState.
class TValueState : public TVXUndoState {
public:
    explicit TValueState(int32_t v) : Value(v) {}
    int32_t Value;
};

// Scales a 96 dpi measure to the widget's resolution, where adding 48 (half of 96) rounds to the
// nearest pixel: 20 at 110 dpi gives 2248 / 96 = 23.
int ScaledHeight(const QWidget* w, int pixels) {
    return (pixels * w->logicalDpiY() + 48) / 96;
}

// The indicator at the left (at the right with the caption left of it) and the wrapped caption,
// on the state colours.
void PaintRadio(QRadioButton* b, const TVXWinControl* c) {
    QPainter p(b);
    p.fillRect(b->rect(), VXColor(c->Color));
    QStyleOptionButton option;
    option.initFrom(b);
    option.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    const int box = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, b);
    const int line = b->fontMetrics().height();
    const bool right = c->Alignment == almRight;
    // Centres the indicator on the first text line rather than on the whole button, so it stays
    // beside the start of a wrapped caption. With a line of 16 and an indicator of 13 it lies 1
    // pixel down.
    const int top = std::max(0, (std::min(b->height(), line) - box) / 2);
    option.rect = QRect(right ? b->width() - box - 1 : 1, top, box, box);
    option.palette.setColor(QPalette::Base, VXColor(GetSystemColor(COLOR_WINDOW)));
    b->style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &p, b);
    p.setPen(VXColor(c->FontColor));
    // The 19 pixels kept for the indicator must match the width used in MeasuredHeight, or a
    // caption would wrap differently from how it was measured.
    const QRect text =
        right ? QRect(0, 0, b->width() - 19, b->height()) : QRect(19, 0, b->width() - 19, b->height());
    // A button at most 4 pixels taller than one line centres its caption; a taller one starts at
    // the top. With a line of 16, height 20 is centred and 21 is not.
    const int flags = Qt::TextWordWrap | (b->height() <= line + 4 ? Qt::AlignVCenter : Qt::AlignTop) |
                      (right ? Qt::AlignRight : Qt::AlignLeft);
    p.drawText(text, flags, b->text());
}

bool IsFormLike(const TVXComponent* c) {
    return c && (c->Tag == TAG_VX_FORM || c->Tag == TAG_VX_FRAME);
}

} // namespace

const char* const TVXGroupBox::UndoDescription = "Změna zaškrtávacího políčka";

// ---------------------------------------------------------------------------------------------
// TVXGroupBox

TVXGroupBox::TVXGroupBox(QWidget* parent, TVXComponent* owner)
    : QGroupBox(parent), TVXWinControl(this, owner) {
    resize(180, 180);
    // The background its buttons take.
    Color = VXColorRef(palette().color(QPalette::Window));
    Tag = TAG_VX_GROUPBOX;
    NavMarks = NAV_CONTAINER;
}

void TVXGroupBox::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_GROUPBOX;
    NavMarks = NAV_CONTAINER;
    // Must be set before SetCurSel, which refuses to touch the buttons until then.
    created_ = true;
    // The value read before the window existed is shown now.
    SetCurSel(read_ ? value_ : NoDataDefault);
}

// Asks the buttons, not value_, so a result of 0 can mean either no choice or a checked button
// whose Index is 0.
int32_t TVXGroupBox::GetCurSel() const {
    for (QObject* o : children())
        if (auto* b = dynamic_cast<TVXRadioButton*>(o))
            if (b->isChecked()) return b->Index;
    return 0;
}

// Only the display changes here: value_ and the bound item stay as they are. A value that no
// button carries leaves all of them unchecked and returns false.
bool TVXGroupBox::SetCurSel(int32_t value) {
    if (!created_) return false;
    bool found = false;
    for (QObject* o : children())
        if (auto* b = dynamic_cast<TVXRadioButton*>(o)) {
            // setChecked does not emit clicked, the one signal the buttons are connected to, so
            // showing a value can't come back as a new user choice.
            b->setChecked(b->Index == value);
            found = found || b->Index == value;
            b->repaint();
        }
    return found;
}

void TVXGroupBox::SetHideBorder(bool value) {
    HideBorder = value;
    update();
}

void TVXGroupBox::paintEvent(QPaintEvent* e) {
    // Without a border nothing is drawn: the box only holds its buttons.
    if (HideBorder) return;
    QGroupBox::paintEvent(e);
}

// Choosing the current button again clears the choice if AllowUncheck is set and otherwise does
// nothing. With value_ 3, a message carrying 3 writes 0, which leaves every button unchecked as
// long as none has Index 0.
void TVXGroupBox::OnWM_SelectChange(int32_t value) {
    if (ReadOnly) return;
    if (value == value_ && AllowUncheck) {
        int32_t none = 0;
        SetData(&none, soNormalSet);
    } else if (value != value_) {
        SetData(&value, soNormalSet);
    }
}

bool TVXGroupBox::SetData(void* value, eSetOperation operation) {
    // The undo calls come before value_ changes because SaveUndoState takes its snapshot from
    // value_. Each return path below has to close the group opened here.
    CreateUndo(uikGroupStart, 2, UndoDescription);
    CreateUndo(operation == soUndoSet ? uikChange : uikSingle, 2, UndoDescription);
    const int32_t v = value ? *static_cast<int32_t*>(value) : value_;
    // On a refusal value_, the item and the buttons all keep the old choice; nothing needs to be
    // put back, as the clicked button has not checked itself.
    if (OnValidate) {
        bool valid = true;
        OnValidate(this, v, valid);
        if (!valid) {
            CreateUndo(uikGroupEnd, 2, UndoDescription);
            return false;
        }
    }
    value_ = v;
    SetCurSel(v);
    TVXDataObject* data = DataObject();
    // An unbound box still keeps and shows the new value and calls OnChangeData; false here means
    // that no item was written, not that the value was refused.
    if (Reference.isEmpty() || !data) {
        if (OnChangeData) OnChangeData(this, v, false);
        CreateUndo(uikGroupEnd, 2, UndoDescription);
        return false;
    }
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    // The casts cut the value to the item's width: 300 with itByte is passed on as 44, and -1 as
    // 255.
    switch (IntType) {
    case itByte:
        data->SetByte(p, static_cast<uint8_t>(v));
        break;
    case itWord:
        data->SetWord(p, static_cast<uint16_t>(v));
        break;
    case itDWord:
        data->SetDword(p, static_cast<uint32_t>(v));
        break;
    case itInt8:
        data->SetInt8(p, static_cast<int8_t>(v));
        break;
    case itInt16:
        data->SetInt16(p, static_cast<int16_t>(v));
        break;
    case itInt32:
        data->SetInt32(p, v);
        break;
    }
    if (OnChangeData) OnChangeData(this, v, false);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    CreateUndo(uikGroupEnd, 2, UndoDescription);
    return true;
}

void TVXGroupBox::GetData() {
    TVXDataObject* data = DataObject();
    // Without a binding only the display falls back to NoDataDefault; value_ and read_ are left
    // alone.
    if (Reference.isEmpty() || !data) {
        SetCurSel(NoDataDefault);
        return;
    }
    // Requested before value_ is overwritten, so that the state saved is the one before the
    // reading.
    CreateUndo(uikChange, 2, UndoDescription);
    // Tells CreateWnd that value_ came from the data; without it a box filled before its window
    // existed would open on NoDataDefault.
    read_ = true;
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    switch (IntType) {
    case itByte:
        value_ = data->GetByte(p);
        break;
    case itWord:
        value_ = data->GetWord(p);
        break;
    case itDWord:
        // Values above 2147483647 turn negative here, and the cast back in SetData restores them:
        // 4294967295 is held as -1.
        value_ = static_cast<int32_t>(data->GetDword(p));
        break;
    case itInt8:
        value_ = data->GetInt8(p);
        break;
    case itInt16:
        value_ = data->GetInt16(p);
        break;
    case itInt32:
        value_ = data->GetInt32(p);
        break;
    }
    SetCurSel(value_);
}

// Reports the selection without writing it. While loading, only the box's own handler hears of it,
// not the global one.
void TVXGroupBox::ChangeData(bool onLoad) {
    if (OnChangeData) OnChangeData(this, GetCurSel(), onLoad);
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

TVXUndoState* TVXGroupBox::SaveUndoState() {
    return new TValueState(value_);
}

void TVXGroupBox::ApplyUndoState(TVXUndoItem* entry) {
    auto* state = dynamic_cast<TValueState*>(entry->State);
    if (!state) return;
    int32_t v = state->Value;
    // Goes through SetData, so OnValidate may still refuse the restored value, and the item, the
    // buttons and the change handlers follow as for a user's choice.
    SetData(&v, soNormalSet);
    // The box itself takes no focus: its chosen button (else the first) does.
    TVXRadioButton* target = nullptr;
    // Runs after SetData so that the check marks are already the restored ones. The first button
    // is the fallback and gives way to a checked one, which ends the search.
    for (QObject* o : children())
        if (auto* b = dynamic_cast<TVXRadioButton*>(o))
            if (!target || b->isChecked()) {
                target = b;
                if (b->isChecked()) break;
            }
    if (target) target->SetFocus();
    SetActive();
}

bool TVXGroupBox::event(QEvent* e) {
    if (e->type() == VXMessageType(WM_SelectChange)) {
        auto* m = static_cast<TVXMessageEvent*>(e);
        OnWM_SelectChange(static_cast<int32_t>(m->WParam));
        m->Handled = true;
        return true;
    }
    if (ControlEvent(e)) return true;
    return QGroupBox::event(e);
}

// ---------------------------------------------------------------------------------------------
// TVXRadioButton

TVXRadioButton::TVXRadioButton(QWidget* parent, TVXComponent* owner)
    : QRadioButton(parent), TVXWinControl(this, owner) {
    // With Qt's automatic exclusivity a checked button could not be unchecked by itself, and
    // SetCurSel relies on setting each button separately.
    setAutoExclusive(false);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(120, ScaledHeight(this, 20));
    NavMarks = NAV_CONTROL;
    Color = Globals ? Globals->CheckCellColor : GetSystemColor(COLOR_BTNFACE);
    FontColor = Globals ? Globals->CheckTextColor : 0;
    connect(this, &QAbstractButton::clicked, this, [this] { SendSelectChange(); });
    VXEnsureFocusTracking();
}

void TVXRadioButton::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_RADIOBUTTON;
    NavMarks = NAV_CONTROL;
    if (MStatus == stInactive) SetInactive();
}

// The message goes to the direct parent, so a button works only as an immediate child of its group
// box.
void TVXRadioButton::SendSelectChange() {
    SendVXMessage(parentWidget(), WM_SelectChange, Index, 0);
}

// Enter and X make the choice and then pass on to the common key handling; Space ends here.
void TVXRadioButton::WMKeyDown(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_X:
        SendSelectChange();
        break;
    case Qt::Key_Space:
        // Once, on the press: the button's own handling would click again on the release.
        SendSelectChange();
        return;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
}

void TVXRadioButton::SetActive() {
    MStatus = stActive;
    Color = Globals ? Globals->CheckActiveColor : 0xFF0000;
    FontColor = Globals ? Globals->CheckActiveTextColor : 0xFFFFFF;
    update();
    TVXWinControl::SetActive();
}

// The resting background comes from the parent, so the button blends into it after losing the
// active colours.
void TVXRadioButton::SetInactive() {
    MStatus = stInactive;
    TVXComponent* parent = VXComponentOf(parentWidget());
    if (parent && (IsFormLike(parent) || TVXWinControl::Of(parentWidget()))) Color = parent->GetColor();
    FontColor = Globals ? Globals->CheckTextColor : 0;
    update();
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(this);
}

bool TVXRadioButton::KillFocus(QWidget* receiving) {
    TVXWinControl::KillFocus(receiving);
    SetInactive();
    return true;
}

void TVXRadioButton::FocusGained(QWidget* previous) {
    TVXWinControl::FocusGained(previous);
    SetActive();
}

int32_t TVXRadioButton::MeasuredHeight() const {
    // The height of 10000 just leaves room for any wrapping, and the minimum width of 1 covers
    // buttons narrower than the indicator. A button 120 wide wraps its caption at 101.
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, width() - 19), 10000), Qt::TextWordWrap, text());
    return r.height();
}

void TVXRadioButton::FitHeight() {
    if (!AutoHeight) return;
    const int h = MeasuredHeight();
    // The comparison ends the recursion: resize calls resizeEvent, which calls FitHeight again,
    // and at an unchanged width the second measurement equals the new height.
    if (h != height()) resize(width(), h);
}

void TVXRadioButton::SetAutoHeight(bool value) {
    AutoHeight = value;
    FitHeight();
}

void TVXRadioButton::SetText(const QString& text) {
    setText(text);
    FitHeight();
    update();
}

void TVXRadioButton::resizeEvent(QResizeEvent* e) {
    QRadioButton::resizeEvent(e);
    FitHeight();
}

void TVXRadioButton::paintEvent(QPaintEvent*) {
    PaintRadio(this, this);
}

bool TVXRadioButton::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QRadioButton::event(e);
}

// ---------------------------------------------------------------------------------------------
// TVXGroupBoxEx

TVXGroupBoxEx::TVXGroupBoxEx(QWidget* parent, TVXComponent* owner) : TVXGroupBox(parent, owner) {}

void TVXGroupBoxEx::RemoveButtons() {
    // Works on a copy of the list, since taking a button from its parent changes children() during
    // the loop. Pointers to the old buttons are invalid afterwards.
    const QObjectList kids = children();
    for (QObject* o : kids)
        if (auto* b = dynamic_cast<TVXRadioButton*>(o)) {
            b->hide();
            b->setParent(nullptr);
            delete b;
        }
}

TVXRadioButton* TVXGroupBoxEx::AddButton(const char* caption, int32_t index) {
    auto* b = new TVXRadioButton(this, Owner());
    b->setGeometry(8, 0, width() - 16, b->height());
    b->setText(VXToQString(TVXString(caption ? caption : "")));
    b->Index = index;
    b->show();
    return b;
}

int32_t TVXGroupBoxEx::SetItems(SelItem* table) {
    // The handler gets the previous table, null on the first call, while its buttons still exist;
    // this is the owner's chance to release it. The box stores only the pointer, so a table must
    // outlive its use through Items().
    if (OnEraseData) OnEraseData(this, table_);
    RemoveButtons();
    table_ = table;
    if (!table) return 0;
    int32_t n = 0, t = 20;
    // The table must end with a SEL_END row, the only thing that stops the loop. Group rows make
    // no button and take no space.
    for (const SelItem* row = table; row->value != SEL_END; ++row) {
        if (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END) continue;
        TVXRadioButton* b = AddButton(row->caption, row->value);
        if (AutoRadioHeight) {
            // Must follow the caption and width set in AddButton and precede the stacking, because
            // t grows by the fitted height. Heights of 20 and 36 put the buttons at 20 and 48 and
            // leave t at 92.
            b->SetAutoHeight(true);
            b->move(8, t);
            t += b->height() + 8;
        } else {
            b->move(8, n * 22 + 10);
        }
        ++n;
    }
    // For three buttons at the fixed step the tops are 10, 32 and 54 and the box becomes 78 high.
    if (AutoHeight) resize(width(), AutoRadioHeight ? t : n * 22 + 12);
    // New buttons start unchecked, so the item is read again to mark the current choice.
    GetData();
    return n;
}

// Takes the leading option rows and stops at the first row of another kind, which must therefore
// exist. Unlike the other overload it leaves table_ alone and does not call OnEraseData.
int32_t TVXGroupBoxEx::SetItems(const TUpravyItem* rows) {
    RemoveButtons();
    if (!rows) return 0;
    int32_t n = 0, t = 20;
    for (const TUpravyItem* row = rows; row->Kind == UPR_OPTION; ++row) {
        // With AllowUncheck the positions count from 1, because 0 is what the box writes for no
        // choice; otherwise the first option is 0.
        TVXRadioButton* b = AddButton(row->Title, AllowUncheck ? n + 1 : n);
        if (AutoRadioHeight) {
            b->SetAutoHeight(true);
            b->move(8, t);
            t += b->height() + 8;
        } else {
            b->move(8, n * 20 + 10);
        }
        ++n;
    }
    if (AutoHeight) resize(width(), AutoRadioHeight ? t : n * 20 + 12);
    GetData();
    return n;
}

// Buttons already made are stacked again from 20 with gaps of 8, as in SetItems, each keeping its
// x. A box without children only stores the flag.
void TVXGroupBoxEx::SetAutoRadioHeight(bool value) {
    AutoRadioHeight = value;
    if (children().isEmpty()) return;
    int t = 20;
    for (QObject* o : children())
        if (auto* b = dynamic_cast<TVXRadioButton*>(o)) {
            b->SetAutoHeight(true);
            b->move(b->x(), t);
            t += b->height() + 8;
        }
    resize(width(), t);
}

void TVXGroupBoxEx::SetAutoHeight(bool value) {
    AutoHeight = value;
    int bottom = -1;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a lowest child at 54
    // with height 20 gives 74 and a box of 82. Child windows are not counted.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    if (bottom >= 0) resize(width(), bottom + 8);
}

// ---------------------------------------------------------------------------------------------
// TVXRadioButtonG

TVXRadioButtonG::TVXRadioButtonG(QWidget* parent, TVXComponent* owner)
    : QRadioButton(parent), TVXWinControl(this, owner) {
    setAutoExclusive(false);
    resize((120 * logicalDpiX() + 48) / 96, ScaledHeight(this, 20));
    NavMarks = NAV_CONTROL;
    Color = Globals ? Globals->CheckCellColor : GetSystemColor(COLOR_BTNFACE);
    FontColor = Globals ? Globals->CheckTextColor : 0;
    VXEnsureFocusTracking();
}

void TVXRadioButtonG::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_RADIOBUTTONG;
    NavMarks = NAV_CONTROL;
}

bool TVXRadioButtonG::GetChecked() {
    last_ = isChecked();
    return last_;
}

void TVXRadioButtonG::SetChecked(bool value) {
    last_ = value;
    setChecked(value);
    SetData(nullptr, soNormalSet);
}

// The grid is told to commit only if the item was written, so an unbound button sends nothing.
// SetChecked() without an argument sends the command in either case.
void TVXRadioButtonG::SetCheck(bool value) {
    setChecked(value);
    if (SetData(nullptr, soNormalSet) && ControlMaster) SendVXMessage(ControlMaster, WM_GRID_COMMAND, 7, 0);
}

void TVXRadioButtonG::SetChecked() {
    setChecked(true);
    SetData(nullptr, soNormalSet);
    if (ControlMaster) SendVXMessage(ControlMaster, WM_GRID_COMMAND, 7, 0);
}

void TVXRadioButtonG::Click() {
    if (AllowUncheck)
        SetCheck(!GetChecked());
    else
        SetCheck(true);
    // Emitted by hand because the mouse and key handlers bypass Qt's own click handling. The item
    // is already written when listeners hear of it.
    emit clicked(isChecked());
}

void TVXRadioButtonG::GetData() {
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return;
    const TVXString path = VXFromQString(Reference);
    // Reading shows the state only; it never writes.
    if (IntType == itByte)
        last_ = data->GetByte(path.c_str()) == OwnByte();
    else
        last_ = data->GetBool(path.c_str());
    setChecked(last_);
    update();
}

bool TVXRadioButtonG::SetData(void* value, eSetOperation) {
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return false;
    const TVXString path = VXFromQString(Reference);
    bool state = false;
    if (IntType == itBool) {
        // A given value is read as a single byte for both item types, so callers must not pass a
        // pointer to a wider number and expect all of it to count.
        state = value ? *static_cast<uint8_t*>(value) != 0 : GetChecked();
        data->SetBool(path.c_str(), state);
    } else {
        const uint8_t b = value ? *static_cast<uint8_t*>(value) : (GetChecked() ? OwnByte() : 0);
        data->SetByte(path.c_str(), b);
        state = b == 1;
    }
    // Change handlers run only for a control in its normal function; in any other the item is
    // written silently.
    if (ControlFunction == cfNormal) {
        if (OnChangeData) OnChangeData(this, state, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    return true;
}

// A pattern of another class gives only the common properties. OnChangeData is not among those
// copied here.
void TVXRadioButtonG::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXRadioButtonG*>(pattern);
    if (!p) return;
    IntType = p->IntType;
    Index = p->Index;
    AllowUncheck = p->AllowUncheck;
}

void TVXRadioButtonG::SetActive() {
    MStatus = stActive;
    Color = Globals ? Globals->CheckActiveColor : 0xFF0000;
    FontColor = Globals ? Globals->CheckActiveTextColor : 0xFFFFFF;
    update();
    TVXWinControl::SetActive();
}

void TVXRadioButtonG::SetInactive() {
    MStatus = stInactive;
    TVXComponent* owner = Owner();
    // The resting colour comes from the owner, not from the parent widget as in TVXRadioButton,
    // and only if the owner is a form, a frame or a panel.
    if (owner && (IsFormLike(owner) || owner->Tag == TAG_VX_PANEL)) Color = owner->GetColor();
    FontColor = Globals ? Globals->CheckTextColor : 0;
    update();
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(this);
}

bool TVXRadioButtonG::KillFocus(QWidget*) {
    SetInactive();
    return true;
}

void TVXRadioButtonG::FocusGained(QWidget*) {
    SetActive();
}

// Acts on the press, after taking the focus so that the button is active first. The release
// handler is empty, so one click can't count twice.
void TVXRadioButtonG::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    SetFocus();
    Click();
}

void TVXRadioButtonG::WMKeyDown(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_X:
        Click();
        break;
    // Returns at once, so that Space does not reach the common key handling after the click.
    case Qt::Key_Space:
        Click();
        return;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
}

void TVXRadioButtonG::paintEvent(QPaintEvent*) {
    PaintRadio(this, this);
}

bool TVXRadioButtonG::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QRadioButton::event(e);
}
