/*
 * Shows the records of a data list as the lines of a report table. Reference names the list within
 * the owner's data object and ColumnReferences the field for each column; GetData rebuilds all
 * lines from them. Each line keeps its record's position under VXLineIndexRole, with -1 for the
 * extra line that adds records, and this number is the only link between line and record.
 * InsertOneItem and DeleteFocused therefore change list and lines together and renumber the lines
 * that follow. Enter, Insert, Delete and a double click lead to these methods, while the arrow
 * keys pass the focus on at the edges.
 */
#include "VXListView.h"

#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXFocusWalk.h"
#include "VXList.h"
#include "VXString.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Every line of a report list is one character line high plus the grid pixel.
class TReportLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(VXListLineHeight(option.font) + 1);
        return s;
    }
};

// Returns an owned copy, so the pointer from constData lasts as long as the array does: to the end
// of the call for a temporary, longer only when the array is held in a variable.
QByteArray Path(const QString& name) {
    const TVXString s = VXFromQString(name);
    return QByteArray(s.c_str(), static_cast<int>(s.Length()));
}

} // namespace

// A font 13 pixels high still gets lines of 16, to which the delegate adds the grid pixel for 17.
int VXListLineHeight(const QFont& font) {
    return std::max(QFontMetrics(font).height(), 16);
}

// An index that is negative or past the end means no picture. With one picture the icon is that
// picture alone; with neither it is empty.
QIcon VXLineIcon(const std::vector<QPixmap>& images, int32_t image, const std::vector<QPixmap>& stateImages,
                 int32_t state) {
    auto at = [](const std::vector<QPixmap>& list, int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : QPixmap();
    };
    const QPixmap a = at(stateImages, state);
    const QPixmap b = at(images, image);
    if (a.isNull()) return b.isNull() ? QIcon() : QIcon(b);
    if (b.isNull()) return QIcon(a);
    // The state image stands left of the image, as in a report list.
    QPixmap both(a.width() + b.width(), std::max(a.height(), b.height()));
    // A new pixmap has undefined content, and the smaller picture leaves part of it uncovered. Two
    // pictures 16 wide make one of 32, the second drawn from x = 16.
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawPixmap(0, 0, a);
    p.drawPixmap(a.width(), 0, b);
    p.end();
    return QIcon(both);
}

void VXPassWheelToParent(QWidget* control, QWheelEvent* e) {
    // Accepted first, because Qt would otherwise offer the original event to the parent as well
    // and it would scroll twice. Without a parent the event ends here.
    e->accept();
    QWidget* parent = control->parentWidget();
    if (!parent) return;
    const QPointF at = parent->mapFromGlobal(e->globalPosition());
    QWheelEvent copy(at, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
                     e->phase(), e->inverted(), e->source());
    QCoreApplication::sendEvent(parent, &copy);
}

void VXSetReportLook(QTreeWidget* view) {
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Qt then measures one line and uses its height for all, which fits because the delegate gives
    // every line the same height.
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    view->setItemDelegate(new TReportLineDelegate(view));
    view->setFocusPolicy(Qt::StrongFocus);
}

TVXListView::TVXListView(QWidget* parent, TVXComponent* owner)
    : QTreeWidget(parent), TVXComponent(this, owner) {
    VXSetReportLook(this);
    CreateWindowHandle();
}

TVXListView::~TVXListView() = default;

// Runs at construction and again before every show, so it must stay repeatable; a changed
// InactiveColor is picked up at the next show.
void TVXListView::CreateWindowHandle() {
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_LISTVIEW;
    if (Globals) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, VXColor(Globals->InactiveColor));
        setPalette(pal);
    }
}

void TVXListView::showEvent(QShowEvent* e) {
    CreateWindowHandle();
    QTreeWidget::showEvent(e);
}

void TVXListView::Loaded() {
    GetData();
}

// Looked up at each use instead of being kept, so the view holds no pointer to a list that may
// have been replaced. Callers must expect null.
TVXList* TVXListView::FindList() const {
    if (Reference.isEmpty()) return nullptr;
    TVXDataObject* data = ::GetDataObject(Owner());
    if (!data) return nullptr;
    return data->GetList(Path(Reference).constData());
}

// Three kinds of answer: -2 for no line, -1 for the adding line, and from 0 on a record's
// position. A line whose role was not set yet reads as 0.
int32_t TVXListView::LineIndex(const QTreeWidgetItem* item) {
    if (!item) return -2;
    return item->data(0, VXLineIndexRole).toInt();
}

TVXDataObject* TVXListView::LineObject(const QTreeWidgetItem* item) const {
    const int32_t index = LineIndex(item);
    TVXList* list = index >= 0 ? FindList() : nullptr;
    // The list can have shrunk since the lines were built, so the stored number is checked against
    // its present length.
    if (!list || static_cast<uint32_t>(index) >= list->Count()) return nullptr;
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(index)));
}

void TVXListView::GetData() {
    TVXList* list = FindList();
    // Without a list the present lines stay as they are.
    if (!list) return;
    // Lists of more than 65535 records cannot be stored; the view never addresses beyond.
    const int n = static_cast<int>(std::min<uint32_t>(list->Count(), 65535));
    // The position is remembered and not the line, because clear destroys all line objects.
    int remembered = -1;
    if (RememberSelIndex) {
        const QList<QTreeWidgetItem*> sel = selectedItems();
        remembered = sel.isEmpty() ? -1 : indexOfTopLevelItem(sel.front());
    }
    setUpdatesEnabled(false);
    clear();
    for (int i = 0; i < n; ++i) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, VXLineIndexRole, i);
        insertTopLevelItem(i, item);
        _InsertItem(dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i))), item);
    }
    if (EnableAdding) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, VXLineIndexRole, -1);
        item->setText(0, LastLineText);
        SetLineImages(item, LastLineIcon1Index, LastLineIcon2Index);
        MarkAddingLine(item);
        insertTopLevelItem(n, item);
    }
    if (AutoHeight) SetAutoHeight();
    setUpdatesEnabled(true);

    const int lines = topLevelItemCount();
    if (RememberSelIndex) {
        if (remembered >= lines) remembered = lines - 1;
        SelectLine(remembered >= 0 ? topLevelItem(remembered) : nullptr);
    } else {
        SelectLine(lines > 0 ? topLevelItem(0) : nullptr);
    }
}

void TVXListView::SelectLine(QTreeWidgetItem* item) {
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void TVXListView::MarkAddingLine(QTreeWidgetItem* item) {
    for (int c = 0; c < std::max(1, columnCount()); ++c) {
        QFont f = font();
        f.setItalic(true);
        item->setFont(c, f);
        item->setForeground(c, VXColor(LastLineColor));
    }
}

void TVXListView::SetLineImages(QTreeWidgetItem* item, int32_t image, int32_t state) {
    // The plain numbers are kept beside the finished icon, from which they could not be read back.
    item->setData(0, VXImageIndexRole, image);
    item->setData(0, VXStateIndexRole, state);
    item->setIcon(0, VXLineIcon(SmallImages, image, StateImages, state));
}

// The stored type decides which getter is called. Fields that are not integers give -1, which
// VXLineIcon takes as no picture; a double word of 0xFFFFFFFF also becomes -1.
int32_t TVXListView::ItemInteger(TVXDataObject* object, const QString& name) const {
    const QByteArray path = Path(name);
    switch (object->TestData(path.constData())) {
    case dtByte:
        return object->GetByte(path.constData());
    case dtWord:
        return object->GetWord(path.constData());
    case dtDword:
        return static_cast<int32_t>(object->GetDword(path.constData()));
    case dtInt8:
        return object->GetInt8(path.constData());
    case dtInt16:
        return object->GetInt16(path.constData());
    case dtInt32:
        return object->GetInt32(path.constData());
    default:
        return -1;
    }
}

QString TVXListView::ItemText(TVXDataObject* object, const QString& name) const {
    const QByteArray path = Path(name);
    const char* p = path.constData();
    switch (object->TestData(p)) {
    case dtByte:
        return QString::number(object->GetByte(p));
    case dtWord:
        return QString::number(object->GetWord(p));
    case dtDword:
        return QString::number(object->GetDword(p));
    case dtInt8:
        return QString::number(object->GetInt8(p));
    case dtInt16:
        return QString::number(object->GetInt16(p));
    case dtInt32:
        return QString::number(object->GetInt32(p));
    case dtDouble: {
        const double v = object->GetDouble(p);
        // Without a NaNRepresentation the locale's own text for NaN appears. Other numbers follow
        // the user's locale: 1234.5 reads 1,234.50 in an English one.
        if (is_NaN(v) && !NaNRepresentation.isEmpty()) return NaNRepresentation;
        return QLocale().toString(v, 'f', 2);
    }
    case dtString:
        return VXToQString(object->GetString(p));
    case dtExpression:
        return VXToQString(object->GetExpression(p));
    // Lists and bundles show their number of entries, and 0 when there is none.
    case dtList: {
        TVXList* l = object->GetList(p);
        return QString::number(l ? l->Count() : 0);
    }
    case dtBundle: {
        TVXList* l = object->GetBundle(p);
        return QString::number(l ? l->Count() : 0);
    }
    case dtFile: {
        TVXFile* f = object->GetFile(p);
        return f ? VXToQString(f->GetName()) : QString();
    }
    default:
        return QString();
    }
}

void TVXListView::_InsertItem(TVXDataObject* lineObject, QTreeWidgetItem* item) {
    // GetData passes null for an entry that is not a data object; its line then stays blank but
    // keeps its number.
    if (!lineObject || !item) return;
    SetLineImages(item, Icon1Reference.isEmpty() ? -1 : ItemInteger(lineObject, Icon1Reference),
                  Icon2Reference.isEmpty() ? -1 : ItemInteger(lineObject, Icon2Reference));
    for (int c = 0; c < columnCount(); ++c) {
        // A column without a reference keeps the text it has, so a cell filled elsewhere is not
        // overwritten.
        if (c < ColumnReferences.size() && !ColumnReferences[c].trimmed().isEmpty())
            item->setText(c, ItemText(lineObject, ColumnReferences[c]));
    }
}

void TVXListView::SetAutoHeight() {
    const int h = VXListLineHeight(font());
    // Counts one line more than the view holds. With h = 16 and 4 lines this is 17 * 5 = 85, which
    // becomes 94, or 110 when the columns fill the width.
    int height = (h + 1) * (topLevelItemCount() + 1);
    int w = 0;
    for (int c = 0; c < columnCount(); ++c)
        w += columnWidth(c) + 1;
    height += w >= width() ? 25 : 9;
    resize(width(), height);
    update();
}

// Call it after the line of the removed record is gone: with from = 2 the numbers 3 and 4 become 2
// and 3. The adding line's -1 is left alone.
void TVXListView::_UpdateNumbering(uint32_t from) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const int32_t index = LineIndex(item);
        if (index >= 0 && static_cast<uint32_t>(index) >= from) item->setData(0, VXLineIndexRole, index - 1);
    }
}

QTreeWidgetItem* TVXListView::InsertOneItem(int32_t index, QTreeWidgetItem* pattern, bool) {
    TVXList* list = FindList();
    if (!list) return nullptr;
    TVXDataObject* patternObject = pattern ? LineObject(pattern) : nullptr;
    // -1 means just before the last line, which puts a new record's line above the adding line. In
    // an empty view this gives -1, raised to 0 by the clamp.
    if (index == -1) index = topLevelItemCount() - 1;
    index = std::clamp(index, 0, topLevelItemCount());

    auto* line = new QTreeWidgetItem();
    insertTopLevelItem(index, line);

    TVXDataObject* data = ::GetDataObject(Owner());
    TVXDataClass* cls = data ? data->GetListClass(Path(Reference).constData()) : nullptr;
    // Without a class no record can be created, so the line inserted above is taken out again.
    if (!cls) {
        if (OnGetDataObject) OnGetDataObject(this, nullptr);
        delete line;
        return nullptr;
    }
    auto* object = new TVXDataClassObject(cls);
    if (patternObject) {
        object->Assign(patternObject);
        // A handler replaces the default insertion and must put the copy into the list itself. If
        // it does not, the copy is freed here, so it must not free it too.
        if (OnCopyItem) {
            OnCopyItem(this, list, object, patternObject, index);
            // A handler that left the copy outside the list would leave a line without record.
            if (list->IndexOf(object) < 0) {
                delete line;
                delete object;
                return nullptr;
            }
        } else {
            list->Insert(object, static_cast<uint16_t>(index));
        }
        for (int i = index + 1; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* later = topLevelItem(i);
            const int32_t k = LineIndex(later);
            if (k >= 0) later->setData(0, VXLineIndexRole, k + 1);
        }
    } else {
        // A record without a pattern is not placed by the line's index; its real position is read
        // back with IndexOf below. The handler is called once the record is in the list.
        list->Insert(object, 65535);
        if (OnInsertItem) {
            OnInsertItem(this, list, object);
            // A handler that took the new record out of the list (and freed it) drops the line.
            if (list->IndexOf(object) < 0) {
                delete line;
                return nullptr;
            }
        }
    }
    _InsertItem(object, line);
    if (AutoHeight) SetAutoHeight();
    // Set before the line is selected, because selecting sends Qt's signals and their receivers
    // may ask for the line's record.
    line->setData(0, VXLineIndexRole, list->IndexOf(object));
    SelectLine(line);
    return line;
}

void TVXListView::FireCreateInterface() {
    if (!OnCreateInterface) return;
    TVXList* list = FindList();
    if (!list) return;
    // On the adding line LineObject gives null and nothing is fired, so the handler always
    // receives a record.
    if (TVXDataObject* object = LineObject(currentItem())) OnCreateInterface(this, list, object);
}

void TVXListView::DeleteFocused() {
    TVXList* list = FindList();
    QTreeWidgetItem* line = currentItem();
    const int32_t index = LineIndex(line);
    if (!list || index < 0 || static_cast<uint32_t>(index) >= list->Count()) return;
    auto* object = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(index)));
    bool canDelete = true;
    // Asked before anything changes; a refusal leaves list and lines untouched.
    if (OnCanDeleteItem) OnCanDeleteItem(this, list, object, canDelete);
    if (!canDelete) return;
    // The record leaves the list here but is freed only after OnDeleteItem, so the handler can
    // still read it. It must not free it or keep the pointer. The later lines get their new
    // numbers after the handler returns.
    TVXBasic* taken = list->Extract(static_cast<uint16_t>(index));
    delete line;
    if (OnDeleteItem) OnDeleteItem(this, list, object);
    _UpdateNumbering(static_cast<uint32_t>(index));
    delete taken;
    if (AutoHeight) SetAutoHeight();
}

void TVXListView::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QTreeWidgetItem* focused = currentItem();
    const QList<QTreeWidgetItem*> sel = selectedItems();
    QTreeWidgetItem* selected = sel.isEmpty() ? nullptr : sel.front();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl && focused) {
            // The new line becomes the current one, so the call below opens the new record. If the
            // insertion failed, the adding line is still current and nothing is fired.
            if (LineIndex(focused) == -1) InsertOneItem(-1, nullptr, false);
            FireCreateInterface();
        }
        break;
    case Qt::Key_Delete:
        if (!focused) return;
        if (LineIndex(focused) >= 0 && FindList()) {
            DeleteFocused();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (!focused) return;
        // Makes a copy of the focused record directly below it; on the adding line the key inserts
        // nothing.
        if (LineIndex(focused) >= 0) InsertOneItem(indexOfTopLevelItem(focused) + 1, focused, false);
        break;
    case Qt::Key_Up:
        if (selected && indexOfTopLevelItem(selected) == 0) {
            OnVK_UP();
            return;
        }
        break;
    case Qt::Key_Down:
        // The adding line counts as the last line when there is one, so Down reaches it before the
        // focus leaves.
        if (selected && indexOfTopLevelItem(selected) >= topLevelItemCount() - 1) {
            OnVK_DOWN();
            return;
        }
        break;
    case Qt::Key_Right:
        OnVK_RIGHT();
        return;
    case Qt::Key_Left:
        OnVK_LEFT();
        return;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(e);
}

void TVXListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    QTreeWidgetItem* line = itemAt(e->position().toPoint());
    if (!line) return;
    // InsertOneItem and FireCreateInterface work on the current line, so the line under the
    // pointer must be made current first. From there the steps are those of Enter.
    setCurrentItem(line);
    if (LineIndex(line) == -1) InsertOneItem(-1, nullptr, false);
    FireCreateInterface();
}

void TVXListView::wheelEvent(QWheelEvent* e) {
    // The surrounding frame scrolls, never the list.
    VXPassWheelToParent(this, e);
}

void TVXListView::focusInEvent(QFocusEvent* e) {
    // A list entered without a selection takes its first line, so that the keys have a line to act
    // on.
    if (selectedItems().isEmpty() && topLevelItemCount() > 0) SelectLine(topLevelItem(0));
    QTreeWidget::focusInEvent(e);
}

void TVXListView::SetFocus() {
    FocusControl(this);
}

// This and its three siblings answer true whether or not the focus really found another control.
bool TVXListView::OnVK_UP() {
    MoveFocusUp(this, aaUp, SkipOrder);
    return true;
}

bool TVXListView::OnVK_DOWN() {
    MoveFocusDown(this, aaDown, SkipOrder);
    return true;
}

bool TVXListView::OnVK_LEFT() {
    MoveFocusLeft(this, aaLeft, SkipOrder);
    return true;
}

bool TVXListView::OnVK_RIGHT() {
    MoveFocusRight(this, aaRight, SkipOrder);
    return true;
}
