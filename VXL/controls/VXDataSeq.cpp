/*
 * Runs a list whose lines carry an object pointer and a line id in item roles, while callbacks
 * supply the objects, texts and columns. AttachedData fills it: it stores the list and data,
 * rebuilds the columns, lets OnFillItems append lines and adds the insertion line after them,
 * which keeps that line last. Keys, double clicks, drops and menu commands meet in InsertOneItem,
 * DeleteItem and PasteObject, which change the widget's line and the TVXList together, then
 * renumber and resize. TVXDataSeqLine looks its line up by id on each use, so a deleted line is
 * simply not found.
 */
#include "VXDataSeq.h"

#include "VXClipboardFormats.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFocusWalk.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXStream.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <exception>

namespace {
// Stored where a data line has its object's address, so it must be told apart before the value is
// cast to a pointer.
constexpr quintptr kInsertionLine = 1;
} // namespace

// ---------------------------------------------------------------------------------------------
// TVXDataSeqLine

QTreeWidgetItem* TVXDataSeqLine::Item() const {
    // The QPointer turns null when the sequence is destroyed, and the id search fails when only
    // the line is gone; both end in null.
    return seq_ ? seq_->LineById(id_) : nullptr;
}

void TVXDataSeqLine::UpdateName(const QString& name) const {
    if (QTreeWidgetItem* item = Item()) seq_->UpdateName(item, name);
}

void TVXDataSeqLine::UpdateLine() const {
    if (QTreeWidgetItem* item = Item()) seq_->UpdateLine(item);
}

// ---------------------------------------------------------------------------------------------
// TVXDataSeq

TVXDataSeq::TVXDataSeq(QWidget* parent, TVXComponent* owner)
    : QTreeWidget(parent), TVXComponent(this, owner) {
    VXSetReportLook(this);
    LastLineText = VXToQString("Vložte další položku ..."_vx);
    header()->setSectionsClickable(true);
    // Qt emits sectionClicked only for clickable sections, so the line above is what makes the
    // column switches work.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { ColClick(column); });
    // A sideways scroll bar takes a line's height: the list grows by it, so that no line hides.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { SetAutoHeight(); });
    setDragEnabled(false); // the control starts its drags itself
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setColumnCount(0);
    CreateWindowHandle();
}

TVXDataSeq::~TVXDataSeq() = default;

// Called by the constructor and again at each show, so a background colour set in Globals in
// between still reaches the palette.
void TVXDataSeq::CreateWindowHandle() {
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_DATASEQ;
    if (Globals) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, VXColor(Globals->InactiveColor));
        setPalette(pal);
    }
}

void TVXDataSeq::showEvent(QShowEvent* e) {
    CreateWindowHandle();
    QTreeWidget::showEvent(e);
}

void TVXDataSeq::Loaded() {
    if (OnAttachData) OnAttachData(this);
    updateGeometry();
}

// Null for no item, for the insertion line and for a line whose object is not set yet or already
// cleared, so callers need a single test before using the object.
TVXBasic* TVXDataSeq::LineObject(const QTreeWidgetItem* item) {
    if (!item) return nullptr;
    const quintptr v = item->data(0, VXSeqObjectRole).value<quintptr>();
    return v == kInsertionLine ? nullptr : reinterpret_cast<TVXBasic*>(v);
}

bool TVXDataSeq::IsInsertionLine(const QTreeWidgetItem* item) {
    return item && item->data(0, VXSeqObjectRole).value<quintptr>() == kInsertionLine;
}

// Ids come from a counter that only grows, so an id is not given to a second line. Line positions
// shift with every insertion and deletion, which is why handles keep the id and not the index.
QTreeWidgetItem* TVXDataSeq::LineById(uint64_t id) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, VXSeqLineIdRole).toULongLong() == id) return topLevelItem(i);
    return nullptr;
}

// An item outside this list gives an empty handle, on which the update calls do nothing.
TVXDataSeqLine TVXDataSeq::LineHandle(QTreeWidgetItem* item) {
    if (!item || indexOfTopLevelItem(item) < 0) return {};
    return {this, item->data(0, VXSeqLineIdRole).toULongLong()};
}

// Drops the lines as well as the columns. Columns are built only when Data1 is set, so
// AttachedData stores it before calling this.
void TVXDataSeq::ResetColumns() {
    clear();
    setColumnCount(0);
    if (Data1 && OnSetColumns) OnSetColumns(this, Data1);
    update();
}

int TVXDataSeq::AddColumn() {
    const int c = columnCount();
    setColumnCount(c + 1);
    // An empty caption replaces the column number that Qt shows by default.
    headerItem()->setText(c, QString());
    // The -1 has to be written: a missing role would read as 0, which means a switch that is off,
    // and a click would toggle it.
    headerItem()->setData(c, VXColumnImageRole, -1);
    return c;
}

// The state lives in the header role and the icon only shows it, so a switch still toggles when
// SmallImages has no picture for it.
void TVXDataSeq::SetColumnSwitch(int column, int image) {
    headerItem()->setData(column, VXColumnImageRole, image);
    const bool has = image >= 0 && static_cast<size_t>(image) < SmallImages.size();
    headerItem()->setIcon(column, has ? QIcon(SmallImages[static_cast<size_t>(image)]) : QIcon());
}

void TVXDataSeq::ShowColumnStatus(int column, bool checked) {
    if (column < 0 || column >= columnCount() || headerItem()->data(column, VXColumnImageRole).toInt() < 0)
        return;
    SetColumnSwitch(column, checked ? 1 : 0);
}

int TVXDataSeq::AddColumn(const QString& caption, const QString& text, bool noSwitch, intptr_t tag) {
    (void)text;
    const int c = AddColumn();
    headerItem()->setText(c, caption);
    // The caption gets 20 pixels of room and a switch 20 more, with 100 as the least width. A 70
    // pixel caption with a switch gives 110; without one, 90 is raised to 100.
    int width = fontMetrics().horizontalAdvance(caption) + 20;
    if (!noSwitch) width += 20;
    SetColumnSwitch(c, noSwitch ? -1 : 0);
    headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    headerItem()->setData(c, VXColumnTagRole, QVariant::fromValue<qintptr>(tag));
    setColumnWidth(c, std::max(width, 100));
    update();
    return c;
}

int TVXDataSeq::AddColumn(const QString& caption, uint32_t width, bool autoSize) {
    const int c = AddColumn();
    headerItem()->setText(c, caption);
    // Capped before the cast, so that a huge unsigned width cannot turn negative as an int.
    const int w = static_cast<int>(std::min<uint32_t>(width, 100000));
    // The minimal width is the column's own width up to 100: a column of 250 keeps 100, one of 60
    // keeps 60.
    headerItem()->setData(c, VXColumnMinWidthRole, std::min(w, 100));
    setColumnWidth(c, w);
    if (autoSize) header()->setSectionResizeMode(c, QHeaderView::Stretch);
    update();
    return c;
}

// Toggles between 0 and 1 and ignores -1. The new state is stored before the callback runs, so a
// handler that reads the header sees it.
void TVXDataSeq::ColClick(int column) {
    const int image = headerItem()->data(column, VXColumnImageRole).toInt();
    const intptr_t tag = headerItem()->data(column, VXColumnTagRole).value<qintptr>();
    if (image == 0) {
        SetColumnSwitch(column, 1);
        if (OnColumnStatusChanged) OnColumnStatusChanged(this, true, tag);
    } else if (image == 1) {
        SetColumnSwitch(column, 0);
        if (OnColumnStatusChanged) OnColumnStatusChanged(this, false, tag);
    }
    update();
}

QTreeWidgetItem* TVXDataSeq::AddLine(TVXBasic* object) {
    auto* item = new QTreeWidgetItem();
    item->setData(0, VXSeqObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    item->setData(0, VXSeqLineIdRole, QVariant::fromValue<qulonglong>(nextLineId_++));
    addTopLevelItem(item);
    return item;
}

// Colours at least columns 0 and 1, since the number and LastLineText stand there even when fewer
// columns are set up.
void TVXDataSeq::MarkInsertionLine(QTreeWidgetItem* item) {
    for (int c = 0; c < std::max(2, columnCount()); ++c)
        item->setForeground(c, VXColor(LastLineColor));
}

// Rebinds the control and rebuilds everything in it. The three fields are set first because the
// callbacks started from here receive them. With a null list no objects are filled in, but the
// insertion line still appears.
void TVXDataSeq::AttachedData(TVXList* list, void* data1, void* data2) {
    List = list;
    Data1 = data1;
    Data2 = data2;
    ResetColumns();
    clear();
    if (List && OnFillItems) OnFillItems(this, List, Data1);
    auto* last = new QTreeWidgetItem();
    last->setData(0, VXSeqObjectRole, QVariant::fromValue(kInsertionLine));
    last->setData(0, VXSeqLineIdRole, QVariant::fromValue<qulonglong>(nextLineId_++));
    last->setText(1, LastLineText);
    MarkInsertionLine(last);
    addTopLevelItem(last);
    UpdateNumbering(0);
    SetAutoHeight();
}

// Rewrites column 0 from the given index to the end, as one insertion or deletion shifts every
// later number. Index 0 shows "1."; the insertion line is numbered too, so after three objects it
// shows "4.".
void TVXDataSeq::UpdateNumbering(int32_t from) {
    for (int i = std::max(0, from); i < topLevelItemCount(); ++i)
        topLevelItem(i)->setText(0, QString::number(i + 1) + QLatin1Char('.'));
    viewport()->update();
}

void TVXDataSeq::SetAutoHeight() {
    const int h = VXListLineHeight(font());
    // Fixed, so that a layout holding the list keeps it as high as its lines.
    const int sideways =
        horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->sizeHint().height() : 0;
    // Leaves room for one row more than there are lines. With a line height of 18, three objects
    // and the insertion line, this is 19 * 5 + 9 = 104 pixels, plus the scroll bar if there is
    // one.
    setFixedHeight((h + 1) * (topLevelItemCount() + 1) + 9 + sideways);
    update();
}

void TVXDataSeq::UpdateName(QTreeWidgetItem* item, const QString& name) {
    if (!item || indexOfTopLevelItem(item) < 0) return;
    item->setText(1, name);
}

// Has the owner rewrite the line's texts from its object. An item that is no longer a top-level
// line is ignored.
void TVXDataSeq::UpdateLine(QTreeWidgetItem* item) {
    if (!item || indexOfTopLevelItem(item) < 0 || !OnUpdateItem) return;
    OnUpdateItem(this, item, Data1);
    viewport()->update();
}

// Skips the insertion line, which has no object for the handler to read.
void TVXDataSeq::UpdateAllLines() {
    if (OnUpdateItem)
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (!IsInsertionLine(topLevelItem(i))) OnUpdateItem(this, topLevelItem(i), Data1);
    UpdateNumbering(0);
}

void TVXDataSeq::SelectLine(QTreeWidgetItem* item) {
    setCurrentItem(item);
    if (item) item->setSelected(true);
}

// Deleting a QTreeWidgetItem also takes it out of its tree, so a failed insertion leaves no line
// behind.
void TVXDataSeq::TakeBack(QTreeWidgetItem* item) {
    delete item;
}

// Adds the line first and asks for the object second, so OnCreateItem runs with the new line
// already in the widget but still without an object. The pattern only supplies the object to
// create from and may belong to another sequence. On success the new line becomes the current one,
// which keyPressEvent relies on.
QTreeWidgetItem* TVXDataSeq::InsertOneItem(int32_t index, QTreeWidgetItem* pattern, bool fromDrag) {
    (void)fromDrag;
    // The last index is the insertion line's, and inserting there pushes it down: with three
    // objects and the insertion line, -1 becomes 3 and the new line stands fourth of five.
    if (index == -1) index = topLevelItemCount() - 1;
    index = std::clamp(index, 0, topLevelItemCount());
    TVXBasic* patternObject = LineObject(pattern);
    auto* item = new QTreeWidgetItem();
    item->setData(0, VXSeqLineIdRole, QVariant::fromValue<qulonglong>(nextLineId_++));
    insertTopLevelItem(index, item);
    // Without an object the line would be one that Enter and Delete act on in vain.
    TVXBasic* object = nullptr;
    if (List && OnCreateItem) OnCreateItem(this, List, patternObject, object);
    if (!object) {
        TakeBack(item);
        return nullptr;
    }
    // A non-null object proves that List was set, as OnCreateItem is called only then; the next
    // line needs that.
    item->setData(0, VXSeqObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    List->InsertAfter(object, patternObject);
    if (OnUpdateItem) OnUpdateItem(this, item, Data1);
    SelectLine(item);
    UpdateNumbering(index);
    SetAutoHeight();
    return item;
}

// The order matters: OnRemovingItem sees the object while it is still listed, the role is cleared
// before the list lets go of the object, and OnDeleteItem gets a line that is still in the widget.
// Numbering restarts at the freed index, where the next line has moved up.
void TVXDataSeq::DeleteItem(QTreeWidgetItem* item) {
    const int index = indexOfTopLevelItem(item);
    if (index < 0) return;
    TVXBasic* object = LineObject(item);
    if (object && OnRemovingItem) OnRemovingItem(this, object);
    // The handler gets the line without its object: the object is gone by then.
    item->setData(0, VXSeqObjectRole, QVariant::fromValue<quintptr>(0));
    if (List && object) List->Remove(object);
    if (OnDeleteItem) OnDeleteItem(this, item);
    delete item;
    UpdateNumbering(index);
    SetAutoHeight();
}

// Returns false only when there is no current line. At the top it reports the command as handled
// without calling the owner, who does the actual move in the callback.
bool TVXDataSeq::MoveLineUp() {
    QTreeWidgetItem* item = currentItem();
    if (!item) return false;
    if (indexOfTopLevelItem(item) == 0) return true;
    if (OnMoveLineUp) OnMoveLineUp(this, List, item);
    return true;
}

bool TVXDataSeq::MoveLineDown() {
    QTreeWidgetItem* item = currentItem();
    if (!item) return false;
    // The last data line stands just above the insertion line. With four rows, index 2 is that
    // line and index 3 the insertion line, so neither moves down.
    if (indexOfTopLevelItem(item) >= topLevelItemCount() - 2) return true;
    if (OnMoveLineDown) OnMoveLineDown(this, List, item);
    return true;
}

// Puts the object's stream form on the clipboard, the same bytes PasteObject reads back. Does
// nothing on the insertion line or without a current line. The clipboard takes ownership of the
// mime data.
void TVXDataSeq::CopyObject() {
    TVXBasic* object = IsDataLine(currentItem()) ? LineObject(currentItem()) : nullptr;
    if (!object) return;
    TMemoryStream stream;
    object->Write(&stream);
    auto* mime = new QMimeData();
    mime->setData(
        QString::fromLatin1(VX_MIME_OBJECT),
        QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<int>(stream.Bytes().size())));
    QApplication::clipboard()->setMimeData(mime);
}

void TVXDataSeq::CutObject() {
    QTreeWidgetItem* item = currentItem();
    if (!IsDataLine(item)) return;
    // Copying comes first, because DeleteItem removes the object from the list and clears it from
    // the line.
    CopyObject();
    DeleteItem(item);
}

void TVXDataSeq::DeleteFocused() {
    QTreeWidgetItem* item = currentItem();
    if (!IsDataLine(item)) return;
    // Stays true when no OnCanDeleteItem is set, so deletion is allowed unless the owner objects.
    bool canDelete = true;
    if (OnCanDeleteItem) OnCanDeleteItem(this, LineObject(item), canDelete);
    if (canDelete) DeleteItem(item);
}

void TVXDataSeq::DeleteObject() {
    DeleteFocused();
}

namespace {

// The pasted bytes are outside input: a record must read back as the class the owner supplied,
// and every byte must belong to it.
bool ReadPasted(TVXBasic* object, TMemoryStream& stream) {
    auto* record = dynamic_cast<TVXDataClassObject*>(object);
    // Noted before Read, so that the class found in the bytes can be compared with the one the
    // owner created.
    const TVXDataClass* expected = record ? record->GetDataClass() : nullptr;
    try {
        object->Read(&stream);
    } catch (const std::exception&) {
        return false;
    }
    if (record && record->GetDataClass() != expected) return false;
    // Bytes left over after the object mean that the data is not a single whole record, and the
    // paste is refused.
    return stream.GetPosition() == stream.GetSize();
}

} // namespace

// Works with two objects. The first is a temporary that takes the clipboard bytes; the second is
// the one that enters the list, filled by OnPasteItem from the temporary. Both come from
// OnCreateItem. Until the list is changed, each failure deletes the temporary and takes the line
// back, so a refused paste leaves the lines as they were.
void TVXDataSeq::PasteObject() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(VX_MIME_OBJECT);
    if (!mime || !mime->hasFormat(format)) return;
    const QByteArray bytes = mime->data(format);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), bytes.size());
    // Writing leaves the position at the end; reading has to start from the first byte.
    stream.SetPosition(0);

    QTreeWidgetItem* focused = currentItem();
    const bool onData = IsDataLine(focused);
    // Without a focused data line the paste goes to the insertion line's index, which keeps that
    // line last.
    const int index = onData ? indexOfTopLevelItem(focused) : topLevelItemCount() - 1;
    TVXBasic* after = onData ? LineObject(focused) : nullptr;
    auto* item = new QTreeWidgetItem();
    item->setData(0, VXSeqLineIdRole, QVariant::fromValue<qulonglong>(nextLineId_++));
    insertTopLevelItem(std::max(0, index), item);

    TVXBasic* pasted = nullptr;
    if (List && OnCreateItem) OnCreateItem(this, List, nullptr, pasted);
    if (!pasted || !ReadPasted(pasted, stream)) {
        delete pasted;
        TakeBack(item);
        return;
    }
    TVXBasic* object = nullptr;
    // Needs no test of its own: the temporary exists, so List and OnCreateItem are set.
    OnCreateItem(this, List, nullptr, object);
    if (!object) {
        delete pasted;
        TakeBack(item);
        return;
    }
    if (OnPasteItem) OnPasteItem(this, object, pasted);
    item->setData(0, VXSeqObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    if (after)
        List->InsertAfter(object, after);
    else
        List->Insert(object);
    if (OnUpdateItem) OnUpdateItem(this, item, Data1);
    delete pasted;
    SelectLine(item);
    UpdateNumbering(indexOfTopLevelItem(item));
    SetAutoHeight();
}

bool TVXDataSeq::OnVK_UP() {
    MoveFocusUp(this, aaUp, SkipOrder);
    return true;
}

bool TVXDataSeq::OnVK_DOWN() {
    MoveFocusDown(this, aaDown, SkipOrder);
    return true;
}

// Handles the list's own keys and then passes most of them on to QTreeWidget. The early returns
// are the cases where Qt must not act as well: when the focus leaves the list at its first or last
// line, and when Enter on the insertion line created nothing.
void TVXDataSeq::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QTreeWidgetItem* focused = currentItem();
    const QList<QTreeWidgetItem*> sel = selectedItems();
    QTreeWidgetItem* selected = sel.isEmpty() ? nullptr : sel.front();
    switch (e->key()) {
    case Qt::Key_Down:
        if (ctrl) {
            MoveLineDown();
        } else if (selected && indexOfTopLevelItem(selected) == topLevelItemCount() - 1) {
            OnVK_DOWN();
            return;
        }
        break;
    case Qt::Key_Up:
        if (ctrl) {
            MoveLineUp();
        } else if (selected && indexOfTopLevelItem(selected) == 0) {
            OnVK_UP();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl && focused) {
            if (IsInsertionLine(focused) && !InsertOneItem(-1, nullptr, false)) return;
            if (OnCreateInterface)
                if (TVXBasic* object = LineObject(currentItem())) OnCreateInterface(this, object);
        }
        break;
    case Qt::Key_Insert:
        // The new line goes directly below the focused one, with that line as its pattern: from
        // index 2 it is inserted at 3.
        if (IsDataLine(focused)) InsertOneItem(indexOfTopLevelItem(focused) + 1, focused, false);
        break;
    case Qt::Key_Delete:
        if (IsDataLine(focused)) DeleteFocused();
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(e);
}

void TVXDataSeq::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (!item) return;
    setCurrentItem(item);
    if (IsInsertionLine(item)) {
        // The double click creates the object and then opens its window, so item must now point to
        // the new line.
        item = InsertOneItem(-1, nullptr, false);
        if (!item) return;
    }
    if (OnCreateInterface)
        if (TVXBasic* object = LineObject(item)) OnCreateInterface(this, object);
}

void TVXDataSeq::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    // Each press disarms first, so a press on the insertion line or on empty space cannot start a
    // drag left over from an earlier one.
    dragArmed_ = false;
    if (e->button() != Qt::LeftButton) return;
    if (IsDataLine(itemAt(e->position().toPoint()))) {
        // The drag begins after 5 pixels of movement; an unmoved press stays a click.
        dragArmed_ = true;
        pressPos_ = e->position().toPoint();
    }
}

void TVXDataSeq::mouseMoveEvent(QMouseEvent* e) {
    if (!dragArmed_ || !(e->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint d = e->position().toPoint() - pressPos_;
    // Either direction is enough: a move of 3 by 4 pixels is still a click, one of 5 by 0 starts
    // the drag.
    if (std::abs(d.x()) < 5 && std::abs(d.y()) < 5) return;
    // Cleared before exec, which runs until the drop, so that mouse moves arriving meanwhile do
    // not start a second drag.
    dragArmed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(new TVXDragControlObject(this));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// A sequence takes its own lines over any of its rows. Lines of another sequence need OnDragOver
// to set accept; without a handler they are refused, as is a position below the last row.
bool TVXDataSeq::AcceptsDrag(const QMimeData* mime, const QPoint& pos) {
    const auto* drag = dynamic_cast<const TVXDragControlObject*>(mime);
    if (!drag) return true; // anything else is accepted, and the drop ignores it
    TVXDataSeq* source = drag->Source;
    if (!source || !itemAt(pos)) return false;
    if (source == this) return true;
    bool accept = false;
    if (OnDragOver) OnDragOver(this, source, accept);
    return accept;
}

void TVXDataSeq::dragEnterEvent(QDragEnterEvent* e) {
    // Accepted for everything, because Qt sends move events only after an accepted enter;
    // dragMoveEvent then decides for each position.
    e->accept();
}

void TVXDataSeq::dragMoveEvent(QDragMoveEvent* e) {
    if (AcceptsDrag(e->mimeData(), e->position().toPoint()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TVXDataSeq::dropEvent(QDropEvent* e) {
    const auto* drag = dynamic_cast<const TVXDragControlObject*>(e->mimeData());
    const QPoint pos = e->position().toPoint();
    QTreeWidgetItem* target = itemAt(pos);
    if (!drag || !drag->Source || !target) {
        e->ignore();
        return;
    }
    // Inserts at the target's index, so the new line stands above the row dropped on. The dragged
    // line serves as the pattern and stays in its source.
    InsertOneItem(indexOfTopLevelItem(target), drag->Source->currentItem(), true);
    e->acceptProposedAction();
}

void TVXDataSeq::wheelEvent(QWheelEvent* e) {
    // The surrounding frame scrolls, never the list.
    VXPassWheelToParent(this, e);
}

// Enables commands by the current line and the clipboard at the moment of building, so the menu
// has to be built anew for each showing. Each action carries its command tag, by which
// PopupMenuItemOnClick chooses the method.
QMenu* TVXDataSeq::BuildContextMenu() {
    auto* menu = new QMenu(this);
    QTreeWidgetItem* focused = currentItem();
    const bool onData = IsDataLine(focused);
    const int index = focused ? indexOfTopLevelItem(focused) : -1;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const bool canPaste = mime && mime->hasFormat(QString::fromLatin1(VX_MIME_OBJECT));
    auto add = [this, menu](const char* caption, int32_t tag, bool enabled) {
        QAction* a = menu->addAction(VXToQString(Utf8ToVX(caption)));
        a->setData(tag);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, a] { PopupMenuItemOnClick(a); });
    };
    // A list has no undo of its own.
    add("Zpět", DSEQ_CMD_UNDO, false);
    menu->addSeparator();
    add("Vyjmout objekt", DSEQ_CMD_CUT, onData);
    add("Kopírovat objekt", DSEQ_CMD_COPY, onData);
    add("Vložit objekt", DSEQ_CMD_PASTE, canPaste);
    add("Odstranit objekt", DSEQ_CMD_DELETE, onData);
    menu->addSeparator();
    add("Posunout řádek nahoru", DSEQ_CMD_LINE_UP, focused && index != 0);
    // The same limit as in MoveLineDown: of four rows, only indexes 0 and 1 can go down.
    add("Posunout řádek dolů", DSEQ_CMD_LINE_DOWN, focused && index < topLevelItemCount() - 2);
    return menu;
}

void TVXDataSeq::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = BuildContextMenu();
    // popup returns at once, so the menu is released when it hides. deleteLater keeps it alive
    // until the chosen action has been handled.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(e->globalPos());
}

void TVXDataSeq::PopupMenuItemOnClick(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    if (!action) return;
    switch (action->data().toInt()) {
    case DSEQ_CMD_CUT:
        CutObject();
        break;
    case DSEQ_CMD_COPY:
        CopyObject();
        break;
    case DSEQ_CMD_PASTE:
        PasteObject();
        break;
    case DSEQ_CMD_DELETE:
        DeleteObject();
        break;
    case DSEQ_CMD_LINE_UP:
        MoveLineUp();
        break;
    case DSEQ_CMD_LINE_DOWN:
        MoveLineDown();
        break;
    default:
        break;
    }
    // An action made by addAction is a child of its menu. This also releases a menu that was built
    // but not shown; a second deleteLater does no harm.
    if (QObject* menu = action->parent()) menu->deleteLater();
}

// Scales the font and column widths by m / d, multiplying first to keep precision in whole
// numbers. For 120 / 96 a 10 point font becomes 12 and a column of 100 becomes 125.
void TVXDataSeq::ChangeScale2(int32_t m, int32_t d) {
    if (d == 0) return;
    QFont f = font();
    // Qt reports a pixel size of -1 for a font set in points, so the unit in use is the one
    // scaled.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * m / d);
    else
        f.setPointSize(f.pointSize() * m / d);
    setFont(f);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, columnWidth(c) * m / d);
}
