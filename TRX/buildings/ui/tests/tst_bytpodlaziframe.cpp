// The floor areas of a unit in four grids on a unit record: captions by decree, the cells the
// frame fills (expression, its value or "???", the line for a new entry) and the locked labels.

#include "BuildingRecordFixture.h"
#include "BytPodlaziFrame.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VyhlaskaCode.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// The tests put areas into the lists of a unit record, build the frame on that record and read
// back what its captions and grids show. Entries go in before the frame is made, and
// InitFrameParams then sets the frame up for a decree before anything is checked. The last test
// runs the other way: it types and inserts in the grids and looks for the result in the record's
// lists. Cell texts are compared in full, so the entered expression, its value and the unit are
// all pinned.
class BytPodlaziFrame : public BuildingRecordTest {
protected:
    void Make() {
        MakeHost(820, 560);
        frame_ = new TFBytPodlaziFrame(host_.get(), host_.get());
        frame_->resize(800, 540);
        ShowHost();
    }
    // The row is built on the class of the very list it joins, so its fields match that list. The
    // area stays an expression, which lets a test pass "4*x" or an empty text as well as a number.
    void Add(const char* list, const char* name, const char* area) {
        auto* row = new TVXDataClassObject(record_->GetListClass(list));
        row->SetString("Nazev", Utf8ToVX(name));
        row->SetExpression("Plocha", TVXExpression(Utf8ToVX(area)));
        record_->GetList(list)->Insert(row);
    }

    TFBytPodlaziFrame* frame_ = nullptr;
};

TEST_F(BytPodlaziFrame, CaptionsFollowTheDecree) {
    Make();
    struct Case {
        VyhlaskaCode decree;
        const char* caption2;
        const char* caption3;
        bool panel4;
    } cases[] = {
        {VYHLASKA_3_2008, "Podlahové plochy balkonů, teras a pavlačí:",
         "Podlahové plochy sklepů a půd, které nejsou místnostmi:", true},
        {VYHLASKA_540_2002, "Podlahové plochy balkonů:", "Podlahové plochy teras:", false},
        {VYHLASKA_452_2003, "Podlahové plochy balkonů:", "Podlahové plochy teras a sklepů:", false},
        {VYHLASKA_178_1994, "Podlahové plochy balkonů:", "Podlahové plochy teras:", false},
        {VYHLASKA_364_2010 | VYHLASKA_BANK_FLAG, "Podlahové plochy balkonů, teras a pavlačí:",
         "Podlahové plochy sklepů a půd, které nejsou místnostmi:", true},
        {VYHLASKA_76_2007, "Podlahové plochy balkonů:", "Podlahové plochy teras a sklepů:", false},
    };
    // One frame serves all the cases, so each call must also undo the one before: the fourth panel
    // goes from shown to hidden and later back to shown.
    for (const Case& c : cases) {
        frame_->InitFrameParams(c.decree);
        EXPECT_EQ(frame_->VXLabel[0]->text(), QString::fromUtf8("Podlahové plochy jednotek:"));
        EXPECT_EQ(frame_->VXLabel[1]->text(), QString::fromUtf8(c.caption2)) << int(c.decree);
        EXPECT_EQ(frame_->VXLabel[2]->text(), QString::fromUtf8(c.caption3)) << int(c.decree);
        // isHidden tells whether the panel itself was hidden, whatever the state of its parents.
        EXPECT_EQ(!frame_->VXPanel[3]->isHidden(), c.panel4) << int(c.decree);
    }
}

TEST_F(BytPodlaziFrame, GridsShowAreasAndTheirValues) {
    Add("Plocha", "pokoj", "12+3");
    Add("Plocha", "kuchyň", "4*x");
    Add("Plocha", "chodba", "");
    Add("Plocha B", "lodžie", "123456789");
    Make();
    frame_->InitFrameParams(VYHLASKA_3_2008);
    TVXGrid* g = frame_->VXGrid1;
    // Three entries and the line for a new one.
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cell(0, 0), QString::fromUtf8("název:"));
    EXPECT_EQ(g->Cell(1, 0), "pokoj");
    EXPECT_EQ(g->Cell(2, 0), "plocha:");
    EXPECT_EQ(g->Cell(3, 0), "12+3;= 15,00 m2");
    EXPECT_EQ(g->Cell(3, 1), "4*x;= ??? m2");
    EXPECT_EQ(g->Cell(3, 2), ";= ??? m2");
    EXPECT_EQ(g->Cell(1, 3), "");
    EXPECT_EQ(g->Cell(3, 3), ";= ??? m2"); // the line for a new entry
    EXPECT_EQ(frame_->VXGrid2->Cell(3, 0), "123456789;= 123456789,00 m2");
    // An empty list shows only the line for a new entry.
    EXPECT_EQ(frame_->VXGrid4->RowCount(), 1);
    EXPECT_EQ(frame_->VXGrid4->Cell(0, 0), QString::fromUtf8("název:"));

    for (int col = 0; col < 4; ++col) {
        // 9 is neither of the expected answers, so a handler that leaves the state untouched
        // fails.
        uint8_t state = 9;
        frame_->VXGridEnableCell(g, col, 0, state);
        EXPECT_EQ(state, col == 0 || col == 2 ? 1 : 0) << col;
    }
    Grab(frame_, "byt_podlazi_frame");
}

TEST_F(BytPodlaziFrame, AreasEnteredInTheGridsGoToTheirLists) {
    Add("Plocha", "pokoj", "12");
    Make();
    frame_->InitFrameParams(VYHLASKA_3_2008);
    // Cell editors depend on the keyboard focus, which needs an active window.
    QApplication::setActiveWindow(host_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    auto click = [](TVXGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QCoreApplication::processEvents();
    };
    TVXGrid* g = frame_->VXGrid1;
    click(g, 3, 0);
    auto* area = dynamic_cast<TVXExpEdit*>(g->CurrentEditor());
    ASSERT_NE(area, nullptr);
    area->Edit()->setText("2*5");
    click(g, 1, 0); // leaving the cell stores it
    ASSERT_EQ(record_->GetList("Plocha")->Count(), 1u);
    EXPECT_STREQ(
        static_cast<TVXDataObject*>(record_->GetList("Plocha")->GetItem(0))->GetExpression("Plocha").c_str(),
        "2*5");
    EXPECT_EQ(g->Cell(3, 0), "2*5;= 10,00 m2");

    // A line the grid inserts makes an entry of its list, and the grid grows to show all lines.
    TVXGrid* g4 = frame_->VXGrid4;
    const int before = g4->height();
    // INT_MAX lies beyond the last line, so the new line lands at the end: one row becomes two and
    // the height grows by one default row.
    ASSERT_TRUE(g4->InsertLine(INT_MAX));
    QCoreApplication::processEvents();
    EXPECT_EQ(record_->GetList("Plocha G")->Count(), 1u);
    EXPECT_EQ(g4->RowCount(), 2);
    EXPECT_EQ(g4->height(), before + g4->DefaultRowHeight);
}

} // namespace
