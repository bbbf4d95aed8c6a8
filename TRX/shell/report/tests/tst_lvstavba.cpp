// The building form of an ownership sheet, opened on a building of a savings-bank appraisal with
// the page "Identifikace nemovitosti" as its host: type and number, parts, hand entry, the close
// checks, verification against the cadastre's server on loopback, and the parcels it stands on.

#include "ReportTestKit.h"

#include "KatastrServerTest.h"

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "ILexikon.h"
#include "KatastrServer.h"
#include "LVFrame.h"
#include "LVMultiFrame.h"
#include "LVPrehledParcel.h"
#include "LVStavba.h"
#include "LVTestSupport.h"
#include "OwnershipRecords.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"

#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using lvtest::U;

// Fixture for the building form. OpenSheet prepares an appraisal and shows the page, and OpenForm
// opens the form on the first building with that page as host. Tests work the controls and read
// the result in the building's record, in the sheet's record and in the texts collected in shown.
class LVStavba : public ReportWindowTest {
protected:
    // The page with one sheet, verified, holding the building that prepare fills.
    bool OpenSheet(const std::function<void(TVXDataObject&)>& prepare = {}, uint8_t multi = 0) {
        if (!Open(GetMethodologyMarvelna(), [&](TVXReview& r) {
                r.ReviewData.SetByte("Multi LV", multi);
                auto* sheet = new TVXDataClassObject(DC_LV());
                sheet->SetString("Název"_vx.c_str(), "LV 12"_vx);
                // The sheet starts as verified, so a test can see whether a change made in the
                // form was reported to its sheet.
                sheet->SetBool("IsValidated", true);
                auto* b = new TVXDataClassObject(DC_LV_STAVBA());
                // Links to parcels refer to the building by this Index. The hook runs after it is
                // set and before the building goes into the list.
                b->SetDword("Index", 1);
                if (prepare) prepare(*b);
                sheet->GetList("Stavby")->Insert(b);
                r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
            }))
            return false;
        host = Show<TFLVFrame>("Identifikace nemovitosti");
        return host != nullptr;
    }
    // Records are fetched through review each time, because several tests open another appraisal
    // in the middle and the earlier records are gone by then.
    TVXDataObject* Sheet(int i = 0) {
        return static_cast<TVXDataObject*>(
            review->ReviewData.GetList("Listy vlastnictvi")->GetItem(static_cast<uint16_t>(i)));
    }
    // The form and the checks both use the building at position 0 of the first sheet, so a test
    // that adds several must put its own in front.
    TVXDataObject* Building() { return static_cast<TVXDataObject*>(Sheet()->GetList("Stavby")->GetItem(0)); }
    // The form on the building, told its host, shown.
    TFLVStavba* OpenForm() {
        // The record has to be announced before the form is constructed, since neither the
        // constructor nor a later call here is given it.
        SetNextFormData(Building(), nullptr);
        // Without a page the report window becomes the parent, as in the parcel overview test,
        // which sets host to null.
        form = new TFLVStavba(host ? static_cast<QWidget*>(host) : window.data(), review.get());
        form->SetHostFrame(host);
        // The form is shown without a modal loop, so the test keeps control and can press its
        // buttons step by step.
        form->show();
        QApplication::processEvents();
        return form;
    }
    static void Set(TVXSelection* s, uint32_t code) {
        s->SetData(&code, soNormalSet);
        QApplication::processEvents();
    }
    // Types the text into the form's edit and leaves it for the next control.
    static void Enter(QWidget* edit, const char* text, QWidget* next) {
        // The window must be active for the edit to get the focus; without that, moving on would
        // not count as leaving the field.
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromUtf8(text));
        // Moving the focus away is what commits the text. The next control must be able to take
        // the focus, and the tests pass a check box that is otherwise not part of the step.
        next->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    static void Click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The form goes first, because it works on records of the review and has the page or
        // window as parent. If it is already gone the pointer is null and the delete does nothing.
        delete form.data();
        ReportWindowTest::TearDown();
    }

    TFLVFrame* host = nullptr;
    // Becomes null by itself when the form is destroyed, be it by a test, by closing or together
    // with its parent, so it can be deleted at any time without a second delete.
    QPointer<TFLVStavba> form;
};

// First runs through the building types and then through combinations of registered and hand
// entry, comparing the state of each control with a table.
TEST_F(LVStavba, TheTypeSetsTheNumberAndThePartsAndTheControlsFollowTheEntry) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) { b.SetString("CP", "120"); }));
    TFLVStavba* f = OpenForm();
    EXPECT_EQ(f->windowTitle(), "LV - Stavba");
    EXPECT_EQ(f->VXLabel3->text(), QString::fromUtf8("Číslo popisné:"));
    EXPECT_TRUE(Grab(f, "lv_stavba"));

    struct Type {
        uint32_t type;
        const char* label;
        bool parts, number;
        const char* cp;
    };
    // The rows run one after another on the same building. Type 1 keeps the number 120 and changes
    // the label, type 2 clears it, and going back to type 0 enables the field again but does not
    // bring the number back.
    const Type types[] = {{1, "Číslo evidenční:", true, true, "120"},
                          {2, "Číslo popisné:", false, false, ""},
                          {3, "Číslo popisné:", false, false, ""},
                          {0, "Číslo popisné:", true, true, ""}};
    for (const Type& t : types) {
        SCOPED_TRACE(t.type);
        // Both flags are set again for each round, since the previous choice cleared them and the
        // check would otherwise prove nothing.
        Building()->SetBool("IsValidated", true);
        Sheet()->SetBool("IsValidated", true);
        Set(f->VXSelection1, t.type);
        EXPECT_EQ(f->VXLabel3->text(), QString::fromUtf8(t.label));
        EXPECT_EQ(!f->VXPanel2->isHidden(), t.parts);
        EXPECT_EQ(f->VXStringEdit2->isEnabled(), t.number);
        EXPECT_EQ(U(Building()->GetString("CP")), t.cp);
        EXPECT_EQ(f->VXStringEdit2->text().toStdString(), t.cp);
        EXPECT_FALSE(Building()->GetBool("IsValidated"));
        EXPECT_FALSE(Sheet()->GetBool("IsValidated")) << "the host is told";
    }

    // Registered and by hand, as the controls show them.
    struct Entry {
        // The value 1 means that the box for a registered building is ticked and the auxiliary
        // identification is hidden; 0 shows that field and switches the number off.
        uint8_t registered;
        bool byHand;
        bool registeredBox, typeChoice, number, auxiliary, parts, use, parcels, add, verify;
    };
    // Verification is offered just without hand entry, while the use, the parcels and the button
    // for adding them need it. An unregistered building entered by hand loses type, number and
    // parts and gets the auxiliary field instead.
    const Entry entries[] = {
        {1, false, false, true, true, false, true, false, false, false, true},
        {1, true, true, true, true, false, true, true, true, true, false},
        {0, true, true, false, false, true, false, true, true, true, false},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << int(e.registered) << e.byHand);
        // The record is changed behind the form's back. GetData then brings the two boxes in line
        // with it, and UpdateControls derives the state of the other controls from there.
        Building()->SetByte("IsPomocnaIdent", e.registered);
        Building()->SetBool("IsManual", e.byHand);
        f->Manual->GetData();
        f->VXCheckBox1->GetData();
        f->UpdateControls();
        EXPECT_EQ(f->VXCheckBox1->isEnabled(), e.registeredBox);
        EXPECT_EQ(f->VXSelection1->isEnabled(), e.typeChoice);
        EXPECT_EQ(f->VXStringEdit2->isEnabled(), e.number);
        EXPECT_EQ(!f->VXStringEdit3->isHidden(), e.auxiliary);
        EXPECT_EQ(!f->VXLabel5->isHidden(), e.auxiliary);
        EXPECT_EQ(f->VXSheet1->isEnabled(), e.parts);
        EXPECT_EQ(f->VXStringEdit1->isEnabled(), e.use);
        EXPECT_EQ(f->VXListView1->isEnabled(), e.parcels);
        EXPECT_EQ(!f->VXButton1->isHidden(), e.add);
        EXPECT_EQ(f->Overit->isEnabled(), e.verify);
    }
    EXPECT_TRUE(Grab(f, "lv_stavba_manual"));
}

// As soon as a building has parts, the first one supplies its number and the number field is
// locked. The text with all numbers is written when the form closes.
TEST_F(LVStavba, PartsGiveTheNumberAndClosingWritesAllNumbers) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) { b.SetDword("CastObceCode", 5); }));
    TFLVStavba* f = OpenForm();
    EXPECT_TRUE(f->VXStringEdit2->isEnabled());
    // Typed into the parts sheet as the valuer does.
    auto enter = [f](int row, const char* text) {
        // The focus goes to the sheet and then to column 1 of the row, after which the focused
        // widget is the cell's editor.
        f->VXSheet1->setFocus();
        QApplication::processEvents();
        f->VXSheet1->FocusOnColRow(1, row);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    for (int row : {0, 1}) {
        // A line has to be inserted before it can be typed into; row 0 gets part 12 and row 1 part
        // 14.
        ASSERT_NE(f->VXSheet1->InsertLine(row), nullptr);
        enter(row, row == 0 ? "12" : "14");
    }
    TVXList* parts = Building()->GetList("CastiBudovy");
    ASSERT_EQ(parts->Count(), 2u);
    EXPECT_EQ(U(Building()->GetString("CP")), "12") << "the first part's number";
    EXPECT_FALSE(f->VXStringEdit2->isEnabled());
    EXPECT_FALSE(Sheet()->GetBool("IsValidated"));

    shown.clear();
    // The second part already holds 14, so the refused text must leave that value in the record.
    enter(1, "abc");
    ASSERT_EQ(shown.size(), 1u) << "a part that is no number is refused";
    EXPECT_EQ(U(static_cast<TVXDataObject*>(parts->GetItem(1))->GetString("Název"_vx.c_str())), "14");
    // Escape drops the rejected text. Otherwise it would still be in the editor when the form is
    // closed below and could raise a message again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(Grab(f, "lv_stavba_parts"));

    shown.clear();
    Click(f->VXButton2);
    EXPECT_TRUE(shown.empty());
    // Closing joins the part names in list order with commas, while the single number stays that
    // of the first part.
    EXPECT_EQ(U(Building()->GetString("CPAll")), "12,14");
    EXPECT_EQ(U(Building()->GetString("CP")), "12");
}

// The close checks depend on type and registration. Each case opens a new appraisal, presses the
// close button and sees either one refusal with the form still open, or the numbers written.
TEST_F(LVStavba, ABuildingEnteredByHandClosesOnlyWithItsNumberAndPart) {
    struct Case {
        uint32_t type;
        uint8_t registered;
        const char* cp;
        uint32_t part;
        const char* refusal;
        const char* all;
    };
    // A row has either a refusal or an expected text, and the null one tells which. Registered
    // types 0 and 1 need a number and a part, where 0xFFFFFFFF is a part not chosen. Type 2 and
    // unregistered buildings pass with neither and get an empty text.
    const Case cases[] = {
        {1, 1, "", 5, "Číslo evidenční musí být zadáno.", nullptr},
        {0, 1, "", 5, "Číslo popisné musí být zadáno.", nullptr},
        {0, 1, "7", 0xFFFFFFFF, "Část obce musí být zadána.", nullptr},
        {0, 1, "7", 5, nullptr, "7"},
        {2, 1, "", 0xFFFFFFFF, nullptr, ""},
        {1, 0, "", 0xFFFFFFFF, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << int(c.registered) << "/" << c.cp);
        ASSERT_TRUE(OpenSheet([&c](TVXDataObject& b) {
            b.SetDword("TypStavbyCode", c.type);
            b.SetByte("IsPomocnaIdent", c.registered);
            b.SetBool("IsManual", true);
            b.SetString("CP", c.cp);
            b.SetDword("CastObceCode", c.part);
            // A marker that shows whether closing wrote anything: it survives a refusal and is
            // replaced otherwise, even by an empty text.
            b.SetString("CPAll", "old");
        }));
        TFLVStavba* f = OpenForm();
        shown.clear();
        Click(f->VXButton2);
        QApplication::processEvents();
        if (c.refusal) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], std::string("Upozornění: ") + c.refusal);
            EXPECT_TRUE(f->isVisible()) << "the form stays open";
            EXPECT_EQ(U(Building()->GetString("CPAll")), "old") << "nothing is written";
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(U(Building()->GetString("CPAll")), c.all);
        }
        // The form must go before the next round opens another review. Going through the QPointer
        // matters, as an accepted close may already have destroyed it.
        delete form.data();
    }

    // The number still being typed when the close box is pressed is kept and passes the check.
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) {
        b.SetBool("IsManual", true);
        b.SetDword("CastObceCode", 5);
    }));
    TFLVStavba* f = OpenForm();
    QApplication::setActiveWindow(f);
    f->VXStringEdit2->setFocus();
    QApplication::processEvents();
    // The field keeps the focus after typing, so 33 has not been committed yet when the form is
    // rejected. The close itself has to take it over before the check for a missing number runs.
    QTest::keyClicks(f->VXStringEdit2, "33");
    shown.clear();
    f->reject();
    QApplication::processEvents();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(U(Building()->GetString("CP")), "33");
    EXPECT_EQ(U(Building()->GetString("CPAll")), "33");
}

// Switching hand entry off discards what was entered by hand and the identifiers, and returns the
// building to the registered state so that it can be verified. The second half switches it on
// again and removes the registration.
TEST_F(LVStavba, HandEntryClearedLetsTheCadastreSpeakAgain) {
    // All that the switch has to clear is filled beforehand, including three identifiers; the
    // building starts unregistered with its auxiliary text.
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) {
        b.SetBool("IsManual", true);
        b.SetByte("IsPomocnaIdent", 0);
        b.SetString("PomocnaIdent", "kůlna u potoka"_vx);
        b.SetString("ZpusobVyuziti", "zemědělská stavba"_vx);
        b.SetString("Id", "55");
        b.SetString("IdLV", "77");
        b.SetString("IdParcela", "99");
    }));
    TFLVStavba* f = OpenForm();
    EXPECT_TRUE(f->VXStringEdit1->isEnabled());
    EXPECT_FALSE(f->Overit->isEnabled());
    // The box is ticked when the form opens, so this click clears it.
    Click(f->Manual);
    TVXDataObject* b = Building();
    EXPECT_FALSE(b->GetBool("IsManual"));
    EXPECT_TRUE(U(b->GetString("ZpusobVyuziti")).empty());
    EXPECT_TRUE(f->VXStringEdit1->text().isEmpty());
    EXPECT_EQ(b->GetByte("IsPomocnaIdent"), 1);
    EXPECT_TRUE(f->VXCheckBox1->isChecked());
    EXPECT_TRUE(f->VXStringEdit3->isHidden());
    for (const char* id : {"Id", "IdLV", "IdParcela"})
        EXPECT_TRUE(U(b->GetString(id)).empty()) << id;
    EXPECT_FALSE(Sheet()->GetBool("IsValidated")) << "the host sheet is not verified";
    EXPECT_EQ(host->ButtonImage, 2);
    EXPECT_TRUE(f->Overit->isEnabled());

    // By hand again, the registered box cleared by the valuer: the numbers and parts go.
    b->SetString("CP", "12");
    // The part is put into the record directly, bypassing the form, because what counts below is
    // whether clearing the box removes it.
    auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
    part->SetString("Název"_vx.c_str(), "12"_vx);
    b->GetList("CastiBudovy")->Insert(part);
    // Turning hand entry on leaves the building unverified but does not yet touch its number or
    // parts; that is done by the other box.
    Click(f->Manual);
    EXPECT_TRUE(b->GetBool("IsManual"));
    EXPECT_FALSE(b->GetBool("IsValidated"));
    Click(f->VXCheckBox1);
    EXPECT_EQ(b->GetByte("IsPomocnaIdent"), 0);
    EXPECT_TRUE(U(b->GetString("CP")).empty());
    EXPECT_EQ(b->GetList("CastiBudovy")->Count(), 0u);
    EXPECT_FALSE(f->VXSheet1->isEnabled());
    EXPECT_FALSE(f->VXStringEdit3->isHidden());
}

// Searches the lexicon for a municipality with several parts, gives it to the building and checks
// that the form offers the parts in the lexicon's order and stores code and name of the chosen
// one.
TEST_F(LVStavba, ThePartOfTheMunicipalityComesFromTheLexicon) {
    ILexikon* lex = nullptr;
    uint32_t town = 0;
    std::vector<TStrCode> parts;
    ASSERT_TRUE(OpenSheet());
    lex = review->GetLexicon();
    ASSERT_NE(lex, nullptr);
    // A municipality of several parts in the build's lexicon.
    auto list = [](const std::function<int32_t(TStrCode*)>& fill) {
        // The first call with null gives the size and the second fills the vector. The last entry
        // closes the list and is dropped, so a size of 3 yields two usable entries. A failed
        // second call yields an empty list, which the loops simply pass over.
        std::vector<TStrCode> out(static_cast<size_t>(std::max(fill(nullptr), 1)));
        if (fill(out.data()) != 0) return std::vector<TStrCode>{};
        out.pop_back();
        return out;
    };
    for (const TStrCode& region : list([lex](TStrCode* l) { return lex->GetKraje(l); })) {
        const auto kraj = static_cast<uint8_t>(region.Kod);
        for (const TStrCode& district : list([lex, kraj](TStrCode* l) { return lex->GetOkresy(kraj, l); })) {
            const auto okres = static_cast<uint8_t>(district.Kod);
            for (const TStrCode& t :
                 list([lex, kraj, okres](TStrCode* l) { return lex->GetObce(kraj, okres, l); })) {
                // The count is both input and output, so it starts from 0 for each municipality.
                // Towns with two entries or fewer are skipped, which guarantees that parts[1] used
                // below exists.
                int32_t n = 0;
                if (FAILED(lex->GetCastiForObec(t.Kod, &n, nullptr)) || n <= 2) continue;
                parts.resize(static_cast<size_t>(n));
                ASSERT_TRUE(SUCCEEDED(lex->GetCastiForObec(t.Kod, &n, parts.data())));
                // The second call may return a smaller count than it was given, so the vector is
                // cut to what was really filled.
                parts.resize(static_cast<size_t>(n));
                town = t.Kod;
                break;
            }
            // A break leaves one loop at a time, so the found town is tested again on each level
            // to end the whole search.
            if (town) break;
        }
        if (town) break;
    }
    ASSERT_GE(parts.size(), 2u) << "no municipality of parts found";
    // The building needs its municipality before the form opens, since the choice of parts is made
    // for that town.
    Building()->SetDword("Obec", town);
    Building()->SetBool("IsValidated", true);
    TFLVStavba* f = OpenForm();
    // Has the selection build its list now, as the test never drops it down; CastiObce is filled
    // by this call.
    f->VXSelection2->UpdateParams();
    ASSERT_NE(f->CastiObce, nullptr);
    EXPECT_EQ(std::string(f->CastiObce[1].caption), std::string(parts[1].Text));
    Set(f->VXSelection2, parts[1].Kod);
    EXPECT_EQ(Building()->GetDword("CastObceCode"), parts[1].Kod);
    EXPECT_EQ(U(Building()->GetString("CastObce")), U(TVXString(parts[1].Text)));
    EXPECT_FALSE(Building()->GetBool("IsValidated"));
}

// Tests the parcel overview first on its own for one and for several sheets, then from the
// building's form: linking by its button, closing without a link, and taking a parcel off.
TEST_F(LVStavba, TheOverviewListsTheParcelsNotOnThisBuildingAndLinksTheChosenOne) {
    // Parcels 11 (no building), 12 (this building), 13 (building 2) on sheet 1; 21 on sheet 2.
    auto prepare = [](TVXReview& r) {
        // Building 2 exists so that one parcel belongs to another building. The building under
        // test has Index 1 and is added later.
        auto* other = new TVXDataClassObject(DC_LV_STAVBA());
        other->SetDword("Index", 2);
        auto sheet = [&r](const char* name) {
            auto* s = new TVXDataClassObject(DC_LV());
            s->SetString("Název"_vx.c_str(), Utf8ToVX(name));
            r.ReviewData.GetList("Listy vlastnictvi")->Insert(s);
            return s;
        };
        auto parcel = [](TVXDataObject* s, uint32_t index, const char* kmen, const char* poddeleni) {
            auto* p = new TVXDataClassObject(DC_LV_POZEMEK());
            p->SetDword("Index", index);
            p->SetString("PCKmen", kmen);
            p->SetString("PCPoddeleni", poddeleni);
            s->GetList("Pozemky")->Insert(p);
        };
        TVXDataObject* first = sheet("12");
        first->GetList("Stavby")->Insert(other);
        parcel(first, 11, "120", "2");
        parcel(first, 12, "121", "");
        parcel(first, 13, "122", "");
        parcel(sheet("40"), 21, "300", "1");
        // Links are plain pairs of numbers, building first, so they can be made before building 1
        // is in the list.
        LinkParcelToBuilding(&r.ReviewData, 1, 12);
        LinkParcelToBuilding(&r.ReviewData, 2, 13);
    };
    struct Case {
        uint8_t multi;
        std::vector<std::vector<std::string>> rows;
    };
    // Parcel 12 is left out because it stands on building 1 already. Parcel 13 is listed although
    // it belongs to building 2, and parcel 21 appears just when several sheets are allowed. A
    // number without a subdivision is shown without the slash.
    const Case cases[] = {
        {0, {{"12", "120/2"}, {"12", "122"}}},
        {1, {{"12", "120/2"}, {"12", "122"}, {"40", "300/1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.multi));
        ASSERT_TRUE(Open(GetMethodologyMarvelna(), [&](TVXReview& r) {
            r.ReviewData.SetByte("Multi LV", c.multi);
            prepare(r);
            auto* b = new TVXDataClassObject(DC_LV_STAVBA());
            b->SetDword("Index", 1);
            // Hand entry is needed for the later steps, because without it the form hides the
            // button for adding parcels.
            b->SetBool("IsManual", true);
            // Inserted at position 0, in front of building 2, as Building() and thus OpenForm take
            // the first one.
            static_cast<TVXDataObject*>(r.ReviewData.GetList("Listy vlastnictvi")->GetItem(0))
                ->GetList("Stavby")
                ->Insert(b, 0);
        }));
        // No page is shown in this test, so the form opens later with the report window as parent
        // and without a host.
        host = nullptr;
        TFLVPrehledParcel overview;
        // The second argument is the Index of the building whose own parcels are to be left out.
        overview.Fill(review.get(), 1);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < overview.VXListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = overview.VXListView1->topLevelItem(i);
            rows.push_back({row->text(0).toStdString(), row->text(1).toStdString()});
        }
        EXPECT_EQ(rows, c.rows);
    }

    // The building's form: its own parcel listed, the chosen one linked, the close box links nothing.
    TFLVStavba* f = OpenForm();
    // The appraisal of the last case is still open, the one with several sheets, and parcel 12 is
    // the single one linked to the building so far.
    ASSERT_EQ(f->VXListView1->topLevelItemCount(), 1);
    EXPECT_TRUE(f->VXButton1->isVisible());
    bool grabbed = false;
    // Registered before the click that opens the dialog, since that click returns after the dialog
    // has closed.
    WhenModalShown<TFLVPrehledParcel>([&grabbed](TFLVPrehledParcel* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Přehled parcel"));
        EXPECT_FALSE(d->VXButton1->isEnabled());
        // Row 2 of the table above is 300/1 on the second sheet, parcel 21. The confirm button
        // stays disabled until a row is chosen.
        d->VXListView1->setCurrentItem(d->VXListView1->topLevelItem(2));
        EXPECT_TRUE(d->VXButton1->isEnabled());
        grabbed = Grab(d, "lv_prehled_parcel");
        QTest::mouseClick(d->VXButton1, Qt::LeftButton);
    });
    Click(f->VXButton1);
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, 21), 1);
    EXPECT_EQ(f->VXListView1->topLevelItemCount(), 2);

    WhenModalShown<TFLVPrehledParcel>([](TFLVPrehledParcel* d) {
        // Row 0 is parcel 11. It is selected and the dialog then rejected, which shows that a
        // selection alone makes no link.
        d->VXListView1->setCurrentItem(d->VXListView1->topLevelItem(0));
        d->reject();
    });
    Click(f->VXButton1);
    EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, 11), -1) << "closed otherwise, nothing is linked";
    EXPECT_EQ(f->VXListView1->topLevelItemCount(), 2);

    // A row selected shows "Smazat pozemek", which takes the parcel off.
    EXPECT_TRUE(f->VXButton3->isHidden());
    // The delete button depends on a selected row, so the list gets the focus and a current row
    // before the button is looked for.
    f->VXListView1->setFocus();
    f->VXListView1->setCurrentItem(f->VXListView1->topLevelItem(0));
    QApplication::processEvents();
    ASSERT_TRUE(f->VXButton3->isVisible());
    // The row carries the parcel's Index in its user data. It is read before the click, because
    // the click removes the row.
    const uint32_t parcel = f->VXListView1->topLevelItem(0)->data(0, Qt::UserRole).toUInt();
    Click(f->VXButton3);
    EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, parcel), -1);
    EXPECT_EQ(f->VXListView1->topLevelItemCount(), 1);
    EXPECT_TRUE(Grab(f, "lv_stavba_parcels"));
}

// Sets a location through the page and parts through the record, saves to memory and loads into a
// new appraisal. Values needed for comparison are copied first, as the old records do not outlive
// the second Open.
TEST_F(LVStavba, TheSheetsTheirLocationAndBuildingsSurviveSaveAndReopen) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) { b.SetDword("CastObceCode", 5); }));
    ILexikon* lex = review->GetLexicon();
    std::vector<TStrCode> regions(static_cast<size_t>(std::max(lex->GetKraje(nullptr), 1)));
    ASSERT_EQ(lex->GetKraje(regions.data()), 0);
    // The closing entry counts too, so three entries mean at least two regions and regions[1] is a
    // real one.
    ASSERT_GE(regions.size(), 3u);
    // Choosing a region on the page also gives the sheet an area, a town and a region name; these
    // are what the reloaded sheet is compared with.
    Set(host->VXSelection4, regions[1].Kod);
    TVXDataObject* sheet = Sheet();
    const uint32_t area = sheet->GetDword("KU");
    // This value stands for no area chosen; with it the comparison after loading would prove
    // little.
    ASSERT_NE(area, 0xFFFFFFFFu);
    const std::string town = U(sheet->GetString("Obec TXT"));
    const std::string region = U(sheet->GetString("Kód region"_vx.c_str()));

    TFLVStavba* f = OpenForm();
    for (const char* n : {"12", "14"}) {
        auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
        part->SetString("Název"_vx.c_str(), Utf8ToVX(n));
        Building()->GetList("CastiBudovy")->Insert(part);
    }
    // The parts were added past the form's parts sheet, which otherwise carries the first number
    // over, so the number is set here by hand.
    Building()->SetString("CP", "12");
    Click(f->VXButton2);
    // No sheet has a parcel 7. The link is saved as a pair of numbers of its own and must come
    // back regardless.
    LinkParcelToBuilding(&review->ReviewData, 1, 7);
    TMemoryStream file;
    review->Write(&file);
    file.SetPosition(0);

    // The stream is read while the new appraisal is being prepared, before its page is shown, so
    // the page is built from the loaded data.
    ASSERT_TRUE(Open(GetMethodologyMarvelna(), [&file](TVXReview& r) { r.Read(&file); }));
    host = Show<TFLVFrame>("Identifikace nemovitosti");
    ASSERT_NE(host, nullptr);
    // Fetched again, because the earlier pointer belonged to the review that has been replaced.
    sheet = Sheet();
    EXPECT_EQ(review->ReviewData.GetList("Listy vlastnictvi")->Count(), 1u);
    EXPECT_EQ(U(sheet->GetString("Název"_vx.c_str())), "LV 12");
    EXPECT_EQ(sheet->GetDword("KU"), area);
    EXPECT_EQ(sheet->GetDword("Kód KU"_vx.c_str()), area);
    EXPECT_EQ(U(sheet->GetString("Obec TXT")), town);
    EXPECT_EQ(U(sheet->GetString("Kód region"_vx.c_str())), region);
    EXPECT_EQ(host->VXStringEdit3->text().toStdString(), region) << "the page shows what was saved";
    EXPECT_FALSE(host->VXSelection7->text().isEmpty());
    EXPECT_EQ(U(Building()->GetString("CPAll")), "12,14");
    EXPECT_EQ(Building()->GetList("CastiBudovy")->Count(), 2u);
    EXPECT_EQ(FindBuildingOfParcel(&review->ReviewData, 7), 1) << "the link survives";
}

using LVStavbaVerification = WithKatastrServer<LVStavba>;

// Follows the button through its states: an empty answer, a successful verification, the viewer,
// and back to unverified once the number is edited.
TEST_F(LVStavbaVerification, VerifyFillsTheBuildingAndThenOpensTheViewer) {
    ASSERT_TRUE(OpenSheet([](TVXDataObject& b) {
        b.SetString("CP", "1024");
        b.SetDword("CastObceCode", 490067);
    }));
    TFLVStavba* f = OpenForm();
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));

    // The server answers without any building, so the form must report it and keep its button as
    // it was.
    server->Queue(200, lvtest::StavbaAnswer({}));
    shown.clear();
    Click(f->Overit);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Ověření v KN: Stavbu", 0), 0u) << shown[0];
    EXPECT_FALSE(Building()->GetBool("IsValidated"));
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));

    // The record carries the same number 1024 as the building, and its first value is what must
    // arrive as the building's "Id".
    server->Queue(
        200, lvtest::StavbaAnswer({lvtest::StavbaRecord("5530101", "1024", "77001", "2405770101", "6")}));
    shown.clear();
    Click(f->Overit);
    EXPECT_TRUE(shown.empty());
    TVXDataObject* b = Building();
    EXPECT_TRUE(b->GetBool("IsValidated"));
    EXPECT_EQ(U(b->GetString("Id")), "5530101");
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Nahlížení do KN"));
    EXPECT_TRUE(f->Overeno->isChecked());
    EXPECT_FALSE(f->VXStringEdit1->text().isEmpty()) << "the manner of use the cadastre gave";
    EXPECT_TRUE(Grab(f, "lv_stavba_verified"));

    // Verified, the button opens the viewer; without its address a box says where to set it.
    GetOptions(OPT_KOMUNIKACE)->SetString("KN nahlizeni", TVXString());
    // The caption has changed with the verified state, and so has the action: the same button no
    // longer sends a verification. The list of messages was empty before, so the one counted here
    // comes from this click.
    Click(f->Overit);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Ověření v KN: Adresa pro nahlížení", 0), 0u) << shown[0];

    // A new number typed throws the cadastre's data away.
    Enter(f->VXStringEdit2, "1025", f->Used);
    // Editing the number takes back the whole verification: the flag, the manner of use in record
    // and field, the tick, the button's caption and the flag of the sheet above.
    EXPECT_FALSE(b->GetBool("IsValidated"));
    EXPECT_TRUE(U(b->GetString("ZpusobVyuziti")).empty());
    EXPECT_TRUE(f->VXStringEdit1->text().isEmpty());
    EXPECT_FALSE(f->Overeno->isChecked());
    EXPECT_EQ(f->Overit->text(), QString::fromUtf8("Ověřit"));
    EXPECT_FALSE(Sheet()->GetBool("IsValidated"));

    shown.clear();
    // The refused text must leave the record at 1025, the number accepted in the step before, not
    // at the verified 1024.
    Enter(f->VXStringEdit2, "12a", f->Used);
    ASSERT_EQ(shown.size(), 1u) << "a number of letters is refused";
    EXPECT_EQ(U(b->GetString("CP")), "1025");
}

} // namespace
