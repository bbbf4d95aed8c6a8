#include "Income.h"

#include "Method.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

double Or0(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// Capitalisation rates in % by purpose of use ("Druh kap").
constexpr double kRate279[] = {18, 15, 14, 14};
constexpr double kRate127[] = {12, 11, 9, 9};

std::optional<std::vector<const TVXMethodDesc*>>& AdminDescriptors() {
    static std::optional<std::vector<const TVXMethodDesc*>> descriptors;
    return descriptors;
}

} // namespace

double CalcVynos(TVXDataObject* record, VyhlaskaCode decree, double price, double priceBeforeWear, bool& used,
                 double& income) {
    income = price;
    if (!record || VyhlaskaIsBank(decree) || VyhlaskaAtLeast(decree, VYHLASKA_173_2000)) {
        used = false;
        return price;
    }
    used = record->GetBool("Vynos.Is vynos");
    if (!used) return price;
    record->SetDouble("Vynos.Vychozi cena", price);
    record->SetDouble("Vynos.Vychozi cena bez", priceBeforeWear);
    double net = record->GetDouble("Vynos.Rocni najemne") -
                 Or0(record->GetDouble("Vynos.Dan z nemovitosti")) -
                 Or0(record->GetDouble("Vynos.Pojistne nemovitosti"));
    double costs = Or0(record->GetDouble("Vynos.Odpisy")) + Or0(record->GetDouble("Vynos.Udrzba")) +
                   Or0(record->GetDouble("Vynos.Sprava"));
    double limit = 0.0;
    double rate = 0.0;
    const uint8_t kind = record->GetByte("Vynos.Druh kap");
    if (VyhlaskaBefore(decree, VYHLASKA_279_1997)) {
        limit = 0.04 * price;
        rate = record->GetDouble("Vynos.Kapitalizace");
    } else if (VyhlaskaEqual(decree, VYHLASKA_279_1997)) {
        limit = 0.03 * priceBeforeWear;
        rate = kind < 4 ? kRate279[kind] : 0.0;
    } else {
        limit = 0.035 * priceBeforeWear;
        rate = kind < 4 ? kRate127[kind] : 0.0;
    }
    if (costs > limit) costs = limit;
    net = RoundToCents(net - Or0(record->GetDouble("Vynos.Najemne z pozemku")) - costs);
    double value = 0.0;
    double sum = price;
    // Without a capitalisation rate there is no income value to capitalise.
    if (net > 0.0 && rate > 0.0) {
        value = RoundToUnits(net / rate * 100.0);
        sum = RoundToUnits(value + price);
    }
    income = value;
    return RoundToUnits(sum * 0.5);
}

int CheckVynos(TVXDataObject* vynos, TVXConsistList& list, VyhlaskaCode decree) {
    if (!vynos || !vynos->GetBool("Is vynos")) return 0;
    auto missing = [](double v) { return std::isnan(v) || v == 0.0; };
    if (missing(vynos->GetDouble("Rocni najemne")))
        list.AddError("Musí být vyplněna položka roční nájemné."_vx, "Rocni najemne"_vx);
    if (VyhlaskaBefore(decree, VYHLASKA_279_1997) && missing(vynos->GetDouble("Kapitalizace")))
        list.AddError("Musí být vyplněna položka kapitalizace."_vx, "Kapitalizace"_vx);
    return 0;
}

bool IsVynosAdminMethod(const TVXMethod* method, bool fallback) {
    const auto& descriptors = AdminDescriptors();
    if (!descriptors || !method) return fallback;
    return std::find(descriptors->begin(), descriptors->end(), method->MethodDesc) != descriptors->end() ||
           fallback;
}

void SetVynosAdminDescriptors(std::vector<const TVXMethodDesc*> descriptors) {
    AdminDescriptors() = std::move(descriptors);
}
