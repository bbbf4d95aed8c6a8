#pragma once
// The valuer's walk in the program as its own start-up makes it: the main window, its commands
// "Nový" and "Nový odhad", the report window's pages, the report's preview and its PDF, saving
// through the save dialog, closing and opening the file again.

#include "ProgramWalk.h"

#include "CreateFileDialog.h"
#include "Grab.h"
#include "MarketMethodologies.h"
#include "Posudek.h"
#include "ProgramRun.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "TextDocument.h"
#include "TitulniStranaFrame.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXFrame.h"
#include "VXMessageBox.h"
#include "VXReporter.h"
#include "VXSelection.h"

#include <QAction>
#include <QFileDialog>

#include <filesystem>
#include <functional>
#include <memory>

// One run of the program for all walks of a test suite, as a valuer makes several appraisals in one
// session (the catalogue the methodologies hand out lives as long as the run).
class ProgramWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitProgramLibraries();
        Previous() = SetMessageBoxHook([](const TVXString& text, const TVXString& title, uint32_t) {
            Shown().push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return IDOK;
        });
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        Run() = std::make_unique<TProgramRun>();
        StartUp(Run()->Window(), TVXString());
        TFMainWindow* window = Run()->Window();
        window->resize(1200, 800);
        window->show();
#ifdef TRX_SAMPLE_PROFILE_DIR
        // The sample output profile that the build writes, as the installed program has it.
        TVXReporter& r = *window->VXReporter1;
        r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        r.InitProfiles(true, false);
#endif
    }
    static void TearDownTestSuite() {
        TFMainWindow* window = Run()->Window();
        for (TVXDocument* d : window->TamApplication->Documents)
            d->Saved = true;
        ShutDown(window);
        Run().reset();
        SetMessageBoxHook(Previous());
    }
    void SetUp() override {
        main = Run()->Window();
        Shown().clear();
    }
    // Every window the walk left open is closed, its document taken as saved.
    void TearDown() override {
        for (int guard = 0; guard < 20 && !main->TamApplication->Documents.empty(); ++guard) {
            TVXDocument* d = main->TamApplication->Documents.back();
            d->Saved = true;
            if (!d->Window) break;
            d->Window->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    TVXReview* Review() const {
        return dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
    }
    TFPosudekBar* Window() const {
        TVXReview* review = Review();
        return review ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
    }

    // A new appraisal of the methodology as the valuer makes one: "Nový odhad" for the chamber's,
    // "Nový" and the title page's choice for the decrees and the savings bank. Another methodology
    // the windows do not offer comes from a file, as the valuer gets one.
    TFPosudekBar* NewAppraisal(TVXMReview* methodology) {
        if (methodology == GetMethodologyZmor()) {
            // The new file's name is asked first.
            testutils::OnNextModal([](QWidget* w) {
                auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
                if (!dialog) {
                    w->close();
                    return;
                }
                dialog->NameEdit->setText(QString::fromUtf8("Odhad ŽMOR"));
                QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
            });
            main->findChild<QAction*>("MNovyOdhad")->trigger();
            QApplication::processEvents();
            return Review() && Review()->Methodology == methodology ? Window() : nullptr;
        }
        main->New();
        QApplication::processEvents();
        TFPosudekBar* window = Window();
        if (!window || Review()->Methodology == methodology) return window;
        auto* title = dynamic_cast<TFTitulniStranaFrame*>(ShowPage("Titulní strana"));
        if (!title) return nullptr;
        uint32_t id = methodology->Id;
        title->MetodikaSelection->UpdateParams();
        title->MetodikaSelection->SetData(&id, soNormalSet);
        QApplication::processEvents();
        if (Review()->Methodology == methodology) return Window();
        Review()->Saved = true;
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string file =
            testutils::MakeTempDir("new") + "/" + std::to_string(methodology->Id) + ".pos";
        {
            TVXReview review(methodology);
            review.WriteToFile(Utf8ToVX(file.c_str()));
        }
        main->OpenFileAs(Utf8ToVX(file.c_str()), kDocReview, false);
        QApplication::processEvents();
        return Review() && Review()->Methodology == methodology ? Window() : nullptr;
    }

    // Clicks the side bar's entry; the frame it shows, or null when the bar lists no such page.
    TVXCustomFrame* ShowPage(const char* caption) {
        TFPosudekBar* window = Window();
        if (!window) return nullptr;
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
                window->dxSideBar1->setFocus();
                QApplication::processEvents();
                window->dxSideBar1->setCurrentRow(i);
                window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
                QApplication::processEvents();
                return window->CurrentFrame;
            }
        return nullptr;
    }
    template <class F> F* Show(const char* caption) {
        return dynamic_cast<F*>(ShowPage(caption));
    }

    // "Prohlédnout odhad", the preview grabbed, its "Výstup do PDF ..." into the sandbox; the PDF's
    // path, empty when none was written. The preview window is closed again.
    std::string PreviewAndPdf(const char* name) {
        main->findChild<QAction*>("MProhlednout")->trigger();
        QApplication::processEvents();
        auto* preview = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
        if (!preview || !preview->Window) return {};
        QWidget* shownWindow = preview->Window->FormWidget();
        shownWindow->window()->grab().save(testutils::GrabPath(QString::fromUtf8(name) + "_preview.png"));
        const std::string pdf = testutils::SandboxDir() + "/" + name + ".pdf";
        std::filesystem::remove(pdf);
        AnswerFileDialog(pdf);
        main->MPDFClick();
        QApplication::processEvents();
        preview->Saved = true;
        preview->Window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::filesystem::exists(pdf) ? pdf : std::string();
    }

    // "Uložit jako ..." through its dialog under the path; true when the appraisal says it is saved.
    bool SaveAs(const std::string& path) {
        std::filesystem::remove(path);
        AnswerFileDialog(path);
        main->SaveAs();
        QApplication::processEvents();
        return Review() && Review()->Saved;
    }

    // The report window closed and the file opened again from the File menu's recent entry, as the
    // valuer reopens what he saved last.
    TFPosudekBar* CloseAndReopen(const std::string& path) {
        TFPosudekBar* window = Window();
        if (!window) return nullptr;
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Review()) return nullptr;
        main->OpenFileAs(Utf8ToVX(path.c_str()), kDocReview, false);
        QApplication::processEvents();
        return Window();
    }

    TFMainWindow* main = nullptr;
    // What the program's message boxes said during the walk, "title: text".
    const std::vector<std::string>& shown = Shown();

private:
    // The next file dialog gets the path as its name and is accepted; any other window is closed.
    static void AnswerFileDialog(const std::string& path) {
        testutils::OnNextModal([path](QWidget* w) { Answer(w, path); });
    }
    static void Answer(QWidget* w, const std::string& path) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        testutils::ChooseFile(dialog, QString::fromStdString(path));
    }

    static std::unique_ptr<TProgramRun>& Run() {
        static std::unique_ptr<TProgramRun> run;
        return run;
    }
    static TVXMessageBoxHook& Previous() {
        static TVXMessageBoxHook previous;
        return previous;
    }
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> shown;
        return shown;
    }
};
