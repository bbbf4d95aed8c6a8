/*
 * Takes the active appraisal out of the program in three ways: as an SPZ export, as that export
 * mailed with a PDF, or as a package holding the PDF and its signature. Each command starts with
 * CheckedTarget, which stops on a missing or incomplete appraisal, and the last two share
 * BankReportPdf. The exporters are called through hooks that can be empty, in which case the
 * export returns false. InstallBankCommands creates the menu actions hidden, and it must run
 * before the Offer functions, which find those actions by object name and show them.
 */
#include "BankExport.h"

#include "BankSettings.h"
#include "EstimateData.h"
#include "FKatastr.h"
#include "Mail.h"
#include "MainWindow.h"
#include "Options.h"
#include "REVExport.h"
#include "ReportOutput.h"
#include "Review.h"
#include "SPZExport.h"
#include "TextDocument.h"
#include "Tisk.h"
#include "VXAppStatus.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXWindowHooks.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QObject>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Removes its files when it goes with its parent.
class TFileRemover : public QObject {
public:
    // The QObject parent deletes this object, which ties the files' life to a window. With a null
    // parent it works as a plain local whose files go at the end of the scope.
    TFileRemover(QObject* parent, std::vector<TVXString> files) : QObject(parent), files_(std::move(files)) {}
    ~TFileRemover() override {
        for (const TVXString& f : files_)
            ::unlink(NativePath(f).c_str());
    }

private:
    std::vector<TVXString> files_;
};

// Cutting to 32 bits makes the value wrap after about 49.7 days, so it only serves to vary file
// names and is no lasting identifier.
uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Writes the contents into a new file of the folder; on a clash of names a counter goes before
// the "_". The path written, or empty.
TVXString SaveCopy(const TVXString& dir, const TVXFile& file) {
    TVXString name = CorrectFileName(GetName(file.GetName()));
    // A name with nothing left after the correction would give a file ending in "_", so a fixed
    // word stands in.
    if (name.IsEmpty()) name = "soubor";
    TVXString prefix;
    prefix.PrintF(0, "%08X", TickCount());
    TMemoryStream* contents = file.GetFile();
    // With the prefix "0012ABCD" and the name "plan.pdf" the tries are "0012ABCD_plan.pdf",
    // "0012ABCD-1_plan.pdf" and so on up to "-99"; after that the function gives up and returns an
    // empty path.
    for (int n = 0; n < 100; ++n) {
        TVXString path = dir + prefix;
        if (n) path.PrintF(path.Length(), "-%d", n);
        path += "_";
        path += name;
        // O_EXCL makes the test for an existing file and its creation one step, so no other file
        // is overwritten. Mode 0600 keeps the copy to the current user, and O_CLOEXEC keeps the
        // descriptor out of started programs.
        const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a name clash is worth another name; an error such as a missing folder would
            // come back on each try.
            if (errno == EEXIST) continue;
            return {};
        }
        bool written = true;
        // A file object without a stream still yields an empty file, and its path is returned as a
        // success.
        if (contents) {
            const auto* bytes = static_cast<const uint8_t*>(contents->Memory());
            size_t left = static_cast<size_t>(contents->GetSize());
            while (left && written) {
                // write may take fewer bytes than asked, so the loop moves on by what was taken.
                // An interrupted call is repeated, while a result of 0 counts as a failure and
                // cannot loop forever.
                const ssize_t n = ::write(fd, bytes, left);
                if (n < 0 && errno == EINTR) continue;
                written = n > 0;
                if (written) {
                    bytes += n;
                    left -= static_cast<size_t>(n);
                }
            }
        }
        // Some file systems report a failed write only at close, so its result decides too. A copy
        // that is not whole is removed rather than attached.
        if (::close(fd) != 0) written = false;
        if (!written) {
            ::unlink(NativePath(path).c_str());
            return {};
        }
        return path;
    }
    return {};
}

} // namespace

// ---- hooks ---------------------------------------------------------------------------------

TExportSPZHook& ExportSPZHook() {
    // A local static is built on first use, so the hook can be set from anywhere without depending
    // on the order of static initialisation. Callers assign to it through the returned reference.
    static TExportSPZHook hook;
    return hook;
}

TExportREVHook& ExportREVHook() {
    static TExportREVHook hook;
    return hook;
}

bool ExportSPZ(TVXReview* review, TVXString& files, uint8_t mode) {
    // Mode 0 is the interactive call and reports a missing hook. The mail command passes 1, gets
    // false without a message and carries on without the file.
    if (ExportSPZHook()) return ExportSPZHook()(review, files, mode);
    if (mode == 0)
        VXMessageBox("Výstup do formátu SPZ není v této instalaci k dispozici."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONINFORMATION);
    return false;
}

bool ExportREV(TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode) {
    // Here a missing hook is reported in every mode, because CreateForREVClick returns on false
    // without a message of its own.
    if (ExportREVHook()) return ExportREVHook()(review, files, archive, mode);
    VXMessageBox("Export pro systém REV není v této instalaci k dispozici."_vx, "Upozornění"_vx,
                 MB_OK | MB_ICONINFORMATION);
    return false;
}

// ---- mail ----------------------------------------------------------------------------------

TVXReview* BankTargetReview(TVXAppStatus* app) {
    // A text document stands for the appraisal it was made from; any other document counts only if
    // it is an appraisal itself. The result can be null, also when app is null.
    TVXDocument* active = app ? app->ActiveDocument : nullptr;
    if (auto* text = dynamic_cast<TVXTextDocument*>(active)) return text->Source();
    return dynamic_cast<TVXReview*>(active);
}

// The result code is the index into the table. Codes 0 and 7 have no text, and they get the
// general answer just like negative codes and those above 26.
TVXString MailFailureReason(int32_t result) {
    static const char* const reasons[] = {
        nullptr,
        "Přerušeno uživatelem.",
        "Nespecifikovaná chyba.",
        "Chyba přihlášení.",
        "Nedostatečné místo na disku.",
        "Nedostatek paměti.",
        "Přístup odepřen.",
        nullptr,
        "Příliš mnoho MAPI sessions.",
        "Příliš mnoho souborů k přiložení.",
        "Příliš mnoho příjemců.",
        "Příloha nenalezena.",
        "Chyba při otevírání přílohy.",
        "Chyba při vytváření přílohy.",
        "Neznámý příjemce",
        "Špatný typ příjemce.",
        "Žádné zprávy.",
        "Zpráva neplatná.",
        "Příliš dlouhé tělo zprávy.",
        "Neplatná MAPI session.",
        "Nepodporovaný typ.",
        "Nejednoznačný příjemce.",
        "Zpráva používána.",
        "Chyba síťového připojení.",
        "Neplatná pole.",
        "Neplatný příjemce.",
        "Nepodporovaná funkce.",
    };
    if (result > 0 && result < static_cast<int32_t>(std::size(reasons)) && reasons[result])
        return Utf8ToVX(reasons[result]);
    return "Neznámá chyba."_vx;
}

// Returns the paths of new files in the temporary folder. The caller owns them and has to pass
// them to RemoveFilesWith, or they stay on disk.
std::vector<TVXString> SaveSupportingDocuments(TVXReview* review) {
    std::vector<TVXString> saved;
    if (!review) return saved;
    TVXDataObject& data = review->ReviewData;
    // The stored type is tested before the list is fetched, so an appraisal without this entry, or
    // with another type under the name, simply gives no files.
    TVXList* sources =
        data.TestData("Podklady.Podklady") == dtList ? data.GetList("Podklady.Podklady") : nullptr;
    if (!sources) return saved;
    for (uint32_t i = 0; i < sources->Count(); ++i) {
        auto* source = dynamic_cast<TVXDataObject*>(sources->GetItem(static_cast<uint16_t>(i)));
        TVXList* files =
            source && source->TestData("Soubory") == dtList ? source->GetList("Soubory") : nullptr;
        if (!files) continue;
        for (uint32_t k = 0; k < files->Count(); ++k) {
            auto* entry = dynamic_cast<TVXDataObject*>(files->GetItem(static_cast<uint16_t>(k)));
            if (!entry) continue;
            const uint8_t kind = entry->GetByte("Druh podkladu");
            // Kinds 20, 21, 22 and 23 pass; 19 and 24 are already skipped.
            if (kind < 20 || kind > 23) continue;
            TVXFile* file = entry->GetFile("Soubor1");
            if (!file || file->GetName().IsEmpty()) continue;
            TVXString dir;
            try {
                dir = GetTmpDir();
            } catch (const std::exception&) {
                // A failure costs only this one document. Neither this nor an empty path from
                // SaveCopy is reported, so the caller gets whatever could be saved.
                continue;
            }
            const TVXString path = SaveCopy(dir, *file);
            if (!path.IsEmpty()) saved.push_back(path);
        }
    }
    return saved;
}

// Takes over the list. With an owner the files live as long as it does; without one they are
// deleted before the function returns.
void RemoveFilesWith(QObject* owner, std::vector<TVXString> files) {
    if (files.empty()) return;
    if (!owner) {
        TFileRemover now(nullptr, std::move(files));
        return;
    }
    // The pointer is not kept, because the owner deletes its child objects.
    new TFileRemover(owner, std::move(files));
}

// ---- commands ------------------------------------------------------------------------------

namespace {

// The common start: the target appraisal, complete by its check; null when the command stops.
TVXReview* CheckedTarget(TFMainWindow* main, const char* noTarget) {
    // main must not be null. A null noTarget makes a missing appraisal end the command silently,
    // as CreateForREVClick asks for.
    TVXReview* review = BankTargetReview(main->TamApplication.get());
    if (!review) {
        if (noTarget) VXMessageBox(Utf8ToVX(noTarget), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    TVXConsistList findings;
    review->IsConsistent(findings);
    // Only errors stop the command; a list of findings without an error lets it go on, and those
    // findings are not shown.
    if (findings.IsError()) {
        VXMessageBox("Posudek není úplný. Chybí vyplněny položky:\n\r"_vx + findings.AsText(),
                     "Upozornění"_vx, MB_OK | MB_ICONQUESTION);
        return nullptr;
    }
    return review;
}

QAction* HiddenCommand(QWidget* holder, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), holder);
    // The Offer functions look the action up by this name, so a change here has to be made there
    // as well.
    action->setObjectName(QLatin1String(name));
    action->setVisible(false);
    holder->addAction(action);
    return action;
}

// The report as PDF at the export's default name, overwritten without asking; its path, or empty
// after the failure's message.
TVXString BankReportPdf(TFMainWindow* main, TVXReview* review, MessageWindow& wait) {
    wait.ExtendedMessage("   probíhá sestavení PDF dokumentu ..."_vx);
    TVXString name = GetExportFileName(review, TVXString(), ".pdf", true);
    // A never-saved appraisal has no folder of its own: its PDF goes to the export folder.
    if (review->FileName.IsEmpty()) {
        TVXDataObject* folders = GetOptions(OPT_ADRESAR);
        TVXString folder = folders ? folders->GetString("Adresar") : TVXString();
        // An empty folder setting gets no separator, so the name stays relative instead of
        // starting at the root.
        if (!folder.IsEmpty()) AddBackslash(folder);
        name = folder + name;
    }
    // Success needs both a true result and a recorded path. What is returned is that recorded
    // path, not the name asked for.
    if (main->PDFCreate(name, true) && !LastPdfFileName().IsEmpty()) return LastPdfFileName();
    wait.Hide();
    VXMessageBox("Nelze vytvořit výstup do PDF souboru"_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
    return {};
}

// ":" and each written file on a line of its own; nothing when none is named.
TVXString WrittenFilesText(const TVXString& files) {
    TVXString text;
    // "a.spz;b.spz;" becomes ":", then "a.spz" and "b.spz" on new lines; the empty part after the
    // last semicolon is dropped. An empty list gives no text, so the message has no stray colon.
    for (const QString& file : VXToQString(files).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        text += "\r\n"_vx + VXFromQString(file);
    return text.IsEmpty() ? text : ":"_vx + text;
}

} // namespace

void TFMainWindow::ExportSPZClick() {
    // Has to come before the check, so that both the check and the export work on the data as it
    // is after the commit.
    CommitActiveEditor(TamApplication->ActiveWindow);
    TVXReview* review = CheckedTarget(this, "Není aktivní žádný odhad!\n");
    if (!review) return;
    TVXString files;
    if (ExportSPZ(review, files, 0))
        VXMessageBox("Výstup do SPZ souboru byl úspěšně dokončen"_vx + WrittenFilesText(files),
                     "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
}

void TFMainWindow::OdeslatSPZaPDFsouboremailem1Click() {
    TVXReview* review = CheckedTarget(this, "Odhad nelze převést do formátu PDF. Není aktivní žádný odhad.");
    if (!review) return;
    CopyNumberText() = TVXString();
    TVXString attachments;
    // Hidden, with the cursor restored, on every way out.
    MessageWindow wait("Probíhá export odhadu ..."_vx, crHourGlass);
    wait.ExtendedMessage("   vytváří se SPZ soubor ..."_vx);
    // A failed text export does not stop the mail: it only lacks the file.
    ExportSPZ(review, attachments, 1);
    const TVXString pdf = BankReportPdf(this, review, wait);
    // BankReportPdf has already shown its message, and no temporary copies exist yet, so there is
    // nothing to clean up.
    if (pdf.IsEmpty()) return;
    // No separator is added here, so a list filled by ExportSPZ has to end with ";". The copies
    // below bring their own in front: "a.spz;" + "a.pdf" + ";b.jpg".
    attachments += pdf;

    TVXString to, copy;
    BankMailRecipients(review, to, copy);
    const TVXString subject = BankMailSubject(review);
    std::vector<TVXString> copies = SaveSupportingDocuments(review);
    for (const TVXString& path : copies)
        attachments += TVXString(";") + path;

    const TVXString text = "Automatický e-mail z programu Tamvaronix"_vx;
    int32_t result = 0;
    try {
        result = SendMail(to, copy, subject, attachments, text);
        // Code 11 is the missing attachment in the table of MailFailureReason. The mail is then
        // tried once more without attachments, and the second result is the one reported at the
        // end.
        if (result == 11) {
            wait.Hide();
            VXMessageBox(
                "Vytvoření e-mailové zprávy s přílohami se nezdařilo, z důvodů omezení daných systémem."_vx,
                "Chyba"_vx, MB_OK | MB_ICONINFORMATION);
            result = SendMail(to, copy, subject, TVXString(), text);
        }
    } catch (...) {
        // The copies would stay on disk if the exception left without this. They are tied to the
        // main window, and the exception then goes on to the handler in InstallBankCommands.
        RemoveFilesWith(this, std::move(copies));
        throw;
    }
    // Both mail clients read the copies later: the compose window when "Odeslat" is pressed, the
    // desktop's client after xdg-email returned. They go with the compose window, else at
    // program end.
    TVXDataObject* mail = GetOptions(OPT_KOMUNIKACE);
    const bool internal = mail && mail->GetBool("Pouzit interni e-mail");
    // Without a compose window the owner can be null, and RemoveFilesWith then deletes the copies
    // at once.
    QObject* owner = internal ? static_cast<QObject*>(OpenMailWindow()) : static_cast<QObject*>(this);
    RemoveFilesWith(owner, std::move(copies));
    wait.Hide();
    if (result != 0)
        VXMessageBox("Odeslání e-mailu se nezdařilo. "_vx + MailFailureReason(result), "Chyba"_vx,
                     MB_OK | MB_ICONINFORMATION);
}

void TFMainWindow::CreateForREVClick() {
    TVXReview* review = CheckedTarget(this, nullptr);
    if (!review) return;
    CopyNumberText() = TVXString();
    MessageWindow wait("Probíhá export odhadu ..."_vx, crHourGlass);
    // Every file of the package is signed with the one certificate the valuer gives once.
    const TSigningSession signing;

    SaveDialog1->setWindowTitle(QStringLiteral("Export odhadu pro systém REV"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // The command asks about overwriting itself further down, so the dialog's own question is
    // turned off. It is turned on again right after the dialog closes, before any return, because
    // SaveDialog1 is shared with the SPZ export.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);
    TVXDataObject* folders = GetOptions(OPT_ADRESAR);
    SaveDialog1->setDirectory(VXToQString(folders ? folders->GetString("Adresar") : TVXString()));
    SaveDialog1->setDefaultSuffix(QStringLiteral("ZIP"));
    SaveDialog1->setNameFilters({QStringLiteral("Archiv (*.zip)"), QStringLiteral("Všechny soubory (*.*)")});
    // The folder and extension are cut from the proposed name; the dialog's default suffix
    // supplies the extension again.
    SaveDialog1->selectFile(
        VXToQString(GetName(TrimExtension(GetExportFileName(review, TVXString(), ".zip", true)))));
    const bool chosen = SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty();
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!chosen) return;
    const TVXString target = VXFromQString(SaveDialog1->selectedFiles().first());
    if (FileExist(target)) {
        TVXString question;
        question.PrintF(0, AnsiString("Soubor %s již existuje, chcete jej opravdu přepsat?"_vx).c_str(),
                        target.c_str());
        if (VXMessageBox(question, "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }

    // Built beside the chosen file; an existing file of that name stays as it was until the
    // package is complete.
    TBankPackage package;
    if (!package.Create(target)) {
        wait.Hide();
        VXMessageBox("Archiv "_vx + target + " nelze vytvořit. "_vx + package.Error(), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return;
    }
    wait.ExtendedMessage("   vytváří se SPZ soubor ..."_vx);
    TVXString files;
    // The exporter gets the open package so that it can add its own files. Mode 1 tells it that
    // the overwrite question is settled.
    if (!ExportREV(review, files, package, 1)) return;
    const TVXString pdf = BankReportPdf(this, review, wait);
    if (pdf.IsEmpty()) return;

    // The PDF is held in memory because the same bytes are needed twice, once for the package and
    // once for the signature, so the two cannot differ.
    TMemoryStream contents;
    try {
        TFileStream file(pdf, fmOpenRead);
        std::vector<uint8_t> bytes(static_cast<size_t>(file.GetSize()));
        if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        contents.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    } catch (const std::exception&) {
        wait.Hide();
        VXMessageBox("Nelze vytvořit výstup do PDF souboru"_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Files are stored without their folder, and the signature sits beside its document:
    // "odhad.pdf" and "odhad.pdf.p7s".
    const TVXString pdfName = GetName(pdf);
    if (!package.AddBytes(pdfName, contents.Memory(), static_cast<size_t>(contents.GetSize()))) {
        wait.Hide();
        VXMessageBox("Archiv "_vx + target + " nelze vytvořit. "_vx + package.Error(), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return;
    }
    // Writing left the position at the end of the stream; without the rewind, signing would start
    // after the last byte.
    contents.SetPosition(0);
    std::unique_ptr<TMemoryStream> signature = SignData(contents);
    if (!signature) {
        wait.Hide();
        VXMessageBox(SignatureFailureText(), "Chyba"_vx, MB_OK);
        return;
    }
    // Commit runs only when the signature was added, so a package lacking it does not take the
    // place of an existing file.
    if (!package.AddBytes(pdfName + ".p7s", signature->Memory(), static_cast<size_t>(signature->GetSize())) ||
        !package.Commit()) {
        wait.Hide();
        VXMessageBox("Archiv "_vx + target + " nelze vytvořit. "_vx + package.Error(), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return;
    }
    wait.Hide();
    VXMessageBox("Odhad pro systém REV byl uložen do souboru "_vx + target + "."_vx, "Upozornění"_vx,
                 MB_OK | MB_ICONINFORMATION);
}

void OfferSPZExport(TFMainWindow* main) {
    if (!main) return;
    // The hook keeps a plain pointer to the main window, so it must not be called once that window
    // is gone. A false result means that there is no dialog or nothing was picked, and chosen is
    // then left as it was.
    SPZSaveDialogHook() = [main](const TVXString& title, const TVXString& extension, const TVXString& preset,
                                 bool overwritePrompt, const TVXString& filter, TVXString& chosen) {
        QFileDialog* dialog = main->SaveDialog1;
        if (!dialog) return false;
        dialog->setWindowTitle(VXToQString(title));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(VXToQString(extension));
        // The Qt option is worded the other way round, hence the negation. It is set on each call
        // because other commands change it on the same dialog.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
        // "text|*.ext": Qt's filter is the text, which names the pattern.
        dialog->setNameFilter(VXToQString(filter).section(QLatin1Char('|'), 0, 0));
        const QString path = VXToQString(preset);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(QFileInfo(path).fileName());
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
        chosen = VXFromQString(dialog->selectedFiles().front());
        return true;
    };
    // The mail command is shown as well, since it also makes an SPZ file. A name with no matching
    // action is skipped.
    for (const char* name : {"ExportSPZ", "OdeslatSPZaPDFsouboremailem1"})
        if (auto* action = main->findChild<QAction*>(QLatin1String(name))) action->setVisible(true);
}

void OfferREVExport(TFMainWindow* main) {
    // The command answers the overwrite question itself (mode 1), so the export never asks.
    ExportREVHook() = [](TVXReview* review, TVXString& files, TBankPackage& archive, uint8_t mode) {
        TVXString name;
        // The reference argument selects another overload than the ExportREV above, which takes a
        // pointer and would call this hook again. Mode 1 becomes true for its last argument.
        if (!review || !ExportREV(*review, name, &archive, mode == 1)) return false;
        // Each name is closed with ";", the form in which the file lists are joined and split
        // here.
        files += name + ";";
        return true;
    };
    // The hook is set even when main is null; only showing the action needs the window.
    if (auto* action = main ? main->findChild<QAction*>(QStringLiteral("CreateForREV")) : nullptr)
        action->setVisible(true);
}

void InstallBankCommands(TFMainWindow* main) {
    QWidget* holder = main->findChild<QMenu*>(QStringLiteral("BVystup"));
    // Without that menu the main window holds the actions, so the Offer functions can still find
    // them by name.
    if (!holder) holder = main;
    // Qt does not support exceptions leaving a slot, so the program's own exceptions end here as a
    // message box.
    const auto bind = [main](QAction* action, void (TFMainWindow::*command)()) {
        QObject::connect(action, &QAction::triggered, main, [main, command] {
            try {
                (main->*command)();
            } catch (const EVXException& e) {
                VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
            }
        });
    };
    bind(HiddenCommand(holder, "ExportSPZ", "Export SPZ souboru"), &TFMainWindow::ExportSPZClick);
    bind(HiddenCommand(holder, "OdeslatSPZaPDFsouboremailem1", "Odeslat SPZ a PDF soubor emailem"),
         &TFMainWindow::OdeslatSPZaPDFsouboremailem1Click);
    bind(HiddenCommand(holder, "CreateForREV", "Vygenerovat odhad pro systém REV"),
         &TFMainWindow::CreateForREVClick);
}
