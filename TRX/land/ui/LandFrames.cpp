#include "LandFrames.h"

#include "Pozemky.h"

void InstallLandFrames() {
    // The land frames install their creators into LandFrameHooks() here as they are built.
}
