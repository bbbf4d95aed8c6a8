#pragma once
// TVXStringEdit: the one-line edit of a String item. It trims and tests the text, writes a changed
// text, records undo entries, and offers the stored phrases of its context in its context menu.

#include "VXValueEdit.h"

#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class TVXMemIniFile;

// Command codes of the edit's context menu; a context text carries its line index.
enum : int32_t {
    CMD_UNDO = 0x7FFFFFFE,
    CMD_CUT = 0x7FFFFFFD,
    CMD_COPY = 0x7FFFFFFC,
    CMD_PASTE = 0x7FFFFFFB,
    CMD_CLEAR = 0x7FFFFFFA,
    CMD_SELECTALL = 0x7FFFFFF9,
    CMD_ADDCONTEXT = 0x7FFFFFF8,
    CMD_LINEUP = 0x7FFFFFF7,
    CMD_LINEDOWN = 0x7FFFFFF6,
    CMD_OBJCUT = 0x7FFFFFF5,
    CMD_OBJCOPY = 0x7FFFFFF4,
    CMD_OBJPASTE = 0x7FFFFFF3,
    CMD_OBJCLEAR = 0x7FFFFFF2,
};

class TVXStringEdit : public TVXValueEdit {
public:
    explicit TVXStringEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXStringEdit() override;

    void GetData() override;
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;

    void GetSelStartEnd(uint32_t* start, uint32_t* end) const;
    void SetSelStartEnd(uint32_t start, uint32_t end);
    void SetCursorPos(uint32_t pos);
    void SetContextName(const TVXString& name) { ContextName = name; }

    // The context menu open now, null when none is.
    QMenu* PopupMenu() const;
    // The command of a menu item (its data holds the code).
    void PopupMenuItemOnClick(QAction* sender);

    // The context-text store: one section per context name, lines ident=text. Owned by the
    // program's start-up (null before and after).
    static TVXMemIniFile* Kontexty;
    // The INI file into which added texts are also written (empty: the store only).
    static TVXString& FileNameForContextAdding();

    std::function<void(TVXStringEdit* sender, const char* text, bool onLoad)> OnChangeData;
    std::function<void(TVXStringEdit* sender, const char* text, bool& valid, TVXString& message)> OnValidate;
    // May replace the text that is written.
    std::function<void(TVXStringEdit* sender, TVXString& text, bool& valid, TVXString& message)> OnValidateEx;
    TVXString ContextName;
    bool Trim = true;

protected:
    void ReplayValue(const QString& saved) override;
    bool FocusOnReplay(uint8_t) const override { return true; }
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void AddToContext();
    QPointer<QMenu> popup_;
};
