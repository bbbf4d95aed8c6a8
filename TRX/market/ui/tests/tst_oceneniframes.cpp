// The valuation lists in the program's report window: the summary page "Ocenění" of the decree and
// general methodologies and the market lists of the chamber's present and future state. Prices come
// from a small kind whose check and price each method's input decides.

#include "ReportTestKit.h"

#include "FigureTexts.h"
#include "Grab.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "ObjectWindows.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "OceneniTrhFrames.h"
#include "OceneniVecnaFrames.h"
#include "Part.h"
#include "VXButton.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataSeq.h"
#include "VXList.h"
#include "VXScrollBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace {

// The kind's input: its price, and what its check finds (0 nothing, 1 a warning, 2 an error).
TVXDataClass* KindInput() {
    // Both the rows and the class are static, so every method of the kind shares one description
    // for the whole run. The row with a null name ends the table.
    static DataItem rows[] = {
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Nalez", dtByte, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_OCENENI", 0, rows);
    return &dc;
}

// What the check finds goes into the list and not into the return value, which is false in each
// case. A Nalez of 0, or of anything but 1 and 2, adds nothing.
bool CheckKind(TVXMethod* method, TVXConsistList& list) {
    const uint8_t finding = method->Input.GetByte("Nalez");
    if (finding == 1) list.AddWarning("chybí popis"_vx, "Nalez"_vx);
    if (finding == 2) list.AddError("chybí cena"_vx, "Cena"_vx);
    return false;
}

double ComputeKind(TVXMethod* method, CalcInfo*, TVXDataClassObject*) {
    // The price passes through unchanged, so a test decides the exact figure, NaN included.
    return method->Input.GetDouble("Cena");
}

// Outside the catalogue registry, which forgets it with every test's catalogue.
TVXMVariant* Kind() {
    // Made on the first call and never deleted; methods of all the tests in the run may point to
    // it.
    static TVXMVariant* kind = new TVXMVariant("TstOceneni", 930, 0, "Zkušební", "", "", 0, KindInput(),
                                               nullptr, CheckKind, nullptr, ComputeKind, 0, nullptr);
    return kind;
}

// Stands for a price nobody entered; the summary shows it as "N/A Kč".
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

} // namespace

class ValuationLists : public ReportWindowTest {
protected:
    // The expected texts hold Czech forms such as "1234,5 Kč", so the default locale is fixed here
    // instead of being taken from the machine.
    void SetUp() override {
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }

    // An object of the appraisal's bundle in the section of the grid, each method in the test kind.
    TVXObject* AddObject(const char* gridKey, const char* name, const std::vector<double>& prices,
                         const char* bundle = "Objects") {
        // Prices go to the methods by index and the loop stops at the shorter of the two: with one
        // price and five methods, only method 0 gets the test kind. The review and section are set
        // first because the loop relies on the methods being there already. The list reads the
        // object when it is filled, so tests add objects before they show the page.
        auto* object = new TVXObject();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSection(gridKey));
        object->Data.SetString("Name", Utf8ToVX(name));
        for (uint32_t i = 0; i < object->MethodCount() && i < prices.size(); ++i) {
            TVXMethod* m = object->GetMethod(i);
            // The variant comes first: Cena and Nalez are fields of the kind's own input class.
            m->SetVariant(Kind());
            m->Input.SetDouble("Cena", prices[i]);
            m->Input.SetByte("Nalez", 0);
        }
        review->GetObjects(bundle)->Insert(object);
        return object;
    }

    // The texts of one top-level line in column order; cell 0 is the line's number.
    static QStringList Cells(const QTreeWidget* list, int row) {
        QStringList cells;
        const QTreeWidgetItem* line = list->topLevelItem(row);
        for (int c = 0; c < list->columnCount(); ++c)
            cells << line->text(c);
        return cells;
    }
    static QStringList Header(const QTreeWidget* list) {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->headerItem()->text(c);
        return texts;
    }
    static int Switch(const QTreeWidget* list, int column) {
        // The header image doubles as the descriptor's switch: -1 means the column has none, 0 is
        // off and 1 is ticked.
        return list->headerItem()->data(column, VXColumnImageRole).toInt();
    }
    // Makes the line current before the key is sent, since the list acts on its current line.
    // Events are processed afterwards so that windows opened or closed by the key have settled
    // before the checks.
    static void Key(TVXDataSeq* list, int row, Qt::Key key) {
        list->setCurrentItem(list->topLevelItem(row));
        QTest::keyClick(list, key);
        QApplication::processEvents();
    }
    std::vector<QMdiSubWindow*> ObjectWindows() const {
        std::vector<QMdiSubWindow*> out;
        // Subwindows holding anything but an object form are passed over, so the size of the
        // result is the number of open object windows.
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (dynamic_cast<TFObjekt*>(sub->widget())) out.push_back(sub);
        return out;
    }
    // The market frame on the report window, as its page would make it.
    template <class F> F* MarketFrame(TVXFrame* (*create)(TVXForm*, QWidget*)) {
        // The old frame goes first and the pointer is cleared, so the window holds no deleted
        // frame while the new one is being created. F has to be the class that create builds.
        delete window->CurrentFrame;
        window->CurrentFrame = nullptr;
        auto* frame = dynamic_cast<F*>(create(window, window->ScrollBox->Content()));
        window->CurrentFrame = frame;
        frame->show();
        QApplication::processEvents();
        return frame;
    }
};

// Checks which panels a decree's page shows, their labels and their insert lines. One decree
// without ponds and one with them are opened in turn.
TEST_F(ValuationLists, DecreePageListsEveryGridOfItsMethodology) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    const std::vector<std::pair<TVXPanel*, const char*>> shown = {
        {page->VXPanel1, "Ocenění staveb nákladovým, výnosovým a porovnávacím způsobem:"},
        {page->VXPanel2, "Ocenění pozemků:"},
        {page->VXPanel4, "Ocenění trvalých porostů:"},
        {page->VXPanel5, "Ocenění věcných břemen:"}};
    for (auto [panel, label] : shown) {
        EXPECT_TRUE(panel->isVisible()) << label;
        EXPECT_EQ(panel->findChild<QLabel*>()->text(), QString::fromUtf8(label));
    }
    // 3/2008 values no ponds.
    EXPECT_FALSE(page->VXPanel3->isVisibleTo(page));
    const std::vector<std::pair<TVXDataSeq*, const char*>> insertLines = {
        {page->VXDataSeq1, "Vložte další stavbu ..."},
        {page->VXDataSeq2, "Vložte další pozemky ..."},
        {page->VXDataSeq4, "Vložte další porosty ..."},
        {page->VXDataSeq5, "Vložte další věcné břemeno ..."}};
    for (auto [list, text] : insertLines) {
        // With no objects in the report, the insert line is the only line, and its text stands in
        // the name column.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(1), QString::fromUtf8(text));
    }
    TVXDataSeq* buildings = page->VXDataSeq1;
    EXPECT_EQ(Header(buildings), (QStringList{"Číslo", "Název", "Administrativní cena"}));
    EXPECT_EQ(buildings->columnWidth(0), 40);
    EXPECT_EQ(buildings->columnWidth(1), 300);
    // Under a decree the price column carries no switch.
    EXPECT_EQ(Switch(buildings, 2), -1);
    // The lists sit top to bottom and stay as high as their lines.
    EXPECT_LT(page->VXPanel1->y(), page->VXPanel2->y());
    // The second panel is compared with the fourth because the third is hidden here and takes no
    // room between them.
    EXPECT_LT(page->VXPanel2->geometry().bottom(), page->VXPanel4->y());

    // This methodology has all five groups, ponds included. The page is fetched again because it
    // belongs to the newly opened report.
    ASSERT_TRUE(Open(GetDecreeMethodology(10)));
    page = Show<TFOceneniFrame>("Ocenění");
    for (TVXPanel* panel : {page->VXPanel1, page->VXPanel2, page->VXPanel3, page->VXPanel4, page->VXPanel5})
        EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(page->VXDataSeq3->topLevelItem(0)->text(1), QString::fromUtf8("Vložte další položku ..."));
}

TEST_F(ValuationLists, EnterAddsNumbersAndOpensInsertCopiesDeleteRemoves) {
    // The counter starts at 7 so that the numbers can be followed: the new object takes 7, its
    // copy 8, and the counter ends at 9.
    ASSERT_TRUE(Open(GetDecreeMethodology(13), [](TVXReview& r) { r.ReviewData.SetDword("Object UID", 7); }));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    TVXDataSeq* list = page->VXDataSeq1;
    // Measured while the list has just its insert line; the added object must make it taller.
    const int before = list->height();
    Key(list, 0, Qt::Key_Return);
    TVXList* objects = review->GetObjects();
    ASSERT_EQ(objects->Count(), 1u);
    auto* first = dynamic_cast<TVXObject*>(objects->GetItem(0));
    EXPECT_EQ(first->Data.GetDword("UID"), 7u);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1.");
    EXPECT_GT(list->height(), before);
    // Its window opened at once, active in the main window's area.
    ASSERT_EQ(ObjectWindows().size(), 1u);
    EXPECT_EQ(main->MdiArea->activeSubWindow(), ObjectWindows().front());
    EXPECT_EQ(dynamic_cast<TFObjekt*>(ObjectWindows().front()->widget())->Object(), first);
    // The list shows the present state, so the window it opens edits that state.
    EXPECT_FALSE(dynamic_cast<TFObjekt*>(ObjectWindows().front()->widget())->FutureState);

    // Enter on the line again activates its window instead of opening another.
    main->MdiArea->setActiveSubWindow(nullptr);
    // No subwindow is active at this point, so the active one found below was activated by Enter
    // itself.
    Key(list, 0, Qt::Key_Return);
    ASSERT_EQ(ObjectWindows().size(), 1u);
    EXPECT_EQ(main->MdiArea->activeSubWindow(), ObjectWindows().front());

    // Insert copies the line's object after it, with a number of its own, and opens nothing.
    first->Data.SetString("Name", "Dům"_vx);
    Key(list, 0, Qt::Key_Insert);
    ASSERT_EQ(objects->Count(), 2u);
    auto* copy = dynamic_cast<TVXObject*>(objects->GetItem(1));
    // The copy keeps the name but takes the next number from the counter, 8, which moves on to 9.
    EXPECT_EQ(copy->Data.GetDword("UID"), 8u);
    EXPECT_EQ(TVXString(copy->Data.GetString("Name")), "Dům"_vx);
    EXPECT_EQ(review->ReviewData.GetDword("Object UID"), 9u);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2.");
    EXPECT_EQ(ObjectWindows().size(), 1u);

    // Delete on the line whose window is open closes the window first, asking nothing.
    QPointer<QMdiSubWindow> open = ObjectWindows().front();
    Key(list, 0, Qt::Key_Delete);
    // A QPointer turns null when its object is destroyed, so this proves the window is gone and
    // not merely hidden.
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(objects->Count(), 1u);
    // The copy moves up and its line now reads "1.", while its own number stays 8: the first
    // column is the position in the list, not the UID.
    EXPECT_EQ(objects->GetItem(0), copy);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1.");
    // Numbers are never handed out twice.
    EXPECT_EQ(review->ReviewData.GetDword("Object UID"), 9u);
    EXPECT_FALSE(review->Saved);
}

// Covers two ways an object can leave the report while its window is open: cut through the list,
// and removed straight from its bundle.
TEST_F(ValuationLists, CutOrTakeOverOfAnObjectWithAWindowClosesItWithoutQuestions) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    TVXObject* failing = AddObject("SG_OBJEKTY", "Sklad", {100});
    // The error is there to provoke a question on an ordinary close; without it, the absence of
    // messages below would prove nothing.
    failing->GetMethod(0)->Input.SetByte("Nalez", 2);
    auto* page = Show<TFOceneniFrame>("Ocenění");
    TVXDataSeq* list = page->VXDataSeq1;
    Key(list, 0, Qt::Key_Return);
    ASSERT_EQ(ObjectWindows().size(), 1u);
    QPointer<QMdiSubWindow> open = ObjectWindows().front();
    // Closed by the valuer, the window would ask to mend the error; going with its object it asks
    // nothing and writes nothing.
    list->setCurrentItem(list->topLevelItem(0));
    // Cuts the current line, which is why that line is selected first.
    list->CutObject();
    QApplication::processEvents();
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(review->GetObjects()->Count(), 0u);
    EXPECT_EQ(FindObjectWindow(failing), nullptr);

    // Taken out of its bundle any other way, the object takes its window along.
    TVXObject* kept = AddObject("SG_OBJEKTY", "Garáž", {50});
    // The page is shown again because the object was added after the earlier list had been filled.
    page = Show<TFOceneniFrame>("Ocenění");
    Key(page->VXDataSeq1, 0, Qt::Key_Return);
    open = ObjectWindows().front();
    ASSERT_TRUE(open);
    // Goes past the list widget. No events are processed before the next check, so the window has
    // to be destroyed within this call.
    review->GetObjects()->Remove(kept);
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(shown.empty());
}

// Compares the two ways a line gets its texts: filling the whole page, and UpdateLine on one line.
// They differ in rounding and in the treatment of unused methods, so each row carries its expected
// texts for both.
TEST_F(ValuationLists, SummaryCellsMarkFailedChecks) {
    ASSERT_TRUE(Open(GetMethodologyObecna()));
    // The land section has five descriptors, the last of them without a method of the kind.
    struct Row {
        const char* name;
        std::vector<double> prices;
        // One finding for each price, by method index; used runs in parallel with it.
        std::vector<uint8_t> findings;
        std::vector<uint8_t> used;
        // The two price cells as the page first fills them.
        QStringList fill;
        // The same cells after UpdateLine.
        QStringList refresh;
        // The line's image: 3 for an error, 4 for a warning, -1 for neither.
        int image;
    };
    // Filling keeps the price as computed, while a refresh rounds it to whole crowns: 1234.4
    // becomes 1234 and 1234.5 becomes 1235.
    const QString c1234 = StatusLineCurrency(1234);
    const QString c1235 = StatusLineCurrency(1235);
    const QString c1234_4 = StatusLineCurrency(1234.4);
    // An error turns its price into "0,00 Kč"; a warning leaves it. A later method without a
    // finding does not clear the image, so error then nothing gives 3, but a later warning
    // replaces it, so error then warning gives 4. An unused method is blank when the page is
    // filled, yet a refresh prices it.
    const std::vector<Row> rows = {
        {"bez nálezu",
         {1234.4, 1234.5},
         {0, 0},
         {1, 1},
         {c1234_4, StatusLineCurrency(1234.5)},
         {c1234, c1235},
         -1},
        {"chyba",
         {1234, 10},
         {2, 0},
         {1, 1},
         {"0,00 Kč", StatusLineCurrency(10)},
         {"0,00 Kč", StatusLineCurrency(10)},
         3},
        {"upozornění",
         {1234, 10},
         {1, 0},
         {1, 1},
         {c1234, StatusLineCurrency(10)},
         {c1234, StatusLineCurrency(10)},
         4},
        {"chyba a pak upozornění",
         {1, 10},
         {2, 1},
         {1, 1},
         {"0,00 Kč", StatusLineCurrency(10)},
         {"0,00 Kč", StatusLineCurrency(10)},
         4},
        {"nepoužitá",
         {1234, 10},
         {0, 0},
         {0, 1},
         {" ", StatusLineCurrency(10)},
         {c1234, StatusLineCurrency(10)},
         -1},
        {"nezadaná cena",
         {kNotGiven, 10},
         {0, 0},
         {1, 1},
         {"N/A Kč", StatusLineCurrency(10)},
         {"N/A Kč", StatusLineCurrency(10)},
         -1},
    };
    for (const Row& r : rows) {
        TVXObject* o = AddObject("SG_POZEMKY", r.name, r.prices);
        // The section has more descriptors than the two priced here. All methods are switched off
        // first and only those with a finding entry get their flag back, so the remaining columns
        // cannot affect the line's image.
        for (uint32_t i = 0; i < o->MethodCount(); ++i)
            o->GetMethod(i)->Used = 0;
        for (size_t i = 0; i < r.findings.size(); ++i) {
            o->GetMethod(static_cast<uint32_t>(i))->Input.SetByte("Nalez", r.findings[i]);
            o->GetMethod(static_cast<uint32_t>(i))->Used = r.used[i];
        }
    }
    auto* page = Show<TFOceneniFrame>("Ocenění");
    TVXDataSeq* land = page->VXDataSeq2;
    // Number, name and at least two price columns; the checks below read cells 1 to 3.
    ASSERT_GE(land->columnCount(), 4);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const int row = static_cast<int>(i);
        // Cell 0, the running number, is left out: the name is compared together with both prices.
        EXPECT_EQ(Cells(land, row).mid(1, 3), QStringList({QString::fromUtf8(r.name)}) + r.fill) << r.name;
        EXPECT_EQ(TFOceneniListFrame::LineImage(land->topLevelItem(row)), r.image) << r.name;
        // Refreshes this line alone, after the filled texts have been compared, because it
        // overwrites them.
        land->UpdateLine(land->topLevelItem(row));
        EXPECT_EQ(Cells(land, row).mid(2, 2), r.refresh) << r.name;
        EXPECT_EQ(TFOceneniListFrame::LineImage(land->topLevelItem(row)), r.image) << r.name;
    }
    // A descriptor for which the object has no method shows "N/A Kč" after a refresh.
    TVXObject* first = dynamic_cast<TVXObject*>(TVXDataSeq::LineObject(land->topLevelItem(0)));
    // The price column is the method's index plus 2, so removing method 1 empties column 3. Column
    // 2 still shows method 0, with 1234.4 rounded to 1234.
    first->Methods()->Remove(first->GetMethod(1));
    land->UpdateLine(land->topLevelItem(0));
    EXPECT_EQ(land->topLevelItem(0)->text(3), QString::fromUtf8("N/A Kč"));
    EXPECT_EQ(land->topLevelItem(0)->text(2), c1234);
}

// The switch in a price column's header must reach its own descriptor in its own list: neither the
// next descriptor nor the same index in the buildings list may change.
TEST_F(ValuationLists, GeneralMethodologySwitchesADescriptorInOneListOnly) {
    ASSERT_TRUE(Open(GetMethodologyObecna()));
    TVXObject* plot = AddObject("SG_POZEMKY", "Zahrada", {200, 300});
    TVXObject* house = AddObject("SG_OBJEKTY", "Dům", {1000});
    // Every method starts unused, so the switches start at 0 and a later 1 can come only from the
    // click.
    for (TVXObject* o : {plot, house})
        for (uint32_t i = 0; i < o->MethodCount(); ++i)
            o->GetMethod(i)->Used = 0;
    auto* page = Show<TFOceneniFrame>("Ocenění");
    TVXDataSeq* land = page->VXDataSeq2;
    TVXDataSeq* buildings = page->VXDataSeq1;
    EXPECT_EQ(Switch(buildings, 2), 0);
    for (int c = 2; c < land->columnCount(); ++c)
        EXPECT_EQ(Switch(land, c), 0) << c;
    // Ponds, growths and easements count always: no switch.
    EXPECT_EQ(Switch(page->VXDataSeq3, 2), -1);
    EXPECT_EQ(land->topLevelItem(0)->text(2), " ");

    // A click on the header ticks it and turns the descriptor's methods on in this list.
    land->header()->sectionClicked(2);
    EXPECT_EQ(Switch(land, 2), 1);
    EXPECT_EQ(plot->GetMethod(0)->Used, 1);
    // Column 2 belongs to method 0; method 1 has a column and a switch of its own.
    EXPECT_EQ(plot->GetMethod(1)->Used, 0);
    EXPECT_EQ(house->GetMethod(0)->Used, 0);
    // The cell changes from blank to its price with the click, without the page being shown again.
    EXPECT_EQ(land->topLevelItem(0)->text(2), StatusLineCurrency(200));
    // A second click turns the descriptor off again.
    land->header()->sectionClicked(2);
    EXPECT_EQ(plot->GetMethod(0)->Used, 0);
}

TEST_F(ValuationLists, PartsColumnNamesTheObjectsPart) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13), [](TVXReview& r) {
        // The part column appears with this setting; the decree test above, which leaves it alone,
        // has three columns and no "Část".
        r.ReviewData.SetByte("Druh casti", 1);
        auto* part = new TVXPart(&r);
        part->Data.SetString("Název"_vx.c_str(), "Dům"_vx);
        part->Data.SetDword("Id", 5);
        r.Parts.Insert(part);
    }));
    // The three outcomes of looking up an object's part: 5 matches the part made above, 43981
    // reads as all parts, and 777 matches no part.
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {5, "Dům"}, {43981, "pro všechny části"}, {777, "nezařazeno"}};
    // The expected text also serves as the object's name, so a failing line is easy to recognise.
    for (auto [id, text] : cases)
        AddObject("SG_OBJEKTY", text, {1})->Data.SetDword("Part index", id);
    auto* page = Show<TFOceneniFrame>("Ocenění");
    TVXDataSeq* list = page->VXDataSeq1;
    // The part stands before the price, which moves from column 2 to column 3.
    EXPECT_EQ(Header(list), (QStringList{"Číslo", "Název", "Část", "Administrativní cena"}));
    EXPECT_EQ(list->columnWidth(2), 150);
    // Lines follow the order of insertion, so line i belongs to case i.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(list->topLevelItem(static_cast<int>(i))->text(2), QString::fromUtf8(cases[i].second));
}

// The lists grow with their lines instead of scrolling themselves, so a long first list pushes the
// other panels down. The report window's scroll box has to be able to bring the last one into
// view.
TEST_F(ValuationLists, TwelveBuildingsLeaveTheLowerPanelsReachable) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    AddObject("SG_OBJEKTY", "Rodinný dům č. p. 125", {2381000});
    AddObject("SG_OBJEKTY", "Garáž", {150000})->GetMethod(0)->Input.SetByte("Nalez", 2);
    AddObject("SG_OBJEKTY", "Chata", {410000})->GetMethod(0)->Input.SetByte("Nalez", 1);
    auto* page = Show<TFOceneniFrame>("Ocenění");
    EXPECT_EQ(TFOceneniListFrame::LineImage(page->VXDataSeq1->topLevelItem(1)), 3);
    EXPECT_TRUE(Grab(window, "oceneni_three_objects"));

    // Nine more objects join the first three, twelve in all.
    for (int i = 3; i < 12; ++i)
        AddObject("SG_OBJEKTY", "Kůlna", {1000});
    // A low window makes the page taller than the view.
    window->resize(900, 450);
    page = Show<TFOceneniFrame>("Ocenění");
    QApplication::processEvents();
    QScrollBar* bar = window->ScrollBox->verticalScrollBar();
    // Without a scroll range the whole page would fit and the checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    window->ScrollBox->ScrollInView(page->VXPanel5);
    QApplication::processEvents();
    // The panel's top in viewport coordinates. Both its top and bottom edges must lie inside, so
    // the panel is wholly visible and not just touched.
    const QPoint top = page->VXPanel5->mapTo(window->ScrollBox->viewport(), QPoint(0, 0));
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + page->VXPanel5->height(), window->ScrollBox->viewport()->height());
}

// Each of the two lists takes over its own section from the present state, replacing that
// section's future objects and leaving the other section's alone.
TEST_F(ValuationLists, ChamberFutureCostListsTakeOverThePresentState) {
    ASSERT_TRUE(Open(GetMethodologyZmor()));
    TVXObject* present1 = AddObject("SG_OBJEKTY", "Dům", {1234.5});
    // A number to recognise the copy by, since the copy is a different object.
    present1->Data.SetDword("UID", 4);
    AddObject("SG_OBJEKTY", "Dílna", {100});
    AddObject("SG_OSTATNI", "Kůlna", {10});
    AddObject("SG_OBJEKTY", "Starý dům", {1}, "ObjectsF");
    TVXObject* futureOther = AddObject("SG_OSTATNI", "Plot", {2}, "ObjectsF");
    auto* frame = MarketFrame<TFOceneniVecnaFFrame>(&CreateOceneniVecnaFFrame);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->VXButton1->text(), QString::fromUtf8("Převzít data ze stávajícho stavu"));
    // One future building and the insert line.
    ASSERT_EQ(frame->VXDataSeq1->topLevelItemCount(), 2);
    EXPECT_EQ(frame->VXDataSeq1->topLevelItem(0)->text(1), QString::fromUtf8("Starý dům"));
    EXPECT_EQ(frame->VXDataSeq2->topLevelItem(0)->text(1), QString::fromUtf8("Plot"));
    EXPECT_TRUE(Grab(window, "oceneni_vecnaf_before"));

    frame->VXButton1->click();
    TVXList* future = review->GetObjects("ObjectsF");
    // The future bundle held "Starý dům" and "Plot". The button drops the first and appends copies
    // of "Dům" and "Dílna": 2 - 1 + 2 = 3. "Plot" belongs to the second list and moves to the
    // front.
    ASSERT_EQ(future->Count(), 3u);
    EXPECT_EQ(future->GetItem(0), futureOther);
    auto* copied = dynamic_cast<TVXObject*>(future->GetItem(1));
    EXPECT_NE(copied, present1);
    // Unlike a copy made with Insert, one taken over from the present state keeps its number.
    EXPECT_EQ(copied->Data.GetDword("UID"), 4u);
    ASSERT_EQ(frame->VXDataSeq1->topLevelItemCount(), 3);
    EXPECT_EQ(Cells(frame->VXDataSeq1, 0).mid(1), (QStringList{"Dům", "1234,5 Kč"}));
    EXPECT_EQ(frame->VXDataSeq1->topLevelItem(1)->text(1), QString::fromUtf8("Dílna"));
    // The present objects are copied, not moved.
    EXPECT_EQ(review->GetObjects()->Count(), 3u);
    EXPECT_TRUE(Grab(window, "oceneni_vecnaf"));

    // F5 in the second list takes over the other buildings the same way.
    Key(frame->VXDataSeq2, 0, Qt::Key_F5);
    // "Plot" is replaced by a copy of "Kůlna", so the count stays at 3.
    ASSERT_EQ(future->Count(), 3u);
    EXPECT_EQ(frame->VXDataSeq2->topLevelItem(0)->text(1), QString::fromUtf8("Kůlna"));

    // An object opened from the future list edits the future state.
    Key(frame->VXDataSeq1, 0, Qt::Key_Return);
    ASSERT_EQ(ObjectWindows().size(), 1u);
    EXPECT_TRUE(dynamic_cast<TFObjekt*>(ObjectWindows().front()->widget())->FutureState);
}

// One frame class serves both states: the attach call chooses the bundle and decides whether the
// takeover button shows. Here a takeover appends, unlike in the cost lists, where it replaces.
TEST_F(ValuationLists, ChamberSingleListsShowEitherStateAndF5CopiesOnlyIntoTheFuture) {
    ASSERT_TRUE(Open(GetMethodologyZmor()));
    AddObject("SG_POZEMKY", "Zahrada", {1234.5});
    AddObject("SG_POZEMKY", "Louka", {10}, "ObjectsF");
    auto* land = MarketFrame<TFOceneniPozemkyTrhFrame>(&CreateOceneniPozemkyTrhFrame);
    land->AttachObjects(review.get());
    EXPECT_FALSE(land->FutureState);
    EXPECT_FALSE(land->VXButton1->isVisibleTo(land));
    EXPECT_EQ(Cells(land->VXDataSeq1, 0).mid(1), (QStringList{"Zahrada", "1234,5 Kč"}));
    Key(land->VXDataSeq1, 0, Qt::Key_F5);
    // In the present state F5 does nothing, so the future bundle still holds just "Louka".
    EXPECT_EQ(review->GetObjects("ObjectsF")->Count(), 1u);

    // The same frame switches to the future state without being created again.
    land->AttachObjectsF(review.get());
    EXPECT_TRUE(land->FutureState);
    EXPECT_TRUE(land->VXButton1->isVisibleTo(land));
    EXPECT_EQ(land->VXDataSeq1->topLevelItem(0)->text(1), QString::fromUtf8("Louka"));
    Key(land->VXDataSeq1, 0, Qt::Key_F5);
    Key(land->VXDataSeq1, 0, Qt::Key_F5);
    // Appended twice, the earlier future objects kept.
    ASSERT_EQ(review->GetObjects("ObjectsF")->Count(), 3u);
    // "Louka", two copies of "Zahrada" and the insert line.
    EXPECT_EQ(land->VXDataSeq1->topLevelItemCount(), 4);
    EXPECT_EQ(land->VXDataSeq1->topLevelItem(2)->text(1), QString::fromUtf8("Zahrada"));

    // The income list prices used methods only; the comparison list every method.
    TVXObject* rented = AddObject("SG_VYNOSY", "Činžák", {5000});
    TVXObject* compared = AddObject("SG_POROVNANI", "Byt", {7000});
    auto* income = MarketFrame<TFOceneniVynosyFrame>(&CreateOceneniVynosyFrame);
    income->AttachObjects(review.get());
    ASSERT_GE(income->VXDataSeq1->columnCount(), 3);
    ASSERT_EQ(rented->MethodCount(), 1u);
    // The flag is changed behind the list's back, so the objects are attached again to refill it.
    rented->GetMethod(0)->Used = 0;
    income->AttachObjects(review.get());
    // Filling leaves an unused method's cell blank, but UpdateLine prices it regardless of the
    // flag, as in the summary page.
    EXPECT_EQ(income->VXDataSeq1->topLevelItem(0)->text(2), " ");
    income->VXDataSeq1->UpdateLine(income->VXDataSeq1->topLevelItem(0));
    EXPECT_EQ(income->VXDataSeq1->topLevelItem(0)->text(2), QString::fromUtf8("5000 Kč"));
    auto* comparison = MarketFrame<TFOceneniPorovTrhFrame>(&CreateOceneniPorovTrhFrame);
    compared->GetMethod(0)->Used = 0;
    comparison->AttachObjects(review.get());
    // On filling, this list too leaves the cell of an unused method blank; once the method is
    // used, the next attach shows 7000.
    EXPECT_EQ(comparison->VXDataSeq1->topLevelItem(0)->text(2), " ");
    compared->GetMethod(0)->Used = 1;
    comparison->AttachObjects(review.get());
    EXPECT_EQ(comparison->VXDataSeq1->topLevelItem(0)->text(2), QString::fromUtf8("7000 Kč"));
}
