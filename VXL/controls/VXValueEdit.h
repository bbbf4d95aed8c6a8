#pragma once
// TVXValueEdit: what the bound one-line edits share on top of the edit base: their undo entries
// (caret and text, "Změna hodnoty editačního políčka"), the reload that a replay records, the
// warning box of a refusal and the number texts of the user's locale.

#include "VXEdit.h"
#include "VXString.h"
#include "VXUndoStack.h"

#include <QString>

#include <cstdint>

class IVXSheet;
class TVXDataObject;

// The saved state of an edit: caret position and text.
class TVXEditState : public TVXUndoState {
public:
    TVXEditState(uint16_t caret, QString text) : Caret(caret), Text(std::move(text)) {}
    uint16_t Caret;
    QString Text;
};

class TVXValueEdit : public TVXMainEdit {
public:
    explicit TVXValueEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    void SetEdited() override;
    void SetInactive() override;

    static const char* const UndoDescription;

protected:
    // The data object when the edit is bound (Reference set and a data object there), else null.
    TVXDataObject* BoundData() const;
    TVXString Path() const { return VXFromQString(Reference); }
    IVXSheet* SheetLink() const;
    // A reload records a kind-2 entry, except while a replay puts its saved value back.
    void RecordReload();
    // Puts a replayed value back into the item and the text (no test, no notification).
    virtual void ReplayValue(const QString& saved) = 0;
    // Whether the replay of an entry of this kind gives the edit the focus.
    virtual bool FocusOnReplay(uint8_t kind) const { return kind != uikChange; }

    TVXUndoState* SaveUndoState() override;
    void ApplyUndoState(TVXUndoItem* entry) override;
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent* e) override;
    void WMPaste() override;

private:
    // The first key clears the text before the edit becomes edited: its group start keeps the
    // text shown before that key.
    template <typename F> void KeepShown(F&& f);
    bool keepShown_ = false, useShown_ = false;
    QString shown_;
    uint16_t shownCaret_ = 0;
    bool replaying_ = false;
};

// Shows a refusal: title "Upozornění", OK, warning icon.
void VXWarning(const TVXString& text);
// An area, a volume, a price or a count: a value below zero is refused at the edit, with a message
// that names the field. The rule is the widget's, so that the cells made after a pattern keep it.
void VXRefuseNegative(QWidget* edit, const QString& field);
// False, after the message, when the edit's rule refuses the value.
bool VXAcceptSign(const QWidget* edit, double value);
// The pattern's rule for a copy of it.
void VXCopySignRule(QWidget* to, const QWidget* from);
// Number texts of the user's locale (QLocale()): rounded to 15 significant digits, `decimals`
// decimals, group separators when `grouping`. U+00A0 separates the groups.
QString VXFormatNumber(double value, int32_t decimals, bool grouping);
// A whole number, grouped or plain.
QString VXFormatInteger(int64_t value, bool grouping);
// The thousands switch of the settings together with the edit's own.
bool VXUseGrouping(const TVXMainEdit* edit);
// Evaluates the edit's text; on an error shows "Zapsaný údaj není platné číslo ..." with the
// 1-based position, puts the caret after the offending character and answers false.
bool VXEvaluateEditText(TVXMainEdit* edit, double& value);
