// The index-method frame with its coefficient sheet and the unit-price frame, each in an object
// window of its own kind: the options shown and chosen, the own values and their bounds, and the
// plot grids with what they show and take.

#include "PozemkyCM.h"
#include "PozemkyCMFrame.h"
#include "PozemkyIFrame.h"
#include "PozemkyIM.h"
#include "PozemkyIMFrame.h"

#include "VyhlaskaCode.h"

#include "GridEntry.h"
#include "KorekceFrame.h"
#include "MarketLandRecords.h"
#include "ObjectFrameFixture.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The plot is built from the class of the list it goes into, so its fields fit that list. The list
// is handed the new plot and nothing here deletes it. The returned pointer lets a caller set
// further fields, as the unit-price test does with "Jedn_cena".
TVXDataObject* AddPlot(TVXDataObject& in, const char* list, const char* name, double area) {
    auto* plot = new TVXDataClassObject(in.GetListClass(list));
    plot->SetString("Nazev", Utf8ToVX(name));
    plot->SetString("PC", "12/3"_vx);
    plot->SetDouble("Vymera", area);
    in.GetList(list)->Insert(plot);
    return plot;
}

// A test must assign the frame it opened to im_ before it calls Sheet(), Option(), Click(),
// Checked(), In() or Price(), since these go through im_ without a null check. Row() and States()
// take their grid as an argument and work with either frame.
class PozemkyIMFrames : public ObjectFrameTest {
protected:
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemkyIM();
        RegisterPozemkyCM();
        InstallLandFrames();
    }

    // The input is filled before the window opens, so the frame starts from the filled data. A
    // missing frame is recorded with EXPECT, because the ASSERT macros work only in functions
    // returning void; each caller therefore repeats the null check with ASSERT_NE before it uses
    // the result.
    template <class F> F* OpenKind(const char* kind, const std::function<void(TVXDataObject&)>& fill = {}) {
        TVXObject* object = MakeObject(VYHLASKA_NOT_SET, kind, "Pozemek");
        // With no fill given the std::function is empty, and calling it would throw.
        if (fill) fill(Input(object));
        F* frame = Open<F>(object, 1100);
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_EQ(window_->FrameParam, 0);
        }
        return frame;
    }
    TFPozemkyIFrame* Sheet() { return im_->FPozemkyIFrame1; }
    // Finds the radio button of group j by its Index, the code that is stored when it is chosen;
    // 255 is the own value. An unknown code fails the test and gives null, which Click() tolerates
    // but the direct calls in the tests do not.
    TVXRadioButton* Option(int j, int code) {
        for (TVXRadioButton* b : Sheet()->Groups[j]->findChildren<TVXRadioButton*>())
            if (b->Index == code) return b;
        ADD_FAILURE() << "no option " << code << " in " << j;
        return nullptr;
    }
    void Click(int j, int code) {
        TVXRadioButton* b = Option(j, code);
        if (!b) return;
        // By default mouseClick aims at the widget's centre, which on a wide button can lie to the
        // right of a short caption. A point 8 pixels from the left edge stays near the indicator.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        QCoreApplication::processEvents();
    }
    // Gives -1 when no button of the group is checked, a value that matches no option code.
    int Checked(int j) {
        int found = -1;
        for (TVXRadioButton* b : Sheet()->Groups[j]->findChildren<TVXRadioButton*>())
            if (b->isChecked()) found = b->Index;
        return found;
    }
    // Types into the edit and leaves it with Tab, as the valuer does.
    void Type(QWidget* edit, const char* text) {
        // Ctrl+A selects the old text so that the typed text replaces it. Tab is sent to whichever
        // widget holds the focus by then, and leaving the edit is what brings its value to the
        // range check and into the data.
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, U(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    TVXDataObject& In() { return *im_->DataObject; }
    // Calculates straight from the stored input into a scratch record, so the price shows what the
    // frame has written to the data and leaves the object's own results alone.
    double Price() {
        TVXDataClassObject result(DC_POZEMKY_IM_V());
        return CalcPozemkyIMRecord(In(), &result);
    }
    static std::vector<QString> Row(TVXGrid* grid, int row) {
        std::vector<QString> cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells.push_back(grid->Cell(c, row));
        return cells;
    }
    // Calls the frame's handler directly for each column of row 0. The state starts at 9, which no
    // expected list contains, so a cell that the handler leaves undecided shows up as a mismatch.
    template <class F>
    static std::vector<int> States(F* frame, TVXGrid* grid,
                                   void (F::*handler)(TVXGrid*, int32_t, int32_t, uint8_t&)) {
        std::vector<int> states;
        for (int c = 0; c < grid->ColCount(); ++c) {
            uint8_t state = 9;
            (frame->*handler)(grid, c, 0, state);
            states.push_back(state);
        }
        return states;
    }

    // Stays null in the unit-price test, which keeps its frame in a local variable instead.
    TPozemkyIMMainFrame* im_ = nullptr;
};

TEST_F(PozemkyIMFrames, NewObjectShowsOptionOneInEveryGroupWithTheValuesBeside) {
    im_ = OpenKind<TPozemkyIMMainFrame>("Pozemky IM");
    ASSERT_NE(im_, nullptr);
    EXPECT_TRUE(im_->FKorekceFrame1->isVisibleTo(im_));
    const char* titles[6] = {"A - Územní struktura (0.6 - 1.5)",
                             "B - Typ stavebního pozemku (0.4 - 1.5)",
                             "C - Třída velikosti obce podle počtu obyvatel (0.4 - 3.5)",
                             "D - Obchodní resp. průmyslová poloha (0.5 - 2.5)",
                             "E - Územní připravenost, infrastruktura (0.5 - 1.25)",
                             "F - Speciální charakteristiky volitelné (0.3 - 1.5)"};
    // The options from the table alone; the "vlastní:" button with code 255 comes on top. Group 2
    // therefore holds 9 + 1 = 10 radio buttons.
    const int options[6] = {2, 3, 9, 5, 4, 3};
    // The same ranges as in the titles above, here as the limits of the own-value edits. A changed
    // range has to be changed in both arrays.
    const double bounds[6][2] = {{0.6, 1.5}, {0.4, 1.5}, {0.4, 3.5}, {0.5, 2.5}, {0.5, 1.25}, {0.3, 1.5}};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        TVXGroupBox* g = Sheet()->Groups[j];
        EXPECT_EQ(g->title(), U(titles[j]));
        // A control's reference carries the index in its text, "K_Idx.#2", while the data calls
        // pass it separately, as in GetByte("K_Idx.%", 2). Both name the same element.
        EXPECT_EQ(g->Reference, QString("K_Idx.#%1").arg(j));
        EXPECT_EQ(g->findChildren<TVXRadioButton*>().size(), options[j] + 1);
        EXPECT_EQ(Checked(j), 1);
        EXPECT_EQ(Option(j, 255)->text(), U("vlastní:"));
        EXPECT_DOUBLE_EQ(Sheet()->OwnValues[j]->MinValue, bounds[j][0]);
        EXPECT_DOUBLE_EQ(Sheet()->OwnValues[j]->MaxValue, bounds[j][1]);
        EXPECT_EQ(Sheet()->OwnValues[j]->DecimalPlaces, 2);
        EXPECT_EQ(Sheet()->OwnTexts[j]->Reference, QString("K_Str.#%1").arg(j));
    }
    // The values as the table gives them, beside their options.
    QStringList shown;
    // The labels come in child order, so the comparison also fixes their sequence. They are
    // written with a decimal point, unlike the edits, which show a comma as in "0,90".
    for (TVXLabel* l : Sheet()->Groups[4]->findChildren<TVXLabel*>())
        shown << l->text();
    EXPECT_EQ(shown, (QStringList{"0.5", "0.75", "1.0", "1.25"}));
    EXPECT_EQ(Option(3, 1)->text(), U("venkovská oblast"));
    // ValueText takes hundredths: 60 is 0.60 and loses its last zero, 200 keeps one decimal as
    // "2.0", and 5 needs both places as "0.05".
    EXPECT_EQ(TFPozemkyIFrame::ValueText(60), "0.6");
    EXPECT_EQ(TFPozemkyIFrame::ValueText(200), "2.0");
    EXPECT_EQ(TFPozemkyIFrame::ValueText(5), "0.05");
    // No plot has been entered yet, so there is no area to be priced.
    EXPECT_NEAR(Price(), 0.0, 1e-12);
    Grab("pozemkyim_frame");
    im_->VXScrollBox1->verticalScrollBar()->setValue(im_->VXScrollBox1->verticalScrollBar()->maximum());
    Grab("pozemkyim_frame_bottom");
}

TEST_F(PozemkyIMFrames, OwnValuesStayWithinTheRangeAndStayStoredBesideAnOption) {
    im_ = OpenKind<TPozemkyIMMainFrame>("Pozemky IM", [](TVXDataObject& in) {
        in.SetDouble("Zakl_cena", 200);
        AddPlot(in, "Pozemky", "stavební", 10);
        // Each pair is a group and its chosen option, so all six groups get a code. Group 2 starts
        // at option 5, the one that is later exchanged for an own value and restored.
        for (auto [j, code] : {std::pair{0, 2}, {1, 3}, {2, 5}, {3, 3}, {4, 3}, {5, 2}})
            in.SetByte("K_Idx.%", uint8_t(code), uint16_t(j));
    });
    ASSERT_NE(im_, nullptr);
    EXPECT_EQ(Checked(2), 5);
    // 10 m2 at 200 make 2000, so the coefficients together count for 3.51. With the own value 0.9
    // in group 2 the price below is 5265, or 2.6325 times 2000; the ratio 0.9 / 1.2 = 0.75 between
    // the two prices puts option 5 at 1.2.
    EXPECT_NEAR(Price(), 7020, 1e-9);

    // The recorder has to exist before the first entry out of range. Its count is checked again at
    // the end, which shows that the accepted entries and the switching between options raised no
    // further message.
    testutils::MessageBoxRecorder boxes;
    Click(2, 255);
    EXPECT_EQ(In().GetByte("K_Idx.%", 2), 255);
    // 4 lies above the upper bound 3.5 of group 2. The message names the range with two decimals
    // and commas, and the stored value stays at 0.
    Type(Sheet()->OwnValues[2], "4");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("0,40 - 3,50"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_EQ(In().GetDouble("K_Dbl.%", 2), 0.0);
    Type(Sheet()->OwnValues[2], "0,9");
    Type(Sheet()->OwnTexts[2], "okres");
    EXPECT_DOUBLE_EQ(In().GetDouble("K_Dbl.%", 2), 0.9);
    EXPECT_EQ(VXToUtf8(In().GetString("K_Str.%", 2)), "okres");
    EXPECT_NEAR(Price(), 5265, 1e-9);

    // Back to an option: the own value and text stay stored and count for nothing.
    Click(2, 5);
    EXPECT_EQ(Checked(2), 5);
    EXPECT_EQ(In().GetByte("K_Idx.%", 2), 5);
    EXPECT_DOUBLE_EQ(In().GetDouble("K_Dbl.%", 2), 0.9);
    EXPECT_EQ(Sheet()->OwnTexts[2]->text(), "okres");
    EXPECT_NEAR(Price(), 7020, 1e-9);
    // Choosing "vlastní:" again takes them up as they were.
    Click(2, 255);
    EXPECT_EQ(Sheet()->OwnValues[2]->text(), "0,90");
    EXPECT_NEAR(Price(), 5265, 1e-9);
    // The other coefficients were not touched.
    EXPECT_EQ(In().GetByte("K_Idx.%", 3), 3);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(PozemkyIMFrames, IndexFrameGridsShowAndTakeTheirOwnPlots) {
    im_ = OpenKind<TPozemkyIMMainFrame>("Pozemky IM", [](TVXDataObject& in) {
        AddPlot(in, "Pozemky", "zahrada", 812.25);
        AddPlot(in, "Pozemky_ostatni", "louka", 1500);
        AddPlot(in, "Pozemky_ostatni", "les", 20);
    });
    ASSERT_NE(im_, nullptr);
    // Both grids show one row more than their list has plots, the empty row for a new entry: 1 + 1
    // = 2 here and 2 + 1 = 3 in the second grid.
    EXPECT_EQ(im_->VXGrid1->RowCount(), 2);
    EXPECT_EQ(im_->VXGrid2->RowCount(), 3);
    EXPECT_EQ(Row(im_->VXGrid1, 0), (std::vector<QString>{U("Název:"), U("zahrada"), U("P.č.:"), U("12/3"),
                                                          U("Výměra:"), U("812,25"), U("m2")}));
    EXPECT_EQ(Row(im_->VXGrid2, 1)[5], U("20"));
    // The row for a new plot already has its captions and the unit, while its value cells stay
    // empty.
    EXPECT_EQ(Row(im_->VXGrid2, 2),
              (std::vector<QString>{U("Název:"), "", U("P.č.:"), "", U("Výměra:"), "", U("m2")}));
    // State 0 marks the cells that take an entry, here columns 1, 3 and 5 for name, parcel and
    // area; state 1 marks the captions and the unit between them.
    const std::vector<int> open{1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(States(im_, im_->VXGrid1, &TPozemkyIMMainFrame::VXGridEnableCell), open);
    EXPECT_EQ(States(im_, im_->VXGrid2, &TPozemkyIMMainFrame::VXGridEnableCell), open);

    // A plot entered in the new row of the second grid belongs to the other plots.
    EnterCell(im_->VXGrid2, 5, 2, 300.0);
    // This has to be an ASSERT, because GetItem(2) below relies on a third plot being there.
    ASSERT_EQ(In().GetList("Pozemky_ostatni")->Count(), 3u);
    EXPECT_EQ(In().GetList("Pozemky")->Count(), 1u);
    auto* added = dynamic_cast<TVXDataObject*>(In().GetList("Pozemky_ostatni")->GetItem(2));
    EXPECT_DOUBLE_EQ(added->GetDouble("Vymera"), 300.0);
    EXPECT_EQ(im_->VXGrid2->Cell(5, 2), U("300"));
    // The inserted row has its labels at once.
    EXPECT_EQ(im_->VXGrid2->Cell(4, 2), U("Výměra:"));
    // Row 3 is the next empty row: the entry turned row 2 into a plot, so the count grows from 3
    // to 4.
    EXPECT_EQ(im_->VXGrid2->Cell(6, 3), U("m2"));
    EXPECT_EQ(im_->VXGrid2->RowCount(), 4);
    // The panels grow with the grid: the new row is not cut off.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(im_->VXGrid2->height(), 4 * im_->VXGrid2->DefaultRowHeight + 4);
    // geometry() is measured in the parent's coordinates, so the check goes outwards step by step:
    // the grid must end inside VXPanel3, and VXPanel3 inside VXPanel6.
    EXPECT_LE(im_->VXGrid2->geometry().bottom(), im_->VXPanel3->height());
    EXPECT_LE(im_->VXPanel3->geometry().bottom(), im_->VXPanel6->height());
    Grab("pozemkyim_frame_plots");
}

TEST_F(PozemkyIMFrames, UnitPriceGridShowsTenColumnsAndTakesTheUnitPrice) {
    auto* cm = OpenKind<TPozemkyCMMainFrame>("Pozemky CM", [](TVXDataObject& in) {
        AddPlot(in, "Pozemky", "zahrada", 120.25)->SetDouble("Jedn_cena", 15.5);
    });
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->VXPageControl1->count(), 1);
    EXPECT_TRUE(cm->FKorekceFrame1->isVisibleTo(cm));
    TVXGrid* grid = cm->VXGrid1;
    ASSERT_EQ(grid->ColCount(), 10);
    EXPECT_EQ(Row(grid, 0),
              (std::vector<QString>{U("Název:"), U("zahrada"), U("P.č.:"), U("12/3"), U("Výměra:"),
                                    U("120,25"), U("m2"), U("Jednotková cena:"), U("15,5"), U("Kč/m2")}));
    EXPECT_EQ(Row(grid, 1), (std::vector<QString>{U("Název:"), "", U("P.č.:"), "", U("Výměra:"), "", U("m2"),
                                                  U("Jednotková cena:"), "", U("Kč/m2")}));
    // The unit price adds columns 7 to 9: caption, value and unit. Only column 8 of these takes an
    // entry.
    EXPECT_EQ(States(cm, grid, &TPozemkyCMMainFrame::VXGrid1EnableCell),
              (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 1, 0, 1}));

    EnterCell(grid, 8, 0, 17.25);
    TVXDataObject& in = *cm->DataObject;
    auto* plot = dynamic_cast<TVXDataObject*>(in.GetList("Pozemky")->GetItem(0));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Jedn_cena"), 17.25);
    EXPECT_EQ(grid->Cell(8, 0), U("17,25"));
    // Row 1 is the empty row, so entering only a price must create a plot. Its area was never
    // given and is stored as 0, and the cell that was blank before now shows "0".
    EnterCell(grid, 8, 1, 3.0);
    ASSERT_EQ(in.GetList("Pozemky")->Count(), 2u);
    plot = dynamic_cast<TVXDataObject*>(in.GetList("Pozemky")->GetItem(1));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Jedn_cena"), 3.0);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Vymera"), 0.0);
    EXPECT_EQ(grid->Cell(5, 1), U("0"));
    EXPECT_EQ(grid->Cell(0, 1), U("Název:"));
    EXPECT_EQ(grid->Cell(7, 1), U("Jednotková cena:"));
    EXPECT_EQ(grid->RowCount(), 3);
    Grab("pozemkycm_frame");
}

} // namespace
