// The savings bank's report tables by building state: constructions, cost-method figures, other
// structures and bank data of both states, the usual price per square metre, the units overview's
// totals, the kinds of units with an income and the coefficient tables.

#include "ReportFixture.h"

#include "BankEditions.h"
#include "CostValueRecords.h"
#include "MarketLandRecords.h"
#include "TemplateRecords.h"
#include "UnitsOverviewRecords.h"
#include "VXDataClass.h"

#include <cmath>

using namespace bankfixture;

namespace {

// The tests write the results into the methods by hand, so the calculation has no figure to give
// and answers not-given.
double NoCompute(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return NaN_Double();
}

struct TSections {
    TVXMSection* vecna;
    TVXMSection* land;
    TVXMSection* bare;
};
// Built on the first call and kept until the program ends, because the objects of several tests
// refer to the same sections.
TSections& Sections() {
    // The land variant names no result class, so MakeSection gives it the catalogue's output. The
    // third section has no variants, so its objects come without a method.
    static TSections s{MakeSection("Vecna", "SG_OBJEKTY",
                                   {{"Tst vecna THU", 210, &NoCompute, DC_VECNA_THU(), DC_VECNA_THU_V()}}),
                       MakeSection("PozemkyPM", "SG_POZEMKY",
                                   {{"Tst pozemky PM", 900, &NoCompute, DC_POZEMKY_PM(), nullptr}}),
                       MakeSection("Bez metody", "SG_OBJEKTY", {})};
    return s;
}

class BankTables : public ReportRun {
protected:
    // This hides the function of the same name in ReportRun, so it has to build the catalogue
    // itself before the sections are made.
    static void SetUpTestSuite() {
        (void)Catalogue();
        InstallBankEditions();
        (void)Sections();
    }
    // A cost-method object whose result holds the values and whose constructions are the rows
    // (identifier, description).
    TVXObject* Building(const char* bundle, double vhs,
                        std::initializer_list<std::pair<uint8_t, const char*>> rows) {
        // The bundle is the list that takes the object: "Objects" holds the current state and
        // "ObjectsF" the future one.
        TVXObject* o = AddObject(*review, Sections().vecna, "dům", {}, bundle);
        TVXMethod* m = o->GetMethod(0);
        m->Input.SetDouble("Rozestavenost", 60.0);
        // The bundle's name doubles as the house type, so a report value tells which state's
        // object it was read from.
        m->Input.SetString("AdditionalBUZ.Typ domku", Utf8ToVX(bundle));
        TVXList* list = m->Input.GetList("Vybaveni");
        // Emptied first, so that the given rows are the whole list and the row numbers in the
        // tests hold.
        list->Clear(true);
        for (const auto& [id, text] : rows) {
            auto* row = new TVXDataClassObject(m->Input.GetListClass("Vybaveni"));
            row->SetByte("Konstrukce", id);
            row->SetString("Název konstrukce"_vx.c_str(), "K"_vx);
            row->SetString("Popis", Utf8ToVX(text));
            list->Insert(row);
        }
        // The result needs its class before the BUZ_ values can be stored, as no calculation has
        // prepared it.
        m->Result.SetDataClass(DC_VECNA_THU_V());
        m->Result.SetDouble("BUZ_VHS", vhs);
        // The completion of 60 stands in the input and in the result alike. The tests look for 100
        // where a table describes the completed state.
        m->Result.SetDouble("BUZ_Rozestavenost", 60.0);
        m->Result.SetWord("BUZ_Stari", 20);
        m->Result.SetDouble("PPC", 120.5);
        return o;
    }
    void Land() {
        TVXObject* o = AddObject(*review, Sections().land, "pozemek");
        TVXDataObject& in = o->GetMethod(0)->Input;
        in.SetDouble("Plocha celkem", 800.0);
        // The future list is named twice on purpose, which gives one current and two future
        // structures. A row's name is its list's name, so a row copied from the wrong list is
        // noticed.
        for (const char* list : {"Ostatni stavby", "Ostatni stavby BS", "Ostatni stavby BS"}) {
            auto* row = new TVXDataClassObject(DC_VECNA_OSTATNI());
            row->SetString("Nazev", Utf8ToVX(list));
            in.GetList(list)->Insert(row);
        }
    }
    // Clears the stack first, so a record that a test put on top is gone after the next call and
    // has to be inserted again.
    TDataStack* Stack() {
        reporter.GetDataStack().ClearDataStack();
        reporter.InsertDataObj(posudek.get());
        reporter.InsertDataObj(&review->ReviewData);
        return &reporter.GetDataStack();
    }
};

// The objects and the land stay the same through the loop and just "Typ stavby" changes, so a
// difference between rounds comes from the building state.
TEST_F(BankTables, TablesOfBothStatesByBuildingState) {
    Building("Objects", 1000, {{1, "beton"}, {2, "taška"}});
    // Construction 2 appears twice and construction 3 has no current counterpart; both are edge
    // cases of matching future rows to current ones by identifier.
    Building("ObjectsF", 2000, {{3, "nová"}, {2, "plech"}, {2, "druhá"}});
    Land();
    for (uint32_t typ : {0u, 1u, 2u}) {
        review->ReviewData.SetDword("Typ stavby", typ);
        TDataStack* s = Stack();
        TVXDataObject* t = Call("PrepareTableVecnaBUZ", s);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetDouble("SS.BUZ_VHS"), 1000) << typ;
        EXPECT_EQ(t->GetDouble("SS.BUZ_PPC"), 120.5) << typ;
        EXPECT_EQ(t->GetDouble("SS.BUZ_Rozestavenost"), 60) << typ;
        EXPECT_EQ(t->GetWord("SS.BUZ_Stari"), 20) << typ;
        EXPECT_EQ(t->GetDouble("SS.BUZ_Pozemek"), 800) << typ;
        // Neither Building nor Land gives BUZ_JCS, so it has to come out as not given rather than
        // 0.
        EXPECT_TRUE(std::isnan(t->GetDouble("SS.BUZ_JCS"))) << typ;
        // An existing building has no completed state: its numbers are NaN and its age is 65535,
        // the not-given value of a word.
        if (typ == 0) {
            EXPECT_TRUE(std::isnan(t->GetDouble("BS.BUZ_VHS")));
            EXPECT_TRUE(std::isnan(t->GetDouble("BS.BUZ_Pozemek")));
            EXPECT_EQ(t->GetWord("BS.BUZ_Stari"), 65535);
        } else {
            // Under construction (1) the current object also stands for the completed state, so
            // 1000 appears on both sides. In state 2 the figure is the future object's 2000.
            EXPECT_EQ(t->GetDouble("BS.BUZ_VHS"), typ == 1 ? 1000 : 2000) << typ;
            // The completed state counts as 100 percent although the objects' results hold 60.
            EXPECT_EQ(t->GetDouble("BS.BUZ_Rozestavenost"), 100) << typ;
            EXPECT_EQ(t->GetDouble("BS.BUZ_PPC"), 120.5) << typ;
            EXPECT_EQ(t->GetDouble("BS.BUZ_Pozemek"), 800) << typ;
        }

        TVXDataObject* k = Call("PrepareKonstrukceBUZ", s);
        ASSERT_NE(k, nullptr);
        // The state sets exactly one of the three flags.
        EXPECT_EQ(k->GetBool("IsVecnaCurrent"), typ == 0);
        EXPECT_EQ(k->GetBool("IsVecnaSimpleFuture"), typ == 1);
        EXPECT_EQ(k->GetBool("IsVecnaFullFuture"), typ == 2);
        EXPECT_EQ(k->GetDouble("Rozestavenost"), 60);
        TVXList* rows = k->GetList("Konstrukce");
        // The rows follow the current constructions 1 and 2. Future construction 3 gets no row, so
        // the count stays 2 in state 2 as well.
        ASSERT_EQ(rows->Count(), 2u);
        EXPECT_EQ(k->GetString("Konstrukce.#0.Popis"), Utf8ToVX("beton"));
        EXPECT_EQ(k->GetDouble("Konstrukce.#0.Rozestavenost"), 100.0);
        EXPECT_EQ(k->GetString("Konstrukce.#0.PopisF"), TVXString()) << "no future construction 1";
        // Of the two future rows with identifier 2 the first one, "plech", is taken. In states 0
        // and 1 the text stays empty although the future object exists.
        EXPECT_EQ(k->GetString("Konstrukce.#1.PopisF"), Utf8ToVX(typ == 2 ? "plech" : "")) << typ;

        TVXDataObject* v = Call("PrepareDataVHO", s);
        ASSERT_NE(v, nullptr);
        // In state 1 neither flag is set, so a template recognises that state by both being false.
        EXPECT_EQ(v->GetBool("IsPresent"), typ == 0);
        EXPECT_EQ(v->GetBool("IsFullFuture"), typ == 2);
        // Both lists are filled whatever the state is; the flags tell which of them applies.
        ASSERT_EQ(v->GetList("OSList SS")->Count(), 1u);
        ASSERT_EQ(v->GetList("OSList BS")->Count(), 2u);
        EXPECT_EQ(v->GetString("OSList BS.#1.Nazev"), TVXString("Ostatni stavby BS"));
        // Land() gives the structures no completion, so the 100 comes from the builder.
        EXPECT_EQ(v->GetDouble("OSList BS.#1.Rozestavenost"), 100.0);

        TVXDataObject* d = Call("PrepareDataReport", s);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetString("SS.Typ domku"), TVXString("Objects"));
        // State 0 leaves the type empty, state 1 repeats the current object's and state 2 takes
        // the future object's.
        EXPECT_EQ(d->GetString("BS.Typ domku"), TVXString(typ == 0 ? "" : typ == 1 ? "Objects" : "ObjectsF"));
        EXPECT_EQ(d->GetDouble("Pozemek"), 800);
        EXPECT_EQ(d->GetDouble("Rozestavenost"), 60);
    }
    // The copies are the report's own: the appraisal's list is untouched by them.
    EXPECT_EQ(GetFirstMethodOfGroup(review.get(), "SG_POZEMKY")->GetList("Ostatni stavby BS")->Count(), 2u);
}

TEST_F(BankTables, ObjectsWithoutAMethodAndAppraisalsWithoutObjects) {
    review->ReviewData.SetDword("Typ stavby", 2);
    // Reconstruction without future objects: the current result stands for the completed state.
    Building("Objects", 1000, {{2, "taška"}});
    TVXDataObject* t = Call("PrepareTableVecnaBUZ", Stack());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetDouble("BS.BUZ_VHS"), 1000);
    EXPECT_EQ(t->GetDouble("BS.BUZ_Rozestavenost"), 100);
    EXPECT_TRUE(std::isnan(t->GetDouble("SS.BUZ_Pozemek"))) << "no land";
    // Without land this builder gives an area of 0, where PrepareTableVecnaBUZ gives not-given.
    EXPECT_EQ(Call("PrepareDataReport", Stack())->GetDouble("Pozemek"), 0.0);
    EXPECT_EQ(Call("PrepareKonstrukceBUZ", Stack())->GetString("Konstrukce.#0.PopisF"), TVXString());

    auto bare = NewReview();
    // The record now points to an appraisal local to this test. The pointer is set to null further
    // down, before that appraisal is destroyed.
    posudek->SetPointer("Posudek", bare.get());
    AddObject(*bare, Sections().bare, "bez metody");
    Land();
    // These three read the method of an object, so an object without one gives no record.
    // PrepareDataVHO still answers one.
    for (const char* name : {"PrepareTableVecnaBUZ", "PrepareKonstrukceBUZ", "PrepareDataReport"})
        EXPECT_EQ(Call(name, Stack()), nullptr) << name;
    EXPECT_NE(Call("PrepareDataVHO", Stack()), nullptr);

    // Without an appraisal every builder answers its record as made.
    posudek->SetPointer("Posudek", nullptr);
    TDataStack* s = Stack();
    EXPECT_TRUE(std::isnan(Call("PrepareTableVecnaBUZ", s)->GetDouble("SS.BUZ_VHS")));
    EXPECT_EQ(Call("PrepareKonstrukceBUZ", s)->GetList("Konstrukce")->Count(), 0u);
    EXPECT_FALSE(Call("PrepareDataVHO", s)->GetBool("IsPresent"));
    EXPECT_FALSE(Call("PJVynos", s)->GetBool("IsVynos"));
    TVXDataObject* joc = Call("PrepareJOC", s);
    EXPECT_EQ(joc->GetDouble("JOC"), 0.0);
    // The share starts as 1/1, the whole, not as 0/0.
    EXPECT_EQ(joc->GetDword("SPodil 1"), 1u);
    EXPECT_EQ(joc->GetDword("SPodil 2"), 1u);
}

// Two results are checked together: "JOC", the usual price divided by the floor area, and the
// ownership share read from the sheets.
TEST_F(BankTables, UsualPricePerSquareMetreAndTheShare) {
    TVXDataObject& data = review->ReviewData;
    data.SetDouble("Obvykla cena SS", 2600000);
    data.SetDouble("Obvykla cena BS", 3000000);
    TVXList* sheets = data.GetList("Listy vlastnictvi");
    // The sheets get the shares 1/2, none and 3/4. The middle one has no unit, so the search has
    // to cope with an empty list.
    for (uint32_t share : {2u, 0u, 4u}) {
        auto* sheet = new TVXDataClassObject(data.GetListClass("Listy vlastnictvi"));
        if (share) {
            TVXList* units = sheet->GetList("Jednotky");
            auto* unit = new TVXDataClassObject(sheet->GetListClass("Jednotky"));
            unit->SetDword("SPodil P1", share - 1);
            unit->SetDword("SPodil P2", share);
            units->Insert(unit);
        }
        sheets->Insert(sheet);
    }
    TVXRowTable area;
    area.Add("PPC", dtDouble);
    // Declared before the record that uses it, so that it is destroyed after that record.
    TVXOwnedDataClass areaClass("DC_T_PPC", std::move(area));
    TVXDataClassObject floor(areaClass.Get());
    const struct {
        const char* function;
        uint32_t typ;
        double ppc;
        uint8_t multi;
        double joc;
        uint32_t s1, s2;
    } rows[] = {{"PrepareJOC", 0, 64.996, 0, 40000, 1, 2}, {"PrepareJOC", 1, 75.004, 1, 40000, 3, 4},
                {"PrepareJOCP", 1, 65.0, 0, 40000, 1, 2},  {"PrepareJOCF", 0, 75.0, 0, 40000, 1, 2},
                {"PrepareJOCF", 0, 0.004, 0, 0, 1, 2},     {"PrepareJOC", 0, -3, 0, 0, 1, 2}};
    for (const auto& r : rows) {
        data.SetDword("Typ stavby", r.typ);
        data.SetByte("Multi LV", r.multi);
        floor.SetDouble("PPC", r.ppc);
        TDataStack* s = Stack();
        // Stack() has just cleared the stack, so the floor area goes on again in every round.
        reporter.InsertDataObj(&floor);
        TVXDataObject* joc = Call(r.function, s);
        ASSERT_NE(joc, nullptr);
        EXPECT_EQ(joc->GetDouble("JOC"), r.joc) << r.function << " " << r.ppc;
        // With "Multi LV" 0 the share is the first sheet's 1/2; with 1 it is the 3/4 of the last
        // sheet, past the one without a unit.
        EXPECT_EQ(joc->GetDword("SPodil 1"), r.s1) << r.function << " " << int(r.multi);
        EXPECT_EQ(joc->GetDword("SPodil 2"), r.s2) << r.function << " " << int(r.multi);
    }
    // A usual price not given gives a price per metre not given; no floor area on the stack: 0.
    data.SetDouble("Obvykla cena SS", NaN_Double());
    data.SetDword("Typ stavby", 0);
    TDataStack* s = Stack();
    EXPECT_EQ(Call("PrepareJOC", s)->GetDouble("JOC"), 0.0);
    // The loop left -3 in the record, which would give 0 again and hide the missing price.
    floor.SetDouble("PPC", 65.0);
    reporter.InsertDataObj(&floor);
    EXPECT_TRUE(std::isnan(Call("PrepareJOC", s)->GetDouble("JOC")));
}

TEST_F(BankTables, UnitsOverviewTotalsAndTheUnitsWithAnIncome) {
    TVXDataObject& data = review->ReviewData;
    // Appends a row to the list at the path. "Present" marks a unit with an income, which PJVynos
    // reports by kind.
    auto add = [&](const char* path, std::initializer_list<std::pair<const char*, double>> values,
                   bool present) {
        TVXList* list = data.GetList(path);
        auto* row = new TVXDataClassObject(data.GetListClass(path));
        for (const auto& [item, v] : values)
            row->SetDouble(item, v);
        row->SetBool("Present", present);
        list->Insert(row);
    };
    add("Přehled jednotek.Byty"_vx.c_str(),
        {{"Plocha", 50}, {"Plocha balkon", 4}, {"OCB", 1000000}, {"UC", NaN_Double()}, {"RC", 10}}, false);
    add("Přehled jednotek.Byty"_vx.c_str(), {{"Plocha", 60}, {"OCB", NaN_Double()}, {"UC", 500}, {"RC", 5}},
        false);
    add("Přehled jednotek.Nebyty"_vx.c_str(), {{"Plocha", NaN_Double()}, {"CV", 7}}, true);
    add("Přehled jednotek.Garaze"_vx.c_str(), {{"Plocha", 18}, {"OCB", 250000}, {"VHB", 3}}, false);
    add("Přehled jednotek BS.Byty"_vx.c_str(), {{"Plocha", 70}, {"OCB", 2000000}}, true);

    TDataStack* s = Stack();
    TVXDataObject* v = Call("Prehled jednotek", s);
    // The same pointer means that the totals are written into the appraisal's record, not into a
    // copy.
    ASSERT_EQ(v, data.GetDataObject("Přehled jednotek"_vx.c_str())) << "the appraisal's own record";
    // Prices not given count as 0: the flats' "OCB" is 1000000 and NaN, which makes 1000000. The
    // areas are 50 + 60 = 110.
    const struct {
        const char* item;
        double value;
    } totals[] = {{"SBPlocha", 110}, {"SBBalkon", 4}, {"BOC", 1000000}, {"BPC", 500},
                  {"BRC", 15},       {"BVC", 0},      {"NVC", 7},       {"SGPlocha", 18},
                  {"GOC", 250000},   {"GVHB", 3},     {"GPC", 0}};
    for (const auto& t : totals)
        EXPECT_EQ(v->GetDouble(t.item), t.value) << t.item;
    // Areas are added without that check, so one missing area makes the whole sum not given.
    EXPECT_TRUE(std::isnan(v->GetDouble("SNPlocha"))) << "a not-given area is not skipped";

    // The future overview: its totals and its units with an income, until the plug-ins reset.
    EXPECT_FALSE(Call("PJVynos", s)->GetBool("VynosByty"));
    EXPECT_TRUE(Call("PJVynos", s)->GetBool("VynosNebyty"));
    // Besides filling the totals, this call switches the shared state selection to the future,
    // which changes what the later calls of PJVynos read.
    TVXDataObject* f = Call("Prehled jednotek Future", s);
    ASSERT_EQ(f, data.GetDataObject("Přehled jednotek BS"_vx.c_str()));
    EXPECT_EQ(f->GetDouble("BOC"), 2000000);
    TVXDataObject* income = Call("PJVynos", s);
    // The answers are now the reverse of those before the switch, as the future overview has one
    // flat with an income and no non-residential space.
    EXPECT_TRUE(income->GetBool("VynosByty"));
    EXPECT_FALSE(income->GetBool("VynosNebyty"));
    EXPECT_TRUE(income->GetBool("IsVynos"));
    EXPECT_EQ(ReportStateSelection().CurrentObjectsBundle, TVXString("ObjectsF"));
    // Puts the selection back to the current state, so PJVynos reads the first overview again.
    Call("ResetPlugins", s);
    EXPECT_FALSE(Call("PJVynos", s)->GetBool("VynosByty"));
    // Without the overview on the stack nothing is answered.
    reporter.GetDataStack().ClearDataStack();
    EXPECT_EQ(Call("Prehled jednotek", &reporter.GetDataStack()), nullptr);
}

TEST_F(BankTables, CoefficientTablesAsLongAsTheLongestList) {
    TVXRowTable lists;
    for (const char* name : {"Koef byty velikost", "Koef byty podlazi", "Koef byty orientace",
                             "Koef nebyty velikost", "Koef nebyty podlazi"})
        lists.Add(name, dtList, DC_PORBUZ_KOEF_ITEM());
    TVXOwnedDataClass cls("DC_T_KOEF", std::move(lists));
    TVXDataClassObject input(cls.Get());
    // Row i covers 10 * i to 10 * i + 9 with the coefficient 1 + i / 10, so row 1 is 10 to 19 with
    // 1.1 and a value in the table shows its row.
    auto rows = [&](const char* list, int n) {
        for (int i = 0; i < n; ++i) {
            auto* row = new TVXDataClassObject(DC_PORBUZ_KOEF_ITEM());
            row->SetString("Nazev", TVXString(("o" + std::to_string(i)).c_str()));
            row->SetDouble("Hodnota", 1.0 + i / 10.0);
            row->SetInt32("Od", 10 * i);
            row->SetInt32("Do", 10 * i + 9);
            input.GetList(list)->Insert(row);
        }
    };
    // The lengths differ on purpose, and "Koef nebyty podlazi" stays empty. The input has no
    // orientation list for non-residential units.
    rows("Koef byty velikost", 2);
    rows("Koef byty podlazi", 4);
    rows("Koef byty orientace", 1);
    rows("Koef nebyty velikost", 3);
    TDataStack* s = Stack();
    reporter.InsertDataObj(&input);
    TVXDataObject* k = Call("PrepareKoeficienty", s);
    ASSERT_NE(k, nullptr);
    // The table is as long as the longest of the three flat lists, here 4, and the lists are laid
    // side by side by row number.
    ASSERT_EQ(k->GetList("KoeficientyByty")->Count(), 4u);
    EXPECT_EQ(k->GetInt32("KoeficientyByty.#1.VDO"), 19);
    EXPECT_DOUBLE_EQ(k->GetDouble("KoeficientyByty.#1.VK"), 1.1);
    EXPECT_DOUBLE_EQ(k->GetDouble("KoeficientyByty.#3.PK"), 1.3);
    EXPECT_EQ(k->GetString("KoeficientyByty.#0.O"), TVXString("o0"));
    // The size list ends after two rows, so its columns in row 2 are filled with not-given values:
    // NaN for the coefficient and INT32_MIN for the bounds.
    EXPECT_TRUE(std::isnan(k->GetDouble("KoeficientyByty.#2.VK")));
    EXPECT_EQ(k->GetInt32("KoeficientyByty.#2.VOD"), INT32_MIN);
    EXPECT_TRUE(std::isnan(k->GetDouble("KoeficientyByty.#1.OK")));
    // One missing list is enough to leave the table empty, although the size list has three rows.
    EXPECT_EQ(k->GetList("KoeficientyNebyty")->Count(), 0u) << "no orientation list of non-residential units";
}

} // namespace
