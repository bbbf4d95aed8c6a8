#pragma once
// Land valued by a price decree (object kind 19): the eight variants "Pozemky 1" to "Pozemky 8",
// one per generation of the decrees' land paragraphs, with their check, frames, computation and the
// conversion of the input when a land object changes variant.

#include "MethodSupport.h"

struct CalcInfo;
class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXMVariant;

// The editing frames come from the widget layer; an unset hook creates no frame. Each creator is
// given the decree byte of the method's descriptor (bank flag included), which it stores as the
// object window's frame parameter before it builds the frame.
struct TLandFrameHooks {
    using Creator = TFrameCreator;
    Creator Pozemky1 = nullptr;
    Creator Pozemky2 = nullptr;
    Creator Pozemky3 = nullptr;
    Creator Pozemky4 = nullptr;
    Creator Pozemky5 = nullptr;
    Creator Pozemky6 = nullptr;
    Creator Pozemky7 = nullptr;
    Creator Pozemky8 = nullptr;
};
TLandFrameHooks& LandFrameHooks();

// Registers the land records (once) and completes the eight variants with the operations below;
// runs before the methodology catalogue is built, and a repeated call completes them again.
void RegisterPozemky();
// Gives the eight variants back their declared operations; the records stay registered.
void UnregisterPozemky();

// Findings about the plots, their areas and prices, the built-up areas and the ownership share.
bool CheckPozemky(TVXMethod* method, TVXConsistList& list);

TVXFrame* CreatePozemky1Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky2Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky3Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky4Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky5Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky6Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky7Frame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreatePozemky8Frame(TVXMethod* method, TVXForm* objectWindow);

// Prices the land object by its decree; returns the land price.
double CalcPozemky(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// After a switch from the previous variant: keeps the meaning of the plots' kinds where the lists
// of the two generations differ.
void ConvertPozemky(TVXMethod* method, TVXMVariant* previous);
