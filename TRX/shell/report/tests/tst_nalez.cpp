// The findings and risks sections of the savings-bank and chamber reports: their panels and labels
// by property-type group and mode, the risk texts, the reconstruction boxes and the encumbrances.

#include "ReportTestKit.h"

#include "BUZStavNemovitostiFrame.h"
#include "PropertyTypes.h"
#include "Nalez.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXRichText.h"

namespace {

// Checks what two report sections show and store for a given property type, mode and methodology.
// A test opens a review, optionally seeds its data, sets the type and mode, and only then builds
// the section, so the frame it gets back is already laid out for that combination. From there it
// reads visibility and label texts, or toggles widgets through Click and compares the bits and
// bytes that arrive in the review data. The review and the window are inherited from the base
// fixture, which is why the helpers hand back only the frame.
class NalezTest : public ReportWindowTest {
protected:
    // The findings section of a savings-bank appraisal, laid out for the type and mode.
    TFNalez* Findings(int32_t propertyType, int32_t mode, TVXMReview* methodology = nullptr,
                      const std::function<void(TVXReview&)>& prepare = {}) {
        // A null methodology selects the savings bank's. The prepare callback goes into Open, so
        // seeded values are in place before the section is built. A failed Open gives null, so
        // callers assert on the frame before using it.
        if (!Open(methodology ? methodology : GetMethodologyMarvelna(), prepare)) return nullptr;
        // This has to come before Show: the tests read the layout straight off the returned frame,
        // with no refresh after a later change of type or mode.
        review->SetInterfaceItemIndexes(3, propertyType, mode);
        // The two methodologies list the findings under different section titles, so the title
        // follows from the review's actual methodology rather than from the argument, which may be
        // null.
        const bool chamber = review->Methodology == GetMethodologyZmor();
        return Show<TFNalez>(chamber ? "Nález" : "Místopis a rizika");
    }
    TFRizikaFrame* Risks(int32_t propertyType, int32_t mode) {
        if (!Open(GetMethodologyZmor())) return nullptr;
        review->SetInterfaceItemIndexes(3, propertyType, mode);
        return Show<TFRizikaFrame>("Rizika");
    }
    // Visibility is asked relative to the window, so the answer does not depend on the window
    // itself being on screen, yet a hidden parent panel still counts as hidden. A null widget
    // counts as not shown.
    static bool Shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }
    // A check box is toggled with Space, a radio button is clicked.
    static void Click(QWidget* w) {
        if (dynamic_cast<TVXCheckBox*>(w)) {
            // Qt gives keyboard focus only within the active window, so activation comes before
            // setFocus.
            QApplication::setActiveWindow(w->window());
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Space);
        } else {
            QTest::mouseClick(w, Qt::LeftButton);
        }
        // Lets queued events run, so that the caller can check the effects of the click at once.
        QApplication::processEvents();
    }
};

TEST_F(NalezTest, PanelsAndLabelsFollowThePropertyTypeGroupAndMode) {
    const struct {
        int32_t type;
        int32_t mode;
        // Expected visibility, in the order of the checks below; states covers both the current
        // and the future header, while future covers only the future state's frame. In these rows
        // alone is the opposite of site1, and is never set together with buildings. Building land
        // (5) has both buildings and alone false, so neither kind of building description appears
        // there.
        bool dates, counts, land, zanik, doprava, states, future, buildings, site1, alone;
        const char* situace3;
        const char* popis2;
        const char* buildingsHeader;
    } cases[] = {
        // other (0), as both methodologies create the section
        {0, 11, true, false, false, true, true, true, true, true, true, false,
         "Poloha nemovitosti:", "Druh stavby - účel využití:", "Popis jednotlivých staveb"},
        // a flat
        {3, 0, true, true, false, false, true, false, false, true, true, false,
         "Poloha nemovitosti:", "Popis bytové/nebyt. jedn.:", "Popis jednotlivých staveb"},
        // building land
        {5, 2, false, false, true, false, true, true, true, false, true, false,
         "Základní popis pozemků:", "Druh stavby - účel využití:", "Popis jednotlivých staveb"},
        // agricultural land: the stand-alone description under "Základní popis pozemků"
        {99, 11, false, false, true, true, false, false, false, false, false, true,
         "Poloha nemovitosti:", "Druh stavby - účel využití:", "Základní popis pozemků"},
        // an internal estimate of a house: the stand-alone description instead of the detailed ones
        {101, 1, true, false, false, true, true, true, true, false, false, true,
         "Poloha nemovitosti:", "Druh stavby - účel využití:", "Popis jednotlivých staveb"},
    };
    for (const auto& c : cases) {
        TFNalez* f = Findings(c.type, c.mode);
        // A fatal assertion, as the frame is dereferenced right after; it ends the whole test, so
        // the remaining rows do not run.
        ASSERT_NE(f, nullptr) << c.type;
        EXPECT_EQ(f->Group, GetPropertyTypeGroup(static_cast<uint16_t>(c.type))) << c.type;
        // The mode must also reach the nested state frame, not just the outer section.
        EXPECT_EQ(f->FStavSS->Mode, c.mode);
        EXPECT_TRUE(Shown(f->StavPanel)) << c.type;
        EXPECT_EQ(Shown(f->DatesPanel), c.dates) << c.type;
        EXPECT_EQ(Shown(f->CountsPanel), c.counts) << c.type;
        EXPECT_EQ(Shown(f->LandPanel), c.land) << c.type;
        EXPECT_EQ(Shown(f->ZanikRow), c.zanik) << c.type;
        EXPECT_EQ(Shown(f->DopravaPanel), c.doprava) << c.type;
        EXPECT_EQ(Shown(f->SoucasnyHeader), c.states) << c.type;
        EXPECT_EQ(Shown(f->BudouciHeader), c.states) << c.type;
        EXPECT_EQ(Shown(f->FStavBS), c.future) << c.type;
        EXPECT_EQ(Shown(f->PopisStaveb[1].Row), c.buildings) << c.type;
        EXPECT_EQ(Shown(f->Situace[0].Row), c.site1) << c.type;
        EXPECT_EQ(Shown(f->PopisStavebAlone.Row), c.alone) << c.type;
        // The expected labels are UTF-8 literals, so they are converted explicitly before being
        // compared with the Czech text.
        EXPECT_EQ(f->Situace[2].Label->text(), QString::fromUtf8(c.situace3)) << c.type;
        EXPECT_EQ(f->PopisStaveb[1].Label->text(), QString::fromUtf8(c.popis2)) << c.type;
        EXPECT_EQ(f->BuildingsHeader->text(), QString::fromUtf8(c.buildingsHeader)) << c.type;
        EXPECT_TRUE(Shown(f->RisksPanel)) << c.type; // the savings bank's findings carry the risks
        if (c.type == 3) {
            EXPECT_FALSE(Shown(f->PopisStaveb[4].Row));
            EXPECT_TRUE(Grab(window, "nalez_jednotka"));
        }
        if (c.type == 99) {
            EXPECT_FALSE(Shown(f->VyuzitiLabel));
            EXPECT_FALSE(Shown(f->OkoliLabel));
            EXPECT_FALSE(Shown(f->LandClosingLine));
            EXPECT_TRUE(Grab(window, "nalez_zemedelska_puda"));
        }
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(NalezTest, ChamberFindingsHaveNoRisksPanelAndModeOneEmptiesTheChangeDates) {
    // Both dates are seeded with real years, so finding them empty later proves that they were
    // cleared and not merely never set.
    TFNalez* f = Findings(0, 1, GetMethodologyZmor(), [](TVXReview& r) {
        r.ReviewData.SetString("Datum zmeny", "1998");
        r.ReviewData.SetString("Datum rekonstrukce", "2005");
    });
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Shown(f->RisksPanel));
    EXPECT_EQ(f->DokonceniLabel->text(), QString::fromUtf8("Stavba bude dokončena v roce:"));
    EXPECT_FALSE(Shown(f->ZmenaRow));
    EXPECT_FALSE(Shown(f->RekonstrukceRow));
    // Hiding the rows is not enough: building the section in mode 1 also empties the stored
    // values.
    EXPECT_EQ(VXToUtf8(review->ReviewData.GetString("Datum zmeny")), "");
    EXPECT_EQ(VXToUtf8(review->ReviewData.GetString("Datum rekonstrukce")), "");
    // The site texts answer their context.
    EXPECT_EQ(f->Situace[0].Rich()->GetContext(), 400);
    EXPECT_EQ(f->PopisStaveb[2].Rich()->GetContext(), 401);
    // The risk texts exist even though the chamber's panel is hidden, so their context can still
    // be read.
    EXPECT_EQ(f->Risks[0].Text.Rich()->GetContext(), 402);
}

TEST_F(NalezTest, RiskTextsShowExactlyWhileTheirBoxesAreChecked) {
    // The flag is set before the section is built, so this risk has to open its text from the
    // data, without a click.
    TFNalez* f =
        Findings(0, 11, nullptr, [](TVXReview& r) { r.ReviewData.SetBool("Check zaplavova oblast", true); });
    ASSERT_NE(f, nullptr);
    // Read checked: its text and its insurance choice are there from the start.
    EXPECT_TRUE(Shown(f->Risks[2].Text.Row));
    for (QWidget* extra : f->Risks[2].Extras)
        EXPECT_TRUE(Shown(extra));
    // These boxes start unchecked, and each is clicked twice: the first click must reveal the text
    // and extras, the second must hide them again.
    for (size_t i : {size_t(1), size_t(8), size_t(0)}) {
        TFNalez::TRisk& risk = f->Risks[i];
        EXPECT_FALSE(Shown(risk.Text.Row)) << i;
        Click(risk.Box);
        EXPECT_TRUE(risk.Box->GetChecked()) << i;
        EXPECT_TRUE(Shown(risk.Text.Row)) << i;
        for (QWidget* extra : risk.Extras)
            EXPECT_TRUE(Shown(extra)) << i;
        Click(risk.Box);
        EXPECT_FALSE(Shown(risk.Text.Row)) << i;
        for (QWidget* extra : risk.Extras)
            EXPECT_FALSE(Shown(extra)) << i;
    }
    // Pins the number of extras, since the loops above would pass without checking anything if the
    // lists were empty.
    EXPECT_EQ(f->Risks[1].Extras.size(), 3u);
    EXPECT_EQ(f->Risks[8].Extras.size(), 3u);
}

TEST_F(NalezTest, WholeAndPartialReconstructionExcludeEachOther) {
    // "dílčí" with roof and windows, as read.
    TFNalez* f =
        Findings(0, 11, nullptr, [](TVXReview& r) { r.ReviewData.SetDword("Rekonstrukce", 2 | 4 | 16); });
    ASSERT_NE(f, nullptr);
    // Bit 2, the partial reconstruction, is what enables the detail boxes.
    for (TVXCheckBox* b : f->RekonstrukceDetail)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(f->RekonstrukceDetail[0]->GetChecked());
    Click(f->VXCheckBox47); // "celková"
    // The value goes from 2 + 4 + 16 = 22 to exactly 1: the partial bit and its details are
    // dropped from the data, not just unchecked on screen.
    EXPECT_EQ(review->ReviewData.GetDword("Rekonstrukce"), 1u);
    EXPECT_FALSE(f->VXCheckBox42->GetChecked());
    for (TVXCheckBox* b : f->RekonstrukceDetail) {
        EXPECT_FALSE(b->GetChecked());
        EXPECT_FALSE(b->isEnabled());
    }
    Click(f->VXCheckBox42); // "dílčí"
    // Going back to partial gives a bare 2. The earlier details 4 and 16 do not return; the boxes
    // are enabled again but start empty.
    EXPECT_EQ(review->ReviewData.GetDword("Rekonstrukce"), 2u);
    EXPECT_FALSE(f->VXCheckBox47->GetChecked());
    for (TVXCheckBox* b : f->RekonstrukceDetail)
        EXPECT_TRUE(b->isEnabled());
    Click(f->RekonstrukceDetail[1]);
    // The second detail box adds 8 to the partial bit, giving 10.
    EXPECT_EQ(review->ReviewData.GetDword("Rekonstrukce"), 2u | 8u);
}

TEST_F(NalezTest, RisksFrameSpeaksOfTheGroupAndNoEncumbranceClearsTheOthers) {
    const struct {
        int32_t type;
        int32_t mode;
        const char* registered;
        // Each of pledge, use and progress stands for one right group, and progress also for the
        // first right box. The flag units selects the wording for a flat and which of two state
        // groups is shown. The last two rows share type 0, so their differences come from the mode
        // alone.
        bool pledge, use, progress, units;
    } cases[] = {
        {3, 0, "Jednotka je řádně zapsána v katastru nemovitostí", true, true, false, true},
        {5, 1, "Pozemek je řádně zapsán v katastru nemovitostí", false, false, true, false},
        {0, 2, "Nemovitost je řádně zapsána v katastru nemovitostí", true, true, true, false},
        {0, 11, "Nemovitost je řádně zapsána v katastru nemovitostí", true, false, false, false},
    };
    for (const auto& c : cases) {
        TFRizikaFrame* f = Risks(c.type, c.mode);
        ASSERT_NE(f, nullptr) << c.type;
        // The radio button is looked up by object name, so renaming it in the frame makes this
        // lookup return null.
        auto* second = f->PravoGroups[0]->findChild<TVXRadioButton*>("PravoGroup0_2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->text(), QString::fromUtf8(c.registered)) << c.type;
        EXPECT_EQ(Shown(f->PravoGroups[1]), c.pledge) << c.type;
        EXPECT_EQ(Shown(f->PravoGroups[2]), c.use) << c.type;
        EXPECT_EQ(Shown(f->PravoGroups[3]), c.progress) << c.type;
        EXPECT_EQ(Shown(f->PravoBoxes[0]), c.progress) << c.type;
        // The caption is checked even where the box is hidden, as for the flat, because it follows
        // the type and not the visibility.
        EXPECT_EQ(f->PravoBoxes[0]->text(),
                  QString::fromUtf8(c.units ? "Právní zánik jednotky" : "Právní zánik stavby"));
        EXPECT_EQ(Shown(f->StavGroup4), c.units) << c.type;
        EXPECT_EQ(Shown(f->StavGroup5), !c.units) << c.type;
        EXPECT_EQ(Shown(f->StavBoxes[0]), c.type != 5) << c.type;
        if (c.type == 0 && c.mode == 2) {
            EXPECT_TRUE(Grab(window, "rizika"));
        }
    }

    // Any of the three encumbrances set, then "Bez věcných břemen".
    TFRizikaFrame* f = Risks(0, 11);
    ASSERT_NE(f, nullptr);
    // The three boxes set bits 1, 2 and 4, which add up to the 7 expected below.
    for (int bit = 0; bit < 3; ++bit)
        Click(f->BremenoSet[bit]);
    EXPECT_EQ(review->ReviewData.GetByte("Rizika břemeno.#0"_vx.c_str()), 7);
    Click(f->VXCheckBox14);
    // Exactly 8 means that the fourth bit replaced the other three; had they been kept, the value
    // would be 15.
    EXPECT_EQ(review->ReviewData.GetByte("Rizika břemeno.#0"_vx.c_str()), 8);
    for (int bit = 0; bit < 3; ++bit)
        EXPECT_FALSE(f->BremenoSet[bit]->GetChecked()) << bit;
    // The radio groups and boxes write their array elements.
    Click(f->findChild<QWidget*>("PravoGroup4_1"));
    // The first number in the button's name is the array element, the second the value stored
    // there.
    EXPECT_EQ(review->ReviewData.GetByte("Rizika právo.#4"_vx.c_str()), 1);
    Click(f->MistoBoxes[5]);
    // The box at index 5 writes element 6, so here the elements run one ahead of the box indexes.
    EXPECT_EQ(review->ReviewData.GetByte("Rizika místo.#6"_vx.c_str()), 1);
}

} // namespace
