#include "MarketEntries.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "IncomeRecords.h"
#include "RecordTables.h"

#include <initializer_list>
#include <vector>

namespace {

enum TEntry { eVecnaThu, ePozemkyPM, ePozemkyTP, ePozemkyIM, ePozemkySIM, ePorovnavaci, eVynosova, eCount };

TVXMMethod*& Slot(TEntry e) {
    static TVXMMethod* slots[eCount] = {};
    return slots[e];
}

TVXMMethod* Entry(TEntry e, const char* name, uint16_t kind, const char* title,
                  std::initializer_list<TVariantFacts> variants) {
    TVXMMethod*& slot = Slot(e);
    if (slot) return slot;
    // The variants first, as their units make them before the entry.
    std::vector<TVXMVariant*> made;
    for (const TVariantFacts& f : variants)
        made.push_back(CatalogueVariant(f));
    slot = new TVXMMethod(VXKeptText(name), kind, VXKeptText(title));
    slot->Variants = made;
    return slot;
}

TVariantFacts VecnaThu(const char* name) {
    return TVariantFacts{name,
                         210,
                         0,
                         207,
                         "Věcná hodnota dle THU",
                         "Ocenění stavby věcnou hodnotou dle THU",
                         "BUZ Věcná hodnota KOM"};
}

TVariantFacts Vynosova(const char* name, const char* title, uint8_t number) {
    return TVariantFacts{name,
                         211,
                         number,
                         204,
                         title,
                         "Výnosová metoda tržního oceňování",
                         "BUZ Výnosová hodnota",
                         DC_VYNOSOVA_TRH(),
                         DC_VYNOSOVA_TRH_BUZ_V()};
}

} // namespace

TVXMMethod* RegisterVecnaThu() {
    return Entry(eVecnaThu, "Věcná hodnota", 1, "Věcná hodnota",
                 {VecnaThu("Vecna THU"), VecnaThu("Vecna VARSAN")});
}

TVXMMethod* GetMethodPozemkyPM() {
    return Entry(ePozemkyPM, "Pozemky PM", 0, "Tržní ocenění pozemků porovnávací metodu",
                 {{"Pozemky PM", 202}});
}

TVXMMethod* GetMethodPozemkyTP() {
    return Entry(ePozemkyTP, "Pozemky TP", 0, "Tržní ocenění pozemků metodou třídy polohy",
                 {{"Pozemky TP BUZ", 201, 1}, {"Pozemky TP", 201}});
}

TVXMMethod* GetMethodPozemkyIM() {
    return Entry(ePozemkyIM, "Pozemky IM", 0, "Tržní ocenění pozemků indexovou metodu",
                 {{"Pozemky IM", 200}});
}

TVXMMethod* GetMethodPozemkySIM() {
    return Entry(ePozemkySIM, "Pozemky SIM", 0, "Tržní ocenění pozemků srovnávací indexovou metodu",
                 {{"Pozemky SIM", 203}});
}

TVXMMethod* GetMethodPorovnavaciHodnota() {
    return Entry(ePorovnavaci, "Porovnávací hodnota", 1,
                 "Porovnávací hodnota je zprůměrování cen několika realizovaných prodejů.",
                 {{"POROVNAVACI_HODNOTA_VAR", 212, 1, 202, "Porovnávací metoda",
                   "Porovnávací metoda tržního oceňování", "BUZ Porovnávací metoda"}});
}

TVXMMethod* GetMethodVynosovaHodnota() {
    return Entry(
        eVynosova, "Výnosová hodnota", 1,
        "Výnosová hodnota je hodnota, kterou by bylo nutné při dané úrokové mířemít uloženu v bance, aby "
        "její výnos byl stejný jako výnos z nemovitosti.",
        {Vynosova("VYNOSOVA_HODNOTA_VAR1_ZMOR", "ŽMOR Konstantní zisk po neomezenou dobu", 35),
         Vynosova("VYNOSOVA_HODNOTA_VAR2_ZMOR", "ŽMOR Konstantní zisk + rostoucí výnos", 36),
         Vynosova("VYNOSOVA_HODNOTA_VAR3_ZMOR", "ŽMOR Konstantní zisk + rostoucí výnos + inflace", 37),
         Vynosova("VYNOSOVA_HODNOTA_VAR4_ZMOR", "ŽMOR Ocenění bytových domů výnosovým způsobem", 37)});
}

void ForgetMarketEntries() {
    for (int e = 0; e < eCount; ++e)
        Slot(static_cast<TEntry>(e)) = nullptr;
}
