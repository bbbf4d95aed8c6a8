#pragma once
// The commands of a construction-progress protocol: its document generated from the templates
// "BUZ Protokol" / "BUZ Protokol SAO" on the main window's report generator, viewed as a new text
// document, written as a PDF beside the appraisal, and sent to the bank by e-mail. Each builds
// everything afresh; the protocol record is only read (its attachment files get their kind flags).

#include "RichPages.h"
#include "VXString.h"

class TVXDataObject;
class TVXReview;
class TVXRichText;

// The protocol's text in the main window's hidden rich-text control, laid out on the options'
// page; null when the template gave nothing (or there is no main window).
TVXRichText* BuildProtocolText(TVXReview* review, TVXDataObject* protocol);
// "Prohlédnout/Upravit dohlídku": the text as a new, unsaved text document, its window active.
bool ViewProtocol(TVXReview* review, TVXDataObject* protocol);
// The PDF at path; false when the template gave nothing or the file could not be written (the
// latter said in a message).
bool ExportProtocolPdf(TVXReview* review, TVXDataObject* protocol, const TVXString& path);
// "Odeslat dohlídku e-mailem": the PDF beside the saved appraisal, mailed to the bank and the
// client's contact; false when nothing was handed to the mail.
bool MailProtocol(TVXReview* review, TVXDataObject* protocol);

// The PDF writer's settings: the pictures' JPEG quality by "Kvalita PDF" 0 to 4, any other value
// leaves the writer's own.
TRichPdfSettings ProtocolPdfSettings();
