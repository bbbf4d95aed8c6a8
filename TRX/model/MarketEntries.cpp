/*
 * Builds the catalogue entries of the market valuation methods on demand and keeps one of each. A
 * getter hands its fixed texts and variant facts to Entry, which looks in the static slot table
 * first and makes the entry with its variants only when the slot is empty; later calls return the
 * same pointer. ForgetMarketEntries empties the table, so the next getter call builds afresh.
 */
#include "MarketEntries.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "RecordTables.h"

#include <initializer_list>
#include <vector>

namespace {

// eCount must stay last, as it sizes the slot table and ends the loop in ForgetMarketEntries.
enum TEntry { eVecnaThu, ePozemkyPM, ePozemkyTP, ePozemkyIM, ePozemkySIM, ePorovnavaci, eVynosova, eCount };

TVXMMethod*& Slot(TEntry e) {
    static TVXMMethod* slots[eCount] = {};
    return slots[e];
}

TVXMMethod* Entry(TEntry e, const char* name, uint16_t kind, const char* title,
                  std::initializer_list<TVariantFacts> variants) {
    TVXMMethod*& slot = Slot(e);
    // A filled slot wins and the other arguments are not looked at, so one TEntry must stand for
    // one set of facts.
    if (slot) return slot;
    // The variants first, as their units make them before the entry.
    std::vector<TVXMVariant*> made;
    for (const TVariantFacts& f : variants)
        made.push_back(UnitVariant(f));
    slot = new TVXMMethod(VXKeptText(name), kind, VXKeptText(title));
    slot->Variants = made;
    return slot;
}

} // namespace

TVXMMethod* RegisterVecnaThu() {
    return Entry(eVecnaThu, "Věcná hodnota", 1, "Věcná hodnota", {{"Vecna THU", 210}, {"Vecna VARSAN", 210}});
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
                 {{"POROVNAVACI_HODNOTA_VAR", 212, 1}});
}

TVXMMethod* GetMethodVynosovaHodnota() {
    return Entry(
        eVynosova, "Výnosová hodnota", 1,
        "Výnosová hodnota je hodnota, kterou by bylo nutné při dané úrokové mířemít uloženu v bance, aby "
        "její výnos byl stejný jako výnos z nemovitosti.",
        {{"VYNOSOVA_HODNOTA_VAR1_ZMOR", 211, 35},
         {"VYNOSOVA_HODNOTA_VAR2_ZMOR", 211, 36},
         {"VYNOSOVA_HODNOTA_VAR3_ZMOR", 211, 37},
         {"VYNOSOVA_HODNOTA_VAR4_ZMOR", 211, 37}});
}

// Only the pointers are dropped; nothing is deleted here. After a rebuild a getter returns a
// different object from the one fetched before.
void ForgetMarketEntries() {
    for (int e = 0; e < eCount; ++e)
        Slot(static_cast<TEntry>(e)) = nullptr;
}
