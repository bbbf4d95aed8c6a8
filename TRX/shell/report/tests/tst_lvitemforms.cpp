// The owner, parcel and unit forms of an ownership sheet, each opened on an item of a savings-bank
// appraisal with the page "Identifikace nemovitosti" as host (none for the owner), driven through
// their controls: the layout by kind, what a change forgets, the display texts, the checks on
// closing, and the choices.

#include "ReportTestKit.h"

#include "LVFrame.h"
#include "LVJednotka.h"
#include "LVPozemek.h"
#include "LVTestSupport.h"
#include "LVVlastnik.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace lvtest;

namespace {

constexpr uint32_t kPraha = 554782;

// Fixture for the four forms of one sheet. A test first calls OpenSheet, which fills the review
// and shows the host page, then takes a record with Item and hands it to OpenForm. The helpers
// Set, Tick and Enter act on the controls, and the test reads results from the record itself,
// since it belongs to the review and outlives the form.
class ItemForms : public ReportWindowTest {
protected:
    // The page on one sheet ("456", Prague, verified) that fill gives its items.
    bool OpenSheet(const std::function<void(TVXDataObject&)>& fill) {
        // The callback runs while Open prepares the review, so the sheet and its items are in the
        // data before the host page is shown.
        if (!Open(GetMethodologyMarvelna(), [&](TVXReview& r) {
                TItem sheet = lvtest::Sheet(900101, "456");
                sheet->SetDword("Obec", kPraha);
                sheet->SetBool("IsValidated", true);
                // The items go in while the TItem still owns the sheet. Only then does release
                // hand it to the list, after which the pointer is empty and must not be used.
                fill(*sheet);
                r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet.release());
            }))
            return false;
        host = Show<TFLVFrame>("Identifikace nemovitosti");
        // A page that fails to show makes OpenSheet false, so the ASSERT_TRUE around each call
        // ends the test before a null host is used.
        return host != nullptr;
    }
    // Looks the sheet up afresh on each call. It relies on OpenSheet having run and on the sheet
    // being the first in the list; neither is checked here.
    TVXDataObject* SheetRecord() {
        return static_cast<TVXDataObject*>(review->ReviewData.GetList("Listy vlastnictvi")->GetItem(0));
    }
    // Gives a pointer into the sheet's own data, not to be deleted by the test. The index is not
    // checked against the list.
    TVXDataObject* Item(const char* list, uint16_t i = 0) {
        return static_cast<TVXDataObject*>(SheetRecord()->GetList(list)->GetItem(i));
    }
    // The form on the item, shown (not modally, so that the test drives it).
    template <class F> F* OpenForm(TVXDataObject* item, bool withHost = true) {
        // Must come before the constructor: the form is given only its parent and the review
        // there, so this call is what carries the item to it.
        SetNextFormData(item, nullptr);
        auto* f = new F(host, review.get());
        // Without this call the host is still the form's parent widget; it is just not registered
        // as the host frame. The owner tests pass false here.
        if (withHost) f->SetHostFrame(host);
        form = f;
        f->show();
        // Key presses and focus changes in the tests need an active window, and the pending show
        // events must be processed before a test looks at the layout.
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        return f;
    }
    // The form holds the review's pointer and has the host as its parent, so it goes before the
    // base class takes those down. If closing has already deleted it, the QPointer is null and the
    // delete does nothing.
    void TearDown() override {
        delete form.data();
        ReportWindowTest::TearDown();
    }
    // The code is passed by address, which is enough for the duration of the call. The set is
    // expected to set off the form's reactions, as when the valuer picks a choice, and events are
    // processed so that the layout has settled when the test goes on.
    static void Set(TVXSelection* s, uint32_t code) {
        s->SetData(&code, soNormalSet);
        QApplication::processEvents();
    }
    static void Tick(TVXCheckBox* box) {
        // The click goes near the left edge at mid-height instead of the default centre, which in
        // a wide control can fall outside the box and its caption. It toggles, so the result
        // depends on the state before.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QApplication::processEvents();
    }
    // Types into the edit as the valuer does and leaves it with Tab.
    static void Enter(QWidget* edit, const char* text) {
        QApplication::setActiveWindow(edit->window());
        // Focus is taken only in an active window, hence the activation just before.
        edit->setFocus();
        QApplication::processEvents();
        // Selects the old content so that the first typed character replaces it. With an empty
        // text nothing is typed, so the old content would stay.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : QString::fromUtf8(text)) {
            if (ch.unicode() < 128) {
                QTest::keyClick(edit, ch.toLatin1());
            } else {
                // A letter such as "á" has no ASCII key for keyClick, so it is sent as an unknown
                // key that carries the character as its text, press and release separately.
                QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
        // Tab goes to the widget that has the focus now, which need not be the edit itself.
        // Leaving is the step that matters: the tests expect values to be stored and refusals
        // shown once Enter returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The names of the shown panels from the top.
    static std::vector<std::string> Panels(QWidget* f, std::initializer_list<QWidget*> panels) {
        std::vector<QWidget*> shown;
        // isHidden tells whether the panel itself was hidden, whatever the state of its parents,
        // which isVisible would mix in.
        for (QWidget* p : panels)
            if (!p->isHidden()) shown.push_back(p);
        // Sorting by y makes the result the order on screen and not the order of the argument
        // list. The values compare properly only between panels of one parent.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        std::vector<std::string> out;
        for (QWidget* p : shown)
            out.push_back(p->objectName().toStdString());
        (void)f;
        return out;
    }
    // Item names may hold accented letters, so the name is converted from UTF-8 before the lookup.
    // The converted temporary lives until the end of the statement, long enough for the call.
    std::string Text(TVXDataObject* o, const char* item) { return U(o->GetString(Utf8ToVX(item).c_str())); }

    TFLVFrame* host = nullptr;
    // A QPointer turns null when the form is deleted, so after closing a test can ask whether the
    // form is gone or merely hidden without touching a dead object.
    QPointer<TLVItemForm> form;
};

// Fills the names of a person and of a company whatever the kind, so that a test can see both
// being forgotten. The share is 1/2 and not 1/1, so that a reset to a whole share shows.
TItem FilledOwner(uint32_t kind) {
    TItem o = Owner(kind, "515101/1234", "");
    o->SetString("Id", "OS1");
    o->SetString("Nazev", "Jan Novák"_vx);
    o->SetString("Adresa", "Dlouhá 12"_vx);
    o->SetString("Vlastnik.Jmeno", "Jan");
    o->SetString("Vlastnik.Prijmeni", "Novák"_vx);
    o->SetString("Vlastnik.Spolecnost", "Stavby a. s.");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 2);
    o->SetBool("IsValidated", true);
    return o;
}

// Goes through kinds 0, 2, 1 and 4 on one open form, so each layout is also checked as a change
// from the one before and not just as a first display.
TEST_F(ItemForms, TheOwnerFormShowsThePanelsOfItsKindAndAUsersKindStartsAfresh) {
    ASSERT_TRUE(
        OpenSheet([](TVXDataObject& s) { s.GetList("Vlastnici")->Insert(FilledOwner(0).release()); }));
    TVXDataObject* o = Item("Vlastnici");
    auto* f = OpenForm<TFLVVlastnik>(o, false);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("LV - Vlastník"));
    // Called again after each change, it reads the current positions. The order of the list has no
    // effect, because Panels sorts it.
    const auto panels = [f] {
        return Panels(f, {f->VXPanel1, f->VXPanel2, f->VXPanel3, f->VXPanel4, f->VXPanel5, f->VXPanel6,
                          f->VXPanel7, f->VXPanel8});
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(panels(), (V{"VXPanel1", "VXPanel6", "VXPanel5", "VXPanel4", "VXPanel3"}));
    EXPECT_TRUE(f->VXStringEdit12->isHidden());
    EXPECT_TRUE(f->VXStringEdit8->isHidden());
    EXPECT_FALSE(f->VXStringEdit4->isEnabled()) << "names are the cadastre's";
    EXPECT_TRUE(f->Used->isHidden());
    EXPECT_TRUE(Grab(f, "lv_vlastnik_fo"));

    Set(f->VXSelection1, 2);
    // Compared with kind 0, VXPanel8 comes in between VXPanel5 and VXPanel4, and the two edits
    // hidden before are shown.
    EXPECT_EQ(panels(), (V{"VXPanel1", "VXPanel6", "VXPanel5", "VXPanel8", "VXPanel4", "VXPanel3"}));
    EXPECT_FALSE(f->VXStringEdit12->isHidden());
    EXPECT_FALSE(f->VXStringEdit8->isHidden());
    for (const char* item :
         {"Vlastnik.ICO", "Vlastnik.Spolecnost", "Nazev", "Adresa", "Id", "Vlastnik.Jmeno"})
        EXPECT_EQ(Text(o, item), "") << item;
    // The share goes from 1/2 to 1/1: it is reset to a whole, not emptied like the texts.
    EXPECT_EQ(o->GetDword("Podil 1"), 1u);
    EXPECT_EQ(o->GetDword("Podil 2"), 1u);
    EXPECT_FALSE(o->GetBool("IsValidated"));
    EXPECT_TRUE(f->VXStringEdit5->text().isEmpty()) << "the edits re-read";
    EXPECT_TRUE(Grab(f, "lv_vlastnik_sjm"));

    Set(f->VXSelection1, 1);
    EXPECT_EQ(panels(), (V{"VXPanel1", "VXPanel2", "VXPanel5", "VXPanel7", "VXPanel3"}));
    EXPECT_TRUE(Grab(f, "lv_vlastnik_po"));
    // The additional kinds keep the layout.
    Set(f->VXSelection1, 4);
    EXPECT_EQ(panels(), (V{"VXPanel1", "VXPanel2", "VXPanel5", "VXPanel7", "VXPanel3"}));
    // Verifying keeps the caption; an owner opens no viewer.
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));
}

// Checks the two composing functions on bare records first, then that the OK button stores their
// results in "Nazev" and "Adresa".
TEST_F(ItemForms, OKComposesTheOwnersDisplayNameAndAddress) {
    // The rows are filled by position and nearly all members are strings, so a swapped pair would
    // still compile. The last two members are the expected texts, the others the input.
    struct Case {
        uint32_t kind;
        const char *before, *first, *last, *after, *company, *sjm, *street, *cp, *co, *psc, *town;
        const char *name, *address;
    };
    // The rows fix how missing parts are treated. With no street the town takes its place, as in
    // "Lhota 5, 25101 Lhota". With no "CP" the "CO" stands alone, "Nová 7", without a slash. A
    // postcode alone gives "28002" with no comma. Kind 2 takes its name from "NazevSJM" and gives
    // an empty address even though street and town are filled.
    const Case cases[] = {
        {0, "Ing.", "Jan", "Novák", "Ph.D.", "", "", "Dlouhá", "12", "3", "28002", "Kolín",
         "Ing. Jan Novák, Ph.D.", "Dlouhá 12/3, 28002 Kolín"},
        {0, "", "Eva", "Malá", "", "", "", "", "5", "", "25101", "Lhota", "Eva Malá", "Lhota 5, 25101 Lhota"},
        {1, "", "", "", "", "Stavby a. s.", "", "Nová", "", "7", "11000", "Praha", "Stavby a. s.",
         "Nová 7, 11000 Praha"},
        {2, "", "Jan", "Novák", "", "", "SJM Novákovi", "Dlouhá", "12", "", "28002", "Kolín", "SJM Novákovi",
         ""},
        {0, "", "Jan", "Novák", "", "", "", "", "", "", "", "", "Jan Novák", ""},
        {0, "", "Jan", "Novák", "", "", "", "Dlouhá", "12", "", "", "", "Jan Novák", "Dlouhá 12"},
        {0, "", "Jan", "Novák", "", "", "", "", "", "", "28002", "", "Jan Novák", "28002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each row, so no value of an earlier row can show up in a later one.
        TItem o = Owner(c.kind, "", "");
        const std::pair<const char*, const char*> items[] = {{"Vlastnik.Titul pred", c.before},
                                                             {"Vlastnik.Jmeno", c.first},
                                                             {"Vlastnik.Prijmeni", c.last},
                                                             {"Vlastnik.Titul za", c.after},
                                                             {"Vlastnik.Spolecnost", c.company},
                                                             {"NazevSJM", c.sjm},
                                                             {"Vlastnik.Ulice", c.street},
                                                             {"Vlastnik.CP", c.cp},
                                                             {"Vlastnik.CO", c.co},
                                                             {"Vlastnik.PSC", c.psc},
                                                             {"Vlastnik.Mesto", c.town}};
        for (const auto& [item, value] : items)
            o->SetString(item, Utf8ToVX(value));
        EXPECT_EQ(U(LVOwnerDisplayName(o.get())), c.name);
        EXPECT_EQ(U(LVOwnerAddress(o.get())), c.address);
    }

    // Through the form: OK writes them and closes.
    ASSERT_TRUE(OpenSheet([](TVXDataObject& s) {
        // The same values as in the first row of the table, so the same two texts are expected
        // from the form.
        TItem o = Owner(0, "515101/1234", "");
        o->SetString("Vlastnik.Titul pred", "Ing.");
        o->SetString("Vlastnik.Jmeno", "Jan");
        o->SetString("Vlastnik.Prijmeni", "Novák"_vx);
        o->SetString("Vlastnik.Titul za", "Ph.D.");
        o->SetString("Vlastnik.Ulice", "Dlouhá"_vx);
        o->SetString("Vlastnik.CP", "12");
        o->SetString("Vlastnik.CO", "3");
        o->SetString("Vlastnik.PSC", "28002");
        o->SetString("Vlastnik.Mesto", "Kolín"_vx);
        s.GetList("Vlastnici")->Insert(o.release());
    }));
    auto* f = OpenForm<TFLVVlastnik>(Item("Vlastnici"), false);
    QTest::mouseClick(f->VXButton1, Qt::LeftButton);
    QApplication::processEvents();
    // Read from the sheet's record, since the form may already be deleted by now.
    EXPECT_EQ(Text(Item("Vlastnici"), "Nazev"), "Ing. Jan Novák, Ph.D.");
    EXPECT_EQ(Text(Item("Vlastnici"), "Adresa"), "Dlouhá 12/3, 28002 Kolín");
    // Closing may delete the form or only hide it; both count. The null test must come first, as
    // the second part uses the pointer.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(ItemForms, AnOwnerEnteredByHandIsCheckedAndNamedAsTyped) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& s) {
        // The record breaks both closing rules from the start: it has a single birth number for a
        // couple and a share of 3/2. The test then mends one after the other.
        TItem o = Owner(2, "515101/1234", "");
        o->SetBool("IsManual", true);
        o->SetDword("Podil 1", 3);
        o->SetDword("Podil 2", 2);
        s.GetList("Vlastnici")->Insert(o.release());
    }));
    TVXDataObject* o = Item("Vlastnici");
    auto* f = OpenForm<TFLVVlastnik>(o, false);
    // Entry by hand reverses the state of a cadastre owner: the names can be edited and verifying
    // is off.
    EXPECT_TRUE(f->VXStringEdit4->isEnabled());
    EXPECT_FALSE(f->Overit->isEnabled());

    // Names of more than three words are refused; typed names compose "Nazev".
    shown.clear();
    // Four words, one over the limit. The value never reaches the record, and exactly one message
    // appears.
    Enter(f->VXStringEdit4, "Jan Karel Josef Maria");
    EXPECT_EQ(Text(o, "Vlastnik.Jmeno"), "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Jméno mohou tvořit maximálně 3 slova."), std::string::npos) << shown[0];
    Enter(f->VXStringEdit4, "Jan"); // the refused edit keeps the focus until mended
    shown.clear();
    Enter(f->VXStringEdit10, "Ing.");
    Enter(f->VXStringEdit4, "Jan");
    Enter(f->VXStringEdit6, "Novák");
    // "Nazev" is already composed here, while typing and before OK.
    EXPECT_EQ(Text(o, "Nazev"), "Ing. Jan Novák");
    // The three-word limit holds for this edit too. The valid name entered next mends it, so that
    // it does not hold the focus in the steps that follow.
    Enter(f->VXStringEdit9, "Nováková Malá Velká Horní");
    EXPECT_EQ(shown.size(), 1u);
    Enter(f->VXStringEdit9, "Nováková");

    // The close checks: both birth numbers of spouses, a share of at most 1/1.
    shown.clear();
    f->VXButton1Click();
    // Only one message appears although the share of 3/2 is wrong as well: the first failed check
    // ends the closing, and the share is reported only once the second number is there.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Upozornění: Při zadávání společného vlastnictví manželů musí být "
                                        "zadány rodná čísla obou manželů."}));
    EXPECT_TRUE(f->isVisible());
    Enter(f->VXStringEdit12, "515101/1235");
    shown.clear();
    f->VXButton1Click();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Upozornění: Hodnota vlastnického podílu musí být nejvýše 1/1"}));
    EXPECT_TRUE(f->isVisible());
    shown.clear();
    // Zero is refused on leaving the edit, without waiting for the closing check.
    Enter(f->VXIntEdit1, "0");
    EXPECT_EQ(shown, (std::vector<std::string>{"Upozornění: Zadaná hodnota musí být větší než 1."}));
    // Makes the share 2/2, exactly one whole, which the limit of 1/1 still lets through.
    Enter(f->VXIntEdit1, "2");
    shown.clear();
    f->VXButton1Click();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(ItemForms, ClearingHandEntryOfAnOwnerForgetsItsNamesAndIdentifiers) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& s) {
        // Starts as an owner by hand with everything filled, so the single Tick below turns
        // "IsManual" off.
        TItem o = FilledOwner(0);
        o->SetBool("IsManual", true);
        o->SetBool("IsValidated", false);
        o->SetString("Adresa 2", "x");
        o->SetDword("Idx", 3);
        s.GetList("Vlastnici")->Insert(o.release());
    }));
    TVXDataObject* o = Item("Vlastnici");
    auto* f = OpenForm<TFLVVlastnik>(o, false);
    Tick(f->Manual);
    EXPECT_FALSE(o->GetBool("IsManual"));
    for (const char* item :
         {"Vlastnik.Jmeno", "Vlastnik.Prijmeni", "Vlastnik.Spolecnost", "Adresa", "Adresa 2", "Id"})
        EXPECT_EQ(Text(o, item), "") << item;
    // The index is set to kNone and not to 0, so that it does not look like a real index.
    EXPECT_EQ(o->GetDword("Idx"), kNone);
    // Here the number stays, whereas a change of kind empties it together with the names.
    EXPECT_EQ(Text(o, "Vlastnik.ICO"), "515101/1234") << "the number finds the owner";
    EXPECT_FALSE(f->VXStringEdit4->isEnabled());
    EXPECT_TRUE(f->Overit->isEnabled());
}

TEST_F(ItemForms, TheUnitsLandShareFollowsWithDttoAndItClosesOnlyWithinOneWhole) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& s) {
        // The building's "Index" of 5 is what the unit's choice refers to later. Its part,
        // identifier and verified state are set so that they can be seen arriving in the unit.
        TItem b = Building("123", 0, kNone);
        b->SetDword("Index", 5);
        b->SetString("CastObce", "Nusle"_vx);
        b->SetString("Id", "ST5");
        b->SetBool("IsValidated", true);
        s.GetList("Stavby")->Insert(b.release());
        TItem u = Unit("", "12", "3");
        u->SetDword("Index", 6);
        u->SetString("Id", "J6");
        u->SetBool("IsValidated", true);
        for (const char* number : {"12", "14"}) {
            // Insert takes the raw pointer over, as it does with the released items, so the test
            // must not delete it.
            auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
            part->SetString("Název"_vx.c_str(), number);
            u->GetList("CastiBudovy")->Insert(part);
        }
        s.GetList("Jednotky")->Insert(u.release());
    }));
    TVXDataObject* u = Item("Jednotky");
    // Opened with the host registered, unlike the owner form; the check that the sheet loses its
    // verified state depends on that.
    auto* f = OpenForm<TFLVJednotka>(u);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("LV - Jednotka"));
    EXPECT_FALSE(f->VXIntEdit2->isEnabled()) << "dtto";
    // The caption follows the unit's state: the viewer's name while it is verified, "Ověřit" as
    // soon as a change has taken that away.
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Nahlížení do KN"));

    Enter(f->VXIntEdit1, "3");
    Enter(f->VXIntEdit3, "10");
    // Typed as the unit's own share of 3/10, the values arrive in the land share too, whose
    // numerator edit is disabled and shows the same 3.
    EXPECT_EQ(u->GetDword("SPodil P1"), 3u);
    EXPECT_EQ(u->GetDword("SPodil P2"), 10u);
    EXPECT_EQ(f->VXIntEdit2->text(), "3");
    EXPECT_FALSE(u->GetBool("IsValidated"));
    EXPECT_FALSE(SheetRecord()->GetBool("IsValidated")) << "the host hears of it";
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));
    shown.clear();
    Enter(f->VXIntEdit3, "0");
    EXPECT_EQ(shown, (std::vector<std::string>{"Upozornění: Zadaná hodnota musí být větší než 1."}));
    // The refused zero leaves the stored 10 alone. The 10 is then typed again so that the edit is
    // valid before focus moves on.
    EXPECT_EQ(u->GetDword("SPodil 2"), 10u);
    Enter(f->VXIntEdit3, "10");

    // The building: its text, and the verified building's identifier and part.
    Set(f->VXSelection2, 5);
    // The choice is by the building's "Index", not by its place in the list.
    EXPECT_EQ(u->GetDword("StavbaIdx"), 5u);
    // Put together from the building's part, its number and the number of the sheet: "Nusle", 123
    // and 456.
    EXPECT_EQ(Text(u, "Stavba"), "Nusle, č.p. 123, LV 456");
    EXPECT_EQ(Text(u, "IdStavba"), "ST5");
    EXPECT_EQ(Text(u, "CastObce"), "Nusle");
    EXPECT_TRUE(Grab(f, "lv_jednotka"));

    // A share above one whole cannot close; one whole can, and "CPAll" lists the parts.
    Tick(f->VXCheckBox1);
    // The land share can be typed only with dtto off, so a failed click must stop the test here
    // and not surface as wrong shares below.
    ASSERT_FALSE(u->GetBool("SPodil dtto"));
    Enter(f->VXIntEdit2, "5");
    Enter(f->VXIntEdit4, "4");
    shown.clear();
    f->VXButton1Click();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Upozornění: Hodnota spoluvlastnického podílu na pozemku musí být menší než 1/1"}));
    EXPECT_TRUE(f->isVisible());
    // 5/4 was refused; 4/4 is exactly one whole and closes without a message.
    Enter(f->VXIntEdit2, "4");
    shown.clear();
    f->VXButton1Click();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Text(u, "CPAll"), "12,14");
}

TEST_F(ItemForms, AParcelOfTheSimplifiedRecordShowsItsOriginAndANewNumberForgetsTheCadastre) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& s) {
        TItem b = Building("123", 0, kNone);
        b->SetDword("Index", 5);
        s.GetList("Stavby")->Insert(b.release());
        // The parcel carries codes, an area and a part number, so that the loss of the cadastre's
        // data can be seen at the end.
        TItem p = Parcel("1024", "2");
        p->SetDword("Index", 7);
        p->SetString("Id", "P7");
        p->SetString("PCDil", "1");
        p->SetDword("TypParcelyCode", 1);
        p->SetDword("CislovaniCode", 0);
        p->SetDword("DruhPozemkuCode", 2);
        p->SetDword("Vymera", 640);
        p->SetBool("IsValidated", true);
        s.GetList("Pozemky")->Insert(p.release());
    }));
    // The two numbers are the "Index" values set above, building 5 and parcel 7. The link is made
    // before the form opens, so that the form meets it already in the data.
    LinkParcelToBuilding(&review->ReviewData, 5, 7);
    TVXDataObject* p = Item("Pozemky");
    auto* f = OpenForm<TFLVPozemek>(p);
    static_cast<TFLVPozemek*>(f)->SetSheet(SheetRecord());
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("LV - Pozemek"));
    EXPECT_EQ(p->GetDword("StavbaIdx"), 5u) << "the linked building";
    EXPECT_FALSE(f->VXSelection4->isHidden());
    EXPECT_FALSE(f->VXSelection5->isHidden());
    EXPECT_FALSE(f->VXLabel4->isHidden()) << "st.";
    // The setup gave only the code, so a text here must have been derived from it.
    EXPECT_FALSE(Text(p, "TypParcely").empty()) << "the short text of the code";
    EXPECT_TRUE(Grab(f, "lv_pozemek"));

    // The building choice starts with "Není".
    const SelItem* buildings = f->VXSelection2->ChoiceTable();
    // The lines below index the table, so a missing one has to end the test.
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(buildings[0].value), kNone);
    EXPECT_EQ(U(TVXString(buildings[0].caption)), "Není");
    // This building has no "CastObce", so its text starts straight with the house number.
    EXPECT_EQ(U(TVXString(buildings[1].caption)), "č.p. 123, LV 456");

    Tick(f->Manual); // the choices open to the valuer
    // Has to hold for the later Tick too, which is meant to turn hand entry off again.
    ASSERT_TRUE(p->GetBool("IsManual"));
    Set(f->VXSelection3, 0);
    EXPECT_TRUE(f->VXSelection4->isHidden());
    EXPECT_TRUE(f->VXSelection5->isHidden());
    Set(f->VXSelection1, 1);
    EXPECT_TRUE(f->VXLabel4->isHidden());
    Set(f->VXSelection2, kNone);
    // "Není" is stored as a real choice: the index becomes kNone while the text still reads
    // "Není".
    EXPECT_EQ(p->GetDword("StavbaIdx"), kNone);
    EXPECT_EQ(Text(p, "Stavba"), "Není");

    // A new number of a parcel not entered by hand: the cadastre's nine items and the part go.
    Tick(f->Manual);
    // The steps above changed or emptied some of these items. They are written straight to the
    // record, past the form's controls, so that there is something to forget when the number
    // changes.
    p->SetBool("IsValidated", true);
    for (const char* item : {"TypParcelyCode", "CislovaniCode", "DruhPozemkuCode", "StavbaIdx"})
        p->SetDword(item, 1);
    p->SetString("PCDil", "1");
    shown.clear();
    // One above the limit of 99 999, so it is refused and the old number's data are not yet
    // dropped.
    Enter(f->VXStringEdit2, "100000");
    EXPECT_EQ(shown, (std::vector<std::string>{"Upozornění: Zadané číslo musí být maximálně 99 999."}));
    Enter(f->VXStringEdit2, "1025");
    EXPECT_EQ(Text(p, "PCKmen"), "1025");
    // The items must read kNone and not 0, because 0 is a usable code: "CislovaniCode" was 0 when
    // the parcel was set up.
    for (const char* item : {"TypParcelyCode", "PuvodParcelyCode", "CislovaniCode", "DruhPozemkuCode",
                             "ZpusobVyuzitiCode", "UrceniVymeryCode", "Původ", "StavbaIdx", "Vymera"})
        EXPECT_EQ(p->GetDword(Utf8ToVX(item).c_str()), kNone) << item;
    EXPECT_EQ(Text(p, "PCDil"), "");
    EXPECT_FALSE(p->GetBool("IsValidated"));
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));
}

} // namespace
