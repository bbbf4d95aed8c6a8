// The report record of a building's income part under the early decrees: limits, rates and
// paragraphs by decree, a net income of 0 or less, and a purpose or rate the decree has no
// figure for.

#include "AdminIncomeRecords.h"
#include "Income.h"
#include "ModelRegistration.h"
#include "StructureRecords.h"
#include "VXDataClassObject.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(IncomeReport, FiguresFollowTheDecree) {
    VXLibraryInit();
    RegisterAppraisalModel();
    RegisterAdminIncomeRecordClasses();
    // NaN marks a value the valuer did not give, as opposed to a typed 0.
    constexpr double kNaN = NAN;
    // The rows below fill these members by position, so a member added or moved here shifts the
    // meaning of every row.
    struct Case {
        const char* name;
        VyhlaskaCode decree;
        // The rows of codes 1 and 2 give no price before wear, and their limit is 4 % of price.
        // From code 3 on the limit is taken from beforeWear, and the rate follows the purpose
        // instead of being typed.
        double price, beforeWear, rent, tax, insurance, costs, landRent, rate;
        // Purposes 0 to 2 have a name and a rate in these rows; 7 has neither and so yields no
        // income value.
        uint8_t purpose;
        // cenaV is the income value, net divided by the rate, and cenaC adds the cost price to it.
        // Under 127/1999 the net is 100 000 - 5 000 - 5 000 - 42 000 = 48 000, which at 12 % gives
        // 400 000 and a total of 1 400 000.
        double cenaV, cenaC, maxProc, kapitalizace, odpisy, net;
        // limited tells that the costs were cut to the maximum, zero that the income value is 0. A
        // negative net is still reported as it is, -2 000 in one row, while its income value stays
        // 0.
        bool limited, zero;
        const char* paragraf;
        uint8_t parMin;
        const char* druhKap;
    };
    const Case cases[] = {
        // Costs within 4 % of the cost price, the typed rate.
        {"178/1994", 1,
         1000000,    kNaN,
         100000,     0,
         0,          30000,
         kNaN,       14,
         0,          500000,
         1500000,    4,
         14,         30000,
         70000,      false,
         false,      "20",
         21,         "Stavby pro výrobu a skladování"},
        // No typed rate: no income value rather than a division by zero.
        {"295/1995 rate not given",
         2,
         1000000,
         kNaN,
         100000,
         0,
         0,
         0,
         kNaN,
         kNaN,
         0,
         0,
         1000000,
         4,
         0,
         0,
         100000,
         false,
         true,
         "20",
         21,
         "Stavby pro výrobu a skladování"},
        {"295/1995 rate 0",
         2,
         1000000,
         kNaN,
         100000,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         1000000,
         4,
         0,
         0,
         100000,
         false,
         true,
         "20",
         21,
         "Stavby pro výrobu a skladování"},
        // 3 % of the price before wear: 50 000 limited to 36 000.
        {"279/1997", 3,
         1000000,    1200000,
         100000,     0,
         0,          50000,
         kNaN,       kNaN,
         2,          457143,
         1457143,    3,
         14,         36000,
         64000,      true,
         false,      "21",
         22,         "Garáže a domy s nájemními byty"},
        {"127/1999", 4,
         1000000,    1200000,
         100000,     5000,
         5000,       50000,
         0,          kNaN,
         0,          400000,
         1400000,    3.5,
         12,         42000,
         48000,      true,
         false,      "21",
         22,         "Stavby pro výrobu a skladování"},
        {"173/2000", 5,
         1000000,    1200000,
         100000,     5000,
         5000,       50000,
         0,          kNaN,
         1,          480000,
         1480000,    3.5,
         10,         42000,
         48000,      true,
         false,      "21",
         22,         "Stavby pro hromadné ubytování a stravování"},
        // A later code takes the 173/2000 column.
        {"452/2003", 9,
         1000000,    1200000,
         100000,     5000,
         5000,       50000,
         0,          kNaN,
         1,          480000,
         1480000,    3.5,
         10,         42000,
         48000,      true,
         false,      "21",
         22,         "Stavby pro hromadné ubytování a stravování"},
        {"net of 0", 4,
         1000000,    1200000,
         10000,      5000,
         5000,       0,
         0,          kNaN,
         0,          0,
         1000000,    3.5,
         12,         0,
         0,          false,
         true,       "21",
         22,         "Stavby pro výrobu a skladování"},
        {"net below 0",
         4,
         1000000,
         1200000,
         10000,
         5000,
         5000,
         0,
         2000,
         kNaN,
         0,
         0,
         1000000,
         3.5,
         12,
         0,
         -2000,
         false,
         true,
         "21",
         22,
         "Stavby pro výrobu a skladování"},
        // A purpose outside the list has no rate.
        {"purpose 7", 4,       1000000, 1200000, 100000, 0,      0,     0,    0,    kNaN, 7,
         0,           1000000, 3.5,     0,       0,      100000, false, true, "21", 22,   ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own record, so no figure is left over from the case before.
        TVXDataClassObject building(DC_JINA_STAVBA());
        building.SetDouble("Vynos.Vychozi cena", c.price);
        building.SetDouble("Vynos.Vychozi cena bez", c.beforeWear);
        building.SetDouble("Vynos.Rocni najemne", c.rent);
        building.SetDouble("Vynos.Dan z nemovitosti", c.tax);
        building.SetDouble("Vynos.Pojistne nemovitosti", c.insurance);
        building.SetDouble("Vynos.Odpisy", c.costs);
        // Maintenance is not given in any case; the NaN must count as nothing and not spread into
        // the net income.
        building.SetDouble("Vynos.Udrzba", kNaN);
        building.SetDouble("Vynos.Najemne z pozemku", c.landRent);
        building.SetDouble("Vynos.Kapitalizace", c.rate);
        building.SetByte("Vynos.Druh kap", c.purpose);
        const auto out = PrepareVynosAdminReportData(&building, c.decree);
        // The lines below dereference the result, so a null ends the whole test here, together
        // with the remaining cases.
        ASSERT_NE(out, nullptr);
        // The tolerance is far below one crown, so rounding is pinned too: 64 000 / 0.14 = 457
        // 142.857 has to come out as 457 143.
        EXPECT_NEAR(out->GetDouble("Cena V"), c.cenaV, 1e-6);
        EXPECT_NEAR(out->GetDouble("Cena C"), c.cenaC, 1e-6);
        EXPECT_NEAR(out->GetDouble("Cena N"), c.price, 1e-6);
        EXPECT_NEAR(out->GetDouble("Max proc"), c.maxProc, 1e-9);
        EXPECT_NEAR(out->GetDouble("Kapitalizace"), c.kapitalizace, 1e-9);
        // The input of the same name holds the costs as typed; the report holds them after the
        // limit, for example 50 000 typed and 42 000 reported at 3.5 % of 1 200 000.
        EXPECT_NEAR(out->GetDouble("Odpisy"), c.odpisy, 1e-6);
        EXPECT_NEAR(out->GetDouble("U najemne"), c.net, 1e-6);
        EXPECT_EQ(out->GetBool("Odpisy procentem"), c.limited);
        EXPECT_EQ(out->GetBool("Is nulova cena"), c.zero);
        EXPECT_TRUE(out->GetBool("Is mod"));
        EXPECT_EQ(VXToUtf8(out->GetString("Paragraf")), c.paragraf);
        EXPECT_EQ(out->GetByte("Par min"), c.parMin);
        // The purpose is flagged for display from 279/1997 on, yet its text is filled under the
        // two earlier decrees as well.
        EXPECT_EQ(out->GetBool("Is druh kap"), c.decree >= 3);
        EXPECT_EQ(VXToUtf8(out->GetString("Druh kap")), c.druhKap);
    }
    // Without a record there is an empty report record, never a crash.
    EXPECT_NE(PrepareVynosAdminReportData(nullptr, 4), nullptr);
}

} // namespace
