/*
 * Holds one program-wide table, empty until a caller replaces it as a whole.
 */
#include "BankTechnicians.h"

#include <utility>

namespace {
TCodeTable& Table() {
    static TCodeTable table;
    return table;
}
} // namespace

const TCodeTable& BankTechnicians() {
    return Table();
}

void SetBankTechnicians(TCodeTable table) {
    Table() = std::move(table);
}
