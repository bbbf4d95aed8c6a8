// The frames of buildings, halls, family houses, cottages, ancillary buildings and garages in the
// object window: the sub-frames set up by decree and methodology, the classification rules, the
// wear-method forwarder and the take-over of the existing state.

#include "AditionalFrame.h"
#include "AdjustmentFrames.h"
#include "BuildingFrameFixture.h"
#include "HouseTables.h"
#include "KPFrame.h"
#include "Objekt4Multi.h"
#include "OstatniStavbyFrame.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXFocusWalk.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMemo.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VynosAdminFrame.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace {

// Opens a frame for six kinds of building in an object window and checks which sub-frames, tabs
// and choices a decree and a methodology give it. A test calls Open with the kind, the decree and,
// where it matters, the methodology and the future state; In() then reaches the record of the
// object opened last. Prepare has to be set before Open, as it fills the record the frame loads.
// From there the tests work the controls or call the frame's handlers, and read back both the
// record and the widgets.
class BuildingFrames : public BuildingFrameTest {
protected:
    void TearDown() override {
        DeleteMultiObjectWindows();
        BuildingFrameTest::TearDown();
    }
};

// One row of the table below, filled by position, so the order of the fields matters. The numbers
// are what the sub-frames must report as Mode(), except kpLimit, which is LimitClass(); bezZakladu
// and otherStructures say whether the check box and the tab are shown.
struct SetUpCase {
    const char* kind;
    VyhlaskaCode decree;
    // Chooses the bank or the other methodology and is at the same time the expected visibility of
    // both additional-data frames. It is apart from VYHLASKA_BANK_FLAG, which a decree can carry
    // under either methodology.
    bool bankMethodology;
    int pamatka, kpMode, kpLimit, vynos, radon;
    bool bezZakladu;
    int wear;
    bool otherStructures;
};

TEST_F(BuildingFrames, SubFramesFollowTheDecreeAndTheMethodology) {
    // The flag and the methodology act apart. An ancillary building under decree 127 goes from Kp
    // mode 1 and wear 1 to 0 and 3 when the flag is added, yet gets no other structures; that tab
    // comes with the bank methodology, as for the building under 540, which has no flag.
    const SetUpCase cases[] = {
        {"Budova", VYHLASKA_178_1994, false, 2, 0, 0, 1, 0, true, 2, false},
        {"Budova", VYHLASKA_452_2003, false, 0, 0, 2, 0, 1, false, 2, false},
        {"Hala", VYHLASKA_640_2004, false, 0, 0, 3, 0, 1, false, 2, false},
        {"Hala", VYHLASKA_617_2006, false, 0, 100, 4, 0, 1, true, 2, false},
        {"Domek", VYHLASKA_325_2002, false, 0, 0, 1, 0, 1, true, 2, false},
        {"Domek", VYHLASKA_3_2008, false, 0, 100, 4, 0, 1, true, 2, false},
        {"Chata", VYHLASKA_279_1997, false, 1, 0, 0, 2, 1, true, 2, false},
        {"Chata", VYHLASKA_617_2006, false, 0, 100, 4, 0, 1, false, 2, false},
        // The savings bank's methodology: Kp without classes, its six wear methods, other structures.
        {"Budova", VYHLASKA_540_2002, true, 0, 0, 0, 0, 1, true, 4, true},
        {"Domek", VYHLASKA_338_2001, true, 0, 0, 0, 0, 1, true, 4, true},
        // A bank decree in another methodology: the cottage's own test, then the methodology's.
        {"Chata", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, false, 0, 0, 0, 0, 1, true, 2, false},
        // The ancillary kinds' own decree table.
        {"Vedlejsi stavba", VYHLASKA_279_1997, false, 1, 1, 0, 2, 1, true, 1, false},
        {"Vedlejsi stavba", VYHLASKA_127_1999, false, 0, 1, 0, 2, 1, true, 1, false},
        {"Vedlejsi stavba", VYHLASKA_127_1999 | VYHLASKA_BANK_FLAG, false, 0, 0, 0, 2, 1, true, 3, false},
        {"Garáž", VYHLASKA_173_2000, false, 0, 2, 0, 2, 1, true, 1, false},
        {"Garáž", VYHLASKA_452_2003, false, 0, 2, 2, 0, 1, false, 2, false},
        {"Garáž", VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG, true, 0, 0, 0, 0, 1, true, 4, true},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree) +
                     (c.bankMethodology ? " 256" : ""));
        auto* f = Open<TFBuildingKindFrame>(c.kind, c.decree, c.bankMethodology ? bank : other);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.pamatka);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kpMode);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.kpLimit);
        EXPECT_EQ(f->FVynosAdminFrame1->Mode(), c.vynos);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        // isVisibleTo(f) looks at the hidden flags between the widget and f, so the answer does
        // not hang on the window around the frame.
        EXPECT_EQ(f->VXCheckBox2->isVisibleTo(f), c.bezZakladu);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
        // A page that is not the current one is hidden anyway, so the tab itself is asked.
        EXPECT_EQ(TabShown(f->VXPageControl1, f->TabSheet2), c.otherStructures);
        EXPECT_EQ(f->FAditionalFrame1->isVisibleTo(f), c.bankMethodology);
        EXPECT_EQ(f->FAditional2Frame1->isVisibleTo(f), c.bankMethodology);
    }
}

TEST_F(BuildingFrames, TabsAndDescriptionContextsOfEachKind) {
    const std::pair<const char*, uint16_t> kinds[] = {
        {"Budova", 1}, {"Hala", 2}, {"Domek", 5}, {"Chata", 8}, {"Vedlejsi stavba", 14}, {"Garáž", 9}};
    for (auto [kind, context] : kinds) {
        SCOPED_TRACE(kind);
        auto* f = Open<TFBuildingKindFrame>(kind, VYHLASKA_540_2002, bank);
        ASSERT_NE(f, nullptr);
        // 0 is none of the expected contexts, so a handler that leaves the value alone is caught.
        uint16_t answered = 0;
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, answered);
        EXPECT_EQ(answered, context);
        // Under the bank methodology the other structures stand at index 1, ahead of the equipment
        // at 2; the widget check ties the caption to TabSheet2.
        EXPECT_EQ(f->VXPageControl1->tabText(1), QString::fromUtf8("Ostatní stavby"));
        EXPECT_EQ(f->VXPageControl1->widget(1), f->TabSheet2);
        EXPECT_EQ(f->VXPageControl1->tabText(2), QString::fromUtf8("Vybavení"));
        // Compared by address: the text's owner has to lead to the data of the object just opened,
        // not to an equal copy.
        EXPECT_EQ(GetExtraDataObject(f->FTextEditorFrame1->VXRichText1->Owner()), &objects_.back()->Data);
        const std::string name = std::string("") + (context == 1   ? "budova"
                                                        : context == 2 ? "hala"
                                                        : context == 5 ? "domek"
                                                        : context == 8 ? "chata"
                                                        : context == 9 ? "garaz"
                                                                       : "vedlejsi");
        Grab(window_, name.c_str());
    }
}

TEST_F(BuildingFrames, SavingsBankListsOtherStructuresThatOpenInTheirOwnWindow) {
    const std::pair<const char*, VyhlaskaCode> cases[] = {
        {"Domek", VYHLASKA_540_2002},
        {"Garáž", static_cast<VyhlaskaCode>(VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG)},
    };
    for (auto [kind, decree] : cases) {
        SCOPED_TRACE(kind);
        auto* f = Open<TFBuildingKindFrame>(kind, decree, bank);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->FOstatniStavbyFrame1, nullptr);
        ASSERT_TRUE(TabShown(f->VXPageControl1, f->TabSheet2));
        // isVisible and the keyboard focus need the page to be the current one.
        f->VXPageControl1->setCurrentWidget(f->TabSheet2);
        TVXListView* view = f->FOstatniStavbyFrame1->VXListView1;
        EXPECT_TRUE(view->isVisible());
        ASSERT_EQ(view->topLevelItemCount(), 1);
        EXPECT_EQ(view->topLevelItem(0)->text(0), QString::fromUtf8("Přidat objekt"));

        // The adding line makes the entry and opens it.
        view->setFocus();
        view->setCurrentItem(view->topLevelItem(0));
        // Return on the adding line runs the list's own path, which inserts an entry, builds its
        // object and opens the window in one go. The rows are then the entry and the adding line,
        // hence 2.
        QTest::keyClick(view, Qt::Key_Return);
        TVXList* list = In().GetList("Prislusenstvi objekty");
        ASSERT_EQ(list->Count(), 1u);
        EXPECT_EQ(view->topLevelItemCount(), 2);
        auto* object =
            dynamic_cast<TVXObject*>(static_cast<TVXDataObject*>(list->GetItem(0))->GetBasic("Object"));
        ASSERT_NE(object, nullptr);
        // The new object has to know the appraisal and the method that holds its list; its own
        // method comes from a descriptor chosen by the decree.
        EXPECT_EQ(object->Review, review_.get());
        EXPECT_EQ(object->HostMethod, objects_.back()->GetMethod(0));
        ASSERT_EQ(object->MethodCount(), 1u);
        EXPECT_STREQ(object->GetMethod(0)->MethodDesc->Identifier, decree == VYHLASKA_540_2002
                                                                       ? "Byt540PrislusenstviObjektyMD"
                                                                       : "Byt003PrislusenstviObjektyMD");
        ASSERT_FALSE(status_->ChildWindows.empty());
        // The window just opened is the last of the registered children, and its parent is the
        // object window it was opened from.
        auto* opened = dynamic_cast<TFObjekt4Multi*>(status_->ChildWindows.back().Window);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->Object(), object);
        EXPECT_EQ(status_->ChildWindows.back().Parent, window_.data());
        EXPECT_TRUE(opened->isVisible());
        if (decree == VYHLASKA_540_2002) {
            Grab(window_, "domek_ostatni_stavby");
            Grab(opened, "domek_ostatni_stavba_okno");
        }
    }
}

TEST_F(BuildingFrames, SavingsBankFutureStateOffersTheTakeOverAndItsChapter) {
    auto* f = Open<TFBudovaFrame>("Budova", VYHLASKA_540_2002, bank);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->VXButton1->isVisibleTo(f));
    // Chapter 16 of the present state: a flat (3), not a commercial property.
    EXPECT_FALSE(f->FAditionalFrame1->FCommercial);
    // The last argument opens the object in the future state. Code 3 gave no commercial frame and
    // 50 does, in line with the codes tried on the additional-data frame itself.
    f = Open<TFBudovaFrame>("Budova", VYHLASKA_540_2002, bank, true);
    EXPECT_TRUE(f->VXButton1->isVisibleTo(f));
    // Chapter 17 of the future state gives the commercial property (50).
    EXPECT_TRUE(f->FAditionalFrame1->FCommercial);
    // Outside the savings bank the button stays hidden also for the future state.
    f = Open<TFBudovaFrame>("Budova", VYHLASKA_540_2002, other, true);
    EXPECT_FALSE(f->VXButton1->isVisibleTo(f));
}

TEST_F(BuildingFrames, TakeOverCopiesTheFirstMethodOfTheKindsSearch) {
    // The order of the two matters: the building comes first, so the hall's search has something
    // to pass over and the house's search stops at it. Their values are opposite, 0 and false
    // against 1 and true, which tells the source of a copy.
    TVXMethod* building = AddListedObject("Budova");
    building->Input.SetByte("Konstrukce", 0);
    building->Input.SetBool("Stavba movita", false);
    TVXMethod* hall = AddListedObject("Hala");
    hall->Input.SetByte("Konstrukce", 1);
    hall->Input.SetBool("Stavba movita", true);

    // The hall passes over the building method to the hall's.
    auto* h = Open<TFHalaFrame>("Hala", VYHLASKA_540_2002, bank, true);
    ASSERT_NE(h, nullptr);
    h->VXButton1->click();
    EXPECT_EQ(In().GetByte("Konstrukce"), 1);
    EXPECT_TRUE(h->VXCheckBox2->isChecked());
    EXPECT_TRUE(In().GetBool("Is FullFuture"));

    // The house takes the first building-type method.
    auto* d = Open<TFDomekFrame>("Domek", VYHLASKA_540_2002, bank, true);
    ASSERT_NE(d, nullptr);
    In().SetBool("Stavba movita", true);
    d->VXButton1->click();
    EXPECT_FALSE(In().GetBool("Stavba movita"));
    EXPECT_FALSE(d->VXCheckBox2->isChecked());

    // No cottage method in the appraisal: nothing taken.
    auto* c = Open<TFChataFrame>("Chata", VYHLASKA_540_2002, bank, true);
    ASSERT_NE(c, nullptr);
    // Taking the building's method would turn this to false.
    In().SetBool("Stavba movita", true);
    c->VXButton1->click();
    EXPECT_TRUE(In().GetBool("Stavba movita"));
}

TEST_F(BuildingFrames, FloorsSheetsRefreshTheAdditionalData) {
    auto* f = Open<TFBudovaFrame>("Budova", VYHLASKA_540_2002, bank);
    ASSERT_NE(f, nullptr);
    // What the floors frame writes into the additional data shows at once.
    In().SetWord("AdditionalBUZ.NP", 3);
    In().SetWord("AdditionalBUZ.PP", 1);
    In().SetDouble("AdditionalBUZ.Obestaveny prostor", 812.5);
    f->FPodlaziFrame1VXSheet1DataChanged(0, 0);
    // The edits run against their numbers: NP shows in VXIntEdit5 and PP in VXIntEdit4.
    EXPECT_EQ(f->FAditionalFrame1->VXIntEdit5->text(), QString("3"));
    EXPECT_EQ(f->FAditionalFrame1->VXIntEdit4->text(), QString("1"));
    In().SetDouble("AdditionalBUZ.Zastavena plocha", 120);
    f->FPodlaziFrame1VXSheet2DataChanged(0, 0);
    EXPECT_EQ(f->FAditionalFrame1->VXDoubleEdit7->text(), QLocale().toString(120.0, 'f', 2));
    EXPECT_EQ(f->FAditionalFrame1->VXDoubleEdit6->text(), QLocale().toString(812.5, 'f', 2));
}

TEST_F(BuildingFrames, AnalyticWearTabFollowsTheWearMethod) {
    auto* f = Open<TFBudovaFrame>("Budova", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    // Method 2 comes twice, with 0 between and 1 at the end, so the tab has to go away and come
    // back, not just appear once.
    for (uint32_t method : {2u, 0u, 2u, 1u}) {
        SCOPED_TRACE(method);
        f->FOpotrebeniFrame1->VXSelection1->SetData(&method, soNormalSet);
        EXPECT_EQ(TabShown(f->VXPageControl1, f->TabSheet4), method == 2);
    }
    // The wear frame's own handler ran: the expert estimate shows its panel.
    EXPECT_TRUE(f->FOpotrebeniFrame1->VXPanel4->isVisibleTo(f->FOpotrebeniFrame1));
}

TEST_F(BuildingFrames, HouseRoofAndRowChoices) {
    auto* f = Open<TFDomekFrame>("Domek", VYHLASKA_76_2007);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->VXSelection3->isVisibleTo(f));
    uint32_t flat = 1, pitched = 0;
    // A value is stored first to show that a flat roof hides the attic choice without wiping the
    // item; the choice returns when the roof is pitched.
    In().SetByte("Podkrovi", 1);
    f->VXSelection1->SetData(&flat, soNormalSet);
    EXPECT_FALSE(f->VXSelection6->isVisibleTo(f));
    EXPECT_FALSE(f->VXLabel11->isVisibleTo(f));
    EXPECT_EQ(In().GetByte("Podkrovi"), 1);
    f->VXSelection1->SetData(&pitched, soNormalSet);
    EXPECT_TRUE(f->VXSelection6->isVisibleTo(f));
    // Under the last decree there is no row-house choice.
    f = Open<TFDomekFrame>("Domek", VYHLASKA_3_2008);
    EXPECT_FALSE(f->VXSelection3->isVisibleTo(f));
    EXPECT_FALSE(f->VXLabel8->isVisibleTo(f));
}

// A house of brick walls, no cellar and no attic, with a truss that allows none.
void Plain(TVXDataObject& in) {
    for (const char* item :
         {"D konstrukce", "Podsklepena", "Podkrovi", "Krov", "Patrovy", "Radovy", "Strecha"})
        in.SetByte(item, 0);
}

TEST_F(BuildingFrames, SelectedConstructionShowsItsOwnStandardDescription) {
    // A prefabricated house: the sample describes its construction 2 (walls) only.
    Prepare = [](TVXDataObject& in) {
        // The plain house first, then the one choice that differs; the other way round Plain would
        // set it back to 0.
        Plain(in);
        in.SetByte("D konstrukce", 2);
    };
    auto* f = Open<TFDomekFrame>("Domek", VYHLASKA_3_2008);
    ASSERT_NE(f, nullptr);
    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    // Cells have a usable rectangle once the page has been laid out, so pending events are worked
    // off before CellRect is asked.
    QCoreApplication::processEvents();
    TVXList* parts = In().GetList("Vybaveni");
    // The grid row is the index in the parts list, while a construction is known by its item
    // Konstrukce; -1 means the list has no such part.
    const auto rowOf = [&](uint8_t k) {
        for (uint16_t i = 0; i < parts->Count(); ++i)
            if (static_cast<TVXDataObject*>(parts->GetItem(i))->GetByte("Konstrukce") == k) return int32_t(i);
        return int32_t(-1);
    };
    const struct {
        // Construction 2 is stored as 1.
        uint8_t k; // from 0
        const char* text;
    } rows[] = {
        {1, "Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo"},
        {0, ""},
        {2, ""},
    };
    // The described construction comes first, so that the empty ones after it prove that the memo
    // is cleared and does not keep the old text.
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.k));
        const int32_t row = rowOf(r.k);
        ASSERT_GE(row, 0);
        const QRect cell = f->VSGrid1->CellRect(4, row);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(f->VSGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(f->VSGrid1->Row(), row);
        EXPECT_EQ(f->VSMemo1->Text().toStdString(), r.text);
        if (r.k == 1) Grab(f->TabSheet3, "domek_popis_konstrukce_2");
    }
}

TEST_F(BuildingFrames, CottageAtticRule) {
    Prepare = Plain;
    auto* f = Open<TFChataFrame>("Chata", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->VXSelection4->isVisibleTo(f));
    uint32_t none = 0, attic = 1;
    // Plain left Krov at 0. Choosing the attic raises it to 1 and hides VXSelection4; giving the
    // attic up shows that choice again but does not take the 1 back.
    f->VXSelection3->SetData(&attic, soNormalSet);
    EXPECT_EQ(In().GetByte("Krov"), 1);
    EXPECT_FALSE(f->VXSelection4->isVisibleTo(f));
    EXPECT_FALSE(f->VXLabel9->isVisibleTo(f));
    f->VXSelection3->SetData(&none, soNormalSet);
    EXPECT_TRUE(f->VXSelection4->isVisibleTo(f));
    EXPECT_EQ(In().GetByte("Krov"), 1);
}

TEST_F(BuildingFrames, AncillaryStandardEquipmentUntilDecree338) {
    // Under decree 173 the equipment is one panel on the frame and the two further tabs are
    // hidden; under 338 the panel gives way to TabSheet3 and the manual K4 panel.
    auto* v = Open<TFVedlejsiFrame>("Vedlejsi stavba", VYHLASKA_173_2000);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->VybaveniPanel->isVisibleTo(v));
    EXPECT_TRUE(v->VXDoubleEdit2->isVisibleTo(v));
    EXPECT_FALSE(v->K4ManualPanel->isVisibleTo(v));
    EXPECT_FALSE(TabShown(v->VXPageControl1, v->TabSheet3));
    EXPECT_FALSE(TabShown(v->VXPageControl1, v->TabSheet4));
    EXPECT_EQ(v->FNedostavbaFrame1->Mode(), 1);
    Grab(window_, "vedlejsi_173");

    auto* g = Open<TFGarazFrame>("Garáž", VYHLASKA_338_2001);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->VybaveniPanel->isVisibleTo(g));
    EXPECT_FALSE(g->FNedostavbaFrame1->isVisibleTo(g));
    EXPECT_TRUE(g->K4ManualPanel->isVisibleTo(g));
    EXPECT_TRUE(TabShown(g->VXPageControl1, g->TabSheet3));
    // The value is in the record while the box goes on and off: the box shows or hides the edit
    // and leaves 0.85 as it is.
    In().SetDouble("G vybaveni", 0.85);
    g->VXCheckBox4->SetChecked(true);
    EXPECT_TRUE(g->VXDoubleEdit1->isVisibleTo(g));
    g->VXCheckBox4->SetChecked(false);
    EXPECT_FALSE(g->VXDoubleEdit1->isVisibleTo(g));
    EXPECT_DOUBLE_EQ(In().GetDouble("G vybaveni"), 0.85);

    // Under the first decree the unfinished building follows "Stavba bez základů".
    v = Open<TFVedlejsiFrame>("Vedlejsi stavba", VYHLASKA_178_1994);
    // The place in the scroll box's column is checked by index, so the two must be direct
    // neighbours in the same layout.
    auto* stack = static_cast<QVBoxLayout*>(v->VXScrollBox1->Content()->layout());
    EXPECT_EQ(stack->indexOf(v->FNedostavbaFrame1), stack->indexOf(v->BezZakladuPanel) + 1);
}

TEST_F(BuildingFrames, GarageTypeChoicesRereadTheVolumeShares) {
    // The sample tables hold the shares of one garage type only: brick walls, no cellar, a truss
    // that allows an attic. Every other type has its shares not given.
    Prepare = [](TVXDataObject& in) {
        in.SetByte("D konstrukce", 0);
        in.SetByte("Podsklepena", 1);
        in.SetByte("Krov", 1);
        in.SetByte("Podkrovi", 0);
    };
    auto* g = Open<TFGarazFrame>("Garáž", VYHLASKA_540_2002);
    ASSERT_NE(g, nullptr);
    // The expected shares come from the table itself, which holds whole tenths: an entry of 85
    // would have to arrive in the record as 8.5.
    const uint16_t* held = GarazPodily(VYHLASKA_540_2002, 0, 0, 1);
    ASSERT_NE(held, nullptr);
    TVXList* parts = In().GetList("Vybaveni");
    ASSERT_GT(parts->Count(), 0u);
    // Reads the item afresh at each call, because a new garage type rewrites the shares. A share
    // that is not given is NaN, which equals nothing, itself included, so the check below uses
    // isnan.
    auto share0 = [&] { return static_cast<TVXDataObject*>(parts->GetItem(0))->GetDouble("ZP"); };
    struct Step {
        TVXSelection* choice;
        uint32_t value;
        bool held;
    };
    // The cellar counts as the walls do.
    const Step steps[] = {{g->VXSelection2, 0, true},
                          {g->VXSelection1, 1, false},
                          {g->VXSelection1, 0, true},
                          {g->VXSelection2, 1, false},
                          {g->VXSelection2, 0, true}};
    // The record starts with a cellar, a type without shares, so the first step must fetch them.
    // After that the result flips at each step, through the walls and then the cellar, which shows
    // the reread working both ways.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice->objectName().toStdString() + " " + std::to_string(step.value));
        uint32_t v = step.value;
        step.choice->SetData(&v, soNormalSet);
        if (step.held)
            EXPECT_NEAR(share0(), held[0] * 0.1, 1e-9);
        else
            EXPECT_TRUE(std::isnan(share0()));
    }
}

} // namespace
