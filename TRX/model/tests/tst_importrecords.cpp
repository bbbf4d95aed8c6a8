// The exchange records of import filters and the import stream.

#include "ImportRecords.h"
#include "ModelRegistration.h"
#include "OwnershipRecords.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Converts a UTF-8 literal to the narrow text that item names use. The converted text is kept in a
// static vector so that the pointer outlives the call; use it before the next call, since a
// growing vector moves its strings.
const char* Cz(const char* utf8) {
    static std::vector<std::string> texts;
    texts.push_back(AnsiString(Utf8ToVX(utf8)));
    return texts.back().c_str();
}

TVXDataClass* Find(const char* name) {
    return TVXDataClass::FindDataClass(name);
}

// The library start and the model registration run once, before the first test of the suite. The
// tests then share the registered classes, so a test must leave them as it found them.
class ImportRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
    }
};

// The expected order of registration. Classes that serve as nested records stand before the ones
// that nest them: DC_SUPER_AC before DC_SUPER_OBJECT, DC_SUPER_ADRESA and DC_SUPER_PODKLADY before
// DC_SUPER_DATA. The tests use the indexes too: 1 is the file entry, 20 and 21 are the classes
// with an init.
const char* const kOrder[] = {
    "DC_SUPER_ADRESA",
    "DC_SUPER_SOUBOR",
    "DC_SUPER_PODKLAD",
    "DC_SUPER_PODKLADY",
    "DC_SUPER_LV_VLASTNIK",
    "DC_SUPER_LV_CAST_STAVBY",
    "DC_SUPER_LV_STAVBA",
    "DC_SUPER_LV_POZEMEK",
    "DC_SUPER_LV_JEDNOTKA",
    "DC_SUPER_LV",
    "DC_SUPER_OP",
    "DC_SUPER_JEDNOTKA",
    "DC_SUPER_PODLAZI",
    "DC_SUPER_POROV_TRH_ITEM",
    "DC_SUPER_VYNOS_ITEM",
    "DC_SUPER_HRBITOV_ITEM",
    "DC_SUPER_POROV_ADMIN_ITEM",
    "DC_SUPER_POZEMEK",
    "DC_SUPER_POROST",
    "DC_SUPER_AC",
    "DC_SUPER_OBJECT",
    "DC_SUPER_DATA",
};

TEST_F(ImportRecords, ClassesRegisterInTheirOrderWithTheirItemCounts) {
    // Runs parallel to kOrder, so a class added or moved there needs its number at the same index
    // here.
    const uint32_t counts[] = {21, 29, 8, 1, 23, 1, 21, 31, 34, 45, 4, 4, 9, 14, 7, 5, 5, 9, 13, 62, 31, 62};
    int32_t last = -1;
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        SCOPED_TRACE(kOrder[i]);
        TVXDataClass* dc = Find(kOrder[i]);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetVersion(), 0);
        EXPECT_EQ(dc->GetKind(), 0);
        EXPECT_EQ(dc->GetUpgrade(), nullptr);
        EXPECT_TRUE(dc->IsRegisterFlag());
        EXPECT_EQ(dc->GetCount(), counts[i]);
        EXPECT_EQ(dc->GetInit() != nullptr, i >= 20) << "only the object and the data have an init";
        // Starting at -1 makes a class that is missing from the list fail the comparison below.
        // The positions must rise, but they need not be adjacent, so other classes may be
        // registered in between.
        int32_t position = -1;
        for (uint32_t k = 0; k < TVXDataClass::classes->Count(); ++k)
            if (std::string(TVXDataClass::classes->KeyAt(k)) == kOrder[i]) position = static_cast<int32_t>(k);
        EXPECT_GT(position, last);
        last = position;
        // Only the nine photo flags of a file entry stay in memory.
        for (uint32_t k = 0; k < dc->GetCount(); ++k) {
            const DataItem* row = dc->GetItem(k);
            // The file entry has 29 items, so the flags are items 20 to 28. An item inserted
            // before them shifts this limit.
            const bool photoFlag = i == 1 && k >= 20;
            EXPECT_EQ(row->persist, photoFlag ? 0 : 1) << row->name;
            EXPECT_EQ(row->description, nullptr);
        }
    }
    // Registering again must keep the class object itself and not just an equal one, because class
    // pointers are compared directly in these tests.
    TVXDataClass* data = DC_SUPER_DATA();
    RegisterImportRecordClasses();
    EXPECT_EQ(DC_SUPER_DATA(), data);
    EXPECT_EQ(Find("DC_SUPER_DATA"), data);
}

// The exchange classes mirror the appraisal's own: same names, types and order.
TEST_F(ImportRecords, ClassesMirrorTheAppraisalClasses) {
    // One comparison: the exchange class by name, the appraisal's own class, and the two ways in
    // which the own class may have more items, namely extra rows at its end or one item that the
    // exchange class lacks.
    struct Pair {
        const char* exchange;
        TVXDataClass* own;
        uint32_t firstRows; // 0: all rows
        const char* without;
    };
    const Pair pairs[] = {
        {"DC_SUPER_ADRESA", DC_ADRESA(), 0, "Stat"},
        {"DC_SUPER_LV_VLASTNIK", DC_LV_VLASTNIK(), 0, nullptr},
        {"DC_SUPER_LV_CAST_STAVBY", DC_LV_CAST_STAVBY(), 0, nullptr},
        {"DC_SUPER_LV_JEDNOTKA", DC_LV_JEDNOTKA(), 0, nullptr},
        {"DC_SUPER_LV", DC_LV(), 0, nullptr},
        {"DC_SUPER_LV_STAVBA", DC_LV_STAVBA(), 21, nullptr},
        {"DC_SUPER_LV_POZEMEK", DC_LV_POZEMEK(), 31, nullptr},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.exchange);
        std::vector<std::pair<std::string, uint8_t>> own, exchange;
        // A row limit cuts off the tail of the own class. For DC_SUPER_LV_STAVBA the first 21 rows
        // are taken and for DC_SUPER_LV_POZEMEK the first 31, which are also their item counts in
        // the registration test.
        const uint32_t n = p.firstRows ? p.firstRows : p.own->GetCount();
        for (uint32_t k = 0; k < n; ++k)
            if (!p.without || std::string(p.own->GetItem(k)->name) != p.without)
                own.emplace_back(p.own->GetItem(k)->name, p.own->GetItem(k)->type);
        TVXDataClass* dc = Find(p.exchange);
        for (uint32_t k = 0; k < dc->GetCount(); ++k) {
            const DataItem* row = dc->GetItem(k);
            exchange.emplace_back(row->name, row->type);
            // Nested and listed classes are exchange classes too.
            if (TVXDataClass* sub = row->sub.DataClass()) {
                // With a start position of 0, rfind can match only at the beginning, so this is a
                // prefix test.
                EXPECT_EQ(std::string(sub->GetName()).rfind("DC_SUPER_", 0), 0u) << row->name;
            }
        }
        // Comparing the whole vectors checks names, types, order and number of items at once.
        EXPECT_EQ(exchange, own);
    }
}

// A nested record has to exist as soon as its parent is made, because dotted paths such as
// "Objednatel.Prijmeni" are written without creating it first.
TEST_F(ImportRecords, NewRecordsCarryTheirNestedRecords) {
    TVXDataClassObject data(DC_SUPER_DATA());
    for (const char* item : {"Objednatel", "Nemovitost"}) {
        auto* nested = dynamic_cast<TVXDataClassObject*>(data.GetDataObject(item));
        ASSERT_NE(nested, nullptr) << item;
        EXPECT_EQ(nested->GetDataClass(), DC_SUPER_ADRESA());
    }
    auto* podklady = dynamic_cast<TVXDataClassObject*>(data.GetDataObject("Podklady"));
    ASSERT_NE(podklady, nullptr);
    EXPECT_EQ(podklady->GetDataClass(), DC_SUPER_PODKLADY());
    for (const char* item : {"Objects", "ObjectsF", "Listy vlastnictvi"}) {
        TVXList* list = data.GetList(item);
        // A list that was never filled may be null or empty, and both count as no entries.
        EXPECT_TRUE(!list || list->Count() == 0) << item;
    }
    TVXDataClassObject object(DC_SUPER_OBJECT());
    auto* admin = dynamic_cast<TVXDataClassObject*>(object.GetDataObject("Admin data"));
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->GetDataClass(), DC_SUPER_AC());
}

// Entry i of a list item, as a record.
TVXDataObject* Entry(TVXDataObject* record, const char* list, uint16_t i) {
    // A null record or a missing list gives null instead of a crash, so the result of another
    // lookup can be passed in directly.
    TVXList* entries = record ? record->GetList(list) : nullptr;
    // The cast also gives null for an entry that is no record, which the callers catch with
    // ASSERT_NE.
    return entries ? dynamic_cast<TVXDataObject*>(entries->GetItem(i)) : nullptr;
}

// Gives the list of an item and creates it on first use, since a new record may hold null there.
// The list is fetched again at the end, so the caller gets what the record holds after SetList.
TVXList* ListOf(TVXDataObject* record, const char* item) {
    TVXList*& list = record->GetList(item);
    if (!list) record->SetList(item, new TVXList);
    return record->GetList(item);
}

// What a filter hands over: an order with its client, sources with a file entry, an object with a
// floor and its unit, administrative data and an ownership sheet with an owner.
std::string BuildFilterStream() {
    // The root record lives on the stack, while the entries below are made with new and handed to
    // the lists. None of them is deleted here.
    TVXDataClassObject data(DC_SUPER_DATA());
    data.SetDword("Metodika", 2816);
    data.SetString(Cz("Datum započtení"), "15.3.2007");
    data.SetString("Objednatel.Prijmeni", Utf8ToVX("Dvořák"));
    data.SetBool("Check hluk", true);

    auto* podklad = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_PODKLAD"));
    podklad->SetString("Text", "Výpis z katastru"_vx);
    auto* soubor = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_SOUBOR"));
    soubor->SetString("Titulek", "Snímek"_vx);
    // Set to true on purpose: a new entry read from the stream must show false, which proves that
    // the flag was not written.
    soubor->SetBool("IsDruhFoto1", true); // memory only
    ListOf(podklad, "Soubory")->Insert(soubor);
    ListOf(data.GetDataObject("Podklady"), "Podklady")->Insert(podklad);

    auto* object = new TVXDataClassObject(DC_SUPER_OBJECT());
    object->SetString("Name", "Rodinný dům"_vx);
    object->SetWord("Stari", 35);
    auto* floor = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_PODLAZI"));
    // The expression uses a decimal comma: 12 * 8.5 gives 102, the value that the reading test
    // expects after evaluating it.
    floor->SetExpression("Plocha", TVXExpression("12*8,5"));
    auto* unit = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_JEDNOTKA"));
    unit->SetString("Nazev", "Byt 1");
    ListOf(floor, "Jednotky")->Insert(unit);
    ListOf(object, "Podlazi")->Insert(floor);
    object->SetByte("Admin data.Konstrukce RD", 3);
    ListOf(&data, "Objects")->Insert(object);

    auto* lv = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_LV"));
    lv->SetString("LV", "1234");
    auto* owner = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_SUPER_LV_VLASTNIK"));
    owner->SetString("Nazev", "Dvořák Jan"_vx);
    owner->SetDword("Podil 2", 2);
    ListOf(lv, "Vlastnici")->Insert(owner);
    ListOf(&data, "Listy vlastnictvi")->Insert(lv);

    TMemoryStream m;
    data.Write(&m);
    return testutils::Bytes(m);
}

TEST_F(ImportRecords, AFilterStreamReadsIntoARecord) {
    const std::string bytes = BuildFilterStream();
    TMemoryStream stream = testutils::StreamOf(bytes);
    // The caller owns the record that ReadImportStream returns, hence the unique_ptr.
    std::unique_ptr<TVXDataClassObject> data(ReadImportStream(&stream));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDataClass(), DC_SUPER_DATA());
    EXPECT_EQ(data->GetDword("Metodika"), 2816u);
    EXPECT_EQ(data->GetString(Cz("Datum započtení")), TVXString("15.3.2007"));
    EXPECT_EQ(data->GetString("Objednatel.Prijmeni"), Utf8ToVX("Dvořák"));
    // Nothing was put into this address, so it must come back empty and must not pick up the
    // client's values.
    EXPECT_TRUE(data->GetString("Nemovitost.Prijmeni").IsEmpty());
    EXPECT_TRUE(data->GetBool("Check hluk"));
    // Each "%" in a path stands for a list entry and takes its index from the arguments. Here the
    // path goes through the nested record, its list and entry 0 to the text.
    EXPECT_EQ(data->GetString("Podklady.Podklady.%.Text", 0), "Výpis z katastru"_vx);
    // For items two lists deep the outer entry is fetched first, which leaves a single index for
    // each path.
    TVXDataObject* podklad = Entry(data->GetDataObject("Podklady"), "Podklady", 0);
    ASSERT_NE(podklad, nullptr);
    EXPECT_EQ(podklad->GetString("Soubory.%.Titulek", 0), "Snímek"_vx);
    EXPECT_FALSE(podklad->GetBool("Soubory.%.IsDruhFoto1", 0)) << "never in the stream";
    EXPECT_EQ(data->GetString("Objects.%.Name", 0), "Rodinný dům"_vx);
    TVXDataObject* object = Entry(data.get(), "Objects", 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetWord("Stari"), 35);
    EXPECT_EQ(object->GetByte("Admin data.Konstrukce RD"), 3);
    EXPECT_DOUBLE_EQ(object->GetExpression("Podlazi.%.Plocha", 0).Evaluate(), 102.0);
    TVXDataObject* floor = Entry(object, "Podlazi", 0);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetString("Jednotky.%.Nazev", 0), TVXString("Byt 1"));
    TVXDataObject* lv = Entry(data.get(), "Listy vlastnictvi", 0);
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->GetString("LV"), TVXString("1234"));
    EXPECT_EQ(lv->GetDword("Vlastnici.%.Podil 2", 0), 2u);

    // Written again, the record gives the same bytes.
    TMemoryStream again;
    // Equal bytes show that reading lost and reordered nothing that the stream carries. The photo
    // flag does not disturb this, as it is not written either time.
    data->Write(&again);
    EXPECT_EQ(testutils::Bytes(again), bytes);
}

TEST_F(ImportRecords, AFilterMayLeaveItemsOutAndAddItsOwn) {
    // A filter's idea of the record: one item of ours, one unknown, the client as another class.
    DataItem rows[] = {
        {"Metodika", dtDword, 0, 0, 0, 1, nullptr},
        {"Filtr verze", dtString, 0, 0, 0, 1, nullptr},
        {"Objednatel", dtDataObject, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // The class bears the name of the import record but has three rows of its own, so the stream
    // is accepted by its name while its layout differs from the registered class.
    TVXDataClass filterClass("DC_SUPER_DATA", 0, rows, 0, nullptr, nullptr, false);
    TVXDataClassObject record(&filterClass);
    record.SetDword("Metodika", 256);
    record.SetString("Filtr verze", "2.1");
    // A new import record has an address under "Objednatel". Another class is used here so that
    // the check below can tell the stored record from the default one.
    TVXDataClassObject client(TVXDataClass::FindDataClass("DC_SUPER_PODKLADY"));
    record.SetDataObject("Objednatel", &client);
    TMemoryStream m;
    record.Write(&m);
    // The client lives on the stack, so it is detached before the record is destroyed.
    record.SetDataObject("Objednatel", nullptr);

    m.SetPosition(0);
    std::unique_ptr<TVXDataClassObject> data(ReadImportStream(&m));
    EXPECT_EQ(data->GetDword("Metodika"), 256u);
    EXPECT_EQ(data->TestData("Filtr verze"), 0) << "unknown items are skipped";
    TVXList* sheets = data->GetList("Listy vlastnictvi");
    EXPECT_TRUE(!sheets || sheets->Count() == 0);
    auto* objednatel = dynamic_cast<TVXDataClassObject*>(data->GetDataObject("Objednatel"));
    ASSERT_NE(objednatel, nullptr);
    EXPECT_EQ(objednatel->GetDataClass(), DC_SUPER_PODKLADY()) << "the stream names the class";
    // The filter's class has no "Nemovitost", so the nested address that a new record starts with
    // must still be there.
    auto* nemovitost = dynamic_cast<TVXDataClassObject*>(data->GetDataObject("Nemovitost"));
    ASSERT_NE(nemovitost, nullptr);
    EXPECT_EQ(nemovitost->GetDataClass(), DC_SUPER_ADRESA());
}

TEST_F(ImportRecords, TruncatedOrForeignStreamsFailCleanly) {
    const std::string bytes = BuildFilterStream();
    // Cuts at every length from 0 to 64 and then at every seventh (71, 78 and so on). The full
    // length is left out, because that stream is valid.
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 64 ? 1 : 7)) {
        SCOPED_TRACE(cut);
        TMemoryStream stream = testutils::StreamOf(bytes.substr(0, cut));
        // If a cut stream were accepted, the delete would free the record and the missing
        // exception would fail the test.
        EXPECT_THROW(delete ReadImportStream(&stream), EVXException);
    }

    // A complete, well-formed stream of a registered class, so the refusal can come only from the
    // class being the wrong one.
    TVXDataClassObject address(DC_SUPER_ADRESA());
    TMemoryStream m;
    address.Write(&m);
    m.SetPosition(0);
    try {
        delete ReadImportStream(&m);
        FAIL() << "another record was taken for the import";
    } catch (const EVXException& e) {
        // The message has to name the class that was expected, so that the user of a filter can
        // see what is wrong with its output.
        EXPECT_NE(AnsiString(e.Message()).find("DC_SUPER_DATA"), std::string::npos);
    }
}

} // namespace
