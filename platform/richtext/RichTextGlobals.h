#pragma once
// The rich-text globals that the program sets at start-up and its components read.

#include <QString>

#include <cstdint>

extern int32_t GlobalLanguage;
extern int32_t GlobalValueUnit;

// The field-text hook: answers the text of a page field of headers and footers (true), or leaves
// it (false). Installing a hook returns the one installed before, for chaining.
using TWPFieldGetText = bool (*)(const QString& fieldName, int32_t page, int32_t pageCount, QString& text);
TWPFieldGetText SetWPFieldGetText(TWPFieldGetText hook);
TWPFieldGetText WPFieldGetText();

// The text of a page field: the hook's answer, else the page number for "PAGE", the page count for
// "NUMPAGES" and nothing for any other field.
QString PageFieldText(const QString& fieldName, int32_t page, int32_t pageCount);
// The answer without any hook, for a hook that passes on the names it does not handle.
QString BuiltInPageFieldText(const QString& fieldName, int32_t page, int32_t pageCount);

// Named fields that a hook evaluates like the page fields: an RTF field whose whole instruction is
// such a name (exact case) is read as a page field of that name.
void RegisterPageFieldName(const QString& name);
bool IsPageFieldName(const QString& name);

void SetRichTextGlobals(int32_t language, int32_t valueUnit);
