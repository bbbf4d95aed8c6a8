/*
 * Fills the shared table returned by BuildingFrameHooks with one creation function per kind of
 * frame, so code that knows only the table can make a frame without its class; it must run before
 * a hook is called.
 */
#include "Budova.h"
#include "BuildingFrames.h"
#include "BytFrames.h"
#include "DecreeFrameCreator.h"
#include "IngFrame.h"
#include "VXForm.h"

void InstallBuildingFrames() {
    TBuildingFrameHooks& hooks = BuildingFrameHooks();
    hooks.Budova = &CreateDecreeFrame<TFBudovaFrame>;
    hooks.Hala = &CreateDecreeFrame<TFHalaFrame>;
    hooks.Domek = &CreateDecreeFrame<TFDomekFrame>;
    hooks.Chata = &CreateDecreeFrame<TFChataFrame>;
    hooks.Garaz = &CreateDecreeFrame<TFGarazFrame>;
    hooks.Vedlejsi = &CreateDecreeFrame<TFVedlejsiFrame>;
    hooks.BytBudova = &CreateDecreeFrame<TFBytBudovaFrame>;
    hooks.BytHala = &CreateDecreeFrame<TFBytHalaFrame>;
    hooks.BytDomek = &CreateDecreeFrame<TFBytDomekFrame>;
    hooks.Ing = &CreateDecreeFrame<TFIngFrame>;
}
