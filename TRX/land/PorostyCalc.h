#pragma once
// The price of a growths valuation: fruit trees and plantations, hop fields, vineyards and
// ornamental plants item by item by the decree, the simplified valuation from the land price
// (from 617/2006), the forest items, the correction of Kp, K5 and the ownership share.

#include "DecreeLookups.h"
#include "DecreeTableTypes.h"
#include "VyhlaskaCode.h"

#include <cstdint>

struct CalcInfo;
class TLesniTables;
class TVXDataClassObject;
class TVXDataObject;
class TVXMethod;
class TVXReview;

// The growth look-ups the calculators ask, the decree's own by default; tests give rows of their own.
class TPorostyTables {
public:
    virtual ~TPorostyTables() = default;
    virtual double OvocneCenaOld(int32_t kind, int32_t age) const;
    virtual double OvocneSadyCena(int32_t kind, int32_t age, VyhlaskaCode decree) const;
    virtual double OvocneDrevinyCena(int32_t kind, int32_t age, VyhlaskaCode decree) const;
    // One price in hundredths per entry, n = ChmelniceVekOffset entries per kind.
    virtual const TNumberTable& ChmelniceCeny(VyhlaskaCode decree) const;
    virtual int32_t ChmelniceVekOffset(VyhlaskaCode decree) const;
    virtual double VinniceCena(int32_t kind, int32_t age, VyhlaskaCode decree) const;
    virtual double OkrasneCena(int32_t category, int32_t age, VyhlaskaCode decree) const;
    virtual double PorostyCenaTab(VyhlaskaCode decree, int32_t species, int32_t age, int32_t siteClass) const;
};
const TPorostyTables& DecreePorostyTables();

// The location coefficient of ornamental plants of the planting category under the decree.
double OkrasneKPoloh(VyhlaskaCode decree, uint8_t category);

// The compute operation of the five growth variants: writes the DC_POROSTY_V result (none: the
// figures are discarded), the price record and "NCena", "ZCena", "Cena" and the simplified land
// values of the input; returns the final price.
double ComputePorosty(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputePorostyWith(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result,
                          const TPorostyTables& tables, const TLesniTables& forest);

// Item calculators: the price of one item of its list; the result record of the item's class is
// filled when given.
double CalcOvocne(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                  const TPorostyTables& tables = DecreePorostyTables());
double CalcOvocne5(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                   const TPorostyTables& tables = DecreePorostyTables());
double CalcOvocneExt(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                     const TPorostyTables& tables = DecreePorostyTables());
double ChmelniceItemPrice(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                          const TPorostyTables& tables = DecreePorostyTables());
double ViniceItemPrice(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                       const TPorostyTables& tables = DecreePorostyTables());
double OkrasneItemPriceOld(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                           const TPorostyTables& tables = DecreePorostyTables());
// Also gives the item's minimum value.
double OkrasneItemPrice(TVXDataObject* item, VyhlaskaCode decree, double& minimum, TVXDataObject* result,
                        const TPorostyTables& tables = DecreePorostyTables());

// New result records of the item, owned by the caller.
TVXDataClassObject* CalcChmelnice(TVXDataObject* item, VyhlaskaCode decree);
TVXDataClassObject* CalcVinice(TVXDataObject* item, VyhlaskaCode decree);
TVXDataClassObject* CalcOkrasne(TVXDataObject* item, VyhlaskaCode decree);

// The land objects of the report part (of the whole appraisal when it sets no part kind), code =
// "UID", caption = "Name" (null when empty), in the order of "Objects".
TSelItems GetPozemkyObjectItems(TVXReview* review, uint32_t partIndex);
// The objects of the land section in the whole appraisal, whatever their part.
uint32_t CountPozemkyObjects(TVXReview* review);
// The land price on which growths stand: "Cena4SimplePorost" of every land valuation of the object
// with that UID (every land object for 0xFFFFFFFF) whose check finds no error, computed afresh; adds
// their "Vymera4SimplePorost" to area.
double GetCenaPozemkuForPorosty(TVXReview* review, uint32_t uid, double& area);
