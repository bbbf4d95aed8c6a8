// The hooks, services and forms of one run of the program, filled and made in one place.

#include "ProgramRun.h"

#include "BankEditions.h"
#include "BankExport.h"
#include "BankSectionFrames.h"
#include "CadastreFrames.h"
#include "ContextTexts.h"
#include "DBPorovTrhMsg.h"
#include "EditorVybaveni.h"
#include "ExpImp.h"
#include "FKatastr.h"
#include "FKatastrEval.h"
#include "FZnaleckyDenik.h"
#include "HeaderFooterFields.h"
#include "MainWindow.h"
#include "MarketFrames.h"
#include "ModelRegistration.h"
#include "ObjectWindows.h"
#include "Posudek.h"
#include "Prilohy.h"
#include "ReportPlugins.h"
#include "ReportSectionFrames.h"
#include "RichDocument.h"
#include "RichPagePainter.h"
#include "RichText.h"
#include "RichTextGlobals.h"
#include "RtfStorage.h"
#include "SPZContent.h"
#include "SPZExport.h"
#include "SpellCheck.h"
#include "Startup.h"
#include "StartupServices.h"
#include "TemplateRecords.h"
#include "TextSections.h"
#include "TitulniStranaFrame.h"
#include "ToolWindowHooks.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXWinControl.h"
#include "VXXMLInterface.h"
#include "VXXSDExporter.h"
#include "ZasobnikTextu.h"

#include <QApplication>

#include <vector>

namespace {

// The bank's XML takes rich text as its plain "ANSI" form: cp1250, CR LF between paragraphs.
TVXString XsdRichPlainText(const TWPRtfStorage& storage) {
    TRichDocument doc;
    LoadRichText(doc, storage.RtfText());
    return TVXString(SaveRichText(doc, QStringLiteral("ANSI")).c_str());
}

// The text-snippet store of the run, from its loading at start-up to the end of the run.
std::unique_ptr<TZasobnikTextu>& Snippets() {
    // Empty until LoadTextSnippets runs; the run's destructor empties it again, so the store does
    // not wait for the destruction of statics.
    static std::unique_ptr<TZasobnikTextu> snippets;
    return snippets;
}

// Fills the shared service table with functions. They look up the main window, the stores and the
// globals when called instead of capturing them, because this runs before the main window is made.
void InstallStartupServices() {
    TStartupServices& services = StartupServices();
    services.LoadContextTexts = &LoadKontexty;
    services.LoadTextSnippets = [] {
        Snippets() = std::make_unique<TZasobnikTextu>();
        Snippets()->Load();
    };
    services.SaveTextSnippets = [] {
        // Nothing is written when the snippets were never loaded, so a run that ends early does
        // not save an empty store.
        if (Snippets()) Snippets()->Save();
    };
    services.FreeContextTexts = &FreeKontexty;
    services.LoadEquipmentEditor = [] {
        if (StartupServices().EquipmentStore) StartupServices().EquipmentStore->Load();
    };
    services.SaveEquipmentEditor = [] {
        TStartupServices& s = StartupServices();
        if (!s.EquipmentStore) return;
        // A failed save is reported and ends here, so the caller can carry on with its remaining
        // steps.
        try {
            s.EquipmentStore->Save();
        } catch (const EVXException& e) {
            VXMessageBox(e.Message(), "Chyba při ukládání souboru:"_vx, MB_OK | MB_ICONWARNING);
        }
    };
    services.SpellCheckAvailable = &SpellCheckAvailable;
    services.RegisterReportFunctions = [] {
        if (TFMainWindow* main = TFMainWindow::Instance()) RegisterReportFunctions(main->VXReporter1.get());
    };
    InstallStyleServices(services);
    InstallStatusServices(services);
    services.SetRichTextGlobals = SetRichTextGlobals;
    services.InstallPageFieldProvider = &InstallHeaderFooterFieldText;
    services.CreateEntryForms = &CreateShellEntryForms;
    services.SetUndoStack = [] {
        // Both the globals and the main window must exist, otherwise the call changes nothing. The
        // window keeps ownership of the stack.
        if (Globals && TFMainWindow::Instance())
            Globals->UndoStack = TFMainWindow::Instance()->VXUndoStack1.get();
    };
}

} // namespace

// Called once the QApplication exists and before any TProgramRun is made. A second instance runs
// it too, although it only passes its file on.
void InitProgramLibraries() {
    SetProgramLocale();
    InstallQtTranslation();
    VXLibraryInit();
    InitGlobals();
    InitVXControls();
}

// Must run before the first form is made: the TProgramRun constructor calls it first and then uses
// the services it has put in place.
void InstallProgramHooks() {
    RegisterAppraisalModel();
    RegisterSPZDataClasses();
    (void)ExpImpDataClass();
    InstallReportWindows();
    InstallShellServices();
    InstallObjectWindows();
    InstallTextSectionFrames();
    InstallReportSectionFrames();
    InstallBankSectionFrames();
    InstallBankEditions();
    InstallReportPlugins();
    InstallMarketFrames();
    InstallCadastreFrames();
    InstallAttachmentFrames(&RemoveFilesWith);
    InstallZnaleckyDenik();
    ToolWindowHooks().OpenEditorKontextu = [] {
        // Without a main form the editor opens with no parent.
        OpenEditorKontextu(TVXForm::MainForm() ? TVXForm::MainForm()->FormWidget() : nullptr);
    };
    TFTitulniStranaFrame::ClientChoiceHook() = [](TVXDataObject* target) {
        return ChooseObjednatel(QApplication::activeWindow(), target);
    };
    InstallStartupServices();
    InstallRichPagePainter();
    // The two outputs take different converters: general XML uses StoragePlainText, the schema
    // export the cp1250 form made above.
    SetXMLRichPlainText(&StoragePlainText);
    SetXSDRichPlainText(&XsdRichPlainText);
}

struct TProgramRun::Data {
    // Members are destroyed in reverse order, so even without the explicit resets the verification
    // window would go before the main window.
    std::unique_ptr<TFMainWindow> main;
    std::unique_ptr<TFKatastrEval> katastrEval;
};

// The order matters: hooks first, then the style collection, the main window and the entry forms,
// and last the cadastre parts and export commands that are tied to them.
TProgramRun::TProgramRun() : d_(std::make_unique<Data>()) {
    InstallProgramHooks();
    TStartupServices& services = StartupServices();
    if (services.CreateStyleCollection) services.CreateStyleCollection();
    d_->main = std::make_unique<TFMainWindow>();
    if (services.CreateEntryForms) services.CreateEntryForms();
    // The one verification window, hidden until a verification starts.
    d_->katastrEval = std::make_unique<TFKatastrEval>();
    // Only a plain pointer is shared; the form stays owned here, so the destructor clears the
    // pointer before it deletes the form.
    SetKatastrEval(d_->katastrEval.get());
    // The cadastre's client; the bank package and the exports sign through it.
    SetFKatastr(std::make_unique<TFKatastr>());
    SignDataHook() = [](TMemoryStream& data) -> std::unique_ptr<TMemoryStream> {
        // The client is fetched at each signing, so once it has been removed the result is null
        // instead of a call on a dead object.
        TFKatastr* katastr = FKatastr();
        return katastr ? SignData(*katastr, data) : nullptr;
    };
    // The e-mail command (mode 1) replaces an existing file without asking.
    ExportSPZHook() = [](TVXReview* review, TVXString& files, uint8_t mode) {
        // Without a review nothing is exported and the result is false.
        return review && ExportSPZ(*review, files, mode == 1);
    };
    OfferSPZExport(d_->main.get());
    OfferREVExport(d_->main.get());
}

// Takes the run apart from the outside in: hooks and shared pointers are cleared before the forms
// behind them are deleted. The forms are reset explicitly because Data itself is destroyed only
// after this body, which would be after the template data classes are unregistered.
TProgramRun::~TProgramRun() {
    SignDataHook() = nullptr;
    ExportREVHook() = nullptr;
    SetFKatastr(nullptr);
    SetKatastrEval(nullptr);
    d_->katastrEval.reset();
    d_->main.reset();
    UnregisterTemplateDataClasses();
    Snippets().reset();
}

TFMainWindow* TProgramRun::Window() const {
    return d_->main.get();
}

void TProgramRun::CloseToolWindows() {
    // Loops over a copy of the list, so a window that leaves the live list while being deleted
    // cannot upset the iteration. The program entry calls this after the message loop and before
    // ShutDown.
    for (TFZnaleckyDenik* journal : std::vector<TFZnaleckyDenik*>(ZnaleckyDenikWindows()))
        delete journal;
}
