#include "MarketFrames.h"

#include "DecreeFrameCreator.h"
#include "MethodologyCallbacks.h"
#include "OceneniFrame.h"
#include "VynosAdmin.h"
#include "VynosFrame.h"
#include "PorovAdminFrame.h"
#include "PorovTrhFrame.h"
#include "VynosTrh.h"
#include "VynosTrhFrame.h"

#include <cstring>

namespace {

TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindMarketPageCreator(const char* creator, const char* textItem) {
    if (creator && std::strcmp(creator, "CreateValuationFrame") == 0) return &CreateOceneniFrame;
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
    if (hooks.FindPageCreator == &FindMarketPageCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindMarketPageCreator;
}
