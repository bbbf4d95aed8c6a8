#pragma once
// The control base of the library's windowed controls, and the component base beneath it that
// forms, frames and containers share: the owner with its ordered component list, the kind marker
// (Tag), the navigation marks of the focus walk and the library's window messages.
//
// Qt allows one QObject base, so both are mixins beside the widget: a control is
// `class TVXSomething : public QLineEdit, public TVXWinControl`. The owner (lifetime order and
// look-ups by name) is kept apart from the Qt parent (placement, deletion): the owner never deletes,
// a destroyed component leaves its owner's list, and the components of a destroyed owner lose it.

#include <QEvent>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QColor;
class QKeyEvent;
class QMouseEvent;
class QScrollArea;
class QWidget;
class TVXDataObject;
class TVXForm;
struct TVXUndoItem;
class TVXUndoStack;
class TVXUndoState;

// Kind markers in Tag; the library's look-ups go by these values, not by class.
enum : int32_t {
    TAG_VX_IMAGELIST = 0x20100,
    TAG_VX_POPUPMENU = 0x20300,
    TAG_VX_TOOLBAR = 0x20400,
    TAG_VX_STATUSBAR = 0x20500,
    TAG_VX_TREEVIEW = 0x20600,
    TAG_VX_SCROLLBOX = 0x20700,
    TAG_VX_PAGECONTROL = 0x20800,
    TAG_VX_GRID = 0x20900,
    TAG_VX_MEMO = 0x20A00,
    TAG_VX_TABSHEET = 0x20B00,
    TAG_VX_FORM = 0x20C00,
    TAG_VX_FRAME = 0x20D00,
    TAG_VX_PANEL = 0x20E00,
    TAG_VX_DATAHOLDER = 0x20F00,
    TAG_VX_TRACKBAR = 0x21000,
    TAG_VX_DYNAMICPANEL = 0x22000,
    TAG_VX_RICHTEXT = 0x30100,
    TAG_VX_MAINEDIT = 0x3010100,
    TAG_VX_STRINGEDIT = 0x3010101,
    TAG_VX_INTEDIT = 0x3010102,
    TAG_VX_DOUBLEEDIT = 0x3010103,
    TAG_VX_EXPEDIT = 0x3010104,
    TAG_VX_MULTILINEEDIT = 0x3010105,
    TAG_VX_BUTTON = 0x3010200,
    TAG_VX_CHECKBOX = 0x3010300,
    TAG_VX_RADIOBUTTON = 0x3010400,
    TAG_VX_RADIOBUTTONG = 0x3010402,
    TAG_VX_LABEL = 0x3010500,
    TAG_VX_SELECTION = 0x3010600,
    TAG_VX_COMBOBOX = 0x3010700,
    TAG_VX_LISTBOX = 0x3010800,
    TAG_VX_GROUPBOX = 0x3010900,
    TAG_VX_DATASEQ = 0x3010B00,
    TAG_VX_LISTVIEW = 0x3010C00,
};

// Navigation marks (the window user data of the focus walk): bit 0 the widget is a candidate at
// its level, bit 1 it takes the focus itself. Controls 3, containers 1, list boxes 2.
enum : uint32_t {
    NAV_CANDIDATE = 1,
    NAV_TAKESFOCUS = 2,
    NAV_CONTROL = NAV_CANDIDATE | NAV_TAKESFOCUS,
    NAV_CONTAINER = NAV_CANDIDATE,
};

// The library's window messages, delivered as TVXMessageEvent of the type VXMessageType(msg).
enum : uint32_t {
    WM_USER = 0x400,
    WM_GRID_COMMAND = WM_USER + 100,
    WM_GRID_INC = WM_USER + 101,
    WM_PARENT_ESCAPE = WM_USER + 102,
    WM_COMBOEDITED = WM_USER + 103,
    WM_EDITCHAR = WM_USER + 104,
    WM_EDITKEYDOWN = WM_USER + 105,
    WM_SelectChange = WM_USER + 106,
    WM_MAKEUNDO = WM_USER + 108,
    WM_SHEET_COMMAND = WM_USER + 109,
    WM_GET_SHEET_PTR = WM_USER + 110,
};

inline QEvent::Type VXMessageType(uint32_t msg) {
    return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(msg));
}

class TVXMessageEvent : public QEvent {
public:
    TVXMessageEvent(uint32_t msg, intptr_t wParam, intptr_t lParam)
        : QEvent(VXMessageType(msg)), Msg(msg), WParam(wParam), LParam(lParam) {}
    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
    intptr_t Result = 0;  // the answer of a sent message
    bool Handled = false; // a receiver acted on it
};

// Posted: handled after the current event. Nothing happens for a null receiver.
void PostVXMessage(QObject* to, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Sent: handled at once; the receiver's answer, 0 for a null receiver.
intptr_t SendVXMessage(QObject* to, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Whether a sent message reached a receiver that handled it.
bool SendVXMessageHandled(QObject* to, uint32_t msg, intptr_t wParam, intptr_t lParam, intptr_t* result);

// The focus changes of the application reach the controls' KillFocus and FocusGained (the losing
// control first, with the widget that receives the focus). Done once; every control asks for it.
void VXEnsureFocusTracking();

class TVXString;
// The edge of Qt: the system's cp1250 texts as Qt's texts and back.
QString VXToQString(const TVXString& text);
TVXString VXFromQString(const QString& text);

// A Windows colour reference 0x00BBGGRR and its Qt form.
QColor VXColor(uint32_t colorRef);
uint32_t VXColorRef(const QColor& color);

class TVXComponent {
public:
    // owner null: the nearest ancestor widget of self that is a form, frame or dynamic panel.
    explicit TVXComponent(QWidget* self, TVXComponent* owner = nullptr);
    virtual ~TVXComponent();
    TVXComponent(const TVXComponent&) = delete;
    TVXComponent& operator=(const TVXComponent&) = delete;

    QWidget* Widget() const { return self_; }

    TVXComponent* Owner() const { return owner_; }
    // Moves the component to the end of the new owner's list (null: owned by none).
    void SetOwner(TVXComponent* owner);
    // The components owned, in the order they joined.
    const std::vector<TVXComponent*>& Components() const { return components_; }
    int32_t ComponentCount() const { return static_cast<int32_t>(components_.size()); }
    TVXComponent* GetComponent(int32_t index) const;
    // By object name among the components owned (not their components), null when none.
    TVXComponent* FindComponent(const QString& name) const;

    // Called once by the owning form or frame after it built its components.
    virtual void Loaded() {}

    // The data object and the extra pointer a form, frame or data holder keeps; null otherwise.
    virtual TVXDataObject* OwnDataObject() const { return nullptr; }
    virtual void* OwnExtraDataObject() const { return nullptr; }
    // Non-null only for forms (the form base answers itself).
    virtual TVXForm* AsForm() { return nullptr; }

    // The widget whose coordinates the focus walk uses for this component's children (a scroll
    // area's viewport, so that the content top lies at -position).
    virtual QWidget* ClientWidget() const;
    // The scroll area that scrolls this component's children; null when nothing scrolls.
    virtual QScrollArea* ScrollArea() const { return nullptr; }
    // The background colour, as a colour reference.
    virtual uint32_t GetColor() const;
    // A list view answers whether it has no items (the focus walk never reaches an empty one).
    virtual bool IsEmptyList() const { return false; }

    int32_t Tag = 0;
    uint32_t NavMarks = 0;

private:
    QWidget* self_;
    TVXComponent* owner_ = nullptr;
    std::vector<TVXComponent*> components_;
};

// The library component beside a widget, null for a plain Qt widget (or one being destroyed).
TVXComponent* VXComponentOf(const QWidget* widget);
// Tag and navigation marks of any widget: the component's members, else the dynamic properties
// "VXTag" and "VXNavMarks" (0 when unset).
int32_t VXTag(const QWidget* widget);
uint32_t VXNavMarks(const QWidget* widget);

enum TFormBorderStyle : uint8_t { bsNone = 0, bsSingle = 1 };
enum eAlignment : uint8_t { almLeft, almCenter, almRight, almTop, almBottom, almNone };
enum eSkipOrder : uint8_t { soAlwaysAuto, soFirstAuto, soAlwaysManual, soFirstManual, soSendMessage };
enum eControlFunction : uint8_t { cfNormal, cfGridPattern, cfGridControl };
enum eStatus : uint8_t { stInactive, stActive, stEdited };
// The second argument of SetData: 0 the ordinary write, 1 the replay of an undo entry (no
// acceptance test, no change notification, no hook).
enum eSetOperation : uint8_t { soNormalSet = 0, soUndoSet = 1 };

class TVXWinControl;
using TVXNotifyEvent = std::function<void(TVXWinControl* sender)>;
using TVXSelTextEvent = std::function<void(TVXWinControl* sender, int32_t start, int32_t end)>;
using TVXMakeUndoEvent = std::function<void(TVXWinControl* sender, TVXUndoItem* entry, TVXUndoStack* stack)>;
using TVXCreateUndoEvent = std::function<void(TVXWinControl* sender, TVXUndoStack* stack)>;

class TVXWinControl : public TVXComponent {
public:
    TVXWinControl(QWidget* self, TVXComponent* owner = nullptr);
    ~TVXWinControl() override;

    // The control for a widget, null for anything else.
    static TVXWinControl* Of(const QWidget* widget);

    // Binding: the base does nothing (SetData accepts and writes nothing).
    virtual void GetData() {}
    // value null: take the value from the control's own content. True when accepted.
    virtual bool SetData(void* value, eSetOperation operation);
    virtual void ChangeData(bool onLoad) { (void)onLoad; }
    virtual TVXWinControl* Duplicate() { return nullptr; }
    // The data object of the owner, null when there is none.
    TVXDataObject* DataObject() const;

    // GetData and ChangeData(true) for an ordinary control; pattern controls and cell editors are
    // not filled.
    void Loaded() override;

    // Status.
    virtual void SetActive();
    virtual void SetEdited();
    virtual void SetInactive();
    void SetMStatus(eStatus status) { MStatus = status; }
    eStatus GetMStatus() const { return MStatus; }

    // The focus left this control for `receiving` (null: no widget of the program). Also the
    // synchronous commit of the focused control before a command acts on its value: commits as a
    // real focus loss would. False when a commit was refused (the value stays in the control).
    virtual bool KillFocus(QWidget* receiving);
    // The focus arrived from `previous` (null when unknown).
    virtual void FocusGained(QWidget* previous);
    // Gives the control the keyboard focus.
    void SetFocus();

    // Key operations: true lets the key go on to the widget's own handling, false consumes it.
    virtual bool OnVK_LEFT();
    virtual bool OnVK_RIGHT();
    virtual bool OnVK_UP();
    virtual bool OnVK_DOWN();
    virtual bool OnVK_TAB();
    virtual bool OnShiftVK_TAB();
    virtual bool OnPageUp();
    virtual bool OnPageDown();
    virtual bool OnEscape();
    virtual bool OnCtrlEnter();
    // True consumes the character.
    virtual bool OnTextKey(QKeyEvent* e);
    virtual bool OnHome();
    virtual bool OnEnd();
    virtual bool OnCtrlUp();
    virtual bool OnCtrlDown();
    virtual bool OnObjCut();
    virtual bool OnObjCopy();
    virtual bool OnObjPaste();
    virtual bool OnObjClear();
    virtual bool OnVK_INSERT();
    virtual bool OnVK_DELETE();
    virtual bool OnCtrlDelete();

    // Geometry and patterns.
    virtual void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag);
    virtual bool ResizeControl(int32_t xPercent, int32_t yPercent);
    // The current bounds become the design bounds (done when the widget is first polished).
    virtual void CreateWnd();

    // Property setters with their repaint rules.
    virtual void SetInactiveColorUse(bool value);
    virtual void SetInactiveColor(uint32_t color);
    void SetTransparent(bool value);
    void SetAlignment(eAlignment value);
    // Background and text colour of the widget, as colour references.
    void SetColor(uint32_t color);
    void SetFontColor(uint32_t color);
    uint32_t GetColor() const override { return Color; }

    // Undo: an entry of the given kind with the control's saved state goes to the configuration's
    // undo stack (or to OnCreateUndo when assigned). Nothing without a stack or a state; a reload
    // (kind 2) only while the stack's group is open.
    void CreateUndo(uint8_t kind, uint8_t source = 0, const char* description = nullptr);
    // Replays an entry (WM_MAKEUNDO) through OnMakeUndo or ApplyUndoState; removes it from the
    // stack afterwards when told to.
    virtual void MakeUndo(TVXUndoItem* entry, bool remove);

    // The widget's event() calls this first; true when the event was handled here.
    bool ControlEvent(QEvent* e);

    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown;
    QPointer<QWidget> ControlMaster; // the grid a pattern control or cell editor works for
    QPointer<QWidget> Sheet;         // the sheet a cell editor works for
    int32_t SheetColumn = -1;
    QString Reference;
    bool ReadOnly = false;

    TVXNotifyEvent OnActive, OnEdited, OnInactive, OnSelect, OnUnselect;
    TVXMakeUndoEvent OnMakeUndo;
    TVXCreateUndoEvent OnCreateUndo;
    TVXSelTextEvent OnSelTextChanged;

    bool Transparent = false;
    bool InactiveColorUse = false;
    uint32_t InactiveColor = 0xFFFFFF;
    eStatus MStatus = stInactive;
    eAlignment Alignment = almLeft;
    eSkipOrder SkipOrder = soAlwaysAuto;
    // How the edits treat a focus loss: 0 nothing, 1 deactivate without commit, 2 commit without
    // deactivating, 3 commit and deactivate.
    uint8_t KillFocusMode = 3;
    eControlFunction ControlFunction = cfNormal;
    int32_t DesignLeft = 0, DesignTop = 0, DesignWidth = 0, DesignHeight = 0;
    int32_t DesignFontHeight = 0; // pixels
    uint32_t Color = 0;           // background, colour reference
    uint32_t FontColor = 0;       // text, colour reference

protected:
    // The widget's own key handling (its keyPressEvent); the concrete class supplies it.
    virtual void InheritedKeyPress(QKeyEvent* e) = 0;
    // The key part and the character part of one key press, in this order.
    virtual void WMKeyDown(QKeyEvent* e);
    virtual void WMChar(QKeyEvent* e);
    // The widget's own handling of the key part or of the character part; the widget's key
    // handling runs once per key press.
    void DefaultKeyDown(QKeyEvent* e);
    void DefaultChar(QKeyEvent* e);
    // Saved state for an undo entry; null: nothing is recorded.
    virtual TVXUndoState* SaveUndoState() { return nullptr; }
    // Puts a recorded state back (the replay of one entry).
    virtual void ApplyUndoState(TVXUndoItem* entry) { (void)entry; }
    // The clipboard commands of the widget (Ctrl+X/C/V, Shift+Delete, Shift/Ctrl+Insert and the
    // menus): cut and copy do the widget's own, paste goes to the grid or sheet first.
    virtual void WMCut();
    virtual void WMCopy();
    virtual void WMPaste();
    // The widget's own clipboard operations; the concrete class supplies them.
    virtual void InheritedCut() {}
    virtual void InheritedCopy() {}
    virtual void InheritedPaste() {}
    // Called when the alignment or transparency changed (the window would be created anew).
    virtual void RecreateWnd();
    // The key press types a character (printable, Backspace, Enter, Tab or Escape).
    bool IsCharacter(const QKeyEvent* e) const;
    // Paints the widget in Color and FontColor.
    void ApplyPalette();

private:
    void ProcessKeyPress(QKeyEvent* e);
    bool FormTakesDialogKey(const QKeyEvent* e) const;
    bool ForwardToGrid(int32_t command, intptr_t lParam);
    bool ForwardToSheet(int32_t command);
    void TabWalk(bool forward);

    bool keyDefaultDone_ = false;
    bool created_ = false;
};
