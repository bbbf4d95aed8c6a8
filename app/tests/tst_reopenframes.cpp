// What the valuer typed on the title page, the location, the address and the ownership pages comes
// back when the saved appraisal is opened again: every line edit of those pages is filled through
// the real frames of the program's own start-up, the appraisal saved, closed and opened from its
// file, and every edit shows the same text again. One appraisal per methodology.

#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Posudek.h"
#include "ProgramRun.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "TestUtils.h"
#include "TitulniStranaFrame.h"
#include "VXAppStatus.h"
#include "VXDoubleEdit.h"
#include "VXFrame.h"
#include "VXIntEdit.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VXValueEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Texts = std::map<std::string, std::string>;

TVXReview* ActiveReview(TFMainWindow* main) {
    return dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
}

TFPosudekBar* ReportWindow(TFMainWindow* main) {
    TVXReview* review = ActiveReview(main);
    return review ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
}

// Clicks the side bar's entry; the frame it shows, or null when the bar lists no such page.
TVXCustomFrame* ShowPage(TFPosudekBar* window, const QString& caption) {
    for (int i = 0; i < window->dxSideBar1->count(); ++i)
        if (window->dxSideBar1->item(i)->text() == caption) {
            // The click takes the focus first, as the mouse's does.
            window->dxSideBar1->setFocus();
            QApplication::processEvents();
            window->dxSideBar1->setCurrentRow(i);
            window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
            QApplication::processEvents();
            return window->CurrentFrame;
        }
    return nullptr;
}

// The edit's name path below the page: the same edit after reopening has the same path.
std::string PathOf(QWidget* edit, QWidget* page) {
    std::string path;
    for (QWidget* w = edit; w && w != page; w = w->parentWidget())
        if (!w->objectName().isEmpty()) path = w->objectName().toStdString() + "/" + path;
    return path;
}

// The library's edits of the page that the valuer sees: texts, dates, numbers.
std::vector<QLineEdit*> Edits(QWidget* page) {
    std::vector<QLineEdit*> edits;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (edit->isVisible() && (dynamic_cast<TVXStringEdit*>(edit) || dynamic_cast<TVXValueEdit*>(edit)))
            edits.push_back(edit);
    return edits;
}

Texts Shown(QWidget* page) {
    Texts texts;
    for (QLineEdit* edit : Edits(page))
        texts[PathOf(edit, page)] += edit->text().toStdString() + "|";
    return texts;
}

// Types a text of its own into every visible, enabled edit, as the valuer does: the old text
// replaced, Enter at the end. An edit that refuses a number (a date) takes a date.
void FillEdits(QWidget* page, const std::string& prefix, const std::vector<std::string>& messages) {
    int n = 0;
    for (QLineEdit* edit : Edits(page)) {
        if (!edit->isEnabled() || edit->isReadOnly()) continue;
        ++n;
        // What the edit refuses (a code the lexicon does not know, a coefficient out of its range)
        // is typed back as it was.
        const std::string old = edit->text().toStdString();
        const bool number = dynamic_cast<TVXIntEdit*>(edit) || dynamic_cast<TVXDoubleEdit*>(edit);
        auto* control = dynamic_cast<TVXWinControl*>(edit);
        const bool date = control && control->Reference.contains(QStringLiteral("Datum"));
        const std::string own = prefix + std::to_string(10 + n);
        const std::string day = std::to_string(1 + n % 28) + ".3.2025";
        std::vector<std::string> attempts = {date ? day : own};
        if (!number && !date) attempts.push_back(day);
        attempts.push_back(old);
        for (const std::string& text : attempts) {
            const size_t before = messages.size();
            QApplication::setActiveWindow(edit->window());
            edit->setFocus();
            QApplication::processEvents();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromStdString(text));
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
            if (messages.size() == before) break;
        }
    }
}

class ReopenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramLibraries();
        previous = SetMessageBoxHook([this](const TVXString& text, const TVXString&, uint32_t) {
            shown.push_back(VXToUtf8(text));
            return IDOK;
        });
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        run = std::make_unique<TProgramRun>();
        StartUp(run->Window(), TVXString());
        run->Window()->resize(1100, 760);
        run->Window()->show();
    }
    void TearDown() override {
        for (TVXDocument* d : run->Window()->TamApplication->Documents)
            d->Saved = true;
        ShutDown(run->Window());
        run.reset();
        SetMessageBoxHook(previous);
    }
    // "Nový", then the methodology chosen on the title page as the valuer chooses it. The title
    // page offers the decree methodologies and the savings bank only: an appraisal of another
    // methodology comes from a file, as the valuer gets one.
    TFPosudekBar* NewAppraisal(TVXMReview* methodology) {
        run->Window()->New();
        QApplication::processEvents();
        TFPosudekBar* window = ReportWindow(run->Window());
        if (!window || ActiveReview(run->Window())->Methodology == methodology) return window;
        TVXCustomFrame* title = ShowPage(window, QString::fromUtf8("Titulní strana"));
        TVXSelection* choice = nullptr;
        if (auto* t = dynamic_cast<TFTitulniStranaFrame*>(title)) choice = t->MetodikaSelection;
        EXPECT_TRUE(choice) << "no methodology choice on the title page";
        if (!choice) return nullptr;
        uint32_t id = methodology->Id;
        choice->SetData(&id, soNormalSet);
        QApplication::processEvents();
        if (ActiveReview(run->Window())->Methodology == methodology) return ReportWindow(run->Window());
        ActiveReview(run->Window())->Saved = true;
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string file =
            testutils::MakeTempDir("new") + "/" + std::to_string(methodology->Id) + ".pos";
        {
            TVXReview review(methodology);
            review.WriteToFile(Utf8ToVX(file.c_str()));
        }
        run->Window()->OpenFileAs(Utf8ToVX(file.c_str()), kDocReview, false);
        QApplication::processEvents();
        TVXReview* opened = ActiveReview(run->Window());
        return opened && opened->Methodology == methodology ? ReportWindow(run->Window()) : nullptr;
    }

    std::unique_ptr<TProgramRun> run;
    TVXMessageBoxHook previous;
    std::vector<std::string> shown;
};

TEST_F(ReopenFrames, EveryEditOfTheDescribingPagesComesBackAfterReopening) {
    const QStringList pages = {QString::fromUtf8("Titulní strana"), QString::fromUtf8("Poloha nemovitosti"),
                               QString::fromUtf8("Vlastnické údaje")};
    struct Case {
        const char* name;
        TVXMReview* methodology;
    };
    const Case cases[] = {{"3/2008", GetDecreeMethodology(13)},
                          {"76/2007", GetDecreeMethodology(12)},
                          {"obecná", GetMethodologyObecna()},
                          {"MarVela", GetMethodologyMarvelna()},
                          {"ŽMOR", GetMethodologyZmor()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFPosudekBar* window = NewAppraisal(c.methodology);
        ASSERT_TRUE(window);
        std::map<std::string, Texts> before;
        for (const QString& page : pages) {
            TVXCustomFrame* frame = ShowPage(window, page);
            if (!frame) continue;
            FillEdits(frame, std::to_string(before.size() + 1), shown);
            before[page.toStdString()] = Shown(frame);
        }
        ASSERT_FALSE(before.empty());
        const std::string file =
            testutils::MakeTempDir("reopen") + "/" + std::to_string(c.methodology->Id) + ".pos";
        TVXReview* review = ActiveReview(run->Window());
        review->WriteToFile(Utf8ToVX(file.c_str()));
        ASSERT_TRUE(review->Saved);
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run->Window()->OpenFileAs(Utf8ToVX(file.c_str()), kDocReview, false);
        QApplication::processEvents();
        window = ReportWindow(run->Window());
        ASSERT_TRUE(window);
        for (const auto& [page, texts] : before) {
            SCOPED_TRACE(page);
            TVXCustomFrame* frame = ShowPage(window, QString::fromStdString(page));
            ASSERT_TRUE(frame);
            const Texts after = Shown(frame);
            for (const auto& [edit, text] : texts) {
                const auto found = after.find(edit);
                EXPECT_EQ(found == after.end() ? "<none>" : found->second, text) << edit;
            }
        }
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
