#include "StructureFrames.h"

#include "DemoliceFrame.h"
#include "JinaStavbaFrame.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "VXForm.h"

namespace {

template <typename F> TVXFrame* Create(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new F(objectWindow);
}

} // namespace

void InstallStructureFrames() {
    TStructureFrameHooks& hooks = StructureFrameHooks();
    hooks.Studna = &Create<TFStudnaFrame>;
    hooks.JinaStavba = &Create<TFJinaStavbaFrame>;
    hooks.Demolice = &Create<TFDemoliceFrame>;
}
