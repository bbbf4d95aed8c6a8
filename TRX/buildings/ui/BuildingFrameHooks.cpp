#include "Budova.h"
#include "BuildingFrames.h"
#include "BytFrames.h"
#include "IngFrame.h"
#include "VXForm.h"

namespace {

template <typename F> TVXFrame* Create(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new F(objectWindow);
}

} // namespace

void InstallBuildingFrames() {
    TBuildingFrameHooks& hooks = BuildingFrameHooks();
    hooks.Budova = &Create<TFBudovaFrame>;
    hooks.Hala = &Create<TFHalaFrame>;
    hooks.Domek = &Create<TFDomekFrame>;
    hooks.Chata = &Create<TFChataFrame>;
    hooks.Garaz = &Create<TFGarazFrame>;
    hooks.Vedlejsi = &Create<TFVedlejsiFrame>;
    hooks.BytBudova = &Create<TFBytBudovaFrame>;
    hooks.BytHala = &Create<TFBytHalaFrame>;
    hooks.BytDomek = &Create<TFBytDomekFrame>;
    hooks.Ing = &Create<TFIngFrame>;
}
