// The cadastre client against a real HTTPS server on loopback: the bytes of each look-up, the
// records of the answers, the failures of refused requests and of unverifiable servers.

#include "FKatastr.h"
#include "KatastrServer.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXConfig.h"
#include "VXDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace testutils;

namespace {

// TRX_TEST_SOURCE_DIR has to come from the build as a text; the prepared answers are read below
// it.
const std::string kData = std::string(TRX_TEST_SOURCE_DIR) + "/tests/data/";
// The name holds the characters XML reserves, and the password adds quotes, blanks and a letter
// outside ASCII, so a request is right only if the client both escapes and converts them.
const char* const kUser = "znalec&<spol>";
const char* const kPassword = "tajné \"heslo\" 42";
const char* const kServiceDown =
    "Služba katastru nemovitostí může být dočasně nedostupná nebo může být problém s Vaším internetovým "
    "připojením.";

// The account and the address are read from these options, so a change made here reaches the next
// look-up of an existing client.
TVXDataObject* Komunikace() {
    return GetOptions(OPT_KOMUNIKACE);
}

// The body as the client must write it, with U and P as written in XML.
std::string Envelope(const std::string& method, const std::string& params, const std::string& user,
                     const std::string& password) {
    // The texts are put in as they are, so the caller passes the user, the password and the
    // parameters already escaped. The result is compared byte for byte: a changed order of
    // attributes or an added blank in the client fails the test even if the XML means the same.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:vyh=\"http://127.0.0.1/vyhledat/\"><SOAP-ENV:Header>"
           "<wsse:Security SOAP-ENV:mustUnderstand=\"0\" "
           "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
           "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
           "<wsse:UsernameToken wsu:Id=\"UsernameToken-2\"><wsse:Username>" +
           user +
           "</wsse:Username><wsse:Password "
           "Type=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#"
           "PasswordText\">" +
           password +
           "</wsse:Password></wsse:UsernameToken></wsse:Security></SOAP-ENV:Header><SOAP-ENV:Body><m:" +
           method + " xmlns:m=\"http://127.0.0.1/vyhledat/types/v2.1\">" + params + "</m:" + method +
           "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A small answer of the service: the response element holding inner.
std::string Answer(const std::string& response, const std::string& inner) {
    // The prefixes e and v differ from those in the request, so a reader that looked for the
    // request's prefixes would find nothing. The inner text is not escaped, which lets the cases
    // pass whole elements.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e:Envelope "
           "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><v:" +
           response + " xmlns:v=\"urn:v\">" + inner + "</v:" + response + "></e:Body></e:Envelope>";
}

// The text goes in unescaped, so a case that wants an ampersand in the message writes it as an
// entity.
std::string Fault(const std::string& text) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
           "<e:Fault><faultcode>e:Client</faultcode><faultstring>" +
           text + "</faultstring></e:Fault></e:Body></e:Envelope>";
}

// One authority and one HTTPS server serve the whole suite, while each test has its own client.
// The server keeps counting requests across tests, so a test reads the count before a look-up
// instead of assuming that it starts at zero.
class Katastr : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        // The address in the certificate has to be the one the client connects to; a certificate
        // for another host is refused, as a test below shows.
        certificates = new Certificates(MakeCertificates("ca", "IP:127.0.0.1"));
        server = new TestKatastrServer(MakeTempDir("server"), certificates->cert, certificates->key);
        // These are the standing replies, chosen by the element in the request's body. A test that
        // needs another answer queues it for a single request.
        server->SetReply("NajdiParceluRequest", ReadBytes(kData + "parcely.xml"));
        server->SetReply("NajdiStavbuRequest", ReadBytes(kData + "stavby.xml"));
        server->SetReply("NajdiJednotkuRequest", ReadBytes(kData + "jednotky.xml"));
        server->SetReply("NajdiOSRequest", ReadBytes(kData + "os.xml"));
    }
    static void TearDownTestSuite() {
        delete server;
        delete certificates;
        FreeOptions();
    }
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        // Tests empty the account or change the address, so the settings are written anew before
        // each one.
        Settings(server->Address(), certificates->ca);
    }
    // An empty ca leaves the client with the system's authorities only, which do not know the one
    // made for this suite.
    static void Settings(const std::string& address, const std::string& ca) {
        Komunikace()->SetString("KN sluzba", TVXString(address.c_str()));
        Komunikace()->SetString("KN uzivatel", Utf8ToVX(kUser));
        Komunikace()->SetString("KN heslo", Utf8ToVX(kPassword));
        Komunikace()->SetString("KN CA", TVXString(ca.c_str()));
    }
    // The body of request n and whether its head holds the three headers.
    static std::string Body(int n, bool* headersOk = nullptr) {
        // Requests are numbered from 1, so the next one is the current count plus one.
        const std::string request = server->Request(n);
        const size_t split = request.find("\r\n\r\n");
        // The two extra characters keep the line end of the last header, so that each search below
        // can ask for a line end on both sides and match whole lines only. If the blank line is
        // missing, the sum wraps to 1, the head is a single character and the check of the headers
        // fails.
        const std::string head = request.substr(0, split + 2);
        if (headersOk)
            *headersOk = head.rfind("POST /ws21/wsdp/vyhledat HTTP/1.1\r\n", 0) == 0 &&
                         head.find("\r\nContent-Type: text/xml; charset=utf-8\r\n") != std::string::npos &&
                         head.find("\r\nSOAPAction: \"#\"\r\n") != std::string::npos &&
                         head.find("\r\nAccept: text/xml\r\n") != std::string::npos;
        // A request without the blank line gives an empty body, which then fails the comparison
        // instead of throwing.
        return split == std::string::npos ? std::string() : request.substr(split + 4);
    }
    static Certificates* certificates;
    static TestKatastrServer* server;
    TFKatastr katastr;
};

// The static members are only declared in the class, so they need these definitions;
// SetUpTestSuite fills them before the first test.
Certificates* Katastr::certificates = nullptr;
TestKatastrServer* Katastr::server = nullptr;

// Every case makes one look-up and compares the complete body. Together the cases fix which
// arguments are trimmed, which empty ones are left out and how numbers are put together.
TEST_F(Katastr, EachLookUpSendsExactlyItsRequest) {
    struct Case {
        const char* what;
        // The look-ups fill lists of different types, so each case keeps its own list inside the
        // call and gives back only the outcome and the error text.
        std::function<bool(TFKatastr&, TVXString&)> call;
        const char* method;
        const char* params;
    };
    const Case cases[] = {
        {"parcel with its subdivision",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrParcela> l;
             return k.NajdiParcelu(" 600016 ", " 1024 ", " 3 ", l, e);
         },
         "NajdiParceluRequest",
         "<m:katastrUzemiKod>600016</m:katastrUzemiKod><m:kmenoveCislo>1024</m:kmenoveCislo>"
         "<m:poddeleni>3</m:poddeleni>"},
        {"parcel whose subdivision is blanks",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrParcela> l;
             // A subdivision of blanks is empty once trimmed, and its element is left out. The
             // building look-up further down differs: it sends the element of an empty house
             // number too.
             return k.NajdiParcelu("600016", "1024", "   ", l, e);
         },
         "NajdiParceluRequest",
         "<m:katastrUzemiKod>600016</m:katastrUzemiKod><m:kmenoveCislo>1024</m:kmenoveCislo>"},
        {"texts escaped and in UTF-8",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrParcela> l;
             return k.NajdiParcelu("Kolín"_vx, "1<2&\"3\">", "", l, e);
         },
         "NajdiParceluRequest",
         "<m:katastrUzemiKod>Kolín</m:katastrUzemiKod><m:kmenoveCislo>1&lt;2&amp;&quot;3&quot;&gt;</"
         "m:kmenoveCislo>"},
        {"building, all three always",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrStavba> l;
             return k.NajdiStavbu(" 490067", "1 ", "", l, e);
         },
         "NajdiStavbuRequest",
         "<m:castObceKod>490067</m:castObceKod><m:typStavbyKod>1</m:typStavbyKod><m:cisloDomovni></"
         "m:cisloDomovni>"},
        {"unit: the building's identifier untrimmed, the unit to four digits",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrJednotka> l;
             // The house number and the unit are trimmed and joined, with the unit filled up by
             // zeros to four digits: 1024 and 12 give 10240012. The building's identifier keeps
             // its blanks.
             return k.NajdiJednotku(" 5530101 ", " 1024 ", " 12 ", l, e);
         },
         "NajdiJednotkuRequest",
         "<m:stavbaId> 5530101 </m:stavbaId><m:cisloJednotky>10240012</m:cisloJednotky>"},
        {"unit of four digits",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrJednotka> l;
             return k.NajdiJednotku("5530101", "1024", "1234", l, e);
         },
         "NajdiJednotkuRequest",
         "<m:stavbaId>5530101</m:stavbaId><m:cisloJednotky>10241234</m:cisloJednotky>"},
        {"unit of one digit",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrJednotka> l;
             return k.NajdiJednotku("5530101", "12", "5", l, e);
         },
         "NajdiJednotkuRequest", "<m:stavbaId>5530101</m:stavbaId><m:cisloJednotky>120005</m:cisloJednotky>"},
        {"natural person by the birth number without its first slash",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrOS> l;
             return k.NajdiOS(" 123456/7890 ", 0, l, e);
         },
         "NajdiOSRequest", "<m:rc>1234567890</m:rc>"},
        {"spouse",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrOS> l;
             // Only the first slash is taken out, so the second one stays in the number sent. The
             // kinds 0 and 2 both ask by birth number, and 1 asks by company number.
             return k.NajdiOS("123456/78/90", 2, l, e);
         },
         "NajdiOSRequest", "<m:rc>12345678/90</m:rc>"},
        {"legal person by the company number",
         [](TFKatastr& k, TVXString& e) {
             std::vector<TKatastrOS> l;
             return k.NajdiOS("  12345678 ", 1, l, e);
         },
         "NajdiOSRequest", "<m:ico>12345678</m:ico>"},
    };
    // The escaped forms are written out by hand, so the expected body does not depend on any
    // escaping code.
    const std::string user = "znalec&amp;&lt;spol&gt;", password = "tajné &quot;heslo&quot; 42";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number is taken before the call, as the look-up itself raises the count.
        const int n = server->RequestCount() + 1;
        TVXString error;
        EXPECT_TRUE(c.call(katastr, error));
        EXPECT_TRUE(error.IsEmpty());
        // Exactly one request may have arrived; the test stops here otherwise, because the body of
        // request n would not be the one meant.
        ASSERT_EQ(server->RequestCount(), n);
        bool headers = false;
        EXPECT_EQ(Body(n, &headers), Envelope(c.method, c.params, user, password));
        EXPECT_TRUE(headers) << server->Request(n);
    }

    // Empty account settings still give both token elements.
    Komunikace()->SetString("KN uzivatel", "");
    Komunikace()->SetString("KN heslo", "");
    const int n = server->RequestCount() + 1;
    std::vector<TKatastrOS> list;
    TVXString error;
    EXPECT_TRUE(katastr.NajdiOS("12345678", 1, list, error));
    EXPECT_EQ(Body(n), Envelope("NajdiOSRequest", "<m:ico>12345678</m:ico>", "", ""));
}

TEST_F(Katastr, AnswersBecomeRecordsInAnswerOrder) {
    // The text stands for an earlier error of the caller. It has to survive every successful
    // look-up of this test.
    TVXString error = "dřívější"_vx;
    // The list starts with one blank record, so a look-up that appended instead of replacing would
    // give four records rather than three.
    std::vector<TKatastrParcela> parcely = {TKatastrParcela{}};
    ASSERT_TRUE(katastr.NajdiParcelu("600016", "1024", "", parcely, error));
    EXPECT_EQ(error, "dřívější"_vx);
    ASSERT_EQ(parcely.size(), 3u);
    const TKatastrParcela& p = parcely[0];
    EXPECT_EQ(p.vymera, 1250);
    EXPECT_EQ(p.katuzePuv, 600001);
    // The fields are compared as a table of pointers and plain texts. Texts with Czech letters
    // need a conversion and are therefore checked on their own.
    for (auto [field, text] : {std::pair{&p.idParcely, "2405770101"},
                               {&p.parcelaType, "PKN"},
                               {&p.katuzeKod, "600016"},
                               {&p.kmenoveCislo, "1024"},
                               {&p.poddeleniCisla, "3"},
                               {&p.dil, ""},
                               {&p.zpUrVyKod, "2"},
                               {&p.drupozKod, "13"},
                               {&p.zpuvypaKod, "43"},
                               {&p.typ, "parcela katastru"},
                               {&p.druhCislovaniPar, "2"},
                               {&p.typZE, ""},
                               {&p.lvId, "77001"},
                               {&p.stavbaId, "5530101"},
                               {&p.stavbaSoucastiParcely, ""},
                               {&p.pravoStavbyId, ""}})
        EXPECT_EQ(*field, TVXString(text)) << text;
    // Missing elements: empty texts, 0 and -1; numbers that are not whole of 32 bits likewise.
    EXPECT_EQ(parcely[1].vymera, 0);
    EXPECT_EQ(parcely[1].katuzePuv, -1);
    EXPECT_EQ(parcely[1].typ, "díl zjednodušené evidence"_vx);
    EXPECT_EQ(parcely[1].typZE, "4");
    EXPECT_TRUE(parcely[1].poddeleniCisla.IsEmpty() && parcely[1].stavbaId.IsEmpty());
    EXPECT_EQ(parcely[2].idParcely, "2405770303");
    EXPECT_EQ(parcely[2].vymera, 0) << "12.5";
    // 4294967297 is 2 to the power of 32 plus 1, so cutting it to 32 bits would give 1, a
    // believable but wrong code.
    EXPECT_EQ(parcely[2].katuzePuv, -1) << "4294967297 is not wrapped";
    // The messages belong to the latest answer: there is one here, and after the building look-up
    // below the list is empty again.
    ASSERT_EQ(katastr.Zpravy.size(), 1u);
    EXPECT_EQ(katastr.Zpravy[0].kod, "0");
    EXPECT_EQ(katastr.Zpravy[0].text, "Požadavek byl zpracován."_vx);

    std::vector<TKatastrStavba> stavby;
    ASSERT_TRUE(katastr.NajdiStavbu("490067", "1", "1024", stavby, error));
    ASSERT_EQ(stavby.size(), 1u);
    const TKatastrStavba& s = stavby[0];
    for (auto [field, text] : {std::pair{&s.idStavby, "5530101"},
                               {&s.stavbaTypKod, "1"},
                               {&s.castObceKod, "490067"},
                               {&s.cisloDomovni, "1024"},
                               {&s.zpuVyKod, "6"},
                               {&s.parcelaId, "2405770101"},
                               {&s.lvId, "77001"},
                               {&s.jeSoucasti, "false"},
                               {&s.pravoStavbyId, ""},
                               {&s.docasnaStavba, "false"}})
        EXPECT_EQ(*field, TVXString(text)) << text;
    EXPECT_EQ(s.castObceNazev, "Žižkov"_vx);
    EXPECT_TRUE(katastr.Zpravy.empty());

    std::vector<TKatastrJednotka> jednotky;
    ASSERT_TRUE(katastr.NajdiJednotku("5530101", "1024", "12", jednotky, error));
    ASSERT_EQ(jednotky.size(), 2u);
    const TKatastrJednotka& j = jednotky[0];
    for (auto [field, text] : {std::pair{&j.idJednotky, "880012"},
                               {&j.typJedKod, "4"},
                               {&j.cislo, "12"},
                               {&j.zpuVyKod, "1"},
                               {&j.stavbaId, "5530101"},
                               {&j.lvId, "77010"}})
        EXPECT_EQ(*field, TVXString(text)) << text;
    EXPECT_EQ(jednotky[1].idJednotky, "880013");
    // An element that the answer leaves out gives an empty text, and the record itself is still
    // kept.
    EXPECT_TRUE(jednotky[1].typJedKod.IsEmpty());

    std::vector<TKatastrOS> osoby;
    ASSERT_TRUE(katastr.NajdiOS("123456/7890", 2, osoby, error));
    ASSERT_EQ(osoby.size(), 2u);
    EXPECT_EQ(osoby[0].Osoba.idOS, "31001");
    EXPECT_EQ(GetOSName(osoby[0].Osoba, 2), "Ing. Jan Novák, CSc."_vx);
    EXPECT_EQ(GetOSAddress(osoby[0].Osoba), "Dlouhá 12/3, 28002 Kolín"_vx);
    EXPECT_EQ(osoby[0].Osoba.vlastnikTyp, "SJM");
    EXPECT_EQ(osoby[0].Partner1.idOS, "31002");
    EXPECT_EQ(GetOSName(osoby[0].Partner1, 2), "Jan Novák"_vx);
    // Without a street the name of the municipality takes its place, so the same name stands on
    // both sides of the comma.
    EXPECT_EQ(GetOSAddress(osoby[0].Partner1), "Kolín, 28002 Kolín"_vx);
    EXPECT_EQ(osoby[0].Partner2.idOS, "31003");
    EXPECT_EQ(osoby[0].Partner2.prijmeni, "Nováková"_vx);
    // Without partners, or with an empty partner element, both blocks stay empty.
    EXPECT_EQ(GetOSName(osoby[1].Osoba, 1), "Stavby Tábor s.r.o."_vx);
    EXPECT_EQ(osoby[1].Osoba.ico, "12345678");
    EXPECT_EQ(GetOSAddress(osoby[1].Osoba), "Tábor, 39002 Tábor"_vx);
    for (const TKatastrOsoba* partner : {&osoby[1].Partner1, &osoby[1].Partner2})
        EXPECT_TRUE(partner->idOS.IsEmpty() && partner->prijmeni.IsEmpty() && partner->obecNazev.IsEmpty());
    EXPECT_EQ(error, "dřívější"_vx) << "successes leave the caller's text";
}

// Three outcomes are kept apart: a list that is present but empty gives false without a text, a
// missing list gives false with the look-up's own sentence, and for persons an empty list gives
// the sentence as well.
TEST_F(Katastr, EmptyAndMissingListsGiveTheLookUpsSentence) {
    struct Case {
        const char* what;
        std::string reply;
        std::function<bool(TFKatastr&, TVXString&)> call;
        const char* error; // null: the caller's text stays
    };
    // The helpers return a callable that keeps only the pointer to its argument, which works
    // because the cases pass literals.
    const auto parcel = [](const char* sub) {
        return [sub](TFKatastr& k, TVXString& e) {
            std::vector<TKatastrParcela> l;
            // The blank before the number has to reappear in the error sentence, which quotes the
            // arguments as the caller gave them and not trimmed.
            const bool found = k.NajdiParcelu("600016", " 1024", sub, l, e);
            EXPECT_TRUE(l.empty());
            return found;
        };
    };
    const auto building = [](const char* kind) {
        return [kind](TFKatastr& k, TVXString& e) {
            std::vector<TKatastrStavba> l;
            return k.NajdiStavbu("490067", kind, " 77", l, e);
        };
    };
    // The kind decides the sentence too: 0 speaks of a person with a birth number, 1 of a company.
    const auto person = [](int kind) {
        return [kind](TFKatastr& k, TVXString& e) {
            std::vector<TKatastrOS> l;
            return k.NajdiOS(" 123/4 ", kind, l, e);
        };
    };
    const auto unit = [](TFKatastr& k, TVXString& e) {
        std::vector<TKatastrJednotka> l;
        return k.NajdiJednotku("5530101", " 1024", "12 ", l, e);
    };
    // The result element has to be there for a list to count. The case without it fails although
    // its list holds a record.
    const std::string vysledek = "<v:vysledek><v:zprava kod=\"7\">Nenalezeno</v:zprava></v:vysledek>";
    const Case cases[] = {
        {"an empty parcel list", Answer("NajdiParceluResponse", vysledek + "<v:ParcelaList/>"), parcel(""),
         nullptr},
        {"no parcel list", Answer("NajdiParceluResponse", vysledek), parcel(""),
         "Parcelu číslo  1024/ se nepodařilo v katastru nemovitostí ověřit. "},
        {"no result element", Answer("NajdiParceluResponse", "<v:ParcelaList><v:P/></v:ParcelaList>"),
         parcel(" 3"), "Parcelu číslo  1024/ 3 se nepodařilo v katastru nemovitostí ověřit. "},
        {"another response",
         Answer("NajdiStavbuResponse", vysledek + "<v:ParcelaList><v:P/></v:ParcelaList>"), parcel(""),
         "Parcelu číslo  1024/ se nepodařilo v katastru nemovitostí ověřit. "},
        {"an empty building list", Answer("NajdiStavbuResponse", vysledek + "<v:StavbaList></v:StavbaList>"),
         building("1"), nullptr},
        {"no building list", Answer("NajdiStavbuResponse", vysledek), building("1"),
         "Stavbu číslo  77 se nepodařilo v katastru nemovitostí ověřit. "},
        {"no list for a building without number", Answer("NajdiStavbuResponse", vysledek), building(" 3"),
         "Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí.Tuto stavbu musíte "
         "zadat "
         "v manuálním režimu."},
        {"an empty unit list", Answer("NajdiJednotkuResponse", vysledek + "<v:JednotkaList/>"), unit,
         nullptr},
        {"no unit list", Answer("NajdiJednotkuResponse", vysledek), unit,
         "Jednotku  1024/12  se nepodařilo v katastru nemovitostí ověřit. "},
        {"an empty person list", Answer("NajdiOSResponse", vysledek + "<v:OSList/>"), person(0),
         "Oprávněnou osobu s rodným číslem  123/4  se nepodařilo v katastru nemovitostí ověřit. "},
        {"no company list", Answer("NajdiOSResponse", vysledek), person(1),
         "Společnost s IČO  123/4  se nepodařilo v katastru nemovitostí ověřit. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queued reply is used for this one request in place of the standing one.
        server->Queue(200, c.reply);
        // The old text tells the two failures apart: it stays for an empty list and is replaced,
        // not extended, by a sentence.
        TVXString error = "dřívější"_vx;
        EXPECT_FALSE(c.call(katastr, error));
        EXPECT_EQ(error, Utf8ToVX(c.error ? c.error : "dřívější"));
    }
}

// Each error text is the caller's earlier text, a fixed opening, the reason, and a fixed ending
// about the service being down. The reason is the only part that differs between the cases.
TEST_F(Katastr, RefusedRequestsAppendTheirMessage) {
    struct Case {
        const char* what;
        // Runs after the good settings are restored, so a case can either queue a reply or spoil
        // the settings.
        std::function<void()> arrange;
        std::string message;
        // False where the look-up has to fail before the server receives any HTTP request: a
        // refused address, or a TLS handshake that does not succeed.
        bool sent;
    };
    const Case cases[] = {
        {"a SOAP fault with status 500", [] { server->Queue(500, Fault("Neplatný uživatel")); },
         "Neplatný uživatel", true},
        {"a SOAP fault with status 200", [] { server->Queue(200, Fault("Chyba &amp; konec")); },
         "Chyba & konec", true},
        {"another status", [] { server->Queue(404, "<html/>"); }, "HTTP 404", true},
        {"status 500 without a fault", [] { server->Queue(500, "chyba"); }, "HTTP 500", true},
        {"a DTD",
         [] {
             // The document type defines only a harmless entity; its mere presence is enough for
             // the refusal.
             server->Queue(200,
                           "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"y\">]>"
                           "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>&x;"
                           "</e:Body></e:Envelope>");
         },
         "odpověď serveru obsahuje definici typu dokumentu, kterou SOAP nepřipouští", true},
        {"an answer above 16 MiB",
         [] {
             // The blanks alone make up 16 MiB, so the few elements around them push the answer
             // just over the limit.
             server->Queue(
                 200, Answer("NajdiParceluResponse",
                             "<v:ParcelaList>" + std::string(16u * 1024u * 1024u, ' ') + "</v:ParcelaList>"));
         },
         "odpověď serveru přesahuje 16 MiB", true},
        {"not XML", [] { server->Queue(200, "<e:Envelope"); }, "odpověď serveru není platné XML", true},
        {"an http:// address", [] { Settings("http://127.0.0.1:" + std::to_string(server->Port()), ""); },
         "adresa služby katastru nemovitostí není nastavena nebo nezačíná https://", false},
        {"no address", [] { Settings("", ""); },
         "adresa služby katastru nemovitostí není nastavena nebo nezačíná https://", false},
        {"the system's authorities only", [] { Settings(server->Address(), ""); }, "SSL certificate problem",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have changed the address or the authority, so both are written
        // again before arrange.
        Settings(server->Address(), certificates->ca);
        c.arrange();
        const int before = server->RequestCount();
        // Here the earlier text has to stay in front, unlike with the sentences for missing lists.
        TVXString error = "První chyba. "_vx;
        std::vector<TKatastrParcela> list;
        EXPECT_FALSE(katastr.NajdiParcelu("600016", "1024", "", list, error));
        EXPECT_TRUE(list.empty());
        // The count is compared with its value just before the call, which also catches a second
        // attempt after a failure.
        EXPECT_EQ(server->RequestCount(), before + (c.sent ? 1 : 0));
        const std::string text = AnsiString(error);
        const std::string head =
            AnsiString("První chyba. Volání funkce dálkového přístupu do katastru skončilo s chybou: "_vx +
                       Utf8ToVX(c.message.c_str()));
        // Only the beginning is compared, as a reason may go on after the expected words; the
        // ending is checked separately below.
        EXPECT_EQ(text.substr(0, head.size()), head) << text;
        const std::string tail = ". \r\n\r\n" + AnsiString(Utf8ToVX(kServiceDown));
        // Without this check the subtraction below would wrap for a text shorter than the ending,
        // and substr would throw.
        ASSERT_GT(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        // The text is shown to the user, so the account's password must not be carried into it.
        EXPECT_EQ(text.find(AnsiString(Utf8ToVX(kPassword))), std::string::npos);
    }
}

// The account travels in the body of the request, so a server that fails verification must not
// receive even one request. Each case starts a second server with its own certificate.
TEST_F(Katastr, AServerThatCannotBeVerifiedGetsNoRequest) {
    struct Case {
        const char* what;
        Certificates shown;
        // When true, the chain is accepted and only the host name is wrong; when false, the client
        // knows the suite's authority and not the one that signed.
        bool trusted; // the client trusts the shown certificate's authority
    };
    const Case cases[] = {
        {"signed by another authority", MakeCertificates("other-ca", "IP:127.0.0.1"), false},
        {"signed for another host", MakeCertificates("other-host", "DNS:katastr.example"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server's directory takes the last part of the certificates' path, which keeps the
        // two cases apart.
        TestKatastrServer other(
            MakeTempDir(std::string("server-") + c.shown.dir.substr(c.shown.dir.rfind('/') + 1)),
            c.shown.cert, c.shown.key);
        ASSERT_TRUE(other.Running());
        // A good answer is ready, so the look-up can fail only because of the certificate.
        other.SetReply("NajdiParceluRequest", ReadBytes(kData + "parcely.xml"));
        Settings(other.Address(), c.trusted ? c.shown.ca : certificates->ca);
        TVXString error;
        std::vector<TKatastrParcela> list;
        EXPECT_FALSE(katastr.NajdiParcelu("600016", "1024", "", list, error));
        EXPECT_EQ(other.RequestCount(), 0);
        const std::string text = AnsiString(error);
        // A search from the end that may start only at position 0 is a test for a beginning; it
        // returns 0 or npos.
        EXPECT_EQ(
            text.rfind(AnsiString("Volání funkce dálkového přístupu do katastru skončilo s chybou: "_vx), 0),
            0u)
            << text;
        // Only the word itself is required, which leaves the rest of the library's wording open.
        EXPECT_NE(text.find("SSL"), std::string::npos) << text;
    }
}

// Names and addresses are built from a record alone, so no server or settings are needed. The
// address falls back step by step: the street or else the municipality, then the house and
// orientation numbers as far as they are present.
TEST(KatastrNames, NamesAndAddressesOfPersons) {
    struct Case {
        TKatastrOsoba person;
        int32_t kind;
        const char* name;
        const char* address;
    };
    // The postal code, the municipality and the company name are the same in every record, so the
    // cases differ only in the parts that change the form.
    const auto person = [](const char* pred, const char* jmeno, const char* prijmeni, const char* za,
                           const char* ulice, const char* cp, const char* co) {
        TKatastrOsoba o;
        o.titulPred = Utf8ToVX(pred);
        o.jmeno = Utf8ToVX(jmeno);
        o.prijmeni = Utf8ToVX(prijmeni);
        o.titulZa = Utf8ToVX(za);
        o.ulice = Utf8ToVX(ulice);
        o.cisloDomovni = cp;
        o.cisloOrientacni = co;
        o.psc = "28002";
        o.obecNazev = "Kolín"_vx;
        o.nazev = "Firma a.s.";
        return o;
    };
    // Kind 1 takes the company name and ignores the person's names and titles, which the last case
    // fills in as well. A title behind the name is set off by a comma, one in front by a blank.
    const Case cases[] = {
        {person("", "Jan", "Novák", "", "Dlouhá", "12", "3"), 0, "Jan Novák", "Dlouhá 12/3, 28002 Kolín"},
        {person("Ing.", "Jan", "Novák", "CSc.", "", "", ""), 2, "Ing. Jan Novák, CSc.", "Kolín, 28002 Kolín"},
        {person("", "Jan", "Novák", "Ph.D.", "Dlouhá", "12", ""), 0, "Jan Novák, Ph.D.",
         "Dlouhá 12, 28002 Kolín"},
        {person("MUDr.", "Eva", "Malá", "", "", "", "7"), 0, "MUDr. Eva Malá", "Kolín 7, 28002 Kolín"},
        {person("Ing.", "Jan", "Novák", "", "Dlouhá", "12", "3"), 1, "Firma a.s.",
         "Dlouhá 12/3, 28002 Kolín"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetOSName(c.person, c.kind), Utf8ToVX(c.name));
        EXPECT_EQ(GetOSAddress(c.person), Utf8ToVX(c.address));
    }
}

} // namespace

// A long answer is walked record by record from its root: each step among many elements of one
// level must not scan them all again, or an answer of many records with many elements before them
// holds the program for hours. The first element of a name is taken, as among few.
TEST(KatastrAnswer, ManyRecordsBehindManyElementsAreReadInFull) {
    // With this many elements on a level, a step that scanned the level from its start would visit
    // about 100 000 times 100 000 elements, or ten thousand million, and the test would not end in
    // reasonable time.
    const int n = 100000;
    std::string junk, records;
    for (int i = 0; i < n; ++i) {
        junk += "<x/>";
        records += "<v:Parcela><v:idParcely>" + std::to_string(i) + "</v:idParcely></v:Parcela>";
    }
    // The empty result element has to be there, as a parcel list without it is not accepted.
    const std::string body = "<v:NajdiParceluResponse xmlns:v=\"urn:v\"><v:vysledek/><v:ParcelaList>" +
                             records + "</v:ParcelaList></v:NajdiParceluResponse>";
    // The fillers stand before and after the first body, and a second body with an empty response
    // follows. Taking that one would find no list, so success shows that the first was chosen.
    const std::string answer = "<?xml version=\"1.0\"?><e:Envelope "
                               "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">" +
                               junk + "<e:Body>" + body + "</e:Body>" + junk +
                               "<e:Body><v:NajdiParceluResponse xmlns:v=\"urn:v\"/></e:Body></e:Envelope>";
    TFKatastr katastr;
    // The answer is handed over directly with its status, and the list is read from it without a
    // connection.
    katastr.ipsSOAPS1.ReadAnswer(200, answer);
    std::vector<TKatastrParcela> list;
    ASSERT_TRUE(katastr.ReadParcely(list));
    ASSERT_EQ(list.size(), size_t(n));
    EXPECT_EQ(list.front().idParcely, "0");
    // With the size checked above, the first and the last identifier show that the records are
    // neither cut off nor reversed.
    EXPECT_EQ(list.back().idParcely, TVXString(std::to_string(n - 1).c_str()));
    // The other look-ups find no answer of theirs in it.
    std::vector<TKatastrStavba> stavby;
    // The same answer is still held, but its response element belongs to parcels, so the building
    // look-up returns false.
    EXPECT_FALSE(katastr.ReadStavby(stavby));
    EXPECT_TRUE(stavby.empty());
}
