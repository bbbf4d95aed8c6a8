/*
 * Pins down three mappings from a 16-bit property type code by calling them with all 65536 codes,
 * so a code that wrongly gained a result fails just like one that lost it. The two kind tests
 * share one table walker, while the group test, whose results are 32 bits wide, runs the same loop
 * itself.
 */
#include "BankPropertyTypes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every code not in a table maps to the fallback.
void ExpectTable(uint8_t (*map)(uint16_t), const std::map<uint16_t, uint8_t>& table, uint8_t fallback) {
    // The counter is wider than the code because a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto it = table.find(static_cast<uint16_t>(code));
        ASSERT_EQ(map(static_cast<uint16_t>(code)), it == table.end() ? fallback : it->second) << code;
    }
}

TEST(BankPropertyTypes, SavingsBankCodes) {
    std::map<uint16_t, uint8_t> t = {{0, 1},   {1, 2},   {2, 2},   {3, 4},   {4, 5},   {5, 7},
                                     {6, 2},   {31, 4},  {99, 8},  {100, 1}, {101, 2}, {102, 2},
                                     {103, 4}, {104, 5}, {105, 7}, {106, 2}, {150, 6}, {1031, 4}};
    for (uint16_t c = 50; c <= 72; ++c)
        t[c] = 6;
    ExpectTable([](uint16_t c) { return PropertyTypeToKind(c); }, t, 1);
}

TEST(BankPropertyTypes, SecondTableCodes) {
    std::map<uint16_t, uint8_t> t = {{0, 1},  {1, 1},  {2, 1},  {14, 7}, {15, 4},
                                     {16, 4}, {17, 5}, {18, 5}, {19, 5}, {20, 5}};
    ExpectTable([](uint16_t c) { return PropertyTypeToKind2(c); }, t, 2);
    // This compiles only while both functions are constexpr; code 3 is listed in the first table
    // but takes the fallback 2 here.
    static_assert(PropertyTypeToKind(3) == 4 && PropertyTypeToKind2(3) == 2);
}

TEST(BankPropertyTypes, GroupsOfEveryCode) {
    std::map<uint16_t, uint32_t> t = {
        {3, 0xFF000001u},    {4, 0xFF000001u}, {31, 0xFF000001u},  {103, 0xFF000001u}, {104, 0xFF000001u},
        {1031, 0xFF000001u}, {5, 0xFF000002u}, {105, 0xFF000002u}, {150, 0xFF000003u}, {99, 0xFF000004u}};
    for (uint16_t c = 50; c <= 72; ++c)
        t[c] = 0xFF000003u;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto it = t.find(static_cast<uint16_t>(code));
        ASSERT_EQ(GetPropertyTypeGroup(static_cast<uint16_t>(code)), it == t.end() ? 0xFF000000u : it->second)
            << code;
    }
}

} // namespace
