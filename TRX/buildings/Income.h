#pragma once
// The income part of building valuations under the early decrees: the building's price is the
// average of its cost price and an income value from the rent, and while it is switched on Kp is
// not applied.

#include "MethodSupport.h"
#include "VyhlaskaCode.h"

#include <memory>
#include <vector>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXMethod;
class TVXMethodDesc;
struct SelItem;

// The price after the income part of the record's "Vynos"; used tells whether it applied and
// income receives the income value (the price itself when it did not apply).
double CalcVynos(TVXDataObject* record, VyhlaskaCode decree, double price, double priceBeforeWear, bool& used,
                 double& income);
// The findings for the sub-record "Vynos"; returns 0.
int CheckVynos(TVXDataObject* vynos, TVXConsistList& list, VyhlaskaCode decree);
// The report record (DC_VYNOSOVA_ADMIN_V) of the record's "Vynos", from the cost prices that the
// last computation left in it; owned by the caller.
std::unique_ptr<TVXDataClassObject> PrepareVynosAdminReportData(TVXDataObject* record, VyhlaskaCode decree);
// The four purposes of use of "Vynos.Druh kap".
const SelItem* VynosPurposeItems();
