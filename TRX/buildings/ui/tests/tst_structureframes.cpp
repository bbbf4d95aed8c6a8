// The frames of wells, other buildings and demolitions in the object window: the well's panels by
// type, its life spans and their wear, the sub-frames set up by decree, the income part's rows,
// the description contexts, and a variant switch and a close with findings in the window.

#include "AdjustmentFrames.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DemoliceFrame.h"
#include "FrameGrab.h"
#include "HeaderFrame.h"
#include "JinaStavbaFrame.h"
#include "KPFrame.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Objekt.h"
#include "Options.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "StructureFrames.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXFocusWalk.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VynosAdminFrame.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Marks a life span that is not given; in a test case it also stands for a cleared edit. As 65535
// is the largest 16-bit value, real spans end at 65534.
constexpr uint16_t kNG = 65535;

// Each test opens the object window over well_ or other_, works on the controls of its variant
// frame and checks the method's Input record behind them. Only one window exists at a time, and
// the records outlive it.
class StructureFrames : public ::testing::Test {
protected:
    // These registrations hold for the whole process, so they are made once; SetUp renews only
    // what a test may change.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterStructureKinds();
        InstallStructureFrames();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // Defaults and the Czech locale come before any window, since the tests compare formatted
    // texts such as "12,50".
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        testutils::UseCzechLocale();
        status_ = std::make_unique<TVXAppStatus>();
        // Answers No to message boxes on its own, so that none waits for a user. A recorder
        // created inside a test takes over for its scope.
        quiet_ = std::make_unique<testutils::MessageBoxRecorder>(IDNO);
        // One appraisal with one part, a well and an other building.
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        review_->ReviewData.SetByte("Druh casti", 1);
        auto* part = new TVXPart(review_.get());
        part->Data.SetString("Název"_vx.c_str(), "Dvůr"_vx);
        review_->Parts.Insert(part);
        well_ = MakeObject("Studna u domu", "Studna", VYHLASKA_540_2002);
        other_ = MakeObject("Přístřešek", "Jina stavba", VYHLASKA_540_2002);
        other_->GetMethod(0)->Input.SetDouble("Vychozi cena", 15000);
    }

    // Taken down in the reverse order of use: the window first, since its controls point into the
    // objects' records, then the objects, which point to the review. Deferred deletions run while
    // the status and the recorder still exist. If the test has already closed the window, the
    // pointer is null and the delete does nothing.
    void TearDown() override {
        delete window_.data();
        objects_.clear();
        review_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet_.reset();
        status_.reset();
        testutils::ResetLocale();
        Globals->SetDefaults();
    }

    // An object of the kind valued under the decree; its descriptor offers the three kinds.
    TVXObject* MakeObject(const char* name, const char* kind, VyhlaskaCode decree) {
        // The catalogue registry owns the descriptor.
        auto* desc = new TVXMethodDesc(decree, "TstStructureFrames", "T", nullptr);
        // The order matters: the window's variant selection picks by position, so 0 is "Studna", 1
        // "Jina stavba" and 2 "Demolice", and the kind switching test relies on it.
        for (const char* k : {"Studna", "Jina stavba", "Demolice"})
            desc->Variants.push_back(CatalogueVariant(*KnownVariantFacts(k)));
        auto object = std::make_unique<TVXObject>();
        object->Review = review_.get();
        object->Data.SetString("Name", Utf8ToVX(name));
        auto* m = new TVXMethod(object.get());
        m->Review = review_.get();
        // Each object gets a descriptor of its own, so a test can change Vyhlaska for the well
        // without touching the other building.
        m->MethodDesc = desc;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
        object->Methods()->Insert(m);
        // Moving the unique_ptr does not move the object, so the returned pointer stays valid
        // while the vector grows and until TearDown clears it.
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    // Deletes the previous window outright instead of closing it, so no questions about findings
    // are asked between two cases.
    TFObjekt* Open(TVXObject* object) {
        delete window_.data();
        window_ = OpenObjektWindow(object, nullptr, TVXDataSeqLine());
        return window_;
    }

    // The decree is written before the window opens because the sub-frames take their modes from
    // it then. ASSERT cannot be used in a function that returns a value, so callers check the
    // result for null themselves.
    TFStudnaFrame* Well(VyhlaskaCode decree = VYHLASKA_540_2002) {
        well_->GetMethod(0)->MethodDesc->Vyhlaska = decree;
        Open(well_);
        auto* frame = dynamic_cast<TFStudnaFrame*>(window_->VariantFrame());
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    // Fetches the method's record on each call, the same one the well frame edits, so tests can
    // write behind the controls and read back what they stored.
    TVXDataObject& WellInput() { return well_->GetMethod(0)->Input; }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> quiet_;
    std::unique_ptr<TVXReview> review_;
    std::vector<std::unique_ptr<TVXObject>> objects_;
    TVXObject* well_ = nullptr;
    TVXObject* other_ = nullptr;
    // Turns null by itself when the window is destroyed, which is how the tests tell a closed
    // window from one that stayed open.
    QPointer<TFObjekt> window_;
};

// Runs through the four types in one open window, so each layout also has to undo what the type
// before it showed.
TEST_F(StructureFrames, WellFrameLaysOutItsPanelsForEachType) {
    TFStudnaFrame* f = Well();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->VXSelection1->DataObject(), &WellInput());
    EXPECT_EQ(f->FKPFrame1->DataObject, WellInput().GetDataObject("KP"));
    EXPECT_EQ(FindOwnerObjektWindow(f->VXIntEdit1), static_cast<IObjektWindow*>(window_.data()));
    // Starts at 0 so that the 16 can come only from the handler.
    uint16_t context = 0;
    f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
    EXPECT_EQ(context, 16);
    // The description is the valued object's own.
    EXPECT_EQ(GetExtraDataObject(f->FTextEditorFrame1->VXRichText1->Owner()), &well_->Data);
    EXPECT_EQ(f->FTextEditorFrame1->VXRichText1->DataObjectType, dotExtra);
    EXPECT_EQ(f->VXPageControl1->tabText(0), QString::fromUtf8("Zatřídění"));
    EXPECT_EQ(f->VXPageControl1->tabText(1), QString::fromUtf8("Popis"));

    // The panels expected for one type: a single depth or a pair of depths, the profile, the pumps
    // and the wear of the drilled part. A null profileText leaves the label unchecked, as its
    // panel is hidden.
    struct Case {
        uint32_t type;
        bool depth, depths, profile, pumps, drilledWear;
        const char* profileText;
    };
    const Case cases[] = {
        {0, true, false, false, true, false, nullptr},
        {1, true, false, true, true, false, "Profil studny:"},
        {2, true, false, true, true, false, "Profil studny:"},
        {3, false, true, true, true, true, "Profil vrtané části:"},
    };
    auto* stack = static_cast<QVBoxLayout*>(f->VXScrollBox1->Content()->layout());
    // Written to the record and not typed, so "12,50" appears in an edit only if the edit is
    // loaded from the record again.
    WellInput().SetDouble("Hloubka", 12.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        uint32_t t = c.type;
        // One call does both halves of a choice: it stores the value in "Typ" and lays out the
        // panels, as the checks below show.
        f->VXSelection1->SetData(&t, soNormalSet);
        EXPECT_EQ(WellInput().GetByte("Typ"), c.type);
        EXPECT_EQ(f->VXPanel2->isVisibleTo(f), c.depth);
        EXPECT_EQ(f->VXPanel3->isVisibleTo(f), c.depths);
        EXPECT_EQ(f->VXPanel4->isVisibleTo(f), c.profile);
        EXPECT_EQ(f->VXPanel5->isVisibleTo(f), c.pumps);
        EXPECT_EQ(f->VrtOpotPanel->isVisibleTo(f), c.drilledWear);
        if (c.profileText) {
            EXPECT_EQ(f->VXLabel8->text(), QString::fromUtf8(c.profileText));
        }
        // The depth edit shown carries the current depth.
        TVXDoubleEdit* shown = c.depth ? f->VXDoubleEdit1 : f->VXDoubleEdit2;
        EXPECT_EQ(shown->text(), QString::fromUtf8("12,50"));
        if (c.type == 0) Grab(window_, "studna_kopana");
    }
    // The drilled part's wear follows the pumps' wear for a combined well.
    EXPECT_EQ(stack->indexOf(f->VrtOpotPanel), stack->indexOf(f->CerpadlaOpotPanel) + 1);
    f->VXCheckBox2->SetChecked(true);
    f->VXCheckBox3->SetChecked(true);
    EXPECT_TRUE(WellInput().GetBool("Is opotrebeni kombi"));
    EXPECT_TRUE(f->VXPanel6->isVisibleTo(f));
    EXPECT_TRUE(f->VXPanel7->isVisibleTo(f));
    window_->resize(1043, 900);
    Grab(window_, "studna_kombinovana");
    // VXCheckBox2 stays checked, so when VXPanel7 disappears below, the change of type is the
    // cause.
    f->VXCheckBox3->SetChecked(false);
    EXPECT_FALSE(f->VXPanel6->isVisibleTo(f));
    // Back to a dug well: the drilled part's panels go, nothing is chosen by "not given".
    uint32_t dug = 0;
    f->VXSelection1->SetData(&dug, soNormalSet);
    EXPECT_FALSE(f->VrtOpotPanel->isVisibleTo(f));
    EXPECT_FALSE(f->VXPanel7->isVisibleTo(f));
    // Calls the handler directly with 255 as the choice; "Typ" has to keep the 0 of the dug well
    // and not take over the 255.
    f->VXSelection1ChangeData(255);
    EXPECT_EQ(WellInput().GetByte("Typ"), 0);
}

// The rule under test is total = age + further life, with wear = 100 * age / total. The edited
// value wins and the other two give way: an age of 50 against a total of 40 raises the total to 50
// and leaves 0 further years, while a total of 40 against an age of 50 lowers the age to 40.
TEST_F(StructureFrames, WellLifeSpansStayConsistentAndGiveTheWear) {
    // One row holds the three spans before the edit, the field edited with its new value, and the
    // spans, wear and label expected afterwards.
    struct Case {
        const char* name;
        uint16_t age, further, total; // before the edit
        int field;                    // 0 age, 1 further life, 2 total life
        int32_t value;                // kNG: the edit cleared
        uint16_t expAge, expFurther, expTotal;
        double wear;
        const char* label; // null: the label keeps its text
    };
    // In the first row 40 - 10 leaves 30 further years and 10 / 40 gives 25 %. When two spans are
    // known beside the edited one, as in "total lowers the age", the further life is worked out
    // anew. A total of 0 cannot be divided by and counts as 100 %. In "huge further" 1000 + 65000
    // would be 66000, so the total is held at 65534 and the wear is 1000 / 65534, or 1.526 %.
    const Case cases[] = {
        {"age with total", kNG, kNG, 40, 0, 10, 10, 30, 40, 25.0, "Opotrebeni: 25,00 %"},
        {"age past total", kNG, kNG, 40, 0, 50, 50, 0, 50, 100.0, "Opotrebeni: 100,00 %"},
        {"age with further", kNG, 30, kNG, 0, 15, 15, 30, 45, 33.333, "Opotrebeni: 33,33 %"},
        {"further with age", 20, kNG, kNG, 1, 60, 20, 60, 80, 25.0, "Opotrebeni: 25,00 %"},
        {"further past total", kNG, kNG, 30, 1, 50, 0, 50, 50, 0.0, "Opotrebeni: 0,00 %"},
        {"total lowers the age", 50, 10, 60, 2, 40, 40, 0, 40, 100.0, "Opotrebeni: 100,00 %"},
        {"total 0 with further 0", kNG, 0, kNG, 2, 0, 0, 0, 0, 100.0, "Opotrebeni: 100,00 %"},
        {"total with further", kNG, 25, kNG, 2, 20, 0, 20, 20, 0.0, "Opotrebeni: 0,00 %"},
        // Sums held at the largest life span instead of wrapping round.
        {"huge further", 1000, kNG, kNG, 1, 65000, 1000, 65000, 65534, 1.526, "Opotrebeni: 1,53 %"},
        {"huge age", kNG, 65000, kNG, 0, 2000, 2000, 65000, 65534, 3.052, "Opotrebeni: 3,05 %"},
        // Cleared, or nothing to reconcile with: the others and the wear stay.
        {"cleared", 10, 30, 40, 0, kNG, kNG, 30, 40, 7.0, nullptr},
        {"alone", kNG, kNG, kNG, 0, 12, 12, kNG, kNG, 7.0, nullptr},
    };
    TFStudnaFrame* f = Well();
    ASSERT_NE(f, nullptr);
    // The pumps and the combined part have the same three spans, wear and label under different
    // names; each group runs through all the cases, so both sets of handlers have to follow the
    // same rule.
    struct Group {
        const char *age, *further, *total, *wear;
        TVXIntEdit *ageEdit, *furtherEdit, *totalEdit;
        TVXLabel* label;
    };
    const Group groups[] = {
        {"Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv", "Opotrebeni pump", f->VXIntEdit1,
         f->VXIntEdit2, f->VXIntEdit6, f->OpotrebeniPumpLabel},
        {"Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv", "Opotrebeni kombi", f->VXIntEdit7,
         f->VXIntEdit8, f->VXIntEdit9, f->OpotrebeniKombiLabel},
    };
    TVXDataObject& in = WellInput();
    for (const Group& g : groups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(g.age) + ": " + c.name);
            // All three spans are written anew, so no case inherits the result of the one before
            // it.
            in.SetWord(g.age, c.age);
            in.SetWord(g.further, c.further);
            in.SetWord(g.total, c.total);
            // The 7.0 and the text "before" are markers: a case that must not compute the wear has
            // to leave both as they are.
            in.SetDouble(g.wear, 7.0);
            g.label->SetText(QStringLiteral("before"));
            TVXIntEdit* edit = c.field == 0 ? g.ageEdit : c.field == 1 ? g.furtherEdit : g.totalEdit;
            // The record was changed behind the edit, which would otherwise still show the
            // previous case.
            edit->GetData();
            // As the valuer types it.
            edit->setText(c.value == kNG ? QString() : QString::number(c.value));
            // With a null pointer the edit takes the value from its own text, so this commits what
            // was just typed and sets off the reconciling.
            ASSERT_TRUE(edit->SetData(nullptr, soNormalSet));
            EXPECT_EQ(in.GetWord(g.age), c.expAge);
            EXPECT_EQ(in.GetWord(g.further), c.expFurther);
            EXPECT_EQ(in.GetWord(g.total), c.expTotal);
            // The wear is stored rounded to three decimals, 15 / 45 as 33.333, so the tolerance
            // can be this small. The label shows only two.
            EXPECT_NEAR(in.GetDouble(g.wear), c.wear, 1e-9);
            EXPECT_EQ(g.label->text(), c.label ? QString::fromUtf8(c.label) : QStringLiteral("before"));
            // The partner edits show what the record now holds.
            const TVXIntEdit* partners[] = {g.ageEdit, g.furtherEdit, g.totalEdit};
            const uint16_t values[] = {c.expAge, c.expFurther, c.expTotal};
            for (int i = 0; i < 3; ++i) {
                // The edited control keeps its text as typed, and in rows without a label nothing
                // was reconciled, so the partners were not loaded again and may show an older
                // case.
                if (partners[i] == edit || !c.label) continue;
                // The locale's formatting is needed because 65000 is shown with a group separator.
                EXPECT_EQ(partners[i]->text(), values[i] == kNG ? QString() : QLocale().toString(values[i]))
                    << i;
            }
        }
    }
}

// Reopens the well under each decree and reads back the modes the window gave the sub-frames,
// without touching any control.
TEST_F(StructureFrames, WellSubFramesFollowTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        int pamatka, nedostavba, kpMode, kpLimit, radon, wear;
        uint32_t kiSwitch;
    };
    // Each row differs from the one above it in at least one column, so the table marks the
    // decrees at which a setting changes. The Kp limit class, for instance, rises from 0 to 4
    // between the decrees of 2000 and 2008 while the Kp mode stays at 2.
    const Case cases[] = {
        {VYHLASKA_178_1994, 2, 1, 0, 0, 0, 1, 0},
        {VYHLASKA_295_1995, 1, 1, 0, 0, 0, 1, 0},
        {VYHLASKA_279_1997, 1, 1, 1, 0, 1, 1, 1},
        {VYHLASKA_127_1999, 0, 1, 1, 0, 1, 1, 1},
        {VYHLASKA_173_2000, 0, 1, 2, 0, 1, 1, 1},
        {VYHLASKA_325_2002, 0, 1, 2, 1, 1, 1, 1},
        {VYHLASKA_452_2003, 0, 1, 2, 2, 1, 1, 1},
        {VYHLASKA_640_2004, 0, 1, 2, 3, 1, 1, 1},
        {VYHLASKA_3_2008, 0, 1, 2, 4, 1, 1, 1},
        // The savings bank: the table of the decree, then Kp mode 0 and the wear of mode 3.
        {VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, 0, 1, 0, 0, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.decree));
        TFStudnaFrame* f = Well(c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.pamatka);
        EXPECT_EQ(f->FNedostavbaFrame1->Mode(), c.nedostavba);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kpMode);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.kpLimit);
        EXPECT_EQ(f->FKPFrame1->KiSwitch(), c.kiSwitch);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
    }
}

// The same check for the other building, where the decree also decides whether the income part and
// the Kp row are shown at all.
TEST_F(StructureFrames, OtherBuildingFrameFollowsTheDecree) {
    struct Case {
        VyhlaskaCode decree;
        int pamatka, vynos, radon, wear;
        bool kp;
    };
    // The income part goes from mode 1 through 2 to 0, where it is hidden. The last two plain
    // decrees expect the same settings, and only the row with the bank flag drops the Kp label and
    // edit.
    const Case cases[] = {
        {VYHLASKA_178_1994, 2, 1, 0, 1, true},
        {VYHLASKA_295_1995, 1, 1, 0, 1, true},
        {VYHLASKA_279_1997, 1, 2, 1, 1, true},
        {VYHLASKA_173_2000, 0, 2, 1, 1, true},
        {VYHLASKA_338_2001, 0, 0, 1, 1, true},
        {VYHLASKA_3_2008, 0, 0, 1, 1, true},
        {VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, 0, 0, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.decree));
        other_->GetMethod(0)->MethodDesc->Vyhlaska = c.decree;
        Open(other_);
        auto* f = dynamic_cast<TFJinaStavbaFrame*>(window_->VariantFrame());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.pamatka);
        EXPECT_EQ(f->FNedostavbaFrame1->Mode(), 1);
        EXPECT_EQ(f->FVynosAdminFrame1->Mode(), c.vynos);
        // Mode 0 is the only one that hides the income part.
        EXPECT_EQ(f->FVynosAdminFrame1->isVisibleTo(f), c.vynos != 0);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
        EXPECT_EQ(f->VXLabel4->isVisibleTo(f), c.kp);
        EXPECT_EQ(f->VXDoubleEdit3->isVisibleTo(f), c.kp);
        EXPECT_EQ(f->VXDoubleEdit1->DataObject(), &other_->GetMethod(0)->Input);
        EXPECT_EQ(f->FVynosAdminFrame1->DataObject, other_->GetMethod(0)->Input.GetDataObject("Vynos"));
        // The description context depends on the kind: 12 here, against 16 for a well and 11 for a
        // demolition.
        uint16_t context = 0;
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
        EXPECT_EQ(context, 12);
        if (c.decree == VYHLASKA_279_1997) {
            // Checked only to open the income rows for the picture; the next case opens a new
            // window.
            f->FVynosAdminFrame1->VXCheckBox1->SetChecked(true);
            window_->resize(1043, 900);
            Grab(window_, "jinastavba_279");
        }
    }
}

// Opens the frame under a decree that gives the income part mode 1, then sets modes 2 and 0 on the
// same frame, so each has to take back the rows of the one before.
TEST_F(StructureFrames, IncomePartShowsTheRowsOfItsMode) {
    other_->GetMethod(0)->MethodDesc->Vyhlaska = VYHLASKA_178_1994;
    Open(other_);
    auto* f = dynamic_cast<TFJinaStavbaFrame*>(window_->VariantFrame());
    ASSERT_NE(f, nullptr);
    TFVynosAdminFrame* v = f->FVynosAdminFrame1;
    TVXDataObject* vynos = other_->GetMethod(0)->Input.GetDataObject("Vynos");
    EXPECT_FALSE(v->VXPanel2->isVisibleTo(v));
    v->VXCheckBox1->SetChecked(true);
    EXPECT_TRUE(vynos->GetBool("Is vynos"));
    EXPECT_TRUE(v->VXPanel2->isVisibleTo(v));
    // Mode 1: the typed rate, no purpose.
    EXPECT_TRUE(v->VXDoubleEdit1->isVisibleTo(v));
    EXPECT_TRUE(v->ProcentLabel->isVisibleTo(v));
    EXPECT_FALSE(v->VXSelection1->isVisibleTo(v));
    // Nothing has been typed yet, so this rate is there from the start.
    EXPECT_EQ(v->VXDoubleEdit1->text(), QString::fromUtf8("14,00"));
    // Mode 2: the purpose of the decree table.
    v->InitFrameParams(2);
    EXPECT_FALSE(v->VXDoubleEdit1->isVisibleTo(v));
    EXPECT_FALSE(v->KapitalizaceLabel->isVisibleTo(v));
    EXPECT_TRUE(v->VXSelection1->isVisibleTo(v));
    // Brings the choices up to date with mode 2 before the table is read.
    v->VXSelection1->UpdateParams();
    const SelItem* t = v->VXSelection1->ChoiceTable();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t[2].caption, "Garáže a domy s nájemními byty"_vx.c_str());
    // SEL_END at index 4 ends the table, so it offers four purposes, at indexes 0 to 3.
    EXPECT_EQ(t[4].value, SEL_END);
    uint32_t purpose = 3;
    v->VXSelection1->SetData(&purpose, soNormalSet);
    EXPECT_EQ(vynos->GetByte("Druh kap"), 3);
    // Typed rent lands in the sub-record.
    v->VXDoubleEdit2->setText(QStringLiteral("120000"));
    v->VXDoubleEdit2->SetData(nullptr, soNormalSet);
    EXPECT_DOUBLE_EQ(vynos->GetDouble("Rocni najemne"), 120000);
    // Switched off the rows go; mode 0 hides the whole part.
    v->VXCheckBox1->SetChecked(false);
    EXPECT_FALSE(v->VXPanel2->isVisibleTo(v));
    v->InitFrameParams(0);
    EXPECT_FALSE(v->isVisibleTo(f));
}

TEST_F(StructureFrames, WindowWithoutAListFormIsNoChildWindow) {
    // Open passes a null list form, and such a window is not entered among the child windows
    // although it becomes the active one. The test deletes it itself; window_ turns null with it,
    // so TearDown has nothing left to delete.
    TFObjekt* window = Open(well_);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(status_->ChildWindows.empty());
    EXPECT_EQ(status_->ActiveWindow, window);
    EXPECT_TRUE(window->isVisible());
    // Gone, it leaves no active window behind.
    delete window;
    EXPECT_EQ(status_->ActiveWindow, nullptr);
}

// Switches one method from well to demolition and back within the same window, and closes it
// twice: answered with Yes the window stays, answered with No it goes.
TEST_F(StructureFrames, WindowSwitchesTheKindAndAsksAboutTheWellsFindings) {
    Open(well_);
    ASSERT_NE(dynamic_cast<TFStudnaFrame*>(window_->VariantFrame()), nullptr);
    TVXSelection* var = window_->FHeaderFrame1->VarSelection;
    // Position of "Demolice" among the variants that MakeObject gave the descriptor.
    uint32_t demolice = 2;
    var->SetData(&demolice, soNormalSet);
    auto* d = dynamic_cast<TFDemoliceFrame*>(window_->VariantFrame());
    ASSERT_NE(d, nullptr);
    // The method itself stays; its Input now has the demolition's data class, and the controls of
    // the new frame have to point into that record.
    TVXMethod* m = well_->GetMethod(0);
    EXPECT_STREQ(m->Input.GetDataClass()->GetName(), "DC_DEMOLICE");
    EXPECT_EQ(d->VXDoubleEdit1->DataObject(), &m->Input);
    EXPECT_EQ(d->FVPodilFrame1->DataObject, m->Input.GetDataObject("VPodil"));
    uint16_t context = 0;
    d->FTextEditorFrame1->VXRichText1->OnGetContext(d->FTextEditorFrame1->VXRichText1, context);
    EXPECT_EQ(context, 11);
    // Typed and committed through the edit, this negative price is the finding that the first
    // close has to report.
    d->VXDoubleEdit1->setText(QStringLiteral("-5"));
    d->VXDoubleEdit1->SetData(nullptr, soNormalSet);
    Grab(window_, "demolice");
    // Controls on a tab page that is not current count as hidden, so the description page has to
    // be chosen before its editor is checked.
    d->VXPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(d->FTextEditorFrame1->VXRichText1->isVisibleTo(d));
    Grab(window_, "demolice_popis");
    d->VXPageControl1->setCurrentIndex(0);

    // The material price below 0 is an error: the valuer is asked, and closing on No lets it go.
    {
        testutils::MessageBoxRecorder boxes(IDYES);
        window_->Close();
        // No event loop runs here, so a deferred deletion is carried out by hand; otherwise
        // window_ would be set whether or not the window had closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window_.isNull());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_NE(boxes.Shown()[0].text.find("Cena materiálu po demolici nesmí být záporná."),
                  std::string::npos);
    }
    // Back to a well: a new well without depth.
    uint32_t studna = 0;
    var->SetData(&studna, soNormalSet);
    ASSERT_NE(dynamic_cast<TFStudnaFrame*>(window_->VariantFrame()), nullptr);
    // Collects only the boxes of this second close, apart from the single one counted above.
    testutils::MessageBoxRecorder boxes(IDNO);
    window_->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    // The error first, then the warning that the sample kind map leaves the well's Ki at 1.0.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(boxes.Shown()[0].text.find("Chybí hloubka studny."), std::string::npos);
    EXPECT_NE(boxes.Shown()[1].text.find("Tabulka zatřídění staveb pro koeficient Ki"), std::string::npos)
        << boxes.Shown()[1].text;
}

} // namespace
