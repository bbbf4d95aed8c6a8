// The growth frames of the decrees 540/2002 to 3/2008 and the ornamental species list: panels, Kp
// set-up, cells and labels by decree, the simplified-valuation boxes and the land price of the
// chosen plot driven through the real controls, the species list sorted and chosen by QTest.

#include "DecreeMethodologies.h"
#include "ForestTables.h"
#include "GridEntry.h"
#include "KPFrame.h"
#include "LandTables.h"
#include "Okrasne.h"
#include "Porosty.h"
#include "Porosty3Frame.h"
#include "Porosty4Frame.h"
#include "PozemkyFramesFixture.h"
#include "PozemkyLookups.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXSelection.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A species table of a dozen rows: names with Czech letters, three categories.
struct TTestDruhy {
    TTestDruhy() {
        const struct {
            uint8_t category;
            const char* latin;
            const char* czech;
        } rows[] = {{2, "Taxus baccata", "Tis červený"},
                    {1, "Acer platanoides", "Javor mléč"},
                    {2, "Juniperus communis", "Jalovec obecný"},
                    {3, "Rosa canina", "Růže šípková"},
                    {1, "Betula pendula", "Bříza bělokorá"},
                    {2, "Chamaecyparis pisifera", "Cypřišek hrachonosný"},
                    {3, "Crataegus monogyna", "Hloh jednosemenný"},
                    {1, "Quercus robur", "Dub letní"},
                    {2, "Picea pungens", "Smrk pichlavý"},
                    {3, "Syringa vulgaris", "Šeřík obecný"},
                    {1, "Carpinus betulus", "Habr obecný"},
                    {3, "Empetrum nigrum", "Šícha černá"}};
        for (const auto& r : rows) {
            latin.push_back(VXFromQString(U(r.latin)).c_str());
            czech.push_back(VXFromQString(U(r.czech)).c_str());
        }
        for (size_t i = 0; i < latin.size(); ++i)
            druhy.push_back({(&rows[0] + i)->category, uint16_t(i + 1), latin[i].c_str(), czech[i].c_str()});
        druhy.push_back({0, 0, nullptr, nullptr});
        table = {druhy.data(), uint32_t(druhy.size() - 1)};
    }
    std::vector<std::string> latin, czech;
    std::vector<TOkrasnyDruhRow> druhy;
    TDecreeTable<TOkrasnyDruhRow> table{};
};

const TTestDruhy& TestDruhy() {
    static const TTestDruhy t;
    return t;
}

QStringList Column(TVXListView* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

void ClickHeader(TVXListView* list, int section) {
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + 20, h->height() / 2));
}

// Runs the dialog modally; `act` drives it once it runs.
int RunModal(TFOkrasne& dialog, std::function<void()> act) {
    QTimer::singleShot(0, &dialog, [act = std::move(act)] { act(); });
    return dialog.ShowModal();
}

class PorostyFrames34 : public ObjectFrameTest {
protected:
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemky();
        RegisterPorosty();
        InstallLandFrames();
    }
    void SetUp() override {
        ObjectFrameTest::SetUp();
        // The message boxes answer without a window; the texts are kept for the test.
        previous_ = SetMessageBoxHook([this](const TVXString& text, const TVXString& title, uint32_t flags) {
            messages_.push_back(VXToQString(title) + ": " + VXToQString(text));
            flags_ = flags;
            return 1;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previous_);
        ObjectFrameTest::TearDown();
    }

    // A growths object in an appraisal of the decree beside land objects of the given areas, each
    // with one building plot at 100 Kč/m2.
    TVXObject* MakeGrowths(int code, std::initializer_list<double> land = {}) {
        review_ = std::make_unique<TVXReview>(GetDecreeMethodology(static_cast<uint8_t>(code)));
        review_->ReviewData.SetBool("Is auto STP", false);
        review_->ReviewData.SetByte("Druh casti", 0);
        uint32_t uid = 100;
        for (double area : land) {
            TVXObject* o = AddObject("SG_POZEMKY", uid, uid == 100 ? "Zahrada" : "Sad za domem");
            TVXMethod* m = o->GetMethod(0);
            auto* plot = new TVXDataClassObject(m->Input.GetListClass("Stav3"));
            m->Input.GetList("Stav3")->Insert(plot);
            plot->SetByte("Typ", 3);
            plot->SetDouble("Rozloha", area);
            plot->SetDouble("Jedn cena", 100.0);
            ++uid;
        }
        return AddObject("SG_POROSTY", 50, "Porosty");
    }
    TVXObject* AddObject(const char* section, uint32_t uid, const char* name) {
        auto* o = new TVXObject;
        o->Review = review_.get();
        o->SetSection(review_->Methodology->FindSection(section));
        o->Data.SetDword("UID", uid);
        o->Data.SetString("Name", Utf8ToVX(name));
        review_->GetObjects()->Insert(o);
        return o;
    }
    static TVXDataObject* AddRow(TVXObject* object, const char* list, uint8_t kind) {
        TVXDataObject& in = Input(object);
        auto* row = new TVXDataClassObject(in.GetListClass(list));
        in.GetList(list)->Insert(row);
        row->SetByte("Typ", kind);
        return row;
    }
    template <class F> F* OpenFrame(TVXObject* object) { return ObjectFrameTest::Open<F>(object, 760); }

    TVXMessageBoxHook previous_;
    std::vector<QString> messages_;
    uint32_t flags_ = 0;
};

void Click(TVXCheckBox* box) {
    box->click();
    QCoreApplication::processEvents();
}

// The order of the list: Czech at start, then each column; a category keeps the previous order.
TEST(OkrasneList, SortsByEachColumnAndKeepsTheOrderForTheNextOpening) {
    const TDecreeTable<TOkrasnyDruhRow>& table = TestDruhy().table;
    OkrasneSortColumn() = 0;
    QStringList latin;
    {
        TFOkrasne list;
        list.FillList(table, 11);
        list.resize(640, 420);
        list.show();
        EXPECT_EQ(list.windowTitle(), U("Specifikace druhů a kultivarů okrasných dřevin"));
        // Czech collation: "Ch" after "H", "Š" after "S".
        EXPECT_EQ(
            Column(list.VXListView1, 0),
            QStringList({U("Bříza bělokorá"), U("Cypřišek hrachonosný"), U("Dub letní"), U("Habr obecný"),
                         U("Hloh jednosemenný"), U("Jalovec obecný"), U("Javor mléč"), U("Růže šípková"),
                         U("Smrk pichlavý"), U("Šeřík obecný"), U("Šícha černá"), U("Tis červený")}));
        QApplication::processEvents();
        list.grab().save(testutils::GrabPath("okrasne_cesky.png"));
        ClickHeader(list.VXListView1, 1);
        EXPECT_EQ(OkrasneSortColumn(), 1);
        latin = Column(list.VXListView1, 1);
        EXPECT_EQ(latin.front(), U("Acer platanoides"));
        EXPECT_EQ(latin.back(), U("Taxus baccata"));
        // "Ch" is one letter after "H": the Chamaecyparis comes after the Crataegus and the Empetrum.
        EXPECT_LT(latin.indexOf(U("Empetrum nigrum")), latin.indexOf(U("Chamaecyparis pisifera")));
    }
    // Another opening (another valuation of the same generation) shows the Latin order.
    TFOkrasne again;
    again.FillList(table, 11);
    again.resize(640, 420);
    again.show();
    EXPECT_EQ(Column(again.VXListView1, 1), latin);
    // By category: within one category the Latin order stays.
    ClickHeader(again.VXListView1, 2);
    EXPECT_EQ(OkrasneSortColumn(), 2);
    QStringList expected;
    for (uint8_t category : {1, 2, 3})
        for (const QString& name : latin)
            for (uint32_t i = 0; i < table.Count; ++i)
                if (VXToQString(TVXString(table.Rows[i].Latin)) == name && table.Rows[i].Category == category)
                    expected << name;
    EXPECT_EQ(Column(again.VXListView1, 1), expected);
    // The table itself is never written: its first row is still the yew.
    EXPECT_EQ(VXToQString(TVXString(table.Rows[0].Czech)), U("Tis červený"));
    EXPECT_EQ(OkrasnyDruh(table, 0), &table.Rows[OkrasneOrder(table)[0]]);
    EXPECT_EQ(OkrasnyDruh(table, table.Count), nullptr);
    EXPECT_EQ(OkrasnyDruh(table, -1), nullptr);
    OkrasneSortColumn() = 0;
}

// Double click on row 0 ends with 8, Enter on a row with its index plus 8, "Ok" alone with 2.
TEST(OkrasneList, ResultCodes) {
    const TDecreeTable<TOkrasnyDruhRow>& table = TestDruhy().table;
    OkrasneSortColumn() = 0;
    {
        TFOkrasne list;
        list.FillList(table, 11);
        const int result = RunModal(list, [&] {
            QWidget* vp = list.VXListView1->viewport();
            const QRect r = list.VXListView1->visualItemRect(list.VXListView1->topLevelItem(0));
            QTest::mouseDClick(vp, Qt::LeftButton, {}, r.center());
        });
        EXPECT_EQ(result, 8);
    }
    {
        TFOkrasne list;
        list.FillList(table, 11);
        const int result = RunModal(list, [&] {
            list.VXListView1->setFocus();
            list.VXListView1->setCurrentItem(list.VXListView1->topLevelItem(3));
            QTest::keyClick(list.VXListView1, Qt::Key_Return);
        });
        EXPECT_EQ(result, 11);
    }
    {
        TFOkrasne list;
        list.FillList(table, 11);
        const int result = RunModal(list, [&] { QTest::mouseClick(list.VXButton1, Qt::LeftButton); });
        EXPECT_EQ(result, 2);
    }
}

// Each decree sets up its member: simplified panels, Kp, text panels, option groups, cells, labels.
TEST_F(PorostyFrames34, PanelsKpCellsAndLabelsFollowTheDecree) {
    const struct {
        int code;
        bool member4;
        bool simple;    // the simplified panels shown
        int kpLimit;    // -1: the design state
        bool groups617; // VXGroupBox1 shown (VXGroupBox2 not)
        bool surcharge; // hop and ornamental surcharge cells drawn
    } cases[] = {{8, false, false, 2, false, false},  {9, false, false, 0, false, false},
                 {10, false, false, 0, false, false}, {11, false, true, 0, true, true},
                 {12, false, true, 0, true, true},    {13, false, true, -1, true, true},
                 {13, true, true, 0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.member4 ? " member 4" : ""));
        // Member 3 under 3/2008 is the variant that the decree's entry lists, outside a methodology.
        TVXObject* object = c.code == 13 && !c.member4 ? MakeObject(VyhlaskaCode(13), "Porosty 4", "Porosty")
                                                       : MakeGrowths(c.code);
        AddRow(object, "Okrasne", 30);
        AddRow(object, "Okrasne", 34);
        AddRow(object, "Vinice", 1);
        AddRow(object, "Vinice", 4);
        AddRow(object, "Chmelnice", 1);
        TFPorosty3Frame* f =
            c.member4 ? OpenFrame<TFPorosty4Frame>(object) : OpenFrame<TFPorosty3Frame>(object);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(c.member4, dynamic_cast<TFPorosty4Frame*>(f) != nullptr);
        EXPECT_EQ(f->OvocneSimplePanel->isHidden(), !c.simple);
        EXPECT_EQ(f->OkrasneSimplePanel->isHidden(), !c.simple);
        EXPECT_EQ(f->LesSimplePanel->isHidden(), !c.simple);
        if (c.kpLimit >= 0) {
            EXPECT_EQ(f->FKPFrame1->Mode(), 0);
            EXPECT_EQ(f->FKPFrame1->LimitClass(), c.kpLimit);
        }
        EXPECT_EQ(f->VXGroupBox1->isHidden(), !c.groups617);
        if (!c.member4) {
            EXPECT_EQ(f->VXGroupBox2->isHidden(), c.groups617 && c.code != 13);
            EXPECT_EQ(f->VXPanelUpravy->isHidden(), c.groups617 && c.code != 13);
        } else {
            EXPECT_EQ(f->VXGroupBox2, nullptr);
            EXPECT_EQ(f->VXPanelUpravy, nullptr);
            EXPECT_FALSE(f->VinniceSimplePanel->isHidden());
        }
        // The plot and land-price panel heads tab 1, always shown.
        EXPECT_EQ(f->VXPanelPozemek->parentWidget()->layout()->indexOf(f->VXPanelPozemek), 0);
        EXPECT_FALSE(f->VXPanelPozemek->isHidden());
        // Hop-field surcharge: label closed, value open, or both not drawn.
        EXPECT_EQ(State(f->VXGrid3, 10, 0), c.surcharge ? 1 : 2);
        EXPECT_EQ(State(f->VXGrid3, 11, 0), c.surcharge ? 0 : 2);
        EXPECT_EQ(State(f->VXGrid4, 12, 0), c.surcharge ? 0 : 2);
        EXPECT_EQ(State(f->VXGrid4, 11, 0), c.surcharge ? 1 : 2);
        EXPECT_EQ(State(f->VXGrid4, 0, 0), 0); // the species button
        EXPECT_EQ(State(f->VXGrid2, 11, 0), 0);
        EXPECT_EQ(State(f->VXGrid2, 10, 0), 1);
        // Quantity labels by kind and decree.
        const bool late = c.code >= 11;
        EXPECT_EQ(f->VXGrid4->Cell(3, 0), U(late ? "Výměra:" : "Počet:"));
        EXPECT_EQ(f->VXGrid4->Cell(5, 0), U(late ? "m2" : "ks"));
        EXPECT_EQ(f->VXGrid4->Cell(3, 1), U(late ? "Délka:" : "Počet:"));
        EXPECT_EQ(f->VXGrid4->Cell(5, 1), U(late ? "m" : "ks"));
        EXPECT_EQ(f->VXGrid2->Cell(2, 0), U("Výměra:"));
        EXPECT_EQ(f->VXGrid2->Cell(4, 1), U(late ? "ks" : "m2"));
        EXPECT_EQ(f->VXGrid3->Cell(2, 0), U("Výměra:"));
        const QString name = QStringLiteral("porosty%1_%2").arg(c.member4 ? 4 : 3).arg(c.code);
        Grab(name.toLatin1().constData());
        if (c.code == 11 || c.member4) {
            for (int page : {1, 2, 3, 5}) {
                f->VXPageControl1->ChangePage(page);
                Grab(QStringLiteral("%1_tab%2").arg(name).arg(page).toLatin1().constData());
            }
        }
    }
}

// Under 617/2006 and 76/2007 the mixed-growth boxes name the rate the computation prices them with.
TEST_F(PorostyFrames34, TheMixedBoxesNameTheRateTheComputationUses) {
    for (int code : {11, 12}) {
        SCOPED_TRACE(code);
        TVXObject* object = MakeGrowths(code);
        auto* f = OpenFrame<TFPorosty3Frame>(object);
        ASSERT_NE(f, nullptr);
        object->GetPrice();
        const double percent = object->GetMethod(0)->Result.GetDouble("Procento simple mix");
        EXPECT_DOUBLE_EQ(percent, 4.0);
        const QString rate = QStringLiteral("( %1 % z ceny pozemku )").arg(percent);
        EXPECT_TRUE(f->VXCheckBox2->text().contains(rate)) << f->VXCheckBox2->text().toStdString();
        EXPECT_TRUE(f->VXCheckBox4->text().contains(rate)) << f->VXCheckBox4->text().toStdString();
    }
}

// At most one simplified kind: the boxes of one item follow each other, a ticked kind clears the others.
TEST_F(PorostyFrames34, SimplifiedValuationBoxes) {
    TVXObject* object = MakeGrowths(11);
    auto* f = OpenFrame<TFPorosty3Frame>(object);
    ASSERT_NE(f, nullptr);
    TVXDataObject& in = Input(object);
    f->VXPageControl1->ChangePage(1);
    Click(f->VXCheckBox1);
    EXPECT_TRUE(in.GetBool("Simple ovocne"));
    Click(f->VXCheckBox2);
    EXPECT_TRUE(in.GetBool("Simple mix"));
    EXPECT_FALSE(in.GetBool("Simple ovocne"));
    EXPECT_FALSE(f->VXCheckBox1->isChecked());
    EXPECT_TRUE(f->VXCheckBox4->isChecked());
    f->VXPageControl1->ChangePage(2);
    Click(f->VXCheckBox3);
    EXPECT_TRUE(in.GetBool("Simple okrasne"));
    EXPECT_FALSE(in.GetBool("Simple mix"));
    EXPECT_FALSE(f->VXCheckBox2->isChecked());
    EXPECT_FALSE(f->VXCheckBox4->isChecked());
    // Unticking the mix on one tab unticks it on the other.
    Click(f->VXCheckBox4);
    EXPECT_TRUE(f->VXCheckBox2->isChecked());
    EXPECT_FALSE(f->VXCheckBox3->isChecked());
    Click(f->VXCheckBox4);
    EXPECT_FALSE(f->VXCheckBox2->isChecked());
    EXPECT_FALSE(in.GetBool("Simple mix"));
    // The forest box shows its sheet.
    f->VXPageControl1->ChangePage(5);
    EXPECT_TRUE(f->VXSheet1 && f->LesSimplePanel->isVisible());
    Click(f->VXCheckBox5);
    EXPECT_TRUE(in.GetBool("Simple les"));

    // Member 4: the other grapevines tick the fruit box and clear every mix and ornamental box.
    TVXObject* object4 = MakeGrowths(13);
    auto* g = OpenFrame<TFPorosty4Frame>(object4);
    ASSERT_NE(g, nullptr);
    TVXDataObject& in4 = Input(object4);
    g->VXPageControl1->ChangePage(3);
    Click(g->VXCheckBox8);
    EXPECT_TRUE(in4.GetBool("Simple mix"));
    EXPECT_TRUE(g->VXCheckBox2->isChecked());
    EXPECT_TRUE(g->VXCheckBox4->isChecked());
    Click(g->VXCheckBox7);
    EXPECT_TRUE(in4.GetBool("Simple ovocne"));
    EXPECT_TRUE(g->VXCheckBox1->isChecked());
    for (TVXCheckBox* b : {g->VXCheckBox2, g->VXCheckBox4, g->VXCheckBox8, g->VXCheckBox3})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(in4.GetBool("Simple mix"));
    EXPECT_FALSE(in4.GetBool("Simple okrasne"));
    g->VXPageControl1->ChangePage(2);
    Click(g->VXCheckBox3);
    EXPECT_TRUE(in4.GetBool("Simple okrasne"));
    EXPECT_FALSE(g->VXCheckBox1->isChecked());
    EXPECT_FALSE(g->VXCheckBox7->isChecked());
}

// The land price of the chosen plot fills the edits through the controls. A new record takes the
// land price and the growth area automatically.
TEST_F(PorostyFrames34, LandPriceFromThePlot) {
    // Member 3 through the variant of the decree's entry, in an appraisal whose land is priced.
    MakeGrowths(13, {1000.0, 400.0});
    TVXObject* object = MakeObject(VyhlaskaCode(13), "Porosty 4", "Porosty");
    Input(object).SetDword("ID Pozemku", 100);
    auto* f = OpenFrame<TFPorosty3Frame>(object);
    ASSERT_NE(f, nullptr);
    TVXDataObject& in = Input(object);
    ASSERT_TRUE(f->VXCheckBox6->isChecked());
    EXPECT_EQ(in.GetDouble("Simple cena poz"), 100000.0);
    EXPECT_EQ(in.GetDouble("Simple vymera poz"), 1000.0);
    EXPECT_EQ(in.GetDouble("Simple vymera porostu"), 1000.0);
    EXPECT_FALSE(f->VXDoubleEdit21->isEnabled());
    EXPECT_FALSE(f->VXDoubleEdit22->isEnabled());
    EXPECT_TRUE(f->VXDoubleEdit23->isHidden());
    EXPECT_TRUE(f->VXLabel35->isHidden());
    Grab("porosty3_pozemek_auto");
    Click(f->VXCheckBox6);
    EXPECT_FALSE(in.GetBool("Is auto cena poz"));
    EXPECT_FALSE(f->VXDoubleEdit23->isHidden());
    EXPECT_FALSE(f->VXLabel38->isHidden());
    EXPECT_TRUE(f->VXDoubleEdit21->isEnabled());
    EXPECT_EQ(in.GetDouble("Simple cena poz"), 100000.0);
    EXPECT_EQ(in.GetDouble("Simple vymera porostu"), 1000.0);
    Grab("porosty3_pozemek_rucne");

    // Member 4: the growth area follows the land area; another plot gives its figures at once.
    TVXObject* object4 = MakeGrowths(13, {1000.0, 400.0});
    TVXDataObject& in4 = Input(object4);
    in4.SetDword("ID Pozemku", 100);
    auto* g = OpenFrame<TFPorosty4Frame>(object4);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->VXCheckBox6->isChecked());
    ASSERT_TRUE(g->VXCheckBox9->isChecked());
    EXPECT_EQ(in4.GetDouble("Simple cena poz"), 100000.0);
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 1000.0);
    EXPECT_FALSE(g->VXDoubleEdit23->isEnabled());
    EXPECT_TRUE(g->VXLabel38->isHidden());
    EXPECT_FALSE(g->VXDoubleEdit23->isHidden());
    Click(g->VXCheckBox6);
    EXPECT_TRUE(g->VXDoubleEdit22->isEnabled());
    EXPECT_FALSE(g->VXLabel38->isHidden());
    double area = 250.0;
    ASSERT_TRUE(g->VXDoubleEdit22->SetData(&area, soNormalSet));
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 250.0);
    Click(g->VXCheckBox9);
    EXPECT_TRUE(g->VXDoubleEdit23->isEnabled());
    area = 300.0;
    ASSERT_TRUE(g->VXDoubleEdit22->SetData(&area, soNormalSet));
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 250.0);
    Click(g->VXCheckBox9);
    EXPECT_FALSE(g->VXDoubleEdit23->isEnabled());
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 300.0);
    Click(g->VXCheckBox6);
    EXPECT_EQ(in4.GetDouble("Simple cena poz"), 100000.0);
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 1000.0);
    uint32_t second = 101;
    ASSERT_TRUE(g->VXSelectionPozemek()->SetData(&second, soNormalSet));
    EXPECT_EQ(in4.GetDword("ID Pozemku"), 101u);
    EXPECT_EQ(in4.GetDouble("Simple cena poz"), 40000.0);
    EXPECT_EQ(in4.GetDouble("Simple vymera poz"), 400.0);
    EXPECT_EQ(in4.GetDouble("Simple vymera porostu"), 400.0);
    Grab("porosty4_pozemek_auto");
}

// The species button takes the chosen species' name and category; no choice or a result beyond the
// table changes nothing.
TEST_F(PorostyFrames34, SpeciesButtonTakesTheChosenSpecies) {
    const TDecreeTable<TOkrasnyDruhRow>& table = TestDruhy().table;
    TVXObject* object = MakeGrowths(11);
    TVXDataObject* row = AddRow(object, "Okrasne", 1);
    row->SetString("Jiny popis", Utf8ToVX("beze jména"));
    auto* f = OpenFrame<TFPorosty3Frame>(object);
    ASSERT_NE(f, nullptr);
    f->Druhy = &table;
    f->VXPageControl1->ChangePage(2);
    OkrasneSortColumn() = 1;
    // The first line in the Latin order is the maple of category 1.
    auto choose = [&](std::function<void(TFOkrasne*)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<TFOkrasne*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        f->VXGrid4ButtonClicked(f->VXGrid4, 0, 0);
    };
    choose([](TFOkrasne* d) { QTest::mouseClick(d->VXButton1, Qt::LeftButton); });
    EXPECT_EQ(VXToQString(row->GetString("Jiny popis")), U("beze jména"));
    choose([](TFOkrasne* d) {
        d->VXListView1->topLevelItem(0)->setSelected(true);
        d->VXListView1DblClick();
    });
    EXPECT_EQ(VXToQString(row->GetString("Jiny popis")), U("Acer platanoides"));
    EXPECT_EQ(f->VXGrid4->Cell(2, 0), U("Acer platanoides"));
    EXPECT_EQ(row->GetByte("Typ"), 1);
    // A result past the table's rows (another dialog's) reads nothing.
    choose([](TFOkrasne* d) { d->done(TFOkrasne::FirstRow + 12); });
    EXPECT_EQ(VXToQString(row->GetString("Jiny popis")), U("Acer platanoides"));
    // Sorted by the Czech name, the Czech name is taken.
    OkrasneSortColumn() = 0;
    choose([](TFOkrasne* d) {
        d->VXListView1->topLevelItem(1)->setSelected(true);
        QTest::keyClick(d->VXListView1, Qt::Key_Return);
    });
    EXPECT_EQ(VXToQString(row->GetString("Jiny popis")), U("Cypřišek hrachonosný"));
    EXPECT_EQ(row->GetByte("Typ"), 2);
}

// The site code prices its sheet line; an unknown code warns and keeps the price.
TEST_F(PorostyFrames34, SiteCodeAndSpeciesInTheSimplifiedSheet) {
    TVXObject* object = MakeGrowths(11);
    Input(object).SetBool("Simple les", true);
    TVXDataObject* line = AddRow(object, "Lesni simple", 0);
    line->SetDouble("Jedn cena", 7.0);
    auto* f = OpenFrame<TFPorosty3Frame>(object);
    ASSERT_NE(f, nullptr);
    line->SetString("SLT", TVXString("XX"));
    f->VXSheet1DataChanged(f->VXSheet1, 0, 12);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], U("Upozornění: kód SLT nenalezen"));
    EXPECT_EQ(flags_, uint32_t(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(line->GetDouble("Jedn cena"), 7.0);
    double expected = 0;
    ASSERT_EQ(GetCenaSLT(TVXString("1A"), expected, 11), nullptr);
    line->SetString("SLT", TVXString("1A"));
    f->VXSheet1DataChanged(f->VXSheet1, 0, 12);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(line->GetDouble("Jedn cena"), expected);

    TVXObject* object4 = MakeGrowths(13);
    TVXDataObject* line4 = AddRow(object4, "Lesni simple", 0);
    auto* g = OpenFrame<TFPorosty4Frame>(object4);
    ASSERT_NE(g, nullptr);
    const SelItem* species = LesniDreviny();
    while (species->value == SEL_GROUP_BEGIN || species->value == SEL_GROUP_END)
        ++species;
    ASSERT_NE(species->value, SEL_END);
    line4->SetByte("Typ", uint8_t(species->value));
    g->VXSheet1DataChanged(g->VXSheet1, 0, 0);
    EXPECT_EQ(VXToQString(line4->GetString("Jmeno")), VXToQString(TVXString(species->caption)));
}

} // namespace
