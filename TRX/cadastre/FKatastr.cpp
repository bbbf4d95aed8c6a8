/*
 * Looks up parcels, buildings, units and entitled persons in the cadastre over SOAP, and signs
 * data with the valuer's certificate. A look-up prepares its arguments and sends them through
 * Request; its Read method then walks the answer held in ipsSOAPS1 and copies element after
 * element into records. ReadAnswer has to open that walk, since it supplies the record count and
 * refills Zpravy. The answer is shared state, so reading must finish before the next request.
 * Signing runs apart from this: SignData takes a certificate from the prompt hook or from
 * credentials that are shared while a TSigningSession is open.
 */
#include "FKatastr.h"

#include "Options.h"
#include "Signing.h"
#include "VXDataObject.h"
#include "VXPath.h"
#include "VXStream.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace {

// A plain literal without _vx, because it travels as the message of a SoapError and
// AppendTransportFailure converts it with Utf8ToVX; text already in cp1250 would be converted
// twice.
constexpr const char* kRefusedAddress =
    "adresa služby katastru nemovitostí není nastavena nebo nezačíná https://";

TVXString Trimmed(TVXString text) {
    text.Trim();
    return text;
}

// ToUTF8 converts in place, so it works on a copy and the caller's text keeps its encoding.
std::string Utf8(const TVXString& text) {
    TVXString copy(text);
    copy.ToUTF8();
    return AnsiString(copy);
}

// A missing options section reads like an empty setting; for "KN sluzba" that makes Request refuse
// before anything is sent.
TVXString Setting(const char* item) {
    TVXDataObject* section = GetOptions(OPT_KOMUNIKACE);
    return section ? TVXString(section->GetString(item)) : TVXString();
}

// A whole number of 32 bits ("-12", "+7", "0042"); anything else, a blank included, gives fallback.
int32_t WholeNumber(const TVXString& text, int32_t fallback) {
    // The digit check is needed because strtoll alone would skip leading blanks and stop quietly
    // at the first letter, reading "12a" as 12. A lone sign or an empty text ends at the second
    // test.
    const char* s = text.c_str();
    if (*s == '+' || *s == '-') ++s;
    if (!*s) return fallback;
    for (const char* c = s; *c; ++c)
        if (*c < '0' || *c > '9') return fallback;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // spoil a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Two limits apply: ERANGE catches what does not fit 64 bits, the comparisons what does not
    // fit 32. 2147483648 parses well but still gives fallback.
    if (errno == ERANGE || *end || value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int32_t>(value);
}

// A step to the n-th child whatever its name, counted from 1. The closing slash lets GetAnswerText
// append the element name directly.
std::string Index(int n) {
    return "[" + std::to_string(n) + "]/";
}

// Appends, so text already in error stays in front of the failure.
void AppendTransportFailure(TVXString& error, const char* message) {
    error += "Volání funkce dálkového přístupu do katastru skončilo s chybou: "_vx;
    error += Utf8ToVX(message);
    error += ". \r\n\r\n";
    error += "Služba katastru nemovitostí může být dočasně nedostupná nebo může být problém s Vaším "
             "internetovým připojením."_vx;
}

// The four digits of a unit's number behind the house number: 12 and 5 give 120005.
TVXString JoinedUnitNumber(const TVXString& house, const TVXString& unit) {
    TVXString joined = Trimmed(house);
    const TVXString number = Trimmed(unit);
    // Pads to four digits: unit "5" gets three zeros, "12345" is appended whole, and an empty unit
    // gets no zeros, leaving the house number alone.
    if (number.Length() >= 1 && number.Length() < 4) joined += std::string(4 - number.Length(), '0').c_str();
    joined += number;
    return joined;
}

// The birth number without its first "/": 123456/7890 gives 1234567890.
TVXString BirthNumber(const TVXString& id) {
    std::string text = AnsiString(Trimmed(id));
    const size_t slash = text.find('/');
    if (slash != std::string::npos) text.erase(slash, 1);
    return TVXString(text);
}

} // namespace

// A static inside the function exists from the first call on, so the prompt can be installed at
// any point of start-up. Until then the hook is empty and SignData gives null.
TCertificatePrompt& CertificatePromptHook() {
    static TCertificatePrompt hook;
    return hook;
}

// Sets what does not depend on the options. Request does not set the action, the accepted type or
// the timeouts again, so they have to outlast its Reset.
TFKatastr::TFKatastr() {
    ipsSOAPS1.SetSOAPAction("#");
    ipsSOAPS1.SetNamespace("xsd", "http://www.w3.org/2001/XMLSchema");
    ipsSOAPS1.SetNamespace("xsi", "http://www.w3.org/2001/XMLSchema-instance");
    // The message namespace lies on the service's host, which is known at each request.
    ipsSOAPS1.SetNamespace("vyh", "");
    ipsSOAPS1.SetAccept("text/xml");
    ipsSOAPS1.SetTimeouts(15, 60);
}

// Reads the options anew each time, so a changed address, name or password counts from the next
// request. The answer stays in ipsSOAPS1 for the Read methods.
void TFKatastr::Request(const char* name, const std::vector<TParam>& params) {
    std::string address = Utf8(Trimmed(Setting("KN sluzba")));
    if (address.size() <= 8 || strncasecmp(address.c_str(), "https://", 8) != 0)
        throw platform::SoapError(kRefusedAddress);
    // Trailing slashes go, so that the service path appended below does not start with a double
    // slash. The bound of 8 protects the slashes of the scheme itself.
    while (address.size() > 8 && address.back() == '/')
        address.pop_back();
    std::string host = address.substr(8);
    // Cuts the port and path off: "host:8443/x" gives "host". A bracketed IPv6 host has colons of
    // its own, so it is cut after its "]" instead.
    host = host.substr(0, host.front() == '[' ? host.find(']') + 1 : host.find_first_of(":/?#"));
    // Catches a host part that starts with ":", and also a "[" without "]": find gives npos, npos
    // + 1 wraps to 0, and the cut is empty.
    if (host.empty()) throw platform::SoapError(kRefusedAddress);

    ipsSOAPS1.Reset();
    ipsSOAPS1.SetNamespace("vyh", "http://" + host + "/vyhledat/");
    const TVXString ca = Trimmed(Setting("KN CA"));
    ipsSOAPS1.SetCAFile(ca.IsEmpty() ? std::string() : NativePath(ca));
    ipsSOAPS1.SetURL(address + "/ws21/wsdp/vyhledat");
    ipsSOAPS1.SetMethodURI("http://" + host + "/vyhledat/types/v2.1");
    ipsSOAPS1.SetMethod(name);
    // The header is handed over as ready-made XML, so name and password are escaped: an "&" or "<"
    // in either would break the envelope. With mustUnderstand 0 a receiver need not reject a
    // header it does not process.
    ipsSOAPS1.SetSOAPHeader(
        "<wsse:Security SOAP-ENV:mustUnderstand=\"0\" "
        "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
        "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
        "<wsse:UsernameToken wsu:Id=\"UsernameToken-2\"><wsse:Username>" +
        platform::XmlEscape(Utf8(Setting("KN uzivatel"))) +
        "</wsse:Username><wsse:Password "
        "Type=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-username-token-profile-1.0#PasswordText\">" +
        platform::XmlEscape(Utf8(Setting("KN heslo"))) +
        "</wsse:Password></wsse:UsernameToken></wsse:Security>");
    for (const TParam& p : params)
        ipsSOAPS1.AddParam(p.name, Utf8(p.value));
    ipsSOAPS1.SendRequest();
}

// Sets the path to "vysledek" and then to the list; SetXPath throws when the element is missing,
// which ends in the catch below. The callers use count as the upper bound for their child
// positions.
bool TFKatastr::ReadAnswer(const char* response, const char* listName, int& count) {
    Zpravy.clear();
    count = 0;
    const std::string base = std::string("/Envelope/Body/") + response;
    try {
        ipsSOAPS1.SetXPath(base + "/vysledek");
        const int messages = ipsSOAPS1.XChildren();
        for (int i = 1; i <= messages; ++i) {
            ipsSOAPS1.SetXPath(base + "/vysledek/[" + std::to_string(i) + "]");
            // Searches for the name as a part of the element's name, so a namespace prefix does
            // not matter. Other children of "vysledek" are skipped.
            if (ipsSOAPS1.XElement().find("zprava") == std::string::npos) continue;
            TVXString kod(ipsSOAPS1.XAttr("kod")), text(ipsSOAPS1.XText());
            kod.FromUTF8();
            text.FromUTF8();
            Zpravy.push_back({kod, text});
        }
        ipsSOAPS1.SetXPath(base + "/" + listName);
        count = ipsSOAPS1.XChildren();
    } catch (const platform::SoapError&) {
        // Messages read before the throw stay in Zpravy, so the service's reason is still there
        // when the list is missing. count is still 0.
        return false;
    }
    return true;
}

// path must end with "/", as the element name is appended bare. FindXPath tests for the element
// without throwing, so a left-out element gives an empty text and does not stop the record.
TVXString TFKatastr::GetAnswerText(const TVXString& path, const TVXString& element) {
    // Most records leave most of their elements out.
    if (!ipsSOAPS1.FindXPath(AnsiString(path) + AnsiString(element))) return TVXString();
    TVXString text(ipsSOAPS1.XText());
    text.FromUTF8();
    return text;
}

TVXString NajdiParceluFailure(const TVXString& kmenoveCislo, const TVXString& poddeleni) {
    return "Parcelu číslo "_vx + kmenoveCislo + "/" + poddeleni +
           " se nepodařilo v katastru nemovitostí ověřit. "_vx;
}

TVXString NajdiStavbuFailure(const TVXString& typStavbyKod, const TVXString& cisloDomovni) {
    // "3" is the building without a number in TypStavbyCodes, so the sentence names no number and
    // sends the user to manual entry.
    if (Trimmed(typStavbyKod) == "3")
        return "Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí."
               "Tuto stavbu musíte zadat v manuálním režimu."_vx;
    return "Stavbu číslo "_vx + cisloDomovni + " se nepodařilo v katastru nemovitostí ověřit. "_vx;
}

// Shows house and unit as "12/5", not the joined 120005 that was sent.
TVXString NajdiJednotkuFailure(const TVXString& cisloStavby, const TVXString& cisloJednotky) {
    return "Jednotku "_vx + cisloStavby + "/" + cisloJednotky +
           " se nepodařilo v katastru nemovitostí ověřit. "_vx;
}

bool TFKatastr::NajdiParcelu(TVXString katastrUzemiKod, TVXString kmenoveCislo, TVXString poddeleni,
                             std::vector<TKatastrParcela>& list, TVXString& error) {
    list.clear();
    std::vector<TParam> params = {{"m:katastrUzemiKod", Trimmed(katastrUzemiKod)},
                                  {"m:kmenoveCislo", Trimmed(kmenoveCislo)}};
    // A parcel without a subdivision sends no such element at all, rather than an empty one.
    if (!Trimmed(poddeleni).IsEmpty()) params.push_back({"m:poddeleni", Trimmed(poddeleni)});
    try {
        Request("NajdiParceluRequest", params);
    } catch (const platform::SoapError& e) {
        AppendTransportFailure(error, e.what());
        return false;
    }
    if (!ReadParcely(list)) {
        error = NajdiParceluFailure(kmenoveCislo, poddeleni);
        return false;
    }
    return !list.empty();
}

// Depends on ipsSOAPS1 holding a NajdiParceluResponse; after another look-up the base path is
// missing and the result is false.
bool TFKatastr::ReadParcely(std::vector<TKatastrParcela>& list) {
    list.clear();
    int count = 0;
    if (!ReadAnswer("NajdiParceluResponse", "ParcelaList", count)) return false;
    for (int n = 1; n <= count; ++n) {
        // For n = 2 and "vymera" the full path becomes
        // /Envelope/Body/NajdiParceluResponse/ParcelaList/[2]/vymera.
        const TVXString path(("/Envelope/Body/NajdiParceluResponse/ParcelaList/" + Index(n)).c_str());
        const auto get = [&](const char* element) { return GetAnswerText(path, element); };
        // A new record for each round, so nothing carries over from the parcel before.
        TKatastrParcela p;
        p.vymera = WholeNumber(get("vymera"), 0);
        p.idParcely = get("idParcely");
        p.parcelaType = get("parcelaType");
        p.katuzeKod = get("katuzeKod");
        p.katuzePuv = WholeNumber(get("katuzePuv"), -1);
        p.kmenoveCislo = get("kmenoveCislo");
        p.poddeleniCisla = get("poddeleniCisla");
        p.dil = get("dil");
        p.zpUrVyKod = get("zpUrVyKod");
        p.drupozKod = get("drupozKod");
        p.zpuvypaKod = get("zpuvypaKod");
        p.typ = get("typ");
        p.druhCislovaniPar = get("druhCislovaniPar");
        p.typZE = get("typZE");
        p.lvId = get("lvId");
        p.stavbaId = get("stavbaId");
        p.stavbaSoucastiParcely = get("stavbaSoucastiParcely");
        p.pravoStavbyId = get("pravoStavbyId");
        list.push_back(std::move(p));
    }
    return true;
}

// Unlike the subdivision of a parcel, the house number is sent even when blank.
bool TFKatastr::NajdiStavbu(TVXString castObceKod, TVXString typStavbyKod, TVXString cisloDomovni,
                            std::vector<TKatastrStavba>& list, TVXString& error) {
    list.clear();
    try {
        Request("NajdiStavbuRequest", {{"m:castObceKod", Trimmed(castObceKod)},
                                       {"m:typStavbyKod", Trimmed(typStavbyKod)},
                                       {"m:cisloDomovni", Trimmed(cisloDomovni)}});
    } catch (const platform::SoapError& e) {
        AppendTransportFailure(error, e.what());
        return false;
    }
    if (!ReadStavby(list)) {
        error = NajdiStavbuFailure(typStavbyKod, cisloDomovni);
        return false;
    }
    return !list.empty();
}

bool TFKatastr::ReadStavby(std::vector<TKatastrStavba>& list) {
    list.clear();
    int count = 0;
    if (!ReadAnswer("NajdiStavbuResponse", "StavbaList", count)) return false;
    for (int n = 1; n <= count; ++n) {
        const std::string base = "/Envelope/Body/NajdiStavbuResponse/StavbaList/" + Index(n);
        // The part of the municipality is a nested element with its own "kod" and "nazev", so
        // those two are read through a second path.
        const TVXString path(base.c_str()), part((base + "castObce/").c_str());
        const auto get = [&](const char* element) { return GetAnswerText(path, element); };
        TKatastrStavba s;
        s.idStavby = get("idStavby");
        s.stavbaTypKod = get("stavbaTypKod");
        s.castObceKod = GetAnswerText(part, "kod");
        s.cisloDomovni = get("cisloDomovni");
        s.zpuVyKod = get("zpuVyKod");
        s.parcelaId = get("parcelaId");
        s.lvId = get("lvId");
        s.castObceNazev = GetAnswerText(part, "nazev");
        s.jeSoucasti = get("jeSoucasti");
        s.pravoStavbyId = get("pravoStavbyId");
        s.docasnaStavba = get("docasnaStavba");
        list.push_back(std::move(s));
    }
    return true;
}

// The service takes house and unit as one number, so cisloStavby serves to build that number and
// to word the failure.
bool TFKatastr::NajdiJednotku(TVXString stavbaId, TVXString cisloStavby, TVXString cisloJednotky,
                              std::vector<TKatastrJednotka>& list, TVXString& error) {
    list.clear();
    try {
        // The building's identifier goes as the caller has it.
        Request("NajdiJednotkuRequest", {{"m:stavbaId", stavbaId},
                                         {"m:cisloJednotky", JoinedUnitNumber(cisloStavby, cisloJednotky)}});
    } catch (const platform::SoapError& e) {
        AppendTransportFailure(error, e.what());
        return false;
    }
    if (!ReadJednotky(list)) {
        error = NajdiJednotkuFailure(cisloStavby, cisloJednotky);
        return false;
    }
    return !list.empty();
}

bool TFKatastr::ReadJednotky(std::vector<TKatastrJednotka>& list) {
    list.clear();
    int count = 0;
    if (!ReadAnswer("NajdiJednotkuResponse", "JednotkaList", count)) return false;
    for (int n = 1; n <= count; ++n) {
        const TVXString path(("/Envelope/Body/NajdiJednotkuResponse/JednotkaList/" + Index(n)).c_str());
        const auto get = [&](const char* element) { return GetAnswerText(path, element); };
        TKatastrJednotka j;
        j.idJednotky = get("idJednotky");
        j.typJedKod = get("typJedKod");
        j.cislo = get("cislo");
        j.zpuVyKod = get("zpuVyKod");
        j.stavbaId = get("stavbaId");
        j.lvId = get("lvId");
        list.push_back(std::move(j));
    }
    return true;
}

namespace {

// The path alone decides whose data is read: the record itself or one of its partners. Both have
// the same elements, and absent ones become empty texts.
void ReadOsoba(TFKatastr& module, const TVXString& path, TKatastrOsoba& o) {
    const auto get = [&](const char* element) { return module.GetAnswerText(path, element); };
    o.idOS = get("idOS");
    o.nazev = get("nazev");
    o.ico = get("ico");
    o.doplnekIco = get("doplnekIco");
    o.prijmeni = get("prijmeni");
    o.jmeno = get("jmeno");
    o.titulPred = get("titulPred");
    o.titulZa = get("titulZa");
    o.ulice = get("ulice");
    o.cisloDomovni = get("cisloDomovni");
    o.cisloOrientacni = get("cisloOrientacni");
    o.castObceNazev = get("castObceNazev");
    o.obecNazev = get("obecNazev");
    o.mestskaCastNazev = get("mestskaCastNazev");
    o.mestskyObvodNazev = get("mestskyObvodNazev");
    o.psc = get("psc");
    o.vlastnikTyp = get("vlastnikTyp");
    o.typCpCe = get("typCpCe");
    o.statNazev = get("statNazev");
    o.okresNazev = get("okresNazev");
}

} // namespace

bool TFKatastr::NajdiOS(TVXString id, int32_t kind, std::vector<TKatastrOS>& list, TVXString& error) {
    list.clear();
    try {
        // A company number is just trimmed, while a birth number also loses its slash; they go out
        // under different element names.
        if (kind == 1)
            Request("NajdiOSRequest", {{"m:ico", Trimmed(id)}});
        else
            Request("NajdiOSRequest", {{"m:rc", BirthNumber(id)}});
    } catch (const platform::SoapError& e) {
        AppendTransportFailure(error, e.what());
        return false;
    }
    // An unreadable answer and an empty list are reported alike here, with id as the caller gave
    // it.
    if (!ReadOS(list) || list.empty()) {
        if (kind == 1)
            error = "Společnost s IČO "_vx + id + " se nepodařilo v katastru nemovitostí ověřit. "_vx;
        else
            error = "Oprávněnou osobu s rodným číslem "_vx + id +
                    " se nepodařilo v katastru nemovitostí ověřit. "_vx;
        return false;
    }
    return true;
}

bool TFKatastr::ReadOS(std::vector<TKatastrOS>& list) {
    list.clear();
    int count = 0;
    if (!ReadAnswer("NajdiOSResponse", "OSList", count)) return false;
    for (int n = 1; n <= count; ++n) {
        const std::string base = "/Envelope/Body/NajdiOSResponse/OSList/" + Index(n);
        TKatastrOS os;
        ReadOsoba(*this, TVXString(base.c_str()), os.Osoba);
        // The pairs hold pointers into os, so both partners must be filled before os is moved into
        // the list.
        for (auto [name, partner] :
             {std::pair{"partner1", &os.Partner1}, std::pair{"partner2", &os.Partner2}}) {
            if (!ipsSOAPS1.FindXPath(base + name)) continue;
            // FindXPath has moved to the partner element, so XChildren counts its children. A
            // partner without children stays empty; otherwise its data lies one level deeper,
            // under "OS".
            if (ipsSOAPS1.XChildren() > 0)
                ReadOsoba(*this, TVXString((base + name + "/OS/").c_str()), *partner);
        }
        list.push_back(std::move(os));
    }
    return true;
}

// Empty titles bring no separator with them: without both the result is just "Jan Novák".
TVXString GetOSName(const TKatastrOsoba& person, int32_t kind) {
    if (kind == 1) return person.nazev;
    TVXString name;
    if (!person.titulPred.IsEmpty()) name = person.titulPred + " ";
    name += person.jmeno + " " + person.prijmeni;
    if (!person.titulZa.IsEmpty()) {
        name += ", ";
        name += person.titulZa;
    }
    return name;
}

TVXString GetOSAddress(const TKatastrOsoba& person) {
    // Without a street the municipality takes its place and appears twice: "Kolín 12, 28002
    // Kolín".
    TVXString address = person.ulice.IsEmpty() ? person.obecNazev : person.ulice;
    const bool house = !person.cisloDomovni.IsEmpty(), orientation = !person.cisloOrientacni.IsEmpty();
    if (house || orientation) address += " ";
    address += person.cisloDomovni;
    // The slash needs both numbers. With one of them the address has that number alone, with
    // neither not even the blank after the street.
    if (house && orientation) address += "/";
    address += person.cisloOrientacni;
    address += ", ";
    address += person.psc + " " + person.obecNazev;
    return address;
}

namespace {

std::unique_ptr<TFKatastr>& Instance() {
    static std::unique_ptr<TFKatastr> module;
    return module;
}

} // namespace

TFKatastr* FKatastr() {
    return Instance().get();
}

// Assigning destroys the module held before, so pointers got earlier from FKatastr() must not be
// used afterwards. A null argument removes the module.
void SetFKatastr(std::unique_ptr<TFKatastr> module) {
    Instance() = std::move(module);
}

namespace {

// Shared by all open sessions. Path and Password count only while Given is true; Depth is the
// number of live TSigningSession objects.
struct TSigningCredentials {
    int Depth = 0;
    bool Given = false;
    TVXString Path;
    std::string Password;
    void Forget() {
        // Wiping comes before clear, because clear sets the length to zero but does not overwrite
        // the characters. Depth stays, as the sessions are still open.
        platform::WipeSecret(Password);
        Password.clear();
        Path = TVXString();
        Given = false;
    }
};

TSigningCredentials& SigningCredentials() {
    static TSigningCredentials credentials;
    return credentials;
}

} // namespace

TSigningSession::TSigningSession() {
    ++SigningCredentials().Depth;
}

TSigningSession::~TSigningSession() {
    TSigningCredentials& c = SigningCredentials();
    // Sessions may nest: ending the inner one takes Depth from 2 to 1 and keeps the password, and
    // the last one forgets it.
    if (--c.Depth == 0) c.Forget();
}

std::unique_ptr<TMemoryStream> SignData(TFKatastr& module, TMemoryStream& data) {
    module.Settings1.EnablePromptForCertificateUI = true;
    // The whole stream, whatever its position; zeros pass unchanged.
    module.SignedData1.Content.assign(reinterpret_cast<const char*>(data.Memory()),
                                      static_cast<size_t>(data.GetSize()));
    // The destructor runs on each way out below, exceptions included, so the local password is
    // wiped and the copy of the data released without a call at every return.
    struct Done {
        TFKatastr& module;
        std::string password;
        ~Done() {
            platform::WipeSecret(password);
            module.SignedData1.Content.clear();
            module.SignedData1.Content.shrink_to_fit();
        }
    } done{module, {}};
    const TCertificatePrompt& prompt = CertificatePromptHook();
    if (!module.Settings1.EnablePromptForCertificateUI || !prompt) return nullptr;
    TSigningCredentials& session = SigningCredentials();
    TVXString path;
    // Without an open session the stored credentials are not used and the prompt is called for
    // each signature.
    if (session.Depth > 0 && session.Given) {
        path = session.Path;
        done.password = session.Password;
    } else {
        try {
            if (!prompt(Setting("KN certifikat"), path, done.password) || path.IsEmpty()) return nullptr;
        } catch (...) {
            // A prompt that throws counts as cancelled, so the caller sees null and no exception.
            return nullptr;
        }
    }
    std::string signature, why;
    if (!platform::SignDetached(NativePath(path), done.password, module.SignedData1.Content, signature,
                                why) ||
        signature.empty()) {
        // Also drops credentials that had worked before, for instance when the file has since
        // gone. Depth is unchanged, so a later success in the same session is remembered again.
        session.Forget();
        return nullptr;
    }
    // Stored after a successful signature, so a mistyped password does not get into the session.
    if (session.Depth > 0 && !session.Given) {
        session.Given = true;
        session.Path = path;
        session.Password = done.password;
    }
    module.Signer1.Certificate = path;
    // The next prompt starts from this path; it is saved only once the certificate has signed.
    if (TVXDataObject* section = GetOptions(OPT_KOMUNIKACE)) section->SetString("KN certifikat", path);
    auto out = std::make_unique<TMemoryStream>();
    out->WriteBuffer(signature.data(), static_cast<int64_t>(signature.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    out->Seek(0, soFromBeginning);
    return out;
}
