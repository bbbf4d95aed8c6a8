#include "CatalogueVariants.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "RecordTables.h"

TVXMVariant* CatalogueVariant(const TVariantFacts& f) {
    const TVXString cp = Utf8ToVX(f.name);
    if (TVXMVariant* found = TVXRegReviewHierarchy::FindVariant(cp.c_str())) return found;
    // Without a template name the variant has no calculation sheet yet: an empty one.
    return new TVXMVariant(VXKeptText(f.name), f.kind, f.icon, VXKeptText(f.title), VXKeptText(f.longTitle),
                           f.templateName ? VXKeptText(f.templateName) : "", f.variantNumber, f.inputClass,
                           f.resultClass, &VXCheckNothing, &VXCreateNoFrame, &VXComputeNotGiven, 1, nullptr);
}

TVXMVariant* CatalogueVariant(const char* name, uint16_t kind, uint8_t variantNumber) {
    return CatalogueVariant(TVariantFacts{name, kind, variantNumber});
}

bool IsDeclaredVariant(const TVXMVariant* variant) {
    return variant && variant->Owned == 1 && variant->Compute == &VXComputeNotGiven;
}
