// The data grid over a small list of parcels in a small form: binding, cell paths, the editor on
// the current cell, commits, the new-line row, insert and delete, disabled and hidden cells,
// scrolling, the focus passing into and out of grids, page moves and the painted cells.

#include "ControlTestKit.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXExpEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXImageList.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <climits>

using namespace kit;

namespace {

// Has a member for each kind of column the tests need. The table and class are statics, so the
// pointer stays valid for the records and for EstateClass, which names this class as the item type
// of its lists.
TVXDataClass* ParcelClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},      {"Plocha", dtDouble, 0, 0, 0, 1, nullptr},
        {"Obyt", dtBool, 0, 0, 0, 1, nullptr},         {"Typ", dtString, 0, 0, 0, 1, nullptr},
        {"Vzorec", dtExpression, 0, 0, 0, 1, nullptr}, {"Hlavni", dtBool, 0, 0, 0, 1, nullptr},
        {"Ikona", dtByte, 0, 0, 0, 1, nullptr},        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_GRID_PARCEL", 0, rows);
    return &dc;
}

// Two lists of the same parcel class feed two grids, the two plain strings belong to the edits
// above and below, and the arrays of four elements each serve the vector grid.
TVXDataClass* EstateClass() {
    static DataItem rows[] = {
        {"Parcely", dtList, ParcelClass(), 0, 0, 1, nullptr},
        {"Stavby", dtList, ParcelClass(), 0, 0, 1, nullptr},
        {"Horni", dtString, 0, 0, 0, 1, nullptr},
        {"Dolni", dtString, 0, 0, 0, 1, nullptr},
        {"OP", dtArray, dtString, 4, 0, 1, nullptr},
        {"OZ", dtArray, dtBool, 4, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_GRID_ESTATE", 0, rows);
    return &dc;
}

class DataGridTest : public ControlTest {
protected:
    // The form is bound to the estate first, then come the pattern controls and the grid that
    // names them. Loaded is left to Load, so a test can still change types, handlers and sizes.
    // The records are told apart by name, by areas of 100, 101 and 102, and by "Obyt", which is
    // true only for the second.
    void SetUp() override {
        ControlTest::SetUp();
        estate = std::make_unique<TVXDataClassObject>(EstateClass());
        const char* names[] = {"Zahrada", "Dvůr", "Pole"};
        for (int i = 0; i < 3; ++i) {
            auto* p = new TVXDataClassObject(ParcelClass());
            p->SetString("Nazev", Utf8ToVX(names[i]));
            p->SetDouble("Plocha", 100 + i);
            p->SetBool("Obyt", i == 1);
            List()->Insert(p);
        }
        form = std::make_unique<TTestForm>();
        form->resize(420, 320);
        form->SetDataObject(estate.get(), nullptr);
        above = new TTestEdit(form.get(), "Horni");
        above->setGeometry(10, 5, 100, 20);
        Pattern(new TVXStringEdit(form.get()), "PNazev", "Nazev", 110);
        auto* area = Pattern(new TVXDoubleEdit(form.get()), "PPlocha", "Plocha", 70);
        area->SetAlignment(almRight);
        auto* check = Pattern(new TVXCheckBox(form.get()), "PObyt", "Obyt", 60);
        check->setText("Obyt.");
        grid = MakeGrid("Grid1", "Parcely", 30);
        below = new TTestEdit(form.get(), "Dolni");
        below->setGeometry(10, 200, 100, 20);
    }
    // The form's controls and grids refer to records inside the estate, so the form is destroyed
    // first.
    void TearDown() override {
        form.reset();
        estate.reset();
        ControlTest::TearDown();
    }
    // Makes a hidden control that serves as the model for a column's editors. The grid finds it by
    // object name, and its Reference gives the member shown in the column. cfGridPattern keeps the
    // control itself from being filled or committed.
    template <class T> T* Pattern(T* c, const char* name, const char* ref, int width) {
        c->setObjectName(name);
        c->Reference = ref;
        c->ControlFunction = cfGridPattern;
        c->setGeometry(0, 0, width, 20);
        c->hide();
        return c;
    }
    TVXGrid* MakeGrid(const char* name, const char* ref, int top) {
        auto* g = new TVXGrid(form.get());
        g->setObjectName(name);
        g->setGeometry(10, top, 330, 100);
        g->Reference = ref;
        // With this type the grid shows one row after the last record, for entering a new one.
        // Tests that need the records alone switch to rtSeq before Load.
        g->ReferenceType = rtSeqEditor;
        g->SetColCount(4);
        const int widths[] = {110, 70, 60, 40};
        for (int c = 0; c < 4; ++c)
            g->SetColWidth(c, widths[c]);
        // One entry per column: the name of a pattern control, or an asterisk followed by the
        // fixed text of a static column. The widths above put the columns at 0, 110, 180 and 240,
        // which the tests on painted pixels rely on.
        g->ColControls = {"PNazev", "PPlocha", "PObyt", "*m2"};
        return g;
    }
    // Also loads grids that a test has added to the form. The window is activated last, because
    // key presses and focus checks need an active window.
    void Load() {
        // The grid has no meta-object of its own: look it up by its class.
        for (QAbstractScrollArea* a : form->findChildren<QAbstractScrollArea*>())
            if (auto* g = dynamic_cast<TVXGrid*>(a)) g->Loaded();
        Activate(form.get());
    }
    TVXList* List(const char* name = "Parcely") { return estate->GetList(name); }
    TVXDataObject* Rec(int i, const char* list = "Parcely") {
        return static_cast<TVXDataObject*>(List(list)->GetItem(static_cast<uint16_t>(i)));
    }
    // Reads the record and not the cell, so it shows what has been committed.
    QString Name(int i) { return VXToQString(Rec(i)->GetString("Nazev")); }
    // The focus enters the grid from the edit above.
    void Enter() {
        above->SetFocus();
        Press(Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    // Null when there is no editor and also when the current one is not a line edit, such as a
    // check box.
    QLineEdit* EditorLine() { return qobject_cast<QLineEdit*>(grid->CurrentEditor()); }
    void Cmd(int code, intptr_t lParam = 0) {
        SendVXMessage(grid, WM_GRID_COMMAND, code, lParam);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TVXDataClassObject> estate;
    std::unique_ptr<TTestForm> form;
    TTestEdit* above = nullptr;
    TTestEdit* below = nullptr;
    TVXGrid* grid = nullptr;
};

TEST_F(DataGridTest, FillsRecordsAndNewLineRow) {
    Load();
    ASSERT_EQ(grid->RowCount(), 4);
    // Rows are 20 pixels high and the frame adds 4. The height of 100 set in MakeGrid gives way to
    // 84 for three records and the new-line row.
    EXPECT_EQ(grid->height(), 4 * 20 + 4);
    EXPECT_EQ(grid->Cell(0, 1), QString::fromUtf8("Dvůr"));
    EXPECT_EQ(grid->Cell(2, 0), "0");
    EXPECT_EQ(grid->Cell(2, 1), "1");
    EXPECT_FALSE(grid->Cell(1, 2).isEmpty());
    // The new-line row holds empty texts and an unchecked box; static cells are not filled.
    EXPECT_EQ(grid->Cell(0, 3), "");
    EXPECT_EQ(grid->Cell(1, 3), "");
    EXPECT_EQ(grid->Cell(2, 3), "0");
    EXPECT_EQ(grid->Cell(3, 0), "");
    // Loading leaves static cells empty; their text arrives when the cell is filled on its own.
    grid->FillCell(3, 0);
    EXPECT_EQ(grid->Cell(3, 0), "m2");
    EXPECT_EQ(grid->Tag, TAG_VX_GRID);
    // A static cell gets no editor, and none stays over another cell.
    Activate(form.get());
    ASSERT_TRUE(grid->NewSelection(0, 1));
    // The selection is refused, yet the current cell does move to column 3, and the editor of the
    // cell left is gone. The return value tells whether an editor was opened, not whether the cell
    // changed.
    EXPECT_FALSE(grid->NewSelection(3, 1));
    EXPECT_EQ(grid->CurrentEditor(), nullptr);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->NavMarks, NAV_CONTROL);
}

TEST_F(DataGridTest, EmptyListShowsOnlyTheNewLineRow) {
    List()->Clear(true);
    Load();
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->height(), 20 + 4);
}

TEST_F(DataGridTest, CellPaths) {
    Load();
    // For the sequence types a path is the reference, "#" with the row, then the member. For
    // vectors it is reference and member joined without a dot, then the row: "Pre" and "Obyt" in
    // row 1 give "PreObyt.#1". An empty base falls back to the Reference of the column's pattern,
    // and a static column has no path at all.
    struct Case {
        eGridType type;
        const char* reference;
        int col, row;
        const char* base;
        const char* path;
    } cases[] = {
        {rtSeqEditor, "Stav1", 0, 3, "Jmeno", "Stav1.#3.Jmeno"},
        {rtSeq, "Parcely", 0, 2, "", "Parcely.#2.Nazev"},
        {rtVector, "", 0, 2, "OP", "OP.#2"},
        {rtVector, "Pre", 2, 1, "", "PreObyt.#1"},
        {rtSeq, "Parcely", 3, 0, "", ""}, // static column
    };
    for (const Case& c : cases) {
        grid->ReferenceType = c.type;
        grid->Reference = c.reference;
        // The string goes in as the base name and comes back as the full path.
        QString path = c.base;
        grid->ComposeCellReference(path, c.col, c.row);
        EXPECT_EQ(path, c.path) << c.reference << " " << c.base;
    }
}

TEST_F(DataGridTest, TooFewColumnEntriesAreRefused) {
    // Two entries for the four columns set in MakeGrid. Loaded refuses this with an exception that
    // names the grid, so the faulty one can be found on a form with several.
    grid->ColControls = {"PNazev", "PPlocha"};
    try {
        grid->Loaded();
        FAIL() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_TRUE(VXToQString(e.Message()).contains("Grid1"));
    }
}

TEST_F(DataGridTest, EditorCommitsAndReportsOnlyChanges) {
    std::vector<std::pair<int, int>> changed;
    grid->OnDataChanged = [&](TVXGrid*, int32_t c, int32_t r) { changed.emplace_back(c, r); };
    Load();
    Enter();
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(Focused(), grid->CurrentEditor());
    EXPECT_EQ(grid->CurrentEditor()->geometry().topLeft(), grid->CellRect(0, 0).topLeft());
    // The editor is bound through the composed path, so it reads and writes the member of record 0
    // directly.
    EXPECT_EQ(TVXWinControl::Of(grid->CurrentEditor())->Reference, "Parcely.#0.Nazev");
    EditorLine()->setText("Sad");
    // Moving to another cell commits the one being left. The report therefore carries (0, 0),
    // although the current row is already 1 afterwards.
    Press(Qt::Key_Down);
    EXPECT_EQ(Name(0), "Sad");
    EXPECT_EQ(grid->Cell(0, 0), "Sad");
    EXPECT_EQ(grid->Row(), 1);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_pair(0, 0));
    // Unchanged text: no report.
    Press(Qt::Key_Up);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(grid->Row(), 0);
    // Right moves to the number column; a box click commits the Bool.
    Press(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    Press(Qt::Key_Right);
    auto* box = qobject_cast<QCheckBox*>(grid->CurrentEditor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Obyt.");
    // A check box commits on the click itself, without the cell being left.
    box->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Rec(0)->GetBool("Obyt"));
    EXPECT_EQ(grid->Cell(2, 0), "1");
    // At most the current and the retired editor exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int editors = 0;
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TVXWinControl::Of(w)) ++editors;
    EXPECT_LE(editors, 2);
}

TEST_F(DataGridTest, TypingInNewLineRowAppendsRecord) {
    int inserted = 0;
    // The handler gets the new record before it is shown and can preset members; the area of 7 is
    // still there at the end. The first record argument is null because nothing follows the place
    // where the line is added.
    grid->OnInsertLine = [&](TVXGrid*, TVXDataObject* atPos, TVXDataObject*& rec) {
        ++inserted;
        EXPECT_EQ(atPos, nullptr);
        rec->SetDouble("Plocha", 7);
    };
    Load();
    Enter();
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Down);
    ASSERT_EQ(grid->Row(), 3);
    // In the new-line row the editor has no record behind it yet, so it still has the function of
    // a pattern and commits nothing.
    EXPECT_EQ(TVXWinControl::Of(grid->CurrentEditor())->ControlFunction, cfGridPattern);
    // The first character creates the record. The editor is then replaced by one bound to it that
    // already holds the "L", and a fresh new-line row appears below, which makes five rows.
    Type("L");
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(List()->Count(), 4u);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->height(), 5 * 20 + 4);
    EXPECT_EQ(grid->Row(), 3);
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(TVXWinControl::Of(grid->CurrentEditor())->ControlFunction, cfGridControl);
    EXPECT_EQ(EditorLine()->text(), "L");
    // Typing goes on in the replaced editor with nothing lost or doubled: "L" and "es" are
    // committed as "Les" when Up leaves the cell.
    Type("es");
    Press(Qt::Key_Up);
    EXPECT_EQ(Name(3), "Les");
    EXPECT_DOUBLE_EQ(Rec(3)->GetDouble("Plocha"), 7);
    EXPECT_EQ(grid->Cell(0, 4), "");
}

TEST_F(DataGridTest, InsertCopiesAndCtrlDeleteDeletes) {
    std::vector<int> deleted;
    grid->OnDeleteLine = [&](TVXGrid*, TVXDataObject*, int32_t row) { deleted.push_back(row); };
    Load();
    Enter();
    Press(Qt::Key_Down);
    // Insert puts a copy of the current record beside it. Rows 1 and 2 show the same name but hold
    // two separate records, and the current cell stays in row 1.
    Press(Qt::Key_Insert);
    ASSERT_EQ(List()->Count(), 4u);
    EXPECT_EQ(Name(1), QString::fromUtf8("Dvůr"));
    EXPECT_EQ(Name(2), QString::fromUtf8("Dvůr"));
    EXPECT_NE(Rec(1), Rec(2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(EditorLine()->text(), QString::fromUtf8("Dvůr"));

    // Deletes record 1. The remaining "Dvůr" moves up into its place, so the editor shows the same
    // text while the count and the height drop back.
    Press(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(List()->Count(), 3u);
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->height(), 4 * 20 + 4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(EditorLine()->text(), QString::fromUtf8("Dvůr"));

    // The new-line row is never deleted.
    EXPECT_FALSE(grid->DeleteLine(3));
    EXPECT_EQ(List()->Count(), 3u);

    // OnCanDelete refuses, OnCtrlDelete takes over.
    grid->OnCanDelete = [](TVXGrid*, TVXDataObject*, int32_t, bool& can) { can = false; };
    EXPECT_FALSE(grid->DeleteLine(0));
    int ctrl = 0;
    grid->OnCtrlDelete = [&](TVXGrid*, int32_t, int32_t) { ++ctrl; };
    // The refusal is lifted first, so the count of 3 below is due to OnCtrlDelete alone: when set,
    // it is called instead of the deletion.
    grid->OnCanDelete = nullptr;
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ctrl, 1);
    EXPECT_EQ(List()->Count(), 3u);
}

TEST_F(DataGridTest, PlainSequenceDeletesOnlyWhenAllowedAndKeepsAValidCell) {
    grid->ReferenceType = rtSeq;
    Load();
    // A plain sequence has no new-line row, so three records make three rows.
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_FALSE(grid->DeleteLine(2)); // CanDelete starts false
    grid->OnCanDelete = [](TVXGrid*, TVXDataObject*, int32_t, bool& can) { can = true; };
    Enter();
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_EQ(grid->Row(), 2);
    // Down from the last row hands the focus to the edit below; the cell stays inside the rows.
    EXPECT_TRUE(grid->DeleteLine(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Focused(), below);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->CurrentEditor(), nullptr);
    // After the first call the second record has become row 0, so the same index empties the list.
    EXPECT_TRUE(grid->DeleteLine(0));
    EXPECT_TRUE(grid->DeleteLine(0));
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(List()->Count(), 0u);
    // A plain sequence puts the record for the last position before the last record.
    auto* a = new TVXDataClassObject(ParcelClass());
    auto* b = new TVXDataClassObject(ParcelClass());
    EXPECT_TRUE(grid->InsertLine(a, 0));
    // A position beyond the end is brought back to the last one. With only "a" in the list, "b"
    // goes in front of it and gets index 0.
    EXPECT_TRUE(grid->InsertLine(b, INT_MAX));
    EXPECT_EQ(List()->IndexOf(b), 0);
    // The rows of a vector are elements of a fixed array, so lines can be neither inserted nor
    // deleted.
    grid->ReferenceType = rtVector;
    EXPECT_FALSE(grid->InsertLine(0));
    EXPECT_FALSE(grid->DeleteLine(0));
}

TEST_F(DataGridTest, DisabledAndHiddenCellsAreSkipped) {
    // Row 1 of the name column disabled, cell (1, 0) hidden, the static column disabled.
    grid->OnEnableCell = [](TVXGrid*, int32_t c, int32_t r, uint8_t& state) {
        if ((c == 0 && r == 1) || c == 3) state = 1;
        if (c == 1 && r == 0) state = 2;
    };
    Load();
    Enter();
    EXPECT_EQ(grid->Col(), 0);
    // Row 1 of this column is disabled, so Down goes from row 0 straight to row 2, and Up takes
    // the same jump back.
    Press(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    Press(Qt::Key_Up);
    Press(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2); // over the hidden cell
    // Mind the sense of the result: it is true for the hidden cell (1, 0) and false for the
    // ordinary cell (1, 1).
    EXPECT_TRUE(grid->AllowedCell(1, 0));
    EXPECT_FALSE(grid->AllowedCell(1, 1));
    // A click on the disabled cell does nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 1).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 0);
    // A click on an editable cell selects it and lands in its editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 2).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(Focused(), grid->CurrentEditor());
    // Tab runs through the row to the next one; at the very end it stays.
    grid->NewSelection(2, 2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 3);
    grid->NewSelection(2, 3);
    Press(Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(DataGridTest, ScrollingHidesTheEditorAndAKeyBringsItBack) {
    // Two rows of 20 and the frame of 4. AutoHeight has to be off, or loading would fit the height
    // to the records and leave nothing to scroll.
    grid->resize(330, 44); // two rows in view
    grid->AutoHeight = false;
    grid->ReferenceType = rtSeq;
    Load();
    grid->resize(330, 44);
    Enter();
    ASSERT_NE(grid->CurrentEditor(), nullptr);
    // Moves row 0 out of view. The editor is kept but hidden, and the grid itself takes the focus
    // so that it still receives the keys.
    grid->verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->CurrentEditor()->isHidden());
    EXPECT_TRUE(grid->hasFocus());
    // The key does three things: it scrolls the current cell back into view, shows its editor
    // again and passes the character on to it.
    Press(Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_TRUE(grid->CurrentEditor()->isVisible());
    EXPECT_EQ(Focused(), grid->CurrentEditor());
    EXPECT_TRUE(EditorLine()->text().endsWith("a"));
}

TEST_F(DataGridTest, FocusRunsOutOfAndIntoGrids) {
    // A second grid below the first, over another list, and the edit below it.
    for (int i = 0; i < 2; ++i)
        List("Stavby")->Insert(new TVXDataClassObject(ParcelClass()));
    TVXGrid* second = MakeGrid("Grid2", "Stavby", 130);
    // The second grid takes up the space where this edit stood, so it is moved clear to remain the
    // next control below.
    below->move(10, 260);
    second->OnEnableCell = [](TVXGrid*, int32_t c, int32_t, uint8_t& s) { s = c == 0 ? 1 : 0; };
    Load();
    Enter();
    Press(Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Down);
    ASSERT_EQ(grid->Row(), 3);
    // From the last row Down leaves the grid. Its editor closes, and the neighbour picks a cell of
    // its own.
    Press(Qt::Key_Down);
    QCoreApplication::processEvents();
    // The lower grid takes the column of the grid left.
    EXPECT_EQ(grid->CurrentEditor(), nullptr);
    ASSERT_NE(second->CurrentEditor(), nullptr);
    EXPECT_EQ(second->Col(), 1);
    EXPECT_EQ(second->Row(), 0);
    EXPECT_EQ(Focused(), second->CurrentEditor());
    // Up from its first row back into the upper grid's last row.
    Press(Qt::Key_Up);
    QCoreApplication::processEvents();
    ASSERT_NE(grid->CurrentEditor(), nullptr);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    // A grid whose cells are all disabled hands the focus on to aaDown.
    second->OnEnableCell = [](TVXGrid*, int32_t, int32_t, uint8_t& s) { s = 1; };
    // With no cell to enter, the grid cannot keep the focus and passes it to its manual target.
    // SelectCellAtPosY returns false for the same reason.
    second->aaDown = below;
    second->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Focused(), below);
    EXPECT_FALSE(second->SelectCellAtPosY(140, nullptr));
}

TEST_F(DataGridTest, SelectCellAtPosYPicksTheNearestRow) {
    Load();
    // The heights are in the form's coordinates, where the grid starts at 30. 95 lies 65 pixels
    // down, in row 3. 49 is 19 pixels down, still within row 0 but nearer to the upper edge of row
    // 1, which is picked. Heights above or below the grid give the first or last row.
    struct Case {
        int y, row;
    } cases[] = {{30, 0}, {39, 0}, {49, 1}, {52, 1}, {95, 3}, {500, 3}, {0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(grid->SelectCellAtPosY(c.y, nullptr));
        EXPECT_EQ(grid->Row(), c.row) << c.y;
        EXPECT_EQ(grid->Col(), 0);
    }
    EXPECT_NE(grid->CurrentEditor(), nullptr);
}

TEST_F(DataGridTest, PageDownInsideAScrollBox) {
    // A tall grid in a scroll box of 150 pixels: a page is 110 pixels, five and a half rows.
    for (int i = 0; i < 17; ++i)
        List()->Insert(new TVXDataClassObject(ParcelClass()));
    auto* box = new TVXScrollBox(form.get(), form.get());
    box->setGeometry(0, 30, 400, 150);
    // Changing a widget's parent hides it, so it has to be shown again before the focus can enter
    // it.
    grid->setParent(box->widget());
    grid->move(0, 0);
    grid->show();
    Load();
    ASSERT_EQ(grid->RowCount(), 21);
    grid->NewSelection(0, 0);
    // The probe goes 110 pixels from the current cell's centre.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(Focused(), grid->CurrentEditor());
    Press(Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 12);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
}

TEST_F(DataGridTest, CellsArePaintedInTheirLook) {
    grid->OnEnableCell = [](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        if (c == 0 && r == 1) s = 2;
        if (c == 0 && r == 2) s = 1;
    };
    // These colours keep red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    Globals->InactiveColor = 0x00FF00; // active edit field: green
    Globals->DisabledColor = 0x0000FF; // disabled field: red
    Globals->CheckCellColor = 0xFF0000;
    Load();
    // SetCell changes only the text in the grid, which gives the pixel checks known contents
    // without touching the records.
    grid->SetCell(3, 0, "m2");
    grid->SetCell(1, 0, "1 234,50");
    // The viewport is grabbed without the frame, so column 0 covers x from 0 to 109 and row 1
    // starts at y = 20. The point (55, 30) is thus the middle of cell (0, 1).
    const QImage img = grid->viewport()->grab().toImage();
    const QColor face = VXColor(GetSystemColor(COLOR_BTNFACE));
    EXPECT_EQ(img.pixelColor(55, 10), QColor(0, 255, 0));   // edit field inside its edge
    EXPECT_EQ(img.pixelColor(55, 30), face);                // hidden cell
    EXPECT_EQ(img.pixelColor(55, 50), QColor(255, 0, 0));   // disabled cell
    EXPECT_EQ(img.pixelColor(0, 5), QColor(128, 128, 128)); // sunken edge, two pixels
    EXPECT_EQ(img.pixelColor(1, 5), QColor(64, 64, 64));
    EXPECT_EQ(img.pixelColor(180 + 50, 18), QColor(0, 0, 255)); // check cell background
    // Right alignment: the number's last ink lies near the field's right edge.
    int rightmost = -1;
    for (int x = 112; x < 178; ++x)
        for (int y = 4; y < 16; ++y)
            if (img.pixelColor(x, y).lightness() < 100) rightmost = x;
    EXPECT_GT(rightmost, 165);
    // A static cell shows its text.
    bool ink = false;
    for (int x = 241; x < 280; ++x)
        for (int y = 2; y < 18; ++y)
            if (img.pixelColor(x, y).lightness() < 100) ink = true;
    EXPECT_TRUE(ink);
    // OnDrawCell replaces the painting.
    grid->OnDrawCell = [](TVXGrid*, QPainter& p, int32_t, int32_t, const QRect& r, bool) {
        p.fillRect(r, Qt::yellow);
    };
    EXPECT_EQ(grid->viewport()->grab().toImage().pixelColor(55, 30), QColor(Qt::yellow));
}

TEST_F(DataGridTest, GrabWithEveryLook) {
    grid->OnEnableCell = [](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        if (c == 1 && r == 1) s = 1;
        if (c == 2 && r == 2) s = 2;
    };
    Load();
    grid->FillCell(3, 0);
    grid->FillCell(3, 1);
    Enter();
    Press(Qt::Key_Down);
    ASSERT_NE(EditorLine(), nullptr);
    EXPECT_EQ(grid->Row(), 1);
    // The picture is written only when the variable is set. Otherwise the test checks no more than
    // the selection.
    const QString dir = qEnvironmentVariable("TRX_GRAB_DIR");
    if (!dir.isEmpty()) form->grab().save(dir + "/grid.png");
}

TEST_F(DataGridTest, VectorGridBindsArrayElements) {
    for (int i = 0; i < 4; ++i)
        estate->SetString(QString("OP.#%1").arg(i).toLatin1().constData(),
                          Utf8ToVX(QString("op%1").arg(i).toUtf8().constData()));
    estate->SetBool("OZ.#2", true);
    Pattern(new TVXStringEdit(form.get()), "POP", "OP", 110);
    Pattern(new TVXCheckBox(form.get()), "POZ", "OZ", 60);
    auto* v = new TVXGrid(form.get());
    v->setObjectName("Vektor");
    v->setGeometry(10, 220, 200, 90);
    v->ReferenceType = rtVector;
    v->SetColCount(2);
    // A vector has no list to count, so the number of rows is given here and matches the four
    // array elements.
    v->SetRowCount(4);
    v->SetColWidth(0, 110);
    v->SetColWidth(1, 60);
    v->ColControls = {"POP", "POZ"};
    int calls = 0;
    v->OnGetData = [&](TVXGrid*, bool&) { ++calls; };
    Load();
    EXPECT_EQ(calls, 2); // a vector grid asks twice
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(v->Cell(0, 3), "op3");
    EXPECT_EQ(v->Cell(1, 2), "1");
    EXPECT_EQ(v->Cell(1, 1), "0");
    v->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(v->NewSelection(0, 2));
    // The column comes from the pattern's Reference and the row from the selection; the commit
    // below writes exactly this element.
    EXPECT_EQ(TVXWinControl::Of(v->CurrentEditor())->Reference, "OP.#2");
    qobject_cast<QLineEdit*>(v->CurrentEditor())->setText("novy");
    Press(Qt::Key_Down);
    EXPECT_EQ(VXToQString(estate->GetString("OP.#2")), "novy");
    // A handler that fills the grid itself stops the own filling.
    v->OnGetData = [](TVXGrid* g, bool& handled) {
        // Setting the flag stops the grid's own filling but does not clear it: cells the handler
        // leaves alone keep their old text, as "op1" shows.
        handled = true;
        g->SetCell(0, 0, "vlastni");
    };
    v->GetData();
    EXPECT_EQ(v->Cell(0, 0), "vlastni");
    EXPECT_EQ(v->Cell(0, 1), "op1");
}

TEST_F(DataGridTest, RefillAndAutoHeight) {
    grid->ReferenceType = rtSeq;
    grid->AutoHeight = true;
    Load();
    // Loading leaves room for one row more than the three records. The refill below fits the
    // height to the rows exactly, so four records come to the same 84 pixels.
    EXPECT_EQ(grid->height(), (3 + 1) * 20 + 4); // right after loading
    Rec(0)->SetString("Nazev", "Louka"_vx);
    List()->Insert(new TVXDataClassObject(ParcelClass()));
    grid->GetData();
    EXPECT_EQ(grid->Cell(0, 0), "Louka");
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->height(), 4 * 20 + 4);
    // The form's rebinding refills too.
    auto other = std::make_unique<TVXDataClassObject>(EstateClass());
    form->SetDataObject(other.get(), nullptr);
    EXPECT_EQ(grid->RowCount(), 0);
    form->SetDataObject(estate.get(), nullptr);
    EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(DataGridTest, WheelScrollsTheEnclosingBoxByOneLine) {
    auto* box = new TVXScrollBox(form.get(), form.get());
    box->setGeometry(0, 30, 400, 100);
    grid->setParent(box->widget());
    grid->move(0, 0);
    for (int i = 0; i < 17; ++i)
        List()->Insert(new TVXDataClassObject(ParcelClass()));
    grid->show();
    Load();
    // The content is made much taller than the box of 100 pixels, so the bar has the range to move
    // both ways from 50.
    box->widget()->resize(380, 600);
    QScrollBar* bar = box->verticalScrollBar();
    // An unusual step, so that a move by one line cannot be taken for a row height or a number of
    // pixels from the wheel event.
    bar->setSingleStep(7);
    bar->setValue(50);
    const QPointF at = grid->CellRect(0, 1).center();
    for (int delta : {-120, 120, 120}) {
        QWheelEvent w(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &w);
    }
    // One notch down adds a step and two notches up take two away: 50 + 7 - 14 = 43.
    EXPECT_EQ(bar->value(), 50 + 7 - 7 - 7);
    // The editor's wheel reaches the grid too.
    grid->NewSelection(0, 0);
    // Read after the selection, which may itself have scrolled the box to show the cell.
    const int before = bar->value();
    QWheelEvent w(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(grid->CurrentEditor(), &w);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), before + 7);
}

// A grid with a column of every kind over the parcels.
class EveryKindTest : public DataGridTest {
protected:
    // Adds a second grid over the same parcels, with one column for each kind of control. The
    // inherited grid is hidden so that it takes no part in the focus moves, and the edit above is
    // moved below the new grid.
    void SetUp() override {
        DataGridTest::SetUp();
        icons = new TVXImageList(16, 16, form.get());
        // The image list itself is the pattern of the image column, so it gets a name and a
        // Reference like the pattern controls.
        icons->setObjectName("PIkona");
        icons->Reference = "Ikona";
        QPixmap red(16, 16), blue(16, 16);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        // The order gives the indexes the tests rely on: red is 0 and blue is 1.
        icons->Add(red);
        icons->Add(blue);
        auto* sel = Pattern(new TVXSelection(form.get()), "PDruh", "Typ", 80);
        (void)sel;
        auto* combo = Pattern(new TVXComboBox(form.get()), "PTyp", "Typ", 80);
        combo->addItems({"orná", "les"});
        auto* exp = Pattern(new TVXExpEdit(form.get()), "PVzorec", "Vzorec", 130);
        exp->SetEditWidth(50);
        auto* radio = Pattern(new TVXRadioButtonG(form.get()), "PHlavni", "Hlavni", 70);
        radio->setText("Hlavní");
        auto* button = Pattern(new TVXButton(form.get()), "PTlacitko", "Ikona", 40);
        button->Images = icons;
        all = new TVXGrid(form.get());
        all->setObjectName("Vse");
        all->setGeometry(0, 0, 800, 100);
        all->Reference = "Parcely";
        all->ReferenceType = rtSeqEditor;
        const char* cols[] = {"PNazev",  "PPlocha", "PObyt",     "PDruh",  "PTyp",
                              "PVzorec", "PHlavni", "PTlacitko", "PIkona", "*m2"};
        const int widths[] = {110, 70, 60, 80, 80, 150, 70, 40, 20, 30};
        all->SetColCount(10);
        for (int c = 0; c < 10; ++c) {
            all->ColControls.append(cols[c]);
            all->SetColWidth(c, widths[c]);
        }
        // The indexes stored for the image column: blue, none and red, from the first record to
        // the third.
        Rec(0)->SetByte("Ikona", 1);
        Rec(1)->SetByte("Ikona", 255);
        Rec(2)->SetByte("Ikona", 0);
        form->resize(820, 320);
        grid->hide();
        above->move(10, 250);
    }
    // Left edge of a column, as the sum of the widths before it. X(5) is 110 + 70 + 60 + 80 + 80 =
    // 400.
    int X(int col) const {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += all->ColWidth(c);
        return x;
    }
    TVXImageList* icons = nullptr;
    TVXGrid* all = nullptr;
};

TEST_F(EveryKindTest, PaintsExpressionButtonAndImageCells) {
    Load();
    // An expression cell holds two parts split by a semicolon: the expression for the field and
    // the label shown beside it.
    all->SetCell(5, 0, "2*3;= % m2");
    all->SetCell(5, 1, "2*3;6 m2");
    all->SetCell(7, 0, "x");
    all->SetCell(7, 1, "1");
    const QImage img = all->viewport()->grab().toImage();
    // The expression's label beside the field, with the expression put in for the "%".
    auto labelMatches = [&](int row, const QString& label) {
        // The expected label is drawn into an image of the same size and format and compared pixel
        // by pixel. It starts 53 pixels into the column, 3 after the inner edit of 50, so the
        // comparison runs from x = 453 to the column's end at 549.
        QImage ref(img.size(), img.format());
        ref.fill(VXColor(GetSystemColor(COLOR_BTNFACE)));
        QPainter p(&ref);
        p.setFont(all->font());
        p.setPen(Qt::black);
        p.drawText(X(5) + 53, row * 20 + 3 + QFontMetrics(all->font()).ascent(), label);
        p.end();
        for (int x = X(5) + 53; x < X(6); ++x)
            for (int y = row * 20; y < row * 20 + 20; ++y)
                if (img.pixel(x, y) != ref.pixel(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(labelMatches(0, "= 2*3 m2"));
    // Shows that the comparison can fail: the label with its "%" left in does not match.
    EXPECT_FALSE(labelMatches(0, "= % m2"));
    EXPECT_TRUE(labelMatches(1, "6 m2"));
    // A button cell whose text is no number shows image 0 (red), "1" image 1 (blue).
    auto has = [&](int col, int row, QColor c) {
        for (int x = X(col); x < X(col + 1); ++x)
            for (int y = row * 20; y < row * 20 + 20; ++y)
                if (img.pixelColor(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(has(7, 0, Qt::red));
    EXPECT_FALSE(has(7, 0, Qt::blue));
    EXPECT_TRUE(has(7, 1, Qt::blue));
    // The image column draws the stored index; 255 draws nothing.
    EXPECT_EQ(img.pixelColor(X(8) + 5, 5), QColor(Qt::blue));
    EXPECT_FALSE(has(8, 1, Qt::red) || has(8, 1, Qt::blue));
    EXPECT_TRUE(has(8, 2, Qt::red));
}

TEST_F(EveryKindTest, GrabWithEveryKind) {
    all->OnEnableCell = [](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        if (c == 1 && r == 1) s = 1;
        if (c == 2 && r == 2) s = 2;
    };
    Load();
    all->SetCell(5, 0, "2*3;= % m2");
    all->SetCell(4, 0, QString::fromUtf8("orná"));
    all->SetCell(3, 1, "Pozemek");
    all->SetCell(6, 1, "1");
    // Static cells are not filled by loading, so they are filled here for the picture.
    for (int r = 0; r < 3; ++r)
        all->FillCell(9, r);
    above->SetFocus();
    ASSERT_TRUE(all->NewSelection(0, 1));
    EXPECT_EQ(Focused(), all->CurrentEditor());
    // A button in the new-line row appends a record.
    int clicks = 0;
    all->OnButtonClicked = [&](TVXGrid*, int32_t c, int32_t r) {
        ++clicks;
        EXPECT_EQ(c, 7);
        EXPECT_EQ(r, 3);
    };
    const QString dir = qEnvironmentVariable("TRX_GRAB_DIR");
    if (!dir.isEmpty()) form->grab().save(dir + "/grid_every_kind.png");
    // Row 3 is the new-line row after the three records. The click first appends a record, which
    // makes four records and five rows, and is reported with the cell it was made in.
    ASSERT_TRUE(all->NewSelection(7, 3));
    qobject_cast<QAbstractButton*>(all->CurrentEditor())->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(List()->Count(), 4u);
    EXPECT_EQ(all->RowCount(), 5);
}

TEST_F(DataGridTest, ClicksArePassedToTheNewEditor) {
    Load();
    Enter();
    // A left click on a check cell of another row lands in the new check box and commits it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 2).topLeft() + QPoint(8, 9));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(Rec(2)->GetBool("Obyt"));
    EXPECT_EQ(grid->Cell(2, 2), "1");
    // A right click selects an editable cell and its editor gets the press.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(0, 1).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(Focused(), grid->CurrentEditor());
}

TEST_F(EveryKindTest, ChoiceCommitsAlwaysReport) {
    int changes = 0;
    all->OnDataChanged = [&](TVXGrid*, int32_t, int32_t) { ++changes; };
    int dropped = 0;
    all->OnComboDropDown = [&](TVXGrid*, int32_t c, int32_t, QWidget* editor) {
        ++dropped;
        EXPECT_EQ(c, 4);
        EXPECT_NE(dynamic_cast<TVXComboBox*>(editor), nullptr);
    };
    Load();
    above->SetFocus();
    ASSERT_TRUE(all->NewSelection(4, 0));
    // Selecting the cell is enough to call the handler, before any click on the box.
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(all->SetData(4, 0));
    // The same choice is committed twice and reported twice, unlike a text or number, which
    // reports only when it has changed.
    EXPECT_TRUE(all->SetData(4, 0));
    EXPECT_EQ(changes, 2);
    // Leaving the choice commits it once more; an unchanged number commits without a report.
    ASSERT_TRUE(all->NewSelection(1, 0));
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(all->SetData(1, 0));
    EXPECT_EQ(changes, 3);
}

// Records the sheet commands it receives.
class SheetRecorder : public QWidget {
public:
    bool event(QEvent* e) override {
        // Only messages with the sheet's code are recorded and marked as handled; everything else
        // goes to the base class, so the widget otherwise behaves as usual.
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e); m && m->Msg == WM_SHEET_COMMAND) {
            codes.push_back(static_cast<int>(m->WParam));
            m->Handled = true;
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<int> codes;
};

TEST_F(DataGridTest, EntryFromASheetEditorEndsItsLineEditing) {
    SheetRecorder sheet;
    Load();
    // Makes the edit count as an editor of the sheet. When the focus goes from it into the grid,
    // the grid sends the sheet one command, which the recorder keeps.
    above->Sheet = &sheet;
    above->SetFocus();
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(grid->CurrentEditor(), nullptr);
    EXPECT_EQ(grid->Row(), 0); // entered from above: the top cell
    EXPECT_EQ(sheet.codes, std::vector<int>{12});
    // The sheet is a local object and is gone when the test ends, while the edit lives until
    // TearDown. The pointer is cleared so that it does not refer to a destroyed widget.
    above->Sheet = nullptr;
}

} // namespace
