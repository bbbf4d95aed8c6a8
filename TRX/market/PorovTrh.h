#pragma once
// The market comparison method (variant "POROVNAVACI_HODNOTA_VAR", object kind 212): the check,
// the frame choice and the computation of the comparison value from the comparables' adjusted
// unit prices.

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXReview;
struct CalcInfo;

// What the windowed tier supplies: each stores frameParam in the object window's frame parameter
// and constructs its frame owned by that window. Unset, the method makes no frame.
struct TPorovTrhFrameHooks {
    // The apartment-building frame (types 6 and 106).
    TVXFrame* (*CreateApartmentFrame)(TVXForm* objectWindow, uint8_t frameParam) = nullptr;
    // The comparison frame of every other type, told the state it values.
    TVXFrame* (*CreateComparisonFrame)(TVXForm* objectWindow, uint8_t frameParam, bool future) = nullptr;
};
TPorovTrhFrameHooks& PorovTrhFrameHooks();

// The method's records, then the declared variant completed with the operations below. Run at
// start-up before the catalogue is built; repeatable.
void RegisterPorovTrhClasses();

// Finds nothing; answers false.
bool CheckPorovnavaciHodnota(TVXMethod* method, TVXConsistList& list);
// Sets the window's frame parameter to the variant number, links an unlinked "Přehled jednotek" to
// the overview of the state the method values and makes the frame of the property type.
TVXFrame* CreatePorovnavaciHodnotaFrame(TVXMethod* method, TVXForm* objectWindow);
// The comparison value W (whole crowns): the average of the comparables' adjusted unit prices (or
// the typed unit price) times the valued property's area; the typed value for the types 31 and
// 1031 and for the basis "pouze slovně". Writes the appraisal's "Porovnavaci SS"/"BS" in whole
// thousands. A land property gives 0 and changes nothing.
double CalcPorovnavaciHodnota(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// The property-type group of the appraisal as the market pages keep it: the first parameter of the
// page "Porovnávací metoda" (id 15) when it holds a group code, else the group of "Typ nemovitosti".
uint32_t PorovTrhPropertyGroup(TVXReview* review);
