// The units overview of an apartment building in the report window of a savings-bank appraisal,
// and the two dialogs that price a unit type from offered properties.

#include "BankFrameTestKit.h"

#include "BUZPrehledJednotek.h"
#include "BUZPrehledJednotekTypy.h"
#include "BankEditions.h"
#include "BankReportSections.h"
#include "BankSectionFrames.h"
#include "Grab.h"
#include "PorovTrhFrame2.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXSelection.h"
#include "VXSheet.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace {

// Tests the overview of an apartment building's units for the current and the future state, then
// the dialogs that price a type of garage or non-residential unit. OpenOverview loads one
// appraisal per test and afterwards just switches sections, so both states work on the same
// record. Tests enter values through the sheets, menus, coefficients and file dialog, and check
// the stored rows as well as the cell texts, because a change has to reach both. TypePriceDialogs
// reuses this setup to hand a type record to a dialog and follow each offer's adjusted price into
// the mean.
class UnitsOverviewFrame : public BankWindowTest {
protected:
    // An apartment building under reconstruction: both states are listed.
    TFBUZPrehledJednotek* OpenOverview(const char* section,
                                       const std::function<void(TVXDataObject&)>& fill = {}) {
        // The first call in a test loads the appraisal; a later call finds the window and ignores
        // its fill. The fill receives the current state's overview, so rows for the future state
        // have to be added after opening.
        if (!window) {
            if (!Open(GetMethodologyMarvelna(), [&](TVXReview& r) {
                    r.ReviewData.SetWord("Typ nemovitosti", 6);
                    r.ReviewData.SetDword("Typ stavby", 2);
                    if (fill) fill(*Current(r));
                }))
                return nullptr;
            (void)ApplyPropertyTypeRule(review.get(), false);
        }
        auto* f = Show<TFBUZPrehledJednotek>(section);
        if (f) QApplication::setActiveWindow(f->window());
        return f;
    }
    // The two states are separate sub-records with the same list names, so the helpers below work
    // on either one.
    static TVXDataObject* Current(TVXReview& r) {
        return r.ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
    }
    static TVXDataObject* Future(TVXReview& r) {
        return r.ReviewData.GetDataObject("Přehled jednotek BS"_vx.c_str());
    }
    // The index must lie within the list. The rows belong to the list, so a pointer should not be
    // kept after its row is deleted.
    static TVXDataObject* Row(TVXDataObject* overview, const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(overview->GetList(list)->GetItem(i));
    }
    // The list takes the new record, and the caller gets it back from the last position to fill it
    // in.
    static TVXDataObject* AddRow(TVXDataObject& overview, const char* list, TVXDataClass* dc) {
        TVXList* l = overview.GetList(list);
        l->Insert(new TVXDataClassObject(dc));
        return Row(&overview, list, static_cast<uint16_t>(l->Count() - 1));
    }
    // Drops the thousands separators, whether plain, no-break or narrow no-break spaces, and keeps
    // the decimal comma: "157 500,00" becomes "157500,00".
    static std::string Digits(QString text) {
        text.remove(QChar(0xA0)).remove(QChar(0x202F)).remove(' ');
        return text.toStdString();
    }
    // Reads what the sheet shows, not the record, so a test can tell a missed repaint from a wrong
    // calculation.
    static QString CellText(TVXSheet* sheet, int row, int col) {
        return sheet->GetLine(row)->Cells[static_cast<size_t>(col)]->Text;
    }
    // Chooses the value in the cell's choice, as a click in its menu does.
    static TVXSelection* Choose(TVXSheet* sheet, int row, int col, uint32_t value) {
        // The order matters: the window must be active for the sheet to take focus, and focusing
        // the cell brings up its choice as the focus widget. A cell without a choice gives null.
        // The choice is returned so that the caller can also read the table it offered.
        QApplication::setActiveWindow(sheet->window());
        sheet->setFocus();
        sheet->FocusOnColRow(col, row);
        QApplication::processEvents();
        auto* choice = dynamic_cast<TVXSelection*>(QApplication::focusWidget());
        if (!choice) return nullptr;
        // Refreshes the offered table before the value is set, so that types or garages added
        // since are in it.
        choice->UpdateParams();
        choice->SetData(&value, soNormalSet);
        QApplication::processEvents();
        return choice;
    }
    // Whether the picture could be saved does not matter to the result; an image that is too small
    // or of a single colour does.
    static bool GrabTo(QWidget* w, const char* name) {
        const QImage image = w->grab().toImage();
        image.save(testutils::GrabPath(QString::fromLatin1(name) + ".png"));
        return image.width() >= 50 && image.height() >= 50 && testutils::NotOneColour(image);
    }
};

TEST_F(UnitsOverviewFrame, FutureStateTakesTheCurrentStateOnceOrTwiceAlike) {
    TFBUZPrehledJednotek* f = OpenOverview("Přehled jednotek - \n\rstávající stav", [](TVXDataObject& o) {
        // The stored 52.8 is 50 + 4 × 0.7, with the default cellar weight. With 0.5 it would be
        // 52.0, so the two numbers tell a kept area from a recomputed one.
        o.SetDouble("Koef byt sklep", 0.5);
        TVXDataObject* flat = AddRow(o, "Byty", DC_PREHLED_JEDNOTEK_ITEM());
        flat->SetString("Cislo", "1");
        flat->SetDouble("Plocha", 50);
        flat->SetDouble("Plocha sklep", 4);
        // Stored before the coefficient changed: a loaded coefficient recomputes nothing.
        flat->SetDouble("Upravena plocha", 52.8);
        AddRow(o, "Typy bytu", DC_PREHLED_JEDNOTEK_TYP())->SetWord("Id", 1);
        AddRow(o, "Garaze", DC_PREHLED_JEDNOTEK_ITEM())->SetDword("Idx garaz", 1);
        // The last garage index given out. It has to be copied together with the garages, or the
        // future state could give out index 1 again.
        o.SetDword("Base index", 1);
    });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DataObject, Current(*review));
    EXPECT_TRUE(f->VXPanel8->isVisibleTo(f));
    // Copying from the current state is offered in the future state's section only.
    EXPECT_FALSE(f->VXButton1->isVisibleTo(f));
    EXPECT_TRUE(f->VXButton2->isVisibleTo(f));
    EXPECT_DOUBLE_EQ(Row(Current(*review), "Byty", 0)->GetDouble("Upravena plocha"), 52.8);
    EXPECT_FALSE(f->VXDoubleEdit1->isEnabled());
    EXPECT_FALSE(f->VXDoubleEdit4->isEnabled());
    // A page must be current to be drawn, so each one is selected and its events are run before
    // the picture is taken.
    for (int page = 0; page < 3; ++page) {
        f->VXPageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(GrabTo(f, ("prehled_jednotek_" + std::to_string(page + 1)).c_str()));
    }

    TFBUZPrehledJednotek* bs = OpenOverview("Přehled jednotek - \n\rbudoucí stav");
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->DataObject, Future(*review));
    ASSERT_TRUE(bs->VXButton1->isVisibleTo(bs));
    // A row that the current state does not have: the copy must replace the future lists, not add
    // to them, so this space has to disappear.
    AddRow(*Future(*review), "Nebyty", DC_PREHLED_JEDNOTEK_ITEM());
    // The second press shows that repeating the copy does not double the rows.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(bs->VXButton1, Qt::LeftButton);
        QApplication::processEvents();
        // Fetched again after each press, so the checks do not rely on the copy keeping the same
        // objects.
        TVXDataObject* future = Future(*review);
        EXPECT_DOUBLE_EQ(future->GetDouble("Koef byt sklep"), 0.5);
        EXPECT_EQ(future->GetList("Nebyty")->Count(), 0u);
        ASSERT_EQ(future->GetList("Byty")->Count(), 1u);
        EXPECT_EQ(future->GetList("Garaze")->Count(), 1u);
        EXPECT_EQ(future->GetDword("Base index"), 1u);
        // Recomputed from the copied coefficients; the current state keeps its stored area.
        EXPECT_DOUBLE_EQ(Row(future, "Byty", 0)->GetDouble("Upravena plocha"), 52.0);
        // The cell and the coefficient's edit must show the copied values without the section
        // being opened again.
        EXPECT_EQ(Digits(CellText(bs->BytySheet, 0, 11)), "52,00");
        EXPECT_EQ(Digits(bs->VXDoubleEdit2->text()), "0,50");
    }
    // The future rows are recomputed as copies; a shared row would have turned this area into 52.0
    // as well.
    EXPECT_DOUBLE_EQ(Row(Current(*review), "Byty", 0)->GetDouble("Upravena plocha"), 52.8);
    EXPECT_TRUE(GrabTo(bs, "prehled_jednotek_bs"));
}

TEST_F(UnitsOverviewFrame, AdjustedAreaFollowsTheCellsAndTheCoefficients) {
    TFBUZPrehledJednotek* f = OpenOverview("Přehled jednotek - \n\rstávající stav", [](TVXDataObject& o) {
        // The first flat is filled in by typing. The second flat and the space get a cellar of 10
        // but no adjusted area, so any recalculation of them is easy to see.
        AddRow(o, "Byty", DC_PREHLED_JEDNOTEK_ITEM());
        AddRow(o, "Byty", DC_PREHLED_JEDNOTEK_ITEM())->SetDouble("Plocha sklep", 10);
        AddRow(o, "Nebyty", DC_PREHLED_JEDNOTEK_ITEM())->SetDouble("Plocha sklep", 10);
    });
    ASSERT_NE(f, nullptr);
    TVXDataObject* o = Current(*review);
    EnterCell(f->BytySheet, 0, 7, "45,55");
    EnterCell(f->BytySheet, 0, 8, "3,3");
    EnterCell(f->BytySheet, 0, 9, "7,1");
    // Default weights are 0.7 for the cellar and 0.3 for the balcony: 45.55 + 3.3 × 0.7 + 7.1 ×
    // 0.3 = 45.55 + 2.31 + 2.13 = 49.99.
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 0)->GetDouble("Upravena plocha"), 49.99);
    EXPECT_EQ(Digits(CellText(f->BytySheet, 0, 11)), "49,99");
    // The front garden does not count.
    EnterCell(f->BytySheet, 0, 10, "20");
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 0)->GetDouble("Upravena plocha"), 49.99);

    // "Plochy sklepů:" recomputes every flat and repaints its cell; the spaces keep theirs.
    TypeInto(f->VXDoubleEdit2, "0,5");
    // The cellar term falls from 2.31 to 3.3 × 0.5 = 1.65, and the balcony term stays at 2.13.
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 0)->GetDouble("Upravena plocha"), 45.55 + 1.65 + 2.13);
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 1)->GetDouble("Upravena plocha"), 5.0);
    EXPECT_EQ(Digits(CellText(f->BytySheet, 1, 11)), "5,00");
    // Still 0 although its cellar is 10: the flats' coefficient does not touch it, and loading did
    // not compute it.
    EXPECT_DOUBLE_EQ(Row(o, "Nebyty", 0)->GetDouble("Upravena plocha"), 0.0);

    // A balcony coefficient not given: the balcony term is 0 at the next change.
    double cleared = std::nan("");
    // Passes NaN, the record's mark for a value not given, as if the field had been emptied.
    // Clearing it does not store a 0.
    ASSERT_TRUE(f->VXDoubleEdit3->SetData(&cleared, soNormalSet));
    EXPECT_TRUE(std::isnan(o->GetDouble("Koef byt balkon")));
    EnterCell(f->BytySheet, 0, 9, "8");
    // A NaN coefficient must not spread into the area: the balcony of 8 simply drops out and 45.55
    // + 1.65 = 47.20 remains.
    EXPECT_NEAR(Row(o, "Byty", 0)->GetDouble("Upravena plocha"), 45.55 + 1.65, 1e-9);

    // Spaces by their own coefficients, whatever cell changed.
    f->VXPageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    // Typing a text into the first column is enough to have the row computed: 10 × 0.7 = 7.0.
    EnterCell(f->NebytySheet, 0, 0, "Dvorni");
    EXPECT_DOUBLE_EQ(Row(o, "Nebyty", 0)->GetDouble("Upravena plocha"), 7.0);
    EXPECT_EQ(Digits(CellText(f->NebytySheet, 0, 9)), "7,00");
    TypeInto(f->VXDoubleEdit5, "0,1");
    EXPECT_DOUBLE_EQ(Row(o, "Nebyty", 0)->GetDouble("Upravena plocha"), 1.0);
}

TEST_F(UnitsOverviewFrame, TypesAndGaragesKeepTheirIdsAndTheUnitsFollowThem) {
    TFBUZPrehledJednotek* f = OpenOverview("Přehled jednotek - \n\rstávající stav", [](TVXDataObject& o) {
        // The ids have a gap on purpose. The next one must be the highest plus one, 8; counting
        // the rows would give 4.
        for (uint16_t id : {1, 2, 7}) {
            TVXDataObject* t = AddRow(o, "Typy bytu", DC_PREHLED_JEDNOTEK_TYP());
            t->SetWord("Id", id);
            t->SetString("Nazev", id == 7 ? "Mezonet"_vx : "Standard"_vx);
            t->SetDouble("Koeficient", id == 7 ? 1.2 : 1.0);
        }
        // One flat has no type yet and the other uses type 7, so the tests can both assign a type
        // and follow a change to one in use.
        AddRow(o, "Byty", DC_PREHLED_JEDNOTEK_ITEM());
        AddRow(o, "Byty", DC_PREHLED_JEDNOTEK_ITEM())->SetWord("Typ prostoru", 7);
        AddRow(o, "Typy nebytu", DC_PREHLED_JEDNOTEK_TYP_N())->SetWord("Id", 3);
        AddRow(o, "Nebyty", DC_PREHLED_JEDNOTEK_ITEM())->SetWord("Typ prostoru", 3);
    });
    ASSERT_NE(f, nullptr);
    TVXDataObject* o = Current(*review);

    // The id is given when the line is inserted, before anything is typed into it.
    ASSERT_NE(f->TypyBytuSheet->InsertLine(3), nullptr);
    EXPECT_EQ(Row(o, "Typy bytu", 3)->GetWord("Id"), 8);

    // The flat's type choice lists the types by name; the chosen one brings its coefficient.
    TVXSelection* choice = Choose(f->BytySheet, 0, 4, 7);
    ASSERT_NE(choice, nullptr);
    // Four types are listed after the insertion, so index 2 is the third type and index 4 holds
    // the end mark.
    ASSERT_NE(choice->ChoiceTable(), nullptr);
    EXPECT_EQ(VXToUtf8(choice->ChoiceTable()[2].caption), "Mezonet");
    EXPECT_EQ(choice->ChoiceTable()[4].value, SEL_END);
    // The flat stores the type's id, 7, and not its place in the choice, so reordering or deleting
    // other types leaves the link intact.
    EXPECT_EQ(Row(o, "Byty", 0)->GetWord("Typ prostoru"), 7);
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 0)->GetDouble("Koef typu"), 1.2);
    // A changed type coefficient goes onto its flats.
    EnterCell(f->TypyBytuSheet, 2, 3, "1,3");
    // This flat got its type when the data was loaded, not through the choice, so the new
    // coefficient has to reach the flats by their type id.
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 1)->GetDouble("Koef typu"), 1.3);
    // Deleting the type leaves its flats without one.
    f->TypyBytuSheet->DeleteLine(2);
    QApplication::processEvents();
    // An orphaned reference becomes NaN_Word, so a type added later cannot be taken for the
    // deleted one.
    EXPECT_EQ(Row(o, "Byty", 0)->GetWord("Typ prostoru"), NaN_Word);
    EXPECT_EQ(Row(o, "Byty", 1)->GetWord("Typ prostoru"), NaN_Word);
    EXPECT_NE(CellText(f->BytySheet, 1, 4), QString::fromUtf8("Mezonet"));

    // Floor and category from the menus of the clicked row.
    f->BytySheetButtonClick(1, 3);
    // The button click before this names the row and opens the menu; the pick then writes to that
    // row. Without the click the menu has no row to work on.
    Pick(f->VXPopupMenu1, "-2");
    f->VXPopupMenu1->hide();
    EXPECT_EQ(Row(o, "Byty", 1)->GetInt8("Podlazi"), -2);
    // The click is reported for column 6, while the chosen category appears in column 5.
    f->BytySheetButtonClick(1, 6);
    Pick(f->VXPopupMenu2, "III.");
    f->VXPopupMenu2->hide();
    EXPECT_EQ(Row(o, "Byty", 1)->GetString("Kategorie"), "III.");
    EXPECT_EQ(CellText(f->BytySheet, 1, 5), QStringLiteral("III."));
    EXPECT_EQ(f->VXPopupMenu1->actions().size(), 13);
    EXPECT_EQ(f->VXPopupMenu1->actions()[0]->statusTip(), QStringLiteral("-2"));

    // A type renamed through its menu shows in the units' type cells.
    f->VXPageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    f->TypNebytuSheetButtonClick(0, 1);
    Pick(f->VXPopupMenu3, "Kancelářský prostor");
    f->VXPopupMenu3->hide();
    EXPECT_EQ(VXToUtf8(Row(o, "Typy nebytu", 0)->GetString("Nazev")), "Kancelářský prostor");
    // The space refers to the type by id 3, so renaming changes its cell's text and not its
    // record.
    EXPECT_EQ(CellText(f->NebytySheet, 0, 4), QString::fromUtf8("Kancelářský prostor"));

    // Garages: the next index from the last one given out, also after a deletion.
    f->VXPageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    // Inserting through the sheet is what gives out the indexes; rows put straight into the list
    // would get none.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(f->GarazeSheet->InsertLine(i), nullptr);
    Row(o, "Garaze", 0)->SetString("Cislo", "G1");
    Row(o, "Garaze", 1)->SetString("Cislo", "G2");
    EXPECT_EQ(Row(o, "Garaze", 0)->GetDword("Idx garaz"), 1u);
    EXPECT_EQ(Row(o, "Garaze", 1)->GetDword("Idx garaz"), 2u);
    // The remaining garage keeps index 2. The next one gets 3, since reusing an index could attach
    // a flat to the wrong garage.
    f->GarazeSheet->DeleteLine(0);
    ASSERT_NE(f->GarazeSheet->InsertLine(1), nullptr);
    Row(o, "Garaze", 1)->SetString("Cislo", "G3");
    EXPECT_EQ(Row(o, "Garaze", 1)->GetDword("Idx garaz"), 3u);
    EXPECT_TRUE(GrabTo(f, "prehled_jednotek_garaze"));

    // The flat's garage choice: "žádná", then the garages by number.
    f->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    choice = Choose(f->BytySheet, 0, 12, 3);
    ASSERT_NE(choice, nullptr);
    const SelItem* garages = choice->ChoiceTable();
    ASSERT_NE(garages, nullptr);
    // Value 0 means no garage, which is why the indexes given out start at 1. After the deletion
    // the table holds that entry, G2 with index 2, G3 with index 3 and the end mark.
    EXPECT_EQ(garages[0].value, 0);
    EXPECT_EQ(VXToUtf8(garages[0].caption), "žádná");
    EXPECT_EQ(garages[1].value, 2);
    EXPECT_EQ(VXToUtf8(garages[2].caption), "G3");
    EXPECT_EQ(garages[3].value, SEL_END);
    // The flat stores the garage's index, and the choice turns it back into the garage's number
    // for display.
    EXPECT_EQ(Row(o, "Byty", 0)->GetDword("Ref garaz"), 3u);
    EXPECT_EQ(choice->text(), QStringLiteral("G3"));
}

TEST_F(UnitsOverviewFrame, FileChosenInTheDialogFillsTheSheetsAndABadOneAddsNothing) {
    TFBUZPrehledJednotek* f = OpenOverview("Přehled jednotek - \n\rstávající stav");
    ASSERT_NE(f, nullptr);
    const std::string dir = testutils::MakeTempDir("units");
    const std::string header = "Přehled;;\r\n;;\r\n;;\r\n";
    // The fourth field decides the list: B makes a flat and G a garage. The row with the
    // lower-case b is not taken, so one pass adds one flat and one garage.
    testutils::WriteBytes(dir + "/dobry.csv", header + "x;2;Blok A;B;7;;;52,4;3;1,5;2,25;;;;8;\r\n"
                                                       "x;1;Blok A;b;8;;;52,4;;;;;;;;\r\n"
                                                       "x;-1;Blok A;G;G1;;;18;;;;;;;;\r\n");
    // The first unit is correct and the second has a decimal point where a comma is required. The
    // correct row must not be loaded either.
    testutils::WriteBytes(dir + "/chybny.csv",
                          header + "x;2;Blok A;B;7;;;52,4;;;;;;;;\r\nx;2;Blok A;B;8;;;52.4;;;;;;;;\r\n");
    auto choose = [&](const std::string& file) {
        // Queued before the click because the click does not return while the dialog is open; the
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, f, [f, file] {
            EXPECT_EQ(f->OpenDialog1->windowTitle(), QString::fromUtf8("Načíst přehled jednotek"));
            EXPECT_TRUE(f->OpenDialog1->nameFilters().join(";").contains(QStringLiteral("(*.csv")));
            // The object name of the file name field in Qt's own dialog; a native system dialog
            // would not have such a child.
            auto* name = f->OpenDialog1->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(file));
            // accept is protected in QFileDialog but public in QDialog, so it is called through
            // the base class.
            static_cast<QDialog*>(f->OpenDialog1)->accept();
        });
        QTest::mouseClick(f->VXButton2, Qt::LeftButton);
        QApplication::processEvents();
    };
    TVXDataObject* o = Current(*review);
    // Loading adds to the rows already there: two passes give two flats and two garages.
    for (int i = 0; i < 2; ++i)
        choose(dir + "/dobry.csv");
    ASSERT_EQ(o->GetList("Byty")->Count(), 2u);
    EXPECT_EQ(o->GetList("Garaze")->Count(), 2u);
    // 52.4 + (3 + 1.5) × 0.3 + 2.25 × 0.7 = 55.325, rounded to 55.33. Loaded rows are computed
    // just like typed ones.
    EXPECT_DOUBLE_EQ(Row(o, "Byty", 1)->GetDouble("Upravena plocha"), 55.33);
    // Garages from the file take part in the same numbering as those inserted by hand, so the
    // second pass continues with 2.
    EXPECT_EQ(Row(o, "Garaze", 1)->GetDword("Idx garaz"), 2u);
    // The sheets show the new rows at once.
    EXPECT_EQ(f->BytySheet->GetLineCnt(), 3);
    EXPECT_EQ(CellText(f->BytySheet, 1, 1), QStringLiteral("7"));
    EXPECT_EQ(Digits(CellText(f->BytySheet, 1, 11)), "55,33");
    EXPECT_TRUE(shown.empty());

    choose(dir + "/chybny.csv");
    EXPECT_EQ(o->GetList("Byty")->Count(), 2u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Chyba: Tabulky nebyly načteny, soubor obsahuje chybné řádky:\nřádek 5, pole 8: „52.4“");
    // This file was never written. The call goes past the dialog, returns false and reports the
    // failure; just the start of the message is compared, as the rest describes the particular
    // file error.
    EXPECT_TRUE(f->LoadUnitsFile(QString::fromStdString(dir + "/neni.csv")) == false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("Chyba: Soubor nelze načíst: ", 0), 0u) << shown[1];
}

class TypePriceDialogs : public UnitsOverviewFrame {
protected:
    // A dialog over a type row of the appraisal, as the comparison frame opens it.
    template <class D> D* OpenDialog(TVXDataObject* type, int comparables) {
        // The empty offers have to be in the list before the dialog is built, so that its sheet
        // starts with lines to type into.
        for (int i = 0; i < comparables; ++i)
            type->GetList("Jednotky")->Insert(new TVXDataClassObject(DC_PORBUZ_SROV_ITEM()));
        // Leaves the type record for the next form to pick up while it is being constructed, so
        // this call must come directly before the new.
        SetNextFormData(type, nullptr);
        auto* d = new D(window);
        // The dialog deletes itself when closed, so the returned pointer must not be used after
        // that.
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        return d;
    }
    // Non-residential types have a record class of their own; the other lists share one.
    TVXDataObject* NewType(const char* list) {
        return AddRow(*Current(*review), list,
                      std::string(list) == "Typy nebytu" ? DC_PREHLED_JEDNOTEK_TYP_N()
                                                         : DC_PREHLED_JEDNOTEK_TYP());
    }
};

TEST_F(TypePriceDialogs, GarageTypeTakesTheMeanAdjustedPriceOfItsOffers) {
    ASSERT_NE(OpenOverview("Přehled jednotek - \n\rstávající stav"), nullptr);
    // The comparison frame of an apartment building opens these.
    EXPECT_EQ(PorovTrhTypeDialogs().EditGarageType, &EditGarageTypePrice);
    // Checks that the comparison frame's hooks lead to these functions, since the dialogs below
    // are created directly.
    EXPECT_EQ(PorovTrhTypeDialogs().EditNonResidentialType, &EditNonResidentialTypePrice);
    TVXDataObject* type = NewType("Typy garazi");
    auto* d = OpenDialog<TFBUZPrehledJednotekTypyGarazi>(type, 3);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Stanovení ceny garáží"));
    EXPECT_EQ(d->JednotkySheet->Columns.GetItem(11)->Caption, QStringLiteral("UC"));
    EnterCell(d->JednotkySheet, 0, 0, "Brno");
    // With no offer priced the type's price is 0, while the offer's own price stays NaN. That
    // difference is what keeps an empty offer out of the mean.
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 0.0);
    EXPECT_TRUE(std::isnan(Row(type, "Jednotky", 0)->GetDouble("UJC")));
    EnterCell(d->JednotkySheet, 0, 2, "150000");
    EnterCell(d->JednotkySheet, 0, 3, "1,1");
    EnterCell(d->JednotkySheet, 0, 5, "0,95");
    TVXDataObject* offer = Row(type, "Jednotky", 0);
    // The coefficients add up as deviations from 1: 1 + 0.1 - 0.05 = 1.05. Multiplying them would
    // give 1.045. The adjusted price is then 150,000 × 1.05 = 157,500.
    EXPECT_DOUBLE_EQ(offer->GetDouble("KC"), 1.05);
    EXPECT_DOUBLE_EQ(offer->GetDouble("UJC"), 157500.0);
    EXPECT_DOUBLE_EQ(offer->GetDouble("JC"), 150000.0);
    EXPECT_EQ(Digits(CellText(d->JednotkySheet, 0, 11)), "157500,00");
    // The offers without a price do not lower the mean.
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 157500.0);
    EnterCell(d->JednotkySheet, 1, 2, "140000");
    // The second offer has no coefficients and counts unadjusted: (157,500 + 140,000) / 2 =
    // 148,750. The third is still without a price and is not counted.
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 148750.0);
    EXPECT_EQ(Digits(d->VXDoubleEdit1->text()), "148750,00");
    EXPECT_TRUE(GrabTo(d, "stanoveni_ceny_garazi"));
    // Becomes null when the dialog is destroyed, so it can be asked after the click where the
    // plain pointer could not.
    QPointer<QWidget> alive(d);
    QTest::mouseClick(d->VXButton1, Qt::LeftButton);
    QApplication::processEvents();
    // processEvents may leave a deferred deletion pending, so it is delivered here explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(TypePriceDialogs, NonResidentialTypeIsPricedPerSquareMetreAndADeletedOfferLeavesTheMean) {
    ASSERT_NE(OpenOverview("Přehled jednotek - \n\rstávající stav"), nullptr);
    TVXDataObject* type = NewType("Typy nebytu");
    auto* d = OpenDialog<TFBUZPrehledJednotekTypyNebytu>(type, 3);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Stanovení ceny nebytových jednotek"));
    EnterCell(d->JednotkySheet, 0, 2, "48");
    EnterCell(d->JednotkySheet, 0, 3, "600000");
    TVXDataObject* offer = Row(type, "Jednotky", 0);
    // The price is divided by the area first: 600,000 / 48 = 12,500 per square metre.
    EXPECT_DOUBLE_EQ(offer->GetDouble("JC"), 12500.0);
    EnterCell(d->JednotkySheet, 0, 10, "1,2");
    EXPECT_DOUBLE_EQ(offer->GetDouble("KC"), 1.2);
    // The coefficient applies to the price per square metre and not to the whole price: 12,500 ×
    // 1.2 = 15,000.
    EXPECT_DOUBLE_EQ(offer->GetDouble("UJC"), 15000.0);
    EXPECT_EQ(Digits(CellText(d->JednotkySheet, 0, 4)), "12500,00");
    EXPECT_EQ(Digits(CellText(d->JednotkySheet, 0, 13)), "15000,00");
    EnterCell(d->JednotkySheet, 1, 2, "10");
    EnterCell(d->JednotkySheet, 1, 3, "130000");
    // The third offer was never priced.
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 14000.0);
    EXPECT_TRUE(GrabTo(d, "stanoveni_ceny_nebytu"));
    // 15,000 and 13,000 gave a mean of 14,000. Deleting the first offer must trigger the
    // recalculation by itself, leaving 130,000 / 10 = 13,000.
    d->JednotkySheet->DeleteLine(0);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 13000.0);
    EXPECT_EQ(Digits(d->VXDoubleEdit1->text()), "13000,00");
    d->close();
}

} // namespace
