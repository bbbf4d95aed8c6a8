// The sample appraisal written at build time reads back whole as what a first run shows: the decree
// 3/2008, a family house and its plot in one part, at a municipality of the lexicon.

#include "Budova.h"
#include "CalcInfo.h"
#include "DecreeMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "Porosty.h"
#include "Pozemky.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXList.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

// A whole pricing keeps what many objects ask of the same others (the plots' figures for the
// growths, the Kp of a part's houses); its total is to the haléř what every object gives alone.
TEST_F(Sample, WholePricingEqualsEveryObjectPricedAlone) {
    RegisterDecreeValuationKinds();
    RegisterPozemky();
    RegisterPorosty();
    for (const uint8_t druh : {0, 1, 2}) {
        SCOPED_TRACE(druh);
        // 300 objects: 120 houses with their plots, 60 growths among them.
        const std::unique_ptr<TVXReview> review(MakeSampleAppraisal(120, 60));
        TVXReview& r = *review;
        ASSERT_EQ(r.GetObjects()->Count(), 300u);
        r.ReviewData.SetByte("Druh casti", druh);
        r.ReviewData.SetDouble("Korekce KP", 3.0);
        // Each part corrects its Kp in its own way, and the gardens are priced through Ki and Kp.
        for (uint32_t i = 0; i < r.Parts.Count(); ++i)
            static_cast<TVXPart*>(r.Parts.GetItem(i))
                ->Data.SetDouble("Korekce KP", double(i % 5) * 2.0 - 4.0);
        std::vector<TVXObject*> objects, plots, growths;
        for (uint32_t i = 0; i < r.GetObjects()->Count(); ++i) {
            auto* o = static_cast<TVXObject*>(r.GetObjects()->GetItem(i));
            objects.push_back(o);
            const std::string grid = o->Section->GridKey;
            if (grid == "SG_POZEMKY") {
                plots.push_back(o);
                auto* garden =
                    static_cast<TVXDataObject*>(o->GetMethod(0)->Input.GetList("Stav3")->GetItem(1));
                garden->SetByte("Typ", 0);
            }
            if (grid == "SG_POROSTY") growths.push_back(o);
        }
        ASSERT_EQ(growths.size(), 60u);

        const double whole = r.Methodology->TotalPrice(&r, nullptr);

        // The growths' land price worked out plot by plot, then typed into each growths object
        // in place of the automatic one: nothing is then shared between the objects.
        double landPrice = 0, landArea = 0;
        for (TVXObject* plot : plots) {
            TVXMethod* m = plot->GetMethod(0);
            TVXConsistList findings;
            m->IsConsistent(findings);
            ASSERT_FALSE(findings.IsError());
            CalcInfo ci;
            m->Calculate(&ci);
            landPrice += m->Input.GetDouble("Cena4SimplePorost");
            landArea += m->Input.GetDouble("Vymera4SimplePorost");
        }
        ASSERT_GT(landPrice, 0.0);
        for (TVXObject* g : growths) {
            TVXDataObject& in = g->GetMethod(0)->Input;
            EXPECT_EQ(in.GetDouble("Simple cena poz"), landPrice);
            EXPECT_EQ(in.GetDouble("Simple vymera poz"), landArea);
            in.SetBool("Is auto cena poz", false);
            in.SetDouble("Simple cena poz", landPrice);
            in.SetDouble("Simple vymera poz", landArea);
            in.SetDouble("Simple vymera porostu", landArea);
        }
        double alone = 0;
        std::vector<double> plotPrices;
        for (TVXObject* o : objects) {
            TVXConsistList findings;
            o->IsConsistent(findings);
            if (findings.IsError()) continue;
            const double price = o->GetPrice();
            alone += price;
            if (std::string(o->Section->GridKey) == "SG_POZEMKY") plotPrices.push_back(price);
        }
        EXPECT_EQ(whole, alone);
        EXPECT_GT(whole, 300.0 / 5 * 1e6);
        // The parts' corrections show in the plots' prices where the appraisal has parts.
        const bool partsCorrect = druh == 2;
        EXPECT_EQ(plotPrices[0] != plotPrices[1], partsCorrect);
    }
}
