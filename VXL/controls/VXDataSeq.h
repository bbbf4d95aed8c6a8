#pragma once
// TVXDataSeq: a report-style list of the program's objects, one object per line with its running
// number, and always last the insertion line that creates a new object. The control knows nothing
// of the objects: columns, line texts, creation, copies, deletion and the windows that edit them
// are its owner's events. Objects travel through the clipboard as "VexorObject" (their stream
// form) and between sequences by dragging.
//
// A data line keeps its object in the item role VXSeqObjectRole; the insertion line keeps 1.

#include "VXWinControl.h"

#include <QMimeData>
#include <QPointer>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class TVXBasic;
class TVXList;
class TVXDataSeq;

constexpr int VXSeqObjectRole = Qt::UserRole + 11;
constexpr int VXSeqLineIdRole = Qt::UserRole + 12;
// Header item roles: the column's switch image (-1 none, 0 off, 1 on), its Tag, its minimal width.
constexpr int VXColumnImageRole = Qt::UserRole + 13;
constexpr int VXColumnTagRole = Qt::UserRole + 14;
constexpr int VXColumnMinWidthRole = Qt::UserRole + 15;

// The context-menu commands of the data sequence, as the menu items' tags.
enum : int32_t {
    DSEQ_CMD_UNDO = 0x7FFFFFFE,
    DSEQ_CMD_CUT = 0x7FFFFFFD,
    DSEQ_CMD_COPY = 0x7FFFFFFC,
    DSEQ_CMD_PASTE = 0x7FFFFFFB,
    DSEQ_CMD_DELETE = 0x7FFFFFFA,
    DSEQ_CMD_LINE_UP = 0x7FFFFFF7,
    DSEQ_CMD_LINE_DOWN = 0x7FFFFFF6,
};

// A window's handle to one line: it does nothing once the line or its sequence is gone.
class TVXDataSeqLine {
public:
    TVXDataSeqLine() = default;
    TVXDataSeqLine(TVXDataSeq* seq, uint64_t id) : seq_(seq), id_(id) {}
    // The line, or null when it no longer exists.
    QTreeWidgetItem* Item() const;
    TVXDataSeq* Seq() const { return seq_; }
    void UpdateName(const QString& name) const;
    void UpdateLine() const;

private:
    QPointer<TVXDataSeq> seq_;
    uint64_t id_ = 0;
};

// The drag object: what a drag between data sequences carries.
class TVXDragControlObject : public QMimeData {
public:
    explicit TVXDragControlObject(TVXDataSeq* source) : Source(source) {}
    QPointer<TVXDataSeq> Source;
};

class TVXDataSeq : public QTreeWidget, public TVXComponent {
public:
    using TNotify = std::function<void(TVXDataSeq* sender)>;
    using TSetColumns = std::function<void(TVXDataSeq* sender, void* data1)>;
    using TFillItems = std::function<void(TVXDataSeq* sender, TVXList* list, void* data1)>;
    using TCreateItem =
        std::function<void(TVXDataSeq* sender, TVXList* list, TVXBasic* pattern, TVXBasic*& newObject)>;
    using TUpdateItem = std::function<void(TVXDataSeq* sender, QTreeWidgetItem* item, void* data1)>;
    using TDeleteItem = std::function<void(TVXDataSeq* sender, QTreeWidgetItem* item)>;
    using TCanDeleteItem = std::function<void(TVXDataSeq* sender, TVXBasic* data, bool& canDelete)>;
    using TCreateInterface = std::function<void(TVXDataSeq* sender, TVXBasic* data)>;
    using TMoveLine = std::function<void(TVXDataSeq* sender, TVXList* list, QTreeWidgetItem* item)>;
    using TPasteItem = std::function<void(TVXDataSeq* sender, TVXBasic* newObject, TVXBasic* pastedObject)>;
    using TColumnStatus = std::function<void(TVXDataSeq* sender, bool checked, intptr_t tag)>;
    using TDragOver = std::function<void(TVXDataSeq* sender, TVXDataSeq* source, bool& accept)>;

    explicit TVXDataSeq(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXDataSeq() override;

    void Loaded() override;
    void CreateWindowHandle();

    void AttachedData(TVXList* list, void* data1, void* data2);
    void ResetColumns();
    int AddColumn();
    // A column sized for its caption, with a header switch unless noSwitch; text is not used.
    int AddColumn(const QString& caption, const QString& text, bool noSwitch, intptr_t tag);
    // Shows a column's switch on or off without telling OnColumnStatusChanged (the state read from
    // the data); a column without a switch stays without one.
    void ShowColumnStatus(int column, bool checked);
    int AddColumn(const QString& caption, uint32_t width, bool autoSize);
    // For OnFillItems: a line for an object, appended.
    QTreeWidgetItem* AddLine(TVXBasic* object);

    void UpdateName(QTreeWidgetItem* item, const QString& name);
    void UpdateLine(QTreeWidgetItem* item);
    void UpdateAllLines();
    void UpdateNumbering(int32_t from);
    void SetAutoHeight();
    // index -1: just above the insertion line. Null when the owner created no object.
    QTreeWidgetItem* InsertOneItem(int32_t index, QTreeWidgetItem* pattern, bool fromDrag);
    void DeleteItem(QTreeWidgetItem* item);
    bool MoveLineUp();
    bool MoveLineDown();
    void CopyObject();
    void CutObject();
    void PasteObject();
    void DeleteObject();
    bool OnVK_UP();
    bool OnVK_DOWN();
    virtual void PopupMenuItemOnClick(QObject* sender);
    virtual void ChangeScale2(int32_t m, int32_t d);

    // The context menu as a right click would show it (owned by the caller until shown).
    QMenu* BuildContextMenu();
    // A handle for windows that keep a line.
    TVXDataSeqLine LineHandle(QTreeWidgetItem* item);
    QTreeWidgetItem* LineById(uint64_t id) const;
    static TVXBasic* LineObject(const QTreeWidgetItem* item);
    static bool IsInsertionLine(const QTreeWidgetItem* item);
    bool IsDataLine(const QTreeWidgetItem* item) const { return item && !IsInsertionLine(item); }

    TVXList* List = nullptr;
    void* Data1 = nullptr;
    void* Data2 = nullptr;
    uint32_t LastLineColor = 0xFF0000;
    QString LastLineText;
    QString SectionId;
    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown;
    eSkipOrder SkipOrder = soAlwaysAuto;
    // Header images: 0 the switch off, 1 on.
    std::vector<QPixmap> SmallImages;

    TNotify OnAttachData;
    TSetColumns OnSetColumns;
    TCreateInterface OnCreateInterface;
    TCreateItem OnCreateItem;
    TUpdateItem OnUpdateItem;
    TDeleteItem OnDeleteItem;
    // Before a line's object leaves the list (deleted or cut), while it still lives.
    std::function<void(TVXDataSeq* sender, TVXBasic* data)> OnRemovingItem;
    TFillItems OnFillItems;
    TCanDeleteItem OnCanDeleteItem;
    TDragOver OnDragOver;
    TMoveLine OnMoveLineUp;
    TMoveLine OnMoveLineDown;
    TPasteItem OnPasteItem;
    TColumnStatus OnColumnStatusChanged;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ColClick(int column);
    void SetColumnSwitch(int column, int image);
    bool AcceptsDrag(const QMimeData* mime, const QPoint& pos);
    void TakeBack(QTreeWidgetItem* item);
    void SelectLine(QTreeWidgetItem* item);
    void MarkInsertionLine(QTreeWidgetItem* item);
    void DeleteFocused();

    uint64_t nextLineId_ = 1;
    QPoint pressPos_;
    QPointer<QObject> pressGuard_;
    bool dragArmed_ = false;
};
