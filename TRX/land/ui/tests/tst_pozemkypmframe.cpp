// The land comparison frame in an object window of a small appraisal: what the bank title page's
// property type and building state show, the plot sheets' edits and their totals, the other
// structures, the comparables with their dialog answered as the valuer does, the land-kind menu and
// the auxiliary plot list built from two ownership sheets.

#include "PozemkyPM.h"
#include "PozemkyPMFrame.h"

#include "VyhlaskaCode.h"

#include "PropertyTypes.h"
#include "KorekceFrame.h"
#include "ObjectFrameFixture.h"
#include "PorovPozemekPM2.h"
#include "RtfStorage.h"
#include "SubItemsList.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "ZasobnikTextu.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The panels' header clashes with the sheet's; the frame parts give them as widgets.
class TVXPanel;
// The panel type is only forward declared at this point, so a panel cannot be passed where a
// QWidget is wanted; the overload of Shown for panels goes through this function.
QWidget* PanelWidget(TVXPanel* panel);

namespace {

// The Czech literals are UTF-8 bytes, while widgets give back QString, so expected texts pass
// through here before a comparison.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The recalculation hook as the main window installs it: the valuation of the open object.
TVXMethod* g_method = nullptr;
// SetUp sets the count back to zero. Opening a frame may already raise it, so the tests ask for a
// lower bound or for the difference from a value noted before.
int g_recalcs = 0;
// The hook gets no valuation from its caller, hence the global method. A call is counted even
// while no method is set.
void Recalculate(QWidget*) {
    ++g_recalcs;
    if (g_method) g_method->Calculate(nullptr);
}

// Values for the appraisal's "Typ nemovitosti". Appraisal also derives the property group of the
// title page item from them.
constexpr uint16_t kLand = 5, kFlat = 3, kCommercial = 50, kHouse = 1;

// One plot row of an ownership sheet. Stem and sub form the parcel number: 121 and 3 are offered
// as "121/3", an empty sub leaves the stem alone. An unused parcel is expected to stay out of the
// offer.
struct Parcel {
    uint32_t index;
    const char* kind;
    const char* stem;
    const char* sub;
    uint32_t area, numbering;
    bool used, built;
};

// A test first calls Appraisal, then OpenFrame, whose callback fills the valuation's input before
// the frame loads it. After that the sheet helpers work on frame_ and the results are read from
// In() or from the plot pointers kept by the test.
class PozemkyPMFrame : public ObjectFrameTest {
protected:
    // The derived fixture inherits this function and forms a suite of its own, so in a full run
    // the registrations are made twice in one process.
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemkyPM();
        InstallLandFrames();
    }
    // The base comes first, as the hook is set on its Globals. The section and the message box
    // recorder have to exist before a test adds a valuation or opens a frame.
    void SetUp() override {
        ObjectFrameTest::SetUp();
        section_ = std::make_unique<TVXMSection>("TstPozemky", "SG_POZEMKY", "Pozemky", "Pozemky");
        boxes_ = std::make_unique<testutils::MessageBoxRecorder>();
        g_recalcs = 0;
        Globals->OnDataChanged = &Recalculate;
    }
    // The order matters: the plot list is closed while the input it is keyed by still exists, the
    // method is cleared so that a late recalculation finds none, and the recorder goes last so
    // that it covers the base's teardown too.
    void TearDown() override {
        // object_ is null in a test that failed before it opened a frame.
        if (object_) CloseSubItemsList(&Input(object_));
        g_method = nullptr;
        ObjectFrameTest::TearDown();
        boxes_.reset();
    }

    // The appraisal's property type, building state and parts; the title page's item 8 unless the
    // group is not given.
    void Appraisal(uint16_t type, uint32_t state, uint8_t parts, bool titlePage = true) {
        // These three values are written even when the title page item is left out, so the case
        // without a title page differs only in the missing item.
        review_->ReviewData.SetWord("Typ nemovitosti", type);
        review_->ReviewData.SetDword("Typ stavby", state);
        review_->ReviewData.SetByte("Druh casti", parts);
        if (!titlePage) return;
        // The list holds plain pointers, so whoever empties it within a test has to delete the
        // items first.
        auto* item = new TVXReviewInterfaceItem();
        item->Id = 8;
        item->FrameParam1 = static_cast<int32_t>(GetPropertyTypeGroup(type));
        item->FrameParam2 = static_cast<int32_t>(state);
        review_->InterfaceItems.push_back(item);
    }
    // A comparison valuation of an object of the land section; the appraisal owns it.
    TVXObject* AddValuation(const char* name) {
        // The result is dereferenced at once: the catalogue has to know this variant by exactly
        // this name.
        const TVariantFacts& facts = *KnownVariantFacts("Pozemky PM");
        auto* desc = new TVXMethodDesc(VYHLASKA_NOT_SET, "TstPozemkyPM", "T", nullptr);
        // The description's variant and the one set on the method come from the same facts, so the
        // two agree.
        desc->Variants.push_back(CatalogueVariant(facts));
        auto* object = new TVXObject();
        object->Review = review_.get();
        object->Section = section_.get();
        object->Data.SetString("Name", Utf8ToVX(name));
        auto* m = new TVXMethod(object);
        m->Review = review_.get();
        m->MethodDesc = desc;
        m->SetVariant(CatalogueVariant(facts));
        // This is the object's only method, which OpenFrame later fetches as number 0.
        object->Methods()->Insert(m);
        // Every call adds another object to the appraisal. The plot choice test uses this to have
        // a second valuation holding a plot.
        review_->GetObjects("Objects")->Insert(object);
        return object;
    }
    // Index links the plot to the ownership sheet row with the same number; the default 0 matches
    // no parcel used here. The kind is "zahrada" for each plot, which the menu test relies on for
    // its untouched row.
    TVXDataObject* AddPlot(TVXObject* object, double area, uint32_t index = 0) {
        TVXDataObject& in = Input(object);
        // The row is built from the class that the list itself declares, so it has the fields the
        // sheets and the computation read.
        auto* plot = new TVXDataClassObject(in.GetListClass("Pozemky"));
        plot->SetDouble("Rozloha", area);
        plot->SetDword("Index", index);
        plot->SetString("Název"_vx.c_str(), Utf8ToVX("zahrada"));
        in.GetList("Pozemky")->Insert(plot);
        return plot;
    }
    TPozemkyPMMainFrame* OpenFrame(const std::function<void(TVXDataObject&)>& fill = {}) {
        // object_ is set before the callback runs, so the callback may call AddPlot(object_, ...)
        // itself.
        object_ = AddValuation("Pozemek");
        if (fill) fill(Input(object_));
        // The method is set before the frame opens, so a recalculation during loading already
        // works on the new object and not on that of an earlier frame.
        g_method = object_->GetMethod(0);
        frame_ = Open<TPozemkyPMMainFrame>(object_, 1000);
        return frame_;
    }
    TVXDataObject& In() { return Input(object_); }
    // isVisibleTo tells whether the widget would show if the frame did. A hidden panel in between
    // makes it false, and the frame itself need not be on screen.
    bool Shown(QWidget* w) const { return w->isVisibleTo(frame_); }
    bool Shown(TVXPanel* p) const { return PanelWidget(p)->isVisibleTo(frame_); }
    static bool ColumnShown(TVXSheet* sheet, int col) { return sheet->Columns.GetItem(col)->Visible; }
    // Reads the text kept in the line. For the line being edited use EditorText, since its values
    // stand in the controls.
    static QString Cell(TVXSheet* sheet, int row, int col) {
        return sheet->GetLine(row)->Cells[static_cast<size_t>(col)]->Text;
    }
    // A column has one edit control shared by its rows, so its text and enabled state belong to
    // the line being edited; call Focus first.
    static QWidget* Editor(TVXSheet* sheet, int col) {
        return sheet->Columns.GetItem(col)->EditControl->Widget();
    }
    // The edited line shows its values in the columns' controls.
    static QString EditorText(TVXSheet* sheet, int col) {
        // A column whose control is not a line edit gives an empty text, not a failure.
        auto* edit = dynamic_cast<QLineEdit*>(Editor(sheet, col));
        return edit ? edit->text() : QString();
    }
    // Puts the sheet's line into edit mode at the cell.
    static void Focus(TVXSheet* sheet, int row, int col) {
        // The sheet needs the focus before it can place a cell editor. FocusOnColRow takes the
        // column first, the reverse of this helper's own order.
        sheet->setFocus();
        QCoreApplication::processEvents();
        sheet->FocusOnColRow(col, row);
        QCoreApplication::processEvents();
    }
    // Types the text into the sheet's cell and leaves it with Tab.
    static void Enter(TVXSheet* sheet, int row, int col, const char* text) {
        // A failed assertion here leaves only this helper, and the calling test goes on with its
        // next line.
        Focus(sheet, row, col);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Makes sure that the keys go to the wanted column: a sheet that moved the focus elsewhere
        // would otherwise take the text in another cell.
        ASSERT_EQ(editor, Editor(sheet, col));
        // Selecting all first makes the typed text replace the old value instead of being added to
        // it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, U(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void Click(QWidget* w) {
        // The click lands near the left edge, where a check box has its indicator; the centre of a
        // wide check box may lie beyond its text.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        QCoreApplication::processEvents();
    }
    // Answers the comparable dialog that `open` shows modally.
    void AnswerDialog(const std::function<void()>& open, const std::function<void(TFPorovPozemekPM2*)>& act) {
        // The call to `open` blocks in the dialog's own event loop, so the answer is queued
        // beforehand and runs inside that loop. `act` has to close the dialog, or `open` does not
        // return. Capturing the local flag by reference works because the dialog is over before
        // the function ends.
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFPorovPozemekPM2*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            answered = true;
            act(d);
        });
        open();
        // Catches the case where no dialog came up, in which the timer's function did not reach
        // `act`.
        EXPECT_TRUE(answered);
    }
    // The counterpart of Enter for edits outside a sheet. Leaving with Tab makes the edit take its
    // value before the test presses a button.
    static void Type(QWidget* edit, const char* text) {
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, U(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void GrabFrame(const char* name) {
        // A fixed size keeps the pictures comparable between cases.
        window_->resize(1250, 1000);
        Grab(name);
    }

    // Valuations hold a plain pointer to the section, so it is kept for the whole test.
    std::unique_ptr<TVXMSection> section_;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes_;
    // The valuation and the frame of the last OpenFrame. The appraisal owns the object; a test
    // that opens several frames loses sight of the earlier ones here.
    TVXObject* object_ = nullptr;
    TPozemkyPMMainFrame* frame_ = nullptr;
};

// Each row sets up an appraisal, opens a new frame on it and compares the panels, columns and
// captions. The rows run one after another in the same fixture, so what one leaves in the
// appraisal has to be removed before the next.
TEST_F(PozemkyPMFrame, TitlePageDecidesWhatTheFrameShows) {
    const struct {
        const char* name;
        uint16_t type;
        uint32_t state;
        uint8_t parts;
        bool titlePage, porov;
        int mode;
        // `future` stands for the future price columns and figures, `futureStructures` for the
        // second structures sheet. They differ: of the cases with future figures only the house
        // with two states also shows that sheet.
        bool description, comparisonText, plots, unitPlots, totals, structures, future, futureStructures,
            adjustments, choose, areaColumns;
        // Expected both in the sheet's cell of column 6 and on the check box that edits it. Only
        // the commercial case with parts set to 2 has the shorter text.
        const char* builtUp;
        const char* structuresCaption;
    } cases[] = {
        // clang-format off
        //                                    mode desc  text  plots units totals struct future futStr adjust choose areas
        {"land_current",      kLand,       0, 0, true,  false, 1,  true, true,  true, false, true,  true,  true,  false, true,  false, false, "ZHS", "Věcná hodnota ostatních staveb:"},
        {"land_future",       kLand,       2, 0, true,  true,  1,  true, true,  true, false, true,  true,  true,  false, true,  false, false, "ZHS", "Věcná hodnota ostatních staveb:"},
        // A flat shows no future figures even with comparables: the title page decides after loading.
        {"flat",              kFlat,       0, 0, true,  true,  12, true, true,  false, true, true,  true,  false, false, false, false, false, "ZHS", "Věcná hodnota ostatních staveb:"},
        {"commercial_parts",  kCommercial, 0, 2, true,  false, 1,  true, true,  true, false, false, false, true,  false, true,  true,  true,  "ZS",  "Věcná hodnota ostatních staveb:"},
        {"house_two_states",  kHouse,      2, 0, true,  false, 11, true, true,  true, false, true,  true,  true,  true,  false, false, false, "ZHS", "Věcná hodnota ostatních staveb pro stávající stav:"},
        {"no_title_page",     kLand,       0, 1, false, false, 0,  true, true,  true, true,  true,  true,  false, true,  true,  false, false, "ZHS", "Věcná hodnota ostatních staveb:"},
        {"internal_estimate", 105,         0, 0, true,  false, 1,  true, false, true, false, true,  true,  true,  false, true,  false, false, "ZHS", "Věcná hodnota ostatních staveb:"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the item of the previous case would stay, and the case without a title page
        // would still have one.
        for (TVXReviewInterfaceItem* item : review_->InterfaceItems)
            delete item;
        review_->InterfaceItems.clear();
        Appraisal(c.type, c.state, c.parts, c.titlePage);
        ASSERT_NE(OpenFrame([&](TVXDataObject& in) {
                      in.SetBool("IsPorov", c.porov);
                      AddPlot(object_, 500);
                  }),
                  nullptr);
        TPozemkyPMMainFrame* f = frame_;
        EXPECT_EQ(f->Mode(), c.mode);
        EXPECT_EQ(Shown(f->VXPanel5), c.description);
        EXPECT_EQ(Shown(f->VXPanel6), c.comparisonText);
        EXPECT_EQ(Shown(f->VXPanel7), c.plots);
        EXPECT_EQ(Shown(f->VXPanel4), c.unitPlots);
        EXPECT_EQ(Shown(f->VXPanel10), c.totals);
        EXPECT_EQ(Shown(f->VXPanel11), c.structures);
        EXPECT_EQ(Shown(f->VXPanel12), c.futureStructures);
        EXPECT_EQ(Shown(f->VXPanel2), c.adjustments);
        EXPECT_EQ(Shown(f->FKorekceFrame1), c.adjustments);
        EXPECT_EQ(Shown(f->VXButton7), c.choose);
        // The comparables depend on the tick alone, whatever the title page says.
        EXPECT_EQ(Shown(f->VXPanel1), c.porov);
        EXPECT_EQ(f->FutureShown(), c.future);
        // Within their panels, which may be hidden as a whole.
        for (QWidget* w : {static_cast<QWidget*>(f->BJCLegendaLabel), static_cast<QWidget*>(f->VXDoubleEdit4),
                           static_cast<QWidget*>(f->VXLabel8)})
            EXPECT_EQ(w->isVisibleTo(w->parentWidget()), c.future);
        // Columns 9 and 10 carry the future prices; 12 in the one sheet and 13 in the other are
        // expected only where parts are valued.
        EXPECT_EQ(ColumnShown(f->PozemkySheet, 9), c.future);
        EXPECT_EQ(ColumnShown(f->PozemkySheet, 10), c.future);
        EXPECT_EQ(ColumnShown(f->PozemkySheet, 12), c.areaColumns);
        EXPECT_EQ(ColumnShown(f->PozemkyBytSheet, 13), c.areaColumns);
        EXPECT_EQ(Cell(f->PozemkySheet, 0, 6), U(c.builtUp));
        // A line can be put into edit mode only in a visible sheet, so the flat, which shows the
        // unit sheet instead, is left out.
        if (c.plots) {
            // The edited line's box says the same.
            Focus(f->PozemkySheet, 0, 7);
            auto* box = dynamic_cast<TVXCheckBox*>(f->PozemkySheet->Columns.GetItem(6)->EditControl);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), U(c.builtUp));
        }
        EXPECT_EQ(f->VXLabel15->text(), U(c.structuresCaption));
        // The description stays on top and the comparables follow the check box.
        auto* stack = static_cast<QVBoxLayout*>(PanelWidget(f->VXPanel5)->parentWidget()->layout());
        // indexOf gives -1 for a widget outside the layout. The second check therefore fails too
        // if both panels are missing, as -1 is not -1 + 1.
        EXPECT_EQ(stack->indexOf(PanelWidget(f->VXPanel5)), 0);
        EXPECT_EQ(stack->indexOf(PanelWidget(f->VXPanel1)), stack->indexOf(PanelWidget(f->VXPanel8)) + 1);
        GrabFrame((std::string("pozemkypm_") + c.name).c_str());
    }
}

// The table above changes building state and tick together for land. Here the state stays at 2, so
// the tick alone has to take the future figures away and bring them back.
TEST_F(PozemkyPMFrame, UntickingComparisonHidesComparablesAndFutureFigures) {
    Appraisal(kLand, 2, 0);
    ASSERT_NE(OpenFrame([](TVXDataObject& in) { in.SetBool("IsPorov", true); }), nullptr);
    ASSERT_TRUE(Shown(frame_->VXPanel1));
    ASSERT_TRUE(frame_->FutureShown());
    Click(frame_->VXCheckBox4);
    // The click has to reach the data as well as the panels, since the input is what is stored.
    EXPECT_FALSE(In().GetBool("IsPorov"));
    EXPECT_FALSE(Shown(frame_->VXPanel1));
    EXPECT_FALSE(Shown(frame_->BJCLegendaLabel));
    EXPECT_FALSE(Shown(frame_->VXDoubleEdit4));
    EXPECT_FALSE(ColumnShown(frame_->PozemkySheet, 9));
    Click(frame_->VXCheckBox4);
    EXPECT_TRUE(Shown(frame_->VXPanel1));
    EXPECT_TRUE(ColumnShown(frame_->PozemkySheet, 10));
}

// The plots of 1234.5 and 0.005 give one row with round checks and one whose area is too small to
// divide by.
TEST_F(PozemkyPMFrame, PlotEditsPriceTheRowAndRecomputeTheTotals) {
    Appraisal(kLand, 2, 0);
    TVXDataObject *big = nullptr, *tiny = nullptr;
    ASSERT_NE(OpenFrame([&](TVXDataObject&) {
                  big = AddPlot(object_, 1234.5);
                  tiny = AddPlot(object_, 0.005);
              }),
              nullptr);
    TVXSheet* sheet = frame_->PozemkySheet;
    const TVXString unitPrice = "Jednotková cena"_vx, total = "Celková cena"_vx, totalB = "Celková cena B"_vx;

    Enter(sheet, 0, 7, "150,25");
    // 1234.5 × 150.25 = 185483.625. The row keeps the fraction, while the total below is a whole
    // number, 185484.
    EXPECT_DOUBLE_EQ(big->GetDouble(total.c_str()), 185483.625); // not rounded
    EXPECT_EQ(EditorText(sheet, 8), sheet->GetLine(0)->Cells[8]->FormatDblValue(185483.625));
    EXPECT_GE(g_recalcs, 1);
    EXPECT_DOUBLE_EQ(In().GetDouble("Celkova cena"), 185484);
    EXPECT_EQ(frame_->VXDoubleEdit3->text(), frame_->VXDoubleEdit3->FormatValue(185484));
    // The area total takes in both plots: 1234.5 + 0.005 = 1234.505.
    EXPECT_EQ(frame_->VXDoubleEdit1->text(), frame_->VXDoubleEdit1->FormatValue(1234.505));

    Enter(sheet, 0, 9, "200");
    // The future price uses the same area: 1234.5 × 200 = 246900. It goes to its own field and
    // leaves the current price of the row alone.
    EXPECT_DOUBLE_EQ(big->GetDouble(totalB.c_str()), 246900);
    EXPECT_EQ(frame_->VXDoubleEdit4->text(), frame_->VXDoubleEdit4->FormatValue(246900));

    // A price typed for a plot of no real area gives no unit price (and the computation then no
    // price either).
    Enter(sheet, 1, 8, "1000");
    // Plain division would give 1000 / 0.005 = 200000. The unit price is expected to be 0 instead,
    // and the recalculation then multiplies it by the area, so the typed 1000 is gone as well.
    EXPECT_DOUBLE_EQ(tiny->GetDouble(unitPrice.c_str()), 0.0);
    EXPECT_DOUBLE_EQ(tiny->GetDouble(total.c_str()), 0.0);
    EXPECT_EQ(EditorText(sheet, 7), sheet->GetLine(1)->Cells[7]->FormatDblValue(0.0));
    EXPECT_EQ(Cell(sheet, 0, 8), sheet->GetLine(0)->Cells[8]->FormatDblValue(185483.625));
    // The total price of the big plot gives its unit price back.
    Enter(sheet, 0, 8, "246900");
    // The reverse way: 246900 / 1234.5 = 200. The tiny plot adds 0, so the total equals this one
    // price.
    EXPECT_DOUBLE_EQ(big->GetDouble(unitPrice.c_str()), 200);
    EXPECT_DOUBLE_EQ(In().GetDouble("Celkova cena"), 246900);

    // Name, parcel number and area come from the ownership sheets; no row is added or removed.
    Focus(sheet, 0, 7);
    for (int col : {0, 2, 4, 5})
        EXPECT_FALSE(Editor(sheet, col)->isEnabled()) << col;
    EXPECT_TRUE(Editor(sheet, 1)->isEnabled());
    EXPECT_TRUE(Editor(sheet, 8)->isEnabled());
    bool can = true;
    // The sheet's question is put to the handler directly. The flag starts as true so that a false
    // can come only from the handler.
    sheet->OnCanInsertLine(sheet, 0, can);
    EXPECT_FALSE(can);
    can = true;
    sheet->OnCanDeleteLine(sheet, 0, can);
    EXPECT_FALSE(can);
    EXPECT_EQ(sheet->GetLineCnt(), 2);
}

// The menu is shared by all lines, so the choice has to reach the line whose button opened it. The
// second of two plots is used to tell that from a choice that falls on the first.
TEST_F(PozemkyPMFrame, LandKindMenuNamesTheRowOfItsButton) {
    Appraisal(kLand, 0, 0);
    TVXDataObject* second = nullptr;
    ASSERT_NE(OpenFrame([&](TVXDataObject&) {
                  AddPlot(object_, 100);
                  second = AddPlot(object_, 200);
              }),
              nullptr);
    QStringList kinds;
    for (QAction* a : frame_->VXPopupMenu1->actions())
        kinds << a->text();
    EXPECT_EQ(kinds, (QStringList{U("orná půda"), U("chmelnice"), U("vinice"), U("zahrada"), U("ovocný sad"),
                                  U("trvalý travní porost"), U("lesní pozemek"), U("vodní plocha"),
                                  U("zastavěná plocha a nádvoří"), U("ostatní plocha")}));
    TVXSheet* sheet = frame_->PozemkySheet;
    // The button is the edit control of column 1 and stands in the edited line, so the line has to
    // be focused before the click.
    Focus(sheet, 1, 1);
    auto* button = dynamic_cast<TVXButton*>(sheet->Columns.GetItem(1)->EditControl);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame_->VXPopupMenu1->isVisible());
    // The last entry is triggered directly. That does not close the popup, so the test hides it
    // before going on.
    frame_->VXPopupMenu1->actions().back()->trigger();
    frame_->VXPopupMenu1->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(VXToQString(second->GetString("Název"_vx.c_str())), U("ostatní plocha"));
    EXPECT_EQ(EditorText(sheet, 0), U("ostatní plocha"));
    EXPECT_EQ(Cell(sheet, 0, 0), U("zahrada"));
}

// Columns 9 and 11 hold the two parts of a plot's share and stay closed until the box in column 8
// is ticked. A flat is used because it shows the unit plot sheet.
TEST_F(PozemkyPMFrame, UnitSharesOpenOnlyWithTheirBox) {
    Appraisal(kFlat, 0, 0);
    TVXDataObject* plot = nullptr;
    ASSERT_NE(OpenFrame([&](TVXDataObject&) { plot = AddPlot(object_, 800); }), nullptr);
    TVXSheet* sheet = frame_->PozemkyBytSheet;
    Focus(sheet, 0, 7);
    EXPECT_FALSE(Editor(sheet, 9)->isEnabled());
    EXPECT_FALSE(Editor(sheet, 11)->isEnabled());
    auto* box = dynamic_cast<TVXCheckBox*>(sheet->Columns.GetItem(8)->EditControl);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCoreApplication::processEvents();
    // The fields below open only with this flag, so the test stops here if the click missed the
    // box.
    ASSERT_TRUE(plot->GetBool("SPodil"));
    EXPECT_TRUE(Editor(sheet, 9)->isEnabled());
    EXPECT_TRUE(Editor(sheet, 11)->isEnabled());
    Enter(sheet, 0, 11, "3");
    EXPECT_EQ(plot->GetDword("SPodil 2"), 3u);
}

// Both lists start with the same row, 10 pieces at 100, fully completed, so that differences come
// only from what is typed.
TEST_F(PozemkyPMFrame, OtherStructuresTakeWearAndCompletionWithinTheirBounds) {
    // Without a title page both structure sheets show.
    Appraisal(kLand, 2, 0, false);
    // The loop that fills the lists sets `current` first; once that is not null, the next row goes
    // to `future`. The order of the list names therefore matters.
    TVXDataObject *current = nullptr, *future = nullptr;
    ASSERT_NE(OpenFrame([&](TVXDataObject& in) {
                  for (const char* list : {"Ostatni stavby", "Ostatni stavby BS"}) {
                      auto* s = new TVXDataClassObject(in.GetListClass(list));
                      s->SetDouble("Mnozstvi", 10);
                      s->SetDouble("JC", 100);
                      s->SetDouble("Rozestavenost", 100);
                      in.GetList(list)->Insert(s);
                      (current ? future : current) = s;
                  }
              }),
              nullptr);
    TVXSheet* sheet = frame_->OstatniSheet;
    Enter(sheet, 0, 6, "50");
    // 10 × 50 = 500. With no wear and full completion the value after wear is the same.
    EXPECT_DOUBLE_EQ(current->GetDouble("RC"), 500);
    EXPECT_DOUBLE_EQ(current->GetDouble("VH"), 500);
    const struct {
        const char* wear;
        double vh;
    } wears[] = {{"100", 0.0}, {"99,9", 0.5}, {"0,05", 500}, {"30", 350}};
    // All values start from 500: 99.9 % leaves 0.5 and 30 % leaves 350, while 0.05 % is expected
    // to change nothing, where plain arithmetic would give 499.75. The last wear, 30, stays for
    // the refusal check below.
    for (const auto& w : wears) {
        Enter(sheet, 0, 8, w.wear);
        // A tolerance is used because factors such as 0.999 have no exact binary form.
        EXPECT_NEAR(current->GetDouble("VH"), w.vh, 1e-9) << w.wear;
    }
    Focus(sheet, 0, 3);
    EXPECT_FALSE(Editor(sheet, 7)->isEnabled());
    EXPECT_FALSE(Editor(sheet, 9)->isEnabled());
    EXPECT_TRUE(Editor(sheet, 6)->isEnabled());

    // Both sheets refuse a wear or completion above 100 % (a negative time value otherwise).
    ASSERT_TRUE(Shown(frame_->VXPanel12));
    for (TVXSheet* s : {frame_->OstatniSheet, frame_->VXSheet1}) {
        TVXDataObject* row = s == frame_->OstatniSheet ? current : future;
        // Noted so that the refused entry can be shown to leave it: 30 in the current sheet, the
        // untouched value in the future one.
        const double wear = row->GetDouble("Opotrebeni");
        const size_t before = boxes_->Shown().size();
        Focus(s, 0, 8);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_EQ(editor, Editor(s, 8));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, U("150"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Exactly one message per refusal; a second would mean that the cell was checked twice on
        // leaving.
        EXPECT_EQ(boxes_->Shown().size(), before + 1);
        EXPECT_DOUBLE_EQ(row->GetDouble("Opotrebeni"), wear);
        // The refused text is let go, so that the valuer can leave the cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    Enter(frame_->VXSheet1, 0, 6, "80");
    // 10 × 80 = 800, and with the wear of 20 % below 800 × 0.8 = 640. The refused 150 has left
    // nothing behind in this row.
    EXPECT_DOUBLE_EQ(future->GetDouble("RC"), 800);
    Enter(frame_->VXSheet1, 0, 8, "20");
    EXPECT_DOUBLE_EQ(future->GetDouble("VH"), 640);
}

// The steps build on each other: two comparables are added, one dialog is cancelled, the second
// comparable is changed and then removed. "PJC" follows as the mean of the adjusted unit prices.
TEST_F(PozemkyPMFrame, ComparablesAreAddedChangedAndRemovedThroughTheDialog) {
    Appraisal(kLand, 0, 0);
    ASSERT_NE(OpenFrame([](TVXDataObject& in) { in.SetBool("IsPorov", true); }), nullptr);
    TVXList* comparables = In().GetList("Porov_pozemky");
    // Change and remove need a selected comparable, and the list is still empty.
    EXPECT_FALSE(frame_->VXButton3->isEnabled());
    EXPECT_FALSE(frame_->VXButton4->isEnabled());

    // Goes the valuer's way: the button opens the dialog, name and unit price are typed, and the
    // dialog's first button confirms.
    auto add = [&](const char* name, const char* unitPrice) {
        AnswerDialog([&] { Click(frame_->VXButton1); },
                     [&](TFPorovPozemekPM2* d) {
                         EXPECT_EQ(d->windowTitle(), U("Přidat porovnávací pozemek"));
                         Type(d->VXStringEdit1, name);
                         Type(d->VXDoubleEdit4, unitPrice);
                         QTest::mouseClick(d->VXButton1, Qt::LeftButton);
                     });
    };
    add("Za humny", "1000");
    add("U lesa", "1500");
    ASSERT_EQ(comparables->Count(), 2u);
    EXPECT_EQ(frame_->VXListView1->topLevelItemCount(), 3); // and the adding line
    // (1000 + 1500) / 2 = 1250.
    EXPECT_DOUBLE_EQ(In().GetDouble("PJC"), 1250);
    EXPECT_EQ(frame_->VXDoubleEdit2->text(), frame_->VXDoubleEdit2->FormatValue(1250));

    // A cancelled dialog leaves the list; the figures are recomputed anyway.
    const int recalcs = g_recalcs;
    AnswerDialog([&] { Click(frame_->VXButton1); },
                 [&](TFPorovPozemekPM2* d) { QTest::mouseClick(d->VXButton2, Qt::LeftButton); });
    EXPECT_EQ(comparables->Count(), 2u);
    // Taken as a difference, since the two additions before have already raised the count.
    EXPECT_EQ(g_recalcs, recalcs + 1);

    // Items are fetched by position anew before each use, so the test does not depend on whether
    // the view keeps its items after a change.
    frame_->VXListView1->topLevelItem(1)->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame_->VXButton3->isEnabled());
    EXPECT_TRUE(frame_->VXButton4->isEnabled());
    AnswerDialog([&] { Click(frame_->VXButton3); },
                 [&](TFPorovPozemekPM2* d) {
                     EXPECT_EQ(d->windowTitle(), U("Upravit srovnávací pozemek"));
                     EXPECT_EQ(d->VXStringEdit1->text(), U("U lesa"));
                     Type(d->VXDoubleEdit4, "2000");
                     QTest::mouseClick(d->VXButton1, Qt::LeftButton);
                 });
    EXPECT_DOUBLE_EQ(static_cast<TVXDataObject*>(comparables->GetItem(1))->GetDouble("Uprav_jedn_cena"),
                     2000);
    // (1000 + 2000) / 2 = 1500.
    EXPECT_DOUBLE_EQ(In().GetDouble("PJC"), 1500);
    // The expected text is formatted with the default locale, so the check holds whatever
    // separators the machine uses.
    EXPECT_EQ(frame_->VXListView1->topLevelItem(1)->text(4), QLocale().toString(2000.0, 'f', 2));

    // Removing asks nothing; the adding line is no comparable.
    TVXDataObject* first = static_cast<TVXDataObject*>(comparables->GetItem(0));
    frame_->VXListView1->clearSelection();
    frame_->VXListView1->topLevelItem(1)->setSelected(true);
    Click(frame_->VXButton4);
    EXPECT_TRUE(boxes_->Shown().empty());
    ASSERT_EQ(comparables->Count(), 1u);
    // Comparing the pointer shows that the selected second row went and the first one stayed,
    // which the count alone would not tell.
    EXPECT_EQ(comparables->GetItem(0), first);
    EXPECT_DOUBLE_EQ(In().GetDouble("PJC"), 1000);
    EXPECT_EQ(frame_->VXDoubleEdit2->text(), frame_->VXDoubleEdit2->FormatValue(1000));
    frame_->VXListView1->clearSelection();
    // The adding line is the last one. Selecting it must not open the remove button, and the click
    // on the disabled button must change nothing.
    frame_->VXListView1->topLevelItem(frame_->VXListView1->topLevelItemCount() - 1)->setSelected(true);
    EXPECT_FALSE(frame_->VXButton4->isEnabled());
    Click(frame_->VXButton4);
    EXPECT_EQ(comparables->Count(), 1u);
    // Keys do not change the read-only list behind the frame.
    frame_->VXListView1->clearSelection();
    frame_->VXListView1->setCurrentItem(frame_->VXListView1->topLevelItem(0));
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert})
        QTest::keyClick(frame_->VXListView1, key);
    EXPECT_EQ(comparables->Count(), 1u);
    GrabFrame("pozemkypm_comparables");
}

// A text store with one default text for the land descriptions' context.
class TLandSnippets : public TZasobnikTextu {
public:
    // The category has to equal the context of the frame's text fields, 404, as the test checks;
    // only then does the default text apply to them.
    explicit TLandSnippets(const std::string& rtf) {
        ZTItem item;
        item.Category = 404;
        item.Default = true;
        item.Kind = false;
        item.Text = std::make_unique<TMemoryStream>();
        // The text goes in as raw RTF bytes without a closing zero, hence the explicit size.
        item.Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        AddItem(std::move(item));
    }
};

TEST_F(PozemkyPMFrame, DescriptionsTakeTheLandContextAndItsDefaultText) {
    TLandSnippets store("{\\rtf1\\ansi Pozemky leží v zastavěném území obce.\\par}");
    // The global takes a plain pointer to a local store, and the default text is wanted only while
    // the frame loads.
    ZasobnikTextu() = &store;
    Appraisal(kLand, 0, 0);
    OpenFrame();
    // Cleared before the first assertion: a failing one returns at once, and the global would then
    // point to a store that no longer exists.
    ZasobnikTextu() = nullptr;
    ASSERT_NE(frame_, nullptr);
    EXPECT_EQ(frame_->VXRichText2->GetContext(), 404);
    EXPECT_EQ(frame_->VXRichText1->GetContext(), 404);
    const TWPRtfStorage* stored = In().GetRichText("Popis");
    ASSERT_NE(stored, nullptr);
    // Only the plain ASCII start is searched for, because the letter that follows may be written
    // as an escape in RTF.
    EXPECT_NE(stored->RtfText().find("Pozemky le"), std::string::npos);
    // The other description has no default of its own.
    const TWPRtfStorage* other = In().GetRichText("Popis srovnatelne");
    // Either no text is stored at all or one without the default; both are accepted.
    EXPECT_TRUE(!other || other->RtfText().find("Pozemky le") == std::string::npos);
}

// Adds ownership sheets to the fixture, the source from which the frame offers plots. Fill them
// before OpenFrame, then press the choice button and read Offered.
class PozemkyPMFrameSheets : public PozemkyPMFrame {
protected:
    // Two ownership sheets: the first with an owner of half the property.
    void OwnershipSheets(uint8_t multi, const std::vector<Parcel>& first, const std::vector<Parcel>& second) {
        TVXDataObject& a = review_->ReviewData;
        // With 0 here only the first sheet is used, though both are stored.
        a.SetByte("Multi LV", multi);
        TVXList* sheets = a.GetList("Listy vlastnictvi");
        int n = 0;
        for (const auto* parcels : {&first, &second}) {
            auto* sheet = new TVXDataClassObject(a.GetListClass("Listy vlastnictvi"));
            // The two sheets have different cadastral areas, so an offered row shows which sheet
            // it was taken from.
            sheet->SetDword("KU", n == 0 ? 600016 : 733857);
            sheet->SetString("KU TXT", Utf8ToVX(n == 0 ? "Brno-město" : "Kroměříž"));
            // The counter is raised here, after the lines above have read it, so only the first
            // sheet gets an owner, with a share of 1/2.
            if (n++ == 0) {
                auto* owner = new TVXDataClassObject(sheet->GetListClass("Vlastnici"));
                owner->SetDword("Podil 1", 1);
                owner->SetDword("Podil 2", 2);
                sheet->GetList("Vlastnici")->Insert(owner);
            }
            for (const Parcel& p : *parcels) {
                auto* row = new TVXDataClassObject(sheet->GetListClass("Pozemky"));
                row->SetDword("Index", p.index);
                row->SetString("DruhPozemku", Utf8ToVX(p.kind));
                row->SetString("PCKmen", Utf8ToVX(p.stem));
                row->SetString("PCPoddeleni", Utf8ToVX(p.sub));
                row->SetDword("Vymera", p.area);
                row->SetDword("CislovaniCode", p.numbering);
                row->SetBool("IsUsed", p.used);
                // A parcel without a building does not get the field at all; the test expects the
                // offered row's built flag to follow from it.
                if (p.built) row->SetDword("StavbaIdx", 7);
                sheet->GetList("Pozemky")->Insert(row);
            }
            sheets->Insert(sheet);
        }
    }
    // The parcel numbers in the order of the temporary list, which the choice button fills. Before
    // the first choice there is nothing to read.
    std::vector<std::string> Offered() {
        std::vector<std::string> out;
        TVXList* tmp = In().GetList("Pozemky tmp");
        for (uint32_t i = 0; i < tmp->Count(); ++i) {
            auto* row = static_cast<TVXDataObject*>(tmp->GetItem(static_cast<uint16_t>(i)));
            out.push_back(VXToUtf8(row->GetString("Parcelní číslo.PC"_vx.c_str())));
        }
        return out;
    }
    // The row belongs to the temporary list, so the pointer must not be used after the next choice
    // has rebuilt it.
    TVXDataObject* OfferedRow(uint16_t i) {
        return static_cast<TVXDataObject*>(In().GetList("Pozemky tmp")->GetItem(i));
    }
    // A closed window can exist until its deferred deletion runs, so hidden ones are passed over.
    // Null means that no list is open.
    static TFSubItemsList* OpenList() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = dynamic_cast<TFSubItemsList*>(w); list && list->isVisible()) return list;
        return nullptr;
    }
};

using TNames = std::vector<std::string>;

// Of five parcels, 13 is not marked as used and 14 is valued by another object, which leaves 11,
// 12 and 21.
TEST_F(PozemkyPMFrameSheets, ChoosingPlotsOffersOnlyPlotsInNoValuation) {
    Appraisal(kCommercial, 0, 1);
    OwnershipSheets(1,
                    {{11, "zastavěná plocha a nádvoří", "120", "", 450, 0, true, true},
                     {12, "zahrada", "121", "3", 1200, 1, true, false},
                     {13, "orná půda", "122", "", 800, 1, false, false},
                     {14, "ostatní plocha", "123", "1", 60, 1, true, false}},
                    {{21, "lesní pozemek", "987", "", 5000, 1, true, false}});
    // Another object of the land section already values plot 14.
    AddPlot(AddValuation("Jiný pozemek"), 60, 14);
    ASSERT_NE(OpenFrame(), nullptr);
    ASSERT_TRUE(Shown(frame_->VXButton7));

    Click(frame_->VXButton7);
    // The parcel with numbering 0 gets the prefix "st.", those with 1 do not.
    EXPECT_EQ(Offered(), (TNames{"st. 120", "121/3", "987"}));
    TVXDataObject* built = OfferedRow(0);
    EXPECT_EQ(VXToUtf8(built->GetString("Název"_vx.c_str())), "zastavěná plocha a nádvoří");
    EXPECT_EQ(VXToUtf8(built->GetString("Parcelní číslo.Kmen"_vx.c_str())), "120");
    EXPECT_DOUBLE_EQ(built->GetDouble("Rozloha"), 450);
    EXPECT_TRUE(built->GetBool("Zastavěno"_vx.c_str()));
    EXPECT_EQ(built->GetDword("Index"), 11u);
    EXPECT_EQ(built->GetDword("KU"), 600016u);
    // The owner's share of 1/2 is carried over to the plot.
    EXPECT_EQ(built->GetDword("SPodil 1"), 1u);
    EXPECT_EQ(built->GetDword("SPodil 2"), 2u);
    TVXDataObject* forest = OfferedRow(2);
    EXPECT_FALSE(forest->GetBool("Zastavěno"_vx.c_str()));
    EXPECT_EQ(VXToUtf8(forest->GetString("Katastrální území"_vx.c_str())), "Kroměříž");
    EXPECT_EQ(forest->GetDword("SPodil 2"), 1u); // a sheet without owners counts whole
    // QPointer turns null when the window is destroyed, which is how the test sees that the old
    // window has gone.
    QPointer<TFSubItemsList> window = OpenList();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DataObject, &In());

    // The valuer takes the garden; the next choice rebuilds the list without it, in a new window.
    window->VXSheet2ButtonClick(1);
    ASSERT_EQ(In().GetList("Pozemky")->Count(), 1u);
    Click(frame_->VXButton7);
    // processEvents does not carry out deleteLater requests, so they are sent explicitly before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Offered(), (TNames{"st. 120", "987"}));
    QPointer<TFSubItemsList> second = OpenList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->VXSheet2->GetLineCnt(), 2);
    second->grab().save(testutils::GrabPath("pozemkypm_subitems.png"));

    // One ownership sheet only unless the appraisal has several.
    review_->ReviewData.SetByte("Multi LV", 0);
    Click(frame_->VXButton7);
    // The garden is still taken, and 987 stood on the second sheet, so one plot remains.
    EXPECT_EQ(Offered(), (TNames{"st. 120"}));

    // The window goes with the frame.
    QPointer<TFSubItemsList> last = OpenList();
    // Deletes the frame together with its window; frame_ must not be used from here on. The
    // valuation stays, and TearDown still reaches its input.
    delete window_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());
}

} // namespace
