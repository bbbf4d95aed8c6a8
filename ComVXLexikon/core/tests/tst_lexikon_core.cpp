// The lexicon's data file reader, look-ups, lists, collation, codes and texts, on small files that the
// tests write themselves.

#include "Cp1250.h"
#include "LexikonData.h"
#include "LexikonWriter.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// cp1250 of a UTF-8 literal (the code-page library's conversion, checked against iconv on its own).
std::string cp(const char* utf8) {
    return Utf8ToCp1250(utf8);
}
std::string Str(const char* s) {
    // A null from a look-up becomes readable text, so a wrong result shows up as a failed
    // comparison; building a std::string from null is undefined.
    return s ? s : "<null>";
}

constexpr uint32_t kToday = 45000;      // 15.3.2023
constexpr uint32_t kBefore2000 = 36000; // 23.7.1998

TLexKUHistory KUHist(double price, uint8_t surcharge, uint8_t satellite, uint32_t from, uint32_t to) {
    TLexKUHistory h;
    h.PrumCenaZem = price;
    h.KodPrirazkyZP = surcharge;
    h.IsSatelit = satellite;
    h.PlatnostOd = from;
    h.PlatnostDo = to;
    return h;
}

TLexObecHistory ObecHist(uint8_t statut, uint32_t population, uint8_t priceCode, uint32_t psc, uint32_t from,
                         uint32_t to) {
    // Only the values that the tests vary are arguments. The fixed ones (3 parts, 2 areas, 49621,
    // 7) differ from each other, so fields read in the wrong order would show.
    TLexObecHistory h;
    h.Statut = statut;
    h.PocetCasti = 3;
    h.PocetKU = 2;
    h.Vymera = 49621;
    h.PocetObyvatel = population;
    h.PocetPracujicich = population / 2;
    h.Vybaveni = 7;
    h.IsOkres = 1;
    h.KodCenySP = priceCode;
    h.PSC = psc;
    h.PlatnostOd = from;
    h.PlatnostDo = to;
    return h;
}

// A small lexicon with history: Prague and Brno, a region renamed in 2001, an area whose rows all
// ended, an area whose municipality rows all ended.
TLexSource Fixture() {
    TLexSource s;
    s.Header = cp("Zkušební data");
    s.DataVersion = "7.3";
    // The two rows of region 62 meet without a gap: day 37041 belongs to the old name and 37042 to
    // the new one. Region 99 ended on day 100, so two regions are valid at kToday.
    s.Regions = {{11, cp("Hlavní město Praha"), LEX_DAY_FIRST, LEX_DAY_LAST},
                 {62, cp("Brněnský kraj"), LEX_DAY_FIRST, 37041},
                 {62, cp("Jihomoravský kraj"), 37042, LEX_DAY_LAST},
                 {99, cp("Zaniklý kraj"), LEX_DAY_FIRST, 100}};
    s.Districts = {{11, 1, cp("Praha"), LEX_DAY_FIRST, LEX_DAY_LAST},
                   {62, 2, cp("Brno-město"), LEX_DAY_FIRST, LEX_DAY_LAST},
                   {62, 3, cp("Brno-venkov"), LEX_DAY_FIRST, LEX_DAY_LAST}};
    TLexSource::Obec praha{11, 1, 554782, cp("Praha"), {}, LEX_DAY_FIRST, LEX_DAY_LAST};
    // The history changes between days 36525 and 36526, that is at the turn of 1999 to 2000;
    // kBefore2000 and kToday lie on either side of it.
    praha.History = {ObecHist(4, 1200000, 1, 11000, LEX_DAY_FIRST, 36525),
                     ObecHist(4, 1357326, 1, 11000, 36526, LEX_DAY_LAST)};
    TLexSource::Obec brno{
        62, 2, 582786, cp("Brno"), {ObecHist(4, 380000, 2, 60200, 1, LEX_DAY_LAST)}, 1, LEX_DAY_LAST};
    // This municipality ended on day 100, but one of its parts and one of its areas are still
    // valid. They test what a look-up gives when only the owner is gone.
    TLexSource::Obec gone{62, 3, 111112, cp("Zaniklá"), {ObecHist(1, 50, 0, 66401, 1, 100)}, 1, 100};
    s.Obce = {praha, brno, gone};
    // Deliberately out of order, so that the sorting in LexWriteFile has work to do: "Albertov" is
    // ninth here and must come first in the file. "Malá Strana" has no code of its own.
    s.Parts = {
        {554782, 49000, cp("Hradčany"), 11800, LEX_DAY_FIRST, LEX_DAY_LAST},
        {554782, 49001, cp("Staré Město"), 11000, LEX_DAY_FIRST, LEX_DAY_LAST},
        {554782, LEX_NO_CODE, cp("Malá Strana"), 11800, LEX_DAY_FIRST, LEX_DAY_LAST},
        {554782, 49002, cp("Praha"), 11000, LEX_DAY_FIRST, LEX_DAY_LAST},
        {582786, 41180, cp("Veveří"), 60200, LEX_DAY_FIRST, LEX_DAY_LAST},
        {582786, 41190, cp("Žabovřesky"), 61600, LEX_DAY_FIRST, LEX_DAY_LAST},
        {582786, 41191, cp("Chrlice"), 64300, LEX_DAY_FIRST, LEX_DAY_LAST},
        {582786, 41192, cp("Hradčany"), 60200, LEX_DAY_FIRST, 36525},        // a namesake that ended
        {582786, 41193, cp("Albertov"), 60200, LEX_DAY_FIRST, LEX_DAY_LAST}, // first of the table
        {111112, 41194, cp("Prachovice"), 66401, LEX_DAY_FIRST, LEX_DAY_LAST},
    };
    // The first area of Prague has no seat flag and the second has one, which separates look-ups
    // by position from those by flag.
    TLexSource::KU hradcany{11, 1, 554782, cp("Hradčany"), {}, 727001, 1, 0, LEX_DAY_FIRST, LEX_DAY_LAST};
    hradcany.History = {KUHist(10.5, 11, 0, LEX_DAY_FIRST, 36525), KUHist(12.25, 11, 1, 36526, LEX_DAY_LAST)};
    TLexSource::KU stare{11, 1, 554782, cp("Staré Město"), {}, 727002, 1, 1, LEX_DAY_FIRST, LEX_DAY_LAST};
    TLexSource::KU mesto{62,     2, 582786, cp("Město Brno"), {KUHist(20, 21, 0, 1, LEX_DAY_LAST)},
                         610001, 2, 1,      LEX_DAY_FIRST,    LEX_DAY_LAST};
    TLexSource::KU veveri{62, 2, 582786, cp("Veveří"), {}, 610002, 2, 0, LEX_DAY_FIRST, 36525};
    // Two rows share the code 610003, one valid on days 1 to 100 and the next on 101 to 200. They
    // test the choice between rows and the case where all of them have ended.
    TLexSource::KU old1{62, 2, 582786, cp("Starý katastr"), {KUHist(1, 0, 0, 1, 100)}, 610003, 9, 0, 1, 100};
    TLexSource::KU old2{62, 2,   582786, cp("Starý katastr II"), {KUHist(2, 0, 0, 101, 200)}, 610003, 9,
                        0,  101, 200};
    TLexSource::KU goneKU{62, 3, 111112, cp("Zaniklá"), {}, 700001, 2, 0, LEX_DAY_FIRST, LEX_DAY_LAST};
    TLexSource::KU abc{62, 2, 582786, cp("Černá Pole"), {}, 610004, 2, 0, LEX_DAY_FIRST, LEX_DAY_LAST};
    // Both this area and its municipality ended on day 100, the one case in which a known code is
    // reported as not valid.
    TLexSource::KU goneKU2{62, 3, 111112, cp("Zaniklá II"), {}, 700002, 2, 0, LEX_DAY_FIRST, 100};
    s.Areas = {hradcany, stare, mesto, veveri, old1, old2, goneKU, abc, goneKU2};
    s.Offices = {{1, cp("Katastrální úřad pro hlavní město Prahu"), cp("Pod sídlištěm 9, Praha 8"),
                  "284041111", "", "kp@example.cz"},
                 {2, cp("Katastrální úřad pro Jihomoravský kraj"), "", "", "", ""}};
    TLexPriceMapRow map;
    map.KodObce = 554782;
    map.Cast = 0;
    map.Nazev = cp("Cenová mapa stavebních pozemků");
    map.CisloVyhlasky = "1/2022";
    map.DatumVyhlasky = "1.1.2022";
    map.CastkaVestniku = "";
    map.DatumVestniku = "";
    map.PlatnostOd = 44562;
    map.PlatnostDo = 44926;
    map.Www = "https://example.cz/mapa";
    s.PriceMaps = {map};
    return s;
}

// Writes the fixture in the given format, with sorted parts, and returns the full path. A test
// that wants the folder form passes dir to the reader itself.
std::string WriteFixture(const std::string& dir, uint16_t version, TLexLayout* layout = nullptr,
                         const std::string& name = "LEXIKON.DAT") {
    const std::string path = dir + "/" + name;
    testutils::WriteBytes(path, LexWriteFile(Fixture(), version, true, layout));
    return path;
}

// Overwrites four bytes, low byte first as the writer stores them. The length does not change, so
// the positions in the layout stay right after a patch.
void Patch32(std::string& bytes, uint32_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<char>(v >> (8 * i));
}
void Patch16(std::string& bytes, uint32_t pos, uint32_t v) {
    for (int i = 0; i < 2; ++i)
        bytes[pos + i] = static_cast<char>(v >> (8 * i));
}

// Every look-up once, so that a damaged file shows its faults under the sanitizers.
void ExerciseAll(const TLexikonData& d) {
    TLexArea a;
    // The last code, 1, belongs to no area and takes the not-found path. Results are ignored here,
    // since a damaged file may give different ones.
    for (uint32_t code : {727001u, 727002u, 610001u, 610002u, 610003u, 700001u, 610004u, 1u}) {
        d.FindKU(kToday, code, &a);
        d.KUForCast(kToday, code);
    }
    std::vector<TLexObceItem> items;
    std::vector<TLexStrCode> dates;
    for (uint32_t obec : {554782u, 582786u, 111112u}) {
        d.MunicipalityName(kToday, obec);
        d.KUForObec(kToday, obec);
        d.CastiForObec(kToday, obec);
        d.FirstKUForObec(kToday, obec);
        d.ChangeDates(obec, dates);
        d.FindPriceMap(kToday, obec);
    }
    d.Kraje(kToday);
    d.Okresy(kToday, 62);
    d.ObceOfOkres(kToday, 62, 2);
    d.Casti(kToday);
    d.KUForOkres(kToday, 62, 2);
    d.FindCasti(kToday, "Hrad", true, items);
    d.FindKUByName(kToday, cp("Veveří").c_str());
    d.FindOffice(1);
}

struct TStrCodeRec { // the COM record's shape
    char* Text;
    uint32_t Kod;
};

} // namespace

// ---- collation ----

TEST(LexikonCollation, CzechOrder) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"Chrudim", "Hradec", 1},    // "ch" after "h"
        {"Chrudim", "Ivančice", -1}, // ... and before "i"
        {"Čáslav", "Cvikov", 1},     // "č" after every "c"
        {"abc", "ABC", 0},           // same ranks, same length, same upper case
        {"Ábel", "Abel", 1},         // equal ranks, decided by the upper-cased bytes
        {"Řím", "Rýmařov", 1},       // "ř" after "r"
        {"Šternberk", "Svitavy", 1}, // "š" after "s"
        {"Žatec", "Zlín", 1},        // "ž" after "z"
        {"Brno", "Brno-venkov", -1}, // shorter first
        {"Desná II", "Desná I", 1},  {"Praha 10", "Praha 9", -1}, // digits by rank, not by number
        {"Bech", "Behz", 1},                                      // "ch" of the first text
        {"Bec", "Bech", -1},                                      // "ch" of the second text
        {"Cheb", "CHEB", 0},         {"", "a", -1},
    };
    for (const Case& c : cases) {
        const std::string a = cp(c.a), b = cp(c.b);
        const int r = LexStrCmp(a.c_str(), b.c_str());
        // Only the sign of the result is compared, brought to -1, 0 or 1, so the size of the
        // returned number is left open.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the texts must turn the sign round. The sorts in the writer and the generator
        // need this, because an inconsistent order makes their result undefined.
        const int back = LexStrCmp(b.c_str(), a.c_str());
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
    // A null text compares like an empty one.
    EXPECT_EQ(LexStrCmp(nullptr, ""), 0);
    EXPECT_LT(LexStrCmp(nullptr, "a"), 0);
}

TEST(LexikonCollation, PrefixCompareMatchesEveryNameBeginningWithTheSearch) {
    // A result of 0 means that the name begins with the search, with case ignored as in the full
    // comparison.
    EXPECT_EQ(LexStrCmpPrefix("Pra", "Praha"), 0);
    EXPECT_EQ(LexStrCmpPrefix("pra", "Prachatice"), 0);
    EXPECT_EQ(LexStrCmpPrefix("Praha", "Praha"), 0);
    EXPECT_GT(LexStrCmpPrefix("Prahy", "Praha"), 0);
    EXPECT_GT(LexStrCmpPrefix("Praha 1", "Praha"), 0); // the search is longer
    // The differing third letter decides before either length matters.
    EXPECT_LT(LexStrCmpPrefix("Pro", "Prusy"), 0);
    // The full comparison tells the same two texts apart, so the two functions are not
    // interchangeable.
    EXPECT_NE(LexStrCmp("Pra", "Praha"), 0);
}

TEST(LexikonText, UpperCaseAndConversion) {
    EXPECT_EQ(LexUpperCase(cp("žluťoučký kůň")), cp("ŽLUŤOUČKÝ KŮŇ"));
    EXPECT_EQ(LexUtf8ToCp1250("Příbram § ěščřžýáíé"), cp("Příbram § ěščřžýáíé"));
    // Each character without a cp1250 form gives one '?', however many UTF-8 bytes it has: six
    // bytes here, two marks.
    EXPECT_EQ(LexUtf8ToCp1250("日本"), "??");
    EXPECT_EQ(LexUtf8ToCp1250("\xC5"), "?"); // a cut sequence
}

// ---- codes ----

TEST(LexikonCodes, CheckDigit) {
    struct Case {
        uint32_t code5, published;
    };
    // The rows agree with digits weighted 2, 3, 4, 5, 6 from the right, s being the sum modulo 11
    // and the check digit the last digit of 11 - s. For 12345 that is 10 + 12 + 12 + 10 + 6 = 50,
    // s = 6 and the digit 5.
    const Case cases[] = {
        {12345, 123455}, // s = 6
        {55478, 554782}, // Praha
        {58278, 582786}, // Brno
        {50049, 500496}, // Olomouc
        {67, 671},       // a short part code (Krakořice)
        {14, 141},       // s = 0 gives 1
        {23, 230},       // s = 1 gives 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(LexPublishedCode(c.code5), c.published) << c.code5;
}

TEST(LexikonCodes, Conversions) {
    struct Case {
        int oldRegion, oldOkres, kraj, okres, uirKraj, uirOkres;
    };
    // Each row gives one district under three numberings, so one line checks both directions
    // between old and new codes as well as the registry codes.
    const Case cases[] = {
        {31, 1, 11, 1, 19, 3100},   {31, 10, 11, 10, 19, 3100}, {32, 1, 21, 1, 27, 3201},
        {32, 12, 21, 12, 27, 3212}, {33, 4, 61, 3, 108, 3304},  {33, 5, 31, 4, 35, 3305},
        {34, 9, 41, 3, 51, 3409},   {35, 10, 42, 7, 60, 3510},  {36, 8, 51, 4, 78, 3608},
        {36, 11, 53, 4, 94, 3611},  {37, 14, 61, 5, 108, 3714}, {37, 13, 62, 7, 116, 3713},
        {38, 5, 71, 2, 124, 3805},  {37, 9, 71, 3, 124, 3709},  {37, 5, 72, 4, 141, 3705},
        {38, 7, 81, 6, 132, 3807},
    };
    for (const Case& c : cases) {
        uint8_t a = 0, b = 0;
        uint16_t u = 0, v = 0;
        LexKraj2Region(c.kraj, c.okres, a, b);
        EXPECT_EQ(a, c.oldRegion) << c.kraj << "/" << c.okres;
        EXPECT_EQ(b, c.oldOkres) << c.kraj << "/" << c.okres;
        // The way back from the old codes must give the pair the row started from; that holds for
        // districts which share no old code.
        LexRegion2Kraj(c.oldRegion, c.oldOkres, a, b);
        EXPECT_EQ(a, c.kraj);
        EXPECT_EQ(b, c.okres);
        LexKraj2UIR(c.kraj, c.okres, u, v);
        EXPECT_EQ(u, c.uirKraj);
        EXPECT_EQ(v, c.uirOkres);
    }
    // Prague's five new districts share old district 0 and the one registry district: first row wins.
    uint8_t a = 9, b = 9;
    uint16_t u = 0, v = 0;
    // Here the round trip does not come back: 11/14 goes to 31/0, and 31/0 returns 11/11.
    LexKraj2Region(11, 14, a, b);
    EXPECT_EQ(a, 31);
    EXPECT_EQ(b, 0);
    LexRegion2Kraj(31, 0, a, b);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 11);
    // Registry district 3100 stands for 11/1 as well as 11/10 in the rows above, and the first of
    // them is returned.
    LexUIR2Kraj(19, 3100, a, b);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 1);
    LexUIR2Kraj(132, 3806, a, b);
    EXPECT_EQ(a, 81);
    EXPECT_EQ(b, 5);
    // No match: 0 and 0.
    LexKraj2Region(62, 8, a, b);
    EXPECT_EQ(a + b, 0);
    LexKraj2UIR(0, 0, u, v);
    EXPECT_EQ(u + v, 0);
    LexUIR2Kraj(19, 3101, a, b);
    EXPECT_EQ(a + b, 0);
}

TEST(LexikonText, FixedTexts) {
    EXPECT_EQ(Str(LexStatusText(1)), cp("Obec"));
    EXPECT_EQ(Str(LexStatusText(4)), cp("Statutární město"));
    // Codes outside the list, 0 here and 83 below, give "Neuvedeno" and not a null pointer.
    EXPECT_EQ(Str(LexStatusText(0)), cp("Neuvedeno"));
    EXPECT_EQ(Str(LexSurchargeText(13)), cp("Kú v okolí do 7 km od Prahy"));
    EXPECT_EQ(Str(LexSurchargeText(42)), cp("Sousedí s obcí 50-100 tis. obyv."));
    EXPECT_EQ(Str(LexSurchargeText(82)), cp("Kú sousedí s obcí 2-5 tis. obyv."));
    EXPECT_EQ(Str(LexSurchargeText(83)), cp("Neuvedeno"));
    struct Case {
        uint32_t code, decree;
        const char* text;
    };
    // The text depends on both numbers: code 2 reads differently under decrees 5 and 6. A code
    // that a decree lacks, or an unknown decree, gives "Neuvedeno".
    const Case cases[] = {
        {1, 1, "Hlavní město Praha"},
        {2, 5, "Obec dle vyhl. 173/00 Sb. § 23 odst. 1 b1)"},
        {2, 6, "Brno, Ostrava"},
        {4, 1, "Obec dle vyhl. 178/94 Sb. § 23 odst. 1 c)"},
        {11, 4, "Obec dle vyhl. 127/99 Sb. § 23 odst. 1 a2)"},
        {41, 5, "Obec dle vyhl. 173/00 Sb. § 23 odst. 1 c2)"},
        {8, 7, "Obec dle vyhl. 325/02 Sb. § 23 odst. 1 i)"},
        {3, 8, "Obec dle vyhl. 540/02 Sb. § 28 odst. 1 e)"},
        {6, 9, "Obec dle vyhl. 452/03 Sb. § 28 odst. 1 g)"},
        {71, 11, "Obec dle vyhl. 617/06 Sb. § 28 odst. 1 j)"},
        {21, 12, "Obec dle vyhl. 76/07 Sb. § 28 odst. 1 d)"},
        {41, 12, "Obec dle vyhl. 76/04 Sb. § 28 odst. 1 h)"},
        {7, 12, "Obec dle vyhl. 76/04 Sb. § 28 odst. 1 i)"},
        {31, 13, "Obec dle vyhl. 3/08 Sb. § 28 odst. 1 f)"},
        {5, 3, "Neuvedeno"},
        {3, 0, "Neuvedeno"},
        {99, 9, "Neuvedeno"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(LexPriceCodeText(c.code, c.decree)), cp(c.text)) << c.code << "/" << c.decree;
}

// ---- loading ----

TEST(LexikonLoad, Version5) {
    const std::string dir = testutils::MakeTempDir("v5");
    WriteFixture(dir, 5);
    // The reader accepts the folder as well as the full path; the format 4 test passes the path.
    TLexikonData d(dir); // the folder
    EXPECT_EQ(d.LastError(), LEX_OK);
    EXPECT_EQ(d.Version(), 5);
    EXPECT_EQ(d.Path(), dir + "/LEXIKON.DAT");
    EXPECT_EQ(d.HeaderText(), cp("Zkušební data"));
    EXPECT_EQ(d.DataVersion(), "7.3");
    EXPECT_STREQ(d.ComVersion(), "3.9");
    ASSERT_EQ(d.Regions().size(), 4u);
    ASSERT_EQ(d.Parts().size(), 10u);
    ASSERT_EQ(d.Areas().size(), 9u);
    // Row 1 is "Staré Město", the second area of the fixture, so areas keep their source order in
    // the file.
    EXPECT_EQ(d.Areas()[1].Sidlo, 1);
    ASSERT_EQ(d.Offices().size(), 2u);
    EXPECT_EQ(d.Offices()[0].Email, "kp@example.cz");
    ASSERT_EQ(d.PriceMaps().size(), 1u);
    EXPECT_EQ(d.PriceMaps()[0].Www, "https://example.cz/mapa");
    // Parts stand sorted by the collation, which the name search depends on.
    for (size_t i = 1; i < d.Parts().size(); ++i)
        EXPECT_LE(LexStrCmp(d.PoolText(d.Parts()[i - 1].Nazev), d.PoolText(d.Parts()[i].Nazev)), 0);
    // "Albertov" is the ninth part of the fixture, so its place at the front comes from the
    // writer's sort.
    EXPECT_EQ(Str(d.PoolText(d.Parts()[0].Nazev)), "Albertov");
}

TEST(LexikonLoad, Version4HasNoSeatFlags) {
    const std::string dir = testutils::MakeTempDir("v4");
    TLexikonData d(WriteFixture(dir, 4)); // the full path
    EXPECT_EQ(d.LastError(), LEX_OK);
    EXPECT_EQ(d.DataVersion(), "7.3");
    ASSERT_EQ(d.Areas().size(), 9u);
    // The fixture sets the flag on two areas, but format 4 has no byte for it, so the reader has
    // to fill in 0.
    for (const TLexKU& a : d.Areas())
        EXPECT_EQ(a.Sidlo, 0);
    // Rows are 27 bytes in format 4 and 28 in format 5. The third row therefore starts 54 bytes
    // into the table, and a reader with the wrong width would be two bytes off here.
    EXPECT_EQ(d.Areas()[2].KodKU, 610001u); // the rows after the narrower ones still line up
    EXPECT_EQ(Str(d.AreaName(d.Areas()[2])), cp("Město Brno"));
    TLexArea a;
    EXPECT_EQ(d.FindKU(kToday, 610001, &a), LEX_OK);
    EXPECT_DOUBLE_EQ(a.PrumCenaZem, 20);
}

TEST(LexikonLoad, Version2PartsCarryTheMunicipalityCode) {
    const std::string dir = testutils::MakeTempDir("v2");
    TLexikonData d(WriteFixture(dir, 2));
    EXPECT_EQ(d.LastError(), LEX_OK);
    // Format 2 stores no data version, so the fixture's "7.3" is lost and the reader reports a
    // fixed text.
    EXPECT_EQ(d.DataVersion(), "4.0");
    ASSERT_EQ(d.Parts().size(), 10u);
    // Part rows of format 2 have no code column, and the reader puts the municipality's code in
    // its place.
    for (const TLexPart& p : d.Parts())
        EXPECT_EQ(p.KodCasti, p.KodObce);
    // The tables behind the parts must load as well, although each part row is four bytes shorter
    // than in format 3.
    EXPECT_EQ(d.Obce().size(), 3u);
    EXPECT_EQ(d.Areas().size(), 9u);
    EXPECT_EQ(d.Offices().size(), 2u);
}

TEST(LexikonLoad, NewerVersionIsRefusedAndTheServerStaysUsable) {
    const std::string dir = testutils::MakeTempDir("v6");
    // The writer lays format 6 out like format 5, so the refusal comes from the version number and
    // not from damaged contents.
    TLexikonData d(WriteFixture(dir, 6));
    EXPECT_EQ(d.LastError(), LEX_ERR_VERSION);
    EXPECT_EQ(d.Path(), "");
    EXPECT_TRUE(d.Areas().empty());
    TLexArea a;
    // After a refused load the look-ups answer as if the tables were empty, without raising an
    // error of their own.
    EXPECT_EQ(d.FindKU(kToday, 727001, &a), LEX_ERR_NOT_FOUND);
    EXPECT_TRUE(d.Kraje(kToday).empty());
    std::vector<TLexStrCode> dates;
    EXPECT_FALSE(d.ChangeDates(554782, dates));
}

TEST(LexikonLoad, MissingFileLeavesEveryLookUpEmpty) {
    const std::string dir = testutils::MakeTempDir("none");
    TLexikonData d(dir);
    EXPECT_EQ(d.LastError(), LEX_ERR_NO_FILE);
    TLexArea a;
    EXPECT_EQ(d.FindKU(kToday, 727001, &a), LEX_ERR_NOT_FOUND);
    // A failed look-up leaves the record alone, so these are the values of a fresh TLexArea: no
    // code, and 255 as the price code.
    EXPECT_EQ(a.KodKU, LEX_NO_CODE);
    EXPECT_EQ(a.KodCenySP, 255);
    EXPECT_EQ(d.RegionName(kToday, 11), nullptr);
    EXPECT_EQ(d.FindKUByName(kToday, "Hradcany"), LEX_NO_CODE);
    std::vector<TLexObceItem> items;
    EXPECT_FALSE(d.FindCasti(kToday, "Praha", false, items));
    // With a null array the call returns the number of records to provide, one more than the list
    // holds because of the end record.
    EXPECT_EQ(LexFillList(d.Kraje(kToday), static_cast<TStrCodeRec*>(nullptr)), 1u);
    TLexikonData folderIsAFile(dir + "/LEXIKON.DAT/x");
    EXPECT_EQ(folderIsAFile.LastError(), LEX_ERR_NO_FILE);
}

TEST(LexikonLoad, FileNameMatchesWithoutRegardToCase) {
    const std::string dir = testutils::MakeTempDir("case");
    WriteFixture(dir, 5, nullptr, "Lexikon.dat");
    TLexikonData d(dir);
    EXPECT_EQ(d.LastError(), LEX_OK);
    // The path shows the name as it is spelled on disk, not the spelling that was searched for.
    EXPECT_EQ(d.Path(), dir + "/Lexikon.dat");
}

TEST(LexikonLoad, ModuleDirIsTheAbsoluteFolderOfTheBinary) {
    char exe[4096];
    // readlink writes no terminating zero, so one byte is held back for the zero set below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string self = exe;
    const std::string dir = TLexikonData::GetModuleDir();
    // The expected folder keeps its final slash, hence the + 1.
    EXPECT_EQ(dir, self.substr(0, self.rfind('/') + 1));
    // The default constructor looks there, whatever the working directory holds.
    const std::string cwd = testutils::MakeTempDir("cwd");
    // A good file in the working directory acts as bait: a default constructor that looked there
    // would load it.
    WriteFixture(cwd, 5);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    TLexikonData d;
    // The old working directory is restored before the checks, so that a failed one does not leave
    // later tests in the temporary folder.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_NE(d.Path(), cwd + "/LEXIKON.DAT");
    // A lexicon may or may not lie beside the test binary, so both an empty path and one inside
    // that folder pass.
    EXPECT_TRUE(d.Path().empty() || d.Path().rfind(dir, 0) == 0) << d.Path();
}

TEST(LexikonLoad, TruncatedFileNeverReadsOutOfBounds) {
    const std::string dir = testutils::MakeTempDir("cut");
    TLexLayout lay;
    const std::string full = LexWriteFile(Fixture(), 5, true, &lay);
    const std::string path = dir + "/LEXIKON.DAT";
    // Tries every length from 0 up to one byte short of the whole file, so each field and each
    // boundary gets cut once.
    for (size_t len = 0; len < full.size(); ++len) {
        testutils::WriteBytes(path, full.substr(0, len));
        TLexikonData d(path);
        // Tables and pool are checked while loading, so a cut before the area names must be
        // refused there.
        if (d.LastError() == LEX_OK) {
            // Only what is read on demand (area names, history rows) may be missing.
            EXPECT_GT(len, lay.AreaNamesPos) << len;
            TLexArea a;
            for (const TLexKU& k : d.Areas()) {
                const int r = d.FindKU(kToday, k.KodKU, &a);
                // An area whose name or history is cut off reports a data error, while areas in
                // front of the cut still answer.
                EXPECT_TRUE(r == LEX_OK || r == LEX_ERR_NOT_VALID || r == LEX_ERR_DATA) << len << ": " << r;
            }
        } else {
            EXPECT_EQ(d.LastError(), LEX_ERR_DATA) << len;
            EXPECT_EQ(d.Path(), "");
        }
        ExerciseAll(d);
    }
}

TEST(LexikonLoad, LyingOffsetsAndCountsGiveError255) {
    const std::string dir = testutils::MakeTempDir("lies");
    TLexLayout lay;
    const std::string good = LexWriteFile(Fixture(), 5, true, &lay);
    const uint32_t dir0 = lay.DirectoryPos;
    // The patches are lambdas without captures, which convert to plain function pointers; whatever
    // they need comes in as arguments.
    struct Case {
        const char* what;
        void (*patch)(std::string&, const TLexLayout&, uint32_t dir0);
    };
    // Offsets from the directory start: entries of 6 bytes put the parts count at 12 and the areas
    // count at 24. The area names take 30 to 39, the pool has its offset at 42 and size at 46,
    // then offices start at 50 and price maps at 56. In the rows, a region's name offset is at 2,
    // a part's at 10, and a municipality's or area's history offset at 10. Byte 2 of the file is
    // the header's length.
    const Case cases[] = {
        {"region count", [](std::string& b, const TLexLayout&, uint32_t d) { Patch16(b, d, 0xFFFF); }},
        {"parts count", [](std::string& b, const TLexLayout&, uint32_t d) { Patch16(b, d + 12, 0xFFFF); }},
        {"areas count", [](std::string& b, const TLexLayout&, uint32_t d) { Patch16(b, d + 24, 0xFFFF); }},
        {"tables offset",
         [](std::string& b, const TLexLayout&, uint32_t d) { Patch32(b, d + 2, 0xFFFFFFF0); }},
        {"pool offset",
         [](std::string& b, const TLexLayout&, uint32_t d) { Patch32(b, d + 42, 0x7FFFFFFF); }},
        {"pool size", [](std::string& b, const TLexLayout&, uint32_t d) { Patch32(b, d + 46, 0xFFFFFFFF); }},
        {"offices count", [](std::string& b, const TLexLayout&, uint32_t d) { Patch16(b, d + 50, 0xFFFF); }},
        {"price maps count", [](std::string& b, const TLexLayout&, uint32_t d) { Patch16(b, d + 56, 300); }},
        {"region name",
         [](std::string& b, const TLexLayout& l, uint32_t) { Patch32(b, l.RegionsPos + 2, l.PoolSize); }},
        {"part name",
         [](std::string& b, const TLexLayout& l, uint32_t) { Patch32(b, l.PartsPos + 10, 0xFFFFFFFF); }},
        {"municipality history",
         [](std::string& b, const TLexLayout& l, uint32_t) { Patch32(b, l.ObcePos + 10, l.Size - 1); }},
        {"area name",
         [](std::string& b, const TLexLayout& l, uint32_t) { Patch32(b, l.AreasPos + 6, 0xFFFFFF00); }},
        {"area history",
         [](std::string& b, const TLexLayout& l, uint32_t) { Patch32(b, l.AreasPos + 10, l.Size); }},
        {"header length", [](std::string& b, const TLexLayout&, uint32_t) { Patch16(b, 2, 0xFFFF); }},
    };
    const std::string path = dir + "/LEXIKON.DAT";
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the error can come only from its own patch.
        std::string bad = good;
        c.patch(bad, lay, dir0);
        testutils::WriteBytes(path, bad);
        TLexikonData d(path);
        // The load must fail as a whole: an error and an empty path, not a half-read lexicon.
        EXPECT_EQ(d.LastError(), LEX_ERR_DATA) << c.what;
        EXPECT_EQ(d.Path(), "") << c.what;
        ExerciseAll(d);
    }
    // A false count must not be used to reserve memory before it is compared with the file size.
    // One MiB lies far above what this small file needs.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(1) << 20);
}

TEST(LexikonLoad, LyingHistoryCountIsFoundOnDemand) {
    const std::string dir = testutils::MakeTempDir("history");
    TLexLayout lay;
    // The history offset of the first area is read back from its row at byte 10. The casts to
    // uint8_t stop a negative char from spreading its sign, and the top byte is widened first so
    // that its shift stays unsigned.
    std::string bytes = LexWriteFile(Fixture(), 5, true, &lay);
    // The first area's history rows: count 0xFFFF rows, far more than the file holds.
    const uint32_t historyOfFirstArea =
        static_cast<uint8_t>(bytes[lay.AreasPos + 10]) | static_cast<uint8_t>(bytes[lay.AreasPos + 11]) << 8 |
        static_cast<uint8_t>(bytes[lay.AreasPos + 12]) << 16 |
        static_cast<uint32_t>(static_cast<uint8_t>(bytes[lay.AreasPos + 13])) << 24;
    // The true count is 2. At 18 bytes a row, 65535 rows would need 1179630 bytes.
    Patch16(bytes, historyOfFirstArea, 0xFFFF);
    const std::string path = dir + "/LEXIKON.DAT";
    testutils::WriteBytes(path, bytes);
    TLexikonData d(path);
    // Loading succeeds because history rows are read only when a look-up wants them.
    ASSERT_EQ(d.LastError(), LEX_OK);
    TLexArea a;
    EXPECT_EQ(d.FindKU(kToday, 727001, &a), LEX_ERR_DATA);
    EXPECT_EQ(d.LastError(), LEX_ERR_DATA);
    EXPECT_EQ(a.KodKU, LEX_NO_CODE); // the record is left as it was
    std::vector<TLexStrCode> dates;
    // The damaged area belongs to this municipality, so its list of dates fails too and stays
    // empty instead of being partly filled.
    EXPECT_FALSE(d.ChangeDates(554782, dates));
    EXPECT_TRUE(dates.empty());
    EXPECT_EQ(d.FindKU(kToday, 610001, &a), LEX_OK); // other rows still answer
}

// ---- look-ups ----

class LexikonLookups : public ::testing::Test {
protected:
    // The file is written and loaded once for the whole suite. The tests can share it because d()
    // hands it out as const.
    static void SetUpTestSuite() {
        const std::string dir = testutils::MakeTempDir("lookups");
        data_ = new TLexikonData(WriteFixture(dir, 5));
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    const TLexikonData& d() { return *data_; }
    static TLexikonData* data_;
};
TLexikonData* LexikonLookups::data_ = nullptr;

TEST_F(LexikonLookups, AreaAtADate) {
    TLexArea a;
    ASSERT_EQ(d().FindKU(kToday, 727001, &a), LEX_OK);
    EXPECT_EQ(Str(a.NazevKU), cp("Hradčany"));
    EXPECT_EQ(Str(a.NazevObce), "Praha");
    EXPECT_EQ(a.KodKraje, 11);
    EXPECT_EQ(a.KodOkresu, 1);
    EXPECT_EQ(a.KodKU, 727001u);
    EXPECT_EQ(a.KodUradu, 1);
    EXPECT_EQ(a.KodObce, 554782u);
    EXPECT_EQ(a.Sidlo, 0);
    // Day 45000 falls in the second history row, which begins on 36526.
    EXPECT_DOUBLE_EQ(a.PrumCenaZem, 12.25);
    EXPECT_EQ(a.KodPrirazkyZP, 11);
    EXPECT_EQ(a.IsSatelit, 1);
    EXPECT_EQ(a.Statut, 4);
    EXPECT_EQ(a.PocetObyvatel, 1357326u);
    EXPECT_EQ(a.PocetPracujicich, 1357326u / 2);
    EXPECT_EQ(a.PocetCasti, 3);
    EXPECT_EQ(a.PocetKU, 2);
    EXPECT_EQ(a.Vymera, 49621u);
    EXPECT_EQ(a.Vybaveni, 7);
    EXPECT_EQ(a.IsOkres, 1);
    EXPECT_EQ(a.KodCenySP, 1);
    EXPECT_EQ(a.PSC, 11000u);
    EXPECT_EQ(LexIsSidlo(a), 0); // two areas, no seat flag
    // The history rows of an older date.
    ASSERT_EQ(d().FindKU(kBefore2000, 727001, &a), LEX_OK);
    EXPECT_DOUBLE_EQ(a.PrumCenaZem, 10.5);
    EXPECT_EQ(a.IsSatelit, 0);
    EXPECT_EQ(a.PocetObyvatel, 1200000u);
    ASSERT_EQ(d().FindKU(kToday, 727002, &a), LEX_OK);
    EXPECT_EQ(LexIsSidlo(a), 1);
}

TEST_F(LexikonLookups, AreaEdgeCases) {
    TLexArea a;
    // Every area row ended before the date, its municipality's rows too: 1.
    EXPECT_EQ(d().FindKU(kToday, 700002, &a), LEX_ERR_NOT_VALID);
    EXPECT_EQ(Str(a.NazevKU), cp("Zaniklá II"));
    EXPECT_EQ(a.KodCenySP, 255);
    // Every area row ended, the municipality's row is valid: 0, filled from the last matching rows.
    EXPECT_EQ(d().FindKU(300, 610003, &a), LEX_OK);
    EXPECT_EQ(Str(a.NazevKU), cp("Starý katastr II"));
    EXPECT_EQ(a.KodUradu, 9);
    EXPECT_DOUBLE_EQ(a.PrumCenaZem, 0); // no history row valid then
    EXPECT_EQ(a.KodCenySP, 2);          // the municipality row is valid
    // The first row valid at the date wins over later ones.
    EXPECT_EQ(d().FindKU(150, 610003, &a), LEX_OK);
    EXPECT_DOUBLE_EQ(a.PrumCenaZem, 2);
    // Area valid, municipality rows all ended: still 0.
    EXPECT_EQ(d().FindKU(kToday, 700001, &a), LEX_OK);
    EXPECT_EQ(Str(a.NazevObce), cp("Zaniklá"));
    EXPECT_EQ(a.KodCenySP, 255); // no municipality history row valid
    EXPECT_EQ(a.Statut, 0);
    // Not there; no record.
    TLexArea untouched;
    // The mark 42 shows whether a failed look-up writes to the record.
    untouched.KodKU = 42;
    EXPECT_EQ(d().FindKU(kToday, 123, &untouched), LEX_ERR_NOT_FOUND);
    EXPECT_EQ(untouched.KodKU, 42u);
    // The code exists, so the error comes from the missing record alone.
    EXPECT_EQ(d().FindKU(kToday, 727001, nullptr), LEX_ERR_DATA);
}

TEST_F(LexikonLookups, Names) {
    EXPECT_EQ(Str(d().RegionName(kToday, 62)), cp("Jihomoravský kraj"));
    // Day 37041 is the last day of the old name, which shows that the end of a validity is
    // inclusive.
    EXPECT_EQ(Str(d().RegionName(37041, 62)), cp("Brněnský kraj"));
    EXPECT_EQ(d().RegionName(kToday, 99), nullptr);
    EXPECT_EQ(Str(d().DistrictName(kToday, 62, 3)), "Brno-venkov");
    // Region 62 has a district 3 and region 11 has none; both codes must match.
    EXPECT_EQ(d().DistrictName(kToday, 11, 3), nullptr);
    uint8_t kraj = 0, okres = 0;
    EXPECT_EQ(Str(d().MunicipalityName(kToday, 582786, &kraj, &okres)), "Brno");
    EXPECT_EQ(kraj, 62);
    EXPECT_EQ(okres, 2);
    // Sevens are set beforehand to show that a failed look-up leaves the two outputs alone.
    kraj = okres = 7;
    EXPECT_EQ(d().MunicipalityName(kToday, 111112, &kraj, &okres), nullptr);
    EXPECT_EQ(kraj, 7); // untouched
    EXPECT_EQ(okres, 7);
}

TEST_F(LexikonLookups, ListsInTheTwoCallProtocol) {
    const std::vector<TLexStrCode> kraje = d().Kraje(kToday);
    ASSERT_EQ(kraje.size(), 2u);
    EXPECT_EQ(Str(kraje[1].Text), cp("Jihomoravský kraj"));
    EXPECT_EQ(kraje[1].Kod, 62u);
    // The first call passes no array and learns its size: two regions and the end record make 3.
    ASSERT_EQ(LexFillList(kraje, static_cast<TStrCodeRec*>(nullptr)), 3u);
    // The records start out with junk, so the null and zero checked in the last one must have been
    // written by the fill.
    std::vector<TStrCodeRec> array(3, TStrCodeRec{const_cast<char*>("x"), 7});
    EXPECT_EQ(LexFillList(kraje, array.data()), 0u);
    EXPECT_STREQ(array[0].Text, cp("Hlavní město Praha").c_str());
    EXPECT_EQ(array[2].Text, nullptr);
    EXPECT_EQ(array[2].Kod, 0u);
    // Before all data: the count + 1 of an empty list.
    EXPECT_EQ(LexFillList(d().Okresy(0, 62), static_cast<TStrCodeRec*>(nullptr)), 1u);

    EXPECT_EQ(d().Okresy(kToday, 62).size(), 2u);
    const auto obce = d().ObceOfOkres(kToday, 62, 2);
    ASSERT_EQ(obce.size(), 1u);
    EXPECT_EQ(obce[0].Kod, 582786u);
    const auto casti = d().Casti(kToday);
    EXPECT_EQ(casti.size(), 9u); // the namesake that ended is left out
    // The first part is "Albertov". This list gives the code of its municipality, not the part's
    // own 41193.
    EXPECT_EQ(casti[0].Kod, 582786u);

    // Areas of a municipality, sorted; "Č" after "M" would be wrong in byte order too, so use both.
    const auto brno = d().KUForObec(kToday, 582786);
    // Brno has five area rows; "Veveří" ended on 36525 and the two rows of 610003 by day 200,
    // which leaves two.
    ASSERT_EQ(brno.size(), 2u);
    EXPECT_EQ(Str(brno[0].Text), cp("Černá Pole"));
    EXPECT_EQ(Str(brno[1].Text), cp("Město Brno"));
    const auto district = d().KUForOkres(kToday, 62, 2);
    ASSERT_EQ(district.size(), 2u);
    EXPECT_EQ(district[0].Kod, 610001u); // table order
    // On day 36000 "Veveří" is still valid and joins the two areas of today.
    EXPECT_EQ(d().KUForOkres(kBefore2000, 62, 2).size(), 3u);

    // Parts with a code of their own with the check digit, one without under the code made from
    // its municipality; sorted.
    const auto praha = d().CastiForObec(kToday, 554782);
    ASSERT_EQ(praha.size(), 4u);
    EXPECT_EQ(Str(praha[0].Text), cp("Hradčany"));
    EXPECT_EQ(praha[0].Kod, LexPublishedCode(49000));
    EXPECT_EQ(Str(praha[1].Text), cp("Malá Strana"));
    // The made-up code is 554782 * 1000 + 1, too long to be taken for a published part code.
    EXPECT_EQ(praha[1].Kod, 554782001u);
    EXPECT_EQ(Str(praha[2].Text), "Praha");
    EXPECT_EQ(Str(praha[3].Text), cp("Staré Město"));
    const auto brnoParts = d().CastiForObec(kToday, 582786);
    // Brno's own "Hradčany" ended on 36525 and is missing, so four of its five parts remain.
    ASSERT_EQ(brnoParts.size(), 4u);
    EXPECT_EQ(Str(brnoParts[0].Text), "Albertov");
    EXPECT_EQ(Str(brnoParts[1].Text), "Chrlice");
    EXPECT_EQ(Str(brnoParts[2].Text), cp("Veveří"));
}

TEST_F(LexikonLookups, PartSearch) {
    std::vector<TLexObceItem> found;
    // The table's first row is found too.
    ASSERT_TRUE(d().FindCasti(kToday, "Albertov", false, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Str(found[0].Obec), "Brno");
    EXPECT_EQ(Str(found[0].Kraj), cp("Jihomoravský kraj"));
    EXPECT_EQ(Str(found[0].Okres), cp("Brno-město"));
    // The search returns the code without its check digit, whereas CastiForObec above adds it.
    EXPECT_EQ(found[0].Kod, 41193u);
    EXPECT_EQ(found[0].PSC, 60200u);
    // Two parts of one name; the one that ended counts at an old date only.
    ASSERT_TRUE(d().FindCasti(kToday, cp("hradčany").c_str(), false, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Str(found[0].Obec), "Praha");
    ASSERT_TRUE(d().FindCasti(kBefore2000, cp("Hradčany").c_str(), false, found));
    EXPECT_EQ(found.size(), 2u);
    // The last row of the table.
    ASSERT_TRUE(d().FindCasti(kToday, cp("Žabovřesky").c_str(), false, found));
    EXPECT_EQ(found.size(), 1u);
    // Prefix: every name that begins with it; exact: none.
    ASSERT_TRUE(d().FindCasti(kToday, "Pra", true, found));
    ASSERT_EQ(found.size(), 2u);
    // "Praha" precedes "Prachovice" because "ch" sorts after "h"; plain byte order would put them
    // the other way round.
    EXPECT_EQ(Str(found[0].Cast), "Praha");
    EXPECT_EQ(Str(found[1].Cast), "Prachovice");
    // A valid part is still listed when its municipality has ended, so callers must expect null
    // texts here.
    EXPECT_EQ(found[1].Obec, nullptr); // its municipality is not valid today
    EXPECT_EQ(found[1].Kraj, nullptr);
    EXPECT_FALSE(d().FindCasti(kToday, "Pra", false, found));
    EXPECT_FALSE(d().FindCasti(kToday, "", true, found));
    EXPECT_FALSE(d().FindCasti(kToday, nullptr, true, found));
    EXPECT_FALSE(d().FindCasti(kToday, "Zz", true, found));
    // An exact search does not accept a mere beginning, although "Albertov" starts with this
    // letter.
    EXPECT_FALSE(d().FindCasti(kToday, "A", false, found));
    // Found, but none valid at the date: an empty list (count + 1 = 1).
    ASSERT_TRUE(d().FindCasti(0, "Praha", false, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(LexikonLookups, AreaCodesForPartsMunicipalitiesAndNames) {
    EXPECT_EQ(d().KUForCast(kToday, 49000), 727001u); // area of the part's name
    EXPECT_EQ(d().KUForCast(kToday, 49001), 727002u);
    // Area 727002 carries the seat flag, but the first area in table order is the one returned.
    EXPECT_EQ(d().KUForCast(kToday, 49002), 727001u); // no area "Praha": the first of Prague
    EXPECT_EQ(d().KUForCast(kToday, 41180), 610001u); // "Veveří" has ended: the seat
    EXPECT_EQ(d().KUForCast(kBefore2000, 41180), 610002u);
    EXPECT_EQ(d().KUForCast(kToday, 99999), 0u);
    // A part without a code of its own: found by the code its search gave, never by "no code".
    std::vector<TLexObceItem> found;
    ASSERT_TRUE(d().FindCasti(kToday, cp("Malá Strana").c_str(), false, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Kod, 554782001u);
    EXPECT_EQ(d().KUForCast(kToday, found[0].Kod), 727001u); // no area of its name: Prague's first
    // "Malá Strana" is stored with exactly this marker, so a plain comparison of codes would
    // wrongly find it.
    EXPECT_EQ(d().KUForCast(kToday, LEX_NO_CODE), 0u);
    EXPECT_EQ(d().KUForCast(kToday, 554782002), 0u);
    EXPECT_EQ(d().FirstKUForObec(kToday, 582786), 610001u); // "Město Brno" does not begin with "Brno"
    EXPECT_EQ(d().FirstKUForObec(kToday, 111112), 700001u); // by the first valid area
    // This look-up and KUForCast report nothing found as 0, while FindKUByName below returns
    // LEX_NO_CODE; a caller must test for the right one.
    EXPECT_EQ(d().FirstKUForObec(kToday, 1), 0u);
    EXPECT_EQ(d().FindKUByName(kToday, cp("VEVEŘÍ").c_str()), LEX_NO_CODE); // ended
    EXPECT_EQ(d().FindKUByName(kBefore2000, cp("VEVEŘÍ").c_str()), 610002u);
    EXPECT_EQ(d().FindKUByName(kToday, cp("staré město").c_str()), 727002u);
    // The whole name is needed: "S" only begins "Staré Město".
    EXPECT_EQ(d().FindKUByName(kToday, "S"), LEX_NO_CODE);
    EXPECT_EQ(d().FindKUByName(kToday, nullptr), LEX_NO_CODE);
}

TEST_F(LexikonLookups, ChangeDatesPriceMapsAndOffices) {
    std::vector<TLexStrCode> dates;
    ASSERT_TRUE(d().ChangeDates(554782, dates));
    std::vector<uint32_t> days;
    for (const TLexStrCode& e : dates) {
        EXPECT_STREQ(e.Text, "");
        days.push_back(e.Kod);
    }
    // Prague's rows run up to 36525 and from 36526 on. The list holds the days on which rows
    // begin, and the last day of all closes it.
    EXPECT_EQ(days, (std::vector<uint32_t>{LEX_DAY_FIRST, 36526, LEX_DAY_LAST}));
    ASSERT_TRUE(d().ChangeDates(582786, dates));
    std::vector<uint32_t> brno;
    for (const TLexStrCode& e : dates)
        brno.push_back(e.Kod);
    // Day 101 is the start of the second row of area 610003. That row's end on day 200 adds no
    // entry of its own.
    EXPECT_EQ(brno, (std::vector<uint32_t>{LEX_DAY_FIRST, 101, LEX_DAY_LAST}));

    // Day 44600 lies inside the map's validity of 44562 to 44926, and kToday, used below, lies
    // after it.
    const TLexPriceMap map = d().FindPriceMap(44600, 554782);
    EXPECT_EQ(map.KodObce, 554782u);
    EXPECT_EQ(map.Cast, 0);
    EXPECT_EQ(Str(map.Nazev), cp("Cenová mapa stavebních pozemků"));
    EXPECT_STREQ(map.CisloVyhlasky, "1/2022");
    EXPECT_STREQ(map.CastkaVestniku, "");
    EXPECT_EQ(map.PlatnostOd, 44562u);
    const TLexPriceMap none = d().FindPriceMap(kToday, 554782);
    EXPECT_EQ(none.KodObce, LEX_NO_CODE);
    // 0 is a real value of Cast in the fixture, so the record for no map uses 255 to stay distinct
    // from it.
    EXPECT_EQ(none.Cast, 255);
    EXPECT_EQ(none.Nazev, nullptr);
    EXPECT_EQ(none.PlatnostOd, LEX_DAY_FIRST);
    EXPECT_EQ(none.PlatnostDo, LEX_DAY_LAST);

    const TLexOffice* office = d().FindOffice(1);
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->Adresa, cp("Pod sídlištěm 9, Praha 8"));
    EXPECT_EQ(d().FindOffice(9), nullptr);
}
