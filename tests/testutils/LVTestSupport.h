/*
 * Builds what the sheet verification tests feed to the code under test. One group of functions
 * puts together the service's XML answers as strings: record functions join fields made by El, and
 * Answer wraps the records in a SOAP envelope. A second group builds ownership record items in
 * memory, which Add moves into a list of another record. KatastrFixture keeps one HTTPS server and
 * its certificates for a whole suite, while the client's settings and the look-up module are set
 * anew before each test.
 */
#pragma once
// Shared by the sheet verification tests: the cadastre's HTTPS server on loopback with the client's
// settings pointing at it, small answers of the service, and sheet items built in the test.

#include "FKatastr.h"
#include "KatastrServer.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lvtest {

constexpr uint32_t kNone = 0xFFFFFFFFu;
using TItem = std::unique_ptr<TVXDataClassObject>;

inline std::string U(const TVXString& text) {
    return VXToUtf8(text);
}

// An empty value leaves the element out altogether, so a record can lack a field: El("lvId", "7")
// gives <v:lvId>7</v:lvId>, El("lvId", "") gives nothing. The value is inserted as it is, so
// markup characters in it must come already escaped.
inline std::string El(const char* name, const std::string& value) {
    return value.empty() ? std::string() : "<v:" + std::string(name) + ">" + value + "</v:" + name + ">";
}

// Binds the prefix v that El and the record functions use, so their fragments are well-formed XML
// only inside this envelope. With no records the list element is still there, but empty.
inline std::string Answer(const char* response, const char* list, const std::vector<std::string>& records) {
    std::string items;
    for (const std::string& r : records)
        items += r;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope "
           "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><v:" +
           std::string(response) + " xmlns:v=\"urn:v\"><v:vysledek/><v:" + list + ">" + items +
           "</v:" + list + "></v:" + response + "></S:Body></S:Envelope>";
}

// All five arguments are strings and their order differs from that of the elements written, so a
// swapped pair compiles without complaint.
inline std::string StavbaRecord(const std::string& id, const std::string& cp, const std::string& lv,
                                const std::string& parcela, const std::string& zpusob) {
    return "<v:Stavba>" + El("idStavby", id) + El("cisloDomovni", cp) + El("zpuVyKod", zpusob) +
           El("parcelaId", parcela) + El("lvId", lv) + "</v:Stavba>";
}
inline std::string StavbaAnswer(const std::vector<std::string>& records) {
    return Answer("NajdiStavbuResponse", "StavbaList", records);
}

// An area of 0 leaves vymera out instead of writing a zero. The parcel number is 1024 in every
// record, so tests tell parcels apart by id.
inline std::string ParcelaRecord(const std::string& id, int area, const std::string& stavba,
                                 const std::string& type = "PKN", const std::string& typZE = "",
                                 const std::string& druh = "", const std::string& zpusob = "",
                                 const std::string& urceni = "", const std::string& cislovani = "",
                                 const std::string& lv = "") {
    return "<v:Parcela>" + El("vymera", area ? std::to_string(area) : "") + El("idParcely", id) +
           El("parcelaType", type) + El("kmenoveCislo", "1024") + El("zpUrVyKod", urceni) +
           El("drupozKod", druh) + El("zpuvypaKod", zpusob) + El("druhCislovaniPar", cislovani) +
           El("typZE", typZE) + El("lvId", lv) + El("stavbaId", stavba) + "</v:Parcela>";
}
inline std::string ParcelaAnswer(const std::vector<std::string>& records) {
    return Answer("NajdiParceluResponse", "ParcelaList", records);
}

inline std::string JednotkaRecord(const std::string& id, const std::string& typ, const std::string& zpusob,
                                  const std::string& stavba, const std::string& lv) {
    return "<v:Jednotka>" + El("idJednotky", id) + El("typJedKod", typ) + El("zpuVyKod", zpusob) +
           El("stavbaId", stavba) + El("lvId", lv) + "</v:Jednotka>";
}
inline std::string JednotkaAnswer(const std::vector<std::string>& records) {
    return Answer("NajdiJednotkuResponse", "JednotkaList", records);
}

// A person of the kind ("OFO", "OPO", "SJM", "BSM"), titled and living in Dlouhá 12/3, Kolín.
inline std::string Person(const std::string& id, const std::string& kind, const std::string& jmeno,
                          const std::string& prijmeni, const std::string& nazev = "") {
    return "<v:OS>" + El("idOS", id) + El("nazev", nazev) + El("prijmeni", prijmeni) + El("jmeno", jmeno) +
           El("titulPred", "Ing.") + El("titulZa", "CSc.") + El("ulice", "Dlouhá") +
           El("cisloDomovni", "12") + El("cisloOrientacni", "3") + El("obecNazev", "Kolín") +
           El("psc", "28002") + El("vlastnikTyp", kind) + "</v:OS>";
}
inline std::string OSAnswer(const std::vector<std::string>& records) {
    return Answer("NajdiOSResponse", "OSList", records);
}

// The fault's own fields carry no prefix, as SOAP 1.1 has them unqualified. The text is not
// escaped.
inline std::string SoapFault(const std::string& text) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
           "<e:Fault><faultcode>e:Client</faultcode><faultstring>" +
           text + "</faultstring></e:Fault></e:Body></e:Envelope>";
}

// The item builders register the record classes before asking for a class, so a test can call any
// of them first, in any order.
inline TItem Building(const char* cp, uint32_t type, uint32_t castObce,
                      std::initializer_list<const char*> parts = {}) {
    RegisterOwnershipRecordClasses();
    auto b = std::make_unique<TVXDataClassObject>(DC_LV_STAVBA());
    b->SetString("CP", cp);
    b->SetDword("TypStavbyCode", type);
    b->SetDword("CastObceCode", castObce);
    for (const char* number : parts) {
        // No smart pointer guards the part; it is handed to the building's list by the Insert
        // below.
        auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
        part->SetString("Název"_vx.c_str(), number);
        b->GetList("CastiBudovy")->Insert(part);
    }
    return b;
}

inline TItem Parcel(const char* kmen, const char* poddeleni) {
    RegisterOwnershipRecordClasses();
    auto p = std::make_unique<TVXDataClassObject>(DC_LV_POZEMEK());
    p->SetString("PCKmen", kmen);
    p->SetString("PCPoddeleni", poddeleni);
    return p;
}

inline TItem Unit(const char* stavba, const char* cisloStavby, const char* cisloJednotky) {
    RegisterOwnershipRecordClasses();
    auto u = std::make_unique<TVXDataClassObject>(DC_LV_JEDNOTKA());
    u->SetString("IdStavba", stavba);
    u->SetString("CisloStavby", cisloStavby);
    u->SetString("CisloJednotky", cisloJednotky);
    return u;
}

// Both numbers are written every time; an owner without a second person is given an empty ico2.
inline TItem Owner(uint32_t type, const char* ico, const char* ico2) {
    RegisterOwnershipRecordClasses();
    auto o = std::make_unique<TVXDataClassObject>(DC_LV_VLASTNIK());
    o->SetDword("TypVlastnictviCode", type);
    o->SetString("Vlastnik.ICO", ico);
    o->SetString("Vlastnik 2.ICO", ico2);
    return o;
}

// The name is converted from UTF-8, so it may hold Czech letters.
inline TItem Sheet(uint32_t ku, const char* name = "") {
    RegisterOwnershipRecordClasses();
    auto s = std::make_unique<TVXDataClassObject>(DC_LV());
    s->SetDword("Kód KU"_vx.c_str(), ku);
    s->SetString("Název"_vx.c_str(), Utf8ToVX(name));
    return s;
}

// Hands the item to the list of the record and answers it.
inline TVXDataObject* Add(TVXDataObject* record, const char* list, TItem item) {
    // Taken before release() empties the smart pointer. The answered pointer does not own the item
    // and must not be deleted by the test.
    TVXDataObject* raw = item.get();
    record->GetList(list)->Insert(item.release());
    return raw;
}

// A server with a certificate of a fresh test authority, the client's settings pointing at it and
// the program's look-up module registered.
class KatastrFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        // The certificate names the loopback address because the client connects by IP, and a TLS
        // host check compares against that. It must exist before the server, which takes its
        // certificate and key.
        certificates = new Certificates(MakeCertificates("ca", "IP:127.0.0.1"));
        EXPECT_FALSE(certificates->dir.empty()) << "the test certificates are made";
        server =
            new TestKatastrServer(testutils::MakeTempDir("server"), certificates->cert, certificates->key);
    }
    static void TearDownTestSuite() {
        // Runs once after the suite's last test. Freeing the options drops the settings that
        // pointed at this server.
        delete server;
        delete certificates;
        FreeOptions();
    }
    void SetUp() override {
        // A server that did not start ends the set-up here, before any setting is written.
        ASSERT_TRUE(server->Running());
        TVXDataObject* komunikace = GetOptions(OPT_KOMUNIKACE);
        komunikace->SetString("KN sluzba", TVXString(server->Address().c_str()));
        komunikace->SetString("KN uzivatel", "znalec");
        komunikace->SetString("KN heslo", "heslo");
        komunikace->SetString("KN CA", TVXString(certificates->ca.c_str()));
        // A fresh module for each test, removed again in TearDown, so nothing it holds passes to
        // the next test.
        SetFKatastr(std::make_unique<TFKatastr>());
    }
    void TearDown() override { SetFKatastr(nullptr); }
    // The body of request n (from 1).
    static std::string Body(int n) {
        const std::string request = server->Request(n);
        // The first empty line ends the HTTP headers; the 4 below skips its "\r\n\r\n". A request
        // without one gives an empty body.
        const size_t split = request.find("\r\n\r\n");
        return split == std::string::npos ? std::string() : request.substr(split + 4);
    }
    // Requests count from 1, so the count is also the number of the latest one.
    static std::string LastBody() { return Body(server->RequestCount()); }
    static Certificates* certificates;
    static TestKatastrServer* server;
};

// Inline, so that several test sources can include this header without duplicate definitions.
inline Certificates* KatastrFixture::certificates = nullptr;
inline TestKatastrServer* KatastrFixture::server = nullptr;

} // namespace lvtest
