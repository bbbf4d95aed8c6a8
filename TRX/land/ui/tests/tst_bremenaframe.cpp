// The easement frame in the object window: the panels of each calculation variant, the number of
// years by the duration, the three grids' labels, cell states and row consistency, and the price
// of an easement entered in it.

#include "Bremena.h"
#include "BremenaFrame.h"
#include "CalcInfo.h"
#include "GridEntry.h"
#include "ObjectFrameFixture.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An amount as the Czech locale writes it: blanks stand for its group separator.
QString Kc(const char* utf8) {
    // Each blank is replaced, so pass only amounts, not labels. QLocale() is the default locale,
    // which SetUp turns to Czech; called outside a running test, this would take the separator of
    // another locale.
    return U(utf8).replace(QLatin1Char(' '), QLocale().groupSeparator());
}

class BremenaFrame : public ObjectFrameTest {
protected:
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterBremena();
        InstallLandFrames();
    }

    TVXObject* MakeEasement(VyhlaskaCode decree = VYHLASKA_3_2008) {
        // The first name picks the catalogue variant that values the object, the second is just
        // the object's own name.
        return MakeObject(decree, "Věcná břemena", "Břemeno");
    }
    // Hides the base template, so the base call must be qualified. The base deletes the window of
    // the previous call first, which leaves frame pointers from an earlier Open dangling. The
    // result is null when no window opens or its frame is of another type.
    TFBremenaFrame* Open(TVXObject* object) { return ObjectFrameTest::Open<TFBremenaFrame>(object, 800); }
};

// Gives the names in the order of the array below, not in layout order, and QStringList comparison
// depends on order, so expected lists must follow it: VXPanel7 stands before VXPanel6. A name that
// the frame lacks is left out just like a hidden one.
QStringList Shown(TFBremenaFrame* f) {
    QStringList out;
    for (const char* name : {"VXPanel1", "VXPanel2", "VXPanel3", "VXPanel4", "VXPanel5", "VXPanel7",
                             "VXPanel6", "VXDoubleEdit4", "VXPanel9", "VXPanel8"}) {
        auto* w = f->findChild<QWidget*>(name);
        // isVisibleTo asks about visibility relative to the frame, so the state of the window
        // around it does not matter.
        if (w && w->isVisibleTo(f)) out << name;
    }
    return out;
}

TEST_F(BremenaFrame, PanelsOfEachVariant) {
    const QStringList withBenefit = {"VXPanel7", "VXPanel6", "VXDoubleEdit4", "VXPanel9"};
    const struct {
        uint8_t druh;
        QStringList shown;
        bool benefitEnabled;
        const char* grab;
    } cases[] = {
        {0, QStringList{"VXPanel1", "VXPanel2", "VXPanel5"} + withBenefit + QStringList{"VXPanel8"}, false,
         "easement_from_rents"},
        {1,
         QStringList{"VXPanel1", "VXPanel3", "VXPanel4", "VXPanel5"} + withBenefit + QStringList{"VXPanel8"},
         false, "easement_from_prices"},
        {2, QStringList{"VXPanel1"} + withBenefit + QStringList{"VXPanel8"}, true, "easement_from_benefit"},
        {3, {"VXPanel1", "VXPanel8"}, false, nullptr},
    };
    // Every pass uses a new object and sets the variant before the window opens, so this part
    // checks the layout built from stored data. The switch in an open window is checked after the
    // loop.
    for (const auto& c : cases) {
        TVXObject* o = MakeEasement();
        Input(o).SetByte("Druh", c.druh);
        TFBremenaFrame* f = Open(o);
        ASSERT_TRUE(f);
        EXPECT_EQ(Shown(f), c.shown) << int(c.druh);
        EXPECT_EQ(f->VXDoubleEdit4->isEnabled(), c.benefitEnabled) << int(c.druh);
        if (c.grab) Grab(c.grab);
    }

    // From the lump sum back to the annual benefit: the benefit row is back and open.
    TVXObject* o = MakeEasement();
    // Starting from variant 3 matters: there the benefit edit is both hidden and disabled, so the
    // choice of 2 has to undo both.
    Input(o).SetByte("Druh", 3);
    TFBremenaFrame* f = Open(o);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->VXDoubleEdit4->isVisibleTo(f));
    // The choice's SetData reads through a pointer to a 32-bit value, although the record keeps
    // the variant as a byte.
    uint32_t druh = 2;
    ASSERT_TRUE(f->VXSelection1->SetData(&druh, soNormalSet));
    EXPECT_EQ(Input(o).GetByte("Druh"), 2);
    EXPECT_TRUE(f->VXDoubleEdit4->isVisibleTo(f));
    EXPECT_TRUE(f->VXDoubleEdit4->isEnabled());
}

// "Na neurčito" hides the number of years, "Na konkrétní počet let" shows it.
TEST_F(BremenaFrame, YearsFollowTheDuration) {
    TVXObject* o = MakeEasement();
    TFBremenaFrame* f = Open(o);
    ASSERT_TRUE(f);
    // A new easement lasts a person's lifetime.
    EXPECT_FALSE(f->VXIntEdit2->isVisibleTo(f));
    // The clicks run in one window, each from the state the last one left, so the years go shown,
    // hidden, shown, hidden. Button numbers are not the stored values: VXRadioButton3 stores 2 and
    // VXRadioButton2 stores 0.
    const struct {
        const char* button;
        uint8_t value;
        bool years;
    } clicks[] = {{"VXRadioButton1", 1, true},
                  {"VXRadioButton3", 2, false},
                  {"VXRadioButton1", 1, true},
                  {"VXRadioButton2", 0, false}};
    for (const auto& c : clicks) {
        auto* b = f->findChild<TVXRadioButton*>(c.button);
        ASSERT_TRUE(b);
        // Clicks 6 pixels from the left edge at half height instead of the default centre, so the
        // hit does not depend on the button's width.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_EQ(Input(o).GetByte(VXFromQString(U("Doba trvání")).c_str()), c.value) << c.button;
        EXPECT_EQ(f->VXIntEdit2->isVisibleTo(f), c.years) << c.button;
        EXPECT_EQ(f->PocetLetLabel->isVisibleTo(f), c.years) << c.button;
    }
}

// Typed sequences in a row: the edited value's partner follows; the three cells show the result.
TEST_F(BremenaFrame, RowsKeepAreaTimesUnitPriceEqualToTheAmount) {
    // Marks a value that was never filled in, as opposed to an entered 0.
    constexpr double N = NAN;
    struct Step {
        int32_t col;
        double value;
    };
    // In the first case 120 * 15.5 gives 1860; the typed rent 2000 then turns the unit rent into
    // 2000 / 120, stored rounded as 16.67, while the rent stays 2000 and is not recomputed to
    // 2000.40. In the second, 10000 / 250 gives the area 40. Where the divisor is 0, the missing
    // value stays unfilled. In the last case the amount goes from 125 to 20 * 12.5 = 250.
    const struct {
        const char* name;
        uint8_t druh;
        const char* grid;
        std::vector<Step> steps;
        double area, unit, amount;
        QStringList cells; // columns 3, 5, 7
    } cases[] = {
        {"area then unit rent, then the rent",
         0,
         "VXGrid1",
         {{3, 120}, {5, 15.5}, {7, 2000}},
         120,
         16.67,
         2000,
         {U("120,00"), U("16,67"), Kc("2 000,00")}},
        {"unit price then amount gives the area",
         1,
         "VXGrid2",
         {{5, 250}, {7, 10000}},
         40,
         250,
         10000,
         {U("40,00"), U("250,00"), Kc("10 000,00")}},
        {"amount then area gives the unit price",
         0,
         "VXGrid3",
         {{7, 1000}, {3, 300}},
         300,
         3.33,
         1000,
         {U("300,00"), U("3,33"), Kc("1 000,00")}},
        {"amount with a unit price of 0 changes nothing",
         0,
         "VXGrid3",
         {{5, 0}, {7, 1500}},
         N,
         0,
         1500,
         {QString(), U("0,00"), Kc("1 500,00")}},
        {"area of 0 with an amount changes nothing",
         1,
         "VXGrid2",
         {{7, 800}, {3, 0}},
         0,
         N,
         800,
         {U("0,00"), QString(), U("800,00")}},
        {"a changed area recomputes the amount",
         1,
         "VXGrid2",
         {{3, 10}, {5, 12.5}, {3, 20}},
         20,
         12.5,
         250,
         {U("20,00"), U("12,50"), U("250,00")}},
    };
    for (const auto& c : cases) {
        TVXObject* o = MakeEasement();
        Input(o).SetByte("Druh", c.druh);
        TFBremenaFrame* f = Open(o);
        ASSERT_TRUE(f);
        auto* g = f->findChild<TVXGrid*>(c.grid);
        ASSERT_TRUE(g);
        // Row 0 is the new row at the first step, so EnterCell makes the entry there; later steps
        // find two rows and edit that same entry.
        for (const Step& s : c.steps)
            EnterCell(g, s.col, 0, s.value);
        // The grid's Reference names the list behind it, so the cases need not repeat it.
        TVXList* list = Input(o).GetList(VXFromQString(g->Reference).c_str());
        ASSERT_EQ(list->Count(), 1u) << c.name;
        auto* row = static_cast<TVXDataObject*>(list->GetItem(0));
        // NaN is unequal even to itself, so two unfilled values need their own test.
        auto same = [](double a, double b) {
            return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9;
        };
        EXPECT_TRUE(same(row->GetDouble("Vymera"), c.area)) << c.name << ": " << row->GetDouble("Vymera");
        EXPECT_TRUE(same(row->GetDouble("JCena"), c.unit)) << c.name << ": " << row->GetDouble("JCena");
        EXPECT_TRUE(same(row->GetDouble("KCena"), c.amount)) << c.name << ": " << row->GetDouble("KCena");
        // An unfilled value must show as an empty cell, an entered 0 as 0,00.
        EXPECT_EQ((QStringList{g->Cell(3, 0), g->Cell(5, 0), g->Cell(7, 0)}), c.cells) << c.name;
        // The row made by typing keeps its labels, and the new row follows it.
        EXPECT_EQ(g->Cell(0, 0), U("Název:")) << c.name;
        EXPECT_EQ(g->Cell(2, 0), U("Výměra:")) << c.name;
        EXPECT_EQ(g->RowCount(), 2) << c.name;
    }
}

TEST_F(BremenaFrame, GridLabelsAndCellStates) {
    TVXObject* o = MakeEasement();
    Input(o).SetByte("Druh", 1);
    TFBremenaFrame* f = Open(o);
    ASSERT_TRUE(f);
    const QStringList rent = {U("Název:"),
                              QString(),
                              U("Výměra:"),
                              QString(),
                              U("m2 * roční nájemné:"),
                              QString(),
                              U("Kč/m2/rok = nájem:"),
                              QString(),
                              U("Kč/rok")};
    const QStringList price = {
        U("Název:"), QString(),          U("Výměra:"), QString(),       U("m2 * jedn. cena:"),
        QString(),   U("Kč/m2 = cena:"), QString(),    U("Kč  sazba:"), QString(),
        U("%")};
    for (TVXGrid* g : {f->VXGrid1, f->VXGrid3, f->VXGrid2}) {
        const QStringList& labels = g == f->VXGrid2 ? price : rent;
        // With no entries the grid has just the new row, so labels and states are checked on that
        // row.
        ASSERT_EQ(g->RowCount(), 1) << g->objectName().toStdString();
        ASSERT_EQ(g->ColCount(), labels.size());
        for (int32_t c = 0; c < labels.size(); ++c) {
            EXPECT_EQ(g->Cell(c, 0), labels[c]) << g->objectName().toStdString() << " " << c;
            // Neither expected state is 9, so a handler that leaves the value untouched fails the
            // check.
            uint8_t state = 9;
            g->OnEnableCell(g, c, 0, state);
            // An empty text marks an entry column: column 2 holds the area's label and expects 1,
            // column 3 takes the area and expects 0.
            EXPECT_EQ(state, labels[c].isEmpty() ? 0 : 1) << g->objectName().toStdString() << " " << c;
        }
    }
    // A stored price row shows its rate.
    auto* row = new TVXDataClassObject(Input(o).GetListClass("O Cena"));
    row->SetString("Jmeno", Utf8ToVX("Byt 2+1"));
    row->SetDouble("Vymera", 1.0);
    row->SetDouble("JCena", 1250000.0);
    row->SetDouble("KCena", 1250000.0);
    Input(o).GetList("O Cena")->Insert(row);
    // Reopening destroys the earlier frame and its grids, so f must be taken anew.
    f = Open(o);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->VXGrid2->Cell(1, 0), U("Byt 2+1"));
    EXPECT_EQ(f->VXGrid2->Cell(7, 0), Kc("1 250 000,00"));
    // The test sets no rate on the row, so this value has to come from the frame's side.
    EXPECT_EQ(f->VXGrid2->Cell(9, 0), U("3,40"));
    Grab("easement_price_grid");
}

// An easement entered in the frame is priced by its variant, duration and share.
TEST_F(BremenaFrame, EnteredEasementIsPriced) {
    TVXObject* o = MakeEasement();
    TFBremenaFrame* f = Open(o);
    ASSERT_TRUE(f);
    uint32_t druh = 2;
    ASSERT_TRUE(f->VXSelection1->SetData(&druh, soNormalSet));
    double benefit = 12000.0;
    ASSERT_TRUE(f->VXDoubleEdit4->SetData(&benefit, soNormalSet));
    auto* life = f->findChild<TVXRadioButton*>("VXRadioButton2");
    QTest::mouseClick(life, Qt::LeftButton, {}, QPoint(6, life->height() / 2));
    CalcInfo info;
    TVXMethod* m = o->GetMethod(0);
    // The window edits the method's own input, so the price follows without a save step: 12000 a
    // year for a lifetime gives 120000, ten times the annual benefit.
    EXPECT_NEAR(m->Calculate(&info), 120000.0, 1e-6);
}

} // namespace
