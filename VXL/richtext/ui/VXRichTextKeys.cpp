// The rich-text control's keys, characters, mouse buttons and selection notices before its inner
// editor handles them: the Ctrl shortcuts, the Czech typing aids, the keys that leave the text.
#include "VXRichText.h"

#include "RichFormat.h"
#include "RichText.h"
#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "WPStyleRecord.h"
#include "WPStyles.h"

#include <QMouseEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// One state for every rich-text control of the run, never reset.
struct TTypingAids {
    // True when the next typed quote is to be a closing one.
    bool QuoteClosing = false;
    // Progress of a unit such as m2: 0 is none, 1 follows an m, 2 follows the 2 or 3 after that m.
    uint8_t Unit = 0;
};
TTypingAids& TypingAids() {
    static TTypingAids state;
    return state;
}

constexpr char16_t kOpeningQuote = u'\u201E'; // 132 in cp1250
constexpr char16_t kClosingQuote = u'\u201D'; // 148 in cp1250

// Gives the control keys fixed character codes whatever text the event carries; both Enter keys
// become 13. Other keys give the first character of their text, or a null character when they have
// none, as with the arrows.
QChar CharOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    default:
        return e->text().isEmpty() ? QChar() : e->text().at(0);
    }
}

int LineOfCursor(const QTextCursor& c) {
    const QTextLayout* layout = c.block().layout();
    if (!layout || layout->lineCount() == 0) return 0;
    const QTextLine line = layout->lineForTextPosition(c.positionInBlock());
    return line.isValid() ? line.lineNumber() : 0;
}

// The merged format holds just the one property being toggled, so the selection keeps its other
// attributes. Subscript and superscript are values of the same property, so turning one on
// replaces the other. Keys without a case change nothing.
void ToggleBit(QTextEdit* edit, int key) {
    const QTextCharFormat cur = edit->currentCharFormat();
    QTextCharFormat f;
    switch (key) {
    case Qt::Key_B:
        f.setFontWeight(cur.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        break;
    case Qt::Key_I:
        f.setFontItalic(!cur.fontItalic());
        break;
    case Qt::Key_U:
        f.setFontUnderline(!cur.fontUnderline());
        break;
    case Qt::Key_D:
        f.setVerticalAlignment(cur.verticalAlignment() == QTextCharFormat::AlignSubScript
                                   ? QTextCharFormat::AlignNormal
                                   : QTextCharFormat::AlignSubScript);
        break;
    case Qt::Key_H:
    case Qt::Key_S:
        f.setVerticalAlignment(cur.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                   ? QTextCharFormat::AlignNormal
                                   : QTextCharFormat::AlignSuperScript);
        break;
    case Qt::Key_Q:
        f.setProperty(RichFormat::Hidden, !RichFormat::IsHidden(cur));
        break;
    default:
        return;
    }
    edit->mergeCurrentCharFormat(f);
}

constexpr uint32_t kFormattingMarks =
    wpGrayTables | wpShowGridlines | wpShowCR | wpShowFF | wpShowNL | wpShowSPC | wpShowHardSPC | wpShowTAB;

} // namespace

// Returning true keeps the event from the inner editor; false lets the editor process it. While
// innerKey_ is set, events pass straight through, and a key release is reported but still left to
// the editor.
bool TVXRichText::InnerKeyEvent(QKeyEvent* e) {
    if (innerKey_) return false;
    if (e->type() == QEvent::KeyRelease) {
        if (OnKeyUp) OnKeyUp(this, e->key(), e->modifiers());
        return false;
    }
    // A key the control leaves (a dialog's default button) goes on to the parents.
    if (!event(e)) e->ignore();
    return true;
}

// In a wrapped first paragraph just its top visual line qualifies, so Up moves between the wrapped
// lines before it leaves the text.
bool TVXRichText::OnFirstLine() const {
    const QTextCursor c = inner_->textCursor();
    return c.block() == inner_->document()->firstBlock() && LineOfCursor(c) == 0;
}

bool TVXRichText::OnLastLine() const {
    const QTextCursor c = inner_->textCursor();
    if (c.block() != inner_->document()->lastBlock()) return false;
    const QTextLayout* layout = c.block().layout();
    // A paragraph without laid-out lines has no line below the caret, so it counts as the last
    // line.
    return !layout || layout->lineCount() == 0 || LineOfCursor(c) == layout->lineCount() - 1;
}

void TVXRichText::WMKeyDown(QKeyEvent* e) {
    // Must be cleared for each new key: WMChar drops the character while this is set, so a value
    // left from an earlier key would swallow typing.
    keyStopped_ = false;
    if (OnKeyDown) OnKeyDown(this, e->key(), e->modifiers());
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier;
    // Alt without Ctrl is the system-key path.
    if (alt && !ctrl) {
        keyStopped_ = OnCN_SYSKEYDOWN(e);
        if (!keyStopped_) DefaultKeyDown(e);
        return;
    }
    // Alt is excluded because AltGr arrives as Ctrl+Alt on Windows, and characters typed with it
    // must not trigger shortcuts.
    if (ctrl && !shift && !alt) OnCtrlWM_CHAR(e->key());
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter closes the owning form and stops the key, so no line break is typed. Without
        // a form it goes on as an ordinary key.
        if (ctrl) {
            if (TVXForm* form = GetOwnerForm(this)) {
                keyStopped_ = true;
                form->Close();
                return;
            }
        }
        break;
    case Qt::Key_Escape:
        // The form has priority: GetData is called just for an edited control that no form owns.
        // An unedited control without a form lets Escape go on.
        if (TVXForm* form = GetOwnerForm(this)) {
            keyStopped_ = true;
            form->Close();
            return;
        }
        if (MStatus == stEdited) {
            keyStopped_ = true;
            GetData();
            return;
        }
        break;
    case Qt::Key_Up:
        // Shift is excluded because Shift with an arrow extends the selection rather than leaving
        // the text.
        if (!shift && OnFirstLine()) MoveFocusUp(Widget(), aaUp, SkipOrder);
        break;
    case Qt::Key_Down:
        if (!shift && (inner_->document()->isEmpty() || OnLastLine()))
            MoveFocusDown(Widget(), aaDown, SkipOrder);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The library's focus walk.
        TVXWinControl::WMKeyDown(e);
        InspectSelection();
        return;
    default:
        break;
    }
    DefaultKeyDown(e);
    InspectSelection();
}

void TVXRichText::WMChar(QKeyEvent* e) {
    if (keyStopped_) return;
    const QChar c = CharOf(e);
    if (OnKeyPress) OnKeyPress(this, c);
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Ctrl together with Alt is AltGr typing, so it is not counted as Ctrl and still passes
    // through the typing aids.
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    const int key = e->key();
    // OnWM_CHAR is called here for its effect on the unit state, and its result is dropped: Tab
    // after m2 still raises the 2, although no tab is inserted.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab walks the focus; Ctrl+T types a tab character.
        if (!ctrl) OnWM_CHAR(c);
        return;
    }
    if (key == Qt::Key_Escape) return;
    QChar typed = ctrl ? c : OnWM_CHAR(c);
    // Looks for the end of a word: a printable character other than a letter or digit, or Enter,
    // typed straight after a letter or digit. Typing a comma after "dum" calls the handler with
    // the comma while the text still ends in "dum", as the character has not been inserted yet. A
    // selection rules this out, since typing would replace it.
    if (AfterCompleteWordEvent && !ctrl && (typed.isPrint() || typed == QChar(13)) &&
        !typed.isLetterOrNumber() && !inner_->textCursor().hasSelection()) {
        const QTextCursor at = inner_->textCursor();
        const QString text = at.block().text();
        if (at.positionInBlock() > 0 && text.at(at.positionInBlock() - 1).isLetterOrNumber()) {
            AfterCompleteWordEvent(this, typed);
            if (typed.isNull()) {
                // The handler took the character (and may have changed the text).
                InspectSelection();
                if (MStatus != stEdited) SetEdited();
                return;
            }
        }
    }
    // The original event still carries the typed character, so a quote turned into a typographic
    // one, or a character the handler changed, needs an event of its own with the new text.
    if (typed != c) {
        QKeyEvent replaced(QEvent::KeyPress, key, mods, QString(typed), e->isAutoRepeat(), e->count());
        DefaultChar(&replaced);
    } else {
        DefaultChar(e);
    }
    InspectSelection();
    if (c != QChar(9) && c != QChar(13) && c != QChar(27) && MStatus != stEdited) SetEdited();
}

// Returns the character to insert, which differs from the typed one just for the straight quote.
// Quotes alternate between opening and closing. For units, typing m, 2 and a space takes Unit to
// 1, then 2, and the space raises the 2 and resets Unit to 0; m, 2 and x resets it without raising
// anything.
QChar TVXRichText::OnWM_CHAR(QChar c) {
    TTypingAids& aids = TypingAids();
    if (c == QLatin1Char('"')) {
        const QChar q(aids.QuoteClosing ? kClosingQuote : kOpeningQuote);
        aids.QuoteClosing = !aids.QuoteClosing;
        return q;
    }
    if (c == QLatin1Char('m')) {
        aids.Unit = 1;
        return c;
    }
    if (aids.Unit == 1 && (c == QLatin1Char('2') || c == QLatin1Char('3'))) {
        aids.Unit = 2;
        return c;
    }
    // The closing character is not in the text yet, so the digit to raise is the one directly
    // before the caret.
    if (aids.Unit == 2 && (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
                           c == QChar(13) || c == QChar(9)))
        RaiseCharBeforeCaret();
    aids.Unit = 0;
    InspectSelection();
    return c;
}

void TVXRichText::RaiseCharBeforeCaret() {
    QTextCursor caret = inner_->textCursor();
    const int pos = caret.position();
    if (pos == 0) return;
    // What is typed next keeps the attribute it had.
    const QTextCharFormat typing = inner_->currentCharFormat();
    // A separate cursor selects the digit, so the visible caret and selection are left alone.
    QTextCursor digit(inner_->document());
    digit.setPosition(pos - 1);
    digit.setPosition(pos, QTextCursor::KeepAnchor);
    QTextCharFormat raised;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    digit.mergeCharFormat(raised);
    inner_->setCurrentCharFormat(typing);
}

void TVXRichText::OnCtrlWM_CHAR(int key) {
    switch (key) {
    case Qt::Key_A:
        inner_->selectAll();
        break;
    case Qt::Key_M: {
        const int pos = inner_->textCursor().position();
        // The selection is made on a separate cursor. Just the font family, size and colour are
        // merged over the whole document, so bold, italic and other attributes survive.
        QTextCursor all(inner_->document());
        all.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontFamilies({core_.DefaultFontName});
        f.setFontPointSize(core_.DefaultFontSize);
        f.setForeground(QColor(Qt::black));
        all.mergeCharFormat(f);
        // Puts the caret back at its old position without a selection.
        QTextCursor back(inner_->document());
        back.setPosition(pos);
        inner_->setTextCursor(back);
        break;
    }
    case Qt::Key_T:
        inner_->textCursor().insertText(QStringLiteral("\t"));
        break;
    case Qt::Key_W: {
        const uint32_t v = ViewOptions();
        // The state of wpShowCR alone decides for the whole group: if it is on, all the marks go
        // off, otherwise all go on. A mixed state therefore becomes uniform after one press.
        SetViewOptions(v & wpShowCR ? v & ~kFormattingMarks : v | kFormattingMarks);
        break;
    }
    default:
        ToggleBit(inner_, key);
        // Toggling the hidden property does not settle how the text is shown, so its look is
        // applied again according to the current view option.
        if (key == Qt::Key_Q) ApplyHiddenTextLook(inner_->document(), ViewOptions() & wpShowInvisibleText);
        break;
    }
}

// True means the key is used up. False, for other keys or a control outside a tab widget, lets
// WMKeyDown carry on with DefaultKeyDown.
bool TVXRichText::OnCN_SYSKEYDOWN(QKeyEvent* e) {
    const int key = e->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    auto* pages = dynamic_cast<QTabWidget*>(GetParentPageControl());
    if (!pages) return false;
    const int now = pages->currentIndex();
    const int next = key == Qt::Key_Left ? now - 1 : now + 1;
    // At the first or last page the key is still used up, so Alt with an arrow does nothing there
    // instead of reaching the editor.
    if (next < 0 || next >= pages->count()) return true;
    if (auto* vx = dynamic_cast<TVXPageControl*>(pages))
        vx->ChangePage(next);
    else
        pages->setCurrentIndex(next);
    pages->setFocus(Qt::OtherFocusReason);
    return true;
}

// Compares the selection's length with the one last seen and returns whether it changed. The
// handlers run just when a selection appears or disappears: 0 to 3 calls the "on" pair, 3 to 5
// merely stores 5, and 5 to 0 calls the "off" pair.
bool TVXRichText::InspectSelection() {
    const QTextCursor c = inner_->textCursor();
    const auto length = static_cast<uint32_t>(c.selectionEnd() - c.selectionStart());
    if (length == LastSelLength) return false;
    if (LastSelLength == 0) {
        if (Globals && Globals->OnSelectionOn) Globals->OnSelectionOn(this);
        if (OnSelect) OnSelect(this);
    } else if (length == 0) {
        if (Globals && Globals->OnSelectionOff) Globals->OnSelectionOff(this);
        if (OnUnselect) OnUnselect(this);
    }
    LastSelLength = length;
    return true;
}

bool TVXRichText::eventFilter(QObject* watched, QEvent* e) {
    // Events can arrive while inner_ is not set, so that is tested before its viewport is
    // compared.
    if (!inner_ || watched != inner_->viewport()) return QFrame::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && OnMouseDown)
            OnMouseDown(this, m->button(), m->modifiers(), m->position().toPoint());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        // A press that is dragged out and released outside the viewport is not a click. OnClick
        // comes before OnMouseUp.
        if (OnClick && inner_->viewport()->rect().contains(m->position().toPoint())) OnClick(this);
        if (OnMouseUp) OnMouseUp(this, m->button(), m->modifiers(), m->position().toPoint());
        // After the editor has set the selection.
        QTimer::singleShot(0, this, [this] { InspectSelection(); });
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (OnDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) OnDblClick(this);
        break;
    case QEvent::MouseMove:
        if (OnMouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            OnMouseMove(this, m->button(), m->modifiers(), m->position().toPoint());
        }
        break;
    default:
        break;
    }
    // The handlers merely observe; false lets the editor process the mouse event itself.
    return false;
}

void TVXRichText::InheritedPaste() {
    inner_->paste();
    ResetToDefaultFont();
}

void TVXRichText::ApplyStyleToCurPar(const QString& name) {
    // The core applies styles at its own caret, so it must be given the visible one first. These
    // three style calls do not bring the caret back.
    CaretToCore();
    core_.ApplyStyleToCurPar(name);
}

void TVXRichText::ApplyCurParStyle2UnstyledPars() {
    CaretToCore();
    core_.ApplyCurParStyle2UnstyledPars();
}

void TVXRichText::ApplyStyleAttrToCurSel(const QString& name) {
    CaretToCore();
    core_.ApplyStyleAttrToCurSel(name);
}

// Shows the style's font name in that font and colour. The label is emptied first, so a null style
// leaves it blank; a null label is ignored.
void TVXRichText::StyleFontPreviewToLabel(const TWPParStyle* style, TVXLabel* label) {
    if (!label) return;
    label->SetText(QString());
    if (!style) return;
    const TWPStyleRecord r = BuildStyleRecord(*style, GetStyleCollection(), Editor().Document());
    QFont f(r.FontName);
    f.setPointSizeF(r.Size);
    f.setBold(r.Has(afsBold));
    f.setItalic(r.Has(afsItalic));
    f.setUnderline(r.Has(afsUnderline));
    f.setStrikeOut(r.Has(afsStrikeOut));
    label->setFont(f);
    const QColor c = r.Color.isValid() ? r.Color : QColor(Qt::black);
    // Packs the colour with red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    label->SetFontColor(static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)));
    label->SetText(r.FontName);
}
