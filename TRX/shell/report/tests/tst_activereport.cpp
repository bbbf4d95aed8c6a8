// Two appraisals open in the main window, as a valuer works: a dialog or an object window of one of
// them hands the activation back to it, the save key and the output commands act on the window in
// front, and a closed appraisal leaves nothing behind.

#include "ReportTestKit.h"

#include "AdresaFrame.h"
#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "ILexikon.h"
#include "LVFrame.h"
#include "LVJednotka.h"
#include "LVPozemek.h"
#include "LVStavba.h"
#include "LVTestSupport.h"
#include "LVVlastnik.h"
#include "LandFrames.h"
#include "Object.h"
#include "Objekt.h"
#include "Pozemky.h"
#include "VXForm.h"
#include "VXStatusBar.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

using namespace lvtest;
namespace fs = std::filesystem;

namespace {

class TwoAppraisals : public ReportWindowTest {
protected:
    void SetUp() override {
        // The land's kind and frame, for an object window of a decree appraisal.
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        InstallLandFrames();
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
    TVXReview* OpenAppraisal(const char* name, TVXMReview* methodology = nullptr) {
        const std::string path = dir + "/" + name;
        {
            TVXReview review(methodology ? methodology : GetMethodologyMarvelna());
            TItem sheet = Sheet(900101, "456");
            TItem owner = Owner(0, "515101/1234", "");
            owner->SetString("Vlastnik.Prijmeni", "Novák"_vx);
            sheet->GetList("Vlastnici")->Insert(owner.release());
            sheet->GetList("Stavby")->Insert(Building("12", 6, 0).release());
            sheet->GetList("Pozemky")->Insert(Parcel("34", "").release());
            sheet->GetList("Jednotky")->Insert(Unit("", "12", "1").release());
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

// Every "Detail" of the ownership sheet, a choice list and an object window of the other appraisal:
// each hands the activation back to the appraisal it came from, and F2 saves that one.
TEST_F(TwoAppraisals, EveryDetailAChoiceAndAnObjectWindowReturnToTheirOwnAppraisal) {
    TVXReview* first = OpenAppraisal("Prvni.pos");
    TVXReview* second = OpenAppraisal("Druhy.pos", GetDecreeMethodology(13));
    ASSERT_TRUE(first && second && first != second);
    Bring(first);
    auto* page = ShowSection<TFLVFrame>(first, "Identifikace nemovitosti");
    ASSERT_TRUE(page);
    // The main window is activated again as the window system does when a dialog goes.
    auto reactivate = [this] {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    };
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<bool(QWidget*)> isIt;
    } details[] = {
        {"the building's Detail", [page] { page->VXSheet2ButtonClick(0, 5); },
         [](QWidget* w) { return dynamic_cast<TFLVStavba*>(w) != nullptr; }},
        {"the parcel's Detail", [page] { page->VXSheet3ButtonClick(0, 10); },
         [](QWidget* w) { return dynamic_cast<TFLVPozemek*>(w) != nullptr; }},
        {"the unit's Detail", [page] { page->VXSheet4ButtonClick(0, 9); },
         [](QWidget* w) { return dynamic_cast<TFLVJednotka*>(w) != nullptr; }},
    };
    for (const auto& d : details) {
        SCOPED_TRACE(d.what);
        bool opened = false;
        WhenModalShown<TLVItemForm>([&](TLVItemForm* dialog) {
            opened = d.isIt(dialog);
            dialog->CloseNow();
        });
        d.open();
        QApplication::processEvents();
        ASSERT_TRUE(opened);
        reactivate();
        ExpectInFront(first, d.what);
        EXPECT_TRUE(Sub(first)->isMaximized());
    }

    // The list of a municipality's parts, as the address asks it, closed without a choice.
    bool listed = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &listed] {
        auto* dialog = dynamic_cast<TFObce*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        listed = dialog->VXListView1->topLevelItemCount() > 1;
        dialog->reject();
    });
    timer->start(5);
    uint32_t part = 0;
    EXPECT_FALSE(ChooseObecPart(first->GetLexicon(), "Podolí"_vx.c_str(), main.get(), part));
    EXPECT_TRUE(listed);
    reactivate();
    ExpectInFront(first, "after the choice list");

    // An object window of the second appraisal, closed: the second is in front, and F2 saves it.
    auto* object = new TVXObject();
    object->Review = second;
    object->SetSection(second->Methodology->FindSection("SG_POZEMKY"));
    object->Data.SetString("Name", "Zahrada"_vx);
    second->GetObjects()->Insert(object);
    TFObjekt* land = OpenObjektWindow(object, Window(second), TVXDataSeqLine());
    ASSERT_TRUE(land);
    QApplication::processEvents();
    EXPECT_EQ(main->MdiArea->activeSubWindow()->widget(), land->FormWidget());
    // A message box over the object window gives the activation back to it.
    const TVXMessageBoxHook recorder = SetMessageBoxHook(previousHook);
    WhenModalShown<QMessageBox>([](QMessageBox* box) { box->accept(); });
    VXMessageBox("Zkouška"_vx, "Upozornění"_vx, MB_OK);
    SetMessageBoxHook(recorder);
    reactivate();
    EXPECT_EQ(main->MdiArea->activeSubWindow()->widget(), land->FormWidget()) << "after a message";
    EXPECT_EQ(main->TamApplication->ActiveWindow, land) << "after a message";
    land->CloseNow();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reactivate();
    ExpectInFront(second, "after the object window closed");
    EXPECT_TRUE(Sub(second)->isMaximized());

    first->MarkChanged();
    second->MarkChanged();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QTest::keyClick(focus, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(second->Saved);
    EXPECT_FALSE(first->Saved);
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
