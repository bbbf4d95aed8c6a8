/*
 * Turns the active appraisal or text document into output: a preview, an editable document, a
 * print, an RTF file or a PDF file. Before a report is generated for one of these, the open editor
 * is committed, so that text still being typed gets into it; the resulting rich text then goes to
 * a document window, the printer or a file writer. The commands share the copy number text, the
 * print settings record, and the main window's save dialog and rich text control, so each sets
 * what it needs before use. InstallReportCommands creates the actions and the process-wide hooks,
 * and ReleaseReportCommands takes the hooks back.
 */
#include "ReportOutput.h"

#include "EstimateData.h"
#include "HeaderFooterFields.h"
#include "MainWindow.h"
#include "Objekt.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "ReportText.h"
#include "Review.h"
#include "RichPagePrinter.h"
#include "RichPages.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "Tisk.h"
#include "TiskDialog.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXToolBar.h"
#include "VXWindowHooks.h"
#include "WPRichText.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The holder both owns the action and shows it, so the order of the calls is the order in the menu
// or tool bar. The captions are UTF-8, hence fromUtf8 for the Czech letters.
QAction* Command(QWidget* holder, const char* name, const char* caption, QKeySequence keys = {}) {
    auto* action = new QAction(QString::fromUtf8(caption), holder);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    holder->addAction(action);
    return action;
}

// Null also when the active document is of another kind, such as a text document.
TVXReview* ActiveReview(TFMainWindow* main) {
    return dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
}

void CommitActive(TFMainWindow* main) {
    CommitActiveEditor(main->TamApplication->ActiveWindow);
}

// Holds the name of the last PDF written in full; empty until the first one.
TVXString& WrittenPdf() {
    static TVXString name;
    return name;
}

// Sets a value for a scope and puts the old one back on every way out.
template <typename T> class TScopedValue {
public:
    // The old value is saved in the initialiser list, before the body overwrites the slot. The
    // slot is held by reference and has to outlive this object.
    TScopedValue(T& slot, T value) : slot_(slot), saved_(slot) { slot_ = std::move(value); }
    ~TScopedValue() { slot_ = std::move(saved_); }
    // A copy would put the old value back a second time.
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& slot_;
    T saved_;
};

// Uses the settings another owner already holds, if they are still alive; otherwise the main
// window registers its own once and keeps them. That other owner or the main window is what keeps
// the returned record alive, as the local pointer ends here.
TVXDataObject* PrintRecord(TFMainWindow* main) {
    std::shared_ptr<TPrintSettings> settings = main->PrintSettings.lock();
    if (!settings) {
        if (!main->OwnPrintSettings) main->OwnPrintSettings = RegisterTisk();
        settings = main->OwnPrintSettings;
    }
    return settings->Record();
}

// The window of a new text document in the mode (1 preview, 0 editing), registered and shown.
void ShowTextDocument(TFMainWindow* main, TVXTextDocument* document, int mode) {
    document->Window = document->CreateDocWindow();
    // The mode is set before the window is registered and shown, so it does not appear in the
    // wrong one first.
    if (auto* editor = dynamic_cast<TFTextEditor*>(document->Window)) editor->SetMode(mode);
    TVXAppStatus& app = *main->TamApplication;
    app.InsertDocWnd(document->Window, document);
    app.ChangeActiveWnd(document->Window);
    WindowHooks().SetCaption(document->Window, document->GetWindowCaption());
    WindowHooks().ShowWindow(document->Window);
}

void ShowDocumentWindow(TFMainWindow* main, TVXDocument* document) {
    document->Window = document->CreateDocWindow();
    TVXAppStatus& app = *main->TamApplication;
    app.InsertDocWnd(document->Window, document);
    app.ChangeActiveWnd(document->Window);
    WindowHooks().SetCaption(document->Window, document->GetWindowCaption());
    WindowHooks().ShowWindow(document->Window);
}

// Closing the question without Yes counts as a refusal.
bool AskOverwrite(const TVXString& name) {
    TVXString text;
    text.PrintF(0, "Soubor %s již existuje, chcete jej opravdu přepsat?"_vx.c_str(), name.c_str());
    return VXMessageBox(text, "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The save dialog of the outputs, titled by what it is for; empty when cancelled.
TVXString AskOutputName(TFMainWindow* main, const char* title, const char* suffix, const char* filter) {
    // One dialog serves several commands, so title, folder, suffix and filter are all set again; a
    // leftover from the previous use would otherwise show.
    QFileDialog* dialog = main->SaveDialog1;
    dialog->setWindowTitle(QString::fromUtf8(title));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog itself asks before an existing file is chosen, which is why callers do not ask
    // again about a name that comes from here.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setDirectory(VXToQString(DialogFolder("Adresar")));
    dialog->setDefaultSuffix(suffix);
    dialog->setNameFilters({QString::fromUtf8(filter)});
    ProposeFileName(dialog, QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return TVXString();
    return VXFromQString(dialog->selectedFiles().first());
}

void CannotWrite(const TVXString& name) {
    VXMessageBox("Do souboru "_vx + name +
                     " nelze zapsat. Pravděpodobně je soubor používán jiným programem."_vx,
                 "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// RTF output (external false) and the outside editor (true).
void RtfOutput(TFMainWindow* main, bool external) {
    CommitActive(main);
    MessageWindow wait("Probíhá sestavení dokumentu ..."_vx, crHourGlass);
    // Empty, because a file has no copy number; an earlier preview may have left "1" here.
    CopyNumberText() = TVXString();
    TVXReview* review = ActiveReview(main);
    if (!review) {
        wait.Hide();
        if (external)
            VXMessageBox("Převod do externího editoru nelze dokončit. Není aktivní žádný odhad."_vx,
                         "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return;
    }
    TVXRichText* text = nullptr;
    {
        // The flag holds during the generation alone, and the block's end restores it on every way
        // out, an exception included.
        TScopedValue<bool> flag(ExternalRtfOutput(), true);
        text = GenerateReportText(main, review);
        // The outside program does not count our pages: the page counts go out as their text.
        if (text) RenderPageCountFields(text->Editor().Document());
    }
    if (!text) {
        wait.Hide();
        VXMessageBox("Nelze vytvořit výstup odhadu do formátu RTF. "_vx, "Chyba"_vx, MB_OK | MB_ICONWARNING);
        return;
    }
    TVXString name;
    if (!review->FileName.IsEmpty()) {
        // The proposal is the appraisal's own name with the extension .rtf. Refusing to overwrite
        // that file empties the name, which leads to the dialog below instead of ending the
        // command.
        name = ReplaceExtension(review->FileName, ".rtf");
        if (FileExist(name) && !AskOverwrite(name)) name = TVXString();
    }
    if (name.IsEmpty())
        name = AskOutputName(main, external ? "Otevřít externě" : "Výstup do RTF", "RTF",
                             "Dokument ve formátu RTF (*.rtf)");
    // A cancelled dialog ends the command without a message.
    if (name.IsEmpty()) return;
    try {
        text->SaveToFile(VXToQString(name));
    } catch (const EVXException&) {
        wait.Hide();
        CannotWrite(name);
        return;
    }
    // The waiting window goes first, so that it does not stand over the messages that follow.
    wait.Hide();
    if (!external) {
        VXMessageBox("Výstup do RTF byl úspěšně dokončen."_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The system picks the program registered for the file; a failure here leaves the written RTF
    // in place.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(VXToQString(name))))
        VXMessageBox("Posudek nelze otevřít v externím editoru."_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// The three answers described here are carried out in BEditClick, so the text and that method have
// to change together.
TVXString EditQuestion(const TVXString& rtfName) {
    return "Soubor "_vx + rtfName + " již existuje.\r\n\r\n"_vx + "Přejete si jej přepsat?\r\n\r\n"_vx +
           "ANO - přepíše soubor na disku aktuální verzí, ale můžete si přepsat dříve vytvořené grafické "
           "úpravy.\r\n\r\n"_vx +
           "NE - otevře uložený soubor z disku aktuální verzí, obsah ale nemusí souhlasit s aktualními daty "
           "zadanými do formulářů.\r\n\r\n"_vx +
           "STORNO - vrátí vás přímo do programu. Pokud chcete zachovat původní verzi souboru zvolte Storno, "
           "pak soubor přejmenujte volbou Uložit jako z menu Soubor a pak znovu zvolte funkci Upravit z "
           "menu Výstup.\r\n"_vx;
}

// The appraisal that the preview and the editor show, with its open editor committed; null, after
// the warning, when none is active.
TVXReview* ReviewToShow(TFMainWindow* main) {
    // On the screen the report reads as the first copy; Print sets the number anew for every copy.
    CopyNumberText() = "1";
    CommitActive(main);
    TVXReview* review = ActiveReview(main);
    if (!review)
        VXMessageBox("Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONWARNING);
    return review;
}

// A text document holding the report generated from the appraisal, not yet shown; null, after the
// error, when the report cannot be generated.
std::unique_ptr<TVXTextDocument> GeneratedDocument(TFMainWindow* main, TVXReview* review) {
    TVXRichText* text = nullptr;
    {
        // The block ends the waiting window before the error below can be shown.
        MessageWindow wait("Probíhá výpočet posudku ..."_vx, crHourGlass);
        text = GenerateReportText(main, review);
    }
    if (!text) {
        VXMessageBox("Nelze zobrazit výpočet odhadu. "_vx, "Chyba"_vx, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    // Held by a unique_ptr until a caller releases it to a window, so a way out before that
    // deletes the document.
    auto document = std::make_unique<TVXTextDocument>();
    document->SetSource(review);
    OpenTextDocumentInEditor(document.get(), text);
    return document;
}

} // namespace

// ---- helpers ---------------------------------------------------------------------------------

QList<int> PageListOf(const TVXString& list, int pageCount) {
    // Reads a list such as "5-3, 8-". With 10 pages it gives 5, 4, 3, 8, 9, 10: a range may run
    // backwards, and an open end runs to the last page. Order and duplicates are kept as typed.
    QList<int> pages;
    const QString text = VXToQString(list);
    // Blanks separate parts too, so a range has to be typed without them: "1 - 3" falls into "1",
    // "-" and "3" and gives pages 1 and 3, not 2.
    for (const QString& part : text.split(QRegularExpression("[,;\\s]+"), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split('-');
        bool okFrom = false, okTo = false;
        int from = ends.value(0).toInt(&okFrom);
        int to = ends.size() == 2 ? ends.value(1).toInt(&okTo) : from;
        if (ends.size() == 2 && ends[1].isEmpty()) {
            // "8-" splits into "8" and an empty end, which stands for the last page.
            to = pageCount;
            okTo = true;
        } else if (ends.size() == 1) {
            // A single number is a range from itself to itself, valid if the number is.
            okTo = okFrom;
        }
        // Parts that cannot be read are passed over without a message: "-3" has no start, "x" is
        // no number, "2-4-6" has three ends.
        if (!okFrom || !okTo || ends.size() > 2) continue;
        // The step follows the direction, +1 or -1, and pages outside the document are dropped one
        // by one: "9-12" of 10 pages gives 9 and 10.
        for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1)
            if (p >= 1 && p <= pageCount) pages.append(p);
    }
    return pages;
}

// Range 0 takes the whole document and ignores the list; any other value reads the list.
QList<int> PrintPages(uint8_t range, const TVXString& list, uint8_t sides, int pageCount) {
    QList<int> pages;
    if (range != 0) {
        pages = PageListOf(list, pageCount);
    } else {
        for (int p = 1; p <= pageCount; ++p)
            pages.append(p);
    }
    // Sides 1 keeps the even pages and 2 the odd ones; other values keep all. Of pages 1 to 5, 1
    // leaves 2 and 4, while 2 leaves 1, 3 and 5. The page number counts, not the place in the
    // list.
    if (sides == 1 || sides == 2) pages.removeIf([sides](int p) { return (p % 2 == 0) != (sides == 1); });
    return pages;
}

// A failed or cancelled output leaves the previous name standing, so it is meaningful right after
// PDFCreate returned true.
const TVXString& LastPdfFileName() {
    return WrittenPdf();
}

void InstallReportCommands(TFMainWindow* main, const TMainCommandBinder& bind) {
    QMenu* tools = main->findChild<QMenu*>("BNastroje");
    QAction* newDoc = new QAction(QString::fromUtf8("Nový &textový dokument"), main->BSoubor);
    newDoc->setObjectName("MNovyDokument");
    main->BSoubor->insertAction(main->MOtevrit, newDoc);
    QAction* printFile = new QAction(QString::fromUtf8("&Tisk ..."), main->BSoubor);
    printFile->setObjectName("MTiskSoubor");
    main->BSoubor->insertAction(main->MRUStarter, printFile);

    QMenu* output = new QMenu(QString::fromUtf8("&Výstup"), main);
    output->setObjectName("BVystup");
    // Placed before the tools menu; without one, the null makes insertMenu append it at the end of
    // the bar.
    main->menuBar()->insertMenu(tools ? tools->menuAction() : nullptr, output);
    QAction* object = Command(output, "MOcenitObjekt", "&Ocenit objekt", QKeySequence(Qt::Key_F9));
    output->addSeparator();
    QAction* preview =
        Command(output, "MProhlednout", "&Prohlédnout odhad", QKeySequence(Qt::SHIFT | Qt::Key_F9));
    QAction* edit = Command(output, "MUpravit", "&Upravit odhad", QKeySequence(Qt::CTRL | Qt::Key_F9));
    QAction* print = Command(output, "MTisk", "&Tisk ...", QKeySequence(Qt::CTRL | Qt::Key_P));
    output->addSeparator();
    QAction* rtf = Command(output, "MRTF", "Výstup do &RTF ...");
    QAction* word = Command(output, "MExterne", "Otevřít &externě");
    QAction* pdf = Command(output, "MPDF", "Výstup do P&DF ...");

    QAction* textEditor = nullptr;
    QAction* photoEditor = nullptr;
    // Without a tools menu these two commands are not created, and their pointers stay null for
    // the tests before the binding.
    if (tools) {
        tools->addSeparator();
        textEditor = Command(tools, "MTextovyEditor", "&Textový editor", QKeySequence(Qt::Key_F4));
        photoEditor = Command(tools, "FotoEditor1", "Editor fotografií");
    }

    TVXToolBar* bar = main->VXToolBar1;
    bar->addSeparator();
    // The tool bar gets actions of its own, without shortcuts: the same key on two actions of one
    // window would be ambiguous, and Qt would then trigger neither. Both are bound to one handler
    // further down.
    QAction* barObject = Command(bar, "BOcenitObjekt", "Ocenit objekt");
    QAction* barPreview = Command(bar, "BProhlednout", "Prohlédnout odhad");
    QAction* barEdit = Command(bar, "BUpravit", "Upravit odhad");
    QAction* barPrint = Command(bar, "BTisk", "Tisk");
    QAction* barWord = Command(bar, "BExterne", "Otevřít externě");

    bind(newDoc, &TFMainWindow::BNewDocClick);
    if (textEditor) bind(textEditor, &TFMainWindow::BNewDocClick);
    if (photoEditor) bind(photoEditor, &TFMainWindow::FotoEditor1Click);
    for (QAction* a : {object, barObject})
        bind(a, &TFMainWindow::MObjectClick);
    for (QAction* a : {preview, barPreview})
        bind(a, &TFMainWindow::BPreviewClick);
    for (QAction* a : {edit, barEdit})
        bind(a, &TFMainWindow::BEditClick);
    for (QAction* a : {printFile, print, barPrint})
        bind(a, &TFMainWindow::Print);
    bind(rtf, &TFMainWindow::MRTFClick);
    for (QAction* a : {word, barWord})
        bind(a, &TFMainWindow::BWordClick);
    bind(pdf, &TFMainWindow::MPDFClick);

    // The hooks are process-wide, so they look the main window up at each call instead of
    // capturing the pointer given here.
    TFTextEditorFrame::TemplateFragmentHook() = [](const QString& name) {
        return GenerateTemplateFragment(TFMainWindow::Instance(), name);
    };
    // "Ocenit objekt" of an object window's side bar is the calculation sheet of that window.
    TFObjekt::ComputeObjectHook() = [](TFObjekt*) {
        if (TFMainWindow* window = TFMainWindow::Instance()) window->MObjectClick();
    };
    // The same for an object window that is a page of the report window.
    ObjectWindowReportHook() = [](IObjektWindow* window) {
        // Passes the object window along, because here the active window is the report window that
        // contains it.
        if (TFMainWindow* main = TFMainWindow::Instance()) GenerateCalculationSheet(main, window);
    };
}

void ReleaseReportCommands(TFMainWindow* main) {
    // Another main window may have installed the hooks since, and those must stay. For the same
    // reason this has to be called while the window is still the current instance.
    if (TFMainWindow::Instance() == main) {
        TFTextEditorFrame::TemplateFragmentHook() = nullptr;
        TFObjekt::ComputeObjectHook() = nullptr;
        ObjectWindowReportHook() = nullptr;
    }
}

// ---- commands --------------------------------------------------------------------------------

void TFMainWindow::BNewDocClick() {
    ShowDocumentWindow(this, new TVXTextDocument());
}

void TFMainWindow::FotoEditor1Click() {
    ShowDocumentWindow(this, new TVXFotoDocument());
}

void TFMainWindow::MObjectClick() {
    GenerateCalculationSheet(this);
}

void TFMainWindow::BPreviewClick() {
    TVXReview* review = ReviewToShow(this);
    if (!review) return;
    std::unique_ptr<TVXTextDocument> document = GeneratedDocument(this, review);
    if (!document) return;
    // Mode 1, preview. Nothing is written to disk on this path.
    ShowTextDocument(this, document.release(), 1);
}

void TFMainWindow::BEditClick() {
    TVXReview* review = ReviewToShow(this);
    if (!review) return;
    TVXString rtfName;
    if (!review->FileName.IsEmpty()) {
        const TVXString stored = ReplaceExtension(review->FileName, ".rtf");
        if (FileExist(stored)) {
            const int answer =
                VXMessageBox(EditQuestion(stored), "Dotaz"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
            // Cancel, or closing the question, leaves both the file and the screen as they are.
            if (answer != IDYES && answer != IDNO) return;
            if (answer == IDNO) {
                auto* document = new TVXTextDocument();
                document->SetSource(review);
                document->ReadFromFile(stored);
                // A document that got no window from the reading has nothing to own it, so it is
                // deleted here.
                if (!document->Window) delete document;
                return;
            }
            // Yes sets the name, which later decides whether the file is written. When no stored
            // file exists the name stays empty and the document opens unsaved.
            rtfName = stored;
        }
    }
    std::unique_ptr<TVXTextDocument> document = GeneratedDocument(this, review);
    if (!document) return;
    if (!rtfName.IsEmpty()) {
        // The question promised to overwrite the file: it is written now, the old one kept as
        // its backup.
        document->KeepBackup = true;
        document->WriteToFile(rtfName);
        // A failed write leaves Saved false: the file is then not listed among the recent ones,
        // but the document is still shown.
        if (document->Saved) TamApplication->AddMRUItem(rtfName);
    }
    // Mode 0, editing.
    ShowTextDocument(this, document.release(), 0);
}

void TFMainWindow::Print() {
    CommitActive(this);
    TVXDocument* active = TamApplication->ActiveDocument;
    TVXRichText* text = nullptr;
    if (auto* textDocument = dynamic_cast<TVXTextDocument*>(active)) {
        MessageWindow wait("Probíhá tisk dokumentu ..."_vx, crHourGlass);
        // An open editor's own text control is preferred; the main window's control gets the
        // document's RTF when there is none.
        text = GetTextEditorRichText(textDocument);
        if (!text) {
            // No window to print from: the document's own text.
            VXRichText1->SetRtfText(textDocument->CurrentRtf());
            text = VXRichText1;
        }
    } else if (auto* review = dynamic_cast<TVXReview*>(active)) {
        MessageWindow wait("Probíhá tisk posudku ..."_vx, crHourGlass);
        text = GenerateReportText(this, review);
    } else {
        VXMessageBox("Dokument nelze vytisknout. Není aktivní žádný dokument."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    if (!text) return;
    // Made at the first print and kept, so what is set on it carries over to the next print.
    if (!Printer) Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    TVXDataObject* record = PrintRecord(this);
    // A reference into the document itself: whatever size it had, it becomes A4, 210 by 297 mm,
    // which in twips is 11906 by 16838.
    TRichPageLayout& page = text->Editor().Document().Page;
    page.PaperWidth = 11906;
    page.PaperHeight = 16838;
    page.PageSize = wp_DinA4;

    // Has to come before the dialog is constructed, as the constructor is given no record.
    SetNextFormData(record, nullptr);
    TFTisk dialog(this);
    dialog.RichText = text;
    dialog.Printer = Printer.get();
    if (dialog.ShowModal() != mrOk) return;

    const TRichDocument& doc = text->Editor().Document();
    // Counted after the paper size was set, since the size decides where the pages break.
    const int count = TRichPaginator(doc).PageCount();
    TRichPrintJob job;
    job.Pages =
        PrintPages(record->GetByte("ROZSAH"), record->GetString("VYBER"), record->GetByte("STRANKY"), count);
    job.Copies = record->GetByte("POCET_KOPII");
    // No copies, or a selection that names no existing page, ends the command without printing.
    if (job.Copies == 0 || job.Pages.isEmpty()) return;
    // Whole copies come out one after another, which the copy number needs: it is set once before
    // each copy.
    job.Collate = true;
    // Puts back the text that stood here before the print, also if printing throws.
    TScopedValue<TVXString> copyNumber(CopyNumberText(), TVXString());
    // Called by the printer ahead of each copy, so copy 2 is printed with the text "2".
    job.BeforeCopy = [](int copy) {
        TVXString number;
        number.PrintF(0, "%d", copy);
        CopyNumberText() = number;
    };
    TRichPagePrinter(doc).Print(*Printer, job);
}

void TFMainWindow::MRTFClick() {
    RtfOutput(this, false);
}

void TFMainWindow::BWordClick() {
    RtfOutput(this, true);
}

void TFMainWindow::MPDFClick() {
    CopyNumberText() = TVXString();
    bool written = false;
    {
        MessageWindow wait("Probíhá sestavení dokumentu ..."_vx, crHourGlass);
        TVXReview* review = ActiveReview(this);
        // A never-saved appraisal has no folder for the proposal: the dialog asks for the place.
        const TVXString proposed = review && !review->FileName.IsEmpty()
                                       ? GetExportFileName(review, TVXString(), ".pdf", true)
                                       : TVXString();
        // Not quiet, so an existing file is asked about first.
        written = PDFCreate(proposed, false);
    }
    // On false PDFCreate has shown its own message, or the user cancelled the dialog, so nothing
    // is added here.
    if (written)
        VXMessageBox("Výstup souboru "_vx + LastPdfFileName() + " do formátu PDF byl úspěšně dokončen"_vx,
                     "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
}

// Quiet drops the question about overwriting and nothing else: errors are still shown, and the
// dialog still opens when neither the name nor the active document gives a path.
bool TFMainWindow::PDFCreate(const TVXString& name, bool quiet) {
    CommitActive(this);
    TVXDocument* active = TamApplication->ActiveDocument;
    TVXRichText* text = nullptr;
    if (auto* textDocument = dynamic_cast<TVXTextDocument*>(active)) {
        // The RTF is loaded into the main window's own control, so the editor the user has open is
        // not touched.
        VXRichText1->Editor().Clear();
        VXRichText1->SetRtfText(textDocument->CurrentRtf());
        text = VXRichText1;
    } else if (auto* review = dynamic_cast<TVXReview*>(active)) {
        text = GenerateReportText(this, review);
    } else {
        VXMessageBox("Dokument nelze převést do formátu PDF. Není aktivní žádný dokument."_vx,
                     "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!text) {
        VXMessageBox("Nelze vytvořit výstup odhadu ve formátu PDF. "_vx, "Chyba"_vx, MB_OK | MB_ICONWARNING);
        return false;
    }
    TVXString path;
    if (!name.IsEmpty() || !active->FileName.IsEmpty()) {
        // The given name wins over the document's, and either gets the extension .pdf. A refused
        // overwrite empties the path, and the dialog then asks for another.
        path = ReplaceExtension(name.IsEmpty() ? active->FileName : name, ".pdf");
        if (!quiet && FileExist(path) && !AskOverwrite(path)) path = TVXString();
    }
    if (path.IsEmpty()) path = AskOutputName(this, "Výstup do PDF", "PDF", "Dokument ve formátu PDF (*.pdf)");
    if (path.IsEmpty()) return false;
    TRichPdfSettings settings;
    settings.Title = QStringLiteral("Posudek");
    settings.Author = QStringLiteral("Created by Tamvaronix");
    settings.Creator = QStringLiteral("Created by Tamvaronix");
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // 2 is the setting used when there are no program options.
    settings.JpegQuality = PdfJpegQuality(program ? program->GetByte("Kvalita PDF") : 2);
    try {
        WriteRichPdf(text->Editor().Document(), VXToQString(path), settings);
    } catch (const EVXException&) {
        CannotWrite(path);
        return false;
    }
    // Set after the write succeeded, for the message that names the file.
    WrittenPdf() = path;
    return true;
}
