/*
 * Reads tab-separated decree tables, checks them and returns them as TParsedTable. The static list
 * of table kinds drives the work: each kind gives its columns, limits and, where needed, a check
 * across columns. ReadDecreeTableFile opens the file and hands the stream to ReadDecreeTable,
 * which takes the first line as the header and sends each later data line to the reader for
 * shares, plain numbers or rows. The header must come first, because it sets the kind and width
 * that the line readers rely on. The helpers report a fault by throwing a Czech message as
 * std::string, and ReadDecreeTable turns it into a TTableFault with the line number. Reading stops
 * at the first fault.
 */
#include "DecreeTableFile.h"

#include "Cp1250.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace {

// Declared ahead because the checks inside TableKinds need it. The definition stands in the second
// unnamed namespace below, which is the same namespace within this source file.
std::vector<uint64_t> ParseList(const std::string& text, const char* field, uint64_t max);

// Counts the items of a space-separated list by parsing them; blank text gives 0. The limit is the
// full 32 bits because the column's own limit has already been applied when a kind's check runs.
size_t ListLength(const std::string& text) {
    return ParseList(text, "list", 0xFFFFFFFFu).size();
}

std::vector<uint64_t> ParseShares(const std::string& text);

// The construction count of a building category of the price-indicator building types.
int ThuConstructionCount(const std::string& category) {
    // The category is compared as text, so only these exact spellings match: "3" gives 22, while
    // "5" or "03" falls through to -1, which the thutypes check reports as a fault.
    static const std::pair<const char*, int> counts[] = {{"0", 26}, {"1", 25}, {"2", 26},
                                                         {"3", 22}, {"4", 12}, {"9", 12}};
    for (const auto& [code, count] : counts)
        if (category == code) return count;
    return -1;
}

// For checks only, which run after ReadRow has accepted the columns as decimal numbers. It must
// not be given a group column before the word GROUP has been ruled out, since stoull throws on
// text without digits.
uint64_t Num(const std::string& text) {
    return std::stoull(text);
}

} // namespace

// Built once on the first call and never changed, so the pointers that FindTableKind returns, and
// that parsed tables keep in Kind, stay valid.
const std::vector<TTableKind>& TableKinds() {
    // After the field list comes the index of the group column, -1 for none; further on come the
    // check, the share flag, the limit of a plain number table and the column whose codes must
    // rise. Several field limits stop just short of the value in the kind's closing row: a kimap
    // category ends at 254 because the closing row has 255. Raising such a limit would let a data
    // row look like the end of the table.
    static const std::vector<TTableKind> kinds = {
        {"ki",
         "KiRow",
         {{"class", TTableFieldType::U32},
          {"code", TTableFieldType::U32, 0xFFFEFFFFu},
          {"text", TTableFieldType::Text},
          {"ki", TTableFieldType::U16}},
         1,
         "",
         "{0, 0xFFFF0002u, nullptr, 0}",
         nullptr},
        {"kimap",
         "KiMapRow",
         {{"category", TTableFieldType::U8, 254},
          {"type", TTableFieldType::U8},
          {"subtype", TTableFieldType::U8},
          {"classification", TTableFieldType::U32}},
         -1,
         "",
         "{255, 0, 0, 0}",
         nullptr},
        {"choice",
         "SelItem",
         {{"code", TTableFieldType::I32}, {"caption", TTableFieldType::Text}},
         0,
         ", nullptr, SEL_NO_IMAGE",
         "{SEL_END, nullptr, nullptr, 0}",
         nullptr},
        {"elements",
         "ElementRow",
         {{"code", TTableFieldType::I32}, {"name", TTableFieldType::Text}},
         -1,
         "",
         "{SEL_END, nullptr}",
         nullptr},
        {"popis",
         "PopisRow",
         {{"element", TTableFieldType::I32},
          {"mask", TTableFieldType::Mask},
          {"text", TTableFieldType::Text}},
         -1,
         "",
         "{SEL_END, 0, nullptr}",
         nullptr},
        {"lifetimes",
         "LifetimeRow",
         {{"element", TTableFieldType::I32}, {"min", TTableFieldType::I32}, {"max", TTableFieldType::I32}},
         -1,
         "",
         "{SEL_END, 0, 0}",
         [](const std::vector<std::string>& r) {
             // Equal bounds pass: 80 to 80 is a valid range, 81 to 80 is refused.
             if (std::stoll(r[1]) > std::stoll(r[2])) throw std::string("minimum je vyšší než maximum");
         }},
        {"shares", "TShareTable", {}, -1, "", nullptr, nullptr, true},
        {"bytes", "TNumberTable", {}, -1, "", nullptr, nullptr, false, 0xFF},
        {"words", "TNumberTable", {}, -1, "", nullptr, nullptr, false, 0xFFFF},
        {"bpej",
         "BpejRow",
         {{"code", TTableFieldType::U32, 99999}, {"price", TTableFieldType::U16}},
         -1,
         "",
         "{0, 0}",
         [](const std::vector<std::string>& r) {
             // The closing row is {0, 0}, so a data row with code 0 could not be told from the end
             // of the table. The field limit only bounds the code from above, hence this check.
             if (Num(r[0]) == 0) throw std::string("kód 0 patří koncovému řádku");
         },
         false,
         0,
         0},
        {"growth",
         "TGrowthRow",
         {{"code", TTableFieldType::I32},
          {"name", TTableFieldType::Text},
          {"short", TTableFieldType::OptText},
          {"values", TTableFieldType::List16},
          {"years", TTableFieldType::U8},
          {"final", TTableFieldType::U16}},
         0,
         "",
         "{SEL_END, nullptr, nullptr, nullptr, 0, 0, 0}",
         [](const std::vector<std::string>& r) {
             // The number of years may be smaller than the number of yearly values but not larger:
             // 5 years with 8 values pass, 9 years with 8 values fail. Group lines go through this
             // check too, where 0 years with an empty list pass.
             if (Num(r[4]) > ListLength(r[3]))
                 throw "počet let " + r[4] + " převyšuje " + std::to_string(ListLength(r[3])) +
                     " ročních hodnot";
         }},
        {"okrasne",
         "TOkrasneRow",
         {{"code", TTableFieldType::I32},
          {"name", TTableFieldType::Text},
          {"short", TTableFieldType::OptText},
          {"count", TTableFieldType::U32, 64},
          {"values", TTableFieldType::List16}},
         -1,
         "",
         "{SEL_END, nullptr, nullptr, 0, nullptr, 0}",
         [](const std::vector<std::string>& r) {
             // The value list may be left empty, and then only the count is given. If values are
             // present, their number must equal the count: a count of 4 goes with 0 or 4 values,
             // never with 3.
             const size_t n = ListLength(r[4]);
             if (Num(r[3]) == 0) throw std::string("počet hodnot musí být alespoň 1");
             if (n != 0 && n != Num(r[3]))
                 throw "řádek uvádí " + std::to_string(n) + " hodnot, jeho počet hodnot je " + r[3];
         }},
        {"okrasnedruhy",
         "TOkrasnyDruhRow",
         {{"category", TTableFieldType::U8},
          {"number", TTableFieldType::U16},
          {"latin", TTableFieldType::Text},
          {"czech", TTableFieldType::Text}},
         -1,
         "",
         "{0, 0, nullptr, nullptr}",
         nullptr},
        {"lesnidreviny",
         "TLesniDrevinaRow",
         {{"code", TTableFieldType::I32},
          {"name", TTableFieldType::Text},
          {"short", TTableFieldType::OptText},
          {"group", TTableFieldType::U8, 254}},
         0,
         "",
         "{SEL_END, nullptr, nullptr, 255}",
         nullptr},
        {"lesniporost",
         "TLesniPorostRow",
         {{"group", TTableFieldType::U8, 254},
          {"name", TTableFieldType::Text},
          {"columns", TTableFieldType::U8},
          {"points", TTableFieldType::U8},
          {"ages", TTableFieldType::List16},
          {"values", TTableFieldType::List32},
          {"further", TTableFieldType::List32},
          {"classes", TTableFieldType::U8},
          {"matrices", TTableFieldType::List32}},
         -1,
         "",
         "{255, nullptr, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0}",
         [](const std::vector<std::string>& r) {
             // n is the number of columns and m the number of age points; the sizes of the value
             // lists in this row follow from them. They are tested for zero first, because with a
             // zero an empty value matrix would satisfy the size test below.
             const uint64_t n = Num(r[2]), m = Num(r[3]), classes = Num(r[7]);
             if (n == 0 || m == 0) throw std::string("řádek porostu potřebuje sloupec a věkový bod");
             // Parsed again here because the check sees only the raw texts, not the fields that
             // ReadRow has filled.
             const auto ages = ParseList(r[4], "ages", 0xFFFF);
             if (ages.size() != m)
                 throw "řádek uvádí " + std::to_string(ages.size()) + " věkových bodů, ne " + r[3];
             // The ages must rise strictly, so a repeated age is refused as well: 10 20 30 passes,
             // 10 20 20 does not.
             for (size_t i = 1; i < ages.size(); ++i)
                 if (ages[i] <= ages[i - 1]) throw std::string("věkové body musí stoupat");
             // The matrix needs one value for each pair of age point and column: 4 points and 3
             // columns need exactly 12 values.
             if (ListLength(r[5]) != m * n)
                 throw "matice hodnot má " + std::to_string(ListLength(r[5])) + " hodnot, ne " +
                     std::to_string(m * n);
             if (ListLength(r[6]) != 5) throw std::string("řádek porostu má pět dalších hodnot");
             // The age class matrices are optional. When given they hold three values for each
             // pair of class and column: 2 classes and 3 columns need 18. Values with a class
             // count of 0 are refused, while a class count without values passes.
             const size_t k = ListLength(r[8]);
             if (k != 0 && (classes == 0 || k != 3 * classes * n))
                 throw "matice věkových tříd mají " + std::to_string(k) + " hodnot, ne " +
                     std::to_string(3 * classes * n);
         }},
        {"sheet",
         "TUpravyItem",
         {{"kind", TTableFieldType::U8},
          {"flag", TTableFieldType::U8},
          {"title", TTableFieldType::Text},
          {"units", TTableFieldType::OptText},
          {"min", TTableFieldType::I32},
          {"max", TTableFieldType::I32},
          {"type", TTableFieldType::U8},
          {"item", TTableFieldType::OptText}},
         -1,
         "",
         "{0, 0, nullptr, nullptr, 0, 0, 0, nullptr}",
         [](const std::vector<std::string>& r) {
             // Kind 0 marks the closing row of the sheet, so no data row may use it.
             if (Num(r[0]) == 0) throw std::string("druh 0 patří koncovému řádku");
             if (Num(r[4]) > Num(r[5])) throw std::string("minimum je vyšší než maximum");
             // The test demands that exactly one side holds: a row of kind 1 is a heading and must
             // leave the item empty, a row of another kind must name its item. The message is then
             // chosen by which of the two was broken.
             if ((r[0] == "1") != r[7].empty())
                 throw std::string(r[0] == "1" ? "nadpis neváže žádnou položku"
                                               : "řádek hodnoty potřebuje svou položku");
         }},
        {"thutypes",
         "ThuTypRow",
         {{"code", TTableFieldType::U32, 0xFFFEFFFFu},
          {"category", TTableFieldType::U8},
          {"share row", TTableFieldType::U8},
          {"constructions", TTableFieldType::U8, kMaxRowShares},
          {"reserved", TTableFieldType::U8, 0, "0"},
          {"caption", TTableFieldType::Text},
          {"short text", TTableFieldType::Text, 0, "nullptr"},
          {"shares", TTableFieldType::Shares}},
         0,
         "",
         "{0xFFFF0002u, 255, 0, 0, 0, nullptr, nullptr, {}}",
         [](const std::vector<std::string>& r) {
             // Checks get the columns as they stand in the file, without the fixed fields
             // "reserved" and "short text". The caption is therefore r[4] and the shares are r[5],
             // although the field list has them at 5 and 7. ReadRow accepts a line without the
             // last column, hence the size test before r[5] is read.
             const size_t shares = r.size() > 5 ? ParseShares(r[5]).size() : 0;
             // Must come before the tests below: a group line carries category 255, for which
             // ThuConstructionCount would give -1 and refuse the line.
             if (r[0] == "GROUP") {
                 if (r[1] != "255" || r[3] != "0" || shares)
                     throw std::string("řádek skupiny má kategorii 255, žádné konstrukce a žádné podíly");
                 return;
             }
             // The count written in the row has to agree with the count known for its category:
             // category 4 must say 12.
             const int count = ThuConstructionCount(r[1]);
             if (count < 0) throw "kategorie " + r[1] + " není kategorie stavby";
             if (Num(r[3]) != static_cast<uint64_t>(count))
                 throw "kategorie " + r[1] + " má " + std::to_string(count) + " konstrukcí, ne " + r[3];
             // Fewer shares than constructions are accepted, more are not. Their sum has already
             // been checked by ParseShares.
             if (shares > static_cast<size_t>(count))
                 throw std::to_string(shares) + " podílů pro " + std::to_string(count) + " konstrukcí";
         },
         false,
         0,
         -1,
         "{0xFFFF0001u, 255, 0, 0, 0, nullptr, nullptr, {}}"},
        {"codelist",
         "CodeRow",
         {{"code", TTableFieldType::U32, 0xFFFFFFFEu}},
         -1,
         "",
         "{0xFFFFFFFFu}",
         nullptr},
        {"kpvalues",
         "KpRow",
         {{"territory", TTableFieldType::U32},
          {"c0", TTableFieldType::U16},
          {"c1", TTableFieldType::U16},
          {"c2", TTableFieldType::U16},
          {"c3", TTableFieldType::U16},
          {"c4", TTableFieldType::U16},
          {"c5", TTableFieldType::U16},
          {"c6", TTableFieldType::U16},
          {"c7", TTableFieldType::U16},
          {"c8", TTableFieldType::U16},
          {"c9", TTableFieldType::U16},
          {"c10", TTableFieldType::U16},
          {"c11", TTableFieldType::U16},
          {"c12", TTableFieldType::U16}},
         -1,
         ", 0",
         "{0u, {}}",
         [](const std::vector<std::string>& r) {
             // The closing row starts with territory 0, so a data row must not.
             if (std::stoull(r[0]) == 0) throw std::string("kód území 0 ukončuje tabulku");
         }},
        {"kpexceptions",
         "KpExceptionRow",
         {{"area", TTableFieldType::U32}, {"territory", TTableFieldType::U32}},
         -1,
         "",
         "{0u, 0u}",
         [](const std::vector<std::string>& r) {
             if (std::stoull(r[0]) == 0) throw std::string("kód katastrálního území 0 ukončuje tabulku");
             // The last two digits of the territory must be 50 or more: 12350 passes, 12349 is
             // refused because it does not stand for a municipality.
             if (std::stoull(r[1]) % 100 < 50) throw std::string("území není kódem obce");
         }},
        {"kpcolumns",
         "KpColumnRow",
         {{"category", TTableFieldType::U8, 254},
          {"type", TTableFieldType::U8},
          {"column", TTableFieldType::U8}},
         -1,
         "",
         "{255, 0, 0}",
         [](const std::vector<std::string>& r) {
             // Columns 0 to 12 match c0 to c12 of the kpvalues rows. The value 100 is no column
             // there but stands for the column of the main building.
             const auto c = std::stoull(r[2]);
             if (c > 12 && c != 100)
                 throw std::string("sloupec není 0 až 12 ani 100 (sloupec hlavní stavby)");
         }},
        {"kpdistricts",
         "KpDistrictRow",
         {{"code", TTableFieldType::U16},
          {"caption", TTableFieldType::Text},
          {"seat", TTableFieldType::OptText},
          {"mask", TTableFieldType::Mask, 0xFF},
          {"places", TTableFieldType::TextList},
          {"shorts", TTableFieldType::TextList}},
         -1,
         "",
         "{0, nullptr, nullptr, 0, nullptr, nullptr}",
         [](const std::vector<std::string>& r) {
             if (std::stoull(r[0]) == 0) throw std::string("kód 0 ukončuje tabulku");
             // Counts names by their separators: "a|b|c" has two bars and gives 3. Empty text
             // needs its own case, since without it the result would be 1.
             const auto count = [](const std::string& s) {
                 return s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '|');
             };
             // The short texts may be missing altogether, but when present they pair with the
             // places by position, so both lists must be equally long.
             if (!r[5].empty() && count(r[5]) != count(r[4]))
                 throw std::string("zkrácené texty neodpovídají obcím jeden k jednomu");
         }},
        {"landprices",
         "LandPriceRow",
         {{"key", TTableFieldType::U32, 0xFFFFFFFEu},
          {"price", TTableFieldType::U32},
          {"factor", TTableFieldType::U8}},
         -1,
         "",
         "{0xFFFFFFFFu, 0u, 0}",
         nullptr},
        {"prices",
         "PriceRow",
         {{"code", TTableFieldType::U32, 0xFFFFFFFEu}, {"value", TTableFieldType::U32}},
         -1,
         "",
         "{0xFFFFFFFFu, 0u}",
         nullptr},
        {"upravy",
         "UpravaRow",
         {{"code", TTableFieldType::U32, 0xFFFEFFFFu},
          {"group", TTableFieldType::U8, 36},
          {"text", TTableFieldType::Text},
          {"unit", TTableFieldType::U8, 10},
          {"price", TTableFieldType::U32},
          {"from", TTableFieldType::U8},
          {"to", TTableFieldType::U8}},
         0,
         "",
         "{0xFFFF0002u, 0, nullptr, 0, 0u, 0, 0}",
         [](const std::vector<std::string>& r) {
             // The bounds of the lifetime may be equal. The group lines of this kind are checked
             // too, so they need both columns filled with numbers.
             if (Num(r[5]) > Num(r[6])) throw std::string("životnost od je vyšší než do");
         }},
        {"types",
         "SelItem",
         {{"code", TTableFieldType::I32, 0x7FFFFFFF},
          {"caption", TTableFieldType::Text},
          {"short", TTableFieldType::OptText}},
         0,
         ", 0",
         "{SEL_END, nullptr, nullptr, 0}",
         nullptr},
        {"deductions",
         "TLandDeductionRow",
         {{"index", TTableFieldType::U16, 65534},
          {"text", TTableFieldType::Text},
          {"limit", TTableFieldType::U16},
          {"kind", TTableFieldType::U8, 3},
          {"group", TTableFieldType::U8, 1}},
         -1,
         "",
         "{65535, nullptr, 0, 0, 0}",
         nullptr},
        {"minprices",
         "TMinPriceRow",
         {{"code", TTableFieldType::I32},
          {"caption", TTableFieldType::Text},
          {"price", TTableFieldType::U16}},
         -1,
         "",
         "{SEL_END, nullptr, 0}",
         nullptr},
        {"slt",
         "TSltRow",
         {{"code", TTableFieldType::Text}, {"price", TTableFieldType::U16}},
         -1,
         "",
         "{nullptr, 0}",
         [](const std::vector<std::string>& r) {
             if (r[0].size() != 2) throw std::string("kód lesního typu má dva znaky");
             // Price 0 is kept for the closing row, which has no code text either.
             if (Num(r[1]) == 0) throw std::string("cena 0 patří koncovému řádku");
         }},
        {"classsurcharges",
         "TClassSurchargeRow",
         {{"index", TTableFieldType::U8, 254},
          {"percent", TTableFieldType::U16},
          {"text", TTableFieldType::Text}},
         -1,
         "",
         "{255, 0, nullptr}",
         nullptr,
         false,
         0,
         0},
        {"surchargecodes",
         "TSurchargeCodeRow",
         {{"code", TTableFieldType::U8}, {"index", TTableFieldType::U8}, {"text", TTableFieldType::OptText}},
         -1,
         "",
         "{0, 0, nullptr}",
         [](const std::vector<std::string>& r) {
             // Code 0 belongs to the closing row. An index of 0 is allowed.
             if (Num(r[0]) == 0) throw std::string("kód 0 patří koncovému řádku");
         },
         false,
         0,
         0},
        {"ingkinds",
         "IngKindRow",
         {{"code", TTableFieldType::U8, 254},
          {"name", TTableFieldType::Text},
          {"unit", TTableFieldType::Text},
          {"unit text", TTableFieldType::Text},
          {"label1", TTableFieldType::Text},
          {"label2", TTableFieldType::OptText},
          {"codes1", TTableFieldType::List16},
          {"names1", TTableFieldType::TextList},
          {"codes2", TTableFieldType::List16},
          {"names2", TTableFieldType::TextList},
          {"prices", TTableFieldType::List32}},
         -1,
         "",
         "{0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, "
         "nullptr, 0}",
         [](const std::vector<std::string>& r) {
             if (Num(r[0]) == 0) throw std::string("kód druhu 0 ukončuje tabulku");
             // Same counting as for the districts, but returned as size_t so that it compares with
             // the list lengths without mixing signed and unsigned values.
             const auto names = [](const std::string& s) -> size_t {
                 return s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '|');
             };
             // Codes and names of each choice are separate columns paired by position. The price
             // list may be empty; otherwise it has one price for each pair of a first and a second
             // choice, so 3 codes and 2 codes need 6 prices.
             const size_t n1 = ListLength(r[6]), n2 = ListLength(r[8]), prices = ListLength(r[10]);
             if (names(r[7]) != n1 || names(r[9]) != n2)
                 throw std::string("názvy voleb neodpovídají kódům voleb jeden k jednomu");
             if (prices != 0 && prices != n1 * n2)
                 throw "matice cen má " + std::to_string(prices) + " hodnot, ne " + std::to_string(n1 * n2);
         }},
        {"porovprices",
         "PorovPriceRow",
         {{"class", TTableFieldType::U16, 65534},
          {"price1", TTableFieldType::U32},
          {"price2", TTableFieldType::U32},
          {"price3", TTableFieldType::U32},
          {"price4", TTableFieldType::U32},
          {"kcr1", TTableFieldType::Decimal},
          {"kcr2", TTableFieldType::Decimal},
          {"kcr3", TTableFieldType::Decimal},
          {"kcr4", TTableFieldType::Decimal}},
         -1,
         "",
         "{65535, 0u, 0u, 0u, 0u, 0.0, 0.0, 0.0, 0.0}",
         nullptr,
         false,
         0,
         0},
        {"porovcriteria",
         "PorovZnakRow",
         {{"row", TTableFieldType::U8},
          {"name", TTableFieldType::Text},
          {"weight", TTableFieldType::U8},
          {"correction", TTableFieldType::U8, 1},
          {"level1", TTableFieldType::DashText},
          {"level2", TTableFieldType::DashText},
          {"level3", TTableFieldType::DashText},
          {"level4", TTableFieldType::DashText},
          {"level5", TTableFieldType::DashText}},
         -1,
         "",
         "{0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}",
         [](const std::vector<std::string>& r) {
             // Row number 0 marks the closing row, so the numbering of the criteria starts at 1 or
             // higher.
             if (Num(r[0]) == 0) throw std::string("řádek 0 patří koncovému řádku");
         },
         false,
         0,
         0},
        {"indexcoef",
         "TIndexCoefRow",
         {{"element", TTableFieldType::U8, 254},
          {"code", TTableFieldType::U8, 254},
          {"caption", TTableFieldType::Text},
          {"value", TTableFieldType::U16},
          {"high", TTableFieldType::U16}},
         -1,
         "",
         "{255, 0, nullptr, 0, 0}",
         [](const std::vector<std::string>& r) {
             // Code 0 marks a row that gives a range, where "value" is the lower bound and must
             // not exceed "high". A row with another code is a single choice and must have "high"
             // equal to 0. So 0 with 80 and 120 passes, while 2 with 80 and 120 fails.
             if (Num(r[1]) == 0 ? Num(r[3]) > Num(r[4]) : Num(r[4]) != 0)
                 throw std::string(Num(r[1]) == 0 ? "dolní mez rozsahu je vyšší než horní"
                                                  : "volba nemá horní mez");
         },
         false,
         0,
         -1},
    };
    return kinds;
}

// The name must match exactly, including case. Returns null for an unknown kind, which ReadHeader
// reports as a fault.
const TTableKind* FindTableKind(const std::string& name) {
    for (const auto& k : TableKinds())
        if (name == k.Kind) return &k;
    return nullptr;
}
namespace {

// Keeps empty columns, because the position tells which field a text belongs to: "a<tab><tab>b"
// gives three parts and a trailing tab adds an empty last one. The result has at least one part,
// so callers may read the first without a test.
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

// Accepts digits only, so a sign, a space or a decimal point is a fault and negative numbers
// cannot occur in a table. With hex set, the 0x form is allowed beside the decimal one.
uint64_t ParseNumber(const std::string& text, const char* field, uint64_t max, bool hex) {
    if (text.empty()) throw std::string("pole ") + field + " je prázdné";
    // The length must exceed 2, so a bare "0x" is treated as decimal and refused at its x.
    const bool isHex = hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = isHex ? text.substr(2) : text;
    // The cast matters: isdigit and isxdigit are undefined for negative char values, which the
    // bytes of non-ASCII text can have.
    for (char c : digits)
        if (!(isHex ? std::isxdigit(static_cast<unsigned char>(c))
                    : std::isdigit(static_cast<unsigned char>(c))))
            throw std::string("pole ") + field + " není číslo: \"" + text + "\"";
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a fault here.
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, isHex ? 16 : 10);
    // The length limit of 20 digits is the width of the largest 64-bit decimal; it also refuses
    // longer runs padded with leading zeros.
    if (errno == ERANGE || v > max || digits.size() > 20)
        throw std::string("pole ") + field + " je mimo rozsah: " + text;
    return v;
}

// A decimal of the form 0.22 or 1 (below 10). The value is the quotient of two exact integers, so
// it is the double nearest to the literal, as the compiler makes it from the generated text.
TParsedField ParseDecimal(const std::string& text, const char* field) {
    // Without a dot, substr(0, npos) takes the whole text and the fraction stays empty. With a
    // dot, digits are required on both sides, so "1." and ".5" are faults.
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (!digits(whole) || (dot != std::string::npos && !digits(fraction)))
        throw std::string("pole ") + field + " není desetinné číslo: \"" + text + "\"";
    // One whole digit and at most six decimals keep both the numerator and the scale far below
    // 2^53, where a double holds integers exactly. The single division is then the only rounding.
    if (whole.size() > 1 || fraction.size() > 6)
        throw std::string("pole ") + field + " je mimo rozsah: " + text;
    TParsedField f;
    // Appends ".0" to a whole number, so that 1 becomes "1.0" and the literal is a double, not an
    // int.
    f.Literal = whole + "." + (fraction.empty() ? "0" : fraction);
    double scale = 1.0;
    for (size_t i = 0; i < fraction.size(); ++i)
        scale *= 10.0;
    // For 0.22 the digits join to "022", which stoull reads in base 10 as 22, and 22 / 100 gives
    // the value.
    f.Decimal = static_cast<double>(std::stoull(whole + fraction)) / scale;
    return f;
}

// The limit of a numeric field that sets none of its own. I32 ends at the largest positive value,
// as signs are not read. Text types give 0, but ReadRow asks only for fields that it parses as one
// number.
uint64_t TypeMax(TTableFieldType t) {
    switch (t) {
    case TTableFieldType::U8:
        return 0xFF;
    case TTableFieldType::U16:
        return 0xFFFF;
    case TTableFieldType::U32:
    case TTableFieldType::Mask:
        return 0xFFFFFFFFu;
    case TTableFieldType::I32:
        return 0x7FFFFFFF;
    default:
        return 0;
    }
}

// The text in cp1250; a text that cp1250 cannot hold is a fault, never a silent '?'.
std::string ToCp1250(const std::string& utf8) {
    std::string cp = Utf8ToCp1250(utf8, '\0');
    // Converting back and comparing finds every loss at once: a character that was replaced or a
    // broken UTF-8 sequence does not return as the same bytes.
    if (Cp1250ToUtf8(cp) != utf8) throw std::string("text není platné UTF-8 nebo má znak mimo cp1250");
    return cp;
}

// Items are separated by any white space, and blank text gives an empty list, not a fault. Each
// item must fit the limit, and hex is not accepted.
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
    // An empty list skips the sum test, which is how a row says that it has no shares. Otherwise
    // 600 400 passes and 600 300 is refused with the sum 900.
    const std::vector<uint64_t> values = ParseList(text, "shares", 0xFFFF);
    if (values.size() > kMaxRowShares) throw std::string("více než 26 podílů");
    uint64_t sum = 0;
    for (uint64_t v : values)
        sum += v;
    if (!values.empty() && sum != 1000) throw "součet podílů je " + std::to_string(sum) + ", ne 1000";
    return values;
}

// ReadHeader demands this form for the table name: letters, digits and underscores, not starting
// with a digit.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Fills Kind, Name, Sample and, for share and number tables, Width. The loop in ReadDecreeTable
// uses Kind without a null test, which holds because an unknown kind throws here.
void ReadHeader(const std::string& line, TParsedTable& t) {
    const auto f = Split(line);
    if (f.empty() || f[0] != "TABLE")
        throw std::string("první řádek musí být záhlaví \"TABLE<tab>druh<tab>název<tab>sample|complete\"");
    if (f.size() < 4) throw std::string("záhlaví má málo polí");
    t.Kind = FindTableKind(f[1]);
    if (!t.Kind) throw std::string("neznámý druh tabulky \"") + f[1] + "\"";
    if (!IsIdentifier(f[2])) throw std::string("název tabulky \"") + f[2] + "\" není identifikátor";
    t.Name = f[2];
    if (f[3] != "sample" && f[3] != "complete") throw std::string("záhlaví musí uvádět sample nebo complete");
    t.Sample = f[3] == "sample";
    // Share and number tables have no field list, so the header must state how many values a line
    // holds, from 1 to 64. For other kinds a fifth header part is a fault.
    if (t.Kind->Shares || t.Kind->NumberMax) {
        if (f.size() != 5)
            throw std::string(t.Kind->Shares ? "záhlaví tabulky podílů končí šířkou řádku"
                                             : "záhlaví číselné tabulky končí šířkou řádku");
        t.Width = static_cast<uint32_t>(ParseNumber(f[4], "width", 64, false));
        if (t.Width == 0) throw std::string("šířka řádku musí být alespoň 1");
    } else if (f.size() != 4) {
        throw std::string("záhlaví má příliš mnoho polí");
    }
}

// Handles both line forms of a share table: the optional ORDER line with the codes, and the lines
// of shares, each summing to 1000.
void ReadShareLine(const std::vector<std::string>& f, TParsedTable& t) {
    if (f[0] == "ORDER") {
        if (t.HasOrder) throw std::string("druhý řádek ORDER");
        // ORDER has to come first because the row count is compared with it as each row arrives;
        // rows read earlier would escape that comparison.
        if (t.NumberRows) throw std::string("ORDER musí předcházet řádkům podílů");
        // The set only finds duplicates; Order keeps the codes in the sequence of the file, which
        // the set would lose.
        std::set<int64_t> seen;
        for (size_t i = 1; i < f.size(); ++i) {
            const auto code = static_cast<int64_t>(ParseNumber(f[i], "order", 0x7FFFFFFF, false));
            if (!seen.insert(code).second) throw std::string("kód účelu je v ORDER uveden dvakrát: ") + f[i];
            t.Order.push_back(code);
        }
        if (t.Order.empty()) throw std::string("ORDER neuvádí žádný kód");
        t.HasOrder = true;
        return;
    }
    if (f.size() != t.Width)
        throw "řádek podílů má " + std::to_string(f.size()) + " hodnot, šířka tabulky je " +
            std::to_string(t.Width);
    // Values are at most 65535 and a line has at most 64 of them, so the sum cannot overflow.
    uint64_t sum = 0;
    for (const auto& v : f) {
        const uint64_t x = ParseNumber(v, "share", 0xFFFF, false);
        sum += x;
        t.Numbers.push_back(x);
    }
    if (sum != 1000) throw "součet řádku podílů je " + std::to_string(sum) + ", ne 1000";
    ++t.NumberRows;
    // Tested on each row, so the fault points to the first surplus row and not to the end of the
    // file.
    if (t.HasOrder && t.NumberRows > t.Order.size())
        throw std::string("více řádků podílů, než kolik kódů uvádí ORDER");
}

// Appends the line to one flat list, row after row: with width 5, column 2 of row 3, both counted
// from 0, is Numbers[17]. The exact width test keeps this arithmetic valid.
void ReadNumberLine(const std::vector<std::string>& f, TParsedTable& t) {
    if (f.size() != t.Width)
        throw "řádek má " + std::to_string(f.size()) + " hodnot, šířka tabulky je " + std::to_string(t.Width);
    for (const auto& v : f)
        t.Numbers.push_back(ParseNumber(v, "value", t.Kind->NumberMax, false));
    ++t.NumberRows;
}

// Turns one line into a row of typed fields. depth and lastCode belong to the caller and carry the
// open groups and the last rising code from line to line.
TParsedRow ReadRow(const std::vector<std::string>& f, TParsedTable& t, int& depth, int64_t& lastCode) {
    const TTableKind& k = *t.Kind;
    TParsedRow row;
    // Sized by the field list, not by the columns in the file, so that Fields[i] always belongs to
    // k.Fields[i]. Fixed fields keep their default content here.
    row.Fields.resize(k.Fields.size());
    // Comes before the column count, since ENDGROUP stands alone on its line. The depth test stops
    // a group from being closed that was never opened.
    if (k.GroupField >= 0 && f.size() == 1 && f[0] == "ENDGROUP") {
        if (depth == 0) throw std::string("ENDGROUP bez svého GROUP");
        --depth;
        row.Kind = TParsedRow::GroupEnd;
        return row;
    }
    size_t columns = 0;
    for (const TTableFieldDef& d : k.Fields)
        if (!d.Fixed) ++columns;
    // Only a last column of shares may be missing, together with its tab. A thutypes line may thus
    // have 5 columns in place of 6.
    const bool sharesLeftOut =
        !k.Fields.empty() && k.Fields.back().Type == TTableFieldType::Shares && f.size() + 1 == columns;
    if (f.size() != columns && !sharesLeftOut)
        throw "řádek má " + std::to_string(f.size()) + " polí, tabulka má " + std::to_string(columns);
    size_t column = 0;
    // i walks the fields of the kind and column the texts of the line; they part company at each
    // fixed field, which has no text in the file.
    for (size_t i = 0; i < k.Fields.size(); ++i) {
        const TTableFieldDef& d = k.Fields[i];
        if (d.Fixed) continue;
        TParsedField& out = row.Fields[i];
        // For shares that were left out the text is empty, and ParseShares makes an empty list of
        // it.
        const std::string text = column < f.size() ? f[column] : std::string();
        // Raised before parsing, so the messages below count columns from 1.
        ++column;
        // The column number tells a valuer which cell to mend; the field name alone is the program's.
        try {
            switch (d.Type) {
            case TTableFieldType::Shares:
                out.List = ParseShares(text);
                break;
            case TTableFieldType::Text:
                out.Text = ToCp1250(text);
                break;
            case TTableFieldType::OptText:
                out.Null = text.empty();
                out.Text = ToCp1250(text);
                break;
            case TTableFieldType::DashText:
                // Here an empty cell is a fault and a dash means no text, so a forgotten cell is
                // not mistaken for an intended gap. OptText, by contrast, takes empty as no text.
                if (text.empty()) throw std::string("pole ") + d.Name + " je prázdné; žádný text značí \"-\"";
                out.Null = text == "-";
                if (!out.Null) out.Text = ToCp1250(text);
                break;
            case TTableFieldType::Decimal:
                out = ParseDecimal(text, d.Name);
                break;
            case TTableFieldType::List16:
            case TTableFieldType::List32:
                out.List = ParseList(text, d.Name, d.Type == TTableFieldType::List32 ? 0xFFFFFFFFu : 0xFFFF);
                break;
            // Joins the names into one text with a zero byte after each: "a|b" becomes a, 0, b, 0.
            // An empty name, as in "a||b" or after a trailing bar, is refused because it would
            // leave two zero bytes together.
            case TTableFieldType::TextList: {
                out.Null = text.empty();
                if (out.Null) break;
                size_t start = 0;
                for (;;) {
                    const size_t bar = text.find('|', start);
                    const std::string name = text.substr(start, bar == std::string::npos ? bar : bar - start);
                    if (name.empty()) throw std::string("pole ") + d.Name + " obsahuje prázdný název";
                    out.Text += ToCp1250(name);
                    out.Text += '\0';
                    if (bar == std::string::npos) break;
                    start = bar + 1;
                }
                break;
            }
            default:
                // The word GROUP is accepted only in the group column and opens a group. The
                // remaining columns of that line are still parsed by their own types, so they need
                // valid values.
                if (static_cast<int>(i) == k.GroupField && text == "GROUP") {
                    ++depth;
                    row.Kind = TParsedRow::GroupBegin;
                    break;
                }
                // A limit of 0 in the field means none was set, and the range of the type applies.
                // Only masks may be written in hex.
                out.Number = ParseNumber(text, d.Name, d.Max ? d.Max : TypeMax(d.Type),
                                         d.Type == TTableFieldType::Mask);
            }
        } catch (const std::string& e) {
            // Catches only the string messages. Standard exceptions pass on to ReadDecreeTable
            // without a column number.
            throw "sloupec " + std::to_string(column) + ", " + e;
        }
    }
    // Runs after all columns have parsed, so the checks can convert the raw texts without testing
    // them again.
    if (k.Check) k.Check(f);
    // Codes must rise strictly, which also rules out duplicates: after 105 the next may be 106,
    // but not 105. The index is a column of the file; the kinds that use it name column 0, and
    // none of them has groups.
    if (k.RisingField >= 0) {
        const auto code = static_cast<int64_t>(Num(f[k.RisingField]));
        if (code <= lastCode) throw "kód " + f[k.RisingField] + " není vyšší než v řádku před ním";
        lastCode = code;
    }
    return row;
}

} // namespace

// The result is complete or a TTableFault is thrown; a partly read table does not reach the
// caller.
TParsedTable ReadDecreeTable(std::istream& in) {
    TParsedTable t;
    std::string line;
    int number = 0;
    int depth = 0;
    // Starts below zero so that code 0 passes the rising test as the first code.
    int64_t lastCode = -1;
    bool ended = false;
    try {
        while (std::getline(in, line)) {
            ++number;
            // getline leaves the carriage return of Windows line ends, which would otherwise stick
            // to the last column.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (number == 1) {
                // A UTF-8 byte order mark must go before the header is read, or the first part
                // would not equal "TABLE".
                if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
                ReadHeader(line, t);
                continue;
            }
            // Blank lines and comments are skipped but still counted, so line numbers match the
            // file. They may also follow END. The first line does not get this treatment: it has
            // to be the header.
            if (line.empty() || line[0] == '#') continue;
            if (ended) throw std::string("text za řádkem END");
            if (line == "END") {
                // Groups may nest, and each needs its ENDGROUP before the table ends.
                if (depth) throw std::string("END uvnitř skupiny: GROUP nemá svůj ENDGROUP");
                ended = true;
                continue;
            }
            const auto fields = Split(line);
            // Share and number kinds fill Numbers and NumberRows, the others fill Rows.
            if (t.Kind->Shares)
                ReadShareLine(fields, t);
            else if (t.Kind->NumberMax)
                ReadNumberLine(fields, t);
            else
                t.Rows.push_back(ReadRow(fields, t, depth, lastCode));
        }
    } catch (const std::string& message) {
        throw TTableFault{message, number};
    } catch (const std::exception& e) { // std::stoll in a kind's check
        throw TTableFault{std::string("chybné číslo: ") + e.what(), number};
    }
    if (number == 0) throw TTableFault{"soubor je prázdný: chybí řádek záhlaví", 1};
    // Demanding END reveals a file that was cut off, which would otherwise pass as a shorter
    // table.
    if (!ended) throw TTableFault{"soubor končí bez řádku END", number};
    return t;
}

TParsedTable ReadDecreeTableFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on every platform; the line ends are dealt with in
    // ReadDecreeTable.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TTableFault{"soubor nelze přečíst", 0};
    return ReadDecreeTable(in);
}
