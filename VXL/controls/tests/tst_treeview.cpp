// The tree view: trees built from choice tables (groups, nesting, sorting, damaged tables), node
// data, the arrow keys with and without Alt, and the double click that opens instead of expanding.

#include "ControlTestKit.h"
#include "VXBasic.h"
#include "VXTreeView.h"

#include <QImage>

using namespace kit;

namespace {

// A leaf of the table. The value becomes the node's data, which GetItemParam reads back: Row(1,
// "A") gives 1.
constexpr SelItem Row(int32_t value, const char* caption) {
    return SelItem{value, caption, nullptr, SEL_NO_IMAGE};
}
// A group carries its number in the pointer field that follows the caption, cast from an integer.
// It is a number in disguise and must not be followed as an address: Group("G", 7) has to come
// back from GetItemParam as 7. The cast is also why this helper is not constexpr like its
// neighbours.
SelItem Group(const char* caption, intptr_t data = 0) {
    return SelItem{SEL_GROUP_BEGIN, caption, reinterpret_cast<const char*>(data), SEL_NO_IMAGE};
}
constexpr SelItem GroupEnd() {
    return SelItem{SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE};
}
constexpr SelItem End() {
    return SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
}

// "A,G(G1,G2),B": captions with the children in brackets.
QString Dump(QTreeWidgetItem* parent) {
    QStringList parts;
    // A node without children prints as its bare caption, so an empty group looks like a leaf
    // here; a case that must tell the two apart needs another check.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* c = parent->child(i);
        parts << (c->childCount() ? c->text(0) + "(" + Dump(c) + ")" : c->text(0));
    }
    return parts.join(',');
}

// A tree with an edit to its left and one far below-left that only manual targets reach:
//   Vlevo (10, 10)   tree (100, 10, 121 x 161)
//   Dole (10, 250)
class TreeViewTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The record is handed over before the form is constructed, and Loaded comes last, once
        // the controls exist and have their places. Keep this order when adding controls.
        SetNextFormData(record.get(), nullptr);
        form = std::make_unique<TTestForm>();
        left = new TTestEdit(form.get(), "A1");
        left->setGeometry(10, 10, 80, 20);
        far = new TTestEdit(form.get(), "B1");
        far->setGeometry(10, 250, 80, 20);
        tree = new TVXTreeView(form.get());
        tree->setObjectName("Strom");
        tree->move(100, 10);
        form->Loaded();
    }
    void TearDown() override {
        // The form was given a raw pointer to the record, so it is destroyed before the base class
        // tears down. The raw control pointers below are not to be used after this line.
        form.reset();
        ControlTest::TearDown();
    }
    // The invisible root holds the top-level nodes as its children, so one recursive walk covers
    // the whole tree.
    QString Built() const { return Dump(tree->Tree()->invisibleRootItem()); }
    QTreeWidgetItem* Top(int i) const { return tree->Tree()->topLevelItem(i); }

    std::unique_ptr<TTestForm> form;
    TTestEdit* left = nullptr;
    TTestEdit* far = nullptr;
    TVXTreeView* tree = nullptr;
    // A member rather than a local, so that it outlives the tree, which is given only its address.
    // The rows after the first End are bait: an "X" in the dump would mean that the build had read
    // past the end.
    const SelItem table[9] = {Row(1, "A"), Group("G", 7), Row(11, "G1"), Row(12, "G2"), GroupEnd(),
                              Row(2, "B"), End(),         Row(99, "X"),  End()};
};

} // namespace

TEST_F(TreeViewTest, BuildsNestedGroupsFromTables) {
    EXPECT_EQ(tree->size(), QSize(121, 161));
    EXPECT_EQ(tree->Tag, TAG_VX_TREEVIEW);
    EXPECT_EQ(VXNavMarks(tree->Tree()), NAV_CONTROL);

    tree->SetParams(table);
    EXPECT_EQ(Built(), ""); // nothing is built before FillByParams
    tree->FillByParams();
    EXPECT_EQ(Built(), "A,G(G1,G2),B");
    tree->FillByParams();
    EXPECT_EQ(Built(), "A,G(G1,G2),B"); // the first build was cleared
    EXPECT_EQ(tree->GetItemParam(Top(0)), 1);
    EXPECT_EQ(tree->GetItemParam(Top(1)), 7); // a group's short-text field
    // For a leaf the data is the row's value, while for the group above it came from the pointer
    // field. Both are read through the same call.
    EXPECT_EQ(tree->GetItemParam(Top(1)->child(0)), 11);

    struct Case {
        const char* name;
        std::vector<SelItem> rows;
        TSortType sort;
        const char* built;
    };
    const Case cases[] = {
        {"nested groups",
         {Row(1, "A"), Group("G"), Group("H"), Row(3, "H1"), GroupEnd(), Row(4, "G1"), GroupEnd(), End()},
         stNone,
         "A,G(H(H1),G1)"},
        {"an empty group", {Group("G"), GroupEnd(), Row(1, "A"), End()}, stNone, "G,A"},
        {"a group end with no group ends the build",
         {Row(1, "A"), GroupEnd(), Row(2, "B"), End()},
         stNone,
         "A"},
        // Nothing past the end row is read, though the group was never closed.
        {"the end closes an open group",
         {Row(1, "A"), Group("G"), Row(2, "G1"), End(), Row(3, "X"), End()},
         stNone,
         "A,G(G1)"},
        {"an empty table", {End()}, stNone, ""},
        {"a caption-less row", {Row(5, nullptr), End()}, stNone, ""},
        // Czech order: č after c, ch after h, and every level sorted.
        {"sorted by caption",
         {Row(1, "Dům"), Row(2, "Čáp"), Group("Chata"), Row(3, "Zeď"), Row(4, "Bod"), GroupEnd(),
          Row(5, "Cesta"), Row(6, "Hora"), End()},
         stText,
         "Cesta,Čáp,Dům,Hora,Chata(Bod,Zeď)"},
        {"kept in table order",
         {Row(1, "Dům"), Row(2, "Čáp"), Row(3, "Alej"), End()},
         stNone,
         "Dům,Čáp,Alej"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The captions of the tables are the system's cp1250 texts.
        std::vector<TVXString> texts;
        // The rows are copied because the case is const and the caption pointers are about to be
        // replaced.
        std::vector<SelItem> rows = c.rows;
        // The reserve is needed for correctness, not speed. Each row keeps a c_str() pointer into
        // this vector, and a reallocation while it grows could leave the earlier pointers
        // dangling.
        texts.reserve(rows.size());
        // A null caption stays null, since the group ends, the end rows and the caption-less case
        // depend on it.
        for (SelItem& r : rows)
            if (r.caption) r.caption = texts.emplace_back(Utf8ToVX(r.caption)).c_str();
        // One tree serves all the cases, so the sort type is set every time; otherwise stText
        // would leak into the case that expects table order.
        tree->SetSortType(c.sort);
        tree->SetParams(rows.data());
        tree->FillByParams();
        EXPECT_EQ(Built(), QString::fromUtf8(c.built));
        // The rows and their texts die at the end of this round, so the tree must let go of the
        // table first.
        tree->SetParams(nullptr);
    }
    // With no table the fill still clears: the last case left three nodes, and none may remain.
    tree->FillByParams();
    EXPECT_EQ(Built(), "");
}

TEST_F(TreeViewTest, SortingLaterKeepsExpansionAndTheCurrentNode) {
    const SelItem rows[] = {Row(1, "B"), Group("G"),  Row(2, "Y"), Row(3, "X"),
                            GroupEnd(),  Row(4, "A"), End()};
    tree->SetParams(rows);
    tree->FillByParams();
    // The node is kept by pointer because sorting moves it from place 1 to place 2. The checks
    // below therefore also need the sort to rearrange the existing nodes instead of building new
    // ones.
    QTreeWidgetItem* group = Top(1);
    group->setExpanded(true);
    // The current node is "Y", the first child now and the second after sorting. The current mark
    // has to follow the node and not the position.
    tree->Tree()->setCurrentItem(group->child(0));
    tree->SetSortType(stText);
    EXPECT_EQ(Built(), "A,B,G(X,Y)");
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(tree->Tree()->currentItem()->text(0), "Y");
}

TEST_F(TreeViewTest, NodeDataIsSetOnlyOnNodesOfTheTree) {
    tree->SetParams(table);
    tree->FillByParams();
    // The node "B" came with 2 from the table. The new value is negative to show that the sign
    // survives.
    EXPECT_TRUE(tree->SetItemParam(Top(2), -42));
    EXPECT_EQ(tree->GetItemParam(Top(2)), -42);
    // This item belongs to no tree, so the write must be refused, and the untouched role below
    // proves that nothing was stored before the refusal.
    QTreeWidgetItem stray;
    EXPECT_FALSE(tree->SetItemParam(&stray, 5));
    EXPECT_EQ(stray.data(0, TVXTreeView_Internal::NodeDataRole), QVariant());
    EXPECT_FALSE(tree->SetItemParam(nullptr, 5));
    // Reading a null node gives 0, which is also the default data of a group, so 0 alone does not
    // tell whether there was a node.
    EXPECT_EQ(tree->GetItemParam(nullptr), 0);
}

TEST_F(TreeViewTest, ArrowsWalkTheFocusOrMoveInTheTree) {
    tree->SetParams(table);
    tree->FillByParams();
    Activate(form.get());
    QWidget* hidden = new TTestEdit(form.get(), "C1");
    hidden->setGeometry(300, 300, 50, 20);
    hidden->hide();

    struct Case {
        const char* name;
        bool withoutAlt;
        int start; // the current top-level node before and after the key
        int key;
        Qt::KeyboardModifiers mods;
        QWidget* manualLeft;
        QWidget* manualDown;
        eSkipOrder skip;
        QWidget* focused; // null: the inner tree
        int current;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, alt = Qt::AltModifier;
    // The top level is A (0), G (1), B (2). G stays collapsed, so its children take no part: Down
    // from 0 gives 1, and End gives 2.
    const Case cases[] = {
        // "Dole" lies below the tree, but only the tree moves.
        {"the tree takes plain arrows", false, 0, Qt::Key_Down, none, nullptr, nullptr, soAlwaysAuto, nullptr,
         1},
        {"left walks to the edit beside", true, 0, Qt::Key_Left, none, nullptr, nullptr, soAlwaysAuto, left,
         0},
        {"no neighbour above: the tree moves", true, 1, Qt::Key_Up, none, nullptr, nullptr, soAlwaysAuto,
         nullptr, 0},
        {"the walk refused: the tree moves", true, 1, Qt::Key_Up, none, nullptr, nullptr, soSendMessage,
         nullptr, 0},
        {"the manual target first", true, 0, Qt::Key_Left, none, far, nullptr, soFirstManual, far, 0},
        {"alt jumps to the manual target", false, 0, Qt::Key_Left, alt, far, nullptr, soAlwaysAuto, far, 0},
        {"alt without a target does nothing", true, 1, Qt::Key_Up, alt, nullptr, nullptr, soAlwaysAuto,
         nullptr, 1},
        {"alt to a hidden target does nothing", false, 0, Qt::Key_Down, alt, nullptr, hidden, soAlwaysAuto,
         nullptr, 0},
        {"alt with another key goes to the tree", false, 0, Qt::Key_End, alt, nullptr, nullptr, soAlwaysAuto,
         nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are all written in each round, because the same tree goes through every case
        // and would otherwise keep the targets of the one before.
        tree->FocusWithoutAlt = c.withoutAlt;
        tree->aaLeft = c.manualLeft;
        tree->aaDown = c.manualDown;
        tree->SkipOrder = c.skip;
        tree->Tree()->setCurrentItem(Top(c.start));
        // An earlier case may have left the focus in another edit. Focusing the outer control must
        // land in the inner tree, and the assertion stops the test if it does not, as the key
        // would then go elsewhere.
        tree->SetFocus();
        ASSERT_EQ(Focused(), tree->Tree());
        Press(c.key, c.mods);
        EXPECT_EQ(Focused(), c.focused ? c.focused : tree->Tree());
        EXPECT_EQ(tree->Tree()->currentItem(), Top(c.current));
    }
    // A neighbour that is destroyed is forgotten.
    tree->aaLeft = far;
    // A widget deleted by hand leaves its parent by itself, so the form will not delete it again.
    // The navigation field has to become null on its own; a stale address would be used by the
    // next arrow key.
    delete far;
    far = nullptr;
    EXPECT_EQ(tree->aaLeft, nullptr);
}

TEST_F(TreeViewTest, DoubleClickOpensTheNodeWithoutExpandingIt) {
    tree->SetParams(table);
    tree->FillByParams();
    Activate(form.get());
    QTreeWidget* inner = tree->Tree();
    QTreeWidgetItem* group = Top(1);
    std::vector<QTreeWidgetItem*> opened;
    int dblClicked = 0;
    QObject::connect(inner, &QTreeWidget::itemDoubleClicked, [&] { ++dblClicked; });
    // Item views receive the mouse on their viewport, and visualItemRect gives viewport
    // coordinates, so the point needs no conversion.
    auto doubleClick = [&](const QPoint& at) {
        QTest::mouseDClick(inner->viewport(), Qt::LeftButton, {}, at);
    };

    // Without a handler the double click does nothing either.
    doubleClick(inner->visualItemRect(group).center());
    EXPECT_FALSE(group->isExpanded());

    // The handler must be given the outer control as its sender, not the inner Qt tree.
    tree->OnNodeDblClick = [&](TVXTreeView* sender, QTreeWidgetItem* node) {
        EXPECT_EQ(sender, tree);
        opened.push_back(node);
    };
    doubleClick(inner->visualItemRect(group).center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], group);
    EXPECT_FALSE(group->isExpanded());
    // Now the opposite state: a double click on an expanded group must not collapse it either.
    group->setExpanded(true);
    doubleClick(inner->visualItemRect(group).center());
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(opened.size(), 2u);
    // Below the last node.
    doubleClick(QPoint(20, inner->viewport()->height() - 5));
    // No node lies under that point, so the handler is not called and the count stays at 2.
    EXPECT_EQ(opened.size(), 2u);
    // The inner tree's own signal stays silent through all four double clicks, so code that wants
    // them has to use OnNodeDblClick.
    EXPECT_EQ(dblClicked, 0);
}

TEST_F(TreeViewTest, GrabShowsTheNestedNodes) {
    tree->SetParams(table);
    tree->FillByParams();
    Top(1)->setExpanded(true);
    // The current node is G2, whose row is not measured below, so its highlight cannot be mistaken
    // for caption pixels.
    tree->Tree()->setCurrentItem(Top(1)->child(1));
    form->show();
    const QImage image = tree->grab().toImage();
    image.save(QString::fromStdString(testutils::SandboxDir()) + "/treeview.png");
    // Each of the five visible rows carries dark caption pixels; the children are indented.
    QTreeWidget* inner = tree->Tree();
    // The item rectangles are relative to the viewport but the image covers the whole control, so
    // they are shifted by the viewport's offset. Image pixels and widget coordinates are taken as
    // one to one.
    const QPoint origin = inner->viewport()->mapTo(tree, QPoint(0, 0));
    auto darkLeftmost = [&](QTreeWidgetItem* item) {
        const QRect r = inner->visualItemRect(item).translated(origin);
        // Scanning column by column makes the first dark pixel found the leftmost one. A row
        // without any gives -1.
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100) return x;
        return -1;
    };
    const int a = darkLeftmost(Top(0));
    EXPECT_GE(a, 0);
    EXPECT_GE(darkLeftmost(Top(2)), 0);
    // A child's caption must start more than 5 pixels right of A's. An empty row would fail here
    // too, as -1 is never greater.
    EXPECT_GT(darkLeftmost(Top(1)->child(0)), a + 5);
}
