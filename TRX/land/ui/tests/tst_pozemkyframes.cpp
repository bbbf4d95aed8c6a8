// The land frames in the object window: the member of each decree with its tabs, Kp set-up and
// classification rows, the grids' texts and cell states, the unit prices looked up as codes are
// typed, the deduction sheets built once (also when a jump button opens their tab), and the
// fixed deductions bound to their items.

#include "PozemkyFramesFixture.h"

namespace {

TEST_F(PozemkyFrames, EachDecreeOpensItsMemberWithItsTabsKpAndRows) {
    // Members 5 and 6 have the second tab for building plots, members 7 and 8 do not. From the
    // third tab on, every page number is therefore one lower in the shorter list.
    const QStringList eight = {
        U("Zatřídění"),       U("Stavební poz. I."), U("Stavební poz. II."), U("Ostatní st. poz."),
        U("Zemědělské poz."), U("Lesní poz."),       U("Ostatní poz."),      U("Popis")};
    const QStringList seven = {U("Zatřídění"),
                               U("Stavební poz. I."),
                               U("Ostatní st. poz."),
                               U("Zemědělské poz."),
                               U("Lesní poz."),
                               U("Ostatní poz."),
                               U("Popis")};
    // A Kp frame as its form makes it, for the member that leaves it alone.
    TFKPFrame plain(nullptr);
    struct Case {
        VyhlaskaCode decree;
        // The number in the name of the expected frame class: 5 stands for TFPozemky5Frame, 8 for
        // TFPozemky8Frame.
        uint8_t member;
        // Mode and limit class expected of the Kp frame. The rows with 0x80 in the code expect 0
        // and 0 for members 5, 7 and 8, while member 6 leaves the values of a fresh frame.
        int32_t mode, limit; // -1: as the form made it
        int rows;
        const char* firstButton;
        // Null where the heading is not checked.
        const char* heading;
        const char* grab; // null: no grab
    };
    // Where the mode is 6, the limit class grows with the decree: 2 for decrees 8 and 9, 3 for
    // decree 10, and 4 for decrees 11 to 13 and the general methodology.
    const Case cases[] = {
        {8, 5, 6, 2, 19, "Zobrazit § 28 odst. 1",
         "Stavební pozemky dle § 23 odstavec 1 a pozemky od této ceny odvozené", "pozemky5"},
        {9, 5, 6, 2, 19, "Zobrazit § 28 odst. 1", nullptr, nullptr},
        {0x80 | 8, 5, 0, 0, 19, "Zobrazit § 28 odst. 1", nullptr, nullptr},
        {10, 6, 6, 3, 23, "Zobrazit § 28 odst. 1 a 2",
         "Stavební pozemky dle § 28 odstavec 1 a 2 a pozemky od této ceny odvozené", "pozemky6"},
        {0x80 | 10, 6, -1, -1, 23, "Zobrazit § 28 odst. 1 a 2", nullptr, nullptr},
        {11, 7, 6, 4, 16, "Zobrazit § 28 odst. 1 a 2", nullptr, "pozemky7"},
        {12, 7, 6, 4, 16, "Zobrazit § 28 odst. 1 a 2", nullptr, nullptr},
        {0x80 | 12, 7, 0, 0, 16, "Zobrazit § 28 odst. 1 a 2", nullptr, nullptr},
        {13, 8, 6, 4, 18, "Zobrazit § 28 odst. 1 a 2", nullptr, "pozemky8"},
        {0x80 | 13, 8, 0, 0, 18, "Zobrazit § 28 odst. 1 a 2", nullptr, nullptr},
        // The general methodology follows 3/2008.
        {VYHLASKA_NOT_SET, 8, 6, 4, 18, "Zobrazit § 28 odst. 1 a 2", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The cast prints the code as a number, for example 136 for 0x80 | 8.
        SCOPED_TRACE(int(c.decree));
        TVXObject* object = MakeLand(c.decree);
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        // Open returns the common base, so the concrete class is tested here. Exactly one cast is
        // tried for each row, chosen by the member number.
        const bool isMember = c.member == 5   ? dynamic_cast<TFPozemky5Frame*>(f) != nullptr
                              : c.member == 6 ? dynamic_cast<TFPozemky6Frame*>(f) != nullptr
                              : c.member == 7 ? dynamic_cast<TFPozemky7Frame*>(f) != nullptr
                                              : dynamic_cast<TFPozemky8Frame*>(f) != nullptr;
        EXPECT_TRUE(isMember);
        EXPECT_EQ(Tabs(f->VXPageControl1), c.member <= 6 ? eight : seven);
        EXPECT_EQ(f->VXPageControl1->currentIndex(), 0);
        // A negative value in the table means that the frame must agree with the untouched one
        // made above, whatever its defaults are.
        EXPECT_EQ(f->FKPFrame1->Mode(), c.mode < 0 ? plain.Mode() : c.mode);
        EXPECT_EQ(f->FKPFrame1->LimitClass(), c.limit < 0 ? plain.LimitClass() : c.limit);
        // The frames edit the object's land record; the description its own.
        EXPECT_EQ(f->DataObject, &object->GetMethod(0)->Input);
        EXPECT_EQ(f->FKPFrame1->DataObject, object->GetMethod(0)->Input.GetDataObject("KP"));
        EXPECT_EQ(GetExtraDataObject(f->FTextEditorFrame1->VXRichText1->Owner()), &object->Data);
        uint16_t context = 0;
        f->FTextEditorFrame1->VXRichText1->OnGetContext(f->FTextEditorFrame1->VXRichText1, context);
        EXPECT_EQ(context, 17);
        // Stops the test on a wrong count, because the first button is read directly afterwards.
        ASSERT_EQ(static_cast<int>(f->ClassButtons.size()), c.rows);
        EXPECT_EQ(f->ClassButtons[0]->text(), U(c.firstButton));
        // In members 7 and 8 the location choice and the second building grid are null pointers,
        // so code shared by the members has to test them before use.
        EXPECT_EQ(f->VXSelection6 != nullptr, c.member <= 6);
        EXPECT_EQ(f->VXGrid4 != nullptr, c.member <= 6);
        // Member 5 has one column more, so its built-up area shares the row with a further cell at
        // column 15, which the cell state test reads for decree 8.
        EXPECT_EQ(f->VXGrid2->ColCount(), c.member == 5 ? 16 : 15);
        if (f->VXGrid4) {
            EXPECT_EQ(f->VXGrid4->ColCount(), 16);
        }
        // The thirteenth column, number 12, holds the state purchase mark and exists only in
        // members 7 and 8.
        EXPECT_EQ(f->VXGrid3->ColCount(), c.member <= 6 ? 12 : 13);
        EXPECT_EQ(f->VXGrid5->ColCount(), 15);
        // The three additional columns of member 8, numbers 12 to 14, are for the deduction on
        // water areas.
        EXPECT_EQ(f->VXGrid6->ColCount(), c.member == 8 ? 15 : 12);
        EXPECT_EQ(f->VXGrid1->SkipOrder, soFirstManual);
        EXPECT_EQ(f->VXGrid15->SkipOrder, soFirstManual);
        EXPECT_EQ(f->VXGrid2->SkipOrder, soAlwaysAuto);
        if (c.heading) {
            // The label is looked for on the page of the building plots, not in the whole frame,
            // where other labels would be found too.
            auto* label = f->JumpPage(kJumpStav1)->findChild<TVXLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), U(c.heading));
        }
        if (c.grab) {
            Grab(c.grab);
            // Page 1 is the same for all members. The later page numbers are picked by member,
            // since 7 and 8 lack the third tab of the longer list.
            f->VXPageControl1->ChangePage(1);
            Grab((std::string(c.grab) + "_stav1").c_str());
            f->VXPageControl1->ChangePage(c.member <= 6 ? 3 : 2);
            Grab((std::string(c.grab) + "_stav3").c_str());
            f->VXPageControl1->ChangePage(c.member <= 6 ? 4 : 3);
            Grab((std::string(c.grab) + "_zem").c_str());
            f->VXPageControl1->ChangePage(c.member <= 6 ? 5 : 4);
            Grab((std::string(c.grab) + "_les").c_str());
            f->VXPageControl1->ChangePage(c.member <= 6 ? 6 : 5);
            Grab((std::string(c.grab) + "_ostatni").c_str());
            if (c.member <= 6) {
                f->VXPageControl1->ChangePage(2);
                Grab((std::string(c.grab) + "_stav2").c_str());
            }
        }
    }
}

TEST_F(PozemkyFrames, NumbersShowFiveSignificantDigitsWithTwoDecimals) {
    // 12345.678 keeps five digits and becomes 12346, then gets two decimals: 12346,00. 99999.996
    // would round to 100000, which has six digits, so it takes the exponent form. Half is rounded
    // away from zero, as 0.125 gives 0,13, and NaN gives no text.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {123.456, "123,46"},       {1234.567, "1234,60"},     {12345.678, "12346,00"},
        {123456.78, "1,2346E+05"}, {99999.996, "1,0000E+05"}, {0.0, "0,00"},
        {0.125, "0,13"},           {-1234.567, "-1234,60"},   {NAN, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LandNumberText(c.value), U(c.text)) << c.value;
}

TEST_F(PozemkyFrames, GridsWriteTheirCellsAndTheNewRow) {
    TVXObject* object = MakeLand(13);
    TVXDataObject& in = object->GetMethod(0)->Input;
    // The rows are filled before the frame opens, so the texts below come from reading records and
    // not from typing.
    TVXDataObject* plot = AddRow(in, "Stav1");
    plot->SetByte("Typ", 1);
    plot->SetString("Jmeno", Utf8ToVX("Zahrada u domu"));
    plot->SetString("Parcela", Utf8ToVX("123/4"));
    plot->SetDouble("Rozloha", 1234.567);
    plot->SetDouble("Jedn cena", 12345.678);
    plot->SetDouble("Zastavenost", 80);
    TVXDataObject* field = AddRow(in, "Zem");
    field->SetDword("Kod BPEJ", 5001);
    field->SetDouble("Rozloha", 500);
    AddRow(in, "Zem"); // no code
    TVXDataObject* road = AddRow(in, "Stav3");
    road->SetByte("Typ", 0);
    road->SetBool("Min", true);
    TFPozemkyFrame* f = Open(object);
    ASSERT_NE(f, nullptr);

    TVXGrid* g = f->VXGrid2;
    // One stored plot and the new row after it.
    ASSERT_EQ(g->RowCount(), 2);
    // The cells run in groups of label and value, with a unit where there is one. The type shows
    // the short text for decree 13, so it is looked up and not written out.
    const QString stav1[15] = {U("Typ:"),
                               VXToQString(TypShortText(Stav1TypItems(13), 1)),
                               U("Název:"),
                               U("Zahrada u domu"),
                               U("P.č.:"),
                               U("123/4"),
                               U("Výměra:"),
                               U("1234,60"),
                               U("m2"),
                               U("Cena:"),
                               U("12346,00"),
                               U("Kč/m2"),
                               U("Zastavěnost:"),
                               U("80,00"),
                               U("m2")};
    for (int32_t c = 0; c < 15; ++c)
        EXPECT_EQ(g->Cell(c, 0), stav1[c]) << c;
    // Guards the comparison above: if the short text were missing, two empty strings would compare
    // equal.
    EXPECT_FALSE(g->Cell(1, 0).isEmpty());
    // The new row: labels, no values.
    for (int32_t c : {1, 3, 5, 7, 10, 13})
        EXPECT_EQ(g->Cell(c, 1), QString()) << c;
    EXPECT_EQ(g->Cell(0, 1), U("Typ:"));

    // Two stored fields and the new row. The field without a code counts as a row, and its code
    // cell at row 1 is blank, not 0.
    ASSERT_EQ(f->VXGrid1->RowCount(), 3);
    EXPECT_EQ(f->VXGrid1->Cell(8, 0), U("5001"));
    EXPECT_EQ(f->VXGrid1->Cell(5, 0), U("500,00"));
    EXPECT_EQ(f->VXGrid1->Cell(7, 0), U("BPEJ:"));
    EXPECT_EQ(f->VXGrid1->Cell(8, 1), QString());
    EXPECT_EQ(f->VXGrid15->Cell(7, 0), U("SLT:"));

    // An empty list shows only the new row.
    EXPECT_EQ(f->VXGrid15->RowCount(), 1);
    EXPECT_EQ(f->VXGrid5->RowCount(), 1);
    // Under decree 13 even the new row of other land carries the deduction label, in line with its
    // open deduction cell in the state test.
    EXPECT_EQ(f->VXGrid5->Cell(12, 0), U("Srážka:"));
    EXPECT_EQ(f->VXGrid5->Cell(13, 0), QString());

    // The state purchase mark: "1" for a set one, "0" in the blank cell of the new row.
    EXPECT_EQ(f->VXGrid3->Cell(12, 0), U("1"));
    EXPECT_EQ(f->VXGrid3->Cell(12, 1), U("0"));
    EXPECT_EQ(State(f->VXGrid3, 12, 1), 2);
    f->VXPageControl1->ChangePage(1);
    Grab("pozemky8_radky");
}

TEST_F(PozemkyFrames, CellStatesFollowTheTypeTheMemberAndTheDecree) {
    // Each case opens one grid with a single row of interest and reads one cell. State 0 takes
    // input, 1 shows its text but takes none, and 2 is a cell that does not apply to the row.
    struct Case {
        VyhlaskaCode decree;
        const char* grid;
        // 255 is kept for the new row, which has no type yet; the other values are stored as the
        // type of a real row.
        uint8_t type; // 255: the new row
        int32_t col;
        uint8_t state;
    };
    // Read with decree 8 and VXGrid2: a plot of type 1 has its built-up area open at column 13 and
    // the label beside it at 12 in state 1. For type 0 the same column 13 is in state 2, and the
    // price at column 10 stays in state 1.
    const Case cases[] = {
        // Building plots: built-up area only for type 1; the price never by hand.
        {8, "VXGrid2", 1, 13, 0},
        {8, "VXGrid2", 1, 15, 0},
        {8, "VXGrid2", 1, 12, 1},
        {8, "VXGrid2", 0, 13, 2},
        {8, "VXGrid2", 255, 15, 2},
        {8, "VXGrid2", 1, 10, 1},
        {8, "VXGrid2", 1, 7, 0},
        {8, "VXGrid4", 1, 15, 0},
        {8, "VXGrid4", 2, 13, 2},
        {13, "VXGrid2", 1, 13, 0},
        {13, "VXGrid2", 1, 14, 1},
        {13, "VXGrid2", 0, 12, 2},
        // Other building plots: the price-map price by hand, the state purchase for road land.
        {8, "VXGrid3", 3, 10, 0},
        {8, "VXGrid3", 0, 10, 1},
        {8, "VXGrid3", 255, 10, 1},
        {11, "VXGrid3", 0, 12, 0},
        {11, "VXGrid3", 4, 12, 2},
        {13, "VXGrid3", 4, 12, 0},
        {13, "VXGrid3", 1, 12, 2},
        {13, "VXGrid3", 255, 12, 2},
        {13, "VXGrid3", 3, 10, 0},
        // Agricultural and forest land: the price follows the code; the forest price also by hand.
        {13, "VXGrid1", 0, 8, 0},
        {13, "VXGrid1", 0, 10, 1},
        {13, "VXGrid1", 0, 7, 1},
        {13, "VXGrid15", 0, 8, 0},
        {13, "VXGrid15", 0, 10, 0},
        {13, "VXGrid15", 0, 9, 1},
        // Other land: the deduction by decree, type and member.
        {8, "VXGrid5", 0, 13, 2},
        {9, "VXGrid5", 0, 13, 0},
        {8, "VXGrid5", 1, 13, 0},
        {8, "VXGrid5", 1, 12, 1},
        {8, "VXGrid5", 255, 13, 2},
        {11, "VXGrid5", 0, 13, 0},
        {11, "VXGrid5", 255, 13, 2},
        {13, "VXGrid5", 255, 13, 0},
        {13, "VXGrid5", 255, 14, 1},
        // Water areas: only wetlands of 3/2008 take a deduction.
        {13, "VXGrid6", 3, 13, 0},
        {13, "VXGrid6", 3, 12, 1},
        {13, "VXGrid6", 2, 13, 2},
        {13, "VXGrid6", 255, 12, 2},
        {11, "VXGrid6", 0, 7, 0},
        {11, "VXGrid6", 0, 10, 1},
    };
    for (const Case& c : cases) {
        // The whole case is written into the message, because the one comparison below serves the
        // entire table.
        SCOPED_TRACE(std::string(c.grid) + " decree " + std::to_string(c.decree) + " type " +
                     std::to_string(c.type) + " col " + std::to_string(c.col));
        EXPECT_EQ(StateOfFirstRow(c.decree, c.grid, c.type, c.col), c.state);
    }
}

TEST_F(PozemkyFrames, ATypeChosenInTheGridOpensItsCellsAtOnce) {
    TVXObject* object = MakeLand(13);
    TVXDataObject& in = object->GetMethod(0)->Input;
    // Type 1 starts with the price closed, so the first choice below has something to open.
    AddRow(in, "Stav3")->SetByte("Typ", 1);
    AddRow(in, "Stav1")->SetByte("Typ", 0);
    TFPozemkyFrame* f = Open(object);
    ASSERT_NE(f, nullptr);
    // Page 2 is the tab for other building plots in member 8. In members 5 and 6 it would be the
    // second building tab.
    f->VXPageControl1->ChangePage(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(State(f->VXGrid3, 10, 0), 1);
    // Type 3 is the one priced by hand, so choosing it must open column 10 without a refill by the
    // test.
    Choose(f->VXGrid3, 1, 0, 3);
    auto* row = dynamic_cast<TVXDataObject*>(in.GetList("Stav3")->GetItem(0));
    EXPECT_EQ(row->GetByte("Typ"), 3);
    EXPECT_EQ(State(f->VXGrid3, 10, 0), 0);
    EXPECT_EQ(f->VXGrid3->Cell(1, 0), VXToQString(TypShortText(Stav3TypItems(13), 3)));
    // Type 4 closes the price again and opens the state purchase mark at column 12 instead. This
    // shows that the states are worked out anew with each choice and do not merely open.
    Choose(f->VXGrid3, 1, 0, 4);
    EXPECT_EQ(State(f->VXGrid3, 10, 0), 1);
    EXPECT_EQ(State(f->VXGrid3, 12, 0), 0);
    // A building plot that becomes one under § 28 odst. 3 gains its built-up area.
    f->VXPageControl1->ChangePage(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(State(f->VXGrid2, 13, 0), 2);
    // The built-up area at column 13 goes from state 2 to 0 once the type is 1.
    Choose(f->VXGrid2, 1, 0, 1);
    EXPECT_EQ(State(f->VXGrid2, 13, 0), 0);
}

TEST_F(PozemkyFrames, TypedCodesLookUpTheUnitPrice) {
    TVXObject* object = MakeLand(13);
    TVXDataObject& in = object->GetMethod(0)->Input;
    TVXDataObject* field = AddRow(in, "Zem");
    // The starting prices differ from those the codes lead to, so a lookup that does nothing would
    // be noticed.
    field->SetDouble("Jedn cena", 7.5);
    TVXDataObject* forest = AddRow(in, "Les");
    forest->SetDouble("Jedn cena", 3.25);
    forest->SetString("Kod SLT", Utf8ToVX("5A"));
    TFPozemkyFrame* f = Open(object);
    ASSERT_NE(f, nullptr);
    f->VXPageControl1->ChangePage(3);
    QCoreApplication::processEvents();
    {
        // Each step has its own recorder in its own scope, so the count of boxes starts at zero
        // and a box from an earlier step cannot be mistaken for a new one.
        testutils::MessageBoxRecorder boxes(IDOK);
        TypeInto(f->VXGrid1, 8, 0, "100");
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(field->GetDword("Kod BPEJ"), 100u);
        EXPECT_DOUBLE_EQ(field->GetDouble("Jedn cena"), 14.62);
        EXPECT_EQ(f->VXGrid1->Cell(10, 0), U("14,62"));
        EXPECT_EQ(f->VXGrid1->Cell(8, 0), U("100"));
    }
    {
        testutils::MessageBoxRecorder boxes(IDOK);
        // A code without a price must leave the price of the last good code, 14.62, and report
        // once.
        TypeInto(f->VXGrid1, 8, 0, "99999");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The shipped soil-unit table holds samples only, so the box names the table to supply.
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Tabulka cen BPEJ pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje "
                  "jen vzorová data. Doplňte tabulku Bpej_13_15 do složky dat programu.");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        EXPECT_EQ(boxes.Shown()[0].flags, static_cast<uint32_t>(MB_OK | MB_ICONWARNING));
        EXPECT_DOUBLE_EQ(field->GetDouble("Jedn cena"), 14.62);
    }
    f->VXPageControl1->ChangePage(4);
    QCoreApplication::processEvents();
    // The order matters, because the price carries over from case to case: 7X is not found and
    // leaves 3.25, 5A brings 5.63, and the empty code is reported but leaves that 5.63.
    const struct {
        const char* code;
        double price;
        bool message;
    } forestCases[] = {{"7X", 3.25, true}, {"5A", 5.63, false}, {"", 5.63, true}};
    for (const auto& c : forestCases) {
        SCOPED_TRACE(c.code);
        testutils::MessageBoxRecorder boxes(IDOK);
        TypeInto(f->VXGrid15, 8, 0, U(c.code));
        ASSERT_EQ(boxes.Shown().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.Shown()[0].text, "kód SLT nenalezen");
            EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        }
        EXPECT_DOUBLE_EQ(forest->GetDouble("Jedn cena"), c.price);
        EXPECT_EQ(f->VXGrid15->Cell(10, 0), LandNumberText(c.price));
    }
    // The forest price stays the valuer's to type.
    TypeInto(f->VXGrid15, 10, 0, "4,5");
    // Column 10 of the forest grid is open for input, unlike the price of agricultural land, and a
    // typed value replaces the one looked up.
    EXPECT_DOUBLE_EQ(forest->GetDouble("Jedn cena"), 4.5);
}

TEST_F(PozemkyFrames, SheetsAreBuiltOnceAlsoWhenAJumpButtonOpensTheirTab) {
    // One decree of member 5 and one of member 8, so both the longer and the shorter tab list are
    // covered.
    for (VyhlaskaCode decree : {VyhlaskaCode(8), VyhlaskaCode(13)}) {
        SCOPED_TRACE(int(decree));
        TVXObject* object = MakeLand(decree);
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        // Opening the window builds neither sheet; each waits for the first visit to its tab.
        EXPECT_TRUE(f->VXDynamicPanel2->IsEmpty());
        EXPECT_TRUE(f->VXDynamicPanel1->IsEmpty());
        // The first row's button opens the building plots right after the window opened.
        f->ClassButtons[0]->click();
        EXPECT_EQ(f->VXPageControl1->currentWidget(), f->JumpPage(kJumpStav1));
        EXPECT_EQ(f->VXDynamicPanel2->Description(), GetStavPozemkySrazkyDef(decree));
        // The number of child widgets serves as the sign of a rebuild. It must be above zero, or
        // the later comparison would also hold for an empty sheet.
        const int built = f->VXDynamicPanel2->findChildren<QWidget*>().size();
        EXPECT_GT(built, 0);
        // Its edits change the deductions of the building plots.
        TVXIntEdit* edit = nullptr;
        // The sheet is built from a description, so its edits have no members of their own. The
        // first one bound to an item of the building plot deductions is picked by its reference.
        for (TVXIntEdit* e : f->VXDynamicPanel2->findChildren<TVXIntEdit*>())
            if (!edit && e->Reference.startsWith(QLatin1String("Stav1 srazky.#"))) edit = e;
        ASSERT_NE(edit, nullptr);
        int32_t two = 2;
        ASSERT_TRUE(edit->SetData(&two, soNormalSet));
        // Read through the edit's own reference, so the test holds whichever item came first.
        EXPECT_EQ(object->GetMethod(0)->Input.GetWord(edit->Reference.toLatin1().constData()), 2);
        Grab(decree == 8 ? "pozemky5_stav1_tlacitkem" : "pozemky8_stav1_tlacitkem");
        // Back by hand and again: nothing is rebuilt.
        f->VXPageControl1->ChangePage(0);
        f->VXPageControl1->ChangePage(1);
        // Called while the tab is already open, so neither the return by hand nor the button may
        // build again.
        f->Stav1Click();
        EXPECT_EQ(f->VXDynamicPanel2->findChildren<QWidget*>().size(), built);
        // The forest sheet by the tab, and by its button.
        EXPECT_TRUE(f->VXDynamicPanel1->IsEmpty());
        // The index is asked from the page because it differs: 5 for decree 8 and 4 for decree 13.
        const int les = f->VXPageControl1->indexOf(f->JumpPage(kJumpLes));
        f->VXPageControl1->ChangePage(les);
        EXPECT_EQ(f->VXDynamicPanel1->Description(), GetLesSrazkyDef(decree));
        const int forest = f->VXDynamicPanel1->findChildren<QWidget*>().size();
        f->VXPageControl1->ChangePage(0);
        f->LesClick();
        EXPECT_EQ(f->VXPageControl1->currentIndex(), les);
        EXPECT_EQ(f->VXDynamicPanel1->findChildren<QWidget*>().size(), forest);
        // Every button opens a tab of the member.
        for (TVXButton* b : f->ClassButtons) {
            // Going back to the first page before each click gives the check its meaning: a button
            // without effect would leave the index at 0.
            f->VXPageControl1->ChangePage(0);
            b->click();
            EXPECT_NE(f->VXPageControl1->currentIndex(), 0) << b->text().toStdString();
        }
    }
    // A forest sheet opened by its button fills right away too.
    TFPozemkyFrame* f = Open(MakeLand(11));
    ASSERT_NE(f, nullptr);
    // The button is the first thing used here, so the sheet has to be filled by the jump itself,
    // and the building sheet must stay empty.
    f->LesClick();
    EXPECT_FALSE(f->VXDynamicPanel1->IsEmpty());
    EXPECT_TRUE(f->VXDynamicPanel2->IsEmpty());
}

TEST_F(PozemkyFrames, FixedDeductionsEditTheirItems) {
    {
        TVXObject* object = MakeLand(8);
        TVXDataObject& in = object->GetMethod(0)->Input;
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        // Edits and boxes share one numbering of 15 items: 0 to 7 are edits, 8 to 14 are boxes.
        // The index into either container is therefore the item number in the record.
        ASSERT_EQ(f->Stav2SrazkyEdits.size(), 15u);
        const int32_t maxima[8] = {7, 5, 4, 3, 15, 10, 5, 35};
        for (int i = 0; i < 8; ++i) {
            ASSERT_NE(f->Stav2SrazkyEdits[i], nullptr) << i;
            EXPECT_EQ(f->Stav2SrazkyEdits[i]->MaxValue, maxima[i]) << i;
        }
        for (int i = 8; i < 15; ++i)
            ASSERT_NE(f->Stav2SrazkyBoxes[i], nullptr) << i;
        // Item 7 is the one with a maximum of 35. SetData takes the value by address, hence the
        // variable.
        int32_t three = 3;
        ASSERT_TRUE(f->Stav2SrazkyEdits[7]->SetData(&three, soNormalSet));
        EXPECT_EQ(in.GetWord("Stav2 srazky.#7"), 3);
        // A ticked box is stored as 1 in a word, in the same list as the typed deductions.
        f->Stav2SrazkyBoxes[11]->SetChecked(true);
        EXPECT_EQ(in.GetWord("Stav2 srazky.#11"), 1);
        ASSERT_EQ(f->ZemSrazky.size(), 6u);
        EXPECT_EQ(f->ZemSrazky[3]->MaxValue, 30);
        ASSERT_TRUE(f->ZemSrazky[3]->SetData(&three, soNormalSet));
        // The agricultural deductions are read as bytes, while those of the building plots above
        // are words.
        EXPECT_EQ(in.GetByte("Zem srazky.#3"), 3);
        // The location: the record's default, then the other choice.
        EXPECT_EQ(f->VXSelection6->text(), U("Pozemek je umístěn v zastavěné části obce nebo je vzdálen do "
                                             "200 m od souvisle zastavěné části obce"));
        // 0 stands for the choice other than the default one, whose text was just checked.
        uint32_t far = 0;
        ASSERT_TRUE(f->VXSelection6->SetData(&far, soNormalSet));
        EXPECT_EQ(in.GetByte("Near pozemek"), 0);
    }
    {
        TFPozemkyFrame* f = Open(MakeLand(10));
        ASSERT_NE(f, nullptr);
        // Decree 10 has no item 7. Its place is kept as a null pointer so that the numbers of the
        // other items do not move, and users of the list must test for it.
        EXPECT_EQ(f->Stav2SrazkyEdits[7], nullptr);
    }
    {
        TVXObject* object = MakeLand(11);
        TVXDataObject& in = object->GetMethod(0)->Input;
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        // Decree 11 has two typed deductions for other building plots and no boxes; decree 13,
        // checked further down, has twelve boxes and no such edits.
        ASSERT_NE(f->VXIntEdit1, nullptr);
        EXPECT_EQ(f->VXIntEdit1->MaxValue, 30);
        EXPECT_EQ(f->VXIntEdit2->MaxValue, 25);
        int32_t twenty = 20;
        ASSERT_TRUE(f->VXIntEdit2->SetData(&twenty, soNormalSet));
        EXPECT_EQ(in.GetWord("Stav3 srazka 2"), 20);
        EXPECT_TRUE(f->Stav3SrazkyBoxes.empty());
        EXPECT_EQ(f->VXSelection2->text(), U("dráha železniční ( 60,- Kč )"));
    }
    {
        TVXObject* object = MakeLand(13);
        TVXDataObject& in = object->GetMethod(0)->Input;
        TFPozemkyFrame* f = Open(object);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->VXIntEdit1, nullptr);
        ASSERT_EQ(f->Stav3SrazkyBoxes.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(f->Stav3SrazkyBoxes[i], nullptr);
            // Each box is ticked and read back on its own, which would show two boxes bound to the
            // same item only by a missing mark at the other.
            f->Stav3SrazkyBoxes[i]->SetChecked(true);
            EXPECT_TRUE(in.GetBool(("Stav3 srazky.#" + std::to_string(i)).c_str()));
        }
        EXPECT_EQ(f->VXSelection2->text(), U("dráha železniční ( 60,- Kč )"));
        // The distance class: chosen, then cleared by a second click.
        auto* far = f->VXGroupBox1->findChild<TVXRadioButton*>("VXRadioButton4");
        ASSERT_NE(far, nullptr);
        // The button stores its value 4, and a second click on it takes the choice back to 0. An
        // ordinary radio button in a group would stay chosen.
        far->click();
        EXPECT_EQ(in.GetByte("Zem srazky B2"), 4);
        far->click();
        EXPECT_EQ(in.GetByte("Zem srazky B2"), 0);
    }
}

TEST_F(PozemkyFrames, APlotTypedIntoTheNewRowStaysWithTheObject) {
    TVXObject* object = MakeLand(13);
    TVXDataObject& in = object->GetMethod(0)->Input;
    TFPozemkyFrame* f = Open(object);
    ASSERT_NE(f, nullptr);
    f->VXPageControl1->ChangePage(1);
    QCoreApplication::processEvents();
    // Row 0 is still the new row here. Typing the name creates the record, so the area typed next
    // goes to the same row, which is now a stored one.
    TypeInto(f->VXGrid2, 3, 0, U("Dvur u stodoly"));
    TypeInto(f->VXGrid2, 7, 0, U("350,5"));
    // One record for two typed cells; the second row of the grid is the next new row.
    ASSERT_EQ(in.GetList("Stav1")->Count(), 1u);
    EXPECT_EQ(f->VXGrid2->RowCount(), 2);
    EXPECT_EQ(f->VXGrid2->Cell(7, 0), U("350,50"));
    // Closed and opened again: the plot is the object's.
    f = Open(object);
    // The second window reads the plot from the object's input, so the typed values must have been
    // stored there and not only in the first grid.
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->VXGrid2->RowCount(), 2);
    EXPECT_EQ(f->VXGrid2->Cell(3, 0), U("Dvur u stodoly"));
    EXPECT_EQ(f->VXGrid2->Cell(7, 0), U("350,50"));
}

TEST_F(PozemkyFrames, TheListRowWindowShowsTheMemberToo) {
    TVXObject* object = MakeLand(10);
    // The object is announced before the window is made, because the window's constructor takes no
    // argument.
    TFObjekt4Multi::SetCreatingObject(object);
    auto window = std::make_unique<TFObjekt4Multi>();
    // The frame is reached through the window, which is held until the end of the test so that the
    // pointer stays valid.
    auto* f = dynamic_cast<TFPozemky6Frame*>(window->VariantFrame());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->VXPageControl1->count(), 8);
    // The same Kp values, 6 and 3, as decree 10 gets in the object window.
    EXPECT_EQ(f->FKPFrame1->Mode(), 6);
    EXPECT_EQ(f->FKPFrame1->LimitClass(), 3);
    EXPECT_EQ(f->DataObject, &object->GetMethod(0)->Input);
}

} // namespace
