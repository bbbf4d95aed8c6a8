// Opening links each valued object to its section without rebuilding its methods where the rebuild
// would give them back as they are, and starts records as copies of their class's image. Every
// appraisal the program can make here opens the same either way: the sample, a large one with
// growths, and for every methodology one object of every variant of every section, each saved,
// opened by both roads (the rebuild with every record started item by item, and the link with
// images) and compared by its bytes and its prices.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Method.h"
#include "Object.h"
#include "ProgramRun.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "TestUtils.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStartImage.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TOpened {
    std::string bytes; // written again after opening
    std::vector<double> prices;
    double total = 0;
    bool readOnly = false;
};

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::string Saved(TVXReview& review) {
    TMemoryStream out;
    review.Write(&out);
    return testutils::Bytes(out);
}

TOpened Open(const std::string& file, bool rebuild) {
    TVXObject::RebuildOnRelink() = rebuild;
    VXUseStartImages(!rebuild);
    TMemoryStream in;
    in.Write(file.data(), static_cast<int64_t>(file.size()));
    in.SetPosition(0);
    TVXReview review;
    review.Read(&in);
    TVXObject::RebuildOnRelink() = false;
    TOpened opened;
    // Pricing and writing again make records too, each road its own way.
    opened.readOnly = review.ReadOnly;
    opened.bytes = Saved(review);
    for (const char* bundle : {"Objects", "ObjectsF"}) {
        TVXList* objects = review.GetObjects(bundle);
        for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
            auto* o = static_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
            try {
                opened.prices.push_back(o->GetPrice());
            } catch (const std::exception&) {
                opened.prices.push_back(-1.0); // the same failure on both roads
            }
        }
    }
    try {
        if (review.Methodology->TotalPrice) opened.total = review.Methodology->TotalPrice(&review, nullptr);
    } catch (const std::exception&) {
        opened.total = -1.0;
    }
    // Written once more after pricing: what the pricing stored is the same too.
    opened.bytes += Saved(review);
    VXUseStartImages(true);
    return opened;
}

void ExpectSameBothRoads(const std::string& file, const std::string& what) {
    SCOPED_TRACE(what);
    const TOpened rebuilt = Open(file, true);
    const TOpened linked = Open(file, false);
    EXPECT_FALSE(rebuilt.readOnly);
    EXPECT_EQ(linked.readOnly, rebuilt.readOnly);
    EXPECT_TRUE(linked.bytes == rebuilt.bytes) << "saved bytes differ";
    ASSERT_EQ(linked.prices.size(), rebuilt.prices.size());
    for (size_t i = 0; i < linked.prices.size(); ++i)
        EXPECT_TRUE(Same(linked.prices[i], rebuilt.prices[i]))
            << "object " << i << ": " << linked.prices[i] << " against " << rebuilt.prices[i];
    EXPECT_TRUE(Same(linked.total, rebuilt.total)) << linked.total << " against " << rebuilt.total;
}

// The sample's objects, then one object of every variant of every section of the methodology.
std::unique_ptr<TVXReview> EveryKind(TVXMReview* methodology, uint32_t& objects) {
    std::unique_ptr<TVXReview> review(MakeSampleAppraisal(2, 2));
    review->SetMethodology(methodology);
    TVXList* list = review->GetObjects();
    for (TVXMSection* section : methodology->Sections) {
        for (uint32_t d = 0; d < section->MethodDescs.size(); ++d) {
            TVXMethodDesc* desc = section->MethodDescs[d];
            std::vector<TVXMVariant*> variants = desc->Variants;
            if (variants.empty()) variants.push_back(nullptr); // the rebuild's own choice
            for (TVXMVariant* variant : variants) {
                auto object = std::make_unique<TVXObject>();
                object->Review = review.get();
                object->Data.SetDword("Part index", 0);
                try {
                    object->SetSection(section);
                    for (uint32_t i = 0; variant && i < object->MethodCount(); ++i) {
                        TVXMethod* m = object->GetMethod(i);
                        if (m->MethodDesc == desc && m->IsVariantAllowed(variant)) m->SetVariant(variant);
                    }
                } catch (const std::exception&) {
                    continue; // a section that cannot take an object here
                }
                // Every other object of a kind unused, as a valuer leaves some.
                if (objects % 2 && object->MethodCount() > 0) object->GetMethod(0)->Used = 0;
                list->Insert(object.release());
                ++objects;
            }
        }
    }
    return review;
}

class RelinkRoads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitProgramLibraries();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        run = new TProgramRun;
        StartUp(run->Window(), TVXString());
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static TProgramRun* run;
};

TProgramRun* RelinkRoads::run = nullptr;

TEST_F(RelinkRoads, SampleAndLargeAppraisalOpenTheSameEitherWay) {
    for (auto [houses, growths] : {std::pair{1u, 0u}, std::pair{250u, 100u}}) {
        std::unique_ptr<TVXReview> review(MakeSampleAppraisal(houses, growths));
        ExpectSameBothRoads(Saved(*review),
                            std::to_string(houses) + " houses, " + std::to_string(growths) + " growths");
    }
}

TEST_F(RelinkRoads, EveryKindOfEveryMethodologyOpensTheSameEitherWay) {
    uint32_t methodologies = 0, objects = 0;
    for (uint32_t i = 0; i < TVXRegReviewHierarchy::GetReviewCount(); ++i) {
        TVXMReview* methodology = TVXRegReviewHierarchy::GetReview(i);
        if (!methodology || methodology->Sections.empty()) continue;
        std::unique_ptr<TVXReview> review = EveryKind(methodology, objects);
        std::string file;
        try {
            file = Saved(*review);
        } catch (const std::exception&) {
            ADD_FAILURE() << "cannot save an appraisal of " << methodology->Identifier;
            continue;
        }
        ExpectSameBothRoads(file, methodology->Identifier);
        ++methodologies;
    }
    // The catalogue is the program's own: each of its methodologies was tried.
    EXPECT_GE(methodologies, 5u);
    EXPECT_GE(objects, 100u);
}

} // namespace
