/*
 * Fills the table of hooks through which each kind of structure gets its editing frame;
 * InstallStructureFrames must run before a hook is used.
 */
#include "StructureFrames.h"

#include "DecreeFrameCreator.h"
#include "DemoliceFrame.h"
#include "HrbitovFrame.h"
#include "JinaStavbaFrame.h"
#include "MultistavbaFrame.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "UpravaFrame.h"
#include "VXForm.h"

namespace {

TVXFrame* CreateMulti(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree, uint8_t mode) {
    if (!objectWindow) return nullptr;
    // Stored before the frame is built, so that its constructor can already read the decree from
    // the window.
    objectWindow->FrameParam = decree;
    return new TFMultistavbaFrame(objectWindow, mode);
}

} // namespace

void InstallStructureFrames() {
    TStructureFrameHooks& hooks = StructureFrameHooks();
    hooks.Studna = &CreateDecreeFrame<TFStudnaFrame>;
    hooks.JinaStavba = &CreateDecreeFrame<TFJinaStavbaFrame>;
    hooks.Demolice = &CreateDecreeFrame<TFDemoliceFrame>;
    hooks.Hrbitov = &CreateDecreeFrame<TFHrbitovFrame>;
    hooks.Uprava = &CreateDecreeFrame<TFUpravaFrame>;
    hooks.Multistavba = &CreateMulti;
}
