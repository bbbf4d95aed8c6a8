#pragma once
// The editing frames of wells, cemetery structures, outdoor works, multi-part buildings, other
// buildings and demolitions, given to the valuation kinds: each hook stores the decree in the object
// window's frame parameter and builds the frame there.

void InstallStructureFrames();
