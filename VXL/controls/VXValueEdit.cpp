/*
 * Gives the bound edits their undo entries and the number texts they share. Entering the edited
 * state opens an undo group, each text change in it adds a step and leaving closes it; a replay
 * comes back through ApplyUndoState, which records the present state before it restores the saved
 * one. KeepShown wraps the key, character and paste handlers so that the group start can hold the
 * text from before the first input. The free functions below check the sign of a value, format
 * numbers for the locale and evaluate typed expressions.
 */
#include "VXValueEdit.h"

#include "VXConfig.h"
#include "VXExpression.h"
#include "VXFocusWalk.h"
#include "VXMessageBox.h"
#include "VXNumberText.h"
#include "VXSheetLink.h"
#include "VXUndoStack.h"

#include <QKeyEvent>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <string>

const char* const TVXValueEdit::UndoDescription = "Změna hodnoty editačního políčka";

TVXValueEdit::TVXValueEdit(QWidget* parent, TVXComponent* owner) : TVXMainEdit(parent, owner) {
    // The signal also comes from setText, so a step replayed while the edit is edited records its
    // counterpart for the other list.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (MStatus == stEdited) CreateUndo(uikStep, 0, UndoDescription);
    });
}

void TVXValueEdit::SetEdited() {
    TVXMainEdit::SetEdited();
    // The flag is up for this one entry only, so that SaveUndoState returns the kept text here and
    // the live text everywhere else.
    useShown_ = keepShown_;
    CreateUndo(uikGroupStart, 0, UndoDescription);
    useShown_ = false;
}

void TVXValueEdit::SetInactive() {
    TVXMainEdit::SetInactive();
    CreateUndo(uikGroupEnd, 0, UndoDescription);
}

TVXDataObject* TVXValueEdit::BoundData() const {
    return Reference.isEmpty() ? nullptr : DataObject();
}

IVXSheet* TVXValueEdit::SheetLink() const {
    return VXSheetOf(this);
}

void TVXValueEdit::RecordReload() {
    if (!replaying_) CreateUndo(uikChange, 0, UndoDescription);
}

TVXUndoState* TVXValueEdit::SaveUndoState() {
    if (useShown_) return new TVXEditState(shownCaret_, shown_);
    // With a selection its start is saved, not the caret, which may stand at either end.
    return new TVXEditState(static_cast<uint16_t>(hasSelectedText() ? selectionStart() : cursorPosition()),
                            text());
}

void TVXValueEdit::ApplyUndoState(TVXUndoItem* entry) {
    auto* state = dynamic_cast<TVXEditState*>(entry->State);
    TVXUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!state || !stack) return;
    if (entry->Kind == uikStep) {
        setText(state->Text);
        setCursorPosition(state->Caret);
        return;
    }
    // The state replaced goes to the other side first, so that redo (undo) gives it back.
    const bool open = stack->GroupOpen;
    // Change entries are recorded only while GroupOpen is set, so it is raised for this one entry
    // and then put back. The new entry goes to the opposite list, so entry and state stay valid.
    stack->GroupOpen = true;
    CreateUndo(uikChange, 0, UndoDescription);
    stack->GroupOpen = open;
    // Keeps RecordReload quiet while the value is restored; otherwise the reload would record a
    // second change.
    replaying_ = true;
    ReplayValue(state->Text);
    replaying_ = false;
    if (FocusOnReplay(entry->Kind)) SetFocus();
    // Undoing a group start leads back to before the editing, so the edit becomes merely active;
    // redoing it makes the edit edited again.
    if (entry->Kind == uikGroupStart) {
        if (stack->Undoing())
            SetActive();
        else
            SetEdited();
    }
}

template <typename F> void TVXValueEdit::KeepShown(F&& f) {
    // Once edited, the group start is already recorded and there is nothing to keep. A handler
    // called from within another one must not overwrite the text kept by the outer one.
    if (MStatus == stEdited || keepShown_) {
        f();
        return;
    }
    keepShown_ = true;
    shown_ = text();
    shownCaret_ = static_cast<uint16_t>(cursorPosition());
    f();
    keepShown_ = false;
}

void TVXValueEdit::WMKeyDown(QKeyEvent* e) {
    KeepShown([&] { TVXMainEdit::WMKeyDown(e); });
}

void TVXValueEdit::WMChar(QKeyEvent* e) {
    KeepShown([&] { TVXMainEdit::WMChar(e); });
}

void TVXValueEdit::WMPaste() {
    KeepShown([&] { TVXMainEdit::WMPaste(); });
}

void VXWarning(const TVXString& text) {
    VXMessageBox(text, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
}

namespace {
constexpr const char* kNonNegativeField = "vxNonNegativeField";
}

void VXRefuseNegative(QWidget* edit, const QString& field) {
    if (edit) edit->setProperty(kNonNegativeField, field);
}

bool VXAcceptSign(const QWidget* edit, double value) {
    // Written as a negated comparison so that NaN passes as well as zero.
    if (!edit || !(value < 0.0)) return true;
    const QVariant field = edit->property(kNonNegativeField);
    if (!field.isValid()) return true;
    VXWarning("Údaj „"_vx + VXFromQString(field.toString()) + "“ nesmí být záporný."_vx);
    return false;
}

void VXCopySignRule(QWidget* to, const QWidget* from) {
    if (!to || !from) return;
    // If the pattern has no rule, the property read is invalid, and setting an invalid value
    // removes any rule the target had.
    to->setProperty(kNonNegativeField, from->property(kNonNegativeField));
}

namespace {

// Digits with '.' and an optional '-' made locale-shaped: decimal point, groups of three.
QString Localized(const std::string& plain, bool grouping) {
    const QLocale locale;
    QString decimal = locale.decimalPoint(), group = locale.groupSeparator();
    // A narrow or plain space from the locale becomes U+00A0, so the number cannot break at a
    // group.
    if (group == QChar(0x202F) || group == QChar(0x20)) group = QChar(0xA0);
    size_t start = plain.size() && plain[0] == '-' ? 1 : 0;
    size_t dot = plain.find('.');
    if (dot == std::string::npos) dot = plain.size();
    QString out = QString::fromLatin1(plain.data(), static_cast<qsizetype>(start));
    const size_t digits = dot - start;
    for (size_t i = 0; i < digits; ++i) {
        // A separator goes in where a multiple of three digits remains: 1234567 has 7 digits, so
        // before the digits at index 1 and 4.
        if (grouping && i > 0 && (digits - i) % 3 == 0) out += group;
        out += QChar(plain[start + i]);
    }
    if (dot < plain.size()) out += decimal + QString::fromLatin1(plain.data() + dot + 1);
    return out;
}

} // namespace

QString VXFormatNumber(double value, int32_t decimals, bool grouping) {
    if (std::isnan(value)) return QString();
    if (decimals < 0) decimals = 0;
    std::string plain;
    if (std::fabs(value) >= 1e15) {
        // More integer digits than 15: shown as they are, the decimals as zeros.
        plain = VXFixedText(value, 0);
        if (decimals > 0) plain += "." + std::string(static_cast<size_t>(decimals), '0');
        return Localized(plain, grouping);
    }
    // 15 significant digits, then rounded half up to the decimals; decimals beyond them are zeros.
    const std::string scientific = VXScientificText(std::fabs(value), 14);
    const size_t e = scientific.find('e');
    std::string digits;
    for (size_t k = 0; k < e; ++k)
        if (scientific[k] != '.') digits += scientific[k];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // digits[k] has the weight 10^(exponent - k); the integer part has exponent + 1 digits.
    int intDigits = exponent + 1;
    // Leading zeros give a number below 1 its integer digit: 0.005 has exponent -3, gets three
    // zeros in front, and rounds to 0.01 at two decimals.
    if (intDigits < 1) {
        digits.insert(0, static_cast<size_t>(1 - intDigits), '0');
        intDigits = 1;
    }
    const size_t keep = static_cast<size_t>(intDigits + decimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        // The carry runs left through the nines. 9.996 to two decimals keeps 999, turns it into
        // 000 and puts a 1 in front, so the integer part grows to two digits and the result is
        // 10.00.
        for (size_t k = keep; up && k-- > 0;) {
            if (digits[k] == '9') {
                digits[k] = '0';
                if (k == 0) {
                    digits.insert(0, 1, '1');
                    ++intDigits;
                }
            } else {
                ++digits[k];
                break;
            }
        }
    }
    digits.resize(static_cast<size_t>(intDigits + decimals), '0');
    plain = digits.substr(0, static_cast<size_t>(intDigits));
    if (decimals > 0) plain += "." + digits.substr(static_cast<size_t>(intDigits));
    // No minus sign before a zero.
    if (value < 0 && plain.find_first_not_of("0.") != std::string::npos) plain.insert(0, 1, '-');
    return Localized(plain, grouping);
}

QString VXFormatInteger(int64_t value, bool grouping) {
    return Localized(std::to_string(value), grouping);
}

bool VXUseGrouping(const TVXMainEdit* edit) {
    return Globals && Globals->DigitGrouping && edit->UseNrSeparator;
}

bool VXEvaluateEditText(TVXMainEdit* edit, double& value) {
    const TVXString text = VXFromQString(edit->text());
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    value = Evaluate(text.c_str(), &errorPos, &errorMessage);
    if (!errorMessage) return true;
    // The error pointer points into the local text, so that string must live until here. An offset
    // of 2 is reported as position 3, and caret 3 stands just behind that character.
    const int position = errorPos ? static_cast<int>(errorPos - text.c_str()) + 1 : 1;
    TVXString message;
    message.PrintF("Zapsaný údaj není platné číslo\n - %s na pozici %d."_vx.c_str(), errorMessage, position);
    VXWarning(message);
    edit->setCursorPosition(position);
    // value has been overwritten by then, so the caller may use it only after true.
    return false;
}
