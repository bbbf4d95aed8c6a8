/*
 * Turns the registered methodologies into a flat selection table, taking each one's group from its
 * numeric id. The work runs in two passes over the same registry: the first counts how many rows
 * could be needed at most, the second writes them group by group in registration order. A heading
 * is written before it is known whether its group has members, and is taken back when none
 * follows. The registry must not change between the two passes.
 */
#include "MethodologyChoice.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "RecordTables.h"
#include "VXBasic.h"

#include <iterator>

namespace {

// The group is the second lowest byte of the id: 768 gives 768 / 256 = 3, and 2817 gives 11.
uint32_t GroupOf(const TVXMReview* review) {
    return (review->Id / 256) % 256;
}

// A group can be as high as 255, and shifting a 32-bit mask by 32 or more is undefined, so the
// range is tested before the shift.
bool Selected(uint32_t mask, uint32_t group) {
    return group < 32 && (mask >> group & 1u) != 0;
}

} // namespace

const char* MethodologyGroupCaption(uint32_t group) {
    static const char* const captions[] = {
        VXKeptText("Administrativní cena"),     VXKeptText("Metodiky Marvely"),
        VXKeptText("Metodiky Pelmorská banky"), VXKeptText("Metodiky Rostinské banky"),
        VXKeptText("Metodika Dorvanská banky"), VXKeptText("Obecná metodika"),
    };
    // The captions end with group 5; a heading of a later group (the chamber's 11) stays empty.
    return group < std::size(captions) ? captions[group] : "";
}

std::unique_ptr<SelItem[]> MakeMethodologyChoiceList(uint32_t mask) {
    const uint32_t reviews = TVXRegReviewHierarchy::GetReviewCount();
    uint32_t rows = 0;
    for (uint32_t g = 0; g < 32; ++g) {
        if (!Selected(mask, g)) continue;
        // Room for the heading and its end row, reserved even if the group turns out empty, so the
        // count is an upper bound.
        if (g != 0) rows += 2;
        for (uint32_t i = 0; i < reviews; ++i)
            if (GroupOf(TVXRegReviewHierarchy::GetReview(i)) == g) ++rows;
    }
    const SelItem end{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    auto table = std::make_unique<SelItem[]>(rows + 1);
    for (uint32_t r = 0; r <= rows; ++r)
        table[r] = end;

    uint32_t n = 0;
    // Only the groups of one byte's lower half are ever filled.
    for (uint32_t g = 0; g < 16; ++g) {
        if (!Selected(mask, g)) continue;
        const uint32_t heading = n;
        if (g != 0) table[n++] = SelItem{SEL_GROUP_BEGIN, MethodologyGroupCaption(g), nullptr, SEL_NO_IMAGE};
        for (uint32_t i = 0; i < reviews; ++i) {
            const TVXMReview* review = TVXRegReviewHierarchy::GetReview(i);
            if (GroupOf(review) != g) continue;
            table[n++] = SelItem{static_cast<int32_t>(review->Id), review->Title, nullptr, SEL_NO_IMAGE};
        }
        if (g == 0) continue;
        if (n == heading + 1)
            n = heading; // no methodology in the group: its heading goes again
        else
            table[n++] = SelItem{SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE};
    }
    // Needed although the table was filled with end rows before: if the last selected group was
    // empty, its withdrawn heading still stands at this index.
    table[n] = end;
    return table;
}
