#pragma once
// Buildings and halls valued by a price decree, and the kinds of flats and non-residential units
// in them: the kinds' registration, the purpose conversion on a kind switch, the checks and the
// computation whose order every decree computation follows.

#include "MethodSupport.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXMethodDesc;
class TVXMVariant;
struct CalcInfo;

bool CheckBudova(TVXMethod* method, TVXConsistList& list);
bool CheckHala(TVXMethod* method, TVXConsistList& list);
double ComputeBudova(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputeHala(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
void ConvertBudovaTyp(TVXMethod* method, TVXMVariant* previous);
void ConvertHalaTyp(TVXMethod* method, TVXMVariant* previous);

// The editing frames come from the widget layer; an unset hook creates no frame. Each hook is given
// the decree byte of the method's descriptor (bank flag included) for the object window.
struct TBuildingFrameHooks {
    using Creator = TFrameCreator;
    Creator Budova = nullptr;
    Creator Hala = nullptr;
    Creator BytBudova = nullptr;
    Creator BytHala = nullptr;
    Creator Ing = nullptr;
    Creator Domek = nullptr;
    Creator Chata = nullptr;
    Creator Garaz = nullptr;
    Creator Vedlejsi = nullptr;
    Creator BytDomek = nullptr;
};
TBuildingFrameHooks& BuildingFrameHooks();

TVXFrame* CreateBudovaFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateHalaFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateBytBudovaFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateBytHalaFrame(TVXMethod* method, TVXForm* objectWindow);

// Accessory lists of a flat, in the order their descriptors are built.
enum class TPrislusenstvi : uint8_t { Objekty, Pozemky, Porosty, Bremena };
// The accessory descriptor of the list under the decree (low 7 bits 3..13); null for any other.
TVXMethodDesc* GetBytPrislusenstviMD(TPrislusenstvi list, VyhlaskaCode decree);

// Completes the kinds of buildings, halls, houses, cottages, ancillary buildings, garages, the units
// in them and engineering structures, registers the easement kind and the price corrections, then
// builds the flats' accessory descriptors; runs before the methodology catalogue is built. A
// repeated call completes the kinds found again and builds the descriptors afresh.
void RegisterDecreeValuationKinds();
