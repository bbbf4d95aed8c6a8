// The title page of savings-bank and chamber appraisals in the program's report window: the
// methodology choice, the date and number checks, the property type that reshapes the window, the
// client's town, the parts list, the photographs and the contact sheet of the internal mode.

#include "BankWindowTest.h"

#include "AdresaFrame.h"
#include "BUZCast.h"
#include "BUZTitulniStranaFrame.h"
#include "BankEditions.h"
#include "BankSectionFrames.h"
#include "DocxTestFiles.h"
#include "ILexikon.h"
#include "Part.h"
#include "PictureFiles.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataSeq.h"
#include "VXDateTime.h"
#include "VXFile.h"
#include "VXImage.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPopupMenu.h"
#include "VXRegistry.h"
#include "VXSelection.h"
#include "VXStream.h"

#include <QAction>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace docxtest;

std::string Utf(const TVXString& s) {
    return VXToUtf8(s);
}

// The captions of a choice's table, its groups' headers left out.
QStringList Captions(TVXSelection* choice) {
    QStringList out;
    // A choice without a table gives an empty list. Group rows are skipped, so an index into the
    // result counts real options and not table rows.
    for (const SelItem* row = choice->ChoiceTable(); row && row->value != SEL_END; ++row)
        if (row->value != SEL_GROUP_BEGIN && row->value != SEL_GROUP_END)
            out << VXToQString(TVXString(row->caption));
    return out;
}

class BankTitlePage : public BankWindowTest {
protected:
    // The present hook is kept in previousRefill before it is replaced. RefillPages is a plain
    // function pointer, so the lambda can capture nothing and counts through the static Refills()
    // instead of a member.
    void SetUp() override {
        BankWindowTest::SetUp();
        previousRefill = MethodologyHooks().RefillPages;
        // Counts the call and still does the rebuild, so that a test can check both how often the
        // section list was refilled and what it holds afterwards.
        MethodologyHooks().RefillPages = [](TVXForm* w) {
            ++Refills();
            if (auto* posudek = dynamic_cast<TFPosudek*>(w)) posudek->RefillSections();
        };
    }
    // The hook is global, so it is put back here; otherwise the counting lambda would stay
    // installed for whatever runs next in the same process.
    void TearDown() override {
        MethodologyHooks().RefillPages = previousRefill;
        BankWindowTest::TearDown();
    }
    // One counter for the whole process, which SetUp does not reset. A test that reads it sets it
    // to 0 first, at the point from which rebuilds should count.
    static int& Refills() {
        static int n = 0;
        return n;
    }
    // The prepare function is handed to Open, which lets a test fill the appraisal for the page to
    // load. The result is null when the window does not open, so callers assert it before use.
    TFBUZTitulniStranaFrame* OpenTitle(TVXMReview* methodology,
                                       const std::function<void(TVXReview&)>& prepare = {}) {
        if (!Open(methodology, prepare)) return nullptr;
        return Show<TFBUZTitulniStranaFrame>("Titulní strana");
    }
    // The appraisal written, read back and opened in a new report window.
    TFBUZTitulniStranaFrame* Reopen(const std::string& bytes) {
        // The order matters: mark the appraisal as saved, close its window, run the pending
        // events, then delete what was left to deleteLater, which Qt's processEvents does not do
        // by itself. Only then may review be replaced, since a window still alive would point to a
        // destroyed appraisal.
        review->Saved = true;
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TMemoryStream file = testutils::StreamOf(bytes);
        review = std::make_unique<TVXReview>();
        review->Read(&file);
        window = dynamic_cast<TFPosudekBar*>(CreateReportWindowOfMethodology(review.get()));
        if (!window) return nullptr;
        window->resize(1000, 700);
        window->show();
        return Show<TFBUZTitulniStranaFrame>("Titulní strana");
    }
    std::string Written() const {
        TMemoryStream s;
        review->Write(&s);
        return testutils::Bytes(s);
    }
    std::string Item(const char* utf8) { return Utf(review->ReviewData.GetString(Utf8ToVX(utf8).c_str())); }
    // Moves the focus to VXStringEdit10, a field that no test here types into, so that the edit
    // under test loses the focus and does what it does on leaving.
    void Leave(TFBUZTitulniStranaFrame* frame) {
        frame->VXStringEdit10->setFocus();
        QApplication::processEvents();
    }
    // Answers the next modal window with the function once it is up.
    static void Answer(std::function<void(QWidget*)> answer) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            // Stopped before the answer is given: the answer may run an event loop, and a timer
            // still going would then call it a second time.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        });
        timer->start();
    }

    void (*previousRefill)(TVXForm*) = nullptr;
};

TEST_F(BankTitlePage, MarVelaChosenOnTheTitlePageStaysMarVela) {
    // "Nový odhad" makes a chamber appraisal.
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Listed("Analýza tržního nájemného"));
    frame->MetodikaSelectionSetParams();
    EXPECT_EQ(Captions(frame->MetodikaSelection),
              (QStringList{"MarVela", QString::fromUtf8("Žitná matice odhadců a rozhodců")}));

    Refills() = 0;
    ASSERT_EQ(window->CurrentFrame, frame);
    ASSERT_EQ(frame->MetodikaSelection, frame->findChild<TVXSelection*>("MetodikaSelection"));
    // The value behind the caption "MarVela". Setting it with soNormalSet acts like the valuer's
    // choice: 256 is stored as "Metodika", the appraisal changes its methodology and the section
    // list is rebuilt once.
    uint32_t marvela = 256;
    frame->MetodikaSelection->SetData(&marvela, soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(review->Methodology, GetMethodologyMarvelna());
    EXPECT_EQ(review->ReviewData.GetDword("Metodika"), 256u);
    EXPECT_TRUE(Listed("Analýza tržního nájemného"));
    EXPECT_EQ(Refills(), 1);
    EXPECT_EQ(window->CurrentFrame, frame) << "the list is rebuilt without opening a section";
    EXPECT_EQ(window->dxSideBar1->currentItem()->text(), QString::fromUtf8("Titulní strana"));

    // Saved and opened again: showing the page changes nothing.
    const std::string saved = Written();
    // The bytes are taken after the switch, so the new window has to find the methodology in the
    // stored data. Loading the choice from there must not act as a fresh choice.
    frame = Reopen(saved);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(review->Methodology, GetMethodologyMarvelna());
    EXPECT_EQ(frame->MetodikaSelection->text(), "MarVela");
    EXPECT_TRUE(Written() == saved);
    EXPECT_TRUE(Grab(window, "bank_titulni_strana"));
}

TEST_F(BankTitlePage, DatesAreCheckedAndDttoFollowsTheStateDate) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    const TVXDateTime today = TVXDateTime::Today();
    // A day so many days from today, in the dotted form the edits take. Subtracting a negative
    // count goes forwards: day(14) is today - (-14), two weeks ahead.
    auto day = [&](int ahead) { return Utf((today - (-ahead)).DateToString(dfDot)); };
    const std::string future = "Upozornění: Chybně zadané datum. Uvedené datum ještě nenastalo!";
    const std::string early = "Upozornění: Chybně zadané datum. Zadané datum musí být po 1.1.2000";
    // The cases stand on both sides of the limits. VXStringEdit7 takes a date 14 days ahead and
    // refuses the 15th, while VXStringEdit13 takes today and refuses tomorrow. At the lower end
    // 31.12.1999 is refused and 1.1.2000 is accepted. An impossible day has its own message, and
    // an empty entry is accepted.
    const struct {
        TVXStringEdit* edit;
        std::string text;
        std::string message; // empty: accepted
    } cases[] = {
        {frame->VXStringEdit7, day(14), ""},
        {frame->VXStringEdit7, day(15), future},
        {frame->VXStringEdit13, day(0), ""},
        {frame->VXStringEdit13, day(1), future},
        {frame->VXStringEdit8, "31.12.1999", early},
        {frame->VXStringEdit7, "31.12.1999", early},
        {frame->VXStringEdit8, "1.1.2000", ""},
        {frame->VXStringEdit13, "32.1.2005", "Upozornění: Zadaný den je neplatný."},
        {frame->VXStringEdit8, "", ""},
    };
    TVXDataObject& d = review->ReviewData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TVXString item = VXFromQString(c.edit->Reference);
        // A valid date stands in the item first. A refused entry has to leave 5.5.2005 there and
        // an accepted one has to replace it, so neither outcome can pass by chance.
        d.SetString(item.c_str(), "5.5.2005"_vx);
        c.edit->GetData();
        shown.clear();
        Type(c.edit, c.text.c_str());
        Leave(frame);
        EXPECT_EQ(Utf(d.GetString(item.c_str())), c.message.empty() ? c.text : "5.5.2005");
        EXPECT_EQ(shown.empty() ? std::string() : shown[0], c.message);
        // Puts the stored value back into the edit. Without it a refused text would still stand
        // there and could be checked again when the focus moves.
        c.edit->GetData();
        Leave(frame);
    }

    // "dtto" copies the state date at once and on every later change.
    Type(frame->VXStringEdit13, "3.3.2010");
    // Ticking copies 3.3.2010 at once and locks VXStringEdit7; while it is ticked, a new state
    // date is copied as well. Unticking unlocks the edit but leaves the last copied date,
    // 4.4.2011.
    frame->VXCheckBox4->click();
    QApplication::processEvents();
    EXPECT_EQ(Item("Datum vyhotovení"), "3.3.2010");
    EXPECT_FALSE(frame->VXStringEdit7->isEnabled());
    Type(frame->VXStringEdit13, "4.4.2011");
    EXPECT_EQ(Item("Datum vyhotovení"), "4.4.2011");
    EXPECT_EQ(frame->VXStringEdit7->text(), "4.4.2011");
    frame->VXCheckBox4->click();
    QApplication::processEvents();
    EXPECT_TRUE(frame->VXStringEdit7->isEnabled());
    EXPECT_EQ(Item("Datum vyhotovení"), "4.4.2011");

    // The purpose's menu writes its entry as if typed.
    frame->VXButton1->click();
    // The menu does not block: click() returns with it open. The entry is triggered directly, and
    // the menu is then hidden by hand, since QAction::trigger alone closes no menu.
    EXPECT_TRUE(frame->VXPopupMenu1->isVisible());
    auto* entry = frame->VXPopupMenu1->findChild<QAction*>("UcelPopup2");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    frame->VXPopupMenu1->hide();
    EXPECT_EQ(Item("Ucel oceneni"), "Přecenění zajištění úvěru");
    EXPECT_EQ(frame->VXStringEdit1->text(), QString::fromUtf8("Přecenění zajištění úvěru"));
}

TEST_F(BankTitlePage, EstimateNumberByPropertyAndStateDate) {
    const std::string digits =
        "Upozornění: Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové "
        "číslo odhadu v daném roce.Do tisku bude číslo odhadu automaticky složeno ve tvaru "
        "číslo odhadce/číslo odhadu/rok.";
    // For type 1 with a state date in 2008 the number is digits alone, or empty. For type 0 with a
    // state date in 2007 "12/2007" still passes. Type 53 takes free text of up to 26 characters:
    // 26 letters pass, 27 do not. A refusal has to leave the preset "1" in the item.
    const struct {
        uint16_t type;
        const char* state;
        std::string number;
        bool accepted;
    } cases[] = {
        {1, "2.1.2008", "7/2008", false},
        {1, "2.1.2008", "7", true},
        {1, "2.1.2008", "", true},
        {0, "31.12.2007", "12/2007", true},
        {0, "", "12/2026", false}, // no state date: today decides
        {53, "2.1.2008", std::string(26, 'A'), true},
        {53, "2.1.2008", std::string(27, 'A'), false},
        {53, "2.1.2008", "ABC/12/2009", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.number);
        TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor(), [&](TVXReview& r) {
            r.ReviewData.SetWord("Typ nemovitosti", c.type);
            r.ReviewData.SetString("Datum započtení"_vx.c_str(), TVXString(c.state));
            r.ReviewData.SetString("Číslo odhadu"_vx.c_str(), "1"_vx);
        });
        ASSERT_NE(frame, nullptr);
        shown.clear();
        Type(frame->VXStringEdit16, c.number.c_str());
        EXPECT_EQ(Item("Číslo odhadu"), c.accepted ? c.number : "1");
        if (c.accepted) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0],
                      c.type == 53 ? "Upozornění: Číslo odhadu může být maximálně 26 znaků dlouhé." : digits);
        }
        frame->VXStringEdit16->GetData();
        Leave(frame);
    }
}

// A refused estimate number keeps the focus in its own edit, with the program's real message box:
// the keys typed after the message go there, and the next field is left as it was.
TEST_F(BankTitlePage, ARefusedEstimateNumberKeepsTheFocusAndTheNextKeys) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor(), [](TVXReview& r) {
        r.ReviewData.SetWord("Typ nemovitosti", 1);
        r.ReviewData.SetString("Datum započtení"_vx.c_str(), "2.1.2008"_vx);
        r.ReviewData.SetString("Číslo odhadu"_vx.c_str(), "1"_vx);
    });
    ASSERT_NE(frame, nullptr);
    // The fixture's recorder collects messages in shown. Here the hook that stood before it is put
    // back, so the refusal opens a real box that can take the focus; the recorder returns once the
    // keys are through.
    const TVXMessageBoxHook recorder = SetMessageBoxHook(previousHook);
    QString message;
    Answer([&message](QWidget* box) {
        if (auto* b = qobject_cast<QMessageBox*>(box)) message = b->text();
        box->close();
    });
    TVXStringEdit* number = frame->VXStringEdit16;
    QApplication::setActiveWindow(number->window());
    number->setFocus();
    QApplication::processEvents();
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(number, "7/2008");
    QTest::keyClick(number, Qt::Key_Tab);
    QApplication::processEvents();
    SetMessageBoxHook(recorder);
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("Číslo odhadu musí být"))) << message.toStdString();
    EXPECT_EQ(Item("Číslo odhadu"), "1");
    ASSERT_EQ(QApplication::focusWidget(), number);
    // The valuer mends the number: every key lands in the refused edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "8");
    EXPECT_EQ(number->text(), "8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Item("Číslo odhadu"), "8");
    EXPECT_NE(QApplication::focusWidget(), number);
}

TEST_F(BankTitlePage, PropertyTypeReshapesTheWindowOnlyWhenChanged) {
    Refills() = 0;
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Refills(), 0) << "loading the page rebuilds nothing";
    EXPECT_TRUE(Listed("Věcná hodnota"));
    frame->VXSelection2SetParams();
    EXPECT_EQ(Captions(frame->VXSelection2).value(1), QString::fromUtf8("novostavba ve výstavbě"));

    // Type 5 drops "Věcná hodnota" from the window's sections and cuts the state choice to two
    // entries, without the new building under construction, while the title page stays open.
    uint32_t land = 5;
    frame->VXSelection1->SetData(&land, soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(Refills(), 1);
    EXPECT_FALSE(Listed("Věcná hodnota"));
    EXPECT_EQ(Captions(frame->VXSelection2), (QStringList{QString::fromUtf8("současný stav"),
                                                          QString::fromUtf8("současný a budoucí stav")}));
    EXPECT_EQ(window->CurrentFrame, frame);
}

TEST_F(BankTitlePage, ClientTownFillsThePostcodeAndLeavesTheLexiconWhereItWas) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    ILexikon* lexikon = review->GetLexicon();
    // The place the lexicon is set to before any look-up. Finding the postcode has to leave it
    // there, because the lexicon belongs to the appraisal and not to this page.
    uint32_t before = 0;
    lexikon->get_KodKU(&before);
    TVXDataObject* client = review->ReviewData.GetDataObject("Objednatel");

    Type(frame->VXStringEdit19, "Žižkov");
    const std::string psc = Utf(client->GetString("PSC"));
    // The code itself depends on the lexicon's data, so just its form is checked: three digits, a
    // space, two digits, as in "110 00".
    EXPECT_TRUE(QRegularExpression("^[0-9]{3} [0-9]{2}$").match(QString::fromStdString(psc)).hasMatch())
        << psc;
    EXPECT_EQ(frame->VXStringEdit20->text().toStdString(), psc);
    uint32_t after = 0;
    lexikon->get_KodKU(&after);
    EXPECT_EQ(after, before);

    // Several parts: the chooser; cancelled, nothing changes.
    bool asked = false;
    Answer([&](QWidget* dialog) {
        // The cast records which dialog came up. It is cancelled whatever it is, so that a wrong
        // dialog fails the expectation instead of blocking the test.
        asked = dynamic_cast<TFObce*>(dialog) != nullptr;
        static_cast<QDialog*>(dialog)->reject();
    });
    Type(frame->VXStringEdit19, "Podolí");
    EXPECT_TRUE(asked);
    EXPECT_EQ(Utf(client->GetString("PSC")), psc);
    lexikon->get_KodKU(&after);
    EXPECT_EQ(after, before);
    Type(frame->VXStringEdit19, "Nikde");
    EXPECT_EQ(Utf(client->GetString("PSC")), psc);
    EXPECT_TRUE(shown.empty());
}

TEST_F(BankTitlePage, PartsListOfACommercialAppraisal) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor(), [](TVXReview& r) {
        r.ReviewData.SetWord("Typ nemovitosti", 53);
        r.ReviewData.SetByte("Druh casti", 2);
        // Two parts with the shares 1/2 and 1/1. The list numbers them in the order of insertion
        // and joins "Podil 1" and "Podil 2" with a slash, so "Hala" shows "1/2" in the last of the
        // four columns.
        for (auto [name, a, b] : {std::tuple{"Hala", 1u, 2u}, std::tuple{"Sklad", 1u, 1u}}) {
            auto* part = new TVXPart(&r);
            part->Data.SetString("Název"_vx.c_str(), TVXString(name));
            part->Data.SetDword("Podil 1", a);
            part->Data.SetDword("Podil 2", b);
            r.Parts.Insert(part);
        }
    });
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->VXPanel3->isVisibleTo(frame));
    ASSERT_TRUE(frame->VXDataSeq2->isVisibleTo(frame));
    QTreeWidget* list = frame->VXDataSeq2;
    EXPECT_EQ(list->columnCount(), 4);
    ASSERT_GE(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1.");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2.");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Hala");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "1/2");

    bool location = false;
    QString title;
    Answer([&](QWidget* dialog) {
        if (auto* cast = dynamic_cast<TFBUZCast*>(dialog)) {
            title = cast->windowTitle();
            location = cast->FBUZCastFrame1->KULabel && cast->FBUZCastFrame1->KULabel->isVisibleTo(cast);
        }
        static_cast<QDialog*>(dialog)->reject();
    });
    const QRect line = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QApplication::processEvents();
    EXPECT_EQ(title, QString::fromUtf8("Údaje o části:"));
    EXPECT_TRUE(location);
}

TEST_F(BankTitlePage, PhotographIsStoredAsJpegAndEditedThroughThePictureEditor) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    const std::string dir = testutils::MakeTempDir("bank_photo");
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir + "/predni.png")));
    // A PNG goes in and a JPEG is stored: "predni.png" becomes "predni.jpg", and the bytes begin
    // with FF D8, the marker that starts a JPEG file.
    frame->VXImage1->LoadFromFile(QString::fromStdString(dir + "/predni.png"));
    TVXFile* stored = review->ReviewData.GetFile(Utf8ToVX("Titulní obrázek").c_str());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Utf(stored->GetName()), "predni.jpg");
    const std::string bytes = testutils::Bytes(*stored->GetFile());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");

    TVXDataObject* edited = nullptr;
    QObject* sender = nullptr;
    TEditPictureFile previous = EditPictureFileHook();
    EditPictureFileHook() = [&](TVXDataObject* data, QObject* s) {
        edited = data;
        sender = s;
    };
    frame->VXImage2->ImageEditClick(frame->VXImage2);
    EditPictureFileHook() = previous;
    EXPECT_EQ(edited, &review->ReviewData);
    EXPECT_EQ(sender, frame->VXImage2);
}

TEST_F(BankTitlePage, ContactSheetOfTheInternalMode) {
    TFBUZTitulniStranaFrame* frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->VXButton3->isVisibleTo(frame));
    EXPECT_FALSE(frame->VXPanel5->isVisibleTo(frame));

    // The option is switched after the first window has shown the page without the internal
    // controls. The page is then opened anew, and frame must point to the new one before they are
    // looked for.
    GetOptions(OPT_PROGRAM)->SetBool("Activate internal", true);
    frame = OpenTitle(GetMethodologyZmor());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->VXButton3->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXButton2->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXPanel5->isVisibleTo(frame));
    EXPECT_TRUE(frame->VXCheckBox2->isVisibleTo(frame));
    EXPECT_TRUE(Grab(window, "bank_titulni_strana_interni"));
    EXPECT_TRUE(Grab(frame, "bank_titulni_strana_cela"));

    // The order carries meaning. The first 13 pairs are the client's and the last 6 the issuer's;
    // the loop that builds the partial sheet stops after 13, and the list of items further down
    // matches this table by index.
    const char* fields[][2] = {
        {"KlientJmeno", "Jana"},
        {"KlientPrijmeni", "Nováková"},
        {"KlientSpolecnost", "Stavby s.r.o."},
        {"KlientUlice", "Dlouhá"},
        {"KlientCP", "12"},
        {"KlientCO", "3a"},
        {"KlientObec", "Podolí"},
        {"KlientPSC", "14700"},
        {"KlientICO", "12345678"},
        {"KlientDIC", "CZ12345678"},
        {"KlientTelefon", "222 111 000"},
        {"KlientFax", "222 111 001"},
        {"KlientEmail", "jana@stavby.test"},
        {"KL_TITUL", "Ing."},
        {"KL_JMENO", "Petr"},
        {"KL_PRIJMENI", "Malý"},
        {"KL_TELEFON", "800 100 200"},
        {"KL_FAX", "800 100 201"},
        {"KL_EMAIL", "maly@banka.test"},
    };
    std::string body;
    for (const auto& f : fields)
        body += TextField(f[0], {f[1]});
    // The sheets cover the forms of the "VYNOS" field: a check mark over a default of 0 counts as
    // yes, the default of 0 alone as no, and a text field "ano" as yes.
    const std::string full =
        Docx("kl_plny.docx", body + CheckBox("VYNOS", "<w:default w:val=\"0\"/><w:checked/>"));
    const std::string unchecked =
        Docx("kl_bez_vynosu.docx", body + CheckBox("VYNOS", "<w:default w:val=\"0\"/>"));
    const std::string text = Docx("kl_text.docx", body + TextField("VYNOS", {"ano"}));
    std::string clientOnly;
    for (int i = 0; i < 13; ++i)
        clientOnly += TextField(fields[i][0], {std::string(fields[i][1]) + "2"});
    const std::string partial =
        Docx("kl_bez_vystavitele.docx", clientOnly + CheckBox("VYNOS", "<w:checked/>"));
    // A valid archive without word/document.xml, the part that holds a document's text.
    const std::string damaged = WriteZip("kl_poskozeny.docx", {{"word/other.xml", "<x/>"}});

    TVXDataObject& d = review->ReviewData;
    // The sheet has no field for the client's title, so this value has to outlast the imports as
    // well as the bank's data at the end.
    d.SetString("Objednatel.Titul pred", "MUDr."_vx);
    ILexikon* lexikon = review->GetLexicon();
    uint32_t area = 0;
    lexikon->get_KodKU(&area);
    std::string next;
    TFBUZTitulniStranaFrame::TContactSheetDialog previous = TFBUZTitulniStranaFrame::ContactSheetDialog();
    // Stands in for the file dialog: it returns the path held in next, and an empty one means that
    // the valuer cancelled. It captures a local, so the earlier dialog is restored at the end of
    // the test.
    TFBUZTitulniStranaFrame::ContactSheetDialog() = [&](QWidget*) { return QString::fromStdString(next); };
    auto import = [&](const std::string& path) {
        next = path;
        shown.clear();
        frame->VXButton3->click();
        QApplication::processEvents();
    };

    import(full);
    EXPECT_TRUE(shown.empty());
    const char* items[] = {
        "Objednatel.Jmeno", "Objednatel.Prijmeni", "Objednatel.Spolecnost", "Objednatel.Ulice",
        "Objednatel.CP",    "Objednatel.CO",       "Objednatel.Mesto",      "Objednatel.PSC",
        "Objednatel.ICO",   "Objednatel.DIC",      "Objednatel.Telefon",    "Objednatel.Fax",
        "Objednatel.Email", "Kontakt.Titul pred",  "Kontakt.Jmeno",         "Kontakt.Prijmeni",
        "Kontakt.Telefon",  "Kontakt.Fax",         "Kontakt.Email"};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(Item(items[i]), fields[i][1]) << items[i];
    EXPECT_TRUE(d.GetBool("Required vynos"));
    EXPECT_TRUE(frame->VXCheckBox2->isChecked());
    EXPECT_EQ(frame->VXStringEdit20->text(), "14700") << "shown at once, kept as the sheet has it";
    EXPECT_EQ(frame->VXStringEdit45->text(), "maly@banka.test");
    EXPECT_EQ(Item("Objednatel.Titul pred"), "MUDr.");
    uint32_t now = 0;
    lexikon->get_KodKU(&now);
    EXPECT_EQ(now, area) << "no town look-up";

    import(unchecked);
    EXPECT_FALSE(d.GetBool("Required vynos"));
    import(text);
    EXPECT_TRUE(d.GetBool("Required vynos"));

    // Without "KL_TITUL" the client's items are filled and the issuer's kept.
    import(partial);
    EXPECT_EQ(Item("Objednatel.Jmeno"), "Jana2");
    EXPECT_EQ(Item("Objednatel.Email"), "jana@stavby.test2");
    EXPECT_EQ(Item("Kontakt.Jmeno"), "Petr");
    EXPECT_TRUE(d.GetBool("Required vynos")) << "the import stopped before it";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Chyba: V kontaktním listu chybí pole KL_TITUL");

    // A file that cannot be read changes nothing.
    import(damaged);
    EXPECT_EQ(Item("Objednatel.Jmeno"), "Jana2");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Chyba: Kontaktní list nelze načíst: ", 0), 0u) << shown[0];
    // Cancelled: nothing either.
    import("");
    EXPECT_TRUE(shown.empty());

    // "Banka" writes the bank as the client from the installation's settings, the title kept.
    {
        // The key is closed before the button is clicked, so the settings are written when the
        // handler reads them. The postcode is stored as "11000" and must come out as "110 00",
        // unlike the sheet's postcode, which is kept as it is.
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", true));
        reg.WriteString("BankClientStreet", "Na Příkopě"_vx);
        reg.WriteString("BankClientNumber", TVXString("858/33"));
        reg.WriteString("BankClientPostCode", TVXString("11000"));
        reg.CloseKey();
    }
    frame->VXButton2->click();
    EXPECT_EQ(Item("Objednatel.Ulice"), "Na Příkopě");
    EXPECT_EQ(Item("Objednatel.CP"), "858/33");
    EXPECT_EQ(Item("Objednatel.PSC"), "110 00");
    // No company number was set above, so the one imported from the sheet, "12345678", has to be
    // emptied and not left beside the bank's data.
    EXPECT_EQ(Item("Objednatel.ICO"), "");
    EXPECT_EQ(Item("Objednatel.Spolecnost"), "Zefora Bank, a.s.");
    EXPECT_EQ(Item("Objednatel.Jmeno"), "");
    EXPECT_EQ(Item("Objednatel.Email"), "");
    EXPECT_EQ(Item("Objednatel.Titul pred"), "MUDr.");
    EXPECT_EQ(frame->VXStringEdit23->text(), "Zefora Bank, a.s.");
    TFBUZTitulniStranaFrame::ContactSheetDialog() = previous;
}

} // namespace
