#include "CatalogueVariants.h"

#include "AdminIncomeRecords.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "ComparisonRecords.h"
#include "CostValueRecords.h"
#include "EasementRecords.h"
#include "GrowthRecords.h"
#include "HouseRecords.h"
#include "IncomeRecords.h"
#include "LandRecords.h"
#include "MarketComparisonRecords.h"
#include "MarketEntries.h"
#include "MarketLandRecords.h"
#include "PondRecords.h"
#include "RecordTables.h"
#include "StructureRecords.h"

#include <cstring>

namespace {

// Texts for the rows of kKnown, in UTF-8 like the rest of the table. kKom, kKos, kFlat and
// kIncomeTemplate fill the calculation template column; kHouse, kCottage and kThuTitle fill the
// title; kThuLong, kIncomeLong and kPosition fill the second title. Changing one changes each row
// that uses it.
constexpr const char* kKom = "BUZ Věcná hodnota KOM";
constexpr const char* kKos = "BUZ Věcná hodnota KOS";
constexpr const char* kFlat = "Byt budova hala";
constexpr const char* kHouse = "Rodinný a rekreační dům, rekreační chalupa";
constexpr const char* kCottage = "Rekreační a zahrádkářská chata";
constexpr const char* kThuTitle = "Věcná hodnota dle THU";
constexpr const char* kThuLong = "Ocenění stavby věcnou hodnotou dle THU";
constexpr const char* kIncomeLong = "Výnosová metoda tržního oceňování";
constexpr const char* kIncomeTemplate = "BUZ Výnosová hodnota";
constexpr const char* kPosition = "Ocenění pozemků metodou třídy polohy";

// Name, kind, variant number, icon, title, second title, calculation template, input, result.
const TVariantFacts kKnown[] = {
    // Buildings and halls, with the flats and units in them.
    {"Budova", 0, 0, 1, "Budova", nullptr, kKom, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Budova BUZK", 0, 1, 1, "Budova", nullptr, kKom, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Hala", 1, 0, 2, "Hala", nullptr, kKom, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Hala BUZK", 1, 1, 2, "Hala", nullptr, kKom, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Byt v budově", 7, 0, 3, "Byt v budově", nullptr, kFlat, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Byt v hale", 8, 0, 4, "Byt v hale", nullptr, kFlat, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V},
    {"Nebytová jednotka v budově", 10, 0, 3, "Nebytová jednotka v budově", nullptr, kFlat, &DC_BUDOVA_A_HALA,
     &DC_BUDOVA_A_HALA_V},
    {"Nebytová jednotka v hale", 11, 0, 4, "Nebytová jednotka v hale", nullptr, kFlat, &DC_BUDOVA_A_HALA,
     &DC_BUDOVA_A_HALA_V},
    // Engineering structures.
    {"Ing stavba", 2, 0, 10, "Inženýrská stavba", nullptr, kKos, &DC_ING_STAVBA, &DC_ING_STAVBA_V},
    {"Ing stavba BUZK", 2, 1, 10, "Inženýrská stavba", nullptr, kKos, &DC_ING_STAVBA, &DC_ING_STAVBA_V},
    // Family houses, cottages, ancillary buildings, garages and the units in a family house.
    {"Domek", 3, 0, 5, kHouse, nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Domek BUZK", 3, 1, 5, kHouse, nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Chata", 4, 0, 8, kCottage, nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Chata BUZK", 4, 1, 8, kCottage, nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Garáž", 6, 0, 9, "Garáž", nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Garáž BUZK", 6, 1, 9, "Garáž", nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Vedlejsi stavba", 5, 0, 14, "Vedlejší stavba", nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Vedlejsi stavba BUZK", 5, 1, 14, "Vedlejší stavba", nullptr, kKom, &DC_DOMKY, &DC_DOMEK_V},
    {"Byt domek", 9, 0, 6, "Byt v rodinném domě", nullptr, "Byt domek", &DC_DOMKY, &DC_DOMEK_V},
    {"Nebyt domek", 12, 0, 7, "Nebytová jednotka v rodinném domě", nullptr, "Byt domek", &DC_DOMKY,
     &DC_DOMEK_V},
    // Other structures.
    {"Studna", 13, 0, 16, "Studna", nullptr, kKos, &DC_STUDNA, &DC_STUDNA_V},
    {"Jina stavba", 18, 0, 12, "Jiná stavba", nullptr, "Jina stavba", &DC_JINA_STAVBA, &DC_JINA_STAVBA_V},
    {"Demolice", 17, 0, 11, "Demolice", nullptr, "Demolice", &DC_DEMOLICE, &DC_DEMOLICE_V},
    {"Hrbitov", 16, 0, 13, "Hřbitovní stavba", nullptr, "Hrbitov", &DC_HRBITOVNI_STAVBA,
     &DC_HRBITOVNI_STAVBA_V},
    {"Uprava", 15, 0, 15, "Paušální ocenění venkovních úprav", nullptr, "BUZ Věcná hodnota POS", &DC_UPRAVA,
     &DC_UPRAVA_V},
    {"Stavba z více konstrukčních systémů", 21, 0, 22, "Stavba z více konstrukčních systémů", nullptr,
     "Multistavba Konstrukce", &DC_MULTISTAVBA, &DC_MULTISTAVBA_V},
    {"Stavba s víceúčelovým užitím", 22, 0, 23, "Stavba s víceúčelovým užitím", nullptr, "Multistavba Uziti",
     &DC_MULTISTAVBA, &DC_MULTISTAVBA_V},
    // Land, growths and ponds under a decree.
    {"Pozemky 1", 19, 0, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 2", 19, 1, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 3", 19, 2, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 4", 19, 3, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 5", 19, 4, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 6", 19, 5, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 7", 19, 6, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Pozemky 8", 19, 7, 17, "Pozemky", nullptr, "Pozemek", &DC_POZEMKY, &DC_POZEMKY_V},
    {"Porosty 1", 20, 0, 19, "Porosty", nullptr, "Porosty", &DC_POROSTY, &DC_POROSTY_V},
    {"Porosty 2", 20, 1, 19, "Porosty", nullptr, "Porosty", &DC_POROSTY, &DC_POROSTY_V},
    {"Porosty 3", 20, 2, 19, "Porosty", nullptr, "Porosty", &DC_POROSTY, &DC_POROSTY_V},
    {"Porosty 4", 20, 3, 19, "Porosty", nullptr, "Porosty", &DC_POROSTY, &DC_POROSTY_V},
    {"Porosty 5", 20, 4, 19, "Porosty", nullptr, "Porosty", &DC_POROSTY, &DC_POROSTY_V},
    {"Rybnik", 14, 0, 18, "Rybníky, vodní nádrže a ostatní vodní díla", nullptr, "Rybnik", &DC_RYBNIK,
     &DC_RYBNIK_V},
    // Easements.
    {"Věcná břemena", 104, 0, 20, nullptr, nullptr, "VBremena", &DC_VECNA_BREMENA, &DC_VECNA_BREMENA_V},
    // Administrative income and comparison.
    {"Výnosová metoda 1", 103, 0, 26, nullptr, nullptr, "VynosAdmin1", &DC_VYNOSOVA, &DC_VYNOSOVA_V},
    {"Výnosová metoda 2", 103, 1, 26, nullptr, nullptr, "VynosAdmin2", &DC_VYNOSOVA, &DC_VYNOSOVA_V},
    {"Výnosová metoda 3", 103, 2, 26, nullptr, nullptr, "VynosAdmin3", &DC_VYNOSOVA, &DC_VYNOSOVA_V},
    {"PorovAdminByt", 50, 0, 25, nullptr, nullptr, "PorovAdmin", &DC_POROV_ADMIN_B, &DC_POROV_ADMIN_V},
    {"PorovAdminGaraz", 51, 0, 25, nullptr, nullptr, "PorovAdmin", &DC_POROV_ADMIN_G, &DC_POROV_ADMIN_V},
    {"PorovAdminChata", 52, 0, 25, nullptr, nullptr, "PorovAdmin", &DC_POROV_ADMIN_CH, &DC_POROV_ADMIN_V},
    // Market land methods.
    {"Pozemky TP", 201, 0, 205, "Pozemky TP", kPosition, "Pozemky TP", &DC_POZEMKY_TP, &DC_POZEMKY_TP_V},
    {"Pozemky TP BUZ", 201, 1, 205, "Pozemky TP BUZ", "Ocenění pozemků metodou třídy polohy podle BÚZ",
     "Pozemky TP", &DC_POZEMKY_TP, &DC_POZEMKY_TP_V},
    {"Pozemky IM", 200, 0, 205, "Pozemky IM", "Tržní ocenění pozemků indexovou metodou", "Pozemky IM",
     &DC_POZEMKY_IM, &DC_POZEMKY_IM_V},
    {"Pozemky SIM", 203, 0, 205, "Pozemky SIM", "Tržní ocenění pozemků indexovou metodou", "Pozemky SIM",
     &DC_POZEMKY_SIM, &DC_POZEMKY_SIM_V},
    {"Pozemky CM", 204, 0, 205, "Pozemky CM", "Tržní ocenění pozemků jednotkovými cenami", "Pozemky CM",
     &DC_POZEMKY_CM, &DC_POZEMKY_CM_V},
    {"Pozemky PM", 202, 0, 205, "Pozemek", "Tržní ocenění pozemků porovnávací metodou", "BUZ Pozemek",
     &DC_POZEMKY_PM, &DC_POZEMKY_PM_V},
    // Cost value by price indicators, market comparison and market income.
    {"Vecna THU", 210, 0, 207, kThuTitle, kThuLong, kKom, &DC_VECNA_THU, &DC_VECNA_THU_V},
    {"Vecna VARSAN", 210, 0, 207, kThuTitle, kThuLong, kKom, &DC_VECNA_THU, &DC_VECNA_THU_V},
    {"POROVNAVACI_HODNOTA_VAR", 212, 1, 202, "Porovnávací metoda", "Porovnávací metoda tržního oceňování",
     "BUZ Porovnávací metoda", &DC_POROVNAVACI_TRH, &DC_POROVNAVACI_TRH_V},
    {"VYNOSOVA_HODNOTA_VAR1_ZMOR", 211, 35, 204, "ŽMOR Konstantní zisk po neomezenou dobu", kIncomeLong,
     kIncomeTemplate, &DC_VYNOSOVA_TRH, &DC_VYNOSOVA_TRH_BUZ_V},
    {"VYNOSOVA_HODNOTA_VAR2_ZMOR", 211, 36, 204, "ŽMOR Konstantní zisk + rostoucí výnos", kIncomeLong,
     kIncomeTemplate, &DC_VYNOSOVA_TRH, &DC_VYNOSOVA_TRH_BUZ_V},
    {"VYNOSOVA_HODNOTA_VAR3_ZMOR", 211, 37, 204, "ŽMOR Konstantní zisk + rostoucí výnos + inflace",
     kIncomeLong, kIncomeTemplate, &DC_VYNOSOVA_TRH, &DC_VYNOSOVA_TRH_BUZ_V},
    {"VYNOSOVA_HODNOTA_VAR4_ZMOR", 211, 37, 204, "ŽMOR Ocenění bytových domů výnosovým způsobem", kIncomeLong,
     kIncomeTemplate, &DC_VYNOSOVA_TRH, &DC_VYNOSOVA_TRH_BUZ_V},
    {nullptr, 0},
};

bool IsCostValueByIndicators(const char* name) {
    return std::strcmp(name, "Vecna THU") == 0 || std::strcmp(name, "Vecna VARSAN") == 0;
}

// Turns a row of facts into a heap variant with placeholder operations. The constructor takes icon
// before the titles and the variant number after the template, which differs from the field order
// of TVariantFacts, so the arguments cannot simply be copied in row order. Calling inputClass and
// resultClass here is what first builds those record classes if nothing has used them yet; a row
// without them gives null classes. The 1 near the end is the owned flag, which lets the registry's
// Clear delete the object.
TVXMVariant* Declare(const TVariantFacts& f) {
    // Without a template name the variant has no calculation sheet yet: an empty one.
    return new TVXMVariant(VXKeptText(f.name), f.kind, f.icon, VXKeptText(f.title), VXKeptText(f.longTitle),
                           f.templateName ? VXKeptText(f.templateName) : "", f.variantNumber,
                           f.inputClass ? f.inputClass() : nullptr, f.resultClass ? f.resultClass() : nullptr,
                           &VXCheckNothing, &VXCreateNoFrame, &VXComputeNotGiven, 1, nullptr);
}

} // namespace

const TVariantFacts* KnownVariants() {
    // A caller walks on from this first row until it meets a null name; there is no separate
    // count, so new rows must go before that last row.
    return kKnown;
}

// Searches the table from the top with an exact byte comparison, so case, spaces and accents all
// count: "Hala BUZK" finds kind 1 with variant number 1, while "hala" finds nothing. It expects
// the UTF-8 name, before any Utf8ToVX conversion, and the name must not be null. Kind and variant
// number are not keys: "Vecna THU" and "Vecna VARSAN" share both and still have separate rows.
const TVariantFacts* KnownVariantFacts(const char* name) {
    // The loop stops on the null name of the closing row, before strcmp could be given that null.
    for (const TVariantFacts* f = kKnown; f->name; ++f)
        if (std::strcmp(f->name, name) == 0) return f;
    return nullptr;
}

// Takes the name in two forms: the converted one for the registry and the original UTF-8 one for
// the table.
TVXMVariant* UnitVariant(const TVariantFacts& f) {
    // The converted text is held in a local variable because c_str points into it and must stay
    // valid during the search.
    const TVXString cp = Utf8ToVX(f.name);
    // A variant that is already registered wins and is returned as it is, even if the kind or
    // number in f differs from its own.
    if (TVXMVariant* found = TVXRegReviewHierarchy::FindVariant(cp.c_str())) return found;
    const TVariantFacts* known = KnownVariantFacts(f.name);
    // A table row replaces the caller's facts as a whole and is not merged with them. Asking for
    // "Budova" with just a kind still yields icon 1, the kKom template and both record classes.
    // For a name outside the table the caller's facts are used unchanged.
    return Declare(known ? *known : f);
}

// Entry point for the catalogue builders. It differs from UnitVariant just for the two cost value
// names, which must not be declared from their table rows.
TVXMVariant* CatalogueVariant(const TVariantFacts& f) {
    if (IsCostValueByIndicators(f.name)) {
        const TVXString cp = Utf8ToVX(f.name);
        // Searching first avoids calling the registration again when the variant is already there.
        if (TVXMVariant* found = TVXRegReviewHierarchy::FindVariant(cp.c_str())) return found;
        RegisterVecnaThu();
        // The second search picks up what the registration has added. It gives null if the name is
        // still not registered, so callers have to allow for that.
        return TVXRegReviewHierarchy::FindVariant(cp.c_str());
    }
    return UnitVariant(f);
}

// Fills the remaining facts with their defaults: icon 0, no titles, no template and no record
// classes. They matter just for a name outside the table. For "Chata" the table supplies icon 8
// and the rest, and the kind passed in has no effect.
TVXMVariant* CatalogueVariant(const char* name, uint16_t kind, uint8_t variantNumber) {
    return CatalogueVariant(TVariantFacts{name, kind, variantNumber});
}

bool IsDeclaredVariant(const TVXMVariant* variant) {
    return variant && variant->Owned == 1 && variant->Compute == &VXComputeNotGiven;
}
