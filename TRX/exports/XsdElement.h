#pragma once
// A schema as static tables of element records: what each element or attribute of a bank's XML
// holds, where its value lies in the data objects, whether it must occur, which restriction its
// value must satisfy and under which label its messages are shown.

#include <cstdint>

struct BookCodeItem;

namespace XSD {

class Restriction;
struct ElementArrayDefs;

enum Kind : uint8_t {
    ComplexType = 0,
    Integer = 1,
    Year = 2,
    String = 3,
    IntegerAlt = 4,
    EmptyElement = 5,
    List = 6,
    CodeChoice = 7,
    FlagSet = 8,
    BookCode = 9,
    Date = 10,
    Base64File = 11,
    Decimal = 12,
    SpecialType = 13,
    HandlerChoice = 14,
    EndOfArray = 15,
};

enum Occurrence : uint8_t { Required = 0, Optional = 1, Excluded = 2, NotSet = 3 };

struct Element {
    const char* name; // null ends the array
    uint8_t kind;
    Restriction* restriction;
    const char* dataItem;
    uint8_t dataType; // the item type code of dataItem
    // ComplexType, List, FlagSet, HandlerChoice: an Element array; CodeChoice: ElementArrayDefs.
    void* nextElement;
    // The attribute records; for BookCode the code-book table (BookCodeItem rows) instead.
    void* attributes;
    uint8_t occur;
    const char* value;  // preset value; cleared by ResetValues
    const char* hlaska; // "label|section"

    Element* Children() const { return static_cast<Element*>(nextElement); }
    ElementArrayDefs* Choices() const { return static_cast<ElementArrayDefs*>(nextElement); }
    Element* Attributes() const { return static_cast<Element*>(attributes); }
    const BookCodeItem* CodeBook() const { return static_cast<const BookCodeItem*>(attributes); }
};

// An entry of a CodeChoice's table; the table ends with the code 0xFFFFFFFF.
struct ElementArrayDefs {
    uint32_t code;
    Element* elements;
};

inline constexpr uint32_t EndOfChoices = 0xFFFFFFFFu;

// The attribute rows "key" and "cis_p1" (and the end row) through which a code-book value is
// written; their restrictions are the shared positive-int chain and the accepting restriction.
Element* BookCodeAttributes();

// Clears the preset values of the array's rows, their attributes and child arrays (not the choice
// table of a CodeChoice nor the code book of a BookCode).
void ResetValues(Element* first);

} // namespace XSD
