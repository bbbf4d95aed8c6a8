// The growth frames of the decrees 178/1994 to 325/2002 in the object window of a growths object of
// a decree appraisal: texts and panels by decree, the cells of stored rows, the kind rules typed into
// the real grids, the plot choice, the forest sheet and the jump buttons.

#include "DecreeMethodologies.h"
#include "ForestTables.h"
#include "GridEntry.h"
#include "LandTables.h"
#include "Porosty.h"
#include "Porosty1Frame.h"
#include "Porosty2Frame.h"
#include "PozemkyFramesFixture.h"
#include "TextEditorFrame.h"
#include "VXDataClassObject.h"
#include "VXDynamicPanel.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Decodes a literal as UTF-8, so the expected Czech texts compare equal to widget texts whatever
// the system locale is.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// review_ comes from the base class and holds one appraisal at a time. Each MakeGrowths replaces
// it, so the tests do not use a frame or an object of an earlier call once the next one has run.
class PorostyFrames : public ObjectFrameTest {
protected:
    // Google Test runs this once for the suite, not before each test, so the registrations made
    // here are shared by its tests.
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemky();
        RegisterPorosty();
        InstallLandFrames();
    }

    // A growths object in the growths section of an appraisal of the decree, beside `land` land objects.
    TVXObject* MakeGrowths(int code, int land = 0) {
        // The assignment destroys the appraisal of the preceding call. It has to come before any
        // AddObject, which stores a raw pointer to the current appraisal in each object.
        review_ = std::make_unique<TVXReview>(GetDecreeMethodology(static_cast<uint8_t>(code)));
        // With land = 2 this gives UID 100 named Zahrada and UID 101 named Sad za domem, the two
        // entries the plot choice test expects.
        for (int i = 0; i < land; ++i)
            AddObject("SG_POZEMKY", 100 + i, i == 0 ? "Zahrada" : "Sad za domem");
        return AddObject("SG_POROSTY", 50, "Porosty");
    }
    // Needs review_ to be set, because the section is looked up in its methodology. Section, UID
    // and name are filled in before the insertion, so whoever walks the object list finds a
    // complete object.
    TVXObject* AddObject(const char* section, uint32_t uid, const char* name) {
        auto* o = new TVXObject;
        o->Review = review_.get();
        o->SetSection(review_->Methodology->FindSection(section));
        o->Data.SetDword("UID", uid);
        o->Data.SetString("Name", Utf8ToVX(name));
        review_->GetObjects()->Insert(o);
        return o;
    }
    // The class of the row is asked from the input by the list's name, so one helper serves lists
    // with different fields. The tests fill the returned row before they open the frame, whose
    // grids then show it.
    static TVXDataObject* AddRow(TVXObject* object, const char* list) {
        TVXDataObject& in = Input(object);
        auto* row = new TVXDataClassObject(in.GetListClass(list));
        in.GetList(list)->Insert(row);
        return row;
    }
    // F may be a concrete member or the shared TFPorostyFrameBase, which lets one loop cover both
    // members. Callers check the result for null.
    template <class F> F* OpenFrame(TVXObject* object) { return ObjectFrameTest::Open<F>(object, 760); }
};

QStringList Row(TVXGrid* grid, int32_t row) {
    QStringList out;
    for (int32_t c = 0; c < grid->ColCount(); ++c)
        out << grid->Cell(c, row);
    return out;
}

// Collects the columns whose state is 0, the cells that take input. Labels and units have another
// state and drop out, so the result lists the value columns in ascending order.
std::vector<int> OpenColumns(TVXGrid* grid, int32_t row) {
    std::vector<int> out;
    for (int32_t c = 0; c < grid->ColCount(); ++c)
        if (State(grid, c, row) == 0) out.push_back(c);
    return out;
}

// Each decree opens its member with its tabs, texts and panels.
TEST_F(PorostyFrames, TextsAndPanelsFollowTheDecree) {
    // The two tab lists differ only in the order of Vinice and Chmelnice: page 4 is Chmelnice here
    // and Vinice in tabs2. The page numbers passed to ChangePage below depend on this order.
    const QStringList tabs1 = {U("Zatřídění"), U("Ovocné dřeviny"), U("Okrasné rostliny"),   U("Vinice"),
                               U("Chmelnice"), U("Lesní porosty"),  U("Malé lesní porosty"), U("Popis")};
    const QStringList tabs2 = {U("Zatřídění"), U("Ovocné dřeviny"), U("Okrasné rostliny"),   U("Chmelnice"),
                               U("Vinice"),    U("Lesní porosty"),  U("Malé lesní porosty"), U("Popis")};
    const char* const design7 = "Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty";
    const char* const design8 = "Ocenění lesních porostů dle § 33 se provádí na kartě:  Malé lesní porosty";
    const struct {
        int code;
        const char* label7;
        const char* label8;
        // Compared character by character: the leading blank and the doubled blanks in the texts
        // for decrees 3 and 4 count as part of the label.
        const char* label11;
        const char* label12;
    } members1[] = {
        {1, design7, design8, "Lesní porosty dle § 29 - § 32:", "Lesní porosty dle § 33:"},
        {3, design7, "Ocenění lesních porostů dle § 33 se provádí na kartě:  Lesní porosty",
         " Lesní porosty dle § 28 -  § 31:", " Lesní porosty dle § 32 :"},
        {4, "Ocenění lesních porostů dle § 28 až 31 se provádí na kartě:  Lesní porosty",
         "Ocenění lesních porostů dle § 32 se provádí na kartě:  Lesní porosty",
         " Lesní porosty dle § 28 -  § 31:", " Lesní porosty dle § 32 :"},
    };
    for (const auto& c : members1) {
        SCOPED_TRACE(c.code);
        auto* f = OpenFrame<TFPorosty1Frame>(MakeGrowths(c.code));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Tabs(f->VXPageControl1), tabs1);
        EXPECT_EQ(f->VXLabel7->text(), U(c.label7));
        EXPECT_EQ(f->VXLabel8->text(), U(c.label8));
        EXPECT_EQ(f->VXLabel11->text(), U(c.label11));
        EXPECT_EQ(f->VXLabel12->text(), U(c.label12));
        // Six buttons here against seven in the second member, which also has VXButton7 for the
        // extensive fruit planting in VXGrid7.
        EXPECT_EQ(f->ClassButtons.size(), 6u);
        Grab(QStringLiteral("porosty1_%1").arg(c.code).toLatin1().constData());
    }
    const struct {
        int code;
        bool surcharge; // VXGrid2 shown, VXGrid8 hidden
    } members2[] = {{5, false}, {6, true}, {7, true}};
    for (const auto& c : members2) {
        SCOPED_TRACE(c.code);
        TVXObject* growths = MakeGrowths(c.code);
        auto* f = OpenFrame<TFPorosty2Frame>(growths);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Tabs(f->VXPageControl1), tabs2);
        EXPECT_EQ(f->ClassButtons.size(), 7u);
        // The tabs not shown are hidden by the page control: what the decree hides is asked.
        EXPECT_EQ(f->VXPanelVinice2->isHidden(), !c.surcharge);
        // isHidden reads the widget's own flag and ignores its parents, so exactly one of the two
        // vineyard panels must report true even while another tab is in front.
        EXPECT_EQ(f->VXPanelVinice8->isHidden(), c.surcharge);
        EXPECT_EQ(f->VXGroupBox1->isHidden(), c.surcharge);
        EXPECT_EQ(f->VXGroupBox2->isHidden(), !c.surcharge);
        TVXGroupBox* shown = c.surcharge ? f->VXGroupBox2 : f->VXGroupBox1;
        EXPECT_EQ(shown->findChildren<TVXRadioButton*>().size(), c.surcharge ? 7 : 6);
        EXPECT_EQ(f->VXGrid2->Cell(10, 0), U("Přirážka:"));
        // The option stores its value, not its position: the rural planting is the last but one.
        TVXRadioButton* rural = shown->findChildren<TVXRadioButton*>()[5];
        rural->click();
        EXPECT_EQ(Input(growths).GetByte("Druh okr"), 3);
        Grab(QStringLiteral("porosty2_%1").arg(c.code).toLatin1().constData());
        f->VXPageControl1->ChangePage(2);
        Grab(QStringLiteral("porosty2_%1_okrasne").arg(c.code).toLatin1().constData());
        f->VXPageControl1->ChangePage(4);
        Grab(QStringLiteral("porosty2_%1_vinice").arg(c.code).toLatin1().constData());
    }
}

// Stored rows read back in their cells; an empty list shows the new row alone; labels are closed.
TEST_F(PorostyFrames, StoredRowsFillTheCells) {
    TVXObject* object = MakeGrowths(3);
    TVXDataObject* fruit = AddRow(object, "Ovocne");
    fruit->SetByte("Typ", 1);
    // Five significant digits give 1234.6, which is then written with two decimals as 1234,60.
    fruit->SetDouble("Mnozstvi", 1234.567);
    // 0xFFFF in a word and 0xFF in a byte stand for no entry: the cells for age and deduction are
    // expected blank, not as 65535 and 255.
    fruit->SetWord("Stari", 0xFFFF);
    fruit->SetByte("Srazka", 0xFF);
    fruit->SetDouble("Min cena", 1234.5);
    TVXDataObject* vine = AddRow(object, "Vinice");
    vine->SetByte("Typ", 1);
    // Six digits before the decimal point exceed the five that are shown, so the cell changes to
    // 1,2346E+05.
    vine->SetDouble("Mnozstvi", 123456.0);
    vine->SetWord("Stari", 300);
    vine->SetByte("Srazka", 10);
    TVXDataObject* forest = AddRow(object, "Lesni");
    // Such a kind leaves only its own cell without a caption; the rest of the row is still shown
    // and stays open for input.
    forest->SetByte("Typ", 250); // a species no table holds
    forest->SetString("Jmeno", Utf8ToVX("Smrk u cesty"));
    forest->SetDouble("Zakmeneni", 0.75);
    forest->SetByte("Zastoupeni", 40);
    TVXDataObject* small = AddRow(object, "Male lesni");
    small->SetString("Jmeno", Utf8ToVX("Remízek"));
    small->SetDouble("Podil", 1234.5);
    auto* f = OpenFrame<TFPorosty1Frame>(object);
    ASSERT_NE(f, nullptr);

    const TSelItems fruitKinds = OvocneDrevinyItemsOld();
    const SelItem* kind1 = FindSelItem(1, fruitKinds.Items());
    ASSERT_NE(kind1, nullptr);
    EXPECT_EQ(Row(f->VXGrid1, 0),
              QStringList({VXToQString(TVXString(kind1->caption)), "", U("Počet:"), "1234,60", "ks",
                           U("Stáří:"), "", U("Srážka:"), "", "%", U("Min. cena:"), "1235", U("Kč")}));
    // Row 1 is the new row that follows the stored one: its labels and units are there, its values
    // are blank.
    EXPECT_EQ(Row(f->VXGrid1, 1), QStringList({"", "", U("Počet:"), "", "ks", U("Stáří:"), "", U("Srážka:"),
                                               "", "%", U("Min. cena:"), "", U("Kč")}));
    EXPECT_EQ(f->VXGrid2->Cell(3, 0), "1,2346E+05");
    EXPECT_EQ(f->VXGrid2->Cell(6, 0), "300");
    EXPECT_EQ(f->VXGrid2->Cell(8, 0), "10");
    // Empty lists: the new row with its labels.
    EXPECT_EQ(f->VXGrid4->RowCount(), 1);
    EXPECT_EQ(Row(f->VXGrid4, 0),
              QStringList({"", "", U("Počet:"), "", "ks", U("Stáří:"), "", U("Srážka:"), "", "%"}));
    EXPECT_EQ(f->VXGrid3->RowCount(), 1);
    EXPECT_EQ(Row(f->VXGrid3, 0), QStringList({"", "", U("Výměra:"), "", "m2", U("Stáří porostu:"), "",
                                               U("Stáří konstrukce:"), "", U("Srážka:"), "", "%"}));
    // The area and the Bonita value were not set above and show the record's defaults, 0,00 and 0,
    // while the two unset ages show as blank.
    EXPECT_EQ(Row(f->VXGrid5, 0),
              QStringList({"", U("Smrk u cesty"), U("Výměra:"), "0,00", "m2", U("Stáří:"), "", U("Obmýtí:"),
                           "", U("Zastoupení:"), "40", "%", U("Bonita:"), "0", U("Zakmenění:"), "0,8"}));
    EXPECT_EQ(f->VXGrid6->Cell(1, 0), U("Remízek"));
    EXPECT_EQ(f->VXGrid6->Cell(10, 0), "1234,5");

    EXPECT_EQ(OpenColumns(f->VXGrid1, 0), std::vector<int>({0, 1, 3, 6, 8, 11}));
    EXPECT_EQ(OpenColumns(f->VXGrid2, 1), std::vector<int>({0, 1, 3, 6, 8}));
    EXPECT_EQ(OpenColumns(f->VXGrid3, 0), std::vector<int>({0, 1, 3, 6, 8, 10}));
    EXPECT_EQ(OpenColumns(f->VXGrid5, 0), std::vector<int>({0, 1, 3, 6, 8, 10, 13, 15}));
    EXPECT_EQ(OpenColumns(f->VXGrid6, 0), std::vector<int>({0, 1, 3, 6, 8, 10, 13, 15}));
    f->VXPageControl1->ChangePage(1);
    Grab("porosty1_ovocne");
    f->VXPageControl1->ChangePage(5);
    Grab("porosty1_lesni");

    // Member 2: both fruit grids and the vineyard grid with the surcharge open the same columns.
    auto* f2 = OpenFrame<TFPorosty2Frame>(MakeGrowths(6));
    ASSERT_NE(f2, nullptr);
    // Column 11 is the additional value of these three grids: the minimum price for fruit, the
    // surcharge in VXGrid2, whose label stands in column 10.
    for (TVXGrid* g : {f2->VXGrid1, f2->VXGrid7, f2->VXGrid2})
        EXPECT_EQ(OpenColumns(g, 0), std::vector<int>({0, 1, 3, 6, 8, 11})) << g->objectName().toStdString();
    for (TVXGrid* g : {f2->VXGrid8, f2->VXGrid3, f2->VXGrid4})
        EXPECT_EQ(OpenColumns(g, 0), std::vector<int>({0, 1, 3, 6, 8})) << g->objectName().toStdString();
    EXPECT_EQ(f2->VXGrid3->Cell(2, 0), U("Výměra:"));
}

// A chosen kind sets the row's labels and minimum price; a refill shows the member's labels again.
TEST_F(PorostyFrames, KindChangesSetLabelsAndMinimumPrice) {
    TVXObject* object = MakeGrowths(4);
    TVXDataObject* fruit = AddRow(object, "Ovocne");
    fruit->SetByte("Typ", 1);
    // A price of its own, to show that opening the frame leaves it alone and that a change of kind
    // replaces it.
    fruit->SetDouble("Min cena", 999.0);
    TVXDataObject* ornamental = AddRow(object, "Okrasne");
    ornamental->SetByte("Typ", 13);
    auto* f = OpenFrame<TFPorosty1Frame>(object);
    ASSERT_NE(f, nullptr);
    f->VXPageControl1->ChangePage(1);
    EXPECT_EQ(f->VXGrid1->Cell(11, 0), "999");
    Choose(f->VXGrid1, 0, 0, 55);
    EXPECT_EQ(fruit->GetByte("Typ"), 55);
    // The expected price is looked up for decree 4 and kind 55 instead of being written as a
    // number, so it follows the table.
    const uint32_t minimum = OvocneMaxCena(4, 55);
    EXPECT_EQ(fruit->GetDouble("Min cena"), double(minimum));
    EXPECT_EQ(f->VXGrid1->Cell(2, 0), U("Výměra:"));
    EXPECT_EQ(f->VXGrid1->Cell(4, 0), "m2");
    EXPECT_EQ(f->VXGrid1->Cell(11, 0), QString::number(minimum));
    // The refill brings back Počet and ks although the stored kind is still 55. The price does not
    // go back to 999, because the change of kind wrote the new one to the record.
    f->VXGrid1->GetData();
    EXPECT_EQ(f->VXGrid1->Cell(2, 0), U("Počet:"));
    EXPECT_EQ(f->VXGrid1->Cell(4, 0), "ks");
    EXPECT_EQ(f->VXGrid1->Cell(11, 0), QString::number(minimum));

    // The ornamental labels follow an edited description, not a changed kind.
    f->VXPageControl1->ChangePage(2);
    EXPECT_EQ(f->VXGrid4->Cell(2, 0), U("Počet:"));
    // This edit of the description is what relabels the row: the stored kind 13 had opened with a
    // count, and now a length in metres is asked.
    TypeInto(f->VXGrid4, 1, 0, U("Plot u cesty"));
    EXPECT_EQ(VXToUtf8(ornamental->GetString("Jiny popis")), "Plot u cesty");
    EXPECT_EQ(f->VXGrid4->Cell(2, 0), U("Délka:"));
    EXPECT_EQ(f->VXGrid4->Cell(4, 0), "m");
    // The change to kind 14 is stored at once, but the row keeps the length label until the next
    // edit of the description.
    Choose(f->VXGrid4, 0, 0, 14);
    EXPECT_EQ(ornamental->GetByte("Typ"), 14);
    EXPECT_EQ(f->VXGrid4->Cell(2, 0), U("Délka:"));
    TypeInto(f->VXGrid4, 1, 0, U("Parter"));
    EXPECT_EQ(f->VXGrid4->Cell(2, 0), U("Výměra:"));
    EXPECT_EQ(f->VXGrid4->Cell(4, 0), "m2");

    // Member 2: a kind typed into the new row of the extensive planting prices that row only.
    TVXObject* object2 = MakeGrowths(7);
    TVXDataObject* plantation = AddRow(object2, "Ovocne");
    plantation->SetByte("Typ", 1);
    plantation->SetDouble("Min cena", 777.0);
    auto* f2 = OpenFrame<TFPorosty2Frame>(object2);
    ASSERT_NE(f2, nullptr);
    f2->VXPageControl1->ChangePage(1);
    const QStringList before = Row(f2->VXGrid1, 0);
    EXPECT_EQ(f2->VXGrid7->Cell(11, 0), "");
    // Ovocne2 is empty, so row 0 is the new row. Entering a kind there creates the record, which
    // is then the list's only item.
    EnterCell(f2->VXGrid7, 0, 0, uint32_t(55));
    TVXList* extensive = Input(object2).GetList("Ovocne2");
    ASSERT_EQ(extensive->Count(), 1u);
    auto* row = static_cast<TVXDataObject*>(extensive->GetItem(0));
    EXPECT_EQ(row->GetByte("Typ"), 55);
    EXPECT_EQ(row->GetDouble("Min cena"), double(OvocneMaxCena(7, 55)));
    EXPECT_EQ(f2->VXGrid7->Cell(11, 0), QString::number(OvocneMaxCena(7, 55)));
    EXPECT_EQ(f2->VXGrid7->Cell(2, 0), U("Výměra:"));
    // The cell shows the caption the choice offered: the extensive planting's own table.
    const TSelItems kinds = OvocneDrevinyItems(7);
    const SelItem* chosen = FindSelItem(55, kinds.Items());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(f2->VXGrid7->Cell(0, 0), VXToQString(TVXString(chosen->caption)));
    // Both fruit grids have the same columns and price rule, so the other grid's row and its price
    // of 777 must come through unchanged.
    EXPECT_EQ(Row(f2->VXGrid1, 0), before);
    EXPECT_EQ(plantation->GetDouble("Min cena"), 777.0);
    Grab("porosty2_ovocne_volba");
}

// The plot choice shows with two land objects only, lists them and stores the chosen UID.
TEST_F(PorostyFrames, PlotChoiceListsTheLandObjects) {
    for (int code : {3, 6}) {
        SCOPED_TRACE(code);
        // A single land object leaves nothing to choose between, so the panel stays hidden for it.
        TFPorostyFrameBase* f = OpenFrame<TFPorostyFrameBase>(MakeGrowths(code, 1));
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->VXPanelPozemek->isVisibleTo(f));
        // This call replaces the appraisal the first frame was opened on, so the frame is opened
        // again before it is used.
        TVXObject* growths = MakeGrowths(code, 2);
        f = OpenFrame<TFPorostyFrameBase>(growths);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->VXPanelPozemek->isVisibleTo(f));
        EXPECT_EQ(f->VXPanelPozemek->y(), 4);
        uint32_t uid = 101;
        ASSERT_TRUE(f->VXSelection9->SetData(&uid, soNormalSet));
        // The table ends with SEL_END, so two land objects make three entries. The growths object
        // with UID 50 is not offered.
        const SelItem* table = f->VXSelection9->ChoiceTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[0].value, 100);
        EXPECT_EQ(VXToUtf8(TVXString(table[0].caption)), "Zahrada");
        EXPECT_EQ(table[1].value, 101);
        EXPECT_EQ(VXToUtf8(TVXString(table[1].caption)), "Sad za domem");
        EXPECT_EQ(table[2].value, SEL_END);
        // The record gets the UID of the chosen plot, 101, and not its position in the table,
        // which is 1.
        EXPECT_EQ(Input(growths).GetDword("ID Pozemku"), 101u);
        EXPECT_EQ(f->VXSelection9->text(), U("Sad za domem"));
        Grab(code == 3 ? "porosty1_pozemek" : "porosty2_pozemek");
    }
}

// The forest sheet is built once on the first visit, for the object's decree; the description
// reports its context; the buttons open their tabs and focus the grid shown.
TEST_F(PorostyFrames, ForestSheetJumpsAndDescription) {
    for (int code : {1, 4, 5, 6}) {
        SCOPED_TRACE(code);
        TFPorostyFrameBase* f = OpenFrame<TFPorostyFrameBase>(MakeGrowths(code));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->VXDynamicPanel1->IsEmpty());
        const int les = f->VXPageControl1->indexOf(f->TabPage(tgLesni));
        f->VXPageControl1->ChangePage(les);
        EXPECT_EQ(f->VXDynamicPanel1->Description(), LesniParagrafTexts(code));
        const int built = f->VXDynamicPanel1->findChildren<QWidget*>().size();
        // Without this check a sheet that stayed empty would pass the comparison of counts after
        // the second visit.
        EXPECT_GT(built, 0);
        f->VXPageControl1->ChangePage(0);
        f->VXPageControl1->ChangePage(les);
        EXPECT_EQ(f->VXDynamicPanel1->findChildren<QWidget*>().size(), built);
        if (code == 4) Grab("porosty1_127_lesni_srazky");

        uint16_t context = 0;
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
        EXPECT_EQ(context, 19);

        // Filled anew for each decree, because the grids belong to the frame just opened. The
        // vineyard button leads to VXGrid8 for decree 5 and to VXGrid2 for the others.
        const struct {
            const char* button;
            TGrowthTab tab;
            TVXGrid* grid;
        } jumps[] = {{"VXButton1", tgOvocne, f->VXGrid1},
                     {"VXButton2", tgOkrasne, f->VXGrid4},
                     {"VXButton4", tgChmelnice, f->VXGrid3},
                     {"VXButton5", tgLesni, f->VXGrid5},
                     {"VXButton6", tgMaleLesni, f->VXGrid6},
                     {"VXButton7", tgOvocne, f->VXGrid7},
                     {"VXButton3", tgVinice, code == 5 ? f->VXGrid8 : f->VXGrid2}};
        for (const auto& j : jumps) {
            auto* b = f->findChild<TVXButton*>(j.button);
            // A null grid marks a button this member does not have. The button must then be
            // absent, not merely without effect.
            if (!j.grid) {
                EXPECT_EQ(b, nullptr) << j.button;
                continue;
            }
            ASSERT_NE(b, nullptr) << j.button;
            // Starting from the first page each time makes sure that the click itself changes the
            // tab.
            f->VXPageControl1->ChangePage(0);
            b->click();
            EXPECT_EQ(f->VXPageControl1->currentWidget(), f->TabPage(j.tab)) << j.button;
            // The window's own focusWidget is asked, not the application's: it names the child
            // that would get the keys even if the window is not the active one.
            EXPECT_EQ(f->window()->focusWidget(), j.grid) << j.button;
        }
    }
}

} // namespace
