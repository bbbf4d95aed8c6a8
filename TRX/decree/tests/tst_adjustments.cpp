/*
 * Checks the price adjustments of a building's input record, first one at a time, then as the
 * chain that the building computations share. An Apply function takes a price, returns the
 * adjusted one and keeps the price it was given in its sub-record under "Vychozi cena". The
 * matching report function gets no price of its own, so it works from that stored one and needs an
 * Apply on the same record first. The Check functions put their findings in a list instead. The
 * tests share one fixture record, new for each test but reused by the cases inside a test.
 */
#include "AdjustmentRecords.h"
#include "Adjustments.h"
#include "BuildingRecords.h"
#include "CalcInfo.h"
#include "ConstructionShares.h"
#include "HouseRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Finding = std::pair<std::string, std::string>; // UTF-8 text, item

// Flattens a check's list into text and item pairs in list order, so comparing with an expected
// vector also fixes the order and number of the findings. The kind is tested here, as the pairs do
// not carry it.
std::vector<Finding> Errors(const TVXConsistList& list) {
    std::vector<Finding> out;
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.GetItem(i).kind, citError);
        out.emplace_back(VXToUtf8(list.GetItem(i).text), VXToUtf8(list.GetItem(i).item));
    }
    return out;
}

// NaN stands for a number that is not given. It compares unequal to everything, itself included,
// so an expected NaN has to be tested with isnan.
const double kNaN = NaN_Double();

// The input record of a building with its adjustment sub-records.
class Adjustments : public ::testing::Test {
protected:
    // Runs once, before the first fixture object exists: the record member is built from
    // DC_BUDOVA_A_HALA(), so the record classes have to be registered by then.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterHouseRecordClasses();
    }
    // The dotted paths used below, such as "Pamatka.Kategorie pamatky", lead through these
    // sub-records. Two tests call SetUp() again for each case, to get sub-records without the rows
    // of the case before.
    void SetUp() override {
        for (const char* sub : {"Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil"})
            record.CreateDataObject(sub);
    }
    // The row's class is asked from the list it goes into, so the field names fit whichever path
    // is given. The row stays in the list; the pointer returned is for filling it in.
    TVXDataObject* AddRow(const char* listPath) {
        auto* row = new TVXDataClassObject(record.GetListClass(listPath));
        record.GetList(listPath)->Insert(row);
        return row;
    }
    // A price of NaN makes a row whose price is not given, which is not the same input as a price
    // of 0.
    void AddArt(const char* name, double price) {
        TVXDataObject* art = AddRow("Pamatka.Umelecke predmety");
        art->SetString("Nazev predmetu", Utf8ToVX(name));
        art->SetDouble("Cena predmetu", price);
    }
    // Share and completion are percentages: a share of 40 at completion 50 lacks 40 * 50 / 100 =
    // 20 % of the building.
    void AddUnfinished(const char* name, double share, double completion) {
        TVXDataObject* row = AddRow("Nedostavba.Konstrukce");
        row->SetString("Jmeno konstrukce", Utf8ToVX(name));
        row->SetDouble("Obj podil konstrukce", share);
        row->SetDouble("Rozestavenost konstrukce", completion);
    }
    // Adds a row to the building's own "Vybaveni", not to "Nedostavba.Konstrukce". Only the
    // adjustment called with 1 as its last argument is tested with these rows.
    void AddElement(double zp, double completion) {
        TVXDataObject* row = AddRow("Vybaveni");
        row->SetDouble("ZP", zp);
        row->SetDouble("Rozestavenost", completion);
    }

    TVXDataClassObject record{DC_BUDOVA_A_HALA()};
};

// One monument case: the record's input and the price, then the result and the two flags that
// ApplyPamatka hands back through its reference parameters.
struct PamatkaCase {
    const char* name;
    VyhlaskaCode code;
    bool pamatka;
    // Under 178/1994 category 0 doubles the price, while 1 and 2 both multiply it by five and mark
    // a national monument.
    uint8_t category;
    // NaN_Word is an age not given: K7 then stays at 1.2, so 100 000 becomes 100 000 * 2 * 1.2 =
    // 240 000.
    uint16_t age;
    double naklady;
    std::vector<double> arts;
    double price;
    double expected;
    // Follows the monument flag, not a change of price: it is true under 127/1999, where the price
    // stays at 100 000, and false where art alone raises it to 101 000.
    bool used;
    bool wearAllowed;
};

// The cases cover three regimes: coefficients and art under 178/1994, art alone under 295/1995 and
// 279/1997, and an unchanged price from 127/1999. National with art: 760 000 - 10 000 + 1000 = 751
// 000.
TEST_F(Adjustments, MonumentByDecree) {
    const PamatkaCase cases[] = {
        // K7 = 0.0005 * 33 + 1.2 = 1.2165; 123 456.78 * 2 * 1.2165 = 300 370.345 74.
        {"monument 178/1994", VYHLASKA_178_1994, true, 0, 33, 0, {}, 123456.78, 300370.35, true, true},
        {"age not given", VYHLASKA_178_1994, true, 0, NaN_Word, 0, {}, 100000, 240000, true, true},
        // K7 = 1.52: 100 000 * 5 * 1.52 less the restoration costs, without wear.
        {"national 178/1994", VYHLASKA_178_1994, true, 1, 40, 50000, {}, 100000, 710000, true, false},
        {"national, costs not given", VYHLASKA_178_1994, true, 1, 40, kNaN, {}, 100000, 760000, true, false},
        {"national with art", VYHLASKA_178_1994, true, 2, 40, 10000, {1000}, 100000, 751000, true, false},
        {"monument 295/1995 keeps the price",
         VYHLASKA_295_1995,
         true,
         1,
         40,
         0,
         {1500.5, 2000},
         100000,
         103500.5,
         true,
         true},
        {"art without monument 279/1997",
         VYHLASKA_279_1997,
         false,
         0,
         0,
         0,
         {1000, kNaN},
         100000,
         101000,
         false,
         true},
        {"art ignored from 127/1999", VYHLASKA_127_1999, true, 1, 40, 0, {1000}, 100000, 100000, true, true},
        {"nothing", VYHLASKA_540_2002, false, 0, 0, 0, {}, 100000, 100000, false, true},
    };
    for (const PamatkaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Art rows would otherwise pile up from case to case: the 1000 of "national with art"
        // would be added to the 3500.5 of the 295/1995 case. It has to come before the fields are
        // set, as it makes their sub-records anew.
        SetUp();
        record.SetBool("Pamatka.Is pamatka", c.pamatka);
        record.SetByte("Pamatka.Kategorie pamatky", c.category);
        record.SetWord("Opotrebeni.Stari", c.age);
        record.SetDouble("Pamatka.Naklady na obnoveni", c.naklady);
        for (double art : c.arts)
            AddArt("obraz", art);
        bool used = false;
        bool wearAllowed = false;
        // The tolerance is far below a hundredth, so this also proves the rounding: 300 370.345 74
        // has to come back as 300 370.35.
        EXPECT_NEAR(ApplyPamatka(&record, c.code, c.price, used, wearAllowed), c.expected, 1e-6);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(wearAllowed, c.wearAllowed);
        // The price is stored as it came in, before coefficients, costs and art. PamatkaReportData
        // starts from it again.
        EXPECT_EQ(record.GetDouble("Pamatka.Vychozi cena"), c.price);
    }
}

// The report is built three times over while single fields of the record change. "Vychozi cena"
// stays at 100 000 throughout, since Apply runs just once.
TEST_F(Adjustments, MonumentReport) {
    record.SetBool("Pamatka.Is pamatka", true);
    record.SetByte("Pamatka.Kategorie pamatky", 1);
    record.SetWord("Opotrebeni.Stari", 40);
    record.SetDouble("Pamatka.Naklady na obnoveni", 50000);
    AddArt("socha", 1000);
    bool used = false, wear = false;
    // Called for what it stores in the record; the price it returns and the two flags are not
    // looked at here.
    ApplyPamatka(&record, VYHLASKA_178_1994, 100000, used, wear);

    auto r = PamatkaReportData(&record, VYHLASKA_178_1994);
    EXPECT_EQ(r->GetDataClass(), DC_KULTURNI_PAMATKA_V());
    EXPECT_TRUE(r->GetBool("IS KOEF"));
    EXPECT_TRUE(r->GetBool("IS NARODNI"));
    EXPECT_TRUE(r->GetBool("IS NAKLADY"));
    EXPECT_DOUBLE_EQ(r->GetDouble("K6"), 5.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("K7"), 1.52);
    // 100 000 * 5 * 1.52 = 760 000, less 50 000 of costs gives MCENA2, and the statue's 1000 on
    // top gives the new price of 711 000.
    EXPECT_DOUBLE_EQ(r->GetDouble("MCENA1"), 760000);
    EXPECT_DOUBLE_EQ(r->GetDouble("MCENA2"), 710000);
    EXPECT_DOUBLE_EQ(r->GetDouble("PREDMETY CELKEM"), 1000);
    EXPECT_DOUBLE_EQ(r->GetDouble("NOVA CENA"), 711000);

    // Without costs there is nothing to deduct, so MCENA2 equals MCENA1 and the flag for the costs
    // is off.
    record.SetDouble("Pamatka.Naklady na obnoveni", kNaN);
    r = PamatkaReportData(&record, VYHLASKA_178_1994);
    EXPECT_FALSE(r->GetBool("IS NAKLADY"));
    EXPECT_DOUBLE_EQ(r->GetDouble("MCENA2"), 760000);

    // An ordinary monument of the same age: K7 = 0.0005 * 40 + 1.2 = 1.22, so 100 000 * 2 * 1.22 =
    // 244 000, and 245 000 with the statue.
    record.SetByte("Pamatka.Kategorie pamatky", 0);
    r = PamatkaReportData(&record, VYHLASKA_178_1994);
    EXPECT_FALSE(r->GetBool("IS NARODNI"));
    EXPECT_DOUBLE_EQ(r->GetDouble("K6"), 2.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("K7"), 1.22);
    EXPECT_DOUBLE_EQ(r->GetDouble("MCENA1"), 244000);
    EXPECT_DOUBLE_EQ(r->GetDouble("MCENA2"), 244000);
    EXPECT_DOUBLE_EQ(r->GetDouble("NOVA CENA"), 245000);

    // Where no coefficient applies, "NOVA CENA" carries the art total alone, without the 100 000.
    // Under 127/1999 art no longer counts, which leaves 0.
    r = PamatkaReportData(&record, VYHLASKA_279_1997);
    EXPECT_FALSE(r->GetBool("IS KOEF"));
    EXPECT_DOUBLE_EQ(r->GetDouble("NOVA CENA"), 1000);
    r = PamatkaReportData(&record, VYHLASKA_127_1999);
    EXPECT_DOUBLE_EQ(r->GetDouble("PREDMETY CELKEM"), 0);
    EXPECT_DOUBLE_EQ(r->GetDouble("NOVA CENA"), 0);
}

// A price of 0 and a price of NaN are both reported as not filled in. The first row lacks price
// and name and gives two findings, price first; the second gives one; the complete third row gives
// none.
TEST_F(Adjustments, MonumentCheckValidatesArtUntil279_1997) {
    TVXDataObject* pamatka = record.GetDataObject("Pamatka");
    pamatka->SetBool("Is pamatka", true);
    AddArt("", 0);
    AddArt("obraz", kNaN);
    AddArt("socha", 10);
    const std::vector<Finding> expected = {{"Musí být vyplněna položka cena.", "Cena predmetu"},
                                           {"Musí být vyplněna položka název.", "Nazev predmetu"},
                                           {"Musí být vyplněna položka cena.", "Cena predmetu"}};
    TVXConsistList list;
    // The return value is 0 although three findings were added, so the list is what tells whether
    // the record is in order.
    EXPECT_EQ(CheckPamatka(pamatka, list, VYHLASKA_279_1997), 0);
    EXPECT_EQ(Errors(list), expected);
    TVXConsistList later;
    CheckPamatka(pamatka, later, VYHLASKA_127_1999);
    EXPECT_EQ(later.Count(), 0);
    // The faulty rows are still in the record; clearing the monument flag alone silences the
    // check, even under a decree that validates art.
    pamatka->SetBool("Is pamatka", false);
    TVXConsistList notMonument;
    CheckPamatka(pamatka, notMonument, VYHLASKA_178_1994);
    EXPECT_EQ(notMonument.Count(), 0);
}

// The coefficient is 1 less the missing part, the sum of share * (100 - completion) / 100 in
// percent, rounded to the hundredth. For 60 at 100 and 40 at 50, 20 % is missing and k is 0.8.
TEST_F(Adjustments, UnfinishedFromItsConstructions) {
    struct Case {
        const char* name;
        bool unfinished;
        std::vector<std::pair<double, double>> rows; // share, completion
        double expected;
        double k;
        bool used;
    };
    const Case cases[] = {
        {"60 % done, 40 % half done", true, {{60, 100}, {40, 50}}, 123456.78 * 0.8, 0.8, true},
        // A row without a share adds nothing; one without completion counts as not built.
        {"share not given", true, {{60, 50}, {kNaN, 20}}, 123456.78 * 0.7, 0.7, true},
        {"completion not given", true, {{80, 100}, {20, kNaN}}, 123456.78 * 0.8, 0.8, true},
        // 0.01 * 66.6 * 33.3 = 22.1778 -> 22.18; k = 0.7782.
        {"rounded", true, {{33.3, 33.4}}, 123456.78 * 0.7782, 0.7782, true},
        {"not unfinished", false, {{60, 50}}, 123456.78, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the construction rows of the previous case, whose missing percentages would be
        // summed into this one.
        SetUp();
        record.SetBool("Nedostavba.Is nedostavba", c.unfinished);
        for (const auto& [share, completion] : c.rows)
            AddUnfinished("strop", share, completion);
        bool used = false;
        // The last argument 0 takes the rows of "Nedostavba.Konstrukce". The coefficient is
        // rounded but the price is not: 123 456.78 * 0.8 is expected as 98 765.424, which a result
        // rounded to hundredths would miss.
        EXPECT_NEAR(ApplyNedostavba(&record, VYHLASKA_540_2002, 123456.78, used, 0), c.expected, 1e-6);
        EXPECT_EQ(used, c.used);
        EXPECT_NEAR(record.GetDouble("Nedostavba.Koeficient"), c.k, 1e-12);
        EXPECT_TRUE(record.GetBool("Nedostavba.Is simple"));
        EXPECT_EQ(record.GetDouble("Nedostavba.Vychozi cena"), 123456.78);
    }
}

// With 1 as the last argument the completion comes from the building's own elements, weighted by
// "ZP": (40 * 50 + 35 * 100 + 25 * 100) / 100 = 80 %.
TEST_F(Adjustments, UnfinishedFromTheBuildingsCompletion) {
    AddElement(40, 50);
    AddElement(35, 100);
    AddElement(25, 100);
    bool used = false;
    // Not unfinished: the rows' completion of 80 % does not count.
    EXPECT_EQ(ApplyNedostavba(&record, VYHLASKA_540_2002, 100000, used, 1), 100000);
    EXPECT_FALSE(used);
    EXPECT_EQ(record.GetDouble("Nedostavba.Koeficient"), 1.0);
    EXPECT_FALSE(record.GetBool("Nedostavba.Is simple"));

    // This flag sits on the building itself. The adjustment called with 0 reads "Nedostavba.Is
    // nedostavba" instead, so setting the wrong one leaves the price as it was.
    record.SetBool("Is nedostavba", true);
    EXPECT_NEAR(ApplyNedostavba(&record, VYHLASKA_540_2002, 100000, used, 1), 80000, 1e-6);
    EXPECT_TRUE(used);
    EXPECT_NEAR(record.GetDouble("Nedostavba.Koeficient"), 0.8, 1e-12);
    // The adjustment also writes the completion it worked out into the building's record.
    EXPECT_NEAR(record.GetDouble("Rozestavenost"), 80, 1e-9);
    auto r = NedostavbaReportData(&record);
    EXPECT_FALSE(r->GetBool("Var 1"));
    EXPECT_NEAR(r->GetDouble("Koeficient R"), 0.8, 1e-12);
    EXPECT_NEAR(r->GetDouble("Nova cena"), 80000, 1e-6);
    // The list of constructions belongs to the simple way only; here it stays empty, just as "Var
    // 1" is off.
    EXPECT_EQ(ListCount(r->GetList("Konstrukce")), 0);

    // An empty list would give completion 0 when unfinished; a finished building keeps its price.
    record.GetList("Vybaveni")->Clear(true);
    record.SetBool("Is nedostavba", false);
    bool unused = false;
    EXPECT_EQ(ApplyNedostavba(&record, VYHLASKA_540_2002, 100000, unused, 1), 100000);
    EXPECT_EQ(NedostavbaReportData(&record)->GetDouble("Nova cena"), 100000);
    EXPECT_EQ(ApplyNedostavba(&record, VYHLASKA_540_2002, 100000, unused, 2), 100000);
    EXPECT_FALSE(unused);
}

// Missing parts are 60 * 0 / 100 = 0 and 40 * 50 / 100 = 20, so "Procento R" is 20 and 150 000
// becomes 120 000.
TEST_F(Adjustments, UnfinishedReportListsTheConstructions) {
    record.SetBool("Nedostavba.Is nedostavba", true);
    AddUnfinished("základy", 60, 100);
    AddUnfinished("střecha", 40, 50);
    bool used = false;
    ApplyNedostavba(&record, VYHLASKA_540_2002, 150000, used, 0);
    auto r = NedostavbaReportData(&record);
    EXPECT_EQ(r->GetDataClass(), DC_NEDOKONCENA_STAVBA_V());
    EXPECT_TRUE(r->GetBool("Var 1"));
    EXPECT_FALSE(r->GetBool("Var 2"));
    EXPECT_FALSE(r->GetBool("Var 3"));
    EXPECT_DOUBLE_EQ(r->GetDouble("Procento R"), 20);
    EXPECT_DOUBLE_EQ(r->GetDouble("Koeficient R"), 0.8);
    EXPECT_DOUBLE_EQ(r->GetDouble("Nova cena"), 120000);
    TVXList* rows = r->GetList("Konstrukce");
    // Stops the test when the count is wrong, since the lines below read the rows by index.
    ASSERT_EQ(ListCount(rows), 2);
    TVXDataObject* second = ListRecord(rows, 1);
    EXPECT_EQ(VXToUtf8(second->GetString("Nazev konstrukce")), "střecha");
    EXPECT_DOUBLE_EQ(second->GetDouble("Podil K"), 40);
    EXPECT_DOUBLE_EQ(second->GetDouble("Rozest K"), 50);
    EXPECT_DOUBLE_EQ(second->GetDouble("Soucin"), 20);
    EXPECT_DOUBLE_EQ(ListRecord(rows, 0)->GetDouble("Soucin"), 0);
}

// A share of 0 or NaN counts as missing, and within a row the share is reported before the name.
// The same rows give no finding until the building is marked unfinished.
TEST_F(Adjustments, UnfinishedCheck) {
    AddUnfinished("", 0, 50);
    AddUnfinished("strop", kNaN, 50);
    AddUnfinished("strop", 10, 50);
    TVXConsistList clear;
    CheckNedostavba(&record, clear);
    EXPECT_EQ(clear.Count(), 0);
    record.SetBool("Nedostavba.Is nedostavba", true);
    TVXConsistList list;
    EXPECT_EQ(CheckNedostavba(&record, list), 0);
    const std::vector<Finding> expected = {
        {"Musí být vyplněn objemový podíl konstrukce.", "Obj podil konstrukce"},
        {"Musí být vyplněn název konstrukce.", "Jmeno konstrukce"},
        {"Musí být vyplněn objemový podíl konstrukce.", "Obj podil konstrukce"}};
    EXPECT_EQ(Errors(list), expected);
}

// Price and report round at different points. For a third, the price uses the exact fraction and
// gives 33 333.33, while the report first rounds the coefficient to 0.3333 and gives 33 330. A
// zero denominator counts as a whole share.
TEST_F(Adjustments, OwnershipShare) {
    struct Case {
        const char* name;
        bool set;
        uint32_t p1, p2;
        double price;
        double expected, coefficient;
        // The report does not look at "Is vpodil": the "not used" case still expects 0.3333 and 33
        // 330 here, though its price is unchanged.
        double reportKoef, reportU;
    };
    const Case cases[] = {
        {"a third", true, 1, 3, 100000, 33333.33, 1.0 / 3, 0.3333, 33330},
        // 3 * 250 000.55 / 7 = 107 143.092 857...; 250 000.55 * 0.4286 = 107 150.235 73.
        {"three sevenths", true, 3, 7, 250000.55, 107143.09, 3.0 / 7, 0.4286, 107150.24},
        {"whole", true, 2, 2, 100000, 100000, 1.0, 1.0, 100000},
        {"not used", false, 1, 3, 100000, 100000, 1.0, 0.3333, 33330},
        {"zero over zero", true, 0, 0, 100000, 100000, 1.0, 1.0, 100000},
        {"no denominator", true, 1, 0, 100000, 100000, 1.0, 1.0, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.SetBool("VPodil.Is vpodil", c.set);
        record.SetDword("VPodil.Podil 1", c.p1);
        record.SetDword("VPodil.Podil 2", c.p2);
        bool used = false;
        double coefficient = 0;
        EXPECT_NEAR(ApplyVPodil(&record, VYHLASKA_540_2002, c.price, used, coefficient), c.expected, 1e-6);
        // The flag repeats the record's setting, so it is true for a whole share and for a zero
        // denominator as well, where the price does not change.
        EXPECT_EQ(used, c.set);
        EXPECT_DOUBLE_EQ(coefficient, c.coefficient);
        EXPECT_EQ(record.GetDouble("VPodil.Vychozi cena"), c.price);
        auto r = VPodilReportData(&record);
        EXPECT_EQ(r->GetDouble("Podil V cena"), c.price);
        EXPECT_DOUBLE_EQ(r->GetDouble("Podil koef"), c.reportKoef);
        EXPECT_NEAR(r->GetDouble("Podil U cena"), c.reportU, 1e-6);
    }
}

// Only a numerator above the denominator is reported: 3/2 gives the finding, 2/2 and 0/0 do not,
// and an unused share is not looked at.
TEST_F(Adjustments, OwnershipShareCheck) {
    TVXDataObject* podil = record.GetDataObject("VPodil");
    const std::vector<Finding> tooBig = {{"Vlastnický podíl musí být menší než 1.", "Podil 1"}};
    struct Case {
        bool set;
        uint32_t p1, p2;
        bool error;
    };
    for (const Case& c : {Case{true, 3, 2, true}, Case{true, 2, 2, false}, Case{false, 3, 2, false},
                          Case{true, 0, 0, false}}) {
        podil->SetBool("Is vpodil", c.set);
        podil->SetDword("Podil 1", c.p1);
        podil->SetDword("Podil 2", c.p2);
        TVXConsistList list;
        EXPECT_EQ(CheckVPodil(podil, list), 0);
        EXPECT_EQ(Errors(list), c.error ? tooBig : std::vector<Finding>{}) << c.p1 << "/" << c.p2;
    }
}

// The 7 % deduction is expected under 279/1997, 364/2010 and VYHLASKA_NONE, but not under 295/1995
// even when radon is set.
TEST_F(Adjustments, Radon) {
    struct Case {
        VyhlaskaCode code;
        bool set;
        double expected;
        bool used;
    };
    // 123 456.78 * 0.93 = 114 814.805 4.
    const Case cases[] = {{VYHLASKA_295_1995, true, 123456.78, false},
                          {VYHLASKA_279_1997, true, 114814.81, true},
                          {VYHLASKA_364_2010, true, 114814.81, true},
                          {VYHLASKA_NONE, true, 114814.81, true},
                          {VYHLASKA_540_2002, false, 123456.78, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        record.SetBool("Radon.Is radon", c.set);
        bool used = false;
        double coefficient = 0;
        EXPECT_NEAR(ApplyRadon(&record, c.code, 123456.78, used, coefficient), c.expected, 1e-6);
        EXPECT_EQ(used, c.used);
        // The coefficient starts at 0 here, so an unused adjustment has to write the neutral 1.0
        // itself.
        EXPECT_DOUBLE_EQ(coefficient, c.used ? 0.93 : 1.0);
        EXPECT_EQ(record.GetDouble("Radon.Vychozi cena"), 123456.78);
    }
    TVXConsistList list;
    EXPECT_EQ(CheckRadon(record.GetDataObject("Radon"), list), 0);
    EXPECT_EQ(list.Count(), 0);

    // 7 % of 123 456.78 is 8 641.974 6.
    for (const auto& [code, paragraph] : {std::pair<VyhlaskaCode, int>{VYHLASKA_76_2007, 20},
                                          std::pair<VyhlaskaCode, int>{VYHLASKA_3_2008, 21}}) {
        // The last case above left "Is radon" off, yet the report shows the deduction: it relies
        // on the stored price and the caller to ask for it only when radon was used.
        auto r = RadonReportData(&record, code);
        EXPECT_EQ(r->GetDataClass(), DC_RADON_V());
        EXPECT_EQ(r->GetByte("Paragraf radon"), paragraph);
        EXPECT_EQ(r->GetDouble("Radon V cena"), 123456.78);
        // The deduction is rounded first, to 8641.97, and then taken from the price, which gives
        // 114 814.81, the same as the adjustment's own result.
        EXPECT_NEAR(r->GetDouble("Radon srazka"), 8641.97, 1e-6);
        EXPECT_NEAR(r->GetDouble("Radon U cena"), 114814.81, 1e-6);
    }
}

// The chain that the building computations share: the price and ci's figures after each step, and
// the options in which the computations differ.
TEST_F(Adjustments, BuildingChain) {
    struct Case {
        const char* name;
        VyhlaskaCode code;
        bool nationalMonument;
        uint8_t wearKind;
        bool analyticPanel;
        bool wearBaseAlways;
        bool wornApart;
        double price, wearBase, wornPrice, wearPercent;
        uint64_t flags;
        // Leaving out Kp means dividing by it: 93 000 / 0.8 = 116 250, and 710 000 / 0.8 = 887
        // 500.
        double priceNoWear, priceNoWearNoKp, objectPrice, storedWearBase;
    };
    // 30 % linear wear of 100 000, radon 0.93, Kp 0.8: 70 000 -> 65 100; the price without wear
    // 100 000 * 0.93 and 125 000 * 0.93. Worn apart: 20 000 out before the wear, 15 000 back after
    // it (56 000 + 15 000); the object price wears whole. The national monument under 178/1994
    // (710 000) goes without wear and radon.
    const Case cases[] = {
        {"linear", VYHLASKA_3_2008, false, OT_LINEARNI, true, true, false, 65100, 100000, 70000, 30, CI_WEAR,
         93000, 116250, 65100, 100000},
        {"worn apart", VYHLASKA_3_2008, false, OT_LINEARNI, true, false, true, 66030, 80000, 71000, 30,
         CI_WEAR, 93000, 116250, 65100, 80000},
        {"national monument", VYHLASKA_178_1994, true, OT_LINEARNI, true, true, true, 710000, 710000, 710000,
         0, 0, 710000, 887500, 710000, 710000},
        {"national monument keeps the wear base", VYHLASKA_178_1994, true, OT_LINEARNI, true, false, false,
         710000, 710000, 710000, 0, 0, 710000, 887500, 710000, 1.0},
        {"analytic panel", VYHLASKA_3_2008, false, OT_ANALYTICKA, true, true, false, kNaN, kNaN, kNaN, kNaN,
         CI_WEAR_ANALYTIC, kNaN, kNaN, kNaN, 100000},
        {"analytic without its panel", VYHLASKA_3_2008, false, OT_ANALYTICKA, false, true, false, kNaN, kNaN,
         kNaN, kNaN, CI_WEAR, kNaN, kNaN, kNaN, 100000},
    };
    // No SetUp() between the cases: the fields they depend on are written anew each time and no
    // list gets rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.SetBool("Pamatka.Is pamatka", c.nationalMonument);
        record.SetByte("Pamatka.Kategorie pamatky", 1);
        // Age 30 with 70 years to come gives the 30 % wear. The national monument needs age 40 for
        // K7 = 1.52 and so for its 710 000.
        record.SetWord("Opotrebeni.Stari", c.nationalMonument ? 40 : 30);
        record.SetWord("Opotrebeni.Dalsi zivotnost", 70);
        record.SetWord("Opotrebeni.Celkova zivotnost", 100);
        record.SetByte("Opotrebeni.Opotrebeni typ", c.wearKind);
        record.SetDouble("Pamatka.Naklady na obnoveni", 50000);
        // A marker no computation would produce: where the wear base is not to be stored, 1.0 has
        // to be still there afterwards.
        record.SetDouble("Opotrebeni.Vychozi cena", 1.0);
        record.SetBool("Radon.Is radon", true);
        int calls = 0;
        TBuildingAdjustment how{.Category = OC_BUDOVA,
                                .Kp = 0.8,
                                .AnalyticWearPanel = c.analyticPanel,
                                .WearBaseAlways = c.wearBaseAlways};
        // Left empty in the other cases. The callback takes its part out of the price by reference
        // and returns the worn part to add back, so (100 000 - 20 000) * 0.7 + 15 000 = 71 000.
        if (c.wornApart)
            how.WornApart = [&](double& price) {
                ++calls;
                price -= 20000;
                return 15000.0;
            };
        CalcInfo ci;
        const TBuildingAdjusted a = ApplyBuildingAdjustments(record, c.code, 100000, how, ci);
        EXPECT_EQ(ci.Flags, c.flags);
        EXPECT_EQ(record.GetDouble("Opotrebeni.Vychozi cena"), c.storedWearBase);
        EXPECT_EQ(a.WearAllowed, !c.nationalMonument);
        // The callback belongs to the wear step, so it runs once when wear is allowed and not at
        // all for the national monument.
        EXPECT_EQ(calls, c.wornApart && !c.nationalMonument ? 1 : 0);
        // The analytic cases expect no price, and a comparison with NaN would fail, so only their
        // flags, stored wear base and callback count are checked.
        if (std::isnan(c.price)) continue;
        EXPECT_NEAR(a.Price, c.price, 1e-6);
        EXPECT_NEAR(a.UnfinishedPrice, c.nationalMonument ? 710000 : 100000, 1e-6);
        EXPECT_NEAR(a.WearBase, c.wearBase, 1e-6);
        EXPECT_NEAR(a.WornPrice, c.wornPrice, 1e-6);
        EXPECT_NEAR(a.WearPercent, c.wearPercent, 1e-9);
        EXPECT_EQ(a.UsedRadon, !c.nationalMonument);
        EXPECT_NEAR(ci.WearPercent, c.wearPercent, 1e-9);
        EXPECT_NEAR(ci.PriceNoWear, c.priceNoWear, 1e-6);
        EXPECT_NEAR(ci.PriceNoWearNoKp, c.priceNoWearNoKp, 1e-6);
        EXPECT_NEAR(ci.ObjectPrice, c.objectPrice, 1e-6);
        // Proves the order of the chain: radon receives the price after wear, and after the part
        // worn apart was added back.
        EXPECT_NEAR(record.GetDouble("Radon.Vychozi cena"), c.wornPrice, 1e-6);
    }
}

// Outside the fixture, so it registers the classes itself and can run alone. With no record the
// price passes through, wear stays allowed, and each report is still a record of its proper class,
// not null.
TEST(AdjustmentsWithoutRecord, LeaveThePriceAndReportEmptyRecords) {
    VXLibraryInit();
    RegisterHouseRecordClasses();
    bool used = false, wear = false;
    double coefficient = 0;
    EXPECT_EQ(ApplyPamatka(nullptr, VYHLASKA_178_1994, 1000, used, wear), 1000);
    EXPECT_TRUE(wear);
    EXPECT_EQ(ApplyNedostavba(nullptr, VYHLASKA_178_1994, 1000, used, 1), 1000);
    EXPECT_EQ(ApplyVPodil(nullptr, VYHLASKA_178_1994, 1000, used, coefficient), 1000);
    EXPECT_EQ(ApplyRadon(nullptr, VYHLASKA_3_2008, 1000, used, coefficient), 1000);
    EXPECT_EQ(coefficient, 1.0);
    EXPECT_FALSE(used);
    EXPECT_EQ(PamatkaReportData(nullptr, VYHLASKA_178_1994)->GetDataClass(), DC_KULTURNI_PAMATKA_V());
    EXPECT_EQ(NedostavbaReportData(nullptr)->GetDataClass(), DC_NEDOKONCENA_STAVBA_V());
    EXPECT_EQ(VPodilReportData(nullptr)->GetDataClass(), DC_VLASTNICKY_PODIL_V());
    EXPECT_EQ(RadonReportData(nullptr, VYHLASKA_3_2008)->GetDataClass(), DC_RADON_V());
}

} // namespace
