// The location-class frame in an object window of an appraisal under the general methodology:
// which panels the form and the class show, the key list and its editors, navigation between the
// keys, the list texts, and the plot grid.

#include "PozemkyTP.h"
#include "PozemkyTPFrame.h"

#include "VyhlaskaCode.h"

#include "KorekceFrame.h"
#include "ObjectFrameFixture.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMemo.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"
#include "VXUpDown.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Works on the list of seven keys. The rating panel VXPanel9 and the shift panel VXPanel8
// alternate with the selected key, and VXPanel11 depends on the resulting class. VXButton1 steps
// back and VXButton2 forward.
class PozemkyTPFrame : public ObjectFrameTest {
protected:
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemkyTP();
        InstallLandFrames();
    }

    // The kind decides the form, which the frame reports as Variant. The fill callback runs before
    // opening, so the frame loads those values. The result can be null, and the tests check it
    // before use.
    TPozemkyTPMainFrame* OpenKind(const char* kind, const std::function<void(TVXDataObject&)>& fill = {}) {
        TVXObject* object = MakeObject(VYHLASKA_NOT_SET, kind, "Pozemek");
        if (fill) fill(Input(object));
        frame_ = Open<TPozemkyTPMainFrame>(object, 1000);
        return frame_;
    }
    TVXDataObject* Key(int i) {
        return dynamic_cast<TVXDataObject*>(
            frame_->DataObject->GetList("Tridy_polohy")->GetItem(uint16_t(i)));
    }
    // Qt can keep a current item that is no longer selected, so both are required. The result is
    // -1 when the selection is lost.
    int Selected() const {
        QTreeWidgetItem* item = frame_->VXListView1->currentItem();
        return item && item->isSelected() ? frame_->VXListView1->indexOfTopLevelItem(item) : -1;
    }
    QString ListText(int i) const { return frame_->VXListView1->topLevelItem(i)->text(1); }
    void Select(int i) {
        QTreeWidgetItem* item = frame_->VXListView1->topLevelItem(i);
        const QRect r = frame_->VXListView1->visualItemRect(item);
        QTest::mouseClick(frame_->VXListView1->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    // Clicks the level's option of the key editor.
    void Rate(int level) {
        for (TVXRadioButton* b : frame_->VXGroupBoxEx1->findChildren<TVXRadioButton*>())
            if (b->Index == level) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no option " << level;
    }
    // Returns -1 when nothing is checked, because 0 is a level of its own, the one a new key
    // starts on.
    int Checked() const {
        for (TVXRadioButton* b : frame_->VXGroupBoxEx1->findChildren<TVXRadioButton*>())
            if (b->isChecked()) return b->Index;
        return -1;
    }
    // Selects the old number first so that typing replaces it, then leaves the field with Tab.
    void TypeShift(const char* text) {
        QWidget* edit = frame_->VXDoubleEdit5;
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, U(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Asks whether the widget would be visible if the frame were, so the answer does not depend on
    // the state of the windows around it.
    bool Shown(QWidget* w) const { return w->isVisibleTo(frame_); }

    TPozemkyTPMainFrame* frame_ = nullptr;
};

TEST_F(PozemkyTPFrame, NewGeneralObjectStartsOnKeyOneWithThePlotGridEmpty) {
    ASSERT_NE(OpenKind("Pozemky TP"), nullptr);
    EXPECT_EQ(frame_->Variant(), 0);
    EXPECT_FALSE(Shown(frame_->VXPanel1));
    EXPECT_FALSE(Shown(frame_->VXPanel11));
    EXPECT_TRUE(Shown(frame_->FKorekceFrame1));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Checked(), 0);
    EXPECT_TRUE(Shown(frame_->VXPanel9));
    EXPECT_FALSE(Shown(frame_->VXPanel8));
    EXPECT_EQ(frame_->VXGroupBoxEx1->title(), U("Klíč: I - Všeobecná situace"));
    // Nine options, for the levels 0 to 8.
    EXPECT_EQ(frame_->VXGroupBoxEx1->findChildren<TVXRadioButton*>().size(), 9);
    EXPECT_EQ(frame_->VXListView1->topLevelItemCount(), 7);
    EXPECT_EQ(frame_->VXListView1->topLevelItem(6)->text(0), U("VII - Redukující faktory"));
    EXPECT_EQ(ListText(6), U("nejsou"));

    // Only the new row, with its four labels.
    TVXGrid* grid = frame_->VXGrid1;
    // Even without plots the grid keeps one row, where a new plot can be entered.
    EXPECT_EQ(grid->RowCount(), 1);
    const QString row[7] = {U("Název:"), "", U("P.č.:"), "", U("Výměra:"), "", U("m2")};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid->Cell(c, 0), row[c]) << c;
    for (int c = 0; c < 7; ++c) {
        // Starts from a value that is neither expected answer, so a handler that leaves the state
        // unset fails. Label columns 0, 2, 4 and 6 must give 1, and value columns 1, 3 and 5 must
        // give 0.
        uint8_t state = 9;
        frame_->VXGrid1EnableCell(grid, c, 0, state);
        EXPECT_EQ(state, c % 2 ? 0 : 1) << c;
    }
    Grab("pozemkytp_frame");
}

TEST_F(PozemkyTPFrame, StoredPlotsFillTheGridInTheUsersNumbers) {
    OpenKind("Pozemky TP", [](TVXDataObject& in) {
        // Takes the record class from the list itself, so the plot matches what the list holds.
        auto* plot = new TVXDataClassObject(in.GetListClass("Pozemky"));
        plot->SetString("Nazev", "zahrada"_vx);
        plot->SetString("PC", "123/4"_vx);
        plot->SetDouble("Vymera", 812.25);
        in.GetList("Pozemky")->Insert(plot);
    });
    ASSERT_NE(frame_, nullptr);
    TVXGrid* grid = frame_->VXGrid1;
    // One stored plot plus the row for a new one.
    EXPECT_EQ(grid->RowCount(), 2);
    const QString row[7] = {U("Název:"),  U("zahrada"), U("P.č.:"), U("123/4"),
                            U("Výměra:"), U("812,25"),  U("m2")};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid->Cell(c, 0), row[c]) << c;
    EXPECT_EQ(grid->Cell(1, 1), QString());
    EXPECT_EQ(grid->Cell(6, 1), U("m2"));
}

TEST_F(PozemkyTPFrame, RatingsAndShiftsKeepTheListAndTheClassEightPanel) {
    ASSERT_NE(OpenKind("Pozemky TP"), nullptr);
    Rate(7);
    EXPECT_EQ(Key(0)->GetByte("Hodnota_byte"), 7);
    EXPECT_EQ(ListText(0), U("třída 7"));
    // The record stores the same text as the list shows, so the two must change together.
    EXPECT_EQ(VXToQString(Key(0)->GetString("Hodnota_str")), U("třída 7"));
    EXPECT_FALSE(Shown(frame_->VXPanel11)); // class 7 is not above 7

    Select(1);
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(frame_->VXGroupBoxEx1->title(), U("Klíč: II - Intenzita využití pozemku"));
    // Keys still at level 0 do not count: the class is the mean of the rated ones, (7 + 8) / 2 =
    // 7.5. That is above 7, so the panel appears.
    Rate(8);
    EXPECT_EQ(ListText(1), U("třída 8"));
    EXPECT_TRUE(Shown(frame_->VXPanel11)); // 7.5

    Select(6);
    EXPECT_TRUE(Shown(frame_->VXPanel8));
    EXPECT_FALSE(Shown(frame_->VXPanel9));
    EXPECT_EQ(frame_->VXLabel9->text(), U("Snížit třídu o:"));
    EXPECT_TRUE(frame_->VXMemo1->Text().startsWith(U("Snížení až o jednu třídu")));
    // This key lowers the class, so 7.5 - 0.6 = 6.9 falls below the limit and the panel hides
    // again.
    TypeShift("0,6");
    EXPECT_DOUBLE_EQ(Key(6)->GetDouble("Hodnota_double"), 0.6);
    EXPECT_EQ(ListText(6), U("0,60"));
    EXPECT_FALSE(Shown(frame_->VXPanel11)); // 6.9

    // The same panel serves both shift keys. Its label and explanation must change with the
    // direction, here from lowering to raising.
    Select(5);
    EXPECT_EQ(frame_->VXLabel9->text(), U("Zvýšit třídu o:"));
    EXPECT_TRUE(frame_->VXMemo1->Text().startsWith(U("Zvýšení až o jednu třídu")));
    TypeShift("0,3");
    EXPECT_EQ(ListText(5), U("0,30"));
    // A shift below a hundredth (from a file; the edit keeps two decimals) counts as none.
    frame_->VXDoubleEdit5ChangeData(0.004, false);
    EXPECT_EQ(ListText(5), U("nejsou"));
    EXPECT_EQ(VXToQString(Key(5)->GetString("Hodnota_str")), U("nejsou"));

    // The description edit follows the selected key.
    Select(2);
    QWidget* popis = frame_->VXStringEdit1;
    popis->setFocus();
    QTest::keyClicks(popis, U("u nadrazi"));
    QTest::keyClick(popis, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(VXToQString(Key(2)->GetString("Vlastni_popis")), U("u nadrazi"));
    // The neighbouring key stays empty, so the text went only to the key selected while typing.
    EXPECT_TRUE(Key(1)->GetString("Vlastni_popis").IsEmpty());
    Select(0);
    // Going back loads the stored level 7 into the editor, although other keys were edited in
    // between.
    EXPECT_EQ(Checked(), 7);
}

TEST_F(PozemkyTPFrame, ButtonsWalkRoundTheKeys) {
    ASSERT_NE(OpenKind("Pozemky TP"), nullptr);
    // Stepping back from the first key wraps to the last, and stepping forward from there returns
    // to the first.
    QTest::mouseClick(frame_->VXButton1, Qt::LeftButton);
    EXPECT_EQ(Selected(), 6);
    QTest::mouseClick(frame_->VXButton2, Qt::LeftButton);
    EXPECT_EQ(Selected(), 0);
    QTest::mouseClick(frame_->VXButton2, Qt::LeftButton);
    EXPECT_EQ(Selected(), 1);
    Select(4);
    // Moves from a rating key to a shift key, so the button has to switch the panels just as a
    // click in the list does.
    QTest::mouseClick(frame_->VXButton2, Qt::LeftButton);
    EXPECT_EQ(Selected(), 5);
    EXPECT_TRUE(Shown(frame_->VXPanel8));

    // A click beside the lines keeps the key.
    const QRect last = frame_->VXListView1->visualItemRect(frame_->VXListView1->topLevelItem(6));
    // Clicks 30 pixels below the last line, where there is no item. Selected would return -1 if
    // this cleared the selection.
    QTest::mouseClick(frame_->VXListView1->viewport(), Qt::LeftButton, {}, QPoint(20, last.bottom() + 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(Selected(), 5);
}

TEST_F(PozemkyTPFrame, SavingsBankFormShowsTheUseAndNeverTheClassEightPanel) {
    // Use 3 hides the additional edit and its label, while use 1 below shows them.
    OpenKind("Pozemky TP BUZ", [](TVXDataObject& in) { in.SetByte("Vyuziti", 3); });
    ASSERT_NE(frame_, nullptr);
    EXPECT_EQ(frame_->Variant(), 1);
    EXPECT_TRUE(Shown(frame_->VXPanel1));
    EXPECT_FALSE(Shown(frame_->VXDoubleEdit2));
    EXPECT_FALSE(Shown(frame_->VXLabel3));
    // Two ratings of 8 give class 8, which would show the panel in the general form. Here it must
    // stay hidden.
    Rate(8);
    Select(1);
    Rate(8);
    EXPECT_EQ(ListText(1), U("třída 8"));
    EXPECT_FALSE(Shown(frame_->VXPanel11));
    Grab("pozemkytp_buz");

    // Opens a second object with another use. frame_ now points to the new frame, so the widgets
    // checked below are its own.
    OpenKind("Pozemky TP BUZ", [](TVXDataObject& in) { in.SetByte("Vyuziti", 1); });
    ASSERT_NE(frame_, nullptr);
    EXPECT_TRUE(Shown(frame_->VXDoubleEdit2));
    EXPECT_TRUE(Shown(frame_->VXUpDown1));
    EXPECT_TRUE(Shown(frame_->VXLabel4));
}

} // namespace
