// The land look-ups: forest types, the agricultural surcharge classes and wordings, the base-price
// lists, and the land value of a report part.

#include "PozemkyLookups.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "DecreeMethodologies.h"
#include "KindValuationFixture.h"
#include "LandTestSupport.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "Pozemky.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null text becomes "(none)", so a look-up that finds nothing can be compared as a string and is
// told apart from an empty text.
std::string Utf8(const char* cp) {
    return cp ? VXToUtf8(TVXString(cp)) : std::string("(none)");
}

TEST(PozemkyLookups, ForestTypePrices) {
    // The rows show that two leading characters are enough and letter case counts: "5A and more"
    // is found, "5a" and "5" are not. The same type changes price with the decree, as 8S does from
    // 5.65 to 1.93 between codes 1 and 2, and codes 0 and 127 still give a price.
    const struct {
        const char* code;
        VyhlaskaCode decree;
        double price; // < 0: the message
    } cases[] = {
        {"5A", 12, 4.72}, {"5a", 12, -1},    {"5A and more", 13, 5.63}, {"8S", 1, 5.65},
        {"8S", 2, 1.93},  {"9Z", 4, 0.39},   {"9Z", 5, 0.70},           {"0G", 7, 3.59},
        {"0G", 8, 2.56},  {"1A", 127, 2.72}, {"1A", 0, 2.72},           {"5", 13, -1},
        {"", 13, -1},     {"7X", 13, -1},
    };
    for (const auto& c : cases) {
        // A value no price list would give, so the test can tell a price left alone from one that
        // was written.
        double price = -7.0;
        // Success is a null message; the price comes back through the second argument.
        const char* message = GetCenaSLT(Utf8ToVX(c.code), price, c.decree);
        if (c.price < 0) {
            EXPECT_EQ(Utf8(message), "kód SLT nenalezen") << c.code;
            EXPECT_EQ(price, -7.0) << "left as it was";
        } else {
            EXPECT_EQ(message, nullptr) << c.code << " " << int(c.decree);
            EXPECT_NEAR(price, c.price, 1e-9) << c.code << " " << int(c.decree);
        }
    }
}

TEST(PozemkyLookups, SurchargeClassesOfTheMunicipalityCodes) {
    // Index 0 does not by itself mean that there is no text: code 73 under decree 5 has a wording
    // but index 0. The same municipality code moves between classes with the decree, as 82 is
    // class 14 with 55 % under 2 and class 20 with 20 % under 0x80 | 13.
    const struct {
        uint8_t code;
        VyhlaskaCode decree;
        uint8_t index;
        const char* text; // null: none
    } cases[] = {
        {11, 5, 1, "Hlavní město Praha - vlastní území (560 %)"},
        {73, 5, 0, "Obce 5 - 10 tis. obyvatel - území sousedních obcí (40 %)"},
        {73, 13, 0, nullptr},
        {72, 5, 18, "Obce 5 - 10 tis. obyvatel - území sousedních obcí (40 %)"},
        {72, 6, 18, "Obce 5 - 10 tis. obyvatel - území sousedních k.ú. (40 %)"},
        {82, 0x80 | 13, 20, "Obce 2 - 5 tis. obyvatel - území sousedních k.ú. (20 %)"},
        {61, 4, 11, "Obce 5 - 20 tis. obyvatel - vlastní území (130 %)"},
        {71, 3, 11, "Obce 5 - 20 tis. obyvatel - vlastní území (130 %)"},
        {81, 1, 13, "Obce 2 - 5 tis. obyvatel - vlastní území (110 %)"},
        {82, 2, 14, "Obce 2 - 5 tis. obyvatel - území sousedních k.ú. (55 %)"},
        {13, 4, 2, "Hlavní město Praha - k.ú. v okolí do 7 km (280 %)"},
        {53, 13, 0, nullptr},
        {10, 13, 0, nullptr},
        {83, 4, 0, nullptr},
        {0, 13, 0, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KodPrirazkyZPToIndex(c.code, c.decree), c.index) << int(c.code) << "/" << int(c.decree);
        EXPECT_EQ(Utf8(GetTextPrirazkyZP(c.code, c.decree)), c.text ? c.text : "(none)") << int(c.code);
    }
    // The class tables: 15 entries before 173/2000, 21 from it on; beyond them nothing.
    EXPECT_EQ(PrirazkaZPClass(11, 4)->Percent, 130);
    // Class 14 is the last of the shorter table and agrees with the 55 % in the wording above; 15
    // must already give null.
    EXPECT_EQ(PrirazkaZPClass(14, 4)->Percent, 55);
    EXPECT_EQ(PrirazkaZPClass(15, 4), nullptr);
    EXPECT_EQ(PrirazkaZPClass(4, 5)->Percent, 320);
    EXPECT_EQ(PrirazkaZPClass(20, 13)->Percent, 20);
    EXPECT_EQ(PrirazkaZPClass(21, 13), nullptr);
    EXPECT_EQ(Utf8(PrirazkaZPClass(0, 13)->Text), "Není");
}

TEST(PozemkyLookups, BuildingLandBasePriceLists) {
    // Collects the values up to the SEL_END entry. The order is kept, so the comparisons below
    // also fix the sequence in which the choices are offered. A null list would give an empty
    // vector, hence the separate null checks.
    const auto codes = [](const SelItem* t) {
        std::vector<int32_t> v;
        for (; t && t->value != SEL_END; ++t)
            v.push_back(t->value);
        return v;
    };
    // The numbers are identifiers and not positions: later lists slip 10 and above in between the
    // old ones, and the list for 7 leaves out 6 to 8, which the list for 13 has again.
    EXPECT_EQ(codes(GetCenaStavPozemkuItems(1)), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(codes(GetCenaStavPozemkuItems(4)), (std::vector<int32_t>{1, 10, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(codes(GetCenaStavPozemkuItems(5)),
              (std::vector<int32_t>{1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 7, 8, 9}));
    EXPECT_EQ(codes(GetCenaStavPozemkuItems(7)),
              (std::vector<int32_t>{1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 9, 10}));
    EXPECT_EQ(codes(GetCenaStavPozemkuItems(13)),
              (std::vector<int32_t>{1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 7, 8, 9, 10}));
    EXPECT_EQ(GetCenaStavPozemkuItems(0), nullptr);
    EXPECT_EQ(GetCenaStavPozemkuItems(14), nullptr);
    EXPECT_EQ(GetCenaStavPozemkuItems(127), nullptr);
    // A caption belongs to a value within one decree's list. Value 4 below reads differently under
    // 8 and 9, where one more town was added, so a caption must not be looked up in another
    // decree's list.
    EXPECT_EQ(Utf8(FindSelItem(7, GetCenaStavPozemkuItems(3))->caption),
              "   75 Kč v obcích nad  2 a do  5 tisíc obyvatel");
    EXPECT_EQ(Utf8(FindSelItem(4, GetCenaStavPozemkuItems(8))->caption),
              "  500 Kč v Českém Krumlově, Kladně, Havířově, Mostě, Jáchymově, Karviné, Luhačovicích, "
              "Poděbradech a "
              "Teplicích");
    EXPECT_EQ(Utf8(FindSelItem(4, GetCenaStavPozemkuItems(9))->caption),
              "  500 Kč v Českém Krumlově, Kladně, Havířově, Mostě, Jáchymově, Karviné, Luhačovicích, Mladé "
              "Boleslavi, Poděbradech a Teplicích");
    EXPECT_EQ(Utf8(FindSelItem(11, GetCenaStavPozemkuItems(8))->caption),
              "      obce okresu Praha-východ a Praha západ jejichž kú sousedí s kú Praha - vzorec");
}

// Builds an appraisal with parts and land objects in memory; a fresh review_ for each test keeps
// their objects apart.
class LandOfPart : public ::testing::Test {
protected:
    // Registration comes before review_ is constructed, since GoogleTest runs this ahead of
    // creating the fixture object.
    static void SetUpTestSuite() {
        RegisterModelWithLexicon();
        RegisterPozemky();
    }

    // A land object of the part with one price-map plot, or a building object.
    TVXObject* Add(const char* grid, uint32_t part, double area) {
        return AddGridObject(review_, grid, part, area);
    }

    TVXReview review_{GetMethodologyVyhlaska003()};
};

TEST_F(LandOfPart, SumsTheLandOfThePartWhoseCheckPasses) {
    review_.ReviewData.SetByte("Druh casti", 2);
    review_.ReviewData.SetBool("Is auto STP", false);
    auto* a = new TVXPart(&review_);
    auto* b = new TVXPart(&review_);
    review_.Parts.Insert(a);
    review_.Parts.Insert(b);
    // Objects are tied to a part by the part's Id, so the Ids are read before the objects are
    // added.
    const uint32_t pa = a->Data.GetDword("Id"), pb = b->Data.GetDword("Id");
    // Its method is the one the value is asked through; its own 10.0 is part of the sum.
    TVXObject* own = Add("SG_POZEMKY", pa, 10.0);
    Add("SG_POZEMKY", pa, 20.0);
    Add("SG_POZEMKY", pa, 0.0); // no area: left out
    Add("SG_POZEMKY", pb, 40.0);
    Add("SG_OBJEKTY", pa, 0.0);

    CalcInfo r;
    // Filled with 99 so that the zeros checked below prove that the fields were written and not
    // just left at a default.
    r.FinalPrice = r.PriceNoWear = r.ObjectPrice = r.FinalPriceNoKp = r.PriceNoWearNoKp = 99.0;
    const double value = GetPozemkyValueOfPart(own->GetMethod(0), r);
    // The plots of this part are worth 100 per unit of area: 10 and 20 give 3000. The 40 of the
    // other part stays out.
    EXPECT_NEAR(value, 3000.0, 1e-6);
    EXPECT_NEAR(r.FinalPrice, 3000.0, 1e-6);
    EXPECT_NEAR(r.FinalPriceNoKp, 3000.0, 1e-6);
    EXPECT_EQ(r.PriceNoWear, 0.0);
    EXPECT_EQ(r.ObjectPrice, 0.0);
    EXPECT_EQ(r.PriceNoWearNoKp, 0.0);

    // Without parts the whole appraisal's land counts.
    review_.ReviewData.SetByte("Druh casti", 0);
    CalcInfo all;
    // Same method, but now the other part's 4000 is added to the 3000.
    EXPECT_NEAR(GetPozemkyValueOfPart(own->GetMethod(0), all), 7000.0, 1e-6);
}

} // namespace
