/*
 * Gives windowed controls their shared behaviour on top of Qt: owner lists, colours, focus
 * hand-over, key routing and undo entries. A widget passes its events to ControlEvent, which
 * splits a key press into a key part and a character part; either part may end in the widget's own
 * key handling. Movement keys go as posted messages to the grid or sheet the control works for,
 * otherwise to the focus walk. One application-wide handler turns Qt's focus changes into
 * KillFocus and FocusGained calls. The status (inactive, active, edited) steers recolouring,
 * Escape and the commit at the end of a Tab walk.
 */
#include "VXWinControl.h"

#include "Cp1250.h"
#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXString.h"
#include "VXUndoStack.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QWheelEvent>

void PostVXMessage(QObject* to, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    // The event must be on the heap, because Qt's queue takes ownership and deletes it after
    // delivery. A receiver's Result is therefore lost; use the Send functions when an answer is
    // needed.
    if (to) QCoreApplication::postEvent(to, new TVXMessageEvent(msg, wParam, lParam));
}

// The return value tells an answer of 0 apart from no answer at all. For a null receiver *result
// stays untouched, so callers set it beforehand.
bool SendVXMessageHandled(QObject* to, uint32_t msg, intptr_t wParam, intptr_t lParam, intptr_t* result) {
    if (!to) return false;
    // Lives on the stack, since sendEvent returns after the receiver has finished and does not
    // take ownership. Result has to be copied out before the return.
    TVXMessageEvent e(msg, wParam, lParam);
    QCoreApplication::sendEvent(to, &e);
    if (result) *result = e.Result;
    return e.Handled;
}

intptr_t SendVXMessage(QObject* to, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    SendVXMessageHandled(to, msg, wParam, lParam, &result);
    return result;
}

QString VXToQString(const TVXString& text) {
    // The length is passed explicitly, so the conversion does not depend on finding a terminating
    // zero.
    return QString::fromStdString(Cp1250ToUtf8(std::string_view(text.c_str(), text.Length())));
}

TVXString VXFromQString(const QString& text) {
    return TVXString(Utf8ToCp1250(text.toStdString()));
}

QColor VXColor(uint32_t colorRef) {
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

uint32_t VXColorRef(const QColor& color) {
    // The inverse of VXColor. Alpha is dropped, so a translucent colour comes back opaque after a
    // round trip.
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

void VXEnsureFocusTracking() {
    static bool connected = false;
    // The flag is set only once an application object exists, so a call made too early leaves the
    // connection to a later one.
    if (connected || !qApp) return;
    connected = true;
    // The control that was told it gained the focus; only it is told that it lost it.
    static QPointer<QWidget> gained;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (old && old == gained) {
            // Cleared before the call because KillFocus may move the focus, which runs this
            // handler again from inside; the nested run must not tell the same control twice.
            gained = nullptr;
            if (TVXWinControl* c = TVXWinControl::Of(old)) c->KillFocus(now);
        }
        // A refused commit may have taken the focus back meanwhile.
        if (now && QApplication::focusWidget() == now && gained != now) {
            // Recorded before the call for the same reason: if FocusGained moves the focus on, the
            // nested run finds this widget as the one to be told of the loss.
            gained = now;
            if (TVXWinControl* c = TVXWinControl::Of(now)) c->FocusGained(old);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// TVXComponent

namespace {
bool IsOwnerKind(int32_t tag) {
    return tag == TAG_VX_FORM || tag == TAG_VX_FRAME || tag == TAG_VX_DYNAMICPANEL;
}
} // namespace

TVXComponent::TVXComponent(QWidget* self, TVXComponent* owner) : self_(self) {
    // The search starts at the parent, so a form never picks itself. Without a matching ancestor
    // the component stays unowned.
    if (!owner && self_)
        for (QWidget* p = self_->parentWidget(); p; p = p->parentWidget())
            if (TVXComponent* c = VXComponentOf(p); c && IsOwnerKind(c->Tag)) {
                owner = c;
                break;
            }
    SetOwner(owner);
}

TVXComponent::~TVXComponent() {
    // The back pointers are cleared directly: SetOwner(nullptr) on a child would erase from the
    // list being walked. A child destroyed later then finds no owner and does not touch this freed
    // list.
    for (TVXComponent* c : components_)
        c->owner_ = nullptr;
    components_.clear();
    SetOwner(nullptr);
}

// Passing the current owner again is not a no-op: the component leaves the list and rejoins at its
// end, which changes the order GetComponent and FindComponent see.
void TVXComponent::SetOwner(TVXComponent* owner) {
    if (owner_) {
        auto& list = owner_->components_;
        std::erase(list, this);
    }
    owner_ = owner;
    if (owner_) owner_->components_.push_back(this);
}

TVXComponent* TVXComponent::GetComponent(int32_t index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(index)];
}

TVXComponent* TVXComponent::FindComponent(const QString& name) const {
    // With duplicate object names the component that joined first wins.
    for (TVXComponent* c : components_)
        if (c->Widget() && c->Widget()->objectName() == name) return c;
    return nullptr;
}

QWidget* TVXComponent::ClientWidget() const {
    return self_;
}

uint32_t TVXComponent::GetColor() const {
    return self_ ? VXColorRef(self_->palette().color(QPalette::Window)) : 0;
}

TVXComponent* VXComponentOf(const QWidget* widget) {
    // A cross-cast from the widget base to the mixin base of the same object, resolved at run
    // time; it needs the complete object and yields null for a null widget. The const_cast is
    // there because dynamic_cast cannot remove const.
    return dynamic_cast<TVXComponent*>(const_cast<QWidget*>(widget));
}

int32_t VXTag(const QWidget* widget) {
    if (!widget) return 0;
    if (const TVXComponent* c = VXComponentOf(widget)) return c->Tag;
    return widget->property("VXTag").toInt();
}

uint32_t VXNavMarks(const QWidget* widget) {
    if (!widget) return 0;
    if (const TVXComponent* c = VXComponentOf(widget)) return c->NavMarks;
    return widget->property("VXNavMarks").toUInt();
}

// ---------------------------------------------------------------------------------------------
// TVXWinControl

TVXWinControl::TVXWinControl(QWidget* self, TVXComponent* owner) : TVXComponent(self, owner) {
    VXEnsureFocusTracking();
    self->setFocusPolicy(Qt::StrongFocus);
    // Only the fields are set here; the widget's palette stays as it was until something calls
    // ApplyPalette. Without a configuration the system colours stand in.
    Color = Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW);
    FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    // QFontInfo reports the pixel size of the font actually used, also for a font given in points,
    // where QFont::pixelSize() would return -1.
    DesignFontHeight = QFontInfo(self->font()).pixelSize();
}

TVXWinControl::~TVXWinControl() = default;

TVXWinControl* TVXWinControl::Of(const QWidget* widget) {
    return dynamic_cast<TVXWinControl*>(const_cast<QWidget*>(widget));
}

bool TVXWinControl::SetData(void*, eSetOperation) {
    return true;
}

TVXDataObject* TVXWinControl::DataObject() const {
    return GetDataObject(Owner());
}

void TVXWinControl::Loaded() {
    if (ControlFunction == cfNormal) {
        // The order matters: ChangeData has to see the value that GetData has just fetched.
        GetData();
        ChangeData(true);
    }
}

void TVXWinControl::SetActive() {
    // The status changes before the hooks run, so a handler that reads it sees the new state. The
    // control's own hook comes first, then the configuration's, which receives the widget instead
    // of the control.
    MStatus = stActive;
    if (OnActive) OnActive(this);
    if (Globals && Globals->OnControlActive) Globals->OnControlActive(Widget());
}

void TVXWinControl::SetEdited() {
    MStatus = stEdited;
    if (OnEdited) OnEdited(this);
    if (Globals && Globals->OnControlEdited) Globals->OnControlEdited(Widget());
}

void TVXWinControl::SetInactive() {
    MStatus = stInactive;
    QWidget* w = Widget();
    // Three cases choose the background: enabled and opaque takes its own inactive colour or the
    // configured one, enabled and transparent borrows from the parent, disabled takes the disabled
    // colour.
    if (w->isEnabled() && !Transparent) {
        Color = InactiveColorUse ? InactiveColor
                                 : (Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW));
    } else if (w->isEnabled()) {
        // Only a form, a frame or another control lends its colour. Under any other parent Color
        // keeps its last value.
        TVXComponent* parent = VXComponentOf(w->parentWidget());
        if (parent && (parent->Tag == TAG_VX_FORM || parent->Tag == TAG_VX_FRAME || Of(parent->Widget())))
            Color = parent->GetColor();
    } else {
        Color = Globals ? Globals->DisabledColor : GetSystemColor(COLOR_BTNFACE);
    }
    // Painted before the hooks, so a handler that sets another colour has the last word.
    ApplyPalette();
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(w);
}

bool TVXWinControl::KillFocus(QWidget*) {
    return true;
}

void TVXWinControl::FocusGained(QWidget* previous) {
    // A cell editor leaves the sheet alone, as it gains the focus on behalf of its own sheet.
    // Without a previous widget there is nobody to ask.
    if (Sheet || !previous) return;
    // The sheet whose editor had the focus leaves its edit mode.
    auto* sheet = reinterpret_cast<QObject*>(SendVXMessage(previous, WM_GET_SHEET_PTR));
    // A previous widget that does not know the message answers 0, read here as no sheet. The
    // second test covers the focus returning from an editor to the sheet itself, which is not told
    // to leave edit mode.
    if (sheet && sheet != Widget()) SendVXMessage(sheet, WM_SHEET_COMMAND, 12, 0);
}

void TVXWinControl::SetFocus() {
    FocusControl(Widget());
}

// True means the command was queued, not that the grid acted on it. ControlMaster turns null when
// the grid is destroyed, and the key then falls through to the sheet or the focus walk.
bool TVXWinControl::ForwardToGrid(int32_t command, intptr_t lParam) {
    if ((ControlFunction != cfGridPattern && ControlFunction != cfGridControl) || !ControlMaster)
        return false;
    // Posted rather than sent, so the current key event is finished before the grid reacts.
    PostVXMessage(ControlMaster, WM_GRID_COMMAND, command, lParam);
    return true;
}

bool TVXWinControl::ForwardToSheet(int32_t command) {
    if (!Sheet) return false;
    PostVXMessage(Sheet, WM_SHEET_COMMAND, command, 0);
    return true;
}

bool TVXWinControl::OnVK_LEFT() {
    // The grid is asked first and the sheet only if there is no grid; either one consumes the key.
    // Their command numbers differ: Left is 0 for a grid but 3 for a sheet. The other movement
    // keys follow the same pattern.
    if (ForwardToGrid(0, 0) || ForwardToSheet(3)) return false;
    MoveFocusLeft(Widget(), aaLeft, SkipOrder);
    // True after a focus move too, so WMKeyDown still hands the key to this widget's own handling.
    return true;
}

bool TVXWinControl::OnVK_RIGHT() {
    if (ForwardToGrid(1, 0) || ForwardToSheet(4)) return false;
    MoveFocusRight(Widget(), aaRight, SkipOrder);
    return true;
}

bool TVXWinControl::OnVK_UP() {
    if (ForwardToGrid(2, 0) || ForwardToSheet(1)) return false;
    MoveFocusUp(Widget(), aaUp, SkipOrder);
    return true;
}

bool TVXWinControl::OnVK_DOWN() {
    if (ForwardToGrid(3, 0) || ForwardToSheet(2)) return false;
    MoveFocusDown(Widget(), aaDown, SkipOrder);
    return true;
}

// Ctrl has a meaning of its own only for a grid or sheet; elsewhere the focus moves as with plain
// Up.
bool TVXWinControl::OnCtrlUp() {
    if (ForwardToGrid(8, 0) || ForwardToSheet(13)) return false;
    MoveFocusUp(Widget(), aaUp, SkipOrder);
    return true;
}

bool TVXWinControl::OnCtrlDown() {
    if (ForwardToGrid(9, 0) || ForwardToSheet(14)) return false;
    MoveFocusDown(Widget(), aaDown, SkipOrder);
    return true;
}

void TVXWinControl::TabWalk(bool forward) {
    QWidget* self = Widget();
    // The explicit neighbour (aaRight or aaLeft) and SkipOrder take part in this first step; a
    // successful move ends the walk.
    if (forward ? MoveFocusRight(self, aaRight, SkipOrder) : MoveFocusLeft(self, aaLeft, SkipOrder)) return;
    QWidget* row = FindNeighbourControl(self, forward ? fdDown : fdUp);
    if (!row) {
        // Nowhere to move on: what was typed is committed where it stands, as leaving commits it
        // (else Enter in the last edit of a page would keep its value from the record).
        if (MStatus == stEdited) KillFocus(self);
        return;
    }
    // Along the row to its first (last) control; a walk that comes back on itself ends.
    QList<QWidget*> seen{row};
    for (;;) {
        // Tab enters the next row at its start: if the control found below is B in a row A B C,
        // the steps to the left end at A. Shift+Tab mirrors this, going up and then right to C.
        QWidget* next = FindNeighbourControl(row, forward ? fdLeft : fdRight);
        if (!next || seen.contains(next)) break;
        seen.append(next);
        row = next;
    }
    FocusControl(row);
}

bool TVXWinControl::OnVK_TAB() {
    // Grids get one command for both directions, with lParam 1 for Shift+Tab. Sheets get the codes
    // of Right and Left, so Tab moves by a cell there.
    if (ForwardToGrid(4, 0) || ForwardToSheet(4)) return false;
    TabWalk(true);
    return true;
}

bool TVXWinControl::OnShiftVK_TAB() {
    if (ForwardToGrid(4, 1) || ForwardToSheet(3)) return false;
    TabWalk(false);
    return true;
}

bool TVXWinControl::OnPageUp() {
    if (ForwardToGrid(10, 0) || ForwardToSheet(10)) return false;
    MoveFocusPageUp(Widget());
    return true;
}

bool TVXWinControl::OnPageDown() {
    if (ForwardToGrid(11, 0) || ForwardToSheet(11)) return false;
    MoveFocusPageDown(Widget());
    return true;
}

bool TVXWinControl::OnHome() {
    if (ForwardToGrid(12, 0) || ForwardToSheet(8)) return false;
    MoveFocusHome(Widget());
    return true;
}

bool TVXWinControl::OnEnd() {
    if (ForwardToGrid(13, 0) || ForwardToSheet(9)) return false;
    MoveFocusEnd(Widget());
    return true;
}

bool TVXWinControl::OnEscape() {
    // Only an active, unedited control closes the form. With an edit pending, true leaves Escape
    // to the widget's own handling.
    if (MStatus != stActive) return true;
    TVXForm* form = GetOwnerForm(this);
    if (!form) return true;
    form->Close();
    return false;
}

// Unlike Escape, this closes the form whatever the status, even with an edit pending.
bool TVXWinControl::OnCtrlEnter() {
    TVXForm* form = GetOwnerForm(this);
    if (!form) return true;
    form->Close();
    return false;
}

// Keeps typing out of a pattern control: the grid gets the first UTF-16 unit of the text instead,
// 97 for "a" or 0 for an empty text. A button posts nothing but still consumes the key.
bool TVXWinControl::OnTextKey(QKeyEvent* e) {
    if (ControlFunction != cfGridPattern || !ControlMaster) return false;
    if (Tag != TAG_VX_BUTTON) {
        const QString text = e->text();
        PostVXMessage(ControlMaster, WM_GRID_INC, text.isEmpty() ? 0 : text.at(0).unicode(), 0);
    }
    return true;
}

bool TVXWinControl::OnObjCut() {
    // The answer is true whether or not a sheet took the command, so it cannot be used to tell the
    // two apart.
    ForwardToSheet(16);
    return true;
}

bool TVXWinControl::OnObjCopy() {
    ForwardToSheet(15);
    return true;
}

bool TVXWinControl::OnObjPaste() {
    ForwardToSheet(17);
    return true;
}

bool TVXWinControl::OnObjClear() {
    ForwardToSheet(7);
    return true;
}

bool TVXWinControl::OnVK_INSERT() {
    // ForwardToGrid would also accept a pattern control, so the extra test limits this to cell
    // editors. The widget travels as lParam to tell the grid which editor asked.
    if (ControlFunction == cfGridControl && ForwardToGrid(6, reinterpret_cast<intptr_t>(Widget())))
        return false;
    if (ForwardToSheet(6)) return false;
    return true;
}

bool TVXWinControl::OnCtrlDelete() {
    if (ControlFunction == cfGridControl && ForwardToGrid(5, reinterpret_cast<intptr_t>(Widget())))
        return false;
    if (ForwardToSheet(7)) return false;
    // Without a grid or sheet the key reaches the widget, unless the control is read-only, where
    // false consumes it.
    return !ReadOnly;
}

bool TVXWinControl::OnVK_DELETE() {
    return !ReadOnly;
}

void TVXWinControl::WMCut() {
    InheritedCut();
}

void TVXWinControl::WMCopy() {
    InheritedCopy();
}

void TVXWinControl::WMPaste() {
    if (ControlFunction == cfGridPattern && ControlMaster) {
        // The return below applies to buttons as well: a pattern control's own content is not
        // pasted into, even when no command is posted.
        if (Tag != TAG_VX_BUTTON) PostVXMessage(ControlMaster, WM_GRID_COMMAND, 14, 0);
        return;
    }
    InheritedPaste();
}

void TVXWinControl::CopyFromPattern(TVXWinControl* pattern, int32_t, bool) {
    if (!pattern) return;
    QWidget* w = Widget();
    const QWidget* p = pattern->Widget();
    w->move(p->pos());
    Tag = pattern->Tag;
    w->resize(p->size());
    DesignLeft = pattern->DesignLeft;
    DesignTop = pattern->DesignTop;
    DesignWidth = pattern->DesignWidth;
    DesignHeight = pattern->DesignHeight;
    DesignFontHeight = pattern->DesignFontHeight;
    w->setFont(p->font());
    Color = pattern->Color;
    FontColor = pattern->FontColor;
    ApplyPalette();
    SkipOrder = pattern->SkipOrder;
    // Goes through the setter instead of a plain assignment, so RecreateWnd runs when the
    // alignment really differs.
    SetAlignment(pattern->Alignment);
}

bool TVXWinControl::ResizeControl(int32_t x, int32_t y) {
    QWidget* w = Widget();
    // Computed from the design bounds, not the current ones, so repeated resizing does not pile up
    // rounding errors. Integer division truncates: at 150 percent a design width of 75 becomes
    // 112.
    w->setGeometry(x * DesignLeft / 100, y * DesignTop / 100, x * DesignWidth / 100, y * DesignHeight / 100);
    // The smaller factor keeps the text within both directions: 150 by 120 percent turns a 13
    // pixel font into 15 (1560 / 100).
    const int32_t height = std::min(x, y) * DesignFontHeight / 100;
    // QFont needs a pixel size above zero; with tiny factors the previous font stays.
    if (height > 0) {
        QFont f = w->font();
        f.setPixelSize(height);
        w->setFont(f);
    }
    return true;
}

void TVXWinControl::CreateWnd() {
    const QRect g = Widget()->geometry();
    DesignLeft = g.left();
    DesignTop = g.top();
    DesignWidth = g.width();
    DesignHeight = g.height();
    // Stops a later Polish event from replacing the design bounds with a geometry that
    // ResizeControl has already scaled.
    created_ = true;
}

void TVXWinControl::SetInactiveColorUse(bool value) {
    if (value == InactiveColorUse) return;
    InactiveColorUse = value;
    // Repaints only while the inactive colour is what the widget shows, the same conditions
    // SetInactive uses. Otherwise the new setting takes effect at the next SetInactive.
    if (MStatus == stInactive && !Transparent && Widget()->isEnabled())
        SetColor(value ? InactiveColor : (Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW)));
}

void TVXWinControl::SetInactiveColor(uint32_t color) {
    if (color == InactiveColor) return;
    InactiveColor = color;
    if (InactiveColorUse && MStatus == stInactive && !Transparent && Widget()->isEnabled()) SetColor(color);
}

void TVXWinControl::SetTransparent(bool value) {
    if (value == Transparent) return;
    Transparent = value;
    // No colour is recomputed here; Transparent enters the choice of background when SetInactive
    // next runs.
    RecreateWnd();
}

void TVXWinControl::SetAlignment(eAlignment value) {
    if (value == Alignment) return;
    Alignment = value;
    RecreateWnd();
    Widget()->update();
}

void TVXWinControl::SetColor(uint32_t color) {
    Color = color;
    ApplyPalette();
}

void TVXWinControl::SetFontColor(uint32_t color) {
    FontColor = color;
    ApplyPalette();
}

void TVXWinControl::ApplyPalette() {
    QWidget* w = Widget();
    QPalette pal = w->palette();
    const QColor back = VXColor(Color), text = VXColor(FontColor);
    // All three groups get the same colours, otherwise the look would change when the window loses
    // activation or the widget is disabled. Base and Window are both set because input widgets
    // fill with Base and others with Window.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, back);
        pal.setColor(g, QPalette::Window, back);
        pal.setColor(g, QPalette::Text, text);
        pal.setColor(g, QPalette::WindowText, text);
    }
    w->setPalette(pal);
}

void TVXWinControl::RecreateWnd() {}

void TVXWinControl::CreateUndo(uint8_t kind, uint8_t source, const char* description) {
    if (!Globals || !Globals->UndoStack) return;
    TVXUndoStack* stack = Globals->UndoStack;
    if (kind == uikChange && !stack->GroupOpen) return;
    // An assigned handler replaces the standard recording entirely, so it has to add its own entry
    // to the stack.
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    // Null is the base class's answer: a control that does not override SaveUndoState records
    // nothing.
    TVXUndoState* state = SaveUndoState();
    if (!state) return;
    TVXUndoItem item;
    item.Window = Widget();
    item.Source = source;
    item.Kind = kind;
    item.State = state;
    item.Form = GetOwnerForm(Owner());
    item.Description = description;
    stack->AddItem(&item);
}

void TVXWinControl::MakeUndo(TVXUndoItem* entry, bool remove) {
    if (!Globals || !Globals->UndoStack || !entry) return;
    TVXUndoStack* stack = Globals->UndoStack;
    // A handler also takes over the removal: `remove` is not passed to it, and RemoveItem below is
    // skipped.
    if (OnMakeUndo) {
        OnMakeUndo(this, entry, stack);
        return;
    }
    // The state is put back before the entry leaves the stack, because the entry is still being
    // read here.
    ApplyUndoState(entry);
    if (remove) stack->RemoveItem(entry);
}

bool TVXWinControl::IsCharacter(const QKeyEvent* e) const {
    // These keys count whatever the modifiers are; WMChar sorts out the ones that type nothing,
    // such as Ctrl+Enter.
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    const QString text = e->text();
    // Function and arrow keys carry no printable text and end here. The first character decides.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Ctrl with Alt is AltGr, which types characters.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
    return !(mods & Qt::MetaModifier);
}

void TVXWinControl::DefaultKeyDown(QKeyEvent* e) {
    // The character part types characters; Tab has no handling of its own in a control.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || IsCharacter(e)) return;
    // Together with the reset in ProcessKeyPress this keeps InheritedKeyPress to one call per key
    // press, although the key part and the character part can both ask for it.
    if (keyDefaultDone_) return;
    keyDefaultDone_ = true;
    InheritedKeyPress(e);
}

void TVXWinControl::DefaultChar(QKeyEvent* e) {
    if (keyDefaultDone_) return;
    keyDefaultDone_ = true;
    InheritedKeyPress(e);
}

void TVXWinControl::WMKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier;
    bool go = true;
    switch (e->key()) {
    case Qt::Key_Tab:
        // Shift+Tab can arrive as Tab with Shift or as Backtab; both end in the same operation.
        // The results are dropped, as DefaultKeyDown ignores Tab anyway.
        if (shift)
            OnShiftVK_TAB();
        else
            OnVK_TAB();
        break;
    case Qt::Key_Backtab:
        OnShiftVK_TAB();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter has no key operation. It counts as a character, so DefaultKeyDown skips it
        // and WMChar delivers it.
        if (ctrl) go = OnCtrlEnter();
        break;
    case Qt::Key_Escape:
        go = OnEscape();
        break;
    case Qt::Key_PageUp:
        go = OnPageUp();
        break;
    case Qt::Key_PageDown:
        go = OnPageDown();
        break;
    case Qt::Key_End:
        go = OnEnd();
        break;
    case Qt::Key_Home:
        go = OnHome();
        break;
    case Qt::Key_Left:
        go = OnVK_LEFT();
        break;
    case Qt::Key_Up:
        go = ctrl ? OnCtrlUp() : OnVK_UP();
        break;
    case Qt::Key_Right:
        go = OnVK_RIGHT();
        break;
    case Qt::Key_Down:
        go = ctrl ? OnCtrlDown() : OnVK_DOWN();
        break;
    case Qt::Key_Insert:
        // Insert with Shift or Ctrl is a clipboard key, which ControlEvent tests for before this
        // point.
        if (!ctrl && !shift && !alt) go = OnVK_INSERT();
        break;
    case Qt::Key_Delete:
        if (ctrl && !shift && !alt)
            go = OnCtrlDelete();
        else if (!ctrl && !shift && !alt)
            go = OnVK_DELETE();
        break;
    default:
        break;
    }
    if (go) DefaultKeyDown(e);
}

void TVXWinControl::WMChar(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return;
    // Ctrl+Enter gives a line feed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) return;
    // Asked before the default handling, so a grid's pattern control can divert the character
    // before it reaches the widget.
    if (OnTextKey(e)) return;
    DefaultChar(e);
}

// True makes ControlEvent decline the key, which leaves it to the widget's normal event path and
// so to the dialog. A hidden or disabled default button does not count, and the control then
// handles Enter itself.
bool TVXWinControl::FormTakesDialogKey(const QKeyEvent* e) const {
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || e->modifiers() != Qt::NoModifier)
        return false;
    // A dialog's default button takes Enter before the control.
    const QWidget* window = Widget()->window();
    if (!qobject_cast<const QDialog*>(window)) return false;
    const auto buttons = window->findChildren<QPushButton*>();
    for (const QPushButton* b : buttons)
        if (b->isDefault() && b->isVisible() && b->isEnabled()) return true;
    return false;
}

void TVXWinControl::ProcessKeyPress(QKeyEvent* e) {
    // Has to be reset before both parts run. For "a" the key part skips the default and the
    // character part calls InheritedKeyPress; for Left the key part calls it and there is no
    // character part.
    keyDefaultDone_ = false;
    WMKeyDown(e);
    if (IsCharacter(e)) WMChar(e);
    // Accepted even when nothing used the key, or Qt would offer it to the parent widget, which
    // may be a control with the same key handling.
    e->accept();
}

bool TVXWinControl::ControlEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The clipboard keys are tested first; as ordinary keys they would go straight to
        // InheritedKeyPress, and a paste into a pattern control would bypass WMPaste and the grid.
        if (ke->matches(QKeySequence::Cut)) {
            WMCut();
            return true;
        }
        if (ke->matches(QKeySequence::Copy)) {
            WMCopy();
            return true;
        }
        if (ke->matches(QKeySequence::Paste)) {
            WMPaste();
            return true;
        }
        if (FormTakesDialogKey(ke)) return false;
        ProcessKeyPress(ke);
        return true;
    }
    case QEvent::Wheel:
        if ((ControlFunction == cfGridPattern || ControlFunction == cfGridControl) && ControlMaster) {
            // The queue deletes what it is given, while this event belongs to its sender, so a
            // copy is posted.
            QCoreApplication::postEvent(ControlMaster, e->clone());
            return true;
        }
        return false;
    case QEvent::Polish:
        if (!created_) CreateWnd();
        return false;
    default:
        break;
    }
    if (e->type() > QEvent::User) {
        // Other code may use event numbers in the same range, so the class is checked before the
        // fields are read. WM_GET_SHEET_PTR, for instance, has the type 1000 + 1024 + 110 = 2134.
        auto* m = dynamic_cast<TVXMessageEvent*>(e);
        if (!m) return false;
        switch (m->Msg) {
        case WM_GET_SHEET_PTR:
            m->Result = reinterpret_cast<intptr_t>(Sheet.data());
            // Marked as handled even when the result is 0, which separates a control without a
            // sheet from a receiver that does not know the message.
            m->Handled = true;
            return true;
        case WM_MAKEUNDO:
            // WParam carries a bare pointer, so the entry must still exist when the message is
            // delivered. LParam tells whether it is to be removed after the replay.
            MakeUndo(reinterpret_cast<TVXUndoItem*>(m->WParam), m->LParam != 0);
            m->Handled = true;
            return true;
        default:
            return false;
        }
    }
    return false;
}
