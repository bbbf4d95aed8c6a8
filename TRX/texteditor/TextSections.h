#pragma once
// The text sections of the report window: twelve frame factories, one per rich-text item of the
// appraisal, each a text-editor frame bound to its item with the item's context number and the
// report's merge fields.

#include "Catalogue.h"
#include "VyhlaskaCode.h"

#include <cstdint>

struct TTextSection {
    const char* item; // UTF-8
    uint16_t context;
    bool loadsDefault;
    bool fontNever; // the font is never reset in RTF mode
};

// The section of a rich-text item (cp1250 name), null when the item has no text section.
const TTextSection* FindTextSection(const char* item);
// The frame factory of a rich-text item (cp1250), null when none.
TVXReviewInterfaceItem::PageCreator TextSectionCreator(const char* item);
// Registers the factories with the methodology catalogue: "CreateTextPageFrame" with one of the
// twelve items gives its factory; every other name goes to the finder installed before.
void InstallTextSectionFrames();
// The law text of a decree code (1 to 16, UTF-8); null for any other code.
const char* LawText(VyhlaskaCode code);
