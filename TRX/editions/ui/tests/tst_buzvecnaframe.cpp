// The cost method by price indicators of a savings-bank appraisal: the layout by property type and
// state mode, the indicator databases, the comparable indicators, the usable areas from the floors,
// the basis of the value, the take-over of the existing state and two frames of one appraisal.

#include "ReportTestKit.h"

#include "AdjustmentFrames.h"
#include "BUZVecnaFrame.h"
#include "BankEditions.h"
#include "BankFrameTestKit.h"
#include "BankSectionFrames.h"
#include "CalcInfo.h"
#include "CatalogueVariants.h"
#include "CostValueRecords.h"
#include "EditorVybaveni.h"
#include "FigureTexts.h"
#include "Grab.h"
#include "MarketFrames.h"
#include "Method.h"
#include "MistnostiFrame.h"
#include "Object.h"
#include "PodlaziFrame.h"
#include "Thu.h"
#include "ThuFolders.h"
#include "TrhWindows.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"
#include "VecnaThu.h"
#include "WidgetTestUtils.h"
#include "WindowHelpers.h"

#include <cmath>
#include <cstring>

namespace {

const std::string kFixtures = TRX_THU_FIXTURES;

// The window the object is edited in: it answers the appraisal, as the object windows of the
// report window do.
class TObjectWindowStandIn : public TVXChildForm, public IReportWindow {
public:
    // Keeps a bare pointer and does not own the appraisal, so the appraisal has to outlive the
    // window.
    explicit TObjectWindowStandIn(TVXReview* review) : review_(review) {}
    TVXReview* GetReview() const override { return review_; }

private:
    TVXReview* review_;
};

class BUZVecnaFrame : public ReportWindowTest {
protected:
    // The frames and editions are installed first. The hierarchy and the catalogue left by an
    // earlier test are then dropped, so that the catalogue is built from this test's variants. The
    // databases are set up before any frame is made, since the choice a frame offers depends on
    // them.
    void SetUp() override {
        ReportWindowTest::SetUp();
        InstallMarketFrames();
        InstallBankEditions();
        InstallBankSectionFrames();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        // The variants get their operations before the catalogue lists them, as at start-up.
        RegisterVecnaThuVariants();
        BuildMethodologyCatalogue();
        UseDatabases(true);
        appraisal = std::make_unique<TVXReview>(GetMethodologyMarvelna());
    }
    // The order runs from user to used: windows hold frames that point to the methods' inputs, and
    // methods point to the appraisal, so windows go first and the appraisal last. The price
    // databases and the run's flags are global and are reset for the next test.
    void TearDown() override {
        windows.clear();
        methods.clear();
        appraisal.reset();
        ResetPriceDatabasesForTest();
        PriceIndicatorState() = TPriceIndicatorState();
        ReportWindowTest::TearDown();
    }
    // The sample databases, or folders without any; the flags of the run start afresh.
    static void UseDatabases(bool present) {
        if (present)
            SetFolders(kFixtures + "/urs", kFixtures + "/rts");
        else
            SetFolders(testutils::MakeTempDir("no-urs"), testutils::MakeTempDir("no-rts"));
        // Follows the change of folders, so that what was read from the old ones is dropped and
        // the next use reads the new ones. It matters in tests that switch databases midway.
        ResetPriceDatabasesForTest();
        PriceIndicatorState() = TPriceIndicatorState();
    }
    // The appraisal's property type and the parameters of its cost-value sections.
    void SetSection(uint16_t type, int32_t mode, uint32_t section = 16) {
        // Section 16 is the existing state and 17 the future one. The type is written both to the
        // appraisal and to the section's parameters. A failed assertion ends this helper alone;
        // the calling test goes on.
        appraisal->ReviewData.SetWord("Typ nemovitosti", type);
        ASSERT_TRUE(appraisal->SetInterfaceItemIndexes(section, type, mode));
    }
    // A method of "Vecna THU" with a new input; future: the future state of a reconstruction.
    TVXMethod* NewMethod(bool future) {
        // The variant comes from the catalogue, which SetUp has to have built, and it carries the
        // operation that Frame() uses to make the frame. The fixture owns the method through
        // methods; the returned pointer stays valid when that vector grows, because the vector
        // holds pointers.
        auto method = std::make_unique<TVXMethod>();
        method->Review = appraisal.get();
        method->SetVariant(CatalogueVariant(*KnownVariantFacts("Vecna THU")));
        method->Input.SetDataClass(DC_VECNA_THU());
        method->Input.SetBool("Is FullFuture", future);
        method->Input.SetBool("IsFuture", future);
        methods.push_back(std::move(method));
        return methods.back().get();
    }
    // The frame of the method, made through the variant in an object window of its own.
    TFBUZVecnaFrame* Frame(TVXMethod* method) {
        // The window is set up with the method's input before the variant makes the frame in it.
        // setParent then makes the window the frame's owner, so destroying the window destroys the
        // frame. A missing operation is reported here, but a frame of another class just gives
        // null, which callers assert.
        auto window = std::make_unique<TObjectWindowStandIn>(appraisal.get());
        window->SetFrameData(window.get(), &method->Input, nullptr);
        if (!method->Variant || !method->Variant->CreateFrame) {
            ADD_FAILURE() << "no frame operation";
            return nullptr;
        }
        TVXFrame* made = method->Variant->CreateFrame(method, window.get());
        if (!made) ADD_FAILURE() << "the variant made no frame";
        auto* frame = dynamic_cast<TFBUZVecnaFrame*>(made);
        if (!frame) return nullptr;
        frame->setParent(window.get());
        frame->resize(900, 1600);
        window->resize(900, 700);
        window->show();
        windows.push_back(std::move(window));
        return frame;
    }
    // Asks whether the control would be seen if its window were shown, so a hidden ancestor counts
    // as hidden. That includes a tab page that is not the current one, which is why some checks
    // name the tab page as the ancestor or ask the page control itself.
    static bool Shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }
    // A control of the frame by its name.
    static QWidget* W(QWidget* frame, const char* name) { return frame->findChild<QWidget*>(name); }
    template <class W> static W* Find(QWidget* frame, const char* name) { return frame->findChild<W*>(name); }
    static TVXDataObject* Row(TVXDataClass* cls) { return new TVXDataClassObject(cls); }

    std::unique_ptr<TVXReview> appraisal;
    std::vector<std::unique_ptr<TVXMethod>> methods;
    std::vector<std::unique_ptr<TObjectWindowStandIn>> windows;
};

struct LayoutCase {
    const char* name;
    uint16_t type;
    int32_t mode;
    bool databases;
    bool future;
    // The letters of what the valuer sees: D database choice, K "Poškození a nutné opravy", C cost
    // and statement, A unit areas, F floors, H house data, U unit data, J tab "Jednotky", P progress
    // columns, B demolition columns, T overall progress, O other structures, Y house type, X take-over.
    const char* shown;
    const char* unit;
    const char* reproduction;
};

TEST_F(BUZVecnaFrame, LayoutFollowsThePropertyTypeAndTheStateMode) {
    // In mode 0 there are no progress columns. Mode 1 adds the progress and demolition columns,
    // mode 2 the progress columns alone, and mode 3 goes with the future section 17 and the
    // take-over button. The reproduction item ends in "SS" for modes 0 and 1 and in "BS" for modes
    // 2 and 3.
    const LayoutCase cases[] = {
        {"family house, no database", 0, 0, false, false, "KFHOY", "m3", "Reprodukcni SS"},
        {"family house, databases", 0, 0, true, false, "DKFHOY", "m3", "Reprodukcni SS"},
        {"flat", 3, 0, true, false, "KAUO", "m2", "Reprodukcni SS"},
        {"apartment building, reconstruction", 106, 1, true, false, "DCFHJPBTOY", "m3", "Reprodukcni SS"},
        {"apartment building, new", 6, 2, true, false, "DCFHJPTOY", "m3", "Reprodukcni BS"},
        {"commercial", 50, 0, true, false, "DKFH", "m3", "Reprodukcni SS"},
        {"family house, future state", 0, 3, true, true, "DFHOYX", "m3", "Reprodukcni BS"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseDatabases(c.databases);
        SetSection(c.type, c.mode, c.future ? 17 : 16);
        TFBUZVecnaFrame* f = Frame(NewMethod(c.future));
        ASSERT_NE(f, nullptr);
        // Checks both directions: a control named in the case's letters must be seen, and one that
        // is not named must be hidden. "flat" is "KAUO", so the floors, F, fail that case if they
        // appear.
        const auto expect = [&c](char letter, bool seen) {
            EXPECT_EQ(seen, std::strchr(c.shown, letter) != nullptr) << letter;
        };
        expect('D', Shown(W(f, "VXPanel1")));
        expect('K', Shown(f->VXCheckBox2));
        expect('C', Shown(f->VXDoubleEdit3));
        expect('C', Shown(f->VXRichText2));
        expect('A', Shown(f->FJednotkyFrame1));
        expect('F', Shown(f->FPodlaziFrameVecna1));
        expect('H', Shown(W(f, "VXPanel7")));
        expect('U', Shown(W(f, "VXPanel8")));
        // The tab, not the page, is asked: the widget of a page that is not current is hidden even
        // when its tab is there.
        expect('J', f->VXPageControl1->isTabVisible(f->VXPageControl1->indexOf(f->TabSheet2)));
        // A grid column is hidden by giving it the width 0. 15 and 16 are the progress columns, 17
        // and 18 those of the demolition, and both of a pair have to be wide.
        expect('P', f->VSGrid1->ColWidth(15) > 0 && f->VSGrid1->ColWidth(16) > 0);
        expect('B', f->VSGrid1->ColWidth(17) > 0 && f->VSGrid1->ColWidth(18) > 0);
        expect('T', f->VXDoubleEdit9->isVisibleTo(f->TabSheet3));
        expect('O', Shown(W(f, "VXPanel6")));
        expect('Y', Shown(f->VXLabel23));
        expect('Y', Shown(f->VXSelection5));
        expect('X', Shown(f->VXButton3));
        EXPECT_EQ(f->VXLabel7->text().toStdString(), c.unit);
        EXPECT_EQ(VXToUtf8(f->ReproductionItem), c.reproduction);
        EXPECT_EQ(f->DataObject->GetDword("Typ_oceneni"), c.type);
        // The controls are found by their names.
        EXPECT_EQ(Find<TVXSelection>(f, "VXSelection1"), f->VXSelection1);
    }
}

TEST_F(BUZVecnaFrame, WithoutTheSectionTheAppraisalsTypeCountsInModeZeroOrThree) {
    appraisal->ReviewData.SetWord("Typ nemovitosti", 3);
    // -1 for both parameters takes the type and the mode from the sections. The frame then falls
    // back on the appraisal's own type, 3, and on the record's flags: mode 0 for a record of the
    // existing state, mode 3 for a future one.
    for (uint32_t id : {16u, 17u})
        ASSERT_TRUE(appraisal->SetInterfaceItemIndexes(id, -1, -1));
    TFBUZVecnaFrame* current = Frame(NewMethod(false));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->PropertyType, 3u);
    EXPECT_EQ(current->StateMode, 0u);
    EXPECT_TRUE(Shown(current->FJednotkyFrame1));
    TFBUZVecnaFrame* future = Frame(NewMethod(true));
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->StateMode, 3u);
    EXPECT_TRUE(Shown(future->VXButton3));
}

TEST_F(BUZVecnaFrame, AStoredGroupTheDatabaseDoesNotListIsKept) {
    SetSection(0, 0);
    TVXMethod* method = NewMethod(false);
    TVXDataObject& in = method->Input;
    in.SetByte("Zpusob", 0);
    // 0 is a valid stored value here, not an empty one, yet the sample database has no such group.
    // Refreshing the choice's options must not move it to a row that does exist.
    in.SetDword("rtsJKSOidx", 0);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    f->VXSelection2->UpdateParams();
    bool listed = false;
    for (const SelItem* r = f->VXSelection2->ChoiceTable(); r && r->value != SEL_END; ++r)
        listed = listed || r->value == 0;
    ASSERT_FALSE(listed) << "the fixture's database lists no group 0";
    EXPECT_EQ(in.GetDword("rtsJKSOidx"), 0u);
}

TEST_F(BUZVecnaFrame, DatabaseChoiceOffersWhatWasFoundAndFillsTheIndicator) {
    auto captions = [](TVXSelection* s) {
        s->UpdateParams();
        std::vector<std::string> out;
        for (const SelItem* r = s->ChoiceTable(); r && r->value != SEL_END; ++r)
            out.push_back(VXToUtf8(TVXString(r->caption)));
        return out;
    };
    SetSection(0, 0);
    TVXMethod* method = NewMethod(false);
    TVXDataObject& in = method->Input;
    // Stored with the second publisher: showing it changes no item.
    in.SetByte("Zpusob", 0);
    // Variant 9 and the price 1234 are not what the database would give, which is 3 and 4100, so a
    // frame that looked the indicator up again on loading would be caught.
    in.SetDword("rtsJKSOidx", 1);
    in.SetByte("KMCHidx", 9);
    in.SetDouble("Jedn_cena", 1234.0);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(captions(f->VXSelection1), (std::vector<std::string>{"RTS", "ÚRS", "žádná databáze"}));
    EXPECT_EQ(in.GetDword("rtsJKSOidx"), 1u);
    EXPECT_EQ(in.GetByte("KMCHidx"), 9);
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 1234.0);
    EXPECT_TRUE(Shown(W(f, "VXPanel2")));
    EXPECT_FALSE(Shown(W(f, "VXPanel3")));

    // Chosen by hand: the group's row, its first priced variant and that variant's price and unit.
    uint32_t rts = 0;
    // The choice's values are 0, 1 and 2 in the order of the captions checked above. Unlike
    // loading, a choice by hand runs the whole chain: group row 1 stays, variant 9 becomes 3, and
    // the price 1234 becomes 4100 with the unit "m3".
    f->VXSelection1->SetData(&rts, soNormalSet);
    EXPECT_EQ(in.GetDword("rtsJKSOidx"), 1u);
    EXPECT_EQ(in.GetByte("KMCHidx"), 3);
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 4100.0);
    EXPECT_EQ(VXToUtf8(in.GetString("Jednotka")), "m3");
    EXPECT_EQ(f->VXDoubleEdit1->text(), f->VXDoubleEdit1->FormatValue(4100.0));

    uint32_t urs = 1;
    f->VXSelection1->SetData(&urs, soNormalSet);
    EXPECT_TRUE(Shown(W(f, "VXPanel3")));
    EXPECT_FALSE(Shown(W(f, "VXPanel2")));
    EXPECT_EQ(in.GetDword("ursJKSOidx"), 0u);
    EXPECT_EQ(VXToUtf8(in.GetString("Jednotka")), "xxx");
    uint32_t none = 2;
    f->VXSelection1->SetData(&none, soNormalSet);
    EXPECT_FALSE(Shown(W(f, "VXPanel2")));
    EXPECT_FALSE(Shown(W(f, "VXPanel3")));

    // Without the databases only "žádná databáze" is offered.
    UseDatabases(false);
    TFBUZVecnaFrame* bare = Frame(NewMethod(false));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(captions(bare->VXSelection1), (std::vector<std::string>{"žádná databáze"}));
}

TEST_F(BUZVecnaFrame, ComparableIndicatorsGiveTheirAverageAndGoOneByOne) {
    SetSection(0, 0);
    TVXMethod* method = NewMethod(false);
    TVXDataObject& in = method->Input;
    in.SetByte("Zpusob", 1);
    TVXList* list = in.GetList("Urs_objekty");
    ASSERT_NE(list, nullptr);
    // The mean is (4100 + 4350 + 3900) / 3 = 4116.67 and also becomes the unit price "Jedn_cena";
    // the lowest and highest are 3900 and 4350.
    for (double price : {4100.0, 4350.0, 3900.0}) {
        TVXDataObject* row = Row(DC_THU_ITEM());
        row->SetDouble("U CENA", price);
        list->Insert(row);
    }
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    // The rows went into the list without passing through the frame, so the figures are asked for
    // explicitly.
    f->UpdateComparisonPrices();
    EXPECT_NEAR(in.GetDouble("Prum_jcena"), 12350.0 / 3, 1e-9);
    EXPECT_NEAR(in.GetDouble("Jedn_cena"), 12350.0 / 3, 1e-9);
    EXPECT_EQ(in.GetDouble("Min_jcena"), 3900.0);
    EXPECT_EQ(in.GetDouble("Max_jcena"), 4350.0);
    EXPECT_EQ(f->VXLabel13->text(), QString::fromUtf8("3900.00"));

    ASSERT_EQ(f->VXListView1->topLevelItemCount(), 3);
    EXPECT_FALSE(f->VXButton2->isEnabled());
    f->VXButton2->Click();
    EXPECT_EQ(list->Count(), 3u) << "nothing selected, nothing removed";
    // The first line is fetched anew on every turn, since the line of the removed row is gone.
    // After the last removal there is nothing to average, and the four figures have to be 0 and
    // not keep their previous values.
    for (int left = 3; left > 0; --left) {
        QTreeWidgetItem* line = f->VXListView1->topLevelItem(0);
        ASSERT_NE(line, nullptr);
        f->VXListView1->setCurrentItem(line);
        line->setSelected(true);
        EXPECT_TRUE(f->VXButton2->isEnabled());
        f->VXButton2->Click();
        EXPECT_EQ(list->Count(), static_cast<uint32_t>(left - 1));
    }
    for (const char* item : {"Prum_jcena", "Min_jcena", "Max_jcena", "Jedn_cena"})
        EXPECT_EQ(in.GetDouble(item), 0.0) << item;
    EXPECT_FALSE(f->VXButton2->isEnabled());
}

TEST_F(BUZVecnaFrame, UsableAreaComesFromTheUnitRowsOrTheFloor) {
    // Both types get the same floors. The first has units of 45.5 (kind 0) and 12.25 (kind 1); the
    // second has no units and 80 of its own. Type 0 adds the 80 to the residential area, 45.5 + 80
    // = 125.5, and type 50 to the other, 12.25 + 80 = 92.25.
    struct Case {
        uint16_t type;
        double residential, other;
    } cases[] = {{0, 125.5, 12.25}, {50, 45.5, 92.25}};
    TVXDataClass* floorClass = TVXDataClass::FindDataClass("DC_PODLAZI_VECNA");
    TVXDataClass* unitClass = TVXDataClass::FindDataClass("DC_JEDNOTKA");
    ASSERT_NE(floorClass, nullptr);
    ASSERT_NE(unitClass, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetSection(c.type, 0);
        TVXMethod* method = NewMethod(false);
        TVXDataObject& in = method->Input;
        TVXDataObject* listed = Row(floorClass);
        // A floor with unit rows: its own usable area does not count.
        listed->SetDouble("UPlocha", 1000.0);
        for (auto [kind, area] : {std::pair<uint8_t, double>{0, 45.5}, {1, 12.25}}) {
            TVXDataObject* unit = Row(unitClass);
            unit->SetByte("Typ_vymery", kind);
            unit->SetDouble("Prepoctena_plocha", area);
            listed->GetList("Jednotky")->Insert(unit);
        }
        in.GetList("Podlazi")->Insert(listed);
        TVXDataObject* plain = Row(floorClass);
        plain->SetDouble("UPlocha", 80.0);
        in.GetList("Podlazi")->Insert(plain);
        TFBUZVecnaFrame* f = Frame(method);
        ASSERT_NE(f, nullptr);
        f->VXButton6->Click();
        EXPECT_EQ(in.GetDouble("AdditionalBUZ.PP obytna"), c.residential);
        EXPECT_EQ(in.GetDouble("AdditionalBUZ.PP nebytova"), c.other);
        EXPECT_EQ(f->VXDoubleEdit4->text(), f->VXDoubleEdit4->FormatValue(c.residential));
    }
}

TEST_F(BUZVecnaFrame, FloorAreaBasisHidesTheDatabasePanelsAndBringsThemBack) {
    SetSection(0, 0);
    TFBUZVecnaFrame* house = Frame(NewMethod(false));
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(Shown(W(house, "VXPanel11"))) << "offered for the types 1 and 2 only";

    SetSection(1, 0);
    TVXMethod* method = NewMethod(false);
    method->Input.SetByte("Zpusob", 0);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Shown(W(f, "VXPanel11")));
    EXPECT_FALSE(Shown(f->VXDoubleEdit10));
    uint32_t area = 1;
    // Value 1 makes the floor area the basis: VXDoubleEdit10 appears, and the panels for the
    // databases and the floors go. Value 0 is the volume and undoes it.
    f->VXSelection7->SetData(&area, soNormalSet);
    EXPECT_TRUE(Shown(f->VXDoubleEdit10));
    for (QWidget* w : std::initializer_list<QWidget*>{W(f, "VXPanel1"), W(f, "VXPanel2"), W(f, "VXPanel3"),
                                                      W(f, "VXPanel4"), f->FPodlaziFrameVecna1})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    uint32_t volume = 0;
    f->VXSelection7->SetData(&volume, soNormalSet);
    EXPECT_FALSE(Shown(f->VXDoubleEdit10));
    for (QWidget* w : std::initializer_list<QWidget*>{W(f, "VXPanel1"), W(f, "VXPanel2"), W(f, "VXPanel4"),
                                                      f->FPodlaziFrameVecna1})
        EXPECT_TRUE(Shown(w)) << w->objectName().toStdString();
    // Going back must restore what was there, not show everything: with "Zpusob" 0 VXPanel2 was
    // the open database panel, so VXPanel3 stays hidden.
    EXPECT_FALSE(Shown(W(f, "VXPanel3"))) << "it was hidden before";
    EXPECT_LT(W(f, "VXPanel1")->y(), W(f, "VXPanel2")->y());
    EXPECT_LT(W(f, "VXPanel2")->y(), W(f, "VXPanel4")->y());
}

TEST_F(BUZVecnaFrame, TakingOverTheExistingStateKeepsTheRecordAFutureOne) {
    SetSection(0, 3, 17);
    TVXMethod* future = NewMethod(true);
    TFBUZVecnaFrame* f = Frame(future);
    ASSERT_NE(f, nullptr);
    TVXDataObject& in = future->Input;
    // A future record works on the overview "Přehled jednotek BS". After loading, its own item
    // "Přehled jednotek" refers to that very object, which the pointer comparison proves and which
    // the take-over must not disturb.
    TVXDataObject* futureOverview = appraisal->ReviewData.GetDataObject("Přehled jednotek BS"_vx.c_str());
    ASSERT_NE(futureOverview, nullptr);
    ASSERT_EQ(in.GetDataObject("Přehled jednotek"_vx.c_str()), futureOverview);

    // No existing state yet: nothing happens.
    in.SetDouble("Jedn_cena", 10.0);
    f->VXButton3->Click();
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 10.0);

    // The existing state: an object of the buildings section valued by the same method.
    TVXMSection* buildings = nullptr;
    for (TVXMSection* s : appraisal->Methodology->Sections)
        if (s->GridKey && std::string(s->GridKey) == "SG_OBJEKTY") buildings = s;
    ASSERT_NE(buildings, nullptr);
    auto* object = new TVXObject();
    object->Review = appraisal.get();
    object->Section = buildings;
    // The source gets the same variant as the future record and hangs on an object in the
    // buildings section, where the take-over finds it. Its input refers to the existing state's
    // overview, which must not come across with the price.
    auto* current = new TVXMethod(object);
    current->Review = appraisal.get();
    current->SetVariant(CatalogueVariant(*KnownVariantFacts("Vecna THU")));
    current->Input.SetDataClass(DC_VECNA_THU());
    current->Input.SetDouble("Jedn_cena", 5555.0);
    current->Input.SetDataObject("Přehled jednotek"_vx.c_str(),
                                 appraisal->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str()));
    object->Methods()->Insert(current);
    appraisal->GetObjects("Objects")->Insert(object);

    // 777 marks the value of the existing state. If the take-over had brought the source's flags
    // along, the record would count as an existing one, and the Compute call below could overwrite
    // this item.
    appraisal->ReviewData.SetDouble("Vecna stav SS", 777.0);
    f->VXButton3->Click();
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 5555.0);
    EXPECT_EQ(f->VXDoubleEdit1->text(), f->VXDoubleEdit1->FormatValue(5555.0));
    EXPECT_TRUE(in.GetBool("Is FullFuture"));
    EXPECT_TRUE(in.GetBool("IsFuture"));
    EXPECT_EQ(in.GetDataObject("Přehled jednotek"_vx.c_str()), futureOverview);
    ASSERT_NE(future->Variant->Compute, nullptr);
    future->Variant->Compute(future, nullptr, nullptr);
    EXPECT_EQ(appraisal->ReviewData.GetDouble("Vecna stav SS"), 777.0);
}

TEST_F(BUZVecnaFrame, TwoFramesOfOneAppraisalKeepTheirOwnTablesAndReproductionItem) {
    SetSection(0, 1, 16);
    ASSERT_TRUE(appraisal->SetInterfaceItemIndexes(17, 0, 3));
    for (bool currentFirst : {true, false}) {
        SCOPED_TRACE(currentFirst);
        TFBUZVecnaFrame* current = Frame(NewMethod(false));
        // Taken out of the fixture's list so that the test decides which window closes first; the
        // loop tries both orders. Frame() has just appended it, so back() is the right one.
        auto currentWindow = std::move(windows.back());
        windows.pop_back();
        TFBUZVecnaFrame* future = Frame(NewMethod(true));
        auto futureWindow = std::move(windows.back());
        windows.pop_back();
        ASSERT_NE(current, nullptr);
        ASSERT_NE(future, nullptr);
        EXPECT_EQ(VXToUtf8(current->ReproductionItem), "Reprodukcni SS");
        EXPECT_EQ(VXToUtf8(future->ReproductionItem), "Reprodukcni BS");
        current->VXSelection1->UpdateParams();
        future->VXSelection1->UpdateParams();
        // Different addresses mean that each frame has built a table of its own. With a shared
        // one, the window closed below would take the other frame's options with it.
        EXPECT_NE(current->VXSelection1->ChoiceTable(), future->VXSelection1->ChoiceTable());
        // Closing one leaves the other's choice whole.
        (currentFirst ? currentWindow : futureWindow).reset();
        TFBUZVecnaFrame* left = currentFirst ? future : current;
        ASSERT_NE(left->VXSelection1->ChoiceTable(), nullptr);
        // Reads the remaining table after the other frame is gone, first directly and then through
        // the control, which looks up its stored value in it.
        EXPECT_EQ(VXToUtf8(TVXString(left->VXSelection1->ChoiceTable()[0].caption)), "RTS");
        left->VXSelection1->GetData();
        EXPECT_EQ(left->VXSelection1->text(), QString("RTS"));
    }
}

TEST_F(BUZVecnaFrame, ClassificationTabIsGrabbed) {
    SetSection(0, 0);
    TVXMethod* method = NewMethod(false);
    method->Input.SetByte("Zpusob", 0);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    uint32_t rts = 0;
    f->VXSelection1->SetData(&rts, soNormalSet);
    f->window()->resize(1000, 900);
    f->resize(1000, 900);
    QApplication::processEvents();
    const QImage image = f->grab().toImage();
    image.save(testutils::GrabPath("buz-vecna-zatrideni.png"));
    EXPECT_GE(image.width(), 50);
    EXPECT_TRUE(testutils::NotOneColour(image));
}

TEST_F(BUZVecnaFrame, CostPageOfTheProgramHostsTheFrameAndTheStatusBarShowsTheValue) {
    main->InstallStatusHandlers();
    ASSERT_NE(
        Open(GetMethodologyMarvelna(), [](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", 0); }),
        nullptr);
    TFVecnaTrh* page = nullptr;
    for (TVXReviewInterfaceItem* item : review->InterfaceItems)
        if (item->Id == 16) {
            window->ActivateSection(item, true);
            QApplication::processEvents();
            page = dynamic_cast<TFVecnaTrh*>(window->CurrentFrame);
        }
    ASSERT_NE(page, nullptr);
    auto* f = dynamic_cast<TFBUZVecnaFrame*>(page->VariantFrame());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisibleTo(page));
    TVXMethod* method = page->Method();
    ASSERT_NE(method, nullptr);
    TVXDataObject& in = method->Input;
    // 500 m3 of enclosed volume; the indicator chosen from the sample database.
    auto* volume = new TVXDataClassObject(in.GetListClass("OP"));
    volume->SetExpression("OP", TVXExpression("500"));
    in.GetList("OP")->Insert(volume);
    // The sample decree tables hold no volume shares of buildings: the first construction takes
    // the whole volume.
    TVXList* constructions = in.GetList("Vybaveni");
    ASSERT_EQ(constructions->Count(), 26u);
    for (uint16_t i = 0; i < constructions->Count(); ++i)
        dynamic_cast<TVXDataObject&>(*constructions->GetItem(i)).SetDouble("ZP", i == 0 ? 100.0 : 0.0);
    uint32_t rts = 0;
    f->VXSelection1->SetData(&rts, soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 4100.0);

    // A fifth worn, as the valuer's estimate; the change recomputes the page's object.
    in.SetDouble("Opotrebeni.Opotrebeni", 20.0);
    // The wear was written to the input directly, so the change is announced by hand, naming an
    // edit of the frame as its source. Without it nothing would tell the page to recompute.
    Globals->OnDataChanged(f->VXDoubleEdit1);
    QApplication::processEvents();
    CalcInfo info;
    const double value = method->Calculate(&info);
    // 500 m3 × 4100 = 2050000 is the reproduction cost "BUZ_RCS"; less 20 percent wear it leaves
    // 2050000 × 0.8 = 1640000.
    EXPECT_EQ(value, 1640000.0);
    EXPECT_EQ(method->Result.GetDouble("BUZ_RCS"), 2050000.0);
    QStringList panels;
    // The texts are joined because the check does not care which panel carries the value; the
    // separator keeps two neighbours from running together into a match.
    for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
        panels << main->VXStatusBar1->PanelText(i);
    EXPECT_TRUE(panels.join('|').contains(StatusLineCurrency(value))) << panels.join('|').toStdString();
}

// The constructions grid and the unit sheets inside the frame.
class BUZVecnaTabs : public BUZVecnaFrame {
protected:
    // The store is a member of the fixture and is installed globally. It starts empty, so the
    // offers in a test are those the test itself puts in.
    void SetUp() override {
        BUZVecnaFrame::SetUp();
        SetEditorVybaveniStore(&store);
    }
    // The reverse order of SetUp: the frames go with the base class first, while the store they
    // use is still installed, and after that the pointer is taken back.
    void TearDown() override {
        BUZVecnaFrame::TearDown();
        SetEditorVybaveniStore(nullptr);
    }
    static TVXDataObject* At(TVXList* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(list->GetItem(i));
    }
    // Moves the grid to the cell, which gives it an editor, and clicks the middle of that editor.
    // It serves the check boxes in columns 7 and 8 as well as the splitting in column 19.
    static void ClickCell(TVXGrid* grid, int32_t col, int32_t row) {
        ASSERT_TRUE(grid->NewSelection(col, row));
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
        QApplication::processEvents();
    }
    TVXDataObject* Overview() { return appraisal->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str()); }
    // The area is kept in "Plocha" for the list "Garaze" and in "Upravena plocha" otherwise. The
    // number is the count before the insertion plus one, so the first unit is "1".
    TVXDataObject* AddUnit(const char* list, double area) {
        auto* row = new TVXDataClassObject(Overview()->GetListClass(list));
        row->SetDouble(std::strcmp(list, "Garaze") == 0 ? "Plocha" : "Upravena plocha", area);
        row->SetString("Cislo", Utf8ToVX(std::to_string(Overview()->GetList(list)->Count() + 1).c_str()));
        Overview()->GetList(list)->Insert(row);
        return row;
    }
    TEditorVybaveni store;
};

TEST_F(BUZVecnaTabs, ConstructionsFollowTheTypeAndTheirCellsTheStandard) {
    SetSection(1, 0);
    appraisal->ReviewData.SetDword("Typ stavby", 1);
    TVXMethod* method = NewMethod(false);
    method->Input.SetDword("Typ", 34);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    auto* grid = Find<TVXGrid>(f, "VSGrid1");
    ASSERT_NE(grid, nullptr);
    TVXList* rows = method->Input.GetList("Vybaveni");
    // Built on loading: 26 constructions of a family house, none begun.
    EXPECT_EQ(f->BuildingCategory, 2);
    EXPECT_EQ(f->ConstructionCount, 26);
    ASSERT_EQ(rows->Count(), 26u);
    ASSERT_EQ(grid->RowCount(), 26);
    EXPECT_EQ(grid->Cell(1, 0), QString::fromUtf8("1. Základy"));
    EXPECT_TRUE(grid->Cell(1, 25).startsWith("26. "));
    EXPECT_EQ(grid->Cell(3, 0), "%");
    EXPECT_EQ(grid->Cell(5, 0), "100");
    EXPECT_EQ(grid->Cell(8, 0), "1");
    EXPECT_EQ(grid->Cell(12, 0), QString::fromUtf8("Kč"));
    EXPECT_EQ(grid->Cell(15, 0), "0,00");
    EXPECT_DOUBLE_EQ(At(rows, 25)->GetDouble("Rozestavenost"), 0.0);
    // Mode 0: no progress or demolition columns to enter.
    for (int col = 0; col < 20; ++col) {
        SCOPED_TRACE(col);
        const bool editable = col == 4 || col == 5 || (col >= 7 && col <= 10) || col == 19;
        // AllowedCell is true for a cell that takes no entry, hence the negation. The open ones in
        // this mode are the description, the share, the four standard columns and the splitting.
        EXPECT_EQ(grid->AllowedCell(col, 0), !editable);
    }

    // Below standard: priced by hand from the computed price; standard: nothing to price.
    At(rows, 0)->SetDouble("Computed_cena", 20000);
    At(rows, 0)->SetByte("Podil", 40);
    // Below standard is "S1", column 7. The price offered is the share of the computed one, 40
    // percent of 20000 = 8000, and column 11 opens for a change by hand. Going back to standard,
    // column 8, sets the price to 0 and closes column 11.
    ClickCell(grid, 7, 0);
    EXPECT_TRUE(At(rows, 0)->GetBool("S1"));
    EXPECT_FALSE(At(rows, 0)->GetBool("S2"));
    EXPECT_DOUBLE_EQ(At(rows, 0)->GetDouble("Cena"), 8000.0);
    EXPECT_EQ(grid->Cell(7, 0), "1");
    EXPECT_EQ(grid->Cell(8, 0), "0");
    EXPECT_FALSE(grid->AllowedCell(11, 0));
    ClickCell(grid, 8, 0);
    EXPECT_TRUE(At(rows, 0)->GetBool("S2"));
    EXPECT_DOUBLE_EQ(At(rows, 0)->GetDouble("Cena"), 0.0);
    EXPECT_TRUE(grid->AllowedCell(11, 0));

    // A part of 7 splits into 4 kept and 3 copied; the last row's copy goes above it.
    At(rows, 2)->SetByte("Podil", 7);
    // An odd share cannot be halved evenly, and the larger piece stays with the clicked row.
    // "Index" tells the parts apart: 0 is the first part of a construction and 1 the copy.
    ClickCell(grid, 19, 2);
    ASSERT_EQ(rows->Count(), 27u);
    EXPECT_EQ(grid->Cell(5, 2), "4");
    EXPECT_EQ(grid->Cell(5, 3), "3");
    EXPECT_EQ(At(rows, 3)->GetByte("Index"), 1);
    EXPECT_EQ(grid->Cell(1, 3), grid->Cell(1, 2));
    ClickCell(grid, 19, 26);
    ASSERT_EQ(rows->Count(), 28u);
    // The copy has pushed the last row down: row 26, the one clicked, is now the copy with index
    // 1, and the first part follows it at 27.
    EXPECT_EQ(At(rows, 26)->GetByte("Index"), 1);
    EXPECT_EQ(At(rows, 27)->GetByte("Index"), 0);

    // The only part of a construction stays; a part joins the first of its construction.
    {
        testutils::MessageBoxRecorder boxes;
        EXPECT_FALSE(grid->DeleteLine(0));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Poslední položku dané konstrukce nelze odstranit.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba!!");
    }
    // The 3 percent of the removed part return to the row it came from, 4 + 3 = 7, in the grid and
    // in the stored data.
    EXPECT_TRUE(grid->DeleteLine(3));
    ASSERT_EQ(rows->Count(), 27u);
    EXPECT_EQ(grid->Cell(5, 2), "7");
    EXPECT_EQ(At(rows, 2)->GetByte("Podil"), 7);
}

TEST_F(BUZVecnaTabs, DescriptionsComeFromTheStoreAndAddedConstructionsArePricedByHand) {
    SetSection(1, 0);
    TVXMethod* method = NewMethod(false);
    method->Input.SetDword("Typ", 34);
    // Both descriptions belong to category 2; the last argument is the construction they are
    // offered for. Row 1 of the grid is construction 2, so its list holds the first text and not
    // the second.
    StoreVybaveniItem(&store, "zdivo cihelné"_vx, 2, 2);
    StoreVybaveniItem(&store, "pasy betonové"_vx, 2, 1);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    TVXGrid* grid = f->VSGrid1;
    TVXList* rows = method->Input.GetList("Vybaveni");

    // An offer used long ago: choosing it makes it the most recent of its construction again.
    store.GetItem(0, 2)->SetByte("Counter", 5);
    ASSERT_TRUE(grid->NewSelection(4, 1));
    auto* combo = dynamic_cast<TVXComboBox*>(grid->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QString::fromUtf8("zdivo cihelné"));
    combo->setCurrentIndex(0);
    ASSERT_TRUE(grid->SetData(4, 1));
    EXPECT_EQ(VXToUtf8(At(rows, 1)->GetString("Popis")), "zdivo cihelné");
    // Choosing a stored text adds no second copy, so the count stays 2, while "Counter" falls from
    // 5 back to 0, the mark of the most recent.
    ASSERT_EQ(store.GetCount(2), 2);
    EXPECT_EQ(store.GetItem(0, 2)->GetByte("Counter"), 0);
    // A typed description becomes the valuer's own offer of that construction.
    ASSERT_TRUE(grid->NewSelection(4, 1));
    combo = dynamic_cast<TVXComboBox*>(grid->CurrentEditor());
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QString::fromUtf8("zdivo z tvárnic"));
    ASSERT_TRUE(grid->SetData(4, 1));
    EXPECT_EQ(VXToUtf8(At(rows, 1)->GetString("Popis")), "zdivo z tvárnic");
    EXPECT_EQ(store.GetCount(2), 3);
    EXPECT_EQ(VybaveniOffers(&store, 13, 2, 2, 0).size(), 2u);

    // The valuer's own construction: after the table's, no standard, the price as entered.
    const auto enterPergola = [](QWidget* dialog) {
        auto* name = dialog->findChild<TVXStringEdit*>("VXStringEdit1");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromUtf8("Pergola"));
        name->SetData(nullptr, soNormalSet);
        double price = 15000;
        dialog->findChild<TVXDoubleEdit*>("VXDoubleEdit2")->SetData(&price, soNormalSet);
        dialog->findChild<TVXButton*>("VXButton1")->click();
    };
    testutils::OnNextModal(enterPergola);
    // The click returns after the modal dialog has closed, so the answer is registered before it.
    // The new row gets "Konstrukce" 26, counted from 0, but is captioned from 1, hence "27.
    // Pergola".
    f->AddConstButton->click();
    ASSERT_EQ(rows->Count(), 27u);
    TVXDataObject* added = At(rows, 26);
    EXPECT_EQ(added->GetByte("Konstrukce"), 26);
    EXPECT_EQ(grid->Cell(1, 26), QString::fromUtf8("27. Pergola"));
    EXPECT_DOUBLE_EQ(added->GetDouble("Cena"), 15000.0);
    EXPECT_EQ(added->GetInt8("Image idx"), 4);
    EXPECT_TRUE(grid->AllowedCell(7, 26));
    EXPECT_TRUE(grid->AllowedCell(10, 26));
    EXPECT_FALSE(grid->AllowedCell(11, 26));
    // No number is left after 254: the valuer is told and nothing is added.
    added->SetByte("Konstrukce", 254);
    {
        testutils::MessageBoxRecorder boxes;
        testutils::OnNextModal(enterPergola);
        f->AddConstButton->click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Další konstrukci nelze přidat.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba!!");
    }
    EXPECT_EQ(rows->Count(), 27u);
    added->SetByte("Konstrukce", 26);
    ASSERT_TRUE(grid->NewSelection(4, 26));
    // The buttons depend on the selected row: they show for the valuer's own construction, and
    // they hide for one from the table, such as row 3, and once the added one is deleted.
    EXPECT_FALSE(f->DelConstButton->isHidden());
    EXPECT_FALSE(f->EditConstButton->isHidden());
    f->DelConstButton->click();
    EXPECT_EQ(rows->Count(), 26u);
    EXPECT_TRUE(f->DelConstButton->isHidden());
    ASSERT_TRUE(grid->NewSelection(4, 3));
    EXPECT_TRUE(f->EditConstButton->isHidden());

    f->VXPageControl1->setCurrentWidget(f->TabSheet3);
    f->window()->resize(1250, 700);
    f->resize(1250, 700);
    QApplication::processEvents();
    const QImage image = f->grab().toImage();
    image.save(testutils::GrabPath("buz-vecna-vybaveni.png"));
    EXPECT_TRUE(testutils::NotOneColour(image));
}

TEST_F(BUZVecnaTabs, UnitsShareTheReproductionCostAndFollowTheValuersEntries) {
    SetSection(6, 2);
    // The future state's reproduction cost as the valuer keeps it typed in the per-part totals.
    appraisal->ReviewData.SetByte("Druh casti", 1);
    appraisal->ReviewData.SetBool("Rekapitulace.Manuální součty BS"_vx.c_str(), true);
    appraisal->ReviewData.SetDouble("Reprodukcni BS", 2400000);
    // The two areas add up to 62.5 + 57.5 = 120, and 2400000 / 120 = 20000 is the price per unit
    // of area that both flats share.
    AddUnit("Byty", 62.5);
    AddUnit("Byty", 57.5);
    TVXMethod* method = NewMethod(false);
    auto* other = new TVXDataClassObject(method->Input.GetListClass("Ostatni stavby"));
    other->SetString("Nazev", "Plot"_vx);
    method->Input.GetList("Ostatni stavby")->Insert(other);
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
    auto* flats = Find<TVXSheet>(f, "BytySheet");
    ASSERT_TRUE(flats && Find<TVXSheet>(f, "NebytySheet") && Find<TVXSheet>(f, "VXSheet1"));
    EXPECT_EQ(f->ReproductionItem, "Reprodukcni BS");
    // Mode 2 values the future state: the caption gains "BS", and column 11 is visible, which the
    // existing state hides.
    EXPECT_EQ(flats->Columns.GetItem(9)->Caption, QString::fromUtf8("věcná hodnota BS"));
    EXPECT_TRUE(flats->Columns.GetItem(11)->Visible);
    EXPECT_FALSE(f->VXSheet1->Columns.GetItem(10)->Enabled);

    // The building's wear and progress as the cost computation left them.
    method->Input.SetDouble("Opotrebeni.Opotrebeni", 25);
    method->Input.SetDouble("Rozestavenost", 50);
    f->VXButton7->click();
    QApplication::processEvents();
    TVXList* units = Overview()->GetList("Byty");
    // For each flat: unit price, reproduction cost, value after wear, value after progress. For
    // the first: 62.5 × 20000 = 1250000, less 25 percent wear 937500, and of that the 50 percent
    // finished 468750.
    const double expected[2][4] = {{20000, 1250000, 937500, 468750}, {20000, 1150000, 862500, 431250}};
    for (uint16_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TVXDataObject* u = At(units, i);
        EXPECT_DOUBLE_EQ(u->GetDouble("JRC"), expected[i][0]);
        EXPECT_DOUBLE_EQ(u->GetDouble("RC"), expected[i][1]);
        EXPECT_DOUBLE_EQ(u->GetDouble("VHB"), expected[i][2]);
        EXPECT_DOUBLE_EQ(u->GetDouble("VHS"), expected[i][3]);
        EXPECT_DOUBLE_EQ(u->GetDouble("Opotrebeni"), 25);
        EXPECT_DOUBLE_EQ(u->GetDouble("Rozestavenost"), 50);
    }
    EXPECT_EQ(flats->GetRowDataObject(1), At(units, 1));

    // A unit price typed into the sheet: its row follows, with the area rounded to hundredths.
    f->VXPageControl1->setCurrentWidget(f->TabSheet2);
    QApplication::processEvents();
    // Row 0 alone departs from the shared price: 62.5 × 21000 = 1312500, × 0.75 = 984375, × 0.5 =
    // 492187.5, which is rounded to the whole number 492188. With the progress at 100 the last two
    // values meet.
    EnterCell(flats, 0, 6, "21000");
    TVXDataObject* first = At(units, 0);
    EXPECT_DOUBLE_EQ(first->GetDouble("JRC"), 21000);
    EXPECT_DOUBLE_EQ(first->GetDouble("RC"), 1312500);
    EXPECT_DOUBLE_EQ(first->GetDouble("VHB"), 984375);
    EXPECT_DOUBLE_EQ(first->GetDouble("VHS"), 492188);
    EnterCell(flats, 0, 10, "100");
    EXPECT_DOUBLE_EQ(first->GetDouble("VHS"), 984375);
    f->window()->resize(1250, 600);
    f->resize(1250, 600);
    QApplication::processEvents();
    const QImage image = f->grab().toImage();
    image.save(testutils::GrabPath("buz-vecna-jednotky.png"));
    EXPECT_TRUE(testutils::NotOneColour(image));

    // Other structures: with the progress shown, quantity × price × progress, then the wear.
    f->VXPageControl1->setCurrentWidget(f->TabSheet1);
    QApplication::processEvents();
    TVXSheet* sheet = f->OstatniSheet;
    ASSERT_TRUE(sheet->isVisibleTo(f));
    EnterCell(sheet, 0, 3, "12");
    // The comma is the decimal separator of the entry. 12 × 2345.67 × 0.5 = 14074.02 is the
    // reproduction cost, and with no wear yet the value equals it. The wear of 40 percent then
    // lowers the value to 0.6 × 14074.02 and leaves the cost alone.
    EnterCell(sheet, 0, 5, "2345,67");
    EnterCell(sheet, 0, 6, "50");
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 14074.02);
    EXPECT_DOUBLE_EQ(other->GetDouble("VH"), 14074.02);
    EnterCell(sheet, 0, 8, "40");
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 14074.02);
    EXPECT_NEAR(other->GetDouble("VH"), 0.6 * 14074.02, 1e-9);
    EXPECT_EQ(f->OstatniSheetEditControlEnable(7), 1);
    EXPECT_EQ(f->OstatniSheetEditControlEnable(9), 1);
    EXPECT_EQ(f->OstatniSheetEditControlEnable(8), 0);
}

TEST_F(BUZVecnaTabs, InTheExistingStateUnitsShowOneValue) {
    SetSection(6, 0);
    TFBUZVecnaFrame* f = Frame(NewMethod(false));
    ASSERT_NE(f, nullptr);
    for (TVXSheet* sheet : {f->BytySheet, f->NebytySheet, f->VXSheet1}) {
        // The value stands in column 9 of the flats' sheet and in column 8 of the other two. The
        // two columns after it serve unfinished buildings and are hidden in mode 0.
        const int32_t value = sheet == f->BytySheet ? 9 : 8;
        EXPECT_EQ(sheet->Columns.GetItem(value)->Caption, QString::fromUtf8("věcná hodnota"));
        EXPECT_FALSE(sheet->Columns.GetItem(value + 1)->Visible);
        EXPECT_FALSE(sheet->Columns.GetItem(value + 2)->Visible);
    }
    EXPECT_EQ(f->ReproductionItem, "Reprodukcni SS");
    // Without a reproduction cost every unit's price becomes 0.
    TVXDataObject* flat = AddUnit("Byty", 50);
    // The unit was added after the frame was made, so the button has to read the list as it is at
    // the click. With no cost to share, the unit price is 0 and so is the unit's cost.
    f->VXButton7->click();
    EXPECT_DOUBLE_EQ(flat->GetDouble("JRC"), 0.0);
    EXPECT_DOUBLE_EQ(flat->GetDouble("RC"), 0.0);
}

} // namespace
