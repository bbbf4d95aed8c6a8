/*
 * Plugs the administrative income method into the methodology catalogue and keeps the descriptors
 * of the buildings and land valued inside it. Registration brings in the records, completes the
 * three variants, builds the descriptors missing from the registry out of one table, and last
 * hands over the list of those after 338/2001. Unregistration runs the other way, withdrawing that
 * list before it deletes anything. No descriptor pointer is kept here: lookups go back to the
 * registry by the identifier in a table row. The frame is made through a hook that is null until
 * it is installed.
 */
#include "VynosAdmin.h"

#include "AdminIncomeRecords.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "DecreeEntries.h"
#include "Income.h"
#include "IncomeRecords.h"
#include "Method.h"
#include "RecordTables.h"
#include "VXBasic.h"
#include "VXString.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kBuildingTitle = "Výnosová metoda - náklady pro odpisy";
constexpr const char* kLandTitle = "Výnosová metoda - pozemek v areálu";
// Variant names as the catalogue knows them, so the spelling must match. Their order becomes the
// order in the descriptor, where an object takes the first variant its appraisal allows.
constexpr const char* kBuildingKinds[] = {"Budova", "Hala",   "Ing stavba", "Vedlejsi stavba",
                                          "Garáž",  "Studna", "Uprava",     "Jina stavba"};

// One descriptor to build. From 617/2006 a decree has two rows, told apart by the land field
// alone.
struct TDescRow {
    const char* id;
    VyhlaskaCode decree;
    const char* land; // the land variant, null for the buildings' descriptor
    TVXMMethod* (*entry)();
};

// In the order they are built.
constexpr TDescRow kDescriptors[] = {
    {"Vyhl338VynosAdminMD", VYHLASKA_338_2001, nullptr, &GetVyhlaska338Method},
    {"Vyhl325VynosAdminMD", VYHLASKA_325_2002, nullptr, &GetVyhlaska325Method},
    {"Vyhl540VynosAdminMD", VYHLASKA_540_2002, nullptr, &GetVyhlaska540Method},
    {"Vyhl452VynosAdminMD", VYHLASKA_452_2003, nullptr, &GetVyhlaska452Method},
    {"Vyhl640VynosAdminMD", VYHLASKA_640_2004, nullptr, &GetVyhlaska640Method},
    {"Vyhl617VynosAdminMD", VYHLASKA_617_2006, nullptr, &GetVyhlaska617Method},
    {"Vyhl617VynosAdminPozemekMD", VYHLASKA_617_2006, "Pozemky 7", &GetVyhlaska617Method},
    {"Vyhl76VynosAdminMD", VYHLASKA_76_2007, nullptr, &GetVyhlaska76Method},
    {"Vyhl76VynosAdminPozemekMD", VYHLASKA_76_2007, "Pozemky 7", &GetVyhlaska76Method},
    {"Vyhl003VynosAdminMD", VYHLASKA_3_2008, nullptr, &GetVyhlaska003Method},
    {"Vyhl003VynosAdminPozemekMD", VYHLASKA_3_2008, "Pozemky 8", &GetVyhlaska003Method},
};
constexpr int kDescriptorCount = sizeof(kDescriptors) / sizeof(kDescriptors[0]);

// The registry owns the descriptors; they are found by identifier, so that a registry emptied by
// a test leaves no dangling pointer here.
TVXMethodDesc* Find(int i) {
    // Takes a row position from 0 to 10; null while that descriptor is not registered.
    return TVXRegReviewHierarchy::FindMethodDesc(kDescriptors[i].id);
}

// An unknown name gives null, which Build passes over, so the descriptor simply lacks that
// variant.
TVXMVariant* Variant(const char* name) {
    const TVariantFacts* facts = KnownVariantFacts(name);
    return facts ? UnitVariant(*facts) : nullptr;
}

// The new descriptor is not returned: callers reach it afterwards by its identifier.
void Build(const TDescRow& row) {
    auto* desc =
        new TVXMethodDesc(row.decree, row.id, VXKeptText(row.land ? kLandTitle : kBuildingTitle), nullptr);
    desc->Method = row.entry();
    // A land descriptor offers just its one named variant and must not receive the building kinds.
    if (row.land) {
        if (TVXMVariant* v = Variant(row.land)) desc->Variants.push_back(v);
        return;
    }
    for (const char* kind : kBuildingKinds)
        if (TVXMVariant* v = Variant(kind)) desc->Variants.push_back(v);
}

} // namespace

void RegisterVynosAdminClasses() {
    RegisterIncomeRecordClasses();
    RegisterAdminIncomeRecordClasses();
    for (const char* name : {"Výnosová metoda 1", "Výnosová metoda 2", "Výnosová metoda 3"})
        CompleteKind(name, &CheckVynosAdmin, &CreateVynosAdminFrame, &CalcVynosAdmin, nullptr);
    // Filled from Find after any build, so a repeated call hands over the existing descriptors
    // again.
    std::vector<const TVXMethodDesc*> recognised;
    for (int i = 0; i < kDescriptorCount; ++i) {
        if (!Find(i)) Build(kDescriptors[i]);
        // The embedded objects of 338/2001 keep Kp.
        if (kDescriptors[i].decree != VYHLASKA_338_2001) recognised.push_back(Find(i));
    }
    SetVynosAdminDescriptors(std::move(recognised));
}

void UnregisterVynosAdminClasses() {
    // Comes first, so that the list handed out at registration does not outlive the descriptors
    // deleted below.
    SetVynosAdminDescriptors({});
    std::vector<TVXMethodDesc*>& registered = TVXRegReviewHierarchy::Instance().MethodDescs;
    for (int i = kDescriptorCount - 1; i >= 0; --i) {
        TVXMethodDesc* desc = Find(i);
        if (!desc) continue;
        // The registry entry goes before the object, otherwise the registry would hold a pointer
        // to deleted memory.
        registered.erase(std::remove(registered.begin(), registered.end(), desc), registered.end());
        delete desc;
    }
}

// This getter and the ten after it use fixed row positions of the table; a row inserted or moved
// there means renumbering them.
TVXMethodDesc* GetVyhl338VynosAdminMD() {
    return Find(0);
}
TVXMethodDesc* GetVyhl325VynosAdminMD() {
    return Find(1);
}
TVXMethodDesc* GetVyhl540VynosAdminMD() {
    return Find(2);
}
TVXMethodDesc* GetVyhl452VynosAdminMD() {
    return Find(3);
}
TVXMethodDesc* GetVyhl640VynosAdminMD() {
    return Find(4);
}
TVXMethodDesc* GetVyhl617VynosAdminMD() {
    return Find(5);
}
TVXMethodDesc* GetVyhl617VynosAdminPozemekMD() {
    return Find(6);
}
TVXMethodDesc* GetVyhl76VynosAdminMD() {
    return Find(7);
}
TVXMethodDesc* GetVyhl76VynosAdminPozemekMD() {
    return Find(8);
}
TVXMethodDesc* GetVyhl003VynosAdminMD() {
    return Find(9);
}
TVXMethodDesc* GetVyhl003VynosAdminPozemekMD() {
    return Find(10);
}

// 617/2006 matches rows 5 and 6; the land test makes this one answer with row 5.
TVXMethodDesc* GetVynosAdminBuildingMD(VyhlaskaCode decree) {
    for (int i = 0; i < kDescriptorCount; ++i)
        if (!kDescriptors[i].land && VyhlaskaEqual(kDescriptors[i].decree, decree)) return Find(i);
    return nullptr;
}

// Just rows 6, 8 and 10 can match, so a decree before 617/2006 gives null.
TVXMethodDesc* GetVynosAdminLandMD(VyhlaskaCode decree) {
    for (int i = 0; i < kDescriptorCount; ++i)
        if (kDescriptors[i].land && VyhlaskaEqual(kDescriptors[i].decree, decree)) return Find(i);
    return nullptr;
}

// Returned by reference, so the installer assigns to the hook through this call.
TVynosAdminFrameCreator& VynosAdminFrameHook() {
    static TVynosAdminFrameCreator hook = nullptr;
    return hook;
}

TVXFrame* CreateVynosAdminFrame(TVXMethod* method, TVXForm* objectWindow) {
    // The hook makes the decree code the window's frame parameter before it builds the frame.
    TVynosAdminFrameCreator hook = VynosAdminFrameHook();
    if (!hook || !method || !objectWindow) return nullptr;
    return hook(method, objectWindow, method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET);
}
