#include "BankSectionFrames.h"

#include "BUZAnalyza.h"
#include "MethodologyCallbacks.h"
#include "Protokoly.h"

#include <cstring>

namespace {

TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindBankPageCreator(const char* creator, const char* textItem) {
    if (creator && std::strcmp(creator, "CreateRentAnalysisFrame") == 0) return &CreateRentAnalysisFrame;
    if (creator && std::strcmp(creator, "CreateProtocolsFrame") == 0) return &CreateProtokolySection;
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

void InstallBankSectionFrames() {
    TMethodologyHooks& hooks = MethodologyHooks();
    if (hooks.FindPageCreator == &FindBankPageCreator) return;
    PreviousFinder() = hooks.FindPageCreator;
    hooks.FindPageCreator = &FindBankPageCreator;
}
