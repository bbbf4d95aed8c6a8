/*
 * Defines the record classes of comparable properties, in a full, a short and a key form, and
 * those of the comparison valuation: its input, the compared items, their coefficients and the
 * result. Classes() builds all ten on first use, after the units-overview classes whose rows the
 * input lists. Each Rows function supplies the items of one class, and the Init functions then
 * address those items by name, so a name or type changed in one has to be changed in the other.
 */
#include "MarketComparisonRecords.h"

#include "RecordTables.h"
#include "UnitsOverviewRecords.h"
#include "VXDataObject.h"

#include <initializer_list>
#include <string>

namespace {

// Nested under LexData by the full, the key and the short form alike, so a change here reaches all
// three.
DataItem* LexikonDataRows() {
    static TVXRowTable t;
    t.Run(dtByte, {"Kraj", "Okres"}).Run(dtDword, {"Obec", "KU"});
    return t.Rows();
}

DataItem* PlochaItemRows() {
    static TVXRowTable t;
    t.Add("Typ", dtWord).Add("Vymera", dtDouble);
    return t.Rows();
}

// A Word with its note, for each of the names.
void AddWithNotes(TVXRowTable& t, std::initializer_list<const char*> names) {
    // Vytah gives the rows Vytah (word) and VytahPoznamka (string), joined without a space, unlike
    // the premium names of the income records.
    for (const char* name : names) {
        t.Add(name, dtWord);
        t.Add((std::string(name) + "Poznamka").c_str(), dtString);
    }
}

// Runs once, while the member full is being built: the table is static, and a second run would
// append all rows again. The table is complete before the classes object is, so it is destroyed
// later and its rows outlast the classes.
DataItem* NemFullRows(TVXDataClass* lexikon, TVXDataClass* plocha) {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Popis", dtRichText)
        .Run(dtWord, {"TypZakazky", "TypNemovitosti", "PodtypNemovitosti", "Dispozice"})
        .Add("DispoziceJina", dtString)
        .Run(dtString, {"DatumZadani", "DatumZmeny"}, 0)
        .Add("DatumRealizace", dtString)
        .Add("StavZakazky", dtWord)
        .Add("CenaVcetneProvize", dtBool)
        .Add("FormaVlastnictvi", dtWord)
        .Add("Cena", dtDouble)
        .Run(dtWord, {"CenaJednotka", "CenaMena"})
        .Add("CenaKJednani", dtBool)
        .Add("CenaPoznamka", dtString)
        .Add("CenaVcetnePoplatku", dtBool)
        .Add("Poplatky", dtString)
        .Add("PoplatkyMena", dtWord)
        .Add("CenaVcetneSluzeb", dtBool)
        .Add("Sluzby", dtString)
        .Add("LexData", dtDataObject, lexikon)
        .Run(dtString, {"Mesto", "Ulice", "PSC", "CP", "CO", "PC"})
        .Run(dtDouble, {"OP", "ZP", "PPVP", "ZPVP", "HUP", "CUP", "PlochaPozemku"})
        .Add("Plochy", dtList, plocha)
        .Run(dtWord, {"Stav", "Zarizeni", "TypDomu", "Patro", "PocetNP", "PocetPP", "Podkrovi"})
        .Add("Anuita", dtDouble)
        .Add("Kategorie", dtWord)
        .Run(dtString, {"RokVystavby", "RokRekonstrukce"});
    AddWithNotes(t, {"Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz"});
    t.Run(dtWord, {"Vyuziti", "Spojeni"})
        .Run(dtString, {"VybaveniBytu", "Spotrebice"})
        .Add("PocitacovaSit", dtWord)
        .Run(dtString, {"ParkovaciMista", "DostupnostPozemku", "TerenPozemku"})
        .Add("VelikostNebytProstor", dtDouble)
        .Add("UmisteniVObci", dtString)
        .Run(dtWord, {"PocetBytu", "PocetVolnychBytu", "PocetNebytu", "PocetMistnosti"});
    AddWithNotes(t, {"Voda", "Elektrina", "Kanalizace", "Plyn", "Komunikace", "Telefon"});
    t.Add("TeplaVoda", dtWord)
        .Add("JsouFotky", dtBool)
        .Add("Vytapeni", dtWord)
        .Run(dtString, {"Poznamka", "PrislusenstviStavby", "Porosty", "Poloha"})
        .Run(dtBool, {"Jadro", "PosledniPatro", "Lodzie"})
        .Run(dtWord, {"Orientace", "BPramen"})
        .Run(dtDouble, {"BKoeficient", "BUpravenaCena"})
        .Array("BKoeficienty", dtDouble, 31)
        .Run(dtFile, {"MainFoto", "Foto1", "Foto2", "Foto3", "Foto4", "Foto5", "Foto6"})
        .Add("TimeStampId", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

// Names and types are those of NemFullRows, but for three items of the key's own: DatumOd, DatumDo
// and PozadovatFotky. Telefon is in the full and the short form but not here.
DataItem* NemKeyRows(TVXDataClass* lexikon) {
    static TVXRowTable t;
    t.Run(dtWord, {"TypZakazky", "TypNemovitosti", "Dispozice"})
        .Run(dtString, {"DatumOd", "DatumDo"})
        .Add("FormaVlastnictvi", dtWord)
        .Add("LexData", dtDataObject, lexikon)
        .Run(dtDouble, {"OP", "CUP"})
        .Run(dtWord, {"Stav", "Patro", "Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz",
                      "Voda", "Elektrina", "Kanalizace", "Plyn", "Komunikace"})
        .Add("PozadovatFotky", dtBool);
    return t.Rows();
}

// Items ending in Str stand beside coded ones, as StavStr beside Stav, and carry a closing 0, as
// do JsouFotkyWord and OffsetInFullDB, which the full form does not have. The forms also differ in
// their areas: PPVP and ZPVP are in the full form only, PP in this one only.
DataItem* NemSmallRows(TVXDataClass* lexikon) {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Popis", dtRichText)
        .Run(dtWord, {"TypZakazky", "TypNemovitosti", "PodtypNemovitosti"})
        .Add("TypNemovitostiStr", dtString, DataItemSub(), 0)
        .Add("Dispozice", dtWord)
        .Add("DispoziceJina", dtString)
        .Run(dtString, {"DispoziceStr", "DatumZadani", "DatumZmeny"}, 0)
        .Add("DatumRealizace", dtString)
        .Add("Cena", dtDouble)
        .Add("CenaVcetneProvize", dtBool)
        .Run(dtWord, {"CenaJednotka", "CenaMena"})
        .Add("CenaKJednani", dtBool)
        .Add("CenaPoznamka", dtString)
        .Add("CenaStr", dtString, DataItemSub(), 0)
        .Run(dtString, {"Mesto", "Ulice", "PSC", "CP", "CO", "PC"})
        .Add("AdresaStr", dtString, DataItemSub(), 0)
        .Add("FormaVlastnictvi", dtWord)
        .Add("FormaVlastnictviStr", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"OP", "ZP", "PP", "HUP", "CUP", "PlochaPozemku"})
        .Add("Stav", dtWord)
        .Add("StavStr", dtString, DataItemSub(), 0)
        .Add("Patro", dtWord)
        .Add("PatroStr", dtString, DataItemSub(), 0)
        .Run(dtWord, {"PocetNP", "PocetPP", "Kategorie"})
        .Add("KategorieStr", dtString, DataItemSub(), 0)
        .Run(dtString, {"RokVystavby", "RokRekonstrukce"})
        .Run(dtWord, {"Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz", "Voda",
                      "Elektrina", "Kanalizace", "Plyn", "Komunikace", "Telefon"})
        .Add("VybaveniStr", dtString, DataItemSub(), 0)
        .Add("Vyuziti", dtWord)
        .Run(dtString, {"VyuzitiStr", "SpojeniStr"}, 0)
        .Run(dtString, {"DostupnostPozemku", "TerenPozemku", "UmisteniVObci", "Poznamka",
                        "PrislusenstviStavby", "Poloha"})
        .Add("MainFoto", dtFile)
        .Add("JsouFotky", dtBool)
        .Add("JsouFotkyWord", dtWord, DataItemSub(), 0)
        .Add("OffsetInFullDB", dtDword, DataItemSub(), 0)
        .Add("LexData", dtDataObject, lexikon)
        .Add("TimeStampId", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* ResultListRows(TVXDataClass* small) {
    static TVXRowTable t;
    t.Add("Seznam", dtList, small);
    return t.Rows();
}

DataItem* KoeficientItemRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Id", "Nazev", "Popis"}).Add("Hodnota", dtDouble);
    return t.Rows();
}

DataItem* PorovTrhItemRows(TVXDataClass* koeficient) {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Main foto", dtFile)
        .Run(dtString, {"Lokalita", "Podlazi", "Typ stavby", "Dispozice"})
        .Run(dtRichText, {"Popis", "Zduvodneni KC"})
        .Run(dtDouble, {"Plocha", "Zastavena plocha", "Vymera", "OP", "Cena", "JCena", "JCenaPoz", "UCena"})
        .Add("Koeficienty", dtList, koeficient)
        .Add("KC", dtDouble);
    return t.Rows();
}

// koeficient and item come as parameters because the object that holds them is still being built.
// The units-overview accessors can be called directly, since Classes() registers those classes
// beforehand.
DataItem* PorovnavaciTrhRows(TVXDataClass* koeficient, TVXDataClass* item) {
    static TVXRowTable t;
    t.Run(dtString, {"Lokalita", "Popis", "Dispozice", "Podlazi", "Typ stavby"})
        .Run(dtBool, {"Is indexova metoda", "Plochy automaticky"})
        .Add("Typ srovnani", dtByte)
        .Run(dtDouble, {"Plocha", "Zastavena plocha", "Vymera", "OP"})
        .Add("Koeficienty", dtList, koeficient)
        .Add("Seznam", dtList, item)
        .Add("Zduvodneni", dtRichText)
        .Run(dtDouble, {"Porovnavaci hodnota", "Porovnavaci hodnota pozemku", "Porovnavaci hodnota stavby"})
        .Add("Srovnavaci byty", dtList, DC_PORBUZ_SROV_ITEM())
        .Add("Srovnavaci garaze", dtList, DC_PORBUZ_SROV_ITEM())
        .Run(dtDouble, {"JCP", "SJC byty", "SJC garaze"})
        .Add("IsFuture", dtBool, DataItemSub(), 0)
        .Add("Přehled jednotek", dtDataObjectRef, DC_PREHLED_JEDNOTEK(), 0);
    // Byty and nebyty each get the same three lists, velikost, podlazi and orientace, all of one
    // row class. The market income input has only the two velikost lists.
    for (const char* name : {"Koef byty velikost", "Koef byty podlazi", "Koef byty orientace",
                             "Koef nebyty velikost", "Koef nebyty podlazi", "Koef nebyty orientace"})
        t.Add(name, dtList, DC_PORBUZ_KOEF_ITEM());
    t.Add("IsJCenaManual", dtBool).Run(dtDouble, {"JCena", "Cena"});
    return t.Rows();
}

DataItem* PorovnavaciTrhVRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Vymera", "Prum_jedn_cena", "Cena"}, 0);
    return t.Rows();
}

void InitPorovDbFull(TVXDataObject* r) {
    r->CreateDataObject("LexData");
    // The codes in this list start at 1, those in the next at 3. Word items in neither list, such
    // as PocetNP and PocetBytu, get no start value here. A code added to NemFullRows needs a place
    // in one of the lists if it is to start with a value.
    for (const char* item :
         {"TypZakazky", "TypNemovitosti", "PodtypNemovitosti", "Dispozice", "StavZakazky", "FormaVlastnictvi",
          "CenaJednotka", "CenaMena", "PoplatkyMena", "Stav", "Zarizeni", "TypDomu", "Patro", "Kategorie",
          "Vyuziti", "Spojeni", "Orientace", "BPramen"})
        r->SetWord(item, 1);
    for (const char* item :
         {"Podkrovi", "Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz", "PocitacovaSit",
          "Voda", "Elektrina", "Kanalizace", "Plyn", "Komunikace", "Telefon", "TeplaVoda", "Vytapeni"})
        r->SetWord(item, 3);
}

void InitPorovDbKey(TVXDataObject* r) {
    // These start at 0, where InitPorovDbFull gives the same items 1, so a fresh key and a fresh
    // full record differ in all six. The items of the next list start at 3 in both. Together the
    // two lists cover every word item of NemKeyRows, so a new one belongs in one of them.
    for (const char* item :
         {"TypZakazky", "TypNemovitosti", "Dispozice", "FormaVlastnictvi", "Stav", "Patro"})
        r->SetWord(item, 0);
    for (const char* item : {"Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz", "Voda",
                             "Elektrina", "Kanalizace", "Plyn", "Komunikace"})
        r->SetWord(item, 3);
    // Region and district start at 255, municipality and cadastral area not given: the new record's own.
    r->CreateDataObject("LexData");
}

void InitPorovDbSmall(TVXDataObject* r) {
    // Only the nested record is made: unlike in the full form, the codes get no start values here.
    r->CreateDataObject("LexData");
}

void InitKoeficientItem(TVXDataObject* r) {
    // A fresh coefficient row starts at 1.0, as does KC of a fresh compared item, so neither reads
    // as 0 before it is filled in.
    r->SetDouble("Hodnota", 1.0);
}

void InitPorovTrhItem(TVXDataObject* r) {
    r->SetDouble("KC", 1.0);
}

void InitPorovnavaciTrh(TVXDataObject* r) {
    // "Přehled jednotek" starts referring to nothing; the frame links it.
    r->SetBool("Plochy automaticky", true);
    r->SetByte("Typ srovnani", 0);
}

// The written order is the build order: lexikon and plocha before full, small before resultList,
// koeficient and item before input, because the later class takes the address of the earlier one.
// A member moved above one it uses would hand on a class not yet constructed. Destruction runs in
// reverse, so users go before what they use.
struct MarketComparisonClasses {
    TVXDataClass lexikon{"DC_LEXIKON_DATA", 0, LexikonDataRows()};
    TVXDataClass plocha{"DC_PLOCHA_ITEM", 0, PlochaItemRows()};
    TVXDataClass full{"DC_POROV_NEM_FULL", 0, NemFullRows(&lexikon, &plocha), 0, &InitPorovDbFull};
    TVXDataClass key{"DC_POROV_NEM_KEY", 0, NemKeyRows(&lexikon), 0, &InitPorovDbKey};
    TVXDataClass small{"DC_POROV_NEM_SMALL", 0, NemSmallRows(&lexikon), 0, &InitPorovDbSmall};
    TVXDataClass resultList{"DC_POROV_NEM_RESULT_LIST", 0, ResultListRows(&small)};
    TVXDataClass koeficient{"DC_KOEFICIENT_ITEM", 0, KoeficientItemRows(), 0, &InitKoeficientItem};
    TVXDataClass item{"DC_POROV_TRH_ITEM", 0, PorovTrhItemRows(&koeficient), 0, &InitPorovTrhItem};
    TVXDataClass input{"DC_POROVNAVACI_TRH", 0, PorovnavaciTrhRows(&koeficient, &item), 0,
                       &InitPorovnavaciTrh};
    TVXDataClass result{"DC_POROVNAVACI_TRH_V", 0, PorovnavaciTrhVRows()};
};

MarketComparisonClasses& Classes() {
    // Has to come before the static object: what is built first is destroyed last, so the
    // units-overview classes outlive the input class whose rows refer to them.
    RegisterUnitsOverviewClasses();
    static MarketComparisonClasses classes;
    return classes;
}

} // namespace

// Building the static object is the whole registration, so calling an accessor first has the same
// effect.
void RegisterMarketComparisonRecordClasses() {
    Classes();
}

// The classes of the compared items and coefficients have no accessor of their own; their records
// sit in the Seznam and Koeficienty lists of this input.
TVXDataClass* DC_POROVNAVACI_TRH() {
    return &Classes().input;
}
TVXDataClass* DC_POROVNAVACI_TRH_V() {
    return &Classes().result;
}
