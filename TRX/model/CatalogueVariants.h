#pragma once
// The variants that the catalogue builders list, found by name. The valuation units construct
// their variants at start-up, before the catalogue is built; a variant whose unit has not
// constructed it is declared here with its name, object kind and variant number, owned by the
// registry and without records or operations of its own, so that descriptors and appraisal files
// can name it until its unit supplies it.

#include <cstdint>

class TVXMVariant;

class TVXDataClass;

// What the catalogue knows of a variant besides its name (texts UTF-8, null where none).
struct TVariantFacts {
    const char* name;
    uint16_t kind;
    uint8_t variantNumber = 0;
    uint16_t icon = 0;
    const char* title = nullptr;
    const char* longTitle = nullptr;
    const char* templateName = nullptr;
    TVXDataClass* inputClass = nullptr;
    TVXDataClass* resultClass = nullptr;
};

// The registered variant of that name, or a new declared one with the facts.
TVXMVariant* CatalogueVariant(const TVariantFacts& facts);
// name is UTF-8.
TVXMVariant* CatalogueVariant(const char* name, uint16_t kind, uint8_t variantNumber = 0);
// Whether the variant was declared here rather than constructed by its unit.
bool IsDeclaredVariant(const TVXMVariant* variant);
