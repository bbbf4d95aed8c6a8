// The report window: its section lists in both appearances, switching sections and the closing
// question.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataObject.h"
#include "VXFrame.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Literals here are UTF-8 while the program's strings have their own encoding, so text with Czech
// letters has to pass through this before it is stored or compared.
TVXString Vx(const std::string& s) {
    return Utf8ToVX(s.c_str());
}

// Never reset, so every frame gets a name of its own. Comparing names tells a new frame from a
// deleted one even if both had the same address.
int gFramesMade = 0;
TVXFrame* MakeFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TVXFrame(owner, parent);
    frame->setObjectName(QString("Frame%1").arg(++gFramesMade));
    frame->resize(200, 100);
    return frame;
}

// Reads the widget, not the appraisal's items, so the tests see what the user sees. TabTexts
// returns the same shape, which lets one expected list serve both appearances.
QStringList SideBarTexts(TFPosudekBar* w) {
    QStringList texts;
    for (int i = 0; i < w->dxSideBar1->count(); ++i)
        texts << w->dxSideBar1->item(i)->text();
    return texts;
}

QStringList TabTexts(TFPosudekTab* w) {
    QStringList texts;
    for (int i = 0; i < w->TabControl1->count(); ++i)
        texts << w->TabControl1->tabText(i);
    return texts;
}

// The fixture owns the appraisals and the main window; report windows only point to their
// appraisal through Review. The order in TearDown depends on that.
class PosudekTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        dir = MakeTempDir("appraisals");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(dir));
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Vx(MakeTempDir("recovery") + "/"));
        main->resize(900, 600);
        main->show();
        // Message boxes are answered here instead of being shown, so a question does not block the
        // test. The lambda holds the fixture's address, hence TearDown must take the hook out
        // before the fixture dies.
        previousHook = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
            // Stored as title and then text, the reverse of the hook's parameters: asked[0].first
            // is the title.
            asked.push_back({VXToQString(title), VXToQString(text)});
            return answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previousHook);
        // The recording hook is already off, so a closing question would be a real modal box with
        // nobody to answer it. A saved appraisal closes without one.
        for (auto& r : reviews)
            r->Saved = true;
        // Windows first, appraisals after them: the windows still point to the appraisals while
        // they are being destroyed.
        main.reset();
        reviews.clear();
        MethodologyHooks().StartupAppearance = 0;
        ForgetProgramState();
    }
    // A report window over a new appraisal of the methodology, as the methodology creates it.
    TFPosudek* Open(TVXMReview* methodology, bool tabs, uint32_t status = 0) {
        // The vector holds owning pointers, so the address given to a window stays valid when
        // later calls make the vector grow.
        reviews.push_back(std::make_unique<TVXReview>(methodology));
        TVXReview* review = reviews.back().get();
        // Status decides which sections are listed, so it must be in the data before the window is
        // created and builds its list.
        review->ReviewData.SetDword("Status", status);
        MethodologyHooks().StartupAppearance = tabs ? 1 : 0;
        return dynamic_cast<TFPosudek*>(CreateReportWindowOfMethodology(review));
    }
    QStringList Listed(TFPosudek* w) {
        if (auto* bar = dynamic_cast<TFPosudekBar*>(w)) return SideBarTexts(bar);
        return TabTexts(dynamic_cast<TFPosudekTab*>(w));
    }

    std::unique_ptr<TFMainWindow> main;
    std::vector<std::unique_ptr<TVXReview>> reviews;
    std::string dir;
    TVXMessageBoxHook previousHook;
    std::vector<std::pair<QString, QString>> asked;
    // Cancel by default: an unexpected question keeps the window open and writes no file.
    int answer = IDCANCEL;
};

TEST_F(PosudekTest, EachMethodologyListsItsShownSectionsInOrderInBothAppearances) {
    struct Case {
        const char* name;
        TVXMReview* (*methodology)();
        uint32_t status;
        // An empty list means that the expected captions are collected from the appraisal's own
        // items inside the loop.
        QStringList expected;
    } cases[] = {
        {"decree brief", &GetMethodologyVyhlaska003, 0,
         QString::fromUtf8("Titulní strana|Poloha nemovitosti|Úvod|Nález|Ocenění|Závěr|Podklady a přílohy")
             .split('|')},
        {"decree detailed", &GetMethodologyVyhlaska003, 1,
         QString::fromUtf8("Titulní strana|Poloha nemovitosti|Znalecký úkol|Účel posudku|O ceně|"
                           "Vlastnické údaje|Dokumentace|Celkový popis|Ocenění|Závěr|Podklady a "
                           "přílohy|Seznam příloh")
             .split('|')},
        {"general", &GetMethodologyObecna, 0, {}},
        {"savings bank", &GetMethodologyMarvelna, 0, {}},
    };
    for (const Case& c : cases) {
        for (bool tabs : {false, true}) {
            TFPosudek* w = Open(c.methodology(), tabs, c.status);
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(tabs, dynamic_cast<TFPosudekTab*>(w) != nullptr) << c.name;
            QStringList expected = c.expected;
            if (expected.isEmpty()) // the methodology's own shown items, in its order
                for (TVXReviewInterfaceItem* item : w->Review->InterfaceItems)
                    if (item->Shown && item->Available) expected << VXToQString(item->Caption);
            // Guards the comparison below: with no shown items at all, two empty lists would be
            // equal and prove nothing.
            EXPECT_FALSE(expected.isEmpty()) << c.name;
            EXPECT_EQ(Listed(w), expected) << c.name << (tabs ? " tabs" : " bar");
            // No frame factory yet: the empty scroll box, no frame.
            EXPECT_EQ(w->CurrentFrame, nullptr) << c.name;
        }
    }
}

TEST_F(PosudekTest, SwitchingSectionsMakesANewFrameEachTimeAndSurvivesARebuild) {
    for (bool tabs : {false, true}) {
        TFPosudek* w = Open(GetMethodologyVyhlaska003(), tabs);
        ASSERT_NE(w, nullptr);
        // The window was opened before the items had a creator, so it has no frame yet;
        // FillSections(true) below is what activates a section and makes the first one.
        for (TVXReviewInterfaceItem* item : w->Review->InterfaceItems)
            item->Creator = &MakeFrame;
        w->Review->InterfaceItems[1]->Caption = Vx("Poloha\r\nnemovitosti");
        w->FillSections(true);
        ASSERT_NE(w->CurrentFrame, nullptr);
        EXPECT_EQ(w->CurrentFrame->parentWidget(), w->ScrollBox->Content());
        if (auto* bar = dynamic_cast<TFPosudekBar*>(w)) {
            EXPECT_EQ(bar->TitleLabel->text(), QString::fromUtf8("Titulní strana"));
            // The name is copied because switching may delete the frame; only the text can still
            // be compared afterwards.
            const QString before = w->CurrentFrame->objectName();
            bar->dxSideBar1ItemClick(bar->dxSideBar1->item(0)); // the same section again
            EXPECT_NE(w->CurrentFrame->objectName(), before);
            bar->dxSideBar1ItemClick(bar->dxSideBar1->item(1));
            EXPECT_EQ(bar->TitleLabel->text(), "Poloha  nemovitosti"); // each of CR and LF a blank
            EXPECT_EQ(bar->dxSideBar1->item(1)->text(), "Poloha\r\nnemovitosti");
        } else {
            auto* tab = dynamic_cast<TFPosudekTab*>(w);
            tab->TabControl1->setCurrentIndex(1);
            // QPointer becomes null when its object is destroyed, so it shows both that the frame
            // outlives the rebuild and that it goes with the next choice.
            QPointer<TVXCustomFrame> shown = w->CurrentFrame;
            ASSERT_FALSE(shown.isNull());
            // The shown section leaves the list; its frame stays until another is chosen.
            w->Review->InterfaceItems[1]->Shown = 0;
            // With false the list is rebuilt without activating a section, which is why the frame
            // of the removed section can remain.
            w->FillSections(false);
            EXPECT_EQ(w->CurrentFrame, shown.data());
            EXPECT_FALSE(TabTexts(tab).contains("Poloha\r\nnemovitosti"));
            tab->TabControl1->setCurrentIndex(2);
            EXPECT_TRUE(shown.isNull());
            ASSERT_NE(w->CurrentFrame, nullptr);
        }
        // A path that names no record gets no frame.
        w->Review->InterfaceItems[0]->DataPath = Vx("Neni takova polozka");
        w->ActivateSection(w->Review->InterfaceItems[0], true);
        EXPECT_EQ(w->CurrentFrame, nullptr);
    }
}

// The brief form has 7 sections. A rebuild that appended instead of replacing would give 14 and
// then 21; both values of the flag are tried because they take the active section differently.
TEST_F(PosudekTest, RebuildingTheSideBarDoesNotPileUpItems) {
    auto* w = dynamic_cast<TFPosudekBar*>(Open(GetMethodologyVyhlaska003(), false));
    ASSERT_NE(w, nullptr);
    const int n = w->dxSideBar1->count();
    w->FillSections(false);
    w->FillSections(true);
    EXPECT_EQ(w->dxSideBar1->count(), n);
}

TEST_F(PosudekTest, CloseQueryAsksAsTheRulesSay) {
    struct Case {
        const char* name;
        // "named" means that the appraisal has a file name; without one it cannot be written
        // without asking for a name, so auto save falls back to a question.
        bool saved, readOnly, named, autoSave;
        int answer;
        const char* title; // empty: no question
        bool closes;
    } cases[] = {
        {"saved", true, false, true, false, IDCANCEL, "", true},
        {"read-only unchanged", true, true, true, false, IDCANCEL, "", true},
        {"read-only changed, No", false, true, true, false, IDNO, "Uložit jako", true},
        {"read-only changed, Cancel", false, true, true, false, IDCANCEL, "Uložit jako", false},
        {"auto save named", false, false, true, true, IDCANCEL, "", true},
        {"auto save unnamed, No", false, false, false, true, IDNO, "Varování", true},
        {"auto save unnamed, Cancel", false, false, false, true, IDCANCEL, "Varování", false},
        {"named, No", false, false, true, false, IDNO, "Upozornění", true},
        {"named, Cancel", false, false, true, false, IDCANCEL, "Upozornění", false},
        {"named, Yes", false, false, true, false, IDYES, "Upozornění", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        TFPosudek* w = Open(GetMethodologyVyhlaska003(), false);
        TVXReview* r = w->Review;
        // A new number for each row, so a file written by an earlier row cannot be mistaken for
        // this one's.
        const std::string path = dir + "/Odhad" + std::to_string(++n) + ".pos";
        if (c.named) r->FileName = Vx(path);
        r->Saved = c.saved;
        r->ReadOnly = c.readOnly;
        GetOptions(OPT_PROGRAM)->SetBool("Auto save", c.autoSave);
        asked.clear();
        answer = c.answer;
        // Starting from false, the closing rows pass only if the handler sets it. The two tests
        // after this one start from true to check the refusal.
        bool canClose = false;
        w->FormCloseQuery(w, canClose);
        EXPECT_EQ(canClose, c.closes) << c.name;
        if (*c.title == 0) {
            EXPECT_TRUE(asked.empty()) << c.name;
        } else {
            ASSERT_EQ(asked.size(), 1u) << c.name;
            EXPECT_EQ(asked[0].first, QString::fromUtf8(c.title)) << c.name;
        }
        const bool wrote = fs::exists(path);
        // A file must appear only for a named, writable, unsaved appraisal, either by auto save or
        // after Yes. Of the ten rows that holds for "auto save named" and "named, Yes".
        EXPECT_EQ(wrote, c.named && !c.readOnly && !c.saved && (c.autoSave || c.answer == IDYES)) << c.name;
    }
}

TEST_F(PosudekTest, TheQuestionNamesTheFileWithoutItsFolder) {
    TFPosudek* w = Open(GetMethodologyVyhlaska003(), true);
    w->Review->FileName = Vx(dir + "/Chata.pos");
    w->Review->Saved = false;
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
    bool canClose = true;
    w->FormCloseQuery(w, canClose);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].second, QString::fromUtf8("Odhad Chata.pos\r\nnení uložen, chcete jej uložit.\r\n"));
    EXPECT_FALSE(canClose);
}

// The appraisal has no file name, so Yes leads on to the save dialog. Rejecting it must count as a
// refusal to close, not as a completed save.
TEST_F(PosudekTest, ACancelledSaveDialogKeepsTheWindow) {
    TFPosudek* w = Open(GetMethodologyVyhlaska003(), false);
    w->Review->Saved = false;
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
    answer = IDYES;
    // Registered before the call, which does not return until the dialog ends. The slot is invoked
    // by name because the callback knows the dialog only as a QWidget.
    OnNextModal([](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); });
    bool canClose = true;
    w->FormCloseQuery(w, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_FALSE(w->Review->Saved);
}

TEST_F(PosudekTest, EachWindowTakesItsOwnAppraisal) {
    TFPosudek* a = Open(GetMethodologyVyhlaska003(), false);
    TFPosudek* b = Open(GetMethodologyVyhlaska003(), true);
    // The first window is compared only after the second exists, so a pending appraisal taken by
    // the wrong window would show.
    EXPECT_EQ(a->Review, reviews[0].get());
    EXPECT_EQ(b->Review, reviews[1].get());
    auto* c = new TFPosudekBar(); // nothing pending any more
    EXPECT_EQ(c->Review, nullptr);
    delete c;
}

TEST_F(PosudekTest, PicturesOfBothAppearances) {
    for (bool tabs : {false, true}) {
        TFPosudek* w = Open(GetMethodologyVyhlaska003(), tabs);
        ASSERT_NE(w, nullptr);
        for (TVXReviewInterfaceItem* item : w->Review->InterfaceItems)
            item->Creator = &MakeFrame;
        // The creators were set after opening; without this rebuild the pictures would show an
        // empty scroll box.
        w->FillSections(true);
        w->showMaximized();
        QTest::qWait(50);
        ExpectPicture(main.get(), tabs ? "posudek_tabs" : "posudek_bar");
        if (auto* t = dynamic_cast<TFPosudekTab*>(w)) {
            // A message box over the window and gone again: the current tab's label still reads.
            QTimer::singleShot(50, [] {
                if (QWidget* box = QApplication::activeModalWidget()) box->close();
            });
            // For a moment the hook from before SetUp is back, so that a real box covers the
            // window. The recorder returns right after it. The timer above must already run, since
            // the box blocks until it is closed.
            const TVXMessageBoxHook recorder = SetMessageBoxHook(previousHook);
            VXMessageBox("Zkouška"_vx, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
            SetMessageBoxHook(recorder);
            QApplication::setActiveWindow(main.get());
            QTest::qWait(20);
            QTabBar* bar = t->TabControl1;
            const QImage label = bar->grab(bar->tabRect(bar->currentIndex())).toImage();
            label.save(
                QString::fromStdString(testutils::SandboxDir() + "/grabs/posudek_tab_after_message.png"));
            ExpectPicture(main.get(), "posudek_tabs_after_message");
            // Counts the pixels of the current tab with a lightness below 96 of 255. Letters drawn
            // in a light colour on the light tab would leave too few.
            int dark = 0;
            for (int y = 0; y < label.height(); ++y)
                for (int x = 0; x < label.width(); ++x)
                    dark += QColor(label.pixel(x, y)).lightness() < 96;
            EXPECT_GT(dark, 20) << "the label's letters";
        }
        // Marked as saved so that closing asks nothing; the window must be gone before the next
        // round takes its picture.
        w->Review->Saved = true;
        w->close();
    }
}

} // namespace
