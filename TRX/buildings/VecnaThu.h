#pragma once
// The cost value of a building by price indicators (object kind 210): the check, frame and
// compute operations of the variants "Vecna THU" and "Vecna VARSAN" over the input "DC VECNA THU"
// and the results "DC VECNA THU V".

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;

// What the windowed tier supplies. Unset, "Vecna THU" makes no frame.
struct TVecnaThuFrameHooks {
    // Stores frameParam in the object window's frame parameter and constructs the savings-bank
    // cost-method frame owned by that window.
    TVXFrame* (*CreateBUZVecnaFrame)(TVXForm* objectWindow, uint8_t frameParam) = nullptr;
};
TVecnaThuFrameHooks& VecnaThuFrameHooks();

// An input without building type ("Typ" 0xFFFFFFFF) is an error unless it was set up for a garage
// ("Typ_oceneni" 2). Both answer false; the second variant finds nothing.
bool CheckVecnaThu(TVXMethod* method, TVXConsistList& list);
bool CheckVecnaVarsan(TVXMethod* method, TVXConsistList& list);

// Links an unlinked "Přehled jednotek" to the appraisal's units overview of the state the method
// values, then makes the frame through the hook. The second variant makes none.
TVXFrame* CreateVecnaThuFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateVecnaVarsanFrame(TVXMethod* method, TVXForm* objectWindow);

// The current-state cost value rounded to whole units; fills the results (when given), the
// breakdown (when given) and the overall progress of the input and the appraisal. Items of the
// results that the way taken does not reach keep their values. Not-given values count nowhere.
double ComputeVecnaThu(TVXMethod* method, CalcInfo* info, TVXDataClassObject* results);
// Prices the constructions, writes the appraisal's cost-value totals by the building state and
// returns the unit price times the enclosed volume; results and breakdown stay untouched.
double ComputeVecnaVarsan(TVXMethod* method, CalcInfo* info, TVXDataClassObject* results);

// Gives the catalogue's "Vecna THU" and "Vecna VARSAN" these operations, constructing them when
// the catalogue has not declared them yet. Run at start-up before the catalogue is built; repeatable.
void RegisterVecnaThuVariants();
