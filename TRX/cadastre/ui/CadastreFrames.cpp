/*
 * Hooks the cadastre windows into the program by filling callback slots owned by others: page
 * creation is chained in front of the finder already there, while the lexicon opener is simply
 * overwritten.
 */
#include "CadastreFrames.h"

#include "ElektronickyPodpis.h"
#include "FLexikon.h"
#include "LVFrame.h"
#include "MethodologyCallbacks.h"
#include "PolohaFrame.h"
#include "ToolWindowHooks.h"
#include "VXForm.h"

#include <QApplication>

#include <cstring>

namespace {

// Function-local storage shared by the finder and the installer; null until a finder has been
// displaced.
TVXReviewInterfaceItem::PageCreator (*&PreviousFinder())(const char*, const char*) {
    static TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
    return previous;
}

TVXReviewInterfaceItem::PageCreator FindCadastrePageCreator(const char* creator, const char* textItem) {
    if (creator) {
        if (std::strcmp(creator, "CreateLocationFrame") == 0) return &CreatePolohaFrame;
        if (std::strcmp(creator, "CreateOwnershipSheetFrame") == 0) return &CreateLVFrame;
    }
    auto previous = PreviousFinder();
    return previous ? previous(creator, textItem) : nullptr;
}

} // namespace

void InstallCadastreFrames() {
    TMethodologyHooks& hooks = MethodologyHooks();
    // A repeated install must not save this finder as its own predecessor, or an unknown name
    // would recurse endlessly.
    if (hooks.FindPageCreator != &FindCadastrePageCreator) {
        PreviousFinder() = hooks.FindPageCreator;
        hooks.FindPageCreator = &FindCadastrePageCreator;
    }
    ToolWindowHooks().OpenLexikon = [] {
        TVXForm* main = TVXForm::MainForm();
        ShowLexikonBrowser(0, main ? main->FormWidget() : QApplication::activeWindow());
    };
    InstallCertificatePrompt();
}
