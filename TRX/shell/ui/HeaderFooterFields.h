#pragma once
// The fields of the report's headers and footers that the program evaluates itself: the copy
// number "VYHOTOVENI", the report number "POSUDEK", the date of printing "DATUM" and the page count
// in words "NP"/"NPM2" ("1 stranu", "3 strany", "7 stran"). Every other field goes to the
// evaluator that was installed before.

#include <QString>

#include <cstdint>

class TRichDocument;

// The page-field hook of the rich-text layer (see SetWPFieldGetText).
bool HeaderFooterFieldText(const QString& fieldName, int32_t page, int32_t pageCount, QString& text);
// Installs HeaderFooterFieldText in front of the hook installed before and makes the named fields
// readable from RTF; a second call changes nothing.
void InstallHeaderFooterFieldText();

// A page count as the footer writes it: n followed by "stranu", "strany" or "stran"; an empty text
// stays empty, a text that is no number stays as it is.
QString PageCountInWords(const QString& count);

// While a report goes to an RTF file or the outside editor: its page-count fields "NP" and "NPM2"
// of headers and footers become plain text of their value for this document as laid out here, as
// an outside program would show the field's last result instead.
void RenderPageCountFields(TRichDocument& doc);
