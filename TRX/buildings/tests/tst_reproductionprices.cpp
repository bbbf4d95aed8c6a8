// The main buildings' reproduction price that outdoor works take their share of: which objects of a
// bundle count, by section, part, use, number of methods and state, and never the object valued.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Structures.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a bundle of objects by hand and checks which of them SumReproductionPrices adds up for a
// section and part. The two test kinds share these input rows and one Compute function but differ
// in their result classes, and objects of the kind without a BUZ_RCB row do not count. Add and
// AddMethod put the figures into the methods' inputs and collect the objects in one list, which
// the cases then sum again and again with different arguments.
TVXDataClass* Input() {
    static DataItem rows[] = {
        {"RCS", dtDouble, 0, 0, 0, 1, nullptr},
        {"RCB", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_RP_IN", 0, rows);
    return &dc;
}

TVXDataClass* BankResult() {
    static DataItem rows[] = {
        {"BUZ_RCS", dtDouble, 0, 0, 0, 0, nullptr},
        {"BUZ_RCB", dtDouble, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_RP_V", 0, rows);
    return &dc;
}

TVXDataClass* PlainResult() {
    static DataItem rows[] = {
        {"BUZ_RCS", dtDouble, 0, 0, 0, 0, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_RP_PLAIN_V", 0, rows);
    return &dc;
}

// The bank figures the result class has, taken from the input.
double Compute(TVXMethod* m, CalcInfo*, TVXDataClassObject* result) {
    if (!result) return 0.0;
    // TestData tells whether the result class has the row as a double, so one function serves both
    // kinds: the plain class gets BUZ_RCS and no BUZ_RCB.
    if (result->TestData("BUZ_RCS") == dtDouble) result->SetDouble("BUZ_RCS", m->Input.GetDouble("RCS"));
    if (result->TestData("BUZ_RCB") == dtDouble) result->SetDouble("BUZ_RCB", m->Input.GetDouble("RCB"));
    return 0.0;
}

class ReproductionPrices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        RegisterStructureKinds();
        // The catalogue registry owns kinds and sections.
        bank = new TVXMVariant("TstRPBank", 960, 0, "S", "", "", 0, Input(), BankResult(), nullptr, nullptr,
                               Compute, 0, nullptr);
        plain = new TVXMVariant("TstRPPlain", 961, 0, "P", "", "", 0, Input(), PlainResult(), nullptr,
                                nullptr, Compute, 0, nullptr);
        for (const char* key : {"SG_OBJEKTY", "SG_OSTATNI", "SG_POZEMKY", "SG_PRISLUSENSTVI"})
            sections.push_back(new TVXMSection(key, key, key, nullptr));
    }

    // An unknown key gives null, which Add would store as the object's section, so keys must be
    // among those made in SetUpTestSuite.
    TVXMSection* Section(const char* key) {
        for (TVXMSection* s : sections)
            if (std::string(s->GridKey) == key) return s;
        return nullptr;
    }

    TVXMethod* AddMethod(TVXObject* o, TVXMVariant* v, double rcs, double rcb) {
        auto* m = new TVXMethod(o);
        // The variant comes first, since it brings the data class whose rows the setters below
        // write.
        m->SetVariant(v);
        if (v == bank || v == plain) {
            m->Input.SetDouble("RCS", rcs);
            m->Input.SetDouble("RCB", rcb);
        } else {
            // Other kinds take rcs as their one price and drop rcb, so the 30 of the outdoor works
            // counts in the current and the future sum alike.
            m->Input.SetDouble("Cena", rcs);
        }
        o->Methods()->Insert(m);
        return m;
    }

    TVXObject* Add(const char* key, uint32_t part, TVXMVariant* v, double rcs, double rcb, bool used = true,
                   int methods = 1) {
        auto* o = new TVXObject();
        o->Section = Section(key);
        o->Data.SetDword("Part index", part);
        o->Data.SetBool("Is used", used);
        for (int i = 0; i < methods; ++i)
            AddMethod(o, v, rcs, rcb);
        objects.Insert(o);
        return o;
    }

    // Kinds and sections are static because the suite setup fills them once; the objects list is a
    // plain member, so a test starts with an empty one.
    static TVXMVariant* bank;
    static TVXMVariant* plain;
    static std::vector<TVXMSection*> sections;
    TVXList objects;
};

TVXMVariant* ReproductionPrices::bank = nullptr;
TVXMVariant* ReproductionPrices::plain = nullptr;
std::vector<TVXMSection*> ReproductionPrices::sections;

TEST_F(ReproductionPrices, CountsUsedOneMethodObjectsOfTheSectionAndPart) {
    TVXMVariant* works = CatalogueVariant(*KnownVariantFacts("Uprava"));
    // Distinct amounts let a wrong inclusion be read from the sum. Of the first four objects 100
    // and 200 count, 400 is not used and 800 has two methods; with the works at 30 the current sum
    // is 330.
    Add("SG_OBJEKTY", 1, bank, 100, 1000);
    Add("SG_OBJEKTY", 2, bank, 200, 2000);
    Add("SG_OBJEKTY", 1, bank, 400, 4000, false);
    Add("SG_OBJEKTY", 1, bank, 800, 8000, true, 2);
    Add("SG_OSTATNI", 1, bank, 10, 20);
    Add("SG_POZEMKY", 1, bank, 5000, 5000);
    Add("SG_OBJEKTY", 1, works, 30, 0);
    // Passed as the object valued it is left out, giving 330; without that its own 60 is added,
    // giving 390.
    TVXObject* self = Add("SG_OBJEKTY", 2, works, 60, 0);
    Add("SG_OBJEKTY", 1, plain, 7000, 7000);
    // A NaN current price is skipped and does not turn the sum into NaN, while the same object's
    // future 3 still counts: 1 000 + 2 000 + 30 + 3 = 3 033.
    Add("SG_OBJEKTY", 2, bank, std::nan(""), 3);
    Add("SG_PRISLUSENSTVI", 2, bank, 1, 2);

    struct Case {
        const char* name;
        const char* key;
        uint32_t part;
        // partOnly decides whether part is looked at, so part 2 without it still gives 330. future
        // takes the RCB figures in place of RCS.
        bool partOnly, future, withSelf;
        double sum;
    };
    const Case cases[] = {
        {"buildings, current", "SG_OBJEKTY", 0, false, false, true, 330},
        {"the object valued counts when it is not the one", "SG_OBJEKTY", 0, false, false, false, 390},
        {"buildings, future", "SG_OBJEKTY", 0, false, true, true, 3033},
        {"part 1 only", "SG_OBJEKTY", 1, true, false, true, 130},
        {"part 2 only, future", "SG_OBJEKTY", 2, true, true, true, 2003},
        {"the part is not asked", "SG_OBJEKTY", 2, false, false, true, 330},
        {"other structures", "SG_OSTATNI", 0, false, false, true, 10},
        {"other structures, future", "SG_OSTATNI", 0, false, true, true, 20},
        {"accessories", "SG_PRISLUSENSTVI", 0, false, true, true, 2},
        {"land has no bank price", "SG_POZEMKY", 0, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(
            SumReproductionPrices(&objects, c.part, c.key, c.partOnly, c.future, c.withSelf ? self : nullptr),
            c.sum);
    }
    // Repeated sums stay the same: what an outdoor-works object left never feeds its own base.
    EXPECT_DOUBLE_EQ(SumReproductionPrices(&objects, 0, "SG_OBJEKTY", false, false, self), 330);
    // A null list gives 0.
    EXPECT_DOUBLE_EQ(SumReproductionPrices(nullptr, 0, "SG_OBJEKTY", false, false, nullptr), 0);
}

} // namespace
