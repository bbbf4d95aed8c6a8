// The decree of an appraisal: from its methodology, else from the decree methodology it follows.

#include "CatalogueRegistry.h"
#include "ModelRegistration.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "ServerLibrary.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"

#include <gtest/gtest.h>

namespace {

// Made once and not deleted, so records built on it can refer to it until the program ends.
TVXDataClass* ReviewClass() {
    static DataItem rows[] = {{"Metodika", dtDword, DataItemSub(), 0, 0, 1, nullptr},
                              {"Submetodika", dtDword, DataItemSub(), 0, 0, 1, nullptr},
                              {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    static TVXDataClass* dc = new TVXDataClass("DC_TST_REVIEW_VYHL", 0, rows);
    return dc;
}

// The default record carries the methodology's own id in "Metodika"; "Submetodika" stays unset
// until a test gives it.
TVXMReview* Methodology(uint32_t id, const char* identifier) {
    auto* m = new TVXMReview(id, identifier, identifier, "", nullptr, nullptr);
    m->ReviewDataClass = ReviewClass();
    m->DefaultReviewData = new TVXDataClassObject(ReviewClass());
    m->DefaultReviewData->SetDword("Metodika", id);
    return m;
}

// The library is set up before the model and the server's entries are registered; Clear empties
// the methodology registry after each test.
class ReviewVyhlaska : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        ASSERT_EQ(testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer"), 0);
    }
    void TearDown() override { TVXRegReviewHierarchy::Clear(); }
};

TEST_F(ReviewVyhlaska, MethodologyIdsNameTheirDecree) {
    EXPECT_EQ(MethodIdToVyhlaska(nullptr), VYHLASKA_NONE);
    const struct {
        uint32_t id;
        VyhlaskaCode code;
    } rows[] = {{129, 1}, {141, 13}, {144, 16}, {128, 19}, {145, 19}, {256, 19}, {1280, 19}, {2816, 19}};
    // The identifier is the same in each row, so only the id can decide the code.
    for (const auto& r : rows)
        EXPECT_EQ(MethodIdToVyhlaska(Methodology(r.id, "REV_TST")), r.code) << r.id;
}

TEST_F(ReviewVyhlaska, AppraisalTakesItsSubmethodologyWhenItsOwnNamesNoDecree) {
    EXPECT_EQ(GetReviewVyhlaska(nullptr), VYHLASKA_NONE);

    TVXReview decree(Methodology(135, "REV_TST_325"));
    decree.ReviewData.SetDword("Submetodika", 141);
    // Methodology 135 names decree 7 itself; the submethodology 141, which would give 13, is not
    // asked.
    EXPECT_EQ(GetReviewVyhlaska(&decree), 7);

    // Id 256 gives 19 in the test above, which does not settle the decree here: "Submetodika"
    // decides, so 141 leads to 13.
    TVXReview bank(Methodology(256, "REV_TST_BANKA"));
    EXPECT_EQ(GetReviewVyhlaska(&bank), VYHLASKA_NONE); // "Submetodika" not given
    bank.ReviewData.SetDword("Submetodika", 141);
    EXPECT_EQ(GetReviewVyhlaska(&bank), 13);
    bank.ReviewData.SetDword("Submetodika", 13); // a decree code, not a methodology id
    EXPECT_EQ(GetReviewVyhlaska(&bank), VYHLASKA_NONE);

    TVXReview empty; // not read yet: neither methodology nor record
    EXPECT_EQ(GetReviewVyhlaska(&empty), VYHLASKA_NONE);
}

} // namespace
