/*
 * Runs a one-line edit through its states and decides when its text is written to the item.
 * FocusGained makes an inactive edit active, a typed character, paste or click makes it edited,
 * and KillFocus commits through SetData and returns it to inactive, or refuses and takes the focus
 * back. The key, clipboard and mouse handlers branch on MStatus, so a new path that changes the
 * text has to set the state too. LastSelStart and LastSelEnd hold the selection last inspected,
 * which InspectSelection compares with the current one and DragDrop reads from the source edit.
 * Globals may be null; colours and options then have defaults.
 */
#include "VXEdit.h"

#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXForm.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>

namespace {

// Hides the caret of the edits that ask for it (active and inactive edits show none).
class CaretStyle : public QProxyStyle {
public:
    // A cursor width of 0 makes the caret invisible. The answer depends on a property of the
    // asking widget, so one style object can serve all edits.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth && widget && widget->property("VXCaretHidden").toBool()) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// setStyle does not take ownership, so the style is parented to qApp and dies with it. The
// QPointer then reads null, and a later application would get a new style. qApp must exist at the
// first call.
QStyle* SharedCaretStyle() {
    static QPointer<CaretStyle> style;
    if (!style) {
        style = new CaretStyle();
        style->setParent(qApp);
    }
    return style;
}

// The pointer to member picks the configured colour; without Globals the system colour with the
// given index is used.
uint32_t ConfigColor(uint32_t TVXConfig::*field, int systemIndex) {
    return Globals ? Globals->*field : GetSystemColor(systemIndex);
}

} // namespace

void VXEditLook(TVXWinControl* edit, TVXEditLook look) {
    switch (look) {
    case elActive:
        edit->Color = ConfigColor(&TVXConfig::ActiveColor, COLOR_HIGHLIGHT);
        edit->FontColor = ConfigColor(&TVXConfig::ActiveTextColor, COLOR_HIGHLIGHTTEXT);
        break;
    case elEdited:
        edit->Color = ConfigColor(&TVXConfig::EditColor, COLOR_WINDOW);
        edit->FontColor = ConfigColor(&TVXConfig::EditTextColor, COLOR_WINDOWTEXT);
        break;
    case elInactive:
        // The background is not chosen here: Color stays as it was before the call, and
        // SetInactive runs the base class first.
        edit->FontColor = ConfigColor(&TVXConfig::InactiveTextColor, COLOR_WINDOWTEXT);
        break;
    case elCreated:
        if (edit->Widget()->isEnabled()) {
            edit->Color = edit->InactiveColorUse ? edit->InactiveColor
                                                 : ConfigColor(&TVXConfig::InactiveColor, COLOR_WINDOW);
            // Transparency overrides both InactiveColor and the configured colour, but only under
            // a form, frame or panel. With another parent the colour chosen above stays.
            if (edit->Transparent)
                if (TVXComponent* p = VXComponentOf(edit->Widget()->parentWidget());
                    p && (p->Tag == TAG_VX_FORM || p->Tag == TAG_VX_FRAME || p->Tag == TAG_VX_PANEL))
                    edit->Color = p->GetColor();
            edit->FontColor = ConfigColor(&TVXConfig::InactiveTextColor, COLOR_WINDOWTEXT);
        } else {
            edit->Color = ConfigColor(&TVXConfig::DisabledColor, COLOR_BTNFACE);
            edit->FontColor = ConfigColor(&TVXConfig::DisabledTextColor, COLOR_WINDOWTEXT);
        }
        break;
    case elEnabledChange:
        if (edit->Widget()->isEnabled()) {
            edit->Color = ConfigColor(&TVXConfig::InactiveColor, COLOR_WINDOW);
            edit->FontColor = ConfigColor(&TVXConfig::InactiveTextColor, COLOR_WINDOWTEXT);
        } else {
            edit->Color = ConfigColor(&TVXConfig::DisabledColor, COLOR_BTNFACE);
            edit->FontColor = GetSystemColor(COLOR_GRAYTEXT);
        }
        break;
    }
    // The cases only fill in the fields; this call hands the chosen background to the control.
    edit->SetColor(edit->Color);
}

bool VXEditKillFocus(TVXWinControl* edit, QWidget* receiving, bool& committing) {
    // The refusal's message box takes the focus while the value is being committed.
    if (committing) return true;
    // Mode 0 neither commits nor changes the state, 1 goes inactive without writing, 2 writes but
    // keeps the state, and other values do both. A null receiver means that no widget here gets
    // the focus, so the edit stays as it is.
    if (edit->KillFocusMode == 0 || !receiving) return true;
    TVXForm* form = ParentFormOf(edit->Widget());
    // The window goes with its document: a value left in the edit has nothing to go into.
    if (form && form->Releasing()) return true;
    QWidget* formWidget = form ? form->FormWidget() : nullptr;
    // Moving to a widget outside the form leaves an edited text uncommitted and still edited.
    if (!formWidget || !(receiving == formWidget || formWidget->isAncestorOf(receiving))) return true;
    if (edit->MStatus == stEdited && edit->KillFocusMode != 1) {
        committing = true;
        // The null value makes SetData take the text of the edit.
        const bool accepted = edit->SetData(nullptr, soNormalSet);
        committing = false;
        if (!accepted) {
            // The message box took the activation: the next keys belong to the refused edit.
            QWidget* w = edit->Widget();
            // Only a bound and visible edit gets the focus back; otherwise the refusal is still
            // answered with false. The window is activated first, since a widget in an inactive
            // window cannot hold the keyboard focus.
            if (!edit->Reference.isEmpty() && w->isVisible()) {
                if (w->window() != QApplication::activeWindow()) w->activateWindow();
                if (!w->hasFocus()) edit->SetFocus();
            }
            return false;
        }
    }
    if (edit->KillFocusMode != 2) edit->SetInactive();
    return true;
}

TVXMainEdit::TVXMainEdit(QWidget* parent, TVXComponent* owner)
    : QLineEdit(parent), TVXWinControl(this, owner) {
    // The style looks up the property that SetCaretVisible sets below.
    setStyle(SharedCaretStyle());
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    MStatus = stInactive;
    // The height is 20 at 96 dpi and grows with the resolution: 30 at 144 dpi.
    resize(120, logicalDpiY() * 20 / 96);
    Tag = TAG_VX_MAINEDIT;
    NavMarks = NAV_CONTROL;
    SetCaretVisible(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    // textChanged also fires for setText and clear, so OnChange runs for values set by the program
    // and not just for typing.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
}

TVXMainEdit::~TVXMainEdit() = default;

// CaretStyle reads the property, which holds the opposite of visible. A dynamic property does not
// repaint the widget, hence update().
void TVXMainEdit::SetCaretVisible(bool visible) {
    caretVisible_ = visible;
    setProperty("VXCaretHidden", !visible);
    update();
}

void TVXMainEdit::SetActive() {
    VXEditLook(this, elActive);
    SetCaretVisible(false);
    TVXWinControl::SetActive();
}

void TVXMainEdit::SetEdited() {
    VXEditLook(this, elEdited);
    SetCaretVisible(true);
    TVXWinControl::SetEdited();
}

void TVXMainEdit::SetInactive() {
    TVXWinControl::SetInactive();
    VXEditLook(this, elInactive);
    SetCaretVisible(false);
}

void TVXMainEdit::CreateWnd() {
    TVXWinControl::CreateWnd();
    VXEditLook(this, elCreated);
    // Equal ends mean no selection, so the first inspection has a valid state to compare with.
    LastSelStart = LastSelEnd = static_cast<uint32_t>(text().length());
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_MAINEDIT;
}

void TVXMainEdit::Loaded() {
    TVXWinControl::Loaded();
    // The conditions follow the elCreated look, where transparency goes before InactiveColor and a
    // disabled edit keeps its disabled colour.
    if (MStatus == stInactive && isEnabled() && !Transparent && InactiveColorUse) SetColor(InactiveColor);
}

bool TVXMainEdit::KillFocus(QWidget* receiving) {
    return VXEditKillFocus(this, receiving, committing_);
}

void TVXMainEdit::FocusGained(QWidget* previous) {
    TVXWinControl::FocusGained(previous);
    // An edit that is still edited, for instance after a refused value, keeps its state, its text
    // and its caret.
    if (MStatus == stInactive) SetActive();
    SetCaretVisible(MStatus == stEdited);
}

// The end is exclusive: "bcd" selected in "abcde" gives 1 and 4. Without a selection both values
// are the caret position.
void TVXMainEdit::CurrentSelection(uint32_t& start, uint32_t& end) const {
    if (hasSelectedText()) {
        start = static_cast<uint32_t>(selectionStart());
        end = start + static_cast<uint32_t>(selectionLength());
    } else {
        start = end = static_cast<uint32_t>(cursorPosition());
    }
}

// A selection that starts at 0 does not count as being at the beginning.
bool TVXMainEdit::CursorOnBegin() const {
    return !hasSelectedText() && cursorPosition() == 0;
}

bool TVXMainEdit::CursorOnEnd() const {
    return !hasSelectedText() && cursorPosition() == text().length();
}

bool TVXMainEdit::SelectAll() {
    if (text().isEmpty()) return false;
    selectAll();
    InspectSelection();
    return true;
}

void TVXMainEdit::SkipToEndText() {
    end(false);
}

void TVXMainEdit::SendParentEscape() {
    if (TVXForm* form = ParentFormOf(this)) SendVXMessage(form->FormWidget(), WM_PARENT_ESCAPE);
}

// A caret moving from 3 to 5 without a selection is stored but not reported. Going from there to
// the range 1 to 4 calls OnSelect, and growing it to 1 to 5 calls only OnSelTextChanged.
bool TVXMainEdit::InspectSelection() {
    uint32_t start = 0, end = 0;
    CurrentSelection(start, end);
    if (start == LastSelStart && end == LastSelEnd) return false;
    const bool lastEmpty = LastSelStart >= LastSelEnd, nowEmpty = start >= end;
    if (lastEmpty && nowEmpty) {
        LastSelStart = start;
        LastSelEnd = end;
        return false;
    }
    if (lastEmpty && !nowEmpty) {
        // These handlers still see the old range in LastSelStart and LastSelEnd; OnSelTextChanged
        // runs after both are updated.
        if (Globals && Globals->OnSelectionOn) Globals->OnSelectionOn(this);
        if (OnSelect) OnSelect(this);
    } else if (!lastEmpty && nowEmpty) {
        if (Globals && Globals->OnSelectionOff) Globals->OnSelectionOff(this);
        if (OnUnselect) OnUnselect(this);
    }
    LastSelStart = start;
    LastSelEnd = end;
    if (OnSelTextChanged) OnSelTextChanged(this, static_cast<int32_t>(start), static_cast<int32_t>(end));
    return true;
}

void TVXMainEdit::SetReadOnly(bool value) {
    // Both are needed: the key and clipboard handlers test the field, while QLineEdit obeys its
    // own flag.
    ReadOnly = value;
    setReadOnly(value);
}

void TVXMainEdit::SetBorderStyle(TFormBorderStyle value) {
    // The early return relies on the initial bsSingle agreeing with QLineEdit, which starts with a
    // frame.
    if (value == BorderStyle) return;
    BorderStyle = value;
    setFrame(value == bsSingle);
}

void TVXMainEdit::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    // A pattern of another class passes on only what the base class copies.
    if (auto* p = dynamic_cast<TVXMainEdit*>(pattern)) allowedNaN = p->allowedNaN;
    setText(flag ? QString() : objectName());
}

void TVXMainEdit::RecreateWnd() {
    Qt::Alignment h = Qt::AlignLeft;
    if (Alignment == almCenter)
        h = Qt::AlignHCenter;
    else if (Alignment == almRight)
        h = Qt::AlignRight;
    setAlignment(h | Qt::AlignVCenter);
}

bool TVXMainEdit::OnVK_LEFT() {
    // While editing, the base class gets the key only when the caret is at the start and nothing
    // is selected; OnVK_RIGHT does the same at the end of the text.
    if (MStatus == stEdited && !CursorOnBegin()) return true;
    return TVXWinControl::OnVK_LEFT();
}

bool TVXMainEdit::OnVK_RIGHT() {
    if (MStatus == stEdited && !CursorOnEnd()) return true;
    return TVXWinControl::OnVK_RIGHT();
}

bool TVXMainEdit::OnHome() {
    uint32_t start = 0, end = 0;
    CurrentSelection(start, end);
    // An end of 0 means the caret is at the start with no selection, so there is nowhere left to
    // go in the text. Otherwise the edit becomes edited; OnEnd mirrors this with the start of the
    // selection.
    if (end == 0) return TVXWinControl::OnHome();
    SetEdited();
    return true;
}

bool TVXMainEdit::OnEnd() {
    uint32_t start = 0, end = 0;
    CurrentSelection(start, end);
    if (start == static_cast<uint32_t>(text().length())) return TVXWinControl::OnEnd();
    SetEdited();
    return true;
}

bool TVXMainEdit::OnEscape() {
    if (MStatus == stEdited) {
        // Reloading drops the typed text. Unlike Escape in WMKeyDown, this goes on to the base
        // class afterwards.
        GetData();
        SetActive();
        VXSetFocus();
    }
    return TVXWinControl::OnEscape();
}

void TVXMainEdit::WMKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier;
    const bool none = !ctrl && !shift && !alt;
    switch (e->key()) {
    case Qt::Key_A:
        if (ctrl && !shift && !alt) {
            SelectAll();
            TVXWinControl::WMKeyDown(e);
            InspectSelection();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (MStatus == stEdited) {
            // The stored value comes back; the form stays open.
            GetData();
            SetActive();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Ctrl+Delete empties a text being edited; in an active edit plain Delete does so and
        // starts the editing. Neither commits the empty value yet.
        if (!ReadOnly && MStatus == stEdited && ctrl && !alt) {
            clear();
            TVXWinControl::WMKeyDown(e);
            return;
        }
        if (!ReadOnly && MStatus == stActive && none) {
            clear();
            SetEdited();
            TVXWinControl::WMKeyDown(e);
            InspectSelection();
            return;
        }
        break;
    case Qt::Key_Insert:
        // The mode is kept in Globals, so the switch applies to every edit that reads it there.
        if (none && MStatus == stEdited && Globals) Globals->OverwriteMode = !Globals->OverwriteMode;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl && MStatus == stEdited) {
            // Enter commits and moves on as Tab does, after the current event.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return;
        }
        break;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
    // Inspected after the base class, because the key may have moved the selection.
    InspectSelection();
}

void TVXMainEdit::WMChar(QKeyEvent* e) {
    const int key = e->key();
    if (ReadOnly || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (MStatus == stEdited) {
        // Overwriting: the character after the caret is replaced by the typed one.
        if (Globals && Globals->OverwriteMode && !hasSelectedText() && !CursorOnEnd() && !enter &&
            key != Qt::Key_Backspace)
            cursorForward(true, 1);
        // The step above selected the next character, so typing "x" in "abc" with the caret at 1
        // gives "axc".
        if (!enter) TVXWinControl::WMChar(e);
        InspectSelection();
        return;
    }
    // A grid's pattern edit passes the key on without becoming edited.
    if (ControlFunction == cfGridPattern && ControlMaster) {
        TVXWinControl::WMChar(e);
        return;
    }
    // Enter starts editing with the value kept. Another key clears the old text first, unless
    // Globals turns FirstKeyReplaces off.
    if (!enter && (!Globals || Globals->FirstKeyReplaces)) clear();
    SetEdited();
    if (!enter) TVXWinControl::WMChar(e);
    SkipToEndText();
}

void TVXMainEdit::WMCut() {
    if (ReadOnly) return;
    if (MStatus == stActive) {
        // The whole value is cut, and the emptied value committed at once.
        SetEdited();
        // cut() takes only selected text, so the whole value has to be selected first.
        SelectAll();
        cut();
        SetData(nullptr, soNormalSet);
        SetActive();
        return;
    }
    cut();
}

void TVXMainEdit::WMCopy() {
    if (MStatus == stActive) {
        // An active edit copies its whole value, whatever is selected; the text does not change,
        // so nothing is committed.
        SetEdited();
        SelectAll();
        copy();
        SetActive();
        return;
    }
    copy();
}

void TVXMainEdit::WMPaste() {
    if (ReadOnly) return;
    if (MStatus == stEdited || (ControlFunction == cfGridPattern && ControlMaster)) {
        TVXWinControl::WMPaste();
        return;
    }
    // A paste into an unchanged edit replaces the whole value.
    clear();
    paste();
    // Unlike a drop, the pasted text is not committed here but waits for the focus to leave.
    SetEdited();
}

bool TVXMainEdit::event(QEvent* e) {
    // ControlEvent comes first, and an event it handles never reaches QLineEdit.
    if (ControlEvent(e)) return true;
    return QLineEdit::event(e);
}

void TVXMainEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) VXEditLook(this, elEnabledChange);
    QLineEdit::changeEvent(e);
}

void TVXMainEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    // QLineEdit has already placed the caret. Without the focus, for example when another edit
    // kept it after a refusal, the state must not change.
    if (!hasFocus()) return;
    if (Globals && Globals->OnSelectionOn) Globals->OnSelectionOn(this);
    if (ControlFunction == cfGridPattern) {
        SetActive();
        SetCaretVisible(false);
    } else if (MStatus != stEdited) {
        SetEdited();
    }
}

void TVXMainEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    InspectSelection();
}

void TVXMainEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (ControlFunction == cfGridPattern && ControlMaster) SendVXMessage(ControlMaster, WM_GRID_INC, 0, 0);
}

bool TVXMainEdit::DragOver(QObject* source) const {
    // A drag from another application has a null source, and the cast then answers null, so it is
    // refused.
    return dynamic_cast<TVXMainEdit*>(source) != nullptr;
}

void TVXMainEdit::DragDrop(QObject* source) {
    auto* from = dynamic_cast<TVXMainEdit*>(source);
    if (!from || from == this) return;
    const uint32_t start = from->LastSelStart, end = from->LastSelEnd;
    // With a stored range of 2 to 5, "abcdef" gives "cde"; without a selection in the source this
    // edit is emptied.
    setText(end > start ? from->text().mid(static_cast<int>(start), static_cast<int>(end - start))
                        : QString());
    // The focus comes first, as gaining it makes an inactive edit active; SetEdited then marks the
    // new text as changed before the commit.
    SetFocus();
    SetEdited();
    SetData(nullptr, soNormalSet);
}

void TVXMainEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (DragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TVXMainEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (DragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TVXMainEdit::dropEvent(QDropEvent* e) {
    if (e->source() == this || !DragOver(e->source())) {
        e->ignore();
        return;
    }
    // With a move action the source QLineEdit would remove the dragged text; a copy leaves it
    // there.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    DragDrop(e->source());
}
