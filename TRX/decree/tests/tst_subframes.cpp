// The sub-frames of the object frames: the Kp frame's panels by mode, limit class and decree, and
// the adjustment frames' panels, lists, recomputation and refusals, each on its nested record.

#include "AdjustmentFrames.h"
#include "AdjustmentRecords.h"
#include "ControlVyhlaska.h"
#include "Grab.h"
#include "KPFrame.h"
#include "Ki.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds the class of a record that holds one nested record per sub-frame, so that one host can
// serve frames for six different record classes. The table and the class are function statics,
// filled on the first call. That call comes from SetUp, after SetUpTestSuite has registered the
// model, and every later record shares the same class object.
TVXDataClass* HostClass() {
    static DataItem rows[] = {
        {"KP", dtDataObject, DC_KP(), 0, 0, 1, nullptr},
        {"Pamatka", dtDataObject, DC_KULTURNI_PAMATKA(), 0, 0, 1, nullptr},
        {"Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA(), 0, 0, 1, nullptr},
        {"VPodil", dtDataObject, DC_VLASTNICKY_PODIL(), 0, 0, 1, nullptr},
        {"Radon", dtDataObject, DC_RADON(), 0, 0, 1, nullptr},
        {"Opotrebeni", dtDataObject, DC_OPOTREBENI_BASE(), 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // The callback creates the nested records on a new host record, so Sub finds each of them
    // without further preparation. The names repeat those of the table above: a frame added to
    // these tests needs its name in both places.
    static TVXDataClass dc("DC_TST_SUBFRAMES", 0, rows, 0, [](TVXDataObject* r) {
        for (const char* n : {"KP", "Pamatka", "Nedostavba", "VPodil", "Radon", "Opotrebeni"})
            r->CreateDataObject(n, VX_NO_INDEX);
    });
    return &dc;
}

// The object frame's window: its decree and its appraisal.
class THost : public TVXChildForm, public IVyhlaskaWindow, public IReportWindow {
public:
    // The appraisal is only borrowed. The fixture holds it and releases it after the host.
    THost(VyhlaskaCode decree, TVXReview* review) : decree_(decree), review_(review) { resize(640, 600); }
    // Both decree queries give the one decree passed to the constructor, so a frame gets the same
    // answer whichever interface it asks.
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return decree_; }
    VyhlaskaCode ReviewVyhlaska() const override { return decree_; }
    TVXReview* GetReview() const override { return review_; }

private:
    VyhlaskaCode decree_;
    TVXReview* review_;
};

// Fixture that gives each test a new appraisal and a new host record, while Make puts the frame
// under test on a host window. The tests then work on both sides of the binding: they set widgets
// and read the nested record, or write the record and read the widgets.
class SubFrames : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, because HostClass asks for the registered record
    // classes as soon as a record is created.
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        // Message boxes are recorded and answered with OK, so a refusal inside a frame does not
        // stop the run waiting for a user.
        boxes_ = std::make_unique<testutils::MessageBoxRecorder>(IDOK);
        review_ = std::make_unique<TVXReview>();
        // The appraisal needs its data class before a test can write a field such as the valuation
        // date into it.
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        record_ = std::make_unique<TVXDataClassObject>(HostClass());
    }
    // Releases in dependency order. The host goes first because its frame works on a record nested
    // in record_ and on review_, and both must outlive it.
    void TearDown() override {
        host_.reset();
        record_.reset();
        review_.reset();
        boxes_.reset();
        // No event loop runs between tests, so widgets given to deleteLater would stay alive.
        // Delivering the deferred deletions here ends them while the application status still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        Globals->SetDefaults();
    }

    // A host window of the decree whose data object is the record; the frame is made on it.
    template <typename F> F* Make(VyhlaskaCode decree) {
        // This must come directly before the host is constructed, since it sets the data for the
        // next form made. The host would otherwise come up without the record.
        SetNextFormData(record_.get(), nullptr);
        // Assigning host_ destroys the previous host, so a second Make in one test ends the life
        // of the frame that the first one returned.
        host_ = std::make_unique<THost>(decree, review_.get());
        // The host is passed both as the parent and as the window the frame belongs to. The test
        // gets a plain pointer and must not delete it.
        auto* frame = new F(host_.get(), host_.get());
        // Loading comes after the frame is made so that the frame takes part in it: the tests
        // expect DataObject to be the nested record as soon as Make returns.
        host_->Loaded();
        frame->resize(620, 560);
        return frame;
    }

    // The result belongs to record_, so a pointer kept by a test is stale once record_ is
    // replaced, as KpManualColumnsByMode does for each case.
    TVXDataObject* Sub(const char* name) { return record_->GetDataObject(name); }

    // The result of saving is not checked. The pictures are for looking at and do not decide
    // whether a test passes.
    static void Grab(QWidget* w, const char* name) {
        w->grab().save(testutils::GrabPath(QString("%1.png").arg(name)));
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes_;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<THost> host_;
};

// Which panels of the Kp frame are shown (relative to the frame).
struct KpPanels {
    // The order of the members is the order in which Shown fills them. All are panels except byty,
    // which is a check box inside the block.
    bool ki, accessory, block, columns, byty, kiPanel, korekce;
};

KpPanels Shown(TFKPFrame* f) {
    // The host is never shown, so isVisible would be false throughout. isVisibleTo answers whether
    // the widget would appear if the frame did, and so also counts a widget inside a hidden panel
    // as hidden.
    auto v = [f](QWidget* w) { return w->isVisibleTo(f); };
    return {v(f->VXPanel5),     v(f->VXPanel2), v(f->VXPanel4),      v(f->VXPanel3),
            v(f->VXCheckBox14), v(f->KiPanel),  v(f->KorekceKPPanel)};
}

// Compares a nested part only when the part around it is expected to show: without the block, the
// values given for the columns, flats and Ki panel are not looked at, and without the columns the
// flats box is not. It is a macro so that a failure is reported at the line of the calling test.
#define EXPECT_PANELS(f, ki_, acc_, block_, cols_, byty_, kip_, kor_)                                        \
    do {                                                                                                     \
        const KpPanels p = Shown(f);                                                                         \
        EXPECT_EQ(p.ki, ki_);                                                                                \
        EXPECT_EQ(p.accessory, acc_);                                                                        \
        EXPECT_EQ(p.block, block_);                                                                          \
        if (block_) {                                                                                        \
            EXPECT_EQ(p.columns, cols_);                                                                     \
            EXPECT_EQ(p.kiPanel, kip_);                                                                      \
            if (cols_) {                                                                                     \
                EXPECT_EQ(p.byty, byty_);                                                                    \
            }                                                                                                \
        }                                                                                                    \
        EXPECT_EQ(p.korekce, kor_);                                                                          \
    } while (0)

// In mode 0 nothing but the correction panel appears, and the second argument of SetMode sets its
// limits: class 3 gives -20 to 20 here, and class 0 removes the panel.
TEST_F(SubFrames, KpModeZeroShowsOnlyTheCorrection) {
    TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
    EXPECT_EQ(f->DataObject, Sub("KP"));
    f->SetMode(0, 3, 0);
    EXPECT_PANELS(f, false, false, false, false, false, false, true);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MinValue, -20);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MaxValue, 20);
    // The manual choice reaches the record even in this mode, but it must not bring up the Kp
    // block.
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(Sub("KP")->GetBool("No automaticky KP"));
    EXPECT_PANELS(f, false, false, false, false, false, false, true);
    // The own correction shows its value, up-down and justification together.
    EXPECT_FALSE(f->VXDoubleEdit1->isVisibleTo(f));
    f->VXCheckBox16->SetChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{f->VXLabel1, f->VXDoubleEdit1, f->VXRichText1})
        EXPECT_TRUE(w->isVisibleTo(f));
    // Class 0: no correction at all.
    f->SetMode(0, 0, 0);
    // The box for the own correction is still ticked at this point, so the class alone takes the
    // panel away.
    EXPECT_FALSE(f->KorekceKPPanel->isVisibleTo(f));
}

// In mode 100 the Kp block depends on two boxes. The accessory box opens the block, and the manual
// box then replaces the name of the giving building with the columns. The giver is found through
// its UID: 77 stands both on the object in the appraisal and in the Kp record.
TEST_F(SubFrames, KpModeHundredOffersTheBlockOnlyToAnAccessory) {
    auto* giver = new TVXObject();
    giver->Data.SetString("Name", "Rodinný dům"_vx);
    giver->Data.SetDword("UID", 77);
    review_->GetObjects()->Insert(giver);
    Sub("KP")->SetDword("UID", 77);
    TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_617_2006);
    f->InitFrameParams(100, 4);
    // Not an accessory: the box, the Ki choice at the top and the correction, no Kp block.
    EXPECT_PANELS(f, true, true, false, false, false, false, true);
    // Position as well as visibility matters here: the Ki choice must be the first item of the
    // frame's layout.
    EXPECT_EQ(f->layout()->indexOf(f->VXPanel5), 0);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MaxValue, 25);

    f->VXCheckBox15->SetChecked(true);
    // Accessory, automatic: the block with the name of the building that gives Kp, no correction.
    EXPECT_PANELS(f, true, true, true, false, false, false, false);
    EXPECT_TRUE(f->VXLabel6->isVisibleTo(f));
    EXPECT_EQ(f->NameLabel->text(), QString::fromUtf8("Rodinný dům"));
    // Manual entry swaps the contents of the block: columns, flats box and correction appear, and
    // the giver's name goes.
    f->VXCheckBox1->SetChecked(true);
    EXPECT_PANELS(f, true, true, true, true, true, false, true);
    EXPECT_FALSE(f->NameLabel->isVisibleTo(f));
    Grab(f, "kpframe_mode100");

    // No object with the recorded UID: label and name hidden.
    f->VXCheckBox1->SetChecked(false);
    // UID 78 belongs to no object of the appraisal. It is written past the widgets, so SetMode is
    // called again to make the frame look the giver up anew.
    Sub("KP")->SetDword("UID", 78);
    f->SetMode(100, 4, 1);
    EXPECT_FALSE(f->VXLabel6->isVisibleTo(f));
    EXPECT_FALSE(f->NameLabel->isVisibleTo(f));

    // Before 617/2006 there is no accessory box.
    TFKPFrame* old = Make<TFKPFrame>(VYHLASKA_540_2002);
    old->SetMode(100, 1, 0);
    EXPECT_FALSE(old->VXPanel2->isVisibleTo(old));
}

// Goes through the modes with columns. Modes 2 and 6 add the flats box, and modes 5 and 6 show the
// Ki panel inside the block instead of the Ki choice outside it, which is why the first
// expectation is mode < 5.
TEST_F(SubFrames, KpManualColumnsByMode) {
    struct Case {
        int mode;
        bool byty, kiPanel;
    };
    for (const Case& c :
         {Case{1, false, false}, Case{2, true, false}, Case{5, false, true}, Case{6, true, true}}) {
        SCOPED_TRACE(c.mode);
        // A new record for each case keeps the manual flag and the bits of "Map KP" from carrying
        // over to the next mode.
        record_ = std::make_unique<TVXDataClassObject>(HostClass());
        // Set before the frame exists, so the columns must appear from the stored value, without a
        // click.
        Sub("KP")->SetBool("No automaticky KP", true);
        TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
        f->SetMode(c.mode, 1, 1);
        EXPECT_PANELS(f, c.mode < 5, false, true, true, c.byty, c.kiPanel, true);
        // The second caption ends with a space, which is part of the comparison.
        EXPECT_EQ(f->VXCheckBox1->text(), QString::fromUtf8(c.mode < 5 ? "Stanovit koeficient Kp manuálně"
                                                                       : "Stanovit koeficient Kp a Ki "));
        // A column box sets its bit of "Map KP".
        f->ColumnBoxes[3]->SetChecked(true);
        // Index and bit differ by one: box 3 sets bit 4, value 16. The mask leaves the other bits
        // of the map out of the test.
        EXPECT_EQ(Sub("KP")->GetDword("Map KP") & (1u << 4), 1u << 4);
        EXPECT_EQ(f->ColumnBoxes[3]->text(), QString::fromUtf8("Školy a kultura"));
    }
}

// Picks the first real row of the classification and follows it to the record and to the edit. The
// expected Ki comes from KiValue, so the test ties the frame to that function and does not fix the
// numbers themselves.
TEST_F(SubFrames, KpClassificationWritesItsKi) {
    Sub("KP")->SetBool("No automaticky KP", true);
    TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
    f->SetMode(5, 1, 0);
    f->VXSelection1->UpdateParams();
    const SelItem* table = f->VXSelection1->ChoiceTable();
    ASSERT_NE(table, nullptr);
    const SelItem* row = table;
    // Group markers are rows of the table but cannot be chosen. The end mark is not one of them,
    // so the loop also stops on a table without choices, and the assertion below reports it.
    while (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END)
        ++row;
    ASSERT_NE(row->value, SEL_END);
    uint32_t code = static_cast<uint32_t>(row->value);
    // A pointer passes the code directly, as if the row had been picked. The edits in later tests
    // get null instead and take their own text.
    f->VXSelection1->SetData(&code, soNormalSet);
    const double ki = KiValue(VYHLASKA_540_2002, code);
    EXPECT_DOUBLE_EQ(Sub("KP")->GetDouble("Val Ki"), ki);
    EXPECT_EQ(f->VXDoubleEdit2->text(), f->VXDoubleEdit2->FormatValue(ki));
}

// The visible wear panels: age, lifetimes, estimate, cubic, result.
std::vector<bool> WearPanels(TFOpotrebeniFrame* f) {
    // The position in the result is the position of the panel in the list below, and the expected
    // vectors of the tests rely on that order.
    std::vector<bool> v;
    for (QWidget* p : {f->VXPanel2, f->VXPanel3, f->VXPanel4, f->VXPanel5, f->VXPanel6})
        v.push_back(p->isVisibleTo(f));
    return v;
}

// Keeps the order of the table, so a comparison also checks the order in which the choices are
// offered. A null table gives an empty list.
std::vector<int32_t> Codes(const SelItem* table) {
    std::vector<int32_t> codes;
    for (; table && table->value != SEL_END; ++table)
        codes.push_back(table->value);
    return codes;
}

// Checks that the mode decides which variants are offered, and that the variant decides the stored
// formula and the panels. The row lists[mode - 1] belongs to the mode, so mode 1 offers 0 and 1
// while mode 4 offers six codes.
TEST_F(SubFrames, WearListsAndPanelsByModeAndVariant) {
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>(VYHLASKA_279_1997);
    EXPECT_EQ(f->DataObject, Sub("Opotrebeni"));
    EXPECT_EQ(f->ResultLabel->text(), "0.00 %");
    const std::vector<std::vector<int32_t>> lists = {{0, 1}, {0, 2, 1}, {0, 3, 4, 5, 1}, {0, 3, 4, 5, 1, 2}};
    for (int mode = 1; mode <= 4; ++mode) {
        f->SetMode(mode, VYHLASKA_279_1997);
        EXPECT_EQ(Codes(f->VXSelection1->ChoiceTable()), lists[mode - 1]) << mode;
        EXPECT_TRUE(f->VXSelection1->isVisibleTo(f));
    }

    struct Case {
        uint32_t variant;
        uint8_t met;
        std::vector<bool> panels;
    };
    // The loop above has left the frame in mode 4, whose list contains every variant tried here.
    // Variants 3 and 0 show the same panels but store different formulas, 5 and 1, so both the
    // byte and the panels are compared.
    for (const Case& c :
         {Case{2, 4, {false, false, false, false, false}}, Case{5, 7, {true, false, false, true, true}},
          Case{1, 8, {true, false, true, false, false}}, Case{3, 5, {true, true, false, false, true}},
          Case{0, 1, {true, true, false, false, true}}}) {
        SCOPED_TRACE(c.variant);
        // SetData takes a pointer to changeable data, so the constant case value is copied first.
        uint32_t v = c.variant;
        f->VXSelection1->SetData(&v, soNormalSet);
        EXPECT_EQ(Sub("Opotrebeni")->GetByte("Opotrebeni met"), c.met);
        EXPECT_EQ(WearPanels(f), c.panels);
    }
    // Mode 2 offers the estimate with the lifetimes; mode 5 hides the choice, mode 6 shows the estimate.
    f->SetMode(2, VYHLASKA_279_1997);
    uint32_t estimate = 1;
    f->VXSelection1->SetData(&estimate, soNormalSet);
    EXPECT_EQ(WearPanels(f), (std::vector<bool>{true, true, true, false, false}));
    f->SetMode(5, VYHLASKA_540_2002);
    EXPECT_FALSE(f->VXSelection1->isVisibleTo(f));
    // The estimate was chosen just before, and in the cases above it stored 8. Mode 5 must replace
    // it with its own formula, although the user no longer has a choice to make.
    EXPECT_EQ(Sub("Opotrebeni")->GetByte("Opotrebeni met"), 2);
    f->SetMode(6, VYHLASKA_540_2002);
    EXPECT_EQ(WearPanels(f), (std::vector<bool>{true, false, true, false, false}));
    f->SetMode(0, VYHLASKA_540_2002);
    // isHidden asks about the frame's own state, so it holds even though the host was never on the
    // screen.
    EXPECT_TRUE(f->isHidden());
}

// Follows an edit from its text through the record to the result label, and into the other edits
// that depend on it. The valuation date lies in 2020, the year against which the year of
// construction is measured.
TEST_F(SubFrames, WearRecomputesOnEveryEditAndShowsTheResult) {
    // The result label follows the locale: the expected texts here have a decimal comma, while the
    // test above expects a point.
    testutils::UseCzechLocale();
    review_->ReviewData.SetString("Datum započtení"_vx.c_str(), "1.7.2020"_vx);
    TVXDataObject* w = Sub("Opotrebeni");
    w->SetWord("Stari", 90);
    w->SetWord("Celkova zivotnost", 100);
    w->SetWord("Dalsi zivotnost", 10);
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>(VYHLASKA_279_1997);
    f->SetMode(2, VYHLASKA_279_1997);
    uint32_t linear = 0;
    f->VXSelection1->SetData(&linear, soNormalSet);
    // 90 of 100 years, at most 80 % under 279/1997.
    EXPECT_EQ(f->ResultLabel->text(), QString::fromUtf8("80,00 %"));

    // setText changes only what is shown. SetData with null takes the text into the record and
    // starts the recomputation: age 40 of 100 leaves 60 years and gives 40 %.
    f->VXIntEdit1->setText("40");
    ASSERT_TRUE(f->VXIntEdit1->SetData(nullptr, soNormalSet));
    EXPECT_EQ(f->ResultLabel->text(), QString::fromUtf8("40,00 %"));
    EXPECT_EQ(f->VXIntEdit2->text(), "60");

    // A year of construction after the valuation year: age 0, the whole lifetime to come.
    f->VXStringEdit1->setText("2025");
    ASSERT_TRUE(f->VXStringEdit1->SetData(nullptr, soNormalSet));
    // 2020 - 2025 would be -5. The field is an unsigned word, so the age must stop at 0.
    EXPECT_EQ(w->GetWord("Stari"), 0);
    EXPECT_EQ(w->GetWord("Dalsi zivotnost"), w->GetWord("Celkova zivotnost"));
    EXPECT_EQ(f->VXIntEdit1->text(), "0");
    EXPECT_EQ(f->ResultLabel->text(), QString::fromUtf8("0,00 %"));
    Grab(f, "wearframe");

    // An age and lifetime not given show empty, and emptying the age leaves it not given.
    w->SetWord("Celkova zivotnost", 65535);
    f->VXIntEdit3->GetData();
    EXPECT_EQ(f->VXIntEdit3->text(), "");
    f->VXIntEdit1->setText("");
    ASSERT_TRUE(f->VXIntEdit1->SetData(nullptr, soNormalSet));
    EXPECT_EQ(w->GetWord("Stari"), 65535);
    EXPECT_EQ(f->VXIntEdit1->text(), "");
    testutils::ResetLocale();
}

// Numerator and denominator have different limits: 0 is accepted as a numerator but refused as a
// denominator.
TEST_F(SubFrames, OwnershipShareRefusesANegativeNumeratorAndAZeroDenominator) {
    TFVPodilFrame* f = Make<TFVPodilFrame>(VYHLASKA_540_2002);
    EXPECT_FALSE(f->VXPanel2->isVisibleTo(f));
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(f->VXPanel2->isVisibleTo(f));
    struct Case {
        TVXIntEdit* edit;
        const char* text;
        const char* refusal; // null: accepted
    };
    for (const Case& c :
         {Case{f->VXIntEdit1, "-1", "Podíl nemůže být záporný"}, Case{f->VXIntEdit1, "0", nullptr},
          Case{f->VXIntEdit2, "0", "Podíl musí být větší než 0"}, Case{f->VXIntEdit2, "3", nullptr}}) {
        SCOPED_TRACE(c.text);
        // A recorder for each case counts only the boxes of that case: one for a refused value,
        // none for an accepted one.
        testutils::MessageBoxRecorder boxes(IDOK);
        c.edit->setText(c.text);
        EXPECT_EQ(c.edit->SetData(nullptr, soNormalSet), c.refusal == nullptr);
        ASSERT_EQ(boxes.Shown().size(), c.refusal ? 1u : 0u);
        if (c.refusal) {
            EXPECT_NE(boxes.Shown()[0].text.find(c.refusal), std::string::npos);
        }
    }
    // The record ends with the two accepted values, 0 and 3, so neither refused entry is left in
    // it.
    EXPECT_EQ(Sub("VPodil")->GetDword("Podil 1"), 0u);
    EXPECT_EQ(Sub("VPodil")->GetDword("Podil 2"), 3u);
}

// The mode decides whether the frame is there, and the tick decides whether the description is.
// The tick must also arrive in the record.
TEST_F(SubFrames, RadonShowsItsDescriptionWhileTicked) {
    TFRadonFrame* f = Make<TFRadonFrame>(VYHLASKA_540_2002);
    f->SetMode(1);
    EXPECT_FALSE(f->VXRichText1->isVisibleTo(f));
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(Sub("Radon")->GetBool("Is radon"));
    EXPECT_TRUE(f->VXRichText1->isVisibleTo(f));
    f->SetMode(0);
    EXPECT_TRUE(f->isHidden());
}

// Reads a whole row of the grid, captions and units included, so that one comparison covers the
// layout as well as the values. Cell takes the column first.
QStringList Cells(TVXGrid* grid, int32_t row) {
    QStringList cells;
    for (int32_t c = 0; c < grid->ColCount(); ++c)
        cells << grid->Cell(c, row);
    return cells;
}

// The record starts with one work of art and category 0. Mode 1 has no category panel, mode 2 has
// one, and the costs appear only after category 1 is chosen.
TEST_F(SubFrames, MonumentPanelsByModeAndCategoryAndItsArtList) {
    // The item is created with the class that the list itself names, so its fields match what the
    // grid reads.
    auto* art = new TVXDataClassObject(Sub("Pamatka")->GetListClass("Umelecke predmety"));
    art->SetString("Nazev predmetu", "Oltář"_vx);
    art->SetDouble("Cena predmetu", 125000.5);
    Sub("Pamatka")->GetList("Umelecke predmety")->Insert(art);
    Sub("Pamatka")->SetByte("Kategorie pamatky", 0);
    TFKPamatkaFrame* f = Make<TFKPamatkaFrame>(VYHLASKA_540_2002);
    f->SetMode(1);
    EXPECT_FALSE(f->VXPanel3->isVisibleTo(f));
    f->VXCheckBox1->SetChecked(true);
    EXPECT_FALSE(f->NPPanel->isVisibleTo(f));
    EXPECT_TRUE(f->VXPanel3->isVisibleTo(f));
    EXPECT_EQ(Cells(f->VXGrid1, 0), (QStringList{QString::fromUtf8("název:"), QString::fromUtf8("Oltář"),
                                                 "cena:", "125000.50", QString::fromUtf8("Kč")}));
    // The row after the last record has captions and units but no values.
    EXPECT_EQ(Cells(f->VXGrid1, 1),
              (QStringList{QString::fromUtf8("název:"), "", "cena:", "", QString::fromUtf8("Kč")}));
    // The state is passed by reference and starts with a value other than 0. The columns collected
    // are those left with a nonzero state: the two captions and the unit. The name in column 1 and
    // the price in column 3 must give 0.
    uint8_t state = 9;
    std::vector<int> enabled;
    for (int c = 0; c < 5; ++c) {
        f->VXGrid1EnableCell(c, state);
        if (state) enabled.push_back(c);
    }
    EXPECT_EQ(enabled, (std::vector<int>{0, 2, 4}));

    // Mode 2: the category too, the restoration costs only for a national monument.
    f->SetMode(2);
    EXPECT_TRUE(f->NPPanel->isVisibleTo(f));
    EXPECT_FALSE(f->VXDoubleEdit1->isVisibleTo(f));
    uint32_t national = 1;
    f->VXSelection1->SetData(&national, soNormalSet);
    EXPECT_TRUE(f->VXDoubleEdit1->isVisibleTo(f));
    EXPECT_TRUE(f->NakladyLabel->isVisibleTo(f));
    Grab(f, "monumentframe");
    // Unticking hides the category as well as the list, although mode 2 is still set.
    f->VXCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->NPPanel->isVisibleTo(f));
    EXPECT_FALSE(f->VXPanel3->isVisibleTo(f));
    f->SetMode(0);
    EXPECT_TRUE(f->isHidden());
}

// The same pattern as for the monument: the item is in the list before the frame is made, the tick
// opens the panel, and mode 0 hides the frame.
TEST_F(SubFrames, UnfinishedBuildingShowsItsConstructionsWhileTicked) {
    auto* k = new TVXDataClassObject(Sub("Nedostavba")->GetListClass("Konstrukce"));
    k->SetString("Jmeno konstrukce", "Základy"_vx);
    k->SetDouble("Obj podil konstrukce", 12.5);
    k->SetDouble("Rozestavenost konstrukce", 100);
    Sub("Nedostavba")->GetList("Konstrukce")->Insert(k);
    TFNedostavbaFrame* f = Make<TFNedostavbaFrame>(VYHLASKA_540_2002);
    f->SetMode(1);
    EXPECT_FALSE(f->VXPanel2->isVisibleTo(f));
    f->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(f->VXPanel2->isVisibleTo(f));
    EXPECT_EQ(Cells(f->VXGrid1, 0), (QStringList{QString::fromUtf8("Název:"), QString::fromUtf8("Základy"),
                                                 QString::fromUtf8("Podíl:"), "12.50", "%",
                                                 QString::fromUtf8("Rozestavěnost:"), "100.00", "%"}));
    // One recorded construction and one empty row after it.
    EXPECT_EQ(f->VXGrid1->RowCount(), 2);
    // Of the eight columns, 1, 3 and 6 hold values and must give state 0. The captions in 0, 2 and
    // 5 and the percent signs in 4 and 7 remain nonzero.
    uint8_t state = 9;
    std::vector<int> enabled;
    for (int c = 0; c < 8; ++c) {
        f->VXGrid1EnableCell(c, state);
        if (state) enabled.push_back(c);
    }
    EXPECT_EQ(enabled, (std::vector<int>{0, 2, 4, 5, 7}));
    f->SetMode(0);
    EXPECT_TRUE(f->isHidden());
}

} // namespace
