// The engineering-structure frame in the object window, on a small priced table of kinds: the
// cascade kind, first object, first existing construction and table price, the labels and the
// depth row by kind, the Kp set-up by decree and role, the savings bank's part and the take-over.

#include "AditionalFrame.h"
#include "AdjustmentFrames.h"
#include "BuildingFrameFixture.h"
#include "EngineeringTables.h"
#include "IngFrame.h"
#include "IngFrameTestTables.h"
#include "KPFrame.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXSelection.h"

#include <string>

namespace {

// Runs the frame on a substituted price table and compares what the input record holds with what
// the controls show. Each test first assigns Prepare, a callback that sets fields of the input
// record, then opens the frame with OpenIng and reads the outcome through In(). User choices are
// imitated by Choose, which feeds a selection its value, so the frame's own cascade has to carry
// the change on to the object, the construction, the price and the visible rows. The table
// override is shared state: it is set before a frame opens and withdrawn after each test.
class IngFrame : public BuildingFrameTest {
protected:
    void SetUp() override {
        BuildingFrameTest::SetUp();
        SetIngTableOverride(IngFrameTestTables::IngFrameTest.Rows);
    }
    void TearDown() override {
        BuildingFrameTest::TearDown();
        // Withdrawn only after the base tear-down, so the test table stays in force while the base
        // class takes down what it set up.
        SetIngTableOverride(nullptr);
    }
    TFIngFrame* OpenIng(VyhlaskaCode decree = VYHLASKA_540_2002, TVXMReview* methodology = nullptr,
                        bool future = false) {
        return Open<TFIngFrame>("Ing stavba", decree, methodology, future);
    }
    // SetData takes the value by address; the parameter is a local copy, so the pointer holds only
    // for the call.
    static void Choose(TVXSelection* s, uint32_t value) { s->SetData(&value, soNormalSet); }
};

TEST_F(IngFrame, NewRecordOpensWithTheFirstPricedCombination) {
    // 255 stands for a kind not chosen yet; opening has to replace it with kind 1 and go on down
    // to a priced construction.
    Prepare = [](TVXDataObject& in) { in.SetByte("Typ", 255); };
    TFIngFrame* f = OpenIng();
    ASSERT_NE(f, nullptr);
    // Kind 1, object 1; its first construction has no price, the second has.
    EXPECT_EQ(In().GetByte("Typ"), 1);
    EXPECT_EQ(In().GetByte("Objekt"), 1);
    EXPECT_EQ(In().GetByte("Konstrukce"), 2);
    EXPECT_DOUBLE_EQ(In().GetDouble("Jed cena"), 5200);
    EXPECT_EQ(f->IngCena->text(), QLocale().toString(5200.0, 'f', 2));
    EXPECT_EQ(f->IngLabel1->text(), QString::fromUtf8("Objekt:"));
    EXPECT_EQ(f->IngLabel2->text(), QString::fromUtf8("Konstrukční charakteristika (druh):"));
    EXPECT_EQ(f->IngLabel->text(), QString::fromUtf8("m3 obestavěného prostoru"));
    EXPECT_FALSE(f->IngDoubleEdit1->isVisibleTo(f));
    // The object and the construction sit beside their labels.
    EXPECT_EQ(f->IngSelection2->x(), f->IngLabel1->width() + 10);
    EXPECT_EQ(f->IngSelection3->x(), f->IngLabel2->width() + 10);
    Grab(window_, "ing");
}

TEST_F(IngFrame, ChoicesCascadeToTheTablePrice) {
    Prepare = [](TVXDataObject& in) { in.SetByte("Typ", 255); };
    TFIngFrame* f = OpenIng();
    ASSERT_NE(f, nullptr);
    // A depth set before the steps; no choice below may reset it, which is checked after the loop.
    In().SetDouble("Hloubka", 1.5);
    struct Step {
        TVXSelection* choice;
        uint32_t value;
        uint8_t typ, objekt, konstrukce;
        double price;
        bool depth;
    };
    // The steps build on each other, so their order matters. Choosing construction 3 in the second
    // step expects 1/2/3 at 3900 only because the first step left object 2 selected.
    const Step steps[] = {
        {f->IngSelection2, 2, 1, 2, 1, 4100, false}, // object 2: its first construction
        {f->IngSelection3, 3, 1, 2, 3, 3900, false}, // another construction
        {f->IngSelection1, 11, 11, 1, 1, 100, true}, // pipes: first object and construction
        {f->IngSelection3, 2, 11, 1, 2, 200, true},  {f->IngSelection1, 12, 12, 1, 1, 700, true},
        {f->IngSelection1, 2, 2, 0, 0, 0, false}, // a kind without choices
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choice->objectName().toStdString() + " " + std::to_string(s.value));
        Choose(s.choice, s.value);
        EXPECT_EQ(In().GetByte("Typ"), s.typ);
        // An expected object of 0 means the kind has no choices; then only the kind, the zero
        // price and the hidden depth row are compared.
        if (s.objekt) {
            EXPECT_EQ(In().GetByte("Objekt"), s.objekt);
            EXPECT_EQ(In().GetByte("Konstrukce"), s.konstrukce);
        }
        EXPECT_DOUBLE_EQ(In().GetDouble("Jed cena"), s.price);
        EXPECT_EQ(f->IngDoubleEdit1->isVisibleTo(f), s.depth);
        EXPECT_EQ(f->IngLabel3->isVisibleTo(f), s.depth);
    }
    EXPECT_DOUBLE_EQ(In().GetDouble("Hloubka"), 1.5);
    EXPECT_EQ(f->IngLabel2->text(), QString::fromUtf8("Konstrukční charakteristika:"));
    EXPECT_EQ(f->IngLabel->text(), QString::fromUtf8("m"));

    // A typed unit price stands until the construction choice reports its value again.
    Choose(f->IngSelection1, 1);
    In().SetDouble("Jed cena", 1234);
    EXPECT_DOUBLE_EQ(In().GetDouble("Jed cena"), 1234);
    // Opening the object again makes the construction report its value, so 1234 gives way to 5200,
    // the price of kind 1, object 1, construction 2.
    TFIngFrame* again = dynamic_cast<TFIngFrame*>(OpenObject(objects_.back().get(), other));
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(In().GetDouble("Jed cena"), 5200);
}

TEST_F(IngFrame, KpFollowsDecreeRoleAndBankFlag) {
    struct Case {
        VyhlaskaCode decree;
        uint32_t role;
        int mode, limit, wear;
    };
    const Case cases[] = {
        {VYHLASKA_617_2006, 0, 100, 4, 1},
        {VYHLASKA_617_2006, 1, 2, 4, 1},
        {VYHLASKA_173_2000, 0, 0, 0, 1},
        {VYHLASKA_173_2000, 1, 2, 0, 1},
        {VYHLASKA_640_2004, 0, 2, 3, 1},
        // Under a bank decree the frame ends without Kp classes or correction, whatever the role.
        {VYHLASKA_617_2006 | VYHLASKA_BANK_FLAG, 0, 0, 0, 3},
        {VYHLASKA_617_2006 | VYHLASKA_BANK_FLAG, 1, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.decree) + " role " + std::to_string(c.role));
        // The callback holds the case by reference and is assigned anew in each round, ahead of
        // the OpenIng that uses it.
        Prepare = [&c](TVXDataObject& in) {
            in.SetByte("Typ", 1);
            in.SetByte("MainTyp", static_cast<uint8_t>(c.role));
        };
        TFIngFrame* f = OpenIng(c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.mode);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.limit);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
        EXPECT_EQ(f->FNedostavbaFrame1->Mode(), 1);
        // The whole code is compared, so a decree with the bank flag added does not match and
        // skips this part. Otherwise 1 - role swaps the role: a case opened with role 0 in mode
        // 100 must go to 2, and one with role 1 back to 100.
        if (c.decree == VYHLASKA_617_2006) {
            // The role chosen again sets the Kp frame up for it.
            Choose(f->IngMainSelection, 1 - c.role);
            EXPECT_EQ(f->FKPFrame1->Mode(), c.role == 0 ? 2 : 100);
        }
    }
}

TEST_F(IngFrame, SavingsBankPartAndTakeOver) {
    Prepare = [](TVXDataObject& in) { in.SetByte("Typ", 1); };
    TFIngFrame* f = OpenIng(VYHLASKA_540_2002, other, true);
    ASSERT_NE(f, nullptr);
    const int popis = f->VXPageControl1->indexOf(f->FTextEditorFrame1);
    EXPECT_FALSE(f->FAditionalFrame1->isVisibleTo(f));
    EXPECT_FALSE(f->VXPageControl1->isTabVisible(popis));
    EXPECT_FALSE(f->VXButton1->isVisibleTo(f));

    // Each opening yields another frame, so the tab index and the widgets are looked up again from
    // the new pointer.
    f = OpenIng(VYHLASKA_540_2002, bank, false);
    EXPECT_TRUE(f->FAditionalFrame1->isVisibleTo(f));
    EXPECT_TRUE(f->VXPageControl1->isTabVisible(f->VXPageControl1->indexOf(f->FTextEditorFrame1)));
    EXPECT_FALSE(f->VXButton1->isVisibleTo(f));
    EXPECT_FALSE(f->FAditionalFrame1->VXButton6->isVisibleTo(f));
    EXPECT_TRUE(f->FAditionalFrame1->VXDoubleEdit6->isEnabled());
    // Starts at 0, so the 10 can only come from the handler, which answers through the reference.
    uint16_t context = 0;
    f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
    EXPECT_EQ(context, 10);

    f = OpenIng(VYHLASKA_540_2002, bank, true);
    ASSERT_TRUE(f->VXButton1->isVisibleTo(f));
    // No building-type method in the appraisal: nothing is taken.
    In().SetDouble("Jed cena", 77);
    f->VXButton1->click();
    EXPECT_DOUBLE_EQ(In().GetDouble("Jed cena"), 77);

    TVXMethod* existing = AddListedObject("Ing stavba");
    existing->Input.SetByte("Typ", 11);
    existing->Input.SetByte("Objekt", 2);
    existing->Input.SetDouble("Hloubka", 2.25);
    // With a listed object present, the same button now copies its kind and depth and sets "Is
    // FullFuture". Kind 11 has a depth, so the edit shows 2.25 with the Czech decimal comma.
    f->VXButton1->click();
    EXPECT_EQ(In().GetByte("Typ"), 11);
    EXPECT_DOUBLE_EQ(In().GetDouble("Hloubka"), 2.25);
    EXPECT_TRUE(In().GetBool("Is FullFuture"));
    EXPECT_EQ(f->IngDoubleEdit1->text(), QString::fromUtf8("2,25"));
}

} // namespace
