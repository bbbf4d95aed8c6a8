// The status line: which panels fit, their texts and widths, the editor panels' pictures and
// clicks, and the main window following the controls, forms and report windows through the hooks.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "StatusLine.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"
#include "VXStyleCollection.h"
#include "VXUndoStack.h"
#include "VXWindowHooks.h"
#include "ZasobnikTextu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <map>

using namespace testutils;

namespace {

// The cast comes before the shift because panel bits run past 31; shifting a plain int by 48 would
// be undefined.
constexpr uint64_t B(int bit) {
    return uint64_t(1) << bit;
}

const QString nb = QString(QChar(0x00A0));

// Builds the expected money text from digits typed with ordinary spaces. The spaces become
// non-breaking ones, as in Czech digit grouping, and another stands before the currency: "2 500"
// gives 2, U+00A0, 500, U+00A0, Kč. Comparing with ordinary spaces would fail although both texts
// look alike.
QString Kc(const char* digits) {
    return QString::fromUtf8(digits).replace(' ', nb) + nb + QString::fromUtf8("Kč");
}

// Collects the set bits in ascending order, whatever order the fit visited them in. The expected
// lists below are therefore sorted by bit and say nothing about priority.
std::vector<int> ShownBits(const CalcInfo& info) {
    std::vector<int> bits;
    for (int b = 0; b < 64; ++b)
        if (info.Shown & B(b)) bits.push_back(b);
    return bits;
}

// Each case gives the requested bits, the width to fill, the bits expected to be shown and the sum
// of their widths. A panel that ends exactly at the width still fits: 252 for the three editor
// panels plus 120 and 120 makes 492, and bit 4 is then left out. One unit short, as with 119 for a
// panel of 120, shows nothing and returns 0.
TEST(StatusLineFit, VisitsByPriorityAndStopsAtTheFirstThatDoesNotFit) {
    struct Case {
        const char* name;
        uint64_t requested;
        int32_t width;
        std::vector<int> shown;
        int32_t total;
    } cases[] = {
        {"editor panels", B(48) | B(49) | B(50), 1000, {48, 49, 50}, 252},
        {"exactly full", B(48) | B(49) | B(50) | B(51) | B(5) | B(4), 492, {5, 48, 49, 50, 51}, 492},
        // ZCU does not fit: OP after it would, but is not tried.
        {"stops at once", B(5) | B(1) | B(2), 200, {5}, 120},
        {"priority, not bit order", B(0) | B(5) | B(13), 190, {5, 13}, 190},
        {"too narrow", B(5), 119, {}, 0},
        {"nothing requested", 0, 1000, {}, 0},
        {"bits without panels", B(29) | B(40) | B(60), 1000, {}, 0},
    };
    for (const Case& c : cases) {
        CalcInfo info;
        info.Flags = c.requested;
        // The fit must clear both results before it starts. Bits or a count kept from an earlier
        // call would make panels stand that no longer fit.
        info.Shown = ~uint64_t(0); // stale from an earlier fit
        info.ShownCount = 9;
        EXPECT_EQ(StatusLineFitPanels(info, c.width), c.total) << c.name;
        EXPECT_EQ(ShownBits(info), c.shown) << c.name;
        EXPECT_EQ(info.ShownCount, c.shown.size()) << c.name;
        // The request is input only. The same record is fitted again when the width changes, so a
        // panel dropped at a narrow width must still be asked for.
        EXPECT_EQ(info.Flags, c.requested) << c.name;
    }
}

// Money is rounded to whole crowns with halves away from zero, so -2500.5 gives -2 501. Other
// figures are rounded twice: first to the significant digits, then to the decimals.
TEST(StatusLineFormat, CzechCurrencyAndFixedFiguresWithoutGrouping) {
    // The expected texts hold decimal commas and Czech grouping, so under another system locale
    // the comparisons below would fail for a reason that has nothing to do with the formatting.
    ASSERT_EQ(QLocale::system().language(), QLocale::Czech) << "the test runs in the Czech locale";
    EXPECT_EQ(StatusLineCurrency(1234567.4), Kc("1 234 567"));
    EXPECT_EQ(StatusLineCurrency(-2500.5), QString("-") + Kc("2 501"));
    EXPECT_EQ(StatusLineCurrency(0.0), Kc("0"));
    // With 5 significant digits 12345.678 becomes 12346, and the two decimals are then filled with
    // zeros: 12346,00. A number with more integer digits than the precision turns to the exponent
    // form, as 1234567 does with 6.
    struct Case {
        double value;
        int precision, decimals;
        const char* text;
    } cases[] = {
        {1.23456, 5, 3, "1,235"},  {123456.0, 6, 0, "123456"}, {12345.678, 5, 2, "12346,00"},
        {-3.14159, 5, 2, "-3,14"}, {0.5, 5, 3, "0,500"},       {1234567.0, 6, 0, "1,23457E+06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusLineFixed(c.value, c.precision, c.decimals), QString::fromUtf8(c.text)) << c.value;
}

// Panels come out in a fixed order from left to right, not in the order of their flags. The two
// owner-drawn panels keep their widths of 56 and 76 but still count among the eight that divide
// the spare room, so each of the other six grows by 62.
TEST(StatusLinePanels, TextsAndWidthsLeftToRight) {
    CalcInfo info;
    info.Flags = CI_EDITOR_PANELS | CI_BASE_PRICE | CI_K1 | CI_QUANTITY | CI_FINAL_PRICE | CI_OC;
    info.BasePrice = 1234567.4;
    info.K1 = 1.23456;
    info.EnclosedVolume = 532.6;
    info.FinalPrice = 2500000;
    // OC is not given: its panel keeps its place, empty.
    const auto panels = StatusLinePlanPanels(info, 1200, nullptr);
    ASSERT_TRUE(panels);
    // 56 + 76 + 120 + 120 (CC) + 66 (OP) + 80 (ZC) + 60 (K1) + 120 (OC) = 698; (1200 - 698) / 8 = 62.
    const std::vector<TStatusPanelPlan> expected = {
        {"PageLayout", 56, true, false},
        {"DisplayFieds", 76, true, false},
        {QString::fromUtf8("Stránka 1/1"), 202, false, true},
        {"ZC = " + Kc("1 234 567"), 142, false, true},
        {"K1 = 1,235", 122, false, true},
        {"OP = 533 m3", 128, false, true},
        {"", 172, false, true},
        {"CC = " + Kc("2 500 000"), 172, false, true},
    };
    EXPECT_EQ(*panels, expected);
}

// Companion panels follow their main panel and come from the BS values once the future state is
// set. They are not requested by flags of their own.
TEST(StatusLinePanels, CompanionsUndoDepthAndEditorPanelsThatDidNotFit) {
    CalcInfo info;
    info.Flags = CI_VH_CELK | CI_PH | CI_VH_POZ | CI_UNDO;
    info.VHCelk = 100;
    info.VHCelkBS = 200;
    info.PH = 300;
    info.PHBS = 400;
    info.VHPoz = 50;
    TVXUndoStack undo;
    // Each panel is written as text and width joined by a bar, so one list comparison covers the
    // order, the texts and the widths. The plan is dereferenced unchecked, so use this only with
    // widths where at least one panel fits.
    const auto texts = [&](int width) {
        QStringList list;
        const auto panels = StatusLinePlanPanels(info, width, &undo);
        for (const TStatusPanelPlan& p : *panels)
            list << p.Text + "|" + QString::number(p.Width);
        return list;
    };
    // 120 (undo) + 120 + 120 + 120 = 480; share (800 - 480) / 4 = 80. Without the future state no
    // companions.
    EXPECT_EQ(texts(800), QStringList({"UndoStack 0-0|220", "VH poz. = " + Kc("50") + "|190",
                                       QString::fromUtf8("VH celk. = ") + Kc("100") + "|190",
                                       "PH = " + Kc("300") + "|190"}));
    // The two companions take the same share of 80 as before, because the share is worked out from
    // the four requested panels alone. Each is 110 + 80 = 190 wide, like the panel it follows.
    info.FutureState = 1;
    EXPECT_EQ(texts(800),
              QStringList({"UndoStack 0-0|220", "VH poz. = " + Kc("50") + "|190",
                           "VH celk. = " + Kc("100") + "|190", "VH celk. BS = " + Kc("200") + "|190",
                           "PH = " + Kc("300") + "|190", "PH = " + Kc("400") + "|190"}));
    // Without the library's stack the undo panel stays empty.
    EXPECT_EQ(StatusLinePlanPanels(info, 800, nullptr)->front().Text, "");

    // Only the page-layout panel fits, yet the requested editor panels all stand.
    CalcInfo editor;
    editor.Flags = CI_EDITOR_PANELS;
    const auto narrow = StatusLinePlanPanels(editor, 100, nullptr);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(editor.ShownCount, 1);
    ASSERT_EQ(narrow->size(), 3u);
    // The page-layout panel alone fits in 100, which leaves 100 - 56 = 44 for the one panel
    // counted. The page panel adds that to its base of 140, though it was not itself among those
    // that fitted.
    EXPECT_EQ((*narrow)[2].Width, 44 + 140);
}

// A lone final price gets an empty panel in front that pushes it to the right edge: 800 - 140 =
// 660. A price of zero and one not given both leave the text empty, while the panel keeps its
// place.
TEST(StatusLinePanels, FinalPriceAloneStandsAtTheRight) {
    struct Case {
        double cc;
        QString text;
    } cases[] = {{1500000, "CC = " + Kc("1 500 000")}, {0.0, ""}, {CalcInfo::NotGiven, ""}};
    for (const Case& c : cases) {
        CalcInfo info;
        info.Flags = CI_FINAL_PRICE;
        info.FinalPrice = c.cc;
        const auto panels = StatusLinePlanPanels(info, 800, nullptr);
        ASSERT_TRUE(panels);
        const std::vector<TStatusPanelPlan> expected = {{"", 660, false, false}, {c.text, 140, false, true}};
        EXPECT_EQ(*panels, expected) << c.cc;
    }
    // Nothing fits: the bar is left as it is.
    CalcInfo none;
    // The final price needs 120 in the fit, so at 100 nothing is shown and no plan comes back. A
    // caller must test the result before using it.
    none.Flags = CI_FINAL_PRICE;
    EXPECT_FALSE(StatusLinePlanPanels(none, 100, nullptr));
}

QStringList PanelTexts(TVXStatusBar* bar) {
    QStringList texts;
    for (int i = 0; i < bar->PanelCount(); ++i)
        texts << bar->PanelText(i);
    return texts;
}

// True when some pixel of the strip's column range has the colour.
bool HasColour(const QImage& image, int from, int to, QColor colour) {
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

// Gives each test a main window with the status handlers installed, so that calls through the
// global hooks reach it. The status record, the hooks and the program state outlive a single test,
// which is why both ends of the fixture reset them.
class StatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        // The record is shared by the whole program; flags left by an earlier test would add
        // panels to the texts expected here.
        StatusLineInfo() = CalcInfo();
        main = std::make_unique<TFMainWindow>();
        // Recovery files go to a fresh temporary folder, so a test neither finds those of another
        // run nor leaves its own among the user's.
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        main->InstallStatusHandlers();
        main->DisableDocumentCommands();
        main->resize(1100, 700);
        main->show();
        QApplication::setActiveWindow(main.get());
    }
    void TearDown() override {
        // Documents are marked saved before the window is destroyed, so none of them still counts
        // as changed while it goes down.
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        main.reset();
        // OpenReport changes this setting, and a later test that builds a report window would
        // otherwise inherit the tabbed appearance.
        MethodologyHooks().StartupAppearance = 0;
        ForgetProgramState();
    }
    // Looks the action up by its object name. A missing one is recorded as a failure and then
    // counted as disabled, so the test goes on instead of using a null pointer.
    bool Enabled(const char* name) {
        QAction* a = main->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }
    // The names among these whose actions are enabled.
    QStringList EnabledOf(std::initializer_list<const char*> names) {
        QStringList on;
        for (const char* n : names)
            if (Enabled(n)) on << n;
        return on;
    }
    // A report window of a new appraisal, registered and active as the main window does it.
    TFPosudek* OpenReport(TVXMReview* methodology, bool tabs = false) {
        auto* review = new TVXReview(methodology);
        MethodologyHooks().StartupAppearance = tabs ? 1 : 0;
        review->Window = CreateReportWindowOfMethodology(review);
        main->TamApplication->InsertDocWnd(review->Window, review);
        main->TamApplication->ChangeActiveWnd(review->Window);
        WindowHooks().ShowWindow(review->Window);
        return dynamic_cast<TFPosudek*>(review->Window);
    }

    std::unique_ptr<TFMainWindow> main;
};

TEST_F(StatusTest, StartUpShowsTheEditorPanelsAndTheirClicksSwitchTheEditor) {
    StatusLineInfo().Flags = CI_EDITOR_PANELS;
    main->UpdateStatusBar(StatusLineInfo());
    TVXStatusBar* bar = main->VXStatusBar1;
    EXPECT_EQ(PanelTexts(bar), QStringList({"PageLayout", "DisplayFieds", QString::fromUtf8("Stránka 1/1")}));
    EXPECT_EQ(bar->Panel(0)->Style, psOwnerDraw);

    auto* editor = new TVXRichText(main.get());
    main->AttachEditor(editor);
    ASSERT_EQ(main->CurrentEditor, editor);
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // The clicks build on one another: each row starts from the state the previous row left. The
    // layout icons are 16 columns wide and start at 3, 20 and 37, so 19 falls in the gap and 52 is
    // the last column of the third. The field icon covers 58 to 73 and toggles, so 60 switches to
    // values and 73 back to names.
    struct Case {
        int x;
        TWPLayoutMode layout;
        uint8_t option;
        TVXFieldViewMode fields;
    } cases[] = {
        {5, wplayNormal, 0, vmNames},       {25, wplayPageGap, 1, vmNames},
        {19, wplayPageGap, 1, vmNames}, // between two icons
        {3, wplayNormal, 0, vmNames},       {52, wplayFullLayout, 2, vmNames},
        {60, wplayFullLayout, 2, vmValues}, {73, wplayFullLayout, 2, vmNames},
        {74, wplayFullLayout, 2, vmNames},  // beside the field icon
        {200, wplayFullLayout, 2, vmNames}, // the page panel
    };
    for (const Case& c : cases) {
        // The click goes to the inner strip that carries the panels, so x is counted from the
        // strip's left edge.
        QTest::mouseClick(bar->findChild<QWidget*>("PanelStrip"), Qt::LeftButton, {}, QPoint(c.x, 8));
        EXPECT_EQ(editor->LayoutMode(), c.layout) << c.x;
        EXPECT_EQ(program->GetByte("Format stranky"), c.option) << c.x;
        EXPECT_EQ(editor->FieldViewMode(), c.fields) << c.x;
    }
    // The right button and a bar without an editor change nothing.
    QTest::mouseClick(bar->findChild<QWidget*>("PanelStrip"), Qt::RightButton, {}, QPoint(5, 8));
    EXPECT_EQ(program->GetByte("Format stranky"), 2);
    // Column 5 lies on the first layout icon, so with an editor this call would store 0. The
    // option staying at 2 shows that a null editor is accepted and leaves the stored choice alone.
    StatusLineMouseDown(bar, nullptr, 5, 8);
    EXPECT_EQ(program->GetByte("Format stranky"), 2);
    delete editor;
}

// The highlighted layout icon follows the stored option, which is why the test sets the option and
// not the editor's layout mode. The field icon follows the editor's own display mode.
TEST_F(StatusTest, PanelPicturesShowTheChosenLayoutAndFieldDisplay) {
    auto* editor = new TVXRichText(main.get());
    main->AttachEditor(editor);
    QWidget* strip = main->VXStatusBar1->findChild<QWidget*>("PanelStrip");
    const QColor chosen(198, 214, 240), merged(255, 231, 147);
    struct Case {
        uint8_t option;
        TVXFieldViewMode fields;
        int chosenFrom;
    } cases[] = {{0, vmNames, 3}, {1, vmValues, 20}, {2, vmNames, 37}};
    for (const Case& c : cases) {
        GetOptions(OPT_PROGRAM)->SetByte("Format stranky", c.option);
        editor->SetFieldViewMode(c.fields);
        const QImage image = strip->grab().toImage();
        // All three icons are looked at, so a highlight left on the icon chosen before fails as
        // well as a missing one.
        for (int from : {3, 20, 37})
            EXPECT_EQ(HasColour(image, from, from + 16, chosen), from == c.chosenFrom)
                << int(c.option) << " " << from;
        EXPECT_EQ(HasColour(image, 58, 76, merged), c.fields == vmValues) << int(c.option);
    }
    // Without an editor the panels stay blank.
    main->DetachEditor(editor);
    // The flags are set by hand because the panels are to stand here while no editor is attached.
    // The 132 columns searched below are the two picture panels, 56 + 76.
    StatusLineInfo().Flags = CI_EDITOR_PANELS;
    main->UpdateStatusBar(StatusLineInfo());
    const QImage blank = strip->grab().toImage();
    EXPECT_FALSE(HasColour(blank, 0, 132, chosen));
    delete editor;
}

// The style is applied to the first paragraph alone. Moving the caret to the unstyled second
// paragraph must clear the box's choice to -1, and moving back must bring the name again.
TEST_F(StatusTest, TheStyleBoxFollowsTheAttachedEditorsCaret) {
    CreateGlobalStyleCollection();
    TVXStyleCollection* styles = GlobalStyleCollection();
    styles->Add("Nadpis"_vx, stSystem);
    styles->Add("Text"_vx, stSystem);
    main->StyleCollectionChanged(styles);
    auto* rich = new TVXRichText(main.get());
    rich->Internal()->setPlainText("Nadpis\nodstavec");
    rich->Internal()->moveCursor(QTextCursor::Start);
    rich->ApplyStyleToCurPar("Nadpis");
    main->AttachEditor(rich);
    TVXSimpleComboBox* box = main->VXSimpleComboBox1;
    rich->Internal()->moveCursor(QTextCursor::End);
    EXPECT_EQ(box->currentIndex(), -1);
    rich->Internal()->moveCursor(QTextCursor::Start);
    EXPECT_EQ(box->currentText(), "Nadpis");
    // Detached, the caret no longer reaches the box.
    main->DetachEditor(rich);
    rich->Internal()->moveCursor(QTextCursor::End);
    EXPECT_EQ(box->currentText(), "Nadpis");
    delete rich;
    FreeGlobalStyleCollection();
}

// Snippets are offered when their category equals the editor's context, here 7, or is 0, which
// suits any context. Snippets of category 3 alone do not enable pasting.
TEST_F(StatusTest, TheTextStackOffersPastingWhenItHoldsSnippetsOfTheEditorsContext) {
    auto* rich = new TVXRichText(main.get());
    rich->OnGetContext = [](TVXRichText*, uint16_t& context) { context = 7; };
    struct Case {
        const char* name;
        bool store;
        std::map<uint16_t, int32_t> counts;
        bool paste;
    } cases[] = {
        {"no store", false, {}, false},
        {"empty", true, {}, false},
        {"its context", true, {{7, 2}}, true},
        {"context 0", true, {{0, 1}}, true},
        {"another context", true, {{3, 4}}, false},
    };
    // The accessor gives a reference to the program's pointer, so the test can put its own store
    // there. Each store dies with its loop pass; the pointer is replaced at the next pass and put
    // back after the last, so nobody reads a destroyed store.
    TZasobnikTextu* previous = ZasobnikTextu();
    for (const Case& c : cases) {
        std::unique_ptr<TZasobnikTextu> store;
        if (c.store) {
            store = std::make_unique<TZasobnikTextu>();
            for (const auto& [category, count] : c.counts)
                for (int32_t i = 0; i < count; ++i) {
                    ZTItem item;
                    item.Category = category;
                    item.Kind = false;
                    store->AddItem(std::move(item));
                }
        }
        ZasobnikTextu() = store.get();
        // The commands are switched off first, so that an enabled state from the case before
        // cannot pass for the result of this one.
        main->DisableClipboardCommands();
        rich->SetEdited();
        EXPECT_EQ(Enabled("BPastez") && Enabled("MPastez"), c.paste) << c.name;
    }
    ZasobnikTextu() = previous;
    delete rich;
}

// A small form as the valuer meets it: a string edit and a rich-text control.
struct EditForm {
    explicit EditForm(TFMainWindow* main) {
        form = new TVXChildForm(nullptr, nullptr);
        form->setObjectName("EditForm");
        auto* layout = new QVBoxLayout(form);
        edit = new TVXStringEdit(form, form);
        edit->setObjectName("Edit");
        rich = new TVXRichText(form, form);
        rich->setObjectName("Rich");
        layout->addWidget(edit);
        layout->addWidget(rich);
        form->Loaded();
        main->AddDocumentWindow(form);
    }
    TVXChildForm* form;
    TVXStringEdit* edit;
    TVXRichText* rich;
};

// Cutting and copying depend on a selection, while pasting depends on there having been a control
// to paste into. Editing drops cut and copy, a new selection brings them back, and leaving the
// control still keeps paste.
TEST_F(StatusTest, ControlsEnableTheCommandsAndTheRichTextGetsTheEditingTools) {
    const auto clipboard = [&] {
        return EnabledOf(
            {"BCut", "MCut", "BCopy", "MCopy", "BPaste", "MPaste", "BCutz", "MCopyz", "BPastez"});
    };
    // Counts the enabled editing tools, which come and go together: the tests below expect either
    // none or all eight.
    const auto tools = [&] {
        return EnabledOf(
                   {"ToolButton11", "ToolButton13", "BUndo", "BRedo", "MNajit", "MZpet", "MStyl", "MTabulka"})
            .size();
    };
    EXPECT_EQ(clipboard(), QStringList());
    EXPECT_EQ(tools(), 0);
    EditForm f(main.get());

    Globals->OnControlActive(f.edit);
    EXPECT_EQ(main->CurrentControl, f.edit);
    EXPECT_EQ(clipboard(), QStringList({"BCut", "MCut", "BCopy", "MCopy", "BPaste", "MPaste"}));
    Globals->OnControlEdited(f.edit);
    EXPECT_EQ(clipboard(), QStringList({"BPaste", "MPaste"}));
    Globals->OnSelectionOn(f.edit);
    EXPECT_EQ(clipboard(), QStringList({"BCut", "MCut", "BCopy", "MCopy", "BPaste", "MPaste"}));
    Globals->OnSelectionOff(f.edit);
    EXPECT_EQ(clipboard(), QStringList({"BPaste", "MPaste"}));
    EXPECT_EQ(main->CurrentEditor, nullptr);
    Globals->OnControlLeave(f.edit);
    EXPECT_EQ(main->CurrentControl, nullptr);
    EXPECT_EQ(clipboard(), QStringList({"BPaste", "MPaste"}));

    // Editing the rich text: through the control itself, as typing does.
    f.rich->SetActive();
    // Reporting an edit is what attaches the tools; other tests here call it without making the
    // control active first.
    f.rich->SetEdited();
    EXPECT_EQ(main->CurrentEditor, f.rich);
    EXPECT_EQ(main->CurrentControl, f.rich);
    EXPECT_EQ(tools(), 8);
    EXPECT_TRUE(main->VXSimpleComboBox1->isEnabled());
    EXPECT_TRUE(main->findChild<QComboBox*>("ComboBox1")->isEnabled());
    // Without snippets the text stack takes text but offers none.
    EXPECT_EQ(clipboard(), QStringList({"BPaste", "MPaste", "BCutz", "MCopyz"}));
    // The first two panels are enough to show that the editor panels appeared without a call to
    // update the bar.
    EXPECT_EQ(PanelTexts(main->VXStatusBar1).mid(0, 2), QStringList({"PageLayout", "DisplayFieds"}));

    // Another control becomes active: the tools go.
    f.edit->SetActive();
    EXPECT_EQ(main->CurrentEditor, nullptr);
    EXPECT_EQ(tools(), 0);
    EXPECT_FALSE(main->VXSimpleComboBox1->isEnabled());
    EXPECT_EQ(StatusLineInfo().Flags & CI_EDITOR_PANELS, 0u);
    // Editing a plain control while the rich text has the tools detaches them as well.
    f.rich->SetEdited();
    ASSERT_EQ(main->CurrentEditor, f.rich);
    // The string edit is not made active again here, so the edit notice alone has to detach the
    // tools from the rich text.
    f.edit->SetEdited();
    EXPECT_EQ(main->CurrentEditor, nullptr);
    delete f.form->parentWidget();
}

// A click stores a number and sets the editor's mode; the frame later reads the number back and
// sets the mode again. Both must map it alike, or the layout would jump whenever the window became
// active.
TEST_F(StatusTest, ThePageLayoutIconAndTheTextEditorReadTheOptionAlike) {
    StatusLineInfo().Flags = CI_EDITOR_PANELS;
    main->UpdateStatusBar(StatusLineInfo());
    auto* host = new TVXChildForm(nullptr, nullptr);
    auto* frame = new TFTextEditorFrame(host, host);
    TVXRichText* editor = frame->VXRichText1;
    main->AttachEditor(editor);
    ASSERT_EQ(main->CurrentEditor, editor);
    // The clicks store 2, 1, 0 and 1. Each differs from the one before, so a click that did
    // nothing is not hidden by an unchanged mode for long, and the middle layout is reached from
    // both sides.
    for (int x : {45, 25, 5, 25}) {
        QTest::mouseClick(main->VXStatusBar1->findChild<QWidget*>("PanelStrip"), Qt::LeftButton, {},
                          QPoint(x, 8));
        const TWPLayoutMode clicked = editor->LayoutMode();
        frame->ApplyPageSetup(); // as the document window does when it becomes active again
        EXPECT_EQ(editor->LayoutMode(), clicked) << x;
    }
    delete host;
}

// Covers three ways an editor can go: with its own frame, while a different frame is destroyed,
// and together with the host that owns it. In the first and the last the main window must drop its
// pointer before anyone can use it again.
TEST_F(StatusTest, ADestroyedTextEditorFrameTakesTheToolsAlong) {
    auto* host = new TVXChildForm(nullptr, nullptr);
    auto* frame = new TFTextEditorFrame(host, host);
    frame->VXRichText1->SetEdited();
    ASSERT_EQ(main->CurrentEditor, frame->VXRichText1);
    ASSERT_TRUE(Enabled("MPismo"));
    delete frame;
    EXPECT_EQ(main->CurrentEditor, nullptr);
    EXPECT_FALSE(Enabled("MPismo"));
    // A frame whose editor has not the tools leaves another editor's alone.
    auto* other = new TVXRichText(host, host);
    other->SetEdited();
    delete new TFTextEditorFrame(host, host);
    EXPECT_EQ(main->CurrentEditor, other);
    delete host;
    EXPECT_EQ(main->CurrentEditor, nullptr); // destroyed: never dangling
}

// The argument of the hook decides what happens. A window or null refreshes the figures and leaves
// the document as it was; a control inside the window also marks the document changed and raises
// its stamp by one.
TEST_F(StatusTest, AStoredValueChangesItsDocumentAndAReportShowsItsFigures) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    TVXReview* review = report->Review;
    review->Saved = true;
    TVXDataObject& data = review->ReviewData;
    data.SetDouble("Obvykla cena SS", 3000000);
    data.SetDouble("Porovnavaci SS", 2900000);
    data.SetDouble("Vynosova SS", 3100000);
    data.SetDouble("Cena pozemku", 800000);
    data.SetDouble("Plocha pozemku", 612);
    data.SetDouble("Vecna celkem SS", 2750000);
    // The flag is set beforehand so that the check below shows the report's figures replacing the
    // editor panels, not merely standing beside them.
    StatusLineInfo().Flags |= CI_EDITOR_PANELS;

    // The window became active, or a file was opened: the figures, but no change.
    const uint32_t stamp = review->ChangeStamp;
    Globals->OnDataChanged(report);
    Globals->OnDataChanged(nullptr);
    EXPECT_TRUE(review->Saved);
    EXPECT_EQ(review->ChangeStamp, stamp);
    const QStringList figures = {"VH celk. = " + Kc("2 750 000"),   "PH = " + Kc("2 900 000"),
                                 "Vynos = " + Kc("3 100 000"),      "OC = " + Kc("3 000 000"),
                                 "Hodnota poz. = " + Kc("800 000"), "Plocha = 612 m2"};
    EXPECT_EQ(PanelTexts(main->VXStatusBar1), figures);
    EXPECT_EQ(StatusLineInfo().Flags & CI_EDITOR_PANELS, 0u);

    // A value stored by a control of the window.
    auto* edit = new TVXStringEdit(report, report);
    Globals->OnDataChanged(edit);
    EXPECT_FALSE(review->Saved);
    EXPECT_EQ(review->ChangeStamp, stamp + 1);

    // This record names no kind of building: the kind other than 0 and 1 also reads the future
    // state's total.
    data.SetDouble("Vecna celkem BS", 3300000);
    // Writing to the record does not refresh the status line by itself; the hook has to be called
    // for the new total to be read.
    Globals->OnDataChanged(nullptr);
    EXPECT_EQ(StatusLineInfo().VHCelkBS, 3300000);
    EXPECT_EQ(StatusLineInfo().Flags & CI_COMPLETION, 0u);
}

// The object window of the valuation lists as the hooks see it: its object and current method.
class ObjektForm : public TVXChildForm, public IObjektWindow {
public:
    ObjektForm() : TVXChildForm(nullptr, nullptr) {}
    TVXObject* Object() const override { return object; }
    TVXMethod* Method() const override { return method; }
    TVXObject* object = nullptr;
    TVXMethod* method = nullptr;
};

// Stands in for a methodology's calculation: the final price is twice the input, so 1000 gives ZC
// 1 000 and CC 2 000. The check comes before the first write to the info, so a refused input
// leaves the record untouched.
double DoublePrice(TVXMethod* method, CalcInfo* info, TVXDataClassObject*) {
    const double price = method->Input.GetDouble("Cena");
    if (price < 0) throw EVXException("záporná cena"_vx);
    info->Flags = CI_BASE_PRICE | CI_FINAL_PRICE;
    info->BasePrice = price;
    info->FinalPrice = 2 * price;
    return 2 * price;
}

TEST_F(StatusTest, AChangeInAnObjectWindowComputesAndCopiesTheInputsToTheOtherMethods) {
    // The row with a null name ends the table; no count is passed along with it.
    static DataItem rows[] = {{"Cena", dtDouble, DataItemSub(), 0, 0, 1, nullptr},
                              {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    static TVXDataClass* input = new TVXDataClass("DC_TST_STATUS_IN", 0, rows);
    auto* variant = new TVXMVariant("TstStatus", 0, 0, "Stav", nullptr, "Tst", 0, input, nullptr,
                                    &VXCheckNothing, &VXCreateNoFrame, &DoublePrice, 1, nullptr);
    TVXObject object;
    // Three methods are made and the middle one becomes the current one, so copying has to reach
    // one before it and one after it.
    for (int i = 0; i < 3; ++i) {
        auto* m = new TVXMethod(&object);
        m->SetVariant(variant);
        object.Methods()->Insert(m);
    }
    ObjektForm form;
    form.object = &object;
    form.method = object.GetMethod(1);
    auto* edit = new TVXStringEdit(&form, &form);
    main->TamApplication->ChangeActiveWnd(&form);

    form.method->Input.SetDouble("Cena", 1000);
    // The edit only tells the hook which window the change came from; the price was put straight
    // into the method's inputs.
    Globals->OnDataChanged(edit);
    EXPECT_EQ(PanelTexts(main->VXStatusBar1), QStringList({"ZC = " + Kc("1 000"), "CC = " + Kc("2 000")}));
    for (uint32_t i : {0u, 2u})
        EXPECT_EQ(object.GetMethod(i)->Input.GetDouble("Cena"), 1000) << i;

    // An object not in use keeps its other methods as they are.
    object.ObjectFlag = 0;
    form.method->Input.SetDouble("Cena", 1500);
    Globals->OnDataChanged(edit);
    EXPECT_EQ(PanelTexts(main->VXStatusBar1).last(), "CC = " + Kc("3 000"));
    EXPECT_EQ(object.GetMethod(0)->Input.GetDouble("Cena"), 1000);

    // Inputs that cannot be computed leave the figures standing.
    form.method->Input.SetDouble("Cena", -1);
    Globals->OnDataChanged(edit);
    EXPECT_EQ(PanelTexts(main->VXStatusBar1).last(), "CC = " + Kc("3 000"));
    // The form is a local variable, so it must stop being the active window before it is destroyed
    // at the end of the test.
    main->TamApplication->ChangeActiveWnd(nullptr);
}

// A report window enables viewing, editing and export, while a plain form leaves the PDF command
// alone. The second half starts from the report's commands, so it also shows that those are
// switched off again.
TEST_F(StatusTest, ActivatedFormsSetTheOutputCommands) {
    const auto output = [&] {
        return EnabledOf({"BProhlednout", "MProhlednout", "BUpravit", "MUpravit", "BExterne", "MExterne",
                          "MRTF", "MPDF", "MIPrijemna", "BOcenitObjekt", "MOcenitObjekt"});
    };
    TFPosudek* report = OpenReport(GetMethodologyVyhlaska003());
    Globals->OnFormActive(report);
    EXPECT_EQ(output(), QStringList({"BProhlednout", "MProhlednout", "BUpravit", "MUpravit", "BExterne",
                                     "MExterne", "MRTF", "MPDF"}));
    // Visible and enabled are separate here: the command is shown for this methodology, yet the
    // list above has it disabled.
    EXPECT_TRUE(main->findChild<QAction*>("BOcenitObjekt")->isVisible());

    EditForm f(main.get());
    main->TamApplication->ChangeActiveWnd(f.form);
    Globals->OnFormActive(f.form);
    EXPECT_EQ(output(), QStringList({"MPDF"}));
    delete f.form->parentWidget();
}

TEST_F(StatusTest, ChoosingASectionReleasesTheEditingTools) {
    // The cast needs the side-bar appearance, which OpenReport chooses when tabs is left false.
    auto* report = dynamic_cast<TFPosudekBar*>(OpenReport(GetMethodologyVyhlaska003()));
    ASSERT_NE(report, nullptr);
    auto* rich = new TVXRichText(report, report);
    rich->SetEdited();
    ASSERT_EQ(main->CurrentEditor, rich);
    report->dxSideBar1ItemClick(report->dxSideBar1->item(2));
    EXPECT_EQ(main->CurrentEditor, nullptr);
}

// The main window with a decree appraisal's report window in each appearance and a status bar
// with figures, kept as pictures in the test's folder.
TEST_F(StatusTest, MainWindowPictures) {
    const std::string dir = SandboxDir() + "/grabs";
    std::filesystem::create_directories(dir);
    for (bool tabs : {false, true}) {
        TFPosudek* report = OpenReport(GetMethodologyVyhlaska003(), tabs);
        ASSERT_NE(report, nullptr);
        report->parentWidget()->resize(760, 480);
        // The second pass must not start from the figures and flags of the first.
        StatusLineInfo() = CalcInfo();
        CalcInfo& info = StatusLineInfo();
        info.Flags =
            CI_EDITOR_PANELS | CI_BASE_PRICE | CI_K1 | CI_K5 | CI_QUANTITY | CI_WEAR | CI_FINAL_PRICE;
        info.BasePrice = 2140;
        info.K1 = 0.946;
        info.K5 = 1.05;
        info.EnclosedVolume = 612;
        info.WearPercent = 23.5;
        info.FinalPrice = 1345200;
        auto* rich = new TVXRichText(report, report);
        // The editor is there to give the status line its panels; hidden, it does not cover the
        // report in the picture.
        rich->hide();
        main->AttachEditor(rich);
        // The figures are requested again after the attachment, so they stand on the bar whatever
        // attaching did to the flags.
        info.Flags |= CI_BASE_PRICE | CI_K1 | CI_K5 | CI_QUANTITY | CI_WEAR | CI_FINAL_PRICE;
        main->UpdateStatusBar(info);
        // Pending layout and paint events run before the picture is taken, so it shows the resized
        // window and the new panels.
        QApplication::processEvents();
        const QImage image = main->grab().toImage();
        const QString path =
            QString::fromStdString(dir) + (tabs ? "/mainwindow_tabs.png" : "/mainwindow_sidebar.png");
        ASSERT_TRUE(image.save(path));
        // The editor panels enlarged, to look at their pictures.
        const QImage panels = main->VXStatusBar1->findChild<QWidget*>("PanelStrip")->grab().toImage();
        // The 140 columns hold both picture panels, 56 + 76 = 132, and a little of the next one,
        // enlarged four times. Both passes write the same file, so the picture from the tabbed
        // appearance is the one that remains.
        panels.copy(0, 0, 140, panels.height())
            .scaled(560, panels.height() * 4)
            .save(QString::fromStdString(dir) + "/editor_panels.png");
        // Every second pixel in each direction is compared with the corner, and the search stops
        // at the first difference. A picture of one single colour would mean the window was not
        // painted.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 2)
            for (int x = 0; x < image.width() && !varied; x += 2)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied) << path.toStdString();
        EXPECT_TRUE(PanelTexts(main->VXStatusBar1).contains("CC = " + Kc("1 345 200")));
        // The editor is released while it still exists, since it is a child of the report window
        // that is closed next. Marking the review saved beforehand keeps it from counting as
        // changed when the window closes.
        main->DetachEditor(rich);
        report->Review->Saved = true;
        report->Close();
        QApplication::processEvents();
    }
}

} // namespace
