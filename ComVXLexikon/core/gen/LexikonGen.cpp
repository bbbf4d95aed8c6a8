// Build-time generator: writes a format-5 "LEXIKON.DAT" from its input tables (UTF-8,
// tab-separated; "hlavicka.txt", when present, holds the file's header text).
// Usage: lexikon_gen <table folder> <output file>
// Fails, naming file and line, on any row it cannot take, so that a bad table never yields a file.

#include "LexikonData.h"
#include "LexikonWriter.h"

#include <algorithm>
#include <charconv>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TRow {
    std::string where; // file:line, for messages
    std::vector<std::string> fields;
    // A column past the end of the row reads as empty, so optional trailing columns may be left
    // out of a table.
    const std::string& operator[](size_t i) const {
        static const std::string empty;
        return i < fields.size() ? fields[i] : empty;
    }
};

// Reads a whole table into memory, skipping blank lines and those that begin with '#'. A row with
// fewer than minFields fields stops the run.
std::vector<TRow> ReadTable(const std::string& dir, const std::string& name, size_t minFields) {
    const std::string path = dir + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<TRow> rows;
    std::string line;
    // Skipped lines are counted too, so that the number in a message is the one an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        TRow row;
        row.where = name + ":" + std::to_string(n);
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t'))
            row.fields.push_back(field);
        // getline reports no field after a final tab: "a", tab, "b", tab gives two fields, and
        // this adds the empty third.
        if (!line.empty() && line.back() == '\t') row.fields.push_back("");
        if (row.fields.size() < minFields) throw std::runtime_error(row.where + ": too few fields");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads an unsigned decimal field of at most max; an empty field gives the default without a range
// check.
uint32_t Number(const TRow& row, size_t i, uint32_t max, uint32_t empty = 0) {
    const std::string& s = row[i];
    if (s.empty()) return empty;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 10);
    // Leftover characters fail, as in "12a". A number too long for strtoul comes back as
    // ULONG_MAX, which is above each limit used here.
    if (*end || v > max) throw std::runtime_error(row.where + ": bad number '" + s + "'");
    return static_cast<uint32_t>(v);
}

double Decimal(const TRow& row, size_t i) {
    const std::string& s = row[i];
    if (s.empty()) return 0;
    // The tables write amounts with a decimal point, whatever locale the build runs in.
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be consumed, so "12,5" fails at the comma. Writing the test as !(v >=
    // 0) refuses NaN along with negative amounts.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !(v >= 0))
        throw std::runtime_error(row.where + ": bad amount '" + s + "'");
    return v;
}

// Day number of d.m.yyyy (days since 30.12.1899); `empty` when the field is empty.
uint32_t Day(const TRow& row, size_t i, uint32_t empty) {
    const std::string& s = row[i];
    if (s.empty()) return empty;
    int d = 0, m = 0, y = 0;
    char tail = 0;
    // The extra %c catches text after the year: it raises the count to 4, and only exactly 3
    // passes.
    if (std::sscanf(s.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31 ||
        y < 1899 || y > 2100)
        throw std::runtime_error(row.where + ": bad date '" + s + "'");
    // Days from civil (proleptic Gregorian), then shifted to the lexicon's origin.
    const int yy = y - (m <= 2);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 15.3.2023: era 5, year of era 23, day of year 14, day of era 8414, so 730485 + 8414 -
    // 719468 = 19431, and with the shift below 45000.
    const long days1970 = long(era) * 146097 + doe - 719468;
    const long day = days1970 + 25569; // 1.1.1970 is day 25569
    if (day < LEX_DAY_FIRST || day > LEX_DAY_LAST)
        throw std::runtime_error(row.where + ": date out of range");
    return static_cast<uint32_t>(day);
}

// A public 6-digit code: its check digit must hold; the lexicon keeps the code without it.
uint32_t CodeWithoutCheckDigit(const TRow& row, size_t i) {
    const uint32_t code = Number(row, i, 9999999);
    // The last digit is cut off and computed again: 554782 gives 55478, whose published form is
    // 554782, so the code holds.
    if (LexPublishedCode(code / 10) != code)
        throw std::runtime_error(row.where + ": check digit of " + row[i] + " does not hold");
    return code / 10;
}

std::string Text(const TRow& row, size_t i) {
    const std::string s = LexUtf8ToCp1250(row[i]);
    // The conversion puts '?' for a character that cp1250 lacks. A '?' in the result counts as a
    // loss only when the table's own text has none.
    if (s.find('?') != std::string::npos && row[i].find('?') == std::string::npos)
        throw std::runtime_error(row.where + ": text not representable in cp1250: " + row[i]);
    return s;
}

// Reads the tables in a fixed order: municipalities come before parts and areas, which refer to
// them and are counted for them. Sorting comes last, because until then the municipalities are
// known by their row number.
TLexSource ReadSource(const std::string& dir) {
    TLexSource src;
    src.Header = LexUtf8ToCp1250("Vzorová data lexikonu měst a obcí (vybrané územní jednotky ČR)");
    // The built-in header text stays when the file is missing or its first line is empty.
    if (std::ifstream header(dir + "/hlavicka.txt", std::ios::binary); header) {
        std::string line;
        if (std::getline(header, line) && !line.empty()) src.Header = LexUtf8ToCp1250(line);
    }
    src.DataVersion = "5.0";

    for (const TRow& r : ReadTable(dir, "kraje.tsv", 2))
        src.Regions.push_back({static_cast<uint8_t>(Number(r, 0, 255)), Text(r, 1), Day(r, 2, LEX_DAY_FIRST),
                               Day(r, 3, LEX_DAY_LAST)});
    for (const TRow& r : ReadTable(dir, "okresy.tsv", 3))
        src.Districts.push_back({static_cast<uint8_t>(Number(r, 0, 255)),
                                 static_cast<uint8_t>(Number(r, 1, 255)), Text(r, 2),
                                 Day(r, 3, LEX_DAY_FIRST), Day(r, 4, LEX_DAY_LAST)});

    std::map<uint32_t, size_t> obecIndex; // municipality code (published) -> row
    std::vector<bool> districtTown;
    // These lists, like districtTown, run parallel to src.Obce. They hold values that belong in
    // the history row, which can be built only after parts and areas have been counted.
    std::vector<uint32_t> priceCode, postcode, status;
    for (const TRow& r : ReadTable(dir, "obce.tsv", 7)) {
        TLexSource::Obec o;
        const uint32_t published = Number(r, 0, 999999);
        // Called for its check alone. Municipalities keep the published code with the check digit,
        // while parts below store the code without it.
        CodeWithoutCheckDigit(r, 0);
        o.KodObce = published;
        o.Nazev = Text(r, 1);
        o.KodKraje = static_cast<uint8_t>(Number(r, 2, 255));
        o.KodOkresu = static_cast<uint8_t>(Number(r, 3, 255));
        o.PlatnostOd = Day(r, 8, LEX_DAY_FIRST);
        o.PlatnostDo = Day(r, 9, LEX_DAY_LAST);
        status.push_back(Number(r, 4, 4));
        postcode.push_back(Number(r, 5, 99999));
        districtTown.push_back(Number(r, 6, 1) != 0);
        priceCode.push_back(Number(r, 7, 255));
        obecIndex[published] = src.Obce.size();
        src.Obce.push_back(std::move(o));
    }
    // Turns a published municipality code into its row number; a part or area of an unlisted
    // municipality stops the run.
    auto obecOf = [&obecIndex](const TRow& r, size_t i) {
        const uint32_t code = Number(r, i, 999999);
        auto it = obecIndex.find(code);
        if (it == obecIndex.end()) throw std::runtime_error(r.where + ": unknown municipality " + r[i]);
        return it->second;
    };

    // One counter for each municipality, starting at 0, filled while the two tables below are
    // read.
    std::vector<uint32_t> parts(src.Obce.size()), areas(src.Obce.size());
    for (const TRow& r : ReadTable(dir, "casti.tsv", 4)) {
        TLexSource::Part p;
        const size_t o = obecOf(r, 0);
        p.KodObce = src.Obce[o].KodObce;
        // A part may lack a code of its own; it is then marked as having none and skips the
        // check-digit test.
        p.KodCasti = r[1].empty() ? LEX_NO_CODE : CodeWithoutCheckDigit(r, 1);
        p.Nazev = Text(r, 2);
        p.PSC = Number(r, 3, 99999);
        p.PlatnostOd = Day(r, 4, LEX_DAY_FIRST);
        p.PlatnostDo = Day(r, 5, LEX_DAY_LAST);
        ++parts[o];
        src.Parts.push_back(std::move(p));
    }

    for (const TRow& r : ReadTable(dir, "ku.tsv", 5)) {
        TLexSource::KU k;
        const size_t o = obecOf(r, 2);
        k.KodKU = Number(r, 0, 9999999);
        k.Nazev = Text(r, 1);
        k.KodObce = src.Obce[o].KodObce;
        // Region and district are copied from the municipality, so the area table cannot
        // contradict it.
        k.KodKraje = src.Obce[o].KodKraje;
        k.KodOkresu = src.Obce[o].KodOkresu;
        k.KodUradu = static_cast<uint8_t>(Number(r, 3, 255));
        k.Sidlo = static_cast<uint8_t>(Number(r, 4, 1));
        k.PlatnostOd = Day(r, 8, LEX_DAY_FIRST);
        k.PlatnostDo = Day(r, 9, LEX_DAY_LAST);
        // An area without a price gets no history row at all. With one, a single row covers the
        // area's whole validity.
        if (!r[5].empty()) {
            TLexKUHistory h;
            h.PrumCenaZem = Decimal(r, 5);
            h.KodPrirazkyZP = static_cast<uint8_t>(Number(r, 6, 255));
            h.IsSatelit = static_cast<uint8_t>(Number(r, 7, 1));
            h.PlatnostOd = k.PlatnostOd;
            h.PlatnostDo = k.PlatnostDo;
            k.History.push_back(h);
        }
        ++areas[o];
        src.Areas.push_back(std::move(k));
    }

    // Gives each municipality one history row over its whole validity. Fields without a table
    // column, such as population, keep the defaults of the struct.
    for (size_t i = 0; i < src.Obce.size(); ++i) {
        TLexObecHistory h;
        h.Statut = static_cast<uint8_t>(status[i]);
        // The file has one byte for the count, so 300 parts are stored as 255 and not as 44.
        h.PocetCasti = static_cast<uint8_t>(parts[i] > 255 ? 255 : parts[i]);
        h.PocetKU = static_cast<uint8_t>(areas[i] > 255 ? 255 : areas[i]);
        h.IsOkres = districtTown[i] ? 1 : 0;
        h.KodCenySP = static_cast<uint8_t>(priceCode[i]);
        h.PSC = postcode[i];
        h.PlatnostOd = src.Obce[i].PlatnostOd;
        h.PlatnostDo = src.Obce[i].PlatnostDo;
        src.Obce[i].History.push_back(h);
    }

    for (const TRow& r : ReadTable(dir, "urady.tsv", 2)) {
        TLexOffice u;
        u.Cislo = static_cast<uint16_t>(Number(r, 0, 65534));
        u.Nazev = Text(r, 1);
        u.Adresa = Text(r, 2);
        u.Telefon = Text(r, 3);
        u.Fax = Text(r, 4);
        u.Email = Text(r, 5);
        src.Offices.push_back(std::move(u));
    }

    // The lists of regions, districts and municipalities are read in table order, so the tables
    // are written in the lexicon's Czech order. Areas keep their order: the seat look-up takes the
    // first matching area of a municipality.
    auto byName = [](const auto& a, const auto& b) {
        return LexStrCmp(a.Nazev.c_str(), b.Nazev.c_str()) < 0;
    };
    // The stable sort keeps table order among rows of one name, such as a renewed row of the same
    // region. Parts are left alone here because LexWriteFile sorts them itself.
    std::stable_sort(src.Regions.begin(), src.Regions.end(), byName);
    std::stable_sort(src.Districts.begin(), src.Districts.end(), byName);
    // Moves the municipalities away from the row numbers in obecIndex and the parallel lists, so
    // nothing may use those after this point.
    std::stable_sort(src.Obce.begin(), src.Obce.end(), byName);
    return src;
}

} // namespace

// Returns 0 on success, 1 when reading or writing failed and 2 on a wrong number of arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <table folder> <output LEXIKON.DAT>\n", argv[0]);
        return 2;
    }
    try {
        const std::string bytes = LexWriteFile(ReadSource(argv[1]), 5);
        const std::string out = argv[2];
        // The bytes go to a neighbouring name first, so an earlier output stays whole until the
        // new one is complete.
        const std::string tmp = out + ".new";
        {
            // The inner block closes the stream before the rename.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // One test covers opening, writing and flushing, since a failure in an earlier step
            // leaves the stream in a failed state.
            if (!f.flush()) throw std::runtime_error("cannot write " + tmp);
        }
        if (std::rename(tmp.c_str(), out.c_str()) != 0) throw std::runtime_error("cannot rename to " + out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lexikon_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
