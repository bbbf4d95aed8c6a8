/*
 * Describes the plots, the land input and the priced result as seven record classes, built
 * together on first use. The plot classes come before the input that lists them, and the deduction
 * and price lines before the result that lists those. New DC_ST and DC_ZEM records take their unit
 * price from the active review and so depend on program state, while a new DC_POZEMKY record gets
 * constants and two empty nested records. The Rows functions add to static tables and therefore
 * run just once, from the member initialisers of LandClasses.
 */
#include "LandRecords.h"

#include "AdjustmentRecords.h"
#include "MethodologyCallbacks.h"
#include "RecordTables.h"
#include "Review.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXStartImage.h"

namespace {

// Five lists of the input share this row class: Stav1, Stav2, Stav3, Jine and Vodni. A row added
// here appears in each of them.
DataItem* StRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Typ str", dtString, DataItemSub(), 0)
        .Run(dtString, {"Jmeno", "Parcela"})
        .Run(dtDouble, {"Rozloha", "Jedn cena", "Jcena", "Item cena"})
        .Add("Min", dtBool)
        .Add("Zastavenost", dtDouble)
        .Add("Srazka", dtByte)
        .Run(dtDouble, {"Zbytek", "Jcena2", "Item cena1", "Item cena2"}, 0)
        .Run(dtBool, {"Is mincena", "Is double line"}, 0)
        .Add("Mcena", dtDouble, DataItemSub(), 0)
        .Add("Text min cena", dtString, DataItemSub(), 0);
    return t.Rows();
}

DataItem* LesRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Jmeno", "Parcela"})
        .Run(dtDouble, {"Rozloha", "Jedn cena", "Item cena"})
        .Add("Kod SLT", dtString)
        .Add("Is SLT", dtBool)
        .Add("UC", dtDouble, DataItemSub(), 0)
        .Add("M", dtBool, DataItemSub(), 0);
    return t.Rows();
}

// Not a mere copy of LesRows: the code is a dword here and a string there, and Is BPEJ and Item
// cena carry a closing 0 that Is SLT and Item cena do not have in LesRows.
DataItem* ZemRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Jmeno", "Parcela"})
        .Run(dtDouble, {"Rozloha", "Jedn cena"})
        .Add("Kod BPEJ", dtDword)
        .Add("Is BPEJ", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"UC", "Item cena"}, 0)
        .Add("M", dtBool, DataItemSub(), 0);
    return t.Rows();
}

// The plot classes come as parameters, not through DC_ST() and its like: those call Classes(),
// whose static object is still being built when this runs.
DataItem* PozemkyRows(TVXDataClass* st, TVXDataClass* les, TVXDataClass* zem, TVXDataClass* podil,
                      TVXDataClass* kp) {
    static TVXRowTable t;
    // InitPozemky clears four of these arrays by index, so the sizes 45, 15, 6 and 16 stand in
    // both places and must change together. The 12 flags of Stav3 srazky are not set there.
    t.Add("Stav1", dtList, st)
        .Add("Stav2", dtList, st)
        .Add("Stav3", dtList, st)
        .Add("Les", dtList, les)
        .Add("Zem", dtList, zem)
        .Add("Jine", dtList, st)
        .Add("Vodni", dtList, st)
        .Add("Stav1 srazky B", dtWord)
        .Array("Stav1 srazky", dtWord, 45)
        .Array("Stav2 srazky", dtWord, 15)
        .Run(dtWord, {"Stav3 srazka 1", "Stav3 srazka 2"})
        .Add("Druh min cena", dtByte)
        .Array("Stav3 srazky", dtBool, 12)
        .Add("Zem korekce", dtBool)
        .Add("Zem srazky B2", dtByte)
        .Array("Zem srazky", dtByte, 6)
        .Array("Les srazky", dtByte, 16)
        .Add("Near pozemek", dtByte)
        .Add("VPodil", dtDataObject, podil)
        .Add("KP", dtDataObject, kp)
        .Run(dtDouble, {"Cena4Vynos", "Vymera4Vynos", "Cena4SimplePorost", "Vymera4SimplePorost"}, 0)
        .Add("Typ pozemku", dtByte)
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

DataItem* SrazkyItemRows() {
    static TVXRowTable t;
    t.Add("Srazky text", dtString, DataItemSub(), 0).Add("Srazky value", dtInt16, DataItemSub(), 0);
    return t.Rows();
}

DataItem* CenyItemRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte, DataItemSub(), 0)
        .Add("Jmeno", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"Zcena", "Koef", "Koef2", "Uprava", "Ucena"}, 0)
        .Run(dtBool, {"Is KiKp", "Is mincena"}, 0)
        .Add("Text min cena", dtString, DataItemSub(), 0)
        .Add("Mcena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemkyVRows(TVXDataClass* srazka, TVXDataClass* ceny) {
    static TVXRowTable t;
    // Each of the lists First srazky, Srazky, Srazky2 and Srazky3 is directly followed by one
    // int16 row: First value, Second value, Srazky2 value and Srazky3 value. The type is signed,
    // so these can go below 0, unlike the words and bytes of the input arrays.
    t.Run(dtByte,
          {"PAR L", "PAR H", "PAR ST", "PAR ZEM", "PAR LES", "PAR OST", "PAR RYB", "Priloha ST",
           "Priloha ZEM", "Priloha LES"},
          0)
        .Run(dtString, {"Pozn zem", "ODST1", "ODST2"}, 0)
        .Run(dtByte, {"ODST3", "ODST O1", "ODST RO", "ODST JP", "ODST RM", "ODST RV"}, 0)
        .Add("PPS", dtString, DataItemSub(), 0)
        .Run(dtDouble,
             {"CMIN", "KP", "KI", "MAXZ", "JCENA1", "JCENA2", "JCENA3", "JCENA4", "KOEF8", "JCENA8", "JCENA9",
              "SRM1", "SRM2", "SRV", "JCENAR1", "JCENAR2", "JCENAR3", "OKP"},
             0)
        .Add("Is KKP", dtBool, DataItemSub(), 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("PAR KKP", dtString, DataItemSub(), 0)
        .Run(dtBool, {"RYBNIK PROCENTEM", "Is KP", "USED VPODIL"}, 0)
        .Add("Vyhlaska", dtByte, DataItemSub(), 0)
        .Add("Is any srazka", dtBool, DataItemSub(), 0)
        .Add("First srazky", dtList, srazka, 0)
        .Add("First value", dtInt16, DataItemSub(), 0)
        .Add("Srazky", dtList, srazka, 0)
        .Add("Second value", dtInt16, DataItemSub(), 0)
        .Add("C srazka", dtDouble, DataItemSub(), 0)
        .Add("Srazky2", dtList, srazka, 0)
        .Add("Srazky2 value", dtInt16, DataItemSub(), 0)
        .Add("Srazky3", dtList, srazka, 0)
        .Add("Srazky3 value", dtInt16, DataItemSub(), 0)
        .Add("Is vykup statem", dtBool, DataItemSub(), 0)
        .Add("Cena vykup", dtDouble, DataItemSub(), 0)
        .Add("Zem srazky list", dtList, srazka, 0)
        .Run(dtDouble,
             {"Zem cena", "Zem srazka", "Zem srazka full", "Zem cena U", "Zem srazka P", "Zem srazka U"}, 0)
        .Add("Zem srazka prvni text", dtString, DataItemSub(), 0)
        .Run(dtBool, {"Is zem srazky", "Is zem max srazky", "Korekce zem prirazky"}, 0)
        .Add("Les srazky list", dtList, srazka, 0)
        .Run(dtDouble, {"Les cena", "Les KP", "Les srazka", "Les srazka full", "Les cena U"}, 0)
        .Run(dtBool, {"Is les srazky", "Is les max srazky"}, 0);
    for (const char* name : {"Ceny1", "Ceny2", "Ceny3", "Ceny4", "Ceny5"})
        t.Add(name, dtList, ceny, 0);
    t.Run(dtDouble, {"K cena 1", "K cena 2", "K cena 3", "K cena 4", "K cena 5"}, 0);
    return t.Rows();
}

void InitSt(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    if (!VXLBasedApplication) return;
    // The cast gives null both when no document is active and when the active one is of another
    // kind; either way Jedn cena is left untouched.
    auto* review = dynamic_cast<TVXReview*>(VXLBasedApplication->ActiveDocument);
    if (!review) return;
    const double price = review->ReviewData.GetDouble("Cena SPoz");
    // The test is for a missing figure, not for a positive one: NaN is not written, a price of 0
    // is.
    if (!is_NaN(price)) r->SetDouble("Jedn cena", price);
}

void InitZem(TVXDataObject* r) {
    // The review comes from a hook here, not from the application's active document as in InitSt.
    // The hook may be unset or may return null, and then Jedn cena is left alone. With a review,
    // the price is copied as it stands, NaN included.
    TVXReview* review =
        MethodologyHooks().ActiveReportReview ? MethodologyHooks().ActiveReportReview() : nullptr;
    if (review) r->SetDouble("Jedn cena", review->ReviewData.GetDouble("Cena ZPoz"));
}

void InitPozemky(TVXDataObject* r) {
    // The index goes in as the last argument, for the % in the name. It counts from 0, so the last
    // pass clears element 44 of the 45.
    for (uint16_t i = 0; i < 45; ++i)
        r->SetWord("Stav1 srazky.%", 0, i);
    for (uint16_t i = 0; i < 15; ++i)
        r->SetWord("Stav2 srazky.%", 0, i);
    for (uint16_t i = 0; i < 6; ++i)
        r->SetByte("Zem srazky.%", 0, i);
    for (uint16_t i = 0; i < 16; ++i)
        r->SetByte("Les srazky.%", 0, i);
    r->SetWord("Stav3 srazka 1", 0);
    r->SetWord("Stav3 srazka 2", 0);
    r->SetByte("Druh min cena", 0);
    r->SetWord("Stav1 srazky B", 0);
    r->SetByte("Zem srazky B2", 0);
    r->SetByte("Near pozemek", 1);
    // Both nested records are made at once, so that a new input already has them.
    r->CreateDataObject("KP");
    r->CreateDataObject("VPodil");
}

struct LandClasses {
    // Their init operations set constant values only: records of them start as copies.
    LandClasses() {
        // InitSt and InitZem must stay out of this list: they read the active review, and a record
        // started as a copy would keep the price found when the copied record was made. This body
        // runs after the members below are built.
        for (auto* init : {&InitPozemky})
            VXDeclareConstantInit(init);
    }
    TVXDataClass st{"DC_ST", 0, StRows(), 0, &InitSt};
    TVXDataClass les{"DC_LES", 0, LesRows()};
    TVXDataClass zem{"DC_ZEM", 0, ZemRows(), 0, &InitZem};
    TVXDataClass pozemky{"DC_POZEMKY", 0, PozemkyRows(&st, &les, &zem, DC_VLASTNICKY_PODIL(), DC_KP()), 0,
                         &InitPozemky};
    TVXDataClass srazkyItem{"DC_SRAZKY_ITEM", 0, SrazkyItemRows()};
    TVXDataClass cenyItem{"DC_CENY_ITEM", 0, CenyItemRows()};
    TVXDataClass pozemkyV{"DC_POZEMKY_V", 0, PozemkyVRows(&srazkyItem, &cenyItem)};
};

LandClasses& Classes() {
    static LandClasses classes;
    return classes;
}

} // namespace

void RegisterLandRecordClasses() {
    Classes();
}

TVXDataClass* DC_ST() {
    return &Classes().st;
}
TVXDataClass* DC_LES() {
    return &Classes().les;
}
TVXDataClass* DC_ZEM() {
    return &Classes().zem;
}
TVXDataClass* DC_POZEMKY() {
    return &Classes().pozemky;
}
TVXDataClass* DC_SRAZKY_ITEM() {
    return &Classes().srazkyItem;
}
TVXDataClass* DC_CENY_ITEM() {
    return &Classes().cenyItem;
}
TVXDataClass* DC_POZEMKY_V() {
    return &Classes().pozemkyV;
}
