// "Rekapitulace" of a savings-bank appraisal in the program's report window: the layout by the
// property's group and state, the per-part table, and for an apartment building the units' usual
// prices, their sums and the bound they set on the building's price.

#include "BankFrameTestKit.h"

#include "BUZRekapitulace.h"
#include "BankReportSections.h"
#include "Grab.h"
#include "ReviewData.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXSheet.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <map>
#include <set>

namespace {

// Drives the recapitulation frame in a real report window and checks what the valuer sees against
// what the record holds. A test passes a fill function to OpenRecap, which writes the property
// type, the state and the test's own values into ReviewData, applies the property-type rule and
// then shows the section. The tests then type, click or pick from menus and read back the widgets
// and the record. The current appraisal and the list of shown messages come from the base class,
// so opening another appraisal makes record pointers taken earlier stale, and a test clears the
// messages where older ones would blur the check.
class RecapitulationFrame : public BankWindowTest {
protected:
    // A new savings-bank appraisal of the property type and state; the section of that caption.
    TFBUZRekapitulace* OpenRecap(uint16_t type, uint32_t state,
                                 const std::function<void(TVXDataObject&)>& fill = {},
                                 const char* section = "Rekapitulace") {
        // Type and state are written before fill runs, so a test's fill can rely on them or
        // replace them. A failed Open gives null, which is why callers assert the frame before
        // touching it.
        if (!Open(GetMethodologyMarvelna(), [&](TVXReview& r) {
                r.ReviewData.SetWord("Typ nemovitosti", type);
                r.ReviewData.SetDword("Typ stavby", state);
                if (fill) fill(r.ReviewData);
            }))
            return nullptr;
        (void)ApplyPropertyTypeRule(review.get(), false);
        // The rule has to see the filled record and must run before the section is looked up and
        // built. Showing is a separate step so that a test can switch to another section of the
        // same appraisal without loading it again.
        return ShowRecap(section);
    }
    TFBUZRekapitulace* ShowRecap(const char* section) {
        auto* f = Show<TFBUZRekapitulace>(section);
        // Qt gives keyboard focus to widgets of the active window, and the typing and focus
        // changes in these tests depend on it.
        if (f) QApplication::setActiveWindow(f->window());
        return f;
    }
    // Appends an empty record of the given class and returns it by reading the last item back. The
    // count is at least 1 after the insert, so the index cannot wrap. The list holds the object;
    // the caller just fills it and must not delete it.
    static TVXDataObject* Add(TVXDataObject& record, const char* path, TVXDataClass* dc) {
        TVXList* l = record.GetList(Utf8ToVX(path).c_str());
        l->Insert(new TVXDataClassObject(dc));
        return dynamic_cast<TVXDataObject*>(l->GetItem(static_cast<uint16_t>(l->Count() - 1)));
    }
    // Adds a unit with its current usual price; an ocs of 0 stands for a unit not priced yet. The
    // default type 1 matches the id 1 that the tests give to their first unit type.
    static TVXDataObject* Unit(TVXDataObject& a, const char* list, double ocs, uint16_t type = 1) {
        TVXDataObject* u = Add(a, list, DC_PREHLED_JEDNOTEK_ITEM());
        u->SetDouble("OCS", ocs);
        u->SetWord("Typ prostoru", type);
        return u;
    }
    // Units find their type by this id, not by its position in the list. The rate is a percentage:
    // 15 means that the price without VAT is the price divided by 1.15.
    static void Type(TVXDataObject& a, const char* list, uint16_t id, double vat) {
        TVXDataObject* t = Add(a, list, DC_PREHLED_JEDNOTEK_TYP());
        t->SetWord("Id", id);
        t->SetDouble("DPH", vat);
    }
    // Looks the row up anew at each call, so it also serves after another appraisal has replaced
    // the record. The index must lie within the list.
    static TVXDataObject* At(TVXDataObject& a, const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(a.GetList(Utf8ToVX(list).c_str())->GetItem(i));
    }
    // Keeps the menu's order, so that front() is the topmost command and a whole menu can be
    // compared with a list of UTF-8 literals.
    static std::vector<std::string> Captions(TVXPopupMenu* menu) {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->text().toStdString());
        return out;
    }
    // Saves the picture for a person to look at, then judges the image in memory: at least 50 by
    // 50 pixels and more than one colour, so a collapsed or blank frame fails. The result of
    // saving does not count.
    static bool GrabTo(QWidget* w, const char* name) {
        const QImage image = w->grab().toImage();
        image.save(testutils::GrabPath(QString::fromLatin1(name) + ".png"));
        return image.width() >= 50 && image.height() >= 50 && testutils::NotOneColour(image);
    }
    // The shown edit of the main view bound to the item in the column (1 current, 4 future state).
    static TVXDoubleEdit* MainEdit(TFBUZRekapitulace* f, QWidget* panel, const char* item) {
        // The first edit in the panel with this reference wins. Searching in one panel matters
        // where an item may be bound in several places. Visibility plays no part in the match, so
        // a caller can test a hidden edit too; null means that no edit has the reference.
        for (auto* e : panel->findChildren<TVXDoubleEdit*>())
            if (e->Reference == QString::fromUtf8(item)) return e;
        (void)f;
        return nullptr;
    }
    // Gives an empty string when nothing was shown, so comparing with an expected message fails
    // cleanly instead of reading past an empty list.
    std::string LastMessage() const { return shown.empty() ? std::string() : shown.back(); }
};

// Compared as a whole, prefix included, and expected for the current price as well as for the
// future one.
const char* const kLimitMessage =
    "Upozornění: Obvyklá cena bytového domu nesmí překročit součet obvyklých cen jednotek.";

TEST_F(RecapitulationFrame, BlocksFollowThePropertysGroupAndState) {
    // One layout to check: parts goes into "Druh casti", shown is the exact set of visible panels,
    // and twoState says whether the future usual price is visible in the value panel.
    struct Case {
        uint16_t type;
        uint32_t state;
        uint8_t parts;
        std::set<std::string> shown;
        bool twoState;
    };
    // The blocks of types 0 and 3 in state 0. State 2 keeps them and adds two more, so the larger
    // set is built from a copy of this one.
    const std::set<std::string> building{"CostPanel",   "ReproductionPanel", "ComparisonPanel",
                                         "IncomePanel", "PurchasePanel",     "CommentPanel",
                                         "ValuePanel",  "InvestmentPanel"};
    std::set<std::string> twoStates = building;
    twoStates.insert({"StatesPanel", "MinimalPanel"});
    // The pairs that differ in one input show what that input does. For type 150, parts 1 swaps
    // the summary for the per-part table, and state 2 then adds the minimal value. Type 5 has two
    // columns even in state 0, while type 99 shows the found value instead of the value panel.
    const Case cases[] = {
        {0, 0, 0, building, false},
        {3, 0, 0, building, false},
        {5,
         0,
         0,
         {"LandComparisonPanel", "PurchasePanel", "CommentPanel", "ValuePanel", "StatesPanel"},
         true},
        {150,
         0,
         0,
         {"SummaryPanel", "PurchasePanel", "CommentPanel", "ValuePanel", "InvestmentPanel"},
         false},
        {150, 0, 1, {"PartsPanel", "PurchasePanel", "CommentPanel", "ValuePanel", "InvestmentPanel"}, false},
        {150,
         2,
         1,
         {"PartsPanel", "PurchasePanel", "CommentPanel", "ValuePanel", "InvestmentPanel", "MinimalPanel"},
         true},
        {99,
         0,
         0,
         {"StatesPanel", "ComparisonPanel", "IncomePanel", "PurchasePanel", "CommentPanel", "FoundPanel"},
         false},
        {0, 2, 0, twoStates, true},
    };
    // The comparison below sees just the panels named here, so a new panel of the frame has to be
    // added to this list as well. The names must match the widgets' object names, because the
    // result of findChild is used without a null check.
    const char* panels[] = {"StatesPanel",     "CostPanel",      "ReproductionPanel", "LandComparisonPanel",
                            "ComparisonPanel", "IncomePanel",    "SummaryPanel",      "PartsPanel",
                            "PurchasePanel",   "CommentPanel",   "FoundPanel",        "ValuePanel",
                            "MinimalPanel",    "InvestmentPanel"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " state " << c.state << " parts " << int(c.parts));
        // Every case opens its own appraisal, so no layout is left over from the case before.
        TFBUZRekapitulace* f =
            OpenRecap(c.type, c.state, [&](TVXDataObject& a) { a.SetByte("Druh casti", c.parts); });
        ASSERT_NE(f, nullptr);
        // These types use the single scrolling view; the page control with the units' tabs belongs
        // to the apartment building, type 6, where the visibility is the other way round.
        EXPECT_TRUE(f->MainView->isVisibleTo(f));
        EXPECT_FALSE(f->VXPageControl1->isVisibleTo(f));
        // isVisibleTo asks whether a panel would appear once the frame does, so the answer does
        // not depend on the window being on screen.
        std::set<std::string> visible;
        for (const char* p : panels)
            if (f->findChild<QWidget*>(p)->isVisibleTo(f)) visible.insert(p);
        // Comparing sets catches both a missing block and one that should have stayed hidden.
        EXPECT_EQ(visible, c.shown);
        // Both columns in two states, the current one alone otherwise.
        if (TVXDoubleEdit* future = MainEdit(f, f->ValuePanel, "Obvykla cena BS")) {
            EXPECT_EQ(future->isVisibleTo(f), c.twoState);
        }
        // Type 3 shares its panels with type 0 but drops the detail lines of the reproduction
        // value and keeps its total.
        if (c.type == 3) {
            EXPECT_FALSE(f->ReproductionSubLines.front()->isVisibleTo(f));
            EXPECT_TRUE(MainEdit(f, f->ReproductionPanel, "Reprodukcni SS")->isVisibleTo(f));
        }
        if (c.type == 0 && c.state == 0) {
            EXPECT_TRUE(f->ReproductionSubLines.front()->isVisibleTo(f));
            EXPECT_FALSE(MainEdit(f, f->CostPanel, "Vecna celkem BS")->isVisibleTo(f));
            EXPECT_TRUE(GrabTo(f, "rekapitulace_hlavni"));
        }
        // Coordinates grow downwards, so the greater y places the minimal value below the value
        // panel.
        if (c.type == 0 && c.state == 2) {
            EXPECT_TRUE(MainEdit(f, f->CostPanel, "Vecna celkem BS")->isVisibleTo(f));
            EXPECT_GT(f->MinimalPanel->y(), f->ValuePanel->y());
            EXPECT_TRUE(GrabTo(f, "rekapitulace_dva_stavy"));
        }
        // The second tab holds the future state: hidden for state 0 and present for state 2.
        if (c.type == 150 && c.parts) {
            EXPECT_EQ(f->VXPageControl2->isTabVisible(1), c.state != 0);
        }
        // The states panel is visible here although there is one state, so its future label and
        // the future comparison value have to be hidden one by one.
        if (c.type == 99) {
            EXPECT_FALSE(f->StateLabelBS->isVisibleTo(f));
            EXPECT_FALSE(MainEdit(f, f->ComparisonPanel, "Porovnavaci BS")->isVisibleTo(f));
        }
    }
}

TEST_F(RecapitulationFrame, PerPartTableTakesManualTotalsOnlyWhenAsked) {
    // Both states get the same part, but the manual flag is loaded for the future state alone.
    // That way one column tests the flag read from the record and the other tests the click on the
    // box.
    TFBUZRekapitulace* f = OpenRecap(150, 2, [](TVXDataObject& a) {
        a.SetByte("Druh casti", 1);
        for (const char* list : {"Rekapitulace.SS", "Rekapitulace.BS"}) {
            TVXDataObject* part = Add(a, list, DC_REKAPITULACE_ITEM());
            part->SetString("Název části"_vx.c_str(), "Hala"_vx);
            part->SetDouble("Věcná hodnota stavby"_vx.c_str(), 1000000);
            part->SetDouble("Obvyklá cena"_vx.c_str(), 5000000);
        }
        a.SetBool("Rekapitulace.Manuální součty BS"_vx.c_str(), true);
    });
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->PartsPanel->isVisibleTo(f));
    EXPECT_EQ(f->VXSheet2->Reference, QString::fromUtf8("Rekapitulace.SS"));
    ASSERT_EQ(f->VXSheet2->GetColCnt(), 8);
    // A cell can be edited if its column is not static and the handler leaves it enabled. Starting
    // from ecEnabled shows that the handler itself turns column 7 off. Columns 0, 4, 5 and 6 stay
    // enabled and yet are not editable, so they have to be static.
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        eEnableCell state = ecEnabled;
        f->VXSheet2->OnEditControlEnable(f->VXSheet2, 0, c, QString(), state);
        EXPECT_EQ(state, c == 7 ? ecDisabled : ecEnabled);
        const bool editable = f->VXSheet2->Columns.GetItem(c)->ColumnType != gctStatic && state == ecEnabled;
        EXPECT_EQ(editable, c >= 1 && c <= 3);
    }
    // The page control follows the height of its sheet plus a fixed 60 pixels, so the table needs
    // no scrolling of its own.
    EXPECT_EQ(f->VXPageControl2->height(), f->VXSheet2->height() + 60);
    // The loaded flag enables the future state's totals; the current ones wait for the box.
    for (TVXDoubleEdit* e : f->TotalsBS)
        EXPECT_TRUE(e->isEnabled());
    // Asserted rather than expected, because the fourth total is read by index just below.
    ASSERT_EQ(f->TotalsSS.size(), 6u);
    for (TVXDoubleEdit* e : f->TotalsSS)
        EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(f->TotalsSS[3]->Reference, QString::fromUtf8("Vecna celkem SS"));
    // One click has to do two things: store the flag in the record and enable the six totals.
    QTest::mouseClick(f->VXCheckBox1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(review->ReviewData.GetBool("Rekapitulace.Manuální součty SS"_vx.c_str()));
    for (TVXDoubleEdit* e : f->TotalsSS)
        EXPECT_TRUE(e->isEnabled());
    // Not an apartment building: typing in the table leaves the usual prices alone.
    review->ReviewData.SetDouble("Obvykla cena SS", 7000000);
    // The price set above, 7,000,000, is higher than the part's 5,000,000, so any copying or
    // capping from the table would change it.
    EnterCell(f->VXSheet2, 0, 1, "3000000");
    EXPECT_DOUBLE_EQ(
        At(review->ReviewData, "Rekapitulace.SS", 0)->GetDouble("Věcná hodnota stavby"_vx.c_str()), 3000000);
    EXPECT_DOUBLE_EQ(review->ReviewData.GetDouble("Obvykla cena SS"), 7000000);
    EXPECT_EQ(Captions(f->VXPopupMenu1).size(), 2u);
    EXPECT_TRUE(GrabTo(f, "rekapitulace_casti"));
}

TEST_F(RecapitulationFrame, CommandsSetEveryUnitsUsualPrice) {
    const auto fill = [](uint32_t) {
        return [](TVXDataObject& a) {
            // Flats and non-residential spaces have separate type lists. Both use id 1 but with
            // rates 15 and 21, so a lookup in the wrong list gives a wrong price without VAT.
            Type(a, "Přehled jednotek.Typy bytu", 1, 15);
            Type(a, "Přehled jednotek.Typy nebytu", 1, 21);
            TVXDataObject* flat = Unit(a, "Přehled jednotek.Byty", 0);
            // The values sit close to a rounding edge. Prices go to the nearest 10,000:
            // 3,104,999.99 is just under 3,105,000 and becomes 3,100,000, while 1,236,000 goes up
            // to 1,240,000.
            flat->SetDouble("CV", 3104999.99);
            flat->SetDouble("UC", 1236000);
            flat->SetDouble("Rozestavenost", 62.5);
            // Type 7 is not among the flat types, so this row covers the case of a unit without a
            // rate.
            TVXDataObject* second = Unit(a, "Přehled jednotek.Byty", 0, 7);
            second->SetDouble("CV", 1234567);
            second->SetDouble("UC", 1234567);
            second->SetDouble("Rozestavenost", 40);
            TVXDataObject* space = Unit(a, "Přehled jednotek.Nebyty", 0);
            space->SetDouble("VHS", 1234567);
            // Also just under an edge: 254,999 rounds down to 250,000.
            TVXDataObject* garage = Unit(a, "Přehled jednotek.Garaze", 0, 9);
            garage->SetDouble("VHS", 254999);
        };
    };
    TFBUZRekapitulace* f = OpenRecap(6, 0, fill(0));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->MainView->isVisibleTo(f));
    ASSERT_TRUE(f->VXPageControl1->isVisibleTo(f));
    EXPECT_EQ(f->VXPageControl1->count(), 4);
    // Flats offer the income and the comparison value; the menus of the spaces and garages start
    // with the cost value.
    EXPECT_EQ(Captions(f->VXPopupMenu1),
              (std::vector<std::string>{"Nastavit obvyklou cenu podle výnosové hodnoty",
                                        "Nastavit obvyklou cenu podle porovnávací hodnoty"}));
    for (TVXPopupMenu* m : {f->VXPopupMenu2, f->VXPopupMenu3})
        EXPECT_EQ(Captions(m).front(), "Nastavit obvyklou cenu podle věcné hodnoty");
    // Single state: the future state's columns are hidden.
    EXPECT_FALSE(f->BytySheet->Columns.GetItem(11)->Visible);
    EXPECT_EQ(f->BytySheet->Columns.GetItem(9)->Caption, QString::fromUtf8("obvyklá cena"));

    // The second row is selected; the command rewrites both.
    f->BytySheet->FocusOnColRow(9, 1);
    // FocusOnColRow takes the column first, unlike EnterCell, which takes the row first. The focus
    // is on the second flat to show that the command does not stop at the selected row.
    Pick(f->VXPopupMenu1, "Nastavit obvyklou cenu podle výnosové hodnoty");
    TVXDataObject& a = review->ReviewData;
    TVXDataObject* flat = At(a, "Přehled jednotek.Byty", 0);
    // In a single state the price of the finished unit and the current price are the same.
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCB"), 3100000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCS"), 3100000);
    // 3,100,000 / 1.15 = 2,695,652.17. The price is rounded first and VAT is taken off the rounded
    // price, which itself is not rounded to 10,000.
    EXPECT_NEAR(flat->GetDouble("OCBDPH"), 3100000 * 100.0 / 115, 1e-6);
    EXPECT_NEAR(flat->GetDouble("OCSDPH"), 2695652.1739, 1e-4);
    // A type matching none: the price without VAT is the price.
    EXPECT_DOUBLE_EQ(At(a, "Přehled jednotek.Byty", 1)->GetDouble("OCS"), 1230000);
    EXPECT_DOUBLE_EQ(At(a, "Přehled jednotek.Byty", 1)->GetDouble("OCSDPH"), 1230000);
    // 3,100,000 + 1,230,000; the space and the garage have no price yet and add nothing.
    EXPECT_DOUBLE_EQ(a.GetDouble("Summa OCS"), 4330000);
    // The button of the flats' tab takes the comparison value.
    f->PriceButtons[0][0]->click();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCS"), 1240000);
    // The non-residential space and the garage from their cost value.
    Pick(f->VXPopupMenu2, "Nastavit obvyklou cenu podle věcné hodnoty");
    Pick(f->VXPopupMenu3, "Nastavit obvyklou cenu podle věcné hodnoty");
    TVXDataObject* space = At(a, "Přehled jednotek.Nebyty", 0);
    // 1,234,567 rounds to 1,230,000, and at the spaces' own rate 1,230,000 / 1.21 = 1,016,528.93.
    EXPECT_DOUBLE_EQ(space->GetDouble("OCS"), 1230000);
    EXPECT_NEAR(space->GetDouble("OCSDPH"), 1016528.9256, 1e-4);
    EXPECT_DOUBLE_EQ(At(a, "Přehled jednotek.Garaze", 0)->GetDouble("OCS"), 250000);
    // The sum runs over flats, spaces and garages: 3,950,000 in total. The second flat's
    // comparison value also rounded to 1,230,000.
    EXPECT_DOUBLE_EQ(a.GetDouble("Summa OCS"), 1240000 + 1230000 + 1230000 + 250000);
    f->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(GrabTo(f, "rekapitulace_jednotky"));
    f->VXPageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(GrabTo(f, "rekapitulace_obvykla_cena"));

    // A new building under construction: the current price by the completion.
    f = OpenRecap(6, 1, fill(1));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->BytySheet->Columns.GetItem(11)->Visible);
    // isHidden looks at the edit's own flag, not at whether its parents are on screen, so the
    // check works whichever tab is current.
    EXPECT_FALSE(f->VXDoubleEdit25->isHidden());
    Pick(f->VXPopupMenu1, "Nastavit obvyklou cenu podle výnosové hodnoty");
    // The second opening replaced the appraisal, so the flat has to be fetched again.
    flat = At(review->ReviewData, "Přehled jednotek.Byty", 0);
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCB"), 3100000);
    // 62.5 % of 3,100,000 is 1,937,500, rounded to 1,940,000. The second flat has 40 % of
    // 1,230,000, which is 492,000, rounded to 490,000. OCB keeps the price of the finished unit.
    EXPECT_DOUBLE_EQ(flat->GetDouble("OCS"), 1940000);
    EXPECT_DOUBLE_EQ(At(review->ReviewData, "Přehled jednotek.Byty", 1)->GetDouble("OCS"), 490000);
}

TEST_F(RecapitulationFrame, TypedPriceGetsItsPriceWithoutVat) {
    TFBUZRekapitulace* f = OpenRecap(6, 1, [](TVXDataObject& a) {
        // With the later rate 1,150,000 / 1.15 gives exactly 1,000,000; the earlier 21 would give
        // about 950,413. The rate of -100 would make the divisor 0.
        Type(a, "Přehled jednotek.Typy bytu", 1, 21);
        Type(a, "Přehled jednotek.Typy bytu", 1, 15);
        Type(a, "Přehled jednotek.Typy bytu", 2, -100);
        Unit(a, "Přehled jednotek.Byty", 0, 1);
        Unit(a, "Přehled jednotek.Byty", 0, 2);
        Unit(a, "Přehled jednotek.Byty", 0, 5);
    });
    ASSERT_NE(f, nullptr);
    f->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    for (int row = 0; row < 3; ++row)
        EnterCell(f->BytySheet, row, 11, "1150000");
    TVXDataObject& a = review->ReviewData;
    // Of two types with one id the later counts; a rate of -100 and a type matching none count as 0.
    EXPECT_NEAR(At(a, "Přehled jednotek.Byty", 0)->GetDouble("OCBDPH"), 1000000, 1e-6);
    EXPECT_DOUBLE_EQ(At(a, "Přehled jednotek.Byty", 1)->GetDouble("OCBDPH"), 1150000);
    EXPECT_DOUBLE_EQ(At(a, "Přehled jednotek.Byty", 2)->GetDouble("OCBDPH"), 1150000);
    EXPECT_DOUBLE_EQ(a.GetDouble("Summa OCB"), 3450000);
    EXPECT_TRUE(f->BytySheet->GetLine(0)->Cells[12]->Text.contains(QStringLiteral("000")));
    // The shown number has its thousands separated by ordinary or no-break spaces, so these go
    // before the search. QString::remove changes the string it is called on, so nothing should
    // read this cell's text afterwards.
    EXPECT_NE(f->BytySheet->GetLine(0)->Cells[12]->Text.remove(QChar(0xA0)).remove(' ').indexOf("1000000"),
              -1);
}

TEST_F(RecapitulationFrame, UnitSumsBoundTheBuildingsPriceOnceAUnitIsPriced) {
    // The units add up to 4,200,000, which is 150,000 less than the building's stored price, so
    // opening the section must already lower it.
    const auto priced = [](TVXDataObject& a) {
        Unit(a, "Přehled jednotek.Byty", 2500000);
        Unit(a, "Přehled jednotek.Garaze", 1700000);
        a.SetDouble("Obvykla cena SS", 4350000);
    };
    TFBUZRekapitulace* f = OpenRecap(6, 0, priced);
    ASSERT_NE(f, nullptr);
    TVXDataObject* a = &review->ReviewData;
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4200000);
    EXPECT_DOUBLE_EQ(a->GetDouble("Summa OCS"), 4200000);
    f->VXPageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    // One crown over the sum is enough to be refused: the message appears and the record keeps the
    // bound.
    TypeInto(f->VXDoubleEdit20, "4200001");
    EXPECT_EQ(LastMessage(), kLimitMessage);
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4200000);
    TypeInto(f->VXDoubleEdit20, "4100000");
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4100000);
    // A typed unit price moves the sum and the bound.
    f->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    EnterCell(f->BytySheet, 0, 9, "2000000");
    // 2,000,000 + 1,700,000 = 3,700,000. The building's 4,100,000 was allowed a moment ago and now
    // exceeds the sum, so it is lowered without anyone typing into it.
    EXPECT_DOUBLE_EQ(a->GetDouble("Summa OCS"), 3700000);
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 3700000);
    EXPECT_DOUBLE_EQ(f->Bound20(), 3700000);

    // No unit priced yet: the valuer's price stays and may be changed.
    shown.clear();
    f = OpenRecap(6, 0, [](TVXDataObject& x) {
        Unit(x, "Přehled jednotek.Byty", 0);
        x.SetDouble("Obvykla cena SS", 4350000);
    });
    ASSERT_NE(f, nullptr);
    a = &review->ReviewData;
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4350000);
    f->VXPageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    // A sum of 0 means nothing to compare with, not a limit of 0; otherwise every price would be
    // refused until the first unit is priced.
    TypeInto(f->VXDoubleEdit20, "5000000");
    EXPECT_TRUE(shown.empty()) << LastMessage();
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 5000000);

    // Under reconstruction the current state's section does not limit; the future state's limits
    // its own price by the future units.
    f = OpenRecap(
        6, 2,
        [&](TVXDataObject& x) {
            // The same 4,350,000 over 4,200,000 as before, so the different outcome comes from the
            // state and the section.
            priced(x);
            x.SetDouble("Obvykla cena BS", 9000000);
            Unit(x, "Přehled jednotek BS.Byty", 3000000);
            Unit(x, "Přehled jednotek BS.Nebyty", 3500000);
        },
        "Rekapitulace - \n\rstávající stav");
    ASSERT_NE(f, nullptr);
    a = &review->ReviewData;
    EXPECT_FALSE(f->LimitsToUnitSum());
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4350000);
    EXPECT_EQ(f->BytySheet->Reference, QString::fromUtf8("Přehled jednotek.Byty"));
    // Switches the section within the same appraisal, so the record carries over what the first
    // section left in it.
    f = ShowRecap("Rekapitulace - \n\rbudoucí stav");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsFutureState());
    EXPECT_EQ(f->BytySheet->Reference, QString::fromUtf8("Přehled jednotek BS.Byty"));
    EXPECT_EQ(f->BytySheet->BoundList(), a->GetList("Přehled jednotek BS.Byty"_vx.c_str()));
    EXPECT_EQ(f->VXDoubleEdit20->Reference, QString::fromUtf8("Obvykla cena BS"));
    // The future overview's units keep their price in their own OCS, and its total goes to "Summa
    // OCB": 3,000,000 + 3,500,000.
    EXPECT_DOUBLE_EQ(a->GetDouble("Summa OCB"), 6500000);
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena BS"), 6500000);
    // The current price, untouched by its own section, comes down to its units' sum of 4,200,000
    // once the future section is shown.
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena SS"), 4200000);
    f->VXPageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    shown.clear();
    TypeInto(f->VXDoubleEdit20, "6500001");
    EXPECT_EQ(LastMessage(), kLimitMessage);
    EXPECT_DOUBLE_EQ(a->GetDouble("Obvykla cena BS"), 6500000);
}

TEST_F(RecapitulationFrame, DeterminedValueStaysWithinTheFoundValue) {
    // The found value is the limit here; NaN stands for one that was never determined.
    for (const double sum : {2000000.0, NaN_Double()}) {
        TFBUZRekapitulace* f = OpenRecap(99, 0, [sum](TVXDataObject& a) {
            a.SetDouble("Summa OCS", sum);
            a.SetDouble("Obvykla cena SS", 1000000);
        });
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->VXDoubleEdit51->isVisibleTo(f));
        shown.clear();
        TypeInto(f->VXDoubleEdit51, "2000001");
        // The last field of the view: the valuer leaves it for the comment.
        f->VXRichText2->SetFocus();
        QApplication::processEvents();
        const double first = review->ReviewData.GetDouble("Obvykla cena SS");
        // The check leaves room for one crown: with 2,000,000 found, 2,000,001 is accepted and
        // 2,000,001.01 is refused. The comma is the decimal separator the edit expects.
        TypeInto(f->VXDoubleEdit51, "2000001,01");
        f->VXRichText2->SetFocus();
        QApplication::processEvents();
        if (std::isnan(sum)) {
            // Nothing was found: every value is refused.
            EXPECT_DOUBLE_EQ(first, 1000000);
        } else {
            EXPECT_DOUBLE_EQ(first, 2000001);
        }
        EXPECT_EQ(LastMessage(),
                  "Upozornění: Stanovená obvyklá cena nesmí být větší než zjištěná cena obvyklá.");
        // The second entry is refused in both runs, so the record must still hold whatever the
        // first one left: 2,000,001 or the original 1,000,000.
        EXPECT_DOUBLE_EQ(review->ReviewData.GetDouble("Obvykla cena SS"), first);
    }
}

TEST_F(RecapitulationFrame, TextsCarryTheirContexts) {
    TFBUZRekapitulace* f = OpenRecap(0, 0);
    ASSERT_NE(f, nullptr);
    const std::pair<TVXRichText*, uint16_t> texts[] = {
        {f->VXRichText1, 407}, {f->VXRichText2, 154}, {f->VXRichText3, 407}, {f->VXRichText4, 407}};
    // The height limits hold for empty texts too, so an editor never shrinks below 60 pixels.
    for (auto [text, context] : texts) {
        EXPECT_EQ(text->GetContext(), context) << text->objectName().toStdString();
        EXPECT_TRUE(text->OnSpellCheckWord() != nullptr);
        EXPECT_GE(text->height(), 60);
        EXPECT_LE(text->height(), 300);
    }
    EXPECT_EQ(f->VXRichText2->Reference, QString::fromUtf8("Zduvodneni ceny"));
    // A long text grows the editor up to its limit.
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("Řádek %1\n").arg(i);
    // The text goes straight into the inner editor, and the events must run before the height is
    // read. Sixty lines need far more than 300 pixels, so the result is exactly the limit.
    f->VXRichText2->Internal()->setPlainText(many);
    QApplication::processEvents();
    EXPECT_EQ(f->VXRichText2->height(), 300);
}

} // namespace
