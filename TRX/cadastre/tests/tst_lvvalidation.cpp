// The verification of ownership-sheet items against a real HTTPS server on loopback, with the real
// verification window answering the choices by clicks: the look-ups sent, the items written back,
// the failures and their texts.

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "KatastrServer.h"
#include "LVItemValidation.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include "LVTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>

using namespace testutils;
using namespace lvtest;

namespace {

// Runs the four item checks, ValidateStavba, ValidatePozemek, ValidateJednotka and
// ValidateVlastnik, one item at a time. A test builds the item, queues the server's replies in the
// order of the look-ups and calls the check, which fills the item or sets the error text. Where an
// answer leaves several candidates the check waits inside the call for the user, so Answer has to
// be armed beforehand. The window is shared through SetKatastrEval from SetUp to TearDown. Request
// counts are taken before a call because the server keeps counting through the whole test.
class ItemVerification : public KatastrFixture {
protected:
    void SetUp() override {
        KatastrFixture::SetUp();
        SetKatastrEval(&eval);
    }
    // The pointer is withdrawn before eval is destroyed with the fixture. The cursor check covers
    // all tests of the suite: each override set during a look-up must have been restored, on
    // failures and cancelled choices too.
    void TearDown() override {
        eval.Finish();
        SetKatastrEval(nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is balanced";
        KatastrFixture::TearDown();
    }
    // Once the window waits: check() sees it, then row (from 0) and OK are clicked, or for -1 the
    // second button.
    void Answer(int row, std::function<void()> check = {}) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, timer, row, check] {
            if (!eval.Waiting()) return;
            // Stopped before any click, so that the answer is given once. The timer is deleted
            // through deleteLater because this code is running in its own signal.
            timer->stop();
            timer->deleteLater();
            if (check) check();
            if (row < 0) {
                QTest::mouseClick(eval.BitBtn2, Qt::LeftButton);
                return;
            }
            QTreeWidgetItem* item = eval.VXListView1->topLevelItem(row);
            ASSERT_NE(item, nullptr);
            // Item views take mouse events on their viewport, and visualItemRect is in viewport
            // coordinates, so the click is sent there and not to the list widget.
            QTest::mouseClick(eval.VXListView1->viewport(), Qt::LeftButton, {},
                              eval.VXListView1->visualItemRect(item).center());
            QTest::mouseClick(eval.BitBtn1, Qt::LeftButton);
        });
        timer->start(5);
    }
    // Meaningful while the window waits, so tests read it inside the check function of Answer.
    int Rows() const { return eval.VXListView1->topLevelItemCount(); }
    TFKatastrEval eval;
};

// These are the conditions tested on the item alone. The items are temporaries that live until the
// validation call has returned, so the rows need no storage of their own.
TEST_F(ItemVerification, PreconditionsFailBeforeAnyLookUp) {
    struct Case {
        const char* what;
        std::function<bool(TVXString&)> run;
        const char* error;
    };
    // What is required depends on the type: types 0 and 1 of a building need a number, named
    // differently in the two texts. Type 2 has no row here because it may go out without a number,
    // as the next test shows.
    const Case cases[] = {
        {"building of type 0 without a house number",
         [](TVXString& e) { return ValidateStavba(Building("", 0, 490067).get(), e, true); },
         "Stavbu nelze ověřit, protože není zadáno číslo popisné."},
        {"building of type 1 without a registration number",
         [](TVXString& e) { return ValidateStavba(Building("", 1, 490067).get(), e, true); },
         "Stavbu nelze ověřit, protože není zadáno číslo evidenční."},
        {"building without its part of municipality",
         [](TVXString& e) { return ValidateStavba(Building("12", 1, kNone).get(), e, true); },
         "Stavbu nelze ověřit, protože není zadána část obce."},
        {"parcel without a number",
         [](TVXString& e) { return ValidatePozemek(Parcel("", "3").get(), Sheet(600016).get(), e, true); },
         "Parcelu nelze ověřit, protože není zadáno parcelní číslo."},
        {"unit without its building",
         [](TVXString& e) { return ValidateJednotka(Unit("", "1024", "12").get(), e, true); },
         "Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází."},
        {"unit without a house number",
         [](TVXString& e) { return ValidateJednotka(Unit("55", "", "12").get(), e, true); },
         "Jednotku nelze ověřit, protože není zadána číslo popisné."},
        {"unit without a number",
         [](TVXString& e) { return ValidateJednotka(Unit("55", "1024", "").get(), e, true); },
         "Jednotku nelze ověřit, protože není zadána číslo jednotky."},
        {"natural person without a birth number",
         [](TVXString& e) { return ValidateVlastnik(Owner(0, "", "").get(), e, true); },
         "Osobu nelze ověřit, protože není zadáno rodné číslo."},
        {"legal person without a company number",
         [](TVXString& e) { return ValidateVlastnik(Owner(1, "", "").get(), e, true); },
         "Osobu nelze ověřit, protože není zadáno IČO."},
        {"spouses without the second birth number",
         [](TVXString& e) { return ValidateVlastnik(Owner(2, "515101/1234", "").get(), e, true); },
         "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = server->RequestCount();
        // Filled beforehand to show that the text is replaced. A failed call to the server behaves
        // differently and appends to the earlier text, as the look-up failures further down show.
        TVXString error = "dřívější"_vx;
        EXPECT_FALSE(c.run(error));
        EXPECT_EQ(VXToUtf8(error), c.error) << "the text is replaced";
        EXPECT_EQ(server->RequestCount(), before) << "nothing is asked";
        EXPECT_FALSE(eval.isVisible()) << "no progress is opened";
    }
}

// The item's own codes are translated on the way out: building type 0 is sent as 1 and type 2 as
// 3, and a part of municipality of kNone is sent as -1 instead of being left out.
TEST_F(ItemVerification, BuildingIsAskedForByItsCodesAndWrittenBack) {
    struct Case {
        const char* what;
        const char* cp;
        uint32_t type, castObce;
        const char* zpusob;
        const char* params;
        const char* zpusobText;
        uint32_t zpusobCode;
    };
    // The two rows also cover the way back. Code 6 is known and gives its text and number; 999 is
    // not, and leaves an empty text with kNone, yet the building still counts as verified.
    const Case cases[] = {
        {"with a house number", "1024", 0, 490067, "6",
         "<m:castObceKod>490067</m:castObceKod><m:typStavbyKod>1</m:typStavbyKod><m:cisloDomovni>1024</"
         "m:cisloDomovni>",
         "Bytový dům", 6},
        {"without a number and without its part of municipality", "", 2, kNone, "999",
         "<m:castObceKod>-1</m:castObceKod><m:typStavbyKod>3</m:typStavbyKod><m:cisloDomovni></"
         "m:cisloDomovni>",
         "", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Building(c.cp, c.type, c.castObce);
        // Two records are answered on purpose. For a building the first is taken without asking,
        // unlike parcels, where several records open a choice.
        server->Queue(200, StavbaAnswer({StavbaRecord("5530101", "1024", "77001", "2405770101", c.zpusob),
                                         StavbaRecord("5530102", "1025", "77002", "2405770102", "7")}));
        TVXString error;
        ASSERT_TRUE(ValidateStavba(b.get(), error, true)) << VXToUtf8(error);
        EXPECT_NE(LastBody().find(c.params), std::string::npos) << LastBody();
        EXPECT_EQ(U(b->GetString("Id")), "5530101") << "the first record";
        EXPECT_EQ(U(b->GetString("IdLV")), "77001");
        EXPECT_EQ(U(b->GetString("IdParcela")), "2405770101");
        EXPECT_EQ(U(b->GetString("ZpusobVyuziti")), c.zpusobText);
        EXPECT_EQ(b->GetDword("ZpusobVyuzitiCode"), c.zpusobCode);
        EXPECT_TRUE(b->GetBool("IsValidated"));
        EXPECT_FALSE(eval.isVisible()) << "the progress is closed";
    }
}

// A building made of parts is looked up once for each part, and the answers must carry the same
// building identifier. Both look-ups are made even when the first finds nothing, so two replies
// are queued in all rows.
TEST_F(ItemVerification, BuildingOfPartsMustBeFoundWholeInOneBuilding) {
    const std::string none = StavbaAnswer({});
    struct Case {
        const char* what;
        std::string first, second;
        bool ok;
        const char* cp;
        const char* error;
    };
    // The house number tells how far the writing went. It becomes 1024 when the parts agree, and
    // also when just the second part is found, although that row fails; with two different
    // buildings, 55 and 56, or none, it stays 12.
    const Case cases[] = {
        {"both parts in one building", StavbaAnswer({StavbaRecord("55", "1024", "7", "9", "6")}),
         StavbaAnswer({StavbaRecord("55", "1024", "7", "9", "6")}), true, "1024", ""},
        {"the parts in two buildings", StavbaAnswer({StavbaRecord("55", "1024", "7", "9", "6")}),
         StavbaAnswer({StavbaRecord("56", "1026", "7", "9", "6")}), false, "12",
         "Stavbu se nepodařilo ověřit protože zadané části budovy se nacházejí ve více budovách."},
        {"the first part unknown", none, StavbaAnswer({StavbaRecord("55", "1024", "7", "9", "6")}), false,
         "1024", "Stavbu číslo 12a se nepodařilo v katastru nemovitostí ověřit. "},
        {"no part known", none, none, false, "12",
         "Stavbu číslo 12a se nepodařilo v katastru nemovitostí ověřit. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Building("12", 0, 490067, {"12a", "12b"});
        server->Queue(200, c.first);
        server->Queue(200, c.second);
        const int before = server->RequestCount();
        TVXString error;
        EXPECT_EQ(ValidateStavba(b.get(), error, false), c.ok);
        EXPECT_EQ(VXToUtf8(error), c.error);
        EXPECT_EQ(server->RequestCount(), before + 2) << "one look-up per part";
        EXPECT_NE(Body(before + 1).find("<m:cisloDomovni>12a</m:cisloDomovni>"), std::string::npos);
        EXPECT_NE(Body(before + 2).find("<m:cisloDomovni>12b</m:cisloDomovni>"), std::string::npos);
        EXPECT_EQ(U(b->GetString("CP")), c.cp);
        EXPECT_EQ(b->GetBool("IsValidated"), c.ok);
    }
}

// The parcel holds just its number and subdivision; the area code 600016 in the request comes from
// the sheet passed along with it.
TEST_F(ItemVerification, ParcelIsAskedForInTheSheetsAreaAndWrittenBack) {
    auto sheet = Sheet(600016);
    auto p = Parcel("1024", "3");
    server->Queue(
        200, ParcelaAnswer({ParcelaRecord("2405", 812, "S7", "PZE", "4", "13", "99", "1", "2", "77001")}));
    TVXString error;
    ASSERT_TRUE(ValidatePozemek(p.get(), sheet.get(), error, true)) << VXToUtf8(error);
    EXPECT_NE(LastBody().find("<m:katastrUzemiKod>600016</m:katastrUzemiKod><m:kmenoveCislo>1024</"
                              "m:kmenoveCislo><m:poddeleni>3</m:poddeleni>"),
              std::string::npos);
    EXPECT_EQ(U(p->GetString("Id")), "2405");
    EXPECT_EQ(p->GetDword("Vymera"), 812u);
    // The answer's codes are not stored as they come. They are turned into the program's own
    // numbers with a text beside them: the land type answered as 13, for example, is kept as code
    // 8 with the text for a built-up area.
    const std::pair<const char*, const char*> texts[] = {{"TypParcely", "Parcela ZE"},
                                                         {"PuvodParcely", "Pozemkový katastr"},
                                                         {"DruhPozemku", "zastavěná plocha a nádvoří"},
                                                         {"ZpusobVyuziti", ""},
                                                         {"UrceniVymery", "Jiným číselným způsobem"},
                                                         {"Cislovani", "Pozemková parcela"}};
    for (const auto& [item, text] : texts)
        EXPECT_EQ(U(p->GetString(item)), text) << item;
    EXPECT_EQ(p->GetDword("TypParcelyCode"), 1u);
    EXPECT_EQ(p->GetDword("PuvodParcelyCode"), 1u);
    EXPECT_EQ(p->GetDword("DruhPozemkuCode"), 8u);
    EXPECT_EQ(p->GetDword("ZpusobVyuzitiCode"), kNone) << "an unknown code";
    EXPECT_EQ(p->GetDword("UrceniVymeryCode"), 1u);
    EXPECT_EQ(p->GetDword("CislovaniCode"), 1u);
    EXPECT_EQ(U(p->GetString("IdLV")), "77001");
    EXPECT_EQ(U(p->GetString("IdStavba")), "S7");
    EXPECT_TRUE(p->GetBool("IsValidated"));
}

// Each row starts with an area of 300 and a link to the building with Index 5, then changes one
// thing in the item or in the answer.
TEST_F(ItemVerification, ParcelKeepsTheValuersAreaAndLosesALinkToAnotherBuilding) {
    struct Case {
        const char* what;
        uint8_t kindOfPart;
        int32_t area;
        const char* stored;
        const char* answered;
        uint32_t vymera, stavbaIdx;
    };
    // The area is overwritten just when the parcel is not a part and the answer is not 0. The link
    // survives just when the stored identifier equals the answered one; an empty stored identifier
    // counts as different, so the link goes there too.
    const Case cases[] = {
        {"an ordinary parcel takes the cadastre's area", 0, 812, "S7", "S7", 812, 5},
        {"a part of a parcel keeps its area", 1, 812, "S7", "S7", 300, 5},
        {"an area the cadastre does not give stays", 0, 0, "S7", "S7", 300, 5},
        {"another building drops the link", 0, 812, "S7", "S8", 812, kNone},
        {"a building found where none was stored drops the link", 0, 812, "", "S8", 812, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = Parcel("1024", "");
        p->SetByte("KindOfPart", c.kindOfPart);
        p->SetDword("Vymera", 300);
        p->SetString("IdStavba", c.stored);
        p->SetDword("StavbaIdx", 5);
        server->Queue(200, ParcelaAnswer({ParcelaRecord("2405", c.area, c.answered)}));
        TVXString error;
        ASSERT_TRUE(ValidatePozemek(p.get(), Sheet(600016).get(), error, false));
        EXPECT_EQ(p->GetDword("Vymera"), c.vymera);
        EXPECT_EQ(p->GetDword("StavbaIdx"), c.stavbaIdx);
        EXPECT_EQ(U(p->GetString("IdStavba")), c.answered);
    }
}

// Three records for one number cannot be decided by the program. The test answers the same
// question three ways: by choosing a row, by the second button and by closing the window.
TEST_F(ItemVerification, SeveralParcelsAreOfferedForChoice) {
    const std::string three = ParcelaAnswer(
        {ParcelaRecord("P1", 100, ""), ParcelaRecord("P2", 200, ""), ParcelaRecord("P3", 300, "")});
    auto p = Parcel("1024", "");
    server->Queue(200, three);
    int rows = 0;
    QString progress;
    // Rows and label are read while the window waits, because the validation closes it before
    // returning. Row 2 is the third record, so P3 and its area of 300 are expected.
    Answer(2, [&] {
        rows = Rows();
        progress = eval.VXLabel2->text();
    });
    TVXString error;
    ASSERT_TRUE(ValidatePozemek(p.get(), Sheet(600016).get(), error, true));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(progress, QString::fromUtf8("Položka 1/1"));
    EXPECT_EQ(U(p->GetString("Id")), "P3");
    EXPECT_EQ(p->GetDword("Vymera"), 300u);
    EXPECT_FALSE(eval.isVisible());

    // After a cancelled choice the item has to be as it was: not verified and without an
    // identifier. That is why the same parcel can be used again for the closing of the window.
    auto q = Parcel("1024", "");
    server->Queue(200, three);
    Answer(-1);
    EXPECT_FALSE(ValidatePozemek(q.get(), Sheet(600016).get(), error, true));
    EXPECT_EQ(VXToUtf8(error), "Nebyla vybrána žádná parcela - výběr zrušen uživatelem.");
    EXPECT_FALSE(q->GetBool("IsValidated"));
    EXPECT_TRUE(U(q->GetString("Id")).empty());
    EXPECT_FALSE(eval.isVisible());

    // Closing the window while it waits chooses nothing either.
    server->Queue(200, three);
    // Answer can just click buttons, so this case has its own timer. It follows the same pattern:
    // wait for the window, stop, and act from inside the running validation.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
        if (!eval.Waiting()) return;
        timer->stop();
        timer->deleteLater();
        eval.close();
    });
    timer->start(5);
    EXPECT_FALSE(ValidatePozemek(q.get(), Sheet(600016).get(), error, true));
    EXPECT_EQ(VXToUtf8(error), "Nebyla vybrána žádná parcela - výběr zrušen uživatelem.");
}

// Here the conditions on the item are met and the look-up itself fails, either by an empty answer
// or by an error from the server.
TEST_F(ItemVerification, LookUpFailuresGiveTheLookUpsText) {
    const std::string transport = "Volání funkce dálkového přístupu do katastru skončilo s chybou: ";
    struct Case {
        const char* what;
        int status;
        std::string reply;
        std::function<bool(TVXString&)> run;
        std::string error; // the whole text, or its beginning for a transport failure
        bool prefix;
    };
    // The texts name the item as it was entered. A parcel without a subdivision keeps the slash,
    // giving "1024/", a unit is named by house number and unit number, and a building without a
    // number gets a text of its own that points to entry by hand.
    const Case cases[] = {
        {"a parcel not found", 200, ParcelaAnswer({}),
         [](TVXString& e) {
             return ValidatePozemek(Parcel("1024", "").get(), Sheet(600016).get(), e, false);
         },
         "Parcelu číslo 1024/ se nepodařilo v katastru nemovitostí ověřit. ", false},
        {"a unit not found", 200, JednotkaAnswer({}),
         [](TVXString& e) { return ValidateJednotka(Unit("55", "1024", "12").get(), e, false); },
         "Jednotku 1024/12 se nepodařilo v katastru nemovitostí ověřit. ", false},
        {"a building without a number not found", 200, StavbaAnswer({}),
         [](TVXString& e) { return ValidateStavba(Building("", 2, kNone).get(), e, false); },
         "Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí.Tuto stavbu musíte "
         "zadat v manuálním režimu.",
         false},
        {"a person not found", 200, OSAnswer({}),
         [](TVXString& e) { return ValidateVlastnik(Owner(0, "515101/1234", "").get(), e, false); },
         "Oprávněnou osobu s rodným číslem 515101/1234 se nepodařilo v katastru nemovitostí ověřit. ", false},
        {"a refused request", 500, SoapFault("Neplatný uživatel"),
         [](TVXString& e) { return ValidateJednotka(Unit("55", "1024", "12").get(), e, false); },
         "dřívější" + transport, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->Queue(c.status, c.reply);
        // The transport row starts with a text already in the variable, since there the message is
        // appended and the earlier words must stay in front. The other rows start empty and
        // compare the whole text.
        TVXString error = c.prefix ? "dřívější"_vx : TVXString();
        EXPECT_FALSE(c.run(error));
        // rfind with position 0 finds the text at the very beginning or not at all, so it works as
        // a prefix test. What follows the prefix depends on the server's error and is left open.
        if (c.prefix)
            EXPECT_EQ(VXToUtf8(error).rfind(c.error, 0), 0u) << VXToUtf8(error);
        else
            EXPECT_EQ(VXToUtf8(error), c.error);
    }
}

// A unit is identified by its building's cadastre identifier and a single number made of the house
// number and the unit number padded to four digits: 1024 and 12 give 10240012.
TEST_F(ItemVerification, UnitIsAskedForInItsBuilding) {
    auto u = Unit("5530101", "1024", "12");
    u->SetDword("StavbaIdx", 4);
    server->Queue(200, JednotkaAnswer({JednotkaRecord("J1", "3", "1", "5530101", "77001")}));
    TVXString error;
    ASSERT_TRUE(ValidateJednotka(u.get(), error, true)) << VXToUtf8(error);
    EXPECT_NE(LastBody().find("<m:stavbaId>5530101</m:stavbaId><m:cisloJednotky>10240012</m:cisloJednotky>"),
              std::string::npos);
    EXPECT_EQ(U(u->GetString("Id")), "J1");
    EXPECT_EQ(U(u->GetString("IdLV")), "77001");
    EXPECT_EQ(u->GetDword("StavbaIdx"), 4u) << "the same building keeps its link";
    EXPECT_EQ(U(u->GetString("TypJednotky")), "Jednotka vymezená podle zákona č.72/1994 Sb.");
    EXPECT_EQ(u->GetDword("TypJednotkyCode"), 3u);
    EXPECT_EQ(U(u->GetString("ZpusobVyuziti")), "Byt");
    EXPECT_EQ(u->GetDword("ZpusobVyuzitiCode"), 1u);
    EXPECT_TRUE(u->GetBool("IsValidated"));

    // The item still holds building 5530101 from the first call and the answer now says 5530199.
    // The new identifier is written, and the link by Index is cleared because it pointed to the
    // earlier building.
    server->Queue(200, JednotkaAnswer({JednotkaRecord("J1", "3", "1", "5530199", "77001")}));
    ASSERT_TRUE(ValidateJednotka(u.get(), error, false));
    EXPECT_EQ(u->GetDword("StavbaIdx"), kNone) << "another building";
    EXPECT_EQ(U(u->GetString("IdStavba")), "5530199");
}

// An answer may mix people, companies and joint ownerships. Records of the wrong kind are set
// aside first, and a choice is opened just when more than one of the right kind is left.
TEST_F(ItemVerification, PersonsAreTakenOrChosenByKind) {
    // A natural person: the only "OFO" record of the answer.
    auto owner = Owner(0, "515101/1234", "");
    // Two records but one natural person, so no choice is opened and none is armed. The birth
    // number is stored with a slash and sent without it.
    server->Queue(200, OSAnswer({Person("OS9", "SJM", "", "", "SJM"), Person("OS1", "OFO", "Jan", "Novák")}));
    TVXString error;
    ASSERT_TRUE(ValidateVlastnik(owner.get(), error, true)) << VXToUtf8(error);
    EXPECT_NE(LastBody().find("<m:rc>5151011234</m:rc>"), std::string::npos);
    EXPECT_EQ(U(owner->GetString("Id")), "OS1");
    EXPECT_EQ(U(owner->GetString("Nazev")), "Ing. Jan Novák, CSc.");
    EXPECT_EQ(U(owner->GetString("Adresa")), "Dlouhá 12/3, 28002 Kolín");
    const std::pair<const char*, const char*> items[] = {{"Vlastnik.Titul pred", "Ing."},
                                                         {"Vlastnik.Titul za", "CSc."},
                                                         {"Vlastnik.Jmeno", "Jan"},
                                                         {"Vlastnik.Prijmeni", "Novák"},
                                                         {"Vlastnik.Ulice", "Dlouhá"},
                                                         {"Vlastnik.CP", "12"},
                                                         {"Vlastnik.CO", "3"},
                                                         {"Vlastnik.Mesto", "Kolín"},
                                                         {"Vlastnik.PSC", "28002"}};
    for (const auto& [item, text] : items)
        EXPECT_EQ(U(owner->GetString(item)), text) << item;
    EXPECT_TRUE(owner->GetBool("IsValidated"));

    // A legal person among two companies and a natural person: a choice of the two companies.
    auto company = Owner(1, "12345678", "");
    // The natural person stands between the two companies, so positions in the list and in the
    // answer differ. Row 1 of the list is the third record, OS4; using the row directly as a
    // position in the answer would pick OS3.
    server->Queue(200, OSAnswer({Person("OS2", "OPO", "", "", "Stavby Tábor s.r.o."),
                                 Person("OS3", "OFO", "Jan", "Novák"),
                                 Person("OS4", "OPO", "", "", "Stavby Písek a.s.")}));
    int rows = 0;
    Answer(1, [&] { rows = Rows(); });
    ASSERT_TRUE(ValidateVlastnik(company.get(), error, true)) << VXToUtf8(error);
    EXPECT_NE(LastBody().find("<m:ico>12345678</m:ico>"), std::string::npos);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(U(company->GetString("Id")), "OS4") << "the position in the answer";
    EXPECT_EQ(U(company->GetString("Nazev")), "Stavby Písek a.s.");
    EXPECT_EQ(U(company->GetString("Vlastnik.Spolecnost")), "Stavby Písek a.s.");

    // Several natural persons, the choice left.
    auto again = Owner(0, "515101/1234", "");
    server->Queue(200,
                  OSAnswer({Person("OS1", "OFO", "Jan", "Novák"), Person("OS5", "OFO", "Jan", "Novák")}));
    QString shownNumber;
    // The first column shows the number that was entered, read while the list is still on screen.
    Answer(-1, [&] { shownNumber = eval.VXListView1->topLevelItem(0)->text(0); });
    EXPECT_FALSE(ValidateVlastnik(again.get(), error, true));
    EXPECT_EQ(shownNumber, QString("515101/1234"));
    EXPECT_EQ(VXToUtf8(error), "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem.");

    // No record of the asked kind.
    struct Case {
        uint32_t type;
        const char* number;
        const char* kind;
        const char* error;
    };
    // A person was found, but of the other kind. That gets a text different from the one for an
    // empty answer, so the valuer can see that the number exists under another type of owner.
    const Case cases[] = {
        {0, "515101/1234", "OPO",
         "Osoba s rodným číslem 515101/1234 není v KN evidována jako fyzická osoba."},
        {1, "12345678", "OFO", "Subjekt s IČO 12345678 není v KN evidován jako právnická osoba."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The name fields are filled for both kinds, so the kind alone decides the refusal.
        server->Queue(200, OSAnswer({Person("OS6", c.kind, "Jan", "Novák", "Firma")}));
        TVXString text;
        EXPECT_FALSE(ValidateVlastnik(Owner(c.type, c.number, "").get(), text, false));
        EXPECT_EQ(VXToUtf8(text), c.error);
    }
}

// A couple takes two look-ups, one for each birth number. Each answer has to hold the natural
// person and a joint ownership, and the two joint ownerships must be the same record.
TEST_F(ItemVerification, SpousesAreFoundOneByOneWithTheirJointOwnership) {
    const std::string sjm = "SJM Novák Jan a Nováková Marie";
    auto owner = Owner(2, "515101/1234", "525101/4321");
    server->Queue(200, OSAnswer({Person("OS1", "OFO", "Jan", "Novák"), Person("SJ1", "SJM", "", "", sjm)}));
    // The records stand in the other order here and the joint ownership has the kind BSM instead
    // of SJM. Both kinds are accepted, and the match is made by the identifier SJ1.
    server->Queue(200,
                  OSAnswer({Person("SJ1", "BSM", "", "", sjm), Person("OS2", "OFO", "Marie", "Nováková")}));
    const int before = server->RequestCount();
    TVXString error;
    ASSERT_TRUE(ValidateVlastnik(owner.get(), error, true)) << VXToUtf8(error);
    ASSERT_EQ(server->RequestCount(), before + 2);
    EXPECT_NE(Body(before + 1).find("<m:rc>5151011234</m:rc>"), std::string::npos);
    EXPECT_NE(Body(before + 2).find("<m:rc>5251014321</m:rc>"), std::string::npos);
    EXPECT_EQ(U(owner->GetString("Id Vlastnik 1")), "OS1");
    EXPECT_EQ(U(owner->GetString("Id Vlastnik 2")), "OS2");
    EXPECT_EQ(U(owner->GetString("Vlastnik 2.Jmeno")), "Marie");
    EXPECT_EQ(U(owner->GetString("Adresa 2")), "Dlouhá 12/3, 28002 Kolín");
    EXPECT_EQ(U(owner->GetString("IdSJM")), "SJ1");
    EXPECT_EQ(U(owner->GetString("NazevSJM")), sjm);
    // For a couple the owner's name is the name of the joint ownership and not that of either
    // spouse; the spouses' own details stay in their separate items.
    EXPECT_EQ(U(owner->GetString("Nazev")), sjm);
    EXPECT_TRUE(owner->GetBool("IsValidated"));

    // Different joint ownerships: both spouses stay written.
    auto apart = Owner(2, "515101/1234", "525101/4321");
    server->Queue(200, OSAnswer({Person("OS1", "OFO", "Jan", "Novák"), Person("SJ1", "SJM", "", "", sjm)}));
    // The name of the joint ownership is the same in both answers and just the identifiers SJ1 and
    // SJ2 differ, which shows that equal names are not enough.
    server->Queue(200,
                  OSAnswer({Person("OS2", "OFO", "Marie", "Nováková"), Person("SJ2", "SJM", "", "", sjm)}));
    EXPECT_FALSE(ValidateVlastnik(apart.get(), error, false));
    EXPECT_EQ(VXToUtf8(error), "Manželé s rodnými čísly 515101/1234 a 525101/4321 nejsou v KN evidováni ve "
                               "společném jmění manželů.");
    // The failure comes after both people were found, so their details remain in the item while
    // IsValidated stays false and IdSJM stays empty.
    EXPECT_EQ(U(apart->GetString("Vlastnik.Prijmeni")), "Novák");
    EXPECT_EQ(U(apart->GetString("Vlastnik 2.Prijmeni")), "Nováková");
    EXPECT_FALSE(apart->GetBool("IsValidated"));
    EXPECT_TRUE(U(apart->GetString("IdSJM")).empty());

    // Two joint ownerships of the first spouse: a choice of them.
    auto chosen = Owner(2, "515101/1234", "525101/4321");
    server->Queue(200,
                  OSAnswer({Person("OS1", "OFO", "Jan", "Novák"), Person("SJ0", "SJM", "", "", "SJM staré"),
                            Person("SJ1", "SJM", "", "", sjm)}));
    server->Queue(200,
                  OSAnswer({Person("OS2", "OFO", "Marie", "Nováková"), Person("SJ1", "SJM", "", "", sjm)}));
    QString headline;
    // Row 1 is SJ1, the one the second spouse also has. The headline tells the user that it is the
    // joint ownership that is ambiguous, so it is read while the window waits.
    Answer(1, [&] { headline = eval.VXLabel3->text(); });
    ASSERT_TRUE(ValidateVlastnik(chosen.get(), error, true)) << VXToUtf8(error);
    EXPECT_EQ(headline,
              QString::fromUtf8(
                  "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí."));
    EXPECT_EQ(U(chosen->GetString("IdSJM")), "SJ1");

    struct Case {
        std::string answer;
        const char* error;
    };
    // The first spouse's answer lacks one of its two parts: in the first row the joint ownership,
    // in the second the person. Either ends the check before the second look-up, so one reply is
    // queued for each row and none is left over for the next.
    const Case cases[] = {
        {OSAnswer({Person("OS1", "OFO", "Jan", "Novák")}),
         "Pro osobu s rodným číslem 515101/1234 není v KN evidováno žádné SJM."},
        {OSAnswer({Person("SJ1", "SJM", "", "", sjm)}),
         "Osoba s rodným číslem 515101/1234 není v KN evidován jako fyzická osoba."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        server->Queue(200, c.answer);
        const int count = server->RequestCount();
        TVXString text;
        EXPECT_FALSE(ValidateVlastnik(Owner(2, "515101/1234", "525101/4321").get(), text, false));
        EXPECT_EQ(VXToUtf8(text), c.error);
        EXPECT_EQ(server->RequestCount(), count + 1) << "the second spouse is not asked for";
    }
}

} // namespace
