#include "Korekce.h"

#include "ConstructionShares.h"
#include "DecreeAnnexTables.h"
#include "MarketLandRecords.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

TReportOperatorSigns& ReportOperatorSigns() {
    static TReportOperatorSigns signs;
    return signs;
}

const SelItem* KorekceOperatorItems() {
    return DecreeTables::KorekceOperator.Rows;
}

double ApplyKorekce(TVXDataObject* record, double price) {
    if (!record || !record->GetBool("Is_korekce")) return price;
    record->SetDouble("Korekce V cena", price);
    double x = price;
    TVXList* steps = record->GetList("Korekce");
    for (uint16_t i = 0, n = ListCount(steps); i < n; ++i) {
        TVXDataObject* step = ListRecord(steps, i);
        if (!step) continue;
        const double h = step->GetDouble("Hodnota");
        char sign[2] = {0, 0};
        switch (step->GetByte("Operator")) {
        case 0:
            x = RoundTo2(h + x);
            sign[0] = '+';
            break;
        case 1:
            x = RoundTo2(x - h);
            sign[0] = '-';
            break;
        case 2:
            x = RoundTo2(h * x);
            sign[0] = ReportOperatorSigns().Multiply;
            break;
        case 3:
            // Dividing by 0 would make the price infinite; it stays not given, as without a value.
            x = h == 0.0 ? NaN_Double() : RoundTo2(x / h);
            sign[0] = ReportOperatorSigns().Divide;
            break;
        case 4:
            x = std::isnan(h) ? 0.0 : h;
            // The report reads "= amount": the step sets the price, it divides nothing.
            sign[0] = '=';
            break;
        default:
            continue;
        }
        step->SetDouble("Mezivysledek", x);
        step->SetString("Op_str", TVXString(sign));
    }
    return x;
}

int CheckKorekce(TVXDataObject* record, TVXConsistList& list) {
    if (!record || !record->GetBool("Is_korekce")) return 0;
    TVXList* steps = record->GetList("Korekce");
    for (uint16_t i = 0, n = ListCount(steps); i < n; ++i) {
        TVXDataObject* step = ListRecord(steps, i);
        if (!step) continue;
        if (step->GetString("Nazev").IsEmpty())
            list.AddError("Musí být zadán název úpravy ceny."_vx, "Nazev"_vx);
        // A value not given would leave the price without one (0 after a setting step), so it
        // fails as 0 does; a setting step's value is an amount.
        const double h = step->GetDouble("Hodnota");
        if (!(h > 0.0)) {
            const uint8_t op = step->GetByte("Operator");
            list.AddError(op == 2 || op == 3 ? "V úpravě ceny musí být zadán kladný koeficient."_vx
                                             : "V úpravě ceny musí být zadána kladná částka."_vx,
                          "Hodnota"_vx);
        }
    }
    return 0;
}

void RegisterKorekce() {
    RegisterMarketLandRecordClasses();
}

// The records live as long as the market land records they belong to.
void UnregisterKorekce() {}
