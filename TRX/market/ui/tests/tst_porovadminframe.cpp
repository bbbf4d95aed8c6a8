// The frame of the administrative comparison method in a real object window, and the dialog of
// one criterion: panels by decree and kind, the criteria list, the automatic location class, the
// share edits and the dialog's levels, correction and navigation.

#include "AdjustmentFrames.h"
#include "BuildingFrameFixture.h"
#include "BytPodlaziFrame.h"
#include "CalcInfo.h"
#include "FrameGrab.h"
#include "PorovAdmin.h"
#include "PorovAdminFrame.h"
#include "StatusLine.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXExpression.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

class PorovAdminFrame : public BuildingFrameTest {
protected:
    // The method's data classes and its frame are registered once for the suite, after the base's
    // own set-up.
    static void SetUpTestSuite() {
        BuildingFrameTest::SetUpTestSuite();
        RegisterPorovAdminClasses();
        InstallPorovAdminFrame();
    }

    // Shows the window and lets pending events run, so that the visibility checks and pictures see
    // a settled layout. A frame that failed to open comes back as null, which the tests assert on
    // first.
    TFPorovAdminFrame* OpenKind(const char* variant, VyhlaskaCode decree) {
        TFPorovAdminFrame* f = Open<TFPorovAdminFrame>(variant, decree);
        if (f) window_->show();
        QCoreApplication::processEvents();
        return f;
    }
    // Visibility is asked relative to the object window, so the answer depends on the frame's own
    // hiding and not on whether the window is on screen.
    bool Shown(QWidget* w) const { return w->isVisibleTo(window_); }
    // The first method of the object opened last.
    TVXMethod* M() { return objects_.back()->GetMethod(0); }
    // Counts from 0, so the ninth criterion is Criterion(8). The result is a live record of the
    // input: writing to it bypasses the frame, which has to be refreshed afterwards.
    TVXDataObject* Criterion(uint16_t i) {
        return dynamic_cast<TVXDataObject*>(In().GetList("Porovnani")->GetItem(i));
    }
};

// Covers the garage's panels, its starting criteria, and a price small enough to work out by hand.
TEST_F(PorovAdminFrame, GarageUnder540) {
    TFPorovAdminFrame* f = OpenKind("PorovAdminGaraz", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Shown(f->VXPanel4));
    EXPECT_FALSE(Shown(f->VXPanel5));
    EXPECT_FALSE(Shown(f->VXPanel6));
    EXPECT_FALSE(Shown(f->SPPanel));
    EXPECT_FALSE(Shown(f->FBytPodlaziFrame1));
    EXPECT_TRUE(Shown(f->VXPanel3));
    EXPECT_TRUE(Shown(f->FNedostavbaFrame1));
    Grab(window_, "porovadmin_garaz_zatrideni");

    // This decree gives ten criteria; the flat under 3/2008 has 22.
    ASSERT_EQ(f->VXGrid1->RowCount(), 10);
    EXPECT_EQ(f->VXGrid1->Cell(0, 0), "  1. Trh s nemovitostmi");
    EXPECT_EQ(f->VXGrid1->Cell(0, 9), "10. Posouzení širších vztahů");
    // "  9. Právní vztahy" has no level III before 3/2008: its row starts at level I.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(f->VXGrid1->Cell(2, r), r == 8 ? "I" : "III") << r;
    EXPECT_EQ(VXToUtf8(Criterion(8)->GetString("Popis")), "pozemek cizí");
    // Cell takes the column first and the row second.
    EXPECT_EQ(f->VXGrid1->Cell(3, 0), "10");
    EXPECT_EQ(f->VXGrid1->Cell(3, 2), "3");
    EXPECT_EQ(VXToUtf8(Criterion(0)->GetString("Popis")), "poptávka je s nabídkou v rovnováze");
    uint8_t state = 0;
    // Column 1 is the one whose click opens a criterion's dialog; it leaves the state at 0, while
    // column 3 sets it to 1.
    f->VXGrid1EnableCell(1, 0, state);
    EXPECT_EQ(state, 0);
    f->VXGrid1EnableCell(3, 0, state);
    EXPECT_EQ(state, 1);

    // Class 0, 5 % wear, one volume of 60 m3, every criterion at III as a stored record may hold
    // them: the price and the status line's figures.
    Criterion(8)->SetByte("Hodnota", 2);
    // The automatic class is switched off before a class is written by hand.
    f->VXCheckBox1->SetChecked(false);
    In().SetWord("Zatrideni", 0);
    In().SetDouble("Opotrebeni", 5.0);
    auto* op = new TVXDataClassObject(In().GetListClass("OP"));
    // The volume is stored as an expression, not as a number; the grid shows both the expression
    // and its value.
    op->SetExpression("OP", TVXExpression("60"));
    In().GetList("OP")->Insert(op);
    auto* unset = new TVXDataClassObject(In().GetListClass("OP"));
    In().GetList("OP")->Insert(unset);
    // The rows were inserted straight into the list, so the grid has to read it again.
    f->VXGrid3->GetData();
    EXPECT_EQ(f->VXGrid3->RowCount(), 3);
    EXPECT_EQ(f->VXGrid3->Cell(0, 0), "název");
    EXPECT_EQ(f->VXGrid3->Cell(3, 0), "60;= 60,00 m3");
    EXPECT_EQ(f->VXGrid3->Cell(3, 1), ";= ??? m3");
    EXPECT_EQ(f->VXGrid3->Cell(0, 2), "název:");
    EXPECT_EQ(f->VXGrid3->Cell(3, 2), ";= ??? m3");
    // The row without a volume is the check's, not the price's: it is taken out again.
    In().GetList("OP")->Remove(unset);
    CalcInfo r;
    // ZCU is 6000 for each cubic metre, and 6000 × 60 = 360000.
    EXPECT_NEAR(M()->Calculate(&r), 360000.0, 1e-6);
    EXPECT_NEAR(M()->Result.GetDouble("ZCU"), 6000.0, 1e-6);
    const auto panels = StatusLinePlanPanels(r, 2000, nullptr);
    ASSERT_TRUE(panels.has_value());
    std::vector<std::string> labels;
    // Keeps the first two words of each panel, such as "ZC =", so the order of the figures is
    // checked and not their formatting.
    for (const auto& p : *panels)
        labels.push_back(p.Text.section(' ', 0, 1).toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"ZC =", "ZCU =", "CC ="}));
    In().SetBool("VPodil.Is vpodil", true);
    In().SetDword("VPodil.Podil 1", 1);
    In().SetDword("VPodil.Podil 2", 2);
    // A share of 1/2 halves the price: 360000 × 1 / 2 = 180000. The result also records that a
    // share was applied.
    EXPECT_NEAR(M()->Calculate(&r), 180000.0, 1e-6);
    EXPECT_TRUE(M()->Result.GetBool("USED VPODIL"));
    // The criteria are on the second tab, which must be in front for the picture.
    f->VXPageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    Grab(window_, "porovadmin_garaz_porovnani");
}

// Covers the flat's panels, the class taken from the report's data, and the limits of the share
// edits.
TEST_F(PorovAdminFrame, FlatUnder3_2008TakesItsClassAutomatically) {
    // The region and population are set before the frame opens, because the class is worked out on
    // opening: 8000 inhabitants fall between 2 000 and 10 000.
    review_->ReviewData.SetByte("Druh casti", 0);
    review_->ReviewData.SetByte("Region", 52);
    review_->ReviewData.SetDword("Počet obyvatel"_vx.c_str(), 8000);
    TFPorovAdminFrame* f = OpenKind("PorovAdminByt", VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Shown(f->VXPanel4));
    EXPECT_TRUE(Shown(f->VXPanel5));
    EXPECT_FALSE(Shown(f->VXPanel6));
    EXPECT_FALSE(Shown(f->VXPanel3));
    EXPECT_TRUE(Shown(f->SPPanel));
    EXPECT_TRUE(Shown(f->FBytPodlaziFrame1));
    EXPECT_FALSE(Shown(f->FBytPodlaziFrame1->VXPanel[3]));
    EXPECT_FALSE(Shown(f->FNedostavbaFrame1));
    EXPECT_EQ(f->VXGrid1->RowCount(), 22);

    // "Take zatrideni" starts ticked: the label shows the class as the selection does.
    EXPECT_TRUE(Shown(f->PorZatrideniLabel));
    EXPECT_FALSE(Shown(f->VXSelection7));
    EXPECT_EQ(In().GetWord("Zatrideni"), 54);
    EXPECT_EQ(f->PorZatrideniLabel->text(), "nad 2 000 do 10 000 obyvatel");
    // Label and selection exclude each other: unticking swaps the fixed text for the list to
    // choose from.
    f->VXCheckBox1->SetChecked(false);
    EXPECT_FALSE(Shown(f->PorZatrideniLabel));
    EXPECT_TRUE(Shown(f->VXSelection7));

    // The share edits follow their check box; the share numbers are checked.
    EXPECT_FALSE(Shown(f->VXIntEdit6));
    f->VXCheckBox2->SetChecked(true);
    EXPECT_TRUE(Shown(f->VXIntEdit6));
    EXPECT_TRUE(Shown(f->SlashLabel));
    TVXString message;
    bool valid = true;
    // The handlers are called directly to test each rule apart from the edit: a numerator may be 0
    // but not negative, and a denominator must be above 0.
    f->VXIntEdit6Validate(-1, message, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(VXToUtf8(message), "Podíl nemůže být záporný");
    f->VXIntEdit7Validate(0, message, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(VXToUtf8(message), "Podíl musí být větší než 0");
    // Here valid goes in as false from the call before, so the handler has to set it to true
    // itself.
    f->VXIntEdit6Validate(0, message, valid);
    EXPECT_TRUE(valid);
    // Typed into the edit: refused with the message, the stored numerator stays.
    In().SetDword("SPodil.Podil 1", 3);
    f->VXIntEdit6->setText("-1");
    // With no value passed, the edit takes its own typed text. A refusal returns false and leaves
    // the record as it was.
    EXPECT_FALSE(f->VXIntEdit6->SetData(nullptr, soNormalSet));
    ASSERT_FALSE(quiet_->Shown().empty());
    EXPECT_EQ(quiet_->Shown().back().text, "Podíl nemůže být záporný");
    EXPECT_EQ(In().GetDword("SPodil.Podil 1"), 3u);
    // The denominator keeps its bound of 10 000 000 beside its own rule.
    In().SetDword("SPodil.Podil 2", 4);
    f->VXIntEdit7->setText("10000001");
    // One above the upper bound; 10000000 itself is accepted below.
    EXPECT_FALSE(f->VXIntEdit7->SetData(nullptr, soNormalSet));
    ASSERT_FALSE(quiet_->Shown().empty());
    EXPECT_EQ(quiet_->Shown().back().text,
              "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v "
              "rozsahu od 1 do 10000000.");
    EXPECT_EQ(In().GetDword("SPodil.Podil 2"), 4u);
    f->VXIntEdit7->setText("10000000");
    EXPECT_TRUE(f->VXIntEdit7->SetData(nullptr, soNormalSet));
    EXPECT_EQ(In().GetDword("SPodil.Podil 2"), 10000000u);

    uint16_t context = 0;
    // The context depends on the kind: 3 for this flat, 8 for the cottage.
    f->FTextEditorFrame1VXRichText1GetContext(nullptr, context);
    EXPECT_EQ(context, 3);
    QCoreApplication::processEvents();
    // Back to the opening state, so that the picture shows the automatic class and no share edits.
    f->VXCheckBox1->SetChecked(true);
    f->VXCheckBox2->SetChecked(false);
    f->VXPageControl1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    Grab(window_, "porovadmin_byt_zatrideni");
}

// Switching between cottage kinds must keep the levels already chosen. Only a level that the
// current set of texts cannot show is moved.
TEST_F(PorovAdminFrame, CottageKindsKeepTheLevelsAndFallBack) {
    // A kind-6 document under 452/2003 becomes kind 2 when its frame opens.
    Prepare = [](TVXDataObject& in) { in.SetByte("Typ porov", 6); };
    TFPorovAdminFrame* f = OpenKind("PorovAdminChata", VYHLASKA_452_2003);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(In().GetByte("Typ porov"), 2);
    EXPECT_TRUE(Shown(f->VXPanel6));
    EXPECT_FALSE(Shown(f->SPPanel));
    EXPECT_TRUE(Shown(f->VXPanel3));
    ASSERT_EQ(In().GetList("Porovnani")->Count(), 10u);
    // Compared by address: the selection must use the decree's own table, not a copy.
    EXPECT_EQ(f->VXSelection1->ChoiceTable(), GetPorovChataTypItems(VYHLASKA_452_2003));

    Criterion(0)->SetByte("Hodnota", 4);
    TVXDataObject* first = Criterion(0);
    uint32_t three = 3;
    // SetData takes the address of the new value; the selections use an unsigned number and the
    // dialog's level group a signed one.
    f->VXSelection1->SetData(&three, soNormalSet);
    EXPECT_EQ(In().GetByte("Typ porov"), 3);
    // Kind 3 rules out the first wear choice, and going back to kind 2 allows it again.
    EXPECT_FALSE(f->WearButton[0]->isEnabled());
    EXPECT_EQ(f->WearButton[1]->text(), "částečně snižující cenu (zpravidla do 25 %)");
    // Same count: the rows and their levels stay.
    EXPECT_EQ(Criterion(0), first);
    // The record is still the same object and still holds level V, stored as 4, since levels count
    // from 0.
    EXPECT_EQ(Criterion(0)->GetByte("Hodnota"), 4);
    uint32_t two = 2;
    f->VXSelection1->SetData(&two, soNormalSet);
    EXPECT_TRUE(f->WearButton[0]->isEnabled());

    // A level whose text is empty in the set moves to level I on the next refresh.
    // So does a stored level past "V".
    Criterion(2)->SetByte("Hodnota", 1);
    Criterion(3)->SetByte("Hodnota", 9);
    f->RefreshComparison();
    // Level II has no text for the third criterion, so 1 becomes 0; 9 lies beyond V, which is 4,
    // and also becomes 0.
    EXPECT_EQ(Criterion(2)->GetByte("Hodnota"), 0);
    EXPECT_EQ(Criterion(3)->GetByte("Hodnota"), 0);
    EXPECT_EQ(f->VXGrid1->Cell(2, 2), "I");
    uint16_t context = 0;
    f->FTextEditorFrame1VXRichText1GetContext(nullptr, context);
    EXPECT_EQ(context, 8);
}

// Walks one dialog through the list: the correction's range and its reset, the description
// following the level, and the stops at both ends.
TEST_F(PorovAdminFrame, CriterionDialog) {
    TFPorovAdminFrame* f = OpenKind("PorovAdminGaraz", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    TVXList* list = In().GetList("Porovnani");
    Criterion(0)->SetInt8("Korekce", -5);
    Criterion(0)->SetByte("Hodnota", 0);

    // Hands the record to the next form constructed, so it has to come before the dialog is made.
    SetNextFormData(Criterion(0), nullptr);
    auto d = std::make_unique<TFPorovAdminItem>(window_);
    // Method, list and index are filled in before ShowItem, which sets the dialog up for that row.
    d->Method = M();
    d->List = list;
    d->Index = 0;
    d->ShowItem(0);
    d->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->size(), QSize(618, 350));
    EXPECT_EQ(d->windowTitle(), "  1. Trh s nemovitostmi");
    EXPECT_TRUE(d->Panel2->isVisibleTo(d.get()));
    EXPECT_EQ(d->VXLabel1->text(), "Úprava hodnocení znaku až -10 %:");
    EXPECT_EQ(d->VXIntEdit1->MinValue, -10);
    EXPECT_EQ(d->VXIntEdit1->MaxValue, 0);
    EXPECT_EQ(VXToUtf8(Criterion(0)->GetString("Popis")), "poptávka je výrazně nižší než nabídka");
    // Read from the palette because the disabled colour differs between styles.
    const uint32_t dimmed =
        VXColorRef(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    // The first row has no predecessor, so the back button is dimmed while the forward one keeps
    // its usual colour, 0.
    EXPECT_EQ(d->VXButton2->UserColor, dimmed);
    EXPECT_EQ(d->VXButton3->UserColor, 0u);
    EXPECT_EQ(d->VXRadioButton[0]->text(), "poptávka je výrazně nižší než nabídka");
    Grab(d.get(), "porovadmin_dialog");

    // Level V clears a correction of the other side.
    int32_t v = 4;
    d->VXGroupBox1->SetData(&v, soNormalSet);
    EXPECT_EQ(Criterion(0)->GetByte("Hodnota"), 4);
    // Level V allows 0 to 10, so the stored -5 no longer fits and is set to 0.
    EXPECT_EQ(Criterion(0)->GetInt8("Korekce"), 0);
    EXPECT_EQ(d->VXLabel1->text(), "Úprava hodnocení znaku až +10 %:");
    EXPECT_EQ(d->VXIntEdit1->MaxValue, 10);
    EXPECT_EQ(VXToUtf8(Criterion(0)->GetString("Popis")), "poptávka je výrazně vyšší než nabídka");
    v = 2;
    d->VXGroupBox1->SetData(&v, soNormalSet);
    // The middle level, III, allows no correction.
    EXPECT_FALSE(d->Panel2->isVisibleTo(d.get()));

    // Typing a description stops it following the level.
    TVXString own = "vlastní popis"_vx;
    d->VXStringEdit1->SetData(const_cast<char*>(own.c_str()), soNormalSet);
    // From here the description is the user's own, and changing the level below leaves it alone.
    EXPECT_FALSE(Criterion(0)->GetBool("Default popis"));
    v = 1;
    d->VXGroupBox1->SetData(&v, soNormalSet);
    EXPECT_EQ(VXToUtf8(Criterion(0)->GetString("Popis")), "vlastní popis");

    // "  3. Druh": levels II and IV cannot be chosen, no correction panel at its extremes.
    d->VXButton3Click();
    d->VXButton3Click();
    // Two steps forward from index 0; the dialog's record and title follow the index.
    EXPECT_EQ(d->Index, 2);
    EXPECT_EQ(d->DataObject, Criterion(2));
    EXPECT_EQ(d->windowTitle(), "  3. Druh");
    EXPECT_FALSE(d->VXRadioButton[1]->isEnabled());
    EXPECT_FALSE(d->VXRadioButton[3]->isEnabled());
    EXPECT_TRUE(d->VXRadioButton[4]->isEnabled());
    v = 4;
    d->VXGroupBox1->SetData(&v, soNormalSet);
    EXPECT_FALSE(d->Panel2->isVisibleTo(d.get()));
    EXPECT_EQ(d->VXButton2->UserColor, 0u);
    // Nine steps from index 2 would reach 11; the dialog stops at the last row, 9.
    for (int i = 0; i < 9; ++i)
        d->VXButton3Click();
    EXPECT_EQ(d->Index, 9);
    EXPECT_EQ(d->VXButton3->UserColor, dimmed);
    d->VXButton1Click();
    EXPECT_EQ(d->result(), mrOk);
}

TEST_F(PorovAdminFrame, NastavOpensTheDialogOfAListedRowOnly) {
    TFPorovAdminFrame* f = OpenKind("PorovAdminGaraz", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    int opened = 0;
    QString title;
    // The click on the grid does not return until its dialog is closed, so the dialog is answered
    // from a timer running inside its event loop. If no dialog is visible yet, the function queues
    // itself again; once it has answered, it stops.
    std::function<void()> answer = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TFPorovAdminItem*>(w); d && d->isVisible()) {
                ++opened;
                title = d->windowTitle();
                int32_t v = 0;
                // Chooses level I, which the grid must show after the dialog closes.
                d->VXGroupBox1->SetData(&v, soNormalSet);
                d->VXButton1->click();
                return;
            }
        QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    // Column 1, second row. The dialog opens, is answered and closes within this call.
    f->VXGrid1ButtonClicked(1, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, "  2. Poloha v obci");
    EXPECT_EQ(f->VXGrid1->Cell(2, 1), "I");
    // Past the list: nothing opens.
    f->VXGrid1ButtonClicked(1, 10);
    // The rows run from 0 to 9, so 10 and -1 lie just outside either end.
    f->VXGrid1ButtonClicked(1, -1);
    // A row outside the list must not leave a record waiting for the next form.
    EXPECT_EQ(PendingFormData(), nullptr);
}

} // namespace
