/*
 * Rescales one figure of a list of records to a total of 100 and derives from such shares how far
 * a building is completed. ComputeRozestavenost goes over the rows twice: the first pass gives
 * each row its share "K4", the second weighs the row's completion with that share. The rescaling
 * must run between the passes, because the second reads "K4 norm". Results go back into the same
 * records.
 */
#include "ConstructionShares.h"

#include "Rounding.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>
#include <vector>

TVXDataObject* ListRecord(TVXList* list, uint16_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(i)) : nullptr;
}

uint16_t ListCount(const TVXList* list) {
    if (!list) return 0;
    return list->Count() > 65535 ? 65535 : static_cast<uint16_t>(list->Count());
}

double ValueOr0(double v) {
    return std::isnan(v) ? 0.0 : v;
}

double ShareOr0(uint8_t v) {
    return is_NaN(v) ? 0.0 : v;
}

void NormalizeListShares(TVXList* list, const char* item, uint8_t decimals) {
    const uint16_t n = ListCount(list);
    if (n == 0) return;
    double total = 0.0;
    for (uint16_t i = 0; i < n; ++i)
        if (TVXDataObject* r = ListRecord(list, i)) total += r->GetDouble(item);
    // One NaN entry makes the whole total NaN and leaves the list untouched, as does a total
    // within 0.01 of zero.
    const double f = 0.01 * total;
    if (std::isnan(total) || std::fabs(f) < 0.0001) return;

    // +1 rounded up, -1 rounded down, 0 exact.
    std::vector<int> mark(n, 0);
    double sum = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* r = ListRecord(list, i);
        if (!r) continue;
        const double v = r->GetDouble(item) / f;
        const double rounded = RoundToDecimals(v, decimals);
        r->SetDouble(item, rounded);
        sum += rounded;
        mark[i] = rounded > v ? 1 : (rounded < v ? -1 : 0);
    }

    // The tolerance is half a unit of the last decimal. Three equal shares with 2 decimals become
    // 33.33 each, sum 99.99, so d is -0.01 and the first entry is raised to 33.34.
    double tol = 0.5;
    double step = 1.0;
    for (uint8_t k = 0; k < decimals; ++k) {
        tol *= 0.1;
        step *= 0.1;
    }
    double d = sum - 100.0;
    if (std::fabs(d) < tol) return;
    int chosen = 1;
    double move = -step;
    if (d < 0) {
        chosen = -1;
        move = step;
        d = -d;
    }
    while (d > tol) {
        bool moved = false;
        for (uint16_t i = 0; i < n && d > tol; ++i) {
            if (mark[i] != chosen) continue;
            // Needs no null check, since only entries with a record got a nonzero mark.
            TVXDataObject* r = ListRecord(list, i);
            r->SetDouble(item, r->GetDouble(item) + move);
            d -= step;
            moved = true;
        }
        // Only rounding noise is left when no entry can take it.
        if (!moved) break;
    }
}

namespace {

// The first flag set in this order wins when a row carries several.
const EquipmentKind& CompletionKind(TVXDataObject* row) {
    // "S2" is not asked: an element without any other flag counts as standard.
    if (row->GetBool("S1")) return EK_PODSTANDARD;
    if (row->GetBool("S3")) return EK_NADSTANDARD;
    if (row->GetBool("S4")) return EK_CHYBI;
    if (row->GetBool("S5")) return EK_NAVIC;
    return EK_STANDARD;
}

} // namespace

double ComputeRozestavenost(TVXDataObject* record) {
    if (!record) return 0.0;
    TVXList* list = record->GetList("Vybaveni");
    const uint16_t n = ListCount(list);
    const TVXString dokoncenost = "Dokončenost"_vx;

    double sumK4 = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(list, i);
        if (!row) continue;
        const double zp = row->GetDouble("ZP");
        double k4 = 0.0;
        if (zp == 0.0 || std::isnan(zp)) {
            row->SetString("S", EK_NEUVAZUJE.abbreviation);
            row->SetDouble("K", EK_NEUVAZUJE.coefficient);
        } else {
            const EquipmentKind& kind = CompletionKind(row);
            row->SetString("S", kind.abbreviation);
            row->SetDouble("K", kind.coefficient);
            // Compares addresses, which works because CompletionKind returns the constants
            // themselves; a returned copy would never match. With "S3", "ZP" 8.2 and "Podil" 50
            // the share is 1.54 * 8.2 * 50 * 0.01 = 6.314, rounded to 6.31.
            if (&kind != &EK_CHYBI)
                k4 = RoundToDecimals(kind.coefficient * zp * ShareOr0(row->GetByte("Podil")) * 0.01, 2);
        }
        row->SetDouble("K4", k4);
        // Starts as a copy because the rescaling overwrites its item in place, while "K4" keeps
        // the raw share.
        row->SetDouble("K4 norm", k4);
        sumK4 += k4;
    }
    NormalizeListShares(list, "K4 norm", 2);

    double total = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(list, i);
        if (!row) continue;
        const double d =
            RoundToDecimals(0.01 * ValueOr0(row->GetDouble("Rozestavenost")) * row->GetDouble("K4 norm"), 4);
        row->SetDouble(dokoncenost.c_str(), d);
        row->SetDouble("D norm", d);
        total += d;
    }
    // The total is already summed, so stretching "D norm" to 100 does not alter the returned
    // degree of completion.
    NormalizeListShares(list, "D norm", 2);

    record->SetDouble("Součet podílů"_vx.c_str(), sumK4);
    record->SetDouble("Rozestavenost", total);
    return total;
}
