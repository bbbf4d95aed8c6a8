#pragma once
// Our own RTF reader and writer onto TRichDocument. The reader takes outside input: it never
// trusts a count, limits nesting and gives what it read before any damage.

#include <string>
#include <string_view>

class TRichDocument;
class TVXString;

enum class TRtfReadResult {
    Ok,
    NotRtf,  // no "{\rtf" at the start: the document stays empty
    Damaged, // truncated or malformed: the document holds what was read before the damage
};

// Replaces the whole document by the RTF text.
TRtfReadResult ReadRtf(std::string_view rtf, TRichDocument& doc);
// As ReadRtf, raising EVXException "Soubor <name> není platný dokument RTF." unless it read Ok.
void ReadRtfChecked(std::string_view rtf, TRichDocument& doc, const TVXString& fileName);

// RTF in cp1250 (\ansicpg1250, fonts \fcharset238), characters beyond cp1250 as \uN, lines of at
// most about 200 characters. What it writes reads back to the same document and writes again to
// the same bytes.
std::string WriteRtf(const TRichDocument& doc);
