// The building inspection window "Dohlídka nemovitosti" with its construction-elements grid:
// the completion modes, typing, splitting and joining rows, the description offers, and closing
// the window into its protocol.

#include "ConstructionGrid.h"
#include "EditorVybaveni.h"
#include "Grab.h"
#include "ProtocolRecords.h"
#include "ProtokolySubItem.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSheet.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace testutils;

namespace {

// One line of the elements grid. The part is the percentage of its element that the row covers,
// and the share is the element's percentage in the building. So {0, 1, 40, 25, 50} is a second row
// of element 0 that covers 40 % of it, is half done and adds 25 × 0.40 × 0.50 = 5 to the
// building's completion.
struct Row {
    uint8_t element, index, part;
    double share, completion;
};

// Tests a building's window on records made by hand. AddBuilding puts a building with chosen rows
// into protocol_, Open shows it in window_, and the tests then act through the grid and compare
// its cells with the records. The records have to outlive the window that shows them, which fixes
// the order in TearDown.
class ProtocolWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs once for the whole suite; the record classes must be registered before SetUp
        // creates the first record by its class number.
        VXLibraryInit();
        InitGlobals();
        RegisterSharedRecordClasses();
        RegisterProtocolRecordClasses();
    }
    void SetUp() override {
        // The cell and edit texts are compared with a decimal comma, as in "35,00", so the tests
        // cannot depend on the machine's own locale.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        InitVXControls();
        status_ = std::make_unique<TVXAppStatus>();
        SetEditorVybaveniStore(&store_);
        protocol_ = std::make_unique<TVXDataClassObject>(DC_COJ_PROTOKOLY_ITEM());
    }
    void TearDown() override {
        // A test may have closed the window already; the QPointer is then null and delete does
        // nothing. The window goes before protocol_ because it shows a building held there.
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        protocol_.reset();
        // The store is a member of this object, so the global pointer to it must be taken back
        // before the object is destroyed.
        SetEditorVybaveniStore(nullptr);
        status_.reset();
        QLocale::setDefault(QLocale::c());
    }
    // A building of the protocol's list with the given rows (the standard ones when none).
    TVXDataObject* AddBuilding(const std::vector<Row>& rows, double completion = 0, uint8_t mode = 0) {
        auto* b = new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM());
        b->SetString("Nazev", "Rodinný dům"_vx);
        b->SetDouble("Rozestavěnost"_vx.c_str(), completion);
        // Mode 0 computes the completion from the rows, so a value passed with it is replaced once
        // the window opens. Mode 1 keeps the value as an estimate.
        b->SetByte("Rozestavěnost typ"_vx.c_str(), mode);
        TVXList* list = b->GetList("Konstrukce");
        if (!rows.empty()) list->Clear(true);
        for (const Row& r : rows) {
            auto* e = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
            e->SetString("Název"_vx.c_str(), Utf8ToVX(("Konstrukce " + std::to_string(r.element)).c_str()));
            e->SetByte("Konstrukce", r.element);
            e->SetByte("Index", r.index);
            e->SetByte("Podil100", r.part);
            e->SetDouble("Podíl"_vx.c_str(), r.share);
            e->SetDouble("Rozestavěnost"_vx.c_str(), r.completion);
            list->Insert(e);
        }
        // The building is left to the protocol's list from here on, and the tests do not delete it
        // themselves.
        protocol_->GetList("Stavby")->Insert(b);
        return b;
    }
    TFProtokolySubItem* Open(TVXDataObject* building) {
        // The window takes its record while it is constructed, so this call has to come right
        // before the constructor.
        SetNextFormData(building, nullptr);
        window_ = new TFProtokolySubItem();
        window_->show();
        QCoreApplication::processEvents();
        return window_;
    }
    static TVXDataObject* Element(TVXDataObject* building, uint16_t i) {
        return static_cast<TVXDataObject*>(building->GetList("Konstrukce")->GetItem(i));
    }
    static double Completion(TVXDataObject* r) { return r->GetDouble("Rozestavěnost"_vx.c_str()); }
    static void ClickCell(TVXGrid* grid, int32_t col, int32_t row) {
        // The cell must be selected first, since CurrentEditor gives the editor of the selected
        // cell; the click then goes to the middle of that editor.
        ASSERT_TRUE(grid->NewSelection(col, row));
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
    }

    std::unique_ptr<TVXAppStatus> status_;
    TEditorVybaveni store_;
    std::unique_ptr<TVXDataClassObject> protocol_;
    QPointer<TFProtokolySubItem> window_;
};

TEST_F(ProtocolWindows, CompletionModesOfTheBuildingWindow) {
    TVXDataObject* b =
        AddBuilding({{0, 0, 60, 25, 100}, {0, 1, 40, 25, 50}, {1, 0, 100, 75, 20}, {2, 0, 100, 0, 0}});
    TFProtokolySubItem* w = Open(b);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Dohlídka nemovitosti"));
    TVXGrid* grid = w->findChild<TVXGrid*>("VSGrid1");
    auto* edit = w->findChild<TVXDoubleEdit*>("VXDoubleEdit4");
    auto* label = w->findChild<TVXLabel*>("VXLabel29");
    auto* mode = w->findChild<TVXGroupBox*>("VXGroupBox9");
    ASSERT_TRUE(grid && edit && label && mode);

    // Opened in computed mode: recomputed from the rows.
    EXPECT_DOUBLE_EQ(Completion(b), 35.0);
    // The 35 comes from the rows: element 0 is 60 % complete rows and 40 % half done ones, 0.6 ×
    // 100 + 0.4 × 50 = 80, and with its share of 25 gives 20. Element 1 adds 75 × 0.20 = 15, and
    // element 2 has no share and adds nothing.
    EXPECT_EQ(edit->text(), "35,00");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(label->text(), QString::fromUtf8("Vypočtená rozestavěnost:"));
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cell(2, 0), "25,00");
    EXPECT_EQ(grid->Cell(5, 1), "40");
    EXPECT_EQ(grid->Cell(9, 1), "50,00");
    for (int col = 0; col < 12; ++col) {
        SCOPED_TRACE(col);
        const bool editable = col == 4 || col == 5 || col == 9 || col == 11;
        // AllowedCell answers true for a cell that is closed to editing, hence the negation. Open
        // are the description (4), the part (5), the completion (9) and the split button (11).
        EXPECT_EQ(grid->AllowedCell(col, 0), !editable);
        EXPECT_TRUE(grid->AllowedCell(col, 3)) << "a row without share";
        // A row without share keeps its text in columns 1, 3 and 6 and is blank in the others.
        EXPECT_EQ(grid->Cell(col, 3).isEmpty(), col != 1 && col != 3 && col != 6);
    }

    // Estimated: the edit takes the typing, the rows' completion is not edited.
    w->findChild<TVXRadioButton*>("VXRadioButton2")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(b->GetByte("Rozestavěnost typ"_vx.c_str()), 1);
    EXPECT_EQ(label->text(), QString::fromUtf8("Odhadnutá rozestavěnost:"));
    EXPECT_TRUE(edit->isEnabled());
    // True means closed here too: the completion column is locked in estimated mode, while the
    // part in column 5 can still be edited.
    EXPECT_TRUE(grid->AllowedCell(9, 0));
    EXPECT_FALSE(grid->AllowedCell(5, 0));
    // A value unlike the computed one, so going back to computed mode has to be seen replacing it
    // with 35.
    b->SetDouble("Rozestavěnost"_vx.c_str(), 48);

    // Computed again: recomputed, and the typed completion of a row counts.
    w->findChild<TVXRadioButton*>("VXRadioButton1")->click();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Completion(b), 35.0);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(label->text(), QString::fromUtf8("Vypočtená rozestavěnost:"));
    ASSERT_TRUE(grid->NewSelection(9, 2));
    auto* cell = dynamic_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(cell, nullptr);
    // Changes just the text in the editor; SetData below writes it to the record and sets off the
    // new computation.
    cell->setText("100");
    ASSERT_TRUE(grid->SetData(9, 2));
    EXPECT_DOUBLE_EQ(Completion(Element(b, 2)), 100.0);
    // Element 1 is now complete: 25 × 0.80 + 75 × 1.00 = 95.
    EXPECT_DOUBLE_EQ(Completion(b), 95.0);
    EXPECT_EQ(edit->text(), "95,00");

    w->resize(1029, 770);
    QCoreApplication::processEvents();
    const QImage image = w->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(NotOneColour(image));
    image.save(GrabPath("protocol_building_window.png"));
}

TEST_F(ProtocolWindows, SplittingAndJoiningRowsInTheGrid) {
    TVXDataObject* b = AddBuilding({{0, 0, 100, 40, 100}, {1, 0, 9, 60, 50}});
    TFProtokolySubItem* w = Open(b);
    TVXGrid* grid = w->Grid->VSGrid1;
    TVXList* rows = b->GetList("Konstrukce");

    ClickCell(grid, 11, 0);
    ASSERT_EQ(rows->Count(), 3u);
    ASSERT_EQ(grid->RowCount(), 3);
    // The 100 is halved, and the copy stands below its source with index 1 and the same
    // completion.
    EXPECT_EQ(grid->Cell(5, 0), "50");
    EXPECT_EQ(grid->Cell(5, 1), "50");
    EXPECT_EQ(grid->Cell(1, 1), "Konstrukce 0") << "the copy's line shows the copy";
    EXPECT_EQ(grid->Cell(9, 1), "100,00");
    EXPECT_EQ(Element(b, 1)->GetByte("Index"), 1);

    // The last row: 9 gives 5 kept and 4 copied, the copy above it.
    ClickCell(grid, 11, 2);
    ASSERT_EQ(rows->Count(), 4u);
    EXPECT_EQ(grid->Cell(5, 2), "4");
    EXPECT_EQ(grid->Cell(5, 3), "5");
    EXPECT_EQ(Element(b, 2)->GetByte("Index"), 1);
    EXPECT_EQ(Element(b, 3)->GetByte("Index"), 0);
    // 40 × 1.00 + 60 × (0.04 + 0.05) × 0.50 = 40 + 2.7 = 42.7, the same as with the undivided 9.
    // The tolerance is there because such fractions are not exact in binary.
    EXPECT_NEAR(Completion(b), 42.7, 1e-9) << "a split changes no sum";

    // Deleting the copy joins its part back; the only row of an element stays.
    {
        // Each recorder lives in its own block, so the boxes counted belong to the one deletion
        // beside it.
        MessageBoxRecorder boxes;
        EXPECT_TRUE(grid->DeleteLine(1));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    ASSERT_EQ(rows->Count(), 3u);
    EXPECT_EQ(grid->Cell(5, 0), "100");
    EXPECT_EQ(Element(b, 0)->GetByte("Podil100"), 100);
    {
        MessageBoxRecorder boxes;
        // After the join, row 0 is the only row of element 0, so the deletion is refused with a
        // message and the rows stay as they are.
        EXPECT_FALSE(grid->DeleteLine(0));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Poslední položku dané konstrukce nelze odstranit.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba!!");
    }
    EXPECT_EQ(rows->Count(), 3u);
}

TEST_F(ProtocolWindows, DescriptionOffersAreThoseOfTheElement) {
    // The last argument is one more than the element's number in the row: the text stored with 2
    // is offered for element 1, and the one stored with 1 must not appear there.
    StoreVybaveniItem(&store_, "zdivo cihelné"_vx, 0, 2);
    StoreVybaveniItem(&store_, "pasy betonové"_vx, 0, 1);
    TVXDataObject* b = AddBuilding({{0, 0, 100, 40, 100}, {1, 0, 100, 60, 100}});
    TVXGrid* grid = Open(b)->Grid->VSGrid1;
    ASSERT_TRUE(grid->NewSelection(4, 1));
    auto* combo = dynamic_cast<TVXComboBox*>(grid->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QString::fromUtf8("zdivo cihelné"));
    combo->setCurrentIndex(0);
    // Choosing an entry changes the combo box; SetData carries the text into the row's
    // description.
    ASSERT_TRUE(grid->SetData(4, 1));
    EXPECT_EQ(VXToUtf8(Element(b, 1)->GetString("Popis")), "zdivo cihelné");
}

// What the protocol window's completion edit was told, outliving the window.
std::vector<double>& Notified() {
    static std::vector<double> values;
    return values;
}

// A stand-in for the protocol window: the buildings sheet and the completion edit it shows.
class TProtocolHost : public TVXChildForm {
public:
    TProtocolHost() {
        Sheet = new TVXSheet(this, this);
        Sheet->setObjectName("VXSheet1");
        // The references tie the sheet to the protocol's list of buildings and the edit below to
        // the protocol's own completion.
        Sheet->Reference = "Stavby";
        TGridColumn* c = Sheet->Columns.Add();
        c->Reference = c->Name = "Nazev";
        c->ColumnType = gctStatic;
        c->SetWidth(200);
        Edit = new TVXDoubleEdit(this, this);
        Edit->setObjectName("VXDoubleEdit4");
        Edit->SetDecimalPlaces(2);
        Edit->Reference = QString::fromUtf8("Rozestavěnost");
        Edit->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
            // Calls made while loading are left out: the record still holds 5 then, so the text
            // check would fail and the list would get a value besides the 65.
            if (onLoad) return;
            Notified().push_back(v);
            EXPECT_EQ(Edit->text(), "65,00") << "shown before it is told";
        };
        // Comes last, when both controls have their references, columns and callback.
        Loaded();
    }
    TVXSheet* Sheet;
    TVXDoubleEdit* Edit;
};

TEST_F(ProtocolWindows, ClosingFoldsTheBuildingsIntoTheProtocol) {
    TVXDataObject* first = AddBuilding({{0, 0, 100, 100, 100}});
    AddBuilding({}, 75, 1);
    AddBuilding({}, 20, 1);
    // A value that no folding in this test yields, so an untouched protocol can be told from a
    // recomputed one.
    protocol_->SetDouble("Rozestavěnost"_vx.c_str(), 5);

    // Opened on its own: closing changes nothing but the building.
    Open(first)->CloseNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_DOUBLE_EQ(Completion(first), 100.0);
    EXPECT_DOUBLE_EQ(Completion(protocol_.get()), 5.0);

    // Opened from the protocol window's sheet: it closes with the protocol window and folds.
    SetNextFormData(protocol_.get(), nullptr);
    QPointer<TProtocolHost> host = new TProtocolHost();
    host->show();
    window_ = OpenProtocolBuilding(first, host->Sheet, protocol_.get(), host.data());
    ASSERT_FALSE(window_.isNull());
    EXPECT_EQ(status_->ActiveWindow, window_.data());
    // Closing the host must close the building window while the host's edit still exists, since
    // the folded value is shown there and its callback is run.
    host->CloseNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull()) << "closed with the protocol window";
    EXPECT_TRUE(host.isNull());
    // The plain mean of the three buildings: (100 + 75 + 20) / 3 = 65. The first is computed from
    // its one complete row, the other two keep their estimates.
    EXPECT_DOUBLE_EQ(Completion(protocol_.get()), 65.0);
    EXPECT_EQ(Notified(), std::vector<double>{65.0}) << "the protocol window recomputes its prices";

    // A protocol without buildings gets 0.
    protocol_->GetList("Stavby")->Clear(true);
    // Not inserted into the protocol's list, so it does not count as one of its buildings, and the
    // test has to delete it itself once the window is gone.
    auto* only = new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM());
    TFProtokolySubItem* w = Open(only);
    // Just the protocol is given; the two null arguments mean that the folding has to manage with
    // no sheet and no protocol window to update.
    w->SetOpener(nullptr, protocol_.get(), nullptr);
    w->CloseNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete only;
    // With an empty list there is no mean to take, and the 65 from before must not stay.
    EXPECT_EQ(Completion(protocol_.get()), 0.0);
}

} // namespace
