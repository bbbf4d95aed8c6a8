#include "LandFrames.h"

#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "VXForm.h"

namespace {

template <typename F> TVXFrame* Create(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new F(objectWindow);
}

} // namespace

void InstallLandFrames() {
    // The frames of the older decrees come with their own members.
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Pozemky5 = &Create<TFPozemky5Frame>;
    hooks.Pozemky6 = &Create<TFPozemky6Frame>;
    hooks.Pozemky7 = &Create<TFPozemky7Frame>;
    hooks.Pozemky8 = &Create<TFPozemky8Frame>;
}
