#pragma once
// The client of the state cadastre's look-up web service (SOAP 1.1 over HTTPS with a user-name
// token) and the signing of data with the valuer's certificate. One instance, FKatastr(), is made at
// start-up; every request runs on the GUI thread and blocks until its answer is read.
//
// Settings, read at every request from the options section "Komunikace": "KN sluzba" (the service
// address "https://host" or "https://host:port"), "KN uzivatel", "KN heslo", "KN CA" (a PEM file of
// the authorities that may sign the service's certificate; empty: the system's store).

#include "SoapClient.h"
#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;

struct TKatastrParcela {
    int32_t vymera = 0; // 0 when missing or not whole
    TVXString idParcely, parcelaType, katuzeKod;
    int32_t katuzePuv = -1; // -1 when missing or not whole
    TVXString kmenoveCislo, poddeleniCisla, dil, zpUrVyKod, drupozKod, zpuvypaKod, typ, druhCislovaniPar,
        typZE, lvId, stavbaId, stavbaSoucastiParcely, pravoStavbyId;
};

struct TKatastrStavba {
    TVXString idStavby, stavbaTypKod, castObceKod, cisloDomovni, zpuVyKod, parcelaId, lvId, castObceNazev,
        jeSoucasti, pravoStavbyId, docasnaStavba;
};

struct TKatastrJednotka {
    TVXString idJednotky, typJedKod, cislo, zpuVyKod, stavbaId, lvId;
};

struct TKatastrOsoba {
    TVXString idOS, nazev, ico, doplnekIco, prijmeni, jmeno, titulPred, titulZa, ulice, cisloDomovni,
        cisloOrientacni, castObceNazev, obecNazev, mestskaCastNazev, mestskyObvodNazev, psc, vlastnikTyp,
        typCpCe, statNazev, okresNazev;
};

// An entitled person; the partners are the spouses of a joint ownership, empty otherwise.
struct TKatastrOS {
    TKatastrOsoba Osoba, Partner1, Partner2;
};

// A message of the service in an answer's "vysledek": its "kod" ("0" success) and text.
struct TKatastrZprava {
    TVXString kod, text;
};

// The signing library's objects of the module.
struct TKatastrSignSettings {
    bool EnablePromptForCertificateUI = false;
};
struct TKatastrSigner {
    TVXString Certificate; // the PKCS #12 file of the last signature
};
struct TKatastrSignedData {
    std::string Content; // the bytes to sign
};

// Asks the valuer for the signing certificate: a PKCS #12 file (start: the last one chosen) and its
// password. False when the valuer cancels. Installed by the cadastre's window library.
using TCertificatePrompt =
    std::function<bool(const TVXString& start, TVXString& path, std::string& password)>;
TCertificatePrompt& CertificatePromptHook();

class TFKatastr {
public:
    TFKatastr();

    platform::TSoapClient ipsSOAPS1;
    TKatastrSignSettings Settings1;
    TKatastrSignedData SignedData1;
    TKatastrSigner Signer1;
    // The service's messages of the last answer; read, not shown.
    std::vector<TKatastrZprava> Zpravy;

    // Each look-up empties list first; true with the records in answer order. error is the caller's
    // text: a refused request appends to it, an unreadable answer replaces it; an empty list gives
    // false and leaves it (NajdiOS reports it).
    bool NajdiParcelu(TVXString katastrUzemiKod, TVXString kmenoveCislo, TVXString poddeleni,
                      std::vector<TKatastrParcela>& list, TVXString& error);
    bool NajdiStavbu(TVXString castObceKod, TVXString typStavbyKod, TVXString cisloDomovni,
                     std::vector<TKatastrStavba>& list, TVXString& error);
    bool NajdiJednotku(TVXString stavbaId, TVXString cisloStavby, TVXString cisloJednotky,
                       std::vector<TKatastrJednotka>& list, TVXString& error);
    // kind 1: a legal person by its company number; otherwise a person by the birth number.
    bool NajdiOS(TVXString id, int32_t kind, std::vector<TKatastrOS>& list, TVXString& error);

    // What each look-up reads of the answer that ipsSOAPS1 holds: the records in answer order;
    // false, with list empty, when the answer lacks its result or its list element.
    bool ReadParcely(std::vector<TKatastrParcela>& list);
    bool ReadStavby(std::vector<TKatastrStavba>& list);
    bool ReadJednotky(std::vector<TKatastrJednotka>& list);
    bool ReadOS(std::vector<TKatastrOS>& list);

    // The text of the element at path + element, cp1250; empty when there is none.
    TVXString GetAnswerText(const TVXString& path, const TVXString& element);

private:
    struct TParam {
        const char* name;
        TVXString value;
    };
    // Sends the request; throws platform::SoapError with the message of a refused request.
    void Request(const char* name, const std::vector<TParam>& params);
    // Reads "vysledek" and the list element of the response; false when either is missing.
    bool ReadAnswer(const char* response, const char* listName, int& count);
};

// The sentences by which a parcel, building or unit look-up reports an unreadable answer, with the
// arguments as the caller gave them; the verification gives them also for an empty list.
TVXString NajdiParceluFailure(const TVXString& kmenoveCislo, const TVXString& poddeleni);
TVXString NajdiStavbuFailure(const TVXString& typStavbyKod, const TVXString& cisloDomovni);
TVXString NajdiJednotkuFailure(const TVXString& cisloStavby, const TVXString& cisloJednotky);

// The module made at start-up; null before and after.
TFKatastr* FKatastr();
void SetFKatastr(std::unique_ptr<TFKatastr> module);

// "Ing. Jan Novák, CSc." (kind 1: the company's name) and "Dlouhá 12/3, 28002 Kolín".
TVXString GetOSName(const TKatastrOsoba& person, int32_t kind);
TVXString GetOSAddress(const TKatastrOsoba& person);

// A detached signature (DER) of the whole stream, whatever its position, with the certificate the
// valuer picks; the result is positioned at 0. Null when nothing was signed (cancelled, no usable
// certificate, a wrong password). The password is wiped after use, never kept.
std::unique_ptr<TMemoryStream> SignData(TFKatastr& module, TMemoryStream& data);

// While one lives, the certificate and password the valuer gave for the first signature sign every
// further one without asking again (one question per package); both are wiped when it ends. A
// signature that fails forgets them, so the next one asks anew.
class TSigningSession {
public:
    TSigningSession();
    ~TSigningSession();
    TSigningSession(const TSigningSession&) = delete;
    TSigningSession& operator=(const TSigningSession&) = delete;
};
