// Turns the decree annex data files into constant C++ tables (a header and a source).
//
//   decree_tables_gen --namespace NS --output BASE FILE...
//
// A data file is UTF-8 text, one row a line, fields separated by tabs. Its first line is the header
// "TABLE <kind> <name> sample|complete [parameter]"; lines starting with '#' are comments, blank lines
// are skipped; the last row is "END". Kinds with groups take "GROUP" in their code field for a group
// header and a line "ENDGROUP" for a group end. A share table takes its row width as parameter and
// may list its purpose codes on one "ORDER" line before its rows. A number table (bytes, words)
// takes its row width likewise; its rows are plain numbers. A list field holds numbers separated by
// blanks; an optional text left empty is a null pointer. A shares field holds up to 26 per-mille
// values separated by blanks, kept in the row; as the last field of a row it may be left out.
//
// Every file is checked before anything is written; the first fault ends the run with
// "<file>:<line>: <message>" and exit code 1. The outputs are replaced only when their text changes.

#include "Cp1250.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Fault {
    std::string message;
    int line;
};

// TextList: names separated by '|', each ended by a NUL and the list by an empty name; an empty
// field is a null list.
// Decimal: a non-negative decimal number below 10 ("0.22"), kept as a double. DashText: a text, or "-"
// for none (a null pointer).
enum class FieldType {
    U8,
    U16,
    U32,
    I32,
    Mask,
    Text,
    OptText,
    List16,
    List32,
    Shares,
    TextList,
    Decimal,
    DashText
};

constexpr size_t kMaxRowShares = 26;

struct FieldDef {
    const char* name;
    FieldType type;
    uint64_t max = 0;            // 0: the type's range
    const char* fixed = nullptr; // a constant initialiser that takes no column of the file
};

using Row = std::vector<std::string>;

// A kind of table. A new kind of annex table is one more entry here, and its row type in
// DecreeTableTypes.h with the fields in the same order.
struct KindDef {
    const char* kind;
    const char* rowType;
    std::vector<FieldDef> fields;
    int groupField = -1;        // field that may read GROUP; ENDGROUP lines are then allowed
    const char* rowSuffix = ""; // constant initialisers after the fields
    const char* endRow = nullptr;
    std::function<void(const Row&)> check; // further checks of one row; throws a message
    bool shares = false;
    uint64_t numberMax = 0;            // a number table of values up to this
    int risingField = -1;              // rows are searched by this code, which must rise row by row
    const char* groupEndRow = nullptr; // the ENDGROUP row when its fields are not all zero
};

// The numbers of a list field.
std::vector<uint64_t> ParseList(const std::string& text, const char* field, uint64_t max);

size_t ListLength(const std::string& text) {
    return ParseList(text, "list", 0xFFFFFFFFu).size();
}

std::vector<uint64_t> ParseShares(const std::string& text);

// The construction count of a building category of the price-indicator building types.
int ThuConstructionCount(const std::string& category) {
    static const std::pair<const char*, int> counts[] = {{"0", 26}, {"1", 25}, {"2", 26},
                                                         {"3", 22}, {"4", 12}, {"9", 12}};
    for (const auto& [code, count] : counts)
        if (category == code) return count;
    return -1;
}

uint64_t Num(const std::string& text) {
    return std::stoull(text);
}

const std::vector<KindDef>& Kinds() {
    static const std::vector<KindDef> kinds = {
        {"ki",
         "KiRow",
         {{"class", FieldType::U32},
          {"code", FieldType::U32, 0xFFFEFFFFu},
          {"text", FieldType::Text},
          {"ki", FieldType::U16}},
         1,
         "",
         "{0, 0xFFFF0002u, nullptr, 0}",
         nullptr},
        {"kimap",
         "KiMapRow",
         {{"category", FieldType::U8, 254},
          {"type", FieldType::U8},
          {"subtype", FieldType::U8},
          {"classification", FieldType::U32}},
         -1,
         "",
         "{255, 0, 0, 0}",
         nullptr},
        {"choice",
         "SelItem",
         {{"code", FieldType::I32}, {"caption", FieldType::Text}},
         0,
         ", nullptr, SEL_NO_IMAGE",
         "{SEL_END, nullptr, nullptr, 0}",
         nullptr},
        {"elements",
         "ElementRow",
         {{"code", FieldType::I32}, {"name", FieldType::Text}},
         -1,
         "",
         "{SEL_END, nullptr}",
         nullptr},
        {"popis",
         "PopisRow",
         {{"element", FieldType::I32}, {"mask", FieldType::Mask}, {"text", FieldType::Text}},
         -1,
         "",
         "{SEL_END, 0, nullptr}",
         nullptr},
        {"lifetimes",
         "LifetimeRow",
         {{"element", FieldType::I32}, {"min", FieldType::I32}, {"max", FieldType::I32}},
         -1,
         "",
         "{SEL_END, 0, 0}",
         [](const Row& r) {
             if (std::stoll(r[1]) > std::stoll(r[2])) throw std::string("minimum above maximum");
         }},
        {"shares", "TShareTable", {}, -1, "", nullptr, nullptr, true},
        {"bytes", "TNumberTable", {}, -1, "", nullptr, nullptr, false, 0xFF},
        {"words", "TNumberTable", {}, -1, "", nullptr, nullptr, false, 0xFFFF},
        {"bpej",
         "BpejRow",
         {{"code", FieldType::U32, 99999}, {"price", FieldType::U16}},
         -1,
         "",
         "{0, 0}",
         [](const Row& r) {
             if (Num(r[0]) == 0) throw std::string("code 0 is the end row's");
         },
         false,
         0,
         0},
        {"growth",
         "TGrowthRow",
         {{"code", FieldType::I32},
          {"name", FieldType::Text},
          {"short", FieldType::OptText},
          {"values", FieldType::List16},
          {"years", FieldType::U8},
          {"final", FieldType::U16}},
         0,
         "",
         "{SEL_END, nullptr, nullptr, nullptr, 0, 0, 0}",
         [](const Row& r) {
             if (Num(r[4]) > ListLength(r[3]))
                 throw "year count " + r[4] + " exceeds the " + std::to_string(ListLength(r[3])) +
                     " yearly values";
         }},
        {"okrasne",
         "TOkrasneRow",
         {{"code", FieldType::I32},
          {"name", FieldType::Text},
          {"short", FieldType::OptText},
          {"count", FieldType::U32, 64},
          {"values", FieldType::List16}},
         -1,
         "",
         "{SEL_END, nullptr, nullptr, 0, nullptr, 0}",
         [](const Row& r) {
             const size_t n = ListLength(r[4]);
             if (Num(r[3]) == 0) throw std::string("value count must be at least 1");
             if (n != 0 && n != Num(r[3]))
                 throw "row lists " + std::to_string(n) + " values, its value count is " + r[3];
         }},
        {"okrasnedruhy",
         "TOkrasnyDruhRow",
         {{"category", FieldType::U8},
          {"number", FieldType::U16},
          {"latin", FieldType::Text},
          {"czech", FieldType::Text}},
         -1,
         "",
         "{0, 0, nullptr, nullptr}",
         nullptr},
        {"lesnidreviny",
         "TLesniDrevinaRow",
         {{"code", FieldType::I32},
          {"name", FieldType::Text},
          {"short", FieldType::OptText},
          {"group", FieldType::U8, 254}},
         0,
         "",
         "{SEL_END, nullptr, nullptr, 255}",
         nullptr},
        {"lesniporost",
         "TLesniPorostRow",
         {{"group", FieldType::U8, 254},
          {"name", FieldType::Text},
          {"columns", FieldType::U8},
          {"points", FieldType::U8},
          {"ages", FieldType::List16},
          {"values", FieldType::List32},
          {"further", FieldType::List32},
          {"classes", FieldType::U8},
          {"matrices", FieldType::List32}},
         -1,
         "",
         "{255, nullptr, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0}",
         [](const Row& r) {
             const uint64_t n = Num(r[2]), m = Num(r[3]), classes = Num(r[7]);
             if (n == 0 || m == 0) throw std::string("a stand row needs a column and an age point");
             const auto ages = ParseList(r[4], "ages", 0xFFFF);
             if (ages.size() != m)
                 throw "row lists " + std::to_string(ages.size()) + " age points, not " + r[3];
             for (size_t i = 1; i < ages.size(); ++i)
                 if (ages[i] <= ages[i - 1]) throw std::string("age points must rise");
             if (ListLength(r[5]) != m * n)
                 throw "value matrix has " + std::to_string(ListLength(r[5])) + " values, not " +
                     std::to_string(m * n);
             if (ListLength(r[6]) != 5) throw std::string("a stand row has five further values");
             const size_t k = ListLength(r[8]);
             if (k != 0 && (classes == 0 || k != 3 * classes * n))
                 throw "age-class matrices have " + std::to_string(k) + " values, not " +
                     std::to_string(3 * classes * n);
         }},
        {"sheet",
         "TUpravyItem",
         {{"kind", FieldType::U8},
          {"flag", FieldType::U8},
          {"title", FieldType::Text},
          {"units", FieldType::OptText},
          {"min", FieldType::I32},
          {"max", FieldType::I32},
          {"type", FieldType::U8},
          {"item", FieldType::OptText}},
         -1,
         "",
         "{0, 0, nullptr, nullptr, 0, 0, 0, nullptr}",
         [](const Row& r) {
             if (Num(r[0]) == 0) throw std::string("kind 0 is the end row's");
             if (Num(r[4]) > Num(r[5])) throw std::string("minimum above maximum");
             if ((r[0] == "1") != r[7].empty())
                 throw std::string(r[0] == "1" ? "a heading binds no item" : "a value row needs its item");
         }},
        {"thutypes",
         "ThuTypRow",
         {{"code", FieldType::U32, 0xFFFEFFFFu},
          {"category", FieldType::U8},
          {"share row", FieldType::U8},
          {"constructions", FieldType::U8, kMaxRowShares},
          {"reserved", FieldType::U8, 0, "0"},
          {"caption", FieldType::Text},
          {"short text", FieldType::Text, 0, "nullptr"},
          {"shares", FieldType::Shares}},
         0,
         "",
         "{0xFFFF0002u, 255, 0, 0, 0, nullptr, nullptr, {}}",
         [](const Row& r) {
             const size_t shares = r.size() > 5 ? ParseShares(r[5]).size() : 0;
             if (r[0] == "GROUP") {
                 if (r[1] != "255" || r[3] != "0" || shares)
                     throw std::string("a group row has category 255, no constructions and no shares");
                 return;
             }
             const int count = ThuConstructionCount(r[1]);
             if (count < 0) throw "category " + r[1] + " is not a building category";
             if (Num(r[3]) != static_cast<uint64_t>(count))
                 throw "category " + r[1] + " has " + std::to_string(count) + " constructions, not " + r[3];
             if (shares > static_cast<size_t>(count))
                 throw std::to_string(shares) + " shares for " + std::to_string(count) + " constructions";
         },
         false,
         0,
         -1,
         "{0xFFFF0001u, 255, 0, 0, 0, nullptr, nullptr, {}}"},
        {"codelist", "CodeRow", {{"code", FieldType::U32, 0xFFFFFFFEu}}, -1, "", "{0xFFFFFFFFu}", nullptr},
        {"kpvalues",
         "KpRow",
         {{"territory", FieldType::U32},
          {"c0", FieldType::U16},
          {"c1", FieldType::U16},
          {"c2", FieldType::U16},
          {"c3", FieldType::U16},
          {"c4", FieldType::U16},
          {"c5", FieldType::U16},
          {"c6", FieldType::U16},
          {"c7", FieldType::U16},
          {"c8", FieldType::U16},
          {"c9", FieldType::U16},
          {"c10", FieldType::U16},
          {"c11", FieldType::U16},
          {"c12", FieldType::U16}},
         -1,
         ", 0",
         "{0u, {}}",
         [](const Row& r) {
             if (std::stoull(r[0]) == 0) throw std::string("territory code 0 ends the table");
         }},
        {"kpexceptions",
         "KpExceptionRow",
         {{"area", FieldType::U32}, {"territory", FieldType::U32}},
         -1,
         "",
         "{0u, 0u}",
         [](const Row& r) {
             if (std::stoull(r[0]) == 0) throw std::string("area code 0 ends the table");
             if (std::stoull(r[1]) % 100 < 50) throw std::string("territory is not a place code");
         }},
        {"kpcolumns",
         "KpColumnRow",
         {{"category", FieldType::U8, 254}, {"type", FieldType::U8}, {"column", FieldType::U8}},
         -1,
         "",
         "{255, 0, 0}",
         [](const Row& r) {
             const auto c = std::stoull(r[2]);
             if (c > 12 && c != 100) throw std::string("column is neither 0..12 nor 100 (the host's)");
         }},
        {"kpdistricts",
         "KpDistrictRow",
         {{"code", FieldType::U16},
          {"caption", FieldType::Text},
          {"seat", FieldType::OptText},
          {"mask", FieldType::Mask, 0xFF},
          {"places", FieldType::TextList},
          {"shorts", FieldType::TextList}},
         -1,
         "",
         "{0, nullptr, nullptr, 0, nullptr, nullptr}",
         [](const Row& r) {
             if (std::stoull(r[0]) == 0) throw std::string("code 0 ends the table");
             const auto count = [](const std::string& s) {
                 return s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '|');
             };
             if (!r[5].empty() && count(r[5]) != count(r[4]))
                 throw std::string("short texts do not match the places one for one");
         }},
        {"landprices",
         "LandPriceRow",
         {{"key", FieldType::U32, 0xFFFFFFFEu}, {"price", FieldType::U32}, {"factor", FieldType::U8}},
         -1,
         "",
         "{0xFFFFFFFFu, 0u, 0}",
         nullptr},
        {"prices",
         "PriceRow",
         {{"code", FieldType::U32, 0xFFFFFFFEu}, {"value", FieldType::U32}},
         -1,
         "",
         "{0xFFFFFFFFu, 0u}",
         nullptr},
        {"upravy",
         "UpravaRow",
         {{"code", FieldType::U32, 0xFFFEFFFFu},
          {"group", FieldType::U8, 36},
          {"text", FieldType::Text},
          {"unit", FieldType::U8, 10},
          {"price", FieldType::U32},
          {"from", FieldType::U8},
          {"to", FieldType::U8}},
         0,
         "",
         "{0xFFFF0002u, 0, nullptr, 0, 0u, 0, 0}",
         [](const Row& r) {
             if (Num(r[5]) > Num(r[6])) throw std::string("lifetime from above to");
         }},
        {"types",
         "SelItem",
         {{"code", FieldType::I32, 0x7FFFFFFF}, {"caption", FieldType::Text}, {"short", FieldType::OptText}},
         0,
         ", 0",
         "{SEL_END, nullptr, nullptr, 0}",
         nullptr},
        {"deductions",
         "TLandDeductionRow",
         {{"index", FieldType::U16, 65534},
          {"text", FieldType::Text},
          {"limit", FieldType::U16},
          {"kind", FieldType::U8, 3},
          {"group", FieldType::U8, 1}},
         -1,
         "",
         "{65535, nullptr, 0, 0, 0}",
         nullptr},
        {"minprices",
         "TMinPriceRow",
         {{"code", FieldType::I32}, {"caption", FieldType::Text}, {"price", FieldType::U16}},
         -1,
         "",
         "{SEL_END, nullptr, 0}",
         nullptr},
        {"slt",
         "TSltRow",
         {{"code", FieldType::Text}, {"price", FieldType::U16}},
         -1,
         "",
         "{nullptr, 0}",
         [](const Row& r) {
             if (r[0].size() != 2) throw std::string("a forest-type code has two characters");
             if (Num(r[1]) == 0) throw std::string("price 0 is the end row's");
         }},
        {"classsurcharges",
         "TClassSurchargeRow",
         {{"index", FieldType::U8, 254}, {"percent", FieldType::U16}, {"text", FieldType::Text}},
         -1,
         "",
         "{255, 0, nullptr}",
         nullptr,
         false,
         0,
         0},
        {"surchargecodes",
         "TSurchargeCodeRow",
         {{"code", FieldType::U8}, {"index", FieldType::U8}, {"text", FieldType::OptText}},
         -1,
         "",
         "{0, 0, nullptr}",
         [](const Row& r) {
             if (Num(r[0]) == 0) throw std::string("code 0 is the end row's");
         },
         false,
         0,
         0},
        {"ingkinds",
         "IngKindRow",
         {{"code", FieldType::U8, 254},
          {"name", FieldType::Text},
          {"unit", FieldType::Text},
          {"unit text", FieldType::Text},
          {"label1", FieldType::Text},
          {"label2", FieldType::OptText},
          {"codes1", FieldType::List16},
          {"names1", FieldType::TextList},
          {"codes2", FieldType::List16},
          {"names2", FieldType::TextList},
          {"prices", FieldType::List32}},
         -1,
         "",
         "{0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, "
         "nullptr, 0}",
         [](const Row& r) {
             if (Num(r[0]) == 0) throw std::string("kind code 0 ends the table");
             const auto names = [](const std::string& s) -> size_t {
                 return s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '|');
             };
             const size_t n1 = ListLength(r[6]), n2 = ListLength(r[8]), prices = ListLength(r[10]);
             if (names(r[7]) != n1 || names(r[9]) != n2)
                 throw std::string("choice names do not match the choice codes one for one");
             if (prices != 0 && prices != n1 * n2)
                 throw "price matrix has " + std::to_string(prices) + " values, not " +
                     std::to_string(n1 * n2);
         }},
        {"porovprices",
         "PorovPriceRow",
         {{"class", FieldType::U16, 65534},
          {"price1", FieldType::U32},
          {"price2", FieldType::U32},
          {"price3", FieldType::U32},
          {"price4", FieldType::U32},
          {"kcr1", FieldType::Decimal},
          {"kcr2", FieldType::Decimal},
          {"kcr3", FieldType::Decimal},
          {"kcr4", FieldType::Decimal}},
         -1,
         "",
         "{65535, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0}",
         nullptr,
         false,
         0,
         0},
        {"porovcriteria",
         "PorovZnakRow",
         {{"row", FieldType::U8},
          {"name", FieldType::Text},
          {"weight", FieldType::U8},
          {"correction", FieldType::U8, 1},
          {"level1", FieldType::DashText},
          {"level2", FieldType::DashText},
          {"level3", FieldType::DashText},
          {"level4", FieldType::DashText},
          {"level5", FieldType::DashText}},
         -1,
         "",
         "{0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}",
         [](const Row& r) {
             if (Num(r[0]) == 0) throw std::string("row 0 is the end row's");
         },
         false,
         0,
         0},
        {"indexcoef",
         "TIndexCoefRow",
         {{"element", FieldType::U8, 254},
          {"code", FieldType::U8, 254},
          {"caption", FieldType::Text},
          {"value", FieldType::U16},
          {"high", FieldType::U16}},
         -1,
         "",
         "{255, 0, nullptr, 0, 0}",
         [](const Row& r) {
             if (Num(r[1]) == 0 ? Num(r[3]) > Num(r[4]) : Num(r[4]) != 0)
                 throw std::string(Num(r[1]) == 0 ? "range low above high" : "an option has no upper bound");
         },
         false,
         0,
         -1},
    };
    return kinds;
}

const KindDef* FindKind(const std::string& name) {
    for (const auto& k : Kinds())
        if (name == k.kind) return &k;
    return nullptr;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

uint64_t ParseNumber(const std::string& text, const char* field, uint64_t max, bool hex) {
    if (text.empty()) throw std::string("field ") + field + " is empty";
    const bool isHex = hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = isHex ? text.substr(2) : text;
    for (char c : digits)
        if (!(isHex ? std::isxdigit(static_cast<unsigned char>(c))
                    : std::isdigit(static_cast<unsigned char>(c))))
            throw std::string("field ") + field + " is not a number: \"" + text + "\"";
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, isHex ? 16 : 10);
    if (errno == ERANGE || v > max || digits.size() > 20)
        throw std::string("field ") + field + " is out of range: " + text;
    return v;
}

// A decimal of the form 0.22 or 1 (below 10), as a double literal.
std::string ParseDecimal(const std::string& text, const char* field) {
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (!digits(whole) || (dot != std::string::npos && !digits(fraction)))
        throw std::string("field ") + field + " is not a decimal number: \"" + text + "\"";
    if (whole.size() > 1 || fraction.size() > 6)
        throw std::string("field ") + field + " is out of range: " + text;
    return whole + "." + (fraction.empty() ? "0" : fraction);
}

uint64_t TypeMax(FieldType t) {
    switch (t) {
    case FieldType::U8:
        return 0xFF;
    case FieldType::U16:
        return 0xFFFF;
    case FieldType::U32:
    case FieldType::Mask:
        return 0xFFFFFFFFu;
    case FieldType::I32:
        return 0x7FFFFFFF;
    case FieldType::Text:
    case FieldType::OptText:
    case FieldType::List16:
    case FieldType::List32:
    case FieldType::Shares:
    case FieldType::TextList:
    case FieldType::Decimal:
    case FieldType::DashText:
        return 0;
    }
    return 0;
}

// A C++ literal of the text in cp1250; every byte outside printable ASCII as an octal escape, which
// never runs on into the next character.
std::string Literal(const std::string& utf8) {
    const std::string cp = Utf8ToCp1250(utf8, '\0');
    if (Cp1250ToUtf8(cp) != utf8)
        throw std::string("text is not valid UTF-8 or has a character outside cp1250");
    std::string out = "\"";
    for (char ch : cp) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

struct Table {
    std::string file;
    const KindDef* kind = nullptr;
    std::string name;
    bool sample = false;
    uint32_t width = 0;
    std::vector<std::string> initialisers; // one per row, end row excluded
    uint32_t rows = 0;                     // data rows (share rows for shares)
    std::vector<uint64_t> shareValues;
    std::vector<int64_t> order;
    bool hasOrder = false;
    std::vector<std::string> arrays; // value lists of the rows, defined before them
    int64_t lastCode = -1;
};

std::vector<uint64_t> ParseList(const std::string& text, const char* field, uint64_t max) {
    std::vector<uint64_t> out;
    std::istringstream in(text);
    std::string item;
    while (in >> item)
        out.push_back(ParseNumber(item, field, max, false));
    return out;
}

// None, or at most 26 summing to 1000.
std::vector<uint64_t> ParseShares(const std::string& text) {
    const std::vector<uint64_t> values = ParseList(text, "shares", 0xFFFF);
    if (values.size() > kMaxRowShares) throw std::string("more than 26 shares");
    uint64_t sum = 0;
    for (uint64_t v : values)
        sum += v;
    if (!values.empty() && sum != 1000) throw "shares sum to " + std::to_string(sum) + ", not 1000";
    return values;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

void ReadHeader(const std::string& line, Table& t) {
    const auto f = Split(line);
    if (f.empty() || f[0] != "TABLE")
        throw std::string(
            "the first line must be the header \"TABLE<tab>kind<tab>name<tab>sample|complete\"");
    if (f.size() < 4) throw std::string("header has too few fields");
    t.kind = FindKind(f[1]);
    if (!t.kind) throw std::string("unknown table kind \"") + f[1] + "\"";
    if (!IsIdentifier(f[2])) throw std::string("table name \"") + f[2] + "\" is not an identifier";
    t.name = f[2];
    if (f[3] != "sample" && f[3] != "complete") throw std::string("header must say sample or complete");
    t.sample = f[3] == "sample";
    if (t.kind->shares || t.kind->numberMax) {
        if (f.size() != 5)
            throw std::string(t.kind->shares ? "a share table's header ends with its row width"
                                             : "a number table's header ends with its row width");
        t.width = static_cast<uint32_t>(ParseNumber(f[4], "width", 64, false));
        if (t.width == 0) throw std::string("row width must be at least 1");
    } else if (f.size() != 4) {
        throw std::string("header has too many fields");
    }
}

void ReadShareLine(const std::vector<std::string>& f, Table& t) {
    if (f[0] == "ORDER") {
        if (t.hasOrder) throw std::string("second ORDER line");
        if (t.rows) throw std::string("ORDER must come before the rows");
        std::set<int64_t> seen;
        for (size_t i = 1; i < f.size(); ++i) {
            const auto code = static_cast<int64_t>(ParseNumber(f[i], "order", 0x7FFFFFFF, false));
            if (!seen.insert(code).second) throw std::string("purpose code listed twice in ORDER: ") + f[i];
            t.order.push_back(code);
        }
        if (t.order.empty()) throw std::string("ORDER lists no code");
        t.hasOrder = true;
        return;
    }
    if (f.size() != t.width)
        throw "share row has " + std::to_string(f.size()) + " values, the table's width is " +
            std::to_string(t.width);
    uint64_t sum = 0;
    for (const auto& v : f) {
        const uint64_t x = ParseNumber(v, "share", 0xFFFF, false);
        sum += x;
        t.shareValues.push_back(x);
    }
    if (sum != 1000) throw "share row sums to " + std::to_string(sum) + ", not 1000";
    ++t.rows;
    if (t.hasOrder && t.rows > t.order.size()) throw std::string("more share rows than ORDER lists codes");
}

void ReadNumberLine(const std::vector<std::string>& f, Table& t) {
    if (f.size() != t.width)
        throw "row has " + std::to_string(f.size()) + " values, the table's width is " +
            std::to_string(t.width);
    for (const auto& v : f)
        t.shareValues.push_back(ParseNumber(v, "value", t.kind->numberMax, false));
    ++t.rows;
}

std::string ReadRow(const std::vector<std::string>& f, Table& t, int& depth) {
    const KindDef& k = *t.kind;
    if (k.groupField >= 0 && f.size() == 1 && f[0] == "ENDGROUP") {
        if (depth == 0) throw std::string("ENDGROUP without its GROUP");
        --depth;
        if (k.groupEndRow) return k.groupEndRow;
        std::string s = "{";
        for (size_t i = 0; i < k.fields.size(); ++i) {
            if (i) s += ", ";
            const FieldType type = k.fields[i].type;
            if (static_cast<int>(i) == k.groupField)
                s += type == FieldType::I32 ? "SEL_GROUP_END" : "0xFFFF0001u";
            else if (type == FieldType::List16 || type == FieldType::List32)
                s += "nullptr, 0";
            else
                s += type == FieldType::Text || type == FieldType::OptText || type == FieldType::TextList
                         ? "nullptr"
                         : "0";
        }
        return s + k.rowSuffix + "}";
    }
    size_t columns = 0;
    for (const FieldDef& d : k.fields)
        if (!d.fixed) ++columns;
    const bool sharesLeftOut =
        !k.fields.empty() && k.fields.back().type == FieldType::Shares && f.size() + 1 == columns;
    if (f.size() != columns && !sharesLeftOut)
        throw "row has " + std::to_string(f.size()) + " fields, the table has " + std::to_string(columns);
    std::string s = "{";
    size_t column = 0;
    for (size_t i = 0; i < k.fields.size(); ++i) {
        const FieldDef& d = k.fields[i];
        if (i) s += ", ";
        if (d.fixed) {
            s += d.fixed;
            continue;
        }
        const std::string text = column < f.size() ? f[column] : std::string();
        ++column;
        if (d.type == FieldType::Shares) {
            std::string list = "{";
            for (uint64_t v : ParseShares(text))
                list += (list.size() > 1 ? ", " : "") + std::to_string(v);
            s += list + "}";
        } else if (static_cast<int>(i) == k.groupField && text == "GROUP") {
            ++depth;
            s += d.type == FieldType::I32 ? "SEL_GROUP_BEGIN" : "0xFFFF0000u";
        } else if (d.type == FieldType::Text) {
            s += Literal(text);
        } else if (d.type == FieldType::OptText) {
            s += text.empty() ? std::string("nullptr") : Literal(text);
        } else if (d.type == FieldType::DashText) {
            if (text.empty()) throw std::string("field ") + d.name + " is empty; \"-\" marks no text";
            s += text == "-" ? std::string("nullptr") : Literal(text);
        } else if (d.type == FieldType::Decimal) {
            s += ParseDecimal(text, d.name);
        } else if (d.type == FieldType::List16 || d.type == FieldType::List32) {
            const bool wide = d.type == FieldType::List32;
            const auto values = ParseList(text, d.name, wide ? 0xFFFFFFFFu : 0xFFFF);
            if (values.empty()) {
                s += "nullptr, 0";
                continue;
            }
            const std::string array = t.name + "_r" + std::to_string(t.rows) + "_" + d.name;
            std::string a =
                std::string("static const ") + (wide ? "uint32_t " : "uint16_t ") + array + "[] = {";
            for (size_t j = 0; j < values.size(); ++j)
                a += (j ? ", " : "") + std::to_string(values[j]) + (wide ? "u" : "");
            t.arrays.push_back(a + "};");
            s += array + ", " + std::to_string(values.size());
        } else if (d.type == FieldType::TextList) {
            if (text.empty()) {
                s += "nullptr";
                continue;
            }
            std::string names;
            size_t start = 0;
            for (;;) {
                const size_t bar = text.find('|', start);
                const std::string name = text.substr(start, bar == std::string::npos ? bar : bar - start);
                if (name.empty()) throw std::string("field ") + d.name + " has an empty name";
                const std::string lit = Literal(name);
                names += lit.substr(1, lit.size() - 2) + "\\000";
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            s += "\"" + names + "\"";
        } else {
            const uint64_t max = d.max ? d.max : TypeMax(d.type);
            const uint64_t v = ParseNumber(text, d.name, max, d.type == FieldType::Mask);
            s += std::to_string(v) + (d.type == FieldType::U32 || d.type == FieldType::Mask ? "u" : "");
        }
    }
    if (k.check) k.check(f);
    if (k.risingField >= 0) {
        const auto code = static_cast<int64_t>(Num(f[k.risingField]));
        if (code <= t.lastCode) throw "code " + f[k.risingField] + " does not rise above the row before";
        t.lastCode = code;
    }
    return s + k.rowSuffix + "}";
}

Table ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Fault{"cannot be read", 0};
    Table t;
    t.file = path;
    std::string line;
    int number = 0;
    int depth = 0;
    bool ended = false;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (number == 1) {
                if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
                ReadHeader(line, t);
                continue;
            }
            if (line.empty() || line[0] == '#') continue;
            if (ended) throw std::string("text after END");
            if (line == "END") {
                if (depth) throw std::string("END inside a group: a GROUP has no ENDGROUP");
                ended = true;
                continue;
            }
            const auto fields = Split(line);
            if (t.kind->shares)
                ReadShareLine(fields, t);
            else if (t.kind->numberMax)
                ReadNumberLine(fields, t);
            else {
                t.initialisers.push_back(ReadRow(fields, t, depth));
                ++t.rows;
            }
        }
    } catch (const std::string& message) {
        throw Fault{message, number};
    } catch (const std::exception& e) { // std::stoll in a kind's check
        throw Fault{std::string("bad number: ") + e.what(), number};
    }
    if (number == 0) throw Fault{"is empty: the header line is missing", 1};
    if (!ended) throw Fault{"ends without its END line", number};
    return t;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Header(const std::string& ns, const std::vector<Table>& tables) {
    std::ostringstream h;
    h << "// Generated from the decree data files; do not edit.\n#pragma once\n\n#include "
         "\"DecreeTableTypes.h\"\n\n"
      << "namespace " << ns << " {\n\n";
    for (const auto& t : tables) {
        if (t.kind->shares)
            h << "extern const TShareTable " << t.name << ";\n";
        else if (t.kind->numberMax)
            h << "extern const TNumberTable " << t.name << ";\n";
        else
            h << "extern const TDecreeTable<" << t.kind->rowType << "> " << t.name << ";\n";
    }
    h << "\n// Every table of this set, in the order of the files.\nextern const TDecreeTableInfo Tables[];\n"
      << "extern const uint32_t TableCount;\n\n} // namespace " << ns << "\n";
    return h.str();
}

std::string Source(const std::string& ns, const std::string& headerName, const std::vector<Table>& tables) {
    std::ostringstream c;
    c << "// Generated from the decree data files; do not edit.\n#include \"" << headerName
      << "\"\n\nnamespace " << ns << " {\n";
    for (const auto& t : tables) {
        c << "\n// " << BaseName(t.file) << "\n";
        if (t.kind->shares) {
            if (!t.shareValues.empty()) {
                c << "static const uint16_t " << t.name << "_values[] = {";
                for (size_t i = 0; i < t.shareValues.size(); ++i)
                    c << (i % t.width ? ", " : i ? ",\n    " : "\n    ") << t.shareValues[i];
                c << "\n};\n";
            }
            if (t.hasOrder) {
                c << "static const int32_t " << t.name << "_order[] = {";
                for (size_t i = 0; i < t.order.size(); ++i)
                    c << (i ? ", " : "") << t.order[i];
                c << "};\n";
            }
            c << "extern const TShareTable " << t.name << " = {"
              << (t.shareValues.empty() ? std::string("nullptr") : t.name + "_values") << ", " << t.rows
              << ", " << t.width << ", " << (t.hasOrder ? t.name + "_order" : std::string("nullptr")) << ", "
              << t.order.size() << "};\n";
            continue;
        }
        if (t.kind->numberMax) {
            if (t.rows) {
                c << "static const uint32_t " << t.name << "_values[] = {";
                for (size_t i = 0; i < t.shareValues.size(); ++i)
                    c << (i % t.width ? ", " : i ? ",\n    " : "\n    ") << t.shareValues[i] << "u";
                c << "\n};\n";
            }
            c << "extern const TNumberTable " << t.name << " = {"
              << (t.rows ? t.name + "_values" : std::string("nullptr")) << ", " << t.rows << ", " << t.width
              << "};\n";
            continue;
        }
        for (const auto& a : t.arrays)
            c << a << "\n";
        c << "static const " << t.kind->rowType << " " << t.name << "_rows[] = {\n";
        for (const auto& row : t.initialisers)
            c << "    " << row << ",\n";
        c << "    " << t.kind->endRow << ",\n};\n";
        c << "extern const TDecreeTable<" << t.kind->rowType << "> " << t.name << " = {" << t.name
          << "_rows, " << t.initialisers.size() << "};\n";
    }
    c << "\nextern const TDecreeTableInfo Tables[] = {\n";
    for (const auto& t : tables)
        c << "    {\"" << t.name << "\", \"" << t.kind->kind << "\", " << (t.sample ? "true" : "false")
          << ", " << t.rows << "},\n";
    c << "    {nullptr, nullptr, false, 0},\n};\nextern const uint32_t TableCount = " << tables.size()
      << ";\n\n} // namespace " << ns << "\n";
    return c.str();
}

// Writes beside the target and renames over it, and leaves an unchanged file alone, so that an
// interrupted run never leaves half a table and an unchanged table rebuilds nothing.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::ostringstream s;
            s << old.rdbuf();
            if (s.str() == text) return true;
        }
    }
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string ns;
    std::string output;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--namespace" && i + 1 < argc)
            ns = argv[++i];
        else if (a == "--output" && i + 1 < argc)
            output = argv[++i];
        else
            files.push_back(a);
    }
    if (!IsIdentifier(ns) || output.empty()) {
        std::cerr << "usage: decree_tables_gen --namespace NS --output BASE FILE...\n";
        return 2;
    }
    std::vector<Table> tables;
    std::set<std::string> names;
    for (const auto& file : files) {
        try {
            Table t = ReadFile(file);
            if (!names.insert(t.name).second)
                throw Fault{"table name " + t.name + " is used by another file", 1};
            tables.push_back(std::move(t));
        } catch (const Fault& f) {
            std::cerr << file << ":" << f.line << ": " << f.message << "\n";
            return 1;
        }
    }
    const std::string headerPath = output + ".h";
    if (!WriteIfChanged(headerPath, Header(ns, tables)) ||
        !WriteIfChanged(output + ".cpp", Source(ns, BaseName(headerPath), tables))) {
        std::cerr << output << ": cannot write the generated tables\n";
        return 1;
    }
    return 0;
}
