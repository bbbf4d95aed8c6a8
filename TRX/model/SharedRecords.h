#pragma once
// Shared record classes (address, construction element, parcel number, construction progress, text
// line) and the address texts built from them.

#include "VXBasic.h"
#include "VXString.h"

#include <cstdint>
#include <memory>

class TVXDataClass;
class TVXDataObject;

// Registers DC_ADRESA, DC_COJ_KONSTRUKCE, DC_PC, DC_PROTOKOLY_SUBITEM and DC_STRING_LIST in this
// order; a second call does nothing. They live until the program ends (destroyed in reverse order).
void RegisterSharedRecordClasses();

// The classes themselves (registered first when they are not yet), for the rows of other classes
// that nest or list them.
TVXDataClass* DC_ADRESA();
TVXDataClass* DC_COJ_KONSTRUKCE();
TVXDataClass* DC_PC();
TVXDataClass* DC_PROTOKOLY_SUBITEM();
TVXDataClass* DC_STRING_LIST();

// One row of the standard construction elements: the name (cp1250) and the share in hundredths of a
// percent. The table ends with a null name.
struct TConstructionElement {
    const char* name;
    uint16_t share;
};
const TConstructionElement* StandardConstructionElements();

// Address texts. Each reads the items of an address record (DC_ADRESA) by name; a null record reads
// as one whose texts are all empty.
// 11000 becomes "110 00"; any other length stays as it is.
void FormatPostalCode(AnsiString& text);
// '/' and '-' become '_' (parts of file names).
void ReplaceSlashDash(TVXString& text);
// "Titul pred", "Jmeno", "Prijmeni", the non-empty ones joined by blanks.
TVXString FormatPersonName(TVXDataObject* address);
// The company, the person, or "company, person".
TVXString FormatAddresseeName(TVXDataObject* address);
// The whole address on one line: "Na Poli 12 / 3, 11000 Lhota".
TVXString FormatAddress(TVXDataObject* address);
// The street (or town) with the house numbers: the first line of an address block.
TVXString FormatStreetLine(TVXDataObject* address);
// Postal code and town: the second line of an address block.
TVXString FormatTownLine(TVXDataObject* address);
// The street line and under it the town line ('\n' between them, none when either is empty).
TVXString FormatAddressBlock(TVXDataObject* address);
// "tel.: ..., fax: ..., e-mail: ..." of the items that are not empty.
TVXString FormatContactLine(TVXDataObject* address);
// The address on one line from separate texts: street, municipality, part of the municipality,
// descriptive and orientation number, postal code.
TVXString FormatAddressFromTexts(TVXString street, TVXString municipality, TVXString part,
                                 TVXString number1, TVXString number2, TVXString postalCode);

// Keeps "PC" (and with split also "Poz" and "Díl" from "PozDíl") of a parcel-number record (DC_PC)
// in step; a null record does nothing.
void UpdateParcelNumber(TVXDataObject* parcelNumber, bool split);

// One (text, code) pair of a choice; an array of them ends with a null text.
struct TSelPair {
    const char* text;
    int32_t code;
};
// A choice table of the pairs up to the first null text, ended by the end row. The captions point to
// the pairs' texts, which must outlive the table. A null array gives null.
std::unique_ptr<SelItem[]> MakeSelectionItems(const TSelPair* pairs);

// The bit of construction element n (0 to 18) in a bit set; -1 for any other n.
int32_t LookupConstructionCode(int32_t n);
