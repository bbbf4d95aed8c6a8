// Feeds arbitrary bytes to the contact sheet's reader as the text of "word/document.xml". Any input
// must read or be refused with its reason, and a refusal leaves no field known.

#include "DocxForms.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDocxFormFields fields;
    QString error;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!fields.ReadDocumentXml(xml, error) && (error.isEmpty() || fields.Count() != 0)) std::abort();
    return 0;
}
