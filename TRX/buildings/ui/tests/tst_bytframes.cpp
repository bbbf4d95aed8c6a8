// The frames of flats and non-residential units in the object window: floor areas and panels by
// decree, the savings-bank set-up by the decree's bank flag, the share checks, the accessory
// entries with their descriptors and object windows, and the floor-area grid of a unit in a house.

#include "AdjustmentFrames.h"
#include "BuildingFrameFixture.h"
#include "BuildingTables.h"
#include "BytFrames.h"
#include "BytPodlaziFrame.h"
#include "KPFrame.h"
#include "Objekt4Multi.h"
#include "PristavbyFrame.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXExpression.h"
#include "VXFocusWalk.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <QApplication>
#include <QVBoxLayout>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Opens the flat and unit frames in an object window by kind and decree and checks what they show,
// which adjustments they set up and what they write to the record. Here the bank set-up of Kp and
// wear hangs on the flag in the decree, not on the methodology. Accessory entries are made with
// NewEntry, which repeats the adding line's steps without a click; opening an entry makes a
// further window, and TearDown deletes those windows before the base fixture goes.
class BytFrames : public BuildingFrameTest {
protected:
    void TearDown() override {
        DeleteMultiObjectWindows();
        BuildingFrameTest::TearDown();
    }
    // A new entry of the accessory list n, as the list view's adding line makes it.
    TVXDataObject* NewEntry(TFBytFrame* f, int n) {
        // The entry must have the class of the list the view refers to, and it goes into the list
        // before OnInsertItem runs, since that handler receives both and gives the entry its
        // object.
        TVXListView* view = f->VXListView[static_cast<size_t>(n)];
        TVXList* list = view->FindList();
        // EXPECT and not ASSERT, because a fatal check returns without a value and this function
        // has one to return.
        EXPECT_NE(list, nullptr);
        auto* entry = new TVXDataClassObject(In().GetListClass(view->Reference.toUtf8().constData()));
        list->Insert(entry);
        view->OnInsertItem(view, list, entry);
        return entry;
    }
};

TEST_F(BytFrames, FloorAreasAndPanelsFollowTheDecree) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        // The first two are alternative ways of entering the floor area: for a flat in a house
        // decree 640 shows vymery and 617 shows areas. vymery and dum are read where the frame has
        // a VymeryPanel; in the other rows they have no effect.
        bool areas, vymery, fourthList, dum;
        const char* terraces;
    };
    const Case cases[] = {
        {"Byt v budově", VYHLASKA_3_2008, true, false, true, true,
         "Podlahové plochy sklepů a půd, které nejsou místnostmi:"},
        {"Byt v budově", VYHLASKA_540_2002, true, false, false, true, "Podlahové plochy teras:"},
        // The units in a hall and in a house caption their lists by the decree too.
        {"Byt v hale", VYHLASKA_3_2008, true, false, true, true,
         "Podlahové plochy sklepů a půd, které nejsou místnostmi:"},
        {"Byt domek", VYHLASKA_640_2004, false, true, false, true, "Podlahové plochy teras a sklepů:"},
        {"Byt domek", VYHLASKA_617_2006, true, false, false, true, "Podlahové plochy teras a sklepů:"},
        {"Nebyt domek", VYHLASKA_3_2008, true, false, true, false,
         "Podlahové plochy sklepů a půd, které nejsou místnostmi:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        auto* f = Open<TFBytFrame>(c.kind, c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FBytPodlaziFrame1->isVisibleTo(f), c.areas);
        // Asked against the floor-area frame, not f, so the answer holds also where that frame
        // itself is hidden, as under 640.
        EXPECT_EQ(f->FBytPodlaziFrame1->VXPanel[3]->isVisibleTo(f->FBytPodlaziFrame1), c.fourthList);
        EXPECT_EQ(f->FBytPodlaziFrame1->VXLabel[2]->text(), QString::fromUtf8(c.terraces));
        if (f->VymeryPanel) {
            EXPECT_EQ(f->VymeryPanel->isVisibleTo(f), c.vymery);
            EXPECT_EQ(f->FPristavbyFrame1->isVisibleTo(f), c.vymery);
            EXPECT_EQ(f->VXSelection3->isVisibleTo(f), c.dum);
            EXPECT_EQ(f->VXLabel8->isVisibleTo(f), c.dum);
            // Where it is shown, the floor-area frame stands directly below VXPanel10; the layout
            // index proves the order without geometry.
            if (c.areas) {
                auto* stack = static_cast<QVBoxLayout*>(f->VXScrollBox1->Content()->layout());
                EXPECT_EQ(stack->indexOf(f->FBytPodlaziFrame1), stack->indexOf(f->VXPanel10) + 1);
            }
        }
    }
}

TEST_F(BytFrames, AdjustmentsAndTheBankFlag) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        TVXMReview* methodology;
        int kpMode, kpLimit, wear;
        bool bezZakladu;
    };
    // In the last row the bank methodology without the flag gives Kp limit 2 and wear 2, while the
    // flagged rows give 0 and 4 although they run under the other methodology.
    const Case cases[] = {
        {"Byt v budově", VYHLASKA_452_2003, other, 0, 2, 2, false},
        {"Nebytová jednotka v hale", VYHLASKA_76_2007, other, 100, 4, 2, true},
        // The bank flag decides, whatever the methodology.
        {"Byt v hale", VYHLASKA_540_2002 | VYHLASKA_BANK_FLAG, other, 0, 0, 4, true},
        {"Byt v budově", VYHLASKA_640_2004 | VYHLASKA_BANK_FLAG, other, 0, 0, 4, false},
        {"Byt domek", VYHLASKA_540_2002, bank, 0, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        auto* f = Open<TFBytFrame>(c.kind, c.decree, c.methodology);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kpMode);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.kpLimit);
        EXPECT_EQ(f->FOpotrebeniFrame1->Mode(), c.wear);
        EXPECT_EQ(f->VXCheckBox2->isVisibleTo(f), c.bezZakladu);
    }
}

TEST_F(BytFrames, TabsAndContexts) {
    const std::tuple<const char*, uint16_t, const char*, const char*> kinds[] = {
        {"Byt v budově", 3, "Příslušenství bytu", "byt_budova"},
        {"Nebytová jednotka v hale", 6, "Příslušenství bytu", "byt_hala"},
        {"Nebyt domek", 6, "Příslušenství", "byt_domek"},
    };
    for (auto [kind, context, tab, grab] : kinds) {
        SCOPED_TRACE(kind);
        auto* f = Open<TFBytFrame>(kind, VYHLASKA_640_2004);
        ASSERT_NE(f, nullptr);
        // Starts at a value that is no expected context, so silence from the handler fails.
        uint16_t answered = 0;
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, answered);
        EXPECT_EQ(answered, context);
        EXPECT_EQ(f->VXPageControl1->tabText(1), QString::fromUtf8("Vybavení"));
        EXPECT_EQ(f->VXPageControl1->tabText(2), QString::fromUtf8(tab));
        EXPECT_TRUE(TabShown(f->VXPageControl1, f->TabSheet2));
        Grab(window_, grab);
        f->VXPageControl1->setCurrentWidget(f->TabSheet2);
        Grab(window_, (std::string(grab) + "_prislusenstvi").c_str());
    }
}

TEST_F(BytFrames, ShareChecks) {
    auto* f = Open<TFBytFrame>("Byt v budově", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    struct Case {
        bool denominator;
        int32_t value;
        bool accepted;
        const char* message;
    };
    // A numerator may be 0, a denominator starts at 1: 0 passes in VXIntEdit2 and is refused in
    // VXIntEdit3 with its message.
    const Case cases[] = {
        {false, 0, true, ""}, {false, -1, false, "Podíl nemůže být záporný"},
        {true, 1, true, ""},  {true, 0, false, "Podíl musí být větší než 0"},
        {false, 7, true, ""}, {true, -3, false, "Podíl musí být větší než 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        TVXIntEdit* edit = c.denominator ? f->VXIntEdit3 : f->VXIntEdit2;
        TVXString message;
        // Starts as the opposite of the expected answer, so the handler has to set it in both
        // directions.
        bool valid = !c.accepted;
        edit->OnValidate(edit, c.value, message, valid);
        EXPECT_EQ(valid, c.accepted);
        EXPECT_EQ(VXToQString(message), QString::fromUtf8(c.message));
    }
    // The references tie the numerator to SPodil 1 and the denominator to SPodil 2; swapped, the
    // checks above would guard the wrong items.
    EXPECT_EQ(f->VXIntEdit2->Reference, QString("SPodil 1"));
    EXPECT_EQ(f->VXIntEdit3->Reference, QString("SPodil 2"));
}

TEST_F(BytFrames, AccessoryEntriesGetTheDecreesDescriptorAndOpenInAnObjectWindow) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        int list;
        const char* descriptor; // null: no method
    };
    const Case cases[] = {
        {"Byt v budově", VYHLASKA_540_2002, 1, "Byt540PrislusenstviPozemkyMD"},
        {"Byt v budově", VYHLASKA_295_1995, 1, nullptr},
        // The unit in a hall uses the descriptors of every decree that has them.
        {"Byt v hale", VYHLASKA_173_2000, 0, "Byt173PrislusenstviObjektyMD"},
        {"Nebyt domek", VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG, 3, "Byt003PrislusenstviBremenaMD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree));
        auto* f = Open<TFBytFrame>(c.kind, c.decree);
        ASSERT_NE(f, nullptr);
        TVXDataObject* entry = NewEntry(f, c.list);
        auto* object = dynamic_cast<TVXObject*>(entry->GetBasic("Object"));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Review, review_.get());
        EXPECT_EQ(object->HostMethod, objects_.back()->GetMethod(0));
        // Decree 295 has no descriptor for this list: the object is still made and linked, but it
        // has no method, so opening a window is not tried.
        if (!c.descriptor) {
            EXPECT_EQ(object->MethodCount(), 0u);
            continue;
        }
        ASSERT_EQ(object->MethodCount(), 1u);
        ASSERT_NE(object->GetMethod(0)->MethodDesc, nullptr);
        EXPECT_STREQ(object->GetMethod(0)->MethodDesc->Identifier, c.descriptor);

        TVXListView* view = f->VXListView[static_cast<size_t>(c.list)];
        view->OnCreateInterface(view, view->FindList(), entry);
        TFObjekt4Multi* opened = nullptr;
        // Windows of earlier cases may still be open, so the one wanted is known by the object it
        // shows. The cast drops top-level widgets of other types.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = dynamic_cast<TFObjekt4Multi*>(w); m && m->Object() == object) opened = m;
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        if (c.list == 1) Grab(opened, "byt_prislusenstvi_pozemek");
    }
}

TEST_F(BytFrames, PurposesOfANonResidentialUnit) {
    // A purpose of the grouped table of the later decrees that the flats' table lacks.
    const SelItem* grouped = BudovaUcelItems(VYHLASKA_617_2006, true);
    const SelItem* plain = BudovaUcelItems(VYHLASKA_617_2006, false);
    // SEL_END doubles as not found. The loop takes the first purpose missing from the plain table
    // and passes over the group marks, which are rows of the table but no purposes.
    int32_t only = SEL_END;
    for (const SelItem* r = grouped; r->value != SEL_END && only == SEL_END; ++r)
        if (r->value != SEL_GROUP_BEGIN && r->value != SEL_GROUP_END && !FindSelItem(r->value, plain))
            only = r->value;
    ASSERT_NE(only, SEL_END);
    for (const char* kind : {"Byt v budově", "Nebytová jednotka v budově"}) {
        SCOPED_TRACE(kind);
        const bool nonResidential = std::strcmp(kind, "Byt v budově") != 0;
        auto* f = Open<TFBytFrame>(kind, VYHLASKA_617_2006);
        ASSERT_NE(f, nullptr);
        auto code = static_cast<uint32_t>(only);
        // The result of SetData is left unread because the flat is expected not to keep the code;
        // the stored Typ decides.
        f->VXSelection1->SetData(&code, soNormalSet);
        // A purpose the offered table lacks is not kept.
        EXPECT_EQ(In().GetDword("Typ") == code, nonResidential);
    }
}

TEST_F(BytFrames, HouseUnitFloorAreaGrid) {
    auto* f = Open<TFBytFrame>("Byt domek", VYHLASKA_540_2002);
    ASSERT_NE(f, nullptr);
    // With an empty list the grid still has one row, the adding line: no name, and an area cell
    // whose part before the semicolon is empty.
    f->VXGrid1->GetData();
    ASSERT_EQ(f->VXGrid1->RowCount(), 1);
    EXPECT_EQ(f->VXGrid1->Cell(0, 0), QString::fromUtf8("Název:"));
    EXPECT_EQ(f->VXGrid1->Cell(1, 0), QString());
    EXPECT_EQ(f->VXGrid1->Cell(2, 0), QString::fromUtf8("plocha:"));
    EXPECT_EQ(f->VXGrid1->Cell(3, 0), QString::fromUtf8(";= ??? m2"));
    auto* row = new TVXDataClassObject(In().GetListClass("P plocha"));
    row->SetString("Nazev", "Kuchyn");
    row->SetExpression("Plocha", TVXExpression("12,5"));
    In().GetList("P plocha")->Insert(row);
    // The entry was inserted behind the grid's back, so the grid reads the list again. The entry
    // takes row 0 and the count grows to 2.
    f->VXGrid1->GetData();
    ASSERT_EQ(f->VXGrid1->RowCount(), 2);
    EXPECT_EQ(f->VXGrid1->Cell(1, 0), QString("Kuchyn"));
    EXPECT_EQ(f->VXGrid1->Cell(3, 0), QString::fromUtf8("12,5;= % m2"));
    for (int32_t col = 0; col < 4; ++col) {
        // 9 is no answer the handler is expected to give. The caption columns 0 and 2 get 1, the
        // name and the area get 0.
        uint8_t state = 9;
        f->VXGrid1->OnEnableCell(f->VXGrid1, col, 0, state);
        EXPECT_EQ(state, col == 0 || col == 2 ? 1 : 0);
    }
}

} // namespace
