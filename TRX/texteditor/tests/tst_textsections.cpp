// The text sections in the program's own report window: a decree appraisal's "Úvod", "Nález" and
// "Závěr" take typed text with spelling marks, fill the section's area, and the texts come back
// after the appraisal is written and read again.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "Review.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "ServerLibrary.h"
#include "SpellCheck.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "TextSections.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataObject.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXStream.h"
#include "WPRichText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>

using namespace testutils;

namespace {

// Loads the RTF into a temporary editor and reads back its visible text, so the checks compare
// words and not RTF markup, where accented letters may be written as escapes.
QString TextOf(const std::string& rtf) {
    TWPRichText e;
    e.SetRtfText(rtf);
    return VisibleText(e.Body());
}

// Fixture that sets up the library, options, controls and registrations before it creates the main
// window, and clears global state again in TearDown. Tests share the main window, the recorded
// messages and the answer given to message boxes; `review` is filled only by a test that builds
// its own appraisal.
class TextSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        InstallReportWindows();
        InstallTextSectionFrames();
        BuildMethodologyCatalogue();
        ResetSpeller();
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        main->resize(900, 600);
        main->show();
        // Message boxes are recorded and answered at once, so no modal dialog can block a test.
        // The lambda captures the fixture, which is why TearDown has to put the previous hook back
        // before the fixture is gone.
        previousHook = SetMessageBoxHook([this](const TVXString& text, const TVXString&, uint32_t) {
            shown.push_back(VXToUtf8(text));
            return answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previousHook);
        // The recording hook is already removed here, so a question about an unsaved review would
        // no longer be answered by the fixture.
        if (review) review->Saved = true;
        // The window goes before the review it may still show. Left to the destructor the order
        // would be the reverse, since `review` is declared after `main`.
        main.reset();
        review.reset();
        ResetSpeller();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }

    std::unique_ptr<TFMainWindow> main;
    std::unique_ptr<TVXReview> review;
    TVXMessageBoxHook previousHook;
    std::vector<std::string> shown;
    int answer = IDOK;
};

// The editor of the section with the caption, shown in the report window of the document.
TFTextEditorFrame* ShowSection(TFPosudekBar* window, const char* caption) {
    // The first item with the caption wins. The click handler changes CurrentFrame, so the frame
    // is read only after it. The result is null both for an unknown caption and for a section
    // whose frame is not a text editor.
    for (int i = 0; i < window->dxSideBar1->count(); ++i)
        if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
            window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
            return dynamic_cast<TFTextEditorFrame*>(window->CurrentFrame);
        }
    return nullptr;
}

TEST_F(TextSectionsTest, DecreeSectionsTakeTypedTextThatSurvivesSaveAndReopen) {
    review = std::make_unique<TVXReview>(GetMethodologyVyhlaska003());
    MethodologyHooks().StartupAppearance = 0;
    auto* window = dynamic_cast<TFPosudekBar*>(CreateReportWindowOfMethodology(review.get()));
    ASSERT_NE(window, nullptr);
    window->show();
    // Qt reports a focus widget only within the active window; the key clicks below depend on it.
    QApplication::setActiveWindow(main.get());
    const struct {
        const char* caption;
        // The name the text is stored under, which can differ from the sidebar caption: "Úvod" is
        // kept as "Titulní strana".
        const char* item;
        // The trailing space ends the last word; it is trimmed off again when the stored text is
        // compared.
        const char* typed;
    } sections[] = {
        {"Úvod", "Titulní strana", "Posudek nemovytosti "},
        {"Nález", "Nález", "Stavba je podsklepena "},
        {"Závěr", "Závěrečný text", "Cena je obvykla "},
    };
    for (const auto& s : sections) {
        // Stays -1 when no item has the caption, which the assertion below turns into a failure
        // before the row is used.
        int row = -1;
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(s.caption)) row = i;
        ASSERT_GE(row, 0) << s.caption;
        window->dxSideBar1ItemClick(window->dxSideBar1->item(row));
        auto* frame = dynamic_cast<TFTextEditorFrame*>(window->CurrentFrame);
        ASSERT_NE(frame, nullptr) << s.caption;
        EXPECT_EQ(frame->VXRichText1->Reference, QString::fromUtf8(s.item));
        // The frame fills the section's area.
        QApplication::processEvents();
        EXPECT_EQ(frame->size(), window->ScrollBox->Content()->size()) << s.caption;
        // A frame of the right size could still hold a collapsed editor.
        EXPECT_GT(frame->VXRichText1->height(), 100) << s.caption;
        frame->VXRichText1->SetFocus();
        QApplication::processEvents();
        // Keys go to whichever widget really holds the focus, so the test also fails if SetFocus
        // does not lead to a widget that takes typing.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(s.typed));
        QApplication::processEvents();
    }
    // "nemovytosti" and "obvykla" are no Czech words; the section in view shows its mark.
    auto* last = dynamic_cast<TFTextEditorFrame*>(window->CurrentFrame);
    // Offsets in this text serve as positions in the document. With only "Cena je obvykla " in it,
    // "obvykla" is looked up at 8 and "Cena" at 0.
    const QString text = VisibleText(last->VXRichText1->Internal()->document());
    EXPECT_TRUE(last->VXRichText1->IsMisspelledAt(static_cast<int>(text.indexOf("obvykla"))));
    EXPECT_FALSE(last->VXRichText1->IsMisspelledAt(static_cast<int>(text.indexOf("Cena"))));
    // Switching the section stores the edited text.
    window->dxSideBar1ItemClick(window->dxSideBar1->item(0));

    TMemoryStream file;
    review->Write(&file);
    // Writing leaves the position at the end of the stream, so it is rewound before reading.
    file.SetPosition(0);
    TVXReview reopened;
    reopened.Read(&file);
    for (const auto& s : sections) {
        const TWPRtfStorage* stored = reopened.ReviewData.GetRichText(Utf8ToVX(s.item).c_str());
        ASSERT_NE(stored, nullptr) << s.item;
        EXPECT_TRUE(TextOf(stored->RtfText()).contains(QString::fromUtf8(s.typed).trimmed()))
            << s.item << ": " << TextOf(stored->RtfText()).toStdString();
    }
    EXPECT_TRUE(shown.empty());
}

// Text typed after the last save and not yet left is judged and kept when the window is closed
// with its close box: saved silently with "Auto save", asked about without, and Cancel keeps it.
TEST_F(TextSectionsTest, TypingLeftInTheEditorCountsWhenTheWindowIsClosed) {
    MethodologyHooks().StartupAppearance = 0;
    // A stored text marks its appraisal changed through the controls' hooks, as in the program.
    main->InstallStatusHandlers();
    // The order matters: the auto save pass expects the document list to be empty after closing,
    // while the other pass leaves its cancelled document open.
    for (const bool autoSave : {true, false}) {
        SCOPED_TRACE(autoSave ? "auto save" : "no auto save");
        GetOptions(OPT_PROGRAM)->SetBool("Auto save", autoSave);
        main->New();
        auto* doc = dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
        ASSERT_NE(doc, nullptr);
        auto* window = dynamic_cast<TFPosudekBar*>(doc->Window);
        ASSERT_NE(window, nullptr);
        const std::string path = MakeTempDir("saved") + "/Dum.pos";
        doc->FileName = Utf8ToVX(path.c_str());
        ASSERT_TRUE(main->SaveReview(doc));
        // Starting from a saved state means that only the typing below can make the close ask or
        // save.
        ASSERT_TRUE(doc->Saved);
        QApplication::setActiveWindow(main.get());

        TFTextEditorFrame* frame = ShowSection(window, "Úvod");
        ASSERT_NE(frame, nullptr);
        frame->VXRichText1->SetFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), "Prohlidka za deste");
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(window->FormWidget()->parentWidget());
        ASSERT_NE(sub, nullptr);
        // Only messages raised by the close itself are to count.
        shown.clear();
        // With auto save this answer should never be used, as no box may appear; without it, it
        // stops the close.
        answer = IDCANCEL;
        sub->close(); // what the close box does
        QApplication::processEvents();
        if (autoSave) {
            EXPECT_TRUE(shown.empty());
            EXPECT_TRUE(main->TamApplication->Documents.empty());
            // The document has left the list, so the check reads the file from disk into a fresh
            // review instead of using `doc`.
            TFileStream file(Utf8ToVX(path.c_str()), fmOpenRead);
            TVXReview reopened;
            reopened.Read(&file);
            const TWPRtfStorage* stored = reopened.ReviewData.GetRichText("Titulní strana"_vx.c_str());
            ASSERT_NE(stored, nullptr);
            EXPECT_TRUE(TextOf(stored->RtfText()).contains("Prohlidka za deste"))
                << TextOf(stored->RtfText()).toStdString();
        } else {
            // Exactly one question, asserted so that `shown[0]` below is valid.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], "Odhad Dum.pos\r\nnení uložen, chcete jej uložit.\r\n");
            // Cancel: the window stays with the text.
            ASSERT_EQ(main->TamApplication->Documents.size(), 1u);
            EXPECT_FALSE(sub->isHidden());
            // The same frame object as before, so the section was not rebuilt by the cancelled
            // close.
            EXPECT_EQ(window->CurrentFrame, frame);
            EXPECT_TRUE(
                VisibleText(frame->VXRichText1->Internal()->document()).contains("Prohlidka za deste"));
            // This document belongs to the main window and `review` is empty here, so TearDown
            // does not mark it; without this line, destroying the window could ask about it again.
            doc->Saved = true;
        }
    }
}

} // namespace
