#pragma once
// The common creator behind the decree frame hooks: the decree byte becomes the object window's
// frame parameter before the frame is built, since the frame reads it while it builds.

#include "VXForm.h"
#include "VyhlaskaCode.h"

class TVXFrame;
class TVXMethod;

template <typename F> TVXFrame* CreateDecreeFrame(TVXMethod*, TVXForm* objectWindow, VyhlaskaCode decree) {
    if (!objectWindow) return nullptr;
    objectWindow->FrameParam = decree;
    return new F(objectWindow);
}
