/*
 * Builds the five record classes of the income valuation together, on the first call of any
 * accessor or of the register function. Each function ending in Rows fills a static row table, and
 * IncomeClasses passes those rows to a TVXDataClass, for three of the classes along with an Init
 * function that sets start values. All accessors go through Classes(), which registers the
 * units-overview classes first because the market income input lists and refers to them. Rows and
 * Init functions are tied together by item names alone, so a row has to be renamed in both.
 */
#include "IncomeRecords.h"

#include "RecordTables.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <string>

namespace {

// Runs once, from the initialiser of vynosItem: the table is static, so a second call would add
// the same rows again. It is constructed before the IncomeClasses object is complete, hence
// destroyed after it, and the rows last as long as the classes do.
DataItem* VynosItemRows() {
    static TVXRowTable t;
    t.Add("Typ", dtDword)
        .Add("Typ str", dtString, DataItemSub(), 0)
        .Add("Nazev", dtString)
        .Run(dtDouble, {"Vymera", "JCena", "Hodnota", "Najem"})
        .Run(dtExpression, {"Vynosy", "Naklady", "Zisk"})
        .Run(dtDouble, {"DZisk", "JPC", "PC", "Urok"})
        .Add("Take", dtBool);
    return t.Rows();
}

// The rent row class comes in as a parameter because DC_VYNOS_ITEM() would enter Classes() again
// while its static object is still being built, which the language does not allow.
DataItem* AnalyzaRows(TVXDataClass* vynosItem) {
    static TVXRowTable t;
    for (const char* name : {"Vynosy obytne", "Vynosy kancelar", "Vynosy sklady", "Vynosy provoz",
                             "Vynosy vyroba", "Vynosy ostatni"})
        t.Add(name, dtList, vynosItem);
    // One rent for each list above, paired by the end of the name, as Vynosy sklady with Obvykle
    // najemne sklady. InitAnalyza repeats these six names.
    t.Run(dtDouble, {"Obvykle najemne obytne", "Obvykle najemne kancelar", "Obvykle najemne sklady",
                     "Obvykle najemne provoz", "Obvykle najemne vyroba", "Obvykle najemne ostatni"})
        .Add("Komentar analyza", dtRichText);
    return t.Rows();
}

// The five premiums of the capitalisation rate, each with its text and chosen level.
void AddPremium(TVXRowTable& t, const char* name) {
    // Tržní rizika gives three rows: Tržní rizika (double), Tržní rizika txt (string) and Tržní
    // rizika KR (byte). InitVynosovaTrh forms the KR name in the same way and walks the same five
    // premiums, so a change of ending or a new premium is needed there too.
    const std::string base(name);
    t.Add(name, dtDouble);
    t.Add((base + " txt").c_str(), dtString);
    t.Add((base + " KR").c_str(), dtByte);
}

DataItem* VynosovaTrhRows(TVXDataClass* vynosItem, TVXDataClass* koefItem) {
    static TVXRowTable t;
    t.Add("Druh", dtByte)
        .Add("Popis", dtRichText)
        .Add("Vynosy", dtList, vynosItem)
        .Add("Zisky", dtList, vynosItem)
        .Add("Konst zisk", dtExpression)
        .Run(dtDouble, {"Zbytek", "Vynos navic", "Prijmy celkem", "Procento pronajmuti", "Uvedeni do stavu H",
                        "Hruby vynos", "Vynosy celkem", "Zisk pozemek", "Zisk stavba", "Zisk"})
        .Run(dtWord, {"Doba uroceni", "Druh kap"})
        .Run(dtDouble, {"Urok am", "Urok", "Urok pozemek", "Progres", "Inflace", "Faktor R1", "Faktor R2",
                        "Faktor R3", "Faktor R4", "Reprodukci cena"})
        .Add("Popis nakladu", dtRichText)
        .Run(dtExpression, {"Provoz", "Udrzba", "Pojisteni"})
        .Run(dtDouble, {"Provoz P", "Udrzba P"})
        .Add("Udrzba D", dtByte)
        .Add("Pojisteni P", dtDouble)
        .Run(dtByte, {"Pojisteni D", "Provoz D"})
        .Run(dtBool, {"Is provoz P", "Is udrzba P", "Is pojisteni P", "Is udrzba manual"})
        .Run(dtDouble,
             {"Provoz H", "Udrzba H", "Pojisteni H", "Ostatni H", "Dan H", "Dan pozemek H", "Amortizace"})
        .Add("Amortizace E", dtExpression)
        .Add("Amortizace P", dtDouble)
        .Add("Is amortizace P", dtBool)
        .Add("Amortizace let", dtWord)
        .Run(dtExpression, {"Dan", "Ostatni naklady", "Uvedeni do stavu"})
        .Run(dtDouble, {"Naklady stavba", "Naklady pozemek", "Naklady celkem", "Cena pozemku",
                        "Podil pozemku", "Podil stavby"})
        .Add("Doba pronajmuti", dtWord)
        .Run(dtDouble, {"Proc pronajmuti", "Proc vynos"})
        .Add("Stanovit míru", dtBool)
        .Add("Bezriziková výnos míra", dtDouble);
    for (const char* premium :
         {"Tržní rizika", "Lokální tržní", "Specifická rizika", "Tech charakteristika", "Zvláštní přirážka"})
        AddPremium(t, premium);
    // Přehled jednotek is a reference to a DC_PREHLED_JEDNOTEK record, not a nested one, while the
    // two Koef lists hold rows of the units-overview class passed in as koefItem.
    t.Run(dtDouble, {"Celková přirážka", "Obvykle najemne", "ZCena", "Cena"})
        .Add("IsFuture", dtBool, DataItemSub(), 0)
        .Add("Přehled jednotek", dtDataObjectRef, DC_PREHLED_JEDNOTEK(), 0)
        .Add("Koef byty velikost", dtList, koefItem)
        .Add("Koef nebyty velikost", dtList, koefItem)
        .Run(dtDouble, {"CVB", "CVN", "CVG"})
        .Run(dtString, {"Provoz source", "Udrzba source", "Pojisteni source"}, 0)
        .Run(dtBool, {"IsProgres", "IsInflace"}, 0);
    return t.Rows();
}

DataItem* VynosovaTrhVRows() {
    static TVXRowTable t;
    // Each row of the two result classes passes a closing 0 in place of the default, so a new row
    // needs it too; DataItemSub() is there just to reach that argument.
    t.Run(dtBool,
          {"Is BUZ1", "Is BUZ2", "Is BUZ3", "Is BUZ4", "Is BUZ5", "Is BUZ6", "Is GYT", "Is GYT1", "Is GYT2",
           "Is DVAN", "Is MYL03", "Is konst zisk", "Is proc vynos"},
          0)
        .Run(dtDouble,
             {"Plocha B", "Plocha K", "Plocha S",   "Plocha P",   "Plocha V",  "Plocha J", "Plocha N",
              "Plocha C", "Vynosy B", "Vynosy K",   "Vynosy S",   "Vynosy P",  "Vynosy V", "Vynosy J",
              "Vynosy N", "Vynosy C", "Ousn",       "Pojistenir", "Naklady C", "Zisk",     "UM set",
              "Urocitel", "UM set A", "Urocitel A", "Repr cena",  "Vecna cena"},
             0)
        .Add("A let", dtWord, DataItemSub(), 0)
        .Add("A let o", dtBool, DataItemSub(), 0);
    return t.Rows();
}

DataItem* VynosovaTrhBuzVRows() {
    static TVXRowTable t;
    t.Run(dtBool, {"IsUDS", "IsDobaPronajmuti"}, 0)
        .Run(dtDouble, {"Urocitel", "Hruba VH", "PP", "RC", "CC", "Prumer JC"}, 0);
    return t.Rows();
}

void InitVynosItem(TVXDataObject* r) {
    // All 32 bits set is the largest dword, so an untouched Typ cannot be taken for type 0.
    r->SetDword("Typ", 0xFFFFFFFF);
    for (const char* item : {"Vymera", "JCena", "Najem", "Hodnota", "Urok"})
        r->SetDouble(item, NaN_Double());
    r->SetBool("Take", true);
}

// A kind the valuer has not analysed has no usual rent: not given, so the income frames leave its rows
// unpriced (and show no unit rent) instead of pricing them at 0.
void InitAnalyza(TVXDataObject* r) {
    for (const char* item : {"Obvykle najemne obytne", "Obvykle najemne kancelar", "Obvykle najemne sklady",
                             "Obvykle najemne provoz", "Obvykle najemne vyroba", "Obvykle najemne ostatni"})
        r->SetDouble(item, NaN_Double());
}

void InitVynosovaTrh(TVXDataObject* r) {
    r->SetByte("Druh", 0);
    // Not the same item as Proc pronajmuti below, which starts at 100: the names differ only in
    // their first word.
    r->SetDouble("Procento pronajmuti", 30.0);
    r->SetWord("Doba uroceni", 20);
    r->SetWord("Druh kap", 3);
    r->SetDouble("Urok am", 3.0);
    r->SetDouble("Urok", 8.0);
    r->SetDouble("Urok pozemek", 5.0);
    r->SetDouble("Progres", 0.0);
    r->SetDouble("Inflace", 0.0);
    r->SetByte("Udrzba D", 1);
    r->SetByte("Pojisteni D", 1);
    r->SetByte("Provoz D", 1);
    r->SetWord("Amortizace let", 45);
    r->SetDouble("Proc pronajmuti", 100.0);
    r->SetDouble("Proc vynos", 100.0);
    r->SetBool("Stanovit míru"_vx.c_str(), false);
    r->SetDouble("Bezriziková výnos míra"_vx.c_str(), 0.0);
    // These names hold letters outside ASCII, so they are converted from UTF-8 before the setters
    // get them, as the _vx literals are; the plain ASCII names go in as they stand. The txt item
    // of a premium gets no start value here.
    for (const char* premium : {"Tržní rizika", "Lokální tržní", "Specifická rizika", "Tech charakteristika",
                                "Zvláštní přirážka"}) {
        const TVXString base = Utf8ToVX(premium);
        r->SetDouble(base.c_str(), 0.0);
        r->SetByte((base + " KR").c_str(), 0);
    }
    r->SetDouble("Celková přirážka"_vx.c_str(), 0.0);
}

// Members are built in the order written and destroyed in reverse. vynosItem must stay ahead of
// analyza and vynosovaTrh, which take its address for their list rows.
struct IncomeClasses {
    TVXDataClass vynosItem{"DC_VYNOS_ITEM", 0, VynosItemRows(), 0, &InitVynosItem};
    TVXDataClass analyza{"DC_ANALYZA", 0, AnalyzaRows(&vynosItem), 0, &InitAnalyza};
    TVXDataClass vynosovaTrh{"DC_VYNOSOVA_TRH", 0, VynosovaTrhRows(&vynosItem, DC_PORBUZ_KOEF_ITEM()), 0,
                             &InitVynosovaTrh};
    TVXDataClass vynosovaTrhV{"DC_VYNOSOVA_TRH_V", 0, VynosovaTrhVRows()};
    TVXDataClass vynosovaTrhBuzV{"DC_VYNOSOVA_TRH_BUZ_V", 0, VynosovaTrhBuzVRows()};
};

IncomeClasses& Classes() {
    // The units-overview classes come first, so that they outlive these.
    RegisterUnitsOverviewClasses();
    static IncomeClasses classes;
    return classes;
}

} // namespace

void RegisterIncomeRecordClasses() {
    Classes();
}

TVXDataClass* DC_VYNOS_ITEM() {
    return &Classes().vynosItem;
}
TVXDataClass* DC_ANALYZA() {
    return &Classes().analyza;
}
TVXDataClass* DC_VYNOSOVA_TRH() {
    return &Classes().vynosovaTrh;
}
TVXDataClass* DC_VYNOSOVA_TRH_V() {
    return &Classes().vynosovaTrhV;
}
TVXDataClass* DC_VYNOSOVA_TRH_BUZ_V() {
    return &Classes().vynosovaTrhBuzV;
}
