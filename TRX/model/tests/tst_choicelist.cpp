// The choice list of methodologies for several masks over a registry shaped like the program's.

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "MethodologyChoice.h"
#include "ModelRegistration.h"
#include "VXBasic.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChoiceList : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        // Two decree methodologies, the general one, the savings bank and the chamber, in the order
        // of the catalogue build (the general methodology before the bank).
        new TVXMReview(129, "REV_VYHLASKA178", "Vyhl 178", "", nullptr, nullptr);
        new TVXMReview(130, "REV_VYHLASKA295", "Vyhl 295", "", nullptr, nullptr);
        new TVXMReview(1280, "REV_OBECNA_METODIKA", "Obecna", "", nullptr, nullptr);
        new TVXMReview(256, "REV_MARVELNA", "MarVela", "", nullptr, nullptr);
        new TVXMReview(2816, "REV_ZMOR", "Zmor", "", nullptr, nullptr);
    }
    void TearDown() override { TVXRegReviewHierarchy::Clear(); }

    // One line a row up to the end row: "H caption", "M id caption", "E".
    static std::vector<std::string> Rows(uint32_t mask) {
        const auto table = MakeMethodologyChoiceList(mask);
        std::vector<std::string> rows;
        for (const SelItem* r = table.get(); r->value != SEL_END; ++r) {
            EXPECT_EQ(r->shortText, nullptr);
            EXPECT_EQ(r->image, SEL_NO_IMAGE);
            if (r->value == SEL_GROUP_BEGIN)
                rows.push_back("H " + VXToUtf8(TVXString(r->caption)));
            else if (r->value == SEL_GROUP_END)
                rows.push_back(r->caption ? "E with caption" : "E");
            else
                rows.push_back("M " + std::to_string(r->value) + " " + r->caption);
        }
        return rows;
    }
};

TEST_F(ChoiceList, GroupsFollowTheMask) {
    using V = std::vector<std::string>;
    const struct {
        uint32_t mask;
        V rows;
    } cases[] = {
        {0xFFFFFFFF,
         {"M 129 Vyhl 178", "M 130 Vyhl 295", "H Metodiky Marvely", "M 256 MarVela", "E", "H Obecná metodika",
          "M 1280 Obecna", "E", "H ", "M 2816 Zmor", "E"}},
        {3, {"M 129 Vyhl 178", "M 130 Vyhl 295", "H Metodiky Marvely", "M 256 MarVela", "E"}},
        {1, {"M 129 Vyhl 178", "M 130 Vyhl 295"}},
        {0, {}},
        {4, {}}, // group 2 has no methodology: its heading goes again
        {0x3C, {"H Obecná metodika", "M 1280 Obecna", "E"}}, // groups 2 to 5
        {1u << 11, {"H ", "M 2816 Zmor", "E"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.mask), c.rows) << std::hex << c.mask;
}

TEST_F(ChoiceList, GroupsAboveFifteenAreCountedButNeverFilled) {
    new TVXMReview(20 * 256, "REV_TST_20", "Skupina 20", "", nullptr, nullptr);
    EXPECT_TRUE(Rows(1u << 20).empty());
    EXPECT_EQ(Rows(1u << 11).size(), 3u);
}

TEST_F(ChoiceList, GroupCaptions) {
    EXPECT_EQ(VXToUtf8(TVXString(MethodologyGroupCaption(0))), "Administrativní cena");
    EXPECT_EQ(VXToUtf8(TVXString(MethodologyGroupCaption(4))), "Metodika Dorvanská banky");
    EXPECT_EQ(std::string(MethodologyGroupCaption(6)), "");
    EXPECT_EQ(std::string(MethodologyGroupCaption(11)), "");
}

} // namespace
