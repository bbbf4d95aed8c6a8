#pragma once
// Helpers shared by the schema library, the export's messages and its element paths.

class TVXString;

namespace XSD {

// Splits "label|section" at its last "|": true with both parts. Without a "|" the label is the
// whole text, the section stays as it was and the answer is false; a null text changes nothing.
bool ExtractHlaska(const char* text, TVXString& label, TVXString& section);

} // namespace XSD
