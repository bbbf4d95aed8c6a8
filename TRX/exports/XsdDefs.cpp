#include "XsdDefs.h"

#include "VXString.h"

#include <string>

namespace XSD {

bool ExtractHlaska(const char* text, TVXString& label, TVXString& section) {
    if (!text) return false;
    // Copied first: the text may be one of the outputs' own buffers.
    const std::string whole = text;
    const size_t bar = whole.rfind('|');
    if (bar == std::string::npos) {
        label = whole.c_str();
        return false;
    }
    label = whole.substr(0, bar).c_str();
    section = whole.c_str() + bar + 1;
    return true;
}

} // namespace XSD
