// The sample appraisal written at build time reads back whole as what a first run shows: the decree
// 3/2008, a family house and its plot in one part, at a municipality of the lexicon.

#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "Pozemky.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXList.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::string U(const TVXString& s) {
    return VXToUtf8(s);
}

class Sample : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        // The program builds its methodologies at start-up; a file names one of them.
        (void)GetMethodologyVyhlaska003();
    }
};

} // namespace

TEST_F(Sample, BuiltFileReadsBackWhole) {
    testutils::MessageBoxRecorder boxes;
    TFileStream file(Utf8ToVX(TRX_SAMPLE_APPRAISAL), fmOpenRead);
    TVXReview review;
    review.Read(&file);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(review.ReadOnly);
    EXPECT_EQ(file.Remaining(), 0);
    EXPECT_EQ(review.Methodology, GetMethodologyVyhlaska003());

    ASSERT_EQ(review.Parts.Count(), 1u);
    auto* part = static_cast<TVXPart*>(review.Parts.GetItem(0));
    EXPECT_EQ(part->Data.GetDword("Obec"), kSampleMunicipality);
    EXPECT_EQ(U(part->Data.GetString("Obec TXT")), "Benešov");
    EXPECT_EQ(U(part->Data.GetString("Okres TXT")), "Benešov");
    EXPECT_NE(part->Data.GetDword("KU"), 0u);

    ASSERT_EQ(review.GetObjects()->Count(), 2u);
    auto* house = static_cast<TVXObject*>(review.GetObjects()->GetItem(0));
    auto* land = static_cast<TVXObject*>(review.GetObjects()->GetItem(1));
    EXPECT_EQ(std::string(house->Section->Identifier), "Objekty003");
    EXPECT_EQ(U(house->GetMethod(0)->Variant->Name), "Domek");
    EXPECT_EQ(house->GetMethod(0)->Input.GetList("Podlazi")->Count(), 3u);
    EXPECT_EQ(U(land->GetMethod(0)->Variant->Name), "Pozemky 8");
    EXPECT_EQ(land->GetMethod(0)->Input.GetList("Stav3")->Count(), 2u);
    for (TVXObject* o : {house, land})
        EXPECT_EQ(o->Data.GetDword("Part index"), 0u);

    // Written again, it is the same file byte for byte.
    TMemoryStream again;
    review.Write(&again);
    EXPECT_TRUE(testutils::Bytes(again) == testutils::ReadBytes(TRX_SAMPLE_APPRAISAL));

    // Its two plots of the price map keep the price they name (the computation writes the plots'
    // prices, so it runs after the file was compared).
    RegisterPozemky();
    CalcInfo ci;
    EXPECT_NEAR(land->GetMethod(0)->Calculate(&ci), (162.0 + 688.0) * 1250.0, 1e-6);
}

TEST_F(Sample, LargerAppraisalsOfTheSameMake) {
    const std::unique_ptr<TVXReview> review(MakeSampleAppraisal(250));
    EXPECT_EQ(review->GetObjects()->Count(), 500u);
    EXPECT_EQ(review->Parts.Count(), 250u);
    const std::string path = testutils::MakeTempDir("sample") + "/velky.pos";
    SaveSampleAppraisal(*review, Utf8ToVX(path.c_str()));
    TFileStream file(Utf8ToVX(path.c_str()), fmOpenRead);
    TVXReview back;
    back.Read(&file);
    EXPECT_EQ(back.GetObjects()->Count(), 500u);
    EXPECT_EQ(back.Parts.Count(), 250u);
    EXPECT_FALSE(back.ReadOnly);
}
