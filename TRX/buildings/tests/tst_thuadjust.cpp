// The figures the price-indicator windows recompute, on the generated sample databases, and the
// standard classes of the equipment editor's grid.

#include "CostValueRecords.h"
#include "EditorVybaveni.h"
#include "EditorVybaveniClass.h"
#include "Options.h"
#include "Thu.h"
#include "ThuAdjust.h"
#include "VXDataClassObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kFixtures = TRX_THU_FIXTURES;

TEST(ThuAdjust, AdjustedUnitPriceFollowsIndexesAndSecondaryCosts) {
    EXPECT_NEAR(UrsAdjustedUnitPrice(1000, 1.1, 0.9, 5), 1039.5, 1e-9);
    EXPECT_DOUBLE_EQ(UrsAdjustedUnitPrice(1000, 1, 1, 0), 1000);
    TVXDataClassObject r(DC_THU_ITEM());
    r.SetDouble("JC.%", 2000, 0);
    r.SetDouble("JC.%", 99, 1); // other quantities' prices do not enter
    r.SetDouble("C INDEX", 1.2);
    r.SetDouble("VRN", 10);
    r.SetDouble("VAHA", 3); // nor does the weight
    UrsUpdateAdjustedPrice(&r);
    EXPECT_NEAR(r.GetDouble("U CENA"), 2640, 1e-9);
}

class RtsVariant : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPriceDatabasesForTest();
        GetOptions(OPT_ADRESAR)->SetString("Adresar RTS", TVXString((kFixtures + "/rts\\").c_str()));
    }
    void TearDown() override { ResetPriceDatabasesForTest(); }
};

TEST_F(RtsVariant, VariantChangeTakesPriceAndShares) {
    const RtsPriceDatabase* db = RtsDatabase();
    ASSERT_NE(db, nullptr);
    struct Case {
        uint16_t index;
        uint8_t variant;
        double price;
        double op0, op1, op3;
        uint32_t pc0, pc1, pc3;
    };
    const Case cases[] = {
        {2, 2, 5000, 50, 0, 50, 2500, 0, 2500}, // the variant's own column of the table
        {2, 9, 4500, 25, 75, 0, 1125, 3375, 0},
        {3, 9, 70000, 0, 0, 0, 0, 0, 0}, // no share table: zeros, not the old values
        {2, 5, 0, 0, 0, 0, 0, 0, 0},     // an unpriced variant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << '/' << int(c.variant));
        TVXDataClassObject r(DC_THU_ITEM());
        for (uint16_t j = 0; j < kThuElementCount; ++j) {
            r.SetDouble("OP.%", 7, j);
            r.SetDword("PC.%", 7, j);
        }
        r.SetByte("ROCNIK", 1);
        r.SetDword("INDEX", c.index);
        r.SetByte("KMCH", c.variant);
        RtsApplyVariant(db, &r);
        EXPECT_DOUBLE_EQ(r.GetDouble("JC.%", 0), c.price);
        EXPECT_DOUBLE_EQ(r.GetDouble("U CENA"), c.price);
        EXPECT_DOUBLE_EQ(r.GetDouble("OP.%", 0), c.op0);
        EXPECT_DOUBLE_EQ(r.GetDouble("OP.%", 1), c.op1);
        EXPECT_DOUBLE_EQ(r.GetDouble("OP.%", 3), c.op3);
        EXPECT_EQ(r.GetDword("PC.%", 0), c.pc0);
        EXPECT_EQ(r.GetDword("PC.%", 1), c.pc1);
        EXPECT_EQ(r.GetDword("PC.%", 3), c.pc3);
        EXPECT_EQ(r.GetDword("PC.%", 58), 0u);
    }
}

TEST(VybaveniClass, FlagsFollowTheClassAndOneColumnAtATime) {
    TVXDataClassObject item(DC_EDITOR_ITEM());
    // A new description is standard in every row.
    VybaveniClassToFlags(&item, 0);
    EXPECT_FALSE(item.GetBool("P.%", 0));
    EXPECT_TRUE(item.GetBool("S.%", 0));
    // "P" set, then "S" checked: only "S" is left and the class is 2.
    item.SetByte("Stav.%", 1, 3);
    VybaveniClassToFlags(&item, 3);
    item.SetBool("S.%", true, 3);
    VybaveniClassChanged(&item, 3, 1);
    EXPECT_EQ(item.GetByte("Stav.%", 3), 2);
    const char* flags[] = {"P.%", "S.%", "N.%", "C.%"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(item.GetBool(flags[k], 3), k == 1) << k;
    // Unchecking it leaves no class.
    item.SetBool("S.%", false, 3);
    VybaveniClassChanged(&item, 3, 1);
    EXPECT_EQ(item.GetByte("Stav.%", 3), 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(item.GetBool(flags[k], 3)) << k;
    // "C" for every row of a 13-row table; the rows beyond and the flags stay.
    VybaveniClassAll(&item, 3, 13);
    EXPECT_EQ(item.GetByte("Stav.%", 0), 8);
    EXPECT_EQ(item.GetByte("Stav.%", 12), 8);
    EXPECT_EQ(item.GetByte("Stav.%", 13), 2);
    EXPECT_TRUE(item.GetBool("S.%", 0));
    // Out of range rows and columns are ignored.
    VybaveniClassChanged(&item, 26, 0);
    VybaveniClassAll(&item, 4, 26);
    EXPECT_FALSE(VybaveniClassFlag(&item, 30, 0));
    EXPECT_EQ(item.GetByte("Stav.%", 0), 8);
}

} // namespace
