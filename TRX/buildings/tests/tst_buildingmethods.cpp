// The methods a building frame takes the existing state over from: the first building-type method,
// or the first of one kind, of the objects in the section of buildings, in the objects' order.

#include "Budova.h"
#include "BuildingMethods.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "HouseRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

class BuildingMethods : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterHouseRecordClasses();
        RegisterDecreeValuationKinds();
        // The catalogue registry owns the methodology and its sections.
        methodology = new TVXMReview(1290, "REV_TST_PREVZETI", "T", "", nullptr, nullptr);
        objekty = new TVXMSection("TstObjekty", "SG_OBJEKTY", "Objekty", "Objekty");
        pozemky = new TVXMSection("TstPozemky", "SG_POZEMKY", "Pozemky", "Pozemky");
        methodology->Sections = {objekty, pozemky};
    }
    void SetUp() override {
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        review_->Methodology = methodology;
    }
    // An object of the section with one method per kind named; the review owns it.
    TVXObject* Add(TVXMSection* section, bool byIdentifier, std::initializer_list<const char*> kinds) {
        auto* object = new TVXObject();
        object->Review = review_.get();
        if (byIdentifier)
            object->Data.SetString("Section id", section->Identifier);
        else
            object->Section = section;
        for (const char* kind : kinds) {
            auto* m = new TVXMethod(object);
            m->Review = review_.get();
            m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
            object->Methods()->Insert(m);
        }
        review_->GetObjects("Objects")->Insert(object);
        return object;
    }

    static inline TVXMReview* methodology = nullptr;
    static inline TVXMSection* objekty = nullptr;
    static inline TVXMSection* pozemky = nullptr;
    std::unique_ptr<TVXReview> review_;
};

TEST_F(BuildingMethods, TakesTheFirstMatchingMethodOfTheBuildingsSection) {
    // A cottage outside the buildings' section is not looked at.
    Add(pozemky, false, {"Chata"});
    TVXObject* hall = Add(objekty, true, {"Hala"});
    TVXObject* building = Add(objekty, false, {"Byt v budově", "Budova"});
    EXPECT_EQ(FindFirstBuildingMethod(review_.get()), hall->GetMethod(0));
    EXPECT_EQ(FindFirstMethodOfKind(review_.get(), 1), hall->GetMethod(0));
    // The flat of the object is no building kind: its second method is the building.
    EXPECT_EQ(FindFirstMethodOfKind(review_.get(), 0), building->GetMethod(1));
    EXPECT_EQ(FindFirstMethodOfKind(review_.get(), 4), nullptr);
    EXPECT_EQ(FindFirstBuildingMethod(nullptr), nullptr);
}

TEST_F(BuildingMethods, UnitsAloneGiveNoBuildingMethod) {
    Add(objekty, false, {"Byt v budově", "Nebyt domek"});
    Add(pozemky, false, {"Budova"});
    EXPECT_EQ(FindFirstBuildingMethod(review_.get()), nullptr);
}

} // namespace
