/*
 * Builds a protocol's document from its template and hands the text on to a text window, a PDF
 * file or the mail. The three ways share one builder, which reaches the report generator through
 * function pointers of the shell; where a needed pointer is unset, a command gives up with null or
 * false. Viewing and mailing first commit the active editor, so that a value still being typed
 * reaches the record before the template reads it. The plain export skips that step and works on
 * the record as it stands.
 */
#include "ProtocolCommands.h"

#include "BankSettings.h"
#include "EstimateData.h"
#include "Options.h"
#include "ProtocolElements.h"
#include "Review.h"
#include "ShellServices.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXWindowHooks.h"
#include "WPRichText.h"

#include <memory>

namespace {

// The waiting window goes before the box opens, so that a finished job does not look busy behind
// its own error message.
void NothingGenerated(MessageWindow& wait) {
    wait.Hide();
    VXMessageBox("Šablona dohlídky nevytvořila žádný text."_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// The commit comes first: it may still change the record, and the flags are to be set on the state
// after the last edit.
void CommitAndFlag(TVXDataObject* protocol) {
    if (ShellServices().CommitActiveEditor) ShellServices().CommitActiveEditor();
    SetAttachmentKindFlags(protocol);
}

} // namespace

TRichPdfSettings ProtocolPdfSettings() {
    TRichPdfSettings settings;
    settings.Title = QStringLiteral("Dohlídka");
    settings.Author = QStringLiteral("Created by Tamvaronix");
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // Without program options the value becomes 255, which fails the test below just as a stored 5
    // would; both leave JpegQuality as TRichPdfSettings sets it.
    const uint8_t quality = program ? program->GetByte("Kvalita PDF") : 0xFF;
    if (quality <= 4) settings.JpegQuality = PdfJpegQuality(quality);
    return settings;
}

TVXRichText* BuildProtocolText(TVXReview* review, TVXDataObject* protocol) {
    const TShellServices& shell = ShellServices();
    if (!shell.RecordsText || !review || !protocol) return nullptr;
    TVXDataClassObject* made = nullptr;
    PrepareEstimateResult(review, made);
    // The result record lives for this generation only.
    std::unique_ptr<TVXDataClassObject> result(made);
    // The report kind picks the template. The result record is freed only after RecordsText has
    // returned, so the text may not rely on it later.
    return shell.RecordsText(ProtocolTemplateName(protocol->GetByte("Typ zprávy"_vx.c_str())),
                             {&review->ReviewData, GetOptions(OPT_PRINT), protocol, result.get()});
}

bool ViewProtocol(TVXReview* review, TVXDataObject* protocol) {
    const TShellServices& shell = ShellServices();
    // Tested before the commit, so that without a text window the record and its attachments stay
    // untouched.
    if (!shell.ShowTextDocument) return false;
    MessageWindow wait("Probíhá sestavení protokolu ..."_vx, crHourGlass);
    CommitAndFlag(protocol);
    TVXRichText* text = BuildProtocolText(review, protocol);
    if (!text) {
        NothingGenerated(wait);
        return false;
    }
    return shell.ShowTextDocument(text);
}

namespace {

// The two failures are kept apart because they differ in who tells the user: NotWritten has
// already shown its message, NoText leaves that to the caller.
enum class TPdfResult { Written, NoText, NotWritten };

TPdfResult WriteProtocolPdf(TVXReview* review, TVXDataObject* protocol, const TVXString& path) {
    TVXRichText* text = BuildProtocolText(review, protocol);
    if (!text) return TPdfResult::NoText;
    // A failed write surfaces as EVXException and becomes a message and a result; exceptions of
    // other types pass on to the caller.
    try {
        WriteRichPdf(text->Editor().Document(), VXToQString(path), ProtocolPdfSettings());
    } catch (const EVXException&) {
        VXMessageBox("Do souboru "_vx + path +
                         " nelze zapsat. Pravděpodobně je soubor používán jiným programem."_vx,
                     "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return TPdfResult::NotWritten;
    }
    return TPdfResult::Written;
}

} // namespace

bool ExportProtocolPdf(TVXReview* review, TVXDataObject* protocol, const TVXString& path) {
    return WriteProtocolPdf(review, protocol, path) == TPdfResult::Written;
}

bool MailProtocol(TVXReview* review, TVXDataObject* protocol) {
    if (!review || !protocol) return false;
    MessageWindow wait("Probíhá sestavení dohlídky ..."_vx, crHourGlass);
    CommitAndFlag(protocol);
    if (review->FileName.IsEmpty()) {
        wait.Hide();
        VXMessageBox("Vytvoření dohlídky se nezdařilo, protože odhad není uložen."_vx, "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return false;
    }
    // The name's parts are cleaned there, so that no number leads out of the appraisal's folder; a
    // date text that cannot give a name is refused with its reason (the button has no other guard).
    TVXString path;
    try {
        path = GetProtocolExportFileName(review, protocol->GetString("Číslo protokolu"_vx.c_str()),
                                         TVXString(), ".pdf", true);
    } catch (const EVXException& e) {
        wait.Hide();
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
    switch (WriteProtocolPdf(review, protocol, path)) {
    case TPdfResult::NoText:
        NothingGenerated(wait);
        return false;
    case TPdfResult::NotWritten:
        return false;
    case TPdfResult::Written:
        break;
    }

    const TShellServices& shell = ShellServices();
    // Tested only after the PDF is written, so without a mail service the file still stays on
    // disk, though the answer is false.
    if (!shell.SendMail) return false;
    TVXString to, copy;
    BankMailRecipients(review, to, copy);
    const TVXString subject = BankMailClient(review) + " - Dohlídka - PDF soubor"_vx;
    const TVXString text = "Automatický e-mail z programu Tamvaronix"_vx;
    const int32_t result = shell.SendMail(to, copy, subject, path, text);
    wait.Hide();
    if (result == 11) {
        VXMessageBox(
            "Vytvoření e-mailové zprávy s přílohami se nezdařilo, z důvodů omezení daných systémem."_vx,
            "Chyba"_vx, MB_OK | MB_ICONINFORMATION);
        shell.SendMail(to, copy, subject, TVXString(), text);
    }
    if (result != 0) {
        // The explanation is optional; without the lookup the message ends after its first
        // sentence.
        const TVXString reason = shell.MailFailureReason ? shell.MailFailureReason(result) : TVXString();
        VXMessageBox("Odeslání e-mailu se nezdařilo. "_vx + reason, "Chyba"_vx, MB_OK | MB_ICONINFORMATION);
    }
    return result == 0;
}
