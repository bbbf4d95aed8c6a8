/*
 * Recomputes the price fields of a "DC_THU_ITEM" record in place. The first publisher's path
 * multiplies figures already in the record, while the second's reads the variant, level and index
 * from the record and fetches the price and shares from the loaded database. Both leave their
 * result in "U CENA".
 */
#include "ThuAdjust.h"

#include "Rounding.h"
#include "Thu.h"
#include "VXDataObject.h"

#include <cmath>

double UrsAdjustedUnitPrice(double unitPrice, double priceIndex, double positionIndex, double vrn) {
    // VRN is a percentage added on top: a VRN of 5 multiplies the price by 1.05.
    return unitPrice * priceIndex * positionIndex * (vrn + 100.0) * 0.01;
}

void UrsUpdateAdjustedPrice(TVXDataObject* record) {
    if (!record) return;
    record->SetDouble("U CENA",
                      UrsAdjustedUnitPrice(record->GetDouble("JC.%", 0), record->GetDouble("C INDEX"),
                                           record->GetDouble("P INDEX"), record->GetDouble("VRN")));
}

void RtsApplyVariant(const RtsPriceDatabase* db, TVXDataObject* record) {
    if (!db || !record) return;
    const uint8_t variant = record->GetByte("KMCH");
    const uint8_t level = record->GetByte("ROCNIK");
    const uint32_t stored = record->GetDword("INDEX");
    // An index beyond 16 bits names no record; the look-ups then answer zeros.
    const uint16_t index = stored > 0xFFFEu ? uint16_t(0xFFFF) : uint16_t(stored);
    const double price = double(RtsValue(db, level, index, variant));
    record->SetDouble("JC.%", price, 0);
    const double rounded = RoundTo2(price);
    const auto shares = RtsShares(db, level, index, variant);
    for (int j = 0; j < kThuElementCount; ++j) {
        // Shares come in tenths of a percent: a stored 125 becomes 12.5, and a price of 1234 then
        // gives 154.25, cut down to 154.
        const double share = shares[j] * 0.1;
        record->SetDouble("OP.%", share, uint16_t(j));
        const double elementPrice = std::trunc(rounded * share * 0.01);
        // A share above 100 % of a large price would not fit the stored Dword.
        record->SetDword("PC.%", elementPrice >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(elementPrice),
                         uint16_t(j));
    }
    record->SetDouble("U CENA", RoundTo2(rounded));
}
