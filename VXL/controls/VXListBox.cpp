/*
 * Keeps and draws a list whose lines each hold a text and a packed 32-bit value under
 * VXListValueRole. Every adding method goes through Insert, and the delegate takes the value apart
 * again when it paints, so packing and unpacking must stay in step. Selection made by code runs
 * inside a QuietScope, after which SetCurSel fires OnSelect itself; selection made by Qt's own
 * handling reaches OnSelect through the signal connected in the constructor. Keys and drags end in
 * SetCurSel, SwapItems and CopyItem. User pointers live in a separate map keyed by position, which
 * DeleteItem renumbers and Clear empties.
 */
#include "VXListBox.h"

#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXImageList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cstdlib>

namespace {

// Limits only what GetItemText hands out; the line itself keeps and paints its whole text.
constexpr int32_t MaxLineText = 199;
// GetItemData answers this for a missing line and ChangeItem takes it as "keep the value", so a
// line that really carried it could not be told from no line.
constexpr uint32_t NoValue = 0xFFFFFFFF;

// Holds the counter up for its lifetime and lowers it on every way out of the block. A counter
// instead of a flag lets scopes nest: when the inner one ends, 2 falls to 1 and the list is still
// quiet.
class QuietScope {
public:
    explicit QuietScope(int& counter) : counter_(counter) { ++counter_; }
    ~QuietScope() { --counter_; }

private:
    int& counter_;
};

// The settings are read at each call, so a changed colour shows at the next repaint. While Globals
// is null the system colour is used.
uint32_t ListColor(uint32_t TVXConfig::*slot, int system) {
    return Globals ? Globals->*slot : GetSystemColor(system);
}

} // namespace

// Lines drawn in the list colours of the settings, by the list's type.
class TListBoxDelegate : public QStyledItemDelegate {
public:
    explicit TListBoxDelegate(TVXListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid()) return;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = list_->hasFocus();
        const uint32_t back = ListColor(&TVXConfig::ListColor, COLOR_WINDOW);
        const uint32_t selBack = ListColor(&TVXConfig::ListSelColor, COLOR_HIGHLIGHT);
        const uint32_t text = ListColor(&TVXConfig::ListTextColor, COLOR_WINDOWTEXT);
        const uint32_t selText = ListColor(&TVXConfig::ListSelTextColor, COLOR_HIGHLIGHTTEXT);
        // Plain and image lines: an unfocused selection is grey, or hidden with HideSelection.
        const uint32_t plainBack = !selected              ? back
                                   : focused              ? selBack
                                   : list_->HideSelection ? back
                                                          : 0xC0C0C0;
        // Follows the same cases as plainBack: a hidden selection has the ordinary background, so
        // its text is black, while the grey and the selection backgrounds take white.
        const QColor plainSelText = !focused && list_->HideSelection ? QColor(Qt::black) : QColor(Qt::white);
        const QRect r = option.rect;
        const QString caption = index.data(Qt::DisplayRole).toString();
        const uint32_t value = index.data(VXListValueRole).toUInt();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // Each case leaves the switch by break and not by return, so that restore always runs and
        // a line's font and pen do not carry over to the next line.
        p->save();
        switch (list_->Type) {
        case TVXListBox::tStrings:
            p->fillRect(r, VXColor(plainBack));
            p->setFont(list_->font());
            p->setPen(selected ? plainSelText : VXColor(text));
            p->drawText(r.adjusted(2, 0, 0, 0), flags, caption);
            break;
        case TVXListBox::tIcons:
            // Icon lines look at neither focus nor HideSelection; their selection keeps its colour
            // when the list loses the focus.
            p->fillRect(r, VXColor(selected ? selBack : back));
            list_->Icon(static_cast<int32_t>(value))
                .paint(p, QRect(r.left(), r.top() + 1, list_->ImageWidth, list_->IconLineHeight));
            p->setFont(list_->font());
            p->setPen(VXColor(selected ? selText : text));
            p->drawText(r.adjusted(list_->ImageWidth + 6, 0, 0, 0), flags, caption);
            break;
        case TVXListBox::tImageList: {
            // Without Images nothing is painted, not even the background.
            if (!list_->Images) break;
            p->fillRect(r, VXColor(plainBack));
            // The images for selected lines are used only while the selection can be seen, that is
            // with focus or with HideSelection off.
            TVXImageList* source = selected && list_->ImagesSelected && (focused || !list_->HideSelection)
                                       ? list_->ImagesSelected.data()
                                       : list_->Images.data();
            const QPixmap image = source->GetImage(static_cast<int32_t>((value >> 16) & 0xFF));
            if (!image.isNull()) p->drawPixmap(r.left(), r.top() + 1, image);
            const bool second = (value >> 24) != 0;
            const QFont& font = second ? list_->Font2 : list_->font();
            p->setFont(font);
            p->setPen(selected ? plainSelText : VXColor(second ? list_->Font2Color : list_->FontColor));
            p->drawText(r.adjusted(list_->ImageWidth, 0, 0, 0), flags, caption);
            // Measured in the font just used. This is the only call, so the list widens for image
            // lines that have really been painted, not for lines merely added.
            list_->CheckAutoWidth(caption, font);
            break;
        }
        }
        p->restore();
    }

    // The offsets and the choice of font must match those in paint, or texts would be cut off. An
    // icon line with ImageWidth 16 and a text 50 pixels wide asks for 22 + 50 + 2 = 74.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QString caption = index.data(Qt::DisplayRole).toString();
        const bool second = (index.data(VXListValueRole).toUInt() >> 24) != 0;
        const QFont& font = list_->Type == TVXListBox::tImageList && second ? list_->Font2 : list_->font();
        const int offset = list_->Type == TVXListBox::tStrings ? 2
                           : list_->Type == TVXListBox::tIcons ? list_->ImageWidth + 6
                                                               : list_->ImageWidth;
        return QSize(offset + QFontMetrics(font).horizontalAdvance(caption) + 2,
                     list_->LineHeight(index.row()));
    }

private:
    TVXListBox* list_;
};

TVXListBox::TVXListBox(QWidget* parent, TVXComponent* owner)
    : QListWidget(parent), TVXWinControl(this, owner) {
    resize(100, 25);
    Tag = TAG_VX_LISTBOX;
    NavMarks = NAV_TAKESFOCUS;
    Font2 = font();
    Font2Color = FontColor;
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not own its delegate; the delegate is freed because the list is its parent.
    setItemDelegate(new TListBoxDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and SelectOnMouseMove could not
    // follow the bare pointer.
    viewport()->setMouseTracking(true);
    // Qt sends this signal for changes by code as well; the counter filters those out, so that
    // SetCurSel does not report one selection twice.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (quiet_ == 0 && OnSelect) OnSelect(this);
    });
}

TVXListBox::~TVXListBox() = default;

void TVXListBox::CreateWnd() {
    TVXWinControl::CreateWnd();
    NavMarks = NAV_TAKESFOCUS;
    Tag = TAG_VX_LISTBOX;
    // A sorted list has the standard list's vertical bar.
    setVerticalScrollBarPolicy(VScrollBar || Sorted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(HScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    SetColor(ListColor(&TVXConfig::ListColor, COLOR_WINDOW));
    // Type, ImageWidth and the other layout fields are public and can be set without a setter, so
    // the line sizes are worked out anew here.
    doItemsLayout();
}

// ---------------------------------------------------------------------------------------------
// Lines

int32_t TVXListBox::InsertAt(const QString& text) const {
    if (!Sorted) return count();
    int32_t i = 0;
    // Stops at the first line that sorts after the text, so an equal text goes behind those
    // already there: adding "b" to a, b, b, c gives index 3. The scan relies on the lines being in
    // order already.
    while (i < count() && QString::localeAwareCompare(item(i)->text(), text) <= 0)
        ++i;
    return i;
}

// The value is set before the line enters the widget, so its first layout and painting already see
// it. The index is returned as given, hence callers pass one from 0 to count().
int32_t TVXListBox::Insert(int32_t index, const QString& text, uint32_t value) {
    const QuietScope quiet(quiet_);
    auto* line = new QListWidgetItem(text);
    line->setData(VXListValueRole, QVariant::fromValue<uint32_t>(value));
    insertItem(index, line);
    return index;
}

int32_t TVXListBox::AddString(const QString& text) {
    return Insert(InsertAt(text), text, 0);
}

int32_t TVXListBox::AddItem(const QString& text, uint16_t value, uint16_t image) {
    // Value 5 with image 3 is stored as 0x00030005. The font bits stay zero for image numbers up
    // to 255, which selects the list's own font.
    const int32_t i = Insert(InsertAt(text), text, value + (static_cast<uint32_t>(image) << 16));
    PerformAutoSizing();
    return i;
}

int32_t TVXListBox::AddItem(const QString& text, uint16_t value, uint8_t image, uint8_t font) {
    // Value 5, image 3 and font 1 give 0x01030005; when painting, any non-zero font selects Font2.
    const uint32_t v = value + (static_cast<uint32_t>(image) << 16) + (static_cast<uint32_t>(font) << 24);
    const int32_t i = Insert(InsertAt(text), text, v);
    PerformAutoSizing();
    return i;
}

int32_t TVXListBox::AddIcon(const QString& text, const QIcon& icon) {
    // The table only grows: neither DeleteItem nor Clear removes an icon, so the numbers stored in
    // the other lines stay valid. The first icon has number 0.
    icons_.push_back(icon);
    return Insert(InsertAt(text), text, static_cast<uint32_t>(icons_.size() - 1));
}

int32_t TVXListBox::AddIcon(const QString& text, const QString& fileName) {
    // Drawing into a pixmap reads the file now instead of at the first painting. A file that gives
    // no picture still adds its line, with an empty icon.
    return AddIcon(text, QIcon(QIcon(fileName).pixmap(32, 32)));
}

int32_t TVXListBox::AddIconFromResource(const QString& text, const QString& name) {
    return AddIcon(text, QIcon(name.startsWith(QLatin1Char(':')) ? name : QStringLiteral(":/") + name));
}

// An unknown number answers a shared empty icon, so paint needs no test. Don't keep the reference
// across an AddIcon, because the growing vector may move its icons.
const QIcon& TVXListBox::Icon(int32_t number) const {
    static const QIcon none;
    return number >= 0 && number < static_cast<int32_t>(icons_.size()) ? icons_[static_cast<size_t>(number)]
                                                                       : none;
}

// Here value serves twice: it is the position of the line to change and also the low word of the
// new item value.
void TVXListBox::UpdateItem(const QString& text, uint16_t value, uint16_t image) {
    if (value >= count()) return;
    ChangeItem(value, text, value + (static_cast<uint32_t>(image) << 16));
    PerformAutoSizing();
}

// The line stays where it is, in a sorted list too; only insertion looks for the sorted place.
bool TVXListBox::ChangeItem(int32_t index, const QString& text, uint32_t itemValue) {
    QListWidgetItem* line = item(index);
    if (index < 0 || !line) return false;
    line->setText(text);
    if (itemValue != NoValue) line->setData(VXListValueRole, QVariant::fromValue<uint32_t>(itemValue));
    return true;
}

bool TVXListBox::ChangeItemData(int32_t index, uint32_t itemValue) {
    QListWidgetItem* line = item(index);
    if (index < 0 || !line) return false;
    line->setData(VXListValueRole, QVariant::fromValue<uint32_t>(itemValue));
    return true;
}

bool TVXListBox::DeleteItem(int32_t index) {
    if (index < 0 || index >= count()) return false;
    {
        const QuietScope quiet(quiet_);
        // takeItem hands the line over to the caller, so it must be deleted here. Qt may select a
        // neighbour meanwhile, which the quiet scope keeps from OnSelect.
        delete takeItem(index);
        if (count() == 0) {
            setCurrentRow(-1);
            clearSelection();
        }
    }
    // The pointers of the following positions move up with their lines.
    std::map<int32_t, void*> moved;
    for (const auto& [position, pointer] : userData_)
        if (position < index)
            moved[position] = pointer;
        else if (position > index)
            moved[position - 1] = pointer;
    userData_ = std::move(moved);
    PerformAutoSizing();
    return true;
}

// Exchanges texts and values, not the line objects, so the selection and the user pointers stay
// with their positions.
bool TVXListBox::SwapItems(int32_t a, int32_t b) {
    QListWidgetItem* first = item(a);
    QListWidgetItem* second = item(b);
    if (a < 0 || b < 0 || !first || !second) return false;
    if (a == b) return true;
    const QString text = first->text();
    const QVariant value = first->data(VXListValueRole);
    first->setText(second->text());
    first->setData(VXListValueRole, second->data(VXListValueRole));
    second->setText(text);
    second->setData(VXListValueRole, value);
    return true;
}

bool TVXListBox::CopyItem(int32_t from, int32_t to) {
    if (from < 0 || to < 0 || from >= count() || to >= count()) return false;
    if (from == to) return true;
    Insert(to, item(from)->text(), GetItemData(from));
    PerformAutoSizing();
    return true;
}

void TVXListBox::Clear() {
    {
        // The scope ends before OnClear is called, so a handler that refills the list and selects
        // a line works under normal reporting.
        const QuietScope quiet(quiet_);
        clear();
    }
    userData_.clear();
    if (OnClear) OnClear(this);
}

bool TVXListBox::SetUserData(int32_t index, void* pointer) {
    if (index < 0 || index >= count()) return false;
    userData_[index] = pointer;
    return true;
}

void* TVXListBox::GetUserData(int32_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    const auto found = userData_.find(index);
    return found == userData_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Reading

int32_t TVXListBox::GetCurSel() const {
    const QListWidgetItem* line = currentItem();
    // Qt can keep a current line that is not selected, for example after clearSelection; that
    // counts as no selection here.
    return line && line->isSelected() ? row(line) : -1;
}

QString TVXListBox::GetItemText(int32_t index) const {
    const QListWidgetItem* line = index < 0 ? nullptr : item(index);
    return line ? line->text().left(MaxLineText) : QString();
}

QString TVXListBox::GetCurSelText() const {
    return GetItemText(GetCurSel());
}

uint32_t TVXListBox::GetItemData(int32_t index) const {
    const QListWidgetItem* line = index < 0 ? nullptr : item(index);
    return line ? line->data(VXListValueRole).toUInt() : NoValue;
}

uint32_t TVXListBox::GetCurSelData() const {
    return GetItemData(GetCurSel());
}

int32_t TVXListBox::ItemUnderPoint(int32_t x, int32_t y) const {
    const QListWidgetItem* line = itemAt(x, y);
    return line ? row(line) : -1;
}

int32_t TVXListBox::ItemAtPos(int32_t, int32_t y) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < count(); ++i) {
        sum += LineHeight(i);
        if (sum > y) return i;
    }
    return count();
}

// The index plays no part: all lines of a list share one height, and Font2 does not influence it.
int32_t TVXListBox::LineHeight(int32_t) const {
    switch (Type) {
    case tIcons:
        return IconLineHeight + 2;
    case tImageList:
        // A list of images without its image list has the text lines' height.
        if (Images) return Images->Height();
        break;
    case tStrings:
        break;
    }
    return QFontMetrics(font()).height() + 2;
}

// ---------------------------------------------------------------------------------------------
// Selection and layout

int32_t TVXListBox::SetCurSel(int32_t index, bool toTop) {
    // -1 passes this test as the request to clear; both it and a bad index answer -1, but a bad
    // index leaves the selection alone.
    if (index < -1 || index >= count()) return -1;
    {
        const QuietScope quiet(quiet_);
        setCurrentRow(index);
        if (index < 0) clearSelection();
    }
    if (index < 0) return -1;
    if (toTop) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
    // Qt's signal was muted above, so the report is made here. It therefore comes even when the
    // line was already selected, and never when the selection is cleared.
    if (OnSelect) OnSelect(this);
    return index;
}

// Five lines of 18 pixels with a frame of 1 make 92; an empty list shrinks to its frame. AddString
// and AddIcon do not call this, so their lines count only at the next call.
void TVXListBox::PerformAutoSizing() {
    if (!AutoHeight) return;
    int32_t h = 0;
    if (Style == lbOwnerDrawVariable && Type != tStrings)
        for (int32_t i = 0; i < count(); ++i)
            h += LineHeight(i);
    else
        h = count() * LineHeight(0);
    resize(width(), h + 2 * frameWidth());
}

void TVXListBox::CheckAutoWidth(const QString& text, const QFont& font) {
    if (!AutoWidth) return;
    const int wanted = QFontMetrics(font).horizontalAdvance(text) + 30;
    if (wanted <= width()) return;
    // Not while the line is painted.
    QMetaObject::invokeMethod(
        this,
        [this, wanted] {
            // Tested again because several lines may have queued a request before the first one
            // ran; the list only grows, to the widest text plus 30.
            if (wanted > width()) resize(wanted, height());
        },
        Qt::QueuedConnection);
}

void TVXListBox::SetImages(TVXImageList* images) {
    Images = images;
    // The line height comes from Images, so a new layout is needed and not only a repaint.
    doItemsLayout();
    viewport()->update();
}

void TVXListBox::SetImagesSelected(TVXImageList* images) {
    ImagesSelected = images;
    viewport()->update();
}

void TVXListBox::SetType(eType value) {
    if (value == Type) return;
    Type = value;
    doItemsLayout();
    viewport()->update();
}

void TVXListBox::SetFont2(const QFont& font, uint32_t color) {
    Font2 = font;
    Font2Color = color;
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

void TVXListBox::FocusGained(QWidget* previous) {
    TVXWinControl::FocusGained(previous);
    // The colour of a selection depends on the focus, so both focus changes repaint all lines.
    viewport()->update();
    // An existing selection is kept. Otherwise the first line is taken, or the last when the
    // previous control's top edge lies lower on the screen than this list's.
    if (GetCurSel() >= 0 || count() == 0) return;
    // Entered from below: the last line.
    const bool fromBelow =
        previous && previous->mapToGlobal(QPoint(0, 0)).y() > mapToGlobal(QPoint(0, 0)).y();
    SetCurSel(fromBelow ? count() - 1 : 0);
}

bool TVXListBox::KillFocus(QWidget* receiving) {
    const bool result = TVXWinControl::KillFocus(receiving);
    viewport()->update();
    if (count() == 0) {
        const QuietScope quiet(quiet_);
        setCurrentRow(-1);
        clearSelection();
    }
    return result;
}

void TVXListBox::WMKeyDown(QKeyEvent* e) {
    // Set until the key turns out to be unhandled; every early return below leaves it set, and
    // WMChar then drops the character belonging to that key.
    keyDone_ = true;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int32_t sel = GetCurSel();
    switch (e->key()) {
    case Qt::Key_Up:
        // No selection counts as standing on the first line, so Up leaves the list then too.
        if (sel <= 0) {
            SetCurSel(-1);
            OnVK_UP();
        } else {
            SetCurSel(sel - 1);
            if (OnSelect) OnSelect(this);
        }
        return;
    case Qt::Key_Down:
        if (sel == count() - 1) {
            SetCurSel(-1);
            OnVK_DOWN();
        } else {
            SetCurSel(sel + 1);
            if (OnSelect) OnSelect(this);
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without Ctrl, or outside a form, Enter goes on to the handlers below.
        if (TVXForm* form = ctrl ? GetOwnerForm(this) : nullptr) {
            // Tag 1 tells the caller that the list was confirmed; a form that refuses to close
            // keeps its marker, by which its controls find their data.
            const QPointer<QWidget> window = form->FormWidget();
            form->Tag = 1;
            form->Close();
            // Closing may destroy the window. The guarded pointer is then null and the form is not
            // touched again.
            if (window && window->isVisible()) form->Tag = TAG_VX_FORM;
            return;
        }
        // OnSelected goes before OnEnterDown, may get -1 as index, and lets the key travel on to
        // the base class; OnEnterDown consumes it.
        if (OnSelected) {
            OnSelected(this, sel);
        } else if (OnEnterDown) {
            OnEnterDown(this);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (TVXForm* form = GetOwnerForm(this)) {
            form->Close();
            return;
        }
        break;
    default:
        break;
    }
    keyDone_ = false;
    TVXWinControl::WMKeyDown(e);
}

void TVXListBox::WMChar(QKeyEvent* e) {
    if (keyDone_) return;
    TVXWinControl::WMChar(e);
}

bool TVXListBox::event(QEvent* e) {
    // The control base sees each event first, and Qt gets only what it leaves over.
    if (ControlEvent(e)) return true;
    return QListWidget::event(e);
}

// ---------------------------------------------------------------------------------------------
// Mouse and dragging

QItemSelectionModel::SelectionFlags TVXListBox::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    // A click selects, with Ctrl too: Ctrl starts a drag, it does not toggle.
    if (event && index.isValid() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::ClearAndSelect;
    return QListWidget::selectionCommand(index, event);
}

void TVXListBox::mousePressEvent(QMouseEvent* e) {
    const bool starts = (e->modifiers() & Qt::ControlModifier) || SelectOnMouseMove;
    if (e->button() == Qt::RightButton) {
        // The right button selects nothing; it only starts a copying drag.
        if (starts) {
            dragArmed_ = true;
            dragCopy_ = true;
            dragStart_ = e->position().toPoint();
        }
        return;
    }
    // Runs before the drag is armed because it selects the pressed line, and Drop takes the
    // selected line as its source.
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && starts) {
        dragArmed_ = true;
        dragCopy_ = false;
        dragStart_ = e->position().toPoint();
    }
}

void TVXListBox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (dragArmed_ && (e->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        // Either axis alone can start the drag: from (10, 10) a move to (13, 13) does nothing, one
        // to (14, 10) starts it.
        if (!dragging_ &&
            (std::abs(pos.x() - dragStart_.x()) >= 4 || std::abs(pos.y() - dragStart_.y()) >= 4)) {
            dragging_ = true;
            viewport()->setCursor(dragCopy_ ? Qt::DragCopyCursor : Qt::DragMoveCursor);
        }
        // Qt must not see these moves, or it would shift the selection, and with it the source of
        // the drag, to the line under the pointer.
        return;
    }
    if (SelectOnMouseMove) {
        const int32_t under = ItemUnderPoint(pos.x(), pos.y());
        if (under >= 0 && under != GetCurSel()) SetCurSel(under);
    }
    QListWidget::mouseMoveEvent(e);
}

void TVXListBox::mouseReleaseEvent(QMouseEvent* e) {
    if (dragArmed_) {
        const bool dropped = dragging_;
        // Cleared before Drop, whose SetCurSel calls OnSelect, so a handler already finds the drag
        // finished.
        dragArmed_ = dragging_ = false;
        viewport()->unsetCursor();
        if (dropped) {
            Drop(e->position().toPoint());
            return;
        }
        // The press of this button was not passed to Qt, so its release is kept back as well.
        if (e->button() == Qt::RightButton) return;
    }
    QListWidget::mouseReleaseEvent(e);
}

// A release outside the lines changes nothing. The source is the selected line, which for the
// right button need not be the one that was pressed.
void TVXListBox::Drop(const QPoint& pos) {
    const int32_t target = ItemUnderPoint(pos.x(), pos.y());
    if (target < 0) return;
    const int32_t sel = GetCurSel();
    if (dragCopy_)
        CopyItem(sel, target);
    else
        SwapItems(sel, target);
    // The selection follows the text: after a swap or a copy the dragged text stands at target.
    SetCurSel(target);
}

void TVXListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    if (OnSelected) OnSelected(this, GetCurSel());
}
