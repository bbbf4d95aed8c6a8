#pragma once
// Engineering structures valued by a price decree: a unit price per quantity from the decree's
// kind table, with the depth factor of pipelines, K5, Ki, Kp and the common adjustments.

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;

bool CheckIngStavba(TVXMethod* method, TVXConsistList& list);
// The frame comes from the widget layer through BuildingFrameHooks().Ing.
TVXFrame* CreateIngStavbaFrame(TVXMethod* method, TVXForm* objectWindow);
double ComputeIngStavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// Depth factor of pipe water mains and sewers: 10 % for each started half metre above 2 m.
double IngHloubkaPrirazka(double depth);
