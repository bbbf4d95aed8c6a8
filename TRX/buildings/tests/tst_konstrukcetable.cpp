// The constructions table and its analytic wear rows on building records made from the decree
// tables: building, converting, the part and construction edits, the wear rows' edits and the
// equipment editor's store.

#include "BuildingRecords.h"
#include "EditorVybaveni.h"
#include "HouseRecords.h"
#include "KonstrukceTable.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The item name contains a diacritic and is converted to the library's encoding. The static string
// keeps the returned pointer valid after the call. The wear rows spell the same item without the
// diacritic, so this name fits the parts only.
const char* Nazev() {
    static const TVXString s = "Název konstrukce"_vx;
    return s.c_str();
}

class KonstrukceTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
    }
    // The class is set first and the tables are then built for it. The categories used below are 0
    // building, 1 hall, 2 family house, 3 cottage and 4 garage.
    void Make(TVXDataClass* dc, uint8_t category, VyhlaskaCode decree = VYHLASKA_617_2006) {
        rec_.SetDataClass(dc);
        RebuildKonstrukce(rec_, category, decree);
    }
    // Each construction has one or more parts in this list and, while the two are in step, a wear
    // row for each part in the list below. Both identify a part by Konstrukce and Index.
    TVXList* Parts() { return rec_.GetList("Vybaveni"); }
    TVXList* Rows() { return rec_.GetList("Opotrebeni.Items"); }
    // Yields null if the item is not a data object; the tests check the count before they go by
    // position.
    TVXDataObject* Part(uint16_t i) { return dynamic_cast<TVXDataObject*>(Parts()->GetItem(i)); }
    TVXDataObject* Row(uint16_t i) { return dynamic_cast<TVXDataObject*>(Rows()->GetItem(i)); }
    std::string Name(uint16_t i) { return VXToUtf8(Part(i)->GetString(Nazev())); }
    // "K.I" of every wear row, in order.
    std::vector<std::string> RowIds() {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < Rows()->Count(); ++i)
            out.push_back(std::to_string(Row(i)->GetByte("Konstrukce")) + "." +
                          std::to_string(Row(i)->GetByte("Index")));
        return out;
    }
    std::vector<double> RowShares() {
        std::vector<double> out;
        for (uint16_t i = 0; i < Rows()->Count(); ++i)
            out.push_back(Row(i)->GetDouble("Podil"));
        return out;
    }
    // Returns the number given to the new construction, counted from 0, which differs from its
    // position once a construction has been split into parts.
    uint8_t AddUser(const char* name, double share) {
        auto* item = new TVXDataClassObject(DC_VYBAVENI_ITEM());
        item->SetString(Nazev(), Utf8ToVX(name));
        item->SetDouble("ZP", share);
        return AddKonstrukce(rec_, item);
    }

    TVXDataClassObject rec_;
};

// Checks the untouched table: one part of 100 % per construction, each of standard kind (S2), with
// a wear row beside it.
TEST_F(KonstrukceTable, NewFamilyHouseHas26StandardConstructions) {
    Make(DC_DOMKY(), 2);
    ASSERT_EQ(Parts()->Count(), 26u);
    ASSERT_EQ(Rows()->Count(), 26u);
    EXPECT_EQ(rec_.GetByte("Typ stavby"), 2);
    EXPECT_EQ(Name(0), "1. Základy");
    EXPECT_EQ(Name(25), "26. Ostatní");
    for (uint16_t i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        // Construction numbers count from 0, the printed names from 1.
        EXPECT_EQ(Part(i)->GetByte("Konstrukce"), i);
        EXPECT_EQ(Part(i)->GetByte("Index"), 0);
        EXPECT_EQ(Part(i)->GetByte("Podil"), 100);
        EXPECT_TRUE(Part(i)->GetBool("S2"));
        // rfind with position 0 tests whether the name starts with the number.
        EXPECT_EQ(Name(i).rfind(std::to_string(i + 1) + ". ", 0), 0u);
        EXPECT_EQ(Row(i)->GetByte("Konstrukce"), i);
        // The family-house share table is a sample without rows: the shares are not given.
        EXPECT_TRUE(std::isnan(Part(i)->GetDouble("ZP")));
    }
}

TEST_F(KonstrukceTable, GarageSharesOfTheDecreeAddUpTo100) {
    rec_.SetDataClass(DC_DOMKY());
    // Krov is set between the class and the rebuild, which Make does not allow for, so that the
    // rebuild finds it when it fills in the shares.
    rec_.SetByte("Krov", 1);
    RebuildKonstrukce(rec_, 4, VYHLASKA_540_2002);
    ASSERT_EQ(Parts()->Count(), 12u);
    double sum = 0.0;
    for (uint16_t i = 0; i < 12; ++i) {
        sum += Part(i)->GetDouble("ZP");
        // The share is written to three places: ZP and K4 of the part and OP of its wear row.
        EXPECT_DOUBLE_EQ(Part(i)->GetDouble("K4"), Part(i)->GetDouble("ZP"));
        EXPECT_DOUBLE_EQ(Row(i)->GetDouble("OP"), Part(i)->GetDouble("ZP"));
    }
    // The shares are fractions such as 28.9, so the sum is compared with a tolerance.
    EXPECT_NEAR(sum, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(Part(1)->GetDouble("ZP"), 28.9);
    EXPECT_EQ(Name(11), "12. Elektroinstalace");
}

TEST_F(KonstrukceTable, ShortListOf1994NamesTheLastRowByItsNumber) {
    Make(DC_DOMKY(), 2, VYHLASKA_178_1994);
    ASSERT_EQ(Parts()->Count(), 26u);
    EXPECT_EQ(Name(24), "25. Záchod");
    // The list of this decree has 25 names, but the table still gets 26 rows; the last has just
    // its number.
    EXPECT_EQ(Name(25), "26. ");
}

TEST_F(KonstrukceTable, RebuildKeepsBuiltTablesAndRebuildsWithoutWearRows) {
    Make(DC_BUDOVA_A_HALA(), 0);
    // The text marks the table: it survives a rebuild that keeps the parts and disappears in one
    // that makes them anew.
    Part(3)->SetString("Popis", "cihla"_vx);
    RebuildKonstrukce(rec_, 0, VYHLASKA_617_2006);
    EXPECT_EQ(Part(3)->GetString("Popis"), "cihla"_vx);
    // A table without wear rows counts as not built, so the next rebuild starts over and the
    // description is lost.
    Rows()->Clear(true);
    RebuildKonstrukce(rec_, 0, VYHLASKA_617_2006);
    EXPECT_EQ(Rows()->Count(), 26u);
    EXPECT_TRUE(Part(3)->GetString("Popis").IsEmpty());
}

// Follows a building's edits through the change to a hall: a split construction, a changed kind
// and an added construction come along, while the one the hall does not have is dropped.
TEST_F(KonstrukceTable, BuildingBecomesHall) {
    Make(DC_BUDOVA_A_HALA(), 0);
    Part(1)->SetString("Popis", "zděné"_vx);
    Part(1)->SetBool("S2", false);
    Part(1)->SetBool("S3", true);
    SplitKonstrukcePart(rec_, 1, 1);             // construction 2 in two parts
    // The split above moved everything after it down by one, so position 26 is construction number
    // 25, printed as 26.
    Part(26)->SetString("Popis", "poslední"_vx); // the building's construction 26
    // The added construction has number 26 but stands at position 27, for the same reason.
    EXPECT_EQ(AddUser("Přístavek", 2.0), 26);
    EXPECT_EQ(Name(27), "27. Přístavek");

    RebuildKonstrukce(rec_, 1, VYHLASKA_617_2006);
    EXPECT_EQ(rec_.GetByte("Typ stavby"), 1);
    ASSERT_EQ(Parts()->Count(), 27u); // 25 constructions, one of them in two parts, one added
    EXPECT_EQ(Name(1), VXToUtf8(KonstrukceName(KonstrukceList(1, VYHLASKA_617_2006), 1)));
    EXPECT_EQ(Part(1)->GetString("Popis"), "zděné"_vx);
    EXPECT_TRUE(Part(1)->GetBool("S3"));
    EXPECT_EQ(Part(2)->GetByte("Konstrukce"), 1);
    EXPECT_EQ(Part(2)->GetByte("Index"), 1);
    // The hall has 25 constructions and nowhere to put the building's last one, so its text must
    // not turn up in any part.
    for (uint16_t i = 0; i < 26; ++i)
        EXPECT_NE(Part(i)->GetString("Popis"), "poslední"_vx);
    // The added construction moves up to number 25, directly after the hall's own, and its printed
    // number follows.
    EXPECT_EQ(Part(26)->GetByte("Konstrukce"), 25);
    EXPECT_EQ(Name(26), "26. Přístavek");
    EXPECT_TRUE(Part(26)->GetBool("S5"));
    EXPECT_EQ(Rows()->Count(), 27u);
    // The wear rows mirror the parts, with the second half of the split at 1.1 and the added
    // construction last.
    EXPECT_EQ(RowIds()[2], "1.1");
    EXPECT_EQ(RowIds()[26], "25.0");
}

TEST_F(KonstrukceTable, FamilyHouseBecomesCottage) {
    Make(DC_DOMKY(), 2);
    Part(21)->SetString("Popis", "dvaadvacet"_vx);
    RebuildKonstrukce(rec_, 3, VYHLASKA_617_2006);
    ASSERT_EQ(Parts()->Count(), 22u);
    // Texts move by meaning and not by position: construction 22 of the family house is number 18
    // of the cottage.
    EXPECT_EQ(Part(17)->GetString("Popis"), "dvaadvacet"_vx);
    EXPECT_EQ(Name(17), "18. Kanalizace");
    EXPECT_EQ(Rows()->Count(), 22u);
}

TEST_F(KonstrukceTable, GarageBecomesBuildingOnlyFrom338) {
    struct Case {
        VyhlaskaCode decree;
        uint8_t typStavby;
        uint32_t parts;
    };
    // Under 173/2000 the change is refused and the garage keeps its type and 12 parts; from
    // 338/2001 on it becomes a building with 26.
    for (const Case c : {Case{VYHLASKA_173_2000, 4, 12}, Case{VYHLASKA_338_2001, 0, 26}}) {
        SCOPED_TRACE(int(c.decree));
        Make(DC_DOMKY(), 4, c.decree);
        // Construction 12 of the garage is marked to show where it lands in the building.
        Part(11)->SetString("Popis", "elektro"_vx);
        RebuildKonstrukce(rec_, 0, c.decree);
        EXPECT_EQ(rec_.GetByte("Typ stavby"), c.typStavby);
        EXPECT_EQ(Parts()->Count(), c.parts);
    }
    // Garage construction 12 sits in the building's column of construction 16.
    EXPECT_EQ(Part(15)->GetString("Popis"), "elektro"_vx);
}

TEST_F(KonstrukceTable, MapThrowsTheLibraryException) {
    // The third argument is a number in the target's list, counted from 1, and the result is its
    // source: cottage 18 takes family-house 22. A result of 0 means there is no source, as for
    // building 9 when coming from a garage.
    EXPECT_EQ(MapKonstrukce(2, 3, 18), 22);
    EXPECT_EQ(MapKonstrukce(0, 1, 25), 25);
    EXPECT_EQ(MapKonstrukce(4, 0, 9), 0);
    try {
        // The hall list ends at 25, so 26 is out of range.
        MapKonstrukce(0, 1, 26);
        FAIL() << "no exception";
    } catch (const EVXException& e) {
        // Both sides are compared in the library's own encoding, without conversion to UTF-8.
        EXPECT_EQ(std::string(e.what()), " chyba při konverzi dat při přepnutí metody"_vx.c_str());
    }
}

TEST_F(KonstrukceTable, RenumberRewritesTheWholeNumber) {
    // The digits before the point are replaced as a unit, so a change in their count (9 to 10, 100
    // to 99) leaves no stray digit. A name without a number gets one in front.
    struct Case {
        const char* name;
        uint32_t n;
        const char* expected;
    } cases[] = {{"27. Přístavek", 26, "26. Přístavek"},
                 {"9. Sklad", 10, "10. Sklad"},
                 {"100. Garáž", 99, "99. Garáž"},
                 {"Bez čísla", 5, "5. Bez čísla"}};
    for (const Case& c : cases)
        EXPECT_EQ(VXToUtf8(RenumberName(Utf8ToVX(c.name), c.n)), c.expected);
}

TEST_F(KonstrukceTable, AddAndRemoveUserConstructions) {
    Make(DC_BUDOVA_A_HALA(), 0);
    EXPECT_EQ(AddUser("A", 1.0), 26);
    EXPECT_EQ(AddUser("B", 2.0), 27);
    EXPECT_EQ(AddUser("C", 3.0), 28);
    // Position 27 is B in both lists, as no construction is split here.
    TVXDataObject* w = Row(27);
    // Added constructions are of kind 4, and their wear rows use the same number as icon. Their
    // share goes to OP and K4 as it does for the standard ones.
    EXPECT_EQ(w->GetByte("Typ"), 4);
    EXPECT_EQ(w->GetInt8("Image idx"), 4);
    EXPECT_DOUBLE_EQ(w->GetDouble("OP"), 2.0);
    EXPECT_DOUBLE_EQ(Part(27)->GetDouble("K4"), 2.0);
    EXPECT_FALSE(Part(27)->GetBool("S2"));
    EXPECT_EQ(GetImageIdx(0, 26, VYHLASKA_617_2006, 27), 4);

    // Takes B out of both lists and closes the gap: C drops from number 28 to 27 and is renamed in
    // its part and its wear row, while A and the standard constructions stay.
    RemoveKonstrukce(rec_, 27);
    ASSERT_EQ(Parts()->Count(), 28u);
    ASSERT_EQ(Rows()->Count(), 28u);
    EXPECT_EQ(Name(26), "27. A");
    EXPECT_EQ(Name(27), "28. C");
    EXPECT_EQ(Part(27)->GetByte("Konstrukce"), 27);
    EXPECT_EQ(Row(27)->GetByte("Konstrukce"), 27);
    EXPECT_EQ(VXToUtf8(Row(27)->GetString("Nazev konstrukce")), "28. C");
    EXPECT_EQ(Name(25), VXToUtf8(KonstrukceName(KonstrukceList(0, VYHLASKA_617_2006), 25)));
}

TEST_F(KonstrukceTable, SplitAndDeleteParts) {
    Make(DC_BUDOVA_A_HALA(), 0);
    // A share of 1 % cannot be halved into whole numbers, so the split is refused with -1.
    Part(0)->SetByte("Podil", 1);
    EXPECT_EQ(SplitKonstrukcePart(rec_, 0, 1), -1);
    // An odd share is divided unevenly: of 3 the existing part keeps 2 and the new one gets 1. The
    // result is the position of the new part.
    Part(1)->SetByte("Podil", 3);
    EXPECT_EQ(SplitKonstrukcePart(rec_, 1, 1), 2);
    EXPECT_EQ(Part(1)->GetByte("Podil"), 2);
    EXPECT_EQ(Part(2)->GetByte("Podil"), 1);
    // 100 into 50 and 50; the next index is one above the highest.
    EXPECT_EQ(SplitKonstrukcePart(rec_, 3, 1), 4);
    // Raising this index to 5 shows that a new part gets 6, one above the highest, and not the
    // number of parts.
    Part(3)->SetByte("Index", 5);
    Part(4)->SetByte("Podil", 40);
    EXPECT_EQ(SplitKonstrukcePart(rec_, 4, 1), 5);
    EXPECT_EQ(Part(5)->GetByte("Index"), 6);
    EXPECT_EQ(Part(3)->GetByte("Podil"), 50);
    // Only the part being split gives up share: 40 becomes 20 and 20, while its sibling keeps 50.
    EXPECT_EQ(Part(4)->GetByte("Podil"), 20);
    EXPECT_EQ(RowIds()[1], "1.0");
    EXPECT_EQ(RowIds()[2], "1.1");

    // Deleting the middle part of construction 3 (indices 5, 1, 6): its share goes to the first
    // part, the indices close up, its wear row goes.
    EXPECT_TRUE(CanDeleteKonstrukcePart(rec_, *Part(4)));
    // Extract takes the part out of the list without freeing it. KonstrukcePartDeleted still reads
    // its number, index and share afterwards, so it is deleted at the very end. The cast selects
    // the overload that takes a position.
    TVXDataObject* gone = dynamic_cast<TVXDataObject*>(Parts()->Extract(static_cast<uint16_t>(4)));
    EXPECT_TRUE(KonstrukcePartDeleted(rec_, *gone, 1));
    // 50 + 20: the first remaining part takes over the share of the deleted one.
    EXPECT_EQ(Part(3)->GetByte("Podil"), 70);
    // Indices above the deleted 1 drop by one, so 5 and 6 become 4 and 5; they are not renumbered
    // from 0.
    EXPECT_EQ(Part(3)->GetByte("Index"), 4);
    EXPECT_EQ(Part(4)->GetByte("Index"), 5);
    delete gone;

    // The only part of a construction has to stay.
    EXPECT_FALSE(CanDeleteKonstrukcePart(rec_, *Part(0)));

    // Share mode 2 leaves the wear rows alone.
    const size_t rows = Rows()->Count();
    EXPECT_EQ(SplitKonstrukcePart(rec_, 6, 2), 7);
    EXPECT_EQ(Rows()->Count(), rows);
    gone = dynamic_cast<TVXDataObject*>(Parts()->Extract(static_cast<uint16_t>(7)));
    // The result tells whether wear rows were changed, which in mode 2 they are not.
    EXPECT_FALSE(KonstrukcePartDeleted(rec_, *gone, 2));
    EXPECT_EQ(Rows()->Count(), rows);
    delete gone;
}

TEST_F(KonstrukceTable, Queries) {
    Make(DC_BUDOVA_A_HALA(), 0);
    SplitKonstrukcePart(rec_, 0, 1);
    Part(0)->SetBool("S4", true);
    Part(1)->SetBool("S4", true);
    // With both halves missing (S4) nothing is left to scale up, so the factor is 0 and not a
    // division by zero.
    EXPECT_EQ(GetPodilFactor(rec_, 0), 0.0);
    Part(1)->SetBool("S4", false);
    // One half of 50 % is present, and 100 / 50 gives 2.
    EXPECT_DOUBLE_EQ(GetPodilFactor(rec_, 0), 2.0);
    Part(1)->SetDouble("Rozestavenost", 40.0);
    double sum = 0.0;
    // Returns the completion of the one part and gives the total of the construction's parts
    // through sum: 100 + 40.
    EXPECT_DOUBLE_EQ(GetRozestavenost(rec_, 0, 1, sum), 40.0);
    EXPECT_DOUBLE_EQ(sum, 140.0);
    // A part index that does not exist gives 0, whereas a construction that does not exist counts
    // as complete, with 100 and a sum of 100.
    EXPECT_DOUBLE_EQ(GetRozestavenost(rec_, 0, 7, sum), 0.0);
    EXPECT_DOUBLE_EQ(GetRozestavenost(rec_, 99, 0, sum), 100.0);
    EXPECT_DOUBLE_EQ(sum, 100.0);
    EXPECT_EQ(GetPodil(rec_, 99, 0), 0);
    // Two parts at their default of 100 each; the 40 set above belongs to a different item and
    // does not enter here.
    EXPECT_DOUBLE_EQ(GetDokoncenostSum(rec_, 0), 200.0);
    // The kind of part (0, 0) is now 3 and its wear row says 1.
    EXPECT_TRUE(IsAmoInconsistent(rec_));
    // Giving the wear row the kind of its part brings the two lists back in step.
    SetAmoTyp(rec_, 0, 0, 3);
    EXPECT_FALSE(IsAmoInconsistent(rec_));
    // Unit icons by decree.
    EXPECT_EQ(GetImageIdx(101, 26, VYHLASKA_540_2002, 17), 7);
    EXPECT_EQ(GetImageIdx(101, 26, VYHLASKA_617_2006, 17), 6);
    EXPECT_EQ(GetImageIdx(103, 26, VYHLASKA_617_2006, 8), 7);
    EXPECT_EQ(GetImageIdx(0, 26, VYHLASKA_617_2006, 8), -1);
}

TEST_F(KonstrukceTable, UpdatePodilyFollowsCompletionInShareMode1) {
    rec_.SetDataClass(DC_DOMKY());
    rec_.SetByte("Krov", 1);
    RebuildKonstrukce(rec_, 4, VYHLASKA_540_2002);
    AddUser("Kůlna", 5.0);
    // A wrong share is planted so that the update has something to put right from the decree's
    // table.
    Part(0)->SetDouble("ZP", 1.0);
    // The item name has diacritics and must be converted. The temporary string lives until the end
    // of the statement, long enough for the call.
    Part(2)->SetDouble("Dokončenost"_vx.c_str(), 42.0);
    EXPECT_TRUE(UpdatePodily(rec_, 4, VYHLASKA_540_2002, 1));
    EXPECT_DOUBLE_EQ(Part(0)->GetDouble("ZP"), 6.0);
    // An added construction is not in the table, so its own share stays.
    EXPECT_DOUBLE_EQ(Part(12)->GetDouble("ZP"), 5.0);
    EXPECT_DOUBLE_EQ(Row(2)->GetDouble("OP"), 42.0);
    Row(2)->SetDouble("OP", 7.0);
    // In mode 2 the wear rows are left alone, so the 7 set by hand survives.
    EXPECT_TRUE(UpdatePodily(rec_, 4, VYHLASKA_540_2002, 2));
    EXPECT_DOUBLE_EQ(Row(2)->GetDouble("OP"), 7.0);
    // A category without a table is reported by false.
    EXPECT_FALSE(UpdatePodily(rec_, 77, VYHLASKA_540_2002, 1));
}

// Total life is age plus remaining life throughout, so setting the total has to adjust the
// remaining years and the wear.
TEST_F(KonstrukceTable, LifetimeButtons) {
    Make(DC_BUDOVA_A_HALA(), 1); // a hall looks up the building's table
    TVXDataObject* aged = Row(1);
    aged->SetWord("Stari", 120);
    TVXDataObject* further = Row(2);
    further->SetWord("Ziv", 250);
    // With 2 the total becomes 200. The remaining life of 250 cannot exceed it and is cut to 200,
    // which leaves an age of 0.
    SetAmoCelkZiv(rec_, 1, 2);
    EXPECT_EQ(further->GetWord("Celk ziv"), 200);
    EXPECT_EQ(further->GetWord("Ziv"), 200);
    EXPECT_EQ(further->GetWord("Stari"), 0);
    // A total life below the age is not allowed, so it is raised to the 120 years already reached;
    // nothing remains and wear is 100 %.
    SetAmoCelkZiv(rec_, 1, 0);
    EXPECT_EQ(aged->GetWord("Celk ziv"), 120);
    EXPECT_EQ(aged->GetWord("Ziv"), 0);
    EXPECT_DOUBLE_EQ(aged->GetDouble("Opot"), 100.0);
    SetAmoCelkZiv(rec_, 1, 1);
    EXPECT_EQ(Row(0)->GetWord("Celk ziv"), 175);

    int32_t lo = 0, hi = 0;
    // The limits come back through the two references. Number 200 is in none of the construction
    // lists and still gets a range.
    AmoZivotnost(0, 200, lo, hi);
    EXPECT_EQ(VXToUtf8(AmoZivotnostText(lo, hi)), "  10 - 100 let");
    AmoZivotnost(1, 1, lo, hi);
    EXPECT_EQ(VXToUtf8(AmoZivotnostText(lo, hi)), "  80 - 200 let");
}

TEST_F(KonstrukceTable, AgeSetting) {
    // Blanks around the number are accepted; signs, trailing letters and an empty text are not.
    // The largest age is 65534, one below the maximum of the 16-bit item.
    struct Case {
        const char* text;
        bool ok;
        uint16_t age;
    } cases[] = {{"300", true, 300}, {" 0 ", true, 0},  {"65534", true, 65534}, {"65535", false, 0},
                 {"-1", false, 0},   {"12a", false, 0}, {"", false, 0},         {"70000", false, 0}};
    for (const Case& c : cases) {
        // Starting from 1 lets the accepted 0 show that it was really written.
        uint16_t age = 1;
        EXPECT_EQ(ParseAmoStari(c.text, age), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(age, c.age) << c.text;
        }
    }
    Make(DC_BUDOVA_A_HALA(), 0);
    Row(0)->SetWord("Celk ziv", 600);
    // The total life of 600 stays and the rest follows from it: 600 - 300 = 300 years remain, wear
    // 50 %.
    SetAmoStari(rec_, 300);
    EXPECT_EQ(Row(0)->GetWord("Stari"), 300);
    EXPECT_EQ(Row(0)->GetWord("Ziv"), 300);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Opot"), 50.0);
}

TEST_F(KonstrukceTable, SplitAndDeleteWearRows) {
    Make(DC_BUDOVA_A_HALA(), 0);
    Row(0)->SetDouble("Podil", 0.15);
    Row(0)->SetWord("Stari", 30);
    // Halves the share and copies the other figures, such as the age. The result is the position
    // of the new row.
    EXPECT_EQ(SplitAmoRow(rec_, 0), 1);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 0.075);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Podil"), 0.075);
    EXPECT_EQ(Row(1)->GetWord("Stari"), 30);
    // Below a minimum share the split is refused; 0.15 could still be halved, 0.05 cannot.
    Row(0)->SetDouble("Podil", 0.05);
    EXPECT_EQ(SplitAmoRow(rec_, 0), -1);
    // The last row's new half goes in front of it.
    const uint16_t last = static_cast<uint16_t>(Rows()->Count() - 1);
    TVXDataObject* split = Row(last);
    EXPECT_EQ(SplitAmoRow(rec_, last), last);
    // The original object has moved down by one, which shows that the returned position belongs to
    // the new half.
    EXPECT_EQ(Row(static_cast<uint16_t>(last + 1)), split);

    // Share mode 1: the last row of a part stays; share mode 2: the last row of a construction.
    EXPECT_EQ(AmoDeleteRefusal(rec_, *Row(0), 1), nullptr);
    // Null means the row may be deleted; otherwise the text gives the reason to show.
    EXPECT_EQ(AmoDeleteRefusal(rec_, *Row(0), 2), nullptr);
    EXPECT_STREQ(AmoDeleteRefusal(rec_, *Row(2), 2), "Poslední položku dané konstrukce nelze odstranit.");
    EXPECT_STREQ(AmoDeleteRefusal(rec_, *Row(2), 1),
                 "Poslední položku dané konstrukce a typu nelze odstranit.");
    Row(0)->SetDouble("Podil", 50.0);
    Row(1)->SetDouble("Podil", 50.0);
    // As with parts, the row is taken out first and freed only after AmoRowDeleted has read its
    // share and passed it on to the remaining row.
    TVXDataObject* gone = dynamic_cast<TVXDataObject*>(Rows()->Extract(static_cast<uint16_t>(1)));
    EXPECT_EQ(AmoRowDeleted(rec_, *gone, 2), 0);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 100.0);
    delete gone;
}

TEST_F(KonstrukceTable, ShareModeSwitchBothWays) {
    Make(DC_BUDOVA_A_HALA(), 0);
    // Construction 0 in two parts of 60 and 40 %, construction 1 missing.
    Part(0)->SetByte("Podil", 60);
    // The split halves the 60, so both shares are set again below to reach 60 and 40.
    SplitKonstrukcePart(rec_, 0, 1);
    Part(0)->SetByte("Podil", 60);
    Part(1)->SetByte("Podil", 40);
    Part(2)->SetBool("S2", false);
    Part(2)->SetBool("S4", true);
    // The wear row gets the kind of its missing part, since a mismatch would make the conversion
    // rebuild the rows instead of recomputing their shares.
    SetAmoTyp(rec_, 1, 0, 3);
    ASSERT_FALSE(IsAmoInconsistent(rec_));

    // In mode 1 a row's share is counted within its part, in mode 2 within the whole construction.
    // So 100 % of a 60 % part becomes 60, and converting back restores 100.
    ConvertAmoMode(rec_, 1, 2);
    EXPECT_EQ(RowIds()[2], "1.0"); // the missing construction's only row stays
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 60.0);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Podil"), 40.0);

    ConvertAmoMode(rec_, 2, 1);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 100.0);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Podil"), 100.0);
}

TEST_F(KonstrukceTable, ShareModeRebuildWhenOutOfStep) {
    Make(DC_BUDOVA_A_HALA(), 0);
    // Construction 3 split by hand: two parts, one row; both new rows keep the row's share.
    SplitKonstrukcePart(rec_, 3, 2);
    // An unusual share makes it visible that the rebuilt rows inherit from the old one.
    Row(3)->SetDouble("Podil", 80.0);
    ASSERT_TRUE(IsAmoInconsistent(rec_));
    // The lists do not match, so the rows are made anew from the parts: 26 constructions, one of
    // them in two parts, give 27.
    ConvertAmoMode(rec_, 2, 1);
    EXPECT_EQ(Rows()->Count(), 27u);
    EXPECT_EQ(RowIds()[3], "3.0");
    EXPECT_EQ(RowIds()[4], "3.1");
    EXPECT_DOUBLE_EQ(Row(3)->GetDouble("Podil"), 80.0);
    EXPECT_DOUBLE_EQ(Row(4)->GetDouble("Podil"), 80.0);
    EXPECT_FALSE(IsAmoInconsistent(rec_));
}

TEST_F(KonstrukceTable, SplitBySections) {
    Make(DC_BUDOVA_A_HALA(), 0);
    // Adds a volume line to the original part (255) or to the extension with that index; the
    // sections are weighed by the sum of these expressions.
    auto volume = [&](const char* op, uint8_t pristavba) {
        auto* r = new TVXDataClassObject(rec_.GetListClass("OP"));
        r->SetExpression("OP", TVXExpression(op));
        r->SetByte("Pristavba", pristavba);
        rec_.GetList("OP")->Insert(r);
    };
    auto extension = [&] {
        rec_.GetList("Pristavba")->Insert(new TVXDataClassObject(rec_.GetListClass("Pristavba")));
    };
    // Adds a floor for weighing by area; type 2 marks an underground floor.
    auto floor = [&](const char* area, uint8_t typ, uint8_t pristavba) {
        auto* r = new TVXDataClassObject(rec_.GetListClass("Podlazi"));
        r->SetExpression("Plocha", TVXExpression(area));
        r->SetByte("Typ", typ);
        r->SetByte("Pristavba", pristavba);
        rec_.GetList("Podlazi")->Insert(r);
    };
    // No volume entered: nothing happens.
    extension();
    // An extension alone is not enough: without volumes there is nothing to weigh the sections by.
    EXPECT_FALSE(SplitAmoBySections(rec_, 0, false));
    volume("400+200", 255);
    volume("200", 0);
    Row(0)->SetWord("Stari", 12);
    EXPECT_TRUE(SplitAmoBySections(rec_, 0, false));
    // Both rows keep the same identity 0.0, because the row is divided by section and the
    // construction itself stays in one part.
    EXPECT_EQ(RowIds()[1], "0.0");
    // The original part has 600 and the extension 200 of 800 in total, so 100 % is divided into 75
    // and 25.
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Podil"), 75.0);
    EXPECT_DOUBLE_EQ(Row(1)->GetDouble("Podil"), 25.0);
    EXPECT_EQ(Row(1)->GetWord("Stari"), 12);
    EXPECT_TRUE(std::isnan(Row(1)->GetDouble("OP")));

    // Three sections of equal built-up area (the underground floor does not count).
    extension();
    floor("100", 0, 255);
    floor("500", 2, 255);
    floor("100", 0, 0);
    floor("100", 0, 1);
    // Construction 0 already takes up rows 0 and 1, so row 2 is construction 1. The last argument
    // switches from volume to built-up area.
    EXPECT_TRUE(SplitAmoBySections(rec_, 2, true));
    EXPECT_EQ(RowIds()[3], "1.0");
    EXPECT_EQ(RowIds()[4], "1.0");
    EXPECT_DOUBLE_EQ(Row(2)->GetDouble("Podil"), 33.33);
    EXPECT_DOUBLE_EQ(Row(3)->GetDouble("Podil"), 33.33);
    // The last section takes what is left after rounding, 100 - 33.33 - 33.33, so that the shares
    // still add up to 100.
    EXPECT_NEAR(Row(4)->GetDouble("Podil"), 33.34, 1e-9);
    // Too small a share cannot be divided among the sections, and the row is refused.
    Row(5)->SetDouble("Podil", 0.05);
    EXPECT_FALSE(SplitAmoBySections(rec_, 5, true));
}

TEST_F(KonstrukceTable, EquipmentStore) {
    TEditorVybaveni store;
    auto* item = new TVXDataClassObject(DC_EDITOR_ITEM());
    // A new item has every decree bit set, so it is offered under all decrees until a mask narrows
    // it.
    EXPECT_EQ(item->GetDword("Vyhlaska"), 0xFFFFFFFFu);
    EXPECT_EQ(item->GetByte("Stav.%", 25), 2);
    item->SetString("Nazev", "cihelné zdivo"_vx);
    item->SetByte("Konstrukce", 2);
    item->SetByte("Stav.%", 0, 5);
    // The store keeps this very object: the pointer is read again at the end of the test to check
    // its counter.
    store.AddItem(item, 101); // the units in a building share the buildings' list
    auto* twin = new TVXDataClassObject(DC_EDITOR_ITEM());
    twin->SetString("Nazev", "cihelné zdivo"_vx);
    twin->SetByte("Konstrukce", 2);
    twin->SetByte("Typ", 0); // the maker's twin gives way to the valuer's text
    store.AddItem(twin, 0);
    auto* other = new TVXDataClassObject(DC_EDITOR_ITEM());
    other->SetString("Nazev", "jen 2002"_vx);
    other->SetByte("Konstrukce", 2);
    // A mask with a single bit limits the text to one decree.
    other->SetDword("Vyhlaska", VybaveniDecreeBit(VYHLASKA_540_2002));
    store.AddItem(other, 0);
    store.AddItem(new TVXDataClassObject(DC_EDITOR_ITEM()), 7); // no list: freed
    // The hidden twin is still counted; it is left out only when offers are made.
    EXPECT_EQ(store.GetCount(0), 3);
    EXPECT_EQ(store.GetCount(7), 0);
    // A position past the end gives null.
    EXPECT_EQ(store.GetItem(3, 0), nullptr);

    // Of the three stored items one remains: the twin is hidden and the third belongs to 540/2002
    // alone. Under that decree both texts are offered.
    auto offers = VybaveniOffers(&store, VYHLASKA_617_2006, 0, 2, 5);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].kind, 1); // no class at the use counts as "S"
    EXPECT_EQ(VybaveniOffers(&store, VYHLASKA_540_2002, 0, 2, 0).size(), 2u);
    EXPECT_EQ(VybaveniOffers(&store, VYHLASKA_540_2002, 0, 2, 0)[0].kind, 1);

    StoreVybaveniItem(&store, "vlastní"_vx, 0, 2);
    // Neither a text already stored nor an empty one is added, so the count rises by one only.
    StoreVybaveniItem(&store, "vlastní"_vx, 0, 2);
    StoreVybaveniItem(&store, TVXString(), 0, 2);
    EXPECT_EQ(store.GetCount(0), 4);
    offers = VybaveniOffers(&store, VYHLASKA_617_2006, 0, 2, 0);
    ASSERT_EQ(offers.size(), 2u);
    // Kind 8 marks a text the valuer typed in, and it comes after the supplied one.
    EXPECT_EQ(offers[1].kind, 8);
    UpdateVybaveniCounter(&store, "cihelné zdivo"_vx, 0, 2); // only typed texts age
    EXPECT_EQ(item->GetByte("Counter"), 0);
    store.RemoveItem(twin, 0);
    EXPECT_EQ(store.GetCount(0), 3);
}

} // namespace
