// The savings bank's additional-data frames inside a building's main frame: the house type by
// property type and by choice, the take-over of usable areas from the floors (and nothing without
// a main frame or floors), and the budget frame's modes.

#include "AditionalFrame.h"
#include "BuildingRecordFixture.h"
#include "BuildingRecords.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "StructureRecords.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Drives the savings bank's two additional-data frames over a real record and checks the stored
// items together with what the widgets show. Items a frame must meet while loading go into record_
// first; Make then builds and shows the frame, and the test calls InitFrameParams, clicks or runs
// a handler. The counter is shared by the tests: one that needs it sets it to 0 and installs a
// Globals->OnDataChanged hook that raises it, which tells a user's edit from mere set-up.
int g_changes = 0;

// Gives the frame under test a TVXMainFrame above it. Make adds the frame to the layout created in
// the constructor, so that layout has to exist by then. InitFrameParams stays empty because the
// tests call the inner frame's own one.
class TTestMainFrame : public TVXMainFrame {
public:
    explicit TTestMainFrame(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
        new QVBoxLayout(this);
        FinishLoading();
    }
    void InitFrameParams(uint8_t) override {}
};

class AditionalFrames : public BuildingRecordTest {
protected:
    static void SetUpTestSuite() {
        BuildingRecordTest::SetUpTestSuite();
        RegisterStructureRecordClasses();
    }
    // The frame inside a main frame of the form, or directly on the form.
    template <typename F> F* Make(bool inMainFrame = true) {
        MakeHost(620, 420);
        auto* top = new QVBoxLayout(host_.get());
        F* f = nullptr;
        if (inMainFrame) {
            auto* main = new TTestMainFrame(host_.get(), host_.get());
            top->addWidget(main);
            f = new F(main, main);
            main->layout()->addWidget(f);
        } else {
            f = new F(host_.get(), host_.get());
            top->addWidget(f);
        }
        ShowHost();
        return f;
    }
    // Hands the floor back so that units can still be added after the insertion; the record's list
    // keeps this same object, so it is not deleted here.
    TVXDataObject* Floor(double usable) {
        auto* floor = new TVXDataClassObject(record_->GetListClass("Podlazi"));
        floor->SetDouble("UPlocha", usable);
        record_->GetList("Podlazi")->Insert(floor);
        return floor;
    }
    static void Unit(TVXDataObject* floor, uint8_t kind, double converted) {
        auto* unit = new TVXDataClassObject(DC_JEDNOTKA());
        unit->SetByte("Typ_vymery", kind);
        unit->SetDouble("Prepoctena_plocha", converted);
        floor->GetList("Jednotky")->Insert(unit);
    }
    double Additional(const char* item) {
        return record_->GetDouble((std::string("AdditionalBUZ.") + item).c_str());
    }
};

TEST_F(AditionalFrames, HouseTypeFollowsPropertyTypeAndChoice) {
    record_->SetByte("AdditionalBUZ.SelTyp domku", 99);
    record_->SetString("AdditionalBUZ.Typ domku", "vila"_vx);
    auto* f = Make<TFAditionalFrame>();
    // Loaded as "jiný": the free text stays and is shown.
    EXPECT_FALSE(f->VXStringEdit1->isHidden());
    EXPECT_EQ(record_->GetString("AdditionalBUZ.Typ domku"), "vila"_vx);
    EXPECT_EQ(f->VXStringEdit1->text(), "vila");

    struct Case {
        int32_t code;
        bool commercial;
    } cases[] = {{50, true}, {72, true}, {150, true}, {1, false}, {3, false}, {1031, false}, {49, false}};
    // One frame goes through the whole row, so the house-type choice has to come back after being
    // hidden: 150 hides it and 1 shows it again. The pair 50 and 49 marks the lower edge of the
    // commercial codes tried here, and ending with 49 leaves the choice shown for the steps below.
    for (const Case& c : cases) {
        f->InitFrameParams(c.code, -1);
        EXPECT_EQ(f->FCommercial, c.commercial) << c.code;
        EXPECT_EQ(f->VXLabel23->isHidden(), c.commercial) << c.code;
        EXPECT_EQ(f->VXSelection5->isHidden(), c.commercial) << c.code;
    }

    uint32_t code = 4; // "2+1", as the menu writes it
    ASSERT_TRUE(f->VXSelection5->SetData(&code, soNormalSet));
    EXPECT_EQ(record_->GetByte("AdditionalBUZ.SelTyp domku"), 4);
    EXPECT_EQ(record_->GetString("AdditionalBUZ.Typ domku"), "2+1"_vx);
    EXPECT_TRUE(f->VXStringEdit1->isHidden());
    code = 99; // "jiný" chosen by the user empties the text
    ASSERT_TRUE(f->VXSelection5->SetData(&code, soNormalSet));
    EXPECT_EQ(record_->GetByte("AdditionalBUZ.SelTyp domku"), 99);
    EXPECT_EQ(record_->GetString("AdditionalBUZ.Typ domku"), TVXString());
    EXPECT_FALSE(f->VXStringEdit1->isHidden());
    EXPECT_EQ(f->VXStringEdit1->text(), "");
    Grab(f, "aditional_frame");
}

TEST_F(AditionalFrames, TakesUsableAreasOverFromTheFloors) {
    // The floor's own 999 must drop out because it has units. Residential is 60 from its unit of
    // kind 0 plus 40 from the floor without units, 100 together; non-residential is the 5 of the
    // unit of kind 2.
    TVXDataObject* withUnits = Floor(999.0);
    Unit(withUnits, 0, 60.0);
    Unit(withUnits, 2, 5.0);
    Floor(40.0);
    auto* f = Make<TFAditionalFrame>();
    f->InitFrameParams(1, -1);
    // Counted from here, after the set-up, so that the click alone is measured; it writes two
    // items but reports one change.
    g_changes = 0;
    Globals->OnDataChanged = [](QWidget*) { ++g_changes; };
    QTest::mouseClick(f->VXButton6, Qt::LeftButton);
    EXPECT_EQ(g_changes, 1);
    EXPECT_DOUBLE_EQ(Additional("PP obytna"), 100.0);
    EXPECT_DOUBLE_EQ(Additional("PP nebytova"), 5.0);
    EXPECT_EQ(f->VXDoubleEdit4->text(), "100,00");
    // For a commercial property the floor without units goes to the other side: 5 + 40 = 45
    // non-residential, and 60 stays residential. The new sums replace the earlier 100 and 5.
    f->InitFrameParams(50, -1);
    f->VXButton6Click();
    EXPECT_DOUBLE_EQ(Additional("PP obytna"), 60.0);
    EXPECT_DOUBLE_EQ(Additional("PP nebytova"), 45.0);
    EXPECT_EQ(f->VXDoubleEdit5->text(), "45,00");
}

TEST_F(AditionalFrames, TakeOverWithoutMainFrameOrFloorsChangesNothing) {
    Floor(40.0);
    record_->SetDouble("AdditionalBUZ.PP obytna", 7.0);
    auto* alone = Make<TFAditionalFrame>(false);
    alone->VXButton6Click();
    EXPECT_DOUBLE_EQ(Additional("PP obytna"), 7.0);

    // An engineering structure has additional data but no floors.
    record_ = std::make_unique<TVXDataClassObject>(DC_ING_STAVBA());
    record_->SetDouble("AdditionalBUZ.PP obytna", 7.0);
    // Now there is a main frame, so the missing floors alone must stop the take-over.
    auto* ing = Make<TFAditionalFrame>();
    ing->VXButton6Click();
    EXPECT_DOUBLE_EQ(Additional("PP obytna"), 7.0);
    EXPECT_DOUBLE_EQ(Additional("PP nebytova"), 0.0);
}

TEST_F(AditionalFrames, BudgetFrameModes) {
    auto* f = Make<TFAditional2Frame>();
    // True when all five widgets are shown. isHidden reads a widget's own flag, so a hidden
    // container around it does not change the answer.
    auto budgetShown = [f] {
        return !f->VXDoubleEdit3->isHidden() && !f->VXRichText2->isHidden() && !f->VXLabel20->isHidden() &&
               !f->VXLabel21->isHidden() && !f->VXLabel22->isHidden();
    };
    g_changes = 0;
    Globals->OnDataChanged = [](QWidget*) { ++g_changes; };
    struct Case {
        // In mode 0 the record's IsRozpocet decides about the budget; modes 1, 2, 3 and 7 show it
        // although the flag is false.
        uint8_t mode;
        bool rozpocet, box, caption, panel, budget;
    } cases[] = {{0, false, true, false, true, false}, {0, true, true, false, true, true},
                 {1, false, false, true, true, true},  {2, false, false, true, true, true},
                 {3, false, false, true, false, true}, {7, false, false, true, false, true}};
    for (const Case& c : cases) {
        record_->SetBool("AdditionalBUZ.IsRozpocet", c.rozpocet);
        // The item was set behind the box's back, so the box reads it again before the mode is
        // applied.
        f->VXCheckBox2->GetData();
        f->InitFrameParams(c.mode);
        EXPECT_EQ(!f->VXCheckBox2->isHidden(), c.box) << int(c.mode);
        EXPECT_EQ(!f->VXLabel5->isHidden(), c.caption) << int(c.mode);
        EXPECT_EQ(!f->VXPanel5->isHidden(), c.panel) << int(c.mode);
        EXPECT_EQ(budgetShown(), c.budget) << int(c.mode);
    }
    EXPECT_EQ(g_changes, 0); // setting the frame up is no change of the appraisal

    record_->SetBool("AdditionalBUZ.IsRozpocet", false);
    f->VXPanel5->show();
    f->InitFrameParams(0);
    // The last case had loaded false into the box, so one click turns it on and the budget
    // follows.
    f->VXCheckBox2->click();
    EXPECT_TRUE(record_->GetBool("AdditionalBUZ.IsRozpocet"));
    EXPECT_TRUE(budgetShown());
    Grab(f, "aditional2_frame");
}

} // namespace
