#pragma once
// Flats and non-residential units valued by a price decree, in a building, a hall or a family
// house: priced by their own floor area, with their accessories (buildings, land, growths,
// easements) valued as objects of their own and added by the unit's co-ownership share.

class TVXConsistList;
class TVXDataClassObject;
class TVXMethod;
struct CalcInfo;

bool CheckBytBudovaHala(TVXMethod* method, TVXConsistList& list);
double ComputeBytBudova(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputeBytHala(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

bool CheckBytDomek(TVXMethod* method, TVXConsistList& list);
double ComputeBytDomek(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
