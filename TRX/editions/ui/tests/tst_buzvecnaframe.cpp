// The cost method by price indicators of a savings-bank appraisal: the layout by property type and
// state mode, the indicator databases, the comparable indicators, the usable areas from the floors,
// the basis of the value, the take-over of the existing state and two frames of one appraisal.

#include "ReportTestKit.h"

#include "../../../buildings/tests/ThuFolders.h"
#include "AdjustmentFrames.h"
#include "BUZVecnaFrame.h"
#include "BankEditions.h"
#include "BankSectionFrames.h"
#include "CalcInfo.h"
#include "CatalogueVariants.h"
#include "CostValueRecords.h"
#include "FigureTexts.h"
#include "Grab.h"
#include "MarketFrames.h"
#include "Method.h"
#include "MistnostiFrame.h"
#include "Object.h"
#include "PodlaziFrame.h"
#include "Thu.h"
#include "TrhWindows.h"
#include "VXButton.h"
#include "VXCheckBox.h"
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
#include "VXStatusBar.h"
#include "VecnaThu.h"
#include "WindowHelpers.h"

#include <cmath>
#include <cstring>

namespace {

const std::string kFixtures = TRX_THU_FIXTURES;

// The window the object is edited in: it answers the appraisal, as the object windows of the
// report window do.
class TObjectWindowStandIn : public TVXChildForm, public IReportWindow {
public:
    explicit TObjectWindowStandIn(TVXReview* review) : review_(review) {}
    TVXReview* GetReview() const override { return review_; }

private:
    TVXReview* review_;
};

class BUZVecnaFrame : public ReportWindowTest {
protected:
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
        ResetPriceDatabasesForTest();
        PriceIndicatorState() = TPriceIndicatorState();
    }
    // The appraisal's property type and the parameters of its cost-value sections.
    void SetSection(uint16_t type, int32_t mode, uint32_t section = 16) {
        appraisal->ReviewData.SetWord("Typ nemovitosti", type);
        ASSERT_TRUE(appraisal->SetInterfaceItemIndexes(section, type, mode));
    }
    // A method of "Vecna THU" with a new input; future: the future state of a reconstruction.
    TVXMethod* NewMethod(bool future) {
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
        expect('J', f->VXPageControl1->isTabVisible(f->VXPageControl1->indexOf(f->TabSheet2)));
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
    for (double price : {4100.0, 4350.0, 3900.0}) {
        TVXDataObject* row = Row(DC_THU_ITEM());
        row->SetDouble("U CENA", price);
        list->Insert(row);
    }
    TFBUZVecnaFrame* f = Frame(method);
    ASSERT_NE(f, nullptr);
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
    auto* current = new TVXMethod(object);
    current->Review = appraisal.get();
    current->SetVariant(CatalogueVariant(*KnownVariantFacts("Vecna THU")));
    current->Input.SetDataClass(DC_VECNA_THU());
    current->Input.SetDouble("Jedn_cena", 5555.0);
    current->Input.SetDataObject("Přehled jednotek"_vx.c_str(),
                                 appraisal->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str()));
    object->Methods()->Insert(current);
    appraisal->GetObjects("Objects")->Insert(object);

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
        EXPECT_NE(current->VXSelection1->ChoiceTable(), future->VXSelection1->ChoiceTable());
        // Closing one leaves the other's choice whole.
        (currentFirst ? currentWindow : futureWindow).reset();
        TFBUZVecnaFrame* left = currentFirst ? future : current;
        ASSERT_NE(left->VXSelection1->ChoiceTable(), nullptr);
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
    Globals->OnDataChanged(f->VXDoubleEdit1);
    QApplication::processEvents();
    CalcInfo info;
    const double value = method->Calculate(&info);
    EXPECT_EQ(value, 1640000.0);
    EXPECT_EQ(method->Result.GetDouble("BUZ_RCS"), 2050000.0);
    QStringList panels;
    for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
        panels << main->VXStatusBar1->PanelText(i);
    EXPECT_TRUE(panels.join('|').contains(StatusLineCurrency(value))) << panels.join('|').toStdString();
}

} // namespace
