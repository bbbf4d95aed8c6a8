// The land frames of the decrees 178/1994 to 325/2002 in the object window: the member of each
// decree with its tabs, rows, Kp set-up, columns, cell states, water tables and panels, and the edits
// whose handling differs from the later members'.

#include "PozemkyFramesFixture.h"
#include "PozemkyOldFrames.h"

#include <cstring>

namespace {

// The codes a choice offers, its groups' bounds left out.
std::vector<int32_t> Offered(TVXSelection* choice) {
    choice->OnSetParams(choice);
    std::vector<int32_t> codes;
    for (const SelItem* r = choice->ChoiceTable(); r && r->value != SEL_END; ++r)
        if (r->value != SEL_GROUP_BEGIN && r->value != SEL_GROUP_END) codes.push_back(r->value);
    return codes;
}

// Counts the labels in the order findChildren returns them. An index past the end gives an empty
// string, so a missing heading fails the comparison instead of reading out of range.
QString Heading(QWidget* page, int i) {
    const QList<TVXLabel*> labels = page->findChildren<TVXLabel*>(Qt::FindChildrenRecursively);
    return i < labels.size() ? labels[i]->text() : QString();
}

// Gives the number used as index into the member table below. 0 stands for a frame of none of the
// four types, and also for null, because dynamic_cast passes null through.
uint8_t MemberOf(TFPozemkyFrame* f) {
    if (dynamic_cast<TFPozemky1Frame*>(f)) return 1;
    if (dynamic_cast<TFPozemky2Frame*>(f)) return 2;
    if (dynamic_cast<TFPozemky3Frame*>(f)) return 3;
    if (dynamic_cast<TFPozemky4Frame*>(f)) return 4;
    return 0;
}

TEST_F(PozemkyFrames, EachOlderDecreeOpensItsMemberWithItsRowsKpGridsAndPanels) {
    const QStringList eight = {
        U("Zatřídění"),       U("Stavební poz. I."), U("Stavební poz. II."), U("Ostatní st. poz."),
        U("Zemědělské poz."), U("Lesní poz."),       U("Ostatní poz."),      U("Popis")};
    // Never opened on an object: it only supplies the mode and limit class a Kp frame has after
    // construction, against which the cases marked -1 are compared.
    TFKPFrame plain(nullptr);
    // What a member shows whatever its decree: the tab each row's button opens (page numbers), the
    // captions of the farm, forest and water land.
    struct Member {
        // One digit for each row of the first tab, in row order, so the length of the string is
        // also the number of rows. In "11223345666" row 6 has the digit 4, and its button must
        // open page 4, the farm land.
        const char* tabs;
        const char* zem;
        const char* les;
        const char* vodni;
    };
    // Members are numbered from 1, so entry 0 stays empty and must not be used: its tabs pointer
    // is null and strlen would read through it.
    const Member members[5] = {
        {},
        {"11223345666", "Zemědelské pozemky dle § 25", "Lesní pozemky dle § 26",
         "Pozemky rybníků, nádrží a oststních vodních ploch"},
        {"1111345666622332", "Zemědelské pozemky dle § 24", "Lesní pozemky dle § 25",
         "Pozemky rybníků, nádrží a oststních vodních ploch"},
        {"1111113456666223322", "Zemědelské pozemky dle § 24", "Lesní pozemky dle § 25",
         "Pozemky rybníků, nárdží a ostatních vodních ploch"},
        {"1111113456666223322", "Zemědelské pozemky dle § 24", "Lesní pozemky dle § 25",
         "Pozemky rybníků, nádrží a ostatních vodních ploch"},
    };
    struct Case {
        // The low seven bits hold the decree's number and 0x80 marks a second form of it. Both
        // forms open the same member but can differ in the Kp set-up, as 4 and 0x80 | 4 do.
        VyhlaskaCode decree;
        uint8_t member;
        int32_t mode, limit; // -1: as the form made it; -2: no Kp frame
        int captionRow;      // a row and its button's caption
        const char* caption;
        std::vector<int32_t> water; // the codes of the water choice
        const char* grab;           // null: no grab
    };
    // Each member appears at least once with a grab name. The further cases of a member cover what
    // still varies with the decree inside it, such as the Kp mode and limit, the captions and the
    // water codes.
    const Case cases[] = {
        {1, 1, -2, -2, 5, " Zobrazit § 23 odst. 5", {0}, "pozemky1"},
        {2, 1, -2, -2, 6, "Zobrazit § 25", {0}, nullptr},
        {3, 2, 5, 0, 15, "Zobrazit § 23 odst. 6", {0, 2}, "pozemky2"},
        {0x80 | 3, 2, 5, 0, 4, "Zobrazit", {0, 2}, nullptr},
        {4, 3, 5, 0, 4, "Zobrazit § 23 odst. 12", {0, 2}, "pozemky3"},
        {0x80 | 4, 3, -1, -1, 18, "Zobrazit § 26 odst. 1", {0, 2}, nullptr},
        {5, 4, 6, 0, 10, "Zobrazit § 26 odst. 4", {0, 2}, nullptr},
        {6, 4, 6, 1, 18, "Zobrazit § 26 odst. 2", {0, 1, 2, 3}, "pozemky4"},
        {7, 4, 6, 1, 0, "Zobrazit § 23 odst. 1", {0, 1, 2, 3}, nullptr},
        {0x80 | 5, 4, 0, 0, 0, "Zobrazit § 23 odst. 1", {0, 2}, nullptr},
        {0x80 | 7, 4, 0, 0, 0, "Zobrazit § 23 odst. 1", {0, 1, 2, 3}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.decree));
        TVXObject* object = MakeLand(c.decree);
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(MemberOf(f), c.member);
        EXPECT_EQ(Tabs(f->VXPageControl1), eight);
        // Kp: none in member 1, else the member's set-up.
        if (c.mode == -2) {
            EXPECT_EQ(f->FKPFrame1, nullptr);
        } else {
            ASSERT_NE(f->FKPFrame1, nullptr);
            EXPECT_EQ(f->FKPFrame1->Mode(), c.mode < 0 ? plain.Mode() : c.mode);
            EXPECT_EQ(f->FKPFrame1->LimitClass(), c.limit < 0 ? plain.LimitClass() : c.limit);
            // Compares addresses: the Kp frame must work on the "KP" object inside the first
            // method's input, not on a copy, or its edits would never reach the data.
            EXPECT_EQ(f->FKPFrame1->DataObject, object->GetMethod(0)->Input.GetDataObject("KP"));
        }
        ASSERT_NE(f->FVPodilFrame1, nullptr);
        EXPECT_EQ(f->VXSelection6, nullptr);
        uint16_t context = 0;
        // The handler returns its answer through the reference. Starting from 0 makes sure that
        // the 17 was really written by it.
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
        EXPECT_EQ(context, 17);

        // The rows: each button opens its tab and focuses its grid.
        const Member& m = members[c.member];
        const int rows = static_cast<int>(std::strlen(m.tabs));
        // Both sizes are asserted before the loop, since the buttons are indexed by the row count
        // taken from the string.
        ASSERT_EQ(static_cast<int>(f->ClassButtons.size()), rows);
        ASSERT_EQ(static_cast<int>(f->ClassMemos.size()), rows);
        EXPECT_EQ(f->ClassButtons[c.captionRow]->text(), U(c.caption));
        // QApplication::focusWidget() gives null as long as no window of the application is
        // active, so the focus checks in the loop need the window shown and activated first.
        window_->show();
        QApplication::setActiveWindow(window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        // Indexed by page, and the grid numbers do not follow the page order: page 2 has VXGrid4
        // and page 4 has VXGrid1. Pages 0 and 7 are null because no row's digit leads there.
        TVXGrid* const grids[8] = {nullptr,    f->VXGrid2,  f->VXGrid4, f->VXGrid3,
                                   f->VXGrid1, f->VXGrid15, f->VXGrid5, nullptr};
        for (int i = 0; i < rows; ++i) {
            SCOPED_TRACE(i);
            // Neighbouring rows often lead to the same page. Going back to the first tab makes
            // every click prove its own jump instead of finding the page already open.
            f->VXPageControl1->ChangePage(0);
            f->ClassButtons[i]->click();
            const int page = m.tabs[i] - '0';
            EXPECT_EQ(f->VXPageControl1->currentIndex(), page);
            EXPECT_EQ(QApplication::focusWidget(), grids[page]);
        }

        // The grids: twelve columns, the "Min" column from 127/1999.
        EXPECT_EQ(f->VXGrid2->ColCount(), 12);
        EXPECT_EQ(f->VXGrid4->ColCount(), 12);
        EXPECT_EQ(f->VXGrid3->ColCount(), c.member >= 3 ? 13 : 12);
        EXPECT_EQ(f->VXGrid1->ColCount(), 12);
        EXPECT_EQ(f->VXGrid15->ColCount(), 12);
        EXPECT_EQ(f->VXGrid5->ColCount(), 12);
        EXPECT_EQ(f->VXGrid6->ColCount(), 12);
        // Only the direct children of the grid's parent are searched, so a control of the same
        // name deeper down or elsewhere in the frame is not taken for this one. If there is none,
        // the cast gives null.
        auto* min = dynamic_cast<TVXCheckBox*>(
            f->VXGrid3->parentWidget()->findChild<QWidget*>("VXCheckBox1", Qt::FindDirectChildrenOnly));
        if (c.member >= 3) {
            ASSERT_NE(min, nullptr);
            EXPECT_EQ(min->text(), U("Omezit cenu na 40 Kč"));
            EXPECT_EQ(min->Reference, U("Min"));
            EXPECT_EQ(f->VXGrid3->ColControls[12], U("VXCheckBox1"));
        }
        EXPECT_EQ(Heading(f->JumpPage(kJumpStav1), 0), U("Stavební pozemky 1"));
        EXPECT_EQ(Heading(f->JumpPage(kJumpStav2), 0), U("Stavební pozemky 2"));
        EXPECT_EQ(Heading(f->JumpPage(kJumpZem), 0), U(m.zem));
        EXPECT_EQ(Heading(f->JumpPage(kJumpLes), 0), U(m.les));
        EXPECT_EQ(Heading(f->JumpPage(kJumpOstatni), 1), U(m.vodni));
        EXPECT_EQ(Offered(f->VXSelection5), c.water);

        // The building plots' sheet of the decree; up to 127/1999 with the separate settlement.
        EXPECT_EQ(f->VXDynamicPanel2->Description(), GetStavPozemkySrazkyDef(c.decree));
        // The box is recognised by its data reference, not by its name or text. The mask drops the
        // 0x80 bit first, so 0x80 | 4 still has the settlement (4 <= 4) and 0x80 | 5 does not.
        bool settlement = false;
        for (QWidget* w : f->VXDynamicPanel2->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TVXCheckBox*>(w))
                settlement = settlement || b->Reference == U("Stav1 srazky B");
        EXPECT_EQ(settlement, (c.decree & 0x7F) <= 4);
        EXPECT_EQ(f->VXDynamicPanel1->Description(), GetLesSrazkyDef(c.decree));

        // The panels' bounds: list II's deductions, the reduced use of farm land.
        const std::vector<int32_t> stav2 = c.member == 4 ? std::vector<int32_t>{7, 5, 4, 3, 15, 10, 5}
                                                         : std::vector<int32_t>{7, 5, 4, 3, 15, 10, -1};
        // The fifteen places fall into three parts: 0 to 6 are edits as far as the list above
        // gives a bound, 7 has neither edit nor box, and 8 to 14 are boxes.
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            const int32_t max = i < 7 ? stav2[i] : -1;
            ASSERT_EQ(f->Stav2SrazkyEdits[i] != nullptr, max >= 0);
            if (max >= 0) {
                EXPECT_EQ(f->Stav2SrazkyEdits[i]->MaxValue, max);
            }
            EXPECT_EQ(f->Stav2SrazkyBoxes[i] != nullptr, i >= 8);
        }
        // Member 1 has four reduced-use rows, the later members six. The size is asserted first
        // because the loop indexes both lists together.
        const std::vector<int32_t> zem = c.member == 1 ? std::vector<int32_t>{15, 25, 35, 30}
                                                       : std::vector<int32_t>{15, 25, 35, 30, 15, 20};
        ASSERT_EQ(f->ZemSrazky.size(), zem.size());
        for (size_t i = 0; i < zem.size(); ++i) {
            EXPECT_EQ(f->ZemSrazky[i]->MaxValue, zem[i]);
            EXPECT_EQ(f->ZemSrazky[i]->Reference, QStringLiteral("Zem srazky.#%1").arg(i));
        }
        ASSERT_NE(f->VXGroupBox1, nullptr);
        EXPECT_EQ(f->VXGroupBox1->Reference, U("Zem srazky B2"));

        if (c.grab) {
            f->VXPageControl1->ChangePage(0);
            Grab(c.grab);
            const char* const names[7] = {"stav1", "stav2", "stav3", "zem", "les", "ostatni", "popis"};
            // Page 0 was grabbed above under the plain name. names starts with page 1, hence the
            // page - 1.
            for (int page = 1; page < 8; ++page) {
                f->VXPageControl1->ChangePage(page);
                Grab((std::string(c.grab) + "_" + names[page - 1]).c_str());
            }
        }
    }
}

TEST_F(PozemkyFrames, OlderMembersOpenThePriceMapPriceAndTheMinimumOfTheirPlots) {
    struct Case {
        VyhlaskaCode decree;
        const char* grid;
        uint8_t type; // 255: the new row
        int32_t col;
        uint8_t state;
    };
    // State 0 lets the cell be edited and 1 keeps it closed; 2 appears only for column 12, the
    // "Min" mark, when the plot's kind does not allow it. Column 10 is the unit price, and type 3
    // is the price-map plot.
    const Case cases[] = {
        // A price-map plot takes its price by hand under every member, 178/1994 included.
        {1, "VXGrid3", 3, 10, 0},
        {2, "VXGrid3", 3, 10, 0},
        {1, "VXGrid3", 0, 10, 1},
        {1, "VXGrid3", 255, 10, 1},
        {3, "VXGrid3", 3, 10, 0},
        {3, "VXGrid3", 1, 10, 1},
        {3, "VXGrid3", 0, 10, 1},
        {4, "VXGrid3", 3, 10, 0},
        {6, "VXGrid3", 3, 10, 0},
        {4, "VXGrid3", 255, 10, 1},
        {7, "VXGrid3", 255, 10, 1},
        // "Min": open for a kind-0 plot only.
        {4, "VXGrid3", 0, 12, 0},
        {4, "VXGrid3", 1, 12, 2},
        {4, "VXGrid3", 3, 12, 2},
        {4, "VXGrid3", 255, 12, 2},
        {5, "VXGrid3", 0, 12, 0},
        {7, "VXGrid3", 1, 12, 2},
        {7, "VXGrid3", 255, 12, 2},
        // The other typed grids: the type, name, parcel and area by hand, never the price.
        {1, "VXGrid2", 1, 10, 1},
        {1, "VXGrid2", 1, 7, 0},
        {3, "VXGrid4", 0, 5, 0},
        {5, "VXGrid5", 0, 1, 0},
        {5, "VXGrid5", 0, 10, 1},
        {6, "VXGrid6", 3, 10, 1},
        {6, "VXGrid6", 3, 3, 0},
        // Farm land: the price follows the code.
        {1, "VXGrid1", 0, 8, 0},
        {1, "VXGrid1", 0, 10, 1},
    };
    for (const Case& c : cases) {
        // The loop runs on after a failed EXPECT, so the trace spells out the whole case; the
        // decree alone would not tell which row of the table failed.
        SCOPED_TRACE(std::string(c.grid) + " decree " + std::to_string(c.decree) + " type " +
                     std::to_string(c.type) + " col " + std::to_string(c.col));
        EXPECT_EQ(StateOfFirstRow(c.decree, c.grid, c.type, c.col), c.state);
    }
}

TEST_F(PozemkyFrames, UnderTheOldestDecreesAPriceMapPlotGetsItsPrice) {
    TVXObject* object = MakeLand(1);
    TVXDataObject& in = object->GetMethod(0)->Input;
    AddRow(in, "Stav3")->SetByte("Typ", 0);
    // Stored in advance in the two places for which member 1 has no edit, so that a later change
    // to the panel can be shown to leave them as they are.
    in.SetByte("Zem srazky.#4", 7);
    in.SetByte("Zem srazky.#5", 9);
    // The cast to the member's own type is needed for VXB14Click, VXB15Click and OstClick, which
    // are called through it below.
    auto* f = dynamic_cast<TFPozemky1Frame*>(Open(object));
    ASSERT_NE(f, nullptr);
    auto* plot = dynamic_cast<TVXDataObject*>(in.GetList("Stav3")->GetItem(0));
    f->Stav3Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(State(f->VXGrid3, 10, 0), 1);
    // Column 1 holds the kind of the plot. Choosing 3, the price map, opens the price cell in the
    // same row, and going back to 0 further down closes it again.
    Choose(f->VXGrid3, 1, 0, 3);
    EXPECT_EQ(plot->GetByte("Typ"), 3);
    EXPECT_EQ(f->VXGrid3->Cell(1, 0), U("Cenová mapa"));
    // Asserted, because typing a price makes sense only once the cell is open.
    ASSERT_EQ(State(f->VXGrid3, 10, 0), 0);
    TypeInto(f->VXGrid3, 10, 0, U("1500"));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Jedn cena"), 1500.0);
    Grab("pozemky1_cenova_mapa");
    Choose(f->VXGrid3, 1, 0, 0);
    EXPECT_EQ(State(f->VXGrid3, 10, 0), 1);

    // The member's own names of the jumps.
    f->VXB14Click();
    EXPECT_EQ(f->VXPageControl1->currentWidget(), f->JumpPage(kJumpZem));
    f->VXB15Click();
    EXPECT_EQ(f->VXPageControl1->currentWidget(), f->JumpPage(kJumpLes));
    f->OstClick();
    EXPECT_EQ(f->VXPageControl1->currentWidget(), f->JumpPage(kJumpOstatni));

    // Four reduced-use rows; the later decrees' pollution deductions keep what is stored.
    int32_t three = 3;
    ASSERT_TRUE(f->ZemSrazky[0]->SetData(&three, soNormalSet));
    EXPECT_EQ(in.GetByte("Zem srazky.#0"), 3);
    EXPECT_EQ(in.GetByte("Zem srazky.#4"), 7);
    EXPECT_EQ(in.GetByte("Zem srazky.#5"), 9);
    // No control may refer to the two hidden places, otherwise an edit could overwrite them. Every
    // widget is walked and cast, so controls inside nested panels are covered too.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (auto* e = dynamic_cast<TVXWinControl*>(w)) {
            EXPECT_FALSE(e->Reference == U("Zem srazky.#4") || e->Reference == U("Zem srazky.#5"));
        }
    }

    // The farm area takes whole square metres.
    f->VXB14Click();
    QCoreApplication::processEvents();
    // The list is still empty, so row 0 is the row for a new entry and typing there creates the
    // field. Of "350,4" only the whole 350 is stored.
    TypeInto(f->VXGrid1, 5, 0, U("350,4"));
    ASSERT_EQ(in.GetList("Zem")->Count(), 1u);
    auto* field = dynamic_cast<TVXDataObject*>(in.GetList("Zem")->GetItem(0));
    EXPECT_DOUBLE_EQ(field->GetDouble("Rozloha"), 350.0);
}

TEST_F(PozemkyFrames, TheMinimumMarkFollowsTheKindAndKeepsItsValue) {
    // Decree 4 opens member 3 and decree 6 member 4, the two members that have the "Min" column.
    for (VyhlaskaCode decree : {VyhlaskaCode(4), VyhlaskaCode(6)}) {
        SCOPED_TRACE(int(decree));
        TVXObject* object = MakeLand(decree);
        TVXDataObject& in = object->GetMethod(0)->Input;
        TVXDataObject* road = AddRow(in, "Stav3");
        road->SetByte("Typ", 0);
        road->SetBool("Min", true);
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        f->Stav3Click();
        QCoreApplication::processEvents();
        // The mark is shown as "1" or "0". Row 1 is the row for a new plot and shows "0" although
        // nothing is stored for it yet.
        EXPECT_EQ(f->VXGrid3->Cell(12, 0), U("1"));
        EXPECT_EQ(f->VXGrid3->Cell(12, 1), U("0"));
        EXPECT_EQ(State(f->VXGrid3, 12, 0), 0);
        // The plot goes through the kinds 0, 1, 3 and back to 0. Only kind 0 opens the mark, while
        // the price cell opens for kind 3 alone. The stored mark must survive the closed states,
        // so it is still true when kind 0 returns.
        Choose(f->VXGrid3, 1, 0, 1);
        EXPECT_EQ(State(f->VXGrid3, 12, 0), 2);
        EXPECT_EQ(State(f->VXGrid3, 10, 0), 1);
        EXPECT_TRUE(road->GetBool("Min"));
        Choose(f->VXGrid3, 1, 0, 3);
        EXPECT_EQ(State(f->VXGrid3, 12, 0), 2);
        EXPECT_EQ(State(f->VXGrid3, 10, 0), 0);
        Choose(f->VXGrid3, 1, 0, 0);
        EXPECT_EQ(State(f->VXGrid3, 12, 0), 0);
        EXPECT_TRUE(road->GetBool("Min"));
        if (decree == 4) Grab("pozemky3_min");
    }
}

TEST_F(PozemkyFrames, WaterAreasFollowTheDecreeAndStayInTheirList) {
    {
        TVXObject* object = MakeLand(6);
        TVXDataObject& in = object->GetMethod(0)->Input;
        // The codes 1 and 3 are offered under decrees 6 and 7 but not under the earlier ones, so
        // these two texts can be checked only with such a decree.
        AddRow(in, "Vodni")->SetByte("Typ", 1);
        AddRow(in, "Vodni")->SetByte("Typ", 3);
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->VXGrid6->Cell(1, 0), U("§ 27 odst. 6 (nad 200 m)"));
        EXPECT_EQ(f->VXGrid6->Cell(1, 1), U("§ 27 odst. 7 (močály)"));
        // The building ban of list II.
        int32_t five = 5;
        // Place 6 has an edit only in member 4, which decree 6 opens; with the other members the
        // pointer is null. 5 is the highest value it takes.
        ASSERT_TRUE(f->Stav2SrazkyEdits[6]->SetData(&five, soNormalSet));
        EXPECT_EQ(in.GetWord("Stav2 srazky.#6"), 5);
    }
    // One decree each for members 1, 2 and 4.
    for (VyhlaskaCode decree : {VyhlaskaCode(1), VyhlaskaCode(3), VyhlaskaCode(5)}) {
        SCOPED_TRACE(int(decree));
        TVXObject* object = MakeLand(decree);
        TVXDataObject& in = object->GetMethod(0)->Input;
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        f->OstatniClick();
        QCoreApplication::processEvents();
        // Column 3 is the name. Typing it in the empty row creates the water area, which must go
        // to "Vodni" although the grid of "Jine" shares the tab.
        TypeInto(f->VXGrid6, 3, 0, U("Rybnik Na Navsi"));
        ASSERT_EQ(in.GetList("Vodni")->Count(), 1u);
        EXPECT_EQ(in.GetList("Jine")->Count(), 0u);
        // One water area and the next empty row. VXGrid5 below keeps its single empty row, since
        // nothing was added to its list.
        EXPECT_EQ(f->VXGrid6->RowCount(), 2);
        // The grid grows with the entry, so that it stays in sight with its labels.
        EXPECT_GE(f->VXGrid6->height(), 2 * f->VXGrid6->DefaultRowHeight);
        EXPECT_EQ(f->VXGrid6->Cell(0, 0), U("Typ:"));
        EXPECT_EQ(f->VXGrid6->Cell(6, 0), U("Výměra:"));
        EXPECT_EQ(f->VXGrid5->RowCount(), 1);
        // No kind was chosen, so the new area has code 0. The expected text comes from the
        // decree's own table, because the wording can differ between decrees.
        EXPECT_EQ(f->VXGrid6->Cell(1, 0), VXToQString(TypShortText(VodniTypItems(decree), 0)));
        if (decree == 5) Grab("pozemky4_rybnik");
    }
}

} // namespace
