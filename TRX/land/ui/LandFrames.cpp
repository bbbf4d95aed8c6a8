/*
 * Fills the hooks of the land, growth, pond and easement kinds with functions that create their
 * editing frames. Each hook gets a template instance for one frame class, from CreateDecreeFrame
 * or, for the market land frames, from CreateMarketLandFrame. InstallLandFrames only assigns these
 * pointers and builds no frame itself.
 */
#include "LandFrames.h"

#include "Bremena.h"
#include "BremenaFrame.h"
#include "DecreeFrameCreator.h"
#include "Porosty.h"
#include "Porosty1Frame.h"
#include "Porosty2Frame.h"
#include "Porosty3Frame.h"
#include "Porosty4Frame.h"
#include "Pozemky.h"
#include "PozemkyCMFrame.h"
#include "PozemkyFrames.h"
#include "PozemkyIMFrame.h"
#include "PozemkyOldFrames.h"
#include "PozemkyPM.h"
#include "PozemkyPMFrame.h"
#include "PozemkySIMFrame.h"
#include "PozemkyTPFrame.h"
#include "Rybnik.h"
#include "RybnikFrame.h"
#include "VXForm.h"

namespace {

// The market land frames take their variant number as the window's frame parameter.
template <typename F> TVXFrame* CreateMarketLandFrame(TVXMethod*, TVXForm* objectWindow, uint8_t param) {
    // Without a window there is nothing to own the frame, so the caller gets null and must expect
    // it.
    if (!objectWindow) return nullptr;
    // Set before the frame is built, so that a constructor looking at its window already finds the
    // variant there.
    objectWindow->FrameParam = param;
    return new F(objectWindow);
}

} // namespace

// Must run before a hook is used. Running it again only assigns the same pointers. A new frame
// class needs its own line here.
void InstallLandFrames() {
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Pozemky1 = &CreateDecreeFrame<TFPozemky1Frame>;
    hooks.Pozemky2 = &CreateDecreeFrame<TFPozemky2Frame>;
    hooks.Pozemky3 = &CreateDecreeFrame<TFPozemky3Frame>;
    hooks.Pozemky4 = &CreateDecreeFrame<TFPozemky4Frame>;
    hooks.Pozemky5 = &CreateDecreeFrame<TFPozemky5Frame>;
    hooks.Pozemky6 = &CreateDecreeFrame<TFPozemky6Frame>;
    hooks.Pozemky7 = &CreateDecreeFrame<TFPozemky7Frame>;
    hooks.Pozemky8 = &CreateDecreeFrame<TFPozemky8Frame>;
    PorostyFrameHooks().Porosty1 = &CreateDecreeFrame<TFPorosty1Frame>;
    PorostyFrameHooks().Porosty2 = &CreateDecreeFrame<TFPorosty2Frame>;
    PorostyFrameHooks().Porosty3 = &CreateDecreeFrame<TFPorosty3Frame>;
    PorostyFrameHooks().Porosty4 = &CreateDecreeFrame<TFPorosty4Frame>;
    RybnikFrameHook() = &CreateDecreeFrame<TFRybnikFrame>;
    BremenaFrameHook() = &CreateDecreeFrame<TFBremenaFrame>;
    MarketLandFrameHooks().PozemkyTP = &CreateMarketLandFrame<TPozemkyTPMainFrame>;
    MarketLandFrameHooks().PozemkyPM = &CreateMarketLandFrame<TPozemkyPMMainFrame>;
    MarketLandFrameHooks().PozemkyIM = &CreateMarketLandFrame<TPozemkyIMMainFrame>;
    MarketLandFrameHooks().PozemkyCM = &CreateMarketLandFrame<TPozemkyCMMainFrame>;
    MarketLandFrameHooks().PozemkySIM = &CreateMarketLandFrame<TPozemkySIMMainFrame>;
}
