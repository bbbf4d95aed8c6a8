// The tables of the administrative comparison method: criteria sets and price tables (generated
// from data/decree), location classes, regions, wear texts and the kinds' texts.

#include "PorovAdmin.h"

#include "Catalogue.h"
#include "DecreeLookups.h"
#include "DecreeTableFiles.h"
#include "Method.h"
#include "PorovAdminTables.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXString.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<int32_t, std::string>>;

// Converts to the encoding of TVXString and returns a copy, so the text outlives the temporary it
// is read from.
std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

// Drops whatever is flagged above the low seven bits, so that the decree can be compared for
// equality and for order.
uint8_t Low(VyhlaskaCode d) {
    return static_cast<uint8_t>(d & 0x7F);
}

// The criteria set of the kind under the decree; null for a kind above 6.
const PorovZnakRow* CriteriaSet(uint8_t kind, VyhlaskaCode decree) {
    using namespace PorovTables;
    const uint8_t d = Low(decree);
    switch (kind) {
    case 0:
        return (d >= VYHLASKA_3_2008 ? PorovZnakyGaraz_13 : PorovZnakyGaraz_8_12).Rows;
    case 1:
        // The first two decrees have sets of their own and are matched exactly; any other decree
        // takes the third set.
        return (d == VYHLASKA_540_2002   ? PorovZnakyByt_8
                : d == VYHLASKA_452_2003 ? PorovZnakyByt_9
                                         : PorovZnakyByt_10_13)
            .Rows;
    case 2:
    case 3:
    case 4:
        // Only 452/2003 differs here; the decrees before and after it share one set.
        return (d == VYHLASKA_452_2003 ? PorovZnakyChata_9 : PorovZnakyChata_8_10).Rows;
    case 5:
        // Tested from the newest decree down, so each limit needs only its lower end. The last set
        // takes everything before 640/2004.
        return (d >= VYHLASKA_3_2008     ? PorovZnakyZahrad_13
                : d >= VYHLASKA_617_2006 ? PorovZnakyZahrad_11_12
                : d >= VYHLASKA_640_2004 ? PorovZnakyZahrad_10
                                         : PorovZnakyZahrad_8_9)
            .Rows;
    case 6:
        return (d >= VYHLASKA_3_2008 ? PorovZnakyChata6_13 : PorovZnakyChata6_11_12).Rows;
    default:
        return nullptr;
    }
}

// The criterion at the position (from 0) within the kind's count; null where there is none.
const PorovZnakRow* Criterion(uint8_t kind, VyhlaskaCode decree, uint8_t row) {
    // Decrees with different counts can share a set, so the count decides what exists and not the
    // length of the set. Positions start at 0 but Row at 1, and a Row of 0 ends the set: position
    // 3 looks for Row 4.
    if (row >= GetPorovZnakCount(kind, decree)) return nullptr;
    for (const PorovZnakRow* r = CriteriaSet(kind, decree); r && r->Row != 0; ++r)
        if (r->Row == row + 1) return r;
    return nullptr;
}

// The price table of the kind under the decree; null for a kind above 6.
const TDecreeTable<PorovPriceRow>* PriceTable(uint8_t kind, VyhlaskaCode decree) {
    using namespace PorovTables;
    const uint8_t d = Low(decree);
    // From the newest decree down.
    const auto pick = [d](const auto& t13, const auto& t11, const auto& t10, const auto* t8,
                          const auto& t9) -> const TDecreeTable<PorovPriceRow>* {
        if (d >= VYHLASKA_3_2008) return &t13;
        if (d >= VYHLASKA_617_2006) return &t11;
        if (d >= VYHLASKA_640_2004) return &t10;
        if (t8 && d == VYHLASKA_540_2002) return t8;
        return &t9;
    };
    switch (kind) {
    case 0:
        return pick(PorovGaraz_13, PorovGaraz_11_12, PorovGaraz_10, &PorovGaraz_8, PorovGaraz_9);
    case 1:
        return pick(PorovByt_13, PorovByt_11_12, PorovByt_10, &PorovByt_8, PorovByt_9);
    case 2:
        // The three older cottage kinds have just two tables each, divided at 640/2004.
        return d >= VYHLASKA_640_2004 ? &PorovChataAB_10 : &PorovChataAB_9;
    case 3:
        return d >= VYHLASKA_640_2004 ? &PorovChataCDI_10 : &PorovChataCDI_9;
    case 4:
        return d >= VYHLASKA_640_2004 ? &PorovChataEFGH_10 : &PorovChataEFGH_9;
    case 5:
        // The null pointer needs its type spelled out, since the lambda cannot deduce one from a
        // bare nullptr. Garden cottages under 540/2002 therefore use PorovZahrad_9.
        return pick(PorovZahrad_13, PorovZahrad_11_12, PorovZahrad_10,
                    static_cast<const TDecreeTable<PorovPriceRow>*>(nullptr), PorovZahrad_9);
    case 6:
        return d >= VYHLASKA_3_2008 ? &PorovChata_13 : &PorovChata_11_12;
    default:
        return nullptr;
    }
}

// The location classes: Prague's 28 zones, then per region its population classes (Brno's zones
// after the South Moravian region). From 617/2006 the South Moravian region has no class above
// 50 000 inhabitants, so every later class is one lower.
TSelItems MakeZatrideni(int table) {
    // The order of the regions fixes the class values, so a region moved or inserted here would
    // shift the value of every later one.
    static const char* const kRegions[] = {"Středočeský kraj",     "Jihočeský kraj",  "Plzeňský kraj",
                                           "Karlovarský kraj",     "Ústecký kraj",    "Liberecký kraj",
                                           "Královéhradecký kraj", "Pardubický kraj", "Vysočina",
                                           "Jihomoravský kraj",    "Olomoucký kraj",  "Zlínský kraj",
                                           "Moravskoslezský kraj"};
    static const char* const kClasses1[] = {"50 000 a více obyvatel", "10 000 - 49 999 obyvatel",
                                            "2 000 - 9 999 obyvatel", "do 1 999 obyvatel"};
    static const char* const kClasses2[] = {"nad 50 000 obyvatel", "nad 10 000 do 50 000 obyvatel",
                                            "nad 2 000 do 10 000 obyvatel", "do 2 000 obyvatel"};
    const char* const* classes = table == 1 ? kClasses1 : kClasses2;
    Rows rows;
    // Runs on through zones and classes alike; group rows take no value. In tables 1 and 2 Prague
    // has 0 to 27, the first region 28 to 31, South Moravia 64 to 67, Brno 68 to 79 and the last
    // region 88 to 91.
    int32_t value = 0;
    const auto zones = [&](const char* group, const char* prefix, int count) {
        rows.emplace_back(SEL_GROUP_BEGIN, Cp(group));
        for (int i = 1; i <= count; ++i)
            rows.emplace_back(value++, std::string(prefix) + std::to_string(i));
        rows.emplace_back(SEL_GROUP_END, std::string());
    };
    zones("Hlavní město Praha", "Praha", 28);
    for (const char* region : kRegions) {
        rows.emplace_back(SEL_GROUP_BEGIN, Cp(region));
        // Compares the source text before conversion, and by content, as the two literals need not
        // share an address.
        const bool southMoravia = std::string(region) == "Jihomoravský kraj";
        // Table 3 starts South Moravia at the second class without using up a value: it has 64 to
        // 66, Brno starts at 67 and the last region ends at 90.
        for (int c = southMoravia && table == 3 ? 1 : 0; c < 4; ++c)
            rows.emplace_back(value++, Cp(classes[c]));
        rows.emplace_back(SEL_GROUP_END, std::string());
        if (southMoravia) zones("Brno", "Brno", 12);
    }
    return TSelItems(rows);
}

} // namespace

uint8_t GetPorovKind(TVXMethod* method, VyhlaskaCode& decree) {
    // The decree is set before any return, so callers may pass an uninitialised variable. Without
    // a method or its description it is VYHLASKA_NONE.
    decree = method && method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NONE;
    if (!method || !method->Variant) return 0;
    switch (method->Variant->Kind) {
    case 50:
        return 1;
    case 51:
        return 0;
    case 52:
        // The stored byte is passed on unchecked. A value above 6 gets no criteria and no prices
        // further on.
        return method->Input.GetByte("Typ porov");
    default:
        // Kind 0 is also the garage, so a caller cannot tell an unknown variant from a garage by
        // the result.
        return 0;
    }
}

// Criterion refuses positions from this count on, so a criterion added to a set stays invisible
// until the count is raised here. Position 9 of kind 5, for instance, exists from 617/2006 and is
// refused before.
uint8_t GetPorovZnakCount(uint8_t kind, VyhlaskaCode decree) {
    const bool from617 = VyhlaskaAtLeast(decree, VYHLASKA_617_2006);
    switch (kind) {
    case 0:
        return 10;
    case 1:
        return 22;
    case 2:
    case 3:
    case 4:
    case 6:
        return from617 ? 11 : 10;
    case 5:
        return from617 ? 10 : 9;
    default:
        return 0;
    }
}

const char* PorovZnakName(uint8_t kind, VyhlaskaCode decree, uint8_t row) {
    const PorovZnakRow* r = Criterion(kind, decree, row);
    return r ? r->Name : nullptr;
}

const char* PorovZnakLevelText(uint8_t kind, VyhlaskaCode decree, uint8_t row, uint8_t level) {
    const PorovZnakRow* r = Criterion(kind, decree, row);
    // Levels count from 0, so level 2 gives Level3 and 4 is the last. The type is unsigned, and
    // only the upper end needs a check.
    if (!r || level > 4) return nullptr;
    const char* const levels[5] = {r->Level1, r->Level2, r->Level3, r->Level4, r->Level5};
    return levels[level];
}

bool PorovZnakKorekce(uint8_t kind, VyhlaskaCode decree, uint8_t row) {
    const PorovZnakRow* r = Criterion(kind, decree, row);
    // False both for a criterion without a correction and for a position that has no criterion.
    return r && r->Korekce != 0;
}

uint8_t PorovZnakVaha(uint8_t kind, VyhlaskaCode decree, uint8_t row) {
    const PorovZnakRow* r = Criterion(kind, decree, row);
    // A missing criterion gives weight 0, the same as a stored weight of 0.
    return r ? r->Vaha : 0;
}

// This and the three functions after it take kind and decree from the method and pass them to
// their counterparts above. A null method counts as kind 0 without a decree, so it gets an answer
// from the garage criteria.
const char* GetPorovZnakName(TVXMethod* method, uint8_t row) {
    VyhlaskaCode d;
    const uint8_t k = GetPorovKind(method, d);
    return PorovZnakName(k, d, row);
}

const char* GetPorovZnakLevelText(TVXMethod* method, uint8_t row, uint8_t level) {
    VyhlaskaCode d;
    const uint8_t k = GetPorovKind(method, d);
    return PorovZnakLevelText(k, d, row, level);
}

bool IsPorovZnakKorekce(TVXMethod* method, uint8_t row) {
    VyhlaskaCode d;
    const uint8_t k = GetPorovKind(method, d);
    return PorovZnakKorekce(k, d, row);
}

uint8_t GetPorovZnakVaha(TVXMethod* method, uint8_t row) {
    VyhlaskaCode d;
    const uint8_t k = GetPorovKind(method, d);
    return PorovZnakVaha(k, d, row);
}

// Counts levels from 0, as PorovZnakLevelText does: level 3 is "IV", and null comes back from 5
// on.
const char* GetPorovLevelMark(uint32_t level) {
    static const char* const kMarks[5] = {"I", "II", "III", "IV", "V"};
    return level < 5 ? kMarks[level] : nullptr;
}

const SelItem* GetPorovZatrideniItems(VyhlaskaCode decree) {
    // All three tables are built on the first call and kept until the program ends, so the
    // returned rows stay valid for the caller.
    static const TSelItems t1 = MakeZatrideni(1), t2 = MakeZatrideni(2), t3 = MakeZatrideni(3);
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) return t3.Items();
    if (VyhlaskaAtLeast(decree, VYHLASKA_640_2004)) return t2.Items();
    return t1.Items();
}

// The values are the kind numbers that CriteriaSet and PriceTable switch on. From 617/2006 the
// single kind 6 replaces 2, 3 and 4, while the garden cottages keep 5.
const SelItem* GetPorovChataTypItems(VyhlaskaCode decree) {
    static const TSelItems before(
        Rows{{SEL_GROUP_BEGIN, Cp("Rekreační chaty")},
             {2, Cp("Rekreační chaty - typ A,B (zděné nad 15 cm)")},
             {3, Cp("Rekreační chaty - typ C,D,I (dřevěné srubové a jednostranně obíjené)")},
             {4, Cp("Rekreační chaty - typ E,F,G,H (zděné do 15 cm, dřevěné obostranně obíjené, montované)")},
             {SEL_GROUP_END, std::string()},
             {5, Cp("Zahrádkářské chaty")}});
    static const TSelItems from617(Rows{{6, Cp("Rekreační chaty")}, {5, Cp("Zahrádkářské chaty")}});
    return (VyhlaskaAtLeast(decree, VYHLASKA_617_2006) ? from617 : before).Items();
}

const SelItem* PorovBytGarazItems() {
    // The flat is listed first although its value is the higher; the values are the kinds
    // GetPorovKind gives for variants 50 and 51.
    static const TSelItems items(Rows{{1, Cp("Byt")}, {0, Cp("Garáž")}});
    return items.Items();
}

const TPorovRegion* PorovRegionTable() {
    // The row with 65535 ends the table. Its second number is 0, as in the first row, so the end
    // must be recognised by the first number.
    static const TPorovRegion kTable[] = {{11, 0},  {21, 1},  {31, 2},  {32, 3},  {41, 4},
                                          {42, 5},  {51, 6},  {52, 7},  {53, 8},  {61, 9},
                                          {62, 10}, {71, 11}, {72, 12}, {81, 13}, {65535, 0}};
    return kTable;
}

// The class is searched for and not used as an index. Null means either that the kind has no table
// or that its table has no such class.
const PorovPriceRow* PorovPriceOf(uint8_t kind, VyhlaskaCode decree, uint32_t zatrideni) {
    const TDecreeTable<PorovPriceRow>* t = PriceTable(kind, decree);
    if (!t) return nullptr;
    for (uint32_t i = 0; i < t->Count; ++i)
        if (t->Rows[i].Class == zatrideni) return &t->Rows[i];
    return nullptr;
}

TVXString PorovPriceMissingText(uint8_t kind, VyhlaskaCode decree, uint32_t zatrideni) {
    static const char* const kObjects[] = {"garáže",
                                           "byty",
                                           "rekreační chaty typů A, B",
                                           "rekreační chaty typů C, D, I",
                                           "rekreační chaty typů E, F, G, H",
                                           "zahrádkářské chaty",
                                           "rekreační chaty"};
    const TDecreeTable<PorovPriceRow>* t = PriceTable(kind, decree);
    // Empty when the price exists and also when the kind has no table at all. Past this line the
    // kind is at most 6, which keeps it within the seven texts of kObjects.
    if (!t || PorovPriceOf(kind, decree, zatrideni)) return TVXString();
    return MissingTableText(t, "cen porovnávací metody", decree, kObjects[kind]);
}

const char* PorovWearText(uint8_t kind, VyhlaskaCode decree, uint32_t band) {
    // The texts are static because the function hands out pointers into them.
    static const std::string kBefore[4] = {Cp("neovlivňující cenu"),
                                           Cp("snižující cenu částečně (zpravidla 10 až 25 %)"),
                                           Cp("snižující cenu středně (zpravidla 25 až 50 %)"),
                                           Cp("snižující cenu výrazně (zpravidla nad 50 %)")};
    // With no first band, the second one of kind 3 reaches down to zero: up to 25 % instead of 10
    // to 25 %.
    static const std::string kBefore3 = Cp("snižující cenu částečně (zpravidla do 25 %)");
    static const std::string kFrom[4] = {Cp("neovlivňující cenu"), Cp("snižující cenu částečně"),
                                         Cp("snižující cenu středně"), Cp("snižující cenu výrazně")};
    if (band < 1 || band > 4) return "";
    // Cottages of types C, D, I have no first band.
    if (kind == 3 && band == 1) return "";
    // Asked before the exception for kind 3, as the later texts carry no percentages and need
    // none. Kind 3 in band 2 thus gets the common text from 640/2004 on and kBefore3 before it.
    if (VyhlaskaAtLeast(decree, VYHLASKA_640_2004)) return kFrom[band - 1].c_str();
    if (kind == 3 && band == 2) return kBefore3.c_str();
    return kBefore[band - 1].c_str();
}
