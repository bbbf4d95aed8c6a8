/*
 * Checks the record classes of an ownership sheet and the functions that work on them. A table
 * gives the expected items of each class, which are compared with the registry, and new records
 * are checked for their starting values. The link tests share a fixture with a small appraisal
 * record: its sheets hold buildings and parcels, and a separate list pairs them by their "Index"
 * numbers, which the functions under test search and change. Two tests cover the property
 * categories and the count of farm land parcels. The last one writes a filled sheet to a stream,
 * reads it back and compares the bytes. The classes must be registered before a record is made
 * from them.
 */
#include "OwnershipRecords.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Class and item names are kept in the 8-bit code page, while the literals here are UTF-8. The
// result is returned by value, so a pointer from c_str() holds only until the end of the statement
// that made the call.
std::string Cp(const char* utf8) {
    return AnsiString(Utf8ToVX(utf8));
}

// One expected item of a class. A persist of 0 marks a working value that lives in memory and is
// left out of the stream.
struct Row {
    const char* name; // UTF-8
    uint8_t type;
    uint8_t persist;
};

// Neighbouring items mostly share their type and storage, so a run of names is given once with
// both. Leaving out the last argument means that the items are stored.
std::vector<Row> Rows(std::initializer_list<const char*> names, uint8_t type, uint8_t persist = 1) {
    std::vector<Row> rows;
    for (const char* n : names)
        rows.push_back({n, type, persist});
    return rows;
}

// The parts are appended in the order given, and that order counts: the test compares items by
// position, so a name moved from one group to another changes what is expected.
std::vector<Row> Join(std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct ClassCase {
    const char* name;
    uint16_t version;
    std::vector<Row> rows;
};

// The order of the table is checked on two levels, the items within each class and the classes
// among themselves in the registry. For a new item, put it at its real position here, and if it is
// stored in DC_LV or DC_LV_POZEMEK, raise the item counts in the round-trip test as well.
std::vector<ClassCase> ExpectedClasses() {
    return {
        {"DC_LV_VLASTNIK", 0,
         Join({Rows({"Index", "Idx", "SJMIdx1", "SJMIdx2"}, dtDword),
               Rows({"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM", "TypVlastnictvi"}, dtString),
               Rows({"TypVlastnictviCode"}, dtDword), Rows({"Nazev", "NazevSJM", "Adresa", "Adresa 2"}, dtString),
               Rows({"Vlastnik", "Vlastnik 2"}, dtDataObject), Rows({"Podil 1", "Podil 2"}, dtDword),
               Rows({"Podil"}, dtString), Rows({"AutoSJM", "IsUsed", "IsManual", "IsValidated"}, dtBool)})},
        {"DC_LV_CAST_STAVBY", 0, Rows({"Název"}, dtString)},
        {"DC_KN_REF", 0, Rows({"Id"}, dtDword)},
        {"DC_LV_STAVBA", 0,
         Join({Rows({"Index", "Idx", "IdxLV"}, dtDword), Rows({"Id"}, dtString), Rows({"Obec"}, dtDword),
               Rows({"CastObce"}, dtString), Rows({"CastObceCode"}, dtDword), Rows({"TypStavby"}, dtString),
               Rows({"TypStavbyCode", "ZpusobVyuzitiCode"}, dtDword), Rows({"ZpusobVyuziti", "CP", "CPAll"}, dtString),
               Rows({"IsUsed", "IsManual", "IsValidated"}, dtBool), Rows({"CastiBudovy"}, dtList),
               Rows({"IdLV", "IdParcela", "PomocnaIdent"}, dtString), Rows({"IsPomocnaIdent"}, dtByte),
               Rows({"TypRadBudovy"}, dtByte, 0), Rows({"TypStavu"}, dtString, 0), Rows({"RokKolaudace"}, dtDword, 0),
               Rows({"TechnickyStav"}, dtBookCode, 0), Rows({"Opotrebeni", "Rozestavenost"}, dtDouble, 0),
               Rows({"PodlaziPP", "PodlaziNP"}, dtWord, 0), Rows({"PocetBytJed", "PocetNebytJed"}, dtDword, 0),
               Rows({"PocetSekci"}, dtWord, 0), Rows({"Zavady"}, dtString, 0), Rows({"Konstrukce"}, dtBookCode, 0),
               Rows({"PopisKonstrukce"}, dtString, 0), Rows({"Vytapeni"}, dtBookCode, 0),
               Rows({"Poznamka"}, dtString, 0), Rows({"TypBudovy"}, dtDword, 0), Rows({"PopisTypJed"}, dtString),
               Rows({"RokDilciRekon", "RokCelkRekon"}, dtDword, 0), Rows({"DilciRekonstrukce", "Pozemky"}, dtList, 0),
               Rows({"JednCena", "ObestProstor", "ZastPlocha1NP", "PlochaObyt", "PlochaNebyt", "PodilByt",
                     "PodilNebyt", "UzitnaPlocha"},
                    dtDouble, 0),
               Rows({"PocetGarazi", "CenaGarazi"}, dtDword, 0)})},
        {"DC_LV_POZEMEK", 0,
         Join({Rows({"Index", "Idx", "IdxLV"}, dtDword), Rows({"Id", "PCKmen", "PCPoddeleni", "PCDil"}, dtString),
               Rows({"IsUsed", "IsManual", "IsValidated"}, dtBool), Rows({"Vymera", "CislovaniCode"}, dtDword),
               Rows({"Cislovani"}, dtString), Rows({"TypParcelyCode"}, dtDword), Rows({"TypParcely"}, dtString),
               Rows({"PuvodParcelyCode"}, dtDword), Rows({"PuvodParcely"}, dtString), Rows({"DruhPozemkuCode"}, dtDword),
               Rows({"DruhPozemku"}, dtString), Rows({"ZpusobVyuzitiCode"}, dtDword), Rows({"ZpusobVyuziti"}, dtString),
               Rows({"UrceniVymeryCode"}, dtDword), Rows({"UrceniVymery", "PomocnaIdent"}, dtString),
               Rows({"IsPomocnaIdent"}, dtByte), Rows({"Obec", "Původ"}, dtDword),
               Rows({"IdLV", "IdStavba", "Stavba"}, dtString), Rows({"StavbaIdx"}, dtDword),
               Rows({"KindOfPart"}, dtByte), Rows({"BPEJ"}, dtDword), Rows({"JC"}, dtDouble),
               Rows({"Oblast", "Druh"}, dtByte), Rows({"Druh_str"}, dtString, 0), Rows({"Bonita"}, dtByte),
               Rows({"Stari"}, dtWord), Rows({"Uprava"}, dtInt16), Rows({"LV txt"}, dtString),
               Rows({"CenaC", "HRRE"}, dtDouble), Rows({"Kód KU"}, dtDword, 0), Rows({"CenaS", "CenaB"}, dtDouble, 0)})},
        {"DC_LV_JEDNOTKA", 0,
         Join({Rows({"Index", "Idx", "IdxLV"}, dtDword), Rows({"Id"}, dtString), Rows({"Obec"}, dtDword),
               Rows({"CastObce"}, dtString), Rows({"CastObceCode"}, dtDword), Rows({"TypStavby"}, dtString),
               Rows({"TypStavbyCode"}, dtDword), Rows({"TypJednotky"}, dtString),
               Rows({"TypJednotkyCode", "ZpusobVyuzitiCode"}, dtDword),
               Rows({"ZpusobVyuziti", "CP", "CPAll", "CisloStavby", "CisloJednotky"}, dtString),
               Rows({"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"}, dtDword), Rows({"SPodil dtto"}, dtBool),
               Rows({"Podil"}, dtString), Rows({"IsUsed", "IsManual", "IsValidated"}, dtBool),
               Rows({"PomocnaIdent"}, dtString), Rows({"IsPomocnaIdent"}, dtByte), Rows({"CastiBudovy"}, dtList),
               Rows({"IdLV", "IdParcela", "IdStavba", "Stavba"}, dtString), Rows({"StavbaIdx"}, dtDword)})},
        {"DC_LV", 0,
         Join({Rows({"Id"}, dtDword), Rows({"IdKN", "Název", "Část obce"}, dtString), Rows({"Koeficient K5"}, dtDouble),
               Rows({"Index K5"}, dtByte), Rows({"Stat"}, dtString), Rows({"Region", "Okres"}, dtByte),
               Rows({"Obec"}, dtDword), Rows({"Obec pn"}, dtString), Rows({"Statut obce"}, dtByte),
               Rows({"KU"}, dtDword), Rows({"LV"}, dtString), Rows({"Kód KU", "Kód obce"}, dtDword),
               Rows({"Kód okres", "Kód region"}, dtString), Rows({"Korekce KP"}, dtDouble),
               Rows({"Počet obyvatel", "Podil 1", "Podil 2"}, dtDword),
               Rows({"Kraj TXT", "Okres TXT", "Obec TXT", "KU TXT", "LVStavba", "LVPozemek", "IdLVStavba",
                     "IdLVPozemek"},
                    dtString),
               Rows({"LVIdxStavba", "LVIdxPozemek", "SPodilS 1", "SPodilS 2", "SPodilP 1", "SPodilP 2"}, dtDword),
               Rows({"DttoLV", "DttoPodil", "IsValidated"}, dtBool),
               Rows({"Vlastnici", "Stavby", "Pozemky", "Jednotky"}, dtList), Rows({"Ulice", "ČO"}, dtString)})},
        {"DC_LV_VAZBA", 1, Rows({"IdxStavba", "IdxParcela"}, dtDword)},
    };
}

// The appraisal record's items that the link operations work on.
TVXDataClass* ReviewClass() {
    // This runs before the static rows are built, because they fetch the pointers of DC_LV() and
    // DC_LV_VAZBA() once, at the first call, and keep them for the whole run.
    RegisterOwnershipRecordClasses();
    static DataItem rows[] = {
        {"Listy vlastnictvi", dtList, DC_LV(), 0, 0, 1, nullptr},
        {"Vazby", dtList, DC_LV_VAZBA(), 0, 0, 1, nullptr},
        {"Multi LV", dtByte, 0, 0, 0, 1, nullptr},
        {"Typ nemovitosti", dtWord, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    // Rows and class are static so that they outlast the records made from them; the fixture makes
    // a new one for each test.
    static TVXDataClass dc("DC_T_OWNERSHIP_REVIEW", 0, rows);
    return &dc;
}

// GoogleTest builds a new fixture for each test, so the sheets and links of one test are not there
// in the next. Only the registered classes and the static class above are shared.
class Ownership : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterOwnershipRecordClasses(); }

    // The list takes over the new sheet, and the pointer returned is for filling it while it stays
    // in the list. Sheets are kept in the order they were added, which matters because some
    // lookups see only the first.
    TVXDataObject* AddSheet() {
        auto* sheet = new TVXDataClassObject(DC_LV());
        review.GetList("Listy vlastnictvi")->Insert(sheet);
        return sheet;
    }
    // Only "Index" is set, as this is the number by which links refer to a building or parcel.
    // Everything else keeps its starting value.
    static void Add(TVXDataObject* sheet, const char* list, TVXDataClass* dc, uint32_t index) {
        auto* r = new TVXDataClassObject(dc);
        r->SetDword("Index", index);
        sheet->GetList(list)->Insert(r);
    }
    // Nothing checks that the building or parcel exists on a sheet, so tests can also make links
    // that lead nowhere.
    void AddLink(uint32_t building, uint32_t parcel) {
        auto* link = new TVXDataClassObject(DC_LV_VAZBA());
        link->SetDword("IdxStavba", building);
        link->SetDword("IdxParcela", parcel);
        review.GetList("Vazby")->Insert(link);
    }
    // The pairs, building first and then parcel, come in list order. Comparing the whole vector
    // therefore tests both which links remain and where a new one was put.
    std::vector<std::pair<uint32_t, uint32_t>> Links() {
        std::vector<std::pair<uint32_t, uint32_t>> links;
        TVXList* list = review.GetList("Vazby");
        for (uint16_t i = 0; i < list->Count(); ++i) {
            auto* l = dynamic_cast<TVXDataObject*>(list->GetItem(i));
            links.emplace_back(l->GetDword("IdxStavba"), l->GetDword("IdxParcela"));
        }
        return links;
    }
    using Links_t = std::vector<std::pair<uint32_t, uint32_t>>;
    TVXDataClassObject review{ReviewClass()};
};

TEST_F(Ownership, ClassesHaveTheirItemsInOrder) {
    const std::vector<ClassCase> expected = ExpectedClasses();
    std::vector<uint32_t> positions;
    for (const ClassCase& c : expected) {
        SCOPED_TRACE(c.name);
        TVXDataClass* dc = TVXDataClass::FindDataClass(c.name);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetVersion(), c.version);
        EXPECT_EQ(dc->GetKind(), 0);
        // The count is asserted before the loop so that a shorter class stops the test here,
        // rather than being asked for items beyond its end.
        ASSERT_EQ(dc->GetCount(), c.rows.size());
        for (uint32_t i = 0; i < c.rows.size(); ++i) {
            const DataItem* item = dc->GetItem(i);
            EXPECT_EQ(std::string(item->name), Cp(c.rows[i].name)) << "position " << i + 1;
            EXPECT_EQ(item->type, c.rows[i].type) << c.rows[i].name;
            EXPECT_EQ(item->persist, c.rows[i].persist) << c.rows[i].name;
            EXPECT_EQ(item->description, nullptr);
        }
        // The whole registry is searched without stopping at the first match, so a class
        // registered twice adds two positions and makes the count below too large.
        for (uint32_t i = 0; i < TVXDataClass::classes->Count(); ++i)
            if (std::string(TVXDataClass::classes->KeyAt(i)) == c.name) positions.push_back(i);
    }
    ASSERT_EQ(positions.size(), expected.size());
    // Positions were collected in the order of the table, so a rising sequence means that the
    // classes were registered in that same order.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The shared classes come before them.
    for (uint32_t i = 0; i < TVXDataClass::classes->Count(); ++i)
        if (std::string(TVXDataClass::classes->KeyAt(i)) == "DC_ADRESA") {
            EXPECT_LT(i, positions.front());
        }

    // The element and nested classes.
    EXPECT_EQ(DC_LV()->GetItem("Vlastnici")->sub.DataClass(), DC_LV_VLASTNIK());
    // These links between classes decide what kind of record a list holds or a nested item is. The
    // table above compares only names, types and storage, so a wrong element class would pass
    // there unseen.
    EXPECT_EQ(DC_LV()->GetItem("Stavby")->sub.DataClass(), DC_LV_STAVBA());
    EXPECT_EQ(DC_LV()->GetItem("Pozemky")->sub.DataClass(), DC_LV_POZEMEK());
    EXPECT_EQ(DC_LV()->GetItem("Jednotky")->sub.DataClass(), DC_LV_JEDNOTKA());
    EXPECT_EQ(DC_LV_STAVBA()->GetItem("CastiBudovy")->sub.DataClass(), DC_LV_CAST_STAVBY());
    EXPECT_EQ(DC_LV_STAVBA()->GetItem("Pozemky")->sub.DataClass(), DC_KN_REF());
    EXPECT_EQ(DC_LV_JEDNOTKA()->GetItem("CastiBudovy")->sub.DataClass(), DC_LV_CAST_STAVBY());
    EXPECT_EQ(DC_LV_VLASTNIK()->GetItem("Vlastnik 2")->sub.DataClass(), DC_ADRESA());

    TVXDataClass* lv = DC_LV();
    // Registering again must leave the existing classes in place. Records and item tables hold
    // pointers to them, so a second class of the same name would no longer match theirs.
    RegisterOwnershipRecordClasses();
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_LV"), lv);
}

TEST_F(Ownership, NewRecordsHoldTheStartingValues) {
    TVXDataClassObject owner(DC_LV_VLASTNIK());
    EXPECT_EQ(owner.GetDword("TypVlastnictviCode"), 0u);
    EXPECT_EQ(owner.GetDword("Podil 1"), 1u);
    EXPECT_EQ(owner.GetDword("Podil 2"), 1u);
    // 4294967295 is the largest 32-bit value, the same bits as -1. It stands for "no number yet",
    // since 0 would look like a real index.
    EXPECT_EQ(owner.GetDword("Index"), 4294967295u);
    for (const char* item : {"Vlastnik", "Vlastnik 2"}) {
        auto* a = dynamic_cast<TVXDataClassObject*>(owner.GetDataObject(item));
        ASSERT_NE(a, nullptr) << item;
        EXPECT_EQ(a->GetDataClass(), DC_ADRESA());
        EXPECT_EQ(a->GetString("Stat"), "ČR"_vx);
        EXPECT_EQ(a->GetDword("Podil 2"), 1u);
    }
    // The two owners of one entry need separate address records, or a change to the second name
    // would overwrite the first.
    EXPECT_NE(owner.GetDataObject("Vlastnik"), owner.GetDataObject("Vlastnik 2"));
    EXPECT_EQ(owner.GetString("Vlastnik.Stat"), "ČR"_vx);

    TVXDataClassObject parcel(DC_LV_POZEMEK());
    EXPECT_EQ(parcel.GetInt16("Uprava"), 0);
    EXPECT_EQ(parcel.GetDword("Index"), 4294967295u);
    EXPECT_TRUE(parcel.GetBool("IsUsed"));
    EXPECT_EQ(parcel.GetDword("Vymera"), 0u);
    EXPECT_EQ(parcel.GetWord("Stari"), 0);
    EXPECT_EQ(parcel.GetByte("Bonita"), 1);
    EXPECT_EQ(parcel.GetByte("IsPomocnaIdent"), 1);
    EXPECT_EQ(parcel.GetByte("KindOfPart"), 0);
    EXPECT_EQ(parcel.GetByte("Oblast"), 255);
    EXPECT_EQ(parcel.GetDword("StavbaIdx"), 4294967295u);

    TVXDataClassObject building(DC_LV_STAVBA());
    // Of the number fields only "Index" and the references to other records start at the largest
    // value; "Idx" and the type codes start at 0, so the two starting values must not be mixed up.
    EXPECT_EQ(building.GetDword("Idx"), 0u);
    EXPECT_EQ(building.GetDword("TypStavbyCode"), 0u);
    EXPECT_TRUE(building.GetBool("IsUsed"));
    EXPECT_EQ(building.GetByte("IsPomocnaIdent"), 1);
    EXPECT_EQ(building.GetDword("IdxLV"), 4294967295u);

    TVXDataClassObject unit(DC_LV_JEDNOTKA());
    for (const char* item : {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"})
        EXPECT_EQ(unit.GetDword(item), 1u) << item;
    EXPECT_TRUE(unit.GetBool("SPodil dtto"));
    EXPECT_TRUE(unit.GetBool("IsUsed"));
    EXPECT_EQ(unit.GetDword("TypJednotkyCode"), 0u);
    EXPECT_EQ(unit.GetByte("IsPomocnaIdent"), 1);

    TVXDataClassObject sheet(DC_LV());
    EXPECT_EQ(sheet.GetDword("Id"), 1u);
    EXPECT_EQ(sheet.GetDouble("Korekce KP"), 0.0);
    EXPECT_EQ(sheet.GetDouble("Koeficient K5"), 1.0);
    EXPECT_EQ(sheet.GetByte("Index K5"), 0);
    EXPECT_EQ(sheet.GetByte("Region"), 11);
    EXPECT_EQ(sheet.GetByte("Okres"), 0);
    EXPECT_EQ(sheet.GetDword("Obec"), 554782u);
    // Comparing the two items with each other, not with a second constant, states the rule that
    // they start out equal, whatever the default municipality is.
    EXPECT_EQ(sheet.GetDword(Cp("Kód obce").c_str()), sheet.GetDword("Obec")) << "the municipality's code";
    EXPECT_EQ(sheet.GetString("Stat"), "ČR"_vx);
    EXPECT_EQ(sheet.GetDword(Cp("Kód KU").c_str()), 4294967295u);

    TVXDataClassObject link(DC_LV_VAZBA());
    EXPECT_EQ(link.GetDword("IdxStavba"), 4294967295u);
}

TEST_F(Ownership, RemovingLinks) {
    // Links of building 3 stand next to each other twice, so a loop that moved on after a removal
    // without looking at the same position again would leave (3,2) or (3,5) behind. Parcel 3 also
    // occurs, to show that the two kinds of number are not confused.
    for (auto [b, p] : Links_t{{3, 1}, {3, 2}, {4, 3}, {3, 4}, {3, 5}, {5, 3}})
        AddLink(b, p);
    RemoveBuildingLinks(&review, 3);
    EXPECT_EQ(Links(), (Links_t{{4, 3}, {5, 3}}));
    // Both remaining links belong to parcel 3, from buildings 4 and 5, so the call has to remove
    // all of a parcel's links and not just the first.
    RemoveParcelLinks(&review, 3);
    EXPECT_TRUE(Links().empty());
    RemoveBuildingLinks(nullptr, 3); // nothing to do
}

TEST_F(Ownership, LinkingAParcelToABuilding) {
    AddLink(2, 5);
    AddLink(1, 6);
    // The link exists already, so the list must stay as it is. Removing it and adding it again
    // would put (2,5) behind (1,6).
    LinkParcelToBuilding(&review, 2, 5);
    EXPECT_EQ(Links(), (Links_t{{2, 5}, {1, 6}}));
    // A parcel belongs to one building, so (2,5) goes when (1,5) comes. A building may have
    // several parcels, which is why (1,6) stays beside the new link.
    LinkParcelToBuilding(&review, 1, 5); // replaces the link; the new one is last
    EXPECT_EQ(Links(), (Links_t{{1, 6}, {1, 5}}));
    LinkParcelToBuilding(&review, 3, 7);
    EXPECT_EQ(Links(), (Links_t{{1, 6}, {1, 5}, {3, 7}}));

    // Links of the parcel met before its existing link stay removed.
    review.GetList("Vazby")->Clear(true);
    AddLink(8, 5);
    AddLink(9, 5);
    AddLink(2, 5);
    AddLink(4, 5);
    // The list is walked from the front: (8,5) and (9,5) are links of parcel 5 to other buildings
    // and go, then (2,5) is the wanted link and the walk ends. That is why (4,5), which comes
    // later, is still there.
    LinkParcelToBuilding(&review, 2, 5);
    EXPECT_EQ(Links(), (Links_t{{2, 5}, {4, 5}}));
}

TEST_F(Ownership, FindingLinkedBuildingsAndParcels) {
    TVXDataObject* first = AddSheet();
    TVXDataObject* second = AddSheet();
    Add(first, "Stavby", DC_LV_STAVBA(), 1);
    Add(first, "Pozemky", DC_LV_POZEMEK(), 10);
    Add(second, "Stavby", DC_LV_STAVBA(), 2);
    Add(second, "Pozemky", DC_LV_POZEMEK(), 20);
    // The six links mix good ones with ones that lead nowhere. Their order matters: parcel 13 is
    // linked first to the missing building 7 and only then to 2, and building 2 first to the
    // missing parcel 11 and only then to 20.
    AddLink(1, 10);
    AddLink(2, 11); // parcel 11 is on no sheet
    AddLink(2, 20);
    AddLink(7, 12); // building 7 is on no sheet
    AddLink(7, 13);
    AddLink(2, 13);

    // With "Multi LV" off only the first sheet is searched, so parcel 20 gives -1 because its
    // building 2 is on the second sheet; switched on, the same call gives 2. Parcel 99 has no link
    // at all, and parcel 12 only one to a building that is on no sheet.
    struct Case {
        uint8_t multi;
        uint32_t parcel;
        int32_t building;
    } byParcel[] = {
        {0, 10, 1}, {1, 10, 1}, {0, 20, -1}, {1, 20, 2}, {0, 99, -1}, {1, 12, -1},
        {1, 13, 2},  // the second link finds it
        {0, 13, -1}, // with one sheet only the first link is looked at
    };
    for (const Case& c : byParcel) {
        review.SetByte("Multi LV", c.multi);
        EXPECT_EQ(FindBuildingOfParcel(&review, c.parcel), c.building) << int(c.multi) << " " << c.parcel;
    }
    // The same rules hold the other way round. Building 2 with several sheets passes over its link
    // to parcel 11 and gives 20, while with one sheet that first link settles the result as -1.
    // Building 7 has two links, but neither parcel is on a sheet.
    struct BCase {
        uint8_t multi;
        uint32_t building;
        int32_t parcel;
    } byBuilding[] = {{0, 1, 10}, {1, 2, 20}, {0, 2, -1}, {1, 7, -1}, {0, 3, -1}};
    for (const BCase& c : byBuilding) {
        review.SetByte("Multi LV", c.multi);
        EXPECT_EQ(FindParcelOfBuilding(&review, c.building), c.parcel) << int(c.multi) << " " << c.building;
    }
    // A link whose parcel is gone stays until it is removed.
    EXPECT_EQ(Links().size(), 6u);
    // Without a record both lookups give -1, the same as for "not found", so a caller cannot tell
    // the two apart.
    EXPECT_EQ(FindBuildingOfParcel(nullptr, 10), -1);
    EXPECT_EQ(FindParcelOfBuilding(nullptr, 1), -1);
    review.GetList("Listy vlastnictvi")->Clear(true);
    // The link (1,10) is still in the list, yet the result is -1: a building counts as found only
    // if a sheet holds it.
    EXPECT_EQ(FindBuildingOfParcel(&review, 10), -1);
}

TEST_F(Ownership, PropertyCategories) {
    // The same code means different things under each methodology: code 3 gives 4 under 256, 2
    // under 2560, 1 under 768 and 0 under 129, 1280, 0 and 257. The number has to match as a
    // whole, since 257 is not treated like 256.
    struct Case {
        uint16_t methodology, code;
        uint8_t kind;
    } cases[] = {
        {256, 3, 4},     {2560, 3, 2},    {768, 3, 1},     {129, 3, 0},   {1280, 3, 0},  {2816, 31, 4},
        {256, 0, 1},     {256, 6, 2},     {256, 50, 6},    {256, 72, 6},  {256, 73, 1},  {256, 99, 8},
        {2816, 1031, 4}, {256, 105, 7},   {256, 150, 6},   {256, 500, 1}, {2561, 0, 1},  {2561, 14, 7},
        {2561, 16, 4},   {2561, 17, 5},   {2561, 21, 2},   {768, 19, 1},  {768, 20, 2},  {768, 65, 6},
        {768, 100, 4},   {768, 119, 5},   {768, 120, 2},   {768, 130, 7}, {768, 149, 7}, {768, 169, 2},
        {768, 170, 1},   {768, 65535, 1}, {0, 3, 0},       {257, 3, 0},
    };
    // Many rows sit on both sides of a limit, and these are the ones to keep when ranges change.
    // Under 768, code 119 gives 5 but 120 gives 2, and 169 gives 2 but 170 gives 1; under 256,
    // code 72 gives 6 but 73 gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(GetPropertyCategory(c.methodology, c.code), c.kind) << c.methodology << " " << c.code;
}

TEST_F(Ownership, FarmLandParcels) {
    // Builds a method's input record with the given number of parcels. Only the length of the
    // "Pozemky" list matters to the count, so empty lists stand in for real parcel records.
    auto input = [](uint32_t parcels) {
        auto list = std::make_unique<TVXList>();
        for (uint32_t i = 0; i < parcels; ++i)
            list->Insert(new TVXList);
        static DataItem rows[] = {{"Pozemky", dtList, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
        static TVXDataClass dc("DC_T_FARM_INPUT", 0, rows);
        auto r = std::make_unique<TVXDataClassObject>(&dc);
        // Releasing the pointer hands the list over to the record; if the unique_ptr kept it, it
        // would be deleted twice.
        r->SetList("Pozemky", list.release());
        return r;
    };
    // The arrays below hold only raw pointers to these records, so the owners stay in scope until
    // the end of the test.
    auto three = input(3), two = input(2), many = input(40000), more = input(30000);
    EXPECT_TRUE(IsFarmLandGridKey("SG_LESY"));
    EXPECT_FALSE(IsFarmLandGridKey("SG_POZEMKY"));
    // The key is compared with regard to case, and a null key is simply no farm land, without a
    // separate check by the caller.
    EXPECT_FALSE(IsFarmLandGridKey("sg_lesy"));
    EXPECT_FALSE(IsFarmLandGridKey(nullptr));

    const TFarmLandObject objects[] = {
        {"SG_ORNA_PUDA", three.get()}, {"SG_POZEMKY", two.get()},      {"SG_VINICE", two.get()},
        {"SG_SADY", nullptr},          {"SG_TRAVNI_POROST", two.get()}, {"SG_CHMELNICE", three.get()},
        {nullptr, three.get()},        {"SG_LESY", two.get()},
    };
    // The sum is 12. "SG_POZEMKY" is not a farm land key and its two parcels are left out, the
    // orchard has no record and adds nothing, and the entry without a key is skipped although it
    // has three parcels.
    EXPECT_EQ(CountFarmLandParcels(objects), 3 + 2 + 2 + 3 + 2);
    const TFarmLandObject noMethods[] = {{"SG_LESY", nullptr}};
    EXPECT_EQ(CountFarmLandParcels(noMethods), 0);
    EXPECT_EQ(CountFarmLandParcels({}), 0);
    // The total is kept in 16 bits: 40000 + 30000 is 70000, and 70000 - 65536 leaves 4464. Each
    // list fits on its own; only the sum runs over, and the result is expected to wrap round, not
    // to stop at the maximum.
    const TFarmLandObject wrapping[] = {{"SG_LESY", many.get()}, {"SG_SADY", more.get()}};
    EXPECT_EQ(CountFarmLandParcels(wrapping), (40000 + 30000) % 65536);
}

TEST_F(Ownership, SheetRoundTripsThroughTheRecordStream) {
    TVXDataClassObject sheet(DC_LV());
    sheet.SetString(Cp("Název").c_str(), "15");
    sheet.SetString(Cp("ČO").c_str(), "4a");
    // From here on records are nested up to three levels deep, a sheet with a building with a
    // part, so that lists within lists and records within records are both written and read.
    auto* owner = new TVXDataClassObject(DC_LV_VLASTNIK());
    owner->SetString("Vlastnik.Prijmeni", Utf8ToVX("Dvořák"));
    owner->SetString("Vlastnik 2.Prijmeni", Utf8ToVX("Dvořáková"));
    owner->SetDword("Podil 2", 2);
    sheet.GetList("Vlastnici")->Insert(owner);
    auto* building = new TVXDataClassObject(DC_LV_STAVBA());
    building->SetDword("Index", 1);
    auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
    part->SetString(Cp("Název").c_str(), Utf8ToVX("Přístavba"));
    building->GetList("CastiBudovy")->Insert(part);
    building->SetDouble("UzitnaPlocha", 88.5); // a working value, not stored
    sheet.GetList("Stavby")->Insert(building);
    auto* parcel = new TVXDataClassObject(DC_LV_POZEMEK());
    parcel->SetDword("Index", 10);
    parcel->SetString("PCKmen", "120");
    parcel->SetInt16("Uprava", -5);
    // This item and the next are not stored for a parcel. They are given values all the same, so
    // that their return to the starting state after reading means something.
    parcel->SetString("Druh_str", "pracovni");
    parcel->SetDword(Cp("Kód KU").c_str(), 123);
    sheet.GetList("Pozemky")->Insert(parcel);
    // A unit with nothing set checks that a record of starting values alone is also written and
    // counted.
    sheet.GetList("Jednotky")->Insert(new TVXDataClassObject(DC_LV_JEDNOTKA()));

    TMemoryStream m;
    sheet.Write(&m);
    const std::string bytes = testutils::Bytes(m);
    // Only the stored items are written: 45 of DC_LV, 42 of a parcel.
    EXPECT_EQ(testutils::Hex(bytes.substr(0, 15)), testutils::Hex(std::string("\x05\0\0\0DC_LV\0\0\x2D\0\0\0", 15)));
    // The head of a record is the length of the class name in four bytes, here 13, then the name
    // and a two-byte version, 4 + 13 + 2 = 19 in all. The number of items follows directly after
    // it.
    const std::string parcelHead = std::string("\x0D\0\0\0DC_LV_POZEMEK\0\0", 19);
    const size_t at = bytes.find(parcelHead);
    ASSERT_NE(at, std::string::npos);
    // The class has 46 items, four of which are not stored, so 42 is the number written. Looking
    // at the low byte is enough for a count this small.
    EXPECT_EQ(static_cast<uint8_t>(bytes[at + parcelHead.size()]), 42);
    // Item names are part of the stream, so a name that cannot be found shows that the item itself
    // was not written.
    EXPECT_EQ(bytes.find("Druh_str"), std::string::npos);
    EXPECT_EQ(bytes.find("UzitnaPlocha"), std::string::npos);

    TMemoryStream in = testutils::StreamOf(bytes);
    // The record is made without a class and takes it from the name in the stream, which the class
    // check after the read confirms.
    TVXDataClassObject back;
    back.Read(&in);
    EXPECT_EQ(back.GetDataClass(), DC_LV());
    EXPECT_EQ(back.GetString(Cp("ČO").c_str()), TVXString("4a"));
    EXPECT_EQ(back.GetString("Vlastnici.#0.Vlastnik 2.Prijmeni"), Utf8ToVX("Dvořáková"));
    EXPECT_EQ(back.GetDword("Vlastnici.#0.Podil 2"), 2u);
    EXPECT_EQ(back.GetString((std::string("Stavby.#0.CastiBudovy.#0.") + Cp("Název")).c_str()), Utf8ToVX("Přístavba"));
    // The 88.5 set before writing is gone. Items that are not stored come back with their starting
    // value, 0 here and 4294967295 for the parcel's "Kód KU", although 123 had been set there.
    EXPECT_EQ(back.GetDouble("Stavby.#0.UzitnaPlocha"), 0.0);
    EXPECT_EQ(back.GetInt16("Pozemky.#0.Uprava"), -5);
    EXPECT_TRUE(back.GetString("Pozemky.#0.Druh_str").IsEmpty());
    EXPECT_EQ(back.GetDword((std::string("Pozemky.#0.") + Cp("Kód KU")).c_str()), 4294967295u);
    EXPECT_EQ(back.GetList("Jednotky")->Count(), 1u);

    TMemoryStream again;
    back.Write(&again);
    // Writing the copy again must give the same bytes, which covers the items not checked one by
    // one above. Both sides are turned into hex so that a difference can be read in the failure
    // message.
    EXPECT_EQ(testutils::Hex(testutils::Bytes(again)), testutils::Hex(bytes));
}

} // namespace
