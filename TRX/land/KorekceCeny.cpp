/*
 * Looks up a nested record and treats an empty one as absent.
 */
#include "KorekceCeny.h"

#include "VXDataObject.h"

TVXDataObject* GetKorekce(TVXDataObject* input) {
    if (!input) return nullptr;
    TVXDataObject* korekce = input->GetDataObject("Korekce");
    return korekce && !korekce->IsDataEmptyObject() ? korekce : nullptr;
}
