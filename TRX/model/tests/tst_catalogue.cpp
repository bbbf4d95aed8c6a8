// The methodology catalogue classes and their registry.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs each test on a registered model and an empty catalogue. Catalogue objects enter the
// registry in their constructors, so the tests create them with new and often keep no pointer;
// Clear in TearDown deletes them and keeps them out of the next test.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
    }
    void TearDown() override { TVXRegReviewHierarchy::Clear(); }

    // Makes a variant with placeholder operations. With owned 1 the registry deletes it on Clear;
    // with 0 the caller has to.
    static TVXMVariant* Variant(const char* name, uint8_t owned) {
        return new TVXMVariant(name, 0, 1, nullptr, nullptr, "T", 0, nullptr, nullptr, &VXCheckNothing,
                               &VXCreateNoFrame, &VXComputeNotGiven, owned, nullptr);
    }
};

TEST_F(CatalogueTest, LookupsFindTheFirstRegisteredMatch) {
    auto* first = new TVXMReview(256, "REV_MARVELNA", "Spořitelna", "", nullptr, nullptr);
    auto* second = new TVXMReview(256, "REV_DRUHA", "Druhá", "", nullptr, nullptr);
    // Shares its identifier with the first methodology but not its id, so only the search by id
    // can reach it.
    auto* twin = new TVXMReview(2816, "REV_MARVELNA", "Dvojník", "", nullptr, nullptr);
    (void)twin;
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier("REV_MARVELNA"), first);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier(nullptr), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier("REV_VARSAN"), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier("rev_marvelna"), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReview(256), first);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReview(2816), twin);
    EXPECT_EQ(TVXRegReviewHierarchy::FindReview(1280), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::GetReviewCount(), 3u);
    EXPECT_EQ(TVXRegReviewHierarchy::GetReview(1), second);
    // With three methodologies the last valid index is 2; index 3 answers null instead of reading
    // past the end.
    EXPECT_EQ(TVXRegReviewHierarchy::GetReview(3), nullptr);

    auto* objects = new TVXMSection("Objekty", "SG_OBJEKTY", "Objekty", "Objekty");
    auto* objects2 = new TVXMSection("Objekty2", "SG_OBJEKTY", "Objekty", "Objekty");
    // Creating a section registers it globally, but the methodology's own searches see it only
    // once it is in Sections. FindSection goes by the grid key, which two sections may share, and
    // FindSectionByIdentifier by the identifier.
    first->Sections = {objects, objects2};
    EXPECT_EQ(first->FindSection("SG_OBJEKTY"), objects);
    EXPECT_EQ(first->FindSection("SG_POZEMKY"), nullptr);
    EXPECT_EQ(first->FindSectionByIdentifier("Objekty2"), objects2);
    EXPECT_EQ(first->FindSectionByIdentifier("objekty2"), nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindSection("Objekty2"), objects2);

    auto* desc = new TVXMethodDesc("Vyhl178Ob", "Administrativní cena", nullptr);
    auto* decreeDesc = new TVXMethodDesc(0x81, "Vyhl178Poz", "Administrativní cena", nullptr);
    // The constructor without a decree number leaves 0xFF there, so 0xFF can't serve as a real
    // decree number.
    EXPECT_EQ(desc->Vyhlaska, 0xFF);
    EXPECT_EQ(decreeDesc->Vyhlaska, 0x81);
    EXPECT_EQ(desc->AlwaysUsed, 0);
    EXPECT_EQ(desc->Method, nullptr);
    EXPECT_EQ(TVXRegReviewHierarchy::FindMethodDesc("Vyhl178Poz"), decreeDesc);
    TVXMVariant* v = Variant("Budova", 1);
    // A second variant of the same name is accepted, but the lookup keeps returning the earlier
    // one.
    Variant("Budova", 1);
    EXPECT_EQ(TVXRegReviewHierarchy::FindVariant("Budova"), v);
    EXPECT_EQ(TVXRegReviewHierarchy::FindVariant("Budova "), nullptr);
}

TEST_F(CatalogueTest, ClearDeletesAllButStaticVariants) {
    // A variant that lives beyond the catalogue, as the valuation units' static ones do.
    static TVXMVariant* kept = nullptr;
    kept = Variant("Staticka", 0);
    new TVXMReview(129, "REV_A", "A", "", nullptr, nullptr);
    new TVXMSection("S", "SG_OBJEKTY", "S", "S");
    auto* desc = new TVXMethodDesc("D", "D", nullptr);
    desc->Items.push_back(new TVXMethodDescItem(1, nullptr));
    new TVXMMethod("M", 0, "M");
    Variant("Vlastni", 1);
    TVXRegReviewHierarchy::Clear();
    const TVXRegReviewHierarchy& r = TVXRegReviewHierarchy::Instance();
    EXPECT_TRUE(r.Reviews.empty() && r.Sections.empty() && r.MethodDescs.empty() && r.Methods.empty() &&
                r.Variants.empty());
    EXPECT_EQ(TVXRegReviewHierarchy::FindReviewByIdentifier("REV_A"), nullptr);
    // Reads the name through the old pointer after Clear, which is valid only because the variant
    // was created with owned 0.
    EXPECT_STREQ(kept->Name, "Staticka"); // still alive
    TVXRegReviewHierarchy::Clear();
    EXPECT_EQ(TVXRegReviewHierarchy::GetReviewCount(), 0u);
    // The registry let go of this variant without deleting it, so the test has to.
    delete kept;
}

// The value of a plain row is an index into the descriptor's names, whatever the row's place in
// the table. Value 1 takes the texts of "Hala" and value 0 those of "Budova", although the rows
// stand in the opposite order. The table is changed in place and its pointer kept, so it must be
// writable and outlive the descriptor.
TEST_F(CatalogueTest, ChoiceTableTakesTextsByPosition) {
    static SelItem table[] = {
        {SEL_GROUP_BEGIN, "Stavby", nullptr, SEL_NO_IMAGE},
        {1, "x", nullptr, 3},
        {0, "y", nullptr, 4},
        {SEL_GROUP_END, "konec", nullptr, SEL_NO_IMAGE},
        {7, "mimo", nullptr, 5},
        {SEL_END, nullptr, nullptr, 0},
    };
    auto* empty = new TVXMethodDesc("E", "E", nullptr);
    // A descriptor without names leaves the captions as they were.
    empty->SetChoiceTable(table);
    EXPECT_EQ(empty->GetChoiceTable(), table);
    EXPECT_STREQ(table[1].caption, "x");

    auto* desc = new TVXMethodDesc("D", "D", nullptr);
    desc->AddItem(nullptr, "Budova", "Ocenění budovy");
    desc->AddItem(nullptr, "Hala", "Ocenění haly");
    // Variants now has three entries and KindNames two, so an index into one is not always valid
    // in the other.
    desc->Variants.push_back(nullptr); // a market variant alone
    EXPECT_EQ(desc->Variants.size(), 3u);
    EXPECT_EQ(desc->KindNames.size(), 2u);
    desc->SetChoiceTable(table);
    EXPECT_STREQ(table[0].caption, "Stavby");
    EXPECT_STREQ(table[1].caption, "Ocenění haly");
    EXPECT_STREQ(table[1].shortText, "Hala");
    EXPECT_STREQ(table[2].caption, "Ocenění budovy");
    EXPECT_STREQ(table[2].shortText, "Budova");
    EXPECT_EQ(table[2].image, 4);
    EXPECT_STREQ(table[3].caption, "konec");
    EXPECT_STREQ(table[4].caption, "mimo"); // no such position: left alone
    EXPECT_EQ((new TVXMethodDesc("N", "N", nullptr))->GetChoiceTable(), nullptr);
}

TEST_F(CatalogueTest, InterfaceItemCopySharesTheIcon) {
    const std::string dir = testutils::MakeTempDir("icons");
    testutils::WriteBytes(dir + "/titul.ico", "ICON");
    auto* item = new TVXReviewInterfaceItem;
    EXPECT_EQ(item->FrameParam1, -1);
    EXPECT_EQ(item->Shown, 1);
    EXPECT_EQ(item->Available, 1);
    EXPECT_TRUE(item->Icon->LoadFromFile(FromNativePath(dir + "/titul.ico")));
    item->Caption = "Titulní strana";
    item->Id = 1;
    {
        TVXReviewInterfaceItem copy(*item);
        EXPECT_EQ(copy.Icon, item->Icon);
        EXPECT_EQ(copy.Caption, item->Caption);
        EXPECT_FALSE(copy.OwnsIcon());
    }
    // Read after the copy is gone: had the copy deleted the shared icon, this would touch freed
    // memory.
    EXPECT_EQ(item->Icon->Bytes, "ICON");
    TIcon missing;
    EXPECT_FALSE(missing.LoadFromFile(FromNativePath(dir + "/neni.ico")));
    EXPECT_TRUE(missing.IsEmpty());
    delete item;
}

TEST_F(CatalogueTest, PlaceholderOperationsAnswerDefinedResults) {
    TVXConsistList list;
    EXPECT_FALSE(VXCheckNothing(nullptr, list));
    EXPECT_TRUE(list.IsEmpty());
    // The missing computation answers NaN, not 0, so it can't pass for a price of zero. NaN
    // differs even from itself, hence isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(VXComputeNotGiven(nullptr, nullptr, nullptr)));
    EXPECT_EQ(VXCreateNoFrame(nullptr, nullptr), nullptr);
}

} // namespace
