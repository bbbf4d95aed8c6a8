/*
 * Binds a check box to a data item, or to one bit of it, and makes undo entries for its changes. A
 * click, a key or SetChecked leads to CheckStateMessage, which calls SetData; SetData calls
 * SetChecked again with fromData_ set, so the inner call changes the shown state without storing
 * again, and then writes the item. GetData goes the other way and sets both flags, so loading
 * neither writes back nor is stopped by ReadOnly. Outside such a load, ReadOnly holds for
 * SetChecked calls from code as well as for the user.
 */
#include "VXCheckBox.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXSheetLink.h"
#include "VXString.h"
#include "VXUndoStack.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

class TCheckState : public TVXUndoState {
public:
    explicit TCheckState(bool c) : Checked(c) {}
    bool Checked;
};

// Sets a flag for the time of one call.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    // Puts back the earlier value rather than false, so scopes can nest: CreateWnd sets
    // programmatic_, GetData sets it again, and the end of the inner scope leaves it true. An
    // early return or an exception restores it too.
    ~FlagScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

} // namespace

const char* const TVXCheckBox::UndoDescription = "Změna zaškrtávacího políčka";

TVXCheckBox::TVXCheckBox(QWidget* parent, TVXComponent* owner)
    : QCheckBox(parent), TVXWinControl(this, owner) {
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    // Scales a height of 20 at 96 dpi and rounds to the nearest pixel by adding half the divisor:
    // 100 dpi gives 2048 / 96 = 21, where plain division would give 20.
    resize(120, (20 * logicalDpiY() + 48) / 96);
    Transparent = true;
    Tag = TAG_VX_CHECKBOX;
    NavMarks = NAV_CONTROL;
    // Matches the default taLeft. SetTextAlignment returns early on an equal value, so it would
    // not set this direction later.
    setLayoutDirection(Qt::RightToLeft);
    VXEnsureFocusTracking();
}

void TVXCheckBox::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_CHECKBOX;
    NavMarks = NAV_CONTROL;
    if (MStatus == stInactive) {
        // The colours of an inactive box, without the notifications of a status change.
        TVXComponent* parent = VXComponentOf(parentWidget());
        if (!isEnabled())
            Color = Globals ? Globals->DisabledColor : GetSystemColor(COLOR_BTNFACE);
        else if (Transparent && parent)
            Color = parent->GetColor();
        else
            Color = InactiveColorUse ? InactiveColor
                                     : (Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW));
        FontColor = Globals ? Globals->CheckTextColor : 0;
        ApplyPalette();
    }
    // The first call only marks the box as set up. A later one, such as that from
    // SetTextAlignment, also reloads the state from the data.
    if (created_) {
        FlagScope p(programmatic_);
        GetData();
    }
    created_ = true;
}

void TVXCheckBox::SetTextAlignment(eTextAlignment value) {
    if (value == TextAlignment) return;
    TextAlignment = value;
    // The caption left of the box (taLeft) or right of it.
    setLayoutDirection(value == taLeft ? Qt::RightToLeft : Qt::LeftToRight);
    CreateWnd();
}

void TVXCheckBox::SetCheckAlignment(eCheckAlignment value) {
    if (value == CheckAlignment) return;
    CheckAlignment = value;
    CreateWnd();
}

void TVXCheckBox::SetChecked(bool value) {
    if (isChecked() == value) return;
    CheckStateMessage(value);
}

// Qt calls this for a click. The base version is not called, so the state changes only through
// CheckStateMessage, which can refuse it.
void TVXCheckBox::nextCheckState() {
    CheckStateMessage(!isChecked());
}

void TVXCheckBox::CheckStateMessage(bool state) {
    if (!programmatic_ && ReadOnly) return;
    // fromData_ is set while SetData or GetData is already dealing with the item; skipping SetData
    // then ends the recursion. Both callers pass the opposite of the shown state, so next equals
    // state here.
    if (!fromData_) {
        bool next = !isChecked();
        SetData(&next, soNormalSet);
    }
    // After a full SetData the state usually stands already and this changes nothing. It does the
    // work in the nested call, and for a grid pattern, whose SetData returns at once.
    setChecked(state);
    if (OnCheckChanged) OnCheckChanged(this);
}

// BitNr 9 gives 0x200 for a Word item but 0 for a Byte item. With a zero mask GetData shows the
// box unchecked and SetData writes the value back as it was read. The range check also keeps the
// shift below 32, beyond which it would be undefined.
uint32_t TVXCheckBox::BitMask() const {
    const int32_t width = IntType == itByte ? 8 : IntType == itWord ? 16 : 32;
    if (BitNr < 0 || BitNr >= width) return 0;
    return 1u << BitNr;
}

void TVXCheckBox::GetData() {
    if (IsPattern()) return;
    CreateUndo(uikChange, 2, UndoDescription);
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return;
    const TVXString path = VXFromQString(Reference);
    bool state = false;
    if (IntType == itBool) {
        state = data->GetBool(path.c_str()) != 0;
    } else {
        const uint32_t v = IntType == itByte   ? data->GetByte(path.c_str())
                           : IntType == itWord ? data->GetWord(path.c_str())
                                               : data->GetDword(path.c_str());
        // Without a bit number any value but 0 counts as checked: a stored 5 shows a check mark,
        // and the next store writes 1 or 0 in its place.
        state = BitNr < 0 ? v != 0 : (v & BitMask()) != 0;
    }
    FlagScope d(fromData_), p(programmatic_);
    SetChecked(state);
}

bool TVXCheckBox::SetData(void* value, eSetOperation operation) {
    if (IsPattern()) return false;
    // SaveUndoState reads the shown state, so the undo entries come before SetChecked below; made
    // after it, they would hold the new state.
    CreateUndo(uikGroupStart, 2, UndoDescription);
    CreateUndo(operation == soUndoSet ? uikChange : uikSingle, 2, UndoDescription);
    bool state = isChecked();
    if (value) {
        state = *static_cast<bool*>(value);
        FlagScope d(fromData_);
        SetChecked(state);
    }
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) {
        if (OnChangeData) OnChangeData(this, state, false);
        // The group opened above is closed here too.
        CreateUndo(uikGroupEnd, 2, UndoDescription);
        return false;
    }
    const TVXString path = VXFromQString(Reference);
    const char* p = path.c_str();
    bool changed = false;
    if (IntType == itBool) {
        if ((data->GetBool(p) != 0) != state) {
            data->SetBool(p, state);
            changed = true;
        }
    } else {
        // The whole value is read first so that changing one bit keeps the others: with BitNr 2,
        // checking turns 0x09 into 0x0D and clearing turns it back into 0x09.
        uint32_t v = IntType == itByte   ? data->GetByte(p)
                     : IntType == itWord ? data->GetWord(p)
                                         : data->GetDword(p);
        if (BitNr < 0)
            v = state ? 1 : 0;
        else if (state)
            v |= BitMask();
        else
            v &= ~BitMask();
        if (IntType == itByte)
            data->SetByte(p, static_cast<uint8_t>(v));
        else if (IntType == itWord)
            data->SetWord(p, static_cast<uint16_t>(v));
        else
            data->SetDword(p, v);
    }
    // Only a box in normal use raises these notices, and not for an undo step.
    if (ControlFunction == cfNormal && operation != soUndoSet) {
        if (OnChangeData) OnChangeData(this, state, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    CreateUndo(uikGroupEnd, 2, UndoDescription);
    if (changed)
        if (IVXSheet* sheet = VXSheetOf(this)) sheet->DataChanged();
    return true;
}

void TVXCheckBox::ChangeData(bool onLoad) {
    if (OnChangeData) OnChangeData(this, isChecked(), onLoad);
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TVXCheckBox::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXCheckBox*>(pattern);
    if (!p) return;
    setText(p->text());
    OnChangeData = p->OnChangeData;
    SetTextAlignment(p->TextAlignment);
    SetCheckAlignment(p->CheckAlignment);
    IntType = p->IntType;
    BitNr = p->BitNr;
}

void TVXCheckBox::SetActive() {
    Color = Globals ? Globals->CheckActiveColor : 0xFF0000;
    FontColor = Globals ? Globals->CheckActiveTextColor : 0xFFFFFF;
    ApplyPalette();
    TVXWinControl::SetActive();
}

void TVXCheckBox::SetInactive() {
    FontColor = Globals ? Globals->CheckTextColor : 0;
    TVXWinControl::SetInactive();
}

bool TVXCheckBox::KillFocus(QWidget* receiving) {
    SetInactive();
    return TVXWinControl::KillFocus(receiving);
}

void TVXCheckBox::FocusGained(QWidget* previous) {
    SetActive();
    TVXWinControl::FocusGained(previous);
}

void TVXCheckBox::WMKeyDown(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl) SetChecked(!GetChecked());
        break;
    case Qt::Key_Delete:
        SetChecked(false);
        break;
    case Qt::Key_X:
        SetChecked(true);
        break;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
}

TVXUndoState* TVXCheckBox::SaveUndoState() {
    return new TCheckState(isChecked());
}

void TVXCheckBox::ApplyUndoState(TVXUndoItem* entry) {
    auto* state = dynamic_cast<TCheckState*>(entry->State);
    // An entry without a check state is ignored, and the focus then stays where it is.
    if (!state) return;
    SetChecked(state->Checked);
    SetFocus();
    SetActive();
}

void TVXCheckBox::paintEvent(QPaintEvent*) {
    // The state colours fill the whole control; the box itself stays in the window colour.
    QStylePainter p(this);
    p.fillRect(rect(), VXColor(Color));
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::Base, VXColor(GetSystemColor(COLOR_WINDOW)));
    // Box and caption at the top, in the middle or at the bottom of a taller control.
    const int line = std::min(option.rect.height(), sizeHint().height());
    // With a control 40 high and a line of 20, caTop keeps rows 0 to 19, and caBottom moves the
    // top to 39 + 1 - 20 = 20, since QRect's bottom is the last row inside. caCenter leaves the
    // full height to the style.
    if (CheckAlignment == caTop)
        option.rect.setHeight(line);
    else if (CheckAlignment == caBottom)
        option.rect.setTop(option.rect.bottom() + 1 - line);
    p.drawControl(QStyle::CE_CheckBox, option);
}

bool TVXCheckBox::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QCheckBox::event(e);
}

void TVXCheckBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            Color = InactiveColorUse ? InactiveColor
                                     : (Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW));
            FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
        } else {
            Color = Globals ? Globals->DisabledColor : GetSystemColor(COLOR_BTNFACE);
            FontColor = Globals ? Globals->DisabledTextColor : GetSystemColor(COLOR_WINDOWTEXT);
        }
        ApplyPalette();
    }
    QCheckBox::changeEvent(e);
}
