// The program entry of Tamvaronix: the single-instance guard, the forms of the whole run, start-up,
// the message loop and shutdown; and the open-file message that a second instance sends.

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
#include "InstanceGuard.h"
#include "KorekceCeny.h"
#include "MainWindow.h"
#include "MarketFrames.h"
#include "ModelRegistration.h"
#include "Posudek.h"
#include "Prilohy.h"
#include "ReportPlugins.h"
#include "ReportSectionFrames.h"
#include "Review.h"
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
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The bank's XML takes rich text as its plain "ANSI" form: cp1250, CR LF between paragraphs.
TVXString XsdRichPlainText(const TWPRtfStorage& storage) {
    TRichDocument doc;
    LoadRichText(doc, storage.RtfText());
    return TVXString(SaveRichText(doc, QStringLiteral("ANSI")).c_str());
}

const char* const kTitle = "Tamvaronix - Program pro oceňování nemovitostí";

// The registered open-file message "VEXOR_TAMVARONIX_OPEN_POS_MSG"; 0 until registered.
int& OpenPosMessage() {
    static int type = 0;
    return type;
}

void HandleOpenPosMessage(QEvent* message, bool& handled) {
    if (OpenPosMessage() == 0 || message->type() != OpenPosMessage()) return;
    try {
        TVXString path = GetPassedFileName();
        if (!path.IsEmpty() && path.c_str()[0] == '"') {
            const std::string text = path.c_str();
            path = TVXString(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0).c_str());
        }
        // An empty path opens nothing, so no appraisal is made for it.
        if (!path.IsEmpty()) {
            auto* review = new TVXReview();
            review->ReadFromFile(path);
            if (!review->Window) delete review;
        }
    } catch (...) {
    }
    handled = true;
}

// The application's message hook: sees every event posted to the application object.
class MessageHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool handled = false;
        if (watched == qApp) HandleOpenPosMessage(event, handled);
        return handled || QObject::eventFilter(watched, event);
    }
};

// SIGTERM ends the session: the main window closes without questions and shutdown runs in order.
int g_termPipe[2] = {-1, -1};

void OnTerm(int) {
    const char c = 1;
    (void)!::write(g_termPipe[1], &c, 1);
}

void InstallTermination(TFMainWindow* main) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, main);
    QPointer<TFMainWindow> window(main);
    QObject::connect(notifier, &QSocketNotifier::activated, main, [window] {
        char c;
        (void)!::read(g_termPipe[0], &c, 1);
        if (window) window->EndSession();
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

// The whole command line: the arguments joined by blanks, unchanged.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

void ShowException(const EVXException& e) {
    VXMessageBox(e.Message(), Utf8ToVX(kTitle), MB_OK | MB_ICONSTOP);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tamvaronix");
    SetProgramLocale();
    InstallQtTranslation();
    VXLibraryInit();
    InitGlobals();
    InitVXControls();
    MessageHook hook;
    application.installEventFilter(&hook);

    const std::string commandLine = CommandLine(argc, argv);
    std::unique_ptr<TZasobnikTextu> snippets;
    try {
        if (FindRunningInstance(static_cast<uint32_t>(::getpid())) == 0) {
            OpenPosMessage() = QEvent::registerEventType();
            QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
            RegisterAppraisalModel();
            RegisterSPZDataClasses();
            (void)ExpImpDataClass();
            InstallReportWindows();
            InstallShellServices();
            InstallTextSectionFrames();
            InstallReportSectionFrames();
            InstallBankSectionFrames();
            InstallBankEditions();
            ReportPluginHooks().GetKorekce = &GetKorekce;
            InstallMarketFrames();
            InstallCadastreFrames();
            InstallAttachmentFrames(&RemoveFilesWith);
            InstallZnaleckyDenik();
            ToolWindowHooks().OpenEditorKontextu = [] {
                OpenEditorKontextu(TVXForm::MainForm() ? TVXForm::MainForm()->FormWidget() : nullptr);
            };
            TFTitulniStranaFrame::ClientChoiceHook() = [](TVXDataObject* target) {
                return ChooseObjednatel(QApplication::activeWindow(), target);
            };
            TStartupServices& services = StartupServices();
            services.LoadContextTexts = &LoadKontexty;
            services.LoadTextSnippets = [&snippets] {
                snippets = std::make_unique<TZasobnikTextu>();
                snippets->Load();
            };
            services.SaveTextSnippets = [&snippets] {
                if (snippets) snippets->Save();
            };
            services.FreeContextTexts = &FreeKontexty;
            services.LoadEquipmentEditor = [&services] {
                if (services.EquipmentStore) services.EquipmentStore->Load();
            };
            services.SaveEquipmentEditor = [&services] {
                if (!services.EquipmentStore) return;
                try {
                    services.EquipmentStore->Save();
                } catch (const EVXException& e) {
                    VXMessageBox(e.Message(), "Chyba při ukládání souboru:"_vx, MB_OK | MB_ICONWARNING);
                }
            };
            services.SpellCheckAvailable = &SpellCheckAvailable;
            services.RegisterReportFunctions = [] {
                if (TFMainWindow* main = TFMainWindow::Instance())
                    RegisterReportFunctions(main->VXReporter1.get());
            };
            InstallStyleServices(services);
            InstallStatusServices(services);
            services.SetRichTextGlobals = SetRichTextGlobals;
            services.InstallPageFieldProvider = &InstallHeaderFooterFieldText;
            InstallRichPagePainter();
            SetXMLRichPlainText(&StoragePlainText);
            SetXSDRichPlainText(&XsdRichPlainText);
            if (services.CreateStyleCollection) services.CreateStyleCollection();
            services.CreateEntryForms = &CreateShellEntryForms;
            services.SetUndoStack = [] {
                if (Globals && TFMainWindow::Instance())
                    Globals->UndoStack = TFMainWindow::Instance()->VXUndoStack1.get();
            };

            auto main = std::make_unique<TFMainWindow>();
            if (services.CreateEntryForms) services.CreateEntryForms();
            // The one verification window, hidden until a verification starts.
            auto katastrEval = std::make_unique<TFKatastrEval>();
            SetKatastrEval(katastrEval.get());
            // The cadastre's client; the bank package and the exports sign through it.
            SetFKatastr(std::make_unique<TFKatastr>());
            SignDataHook() = [](TMemoryStream& data) -> std::unique_ptr<TMemoryStream> {
                TFKatastr* katastr = FKatastr();
                return katastr ? SignData(*katastr, data) : nullptr;
            };
            TFMainWindow* window = main.get();
            // The e-mail command (mode 1) replaces an existing file without asking.
            ExportSPZHook() = [](TVXReview* review, TVXString& files, uint8_t mode) {
                return review && ExportSPZ(*review, files, mode == 1);
            };
            OfferSPZExport(window);
            OfferREVExport(window);
            SetInstanceRequests(
                {[window] {
                     if (window->isMinimized()) window->showNormal();
                     window->raise();
                     window->activateWindow();
                 },
                 [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Type(OpenPosMessage()))); }});
            InstallTermination(window);

            StartUp(window, Utf8ToVX(commandLine.c_str()));
            window->show();
            QApplication::exec();
            // The journal writes its files while the options still name the user-data folder.
            for (TFZnaleckyDenik* journal : std::vector<TFZnaleckyDenik*>(ZnaleckyDenikWindows()))
                delete journal;
            ShutDown(window);
            SignDataHook() = nullptr;
            ExportREVHook() = nullptr;
            SetFKatastr(nullptr);
            SetKatastrEval(nullptr);
            katastrEval.reset();
            SetInstanceRequests({});
            main.reset();
            UnregisterTemplateDataClasses();
        } else if (!commandLine.empty()) {
            PassFileToRunningInstance(HandoverPath(commandLine));
            PostOpenFileMessage();
        }
    } catch (const EVXException& e) {
        ShowException(e);
    }
    snippets.reset();
    ReleaseInstanceGuard();
    DoneVXControls();
    return 0;
}
