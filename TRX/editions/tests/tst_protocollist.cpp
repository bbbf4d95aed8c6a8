// The protocols of a bank appraisal: a new protocol from the building valuation or the default
// elements, the prices at the inspection date, the buildings taken over from the valued objects,
// the take-over of the previous protocol, and the texts of the list's lines.

#include "Catalogue.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ProtocolElements.h"
#include "ProtocolList.h"
#include "ProtocolRecords.h"
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>

namespace {

// Rows of a building valuation's "Vybaveni".
struct Source {
    // Percentages that SetRows writes as they stand: zp goes to "ZP", the element's share of the
    // building, podil to "Podil", the part of that element the row covers, and done to
    // "Rozestavenost", how far it is finished. A row therefore adds zp * podil / 100 * done / 100
    // to the building's completion; {40, 50, 100} adds 20.
    double zp;
    uint8_t podil;
    double done;
};

// A catalogue with one building section whose objects are valued by a cost method (kind 210), by
// comparison (kind 300) or by the unfinished-building adjustment of a decree (kind 0).
struct TTestCatalogue {
    // The record classes are owned here, while the review, sections and method descriptors are
    // plain pointers that stay alive for the whole run, because every test's review is built on
    // the same catalogue.
    std::unique_ptr<TVXOwnedDataClass> vybaveni, nedostavbaRow, nedostavba, cost, decree, comparison, result;
    TVXMReview* review = nullptr;
    TVXMSection* objekty = nullptr;
    TVXMSection* pozemky = nullptr;
    TVXMSection* srovnani = nullptr; // buildings valued by comparison only
    TVXMethodDesc *costDesc = nullptr, *decreeDesc = nullptr, *comparisonDesc = nullptr;
};

// Builds the catalogue on the first call and returns the same one afterwards; a non-null review
// marks it as built. The library start and the registrations come before the first use of the
// shared record classes such as DC_REVIEW_DATA().
TTestCatalogue& Catalogue() {
    static TTestCatalogue c;
    if (c.review) return c;
    VXLibraryInit();
    RegisterAppraisalModel();
    RegisterSharedRecordClasses();
    RegisterProtocolRecordClasses();
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    // Items are read and written by name, so these names, with their diacritics or without, must
    // match the ones SetRows uses and the ones the valuation rows are read by.
    TVXRowTable v;
    v.Run(dtString, {"Název konstrukce", "Popis"})
        .Run(dtDouble, {"ZP", "UP", "Rozestavenost"})
        .Run(dtByte, {"Podil", "Konstrukce", "Index"})
        .Add("Image idx", dtInt8)
        .Add("Select", dtWord);
    c.vybaveni = std::make_unique<TVXOwnedDataClass>("DC_TST_VYBAVENI", std::move(v));
    TVXRowTable nr;
    nr.Add("Jmeno konstrukce", dtString).Run(dtDouble, {"Obj podil konstrukce", "Rozestavenost konstrukce"});
    // The row class has to exist before the next table, whose "Konstrukce" list names it as the
    // class of its items.
    c.nedostavbaRow = std::make_unique<TVXOwnedDataClass>("DC_TST_NEDOSTAVBA_ROW", std::move(nr));
    TVXRowTable n;
    n.Add("Konstrukce", dtList, c.nedostavbaRow->Get());
    c.nedostavba = std::make_unique<TVXOwnedDataClass>("DC_TST_NEDOSTAVBA", std::move(n));
    TVXRowTable ci;
    ci.Add("Vybaveni", dtList, c.vybaveni->Get()).Add("Typ", dtDword);
    c.cost = std::make_unique<TVXOwnedDataClass>("DC_TST_COST", std::move(ci));
    TVXRowTable di;
    di.Add("Nedostavba", dtDataObject, c.nedostavba->Get());
    // The callback creates the nested "Nedostavba" record together with each decree input, so a
    // test can take it with GetDataObject and fill its list straight away.
    c.decree = std::make_unique<TVXOwnedDataClass>(
        "DC_TST_DECREE", std::move(di), [](TVXDataObject* r) { r->CreateDataObject("Nedostavba"); });
    TVXRowTable pi;
    pi.Add("Cena", dtDouble);
    c.comparison = std::make_unique<TVXOwnedDataClass>("DC_TST_COMPARISON", std::move(pi));
    TVXRowTable out;
    out.Add("Cena", dtDouble);
    c.result = std::make_unique<TVXOwnedDataClass>("DC_TST_RESULT", std::move(out));
    // Makes a descriptor with one method and one variant of the same kind; the id also serves as
    // their names. kNoDecree selects the constructor without a decree number. Only the input class
    // differs between the three descriptors, the result class is shared.
    auto desc = [&](const char* id, uint8_t decree, uint16_t kind, TVXDataClass* input) {
        auto* d = decree == TVXMethodDesc::kNoDecree ? new TVXMethodDesc(id, id, nullptr)
                                                     : new TVXMethodDesc(decree, id, id, nullptr);
        d->Method = new TVXMMethod(id, kind, "T");
        d->Variants.push_back(new TVXMVariant(id, kind, 0, id, id, "Tst", 0, input, c.result->Get(), nullptr,
                                              nullptr, nullptr, 0, nullptr));
        return d;
    };
    c.comparisonDesc = desc("TstPorovnani", TVXMethodDesc::kNoDecree, 300, c.comparison->Get());
    c.costDesc = desc("TstVecna", TVXMethodDesc::kNoDecree, 210, c.cost->Get());
    c.decreeDesc = desc("TstVyhlaska", 13, 0, c.decree->Get());
    c.objekty = new TVXMSection("TstObjekty", "SG_OBJEKTY", "Objekty", "Objekty");
    // One section offers all three methods, so the tests can tell whether the elements are taken
    // from the right one of an object's methods and not just from whichever comes first.
    c.objekty->MethodDescs = {c.comparisonDesc, c.costDesc, c.decreeDesc};
    c.srovnani = new TVXMSection("TstSrovnani", "SG_OBJEKTY", "Srovnání", "Srovnání");
    c.srovnani->MethodDescs = {c.comparisonDesc};
    // Land offers the cost method too. That lets the tests show that the section group, SG_POZEMKY
    // against SG_OBJEKTY, keeps a parcel out of the buildings, and not a lack of cost data.
    c.pozemky = new TVXMSection("TstPozemky", "SG_POZEMKY", "Pozemky", "Pozemky");
    c.pozemky->MethodDescs = {c.costDesc};
    c.review = new TVXMReview(256, "REV_TST_PROTOKOLY", "T", "", nullptr, nullptr);
    c.review->ReviewDataClass = DC_REVIEW_DATA();
    c.review->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
    // The comparison-only section stands first, so a search through the buildings in section order
    // meets it before the section with cost methods.
    c.review->Sections = {c.srovnani, c.objekty, c.pozemky};
    return c;
}

class ProtocolList : public ::testing::Test {
protected:
    // The catalogue must be ready before a review is made from it. The Czech locale is set as the
    // Qt default because the expected price texts have a decimal comma.
    void SetUp() override {
        Catalogue();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        review = std::make_unique<TVXReview>(Catalogue().review);
    }
    // The default locale belongs to the whole process, so it is put back to C for tests that
    // follow in the same program.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // An object of the section; only the method of desc is used.
    TVXObject* AddObject(TVXMSection* section, const char* name, TVXMethodDesc* used) {
        // The object is handed to the review's object list below; tests keep only the plain
        // pointer and must not delete it or use it after the review is gone.
        auto* o = new TVXObject;
        o->Review = review.get();
        o->SetSection(section);
        o->Data.SetString("Name", Utf8ToVX(name));
        review->GetObjects()->Insert(o);
        // Sets the flag on every method, so exactly the wanted one is used whatever the flags were
        // before. With used == nullptr no descriptor matches and the object ends up with no used
        // method, as the garage in BuildingsComeFromTheValuedObjects.
        for (uint32_t k = 0; k < o->MethodCount(); ++k)
            o->GetMethod(k)->Used = o->GetMethod(k)->MethodDesc == used ? 1 : 0;
        return o;
    }
    // Gives null when the object's section does not offer the descriptor; the callers use the
    // result unchecked, so they must ask only for a method of that section.
    static TVXMethod* MethodOf(TVXObject* o, TVXMethodDesc* desc) {
        for (uint32_t k = 0; k < o->MethodCount(); ++k)
            if (o->GetMethod(k)->MethodDesc == desc) return o->GetMethod(k);
        return nullptr;
    }
    // Appends to the method's "Vybaveni" list without emptying it, so a second call on the same
    // method would add rows and start the numbering at 0 again.
    static void SetRows(TVXMethod* cost, const std::vector<Source>& rows) {
        TVXList* list = cost->Input.GetList("Vybaveni");
        uint8_t k = 0;
        for (const Source& s : rows) {
            auto* r = new TVXDataClassObject(Catalogue().vybaveni->Get());
            r->SetString("Název konstrukce"_vx.c_str(), Utf8ToVX(("Prvek " + std::to_string(k)).c_str()));
            r->SetString("Popis", "zděná"_vx);
            r->SetDouble("ZP", s.zp);
            // NaN means that no adjusted share is given, which makes the protocol fall back on
            // "ZP" for its own "UP".
            r->SetDouble("UP", NaN_Double());
            r->SetByte("Podil", s.podil);
            r->SetDouble("Rozestavenost", s.done);
            // The counter moves on only here, after the name has used it, so name and code agree:
            // the second row is "Prvek 1" with code 1.
            r->SetByte("Konstrukce", k++);
            r->SetInt8("Image idx", 3);
            list->Insert(r);
        }
    }
    // The protocol is put in the review's list before it is filled, the state FillNewProtocol is
    // given here. The list holds the record, and the returned pointer is only for looking at it.
    TVXDataObject* NewProtocol() {
        auto* p = new TVXDataClassObject(DC_COJ_PROTOKOLY_ITEM());
        review->ReviewData.GetList("Protokoly")->Insert(p);
        FillNewProtocol(review.get(), p);
        return p;
    }
    // Converts the item name from UTF-8, so names with diacritics can be passed as plain literals.
    static double D(TVXDataObject* r, const char* item) { return r->GetDouble(Utf8ToVX(item).c_str()); }
    // The cast is unchecked: the list must hold data records and i must be below its count, which
    // the tests assert first where the number of rows is in question.
    static TVXDataObject* Row(TVXDataObject* r, const char* list, uint16_t i) {
        return static_cast<TVXDataObject*>(r->GetList(list)->GetItem(i));
    }
    std::unique_ptr<TVXReview> review;
};

// The only object is a parcel with a used cost method. As it is not a building, its data must not
// be used and the protocol gets the built-in element list.
TEST_F(ProtocolList, WithoutABuildingValuationTheDefaultElements) {
    AddObject(Catalogue().pozemky, "Pozemek", Catalogue().costDesc); // not a building
    TVXDataObject* p = NewProtocol();
    // A fresh, unfilled record shows the value "Rozestavěnost" starts with, so the test need not
    // know whether that is zero or NaN.
    const double completionBefore =
        TVXDataClassObject(DC_COJ_PROTOKOLY_ITEM()).GetDouble("Rozestavěnost"_vx.c_str());
    TVXList* rows = p->GetList("Konstrukce");
    ASSERT_EQ(rows->Count(), 23u);
    double shares = 0;
    std::vector<int> codes;
    for (uint16_t i = 0; i < 23; ++i) {
        TVXDataObject* r = Row(p, "Konstrukce", i);
        codes.push_back(r->GetByte("Konstrukce"));
        shares += D(r, "Podíl");
        // The defaults have no adjustment, so the adjusted share equals the plain one in each row.
        EXPECT_EQ(D(r, "Podíl"), r->GetDouble("UP"));
        EXPECT_EQ(D(r, "Rozestavěnost"), 0.0);
        EXPECT_EQ(r->GetByte("Podil100"), 100);
        EXPECT_EQ(r->GetByte("Index"), 0);
    }
    std::vector<int> expected;
    // Codes 0 to 24 are 25 values; without 11 and 23 there remain the 23 codes expected, in rising
    // order.
    for (int c = 0; c <= 24; ++c)
        if (c != 11 && c != 23) expected.push_back(c);
    EXPECT_EQ(codes, expected);
    // The shares are fractions added up in floating point, so their sum is compared with a
    // tolerance.
    EXPECT_NEAR(shares, 100.0, 1e-9);
    // The number in the name follows the row's position and not its code: the last row has code 24
    // but is called "23. Ostatní". A one-digit number is padded with a leading space.
    EXPECT_EQ(VXToUtf8(Row(p, "Konstrukce", 0)->GetString("Název"_vx.c_str())),
              " 1. Základy včetně zemních prací");
    EXPECT_EQ(VXToUtf8(Row(p, "Konstrukce", 22)->GetString("Název"_vx.c_str())), "23. Ostatní");
    // NaN is not equal even to itself, so an untouched NaN needs the separate isnan branch below.
    const double after = D(p, "Rozestavěnost");
    EXPECT_TRUE(after == completionBefore || (std::isnan(after) && std::isnan(completionBefore)))
        << "no completion computed";
}

TEST_F(ProtocolList, ANewProtocolTakesTheCostMethodsElementsAndPrices) {
    // An object valued only by comparison is skipped; the next building's cost method is used.
    AddObject(Catalogue().srovnani, "Srovnání", Catalogue().comparisonDesc);
    TVXObject* house = AddObject(Catalogue().objekty, "Rodinný dům", Catalogue().costDesc);
    TVXMethod* cost = MethodOf(house, Catalogue().costDesc);
    // Completion is the sum of share, covered part and progress: 30 + 40 * 0.5 + 0 + 30 * 0.5 = 65
    // percent. The two half rows of 40 count as one element split in two, so the shares still make
    // 100.
    SetRows(cost, {{30, 100, 100}, {40, 50, 100}, {40, 50, 0}, {30, 100, 50}});
    // The building type of the cost input is what the protocol must show as "Ucel uziti".
    cost->Input.SetDword("Typ", 7);
    EXPECT_EQ(FindProtocolCostMethod(review.get()), cost);

    struct Case {
        double priceBS, landBS, landSS;
        double building, buildingNow, land, landNow, price;
    };
    // In the first case the building is 5200000 - 700000 = 4500000, at 65 percent 2925000, and
    // with the land's present 650000 the price is 3575000. In the second the land costs more than
    // the whole, 500000 - 700000, so the building is held at 0 and only the land remains. Missing
    // prices, given as NaN, count as 0.
    const Case cases[] = {
        {5200000, 700000, 650000, 4500000, 2925000, 700000, 650000, 3575000},
        {500000, 700000, 650000, 0, 0, 700000, 650000, 650000},
        {NaN_Double(), NaN_Double(), NaN_Double(), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceBS);
        review->ReviewData.SetDouble("Obvykla cena BS", c.priceBS);
        review->ReviewData.SetDouble("Vecna poz BS", c.landBS);
        review->ReviewData.SetDouble("Vecna poz SS", c.landSS);
        // Each case adds one more protocol to the same review. The earlier ones stay in the list
        // and must not influence the new one, which again starts from the cost method and the
        // current review prices.
        TVXDataObject* p = NewProtocol();
        EXPECT_DOUBLE_EQ(D(p, "Rozestavěnost"), 65.0);
        EXPECT_EQ(p->GetDword("Ucel uziti"), 7u);
        EXPECT_EQ(D(p, "Obvyklá cena stavby B"), c.building);
        EXPECT_EQ(D(p, "Obvyklá cena stavby"), c.buildingNow);
        EXPECT_EQ(D(p, "Obvyklá cena pozemku B"), c.land);
        EXPECT_EQ(D(p, "Obvyklá cena pozemku"), c.landNow);
        EXPECT_EQ(D(p, "Obvyklá cena"), c.price);
        ASSERT_EQ(p->GetList("Konstrukce")->Count(), 4u);
        TVXDataObject* second = Row(p, "Konstrukce", 1);
        EXPECT_EQ(VXToUtf8(second->GetString("Název"_vx.c_str())), "Prvek 1");
        EXPECT_EQ(VXToUtf8(second->GetString("Popis")), "zděná");
        EXPECT_EQ(D(second, "Podíl"), 40.0);
        EXPECT_EQ(second->GetDouble("UP"), 40.0) << "the share where no adjusted share is given";
        EXPECT_EQ(second->GetByte("Podil100"), 50);
        EXPECT_EQ(second->GetByte("Konstrukce"), 1);
        EXPECT_EQ(second->GetInt8("Image idx"), 3);
    }
}

// Works on a bare record outside any review, since ApplyInspectionPrices needs only the protocol
// and the completion in percent.
TEST_F(ProtocolList, PricesAtTheInspectionDate) {
    auto p = std::make_unique<TVXDataClassObject>(DC_COJ_PROTOKOLY_ITEM());
    p->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 3200000);
    p->SetDouble("Obvyklá cena pozemku"_vx.c_str(), 900000);
    // The building's future price is scaled and the present land price added: 3200000 * 0.625 =
    // 2000000, plus 900000 gives 2900000. The future land price is left unset and plays no part.
    ApplyInspectionPrices(p.get(), 62.5);
    EXPECT_EQ(D(p.get(), "Obvyklá cena stavby"), 2000000);
    EXPECT_EQ(D(p.get(), "Obvyklá cena"), 2900000);
    p->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 2500000);
    // A second call replaces the earlier result and does not build on it: 2500000 * 0.33333 =
    // 833325, compared exactly.
    ApplyInspectionPrices(p.get(), 33.333);
    EXPECT_EQ(D(p.get(), "Obvyklá cena stavby"), 833325);
    EXPECT_EQ(D(p.get(), "Obvyklá cena stavby B"), 2500000) << "the future state stays";
}

TEST_F(ProtocolList, BuildingsComeFromTheValuedObjects) {
    TVXObject* house = AddObject(Catalogue().objekty, "Rodinný dům", Catalogue().costDesc);
    SetRows(MethodOf(house, Catalogue().costDesc), {{60, 100, 80}, {40, 50, 100}});
    // No method of the garage is marked as used, and its cost rows stay empty. Its elements are
    // still expected, from the unfinished-building adjustment of the decree method.
    TVXObject* unfinished = AddObject(Catalogue().objekty, "Garáž", nullptr);
    TVXDataObject* adjustment =
        MethodOf(unfinished, Catalogue().decreeDesc)->Input.GetDataObject("Nedostavba");
    for (auto [name, share, done] : {std::tuple{"Základy", 30.0, 100.0}, std::tuple{"Střecha", 70.0, 0.0}}) {
        auto* r = new TVXDataClassObject(Catalogue().nedostavbaRow->Get());
        r->SetString("Jmeno konstrukce", Utf8ToVX(name));
        r->SetDouble("Obj podil konstrukce", share);
        r->SetDouble("Rozestavenost konstrukce", done);
        adjustment->GetList("Konstrukce")->Insert(r);
    }
    // The parcel has a used cost method like the house, so only its section can be the reason it
    // is left out.
    AddObject(Catalogue().pozemky, "Parcela", Catalogue().costDesc);

    TVXDataObject* p = NewProtocol();
    // An empty building already in the list shows that the transfer replaces the list: with three
    // buildings left, the count below would fail.
    p->GetList("Stavby")->Insert(new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM()));
    TransferProtocolBuildings(review.get(), p);
    ASSERT_EQ(p->GetList("Stavby")->Count(), 2u) << "the old list emptied, the parcel left out";
    TVXDataObject* first = Row(p, "Stavby", 0);
    TVXDataObject* second = Row(p, "Stavby", 1);
    EXPECT_EQ(VXToUtf8(first->GetString("Nazev")), "Rodinný dům");
    EXPECT_EQ(VXToUtf8(second->GetString("Nazev")), "Garáž");
    ASSERT_EQ(first->GetList("Konstrukce")->Count(), 2u);
    EXPECT_EQ(Row(first, "Konstrukce", 1)->GetByte("Podil100"), 50);
    EXPECT_EQ(VXToUtf8(Row(first, "Konstrukce", 1)->GetString("Popis")), "zděná");
    EXPECT_DOUBLE_EQ(D(Row(first, "Konstrukce", 0), "Rozestavěnost"), 80.0);
    ASSERT_EQ(second->GetList("Konstrukce")->Count(), 2u);
    // Adjustment rows carry only a name, a share and a progress, so the covered part must default
    // to 100 and the description stay empty.
    for (uint16_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Row(second, "Konstrukce", i)->GetByte("Podil100"), 100);
        EXPECT_TRUE(Row(second, "Konstrukce", i)->GetString("Popis").IsEmpty());
    }
    EXPECT_EQ(VXToUtf8(Row(second, "Konstrukce", 1)->GetString("Název"_vx.c_str())), "Střecha");
    EXPECT_DOUBLE_EQ(D(Row(second, "Konstrukce", 1), "Podíl"), 70.0);
    // 30 * 100 percent + 70 * 0 percent = 30, with the covered part of both rows at 100.
    EXPECT_DOUBLE_EQ(RecomputeBuildingCompletion(second), 30.0);
}

// The review has no building, so both protocols start with the default elements at 0 percent. Any
// other value found in the second one afterwards must have come from the first.
TEST_F(ProtocolList, TakingOverThePreviousProtocolKeepsItsOwnNumberAndDate) {
    TVXDataObject* first = NewProtocol();
    first->SetString("Číslo protokolu"_vx.c_str(), "1");
    first->SetString("Datum vyhotovení P"_vx.c_str(), "1.2.2026");
    first->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 3200000);
    first->GetList("Stavby")->Insert(new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM()));
    // A change inside a row shows that the take-over copies the contents of the nested lists and
    // not only the protocol's own fields.
    Row(first, "Konstrukce", 0)->SetDouble("Rozestavěnost"_vx.c_str(), 55);
    TVXDataObject* second = NewProtocol();
    second->SetString("Číslo protokolu"_vx.c_str(), "2");
    second->SetString("Datum vyhotovení P"_vx.c_str(), "1.3.2026");

    // With no protocol before it, the function returns false and must leave the record as it was,
    // its number included.
    EXPECT_FALSE(TakeOverPreviousProtocol(review.get(), first)) << "the first has none";
    EXPECT_EQ(VXToUtf8(first->GetString("Číslo protokolu"_vx.c_str())), "1");
    ASSERT_TRUE(TakeOverPreviousProtocol(review.get(), second));
    EXPECT_EQ(VXToUtf8(second->GetString("Číslo protokolu"_vx.c_str())), "2");
    EXPECT_EQ(VXToUtf8(second->GetString("Datum vyhotovení P"_vx.c_str())), "1.3.2026");
    EXPECT_EQ(D(second, "Obvyklá cena stavby B"), 3200000);
    EXPECT_EQ(second->GetList("Stavby")->Count(), 1u);
    EXPECT_EQ(D(Row(second, "Konstrukce", 0), "Rozestavěnost"), 55);
    EXPECT_NE(Row(second, "Konstrukce", 0), Row(first, "Konstrukce", 0)) << "copies, not shared rows";
    // The second protocol is still the same record at the same position, so pointers to it stay
    // usable after the take-over.
    EXPECT_EQ(review->ReviewData.GetList("Protokoly")->IndexOf(second), 1) << "it keeps its place";
}

TEST_F(ProtocolList, LineTexts) {
    EXPECT_EQ(ProtocolLineCaption(1), "1.");
    EXPECT_EQ(ProtocolLineCaption(12), "12.");
    // The price is first cut to eight significant digits and then written with two decimals:
    // 2345678.125 becomes 2345678.1 and so "2345678,10", while 87654321.9 has no digit left for
    // decimals and becomes 87654322.
    const std::pair<double, const char*> cases[] = {
        {2345678.125, "2345678,10 Kč"},
        {87654321.9, "87654322,00 Kč"},
        {1234567.5, "1234567,50 Kč"},
        {12345678.9, "12345679,00 Kč"},
        {0, "0,00 Kč"},
    };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(ProtocolLinePrice(price).toStdString(), text) << price;
    // Nine digits before the decimal point no longer fit into eight significant ones, so the
    // number turns to exponent form, rounded to 1,2345679. Only the beginning and the currency at
    // the end are checked.
    const QString big = ProtocolLinePrice(123456789);
    EXPECT_TRUE(big.startsWith("1,2345679E+08")) << big.toStdString();
    EXPECT_TRUE(big.endsWith(QString::fromUtf8(" Kč")));
}

} // namespace
