// The generated sample "LEXIKON.DAT" against the committed source tables it was made from.

#include "Cp1250.h"
#include "LexikonData.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Checks the generated lexicon data against tab-separated sample tables, the register's CSV files
// and values written into the tests. Generated() loads the data file on its first call and the
// tests share that one read-only object, so none depends on another having run. A test typically
// takes codes or names from a table, asks the lexicon for the same thing and follows the answer
// on, say from municipality to area to office. Expected accented texts are UTF-8 and go through
// cp() before being compared with the lexicon's code page 1250 texts. Dated lookups use kToday,
// except for one older region name.
std::string cp(const char* utf8) {
    return Utf8ToCp1250(utf8);
}
// Building a std::string from a null pointer is undefined, so a lookup that returns null becomes a
// visible "<null>", and the comparison fails with a readable message instead of crashing.
std::string Str(const char* s) {
    return s ? s : "<null>";
}

// Day number counted from 30.12.1899. The 36600 used below lies 8400 days earlier, on 15.3.2000.
constexpr uint32_t kToday = 45000; // 15.3.2023

// Splits on tabs and skips blank lines and those starting with '#'. A file that can't be opened
// gives no rows, so callers also check counts.
std::vector<std::vector<std::string>> Table(const char* name) {
    std::ifstream in(std::string(LEXIKON_TABLE_DIR) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        // An empty field between tabs is kept, but one at the end of the line is dropped: "a\t\tb"
        // gives three fields, "a\t" just one. Reading a dropped field with at() throws and fails
        // the test.
        while (std::getline(ss, f, '\t'))
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

const TLexikonData& Generated() {
    // A load error doesn't stop construction from being used here; the first test reads it through
    // LastError().
    static const TLexikonData data(LEXIKON_DAT_FILE);
    return data;
}

} // namespace

TEST(LexikonGenerated, LoadsAsFormat5WithAllRegionsAndDistricts) {
    const TLexikonData& d = Generated();
    ASSERT_EQ(d.LastError(), LEX_OK) << LEXIKON_DAT_FILE;
    EXPECT_EQ(d.Version(), 5);
    const auto kraje = d.Kraje(kToday);
    EXPECT_EQ(kraje.size(), 14u);
    size_t districts = 0;
    // District numbers repeat from region to region, so districts are counted region by region.
    for (const TLexStrCode& k : kraje)
        districts += d.Okresy(kToday, k.Kod).size();
    EXPECT_EQ(districts, 77u); // 76 and Prague
    EXPECT_EQ(Str(d.RegionName(kToday, 61)), cp("Kraj Vysočina"));
    // The same region code gives a different name for a day in 2000, so the date has to reach the
    // name lookup.
    EXPECT_EQ(Str(d.RegionName(36600, 61)), cp("Jihlavský kraj")); // before the renaming of 2001
    EXPECT_GE(d.Obce().size(), 100u);
    // Names sorted by the collation, which the part search relies on.
    for (size_t i = 1; i < d.Parts().size(); ++i)
        ASSERT_LE(LexStrCmp(d.PoolText(d.Parts()[i - 1].Nazev), d.PoolText(d.Parts()[i].Nazev)), 0) << i;
}

TEST(LexikonGenerated, PublicCodesComeBackThroughTheCheckDigit) {
    const TLexikonData& d = Generated();
    // Municipalities: the public code, whose check digit holds.
    std::map<std::string, uint32_t> obce;
    for (const auto& r : Table("obce.tsv")) {
        const uint32_t code = static_cast<uint32_t>(std::stoul(r.at(0)));
        // Dividing by 10 drops the check digit and LexPublishedCode works it out again: 554782
        // becomes 55478 and has to come back as 554782.
        EXPECT_EQ(LexPublishedCode(code / 10), code) << r.at(1);
        // Keyed by the code as text, because the first column of casti.tsv refers to
        // municipalities that way.
        obce[r.at(0)] = code;
        EXPECT_EQ(Str(d.MunicipalityName(kToday, code)), cp(r.at(1).c_str()));
    }
    // The map holds distinct codes, so a repeated row makes the sizes differ too.
    EXPECT_EQ(obce.size(), d.Obce().size());
    // Parts: stored without the check digit, published with it.
    size_t withCode = 0;
    for (const auto& r : Table("casti.tsv")) {
        // A part without a public code has nothing to look up here, and stoul would throw on the
        // empty text.
        if (r.at(1).empty()) continue;
        ++withCode;
        const uint32_t published = static_cast<uint32_t>(std::stoul(r.at(1)));
        bool found = false;
        // CastiForObec hands out codes with the check digit already added, so they compare
        // directly with the table.
        for (const TLexStrCode& c : d.CastiForObec(kToday, obce.at(r.at(0))))
            if (c.Kod == published) {
                EXPECT_EQ(Str(c.Text), cp(r.at(2).c_str()));
                found = true;
            }
        EXPECT_TRUE(found) << r.at(1) << " " << r.at(2);
    }
    // Keeps the loop above from passing without having compared anything.
    EXPECT_GT(withCode, 200u);
    for (const TLexPart& p : d.Parts()) {
        if (p.KodCasti != LEX_NO_CODE) {
            // Five digits at most, so the published form has no more than six.
            EXPECT_LT(p.KodCasti, 100000u);
        }
    }
}

TEST(LexikonGenerated, KnownMunicipalitiesByNameAndCode) {
    const TLexikonData& d = Generated();
    struct Case {
        uint32_t code;
        const char* name;
        // A district number means something only together with its region: 2 is Brno-město in
        // region 62 but Chomutov in region 42.
        uint8_t kraj, okres;
        const char* okresName;
    };
    const Case cases[] = {
        {554782, "Praha", 11, 1, "Hlavní město Praha"},
        {582786, "Brno", 62, 2, "Brno-město"},
        {554821, "Ostrava", 81, 6, "Ostrava-město"},
        {500496, "Olomouc", 71, 2, "Olomouc"},
        {563510, "Jablonec nad Nisou", 51, 2, "Jablonec nad Nisou"},
        {505927, "Opava", 81, 5, "Opava"},
        {500861, "Bouzov", 71, 2, "Olomouc"},
        {563404, "Vejprty", 42, 2, "Chomutov"},
    };
    for (const Case& c : cases) {
        // No case expects 0, so a lookup that leaves these unset fails the comparisons.
        uint8_t kraj = 0, okres = 0;
        EXPECT_EQ(Str(d.MunicipalityName(kToday, c.code, &kraj, &okres)), cp(c.name));
        EXPECT_EQ(kraj, c.kraj) << c.name;
        EXPECT_EQ(okres, c.okres) << c.name;
        EXPECT_EQ(Str(d.DistrictName(kToday, kraj, okres)), cp(c.okresName));
        // Its seat area, found by the municipality and back by code.
        const uint32_t ku = d.FirstKUForObec(kToday, c.code);
        TLexArea a;
        ASSERT_EQ(d.FindKU(kToday, ku, &a), LEX_OK) << c.name;
        EXPECT_EQ(a.KodObce, c.code);
        EXPECT_EQ(Str(a.NazevObce), cp(c.name));
        EXPECT_EQ(LexIsSidlo(a), 1) << c.name;
    }
    // A part found by name, with its municipality, district and region.
    std::vector<TLexObceItem> found;
    ASSERT_TRUE(d.FindCasti(kToday, "Hodolany", false, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Str(found[0].Obec), "Olomouc");
    EXPECT_EQ(Str(found[0].Kraj), cp("Olomoucký kraj"));
    // The name search gives the code without its check digit, unlike CastiForObec: 11087 is
    // published as 110876.
    EXPECT_EQ(LexPublishedCode(found[0].Kod), 110876u);
    EXPECT_EQ(found[0].PSC, 77900u);
    // The alphabetically first part of the table is found as well.
    const char* first = d.PoolText(d.Parts().front().Nazev);
    ASSERT_TRUE(d.FindCasti(kToday, first, false, found)) << first;
    EXPECT_FALSE(found.empty());
    // Areas by name.
    const uint32_t ku = d.FindKUByName(kToday, cp("Olomouc-město").c_str());
    ASSERT_NE(ku, LEX_NO_CODE);
    TLexArea a;
    ASSERT_EQ(d.FindKU(kToday, ku, &a), LEX_OK);
    EXPECT_EQ(a.KodObce, 500496u);
    EXPECT_EQ(a.Statut, 4);
    EXPECT_EQ(a.PSC, 77900u);
    // An office that isn't found ends as "<null>" and a failed comparison, not as a null
    // dereference.
    EXPECT_EQ(Str(d.FindOffice(a.KodUradu) ? d.FindOffice(a.KodUradu)->Nazev.c_str() : nullptr),
              cp("Katastrální úřad pro Olomoucký kraj"));
    // Prague's areas, sorted by the collation.
    const auto praha = d.KUForObec(kToday, 554782);
    ASSERT_GE(praha.size(), 10u);
    for (size_t i = 1; i < praha.size(); ++i)
        EXPECT_LT(LexStrCmp(praha[i - 1].Text, praha[i].Text), 0);
}

namespace {

// The register's CSV tables (UTF-8, comma-separated, no quoted fields), by column name.
std::vector<std::map<std::string, std::string>> RegisterTable(const char* name) {
    std::ifstream in(std::string(LEXIKON_REGISTER_DIR) + "/" + name);
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        // With CRLF line ends the '\r' would otherwise stick to the last column's name and to its
        // values, and at() would not find that column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, ','))
            fields.push_back(f);
        // The first line with fields gives the column names. A blank line after it still counts as
        // a row, with no columns in it.
        if (header.empty()) {
            header = fields;
            continue;
        }
        std::map<std::string, std::string> row;
        // A short row leaves its last columns out of the map, so reading one with at() throws.
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

TEST(LexikonRegister, EveryMunicipalityAndAreaIsFoundInItsDistrict) {
    const TLexikonData& d = Generated();
    const auto obce = RegisterTable("obce.csv");
    const auto areas = RegisterTable("katastralni_uzemi.csv");
    // Fixed counts catch an unreadable or cut-off table, which would otherwise leave the loops
    // below with little or nothing to check.
    ASSERT_EQ(obce.size(), 6258u);
    ASSERT_EQ(areas.size(), 13078u);
    EXPECT_EQ(d.Obce().size(), obce.size());
    EXPECT_EQ(d.Areas().size(), areas.size());
    EXPECT_NE(d.HeaderText().find(cp("územního registru")), std::string::npos);

    // Register district -> the lexicon's (region, district) as its municipalities place it.
    std::map<std::string, std::pair<uint8_t, uint8_t>> districtOf;
    std::set<std::pair<uint8_t, uint8_t>> districts;
    std::set<uint32_t> withParts;
    for (const TLexPart& p : d.Parts())
        withParts.insert(p.KodObce);
    for (const auto& o : obce) {
        const uint32_t code = static_cast<uint32_t>(std::stoul(o.at("kod")));
        uint8_t kraj = 0, okres = 0;
        ASSERT_EQ(Str(d.MunicipalityName(kToday, code, &kraj, &okres)), cp(o.at("nazev").c_str())) << code;
        // emplace keeps the pair stored by the district's first municipality. If that was (71, 2)
        // and a later one gives (71, 3), the entry stays (71, 2) and the comparison reports a
        // split district.
        const auto [it, fresh] = districtOf.emplace(o.at("okres_kod"), std::make_pair(kraj, okres));
        EXPECT_EQ(it->second, std::make_pair(kraj, okres)) << "district " << o.at("okres_kod") << " split";
        districts.insert({kraj, okres});
        // Every municipality has a part (the sample's, else one named as the municipality) and a
        // seat area.
        EXPECT_TRUE(withParts.count(code)) << code;
        TLexArea seat;
        ASSERT_EQ(d.FindKU(kToday, d.FirstKUForObec(kToday, code), &seat), LEX_OK) << code;
        EXPECT_EQ(LexIsSidlo(seat), 1) << code;
    }
    // Two register districts merged into one lexicon district would pass the split check, but they
    // leave fewer than 77 pairs here.
    EXPECT_EQ(districts.size(), 77u);

    std::set<uint32_t> codes;
    // Has to follow the municipality loop, which fills districtOf; an area in a district without
    // municipalities makes at() throw.
    for (const auto& r : areas) {
        const uint32_t code = static_cast<uint32_t>(std::stoul(r.at("kod")));
        EXPECT_TRUE(codes.insert(code).second) << "duplicate " << code;
        TLexArea a;
        ASSERT_EQ(d.FindKU(kToday, code, &a), LEX_OK) << code;
        EXPECT_EQ(Str(a.NazevKU), cp(r.at("nazev").c_str()));
        EXPECT_EQ(a.KodObce, std::stoul(r.at("obec_kod")));
        EXPECT_EQ(std::make_pair(a.KodKraje, a.KodOkresu), districtOf.at(r.at("okres_kod"))) << code;
        ASSERT_NE(d.FindOffice(a.KodUradu), nullptr) << code;
    }
}

TEST(LexikonRegister, ListsAreCompleteAndInCzechOrder) {
    const TLexikonData& d = Generated();
    // Equal neighbours count as ordered, and so does a list with fewer than two entries.
    auto inOrder = [](const std::vector<TLexStrCode>& list) {
        for (size_t i = 1; i < list.size(); ++i)
            if (LexStrCmp(list[i - 1].Text, list[i].Text) > 0) return false;
        return true;
    };
    const auto kraje = d.Kraje(kToday);
    ASSERT_EQ(kraje.size(), 14u);
    EXPECT_TRUE(inOrder(kraje));
    size_t municipalities = 0;
    for (const TLexStrCode& k : kraje) {
        const auto okresy = d.Okresy(kToday, k.Kod);
        EXPECT_TRUE(inOrder(okresy)) << k.Kod;
        for (const TLexStrCode& o : okresy) {
            const auto list = d.ObceOfOkres(kToday, k.Kod, o.Kod);
            EXPECT_FALSE(list.empty()) << Str(o.Text);
            EXPECT_TRUE(inOrder(list)) << Str(o.Text);
            municipalities += list.size();
        }
    }
    // A municipality left out of its district's list lowers the sum, and one listed in two
    // districts raises it.
    EXPECT_EQ(municipalities, 6258u);
    // Czech order: "Ch" after "H", "Š" after "S".
    const auto benesov = d.ObceOfOkres(kToday, 21, 1);
    // Gives the index in the list, or -1 if the name isn't there. Both names are therefore
    // asserted to be present before their order is compared; otherwise an absent "Hulice" at -1
    // would let the comparison pass.
    auto pos = [&benesov](const char* utf8) {
        for (size_t i = 0; i < benesov.size(); ++i)
            if (Str(benesov[i].Text) == cp(utf8)) return static_cast<long>(i);
        return -1L;
    };
    ASSERT_GE(pos("Chocerady"), 0);
    ASSERT_GE(pos("Hulice"), 0);
    EXPECT_GT(pos("Chocerady"), pos("Hulice"));
    ASSERT_GE(pos("Šetějovice"), 0);
    ASSERT_GE(pos("Struhařov"), 0);
    // If "Š" were sorted as a plain "S", "Šetějovice" would come first, because "e" precedes "t".
    // "Chocerady" would likewise precede "Hulice" if its "C" were compared alone.
    EXPECT_GT(pos("Šetějovice"), pos("Struhařov"));
}

TEST(LexikonGenerated, PartsWithoutACodeLeadToTheirOwnMunicipalitysArea) {
    const TLexikonData& d = Generated();
    size_t withoutCode = 0;
    std::set<uint32_t> codes;
    for (size_t i = 0; i < d.Parts().size(); ++i) {
        const TLexPart& p = d.Parts()[i];
        // Both validity days are inclusive: a part starting or ending on kToday is still checked.
        if (p.KodCasti != LEX_NO_CODE || p.PlatnostOd > kToday || p.PlatnostDo < kToday) continue;
        ++withoutCode;
        const char* name = d.PoolText(p.Nazev);
        // The name search hands out a code that names this very part...
        std::vector<TLexObceItem> found;
        ASSERT_TRUE(d.FindCasti(kToday, name, false, found)) << name;
        // Takes the part's index in Parts(), not a code, so the loop runs by index.
        const uint32_t code = d.PartCode(i);
        // Each of these parts needs a code of its own, or the area lookup couldn't tell them
        // apart.
        EXPECT_TRUE(codes.insert(code).second) << name;
        bool listed = false;
        // Parts of different municipalities can share a name, so the hit must match in both code
        // and municipality name.
        for (const TLexObceItem& f : found)
            listed = listed || (f.Kod == code && Str(f.Obec) == Str(d.MunicipalityName(kToday, p.KodObce)));
        EXPECT_TRUE(listed) << name;
        // ...whose area is one of its municipality's: the one of its very name where there is one.
        const uint32_t ku = d.KUForCast(kToday, code);
        TLexArea a;
        ASSERT_EQ(d.FindKU(kToday, ku, &a), LEX_OK) << name;
        EXPECT_EQ(a.KodObce, p.KodObce) << name;
        bool ownArea = false;
        for (const TLexStrCode& k : d.KUForObec(kToday, p.KodObce))
            ownArea = ownArea || LexStrCmp(k.Text, name) == 0;
        // A part with no area of its own name needs only to lead to an area of the right
        // municipality, which was checked above.
        if (ownArea) {
            EXPECT_EQ(LexStrCmp(a.NazevKU, name), 0) << name;
        }
    }
    EXPECT_GT(withoutCode, 6000u); // every municipality outside the sample, Prague's and Brno's parts
    // Without a code the answer is 0, not LEX_NO_CODE.
    EXPECT_EQ(d.KUForCast(kToday, LEX_NO_CODE), 0u);

    // By name: a town outside the sample, a part of Prague, and a town with an area whose name
    // is the start of its own.
    for (const char* town : {"Aš", "Žižkov", "Osová Bítýška"}) {
        std::vector<TLexObceItem> found;
        ASSERT_TRUE(d.FindCasti(kToday, cp(town).c_str(), false, found)) << town;
        // The name must be unique, since found[0] is taken as the town meant.
        ASSERT_EQ(found.size(), 1u) << town;
        TLexArea a;
        ASSERT_EQ(d.FindKU(kToday, d.KUForCast(kToday, found[0].Kod), &a), LEX_OK);
        EXPECT_EQ(Str(a.NazevKU), cp(town));
    }
    // The seat lookup must match the whole name; stopping at a common beginning would pick the
    // area "Osová".
    EXPECT_EQ(d.FirstKUForObec(kToday, 596345), 713350u) << "Osová Bítýška, not Osová";
}
