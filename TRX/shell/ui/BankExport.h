#pragma once
// The savings bank's exports: the fixed-tag text file, the e-mail with the report PDF and the
// supporting documents, and the signed package for the bank's system. The commands are
// TFMainWindow's; the formats and the signing come with their own modules through the hooks below.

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
struct zip;

// A zip archive being built as a temporary file beside its target; entries are stored under their
// bare file names. Commit puts it over the target only when complete; an archive that is not
// committed is removed and the target is left as it was.
class TBankPackage {
public:
    TBankPackage() = default;
    ~TBankPackage();
    TBankPackage(const TBankPackage&) = delete;
    TBankPackage& operator=(const TBankPackage&) = delete;

    // False with Error() set when the temporary archive cannot be made.
    bool Create(const TVXString& target);
    // The entry's name is the last path component of name. False with Error() set on failure.
    bool AddBytes(const TVXString& name, const void* data, size_t size);
    bool AddFile(const TVXString& path);
    bool Commit();
    void Discard();
    const TVXString& Target() const { return target_; }
    const TVXString& Error() const { return error_; }

private:
    bool Fail(const TVXString& text);
    zip* archive_ = nullptr;
    TVXString target_, temporary_, error_;
};

// The exports and the signing of other modules; each is empty until its module installs it.
// files: paths separated by ";" (each export appends its written file and ";").
using TExportSPZHook = std::function<bool(TVXReview* review, TVXString& files, uint8_t mode)>;
using TExportREVHook =
    std::function<bool(TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode)>;
// The detached signature of the data, null when signing failed.
using TSignDataHook = std::function<std::unique_ptr<TMemoryStream>(TMemoryStream& data)>;
TExportSPZHook& ExportSPZHook();
TExportREVHook& ExportREVHook();
TSignDataHook& SignDataHook();

// Without an installed export: false (mode 0 and the package's export say why).
bool ExportSPZ(TVXReview* review, TVXString& files, uint8_t mode);
bool ExportREV(TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode);
std::unique_ptr<TMemoryStream> SignData(TMemoryStream& data);

// The appraisal the bank commands work on: the active document when it is an appraisal.
TVXReview* BankTargetReview(TVXAppStatus* app);
// The bank's mailbox: the installation's setting "BankEmail" of the product key, or in
// internal-estimate mode the "Program" option "Email internal".
TVXString BankMailbox();
// Recipient and copy recipient: the bank alone while "Kontakt.Email" is empty, else the client
// with the bank in copy.
void BankMailRecipients(TVXReview* review, TVXString& to, TVXString& copy);
// The client as the subjects of the bank's mails name it: the firm, else first name and surname.
TVXString BankMailClient(TVXReview* review);
TVXString BankMailSubject(TVXReview* review);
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
