/*
 * Builds the record classes of the units overview: single units, compared offers, unit types, the
 * overview that lists them, and coefficients. Each class joins a static row table with a function
 * that sets its starting values. The first call of an accessor or of the register function
 * constructs them all through Classes(), the listed classes before those that list them. No row
 * refers to a class of another file, so nothing has to be registered beforehand.
 */
#include "UnitsOverviewRecords.h"

#include "RecordTables.h"
#include "VXBasic.h"
#include "VXDataObject.h"

namespace {

// One table serves flats, non-residential units and garages alike, as PrehledRows uses this class
// for all three lists. It is static and appended to on each call, so it may be filled only once.
DataItem* ItemRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Objekt", "Cislo", "Kategorie"})
        .Add("Podlazi", dtInt8)
        .Run(dtDouble, {"Plocha", "Plocha sklep", "Plocha balkon", "Plocha zahrada", "Upravena plocha"})
        .Add("Typ prostoru", dtWord)
        .Run(dtDword, {"Idx garaz", "Ref garaz"})
        .Add("Orientace", dtWord)
        .Run(dtDouble, {"Koef typu", "Koef vybaveni", "Koef velikost", "Koef podlazi", "Koef orientace", "KC",
                        "JC", "UJC", "UC"})
        .Add("TxtOrientace", dtString)
        .Run(dtDouble, {"JRC", "RC", "Opotrebeni", "Rozestavenost", "VHS", "VHB"})
        .Add("Present", dtBool)
        .Run(dtDouble, {"JON", "KV", "MN", "ON", "Najem", "Naklady", "Zisk", "CV"})
        .Add("VZ", dtBool, DataItemSub(), 1, "Vhodná/nevhodná zástava")
        .Add("OCS", dtDouble, DataItemSub(), 1, "Obvyklá cena současná")
        .Add("OCB", dtDouble, DataItemSub(), 1, "Obvyklá cena budoucí")
        .Add("OCSDPH", dtDouble, DataItemSub(), 1, "Obvyklá cena současná bez DPH")
        .Add("OCBDPH", dtDouble, DataItemSub(), 1, "Obvyklá cena budoucí bez DPH")
        .Run(dtString, {"GObjekt", "GCislo"})
        .Add("GPodlazi", dtInt8)
        .Run(dtDouble, {"GOC", "COC", "COCDPH"});
    return t.Rows();
}

DataItem* SrovRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Lokalita", "Dispozice"})
        .Run(dtDouble, {"Plocha", "Cena", "JC", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "KC", "UJC"});
    return t.Rows();
}

// The flat and garage types and the non-residential types share their items.
DataItem* TypRows(TVXDataClass* srov, bool nonResidential) {
    // One table per kind, because each call appends its 11 items: with a single table the second
    // call would leave 22, every name twice, and both classes would share them.
    static TVXRowTable tables[2];
    TVXRowTable& t = tables[nonResidential ? 1 : 0];
    t.Add("Nazev", dtString)
        .Add("Id", dtWord)
        .Add("Jednotky", dtList, srov)
        .Run(dtDouble, {"UJC", "Procento pronajmuti", "Naklady P", "ON", "OC", "Urok", "Koeficient", "DPH"});
    return t.Rows();
}

// Garages share the type class of the flats; only the non-residential types have their own. The
// totals repeat one series with the prefixes B, N and G: 11 items for B and for N, but 7 for G,
// which has SGPlocha as its only area. The classes are parameters because Classes() is still being
// initialized and must not be entered again.
DataItem* PrehledRows(TVXDataClass* item, TVXDataClass* typ, TVXDataClass* typN) {
    static TVXRowTable t;
    t.Run(dtDouble, {"Koef byt", "Koef byt sklep", "Koef byt balkon", "Koef nebyt", "Koef nebyt sklep",
                     "Koef nebyt balkon", "Koef garaz"})
        .Add("Byty", dtList, item)
        .Add("Nebyty", dtList, item)
        .Add("Garaze", dtList, item)
        .Add("Typy bytu", dtList, typ)
        .Add("Typy garazi", dtList, typ)
        .Add("Typy nebytu", dtList, typN)
        .Run(dtDouble,
             {"BRC",     "BVHS",      "BVHB",     "BPC",     "BVC",       "BOC",      "SBPlocha", "SBBalkon",
              "SBSklep", "SBZahrada", "SBCelkem", "NRC",     "NVHS",      "NVHB",     "NPC",      "NVC",
              "NOC",     "SNPlocha",  "SNBalkon", "SNSklep", "SNZahrada", "SNCelkem", "GRC",      "GVHS",
              "GVHB",    "GPC",       "GVC",      "GOC",     "SGPlocha"})
        .Add("Base index", dtDword);
    return t.Rows();
}

DataItem* KoefRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString).Add("Hodnota", dtDouble).Run(dtInt32, {"Od", "Do"}).Add("Id", dtWord);
    return t.Rows();
}

void InitItem(TVXDataObject* r) {
    r->SetInt8("Podlazi", 1);
    r->SetWord("Orientace", 65534);
    r->SetDouble("Koef vybaveni", 1.0);
    r->SetBool("VZ", true);
    // These three start as NaN, which stays apart from a real zero. A sum that takes one in
    // becomes NaN, and NaN compares unequal even to itself, so test for it before using them.
    r->SetDouble("GOC", NaN_Double());
    r->SetDouble("COC", NaN_Double());
    r->SetDouble("COCDPH", NaN_Double());
}

// All seven coefficients and KC start at 1.0, the factor that leaves a price unchanged.
void InitSrov(TVXDataObject* r) {
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "KC"})
        r->SetDouble(k, 1.0);
    // An offer not priced yet does not count in its type's average.
    r->SetDouble("UJC", NaN_Double());
}

void InitTyp(TVXDataObject* r) {
    r->SetWord("Id", 0);
    r->SetDouble("Koeficient", 1.0);
    r->SetDouble("DPH", 10.0);
}

// Differs from InitTyp only in DPH, 20.0 instead of 10.0. The two type classes have equal rows, so
// this starting value is what sets them apart.
void InitTypN(TVXDataObject* r) {
    r->SetWord("Id", 0);
    r->SetDouble("Koeficient", 1.0);
    r->SetDouble("DPH", 20.0);
}

// Non-residential units start with the same three coefficients as flats (1.0, 0.7 and 0.3);
// garages have a single one, 0.7. The totals are not set here.
void InitPrehled(TVXDataObject* r) {
    r->SetDouble("Koef byt", 1.0);
    r->SetDouble("Koef byt sklep", 0.7);
    r->SetDouble("Koef byt balkon", 0.3);
    r->SetDouble("Koef nebyt", 1.0);
    r->SetDouble("Koef nebyt sklep", 0.7);
    r->SetDouble("Koef nebyt balkon", 0.3);
    r->SetDouble("Koef garaz", 0.7);
    r->SetDword("Base index", 0);
}

void InitKoef(TVXDataObject* r) {
    r->SetInt32("Od", 0);
    r->SetInt32("Do", 0);
    r->SetWord("Id", 0);
}

// The order matters: TypRows takes the address of srov, and PrehledRows those of item, typ and
// typN, so these are declared, and therefore constructed, first. Destruction runs in reverse, so a
// list's class outlives the class that lists it.
struct UnitsOverviewClasses {
    TVXDataClass item{"DC_PREHLED_JEDNOTEK_ITEM", 0, ItemRows(), 0, &InitItem};
    TVXDataClass srov{"DC_PORBUZ_SROV_ITEM", 0, SrovRows(), 0, &InitSrov};
    TVXDataClass typ{"DC_PREHLED_JEDNOTEK_TYP", 0, TypRows(&srov, false), 0, &InitTyp};
    TVXDataClass typN{"DC_PREHLED_JEDNOTEK_TYP_N", 0, TypRows(&srov, true), 0, &InitTypN};
    TVXDataClass prehled{"DC_PREHLED_JEDNOTEK", 0, PrehledRows(&item, &typ, &typN), 0, &InitPrehled};
    TVXDataClass koef{"DC_PORBUZ_KOEF_ITEM", 0, KoefRows(), 0, &InitKoef};
};

// Initialized once, on the first call, so each row table is filled once; the accessors below
// return pointers into this one object.
UnitsOverviewClasses& Classes() {
    static UnitsOverviewClasses classes;
    return classes;
}

} // namespace

void RegisterUnitsOverviewClasses() {
    Classes();
}

TVXDataClass* DC_PREHLED_JEDNOTEK_ITEM() {
    return &Classes().item;
}
TVXDataClass* DC_PORBUZ_SROV_ITEM() {
    return &Classes().srov;
}
TVXDataClass* DC_PREHLED_JEDNOTEK_TYP() {
    return &Classes().typ;
}
TVXDataClass* DC_PREHLED_JEDNOTEK_TYP_N() {
    return &Classes().typN;
}
TVXDataClass* DC_PREHLED_JEDNOTEK() {
    return &Classes().prehled;
}
TVXDataClass* DC_PORBUZ_KOEF_ITEM() {
    return &Classes().koef;
}
