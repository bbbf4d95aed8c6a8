// The sheet over a small list of rooms in a small form: binding, edit mode, moves, commands,
// refusals, clicks on check and button cells, the extra line, sizes and the line clipboard.

#include "ControlTestKit.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXClipboardFormats.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMultiLineEdit.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QClipboard>
#include <QMimeData>

#include <array>
#include <tuple>

using namespace kit;

namespace {

// The item table and the class are function statics, built on the first call and kept until the
// program ends, so the pointer can be shared by lists and entries of any test. The row with a null
// name ends the table. The types matter: the sheet picks the control of a column by them.
TVXDataClass* RoomClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr}, {"Plocha", dtDouble, 0, 0, 0, 1, nullptr},
        {"Pocet", dtWord, 0, 0, 0, 1, nullptr},   {"Druh", dtByte, 0, 0, 0, 1, nullptr},
        {"Obyt", dtBool, 0, 0, 0, 1, nullptr},    {"Vzorec", dtExpression, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_SHEET_ROOM", 0, rows);
    return &dc;
}

// It shares the item name Nazev with the room class but is a class of its own. Its record
// therefore looks plausible on the clipboard and must still be refused by PasteLine.
TVXDataClass* OtherClass() {
    static DataItem rows[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_SHEET_OTHER", 0, rows);
    return &dc;
}

// The outer object holds one list whose entries are of the room class. The name Mistnosti is the
// first part of the path of each cell, as in Mistnosti.#1.Nazev.
TVXDataClass* FlatClass() {
    static DataItem rows[] = {
        {"Mistnosti", dtList, RoomClass(), 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_SHEET_FLAT", 0, rows);
    return &dc;
}

// Code 1 has a short text and code 2 has none, so both ways of finding a cell's text are covered.
// SEL_END closes the table. It has static storage because the handler hands out its address, not a
// copy.
SelItem kinds[] = {
    {1, "Obytna mistnost", "Pokoj", SEL_NO_IMAGE},
    {2, "Kuchyne", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, 0},
};

// Each test gets a fresh list of three rooms, a form with an edit above and one below the sheet,
// and six columns: text, double, word, choice, check and an unbound button. Tests act through
// keys, clicks, commands or direct calls, then compare the sheet with the list behind it.
class SheetTest : public ControlTest {
protected:
    // The order counts: the entries exist and the form has its data object before the sheet is
    // loaded, and the columns and the choice handler are set before Loaded builds lines and
    // controls from them. The form is activated last so that focus can move in it.
    void SetUp() override {
        ControlTest::SetUp();
        flat = std::make_unique<TVXDataClassObject>(FlatClass());
        const char* names[] = {"Kuchyně", "Pokoj", "Koupelna"};
        // The entries get Plocha 10.5, 11.5, 12.5 and Pocet 1, 2, 3. Druh is i % 2 + 1, so 1, 2,
        // 1, and Obyt is true for the middle entry alone. Many later expectations rest on these
        // values.
        for (int i = 0; i < 3; ++i) {
            auto* e = new TVXDataClassObject(RoomClass());
            e->SetString("Nazev", Utf8ToVX(names[i]));
            e->SetDouble("Plocha", 10.5 + i);
            e->SetWord("Pocet", static_cast<uint16_t>(i + 1));
            e->SetByte("Druh", static_cast<uint8_t>(i % 2 + 1));
            e->SetBool("Obyt", i == 1);
            List()->Insert(e);
        }
        form = std::make_unique<TTestForm>();
        form->resize(560, 260);
        form->SetDataObject(flat.get(), nullptr);
        before = new TTestEdit(form.get());
        before->setGeometry(10, 5, 100, 20);
        sheet = new TVXSheet(form.get());
        sheet->setObjectName("Sheet1");
        sheet->move(10, 30);
        sheet->Reference = "Mistnosti";
        AddColumn("Nazev", "Název", 120);
        AddColumn("Plocha", "Plocha", 70)->DblDecimalPlaces = 2;
        AddColumn("Pocet", "Počet", 50);
        AddColumn("Druh", "Druh", 90)->ColumnType = gctSelection;
        AddColumn("Obyt", "Obyt.", 40);
        // The empty reference binds the column to no item; its cells show the StaticText of the
        // column instead.
        TGridColumn* b = AddColumn("", "", 60);
        b->ColumnType = gctButton;
        b->StaticText = "Detail";
        sheet->OnSelectionSetParams = [](void*, int32_t, int32_t, const QString&, SelItem** t) {
            *t = kinds;
        };
        after = new TTestEdit(form.get());
        after->setGeometry(10, 230, 100, 20);
        // Columns added after this call would miss the building of the controls, so they are
        // complete by now.
        sheet->Loaded();
        Activate(form.get());
    }
    // The form goes first because it and the sheet work on the data object through a plain
    // pointer. Freeing the data before them would leave that pointer dangling while they are
    // destroyed.
    void TearDown() override {
        form.reset();
        flat.reset();
        ControlTest::TearDown();
    }
    // Reference and Name get the same string, so a result that equals one equals the other too.
    // The column is returned so that a caller can set its type or decimals in the same statement.
    TGridColumn* AddColumn(const char* ref, const char* caption, int width) {
        TGridColumn* c = sheet->Columns.Add();
        c->Reference = QString::fromUtf8(ref);
        c->Caption = QString::fromUtf8(caption);
        c->Name = QString::fromUtf8(ref);
        c->SetWidth(width);
        return c;
    }
    TVXList* List() { return flat->GetList("Mistnosti"); }
    // Reads the entry in the list, not the text of the cell or of the control, so it shows whether
    // a typed value was really written back.
    QString Name(int i) {
        return VXToQString(
            static_cast<TVXDataObject*>(List()->GetItem(static_cast<uint16_t>(i)))->GetString("Nazev"));
    }
    // One control serves a whole column, whichever line is being edited. The column must have one:
    // static columns and unknown references leave EditControl null, and this helper does not check
    // for that.
    QWidget* Control(int col) { return sheet->Columns.GetItem(col)->EditControl->Widget(); }
    // The command travels through the event queue, so nothing has happened until events are
    // processed. The second round gives a turn to events that the first one caused, such as focus
    // changes.
    void Cmd(int code, intptr_t lParam = 0) {
        PostVXMessage(sheet, WM_SHEET_COMMAND, code, lParam);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The sheet gets the focus first, and this alone may bring back the last active line. Only
    // after those events have run is the wanted cell chosen, so it has the last word.
    void EditLine(int row, int col = 0) {
        sheet->setFocus();
        QCoreApplication::processEvents();
        sheet->FocusOnColRow(col, row);
        QCoreApplication::processEvents();
    }
    // Gives the text the cell holds at the moment, which may be older than the list until Refresh
    // or Paint. The extra line has no cells, so row must be a data line.
    QString CellText(int row, int col) { return sheet->GetLine(row)->Cells[static_cast<size_t>(col)]->Text; }

    std::unique_ptr<TVXDataClassObject> flat;
    std::unique_ptr<TTestForm> form;
    TVXSheet* sheet = nullptr;
    // The edits and the sheet are created with the form as parent and go away with it; these
    // pointers are not valid after the form is reset.
    TTestEdit *before = nullptr, *after = nullptr;
};

// Panels and sheets share one alignment, so a unit may use both.
TEST(SheetAlignment, APanelsAlignmentSuitsASheetColumn) {
    TVXPanel panel;
    panel.SetAlignment(taRightJustify);
    TVXSheet sheet;
    TGridColumn column(&sheet);
    // Half of the check happens at compile time: without a cast this line builds only while the
    // panel's alignment converts to the column's.
    column.ContentAlignment = panel.Alignment;
    column.CaptionAlignment = taCenter;
    EXPECT_EQ(column.ContentAlignment, taRightJustify);
    EXPECT_EQ(panel.Alignment, column.ContentAlignment);
}

TEST_F(SheetTest, OneLinePerEntryPlusTheExtraLineWithCellTexts) {
    ASSERT_EQ(sheet->GetLineCnt(), 4);
    EXPECT_TRUE(sheet->GetLine(3)->IsExtraLine());
    EXPECT_TRUE(sheet->GetLine(3)->Cells.empty() || sheet->GetLine(3)->IsExtraLine());
    EXPECT_EQ(CellText(0, 0), QString::fromUtf8("Kuchyně"));
    // Entry 1 has Druh 1 % 2 + 1 = 2, entry 0 has 1.
    EXPECT_EQ(CellText(1, 3), QStringLiteral("Kuchyne")); // code 2: no short text, the caption
    EXPECT_EQ(CellText(0, 3), QStringLiteral("Pokoj"));   // the short text before the caption
    EXPECT_TRUE(sheet->GetLine(1)->Cells[4]->Checked);
    EXPECT_EQ(CellText(2, 5), QStringLiteral("Detail"));
    EXPECT_GE(sheet->GetLine(0)->Height, 24); // a button cell
    // Controls by the item types, a check box 13 pixels wide.
    EXPECT_NE(dynamic_cast<TVXStringEdit*>(Control(0)), nullptr);
    EXPECT_NE(dynamic_cast<TVXSelection*>(Control(3)), nullptr);
    EXPECT_EQ(dynamic_cast<TVXCheckBox*>(Control(4))->width(), 13);
    EXPECT_EQ(dynamic_cast<TVXButton*>(Control(5))->text(), QStringLiteral("Detail"));

    // The list changes behind the sheet: lines follow, the extra line stays last.
    List()->Insert(new TVXDataClassObject(RoomClass()));
    sheet->Refresh();
    EXPECT_EQ(sheet->GetLineCnt(), 5);
    // Extract hands the entry over to the caller, who must delete it. Index 0 is right both times
    // because the list closes up; of four entries two remain, which with the extra line makes
    // three lines.
    delete List()->Extract(static_cast<uint16_t>(0));
    delete List()->Extract(static_cast<uint16_t>(0));
    sheet->Refresh();
    EXPECT_EQ(sheet->GetLineCnt(), 3);
    EXPECT_TRUE(sheet->GetLine(2)->IsExtraLine());
    sheet->SetShowExtraLine(false);
    EXPECT_EQ(sheet->GetLineCnt(), 2);
}

TEST_F(SheetTest, NumberTextsByTheColumnsSettings) {
    // The digits are padded to the fixed count without counting the group space: 42 at 5 gives
    // 00042 or 00 042. A minus sign does take a place, so -5 at 3 gives -05. With nan set, 255 for
    // a byte and -32768 for an int16 mean no value and give an empty text; without it 255 is
    // printed.
    struct Case {
        int64_t value;
        uint8_t type;
        bool nan;
        int fixed;
        bool grouping;
        const char* text;
    } cases[] = {
        {42, dtWord, false, 5, false, "00042"}, {42, dtWord, false, 5, true, "00 042"},
        {255, dtByte, true, 0, true, ""},       {255, dtByte, false, 0, true, "255"},
        {-32768, dtInt16, true, 0, false, ""},  {-5, dtInt32, false, 3, false, "-05"},
    };
    // The cell lends only the settings of its column. Value and type are passed in, so an int16
    // can be formatted here although the column is bound to a word.
    TGridCell* cell = sheet->GetLine(0)->Cells[2].get();
    for (const Case& c : cases) {
        cell->Column->IntFixedDigits = c.fixed;
        cell->Column->UseNrSeparator = c.grouping;
        EXPECT_EQ(cell->FormatIntValue(c.value, c.type, c.nan), QString::fromUtf8(c.text))
            << c.value << " " << c.fixed;
    }
    TGridCell* dbl = sheet->GetLine(0)->Cells[1].get();
    dbl->Column->UseNrSeparator = false;
    EXPECT_EQ(dbl->FormatDblValue(NAN), QString());
    // Both possible decimal marks are removed, so the result does not depend on the locale. With
    // two decimals 3.14159 becomes 3.14 and then 314.
    EXPECT_EQ(dbl->FormatDblValue(3.14159).remove(QLatin1Char(',')).remove(QLatin1Char('.')),
              QStringLiteral("314"));
}

TEST_F(SheetTest, EditModeBindsTheControlsToTheLineAndMovesWriteBack) {
    EditLine(1);
    ASSERT_NE(sheet->ActiveLine, nullptr);
    EXPECT_EQ(sheet->ActiveLine->Index(), 1);
    // The path is put together from the sheet's reference, # with the line index, and the column's
    // reference. It changes with the active line, which is how one control can edit any entry.
    EXPECT_EQ(sheet->Columns.GetItem(0)->EditControl->Reference, QStringLiteral("Mistnosti.#1.Nazev"));
    EXPECT_EQ(sheet->Columns.GetItem(2)->EditControl->Reference, QStringLiteral("Mistnosti.#1.Pocet"));
    EXPECT_TRUE(Control(0)->isVisible());
    EXPECT_EQ(Focused(), Control(0));
    EXPECT_EQ(static_cast<QLineEdit*>(Control(0))->text(), QStringLiteral("Pokoj"));

    Type("Loznice");
    // Leaving the line commits the typed text before the move, so the list already holds Loznice
    // when the next line is active.
    Press(Qt::Key_Down);
    EXPECT_EQ(Name(1), QStringLiteral("Loznice"));
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    EXPECT_EQ(Focused(), Control(0));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), Control(1));
    Press(Qt::Key_Up);
    EXPECT_EQ(sheet->ActiveLine->Index(), 1);
    EXPECT_EQ(Focused(), Control(1)); // the same column
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), Control(0));
    Press(Qt::Key_Up);
    Press(Qt::Key_Up); // from the first line out of the sheet to the control above it
    EXPECT_EQ(Focused(), before);
    EXPECT_EQ(sheet->ActiveLine, nullptr); // another control of the form ends the line editing
    // ActiveLine is cleared when the editing ends, but the index is remembered separately; the
    // return of the focus below depends on it.
    EXPECT_EQ(sheet->LastActiveLine(), 0);
    // The focus coming back returns to the last active line.
    sheet->setFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(sheet->ActiveLine, nullptr);
    EXPECT_EQ(sheet->ActiveLine->Index(), 0);
}

TEST_F(SheetTest, ARefusedValueKeepsTheFocusAndStopsEveryMove) {
    int asked = 0;
    // The value comes as an untyped pointer to an int32_t although the item is a word, so the
    // handler must read it with that width. The path names the line being left, not the one the
    // key aims at.
    sheet->OnValidateField = [&](TVXWinControl*, int32_t col, int32_t row, void* val, const QString& ref,
                                 TVXString& msg, bool& ok) {
        ++asked;
        EXPECT_EQ(col, 2);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(ref, QStringLiteral("Mistnosti.#0.Pocet"));
        ok = *static_cast<int32_t*>(val) < 100;
        msg = "Příliš mnoho."_vx;
    };
    EditLine(0, 2);
    ASSERT_EQ(Focused(), Control(2));
    Type("500");
    // One vertical and one horizontal move are tried, since both have to commit the cell before
    // going on. 500 is not below 100, so line and focus stay, and the handler is asked again at
    // each key.
    for (int key : {Qt::Key_Down, Qt::Key_Right}) {
        Press(key);
        EXPECT_EQ(sheet->ActiveLine->Index(), 0);
        EXPECT_EQ(Focused(), Control(2));
    }
    EXPECT_GE(asked, 2);
    EXPECT_GE(boxes->Shown().size(), 1u);
    // True means that the key was dealt with, not that the line changed. A caller must not take it
    // for a completed move.
    EXPECT_TRUE(sheet->MoveDown()); // handled: the refusing cell keeps the line
    EXPECT_EQ(sheet->ActiveLine->Index(), 0);
    // The entry still has its first value 1: a refused value stays in the control and does not
    // reach the list.
    EXPECT_EQ(static_cast<TVXDataObject*>(List()->GetItem(0))->GetWord("Pocet"), 1);
}

TEST_F(SheetTest, LinesInsertedDuplicatedMovedAndDeleted) {
    int inserted = 0, deleted = 0;
    sheet->OnLineInserted = [&](TVXSheet*, TVXDataObject*, TVXDataObject*, int32_t) { ++inserted; };
    sheet->OnLineDeleted = [&](TVXSheet*, int32_t, TVXBasic* item) {
        ++deleted;
        EXPECT_NE(item, nullptr);
    };
    EditLine(0);
    Cmd(6); // duplicate, the copy below is active
    ASSERT_EQ(List()->Count(), 4u);
    EXPECT_EQ(Name(1), QString::fromUtf8("Kuchyně"));
    EXPECT_EQ(sheet->ActiveLine->Index(), 1);
    // The copy changes places with Pokoj, from index 1 to 2, and the active line goes along with
    // its entry.
    Press(Qt::Key_Down, Qt::ControlModifier); // move down
    EXPECT_EQ(Name(2), QString::fromUtf8("Kuchyně"));
    EXPECT_EQ(Name(1), QStringLiteral("Pokoj"));
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(List()->Count(), 3u);
    EXPECT_EQ(deleted, 1);
    // The copy at index 2 is gone and Koupelna has moved up into its place, so the active index
    // stays the same while its entry is another one.
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);

    sheet->DeleteLine(3); // the extra line
    EXPECT_EQ(List()->Count(), 3u);
    bool can = false;
    // The handler captures can by reference, so setting it later lifts the ban without a new
    // handler. While it is false AddLine returns null and inserts nothing.
    sheet->OnCanInsertLine = [&](TVXSheet*, int32_t, bool& c) { c = can; };
    EXPECT_EQ(sheet->AddLine(), nullptr);
    can = true;
    // Down to the extra line gives the sheet the focus; Enter adds a line.
    sheet->FocusOnColRow(0, 2);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), sheet);
    EXPECT_TRUE(sheet->ActiveLine->IsExtraLine());
    Press(Qt::Key_Return);
    EXPECT_EQ(List()->Count(), 4u);
    // The duplicate and the line added by Enter make two. The AddLine refused above is not
    // counted.
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(sheet->ActiveLine->Index(), 3);
    EXPECT_EQ(sheet->Columns.GetItem(0)->EditControl->Reference, QStringLiteral("Mistnosti.#3.Nazev"));

    // The last data line deleted: the one above becomes active; the only line: Surrogate.
    sheet->DeleteLine(3);
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    sheet->Surrogate = after;
    sheet->DeleteLine(0);
    sheet->DeleteLine(0);
    // Two of the three entries are gone by now. With the extra line hidden, the next delete leaves
    // no line at all, which is the state where the sheet disables itself and passes the focus to
    // Surrogate. A shown extra line would have kept one line in the sheet.
    sheet->SetShowExtraLine(false);
    sheet->DeleteLine(0);
    EXPECT_EQ(List()->Count(), 0u);
    EXPECT_EQ(sheet->GetLineCnt(), 0);
    EXPECT_FALSE(sheet->isEnabled());
    EXPECT_EQ(Focused(), after);
}

TEST_F(SheetTest, ListChangedBehindTheEditedLineWritesNothingIntoAnotherEntry) {
    EditLine(1);
    Type("Chodba");
    // Another entry now stands at index 1.
    auto* e = new TVXDataClassObject(RoomClass());
    e->SetString("Nazev", "Nova"_vx);
    // The insertion shifts the entries to Nova, Kuchyně, Pokoj, Koupelna. The control still holds
    // Chodba for path #1, which now names Kuchyně, so a commit at this point would overwrite the
    // wrong room. GetData has to drop the edit instead.
    List()->Insert(e, 0);
    sheet->GetData();
    EXPECT_EQ(sheet->ActiveLine, nullptr);
    // A write that a late focus change might still cause would happen here, before the names are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(Name(1), QString::fromUtf8("Kuchyně"));
    EXPECT_EQ(Name(2), QStringLiteral("Pokoj"));
    EXPECT_EQ(sheet->GetLineCnt(), 5);
}

TEST_F(SheetTest, ClicksTakeTheLineAndPressCheckAndButtonCells) {
    int clicks = 0, row = -1;
    sheet->OnButtonClick = [&](TVXSheet*, int32_t r, int32_t col, const QString&) {
        ++clicks;
        row = r;
        EXPECT_EQ(col, 5);
    };
    EditLine(0);
    // Gives the middle of a cell in sheet coordinates. The first column starts 2 pixels from the
    // sheet's edge, hence the added 2. It reads the current layout, so the point is best taken
    // just before the click.
    auto at = [&](int line, int col) {
        const TGridColumn* c = sheet->Columns.GetItem(col);
        const TGridLine* l = sheet->GetLine(line);
        return QPoint(c->Left + 2 + c->Width / 2, l->Top + l->Height / 2);
    };
    const QPoint check = at(2, 4);
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, check);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    // Entry 2 started with Obyt false. One click on a line that was not active both takes the line
    // and toggles the box.
    EXPECT_TRUE(static_cast<TVXDataObject*>(List()->GetItem(2))->GetBool("Obyt"));
    const QPoint button = at(1, 5);
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, button);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(row, 1);
    // The extra line adds an entry.
    const TGridLine* extra = sheet->GetLine(3);
    // x 20 lies in the first column, which is 120 wide, and y is 3 pixels below the top of the
    // extra line.
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(20, extra->Top + 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(List()->Count(), 4u);
    // Commands that do nothing, and a cell beyond the lines.
    const int32_t active = sheet->ActiveLine->Index();
    for (int code : {8, 9, 10, 11, 99})
        Cmd(code);
    // The parameter packs 1 into the high word and 40 into the low one. The sheet has five lines
    // and six columns here, so 40 lies outside both and the active line must not change.
    Cmd(5, (1 << 16) | 40);
    EXPECT_EQ(sheet->ActiveLine->Index(), active);
}

TEST_F(SheetTest, LinesGoThroughTheClipboardAsTheEntrysRecordStream) {
    EditLine(0);
    ASSERT_TRUE(sheet->CopyLine());
    const QByteArray bytes = QApplication::clipboard()->mimeData()->data(VX_MIME_DOBJECT);
    TMemoryStream own;
    static_cast<TVXDataObject*>(List()->GetItem(0))->Write(&own);
    // The clipboard holds exactly what Write gives for the entry, with no header or length around
    // it.
    EXPECT_EQ(bytes,
              QByteArray(reinterpret_cast<const char*>(own.Memory()), static_cast<int>(own.Bytes().size())));

    sheet->FocusOnColRow(0, 2);
    // The pasted entry goes in front of the active line: Kuchyně takes index 2, and Koupelna moves
    // to 3 together with the active line.
    ASSERT_TRUE(sheet->PasteLine());
    ASSERT_EQ(List()->Count(), 4u);
    EXPECT_EQ(Name(2), QString::fromUtf8("Kuchyně"));
    EXPECT_EQ(Name(3), QStringLiteral("Koupelna"));
    EXPECT_EQ(sheet->ActiveLine->Index(), 3); // the line active before stays active

    // Foreign or damaged bytes, and nothing in the format, change nothing.
    TVXDataClassObject other(OtherClass());
    TMemoryStream foreign;
    other.Write(&foreign);
    // In turn: a whole record of another class, a record cut short by 3 bytes, a good record with
    // 2 bytes too many, and four bytes alone. The third shows that the record must use up the data
    // exactly, not merely begin well.
    const QByteArray wrong[] = {
        QByteArray(reinterpret_cast<const char*>(foreign.Memory()), static_cast<int>(foreign.Bytes().size())),
        bytes.left(bytes.size() - 3), bytes + QByteArray("xx"), QByteArray("\xff\xff\xff\x7f", 4)};
    for (const QByteArray& b : wrong) {
        auto* mime = new QMimeData();
        mime->setData(VX_MIME_DOBJECT, b);
        // The clipboard takes ownership of the mime object, so it is not deleted here and a new
        // one is made for each round.
        QApplication::clipboard()->setMimeData(mime);
        EXPECT_FALSE(sheet->PasteLine());
        EXPECT_EQ(List()->Count(), 4u);
        EXPECT_EQ(sheet->GetLineCnt(), 5);
    }
    QApplication::clipboard()->clear();
    EXPECT_FALSE(sheet->PasteLine());

    // Cut takes the last data line as well; the extra line copies nothing.
    sheet->FocusOnColRow(0, 3);
    ASSERT_TRUE(sheet->CutLine());
    EXPECT_EQ(List()->Count(), 3u);
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    // After the cut, index 3 is the extra line. CopyLine fails there and leaves the clipboard as
    // it was, which is why the paste below still brings Koupelna back.
    sheet->FocusOnColRow(0, 3);
    EXPECT_FALSE(sheet->CopyLine());
    ASSERT_TRUE(sheet->PasteLine()); // into a new last data line
    EXPECT_EQ(Name(3), QStringLiteral("Koupelna"));
}

TEST_F(SheetTest, SizesFollowTheColumnsAndLines) {
    // widths of the visible columns + 1 each, + 3; lines (height + 1), header, 4.
    struct Case {
        std::vector<int> widths;
        int shown;
        // Three columns of 50 give 3 x 51 + 3 = 156, and 60 and 10 give 61 + 11 + 3 = 75 with the
        // third hidden. With none shown the sum would be 3, but the width is held at 50.
        int width;
    } cases[] = {{{50, 50, 50}, 3, 156}, {{50, 50, 50}, 0, 50}, {{60, 10, 60}, 2, 75}};
    for (const Case& c : cases) {
        TVXSheet s(form.get());
        for (size_t k = 0; k < c.widths.size(); ++k) {
            TGridColumn* col = s.Columns.Add();
            col->SetWidth(c.widths[k]);
            col->Visible = static_cast<int>(k) < c.shown;
        }
        s.HeaderHeight = 16;
        s.RecalcSize();
        EXPECT_EQ(s.width(), c.width);
        // The extra line alone, 20 high: 21 + 16 + 4, at least 2 x 16 + 4.
        EXPECT_EQ(s.height(), 41);
        // Without lines the sum is only 16 + 4 = 20, so the lower limit 2 x 16 + 4 = 36 takes
        // over. The header height is set again below so that the calculation starts from 16 in any
        // case.
        s.SetShowExtraLine(false);
        s.HeaderHeight = 16;
        s.RecalcSize();
        EXPECT_EQ(s.height(), 36);
    }
    // The first column covers 120 pixels and a separator after the left 2, so the second starts at
    // 123 and this point lies 5 pixels into it. A point outside the sheet gives -1 for both.
    const auto [col, row] = sheet->xyToColRow(2 + 121 + 5, sheet->GetLine(1)->Top + 2);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(sheet->xyToColRow(-5, -5), std::make_pair(-1, -1));
}

TEST_F(SheetTest, GrabWithALineInEditMode) {
    sheet->Columns.GetItem(1)->HeaderColSpan = 1;
    sheet->Columns.GetItem(1)->Caption = QStringLiteral("Plocha a počet");
    EditLine(1);
    sheet->Paint();
    QCoreApplication::processEvents();
    const QImage img = form->grab().toImage();
    EXPECT_FALSE(img.isNull());
    // Looked at by hand: TRX_GRAB_DIR names a folder outside the repository.
    if (const QString dir = qEnvironmentVariable("TRX_GRAB_DIR"); !dir.isEmpty())
        img.save(dir + QStringLiteral("/sheet.png"));
    // The grid look: no header, the extra line as empty fields, a disabled column and the last
    // active line kept in the inactive colour after the focus left.
    sheet->SetVisualStyle(svsGrid);
    sheet->HideActiveLine = false;
    sheet->Columns.GetItem(1)->Enabled = false;
    after->SetFocus();
    QCoreApplication::processEvents();
    sheet->Paint();
    EXPECT_EQ(sheet->ActiveLine, nullptr);
    EXPECT_EQ(sheet->LastActiveLine(), 1);
    const QImage grid = form->grab().toImage();
    // A field of the inactive line and one of another line differ in colour.
    const TGridLine* l1 = sheet->GetLine(1);
    const TGridLine* l0 = sheet->GetLine(0);
    // The picture is of the form, so the sheet's own position is added. At about 100 pixels into a
    // column of 120, the point should hit the field's background rather than a short name at its
    // left.
    const QPoint inField(sheet->x() + 3 + 100, sheet->y() + l1->Top + 3);
    const QPoint otherField(sheet->x() + 3 + 100, sheet->y() + l0->Top + 3);
    EXPECT_NE(grid.pixel(inField), grid.pixel(otherField));
    if (const QString dir = qEnvironmentVariable("TRX_GRAB_DIR"); !dir.isEmpty())
        grid.save(dir + QStringLiteral("/sheet-grid.png"));
}

} // namespace

namespace {

TEST_F(SheetTest, ColumnsMakeTheirControlsByItemAndColumnType) {
    // The sheet is a local with the form as parent. It is destroyed at the end of the test, before
    // TearDown deletes the form, so it is not deleted twice.
    TVXSheet s(form.get());
    s.Reference = "Mistnosti";
    struct Case {
        const char* ref;
        TGridColumnType type;
        const char* kind; // "", "int", "sel", "button", "check"
    } cases[] = {
        {"Druh", gctSelection, "sel"}, {"Pocet", gctSelection, "sel"}, {"Pocet", gctButton, ""},
        {"Druh", gctButton, "button"}, {"", gctButton, "button"},      {"Obyt", gctStatic, ""},
        {"Obyt", gctAuto, "check"},    {"Pocet", gctEdit, "int"},      {"Chybi", gctAuto, ""},
    };
    // The columns get the same settings whatever their type, which shows which controls take a
    // setting over and which leave it alone. A button needs a byte item or no item: Pocet, a word,
    // gets none. A static column and the unknown Chybi get no control either.
    for (const Case& c : cases) {
        TGridColumn* col = s.Columns.Add();
        col->Reference = c.ref;
        col->ColumnType = c.type;
        col->SelEraseData = col->SelAlwaysChange = true;
        col->StaticText = "Tlacitko";
        col->MinValue = -1.7;
        col->MaxValue = 99.9;
    }
    s.Loaded();
    for (int k = 0; k < s.GetColCnt(); ++k) {
        TVXWinControl* ctl = s.Columns.GetItem(k)->EditControl;
        const std::string kind = cases[k].kind;
        SCOPED_TRACE(k);
        if (kind.empty()) {
            EXPECT_EQ(ctl, nullptr);
            continue;
        }
        ASSERT_NE(ctl, nullptr);
        EXPECT_EQ(ctl->Sheet, &s);
        // The control knows its sheet and its column index, which is what leads back from a
        // focused control to its cell.
        EXPECT_EQ(ctl->SheetColumn, k);
        EXPECT_FALSE(ctl->Widget()->isVisible());
        if (kind == "sel") {
            auto* sel = dynamic_cast<TVXSelection*>(ctl);
            ASSERT_NE(sel, nullptr);
            // Every choice frees the tables its column's handler hands out (a wider number left them
            // to leak at each opening); only a Byte choice takes the always-change switch.
            EXPECT_TRUE(sel->AutoEraseData);
            EXPECT_EQ(sel->AlwaysChange, k == 0);
            EXPECT_EQ(sel->MenuBreakCount, 20);
        } else if (kind == "button") {
            ASSERT_NE(dynamic_cast<TVXButton*>(ctl), nullptr);
            EXPECT_EQ(dynamic_cast<TVXButton*>(ctl)->text(), QStringLiteral("Tlacitko"));
            EXPECT_EQ(ctl->Widget()->height(), 22);
        } else if (kind == "check") {
            EXPECT_EQ(ctl->Widget()->width(), 13);
        } else if (kind == "int") {
            auto* e = dynamic_cast<TVXIntEdit*>(ctl);
            ASSERT_NE(e, nullptr);
            // The column's limits are doubles and lose their fraction toward zero: -1.7 becomes
            // -1, not -2, and 99.9 becomes 99.
            EXPECT_EQ(e->MinValue, -1);
            EXPECT_EQ(e->MaxValue, 99);
            EXPECT_EQ(e->IntType, itWord);
        }
    }
    // Left edges: a width change moves its own column and those after it.
    s.Columns.GetItem(2)->SetWidth(70);
    EXPECT_EQ(s.Columns.GetItem(1)->Left, 50);
    EXPECT_EQ(s.Columns.GetItem(2)->Left, 100);
    EXPECT_EQ(s.Columns.GetItem(3)->Left, 170);
    EXPECT_EQ(s.Columns.GetItem(99), nullptr);
    // Assign copies the design, not the switches of the target.
    TGridColumn* target = s.Columns.GetItem(4);
    // These three are set to values the source was not given, so a copy that took them along would
    // be noticed.
    target->Enabled = false;
    target->HeaderColSpan = 2;
    target->VisibleInExtraLine = false;
    s.Columns.GetItem(0)->Caption = "Druh";
    target->Assign(*s.Columns.GetItem(0));
    EXPECT_EQ(target->Caption, QStringLiteral("Druh"));
    EXPECT_EQ(target->Reference, QStringLiteral("Druh"));
    EXPECT_FALSE(target->Enabled);
    EXPECT_EQ(target->HeaderColSpan, 2);
    EXPECT_FALSE(target->VisibleInExtraLine);
}

TEST_F(SheetTest, CellTextsHandlersAndRefreshes) {
    // A handler's change reaches only its own cell.
    sheet->OnCellSetText = [](void* sender, int32_t row, int32_t col, const QString&, QString& text) {
        auto* cell = static_cast<TGridCell*>(sender);
        EXPECT_EQ(cell->Index(), col);
        if (col == 5 && row == 0) text = "Jen prvni";
    };
    sheet->Paint();
    EXPECT_EQ(CellText(0, 5), QStringLiteral("Jen prvni"));
    EXPECT_EQ(CellText(1, 5), QStringLiteral("Detail"));
    EXPECT_EQ(sheet->Columns.GetItem(5)->StaticText, QStringLiteral("Detail"));

    // A fixed text of a static cell stays; on a number cell the number comes back.
    sheet->Columns.GetItem(5)->ColumnType = gctStatic;
    sheet->SetCellText(5, 1, "Pevny");
    sheet->SetCellText(1, 1, "Text");
    sheet->Paint();
    EXPECT_EQ(CellText(1, 5), QStringLiteral("Pevny"));
    EXPECT_NE(CellText(1, 1), QStringLiteral("Text"));
    sheet->SetCellText(99, 1, "x"); // out of range: nothing
    sheet->SetCellText(1, -1, "x");
    sheet->SetCellImageIndex(-1, 0, 3);
    sheet->SetCellImageIndex(0, -1, 3);
    sheet->SetCellImageIndex(0, 2, 7);
    EXPECT_EQ(sheet->GetLine(0)->Cells[2]->ImageIndex, 7);

    // A missing choice code: the column's text, else "Neuvedeno".
    static_cast<TVXDataObject*>(List()->GetItem(2))->SetByte("Druh", 9);
    sheet->Paint();
    EXPECT_EQ(CellText(2, 3), QStringLiteral("Neuvedeno"));
    sheet->Columns.GetItem(3)->StaticText = "Jiny";
    sheet->Paint();
    EXPECT_EQ(CellText(2, 3), QStringLiteral("Jiny"));

    // Focusing a cell of the extra line (it has no cells) or of no line does nothing.
    EditLine(3);
    EXPECT_TRUE(sheet->ActiveLine->IsExtraLine());
    sheet->FocusOnColRow(2, 3);
    sheet->FocusOnColRow(0, 40);
    EXPECT_TRUE(sheet->ActiveLine->IsExtraLine());
}

TEST_F(SheetTest, LeavingEditModeWithoutCommitWritesNothing) {
    EditLine(0);
    Type("Sklep");
    // The second argument leaves the edit mode without a commit, so Sklep is dropped although it
    // was typed into the control.
    sheet->ActiveLine->SetMode(glmView, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(Name(0), QString::fromUtf8("Kuchyně"));
    EXPECT_FALSE(Control(0)->isVisible());
    // Entering a line while another is in edit mode starts from the active control's column.
    EditLine(0, 2);
    ASSERT_EQ(sheet->ActiveCellControl, sheet->Columns.GetItem(2)->EditControl);
    sheet->GetLine(2)->SetMode(glmEdit);
    EXPECT_EQ(sheet->GetLine(0)->Mode, glmView);
    EXPECT_EQ(sheet->ActiveLine->Index(), 2);
    EXPECT_EQ(sheet->ActiveCellControl, sheet->Columns.GetItem(2)->EditControl);
    // Disabled by the handler: the control is disabled and skipped.
    sheet->OnEditControlEnable = [](void*, int32_t, int32_t col, const QString&, eEnableCell& state) {
        if (col == 0) state = ecDisabled;
    };
    sheet->GetLine(1)->SetMode(glmEdit);
    EXPECT_FALSE(Control(0)->isEnabled());
    // Leaving for another control of the form ends the edit mode; the command does as well.
    EditLine(1, 1);
    after->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->ActiveLine, nullptr);
    EXPECT_FALSE(sheet->InternalFocused);
    EditLine(1, 1);
    Cmd(12);
    EXPECT_EQ(sheet->ActiveLine, nullptr);
}

} // namespace

namespace {

TEST_F(SheetTest, HeaderCellsSpanTheirFollowingColumns) {
    struct Case {
        std::vector<int> widths;
        int span, shown, sheetWidth;
        // Column -1 is the filler to the right of the last column. A span counts the columns that
        // follow: 60 + 1 + 10 + 1 + 60 = 132 from 2, then the filler from 135 with 300 - 135 - 2 =
        // 163. In the sheet of 100 the third cell is cut to 100 - 74 - 2 = 24 and no filler is
        // left.
        std::vector<std::array<int, 3>> cells; // column, left, width
    } cases[] = {
        {{60, 10, 60}, 2, 3, 300, {{0, 2, 132}, {-1, 135, 163}}},
        {{60, 10, 60}, 0, 3, 300, {{0, 2, 60}, {1, 63, 10}, {2, 74, 60}, {-1, 135, 163}}},
        {{60, 10, 60}, 0, 0, 300, {{-1, 2, 296}}},
        {{60, 10, 60}, 0, 3, 100, {{0, 2, 60}, {1, 63, 10}, {2, 74, 24}}}, // open at the edge
    };
    for (const Case& c : cases) {
        TVXSheet s(form.get());
        // With automatic width the sheet would take its size from the columns, and the width set
        // below would not hold.
        s.AutoWidth = false;
        for (size_t k = 0; k < c.widths.size(); ++k) {
            TGridColumn* col = s.Columns.Add();
            col->SetWidth(c.widths[k]);
            col->Visible = static_cast<int>(k) < c.shown;
        }
        s.Columns.GetItem(0)->HeaderColSpan = c.span;
        s.resize(c.sheetWidth, 80);
        std::vector<std::array<int, 3>> got;
        for (const TSheetHeaderCell& h : s.HeaderCells())
            got.push_back({h.Column, h.Left, h.Width});
        EXPECT_EQ(got, c.cells) << c.span << " " << c.shown << " " << c.sheetWidth;
    }
}

TEST_F(SheetTest, MemoAndExpressionCells) {
    TVXSheet s(form.get());
    s.Reference = "Mistnosti";
    TGridColumn* memo = s.Columns.Add();
    memo->Reference = "Nazev";
    memo->ColumnType = gctMemo;
    // Ten words do not fit into 60 pixels, so the text has to wrap. The other entries have short
    // names and keep lower lines.
    memo->SetWidth(60);
    TGridColumn* result = s.Columns.Add();
    result->Reference = "Vzorec";
    result->ColumnType = gctExprResult;
    TGridColumn* expr = s.Columns.Add();
    expr->Reference = "Vzorec";
    expr->SetWidth(120);
    auto* e = static_cast<TVXDataObject*>(List()->GetItem(0));
    e->SetString("Nazev", "jedna dva tri ctyri pet sest sedm osm devet deset"_vx);
    e->SetExpression("Vzorec", TVXExpression("2*3+0.5"));
    s.Loaded();
    EXPECT_NE(dynamic_cast<TVXMultiLineEdit*>(memo->EditControl), nullptr);
    EXPECT_NE(dynamic_cast<TVXMultiLineEdit*>(expr->EditControl), nullptr);
    EXPECT_EQ(result->EditControl, nullptr);
    TGridCell* m = s.GetLine(0)->Cells[0].get();
    EXPECT_FALSE(m->SingleLine);
    EXPECT_GT(m->TextHeight, QFontMetrics(s.font()).height());
    EXPECT_EQ(s.GetLine(0)->Height, m->TextHeight + 8); // the wrapped memo sets the line
    EXPECT_LT(s.GetLine(1)->Height, s.GetLine(0)->Height);
    // Without a StaticText the format is a bare %, the place where the result goes. With two
    // decimals in both cases, the text must equal that of the shared function.
    EXPECT_EQ(s.GetLine(0)->Cells[1]->Text, VXToQString(ExpressionResultText("2*3+0.5", "%", 2)));
    result->StaticText = "Celkem % m2";
    s.Paint();
    EXPECT_EQ(s.GetLine(0)->Cells[1]->Text, VXToQString(ExpressionResultText("2*3+0.5", "Celkem % m2", 2)));
    // The check stops after the 6 of 6.5, so it does not depend on the locale's decimal mark.
    EXPECT_TRUE(s.GetLine(0)->Cells[1]->Text.startsWith(QStringLiteral("Celkem 6")));
    // An ordinary expression column shows the formula, while the result column beside it, bound to
    // the same item, shows the value.
    EXPECT_EQ(s.GetLine(0)->Cells[2]->Text, QStringLiteral("2*3+0.5"));
}

} // namespace

namespace {

TEST_F(SheetTest, AppearanceSwitchesAndTheirPresets) {
    sheet->SetVisualStyle(svsGrid);
    EXPECT_FALSE(sheet->ShowHeader);
    EXPECT_FALSE(sheet->ShowBorder);
    EXPECT_EQ(sheet->ExtraLineStyle, elsGrid);
    EXPECT_EQ(sheet->HeaderHeight, 0);
    EXPECT_EQ(sheet->GetLine(0)->Top, 2);
    // One switch set by hand no longer matches the grid preset, so the style falls back to
    // svsNone. The style follows from the switches in the other direction too: once header,
    // border, grid lines and extra line agree with the table preset, it reads svsTable without
    // SetVisualStyle.
    sheet->SetShowBorder(true);
    EXPECT_EQ(sheet->VisualStyle, svsNone);
    sheet->SetShowHeader(true);
    sheet->SetShowGridLines(true);
    sheet->SetExtraLineStyle(elsTable);
    EXPECT_EQ(sheet->VisualStyle, svsTable);
    EXPECT_GT(sheet->HeaderHeight, 0);
    // The lines begin 4 pixels below the header, against a top of 2 without header and border.
    EXPECT_EQ(sheet->GetLine(0)->Top, sheet->HeaderHeight + 4);
}

} // namespace

namespace {

TEST_F(SheetTest, AWrittenCellReportsItsLineColumnAndPath) {
    std::vector<std::tuple<int, int, QString>> changes;
    sheet->OnDataChanged = [&](TVXSheet*, int32_t row, int32_t col, const QString& name) {
        changes.emplace_back(row, col, name);
    };
    EditLine(2, 2);
    Type("7");
    Press(Qt::Key_Up);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_tuple(2, 2, QStringLiteral("Mistnosti.#2.Pocet")));
    EXPECT_EQ(static_cast<TVXDataObject*>(List()->GetItem(2))->GetWord("Pocet"), 7);
    // The cell that holds a control, and none for a control of the form.
    int32_t line = -1, cell = -1;
    QString column;
    ASSERT_TRUE(sheet->FindCellByControl(sheet->ActiveCellControl, line, cell, column));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(column, QStringLiteral("Pocet"));
    EXPECT_FALSE(sheet->FindCellByControl(before, line, cell, column));
}

} // namespace

namespace {

TEST_F(SheetTest, ColumnsShownByTheHandler) {
    EditLine(0, 0);
    const int wide = sheet->width();
    bool showArea = false;
    // showArea is captured by reference, so the handler can change its answer between two passes.
    // It touches column 1 alone and leaves visible as it came for the others.
    sheet->OnColumnShow = [&](TVXSheet*, int32_t col, const QString&, bool& visible) {
        if (col == 1) visible = showArea;
    };
    sheet->Paint();
    EXPECT_FALSE(sheet->Columns.GetItem(1)->Visible);
    EXPECT_FALSE(Control(1)->isVisible());
    // The sheet loses the 70 pixels of the column and its separator. The third column moves to 120
    // + 1 = 121, right behind the first. The control is hidden as well, though its line is still
    // being edited.
    EXPECT_EQ(sheet->width(), wide - 71);
    EXPECT_EQ(sheet->Columns.GetItem(2)->Left, 121);
    showArea = true;
    // Asks the handler again; the Paint after it brings the layout back to the old width.
    sheet->CheckColVisibility();
    sheet->Paint();
    EXPECT_EQ(sheet->width(), wide);
    // Binding anew forgets the controls' paths and the last line.
    sheet->RecreateSheet();
    EXPECT_EQ(sheet->LastActiveLine(), -1);
    EXPECT_EQ(sheet->GetLineCnt(), 4);
}

} // namespace
