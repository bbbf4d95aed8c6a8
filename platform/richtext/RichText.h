#pragma once
// Loading and saving rich texts in the formats that the editor's callers name ("AUTO", "RTF",
// "ANSI"), the visible text, and the look of hidden text.

#include <QString>
#include <QTextCharFormat>

#include <string>
#include <string_view>

class QTextBlock;
class QTextDocument;
class TRichDocument;
class TVXString;
class TWPRtfStorage;

// "AUTO": "{\rtf" is RTF, "<html" or "<!DOCTYPE html" is HTML, anything else plain text in cp1250;
// "RTF": RTF; "ANSI": plain text in cp1250. An unknown name reads as "AUTO". False when the text
// was damaged or is not of the format (the document then holds what could be read).
bool LoadRichText(TRichDocument& doc, std::string_view bytes, const QString& format = QStringLiteral("AUTO"));
// "ANSI": the visible text in cp1250 with CR LF line ends; "HTML": the visible text as HTML in
// UTF-8; every other name: RTF.
std::string SaveRichText(const TRichDocument& doc, const QString& format = QStringLiteral("AUTO"));

// The text without hidden characters, paragraphs and line breaks as "\n".
QString VisibleText(const QTextDocument* doc);
// The visible text of a stored rich text, in cp1250 (what the XML export writes for it).
TVXString StoragePlainText(const TWPRtfStorage& storage);

// Hidden text keeps its positions and formats; it shows only when shown is true. The look is a
// presentation format of the block layouts, so the document's own formats stay as stored; blocks
// changed later get it through the block overload.
// Spelling marks of the layouts (spell-check underlines) stay.
void ApplyHiddenTextLook(QTextDocument* doc, bool shown);
void ApplyHiddenTextLook(const QTextBlock& block, bool shown);
// The presentation format of hidden text.
QTextCharFormat HiddenTextLook(bool shown);
