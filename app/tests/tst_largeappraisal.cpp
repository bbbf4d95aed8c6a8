// A large appraisal with growths in the program's report windows: the figures of the status bar are
// priced when the appraisal has changed, never because another window became active.

#include "ReportTestKit.h"

#include "Budova.h"
#include "FOptions.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Porosty.h"
#include "Pozemky.h"
#include "SampleAppraisal.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXWindowHooks.h"

#include <QMdiArea>

namespace {

class LargeAppraisal : public ReportWindowTest {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterDecreeValuationKinds();
        RegisterPozemky();
        RegisterPorosty();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
    }
    void TearDown() override {
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        ReportWindowTest::TearDown();
    }
    // A report window over a generated appraisal, registered with the program (which owns it from
    // then on) as an opened file is.
    TFPosudek* OpenLarge(uint32_t houses, uint32_t growths) {
        TVXReview* r = MakeSampleAppraisal(houses, growths);
        MethodologyHooks().StartupAppearance = 0;
        r->Window = CreateReportWindowOfMethodology(r);
        main->TamApplication->InsertDocWnd(r->Window, r);
        WindowHooks().ShowWindow(r->Window);
        return dynamic_cast<TFPosudek*>(r->Window);
    }
};

TEST_F(LargeAppraisal, SwitchingWindowsPricesNothingAndAChangePricesAgain) {
    TFPosudek* first = OpenLarge(40, 20);
    TFPosudek* second = OpenLarge(20, 10);
    ASSERT_TRUE(first && second);
    // Each window's first activation prices its appraisal for the figures.
    uint64_t before = TVXMethod::Calculations();
    first->Activate();
    EXPECT_GE(TVXMethod::Calculations(), before + 100);
    before = TVXMethod::Calculations();
    second->Activate();
    EXPECT_GE(TVXMethod::Calculations(), before + 50);

    before = TVXMethod::Calculations();
    for (int i = 0; i < 5; ++i) {
        first->Activate();
        second->Activate();
        QApplication::processEvents();
    }
    EXPECT_EQ(TVXMethod::Calculations(), before);
    EXPECT_EQ(main->TamApplication->ActiveDocument, second->Review);

    // A plot made larger in the first appraisal: its window prices it again at its activation,
    // and once only.
    TVXObject* plot = static_cast<TVXObject*>(first->Review->GetObjects()->GetItem(1));
    auto* row = static_cast<TVXDataObject*>(plot->GetMethod(0)->Input.GetList("Stav3")->GetItem(1));
    row->SetDouble("Rozloha", 700.0);
    first->Activate();
    EXPECT_GE(TVXMethod::Calculations(), before + 100);
    before = TVXMethod::Calculations();
    second->Activate();
    first->Activate();
    EXPECT_EQ(TVXMethod::Calculations(), before);
}

// "Use Horni zakon" changed in the options dialog, for an appraisal whose part lies in a mining
// area: its "Ok" prices the appraisal in front again, as the option can raise its price
// coefficients; an "Ok" that changed nothing and a window switch price nothing.
TEST_F(LargeAppraisal, AnOptionThatEntersThePricesPricesTheAppraisalAgain) {
    TFPosudek* report = OpenLarge(20, 10);
    ASSERT_TRUE(report);
    TVXReview* review = report->Review;
    ASSERT_GT(review->Parts.Count(), 0u);
    static_cast<TVXPart*>(review->Parts.GetItem(0))->Data.SetBool("Used Horni zakon", true);
    report->Activate();
    const double first = review->ReviewData.GetDouble("Cena odhadu");
    ASSERT_GT(first, 0.0);
    auto options = [](const char* item, bool value) {
        TFOptions* dialog = ShowOptionsDialog();
        ASSERT_TRUE(dialog);
        if (item) dialog->Copy()->GetDataObject("Print")->SetBool(item, value);
        dialog->OkClick();
        QApplication::processEvents();
    };

    uint64_t before = TVXMethod::Calculations();
    options(nullptr, false);
    options("Chapter new page", false); // an option no price depends on
    EXPECT_EQ(TVXMethod::Calculations(), before);

    options("Use Horni zakon", true);
    EXPECT_GE(TVXMethod::Calculations(), before + 30);
    before = TVXMethod::Calculations();
    report->Activate();
    EXPECT_EQ(TVXMethod::Calculations(), before);

    options("Use Horni zakon", false);
    EXPECT_GE(TVXMethod::Calculations(), before + 30);
    EXPECT_EQ(review->ReviewData.GetDouble("Cena odhadu"), first);
}

} // namespace
