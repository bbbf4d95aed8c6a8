/*
 * Answers look-ups and builds choice lists from the constant building-type table. The scans run
 * from the first row to the end code, so the table needs no stored length but must contain that
 * row.
 */
#include "ThuTypes.h"

#include "ThuTypTables.h"

namespace {

constexpr uint32_t kTableEnd = 0xFFFF0002u;

bool IsMarker(uint32_t code) {
    return code >= 0xFFFF0000u;
}

const ThuTypRow* FirstWithCode(uint32_t code) {
    for (const ThuTypRow* r = ThuTypTable(); r->Code != kTableEnd; ++r)
        if (r->Code == code) return r;
    return nullptr;
}

SelItem ItemOf(const ThuTypRow& r) {
    return SelItem{static_cast<int32_t>(r.Code), r.Caption, nullptr, SEL_NO_IMAGE};
}

} // namespace

const ThuTypRow* ThuTypTable() {
    return ThuTables::ThuTyp.Rows;
}

std::unique_ptr<SelItem[]> ThuTypItems(uint32_t category) {
    const bool all = category == 0xFFFFFFFFu || category == 255;
    const auto matches = [&](const ThuTypRow& r) {
        // Group markers are dropped from a single category, whatever category their own row
        // carries.
        return all || (!IsMarker(r.Code) && r.Category == category);
    };
    size_t count = 0;
    for (const ThuTypRow* r = ThuTypTable(); r->Code != kTableEnd; ++r)
        if (matches(*r)) ++count;
    // The extra element holds the end row, so a category without types still gives a terminated
    // list.
    auto items = std::make_unique<SelItem[]>(count + 1);
    size_t i = 0;
    const ThuTypRow* r = ThuTypTable();
    for (; r->Code != kTableEnd; ++r)
        if (matches(*r)) items[i++] = ItemOf(*r);
    // The loop stopped on the table's end row, which is copied here as the terminator.
    items[i] = ItemOf(*r);
    return items;
}

uint8_t ThuTypPodilIndex(uint32_t code) {
    const ThuTypRow* r = FirstWithCode(code);
    return r ? r->ShareRow : 0;
}

uint8_t ThuTypKategorie(uint32_t code) {
    const ThuTypRow* r = FirstWithCode(code);
    return r ? r->Category : 0;
}
