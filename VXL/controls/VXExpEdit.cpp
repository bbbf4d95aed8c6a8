/*
 * Lets the user type an arithmetic expression and shows its value in a label beside the text. The
 * container holds the binding and does the reading and writing, while the inner edit forwards its
 * GetData, SetData and replay calls through Host(), so the two cannot drift apart. Stored text
 * enters the inner edit in GetData and goes back in SetData once it has been evaluated and its
 * sign accepted. WriteLabelResult brings the label up to date on these paths and also during
 * typing and pasting.
 */
#include "VXExpEdit.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXLabel.h"
#include "VXValueEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <cstring>

// The pattern is cut by hand at the "%" and never used as a printf format. With "= % m2" the
// pieces are "= ", the number and " m2"; a second "%" is copied as plain text.
TVXString ExpressionResultText(const char* text, const char* pattern, uint8_t decimals) {
    TVXString result;
    if (!pattern) return result;
    const char* percent = std::strchr(pattern, '%');
    if (!percent) return result;
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    const double value = Evaluate(text, &errorPos, &errorMessage);
    TVXString number;
    if (errorMessage || std::isnan(value))
        number = "???";
    else
        // Shown to the valuer: in the user's number format, as the edits show numbers.
        number = VXFromQString(VXFormatNumber(value, decimals, false));
    // The length percent - pattern leaves the "%" itself out: for "= % m2" it is 2, which copies
    // "= ".
    result.Insert(0, pattern, static_cast<uint32_t>(percent - pattern));
    result += number;
    result += percent + 1;
    return result;
}

// ---------------------------------------------------------------------------------------------

TVXStringEditExp::TVXStringEditExp(QWidget* parent, TVXComponent* owner) : TVXStringEdit(parent, owner) {
    // Typing shows the value at once.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (TVXExpEdit* host = Host()) host->WriteLabelResult();
    });
}

// Looked up anew at each call. Under a parent of another class the result is null, and the callers
// then do without a host.
TVXExpEdit* TVXStringEditExp::Host() const {
    return dynamic_cast<TVXExpEdit*>(parentWidget());
}

void TVXStringEditExp::GetData() {
    if (TVXExpEdit* host = Host()) host->GetData();
}

bool TVXStringEditExp::SetData(void* value, eSetOperation operation) {
    if (TVXExpEdit* host = Host()) return host->SetData(value, operation);
    return true;
}

void TVXStringEditExp::CreateWnd() {
    TVXStringEdit::CreateWnd();
    // The focus walk stops at the expression edit, which hands the focus on.
    if (Host()) NavMarks = 0;
}

// The base handles the key first, so the label is computed from the text as it stands after the
// key.
void TVXStringEditExp::WMChar(QKeyEvent* e) {
    TVXStringEdit::WMChar(e);
    if (TVXExpEdit* host = Host()) host->WriteLabelResult();
}

// Unlike typed characters, a pasted text is written to the data object at once: the null value
// makes the host take the inner edit's text. The label is refreshed before that, so it matches the
// text even when SetData refuses it.
void TVXStringEditExp::WMPaste() {
    TVXStringEdit::WMPaste();
    if (TVXExpEdit* host = Host()) {
        host->WriteLabelResult();
        host->SetData(nullptr, soNormalSet);
    }
}

// With a host, the saved text goes straight into the data object, past the evaluation, the sign
// rule and the change handlers of SetData. The edit and label are then filled by reading it back.
void TVXStringEditExp::ReplayValue(const QString& saved) {
    TVXExpEdit* host = Host();
    if (!host) {
        TVXStringEdit::ReplayValue(saved);
        return;
    }
    TVXDataObject* data = host->DataObject();
    if (!host->Reference.isEmpty() && data)
        data->SetExpression(VXFromQString(host->Reference).c_str(),
                            TVXExpression(VXFromQString(saved).c_str()));
    host->GetData();
}

// ---------------------------------------------------------------------------------------------

TVXExpEdit::TVXExpEdit(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXWinControl(this, owner) {
    // Adding 48, half of 96, rounds the scaled size to the nearest pixel: at 144 dpi the height is
    // (2880 + 48) / 96 = 30, at 120 dpi the width is 28968 / 96 = 301.
    const int h = (20 * logicalDpiY() + 48) / 96;
    resize((241 * logicalDpiX() + 48) / 96, h);
    setFocusPolicy(Qt::StrongFocus);
    label_ = new TVXLabel(this, owner);
    label_->setGeometry(121, 0, 120, h);
    edit_ = new TVXStringEditExp(this, owner);
    edit_->setGeometry(0, 0, 120, h);
    Tag = TAG_VX_EXPEDIT;
    NavMarks = NAV_CONTROL;
    VXEnsureFocusTracking();
}

// Deleted here, while the container is still a complete TVXExpEdit. Left to QWidget's destructor,
// the two would go only after the TVXWinControl part and find no Host().
TVXExpEdit::~TVXExpEdit() {
    delete edit_;
    delete label_;
}

// Tag and NavMarks are set after the base call, so these values stand whatever it leaves there.
// Writing the label here shows the pattern even when no data is bound.
void TVXExpEdit::CreateWnd() {
    TVXWinControl::CreateWnd();
    Tag = TAG_VX_EXPEDIT;
    NavMarks = NAV_CONTROL;
    WriteLabelResult();
}

// The label takes what the edit leaves: in a container 241 wide, an edit of 120 gives a label of
// 121. The container's size at the moment of the call counts.
void TVXExpEdit::SetEditWidth(int32_t width) {
    edit_->setGeometry(0, 0, width, height());
    label_->setGeometry(width, 0, this->width() - width, height());
}

int32_t TVXExpEdit::GetEditWidth() const {
    return edit_->width();
}

// Without a "%" in the pattern the label keeps its present text; it is not cleared.
void TVXExpEdit::WriteLabelResult() {
    if (!ResultText.c_str() || !std::strchr(ResultText.c_str(), '%')) return;
    const TVXString text = VXFromQString(edit_->text());
    label_->SetText(VXToQString(
        ExpressionResultText(text.c_str(), ResultText.c_str(), static_cast<uint8_t>(DecimalPlaces))));
}

// A control serving as a grid pattern takes no data. setText does not emit textEdited, so the
// label has to be written explicitly.
void TVXExpEdit::GetData() {
    if (ControlFunction == cfGridPattern) return;
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return;
    const TVXExpression expression = data->GetExpression(VXFromQString(Reference).c_str());
    edit_->setText(VXToQString(expression));
    WriteLabelResult();
}

// Returns false only for a text that cannot be evaluated or whose sign is not accepted; nothing is
// stored then. What gets stored is the expression text, not its value.
bool TVXExpEdit::SetData(void* value, eSetOperation) {
    if (ControlFunction == cfGridPattern) return true;
    const TVXString text = value ? TVXString(static_cast<const char*>(value)) : VXFromQString(edit_->text());
    TVXDataObject* data = DataObject();
    // Unbound: accepted, nothing to write (a refusal would hold the focus with nothing shown).
    if (Reference.isEmpty() || !data) return true;
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    // errorPos is used below as a pointer into text, so text must stay unchanged until the
    // position has been computed.
    const double result = Evaluate(text.c_str(), &errorPos, &errorMessage);
    if (errorMessage) {
        // Counted from 1: in "12+*3" with errorPos at the "*", the offset is 3 and the position 4,
        // which also puts the cursor just behind that character. Without an errorPos it is 1.
        const int position = errorPos ? static_cast<int>(errorPos - text.c_str()) + 1 : 1;
        TVXString message;
        message.PrintF("Zapsaný údaj není platné číslo\n - %s na pozici %d."_vx.c_str(), errorMessage,
                       position);
        VXWarning(message);
        edit_->setCursorPosition(position);
        return false;
    }
    // A NaN result has no sign to check and passes.
    if (!std::isnan(result) && !VXAcceptSign(this, result)) {
        edit_->selectAll();
        return false;
    }
    // Stored before the label and the handlers run, so a handler that reads the data object finds
    // the new expression. The result passed to OnChangeData can be NaN.
    data->SetExpression(VXFromQString(Reference).c_str(), TVXExpression(text.c_str()));
    WriteLabelResult();
    if (OnChangeData) OnChangeData(this, result, false);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    return true;
}

// A pattern of another class hands over only what the base call copies. The inner edit gets its
// own copies of the settings, as it does in Loaded.
void TVXExpEdit::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXExpEdit*>(pattern);
    if (!p) return;
    VXCopySignRule(this, p);
    ResultText = p->ResultText;
    DecimalPlaces = p->DecimalPlaces;
    SetEditWidth(p->GetEditWidth());
    edit_->ControlFunction = ControlFunction;
    edit_->ControlMaster = p->ControlMaster;
    edit_->KillFocusMode = KillFocusMode;
}

// The inner edit receives copies: a Reference or font changed on the container later does not
// reach it by itself.
void TVXExpEdit::Loaded() {
    TVXWinControl::Loaded();
    edit_->ControlFunction = ControlFunction;
    edit_->ControlMaster = ControlMaster;
    edit_->Reference = Reference;
    edit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit_->setFont(font());
    label_->setFont(font());
}

void TVXExpEdit::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Handed on once Qt has finished giving this control the focus: a nested change would be
    // reported to the controls out of order.
    QPointer<TVXExpEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        // The focus may have moved on before the timer fires; handing it to the inner edit then
        // would pull it back from its new holder.
        if (!self || !self->hasFocus()) return;
        self->edit_->setFocus(Qt::OtherFocusReason);
        // Qt may not grant the focus at once, so editing starts only if it really arrived.
        if (self->edit_->hasFocus()) self->edit_->SetEdited();
    });
}

// Focus passing to the inner edit stays within the control and does not count as leaving it.
bool TVXExpEdit::KillFocus(QWidget* receiving) {
    if (receiving != edit_) edit_->SetInactive();
    return true;
}

void TVXExpEdit::InheritedKeyPress(QKeyEvent* e) {
    QWidget::keyPressEvent(e);
}

bool TVXExpEdit::event(QEvent* e) {
    // Keys that reach the container belong to the inner edit.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        // sendEvent delivers before it returns, so a copy on the stack is enough.
        QKeyEvent copy(e->type(), static_cast<QKeyEvent*>(e)->key(), static_cast<QKeyEvent*>(e)->modifiers(),
                       static_cast<QKeyEvent*>(e)->text());
        QCoreApplication::sendEvent(edit_, &copy);
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete)
            WriteLabelResult();
        return true;
    }
    if (ControlEvent(e)) return true;
    return QWidget::event(e);
}
