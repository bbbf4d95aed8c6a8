/*
 * Routes the report catalogue's page creation to the title page, findings and risks frames by
 * comparing creator names, and falls back to the finder that was installed earlier. Installing
 * also fills the estimate text tables. The surcharge conversion goes through a replaceable hook.
 */
#include "ReportSectionFrames.h"

#include "EstimateData.h"
#include "MethodologyCallbacks.h"
#include "Nalez.h"
#include "TitulniStranaFrame.h"

#include <cstring>

namespace {

TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindReportPageCreator(const char* creator, const char* textItem) {
    if (creator) {
        if (std::strcmp(creator, "CreateTitlePageFrame") == 0) return &CreateTitulniStranaFrame;
        if (std::strcmp(creator, "CreateFindingsFrame") == 0) return &CreateNalezFrame;
        if (std::strcmp(creator, "CreateRisksFrame") == 0) return &CreateRizikaFrame;
    }
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

void InstallReportSectionFrames() {
    EstimateTextTables() = {NalezLocationItems(), NalezHeatingItems(), NalezTechnicalStateItems()};
    TMethodologyHooks& hooks = MethodologyHooks();
    // A second call must stop here: saving our own finder as the previous one would make an
    // unknown name call itself without end.
    if (hooks.FindPageCreator == &FindReportPageCreator) return;
    // The old finder is saved before the hook is overwritten, otherwise it would be lost.
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindReportPageCreator;
}

TSurchargeIndex& SurchargeIndexHook() {
    static TSurchargeIndex hook;
    return hook;
}

uint8_t SurchargeClassIndex(uint8_t code, uint8_t decree) {
    const TSurchargeIndex& hook = SurchargeIndexHook();
    return hook ? hook(code, decree) : 0;
}
