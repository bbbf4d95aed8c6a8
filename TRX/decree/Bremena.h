#pragma once
// Easements valued as objects of their own kind ("Věcná břemena"): from rents, from usual prices,
// from a given annual benefit or as a lump sum, times the duration factor, reduced by the ownership
// share and counted separately, added or deducted.

#include "VXBasic.h"
#include "VyhlaskaCode.h"

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;

const SelItem* BremenaDruhItems();
const SelItem* BremenaTypItems();

bool CheckBremena(TVXMethod* method, TVXConsistList& list);
// The easement's price, negative when it is deducted.
double ComputeBremena(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// The easement frame comes from the widget layer, given the decree byte of the method's descriptor
// for the object window; while unset no frame is created.
using TBremenaFrameCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree);
TBremenaFrameCreator& BremenaFrameHook();
TVXFrame* CreateBremenaFrame(TVXMethod* method, TVXForm* objectWindow);

// Registers the easement records and completes the kind with the operations above; a second call
// completes it again.
void RegisterBremena();
// The records live until the program ends.
void UnregisterBremena();
