/*
 * Tabbed pages whose bar paints itself and hands its mouse, key and wheel input to the page
 * control. Clicks and arrow keys meet in ChangePage, which asks CanChange, records the old page
 * for undo, switches and then notifies. An undo message enters through event and ends in MakeUndo,
 * which switches directly and so skips that path. The current index of QTabWidget is the one state
 * they share, so an undo record has to be taken before it changes.
 */
#include "VXPageControl.h"

#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXUndoStack.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

class TPageState : public TVXUndoState {
public:
    explicit TPageState(int16_t index) : Index(index) {}
    int16_t Index;
};

// Pages may be plain widgets without Tag and NavMarks members, so both values are kept as dynamic
// properties. Marking a page again just overwrites them.
void Mark(QWidget* w, int32_t tag, uint32_t marks) {
    w->setProperty("VXTag", tag);
    w->setProperty("VXNavMarks", marks);
}

} // namespace

const char* const TVXPageControl::UndoDescription = "Změna aktivní záložky";

// ---------------------------------------------------------------------------------------------
// TVXTabBar

TVXTabBar::TVXTabBar(TVXPageControl* pages) : QTabBar(pages), pages_(pages) {}

void TVXTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) pages_->DrawTab(p, i, tabRect(i), i == currentIndex());
}

// The left button never reaches QTabBar, whose own handler would switch the tab without asking
// OnChanging or recording undo. A press beside the tabs gives -1 and only takes the focus.
void TVXTabBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QTabBar::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int i = tabAt(e->position().toPoint());
    if (i >= 0) pages_->ChangePage(i);
}

void TVXTabBar::keyPressEvent(QKeyEvent* e) {
    if (!pages_->HandleKey(e)) QTabBar::keyPressEvent(e);
}

// QTabBar would switch tabs on the wheel; here it goes to the content of the active page instead.
void TVXTabBar::wheelEvent(QWheelEvent* e) {
    pages_->HandleWheel(e);
}

// ---------------------------------------------------------------------------------------------
// TVXPageControl

TVXPageControl::TVXPageControl(QWidget* parent, TVXComponent* owner)
    : QTabWidget(parent), TVXComponent(this, owner) {
    bar_ = new TVXTabBar(this);
    // QTabWidget needs its own bar in place before the first page is added.
    setTabBar(bar_);
    Tag = TAG_VX_PAGECONTROL;
    NavMarks = NAV_CONTROL;
    connect(this, &QTabWidget::currentChanged, this, [this] { bar_->update(); });
}

int TVXPageControl::AddPage(QWidget* page, const QString& caption) {
    Mark(page, TAG_VX_TABSHEET, NAV_CONTAINER);
    return addTab(page, caption);
}

// Covers pages that were added by addTab instead of AddPage. It can run any number of times, and
// event calls it when the widget is polished.
void TVXPageControl::MarkPages() {
    Tag = TAG_VX_PAGECONTROL;
    NavMarks = NAV_CONTROL;
    for (int i = 0; i < count(); ++i)
        Mark(widget(i), TAG_VX_TABSHEET, NAV_CONTAINER);
}

void TVXPageControl::SetFocusedTabFont(const QFont& font) {
    aFocusedTabFont = font;
    update();
}

// Counts visible tabs only: with pages 0, 1 and 2 and page 1 hidden, tabIndex 1 gives page 2. A
// negative index or one past the last visible tab gives -1.
int TVXPageControl::GetAbsoluteIndex(int tabIndex) const {
    int visible = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        if (visible == tabIndex) return i;
        ++visible;
    }
    return -1;
}

// Marks the pages again, as some may have been added since polishing, before HandleKey looks for
// the neighbour below.
bool TVXPageControl::OnVK_DOWN() {
    MarkPages();
    return false;
}

void TVXPageControl::DrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active) {
    QColor background, text;
    if (Globals) {
        const bool focused = bar_->hasFocus() || hasFocus();
        background = VXColor(active ? (focused ? Globals->TabSelFocusedColor : Globals->TabSelColor)
                                    : Globals->TabColor);
        text = VXColor(active ? Globals->TabSelTextColor : Globals->TabTextColor);
    } else {
        background = VXColor(active ? 0x00A0A0 : 0xA0A0A0);
        text = palette().color(QPalette::WindowText);
    }
    painter.fillRect(rect, background);
    // The tab bar paints its tabs by position; the page is the one shown there.
    int visibleIndex = 0;
    for (int i = 0; i < tabIndex; ++i)
        if (isTabVisible(i)) ++visibleIndex;
    const int page = GetAbsoluteIndex(visibleIndex);
    if (page < 0) return;
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, tabText(page));
}

// More than a query: once the change is allowed, it records the undo step. Call it only directly
// before switching, while currentIndex still names the old page. Without an OnChanging handler the
// change is allowed.
bool TVXPageControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (allow) CreateUndo(uikSingle);
    return allow;
}

// Returns true only if the page really changed. The range check also lets callers pass
// currentIndex() - 1 or + 1 unchecked: Left on page 0 asks for -1 and is refused before OnChanging
// runs or an undo step is recorded.
bool TVXPageControl::ChangePage(int index) {
    if (index < 0 || index >= count() || index == currentIndex() || !isTabEnabled(index)) return false;
    if (!CanChange()) return false;
    setCurrentIndex(index);
    if (OnChange) OnChange(this);
    return true;
}

void TVXPageControl::CreateUndo(uint8_t kind) {
    if (!Globals || !Globals->UndoStack) return;
    TVXUndoStack* stack = Globals->UndoStack;
    // A handler replaces the standard record entirely, so adding an item to the stack is then its
    // task.
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    TVXUndoItem item;
    item.Window = this;
    item.Source = 10;
    item.Kind = kind;
    item.State = new TPageState(static_cast<int16_t>(currentIndex()));
    item.Form = GetOwnerForm(Owner());
    item.Description = UndoDescription;
    stack->AddItem(&item);
}

void TVXPageControl::MakeUndo(TVXUndoItem* entry, bool remove) {
    if (!Globals || !Globals->UndoStack || !entry) return;
    TVXUndoStack* stack = Globals->UndoStack;
    // The handler takes over the whole step, including the removal of the entry.
    if (OnMakeUndo) {
        OnMakeUndo(this, entry, stack);
        return;
    }
    auto* state = dynamic_cast<TPageState*>(entry->State);
    // Records the page being left, so that this step can itself be reversed. It must come before
    // setCurrentIndex.
    CreateUndo(uikSingle);
    // Reading the 16 bits as unsigned restores indexes above 32767: 40000 is stored as -25536 and
    // comes back as 40000. A stored -1 becomes 65535, which the range check below rejects unless
    // there are that many pages. The index is copied out before the entry is removed.
    const int index = state ? static_cast<uint16_t>(state->Index) : -1;
    // An index outside the pages (-1 for none) keeps the page shown: a tab widget always shows one.
    if (index >= 0 && index < count()) setCurrentIndex(index);
    if (remove) stack->RemoveItem(entry);
}

// True means the key is used up; on false the tab bar passes it to QTabBar.
bool TVXPageControl::HandleKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Alt with Left or Right moves between pages only. At the first or last page the key is still
    // used up, and the focus does not go to aaLeft or aaRight.
    if (mods & Qt::AltModifier) {
        if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
            const int i = currentIndex();
            if (i >= 0) {
                if (e->key() == Qt::Key_Left && i > 0) ChangePage(i - 1);
                if (e->key() == Qt::Key_Right && i < count() - 1) ChangePage(i + 1);
            }
            return true;
        }
        return false;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl) {
            // Plain Enter acts as Tab and moves the focus on. The event is posted, so it is
            // handled after this key press, and the queue deletes it.
            QCoreApplication::postEvent(bar_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return true;
        }
        // Ctrl+Enter closes the form, as Escape does.
        [[fallthrough]];
    case Qt::Key_Escape:
        if (TVXForm* form = GetOwnerForm(this)) {
            form->Close();
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (currentIndex() == 0 && aaLeft) {
            aaLeft->setFocus(Qt::OtherFocusReason);
            return true;
        }
        ChangePage(currentIndex() - 1);
        return true;
    case Qt::Key_Right:
        if (currentIndex() == count() - 1 && aaRight) {
            aaRight->setFocus(Qt::OtherFocusReason);
            return true;
        }
        ChangePage(currentIndex() + 1);
        return true;
    case Qt::Key_Up:
        if (aaUp) {
            aaUp->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (QWidget* n = FindNeighbourControl(this, fdUp)) n->setFocus(Qt::OtherFocusReason);
        return false;
    case Qt::Key_Down:
        OnVK_DOWN();
        if (QWidget* n = FindNeighbourControl(this, fdDown)) n->setFocus(Qt::OtherFocusReason);
        return false;
    default:
        break;
    }
    if (e->text().isEmpty() || !e->text()[0].isPrint() || ctrl) return false;
    // A typed character goes to the rich-text control of the active page.
    QWidget* page = currentWidget();
    if (!page) return false;
    QWidget* target = nullptr;
    for (QObject* o : page->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        // Looks one level into a frame as well as at the page's direct children. The first match
        // in child order wins; the inner break leaves only the frame's loop, and the check on
        // target ends the outer one.
        if (VXTag(w) == TAG_VX_FRAME)
            for (QObject* inner : w->children())
                if (auto* iw = qobject_cast<QWidget*>(inner); iw && VXTag(iw) == TAG_VX_RICHTEXT) {
                    target = iw;
                    break;
                }
        if (!target && VXTag(w) == TAG_VX_RICHTEXT) target = w;
        if (target) break;
    }
    if (!target) return false;
    target->setFocus(Qt::OtherFocusReason);
    // The focus is moved first and the character posted after it, so the key that was typed on the
    // tab is not lost.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, e->key(), e->modifiers(), e->text()));
    return true;
}

void TVXPageControl::HandleWheel(QWheelEvent* e) {
    QWidget* page = currentWidget();
    if (!page) return;
    QList<QWidget*> kids;
    for (QObject* o : page->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids.append(w);
    // The wheel is forwarded only if a scroll box is the page's single child widget; otherwise it
    // has no effect.
    if (kids.size() != 1 || VXTag(kids[0]) != TAG_VX_SCROLLBOX) return;
    // A scroll area takes its wheel in its viewport.
    QWidget* box = kids[0];
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) box = area->viewport();
    // The position has to be converted to the receiver's coordinates, so the event is rebuilt.
    // sendEvent delivers it at once, which lets the copy live on the stack.
    QWheelEvent copy(box->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                     e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted());
    QCoreApplication::sendEvent(box, &copy);
}

bool TVXPageControl::event(QEvent* e) {
    if (e->type() == QEvent::Polish) MarkPages();
    if (e->type() == VXMessageType(WM_MAKEUNDO)) {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            // WParam carries the undo entry, and a nonzero LParam asks for its removal afterwards.
            MakeUndo(reinterpret_cast<TVXUndoItem*>(m->WParam), m->LParam != 0);
            m->Handled = true;
            return true;
        }
    }
    if (e->type() == QEvent::Wheel) {
        HandleWheel(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QTabWidget::event(e);
}
