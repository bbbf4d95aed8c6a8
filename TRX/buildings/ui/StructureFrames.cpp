#include "StructureFrames.h"

#include "DemoliceFrame.h"
#include "HrbitovFrame.h"
#include "JinaStavbaFrame.h"
#include "MultistavbaFrame.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "UpravaFrame.h"
#include "VXForm.h"

namespace {

template <typename F> TVXFrame* Create(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new F(objectWindow);
}

TVXFrame* CreateMulti(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree, uint8_t mode) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new TFMultistavbaFrame(objectWindow, mode);
}

} // namespace

void InstallStructureFrames() {
    TStructureFrameHooks& hooks = StructureFrameHooks();
    hooks.Studna = &Create<TFStudnaFrame>;
    hooks.JinaStavba = &Create<TFJinaStavbaFrame>;
    hooks.Demolice = &Create<TFDemoliceFrame>;
    hooks.Hrbitov = &Create<TFHrbitovFrame>;
    hooks.Uprava = &Create<TFUpravaFrame>;
    hooks.Multistavba = &CreateMulti;
}
