#pragma once
// The editing frames of land, growths and ponds, installed into the hooks of their kinds.

// Installs every frame creator of the land folder's kinds; runs at start-up beside the buildings'.
void InstallLandFrames();
