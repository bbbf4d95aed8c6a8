/*
 * Builds a tree of XSD::Element records that pairs the XML elements of an ownership-sheet document
 * with the data items they stand for. The constructor works from the leaves up: first the rows of
 * an owner, a building, a unit and a plot, then the sheet that lists them, then the root. One path
 * down the tree reads IdentifikaceNemovitosti, ListyVlastnictvi, ListVlastnictvi, Osoby, Osoba,
 * IdKN. Records refer to each other and to their texts by raw pointers, so the storage behind them
 * has to stay in place while the tree is in use; one static table holds it all.
 */
#include "IdentifikaceNemovitosti.h"

#include "VXDataClass.h"
#include "VXString.h"
#include "XsdElement.h"
#include "XsdRestrDefs.h"

#include <deque>
#include <initializer_list>
#include <tuple>

namespace {

// The short form of a row, which Rows widens to a full record. kind is the type on the XML side
// and type that of the data item, and the two may differ: CP is XSD::Integer over a dtString item.
// So may the names: IdKN goes with the item "Id".
struct TRow {
    const char* name;
    uint8_t kind;
    const char* item; // UTF-8
    uint8_t type;
    uint8_t occur;
    const char* label; // UTF-8, as item; null: none
};

// The records of the table, with their item names and labels in cp1250; built once, never moved.
class TIdentifikaceTable {
public:
    // Runs after the member initialisers, so digits, arrays and labels are ready although they are
    // declared below. Children are built before the record that points to them.
    TIdentifikaceTable() {
        static const char* const xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
        attributes = Array({{"xmlns", XSD::String, XSD::Required, "lv"},
                            {"xmlns:xsi", XSD::String, XSD::Required, xsiNamespace},
                            {"xsi:schemaLocation", XSD::String, XSD::Required, "lv IdentKN.xsd"}});

        // Podil1 and Podil2 pair with the items "Podil 1" and "Podil 2" here, but with "SPodil 1"
        // and "SPodil 2" in the unit below; the space is part of the item name.
        XSD::Element* osoba = Rows({
            {"IdKN", XSD::String, "Id", dtString, XSD::Optional, "Id KN osoby"},
            {"Validated", XSD::Integer, "IsValidated", dtBool, XSD::Required, nullptr},
            {"TypVlastnictviCode", XSD::Integer, "TypVlastnictviCode", dtDword, XSD::Required,
             "Typ vlastnictvi|List Vlastnictví - LV"},
            {"RCICO", XSD::String, "Vlastnik.ICO", dtString, XSD::Required, "RČ/IČO"},
            {"Nazev", XSD::String, "Nazev", dtString, XSD::Required, "Jméno a přímení / SJM / Společnost"},
            {"Adresa", XSD::String, "Adresa", dtString, XSD::Optional,
             "Adresa Vlastníka|List Vlastnictví - LV"},
            {"Podil1", XSD::Integer, "Podil 1", dtDword, XSD::Required, "VP čitatel|List Vlastnictví - LV"},
            {"Podil2", XSD::Integer, "Podil 2", dtDword, XSD::Required,
             "VP jmenovatel|List Vlastnictví - LV"},
        });
        // Birth and identification numbers go out as the digits they are, leading zeros kept.
        for (XSD::Element* e = osoba; e->name; ++e)
            if (std::string_view(e->name) == "RCICO") e->restriction = &digits;

        // CastObce, TypStavby and ZpusobVyuziti take two rows each: the text as dtString and its
        // code as dtDword.
        XSD::Element* stavba = Rows({
            {"IdKN", XSD::String, "Id", dtString, XSD::Optional, "Id KN stavby"},
            {"IdLV", XSD::String, "IdLV", dtString, XSD::Optional, "Id LV"},
            {"IdParcela", XSD::String, "IdParcela", dtString, XSD::Optional, "Id Parcela"},
            {"Validated", XSD::Integer, "IsValidated", dtBool, XSD::Optional, nullptr},
            {"CP", XSD::Integer, "CP", dtString, XSD::Optional, "Číslo popisné stavby|List Vlastnictví - LV"},
            {"CastObce", XSD::String, "CastObce", dtString, XSD::Optional, "Část obce|List Vlastnictví - LV"},
            {"CastObceCode", XSD::Integer, "CastObceCode", dtDword, XSD::Optional, "Část obce code"},
            {"TypStavby", XSD::String, "TypStavby", dtString, XSD::Optional,
             "Typ stavby|List Vlastnictví - LV"},
            {"TypStavbyCode", XSD::Integer, "TypStavbyCode", dtDword, XSD::Optional, "Typ stavby code"},
            {"ZpusobVyuziti", XSD::String, "ZpusobVyuziti", dtString, XSD::Optional,
             "Způsob využití stavby|List Vlastnictví - LV"},
            {"ZpusobVyuzitiCode", XSD::Integer, "ZpusobVyuzitiCode", dtDword, XSD::Optional,
             "Způsob využití code"},
        });

        // Two shares, each split into numerator and denominator: Podil1 and Podil2 for the common
        // parts of the house, PodilP1 and PodilP2 for the land. A land share of 1/4 is 1 in
        // PodilP1 and 4 in PodilP2.
        XSD::Element* jednotka = Rows({
            {"IdKN", XSD::String, "Id", dtString, XSD::Optional, "IdKN jednotky"},
            {"IdLV", XSD::String, "IdLV", dtString, XSD::Optional, "Id LV jednotky"},
            {"IdParcela", XSD::String, "IdParcela", dtString, XSD::Optional, "Id parcely jednotky"},
            {"IdStavba", XSD::String, "IdStavba", dtString, XSD::Optional, "Id stavba jednotky"},
            {"Validated", XSD::Integer, "IsValidated", dtBool, XSD::Required, nullptr},
            {"CisloStavby", XSD::Integer, "CisloStavby", dtString, XSD::Required,
             "Číslo stavby u jednotky|List Vlastnictví - LV"},
            {"CisloJednotky", XSD::Integer, "CisloJednotky", dtString, XSD::Required,
             "Ćíslo jednotky|List Vlastnictví - LV"},
            {"TypJednotky", XSD::Integer, "TypJednotky", dtString, XSD::Optional,
             "Typ jednotky|List Vlastnictví - LV"},
            {"TypJednotkyCode", XSD::Integer, "TypJednotkyCode", dtDword, XSD::Optional, "Typ jednotky code"},
            {"ZpusobVyuziti", XSD::String, "ZpusobVyuziti", dtString, XSD::Optional,
             "Způsob využití jednotky|List Vlastnictví - LV"},
            {"ZpusobVyuzitiCode", XSD::Integer, "ZpusobVyuzitiCode", dtDword, XSD::Optional,
             "Způsob využití code"},
            {"Podil1", XSD::Integer, "SPodil 1", dtDword, XSD::Required,
             "Spoluvlastnický podíl na společných částech domu - čitatel|List Vlastnictví - LV"},
            {"Podil2", XSD::Integer, "SPodil 2", dtDword, XSD::Required,
             "Spoluvlastnický podíl na společných částech domu - jmenovatel|List Vlastnictví - LV"},
            {"PodilP1", XSD::Integer, "SPodil P1", dtDword, XSD::Required,
             "Spoluvlastnický podíl na pozemku - čitatel"},
            {"PodilP2", XSD::Integer, "SPodil P2", dtDword, XSD::Required,
             "Spoluvlastnický podíl na pozemku - jmenovatel"},
        });

        // The plot number is spread over PCKmen, PCPoddeleni and PCDil, of which PCKmen alone is
        // required. The rows from Cislovani down have no label.
        XSD::Element* pozemek = Rows({
            {"IdKN", XSD::String, "Id", dtString, XSD::Optional, "Id KN pozemku"},
            {"IdLV", XSD::String, "IdLV", dtString, XSD::Optional, "Id LV pozemku"},
            {"IdStavba", XSD::String, "IdStavba", dtString, XSD::Optional, "Id stavba pozemku"},
            {"Validated", XSD::Integer, "IsValidated", dtBool, XSD::Required, nullptr},
            {"PCKmen", XSD::Integer, "PCKmen", dtString, XSD::Required, "PČ kmen"},
            {"PCPoddeleni", XSD::Integer, "PCPoddeleni", dtString, XSD::Optional, "PČ poddělení"},
            {"PCDil", XSD::Integer, "PCDil", dtString, XSD::Optional, "PČ díl"},
            {"Vymera", XSD::Integer, "Vymera", dtDword, XSD::Required, "Výměra pozemku"},
            {"Cislovani", XSD::String, "Cislovani", dtString, XSD::Optional, nullptr},
            {"CislovaniCode", XSD::Integer, "CislovaniCode", dtDword, XSD::Optional, nullptr},
            {"TypParcely", XSD::String, "TypParcely", dtString, XSD::Optional, nullptr},
            {"TypParcelyCode", XSD::Integer, "TypParcelyCode", dtDword, XSD::Optional, nullptr},
            {"PuvodParcely", XSD::String, "PuvodParcely", dtString, XSD::Optional, nullptr},
            {"PuvodParcelyCode", XSD::Integer, "PuvodParcelyCode", dtDword, XSD::Optional, nullptr},
            {"DruhPozemku", XSD::String, "DruhPozemku", dtString, XSD::Optional, nullptr},
            {"DruhPozemkuCode", XSD::Integer, "DruhPozemkuCode", dtDword, XSD::Optional, nullptr},
            {"ZpusobVyuziti", XSD::String, "ZpusobVyuziti", dtString, XSD::Optional, nullptr},
            {"ZpusobVyuzitiCode", XSD::Integer, "ZpusobVyuzitiCode", dtDword, XSD::Optional, nullptr},
            {"ZpusobUrceniVymery", XSD::String, "UrceniVymery", dtString, XSD::Optional, nullptr},
            {"ZpusobUrceniVymeryCode", XSD::Integer, "UrceniVymeryCode", dtDword, XSD::Optional, nullptr},
        });

        // Nine plain rows at indexes 0 to 8, then the four lists at 9 to 12. The list rows get
        // their entry records in the loop below.
        XSD::Element* list = Rows({
            {"CisloLV", XSD::Integer, "Název", dtString, XSD::Required, "Číslo LV|List Vlastnictví - LV"},
            {"KodKraje", XSD::String, "Kód region", dtString, XSD::Required, "Kraj|List Vlastnictví - LV"},
            {"NazevKraje", XSD::String, "Kraj TXT", dtString, XSD::Required,
             "Nazev kraje|List Vlastnictví - LV"},
            {"KodOkresu", XSD::String, "Kód okres", dtString, XSD::Required,
             "Kód Okresu|List Vlastnictví - LV"},
            {"NazevOkresu", XSD::String, "Okres TXT", dtString, XSD::Required,
             "Název okresu|List Vlastnictví - LV"},
            {"KodObce", XSD::Integer, "Kód obce", dtDword, XSD::Required, "Kód obce|List Vlastnictví - LV"},
            {"NazevObce", XSD::String, "Obec TXT", dtString, XSD::Required,
             "Název obce|List Vlastnictví - LV"},
            {"KodKU", XSD::Integer, "Kód KU", dtDword, XSD::Required, "Kód KU|List Vlastnictví - LV"},
            {"NazevKU", XSD::String, "KU TXT", dtString, XSD::Required, "Název KU|List Vlastnictví - LV"},
            {"Osoby", XSD::List, "Vlastnici", dtList, XSD::Optional, nullptr},
            {"Stavby", XSD::List, "Stavby", dtList, XSD::Optional, nullptr},
            {"Jednotky", XSD::List, "Jednotky", dtList, XSD::Optional, nullptr},
            {"Pozemky", XSD::List, "Pozemky", dtList, XSD::Optional, nullptr},
        });
        // Labelled, so that an entry the schema refuses is named among the warnings, not dropped unseen.
        const std::tuple<const char*, XSD::Element*, const char*> entries[] = {
            {"Osoba", osoba, "Vlastník|List Vlastnictví - LV"},
            {"Stavba", stavba, "Stavba|List Vlastnictví - LV"},
            {"Jednotka", jednotka, "Jednotka|List Vlastnictví - LV"},
            {"Pozemek", pozemek, "Pozemek|List Vlastnictví - LV"}};
        // Index 9 is Osoby, so entries must keep the order of the list rows: Osoba goes to 9,
        // Stavba to 10, Jednotka to 11, Pozemek to 12. A plain row added before the lists needs
        // this offset raised by one, or the entries would hang on the wrong rows.
        XSD::Element* lists = list + 9;
        for (const auto& [entry, children, label] : entries)
            (lists++)->nextElement = Complex(entry, children, XSD::Optional, label);

        XSD::Element* top = Rows(
            {{"ListyVlastnictvi", XSD::List, "ListyVlastnictvi", dtList, XSD::Required, "List vlastnictví"}});
        top->nextElement = Complex("ListVlastnictvi", list, XSD::Required);

        root = Complex("IdentifikaceNemovitosti", top, XSD::Required);
        root->attributes = attributes;
    }

    XSD::Element* root = nullptr;

private:
    struct TAttribute {
        const char* name;
        uint8_t kind;
        uint8_t occur;
        const char* value;
    };

    // All rows + 1 records start as End, so the one the caller leaves unwritten closes the array:
    // the sheet's 13 rows make 14 records. A deque keeps earlier elements in place as it grows,
    // and the inner vectors are never resized, so the returned pointers stay valid.
    XSD::Element* NewArray(size_t rows) {
        arrays.emplace_back(rows + 1, End());
        return arrays.back().data();
    }
    // The null name is what the constructor's loop over osoba stops at, so no real row may have
    // one.
    static XSD::Element End() {
        return {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr};
    }
    // Item names and labels as the records and messages spell them.
    const char* Cp1250(const char* utf8) {
        if (!utf8) return nullptr;
        // The record keeps just a pointer, so the converted text has to live here; growth of the
        // deque does not move earlier strings.
        labels.push_back(Utf8ToVX(utf8));
        return labels.back().c_str();
    }
    // Element names are stored as bare pointers, which works because they are string literals that
    // outlive the row list; item and label point to converted copies instead.
    XSD::Element* Rows(std::initializer_list<TRow> rows) {
        XSD::Element* first = NewArray(rows.size());
        XSD::Element* e = first;
        for (const TRow& r : rows)
            *e++ = {r.name,  r.kind,  XSD::pnoRestr, Cp1250(r.item), r.type,
                    nullptr, nullptr, r.occur,       nullptr,        Cp1250(r.label)};
        return first;
    }
    // Fills the same record as Rows, but with no item or label, and with the constant value in the
    // slot that Rows leaves null.
    XSD::Element* Array(std::initializer_list<TAttribute> rows) {
        XSD::Element* first = NewArray(rows.size());
        XSD::Element* e = first;
        for (const TAttribute& a : rows)
            *e++ = {a.name, a.kind, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, a.occur, a.value, nullptr};
        return first;
    }
    // One element holding the children of the record it is given.
    XSD::Element* Complex(const char* name, XSD::Element* children, uint8_t occur,
                          const char* label = nullptr) {
        // Two records, the element and its end mark. The children are linked, not copied, so their
        // array must live as long as this one.
        XSD::Element* e = NewArray(1);
        *e = {name,     XSD::ComplexType, XSD::pnoRestr, nullptr, 0,
              children, nullptr,          occur,         nullptr, Cp1250(label)};
        return e;
    }

    // The RCICO record holds this member's address, so the table must not be copied or moved once
    // built. The pattern needs at least one digit: "0123" fits with its zero, an empty value does
    // not.
    XSD::TEMPPattern digits{"[0-9]+", nullptr, std::string()};
    XSD::Element* attributes = nullptr;
    std::deque<std::vector<XSD::Element>> arrays;
    std::deque<TVXString> labels;
};

} // namespace

XSD::Element* IdentifikaceNemovitostiElement() {
    // The language builds the static once, on the first call, even when threads race for it. Later
    // calls return the same root, which the table owns: callers must not free it, and a change
    // made through the pointer is seen by the others.
    static TIdentifikaceTable table;
    return table.root;
}
