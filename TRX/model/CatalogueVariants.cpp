#include "CatalogueVariants.h"

#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "RecordTables.h"

#include <string>

namespace {
// The template name of a declared variant: it has no calculation sheet yet.
const char kNoTemplate[] = "";
} // namespace

TVXMVariant* CatalogueVariant(const char* name, uint16_t kind, uint8_t variantNumber) {
    const TVXString cp = Utf8ToVX(name);
    if (TVXMVariant* found = TVXRegReviewHierarchy::FindVariant(cp.c_str())) return found;
    return new TVXMVariant(VXKeptText(name), kind, 0, nullptr, nullptr, kNoTemplate, variantNumber, nullptr,
                           nullptr, &VXCheckNothing, &VXCreateNoFrame, &VXComputeNotGiven, 1, nullptr);
}

bool IsDeclaredVariant(const TVXMVariant* variant) {
    return variant && variant->TemplateName == kNoTemplate;
}
