/*
 * Prices a set of cemetery constructions, checks their input and prepares their lines for the
 * report. Item prices come from the stored unit price and quantity and are summed; assembly and
 * equipment are added, the decree's coefficients multiply the sum, and the building adjustments
 * and ApplyVPodil follow. The report and the computation both use HrbitovItemPrice, so a reported
 * line agrees with what the total contains.
 */
#include "Structures.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeCommon.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "Rounding.h"
#include "StructureRecords.h"
#include "StructureTables.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

constexpr uint8_t kUmelyKamen = 4;
constexpr uint8_t kSloupky = 6;

// A quantity or unit price not given (a cleared edit) counts 0; the check reports it.
double Given(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// A Kp of 0 leaves the figures without Kp undivided.
double KpDivisor(double kp) {
    return kp != 0.0 ? kp : 1.0;
}

TVXDataObject* Item(TVXList* list, uint16_t i) {
    // A list entry of another class also gives null, so callers have to allow for it.
    return list ? dynamic_cast<TVXDataObject*>(list->GetItem(i)) : nullptr;
}

uint16_t Count(TVXList* list) {
    return list ? static_cast<uint16_t>(list->Count()) : 0;
}

} // namespace

const SelItem* HrbitovTypItems() {
    return StructureTables::HrbitovTyp.Rows;
}
const SelItem* HrbitovMaterialItems() {
    return StructureTables::HrbitovMaterial.Rows;
}
const SelItem* HrbitovMaterialNoUmelyItems() {
    return StructureTables::HrbitovMaterialNoUmely.Rows;
}
const SelItem* HrbitovUmelyKamenItems() {
    return StructureTables::HrbitovUmelyKamen.Rows;
}
const SelItem* HrbitovVsechnyTypyItems() {
    return StructureTables::HrbitovVsechnyTypy.Rows;
}

// No range is tested here; HrbitovUnitPrice does that first. The table takes the material before
// the kind.
uint32_t HrbitovJCena(uint8_t material, uint8_t kind) {
    return StructureTables::HrbitovJCena.At(material, kind);
}

double HrbitovUnitPrice(uint8_t kind, uint8_t material) {
    // Kinds 6 and 7 have one price for any material, so they are settled before the table limits,
    // which would turn them into 0.
    if (kind == 6) return 140.0;
    if (kind == 7) return 1800.0;
    if (kind > 5 || material > 4) return 0.0;
    return HrbitovJCena(material, kind);
}

// The price stored in the item counts, not the table's, so a changed unit price takes effect. Each
// item is rounded by itself: 140 times 2.5 gives 350.00.
double HrbitovItemPrice(TVXDataObject* item) {
    if (!item) return 0.0;
    return RoundToCents(Given(item->GetDouble("Jed cena")) *
                        Given(item->GetExpression("Mnozstvi").Evaluate()));
}

// A kind from 0 to 7 sets one unit flag and chooses the list in which the material code is looked
// up. Another kind sets no flag and leaves the material caption empty; a null item gives the
// record as created.
std::unique_ptr<TVXDataClassObject> HrbitovReportData(TVXDataObject* item) {
    auto out = std::make_unique<TVXDataClassObject>(TVXDataClass::FindDataClass("DC_HRBITOV_ITEM_V"));
    if (!item) return out;
    out->SetDouble("Cena konstrukce", HrbitovItemPrice(item));
    const uint8_t kind = item->GetByte("Typ");
    out->SetString("Nazev typ", ChoiceCaption(kind, HrbitovTypItems()));
    const SelItem* materials = nullptr;
    switch (kind) {
    case 0:
    case 1:
        out->SetBool("Metry", true);
        materials = HrbitovMaterialItems();
        break;
    case 2:
    case 3:
        out->SetBool("Plocha", true);
        materials = HrbitovMaterialItems();
        break;
    case 4:
    case 5:
        out->SetBool("Kusy", true);
        materials = HrbitovMaterialNoUmelyItems();
        break;
    case 6:
        out->SetBool("Kubiky", true);
        materials = HrbitovUmelyKamenItems();
        break;
    case 7:
        out->SetBool("Metry", true);
        materials = HrbitovVsechnyTypyItems();
        break;
    default:
        break;
    }
    out->SetString("Nazev material",
                   materials ? ChoiceCaption(item->GetByte("Material"), materials) : TVXString());
    return out;
}

int CheckHrbitovItem(TVXDataObject* item, TVXConsistList& list) {
    if (!item) return 0;
    const double price = item->GetDouble("Jed cena");
    // NaN needs its own test: comparisons with it are false, so a cleared price would otherwise
    // pass. The same holds for the quantity below.
    if (std::isnan(price) || price < 0.001)
        list.AddError("Musí být vyplněna jednotková cena."_vx, "Jed cena"_vx);
    const double q = item->GetExpression("Mnozstvi").Evaluate();
    if (std::isnan(q) || q == 0.0) list.AddError("Musí být vyplněna položka množství."_vx, "Mnozstvi"_vx);
    return 0;
}

// Findings go to the list; the result is false whether or not there are any. Missing input is an
// error, a missing coefficient table only a warning.
bool CheckHrbitov(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    TVXList* items = in.GetList("H konstrukce");
    const uint16_t n = Count(items);
    if (n == 0) list.AddError("Musí být vyplněna alespoň jedna hřbitovní konstrukce."_vx, "H konstrukce"_vx);
    for (uint16_t i = 0; i < n; ++i)
        CheckHrbitovItem(Item(items, i), list);
    // A sample Ki or Kp table prices the object with 1.0: the valuer is told which table is missing.
    const TVXString kiMissing = KiMissingText(method, OC_HRBITOV, 0, 0);
    if (!kiMissing.IsEmpty()) list.AddWarning(kiMissing, "KP.Sel Ki"_vx);
    const TVXString kpMissing = KpMissingText(method);
    if (!kpMissing.IsEmpty()) list.AddWarning(kpMissing, "KP.Korekce KP"_vx);
    CheckStructureAdjustments(in, list, decree);
    return false;
}

// The frame is made through a hook, so no frame class has to be known here.
TVXFrame* CreateHrbitovFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(StructureFrameHooks().Hrbitov, method, objectWindow);
}

double ComputeHrbitov(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    CalcInfo scratch;
    // Without a caller's CalcInfo the figures go to a local one, and the steps below can write
    // without testing for null.
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    // 1.-4. Constructions, assembly and equipment.
    double sum = 0.0, surcharge = 0.0;
    TVXList* items = in.GetList("H konstrukce");
    for (uint16_t i = 0, n = Count(items); i < n; ++i) {
        TVXDataObject* item = Item(items, i);
        if (!item) continue;
        const double p = HrbitovItemPrice(item);
        sum += p;
        const bool light = item->GetByte("Material") == kUmelyKamen || item->GetByte("Typ") == kSloupky;
        // Assembly is 10 % of the item for material 4 or kind 6 and 25 % otherwise: an item of
        // 1000 adds 100 or 250.
        surcharge += p * (light ? 0.1 : 0.25);
    }
    const double base = RoundToCents(sum);
    bool subtotal = false;
    double adjusted = base;
    // The surcharge enters the price only on request, but "Cena montaze" reports it either way.
    if (in.GetBool("Pripocist montaz")) {
        adjusted += surcharge;
        subtotal = true;
    }
    const double equipment = Given(in.GetDouble("Cena zarizeni"));
    if (equipment > 0.0) subtotal = true;
    adjusted += equipment;

    // 5.-8. Coefficients.
    ci.Flags = CI_BASE_PRICE | CI_FINAL_PRICE;
    ci.BasePrice = adjusted;
    ci.K5 = ci.Ki = ci.Kp = 1.0;
    // A coefficient that the decree does not use stays 1.0 and leaves the product unchanged.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    uint8_t kkp = 0;
    const bool isKp = !VyhlaskaIsBank(decree);
    if (!isKp) {
        k5 = GetKoeficientK5(method);
        ki = LookupKi(method, OC_HRBITOV, 0, 0);
        ci.Flags |= CI_K5 | CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
    }
    if (VyhlaskaAtLeast(decree, VYHLASKA_295_1995)) {
        k5 = GetKoeficientK5(method);
        ci.Flags |= CI_K5;
        ci.K5 = k5;
    }
    if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997)) {
        ki = GetKi(method, OC_HRBITOV, 0, 0);
        kp = ComputeKp(method, okp, kkp, nullptr);
        ci.Flags |= CI_KI | CI_KP;
        ci.Ki = ki;
        ci.Kp = kp;
    }

    // 9. Prices without and with Kp; the divisions take the applied Kp.
    const double nCena = RoundToCents(adjusted * k5 * ki);
    const double zCena = isKp ? RoundToCents(adjusted * k5 * ki * kp) : nCena;
    const double applied = KpDivisor(isKp ? kp : 1.0);

    // 10.-14. Adjustments.
    const TBuildingAdjusted a = ApplyBuildingAdjustments(
        in, decree, zCena, {.Category = OC_HRBITOV, .Kp = applied, .AnalyticWearPanel = false}, ci);
    double price = a.Price;
    bool usedVPodil = false;
    ci.PriceNoKp = nCena;
    ci.PriceBeforeWear = zCena;
    double factor = 1.0;
    price = ApplyVPodil(&in, decree, price, usedVPodil, factor);
    // The prices without wear take the same factor as the final price, so that they stay
    // comparable with it. They must be in ci before this step.
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);

    // 15.-16.
    ci.FinalPriceNoKp = price / applied;
    ci.FinalPrice = ci.ObjectPrice = price;
    // This changes only the "Is mezisoucet" flag; the prices are already settled.
    if (VyhlaskaEqual(decree, VYHLASKA_178_1994)) subtotal = false;

    // 17. Result items.
    if (result) {
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 11 : 12);
        out.SetDouble("Cena montaze", surcharge);
        out.SetDouble("Upravena cena", adjusted);
        out.SetDouble("Zakladni cena", base);
        out.SetString("Kod SKP", FormatSkpCode(method, OC_HRBITOV, 0, 0));
        out.SetDouble("K5", k5);
        out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));
        out.SetDouble("OKP", okp);
        out.SetBool("Is KKP", kkp != 0);
        // These flags follow the decree, not the value, so a coefficient of exactly 1.0 is still
        // marked as used.
        out.SetBool("Is K5", VyhlaskaAtLeast(decree, VYHLASKA_295_1995));
        out.SetBool("Is KI", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetBool("Is KP", isKp);
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("Par KKP", KpParagraf(decree));
        out.SetBool("Is mezisoucet", subtotal);
        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VPODIL", usedVPodil);
    }

    // 18. End.
    in.SetDouble("NCena", nCena);
    in.SetDouble("ZCena", zCena);
    in.SetDouble("Cena", price);
    return price;
}

void RegisterHrbitov() {
    CompleteKind("Hrbitov", &CheckHrbitov, &CreateHrbitovFrame, &ComputeHrbitov, nullptr);
}
