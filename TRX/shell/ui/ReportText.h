#pragma once
// The report text of an appraisal, generated on the main window's report generator from the
// methodology's template with the output profile and number symbols of the options, on A4 with the
// options' margins, headers and footers; the template fragments of the text editors' merge
// fields; and the calculation sheet of the valued object whose window is active.

#include "VXReportFormat.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct CalcInfo;
class IObjektWindow;
class TFMainWindow;
class TVXDataClass;
class TVXDataObject;
class TVXDocument;
class TVXReporter;
class TVXReview;
class TVXRichText;
class TWPRichText;

// "DC_POSUDEK" carries the appraisal on the data stack; "DC_TEMPORARY" holds scratch values of
// the templates. Registered by name until the finalisation; a second call does nothing.
void RegisterReportDataClasses();
void FinalizeReportDataClasses();
TVXDataClass* DC_POSUDEK();
TVXDataClass* DC_TEMPORARY();

// The symbols of the five option bytes; a byte outside its table (or on an empty cell) takes
// the table's first entry.
TNumberSymbols NumberSymbolsOf(uint8_t mul, uint8_t div, uint8_t dec, uint8_t tis, uint8_t cur);
// The number symbols of the options' section Print into the generator.
void ApplyNumberSymbols(TVXReporter& generator);

// Centimetres to twips, rounded to whole twips.
int32_t CentimetresToTwips(double cm);

// The report text in the main window's hidden rich-text control; null when the template gave
// nothing (or the generator is busy with another run). An exception of the template processor
// passes on with the data stack empty and the font switch restored.
TVXRichText* GenerateReportText(TFMainWindow* main, TVXReview* review);
// The text of the named template with the records on the data stack (the first pushed first),
// laid out as the report text is; null when the template gave nothing or the generator is busy.
TVXRichText* GenerateRecordsText(TFMainWindow* main, const char* templateName,
                                 const std::vector<TVXDataObject*>& records);
// Registers the document's window (made by the caller), activates and shows it.
void ShowDocument(TFMainWindow* main, TVXDocument* document);
// The fragment of the named template for the active document; null without an active document or
// when nothing was generated. The caller owns the result.
std::unique_ptr<TWPRichText> GenerateTemplateFragment(TFMainWindow* main, const QString& templateName);
// The calculation sheet of the object window's method (null: the active window's) as a new text
// document; nothing happens when there is no object window.
void GenerateCalculationSheet(TFMainWindow* main, IObjektWindow* window = nullptr);

// The figures of the last calculation sheet's computation, for the status line.
CalcInfo& CalculationSheetInfo();
