// The records every methodology uses: their item tables, their starting values, and new appraisals
// written, read back and written again byte for byte.

#include "AttachmentRecords.h"
#include "CatalogueRegistry.h"
#include "IncomeRecords.h"
#include "ModelTestKit.h"
#include "OwnershipRecords.h"
#include "ProtocolRecords.h"
#include "Review.h"
#include "ReviewData.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDateTime.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltest::Written;
using testutils::StreamOf;

// Item names and descriptions are held as narrow strings, while the literals here are UTF-8, so a
// text has to be converted before it is looked up or compared.
std::string Cp(const char* utf8) {
    return AnsiString(Utf8ToVX(utf8));
}
// Returns a pointer that stays valid until the program ends, so a converted name can be passed as
// a plain const char* or kept in a DataItem row. The strings sit behind unique_ptr because a
// growing vector moves its elements, and moving a short string would leave earlier c_str()
// pointers dangling. A repeated text is stored again on each call.
const char* C(const char* utf8) {
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(Cp(utf8)));
    return kept.back()->c_str();
}

// The record read back from its own bytes writes the same bytes again.
std::unique_ptr<TVXDataClassObject> RoundTrip(const TVXDataClassObject& record) {
    const std::string bytes = Written(record);
    TMemoryStream in = StreamOf(bytes);
    auto back = std::make_unique<TVXDataClassObject>();
    // The new object has no class yet: Read takes it from the class name at the head of the bytes,
    // so that class must be registered by now.
    back->Read(&in);
    // Stopping short of the end would mean that reader and writer disagree on the length of some
    // item.
    EXPECT_EQ(in.GetPosition(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(Written(*back) == bytes) << record.GetDataClass()->GetName();
    return back;
}

// Registration runs once, before the first test of the suite, and the tests share the registry
// from then on. A test that takes a class out of it has to put it back.
class ReviewData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { modeltest::RegisterModel(); }
};

// One expected registry entry. The gap between items and persistent is the number of items that
// live in memory and are not written: DC_REVIEW_DATA has 213 items and 210 persistent ones, so
// three stay out of files.
struct ClassShape {
    const char* name;
    uint16_t version;
    uint32_t items;
    uint32_t persistent;
};

// An item added to a table, or switched between stored and unstored, shows up here as a wrong
// count before it shows up as bytes that no longer fit existing files.
TEST_F(ReviewData, ClassesAreRegisteredWithTheirItemCounts) {
    const ClassShape shapes[] = {
        {"DC_REKAPITULACE_ITEM", 0, 17, 0},
        {"DC_REKAPITULACE", 0, 13, 13},
        {"DC_REVIEW_DATA", 0, 213, 210},
        {"DC_STATIC_DATA_178", 0, 13, 0},
        {"DC_STATIC_DATA_003", 0, 13, 0},
        {"DC_STATIC_DATA_MARVELNA", 0, 13, 0},
        {"DC_STATIC_DATA_ZMOR", 0, 13, 0},
        {"DC_STATIC_DATA_COJ", 0, 13, 0},
        {"DC_STATIC_DATA_OBECNA", 0, 13, 0},
        {"DC_PREHLED_JEDNOTEK_ITEM", 0, 49, 49},
        {"DC_PORBUZ_SROV_ITEM", 0, 14, 14},
        {"DC_PREHLED_JEDNOTEK_TYP", 0, 11, 11},
        {"DC_PREHLED_JEDNOTEK_TYP_N", 0, 11, 11},
        {"DC_PREHLED_JEDNOTEK", 0, 43, 43},
        {"DC_PORBUZ_KOEF_ITEM", 0, 5, 5},
        {"DC_VYNOS_ITEM", 0, 15, 14},
        {"DC_ANALYZA", 0, 13, 13},
        {"DC_VYNOSOVA_TRH", 0, 97, 90},
        {"DC_VYNOSOVA_TRH_V", 0, 41, 0},
        {"DC_VYNOSOVA_TRH_BUZ_V", 0, 8, 0},
        {"DC_SOUBOR", 0, 29, 20},
        {"DC_PODKLAD", 0, 7, 7},
        {"DC_PODKLADY", 0, 1, 1},
        {"DC_COJ_SOUBOR", 1, 30, 21},
        {"DC_COJ_PODKLAD", 0, 8, 8},
        {"DC_COJ_PODKLADY", 0, 1, 1},
        {"DC_COJ_PROTOKOLY_SUBITEM", 1, 9, 9},
        {"DC_COJ_PROTOKOLY_ITEM", 1, 52, 52},
        {"DC_KP", 0, 11, 10},
        {"DC_VLASTNICKY_PODIL", 0, 4, 4},
        {"DC_VLASTNICKY_PODIL_V", 0, 3, 0},
        {"DC_VECNA_BREMENA_ITEM", 0, 6, 6},
        {"DC_VECNA_BREMENA", 0, 21, 21},
        {"DC_VECNA_BREMENA_V", 0, 23, 0},
        {"DC_STOKA", 0, 5, 3},
        {"DC_RYBNIK", 0, 28, 25},
        {"DC_RYBNIK_V", 0, 48, 0},
        {"DC_ST", 0, 19, 10},
        {"DC_LES", 0, 9, 7},
        {"DC_ZEM", 0, 9, 5},
        {"DC_POZEMKY", 0, 29, 22},
        {"DC_SRAZKY_ITEM", 0, 2, 0},
        {"DC_CENY_ITEM", 0, 11, 0},
        {"DC_POZEMKY_V", 0, 87, 0},
        {"DC_OVOCNE", 0, 7, 7},
        {"DC_VINICE", 0, 6, 6},
        {"DC_CHMELNICE", 0, 8, 8},
        {"DC_OKRASNE", 0, 7, 7},
        {"DC_MALE_LESNI", 0, 11, 9},
        {"DC_SIMPLE_LESNI", 0, 15, 12},
        {"DC_LESNI", 0, 12, 8},
        {"DC_POROSTY", 0, 28, 25},
        {"DC_SRAZKY_OKR", 0, 2, 0},
        {"DC_POROSTY_V", 0, 63, 0},
        {"DC_OVOCNE_V", 0, 9, 0},
        {"DC_CHMELNICE_V", 0, 8, 0},
        {"DC_VINICE_V", 0, 9, 0},
        {"DC_SRAZKA_ITEM", 0, 4, 0},
        {"DC_LESNI_V", 0, 19, 0},
        {"DC_MALE_LESNI_V", 0, 11, 0},
        {"DC_OKRASNE_V", 0, 8, 0},
        {"DC_UMELECKE_PREDMETY", 0, 2, 2},
        {"DC_KULTURNI_PAMATKA", 0, 6, 6},
        {"DC_KULTURNI_PAMATKA_V", 0, 9, 0},
        {"DC_NEDOKONCENA_ITEM", 0, 4, 3},
        {"DC_NEDOKONCENA_STAVBA", 0, 6, 2},
        {"DC_KONSTRUKCE_ITEM_V", 0, 7, 0},
        {"DC_NEDOKONCENA_STAVBA_V", 0, 8, 0},
        {"DC_RADON", 0, 3, 3},
        {"DC_RADON_V", 0, 4, 0},
        {"DC_OPOTREBENI_BASE", 0, 11, 9},
        {"DC_ANALYTIKA_ITEM", 0, 25, 10},
        {"DC_OPOTREBENI_ANALYT", 0, 15, 10},
        {"DC_OPOTREBENI_ITEM_V", 0, 15, 0},
        {"DC_JEDNOTKA", 0, 6, 6},
        {"DC_MULTI_ITEM", 0, 4, 4},
        {"DC_PODLAZI", 0, 14, 11},
        {"DC_OP", 0, 8, 5},
        {"DC_PLOCHA", 0, 3, 3},
        {"DC_PRISTAVBA", 0, 3, 3},
        {"DC_ADDITIONAL", 0, 13, 13},
        {"DC_ADITIONAL", 0, 13, 13},
        {"DC_VYBAVENI_ITEM", 0, 23, 19},
        {"DC_VYNOSOVA_ADMIN", 0, 14, 12},
        {"DC_VYNOSOVA", 0, 27, 27},
        {"DC_VYNOSOVA_ADMIN_V", 0, 14, 0},
        {"DC_VYNOSOVA_V", 0, 30, 0},
        {"DC_BUDOVA_A_HALA", 0, 39, 31},
        {"DC_BUDOVA_A_HALA_V", 0, 80, 0},
        {"DC_DOMKY", 0, 49, 41},
        {"DC_DOMEK_V", 0, 88, 0},
        {"DC_ING_STAVBA", 0, 20, 15},
        {"DC_ING_STAVBA_V", 0, 44, 0},
        {"DC_STUDNA", 0, 25, 24},
        {"DC_STUDNA_V", 0, 66, 0},
        {"DC_JINA_STAVBA", 0, 14, 10},
        {"DC_JINA_STAVBA_V", 0, 12, 0},
        {"DC_DEMOLICE", 0, 6, 3},
        {"DC_DEMOLICE_V", 0, 2, 0},
        {"DC_ITEM_HRBITOV", 0, 5, 5},
        {"DC_HRBITOVNI_STAVBA", 0, 13, 9},
        {"DC_HRBITOV_ITEM_V", 0, 7, 0},
        {"DC_HRBITOVNI_STAVBA_V", 0, 24, 0},
        {"DC_UPRAVA", 0, 16, 16},
        {"DC_UPRAVA_ITEM_V", 0, 2, 0},
        {"DC_UPRAVA_V", 0, 44, 0},
        {"DC_MULTISTAVBA", 0, 5, 2},
        {"DC_MULTISTAVBA_V", 0, 1, 0},
        {"DC_POROV_ADMIN_ITEM", 0, 10, 10},
        {"DC_POROV_ADMIN_B", 0, 22, 22},
        {"DC_POROV_ADMIN_G", 0, 22, 22},
        {"DC_POROV_ADMIN_CH", 0, 22, 22},
        {"DC_POROV_ADMIN_V", 0, 34, 0},
        {"DC THU VYPIS ITEM", 0, 4, 0},
        {"DC_THU_ITEM", 0, 31, 30},
        {"DC_VECNA_VYBAVENI_ITEM", 0, 25, 20},
        {"DC_VECNA_OSTATNI", 0, 12, 12},
        {"DC_PODLAZI_VECNA", 0, 15, 12},
        {"DC VECNA THU", 0, 41, 39},
        {"DC VECNA THU V", 0, 30, 0},
        {"DC KOREKCE CENY ITEM", 0, 5, 3},
        {"DC KOREKCE CENY", 0, 3, 2},
        {"DC_POZEMEK_TP", 0, 4, 3},
        {"DC_FAKTOR_TP", 0, 7, 5},
        {"DC_POZEMKY_TP", 0, 9, 8},
        {"DC_POZEMKY_TP_V", 0, 15, 0},
        {"DC_POZEMEK_IM", 0, 4, 3},
        {"DC_POZEMKY_IM", 0, 7, 7},
        {"DC_POZEMKY_IM_V", 0, 13, 0},
        {"DC_POZEMEK_SIM", 0, 4, 3},
        {"DC_SROV_POZEMEK_SIM", 0, 8, 7},
        {"DC_POZEMKY_SIM", 0, 6, 6},
        {"DC_POZEMKY_SIM_V", 0, 8, 0},
        {"DC_COJ_POZEMEK", 1, 18, 18},
        {"DC_POROV_POZEMEK_PM", 0, 17, 17},
        {"DC_POZEMKY_PM", 0, 20, 19},
        {"DC_POZEMKY_PM_V", 0, 10, 0},
        {"DC_LEXIKON_DATA", 0, 4, 4},
        {"DC_PLOCHA_ITEM", 0, 2, 2},
        {"DC_POROV_NEM_FULL", 0, 112, 109},
        {"DC_POROV_NEM_KEY", 0, 24, 24},
        {"DC_POROV_NEM_SMALL", 0, 73, 57},
        {"DC_POROV_NEM_RESULT_LIST", 0, 1, 1},
        {"DC_KOEFICIENT_ITEM", 0, 4, 4},
        {"DC_POROV_TRH_ITEM", 0, 18, 18},
        {"DC_POROVNAVACI_TRH", 0, 34, 32},
        {"DC_POROVNAVACI_TRH_V", 0, 3, 0},
    };
    for (const ClassShape& s : shapes) {
        SCOPED_TRACE(s.name);
        TVXDataClass* dc = TVXDataClass::FindDataClass(s.name);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetVersion(), s.version);
        EXPECT_EQ(dc->GetKind(), 0);
        EXPECT_EQ(dc->GetCount(), s.items);
        // Adding up the flags counts the stored items as long as persist is 0 or 1.
        uint32_t persistent = 0;
        for (uint32_t i = 0; i < dc->GetCount(); ++i)
            persistent += dc->GetItem(i)->persist;
        EXPECT_EQ(persistent, s.persistent);
    }
    // A second registration makes nothing new.
    TVXDataClass* review = DC_REVIEW_DATA();
    // Classes are compared by address throughout these tests, so a second object under the same
    // name would break comparisons with a pointer fetched earlier.
    RegisterCatalogueDataClasses();
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_REVIEW_DATA"), review);
}

struct ItemAt {
    uint32_t position; // from 1
    const char* name;  // UTF-8
    uint8_t type;
    // Accessor of the class an item refers to; null means that the reference is not checked for
    // this row.
    TVXDataClass* (*sub)();
};

// Checks by position, because a lookup by name would still succeed after two items had changed
// places.
TEST_F(ReviewData, ReviewRecordItemsStandWhereFilesExpectThem) {
    const ItemAt items[] = {
        {1, "Id", dtDword, nullptr},
        {9, "Kategorie hodnoty", dtDword, nullptr},
        {10, "Type of result", dtByte, nullptr},
        {16, "Datum vyhotovení dtto", dtBool, nullptr},
        {22, "Objednatel", dtDataObject, &DC_ADRESA},
        {25, "Vlastnici", dtList, &DC_LV_VLASTNIK},
        {37, "Seznam příloh", dtRichText, nullptr},
        {53, "Kód KU", dtDword, nullptr},
        {78, "Typ nemovitosti", dtWord, nullptr},
        {79, "Titulní obrázek", dtFile, nullptr},
        {100, "Analýza ocenění", dtRichText, nullptr},
        {101, "Rizika břemeno", dtArray, nullptr},
        {105, "Rizika dokumenty", dtArray, nullptr},
        {125, "Popis staveb 5", dtRichText, nullptr},
        {155, "Druh pripojky", dtDword, nullptr},
        {162, "Poloha v obci", dtDword, nullptr},
        {172, "Rozestavenost", dtDouble, nullptr},
        {199, "Investice BS", dtDouble, nullptr},
        {200, "Protokoly", dtList, &DC_COJ_PROTOKOLY_ITEM},
        {201, "Objects", dtBundle, nullptr},
        {203, "Výnosová metoda", dtDataObject, &DC_VYNOSOVA_TRH},
        {205, "Přehled jednotek BS", dtDataObject, &DC_PREHLED_JEDNOTEK},
        {206, "Podklady", dtDataObject, &DC_PODKLADY},
        {207, "Rekapitulace", dtDataObject, &DC_REKAPITULACE},
        {208, "Analyza", dtDataObject, &DC_ANALYZA},
        {209, "Listy vlastnictvi", dtList, &DC_LV},
        {210, "Vazby", dtList, &DC_LV_VAZBA},
        {213, "IsValidated", dtBool, nullptr},
    };
    TVXDataClass* dc = DC_REVIEW_DATA();
    for (const ItemAt& it : items) {
        SCOPED_TRACE(it.name);
        // The positions above count from 1 and GetItem counts from 0, so "Kód KU" at 53 is fetched
        // with 52.
        const DataItem* row = dc->GetItem(it.position - 1);
        EXPECT_EQ(std::string(row->name), Cp(it.name));
        EXPECT_EQ(row->type, it.type);
        // Items 1 to 210 are stored; 211 to 213, with "IsValidated" as the last, exist in memory
        // alone.
        EXPECT_EQ(row->persist, it.position <= 210 ? 1 : 0);
        EXPECT_EQ(row->description, nullptr);
        if (it.sub) {
            EXPECT_EQ(row->sub.DataClass(), it.sub());
        }
    }
    // Index 200 is position 201, "Objects". This bundle refers to its elements by a class name,
    // where the list and record items above refer to a data class.
    EXPECT_EQ(std::string(dc->GetItem(200)->sub.ClassName()), "TVXObject");
    // For an array, sub carries the type code of an element and count the number of slots: ten
    // bytes here, with indexes 0 to 9.
    const DataItem* risks = dc->GetItem(C("Rizika místo"));
    EXPECT_EQ(risks->count, 10u);
    EXPECT_EQ(risks->sub.Number(), dtByte);
}

TEST_F(ReviewData, NewReviewRecordHasItsStartingValues) {
    TVXDataClassObject r(DC_REVIEW_DATA());
    EXPECT_EQ(r.GetDword("Obec"), 554782u);
    EXPECT_EQ(r.GetDword(C("Kód obce")), 110050u);
    EXPECT_EQ(r.GetByte("Region"), 11);
    EXPECT_EQ(r.GetDouble("Koeficient K5"), 1.0);
    EXPECT_EQ(r.GetDouble("Rozestavenost"), 100.0);
    // 255 is what a dtByte item holds when its table gives no starting value, so it must not be
    // confused with a chosen 0.
    EXPECT_EQ(r.GetByte("Technicky stav"), 255);
    EXPECT_EQ(r.GetDword("Object UID"), 1u);
    EXPECT_EQ(r.GetByte("Type of result"), 1);
    EXPECT_TRUE(r.GetBool("Is prirazka ZP"));
    EXPECT_TRUE(r.GetBool("Is auto STP"));
    EXPECT_EQ(r.GetByte("Druh casti"), 0);
    for (uint16_t i = 0; i < 10; ++i)
        EXPECT_EQ(r.GetByte(C("Rizika stav.%"), i), 0) << i;

    TVXList* owners = r.GetList("Vlastnici");
    ASSERT_NE(owners, nullptr);
    ASSERT_EQ(owners->Count(), 1u);
    auto* owner = dynamic_cast<TVXDataClassObject*>(owners->GetItem(0));
    ASSERT_NE(owner, nullptr);
    // The table declares DC_LV_VLASTNIK as the element class of "Vlastnici", while the starting
    // entry is a DC_ADRESA record. Code that walks the list has to ask an entry for its class.
    EXPECT_EQ(owner->GetDataClass(), DC_ADRESA());

    // These nested records exist from the start rather than on first use, so a caller can fetch
    // "Podklady" from a new record and fill it at once.
    const std::pair<const char*, TVXDataClass*> nested[] = {
        {"Objednatel", DC_ADRESA()},
        {"Kontakt", DC_ADRESA()},
        {"Nemovitost", DC_ADRESA()},
        {"Výnosová metoda", DC_VYNOSOVA_TRH()},
        {"Podklady", DC_PODKLADY()},
        {"Rekapitulace", DC_REKAPITULACE()},
        {"Přehled jednotek", DC_PREHLED_JEDNOTEK()},
        {"Přehled jednotek BS", DC_PREHLED_JEDNOTEK()},
        {"Analyza", DC_ANALYZA()},
    };
    for (const auto& [name, dc] : nested) {
        auto* record = dynamic_cast<TVXDataClassObject*>(r.GetDataObject(C(name)));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->GetDataClass(), dc) << name;
    }
    // Nested defaults that a new appraisal carries into its file.
    TVXDataObject* income = r.GetDataObject(C("Výnosová metoda"));
    EXPECT_EQ(income->GetDouble("Procento pronajmuti"), 30.0);
    EXPECT_EQ(income->GetWord("Amortizace let"), 45);
    EXPECT_EQ(income->GetByte("Udrzba D"), 1);
    TVXDataObject* units = r.GetDataObject(C("Přehled jednotek"));
    // Exact comparison works while the default is the same literal stored without arithmetic; 0.7
    // has no exact binary form.
    EXPECT_EQ(units->GetDouble("Koef byt sklep"), 0.7);
    EXPECT_EQ(units->GetDouble("Koef garaz"), 0.7);
    EXPECT_EQ(units->GetDword("Base index"), 0u);
    EXPECT_EQ(units->GetList("Byty")->Count(), 0u);
}

// Class number c must raise flag number c and no other of the thirteen. Class 11,
// DC_STATIC_DATA_76, has just "Is76" set. From index 13 up, as with 16 for DC_STATIC_DATA_OBECNA,
// f never equals c, so the thirteen flags must all be false.
TEST_F(ReviewData, StaticRecordsFlagTheirOwnDecreeOnly) {
    const char* flags[] = {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325",
                           "Is540", "Is452", "Is640", "Is617", "Is76",  "Is003"};
    for (uint32_t c = 0; c < kStaticDataClassCount; ++c) {
        TVXDataClass* dc = StaticDataClassAt(c);
        ASSERT_NE(dc, nullptr);
        SCOPED_TRACE(dc->GetName());
        TVXDataClassObject r(dc);
        for (uint32_t f = 0; f < 13; ++f)
            EXPECT_EQ(r.GetBool(flags[f]), f == c) << flags[f];
        // Nothing of a static record is stored: class name, version and an item count of 0.
        const std::string name(dc->GetName());
        const std::string bytes = Written(r);
        // The header is a four-byte name length with the low byte first, the name, a two-byte
        // version and a four-byte item count. DC_STATIC_DATA_76 has 17 letters, so its record
        // takes 4 + 17 + 6 = 27 bytes. Building the length from one char is enough while names
        // stay below 256 letters.
        EXPECT_TRUE(bytes ==
                    std::string(1, char(name.size())) + std::string(3, 0) + name + std::string(6, 0));
        RoundTrip(r);
    }
    // Null marks both the end of the index and, below, an unknown name, so the result has to be
    // tested before a record is built from it.
    EXPECT_EQ(StaticDataClassAt(kStaticDataClassCount), nullptr);
    EXPECT_EQ(StaticDataClass("DC_STATIC_DATA_76"), StaticDataClassAt(11));
    EXPECT_EQ(StaticDataClass("DC_STATIC_DATA_OBECNA"), StaticDataClassAt(16));
    EXPECT_EQ(StaticDataClass("DC_STATIC_DATA_999"), nullptr);
}

TEST_F(ReviewData, NestedRecordDefaults) {
    TVXDataClassObject unit(DC_PREHLED_JEDNOTEK_ITEM());
    EXPECT_TRUE(unit.GetBool("VZ"));
    EXPECT_EQ(unit.GetInt8("Podlazi"), 1);
    // One less than 65535, the value a dtWord item holds without a default, so this item has a
    // starting value of its own.
    EXPECT_EQ(unit.GetWord("Orientace"), 65534);
    EXPECT_EQ(unit.GetDouble("Koef vybaveni"), 1.0);
    // These items start as NaN, which keeps them apart from a real 0. NaN is unequal to itself, so
    // EXPECT_EQ could not check it.
    for (const char* item : {"GOC", "COC", "COCDPH"})
        EXPECT_TRUE(std::isnan(unit.GetDouble(item))) << item;
    EXPECT_EQ(std::string(DC_PREHLED_JEDNOTEK_ITEM()->GetItem("VZ")->description),
              Cp("Vhodná/nevhodná zástava"));

    TVXDataClassObject overview(DC_PREHLED_JEDNOTEK());
    const std::pair<const char*, double> coefficients[] = {
        {"Koef byt", 1.0},         {"Koef byt sklep", 0.7},    {"Koef byt balkon", 0.3}, {"Koef nebyt", 1.0},
        {"Koef nebyt sklep", 0.7}, {"Koef nebyt balkon", 0.3}, {"Koef garaz", 0.7}};
    for (const auto& [item, value] : coefficients)
        EXPECT_EQ(overview.GetDouble(item), value) << item;
    for (const char* list : {"Byty", "Nebyty", "Garaze", "Typy bytu", "Typy garazi", "Typy nebytu"})
        EXPECT_EQ(overview.GetList(list)->Count(), 0u) << list;
    EXPECT_EQ(overview.GetDword("Base index"), 0u);

    // The two classes have the same number of items but start with a different "DPH", 10 against
    // 20, so one cannot stand in for the other.
    TVXDataClassObject typ(DC_PREHLED_JEDNOTEK_TYP()), typN(DC_PREHLED_JEDNOTEK_TYP_N());
    EXPECT_EQ(typ.GetDouble("DPH"), 10.0);
    EXPECT_EQ(typN.GetDouble("DPH"), 20.0);
    EXPECT_EQ(typN.GetDouble("Koeficient"), 1.0);
    TVXDataClassObject srov(DC_PORBUZ_SROV_ITEM());
    EXPECT_EQ(srov.GetDouble("K7"), 1.0);
    EXPECT_EQ(srov.GetDouble("KC"), 1.0);

    TVXDataClassObject rent(DC_VYNOS_ITEM());
    EXPECT_EQ(rent.GetDword("Typ"), 0xFFFFFFFFu);
    EXPECT_TRUE(std::isnan(rent.GetDouble("Vymera")));
    EXPECT_TRUE(rent.GetBool("Take"));

    TVXDataClassObject sheet(DC_SOUBOR()), entry(DC_PODKLAD());
    EXPECT_EQ(sheet.GetDword(C("Počet stran")), 1u);
    EXPECT_EQ(entry.GetDword(C("Počet stran")), 1u);
    EXPECT_TRUE(entry.GetBool("Podklad"));
    EXPECT_FALSE(entry.GetBool(C("Příloha")));
    // The two attachment families are kept apart: DC_PODKLAD lists DC_SOUBOR and DC_COJ_PODKLAD
    // lists DC_COJ_SOUBOR. Their file records have 29 and 30 items, so mixing them would change
    // the stored layout.
    EXPECT_EQ(DC_PODKLAD()->GetItem("Soubory")->sub.DataClass(), DC_SOUBOR());
    EXPECT_EQ(DC_COJ_PODKLAD()->GetItem("Soubory")->sub.DataClass(), DC_COJ_SOUBOR());
    TVXDataClassObject cojSheet(DC_COJ_SOUBOR());
    EXPECT_EQ(cojSheet.GetDword(C("Počet stran foto")), 1u);
}

// A new protocol holds more than fixed defaults: the current date as text and a filled element
// list. Both have to be there before anything is set, and the whole has to survive a write and a
// read.
TEST_F(ReviewData, ProtocolStartsWithTodayAndTheStandardElements) {
    TVXDataClassObject p(DC_COJ_PROTOKOLY_ITEM());
    EXPECT_EQ(TVXString(p.GetString(C("Datum vyhotovení P"))), TVXDateTime::Today().DateToString(dfDot));
    EXPECT_EQ(p.GetString("Typ protokolu"), "VÝSTAVBY"_vx);
    EXPECT_EQ(p.GetDouble("Bourani dokonceno"), 100.0);
    EXPECT_EQ(p.GetByte(C("Stavba pokračuje")), 0);
    EXPECT_EQ(p.GetByte(C("Typ zprávy")), 0);
    EXPECT_EQ(p.GetDword("Ucel uziti"), 0u);
    ASSERT_NE(p.GetDataObject(C("Parcelní číslo")), nullptr);
    // The pointer refers to the record inside p, so the entry inserted through it further down
    // becomes part of p and is written with it.
    auto* attachments = dynamic_cast<TVXDataClassObject*>(p.GetDataObject("Prilohy"));
    ASSERT_NE(attachments, nullptr);
    EXPECT_EQ(attachments->GetDataClass(), DC_COJ_PODKLADY());
    TVXList* elements = p.GetList("Konstrukce");
    ASSERT_EQ(elements->Count(), 24u);
    double shares = 0;
    // Element i carries code i in "Konstrukce", so reordering the list breaks the link between
    // place and code.
    for (uint16_t i = 0; i < 24; ++i) {
        auto* e = dynamic_cast<TVXDataObject*>(elements->GetItem(i));
        shares += e->GetDouble(C("Podíl"));
        EXPECT_EQ(e->GetByte("Konstrukce"), i);
    }
    EXPECT_NEAR(shares, 100.0, 1e-9);

    TVXDataClassObject building(DC_COJ_PROTOKOLY_SUBITEM());
    EXPECT_EQ(building.GetList("Konstrukce")->Count(), 24u);

    // A protocol with a building and an attachment comes back whole.
    p.GetList("Stavby")->Insert(new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM()));
    // The file goes into the entry and the entry into the list held by attachments, which gives
    // the round trip three levels of nesting below the protocol.
    auto* entry = new TVXDataClassObject(DC_COJ_PODKLAD());
    entry->GetList("Soubory")->Insert(new TVXDataClassObject(DC_COJ_SOUBOR()));
    attachments->GetList("Podklady")->Insert(entry);
    // RoundTrip compares the bytes; the counts after it state the result in numbers. A reader that
    // added the 24 stored elements to 24 starting ones would end up with 48.
    auto back = RoundTrip(p);
    EXPECT_EQ(back->GetList("Stavby")->Count(), 1u);
    EXPECT_EQ(back->GetList("Konstrukce")->Count(), 24u);
}

// The text is cut at the first slash: the part before it goes to "Kmen" and the whole rest to both
// "Poz" and "PozDíl", so "12/3/4" gives "12" and "3/4". Without a slash the rest is empty and "PC"
// gets no trailing slash.
TEST_F(ReviewData, ParcelNumberFromText) {
    const struct {
        const char* text;
        const char* kmen;
        const char* poz;
        const char* pc;
    } cases[] = {
        {"123/4", "123", "4", "123/4"},
        {"123", "123", "", "123"},
        {"12/3/4", "12", "3/4", "12/3/4"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TVXDataClassObject pc(DC_PC());
        SetParcelNumberFromText(&pc, TVXString(c.text));
        EXPECT_EQ(AnsiString(pc.GetString("Kmen")), c.kmen);
        EXPECT_EQ(AnsiString(pc.GetString("Poz")), c.poz);
        EXPECT_EQ(AnsiString(pc.GetString(C("PozDíl"))), c.poz);
        EXPECT_EQ(AnsiString(pc.GetString("PC")), c.pc);
    }
    // Nothing is left to compare here: the call just has to return when there is no record.
    SetParcelNumberFromText(nullptr, TVXString("1/2"));
}

// A protocol of version 0 kept its parcel number as one text.
TEST_F(ReviewData, OlderProtocolGetsItsParcelNumberSplit) {
    // Two items are enough for the old layout: one whose type has changed since and one whose type
    // has not. The row with a null name ends the table, and C() keeps the name pointers valid for
    // as long as the rows need them.
    DataItem rows[] = {
        {C("Parcelní číslo"), dtString, DataItemSub(), 0, 0, 1, nullptr},
        {C("Poznámka"), dtString, DataItemSub(), 0, 0, 1, nullptr},
        {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr},
    };
    std::string bytes;
    {
        // The old layout under the protocol's name, written while the current class is out of the way.
        TVXDataClass* current = DC_COJ_PROTOKOLY_ITEM();
        // Classes are found by name and both are called DC_COJ_PROTOKOLY_ITEM, so the two must not
        // be registered side by side.
        TVXDataClass::UnRegisterDataClass(current);
        {
            // The inner block ends the life of old before the current class returns. r is declared
            // after old and so destroyed first, while its class still exists.
            TVXDataClass old("DC_COJ_PROTOKOLY_ITEM", 0, rows);
            TVXDataClassObject r(&old);
            r.SetString(C("Parcelní číslo"), TVXString("517/12"));
            r.SetString(C("Poznámka"), "stará poznámka"_vx);
            bytes = Written(r);
        }
        // Has to come before the read below, which looks the name up and must meet the version 1
        // class.
        TVXDataClass::RegisterDataClass(current);
    }
    TMemoryStream in = StreamOf(bytes);
    TVXDataClassObject back;
    back.Read(&in);
    // The bytes say version 0, yet the object that comes out is of the present class: the
    // conversion happens within Read and needs no further call.
    ASSERT_EQ(back.GetDataClass(), DC_COJ_PROTOKOLY_ITEM());
    EXPECT_EQ(back.GetString(C("Poznámka")), "stará poznámka"_vx);
    // The item kept its name but went from dtString to a nested record, so the old text is split
    // into it: "517/12" gives "517" in "Kmen" and "517/12" in "PC".
    TVXDataObject* pc = back.GetDataObject(C("Parcelní číslo"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(AnsiString(pc->GetString("Kmen")), "517");
    EXPECT_EQ(AnsiString(pc->GetString("PC")), "517/12");
    // The old layout had no such list, so these 24 elements are the starting ones.
    EXPECT_EQ(back.GetList("Konstrukce")->Count(), 24u);
}

// A new appraisal of every static record class, under a methodology shaped as the builders make it.
TEST_F(ReviewData, NewAppraisalWritesReadsAndWritesTheSameBytes) {
    for (uint32_t c = 0; c < kStaticDataClassCount; ++c) {
        TVXDataClass* statics = StaticDataClassAt(c);
        SCOPED_TRACE(statics->GetName());
        // Two ranges keep the ids distinct: indexes 0 to 12 give 129 to 141, and from 13 on the id
        // is a multiple of 256, starting with 256 * 14 = 3584.
        const uint32_t id = c < 13 ? 129 + c : 256 * (c + 1);
        auto* m = new TVXMReview(id, "REV_TST_NEW", "Nová", "Nová metodika", nullptr, nullptr);
        m->ReviewDataClass = DC_REVIEW_DATA();
        m->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
        // The id goes into the default record as well, so that the number stored in the appraisal
        // agrees with its methodology; it is compared again after reading.
        m->DefaultReviewData->SetDword("Metodika", id);
        m->StaticDataClass = statics;
        m->DefaultStaticData = new TVXDataClassObject(statics);

        TVXReview review(m);
        const std::string file = Written(review);
        // What a new appraisal writes: the nested records and their defaults are in it.
        for (const char* name : {"DC_VYNOSOVA_TRH", "DC_PREHLED_JEDNOTEK", "DC_PODKLADY", "DC_REKAPITULACE",
                                 "DC_ANALYZA", "DC_ADRESA"})
            EXPECT_NE(file.find(name), std::string::npos) << name;

        TMemoryStream in = StreamOf(file);
        TVXReview back;
        // Has to be in place before Read, so that a message raised while reading is recorded and
        // fails the check below.
        testutils::MessageBoxRecorder boxes;
        back.Read(&in);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(back.ReadOnly);
        // The same object is expected, not an equal one: back was created without a methodology,
        // and reading must find the one built above.
        EXPECT_EQ(back.Methodology, m);
        EXPECT_EQ(back.ReviewData.GetDword("Metodika"), id);
        // The starting record already has one owner, so 1 rather than 2 shows that reading does
        // not add to the defaults.
        EXPECT_EQ(back.ReviewData.GetList("Vlastnici")->Count(), 1u);
        EXPECT_EQ(back.StaticData.GetDataClass(), statics);
        EXPECT_TRUE(Written(back) == file);
        // Each pass reuses the name REV_TST_NEW, so the registry is emptied before the next
        // methodology is built.
        TVXRegReviewHierarchy::Clear();
    }
}

} // namespace
