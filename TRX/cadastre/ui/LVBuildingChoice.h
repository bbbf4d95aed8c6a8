#pragma once
// The buildings of an appraisal's taking-part sheets as a choice table (code: the building's
// "Index"), for the units sheet and the unit and parcel forms. Tables handed out stay valid as long
// as this object, since a selection may still show one when the buildings change.

#include "VXString.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVXReview;
struct SelItem;

class TLVBuildingChoice {
public:
    // numberItem: "CPAll" (the sheet) or "CP" (the forms); withNone puts 0xFFFFFFFF "Není" first.
    TLVBuildingChoice(const char* numberItem, bool withNone);
    ~TLVBuildingChoice();
    // The table for the buildings as they are now; the previous one when nothing changed.
    SelItem* Table(TVXReview* review);

private:
    struct Generation;
    const char* numberItem_;
    bool withNone_;
    std::vector<std::unique_ptr<Generation>> generations_;
};
