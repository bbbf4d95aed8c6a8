// The building number of an ownership sheet's building as one table of texts: the tokens read one by
// one, the parts and "CP" it gives, and the text of the box a bad one shows.

#include "BuildingNumber.h"
#include "OwnershipRecords.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf(const TVXString& s) {
    return VXToUtf8(s);
}

// Each case walks one text from position 0 and hands the position a step returns to the next step.
// In "123,124" the first step returns 4, the index behind the comma, and the second returns -1
// because the text is used up.
TEST(BuildingNumber, TokensAreReadOneByOne) {
    struct Step {
        bool range;
        int32_t from, to;
        // An empty text beside a set failure flag is a case of its own: it is what an empty token
        // gives.
        const char* error;
        bool failed;
        int32_t position;
    };
    struct Case {
        const char* text;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"123,124", {{false, 123, -7, "", false, 4}, {false, 124, -7, "", false, -1}}},
        {"7,10-12", {{false, 7, -7, "", false, 2}, {true, 10, 12, "", false, -1}}},
        {"1-3,5", {{true, 1, 3, "", false, 4}, {false, 5, -7, "", false, -1}}},
        {"1-a", {{true, 1, -7, "Nesprávně zadaný rozsah 1-a", true, -1}}},
        {"x,2", {{false, -7, -7, "Chybně zadané číslo:x", true, 2}, {false, 2, -7, "", false, -1}}},
        // An empty token fails without a text: two commas in a row, a comma at the end.
        {"12,,13",
         {{false, 12, -7, "", false, 3}, {false, -7, -7, "", true, 4}, {false, 13, -7, "", false, -1}}},
        {"5,", {{false, 5, -7, "", false, 2}, {false, -7, -7, "", true, -1}}},
        {" 8", {{false, 8, -7, "", false, -1}}},
        {"9-", {{true, 9, -7, "Nesprávně zadaný rozsah 9-", true, -1}}},
    };
    for (const Case& c : cases) {
        int32_t position = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // No token of the table reads as -7, so a -7 expected afterwards shows that the parser
            // left that number untouched.
            int32_t from = -7, to = -7;
            // The old text has to be gone after every step, also after one that succeeds.
            TVXString error = "stale";
            // The flag starts as the opposite of what is expected, so a parser that forgets to set
            // it fails the step.
            bool failed = !s.failed;
            const bool range = ParseNumberRange(Utf8ToVX(c.text), position, from, to, error, failed);
            SCOPED_TRACE(std::string(c.text) + " step " + std::to_string(i));
            EXPECT_EQ(range, s.range);
            EXPECT_EQ(from, s.from);
            EXPECT_EQ(to, s.to);
            EXPECT_EQ(Utf(error), s.error);
            EXPECT_EQ(failed, s.failed);
            EXPECT_EQ(position, s.position);
        }
    }
}

// Both ends are included, and a start above the end gives an empty list.
std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t n = from; n <= to; ++n)
        out.push_back(n);
    return out;
}

// Reading stops at the first bad token and keeps what came before it: "3,12-10,4" gives the part 3
// and never reaches the 4. A single number gives no parts but only "CP", whereas the range "4-4"
// gives one part.
TEST(BuildingNumber, ListsAndRangesGiveThePartsAndTheFirstIsCP) {
    struct Case {
        const char* text;
        std::vector<int32_t> parts;
        const char* cp;
        // An empty text differs from null: the reading failed, but there is nothing to say about
        // it, as for "12,,13".
        const char* error; // null: no box
    };
    const Case cases[] = {
        {"123", {}, "123", nullptr},
        {"", {}, "", nullptr},
        {"123,124,125", {123, 124, 125}, "123", nullptr},
        {"123-126", {123, 124, 125, 126}, "123", nullptr},
        {"7,10-12", {7, 10, 11, 12}, "7", nullptr},
        {"1-3,5", {1, 2, 3, 5}, "1", nullptr},
        {"1-2,7", {1, 2, 7}, "1", nullptr},
        {"4-4", {4}, "4", nullptr},
        {"12-10",
         {},
         "",
         "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"},
        {"3,12-10,4",
         {3},
         "3",
         "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"},
        {"1-a", {}, "", "Nesprávně zadaný rozsah 1-a"},
        {"5,x", {5}, "5", "Chybně zadané číslo:x"},
        {"12,,13", {12}, "12", ""},
        // Every number is one a single building number may be.
        {"1-4000000000", {}, "", "Nesprávně zadaný rozsah 1-4000000000"},
        {"1-100000", {}, "", "Zadané číslo musí být maximálně 99 999."},
        {"2,0", {2}, "2", "Zadané číslo musí být větší než 0."},
        {"100000-5",
         {},
         "",
         "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"},
        // At most 999 parts: the range that would pass them adds nothing.
        {"1-999", Range(1, 999), "1", nullptr},
        {"1-500,600-1200", Range(1, 500), "1", "Budova může mít nejvýše 999 částí."},
        {"1-1000", {}, "", "Budova může mít nejvýše 999 částí."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TBuildingNumber read = ReadBuildingNumber(Utf8ToVX(c.text));
        EXPECT_EQ(read.Parts, c.parts);
        EXPECT_EQ(Utf(read.CP), c.cp);
        EXPECT_EQ(read.Failed, c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(Utf(read.Error), c.error);
        }
    }
}

// One building object goes through three numbers in turn, so each step also shows what the
// previous number leaves behind.
TEST(BuildingNumber, TheBuildingKeepsItsPartsAndCP) {
    // The record classes are registered before an object of one of them is made.
    RegisterOwnershipRecordClasses();
    TVXDataClassObject building(DC_LV_STAVBA());
    // The list is fetched anew at each call, so the helper shows the parts as the latest number
    // left them.
    const auto parts = [&building] {
        std::vector<std::string> out;
        TVXList* list = building.GetList("CastiBudovy");
        for (uint32_t i = 0; i < list->Count(); ++i)
            out.push_back(Utf(static_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                  ->GetString("Název"_vx.c_str())));
        return out;
    };
    building.SetString("CPAll", "12,14");
    EXPECT_FALSE(ApplyBuildingNumber(&building).Failed);
    EXPECT_EQ(parts(), (std::vector<std::string>{"12", "14"}));
    EXPECT_EQ(Utf(building.GetString("CP")), "12");

    // A list that fails at once leaves no parts and "CP" as it was.
    building.SetString("CPAll", "x-3");
    EXPECT_TRUE(ApplyBuildingNumber(&building).Failed);
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(Utf(building.GetString("CP")), "12");

    // A single number after a list clears the parts and replaces "CP", which the failed list
    // before it had left at 12.
    building.SetString("CPAll", "77");
    EXPECT_FALSE(ApplyBuildingNumber(&building).Failed);
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(Utf(building.GetString("CP")), "77");
}

} // namespace
