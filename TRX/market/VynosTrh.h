#pragma once
// The market income method ("Výnosová hodnota" of the savings-bank, chamber and general
// methodologies): its four variants completed with their check, frame and computation, the kinds
// of leased space, and the steps its frames share with the computation: the usual rents of the
// appraisal's rent analysis, the reproduction cost of a part's buildings, the take-over of the
// buildings' floors and the pricing of the units of an apartment building.

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXList;
class TVXMethod;
class TVXReview;
struct CalcInfo;
struct SelItem;

// The frames live a tier higher; their creator installs itself here. byUnits asks for the frame
// that prices an apartment building unit by unit.
struct TVynosTrhFrameHooks {
    using Creator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, bool byUnits);
    Creator Create = nullptr;
};
TVynosTrhFrameHooks& VynosTrhFrameHooks();

// Registers the method's record classes and completes the four declared variants in place with the
// operations below. Call once at start-up, before the catalogue is built.
void RegisterVynosTrhClasses();

// The starting values of the method's input record.
void InitVynosovaTrh(TVXDataObject* record);

// The six kinds of leased space (code 0..5, text, short text), ended by the end row.
SelItem* GetVynosTypItems();

bool CheckVynosovaHodnota(TVXMethod* method, TVXConsistList& list);
// Points the input's empty units-overview reference at the appraisal's overview (of the future
// state when the input says so), then makes the frame by the appraisal's property type.
TVXFrame* CreateVynosovaHodnotaFrame(TVXMethod* method, TVXForm* objectWindow);
double CalcVynosovaHodnota(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// The usual rent per m2 and year of a kind of leased space from the appraisal's rent analysis;
// not given (NaN) for a kind outside the table or without an appraisal.
double UsualRentOfKind(TVXReview* review, uint32_t kind);
// A rent row's "JCena" becomes the usual rent; when it and "Vymera" are given, "Hodnota" and
// "Najem" follow. False when the row was left without a usual rent or area.
bool PriceRentRow(TVXDataObject& row, double usualRent);

// The reproduction cost ("BUZ_RCB") of the buildings and other structures of the object's part
// (every part when the appraisal has none), each object priced first; 0 without an appraisal or
// object record.
double SumReprodukciCena(TVXReview* review, TVXDataObject* objectRecord, bool futureState);
// Replaces the input's "Vynosy" by one row per unit of every floor of the part's buildings, priced
// from the rent analysis. Nothing without an appraisal or object record (false).
bool TakeOverFloors(TVXReview* review, TVXDataObject* objectRecord, bool futureState, TVXDataObject& input);

// The units of one group of an apartment building priced from their types, size coefficients
// (none for garages) and rates; answers the group's total income value. Null lists count as empty.
double PriceUnitGroup(TVXList* units, TVXList* types, TVXList* sizeCoefficients, bool garages);
