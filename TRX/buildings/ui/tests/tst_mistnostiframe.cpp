// The room and unit sheets on a floor record, driven through their sheet: converted areas, the
// button menus, refused coefficients, kind changes with their default coefficients, and the rooms
// window's totals.

#include "BuildingRecords.h"
#include "FrameGrab.h"
#include "MistnostiForm.h"
#include "MistnostiFrame.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPopupMenu.h"
#include "VXSheet.h"
#include "VXStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts calls of the OnDataChanged handler that the room button test installs. That test zeroes
// it just before choosing a menu entry, so the count covers that one choice.
int g_changes = 0;

// Rows live in the floor record's "Jednotky" list, and a frame edits them through its sheet. A
// test adds its rows, then builds the window, then types or calls handlers, and compares the
// stored row (Row) with the displayed text (Cell).
class PlochyFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterBuildingRecordClasses();
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        testutils::UseCzechLocale();
        status_ = std::make_unique<TVXAppStatus>();
        boxes_ = std::make_unique<testutils::MessageBoxRecorder>();
        floor_ = std::make_unique<TVXDataClassObject>(DC_PODLAZI());
    }
    // The windows go before floor_, because they were handed a raw pointer to it. Objects waiting
    // on deleteLater are then destroyed by flushing DeferredDelete, while the message box recorder
    // and status still exist.
    void TearDown() override {
        host_.reset();
        form_.reset();
        floor_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes_.reset();
        status_.reset();
        Globals->SetDefaults();
        testutils::ResetLocale();
    }
    // Builds the frame F inside a shown host form bound to floor_. The frame is a child of host_,
    // so the returned pointer must not be deleted and dies with host_. F needs a JednotkySheet
    // member, which becomes the sheet that Cell and Enter use.
    template <typename F> F* Make() {
        host_ = std::make_unique<TVXDialogForm>();
        host_->resize(860, 300);
        host_->SetDataObject(floor_.get(), nullptr);
        auto* f = new F(host_.get(), host_.get());
        f->resize(840, 280);
        host_->show();
        QApplication::setActiveWindow(host_.get());
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function returning F*.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        sheet_ = f->JednotkySheet;
        return f;
    }
    // The area is expression text, so "" makes a row without an area. The converted area is stored
    // as given and not worked out here; the NaN default stands for none yet.
    TVXDataObject* Add(const char* area, double k, uint8_t kind = 0, double converted = NaN_Double()) {
        auto* row = new TVXDataClassObject(DC_JEDNOTKA());
        row->SetExpression("Plocha", TVXExpression(area));
        row->SetDouble("Koeficient", k);
        row->SetByte("Typ_vymery", kind);
        row->SetDouble("Prepoctena_plocha", converted);
        floor_->GetList("Jednotky")->Insert(row);
        return row;
    }
    TVXDataObject* Row(uint16_t i) {
        return static_cast<TVXDataObject*>(floor_->GetList("Jednotky")->GetItem(i));
    }
    // Reads what the sheet displays, so a test can tell a stale cell from a wrong stored value.
    // sheet_ must be set first.
    QString Cell(int row, int col) { return sheet_->GetLine(row)->Cells[static_cast<size_t>(col)]->Text; }
    // Types text into the cell and leaves it with Tab.
    void Enter(int row, int col, const char* text) {
        QApplication::setActiveWindow(sheet_->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet_->window()));
        sheet_->setFocus();
        // Events are processed before and after moving to the cell so that focus has settled when
        // focusWidget() is asked for the editor.
        QCoreApplication::processEvents();
        sheet_->FocusOnColRow(col, row);
        QCoreApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Selects the old text so that typing replaces it. Empty text types nothing, so Backspace
        // has to delete the selection instead.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (*text)
            QTest::keyClicks(editor, QString::fromUtf8(text));
        else
            QTest::keyClick(editor, Qt::Key_Backspace);
        // The focus widget is asked for again, as typing may have moved the focus since editor was
        // fetched.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    std::vector<std::string> MenuTexts(TVXPopupMenu* menu) {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->text().toStdString());
        return out;
    }
    void Choose(TVXPopupMenu* menu, const char* text) {
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(text)) {
                menu->hide();
                // Returns right after triggering, so the loop does not touch the actions again if
                // the handler rebuilds the menu.
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << text;
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes_;
    std::unique_ptr<TVXDataClassObject> floor_;
    std::unique_ptr<TVXDialogForm> host_;
    std::unique_ptr<TFMistnostiForm> form_;
    // Not owned: it belongs to the frame, and stays null until Make or the test itself sets it.
    TVXSheet* sheet_ = nullptr;
};

TEST_F(PlochyFrames, RoomsConvertAreasAsTheyAreEntered) {
    Add("", 0.5);
    Add("", 1.0, 2);
    auto* f = Make<TFMistnostiFrame>();
    EXPECT_EQ(f->VXLabel1->text(), QString::fromUtf8("Seznam podlahových ploch jednotek:"));
    Enter(0, 3, "12 + 3");
    // The formula is kept as typed; only the converted area holds its result, (12 + 3) * 0.5 =
    // 7.5.
    EXPECT_STREQ(Row(0)->GetExpression("Plocha").c_str(), "12 + 3");
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Prepoctena_plocha"), 7.5);
    EXPECT_EQ(Cell(0, 6), "7,50");
    // An entered coefficient without an area gives 0.
    Enter(1, 5, "0,5");
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Koeficient"), 0.5);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Prepoctena_plocha"), 0.0);
    EXPECT_TRUE(boxes_->Shown().empty());
    Grab(f, "mistnosti_frame");
}

// Kinds 2 and 3 refuse 0.8 with a limit of 0.7, while kind 0 takes it and refuses only 1.2.
TEST_F(PlochyFrames, RefusedCoefficientsKeepTheirValue) {
    Add("10", 0.5, 2);
    Add("10", 0.5, 3);
    Add("10", 0.5, 0);
    Make<TFMistnostiFrame>();
    struct Case {
        int row;
        const char* text;
        double kept;
        const char* message; // null: accepted
    } cases[] = {{0, "0,8", 0.5, "Hodnota koeficientu může bý maximálně 0.7"},
                 {1, "0,8", 0.5, "Hodnota koeficientu může bý maximálně 0.7"},
                 {2, "0,8", 0.8, nullptr},
                 {2, "1,2", 0.8, "Hodnota koeficientu může bý maximálně 1.0"}};
    // The order matters: the last case expects 0.8 because the case before it stored that value in
    // the same row.
    for (const Case& c : cases) {
        const size_t before = boxes_->Shown().size();
        Enter(c.row, 5, c.text);
        EXPECT_DOUBLE_EQ(Row(static_cast<uint16_t>(c.row))->GetDouble("Koeficient"), c.kept)
            << c.row << c.text;
        if (c.message) {
            // The recorder accumulates boxes over the cases, so exactly one more is expected.
            // Being fatal, this check also keeps back() from reading an empty list.
            ASSERT_EQ(boxes_->Shown().size(), before + 1) << c.row << c.text;
            EXPECT_EQ(boxes_->Shown().back().text, c.message);
        } else {
            EXPECT_EQ(boxes_->Shown().size(), before);
        }
        // Leave the refusing cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(PlochyFrames, RoomButtonOffersTheNamesOfTheRowsKind) {
    Add("10", 1.0, 2);
    Add("10", 1.0, 6);
    Add("10", 1.0, 7);
    auto* f = Make<TFMistnostiFrame>();
    // The handler is called directly with the row first. It remembers the row in FRow and fills
    // the menu by that row's kind.
    f->JednotkySheetButtonClick(1, 2);
    EXPECT_EQ(f->FRow, 1);
    EXPECT_EQ(MenuTexts(f->VXPopupMenu1),
              (std::vector<std::string>{"chodby", "výtahové šachty", "ostatní zázemí"}));
    f->JednotkySheetButtonClick(0, 2);
    // Seven entries, not ten, show that the three names from the previous click were cleared
    // first.
    EXPECT_EQ(MenuTexts(f->VXPopupMenu1).size(), 7u);
    g_changes = 0;
    Globals->OnDataChanged = [](QWidget*) { ++g_changes; };
    Choose(f->VXPopupMenu1, "údržba");
    EXPECT_EQ(g_changes, 1); // the appraisal counts as changed
    EXPECT_EQ(Row(0)->GetString("Nazev"), Utf8ToVX("údržba"));
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("údržba"));
    f->JednotkySheetButtonClick(2, 2); // no names past the last kind
    EXPECT_TRUE(f->VXPopupMenu1->actions().isEmpty());
    f->VXPopupMenu1->hide();
}

TEST_F(PlochyFrames, UnitKindSetsItsDefaultCoefficient) {
    Add("20", 1.0, 0, 20.0);
    Add("10", 0.32, 0, 3.2);
    Add("15", 1.0, 0, 15.0);
    auto* f = Make<TFJednotkyFrame>();
    EXPECT_EQ(f->JednotkySheet->Columns.GetItem(2)->Caption, QString::fromUtf8("Typ výměry"));
    // Setting the byte on the record bypasses the sheet, so the change handler is called by hand.
    // The coefficient goes from 1.0 to 0.3, and the converted area becomes 20 * 0.3 = 6.
    Row(0)->SetByte("Typ_vymery", 2);
    f->JednotkySheetDataChanged(0, 2);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Koeficient"), 0.3);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Prepoctena_plocha"), 6.0);
    EXPECT_EQ(Row(0)->GetString("Typ_vymery_txt"), "balkon"_vx);
    EXPECT_EQ(Cell(0, 6), "6,00");
    Row(1)->SetByte("Typ_vymery", 3);
    f->JednotkySheetDataChanged(1, 2);
    // Here the 0.32 is still in place after the change to kind 3, unlike the 1.0 in the first row.
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Koeficient"), 0.32);
    EXPECT_EQ(Row(1)->GetString("Typ_vymery_txt"), "terasa"_vx);
    // A unit without an area has no converted area either.
    Enter(1, 3, "");
    EXPECT_STREQ(Row(1)->GetExpression("Plocha").c_str(), "");
    // NaN never equals itself, so an equality check could not test this.
    EXPECT_TRUE(std::isnan(Row(1)->GetDouble("Prepoctena_plocha")));

    f->JednotkySheetButtonClick(2, 1);
    EXPECT_EQ(MenuTexts(f->VXPopupMenu1).size(), 12u);
    // Choosing a unit name also sets the kind and its coefficient, and the area is converted
    // again: 15 * 0.6 = 9.
    Choose(f->VXPopupMenu1, "sklad");
    EXPECT_EQ(Row(2)->GetString("Nazev"), "sklad"_vx);
    EXPECT_EQ(Row(2)->GetByte("Typ_vymery"), 4);
    EXPECT_DOUBLE_EQ(Row(2)->GetDouble("Koeficient"), 0.6);
    EXPECT_DOUBLE_EQ(Row(2)->GetDouble("Prepoctena_plocha"), 9.0);
    EXPECT_EQ(Cell(2, 0), "sklad");

    Grab(f, "jednotky_frame");
}

TEST_F(PlochyFrames, RoomsWindowTotalsTheFloor) {
    Add("20", 1.0, 0, 20.0);
    // 4.4 deliberately differs from 15 * 0.3 = 4.5, so the total of 24.4 shows that stored
    // converted areas are summed, not recomputed on opening.
    Add("15", 0.3, 2, 4.4);
    // Its converted area is NaN, which would turn the whole total into NaN if it were added.
    Add("", 1.0, 0);
    // Must come before the form is constructed, as it supplies the data for the next form.
    SetNextFormData(floor_.get(), nullptr);
    form_ = std::make_unique<TFMistnostiForm>();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // Make is not used here, so sheet_ is set by hand for Enter.
    sheet_ = form_->FMistnostiFrame1->JednotkySheet;
    EXPECT_EQ(form_->VXStatusBar1->PanelText(0), QString::fromUtf8("Součet ploch: 35"));
    // The panel shows whole numbers, while the floor record keeps 24.4.
    EXPECT_EQ(form_->VXStatusBar1->PanelText(1), QString::fromUtf8("Součet upravených ploch: 24"));
    EXPECT_DOUBLE_EQ(floor_->GetDouble("PPlocha"), 35.0);
    EXPECT_DOUBLE_EQ(floor_->GetDouble("UPlocha"), 24.4);

    Enter(2, 3, "10"); // the frame converts first, then the window totals
    // The new row adds 10 to both totals, as its coefficient is 1.0: 35 + 10 = 45 and 24.4 + 10 =
    // 34.4.
    EXPECT_DOUBLE_EQ(floor_->GetDouble("PPlocha"), 45.0);
    EXPECT_DOUBLE_EQ(floor_->GetDouble("UPlocha"), 34.4);
    // Deleting the row of 20 must refresh the totals by itself, with no cell edit: 45 - 20 = 25
    // and 34.4 - 20 = 14.4.
    sheet_->DeleteLine(0);
    EXPECT_DOUBLE_EQ(floor_->GetDouble("PPlocha"), 25.0);
    EXPECT_DOUBLE_EQ(floor_->GetDouble("UPlocha"), 14.4);
    EXPECT_EQ(form_->VXStatusBar1->PanelText(1), QString::fromUtf8("Součet upravených ploch: 14"));
    Grab(form_.get(), "mistnosti_form_totals");
}

} // namespace
