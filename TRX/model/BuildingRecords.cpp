/*
 * Defines the rows and starting values of the small records that building-like objects share, and
 * builds their classes in one function-local static. Classes() first registers the adjustment
 * records, because an extension nests a wear record from there, and then constructs the members in
 * declaration order. Row functions describe the fields, and the Init functions fill in a new
 * record by field name, so the names and types on both sides have to agree. Most row tables are
 * function-local statics meant to be filled once; the two additional-data classes use tables held
 * as members instead.
 */
#include "BuildingRecords.h"

#include "AdjustmentRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXString.h"

namespace {

DataItem* JednotkaRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Typ_vymery", dtByte)
        .Add("Typ_vymery_txt", dtString)
        .Add("Plocha", dtExpression)
        .Run(dtDouble, {"Koeficient", "Prepoctena_plocha"});
    return t.Rows();
}

DataItem* MultiItemRows() {
    static TVXRowTable t;
    t.Add("Name", dtString).Add("Cena", dtDouble).Add("Status", dtInt8).Add("Object", dtBasic);
    return t.Rows();
}

// The room class is passed in because DC_JEDNOTKA() would call Classes() again while its static is
// under construction, which is undefined behaviour. The member jednotka is declared before
// podlazi, so the address handed over belongs to a finished class.
DataItem* PodlaziRows(TVXDataClass* jednotka) {
    static TVXRowTable t;
    t.Add("Idx", dtByte)
        .Add("Nazev", dtString)
        .Add("Plocha", dtExpression)
        .Add("Vyska", dtDouble)
        .Add("Typ", dtByte)
        .Add("Soucin", dtDouble, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "Cena"})
        .Add("Pristavba", dtByte)
        .Add("Is first item", dtBool, DataItemSub(), 0)
        .Add("Pristavba str", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"PPlocha", "UPlocha"})
        .Add("Jednotky", dtList, jednotka);
    return t.Rows();
}

DataItem* OpRows() {
    static TVXRowTable t;
    t.Add("Idx", dtByte)
        .Add("Nazev", dtString)
        .Add("OP", dtExpression)
        .Run(dtByte, {"Typ", "Pristavba"})
        .Add("Is first item", dtBool, DataItemSub(), 0)
        .Run(dtString, {"Typ str", "Pristavba str"}, 0);
    return t.Rows();
}

DataItem* PlochaRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte).Add("Nazev", dtString).Add("Plocha", dtExpression);
    return t.Rows();
}

// Calling DC_OPOTREBENI_ANALYT() directly is possible here, unlike with a class of this file,
// because it belongs to another static that Classes() has completed beforehand.
DataItem* PristavbaRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString).Add("Popis", dtRichText).Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_ANALYT());
    return t.Rows();
}

// Fills the caller's table instead of a static one because two classes have this same layout. With
// a single static table the second call would add the 13 rows again, behind the first 13.
DataItem* AdditionalRows(TVXRowTable& t) {
    t.Add("Typ domku", dtString)
        .Add("SelTyp domku", dtByte)
        .Run(dtDouble, {"PP obytna", "PP nebytova"})
        .Add("Garaz", dtDword)
        .Run(dtWord, {"NP", "PP"})
        .Run(dtDouble, {"Zastavena plocha", "Prepoctena plocha", "Obestaveny prostor"})
        .Add("IsRozpocet", dtBool)
        .Add("Rozpocet", dtDouble)
        .Add("Zduvodneni", dtRichText);
    return t.Rows();
}

DataItem* VybaveniItemRows() {
    static TVXRowTable t;
    // The fourth argument is written out on every row of this table, although other tables often
    // leave it to its default, because the field description follows it and C++ arguments cannot
    // be skipped.
    t.Add("Konstrukce", dtByte, DataItemSub(), 1, "Identifikátor konstrukce")
        .Add("Název konstrukce", dtString, DataItemSub(), 1, "Název konstrukce")
        .Add("Cena konstrukce", dtDouble, DataItemSub(), 1, "Cena konstrukce pro konstrukce navíc")
        .Add("Přepočíst podíl", dtBool, DataItemSub(), 1, "Přepočítávat objemový podíl z ceny")
        .Add("Index", dtByte, DataItemSub(), 1, "Pořadové číslo části v případě dělených konstrukcí")
        .Add("Image idx", dtInt8, DataItemSub(), 0,
             "Index ikonky zobrazující způsob hodnocení konstr. u bytů")
        .Add("ZP", dtDouble, DataItemSub(), 1, "Základní objemový podíl")
        .Add("Popis", dtString, DataItemSub(), 1, "Popis provedení konstrukce")
        .Add("Select", dtWord, DataItemSub(), 1, "Identifikátor vybrané hodnoty z nabídky")
        .Add("Podil", dtByte, DataItemSub(), 1, "Procentuelní podíl části v případě dělené konstrukce")
        .Add("K4 norm", dtDouble, DataItemSub(), 1, "Objemový podíl konstrukce normovaný na 100%")
        .Add("K4", dtDouble, DataItemSub(), 1, "Upravený objemový podíl")
        .Add("S1", dtBool, DataItemSub(), 1, "Podstandard")
        .Add("S2", dtBool, DataItemSub(), 1, "Standard")
        .Add("S3", dtBool, DataItemSub(), 1, "Nadstandard")
        .Add("S4", dtBool, DataItemSub(), 1, "Chybějící konstrukce")
        .Add("S5", dtBool, DataItemSub(), 1, "Konstrukce přidané navíc")
        .Add("Rozestavenost", dtDouble, DataItemSub(), 1, "Hodnota rozestavěnosti konstrukce")
        .Add("Dokončenost", dtDouble, DataItemSub(), 1, "Hodnota dokončenosti konstrukce")
        .Add("D norm", dtDouble, DataItemSub(), 1, "Upr. obj. podíl konstrukce vč. rozest. norm. na 100%")
        .Add("Druh", dtString, DataItemSub(), 0, "Text druhu vybavení (standard, podstandard ..)")
        .Add("S", dtString, DataItemSub(), 0, "Zkratka druhu vybavení (PSNCAX)")
        .Add("K", dtDouble, DataItemSub(), 0, "Koeficient pro přepočet v tabulce podle druhu vybavení");
    return t.Rows();
}

// The type code and its text are stored side by side and have to match: a new room starts with
// code 0 and the text "byt". Its Koeficient is 1.0, the neutral factor.
void InitJednotka(TVXDataObject* r) {
    r->SetByte("Typ_vymery", 0);
    r->SetString("Typ_vymery_txt", "byt"_vx);
    r->SetDouble("Koeficient", 1.0);
}

// Serves both DC_PODLAZI and DC_OP, which each have the byte fields Typ and Pristavba; renaming
// either field in one table breaks this shared operation. Pristavba starts at 255, the highest
// byte value, so code reading a new row must not expect 0 there.
void InitFloorRow(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    r->SetByte("Pristavba", 255);
}

void InitPlocha(TVXDataObject* r) {
    r->SetByte("Typ", 0);
}

void InitPristavba(TVXDataObject* r) {
    r->CreateDataObject("Opotrebeni");
}

void InitAdditional(TVXDataObject* r) {
    r->SetByte("SelTyp domku", 0);
    r->SetWord("NP", 0);
    r->SetWord("PP", 0);
}

// A new element starts as a standard one (S2) that is not divided: part Index 0 with a Podil of
// 100 percent. Image idx is a signed dtInt8 because its starting value is -1, which a dtByte could
// not hold.
void InitVybaveniItem(TVXDataObject* r) {
    r->SetByte("Index", 0);
    r->SetInt8("Image idx", -1);
    r->SetByte("Podil", 100);
    r->SetBool("S2", true);
    r->SetDouble("Rozestavenost", 100.0);
    r->SetDouble("Dokončenost"_vx.c_str(), 100.0);
}

struct BuildingClasses {
    // Their init operations set constant values only: records of them start as copies.
    BuildingClasses() {
        // InitFloorRow appears once although two classes use it, since the declaration concerns
        // the function and not a class. An added Init function belongs here only if it gives the
        // same values on each run.
        for (auto* init :
             {&InitJednotka, &InitFloorRow, &InitPlocha, &InitPristavba, &InitAdditional, &InitVybaveniItem})
            VXDeclareConstantInit(init);
    }
    TVXDataClass jednotka{"DC_JEDNOTKA", 0, JednotkaRows(), 0, &InitJednotka};
    TVXDataClass multiItem{"DC_MULTI_ITEM", 0, MultiItemRows()};
    TVXDataClass podlazi{"DC_PODLAZI", 0, PodlaziRows(&jednotka), 0, &InitFloorRow};
    TVXDataClass op{"DC_OP", 0, OpRows(), 0, &InitFloorRow};
    TVXDataClass plocha{"DC_PLOCHA", 0, PlochaRows(), 0, &InitPlocha};
    TVXDataClass pristavba{"DC_PRISTAVBA", 0, PristavbaRows(), 0, &InitPristavba};
    // Each of the two classes gets its own table, declared above them: members are constructed in
    // declaration order and destroyed in reverse, so the tables exist before the classes take
    // their rows and outlast them.
    TVXRowTable additionalRows;
    TVXRowTable aditionalRows;
    TVXDataClass additional{"DC_ADDITIONAL", 0, AdditionalRows(additionalRows), 0, &InitAdditional};
    // Kept so that stored records naming it read; nothing creates one.
    TVXDataClass aditional{"DC_ADITIONAL", 0, AdditionalRows(aditionalRows)};
    TVXDataClass vybaveniItem{"DC_VYBAVENI_ITEM", 0, VybaveniItemRows(), 0, &InitVybaveniItem};
};

BuildingClasses& Classes() {
    // Must come before the static: it puts the wear classes ahead of these in the registration
    // order and makes them outlive the classes built here.
    RegisterAdjustmentRecordClasses();
    static BuildingClasses classes;
    return classes;
}

} // namespace

void RegisterBuildingRecordClasses() {
    Classes();
}

TVXDataClass* DC_JEDNOTKA() {
    return &Classes().jednotka;
}
TVXDataClass* DC_MULTI_ITEM() {
    return &Classes().multiItem;
}
TVXDataClass* DC_PODLAZI() {
    return &Classes().podlazi;
}
TVXDataClass* DC_OP() {
    return &Classes().op;
}
TVXDataClass* DC_PLOCHA() {
    return &Classes().plocha;
}
TVXDataClass* DC_PRISTAVBA() {
    return &Classes().pristavba;
}
TVXDataClass* DC_ADDITIONAL() {
    return &Classes().additional;
}
TVXDataClass* DC_VYBAVENI_ITEM() {
    return &Classes().vybaveniItem;
}
