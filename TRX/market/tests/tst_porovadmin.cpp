// The administrative comparison method: its tables, the check, the automatic location class and
// the computation of flats, garages and cottages to the haléř.

#include "PorovAdmin.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeMethodologies.h"
#include "DecreeTableTypes.h"
#include "KindValuationFixture.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "PorovAdminTables.h"
#include "Pozemky.h"
#include "Review.h"
#include "Rounding.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const char* cp) {
    // A null pointer becomes "(none)", so the expectations can tell a missing text from an empty
    // one.
    return cp ? VXToUtf8(TVXString(cp)) : std::string("(none)");
}

TEST(PorovAdminTables, CriteriaOfTheKindsAndDecrees) {
    // Rows and levels count from 0, so row 2 is normally the criterion printed as 3. Kind 5 is the
    // exception among these cases: its row 1 is printed as 3 and its row 8 as 10. The decree
    // matters as well as the kind: row 7 of kind 6 weighs 2 under decree 11 and 3 under decree 13.
    const struct {
        uint8_t kind;
        VyhlaskaCode decree;
        uint8_t row, level;
        uint8_t count;
        const char* name;
        uint8_t weight;
        bool korekce;
        const char* level_text;
    } cases[] = {
        {0, 8, 0, 0, 10, "  1. Trh s nemovitostmi", 10, true, "poptávka je výrazně nižší než nabídka"},
        {0, 12, 2, 1, 10, "  3. Druh", 3, false, "(none)"},
        {0, 12, 8, 2, 10, "  9. Právní vztahy", 4, false, "(none)"},
        {0, 13, 8, 2, 10, "  9. Právní vztahy", 4, false,
         "Spoluvlastnictví nebo částečné vlastnictví pozemku"},
        {0, 13, 9, 4, 10, "10. Posouzení širších vztahů", 10, true, "výborná nemovitost"},
        {1, 8, 4, 2, 22, "  5. Veřejná doprava", 8, false, "III"},
        {1, 9, 10, 2, 22, "11. Pracovní příležitosti", 7, false, "III"},
        {1, 13, 21, 4, 22, "22. Posouzení širších vztahů", 10, true, "V"},
        {1, 13, 2, 0, 22, "  3. Převládající zástavba v obci, případně v okolí bytu", 8, false, "I"},
        {3, 9, 8, 2, 10, "  9. Právní vztahy", 4, false, "(none)"},
        {5, 10, 1, 1, 9, "  3. Životní prostředí", 8, false, "(none)"},
        {5, 11, 3, 0, 10, "  5. Typ stavby", 5, true, "I"},
        {5, 13, 8, 2, 10, "10. Právní vztahy", 4, false,
         "Spoluvlastnictví nebo částečné vlastnictví pozemku"},
        {6, 11, 7, 2, 11, "  8. Podkroví", 2, false, "III"},
        {6, 13, 7, 2, 11, "  8. Podkroví", 3, false, "III"},
        {6, 13, 4, 2, 11, "  5. Typ stavby", 20, false, "III"},
        // Out of range: a row at the count, a level of 5, a kind above 6.
        {0, 8, 10, 2, 10, "(none)", 0, false, "(none)"},
        {0, 8, 0, 5, 10, "  1. Trh s nemovitostmi", 10, true, "(none)"},
        {7, 8, 0, 2, 0, "(none)", 0, false, "(none)"},
    };
    // The five lookups are checked separately because they fail separately: a level of 5 loses
    // only the level text, a row at the count loses name, weight and flag but not the count, and
    // an unknown kind has a count of 0.
    for (const auto& c : cases) {
        const std::string at =
            std::to_string(c.kind) + "/" + std::to_string(c.decree) + "/" + std::to_string(c.row);
        EXPECT_EQ(GetPorovZnakCount(c.kind, c.decree), c.count) << at;
        EXPECT_EQ(Utf8(PorovZnakName(c.kind, c.decree, c.row)), c.name) << at;
        EXPECT_EQ(PorovZnakVaha(c.kind, c.decree, c.row), c.weight) << at;
        EXPECT_EQ(PorovZnakKorekce(c.kind, c.decree, c.row), c.korekce) << at;
        EXPECT_EQ(Utf8(PorovZnakLevelText(c.kind, c.decree, c.row, c.level)), c.level_text) << at;
    }
    EXPECT_EQ(Utf8(GetPorovLevelMark(2)), "III");
    EXPECT_EQ(GetPorovLevelMark(5), nullptr);
}

TEST(PorovAdminTables, LocationClassesPricesAndWearTexts) {
    const auto text = [](uint32_t z, VyhlaskaCode d) {
        TVXString t;
        return GetSelItemText(z, GetPorovZatrideniItems(d), t) ? VXToUtf8(t) : std::string("(none)");
    };
    // A class number has a meaning only together with its decree. 67 is the smallest size of
    // Jihomoravský kraj under decree 10 but Brno1 under 13, where the list is one row shorter; so
    // 91 is the last region's smallest size under 10 and nothing under 12.
    EXPECT_EQ(text(0, 8), "Hlavní město Praha, Praha1");
    EXPECT_EQ(text(28, 8), "Středočeský kraj, 50 000 a více obyvatel");
    EXPECT_EQ(text(67, 10), "Jihomoravský kraj, do 2 000 obyvatel");
    EXPECT_EQ(text(68, 10), "Brno, Brno1");
    EXPECT_EQ(text(64, 13), "Jihomoravský kraj, nad 10 000 do 50 000 obyvatel");
    EXPECT_EQ(text(67, 13), "Brno, Brno1");
    EXPECT_EQ(text(90, 13), "Moravskoslezský kraj, do 2 000 obyvatel");
    EXPECT_EQ(text(91, 12), "(none)");
    EXPECT_EQ(text(91, 10), "Moravskoslezský kraj, do 2 000 obyvatel");

    // The telling rows read back; a class the sample does not list has no row.
    const PorovPriceRow* flat = PorovPriceOf(1, 13, 90);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Price1, 14562u);
    EXPECT_EQ(flat->Price4, 2102u);
    EXPECT_DOUBLE_EQ(flat->Kcr1, 0.31);
    EXPECT_DOUBLE_EQ(flat->Kcr4, 0.68);
    const PorovPriceRow* garage = PorovPriceOf(0, 8, 68);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->Price3, 3008u);
    const PorovPriceRow* cdi = PorovPriceOf(3, 9, 27);
    ASSERT_NE(cdi, nullptr);
    EXPECT_EQ(cdi->Price1, cdi->Price2);
    EXPECT_DOUBLE_EQ(cdi->Kcr1, cdi->Kcr2);
    const PorovPriceRow* praha3 = PorovPriceOf(6, 13, 2);
    ASSERT_NE(praha3, nullptr);
    // A row may exist with a price of 0, which is different from the null answer for a class that
    // the table does not list.
    EXPECT_EQ(praha3->Price1, 0u);
    EXPECT_EQ(PorovPriceOf(0, 8, 5), nullptr);
    EXPECT_EQ(PorovPriceOf(7, 8, 0), nullptr);

    EXPECT_EQ(Utf8(PorovWearText(0, 9, 2)), "snižující cenu částečně (zpravidla 10 až 25 %)");
    EXPECT_EQ(Utf8(PorovWearText(3, 9, 2)), "snižující cenu částečně (zpravidla do 25 %)");
    // Unlike the names above, a wear text that does not exist is an empty string and not null;
    // Utf8 would otherwise answer "(none)". Bands 0 and 5 lie just outside the valid range.
    EXPECT_EQ(Utf8(PorovWearText(3, 10, 1)), "");
    EXPECT_EQ(Utf8(PorovWearText(6, 13, 4)), "snižující cenu výrazně");
    EXPECT_EQ(Utf8(PorovWearText(1, 13, 0)), "");
    EXPECT_EQ(Utf8(PorovWearText(1, 13, 5)), "");
}

TEST(PorovAdminTables, EverySampleTableIsNamedInTheReadme) {
    const std::string readme = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/../../README.md");
    ASSERT_FALSE(readme.empty());
    for (uint32_t i = 0; i < PorovTables::TableCount; ++i) {
        const TDecreeTableInfo& t = PorovTables::Tables[i];
        if (t.Sample) {
            // The name must stand between backticks in the readme, so a sample table added without
            // documentation fails here by name.
            EXPECT_NE(readme.find(std::string("`") + t.Name + "`"), std::string::npos) << t.Name;
        }
    }
}

class PorovAdminCalc : public KindValuationTest {
protected:
    // Runs once before the first test of the suite; the tests share these registrations and build
    // their own appraisals.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterPozemky();
        RegisterPorovAdminClasses();
    }

    // A method of the variant under the decree with the kind's criteria, all at level III.
    TVXMethod* Make(const char* variant, VyhlaskaCode decree, uint8_t kind) {
        NewAppraisal(decree, "TstPorovAdmin");
        TVXMethod* m = NewMethod(variant);
        TVXDataObject& in = m->Input;
        in.SetByte("Typ porov", kind);
        // Switched off because the computation would otherwise replace the location class that a
        // test sets, as the end of AutomaticClassOfAPart shows.
        in.SetBool("Take zatrideni", false);
        for (uint8_t i = 0; i < GetPorovZnakCount(kind, decree); ++i)
            AddRow(in, "Porovnani");
        return m;
    }
    static void Area(TVXDataObject& in, const char* list, const char* item, const char* value) {
        // The size is stored as an expression text, so a test can also enter an empty one, which
        // the check has to report.
        AddRow(in, list)->SetExpression(item, TVXExpression(value));
    }
    static TVXDataObject* Criterion(TVXMethod* m, uint16_t i) { return Row(m->Input, "Porovnani", i); }
};

TEST_F(PorovAdminCalc, PricesByTableScaleCorrectionsAndShares) {
    // One input and the amounts expected from it. Under decree 8 the wear percentage selects the
    // price band and the stored band is ignored: wear 25 with band 1 still expects the second
    // price, 4028.
    struct Case {
        const char* what;
        const char* variant;
        VyhlaskaCode decree;
        uint8_t kind;
        uint16_t zatrideni;
        double wear;  // 540/2002: the percentage
        uint8_t band; // later decrees: "Opotrebeni ID"
        std::vector<const char*> op, plocha, plochaB;
        // Level 2 is "III", the neutral one, so a case that leaves these defaults expects ZCU
        // equal to Z.
        int level0 = 2, korekce0 = 0; // criterion 1
        // In the order of the computation: the table price, that price after the criteria, the
        // total quantity, and the final price after correction and ownership share.
        double Z, ZCU, Q, price;
        // An owned share of podil1 over podil2. A zero denominator means that the case sets no
        // share at all.
        uint32_t podil1 = 0, podil2 = 0;
    };
    const Case cases[] = {
        {"garage Praha1 540", "PorovAdminGaraz", 8, 0, 0, 5, 1, {"60"}, {}, {}, 2, 0, 6000, 6000, 60, 360000},
        {"garage half owned",
         "PorovAdminGaraz",
         8,
         0,
         0,
         5,
         1,
         {"60"},
         {},
         {},
         2,
         0,
         6000,
         6000,
         60,
         180000,
         1,
         2},
        {"wear 10 is band 1", "PorovAdminGaraz", 8, 0, 0, 10, 1, {"10"}, {}, {}, 2, 0, 6000, 6000, 10, 60000},
        {"wear 25 is band 2", "PorovAdminGaraz", 8, 0, 0, 25, 1, {"10"}, {}, {}, 2, 0, 4028, 4028, 10, 40280},
        {"wear 50.01 is band 4",
         "PorovAdminGaraz",
         8,
         0,
         68,
         50.01,
         1,
         {"10"},
         {},
         {},
         2,
         0,
         1660,
         1660,
         10,
         16600},
        {"wear not given is band 1",
         "PorovAdminGaraz",
         8,
         0,
         0,
         std::nan(""),
         1,
         {"1"},
         {},
         {},
         2,
         0,
         6000,
         6000,
         1,
         6000},
        // 1 - 0.22 at weight 10 of 52, and -10 % of it.
        {"correction -10 at I",
         "PorovAdminGaraz",
         8,
         0,
         0,
         0,
         1,
         {"60"},
         {},
         {},
         0,
         -10,
         6000,
         5746.2,
         60,
         310294.8},
        {"correction at a middle level",
         "PorovAdminGaraz",
         8,
         0,
         0,
         0,
         1,
         {"60"},
         {},
         {},
         1,
         -5,
         6000,
         RoundToCents(6000 * 0.9788),
         60,
         RoundToCents(RoundToCents(6000 * 0.9788) * 60)},
        {"volumes round per row",
         "PorovAdminGaraz",
         8,
         0,
         0,
         0,
         1,
         {"10.004", "10.005"},
         {},
         {},
         2,
         0,
         6000,
         6000,
         20.01,
         120060},
        {"flat 3/2008 class 90",
         "PorovAdminByt",
         13,
         1,
         90,
         0,
         1,
         {},
         {"50"},
         {"5"},
         4,
         4,
         14562,
         14873.63,
         50.85,
         786577.05},
        {"flat only balconies",
         "PorovAdminByt",
         13,
         1,
         0,
         0,
         1,
         {},
         {},
         {"7"},
         2,
         0,
         83620,
         83620,
         1.19,
         RoundToCents(83620 * 1.19)},
        {"flat band outside 1..4",
         "PorovAdminByt",
         13,
         1,
         0,
         0,
         9,
         {},
         {"10"},
         {},
         2,
         0,
         36272,
         36272,
         10,
         362720},
        {"class without a row", "PorovAdminGaraz", 8, 0, 5, 0, 1, {"60"}, {}, {}, 2, 0, 0, 0, 60, 0},
        {"class past the table", "PorovAdminGaraz", 8, 0, 500, 0, 1, {"60"}, {}, {}, 2, 0, 0, 0, 60, 0},
        {"cottage kind 3 under 3/2008",
         "PorovAdminChata",
         13,
         3,
         27,
         0,
         2,
         {"100"},
         {},
         {},
         2,
         0,
         1988,
         1988,
         100,
         198800},
    };
    // Each case gets a new method from Make, so areas and shares of one case do not add to the
    // next.
    for (const Case& c : cases) {
        TVXMethod* m = Make(c.variant, c.decree, c.kind);
        TVXDataObject& in = m->Input;
        in.SetWord("Zatrideni", c.zatrideni);
        in.SetDouble("Opotrebeni", c.wear);
        in.SetByte("Opotrebeni ID", c.band);
        for (const char* v : c.op)
            Area(in, "OP", "OP", v);
        for (const char* v : c.plocha)
            Area(in, "Plocha", "Plocha", v);
        for (const char* v : c.plochaB)
            Area(in, "Plocha B", "Plocha", v);
        // Only the first criterion leaves the neutral level, so the expected scale has a single
        // term that differs from 1.
        Criterion(m, 0)->SetByte("Hodnota", static_cast<uint8_t>(c.level0));
        Criterion(m, 0)->SetInt8("Korekce", static_cast<int8_t>(c.korekce0));
        if (c.podil2) {
            in.SetBool("VPodil.Is vpodil", true);
            in.SetDword("VPodil.Podil 1", c.podil1);
            in.SetDword("VPodil.Podil 2", c.podil2);
        }
        CalcInfo r;
        const double price = m->Calculate(&r);
        TVXDataObject& V = m->Result;
        // The price is checked in three places, as the returned value, as "Cena" in the input and
        // as FinalPrice, because the computation hands it on by all three ways.
        ExpectAmount(price, c.price, c.what);
        ExpectAmount(in.GetDouble("Cena"), c.price, c.what);
        // A class without a price row expects 0 for the base price and the final price, while the
        // quantity is still summed to 60.
        ExpectAmount(V.GetDouble("Zakladni cena"), c.Z, c.what);
        ExpectAmount(V.GetDouble("ZCU"), c.ZCU, c.what);
        ExpectAmount(V.GetDouble("Celkem OP"), c.Q, c.what);
        EXPECT_EQ(r.Flags, 0x23u) << c.what;
        ExpectAmount(r.BasePrice, c.Z, c.what);
        ExpectAmount(r.AdjustedPrice, c.ZCU, c.what);
        ExpectAmount(r.FinalPrice, c.price, c.what);
        EXPECT_EQ(V.GetBool("USED VPODIL"), c.podil2 != 0) << c.what;
        // "Is result" goes with the ownership share here; the test of the unfinished building
        // shows it set by that step as well.
        EXPECT_EQ(V.GetBool("Is result"), c.podil2 != 0) << c.what;
    }
}

TEST_F(PorovAdminCalc, ReportRecordOfTheFlat) {
    TVXMethod* m = Make("PorovAdminByt", 13, 1);
    TVXDataObject& in = m->Input;
    in.SetWord("Zatrideni", 90);
    Area(in, "Plocha", "Plocha", "50");
    Area(in, "Plocha B", "Plocha", "5");
    // Level V with Kcr 0.31 raises the factor of this criterion to 1.31. The correction of 4
    // percent belongs to the same row and is applied after the scale.
    Criterion(m, 0)->SetByte("Hodnota", 4);
    Criterion(m, 0)->SetInt8("Korekce", 4);
    // A correction on a row without the flag counts nothing.
    Criterion(m, 2)->SetByte("Hodnota", 4);
    Criterion(m, 2)->SetInt8("Korekce", 5);
    // Back at level III the row adds just its weight to "SS". Left at V it would add a second
    // raised term and the 148.1 expected below would not hold.
    Criterion(m, 2)->SetByte("Hodnota", 2);
    // A stored level past "V" is the neutral level, without a mark.
    Criterion(m, 5)->SetByte("Hodnota", 7);
    ExpectAmount(m->Calculate(nullptr), 786577.05, "price");
    TVXDataObject& V = m->Result;
    EXPECT_EQ(VXToUtf8(V.GetString("Nazev typ")), "Bytový prostor");
    EXPECT_EQ(VXToUtf8(V.GetString("Nazev poloha")), "Moravskoslezský kraj, do 2 000 obyvatel");
    EXPECT_EQ(VXToUtf8(V.GetString("Paragraf")), "25");
    EXPECT_EQ(VXToUtf8(V.GetString("PNum")), "19");
    EXPECT_EQ(VXToUtf8(V.GetString("Opotrebeni text")), "neovlivňující cenu");
    EXPECT_TRUE(V.GetBool("Is opotrebeni ID"));
    EXPECT_TRUE(V.GetBool("Is plocha"));
    EXPECT_FALSE(V.GetBool("Is OP"));
    EXPECT_FALSE(V.GetBool("Simple"));
    ExpectAmount(V.GetDouble("PP"), 50, "PP");
    ExpectAmount(V.GetDouble("PP BU"), 0.85, "PP BU");
    ExpectAmount(V.GetDouble("PP C"), 50.85, "PP C");
    ExpectAmount(V.GetDouble("KCR"), 0.31, "KCR");
    // The marks spread around the neutral 1: V adds the whole 0.31, and II takes off half of it,
    // which leaves 0.845.
    ExpectAmount(V.GetDouble("KCPX.#4"), 1.31, "KCPX V");
    ExpectAmount(V.GetDouble("KCPX.#1"), 0.845, "KCPX II");
    // The weights sum to 145. With one row of weight 10 at 1.31 the products sum to 135 + 13.1 =
    // 148.1, and 148.1 / 145 rounds to 1.0214.
    ExpectAmount(V.GetDouble("SV"), 145, "SV");
    ExpectAmount(V.GetDouble("SS"), 148.1, "SS");
    // Weight 10 times the correction 4. "KD" is again 4, so this sum is not spread over the full
    // weight of 145.
    ExpectAmount(V.GetDouble("SD"), 40, "SD");
    ExpectAmount(V.GetDouble("KCPR"), 1.0214, "KCPR");
    ExpectAmount(V.GetDouble("KD"), 4, "KD");
    // The rounded price 14873.63 raised by 4 percent and not rounded again; times 50.85 it gives
    // the 786577.05 of the final price.
    ExpectAmount(V.GetDouble("ZCK"), 15468.5752, "ZCK");
    ExpectAmount(V.GetDouble("P cena"), 786577.05, "P");
    // These values are read from the input's own criterion rows: the computation writes mark,
    // text, weight and products back into them.
    EXPECT_EQ(VXToUtf8(Criterion(m, 0)->GetString("Znak")), "V");
    EXPECT_EQ(VXToUtf8(Criterion(m, 0)->GetString("Text znak")), "  1. Trh s byty");
    ExpectAmount(Criterion(m, 0)->GetDouble("Soucin D"), 40, "Soucin D");
    ExpectAmount(Criterion(m, 2)->GetDouble("Soucin D"), 0, "no flag");
    EXPECT_EQ(Criterion(m, 5)->GetString("Znak").IsEmpty(), true);
    ExpectAmount(Criterion(m, 5)->GetDouble("KCP"), 1.0, "past V");
    EXPECT_EQ(Criterion(m, 21)->GetByte("Vaha"), 10);

    // Without criteria the scale is 0.
    in.GetList("Porovnani")->Clear(true);
    ExpectAmount(m->Calculate(nullptr), 0.0, "no criteria");
    ExpectAmount(m->Result.GetDouble("KCPR"), 0.0, "KCPR");
}

TEST_F(PorovAdminCalc, CottageKindsFollowTheGenerationOfDecrees) {
    TVXMethod* m = Make("PorovAdminChata", 9, 6);
    m->Calculate(nullptr);
    // The replaced kind is written back into the input: 6 becomes 2 under decree 9, and 4 becomes
    // 6 under decree 11. Whatever reads "Typ porov" after a computation sees the new kind.
    EXPECT_EQ(m->Input.GetByte("Typ porov"), 2);
    EXPECT_EQ(VXToUtf8(m->Result.GetString("Paragraf")), "26a");
    TVXMethod* later = Make("PorovAdminChata", 11, 4);
    later->Calculate(nullptr);
    EXPECT_EQ(later->Input.GetByte("Typ porov"), 6);
    EXPECT_EQ(VXToUtf8(later->Result.GetString("Nazev typ")), "Rekreační chata");
}

TEST_F(PorovAdminCalc, UnfinishedBuildingUpTo540Only) {
    for (VyhlaskaCode d : {VyhlaskaCode(8), VyhlaskaCode(13)}) {
        TVXMethod* m = Make("PorovAdminGaraz", d, 0);
        m->Input.SetWord("Zatrideni", 0);
        Area(m->Input, "OP", "OP", "10");
        m->Input.SetBool("Nedostavba.Is nedostavba", true);
        TVXDataObject* row = AddRow(m->Input, "Nedostavba.Konstrukce");
        // One structure makes up the whole building and is half finished, so under decree 8 the
        // price of 10 * 6000 = 60000 drops to 30000.
        row->SetDouble("Obj podil konstrukce", 100.0);
        row->SetDouble("Rozestavenost konstrukce", 50.0);
        const double price = m->Calculate(nullptr);
        // The sample garage table under 3/2008 has no row: there the flag tells.
        EXPECT_EQ(m->Result.GetBool("USED NEDOSTAVBA"), d == 8) << int(d);
        EXPECT_EQ(m->Result.GetBool("Is result"), d == 8) << int(d);
        if (d == 8) ExpectAmount(price, 30000.0, "half built");
    }
}

TEST_F(PorovAdminCalc, ChecksTheAreasAndVolumes) {
    TVXMethod* flat = Make("PorovAdminByt", 13, 1);
    // With no rows in the area lists there is one general finding; once rows exist, it gives way
    // to findings on the single rows.
    TVXConsistList none;
    CheckPorovAdmin(flat, none);
    EXPECT_EQ(FindingLines(none),
              std::vector<std::string>{"Plocha: Musí být vyplněno alespoň jedna podlahová plocha."});
    // A size of 0 and an empty size are both reported. Of the two "Plocha T" rows only the empty
    // one is, so the three expected lines come from four rows.
    Area(flat->Input, "Plocha", "Plocha", "0");
    Area(flat->Input, "Plocha B", "Plocha", "");
    Area(flat->Input, "Plocha T", "Plocha", "3");
    Area(flat->Input, "Plocha T", "Plocha", "");
    TVXConsistList rows;
    CheckPorovAdmin(flat, rows);
    EXPECT_EQ(FindingLines(rows), (std::vector<std::string>{
                                      "Plocha: Musí být vyplněna podlahová plocha.",
                                      "Plocha: Musí být vyplněna podlahová plocha u balkonů.",
                                      "Plocha: Musí být vyplněna podlahová plocha u teras a sklepů;.",
                                  }));

    TVXMethod* garage = Make("PorovAdminGaraz", 8, 0);
    TVXConsistList empty;
    CheckPorovAdmin(garage, empty);
    EXPECT_EQ(FindingLines(empty),
              std::vector<std::string>{"OP: Musí být vyplněn alespoň jeden obestavěný prostor."});
    Area(garage->Input, "OP", "OP", "");
    TVXConsistList op;
    CheckPorovAdmin(garage, op);
    EXPECT_EQ(FindingLines(op), std::vector<std::string>{"OP: Musí být zadán obestavěný prostor."});

    // The empty volume row is still there, yet the wrong kind is the only finding expected: the
    // kind is judged first and ends the check.
    garage->Input.SetByte("Typ porov", 7);
    TVXConsistList wrong;
    CheckPorovAdmin(garage, wrong);
    EXPECT_EQ(FindingLines(wrong),
              std::vector<std::string>{"Typ porov: špatné zatřídění porovnávací metody"});
}

// A location class that the sample price table lacks is named as the table's gap.
TEST_F(PorovAdminCalc, ASamplePriceTableIsNamedByTheCheck) {
    // The flat table is tried with a class it lacks and with one it has; the garage row shows that
    // the message names the decree and the table file that belong to the method's own kind.
    const struct {
        const char* kind;
        VyhlaskaCode decree;
        uint8_t typ;
        uint16_t zatrideni;
        const char* text; // empty: no finding on "Zatrideni"
    } rows[] = {
        {"PorovAdminByt", VYHLASKA_3_2008, 1, 5,
         "Tabulka cen porovnávací metody pro vyhlášku 3/2008 Sb. (byty) není k dispozici: obsahuje jen "
         "vzorová data. Doplňte tabulku PorovByt_13 do složky dat programu."},
        {"PorovAdminByt", VYHLASKA_3_2008, 1, 28, ""},
        {"PorovAdminGaraz", VYHLASKA_640_2004, 0, 68,
         "Tabulka cen porovnávací metody pro vyhlášku 640/2004 Sb. (garáže) není k dispozici: obsahuje jen "
         "vzorová data. Doplňte tabulku PorovGaraz_10 do složky dat programu."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.zatrideni);
        TVXMethod* m = Make(r.kind, r.decree, r.typ);
        m->Input.SetBool("Take zatrideni", false);
        m->Input.SetWord("Zatrideni", r.zatrideni);
        TVXConsistList list;
        CheckPorovAdmin(m, list);
        const auto f = Findings(list);
        // Looks for the exact severity, text and item. For a row with an empty text this must
        // fail, as the next comparison expects.
        const bool named = Has(f, Finding{citError, r.text, "Zatrideni"});
        EXPECT_EQ(named, *r.text != 0) << testing::PrintToString(FindingLines(list));
        // A finding with some other text would slip past the exact search above, so here the item
        // itself must not occur among the findings.
        if (!*r.text) {
            for (const Finding& x : f)
                EXPECT_NE(std::get<2>(x), "Zatrideni");
        }
    }
}

TEST_F(PorovAdminCalc, AutomaticLocationClass) {
    // The size limits change sides with the decree. Under 13 the upper limit belongs to the
    // smaller class: 50,000 people give 53 and 50,001 give 52. Under 9 it belongs to the larger
    // one: 50,000 give 52 and 49,999 give 53. Region 62 with district 2 is Brno, class 68 under 10
    // and 67 under 13. An unknown region gives 0.
    const struct {
        VyhlaskaCode decree;
        uint8_t region, okres;
        uint32_t people, kodKU;
        uint16_t expected;
    } cases[] = {
        {13, 52, 1, 8000, 0, 54},        {13, 52, 1, 10000, 0, 54},       {13, 52, 1, 10001, 0, 53},
        {13, 52, 1, 50000, 0, 53},       {13, 52, 1, 50001, 0, 52},       {13, 52, 1, 2000, 0, 55},
        {9, 52, 1, 50000, 0, 52},        {9, 52, 1, 49999, 0, 53},        {9, 52, 1, 1999, 0, 55},
        {9, 52, 1, 2000, 0, 54},         {13, 21, 1, 60000, 0, 28},       {13, 62, 1, 60000, 0, 64},
        {13, 62, 1, 10000, 0, 65},       {13, 62, 1, 2000, 0, 66},        {10, 62, 1, 60000, 0, 64},
        {10, 62, 1, 2000, 0, 67},        {10, 62, 2, 400000, 727121, 68}, {13, 62, 2, 400000, 0, 67},
        {10, 81, 1, 100, 0, 91},         {13, 81, 1, 100, 0, 90},         {13, 71, 1, 60000, 0, 79},
        {13, 11, 0, 1000000, 727121, 0}, {13, 99, 0, 100, 0, 0},
    };
    for (const auto& c : cases) {
        TVXMethod* m = Make("PorovAdminByt", c.decree, 1);
        TVXDataObject& data = review_->ReviewData;
        // With part kind 0 the region and population are read from the appraisal itself; the next
        // test covers an appraisal with parts.
        data.SetByte("Druh casti", 0);
        data.SetByte("Region", c.region);
        data.SetByte("Okres", c.okres);
        data.SetDword("Počet obyvatel"_vx.c_str(), c.people);
        data.SetDword("Kód KU"_vx.c_str(), c.kodKU);
        // 999 is no expected class, so a function that wrote nothing would be noticed, even where
        // 0 is the right answer.
        m->Input.SetWord("Zatrideni", 999);
        SetPorovZatrideniAuto(m);
        EXPECT_EQ(m->Input.GetWord("Zatrideni"), c.expected)
            << int(c.decree) << " region " << int(c.region) << " people " << c.people;
    }
}

TEST_F(PorovAdminCalc, AutomaticClassOfAPart) {
    TVXMethod* m = Make("PorovAdminByt", 13, 1);
    review_->ReviewData.SetByte("Druh casti", 2);
    // Region 21 on the appraisal is a decoy: read from there, the class would match neither 54 nor
    // 89, which come from the regions 52 and 81 of the two parts.
    review_->ReviewData.SetByte("Region", 21);
    for (uint8_t region : {52, 81}) {
        auto* part = new TVXPart(review_.get());
        part->Data.SetByte("Region", region);
        part->Data.SetDword("Počet obyvatel"_vx.c_str(), 8000);
        review_->Parts.Insert(part);
    }
    const struct {
        // An index without a matching part must leave the stored class alone, hence the expected
        // 999.
        uint32_t partIndex;
        uint16_t expected;
    } cases[] = {{1, 89}, {0, 54}, {2, 999}, {43981, 999}, {0xFFFFFFFFu, 999}};
    for (const auto& c : cases) {
        object_->Data.SetDword("Part index", c.partIndex);
        m->Input.SetWord("Zatrideni", 999);
        SetPorovZatrideniAuto(m);
        EXPECT_EQ(m->Input.GetWord("Zatrideni"), c.expected) << c.partIndex;
    }
    // Taken automatically when the computation runs.
    object_->Data.SetDword("Part index", 0);
    // The loop ended with 999 in the field, so the 54 below can only come from the computation,
    // which takes the class of part 0 by itself when this flag is set.
    m->Input.SetBool("Take zatrideni", true);
    m->Calculate(nullptr);
    EXPECT_EQ(m->Input.GetWord("Zatrideni"), 54);
    EXPECT_EQ(VXToUtf8(m->Result.GetString("Nazev poloha")),
              "Královéhradecký kraj, nad 2 000 do 10 000 obyvatel");
}

// The flat's share of the land of its part, from an appraisal of the decree methodology.
TEST_F(PorovAdminCalc, LandShareOfTheFlat) {
    // The test builds its own appraisal on a real methodology because it later looks up the land
    // section there; the fixture's review_ is not used.
    TVXReview review(GetMethodologyVyhlaska003());
    review.ReviewData.SetByte("Druh casti", 2);
    review.ReviewData.SetBool("Is auto STP", false);
    auto* part = new TVXPart(&review);
    review.Parts.Insert(part);
    // Flat and land carry the same part id, and that is how the computation finds the land that
    // belongs to the flat.
    const uint32_t id = part->Data.GetDword("Id");

    auto* flatObject = new TVXObject;
    flatObject->Review = &review;
    flatObject->Data.SetDword("Part index", id);
    review.GetObjects()->Insert(flatObject);
    auto* m = new TVXMethod(flatObject);
    // The links to the appraisal are set by hand on the object and on the method, since neither is
    // made by the fixture's helpers here.
    m->Review = &review;
    m->MethodDesc = new TVXMethodDesc(VYHLASKA_3_2008, "TstPorovAdminLand", "T", nullptr);
    m->SetVariant(CatalogueVariant(*KnownVariantFacts("PorovAdminByt")));
    flatObject->Methods()->Insert(m);
    TVXDataObject& in = m->Input;
    in.SetBool("Take zatrideni", false);
    in.SetWord("Zatrideni", 90);
    // The 22 criteria of a flat under this decree, left neutral, keep the scale at 1, so the price
    // is simply 10 * 14562 = 145620.
    for (uint8_t i = 0; i < 22; ++i)
        AddRow(in, "Porovnani");
    Area(in, "Plocha", "Plocha", "10");
    // A quarter of the land, set before there is any: the first computation shows that a share
    // without land changes nothing.
    in.SetBool("SPodil.Is vpodil", true);
    in.SetDword("SPodil.Podil 1", 1);
    in.SetDword("SPodil.Podil 2", 4);

    // No land in the part: the share is not used and the price stays.
    ExpectAmount(m->Calculate(nullptr), 145620.0, "without land");
    EXPECT_FALSE(m->Result.GetBool("USED SPODIL"));

    auto* land = new TVXObject;
    land->Review = &review;
    land->Data.SetDword("Part index", id);
    // The section makes this object land. Its method is then read with GetMethod(0), without the
    // test adding one.
    land->SetSection(review.Methodology->FindSection("SG_POZEMKY"));
    review.GetObjects()->Insert(land);
    TVXMethod* lm = land->GetMethod(0);
    // The plot is created from the list's own record class, so that it has the items the land
    // method reads.
    auto* plot = new TVXDataClassObject(lm->Input.GetListClass("Stav3"));
    lm->Input.GetList("Stav3")->Insert(plot);
    plot->SetByte("Typ", 3);
    plot->SetDouble("Rozloha", 10.0);
    plot->SetDouble("Jedn cena", 100.0);

    // The plot is worth 10 * 100 = 1000 and a quarter of it is 250, which is added to the flat's
    // 145620.
    CalcInfo r;
    ExpectAmount(m->Calculate(&r), 145870.0, "with a quarter of 1,000 Kč of land");
    EXPECT_TRUE(m->Result.GetBool("USED SPODIL"));
    ExpectAmount(m->Result.GetDouble("Cena pozemku"), 1000.0, "land");
    ExpectAmount(m->Result.GetDouble("SPodil cena"), 250.0, "share");
    ExpectAmount(r.FinalPrice, 145870.0, "R");
    ExpectAmount(r.FinalPriceNoKp, 145870.0, "R fifth");
    // This figure leaves the land out, so it equals the price of the first run, while the final
    // price includes the share.
    ExpectAmount(r.PriceBeforeWear, 145620.0, "R third");
}

} // namespace
