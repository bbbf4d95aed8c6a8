#pragma once
// TVXRichText: the library's data-bound rich-text editor. It binds one RichText item of its form's
// data object (or extra data object), shows it in an inner editor, stores it when the focus leaves
// it within the program, shows merge fields as names or values, and records undo entries for the
// library's undo stack. The work without a window is its TVXRichTextCore's.

#include "VXRichTextCore.h"
#include "VXString.h"
#include "VXWinControl.h"

#include <QFrame>
#include <QPointer>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class QAction;
class QContextMenuEvent;
class QMenu;
class QMimeData;
class TVXLabel;
class TVXPopupMenu;
class TVXRichText;
class TVXSpellMarker;
class TVXStyleCollection;

enum eDataObjectType : uint8_t { dotBasic = 0, dotExtra = 1 };
enum TVXAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The result set of a word check (bits).
enum TWPSpellCheckResult : uint8_t { wpspIgnored = 1, wpspMisspelled = 2, wpspHyphenate = 4 };

// The inner editor: shows and edits the core's document and routes focus and clipboard to its
// owner. Copy and cut put our RTF, HTML and plain text on the clipboard; paste prefers our RTF.
class TVXRichText_Internal : public QTextEdit {
public:
    explicit TVXRichText_Internal(TVXRichText* owner);
    TVXRichText* Owner() const { return owner_; }

    // The selection as RTF of its own document.
    static std::string SelectionRtf(const QTextCursor& selection, const TRichDocument& source);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // A control without a menu of its own (the default policy) offers ContextMenuHook's.
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TVXRichText* owner_;
};

class TVXRichText : public QFrame, public TVXWinControl {
public:
    using TChangeDataEvent = std::function<void(TVXRichText* sender, TWPRtfStorage* value, bool fromLoaded)>;
    using TGetContextEvent = std::function<void(TVXRichText* sender, uint16_t& context)>;
    using TRichNotifyEvent = std::function<void(TVXRichText* sender)>;
    using TMailMergeGetText = TVXRichTextCore::TMailMergeGetText;
    using TSpellCheckWordEvent =
        std::function<void(TVXRichText* sender, const QString& word, uint8_t& result)>;
    // Raised with the character typed right after a word; a null character swallows it.
    using TAfterCompleteWordEvent = std::function<void(TVXRichText* sender, QChar& lastChar)>;

    explicit TVXRichText(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    // Nothing leaves it.
    ~TVXRichText() override;

    static const std::set<TVXRichText*>& ExistingRichTexts();
    static TVXStyleCollection* GlobalStyleCollection();

    TVXRichTextCore& Core() { return core_; }
    TWPRichText& Editor() { return core_.Editor(); }
    TVXRichText_Internal* Internal() const { return inner_; }

    void Loaded() override;
    void GetData() override;
    // value non-null: a TWPRtfStorage stored in place of the editor's text. False when nothing
    // could be stored.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void SetEdited() override;
    void SetActive() override;
    void SetInactive() override;
    // A receiving widget of the program stores an edited text (and, outside this control,
    // deactivates it); null (another program) stores nothing and keeps the state.
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;
    uint16_t GetContext();
    void SetFocus();
    bool CanFocus() const;
    // Text and properties of another control.
    void Assign(const TVXRichText* source);
    // The nearest parent marked as a page control, null when none.
    QWidget* GetParentPageControl() const;

    // Loading and saving (the core's, then the view is refreshed).
    void LoadFromStream(TStream& stream);
    void LoadFromStreamNoStyleSync(TStream& stream);
    void LoadFromBuffer(const char* buffer, int64_t length);
    void Load(TStream& stream) { LoadFromStream(stream); }
    void LoadFlowTextFromStream(TStream& stream);
    // reader: converts the stream's bytes into text of a format that LoadRichText knows.
    void LoadFromStreamWithReader(TStream& stream, const std::function<std::string(TStream&)>& reader);
    void LoadFromFile(const QString& fileName);
    void InsertFile(const QString& fileName);
    void LoadFromFileWithClear(const QString& fileName);
    void SyncStylesWithGlobalStyCol() { core_.SyncStylesWithGlobalStyCol(); }
    void SaveToFile(const QString& fileName) const { core_.SaveToFile(fileName); }
    void SetSaveFormat(const QString& format) { core_.SetSaveFormat(format); }
    void SetLoadFormat(const QString& format) { core_.SetLoadFormat(format); }
    void SetInitialDir(const QString& dir) { core_.SetInitialDir(dir); }

    // Styles and fonts.
    void SetUseGlobalStyCol(bool value) { core_.SetUseGlobalStyCol(value); }
    bool UseGlobalStyCol() const { return core_.UseGlobalStyCol; }
    TWPStyleCollection* GetStyleCollection() const { return core_.GetStyleCollection(); }
    void SetStyleCollection(TWPStyleCollection* collection) { core_.SetStyleCollection(collection); }
    int GetFontNr(const QString& name) const { return core_.GetFontNr(name); }
    QString GetFontName(int nr) const { return core_.GetFontName(nr); }
    int GetStyleNrForName(const QString& name) const { return core_.GetStyleNrForName(name); }
    QString GetStyleNameForNr(int nr) const { return core_.GetStyleNameForNr(nr); }
    void ResetToDefaultFont();
    // The core's style operations at the view's caret and selection.
    void ApplyStyleToCurPar(const QString& name);
    void ApplyCurParStyle2UnstyledPars();
    void ApplyStyleAttrToCurSel(const QString& name);
    QString GetStyleDescription(const TWPParStyle* style, bool relative) {
        return core_.GetStyleDescription(style, relative);
    }
    // The label shows the style's font name in that font, size, colour and styles.
    void StyleFontPreviewToLabel(const TWPParStyle* style, TVXLabel* label);
    void ChangeAttrOfWord(const QString& word, const QTextCharFormat& attr, uint32_t kinds);
    // The current attribute by the pickers' colour numbers (StandardColor): on the selection, or
    // without one on what is typed next. Number 0 is automatic: the text colour or the highlight
    // is removed.
    void SetCurrAttrColor(int nr);
    void SetCurrAttrBKColor(int nr);
    // The shading of the paragraphs the selection touches (else the caret's); 0 removes it.
    void SetCurrParColor(int nr);
    // The borders of the table cells the selection touches (else the caret's cell), taken as one
    // block: its left, top, right and bottom edges and the lines inside it, each 0 unchanged,
    // 1 drawn, 2 removed. Outside a table nothing changes.
    void SetCellBorders(int left, int top, int right, int bottom, int inner);
    // The pickers' colours 0 to 14; 0 (and any other number) is the automatic one, invalid.
    static QColor StandardColor(int nr);
    static constexpr int kStandardColors = 15;
    // Opens the menu of the program for a control whose inner editor has no menu of its own;
    // answers whether it took the event (else the editor's own menu opens).
    static std::function<bool(TVXRichText* sender, QContextMenuEvent* event)>& ContextMenuHook();
    void NewTable(const QString& name, int32_t cols, int32_t rows, int32_t width);
    void FootNoteInsert(QChar mark, int32_t number, const QString& text);

    // Text assembly (the core's, with the view's caret).
    TLocationInRichText GetLocation(int position) const { return core_.GetLocation(position); }
    bool SetLocation(const TLocationInRichText& location);
    int GetCharCount(bool withBreaks) const { return core_.GetCharCount(withBreaks); }
    int GetParStart(const QTextBlock& paragraph) const { return core_.GetParStart(paragraph); }
    int GetCPPosition();
    int VXGetFontNr(const TVXRichText& source, int sourceNr) {
        return core_.VXGetFontNr(source.core_, sourceNr);
    }
    int VXGetFontNr(const QString& name) { return core_.VXGetFontNr(name); }
    void CopyFrom(const TVXRichText& source, int from, int to, bool& inTable, int& column, int& row,
                  bool& join, bool& keepLast);
    void AppendTextIgnoreTables(const TVXRichText& source);
    void InsertTextAtCP(const QString& text, const QTextCharFormat& attr, const TVXRichText* source);
    // The word at the caret (letters and digits on both sides of it), empty when none; start gets
    // the word's position in the text.
    QString GetCPWord(int* start = nullptr) const;
    void PostProcess();
    bool FootnoteFindNext(uint32_t& number, int& position);
    void SetDataStack(TDataStack* stack) { core_.DataStack = stack; }

    // Merge fields and view.
    TVXFieldViewMode FieldViewMode() const { return core_.FieldViewMode(); }
    void SetFieldViewMode(TVXFieldViewMode mode);
    void MergeAndScroll();
    void InsertFieldAtCP(const QString& name);
    void InputField(QChar opening, const QString& text, const QString& name);
    void HideFieldDelimeters();
    void ShowFieldDelimeters();
    TWPLayoutMode LayoutMode() const { return core_.Editor().LayoutMode; }
    void SetLayoutMode(TWPLayoutMode mode);
    int32_t Zooming() const { return core_.Editor().Zooming; }
    void SetZooming(int32_t percent);
    uint32_t ViewOptions() const { return core_.Editor().ViewOptions(); }
    void SetViewOptions(uint32_t options);
    void AssignToHeader(const TWPRtfStorage* text) { core_.AssignToHeader(text); }
    void AssignToFooter(const TWPRtfStorage* text) { core_.AssignToFooter(text); }
    // The header of all pages (read only).
    const QTextDocument* Header() const;

    std::string RtfText() const { return core_.RtfText(); }
    void SetRtfText(std::string_view rtf);
    QString TextSaveFormat() const { return core_.Editor().TextSaveFormat; }
    QString TextLoadFormat() const { return core_.Editor().TextLoadFormat; }
    bool WordWrap() const { return core_.Editor().WordWrap; }
    void SetWordWrap(bool value);
    uint32_t EditBoxModes() const { return core_.Editor().EditBoxModes; }
    void SetEditBoxModes(uint32_t modes);
    void SetReadOnly(bool value);
    void SetDefaultFont(const QString& name, double size);

    // Size: ignored along an aligned side; the inner editor follows the control.
    void SetWidth(int w);
    void SetHeight(int h);
    TVXAlign Align = alNone;
    bool AutoSize = false;

    // Undo: state kind 4; a group start and a step save the text, a group end nothing.
    void CreateUndo(uint8_t kind);
    void MakeUndo(TVXUndoItem* entry, bool remove) override;

    eDataObjectType DataObjectType = dotBasic;
    TVXResetFontInRTFMode& ResetFontInRTFMode() { return core_.ResetFontInRTFMode; }
    bool& UseGlobalDefaultFont() { return core_.UseGlobalDefaultFont; }
    uint32_t LastSelLength = 0;
    // The report generator's data stack (read by the text assembly), not owned.
    void* DataStack = nullptr;
    // Rulers and tool bar the caller supplies, or none.
    QPointer<QWidget> WPRuler, WPVertRuler, WPToolBar;

    TChangeDataEvent OnChangeData;
    TGetContextEvent OnGetContext;
    TRichNotifyEvent OnSetDefaultText, OnSetLayoutMode;
    // The caller's handlers, chained behind the control's own.
    std::function<void(TVXRichText* sender, const QMimeData* data, bool& accept)> OnBeforePasteEvent;
    std::function<void(TVXRichText* sender, int paragraph)> OnNewParCreatedEvent;
    TMailMergeGetText OnMailMergeGetText;
    TRichNotifyEvent OnChange, OnChangeSelection;
    TAfterCompleteWordEvent AfterCompleteWordEvent;

    // Spelling as the text is shown and typed: every word outside fields and hidden text is put to
    // the handler and carries the misspelling mark when it answers wpspMisspelled (the word being
    // typed at the caret waits until it is finished). The mark is the view's and is never stored.
    // A null handler removes the marks.
    void SetOnSpellCheckWord(TSpellCheckWordEvent handler);
    const TSpellCheckWordEvent& OnSpellCheckWord() const { return spellCheckWord_; }
    // Every word is checked again (a dictionary learnt words).
    void RecheckSpelling();
    bool IsMisspelledAt(int position) const;
    // The control's own key and mouse events, called before the inner editor's handling.
    std::function<void(TVXRichText*sender, int key, Qt::KeyboardModifiers shift)> OnKeyDown, OnKeyUp;
    std::function<void(TVXRichText* sender, QChar key)> OnKeyPress;
    std::function<void(TVXRichText*sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)>
        OnMouseDown, OnMouseUp, OnMouseMove;
    TRichNotifyEvent OnClick, OnDblClick;

    // Paragraph tags: a program-wide list of named numbers kept in "partags.dat" of the program
    // folder; a paragraph's tag is a property of the paragraph (0 none).
    struct TParTagDesc {
        uint32_t Tag = 0;
        TVXString Name; // cp1250, at most 511 bytes
    };
    static std::vector<TParTagDesc>& ParTagPopupItemsDesc();
    // The list was loaded (or its load attempted).
    static bool& desc_created();
    // Where the list is kept; empty: the program folder's "partags.dat".
    static TVXString& ParTagsFileName();
    static constexpr uint32_t kNewParTagCommand = 0x80000001u;
    static void LoadParTags();
    // Written beside the old file and renamed over it, only when loaded and not empty; a failure
    // is shown and the old file stays.
    static void SaveParTags();
    static uint32_t getNewParTag();
    // The submenu "Značky" with the list's tags checked by the current paragraph's tag, owned by
    // popup for the caller to add; the list is loaded on the first call.
    QMenu* GetParTagPopupItems(TVXPopupMenu* popup);
    void ParTagPopupItemsClick(QObject* sender);
    uint32_t CurParTag() const;
    void SetParTag(const QTextBlock& par, uint32_t tag);
    // Under each of this text's tagged paragraphs, the texts that follow the equally tagged ones
    // of source.
    void GetTaggedParsFrom(TVXRichText* source);
    void CopyTextOfPar(const QTextBlock& source, const QTextBlock& destination);

    // True when the selection's length changed; a selection starting or ending is announced.
    bool InspectSelection();
    // The typing aids, shared by all controls: the character to insert for c.
    QChar OnWM_CHAR(QChar c);
    // The Ctrl shortcut of a letter key.
    void OnCtrlWM_CHAR(int key);
    // Alt+Left and Alt+Right on a page control; true when the key went no further.
    bool OnCN_SYSKEYDOWN(QKeyEvent* e);

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override;
    TVXUndoState* SaveUndoState() override;
    void InheritedCut() override { inner_->cut(); }
    void InheritedCopy() override { inner_->copy(); }
    void InheritedPaste() override;
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TVXRichText_Internal;
    TVXDataObject* BoundObject() const;
    TVXString Path() const;
    // The core works on its caret; the view has its own.
    void CaretToCore();
    void CaretToView();
    void ApplyLayout();
    void ExtendScrolling();
    void AutoSizeHeight();
    void BeforePaste(const QMimeData* data, bool& accept);
    void NewParCreated(int paragraph);
    void AddStepEntry(std::string rtf);
    // A key event of the inner editor; true when the control dealt with it.
    bool InnerKeyEvent(QKeyEvent* e);
    static void ClearParTags(QTextDocument* doc);
    bool OnFirstLine() const;
    bool OnLastLine() const;
    void RaiseCharBeforeCaret();

    // The marks go while the view and its document are whole: their removal is a change of the
    // document that its listeners see.
    void DropSpellMarker();
    friend class TVXSpellMarker;
    TVXRichTextCore core_;
    TVXRichText_Internal* inner_ = nullptr;
    TSpellCheckWordEvent spellCheckWord_;
    TVXSpellMarker* spellMarker_ = nullptr; // a child of inner_
    QRect pageArea_; // full-page layout with pages: where the view may scroll to (top, left, right)
    uint16_t context_ = 0;
    uint8_t pendingUndoKind_ = 0;
    bool hadOwner_ = false;
    bool storing_ = false;
    // The inner editor handles a key itself (the control's handling is done).
    bool innerKey_ = false;
    // The key part stopped the key, so the character part does nothing.
    bool keyStopped_ = false;
};
