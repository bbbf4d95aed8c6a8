// The cadastre's code tables: UTF-8 rows of the source, made cp1250 once on first use.

#include "KatastrCodes.h"

#include "VXBasic.h"

#include <vector>

namespace {

// One row as written in the source. code is the number that FindKatastrCode compares and the
// selection lists carry; kod is the text that FindKatastrCodeByText compares. The two may differ,
// so neither should be derived from the other.
struct TRow {
    uint32_t code;
    const char* kod;
    const char* text;
    const char* shortText; // null: as the caption
};

// N comes from the array itself, so a new row needs no count changed. Every caller must pass a
// table of its own: with a shared one the second caller would get the rows of the first.
template <size_t N> TKatastrCodes Make(const TRow (&rows)[N], std::vector<TKatastrCode>& table) {
    // An empty table marks the first call; later calls skip the conversion and return the same
    // rows. kod is plain ASCII, the same bytes in UTF-8 and cp1250, so it needs no Utf8ToVX.
    if (table.empty())
        for (const TRow& r : rows)
            table.push_back(
                {r.code, TVXString(r.kod), Utf8ToVX(r.text), Utf8ToVX(r.shortText ? r.shortText : r.text)});
    return table;
}

} // namespace

// The answer of both searches when no row fits. Its Code 0xFFFFFFFF is used by no table here, so
// callers can tell it from a real row, including one with code 0.
const TKatastrCode& KatastrUnknownCode() {
    static const TKatastrCode unknown{0xFFFFFFFFu, TVXString(), TVXString(), TVXString()};
    return unknown;
}

TKatastrCodes TypParcelyCodes() {
    static const TRow rows[] = {
        {0, "PKN", "Pozemek katastru nemovitostí (KN)", "Parcela KN"},
        {1, "PZE", "Parcela zjednodušené evidence (ZE)", "Parcela ZE"},
    };
    // Static, so that the converted rows outlive the call and are there for the next one.
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// The kod values have a gap: codes 0, 1 and 2 stand for "3", "4" and "6". Converting needs the
// table, not an offset.
TKatastrCodes PuvodParcelyCodes() {
    static const TRow rows[] = {
        {0, "3", "Evidence nemovitostí", nullptr},
        {1, "4", "Pozemkový katastr", nullptr},
        {2, "6", "Přídělový plán nebo jiný podklad", "Přídělový plán"},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// Codes run from 0 to 9 without gaps while kod jumps, so code 5 is "7", 6 is "10" and 8 is "13".
TKatastrCodes DruhPozemkuCodes() {
    static const TRow rows[] = {
        {0, "2", "orná půda", nullptr},
        {1, "3", "chmelnice", nullptr},
        {2, "4", "vinice", nullptr},
        {3, "5", "zahrada", nullptr},
        {4, "6", "ovocný sad", nullptr},
        {5, "7", "trvalý travní porost", nullptr},
        {6, "10", "lesní pozemek", nullptr},
        {7, "11", "vodní plocha", nullptr},
        {8, "13", "zastavěná plocha a nádvoří", nullptr},
        {9, "14", "ostatní plochy", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// Here code and kod are the same number, from 31 to 57, so the lowest code is not 0 and a code is
// no position in the table: 31 is the first row.
TKatastrCodes ZpusobVyuzitiPozemkuCodes() {
    static const TRow rows[] = {
        {31, "31", "skleník, pařeniště", nullptr},
        {32, "32", "školka", nullptr},
        {33, "33", "plantáž dřevin", nullptr},
        {34, "34", "les jiný než hospodářský", nullptr},
        {35, "35", "lesní pozemek, na kterém je budova", nullptr},
        {36, "36", "rybník", nullptr},
        {37, "37", "vodní tok v korytě přirozeném nebo upraveném", nullptr},
        {38, "38", "vodní tok v korytě umělém", nullptr},
        {39, "39", "vodní nádrž přírodní", nullptr},
        {40, "40", "vodní nádrž umělá", nullptr},
        {41, "41", "zamokřená plocha", nullptr},
        {42, "42", "společný dvůr", nullptr},
        {43, "43", "zbořeniště", nullptr},
        {44, "44", "dráha", nullptr},
        {45, "45", "dálnice", nullptr},
        {46, "46", "silnice", nullptr},
        {47, "47", "ostatní komunikace", nullptr},
        {48, "48", "ostatní dopravní plocha", nullptr},
        {49, "49", "veřejná zeleň", nullptr},
        {50, "50", "sportoviště a rekreační plocha", nullptr},
        {51, "51", "hřbitov, urnový háj", nullptr},
        {52, "52", "kulturní a osvětová plocha", nullptr},
        {53, "53", "manipulační plocha", nullptr},
        {54, "54", "dobývací prostor", nullptr},
        {55, "55", "skládka", nullptr},
        {56, "56", "jiná plocha", nullptr},
        {57, "57", "neplodná půda", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// code equals kod here, starting at 0.
TKatastrCodes UrceniVymeryCodes() {
    static const TRow rows[] = {
        {0, "0", "Graficky nebo v digitalizované mapě", nullptr},
        {1, "1", "Jiným číselným způsobem", nullptr},
        {2, "2", "Ze souřadnic v S-JSTK", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// kod is one above code: code 0 is "1", code 1 is "2".
TKatastrCodes CislovaniCodes() {
    static const TRow rows[] = {
        {0, "1", "Stavební parcela", nullptr},
        {1, "2", "Pozemková parcela", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// code is one below kod, so the building without a number is code 2 but "3" in the service's text,
// the value that NajdiStavbuFailure tests.
TKatastrCodes TypStavbyCodes() {
    static const TRow rows[] = {
        {0, "1", "Budova s číslem popisným", nullptr},
        {1, "2", "Budova s číslem evidenčním", nullptr},
        {2, "3", "Budova bez čísla popisného nebo evidenčního", "Budova bez čísla"},
        {3, "4", "Rozestavěná budova", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// The same codes and captions as TypStavbyCodes, with abbreviations as short texts. A change to a
// building type has to be made in both tables, or a code found in one would be missing in the
// other.
TKatastrCodes TypStavbyZkratkyCodes() {
    static const TRow rows[] = {
        {0, "1", "Budova s číslem popisným", "CP"},
        {1, "2", "Budova s číslem evidenčním", "CE"},
        {2, "3", "Budova bez čísla popisného nebo evidenčního", "BC"},
        {3, "4", "Rozestavěná budova", "RB"},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// The rows are deliberately not in numeric order: 18 follows 7, and 1 to 5 come after 19.
// KatastrCodesToSelItems keeps the row order, so sorting them would rearrange the selection list.
// Code and kod agree in each row.
TKatastrCodes ZpusobVyuzitiStavbyCodes() {
    static const TRow rows[] = {
        {6, "6", "Bytový dům", nullptr},
        {7, "7", "Rodinný dům", nullptr},
        {18, "18", "Garáž", nullptr},
        {8, "8", "Stavba pro individuální rekreaci", nullptr},
        {9, "9", "Stavba pro shromažďování většího počtu osob", nullptr},
        {10, "10", "Stavba pro obchod", nullptr},
        {11, "11", "Stavba ubytovacího zařízení", nullptr},
        {12, "12", "Stavba pro výrobu a skladování", nullptr},
        {13, "13", "Zemědělská stavba", nullptr},
        {14, "14", "Stavba pro administrativu", nullptr},
        {15, "15", "Stavba občanského vybavení", nullptr},
        {16, "16", "Stavba technického vybavení", nullptr},
        {17, "17", "Stavba pro dopravu", nullptr},
        {19, "19", "Jiná stavba", nullptr},
        {1, "1", "Průmyslový objekt", nullptr},
        {2, "2", "Zemědělská usedlost", nullptr},
        {3, "3", "Objekt k bydlení", nullptr},
        {4, "4", "Objekt lesního hospodářství", nullptr},
        {5, "5", "Objekt občanské vybavenosti", nullptr},
        {20, "20", "Víceúčelová stavba", nullptr},
        {21, "21", "Skleník", nullptr},
        {22, "22", "Přehrada", nullptr},
        {23, "23", "Hráz přehrazující vodní tok nebo údolí", nullptr},
        {24, "24", "Hráz k ochraně nemovitostí před zaplavením při povodni", nullptr},
        {25, "25", "Hráz ohrazující umělou vodní nádrž", nullptr},
        {26, "26", "Jez", nullptr},
        {27, "27", "stavba k plaveb.účelům v korytech nebo na březích vod.toků", nullptr},
        {28, "28", "stavba k využití vodní energie (vodní elektrárna)", nullptr},
        {29, "29", "stavba odkaliště", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// code equals kod, from 1 to 10. The numbers mean something else than in the table for buildings:
// 7 is a non-residential space here and a family house there.
TKatastrCodes ZpusobVyuzitiJednotkyCodes() {
    static const TRow rows[] = {
        {1, "1", "Byt", nullptr},
        {2, "2", "Ateliér", nullptr},
        {3, "3", "Garáž", nullptr},
        {4, "4", "Dílna nebo provozovna", nullptr},
        {5, "5", "Jiný nebytový prostor", nullptr},
        {6, "6", "Rozestavěná jednotka", nullptr},
        {7, "7", "Nebytový prostor", nullptr},
        {8, "8", "Skupina bytů", nullptr},
        {9, "9", "Skupina nebytových prostor", nullptr},
        {10, "10", "Skupina bytů a nebytových prostor", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// Codes start at 3, equal to kod, so a code must not be used as a row position.
TKatastrCodes TypJednotkyCodes() {
    static const TRow rows[] = {
        {3, "3", "Jednotka vymezená podle zákona č.72/1994 Sb.", nullptr},
        {4, "4", "Jednotka vymezená podle občanského zákoníku", nullptr},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// The short text repeats the letters before the dash of the caption, so the two have to be changed
// together.
TKatastrCodes TypVlastnikaCodes() {
    static const TRow rows[] = {
        {0, "", "FO - Fyzická osoba", "FO"},
        {1, "", "PO - Právnická osoba", "PO"},
        {2, "", "SJM - Společné jmění manželů", "SJM"},
        {3, "", "PPS - Parcela přídatného spoluvlastnictví", "PPS"},
        {4, "", "BPS - Budova přídatného spoluvlastnictví", "BPS"},
        {5, "", "JPS - Jednotka přídatného spoluvlastnictví", "JPS"},
        {6, "", "PSPS - Právo stavby přídatného spoluvlastnictví", "PSPS"},
    };
    static std::vector<TKatastrCode> table;
    return Make(rows, table);
}

// Compares the whole text exactly: " 3" or "03" does not find "3". The first match wins, and no
// match gives the unknown row, so the result is always a valid reference.
const TKatastrCode& FindKatastrCodeByText(TKatastrCodes table, const TVXString& text) {
    for (const TKatastrCode& row : table)
        if (row.KodText == text) return row;
    return KatastrUnknownCode();
}

// Goes through the rows one by one, since codes may have gaps or stand out of order, as in
// ZpusobVyuzitiStavbyCodes.
const TKatastrCode& FindKatastrCode(TKatastrCodes table, uint32_t code) {
    for (const TKatastrCode& row : table)
        if (row.Code == code) return row;
    return KatastrUnknownCode();
}

SelItem* KatastrCodesToSelItems(TKatastrCodes table) {
    // One entry more than the table has rows, for the closing SEL_END. The array comes from new[],
    // so whoever frees it must use delete[].
    auto* items = new SelItem[table.size() + 1];
    size_t i = 0;
    for (const TKatastrCode& row : table)
        items[i++] = {static_cast<int32_t>(row.Code), row.Text.c_str(), row.ShortText.c_str(), SEL_NO_IMAGE};
    // After the loop i equals the table's size, so this fills the last entry; an empty table gives
    // just this one.
    items[i] = {SEL_END, "", "", SEL_NO_IMAGE};
    return items;
}
