#pragma once
// Ponds, reservoirs and other water works (object kind 14) valued by the price decree: the land
// under the water, the dam, the outlet ("kbel"), the safety spillway and the drains, reduced by the
// state of the structures and the pond coefficients KR1 to KR9, the price index Ki, the correction
// of Kp and the ownership share.

#include "VyhlaskaCode.h"

#include <cstdint>

struct CalcInfo;
struct SelItem;
class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;

// The choice tables of the pond's items, ended by SEL_END; they live for the whole run.
const SelItem* RybnikDruhItems();
const SelItem* StokaTypItems();
const SelItem* RybnikTypHrazeItems();
// The importance rows of the decree: four before 338/2001, seven from it in the order offered.
const SelItem* RybnikVyznamItems(VyhlaskaCode decree);
const SelItem* RybnikPrutokItems();
const SelItem* RybnikZazemneniItems();
const SelItem* RybnikZacleneniItems();
const SelItem* RybnikPristupnostItems();
const SelItem* RybnikZabahneniItems();
const SelItem* RybnikKontaminaceItems();

// The pond frame comes from the widget layer, given the decree byte of the method's descriptor,
// which it stores as the object window's frame parameter; while unset no frame is created.
using TRybnikFrameCreator = TVXFrame* (*)(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree);
TRybnikFrameCreator& RybnikFrameHook();
TVXFrame* CreateRybnikFrame(TVXMethod* method, TVXForm* objectWindow);

// Findings about the area, the age, the dam, the drains, the water supply and the share; never
// stops at the first. Always answers false.
bool CheckRybnik(TVXMethod* method, TVXConsistList& list);

// The drain's price; writes its "Jedn cena" and "Cena". Width and length not given count as 0.
double CalcStoka(TVXDataObject* drain);

// The paragraph of the decree under which ponds are valued.
uint8_t RybnikParagraf(VyhlaskaCode decree);

// Prices the pond; writes the result record (when given), the input's "NCena", "ZCena" and "Cena"
// and the price record; returns the price after the ownership share.
double CalcRybnik(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// Registers the pond records (once) and completes the kind "Rybnik" with the operations above;
// runs before the methodology catalogue is built, and a repeated call completes it again.
void RegisterRybnik();
// Gives the kind back its declared operations; the records stay registered.
void UnregisterRybnik();
