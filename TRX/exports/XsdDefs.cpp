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

#include "XsdElement.h"
#include "XsdRestrDefs.h"

namespace XSD {

Element* BookCodeAttributes() {
    static Element rows[3] = {
        {"key", Integer, nullptr, "", 0, nullptr, nullptr, Required, nullptr, nullptr},
        {"cis_p1", String, nullptr, "", 1, nullptr, nullptr, Required, nullptr, nullptr},
        {nullptr, EndOfArray, nullptr, nullptr, 0, nullptr, nullptr, Required, nullptr, nullptr},
    };
    // The restriction objects exist only once the library is up; the rows take them then.
    rows[0].restriction = pPosInt;
    rows[1].restriction = pnoRestr;
    rows[2].restriction = pnoRestr;
    return rows;
}

void ResetValues(Element* first) {
    for (Element* row = first; row && row->name; ++row) {
        if (row->attributes && row->kind != BookCode) ResetValues(row->Attributes());
        if (row->nextElement && row->kind != CodeChoice) ResetValues(row->Children());
        row->value = nullptr;
    }
}

} // namespace XSD
