#pragma once
// Wells, cemetery structures, outdoor works, other buildings, demolitions and buildings made of
// several parts valued by a price decree: their checks, computations, tables and the completion of
// their catalogue variants.

#include "Budova.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <memory>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXList;
class TVXMethod;
class TVXObject;
class TVXMethodDesc;
struct CalcInfo;
struct SelItem;

// The editing frames come from the widget layer; an unset hook creates no frame. Each hook is given
// the decree byte of the method's descriptor (bank flag included) for the object window.
struct TStructureFrameHooks {
    using Creator = TBuildingFrameHooks::Creator;
    Creator Studna = nullptr;
    Creator Hrbitov = nullptr;
    Creator Uprava = nullptr;
    Creator JinaStavba = nullptr;
    Creator Demolice = nullptr;
    // Mode 1 shows the note on construction systems, mode 2 the one on several purposes.
    using MultiCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree,
                                       uint8_t mode);
    MultiCreator Multistavba = nullptr;
};
TStructureFrameHooks& StructureFrameHooks();

// Wells.
const SelItem* StudnaTypItems();
// Per-metre price, hand pump and electric pump by profile class (0 dug, 1-3 drilled up to 150, 300
// and 500 mm) and depth class 0-2; 0 outside.
uint32_t StudnaJCena(uint8_t profileClass, uint8_t depthClass);
uint32_t StudnaManPumpa(uint8_t profileClass, uint8_t depthClass);
uint32_t StudnaElPumpa(uint8_t profileClass, uint8_t depthClass);
bool CheckStudna(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateStudnaFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeStudna(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void RegisterStudna();

// Cemetery structures.
const SelItem* HrbitovTypItems();
const SelItem* HrbitovMaterialItems();
const SelItem* HrbitovMaterialNoUmelyItems();
const SelItem* HrbitovUmelyKamenItems();
const SelItem* HrbitovVsechnyTypyItems();
// The table's price by material 0-4 and kind 0-8; 0 outside.
uint32_t HrbitovJCena(uint8_t material, uint8_t kind);
// The unit price a construction of the kind in the material starts with.
double HrbitovUnitPrice(uint8_t kind, uint8_t material);
double HrbitovItemPrice(TVXDataObject* item);
std::unique_ptr<TVXDataClassObject> HrbitovReportData(TVXDataObject* item);
int CheckHrbitovItem(TVXDataObject* item, TVXConsistList& list);
bool CheckHrbitov(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateHrbitovFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeHrbitov(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void RegisterHrbitov();

// Outdoor works: a share of the main buildings' reproduction price, less wear.
bool CheckUprava(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateUpravaFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeUprava(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void RegisterUprava();
// The bank reproduction prices ("BUZ_RCB" for the future state, else "BUZ_RCS") of the used
// one-method objects of the bundle that lie in the section of the grid key and, with thisPartOnly,
// in the part. Each counted object is priced afresh. The object being valued (self) never counts
// toward its own base: its result carries its previous value.
double SumReproductionPrices(TVXList* objects, uint32_t partIndex, const char* sectionKey, bool thisPartOnly,
                             bool future, const TVXObject* self = nullptr);

// Other buildings: a price determined another way, with the entered Ki and Kp, the adjustments and,
// under the early decrees, the income part.
uint8_t JinaStavbaParagraf(VyhlaskaCode decree);
bool CheckJinaStavba(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateJinaStavbaFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeJinaStavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void RegisterJinaStavba();

// Buildings to be demolished: the residual material value less the removal costs, at the share.
uint8_t DemoliceParagraf(VyhlaskaCode decree);
bool CheckDemolice(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateDemoliceFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeDemolice(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void RegisterDemolice();

// Buildings made of several parts: each part is an object of its own, valued by its own variant.
bool CheckMultistavba(TVXMethod* method, TVXConsistList& list);
TVXFrame* CreateMultistavbaKonstrukceFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateMultistavbaUzitiFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeMultistavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The part descriptor of the decree (low 7 bits 1..13); built when missing, null for other codes.
TVXMethodDesc* BuildVyhlMultiDesc(VyhlaskaCode decree);
TVXMethodDesc* GetVyhl178MultiDesc();
TVXMethodDesc* GetVyhl295MultiDesc();
TVXMethodDesc* GetVyhl279MultiDesc();
TVXMethodDesc* GetVyhl127MultiDesc();
TVXMethodDesc* GetVyhl173MultiDesc();
TVXMethodDesc* GetVyhl338MultiDesc();
TVXMethodDesc* GetVyhl325MultiDesc();
TVXMethodDesc* GetVyhl540MultiDesc();
TVXMethodDesc* GetVyhl452MultiDesc();
TVXMethodDesc* GetVyhl640MultiDesc();
TVXMethodDesc* GetVyhl617MultiDesc();
TVXMethodDesc* GetVyhl76MultiDesc();
TVXMethodDesc* GetVyhl003MultiDesc();
void RegisterMultistavba();

// The wells, cemetery structures, outdoor works, other buildings, demolitions and multi-part
// buildings, before the catalogue is built.
void RegisterStructureKinds();
