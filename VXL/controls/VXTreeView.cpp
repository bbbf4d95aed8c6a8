/*
 * Wraps an inner tree widget in a control and fills it from a flat table of rows, in which begin
 * and end rows mark nested groups. FillByParams rebuilds the nodes through the recursive Fill and
 * sorts them if a sort type is set. Each node carries a 32-bit number under NodeDataRole, which
 * GetItemParam and SetItemParam read and write. The inner tree hands its keys to TreeKey first,
 * which may turn arrows into focus moves, and its left double clicks to OnNodeDblClick.
 */
#include "VXTreeView.h"

#include "VXBasic.h"
#include "VXFocusWalk.h"
#include "VXString.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

TVXTreeView_Internal::TVXTreeView_Internal(TVXTreeView* treeView)
    : QTreeWidget(treeView), treeView_(treeView) {
    setObjectName(QStringLiteral("TVXTreeView_Internal"));
    setProperty("VXNavMarks", NAV_CONTROL);
    setColumnCount(1);
    header()->hide();
}

void TVXTreeView_Internal::keyPressEvent(QKeyEvent* e) {
    if (treeView_->TreeKey(e)) {
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void TVXTreeView_Internal::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(e);
        return;
    }
    // The tree's own handling (expansion, editing, activation) never sees a left double click.
    e->accept();
    if (!treeView_->OnNodeDblClick) return;
    // A double click on empty space finds no node and calls nothing.
    if (QTreeWidgetItem* node = itemAt(e->position().toPoint())) treeView_->OnNodeDblClick(treeView_, node);
}

TVXTreeView::TVXTreeView(QWidget* parent, TVXComponent* owner)
    : QWidget(parent), TVXWinControl(this, owner), tree_(new TVXTreeView_Internal(this)) {
    Tag = TAG_VX_TREEVIEW;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    // The focus given to the tree view goes to the inner tree, which the focus walk targets.
    setFocusProxy(tree_);
    resize(121, 161);
}

TVXTreeView::~TVXTreeView() = default;

bool TVXTreeView::event(QEvent* e) {
    if (ControlEvent(e)) return true;
    return QWidget::event(e);
}

// Adds rows under parent until a group end or the table's end, and returns the row it stopped at.
// For the rows A, begin G, B, group end, C, end, the inner call adds B under G and returns the
// group end; the outer loop steps over it and adds C beside G. ended is shared by all levels, so
// the table's end stops every one of them.
const SelItem* TVXTreeView::Fill(const SelItem* row, QTreeWidgetItem* parent, bool& ended) {
    for (;;) {
        if (row->value == SEL_END) {
            ended = true;
            return row;
        }
        if (row->value == SEL_GROUP_END) return row;
        auto* node = new QTreeWidgetItem(parent);
        node->setText(0, VXToQString(TVXString(row->caption ? row->caption : "")));
        if (row->value == SEL_GROUP_BEGIN) {
            // A group's data value is what its short-text field holds, taken as a number.
            const auto data = static_cast<int32_t>(reinterpret_cast<intptr_t>(row->shortText));
            node->setData(0, TVXTreeView_Internal::NodeDataRole, data);
            row = Fill(row + 1, node, ended);
            // A group that the table's end closes: nothing past the end row is read.
            if (ended) return row;
            ++row;
            continue;
        }
        node->setData(0, TVXTreeView_Internal::NodeDataRole, row->value);
        ++row;
    }
}

void TVXTreeView::FillByParams() {
    tree_->setUpdatesEnabled(false);
    // Deletes all nodes, so node pointers kept from before are no longer valid.
    tree_->clear();
    if (params_) {
        bool ended = false;
        // The returned row is not needed. A group end without a begin stops the fill at this
        // level, and the rows after it are not added.
        Fill(params_, tree_->invisibleRootItem(), ended);
    }
    if (sortType_ != stNone) AlphaSort();
    tree_->setUpdatesEnabled(true);
}

int32_t TVXTreeView::GetItemParam(QTreeWidgetItem* item) const {
    // 0 is the answer for a null item too, so it does not tell a missing node from one whose
    // number is 0.
    return item ? item->data(0, TVXTreeView_Internal::NodeDataRole).toInt() : 0;
}

bool TVXTreeView::SetItemParam(QTreeWidgetItem* item, int32_t value) {
    // Refuses a null item and one that is not in this tree.
    if (!item || item->treeWidget() != tree_) return false;
    item->setData(0, TVXTreeView_Internal::NodeDataRole, value);
    return true;
}

void TVXTreeView::SetSortType(TSortType value) {
    if (value == sortType_) return;
    sortType_ = value;
    // Going back to stNone leaves the nodes in their present order; the table's order returns with
    // the next FillByParams.
    if (value != stNone) AlphaSort();
}

void TVXTreeView::SetDragMode(TDragMode value) {
    dragMode_ = value;
    tree_->setDragEnabled(value == dmAutomatic);
    tree_->setDragDropMode(value == dmAutomatic ? QAbstractItemView::DragOnly
                                                : QAbstractItemView::NoDragDrop);
}

namespace {

void SortLevel(QTreeWidgetItem* parent) {
    // Detaches the children without deleting them, so the pointers stay good while they are
    // reordered.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::vector<std::pair<TVXString, QTreeWidgetItem*>> keyed;
    keyed.reserve(static_cast<size_t>(children.size()));
    for (QTreeWidgetItem* c : children)
        keyed.emplace_back(VXFromQString(c->text(0)), c);
    // Each caption is converted once, before sorting. The stable sort keeps nodes with equal
    // captions in their previous order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return str_cmp(a.first.c_str(), b.first.c_str()) < 0;
    });
    children.clear();
    for (auto& k : keyed)
        children.append(k.second);
    parent->addChildren(children);
    for (QTreeWidgetItem* c : children)
        SortLevel(c);
}

// Walks below collapsed nodes as well, so an expanded group inside a closed one is remembered.
void CollectExpanded(QTreeWidgetItem* item, QSet<QTreeWidgetItem*>& expanded) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* c = item->child(i);
        if (c->isExpanded()) expanded.insert(c);
        CollectExpanded(c, expanded);
    }
}

} // namespace

void TVXTreeView::AlphaSort() {
    // Taking the nodes out forgets their expansion and the current node; both are put back.
    QSet<QTreeWidgetItem*> expanded;
    CollectExpanded(tree_->invisibleRootItem(), expanded);
    QTreeWidgetItem* current = tree_->currentItem();
    // Expansion is kept by the view, not by the node, so it can be restored only after the nodes
    // are back in the tree.
    SortLevel(tree_->invisibleRootItem());
    for (QTreeWidgetItem* item : expanded)
        item->setExpanded(true);
    if (current) tree_->setCurrentItem(current);
}

bool TVXTreeView::TreeKey(QKeyEvent* e) {
    QWidget* neighbour = nullptr;
    bool (*walk)(QWidget*, QWidget*, eSkipOrder) = nullptr;
    switch (e->key()) {
    case Qt::Key_Left:
        neighbour = aaLeft, walk = MoveFocusLeft;
        break;
    case Qt::Key_Right:
        neighbour = aaRight, walk = MoveFocusRight;
        break;
    case Qt::Key_Up:
        neighbour = aaUp, walk = MoveFocusUp;
        break;
    case Qt::Key_Down:
        neighbour = aaDown, walk = MoveFocusDown;
        break;
    default:
        return false;
    }
    // Arrow keys may carry the keypad modifier, which would make both comparisons below fail.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier) {
        // The tree never sees Alt+arrow.
        if (neighbour && CanTakeFocus(neighbour)) FocusControl(neighbour);
        return true;
    }
    // A plain arrow is first offered to the focus walk; if that returns false, the tree handles
    // the key itself. Arrows with Shift or Ctrl go straight to the tree.
    if (mods == Qt::NoModifier && FocusWithoutAlt) return walk(this, neighbour, SkipOrder);
    return false;
}
