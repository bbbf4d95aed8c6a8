#pragma once
// The savings bank's exports: the fixed-tag text file, the e-mail with the report PDF and the
// supporting documents, and the signed package for the bank's system. The commands are
// TFMainWindow's; the formats and the signing come with their own modules through the hooks below.

#include "BankPackage.h"
#include "VXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TFMainWindow;
class TMemoryStream;
class TVXAppStatus;
class TVXReview;

// The exports of other modules; each is empty until its module installs it.
// files: paths separated by ";" (each export appends its written file and ";").
using TExportSPZHook = std::function<bool(TVXReview* review, TVXString& files, uint8_t mode)>;
using TExportREVHook =
    std::function<bool(TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode)>;
TExportSPZHook& ExportSPZHook();
TExportREVHook& ExportREVHook();

// Without an installed export: false (mode 0 and the package's export say why).
bool ExportSPZ(TVXReview* review, TVXString& files, uint8_t mode);
bool ExportREV(TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode);

// The appraisal the bank commands work on: the active document when it is an appraisal.
TVXReview* BankTargetReview(TVXAppStatus* app);
// The reason text of a mail result (1 to 26).
TVXString MailFailureReason(int32_t result);

// The supporting documents of the kinds 20 to 23 saved into the per-user temporary folder, each
// created new (never over an existing file); their paths, in order.
std::vector<TVXString> SaveSupportingDocuments(TVXReview* review);
// The files are removed when owner goes (the compose window, or the main window at program end).
void RemoveFilesWith(QObject* owner, std::vector<TVXString> files);

// The menu items of the commands (hidden; an edition that offers them shows them).
void InstallBankCommands(TFMainWindow* main);
// The savings-bank edition's SPZ export: its save dialog is the main window's, and "Export SPZ
// souboru" and "Odeslat SPZ a PDF soubor emailem" are shown.
void OfferSPZExport(TFMainWindow* main);
// The package for the bank's system: its export is installed and "Vygenerovat odhad pro systém REV"
// is shown.
void OfferREVExport(TFMainWindow* main);
