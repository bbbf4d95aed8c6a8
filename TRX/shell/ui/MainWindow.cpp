#include "MainWindow.h"

#include "ProgramFolders.h"
#include "Review.h"
#include "VXAppStatus.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXReporter.h"
#include "VXWindowHooks.h"
#include "Version.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

namespace {

TFMainWindow*& InstanceSlot() {
    static TFMainWindow* instance = nullptr;
    return instance;
}

QAction* NamedAction(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}

} // namespace

TFMainWindow::TFMainWindow(QWidget* parent) : TVXMainForm(parent) {
    setObjectName("FMainWindow");
    InstanceSlot() = this;
    TamApplication = std::make_unique<TVXAppStatus>();
    VXReporter1 = std::make_unique<TVXReporter>();
    {
        // The user layer of the report profiles lives in the application-data folder.
        TVXString dir = GetDataApplicationDir(IsCurrentUser() || AllUsersFoldersMissing());
        if (!dir.IsEmpty() && dir[dir.Length() - 1] != '/') dir += '/';
        VXReporter1->UserProfileFileName = dir + "userprof.dat";
        VXReporter1->UserVariantFileName = dir + "uservar.rtf";
    }

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName("MdiArea");
    setCentralWidget(MdiArea);

    BSoubor = menuBar()->addMenu(QString::fromUtf8("&Soubor"));
    BSoubor->setObjectName("BSoubor");
    MRUStarter = BSoubor->addSeparator();
    MRUStarter->setObjectName("MRUStarter");
    BImportMain = BSoubor->addMenu(QString::fromUtf8("&Import"));
    BImportMain->setObjectName("BImportMain");
    BImportPocket = NamedAction(BSoubor, "BImportPocket", "Import z kapesního počítače");
    QAction* end = NamedAction(BSoubor, "BKonec", "&Konec");
    QObject::connect(end, &QAction::triggered, this, [this] { Close(); });

    QMenu* tools = menuBar()->addMenu(QString::fromUtf8("&Nástroje"));
    tools->setObjectName("BNastroje");
    DUrs = NamedAction(tools, "DUrs", "Cenové ukazatele ÚRS");
    DRts = NamedAction(tools, "DRts", "Cenové ukazatele RTS");
    DPorovnavaci = NamedAction(tools, "DPorovnavaci", "Databáze porovnávacích objektů");
    Kontrolapravopisu1 = NamedAction(tools, "Kontrolapravopisu1", "Kontrola pravopisu");

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    QObject::connect(Timer, &QTimer::timeout, this, [this] { AutoSave(); });
    Timer->start(60000);

    setWindowTitle(QString::fromUtf8("TAMVaronix ŽMOR, verze ") +
                   VXToQString(FormatVersionText(ProgramVersion())));
    OnCloseQuery = [this](TVXForm*, bool& canClose) { MainCloseQuery(canClose); };
    SetMainForm(this);
    Loaded();
}

TFMainWindow::~TFMainWindow() {
    // The documents go before their windows, which the MDI area still holds.
    TamApplication.reset();
    if (MainForm() == this) SetMainForm(nullptr);
    InstanceSlot() = nullptr;
}

TFMainWindow* TFMainWindow::Instance() {
    return InstanceSlot();
}

void TFMainWindow::AddDocumentWindow(TVXForm* window) {
    if (!window) return;
    QMdiSubWindow* sub = MdiArea->addSubWindow(window->FormWidget());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->show();
}

bool TFMainWindow::SaveReview(TVXReview* review) {
    if (!review || review->FileName.IsEmpty()) return false;
    CommitActiveEditor(review->Window);
    {
        MessageWindow wait("Probíhá ukládání posudku ..."_vx);
        review->WriteToFile("");
    }
    if (!review->Saved) return false;
    TamApplication->AddMRUItem(review->FileName);
    Timer->start();
    return true;
}

void TFMainWindow::AutoSave() {
    VXAutoSave(*TamApplication, AutoSaveOwnFile && AutoSaveOwnFile());
}

void TFMainWindow::EndSession() {
    Timer->stop();
    AutoSave();
    // Nobody can answer the questions of a session ended from outside: the recovery copies this
    // last round wrote (unnamed documents, or all when "Auto save" is off) wait for the next start.
    TVXAppStatus& app = *TamApplication;
    const TVXString recovery = app.GetRecoveryDir();
    if (!recovery.IsEmpty() && DirExist(recovery)) {
        try {
            DirIterator(
                recovery, "*.*", false,
                [&](const TVXString& file) {
                    auto& kept = app.KeptRecoveryFiles;
                    if (std::find(kept.begin(), kept.end(), file) == kept.end()) kept.push_back(file);
                },
                nullptr, faAnyFile)
                .Run();
        } catch (const EVXException&) {
            // An empty folder: nothing to keep.
        }
    }
    CloseNow();
}

void TFMainWindow::FiltrClick(int) {}

void TFMainWindow::MainCloseQuery(bool& canClose) {
    // Every document window is asked; the first that refuses keeps the program running.
    const std::vector<TVXDocWindow> windows = TamApplication->DocWindows;
    for (const TVXDocWindow& w : windows)
        if (w.Window && !w.Window->CloseQuery()) {
            canClose = false;
            return;
        }
    canClose = true;
}
