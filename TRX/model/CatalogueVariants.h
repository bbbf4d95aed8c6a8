#pragma once
// The variants that the catalogue builders list, found by name. The valuation units construct
// their variants at start-up, before the catalogue is built; a variant whose unit has not
// constructed it is declared here with the facts its unit gives it (name, object kind, icon,
// titles, calculation template, variant number, input and result data classes), owned by the
// registry and with placeholder operations, so that descriptors and appraisal files can name it
// and its methods keep their input until its unit supplies the computation and the frame.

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
    TVXDataClass* (*inputClass)() = nullptr;
    TVXDataClass* (*resultClass)() = nullptr;
};

// The facts of a variant that the valuation units construct, by its UTF-8 name; null for a name
// that no unit constructs.
const TVariantFacts* KnownVariantFacts(const char* name);
// All of them, ended by a row with a null name.
const TVariantFacts* KnownVariants();

// The registered variant of that name, or a new declared one with its known facts (the given
// ones for a name no unit constructs). The cost value by price indicators is constructed by
// RegisterVecnaThu only; before its first call its variants are not found.
TVXMVariant* CatalogueVariant(const TVariantFacts& facts);
// The registered variant of that name, or a new declared one, as its unit's registration makes it.
TVXMVariant* UnitVariant(const TVariantFacts& facts);
// name is UTF-8.
TVXMVariant* CatalogueVariant(const char* name, uint16_t kind, uint8_t variantNumber = 0);
// Whether the variant was declared here rather than constructed by its unit.
bool IsDeclaredVariant(const TVXMVariant* variant);
