#pragma once
// TVXTreeView: the library's tree. A control holding a tree widget that fills it; the tree is built
// from a choice table whose groups become parent nodes, plain arrows can walk the focus to the
// neighbouring controls before they move in the tree, Alt+arrow jumps to the explicit neighbour,
// and a double click on a node raises an event of its own instead of expanding the node.

#include "VXWinControl.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>

struct SelItem;
class TVXTreeView;

enum TSortType : uint8_t { stNone, stData, stText, stBoth };
enum TDragMode : uint8_t { dmManual, dmAutomatic };

// The inner tree. It takes the focus for its tree view (navigation mark 3) and holds a 32-bit data
// value per node in the item role NodeDataRole.
class TVXTreeView_Internal : public QTreeWidget {
public:
    static constexpr int NodeDataRole = Qt::UserRole;

    explicit TVXTreeView_Internal(TVXTreeView* treeView);

    TVXTreeView* TreeView() const { return treeView_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TVXTreeView* treeView_;
};

class TVXTreeView : public QWidget, public TVXWinControl {
public:
    using TNodeEvent = std::function<void(TVXTreeView* sender, QTreeWidgetItem* node)>;

    explicit TVXTreeView(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXTreeView() override;

    // The inner tree: its own properties and signals (items, indentation, expansion, selection
    // changes) are reached through it.
    TVXTreeView_Internal* Tree() const { return tree_; }

    // The table stays the caller's; nothing is built until FillByParams.
    void SetParams(const SelItem* table) { params_ = table; }
    const SelItem* Params() const { return params_; }
    // Rebuilds the whole tree from the table; sorted by caption unless SortType is stNone.
    void FillByParams();

    // The node's data value; 0 for a null node.
    int32_t GetItemParam(QTreeWidgetItem* item) const;
    // False for a null node or one of another tree.
    bool SetItemParam(QTreeWidgetItem* item, int32_t value);

    // Any other order than stNone sorts the present nodes by caption at once.
    void SetSortType(TSortType value);
    TSortType SortType() const { return sortType_; }
    void SetDragMode(TDragMode value);
    TDragMode DragMode() const { return dragMode_; }
    // Every level by caption, in the system's Czech order.
    void AlphaSort();

    // Plain arrows walk the focus (aaLeft ... with SkipOrder) before they move in the tree.
    bool FocusWithoutAlt = false;
    TNodeEvent OnNodeDblClick;

protected:
    bool event(QEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QWidget::keyPressEvent(e); }

private:
    friend class TVXTreeView_Internal;
    const SelItem* Fill(const SelItem* row, QTreeWidgetItem* parent, bool& ended);
    // True when the key was taken by the focus walk.
    bool TreeKey(QKeyEvent* e);

    TVXTreeView_Internal* tree_;
    const SelItem* params_ = nullptr;
    TSortType sortType_ = stNone;
    TDragMode dragMode_ = dmManual;
};
