// The pond frame in the object window: its panels by decree, kind and age, the pairs of boxes of
// which one may be ticked, and the drains grid's labels and cell states.

#include "AdjustmentFrames.h"
#include "GridEntry.h"
#include "KPFrame.h"
#include "ObjectFrameFixture.h"
#include "Rybnik.h"
#include "RybnikFrame.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The expected texts hold Czech letters as UTF-8 bytes, so they are decoded explicitly before
// being compared with cell texts.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class RybnikFrame : public ObjectFrameTest {
protected:
    // Runs once for the suite, so every test here shares the registered pond class and the
    // installed frames; only the objects are made per test.
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterRybnik();
        InstallLandFrames();
    }

    TVXObject* MakePond(VyhlaskaCode decree) { return MakeObject(decree, "Rybnik", "Rybník"); }
    // This method hides the base template of the same name, so the call is qualified; a plain Open
    // with a template argument would not compile here.
    TFRybnikFrame* Open(TVXObject* object) { return ObjectFrameTest::Open<TFRybnikFrame>(object, 900); }
};

// The names of the panels shown (to the frame) among those the layout rules switch.
QStringList Shown(TFRybnikFrame* f) {
    // The order of this table is the order of the result. QStringList compares by position, so an
    // expected list must name its panels in this order too.
    const std::pair<const char*, QWidget*> panels[] = {
        {"VXPanel100", f->VXPanel100},       {"VXPanel14", f->VXPanel14},
        {"VXPanel1", f->VXPanel1},           {"VXPanel7", f->VXPanel7},
        {"VXPanel2", f->VXPanel2},           {"VXPanel12", f->VXPanel12},
        {"VXPanel13", f->VXPanel13},         {"VXPanel11", f->VXPanel11},
        {"VXPanel3", f->VXPanel3},           {"VXPanel10", f->VXPanel10},
        {"VXPanel9", f->VXPanel9},           {"VXPanel8", f->VXPanel8},
        {"VXDoubleEdit8", f->VXDoubleEdit8}, {"FKPFrame1", f->FKPFrame1},
        {"VXPanel4", f->VXPanel4},           {"VXPanel5", f->VXPanel5},
        {"VXPanel6", f->VXPanel6},           {"FVPodilFrame1", f->FVPodilFrame1}};
    // isVisibleTo asks whether a panel would show if the frame did, so the result does not depend
    // on the window being on screen. A null pointer is skipped and turns up as a missing name in
    // the comparison.
    QStringList out;
    for (const auto& [name, w] : panels)
        if (w && w->isVisibleTo(f)) out << name;
    return out;
}

// A stored pond opens with the panels of its decree, kind and age; a typed kind or age changes them.
TEST_F(RybnikFrame, PanelsFollowDecreeKindAndAge) {
    const QStringList fish3_25 = {"VXPanel100", "VXPanel1", "VXPanel7",      "VXPanel3",
                                  "VXPanel9",   "VXPanel8", "VXDoubleEdit8", "FKPFrame1",
                                  "VXPanel4",   "VXPanel5", "VXPanel6",      "FVPodilFrame1"};
    // One year more adds VXPanel2, VXPanel12 and VXPanel11 and takes nothing away, so for this
    // kind and decree 25 is the last age without them.
    const QStringList fish3_26 = {"VXPanel100", "VXPanel1", "VXPanel7", "VXPanel2", "VXPanel12",
                                  "VXPanel11",  "VXPanel3", "VXPanel9", "VXPanel8", "VXDoubleEdit8",
                                  "FKPFrame1",  "VXPanel4", "VXPanel5", "VXPanel6", "FVPodilFrame1"};
    // Against the fish pond aged 26, VXPanel14, VXPanel13 and VXPanel10 come in, while VXPanel12,
    // VXPanel9, VXDoubleEdit8 and VXPanel6 go.
    const QStringList other6_30 = {"VXPanel100", "VXPanel14", "VXPanel1", "VXPanel7",     "VXPanel2",
                                   "VXPanel13",  "VXPanel11", "VXPanel3", "VXPanel10",    "VXPanel8",
                                   "FKPFrame1",  "VXPanel4",  "VXPanel5", "FVPodilFrame1"};
    // A large reservoir keeps four entries whatever its age: the list is expected at age 40 from
    // storage and again at age 30 after the typed change.
    const QStringList large8 = {"VXPanel100", "VXPanel14", "FKPFrame1", "FVPodilFrame1"};
    const struct {
        VyhlaskaCode decree;
        uint8_t druh;
        uint16_t stari;
        QStringList shown;
        const char* grab;
    } cases[] = {
        {VYHLASKA_279_1997, 0, 25, fish3_25, nullptr},
        {VYHLASKA_279_1997, 0, 26, fish3_26, "pond_279_fish_pond_age26"},
        {VYHLASKA_338_2001, 1, 30, other6_30, "pond_338_other_pond_age30"},
        {VYHLASKA_540_2002, 2, 40, large8, "pond_540_large_reservoir"},
    };
    for (const auto& c : cases) {
        TVXObject* pond = MakePond(c.decree);
        // Kind and age are stored before the frame opens, so the loop checks the layout made on
        // loading; the typed part below checks the reaction to edits.
        Input(pond).SetByte("Druh", c.druh);
        Input(pond).SetWord("Stari", c.stari);
        TFRybnikFrame* f = Open(pond);
        ASSERT_TRUE(f);
        // The kind is a uint8_t, which a stream would print as a character, hence the cast in the
        // failure text.
        EXPECT_EQ(Shown(f), c.shown) << int(c.decree) << " " << int(c.druh) << " " << c.stari;
        if (c.grab) Grab(c.grab);
    }

    // Typed: the fish pond of 540/2002 becomes a large reservoir and back, then younger.
    TVXObject* pond = MakePond(VYHLASKA_540_2002);
    // Druh is left unset, so the pond has to open as kind 0. VXPanel6 shows this: of the lists
    // above, only those of kind 0 contain it.
    Input(pond).SetWord("Stari", 30);
    TFRybnikFrame* f = Open(pond);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->VXPanel6->isVisibleTo(f));
    uint32_t kind = 2;
    ASSERT_TRUE(f->VXSelection2->SetData(&kind, soNormalSet));
    EXPECT_EQ(Shown(f), large8);
    // The age is still 30, above the limit of 25, so VXPanel2 has to return together with the
    // panels of the kind.
    kind = 0;
    ASSERT_TRUE(f->VXSelection2->SetData(&kind, soNormalSet));
    EXPECT_TRUE(f->VXPanel2->isVisibleTo(f));
    EXPECT_TRUE(f->VXPanel6->isVisibleTo(f));
    // 25 is the border value itself: VXPanel2 must go while VXPanel3 stays, and the typed age must
    // also have reached the stored item.
    int32_t age = 25;
    ASSERT_TRUE(f->VXIntEdit1->SetData(&age, soNormalSet));
    EXPECT_EQ(Input(pond).GetWord("Stari"), 25);
    EXPECT_FALSE(f->VXPanel2->isVisibleTo(f));
    EXPECT_TRUE(f->VXPanel3->isVisibleTo(f));
}

// The importance choice offers the rows of the decree band, the correction of Kp its limit.
TEST_F(RybnikFrame, ChoicesAndKpByDecree) {
    // 325/2002 stands here twice: the bank flag leaves its seven rows as they are but hides the
    // correction.
    const struct {
        VyhlaskaCode decree;
        int rows;
        bool correction;
    } cases[] = {{VYHLASKA_173_2000, 4, false},
                 {VYHLASKA_325_2002, 7, true},
                 {VYHLASKA_3_2008, 7, false},
                 {VYHLASKA_325_2002 | VYHLASKA_BANK_FLAG, 7, false}};
    for (const auto& c : cases) {
        TFRybnikFrame* f = Open(MakePond(c.decree));
        ASSERT_TRUE(f);
        int rows = 0;
        // The end row is not counted. A null table counts as 0 rows and fails the comparison below
        // instead of being read.
        for (const SelItem* r = f->VXSelection5->ChoiceTable(); r && r->value != SEL_END; ++r)
            ++rows;
        EXPECT_EQ(rows, c.rows) << int(c.decree);
        auto* correction = f->FKPFrame1->findChild<QWidget*>("KorekceKPPanel");
        ASSERT_TRUE(correction);
        EXPECT_EQ(correction->isVisibleTo(f), c.correction) << int(c.decree);
    }
    // The handler is called directly; starting from 0 shows that the 18 was written by it.
    uint16_t context = 0;
    TFRybnikFrame* f = Open(MakePond(VYHLASKA_3_2008));
    f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
    EXPECT_EQ(context, 18);
}

// Ticking one box of a pair clears the other box and its item; unticking leaves the partner.
TEST_F(RybnikFrame, PartnerBoxes) {
    const struct {
        const char* a;
        const char* b;
        const char* itemA;
        const char* itemB;
    } pairs[] = {{"VXCheckBox5", "VXCheckBox6", "Prirazky.#3", "Prirazky.#4"},
                 {"VXCheckBox22", "VXCheckBox23", "Prirazky.#0", "Prirazky.#10"},
                 {"VXCheckBox24", "VXCheckBox25", "Prirazky.#11", "Prirazky.#12"},
                 {"VXCheckBox36", "VXCheckBox37", "Srazky.#2", "Srazky.#3"}};
    TVXObject* pond = MakePond(VYHLASKA_617_2006);
    TVXDataObject& in = Input(pond);
    // The age is stored before opening because panels depend on it; each pair's first box is then
    // asserted to be really on screen.
    in.SetWord("Stari", 40);
    TFRybnikFrame* f = Open(pond);
    ASSERT_TRUE(f);
    for (const auto& p : pairs) {
        auto* a = f->findChild<TVXCheckBox*>(p.a);
        auto* b = f->findChild<TVXCheckBox*>(p.b);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->isVisible()) << p.a;
        // The second box is ticked first and its item asserted, so the later false proves a
        // clearing and not a value that was never set.
        b->SetChecked(true);
        ASSERT_TRUE(in.GetBool(p.itemB)) << p.b;
        a->SetChecked(true);
        EXPECT_TRUE(in.GetBool(p.itemA)) << p.a;
        EXPECT_FALSE(in.GetBool(p.itemB)) << p.b;
        EXPECT_FALSE(b->GetChecked()) << p.b;
        // The same exchange in the other direction, since either box may be the one ticked last.
        b->SetChecked(true);
        EXPECT_FALSE(in.GetBool(p.itemA)) << p.a;
        EXPECT_TRUE(in.GetBool(p.itemB)) << p.b;
        // Unticking does nothing to the partner.
        b->SetChecked(false);
        // Both items end false: a pair may stay empty, which a radio group would not allow.
        EXPECT_FALSE(in.GetBool(p.itemA)) << p.a;
        EXPECT_FALSE(in.GetBool(p.itemB)) << p.b;
        EXPECT_FALSE(a->GetChecked()) << p.a;
    }
}

TEST_F(RybnikFrame, DrainsGrid) {
    TVXObject* pond = MakePond(VYHLASKA_76_2007);
    TVXDataObject& in = Input(pond);
    // The drain takes its class from the list it goes into. Its kind is not set, and the grid has
    // to show that as earth drains.
    auto* earth = new TVXDataClassObject(in.GetListClass("Stoky"));
    earth->SetDouble("Sirka", 1.5);
    earth->SetDouble("Delka", 120.0);
    in.GetList("Stoky")->Insert(earth);
    TFRybnikFrame* f = Open(pond);
    ASSERT_TRUE(f);
    TVXGrid* g = f->VXGrid1;
    // One stored drain and the empty row for a new one.
    ASSERT_EQ(g->RowCount(), 2);
    const QStringList earthRow = {U("Druh:"), U("Zemní stoky"), U("Šířka:"), U("1,50"),
                                  U("m"),     U("Délka:"),      U("120,00"), U("m")};
    const QStringList newRow = {U("Druh:"), QString(),   U("Šířka:"), QString(),
                                U("m"),     U("Délka:"), QString(),   U("m")};
    for (int32_t c = 0; c < 8; ++c) {
        EXPECT_EQ(g->Cell(c, 0), earthRow[c]) << c;
        EXPECT_EQ(g->Cell(c, 1), newRow[c]) << c;
        // 9 is neither of the expected states, so a handler that writes nothing fails. Columns 1,
        // 3 and 6, which hold the kind and the two sizes, get 0; labels and units get 1.
        uint8_t state = 9;
        g->OnEnableCell(g, c, 1, state);
        EXPECT_EQ(state, c == 1 || c == 3 || c == 6 ? 0 : 1) << c;
    }

    // A piped kind chosen in the new row makes a drain measured by its diameter.
    EnterCell(g, 1, 1, uint32_t{1});
    // Queued events are run before the list and the grid are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(in.GetList("Stoky")->Count(), 2u);
    EXPECT_EQ(g->Cell(1, 1), U("Zatrubněné stoky"));
    EXPECT_EQ(g->Cell(2, 1), U("Průměr:"));
    EXPECT_EQ(g->Cell(4, 1), U("mm"));
    // The labels belong to the row: the earth drain above keeps its width although the new drain
    // has a diameter.
    EXPECT_EQ(g->Cell(2, 0), U("Šířka:"));
    // The drain made by choosing its kind in the new row has all its labels, its sizes at 0.
    for (int32_t c : {0, 5, 7})
        EXPECT_EQ(g->Cell(c, 1), newRow[c]) << c;
    EXPECT_EQ(g->Cell(3, 1), U("0,00"));
    // Two drains and a fresh empty row, as the former one has become a drain.
    EXPECT_EQ(g->RowCount(), 3);
    // The kind of a stored drain can change too, and its label and unit change with it.
    EnterCell(g, 1, 0, uint32_t{1});
    EXPECT_EQ(g->Cell(2, 0), U("Průměr:"));
    EXPECT_EQ(g->Cell(4, 0), U("mm"));
    Grab("pond_drains");
}

} // namespace
