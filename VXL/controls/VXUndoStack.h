#pragma once
// TVXUndoStack: the undo and redo lists of the data-bound controls. A control records its state
// before and while it is edited; Undo and Redo send the newest entry (or group) back to the control
// that recorded it as WM_MAKEUNDO, and the control puts the state back.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class TVXForm;

// A control's saved state; the stack owns it from AddItem on and frees it with its entry.
class TVXUndoState {
public:
    virtual ~TVXUndoState() = default;
};

enum eUndoItemKind : uint8_t {
    uikGroupStart = 0, // editing of a control begins
    uikStep = 1,       // its text changed while edited
    uikChange = 2,     // a value changed while another control's group is open
    uikSingle = 3,     // an ordinary write (also a collapsed group)
    uikGroupEnd = 4,   // editing ends
};

struct TVXUndoItem {
    QPointer<QWidget> Window;          // WM_MAKEUNDO goes to it; null once it is destroyed
    uint8_t Source = 0;                // the kind of saved state; the stack does not read it
    uint8_t Kind = uikSingle;          // eUndoItemKind
    TVXUndoState* State = nullptr;     // owned by the stack once added
    TVXForm* Form = nullptr;           // the form that holds the control; not read here
    const char* Description = nullptr; // static text naming the change; not read here
};

class TVXUndoStack {
public:
    TVXUndoStack();
    ~TVXUndoStack();
    TVXUndoStack(const TVXUndoStack&) = delete;
    TVXUndoStack& operator=(const TVXUndoStack&) = delete;

    // Copies the entry; its state is the stack's from now on (freed when refused).
    void AddItem(const TVXUndoItem* item);
    // While undoing (redoing) drops the newest undo (redo) entry; otherwise nothing.
    void RemoveItem(const TVXUndoItem* item);
    void Undo();
    void Redo();
    // At least 10; the depth limit is applied at once.
    void SetMaxUndoDepth(int32_t depth);
    int32_t GetMaxUndoDepth() const { return MaxUndoDepth; }

    bool IsUndo() const { return !undo_.empty(); }
    bool IsRedo() const { return !redo_.empty(); }
    bool Undoing() const { return FIsUndo; }
    bool Redoing() const { return FIsRedo; }
    QWidget* GroupOwner() const { return groupOwner_; }
    const std::vector<TVXUndoItem>& UndoList() const { return undo_; }
    const std::vector<TVXUndoItem>& RedoList() const { return redo_; }

    bool MakeRedo = true;
    // Set by a group start, cleared by a group end; a control that replays an entry sets it around
    // its reload, a button around its click. Controls record change entries only while it is set.
    bool GroupOpen = false;
    std::function<void(TVXUndoStack* sender)> OnChange;

private:
    void Replay(bool undo);
    void Release(TVXUndoItem& item);
    void ReleaseAll(std::vector<TVXUndoItem>& list);
    void CloseGroup();
    void ShrinkUndoStack();
    // Sends the newest entry of the list; when the control does not remove an entry it was told
    // to remove (a destroyed window, a control that ignores it), the stack drops it itself.
    void SendNewest(std::vector<TVXUndoItem>& list, bool remove);

    QPointer<QWidget> groupOwner_;
    std::vector<TVXUndoItem> undo_, redo_;
    bool FIsUndo = false, FIsRedo = false;
    bool replaying_ = false;
    int32_t MaxUndoDepth = 100;
};
