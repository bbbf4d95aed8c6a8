/*
 * Shows a read-only field whose value is picked from a drop-down menu built from a choice table
 * or, for itBookCode, from code-book rows. GetData reads the referenced item into value_ and the
 * shown text. A click or Enter runs Launch, which turns the table into a TVXSelMenu tree and the
 * tree into widgets; the chosen action comes back through MenuCommand to SetData. value_ holds the
 * chosen row's value, but for a code book the row number. menu_, bitmaps_ and menuWidget_ belong
 * to one launch and are replaced by the next. When a text or menu needs a missing table,
 * OnSetParams is asked for it.
 */
#include "VXSelection.h"

#include "VXBasic.h"
#include "VXBookCode.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXImageList.h"
#include "VXSheetLink.h"
#include "VXString.h"
#include "VXUndoStack.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>

#include <cstring>

namespace {

// One number shared by all selection controls of the process; -1 means not yet worked out, and
// CreateWnd then derives it from the screen.
int32_t& ColumnLength() {
    static int32_t rows = -1;
    return rows;
}

// Holds the raw value_, which for a code book is a row number and so has a meaning only together
// with the same table.
class TSelState : public TVXUndoState {
public:
    explicit TSelState(uint32_t v) : Value(v) {}
    uint32_t Value;
};

const TVXString& NotKnownText() {
    static const TVXString text = "Neuvedeno"_vx;
    return text;
}

// A menu level with column breaks: the entries laid out top to bottom, a new column at every
// entry that starts one. Each entry is one of the widget's actions.
class TSelColumnPopup : public QFrame {
public:
    explicit TSelColumnPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(2, 2, 2, 2);
        grid_->setSpacing(0);
    }
    void AddEntry(QAction* action, bool newColumn, const QSize& iconSize) {
        // A break asked for at the top of a column is ignored, so no column stays empty.
        if (newColumn && row_ > 0) {
            ++column_;
            row_ = 0;
        }
        addAction(action);
        auto* b = new QPushButton(action->text(), this);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; border: none; }"
                                        "QPushButton:hover { background: palette(highlight);"
                                        " color: palette(highlighted-text); }"));
        if (iconSize.isValid()) {
            b->setIconSize(iconSize);
            // Entries without an image get a transparent one of the same size, so that their
            // captions start at the same x as the others.
            if (action->icon().isNull()) {
                QPixmap blank(iconSize);
                blank.fill(Qt::transparent);
                b->setIcon(QIcon(blank));
            } else {
                b->setIcon(action->icon());
            }
        }
        if (action->menu())
            b->setMenu(action->menu());
        else
            QObject::connect(b, &QPushButton::clicked, action, [action, b] {
                // A level of our own opens beside its entry.
                if (auto* sub = qvariant_cast<QObject*>(action->property("VXSubmenu")))
                    static_cast<QWidget*>(sub)->move(b->mapToGlobal(QPoint(b->width(), 0)));
                // For an entry with a sublevel, trigger() is what shows it, so the move above has
                // to come first.
                action->trigger();
            });
        grid_->addWidget(b, row_++, column_);
    }
    std::function<void()> OnHide;

protected:
    void hideEvent(QHideEvent* e) override {
        QFrame::hideEvent(e);
        if (OnHide) OnHide();
    }

private:
    QGridLayout* grid_;
    int row_ = 0, column_ = 0;
};

} // namespace

const char* const TVXSelection::UndoDescription = "Změna hodnoty políčka pro výběr z alternativ";

// Looks at this level only, because ShowLevel picks the kind of widget for each level separately.
bool TVXSelMenu::HasColumnBreaks() const {
    for (const TVXSelMenuEntry& e : Entries)
        if (e.ColumnBreak) return true;
    return false;
}

// Searches depth first through the sublevels. Ids are table row indexes and thus unique in the
// whole tree. An entry that opens a sublevel is not matched itself, and data stays untouched when
// nothing is found.
bool TVXSelMenu::FindData(uint32_t id, uint32_t& data) const {
    for (const TVXSelMenuEntry& e : Entries) {
        if (e.Submenu) {
            if (e.Submenu->FindData(id, data)) return true;
        } else if (e.Id == id) {
            data = e.Data;
            return true;
        }
    }
    return false;
}

TVXSelection::TVXSelection(QWidget* parent, TVXComponent* owner)
    : QLineEdit(parent), TVXWinControl(this, owner) {
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    // 20 pixels at 96 dpi, scaled and rounded: at 144 dpi (2880 + 48) / 96 gives 30.
    resize(120, (20 * logicalDpiY() + 48) / 96);
    setCursor(Qt::ArrowCursor);
    setReadOnly(true);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    NavMarks = NAV_CONTROL;
    UpdateMargin();
    // Also covers text set through QLineEdit directly, past SetText, so the width follows either
    // way.
    connect(this, &QLineEdit::textChanged, this, [this] {
        FitWidth();
        update();
    });
    VXEnsureFocusTracking();
}

// The tables are released only under AutoEraseData; otherwise they stay with whoever supplied
// them.
TVXSelection::~TVXSelection() {
    DestroyMenu();
    zahodMojeBitmapy();
    if (AutoEraseData) {
        EraseTable();
        EraseBookTable();
    }
}

int32_t TVXSelection::MenuColumnLength() {
    return ColumnLength();
}

void TVXSelection::SetMenuColumnLength(int32_t rows) {
    ColumnLength() = rows;
}

// Four fifths of the column length: 50 rows give 40. While the length is still -1 the integer
// division gives 0, which BuildLevel takes as no overflow.
int32_t TVXSelection::OverflowLength() {
    return ColumnLength() * 4 / 5;
}

// A table shared with a pattern control is only let go, not freed. An OnEraseData handler takes
// the place of delete[] and is called for a null table too, so it must accept one.
void TVXSelection::EraseTable() {
    if (tableShared_) {
        table_ = nullptr;
        tableShared_ = false;
        return;
    }
    if (OnEraseData)
        OnEraseData(this, table_);
    else
        delete[] table_;
    table_ = nullptr;
}

// There is no shared flag for code-book tables: without a handler the rows are freed with
// delete[], so under AutoEraseData they have to come from new[] and belong to this control alone.
void TVXSelection::EraseBookTable() {
    if (OnEraseSpecData)
        OnEraseSpecData(this, bookTable_);
    else
        delete[] bookTable_;
    bookTable_ = nullptr;
}

// Under AutoEraseData the old table is released first. The new one then counts as the control's
// own, so it must be a new[] array unless OnEraseData does the freeing.
void TVXSelection::SetParams(SelItem* table) {
    if (AutoEraseData) EraseTable();
    table_ = table;
    tableShared_ = false;
}

void TVXSelection::SetSpecParams(BookCodeItem* table) {
    if (AutoEraseData) EraseBookTable();
    bookTable_ = table;
}

// The handler may leave the table pointer null, so the callers here test it again afterwards.
void TVXSelection::UpdateParams() {
    if (OnSetParams) OnSetParams(this);
}

// Counts up to the row with a null Code, which has to end a code-book table. The count is the
// upper bound for a valid row number in value_.
uint32_t TVXSelection::BookRowCount() const {
    uint32_t n = 0;
    if (bookTable_)
        while (bookTable_[n].Code)
            ++n;
    return n;
}

// Steps over leading group markers, nested ones included, to the first real choice. SEL_END is no
// group marker and stops the loop, so a table without choices yields SEL_END, which SetFirst tests
// for.
uint32_t TVXSelection::GetFirstId() const {
    if (IntType == itBookCode) return 0;
    if (!table_) return 0xFFFFFFFF;
    const SelItem* row = table_;
    while (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END)
        ++row;
    return static_cast<uint32_t>(row->value);
}

void TVXSelection::SetFirst(bool check) {
    if (check) GetData();
    if (IntType != itBookCode) {
        if (!table_) return;
        // A value that the table knows is kept; otherwise the first choice goes through SetData
        // like a user's choice, with undo entries and change handlers.
        if (check && FindSelItem(static_cast<int32_t>(value_), table_)) return;
        uint32_t first = GetFirstId();
        // A table of group markers only has nothing to select.
        if (first == 0xFFFFFFFF || first == static_cast<uint32_t>(SEL_END)) return;
        SetData(&first, soNormalSet);
        return;
    }
    if (!bookTable_) return;
    if (check && BookRowCount() == 0) return;
    uint32_t row = 0;
    SetData(&row, soNormalSet);
}

void TVXSelection::GetText(TVXString& text) {
    if (!CreateText(&text, value_)) text = NotKnownText();
}

// False means that no row has the code. The text is filled even then, so a caller can show it
// without testing the result.
bool TVXSelection::CreateText(TVXString* text, uint32_t code) {
    text->Clear();
    if (IntType == itBookCode) {
        if (!bookTable_) UpdateParams();
        if (bookTable_ && code < BookRowCount()) {
            *text = bookTable_[code].Caption ? bookTable_[code].Caption : "";
            return true;
        }
    } else {
        if (!table_) UpdateParams();
        if (table_) {
            // An empty table counts as known although it shows the not-known text, so GetData and
            // SetData do not reset the stored item because of it.
            if (table_[0].value == SEL_END) {
                *text = NotKnownText();
                return true;
            }
            if (FindTextA(text, code, 0)) return true;
        }
    }
    *text = NotKnownText();
    return false;
}

// Searches one level from index on and calls itself at a group start. With EnableFullText the
// group names are put in front on the way back, so item C in group B inside group A reads "A - B -
// C".
bool TVXSelection::FindTextA(TVXString* text, uint32_t code, uint32_t index) {
    if (!table_) UpdateParams();
    if (!table_) return false;
    for (uint32_t i = index; table_[i].value != SEL_END && table_[i].value != SEL_GROUP_END; ++i) {
        const SelItem& row = table_[i];
        if (row.value == SEL_GROUP_BEGIN) {
            if (FindTextA(text, code, i + 1)) {
                if (EnableFullText) {
                    text->Insert(0, " - ");
                    const char* group = row.shortText ? row.shortText : row.caption;
                    text->Insert(0, group ? group : "");
                }
                return true;
            }
            // On to the end of this group, past the groups nested in it.
            int32_t depth = 0;
            // The end marker met at depth 0 closes the group just searched, and the ++i of the
            // outer loop then passes it.
            for (++i; table_[i].value != SEL_END; ++i) {
                if (table_[i].value == SEL_GROUP_BEGIN) {
                    ++depth;
                } else if (table_[i].value == SEL_GROUP_END) {
                    if (depth == 0) break;
                    --depth;
                }
            }
            // A group left open ends with the table; going on from here would step past SEL_END.
            if (table_[i].value == SEL_END) return false;
            continue;
        }
        if (static_cast<uint32_t>(row.value) == code) {
            const char* shown = row.shortText ? row.shortText : row.caption;
            *text = shown ? shown : "";
            return true;
        }
    }
    return false;
}

std::unique_ptr<TVXSelMenu> TVXSelection::MyCreateMenu(uint32_t& index) {
    if (IntType == itBookCode) {
        if (!bookTable_) UpdateParams();
        if (!bookTable_) return std::make_unique<TVXSelMenu>();
        // The code-book rows as a choice table, for the time of the build.
        const uint32_t n = BookRowCount();
        // The row number becomes the choice value, so MenuCommand hands SetData a row, as value_
        // needs it for a code book. BuildLevel copies the captions, so nothing in the menu points
        // into these rows later.
        std::vector<SelItem> rows(n + 1);
        for (uint32_t i = 0; i < n; ++i)
            rows[i] = {static_cast<int32_t>(i), bookTable_[i].Caption, nullptr, SEL_NO_IMAGE};
        rows[n] = {SEL_END, nullptr, nullptr, 0};
        return BuildLevel(rows.data(), index);
    }
    // AlwaysSetParams asks for the table anew at each menu; otherwise a loaded one is reused.
    if (!table_ || AlwaysSetParams) UpdateParams();
    if (!table_) return std::make_unique<TVXSelMenu>();
    return BuildLevel(table_, index);
}

// Builds one level from index on and leaves index at the marker that ended it. The recursive calls
// share index, so a row is used only once, and the caller steps over the end marker of a group.
std::unique_ptr<TVXSelMenu> TVXSelection::BuildLevel(const SelItem* table, uint32_t& index) {
    auto menu = std::make_unique<TVXSelMenu>();
    const int32_t overflowLength = OverflowLength();
    // Overflow is the alternative to column breaks: a non-zero MenuBreakCount below the overflow
    // length switches it off.
    const bool overflow = !(MenuBreakCount != 0 && MenuBreakCount < overflowLength) && overflowLength > 0;
    uint32_t n = 0;
    while (table[index].value != SEL_END && table[index].value != SEL_GROUP_END) {
        const SelItem& row = table[index];
        TVXSelMenuEntry entry;
        if (row.value == SEL_GROUP_BEGIN) {
            ++index;
            entry.Submenu = BuildLevel(table, index);
            // row still refers to the start of the group, although index has moved on to its end.
            entry.Caption = VXToQString(TVXString(row.caption ? row.caption : ""));
            entry.Id = SEL_MENU_SUBMENU_ID;
            menu->Entries.push_back(std::move(entry));
            ++n;
            // A group left open runs to the end of the table.
            if (table[index].value == SEL_END) break;
        } else if (overflow && (n + 1) % static_cast<uint32_t>(overflowLength) == 0) {
            // With an overflow length of 40, 39 entries stay on this level and the next row opens
            // the sublevel, which can overflow again. index is not advanced before the call, or
            // that row would be lost. The sublevel runs up to the end marker, so this level is
            // finished as well.
            entry.Submenu = BuildLevel(table, index);
            entry.Caption = VXToQString("Další..."_vx);
            entry.Id = SEL_MENU_SUBMENU_ID;
            menu->Entries.push_back(std::move(entry));
            return menu;
        } else {
            entry.Caption = VXToQString(TVXString(row.caption ? row.caption : ""));
            // The row index is the id and the value is the data, so two rows with the same value
            // can still be told apart.
            entry.Id = index;
            entry.Data = static_cast<uint32_t>(row.value);
            // Counted by table row, group markers included, and not by entries of this level: with
            // a MenuBreakCount of 10, choices in rows 10, 20 and so on start a column.
            entry.ColumnBreak =
                MenuBreakCount > 0 && index != 0 && index % static_cast<uint32_t>(MenuBreakCount) == 0;
            if (Images && row.image != SEL_NO_IMAGE) {
                const QPixmap image = Images->GetImage(row.image);
                if (!image.isNull()) {
                    // The entry keeps only a position in bitmaps_, so the list must not be cleared
                    // between building the tree and making the widgets in ShowLevel.
                    entry.Bitmap = static_cast<int32_t>(bitmaps_.size());
                    bitmaps_.push_back(image);
                }
            }
            menu->Entries.push_back(std::move(entry));
            ++n;
        }
        ++index;
    }
    return menu;
}

void TVXSelection::zahodMojeBitmapy() {
    bitmaps_.clear();
}

void TVXSelection::DestroyMenu() {
    if (menuWidget_) {
        QWidget* w = menuWidget_;
        menuWidget_ = nullptr;
        w->hide();
        // Deletion waits for the event loop, so a signal of the menu that is still being delivered
        // can finish. The sublevels are children of this widget and go with it.
        w->deleteLater();
    }
    menu_.reset();
}

// Null once the menu has closed, although the widget itself lives on until the next Launch or
// DestroyMenu.
QWidget* TVXSelection::MenuWidget() const {
    return menuShowing_ ? menuWidget_.data() : nullptr;
}

// Builds the widgets of one level and, by recursion, of its sublevels; the top level appears only
// in Launch. A level with column breaks becomes a TSelColumnPopup, another one a QMenu, and the
// two can be nested either way. Each level is a child of the one above it.
QWidget* TVXSelection::ShowLevel(const TVXSelMenu* level, QWidget* parent) {
    QPointer<TVXSelection> self(this);
    auto makeAction = [&](const TVXSelMenuEntry& e, QObject* owner) {
        auto* a = new QAction(e.Caption, owner);
        if (e.Bitmap >= 0) a->setIcon(QIcon(bitmaps_[static_cast<size_t>(e.Bitmap)]));
        // The lambda keeps the id and no reference to the entry, so a late trigger cannot reach
        // into a tree that is gone; MenuCommand looks the id up again.
        const uint32_t id = e.Id;
        QObject::connect(a, &QAction::triggered, this, [self, id] {
            if (!self) return;
            // Every level of the menu closes before the choice acts.
            if (self->menuWidget_) self->menuWidget_->hide();
            self->MenuCommand(id);
        });
        return a;
    };
    if (!level->HasColumnBreaks()) {
        auto* m = new QMenu(parent);
        for (const TVXSelMenuEntry& e : level->Entries) {
            if (e.Submenu) {
                QWidget* sub = ShowLevel(e.Submenu.get(), m);
                if (auto* sm = qobject_cast<QMenu*>(sub)) {
                    sm->setTitle(e.Caption);
                    m->addMenu(sm);
                } else {
                    QAction* a = m->addAction(e.Caption);
                    QPointer<QWidget> target(sub);
                    QObject::connect(a, &QAction::triggered, sub, [target] {
                        if (target) target->show();
                    });
                    a->setProperty("VXSubmenu", QVariant::fromValue<QObject*>(sub));
                }
            } else {
                m->addAction(makeAction(e, m));
            }
        }
        return m;
    }
    auto* popup = new TSelColumnPopup(parent);
    // Captions line up when any entry of the level has an image.
    QSize iconSize;
    // The last image of the level sets the size. With no image the size stays invalid and AddEntry
    // gives the buttons no icons.
    for (const TVXSelMenuEntry& e : level->Entries)
        if (e.Bitmap >= 0) iconSize = bitmaps_[static_cast<size_t>(e.Bitmap)].size();
    for (const TVXSelMenuEntry& e : level->Entries) {
        if (e.Submenu) {
            QWidget* sub = ShowLevel(e.Submenu.get(), popup);
            auto* a = new QAction(e.Caption, popup);
            if (auto* sm = qobject_cast<QMenu*>(sub)) {
                sm->setTitle(e.Caption);
                a->setMenu(sm);
            } else {
                QPointer<QWidget> target(sub);
                QObject::connect(a, &QAction::triggered, sub, [target] {
                    if (target) target->show();
                });
                // AddEntry reads this property to place the sublevel beside its button before it
                // is shown.
                a->setProperty("VXSubmenu", QVariant::fromValue<QObject*>(sub));
            }
            popup->AddEntry(a, e.ColumnBreak, iconSize);
        } else {
            popup->AddEntry(makeAction(e, popup), e.ColumnBreak, iconSize);
        }
    }
    return popup;
}

void TVXSelection::Launch() {
    // The old menu and its bitmaps go first, since the entries built next count their bitmap
    // positions from 0.
    DestroyMenu();
    zahodMojeBitmapy();
    uint32_t index = 0;
    menu_ = MyCreateMenu(index);
    QWidget* top = ShowLevel(menu_.get(), this);
    menuWidget_ = top;
    // Set before the popup appears: showing it can move the focus, and KillFocus and FocusGained
    // must already know that the menu is open.
    menuShowing_ = true;
    if (Globals) Globals->ChoiceListOpen = true;
    // aboutToHide is sent while the menu is still visible, and MenuClosed tests visibility, so the
    // call waits for the next turn of the event loop.
    if (auto* m = qobject_cast<QMenu*>(top))
        connect(m, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { MenuClosed(); }); });
    else
        static_cast<TSelColumnPopup*>(top)->OnHide = [this] {
            QTimer::singleShot(0, this, [this] { MenuClosed(); });
        };
    const QPoint at = mapToGlobal(QPoint(0, height()));
    if (auto* m = qobject_cast<QMenu*>(top))
        m->popup(at);
    else {
        top->move(at);
        top->show();
    }
}

void TVXSelection::MenuClosed() {
    // A submenu of our own popup may still be open.
    if (menuWidget_) {
        for (QWidget* w : menuWidget_->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible()) return;
        // A delayed call from an earlier menu finds the new one visible and ends here, so the open
        // state is kept.
        if (menuWidget_->isVisible()) return;
    }
    // menu_ is left in place, so a choice that arrives after the close can still be looked up.
    menuShowing_ = false;
    if (Globals) Globals->ChoiceListOpen = false;
    update();
}

// Choosing the current value again does nothing unless AlwaysChange is set. OnCanChange can
// refuse; OnChange runs while value_ is still the old one, and SetData comes last.
void TVXSelection::MenuCommand(uint32_t id) {
    uint32_t v = 0;
    if (!menu_ || !menu_->FindData(id, v)) return;
    if (!AlwaysChange && v == value_) return;
    bool canChange = true;
    if (OnCanChange) OnCanChange(this, v, canChange);
    if (!canChange) return;
    if (OnChange) OnChange(this, v);
    const bool written = SetData(&v, soNormalSet);
    // An unbound control gets false from SetData, and ControlMaster is then not told.
    if (written && ControlMaster) SendVXMessage(ControlMaster, WM_GRID_COMMAND, 7, 0);
}

// Signed items are sign-extended to 32 bits, so a stored int8 of -1 becomes 0xFFFFFFFF and equals
// a table value of -1 in FindTextA. A byte of 255 stays 255.
uint32_t TVXSelection::ReadItem(TVXDataObject* data, const char* path) const {
    switch (IntType) {
    case itByte:
        return data->GetByte(path);
    case itWord:
        return data->GetWord(path);
    case itDWord:
        return data->GetDword(path);
    case itInt8:
        return static_cast<uint32_t>(static_cast<int32_t>(data->GetInt8(path)));
    case itInt16:
        return static_cast<uint32_t>(static_cast<int32_t>(data->GetInt16(path)));
    case itInt32:
        return static_cast<uint32_t>(data->GetInt32(path));
    default:
        return 0xFFFFFFFF;
    }
}

// Uses the same extended form as ReadItem: -128 for itInt8 is 0xFFFFFF80, and the cast in SetData
// turns it back into -128.
uint32_t TVXSelection::NotGiven() const {
    switch (IntType) {
    case itByte:
        return 255;
    case itWord:
        return 65535;
    case itInt8:
        return static_cast<uint32_t>(-128);
    case itInt16:
        return static_cast<uint32_t>(-32768);
    case itInt32:
        return 0x80000000u;
    default:
        return 0xFFFFFFFF;
    }
}

void TVXSelection::GetData() {
    CreateUndo(uikChange, 0, UndoDescription);
    TVXDataObject* data = DataObject();
    // Without a reference or a data object, value_ and the text stay as they are.
    if (Reference.isEmpty() || !data) {
        update();
        return;
    }
    const TVXString path = VXFromQString(Reference);
    TVXString text = NotKnownText();
    if (IntType == itBookCode) {
        // This number lies beyond the rows of the table and remains when none of them has the
        // stored code.
        value_ = 0xFFFFFFFF;
        const TVXString code = data->GetBookCode(path.c_str());
        if (!bookTable_) UpdateParams();
        for (uint32_t i = 0; bookTable_ && bookTable_[i].Code; ++i)
            if (std::strcmp(bookTable_[i].Code, code.c_str()) == 0) {
                text = bookTable_[i].Caption ? bookTable_[i].Caption : "";
                value_ = i;
                break;
            }
    } else {
        value_ = ReadItem(data, path.c_str());
        // Without a table nothing is known to be unknown: the stored code stays.
        if (!CreateText(&text, value_) && ResetData4Unknown && table_) {
            // The stored item itself is overwritten with the NaN_ constant of its type, so under
            // ResetData4Unknown merely reading can change the data.
            const char* p = path.c_str();
            switch (IntType) {
            case itByte:
                data->SetByte(p, NaN_Byte);
                break;
            case itWord:
                data->SetWord(p, NaN_Word);
                break;
            case itDWord:
                data->SetDword(p, NaN_Dword);
                break;
            case itInt8:
                data->SetInt8(p, NaN_Int8);
                break;
            case itInt16:
                data->SetInt16(p, NaN_Int16);
                break;
            default:
                data->SetInt32(p, NaN_Int32);
                break;
            }
        }
    }
    SetText(VXToQString(text));
    update();
}

// A null value writes the current value_ again. A result of false means that nothing was bound to
// write to; value_ and the text have been set even then.
bool TVXSelection::SetData(void* value, eSetOperation operation) {
    // Both undo calls come before value_ changes, because SaveUndoState reads value_. Each way out
    // of the method closes the group, and a new return must do so too.
    CreateUndo(uikGroupStart, 0, UndoDescription);
    CreateUndo(operation == soUndoSet ? uikChange : uikSingle, 0, UndoDescription);
    uint32_t v = value ? *static_cast<uint32_t*>(value) : value_;
    value_ = v;
    TVXDataObject* data = DataObject();
    const bool bound = !Reference.isEmpty() && data;
    const TVXString path = VXFromQString(Reference);
    if (IntType == itBookCode) {
        if (!bookTable_) UpdateParams();
        if (!bookTable_) {
            SetText(VXToQString(NotKnownText()));
            CreateUndo(uikGroupEnd, 0, UndoDescription);
            return true;
        }
        // A row outside the table shows the not-known text and leaves the data object alone.
        if (v >= BookRowCount()) {
            SetText(VXToQString(NotKnownText()));
            CreateUndo(uikGroupEnd, 0, UndoDescription);
            return true;
        }
        SetText(VXToQString(TVXString(bookTable_[v].Caption ? bookTable_[v].Caption : "")));
        if (!bound) {
            // The group opened above is closed here too.
            CreateUndo(uikGroupEnd, 0, UndoDescription);
            return false;
        }
        // The code string is stored and not the row number, so the data does not depend on the
        // order of the rows.
        data->SetBookCode(path.c_str(), TVXString(bookTable_[v].Code));
    } else {
        TVXString text;
        if (!CreateText(&text, v)) {
            text = NotKnownText();
            // An unknown code is replaced before it is stored or reported: 7 missing from the
            // table of an itByte control becomes 255. Without a table the code cannot be judged
            // and is kept.
            if (ResetData4Unknown && table_) v = value_ = NotGiven();
        }
        SetText(VXToQString(text));
        update();
        if (!bound) {
            // The group opened above is closed here too.
            CreateUndo(uikGroupEnd, 0, UndoDescription);
            return false;
        }
        const char* p = path.c_str();
        switch (IntType) {
        case itByte:
            data->SetByte(p, static_cast<uint8_t>(v));
            break;
        case itWord:
            data->SetWord(p, static_cast<uint16_t>(v));
            break;
        case itDWord:
            data->SetDword(p, v);
            break;
        case itInt8:
            data->SetInt8(p, static_cast<int8_t>(v));
            break;
        case itInt16:
            data->SetInt16(p, static_cast<int16_t>(v));
            break;
        default:
            data->SetInt32(p, static_cast<int32_t>(v));
            break;
        }
    }
    // soUndoSet writes the data without calling the change handlers; the sheet below is told in
    // either case.
    if (operation != soUndoSet) {
        if (OnChangeData) OnChangeData(this, v, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    CreateUndo(uikGroupEnd, 0, UndoDescription);
    if (IVXSheet* sheet = VXSheetOf(this)) sheet->DataChanged();
    return true;
}

// Reports the current value to OnChangeData without changing it. With onLoad set, the handler in
// Globals is left out.
void TVXSelection::ChangeData(bool onLoad) {
    TVXDataObject* data = DataObject();
    if (!OnChangeData || Reference.isEmpty() || !data) return;
    // A code-book control reads nothing: its current row goes out (0xFFFFFFFF when none).
    const uint32_t v = IntType == itBookCode ? value_ : ReadItem(data, VXFromQString(Reference).c_str());
    OnChangeData(this, v, onLoad);
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

TVXUndoState* TVXSelection::SaveUndoState() {
    return new TSelState(value_);
}

void TVXSelection::ApplyUndoState(TVXUndoItem* entry) {
    auto* state = dynamic_cast<TSelState*>(entry->State);
    if (!state) return;
    uint32_t v = state->Value;
    // A uikSingle entry is set like a user's choice, with the change handlers; other kinds go in
    // as soUndoSet without them.
    SetData(&v, entry->Kind == uikSingle ? soNormalSet : soUndoSet);
    SetFocus();
}

void TVXSelection::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXWinControl::CopyFromPattern(pattern, n, flag);
    // The base part is copied from whatever pattern is given, the fields below only from another
    // selection.
    auto* p = dynamic_cast<TVXSelection*>(pattern);
    if (!p) return;
    IntType = p->IntType;
    AutoWidth = p->AutoWidth;
    AutoEraseData = p->AutoEraseData;
    EnableFullText = p->EnableFullText;
    AlwaysSetParams = p->AlwaysSetParams;
    value_ = p->value_;
    OnChangeData = p->OnChangeData;
    OnSetParams = p->OnSetParams;
    // The control's own table is released before the pattern's is taken over. tableShared_ then
    // keeps EraseTable from freeing the pattern's rows, which must live as long as this control
    // reads them.
    if (AutoEraseData && table_ != p->table_) EraseTable();
    table_ = p->table_;
    tableShared_ = table_ != nullptr;
}

void TVXSelection::CreateWnd() {
    TVXWinControl::CreateWnd();
    // Worked out once for all controls: a screen height of 1080 with rows of 18 gives 60 - 2 = 58,
    // hence an overflow length of 46. A negative length set through SetMenuColumnLength is
    // replaced here too.
    if (ColumnLength() < 0) {
        const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        const int32_t rowHeight = fm.boundingRect(QStringLiteral("W")).height() + 1;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int32_t screenHeight = screen ? screen->geometry().height() : 768;
        ColumnLength() = screenHeight / std::max(1, rowHeight) - 2;
    }
    if (isEnabled()) {
        FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
        // A transparent field takes the colour of the form, frame or panel directly above it;
        // under another parent Color stays unchanged.
        if (Transparent) {
            TVXComponent* parent = VXComponentOf(parentWidget());
            if (parent &&
                (parent->Tag == TAG_VX_FORM || parent->Tag == TAG_VX_FRAME || parent->Tag == TAG_VX_PANEL))
                Color = parent->GetColor();
        } else {
            Color = InactiveColorUse ? InactiveColor
                                     : (Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW));
        }
    } else {
        Color = Globals ? Globals->DisabledColor : GetSystemColor(COLOR_BTNFACE);
        FontColor = Globals ? Globals->DisabledTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    }
    ApplyPalette();
    UpdateMargin();
    NavMarks = NAV_CONTROL;
    Tag = TAG_VX_SELECTION;
}

void TVXSelection::Loaded() {
    TVXWinControl::Loaded();
    // The conditions keep a load from painting the inactive colour over the active, edited,
    // disabled or transparent look.
    if (!Transparent && InactiveColorUse && MStatus == stInactive && isEnabled()) {
        Color = InactiveColor;
        ApplyPalette();
    }
}

void TVXSelection::SetActive() {
    MStatus = stActive;
    // Runs after the current event, so the cursor ends up behind the text whatever that event
    // still does with it.
    QTimer::singleShot(0, this, [this] { setCursorPosition(static_cast<int>(text().length())); });
    Color = Globals ? Globals->ActiveColor : GetSystemColor(COLOR_HIGHLIGHT);
    FontColor = Globals ? Globals->ActiveTextColor : GetSystemColor(COLOR_HIGHLIGHTTEXT);
    ApplyPalette();
}

void TVXSelection::SetEdited() {
    // FocusGained tests for stInactive, so in this state it does not put the active colours over
    // the edited ones.
    MStatus = stEdited;
    Color = Globals ? Globals->EditColor : GetSystemColor(COLOR_WINDOW);
    FontColor = Globals ? Globals->EditTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    ApplyPalette();
}

void TVXSelection::SetInactive() {
    TVXWinControl::SetInactive();
    FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
    ApplyPalette();
}

// Focus that goes to the open menu, or to no widget at all, does not count as leaving the field.
// Without the first test the menu would be destroyed while it is opening.
bool TVXSelection::KillFocus(QWidget* receiving) {
    if (menuShowing_) return true;
    if (!receiving) return true;
    SetInactive();
    DestroyMenu();
    return true;
}

void TVXSelection::FocusGained(QWidget* previous) {
    // While the menu is open the field still has its active look, so a return of the focus has
    // nothing to set up.
    if (menuShowing_) return;
    TVXWinControl::FocusGained(previous);
    if (MStatus == stInactive) SetActive();
}

void TVXSelection::WMKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl) {
            QPointer<TVXSelection> self(this);
            // Enter acts as a left click at the field's corner and so opens the menu. The click is
            // delayed until the key event is finished, which still goes on to the base below.
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0),
                                      QPointF(self->mapToGlobal(QPoint(0, 0))), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    self->mousePressEvent(&press);
                }
            });
        }
        break;
    case Qt::Key_Escape:
        if (TVXForm* form = GetOwnerForm(this)) {
            form->Close();
            // Returns at once, so neither the key event nor the control is used after the form has
            // been closed.
            return;
        }
        break;
    case Qt::Key_Delete:
        // Only Ctrl+Delete without Shift or Alt reaches the base; other Delete combinations end
        // here.
        if (!(ctrl && !(mods & (Qt::ShiftModifier | Qt::AltModifier)))) return;
        break;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
}

void TVXSelection::mousePressEvent(QMouseEvent* e) {
    if (IsPattern()) {
        const QPoint pos = e->position().toPoint();
        // A pattern control opens no menu of its own and passes the click on, with y in the upper
        // 16 bits and x in the lower: x 30, y 5 becomes 327710.
        SendVXMessage(ControlMaster, WM_GRID_INC, static_cast<intptr_t>(e->buttons()),
                      static_cast<intptr_t>((pos.y() << 16) | (pos.x() & 0xFFFF)));
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(e);
        return;
    }
    if (!hasFocus()) SetFocus();
    // Tested again, because the focus may not have moved here; the menu opens only for a focused
    // field. OnExecute runs before Launch, so a table it sets is already used for this menu.
    if (hasFocus()) {
        if (OnExecute) OnExecute(this, 0);
        Launch();
    }
}

void TVXSelection::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (IsPattern()) {
        const QPoint pos = e->position().toPoint();
        SendVXMessage(ControlMaster, WM_GRID_INC, static_cast<intptr_t>(e->buttons()),
                      static_cast<intptr_t>((pos.y() << 16) | (pos.x() & 0xFFFF)));
    }
}

void TVXSelection::SetText(const QString& text) {
    // Setting the same text is avoided; FitWidth still runs, for cases where textChanged does not
    // fire.
    if (text != QLineEdit::text()) setText(text);
    FitWidth();
}

void TVXSelection::FitWidth() {
    if (!AutoWidth) return;
    // The field's height stands for the width of the arrow button: a text of 80 pixels in a field
    // 20 high gives 110.
    const int wanted = fontMetrics().horizontalAdvance(text()) + height() + 10;
    // Keeps OnResize from being called when the width is already right, as on the second call
    // after a text change.
    if (wanted == width()) return;
    resize(wanted, height());
    if (OnResize) OnResize(this);
}

// Keeps the text clear of the arrow: at height 24 with a frame of 2 the right margin is 21. It
// depends on the height, so resizeEvent works it out again.
void TVXSelection::UpdateMargin() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int clientHeight = height() - 2 * frame;
    setTextMargins(0, 0, clientHeight + 1, 0);
}

void TVXSelection::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    UpdateMargin();
}

void TVXSelection::paintEvent(QPaintEvent* e) {
    // The base paints before the QPainter below is opened, since a widget takes only one active
    // painter at a time.
    QLineEdit::paintEvent(e);
    // The combo arrow at the right end of the client area.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect client = rect().adjusted(frame, frame, -frame, -frame);
    const int ch = client.height();
    // Ends flush with the client area: for 100 by 20 pixels the button starts 78 from the left and
    // is 22 wide.
    const QRect arrow(client.left() + client.width() - ch - 2, client.top(), ch + 2, ch);
    QPainter p(this);
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = arrow;
    button.state |= QStyle::State_Raised;
    p.fillRect(arrow, palette().button());
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
    QStyleOption a;
    a.initFrom(this);
    a.rect = arrow.adjusted(3, 3, -3, -3);
    a.palette.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, &p, this);
}

bool TVXSelection::event(QEvent* e) {
    // Done before ControlEvent, which may consume the event and return early.
    if (e->type() == QEvent::FontChange) FitWidth();
    if (ControlEvent(e)) return true;
    return QLineEdit::event(e);
}

void TVXSelection::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            FontColor = Globals ? Globals->InactiveTextColor : GetSystemColor(COLOR_WINDOWTEXT);
            Color = Globals ? Globals->InactiveColor : GetSystemColor(COLOR_WINDOW);
        } else {
            Color = Globals ? Globals->DisabledColor : GetSystemColor(COLOR_BTNFACE);
            FontColor = Globals ? Globals->DisabledTextColor : GetSystemColor(COLOR_WINDOWTEXT);
        }
        ApplyPalette();
    }
    QLineEdit::changeEvent(e);
}
