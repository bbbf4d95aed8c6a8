// The frame of the administrative income method in the object window of a decree appraisal: panels
// by decree and by the valuation kind and the switches, the rent grids' recalculation, the land
// taken from the appraisal, and the embedded objects added and opened in windows of their own.

#include "AdjustmentFrames.h"
#include "AdminIncomeRecords.h"
#include "Budova.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ControlVyhlaska.h"
#include "DecreeMethodologies.h"
#include "Grab.h"
#include "IncomeAppraisal.h"
#include "MarketFrames.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Objekt.h"
#include "Objekt4Multi.h"
#include "Options.h"
#include "Pozemky.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "Structures.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VynosAdmin.h"
#include "VynosFrame.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// False also when something between the widget and the frame is hidden, such as a tab page that is
// not the current one. It does not need the frame itself to be on screen.
bool Shown(QWidget* w, QWidget* frame) {
    return w->isVisibleTo(frame);
}

// A window of the decree that is no object window, hosting the frame on a record of its own.
class TPlainHost : public TVXChildForm, public IVyhlaskaWindow {
public:
    // One decree answers both for the method and for the appraisal, so the two cannot differ in
    // this host.
    explicit TPlainHost(VyhlaskaCode decree) : decree_(decree) { resize(900, 600); }
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return decree_; }
    VyhlaskaCode ReviewVyhlaska() const override { return decree_; }

private:
    VyhlaskaCode decree_;
};

// A test makes an income object with NewIncomeObject, shows it with Open and reads the method's
// record through In(). One review and one main object window exist at a time; making the next
// closes the previous window first.
class VynosFrame : public ::testing::Test {
protected:
    // Runs once for all the tests of the suite. What is registered here is shared by them, while
    // SetUp renews the parts that a test changes.
    static void SetUpTestSuite() {
        testutils::UseCzechLocale();
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        RegisterStructureKinds();
        RegisterPozemky();
        RegisterVynosAdminClasses();
        BuildMethodologyCatalogue();
        InstallMarketFrames();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    void SetUp() override {
        InitVXControls();
        // Reset here and again in TearDown, so that no option changed in one test reaches another.
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        // Answers message boxes with No while it lives, so that no test waits for a person.
        quiet_ = std::make_unique<testutils::MessageBoxRecorder>(IDNO);
    }

    // The order matters. The windows go first, because they show objects of the review. The
    // recorder and the status outlast them, since closing may still ask something and CloseWindow
    // reads the list of child windows from status_.
    void TearDown() override {
        CloseWindow();
        review_.reset();
        quiet_.reset();
        status_.reset();
        Globals->SetDefaults();
    }

    void CloseWindow() {
        // Walks a copy of the list, since deleting a window may change the original. Windows that
        // are no QWidget give null, and deleting null does nothing.
        for (TVXChildWindow& c : std::vector<TVXChildWindow>(status_->ChildWindows))
            delete dynamic_cast<QWidget*>(c.Window);
        // The pointer is null when the window is already gone, so a repeated call does no harm.
        delete window_.data();
        // No event loop runs between the tests, so objects marked with deleteLater would otherwise
        // live on into the next window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window is closed before its review is replaced, as it still refers to the objects in
    // there.
    void NewReview(VyhlaskaCode decree) {
        CloseWindow();
        review_ = std::make_unique<TVXReview>(GetDecreeMethodology(decree));
        SetSampleLandPrices(review_->ReviewData);
    }

    // A new "Výnosová hodnota" object in the buildings' section of the decree methodology.
    TVXObject* NewIncomeObject(VyhlaskaCode decree) {
        // Replaces the review, so an object returned by an earlier call must not be used after
        // this.
        NewReview(decree);
        auto* object = new TVXObject();
        object->Review = review_.get();
        review_->GetObjects("Objects")->Insert(object);
        // The section comes before GetMethod, which relies on the methods that the section brings.
        // The review and the list are set first, so the object already has its surroundings by
        // then.
        object->SetSection(review_->Methodology->FindSection("SG_OBJEKTY"));
        TVXMethod* m = object->GetMethod(0);
        // If no variant of this kind exists, the one set by default stays; if there are several,
        // the last one wins.
        for (TVXMVariant* v : m->MethodDesc->Variants)
            if (v->Kind == 103) m->SetVariant(v);
        return object;
    }

    // Opens the object in the object window of the valuation lists.
    TFVynosFrame* Open(TVXObject* object, const std::function<void(TVXDataObject&)>& prepare = {}) {
        // Done before the window is made, so that the frame starts from these values, as with a
        // stored appraisal.
        if (prepare) prepare(object->GetMethod(0)->Input);
        CloseWindow();
        // The window's constructor takes no arguments: the object is handed over through the
        // class, so this call must come before it.
        TFObjekt::SetCreatingObject(object);
        window_ = new TFObjekt();
        window_->resize(1000, 900);
        window_->show();
        QCoreApplication::processEvents();
        // Null when the variant's frame is of another class, hence the check after each opening
        // that a test builds on.
        return dynamic_cast<TFVynosFrame*>(window_->VariantFrame());
    }

    // Usable only while the window is open; after CloseWindow there is no method to read.
    TVXDataObject& In() { return window_->Method()->Input; }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> quiet_;
    std::unique_ptr<TVXReview> review_;
    // The window closes with its object: it may be gone before the test ends.
    QPointer<TFObjekt> window_;
};

// Nothing is prepared in the record, so every value read here is a default that came with the new
// object or its frame.
TEST_F(VynosFrame, NewObjectUnder3Of2008StartsWithTheDefaults) {
    TVXObject* object = NewIncomeObject(VYHLASKA_3_2008);
    TFVynosFrame* f = Open(object);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(VXToQString(window_->Method()->Variant->Name), U("Výnosová metoda 3"));
    // The decree reaches the frame as the window's FrameParam.
    EXPECT_EQ(window_->FrameParam, VYHLASKA_3_2008);
    EXPECT_EQ(f->VXPageControl1->tabText(0), U("Zatřídění"));
    EXPECT_EQ(f->VXPageControl1->tabText(1), U("Popis"));
    EXPECT_EQ(f->GroupSkupina->CurrentValue(), 2);
    EXPECT_EQ(f->EditZivotnost->text(), "30");
    EXPECT_EQ(In().GetDouble("Opravy"), 0.5);
    EXPECT_TRUE(f->VXCheckBox1->isChecked());
    EXPECT_TRUE(f->VXCheckBox2->isChecked());
    EXPECT_TRUE(f->VXCheckBox3->isChecked());
    // 3/2008: no land rent of the early decrees, no life and annual costs.
    EXPECT_FALSE(Shown(f->PanelNajemPozemku, f));
    EXPECT_FALSE(Shown(f->PanelZivotnost, f));
    EXPECT_TRUE(Shown(f->PanelNaklady, f));
    EXPECT_TRUE(Shown(f->PanelSkupina, f));
    EXPECT_TRUE(Shown(f->VXCheckBox1, f));
    // Starts at 0, so that the 26 can only come from the handler.
    uint16_t context = 0;
    f->FTextEditorFrame1VXRichText1GetContext(nullptr, context);
    EXPECT_EQ(context, 26);
    EXPECT_EQ(f->VXSelection2->text(), U("Nemovitosti pro výrobu a garážování"));
}

// Each decree is opened with the same record, so differences between the rows come from the decree
// alone.
TEST_F(VynosFrame, PanelsFollowTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        bool costs, group, sameOwner, landRent, life;
        QString purpose, complex;
    };
    // The rows run by date, and each panel changes at one decree. Costs start with 540/2002, the
    // group with 617/2006 and the same-owner box with 3/2008; the land rent ends after 325/2002
    // and the life after 640/2004. Storage drops out of the purpose with 540/2002, and the
    // paragraph cited changes from 23 to 31a with 452/2003.
    const Case cases[] = {
        {VYHLASKA_338_2001, false, false, false, true, true,
         U("Nemovitosti pro výrobu, skladování a garážování"), U("Ocenění podle §23 (soubor staveb)")},
        {VYHLASKA_325_2002, false, false, false, true, true,
         U("Nemovitosti pro výrobu, skladování a garážování"), U("Ocenění podle §23 (soubor staveb)")},
        {VYHLASKA_540_2002, true, false, false, false, true, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §23 (soubor staveb)")},
        {VYHLASKA_452_2003, true, false, false, false, true, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §31a (soubor staveb)")},
        {VYHLASKA_640_2004, true, false, false, false, true, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §31a (soubor staveb)")},
        {VYHLASKA_617_2006, true, true, false, false, false, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §31a (soubor staveb)")},
        {VYHLASKA_76_2007, true, true, false, false, false, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §31a (soubor staveb)")},
        {VYHLASKA_3_2008, true, true, true, false, false, U("Nemovitosti pro výrobu a garážování"),
         U("Ocenění podle §31a (soubor staveb)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decree);
        // The value 2 chooses the complex of buildings, whose caption names the paragraph and so
        // differs between the decrees.
        TFVynosFrame* f =
            Open(NewIncomeObject(c.decree), [](TVXDataObject& in) { in.SetByte("Oceneni", 2); });
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Shown(f->PanelNaklady, f), c.costs);
        EXPECT_EQ(Shown(f->PanelSkupina, f), c.group);
        EXPECT_EQ(Shown(f->VXCheckBox1, f), c.sameOwner);
        EXPECT_EQ(Shown(f->PanelNajemPozemku, f), c.landRent);
        // Asks for the panel's own flag. Shown would also be false when a parent of the panel is
        // hidden, which says nothing about the decree.
        EXPECT_EQ(f->PanelZivotnost->isHidden(), !c.life);
        EXPECT_EQ(f->VXSelection2->text(), c.purpose);
        EXPECT_EQ(f->VXSelection3->text(), c.complex);
    }
}

// The conversion changes the record itself, not just the display, so both are checked.
TEST_F(VynosFrame, EarlyDecreesConvertThePurposeByMeaning) {
    // Pairs of stored and converted value. Several old values may fall together, as 9 and 5 both
    // become 2, and 6 and 7 both become 0; 0, 3 and 4 stay as they are.
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {{10, 4}, {8, 3}, {9, 2}, {5, 2}, {6, 0},
                                                            {7, 0},  {3, 3}, {4, 4}, {0, 0}};
    for (auto [stored, shown] : cases) {
        SCOPED_TRACE(int(stored));
        // The stored value is copied under a name of its own, because before C++20 a lambda cannot
        // capture a structured binding directly.
        TFVynosFrame* f = Open(NewIncomeObject(VYHLASKA_338_2001),
                               [s = stored](TVXDataObject& in) { in.SetByte("Druh kap", s); });
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(In().GetByte("Druh kap"), shown);
        // The caption is looked up by the converted value, so a selection left on the old value
        // would show here.
        EXPECT_EQ(f->VXSelection2->text(),
                  VXToQString(TVXString(FindSelItem(shown, VynosAdminPurposeItems5())->caption)));
    }
    // Checked once more against a written-out text, since the loop takes its captions from the
    // same table as the frame.
    TFVynosFrame* f =
        Open(NewIncomeObject(VYHLASKA_338_2001), [](TVXDataObject& in) { in.SetByte("Druh kap", 10); });
    EXPECT_EQ(f->VXSelection2->text(), U("Majetková práva"));
}

// Goes through the combinations in one open frame, so each step starts from the state the last one
// left. The order of the steps is part of the test.
TEST_F(VynosFrame, KindAndSwitchesShowTheirRows) {
    TFVynosFrame* f = Open(NewIncomeObject(VYHLASKA_617_2006));
    ASSERT_NE(f, nullptr);
    // An assertion in these helpers leaves only the helper, so the test goes on after a failed
    // choice.
    auto choose = [](TVXSelection* s, uint32_t value) { ASSERT_TRUE(s->SetData(&value, soNormalSet)); };
    auto tick = [](TVXCheckBox* b, bool value) { ASSERT_TRUE(b->SetData(&value, soNormalSet)); };
    // A building: no usual rents; the land-price rows with the same owner; the building list.
    EXPECT_FALSE(Shown(f->PanelVynosyObvykle, f));
    EXPECT_TRUE(Shown(f->PanelPozemek, f));
    EXPECT_FALSE(Shown(f->PanelNajemPoz, f));
    EXPECT_TRUE(Shown(f->PanelSeznam, f));
    EXPECT_FALSE(Shown(f->PanelSeznamPozemky, f));
    EXPECT_FALSE(Shown(f->PanelNaklCena, f));
    // The automatic land price: its edits are read-only.
    EXPECT_FALSE(f->EditCenaPoz->isEnabled());
    // Switching the automatic price off frees the price and the total area together.
    tick(f->VXCheckBox2, false);
    EXPECT_TRUE(f->EditCenaPoz->isEnabled());
    EXPECT_TRUE(f->EditCelkVymera->isEnabled());

    // Kind 1 is the only one of the three tried here that shows the usual rents.
    choose(f->VXSelection3, 1);
    EXPECT_TRUE(Shown(f->PanelVynosyObvykle, f));
    // A complex: no land-price rows even with the same owner, and the land list.
    choose(f->VXSelection3, 2);
    EXPECT_FALSE(Shown(f->PanelVynosyObvykle, f));
    EXPECT_FALSE(Shown(f->PanelPozemek, f));
    EXPECT_TRUE(Shown(f->PanelSeznamPozemky, f));
    EXPECT_TRUE(Shown(f->PanelSeznam, f));

    // With this box off, the costs are typed instead of being taken from embedded objects: the
    // cost rows appear and both lists go, although the kind is still the complex.
    tick(f->VXCheckBox3, false);
    EXPECT_TRUE(Shown(f->PanelNaklCena, f));
    EXPECT_TRUE(Shown(f->PanelNaklCenaBez, f));
    EXPECT_TRUE(Shown(f->PanelNaklCenaPoz, f));
    EXPECT_FALSE(Shown(f->PanelSeznam, f));
    EXPECT_FALSE(Shown(f->PanelSeznamPozemky, f));

    choose(f->VXSelection3, 0);
    // Swaps the land-price rows for the land rent, and ticking it again swaps them back; the two
    // are not shown together. The box itself is hidden under this decree, yet its value still
    // steers the rows.
    tick(f->VXCheckBox1, false);
    EXPECT_TRUE(Shown(f->PanelNajemPoz, f));
    EXPECT_FALSE(Shown(f->PanelPozemek, f));
    tick(f->VXCheckBox1, true);
    EXPECT_FALSE(Shown(f->PanelNajemPoz, f));
    EXPECT_TRUE(Shown(f->PanelPozemek, f));

    // Before 617/2006 there is no land of a complex.
    f = Open(NewIncomeObject(VYHLASKA_540_2002), [](TVXDataObject& in) { in.SetByte("Oceneni", 2); });
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Shown(f->PanelSeznam, f));
    EXPECT_FALSE(Shown(f->PanelSeznamPozemky, f));
    // Without a land list there is no typed land cost either: only the general cost row appears.
    tick(f->VXCheckBox3, false);
    EXPECT_FALSE(Shown(f->PanelNaklCenaPoz, f));
    EXPECT_TRUE(Shown(f->PanelNaklCena, f));
}

// Area, rent per unit and income hang together as area times rent. The steps change one of them at
// a time and check which other one is derived from it.
TEST_F(VynosFrame, RentGridsKeepTheirRowsConsistent) {
    TFVynosFrame* f = Open(NewIncomeObject(VYHLASKA_452_2003), [](TVXDataObject& in) {
        for (const char* name : {"Kanceláře", "Sklad"}) {
            // The row takes its class from the list it goes into, so that its fields fit that
            // list.
            auto* row = new TVXDataClassObject(in.GetListClass("Vynosy"));
            row->SetString("Nazev", Utf8ToVX(name));
            in.GetList("Vynosy")->Insert(row);
        }
    });
    ASSERT_NE(f, nullptr);
    TVXGrid* g = f->VXGrid1;
    // Two records and one more row, which carries only captions.
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cell(0, 0), U("Název:"));
    EXPECT_EQ(g->Cell(1, 0), U("Kanceláře"));
    // Values not given show empty cells; the last row has only the captions.
    EXPECT_EQ(g->Cell(3, 0), QString());
    EXPECT_EQ(g->Cell(1, 2), QString());
    EXPECT_EQ(g->Cell(9, 2), U("Kč"));
    for (int c = 0; c < 10; ++c) {
        // Preset to 9, which is neither answer, so a handler that leaves the state alone fails.
        // The cells for data, columns 1, 3, 5 and 8, give 0 and the captions between them give 1.
        uint8_t state = 9;
        f->GridsEnableCell(g, c, 0, state);
        EXPECT_EQ(state, (c == 1 || c == 3 || c == 5 || c == 8) ? 0 : 1) << c;
    }

    auto* row = dynamic_cast<TVXDataObject*>(In().GetList("Vynosy")->GetItem(0));
    // The record is written directly, so the handler is called by hand with the column and the
    // row, as after an edit. Column 3 is the area, 5 the rent and 8 the income.
    row->SetDouble("Vymera", 40);
    f->GridsDataChanged(g, 3, 0); // area alone: nothing to derive
    EXPECT_TRUE(std::isnan(row->GetDouble("Hodnota")));
    row->SetDouble("JCena", 1500);
    f->GridsDataChanged(g, 5, 0);
    // 40 times 1500 gives 60000.
    EXPECT_EQ(row->GetDouble("Hodnota"), 60000);
    EXPECT_EQ(g->Cell(8, 0), "60000");
    row->SetDouble("Hodnota", 66000);
    f->GridsDataChanged(g, 8, 0);
    // A typed income keeps the rent and corrects the area: 66000 / 1500 = 44.
    EXPECT_EQ(row->GetDouble("Vymera"), 44);
    EXPECT_EQ(row->GetDouble("JCena"), 1500);
    EXPECT_EQ(g->Cell(3, 0), "44");
    // Area and rent of 0 with an income: nothing changes.
    auto* second = dynamic_cast<TVXDataObject*>(In().GetList("Vynosy")->GetItem(1));
    second->SetDouble("Vymera", 0);
    second->SetDouble("JCena", 0);
    second->SetDouble("Hodnota", 5000);
    // With a rent of 0 the area would be 5000 / 0, which has no result, so the zeros must stay.
    f->GridsDataChanged(g, 8, 1);
    EXPECT_EQ(second->GetDouble("Vymera"), 0);
    EXPECT_EQ(second->GetDouble("JCena"), 0);
    // Without an area a rent derives it from the income.
    second->SetDouble("Vymera", NAN);
    second->SetDouble("JCena", 50);
    f->GridsDataChanged(g, 5, 1);
    // A missing area is stored as NAN and, unlike 0, counts as not given, so it is worked out from
    // the income kept from before: 5000 / 50 = 100.
    EXPECT_EQ(second->GetDouble("Vymera"), 100);

    // Until now the cells held the plain numbers left by the handler, such as 44. Reading the data
    // again puts them into their display format.
    g->GetData();
    EXPECT_EQ(g->Cell(3, 0), U("44,000"));
    // The thousands are separated by a no-break space, so the plain one in the literal is
    // exchanged before comparing.
    EXPECT_EQ(g->Cell(5, 0), U("1 500").replace(' ', QChar(0xA0)));
}

TEST_F(VynosFrame, AutomaticLandTakesTheAppraisalsLand) {
    TVXObject* object = NewIncomeObject(VYHLASKA_3_2008);
    // Adds one land object with a single plot. The section is set before the plot is added,
    // because GetMethod(0) needs it; the UIDs keep the two objects apart.
    auto addLand = [&](uint32_t uid, double area) {
        auto* land = new TVXObject();
        land->Review = review_.get();
        land->Data.SetDword("UID", uid);
        review_->GetObjects("Objects")->Insert(land);
        land->SetSection(review_->Methodology->FindSection("SG_POZEMKY"));
        AddSamplePlot(land->GetMethod(0), area);
    };
    // Both are added before the window opens, since the totals are expected as soon as the frame
    // stands.
    addLand(5, 500);
    addLand(6, 250);
    TFVynosFrame* f = Open(object);
    ASSERT_NE(f, nullptr);
    // 500 + 250 = 750, so the areas are summed over all the land objects and not taken from the
    // first.
    EXPECT_DOUBLE_EQ(In().GetDouble("Celk vymera"), 750);
    // 75000 for an area of 750 is 100 per unit, which rests on the sample land prices set in
    // NewReview.
    EXPECT_DOUBLE_EQ(In().GetDouble("Cena poz"), 75000);
    EXPECT_FALSE(f->EditCenaPoz->text().isEmpty());
}

// Follows an embedded building from the empty list to its own window and back into the warnings
// and figures of the method that hosts it. The land gets the same start in the second list.
TEST_F(VynosFrame, EmbeddedObjectsAreAddedOpenedAndValuedWithoutKp) {
    TVXObject* object = NewIncomeObject(VYHLASKA_3_2008);
    TFVynosFrame* f = Open(object, [](TVXDataObject& in) { in.SetByte("Oceneni", 2); });
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Shown(f->PanelSeznamPozemky, f));
    TVXListView* view = f->VXListView1;
    // An empty list still has one item, the row for adding.
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(0), U("Přidat objekt"));
    ASSERT_NE(view->InsertOneItem(-1, nullptr), nullptr);
    ASSERT_EQ(In().GetList("Seznam")->Count(), 1u);
    auto* entry = dynamic_cast<TVXDataObject*>(In().GetList("Seznam")->GetItem(0));
    // The list entry is a record of its own and holds the embedded object in its "Object" field,
    // so the row's status and the object's data stay apart.
    auto* building = dynamic_cast<TVXObject*>(entry->GetBasic("Object"));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->Review, review_.get());
    // The embedded object knows the method it belongs to, besides the review.
    EXPECT_EQ(building->HostMethod, window_->Method());
    ASSERT_NE(building->Section, nullptr);
    EXPECT_STREQ(building->Section->GridKey, "SG_OBJEKTY");
    ASSERT_EQ(building->MethodCount(), 1u);
    // The section is the usual one for buildings, but the method is the one meant for embedding in
    // the income valuation, and it is the only one.
    EXPECT_EQ(building->GetMethod(0)->MethodDesc, GetVyhl003VynosAdminMD());
    EXPECT_EQ(VXToQString(building->GetMethod(0)->Variant->Name), U("Budova"));

    ASSERT_NE(f->VXListView2->InsertOneItem(-1, nullptr), nullptr);
    auto* landEntry = dynamic_cast<TVXDataObject*>(In().GetList("Seznam pozemky")->GetItem(0));
    auto* land = dynamic_cast<TVXObject*>(landEntry->GetBasic("Object"));
    ASSERT_NE(land, nullptr);
    EXPECT_STREQ(land->Section->GridKey, "SG_POZEMKY");
    EXPECT_EQ(land->GetMethod(0)->MethodDesc, GetVyhl003VynosAdminPozemekMD());

    // Opening the row: a window of its own, a child of the object window and the active one.
    f->VXListView1CreateInterface(view, In().GetList("Seznam"), entry);
    // One entry only: the main object window is not in this list, which is why CloseWindow deletes
    // it separately.
    ASSERT_EQ(status_->ChildWindows.size(), 1u);
    auto* second = dynamic_cast<TFObjekt4Multi*>(status_->ChildWindows[0].Window);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(status_->ChildWindows[0].Parent, window_.data());
    EXPECT_EQ(status_->ActiveWindow, second);
    EXPECT_EQ(second->Object(), building);
    EXPECT_TRUE(second->isVisible());
    // The building in it is valued without Kp: its figures carry no "Kp = ".
    CalcInfo ci;
    building->GetMethod(0)->Calculate(&ci);
    EXPECT_EQ(ci.Flags & CI_KP, 0u);

    // The empty building fails its check: a warning of the method, the stop sign in its row.
    TVXConsistList list;
    window_->Method()->IsConsistent(list);
    bool prefixed = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TVXConsistItem item = list.GetItem(i);
        // Only the start of the text is compared: it tells which embedded valuation a warning
        // comes from, and what follows is the embedded method's own message.
        if (item.kind == citWarning && VXToQString(item.text).startsWith(U("Nákladové ocenění - stavby - ")))
            prefixed = true;
    }
    EXPECT_TRUE(prefixed);
    // The row's status is set while the host method calculates, so this must come before the
    // status is read.
    window_->Method()->Calculate(&ci);
    EXPECT_EQ(entry->GetInt8("Status"), 0);
    // The view does not follow the record by itself here; it is filled again so that the icon
    // matches the new status.
    view->GetData();
    EXPECT_FALSE(view->topLevelItem(0)->icon(0).isNull());
    window_->grab().save(testutils::GrabPath("vynos_embedded.png"));
}

// An embedded object needs a host method, and this window has none. The insertion must give null
// and leave no half-made entry in the record.
TEST_F(VynosFrame, RowOutsideAnObjectWindowIsDropped) {
    NewReview(VYHLASKA_3_2008);
    TPlainHost host(VYHLASKA_3_2008);
    TVXDataClassObject record(DC_VYNOSOVA());
    // Hands the record to the next form that is built, so nothing else may be created between this
    // line and the frame.
    SetNextFormData(&record, nullptr);
    auto* f = new TFVynosFrame(&host, &host);
    // Called by hand, since the host is put together in code here.
    host.Loaded();
    host.show();
    EXPECT_EQ(f->VXListView1->InsertOneItem(-1, nullptr), nullptr);
    EXPECT_EQ(record.GetList("Seznam")->Count(), 0u);
    // Just the row for adding is left, as before the attempt.
    EXPECT_EQ(f->VXListView1->topLevelItemCount(), 1);
    EXPECT_EQ(f->VXListView2->InsertOneItem(-1, nullptr), nullptr);
    EXPECT_EQ(record.GetList("Seznam pozemky")->Count(), 0u);
}

// Made above all for its pictures, which are saved but compared with nothing; the two checks at
// the end cover the panels that set this case apart.
TEST_F(VynosFrame, ClassificationPageUnder617WithAComplex) {
    TFVynosFrame* f = Open(NewIncomeObject(VYHLASKA_617_2006), [](TVXDataObject& in) {
        in.SetByte("Oceneni", 2);
        auto* row = new TVXDataClassObject(in.GetListClass("Vynosy"));
        row->SetString("Nazev", "Obchodní prostory v přízemí"_vx);
        row->SetDouble("Vymera", 120);
        row->SetDouble("JCena", 1800);
        // Agrees with the other two values, 120 times 1800, so the row is one that the grid itself
        // could have left.
        row->SetDouble("Hodnota", 216000);
        in.GetList("Vynosy")->Insert(row);
    });
    ASSERT_NE(f, nullptr);
    // Lets the content take its full height, so that the picture also holds what the scroll box
    // would cut off.
    f->VXScrollBox1->Content()->adjustSize();
    QWidget* content = f->VXScrollBox1->Content();
    content->grab().save(testutils::GrabPath("vynos_zatrideni_617_soubor.png"));
    window_->grab().save(testutils::GrabPath("vynos_window_617_soubor.png"));
    EXPECT_TRUE(Shown(f->PanelSeznamPozemky, f));
    EXPECT_FALSE(Shown(f->PanelZivotnost, f));
}

} // namespace
