// The decree methodologies as the catalogue builds them, their decree entries, and the operations
// they carry: pages, total price and moving pond objects between sections.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "DecreeMethodologies.h"
#include "MarketEntries.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "MethodologyPages.h"
#include "ModelTestKit.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using modeltest::U;
using modeltest::Written;
using testutils::StreamOf;

// Value the appearance hook hands to the code under test. It is file state because the hook is a
// plain function pointer and can't carry a captured value. SetUp puts it back to 0, so a test that
// needs 1 sets it before calling whatever reads the hook.
uint8_t g_appearance = 0;
uint8_t ReadAppearance() {
    return g_appearance;
}

// Fixture around the process-wide catalogue. Methodologies, sections, variants and method entries
// live in one registry shared by the whole test program, so a test starts with a freshly
// registered model and leaves an emptied registry behind. Methodologies are not built here: a test
// gets them from the getters, which build on the first call, and can therefore change hooks or
// register variants beforehand.
class DecreeMethodologies : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::RegisterModel();
        // The hook goes in before a test can build a methodology or update pages, so the code
        // under test sees g_appearance from the start.
        MethodologyHooks().ReadAppearance = &ReadAppearance;
        g_appearance = 0;
    }
    void TearDown() override {
        // Replacing the whole hook set drops what single tests put in, such as FindCreator and
        // ActiveReportReview, which would otherwise still be called in the next test.
        MethodologyHooks() = TMethodologyHooks();
        TVXRegReviewHierarchy::Clear();
        // The getters hand back the object they built earlier. Once the registry is cleared, that
        // remembered state has to go too, or a later test could be given methodologies and entries
        // belonging to the emptied catalogue.
        ForgetDecreeMethodologies();
        ForgetMarketEntries();
    }
    // Builds the thirteen decree methodologies in code order, 1 to 13. It returns void because
    // ASSERT_NE needs that, and a failed assertion leaves just this helper: the calling test
    // carries on with its next statement.
    static void BuildAll() {
        for (uint8_t code = 1; code <= 13; ++code)
            ASSERT_NE(GetDecreeMethodology(code), nullptr);
    }
};

// Expected identity of one methodology. The getter is kept as a function pointer, so a methodology
// is built when its row is reached and not while the table is set up. buildingItems is the number
// of variants in the first section; land and growths name the single variant of those two
// sections.
struct TMethodologyRow {
    TVXMReview* (*get)();
    const char* identifier;
    uint32_t id;
    const char* title;
    const char* staticClass;
    std::vector<std::string> sections;
    uint32_t buildingItems;
    const char* land;
    const char* growths;
};

// Walks the thirteen methodologies in decree order. Twelve of them share the five-section layout
// and the last has four. The ids are 128 plus the decree code, so code 1 gives 129 and code 13
// gives 141, and the checks below use that to get from one to the other.
TEST_F(DecreeMethodologies, EveryMethodologyHasItsIdentityAndSections) {
    const std::vector<std::string> five = {"Objekty", "Pozemky", "Rybniky", "Porosty", "Břemena"};
    const TMethodologyRow rows[] = {
        {&GetMethodologyVyhlaska178, "REV_VYHLASKA178", 129, "Vyhláška 178/1994 Sb.", "DC_STATIC_DATA_178",
         five, 13, "Pozemky 1", "Porosty 1"},
        {&GetMethodologyVyhlaska295, "REV_VYHLASKA295", 130, "Vyhláška 295/1995 Sb.", "DC_STATIC_DATA_295",
         five, 13, "Pozemky 1", "Porosty 1"},
        {&GetMethodologyVyhlaska279, "REV_VYHLASKA279", 131, "Vyhláška 279/1997 Sb.", "DC_STATIC_DATA_279",
         five, 20, "Pozemky 2", "Porosty 1"},
        {&GetMethodologyVyhlaska127, "REV_VYHLASKA127", 132, "Vyhláška 127/1999 Sb.", "DC_STATIC_DATA_127",
         five, 20, "Pozemky 3", "Porosty 1"},
        {&GetMethodologyVyhlaska173, "REV_VYHLASKA173", 133, "Vyhláška 173/2000 Sb.", "DC_STATIC_DATA_173",
         five, 20, "Pozemky 4", "Porosty 2"},
        {&GetMethodologyVyhlaska338, "REV_VYHLASKA338", 134, "Vyhláška 338/2001 Sb.", "DC_STATIC_DATA_338",
         five, 21, "Pozemky 4", "Porosty 2"},
        {&GetMethodologyVyhlaska325, "REV_VYHLASKA325", 135, "Vyhláška 325/2002 Sb.", "DC_STATIC_DATA_325",
         five, 21, "Pozemky 4", "Porosty 2"},
        {&GetMethodologyVyhlaska540, "REV_VYHLASKA540", 136, "Vyhláška 540/2002 Sb.", "DC_STATIC_DATA_540",
         five, 23, "Pozemky 5", "Porosty 3"},
        {&GetMethodologyVyhlaska452, "REV_VYHLASKA452", 137, "Vyhláška 452/2003 Sb.", "DC_STATIC_DATA_452",
         five, 24, "Pozemky 5", "Porosty 3"},
        {&GetMethodologyVyhlaska640, "REV_VYHLASKA640", 138, "Vyhláška 640/2004 Sb.", "DC_STATIC_DATA_640",
         five, 24, "Pozemky 6", "Porosty 3"},
        {&GetMethodologyVyhlaska617, "REV_VYHLASKA617", 139, "Vyhláška 617/2006 Sb.", "DC_STATIC_DATA_617",
         five, 24, "Pozemky 7", "Porosty 4"},
        {&GetMethodologyVyhlaska76, "REV_VYHLASKA76", 140, "Vyhláška 76/2007 Sb.", "DC_STATIC_DATA_76", five,
         24, "Pozemky 7", "Porosty 4"},
        {&GetMethodologyVyhlaska003,
         "REV_VYHLASKA003",
         141,
         "Vyhláška 3/2008 Sb.",
         "DC_STATIC_DATA_003",
         {"Objekty", "Pozemky", "Porosty", "Břemena"},
         25,
         "Pozemky 8",
         "Porosty 5"},
    };
    // Both arrays are indexed by the kind of section, not by its position in the methodology. The
    // order must stay that of the five-section layout: buildings, land, ponds, growths, easements.
    const char* gridKeys[] = {"SG_OBJEKTY", "SG_POZEMKY", "SG_RYBNIKY", "SG_POROSTY", "SG_BREMENA"};
    const char* descSuffix[] = {"Ob", "Pz", "Ry", "Pr", "Br"};
    for (const TMethodologyRow& r : rows) {
        SCOPED_TRACE(r.identifier);
        TVXMReview* m = r.get();
        ASSERT_NE(m, nullptr);
        // "REV_VYHLASKA" has 12 characters, so the rest is the decree number as text: "178" from
        // REV_VYHLASKA178 and "003" from REV_VYHLASKA003. The leading zeros matter, since section
        // and method identifiers are put together from this string.
        const std::string number = std::string(r.identifier).substr(12);
        EXPECT_EQ(std::string(m->Identifier), r.identifier);
        EXPECT_EQ(m->Id, r.id);
        EXPECT_EQ(U(m->Title), r.title);
        // The prefix length is measured in bytes on the literal itself, because á and š take two
        // bytes each in UTF-8: 9 characters, 11 bytes. "Vyhláška 178/1994 Sb." leaves "178/1994
        // Sb.", which the description repeats after "č.".
        const std::string ref = U(m->Title).substr(std::string("Vyhláška ").size());
        EXPECT_EQ(U(m->Description), "Ocenění dle vyhlášky Ministerstva Financí č." + ref);
        EXPECT_EQ(std::string(m->ReportTemplate), "Vyhlaska");
        EXPECT_EQ(m->ReviewDataClass, DC_REVIEW_DATA());
        // The default review record already carries the methodology's own id, so a new appraisal
        // made from it can be traced back to its methodology.
        EXPECT_EQ(m->DefaultReviewData->GetDword("Metodika"), r.id);
        EXPECT_EQ(std::string(m->StaticDataClass->GetName()), r.staticClass);
        EXPECT_EQ(m->DefaultStaticData->GetDataClass(), m->StaticDataClass);
        // The callbacks are compared by address. All thirteen methodologies share the same four
        // functions and leave Check empty, so decree-specific behaviour has to come from their
        // data.
        EXPECT_EQ(m->TotalPrice, &SumObjectPrices);
        EXPECT_EQ(m->UpdateItems, &UpdateDecreeInterfaceItems);
        EXPECT_EQ(m->Resection, &ResectionPondObjects);
        EXPECT_EQ(m->CreateReportWindow, &CreateReportWindowOfMethodology);
        EXPECT_EQ(m->Check, nullptr);
        EXPECT_EQ(m->InterfaceItems.size(), 14u);

        // Fatal on purpose: the loop below indexes both lists with the same i.
        ASSERT_EQ(m->Sections.size(), r.sections.size());
        for (size_t i = 0; i < r.sections.size(); ++i) {
            const TVXMSection* s = m->Sections[i];
            // Maps a position to a kind. With five sections the two are equal. With the four of
            // 003, positions 0 and 1 stay, 2 (Porosty) becomes 3 and 3 (Břemena) becomes 4, so
            // kind 2, the ponds, is skipped.
            const size_t kind = r.sections.size() == 5 || i < 2 ? i : i + 1; // 003 has no ponds
            // Section identifiers are the plain section name followed by the decree number, for
            // example "Objekty178", while the grid key is the same in all methodologies. Code that
            // wants "the land section" can therefore search by grid key without knowing the
            // decree.
            EXPECT_EQ(U(s->Identifier), r.sections[i] + number);
            EXPECT_EQ(std::string(s->GridKey), gridKeys[kind]);
            EXPECT_EQ(s->Title, s->Title2);
            ASSERT_EQ(s->MethodDescs.size(), 1u);
            const TVXMethodDesc* d = s->MethodDescs[0];
            // Method identifiers have the number in the middle and a two-letter suffix for the
            // kind, so the land method of decree 178 is "Vyhl178Pz".
            EXPECT_EQ(std::string(d->Identifier), "Vyhl" + number + descSuffix[kind]);
            EXPECT_EQ(U(d->Title), "Administrativní cena");
            // Taking 128 from the id gives the decree code: 141 becomes 13. The same code fetches
            // the decree entry that the description must point to.
            EXPECT_EQ(d->Vyhlaska, r.id - 128);
            EXPECT_EQ(d->AlwaysUsed, 1);
            EXPECT_EQ(d->Method, GetVyhlaskaMethod(static_cast<uint8_t>(r.id - 128)));
            // Only the buildings offer a list of variants; the other sections have exactly one.
            // KindNames and LegalTexts run parallel to Variants, so adding a variant means adding
            // to all three at the same position.
            EXPECT_EQ(d->Variants.size(), kind == 0 ? r.buildingItems : 1u);
            EXPECT_EQ(d->KindNames.size(), d->Variants.size());
            EXPECT_EQ(d->LegalTexts.size(), d->Variants.size());
            // A choice table exists for the buildings of ids above 130. The first two decrees, 129
            // and 130, have no grouped choices and leave the pointer null, as do the non-building
            // sections.
            EXPECT_EQ(d->ChoiceTable != nullptr, kind == 0 && r.id > 130);
        }
        // These lookups go by grid key and not by index, because growths and easements sit one
        // position earlier in 003 than in the other methodologies.
        EXPECT_EQ(U(m->FindSection("SG_POZEMKY")->MethodDescs[0]->Variants[0]->Name), r.land);
        EXPECT_EQ(U(m->FindSection("SG_POROSTY")->MethodDescs[0]->Variants[0]->Name), r.growths);
        EXPECT_EQ(U(m->FindSection("SG_BREMENA")->MethodDescs[0]->LegalTexts[0]), "Ocenění Věcných břemen");
        // A second call builds nothing.
        const size_t sections = TVXRegReviewHierarchy::Instance().Sections.size();
        EXPECT_EQ(r.get(), m);
        EXPECT_EQ(TVXRegReviewHierarchy::Instance().Sections.size(), sections);
    }
    // Registered in decree order, with no identifier twice.
    ASSERT_EQ(TVXRegReviewHierarchy::GetReviewCount(), 13u);
    // Registration order follows from the order of the rows above, as the getters ran in that
    // order. Position 0 holds id 129 and position 12 holds id 141.
    for (uint32_t i = 0; i < 13; ++i)
        EXPECT_EQ(TVXRegReviewHierarchy::GetReview(i)->Id, 129 + i);
    // Twelve methodologies with five sections and one with four make 64.
    EXPECT_EQ(TVXRegReviewHierarchy::Instance().Sections.size(), 12u * 5 + 4);
    // The lookup must return the very object it was asked about. If two sections shared an
    // identifier, the search could return just one of them and the comparison would fail for the
    // other. The same check follows for the method descriptions.
    for (TVXMSection* s : TVXRegReviewHierarchy::Instance().Sections)
        EXPECT_EQ(TVXRegReviewHierarchy::FindSection(s->Identifier), s);
    for (TVXMethodDesc* d : TVXRegReviewHierarchy::Instance().MethodDescs)
        EXPECT_EQ(TVXRegReviewHierarchy::FindMethodDesc(d->Identifier), d);
}

// One building item and the texts expected with it. The position indexes Variants, KindNames and
// LegalTexts of the single method description in the first section, and has a meaning only within
// its own methodology: 12 is "Byt v budově" for decree 279 and "Demolice" for 003.
struct TItemText {
    TVXMReview* (*get)();
    uint32_t position;
    const char* variant;
    uint16_t kind;
    const char* kindName;
    const char* legal;
};

// Spot checks on items whose position, paragraph or wording differs between decrees. The variant
// name is an internal key and may differ from the displayed kind name: "PorovAdminGaraz" is shown
// as "Garáž", and "Výnosová metoda 1", "2" and "3" all appear as "Výnosová hodnota".
TEST_F(DecreeMethodologies, BuildingItemsCarryTheirDecreesParagraphs) {
    const TItemText rows[] = {
        {&GetMethodologyVyhlaska178, 0, "Budova", 0, "Budova",
         "Ocenění budovy dle § 3 vyhl. MF 178/1994 Sb."},
        {&GetMethodologyVyhlaska295, 1, "Hala", 1, "Hala", "Ocenění haly dle § 3 vyhl. 295/1995 Sb."},
        {&GetMethodologyVyhlaska178, 10, "Demolice", 17, "Stavba určená k odstranění",
         "Ocenění stavby určené k odstranění podle § 16 vyhl. MF 178/1994 Sb."},
        {&GetMethodologyVyhlaska178, 12, "Stavba z více konstrukčních systémů", 21,
         "Stavba z více konstrukčních systémů", "Ocenění staveb podle § 18 vyhl. MF 178/1994 Sb."},
        {&GetMethodologyVyhlaska279, 12, "Byt v budově", 7, "Byt v budově",
         "Ocenění bytu v budově dle § 13 vyhl. MF 279/1997 Sb."},
        {&GetMethodologyVyhlaska279, 19, "Stavba s víceúčelovým užitím", 22, "Stavba s víceúčelovým užitím",
         "Ocenění staveb podle § 19 vyhl. MF 279/1997 Sb."},
        {&GetMethodologyVyhlaska338, 18, "Výnosová metoda 1", 103, "Výnosová hodnota",
         "Ocenění výnosovou metodou § 21 vyhl. MF 338/2001 Sb."},
        {&GetMethodologyVyhlaska540, 7, "PorovAdminGaraz", 51, "Garáž",
         "Ocenění garáže podle § 25 vyhl. MF 540/2002 Sb."},
        {&GetMethodologyVyhlaska540, 20, "Výnosová metoda 2", 103, "Výnosová hodnota",
         "Ocenění výnosovou metodou § 21 a § 23 vyhl. MF 540/2002 Sb."},
        {&GetMethodologyVyhlaska452, 5, "PorovAdminChata", 52, "Chata",
         "Ocenění chat podle § 26a vyhl. MF 452/2003 Sb."},
        {&GetMethodologyVyhlaska617, 21, "Výnosová metoda 3", 103, "Výnosová hodnota",
         "Ocenění výnosovou metodou § 21 a § 31a vyhl. MF 617/2006 Sb."},
        {&GetMethodologyVyhlaska003, 12, "Demolice", 17, "Stavba určená k odstranění",
         "Ocenění stavby určené k odstranění podle § 16 vyhl. MF 3/2008 Sb."},
        {&GetMethodologyVyhlaska003, 15, "PorovAdminByt", 50, "Byt",
         "Ocenění bytu podle § 25 vyhl. MF 3/2008 Sb."},
        {&GetMethodologyVyhlaska003, 24, "Rybnik", 14, "Rybniční stavby a vodní díla",
         "Ocenění rybničních staveb a vodních děl podle § 14 vyhl. MF 3/2008 Sb."},
    };
    for (const TItemText& r : rows) {
        TVXMReview* m = r.get();
        SCOPED_TRACE(std::string(m->Identifier) + " " + std::to_string(r.position));
        const TVXMethodDesc* d = m->Sections[0]->MethodDescs[0];
        // Stops the test before the three parallel lists are indexed past their end, should a
        // layout become shorter.
        ASSERT_LT(r.position, d->Variants.size());
        EXPECT_EQ(U(d->Variants[r.position]->Name), r.variant);
        EXPECT_EQ(d->Variants[r.position]->Kind, r.kind);
        EXPECT_EQ(U(d->KindNames[r.position]), r.kindName);
        EXPECT_EQ(U(d->LegalTexts[r.position]), r.legal);
    }
    TVXMReview* m003 = GetMethodologyVyhlaska003();
    // In 003 the pond structures are an ordinary building item, position 24 in the table above, so
    // looking for the ponds section gives a null pointer. Callers that go through all
    // methodologies have to allow for that.
    EXPECT_EQ(m003->FindSection("SG_RYBNIKY"), nullptr);
    // Section titles differ between decrees although the grid keys do not: the buildings of 178
    // and of 295 have different headings.
    EXPECT_EQ(U(GetMethodologyVyhlaska295()->FindSection("SG_RYBNIKY")->Title), "Ocenění vodních ploch");
    EXPECT_EQ(U(GetMethodologyVyhlaska178()->Sections[0]->Title),
              "Ocenění staveb nákladovým a výnosovým způsobem");
    EXPECT_EQ(U(GetMethodologyVyhlaska295()->Sections[0]->Title),
              "Stavby oceněné nákladovým a výnosovým oceněním");
    EXPECT_EQ(U(GetMethodologyVyhlaska640()->FindSection("SG_POZEMKY")->MethodDescs[0]->LegalTexts[0]),
              "Ocenění pozemků podle § 27 až § 31 vyhl. MF 640/2004 Sb.");
    EXPECT_EQ(U(GetMethodologyVyhlaska279()->FindSection("SG_RYBNIKY")->MethodDescs[0]->LegalTexts[0]),
              "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 279/1997 Sb.");
    EXPECT_EQ(U(m003->FindSection("SG_POROSTY")->MethodDescs[0]->LegalTexts[0]),
              "Ocenění porostů podle § 35 až § 42 vyhl. MF 3/2008 Sb.");
    // A variant shared by several methodologies is one object.
    EXPECT_EQ(m003->Sections[0]->MethodDescs[0]->Variants[0],
              GetMethodologyVyhlaska178()->Sections[0]->MethodDescs[0]->Variants[0]);
}

// The choice table rows: "[caption" opens a group, "]" closes it, a number is an item position.
std::string ChoiceRows(const TVXMethodDesc* d) {
    // Turns the table into one line that can be compared as text. Rows are taken in table order
    // until the SEL_END row, which is not printed; the table pointer must not be null, since the
    // loop reads the first row at once.
    std::string out;
    for (const SelItem* r = d->GetChoiceTable(); r->value != SEL_END; ++r) {
        // The blank goes before a token, except the first, so there is none at the end. A group
        // reads "[Ocenění bytů 12 13 14 ]", with a blank before the closing bracket because that
        // is a row of its own.
        if (!out.empty()) out += ' ';
        if (r->value == SEL_GROUP_BEGIN)
            out += "[" + U(r->caption);
        else if (r->value == SEL_GROUP_END)
            out += "]";
        else
            out += std::to_string(r->value);
    }
    return out;
}

// Headings and group ends take no item number, so the positions run on through the groups without
// a gap. The highest number is one less than the variant count of that decree: 19 for the 20 items
// of 279 and 24 for the 25 of 003. An item inserted in the middle shifts all later numbers and the
// group borders with them.
TEST_F(DecreeMethodologies, ChoiceTablesGroupTheKindsOfEachLayout) {
    const struct {
        TVXMReview* (*get)();
        const char* rows;
    } cases[] = {
        {&GetMethodologyVyhlaska279,
         "0 1 2 3 4 5 6 7 8 9 10 11 [Ocenění bytů 12 13 14 ] [Ocenění nebytových prostor 15 16 17 ] 18 19"},
        {&GetMethodologyVyhlaska338, "0 1 2 3 4 5 6 7 8 9 10 11 [Ocenění bytů 12 13 14 ] [Ocenění nebytových "
                                     "prostor 15 16 17 ] 18 19 20"},
        {&GetMethodologyVyhlaska540,
         "0 1 2 3 4 5 [Ocenění garáží 6 7 ] 8 9 10 11 12 [Ocenění bytů 13 14 15 16 ] "
         "[Ocenění nebytových prostor 17 18 19 ] 20 21 22"},
        {&GetMethodologyVyhlaska76,
         "0 1 2 3 [Ocenění chat 4 5 ] 6 [Ocenění garáží 7 8 ] 9 10 11 12 13 "
         "[Ocenění bytů 14 15 16 17 ] [Ocenění nebytových prostor 18 19 20 ] 21 22 23"},
        {&GetMethodologyVyhlaska003,
         "0 1 2 3 [Ocenění chat 4 5 ] 6 [Ocenění garáží 7 8 ] 9 10 11 12 13 "
         "[Ocenění bytů 14 15 16 17 ] [Ocenění nebytových prostor 18 19 20 ] 21 22 23 24"},
    };
    for (const auto& c : cases) {
        const TVXMethodDesc* d = c.get()->Sections[0]->MethodDescs[0];
        SCOPED_TRACE(d->Identifier);
        // ChoiceRows reads the table without a null check, so a missing table has to end the test
        // here.
        ASSERT_NE(d->GetChoiceTable(), nullptr);
        EXPECT_EQ(ChoiceRows(d), c.rows);
        // Item rows carry the legal text and kind name; headings keep their captions.
        for (const SelItem* r = d->GetChoiceTable(); r->value != SEL_END; ++r) {
            // In heading and end rows the value is a marker and not a position, so it must not be
            // used as an index into the text lists below.
            if (r->value == SEL_GROUP_BEGIN || r->value == SEL_GROUP_END) continue;
            EXPECT_EQ(r->caption, d->LegalTexts[r->value]);
            EXPECT_EQ(r->shortText, d->KindNames[r->value]);
            EXPECT_EQ(r->image, 0);
        }
    }
    // For the two oldest decrees the getter returns null, which tells the caller that there is no
    // grouped list to offer.
    EXPECT_EQ(GetMethodologyVyhlaska178()->Sections[0]->MethodDescs[0]->GetChoiceTable(), nullptr);
}

// The vector gives the display order, which is not the numeric order of the ids: page 14 stands
// second and page 5 eleventh. Code that wants a certain page has to look for its id and not use
// the id as a position.
TEST_F(DecreeMethodologies, PagesAreTheSameFourteenInEveryMethodology) {
    const std::vector<std::pair<uint32_t, std::string>> pages = {{1, "Titulní strana"},
                                                                 {14, "Poloha nemovitosti"},
                                                                 {2, "Úvod"},
                                                                 {24, "Znalecký úkol"},
                                                                 {25, "Účel posudku"},
                                                                 {23, "O ceně"},
                                                                 {3, "Nález"},
                                                                 {27, "Vlastnické údaje"},
                                                                 {28, "Dokumentace"},
                                                                 {29, "Celkový popis"},
                                                                 {5, "Ocenění"},
                                                                 {6, "Závěr"},
                                                                 {7, "Podklady a přílohy"},
                                                                 {30, "Seznam příloh"}};
    BuildAll();
    for (uint8_t code = 1; code <= 13; ++code) {
        TVXMReview* m = GetDecreeMethodology(code);
        ASSERT_EQ(m->InterfaceItems.size(), pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            const TVXReviewInterfaceItem* item = m->InterfaceItems[i];
            EXPECT_EQ(item->Id, pages[i].first);
            EXPECT_EQ(VXToUtf8(item->Caption), pages[i].second);
            // Page 7, the attachments, is the one page with a data path; the others have an empty
            // one.
            EXPECT_EQ(VXToUtf8(item->DataPath), pages[i].first == 7 ? "Podklady" : "");
            EXPECT_EQ(item->FrameParam1, -1);
            // An item is responsible for its own icon, so methodologies do not share icon objects
            // even though their pages are alike. The icon must also hold an image, which means
            // that the graphics files have to be found when the test runs.
            EXPECT_TRUE(item->OwnsIcon());
            EXPECT_FALSE(item->Icon->IsEmpty()) << VXToUtf8(item->Icon->FileName);
        }
    }
    // Position 10 is page 5, "Ocenění". The icon is taken from the Graphics directory beside the
    // executable, not from the current directory.
    EXPECT_EQ(VXToUtf8(GetMethodologyVyhlaska003()->InterfaceItems[10]->Icon->FileName),
              VXToUtf8(GetExeDir()) + "Graphics\\Stavba.ico");
}

// Pages are added one by one and the first icon that can't be read ends the work with an
// exception. Of the three rows, the first is added, the second throws and the third is not
// reached, so a methodology keeps the pages made before the failure and nothing is rolled back.
TEST_F(DecreeMethodologies, UnreadableIconStopsTheBuildWithThePagesBeforeIt) {
    // The constructor enters the object in the registry's list even though it is a local here. Id
    // 999 lies outside the decree range of 129 to 141.
    TVXMReview m(999, "REV_TST_ICON", "Ikony", "", nullptr, nullptr);
    const TPageRow rows[] = {
        {1, "Titulní strana", nullptr, "TitulniStrana.ico", "CreateTitlePageFrame"},
        {2, "Chybí", nullptr, "Chybi.ico", "CreateTitlePageFrame"},
        {3, "Za ní", nullptr, "Nalez.ico", "CreateTitlePageFrame"},
    };
    try {
        AddPages(&m, rows, 3);
        FAIL() << "no exception";
    } catch (const EVXException& e) {
        // The message must name the file, as that is what tells the user which icon is missing.
        EXPECT_NE(VXToUtf8(e.Message()).find("Chybi.ico"), std::string::npos);
    }
    // One page remains, neither zero nor two: the failing row leaves no half-made item behind.
    ASSERT_EQ(m.InterfaceItems.size(), 1u);
    EXPECT_EQ(m.InterfaceItems[0]->Id, 1u);
    TVXRegReviewHierarchy::Instance().Reviews.clear(); // m is a local object
}

// Log of the requests made through the page creator hook, in the order they arrive. It outlives a
// test, so the test that uses it empties it first.
std::vector<std::string> g_asked;
// This function and OtherPage exist for their addresses. The test compares the stored pointers and
// opens no page, so returning null does no harm.
TVXFrame* TextPage(TVXForm*, QWidget*) {
    return nullptr;
}
TVXFrame* OtherPage(TVXForm*, QWidget*) {
    return nullptr;
}
TVXReviewInterfaceItem::PageCreator FindCreator(const char* creator, const char* text) {
    g_asked.push_back(std::string(creator) + (text ? " " + U(text) : ""));
    return std::string(creator) == "CreateTextPageFrame" ? &TextPage : &OtherPage;
}

TEST_F(DecreeMethodologies, PageCreatorsComeFromTheWindowTier) {
    g_asked.clear();
    // The hook has to be set before the getter runs, because the creators are asked for while the
    // pages are being built and the built methodology is then reused.
    MethodologyHooks().FindPageCreator = &FindCreator;
    TVXMReview* m = GetMethodologyVyhlaska76();
    // One request a page, in page order, so the indexes below match the positions in
    // InterfaceItems.
    ASSERT_EQ(g_asked.size(), 14u);
    EXPECT_EQ(g_asked[0], "CreateTitlePageFrame");
    // The text name need not equal the caption: position 2 is the page "Úvod", yet it asks for the
    // text "Titulní strana". In the same way position 11, "Závěr", asks for "Závěrečný text".
    EXPECT_EQ(g_asked[2], "CreateTextPageFrame Titulní strana");
    EXPECT_EQ(g_asked[10], "CreateValuationFrame");
    EXPECT_EQ(g_asked[11], "CreateTextPageFrame Závěrečný text");
    EXPECT_EQ(g_asked[12], "CreateAttachmentsFrame");
    // The pointer returned by the hook is stored unchanged in the item.
    EXPECT_EQ(m->InterfaceItems[2]->Creator, &TextPage);
    EXPECT_EQ(m->InterfaceItems[0]->Creator, &OtherPage);
}

// A decree entry is the flat list of a decree's kinds, apart from the sections of its methodology.
// Its growths variant need not be the one the section uses: the entry for code 12 lists "Porosty
// 3" and that for 13 "Porosty 4", while the sections of those methodologies carry "Porosty 4" and
// "Porosty 5".
TEST_F(DecreeMethodologies, DecreeEntriesListTheDecreesKinds) {
    const struct {
        uint8_t code;
        const char* name;
        const char* title;
        const char* land;
        const char* growths;
    } rows[] = {
        {1, "Vyhláška 178", "Vyhláška č. 178/1994 Sb.", "Pozemky 1", "Porosty 1"},
        {4, "Vyhláška 127", "Vyhláška č. 127/1999 Sb.", "Pozemky 3", "Porosty 1"},
        {7, "Vyhláška 325", "Vyhláška č. 325/2002 Sb.", "Pozemky 4", "Porosty 2"},
        {10, "Vyhláška 640", "Vyhláška č. 640/2004 Sb.", "Pozemky 6", "Porosty 3"},
        {12, "Vyhláška 76", "Vyhláška č. 76/2007 Sb.", "Pozemky 7", "Porosty 3"},
        {13, "Vyhláška 3", "Vyhláška č. 3/2008 Sb.", "Pozemky 8", "Porosty 4"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TVXMMethod* e = GetVyhlaskaMethod(r.code);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(U(e->Name), r.name);
        EXPECT_EQ(U(e->Description), r.title);
        EXPECT_EQ(e->Kind, 0);
        std::vector<std::string> names;
        for (const TVXMVariant* v : e->Variants)
            names.push_back(U(v->Name));
        // Order is part of the check. Thirteen building kinds come first, then land at 13, growths
        // at 14 and easements at 15. Only land and growths change with the decree.
        const std::vector<std::string> expected = {
            "Budova", "Hala",   "Ing stavba", "Domek",        "Chata",    "Vedlejsi stavba",
            "Garáž",  "Studna", "Uprava",     "Hrbitov",      "Demolice", "Jina stavba",
            "Rybnik", r.land,   r.growths,    "Věcná břemena"};
        EXPECT_EQ(names, expected);
        EXPECT_EQ(e->Variants[13]->Kind, 19);
        EXPECT_EQ(e->Variants[15]->Kind, 104);
        const size_t methods = TVXRegReviewHierarchy::Instance().Methods.size();
        // The top bit of the code is ignored, so a methodology id works as well as a decree code:
        // 13 | 0x80 is 141, the id of 003, and leads to the same entry.
        EXPECT_EQ(GetVyhlaskaMethod(r.code | 0x80), e);
        // An unchanged count shows that the repeated request found the existing entry and did not
        // register another.
        EXPECT_EQ(TVXRegReviewHierarchy::Instance().Methods.size(), methods);
    }
    EXPECT_EQ(GetVyhlaska003Method(), GetVyhlaskaMethod(13));
    // Codes outside 1 to 13 give null and not the nearest entry, so a caller with a code from
    // elsewhere has to test the result.
    EXPECT_EQ(GetVyhlaskaMethod(14), nullptr);
    EXPECT_EQ(GetVyhlaskaMethod(0), nullptr);
    // The land generations carry their variant numbers.
    EXPECT_EQ(GetVyhlaskaMethod(13)->Variants[13]->VariantNumber, 7);
    // True for a variant that the catalogue declared by itself because nobody had registered one
    // under that name; the next test shows the opposite case.
    EXPECT_TRUE(IsDeclaredVariant(GetVyhlaskaMethod(13)->Variants[0]));
}

// Computation callback for the variant registered below. The test compares variant pointers and
// makes no valuation, so the result 1.0 is not looked at.
double UnitCompute(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return 1.0;
}

// Building the catalogue looks for a variant by name first and declares its own only if there is
// none. Registration therefore has to come before the first getter call: once a methodology is
// built, it holds the pointer it found at that time.
TEST_F(DecreeMethodologies, RegisteredVariantsAreUsedAsTheyAre) {
    // A unit's own variant, constructed before the catalogue is built (the registry deletes it).
    auto* own = new TVXMVariant("Budova", 0, 3, "Budova", nullptr, "Budova", 0, nullptr, nullptr,
                                &VXCheckNothing, &VXCreateNoFrame, &UnitCompute, 1, nullptr);
    TVXMReview* m = GetMethodologyVyhlaska178();
    EXPECT_EQ(m->Sections[0]->MethodDescs[0]->Variants[0], own);
    // The variant keeps its origin after the catalogue has taken it up, so both the methodology
    // and the decree entry point to a variant not counted as declared.
    EXPECT_FALSE(IsDeclaredVariant(own));
    EXPECT_EQ(GetVyhlaska178Method()->Variants[0], own);
}

// Page visibility depends on two inputs. The detailed set appears when the appearance is 1 or the
// status is 1; status 2 with appearance 0 shows the simple set, so it is not enough for the status
// to be nonzero.
TEST_F(DecreeMethodologies, PagesFollowStatusAndAppearance) {
    TVXReview review(GetMethodologyVyhlaska617());
    auto shown = [&](uint32_t id) { return review.FindInterfaceItem(id)->Shown; };
    const struct {
        uint8_t appearance;
        uint32_t status;
        bool detailed;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}, {0, 2, false}};
    // One review goes through all the cases, so an update has to switch pages off as well as on.
    // The last case follows a detailed one and would fail if earlier flags were left standing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.appearance) + " " + std::to_string(c.status));
        g_appearance = c.appearance;
        review.ReviewData.SetDword("Status", c.status);
        // Changing the status or the appearance does not touch the flags by itself; the update has
        // to run after both are set.
        review.UpdateInterfaceItems(0);
        // Pages 2 and 3 give way to seven detailed ones, and five pages are shown either way.
        // Together that accounts for the 14 pages, so a new page has to be put in one of these
        // three groups.
        EXPECT_EQ(shown(2), c.detailed ? 0 : 1);
        EXPECT_EQ(shown(3), c.detailed ? 0 : 1);
        for (uint32_t id : {23u, 24u, 25u, 27u, 28u, 29u, 30u})
            EXPECT_EQ(shown(id), c.detailed ? 1 : 0) << id;
        for (uint32_t id : {1u, 14u, 5u, 6u, 7u})
            EXPECT_EQ(shown(id), 1) << id;
    }
}

// Adding up the prices also writes to the review record. With no objects the sum is 0.0, but the
// old estimate of 125.0 must still be overwritten and both derived flags set from the current
// inputs.
TEST_F(DecreeMethodologies, TotalOfAnAppraisalWithoutObjectsSetsTheDerivedFlags) {
    TVXReview review(GetMethodologyVyhlaska003());
    g_appearance = 1;
    review.ReviewData.SetByte("Druh casti", 2);
    TVXDataClassObject* record = nullptr;
    review.ReviewData.SetDouble("Cena odhadu", 125.0);
    EXPECT_EQ(SumObjectPrices(&review, &record), 0.0);
    // With no object to take a record from, the caller's pointer stays null.
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(review.ReviewData.GetDouble("Cena odhadu"), 0.0);
    EXPECT_TRUE(review.ReviewData.GetBool("Is old RTXT mode"));
    EXPECT_TRUE(review.ReviewData.GetBool("Is casti"));
    // Second round with the inputs turned back: appearance 0 and part kind 1 instead of 2. The
    // flags must drop to false, which shows that they are worked out anew on each call and not
    // just switched on.
    g_appearance = 0;
    review.ReviewData.SetByte("Druh casti", 1);
    EXPECT_EQ(SumObjectPrices(&review, &record), 0.0);
    EXPECT_FALSE(review.ReviewData.GetBool("Is old RTXT mode"));
    EXPECT_FALSE(review.ReviewData.GetBool("Is casti"));
}

// Ponds belong to the buildings section in the decree of 2008 and to a section of their own in the
// earlier ones. Changing the methodology across that border has to move them, and the variant of
// the method decides which objects are ponds.
TEST_F(DecreeMethodologies, PondObjectsMoveAcrossTheDecreeOf2008) {
    TVXReview review(GetMethodologyVyhlaska003());
    TVXMSection* buildings003 = review.Methodology->FindSection("SG_OBJEKTY");
    // SetSection has to come before GetMethod(0), since it is the section that gives the object
    // its method. The pond then differs from the house by its variant and not by its name.
    auto add = [&](const char* name, bool pond) {
        auto* o = new TVXObject;
        o->Review = &review;
        o->Data.SetString("Name", Utf8ToVX(name));
        o->SetSection(buildings003);
        if (pond) o->GetMethod(0)->SetVariant(TVXRegReviewHierarchy::FindVariant("Rybnik"));
        review.GetObjects()->Insert(o);
        return o;
    };
    TVXObject* pond = add("Rybník", true);
    TVXObject* house = add("Dům", false);

    // From 003 to 76 the pond moves to the ponds section while the house stays among the
    // buildings. The variant survives the move, so the input under it remains of the same kind.
    review.SetMethodology(GetMethodologyVyhlaska76());
    EXPECT_EQ(std::string(pond->Section->Identifier), "Rybniky76");
    EXPECT_EQ(std::string(house->Section->Identifier), "Objekty76");
    EXPECT_EQ(pond->GetMethod(0)->Variant, TVXRegReviewHierarchy::FindVariant("Rybnik"));

    // Between two decrees on the same side nothing moves.
    review.SetMethodology(GetMethodologyVyhlaska617());
    EXPECT_EQ(std::string(pond->Section->Identifier), "Rybniky617");

    // On the way back there is no ponds section to go to, so the pond joins the house in the
    // buildings section.
    review.SetMethodology(GetMethodologyVyhlaska003());
    EXPECT_EQ(std::string(pond->Section->Identifier), "Objekty003");
    EXPECT_EQ(std::string(house->Section->Identifier), "Objekty003");

    // Nothing happens without a previous methodology or with the current one.
    ResectionPondObjects(&review, nullptr);
    ResectionPondObjects(&review, review.Methodology);
    EXPECT_EQ(std::string(pond->Section->Identifier), "Objekty003");
}

// Writes an empty appraisal of each decree, reads it into a blank review and writes it again. The
// two files must be equal, which catches starting values that are written but not read and values
// that change on the way.
TEST_F(DecreeMethodologies, NewAppraisalOfEveryDecreeComesBackByteForByte) {
    BuildAll();
    for (uint8_t code = 1; code <= 13; ++code) {
        TVXMReview* m = GetDecreeMethodology(code);
        SCOPED_TRACE(m->Identifier);
        TVXReview review(m);
        const std::string file = Written(review);
        TMemoryStream in = StreamOf(file);
        // Built without a methodology, so the one it ends up with can only have come from the
        // file.
        TVXReview back;
        // Collects message boxes raised while reading. An empty record shows that the reader had
        // nothing to report.
        testutils::MessageBoxRecorder boxes;
        back.Read(&in);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(back.ReadOnly);
        EXPECT_EQ(back.Methodology, m);
        // The static record has a flag named after the decree, "Is178" or "Is003", made from the
        // same 12-character cut as above. It is set in the default data and has to survive the
        // file.
        EXPECT_EQ(back.StaticData.GetBool(("Is" + std::string(m->Identifier).substr(12)).c_str()), true);
        // Compared inside EXPECT_TRUE, so a mismatch does not print two complete binary files.
        EXPECT_TRUE(Written(back) == file);
    }
}

// Objects valued by the easements' and the ponds' kinds keep their input records, starting values
// and nested records through a file.
TEST_F(DecreeMethodologies, MethodsUnderUnitVariantsKeepTheirInputThroughAFile) {
    TVXReview review(GetMethodologyVyhlaska003());
    // The variant name also serves as the object name. It is converted from UTF-8 before the
    // search because names such as "Věcná břemena" contain accented letters.
    auto add = [&](const char* gridKey, const char* variant) {
        auto* o = new TVXObject;
        o->Review = &review;
        o->Data.SetString("Name", Utf8ToVX(variant));
        o->SetSection(review.Methodology->FindSection(gridKey));
        TVXMethod* m = o->GetMethod(0);
        m->SetVariant(TVXRegReviewHierarchy::FindVariant(Utf8ToVX(variant).c_str()));
        review.GetObjects()->Insert(o);
        return m;
    };
    TVXMethod* easement = add("SG_BREMENA", "Věcná břemena");
    // A reference into the method's own input and not a copy, so the changes below are what the
    // review writes.
    TVXDataClassObject& e = easement->Input;
    ASSERT_NE(e.GetDataClass(), nullptr);
    EXPECT_EQ(std::string(e.GetDataClass()->GetName()), "DC_VECNA_BREMENA");
    EXPECT_EQ(e.GetByte("Omezeni"), 100);
    EXPECT_EQ(e.GetByte("Druh"), 0);
    // Item names with accented letters go through _vx to reach the record in the string type's own
    // encoding; plain ASCII names can be passed directly.
    EXPECT_EQ(e.GetByte("Doba trvání"_vx.c_str()), 0);
    EXPECT_EQ(e.GetWord("Počet let"_vx.c_str()), 5);
    EXPECT_DOUBLE_EQ(e.GetDouble("Kapitalizace"), 3.4);
    // Prices start as NaN, meaning "not given", which differs from the 0.0 that "Vymera" starts
    // with. NaN does not equal itself, hence isnan and not a comparison.
    EXPECT_TRUE(std::isnan(e.GetDouble("KCena")));
    EXPECT_TRUE(std::isnan(e.GetDouble("KCena S")));
    EXPECT_EQ(e.GetDouble("Vymera"), 0.0);
    // A dot leads into a nested record: "Podil 1" of the record "VPodil". The share starts as 1/1.
    EXPECT_EQ(e.GetDword("VPodil.Podil 1"), 1u);
    EXPECT_EQ(e.GetDword("VPodil.Podil 2"), 1u);
    auto* price = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_VECNA_BREMENA_ITEM"));
    EXPECT_TRUE(std::isnan(price->GetDouble("JCena")));
    EXPECT_DOUBLE_EQ(price->GetDouble("Procento"), 3.4);
    price->SetString("Jmeno", "Služebnost cesty"_vx);
    price->SetDouble("KCena", 250000.0);
    // The entry's own starting values were checked before this point. From here on it is part of
    // the easement's list and is written together with it.
    e.GetList("O Cena")->Insert(price);
    e.SetByte("Druh", 1);
    e.SetDword("VPodil.Podil 2", 2);

    // The pond goes into the buildings section because 003 has no section for ponds.
    TVXMethod* pond = add("SG_OBJEKTY", "Rybnik");
    TVXDataClassObject& p = pond->Input;
    ASSERT_NE(p.GetDataClass(), nullptr);
    EXPECT_EQ(std::string(p.GetDataClass()->GetName()), "DC_RYBNIK");
    EXPECT_EQ(p.GetByte("Typ hraze"), 0);
    EXPECT_EQ(p.GetByte("Kontaminace"), 0);
    EXPECT_EQ(p.GetWord("Stari"), 0);
    EXPECT_EQ(p.GetDword("KP.Sel Ki"), 463999000u);
    EXPECT_EQ(p.GetDword("KP.Map KP"), 0u);
    EXPECT_EQ(p.GetDword("VPodil.Podil 2"), 1u);
    auto* drain = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_STOKA"));
    EXPECT_EQ(drain->GetByte("Typ"), 0);
    drain->SetByte("Typ", 1);
    drain->SetDouble("Delka", 120.0);
    drain->SetDouble("Cena", 9999.0); // written by the computation, not stored
    p.GetList("Stoky")->Insert(drain);
    // For array items the setter takes the value first and the index last, so this sets element 3.
    // The getter takes the index alone, which is how elements 3 and 7 are read back below.
    p.SetBool("Prirazky.%", true, 3);
    p.SetBool("Srazky.%", true, 7);
    p.SetDouble("Delka hraze", 85.5);
    p.SetString("KP.CZCC str", "2152"_vx); // not stored

    const std::string file = Written(review);
    TMemoryStream in = StreamOf(file);
    TVXReview back;
    testutils::MessageBoxRecorder boxes;
    back.Read(&in);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(back.ReadOnly);
    // Objects come back in the order they were inserted: the easement at 0, the pond at 1. The
    // fatal check keeps methodOf from reaching past the list.
    ASSERT_EQ(back.GetObjects()->Count(), 2u);
    auto methodOf = [&](uint16_t i) {
        return static_cast<TVXObject*>(back.GetObjects()->GetItem(i))->GetMethod(0);
    };
    TVXMethod* e2 = methodOf(0);
    // Pointers can be compared across the two reviews because both take their variants from the
    // same registry.
    EXPECT_EQ(e2->Variant, easement->Variant);
    EXPECT_EQ(e2->Input.GetByte("Druh"), 1);
    EXPECT_EQ(e2->Input.GetByte("Omezeni"), 100);
    EXPECT_EQ(e2->Input.GetDword("VPodil.Podil 2"), 2u);
    ASSERT_EQ(e2->Input.GetList("O Cena")->Count(), 1u);
    auto* price2 = static_cast<TVXDataClassObject*>(e2->Input.GetList("O Cena")->GetItem(0));
    EXPECT_EQ(price2->GetString("Jmeno"), "Služebnost cesty"_vx);
    EXPECT_DOUBLE_EQ(price2->GetDouble("KCena"), 250000.0);
    EXPECT_TRUE(std::isnan(price2->GetDouble("JCena")));
    TVXMethod* p2 = methodOf(1);
    EXPECT_EQ(p2->Variant, pond->Variant);
    EXPECT_EQ(p2->Input.GetDword("KP.Sel Ki"), 463999000u);
    EXPECT_TRUE(p2->Input.GetBool("Prirazky.%", 3));
    // A neighbouring element that was not set must still be false, so the flag came back at its
    // own index.
    EXPECT_FALSE(p2->Input.GetBool("Prirazky.%", 2));
    EXPECT_TRUE(p2->Input.GetBool("Srazky.%", 7));
    EXPECT_DOUBLE_EQ(p2->Input.GetDouble("Delka hraze"), 85.5);
    // An item that is not stored comes back with its starting value: an empty text here and 0.0
    // for the drain's price further down, although both were filled in before writing.
    EXPECT_EQ(p2->Input.GetString("KP.CZCC str"), TVXString());
    ASSERT_EQ(p2->Input.GetList("Stoky")->Count(), 1u);
    auto* drain2 = static_cast<TVXDataClassObject*>(p2->Input.GetList("Stoky")->GetItem(0));
    EXPECT_EQ(drain2->GetByte("Typ"), 1);
    EXPECT_DOUBLE_EQ(drain2->GetDouble("Delka"), 120.0);
    EXPECT_EQ(drain2->GetDouble("Cena"), 0.0);
    EXPECT_TRUE(Written(back) == file);
}

// The cost value by price indicators exists only once its registration has run, whoever asks first.
TEST_F(DecreeMethodologies, CostValueByIndicatorsComesFromItsOwnRegistration) {
    BuildAll();
    EXPECT_EQ(TVXRegReviewHierarchy::FindVariant("Vecna THU"), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindVariant("Vecna VARSAN"), nullptr);
    // Asking for the variant runs the registration that building the thirteen methodologies did
    // not. It brings in both variants of the entry, so the registration call that follows finds
    // the work done and returns the same objects.
    TVXMVariant* thu = CatalogueVariant("Vecna THU", 210);
    ASSERT_NE(thu, nullptr);
    TVXMMethod* entry = RegisterVecnaThu();
    ASSERT_EQ(entry->Variants.size(), 2u);
    EXPECT_EQ(entry->Variants[0], thu);
    EXPECT_EQ(U(entry->Variants[1]->Name), "Vecna VARSAN");
    EXPECT_EQ(TVXRegReviewHierarchy::FindVariant("Vecna VARSAN"), entry->Variants[1]);
    // Repeated registration gives back the existing entry, so callers need not agree on who
    // registers first.
    EXPECT_EQ(RegisterVecnaThu(), entry);
}

// Review returned by the report hook below. It is null except while the test creates its two
// plots.
TVXReview* g_reportReview = nullptr;
TVXReview* ActiveReportReview() {
    return g_reportReview;
}

// A land object keeps its plots, deductions and nested records through a file; new plots take
// their unit prices from the appraisal being worked on.
TEST_F(DecreeMethodologies, LandObjectKeepsItsPlotsThroughAFile) {
    TVXReview review(GetMethodologyVyhlaska003());
    // The two unit prices go to different record classes: "Cena SPoz" to DC_ST and "Cena ZPoz" to
    // DC_ZEM. One is a number and one is NaN, so that both cases are seen.
    review.ReviewData.SetDouble("Cena SPoz", 1250.0);
    review.ReviewData.SetDouble("Cena ZPoz", NaN_Double());
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetString("Name", "Zahrada"_vx);
    // Setting the section is enough to give the method its variant, since the land section has
    // just one.
    o->SetSection(review.Methodology->FindSection("SG_POZEMKY"));
    review.GetObjects()->Insert(o);
    TVXMethod* land = o->GetMethod(0);
    ASSERT_EQ(U(land->Variant->Name), "Pozemky 8");
    TVXDataClassObject& in = land->Input;
    ASSERT_NE(in.GetDataClass(), nullptr);
    EXPECT_EQ(std::string(in.GetDataClass()->GetName()), "DC_POZEMKY");
    EXPECT_EQ(in.GetWord("Stav1 srazky.%", 44), 0);
    EXPECT_EQ(in.GetByte("Les srazky.%", 15), 0);
    EXPECT_FALSE(in.GetBool("Stav3 srazky.%", 11));
    EXPECT_EQ(in.GetByte("Near pozemek"), 1);
    EXPECT_EQ(in.GetByte("Typ pozemku"), 255);
    EXPECT_EQ(in.GetDword("KP.Sel Ki"), 463999000u);
    EXPECT_EQ(in.GetDword("VPodil.Podil 1"), 1u);

    // Without an application or a report window the plots keep the record's own values.
    TVXDataClass* st = TVXDataClass::FindDataClass("DC_ST");
    TVXDataClass* zem = TVXDataClass::FindDataClass("DC_ZEM");
    ASSERT_NE(st, nullptr);
    ASSERT_NE(zem, nullptr);
    // Temporary records created while no appraisal is active, so the price stays 0.0. These checks
    // have to stand before the application object and the hook are set up.
    EXPECT_EQ(TVXDataClassObject(st).GetDouble("Jedn cena"), 0.0);
    EXPECT_EQ(TVXDataClassObject(zem).GetDouble("Jedn cena"), 0.0);
    TVXAppStatus app;
    // The application and the report hook name the same review, so the test does not tell which of
    // the two the price came from.
    app.ActiveDocument = &review;
    MethodologyHooks().ActiveReportReview = &ActiveReportReview;
    g_reportReview = &review;
    // The price is copied while the record is being created. Both records must therefore be made
    // before the two pointers are cleared.
    auto* plot = new TVXDataClassObject(st);
    auto* field = new TVXDataClassObject(zem);
    // Clearing them does not change the prices already taken. It also makes sure that the 1250.0
    // found after reading comes from the file and not from an active appraisal.
    app.ActiveDocument = nullptr;
    g_reportReview = nullptr;
    EXPECT_EQ(plot->GetByte("Typ"), 0);
    EXPECT_EQ(plot->GetDouble("Jedn cena"), 1250.0);
    EXPECT_EQ(plot->GetByte("Srazka"), 255);
    // A price the appraisal does not give is taken over as not given.
    EXPECT_TRUE(std::isnan(field->GetDouble("Jedn cena")));
    plot->SetString("Parcela", "st. 112/3"_vx);
    plot->SetDouble("Rozloha", 812.0);
    plot->SetString("Typ str", "zastavěná plocha"_vx); // written by the computation, not stored
    in.GetList("Stav3")->Insert(plot);
    field->SetDword("Kod BPEJ", 32611);
    field->SetDouble("Rozloha", 2400.0);
    in.GetList("Zem")->Insert(field);
    // Three arrays with three element types: a word, a flag and a byte. The last argument is the
    // index, so this puts 15 into element 7.
    in.SetWord("Stav1 srazky.%", 15, 7);
    in.SetBool("Stav3 srazky.%", true, 2);
    in.SetByte("Les srazky.%", 40, 3);
    in.SetByte("Druh min cena", 4);

    const std::string file = Written(review);
    TMemoryStream stream = StreamOf(file);
    TVXReview back;
    testutils::MessageBoxRecorder boxes;
    back.Read(&stream);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(back.GetObjects()->Count(), 1u);
    TVXDataClassObject& in2 = static_cast<TVXObject*>(back.GetObjects()->GetItem(0))->GetMethod(0)->Input;
    EXPECT_EQ(in2.GetWord("Stav1 srazky.%", 7), 15);
    EXPECT_TRUE(in2.GetBool("Stav3 srazky.%", 2));
    EXPECT_EQ(in2.GetByte("Les srazky.%", 3), 40);
    EXPECT_EQ(in2.GetByte("Druh min cena"), 4);
    ASSERT_EQ(in2.GetList("Stav3")->Count(), 1u);
    auto* plot2 = static_cast<TVXDataClassObject*>(in2.GetList("Stav3")->GetItem(0));
    EXPECT_EQ(plot2->GetString("Parcela"), "st. 112/3"_vx);
    // Not stored as a reference to the appraisal's price but as the plot's own number, so a plot
    // keeps the price it was created with.
    EXPECT_EQ(plot2->GetDouble("Jedn cena"), 1250.0);
    EXPECT_EQ(plot2->GetString("Typ str"), TVXString());
    ASSERT_EQ(in2.GetList("Zem")->Count(), 1u);
    auto* field2 = static_cast<TVXDataClassObject*>(in2.GetList("Zem")->GetItem(0));
    EXPECT_EQ(field2->GetDword("Kod BPEJ"), 32611u);
    // A price that was not given must still be NaN after reading. Had it turned into 0.0, it would
    // look like a real price of zero.
    EXPECT_TRUE(std::isnan(field2->GetDouble("Jedn cena")));
    EXPECT_TRUE(Written(back) == file);
}

// A growths object keeps its lists and the forest sheet through a file.
TEST_F(DecreeMethodologies, GrowthsObjectKeepsItsItemsThroughAFile) {
    TVXReview review(GetMethodologyVyhlaska003());
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetString("Name", "Sad"_vx);
    o->SetSection(review.Methodology->FindSection("SG_POROSTY"));
    review.GetObjects()->Insert(o);
    TVXMethod* growths = o->GetMethod(0);
    // The growths section also has a single variant, so the object has its method and input record
    // without SetVariant.
    ASSERT_EQ(U(growths->Variant->Name), "Porosty 5");
    TVXDataClassObject& in = growths->Input;
    ASSERT_NE(in.GetDataClass(), nullptr);
    EXPECT_EQ(std::string(in.GetDataClass()->GetName()), "DC_POROSTY");
    EXPECT_EQ(in.GetByte("Druh okr"), 3);
    EXPECT_TRUE(in.GetBool("Is auto cena poz"));
    EXPECT_TRUE(in.GetBool("Auto vymera porostu"));
    EXPECT_EQ(in.GetByte("Srazky.%", 31), 0);
    // Starting values are not uniform over this array: element 8 begins at 0.0 and element 9 as
    // NaN. The NaN is checked again after reading, since it has to pass through the file.
    EXPECT_EQ(in.GetDouble("D srazky.%", 8), 0.0);
    EXPECT_TRUE(std::isnan(in.GetDouble("D srazky.%", 9)));
    EXPECT_EQ(in.GetDword("ID Pozemku"), 0xFFFFFFFFu);
    EXPECT_EQ(in.GetDword("KP.Sel Ki"), 463999000u);
    EXPECT_EQ(in.GetDword("VPodil.Podil 2"), 1u);

    auto* stand = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_LESNI"));
    // A new forest stand is usable at once: it has a species, a share of 100 and a stocking of
    // 1.0.
    EXPECT_EQ(stand->GetString("Jmeno"), "smrk ztepilý"_vx);
    EXPECT_EQ(stand->GetByte("Zastoupeni"), 100);
    EXPECT_EQ(stand->GetDouble("Zakmeneni"), 1.0);
    EXPECT_EQ(stand->GetDouble("D srazky.%", 71), 0.0);
    stand->SetDouble("Mnozstvi", 5300.0);
    stand->SetWord("Stari", 45);
    stand->SetByte("Srazky.%", 20, 4); // copied from the sheet by the computation, not stored
    in.GetList("Lesni")->Insert(stand);
    auto* tree = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_OVOCNE"));
    EXPECT_EQ(tree->GetByte("Prirazka"), 0);
    tree->SetByte("Typ", 6);
    tree->SetDouble("Mnozstvi", 12.0);
    in.GetList("Ovocne2")->Insert(tree);
    // The sheet's own "Srazky.%" is stored, unlike the item of the same name in the stand above.
    // After reading, element 30 of the sheet is 15 while element 4 of the stand is back at 0.
    in.SetByte("Srazky.%", 15, 30);
    in.SetBool("Simple mix", true);

    const std::string file = Written(review);
    TMemoryStream stream = StreamOf(file);
    TVXReview back;
    testutils::MessageBoxRecorder boxes;
    back.Read(&stream);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(back.GetObjects()->Count(), 1u);
    TVXDataClassObject& in2 = static_cast<TVXObject*>(back.GetObjects()->GetItem(0))->GetMethod(0)->Input;
    EXPECT_EQ(in2.GetByte("Srazky.%", 30), 15);
    EXPECT_TRUE(in2.GetBool("Simple mix"));
    EXPECT_TRUE(std::isnan(in2.GetDouble("D srazky.%", 9)));
    ASSERT_EQ(in2.GetList("Lesni")->Count(), 1u);
    auto* stand2 = static_cast<TVXDataClassObject*>(in2.GetList("Lesni")->GetItem(0));
    EXPECT_EQ(stand2->GetWord("Stari"), 45);
    EXPECT_EQ(stand2->GetByte("Srazky.%", 4), 0);
    ASSERT_EQ(in2.GetList("Ovocne2")->Count(), 1u);
    EXPECT_EQ(static_cast<TVXDataClassObject*>(in2.GetList("Ovocne2")->GetItem(0))->GetByte("Typ"), 6);
    EXPECT_TRUE(Written(back) == file);
}

// A family house starts with its type attributes and all eight nested records, and keeps what is
// stored of its lists and nested records through a file; a switch to a cottage keeps the input.
TEST_F(DecreeMethodologies, FamilyHouseKeepsItsInputThroughAFile) {
    TVXReview review(GetMethodologyVyhlaska003());
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetString("Name", "Rodinný dům"_vx);
    o->SetSection(review.Methodology->FindSection("SG_OBJEKTY"));
    review.GetObjects()->Insert(o);
    TVXMethod* house = o->GetMethod(0);
    // The buildings section offers 25 variants, so the one wanted is chosen explicitly. The choice
    // decides the class of the input record, here DC_DOMKY.
    house->SetVariant(TVXRegReviewHierarchy::FindVariant("Domek"));
    TVXDataClassObject& in = house->Input;
    ASSERT_NE(in.GetDataClass(), nullptr);
    EXPECT_EQ(std::string(in.GetDataClass()->GetName()), "DC_DOMKY");
    // The seven type attributes start at 0, whereas "Typ stavby" starts at 255.
    for (const char* item :
         {"D konstrukce", "Krov", "Podsklepena", "Podkrovi", "Strecha", "Radovy", "Patrovy"})
        EXPECT_EQ(in.GetByte(item), 0) << item;
    EXPECT_EQ(in.GetByte("Typ stavby"), 255);
    EXPECT_EQ(in.GetDouble("G vybaveni"), 1.0);
    EXPECT_EQ(in.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(in.GetDword("SPodil 2"), 1u);
    // Nested records are created with the house, so paths such as "Opotrebeni.Stari" can be
    // written without making the record first.
    for (const char* nested :
         {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "AdditionalBUZ"})
        EXPECT_NE(in.GetDataObject(nested), nullptr) << nested;
    EXPECT_EQ(in.GetByte("Opotrebeni.Opotrebeni met"), 2);
    EXPECT_EQ(in.GetDouble("Vynos.Kapitalizace"), 14.0);
    // Paths may go down more than one level: this one passes through the yield record into its own
    // share record.
    EXPECT_EQ(in.GetDword("Vynos.VPodil.Podil 1"), 1u);
    EXPECT_TRUE(in.GetBool("Nedostavba.Is simple"));
    EXPECT_EQ(in.GetDouble("Nedostavba.Koeficient"), 1.0);
    EXPECT_EQ(in.GetByte("Pamatka.Kategorie pamatky"), 0);

    auto* element = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_VYBAVENI_ITEM"));
    EXPECT_TRUE(element->GetBool("S2"));
    EXPECT_EQ(element->GetByte("Podil"), 100);
    EXPECT_EQ(element->GetInt8("Image idx"), -1);
    EXPECT_EQ(element->GetDouble("Dokončenost"_vx.c_str()), 100.0);
    element->SetString("Název konstrukce"_vx.c_str(), "Základy"_vx);
    element->SetDouble("ZP", 5.1);
    element->SetString("S", "S"_vx); // written by the computation, not stored
    in.GetList("Vybaveni")->Insert(element);
    auto* floor = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_PODLAZI"));
    EXPECT_EQ(floor->GetByte("Pristavba"), 255);
    floor->SetString("Nazev", "1.NP"_vx);
    floor->SetDouble("Vyska", 2.8);
    // A room sits in the list of a floor, which itself sits in a list of the house, so this
    // exercises lists within lists.
    auto* room = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_JEDNOTKA"));
    EXPECT_EQ(room->GetString("Typ_vymery_txt"), "byt"_vx);
    room->SetString("Nazev", "Kuchyň"_vx);
    floor->GetList("Jednotky")->Insert(room);
    in.GetList("Podlazi")->Insert(floor);
    auto* extension = new TVXDataClassObject(TVXDataClass::FindDataClass("DC_PRISTAVBA"));
    ASSERT_NE(extension->GetDataObject("Opotrebeni"), nullptr);
    // An extension has its own wear record. Its age of 12 must not mix with the 35 set for the
    // house below, although both have the same path within their record.
    extension->SetWord("Opotrebeni.Stari", 12);
    in.GetList("Pristavba")->Insert(extension);
    in.SetByte("Podkrovi", 2);
    in.SetWord("Opotrebeni.Stari", 35);
    in.SetBool("Pamatka.Is pamatka", true);
    in.SetString("AdditionalBUZ.Typ domku", "samostatný"_vx);
    in.SetDouble("Cena", 2150000.0); // written by the computation, not stored
    in.SetBool("Nedostavba.Is simple", false);

    const std::string file = Written(review);
    TMemoryStream stream = StreamOf(file);
    TVXReview back;
    testutils::MessageBoxRecorder boxes;
    back.Read(&stream);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(back.GetObjects()->Count(), 1u);
    TVXMethod* house2 = static_cast<TVXObject*>(back.GetObjects()->GetItem(0))->GetMethod(0);
    TVXDataClassObject& in2 = house2->Input;
    EXPECT_EQ(house2->Variant, house->Variant);
    EXPECT_EQ(in2.GetByte("Podkrovi"), 2);
    EXPECT_EQ(in2.GetWord("Opotrebeni.Stari"), 35);
    EXPECT_TRUE(in2.GetBool("Pamatka.Is pamatka"));
    EXPECT_EQ(in2.GetString("AdditionalBUZ.Typ domku"), "samostatný"_vx);
    EXPECT_EQ(in2.GetDouble("Cena"), 0.0);
    // Set to false before writing and true again after reading: this flag is not stored, so the
    // reader leaves the starting value of a new record.
    EXPECT_TRUE(in2.GetBool("Nedostavba.Is simple"));
    ASSERT_EQ(in2.GetList("Vybaveni")->Count(), 1u);
    auto* element2 = static_cast<TVXDataClassObject*>(in2.GetList("Vybaveni")->GetItem(0));
    EXPECT_EQ(element2->GetString("Název konstrukce"_vx.c_str()), "Základy"_vx);
    EXPECT_EQ(element2->GetDouble("ZP"), 5.1);
    EXPECT_EQ(element2->GetString("S"), TVXString());
    ASSERT_EQ(in2.GetList("Podlazi")->Count(), 1u);
    auto* floor2 = static_cast<TVXDataClassObject*>(in2.GetList("Podlazi")->GetItem(0));
    ASSERT_EQ(floor2->GetList("Jednotky")->Count(), 1u);
    EXPECT_EQ(static_cast<TVXDataClassObject*>(floor2->GetList("Jednotky")->GetItem(0))->GetString("Nazev"),
              "Kuchyň"_vx);
    ASSERT_EQ(in2.GetList("Pristavba")->Count(), 1u);
    EXPECT_EQ(
        static_cast<TVXDataClassObject*>(in2.GetList("Pristavba")->GetItem(0))->GetWord("Opotrebeni.Stari"),
        12);
    // Holds even though some items differ between the two reviews in memory, because those that
    // differ are not written.
    EXPECT_TRUE(Written(back) == file);

    // Done on the original after the file checks, so it can't influence them. House and cottage
    // share the class DC_DOMKY, and with the class unchanged the input is kept, including the list
    // of fittings.
    house->SetVariant(TVXRegReviewHierarchy::FindVariant("Chata"));
    EXPECT_EQ(std::string(house->Input.GetDataClass()->GetName()), "DC_DOMKY");
    EXPECT_EQ(house->Input.GetByte("Podkrovi"), 2);
    EXPECT_EQ(house->Input.GetList("Vybaveni")->Count(), 1u);
}

} // namespace
