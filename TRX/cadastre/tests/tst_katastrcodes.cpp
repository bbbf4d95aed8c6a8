// The cadastre's code tables: every row found by the service's code and by the program's code, the
// unknown row for anything else, and the choice tables made from them.

#include "KatastrCodes.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One expected row, written out by hand so that the tables are checked against something
// independent of them. The kod strings are plain ASCII and go straight into a TVXString, while
// text and shortText are UTF-8 and have to pass through Utf8ToVX before they can be compared.
struct Row {
    // The program's number, which need not match the digits in kod: in DruhPozemkuCodes "13" has
    // code 8, while in ZpusobVyuzitiPozemkuCodes "43" has code 43.
    uint32_t code;
    // May be empty but must not be null, because the first test reads its first character to
    // decide which row the lookup by text should find.
    const char* kod;
    const char* text;
    const char* shortText;
};

struct Table {
    const char* name;
    // Kept as a function pointer so that the table is fetched while a test runs. kTables itself is
    // built during static initialization, where a call into another source file could meet data
    // that is not yet constructed.
    TKatastrCodes (*table)();
    // The order counts: row i is compared with table[i], so a row moved in the table has to move
    // here too, even though lookups by code would not notice.
    std::vector<Row> rows;
};

// The loops of the first and third tests run over this list, so a code table added here is covered
// by both without further code. Codes need be neither contiguous nor sorted, as
// ZpusobVyuzitiStavbyCodes shows with 6, 7, 18, 8.
const Table kTables[] = {
    {"TypParcelyCodes",
     &TypParcelyCodes,
     {
         {0, "PKN", "Pozemek katastru nemovitostí (KN)", "Parcela KN"},
         {1, "PZE", "Parcela zjednodušené evidence (ZE)", "Parcela ZE"},
     }},
    {"PuvodParcelyCodes",
     &PuvodParcelyCodes,
     {
         {0, "3", "Evidence nemovitostí", "Evidence nemovitostí"},
         {1, "4", "Pozemkový katastr", "Pozemkový katastr"},
         {2, "6", "Přídělový plán nebo jiný podklad", "Přídělový plán"},
     }},
    {"DruhPozemkuCodes",
     &DruhPozemkuCodes,
     {
         {0, "2", "orná půda", "orná půda"},
         {1, "3", "chmelnice", "chmelnice"},
         {2, "4", "vinice", "vinice"},
         {3, "5", "zahrada", "zahrada"},
         {4, "6", "ovocný sad", "ovocný sad"},
         {5, "7", "trvalý travní porost", "trvalý travní porost"},
         {6, "10", "lesní pozemek", "lesní pozemek"},
         {7, "11", "vodní plocha", "vodní plocha"},
         {8, "13", "zastavěná plocha a nádvoří", "zastavěná plocha a nádvoří"},
         {9, "14", "ostatní plochy", "ostatní plochy"},
     }},
    {"ZpusobVyuzitiPozemkuCodes",
     &ZpusobVyuzitiPozemkuCodes,
     {
         {31, "31", "skleník, pařeniště", "skleník, pařeniště"},
         {32, "32", "školka", "školka"},
         {33, "33", "plantáž dřevin", "plantáž dřevin"},
         {34, "34", "les jiný než hospodářský", "les jiný než hospodářský"},
         {35, "35", "lesní pozemek, na kterém je budova", "lesní pozemek, na kterém je budova"},
         {36, "36", "rybník", "rybník"},
         {37, "37", "vodní tok v korytě přirozeném nebo upraveném",
          "vodní tok v korytě přirozeném nebo upraveném"},
         {38, "38", "vodní tok v korytě umělém", "vodní tok v korytě umělém"},
         {39, "39", "vodní nádrž přírodní", "vodní nádrž přírodní"},
         {40, "40", "vodní nádrž umělá", "vodní nádrž umělá"},
         {41, "41", "zamokřená plocha", "zamokřená plocha"},
         {42, "42", "společný dvůr", "společný dvůr"},
         {43, "43", "zbořeniště", "zbořeniště"},
         {44, "44", "dráha", "dráha"},
         {45, "45", "dálnice", "dálnice"},
         {46, "46", "silnice", "silnice"},
         {47, "47", "ostatní komunikace", "ostatní komunikace"},
         {48, "48", "ostatní dopravní plocha", "ostatní dopravní plocha"},
         {49, "49", "veřejná zeleň", "veřejná zeleň"},
         {50, "50", "sportoviště a rekreační plocha", "sportoviště a rekreační plocha"},
         {51, "51", "hřbitov, urnový háj", "hřbitov, urnový háj"},
         {52, "52", "kulturní a osvětová plocha", "kulturní a osvětová plocha"},
         {53, "53", "manipulační plocha", "manipulační plocha"},
         {54, "54", "dobývací prostor", "dobývací prostor"},
         {55, "55", "skládka", "skládka"},
         {56, "56", "jiná plocha", "jiná plocha"},
         {57, "57", "neplodná půda", "neplodná půda"},
     }},
    {"UrceniVymeryCodes",
     &UrceniVymeryCodes,
     {
         {0, "0", "Graficky nebo v digitalizované mapě", "Graficky nebo v digitalizované mapě"},
         {1, "1", "Jiným číselným způsobem", "Jiným číselným způsobem"},
         {2, "2", "Ze souřadnic v S-JSTK", "Ze souřadnic v S-JSTK"},
     }},
    {"CislovaniCodes",
     &CislovaniCodes,
     {
         {0, "1", "Stavební parcela", "Stavební parcela"},
         {1, "2", "Pozemková parcela", "Pozemková parcela"},
     }},
    {"TypStavbyCodes",
     &TypStavbyCodes,
     {
         {0, "1", "Budova s číslem popisným", "Budova s číslem popisným"},
         {1, "2", "Budova s číslem evidenčním", "Budova s číslem evidenčním"},
         {2, "3", "Budova bez čísla popisného nebo evidenčního", "Budova bez čísla"},
         {3, "4", "Rozestavěná budova", "Rozestavěná budova"},
     }},
    {"TypStavbyZkratkyCodes",
     &TypStavbyZkratkyCodes,
     {
         {0, "1", "Budova s číslem popisným", "CP"},
         {1, "2", "Budova s číslem evidenčním", "CE"},
         {2, "3", "Budova bez čísla popisného nebo evidenčního", "BC"},
         {3, "4", "Rozestavěná budova", "RB"},
     }},
    {"ZpusobVyuzitiStavbyCodes",
     &ZpusobVyuzitiStavbyCodes,
     {
         {6, "6", "Bytový dům", "Bytový dům"},
         {7, "7", "Rodinný dům", "Rodinný dům"},
         {18, "18", "Garáž", "Garáž"},
         {8, "8", "Stavba pro individuální rekreaci", "Stavba pro individuální rekreaci"},
         {9, "9", "Stavba pro shromažďování většího počtu osob",
          "Stavba pro shromažďování většího počtu osob"},
         {10, "10", "Stavba pro obchod", "Stavba pro obchod"},
         {11, "11", "Stavba ubytovacího zařízení", "Stavba ubytovacího zařízení"},
         {12, "12", "Stavba pro výrobu a skladování", "Stavba pro výrobu a skladování"},
         {13, "13", "Zemědělská stavba", "Zemědělská stavba"},
         {14, "14", "Stavba pro administrativu", "Stavba pro administrativu"},
         {15, "15", "Stavba občanského vybavení", "Stavba občanského vybavení"},
         {16, "16", "Stavba technického vybavení", "Stavba technického vybavení"},
         {17, "17", "Stavba pro dopravu", "Stavba pro dopravu"},
         {19, "19", "Jiná stavba", "Jiná stavba"},
         {1, "1", "Průmyslový objekt", "Průmyslový objekt"},
         {2, "2", "Zemědělská usedlost", "Zemědělská usedlost"},
         {3, "3", "Objekt k bydlení", "Objekt k bydlení"},
         {4, "4", "Objekt lesního hospodářství", "Objekt lesního hospodářství"},
         {5, "5", "Objekt občanské vybavenosti", "Objekt občanské vybavenosti"},
         {20, "20", "Víceúčelová stavba", "Víceúčelová stavba"},
         {21, "21", "Skleník", "Skleník"},
         {22, "22", "Přehrada", "Přehrada"},
         {23, "23", "Hráz přehrazující vodní tok nebo údolí", "Hráz přehrazující vodní tok nebo údolí"},
         {24, "24", "Hráz k ochraně nemovitostí před zaplavením při povodni",
          "Hráz k ochraně nemovitostí před zaplavením při povodni"},
         {25, "25", "Hráz ohrazující umělou vodní nádrž", "Hráz ohrazující umělou vodní nádrž"},
         {26, "26", "Jez", "Jez"},
         {27, "27", "stavba k plaveb.účelům v korytech nebo na březích vod.toků",
          "stavba k plaveb.účelům v korytech nebo na březích vod.toků"},
         {28, "28", "stavba k využití vodní energie (vodní elektrárna)",
          "stavba k využití vodní energie (vodní elektrárna)"},
         {29, "29", "stavba odkaliště", "stavba odkaliště"},
     }},
    {"ZpusobVyuzitiJednotkyCodes",
     &ZpusobVyuzitiJednotkyCodes,
     {
         {1, "1", "Byt", "Byt"},
         {2, "2", "Ateliér", "Ateliér"},
         {3, "3", "Garáž", "Garáž"},
         {4, "4", "Dílna nebo provozovna", "Dílna nebo provozovna"},
         {5, "5", "Jiný nebytový prostor", "Jiný nebytový prostor"},
         {6, "6", "Rozestavěná jednotka", "Rozestavěná jednotka"},
         {7, "7", "Nebytový prostor", "Nebytový prostor"},
         {8, "8", "Skupina bytů", "Skupina bytů"},
         {9, "9", "Skupina nebytových prostor", "Skupina nebytových prostor"},
         {10, "10", "Skupina bytů a nebytových prostor", "Skupina bytů a nebytových prostor"},
     }},
    {"TypJednotkyCodes",
     &TypJednotkyCodes,
     {
         {3, "3", "Jednotka vymezená podle zákona č.72/1994 Sb.",
          "Jednotka vymezená podle zákona č.72/1994 Sb."},
         {4, "4", "Jednotka vymezená podle občanského zákoníku",
          "Jednotka vymezená podle občanského zákoníku"},
     }},
    {"TypVlastnikaCodes",
     &TypVlastnikaCodes,
     {
         {0, "", "FO - Fyzická osoba", "FO"},
         {1, "", "PO - Právnická osoba", "PO"},
         {2, "", "SJM - Společné jmění manželů", "SJM"},
         {3, "", "PPS - Parcela přídatného spoluvlastnictví", "PPS"},
         {4, "", "BPS - Budova přídatného spoluvlastnictví", "BPS"},
         {5, "", "JPS - Jednotka přídatného spoluvlastnictví", "JPS"},
         {6, "", "PSPS - Právo stavby přídatného spoluvlastnictví", "PSPS"},
     }},
};

// Takes the row by reference because its address is part of the check. Passed by value, the row
// would be a local copy and could not be the shared unknown row.
void ExpectUnknown(const TKatastrCode& row) {
    // Identity matters beyond equal contents: a caller can recognize a failed lookup by comparing
    // addresses.
    EXPECT_EQ(&row, &KatastrUnknownCode());
    EXPECT_EQ(row.Code, 0xFFFFFFFFu);
    EXPECT_TRUE(row.KodText.IsEmpty() && row.Text.IsEmpty() && row.ShortText.IsEmpty());
}

// Compares each table with its expected rows by position, then looks every row up again by both
// codes. The lookups are compared by address, so two rows sharing a code, or sharing a non-empty
// kod, would fail here as well.
TEST(KatastrCodes, EveryRowIsFoundByItsCodesWithItsTexts) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        // The table is returned by value, yet the address checks below need the rows to be shared.
        // They hold only while TKatastrCodes refers to rows kept elsewhere and does not carry its
        // own copy.
        const TKatastrCodes table = t.table();
        // Has to be an ASSERT: the loop indexes table with positions taken from the expected rows,
        // so a shorter table would be read past its end. A mismatch ends the whole test, including
        // the tables still to come.
        ASSERT_EQ(table.size(), t.rows.size());
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const Row& r = t.rows[i];
            // Nested inside the trace with the table's name, so a failure reports both the table
            // and the row.
            SCOPED_TRACE(r.text);
            EXPECT_EQ(table[i].Code, r.code);
            EXPECT_EQ(table[i].KodText, TVXString(r.kod));
            EXPECT_EQ(table[i].Text, Utf8ToVX(r.text));
            EXPECT_EQ(table[i].ShortText, Utf8ToVX(r.shortText));
            // Guards against using the code as an index. In ZpusobVyuzitiStavbyCodes code 18 sits
            // at index 2, while index 18 holds code 5, so only a search by value returns the right
            // address.
            EXPECT_EQ(&FindKatastrCode(table, r.code), &table[i]);
            // Owner kinds have no code of the service: their empty text finds the first row.
            EXPECT_EQ(&FindKatastrCodeByText(table, TVXString(r.kod)), *r.kod ? &table[i] : &table[0]);
        }
        // The tables are made once: a second call answers the same rows.
        EXPECT_EQ(t.table().data(), table.data());
    }
}

// Both lookups return a reference even when nothing matches, so callers can read the texts of the
// result without a null check and get empty strings.
TEST(KatastrCodes, AnythingElseGivesTheUnknownRow) {
    // Near misses for a table that does hold "13": the match neither trims spaces nor drops a
    // leading zero. "1" is a code of this table but not one of its kod values, so the text lookup
    // must not fall back on the number.
    const char* texts[] = {" 13", "13 ", "013", "pkn", "PKN ", "1", "", "99"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ExpectUnknown(FindKatastrCodeByText(DruhPozemkuCodes(), TVXString(text)));
    }
    // Here the table does contain "PKN", so this is the case that proves upper and lower case are
    // told apart.
    ExpectUnknown(FindKatastrCodeByText(TypParcelyCodes(), "pkn"));
    // One above the highest code: the table's 29 rows carry the codes 1 to 29.
    ExpectUnknown(FindKatastrCode(ZpusobVyuzitiStavbyCodes(), 30));
    // Index 0 exists but code 0 does not, since this table starts at code 3. A code left at zero
    // therefore does not turn into the first row.
    ExpectUnknown(FindKatastrCode(TypJednotkyCodes(), 0));
    // The unknown row's own code: looking it up leads back to the unknown row, so a failed result
    // can be passed through again without becoming a real one.
    ExpectUnknown(FindKatastrCode(TypVlastnikaCodes(), 0xFFFFFFFFu));
    // The row in third place is found by its code.
    EXPECT_EQ(FindKatastrCode(ZpusobVyuzitiStavbyCodes(), 18).Text, "Garáž"_vx);
    // The two numberings side by side: "13" of the service is the ninth row, whose code is 8.
    EXPECT_EQ(FindKatastrCodeByText(DruhPozemkuCodes(), "13").Code, 8u);
}

// The choice array borrows its texts. Captions and short texts are compared as pointers, not as
// strings, so they must be the very buffers of the table's rows and stay valid only as long as
// those rows do.
TEST(KatastrCodes, ChoiceRowsPointIntoTheTable) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        const TKatastrCodes table = t.table();
        // The caller owns the returned array. The array form of unique_ptr is needed so that it is
        // released with delete[]; the borrowed texts are not freed with it.
        std::unique_ptr<SelItem[]> items(KatastrCodesToSelItems(table));
        for (size_t i = 0; i < table.size(); ++i) {
            // The choice value is signed while the code is unsigned. The largest code in these
            // tables is 57, so the cast changes no value.
            EXPECT_EQ(items[i].value, static_cast<int32_t>(table[i].Code));
            EXPECT_EQ(items[i].caption, table[i].Text.c_str());
            EXPECT_EQ(items[i].shortText, table[i].ShortText.c_str());
            EXPECT_EQ(items[i].image, SEL_NO_IMAGE);
        }
        // The end mark comes after the last row, so the array has size() + 1 elements: for the two
        // rows of TypParcelyCodes it is items[2].
        EXPECT_EQ(items[table.size()].value, SEL_END);
        // The end mark's texts are empty strings and not null pointers; EXPECT_STREQ would fail on
        // null.
        EXPECT_STREQ(items[table.size()].caption, "");
        EXPECT_STREQ(items[table.size()].shortText, "");
    }
    // The table object passed here is a temporary that is gone after this statement, while the
    // items are still read below. That works because their texts belong to the shared rows. This
    // table has the captions of TypStavbyCodes but abbreviations as short texts.
    std::unique_ptr<SelItem[]> abbreviations(KatastrCodesToSelItems(TypStavbyZkratkyCodes()));
    const char* expected[] = {"CP", "CE", "BC", "RB"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(abbreviations[i].shortText, expected[i]);
    EXPECT_EQ(abbreviations[4].value, SEL_END);
}

} // namespace
