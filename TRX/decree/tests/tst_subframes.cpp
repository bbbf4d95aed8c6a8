// The sub-frames of the object frames: the Kp frame's panels by mode, limit class and decree, and
// the adjustment frames' panels, lists, recomputation and refusals, each on its nested record.

#include "AdjustmentRecords.h"
#include "ControlVyhlaska.h"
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
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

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
    static TVXDataClass dc("DC_TST_SUBFRAMES", 0, rows, 0, [](TVXDataObject* r) {
        for (const char* n : {"KP", "Pamatka", "Nedostavba", "VPodil", "Radon", "Opotrebeni"})
            r->CreateDataObject(n, VX_NO_INDEX);
    });
    return &dc;
}

// The object frame's window: its decree and its appraisal.
class THost : public TVXChildForm, public IVyhlaskaWindow, public IReportWindow {
public:
    THost(VyhlaskaCode decree, TVXReview* review) : decree_(decree), review_(review) { resize(640, 600); }
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return decree_; }
    VyhlaskaCode ReviewVyhlaska() const override { return decree_; }
    TVXReview* GetReview() const override { return review_; }

private:
    VyhlaskaCode decree_;
    TVXReview* review_;
};

class SubFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        boxes_ = std::make_unique<testutils::MessageBoxRecorder>(IDOK);
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        record_ = std::make_unique<TVXDataClassObject>(HostClass());
    }
    void TearDown() override {
        host_.reset();
        record_.reset();
        review_.reset();
        boxes_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        Globals->SetDefaults();
    }

    // A host window of the decree whose data object is the record; the frame is made on it.
    template <typename F> F* Make(VyhlaskaCode decree) {
        SetNextFormData(record_.get(), nullptr);
        host_ = std::make_unique<THost>(decree, review_.get());
        auto* frame = new F(host_.get(), host_.get());
        host_->Loaded();
        frame->resize(620, 560);
        return frame;
    }

    TVXDataObject* Sub(const char* name) { return record_->GetDataObject(name); }

    static void Grab(QWidget* w, const char* name) {
        QDir().mkpath("/work/notes/grabs");
        w->grab().save(QString("/work/notes/grabs/%1.png").arg(name));
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes_;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<THost> host_;
};

// Which panels of the Kp frame are shown (relative to the frame).
struct KpPanels {
    bool ki, accessory, block, columns, byty, kiPanel, korekce;
};

KpPanels Shown(TFKPFrame* f) {
    auto v = [f](QWidget* w) { return w->isVisibleTo(f); };
    return {v(f->VXPanel5),     v(f->VXPanel2), v(f->VXPanel4),      v(f->VXPanel3),
            v(f->VXCheckBox14), v(f->KiPanel),  v(f->KorekceKPPanel)};
}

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

TEST_F(SubFrames, KpModeZeroShowsOnlyTheCorrection) {
    TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
    EXPECT_EQ(f->DataObject, Sub("KP"));
    f->SetMode(0, 3, 0);
    EXPECT_PANELS(f, false, false, false, false, false, false, true);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MinValue, -20);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MaxValue, 20);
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
    EXPECT_FALSE(f->KorekceKPPanel->isVisibleTo(f));
}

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
    EXPECT_EQ(f->layout()->indexOf(f->VXPanel5), 0);
    EXPECT_DOUBLE_EQ(f->VXDoubleEdit1->MaxValue, 25);

    f->VXCheckBox15->SetChecked(true);
    // Accessory, automatic: the block with the name of the building that gives Kp, no correction.
    EXPECT_PANELS(f, true, true, true, false, false, false, false);
    EXPECT_TRUE(f->VXLabel6->isVisibleTo(f));
    EXPECT_EQ(f->NameLabel->text(), QString::fromUtf8("Rodinný dům"));
    f->VXCheckBox1->SetChecked(true);
    EXPECT_PANELS(f, true, true, true, true, true, false, true);
    EXPECT_FALSE(f->NameLabel->isVisibleTo(f));
    Grab(f, "i40_kpframe_mode100");

    // No object with the recorded UID: label and name hidden.
    f->VXCheckBox1->SetChecked(false);
    Sub("KP")->SetDword("UID", 78);
    f->SetMode(100, 4, 1);
    EXPECT_FALSE(f->VXLabel6->isVisibleTo(f));
    EXPECT_FALSE(f->NameLabel->isVisibleTo(f));

    // Before 617/2006 there is no accessory box.
    TFKPFrame* old = Make<TFKPFrame>(VYHLASKA_540_2002);
    old->SetMode(100, 1, 0);
    EXPECT_FALSE(old->VXPanel2->isVisibleTo(old));
}

TEST_F(SubFrames, KpManualColumnsByMode) {
    struct Case {
        int mode;
        bool byty, kiPanel;
    };
    for (const Case& c :
         {Case{1, false, false}, Case{2, true, false}, Case{5, false, true}, Case{6, true, true}}) {
        SCOPED_TRACE(c.mode);
        record_ = std::make_unique<TVXDataClassObject>(HostClass());
        Sub("KP")->SetBool("No automaticky KP", true);
        TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
        f->SetMode(c.mode, 1, 1);
        EXPECT_PANELS(f, c.mode < 5, false, true, true, c.byty, c.kiPanel, true);
        EXPECT_EQ(f->VXCheckBox1->text(), QString::fromUtf8(c.mode < 5 ? "Stanovit koeficient Kp manuálně"
                                                                       : "Stanovit koeficient Kp a Ki "));
        // A column box sets its bit of "Map KP".
        f->ColumnBoxes[3]->SetChecked(true);
        EXPECT_EQ(Sub("KP")->GetDword("Map KP") & (1u << 4), 1u << 4);
        EXPECT_EQ(f->ColumnBoxes[3]->text(), QString::fromUtf8("Školy a kultura"));
    }
}

TEST_F(SubFrames, KpClassificationWritesItsKi) {
    Sub("KP")->SetBool("No automaticky KP", true);
    TFKPFrame* f = Make<TFKPFrame>(VYHLASKA_540_2002);
    f->SetMode(5, 1, 0);
    f->VXSelection1->UpdateParams();
    const SelItem* table = f->VXSelection1->ChoiceTable();
    ASSERT_NE(table, nullptr);
    const SelItem* row = table;
    while (row->value == SEL_GROUP_BEGIN || row->value == SEL_GROUP_END)
        ++row;
    ASSERT_NE(row->value, SEL_END);
    uint32_t code = static_cast<uint32_t>(row->value);
    f->VXSelection1->SetData(&code, soNormalSet);
    const double ki = KiValue(VYHLASKA_540_2002, code);
    EXPECT_DOUBLE_EQ(Sub("KP")->GetDouble("Val Ki"), ki);
    EXPECT_EQ(f->VXDoubleEdit2->text(), f->VXDoubleEdit2->FormatValue(ki));
}

} // namespace
