// "Ocenit objekt" (F9) through the program's own start-up: for each kind an object of a new
// appraisal opened from the valuation page in its window, its kind chosen and its figures given,
// the main window's command run, and the calculation sheet it opens judged as PDF by pdftotext:
// the object's name, the figures of its result record, the price on the last amount line, and no
// template word or empty amount.

#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "HeaderFrame.h"
#include "KindSamples.h"
#include "MainWindow.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "Posudek.h"
#include "ProgramRun.h"
#include "ReportJudging.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "TitulniStranaFrame.h"
#include "VXAppStatus.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXExpression.h"
#include "VXFrame.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testutils::Figure;
using testutils::Squeezed;

// One figure the sheet must show: the field read by name from the computed result record, and the
// number of decimals it is formatted with before it is sought in the text, so the decimals must
// match what the sheet prints.
struct Item {
    const char* name; // of the result record
    int decimals;
};

// One row of the test, run by the same steps whatever the kind; a new kind needs only a new row in
// kKinds.
struct KindCase {
    // Compared as UTF-8 with the names in the section's descriptor, so spelling and diacritics
    // must match exactly. It also goes into the object's name and the PDF's file name, so it must
    // be usable in a file name.
    const char* variant;
    uint8_t decree;
    // The valuation page's list the object is inserted into: 1 buildings, 2 land, 3 ponds,
    // 4 growths, 5 easements.
    int list;
    // Runs once the variant is chosen, on that method's input. It gets the review as well because
    // ponds and plots are filled from both.
    std::function<void(TVXReview&, TVXDataObject&)> fill;
    // An empty list only skips the search for single figures; the object's name, the positive
    // price and the sheet as a whole are still checked.
    std::vector<Item> shown;
};

const KindCase kKinds[] = {
    {"Studna", 13, 1, [](TVXReview&, TVXDataObject& in) { testutils::FillWell(in); }, {{"ZAKLADNI CENA", 2}}},
    {"Hrbitov",
     8,
     1,
     [](TVXReview&, TVXDataObject& in) {
         testutils::FillGraveFrames(in);
         testutils::Wear(in, 20);
     },
     {{"Zakladni cena", 2}, {"Cena montaze", 2}, {"Upravena cena", 2}}},
    {"Uprava",
     13,
     1,
     [](TVXReview&, TVXDataObject& in) { testutils::FillOutdoorWorks(in); },
     {{"BUZ_RCS", 2}, {"BUZ_VHS", 2}}},
    {"Demolice", 8, 1, [](TVXReview&, TVXDataObject& in) { testutils::FillDemolition(in); }, {}},
    {"Rybnik",
     8,
     3,
     [](TVXReview& review, TVXDataObject& in) {
         testutils::FillPond(review, in);
         // Set after the helper, so this value stands whatever the helper has put in the field.
         in.SetDouble("Zasobeni vodou", 30000);
     },
     {{"Cena pozemku", 2}, {"Cena hraze", 2}, {"Reprodukcni cena", 2}, {"Upravena cena", 2}}},
    {"Věcná břemena",
     13,
     5,
     [](TVXReview&, TVXDataObject& in) { testutils::FillEasement(in); },
     {{"Rocni uzitek", 2}, {"Bremeno", 2}}},
    {"Jina stavba", 13, 1, [](TVXReview&, TVXDataObject& in) { testutils::FillOtherBuilding(in); }, {}},
    {"Pozemky 8", 13, 2, testutils::FillPlots, {{"K cena 1", 2}}},
    {"Porosty 5",
     13,
     4,
     [](TVXReview&, TVXDataObject& in) { testutils::FillFruitGrowth(in); },
     {{"Simple cena ovocne", 2}}},
};

// Each test gets its own started program, shut down again afterwards. The helpers look up the
// active document and the object window afresh on each call, because the steps of a test open and
// close them.
class ObjectSheets : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramLibraries();
        // Installed before StartUp, so boxes raised while starting are recorded and answered with
        // OK instead of waiting for a user. The lambda holds this fixture, so it must be replaced
        // before the fixture is destroyed.
        previous = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t) {
            shown.push_back(VXToUtf8(title) + ": " + VXToUtf8(text));
            return IDOK;
        });
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        run = std::make_unique<TProgramRun>();
        StartUp(run->Window(), TVXString());
        // The sample profile, as the installation puts it beside the program.
        TVXReporter& r = *run->Window()->VXReporter1;
        // Both paths are set after StartUp, so they replace whatever it chose, and before
        // InitProfiles, which is to work from them.
        r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        r.InitProfiles(true, false);
        run->Window()->resize(1100, 760);
        run->Window()->show();
    }
    void TearDown() override {
        // Marked as saved so that unsaved changes give the shut-down nothing to ask about.
        for (TVXDocument* d : App().Documents)
            d->Saved = true;
        // ShutDown needs the window, so it comes before the run is destroyed. The message hook is
        // put back last, so boxes raised on the way out are still answered.
        ShutDown(run->Window());
        run.reset();
        SetMessageBoxHook(previous);
    }
    TVXAppStatus& App() { return *run->Window()->TamApplication; }
    // Null when no document is active or the active one is of another type, such as the
    // calculation sheet.
    TVXReview* ActiveReview() { return dynamic_cast<TVXReview*>(App().ActiveDocument); }
    // Qt does not promise to carry out deleteLater from processEvents alone, so the deferred
    // deletions are sent explicitly; the last pass handles events those deletions have posted.
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // "Nový", then the methodology chosen on the title page as the valuer chooses it.
    TFPosudekBar* NewAppraisal(TVXMReview* methodology) {
        run->Window()->New();
        Settle();
        TVXReview* review = ActiveReview();
        auto* window = review ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
        // Gives null without a window, and returns at once when the new appraisal already has the
        // wanted methodology.
        if (!window || review->Methodology == methodology) return window;
        auto* title = dynamic_cast<TFTitulniStranaFrame*>(ShowPage(window, "Titulní strana"));
        if (!title || !title->MetodikaSelection) return nullptr;
        uint32_t id = methodology->Id;
        title->MetodikaSelection->SetData(&id, soNormalSet);
        Settle();
        // Looked up again, so nothing depends on the review and window from before the change
        // still being valid.
        review = ActiveReview();
        return review && review->Methodology == methodology ? dynamic_cast<TFPosudekBar*>(review->Window)
                                                            : nullptr;
    }
    static TVXCustomFrame* ShowPage(TFPosudekBar* window, const char* caption) {
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
                window->dxSideBar1->setCurrentRow(i);
                // Setting the row by code is not a click, so the click handler is called directly
                // to switch the page. An unknown caption ends in null, which the caller's cast
                // passes on.
                window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
                QApplication::processEvents();
                return window->CurrentFrame;
            }
        return nullptr;
    }
    // Returns the first object window found, so a window left open by an earlier kind could be
    // mistaken for the new one.
    TFObjekt* ObjectWindow() {
        for (QMdiSubWindow* sub : run->Window()->MdiArea->subWindowList())
            if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
        return nullptr;
    }
    // Enter on the list's last line ("Vložte další …") opens a new object in its window.
    TFObjekt* InsertInto(TVXDataSeq* list) {
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        QTest::keyClick(list, Qt::Key_Return);
        Settle();
        return ObjectWindow();
    }
    // The text document the command opened, as PDF text.
    std::string SheetText(const std::string& pdf) {
        auto* sheet = dynamic_cast<TVXTextDocument*>(App().ActiveDocument);
        // The placeholder makes the caller's search for the object's name fail with a readable
        // text instead of a null access.
        if (!sheet || !sheet->RichText()) return "<no sheet>";
        return testutils::RtfPdfText(sheet->RichText()->RtfText(), pdf);
    }

    std::unique_ptr<TProgramRun> run;
    TVXMessageBoxHook previous;
    std::vector<std::string> shown;
};

TEST_F(ObjectSheets, TheCommandShowsEveryKindsSheetWithItsFigures) {
    // Found by its Qt object name, so renaming the action breaks the test here.
    QAction* command = run->Window()->findChild<QAction*>("MOcenitObjekt");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::Key_F9));
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.variant);
        // Messages from start-up or from an earlier kind must not count against this one.
        shown.clear();
        TFPosudekBar* window = NewAppraisal(GetDecreeMethodology(c.decree));
        ASSERT_TRUE(window);
        auto* page = dynamic_cast<TFOceneniFrame*>(ShowPage(window, "Ocenění"));
        ASSERT_TRUE(page);
        TVXDataSeq* lists[] = {page->VXDataSeq1, page->VXDataSeq2, page->VXDataSeq3, page->VXDataSeq4,
                               page->VXDataSeq5};
        // The row counts lists from 1 and the array from 0: the pond's 3 takes lists[2], which is
        // VXDataSeq3. Values outside 1 to 5 would read past the array.
        TFObjekt* objectWindow = InsertInto(lists[c.list - 1]);
        ASSERT_TRUE(objectWindow);
        // The kind as the valuer picks it under "Varianta:".
        const TVXMethodDesc* desc = objectWindow->Object()->GetMethod(0)->MethodDesc;
        ASSERT_TRUE(desc);
        uint32_t index = 0;
        // Stops at the size of the list when no name matches, which the assertion below turns into
        // a failure before the index is used.
        while (index < desc->Variants.size() && VXToUtf8(TVXString(desc->Variants[index]->Name)) != c.variant)
            ++index;
        ASSERT_LT(index, desc->Variants.size()) << "no such kind in the section";
        // A new object may already have the wanted variant; then nothing is chosen.
        if (objectWindow->Object()->GetMethod(0)->Variant != desc->Variants[index]) {
            ASSERT_TRUE(objectWindow->FHeaderFrame1->VarSelection->SetData(&index, soNormalSet));
            Settle();
        }
        TVXObject* object = objectWindow->Object();
        TVXMethod* method = object->GetMethod(0);
        ASSERT_EQ(VXToUtf8(TVXString(method->Variant->Name)), c.variant);
        const std::string name = std::string("Objekt ") + c.variant;
        object->Data.SetString("Name", Utf8ToVX(name.c_str()));
        c.fill(*ActiveReview(), method->Input);

        // Both Qt and the application's own status are told which window is active, so the command
        // finds this object.
        QApplication::setActiveWindow(objectWindow->window());
        App().ChangeActiveWnd(objectWindow);
        const size_t documents = App().Documents.size();
        command->trigger();
        Settle();
        // Only this kind of message fails by itself; others are tolerated and printed if no sheet
        // has opened.
        for (const std::string& message : shown)
            EXPECT_EQ(message.find("Nelze zobrazit"), std::string::npos) << message;
        ASSERT_EQ(App().Documents.size(), documents + 1) << testing::PrintToString(shown);

        // What the object's own computation gives.
        TVXDataClassObject result(method->Variant->ResultClass);
        // The expected figures come from computing the same method here, not from fixed numbers.
        // The record is made from the variant's result class, so the names in shown are looked up
        // in the right fields.
        CalcInfo info;
        const double price = method->Variant->Compute(method, &info, &result);
        const std::string pdf = testutils::SandboxDir() + "/" + c.variant + ".pdf";
        const std::string text = SheetText(pdf);
        const std::string flat = Squeezed(text);
        EXPECT_NE(flat.find(name), std::string::npos) << text;
        for (const Item& item : c.shown) {
            const double value = result.GetDouble(item.name);
            // A NaN has no figure to look for, so it ends the test before the search.
            ASSERT_FALSE(std::isnan(value)) << item.name;
            EXPECT_NE(flat.find(Figure(value, item.decimals)), std::string::npos)
                << item.name << " = " << Figure(value, item.decimals) << "\n"
                << text;
        }
        EXPECT_GT(price, 0.0);
        // The price on the last amount line, as the object window and the list show it.
        testutils::ExpectCalculationSheet(text, price);

        // The sheet, the object window and the appraisal closed again.
        for (TVXDocument* d : App().Documents)
            d->Saved = true;
        // Closed in the order sheet, object window, appraisal, with pending deletions settled
        // after each, so the next kind starts without leftovers.
        if (auto* sheet = dynamic_cast<TVXTextDocument*>(App().ActiveDocument); sheet && sheet->Window)
            sheet->Window->CloseNow();
        Settle();
        if (TFObjekt* w = ObjectWindow()) w->CloseNow();
        Settle();
        window->CloseNow();
        Settle();
    }
}

} // namespace
