#pragma once
// The bank's contact sheet: its twenty form fields copied into the appraisal's own record, the
// client's address, the issuer of the sheet and the mark that the income method is required.

#include "VXString.h"

#include <cstddef>

class TDocxFormFields;
class TVXDataObject;

// One form field and the item of the appraisal's record it fills ("Objednatel.Jmeno").
struct TContactSheetField {
    const char* Field;
    const char* Item;
};
// The fields in the order they are read; the last one ("VYNOS") fills the Bool "Required vynos".
const TContactSheetField* ContactSheetFields(size_t& count);

// Copies the sheet's fields in order into the record; stops at the first field the sheet lacks and
// gives its name in missing (the fields before it keep their new values). Returns how many items
// were stored. Texts are stored as they are, in the program's code page.
size_t ApplyContactSheet(const TDocxFormFields& sheet, TVXDataObject& review, TVXString& missing);
