// The location page, the report-part and owner forms and the lexicon browser in the program's
// windows, over the build's lexicon.

#include "ReportTestKit.h"

#include "AdresaFrame.h"
#include "BuildingLandPrice.h"
#include "ControlVyhlaska.h"
#include "DecreeMethodologies.h"
#include "ExpImp.h"
#include "FLexikon.h"
#include "ILexikon.h"
#include "K5.h"
#include "Kp.h"
#include "LocationTables.h"
#include "MarketMethodologies.h"
#include "Part.h"
#include "PolohaFrame.h"
#include "PozemkyLookups.h"
#include "ProgramFolders.h"
#include "SharedRecords.h"
#include "TitulniStranaFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListBox.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStream.h"
#include "VXTreeView.h"

#include <QAction>
#include <QTreeWidget>

#include <vector>

namespace {

// Reads a whole lexicon list in two calls: fill(nullptr) gives the number of rows, then the buffer
// is filled. The count includes a closing row, which pop_back drops, so a count of 3 returns 2
// rows. The minimum of 1 keeps the vector non-empty when the count is 0 or negative, as data() and
// pop_back need. A second call that does not return 0 gives an empty list.
std::vector<TStrCode> List(const std::function<int32_t(TStrCode*)>& fill) {
    std::vector<TStrCode> out(static_cast<size_t>(std::max(fill(nullptr), 1)));
    if (fill(out.data()) != 0) return {};
    out.pop_back();
    return out;
}

// The helpers work on the lexicon of the open review, the same one the tests expect the forms to
// follow. Its current area is shared state: put_KodKU in a test moves it for the page as well, so
// a helper that moves it has to put it back.
class Poloha : public ReportWindowTest {
protected:
    // Gives nullptr when the report does not open, so each caller checks the page before using it.
    TFPolohaFrame* OpenPage(TVXMReview* methodology) {
        if (!Open(methodology)) return nullptr;
        return Show<TFPolohaFrame>("Poloha nemovitosti");
    }
    ILexikon* Lex() { return review->GetLexicon(); }
    // The cadastral area of a municipality part found by name.
    uint32_t AreaOf(const char* utf8) {
        const TVXString name = Utf8ToVX(utf8);
        // The count includes the closing row, so a size below 2 means no match and the result is
        // 0. With several matches the first one decides.
        std::vector<TObceList> found(
            static_cast<size_t>(std::max(Lex()->GetObceList(name.c_str(), nullptr), 1)));
        if (found.size() < 2 || Lex()->GetObceList(name.c_str(), found.data()) != 0) return 0;
        return Lex()->GetKUForCast(found[0].Kod);
    }
    // A municipality part whose name has one match and whose area has a postcode: its name (UTF-8),
    // its area and the postcode text.
    bool TownWithPostcode(std::string& name, uint32_t& area, std::string& postcode) {
        // Walks through the municipality parts by moving the lexicon's current area, because
        // get_PSC answers for that area only. The area set before the walk is kept and put back at
        // the end.
        ILexikon* lex = Lex();
        uint32_t kept = 0;
        lex->get_KodKU(&kept);
        bool found = false;
        for (const TStrCode& part : List([lex](TStrCode* l) { return lex->GetCasti(l); })) {
            // A count of 2 is one match plus the closing row. The name has to be unique because
            // typing a name with several matches opens a list to choose from, which would hold up
            // a test that only types.
            if (lex->GetObceList(part.Text, nullptr) != 2) continue;
            TObceList rows[2] = {};
            if (lex->GetObceList(part.Text, rows) != 0) continue;
            const uint32_t ku = lex->GetKUForCast(rows[0].Kod);
            lex->put_KodKU(ku);
            uint32_t psc = 0;
            lex->get_PSC(&psc);
            // An area without a postcode leaves 0 here. The limit refuses it, and also any number
            // with fewer than five digits.
            if (psc < 10000) continue;
            name = VXToUtf8(TVXString(part.Text));
            area = ku;
            postcode = LexikonPostcodeText(psc).toStdString();
            found = true;
            break;
        }
        // Reached both after a hit and after a walk without one, so the caller finds the lexicon
        // where it was in either case.
        lex->put_KodKU(kept);
        return found;
    }
    static std::string Utf(const TVXString& s) { return VXToUtf8(s); }
    // Sets the choice through the control's own data path, then lets pending events run, so that
    // the page's reactions are finished before the caller checks them.
    static void Set(TVXSelection* s, uint32_t code) {
        s->SetData(&code, soNormalSet);
        QApplication::processEvents();
    }
    static void Set(TVXIntEdit* e, uint32_t value) {
        e->SetData(&value, soNormalSet);
        QApplication::processEvents();
    }
};

// Opens the page once per decree and checks which fields it offers. In the table the Kp class
// starts with code 3, the satellite box with code 4 and the correction with code 6. Each row then
// goes through both states of the automatic surcharge.
TEST_F(Poloha, PanelsFollowTheDecree) {
    struct Row {
        TVXMReview* (*methodology)();
        uint8_t code;
        bool kp, correction, satelit;
    } rows[] = {
        {&GetMethodologyVyhlaska178, 1, false, false, false},
        {&GetMethodologyVyhlaska295, 2, false, false, false},
        {&GetMethodologyVyhlaska279, 3, true, false, false},
        {&GetMethodologyVyhlaska127, 4, true, false, true},
        {&GetMethodologyVyhlaska173, 5, true, false, true},
        {&GetMethodologyVyhlaska338, 6, true, true, true},
        {&GetMethodologyVyhlaska540, 8, true, true, true},
        {&GetMethodologyVyhlaska003, 13, true, true, true},
    };
    for (const Row& r : rows) {
        TFPolohaFrame* f = OpenPage(r.methodology());
        ASSERT_NE(f, nullptr) << int(r.code);
        // The mask drops the top bit and leaves the decree's number: 13 and 141 (13 + 128) both
        // compare as 13.
        EXPECT_EQ(GetControlVyhlaska(f) & 0x7F, r.code);
        EXPECT_FALSE(f->VXPanel1->isHidden()) << int(r.code); // the decree pages keep the title
        EXPECT_EQ(!f->VXSelection3->isHidden(), r.kp) << int(r.code);
        EXPECT_EQ(!f->VXLabel31->isHidden(), r.kp) << int(r.code);
        EXPECT_EQ(!f->VXDoubleEdit2->isHidden(), r.correction) << int(r.code);
        EXPECT_EQ(!f->VXLabel17->isHidden(), r.correction) << int(r.code);
        EXPECT_EQ(!f->SatelitCheckBox->isHidden(), r.satelit) << int(r.code);
        // The building-plot price classes of the decree.
        int classes = 0;
        // Counts the rows up to the SEL_END mark. A decree without a table gives a null pointer
        // and a count of 0, which fails the next check instead of crashing the loop.
        for (const SelItem* row = GetCenaStavPozemkuItems(r.code); row && row->value != SEL_END; ++row)
            ++classes;
        EXPECT_GT(classes, 0) << int(r.code);
        // One radio button is expected per price class, so a group left over from another decree
        // would show as a wrong number.
        EXPECT_EQ(f->VXGroupBoxEx1->findChildren<TVXRadioButton*>().size(), classes) << int(r.code);
        // Without the automatic surcharge the decree's group shows.
        f->VXCheckBox1->SetChecked(false);
        // SetChecked and SetData together stand in for the user's click. The events are processed
        // before the panels are read.
        f->VXCheckBox1->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
        EXPECT_TRUE(f->VXPanel4->isHidden());
        // The two surcharge panels exclude each other: codes 1 to 4 use VXPanel7, codes from 5 up
        // use VXPanel5.
        EXPECT_EQ(!f->VXPanel5->isHidden(), r.code >= 5) << int(r.code);
        EXPECT_EQ(!f->VXPanel7->isHidden(), r.code < 5) << int(r.code);
        // The picture has to be taken here, while the automatic surcharge is off. Once it is on
        // again the decree's group is hidden.
        if (r.code == 4) {
            EXPECT_EQ(f->VXGroupBox3->findChildren<TVXRadioButton*>().size(), 14);
            EXPECT_TRUE(Grab(window, "poloha_vyhlaska_4_prirazka"));
        }
        if (r.code == 13) {
            EXPECT_EQ(f->VXGroupBox4->findChildren<TVXRadioButton*>().size(), 20);
        }
        // Switching back on checks the opposite state and leaves the page with the automatic
        // surcharge for the pictures below.
        f->VXCheckBox1->SetChecked(true);
        f->VXCheckBox1->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
        EXPECT_FALSE(f->VXPanel4->isHidden());
        EXPECT_TRUE(f->VXPanel5->isHidden() && f->VXPanel7->isHidden());
        if (r.code == 3 || r.code == 13) {
            std::string town, postcode;
            uint32_t area = 0;
            // Only the area is used here. It fills the location fields, so that the pictures show
            // a page with data; the name and postcode are not needed.
            ASSERT_TRUE(TownWithPostcode(town, area, postcode));
            Set(f->VXIntEdit7, area);
            EXPECT_TRUE(Grab(window, r.code == 3 ? "poloha_vyhlaska_3" : "poloha_vyhlaska_13"));
        }
    }
    // The general methodology's page hides the title.
    TFPolohaFrame* f = OpenPage(GetMethodologyObecna());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->VXPanel1->isHidden());
    // Checked once at the end: no message may be left from opening the eight decree pages and the
    // general one.
    EXPECT_TRUE(shown.empty());
}

// The steps build on each other: a typed area, another area of the same municipality, an unknown
// code, another region, and the first area again. Each one starts from the data the previous one
// left, so they cannot be reordered freely.
TEST_F(Poloha, AreasFillTheLocationAndCascade) {
    TFPolohaFrame* f = OpenPage(GetMethodologyVyhlaska003());
    ASSERT_NE(f, nullptr);
    TVXDataObject& d = review->ReviewData;
    ILexikon* lex = Lex();
    const uint8_t decree = GetControlVyhlaska(f);

    // A typed code applies the area in full.
    const uint32_t zizkov = AreaOf("Žižkov");
    // AreaOf gives 0 for a name without a match. Stopping here keeps the rest from comparing
    // against an area that does not exist.
    ASSERT_NE(zizkov, 0u);
    Set(f->VXIntEdit7, zizkov);
    uint8_t kraj = 0, okres = 0;
    uint32_t obec = 0, population = 0;
    // The expected values are read from the lexicon after the typed code has moved it. The checks
    // therefore compare the stored record with the lexicon's own answers, not with fixed numbers.
    lex->get_KodKraje(&kraj);
    lex->get_KodOkresu(&okres);
    lex->get_KodObce(&obec);
    lex->get_PocetObyvatel(&population);
    EXPECT_EQ(d.GetByte("Region"), kraj);
    EXPECT_EQ(d.GetByte("Okres"), okres);
    EXPECT_EQ(d.GetDword("Obec"), obec);
    EXPECT_EQ(d.GetDword("KU"), zizkov);
    EXPECT_EQ(d.GetDword("Kód KU"_vx.c_str()), zizkov);
    // A population the lexicon does not hold is stored as not given.
    EXPECT_EQ(d.GetDword("Počet obyvatel"_vx.c_str()), population ? population : STP_POPULATION_NOT_GIVEN);
    EXPECT_EQ(d.GetDword("Kód obce"_vx.c_str()), KpTerritoryCode(decree, lex));
    EXPECT_EQ(d.GetByte("Index K5"), GetK5Category(lex, decree));
    // The expected price follows the flag stored in the record: the automatic price comes from the
    // lexicon, the other from the stored size class and the population.
    const double price = d.GetBool("Is auto STP")
                             ? BuildingLandBasePriceAuto(decree, lex, STP_POPULATION_NOT_GIVEN)
                             : BuildingLandBasePrice(decree, d.GetByte("Auto cena STP"), population);
    EXPECT_DOUBLE_EQ(d.GetDouble("Cena SPoz"), price);
    EXPECT_EQ(f->CenaLabel->text(), FormatLocationNumber(price, QChar(',')) + QString::fromUtf8(" Kč/m2"));
    // The surcharge of the lexicon's code for the decree.
    char surcharge = 0;
    lex->get_KodPrirazkyZP(&surcharge);
    EXPECT_EQ(d.GetByte("Prirazka ZP"), KodPrirazkyZPToIndex(static_cast<uint8_t>(surcharge), decree));
    // There may be no text for a surcharge code. The null check below then expects an empty label,
    // and keeps a string from being built from a null pointer.
    const char* surchargeText = GetTextPrirazkyZP(static_cast<uint8_t>(surcharge), decree);
    EXPECT_EQ(f->PrirazkaLabel->text(), surchargeText ? VXToQString(TVXString(surchargeText)) : QString());

    // Another area of the municipality chosen: the area's data, region to municipality kept.
    const std::vector<TStrCode> areas = List([&](TStrCode* l) { return lex->GetKUForObec(obec, l); });
    // With fewer than two areas there would be no other area to choose, and the step would prove
    // nothing.
    ASSERT_GE(areas.size(), 2u);
    const uint32_t other = areas[0].Kod == zizkov ? areas[1].Kod : areas[0].Kod;
    // 99 is a marker. If choosing an area rewrote the region, the marker would be gone. The real
    // region is put back after the check.
    d.SetByte("Region", 99);
    Set(f->VXSelection8, other);
    EXPECT_EQ(d.GetDword("Kód KU"_vx.c_str()), other);
    EXPECT_EQ(d.GetByte("Region"), 99);
    d.SetByte("Region", kraj);

    // An unknown code: the lexicon's text, nothing else changes.
    Set(f->VXIntEdit7, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("Upozornění: ") + LexikonErrorTextUtf8(LEXIKON_ERR_NOT_FOUND));
    EXPECT_EQ(d.GetDword("KU"), other);
    EXPECT_EQ(d.GetDword("Obec"), obec);
    shown.clear();

    // Another region chosen: its first district, municipality and area follow.
    const std::vector<TStrCode> regions = List([&](TStrCode* l) { return lex->GetKraje(l); });
    ASSERT_GE(regions.size(), 2u);
    const uint8_t region = static_cast<uint8_t>(regions[0].Kod == kraj ? regions[1].Kod : regions[0].Kod);
    Set(f->VXSelection4, region);
    // The expected chain is built from the first row of each list: district of the region,
    // municipality of the district, area of the municipality. Each list is checked for being
    // non-empty before its row 0 is used.
    const std::vector<TStrCode> districts = List([&](TStrCode* l) { return lex->GetOkresy(region, l); });
    ASSERT_FALSE(districts.empty());
    const auto district = static_cast<uint8_t>(districts[0].Kod);
    const std::vector<TStrCode> towns = List([&](TStrCode* l) { return lex->GetObce(region, district, l); });
    ASSERT_FALSE(towns.empty());
    const std::vector<TStrCode> firstAreas =
        List([&](TStrCode* l) { return lex->GetKUForObec(towns[0].Kod, l); });
    ASSERT_FALSE(firstAreas.empty());
    EXPECT_EQ(d.GetByte("Region"), region);
    EXPECT_EQ(d.GetByte("Okres"), district);
    EXPECT_EQ(d.GetDword("Obec"), towns[0].Kod);
    EXPECT_EQ(d.GetDword("KU"), firstAreas[0].Kod);
    EXPECT_EQ(d.GetDword("Kód KU"_vx.c_str()), firstAreas[0].Kod);

    // Back to Praha's district by the typed code: all of it follows.
    Set(f->VXIntEdit7, zizkov);
    EXPECT_EQ(d.GetByte("Region"), kraj);
    EXPECT_EQ(d.GetDword("Obec"), obec);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Poloha, K5ClassesSetTheirCoefficients) {
    TFPolohaFrame* f = OpenPage(GetMethodologyVyhlaska003());
    ASSERT_NE(f, nullptr);
    TVXDataObject& d = review->ReviewData;
    // Classes 0 and 1 have a range and the stored value is brought into it: 1.20 to 1.25 for class
    // 0, 1.10 to 1.15 for class 1. So 1.3 becomes 1.25, 1.22 stays, and 1.0 or NaN becomes 1.2.
    // Classes 2 to 4 have one fixed value, so their edit is hidden.
    const struct {
        uint32_t k5;
        double before, after;
        bool shown;
    } rows[] = {
        {0, 1.3, 1.25, true}, {0, 1.22, 1.22, true}, {0, NaN_Double(), 1.2, true}, {0, 1.0, 1.2, true},
        {1, 1.2, 1.15, true}, {1, 1.12, 1.12, true}, {1, 0.5, 1.1, true},          {2, 1.3, 1.05, false},
        {3, 1.3, 1.0, false}, {4, 1.3, 0.85, false},
    };
    for (const auto& r : rows) {
        // The coefficient is written before the class is chosen, because the result depends on the
        // value already stored. Several rows repeat the same class, so the choice has to recompute
        // even when its code does not change.
        d.SetDouble("Koeficient K5", r.before);
        Set(f->VXSelection2, r.k5);
        EXPECT_DOUBLE_EQ(d.GetDouble("Koeficient K5"), r.after) << r.k5 << " " << r.before;
        EXPECT_EQ(!f->VXDoubleEdit1->isHidden(), r.shown) << r.k5;
    }
    // The edit stays beside the choice.
    EXPECT_EQ(f->VXDoubleEdit1->x(), f->VXSelection2->geometry().right() + 3);

    // Population typed: the class price of it.
    d.SetBool("Is auto STP", false);
    // The flag was written straight to the record, so the box has to reread it first. ChangeData
    // then makes the page show the price classes.
    f->VXCheckBox2->GetData();
    f->VXCheckBox2->ChangeData(false);
    EXPECT_FALSE(f->VXGroupBoxEx1->isHidden());
    // The size class goes in before the population, since typing the population is what computes
    // the price. In the other order the price would belong to the old class.
    d.SetByte("Auto cena STP", 3);
    Set(f->VXIntEdit6, 12000);
    const double price = BuildingLandBasePrice(GetControlVyhlaska(f), 3, 12000);
    EXPECT_DOUBLE_EQ(d.GetDouble("Cena SPoz"), price);
    EXPECT_EQ(f->CenaLabel->text(), FormatLocationNumber(price, QChar(',')) + QString::fromUtf8(" Kč/m2"));
}

TEST_F(Poloha, PartFormWithAddressAndLocation) {
    // Kind 2 is set before the window opens. With it the location belongs to each part, so the
    // part form shows the location frame and the parts list has a column for the area.
    if (!Open(GetMethodologyVyhlaska003(), [](TVXReview& r) { r.ReviewData.SetByte("Druh casti", 2); }))
        FAIL();
    auto* title = Show<TFTitulniStranaFrame>("Titulní strana");
    ASSERT_NE(title, nullptr);
    QTreeWidgetItem* line = title->VXDataSeq2->InsertOneItem(-1, nullptr, false);
    ASSERT_NE(line, nullptr);
    // The record is taken from the new line itself, so the checks below read the same object that
    // the form edits.
    auto* part = dynamic_cast<TVXPart*>(TVXDataSeq::LineObject(line));
    ASSERT_NE(part, nullptr);
    ILexikon* lex = Lex();
    const uint32_t zizkov = AreaOf("Žižkov");
    std::string town, postcode;
    uint32_t townArea = 0;
    ASSERT_TRUE(TownWithPostcode(town, townArea, postcode));
    bool seen = false;
    uint32_t kept = 0;
    // The handler is set up before the form opens, because the call that opens it returns only
    // when the form is closed. A failed ASSERT inside leaves only the handler, and "seen" tells
    // the test that it ran at all.
    testutils::OnNextModal([&](QWidget* w) {
        auto* cast = dynamic_cast<TFCast*>(w);
        ASSERT_NE(cast, nullptr);
        seen = true;
        EXPECT_EQ(cast->windowTitle(), QString::fromUtf8("Údaje o části"));
        EXPECT_FALSE(cast->FAdresaFrame1->isHidden());
        EXPECT_FALSE(cast->FPolohaFrame1->isHidden());
        EXPECT_FALSE(cast->FPolohaFrame1->VXSelection3->isHidden()); // mode 1: the Kp class
        EXPECT_TRUE(cast->FAdresaFrame1->LexButton->isEnabled());
        // Renaming shows in the list at once.
        Type(cast->VXStringEdit1, "Dům");
        EXPECT_EQ(line->text(1), QString::fromUtf8("Dům"));
        // The town: the area's postcode, and the location frame takes the area over.
        Type(cast->FAdresaFrame1->VXStringEdit5, town.c_str());
        EXPECT_EQ(Utf(part->Data.GetString("Nemovitost.PSC")), postcode);
        EXPECT_EQ(part->Data.GetDword("Kód KU"_vx.c_str()), townArea);
        // A town whose area has no postcode leaves the postcode as it is.
        uint32_t psc = 1;
        lex->put_KodKU(zizkov);
        lex->get_PSC(&psc);
        if (psc == 0) {
            Type(cast->FAdresaFrame1->VXStringEdit5, "Žižkov");
            EXPECT_EQ(Utf(part->Data.GetString("Nemovitost.PSC")), postcode);
            EXPECT_EQ(part->Data.GetDword("Kód KU"_vx.c_str()), zizkov);
        }
        // Parts without a code of their own, a town outside the sample and a part of Prague: each
        // its own area, not the area of the first such part.
        for (const char* own : {"Aš", "Žižkov"}) {
            uint32_t expected = 0, current = 0;
            // The expected area is asked for before the name is typed, so it does not depend on
            // the form. 0xFFFFFFFF is refused as a result, since the comparison below would then
            // be made against no area.
            ASSERT_EQ(lex->Str2KodKU(Utf8ToVX(own).c_str(), &expected), S_OK);
            ASSERT_NE(expected, 0xFFFFFFFFu) << own;
            Type(cast->FAdresaFrame1->VXStringEdit5, own);
            lex->get_KodKU(&current);
            EXPECT_EQ(current, expected) << own;
            EXPECT_EQ(part->Data.GetDword("Kód KU"_vx.c_str()), expected) << own;
        }
        // The browser closed without a transfer leaves the area.
        lex->get_KodKU(&kept);
        // A second handler for the browser, which opens on top of the part form. It too has to be
        // ready before LexButtonClick, which waits for the browser to close.
        testutils::OnNextModal([](QWidget* b) {
            auto* browser = dynamic_cast<TFLexikon*>(b);
            ASSERT_NE(browser, nullptr);
            // Opened from an address the browser can transfer its choice. Opened from the main
            // window, as in the last browser test, the same button is disabled.
            EXPECT_TRUE(browser->PrenestButton->isEnabled());
            browser->Konec1Click();
        });
        cast->FAdresaFrame1->LexButtonClick();
        uint32_t now = 0;
        lex->get_KodKU(&now);
        EXPECT_EQ(now, kept);
        // A transfer into an address without municipality and postcode fills both.
        part->Data.SetString("Nemovitost.Mesto", "");
        part->Data.SetString("Nemovitost.PSC", "");
        // The edits still show the earlier town and postcode after the record is emptied.
        // Rereading them makes the form agree with the record before the transfer.
        cast->FAdresaFrame1->VXStringEdit5->GetData();
        cast->FAdresaFrame1->VXStringEdit6->GetData();
        testutils::OnNextModal([](QWidget* b) {
            auto* browser = dynamic_cast<TFLexikon*>(b);
            ASSERT_NE(browser, nullptr);
            const TVXString name = Utf8ToVX("Žižkov");
            browser->VXStringEdit1->setText(VXToQString(name));
            // setText only changes the text, so the change handler is called directly. It selects
            // the matching row, which PrenestClick then transfers.
            browser->VXStringEdit1Change();
            browser->PrenestClick();
        });
        cast->FAdresaFrame1->LexButtonClick();
        char valid = 0;
        lex->get_ValidData(&valid);
        EXPECT_TRUE(valid);
        lex->get_KodKU(&now);
        EXPECT_EQ(part->Data.GetDword("Kód KU"_vx.c_str()), now);
        EXPECT_FALSE(part->Data.GetString("Nemovitost.Mesto").IsEmpty());
        uint32_t transferredPsc = 0;
        lex->get_PSC(&transferredPsc);
        // If the transferred area has no postcode there is nothing to compare, so the check
        // depends on the lexicon's data.
        if (transferredPsc) {
            EXPECT_EQ(Utf(part->Data.GetString("Nemovitost.PSC")),
                      LexikonPostcodeText(transferredPsc).toStdString());
        }
        EXPECT_TRUE(Grab(cast, "udaje_o_casti"));
        // Closes the form. Without it the call that opened the form would never return.
        cast->OkButton->Click();
    });
    QApplication::setActiveWindow(window);
    title->VXDataSeq2CreateInterface(part);
    ASSERT_TRUE(seen);
    const char* area = nullptr;
    // The lexicon still stands on the transferred area, so its name is what OK must have stored in
    // the record and shown in the list's area column.
    lex->get_NazevKU(&area);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Utf(part->Data.GetString("KU TXT")), Utf(TVXString(area)));
    EXPECT_EQ(line->text(2), VXToQString(TVXString(area)));

    // Reopened with a code that is no area: nothing is written over "KU TXT".
    const TVXString name = part->Data.GetString("KU TXT");
    part->Data.SetDword("Kód KU"_vx.c_str(), 1);
    testutils::OnNextModal([](QWidget* w) { dynamic_cast<TFCast*>(w)->OkButton->Click(); });
    title->VXDataSeq2CreateInterface(part);
    EXPECT_EQ(part->Data.GetString("KU TXT"), name);

    // All of it survives save and reopen.
    TMemoryStream file;
    review->Write(&file);
    // Writing leaves the position at the end of the stream. Reading starts from the current
    // position, so it has to go back to 0.
    file.SetPosition(0);
    TVXReview reopened;
    reopened.Read(&file);
    ASSERT_EQ(reopened.Parts.Count(), 1u);
    auto* again = dynamic_cast<TVXPart*>(reopened.Parts.GetItem(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Utf(again->Data.GetString("Název"_vx.c_str())), "Dům");
    EXPECT_EQ(again->Data.GetString("KU TXT"), name);
    EXPECT_EQ(again->Data.GetByte("Region"), part->Data.GetByte("Region"));
    EXPECT_EQ(again->Data.GetDword("KU"), part->Data.GetDword("KU"));
    EXPECT_DOUBLE_EQ(again->Data.GetDouble("Koeficient K5"), part->Data.GetDouble("Koeficient K5"));
    EXPECT_TRUE(shown.empty());
}

// The form is opened twice for the same owner: first to fill it, then to empty it. The second half
// relies on the surname the first one stored.
TEST_F(Poloha, OwnerForm) {
    if (!Open(GetMethodologyVyhlaska003())) FAIL();
    auto* title = Show<TFTitulniStranaFrame>("Titulní strana");
    ASSERT_NE(title, nullptr);
    // The third choice, several owners, replaces the single owner's panel with the list from which
    // the form is opened.
    QTest::mouseClick(title->findChild<QWidget*>("VXGroupBox1_2"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(title->VXDataSeq1->isHidden());
    auto* owner = dynamic_cast<TVXDataObject*>(review->ReviewData.GetList("Vlastnici")->GetItem(0));
    ASSERT_NE(owner, nullptr);
    ILexikon* lex = Lex();
    std::string town, postcode;
    uint32_t townArea = 0;
    ASSERT_TRUE(TownWithPostcode(town, townArea, postcode));
    // Puts the lexicon on a known area. The value is then read back, so the later check compares
    // with what the lexicon really holds.
    lex->put_KodKU(AreaOf("Žižkov"));
    uint32_t area = 0;
    lex->get_KodKU(&area);
    bool seen = false;
    testutils::OnNextModal([&](QWidget* w) {
        auto* form = dynamic_cast<TFVlastnikItem*>(w);
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Údaje o vlastníkovi"));
        Type(form->VXStringEdit7, "Jan");
        Type(form->VXStringEdit14, "Novotný");
        Set(form->VXSelection1, 2);
        EXPECT_FALSE(form->VXIntEdit1->isHidden());
        EXPECT_FALSE(form->VXLabel3->isHidden());
        // Goes from 2 to 0 and back to 2 to see the fields hide and return. The last choice must
        // be 2, because that is the value expected in the record after OK.
        Set(form->VXSelection1, 0);
        EXPECT_TRUE(form->VXIntEdit2->isHidden());
        Set(form->VXSelection1, 2);
        // The town's postcode; the appraisal's area stays.
        Type(form->VXStringEdit11, town.c_str());
        EXPECT_EQ(Utf(owner->GetString("PSC")), postcode);
        uint32_t now = 0;
        lex->get_KodKU(&now);
        // The part form moves the lexicon when a town is typed, this one must not: an owner's
        // address says nothing about where the valued property lies.
        EXPECT_EQ(now, area);
        EXPECT_TRUE(Grab(form, "udaje_o_vlastnikovi"));
        form->OkButton->Click();
    });
    QApplication::setActiveWindow(window);
    title->VXDataSeq1CreateInterface(owner);
    ASSERT_TRUE(seen);
    EXPECT_EQ(title->VXDataSeq1->topLevelItem(0)->text(1).contains(QString::fromUtf8("Novotný")), true);
    EXPECT_EQ(owner->GetByte("Forma VP"), 2);

    // "Vymazat formulář" empties the form.
    testutils::OnNextModal([&](QWidget* w) {
        auto* form = dynamic_cast<TFVlastnikItem*>(w);
        form->VXButton1Click();
        EXPECT_TRUE(form->VXStringEdit14->text().isEmpty());
        EXPECT_TRUE(form->VXStringEdit12->text().isEmpty());
        // OK is needed here too, since the checks after it read the emptied surname from the
        // record and the list, not from the form.
        form->OkButton->Click();
    });
    title->VXDataSeq1CreateInterface(owner);
    EXPECT_TRUE(owner->GetString("Prijmeni").IsEmpty());
    EXPECT_FALSE(title->VXDataSeq1->topLevelItem(0)->text(1).contains(QString::fromUtf8("Novotný")));
}

// Finds the command by its text in the main window and triggers it. The call waits for the
// browser, so all checks run in the handler, which closes the window at the end.
TEST_F(Poloha, BrowserFromTheMainWindow) {
    QAction* command = nullptr;
    for (QAction* a : main->findChildren<QAction*>())
        if (a->text() == QString::fromUtf8("Lexikon měst a obcí ČR")) command = a;
    ASSERT_NE(command, nullptr);
    bool seen = false;
    testutils::OnNextModal([&](QWidget* w) {
        auto* b = dynamic_cast<TFLexikon*>(w);
        ASSERT_NE(b, nullptr);
        seen = true;
        EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Lexikon měst a obcí (ke dni ") +
                                        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + ")");
        EXPECT_FALSE(b->PrenestButton->isEnabled());
        EXPECT_TRUE(b->VersionLabel->text().startsWith("verze COM: "));
        EXPECT_GT(b->VXListBox1->GetCount(), 6000);
        // Czech order: every "Ch…" after every "H…".
        int lastH = -1, firstCh = -1;
        // Finding the last "H" row and the first "Ch" row is enough: if the last H is before the
        // first Ch, they all are. Plain character order would put "Ch" among the C names, before
        // H, and fail. Without any "Ch" row firstCh stays -1 and the check fails as well.
        for (int i = 0; i < b->VXListBox1->GetCount(); ++i) {
            const QString t = b->VXListBox1->GetItemText(i);
            if (t.startsWith(QString::fromUtf8("Ch"))) {
                if (firstCh < 0) firstCh = i;
            } else if (t.startsWith('H')) {
                lastH = i;
            }
        }
        ASSERT_GE(lastH, 0);
        EXPECT_LT(lastH, firstCh);
        // Typing a name selects its row and shows the municipality.
        const QString name = b->VXListBox1->GetItemText(firstCh);
        b->VXStringEdit1->setText(name);
        b->VXStringEdit1Change();
        EXPECT_EQ(b->VXListBox1->GetCurSelText(), name);
        EXPECT_GT(b->VXListView2->topLevelItemCount(), 0);
        EXPECT_FALSE(b->VXStringEdit3->text().isEmpty());
        EXPECT_TRUE(Grab(b, "lexikon"));
        b->VXPageControl1->setCurrentIndex(1);
        // The top level of the tree has 14 entries, as many as the country has regions with Praha
        // counted as one.
        EXPECT_EQ(b->VXTreeView1->Tree()->topLevelItemCount(), 14);
        b->VXPageControl1->setCurrentIndex(0);
        b->Konec1Click();
    });
    command->trigger();
    EXPECT_TRUE(seen);
}

} // namespace

namespace {

// Needs no window: the data class alone must give a new record its folder. The look-up by name has
// to return the very same class object, since the two pointers are compared.
TEST(ExpImpRecord, StartsAtTheUserDataFolder) {
    TVXDataClassObject record;
    record.SetDataClass(ExpImpDataClass());
    EXPECT_EQ(record.GetString("Adresar"), GetUserDataDir());
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_EXPIMP"), ExpImpDataClass());
}

} // namespace
