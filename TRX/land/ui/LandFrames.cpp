#include "LandFrames.h"

#include "Bremena.h"
#include "BremenaFrame.h"
#include "DecreeFrameCreator.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "Rybnik.h"
#include "RybnikFrame.h"
#include "VXForm.h"

void InstallLandFrames() {
    // The frames of the older decrees come with their own members.
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Pozemky5 = &CreateDecreeFrame<TFPozemky5Frame>;
    hooks.Pozemky6 = &CreateDecreeFrame<TFPozemky6Frame>;
    hooks.Pozemky7 = &CreateDecreeFrame<TFPozemky7Frame>;
    hooks.Pozemky8 = &CreateDecreeFrame<TFPozemky8Frame>;
    RybnikFrameHook() = &CreateDecreeFrame<TFRybnikFrame>;
    BremenaFrameHook() = &CreateDecreeFrame<TFBremenaFrame>;
}
