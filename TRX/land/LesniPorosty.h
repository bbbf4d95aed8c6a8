#pragma once
// Forest stands and small forest growths of a growths valuation, priced by the decree's forest
// tables: species group, site class, rotation period and age, stocking and share, the deduction
// sheet, the age reduction and the correction factor ("New KP" of the item).

#include "DecreeTableTypes.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXDataObject;
class TVXDataClassObject;
struct TUpravyItem;

// The forest look-ups the calculators ask, the decree's own by default; tests give rows of their own.
class TLesniTables {
public:
    virtual ~TLesniTables() = default;
    virtual uint8_t DrevinaSkupina(int32_t species) const;
    virtual uint8_t PorostByte(VyhlaskaCode decree, uint8_t group) const;
    // The site class of a mean stand height.
    virtual uint32_t ZakmeneniRow(VyhlaskaCode decree, int32_t height, int32_t age, int32_t species) const;
    virtual double PorostCena(VyhlaskaCode decree, uint8_t group, int32_t rotation, int32_t siteClass) const;
    virtual double PorostHodnota(VyhlaskaCode decree, uint8_t group, int32_t age) const;
    // The age factor FA, with its divisor FS.
    virtual double PorostCena2(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t siteClass,
                               int32_t rotation, double& fs) const;
    virtual uint32_t MaleLesniRow(VyhlaskaCode decree, uint8_t group, int32_t siteClass) const;
    virtual double MaleLesniHodnota(VyhlaskaCode decree, uint8_t group) const;
    virtual double MaleLesniCena(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t classRow) const;
    virtual const TUpravyItem* ParagrafTexts(VyhlaskaCode decree) const;
};
const TLesniTables& DecreeLesniTables();

// The largest deduction that a quality row "Srazky.#16" .. "Srazky.#21" (row 0 .. 5) allows for the
// site class; classes above 8 take those of class 8.
uint32_t LesniJakostLimit(uint32_t row, uint32_t siteClass);

// The price of a forest stand (DC_LESNI). Writes the item's "Nakladova cena" and the sheet values
// limited to their bounds back into the item; fills the DC_LESNI_V result when one is given.
double LesniItemPrice(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                      const TLesniTables& tables = DecreeLesniTables());
// The price of a small forest growth (DC_MALE_LESNI). Writes the item's "Nakladova cena"; fills
// the DC_MALE_LESNI_V result when one is given.
double MaleLesniItemPrice(TVXDataObject* item, VyhlaskaCode decree, TVXDataObject* result,
                          const TLesniTables& tables = DecreeLesniTables());

// A new result record of the item, owned by the caller.
TVXDataClassObject* CalcLesni(TVXDataObject* item, VyhlaskaCode decree,
                              const TLesniTables& tables = DecreeLesniTables());
TVXDataClassObject* CalcMaleLesni(TVXDataObject* item, VyhlaskaCode decree,
                                  const TLesniTables& tables = DecreeLesniTables());

// Writes the value into the item as Byte (2), Word (3), Int8 (5), Int16 (6), Int32 (7) without
// its fraction, or as Double (8); other type codes and a null record do nothing.
void SetItemValueByType(TVXDataObject* record, const char* item, uint8_t type, double value);
