#pragma once
// The older program's text store "tam.gcl": its reader and what the store's import needs of it.
// The reader only collects the texts; the rich text of each is made by a converter that the
// program's rich-text layer installs.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One paragraph of an old text (cp1250), with or without a closing paragraph break.
struct TOldParagraph {
    std::string Text;
    bool Break = true;
};

// One block of an old item, with the category its items take.
struct TOldText {
    std::string Name; // cp1250
    uint16_t Category = 0;
    std::vector<TOldParagraph> Paragraphs;
};

enum class TOldStoreRead { Ok, Damaged };

// Reads the whole file's bytes: one entry per item to create, in file order. Damaged: a wrong
// header or any read past the file's end (then texts holds nothing). unknownFormats counts the
// blocks of a format that is not converted (their items have an empty text).
TOldStoreRead ReadOldStore(const std::string& bytes, std::vector<TOldText>& texts, int& unknownFormats);

// The text of one paragraph record searched from position inside [.., end): false when no record
// checks out before end; position is then end, else the first byte after the record.
bool ReadOldParagraph(const std::string& bytes, uint64_t& position, uint64_t end, std::string& text);

// The old file's category tables: the old code of an unnamed context (false: none), and the
// categories of a named one (empty: none).
bool OldUnnamedContextCode(uint16_t context, uint16_t& oldCode);
std::vector<uint16_t> OldNamedContextCategories(const std::string& name);

// The paragraphs as RTF; installed by the rich-text layer. Without it the import offers nothing.
std::function<std::string(const std::vector<TOldParagraph>&)>& OldTextRtfConverter();
