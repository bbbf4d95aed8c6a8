/*
 * Implements a drop-down box that shows texts, images or icons and stores the choice as text under
 * Reference and as a number under ReferenceInt. Each item carries a 32-bit value in
 * VXComboValueRole, from which the delegate finds the picture and SetDataInt the number. In an
 * editable box event() hands key presses to EditFieldKey, which sends messages to the box itself;
 * they return through event() to EditKeyDown, which drives the list, the edited state and the
 * moves to neighbours. Leaving an edited box calls SetData. A small second class adds callbacks to
 * a plain combo box.
 */
#include "VXComboBox.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXImageList.h"
#include "VXMessageBox.h"
#include "VXString.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>

namespace {

// Items drawn as the list colours of the settings give them: an image or icon, then the text.
class TComboDelegate : public QStyledItemDelegate {
public:
    // The combo box is the delegate's parent and so deletes it, which keeps combo_ valid for as
    // long as the delegate paints.
    explicit TComboDelegate(TVXComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (combo_->Type == TVXComboBox::tStrings || !index.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const uint32_t listColor = Globals ? Globals->ListColor : GetSystemColor(COLOR_WINDOW);
        const uint32_t selColor = Globals ? Globals->ListSelColor : GetSystemColor(COLOR_HIGHLIGHT);
        const uint32_t textColor = Globals ? Globals->ListTextColor : GetSystemColor(COLOR_WINDOWTEXT);
        const uint32_t selTextColor =
            Globals ? Globals->ListSelTextColor : GetSystemColor(COLOR_HIGHLIGHTTEXT);
        p->fillRect(option.rect, VXColor(selected ? selColor : listColor));
        // For tImageList the high half of this value is the image number; otherwise the whole
        // value is the icon's number in icons_.
        const uint32_t value = index.data(VXComboValueRole).toUInt();
        QRect text = option.rect;
        if (combo_->Type == TVXComboBox::tImageList) {
            if (!combo_->Images) return;
            const QPixmap image = combo_->Images->GetImage(static_cast<int32_t>(value >> 16));
            if (!image.isNull()) p->drawPixmap(option.rect.topLeft(), image);
            text.setLeft(option.rect.left() + combo_->ImageWidth + 2);
            p->setPen(VXColor(selected ? selTextColor : textColor));
        } else {
            const QIcon& icon = combo_->Icon(static_cast<int>(value));
            icon.paint(p, QRect(option.rect.topLeft(), QSize(combo_->ImageWidth, combo_->ItemHeight)));
            text.setLeft(option.rect.left() + combo_->ImageWidth + 6);
            p->setPen(selected ? VXColor(selTextColor) : option.palette.color(QPalette::Text));
        }
        p->drawText(text, Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (combo_->Type == TVXComboBox::tStrings) return QStyledItemDelegate::sizeHint(option, index);
        return QSize(combo_->width(), combo_->ItemHeight);
    }

private:
    TVXComboBox* combo_;
};

// Gives OnChangeDataInt the stored bits without a sign: with nothing selected, itInt8 reports 255
// although the item holds -1.
uint32_t Cut(uint32_t v, TVXComboBox::eIntType type) {
    switch (type) {
    case TVXComboBox::itByte:
    case TVXComboBox::itInt8:
        return v & 0xFF;
    case TVXComboBox::itWord:
    case TVXComboBox::itInt16:
        return v & 0xFFFF;
    default:
        return v;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVXComboBox

TVXComboBox::TVXComboBox(QWidget* parent, TVXComponent* owner)
    : QComboBox(parent), TVXWinControl(this, owner) {
    resize(100, 20);
    Color = 0xFFFFFF;
    NavMarks = NAV_CONTROL;
    // By Qt's default, Enter in an editable box would add the typed text to the list; here the
    // list changes only through code.
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new TComboDelegate(this));
    // Qt emits activated only when the user picks an item, so SetCurSel and GetData do not raise
    // OnSelChange.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (OnSelChange) OnSelChange(this);
    });
    VXEnsureFocusTracking();
}

TVXComboBox::~TVXComboBox() = default;

// ResizeControl scales from the geometry taken here, so whatever place and size the box has at
// this call counts as 100 percent.
void TVXComboBox::CreateWnd() {
    TVXWinControl::CreateWnd();
    DesignLeft = x();
    DesignTop = y();
    DesignWidth = width();
    DesignHeight = height();
    if (Type == tIcons) {
        ImageWidth = 32;
        ItemHeight = 32;
    } else if (Type == tImageList && Images) {
        ImageWidth = Images->Width();
        ItemHeight = Images->Height();
    }
    if (WriteInEdit != isEditable()) {
        // The text is read before the switch and set in the new edit field after it, so the box
        // goes on showing the same text.
        const QString shown = currentText();
        setEditable(WriteInEdit);
        setInsertPolicy(QComboBox::NoInsert);
        if (WriteInEdit) setEditText(shown);
    }
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_COMBOBOX;
}

// Walks past every item that sorts before the new text or equal to it, so equal texts keep the
// order in which they were added: a second "b" in "a", "b", "c" goes to row 2. This relies on the
// list being in order already; items added before Sorted was set are not moved.
int TVXComboBox::InsertAt(const QString& text) const {
    if (!Sorted) return count();
    int i = 0;
    while (i < count() && QString::localeAwareCompare(itemText(i), text) <= 0)
        ++i;
    return i;
}

int TVXComboBox::AddString(const QString& text) {
    const int i = InsertAt(text);
    insertItem(i, text, QVariant::fromValue<uint32_t>(0));
    // insertItem fills only Qt's own user role, so the role that ItemValue reads is set
    // separately. AddItem and AddIcon then replace this 0.
    setItemData(i, QVariant::fromValue<uint32_t>(0), VXComboValueRole);
    return i;
}

// Packs both numbers into the item's value, the image in the high 16 bits. Value 5 with image 2
// becomes 0x20005, from which GetSelIndex takes 5 and the delegate takes 2.
int TVXComboBox::AddItem(const QString& text, uint16_t value, uint16_t image) {
    const int i = AddString(text);
    setItemData(i, QVariant::fromValue<uint32_t>(value + (static_cast<uint32_t>(image) << 16)),
                VXComboValueRole);
    return i;
}

int TVXComboBox::AddIcon(const QString& text, const QIcon& icon) {
    const int i = AddString(text);
    icons_.push_back(icon);
    // The item keeps the icon's number rather than its row, because a sorted insert can shift the
    // rows while icons_ only grows at its end.
    setItemData(i, QVariant::fromValue<uint32_t>(static_cast<uint32_t>(icons_.size() - 1)), VXComboValueRole);
    return i;
}

int TVXComboBox::AddIcon(const QString& text, const QString& fileName) {
    QIcon icon(QIcon(fileName).pixmap(32, 32));
    return AddIcon(text, icon);
}

// A number outside the list gives an empty icon, static so that the returned reference stays
// valid.
const QIcon& TVXComboBox::Icon(int number) const {
    static const QIcon none;
    return number >= 0 && number < static_cast<int>(icons_.size()) ? icons_[static_cast<size_t>(number)]
                                                                   : none;
}

void TVXComboBox::ResetContent() {
    clear();
}

void TVXComboBox::SetCurSel(int index) {
    // Listeners to the box's Qt signals are not told of a selection made by code.
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

QString TVXComboBox::GetCurSelText() const {
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

uint32_t TVXComboBox::ItemValue(int index) const {
    return itemData(index, VXComboValueRole).toUInt();
}

// 0xFFFF stands for no selection, so an item whose own value is 0xFFFF cannot be told from that.
uint16_t TVXComboBox::GetSelIndex() const {
    return currentIndex() < 0 ? 0xFFFF : static_cast<uint16_t>(ItemValue(currentIndex()) & 0xFFFF);
}

void TVXComboBox::SetDroppedWidth(int width) {
    view()->setMinimumWidth(width);
}

int TVXComboBox::GetDroppedWidth() const {
    // A list narrower than the box counts as wide as the box.
    return std::max(view()->minimumWidth(), width());
}

void TVXComboBox::AdjustDropDown() {
    // Makes room for all items without scrolling, and for one row when the list is empty.
    setMaxVisibleItems(std::max(1, count()));
}

// False also for a box without an edit field and while text is selected. EditKeyDown uses it to
// keep Left inside the text until the cursor stands at its start.
bool TVXComboBox::CursorOnBegin() const {
    const QLineEdit* e = lineEdit();
    return e && !e->hasSelectedText() && e->cursorPosition() == 0;
}

bool TVXComboBox::CursorOnEnd() const {
    const QLineEdit* e = lineEdit();
    return e && !e->hasSelectedText() && e->cursorPosition() == e->text().length();
}

void TVXComboBox::ToggleList() {
    if (listOpen_) {
        hidePopup();
    } else {
        AdjustDropDown();
        showPopup();
    }
}

void TVXComboBox::showPopup() {
    // The flag is set and OnDropDown runs before Qt shows the list, so the handler can still fill
    // in the items.
    listOpen_ = true;
    if (OnDropDown) OnDropDown(this);
    QComboBox::showPopup();
}

void TVXComboBox::hidePopup() {
    QComboBox::hidePopup();
    // hidePopup can be called while no list is open; the flag makes sure the master hears of each
    // closing once, after the list has gone.
    if (!listOpen_) return;
    listOpen_ = false;
    if (ControlMaster) SendVXMessage(ControlMaster, WM_GRID_COMMAND, 7, 0);
}

void TVXComboBox::SetType(eType value) {
    if (value == Type) return;
    Type = value;
    update();
}

void TVXComboBox::SetImages(TVXImageList* images) {
    Images = images;
    update();
}

void TVXComboBox::GetData() {
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return;
    const QString text = VXToQString(data->GetString(VXFromQString(Reference).c_str()));
    if (isEditable())
        setEditText(text);
    else
        SetCurSel(findText(text));
}

// Checks, stores and reports the text, then stores the number. A text that OnValidate refuses ends
// with false before either item is written. A box without a text item still returns true.
bool TVXComboBox::SetData(void* value, eSetOperation) {
    TVXDataObject* data = DataObject();
    if (!Reference.isEmpty() && data) {
        const TVXString text =
            value ? TVXString(static_cast<const char*>(value)) : VXFromQString(currentText());
        if (OnValidate) {
            bool valid = true;
            TVXString message;
            OnValidate(this, text.c_str(), message, valid);
            if (!valid) {
                VXMessageBox(message, TVXString(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
                return false;
            }
        }
        data->SetString(VXFromQString(Reference).c_str(), text);
        if (ControlFunction == cfNormal) {
            TVXString shown = VXFromQString(currentText());
            // Only the text given to OnChangeData is cut to 98 characters; the item was stored in
            // full. A text of 120 loses its last 22.
            if (shown.Length() > 98) shown.Remove(98, shown.Length() - 98);
            if (OnChangeData) OnChangeData(this, shown.c_str(), false);
            if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
        }
    }
    // Runs also when Reference is empty, so a box can be bound by its number alone.
    SetDataInt();
    return true;
}

bool TVXComboBox::SetDataInt() {
    TVXDataObject* data = DataObject();
    if (ReferenceInt.isEmpty() || !data) return false;
    // With nothing selected all bits are set, which the narrower types store as 0xFF or 0xFFFF and
    // the signed ones as -1. Otherwise the type decides how much of the item's value is kept:
    // 0x20005 is stored as 5 in a Byte or Word item and whole in a Dword item.
    const uint32_t chosen = currentIndex() < 0 ? 0xFFFFFFFF : ItemValue(currentIndex());
    const TVXString path = VXFromQString(ReferenceInt);
    const char* p = path.c_str();
    switch (IntType) {
    case itByte:
        data->SetByte(p, static_cast<uint8_t>(chosen));
        break;
    case itWord:
        data->SetWord(p, static_cast<uint16_t>(chosen));
        break;
    case itDWord:
        data->SetDword(p, chosen);
        break;
    case itInt8:
        data->SetInt8(p, static_cast<int8_t>(chosen));
        break;
    case itInt16:
        data->SetInt16(p, static_cast<int16_t>(chosen));
        break;
    case itInt32:
        data->SetInt32(p, static_cast<int32_t>(chosen));
        break;
    }
    // Shows the text item again. This can change the selection, so the number was taken before it.
    GetData();
    if (OnChangeDataInt) OnChangeDataInt(this, Cut(chosen, IntType), false);
    return true;
}

void TVXComboBox::SetActive() {
    Color = Globals ? Globals->ActiveColor : GetSystemColor(COLOR_HIGHLIGHT);
    FontColor = Globals ? Globals->ActiveTextColor : GetSystemColor(COLOR_HIGHLIGHTTEXT);
    ApplyPalette();
    // The call is queued so that it runs after the focus event in progress, whose own handling may
    // select the text; end(false) then leaves the cursor at the end with nothing selected. With
    // the edit field as context, the call is dropped if the field is deleted first.
    if (QLineEdit* e = lineEdit())
        QMetaObject::invokeMethod(
            e, [e] { e->end(false); }, Qt::QueuedConnection);
    TVXWinControl::SetActive();
}

void TVXComboBox::SetEdited() {
    Color = Globals ? Globals->EditColor : GetSystemColor(COLOR_WINDOW);
    FontColor = Globals ? Globals->EditTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    ApplyPalette();
    TVXWinControl::SetEdited();
}

void TVXComboBox::SetInactive() {
    MStatus = stInactive;
    Color = Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW);
    FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    ApplyPalette();
    if (OnInactive) OnInactive(this);
    if (Globals && Globals->OnControlLeave) Globals->OnControlLeave(this);
}

// The list lives in a popup window of its own, so the view, that window and all widgets inside it
// count as part of the box. A null widget does not.
bool TVXComboBox::FromOwnList(const QWidget* w) const {
    return w && view() && (w == view() || view()->window()->isAncestorOf(w) || w == view()->window());
}

bool TVXComboBox::KillFocus(QWidget* receiving) {
    // The open list takes the focus for its time; the control stays in its state.
    if (FromOwnList(receiving)) return true;
    // Only an edited box has something to store. A text that validation refuses makes the result
    // false.
    if (MStatus == stEdited) return SetData(nullptr, soNormalSet);
    return true;
}

void TVXComboBox::FocusGained(QWidget* previous) {
    // When the focus comes back from the box's own list, the state stays as it was; SetActive here
    // would drop an edited state, and KillFocus would then store nothing.
    if (FromOwnList(previous)) return;
    TVXWinControl::FocusGained(previous);
    SetActive();
}

// The items are not copied, but a copy can fill its list through OnDropDown. WriteInEdit and the
// image sizes that belong to Type take effect only at the next CreateWnd.
void TVXComboBox::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    auto* p = dynamic_cast<TVXComboBox*>(pattern);
    if (!p) return;
    Sorted = p->Sorted;
    WriteInEdit = p->WriteInEdit;
    Images = p->Images;
    ItemHeight = p->ItemHeight;
    IntType = p->IntType;
    Type = p->Type;
    ReferenceInt = p->ReferenceInt;
    OnDropDown = p->OnDropDown;
}

// x and y are percentages of the design geometry: with x = 150 a left of 20 becomes 30 and a width
// of 100 becomes 150. Starting from the design values each time keeps rounding losses from adding
// up. The font follows the smaller percentage, so a design height of 12 at 150 by 120 gives 14,
// and it stays at least 1.
bool TVXComboBox::ResizeControl(int32_t x, int32_t y) {
    setGeometry(x * DesignLeft / 100, y * DesignTop / 100, x * DesignWidth / 100, y * DesignHeight / 100);
    QFont f = font();
    if (DesignFontHeight > 0) {
        f.setPixelSize(std::max(1, DesignFontHeight * std::min(x, y) / 100));
        setFont(f);
    }
    SetDroppedWidth(count() * height());
    return true;
}

// The result matters for Up and Down: 1 means the key has moved to a neighbour and must not reach
// the edit field, 0 lets the field have it. EditFieldKey ignores it for the other keys.
intptr_t TVXComboBox::EditKeyDown(int key, Qt::KeyboardModifiers mods) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Opening the list already counts as editing, because KillFocus stores a choice only from
        // an edited box.
        if (MStatus != stEdited) SetEdited();
        ToggleList();
        return 0;
    case Qt::Key_End:
    case Qt::Key_Home:
        SetEdited();
        return 0;
    case Qt::Key_Left:
        // While editing, Left belongs to the text until the cursor is at its start; otherwise it
        // closes the list and moves to the neighbour. Right works the same way at the end of the
        // text.
        if (MStatus == stEdited && !CursorOnBegin()) return 0;
        if (listOpen_) hidePopup();
        OnVK_LEFT();
        return 0;
    case Qt::Key_Right:
        if (MStatus == stEdited && !CursorOnEnd()) return 0;
        if (listOpen_) hidePopup();
        OnVK_RIGHT();
        return 0;
    case Qt::Key_Up:
        if (listOpen_) return 0;
        OnVK_UP();
        return 1;
    case Qt::Key_Down:
        if (listOpen_) return 0;
        OnVK_DOWN();
        return 1;
    case Qt::Key_Delete:
        if ((mods & Qt::ControlModifier) && ControlMaster) {
            if (listOpen_) hidePopup();
            // Posted rather than sent, so the master acts on it after this key has been dealt
            // with.
            PostVXMessage(ControlMaster, WM_GRID_COMMAND, 5, 0);
        } else {
            SetEdited();
        }
        return 0;
    default:
        return 0;
    }
}

// Returns true when the key is finished and must not reach the edit field. Enter and Tab end here,
// so Qt neither reacts to Enter in the field nor moves the focus on Tab.
bool TVXComboBox::EditFieldKey(QKeyEvent* k) {
    const int key = k->key();
    const intptr_t mods = static_cast<intptr_t>(k->modifiers());
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendVXMessage(this, WM_EDITKEYDOWN, key, mods);
        SendVXMessage(this, WM_EDITCHAR, 13, mods);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
        SendVXMessage(this, WM_EDITKEYDOWN, key, mods);
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A key that moved to a neighbour stops here; with the list open the result is 0 and the
        // field gets the key.
        return SendVXMessage(this, WM_EDITKEYDOWN, key, mods) != 0;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The 9 marks a Tab and the last argument its direction: 1 for backward, whether it came
        // as Backtab or as Tab with Shift.
        SendVXMessage(this, WM_EDITCHAR, 9,
                      (key == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier)) ? 1 : 0);
        return true;
    default:
        // Only printable text and Backspace mark the box as edited, so shortcuts such as Ctrl+C do
        // not. The message goes out before the field takes the key.
        if (!k->text().isEmpty() && (k->text()[0].isPrint() || key == Qt::Key_Backspace))
            SendVXMessage(this, WM_COMBOEDITED, k->text()[0].unicode(), mods);
        return false;
    }
}

// OnSelected takes precedence over OnEnterDown and lets the key go on to the base, while
// OnEnterDown ends it. Key presses of an editable box do not come this way from event(), which
// finishes them earlier.
void TVXComboBox::WMKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (OnSelected) {
            OnSelected(this, GetCurSel());
        } else if (OnEnterDown) {
            OnEnterDown(this);
            return;
        }
    }
    TVXWinControl::WMKeyDown(e);
}

void TVXComboBox::mousePressEvent(QMouseEvent* e) {
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The strip at the right edge, as wide as a scroll bar, acts as the arrow button: with a width
    // of 100 and an extent of 17, a press at x = 83 or beyond toggles the list.
    if (e->button() == Qt::LeftButton && e->position().x() >= width() - button) {
        ToggleList();
        return;
    }
    QComboBox::mousePressEvent(e);
}

bool TVXComboBox::event(QEvent* e) {
    // The edit field takes the keys of an editable box; it reports them as the messages below.
    if (e->type() == QEvent::KeyPress && lineEdit()) {
        // Handed on directly, as the combo box does itself: the edit field proxies its focus here.
        if (!EditFieldKey(static_cast<QKeyEvent*>(e))) static_cast<QObject*>(lineEdit())->event(e);
        return true;
    }
    if (e->type() > QEvent::User) {
        // Other custom events can share this number range, so the type is checked by the cast.
        // Result carries the answer of EditKeyDown back to the SendVXMessage call in EditFieldKey.
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            switch (m->Msg) {
            case WM_COMBOEDITED:
                if (MStatus != stEdited) SetEdited();
                m->Handled = true;
                return true;
            case WM_EDITCHAR:
                if (m->WParam == 9) {
                    if (m->LParam)
                        OnShiftVK_TAB();
                    else
                        OnVK_TAB();
                }
                m->Handled = true;
                return true;
            case WM_EDITKEYDOWN:
                m->Result = EditKeyDown(static_cast<int>(m->WParam),
                                        Qt::KeyboardModifiers::fromInt(static_cast<int>(m->LParam)));
                m->Handled = true;
                return true;
            default:
                break;
            }
        }
    }
    if (ControlEvent(e)) return true;
    return QComboBox::event(e);
}

// ---------------------------------------------------------------------------------------------
// TVXSimpleComboBox

TVXSimpleComboBox::TVXSimpleComboBox(QWidget* parent) : QComboBox(parent) {}

// OnChange is raised even when the item was already selected, so choosing the same item again is
// reported too.
void TVXSimpleComboBox::SelectItem(int index) {
    if (index != currentIndex()) setCurrentIndex(index);
    if (OnChange) OnChange(this);
}

// OnSelectionEnd follows every call, after the list has closed, whether or not an item was picked.
void TVXSimpleComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (OnSelectionEnd) OnSelectionEnd(this);
}
