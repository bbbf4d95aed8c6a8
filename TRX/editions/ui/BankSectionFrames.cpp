/*
 * Connects the bank editions' report sections to shared code that knows them only through hooks.
 * InstallBankSectionFrames sets the dialog and frame hooks and puts FindBankPageCreator in front
 * of the finder already registered. A lookup then compares the creator's name with the bank
 * sections first and passes unknown names on to that earlier finder.
 */
#include "BankSectionFrames.h"

#include "BUZAnalyza.h"
#include "BUZPrehledJednotek.h"
#include "BUZPrehledJednotekTypy.h"
#include "BUZRekapitulace.h"
#include "BUZTitulniStranaFrame.h"
#include "BUZVecnaFrame.h"
#include "MethodologyCallbacks.h"
#include "PorovTrhFrame2.h"
#include "Protokoly.h"
#include "VecnaThu.h"

#include <cstring>

namespace {

// Returns a reference, so the installer can assign the pointer that the lookup reads later.
TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindBankPageCreator(const char* creator, const char* textItem) {
    if (creator && std::strcmp(creator, "CreateRentAnalysisFrame") == 0) return &CreateRentAnalysisFrame;
    if (creator && std::strcmp(creator, "CreateBankTitlePageFrame") == 0) return &CreateBankTitlePageFrame;
    if (creator && std::strcmp(creator, "CreateUnitOverviewFrame") == 0) return &CreatePrehledJednotekSection;
    if (creator && std::strcmp(creator, "CreateFutureUnitOverviewFrame") == 0)
        return &CreatePrehledJednotekBSSection;
    if (creator && std::strcmp(creator, "CreateRecapitulationFrame") == 0) return &CreateRecapitulationFrame;
    if (creator && std::strcmp(creator, "CreateFutureRecapitulationFrame") == 0)
        return &CreateFutureRecapitulationFrame;
    if (creator && std::strcmp(creator, "CreateProtocolsFrame") == 0) return &CreateProtokolySection;
    auto previous = PreviousFinder();
    // With no earlier finder the answer is null.
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

void InstallBankSectionFrames() {
    TPorovTrhTypeDialogs& dialogs = PorovTrhTypeDialogs();
    dialogs.EditGarageType = &EditGarageTypePrice;
    dialogs.EditNonResidentialType = &EditNonResidentialTypePrice;
    VecnaThuFrameHooks().CreateBUZVecnaFrame = &CreateBUZVecnaFrame;
    TMethodologyHooks& hooks = MethodologyHooks();
    // A second installation would store this finder as its own predecessor, and an unknown name
    // would then recurse without end.
    if (hooks.FindPageCreator == &FindBankPageCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindBankPageCreator;
}
