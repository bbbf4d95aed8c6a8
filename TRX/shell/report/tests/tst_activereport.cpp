// Two appraisals open in the main window, as a valuer works: a dialog or an object window of one of
// them hands the activation back to it, the save key and the output commands act on the window in
// front, and a closed appraisal leaves nothing behind.

#include "ReportTestKit.h"

#include "CalcInfo.h"
#include "LVFrame.h"
#include "LVTestSupport.h"
#include "LVVlastnik.h"
#include "VXForm.h"
#include "VXStatusBar.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <filesystem>

using namespace lvtest;
namespace fs = std::filesystem;

namespace {

class TwoAppraisals : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
        dir = testutils::MakeTempDir("two");
    }
    void TearDown() override {
        for (TVXDocument* doc : main->TamApplication->Documents)
            doc->Saved = true;
        ReportWindowTest::TearDown();
    }
    // A savings-bank appraisal with one owner on its sheet, written and opened as File > Open does.
    TVXReview* OpenAppraisal(const char* name) {
        const std::string path = dir + "/" + name;
        {
            TVXReview review(GetMethodologyMarvelna());
            TItem sheet = Sheet(900101, "456");
            TItem owner = Owner(0, "515101/1234", "");
            owner->SetString("Vlastnik.Prijmeni", "Novák"_vx);
            sheet->GetList("Vlastnici")->Insert(owner.release());
            review.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet.release());
            review.WriteToFile(Utf8ToVX(path.c_str()));
        }
        main->OpenFileAs(Utf8ToVX(path.c_str()), kDocReview, false);
        QApplication::processEvents();
        return dynamic_cast<TVXReview*>(main->TamApplication->Documents.back());
    }
    static TFPosudekBar* Window(TVXReview* review) { return dynamic_cast<TFPosudekBar*>(review->Window); }
    static QMdiSubWindow* Sub(TVXReview* review) {
        return qobject_cast<QMdiSubWindow*>(review->Window->FormWidget()->parentWidget());
    }
    void Bring(TVXReview* review) {
        main->MdiArea->setActiveSubWindow(Sub(review));
        QApplication::processEvents();
    }
    template <class F> F* ShowSection(TVXReview* review, const char* caption) {
        TFPosudekBar* w = Window(review);
        for (int i = 0; i < w->dxSideBar1->count(); ++i)
            if (w->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
                QTest::mouseClick(w->dxSideBar1->viewport(), Qt::LeftButton, {},
                                  w->dxSideBar1->visualItemRect(w->dxSideBar1->item(i)).center());
                QApplication::processEvents();
                return dynamic_cast<F*>(w->CurrentFrame);
            }
        return nullptr;
    }
    // The one in front as the main window and the application status see it.
    void ExpectInFront(TVXReview* review, const char* when) {
        EXPECT_EQ(main->MdiArea->activeSubWindow(), Sub(review)) << when;
        EXPECT_EQ(main->TamApplication->ActiveWindow, review->Window) << when;
        EXPECT_EQ(main->TamApplication->ActiveDocument, review) << when;
    }
    std::string dir;
};

TEST_F(TwoAppraisals, ADialogAnObjectWindowAndTheSaveKeyStayWithTheAppraisalTheyCameFrom) {
    TVXReview* first = OpenAppraisal("Prvni.pos");
    TVXReview* second = OpenAppraisal("Druhy.pos");
    ASSERT_TRUE(first && second && first != second);
    Bring(first);
    ExpectInFront(first, "brought to the front");
    ASSERT_TRUE(Sub(first)->isMaximized());

    // The owner's "Detail" of the first appraisal's sheet, closed again.
    auto* page = ShowSection<TFLVFrame>(first, "Identifikace nemovitosti");
    ASSERT_TRUE(page);
    bool opened = false;
    WhenModalShown<TFLVVlastnik>([&](TFLVVlastnik* dialog) {
        opened = true;
        dialog->CloseNow();
    });
    page->VXSheet1ButtonClick(0, 8);
    QApplication::processEvents();
    ASSERT_TRUE(opened);
    // The main window is activated again as the window system does when a dialog goes.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    ExpectInFront(first, "after the owner's Detail");
    EXPECT_TRUE(Sub(first)->isMaximized());

    // A message box of the program's own, answered: the same.
    const TVXMessageBoxHook recorder = SetMessageBoxHook(previousHook);
    WhenModalShown<QMessageBox>([](QMessageBox* box) { box->accept(); });
    VXMessageBox("Zkouška"_vx, "Upozornění"_vx, MB_OK);
    SetMessageBoxHook(recorder);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    ExpectInFront(first, "after a message");

    // F2 saves the appraisal in front, not the other one.
    first->MarkChanged();
    second->MarkChanged();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QTest::keyClick(focus, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(first->Saved);
    EXPECT_FALSE(second->Saved);
}

// The figures an appraisal put on the status bar go with it when its window closes.
TEST_F(TwoAppraisals, AClosedAppraisalLeavesNoFiguresOnTheStatusBar) {
    TVXReview* first = OpenAppraisal("Prvni.pos");
    TVXReview* second = OpenAppraisal("Druhy.pos");
    ASSERT_TRUE(first && second);
    auto figures = [this] {
        QStringList shown;
        for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
            if (main->VXStatusBar1->PanelText(i).startsWith("CC = "))
                shown << main->VXStatusBar1->PanelText(i);
        return shown;
    };
    for (TVXReview* closing : {first, second}) {
        SCOPED_TRACE(closing == first ? "the first of two" : "the last one");
        Bring(closing);
        CalcInfo& info = StatusLineInfo();
        info.Flags = CI_FINAL_PRICE;
        info.FinalPrice = 1234567.0;
        main->UpdateStatusBar(info);
        ASSERT_EQ(figures().size(), 1) << "the figure is shown";
        closing->Saved = true;
        closing->Window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(figures().isEmpty()) << figures().join(", ").toStdString();
    }
    EXPECT_EQ(main->TamApplication->ActiveDocument, nullptr);
}

} // namespace
