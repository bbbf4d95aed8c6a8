/*
 * Defines the small record classes that larger records nest, such as addresses, construction
 * elements and parcel numbers, and turns their items into display texts. The classes sit in one
 * function-local static behind Classes(), built on first use. The address formatters are layered:
 * the street line joins street or town with the house numbers, and the one-line address and the
 * address block extend it. They accept a null record and treat it as one whose texts are all
 * empty.
 */
#include "SharedRecords.h"

#include "RecordTables.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStartImage.h"

namespace {

// The static table keeps the rows valid after the call. Each row function of this file is called
// once, by the member initialisers of SharedClasses; another call would add its rows again.
DataItem* AdresaRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Osloveni", "Nazev", "Spolecnost", "ICO", "DIC", "Titul pred", "Titul za", "Jmeno",
                     "Prijmeni", "Ulice", "CP", "CO", "Mesto", "Stat", "PSC", "Telefon", "Fax", "Email"})
        .Run(dtByte, {"Forma VP", "Vlastnictvi"})
        .Run(dtDword, {"Podil 1", "Podil 2"});
    return t.Rows();
}

DataItem* KonstrukceRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Název", "Popis"})
        .Run(dtDouble, {"Podíl", "Rozestavěnost"})
        .Run(dtWord, {"Stáří", "Životnost", "Celková životnost"})
        .Add("Opotřebení", dtDouble)
        .Add("Podil100", dtByte, DataItemSub(), 1, "Podíl při dělení konstrukce")
        .Add("UP", dtDouble, DataItemSub(), 1, "Upravený obj. podíl")
        .Add("Select", dtWord, DataItemSub(), 1, "Index v ComboBoxu")
        .Add("Konstrukce", dtByte, DataItemSub(), 1, "Číslo konstrukce")
        .Add("Index", dtByte, DataItemSub(), 1, "Index při dělení konstrukce")
        .Run(dtDouble, {"UCena", "Cena"})
        .Add("Image idx", dtInt8, DataItemSub(), 1, "Index obrázku standardu");
    return t.Rows();
}

DataItem* PcRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Kmen", "PozDíl", "Poz", "Díl", "PC"});
    return t.Rows();
}

// Takes the element class as a parameter, because DC_COJ_KONSTRUKCE() would re-enter Classes()
// while its static is still being built.
DataItem* ProtokolyRows(TVXDataClass* konstrukce) {
    static TVXRowTable t;
    t.Add("Rozestavěnost", dtDouble)
        .Add("Rozestavěnost typ", dtByte)
        .Add("Bourani popis", dtString)
        .Add("Bourani dokonceno", dtDouble)
        .Add("Konstrukce", dtList, konstrukce)
        .Run(dtString, {"Nazev", "Popis"})
        .Run(dtDouble, {"OP", "JC"});
    return t.Rows();
}

DataItem* StringListRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Name", "Titulek", "String"});
    return t.Rows();
}

// The share starts at 1 and 1. PrepareReviewOwners overwrites both numbers when it turns an owner
// entry into an address.
void InitAdresa(TVXDataObject* r) {
    r->SetByte("Forma VP", 1);
    r->SetByte("Vlastnictvi", 0);
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
    r->SetString("Stat", "ČR"_vx);
}

void InitKonstrukce(TVXDataObject* r) {
    // Item names are given here as cp1250 bytes. The literal is split after \xF8 because the next
    // letter, 'e', is a hexadecimal digit and would be read as part of the escape.
    r->SetDouble("Opot\xF8"
                 "eben\xED",
                 0.0);                       // Opotřebení
    r->SetDouble("Rozestav\xECnost", 100.0); // Rozestavěnost
    r->SetDouble("UP", 100.0);
    r->SetInt8("Image idx", -1);
    r->SetByte("Index", 0);
    r->SetByte("Podil100", 100);
}

// A parcel number keeps the starting values (empty texts) of its items.
void InitUnchanged(TVXDataObject*) {}

// Declared ahead because SharedClasses needs its address, while its body needs Classes(), which
// can be defined only after SharedClasses.
void InitProtokoly(TVXDataObject* r);

struct SharedClasses {
    // Their init operations set constant values only: records of them start as copies.
    SharedClasses() {
        // InitProtokoly must stay out of this list: it creates list elements for each record
        // instead of setting constants. An init operation listed here that began to read changing
        // data would have to be removed as well.
        for (auto* init : {&InitAdresa, &InitKonstrukce})
            VXDeclareConstantInit(init);
    }
    // The order matters for protokoly, whose rows refer to konstrukce: it is built after that
    // class and destroyed before it.
    TVXDataClass adresa{"DC_ADRESA", 0, AdresaRows(), 0, &InitAdresa};
    TVXDataClass konstrukce{"DC_COJ_KONSTRUKCE", 0, KonstrukceRows(), 0, &InitKonstrukce};
    TVXDataClass pc{"DC_PC", 0, PcRows(), 0, &InitUnchanged};
    TVXDataClass protokoly{"DC_PROTOKOLY_SUBITEM", 1, ProtokolyRows(&konstrukce), 0, &InitProtokoly};
    TVXDataClass stringList{"DC_STRING_LIST", 0, StringListRows()};
};

SharedClasses& Classes() {
    static SharedClasses classes;
    return classes;
}

// Gives each new record its own list of the 24 standard elements. Their other items, such as
// "Rozestavěnost" at 100, come from InitKonstrukce when the element is created.
void InitProtokoly(TVXDataObject* r) {
    r->SetDouble("Bourani dokonceno", 100.0);
    r->SetByte("Rozestav\xECnost typ", 0); // Rozestavěnost typ
    TVXList* list = r->GetList("Konstrukce");
    if (!list) return;
    uint8_t position = 0;
    // The null name ends the walk. The table holds hundredths of a percent, so the third entry,
    // with 2150, becomes element number 2 with a share of 21.5.
    for (const TConstructionElement* e = StandardConstructionElements(); e->name; ++e, ++position) {
        auto* element = new TVXDataClassObject(&Classes().konstrukce);
        element->SetString("N\xE1zev", TVXString(e->name)); // Název
        element->SetDouble("Pod\xEDl", e->share / 100.0);   // Podíl
        element->SetByte("Konstrukce", position);
        list->Insert(element);
    }
}

// Treating a null record as empty is what lets the formatters below skip their own null tests.
bool Empty(TVXDataObject* r, const char* item) {
    return !r || r->GetString(item).IsEmpty();
}

// Returns a copy, so callers can append to the text without changing the record.
TVXString Item(TVXDataObject* r, const char* item) {
    return r ? TVXString(r->GetString(item)) : TVXString();
}

// The house numbers behind the text, a blank first when a separator is due.
void AppendHouseNumbers(TVXString& text, bool separator, const TVXString& n1, const TVXString& n2) {
    // Leaving before the separator is written avoids a trailing blank when there is no number.
    // Behind "Dlouhá", the numbers "12" and "3" give "Dlouhá 12 / 3", and "3" alone gives "Dlouhá
    // 3".
    if (n1.IsEmpty() && n2.IsEmpty()) return;
    if (separator) text += ' ';
    if (!n1.IsEmpty() && !n2.IsEmpty()) {
        text += n1;
        text += " / ";
        text += n2;
    } else {
        text += n1.IsEmpty() ? n2 : n1;
    }
}

// ", P L" with the blank only between two texts that are not empty.
void AppendTail(TVXString& text, const TVXString& postalCode, const TVXString& place) {
    // The comma is written unconditionally, so callers first make sure that at least one of the
    // two texts is there.
    text += ", ";
    text += postalCode;
    if (!postalCode.IsEmpty() && !place.IsEmpty()) text += ' ';
    text += place;
}

} // namespace

void RegisterSharedRecordClasses() {
    Classes();
}

TVXDataClass* DC_ADRESA() {
    return &Classes().adresa;
}
TVXDataClass* DC_COJ_KONSTRUKCE() {
    return &Classes().konstrukce;
}
TVXDataClass* DC_PC() {
    return &Classes().pc;
}
TVXDataClass* DC_PROTOKOLY_SUBITEM() {
    return &Classes().protokoly;
}
TVXDataClass* DC_STRING_LIST() {
    return &Classes().stringList;
}

// Shares are in hundredths of a percent and add up to 10000, that is 100 %, with the last four
// entries at 0; a changed share needs a balancing change elsewhere. The position in the table is
// stored in each element as "Konstrukce", so reordering would give the numbers in existing records
// another meaning. The entry with a null name must stay last, as it ends the loops over the table.
const TConstructionElement* StandardConstructionElements() {
    static const TConstructionElement table[] = {
        {"Bourac\xED pr\xE1"
         "ce",
         200},                                     // Bourací práce
        {"Z\xE1klady", 650},                       // Základy
        {"Svisl\xE9 nosn\xE9 konstrukce", 2150},   // Svislé nosné konstrukce
        {"Vodorovn\xE9 nosn\xE9 konstrukce", 800}, // Vodorovné nosné konstrukce
        {"Schodi\x9At\xEC", 250},                  // Schodiště
        {"St\xF8"
         "e\x9An\xED konstrukce",
         550}, // Střešní konstrukce
        {"St\xF8"
         "e\x9An\xED krytina",
         300}, // Střešní krytina
        {"Kanalizace", 300},
        {"Rozvod vody", 300},
        {"Rozvod elektro", 450},
        {"Rozvod plynu", 100},
        {"\xDAst\xF8"
         "edn\xED topen\xED",
         500}, // Ústřední topení
        {"Okna", 600},
        {"Dve\xF8"
         "e a vrata",
         300},                                      // Dveře a vrata
        {"Vnit\xF8n\xED om\xEDtky a obklady", 850}, // Vnitřní omítky a obklady
        {"Dla\x9E"
         "by a podlahy",
         300}, // Dlažby a podlahy
        {"Vybaven\xED hygienick\xFD"
         "ch za\xF8\xEDzen\xED",
         400},                                                // Vybavení hygienických zařízení
        {"Vybaven\xED kuchyn\xED", 200},                      // Vybavení kuchyní
        {"Ostatn\xED vnit\xF8. vybav.", 500},                 // Ostatní vnitř. vybav.
        {"Venkovn\xED om\xEDtky a obklady", 300},             // Venkovní omítky a obklady
        {"Venkovn\xED p\xF8\xEDpojky", 0},                    // Venkovní přípojky
        {"Venkovn\xED \xFApravy", 0},                         // Venkovní úpravy
        {"Zpevn\xECn\xE1 p\xF8\xEDstupov\xE1 komunikace", 0}, // Zpevněná přístupová komunikace
        {"Ostatn\xED", 0},                                    // Ostatní
        {nullptr, 0},
    };
    return table;
}

// "11000" becomes "110 00". Only the length is checked, so a text already holding the blank has
// six characters and stays as it is.
void FormatPostalCode(AnsiString& text) {
    if (text.size() == 5) text.insert(3, 1, ' ');
}

// Works in place and keeps the length: "12/3-A" becomes "12_3_A".
void ReplaceSlashDash(TVXString& text) {
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (text[i] == '/' || text[i] == '-') text[i] = '_';
}

// The blank depends on what has been written so far, so a missing part leaves no double or leading
// blank. "Titul za" is not part of the result.
TVXString FormatPersonName(TVXDataObject* address) {
    TVXString text;
    for (const char* item : {"Titul pred", "Jmeno", "Prijmeni"}) {
        if (Empty(address, item)) continue;
        if (!text.IsEmpty()) text += ' ';
        text += address->GetString(item);
    }
    return text;
}

TVXString FormatAddresseeName(TVXDataObject* address) {
    TVXString text = Item(address, "Spolecnost");
    // Tests the same three items that FormatPersonName joins; an item added there has to be added
    // here, or the comma after the company would be missing.
    const bool person =
        !Empty(address, "Titul pred") || !Empty(address, "Jmeno") || !Empty(address, "Prijmeni");
    if (!text.IsEmpty() && person) text += ", ";
    text += FormatPersonName(address);
    return text;
}

// Without a street the town takes its place before the house number, as in "Lhota 12".
TVXString FormatStreetLine(TVXDataObject* address) {
    const TVXString street = Item(address, "Ulice");
    const TVXString town = Item(address, "Mesto");
    TVXString text = street.IsEmpty() ? town : street;
    AppendHouseNumbers(text, !text.IsEmpty(), Item(address, "CP"), Item(address, "CO"));
    return text;
}

TVXString FormatAddress(TVXDataObject* address) {
    TVXString text = FormatStreetLine(address);
    const TVXString postalCode = Item(address, "PSC");
    const TVXString town = Item(address, "Mesto");
    // With no street the town already stands in the street line, so the tail brings the postal
    // code alone: "Lhota 12, 123 45". With a street it brings both: "Dlouhá 5, 123 45 Lhota".
    if (Empty(address, "Ulice")) {
        if (!postalCode.IsEmpty()) AppendTail(text, postalCode, TVXString());
    } else if (!postalCode.IsEmpty() || !town.IsEmpty()) {
        AppendTail(text, postalCode, town);
    }
    return text;
}

TVXString FormatTownLine(TVXDataObject* address) {
    TVXString text = Item(address, "PSC");
    if (!text.IsEmpty()) text += ' ';
    text += Item(address, "Mesto");
    return text;
}

// Unlike FormatAddress, the second line names the town even when the first already does: "Lhota
// 12", then "123 45 Lhota". The line break is written only between two texts that are not empty.
TVXString FormatAddressBlock(TVXDataObject* address) {
    TVXString text = FormatStreetLine(address);
    const TVXString town = FormatTownLine(address);
    if (!text.IsEmpty() && !town.IsEmpty()) text += '\n';
    text += town;
    return text;
}

// Labels appear only with their values, so a record without a fax number gives "tel.: 1, e-mail:
// 2".
TVXString FormatContactLine(TVXDataObject* address) {
    static const struct {
        const char* item;
        const char* label;
    } parts[] = {{"Telefon", "tel.: "}, {"Fax", "fax: "}, {"Email", "e-mail: "}};
    TVXString text;
    for (const auto& p : parts) {
        if (Empty(address, p.item)) continue;
        if (!text.IsEmpty()) text += ", ";
        text += p.label;
        text += address->GetString(p.item);
    }
    return text;
}

// The counterpart of FormatAddress for loose texts. Without a street the part of the municipality
// leads, and the municipality itself is not written.
TVXString FormatAddressFromTexts(TVXString street, TVXString municipality, TVXString part, TVXString number1,
                                 TVXString number2, TVXString postalCode) {
    TVXString text = street.IsEmpty() ? part : street;
    AppendHouseNumbers(text, !text.IsEmpty(), number1, number2);
    if (street.IsEmpty()) {
        if (!postalCode.IsEmpty()) AppendTail(text, postalCode, TVXString());
        return text;
    }
    TVXString place = municipality;
    // A part named like its municipality is not repeated; otherwise the place reads "Lhota -
    // Horní".
    if (!part.IsEmpty() && part != municipality) {
        place += " - ";
        place += part;
    }
    if (!postalCode.IsEmpty() || !place.IsEmpty()) AppendTail(text, postalCode, place);
    return text;
}

// With split set, "PozDíl" is first taken apart into "Poz" and "Díl"; "PC" is then rebuilt in
// either case, so it follows changes to "Kmen" and "Poz" as well.
void UpdateParcelNumber(TVXDataObject* parcelNumber, bool split) {
    if (!parcelNumber) return;
    if (split) {
        const TVXString& whole = parcelNumber->GetString("PozD\xEDl"); // PozDíl
        TVXString poz, dil;
        bool afterDot = false;
        for (uint32_t i = 0; i < whole.Length(); ++i) {
            // The first dot switches from one text to the other and no dot is kept: "123.4" gives
            // "123" and "4", "12.3.4" gives "12" and "34".
            if (whole[i] == '.')
                afterDot = true;
            else
                (afterDot ? dil : poz) += whole[i];
        }
        parcelNumber->SetString("Poz", poz);
        parcelNumber->SetString("D\xEDl", dil); // Díl
    }
    TVXString pc = parcelNumber->GetString("Kmen");
    const TVXString& poz = parcelNumber->GetString("Poz");
    // The slash needs both sides: "45" and "123" give "45/123", and "123" alone stays "123". "Díl"
    // does not enter the result.
    if (!pc.IsEmpty() && !poz.IsEmpty()) pc += '/';
    pc += poz;
    parcelNumber->SetString("PC", pc);
}

// Counts up to the null text, then allocates one row more for the SEL_END row that closes the
// table. An empty list gives a table of that row alone, a null list gives null.
std::unique_ptr<SelItem[]> MakeSelectionItems(const TSelPair* pairs) {
    if (!pairs) return nullptr;
    size_t n = 0;
    while (pairs[n].text)
        ++n;
    auto table = std::make_unique<SelItem[]>(n + 1);
    for (size_t i = 0; i < n; ++i)
        table[i] = SelItem{pairs[i].code, pairs[i].text, nullptr, SEL_NO_IMAGE};
    table[n] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

// Each construction gets one bit of its own: 0 gives 1, 5 gives 32 and 18 gives 262144. Numbers
// outside 0 to 18 give -1, which also keeps the shift within range.
int32_t LookupConstructionCode(int32_t n) {
    return n >= 0 && n <= 18 ? int32_t(1) << n : -1;
}
