// The report window of savings-bank and chamber appraisals: the sections a stored property lists,
// the state strip of the findings, the part dialog on the sample lexicon and the rent analysis.

#include "BankFrameTestKit.h"

#include "AdresaFrame.h"
#include "BUZAnalyza.h"
#include "BUZCast.h"
#include "BUZStavNemovitostiFrame.h"
#include "BankEditions.h"
#include "BankReportSections.h"
#include "BankSectionFrames.h"
#include "BuildingLandPrice.h"
#include "Grab.h"
#include "ILexikon.h"
#include "IncomeRecords.h"
#include "K5.h"
#include "Nalez.h"
#include "Part.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "WPRichText.h"
#include "ZasobnikTextu.h"

#include <QTreeWidget>

#include <cmath>

namespace {

// Common fixture for the report-window tests. It adds visibility, screenshot and keyboard helpers
// to BankWindowTest, and Reopen, which sends an appraisal through its stored form before showing
// it. BankPart and RentAnalysis build on it.
class BankFrames : public BankWindowTest {
protected:
    void TearDown() override {
        // ZasobnikTextu() yields an assignable pointer that outlives a single test. A store
        // declared in a test body is destroyed before TearDown runs, so the pointer is cleared
        // here, ahead of the base teardown, and nothing left by one test reaches the next.
        ZasobnikTextu() = nullptr;
        BankWindowTest::TearDown();
    }
    static std::string Utf(const TVXString& s) { return VXToUtf8(s); }
    // isVisibleTo asks whether the widget would be visible once its window is, so the answer
    // reflects explicit hiding inside the window and not whether the window is on screen. A null
    // widget counts as not shown.
    static bool Shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }
    // The picture is saved for a person to look at, and the result of saving does not enter the
    // return value. True means at least 50 by 50 pixels with more than one colour, which rules out
    // an empty or unpainted widget.
    static bool GrabTo(QWidget* w, const char* name) {
        const QImage image = w->grab().toImage();
        image.save(testutils::GrabPath(QString::fromLatin1(name) + ".png"));
        return image.width() >= 50 && image.height() >= 50 && testutils::NotOneColour(image);
    }
    // Toggles the box by a key press, so the widget's own input handling runs and writes the data.
    // The window is activated and the box focused first, as a key belongs to the focused widget.
    static void Space(TVXCheckBox* box) {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QApplication::processEvents();
    }
    // The stored appraisal read back and opened in its report window.
    TFPosudekBar* Reopen(TVXMReview* methodology, const std::function<void(TVXReview&)>& prepare) {
        // The source appraisal lives only in this call. What the window later shows has passed
        // through Write and Read, so an item that is not stored would be missing there.
        TVXReview source(methodology);
        prepare(source);
        TMemoryStream file;
        source.Write(&file);
        source.Saved = true;
        // Writing leaves the stream at its end; without the rewind Read would find nothing.
        file.SetPosition(0);
        // The old window was created on the current review, so it has to go before that review is
        // replaced below. processEvents does not carry out deleteLater requests by itself, hence
        // the explicit sending of DeferredDelete.
        if (window) {
            review->Saved = true;
            window->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        review = std::make_unique<TVXReview>();
        review->Read(&file);
        // A report window of another class gives null here, which the callers catch with
        // ASSERT_NE.
        window = dynamic_cast<TFPosudekBar*>(CreateReportWindowOfMethodology(review.get()));
        if (window) {
            window->resize(1000, 700);
            window->show();
        }
        return window;
    }
};

TEST_F(BankFrames, ReopenedAppraisalListsTheSectionsOfItsPropertyAndTheRuleRefillsTheList) {
    ASSERT_NE(
        Reopen(GetMethodologyMarvelna(), [](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", 5); }),
        nullptr);
    // The whole vector is compared, so an extra section or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(Sections(),
              (std::vector<std::string>{"Titulní strana", "Identifikace nemovitosti", "Místopis a rizika",
                                        "Pozemky", "Rekapitulace", "Podklady a přílohy", "Dohlídky"}));
    // The second Reopen in the same test goes through the branch that closes the previous window.
    ASSERT_NE(Reopen(GetMethodologyZmor(), [](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", 0); }),
              nullptr);
    EXPECT_FALSE(Listed("Přehled jednotek"));
    EXPECT_TRUE(Listed("Věcná hodnota"));
    EXPECT_FALSE(Listed("Analýza tržního nájemného"));

    // A change of the state rebuilds the list; the open section stays open.
    ASSERT_NE(Show<TFNalez>("Nález"), nullptr);
    // The frame is remembered by address: the check after the rebuild demands the same object, not
    // merely a new frame of the same section.
    TVXCustomFrame* open = window->CurrentFrame;
    // With this value the single "Věcná hodnota" seen above gives way to two sections, one for the
    // current and one for the future state.
    review->ReviewData.SetDword("Typ stavby", 2);
    (void)ApplyPropertyTypeRule(review.get(), false);
    EXPECT_TRUE(Listed("Věcná hodnota - \n\rstávající stav"));
    EXPECT_TRUE(Listed("Věcná hodnota - \n\rbudoucí stav"));
    EXPECT_EQ(window->CurrentFrame, open);
    EXPECT_EQ(window->dxSideBar1->currentItem()->text(), QString::fromUtf8("Nález"));
    // Agricultural land hides the section that was open: the first one opens.
    (void)Show<TVXCustomFrame>("Věcná hodnota - \n\rbudoucí stav");
    // Fixes the starting point: item 17 must be the open one, otherwise the fall back to item 1
    // below would prove nothing.
    ASSERT_EQ(window->CurrentItem, review->FindInterfaceItem(17));
    review->ReviewData.SetWord("Typ nemovitosti", 99);
    (void)ApplyPropertyTypeRule(review.get(), false);
    EXPECT_FALSE(Listed("Věcná hodnota - \n\rbudoucí stav"));
    EXPECT_FALSE(Listed("Dohlídky"));
    EXPECT_EQ(window->CurrentItem, review->FindInterfaceItem(1));
    EXPECT_EQ(window->dxSideBar1->currentRow(), 0);
    // The initial run rebuilds nothing.
    const int count = window->dxSideBar1->count();
    // The type really changes here, from 99 to 6, so the equal count comes from the second
    // argument being true and not from an unchanged property.
    review->ReviewData.SetWord("Typ nemovitosti", 6);
    (void)ApplyPropertyTypeRule(review.get(), true);
    EXPECT_EQ(window->dxSideBar1->count(), count);
}

TEST_F(BankFrames, StateStripOfTheFindingsSetsItsBits) {
    ASSERT_NE(Open(GetMethodologyMarvelna(),
                   [](TVXReview& r) {
                       // Stored "centrum" and "ostatní" together: showing them changes nothing.
                       r.ReviewData.SetByte("Druh polohy", 0x21);
                       // Building type 2 brings a current and a future state, and the test works
                       // with a strip for each: FStavSS and FStavBS.
                       r.ReviewData.SetWord("Typ nemovitosti", 0);
                       r.ReviewData.SetDword("Typ stavby", 2);
                   }),
              nullptr);
    auto* f = Show<TFNalez>("Místopis a rizika");
    ASSERT_NE(f, nullptr);
    // Read after the frame is shown: 0x21 is bits 0 and 5, a pair that a tick by hand would not
    // leave standing, so loading must not run the clearing rule.
    EXPECT_EQ(review->ReviewData.GetByte("Druh polohy"), 0x21);
    for (TFBUZStavNemovitostiFrame* s : {f->FStavSS, f->FStavBS}) {
        EXPECT_EQ(s->PolohaLabel->text(), QString::fromUtf8("Okolí:"));
        EXPECT_FALSE(Shown(s->VXCheckBox17));
        EXPECT_FALSE(Shown(s->VXCheckBox18));
        EXPECT_TRUE(Shown(s->LocationPanel));
        EXPECT_TRUE(Shown(s->AccessPanel));
        EXPECT_FALSE(Shown(s->SimplePanel));
    }
    EXPECT_TRUE(f->FStavSS->VXCheckBox22->isChecked());
    // Ticking "bytová zóna" clears nothing; "ostatní" off and on again clears the hidden bits 0, 1.
    Space(f->FStavSS->VXCheckBox19);
    // 0x21 with bit 2 added gives 0x25.
    EXPECT_EQ(review->ReviewData.GetByte("Druh polohy"), 0x25);
    Space(f->FStavSS->VXCheckBox22);
    // Unticking takes away bit 5 and also bit 0, so of 0x25 only bit 2 remains, 0x04.
    EXPECT_EQ(review->ReviewData.GetByte("Druh polohy"), 0x04);
    review->ReviewData.SetByte("Druh polohy", 0x07);
    // The data was changed behind the frame's back. Reloading brings the box to unticked, since
    // 0x07 lacks bit 5, so the next key press ticks it: bits 0 and 1 go, bit 5 comes, and 0x07
    // becomes 0x24.
    TVXCustomFrame::GetDataAll(f->FStavSS);
    Space(f->FStavSS->VXCheckBox22);
    EXPECT_EQ(review->ReviewData.GetByte("Druh polohy"), 0x24);
    // The "/" marks set bits 10 to 13 of the connections, the future state in its own items.
    const struct {
        // A pointer to member names the box without tying it to one strip; it is applied to
        // FStavSS in the loop.
        TVXCheckBox* TFBUZStavNemovitostiFrame::*box;
        uint32_t bit;
    } marks[] = {{&TFBUZStavNemovitostiFrame::VXCheckBox30, 10},
                 {&TFBUZStavNemovitostiFrame::VXCheckBox32, 11},
                 {&TFBUZStavNemovitostiFrame::VXCheckBox33, 12},
                 {&TFBUZStavNemovitostiFrame::VXCheckBox34, 13}};
    for (const auto& m : marks) {
        // Starting from zero lets the comparison demand exactly one bit; a box that also set a
        // neighbour would fail.
        review->ReviewData.SetDword("Druh pripojky", 0);
        Space(f->FStavSS->*m.box);
        EXPECT_EQ(review->ReviewData.GetDword("Druh pripojky"), 1u << m.bit);
    }
    Space(f->FStavBS->VXCheckBox31);
    // The exact value shows that the earlier ticks in the current-state strip left nothing in the
    // future-state item.
    EXPECT_EQ(review->ReviewData.GetDword("Druh pripojky BS"), 1u << 5);
    Space(f->FStavBS->VXCheckBox21);
    EXPECT_EQ(review->ReviewData.GetByte("Druh polohy BS"), 1u << 4);
    EXPECT_TRUE(GrabTo(f, "nalez_stav_nemovitosti"));

    // The rows by group; agricultural land leaves the frame as it was.
    TFBUZStavNemovitostiFrame* s = f->FStavSS;
    // The rows depend on their order, because the frame keeps its layout from one call to the
    // next. Group 0xFF000004 stands twice with different results: after 0xFF000002 it shows the
    // simple panel, after 0xFF000003 the location and access panels. Inserting or moving a row can
    // change what the following ones should expect.
    const struct {
        uint32_t group;
        bool location, access, simple;
    } groups[] = {{0xFF000001u, true, false, true},  {0xFF000002u, false, false, true},
                  {0xFF000004u, false, false, true}, {0xFF000003u, true, true, false},
                  {0xFF000004u, true, true, false},  {0xFF000000u, true, true, false}};
    for (const auto& g : groups) {
        s->InitFrameParams(g.group, 0);
        EXPECT_EQ(Shown(s->LocationPanel), g.location) << std::hex << g.group;
        EXPECT_EQ(Shown(s->AccessPanel), g.access) << std::hex << g.group;
        EXPECT_EQ(Shown(s->SimplePanel), g.simple) << std::hex << g.group;
    }
    // Checked after the whole sequence, so caption and bit number are those left by the last
    // groups.
    EXPECT_EQ(s->VXCheckBox28->text(), QString::fromUtf8("zpevněný příjezd"));
    EXPECT_EQ(s->VXCheckBox28->BitNr, 5);
}

// Fixture for the part dialog. It opens the dialog on one part of a fresh appraisal, with the
// lexicon placed at a known area, so that tests can see both what the dialog writes to the part
// and whether it puts the lexicon back.
class BankPart : public BankFrames {
protected:
    // The dialog is a child of the report window: it goes first.
    void TearDown() override {
        // Deleting the dialog while its parent still lives detaches it from the window. In the
        // opposite order the window would delete its child and the unique_ptr would then delete it
        // a second time.
        dialog.reset();
        BankFrames::TearDown();
    }
    // A part of a savings-bank appraisal in its dialog, opened from the report window.
    TFBUZCast* OpenPart(uint8_t druhCasti, const std::function<void(TVXPart&)>& prepare = {}) {
        if (!Open(GetMethodologyMarvelna(),
                  [druhCasti](TVXReview& r) { r.ReviewData.SetByte("Druh casti", druhCasti); }))
            return nullptr;
        // The raw pointer is kept for reading and changing data; once the part is in the review's
        // list the fixture does not delete it.
        part = new TVXPart(review.get());
        review->Parts.Insert(part);
        part->Data.SetString(Utf8ToVX("Název").c_str(), "Hala");
        if (prepare) prepare(*part);
        // The lexicon is placed only after prepare, because prepare may move it itself, as the
        // unknown-area test does.
        before = AreaOf("Žižkov");
        Lex()->put_KodKU(before);
        // The dialog's constructor receives only the parent window, so the part's data has to be
        // announced before it is constructed.
        SetNextFormData(&part->Data, nullptr);
        dialog = std::make_unique<TFBUZCast>(window);
        // Only kind 2 shows the location fields; the tests open the dialog with 2 and with 0.
        dialog->SetLocationVisible(druhCasti == 2);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog.get();
    }
    ILexikon* Lex() { return review->GetLexicon(); }
    uint32_t Area() {
        uint32_t code = 0;
        Lex()->get_KodKU(&code);
        return code;
    }
    // Area code of the first match for a part name, or 0 when there is none. The list is asked for
    // twice: with a null buffer for its size, then to be filled. A size below 2 is taken as no
    // match, and the max with 1 keeps a zero or negative answer from becoming a bad vector size.
    uint32_t AreaOf(const char* utf8) {
        const TVXString name = Utf8ToVX(utf8);
        std::vector<TObceList> found(
            static_cast<size_t>(std::max(Lex()->GetObceList(name.c_str(), nullptr), 1)));
        if (found.size() < 2 || Lex()->GetObceList(name.c_str(), found.data()) != 0) return 0;
        return Lex()->GetKUForCast(found[0].Kod);
    }
    std::string Text(const char* item) { return Utf(part->Data.GetString(Utf8ToVX(item).c_str())); }
    uint32_t Dword(const char* item) { return part->Data.GetDword(Utf8ToVX(item).c_str()); }
    // Lexicon names start as null pointers in the tests; this turns a name that stayed null into
    // an empty text before a string is built from it.
    static const char* Str(const char* p) { return p ? p : ""; }

    TVXPart* part = nullptr;
    // Area code of "Žižkov", where the lexicon stands before the dialog opens. After closing,
    // Area() must equal it again.
    uint32_t before = 0;
    std::unique_ptr<TFBUZCast> dialog;
};

TEST_F(BankPart, ChoosingARegionFillsThePartFromTheLexiconAndClosingPutsTheLexiconBack) {
    // The lambda runs inside OpenPart once the review is open, which AreaOf needs for its lexicon.
    // The empty "KU TXT" makes the name written on closing visible.
    TFBUZCast* d = OpenPart(2, [this](TVXPart& p) {
        p.Data.SetDword(Utf8ToVX("Kód KU").c_str(), AreaOf("Podolí"));
        p.Data.SetString("KU TXT", "");
    });
    ASSERT_NE(d, nullptr);
    TFBUZCastFrame* f = d->FBUZCastFrame1;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Údaje o části:"));
    // The part's area while the dialog is open.
    EXPECT_EQ(Area(), Dword("Kód KU"));
    EXPECT_TRUE(Shown(f->VXSelection8));

    // The second region of the list, as the valuer picks it.
    f->VXSelection4SetParams();
    const SelItem* regions = f->VXSelection4->ChoiceTable();
    ASSERT_NE(regions, nullptr);
    ASSERT_NE(regions[0].value, SEL_END);
    ASSERT_NE(regions[1].value, SEL_END);
    const uint32_t region = static_cast<uint32_t>(regions[1].value);
    ASSERT_TRUE(f->VXSelection4->SetData(const_cast<uint32_t*>(&region), soNormalSet));
    QApplication::processEvents();
    // District, municipality and area are the first entries of their lists.
    std::vector<TStrCode> list(static_cast<size_t>(Lex()->GetOkresy(static_cast<uint8_t>(region), nullptr)));
    ASSERT_GE(list.size(), 2u);
    Lex()->GetOkresy(static_cast<uint8_t>(region), list.data());
    EXPECT_EQ(part->Data.GetByte("Region"), region);
    EXPECT_EQ(part->Data.GetByte("Okres"), list[0].Kod);
    // The district code is read from the old list while the arguments are evaluated, before assign
    // overwrites it. The same holds for the municipality code further down.
    list.assign(static_cast<size_t>(
                    Lex()->GetObce(static_cast<uint8_t>(region), static_cast<uint8_t>(list[0].Kod), nullptr)),
                {});
    ASSERT_GE(list.size(), 2u);
    Lex()->GetObce(static_cast<uint8_t>(region), part->Data.GetByte("Okres"), list.data());
    EXPECT_EQ(Dword("Obec"), list[0].Kod);
    list.assign(static_cast<size_t>(Lex()->GetKUForObec(list[0].Kod, nullptr)), {});
    ASSERT_GE(list.size(), 2u);
    Lex()->GetKUForObec(Dword("Obec"), list.data());
    const uint32_t area = list[0].Kod;
    EXPECT_EQ(Dword("KU"), area);
    // What the lexicon knows of that area.
    Lex()->put_KodKU(area);
    uint32_t population = 0;
    const char *kraj = nullptr, *okres = nullptr, *obec = nullptr, *ku = nullptr;
    Lex()->get_PocetObyvatel(&population);
    Lex()->get_NazevKraje(&kraj);
    Lex()->get_NazevOkresu(&okres);
    Lex()->get_NazevObce(&obec);
    Lex()->get_NazevKU(&ku);
    // Copied into a string of its own now, because closing the dialog moves the lexicon to another
    // area before the name is compared.
    const std::string kuName = Utf(TVXString(Str(ku)));
    EXPECT_EQ(Dword("Kód KU"), area);
    // A population the lexicon does not hold is stored as not given.
    EXPECT_EQ(Dword("Počet obyvatel"), population ? population : STP_POPULATION_NOT_GIVEN);
    EXPECT_EQ(part->Data.GetByte("Index K5"), GetK5Category(Lex(), 13));
    EXPECT_FALSE(std::isnan(part->Data.GetDouble("Koeficient K5")));
    EXPECT_EQ(Text("Kraj TXT"), Utf(TVXString(Str(kraj))));
    EXPECT_EQ(Text("Okres TXT"), Utf(TVXString(Str(okres))));
    EXPECT_EQ(Text("Obec TXT"), Utf(TVXString(Str(obec))));
    EXPECT_EQ(f->VXIntEdit3->text(), QString::number(area));
    EXPECT_TRUE(GrabTo(d, "udaje_o_casti"));

    // "KU TXT" is checked only after closing, together with the lexicon's return and the absence
    // of any message.
    d->done(mrOk);
    EXPECT_EQ(Text("KU TXT"), kuName);
    EXPECT_EQ(Area(), before);
    EXPECT_TRUE(shown.empty());
}

TEST_F(BankPart, UnknownAreaAndCancelledChooserChangeNothing) {
    TFBUZCast* d = OpenPart(2, [this](TVXPart& p) {
        const uint32_t zizkov = AreaOf("Žižkov");
        uint8_t region = 0;
        Lex()->put_KodKU(zizkov);
        Lex()->get_KodKraje(&region);
        p.Data.SetDword(Utf8ToVX("Kód KU").c_str(), zizkov);
        p.Data.SetByte("Region", region);
        p.Data.SetString("KU TXT", Utf8ToVX("Žižkov").c_str());
    });
    ASSERT_NE(d, nullptr);
    TFBUZCastFrame* f = d->FBUZCastFrame1;
    const uint32_t zizkov = Dword("Kód KU");
    const uint8_t region = part->Data.GetByte("Region");
    ASSERT_NE(region, 0xFF);
    // An area code the lexicon does not know: its text, titled "Upozornění".
    const uint32_t population = Dword("Počet obyvatel");
    const std::string names = Text("Kraj TXT") + Text("Obec TXT");
    QApplication::setActiveWindow(d);
    f->VXIntEdit3->setFocus();
    // Ctrl+A selects the old number so that the typed one replaces it, and Tab leaves the field,
    // which makes the entry take effect.
    QTest::keyClick(f->VXIntEdit3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->VXIntEdit3, "999999");
    QTest::keyClick(f->VXIntEdit3, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix; the
    // next check demands some text after the title.
    EXPECT_EQ(shown[0].rfind("Upozornění: ", 0), 0u) << shown[0];
    EXPECT_GT(shown[0].size(), std::string("Upozornění: ").size());
    EXPECT_EQ(part->Data.GetByte("Region"), region);
    EXPECT_EQ(Dword("Počet obyvatel"), population);
    EXPECT_EQ(Text("Kraj TXT") + Text("Obec TXT"), names);

    // A part name with two matches opens the chooser; cancelling it changes nothing.
    part->Data.SetDword(Utf8ToVX("Kód KU").c_str(), zizkov);
    // This local hides the fixture's member of the same name, which is why the last check writes
    // this->before.
    const std::string before = Text("Obec TXT");
    bool chooser = false;
    // The handler must be in place before the typing, as a modal dialog runs its own event loop
    // and typing would not return until it is closed.
    testutils::OnNextModal([&chooser](QWidget* w) {
        chooser = dynamic_cast<TFObce*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    Type(f->VXStringEdit10, "Podolí");
    EXPECT_TRUE(chooser);
    EXPECT_EQ(Dword("Kód KU"), zizkov);
    EXPECT_EQ(Text("Obec TXT"), before);
    EXPECT_EQ(part->Data.GetByte("Region"), region);

    // Closing on an area unknown to the lexicon keeps the stored name.
    part->Data.SetDword(Utf8ToVX("Kód KU").c_str(), 999999);
    d->done(mrOk);
    EXPECT_EQ(Text("KU TXT"), "Žižkov");
    // The lexicon is put back even when the part's own area cannot be found in it.
    EXPECT_EQ(Area(), this->before);
}

TEST_F(BankPart, ClassesKeepTheCoefficientInRangeAndWithoutPartsOnlyTheNameAndClassShow) {
    TFBUZCast* d = OpenPart(0);
    ASSERT_NE(d, nullptr);
    TFBUZCastFrame* f = d->FBUZCastFrame1;
    // The element type is spelled out because the list mixes widget classes that share only the
    // QWidget base.
    for (QWidget* w : std::initializer_list<QWidget*>{f->NazevLabel, f->VXStringEdit2, f->VXSelection2})
        EXPECT_TRUE(Shown(w)) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->VXSelection4, f->VXSelection6, f->VXSelection7, f->VXSelection8, f->VXStringEdit10,
             f->VXIntEdit3, f->VXIntEdit4, f->VXStringEdit1, f->VXDoubleEdit1, f->KrajLabel, f->OkresLabel,
             f->ObecLabel, f->CastLabel, f->KULabel, f->KodKULabel, f->ObyvatelLabel, f->LVLabel, f->K5Label})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    // A coefficient outside the chosen class moves to the nearer bound: in class 1, 1.05 rises to
    // 1.1 and 1.16 falls to 1.15, while in class 0, 1.30 falls to 1.25 and 1.15 rises to 1.2.
    // 1.1501 stays, so a tiny excess is tolerated, and NaN in class 1 becomes 1.1. Neighbouring
    // rows differ in class, so each step is a real change of choice.
    const struct {
        uint32_t k5;
        double before, after;
    } cases[] = {{1, 1.05, 1.1}, {0, 1.30, 1.25}, {1, 1.16, 1.15}, {0, 1.15, 1.2}, {1, 1.1501, 1.1501},
                 {2, 1.3, 1.05}, {1, NAN, 1.1},   {3, 1.2, 1.0},   {4, 1.0, 0.85}};
    for (const auto& c : cases) {
        // The coefficient is written straight to the data; choosing the class is what corrects it.
        part->Data.SetDouble("Koeficient K5", c.before);
        uint32_t k5 = c.k5;
        ASSERT_TRUE(f->VXSelection2->SetData(&k5, soNormalSet));
        EXPECT_DOUBLE_EQ(part->Data.GetDouble("Koeficient K5"), c.after) << c.k5 << " " << c.before;
        EXPECT_EQ(part->Data.GetByte("Index K5"), c.k5);
    }
    EXPECT_TRUE(GrabTo(d, "udaje_o_casti_bez_polohy"));
    d->done(mrOk);
}

// Fixture for the rent analysis: it fills two lists with empty rows before the window opens, then
// lets tests type into the sheets and read the results from the stored rows.
class RentAnalysis : public BankFrames {
protected:
    TFBUZAnalyza* OpenAnalysis(int rows) {
        if (!Open(GetMethodologyMarvelna(), [rows](TVXReview& r) {
                TVXDataObject* analyza = r.ReviewData.GetDataObject("Analyza");
                // Both lists get the same number of rows, and every row is an object of its own.
                for (const char* list : {"Vynosy obytne", "Vynosy kancelar"})
                    for (int i = 0; i < rows; ++i)
                        analyza->GetList(list)->Insert(new TVXDataClassObject(DC_VYNOS_ITEM()));
            }))
            return nullptr;
        return Show<TFBUZAnalyza>("Analýza tržního nájemného");
    }
    // The result is used without a null check, so the index must be below the number of rows given
    // to OpenAnalysis.
    TVXDataObject* Row(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(
            review->ReviewData.GetDataObject("Analyza")->GetList(list)->GetItem(i));
    }
    // A number as shown, without its group separators.
    static std::string Digits(QString text) {
        // Removes the no-break, narrow no-break and plain spaces a locale may put between groups:
        // "36 000,00" becomes "36000,00". The decimal comma stays.
        text.remove(QChar(0xA0)).remove(QChar(0x202F)).remove(' ');
        return text.toStdString();
    }
    double Usual(const char* item) { return review->ReviewData.GetDataObject("Analyza")->GetDouble(item); }
};

TEST_F(RentAnalysis, RowsComputeEachOtherAndTheUsualRentIsTheMeanOfTheGivenUnitRents) {
    TFBUZAnalyza* f = OpenAnalysis(3);
    ASSERT_NE(f, nullptr);
    TVXSheet* obytne = f->VXSheet3;
    EXPECT_EQ(obytne->Columns.GetItem(4)->Caption, QString::fromUtf8("Nájem [Kč/(m2*rok)]"));
    // Area first (no unit rent yet: nothing else), then the unit rent.
    EnterCell(obytne, 0, 1, "40");
    EXPECT_TRUE(std::isnan(Row("Vynosy obytne", 0)->GetDouble("Hodnota")));
    // 900 per m2 on 40 m2 gives 36000 a year, and a twelfth of that, 3000, a month.
    EnterCell(obytne, 0, 4, "900");
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 0)->GetDouble("Hodnota"), 36000.0);
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 0)->GetDouble("Najem"), 3000.0);
    // A yearly rent on 27 m2: unit and monthly rent not rounded.
    EnterCell(obytne, 1, 1, "27");
    EnterCell(obytne, 1, 3, "9000");
    // The unit rent is 333.33 recurring, compared with the full quotient so that rounding in the
    // row would show.
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 1)->GetDouble("JCena"), 9000.0 / 27.0);
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 1)->GetDouble("Najem"), 750.0);
    // The row left shows what was computed.
    EXPECT_EQ(Digits(obytne->GetLine(0)->Cells[3]->Text), "36000,00");
    // A monthly rent without an area: the unit rent is not given.
    EnterCell(obytne, 2, 2, "1000");
    EXPECT_DOUBLE_EQ(Row("Vynosy obytne", 2)->GetDouble("Hodnota"), 12000.0);
    EXPECT_TRUE(std::isnan(Row("Vynosy obytne", 2)->GetDouble("JCena")));
    // The third row has no unit rent and is left out of the count as well as the sum: the mean of
    // 900 and 333.33 is about 616.67, divided by two and not three.
    EXPECT_DOUBLE_EQ(Usual("Obvykle najemne obytne"), (900.0 + 9000.0 / 27.0) / 2);

    TVXSheet* kancelar = f->VXSheet1;
    // Here only unit rents are entered, without areas; they suffice for the mean, (1200 + 800) / 2
    // = 1000.
    EnterCell(kancelar, 0, 4, "1200");
    EnterCell(kancelar, 1, 4, "800");
    EXPECT_DOUBLE_EQ(Usual("Obvykle najemne kancelar"), 1000.0);
    // A row whose name is being typed keeps the mean.
    EnterCell(kancelar, 2, 0, "Sklad");
    EXPECT_DOUBLE_EQ(Usual("Obvykle najemne kancelar"), 1000.0);
    EXPECT_EQ(Digits(f->VXDoubleEdit1->text()), "1000,00");
    // Work in the office sheet must leave the residential mean alone.
    EXPECT_DOUBLE_EQ(Usual("Obvykle najemne obytne"), (900.0 + 9000.0 / 27.0) / 2);
    EXPECT_TRUE(GrabTo(f, "analyza_trzniho_najemneho"));
    // Deleting from the last row down keeps the remaining indexes valid. With no rows left the
    // usual rent is 0, not NaN.
    for (int i = 2; i >= 0; --i)
        kancelar->DeleteLine(i);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Usual("Obvykle najemne kancelar"), 0.0);
}

TEST_F(RentAnalysis, CommentTabTakesTheDefaultTextOfItsContext) {
    // The store is declared and filled before the analysis is opened, and as a local of the test
    // it lives until the last check.
    TZasobnikTextu store;
    TWPRichText snippet;
    snippet.InsertTextAtCP(QString::fromUtf8("Nájemné v lokalitě odpovídá trhu."));
    const std::string rtf = snippet.RtfText();
    ZTItem item;
    // Must equal the editor's context number, checked below; that is how the default text and this
    // editor belong together.
    item.Category = 407;
    item.Default = true;
    item.Kind = false;
    item.Text = std::make_unique<TMemoryStream>();
    item.Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    store.AddItem(std::move(item));
    TFBUZAnalyza* f = OpenAnalysis(0);
    ASSERT_NE(f, nullptr);
    TVXRichText* editor = f->FTextEditorFrame1->VXRichText1;
    EXPECT_EQ(editor->GetContext(), 407);
    // Switching to the comment tab is the step after which the text is expected, both in the data
    // and in the editor.
    f->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    TWPRtfStorage* stored = review->ReviewData.GetDataObject("Analyza")->GetRichText("Komentar analyza");
    ASSERT_NE(stored, nullptr);
    // The stored RTF is loaded into a separate document, so the check looks at readable text and
    // does not depend on how the markup encodes accented letters.
    TWPRichText text;
    text.SetRtfText(stored->RtfText());
    EXPECT_TRUE(VisibleText(text.Body()).contains(QString::fromUtf8("odpovídá trhu")));
    EXPECT_TRUE(VisibleText(editor->Internal()->document()).contains(QString::fromUtf8("odpovídá trhu")));
    EXPECT_TRUE(GrabTo(f, "analyza_popis"));
}

} // namespace
