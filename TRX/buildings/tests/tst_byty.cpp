// Flats and non-residential units in buildings, halls and family houses: prices against worked
// examples to the haléř, the accessories with their status and share, the decree branches and the
// checks' texts.

#include "Budova.h"
#include "Byty.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "HouseRecords.h"
#include "Ki.h"
#include "KindValuationFixture.h"
#include "Kp.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The findings of the area steps and the accessories; the equipment and adjustment checks have
// their own tests.
std::vector<Finding> Own(const TVXConsistList& list) {
    // A warning is kept whatever item it points to, an error only when its item is one of the four
    // area or volume fields. An equipment error on another item is dropped, so a test can compare
    // the result with a complete expected vector. The order of the list is kept, and those
    // comparisons depend on it.
    std::vector<Finding> out;
    for (const Finding& f : Findings(list)) {
        const std::string& item = std::get<2>(f);
        if (std::get<0>(f) == citWarning || item == "Plocha" || item == "P plocha" || item == "OP" ||
            item == "Plocha celkem")
            out.push_back(f);
    }
    return out;
}

// Fixture for one unit at a time. Make sets the territory, the part index and one equipment row;
// the test then adds areas, shares and accessories to the method's input before it calls a compute
// or check function, which leaves its figures in the input, in result_ and in an optional
// CalcInfo.
class Byty : public KindValuationTest {
protected:
    static void SetUpTestSuite() {
        // Registration runs once for the suite and comes before the first Make, which needs the
        // kind it names to exist. The tests then share the registered variants.
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
    }
    static void TearDownTestSuite() { FreeOptions(); }

    // One unit of the kind under the decree, K5 1.05, one equipment row giving K4 1.
    TVXMethod* Make(const char* kind, VyhlaskaCode decree, double k5 = 1.05) {
        // Built from the outside in: appraisal, territory, object, method. A test that wants
        // another value of these sets it after Make, since these lines would replace an earlier
        // one. Part index 7 is the number the check test later looks for in the accessories.
        NewAppraisal(decree, "TstByty");
        SetTerritory(k5);
        object_->Data.SetDword("Part index", 7);
        TVXMethod* m = NewMethod(kind);
        TVXDataObject& in = m->Input;
        // Emptied first, so that the row below is the whole equipment list whatever rows a new
        // method starts with. One row with a share of 100 marked "S2" makes K4 exactly 1, and its
        // completion of 100 takes nothing off an unfinished building.
        in.GetList("Vybaveni")->Clear(true);
        TVXDataObject* row = AddRow(in, "Vybaveni");
        row->SetDouble("ZP", 100);
        row->SetBool("S2", true);
        row->SetByte("Podil", 100);
        row->SetDouble("Rozestavenost", 100.0);
        return m;
    }

    static void Areas(TVXDataObject& in, const char* list, const std::vector<const char*>& areas) {
        // Each string is stored as an expression: "41+9" counts as 50 and "20,5" is read with a
        // decimal comma. Rows are appended, so two calls on the same list add up.
        for (const char* a : areas)
            AddRow(in, list)->SetExpression("Plocha", TVXExpression(a));
    }

    // An easement of five years' benefit as accessory; a benefit not given is its check's error.
    // The row's "Cena" starts at 777 to show whether it is written.
    TVXObject* AddEasement(TVXDataObject& in, const char* list, double benefit) {
        TVXDataObject* row = AddRow(in, list);
        row->SetDouble("Cena", 777);
        // Like the 777 above, 5 is a value the compute functions do not leave on a row they visit:
        // they write -1 or 0. A row that still holds 5 was not looked at.
        row->SetInt8("Status", 5);
        auto* object = new TVXObject;
        row->GetBasic("Object") = object;
        // Neither the object nor its method is given the appraisal or the host method here. The
        // check test depends on that to show that the check itself makes these links.
        auto* m = new TVXMethod(object);
        object->Methods()->Insert(m);
        m->MethodDesc = desc_;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts("Věcná břemena")));
        m->Input.SetByte("Druh", 2);
        m->Input.SetByte("Doba trvání"_vx.c_str(), 2);
        // The price of the easement is five times this yearly benefit: 4000 gives 20 000 and 2000
        // gives 10 000. NaN means that no benefit was entered; the easement's own check then
        // reports an error and the row stays out of the sum.
        m->Input.SetDouble("Uzitek", benefit);
        return object;
    }

    static void Share(TVXMethod* m, const char* prefix, uint32_t p1, uint32_t p2) {
        TVXDataObject& in = m->Input;
        // The prefix is the field name without its number: "SPodil" fills "SPodil 1" and "SPodil
        // 2", the numerator and the denominator.
        const std::string a = std::string(prefix) + " 1", b = std::string(prefix) + " 2";
        // The ownership share has a switch of its own, set here together with the two numbers. For
        // the share of the accessories the numbers are enough.
        if (std::string(prefix) == "VPodil.Podil") in.SetBool("VPodil.Is vpodil", true);
        in.SetDword(a.c_str(), p1);
        in.SetDword(b.c_str(), p2);
    }
};

// 178/1994, flat "Typ" 0: ZC 9754, K1 0.939, K4 1, K5 1.05, no Ki or Kp; U = RoundToCents(9616.9563)
// = 9616.96; balconies not counted yet: Q = 70.5, CZ = 677 995.68, worn 20 %: 542 396.54.
// Accessories 20 000 + 10 000 (one more with a check error, one row without an object), a quarter
// of them 7 500: 549 896.54; half owned: 274 948.27.
TEST_F(Byty, FlatInBuildingAddsItsShareOfTheAccessories) {
    TVXMethod* m = Make("Byt v budově", VYHLASKA_178_1994);
    TVXDataObject& in = m->Input;
    // The rooms come to 41 + 9 + 20.5 = 70.5 m2. The balcony of 4 m2 is entered to show that this
    // decree leaves it out: 9616.96 x 70.5 = 677 995.68.
    Areas(in, "Plocha", {"41+9", "20,5"});
    Areas(in, "Plocha B", {"4"});
    Wear20(m);
    // The two shares act at different points. The quarter applies to the accessories alone, the
    // half to the worn flat and that quarter together: (542 396.54 + 7 500) x 0.5 = 274 948.27.
    Share(m, "SPodil", 1, 4);
    Share(m, "VPodil.Podil", 1, 2);
    AddEasement(in, "Prislusenstvi objekty", 4000);
    AddEasement(in, "Prislusenstvi bremena", NaN_Double());
    AddRow(in, "Prislusenstvi bremena")->SetDouble("Cena", 777);
    AddEasement(in, "Prislusenstvi bremena", 2000);
    // An object whose method bundle is empty counts like a row without an object.
    TVXDataObject* empty = AddRow(in, "Prislusenstvi porosty");
    empty->SetDouble("Cena", 777);
    empty->GetBasic("Object") = new TVXObject;

    CalcInfo ci;
    const double price = ComputeBytBudova(m, &ci, &result_);
    ExpectAmount(price, 274948.27, "price");
    ExpectAmount(in.GetDouble("Cena"), 274948.27, "Cena");
    ExpectAmount(in.GetDouble("ZCena"), 677995.68, "ZCena");
    ExpectAmount(in.GetDouble("NCena"), 677995.68, "NCena");
    // Compared for equality, so a flag too many fails as surely as one too few. CI_KI and CI_KP
    // are absent because neither coefficient takes part under 178/1994.
    EXPECT_EQ(ci.Flags, CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE | CI_K1 | CI_K4 | CI_K5 | CI_WEAR);
    ExpectAmount(ci.BasePrice, 9754, "ZC");
    ExpectAmount(ci.AdjustedPrice, 9616.96, "U");
    ExpectAmount(ci.K1, 0.939, "K1");
    ExpectAmount(ci.K5, 1.05, "K5");
    ExpectAmount(ci.FinalPrice, 274948.27, "final price");
    ExpectAmount(ci.PriceBeforeWear, 677995.68, "before adjustments");
    // The easements' CalcInfo prices are their price: a quarter of 30 000 is added, then halved.
    ExpectAmount(ci.PriceNoWear, 342747.84, "after monument and unfinished");
    ExpectAmount(ci.PriceNoWearNoKp, 342747.84, "same without Kp");
    ExpectAmount(ci.ObjectPrice, 274948.27, "after monument, worn");
    ExpectAmount(ci.FinalPriceNoKp, 274948.27, "after radon without Kp");

    TVXDataObject& r = result_;
    ExpectAmount(r.GetDouble("PP"), 70.5, "PP");
    ExpectAmount(r.GetDouble("PP B"), 0, "balconies before 127/1999");
    ExpectAmount(r.GetDouble("PP C"), 70.5, "PP C");
    EXPECT_TRUE(r.GetBool("Is true expr"));
    EXPECT_FALSE(r.GetBool("Is plochy ex"));
    ExpectAmount(r.GetDouble("Puvodni cena"), 542396.54, "Puvodni cena");
    ExpectAmount(r.GetDouble("Nova cena"), 549896.54, "Nova cena");
    // "SPodil V cena" is the full sum of the accessories, "SPodil U cena" the part of it that
    // turns "Puvodni cena" into "Nova cena": 542 396.54 + 7 500 = 549 896.54. These items stand
    // before the ownership share.
    ExpectAmount(r.GetDouble("SPodil V cena"), 30000, "SPodil V cena");
    ExpectAmount(r.GetDouble("SPodil U cena"), 7500, "SPodil U cena");
    ExpectAmount(r.GetDouble("Prisl obj"), 20000, "Prisl obj");
    ExpectAmount(r.GetDouble("Prisl brem"), 10000, "Prisl brem");
    ExpectAmount(r.GetDouble("Prisl sum"), 30000, "Prisl sum");
    EXPECT_TRUE(r.GetBool("Is prislusenstvi"));
    EXPECT_FALSE(r.GetBool("Is KP"));
    EXPECT_FALSE(r.GetBool("Is KI"));
    ExpectAmount(r.GetDouble("KP"), 1, "KP");
    EXPECT_EQ(r.GetByte("Paragraf"), 13);
    EXPECT_EQ(r.GetByte("Druh"), 0);
    EXPECT_TRUE(r.GetBool("USED VPODIL"));
    EXPECT_EQ(VXToUtf8(r.GetString("Text B")), "balkonů");
    EXPECT_EQ(VXToUtf8(r.GetString("Nazev konstr")), "zděná");

    // Rows: computed, check error, no object, computed.
    const struct {
        const char* list;
        uint16_t i;
        // A status of -1 marks a row whose price was counted, 0 a row passed over. "Cena" is
        // written for a counted row only, so a passed row keeps its old amount, and the status has
        // to be read before the amount means anything. The index i counts within the named list.
        int status;
        double cena;
    } rows[] = {{"Prislusenstvi objekty", 0, -1, 20000},
                {"Prislusenstvi bremena", 0, 0, 777},
                {"Prislusenstvi bremena", 1, 0, 777},
                {"Prislusenstvi porosty", 0, 0, 777},
                {"Prislusenstvi bremena", 2, -1, 10000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.list) + " " + std::to_string(row.i));
        EXPECT_EQ(Row(in, row.list, row.i)->GetInt8("Status"), row.status);
        ExpectAmount(Row(in, row.list, row.i)->GetDouble("Cena"), row.cena, "row Cena");
    }

    // A denominator of 0 counts as 1: the whole 30 000 is added.
    Share(m, "SPodil", 1, 0);
    // (542 396.54 + 30 000) x 0.5 = 286 198.27. The same method is computed a second time here, so
    // the test also shows that amounts and statuses stored by the first run are not added again.
    ExpectAmount(ComputeBytBudova(m, &ci, &result_), Cents((542396.54 + 30000) * 0.5), "SPodil 2 = 0");
}

// A unit without accessories; a unit in a hall ignores its accessories and share.
TEST_F(Byty, UnitWithoutAccessoriesAndUnitInAHall) {
    TVXMethod* m = Make("Byt v budově", VYHLASKA_178_1994);
    Areas(m->Input, "Plocha", {"70,5"});
    // The CalcInfo pointer may be null; the result record is filled all the same. With no wear and
    // no accessories "Nova cena" stays at 9616.96 x 70.5.
    ComputeBytBudova(m, nullptr, &result_);
    EXPECT_FALSE(result_.GetBool("Is prislusenstvi"));
    ExpectAmount(result_.GetDouble("SPodil V cena"), 0, "SPodil V cena");
    ExpectAmount(result_.GetDouble("Nova cena"), 677995.68, "Nova cena");

    // 7809.0 x 1.132 = 8839.79 per m2, 100 m2.
    for (uint32_t s2 : {2u, 0u}) {
        // Both denominators must give one price. If the hall took its accessories into account, 2
        // would add half of the 20 000 and 0 the whole of it.
        SCOPED_TRACE(s2);
        TVXMethod* h = Make("Byt v hale", VYHLASKA_178_1994, 1.0);
        TVXDataObject& in = h->Input;
        in.SetByte("Konstrukce", 2);
        Areas(in, "Plocha", {"100"});
        AddEasement(in, "Prislusenstvi objekty", 4000);
        Share(h, "SPodil", 1, s2);
        CalcInfo ci;
        ExpectAmount(ComputeBytHala(h, &ci, &result_), 883979, "price");
        ExpectAmount(in.GetDouble("Cena"), 883979, "Cena");
        ExpectAmount(ci.BasePrice, 7809.0, "ZC");
        ExpectAmount(ci.AdjustedPrice, 8839.79, "U");
        ExpectAmount(result_.GetDouble("SPodil U cena"), 0, "SPodil U cena");
        EXPECT_EQ(result_.GetByte("Druh"), 1);
        // Still the starting values of AddEasement. A unit in a building would have written -1 and
        // 20 000 here, so the hall's computation does not visit the row at all.
        EXPECT_EQ(Row(in, "Prislusenstvi objekty", 0)->GetInt8("Status"), 5);
        ExpectAmount(Row(in, "Prislusenstvi objekty", 0)->GetDouble("Cena"), 777, "row untouched");
    }
}

// Counted areas, base prices and Kp categories by decree and kind.
TEST_F(Byty, AreasBasePricesAndKpByDecreeAndKind) {
    struct Case {
        const char* name;
        const char* kind;
        VyhlaskaCode decree;
        uint32_t typ;
        double zc, ppc;
        uint8_t kpCategory; // 255: no Kp
        bool isKp;
        const char* textB;
    };
    // Rooms 50 + 20.5, balcony 4 (0.68), cellar 3 (0.3), low room 10 (8 from 3/2008).
    const Case cases[] = {
        {"flat 295/1995", "Byt v budově", VYHLASKA_295_1995, 0, 9754, 70.5, 255, false, "balkonů"},
        {"flat 338/2001", "Byt v budově", VYHLASKA_338_2001, 0, 9754, 71.48, 101, true, "balkonů"},
        {"flat 540/2002", "Byt v budově", VYHLASKA_540_2002, 0, 9754, 71.48, 0, true, "balkonů"},
        {"unit 338/2001", "Nebytová jednotka v budově", VYHLASKA_338_2001, 0, 9316, 71.48, 0, true,
         "balkonů"},
        {"unit 617/2006", "Nebytová jednotka v budově", VYHLASKA_617_2006, 19, 4210, 71.48, 0, true,
         "balkonů"},
        {"flat 3/2008", "Byt v budově", VYHLASKA_3_2008, 1, 10074, 79.48, 0, true, "balkonů teras a pavlačí"},
        {"hall flat 338/2001", "Byt v hale", VYHLASKA_338_2001, 1, 7710.2, 71.48, 102, true, "balkonů"},
        {"hall unit 338/2001", "Nebytová jednotka v hale", VYHLASKA_338_2001, 1, 7710.2, 71.48, 1, true,
         "balkonů"},
        {"bank 3/2008", "Byt v budově", VYHLASKA_3_2008 | VYHLASKA_BANK_FLAG, 0, 9754, 79.48, 255, false,
         "balkonů teras a pavlačí"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXMethod* m = Make(c.kind, c.decree);
        TVXDataObject& in = m->Input;
        in.SetDword("Typ", c.typ);
        // Of these lists 295/1995 counts the rooms alone, 70.5. Later cases add 0.17 x 4 for the
        // balcony and 0.1 x 3 for the cellar, 71.48, and from 3/2008 the low room adds 0.8 x 10,
        // 79.48. The input areas are the same in every case, so the decree decides what counts.
        Areas(in, "Plocha", {"50", "20,5"});
        Areas(in, "Plocha B", {"4"});
        Areas(in, "Plocha T", {"3"});
        Areas(in, "Plocha G", {"10"});
        // The name of the kind picks the compute function, and below also the Ki category and K1.
        const bool hall = std::string(c.kind).find("hale") != std::string::npos;
        CalcInfo ci;
        const double price = hall ? ComputeBytHala(m, &ci, &result_) : ComputeBytBudova(m, &ci, &result_);
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("PP C"), c.ppc, "PP C");
        ExpectAmount(ci.BasePrice, c.zc, "ZC");
        EXPECT_EQ(r.GetBool("Is KP"), c.isKp);
        EXPECT_EQ(VXToUtf8(r.GetString("Text B")), c.textB);
        EXPECT_EQ(r.GetBool("Is plocha G"), VyhlaskaAtLeast(c.decree, VYHLASKA_3_2008));
        const uint8_t category = hall ? 1 : 0;
        // Both stay at 1 before 279/1997. The expected coefficients come from the library's own
        // lookups, so this test proves that the right category and type are asked for; it does not
        // prove the values in the tables.
        double ki = 1.0, kp = 1.0;
        if (VyhlaskaIsBank(c.decree)) {
            // The bank case takes its Ki from LookupKi, not GetKi, and gets no Kp, so kp keeps its
            // 1 although the decree is 3/2008.
            ki = LookupKi(m, category, static_cast<uint8_t>(c.typ), 0);
        } else if (VyhlaskaAtLeast(c.decree, VYHLASKA_279_1997)) {
            ki = GetKi(m, category, static_cast<uint8_t>(c.typ), 0);
            uint8_t flag = 0;
            double base = 1.0;
            // A category below 100 is looked up with the unit's own type, such as category 0 with
            // type 19. From 100 on the type passed is 0, as for category 102 of a hall flat. What
            // comes back in flag and base is not used here.
            kp = ApplyKp(m, c.kpCategory, c.kpCategory >= 100 ? 0 : static_cast<uint8_t>(c.typ), flag, base);
        }
        ExpectAmount(ci.Ki, ki, "Ki");
        if (c.isKp) ExpectAmount(ci.Kp, kp, "Kp of the category");
        const double k1 = hall ? 1.075 : 0.939;
        // The unit price is rounded before it is multiplied by the area, and the product is
        // rounded again. For the flat of 295/1995 that is 9616.96 x 70.5 = 677 995.68; the
        // unrounded 9616.9563 would give 677 995.42 and fail.
        const double u = Cents(c.zc * k1 * 1.05 * ki * kp);
        ExpectAmount(ci.AdjustedPrice, u, "U");
        ExpectAmount(price, Cents(u * c.ppc), "price");
    }

    // Caption of a garage stall, offered to a non-residential unit only.
    Make("Nebytová jednotka v budově", VYHLASKA_617_2006)->Input.SetDword("Typ", 19);
    ComputeBytBudova(method_.get(), nullptr, &result_);
    EXPECT_EQ(VXToUtf8(result_.GetString("Nazev typu")), "J. domy vícebytové (typové) - garážová stání");
    Make("Byt v budově", VYHLASKA_617_2006)->Input.SetDword("Typ", 19);
    ComputeBytBudova(method_.get(), nullptr, &result_);
    EXPECT_EQ(VXToUtf8(result_.GetString("Nazev typu")), "neuvedeno");
}

// From 540/2002 a flat of groups J and K has no price unless unfinished; a unit or a hall flat has.
TEST_F(Byty, FlatsOfMultiFlatHousesArePricedZero) {
    struct Case {
        const char* kind;
        VyhlaskaCode decree;
        bool unfinished, zero;
    };
    const Case cases[] = {
        {"Byt v budově", VYHLASKA_452_2003, false, true},
        {"Byt v budově", VYHLASKA_3_2008, false, true},
        {"Byt v budově", VYHLASKA_452_2003, true, false},
        {"Byt v budově", VYHLASKA_325_2002, false, false},
        {"Nebytová jednotka v budově", VYHLASKA_452_2003, false, false},
        {"Byt v hale", VYHLASKA_3_2008, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.decree) +
                     (c.unfinished ? " unfinished" : ""));
        TVXMethod* m = Make(c.kind, c.decree);
        TVXDataObject& in = m->Input;
        // The type is the same in all cases, which leaves the kind, the decree and the unfinished
        // flag to decide. 325/2002 lies before the limit, 452/2003 after it.
        in.SetDword("Typ", 9);
        in.SetBool("Is nedostavba", c.unfinished);
        Areas(in, "Plocha", {"50"});
        CalcInfo ci;
        const bool hall = std::string(c.kind) == "Byt v hale";
        const double price = hall ? ComputeBytHala(m, &ci, &result_) : ComputeBytBudova(m, &ci, &result_);
        // The zero reaches the returned price, "Cena", "ZCena" and the CalcInfo prices, while the
        // base price and the adjusted unit price stay above zero. A zero price here is therefore a
        // result of the rule and not of a failed table lookup.
        if (c.zero) {
            ExpectAmount(price, 0, "price");
            ExpectAmount(in.GetDouble("Cena"), 0, "Cena");
            ExpectAmount(in.GetDouble("ZCena"), 0, "ZCena");
            ExpectAmount(ci.FinalPrice, 0, "final price");
            ExpectAmount(ci.PriceBeforeWear, 0, "before adjustments");
            EXPECT_GT(result_.GetDouble("Zakladni cena"), 0);
            EXPECT_GT(ci.AdjustedPrice, 0);
        } else {
            EXPECT_GT(price, 0);
            ExpectAmount(in.GetDouble("Cena"), price, "Cena");
        }
    }
}

// Under 127/1999 an income part keeps Kp out of the unit price; from 173/2000 Kp applies and no
// income step runs.
TEST_F(Byty, IncomePartOnlyBefore173) {
    for (VyhlaskaCode decree : {VYHLASKA_127_1999, VYHLASKA_173_2000}) {
        SCOPED_TRACE(int(decree));
        TVXMethod* m = Make("Nebytová jednotka v budově", decree);
        // Set after Make, so that this code is the one in force when the price is computed.
        review_->ReviewData.SetDword("Kód obce"_vx.c_str(), 110050);
        TVXDataObject& in = m->Input;
        Areas(in, "Plocha", {"100"});
        in.SetBool("Vynos.Is vynos", true);
        in.SetDouble("Vynos.Rocni najemne", 100000);
        in.SetByte("Vynos.Druh kap", 2);
        CalcInfo ci;
        ComputeBytBudova(m, &ci, &result_);
        // Kp and the income step exclude each other here: where the income is used, neither the
        // result record nor the CalcInfo flags may show a Kp. The income inputs are equal under
        // both decrees.
        const bool early = decree == VYHLASKA_127_1999;
        EXPECT_EQ(result_.GetBool("Is KP"), !early);
        EXPECT_EQ(result_.GetBool("USED VYNOS"), early);
        EXPECT_EQ((ci.Flags & CI_KP) != 0, !early);
    }
}

// 178/1994, house type t = 26 at 2435 Kč/m3, 600 m3: CZ 1 461 000, the unit's 60 of 150 m2 = 0.4:
// 584 400; an easement of 10 000 with a quarter share adds 2 500.
// 617/2006, the same type at 4.6 x 2435 = 11 201 Kč/m2: 70 + 1.7 + 2 = 73.7 m2.
TEST_F(Byty, FamilyHouseUnitByDecreeFamily) {
    {
        TVXMethod* m = Make("Byt domek", VYHLASKA_178_1994);
        TVXDataObject& in = m->Input;
        // The flat roof gives 16, the cellar 8 and the wall kind 2, together type 26. The attic
        // code is stored on purpose: a flat roof allows none, and the computation writes 0 back
        // into the input.
        in.SetByte("Strecha", 1);
        in.SetByte("Podsklepena", 1);
        in.SetByte("D konstrukce", 2);
        in.SetByte("Podkrovi", 2);
        // Under 178/1994 the house is priced by its volume and the unit takes a part of that by
        // floor area, so both "P plocha" and "Plocha celkem" are needed. Under 617/2006 below, the
        // unit's own areas are priced directly.
        AddRow(in, "OP")->SetExpression("OP", TVXExpression("600"));
        Areas(in, "P plocha", {"60"});
        in.SetDouble("Plocha celkem", 150);
        Share(m, "SPodil", 1, 4);
        AddEasement(in, "Prislusenstvi pozemky", 2000);
        CalcInfo ci;
        ExpectAmount(ComputeBytDomek(m, &ci, &result_), 586900, "price");
        EXPECT_EQ(in.GetByte("Podkrovi"), 0);
        // A mask, not equality: these flags must be set, and others may be.
        EXPECT_EQ(ci.Flags & 0x227, 0x227u);
        ExpectAmount(ci.EnclosedVolume, 600, "OP");
        ExpectAmount(ci.BasePrice, 2435, "JC");
        ExpectAmount(ci.K5, 1, "no K5 before 279/1997");
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("Zakladni cena"), 1461000, "CZ");
        ExpectAmount(r.GetDouble("Podil bytu"), 0.4, "S");
        ExpectAmount(r.GetDouble("Puvodni cena"), 584400, "P0");
        ExpectAmount(r.GetDouble("Prisl poz"), 10000, "Prisl poz");
        ExpectAmount(r.GetDouble("SPodil U cena"), 2500, "U");
        ExpectAmount(in.GetDouble("ZCena"), 584400, "ZCena");
        EXPECT_EQ(VXToUtf8(r.GetString("Nazev typ")), "typ J");
        EXPECT_FALSE(r.GetBool("Is byt plocha"));
        EXPECT_EQ(r.GetByte("Paragraf"), 13);

        // The house's floor area not given: the unit takes the whole house.
        in.SetDouble("Plocha celkem", 0);
        // A total of 0 cannot serve as a divisor, so the unit's part counts as 1: 1 461 000 + 2
        // 500 = 1 463 500.
        ExpectAmount(ComputeBytDomek(m, &ci, &result_), 1463500, "whole house");
    }
    for (const char* kind : {"Byt domek", "Nebyt domek"}) {
        SCOPED_TRACE(kind);
        TVXMethod* m = Make(kind, VYHLASKA_617_2006);
        TVXDataObject& in = m->Input;
        in.SetByte("Strecha", 1);
        in.SetByte("Podsklepena", 1);
        in.SetByte("D konstrukce", 2);
        // 70 + 0.17 x 10 + 0.1 x 20 = 73.7. The low room of 10 m2 is entered but not counted
        // before 3/2008, which is why "Is plocha G" must be false.
        Areas(in, "Plocha", {"70"});
        Areas(in, "Plocha B", {"10"});
        Areas(in, "Plocha T", {"20"});
        Areas(in, "Plocha G", {"10"});
        CalcInfo ci;
        const double price = ComputeBytDomek(m, &ci, &result_);
        TVXDataObject& r = result_;
        ExpectAmount(r.GetDouble("PP C"), 73.7, "PPC");
        EXPECT_FALSE(r.GetBool("Is plocha G"));
        EXPECT_EQ(VXToUtf8(r.GetString("Text T")), "teras a sklepů");
        EXPECT_TRUE(r.GetBool("Is byt plocha"));
        ExpectAmount(ci.BasePrice, 11201, "JC");
        EXPECT_EQ(ci.Flags & 0x663, 0x663u);
        // In a family house the flat and the non-residential unit share category 2 with the house
        // type 26. No K1 enters the product: 11201 x 1.05 = 11 761.05 before Ki and Kp.
        const double ki = GetKi(m, 2, 26, 0);
        uint8_t flag = 0;
        double base = 1.0;
        const double kp = ApplyKp(m, 2, 26, flag, base);
        const double up = Cents(11201 * 1.05 * ki * kp);
        ExpectAmount(ci.AdjustedPrice, up, "UP");
        ExpectAmount(price, Cents(up * 73.7), "price");
    }
    {
        // The savings bank: K5 and Ki, no Kp.
        TVXMethod* m = Make("Byt domek", VYHLASKA_617_2006 | VYHLASKA_BANK_FLAG);
        m->Input.SetByte("Strecha", 1);
        m->Input.SetByte("Podsklepena", 1);
        m->Input.SetByte("D konstrukce", 2);
        Areas(m->Input, "Plocha", {"70"});
        CalcInfo ci;
        const double price = ComputeBytDomek(m, &ci, &result_);
        const double ki = LookupKi(m, 2, 26, 0);
        EXPECT_FALSE(result_.GetBool("Is KP"));
        ExpectAmount(ci.K5, 1.05, "K5");
        ExpectAmount(ci.Ki, ki, "Ki");
        // The inner rounding is that of the unit price, the outer one that of the price for 70 m2.
        ExpectAmount(price, Cents(Cents(11201 * 1.05 * ki) * 70), "price");
    }
    // A flat under 173/2000 takes the flats' category.
    TVXMethod* m = Make("Byt domek", VYHLASKA_173_2000);
    // 173/2000 still prices the house by volume, so a volume is entered. Only Kp is compared;
    // category 103 is looked up with type 0.
    AddRow(m->Input, "OP")->SetExpression("OP", TVXExpression("600"));
    CalcInfo ci;
    ComputeBytDomek(m, &ci, &result_);
    uint8_t flag = 0;
    double base = 1.0;
    ExpectAmount(ci.Kp, ApplyKp(m, 103, 0, flag, base), "Kp category 103");
}

TEST_F(Byty, ChecksByDecreeFamilyWithAccessoryWarnings) {
    const Finding anyArea{citError, "Musí být vyplněna alespoň jedna podlahová plocha.", "Plocha"};
    const Finding rowArea{citError, "Musí být vyplněna podlahová plocha.", "Plocha"};
    const Finding accessory{citWarning, "Příslušenství - pozemky - Není zadán roční užitek.", "Uzitek"};
    struct Case {
        VyhlaskaCode decree;
        const char* list;
        std::vector<const char*> areas;
        std::vector<Finding> expected;
    };
    // A low room alone satisfies the check from 3/2008 and not under 617/2006. In the last case
    // "0" and the unreadable "x+" give one row error each, while 12 passes. The expected lists are
    // ordered, with the accessory's warning last.
    const Case cases[] = {
        {VYHLASKA_3_2008, "Plocha G", {"10"}, {accessory}},
        {VYHLASKA_617_2006, "Plocha G", {"10"}, {anyArea, accessory}},
        {VYHLASKA_295_1995, "Plocha B", {"4"}, {accessory}},
        {VYHLASKA_3_2008, "Plocha", {"0", "x+", "12"}, {rowArea, rowArea, accessory}},
    };
    for (const char* kind : {"Byt v budově", "Nebytová jednotka v hale"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(c.decree));
            TVXMethod* m = Make(kind, c.decree);
            Areas(m->Input, c.list, c.areas);
            // The easement's own error comes back as a warning of the unit, with the name of the
            // accessory list put in front of its text.
            TVXObject* land = AddEasement(m->Input, "Prislusenstvi pozemky", NaN_Double());
            // A row without an object and an object without methods are passed over.
            AddRow(m->Input, "Prislusenstvi porosty");
            AddRow(m->Input, "Prislusenstvi porosty")->GetBasic("Object") = new TVXObject;
            // A wrong part index on purpose: the check has to replace it with the 7 of the unit's
            // object, and to set the host method and the appraisal on the accessory and its
            // method.
            land->Data.SetDword("Part index", 3);
            TVXConsistList list;
            EXPECT_FALSE(CheckBytBudovaHala(m, list));
            EXPECT_EQ(Own(list), c.expected);
            EXPECT_EQ(land->Data.GetDword("Part index"), 7u);
            EXPECT_EQ(land->HostMethod, m);
            EXPECT_EQ(land->Review, review_.get());
            EXPECT_EQ(land->GetMethod(0)->Review, review_.get());
        }
    }

    const Finding houseArea{citError, "Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha"};
    const Finding noVolume{citError, "Musí být zadán alespoň jeden obestavěný prostor.", "OP"};
    const Finding noUnitArea{citError, "Musí být zadána alespoň jedna podlahová plocha bytu.", "P plocha"};
    const Finding noTotal{citError, "Musí být zadána Celková podlahová plocha.", "Plocha celkem"};
    const Finding building{citWarning, "Příslušenství - stavby - Není zadán roční užitek.", "Uzitek"};
    {
        // 640/2004 asks for the volume, the unit's area and the house's total area, 3/2008 for the
        // unit's own areas only. Neither an empty volume list nor an unset total is reported in
        // the second half.
        TVXMethod* m = Make("Byt domek", VYHLASKA_640_2004);
        AddEasement(m->Input, "Prislusenstvi objekty", NaN_Double());
        TVXConsistList list;
        CheckBytDomek(m, list);
        EXPECT_EQ(Own(list), (std::vector<Finding>{noVolume, noUnitArea, noTotal, building}));
    }
    {
        TVXMethod* m = Make("Nebyt domek", VYHLASKA_3_2008);
        // A row with area 0 gives the row's error alone; a list with no rows gives the general
        // one. The two are not reported together.
        Areas(m->Input, "Plocha", {"0"});
        TVXConsistList list;
        CheckBytDomek(m, list);
        EXPECT_EQ(Own(list), (std::vector<Finding>{rowArea}));
        TVXMethod* empty = Make("Nebyt domek", VYHLASKA_3_2008);
        TVXConsistList none;
        CheckBytDomek(empty, none);
        EXPECT_EQ(Own(none), (std::vector<Finding>{houseArea}));
    }
}

TEST_F(Byty, UnitKindsCarryTheirOperations) {
    const struct {
        const char* name;
        TVXMVariant::CheckProc check;
        TVXMVariant::ComputeProc compute;
    } kinds[] = {
        {"Byt v budově", &CheckBytBudovaHala, &ComputeBytBudova},
        {"Nebytová jednotka v budově", &CheckBytBudovaHala, &ComputeBytBudova},
        {"Byt v hale", &CheckBytBudovaHala, &ComputeBytHala},
        {"Nebytová jednotka v hale", &CheckBytBudovaHala, &ComputeBytHala},
        {"Byt domek", &CheckBytDomek, &ComputeBytDomek},
        {"Nebyt domek", &CheckBytDomek, &ComputeBytDomek},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // The functions of one role have the same signature, so a mix-up between kinds would
        // compile. Comparing the addresses catches it.
        TVXMVariant* v = CatalogueVariant(*KnownVariantFacts(k.name));
        EXPECT_EQ(v->Check, k.check);
        EXPECT_EQ(v->Compute, k.compute);
    }
}

} // namespace
