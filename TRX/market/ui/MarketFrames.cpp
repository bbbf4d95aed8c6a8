/*
 * Extends the methodology catalogue's page lookup with a fixed table of page names and their
 * creators, and plugs frame constructors into hooks owned by other modules. A lookup tries the
 * table first and then the finder that was installed before, so finders form a chain.
 * InstallMarketFrames builds that chain by saving the current finder and then putting its own in
 * front.
 */
#include "MarketFrames.h"

#include "DecreeFrameCreator.h"
#include "MethodologyCallbacks.h"
#include "OceneniFrame.h"
#include "PorovAdminFrame.h"
#include "PorovTrhFrame.h"
#include "TrhWindows.h"
#include "VynosAdmin.h"
#include "VynosFrame.h"
#include "VynosTrh.h"
#include "VynosTrhFrame.h"

#include <cstring>

namespace {

TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

struct TPageCreatorName {
    const char* name;
    TVXReviewInterfaceItem::PageCreator creator;
};

constexpr TPageCreatorName kPages[] = {
    {"CreateValuationFrame", &CreateOceneniFrame},
    {"CreateCostValueFrame", &CreateVecnaTrhWindow},
    {"CreateFutureCostValueFrame", &CreateVecnaFTrhWindow},
    {"CreateMarketLandFrame", &CreatePozemkyTrhWindow},
    {"CreateFutureMarketLandFrame", &CreatePozemkyTrhWindowF},
    {"CreateMarketComparisonFrame", &CreatePorovTrhWindow},
    {"CreateFutureMarketComparisonFrame", &CreatePorovTrhWindowF},
    {"CreateMarketIncomeFrame", &CreateVynosTrhWindow},
    {"CreateFutureMarketIncomeFrame", &CreateVynosTrhWindowF},
};

TVXReviewInterfaceItem::PageCreator FindMarketPageCreator(const char* creator, const char* textItem) {
    if (creator)
        for (const TPageCreatorName& page : kPages)
            if (std::strcmp(creator, page.name) == 0) return page.creator;
    // A null name or one outside the table falls through to the earlier finder; without one the
    // result is null.
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

void InstallMarketFrames() {
    VynosAdminFrameHook() = &CreateDecreeFrame<TFVynosFrame>;
    InstallPorovAdminFrame();
    InstallPorovTrhFrames();
    VynosTrhFrameHooks().Create = &MakeVynosTrhFrame;
    TMethodologyHooks& hooks = MethodologyHooks();
    // Storing this finder as its own predecessor would make an unknown name recurse without end.
    if (hooks.FindPageCreator == &FindMarketPageCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindMarketPageCreator;
}
