#pragma once
// TVXMainEdit: the one-line edit under every data edit. It gains the focus as active (highlight
// colours, no caret, value untouched), the first change makes it edited (the first typed key
// replaces the text), and leaving it within its form commits the value; a refused value keeps the
// focus. Enter in an edited edit acts as Tab, Escape reloads. Descendants bind the item.

#include "VXWinControl.h"

#include <QLineEdit>

#include <cstdint>
#include <functional>

// What every library edit shares, whatever widget it stands on: the colours of its states and the
// commit when the focus leaves it within its form.
enum TVXEditLook : uint8_t { elActive, elEdited, elInactive, elCreated, elEnabledChange };
void VXEditLook(TVXWinControl* edit, TVXEditLook look);
// The focus-loss commit: an edited edit writes its value (SetData) when the focus moves to another
// widget of its form; a refused value takes the focus back. `committing` guards against the
// refusal's message box, which takes the focus meanwhile. False when the value was refused.
bool VXEditKillFocus(TVXWinControl* edit, QWidget* receiving, bool& committing);

class TVXMainEdit : public QLineEdit, public TVXWinControl {
public:
    explicit TVXMainEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXMainEdit() override;

    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    void VXSetFocus() { SetActive(); }
    void Loaded() override;
    void CreateWnd() override;

    // The commit on focus loss; also run synchronously by a command that needs the value first.
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    bool CursorOnBegin() const;
    bool CursorOnEnd() const;
    // False for an empty text; otherwise selects all and answers true.
    bool SelectAll();
    virtual void SkipToEndText();
    virtual void SendParentEscape();
    // Reports a selection that appeared, disappeared or changed; true when something was reported.
    bool InspectSelection();
    void SetReadOnly(bool value);
    void SetBorderStyle(TFormBorderStyle value);
    bool CaretVisible() const { return caretVisible_; }

    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;

    // Dragging a selection from one library edit into another: only library edits are accepted;
    // the source's last inspected selection becomes this edit's whole text, which is committed.
    bool DragOver(QObject* source) const;
    void DragDrop(QObject* source);

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnEscape() override;

    uint32_t LastSelStart = 0, LastSelEnd = 0;
    bool ChangeCursorOnSelection = false;
    bool allowedNaN = false;
    bool UseNrSeparator = true;
    TFormBorderStyle BorderStyle = bsSingle;
    bool CaretInvisible = false;
    std::function<void(TVXMainEdit* sender)> OnChange;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QLineEdit::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent* e) override;
    void WMCut() override;
    void WMCopy() override;
    void WMPaste() override;
    void InheritedCut() override { cut(); }
    void InheritedCopy() override { copy(); }
    void InheritedPaste() override { paste(); }
    void RecreateWnd() override;

private:
    void SetCaretVisible(bool visible);
    void CurrentSelection(uint32_t& start, uint32_t& end) const;
    bool caretVisible_ = false;
    bool committing_ = false;
};
