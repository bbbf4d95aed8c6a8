// The lexicon server through its exported functions and through creation by ProgID: small data
// files of our own beside a copy of the library, and the generated LEXIKON.DAT beside the built one.

#include "ILexikon.h"
#include "LexikonData.h"
#include "LexikonWriter.h"
#include "Registry.h"
#include "ServerLibrary.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Expected texts are written in UTF-8 in this source, while the server hands out Windows-1250
// bytes. Each non-ASCII literal goes through here first, because the comparisons work byte by
// byte.
std::string Cp(const char* utf8) {
    return LexUtf8ToCp1250(utf8);
}

// Texts handed out by the server, as UTF-8-free comparisons: null stays distinguishable.
std::string Str(const char* cp1250) {
    // A getter without a text returns null, and that must not be mistaken for an empty string.
    // Tests therefore expect the literal "<null>" where nothing is to be reported.
    return cp1250 ? std::string(cp1250) : std::string("<null>");
}

// Day number of the local calendar date. The broken-down local time is read back as if it were
// UTC, so the division by 86400 cuts at local midnight and not at UTC midnight. 25569 is the
// number of 1.1.1970 in this count: 14610 days later, 1.1.2010 gives 40179, the value of kDate.
uint32_t Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(timegm(&local) / 86400 + 25569);
}

// Codes shared by the small source and the expectations. Lookups go by these numbers, so a change
// here moves both sides together.
constexpr uint32_t kPraha = 554782, kBenesov = 529303;
constexpr uint32_t kStareMesto = 727181, kNoveMesto = 727202, kBenesovUPrahy = 602680, kKonopiste = 602698;
constexpr uint32_t kDate = 40179; // 1.1.2010

// One row of a municipality's history. The arguments are the values that differ between rows; the
// rest is fixed and checked as such in AreaAtDate. Half of the inhabitants are entered as working,
// so 1300000 gives the 650000 expected there.
TLexObecHistory ObecRow(uint8_t statut, uint32_t obyvatel, uint8_t kodCeny, uint32_t psc, uint32_t od,
                        uint32_t doDne) {
    TLexObecHistory h;
    h.Statut = statut;
    h.PocetCasti = 2;
    h.PocetKU = 2;
    h.Vymera = 4962;
    h.PocetObyvatel = obyvatel;
    h.PocetPracujicich = obyvatel / 2;
    h.Vybaveni = 9;
    h.IsOkres = 1;
    h.KodCenySP = kodCeny;
    h.PSC = psc;
    h.PlatnostOd = od;
    h.PlatnostDo = doDne;
    return h;
}

// One history row of an area, open to the last day. It starts on day 10000 like the rest of the
// small data, so any earlier date, such as 5000, finds nothing.
TLexKUHistory KURow(double cena, uint8_t prirazka, uint8_t satelit) {
    TLexKUHistory h;
    h.PrumCenaZem = cena;
    h.KodPrirazkyZP = prirazka;
    h.IsSatelit = satelit;
    h.PlatnostOd = 10000;
    h.PlatnostDo = LEX_DAY_LAST;
    return h;
}

// Two regions valid from day 10000, one that ended; Prague with two areas (one the seat) and a
// price map; Benešov with two areas of which none carries the seat flag and an office that the file
// lacks; five parts, one without a code of its own.
TLexSource SmallSource() {
    TLexSource s;
    s.Header = "Test";
    s.DataVersion = "2010.1";
    // At kDate (40179) the third region is long over, its last day being 20000. A list of regions
    // at that date has two entries, and its announced size is 3.
    s.Regions = {{11, Cp("Hlavní město Praha"), 10000, LEX_DAY_LAST},
                 {21, Cp("Středočeský kraj"), 10000, LEX_DAY_LAST},
                 {99, Cp("Zaniklý kraj"), 10000, 20000}};
    s.Districts = {{11, 1, Cp("Praha"), 10000, LEX_DAY_LAST}, {21, 1, Cp("Benešov"), 10000, LEX_DAY_LAST}};
    // Benešov has two history rows that meet without a gap: 16000 inhabitants through day 39999
    // and 17000 from day 40000. Dates on either side of that border show which row the server
    // picks.
    s.Obce = {{11,
               1,
               kPraha,
               Cp("Praha"),
               {ObecRow(4, 1300000, 1, 11000, 10000, LEX_DAY_LAST)},
               10000,
               LEX_DAY_LAST},
              {21,
               1,
               kBenesov,
               Cp("Benešov"),
               {ObecRow(3, 16000, 4, 25601, 10000, 39999), ObecRow(3, 17000, 4, 25601, 40000, LEX_DAY_LAST)},
               10000,
               LEX_DAY_LAST}};
    // Konopiště stands before Benešov u Prahy on purpose of the list tests: table order and order
    // by name differ, so a list in the wrong order is noticed. The Prague areas name office 1,
    // which exists below, and the Benešov areas name office 7.
    s.Areas = {
        {11, 1, kPraha, Cp("Staré Město"), {KURow(12.5, 11, 0)}, kStareMesto, 1, 1, 10000, LEX_DAY_LAST},
        {11, 1, kPraha, Cp("Nové Město"), {KURow(11.0, 11, 0)}, kNoveMesto, 1, 0, 10000, LEX_DAY_LAST},
        {21, 1, kBenesov, Cp("Konopiště"), {KURow(5.5, 61, 0)}, kKonopiste, 7, 0, 10000, LEX_DAY_LAST},
        {21,
         1,
         kBenesov,
         Cp("Benešov u Prahy"),
         {KURow(6.8, 61, 1)},
         kBenesovUPrahy,
         7,
         0,
         10000,
         LEX_DAY_LAST}};
    // Part codes are stored without their check digit: 40011 here comes out of GetCastiForObec as
    // 400114. Bukovany has LEX_NO_CODE and so gets a code made from its municipality.
    s.Parts = {{kPraha, 49018, Cp("Staré Město"), 11000, 10000, LEX_DAY_LAST},
               {kPraha, 49026, Cp("Nové Město"), 11000, 10000, LEX_DAY_LAST},
               {kBenesov, 40011, Cp("Benešov"), 25601, 10000, LEX_DAY_LAST},
               {kBenesov, 40029, Cp("Konopiště"), 25601, 10000, LEX_DAY_LAST},
               {kBenesov, LEX_NO_CODE, Cp("Bukovany"), 25601, 10000, LEX_DAY_LAST}};
    // Its number 1 is what links it to the two Prague areas. It is the single office of the file,
    // so number 7 stays unresolved.
    TLexOffice office;
    office.Cislo = 1;
    office.Nazev = Cp("Katastrální pracoviště Praha");
    office.Adresa = Cp("Pod sídlištěm 9, Praha 8");
    office.Telefon = "284041111";
    office.Fax = "284041416";
    office.Email = "kp.praha@example.cz";
    s.Offices = {office};
    // The map belongs to Prague through KodObce. The number and date of the decree are separate
    // fields here and come out joined as "5/2007 z 1.1.2008". No bulletin is filled in, hence the
    // null expected from get_CMVestnik.
    TLexPriceMapRow map;
    map.KodObce = kPraha;
    map.Nazev = Cp("Cenová mapa stavebních pozemků");
    map.CisloVyhlasky = "5/2007";
    map.DatumVyhlasky = "1.1.2008";
    map.PlatnostOd = 10000;
    map.PlatnostDo = LEX_DAY_LAST;
    map.Www = "www.praha.eu";
    s.PriceMaps = {map};
    return s;
}

// A copy of the server library in a sandbox folder of its own, with the data file given (none when
// data is null), loaded directly: each copy holds its own process data.
class TServerCopy {
public:
    // The data file is in place before the library is loaded, so it is there whenever the server
    // opens it. The bytes are written out during construction and the pointer is not kept, which
    // lets callers pass a local string.
    TServerCopy(const std::string& name, const std::string* data) {
        dir_ = testutils::MakeTempDir(name);
        const std::string lib = dir_ + "/ComVXLexikon.so";
        fs::copy_file(LEXIKON_SERVER, lib);
        if (data) testutils::WriteBytes(dir_ + "/LEXIKON.DAT", *data);
        // The copied file has a path and identity of its own, so the loader maps it as a separate
        // library with separate globals. RTLD_LOCAL keeps its symbols from being used to resolve
        // those of other libraries loaded later.
        handle_ = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) ADD_FAILURE() << dlerror();
        getClassObject_ =
            handle_ ? reinterpret_cast<DllGetClassObjectFunc>(dlsym(handle_, "DllGetClassObject")) : nullptr;
        canUnloadNow_ =
            handle_ ? reinterpret_cast<DllCanUnloadNowFunc>(dlsym(handle_, "DllCanUnloadNow")) : nullptr;
    }
    // Objects and factories from this copy must be released before this point, since their code
    // and vtables disappear with the library.
    ~TServerCopy() {
        if (handle_) dlclose(handle_);
    }

    // The caller owns the returned reference and has to release it; a factory still held keeps
    // CanUnloadNow at S_FALSE.
    IClassFactory* Factory() {
        IClassFactory* f = nullptr;
        EXPECT_EQ(getClassObject_(CLSID_Lexikon, IID_IClassFactory, reinterpret_cast<void**>(&f)), S_OK);
        return f;
    }
    // The factory is needed just for the creation and is released at once. The new object carries
    // its own reference, which passes to the caller, usually into a TRef.
    ILexikon* Create() {
        IClassFactory* f = Factory();
        ILexikon* lex = nullptr;
        EXPECT_EQ(f->CreateInstance(nullptr, IID_ILexikon, reinterpret_cast<void**>(&lex)), S_OK);
        f->Release();
        return lex;
    }
    HRESULT CanUnloadNow() { return canUnloadNow_(); }
    DllGetClassObjectFunc GetClassObject() { return getClassObject_; }

private:
    std::string dir_;
    void* handle_ = nullptr;
    DllGetClassObjectFunc getClassObject_ = nullptr;
    DllCanUnloadNowFunc canUnloadNow_ = nullptr;
};

// Releases the object at the end of a test.
struct TRef {
    // The raw pointer is open to the tests because Get and Text take an ILexikon* together with a
    // pointer to the getter.
    ILexikon* p;
    explicit TRef(ILexikon* lex) : p(lex) {}
    ~TRef() {
        if (p) p->Release();
    }
    ILexikon* operator->() const { return p; }
};

// Reads one property through a pointer to the interface method, so the call still goes through the
// vtable. A failing HRESULT is recorded but does not end the test; the value is then zero unless
// the getter wrote it.
template <class T> T Get(ILexikon* lex, HRESULT (ILexikon::*getter)(T*)) {
    T value{};
    EXPECT_EQ((lex->*getter)(&value), S_OK);
    return value;
}

std::string Text(ILexikon* lex, HRESULT (ILexikon::*getter)(const char**)) {
    // The start value is deliberately not null. A getter that reports no text has to write the
    // null itself, otherwise the "<null>" expectation would be met by an untouched variable.
    const char* value = reinterpret_cast<const char*>(1);
    EXPECT_EQ((lex->*getter)(&value), S_OK);
    return Str(value);
}

// Second step of the list protocol: the first call, with a null array, announces the entries plus
// one terminator, and this one fetches them. For first = 3 the array has 4 elements: two entries
// at 0 and 1, the terminator at 2 and a guard at 3.
std::vector<TStrCode> List(int32_t first, const std::function<int32_t(TStrCode*)>& call) {
    std::vector<TStrCode> list(size_t(first > 0 ? first : 1) + 1,
                               TStrCode{reinterpret_cast<const char*>(1), 77});
    EXPECT_EQ(call(list.data()), 0);
    // The terminator is recognised by its null text. The prefilled pointer 1 makes sure that the
    // server wrote this null itself.
    EXPECT_EQ(list[size_t(first - 1)].Text, nullptr) << "terminator";
    EXPECT_NE(list[size_t(first)].Text, nullptr) << "written past the announced count";
    // Drops the terminator and the guard, so the callers compare nothing but real entries.
    list.resize(size_t(first - 1));
    return list;
}

// Turns the server's entries into plain pairs with copied texts, which can be compared by value
// against a literal list.
std::vector<std::pair<std::string, uint32_t>> Entries(const std::vector<TStrCode>& list) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const TStrCode& e : list)
        out.emplace_back(Str(e.Text), e.Kod);
    return out;
}

// One server copy serves the whole suite, while each test creates its own object. Process-wide
// state such as the error code therefore carries over from test to test, and an object left
// unreleased would spoil the CanUnloadNow checks of the unloading test.
class SmallFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Format version 5 is the newest one the server accepts: the seat flag is present from it
        // on, and a version 6 file is refused in the LexikonFiles test.
        const std::string bytes = LexWriteFile(SmallSource(), 5);
        server_ = new TServerCopy("small5", &bytes);
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static TServerCopy* server_;
};
// Null outside the suite's lifetime; SetUpTestSuite fills it before the first test and
// TearDownTestSuite unloads the copy after the last.
TServerCopy* SmallFile::server_ = nullptr;

} // namespace

TEST_F(SmallFile, NewObjectAndTodaysDate) {
    TRef lex(server_->Create());
    // A date alone does not make the data valid; an area has to be set first.
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 0);
    const uint32_t today = Today();
    // The object was created before Today() was called. If midnight falls between the two, the
    // object's date is one day behind, never ahead, which is why just that one difference is
    // accepted.
    const uint32_t datum = Get(lex.p, &ILexikon::get_Datum);
    EXPECT_TRUE(datum == today || datum + 1 == today) << datum; // around midnight
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodKU), 0u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), 0);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_ErrorMessage), "OK");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_ComVersion), "3.9");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_DataVersion), "2010.1");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMVyhlaska), "<null>");
    // 65535 stands for "no office", both before an area is set and for an area whose office the
    // file does not have.
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KPID), 65535);

    // The area set before the date recomputes with today's date.
    EXPECT_EQ(lex->put_KodKU(kStareMesto), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKU), Cp("Staré Město"));
}

TEST_F(SmallFile, AreaAtDate) {
    TRef lex(server_->Create());
    ASSERT_EQ(lex->put_Datum(kDate), S_OK);
    // Setting the area publishes the whole record at once: region, district, municipality, price
    // map and office are looked up from the area's row, and the getters below read the results.
    ASSERT_EQ(lex->put_KodKU(kStareMesto), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), 0);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodKU), kStareMesto);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodKraje), 11);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodOkresu), 1);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodObce), kPraha);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKraje), Cp("Hlavní město Praha"));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevOkresu), Cp("Praha"));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevObce), Cp("Praha"));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKU), Cp("Staré Město"));
    // Comes from the area's own history row, while the population, area size and postal code
    // further down come from the municipality's row.
    EXPECT_DOUBLE_EQ(Get(lex.p, &ILexikon::get_PrumCenaZem), 12.5);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodPrirazkyZP), 11);
    // The server turns the surcharge code into a text itself; the small file holds the number 11
    // and no such text.
    EXPECT_EQ(Text(lex.p, &ILexikon::get_TextPrirazkyZP), Cp("Hlavní město Praha"));
    EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSatelit), 0);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_Statut), 4);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_StatutText), Cp("Statutární město"));
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetCasti), 2);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetKU), 2);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_Vymera), 4962u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetObyvatel), 1300000u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetPracujicich), 650000u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_Vybaveni), 9);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_IsOkres), 1);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodCenySP), 1);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PSC), 11000u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSidlo), 1);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMNazev), Cp("Cenová mapa stavebních pozemků"));
    // Number and date are joined by " z " into one text by the server or its data library; the
    // file holds "5/2007" and "1.1.2008" apart.
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMVyhlaska), "5/2007 z 1.1.2008");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMVestnik), "<null>");
    EXPECT_EQ(Get(lex.p, &ILexikon::get_CMPlatnostOd), 10000u);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_CMPlatnostDo), LEX_DAY_LAST);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMWWW), "www.praha.eu");
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KPID), 1);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPNazev), Cp("Katastrální pracoviště Praha"));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPAdresa), Cp("Pod sídlištěm 9, Praha 8"));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPTelefon), "284041111");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPFax), "284041416");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPEmail), "kp.praha@example.cz");

    // Two areas, neither the seat; an office the file lacks; no price map; the history row by date.
    ASSERT_EQ(lex->put_KodKU(kBenesovUPrahy), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSidlo), 0);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSatelit), 1);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_TextPrirazkyZP), Cp("Obec s 10-25 tis. obyv."));
    EXPECT_EQ(Text(lex.p, &ILexikon::get_StatutText), Cp("Okresní město"));
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KPID), 65535);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPNazev), "<null>");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_KPEmail), "<null>");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMNazev), "<null>");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_CMVyhlaska), "<null>");
    // Without a price map its validity reads as the widest possible range, not as zeros.
    EXPECT_EQ(Get(lex.p, &ILexikon::get_CMPlatnostOd), LEX_DAY_FIRST);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_CMPlatnostDo), LEX_DAY_LAST);
    // Day 40179 falls into the row that starts on 40000.
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetObyvatel), 17000u);
    // A new date alone also recomputes the record for the area already set. Day 39000 lies in the
    // row ending on 39999, so the older count of 16000 appears.
    ASSERT_EQ(lex->put_Datum(39000), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_PocetObyvatel), 16000u);
}

TEST_F(SmallFile, ErrorsKeepThePublishedValuesAndAreShared) {
    TRef lex(server_->Create());
    TRef other(server_->Create());
    ASSERT_EQ(lex->put_Datum(kDate), S_OK);
    ASSERT_EQ(lex->put_KodKU(kKonopiste), S_OK);

    // Error 1 means that the area exists but has no row for the date, error 2 that the code is
    // unknown. Code 0 counts as unknown, and the dates 0 and 5000 both lie before the first valid
    // day 10000.
    struct Case {
        uint32_t datum, kodKU;
        int32_t error;
        const char* text;
    } cases[] = {
        {0, kKonopiste, 1, "Zadaný katastr nemá k datu vyhotovení platná data."},
        {kDate, 123456, 2, "Katastr tohoto čísla v lexikonu nenalezen."},
        {kDate, 0, 2, "Katastr tohoto čísla v lexikonu nenalezen."},
        {5000, kKonopiste, 1, "Zadaný katastr nemá k datu vyhotovení platná data."},
    };
    for (const Case& c : cases) {
        // Brings the object back to a valid record after the previous case. The area comes first
        // and may still fail at the date left over, for example 0 or 5000; the date put after it
        // then finds valid data.
        ASSERT_EQ(lex->put_KodKU(kKonopiste), S_OK);
        ASSERT_EQ(lex->put_Datum(kDate), S_OK);
        ASSERT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1);
        // In the cases with an early date this put already fails and the next one repeats the
        // failure. In the cases with a bad code the date is unchanged and the next put fails. Both
        // setters return S_OK all the same, so clients have to look at ValidData or ErrorCode.
        EXPECT_EQ(lex->put_Datum(c.datum), S_OK);
        EXPECT_EQ(lex->put_KodKU(c.kodKU), S_OK);
        EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 0) << c.datum << " " << c.kodKU;
        EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), c.error) << c.datum << " " << c.kodKU;
        EXPECT_EQ(Text(lex.p, &ILexikon::get_ErrorMessage), Cp(c.text));
        // The other object has not been given a date or an area yet, but it reports the failure
        // caused through the first one.
        EXPECT_EQ(Get(other.p, &ILexikon::get_ErrorCode), c.error) << "one code for the process";
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKU), Cp("Konopiště")) << "previous values remain";
        EXPECT_EQ(Get(lex.p, &ILexikon::get_KodObce), kBenesov);
    }
    // It works the other way too: a successful lookup on one object clears the error seen through
    // the other.
    ASSERT_EQ(other->put_Datum(kDate), S_OK);
    ASSERT_EQ(other->put_KodKU(kNoveMesto), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), 0);
}

TEST_F(SmallFile, ListsOfTheTwoCallProtocol) {
    TRef lex(server_->Create());
    lex->put_Datum(kDate);
    using E = std::vector<std::pair<std::string, uint32_t>>;

    int32_t n = lex->GetKraje(nullptr);
    // Two regions valid at kDate plus the terminator.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetKraje(a); })),
              (E{{Cp("Hlavní město Praha"), 11}, {Cp("Středočeský kraj"), 21}}));
    n = lex->GetOkresy(21, nullptr);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetOkresy(21, a); })), (E{{Cp("Benešov"), 1}}));
    n = lex->GetObce(21, 1, nullptr);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetObce(21, 1, a); })),
              (E{{Cp("Benešov"), kBenesov}}));
    n = lex->GetKUForObec(kBenesov, nullptr);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetKUForObec(kBenesov, a); })),
              (E{{Cp("Benešov u Prahy"), kBenesovUPrahy}, {Cp("Konopiště"), kKonopiste}}))
        << "sorted by name";
    n = lex->GetKUForOkres(21, 1, nullptr);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetKUForOkres(21, 1, a); })),
              (E{{Cp("Konopiště"), kKonopiste}, {Cp("Benešov u Prahy"), kBenesovUPrahy}}))
        << "table order";
    n = lex->GetCasti(nullptr);
    // Five parts plus the terminator; Bukovany is counted although it has no code of its own.
    EXPECT_EQ(n, 6);
    // The days on which something changes for the municipality. 40000 is the start of the second
    // history row, and the 39999 that ends the first one gets no entry. The texts are empty
    // strings and not null, because a null text would end the list.
    n = lex->GetZmenyList(kBenesov, nullptr);
    EXPECT_EQ(Entries(List(n, [&](TStrCode* a) { return lex->GetZmenyList(kBenesov, a); })),
              (E{{"", 1}, {"", 10000}, {"", 40000}, {"", LEX_DAY_LAST}}));

    // Parts of a municipality, sorted: the code with its check digit, or for a part without one
    // the code made from its municipality; the count goes through the argument and an array never
    // receives more than it holds.
    int32_t count = 0;
    // With a null array the count comes back as 3 parts + 1 terminator = 4, and the return value
    // is free for the HRESULT, unlike in the other lists.
    ASSERT_EQ(lex->GetCastiForObec(kBenesov, &count, nullptr), S_OK);
    ASSERT_EQ(count, 4);
    std::vector<TStrCode> parts(5, TStrCode{"x", 9});
    ASSERT_EQ(lex->GetCastiForObec(kBenesov, &count, parts.data()), S_OK);
    // After filling, the count holds the entries without the terminator, so it must be set again
    // before it can serve as a size for another call.
    EXPECT_EQ(count, 3);
    // 40011 becomes 400114 and 40029 becomes 400297 through the check digit. Bukovany gets 529303
    // * 1000 + 1 = 529303001 and stands between the two by name.
    EXPECT_EQ(Entries({parts[0], parts[1], parts[2]}),
              (E{{Cp("Benešov"), 400114}, {"Bukovany", kBenesov * 1000 + 1}, {Cp("Konopiště"), 400297}}));
    EXPECT_EQ(parts[3].Text, nullptr);
    // On entry the count is the size of the array. With room for 2 the server writes one part and
    // the terminator, reports 1 and leaves the third element as it was.
    count = 2;
    parts.assign(4, TStrCode{"x", 9});
    ASSERT_EQ(lex->GetCastiForObec(kBenesov, &count, parts.data()), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(parts[1].Text, nullptr);
    EXPECT_STREQ(parts[2].Text, "x");
    EXPECT_EQ(lex->GetCastiForObec(kBenesov, nullptr, nullptr), E_POINTER);

    // Before all data every list is empty: count + 1 = 1.
    lex->put_Datum(5000);
    EXPECT_EQ(lex->GetKraje(nullptr), 1);
    EXPECT_EQ(lex->GetCasti(nullptr), 1);
    EXPECT_EQ(lex->GetKUForObec(kBenesov, nullptr), 1);
}

TEST_F(SmallFile, PartSearch) {
    TRef lex(server_->Create());
    lex->put_Datum(kDate);
    // The flag chooses between the exact search, GetObceList, and the search by prefix,
    // GetObceListEx. "Pra" finds nothing although there is a municipality Praha, since the names
    // searched are those of the parts. An empty prefix finds nothing rather than everything.
    struct Case {
        const char* name;
        bool prefix;
        std::vector<std::string> parts; // Cast of each entry; empty: nothing found (0)
    } cases[] = {
        {"Benešov", false, {"Benešov"}}, // the alphabetically first part
        {"Konopiště", false, {"Konopiště"}},
        {"KONOPIŠTĚ", false, {"Konopiště"}},
        {"Kon", false, {}},
        {"Kon", true, {"Konopiště"}},
        {"B", true, {"Benešov", "Bukovany"}},
        {"Staré Město", true, {"Staré Město"}},
        {"Pra", true, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        const std::string name = Cp(c.name);
        auto call = [&](TObceList* a) {
            return c.prefix ? lex->GetObceListEx(name.c_str(), a) : lex->GetObceList(name.c_str(), a);
        };
        // No match gives 0 and not 1, so this protocol differs from GetKraje, where an empty list
        // still announces its terminator.
        const int32_t n = call(nullptr);
        if (c.parts.empty()) {
            EXPECT_EQ(n, 0) << c.name;
            continue;
        }
        ASSERT_EQ(n, int32_t(c.parts.size() + 1)) << c.name;
        // One element more than announced. It is filled with 0xAB, so that a write beyond the
        // terminator would show as a change to zero.
        std::vector<TObceList> list(size_t(n) + 1);
        std::memset(&list.back(), 0xAB, sizeof(TObceList));
        ASSERT_EQ(call(list.data()), 0);
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(Str(list[i].Cast), Cp(c.parts[i].c_str())) << c.name;
        const TObceList zero{};
        EXPECT_EQ(std::memcmp(&list[c.parts.size()], &zero, sizeof zero), 0) << "all-zero terminator";
        EXPECT_NE(std::memcmp(&list.back(), &zero, sizeof zero), 0) << "written past the announced count";
    }
    // Room for exactly one match and its terminator, which is enough for an exact search of
    // Konopiště in this data.
    TObceList one[2];
    const std::string konopiste = Cp("Konopiště");
    ASSERT_EQ(lex->GetObceList(konopiste.c_str(), one), 0);
    EXPECT_EQ(Str(one[0].Obec), Cp("Benešov"));
    EXPECT_EQ(Str(one[0].Okres), Cp("Benešov"));
    EXPECT_EQ(Str(one[0].Kraj), Cp("Středočeský kraj"));
    // Here the code comes as stored, without the check digit that GetCastiForObec appends
    // (400297).
    EXPECT_EQ(one[0].Kod, 40029u);
    EXPECT_EQ(one[0].PSC, 25601u);
    EXPECT_EQ(lex->GetObceList(nullptr, nullptr), 0);
}

TEST_F(SmallFile, ConversionsTextsAndNames) {
    TRef lex(server_->Create());
    lex->put_Datum(kDate);
    // The odd start value shows whether a conversion really writes its results, above all the
    // zeros expected for an unknown region.
    uint8_t a = 0xEE, b = 0xEE;
    uint16_t ua = 0, ub = 0;
    EXPECT_EQ(lex->Kraj2Region(11, 1, &a, &b), S_OK);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(uint8_t(31), uint8_t(1)));
    // Zero as the second number is accepted and answered with district 11, so this direction is
    // not a plain reversal of the call above, which started from district 1.
    EXPECT_EQ(lex->Region2Kraj(31, 0, &a, &b), S_OK);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(uint8_t(11), uint8_t(11)));
    EXPECT_EQ(lex->Kraj2UIR(21, 1, &ua, &ub), S_OK);
    EXPECT_EQ(std::make_pair(ua, ub), std::make_pair(uint16_t(27), uint16_t(3201)));
    EXPECT_EQ(lex->UIR2Kraj(27, 3201, &a, &b), S_OK);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(uint8_t(21), uint8_t(1)));
    // An unknown pair is no failure: the call returns S_OK and both results become zero, which
    // callers have to check for.
    EXPECT_EQ(lex->Region2Kraj(99, 99, &a, &b), S_OK);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(uint8_t(0), uint8_t(0)));

    // A failing conversion reports through the error information.
    EXPECT_EQ(lex->Kraj2UIR(21, 1, nullptr, &ub), DISP_E_EXCEPTION);
    IErrorInfo* info = nullptr;
    // GetErrorInfo passes ownership of the error object to the caller, as GetSource does with its
    // string; hence the Release and the SysFreeString below.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR source = nullptr;
    GUID guid = GUID_NULL;
    info->GetSource(&source);
    info->GetGUID(&guid);
    EXPECT_EQ(std::u16string(source), u"VizAvo.Lexikon");
    EXPECT_TRUE(guid == IID_ILexikon);
    SysFreeString(source);
    info->Release();
    // Automation clients ask for this interface before they trust the error information, so the
    // server has to confirm it for ILexikon.
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(lex->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ILexikon), S_OK);
    support->Release();

    // Czech order treats "ch" as one letter between h and i, so Chrudim follows Hradec and
    // precedes Ivančice. A byte comparison would put Chrudim before both.
    EXPECT_GT(lex->StrCmp("Chrudim", "Hradec"), 0);
    EXPECT_LT(lex->StrCmp("Chrudim", Cp("Ivančice").c_str()), 0);
    EXPECT_EQ(lex->StrCmp("abc", "ABC"), 0);
    EXPECT_EQ(Str(lex->GetTextCenySP(1, 1)), Cp("Hlavní město Praha"));
    EXPECT_EQ(Str(lex->GetTextCenySP(2, 6)), "Brno, Ostrava");
    EXPECT_EQ(Str(lex->GetTextCenySP(11, 8)), Cp("Obec dle vyhl. 540/02 Sb. § 28 odst. 1 b)"));

    // Takes the code without the check digit. For a part that has no area of the same name the
    // result is Benešov u Prahy, the same area that Get1KUForObec gives for the municipality.
    EXPECT_EQ(lex->GetKUForCast(40029), kKonopiste);
    EXPECT_EQ(lex->GetKUForCast(kBenesov * 1000 + 1), kBenesovUPrahy); // Bukovany: no area of its own
    EXPECT_EQ(lex->GetKUForCast(0xFFFFFFFF), 0u);
    // Neither Benešov area has the seat flag. The one expected is second in the table and first by
    // name.
    EXPECT_EQ(lex->Get1KUForObec(kBenesov), kBenesovUPrahy);
    EXPECT_EQ(lex->Get1KUForObec(1), 0u);
    // A start value that is neither a valid code nor LEX_NO_CODE, so both outcomes below have to
    // be written by the call.
    uint32_t kod = 5;
    EXPECT_EQ(lex->Str2KodKU(Cp("Konopiště").c_str(), &kod), S_OK);
    EXPECT_EQ(kod, kKonopiste);
    EXPECT_EQ(lex->Str2KodKU("Nic", &kod), S_OK);
    // An unknown name still returns S_OK; the code LEX_NO_CODE is the sign of failure. A missing
    // result pointer, in contrast, fails through the error information.
    EXPECT_EQ(kod, LEX_NO_CODE);
    EXPECT_EQ(lex->Str2KodKU("Nic", nullptr), DISP_E_EXCEPTION);
    // None of these changed the published values.
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 0);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_KodKU), 0u);
}

// The slots of the vtable are the contract with clients built apart from the server: the first
// method of ILexikon at slot 7, StrCmp (method 27) at 34, the last at 69.
TEST_F(SmallFile, VtableSlots) {
    TRef lex(server_->Create());
    ASSERT_EQ(lex->put_Datum(kDate), S_OK);
    // The first word of the object points to its vtable. Slots 0 to 6 belong to the three methods
    // of IUnknown and the four of IDispatch. The calls below pass the object as an ordinary first
    // argument, as the C++ ABI of the platform does with this.
    void** vtable = *reinterpret_cast<void***>(lex.p);
    uint32_t datum = 0;
    reinterpret_cast<HRESULT (*)(ILexikon*, uint32_t*)>(vtable[7])(lex.p, &datum);
    EXPECT_EQ(datum, kDate);
    EXPECT_GT(reinterpret_cast<int32_t (*)(ILexikon*, const char*, const char*)>(vtable[34])(lex.p, "b", "a"),
              0);
    // The prefix "B" matches Benešov and Bukovany at kDate, so the size query gives 2 + 1 = 3. The
    // return type has the same width as the count and is merely read as a number.
    EXPECT_EQ(
        reinterpret_cast<HRESULT (*)(ILexikon*, const char*, TObceList*)>(vtable[69])(lex.p, "B", nullptr),
        3);
}

TEST_F(SmallFile, Automation) {
    TRef lex(server_->Create());
    // Starts at 9 so that the zero, meaning that no type information is offered, has to come from
    // the server.
    uint32_t count = 9;
    EXPECT_EQ(lex->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);

    // Every member's name gives its dispatch identifier, in any case.
    std::vector<DISPID> seen;
    // Walks the same member table that the test program shares with the server's header, so a
    // member added there is covered without a change here.
    for (const TLexikonMember& m : LEXIKON_MEMBERS) {
        std::u16string name;
        // Widening character by character is enough because the member names are plain ASCII.
        for (const char* p = m.name; *p; ++p)
            name.push_back(char16_t(*p));
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        EXPECT_EQ(lex->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK) << m.name;
        EXPECT_EQ(id, m.dispid);
        seen.push_back(id);
    }
    // Sorting puts equal identifiers side by side, where adjacent_find detects them.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "dispatch identifiers unique";
    std::u16string lower = u"getobcelistex", unknown = u"Neznamy";
    LPOLESTR names[] = {lower.data()};
    DISPID id = 0;
    EXPECT_EQ(lex->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 61);
    names[0] = unknown.data();
    EXPECT_EQ(lex->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    // An unknown name must also overwrite the identifier, which still holds 61 from the call
    // before.
    EXPECT_EQ(id, DISPID_UNKNOWN);

    // Put the date and the area, read a text and a number, call a method.
    VARIANT arg, result;
    VariantInit(&arg);
    VariantInit(&result);
    // A property put carries its new value as a named argument with this reserved identifier; the
    // DISPPARAMS below therefore counts one argument and one named argument.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS one{&arg, &put, 1, 1};
    arg.vt = VT_I4;
    // The value is sent as a signed VT_I4 although the property is unsigned, so the server has to
    // convert it. The structure points to arg, and changing arg is enough for the next put.
    arg.lVal = int32_t(kDate);
    EXPECT_EQ(lex->Invoke(41, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr), S_OK);
    arg.lVal = int32_t(kKonopiste);
    EXPECT_EQ(lex->Invoke(43, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(lex->Invoke(1, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    // Through Invoke texts arrive as UTF-16 strings, not as the Windows-1250 bytes of the direct
    // getters; the last two accented letters are written as escapes.
    EXPECT_EQ(std::u16string(result.bstrVal), u"Konopi\u0161t\u011B");
    // The result owns its string and has to be cleared before the variable is used for the next
    // call.
    VariantClear(&result);
    // Clients that cannot tell a property from a method without arguments pass both flags
    // together, and the getter has to answer to that as well.
    ASSERT_EQ(lex->Invoke(8, GUID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, &result, nullptr,
                          nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_UI4);
    EXPECT_EQ(result.ulVal, kBenesov);
    VARIANT two[2];
    VariantInit(&two[0]);
    VariantInit(&two[1]);
    two[1].vt = VT_BSTR; // arguments stand in reverse order
    two[1].bstrVal = SysAllocString(u"Chrudim");
    two[0].vt = VT_BSTR;
    two[0].bstrVal = SysAllocString(u"Hradec");
    DISPPARAMS args{two, nullptr, 2, 0};
    // Identifier 2 is the text comparison. Read in the right order it compares Chrudim with Hradec
    // and is positive; with the arguments swapped the sign would turn.
    ASSERT_EQ(lex->Invoke(2, GUID_NULL, 0, DISPATCH_METHOD, &args, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_GT(result.lVal, 0);
    VariantClear(&two[0]);
    VariantClear(&two[1]);
    EXPECT_EQ(lex->Invoke(26, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(lex->Invoke(44, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND)
        << "read-only property";
}

TEST_F(SmallFile, InterfacesAggregationAndUnloading) {
    ILexikon* lex = server_->Create();
    ASSERT_NE(lex, nullptr);
    // The object just created holds the library. The later S_OK checks also rely on the earlier
    // tests having released what they took from this shared copy.
    EXPECT_EQ(server_->CanUnloadNow(), S_FALSE);
    void* p = nullptr;
    EXPECT_EQ(lex->QueryInterface(IID_IDispatch, &p), S_OK);
    // IDispatch and ILexikon share one vtable, so the query returns the same address.
    EXPECT_EQ(p, static_cast<void*>(static_cast<IDispatch*>(lex)));
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(lex->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
    // A refused query has to clear the result pointer, which still held the address from the
    // successful one.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(lex->Release(), 0u);
    EXPECT_EQ(server_->CanUnloadNow(), S_OK);

    IClassFactory* factory = nullptr;
    // A class identifier the server does not know, here simply the interface's own, is refused
    // before any factory is made.
    EXPECT_EQ(server_->GetClassObject()(IID_ILexikon, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    factory = server_->Factory();
    EXPECT_EQ(server_->CanUnloadNow(), S_FALSE) << "a factory held keeps the library";
    // The lock is kept by the server and not by the factory: it outlives the factory released
    // next, and a different factory object removes it below.
    factory->LockServer(1);
    factory->Release();
    EXPECT_EQ(server_->CanUnloadNow(), S_FALSE) << "locked";
    factory = server_->Factory();
    factory->LockServer(0);

    // Aggregated: only the inner IUnknown is handed out; the interface delegates to the outer object.
    struct TOuter : IUnknown {
        int refs = 1;
        IUnknown* inner = nullptr;
        HRESULT QueryInterface(REFIID iid, void** object) override {
            if (iid == IID_IUnknown) {
                *object = this;
                ++refs;
                return S_OK;
            }
            return inner->QueryInterface(iid, object);
        }
        ULONG AddRef() override { return ULONG(++refs); }
        ULONG Release() override { return ULONG(--refs); }
    } outer;
    void* object = nullptr;
    // With an outer object the only interface that may be asked for at creation is IUnknown, since
    // the outer object needs the non-delegating one to control the inner object's life.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_ILexikon, &object), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    ILexikon* aggregated = nullptr;
    // Asked through the inner IUnknown, the interface adds its reference to the outer object: the
    // count goes from 1 to 2 and not the inner one.
    ASSERT_EQ(outer.inner->QueryInterface(IID_ILexikon, reinterpret_cast<void**>(&aggregated)), S_OK);
    EXPECT_EQ(outer.refs, 2) << "the interface's reference is the outer object's";
    IUnknown* back = nullptr;
    // Identity rule of COM: from an aggregated interface the query for IUnknown has to lead to the
    // outer object. This raises the count to 3, and the two releases below bring it back to 1.
    ASSERT_EQ(aggregated->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, &outer);
    back->Release();
    aggregated->Release();
    EXPECT_EQ(outer.refs, 1);
    // The inner IUnknown keeps a count of its own, and this is its last reference, so the object
    // is destroyed here while the outer one lives on.
    EXPECT_EQ(outer.inner->Release(), 0u);
    factory->Release();
    EXPECT_EQ(server_->CanUnloadNow(), S_OK);
}

// Files the server cannot use: it is still created and reports why.
TEST(LexikonFiles, MissingNewerDamagedAndOlder) {
    const TLexSource source = SmallSource();
    const std::string v5 = LexWriteFile(source, 5);
    const std::string v6 = LexWriteFile(source, 6), v4 = LexWriteFile(source, 4),
                      v2 = LexWriteFile(source, 2);
    // Cutting the last 40 bytes leaves the beginning of the file intact, so the damage is not
    // visible from the version alone.
    const std::string truncated = v5.substr(0, v5.size() - 40);
    // A value of -1 skips the check for that case. For the missing and the newer file the data
    // stay empty: one announced element is just the terminator, and a lookup replaces the load
    // error with 2, area not found. The readable versions give 2 regions + 1 = 3.
    struct Case {
        const char* name;
        const std::string* data;
        int32_t error;
        int32_t afterLookup; // error after put_KodKU of an area of the file
        int32_t kraje;
    } cases[] = {
        {"missing", nullptr, 3, 2, 1}, {"newer", &v6, 4, 2, 1},    {"truncated", &truncated, 255, -1, -1},
        {"version4", &v4, 0, 0, 3},    {"version2", &v2, 0, 0, 3},
    };
    for (const Case& c : cases) {
        // The order of these two matters: the object is destroyed first and the library unloaded
        // after it, at the end of each round.
        TServerCopy server(c.name, c.data);
        TRef lex(server.Create());
        ASSERT_NE(lex.p, nullptr) << c.name;
        EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), c.error) << c.name;
        EXPECT_EQ(Text(lex.p, &ILexikon::get_ErrorMessage), Cp(LexikonErrorTextUtf8(c.error))) << c.name;
        lex->put_Datum(kDate);
        lex->put_KodKU(kStareMesto);
        if (c.afterLookup >= 0) {
            EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), c.afterLookup) << c.name;
        }
        if (c.kraje >= 0) {
            EXPECT_EQ(lex->GetKraje(nullptr), c.kraje) << c.name;
        }
        // Cases are told apart by the address of their data, so no extra field is needed. Staré
        // Město has the seat flag in the source, but a version 4 file yields 0.
        if (c.data == &v4) {
            EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSidlo), 0) << "no seat flag before version 5";
        }
        if (c.data == &v2) {
            // The source says "2010.1", which a version 4 file still delivers; a version 2 file
            // makes the server report "4.0" instead.
            EXPECT_EQ(Text(lex.p, &ILexikon::get_DataVersion), "4.0");
        }
        if (c.data == &v4) {
            EXPECT_EQ(Text(lex.p, &ILexikon::get_DataVersion), "2010.1");
        }
    }
    // A number without a text of its own falls back to the general message for an unknown error.
    EXPECT_EQ(Str(LexikonErrorTextUtf8(7)), "V lexikonu měst a obcí došlo k neznámé chybě.");
}

// ---------------------------------------------------------------------------------------------------
// The built library with the generated data, registered in the sandboxed registry.

namespace {

using testutils::MachineKeyExists;
using testutils::MachineValue;

// Calls an exported registration function of the built library. The canonical path has links
// resolved, so it can be compared literally with the path the server writes into the registry.
HRESULT CallServer(const char* entry) {
    return testutils::CallServerEntry(fs::canonical(LEXIKON_SERVER).string(), entry);
}

// The braces hold the class, library and interface identifiers. They are spelled out as text here
// so that the registry content is checked against fixed values and not against the constants the
// server uses.
const std::string kClsKey = "Software\\Classes\\CLSID\\{7543B7E0-F3F8-4648-B74D-4515DE49CD56}";
const std::string kLibKey = "Software\\Classes\\TypeLib\\{1530A7FB-12AB-48CF-8C36-8FA7F64D7C82}";
const std::string kIfKey = "Software\\Classes\\Interface\\{D1AA28DE-2B25-45D9-92FF-0CCB7E763EB4}";

} // namespace

TEST(LexikonRegistered, RegistrationWritesAndRemovesTheKeys) {
    const std::string path = fs::canonical(LEXIKON_SERVER).string();
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
    // A null value name reads the default value of the key. The description is stored in
    // Windows-1250 bytes, like the texts of the interface.
    EXPECT_EQ(MachineValue(kClsKey, nullptr), Cp("Malý lexikon měst a obcí"));
    EXPECT_EQ(MachineValue(kClsKey + "\\InprocServer32", nullptr), path);
    EXPECT_EQ(MachineValue(kClsKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(MachineValue(kClsKey + "\\ProgID", nullptr), "VizAvo.Lexikon");
    EXPECT_EQ(MachineValue("Software\\Classes\\VizAvo.Lexikon\\CLSID", nullptr),
              "{7543B7E0-F3F8-4648-B74D-4515DE49CD56}");
    EXPECT_EQ(MachineValue(kLibKey + "\\1.3", nullptr), "VizAvo Library");
    EXPECT_EQ(MachineValue(kLibKey + "\\1.3\\0\\linux64", nullptr), path);
    EXPECT_EQ(MachineValue(kIfKey, nullptr), "ILexikon");
    EXPECT_EQ(MachineValue(kIfKey + "\\TypeLib", nullptr), "{1530A7FB-12AB-48CF-8C36-8FA7F64D7C82}");

    ASSERT_EQ(CallServer("DllUnregisterServer"), S_OK);
    for (const std::string& key :
         {kClsKey, std::string("Software\\Classes\\VizAvo.Lexikon"), kLibKey, kIfKey})
        EXPECT_FALSE(MachineKeyExists(key)) << key;
    // With the keys gone, creation has to fail with the class not registered; this also shows that
    // no earlier test has left another registration in place.
    ILexikon* lex = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_INPROC_SERVER, IID_ILexikon,
                               reinterpret_cast<void**>(&lex)),
              REGDB_E_CLASSNOTREG);

    // The registration tool: an absolute path only.
    const std::string tool = LEXIKON_REGSVR;
    // The shell appends the exit code to the output, so one comparison covers both. The command
    // runs in the library's own folder, where the bare name does exist; it is refused for being
    // relative, not for being missing.
    EXPECT_NE(testutils::RunCommand("cd " + fs::path(path).parent_path().string() + " && " + tool +
                                    " ComVXLexikon.so; echo rc=$?"),
              "rc=0\n");
    EXPECT_FALSE(MachineKeyExists(kClsKey));
    // An exact match also means that the tool prints nothing on success, including on its error
    // stream.
    EXPECT_EQ(testutils::RunCommand(tool + " " + path + " 2>&1; echo rc=$?"), "rc=0\n");
    EXPECT_EQ(MachineValue(kClsKey + "\\InprocServer32", nullptr), path);
    EXPECT_EQ(testutils::RunCommand(tool + " -u " + path + " 2>&1; echo rc=$?"), "rc=0\n");
    EXPECT_FALSE(MachineKeyExists(kClsKey));
}

// Created by its ProgID through the registry, the server answers from the generated file as the
// data library itself does.
TEST(LexikonRegistered, GeneratedDataByProgID) {
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
    CLSID clsid = GUID_NULL;
    ASSERT_EQ(CLSIDFromProgID(LEXIKON_PROGID, &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Lexikon);
    ILexikon* created = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ILexikon,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    TRef lex(created);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), 0);
    // The day is taken from the server and handed to the data library below, so both sides use the
    // same date even if midnight passes during the test.
    const uint32_t today = Get(lex.p, &ILexikon::get_Datum);
    EXPECT_EQ(lex->GetKraje(nullptr), 15) << "the 14 regions";

    uint32_t kod = 0;
    ASSERT_EQ(lex->Str2KodKU(Cp("Staré Město").c_str(), &kod), S_OK);
    // Str2KodKU returns S_OK for an unknown name as well, so the code itself has to be checked
    // before it is put.
    ASSERT_NE(kod, LEX_NO_CODE);
    ASSERT_EQ(lex->put_KodKU(kod), S_OK);
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1);
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevObce), "Praha");
    EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKraje), Cp("Hlavní město Praha"));
    EXPECT_EQ(Get(lex.p, &ILexikon::get_Statut), 4);

    // Every area valid today, compared with the data library reading the same file.
    TLexikonData data(LEXIKON_DAT);
    ASSERT_EQ(data.LastError(), 0u);
    int compared = 0;
    for (const TLexKU& row : data.Areas()) {
        if (row.PlatnostOd > today || row.PlatnostDo < today) continue;
        TLexArea expected;
        // Rows that the data library itself cannot resolve today give nothing to compare with and
        // are passed over.
        if (data.FindKU(today, row.KodKU, &expected) != 0) continue;
        ASSERT_EQ(lex->put_KodKU(row.KodKU), S_OK);
        ASSERT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1) << row.KodKU;
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKU), Str(expected.NazevKU));
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevObce), Str(expected.NazevObce));
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevOkresu),
                  Str(data.DistrictName(today, expected.KodKraje, expected.KodOkresu)));
        EXPECT_EQ(Get(lex.p, &ILexikon::get_KodObce), expected.KodObce);
        EXPECT_EQ(Get(lex.p, &ILexikon::get_PSC), expected.PSC);
        EXPECT_DOUBLE_EQ(Get(lex.p, &ILexikon::get_PrumCenaZem), expected.PrumCenaZem);
        EXPECT_EQ(Get(lex.p, &ILexikon::get_IsSidlo), LexIsSidlo(expected));
        const TLexOffice* office = data.FindOffice(expected.KodUradu);
        // An area may name an office that the file lacks; the server then has to report
        // LEX_NO_OFFICE and not the unresolved number.
        EXPECT_EQ(Get(lex.p, &ILexikon::get_KPID), office ? office->Cislo : LEX_NO_OFFICE);
        ++compared;
    }
    // Guards against a loop that skips its rows and passes without having compared anything worth
    // the name.
    EXPECT_GT(compared, 50);
    ASSERT_EQ(CallServer("DllUnregisterServer"), S_OK);
}

// Real areas of every region, from the territorial register, through the interface.
TEST(LexikonRegistered, RealAreasOfEveryRegion) {
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
    ILexikon* created = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Lexikon, nullptr, CLSCTX_INPROC_SERVER, IID_ILexikon,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    TRef lex(created);
    // What is expected for one area. The region is not listed; it is collected from the server
    // during the loop.
    struct Case {
        uint32_t kodKU;
        const char* area;
        uint32_t kodObce;
        const char* obec;
        const char* okres;
    };
    const Case cases[] = {
        {703885, "Neštětice", 530310, "Neveklov", "Benešov"},
        {704130, "Tuchyně", 530298, "Netvořice", "Benešov"},
        {602582, "Benice", 554782, "Praha", "Hlavní město Praha"},
        {756571, "Lomec", 545082, "Strážkovice", "České Budějovice"},
        {736996, "Putimov", 598755, "Putimov", "Pelhřimov"},
        {601641, "Čečín", 553441, "Bělá nad Radbuzou", "Domažlice"},
        {630381, "Brtná u Dolního Žandova", 554502, "Dolní Žandov", "Cheb"},
        {738280, "Radonice u Kadaně", 563323, "Radonice", "Chomutov"},
        {600288, "Albrechtice v Jizerských horách", 563528, "Albrechtice v Jizerských horách",
         "Jablonec nad Nisou"},
        {600610, "Velké Babice", 569828, "Babice", "Hradec Králové"},
        {603244, "Běstvina", 571181, "Běstvina", "Chrudim"},
        {710024, "Oldřichovice u Napajedel", 549444, "Oldřichovice", "Zlín"},
        {605310, "Blatnice pod Svatým Antonínkem", 586048, "Blatnice pod Svatým Antonínkem", "Hodonín"},
        {604534, "Bílovice", 589276, "Bílovice-Lutotín", "Prostějov"},
        {780359, "Věřňovice", 598968, "Dolní Lutyně", "Karviná"},
    };
    std::set<int32_t> regions;
    for (const Case& c : cases) {
        // No date is put, so the areas are looked up with the object's initial date, today.
        ASSERT_EQ(lex->put_KodKU(c.kodKU), S_OK);
        ASSERT_EQ(Get(lex.p, &ILexikon::get_ValidData), 1) << c.kodKU;
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevKU), Cp(c.area));
        EXPECT_EQ(Get(lex.p, &ILexikon::get_KodObce), c.kodObce);
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevObce), Cp(c.obec));
        EXPECT_EQ(Text(lex.p, &ILexikon::get_NazevOkresu), Cp(c.okres));
        regions.insert(Get(lex.p, &ILexikon::get_KodKraje));
    }
    // There are 15 areas, and the first two lie in the same district and so the same region, which
    // leaves 14 distinct regions.
    EXPECT_EQ(regions.size(), 14u);
    // The way back from name to code, for two areas whose names lead to a single code each.
    for (const char* name : {"Neštětice", "Tuchyně"}) {
        uint32_t kod = 0;
        ASSERT_EQ(lex->Str2KodKU(Cp(name).c_str(), &kod), S_OK);
        EXPECT_EQ(kod, std::string(name) == "Tuchyně" ? 704130u : 703885u) << name;
    }
    ASSERT_EQ(CallServer("DllUnregisterServer"), S_OK);
}

// The install step copies the server with its data and registers the installed copy, which is then
// the one created by ProgID.
TEST(LexikonRegistered, TheInstallStepRegistersTheInstalledServer) {
    const std::string prefix = testutils::MakeTempDir("prefix");
    // DESTDIR is removed from the environment because CMake would put it in front of the prefix,
    // and the files would land outside the temporary folder. The error stream is merged in, so a
    // failed install shows its reason in the assertion message.
    const std::string out =
        testutils::RunCommand("env -u DESTDIR '" + std::string(TRX_CMAKE) + "' --install '" + TRX_BUILD_DIR +
                              "' --component lexikon --prefix '" + prefix + "' 2>&1; echo rc=$?");
    ASSERT_NE(out.find("rc=0\n"), std::string::npos) << out;
    const std::string dir = prefix + "/" + TRX_INSTALL_LIBDIR;
    const std::string server = fs::canonical(dir + "/ComVXLexikon.so").string();
    EXPECT_TRUE(fs::exists(dir + "/LEXIKON.DAT"));
    // This test calls no registration function itself, so the path found here must have been
    // written by the install step.
    EXPECT_EQ(MachineValue(kClsKey + "\\InprocServer32", nullptr), server);
    EXPECT_EQ(MachineValue("Software\\Classes\\VizAvo.Lexikon\\CLSID", nullptr),
              "{7543B7E0-F3F8-4648-B74D-4515DE49CD56}");

    CLSID clsid = GUID_NULL;
    ASSERT_EQ(CLSIDFromProgID(LEXIKON_PROGID, &clsid), S_OK);
    ILexikon* created = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ILexikon,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    TRef lex(created);
    // The address of a method taken from the object's vtable lies in the library whose code really
    // runs. Its module path tells the installed copy from the built one, which would otherwise
    // give the same answers.
    void** vtable = *reinterpret_cast<void***>(lex.p);
    EXPECT_EQ(platform::ComModulePathOf(vtable[7]), server) << "the installed copy answers";
    EXPECT_EQ(Get(lex.p, &ILexikon::get_ErrorCode), 0) << "its data file beside it";
    EXPECT_EQ(lex->GetKraje(nullptr), 15);
}
