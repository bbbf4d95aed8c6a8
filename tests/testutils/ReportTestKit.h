#pragma once
// What the title-page and findings tests share: the program's report window over an appraisal made
// in the test, with the lexicon server registered in the sandbox, and the grabs of the frames.

#include "CadastreFrames.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "ReportSectionFrames.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "SpellCheck.h"
#include "TestUtils.h"
#include "TextSections.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXMessageBox.h"
#include "VXStringEdit.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        InstallReportWindows();
        InstallTextSectionFrames();
        InstallReportSectionFrames();
        InstallCadastreFrames();
        BuildMethodologyCatalogue();
        ResetSpeller();
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Utf8ToVX((testutils::MakeTempDir("recovery") + "/").c_str()));
        main->resize(1000, 700);
        main->show();
        previousHook = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
            shown.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previousHook);
        if (review) review->Saved = true;
        main.reset();
        review.reset();
        ResetSpeller();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        // The finders chain onto each other: the next test installs them afresh.
        MethodologyHooks().FindPageCreator = nullptr;
    }

    // A report window over a new appraisal of the methodology; prepare may fill its record first.
    TFPosudekBar* Open(TVXMReview* methodology, const std::function<void(TVXReview&)>& prepare = {}) {
        if (window) {
            // Saved, so that closing asks nothing.
            review->Saved = true;
            window->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window = nullptr;
        }
        review = std::make_unique<TVXReview>(methodology);
        if (prepare) prepare(*review);
        MethodologyHooks().StartupAppearance = 0;
        window = dynamic_cast<TFPosudekBar*>(CreateReportWindowOfMethodology(review.get()));
        if (window) {
            window->resize(1000, 700);
            window->show();
            QApplication::setActiveWindow(window);
        }
        return window;
    }
    std::vector<std::string> Sections() const {
        std::vector<std::string> out;
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            out.push_back(window->dxSideBar1->item(i)->text().toStdString());
        return out;
    }
    bool Listed(const char* caption) const {
        for (const std::string& s : Sections())
            if (s == caption) return true;
        return false;
    }
    // Clicks the side bar's entry of that caption; its frame.
    template <class F> F* Show(const char* caption) {
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
                window->dxSideBar1->setCurrentRow(i);
                window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
                QApplication::processEvents();
                return dynamic_cast<F*>(window->CurrentFrame);
            }
        return nullptr;
    }
    // Types the text into the edit as the valuer does and leaves it with Enter.
    static void Type(TVXStringEdit* edit, const char* text) {
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (*text) {
            // QTest knows the keys of ASCII only; other letters come as key events with their text.
            for (const QChar ch : QString::fromUtf8(text)) {
                if (ch.unicode() < 128) {
                    QTest::keyClick(edit, ch.toLatin1());
                } else {
                    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
            }
        } else
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types the text key by key into whatever holds the focus, as the keyboard delivers it: keys
    // of any letter, each handled before the next.
    static void TypeKeys(const QString& text) {
        for (const QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QApplication::processEvents();
        }
    }
    // Runs f on the modal dialog of type D once it is shown.
    template <class D> static void WhenModalShown(std::function<void(D*)> f) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, f] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            f(dialog);
        });
        timer->start(5);
    }
    // Saves the grab into the folder TRX_GRAB_DIR names (else the test's own folder); false when the
    // picture is empty or of one colour.
    static bool Grab(QWidget* w, const char* name) {
        const char* folder = std::getenv("TRX_GRAB_DIR");
        const QString dir =
            folder ? QString::fromLocal8Bit(folder) : QString::fromStdString(testutils::MakeTempDir("grabs"));
        QDir().mkpath(dir);
        const QImage image = w->grab().toImage();
        image.save(dir + "/" + name + ".png");
        if (image.isNull() || image.width() < 50 || image.height() < 50) return false;
        return testutils::NotOneColour(image);
    }

    std::unique_ptr<TFMainWindow> main;
    std::unique_ptr<TVXReview> review;
    QPointer<TFPosudekBar> window;
    TVXMessageBoxHook previousHook;
    std::vector<std::string> shown;
};
