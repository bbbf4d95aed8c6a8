/*
 * Builds a two-methodology catalogue for tests and supplies the check and compute callbacks that
 * its variants share. BuildTestCatalogue registers the model first, takes the record classes from
 * TestClasses, then creates variants, method entries, sections and descriptors and links them by
 * pointer. The record classes are made once per process and reused by later builds, while the
 * catalogue objects are new on each call. ClearTestCatalogue therefore has to run between two
 * builds, or lookups would still find the objects of the earlier one.
 */
#include "TestMethodology.h"

#include "CatalogueRegistry.h"
#include "Method.h"
#include "ModelTestKit.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"

namespace {

// Makes one row of an item table; the trailing parameters default to a persistent item without a
// sub class. The name is kept as a pointer, so its text must outlive the table.
DataItem R(const char* name, uint8_t type, DataItemSub sub = DataItemSub(), uint8_t persist = 1) {
    return DataItem{name, type, sub, 0, 0, persist, nullptr};
}
constexpr DataItem kEnd{nullptr, 0, DataItemSub(), 0, 0, 0, nullptr};

// cp1250 names of the review record's Czech items.
const char* DatumVyhotoveni() {
    // The static keeps the converted text alive: its pointer goes into a static item table and
    // would dangle if the string were a temporary.
    static const TVXString s = "Datum vyhotovení"_vx;
    return s.c_str();
}
const char* CisloOdhadu() {
    static const TVXString s = "Číslo odhadu"_vx;
    return s.c_str();
}

// Record classes shared by every catalogue built in this process. They are never deleted here, so
// pointers to them stay valid after ClearTestCatalogue.
struct Classes {
    TVXDataClass* review;
    TVXDataClass* statics;
    TVXDataClass* budova;
    TVXDataClass* budovaB;
    TVXDataClass* pozemek;
    TVXDataClass* trzni;
    TVXDataClass* result;
};

void InitReview(TVXDataObject* r) {
    r->SetByte("Druh casti", 0);
}

// Function-local statics create the tables and classes on the first call; later calls return the
// same pointers, so no class is created twice under one name.
const Classes& TestClasses() {
    // "Pracovni" is the one row with persist 0; the two bundles name TVXObject as their element
    // class.
    static DataItem review[] = {R("Metodika", dtDword),
                                R("Druh casti", dtByte),
                                R(DatumVyhotoveni(), dtString),
                                R(CisloOdhadu(), dtString),
                                R("Objects", dtBundle, DataItemSub("TVXObject")),
                                R("ObjectsF", dtBundle, DataItemSub("TVXObject")),
                                R("Poznamka", dtString),
                                R("Pracovni", dtDouble, DataItemSub(), 0),
                                kEnd};
    static DataItem statics[] = {R("Sazba", dtDouble), R("Nazev", dtString), kEnd};
    static DataItem budova[] = {R("Plocha", dtDouble), R("Cena m2", dtDouble), R("Popis", dtString), kEnd};
    static DataItem budovaB[] = {R("Plocha", dtDouble), R("Koef", dtDouble), kEnd};
    static DataItem pozemek[] = {R("Vymera", dtDouble), R("Cena m2", dtDouble), kEnd};
    static DataItem trzni[] = {R("Cena", dtDouble), kEnd};
    static DataItem result[] = {R("Cena", dtDouble), kEnd};
    static const Classes c{
        new TVXDataClass("DC_TST_REVIEW", 0, review, 0, &InitReview),
        new TVXDataClass("DC_TST_STATIC", 0, statics),
        new TVXDataClass("DC_TST_BUDOVA", 0, budova),
        new TVXDataClass("DC_TST_BUDOVA_B", 0, budovaB),
        new TVXDataClass("DC_TST_POZEMEK", 0, pozemek),
        new TVXDataClass("DC_TST_TRZNI", 0, trzni),
        new TVXDataClass("DC_TST_V", 0, result),
    };
    return c;
}

// Returns true when the list holds an error, so true means the input failed. An area of -1 adds
// one; an area of 0 adds nothing.
bool TestCheck(TVXMethod* method, TVXConsistList& list) {
    if (method->Input.GetDouble("Plocha") < 0) list.AddError("Plocha je záporná"_vx, "Plocha"_vx);
    return list.IsError();
}

// Gives the methodology its default review and static records. "Metodika" repeats the id, and
// "Sazba" is derived from it so that the two methodologies differ: 129 gives 12.9 and 1280 gives
// 128.
void MakeRecords(TVXMReview* m, const Classes& c, uint32_t id, const char* name) {
    m->ReviewDataClass = c.review;
    m->DefaultReviewData = new TVXDataClassObject(c.review);
    m->DefaultReviewData->SetDword("Metodika", id);
    m->StaticDataClass = c.statics;
    m->DefaultStaticData = new TVXDataClassObject(c.statics);
    m->DefaultStaticData->SetString("Nazev", TVXString(name));
    m->DefaultStaticData->SetDouble("Sazba", id / 10.0);
}

TVXReviewInterfaceItem* Page(uint32_t id, const char* caption) {
    auto* item = new TVXReviewInterfaceItem;
    item->Id = id;
    item->Caption = caption;
    return item;
}

} // namespace

// Chooses the formula by the first of "Plocha" and "Vymera" that the input has as a double,
// otherwise takes "Cena" as it is. For example, "Plocha" 50 and "Cena m2" 2000 give 100000.
double TestCompute(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    TVXDataClassObject& in = method->Input;
    const double price = in.TestData("Plocha") == dtDouble ? in.GetDouble("Plocha") * in.GetDouble("Cena m2")
                         : in.TestData("Vymera") == dtDouble
                             ? in.GetDouble("Vymera") * in.GetDouble("Cena m2")
                             : in.GetDouble("Cena");
    // A null result is allowed: the caller then gets the price through the return value only.
    if (result) result->SetDouble("Cena", price);
    return price;
}

TestCatalogue BuildTestCatalogue() {
    modeltest::RegisterModel();
    const Classes& c = TestClasses();
    TestCatalogue t{};
    t.reviewClass = c.review;
    t.staticClass = c.statics;
    t.budovaIn = c.budova;
    t.budovaBIn = c.budovaB;
    t.pozemekIn = c.pozemek;
    t.trzniIn = c.trzni;
    t.result = c.result;

    // The 1 before the last argument marks the variant as owned by the catalogue, so clearing the
    // registry deletes it.
    auto variant = [&](const char* name, uint16_t kind, uint8_t number, TVXDataClass* in) {
        return new TVXMVariant(name, kind, 7, name, nullptr, "Tst", number, in, c.result, &TestCheck,
                               &VXCreateNoFrame, &TestCompute, 1, nullptr);
    };
    t.budova = variant("TstBudova", 0, 0, c.budova);
    t.budovaB = variant("TstBudovaB", 0, 1, c.budovaB);
    t.hala = variant("TstHala", 1, 3, c.budova);
    t.pozemek = variant("TstPozemek", 19, 0, c.pozemek);
    t.trzni = variant("TstTrzni", 211, 0, c.trzni);
    t.decree = new TVXMMethod("TstVyhlaska", 0, "Testovací vyhláška");
    t.decree->Variants = {t.budova, t.budovaB, t.hala, t.pozemek};
    t.market = new TVXMMethod("TstTrh", 1, "Testovací tržní metoda");
    t.market->Variants = {t.trzni};

    t.a = new TVXMReview(129, "REV_TST_A", "Metodika A", "Testovací metodika A", nullptr, nullptr);
    MakeRecords(t.a, c, 129, "A");
    t.aObjekty = new TVXMSection("ObjektyA", "SG_OBJEKTY", "Objekty", "Objekty");
    t.aPozemky = new TVXMSection("PozemkyA", "SG_POZEMKY", "Pozemky", "Pozemky");
    t.aOb = new TVXMethodDesc(1, "TstA_Ob", "Administrativní cena", nullptr);
    t.aOb->AlwaysUsed = 1;
    t.aOb->Method = t.decree;
    t.aOb->AddItem(t.budova, "Budova", "Ocenění budovy");
    t.aOb->AddItem(t.hala, "Hala", "Ocenění haly");
    t.aTrh = new TVXMethodDesc("TstA_Trh", "Tržní cena", nullptr);
    t.aTrh->Method = t.market;
    // Pushed straight into Variants, so unlike AddItem it leaves no kind name behind.
    t.aTrh->Variants.push_back(t.trzni);
    t.aPoz = new TVXMethodDesc(1, "TstA_Poz", "Administrativní cena", nullptr);
    t.aPoz->AlwaysUsed = 1;
    t.aPoz->Method = t.decree;
    t.aPoz->AddItem(t.pozemek, "Pozemek", "Ocenění pozemku");
    t.aObjekty->MethodDescs = {t.aOb, t.aTrh};
    t.aPozemky->MethodDescs = {t.aPoz};
    t.a->Sections = {t.aObjekty, t.aPozemky};
    // Id 2 occurs twice, so in this methodology a page is identified by its position, not by its
    // id.
    t.a->InterfaceItems = {Page(1, "Titulní strana"), Page(2, "Ocenění"), Page(2, "Závěr")};

    t.b = new TVXMReview(1280, "REV_TST_B", "Metodika B", "Testovací metodika B", nullptr, nullptr);
    MakeRecords(t.b, c, 1280, "B");
    t.bObjekty = new TVXMSection("ObjektyB", "SG_OBJEKTY", "Objekty", "Objekty");
    t.bOb = new TVXMethodDesc("TstB_Ob", "Cena", nullptr);
    t.bOb->Method = t.decree;
    t.bOb->AddItem(t.budovaB, "Budova", "Ocenění budovy B");
    // The same hall variant also hangs under methodology A; a change made to it shows in both.
    t.bOb->AddItem(t.hala, "Hala", "Ocenění haly B");
    t.bObjekty->MethodDescs = {t.bOb};
    t.b->Sections = {t.bObjekty};
    return t;
}

// Deletes the catalogue objects, so the catalogue pointers in a TestCatalogue built earlier must
// not be used afterwards.
void ClearTestCatalogue() {
    TVXRegReviewHierarchy::Clear();
}
