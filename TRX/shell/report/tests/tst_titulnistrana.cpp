// The title page in the program's report window: the kind of parts and the location section, the
// client copied to the first owner, the owners list, the town and municipality look-ups in the
// sample lexicon, the dates, and the entries after save and reopen.

#include "ReportTestKit.h"

#include "AdresaFrame.h"
#include "BuildingLandPrice.h"
#include "ControlVyhlaska.h"
#include "DecreeMethodologies.h"
#include "FZnaleckyDenik.h"
#include "ILexikon.h"
#include "K5.h"
#include "Kp.h"
#include "MarketMethodologies.h"
#include "ProgramFolders.h"
#include "SharedRecords.h"
#include "TitulniStranaFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStream.h"
#include "WidgetTestUtils.h"
#include "ZnaleckyDenik.h"

#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace {

QString Header(QTreeWidget* list) {
    QStringList columns;
    for (int i = 0; i < list->columnCount(); ++i)
        columns << list->headerItem()->text(i);
    return columns.join('|');
}

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

class TitulniStrana : public ReportWindowTest {
protected:
    TFTitulniStranaFrame* OpenTitle(TVXMReview* methodology,
                                    const std::function<void(TVXReview&)>& prepare = {}) {
        if (!Open(methodology, prepare)) return nullptr;
        return Show<TFTitulniStranaFrame>("Titulní strana");
    }
    TVXDataObject* FirstOwner() {
        return dynamic_cast<TVXDataObject*>(review->ReviewData.GetList("Vlastnici")->GetItem(0));
    }
    TVXDataObject* Client() { return review->ReviewData.GetDataObject("Objednatel"); }
    static std::string Text(TVXDataObject* record, const char* item) {
        return VXToUtf8(record->GetString(item));
    }
    // Answers the next municipality list: its rows, and the row double-clicked (-1: closed).
    void AnswerObce(int row, std::vector<std::string>* rows) {
        // The list opens inside the typing; it is answered once it is up.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, row, rows]() mutable {
            auto* dialog = dynamic_cast<TFObce*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Seznam nalezených obcí"));
            for (int i = 0; i < dialog->VXListView1->topLevelItemCount(); ++i)
                rows->push_back(dialog->VXListView1->topLevelItem(i)->text(0).toStdString() + " " +
                                dialog->VXListView1->topLevelItem(i)->text(4).toStdString());
            if (row < 0) {
                dialog->reject();
                return;
            }
            // The last row with a postcode whose part code no other row has.
            if (row == 0) {
                QTreeWidget* view = dialog->VXListView1;
                for (int i = 0; i < view->topLevelItemCount(); ++i) {
                    int same = 0;
                    for (int j = 0; j < view->topLevelItemCount(); ++j)
                        same += view->topLevelItem(j)->data(0, Qt::UserRole) ==
                                view->topLevelItem(i)->data(0, Qt::UserRole);
                    if (same == 1 && view->topLevelItem(i)->text(4) != "0") row = i;
                }
            }
            dialog->VXListView1->setCurrentItem(dialog->VXListView1->topLevelItem(row));
            rows->push_back(dialog->VXListView1->topLevelItem(row)->text(4).toStdString());
            dialog->VXListView1DblClick();
        });
        timer->start();
    }
};

TEST_F(TitulniStrana, KindOfPartsShowsAndHidesTheLocationSectionAndTheAreaColumn) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->VXDataSeq2->isHidden()); // "Posudek nemá části"
    EXPECT_TRUE(Listed("Poloha nemovitosti"));

    Click(frame->findChild<QWidget*>("VXGroupBox2_1"));
    EXPECT_EQ(review->ReviewData.GetByte("Druh casti"), 1);
    EXPECT_FALSE(frame->VXDataSeq2->isHidden());
    EXPECT_TRUE(Listed("Poloha nemovitosti"));
    EXPECT_EQ(Header(frame->VXDataSeq2), QString::fromUtf8("Poř. č.|Název části|Vlastnický podíl"));

    Click(frame->findChild<QWidget*>("VXGroupBox2_2"));
    EXPECT_FALSE(Listed("Poloha nemovitosti"));
    EXPECT_EQ(Header(frame->VXDataSeq2),
              QString::fromUtf8("Poř. č.|Název části|Katastrální území|Vlastnický podíl"));
    // The frame shown is still the title page.
    EXPECT_EQ(window->CurrentFrame, frame);

    Click(frame->findChild<QWidget*>("VXGroupBox2_1"));
    EXPECT_TRUE(Listed("Poloha nemovitosti"));
    EXPECT_EQ(Header(frame->VXDataSeq2), QString::fromUtf8("Poř. č.|Název části|Vlastnický podíl"));

    // A new part gets its running number and its name in the list.
    QTreeWidgetItem* line = frame->VXDataSeq2->InsertOneItem(-1, nullptr, false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(review->Parts.Count(), 1u);
    EXPECT_EQ(line->text(0), "1.");
    EXPECT_TRUE(shown.empty());
}

TEST_F(TitulniStrana, GeneralMethodologyAndLoadingLeaveTheSectionsAlone) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyObecna());
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> before = Sections();
    Click(frame->findChild<QWidget*>("VXGroupBox2_2"));
    EXPECT_EQ(Sections(), before);

    // A stored "Druh casti" 2 is read without rebuilding the side bar: the entry clicked stays.
    frame =
        OpenTitle(GetMethodologyVyhlaska003(), [](TVXReview& r) { r.ReviewData.SetByte("Druh casti", 2); });
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(window->dxSideBar1->currentItem(), nullptr);
    EXPECT_EQ(window->dxSideBar1->currentItem()->text(), QString::fromUtf8("Titulní strana"));
    EXPECT_FALSE(frame->VXDataSeq2->isHidden());
    EXPECT_TRUE(Header(frame->VXDataSeq2).contains(QString::fromUtf8("Katastrální území")));
}

TEST_F(TitulniStrana, OwnerSameAsClientFollowsTheClientAndTheLastOwnerStays) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    review->ReviewData.SetBool("ZD updated", true);
    ASSERT_EQ(review->ReviewData.GetByte("Druh vlastnika"), 0); // "stejný objednatele"
    EXPECT_FALSE(frame->OwnerEdits[2]->isEnabled());
    EXPECT_TRUE(frame->OwnerIcoEdit->isEnabled());

    Type(frame->ClientEdits[2], "Novák"); // "Objednatel.Prijmeni"
    EXPECT_EQ(Text(Client(), "Prijmeni"), "Novák");
    EXPECT_EQ(Text(FirstOwner(), "Prijmeni"), "Novák");
    EXPECT_EQ(frame->OwnerEdits[2]->text(), QString::fromUtf8("Novák"));
    EXPECT_FALSE(review->ReviewData.GetBool("ZD updated"));

    // "jeden vlastník": the owner is edited on its own and no longer follows.
    Click(frame->findChild<QWidget*>("VXGroupBox1_1"));
    EXPECT_TRUE(frame->OwnerEdits[2]->isEnabled());
    Type(frame->ClientEdits[1], "Jan");
    EXPECT_EQ(Text(FirstOwner(), "Jmeno"), "");

    // "více vlastníků": the list instead of the panel; the only owner cannot be deleted.
    Click(frame->findChild<QWidget*>("VXGroupBox1_2"));
    EXPECT_TRUE(frame->OwnerPanel->isHidden());
    ASSERT_FALSE(frame->VXDataSeq1->isHidden());
    TVXList* owners = review->ReviewData.GetList("Vlastnici");
    frame->VXDataSeq1->setCurrentItem(frame->VXDataSeq1->topLevelItem(0));
    EXPECT_EQ(frame->VXDataSeq1->topLevelItem(0)->text(1), QString::fromUtf8("Novák"));
    frame->VXDataSeq1->DeleteObject();
    EXPECT_EQ(owners->Count(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Upozornění!: Posledního vlstníka nelze smazat!");
    // With two owners one goes.
    ASSERT_NE(frame->VXDataSeq1->InsertOneItem(-1, nullptr, false), nullptr);
    EXPECT_EQ(owners->Count(), 2u);
    frame->VXDataSeq1->setCurrentItem(frame->VXDataSeq1->topLevelItem(0));
    frame->VXDataSeq1->DeleteObject();
    EXPECT_EQ(owners->Count(), 1u);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(TitulniStrana, TownLookUpFillsThePostcodeOfItsOwnRecord) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    Click(frame->findChild<QWidget*>("VXGroupBox1_1")); // the owner's town edit is editable

    // One match: the postcode without a list.
    Type(frame->VXStringEdit11, "Žižkov");
    EXPECT_EQ(Text(Client(), "PSC"), "130 00");

    // Two parts of the name: the list; closed without a choice the postcode stays.
    std::vector<std::string> rows;
    AnswerObce(-1, &rows);
    Type(frame->VXStringEdit11, "Podolí");
    ASSERT_GE(rows.size(), 2u);
    const size_t found = rows.size();
    EXPECT_EQ(Text(Client(), "PSC"), "130 00");
    EXPECT_EQ(Text(Client(), "Mesto"), "Podolí");
    // The chosen row's postcode.
    rows.clear();
    Type(frame->VXStringEdit11, "");
    AnswerObce(0, &rows);
    Type(frame->VXStringEdit11, "Podolí");
    ASSERT_EQ(rows.size(), found + 1);
    const std::string chosen = rows.back();
    ASSERT_NE(chosen, "0");
    AnsiString expected = chosen;
    FormatPostalCode(expected);
    EXPECT_EQ(Text(Client(), "PSC"), expected);

    // The owner's town writes the owner's postcode and leaves the client's.
    Type(frame->OwnerTownEdit, "Žižkov");
    EXPECT_EQ(Text(FirstOwner(), "PSC"), "130 00");
    EXPECT_EQ(Text(Client(), "PSC"), expected);
    // A town the lexicon does not know changes nothing.
    Type(frame->VXStringEdit11, "Nikde");
    EXPECT_EQ(Text(Client(), "PSC"), expected);
    EXPECT_TRUE(shown.empty());
}

TEST_F(TitulniStrana, MunicipalityOfTheAddressWritesTheLexiconsLocationData) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    uint8_t hookDecree = 0;
    SurchargeIndexHook() = [&hookDecree](uint8_t code, uint8_t decree) {
        hookDecree = decree;
        return static_cast<uint8_t>(code + 1);
    };
    TVXDataObject& d = review->ReviewData;

    struct Case {
        bool autoStp;
        uint8_t sizeClass;
    } cases[] = {{true, 0}, {false, 3}};
    for (const Case& c : cases) {
        d.SetBool("Is auto STP", c.autoStp);
        d.SetByte("Auto cena STP", c.sizeClass);
        Type(frame->FAdresaFrame1->VXStringEdit5, "");
        Type(frame->FAdresaFrame1->VXStringEdit5, "Žižkov");
        ILexikon* lex = review->GetLexicon();
        char valid = 0;
        lex->get_ValidData(&valid);
        ASSERT_TRUE(valid);
        uint8_t kraj = 0, okres = 0;
        uint32_t obec = 0, ku = 0, population = 0;
        double zem = 0;
        char satelit = 0, prirazka = 0;
        lex->get_KodKraje(&kraj);
        lex->get_KodOkresu(&okres);
        lex->get_KodObce(&obec);
        lex->get_KodKU(&ku);
        lex->get_PocetObyvatel(&population);
        lex->get_PrumCenaZem(&zem);
        lex->get_IsSatelit(&satelit);
        lex->get_KodPrirazkyZP(&prirazka);
        EXPECT_NE(ku, 0u);
        // The area's postcode; none known leaves the edit as it is.
        uint32_t psc = 0;
        lex->get_PSC(&psc);
        EXPECT_EQ(VXToUtf8(d.GetString("Nemovitost.PSC")), psc ? LexikonPostcodeText(psc).toStdString() : "");
        EXPECT_EQ(d.GetByte("Region"), kraj);
        EXPECT_EQ(d.GetByte("Okres"), okres);
        EXPECT_EQ(d.GetDword("Obec"), obec);
        EXPECT_EQ(d.GetDword("KU"), ku);
        EXPECT_EQ(d.GetDword("Kód KU"_vx.c_str()), ku);
        // A population the lexicon does not hold stays not given (an empty edit), never 0.
        EXPECT_EQ(d.GetDword("Počet obyvatel"_vx.c_str()),
                  population ? population : STP_POPULATION_NOT_GIVEN);
        const VyhlaskaCode decree = GetControlVyhlaska(frame);
        const double stp = c.autoStp ? BuildingLandBasePriceAuto(decree, lex, STP_POPULATION_NOT_GIVEN)
                                     : BuildingLandBasePrice(decree, c.sizeClass, population);
        EXPECT_DOUBLE_EQ(d.GetDouble("Cena SPoz"), stp) << c.autoStp;
        EXPECT_GT(stp, 0.0);
        EXPECT_DOUBLE_EQ(d.GetDouble("Cena ZPoz"), zem);
        EXPECT_EQ(d.GetDword("Kód obce"_vx.c_str()), KpTerritoryCode(decree, lex));
        EXPECT_EQ(d.GetByte("Index K5"), GetK5Category(lex, decree));
        EXPECT_EQ(d.GetBool("Is satelit"), satelit != 0);
        EXPECT_EQ(d.GetByte("Prirazka ZP"), static_cast<uint8_t>(prirazka + 1));
        EXPECT_EQ(hookDecree, decree);
    }
    SurchargeIndexHook() = nullptr;
    EXPECT_TRUE(shown.empty());

    // A name the lexicon does not know, while the lexicon stands on no area: no message breaks
    // into the typing of the postcode, and nothing is written.
    review->GetLexicon()->put_KodKU(1);
    d.SetDword("KU", 77);
    Type(frame->FAdresaFrame1->VXStringEdit5, "Nikde");
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(d.GetDword("KU"), 77u);
    // The list of the name's parts closed without a choice: no box, nothing written.
    std::vector<std::string> rows;
    AnswerObce(-1, &rows);
    Type(frame->FAdresaFrame1->VXStringEdit5, "Podolí");
    EXPECT_GE(rows.size(), 2u);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(d.GetDword("KU"), 77u);
}

// The valuer types the municipality, moves on with Tab and types the postcode key by key: every
// key lands in the postcode, no message breaks into the typing, and the postcode is kept.
TEST_F(TitulniStrana, ThePostcodeTypedAfterTheMunicipalityKeepsEveryKey) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    TFAdresaFrame* address = frame->FAdresaFrame1;
    TVXDataObject& d = review->ReviewData;
    // A name the lexicon knows and one it does not (whose look-up fails on an area of none).
    for (const char* municipality : {"Žižkov", "Nikde"}) {
        SCOPED_TRACE(municipality);
        Type(address->VXStringEdit6, "");
        review->GetLexicon()->put_KodKU(1);
        QApplication::setActiveWindow(window);
        address->VXStringEdit5->setFocus();
        QApplication::processEvents();
        QTest::keyClick(address->VXStringEdit5, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(QString::fromUtf8(municipality));
        shown.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), address->VXStringEdit6) << "Tab goes on to the postcode";
        EXPECT_EQ(VXToUtf8(d.GetString("Nemovitost.Mesto")), municipality);
        // The postcode the look-up proposed is typed over.
        QTest::keyClick(address->VXStringEdit6, Qt::Key_A, Qt::ControlModifier);
        const QString postcode = QStringLiteral("12345");
        for (int i = 0; i < postcode.size(); ++i) {
            TypeKeys(postcode.mid(i, 1));
            EXPECT_EQ(QApplication::focusWidget(), address->VXStringEdit6) << "after key " << i + 1;
            EXPECT_EQ(address->VXStringEdit6->text(), postcode.left(i + 1)) << "after key " << i + 1;
            EXPECT_TRUE(shown.empty()) << "while typing: " << shown.front();
        }
        QTest::keyClick(address->VXStringEdit6, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(VXToUtf8(d.GetString("Nemovitost.PSC")), "12345");
        EXPECT_TRUE(shown.empty()) << shown.front();
    }
}

TEST_F(TitulniStrana, DatesAreCheckedAndTheValuationDateMovesTheLexicon) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    TVXDataObject& d = review->ReviewData;
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"3.4.2012", true}, {"", true}, {"31.2.2012", false}, {"zítra", false}};
    for (auto* edit : {frame->DatumZamereniEdit, frame->VXStringEdit20}) {
        for (const auto& c : cases) {
            shown.clear();
            d.SetString(VXFromQString(edit->Reference).c_str(), "1.1.2010");
            edit->GetData();
            Type(edit, c.text);
            const std::string stored = VXToUtf8(d.GetString(VXFromQString(edit->Reference).c_str()));
            EXPECT_EQ(stored, c.accepted ? c.text : "1.1.2010") << c.text;
            EXPECT_EQ(shown.empty(), c.accepted) << c.text;
            if (!c.accepted && !shown.empty()) {
                EXPECT_EQ(shown[0], "Upozornění: Chybně zadané datum!");
            }
            // A refused text keeps the focus; put the stored text back before the next case.
            edit->GetData();
            frame->ClientEdits[0]->setFocus();
            QApplication::processEvents();
        }
    }
    ILexikon* lex = review->GetLexicon();
    Type(frame->VXStringEdit20, "15.6.2009");
    uint32_t day = 0;
    lex->get_Datum(&day);
    EXPECT_EQ(day, static_cast<uint32_t>(QDate(1899, 12, 30).daysTo(QDate(2009, 6, 15))));
    // An empty date leaves the lexicon's date as it was.
    Type(frame->VXStringEdit20, "");
    lex->get_Datum(&day);
    EXPECT_EQ(day, static_cast<uint32_t>(QDate(1899, 12, 30).daysTo(QDate(2009, 6, 15))));
}

TEST_F(TitulniStrana, MethodologyChoiceShowsTheDecreeGroupAndEntriesSurviveSaveAndReopen) {
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->VXSelection10->isHidden());
    EXPECT_TRUE(frame->TypVystupuLabel->isHidden());
    EXPECT_TRUE(frame->VXSelection7->isHidden()); // a decree methodology
    EXPECT_FALSE(frame->VXButton1->isEnabled());  // no expert journal installed
    EXPECT_TRUE(Grab(window, "titulni_strana"));

    // The savings-bank methodology offers the decree of the administrative valuation.
    uint32_t bank = GetMethodologyMarvelna()->Id;
    frame->MetodikaSelection->SetData(&bank, soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(review->Methodology, GetMethodologyMarvelna());
    EXPECT_FALSE(frame->VXSelection7->isHidden());
    EXPECT_FALSE(frame->PosudekCheckBox->isHidden());
    EXPECT_GT(frame->VyhlaskaLabel->x(), frame->MetodikaSelection->geometry().right());

    Type(frame->ClientEdits[2], "Dvořák");
    Type(frame->VXStringEdit11, "Žižkov");
    Type(frame->findChild<TVXStringEdit*>(QString::fromUtf8("Číslo odhadu")), "12/2026");
    TMemoryStream file;
    review->Write(&file);
    file.SetPosition(0);
    TVXReview reopened;
    reopened.Read(&file);
    TVXDataObject* client = reopened.ReviewData.GetDataObject("Objednatel");
    EXPECT_EQ(VXToUtf8(client->GetString("Prijmeni")), "Dvořák");
    EXPECT_EQ(VXToUtf8(client->GetString("PSC")), "130 00");
    EXPECT_EQ(VXToUtf8(reopened.ReviewData.GetString("Číslo odhadu"_vx.c_str())), "12/2026");
    EXPECT_EQ(reopened.Methodology, GetMethodologyMarvelna());
}

} // namespace

namespace {

TEST_F(TitulniStrana, ClientFromTheJournalIsReadIntoTheEdits) {
    bool accept = false;
    TFTitulniStranaFrame::ClientChoiceHook() = [&accept](TVXDataObject* target) {
        target->SetString("Prijmeni", "Svoboda"_vx);
        return accept;
    };
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->VXButton1->isEnabled());
    // Cancelled: the edits are not reread.
    frame->VXButton1->click();
    EXPECT_EQ(frame->ClientEdits[2]->text(), QString());
    accept = true;
    frame->VXButton1->click();
    EXPECT_EQ(frame->ClientEdits[2]->text(), QString::fromUtf8("Svoboda"));
    TFTitulniStranaFrame::ClientChoiceHook() = nullptr;
}

} // namespace

namespace {

TEST_F(TitulniStrana, TheJournalsPickerPutsTheChosenClientIntoTheAppraisal) {
    MakeDefaultFolders(); // the journal's files live in the user-data folder that start-up makes
    {
        TZnaleckyDenik zd;
        auto* client = new TVXDataClassObject(DC_OBJEDNATEL());
        TVXDataObject* a = client->GetDataObject("Objednatel");
        a->SetString("Jmeno", "Eva"_vx);
        a->SetString("Prijmeni", "Čermáková"_vx);
        a->SetString("Ulice", "Dlouhá"_vx);
        a->SetString("Mesto", "Brno"_vx);
        zd.AddObjednatel(client);
    }
    TFTitulniStranaFrame::ClientChoiceHook() = [](TVXDataObject* target) {
        return ChooseObjednatel(nullptr, target);
    };
    TFTitulniStranaFrame* frame = OpenTitle(GetMethodologyVyhlaska003());
    ASSERT_NE(frame, nullptr);
    testutils::OnNextModal([](QWidget* picker) {
        auto* w = dynamic_cast<TFZnaleckyDenik*>(picker);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->VXPageControl1->currentWidget(), w->ClientTab);
        w->VXListView2->setCurrentItem(w->VXListView2->topLevelItem(0));
        w->VXButton1->click();
    });
    frame->VXButton1->click();
    QStringList shown;
    for (TVXStringEdit* e : frame->ClientEdits)
        shown << e->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Čermáková")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Dlouhá")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Brno")));
    EXPECT_TRUE(ZnaleckyDenikWindows().empty());
    TFTitulniStranaFrame::ClientChoiceHook() = nullptr;
}

} // namespace
