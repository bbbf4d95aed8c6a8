#pragma once
// The administrative income method of the decrees 338/2001 to 3/2008 (object kind "Výnosová
// hodnota"): the rents are capitalised by the purpose of use, the buildings (and from 617/2006 the
// land of a complex) embedded in the method's input are valued by the cost method, and from
// 617/2006 the income value is combined with that cost value by the group of the property.
//
// How a method plugs into the methodology catalogue (every income and comparison method does so):
// - At start-up, before the catalogue is built, the method's registration registers its records
//   (idempotent), completes the variants the catalogue declared (by name, with CompleteKind) with
//   its check, frame and compute operations, and builds the descriptors of objects it embeds; a
//   second call reuses what exists. The records live until the program ends; variants and
//   descriptors belong to the catalogue registry.
// - The catalogue lists the variants in the methodologies' descriptors; an object created in a
//   section takes one method per descriptor with the first variant its appraisal allows.
// - Check (method, findings): adds errors and warnings with the item each concerns; the catalogue
//   never stops a computation for them, a caller that must (embedded objects) checks first.
// - Compute (method, summary record, result record): returns the price, fills the result record and
//   sets the summary record's flags and price fields. TVXObject::GetPrice passes a scratch record.
// - Frame (method, object window): sets the window's frame parameter and builds the variant's frame
//   through a hook that the widget layer installs (InstallMarketFrames); no hook, no frame.
// - Report: the report run processes the variant's template with "Object" and "Method" on the data
//   stack; report functions reach the method's records from there.

#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXMethodDesc;
class TVXObject;
struct CalcInfo;
struct SelItem;

// Registers the records, completes "Výnosová metoda 1" to "3" and builds the eleven descriptors of
// the embedded buildings and land; hands the ten of the codes 7 to 13 to IsVynosAdminMethod.
void RegisterVynosAdminClasses();
// Hands an empty list to IsVynosAdminMethod and deletes the descriptors.
void UnregisterVynosAdminClasses();

// The descriptors of the embedded objects (null before the registration).
TVXMethodDesc* GetVyhl338VynosAdminMD();
TVXMethodDesc* GetVyhl325VynosAdminMD();
TVXMethodDesc* GetVyhl540VynosAdminMD();
TVXMethodDesc* GetVyhl452VynosAdminMD();
TVXMethodDesc* GetVyhl640VynosAdminMD();
TVXMethodDesc* GetVyhl617VynosAdminMD();
TVXMethodDesc* GetVyhl617VynosAdminPozemekMD();
TVXMethodDesc* GetVyhl76VynosAdminMD();
TVXMethodDesc* GetVyhl76VynosAdminPozemekMD();
TVXMethodDesc* GetVyhl003VynosAdminMD();
TVXMethodDesc* GetVyhl003VynosAdminPozemekMD();
// The building descriptor of the decree (codes 6 to 13), the land descriptor (11 to 13); else null.
TVXMethodDesc* GetVynosAdminBuildingMD(VyhlaskaCode decree);
TVXMethodDesc* GetVynosAdminLandMD(VyhlaskaCode decree);

// The purposes of use: five rows before 540/2002, eleven from it on.
const SelItem* VynosAdminPurposeItems5();
const SelItem* VynosAdminPurposeItems11();
const SelItem* VynosAdminPurposeItems(VyhlaskaCode decree);

bool CheckVynosAdmin(TVXMethod* method, TVXConsistList& list);
double CalcVynosAdmin(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The price of the appraisal's land and growths for the income method, and the land's area, for the
// appraisal of the object; 0 and 0 without one.
double CalcVynosPozemky(TVXObject* object, double& area);

// The frame of the method in the object window, through the installed hook, which is given the
// decree code of the method's descriptor for the window's frame parameter; no hook, no frame.
TVXFrame* CreateVynosAdminFrame(TVXMethod* method, TVXForm* objectWindow);
using TVynosAdminFrameCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree);
TVynosAdminFrameCreator& VynosAdminFrameHook();
