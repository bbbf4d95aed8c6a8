// The whole catalogue in its build order: the savings-bank, chamber and general methodologies next
// to the decree ones, the choice list over it, and a new appraisal of every methodology.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "CostValueRecords.h"
#include "MarketEntries.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "MethodologyChoice.h"
#include "ModelTestKit.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using modeltest::U;
using modeltest::Written;
using testutils::StreamOf;

// Builds the real catalogue anew for each test. TearDown empties the registry and then calls
// ForgetMethodologyCatalogue, because a repeated build adds nothing by itself and the next SetUp
// needs a full one.
class CatalogueBuild : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::RegisterModel();
        BuildMethodologyCatalogue();
    }
    void TearDown() override {
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
};

TEST_F(CatalogueBuild, SixteenMethodologiesInTheFixedOrder) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < TVXRegReviewHierarchy::GetReviewCount(); ++i)
        ids.push_back(TVXRegReviewHierarchy::GetReview(i)->Id);
    std::vector<uint32_t> expected;
    for (uint32_t id = 129; id <= 141; ++id)
        expected.push_back(id);
    // Thirteen consecutive ids, 129 to 141, come first, then the three market methodologies. The
    // order is that of building, not of numbers: 1280 stands before 256.
    expected.insert(expected.end(), {1280, 256, 2816});
    EXPECT_EQ(ids, expected);

    EXPECT_EQ(TVXRegReviewHierarchy::FindReview(2816),
              TVXRegReviewHierarchy::FindReviewByIdentifier("REV_ZMOR"));
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier("rev_zmor"), nullptr);
    // The two methodologies are separate objects that share one static record class, so a change
    // to that class affects both.
    EXPECT_NE(GetMethodologyMarvelna(), GetMethodologyZmor());
    EXPECT_EQ(GetMethodologyMarvelna()->StaticDataClass, GetMethodologyZmor()->StaticDataClass);
    EXPECT_EQ(std::string(GetMethodologyObecna()->StaticDataClass->GetName()), "DC_STATIC_DATA_OBECNA");

    // Building again adds nothing.
    const auto& reg = TVXRegReviewHierarchy::Instance();
    // The sizes are copied because reg refers to the live registry; after the second build it
    // would only be compared with itself.
    const size_t counts[] = {reg.Reviews.size(), reg.Sections.size(), reg.MethodDescs.size(),
                             reg.Methods.size(), reg.Variants.size()};
    BuildMethodologyCatalogue();
    const size_t again[] = {reg.Reviews.size(), reg.Sections.size(), reg.MethodDescs.size(),
                            reg.Methods.size(), reg.Variants.size()};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(again)));
    // Identifiers of sections and descriptors never repeat across the catalogue.
    for (TVXMSection* s : reg.Sections)
        EXPECT_EQ(TVXRegReviewHierarchy::FindSection(s->Identifier), s);
    // A lookup returns the first match, so the second holder of a repeated identifier would get
    // the first one back and fail here.
    for (TVXMethodDesc* d : reg.MethodDescs)
        EXPECT_EQ(TVXRegReviewHierarchy::FindMethodDesc(d->Identifier), d);
    // Variants are looked up by name, so variants of one kind still need different names, as
    // "Pozemky 1" to "Pozemky 8" of kind 19 have.
    for (TVXMVariant* v : reg.Variants)
        EXPECT_EQ(TVXRegReviewHierarchy::FindVariant(v->Name), v) << U(v->Name);
}

// Expected shape of one market methodology. The texts are UTF-8, while the catalogue holds cp1250,
// so they are compared through U. gridKeys, descriptors and variants run in parallel, one entry
// per section, and must have the same length.
struct TShape {
    TVXMReview* (*get)();
    const char* title;
    const char* reportTemplate;
    std::vector<std::string> gridKeys;
    std::vector<size_t> descriptors; // per section
    std::vector<size_t> variants;    // of each section's first descriptor
    // Ids in display order; an id may repeat, as 3 does for the chamber.
    std::vector<uint32_t> pages;
};

TEST_F(CatalogueBuild, MarketMethodologiesHaveTheirSectionsAndPages) {
    const TShape shapes[] = {
        {&GetMethodologyMarvelna,
         "MarVela",
         "BUZ Odhad",
         {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI", "SG_POZEMKY", "SG_POROVNANI", "SG_VYNOSY"},
         {1, 1, 1, 1, 1, 1},
         {8, 5, 5, 1, 1, 0},
         {1, 32, 3, 11, 20, 16, 17, 8, 22, 15, 18, 31, 9, 19, 10, 21, 7, 12}},
        {&GetMethodologyZmor,
         "Žitná matice odhadců a rozhodců",
         "ZMOR Odhad",
         {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI", "SG_POZEMKY", "SG_POROVNANI", "SG_VYNOSY"},
         {1, 1, 1, 1, 1, 1},
         {1, 1, 2, 1, 1, 4},
         {1, 32, 33, 34, 3, 3, 11, 20, 16, 17, 8, 22, 15, 18, 9, 19, 10, 21, 7, 12}},
        {&GetMethodologyObecna,
         "Obecná metodika",
         "Obcená metodika",
         {"SG_OBJEKTY", "SG_POZEMKY", "SG_RYBNIKY", "SG_POROSTY", "SG_BREMENA", "SG_VYNOSY", "SG_POROVNANI"},
         {1, 5, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 0, 1},
         {1, 3, 5, 15, 9, 10, 7}},
    };
    // The descriptor and variant counts are literal numbers: adding a variant to a section's first
    // descriptor or a page to a methodology means changing the row above as well.
    for (const TShape& s : shapes) {
        TVXMReview* m = s.get();
        SCOPED_TRACE(m->Identifier);
        EXPECT_EQ(U(m->Title), s.title);
        EXPECT_EQ(U(m->ReportTemplate), s.reportTemplate);
        // The default review record carries the id of its own methodology.
        EXPECT_EQ(m->DefaultReviewData->GetDword("Metodika"), m->Id);
        // The bank pages follow the property through the bank editions' hook.
        EXPECT_EQ(m->UpdateItems, m == GetMethodologyObecna() ? nullptr : &UpdateBankInterfaceItems);
        EXPECT_EQ(m->Resection, nullptr);
        EXPECT_EQ(m->CreateReportWindow, &CreateReportWindowOfMethodology);
        // Must stop the test on a mismatch, since the loop below indexes Sections by the number of
        // expected keys.
        ASSERT_EQ(m->Sections.size(), s.gridKeys.size());
        for (size_t i = 0; i < s.gridKeys.size(); ++i) {
            const TVXMSection* sec = m->Sections[i];
            EXPECT_EQ(std::string(sec->GridKey), s.gridKeys[i]);
            EXPECT_EQ(sec->Title, sec->Title2);
            // Also protects the access to the first descriptor on the next line: each expected
            // count is at least 1.
            ASSERT_EQ(sec->MethodDescs.size(), s.descriptors[i]) << sec->GridKey;
            EXPECT_EQ(sec->MethodDescs[0]->Variants.size(), s.variants[i]) << sec->GridKey;
            for (const TVXMethodDesc* d : sec->MethodDescs) {
                EXPECT_EQ(d->ChoiceTable, nullptr);
                EXPECT_EQ(d->Text, nullptr);
                // Each descriptor listed in a section has a method entry. "ObecnaMetodikaOb",
                // checked in the next test, has none, but no section lists it.
                EXPECT_NE(d->Method, nullptr) << d->Identifier;
            }
        }
        std::vector<uint32_t> pages;
        for (const TVXReviewInterfaceItem* item : m->InterfaceItems)
            pages.push_back(item->Id);
        EXPECT_EQ(pages, s.pages);
    }
    TVXMReview* bank = GetMethodologyMarvelna();
    // The total price and the header check are callbacks set per methodology. The general one sums
    // the object prices and has a null check, so a caller has to test Check before calling it.
    EXPECT_EQ(bank->TotalPrice, &BankValuationResult);
    EXPECT_EQ(bank->Check, &BankReviewHeaderCheck);
    EXPECT_EQ(GetMethodologyObecna()->TotalPrice, &SumObjectPrices);
    EXPECT_EQ(GetMethodologyObecna()->Check, nullptr);

    EXPECT_NE(bank->FindSection("SG_OSTATNI"), nullptr);
    EXPECT_NE(GetMethodologyZmor()->FindSection("SG_OSTATNI"), nullptr);
    // Asking for a section that the methodology lacks gives null, so code that works across
    // methodologies must expect it: ponds exist only in the general one, "SG_OSTATNI" only in the
    // other two.
    EXPECT_EQ(GetMethodologyObecna()->FindSection("SG_OSTATNI"), nullptr);
    EXPECT_EQ(bank->FindSection("SG_RYBNIKY"), nullptr);
    EXPECT_NE(GetMethodologyObecna()->FindSection("SG_RYBNIKY"), nullptr);
}

// Looks inside the descriptors: decree code, method entry, variants and legal texts. Many checks
// go by index, so the order in which the catalogue adds variants is part of what is tested.
TEST_F(CatalogueBuild, DescriptorsCarryTheirCodesEntriesAndItems) {
    TVXMReview* bank = GetMethodologyMarvelna();
    const TVXMethodDesc* cost = bank->Sections[0]->MethodDescs[0];
    EXPECT_EQ(std::string(cost->Identifier), "MarvelnaOb");
    // 141 is also the value of the "Vyhláška 3/2008 Sb." row in the choice list: 129 plus its
    // index 12.
    EXPECT_EQ(cost->Vyhlaska, 141);
    EXPECT_EQ(cost->AlwaysUsed, 1);
    EXPECT_EQ(U(cost->Method->Name), "Vyhláška 3");
    // The market variant of kind 210 comes before the decree variants, so index 0 is not a
    // building here.
    EXPECT_EQ(U(cost->Variants[0]->Name), "Vecna THU");
    EXPECT_EQ(cost->Variants[0]->Kind, 210);
    EXPECT_EQ(U(cost->Variants[1]->Name), "Budova BUZK");
    EXPECT_EQ(cost->Variants[1]->VariantNumber, 1);
    EXPECT_EQ(U(cost->LegalTexts[2]), "Ocenění haly dle § 3 vyhl. 456/2008 Sb.");
    const TVXMethodDesc* other = bank->Sections[1]->MethodDescs[0];
    // In this section "Vecna THU" is the last variant, while the objects section has it first, so
    // it can't be found by a fixed index.
    EXPECT_EQ(U(other->Variants.back()->Name), "Vecna THU");
    EXPECT_EQ(U(other->LegalTexts[2]), "Ocenění studny podle § 10 vyhl. MF 456/2008 Sb.");
    const TVXMethodDesc* comparison = bank->FindSection("SG_POROVNANI")->MethodDescs[0];
    EXPECT_EQ(comparison->Vyhlaska, TVXMethodDesc::kNoDecree);
    EXPECT_EQ(comparison->AlwaysUsed, 0);
    // The descriptor has one variant and no kind names, so code that shows names must not index
    // them by variant.
    EXPECT_TRUE(comparison->KindNames.empty());
    EXPECT_EQ(comparison->Method, GetMethodPorovnavaciHodnota());
    EXPECT_EQ(comparison->Method->Kind, 1);

    TVXMReview* zmor = GetMethodologyZmor();
    const TVXMethodDesc* income = zmor->FindSection("SG_VYNOSY")->MethodDescs[0];
    EXPECT_EQ(income->Method, GetMethodVynosovaHodnota());
    // The descriptor offers the whole list of its method entry, in the same order.
    EXPECT_EQ(income->Variants, GetMethodVynosovaHodnota()->Variants);
    EXPECT_EQ(income->Variants[3]->VariantNumber, 37);
    EXPECT_EQ(income->Variants[0]->InputClass, TVXDataClass::FindDataClass("DC_VYNOSOVA_TRH"));
    EXPECT_EQ(U(income->Variants[0]->TemplateName), "BUZ Výnosová hodnota");
    EXPECT_EQ(U(zmor->FindSection("SG_PRISLUSENSTVI")->MethodDescs[0]->KindNames[1]),
              "Paušální ocenění venkovních úprav");
    // The bank has the income section and its descriptor, but no variant in it;
    // ObjectInASectionWithoutVariantsOpensAgain covers what that means for stored objects.
    EXPECT_TRUE(bank->FindSection("SG_VYNOSY")->MethodDescs[0]->Variants.empty());

    TVXMReview* general = GetMethodologyObecna();
    std::vector<std::string> land;
    for (const TVXMethodDesc* d : general->FindSection("SG_POZEMKY")->MethodDescs)
        land.push_back(d->Identifier);
    // The order of the five counts as well as their names, since the vectors are compared element
    // by element.
    EXPECT_EQ(land, (std::vector<std::string>{"ObecnaMetodikaPozemkyPM", "ObecnaMetodikaPozemkyTP",
                                              "ObecnaMetodikaPozemkyIM", "ObecnaMetodikaPozemkySIM",
                                              "ObecnaMetodikaPozVyhl003"}));
    // Counts the sections with the land key: the five descriptors above belong to one section, not
    // to five sections sharing a key.
    int listed = 0;
    for (const TVXMSection* s : general->Sections)
        listed += VXSameText(s->GridKey, "SG_POZEMKY") ? 1 : 0;
    EXPECT_EQ(listed, 1);
    const TVXMethodDesc* tp = general->FindSection("SG_POZEMKY")->MethodDescs[1];
    // The descriptor starts with "Pozemky TP", the method entry with "Pozemky TP BUZ". An index
    // taken from one list therefore picks a different variant in the other.
    EXPECT_EQ(U(tp->Variants[0]->Name), "Pozemky TP");
    EXPECT_EQ(U(tp->Variants[1]->Name), "Pozemky TP BUZ");
    EXPECT_EQ(U(GetMethodPozemkyTP()->Variants[0]->Name), "Pozemky TP BUZ");
    EXPECT_EQ(general->FindSection("SG_POROSTY")->MethodDescs[0]->Vyhlaska, 13);
    EXPECT_EQ(general->FindSection("SG_RYBNIKY")->MethodDescs[0]->Vyhlaska, TVXMethodDesc::kNoDecree);
    // The descriptor that no section lists is found by its identifier.
    const TVXMethodDesc* orphan = TVXRegReviewHierarchy::FindMethodDesc("ObecnaMetodikaOb");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->Method, nullptr);
    EXPECT_TRUE(orphan->Variants.empty());
    // "Vecna THU" is one variant for all three.
    EXPECT_EQ(general->Sections[0]->MethodDescs[0]->Variants[0], cost->Variants[0]);
    EXPECT_EQ(RegisterVecnaThu()->Variants.size(), 2u);
}

TEST_F(CatalogueBuild, PagesOfTheBankAndTheChamber) {
    TVXMReview* bank = GetMethodologyMarvelna();
    EXPECT_EQ(U(bank->InterfaceItems[2]->Caption.c_str()), "Místopis a rizika");
    // FrameParam1 is signed, so the constant is cast to the same type: 0xFF000000 becomes
    // -16777216.
    EXPECT_EQ(bank->InterfaceItems[2]->FrameParam1, static_cast<int32_t>(0xFF000000));
    EXPECT_EQ(bank->InterfaceItems[2]->FrameParam2, 11);
    // The caption contains a line break, \n followed by \r, and the comparison is exact, so that
    // order matters.
    EXPECT_EQ(U(bank->InterfaceItems[4]->Caption.c_str()), "Přehled jednotek - \n\rbudoucí stav");
    EXPECT_EQ(U(bank->InterfaceItems[4]->DataPath.c_str()), "Přehled jednotek BS");
    EXPECT_EQ(U(bank->InterfaceItems[11]->DataPath.c_str()), "Analyza");
    // The same page id 3 as the bank's third page, with another caption and another first frame
    // parameter.
    EXPECT_EQ(U(GetMethodologyObecna()->InterfaceItems[1]->Caption.c_str()), "Poloha nemovitosti");
    EXPECT_EQ(GetMethodologyObecna()->InterfaceItems[1]->FrameParam1, 0);
    EXPECT_EQ(GetMethodologyObecna()->InterfaceItems[1]->FrameParam2, 11);

    // Two chamber pages share the id 3: the flag reaches the first only.
    TVXReview review(GetMethodologyZmor());
    // The chamber's page ids begin 1, 32, 33, 34, 3, 3, so id 3 sits at indexes 4 and 5. The
    // search stops at index 4, which is why this call can't hide the page "Rizika". The flag goes
    // to the appraisal's own item list.
    ASSERT_TRUE(review.SetInterfaceItemFlag(3, 0));
    EXPECT_EQ(U(review.InterfaceItems[4]->Caption.c_str()), "Nález");
    EXPECT_EQ(review.InterfaceItems[4]->Shown, 0);
    EXPECT_EQ(U(review.InterfaceItems[5]->Caption.c_str()), "Rizika");
    EXPECT_EQ(review.InterfaceItems[5]->Shown, 1);
}

TEST_F(CatalogueBuild, ChoiceListOfTheWholeCatalogue) {
    // The argument is a bit mask of what to list: all bits give the decrees and the three groups,
    // bit 0 alone gives the decrees.
    const auto table = MakeMethodologyChoiceList(0xFFFFFFFF);
    // Flattens the table to text for comparison: a group opens as "[" plus its caption and closes
    // as "]". The list has no stored length and is read up to SEL_END.
    std::vector<std::string> rows;
    for (const SelItem* r = table.get(); r->value != SEL_END; ++r)
        rows.push_back(r->value == SEL_GROUP_BEGIN ? "[" + U(r->caption)
                       : r->value == SEL_GROUP_END ? "]"
                                                   : U(r->caption));
    // Thirteen decree rows stand outside any group; each of the three market groups adds a begin
    // row, one methodology and an end row, 3 * 3 = 9. The later indexes rely on this size.
    ASSERT_EQ(rows.size(), 13u + 9);
    EXPECT_EQ(rows[0], "Vyhláška 178/1994 Sb.");
    EXPECT_EQ(rows[12], "Vyhláška 3/2008 Sb.");
    // The last group has an empty caption, so its begin row flattens to a bare "[".
    EXPECT_EQ(
        std::vector<std::string>(rows.begin() + 13, rows.end()),
        (std::vector<std::string>{"[Metodiky Marvely", "MarVela", "]", "[Obecná metodika", "Obecná metodika",
                                  "]", "[", "Žitná matice odhadců a rozhodců", "]"}));
    const auto decreesOnly = MakeMethodologyChoiceList(1);
    int n = 0;
    // The value of a methodology row is the methodology id, here 129 for the first row up to 141
    // for the thirteenth.
    for (const SelItem* r = decreesOnly.get(); r->value != SEL_END; ++r, ++n)
        EXPECT_EQ(r->value, 129 + n);
    EXPECT_EQ(n, 13);
}

// Writes a new appraisal, reads it into an empty one and writes that again. Equal bytes mean that
// no default was lost, added or changed on the way, for each registered methodology in turn.
TEST_F(CatalogueBuild, NewAppraisalOfEveryMethodologyComesBackByteForByte) {
    for (uint32_t i = 0; i < TVXRegReviewHierarchy::GetReviewCount(); ++i) {
        TVXMReview* m = TVXRegReviewHierarchy::GetReview(i);
        SCOPED_TRACE(m->Identifier);
        TVXReview review(m);
        const std::string file = Written(review);
        TMemoryStream in = StreamOf(file);
        TVXReview back;
        // Created before Read so that it catches the messages Read would show; a problem reported
        // only by a message box would otherwise go unnoticed.
        testutils::MessageBoxRecorder boxes;
        back.Read(&in);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(back.ReadOnly);
        // Reading has to arrive at the very object in the catalogue, not at an equal copy.
        EXPECT_EQ(back.Methodology, m);
        EXPECT_EQ(back.InterfaceItems.size(), m->InterfaceItems.size());
        // EXPECT_TRUE on the comparison keeps a failure from printing two binary files.
        EXPECT_TRUE(Written(back) == file);
    }
}

// The bank's income descriptor offers no variant: objects of its section still open.
TEST_F(CatalogueBuild, ObjectInASectionWithoutVariantsOpensAgain) {
    TVXReview review(GetMethodologyMarvelna());
    auto* o = new TVXObject;
    // The object gets its appraisal before its section is set and before it is inserted; keep this
    // order when adding objects in tests.
    o->Review = &review;
    o->Data.SetString("Name", "Nájemní dům"_vx);
    // With no variant in the section there is nothing to preselect, and setting the section must
    // still succeed.
    ASSERT_NO_THROW(o->SetSection(review.Methodology->FindSection("SG_VYNOSY")));
    review.GetObjects()->Insert(o);
    const std::string file = Written(review);
    TMemoryStream in = StreamOf(file);
    TVXReview back;
    testutils::MessageBoxRecorder boxes;
    ASSERT_NO_THROW(back.Read(&in));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(back.ReadOnly);
    ASSERT_EQ(back.GetObjects()->Count(), 1u);
    EXPECT_TRUE(Written(back) == file);
}

// Expected facts of one variant. Texts are UTF-8 and a null one is compared as "<null>", the same
// form U gives for a null text of the catalogue, so null matches only null.
struct TVariantRow {
    const char* name;
    uint16_t kind;
    uint8_t number;
    uint16_t icon;
    const char* title; // null: none
    const char* longTitle;
    const char* templateName;
    const char* input; // null: not yet known to the catalogue
    const char* result;
};

// Every variant that a descriptor or a method entry of the catalogue lists, with what its unit
// registers.
TEST_F(CatalogueBuild, EveryListedVariantCarriesItsUnitsFacts) {
    const char* kom = "BUZ Věcná hodnota KOM";
    const char* kos = "BUZ Věcná hodnota KOS";
    const char* flat = "Byt budova hala";
    const char* house = "Rodinný a rekreační dům, rekreační chalupa";
    const char* cottage = "Rekreační a zahrádkářská chata";
    const char* thu = "Věcná hodnota dle THU";
    const char* thuLong = "Ocenění stavby věcnou hodnotou dle THU";
    const char* market = "Výnosová metoda tržního oceňování";
    const char* income = "BUZ Výnosová hodnota";
    // One row per listed variant. The rows are found by name, so their order is free, but a name
    // must not occur twice: the final count would then be short.
    const TVariantRow rows[] = {
        {"Budova", 0, 0, 1, "Budova", nullptr, kom, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Budova BUZK", 0, 1, 1, "Budova", nullptr, kom, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Hala", 1, 0, 2, "Hala", nullptr, kom, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Hala BUZK", 1, 1, 2, "Hala", nullptr, kom, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Ing stavba", 2, 0, 10, "Inženýrská stavba", nullptr, kos, "DC_ING_STAVBA", "DC_ING_STAVBA_V"},
        {"Ing stavba BUZK", 2, 1, 10, "Inženýrská stavba", nullptr, kos, "DC_ING_STAVBA", "DC_ING_STAVBA_V"},
        {"Domek", 3, 0, 5, house, nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Domek BUZK", 3, 1, 5, house, nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Chata", 4, 0, 8, cottage, nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Chata BUZK", 4, 1, 8, cottage, nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Vedlejsi stavba", 5, 0, 14, "Vedlejší stavba", nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Vedlejsi stavba BUZK", 5, 1, 14, "Vedlejší stavba", nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Garáž", 6, 0, 9, "Garáž", nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Garáž BUZK", 6, 1, 9, "Garáž", nullptr, kom, "DC_DOMKY", "DC_DOMEK_V"},
        {"Byt v budově", 7, 0, 3, "Byt v budově", nullptr, flat, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Byt v hale", 8, 0, 4, "Byt v hale", nullptr, flat, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Byt domek", 9, 0, 6, "Byt v rodinném domě", nullptr, "Byt domek", "DC_DOMKY", "DC_DOMEK_V"},
        {"Nebytová jednotka v budově", 10, 0, 3, "Nebytová jednotka v budově", nullptr, flat,
         "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Nebytová jednotka v hale", 11, 0, 4, "Nebytová jednotka v hale", nullptr, flat, "DC_BUDOVA_A_HALA",
         "DC_BUDOVA_A_HALA_V"},
        {"Nebyt domek", 12, 0, 7, "Nebytová jednotka v rodinném domě", nullptr, "Byt domek", "DC_DOMKY",
         "DC_DOMEK_V"},
        {"Studna", 13, 0, 16, "Studna", nullptr, kos, "DC_STUDNA", "DC_STUDNA_V"},
        {"Rybnik", 14, 0, 18, "Rybníky, vodní nádrže a ostatní vodní díla", nullptr, "Rybnik", "DC_RYBNIK",
         "DC_RYBNIK_V"},
        {"Uprava", 15, 0, 15, "Paušální ocenění venkovních úprav", nullptr, "BUZ Věcná hodnota POS",
         "DC_UPRAVA", "DC_UPRAVA_V"},
        {"Hrbitov", 16, 0, 13, "Hřbitovní stavba", nullptr, "Hrbitov", "DC_HRBITOVNI_STAVBA",
         "DC_HRBITOVNI_STAVBA_V"},
        {"Demolice", 17, 0, 11, "Demolice", nullptr, "Demolice", "DC_DEMOLICE", "DC_DEMOLICE_V"},
        {"Jina stavba", 18, 0, 12, "Jiná stavba", nullptr, "Jina stavba", "DC_JINA_STAVBA",
         "DC_JINA_STAVBA_V"},
        {"Stavba z více konstrukčních systémů", 21, 0, 22, "Stavba z více konstrukčních systémů", nullptr,
         "Multistavba Konstrukce", "DC_MULTISTAVBA", "DC_MULTISTAVBA_V"},
        {"Stavba s víceúčelovým užitím", 22, 0, 23, "Stavba s víceúčelovým užitím", nullptr,
         "Multistavba Uziti", "DC_MULTISTAVBA", "DC_MULTISTAVBA_V"},
        {"Pozemky 1", 19, 0, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 2", 19, 1, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 3", 19, 2, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 4", 19, 3, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 5", 19, 4, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 6", 19, 5, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 7", 19, 6, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 8", 19, 7, 17, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Porosty 1", 20, 0, 19, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Porosty 2", 20, 1, 19, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Porosty 3", 20, 2, 19, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Porosty 4", 20, 3, 19, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Porosty 5", 20, 4, 19, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"PorovAdminByt", 50, 0, 25, nullptr, nullptr, "PorovAdmin", "DC_POROV_ADMIN_B", "DC_POROV_ADMIN_V"},
        {"PorovAdminGaraz", 51, 0, 25, nullptr, nullptr, "PorovAdmin", "DC_POROV_ADMIN_G",
         "DC_POROV_ADMIN_V"},
        {"PorovAdminChata", 52, 0, 25, nullptr, nullptr, "PorovAdmin", "DC_POROV_ADMIN_CH",
         "DC_POROV_ADMIN_V"},
        {"Výnosová metoda 1", 103, 0, 26, nullptr, nullptr, "VynosAdmin1", "DC_VYNOSOVA", "DC_VYNOSOVA_V"},
        {"Výnosová metoda 2", 103, 1, 26, nullptr, nullptr, "VynosAdmin2", "DC_VYNOSOVA", "DC_VYNOSOVA_V"},
        {"Výnosová metoda 3", 103, 2, 26, nullptr, nullptr, "VynosAdmin3", "DC_VYNOSOVA", "DC_VYNOSOVA_V"},
        {"Věcná břemena", 104, 0, 20, nullptr, nullptr, "VBremena", "DC_VECNA_BREMENA", "DC_VECNA_BREMENA_V"},
        {"Pozemky IM", 200, 0, 205, "Pozemky IM", "Tržní ocenění pozemků indexovou metodou", "Pozemky IM",
         "DC_POZEMKY_IM", "DC_POZEMKY_IM_V"},
        {"Pozemky TP", 201, 0, 205, "Pozemky TP", "Ocenění pozemků metodou třídy polohy", "Pozemky TP",
         "DC_POZEMKY_TP", "DC_POZEMKY_TP_V"},
        {"Pozemky TP BUZ", 201, 1, 205, "Pozemky TP BUZ", "Ocenění pozemků metodou třídy polohy podle BÚZ",
         "Pozemky TP", "DC_POZEMKY_TP", "DC_POZEMKY_TP_V"},
        {"Pozemky PM", 202, 0, 205, "Pozemek", "Tržní ocenění pozemků porovnávací metodou", "BUZ Pozemek",
         "DC_POZEMKY_PM", "DC_POZEMKY_PM_V"},
        {"Pozemky SIM", 203, 0, 205, "Pozemky SIM", "Tržní ocenění pozemků indexovou metodou", "Pozemky SIM",
         "DC_POZEMKY_SIM", "DC_POZEMKY_SIM_V"},
        {"Vecna THU", 210, 0, 207, thu, thuLong, kom, "DC VECNA THU", "DC VECNA THU V"},
        {"Vecna VARSAN", 210, 0, 207, thu, thuLong, kom, "DC VECNA THU", "DC VECNA THU V"},
        {"VYNOSOVA_HODNOTA_VAR1_ZMOR", 211, 35, 204, "ŽMOR Konstantní zisk po neomezenou dobu", market,
         income, "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BUZ_V"},
        {"VYNOSOVA_HODNOTA_VAR2_ZMOR", 211, 36, 204, "ŽMOR Konstantní zisk + rostoucí výnos", market, income,
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BUZ_V"},
        {"VYNOSOVA_HODNOTA_VAR3_ZMOR", 211, 37, 204, "ŽMOR Konstantní zisk + rostoucí výnos + inflace",
         market, income, "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BUZ_V"},
        {"VYNOSOVA_HODNOTA_VAR4_ZMOR", 211, 37, 204, "ŽMOR Ocenění bytových domů výnosovým způsobem", market,
         income, "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BUZ_V"},
        {"POROVNAVACI_HODNOTA_VAR", 212, 1, 202, "Porovnávací metoda", "Porovnávací metoda tržního oceňování",
         "BUZ Porovnávací metoda", "DC_POROVNAVACI_TRH", "DC_POROVNAVACI_TRH_V"},
    };
    // A set, because one variant may hang under several descriptors and method entries and should
    // be checked once.
    std::set<TVXMVariant*> listed;
    const auto& reg = TVXRegReviewHierarchy::Instance();
    for (TVXMethodDesc* d : reg.MethodDescs) {
        listed.insert(d->Variants.begin(), d->Variants.end());
        // Descriptor items hold variant lists of their own, which the descriptor's list need not
        // repeat.
        for (TVXMethodDescItem* item : d->Items)
            listed.insert(item->Variants.begin(), item->Variants.end());
    }
    for (TVXMMethod* m : reg.Methods)
        listed.insert(m->Variants.begin(), m->Variants.end());
    // Variant lists may contain null entries; they are dropped before the loop dereferences each
    // pointer.
    listed.erase(nullptr);

    // Keyed by name because kind and number don't identify a variant: "Vecna THU" and "Vecna
    // VARSAN" are both kind 210, number 0.
    std::map<std::string, const TVariantRow*> byName;
    for (const TVariantRow& r : rows)
        byName[r.name] = &r;
    auto className = [](TVXDataClass* dc) { return dc ? std::string(dc->GetName()) : std::string("<null>"); };
    auto text = [](const char* utf8) { return utf8 ? std::string(utf8) : std::string("<null>"); };
    std::set<std::string> seen;
    for (TVXMVariant* v : listed) {
        const std::string name = U(v->Name);
        SCOPED_TRACE(name);
        auto it = byName.find(name);
        // A variant without a row ends the test here, before the iterator is dereferenced. Adding
        // a variant to the catalogue therefore requires a row above.
        ASSERT_NE(it, byName.end());
        const TVariantRow& r = *it->second;
        seen.insert(name);
        EXPECT_EQ(TVXRegReviewHierarchy::FindVariant(v->Name), v);
        EXPECT_EQ(v->Kind, r.kind);
        EXPECT_EQ(v->VariantNumber, r.number);
        EXPECT_EQ(v->Icon, r.icon);
        EXPECT_EQ(U(v->Title), text(r.title));
        EXPECT_EQ(U(v->LongTitle), text(r.longTitle));
        EXPECT_EQ(U(v->TemplateName), text(r.templateName));
        EXPECT_EQ(className(v->InputClass), text(r.input));
        EXPECT_EQ(className(v->ResultClass), text(r.result));
        // The computations and frames come with their units.
        EXPECT_TRUE(IsDeclaredVariant(v));
    }
    // The other direction: a row whose variant nobody lists any more leaves seen smaller than the
    // table.
    EXPECT_EQ(seen.size(), std::size(rows));
}

// The new input record of every variant that has one, with the records it nests, comes back
// byte for byte.
TEST_F(CatalogueBuild, NewInputOfEveryVariantComesBackByteForByte) {
    size_t withInput = 0;
    // Goes through the registry, so variants that no descriptor or method entry lists are included
    // too.
    for (TVXMVariant* v : TVXRegReviewHierarchy::Instance().Variants) {
        if (!v->InputClass) continue;
        SCOPED_TRACE(U(v->Name));
        ++withInput;
        const TVXDataClassObject input(v->InputClass);
        const std::string bytes = Written(input);
        TMemoryStream in = StreamOf(bytes);
        // Created without a class: Read has to find the class from the stream, which the check of
        // GetDataClass confirms.
        TVXDataClassObject back;
        back.Read(&in);
        // Reading must use up the whole record. A remainder would mean that fewer items were read
        // than written, and in a longer stream the next record would start at the wrong place.
        EXPECT_EQ(in.GetPosition(), static_cast<int64_t>(bytes.size()));
        EXPECT_EQ(back.GetDataClass(), v->InputClass);
        EXPECT_TRUE(Written(back) == bytes);
    }
    // Variants without an input class are skipped, so this lower bound keeps the test from passing
    // with hardly anything checked.
    EXPECT_GE(withInput, 60u);
}

// Callback for the test below. Its two numbers are arbitrary but distinct from the defaults, so
// they can be recognised in "rtsJKSOidx" and "KMCHidx".
bool FirstRtsIndicator(uint32_t& row, uint8_t& priceVariant) {
    row = 417;
    priceVariant = 3;
    return true;
}

// A new cost-value input has one placeholder construction and takes its database from what the
// savings-bank frame found in this run.
TEST_F(CatalogueBuild, CostValueInputStartsFromTheDatabasesFound) {
    TVXMVariant* thu = TVXRegReviewHierarchy::FindVariant("Vecna THU");
    ASSERT_NE(thu, nullptr);
    ASSERT_NE(thu->InputClass, nullptr);
    // The state is global to the process, so the test starts from a fresh one instead of relying
    // on what ran before.
    PriceIndicatorState() = TPriceIndicatorState();
    {
        TVXDataClassObject in(thu->InputClass);
        // "Zpusob" follows the databases found: 2 with neither, 1 with only ursFound set, 0 as
        // soon as rtsFound is set, even though ursFound is still true then.
        EXPECT_EQ(in.GetByte("Zpusob"), 2);
        EXPECT_EQ(in.GetDword("Typ"), 10u);
        EXPECT_EQ(in.GetDword("Typ_oceneni"), 0xFFFFFFFFu);
        // Without an indicator the index keeps this value; once the callback supplies one, it
        // becomes 417 further down.
        EXPECT_EQ(in.GetDword("rtsJKSOidx"), 0xFFFFFFFFu);
        EXPECT_EQ(in.GetByte("Typ stavby"), 255);
        EXPECT_EQ(in.GetString("Jednotka"), "m3"_vx);
        EXPECT_EQ(in.GetDword("SPodil 2"), 1u);
        EXPECT_NE(in.GetDataObject("Opotrebeni"), nullptr);
        // The wear record exists from the start, while the units overview is null until something
        // creates it, so readers must test for null. The converted name is a temporary that lives
        // until the end of the statement, long enough for the call.
        EXPECT_EQ(in.GetDataObject("Přehled jednotek"_vx.c_str()), nullptr);
        // The list is not empty at the start: one row named "Konstrukce nenastaveny" with
        // construction 255 carries the whole "ZP" of 100.
        ASSERT_EQ(in.GetList("Vybaveni")->Count(), 1u);
        auto* row = static_cast<TVXDataClassObject*>(in.GetList("Vybaveni")->GetItem(0));
        EXPECT_EQ(row->GetString("Název konstrukce"_vx.c_str()), "Konstrukce nenastaveny"_vx);
        EXPECT_EQ(row->GetByte("Konstrukce"), 255);
        EXPECT_EQ(row->GetDouble("ZP"), 100.0);
        EXPECT_TRUE(row->GetBool("S2"));
        EXPECT_EQ(row->GetDouble("Rozestavenost"), 100.0);
        EXPECT_EQ(row->GetDouble("Dokončenost"_vx.c_str()), 100.0);
        TVXDataClassObject result(thu->ResultClass);
        // The result distinguishes a value not yet computed, NaN, from one that starts at zero, as
        // "PPC" does.
        EXPECT_TRUE(is_NaN(result.GetDouble("BUZ_VHS")));
        EXPECT_EQ(result.GetDword("Garaz"), 0xFFFFFFFFu);
        EXPECT_EQ(result.GetDouble("PPC"), 0.0);
    }
    PriceIndicatorState().ursFound = true;
    // The state is read when the record is constructed, so each case needs a new object; a record
    // made earlier keeps its old value.
    EXPECT_EQ(TVXDataClassObject(thu->InputClass).GetByte("Zpusob"), 1);
    PriceIndicatorState().rtsFound = true;
    // With rtsFound set the constructor asks this callback for the first indicator, so both are
    // set before the next record is made.
    PriceIndicatorState().FirstRtsIndicator = &FirstRtsIndicator;
    {
        TVXDataClassObject in(thu->InputClass);
        EXPECT_EQ(in.GetByte("Zpusob"), 0);
        EXPECT_EQ(in.GetDword("rtsJKSOidx"), 417u);
        EXPECT_EQ(in.GetByte("KMCHidx"), 3);
    }
    // Puts the global state back; otherwise later tests would build their inputs with both
    // databases found and with this test's callback.
    PriceIndicatorState() = TPriceIndicatorState();
}

// Land by location class starts with its seven keys; a stored record keeps its own keys, not a
// second set.
TEST_F(CatalogueBuild, LocationClassInputKeepsItsSevenKeys) {
    TVXMVariant* tp = TVXRegReviewHierarchy::FindVariant("Pozemky TP BUZ");
    ASSERT_NE(tp, nullptr);
    ASSERT_NE(tp->InputClass, nullptr);
    TVXDataClassObject in(tp->InputClass);
    EXPECT_EQ(in.GetDouble("Podil_provoz"), 100.0);
    EXPECT_TRUE(is_NaN(in.GetDouble("Cena_final")));
    EXPECT_NE(in.GetDataObject("Korekce"), nullptr);
    // The seven rows are created by the class itself and are then edited like any others, which is
    // why reading a stored record must replace them.
    TVXList* keys = in.GetList("Tridy_polohy");
    ASSERT_EQ(keys->Count(), 7u);
    // The cast is unchecked and relies on the list holding only data class objects. The pointer
    // still belongs to the list.
    auto key = [&](TVXList* list, uint16_t i) { return static_cast<TVXDataClassObject*>(list->GetItem(i)); };
    EXPECT_EQ(key(keys, 0)->GetString("Nazev"), "I - Všeobecná situace"_vx);
    EXPECT_EQ(key(keys, 4)->GetString("Hodnota_str"), "nehodnotí se"_vx);
    // Two starting values mean different things here: "nehodnotí se" goes with byte 0, "nejsou"
    // with byte 255.
    EXPECT_EQ(key(keys, 4)->GetByte("Hodnota_byte"), 0);
    EXPECT_EQ(key(keys, 6)->GetString("Nazev"), "VII - Redukující faktory"_vx);
    EXPECT_EQ(key(keys, 6)->GetString("Hodnota_str"), "nejsou"_vx);
    EXPECT_EQ(key(keys, 6)->GetByte("Hodnota_byte"), 255);
    key(keys, 2)->SetByte("Hodnota_byte", 5);
    // Extract takes the row out of the list and leaves it to the caller to delete. Together with
    // the changed value above it makes the record differ from a new one, so defaults can't be
    // mistaken for stored data.
    delete keys->Extract(uint16_t{6});

    const std::string bytes = Written(in);
    TMemoryStream stream = StreamOf(bytes);
    TVXDataClassObject back;
    back.Read(&stream);
    TVXList* keys2 = back.GetList("Tridy_polohy");
    // Six rows are the stored ones. Seven would mean that the defaults survived, thirteen that the
    // stored rows were appended to them.
    ASSERT_EQ(keys2->Count(), 6u);
    EXPECT_EQ(key(keys2, 2)->GetByte("Hodnota_byte"), 5);
    EXPECT_TRUE(Written(back) == bytes);
}

// The index methods start every coefficient, the seventh one too, at its first option.
TEST_F(CatalogueBuild, IndexMethodInputsStartAtTheFirstOptions) {
    for (const char* name : {"Pozemky IM", "Pozemky SIM"}) {
        SCOPED_TRACE(name);
        TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(name);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->InputClass, nullptr);
        TVXDataClassObject in(v->InputClass);
        // The "%" in the path is filled from i, so 0 to 6 address the seven coefficients. Option
        // numbers start at 1, while the coefficient value beside each begins at 0.
        for (uint16_t i = 0; i < 7; ++i) {
            EXPECT_EQ(in.GetByte("K_Idx.%", i), 1);
            EXPECT_EQ(in.GetDouble("K_Dbl.%", i), 0.0);
        }
        EXPECT_NE(in.GetDataObject("Korekce"), nullptr);
    }
    // The comparable's class is looked up by name, since it is nested and no variant has it as its
    // input class.
    TVXDataClassObject comparable(TVXDataClass::FindDataClass("DC_SROV_POZEMEK_SIM"));
    // Index 6 is the seventh coefficient, the last one.
    EXPECT_EQ(comparable.GetByte("K_Idx.%", 6), 1);
    EXPECT_TRUE(is_NaN(comparable.GetDouble("K.%", 0)));
}

// The market comparison input and its comparables start with their defaults; the comparables
// database's records have theirs.
TEST_F(CatalogueBuild, MarketComparisonRecordsStartWithTheirDefaults) {
    TVXMVariant* v = TVXRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->InputClass, nullptr);
    TVXDataClassObject in(v->InputClass);
    EXPECT_TRUE(in.GetBool("Plochy automaticky"));
    EXPECT_EQ(in.GetByte("Typ srovnani"), 0);
    // As in the cost-value input, the units overview is absent until it is created.
    EXPECT_EQ(in.GetDataObject("Přehled jednotek"_vx.c_str()), nullptr);
    EXPECT_EQ(TVXDataClassObject(TVXDataClass::FindDataClass("DC_POROV_TRH_ITEM")).GetDouble("KC"), 1.0);
    // A coefficient row starts at 1.0, which leaves a product unchanged.
    EXPECT_EQ(TVXDataClassObject(TVXDataClass::FindDataClass("DC_KOEFICIENT_ITEM")).GetDouble("Hodnota"),
              1.0);
    TVXDataClassObject full(TVXDataClass::FindDataClass("DC_POROV_NEM_FULL"));
    EXPECT_EQ(full.GetWord("Dispozice"), 1);
    EXPECT_EQ(full.GetWord("Vytapeni"), 3);
    // Some defaults have all bits set, so the number depends on the item's width: 65535 for a word
    // here, 255 for a byte and 0xFFFFFFFF for a dword in the key record below.
    EXPECT_EQ(full.GetWord("PocetBytu"), 65535);
    EXPECT_NE(full.GetDataObject("LexData"), nullptr);
    TVXDataClassObject key(TVXDataClass::FindDataClass("DC_POROV_NEM_KEY"));
    EXPECT_EQ(key.GetWord("Patro"), 0);
    EXPECT_EQ(key.GetWord("Komunikace"), 3);
    // The dot in the path leads into the nested record, so "Kraj" is read from "LexData" without
    // fetching that record first.
    EXPECT_EQ(key.GetByte("LexData.Kraj"), 255);
    EXPECT_EQ(key.GetDword("LexData.KU"), 0xFFFFFFFFu);
}

// The land comparison input and its rows start with their defaults.
TEST_F(CatalogueBuild, LandComparisonRecordsStartWithTheirDefaults) {
    TVXMVariant* v = TVXRegReviewHierarchy::FindVariant("Pozemky PM");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->InputClass, nullptr);
    TVXDataClassObject in(v->InputClass);
    // The unit price starts as NaN but the total as 0, so an empty input has a usable total and
    // still shows that no unit price was found.
    EXPECT_TRUE(is_NaN(in.GetDouble("PJC")));
    EXPECT_EQ(in.GetDouble("Celkova cena"), 0.0);
    EXPECT_NE(in.GetDataObject("Korekce"), nullptr);
    TVXDataClassObject comparable(TVXDataClass::FindDataClass("DC_POROV_POZEMEK_PM"));
    // This factor and the weight both start at 1.0, so a new comparable counts in full and
    // unadjusted; its realised price starts at 0.
    EXPECT_EQ(comparable.GetDouble("KUV"), 1.0);
    EXPECT_EQ(comparable.GetDouble("Vaha"), 1.0);
    EXPECT_EQ(comparable.GetDouble("Realiz_cena"), 0.0);
    TVXDataClassObject plot(TVXDataClass::FindDataClass("DC_COJ_POZEMEK"));
    EXPECT_TRUE(is_NaN(plot.GetDouble("Jednotková cena B"_vx.c_str())));
    EXPECT_EQ(plot.GetDword("SPodil 2"), 1u);
    // The parcel number is a nested record that exists from the start, unlike the units overview
    // in the comparison input.
    EXPECT_NE(plot.GetDataObject("Parcelní číslo"_vx.c_str()), nullptr);
}

} // namespace
